// TvrIEMLines, the text lines of one cell matrix record. A report places hundreds of thousands of
// texts, nearly all of one line: the first line is kept in the record itself and only the lines
// after it go to a list of their own, so placing a one-line text allocates nothing beyond the
// line's string (nothing at all for a short one).
#pragma once

#include "report/vrUnicodeUtils.h"
#include "rtl/Types.h"

#include <memory>
#include <vector>

class TvrIEMLines {
public:
    TvrIEMLines() = default;
    TvrIEMLines(const TvrIEMLines&) = delete;
    TvrIEMLines& operator=(const TvrIEMLines&) = delete;
    ~TvrIEMLines() = default;

    Integer Count() const { return FCount; }
    // The line at index without copying it; an empty one out of range.
    const WideString& StringRef(Integer index) const;
    // Replaces the line at index; out of range nothing changes.
    void SetStrings(Integer index, const WideString& line);
    // No lines; the strings' room stays for the next lines.
    void Clear();
    // The source's lines (not its objects).
    void Assign(const TWideStrings& source);
    void Assign(const TvrIEMLines& source);
    // count lines (those kept keep their text; lines 1 .. count - 1 in FMore, made when a text of
    // more lines first comes), and a line to fill in place.
    void Resize(Integer count);
    WideString& Edit(Integer index) { return index == 0 ? FFirst : (*FMore)[static_cast<size_t>(index) - 1]; }

private:
    WideString FFirst;
    std::unique_ptr<std::vector<WideString>> FMore;
    Integer FCount = 0;
};

// Inline: the exports read every cell's lines.
inline const WideString& TvrIEMLines::StringRef(Integer index) const {
    if (index < 0 || index >= FCount) return vrNoLine;
    return index == 0 ? FFirst : (*FMore)[static_cast<size_t>(index) - 1];
}
