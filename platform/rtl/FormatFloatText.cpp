// FloatToStr, FloatToStrF, CurrToStr, CurrToStrF: the platform's five float formats.
#include "rtl/FormatDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Turns a float or a currency amount into text in two steps: FloatToText gets the decimal digits
// as a TFloatRec, already rounded for the format, and a layout function then arranges them without
// rounding again. The public functions differ in the source, format, precision and settings they
// hand to FloatToText. FloatToStr and AppendFloatToStr first try AppendWholeNumber, which skips
// the digit step. The layout functions rely on infinities and NaN having been taken out before
// them; reading past the stored digits gives '0', which restores dropped trailing zeros.
char DigitAt(const TFloatRec& rec, int index) {
    return (index >= 0 && index < rec.Count) ? rec.Digits[index] : '0';
}

void PutExponent(String& out, int exponent, bool forcePlus, int minDigits) {
    out += 'E';
    if (exponent < 0)
        out += '-';
    else if (forcePlus)
        out += '+';
    String digits = std::to_string(exponent < 0 ? -exponent : exponent);
    // Pads but never cuts: with minDigits 4 an exponent of 5 becomes "0005", and with 0 the digits
    // stay as they are.
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

String SpecialText(const TFloatRec& rec) {
    // NaN is tested first, so it never shows a sign.
    if (rec.Kind == TFloatRec::TKind::NaN) return "NAN";
    return rec.Negative ? "-INF" : "INF";
}

// Fixed notation up to `precision` integer digits and from 0.0001 up; otherwise d.dddEx with
// the exponent sign only when it is negative.
String GeneralText(const TFloatRec& rec, int precision, const TFormatSettings& fs) {
    if (rec.IsZero()) return "0";
    String out;
    if (rec.Negative) out += '-';
    int e = rec.Exponent;
    // Exponent belongs to the form 0.ddd, so 0.0001 is 0.1 x 10^-3 and stays fixed, while 0.00001
    // has exponent -4 and becomes "1E-5". At precision 15, 1E15 has exponent 16 and is written
    // "1E15".
    if (e > precision || e < -3) {
        out += rec.Digits[0];
        if (rec.Count > 1) {
            out += fs.DecimalSeparator;
            out.append(rec.Digits + 1, static_cast<size_t>(rec.Count - 1));
        }
        PutExponent(out, e - 1, false, 0);
        return out;
    }
    if (e <= 0) {
        out += '0';
        out += fs.DecimalSeparator;
        // Zeros between the point and the first stored digit: 0.05 is Digits "5" with Exponent -1
        // and gets one, giving "0.05".
        out.append(static_cast<size_t>(-e), '0');
        out.append(rec.Digits, static_cast<size_t>(rec.Count));
        return out;
    }
    // The integer part can be longer than the stored digits: 1200 is "12" with Exponent 4, and
    // DigitAt supplies the two zeros.
    for (int i = 0; i < e; ++i)
        out += DigitAt(rec, i);
    if (rec.Count > e) {
        out += fs.DecimalSeparator;
        out.append(rec.Digits + e, static_cast<size_t>(rec.Count - e));
    }
    return out;
}

// Writes exactly `precision` digits, trailing zeros included; `digits` is the least number of
// exponent digits, held to 0 to 4.
String ExponentText(const TFloatRec& rec, int precision, int digits, const TFormatSettings& fs) {
    String out;
    if (rec.Negative) out += '-';
    out += DigitAt(rec, 0);
    if (precision > 1) {
        out += fs.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += DigitAt(rec, i);
    }
    // Zero has Exponent 0, so taking one off as for other values would show it with "-1".
    PutExponent(out, rec.IsZero() ? 0 : rec.Exponent - 1, true, std::clamp(digits, 0, 4));
    return out;
}

// The unsigned digits with `decimals` places, grouped by thousands when asked.
String FixedDigits(const TFloatRec& rec, int decimals, bool grouped, const TFormatSettings& fs) {
    String out;
    int e = rec.Exponent;
    if (e <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < e; ++i) {
            out += DigitAt(rec, i);
            // Integer digits still to come; a separator goes where they form whole groups, so
            // 1234567 gets one with 6 left and one with 3 left.
            int left = e - 1 - i;
            if (grouped && fs.ThousandSeparator != 0 && left > 0 && left % 3 == 0)
                out += fs.ThousandSeparator;
        }
    }
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        // For a value below 0.1 the index starts negative and reads as '0': 0.05 with two decimals
        // asks for digits -1 and 0, giving "05".
        for (int j = 0; j < decimals; ++j)
            out += DigitAt(rec, e + j);
    }
    return out;
}

// In a pattern "$" stands for the currency string and "n" for the grouped number; other characters
// are copied. The sign or the parentheses come from the pattern alone, which is why FixedDigits
// leaves the sign out.
String CurrencyText(const TFloatRec& rec, int decimals, const TFormatSettings& fs) {
    static const char* const positive[] = {"$n", "n$", "$ n", "n $"};
    static const char* const negative[] = {"($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",  "n-$",   "n$-",
                                           "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};
    // A format number past the end of its table uses entry 0.
    const char* pattern = rec.Negative ? negative[fs.NegCurrFormat < 16 ? fs.NegCurrFormat : 0]
                                       : positive[fs.CurrencyFormat < 4 ? fs.CurrencyFormat : 0];
    String number = FixedDigits(rec, decimals, true, fs);
    String out;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$')
            out += fs.CurrencyString;
        else if (*p == 'n')
            out += number;
        else
            out += *p;
    }
    return out;
}

// A whole number of at most 15 digits is written as its digits (with the sign; -0 as 0): no
// rounding and no separator can come into it. Layouts hold such numbers by the thousand. False,
// with out as it was, for any other value.
bool AppendWholeNumber(String& out, Extended value) {
    // Written as a negated "less than" so that NaN, which fails every comparison, is turned away
    // together with infinities and large values. The cast below then stays within the range of
    // long long.
    if (!(std::fabs(value) < 1e15L)) return false;
    const long long whole = static_cast<long long>(value);
    // A fractional part is lost in the cast and shows up here as a difference. -0 compares equal
    // to 0, so it passes and is written without a sign.
    if (static_cast<Extended>(whole) != value) return false;
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
    return true;
}

} // namespace

String FloatToText(const TNumberSource& value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& fs) {
    // A currency amount always keeps all its 19 digits; an extended value 2 to 18.
    precision = value.IsCurrency ? 19 : std::clamp(precision, 2, 18);
    bool fixedPlaces = format == TFloatFormat::ffFixed || format == TFloatFormat::ffNumber ||
                       format == TFloatFormat::ffCurrency;
    if (fixedPlaces) digits = std::clamp(digits, 0, 18);
    // Only the three fixed formats round at a decimal place; the others round to significant
    // digits alone.
    TFloatRec rec = value.Decimal(precision, fixedPlaces ? digits : NoDecimals);
    if (rec.Kind != TFloatRec::TKind::Finite) return SpecialText(rec);
    if (format == TFloatFormat::ffExponent) return ExponentText(rec, precision, digits, fs);
    // More integer digits than the precision covers would have to be filled with invented zeros.
    // GeneralText applies the same limit and so writes such a value with an exponent.
    if (fixedPlaces && rec.Exponent > precision) format = TFloatFormat::ffGeneral;
    switch (format) {
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
        return (rec.Negative ? "-" : "") + FixedDigits(rec, digits, format == TFloatFormat::ffNumber, fs);
    case TFloatFormat::ffCurrency:
        return CurrencyText(rec, digits, fs);
    default:
        return GeneralText(rec, precision, fs);
    }
}

String FloatToStr(Extended value) {
    return FloatToStr(value, FormatSettings());
}

String FloatToStr(Extended value, const TFormatSettings& fs) {
    String out;
    if (AppendWholeNumber(out, value)) return out;
    return FloatToText(TNumberSource{false, value, {}}, TFloatFormat::ffGeneral, 15, 0, fs);
}

// Appends to what out already holds; a whole number goes in without a temporary string.
void AppendFloatToStr(String& out, Extended value) {
    if (!AppendWholeNumber(out, value))
        out += FloatToText(TNumberSource{false, value, {}}, TFloatFormat::ffGeneral, 15, 0, FormatSettings());
}

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& fs) {
    return FloatToText(TNumberSource{false, value, {}}, format, precision, digits, fs);
}

String CurrToStr(Currency value) {
    return CurrToStr(value, FormatSettings());
}

String CurrToStr(Currency value, const TFormatSettings& fs) {
    return FloatToText(TNumberSource{true, 0, value}, TFloatFormat::ffGeneral, 19, 0, fs);
}

String CurrToStrF(Currency value, TFloatFormat format, int digits) {
    return CurrToStrF(value, format, digits, FormatSettings());
}

String CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs) {
    return FloatToText(TNumberSource{true, 0, value}, format, 19, digits, fs);
}
