// The Jet functions the translated statements call, registered on each connection: text, dates,
// conversions and Format here, the arithmetic and money in JetFunctionsArithmetic.cpp. Dates come
// in as the stored ISO text (or a day number) and go out as ISO text; numbers format through the
// runtime's formatting module. Inside them a date is a day number counted on through the day, as
// the server's timestamps count (db/DateStorage.h): 1899-12-29 18:00 is -0.25.
#include "db/JetFunctionValues.h"

#include "db/DateStorage.h"
#include "db/MoneyStorage.h"
#include "db/PgServerObjects.h"
#include "db/SqliteDatabase.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace jetfn {
namespace {

// UTF-8 characters of s.
std::vector<String> Chars(const String& s) {
    std::vector<String> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

String JoinChars(const std::vector<String>& chars, size_t from, size_t count) {
    String r;
    for (size_t i = from; i < chars.size() && i < from + count; ++i)
        r += chars[i];
    return r;
}

// ---- text ----------------------------------------------------------------------------------------

void FnConcat(sqlite3_context* ctx, int argc, TArgs argv) {
    String r;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (IsNullArg(argv[i])) continue;
        any = true;
        r += TextOf(argv[i]);
    }
    if (any)
        ResultText(ctx, r);
    else
        sqlite3_result_null(ctx);
}

// The value of a LIKE pattern built from parts: its "*" and "?" are wildcards, as in a literal.
void FnLikeWild(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    String s = TextOf(argv[0]);
    for (char& c : s) {
        if (c == '*') c = '%';
        if (c == '?') c = '_';
    }
    ResultText(ctx, s);
}

// A value written into a date column in the stored date form: text that reads as a date (or a
// day number) is converted; other text is refused with Jet's type mismatch.
void FnDateNorm(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    TDateTime d = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // Already in the stored form ("yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss", a real date): as it is.
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int n = sqlite3_value_bytes(argv[0]);
        if ((n == 10 || (n == 19 && t[10] == ' ' && t[13] == ':' && t[16] == ':')) && t[4] == '-' &&
            t[7] == '-' && StorageToDayNumber(t, static_cast<size_t>(n), d) && InDateRange(d))
            return sqlite3_result_value(ctx, argv[0]);
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB || !DateOf(argv[0], d)) return Mismatch(ctx);
    // A time alone keeps the stored form of a time, "hh:nn:ss", as #10:30# gives it.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && d >= 0 && d < 1) {
        const String t = TextOf(argv[0]);
        if (t.find_first_of("-/") == String::npos) {
            const long secs = std::lround(d * 86400.0) % 86400;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", secs / 3600, secs / 60 % 60, secs % 60);
            return ResultText(ctx, buf);
        }
    }
    ResultDate(ctx, d);
}

void FnNz(sqlite3_context* ctx, int argc, TArgs argv) {
    if (!IsNullArg(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        ResultText(ctx, String());
}

// A truth as Jet's Yes or No: -1 for one that is not 0, else 0; Null stays Null.
void FnYesNo(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double n = 0;
    if (!NumberOf(argv[0], n)) return Mismatch(ctx);
    sqlite3_result_int64(ctx, n != 0 ? -1 : 0);
}

void FnLen(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(Chars(TextOf(argv[0])).size()));
}

// The letters UCase and LCase change beyond A to Z, read once from the server's script, which
// holds them for both engines (orv__lower_letters and orv__upper_letters: each letter of the
// first the lower case of the one at its place in the second).
struct TLetterCases {
    std::unordered_map<char32_t, char32_t> Upper, Lower;
};

// The letters of one of the script's tables: the texts after its "$$ SELECT", one after another.
std::u32string ScriptLetters(const std::string& sql, const char* function) {
    std::u32string letters;
    size_t at = sql.find(String("FUNCTION ") + function + "()");
    if (at != String::npos) at = sql.find("$$ SELECT", at);
    if (at == String::npos) return letters;
    at += 9;
    for (;;) {
        while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at])))
            ++at;
        if (at >= sql.size() || sql[at] != '\'') break;
        const size_t end = sql.find('\'', at + 1);
        if (end == String::npos) break;
        for (size_t i = at + 1; i < end;) {
            char32_t cp = 0;
            const size_t length = Utf8Decode(sql, i, cp);
            if (length == 0) break;
            letters.push_back(cp);
            i += length;
        }
        at = end + 1;
    }
    return letters;
}

const TLetterCases& LetterCases() {
    static const TLetterCases cases = [] {
        TLetterCases c;
        const std::string sql = PgServerObjectsSql();
        const std::u32string lower = ScriptLetters(sql, "orv__lower_letters"),
                             upper = ScriptLetters(sql, "orv__upper_letters");
        for (size_t k = 0; k < lower.size() && k < upper.size(); ++k) {
            c.Upper.emplace(lower[k], upper[k]);
            c.Lower.emplace(upper[k], lower[k]);
        }
        return c;
    }();
    return cases;
}

// UCase and LCase: A to Z and the letters of the script's tables; every other character stays.
template <bool ToUpper> void FnLetterCase(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const String text = TextOf(argv[0]);
    const auto& map = ToUpper ? LetterCases().Upper : LetterCases().Lower;
    String out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(ToUpper ? (b >= 'a' && b <= 'z' ? b - 32 : b) : (b >= 'A' && b <= 'Z' ? b + 32 : b));
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t length = Utf8Decode(text, i, cp);
        if (length == 0) {
            out += text[i++];
            continue;
        }
        const auto found = map.find(cp);
        if (found == map.end())
            out.append(text, i, length);
        else
            Utf8Append(out, found->second);
        i += length;
    }
    ResultText(ctx, out);
}

void FnLeft(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const auto c = Chars(TextOf(argv[0]));
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    ResultText(ctx, JoinChars(c, 0, static_cast<size_t>(n)));
}

void FnRight(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const auto c = Chars(TextOf(argv[0]));
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    const size_t k = std::min(c.size(), static_cast<size_t>(n));
    ResultText(ctx, JoinChars(c, c.size() - k, k));
}

void FnMid(sqlite3_context* ctx, int argc, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const auto c = Chars(TextOf(argv[0]));
    const sqlite3_int64 start = sqlite3_value_int64(argv[1]);
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    size_t count = c.size();
    if (argc > 2) {
        const sqlite3_int64 n = sqlite3_value_int64(argv[2]);
        if (n < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
        count = static_cast<size_t>(n);
    }
    ResultText(ctx, JoinChars(c, static_cast<size_t>(start - 1), count));
}

// InStr([start,] s1, s2 [, compare]): 1-based character position, 0 when absent; text compare
// (compare 1, the default) folds case.
void FnInStr(sqlite3_context* ctx, int argc, TArgs argv) {
    int a = 0;
    sqlite3_int64 start = 1;
    if (argc >= 3 && sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        start = sqlite3_value_int64(argv[0]);
        a = 1;
    }
    if (IsNullArg(argv[a]) || IsNullArg(argv[a + 1])) return sqlite3_result_null(ctx);
    bool fold = true;
    if (argc > a + 2 && sqlite3_value_int(argv[a + 2]) == 0) fold = false;
    const auto hay = Chars(TextOf(argv[a])), needle = Chars(TextOf(argv[a + 1]));
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    auto same = [&](const String& x, const String& y) { return fold ? SameText(x, y) : x == y; };
    for (size_t i = static_cast<size_t>(start - 1); i + needle.size() <= hay.size(); ++i) {
        bool ok = true;
        for (size_t k = 0; k < needle.size() && ok; ++k)
            ok = same(hay[i + k], needle[k]);
        if (ok) return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(i + 1));
    }
    sqlite3_result_int64(ctx, 0);
}

// A repeat count for Space and String: false (with the error set) when the text would be longer
// than the connection allows, or the count is negative.
bool RepeatCount(sqlite3_context* ctx, sqlite3_value* v, size_t unit, size_t& count) {
    double n = 0;
    if (!NumberOf(v, n)) {
        Mismatch(ctx);
        return false;
    }
    n = std::nearbyint(n);
    if (n < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return false;
    }
    const double limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    if (n * static_cast<double>(std::max<size_t>(unit, 1)) > limit) {
        sqlite3_result_error(ctx, "Out of string space", -1);
        return false;
    }
    count = static_cast<size_t>(n);
    return true;
}

void FnSpace(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    size_t n = 0;
    if (RepeatCount(ctx, argv[0], 1, n)) ResultText(ctx, String(n, ' '));
}

// The character of a UTF-16 code (Chr).
String CharOfCode(sqlite3_value* v) {
    const WideString w(1, static_cast<char16_t>(sqlite3_value_int(v)));
    return VarToStr(Variant(w));
}

// String(n, c): n times the first character of the text c, or the character whose code c is.
void FnString(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[1]);
    const auto c =
        Chars(type == SQLITE_INTEGER || type == SQLITE_FLOAT ? CharOfCode(argv[1]) : TextOf(argv[1]));
    if (c.empty()) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    size_t n = 0;
    if (!RepeatCount(ctx, argv[0], c[0].size(), n)) return;
    String r;
    r.reserve(n * c[0].size());
    for (size_t i = 0; i < n; ++i)
        r += c[0];
    ResultText(ctx, r);
}

void FnAsc(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const WideString w = VarToWideStr(Variant(TextOf(argv[0])));
    if (w.empty()) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    sqlite3_result_int(ctx, w[0]);
}

void FnChr(sqlite3_context* ctx, int, TArgs argv) {
    ResultText(ctx, CharOfCode(argv[0]));
}

void FnStrComp(sqlite3_context* ctx, int argc, TArgs argv) {
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) return sqlite3_result_null(ctx);
    const bool fold = argc > 2 && sqlite3_value_int(argv[2]) == 1;
    const String a = TextOf(argv[0]), b = TextOf(argv[1]);
    const int c = fold ? CompareText(a, b) : CompareStr(a, b);
    sqlite3_result_int(ctx, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

// Val: the number at the start of the text, blanks ignored; 0 when there is none.
void FnVal(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    String s;
    for (char c : TextOf(argv[0]))
        if (c != ' ' && c != '\t') s += c;
    size_t i = 0;
    String num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool dot = false, exp = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c)))
            num += c;
        else if (c == '.' && !dot && !exp) {
            dot = true;
            num += c;
        } else if ((c == 'e' || c == 'E') && !exp && !num.empty()) {
            exp = true;
            num += 'e';
            if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) num += s[++i];
        } else
            break;
    }
    Extended e = 0;
    while (!num.empty() && !TryStrToFloat(num, e))
        num.pop_back();
    ResultNumber(ctx, num.empty() ? 0.0 : static_cast<double>(e));
}

// ---- conversions ---------------------------------------------------------------------------------

void FnCStr(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    ResultText(ctx, TextOf(argv[0]));
}

void FnCDbl(sqlite3_context* ctx, int, TArgs argv) {
    double d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    ResultNumber(ctx, d);
}

void FnCCur(sqlite3_context* ctx, int, TArgs argv) {
    double d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    if (!std::isfinite(d) || std::fabs(d) > 922337203685477.0) return Overflow(ctx);
    sqlite3_result_double(ctx, std::round(d * 10000.0) / 10000.0);
}

// CLng/CInt round half to even, as the platform's conversions do; outside the range of a Long
// (or an Integer) they raise "Overflow".
template <sqlite3_int64 Low, sqlite3_int64 High> void FnCWhole(sqlite3_context* ctx, int, TArgs argv) {
    double d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    d = std::nearbyint(d);
    if (!(d >= static_cast<double>(Low) && d <= static_cast<double>(High))) return Overflow(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
}

// CBool and IsNull answer Jet's True, -1, so that "= True" finds what they call true.
void FnCBool(sqlite3_context* ctx, int, TArgs argv) {
    double d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    const String s = Trim(TextOf(argv[0]));
    if (SameText(s, "true") || SameText(s, "yes")) return sqlite3_result_int(ctx, -1);
    if (SameText(s, "false") || SameText(s, "no")) return sqlite3_result_int(ctx, 0);
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

void FnCDate(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    TDateTime d = 0;
    if (!DateOf(argv[0], d)) return Mismatch(ctx);
    ResultText(ctx, DayNumberToStorage(d));
}

void FnInt(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    sqlite3_result_double(ctx, std::floor(d));
}

void FnFix(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    sqlite3_result_double(ctx, std::trunc(d));
}

void FnSgn(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

// The least Long has no Long of its opposite: its sign turned over, or its Abs, is "Overflow".
constexpr sqlite3_int64 kLeastLong = -2147483648LL;

// Abs: the size of a number (whole numbers stay whole, to 64 bits), of a text that reads as one;
// a date or any other text is a type mismatch, as in Jet's arithmetic.
void FnAbs(sqlite3_context* ctx, int, TArgs argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        const sqlite3_int64 w = sqlite3_value_int64(argv[0]);
        if (w == INT64_MIN || w == kLeastLong) return Overflow(ctx);
        return sqlite3_result_int64(ctx, w < 0 ? -w : w);
    }
    default: {
        double d = 0;
        if (!NumberOf(argv[0], d)) return Mismatch(ctx);
        ResultNumber(ctx, std::fabs(d));
    }
    }
}

// A sign before a value (the translation leaves the engine's own before a number and a money or
// double column): whole numbers stay whole (to 64 bits), a text that reads as a number is negated,
// a date or any other text is a type mismatch.
void FnNeg(sqlite3_context* ctx, int, TArgs argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        const sqlite3_int64 w = sqlite3_value_int64(argv[0]);
        if (w == INT64_MIN || w == kLeastLong) return Overflow(ctx);
        return sqlite3_result_int64(ctx, -w);
    }
    default: {
        double d = 0;
        if (!NumberOf(argv[0], d)) return Mismatch(ctx);
        ResultNumber(ctx, 0.0 - d);
    }
    }
}

// The operand of Not, And and Or taken as Jet takes it: the whole number a number (or a text that
// reads as one) rounds to, a half to the even one, within a Long's range ("Overflow" beyond); Yes
// and No are -1 and 0. False with the error given for anything else.
bool BitsOf(sqlite3_context* ctx, sqlite3_value* v, int32_t& bits) {
    double d = 0;
    if (!NumberOf(v, d)) {
        Mismatch(ctx);
        return false;
    }
    d = std::nearbyint(d);
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
        Overflow(ctx);
        return false;
    }
    bits = static_cast<int32_t>(d);
    return true;
}

// Not of a value: its bits turned over (Not 0 is -1, Not 5 is -6); Null stays Null.
void FnNot(sqlite3_context* ctx, int, TArgs argv) {
    int32_t x = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    if (BitsOf(ctx, argv[0], x)) sqlite3_result_int(ctx, ~x);
}

// And and Or of values, on their bits (5 Or 3 is 7). With a Null: Null And 0 is 0, Null Or -1 is
// -1, anything else Null.
template <bool IsAnd> void FnBits(sqlite3_context* ctx, int, TArgs argv) {
    int32_t a = 0, b = 0;
    const bool nullA = IsNullArg(argv[0]), nullB = IsNullArg(argv[1]);
    if ((!nullA && !BitsOf(ctx, argv[0], a)) || (!nullB && !BitsOf(ctx, argv[1], b))) return;
    if (!nullA && !nullB) return sqlite3_result_int(ctx, IsAnd ? (a & b) : (a | b));
    const int32_t known = nullA ? b : a, decides = IsAnd ? 0 : -1;
    if (!(nullA && nullB) && known == decides) return sqlite3_result_int(ctx, decides);
    sqlite3_result_null(ctx);
}

void FnSqr(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d) || d < 0) return Mismatch(ctx);
    sqlite3_result_double(ctx, std::sqrt(d));
}

// Log is the natural logarithm, of a number above 0 alone; Exp its inverse, "Overflow" where the
// result is beyond a double.
void FnLog(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    if (!(d > 0)) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    ResultNumber(ctx, std::log(d));
}

// Exp, Sin, Cos and Tan of a number (angles in radians).
template <double (*Fn)(double)> void FnOfNumber(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    ResultNumber(ctx, Fn(d));
}

double ExpOf(double d) { return std::exp(d); }
double SinOf(double d) { return std::sin(d); }
double CosOf(double d) { return std::cos(d); }
double TanOf(double d) { return std::tan(d); }

// Hex: the whole number a number rounds to (a half to the even one), within a Long's range
// ("Overflow" beyond), in upper-case hexadecimal digits; a negative one as its 32 bits (-1 is
// FFFFFFFF).
void FnHex(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    d = std::nearbyint(d);
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return Overflow(ctx);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(static_cast<int32_t>(d)));
    ResultText(ctx, digits);
}

void FnIsNull(sqlite3_context* ctx, int, TArgs argv) {
    sqlite3_result_int(ctx, IsNullArg(argv[0]) ? -1 : 0);
}

// ---- dates ---------------------------------------------------------------------------------------

void FnDate(sqlite3_context* ctx, int, TArgs) {
    ResultText(ctx, DayNumberToStorage(std::floor(StorageNow())));
}
void FnNow(sqlite3_context* ctx, int, TArgs) {
    ResultText(ctx, DayNumberToStorage(StorageNow()));
}

void FnTime(sqlite3_context* ctx, int, TArgs) {
    const TDateTime now = StorageNow();
    const String s = DayNumberToStorage(now);
    ResultText(ctx, s.size() > 11 ? s.substr(11) : String("00:00:00"));
}

enum TPart { pYear, pMonth, pDay, pHour, pMinute, pSecond, pWeekday };

template <TPart P> void FnPart(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    TDateTime d = 0;
    if (!DateOf(argv[0], d)) return Mismatch(ctx);
    int y, m, day;
    StorageDecodeDate(d, y, m, day);
    const long secs = std::lround((d - std::floor(d)) * 86400.0);
    int r = 0;
    switch (P) {
    case pYear:
        r = y;
        break;
    case pMonth:
        r = m;
        break;
    case pDay:
        r = day;
        break;
    case pHour:
        r = static_cast<int>(secs / 3600);
        break;
    case pMinute:
        r = static_cast<int>(secs / 60 % 60);
        break;
    case pSecond:
        r = static_cast<int>(secs % 60);
        break;
    case pWeekday: {
        // 1 = Sunday; 1899-12-30 was a Saturday.
        const long days = static_cast<long>(std::floor(d));
        r = static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
        break;
    }
    }
    sqlite3_result_int(ctx, r);
}

TDateTime AddMonths(TDateTime d, long months) {
    int y, m, day;
    StorageDecodeDate(d, y, m, day);
    long total = static_cast<long>(y) * 12 + (m - 1) + months;
    const int ny = static_cast<int>(total / 12), nm = static_cast<int>(total % 12) + 1;
    const int nd = std::min(day, StorageDaysInMonth(ny, nm));
    return StorageEncodeDate(ny, nm, nd) + (d - std::floor(d));
}

// DateAdd(interval, number, date) with the intervals yyyy q m y d w ww h n s.
void FnDateAdd(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[1]) || IsNullArg(argv[2])) return sqlite3_result_null(ctx);
    const String iv = LowerCase(Trim(TextOf(argv[0])));
    double n = 0;
    TDateTime d = 0;
    if (!NumberOf(argv[1], n) || !DateOf(argv[2], d)) return Mismatch(ctx);
    // The days one interval spans at most: a count that carries the date past the ten thousand
    // years Jet holds overflows before any arithmetic.
    static const struct {
        const char* Name;
        double Days;
        int Months;
    } intervals[] = {{"yyyy", 366, 12},    {"q", 92, 3},         {"m", 31, 1}, {"y", 1, 0},
                     {"d", 1, 0},          {"w", 1, 0},          {"ww", 7, 0}, {"h", 1.0 / 24, 0},
                     {"n", 1.0 / 1440, 0}, {"s", 1.0 / 86400, 0}};
    const auto* unit =
        std::find_if(std::begin(intervals), std::end(intervals), [&](const auto& u) { return iv == u.Name; });
    if (unit == std::end(intervals))
        return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    const double k = std::trunc(n);
    if (!std::isfinite(k) || std::fabs(k) * unit->Days > kLastDate - kFirstDate) return Overflow(ctx);
    if (unit->Months)
        d = AddMonths(d, static_cast<long>(k) * unit->Months);
    else
        d += k * unit->Days;
    ResultDate(ctx, d);
}

// DateDiff(interval, date1, date2): the number of interval boundaries between the two dates.
void FnDateDiff(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[1]) || IsNullArg(argv[2])) return sqlite3_result_null(ctx);
    const String iv = LowerCase(Trim(TextOf(argv[0])));
    TDateTime a = 0, b = 0;
    if (!DateOf(argv[1], a) || !DateOf(argv[2], b)) return Mismatch(ctx);
    int ya, ma, da, yb, mb, db;
    StorageDecodeDate(a, ya, ma, da);
    StorageDecodeDate(b, yb, mb, db);
    const long dayA = static_cast<long>(std::floor(a)), dayB = static_cast<long>(std::floor(b));
    const long long sa = std::llround(a * 86400.0), sb = std::llround(b * 86400.0);
    auto floorDiv = [](long long x, long long y) { return x / y - ((x % y != 0) && ((x < 0) != (y < 0))); };
    long long r = 0;
    if (iv == "yyyy")
        r = yb - ya;
    else if (iv == "q")
        r = (yb * 4 + (mb - 1) / 3) - (ya * 4 + (ma - 1) / 3);
    else if (iv == "m")
        r = (yb * 12 + mb) - (ya * 12 + ma);
    else if (iv == "y" || iv == "d")
        r = dayB - dayA;
    else if (iv == "w")
        r = (dayB - dayA) / 7;
    else if (iv == "ww") {
        // Sundays crossed: weeks counted from Sunday.
        r = floorDiv(dayB + 6, 7) - floorDiv(dayA + 6, 7);
    } else if (iv == "h")
        r = floorDiv(sb, 3600) - floorDiv(sa, 3600);
    else if (iv == "n")
        r = floorDiv(sb, 60) - floorDiv(sa, 60);
    else if (iv == "s")
        r = sb - sa;
    else
        return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    sqlite3_result_int64(ctx, r);
}

void FnDatePart(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[1])) return sqlite3_result_null(ctx);
    const String iv = LowerCase(Trim(TextOf(argv[0])));
    TDateTime d = 0;
    if (!DateOf(argv[1], d)) return Mismatch(ctx);
    int y, m, day;
    StorageDecodeDate(d, y, m, day);
    const long secs = std::lround((d - std::floor(d)) * 86400.0);
    long r = 0;
    if (iv == "yyyy")
        r = y;
    else if (iv == "q")
        r = (m - 1) / 3 + 1;
    else if (iv == "m")
        r = m;
    else if (iv == "y")
        r = static_cast<long>(std::floor(d) - StorageEncodeDate(y, 1, 1)) + 1;
    else if (iv == "d")
        r = day;
    else if (iv == "w")
        r = ((static_cast<long>(std::floor(d)) % 7) + 13) % 7 + 1;
    else if (iv == "h")
        r = secs / 3600;
    else if (iv == "n")
        r = secs / 60 % 60;
    else if (iv == "s")
        r = secs % 60;
    else
        return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    sqlite3_result_int64(ctx, r);
}

// DateSerial(y, m, d): months and days beyond their range carry over.
void FnDateSerial(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0]) || IsNullArg(argv[1]) || IsNullArg(argv[2])) return sqlite3_result_null(ctx);
    const sqlite3_int64 y = sqlite3_value_int64(argv[0]);
    const sqlite3_int64 m = sqlite3_value_int64(argv[1]);
    const sqlite3_int64 d = sqlite3_value_int64(argv[2]);
    // Months and days may carry the date a long way; anything past the dates Jet holds overflows.
    if (y < 0 || y > 9999 || std::llabs(m) > 120000 || std::llabs(d) > 4000000) return Overflow(ctx);
    const int year = static_cast<int>(y < 30 ? y + 2000 : (y < 100 ? y + 1900 : y));
    TDateTime base = AddMonths(StorageEncodeDate(year, 1, 1), static_cast<long>(m - 1));
    ResultDate(ctx, base + static_cast<double>(d - 1));
}

// ---- Format --------------------------------------------------------------------------------------

bool LooksLikeDateFormat(const String& fmt) {
    const String f = LowerCase(fmt);
    return f.find('y') != String::npos || f.find('d') != String::npos || f.find('h') != String::npos ||
           f.find('n') != String::npos || f.find(':') != String::npos ||
           (f.find('m') != String::npos && f.find_first_of("0#") == String::npos);
}

// Format(value [, format]). The named formats come first, then a pattern: a date pattern through
// FormatDateTime, a number pattern through FormatFloat (FormatCurr for an exact amount, given
// when the value is money).
//   General Number  the number as it is          Currency   FloatToStrF ffCurrency (the program's
//   Fixed           0.00                                     currency string and decimals)
//   Standard        #,##0.00                      Percent    the number times 100 with "0.00%"
//   Scientific      0.00E+00                      Yes/No, True/False, On/Off   by zero or not
//   General Date, Long Date, Medium Date, Short Date, Long Time, Medium Time, Short Time
void FormatValue(sqlite3_context* ctx, int argc, TArgs argv, const Currency* amount) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    String fmt = argc > 1 && !IsNullArg(argv[1]) ? TextOf(argv[1]) : String();
    const String named = LowerCase(Trim(fmt));
    TDateTime d = 0;
    double n = 0;
    const int type = sqlite3_value_type(argv[0]);
    const bool isText = type == SQLITE_TEXT;
    const bool isDate = isText && DateOf(argv[0], d) && !NumberOf(argv[0], n);
    // A number pattern: the exact amount's, else the number's.
    const auto pattern = [&](const String& p, double number) {
        return amount ? FormatCurr(p, *amount) : FormatFloat(p, number);
    };
    // Named number formats.
    static const struct {
        const char* Name;
        const char* Pattern;
    } numberFormats[] = {{"fixed", "0.00"}, {"standard", "#,##0.00"}, {"scientific", "0.00E+00"}};
    for (const auto& f : numberFormats)
        if (named == f.Name) {
            if (!isDate && !NumberOf(argv[0], n)) return ResultText(ctx, TextOf(argv[0]));
            return ResultText(ctx, isDate ? FormatFloat(f.Pattern, d) : pattern(f.Pattern, n));
        }
    if (named == "general number" || named == "percent" || named == "currency" || named == "yes/no" ||
        named == "true/false" || named == "on/off") {
        if (isDate)
            n = d;
        else if (!NumberOf(argv[0], n))
            return ResultText(ctx, TextOf(argv[0]));
        if (named == "general number")
            return ResultText(ctx, amount                    ? CurrToStr(*amount)
                                   : type == SQLITE_INTEGER ? IntToStr(sqlite3_value_int64(argv[0]))
                                                            : FloatToStr(n));
        if (named == "percent") {
            if (amount && std::fabs(n) < 9.0e12) return ResultText(ctx, FormatCurr("0.00", *amount * 100) + "%");
            return ResultText(ctx, FormatFloat("0.00", n * 100.0) + "%");
        }
        if (named == "currency")
            return ResultText(ctx, amount ? CurrToStrF(*amount, TFloatFormat::ffCurrency,
                                                       FormatSettings().CurrencyDecimals)
                                          : FloatToStrF(n, TFloatFormat::ffCurrency, 15,
                                                        FormatSettings().CurrencyDecimals));
        if (named == "yes/no") return ResultText(ctx, n != 0 ? "Yes" : "No");
        if (named == "true/false") return ResultText(ctx, n != 0 ? "True" : "False");
        return ResultText(ctx, n != 0 ? "On" : "Off");
    }
    // Named date formats.
    bool dateFormat = false;
    if (named == "general date") fmt.clear(), dateFormat = true;
    if (named == "short date") fmt = FormatSettings().ShortDateFormat, dateFormat = true;
    if (named == "long date") fmt = FormatSettings().LongDateFormat, dateFormat = true;
    if (named == "medium date") fmt = "dd-mmm-yy", dateFormat = true;
    if (named == "short time") fmt = "hh:nn", dateFormat = true;
    if (named == "medium time") fmt = "hh:nn AM/PM", dateFormat = true;
    if (named == "long time") fmt = "hh:nn:ss", dateFormat = true;
    if (isDate) {
        const TDateTime shown = DateTimeOfDayNumber(d);
        return ResultText(ctx, fmt.empty() ? DateTimeToStr(shown) : FormatDateTime(fmt, shown));
    }
    if (!NumberOf(argv[0], n)) return ResultText(ctx, TextOf(argv[0]));
    if (dateFormat || (!fmt.empty() && LooksLikeDateFormat(fmt))) {
        if (!InDateRange(n)) return Overflow(ctx);
        const TDateTime shown = DateTimeOfDayNumber(n);
        return ResultText(ctx, fmt.empty() ? DateTimeToStr(shown) : FormatDateTime(fmt, shown));
    }
    if (fmt.empty())
        return ResultText(ctx, amount                    ? CurrToStr(*amount)
                               : type == SQLITE_INTEGER ? IntToStr(sqlite3_value_int64(argv[0]))
                                                        : FloatToStr(n));
    ResultText(ctx, pattern(fmt, n));
}

void FnFormat(sqlite3_context* ctx, int argc, TArgs argv) {
    FormatValue(ctx, argc, argv, nullptr);
}

// Format of money (the translation calls it where the value is an amount): the exact amount is
// formatted, so 0.015 shows at two places as 0.02, where the number the file stores for it
// (0.01499...) would show 0.01.
void FnCFormat(sqlite3_context* ctx, int argc, TArgs argv) {
    Currency amount;
    bool exact = false;
    try {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            amount = Currency::FromInt(sqlite3_value_int64(argv[0]));
            exact = true;
        } else if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && std::isfinite(sqlite3_value_double(argv[0]))) {
            amount = StorageToMoney(sqlite3_value_double(argv[0]));
            exact = true;
        }
    } catch (const EOverflow&) {
        exact = false;
    }
    FormatValue(ctx, argc, argv, exact ? &amount : nullptr);
}

// A date normalised to its stored form, for comparing dates written in different ways.
void FnDateKey(sqlite3_context* ctx, int, TArgs argv) {
    TDateTime d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    if (!DateOf(argv[0], d)) return sqlite3_result_value(ctx, argv[0]);
    ResultText(ctx, DayNumberToStorage(d));
}

const TJetFunction kFunctions[] = {
    {"orv_concat", -1, FnConcat, true},
    {"orv_nz", 1, FnNz, true},
    {"orv_nz", 2, FnNz, true},
    {"orv_format", 1, FnFormat, true},
    {"orv_format", 2, FnFormat, true},
    {"orv_val", 1, FnVal, true},
    {"orv_len", 1, FnLen, true},
    {"orv_ucase", 1, FnLetterCase<true>, true},
    {"orv_lcase", 1, FnLetterCase<false>, true},
    {"orv_left", 2, FnLeft, true},
    {"orv_right", 2, FnRight, true},
    {"orv_mid", 2, FnMid, true},
    {"orv_mid", 3, FnMid, true},
    {"orv_instr", 2, FnInStr, true},
    {"orv_instr", 3, FnInStr, true},
    {"orv_instr", 4, FnInStr, true},
    {"orv_year", 1, FnPart<pYear>, true},
    {"orv_month", 1, FnPart<pMonth>, true},
    {"orv_day", 1, FnPart<pDay>, true},
    {"orv_hour", 1, FnPart<pHour>, true},
    {"orv_minute", 1, FnPart<pMinute>, true},
    {"orv_second", 1, FnPart<pSecond>, true},
    {"orv_weekday", 1, FnPart<pWeekday>, true},
    {"orv_date", 0, FnDate, false},
    {"orv_now", 0, FnNow, false},
    {"orv_time", 0, FnTime, false},
    {"orv_dateadd", 3, FnDateAdd, true},
    {"orv_datediff", 3, FnDateDiff, true},
    {"orv_datediff", 4, FnDateDiff, true},
    {"orv_datepart", 2, FnDatePart, true},
    {"orv_dateserial", 3, FnDateSerial, true},
    {"orv_cdate", 1, FnCDate, true},
    {"orv_cstr", 1, FnCStr, true},
    {"orv_cdbl", 1, FnCDbl, true},
    {"orv_ccur", 1, FnCCur, true},
    {"orv_clng", 1, FnCWhole<-2147483648LL, 2147483647LL>, true},
    {"orv_cint", 1, FnCWhole<-32768, 32767>, true},
    {"orv_cformat", 1, FnCFormat, true},
    {"orv_cformat", 2, FnCFormat, true},
    {"orv_likewild", 1, FnLikeWild, true},
    {"orv_datenorm", 1, FnDateNorm, true},
    {"orv_cbool", 1, FnCBool, true},
    {"orv_int", 1, FnInt, true},
    {"orv_fix", 1, FnFix, true},
    {"orv_sgn", 1, FnSgn, true},
    {"orv_isnull", 1, FnIsNull, true},
    {"orv_space", 1, FnSpace, true},
    {"orv_string", 2, FnString, true},
    {"orv_asc", 1, FnAsc, true},
    {"orv_chr", 1, FnChr, true},
    {"orv_strcomp", 2, FnStrComp, true},
    {"orv_strcomp", 3, FnStrComp, true},
    {"orv_sqr", 1, FnSqr, true},
    {"orv_log", 1, FnLog, true},
    {"orv_exp", 1, FnOfNumber<ExpOf>, true},
    {"orv_sin", 1, FnOfNumber<SinOf>, true},
    {"orv_cos", 1, FnOfNumber<CosOf>, true},
    {"orv_tan", 1, FnOfNumber<TanOf>, true},
    {"orv_hex", 1, FnHex, true},
    {"orv_abs", 1, FnAbs, true},
    {"orv_neg", 1, FnNeg, true},
    {"orv_not", 1, FnNot, true},
    {"orv_and", 2, FnBits<true>, true},
    {"orv_or", 2, FnBits<false>, true},
    {"orv_datekey", 1, FnDateKey, true},
    {"orv_yesno", 1, FnYesNo, true},
};

// Every function runs through here: no C++ exception may unwind through SQLite, so one becomes
// the statement's error (and from there the platform's EDatabaseError).
void Guarded(sqlite3_context* ctx, int argc, TArgs argv) {
    const auto* f = static_cast<const TJetFunction*>(sqlite3_user_data(ctx));
    try {
        f->Fn(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error(ctx, "Out of memory", -1);
    } catch (const Exception& e) {
        sqlite3_result_error(ctx, e.Message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace
} // namespace jetfn

void RegisterJetFunctions(void* sqliteHandle) {
    auto* db = static_cast<sqlite3*>(sqliteHandle);
    const auto add = [db](const jetfn::TJetFunction& f) {
        const int flags = SQLITE_UTF8 | (f.Deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, f.Name, f.Args, flags, const_cast<jetfn::TJetFunction*>(&f), jetfn::Guarded,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            throw EDatabaseError(String("Cannot register the function ") + f.Name + ": " + sqlite3_errmsg(db));
    };
    for (const jetfn::TJetFunction& f : jetfn::kFunctions)
        add(f);
    for (const jetfn::TJetFunction& f : jetfn::ArithmeticFunctions())
        add(f);
    jetfn::RegisterMoneyAggregates(db);
    jetfn::RegisterStepFunctions(db);
}
