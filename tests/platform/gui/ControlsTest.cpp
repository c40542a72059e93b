// Standard and common controls: lists kept in the widget, item objects and node data, status
// bar panels, check boxes, radio groups, page controls, and pictures of a form.
#include "gui/Bitmap.h"
#include "gui/Clipbrd.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"

#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

struct TTag : TObject {
    explicit TTag(int v) : Value(v) {}
    int Value;
};

} // namespace

TEST(Controls, MemoLinesFollowTheTextBothWays) {
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->Lines()->Add("first");
    memo->Lines()->Add("第二行");
    EXPECT_EQ(memo->Text(), "first\r\n第二行");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    memo->SetText("a\r\nb\r\nc\r\n");
    EXPECT_EQ(memo->Lines()->Count(), 3); // the empty line after the last break does not count
    EXPECT_EQ(memo->Lines()->Strings(2), "c");
    memo->Lines()->SetStrings(1, "B");
    memo->Lines()->Insert(0, "top");
    memo->Lines()->Delete(3);
    EXPECT_EQ(memo->Lines()->Text(), "top\r\na\r\nB\r\n");
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    form.Show();
    memo->SetFocus();
    memo->SelectAll();
    SimulateTyping(memo, "xy");
    SimulateKey(memo, VK_RETURN);
    SimulateTyping(memo, "z");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(0), "xy");
    EXPECT_EQ(memo->Lines()->Strings(1), "z");
    EXPECT_GE(changes, 3);
    memo->Lines()->Clear();
    EXPECT_EQ(memo->Text(), "");
    EXPECT_THROW(memo->Lines()->Strings(0), EStringListError);
}

TEST(Controls, MemoWithoutWantReturnsLeavesEnterToTheForm) {
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetWantReturns(false);
    form.Show();
    memo->SetFocus();
    SimulateTyping(memo, "a");
    SimulateKey(memo, VK_RETURN);
    EXPECT_EQ(memo->Lines()->Count(), 1);
}

TEST(Controls, MemoClipboardCommandsUndoAndTypingBeyondTheBasicPlane) {
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetText("one 😀");
    memo->SelectAll();
    memo->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "one 😀");
    memo->CutToClipboard();
    EXPECT_EQ(memo->Text(), "");
    EXPECT_TRUE(memo->CanUndo());
    memo->Undo();
    EXPECT_EQ(memo->Text(), "one 😀");
    memo->SetSelStart(memo->SelStart() + memo->SelLength());
    memo->SetSelLength(0);
    Clipboard()->SetAsText("\r\ntwo");
    memo->PasteFromClipboard();
    EXPECT_EQ(memo->Text(), "one 😀\r\ntwo");
    // A character beyond the basic plane is typed as one key.
    memo->Clear();
    SimulateTyping(memo, "a😀b");
    EXPECT_EQ(memo->Text(), "a😀b");
}

// A memo's MaxLength holds what typing and pasting bring (a line break counting two, a character
// beyond the basic plane never split) and what the program sets, and tells each time something
// was cut or refused.
TEST(Controls, MemoMaxLengthCutsPastesRefusesTypingAndSaysSo) {
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    form.Show();
    memo->SetFocus();
    int limited = 0;
    memo->OnTextLimited = [&](TObject*) { ++limited; };
    memo->SetMaxLength(10);
    const struct {
        const char* Name;
        String Before;
        bool SelectAll;
        String Pasted;
        String After;
        int Limited;
    } pastes[] = {
        {"ten megabytes", "", false, String(10 * 1024 * 1024, 'x'), String(10, 'x'), 1},
        {"fits", "abc", false, "defg", "abcdefg", 0},
        {"line breaks count two", "", false, "a\r\nb\r\nc\r\nde", "a\r\nb\r\nc\r\nd", 1},
        {"beyond the basic plane", "abcdefgh", false, "😀😀", "abcdefgh😀", 1},
        {"the selection counts free", "0123456789", true, "abcdefghijkl", "abcdefghij", 1},
        {"no room", "0123456789", false, "z", "0123456789", 1},
    };
    for (const auto& c : pastes) {
        SCOPED_TRACE(c.Name);
        limited = 0;
        memo->SetText(c.Before);
        if (c.SelectAll)
            memo->SelectAll();
        else
            memo->SetSelStart(static_cast<int>(c.Before.size()));
        Clipboard()->SetAsText(c.Pasted);
        memo->PasteFromClipboard();
        EXPECT_EQ(memo->Text(), c.After);
        EXPECT_EQ(limited, c.Limited);
    }
    // Typing: what does not fit is refused, each time said.
    memo->SetText("12345678");
    memo->SetSelStart(8);
    limited = 0;
    SimulateTyping(memo, "abc");
    EXPECT_EQ(memo->Text(), "12345678ab");
    EXPECT_EQ(limited, 1);
    SimulateKey(memo, VK_RETURN);
    EXPECT_EQ(memo->Text(), "12345678ab");
    EXPECT_EQ(limited, 2);
    // The program's own text is cut to the limit too, and says so; a text that fits does not.
    int cut = 0;
    memo->OnTextCut = [&](TObject*) { ++cut; };
    memo->SetText(String(20, 'p'));
    EXPECT_EQ(memo->Text(), String(10, 'p'));
    EXPECT_EQ(cut, 1);
    memo->SetText("a\r\nb\r\nc\r\nde\r\n");
    EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(cut, 2);
    String chinese;
    for (int i = 0; i < 500000; ++i)
        chinese += "故障";
    memo->SetText(chinese);
    EXPECT_EQ(memo->Text(), chinese.substr(0, 10 * 3));
    EXPECT_EQ(cut, 3);
    memo->SetText(String(10, 'q'));
    EXPECT_EQ(memo->Text(), String(10, 'q'));
    EXPECT_EQ(cut, 3);
    // No limit takes everything.
    memo->SetText(String(20, 'p'));
    memo->SetMaxLength(0);
    memo->SetText(String(20, 'p'));
    EXPECT_EQ(memo->Text(), String(20, 'p'));
    EXPECT_EQ(cut, 4);
    memo->Clear();
    Clipboard()->SetAsText(String(100000, 'y'));
    memo->PasteFromClipboard();
    EXPECT_EQ(memo->Text().size(), 100000u);
    EXPECT_EQ(limited, 2);
}

TEST(Controls, ComboBoxItemsCarryObjectsAndEventsFollowThePlatform) {
    TForm form(nullptr);
    auto* cbb = new TComboBox(&form);
    cbb->SetParent(&form);
    TTag a(1), b(2), c(3);
    cbb->Items()->AddObject("乙", &b);
    cbb->Items()->AddObject("甲", &a);
    cbb->Items()->AddObject("丙", &c);
    ASSERT_EQ(cbb->Items()->Count(), 3);
    EXPECT_EQ(static_cast<TTag*>(cbb->Items()->Objects(1))->Value, 1);
    EXPECT_EQ(cbb->Items()->IndexOfObject(&c), 2);
    int changes = 0, selects = 0, clicks = 0;
    cbb->OnChange = [&](TObject*) { ++changes; };
    cbb->OnClick = [&](TObject*) { ++clicks; };
    // Setting ItemIndex or Text from code runs no event.
    cbb->SetItemIndex(2);
    EXPECT_EQ(cbb->Text(), "丙");
    cbb->SetText("甲");
    EXPECT_EQ(cbb->ItemIndex(), 1);
    cbb->SetText("不在列表");
    EXPECT_EQ(cbb->ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
    // Typing changes the text: OnChange.
    form.Show();
    cbb->SetText("");
    SimulateTyping(cbb, "x");
    EXPECT_EQ(cbb->Text(), "x");
    EXPECT_EQ(changes, 1);
    // A drop-down list shows only entries; sorted lists insert in order.
    cbb->SetStyle(csDropDownList);
    cbb->SetItemIndex(0);
    EXPECT_EQ(cbb->Text(), "乙");
    auto* sorted = new TComboBox(&form);
    sorted->SetParent(&form);
    sorted->SetSorted(true);
    sorted->Items()->Add("b");
    sorted->Items()->Add("C");
    sorted->Items()->Add("a");
    EXPECT_EQ(sorted->Items()->CommaText(), "a,b,C");
    cbb->OnSelect = [&](TObject*) { ++selects; };
    (void)selects;
    (void)clicks;
}

TEST(Controls, ChangingComboBoxEntriesLeavesWhatItShows) {
    TForm form(nullptr);
    auto* cbb = new TComboBox(&form);
    cbb->SetParent(&form);
    // Entries added to an empty box select none of them.
    cbb->Items()->Add("甲");
    cbb->Items()->Add("乙");
    EXPECT_EQ(cbb->ItemIndex(), -1);
    EXPECT_EQ(cbb->Text(), "");
    // An editable box keeps its text when its entries are replaced.
    cbb->SetText("typed");
    cbb->Items()->Clear();
    EXPECT_EQ(cbb->Text(), "typed");
    cbb->Items()->Add("丙");
    EXPECT_EQ(cbb->Text(), "typed");
    EXPECT_EQ(cbb->ItemIndex(), -1);
    cbb->SetItemIndex(0);
    EXPECT_EQ(cbb->Text(), "丙");
    // A drop-down list filled anew shows no entry until one is chosen.
    auto* list = new TComboBox(&form);
    list->SetParent(&form);
    list->SetStyle(csDropDownList);
    list->Items()->SetCommaText("a,b");
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), "");
}

TEST(Controls, ListBoxSelectionAndMultiSelect) {
    TForm form(nullptr);
    auto* lb = new TListBox(&form);
    lb->SetParent(&form);
    lb->Items()->SetCommaText("one,two,three");
    int clicks = 0;
    lb->OnClick = [&](TObject*) { ++clicks; };
    lb->SetItemIndex(1);
    EXPECT_EQ(lb->ItemIndex(), 1);
    EXPECT_TRUE(lb->Selected(1));
    EXPECT_EQ(clicks, 0);
    lb->SetMultiSelect(true);
    lb->SetSelected(0, true);
    lb->SetSelected(2, true);
    lb->SetSelected(1, false);
    EXPECT_EQ(lb->SelCount(), 2);
    EXPECT_THROW(lb->Selected(5), EListError);
}

// Owner-drawn lists size their items from their canvas before anything is painted, so the canvas
// measures in the list's own font from the start.
TEST(Controls, ListBoxCanvasMeasuresInTheListsFont) {
    TForm form(nullptr);
    auto* lb = new TListBox(&form);
    lb->SetParent(&form);
    TBitmap probe(1, 1);
    for (int height : {-11, -24}) {
        lb->Font()->SetHeight(height);
        probe.Canvas()->Font()->Assign(*lb->Font());
        EXPECT_EQ(lb->Canvas()->TextHeight("Wg"), probe.Canvas()->TextHeight("Wg")) << height;
    }
}

TEST(Controls, TreeViewNodesKeepTextDataAndOrder) {
    TForm form(nullptr);
    auto* tv = new TTreeView(&form);
    tv->SetParent(&form);
    int estateA = 10, estateB = 20, building = 30;
    TTreeNode* a = tv->Items()->AddObject(nullptr, "小区A", &estateA);
    TTreeNode* b = tv->Items()->AddObject(nullptr, "小区B", &estateB);
    TTreeNode* ab = tv->Items()->AddChildObject(a, "1号楼", &building);
    tv->Items()->AddChild(a, "2号楼");
    EXPECT_EQ(tv->Items()->Count(), 4);
    EXPECT_EQ(tv->Items()->Item(1), ab);
    EXPECT_EQ(ab->Parent(), a);
    EXPECT_EQ(ab->Level(), 1);
    EXPECT_EQ(*static_cast<int*>(ab->Data()), 30);
    EXPECT_EQ(a->Count(), 2);
    EXPECT_EQ(a->GetNextSibling(), b);
    EXPECT_EQ(ab->GetNext()->Text(), "2号楼");
    EXPECT_EQ(b->AbsoluteIndex(), 3);

    std::vector<String> changes;
    tv->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n ? n->Text() : String("-")); };
    tv->SetSelected(ab);
    EXPECT_EQ(tv->Selected(), ab);
    EXPECT_TRUE(ab->Selected());
    a->Expand(false);
    EXPECT_TRUE(a->Expanded());
    a->Collapse(true);
    EXPECT_FALSE(a->Expanded());
    // Deleting the selected node's parent removes the children too.
    a->Delete();
    EXPECT_EQ(tv->Items()->Count(), 1);
    EXPECT_EQ(tv->Items()->GetFirstNode(), b);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), "1号楼");
    tv->Items()->Clear();
    EXPECT_EQ(tv->Items()->Count(), 0);
    EXPECT_EQ(tv->Selected(), nullptr);
}

TEST(Controls, TreeViewEditsANodesTextInPlace) {
    TForm form(nullptr);
    auto* tv = new TTreeView(&form);
    tv->SetParent(&form);
    TTreeNode* a = tv->Items()->AddChild(nullptr, "Style1");
    TTreeNode* b = tv->Items()->AddChild(nullptr, "Style2");
    std::vector<String> edited;
    bool allow = true;
    tv->OnEditing = [&](TObject*, TTreeNode*, bool& ok) { ok = allow; };
    tv->OnEdited = [&](TObject*, TTreeNode* n, String& s) {
        edited.push_back(n->Text() + ">" + s);
        if (s == "Style2") s = n->Text(); // refused: the old text stays
    };
    // Ended with the new text: the handler sees old and new, the node takes the new.
    ASSERT_TRUE(a->EditText());
    EXPECT_TRUE(tv->IsEditing());
    EXPECT_EQ(a, tv->EditingNode());
    EXPECT_EQ("Style1", tv->EditorText());
    tv->SetEditorText("Header");
    a->EndEdit(false);
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ("Header", a->Text());
    // Cancelled: no event, the text stays.
    ASSERT_TRUE(a->EditText());
    tv->SetEditorText("Other");
    a->EndEdit(true);
    EXPECT_EQ("Header", a->Text());
    // Refused by the handler.
    ASSERT_TRUE(a->EditText());
    tv->SetEditorText("Style2");
    b->EndEdit(false); // not the edited node: nothing
    EXPECT_TRUE(tv->IsEditing());
    a->EndEdit(false);
    EXPECT_EQ("Header", a->Text());
    EXPECT_EQ((std::vector<String>{"Style1>Header", "Header>Style2"}), edited);
    // Choosing another node ends the editing.
    ASSERT_TRUE(a->EditText());
    tv->SetEditorText("Head");
    tv->SetSelected(b);
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ("Head", a->Text());
    // Starting on another node ends the first; deleting the edited node cancels its editing.
    ASSERT_TRUE(a->EditText());
    tv->SetEditorText("Body");
    ASSERT_TRUE(b->EditText());
    EXPECT_EQ("Body", a->Text());
    b->Delete();
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ("", tv->EditorText());
    // The user's keys go to the editor: typing replaces the text, Enter ends, Esc cancels.
    form.Show();
    ASSERT_TRUE(a->EditText());
    SimulateTyping(tv, "Tower");
    EXPECT_EQ("Tower", tv->EditorText());
    SimulateKey(tv, VK_RETURN);
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ("Tower", a->Text());
    ASSERT_TRUE(a->EditText());
    SimulateTyping(tv, "Lost");
    SimulateKey(tv, VK_ESCAPE);
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ("Tower", a->Text());
    // Refused by OnEditing, or by a read-only tree.
    allow = false;
    EXPECT_FALSE(a->EditText());
    allow = true;
    tv->SetReadOnly(true);
    EXPECT_FALSE(a->EditText());
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ(5u, edited.size());
}

// Clearing a tree lets go of every node at once; a selected node going away is one change to none.
TEST(Controls, TreeViewClearReportsTheLostSelectionOnce) {
    TForm form(nullptr);
    auto* tv = new TTreeView(&form);
    tv->SetParent(&form);
    TTreeNode* root = tv->Items()->Add(nullptr, "数据");
    for (int i = 0; i < 3; ++i)
        tv->Items()->AddChild(tv->Items()->AddChild(root, "set" + std::to_string(i)), "field");
    std::vector<String> changes;
    tv->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n ? n->Text() : String("-")); };
    tv->Items()->Clear();
    EXPECT_TRUE(changes.empty()) << "nothing was selected";
    root = tv->Items()->Add(nullptr, "数据");
    TTreeNode* field = tv->Items()->AddChild(tv->Items()->AddChild(root, "set"), "field");
    tv->SetSelected(field);
    tv->Items()->Clear();
    EXPECT_EQ(changes, (std::vector<String>{"field", "-"}));
    EXPECT_EQ(tv->Items()->Count(), 0);
    EXPECT_EQ(tv->Selected(), nullptr);
    EXPECT_EQ(tv->Items()->GetFirstNode(), nullptr);
    // The tree fills again afterwards.
    TTreeNode* again = tv->Items()->Add(nullptr, "again");
    tv->SetSelected(again);
    EXPECT_EQ(tv->Selected(), again);
    EXPECT_EQ(tv->Items()->Count(), 1);
    // A node being edited goes with the others: the edit is taken back, not ended on a lost node.
    int edits = 0;
    tv->OnEdited = [&](TObject*, TTreeNode*, String&) { ++edits; };
    ASSERT_TRUE(again->EditText());
    tv->SetEditorText("renamed");
    tv->Items()->Clear();
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ(tv->EditingNode(), nullptr);
    Application()->ProcessMessages();
    EXPECT_EQ(edits, 0);
}

TEST(Controls, StatusBarPanelsAndSimpleText) {
    TForm form(nullptr);
    form.SetClientWidth(400);
    auto* sb = new TStatusBar(&form);
    sb->SetParent(&form);
    TStatusPanel* p0 = sb->AddPanel();
    p0->SetWidth(120);
    p0->SetText("操作员: admin");
    TStatusPanel* p1 = sb->AddPanel();
    p1->SetWidth(100);
    p1->SetText("2024-01-01");
    EXPECT_EQ(sb->PanelCount(), 2);
    EXPECT_EQ(sb->Panels(1)->Text(), "2024-01-01");
    EXPECT_EQ(sb->Align(), alBottom);
    EXPECT_EQ(sb->Width(), 400);
    // The last panel reaches the right edge.
    EXPECT_EQ(sb->PanelRect(0), Rect(0, 0, 120, sb->Height()));
    EXPECT_EQ(sb->PanelRect(1), Rect(120, 0, 400, sb->Height()));
    sb->SetSimplePanel(true);
    sb->SetSimpleText("就绪");
    EXPECT_EQ(sb->SimpleText(), "就绪");
    EXPECT_THROW(sb->Panels(2), EListError);
}

TEST(Controls, CheckBoxAndRadioGroupRunClickOnChange) {
    TForm form(nullptr);
    auto* chk = new TCheckBox(&form);
    chk->SetParent(&form);
    int clicks = 0;
    chk->OnClick = [&](TObject*) { ++clicks; };
    chk->SetChecked(true);
    chk->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(chk->State(), cbChecked);
    form.Show();
    SimulateKey(chk, VK_SPACE);
    EXPECT_FALSE(chk->Checked());
    EXPECT_EQ(clicks, 2);

    auto* rg = new TRadioGroup(&form);
    rg->SetParent(&form);
    rg->Items()->SetCommaText("现金,支票,预收款");
    rg->SetColumns(3);
    rg->SetItemIndex(1);
    EXPECT_TRUE(rg->Buttons(1)->Checked());
    rg->Buttons(2)->SetChecked(true);
    EXPECT_EQ(rg->ItemIndex(), 2);
    EXPECT_FALSE(rg->Buttons(1)->Checked());
}

TEST(Controls, PageControlSwitchesPagesAndHidesTabs) {
    TForm form(nullptr);
    auto* pc = new TPageControl(&form);
    pc->SetParent(&form);
    auto* p1 = new TTabSheet(&form);
    p1->SetPageControl(pc);
    p1->SetCaption("基本");
    auto* p2 = new TTabSheet(&form);
    p2->SetPageControl(pc);
    p2->SetCaption("其他");
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(pc->ActivePage(), p1);
    EXPECT_TRUE(p1->Visible());
    pc->SetActivePageIndex(1);
    EXPECT_EQ(pc->ActivePage(), p2);
    EXPECT_FALSE(p1->Visible());
    p1->SetTabVisible(false);
    EXPECT_EQ(p1->TabIndex(), -1);
    EXPECT_EQ(p2->TabIndex(), 0);
    bool allow = false;
    int changes = 0;
    pc->OnChanging = [&](TObject*, bool& a) { a = allow; };
    pc->OnChange = [&](TObject*) { ++changes; };
    p1->SetTabVisible(true);
    pc->SelectNextPage(true);
    EXPECT_EQ(pc->ActivePage(), p2);
    allow = true;
    pc->SelectNextPage(true);
    EXPECT_EQ(pc->ActivePage(), p1);
    EXPECT_EQ(changes, 1);
    delete p1;
    EXPECT_EQ(pc->PageCount(), 1);
    EXPECT_EQ(pc->ActivePage(), p2);
}

TEST(Controls, ProgressBarAndScrollBarKeepTheirRanges) {
    TForm form(nullptr);
    auto* pb = new TProgressBar(&form);
    pb->SetParent(&form);
    pb->SetMax(25);
    pb->StepIt();
    pb->StepIt();
    EXPECT_EQ(pb->Position(), 20);
    pb->StepIt();
    EXPECT_EQ(pb->Position(), 0);
    pb->SetPosition(99);
    EXPECT_EQ(pb->Position(), 25);

    auto* sb = new TScrollBar(&form);
    sb->SetParent(&form);
    sb->SetParams(0, 0, 99);
    sb->SetPageSize(10);
    sb->SetPosition(200);
    EXPECT_EQ(sb->Position(), 90); // Max - PageSize + 1
    EXPECT_THROW(sb->SetParams(0, 10, 5), EInvalidOperation);
}

TEST(Controls, ListViewReportColumnsAndItems) {
    TForm form(nullptr);
    auto* lv = new TListView(&form);
    lv->SetParent(&form);
    lv->SetViewStyle(vsReport);
    lv->AddColumn()->SetCaption("编号");
    lv->AddColumn()->SetCaption("名称");
    int data = 7;
    TListItem* it = lv->AddItem();
    it->SetCaption("001");
    it->SubItems()->Add("水费");
    it->SetData(&data);
    lv->AddItem()->SetCaption("002");
    std::vector<String> selected;
    lv->OnSelectItem = [&](TObject*, TListItem* i, bool s) {
        if (s) selected.push_back(i->Caption());
    };
    lv->SetSelected(it);
    EXPECT_EQ(lv->Selected(), it);
    EXPECT_EQ(lv->ItemCount(), 2);
    EXPECT_EQ(it->SubItems()->Strings(0), "水费");
    EXPECT_EQ(*static_cast<int*>(lv->Items(0)->Data()), 7);
    lv->SetCheckboxes(true);
    it->SetChecked(true);
    EXPECT_TRUE(it->Checked());
    lv->DeleteItem(0);
    EXPECT_EQ(lv->Items(0)->Caption(), "002");
}

TEST(Controls, DateTimePickerKeepsDateAndTimeParts) {
    TForm form(nullptr);
    auto* dtp = new TDateTimePicker(&form);
    dtp->SetParent(&form);
    dtp->SetDateTime(45000.5);
    dtp->SetDate(45010.25);
    EXPECT_DOUBLE_EQ(dtp->DateTime(), 45010.5);
    dtp->SetKind(dtkTime);
    dtp->SetTime(0.75);
    EXPECT_DOUBLE_EQ(dtp->DateTime(), 45010.75);
    dtp->SetShowCheckbox(true);
    dtp->SetChecked(false);
    EXPECT_FALSE(dtp->Checked());
}

namespace {
// Where a picker's check box shows: at its left edge, the height of a check box, in the middle.
TRect PickerBox(TDateTimePicker* dtp) {
    return TRect(3, dtp->Height() / 2 - 6, 17, dtp->Height() / 2 + 6);
}
// The picker's check box area as drawn.
std::vector<TColor> BoxPixels(TDateTimePicker* dtp) {
    TBitmap bmp;
    GrabControl(dtp, bmp);
    const TRect r = PickerBox(dtp);
    std::vector<TColor> pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            pixels.push_back(bmp.Pixel(x, y));
    return pixels;
}
} // namespace

// A picker with a check box shows it; a click on it or Space toggles it and raises OnChange; an
// unticked date takes no input, a ticked one does.
TEST(Controls, DateTimePickerCheckboxTogglesByClickAndSpace) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 100);
    auto* dtp = new TDateTimePicker(&form);
    dtp->SetParent(&form);
    dtp->SetBounds(10, 10, 130, 22);
    dtp->SetFormat("yyyy-MM-dd");
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    other->SetBounds(10, 50, 100, 21);
    form.Show();
    dtp->SetDate(46096); // 2026-03-15
    const std::vector<TColor> without = BoxPixels(dtp);
    dtp->SetShowCheckbox(true);
    dtp->SetChecked(false);
    const TRect box = PickerBox(dtp);
    const std::vector<TColor> unticked = BoxPixels(dtp);
    EXPECT_NE(unticked, without) << "the box shows at the left edge";
    EXPECT_NE(std::count(unticked.begin(), unticked.end(), unticked.front()),
              static_cast<std::ptrdiff_t>(unticked.size()))
        << "the box is drawn";
    int changes = 0;
    dtp->OnChange = [&](TObject*) { ++changes; };

    // Unticked: the date takes neither arrows nor digits.
    dtp->SetFocus();
    SimulateKey(dtp, VK_UP);
    SimulateTyping(dtp, "2027");
    EXPECT_EQ(dtp->Date(), 46096);
    EXPECT_EQ(changes, 0);

    SimulateClick(dtp, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    EXPECT_TRUE(dtp->Checked());
    EXPECT_TRUE(dtp->Enabled());
    EXPECT_EQ(changes, 1);
    EXPECT_NE(BoxPixels(dtp), unticked) << "the tick is drawn";
    EXPECT_EQ(dtp->Date(), 46096);
    // Ticked: the date takes the arrows.
    SimulateKey(dtp, VK_UP);
    EXPECT_NE(dtp->Date(), 46096);
    EXPECT_EQ(changes, 2);

    SimulateKey(dtp, VK_SPACE);
    EXPECT_FALSE(dtp->Checked());
    EXPECT_EQ(changes, 3);
    SimulateKey(dtp, VK_SPACE);
    EXPECT_TRUE(dtp->Checked());
    EXPECT_EQ(changes, 4);
    // Set by the program: no change event, as with the platform's picker.
    dtp->SetChecked(false);
    EXPECT_EQ(changes, 4);
    // A disabled picker does not toggle.
    dtp->SetEnabled(false);
    SimulateClick(dtp, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    EXPECT_FALSE(dtp->Checked());
}

TEST(Controls, ToolButtonsGroupAndFollowActions) {
    TForm form(nullptr);
    auto* tb = new TToolBar(&form);
    tb->SetParent(&form);
    auto* b1 = new TToolButton(&form);
    b1->SetParent(tb);
    auto* b2 = new TToolButton(&form);
    b2->SetParent(tb);
    for (TToolButton* b : {b1, b2}) {
        b->SetStyle(tbsCheck);
        b->SetGrouped(true);
    }
    b1->Click();
    EXPECT_TRUE(b1->Down());
    b2->Click();
    EXPECT_TRUE(b2->Down());
    EXPECT_FALSE(b1->Down());
    b2->Click(); // the last one down stays down without AllowAllUp
    EXPECT_TRUE(b2->Down());
    EXPECT_EQ(tb->ButtonCount(), 2);
}

TEST(Controls, ADropDownButtonWithoutAHandlerOpensItsMenu) {
    TForm form(nullptr);
    auto* tb = new TToolBar(&form);
    tb->SetParent(&form);
    auto* b = new TToolButton(&form);
    b->SetParent(tb);
    b->SetStyle(tbsDropDown);
    auto* menu = new TPopupMenu(&form);
    int chosen = 0, clicks = 0;
    for (int i = 1; i <= 2; ++i) {
        auto* mi = new TMenuItem(&form);
        mi->SetCaption(i == 1 ? "One" : "Two");
        mi->OnClick = [&chosen, i](TObject*) { chosen = i; };
        menu->Items()->Add(mi);
    }
    b->SetDropdownMenu(menu);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.MenuItem("Two");
    b->Click();
    EXPECT_EQ(chosen, 2);
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_EQ(user.Requests()[0].Kind, TInteractionKind::PopupMenu);
    // With a handler of its own the button runs that instead.
    b->OnClick = [&clicks](TObject*) { ++clicks; };
    b->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(user.Requests().size(), 1u);
}

// A drop-down button with a handler of its own (打印 with its second formats): a click on its
// arrow shows the menu, a click on the button runs the handler.
TEST(Controls, TheArrowOfADropDownButtonOpensItsMenu) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* tb = new TToolBar(&form);
    tb->SetParent(&form);
    tb->SetBounds(0, 0, 300, 40);
    auto* b = new TToolButton(&form);
    b->SetParent(tb);
    b->SetCaption("打印");
    b->SetStyle(tbsDropDown);
    b->SetBounds(0, 0, 70, 36);
    auto* menu = new TPopupMenu(&form);
    String chosen;
    int clicks = 0;
    for (const char* caption : {"打印格式一", "打印格式二"}) {
        auto* mi = new TMenuItem(&form);
        mi->SetCaption(caption);
        mi->OnClick = [&chosen, caption](TObject*) { chosen = caption; };
        menu->Items()->Add(mi);
    }
    b->SetDropdownMenu(menu);
    b->OnClick = [&clicks](TObject*) { ++clicks; };
    form.Show();
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.MenuItem("打印格式二");
    SimulateClick(b, b->Width() - 4, b->Height() / 2);
    EXPECT_EQ(chosen, "打印格式二");
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_EQ(user.Requests()[0].Kind, TInteractionKind::PopupMenu);
    EXPECT_EQ(user.Requests()[0].Items, (std::vector<String>{"打印格式一", "打印格式二"}));
    // Below the button.
    EXPECT_EQ(user.Requests()[0].Position, b->ClientToScreen(TPoint(0, b->Height())));
    // The button's own part runs its handler.
    SimulateClick(b, 10, b->Height() / 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(user.Requests().size(), 1u);
    // A disabled button shows nothing.
    b->SetEnabled(false);
    SimulateClick(b, b->Width() - 4, b->Height() / 2);
    EXPECT_EQ(user.Requests().size(), 1u);
}

// A tool bar that takes the keyboard: Tab reaches it, the arrows move the hot button over the
// enabled buttons (past separators and disabled ones), Space presses it, Down, Alt+Down and F4 open
// a drop-down button's menu; the hot button goes when the keyboard leaves.
TEST(Controls, AToolBarWithTheKeyboardPressesItsButtonsAndOpensTheirMenus) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 120);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 60, 100, 24);
    auto* tb = new TToolBar(&form);
    tb->SetParent(&form);
    tb->SetTabStop(true);
    int queries = 0;
    String chosen;
    auto add = [&](const char* caption, TToolButtonStyle style) {
        auto* b = new TToolButton(&form);
        b->SetParent(tb);
        b->SetCaption(caption);
        b->SetStyle(style);
        return b;
    };
    TToolButton* query = add("查询", tbsButton);
    query->OnClick = [&queries](TObject*) { ++queries; };
    add("", tbsSeparator);
    add("首项", tbsButton)->SetEnabled(false);
    TToolButton* print = add("打印", tbsDropDown);
    print->OnClick = [&chosen](TObject*) { chosen = "打印"; };
    auto* menu = new TPopupMenu(&form);
    for (const char* caption : {"打印格式二", "打印列表"}) {
        auto* mi = new TMenuItem(&form);
        mi->SetCaption(caption);
        mi->OnClick = [&chosen, caption](TObject*) { chosen = caption; };
        menu->Items()->Add(mi);
    }
    print->SetDropdownMenu(menu);
    form.Show();
    edit->SetFocus();
    EXPECT_EQ(tb->HotButton(), -1);
    SimulateKey(edit, VK_TAB);
    EXPECT_TRUE(tb->Focused());
    EXPECT_EQ(tb->HotButton(), query->Index());
    SimulateKey(tb, VK_SPACE);
    EXPECT_EQ(queries, 1);
    SimulateKey(tb, VK_RIGHT);
    EXPECT_EQ(tb->HotButton(), print->Index());
    SimulateKey(tb, VK_RIGHT); // the last one stays
    EXPECT_EQ(tb->HotButton(), print->Index());
    TScriptedResponder user;
    TInteractionScope scope(user);
    const std::pair<Word, TShiftState> openers[] = {
        {VK_DOWN, TShiftState()}, {VK_DOWN, TShiftState{ssAlt}}, {VK_F4, TShiftState()}};
    for (const auto& [key, shift] : openers) {
        chosen.clear();
        user.MenuItem("打印列表");
        SimulateKey(tb, key, shift);
        EXPECT_EQ(chosen, "打印列表") << key;
    }
    ASSERT_EQ(user.Requests().size(), 3u);
    EXPECT_EQ(user.Requests()[0].Items, (std::vector<String>{"打印格式二", "打印列表"}));
    SimulateKey(tb, VK_RETURN);
    EXPECT_EQ(chosen, "打印");
    SimulateKey(tb, VK_LEFT);
    EXPECT_EQ(tb->HotButton(), query->Index());
    SimulateKey(tb, VK_TAB);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(tb->HotButton(), -1);
}

// A simulated click does what the user's click does before the control sees it: a text box, a
// list, a button clicked takes the focus; a label or a panel clicked leaves it where it was.
TEST(Controls, ASimulatedClickGivesTheFocusAsTheUsersClickDoes) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 200);
    auto* first = new TEdit(&form);
    first->SetParent(&form);
    first->SetBounds(10, 10, 100, 24);
    auto* second = new TEdit(&form);
    second->SetParent(&form);
    second->SetBounds(10, 40, 100, 24);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetBounds(120, 10, 100, 80);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(230, 10, 80, 24);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(10, 100, 80, 16);
    label->SetCaption("业主姓名：");
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(230, 100, 80, 60);
    form.Show();
    first->SetFocus();
    for (TWinControl* taker : std::vector<TWinControl*>{second, list, button, first}) {
        SimulateClick(taker, 5, 5);
        EXPECT_TRUE(taker->Focused()) << taker->ClassName();
        EXPECT_EQ(form.ActiveControl(), taker) << taker->ClassName();
    }
    SimulateClick(label, 5, 5);
    SimulateClick(panel, 5, 5);
    EXPECT_TRUE(first->Focused());
}

TEST(Controls, ToolBarPlacesItsComboBoxesInTheRowWhenAsked) {
    TForm form(nullptr);
    auto* tb = new TToolBar(&form);
    tb->SetParent(&form);
    auto* b1 = new TToolButton(&form);
    b1->SetParent(tb);
    auto* combo = new TComboBox(&form);
    combo->SetParent(tb);
    combo->SetBounds(0, 0, 60, 21);
    auto* b2 = new TToolButton(&form);
    b2->SetParent(tb);
    tb->ArrangeButtons();
    EXPECT_EQ(b2->Left(), 23) << "without the option only the buttons are placed";
    EXPECT_EQ(combo->Left(), 0);
    tb->SetArrangeControls(true);
    EXPECT_EQ(b1->Left(), 0);
    EXPECT_EQ(combo->Left(), 23);
    EXPECT_EQ(combo->Width(), 60);
    EXPECT_EQ(b2->Left(), 83);
    combo->SetVisible(false);
    tb->ArrangeButtons();
    EXPECT_EQ(b2->Left(), 23);
}

// A button with Wrap ends its row: a vertical bar wraps after every button, and a hidden one
// leaves no gap once the bar is arranged again.
TEST(Controls, ToolBarStartsANewRowAfterAWrappedButton) {
    TForm form(nullptr);
    auto* tb = new TToolBar(&form);
    tb->SetParent(&form);
    tb->SetAlign(alLeft);
    tb->SetWidth(27);
    std::vector<TToolButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TToolButton(&form);
        b->SetWrap(true);
        b->SetParent(tb);
        buttons.push_back(b);
    }
    tb->ArrangeButtons();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->Left(), 0) << i;
        EXPECT_EQ(buttons[i]->Top(), 2 + 22 * i) << i;
    }
    buttons[1]->SetVisible(false);
    tb->ArrangeButtons();
    EXPECT_EQ(buttons[2]->Top(), 2 + 22);
    buttons[0]->SetWrap(false);
    EXPECT_EQ(buttons[2]->Left(), 23) << "the row goes on after a button without Wrap";
    EXPECT_EQ(buttons[2]->Top(), 2);
}

TEST(Controls, FormPictureShowsItsControls) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 50, 40);
    panel->SetColor(clRed);
    panel->SetBevelOuter(bvNone);
    form.Show();
    TBitmap bmp;
    GrabControl(&form, bmp);
    EXPECT_EQ(bmp.Width(), 200);
    EXPECT_EQ(bmp.Height(), 100);
    EXPECT_EQ(bmp.Pixel(30, 30), clRed);
    EXPECT_NE(bmp.Pixel(100, 80), clRed);
    auto file = std::filesystem::temp_directory_path() / "orv_form_shot.png";
    EXPECT_TRUE(SaveControlAsPng(&form, file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
}

// Keys sent one after the other, the first to a control inside a panel and the next to the panel
// itself, are two keys: the second is not taken for the first going on to the parent.
TEST(Controls, AKeyForAParentAfterAKeyForItsChildReachesTheParent) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* edit = new TEdit(&form);
    edit->SetParent(panel);
    std::vector<Word> panelKeys;
    panel->OnKeyDown = [&](TObject*, Word& key, TShiftState) { panelKeys.push_back(key); };
    form.Show();
    edit->SetFocus();
    for (Word key : {Word(VK_DOWN), Word(VK_UP)}) {
        SimulateKey(edit, VK_END);
        SimulateKey(panel, key);
    }
    SimulateTyping(edit, "a");
    SimulateKey(panel, VK_DOWN);
    EXPECT_EQ(panelKeys, (std::vector<Word>{VK_DOWN, VK_UP, VK_DOWN}));
}
