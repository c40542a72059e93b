// TvrIEMLines: the text lines of a cell matrix record.
#include "report/export/vrExportMatrixLines.h"

void TvrIEMLines::SetStrings(Integer index, const WideString& line) {
    // The range is checked here because Edit checks none: with one line FMore may still be null,
    // and index 1 would go through it.
    if (index >= 0 && index < FCount) Edit(index) = line;
}

void TvrIEMLines::Clear() {
    FFirst.clear();
    if (FMore) FMore->clear();
    FCount = 0;
}

void TvrIEMLines::Resize(Integer count) {
    FCount = count;
    if (count > 1) {
        if (!FMore) FMore = std::make_unique<std::vector<WideString>>();
        FMore->resize(static_cast<size_t>(count) - 1);
    } else if (FMore) {
        FMore->clear();
    }
}

namespace {

template <class TSource> void AssignLines(TvrIEMLines& lines, const TSource& source) {
    // Sized first, because Edit adds no line and needs FMore to be there from index 1 on.
    lines.Resize(source.Count());
    for (Integer i = 0; i < lines.Count(); ++i)
        lines.Edit(i) = source.StringRef(i);
}

} // namespace

void TvrIEMLines::Assign(const TWideStrings& source) { AssignLines(*this, source); }
void TvrIEMLines::Assign(const TvrIEMLines& source) { AssignLines(*this, source); }
