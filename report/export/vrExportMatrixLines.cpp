// TvrIEMLines: the text lines of a cell matrix record.
#include "report/export/vrExportMatrixLines.h"

void TvrIEMLines::SetStrings(Integer index, const WideString& line) {
    if (index >= 0 && index < FCount) Line(index) = line;
}

void TvrIEMLines::Clear() {
    FFirst.clear();
    if (FMore) FMore->clear();
    FCount = 0;
}

void TvrIEMLines::SetCount(Integer count) {
    FCount = count;
    if (count > 1) {
        if (!FMore) FMore = std::make_unique<std::vector<WideString>>();
        FMore->resize(static_cast<size_t>(count) - 1);
    } else if (FMore) {
        FMore->clear();
    }
}

void TvrIEMLines::Assign(const TWideStrings& source) {
    const Integer count = source.Count();
    SetCount(count);
    for (Integer i = 0; i < count; ++i)
        Line(i) = source.StringRef(i);
}

void TvrIEMLines::Assign(const TvrIEMLines& source) {
    if (&source == this) return;
    SetCount(source.FCount);
    for (Integer i = 0; i < FCount; ++i)
        Line(i) = source.StringRef(i);
}
