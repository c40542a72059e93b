/*
 * Implements case folding, comparison, searching, cutting, replacing, quoting and line-break
 * conversion on UTF-8 strings. The plain functions work on bytes; the Ansi ones decode characters
 * and pass them through ToUpperChar or ToLowerChar, and ordering then compares the weights from
 * CollationWeight. Case-blind searches run on upper-cased copies and use the offsets found there
 * on the original text, which holds only while folding keeps byte lengths. The sole shared state
 * is the ASCII weight table, built on first use and then only read.
 */
#include "rtl/StrUtils.h"

#include "rtl/CodePage.h"

#include <algorithm>
#include <array>

namespace {

// Plain char may be signed, in which case bytes from 0x80 up would be negative and pass the tests
// for ASCII and for control characters.
inline unsigned char U(char c) {
    return static_cast<unsigned char>(c);
}

// Case mappings of the letters the platform's locale folds. Every mapping keeps the length of the
// character's UTF-8 form, so an upper-cased text has its characters at the same byte offsets.
char32_t ToUpperChar(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    // 0xF7 is the division sign, which sits among the letters but has no upper case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // In these ranges capitals are even and small letters odd, so clearing the low bit gives the
    // capital: 0x101 becomes 0x100. The gaps matter: 0x131, the dotless i, has the one-byte
    // capital I, which would break the equal-length rule.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~1u;
    // Here the parity is the other way round, with capitals odd: 0x13A becomes 0x139, while 0x139
    // stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1u) ? c : c - 1;
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
    // Final sigma shares the capital of ordinary sigma; subtracting 0x20 would give the unassigned
    // 0x3A2. Lowering 0x3A3 gives 0x3C3, so this mapping does not reverse.
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
    return c;
}

// Reverses the ranges of ToUpperChar, with the same gaps. Letters without a case pair here come
// back unchanged, which AnsiCompareStr uses to tell lower case from upper.
char32_t ToLowerChar(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1u;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1u) ? c + 1 : c;
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
    return c;
}

// Applies map to each character and rebuilds the text. ASCII bytes skip the decoder, and the index
// moves by the decoded length otherwise.
template <typename F> String MapChars(const String& s, F&& map) {
    String out;
    out.reserve(s.size());
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        if (U(s[i]) < 0x80) {
            out += static_cast<char>(map(static_cast<char32_t>(s[i])));
            ++i;
            continue;
        }
        const size_t len = Utf8Decode(s, i, cp);
        // A length of 0 means an ill-formed sequence: one byte is copied as it is and reading
        // resumes at the next, so damaged text keeps its offsets too.
        if (len == 0) {
            out += s[i++];
            continue;
        }
        Utf8Append(out, map(cp));
        i += len;
    }
    return out;
}

// Sort weights of ASCII characters: controls, then punctuation and symbols, then digits, then
// letters (folded to lower case). Characters above ASCII weigh more than all of them.
const std::array<Word, 128>& AsciiWeights() {
    // Weights run from 1 without gaps: controls take 1 to 33 with DEL last, punctuation 34 to 66,
    // digits 67 to 76 and letters 77 to 102.
    static const std::array<Word, 128> table = [] {
        std::array<Word, 128> t{};
        Word w = 1;
        for (int c = 0; c < 32; ++c)
            t[c] = w++;
        t[127] = w++;
        for (int c = 32; c < 127; ++c)
            if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) t[c] = w++;
        for (int c = '0'; c <= '9'; ++c)
            t[c] = w++;
        // Both cases of a letter get one weight, so 'A' and 'a' are both 77.
        for (int c = 'a'; c <= 'z'; ++c)
            t[c] = t[c - 32] = w++;
        return t;
    }();
    return table;
}

// The weight of one character for locale-ordered comparison without regard to case.
UInt64 CollationWeight(char32_t cp) {
    if (cp < 0x80) return AsciiWeights()[cp];
    // Folded before the code lookup, so both cases of a non-ASCII letter get the same weight.
    cp = ToLowerChar(cp);
    const Word code = AnsiCharCode(cp);
    if (code != 0) return 0x100 + code;
    return 0x10100 + static_cast<UInt64>(cp);
}

// Reads the next character (ill-formed bytes stand for themselves).
char32_t NextChar(const String& s, size_t& i) {
    char32_t cp;
    if (U(s[i]) < 0x80) return static_cast<char32_t>(s[i++]);
    const size_t len = Utf8Decode(s, i, cp);
    // Byte 0xE9 becomes 0xDCE9, in the surrogate range that well-formed UTF-8 never encodes, so it
    // can't be taken for a real character.
    if (len == 0) return 0xDC00 + U(s[i++]); // a lone byte, ordered among the unmappable
    i += len;
    return cp;
}

int CompareSign(Int64 v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Byte offset of sub in s from byte offset from, with or without regard to case.
size_t FindFrom(const String& s, const String& sub, size_t from, bool ignoreCase, const String& upperS) {
    if (!ignoreCase) return s.find(sub, from);
    return upperS.find(AnsiUpperCase(sub), from);
}

} // namespace

// --- case ---------------------------------------------------------------------------------------

String UpperCase(const String& s) {
    String r = s;
    for (char& c : r)
        c = UpCase(c);
    return r;
}

String LowerCase(const String& s) {
    String r = s;
    for (char& c : r)
        c = LowCase(c);
    return r;
}

String AnsiUpperCase(const String& s) {
    return MapChars(s, ToUpperChar);
}
String AnsiLowerCase(const String& s) {
    return MapChars(s, ToLowerChar);
}

// --- comparison ---------------------------------------------------------------------------------

int CompareStr(const String& a, const String& b) {
    const int r = a.compare(b);
    // The size of the result of compare is unspecified, so it is reduced to -1, 0 or 1.
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CompareText(const String& a, const String& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Folding to upper case decides where the characters between 'Z' and 'a' go: '_' (0x5F)
        // sorts after 'b', which counts as 'B' (0x42).
        const int d = U(UpCase(a[i])) - U(UpCase(b[i]));
        if (d != 0) return d < 0 ? -1 : 1;
    }
    // A shorter text sorts before a longer one it begins. The sizes are made signed first, since 3
    // - 5 in size_t would wrap to a huge value.
    return CompareSign(static_cast<Int64>(a.size()) - static_cast<Int64>(b.size()));
}

bool SameStr(const String& a, const String& b) {
    return a == b;
}

bool SameText(const String& a, const String& b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

// Each text has its own index, as the characters compared may differ in byte length. The first
// unequal weight decides; if one text runs out first, it sorts first.
int AnsiCompareText(const String& a, const String& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Fast path: equal ASCII bytes weigh the same.
        if (a[i] == b[j] && U(a[i]) < 0x80) {
            ++i, ++j;
            continue;
        }
        const UInt64 wa = CollationWeight(NextChar(a, i));
        const UInt64 wb = CollationWeight(NextChar(b, j));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Case only breaks ties, so "a" comes before "A" but "B" comes after both. The result is 0 only
// for identical bytes.
int AnsiCompareStr(const String& a, const String& b) {
    const int r = AnsiCompareText(a, b);
    if (r != 0 || a == b) return r;
    // Equal but for case: at the first difference, lower case sorts first.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = NextChar(a, i), cb = NextChar(b, j);
        if (ca == cb) continue;
        // A character without case counts as lower here. If both sides are of the same kind, the
        // code point decides.
        const bool aLower = ToLowerChar(ca) == ca, bLower = ToLowerChar(cb) == cb;
        if (aLower != bLower) return aLower ? -1 : 1;
        return ca < cb ? -1 : 1;
    }
    // Keeps unequal strings from comparing as 0 even if the loop found no differing character.
    return CompareStr(a, b);
}

bool AnsiSameStr(const String& a, const String& b) {
    return a == b;
}
bool AnsiSameText(const String& a, const String& b) {
    return AnsiCompareText(a, b) == 0;
}

// As on the platform, an empty sub-string is contained nowhere.
bool ContainsStr(const String& text, const String& sub) {
    return !sub.empty() && text.find(sub) != String::npos;
}
bool ContainsText(const String& text, const String& sub) {
    return !sub.empty() && AnsiUpperCase(text).find(AnsiUpperCase(sub)) != String::npos;
}
bool StartsStr(const String& sub, const String& text) {
    // compare clips the range to the text, so a text shorter than sub is simply unequal; an empty
    // sub matches.
    return text.compare(0, sub.size(), sub) == 0;
}
bool StartsText(const String& sub, const String& text) {
    return sub.size() <= text.size() && AnsiSameText(text.substr(0, sub.size()), sub);
}
bool EndsStr(const String& sub, const String& text) {
    // The length test must come first, because the unsigned subtraction would wrap for a sub
    // longer than the text.
    return sub.size() <= text.size() && text.compare(text.size() - sub.size(), sub.size(), sub) == 0;
}
bool EndsText(const String& sub, const String& text) {
    return sub.size() <= text.size() && AnsiSameText(text.substr(text.size() - sub.size()), sub);
}

int IndexStr(const String& text, std::initializer_list<String> values) {
    int i = 0;
    for (const auto& v : values) {
        if (v == text) return i;
        ++i;
    }
    return -1;
}

int IndexText(const String& text, std::initializer_list<String> values) {
    int i = 0;
    for (const auto& v : values) {
        if (AnsiSameText(v, text)) return i;
        ++i;
    }
    return -1;
}

// --- trimming -----------------------------------------------------------------------------------

String Trim(const String& s) {
    size_t b = 0, e = s.size();
    while (b < e && U(s[b]) <= ' ')
        ++b;
    while (e > b && U(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

String TrimLeft(const String& s) {
    size_t b = 0;
    while (b < s.size() && U(s[b]) <= ' ')
        ++b;
    return s.substr(b);
}

String TrimRight(const String& s) {
    size_t e = s.size();
    while (e > 0 && U(s[e - 1]) <= ' ')
        --e;
    return s.substr(0, e);
}

// --- searching and cutting ------------------------------------------------------------------------

Integer Pos(const String& sub, const String& s) {
    // Pos("=", "a=b") is 2, the 0-based find result plus one.
    return PosEx(sub, s, 1);
}

Integer PosEx(const String& sub, const String& s, Integer offset) {
    // An offset past the end finds nothing, and so does any search in an empty string.
    if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
    const size_t p = s.find(sub, static_cast<size_t>(offset - 1));
    return p == String::npos ? 0 : static_cast<Integer>(p + 1);
}

String Copy(const String& s, Integer index, Integer count) {
    // Raising the index does not shorten count: Copy("abcd", -1, 2) gives "ab". A count running
    // past the end is cut by substr.
    if (index < 1) index = 1;
    if (count <= 0 || static_cast<size_t>(index) > s.size()) return String();
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

String Copy(const String& s, Integer index) {
    return Copy(s, index, static_cast<Integer>(s.size()));
}

void Delete(String& s, Integer index, Integer count) {
    // Unlike Copy, an index below 1 is not raised to 1; the string stays as it is.
    if (index < 1 || static_cast<size_t>(index) > s.size() || count <= 0) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(const String& sub, String& s, Integer index) {
    if (index < 1) index = 1;
    // An index past the end appends, which also keeps insert from throwing out_of_range.
    const size_t at = std::min(static_cast<size_t>(index - 1), s.size());
    s.insert(at, sub);
}

String LeftStr(const String& s, Integer count) {
    return Utf8Copy(s, 1, count);
}

String RightStr(const String& s, Integer count) {
    const Integer len = Utf8Length(s);
    if (count >= len) return s;
    // For five characters and a count of 2 the start is 5 - 2 + 1 = 4. The test above keeps the
    // start from falling below 1.
    return Utf8Copy(s, len - count + 1, count);
}

String MidStr(const String& s, Integer start, Integer count) {
    return Utf8Copy(s, start, count);
}

Integer LastDelimiter(const String& delimiters, const String& s) {
    // Delimiters are matched byte by byte, here and in IsDelimiter and SplitString, so they need
    // to be ASCII: a multi-byte character would match on any one of its bytes.
    const size_t p = s.find_last_of(delimiters);
    return p == String::npos ? 0 : static_cast<Integer>(p + 1);
}

bool IsDelimiter(const String& delimiters, const String& s, Integer index) {
    if (index < 1 || static_cast<size_t>(index) > s.size()) return false;
    return delimiters.find(s[static_cast<size_t>(index - 1)]) != String::npos;
}

std::vector<String> SplitString(const String& s, const String& delimiters) {
    std::vector<String> parts;
    if (s.empty()) return parts;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find_first_of(delimiters, start);
        if (p == String::npos) {
            // The rest is added even when empty, so "a,,b," split at commas gives "a", "", "b" and
            // "".
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// --- replacing and building -----------------------------------------------------------------------

String StringReplace(const String& s, const String& oldPattern, const String& newPattern,
                     TReplaceFlags flags) {
    // An empty pattern would be found at every position without moving from, and replacing all
    // would never end.
    if (oldPattern.empty()) return s;
    const bool ignoreCase = (flags & rfIgnoreCase) != 0;
    const String upper = ignoreCase ? AnsiUpperCase(s) : String();
    String out;
    size_t from = 0;
    for (;;) {
        const size_t p = FindFrom(s, oldPattern, from, ignoreCase, upper);
        if (p == String::npos) break;
        out.append(s, from, p - from);
        out += newPattern;
        // Continues behind the match in the source, so inserted text is not searched again:
        // replacing every "a" in "aa" with "aa" gives "aaaa" and stops.
        from = p + oldPattern.size();
        if (!(flags & rfReplaceAll)) break;
    }
    // Adds what follows the last match, or the whole text when nothing matched.
    out.append(s, from, String::npos);
    return out;
}

String ReplaceStr(const String& text, const String& from, const String& to) {
    return StringReplace(text, from, to, rfReplaceAll);
}

String ReplaceText(const String& text, const String& from, const String& to) {
    return StringReplace(text, from, to, rfReplaceAll | rfIgnoreCase);
}

String StringOfChar(char c, Integer count) {
    return count > 0 ? String(static_cast<size_t>(count), c) : String();
}

String DupeString(const String& s, Integer count) {
    String r;
    if (count <= 0) return r;
    r.reserve(s.size() * static_cast<size_t>(count));
    for (Integer i = 0; i < count; ++i)
        r += s;
    return r;
}

// --- quoting ------------------------------------------------------------------------------------

String AnsiQuotedStr(const String& s, char quote) {
    String r;
    r.reserve(s.size() + 2);
    r += quote;
    for (char c : s) {
        r += c;
        if (c == quote) r += quote;
    }
    r += quote;
    return r;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

String QuotedStr(const String& s) {
    return AnsiQuotedStr(s, '\'');
}

// For 'it''s',x with pos 0 the result is it's and pos becomes 7, the index of the comma.
String AnsiExtractQuotedStr(const String& s, size_t& pos, char quote) {
    if (pos >= s.size() || s[pos] != quote) return String();
    String r;
    size_t i = pos + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            // Two quotes in a row stand for one in the text; a single one ends the string.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                r += quote;
                i += 2;
                continue;
            }
            ++i; // the closing quote
            break;
        }
        r += s[i++];
    }
    // A missing closing quote leaves pos at s.size(), the same place as a closing quote at the
    // very end, so pos alone does not tell the two apart.
    pos = i;
    return r;
}

// An empty result is ambiguous, so the outer characters are checked too: '' gives an empty string,
// while abc without quotes comes back whole.
String AnsiDequotedStr(const String& s, char quote) {
    size_t pos = 0;
    const String r = AnsiExtractQuotedStr(s, pos, quote);
    // Not a quoted string (or one without its closing quote): the text as it stands.
    if ((r.empty() || pos >= s.size()) && !s.empty() && (s.front() != quote || s.back() != quote)) return s;
    return r;
}

// --- lines --------------------------------------------------------------------------------------

String AdjustLineBreaks(const String& s, TTextLineBreakStyle style) {
    const char* brk = style == TTextLineBreakStyle::tlbsCRLF ? "\r\n" : "\n";
    String r;
    r.reserve(s.size() + s.size() / 16);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r') {
            r += brk;
            // Steps over the LF of a CR LF pair, which would otherwise produce a second break.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            r += brk;
        } else {
            r += c;
        }
    }
    return r;
}
