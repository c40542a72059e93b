// Currency: exact ten-thousandths, the platform's rounding, overflow.
#include "rtl/Currency.h"
#include "rtl/Format.h"
#include "rtl/ShortestDecimal.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks money held as an Int64 count of ten-thousandths, where raw 12500 is 1.25, mostly by
// comparing raw values so that no formatting or floating point hides an error. Two rounding rules
// live side by side: FromDouble and the Currency operators send a half to the even neighbour,
// while Round, MulQuantity and RoundCurrency send it away from zero. MulQuantity and the
// ShortestDecimal functions take a double by the decimal digits it reads as, not by its binary
// value. Results that do not fit raise EOverflow.
Currency FromRaw(Int64 raw) {
    return Currency::FromRaw(raw);
}

// Only fractions that binary holds exactly can be true ties: 0.03125 is 312.5 raw and goes down to
// 312, 0.09375 is 937.5 and goes up to 938, both even.
TEST(Currency, FromDoubleRoundsToNearestTiesToEven) {
    const struct {
        long double value;
        Int64 raw;
    } cases[] = {
        {12.5, 125000},
        {0.1, 1000},
        {-0.1, -1000},
        {1234.56789, 12345679},
        {0.03125, 312},
        {-0.03125, -312},
        {0.09375, 938},
        {0.00004, 0},
        {0.00015, 1} /* the double is 0.000149999... */,
        {0.0001, 1},
        {922337203685477.0L, 9223372036854770000LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).Value, c.raw) << (double)c.value;
    EXPECT_EQ(Currency::FromDouble(12.5).ToDouble(), 12.5L);
}

TEST(Currency, FromDoubleRaisesOutsideTheRange) {
    for (long double v : {1e15L, -1e15L, 922337203685477.6L, (long double)NAN, (long double)INFINITY}) {
        try {
            Currency::FromDouble(v);
            // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would end the
            // test at the first one that does not raise.
            ADD_FAILURE() << (double)v;
        } catch (const EOverflow& e) {
            EXPECT_EQ(e.Message(), "Floating point overflow");
        }
    }
    // The largest amount is 922337203685477.5807, so this whole number is the first that does not
    // fit.
    EXPECT_THROW(Currency::FromInt(922337203685478LL), EOverflow);
    EXPECT_EQ(Currency::FromInt(-5).Value, -50000);
}

// A product of two raws carries the scale twice and is divided by 10000 once: 15000 x 3 = 45000
// gives 4.5, hence 4. A quotient is scaled up first: 10000 x 10000 / 30000 gives 3333.
TEST(Currency, Arithmetic) {
    EXPECT_EQ(FromRaw(125000) + FromRaw(5), FromRaw(125005));
    EXPECT_EQ(FromRaw(125000) - FromRaw(125001), FromRaw(-1));
    EXPECT_EQ(-FromRaw(3), FromRaw(-3));
    EXPECT_EQ(FromRaw(15000) * FromRaw(3), FromRaw(4)) << "1.5 x 0.0003 = 0.00045, a tie to the even 0.0004";
    EXPECT_EQ(FromRaw(15000) * FromRaw(5), FromRaw(8)) << "0.00075 goes to 0.0008";
    EXPECT_EQ(FromRaw(-15000) * FromRaw(3), FromRaw(-4));
    EXPECT_EQ(FromRaw(25000) * FromRaw(40000), FromRaw(100000)) << "2.5 x 4 = 10";
    EXPECT_EQ(FromRaw(125000) * 3, FromRaw(375000));
    EXPECT_EQ(3 * FromRaw(125000), FromRaw(375000));
    EXPECT_EQ(FromRaw(10000) / FromRaw(30000), FromRaw(3333));
    EXPECT_EQ(FromRaw(20000) / FromRaw(30000), FromRaw(6667));
    EXPECT_EQ(FromRaw(-20000) / FromRaw(30000), FromRaw(-6667));
    EXPECT_EQ(FromRaw(100000) / 4, FromRaw(25000));
    EXPECT_EQ(FromRaw(10) / 4, FromRaw(2)) << "0.00025 is a tie and goes to the even 0.0002";
    EXPECT_EQ(FromRaw(14) / 4, FromRaw(4)) << "0.00035 goes to 0.0004";
    // In raw units x goes 10000, 15000, 30000, 29999, and dividing by 10000, which is 1.0, leaves
    // it as it is.
    Currency x = FromRaw(10000);
    x += FromRaw(5000);
    x *= 2;
    x -= FromRaw(1);
    x /= FromRaw(10000);
    EXPECT_EQ(x, FromRaw(29999));
    EXPECT_TRUE(FromRaw(1) < FromRaw(2));
    EXPECT_TRUE(FromRaw(-1) < FromRaw(0));
    EXPECT_TRUE(FromRaw(5) >= FromRaw(5));
    // 2.5 gives 3 here, where a tie to even would give 2. Trunc below drops the fraction toward
    // zero, so -2.9999 gives -2 and not -3.
    EXPECT_EQ(FromRaw(25000).Round(), 3);
    EXPECT_EQ(FromRaw(-25000).Round(), -3);
    EXPECT_EQ(FromRaw(24999).Round(), 2);
    EXPECT_EQ(FromRaw(-29999).Trunc(), -2);
}

TEST(Currency, OverflowAndDivisionByZeroRaise) {
    EXPECT_THROW(Currency::MaxValue() + FromRaw(1), EOverflow);
    EXPECT_THROW(Currency::MinValue() - FromRaw(1), EOverflow);
    // The lowest Int64 has no positive counterpart, so even a change of sign can overflow.
    EXPECT_THROW(-Currency::MinValue(), EOverflow);
    EXPECT_THROW(Currency::MaxValue() * 2, EOverflow);
    EXPECT_THROW(Currency::FromInt(1000000000) * Currency::FromInt(1000000), EOverflow);
    EXPECT_THROW(FromRaw(1) / FromRaw(0), EZeroDivide);
    EXPECT_THROW(FromRaw(1) / 0, EZeroDivide);
    EXPECT_EQ(Currency::MaxValue() - FromRaw(1), FromRaw(INT64_MAX - 1));
}

TEST(Currency, TextRoundTrip) {
    EXPECT_EQ(CurrToStr(Currency::FromDouble(12.5)), "12.5");
    // INT64_MIN is the hard one: its digits without the sign exceed INT64_MAX, so reading them
    // into a signed Int64 before negating would overflow.
    for (Int64 raw : {Int64(0), Int64(1), Int64(-1), Int64(125000), Int64(-987654321), INT64_MAX, INT64_MIN})
        EXPECT_EQ(StrToCurr(CurrToStr(FromRaw(raw))), FromRaw(raw)) << raw;
}

} // namespace

// An amount times a quantity as the quantity reads, rounded once, a half away from zero.
TEST(Currency, MulQuantityRoundsTheDecimalProductOnce) {
    // The raw result stays in ten-thousandths whatever the places: 1.55 x 89.5 = 138.725 at two
    // places is 138.73, stored as 1387300. Places outside 0 to 4 act as the nearer end of that
    // range.
    const struct {
        Int64 amount;
        double quantity;
        int places;
        Int64 raw;
    } cases[] = {
        {15000, 65.35, 4, 980250},    // the double product 98.024999999999991 would round the same
        {15000, -65.35, 4, -980250},  //
        {5, 0.3, 4, 2},               // 0.00015: a half, away from zero
        {5, 0.5, 4, 3},               // 0.00025: a half, away from zero (not to the even 0.0002)
        {-5, 0.5, 4, -3},             //
        {5, 0.7, 4, 4},               // 0.00035
        {10050, 1, 4, 10050},         //
        {333333, 3, 4, 999999},       //
        {1, 1e-30, 4, 0},             //
        {10000, 1e14, 4, 1000000000000000000LL},
        {0, 1e300, 4, 0},
        {15500, 89.5, 2, 1387300},    // 138.725 at the fen: 138.73
        {15500, -89.5, 2, -1387300},  //
        {15000, 93.07, 2, 1396100},   // 139.605: 139.61
        {15500, 89.5, 0, 1390000},    // whole yuan: 139
        {15500, 89.5, 3, 1387250},    // 138.725 kept
        {24699, 0.5, 2, 12300},       // 1.23495: one rounding of the exact product (two would give 1.24)
        {15500, 89.5, 9, 1387250},    // more places than money holds: the ten-thousandth
        {15500, 89.5, -1, 1390000},   // fewer than none: whole amounts
        {5, 1e-30, 0, 0},             //
        {10000, 1e14, 2, 1000000000000000000LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulQuantity(FromRaw(c.amount), c.quantity, c.places).Value, c.raw)
            << c.amount << " x " << c.quantity << " at " << c.places;
    EXPECT_EQ(MulQuantity(FromRaw(5), 0.5).Value, 3) << "the ten-thousandth by default";
    EXPECT_THROW(MulQuantity(FromRaw(10000), 1e15), EOverflow);
    EXPECT_THROW(MulQuantity(FromRaw(10000), 1e15, 2), EOverflow);
    EXPECT_THROW(MulQuantity(FromRaw(10000), NAN), EOverflow);
}

// An amount to a number of decimals, a half away from zero.
TEST(Currency, RoundCurrencyTakesAHalfAwayFromZero) {
    const struct {
        Int64 raw;
        int places;
        Int64 rounded;
    } cases[] = {
        {1387250, 2, 1387300}, {-1387250, 2, -1387300}, {1387249, 2, 1387200}, {-50, 2, -100}, {49, 2, 0},
        {1241725, 2, 1241700}, {1387250, 4, 1387250}, {1387255, 3, 1387260}, {1385000, 0, 1390000},
        {1384999, 0, 1380000}, {-1385000, 0, -1390000}, {1387250, 7, 1387250}, {1387250, -2, 1390000},
        {0, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundCurrency(FromRaw(c.raw), c.places).Value, c.rounded) << c.raw << " at " << c.places;
    EXPECT_EQ(RoundCurrency(Currency::MaxValue(), 4), Currency::MaxValue());
    // The maximum ends in 5807. At two places the unit is 100 raw, so the last 07 is dropped; at
    // none the unit is 10000, and 5807 is over half, so rounding up leaves the range.
    EXPECT_EQ(RoundCurrency(Currency::MaxValue(), 2).Value, INT64_MAX - 7);
    EXPECT_THROW(RoundCurrency(Currency::MaxValue(), 0), EOverflow);
}

// A double formats as it reads: its binary neighbour never decides a half.
TEST(Currency, ShortestDecimalValueKeepsAHalfAHalf) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {1.005, "1.01"},
        {2.675, "2.68"},
        {-98.025, "-98.03"},
        {0.1 + 0.2, "0.30"},
        {65.35 * 1.5, "98.02"} /* the product reads 98.02499999999999 */,
        {1e300, "1E300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat("0.00", ShortestDecimalValue(c.value)), c.shown) << c.value;
    EXPECT_EQ(FormatFloat("0.00", 1.005), "1.00"); // the platform's own rounding of the binary value
    // The value is split into sign, whole digits and a power of ten: 6535 x 10^-2, with the sign
    // kept apart because Digits is unsigned.
    const TShortestDecimal d = ShortestDecimalOf(-65.35);
    EXPECT_TRUE(d.Negative);
    EXPECT_EQ(d.Digits, 6535u);
    EXPECT_EQ(d.Exponent, -2);
}

// Leaves digits in the stack where the next call's buffers lie.
[[gnu::noinline]] int LeaveDigitsOnTheStack() {
    // Volatile keeps the compiler from removing writes that nothing else needs. The fill is a
    // digit because a reader running past its text would take it as more of the exponent.
    volatile char digits[512];
    for (auto& c : digits)
        c = '7';
    return digits[3];
}

TEST(Currency, AQuantitysExponentIsReadFromItsOwnTextOnly) {
    // The exponent of the quantity's text once ran on into whatever followed it in the buffer,
    // so 65.35 m² at 1.5 could owe 98,025,000,000,000.
    for (int i = 0; i < 20; ++i) {
        // The fill is repeated before each checked call, since the call in between may have
        // overwritten that part of the stack.
        LeaveDigitsOnTheStack();
        EXPECT_EQ(MulQuantity(FromRaw(15000), 65.35).Value, 980250);
        LeaveDigitsOnTheStack();
        EXPECT_EQ(ShortestDecimalOf(1234.5).Exponent, -1);
    }
}
