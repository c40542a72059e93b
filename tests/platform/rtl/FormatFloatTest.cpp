// FormatFloat, FormatCurr, FloatToStr, FloatToStrF, CurrToStr and CurrToStrF against the
// platform's results.
#include "rtl/Currency.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A NaN is unequal to itself, so the rows that use it can be checked only through the text they
// produce, "NAN". A negated Inf gives the "-INF" rows.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// One row for both FormatFloatCases and FloatToStrCases; the second leaves the format empty and
// its tests do not read it. A literal without an L suffix is a double first and then widened, so
// 1.005 arrives in value with the double's error and has to round down to 1.00.
struct FloatCase {
    const char* format;
    Extended value;
    const char* expected;
};

// Rounding decides on the 18 significant digits of the value, as the platform does: the double
// 1.005 is 1.00499999999999989... and shows as 1.00 with two places, while 0.125 is exact and
// its half goes away from zero.
const FloatCase FormatFloatCases[] = {
    // The platform's own table of examples.
    {"", 1234, "1234"},
    {"", -1234, "-1234"},
    {"", 0.5, "0.5"},
    {"", 0, "0"},
    {"0", 1234, "1234"},
    {"0", -1234, "-1234"},
    {"0", 0.5, "1"},
    {"0", 0, "0"},
    {"0.00", 1234, "1234.00"},
    {"0.00", 0.5, "0.50"},
    {"0.00", 0, "0.00"},
    {"#.##", 1234, "1234"},
    {"#.##", -1234, "-1234"},
    {"#.##", 0.5, ".5"},
    {"#.##", 0, ""},
    {"#,##0.00", 1234, "1,234.00"},
    {"#,##0.00", -1234, "-1,234.00"},
    {"#,##0.00", 0.5, "0.50"},
    {"#,##0.00", 0, "0.00"},
    {"#,##0.00;(#,##0.00)", 1234, "1,234.00"},
    {"#,##0.00;(#,##0.00)", -1234, "(1,234.00)"},
    {"#,##0.00;(#,##0.00)", 0.5, "0.50"},
    {"#,##0.00;;Zero", 1234, "1,234.00"},
    {"#,##0.00;;Zero", -1234, "-1,234.00"},
    {"#,##0.00;;Zero", 0, "Zero"},
    {"0.000E+00", 1234, "1.234E+03"},
    {"0.000E+00", -1234, "-1.234E+03"},
    {"0.000E+00", 0.5, "5.000E-01"},
    {"0.000E+00", 0, "0.000E+00"},
    {"#.###E-0", 1234, "1.234E3"},
    {"#.###E-0", -1234, "-1.234E3"},
    {"#.###E-0", 0.5, "5E-1"},
    {"#.###E-0", 0, "0E0"},
    // The application's display formats; the currency sign is a literal character.
    {"\xEF\xBF\xA5,0.00##", 1234.5,
     "\xEF\xBF\xA5"
     "1,234.50"},
    {"\xEF\xBF\xA5,0.00##", 1234.5678,
     "\xEF\xBF\xA5"
     "1,234.5678"},
    {"\xEF\xBF\xA5,0.00##", 1234.56789,
     "\xEF\xBF\xA5"
     "1,234.5679"},
    {"\xEF\xBF\xA5,0.00##", -1234.5,
     "-\xEF\xBF\xA5"
     "1,234.50"},
    {"\xEF\xBF\xA5,0.00##", 0,
     "\xEF\xBF\xA5"
     "0.00"},
    {"\xEF\xBF\xA5,0.00##", 1234567890.1,
     "\xEF\xBF\xA5"
     "1,234,567,890.10"},
    {"0.##", 0.125, "0.13"},
    {"0.##", -0.125, "-0.13"},
    {"0.##", 12, "12"},
    {"0.##", 1.5, "1.5"},
    {",0.##", 1234, "1,234"},
    {"#,##0.00 \xE5\x85\x83", 1234.5, "1,234.50 \xE5\x85\x83"},
    // Rounding half away from zero on the decimal digits.
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 0.49999999999999994, "0"},
    {"0.00", 1.125, "1.13"},
    {"0.00", -1.125, "-1.13"},
    {"0.00", 1.005, "1.00"},
    {"0.##", 1.005, "1"},
    {"0.00", 2.675, "2.67"},
    {"0.00", 0.995, "0.99"},
    {"0.0", 9.96, "10.0"},
    {"0.00", 0.1 + 0.2, "0.30"},
    {"#,##0", 1234567.5, "1,234,568"},
    {"#,##0", -999.5, "-1,000"},
    {"0.###", 1234.00049, "1234"},
    {"#", 0.4, ""},
    {"#", 0.5, "1"},
    // A value that rounds to zero: no sign, and the zero section when there is one.
    {"0.00", -0.001, "0.00"},
    {"0", -0.4, "0"},
    {"0.00;(0.00)", -0.001, "0.00"},
    {"0.00;(0.00)", -0.04, "(0.04)"},
    {"0.00;(0.00);zero", -0.001, "zero"},
    {"0.00;(0.00);zero", 0.001, "zero"},
    {"0", -0.0, "0"},
    {"0.00;-0.00;", 0, "0.00"},
    {";-0.00", 5, "5"},
    // Placeholders and literals.
    {"0000", 12, "0012"},
    {"0000", 123456, "123456"},
    {"00", 123456, "123456"},
    {"000-0000", 1234567, "123-4567"},
    {".00", 12.5, "12.50"},
    {"'Total: '0.00", 5, "Total: 5.00"},
    {"\"Total: \"0.00", -5, "-Total: 5.00"},
    {"0.00 'kg'", 3.14159, "3.14 kg"},
    {"0.0' ; '", 1.25, "1.3 ; "},
    {"0.0'E+0'", 1.25, "1.3E+0"},
    {"0.0 Each", 1.25, "1.3 Each"},
    {"0.00e+00", 12345, "1.23e+04"},
    {"0.00E+00", 99950, "1.00E+05"},
    {"##0.0E+0", 1234, "123.4E+1"},
    {"0.0E+0000", 1.5e-7, "1.5E-0007"},
    // Huge, tiny and special values.
    {"0.00", 1e17, "100000000000000000.00"},
    {"0", 1e18, "1E18"},
    {"0.00", 1e300, "1E300"},
    {"0.00", -1e300, "-1E300"},
    {"#,##0.00", 1.7976931348623157e308, "1.79769313486232E308"},
    {"0.00", 1e-300, "0.00"},
    {"0.##", 4.9406564584124654e-324, "0"},
    {"0.000E+00", 1e-300, "1.000E-300"},
    {"0.000E+00", 4.9406564584124654e-324, "4.941E-324"},
    {"0.00", NaN, "NAN"},
    {"0.00", Inf, "INF"},
    {"0.00", -Inf, "-INF"},
};

// The rows share one expectation, so the format and the value go into the failure message to tell
// which row failed. EXPECT_EQ, unlike ASSERT_EQ, lets the remaining rows run after a failure.
TEST(FormatFloat, PlatformCases) {
    for (const FloatCase& c : FormatFloatCases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.expected)
            << "format \"" << c.format << "\" value " << (double)c.value;
}

// The format string keeps the point and the comma as its placeholders whatever the settings say;
// the settings decide which characters are written in their place. "#,##0.00" therefore gives
// "1.234.567,89" here.
TEST(FormatFloat, UsesTheSettingsSeparators) {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, fs), "1.234.567,89");
    EXPECT_EQ(FormatFloat("0.##", 0.125, fs), "0,13");
    // A separator of 0 means no grouping: the comma in the format stays valid, but no character is
    // written for it, not even a null one.
    fs.ThousandSeparator = 0;
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, fs), "1234567,89");
}

TEST(FormatFloat, FormatCurrUsesTheExactDigits) {
    // raw is the amount times 10,000, so 12345 stands for exactly 1.2345. At three places that is
    // a true tie and goes away from zero to 1.235; at two places it is 1.23. The raw value -49 is
    // -0.0049, which rounds to zero and so takes the third section, "-". INT64_MAX needs 19
    // digits, more than a double holds, and INT64_MIN, -922337203685477.5808, rounds up in size to
    // ...478.
    const struct {
        const char* format;
        Int64 raw;
        const char* expected;
    } cases[] = {
        {"#,##0.00", 12345000, "1,234.50"},
        {"0.000", 12345, "1.235"},
        {"0.000", -12345, "-1.235"},
        {"0.00;(0.00)", -12345, "(1.23)"},
        {"0.00;(0.00);-", -49, "-"},
        {"", 125000, "12.5"},
        {"#,##0.0000", INT64_MAX, "922,337,203,685,477.5807"},
        {"0", INT64_MIN, "-922337203685478"},
        {"0.0000E+00", 12345000, "1.2345E+03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCurr(c.format, Currency::FromRaw(c.raw)), c.expected) << c.format << " " << c.raw;
}

// The places a format rounds to are the places FormatCurr writes: a footer rounds each amount to
// them to add up what the cells show.
TEST(FormatFloat, DecimalPlacesOfAFormat) {
    // negative picks the section the places are read from. An empty negative section falls back on
    // the first, so "0.00;;'-'" gives 2. Optional places count as well: "0.00##" gives 4. Digits
    // inside quotes do not: "'0.000' 0.0" gives 1. The answer is -1 where no fixed number of
    // places applies: an empty format, an empty first section or an exponent format.
    const struct {
        const char* format;
        bool negative;
        int places;
    } cases[] = {
        {"￥,0.00", false, 2},   {"￥,0.00##", false, 4},       {",0.##;-,0.##", true, 2},
        {"0", false, 0},         {"0.00;(0.0)", true, 1},       {"0.00;;'-'", true, 2},
        {"'0.000' 0.0", false, 1}, {"", false, -1},            {";0.00", false, -1},
        {"0.0000E+00", false, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDecimalPlaces(c.format, c.negative), c.places) << c.format << " " << c.negative;
        // Rounded at those places, the amount shows as it did unrounded.
        if (c.places < 0) continue;
        // The amount is 12345.6789 with the sign of the case, so that FormatCurr takes the section
        // whose places were just checked. Its last decimal is not zero, so rounding to fewer than
        // four places really changes it: with "0.00;(0.0)" the amount -12345.6789 becomes -12345.7
        // before it is formatted.
        const Currency amount = Currency::FromRaw(c.negative ? -123456789 : 123456789);
        EXPECT_EQ(FormatCurr(c.format, RoundCurrency(amount, c.places)), FormatCurr(c.format, amount)) << c.format;
    }
}

// The value is first rounded to 15 significant digits and the notation is chosen afterwards:
// 999999999999999.9 becomes 1000000000000000, which has 16 digits, and so shows as 1E15. Small
// values stay plain down to 0.0001 and turn to exponents at 1E-5. Trailing zeros go, which is why
// 2.2250738585072014e-308 shows 14 digits: the fifteenth is a zero.
const FloatCase FloatToStrCases[] = {
    {"", 0, "0"},
    {"", -0.0, "0"},
    {"", 1, "1"},
    {"", -1.5, "-1.5"},
    {"", 100, "100"},
    {"", 0.1, "0.1"},
    {"", 0.1 + 0.2, "0.3"},
    {"", 1.005, "1.005"},
    {"", 12345.678, "12345.678"},
    {"", 1.0 / 3, "0.333333333333333"},
    {"", 2.0 / 3, "0.666666666666667"},
    {"", 1e14, "100000000000000"},
    {"", 123456789012345, "123456789012345"},
    {"", 1e15, "1E15"},
    {"", 999999999999999.9, "1E15"},
    {"", 1234567890123456, "1.23456789012346E15"},
    {"", 0.0001, "0.0001"},
    {"", 0.00012345, "0.00012345"},
    {"", 1e-5, "1E-5"},
    {"", -1.5e-5, "-1.5E-5"},
    {"", 1e300, "1E300"},
    {"", 1.7976931348623157e308, "1.79769313486232E308"},
    {"", -1.7976931348623157e308, "-1.79769313486232E308"},
    {"", 1e-300, "1E-300"},
    {"", 2.2250738585072014e-308, "2.2250738585072E-308"},
    {"", 4.9406564584124654e-324, "4.94065645841247E-324"},
    {"", 1e4000L, "1E4000"},
    {"", NaN, "NAN"},
    {"", Inf, "INF"},
    {"", -Inf, "-INF"},
};

// The cast to double serves the failure message alone; FloatToStr gets the full Extended value,
// which the row 1e4000L needs because it lies outside a double's range.
TEST(FloatToStr, FifteenSignificantDigitsInGeneralForm) {
    for (const FloatCase& c : FloatToStrCases)
        EXPECT_EQ(FloatToStr(c.value), c.expected) << (double)c.value;
}

// Whole numbers take a shorter way: the text is the general form's all the same, up to the
// largest 15-digit number and beyond it, in any settings.
TEST(FloatToStr, WholeNumbersAsTheGeneralForm) {
    // The two separators are swapped so that a whole number which picked up a grouping character,
    // or a fraction which kept the point, would differ from the general form.
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    // The values sit around the borders of the shorter way. -0.0 must lose its sign,
    // 999999999999999 is the last number written in full, and 1e15 is the first with an exponent.
    // 1e15L + 2 is whole but has 16 digits, so it rounds to 1E15. 1e19L is past the range of Int64
    // and -1e20L past 64 bits altogether, so a plain conversion to an integer would not hold them.
    // The last three are no whole numbers.
    const Extended cases[] = {0, -0.0, 1, -1, 7, 1047, -1047, 65536, 4294967296.0L, 1125899906842624.0L,
                              99999999999999, 999999999999999, -999999999999999, 1e15, -1e15,
                              1e15L + 2, 123456789012345678.0L, 1e19L, -1e20L, 0.5, -2.5, 1e-20L};
    for (const Extended v : cases) {
        EXPECT_EQ(FloatToStr(v), FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0)) << (double)v;
        EXPECT_EQ(FloatToStr(v, fs), FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0, fs)) << (double)v;
    }
    // Fixed texts as well, since the comparisons above would still pass if both functions made the
    // same mistake.
    EXPECT_EQ(FloatToStr(999999999999999), "999999999999999");
    EXPECT_EQ(FloatToStr(-1047), "-1047");
}

// Appending leaves what the text held and adds FloatToStr's text: whole numbers (written there
// without a text of their own), fractions, the largest and smallest, and the special values.
TEST(FloatToStr, AppendingAddsTheSameText) {
    // A vector, because the values of FloatToStrCases are added below. This list brings in whole
    // numbers on both sides of the 15-digit limit and a few fractions.
    std::vector<Extended> values = {0, -0.0, 1, -1, 1047, -1047, 999999999999999, -999999999999999, 1e15,
                                    -1e15, 1e15L + 2, 1e19L, 0.5, -2.5, 1e-20L, 718.1107, 49.6646019924099};
    for (const FloatCase& c : FloatToStrCases)
        values.push_back(c.value);
    for (const Extended v : values) {
        // The text starts out filled and ends in a quote, as when an attribute is being written,
        // so an append that replaced or trimmed the old content would show.
        String out = "Left=\"";
        AppendFloatToStr(out, v);
        EXPECT_EQ(out, "Left=\"" + FloatToStr(v)) << (double)v;
    }
}

TEST(FloatToStr, UsesTheDecimalSeparator) {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    // The separator is replaced in the mantissa while the exponent part keeps its form.
    EXPECT_EQ(FloatToStr(-1.5e-5, fs), "-1,5E-5");
    EXPECT_EQ(FloatToStr(1234.5, fs), "1234,5");
}

TEST(FloatToStrF, AllFormats) {
    using F = TFloatFormat;
    // precision is the number of significant digits. The meaning of digits depends on the format:
    // decimals for ffFixed, ffNumber and ffCurrency, the least number of exponent digits for
    // ffExponent. So 1234.5678 with 4 and 2 gives 1.235E+03, and with 4 and 0 it gives 1.235E+3.
    // Precision is held between 2 and 18: asking for 30 yields the same text as 18. When the whole
    // part needs more digits than the precision, ffFixed turns to an exponent: 12345.6 at
    // precision 4 is 1.235E4.
    const struct {
        Extended value;
        F format;
        int precision, digits;
        const char* expected;
    } cases[] = {
        {1234.5678, F::ffGeneral, 6, 0, "1234.57"},
        {123.456, F::ffGeneral, 2, 0, "1.2E2"},
        {123.456, F::ffGeneral, 1, 0, "1.2E2"}, // precision is at least 2
        {0.1 + 0.2, F::ffGeneral, 18, 0, "0.300000000000000044"},
        {0.1 + 0.2, F::ffGeneral, 30, 0, "0.300000000000000044"},
        {1234.5678, F::ffExponent, 4, 2, "1.235E+03"},
        {1234.5678, F::ffExponent, 4, 0, "1.235E+3"},
        {-0.00012, F::ffExponent, 3, 4, "-1.20E-0004"},
        {0, F::ffExponent, 3, 2, "0.00E+00"},
        {1234.5678, F::ffFixed, 15, 2, "1234.57"},
        {1.005, F::ffFixed, 15, 2, "1.00"},
        {2.5, F::ffFixed, 15, 0, "3"},
        {0.5, F::ffFixed, 15, 0, "1"},
        {-0.001, F::ffFixed, 15, 2, "0.00"},
        {0.05, F::ffFixed, 15, 4, "0.0500"},
        {1e20, F::ffFixed, 15, 2, "1E20"},
        {12345.6, F::ffFixed, 4, 2, "1.235E4"},
        {1234567.891, F::ffNumber, 15, 2, "1,234,567.89"},
        {-1234567.891, F::ffNumber, 15, 0, "-1,234,568"},
        {999.999, F::ffNumber, 15, 2, "1,000.00"},
        {1234.5, F::ffCurrency, 15, 2,
         "\xEF\xBF\xA5"
         "1,234.50"},
        {-1234.5, F::ffCurrency, 15, 2, "\xEF\xBF\xA5-1,234.50"},
        {-0.001, F::ffCurrency, 15, 2,
         "\xEF\xBF\xA5"
         "0.00"},
        {NaN, F::ffFixed, 15, 2, "NAN"},
        {-Inf, F::ffNumber, 15, 2, "-INF"},
        {Inf, F::ffExponent, 15, 2, "INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
            << (double)c.value << " format " << int(c.format) << " " << c.precision << "," << c.digits;
}

TEST(FloatToStrF, CurrencyFormatsOfTheSettings) {
    // CurrencyFormat numbers the place of the currency sign: 0 in front, 1 behind, 2 in front with
    // a blank, 3 behind with a blank.
    TFormatSettings fs;
    // The sign stands apart from the digits: "\xA5" "1" is not the escape "\xA51".
    const char* positive[] = {("\xEF\xBF\xA5"
                               "1,234.50"),
                              "1,234.50\xEF\xBF\xA5", "\xEF\xBF\xA5 1,234.50", "1,234.50 \xEF\xBF\xA5"};
    // The loop variable is both the setting and the index into positive, so the order of that
    // array is part of the check.
    for (Byte f = 0; f < 4; ++f) {
        fs.CurrencyFormat = f;
        EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2, fs), positive[f]) << int(f);
    }
    // A one-character currency sign keeps the sixteen negative texts readable. CurrencyFormat is
    // still 3 from the loop above, yet the expected texts follow NegCurrFormat alone.
    fs.CurrencyString = "$";
    const char* negative[] = {"($1,234.50)", "-$1,234.50",  "$-1,234.50",   "$1,234.50-",
                              "(1,234.50$)", "-1,234.50$",  "1,234.50-$",   "1,234.50$-",
                              "-1,234.50 $", "-$ 1,234.50", "1,234.50 $-",  "$ 1,234.50-",
                              "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)"};
    // Again the setting is the index: 0 gives brackets, "($1,234.50)", 5 gives "-1,234.50$" and 8
    // adds a blank, "-1,234.50 $". The raw value -12345000 is the amount -1234.50.
    for (Byte f = 0; f < 16; ++f) {
        fs.NegCurrFormat = f;
        EXPECT_EQ(CurrToStrF(Currency::FromRaw(-12345000), TFloatFormat::ffCurrency, 2, fs), negative[f])
            << int(f);
    }
}

// CurrToStr is not held to the 15 digits of FloatToStr: it writes up to 19, so the largest and the
// smallest amount come out complete. Trailing zeros are dropped, as in the general form, and a raw
// value of -1, the smallest step, is "-0.0001".
TEST(CurrToStr, ExactDigitsInGeneralForm) {
    EXPECT_EQ(CurrToStr(Currency::FromDouble(12.5)), "12.5");
    EXPECT_EQ(CurrToStr(Currency()), "0");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-1)), "-0.0001");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(1000000)), "100");
    EXPECT_EQ(CurrToStr(Currency::MaxValue()), "922337203685477.5807");
    EXPECT_EQ(CurrToStr(Currency::MinValue()), "-922337203685477.5808");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(125000), TFloatFormat::ffFixed, 2), "12.50");
    // 1.2345 at three places is an exact tie and goes away from zero in both signs.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345), TFloatFormat::ffFixed, 3), "1.235");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-12345), TFloatFormat::ffFixed, 3), "-1.235");
    // An amount has four decimals; places asked for beyond them are filled with zeros.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345), TFloatFormat::ffFixed, 6), "1.234500");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345670000), TFloatFormat::ffNumber, 2), "1,234,567.00");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345000), TFloatFormat::ffCurrency, 2), "\xEF\xBF\xA5"
                                                                                    "1,234.50");
    // For ffExponent the last argument is the least number of exponent digits, not of decimals.
    // The mantissa carries 19 significant digits, as many as the largest amount has.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345000), TFloatFormat::ffExponent, 2),
              "1.234500000000000000E+03");
}

} // namespace
