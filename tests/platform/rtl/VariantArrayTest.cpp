// Variant arrays: creation, bounds, element access with conversion and bounds checks, resizing,
// and copy-on-assign.
#include "VariantTestSupport.h"
#include "rtl/Variant.h"
#include "rtl/VariantArrayLimits.h"

#include <gtest/gtest.h>

TEST(VariantArray, OneDimensionalTypedArray) {
    // The bounds come in pairs of lowest and highest index, both included, so {1, 3} makes three
    // elements.
    Variant a = VarArrayCreate({1, 3}, varInteger);
    EXPECT_EQ(VarType(a), varArray | varInteger);
    EXPECT_EQ(VarTypeAsText(VarType(a)), "Array Integer");
    EXPECT_EQ(VarArrayDimCount(a), 1);
    EXPECT_EQ(VarArrayLowBound(a, 1), 1);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {2}), 0)); // elements start at the type's zero
    VarArrayPut(a, "5", {2});                              // stored converted to the element type
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {2}), 5));
    EXPECT_THROW(VarArrayPut(a, "x", {2}), EVariantTypeCastError);
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {2}), 5)); // a failed store changes nothing

    Variant d = VarArrayCreate({0, 1}, varDouble);
    // The integer 1 is stored as a double, so it reads back as 1.0 and not as the Integer that was
    // put in.
    VarArrayPut(d, 1, {0});
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(d, {0}), 1.0));
    Variant s = VarArrayCreate({0, 0}, varOleStr);
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(s, {0}), u""));
}

TEST(VariantArray, TwoDimensionsKeepEveryElementApart) {
    // Two pairs of bounds make two dimensions, 1..2 and 0..3, so eight elements.
    Variant a = VarArrayCreate({1, 2, 0, 3}, varVariant);
    EXPECT_EQ(VarArrayDimCount(a), 2);
    EXPECT_EQ(VarArrayLowBound(a, 1), 1);
    EXPECT_EQ(VarArrayHighBound(a, 1), 2);
    EXPECT_EQ(VarArrayLowBound(a, 2), 0);
    EXPECT_EQ(VarArrayHighBound(a, 2), 3);
    // Elements of type varVariant start as Empty, not as a number.
    EXPECT_TRUE(VarIsEmpty(VarArrayGet(a, {1, 0})));
    // Each element gets its own value, 10 to 13 and 20 to 23, and all are written before any is
    // read. Two index pairs that led to the same element would show as a wrong value.
    for (int i = 1; i <= 2; ++i)
        for (int j = 0; j <= 3; ++j)
            VarArrayPut(a, i * 10 + j, {i, j});
    for (int i = 1; i <= 2; ++i)
        for (int j = 0; j <= 3; ++j)
            EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {i, j}), i * 10 + j));
}

TEST(VariantArray, IndexAndArgumentErrors) {
    // The second dimension has the single index 1, so both 0 and 2 are out of bounds there.
    Variant a = VarArrayCreate({0, 2, 1, 1}, varVariant);
    const char* bounds = "Variant or safe array index out of bounds";
    EXPECT_TRUE(Check([&] { return VarArrayGet(a, {3, 1}); }, Raises<EVariantBadIndexError>(bounds)));
    EXPECT_TRUE(Check([&] { return VarArrayGet(a, {-1, 1}); }, Raises<EVariantBadIndexError>(bounds)));
    EXPECT_TRUE(Check([&] { return VarArrayGet(a, {0, 0}); }, Raises<EVariantBadIndexError>(bounds)));
    // Too few indexes raise the same error as an index outside the bounds.
    EXPECT_TRUE(Check([&] { return VarArrayGet(a, {0}); }, Raises<EVariantBadIndexError>(bounds)));
    EXPECT_THROW(VarArrayPut(a, 1, {0, 2}), EVariantBadIndexError);
    // Dimensions are counted from 1, so for two dimensions both 3 and 0 are refused.
    EXPECT_THROW(VarArrayLowBound(a, 3), EVariantBadIndexError);
    EXPECT_THROW(VarArrayHighBound(a, 0), EVariantBadIndexError);

    // Asking a plain value for its dimensions gives 0 instead of an error; reading an element or
    // resizing does raise.
    EXPECT_EQ(VarArrayDimCount(1), 0);
    EXPECT_TRUE(Check([] { return VarArrayGet(1, {0}); },
                      Raises<EVariantNotAnArrayError>("Variant is not an array")));
    Variant notArray = 1;
    EXPECT_THROW(VarArrayRedim(notArray, 3), EVariantNotAnArrayError);

    const char* create = "Error creating variant or safe array";
    // The five refused calls are no bounds at all, half a pair, a high bound too far below the low
    // one, and two element types an array can't have, varString and varEmpty.
    EXPECT_TRUE(
        Check([] { return VarArrayCreate({}, varVariant); }, Raises<EVariantArrayCreateError>(create)));
    EXPECT_TRUE(
        Check([] { return VarArrayCreate({0}, varVariant); }, Raises<EVariantArrayCreateError>(create)));
    EXPECT_TRUE(Check(
        [] {
            return VarArrayCreate({3, 1}, varVariant);
        },
        Raises<EVariantArrayCreateError>(create)));
    EXPECT_TRUE(Check(
        [] {
            return VarArrayCreate({0, 1}, varString);
        },
        Raises<EVariantArrayCreateError>(create)));
    EXPECT_TRUE(Check(
        [] {
            return VarArrayCreate({0, 1}, varEmpty);
        },
        Raises<EVariantArrayCreateError>(create)));
    // The size is high - low + 1. Here -1 - 0 + 1 = 0, which is allowed, while {3, 1} above gives
    // -1, which isn't.
    Variant empty = VarArrayCreate({0, -1}, varVariant); // an array without elements
    EXPECT_EQ(VarArrayHighBound(empty, 1), -1);
    EXPECT_THROW(VarArrayGet(empty, {0}), EVariantBadIndexError);
}

TEST(VariantArray, ArrayOfHoldsAnyValuesFromZero) {
    Variant a = VarArrayOf({1, "a", Null(), VarArrayOf({2.5})});
    EXPECT_EQ(VarType(a), varArray | varVariant);
    EXPECT_EQ(VarArrayLowBound(a, 1), 0);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {0}), 1));
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {1}), "a"));
    EXPECT_TRUE(VarIsNull(VarArrayGet(a, {2})));
    // The outer read returns the inner array as a value, and the second read takes its element 0.
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(VarArrayGet(a, {3}), {0}), 2.5));
    // An empty list gives bounds 0 to -1, again an array without elements.
    EXPECT_EQ(VarArrayHighBound(VarArrayOf({}), 1), -1);
}

TEST(VariantArray, AssignmentCopiesTheArray) {
    Variant a = VarArrayOf({1, 2});
    Variant b = a;
    // Changes must stay apart in both directions: this write to b may not reach a, and the later
    // write to a may not reach b.
    VarArrayPut(b, 9, {0});
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {0}), 1));
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(b, {0}), 9));
    VarArrayPut(a, 7, {1});
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(b, {1}), 2));

    Variant c = a;
    // Resizing has to leave the other copy alone as well, not just element writes.
    VarArrayRedim(c, 5);
    EXPECT_EQ(VarArrayHighBound(a, 1), 1);
    EXPECT_EQ(VarArrayHighBound(c, 1), 5);

    VarArrayPut(a, a, {0}); // an array stored into itself keeps the value it had
    // The element holds the array as it was before the store, so its own element 0 is still 1 and
    // not another array.
    Variant inner = VarArrayGet(a, {0});
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(inner, {0}), 1));
    EXPECT_TRUE(VarIsArray(VarArrayGet(a, {0})));
}

TEST(VariantArray, RedimChangesTheLastDimension) {
    Variant a = VarArrayCreate({1, 2}, varInteger);
    VarArrayPut(a, 11, {1});
    VarArrayPut(a, 22, {2});
    // The argument is the new high bound, not a count. The low bound stays 1, so 4 gives four
    // elements; the old ones keep their values and the new ones start at zero.
    VarArrayRedim(a, 4);
    EXPECT_EQ(VarArrayHighBound(a, 1), 4);
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {2}), 22));
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {4}), 0));
    VarArrayRedim(a, 1);
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {1}), 11));
    EXPECT_THROW(VarArrayGet(a, {2}), EVariantBadIndexError);
    // With low bound 1, a high bound of 0 leaves 0 - 1 + 1 = 0 elements. The -1 tried below would
    // leave -1, so it is refused.
    VarArrayRedim(a, 0); // no elements left
    EXPECT_THROW(VarArrayGet(a, {1}), EVariantBadIndexError);
    EXPECT_TRUE(Check(
        [&] {
            // The resize itself returns nothing to compare, so the lambda hands back the array to
            // give Check a value.
            VarArrayRedim(a, -1);
            return a;
        },
        Raises<EVariantInvalidArgError>("Invalid argument")));

    Variant m = VarArrayCreate({0, 1, 0, 1}, varVariant);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j)
            VarArrayPut(m, i * 10 + j, {i, j});
    // Only the last dimension grows, from 0..1 to 0..2. The four old elements must still be found
    // under their old index pairs, and the added ones start Empty.
    VarArrayRedim(m, 2);
    EXPECT_EQ(VarArrayHighBound(m, 1), 1);
    EXPECT_EQ(VarArrayHighBound(m, 2), 2);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j)
            EXPECT_TRUE(SameTypeAndValue(VarArrayGet(m, {i, j}), i * 10 + j));
    EXPECT_TRUE(VarIsEmpty(VarArrayGet(m, {1, 2})));
}

TEST(VariantArray, SizesTheProcessCannotHoldAreRefused) {
    // 100 million elements (gigabytes), and four dimensions whose product wraps a 64-bit size to a
    // small number: both refused before anything is allocated.
    const int big = 99999999;
    EXPECT_THROW(VarArrayCreate({0, big}, varVariant), EVariantArrayCreateError);
    // Each dimension has 65536 elements, and 65536 to the fourth power is 2 to the 64th, which a
    // 64-bit product would turn into 0. The size must be checked while multiplying, not
    // afterwards.
    EXPECT_THROW(VarArrayCreate({0, 65535, 0, 65535, 0, 65535, 0, 65535}, varByte), EVariantArrayCreateError);
    std::size_t count = 0;
    EXPECT_FALSE(VarArrayElementCount({0, 65535, 0, 65535, 0, 65535, 0, 65535}, count));
    // 10 * 0 = 0 elements is a valid count, so the call succeeds.
    EXPECT_TRUE(VarArrayElementCount({1, 10, 0, -1}, count)); // an empty dimension
    EXPECT_EQ(count, 0u);
    const int limit = static_cast<int>(VarArrayMaxElements);
    // Bounds 1 to limit make exactly the largest count allowed; starting at 0 adds one more
    // element and is refused.
    EXPECT_TRUE(VarArrayElementCount({1, limit}, count));
    EXPECT_FALSE(VarArrayElementCount({0, limit}, count));

    Variant a = VarArrayCreate({0, 2}, varInteger);
    VarArrayPut(a, 7, {2});
    // The size has to be checked before the array is touched, since the old bounds and values must
    // survive the refusal.
    EXPECT_THROW(VarArrayRedim(a, big), EVariantArrayCreateError);
    EXPECT_EQ(VarArrayHighBound(a, 1), 2); // unchanged
    EXPECT_TRUE(SameTypeAndValue(VarArrayGet(a, {2}), 7));
}
