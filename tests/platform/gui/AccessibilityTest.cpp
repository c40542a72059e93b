// What a screen reader finds of a window: its tool bar as a tool bar whose buttons are named by
// their captions (disabled ones told as such, separators as separators), its labels by their
// captions and its status bar by the texts of its panels; a window opened after others closed
// is read whole.
#include "gui/Accessibility.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

// Windows closed and others opened in their place, as a user goes from window to window (new
// controls and menu items often take the memory of the old ones): each new window is read whole,
// its menu, label and status bar by their texts, and not as what is left of a window closed
// before.
TEST(Accessibility, AWindowOpenedAfterAnotherClosedIsReadWhole) {
    for (int i = 0; i < 40; ++i) {
        const String caption = "第" + std::to_string(i) + "户：";
        const String menuName = "文件" + std::to_string(i), itemName = "打开" + std::to_string(i);
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        auto* menu = new TMainMenu(form.get());
        auto* file = new TMenuItem(form.get());
        file->SetCaption(menuName);
        menu->Items()->Add(file);
        auto* open = new TMenuItem(form.get());
        open->SetCaption(itemName);
        file->Add(open);
        form->SetMenu(menu);
        auto* label = new TLabel(form.get());
        label->SetParent(form.get());
        label->SetBounds(10, 10, 80, 16);
        label->SetCaption(caption);
        auto* status = new TStatusBar(form.get());
        status->SetParent(form.get());
        status->SetSimplePanel(true);
        status->SetSimpleText(caption);
        form->Show();
        const TAccessibleNode tree = AccessibleTree(form.get());
        EXPECT_NE(tree.Find("menu item", menuName), nullptr) << menuName;
        EXPECT_NE(tree.Find("menu item", itemName), nullptr) << itemName;
        EXPECT_NE(tree.Find("label", caption), nullptr) << caption;
        EXPECT_NE(tree.Find("status bar", caption), nullptr) << caption;
    }
}

// A list's current item (a tree's node, a list's row, a page control's tab) is told as focused
// only while its list holds the keyboard's focus: with the focus in a box beside them, the box
// alone is told as focused; with the focus in the tree, its node alone; with the focus in the
// page control, its current tab.
TEST(Accessibility, AListsCurrentItemIsFocusedOnlyWhileTheListHoldsTheFocus) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 400);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(10, 10, 300, 200);
    for (const char* caption : {"房屋", "住户"}) {
        auto* page = new TTabSheet(&form);
        page->SetCaption(caption);
        page->SetPageControl(pages);
    }
    auto* tree = new TTreeView(&form);
    tree->SetParent(pages->Pages(0));
    tree->SetBounds(0, 0, 200, 150);
    TTreeNode* estate = tree->Items()->Add(nullptr, "阳光小区");
    tree->Items()->AddChild(estate, "1幢");
    tree->SetSelected(estate);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetBounds(320, 10, 150, 100);
    list->Items()->Add("101");
    list->Items()->Add("102");
    list->SetItemIndex(0);
    auto* view = new TListView(&form);
    view->SetParent(&form);
    view->SetBounds(320, 120, 150, 100);
    view->SetViewStyle(vsReport);
    view->AddColumn()->SetCaption("门牌编号");
    view->AddItem()->SetCaption("201");
    view->SetItemIndex(0);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 250, 120, 22);
    form.Show();

    // The roles and names of the objects told as focused, "role name" each.
    const auto focusedOnes = [&form] {
        std::vector<String> focused;
        std::function<void(const TAccessibleNode&)> walk = [&](const TAccessibleNode& node) {
            if (node.Focused) focused.push_back(node.Role + " " + node.Name);
            for (const TAccessibleNode& child : node.Children)
                walk(child);
        };
        walk(AccessibleTree(&form));
        return focused;
    };
    edit->SetFocus();
    Application()->ProcessMessages();
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(focusedOnes(), std::vector<String>{"text "});
    tree->SetFocus();
    Application()->ProcessMessages();
    ASSERT_TRUE(tree->Focused());
    EXPECT_EQ(focusedOnes(), (std::vector<String>{"tree ", "tree item 阳光小区"}));
    // The page control takes the focus in its row of tabs (its area the focus stands in): the
    // page shown is heard.
    pages->SetFocus();
    Application()->ProcessMessages();
    ASSERT_TRUE(pages->Focused());
    EXPECT_EQ(focusedOnes(), (std::vector<String>{"client ", "page tab list 房屋", "page tab 房屋"}));
}
