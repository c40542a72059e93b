#include "report/vrFigureText.h"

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
    for (Integer k = start; k <= end; ++k)
        if (text[static_cast<size_t>(k)] >= u'0' && text[static_cast<size_t>(k)] <= u'9') return start;
    return -1;
}
