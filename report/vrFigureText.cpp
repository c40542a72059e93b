/*
 * Recognises runs of digits, signs and separators in UTF-16 text and tells whether a line break
 * falls inside one. All the checks rest on one test per unit, which also accepts signs and
 * separators standing alone, so each caller looks for a digit itself. One check takes a single
 * break position, another asks whether a text could be cut at all, and the last replays wrapped
 * lines against their source paragraphs to find the breaks to test.
 */
#include "report/vrFigureText.h"

#include "report/vrUnicodeUtils.h"

bool vrIsFigureChar(char16_t c) {
    if (c >= u'0' && c <= u'9') return true;
    switch (c) {
    case u'.':
    case u',':
    case u':':
    case u'/':
    case u'%':
    case u'-':
    case u'+':
    case u'$':
    case u'\u00A3': // £
    case u'\u00A5': // ¥
    case u'\u20AC': // €
    case u'\uFFE5': // ￥
        return true;
    default:
        return false;
    }
}

bool vrIsFigureText(const WideString& text) {
    bool digit = false;
    for (const char16_t c : text) {
        if (!vrIsFigureChar(c)) return false;
        digit = digit || (c >= u'0' && c <= u'9');
    }
    return digit;
}

// In "Total 2,025.00", a break at 8 falls after the comma; the run is walked back to 6, which is
// returned. A break at 6 has a blank before it and gives -1.
Integer vrFigureCutStart(const WideString& text, Integer at) {
    const Integer n = static_cast<Integer>(text.size());
    if (at <= 0 || at >= n) return -1;
    const auto figure = [&](Integer k) { return vrIsFigureChar(text[static_cast<size_t>(k)]); };
    if (!figure(at - 1) || !figure(at)) return -1;
    Integer start = at - 1, end = at;
    while (start > 0 && figure(start - 1))
        --start;
    while (end + 1 < n && figure(end + 1))
        ++end;
    // The digit may lie on either side of the break, so the whole run is searched.
    for (Integer k = start; k <= end; ++k)
        if (text[static_cast<size_t>(k)] >= u'0' && text[static_cast<size_t>(k)] <= u'9') return start;
    return -1;
}

bool vrMayCutFigure(const WideString& text) {
    Integer run = 0;
    bool digit = false;
    for (const char16_t c : text) {
        if (!vrIsFigureChar(c)) {
            run = 0;
            digit = false;
            continue;
        }
        // Run and digit start afresh after any other unit: "5" alone gives false, "a-5" true at
        // its last unit.
        ++run;
        digit = digit || (c >= u'0' && c <= u'9');
        if (run >= 2 && digit) return true;
    }
    return false;
}

// For the paragraph "Sum 1,250" wrapped as "Sum 1," and "250", the first line ends at 6, inside
// the figure that starts at 4, so the result is true.
bool vrLinesCutFigure(const TWideStrings& source, const TWideStrings& lines) {
    const Integer lineCount = lines.Count();
    Integer k = 0;
    for (Integer p = 0; p < source.Count() && k < lineCount; ++p) {
        const WideString& paragraph = source.StringRef(p);
        const size_t size = paragraph.size();
        size_t pos = 0;
        while (k < lineCount) {
            const WideString& line = lines.StringRef(k++);
            size_t length = line.size();
            if (paragraph.compare(pos, length, line) != 0) {
                // A word broken with a hyphen ends its line with one the paragraph does not hold;
                // an empty paragraph is laid out as a blank.
                if (length > 0 && line.back() == u'-' && paragraph.compare(pos, length - 1, line, 0, length - 1) == 0)
                    --length;
                else if (size == 0 && line == u" ")
                    length = 0;
                else
                    return false;
            }
            const size_t end = pos + length;
            if (end >= size) break;
            if (paragraph[end] == u' ') {
                // The line ended at a blank, which no line holds.
                pos = end + 1;
                continue;
            }
            // A line that takes no unit and does not stand at a blank cannot move pos on, so it
            // counts as a mismatch.
            if (length == 0) return false;
            if (vrFigureCutStart(paragraph, static_cast<Integer>(end)) >= 0) return true;
            pos = end;
        }
    }
    return false;
}
