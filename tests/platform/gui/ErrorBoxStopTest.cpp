// The platform's error box ends a message with a full stop unless it ends with one or with other
// punctuation: judged by its last character, so a message ending in a full-width "！" or "。"
// is shown as it is, not with "." after it.
#include "gui/Forms.h"
#include "gui/Interaction.h"

#include <gtest/gtest.h>

TEST(ErrorBox, AFullStopFollowsOnlyAMessageThatDoesNotEndItsSentence) {
    const struct {
        String Raised;
        String Shown;
    } cases[] = {
        {"单价：\"12.34.5\" 不是有效的数字，请检查输入！", "单价：\"12.34.5\" 不是有效的数字，请检查输入！"},
        {"数据已保存。", "数据已保存。"},
        {"真的要删除吗？", "真的要删除吗？"},
        {"请检查“备注”", "请检查“备注”"},
        {"（见说明）", "（见说明）"},
        {"请稍候…", "请稍候…"},
        {"磁盘已满", "磁盘已满."},
        {"Disk full", "Disk full."},
        {"Disk full.", "Disk full."},
        {"Disk full!", "Disk full!"},
        {"Is the disk full?", "Is the disk full?."},
        {"ＡＢＣ", "ＡＢＣ."},
    };
    for (const auto& c : cases) {
        TScriptedResponder user;
        TInteractionScope scope(user);
        user.Answer(IDOK);
        try {
            throw Exception(c.Raised);
        } catch (...) {
            Application()->HandleException(nullptr);
        }
        ASSERT_EQ(user.Requests().size(), 1u) << c.Raised;
        EXPECT_EQ(user.Requests()[0].Text, c.Shown) << c.Raised;
    }
}
