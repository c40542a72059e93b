/*
 * Orders and matches field values held in variants. CompareFieldValues settles Null first, then
 * chooses by the types of both sides between a comparison of doubles and one of texts. LocateMatch
 * puts the rules for a search key in front of it and leaves the remaining cases to it. LikeMatch
 * stands apart and hands the bytes of text and pattern to a recursive matcher.
 */
#include "db/ValueCompare.h"

#include "db/DateStorage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <cctype>

namespace {

bool IsNumberLike(const Variant& v) {
    const TVarType t = VarType(v);
    return VarIsNumeric(v) || t == varDate || t == varBoolean;
}

// A date counts on through the day, so that the times of a day before 1899-12-30 (which the
// runtime takes away from the day) keep their order.
double VariantNumber(const Variant& v) {
    if (VarType(v) == varBoolean) return v.AsBoolean() ? 1 : 0;
    if (VarType(v) == varDate) return DayNumberOfDateTime(v.AsDateTime());
    return v.AsDouble();
}

// The runtime's byte-order comparisons: with ASCII letters folded, or exact.
int CompareTexts(const String& a, const String& b, bool ci) {
    const int c = ci ? CompareText(a, b) : CompareStr(a, b);
    // Reduced to -1, 0 or 1, the same results the numeric branches give.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Length in bytes of the UTF-8 character starting with c.
size_t CharLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 6) return 2;
    if ((c >> 4) == 14) return 3;
    if ((c >> 3) == 30) return 4;
    // A continuation byte or an invalid lead byte counts as one, so a walk over malformed text
    // still moves forward.
    return 1;
}

bool SameChar(const char* a, const char* b, size_t n, bool ci) {
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (ci) {
            x = static_cast<unsigned char>(std::toupper(x));
            y = static_cast<unsigned char>(std::toupper(y));
        }
        if (x != y) return false;
    }
    return true;
}

bool Like(const char* t, const char* tEnd, const char* p, const char* pEnd, bool ci) {
    while (p < pEnd) {
        if (*p == '%' || *p == '*') {
            while (p < pEnd && (*p == '%' || *p == '*'))
                ++p;
            if (p == pEnd) return true;
            // Tries the rest of the pattern at each character of the text: for "abcb" and "%b" the
            // first b fails because text remains after it, the last one matches. At tEnd the step
            // is 1, which ends the loop without reading a byte there.
            for (const char* s = t; s <= tEnd; s += (s < tEnd ? CharLen(static_cast<unsigned char>(*s)) : 1))
                if (Like(s, tEnd, p, pEnd, ci)) return true;
            return false;
        }
        if (t >= tEnd) return false;
        const size_t tl = CharLen(static_cast<unsigned char>(*t));
        if (*p == '_' || *p == '?') {
            t += tl;
            ++p;
            continue;
        }
        const size_t pl = CharLen(static_cast<unsigned char>(*p));
        if (tl != pl || !SameChar(t, p, tl, ci)) return false;
        t += tl;
        p += pl;
    }
    // A pattern used up matches only when the text is used up too; "ab" does not match "abc".
    return t == tEnd;
}

} // namespace

int CompareFieldValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    const bool an = VarIsNull(a) || VarIsEmpty(a), bn = VarIsNull(b) || VarIsEmpty(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (IsNumberLike(a) && IsNumberLike(b)) {
        const double x = VariantNumber(a), y = VariantNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // The number 10 against the text "9" gives 1, though as texts "10" would come first. A text
    // that does not parse falls through to the text comparison.
    if (IsNumberLike(a) || IsNumberLike(b)) {
        Extended x = 0, y = 0;
        const String sa = VarToStr(a), sb = VarToStr(b);
        if (IsNumberLike(a) && TryStrToFloat(sb, y)) {
            x = VariantNumber(a);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (IsNumberLike(b) && TryStrToFloat(sa, x)) {
            y = VariantNumber(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return CompareTexts(VarToStr(a), VarToStr(b), caseInsensitive);
}

bool LocateMatch(const Variant& value, const Variant& key, bool caseInsensitive, bool partial) {
    const bool vn = VarIsNull(value) || VarIsEmpty(value), kn = VarIsNull(key) || VarIsEmpty(key);
    if (vn || kn) return vn && kn;
    // The value is turned into text whatever its type, so the key "12" matches the number 123.
    // Lengths are in bytes, and a key longer than the value cannot match.
    if (partial && VarIsStr(key)) {
        const String v = VarToStr(value), k = VarToStr(key);
        if (k.size() > v.size()) return false;
        return CompareTexts(v.substr(0, k.size()), k, caseInsensitive) == 0;
    }
    if (VarIsStr(key) && VarIsStr(value))
        return CompareTexts(VarToStr(value), VarToStr(key), caseInsensitive) == 0;
    // The key is read as a date so that both sides compare by day number, not by how the date is
    // spelled.
    if (VarType(value) == varDate && VarIsStr(key)) {
        try {
            return CompareFieldValues(value, VarFromDateTime(VarToDateTime(key)), false) == 0;
        } catch (const Exception&) {
            // A key that cannot be read as a date matches nothing instead of ending the search
            // with an error.
            return false;
        }
    }
    return CompareFieldValues(value, key, caseInsensitive) == 0;
}

bool LikeMatch(const String& text, const String& pattern, bool caseInsensitive) {
    return Like(text.data(), text.data() + text.size(), pattern.data(), pattern.data() + pattern.size(),
                caseInsensitive);
}
