// What a screen reader finds of a window: its tool bar as a tool bar whose buttons are named by
// their captions (disabled ones told as such, separators as separators), its labels by their
// captions and its status bar by the texts of its panels.
#include "gui/Accessibility.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

TToolButton* AddButton(TToolBar* bar, const String& caption, TToolButtonStyle style = tbsButton) {
    auto* button = new TToolButton(bar->Owner());
    button->SetStyle(style);
    button->SetCaption(caption);
    button->SetParent(bar);
    return button;
}

} // namespace

TEST(Accessibility, AToolBarTellsItsButtonsByTheirCaptions) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 300);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetShowCaptions(true);
    AddButton(bar, "新增");
    AddButton(bar, "删除")->SetEnabled(false);
    AddButton(bar, "", tbsSeparator);
    AddButton(bar, "退出");
    bar->ArrangeButtons();
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(10, 60, 80, 16);
    label->SetCaption("查询内容：");
    auto* status = new TStatusBar(&form);
    status->SetParent(&form);
    for (const char* text : {"", "记录数：3", "公司  "})
        status->AddPanel()->SetText(text);
    form.Show();

    const TAccessibleNode tree = AccessibleTree(&form);
    const std::vector<const TAccessibleNode*> bars = tree.All("tool bar");
    ASSERT_EQ(bars.size(), 1u);
    std::vector<String> buttons;
    for (const TAccessibleNode* b : bars[0]->All("push button"))
        buttons.push_back(b->Name + (b->Enabled ? "" : " (disabled)"));
    EXPECT_EQ(buttons, (std::vector<String>{"新增", "删除 (disabled)", "退出"}));
    EXPECT_EQ(bars[0]->All("separator").size(), 1u);
    const TAccessibleNode* add = bars[0]->Find("push button", "新增");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->Shown);
    const TPoint origin = bar->ClientToScreen(Point(0, 0));
    EXPECT_GE(add->Bounds.Left, origin.X);
    EXPECT_GE(add->Bounds.Top, origin.Y);
    EXPECT_NE(tree.Find("label", "查询内容："), nullptr);
    EXPECT_NE(tree.Find("status bar", "记录数：3  公司"), nullptr);
}
