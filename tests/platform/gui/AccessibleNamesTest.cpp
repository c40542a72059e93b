// What a screen reader says for controls that show no text of their own: a tool bar is named by
// its caption, a button that shows only a picture by its hint (one with a caption keeps it), a box
// by the label tied to it through the label's FocusControl, and, where no label is tied, by the
// label standing just left of it on its line or just above it; the tie follows the label's
// caption and its FocusControl. A combo box no label names is labelled by its hint; a speed
// button is named by its caption or, where that says nothing, its hint.
#include "gui/Accessibility.h"
#include "gui/AccessibleName.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/ImgList.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TLabel* AddLabel(TWinControl* parent, const String& caption, int left, int top) {
    auto* label = new TLabel(parent->Owner() ? parent->Owner() : parent);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

template <class T> T* AddBox(TForm& form, int left, int top, int width = 120) {
    auto* box = new T(&form);
    box->SetParent(&form);
    box->SetBounds(left, top, width, 22);
    return box;
}

String NameOf(TControl* control) {
    return AccessibleTree(control).Name;
}

// The labels the control is told to be labelled by, joined by "|".
String LabelsOf(TControl* control) {
    String labels;
    for (const String& label : AccessibleTree(control).LabelledBy)
        labels += (labels.empty() ? "" : "|") + label;
    return labels;
}

} // namespace

TEST(AccessibleNames, BarsAndPictureButtonsAreNamedByTheirCaptionsAndHints) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 300);
    TImageList images(16, 16, &form);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetCaption("对齐");
    bar->SetImages(&images);
    auto* pictureOnly = new TToolButton(&form);
    pictureOnly->SetImageIndex(0);
    pictureOnly->SetHint("左对齐|使选中的对象左边对齐");
    pictureOnly->SetParent(bar);
    auto* dropDown = new TToolButton(&form);
    dropDown->SetStyle(tbsDropDown);
    dropDown->SetParent(bar);
    dropDown->SetHint("旋转");
    auto* captioned = new TToolButton(&form);
    captioned->SetCaption("打印");
    captioned->SetHint("打印报表");
    captioned->SetParent(bar);
    bar->ArrangeButtons();
    auto* combo = new TComboBox(&form);
    combo->SetParent(bar);
    combo->SetHint("字体大小");
    form.Show();

    const TAccessibleNode tree = AccessibleTree(&form);
    ASSERT_EQ(tree.All("tool bar").size(), 1u);
    EXPECT_EQ(tree.All("tool bar")[0]->Name, "对齐");
    EXPECT_EQ(NameOf(pictureOnly), "左对齐");
    EXPECT_EQ(NameOf(dropDown), "旋转");
    EXPECT_EQ(NameOf(captioned), "打印") << "a caption names its button before the hint";
    EXPECT_EQ(NameOf(combo), "字体大小");
    // The hint changed, the name follows; a caption given later takes over.
    pictureOnly->SetHint("右对齐");
    EXPECT_EQ(NameOf(pictureOnly), "右对齐");
    pictureOnly->SetCaption("靠右");
    EXPECT_EQ(NameOf(pictureOnly), "靠右");
}

TEST(AccessibleNames, ABoxIsNamedByTheLabelTiedToIt) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 300);
    auto* edit = AddBox<TEdit>(form, 300, 200);
    edit->SetHint("输入房间编号");
    auto* other = AddBox<TEdit>(form, 300, 240);
    // Far from the box: only FocusControl ties it.
    TLabel* label = AddLabel(&form, "房间编号(&R)：", 10, 10);
    label->SetFocusControl(edit);
    form.Show();
    EXPECT_EQ(NameOf(edit), "房间编号(R)：");
    EXPECT_EQ(LabelsOf(edit), "房间编号(R)：");
    label->SetCaption("房间号：");
    EXPECT_EQ(NameOf(edit), "房间号：") << "the caption changed";
    EXPECT_EQ(LabelsOf(edit), "房间号：");
    label->SetFocusControl(other);
    EXPECT_EQ(NameOf(other), "房间号：");
    EXPECT_EQ(LabelsOf(other), "房间号：");
    EXPECT_EQ(NameOf(edit), "输入房间编号") << "untied, the box is named by its hint again";
    EXPECT_EQ(LabelsOf(edit), "");
}

TEST(AccessibleNames, ABoxWithoutATiedLabelIsNamedByTheLabelBesideOrAboveIt) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 700, 400);
    // A line "宽度：    [ ] mm  高度： [ ] mm  [ ]": the boxes in a column after labels of any
    // length; the last box has no label of its own (the unit after the box before is not one).
    AddLabel(&form, "宽度：", 10, 14);
    auto* width = AddBox<TEdit>(form, 90, 10, 60);
    AddLabel(&form, "mm", 154, 14);
    AddLabel(&form, "高度：", 190, 14);
    auto* height = AddBox<TEdit>(form, 240, 10, 60);
    AddLabel(&form, "mm", 304, 14);
    auto* unlabelled = AddBox<TEdit>(form, 330, 10, 60);
    // A line "左 [ ] [ ]": the second box is not named by the label of the first.
    AddLabel(&form, "左：", 10, 44);
    auto* first = AddBox<TEdit>(form, 40, 40, 60);
    auto* second = AddBox<TEdit>(form, 110, 40, 60);
    // A row of filters, each label 10 pixels after the box before and a little further from its
    // own box: each names its own box, not the one before as its unit.
    AddLabel(&form, "小区名称", 8, 174);
    auto* estate = AddBox<TComboBox>(form, 66, 170, 120);
    AddLabel(&form, "楼幢号", 196, 174);
    auto* building = AddBox<TEdit>(form, 244, 170, 90);
    AddLabel(&form, "门牌编号", 344, 174);
    auto* room = AddBox<TEdit>(form, 402, 170, 90);
    // A combo box under its label (the label reaching a little into it), a box alone.
    AddLabel(&form, "纸张：", 10, 70);
    auto* paper = AddBox<TComboBox>(form, 10, 84, 150);
    auto* alone = AddBox<TEdit>(form, 400, 200);
    // A label tied by FocusControl is not overruled by the one beside the box.
    AddLabel(&form, "边距：", 10, 134);
    auto* margin = AddBox<TEdit>(form, 60, 130, 60);
    TLabel* tied = AddLabel(&form, "上边距", 400, 300);
    tied->SetFocusControl(margin);
    form.Show();
    EXPECT_EQ(NameOf(width), "宽度：");
    EXPECT_EQ(NameOf(height), "高度：") << "the nearer label, not the unit of the box before";
    EXPECT_EQ(NameOf(unlabelled), "") << "no unit of another box";
    EXPECT_EQ(NameOf(first), "左：");
    EXPECT_EQ(NameOf(second), "") << "the label of the box between";
    EXPECT_EQ(LabelsOf(paper), "纸张：") << "a combo box is named by its value, labelled by its label";
    EXPECT_EQ(LabelsOf(width), "宽度：");
    EXPECT_EQ(LabelsOf(unlabelled), "");
    EXPECT_EQ(NameOf(alone), "");
    EXPECT_EQ(NameOf(margin), "上边距");
    EXPECT_EQ(LabelsOf(estate), "小区名称");
    EXPECT_EQ(NameOf(building), "楼幢号");
    EXPECT_EQ(NameOf(room), "门牌编号");
}

// A combo box says its value as its name: where no label names it, its hint is the label it is
// told to be labelled by; a label tied later takes the hint's place, and untied gives it back.
TEST(AccessibleNames, AComboBoxWithoutALabelIsLabelledByItsHint) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 300);
    auto* hinted = AddBox<TComboBox>(form, 300, 10);
    hinted->SetHint("字体名称|选择字体");
    hinted->SetText("宋体");
    auto* bare = AddBox<TComboBox>(form, 300, 60);
    auto* other = AddBox<TComboBox>(form, 300, 110);
    form.Show();
    EXPECT_EQ(LabelsOf(hinted), "字体名称");
    EXPECT_EQ(LabelsOf(bare), "");
    TLabel* label = AddLabel(&form, "字体：", 10, 200);
    label->SetFocusControl(hinted);
    EXPECT_EQ(LabelsOf(hinted), "字体：") << "a label tied takes the hint's place";
    label->SetFocusControl(other);
    EXPECT_EQ(LabelsOf(hinted), "字体名称") << "untied, the hint again";
    EXPECT_EQ(LabelsOf(other), "字体：");
    hinted->SetHint("");
    EXPECT_EQ(LabelsOf(hinted), "");
}

// A button (a speed button, which the program draws, or a push button of the toolkit) is named by
// its caption (without its key's "&"); a caption that says nothing (none, or signs alone without a
// letter or a digit: an ellipsis, arrows, a symbol) gives way to the hint.
TEST(AccessibleNames, AButtonIsNamedByItsCaptionElseItsHint) {
    struct TCase {
        const char* Caption;
        const char* Hint;
        const char* Name;
    };
    const TCase cases[] = {
        {"关闭(&X)", "", "关闭(X)"},
        {"查询", "刷新列表", "查询"},
        {"", "选择房屋", "选择房屋"},
        {"…", "刷新", "刷新"},
        {"...", "编辑", "编辑"},
        {"…", "", "…"},
        {"|◀", "首项", "首项"},
        {"▶|", "末项|移到最后一条记录", "末项"},
        {"≡", "显示或隐藏分组列表", "显示或隐藏分组列表"},
        {"◧", "显示或隐藏小区列表", "显示或隐藏小区列表"},
        {">>", "预览", "预览"},
        {"A4", "纸张", "A4"},
        {"第2页", "翻页", "第2页"},
    };
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 900);
    std::vector<TControl*> buttons;
    for (const TCase& c : cases) {
        const int top = 10 + 30 * static_cast<int>(buttons.size());
        auto* speed = new TSpeedButton(&form);
        speed->SetParent(&form);
        speed->SetBounds(10, top, 60, 24);
        speed->SetCaption(c.Caption);
        speed->SetHint(c.Hint);
        buttons.push_back(speed);
        // A push button given its hint before its caption, which then decides.
        auto* push = new TButton(&form);
        push->SetParent(&form);
        push->SetBounds(100, top, 60, 24);
        push->SetHint(c.Hint);
        push->SetCaption(c.Caption);
        buttons.push_back(push);
    }
    form.Show();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const TCase& c = cases[i / 2];
        const TAccessibleNode node = AccessibleTree(buttons[i]);
        EXPECT_EQ(node.Role, "push button") << c.Caption;
        EXPECT_EQ(node.Name, c.Name) << c.Caption << (i % 2 ? " (push button)" : " (speed button)");
    }
    // A caption of words given later takes the name back from the hint.
    auto* push = dynamic_cast<TButton*>(buttons[2 * 3 + 1]);
    ASSERT_NE(push, nullptr);
    push->SetCaption("刷新列表");
    EXPECT_EQ(AccessibleTree(push).Name, "刷新列表");
}

// A name given to a box goes before its label's caption and its hint; taken back, the label names
// it again.
TEST(AccessibleNames, ANameGivenToABoxGoesBeforeItsLabel) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 300);
    auto* box = AddBox<TEdit>(form, 100, 10);
    box->SetHint("结束日期");
    TLabel* label = AddLabel(&form, "至", 10, 200);
    label->SetFocusControl(box);
    form.Show();
    EXPECT_EQ(NameOf(box), "至");
    SetAccessibleName(box, "交款日期：至");
    EXPECT_EQ(NameOf(box), "交款日期：至");
    EXPECT_EQ(LabelsOf(box), "至") << "still labelled by its label";
    label->SetCaption("到");
    EXPECT_EQ(NameOf(box), "交款日期：至") << "the given name stays when the label changes";
    SetAccessibleName(box, "");
    EXPECT_EQ(NameOf(box), "到");
}

// A box in a group with no label of its own is labelled by the group alone; tied to the check box
// that says what it holds, it is named by that box's caption and labelled by it before the group,
// and the window's own tying of labels when it shows keeps the tie.
TEST(AccessibleNames, ABoxTiedToACheckBoxIsLabelledByItBeforeItsGroup) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 300);
    auto* group = new TGroupBox(&form);
    group->SetParent(&form);
    group->SetBounds(10, 10, 400, 100);
    group->SetCaption("查询条件");
    auto* check = new TCheckBox(&form);
    check->SetParent(group);
    check->SetBounds(10, 18, 76, 17);
    check->SetCaption("指定月份(&M)");
    auto* picker = new TDateTimePicker(&form);
    picker->SetParent(group);
    picker->SetBounds(88, 16, 88, 21);
    EXPECT_EQ(LabelsOf(picker), "查询条件") << "labelled by its group alone";
    TieCaptionToBox(check, picker);
    form.Show();
    EXPECT_EQ(NameOf(picker), "指定月份(M)");
    EXPECT_EQ(LabelsOf(picker), "指定月份(M)|查询条件");
}
