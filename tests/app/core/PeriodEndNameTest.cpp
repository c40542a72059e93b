// The name a screen reader says for the end of a period, whose own label is "至" alone: the
// period's start label with its "自" turned into "至".
#include "app/core/FormControls.h"

#include <gtest/gtest.h>

TEST(PeriodEndName, TakesThePeriodFromTheStartsLabel) {
    const std::pair<const char*, const char*> cases[] = {
        {"交款日期：自", "交款日期：至"},
        {"编辑日期：自 ", "编辑日期：至"},
        {"收款日期：  自", "收款日期：至"},
        {"统计日期：", "统计日期：至"},
    };
    for (const auto& [start, end] : cases)
        EXPECT_EQ(PeriodEndName(start), end) << start;
}
