// Numbers as a Chinese keyboard types them: full-width digits, points and signs read as the plain
// characters they stand for; everything else stays as typed.
#include "rtl/NumberText.h"

#include <gtest/gtest.h>

TEST(NumberText, FullWidthDigitsPointsAndSignsArePlain) {
    const struct {
        const char* Typed;
        const char* Plain;
    } cases[] = {
        {"１２３", "123"},          {"１２３．４５", "123.45"}, {"－７", "-7"},   {"＋１Ｅ５", "+1E5"},
        {"１，２３４", "1,234"},    {"１２。５", "12.5"},       {"０ｅ９", "0e9"}, {"12.5", "12.5"},
        {"１２元", "12元"},         {"𠀀１", "𠀀1"},            {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainNumberText(c.Typed), c.Plain) << c.Typed;
    EXPECT_EQ(PlainNumberChar(u'９'), u'9');
    EXPECT_EQ(PlainNumberChar(u'中'), u'中');
    // Bytes that are no UTF-8 pass as they are.
    EXPECT_EQ(PlainNumberText(String("\xff\xef\xbc\x91", 4)), String("\xff" "1", 2));
}
