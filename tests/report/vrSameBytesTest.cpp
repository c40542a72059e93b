// vrSameBytes, which compares short texts a word at a time, against the texts' own comparison:
// every length up to past three words, equal texts and texts differing in each byte in turn (the
// words it loads overlap at the end), at every alignment of either text.
#include "report/vrSameBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(SameBytes, AnswersAsTheTextsComparisonForEveryLengthPlaceAndAlignment) {
    int equal = 0, differing = 0;
    for (size_t length = 0; length <= 27; ++length)
        for (size_t shiftA = 0; shiftA < 8; ++shiftA)
            for (size_t shiftB : {size_t(0), size_t(3), size_t(5)}) {
                std::string a(shiftA, '#'), b(shiftB, '@');
                for (size_t i = 0; i < length; ++i) {
                    a += static_cast<char>('a' + i % 26);
                    b += static_cast<char>('a' + i % 26);
                }
                const std::string_view x(a.data() + shiftA, length);
                for (size_t at = 0; at <= length; ++at) {
                    // at == length: the texts as they are; else one byte of b changed.
                    std::string c = b;
                    if (at < length) c[shiftB + at] = static_cast<char>(c[shiftB + at] ^ 0x40);
                    const std::string_view y(c.data() + shiftB, length);
                    ASSERT_EQ(vrSameBytes(x, y), x == y) << "length " << length << " byte " << at;
                    (x == y ? equal : differing) += 1;
                }
                // Another length, its bytes the same as far as the shorter goes.
                if (length > 0) {
                    EXPECT_FALSE(vrSameBytes(x, std::string_view(b.data() + shiftB, length - 1)));
                }
            }
    EXPECT_GT(equal, 0);
    EXPECT_GT(differing, 0);
}
