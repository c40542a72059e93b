// Rounding and powers.
#include "rtl/MathUtils.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(MathUtils, RoundingToIntegers) {
    // round takes a tie to the even neighbour, halfAway takes it away from zero, and trunc drops
    // the fraction: 2.5 gives 2, 3 and 2. A double holds 1e15 + 0.5 exactly, so that row is a true
    // tie too.
    const struct {
        Extended x;
        Int64 round, halfAway, trunc;
    } cases[] = {
        {2.5, 2, 3, 2},     {3.5, 4, 4, 3},
        {-2.5, -2, -3, -2}, {-3.5, -4, -4, -3},
        {2.4999, 2, 2, 2},  {-2.7, -3, -3, -2},
        {0.5, 0, 1, 0},     {1e15 + 0.5, 1000000000000000, 1000000000000001, 1000000000000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.x), c.round) << (double)c.x;
        EXPECT_EQ(RoundHalfAway(c.x), c.halfAway) << (double)c.x;
        EXPECT_EQ(Trunc(c.x), c.trunc) << (double)c.x;
    }
    EXPECT_THROW(Trunc(1e30), EInvalidOp);
    EXPECT_THROW(Round(NAN), EInvalidOp);
    // The ends of the range.
    EXPECT_EQ(Round(-9223372036854775808.0L), INT64_MIN);
    EXPECT_EQ(Round(9223372036854775807.0L), INT64_MAX);
    // 2 to the 63rd, one more than Int64 holds; the L suffix matters, because a double cannot tell
    // this value from INT64_MAX.
    EXPECT_THROW(Round(9223372036854775808.0L), EInvalidOp);
    EXPECT_THROW(Round(-9223372036854775810.0L), EInvalidOp);
    EXPECT_THROW(Round(INFINITY), EInvalidOp);
    EXPECT_THROW(RoundHalfAway(-1e19), EInvalidOp);
    EXPECT_EQ(Int(-2.7L), -2.0L);
    EXPECT_EQ(Frac(-2.5L), -0.5L);
    EXPECT_EQ(Frac(3.75L), 0.75L);
    EXPECT_EQ(Ceil(1.2), 2);
    EXPECT_EQ(Ceil(-1.2), -1);
    EXPECT_EQ(Floor(-1.2), -2);
    EXPECT_EQ(Floor(3.0), 3);
    // 3e9 would fit an Int64 but lies above 2147483647, the largest signed 32-bit value.
    EXPECT_THROW(Floor(3e9), EInvalidOp);
}

TEST(MathUtils, RoundToPowersOfTen) {
    // digit is the power of ten to round to: 1250 at 2 is 12.5 hundreds, a tie that goes to 1200
    // by the even rule and to 1300 away from zero.
    const struct {
        Extended value;
        int digit;
        Extended roundTo, simpleRoundTo;
    } cases[] = {
        {2.5, 0, 2, 3},
        {3.5, 0, 4, 4},
        {-2.5, 0, -2, -3},
        {0.125, -2, 0.12L, 0.13L},
        {-0.125, -2, -0.12L, -0.13L},
        {1.235, -2, 1.24L, 1.24L}, // the double is 1.23500000000000010...
        {1.005, -2, 1.0L, 1.0L},   // the double is 1.00499999999999989...
        {1234.5678, -2, 1234.57L, 1234.57L},
        {1234, 2, 1200, 1200},
        {1250, 2, 1200, 1300},
        {1350, 2, 1400, 1400},
        {49, 2, 0, 0},
        {99.996, -2, 100, 100},
        {0, -2, 0, 0},
        {1e300, -2, 1e300, 1e300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTo(c.value, c.digit), c.roundTo) << (double)c.value << " at " << c.digit;
        EXPECT_EQ(SimpleRoundTo(c.value, c.digit), c.simpleRoundTo) << (double)c.value << " at " << c.digit;
    }
    EXPECT_EQ(SimpleRoundTo(2.345), 2.35L) << "two places by default";
    // Unlike Round, which raises for NaN, RoundTo passes it on; isnan is needed because NaN equals
    // nothing, itself included.
    EXPECT_TRUE(std::isnan(RoundTo(NAN, -2)));
}

TEST(MathUtils, Powers) {
    EXPECT_EQ(Power(2, 10), 1024);
    EXPECT_EQ(Power(-2, 3), -8);
    EXPECT_EQ(Power(5, 0), 1);
    EXPECT_EQ(Power(0, 3), 0);
    EXPECT_EQ(Power(4, 0.5), 2);
    EXPECT_EQ(IntPower(10, -2), 0.01L);
    EXPECT_EQ(IntPower(2, -1), 0.5L);
    // A negative base needs a whole exponent, as in the cube of -2 above; 1.0 / 3 is not one.
    EXPECT_THROW(Power(-8, 1.0 / 3), EInvalidOp);
    EXPECT_THROW(Power(0, -1), EZeroDivide);
    // 10 to the 5000th is beyond even an 80-bit extended value, whose largest is about 1.19e4932.
    EXPECT_THROW(Power(10, 5000), EOverflow);
}

} // namespace
