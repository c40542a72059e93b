// Integers and floats to text and back: IntToStr, IntToHex, StrToInt, StrToFloat, StrToCurr.
#include "rtl/FormatDecimal.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <cstdlib>

namespace {

// Reads and writes integers, floats and currency amounts as text. Each TryStrTo function does the
// work and reports bad text as false, leaving the caller's value untouched; the StrTo functions
// turn that false into an error and the Def ones into a default. Integers go through ParseInteger.
// Floats and currency first pass NormalizeFloat, which checks the syntax and puts '.' for the
// decimal separator; floats are then converted by the C-syntax readers, while currency is built
// from the decimal digits so that no binary fraction comes into it.
[[noreturn]] void InvalidInteger(const String& s) {
    NotValidConvertError(s, "integer value");
}

[[noreturn]] void InvalidFloat(const String& s) {
    NotValidConvertError(s, "floating point value");
}

// The platform's integer reading: blanks, sign, then decimal digits or hex digits after "$" or
// "0x", up to the end. `bits` is 32 or 64: decimal text must fit the signed range; hex text may
// use all the bits (so "$FFFFFFFF" reads -1 as a 32-bit integer).
bool ParseInteger(const String& s, int bits, Int64& value) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    // The sign comes before the hex prefix, so "-$10" reads as -16.
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = false;
    if (i < n && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Refuses text without a digit: empty or blank text, a lone sign, or a bare "$" or "0x".
    if (i >= n) return false;
    const UInt64 mask = bits == 32 ? 0xFFFFFFFFull : ~0ull;
    UInt64 magnitude = 0;
    for (; i < n; ++i) {
        char c = s[i];
        const int d = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0) return false;
        if (hex) {
            // Checked before multiplying: above mask / 16 another digit would not fit the width.
            // Seven F digits give just 0x0FFFFFFF, so an eighth is still accepted in 32 bits and a
            // ninth is not. Leading zeros do not count.
            if (magnitude > (mask >> 4)) return false;
            magnitude = magnitude * 16 + static_cast<UInt64>(d);
        } else {
            // Guards only against wrapping the 64-bit magnitude; the signed range for `bits` is
            // checked after the loop.
            if (magnitude > (~0ull - static_cast<UInt64>(d)) / 10) return false;
            magnitude = magnitude * 10 + static_cast<UInt64>(d);
        }
    }
    if (hex) {
        // The minus is applied modulo the width: "-$1" in 32 bits becomes 0xFFFFFFFF, which the
        // casts below extend to -1.
        UInt64 v = negative ? (0 - magnitude) & mask : magnitude;
        value = bits == 32 ? static_cast<Int64>(static_cast<Integer>(static_cast<Cardinal>(v)))
                           : static_cast<Int64>(v);
        return true;
    }
    const UInt64 limit = bits == 32 ? 0x7FFFFFFFull : 0x7FFFFFFFFFFFFFFFull;
    // The negative side reaches one further, so "-2147483648" is accepted in 32 bits and
    // "2147483648" is not.
    if (magnitude > limit + (negative ? 1 : 0)) return false;
    // Negated while still unsigned, since the lowest value has no positive counterpart in Int64.
    value = negative ? static_cast<Int64>(0 - magnitude) : static_cast<Int64>(magnitude);
    return true;
}

// A float in the platform's syntax rewritten for the C library: "[-]ddd.dddE[-]ddd".
// False when the text is not one.
bool NormalizeFloat(const String& s, char decimalSeparator, String& out) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    out.clear();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out += '-';
        ++i;
    }
    // Counts the digits on both sides of the separator, so ".5" and "5." pass and a lone separator
    // does not.
    int digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        out += s[i++];
        ++digits;
    }
    if (i < n && s[i] == decimalSeparator) {
        out += '.';
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            out += s[i++];
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        out += 'E';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) out += s[i++];
        int expDigits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            out += s[i++];
            ++expDigits;
        }
        // An exponent mark needs at least one digit after it: "1E" and "1E+" are refused.
        if (expDigits == 0) return false;
    }
    while (i < n && s[i] == ' ')
        ++i;
    // Trailing blanks are allowed, unlike in ParseInteger; anything else left over, a thousands
    // separator included, makes the text invalid.
    return i == n;
}

String HexDigits(UInt64 v, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    char buf[17];
    int n = 0;
    // Collects the digits lowest first, at most 16 of them, and runs at least once so that zero
    // gives "0".
    do {
        buf[n++] = hex[v & 15];
        v >>= 4;
    } while (v != 0);
    String out;
    // `digits` is a minimum width and never shortens the number; widths above 64 count as 64.
    if (digits > n) out.append(static_cast<size_t>(std::min(digits, 64) - n), '0');
    while (n > 0)
        out += buf[--n];
    return out;
}

} // namespace

String IntToStr(Int64 value) {
    return std::to_string(value);
}

String IntToHex(Integer value, int digits) {
    // Going through Cardinal keeps the sign from spreading into the upper half: -1 gives
    // "FFFFFFFF", not sixteen digits.
    return HexDigits(static_cast<Cardinal>(value), digits);
}
String IntToHex(Cardinal value, int digits) {
    return HexDigits(value, digits);
}
String IntToHex(Int64 value, int digits) {
    return HexDigits(static_cast<UInt64>(value), digits);
}
String IntToHex(UInt64 value, int digits) {
    return HexDigits(value, digits);
}

bool TryStrToInt(const String& s, Integer& value) {
    Int64 v;
    if (!ParseInteger(s, 32, v)) return false;
    value = static_cast<Integer>(v);
    return true;
}

bool TryStrToInt64(const String& s, Int64& value) {
    return ParseInteger(s, 64, value);
}

Integer StrToInt(const String& s) {
    Integer v;
    // InvalidInteger does not return, so v is set whenever the return is reached.
    if (!TryStrToInt(s, v)) InvalidInteger(s);
    return v;
}

Int64 StrToInt64(const String& s) {
    Int64 v;
    if (!TryStrToInt64(s, v)) InvalidInteger(s);
    return v;
}

Integer StrToIntDef(const String& s, Integer def) {
    Integer v;
    return TryStrToInt(s, v) ? v : def;
}

Int64 StrToInt64Def(const String& s, Int64 def) {
    Int64 v;
    return TryStrToInt64(s, v) ? v : def;
}

bool TryStrToFloat(const String& s, Extended& value, const TFormatSettings& fs) {
    String text;
    if (!NormalizeFloat(s, fs.DecimalSeparator, text)) return false;
    bool overflow;
    Extended v = ParseCExtended(text, overflow);
    if (overflow) return false;
    value = v;
    return true;
}

// Has its own conversion instead of narrowing the Extended result: rounding first to Extended and
// then to double can end on the wrong neighbour.
bool TryStrToFloat(const String& s, double& value, const TFormatSettings& fs) {
    String text;
    if (!NormalizeFloat(s, fs.DecimalSeparator, text)) return false;
    bool overflow;
    double v = ParseCDouble(text, overflow); // rounded once, straight to double
    if (overflow) return false;
    value = v;
    return true;
}

bool TryStrToFloat(const String& s, Extended& value) {
    return TryStrToFloat(s, value, FormatSettings());
}
bool TryStrToFloat(const String& s, double& value) {
    return TryStrToFloat(s, value, FormatSettings());
}

Extended StrToFloat(const String& s) {
    return StrToFloat(s, FormatSettings());
}

Extended StrToFloat(const String& s, const TFormatSettings& fs) {
    Extended v;
    if (!TryStrToFloat(s, v, fs)) InvalidFloat(s);
    return v;
}

Extended StrToFloatDef(const String& s, Extended def) {
    Extended v;
    return TryStrToFloat(s, v) ? v : def;
}

// Reads the decimal text exactly and rounds it to ten-thousandths, a tie to the even neighbour
// (as the platform's conversion does).
bool TryStrToCurr(const String& s, Currency& value, const TFormatSettings& fs) {
    String text;
    if (!NormalizeFloat(s, fs.DecimalSeparator, text)) return false;
    bool negative = !text.empty() && text[0] == '-';
    String digits;
    int pointShift = 0; // value = digits x 10^pointShift
    size_t i = negative ? 1 : 0;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        // Leading zeros are dropped, but those after the point still move it: "0.0125" gives
        // digits "125" and pointShift -4. The first stored digit is therefore never zero.
        if (digits.empty() && text[i] == '0') {
            if (afterPoint) --pointShift;
            continue;
        }
        digits += text[i];
        if (afterPoint) --pointShift;
    }
    if (i < text.size()) {
        long e = std::strtol(text.c_str() + i + 1, nullptr, 10);
        // Exponents beyond 100 either way are settled here and not added to pointShift: a positive
        // one refuses a nonzero number, a negative one makes it zero, so "1E-200" reads as 0.
        if (e > 100 || e < -100) {
            if (e > 0 && !digits.empty()) return false;
            if (e < 0) digits.clear();
        } else {
            pointShift += static_cast<int>(e);
        }
    }
    if (digits.empty()) {
        value = Currency();
        return true;
    }
    // Ten-thousandths: the digits up to `keep`, then rounding by the rest.
    int keep = static_cast<int>(digits.size()) + pointShift + 4;
    // The first digit is not zero, so more than 20 digits are far outside Int64. The limit also
    // keeps raw within 128 bits.
    if (keep > 20) return false;
    __int128 raw = 0;
    // Missing places are filled with zeros: "12" has keep 6 and becomes 120000.
    for (int k = 0; k < keep; ++k)
        raw = raw * 10 + (k < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(k)] - '0' : 0);
    if (keep < static_cast<int>(digits.size())) {
        size_t first = keep < 0 ? 0 : static_cast<size_t>(keep);
        // With a negative keep the first digit lies below the tenths of a unit, so the rest is
        // under one half whatever that digit is: "0.000009" is 0.09 of a unit.
        int cmp; // rest compared with one half
        if (keep < 0)
            cmp = -1;
        else if (digits[first] != '5')
            cmp = digits[first] > '5' ? 1 : -1;
        else
            cmp = digits.find_first_not_of('0', first + 1) != String::npos ? 1 : 0;
        // "1.00005" leaves raw 10000 and a tie, and stays even; "1.00015" leaves 10001 and goes up
        // to 10002. The sign is applied afterwards, so negative amounts round the same way.
        if (cmp > 0 || (cmp == 0 && (raw % 2) != 0)) ++raw;
    }
    if (negative) raw = -raw;
    // Tested after rounding, which can itself push the amount over the limit.
    if (raw > INT64_MAX || raw < INT64_MIN) return false;
    value = Currency::FromRaw(static_cast<Int64>(raw));
    return true;
}

bool TryStrToCurr(const String& s, Currency& value) {
    return TryStrToCurr(s, value, FormatSettings());
}

Currency StrToCurr(const String& s) {
    Currency v;
    if (!TryStrToCurr(s, v)) InvalidFloat(s);
    return v;
}
