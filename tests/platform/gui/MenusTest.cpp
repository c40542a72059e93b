// Drop-down menus as the user opens them: "-" items are separator lines that follow Visible, and
// an MDI frame's window menu ends with the list of its open child windows.
#include "gui/Menus.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<String> Captions(const std::vector<TMenuEntry>& entries) {
    std::vector<String> out;
    for (const TMenuEntry& e : entries)
        out.push_back(e.Separator ? String("-") : (e.Checked ? "*" : "") + e.Caption);
    return out;
}

} // namespace

TEST(Menus, ADashItemIsASeparatorLineWithoutTextThatFollowsVisible) {
    TForm form(nullptr);
    TMainMenu menu(&form);
    TMenuItem* file = NewItem(&form, "&File", scNone, false, true, nullptr);
    menu.Items()->Add(file);
    file->Add(NewItem(&form, "&Open", scNone, false, true, nullptr));
    TMenuItem* line = NewLine(&form);
    file->Add(line);
    file->Add(NewItem(&form, "E&xit", scNone, false, true, nullptr));
    form.SetMenu(&menu);

    std::vector<TMenuEntry> entries = SimulateMenuOpen(file);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[1].Separator);
    EXPECT_EQ(entries[1].Caption, "");
    EXPECT_FALSE(entries[0].Separator);
    EXPECT_EQ(entries[0].Caption, "&Open");

    line->SetVisible(false);
    EXPECT_EQ(Captions(SimulateMenuOpen(file)), (std::vector<String>{"&Open", "E&xit"}));
    // An item that becomes "-" turns into a line, and back.
    line->SetVisible(true);
    file->Items(2)->SetCaption("-");
    EXPECT_EQ(Captions(SimulateMenuOpen(file)), (std::vector<String>{"&Open", "-", "-"}));
    file->Items(2)->SetCaption("Quit");
    EXPECT_EQ(Captions(SimulateMenuOpen(file)), (std::vector<String>{"&Open", "-", "Quit"}));
}

namespace {

class WindowMenu : public testing::Test {
protected:
    void SetUp() override {
        FPrevious = Application()->MainForm();
        Frame = std::make_unique<TForm>(nullptr);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBounds(0, 0, 800, 600);
        Menu = new TMainMenu(Frame.get());
        Window = NewItem(Frame.get(), "窗体", scNone, false, true, nullptr);
        Menu->Items()->Add(Window);
        Window->Add(
            NewItem(Frame.get(), "重叠", scNone, false, true, [this](TObject*) { Frame->Cascade(); }));
        Frame->SetMenu(Menu);
        Application()->SetMainForm(Frame.get());
        Frame->Show();
    }
    void TearDown() override {
        Frame.reset();
        Application()->SetMainForm(FPrevious);
    }
    TForm* Child(const String& caption) {
        auto* child = new TForm(Frame.get()); // freed with the frame
        child->SetFormStyle(fsMDIChild);
        child->SetCaption(caption);
        child->SetBounds(10, 10, 200, 150);
        child->Show();
        return child;
    }
    std::unique_ptr<TForm> Frame;
    TMainMenu* Menu = nullptr;
    TMenuItem* Window = nullptr;

private:
    TCustomForm* FPrevious = nullptr;
};

} // namespace

TEST_F(WindowMenu, TheFrameListsItsChildrenBelowTheItemsWithTheActiveOneChecked) {
    // No window menu: the items alone.
    TForm* first = Child("桌面");
    EXPECT_EQ(Captions(SimulateMenuOpen(Window)), (std::vector<String>{"重叠"}));

    Frame->SetWindowMenu(Window);
    EXPECT_EQ(Frame->WindowMenu(), Window);
    TForm* second = Child("房产住户");
    ASSERT_EQ(Frame->ActiveMDIChild(), second);
    EXPECT_EQ(Captions(SimulateMenuOpen(Window)),
              (std::vector<String>{"重叠", "-", "&1 桌面", "*&2 房产住户"}));
    // Opening again does not add the list twice.
    EXPECT_EQ(SimulateMenuOpen(Window).size(), 4u);

    // Choosing an entry activates that child.
    SimulateMenuChoice(Window, 2);
    EXPECT_EQ(Frame->ActiveMDIChild(), first);
    EXPECT_EQ(Captions(SimulateMenuOpen(Window)),
              (std::vector<String>{"重叠", "-", "*&1 桌面", "&2 房产住户"}));

    // Hidden and freed children leave the list; without children there is no separator either.
    second->Hide();
    EXPECT_EQ(Captions(SimulateMenuOpen(Window)).size(), 3u);
    delete second;
    delete first;
    EXPECT_EQ(Captions(SimulateMenuOpen(Window)), (std::vector<String>{"重叠"}));

    // The list goes when the window menu is taken away.
    Child("桌面");
    EXPECT_EQ(SimulateMenuOpen(Window).size(), 3u);
    Frame->SetWindowMenu(nullptr);
    EXPECT_EQ(Captions(SimulateMenuOpen(Window)), (std::vector<String>{"重叠"}));
}

TEST_F(WindowMenu, AFreedWindowMenuIsForgotten) {
    Frame->SetWindowMenu(Window);
    Child("桌面");
    EXPECT_EQ(SimulateMenuOpen(Window).size(), 3u);
    delete Window;
    EXPECT_EQ(Frame->WindowMenu(), nullptr);
}

// Items added to a menu's top level, at the end or in between, show in their places: in a
// pop-up menu's list and in the window's menu bar (which drops down each of them).
TEST(Menus, TopLevelItemsShowInTheirPlacesAsTheyAreInsertedAndRemoved) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    TPopupMenu popup(&form);
    TMenuItem* root = popup.Items();
    root->Add(NewItem(&form, "b", scNone, false, true, nullptr));
    root->Add(NewItem(&form, "d", scNone, false, true, nullptr));
    root->Insert(0, NewItem(&form, "a", scNone, false, true, nullptr));
    root->Insert(2, NewItem(&form, "c", scNone, false, true, nullptr));
    EXPECT_EQ(Captions(SimulateMenuOpen(root)), (std::vector<String>{"a", "b", "c", "d"}));
    root->Delete(1);
    EXPECT_EQ(Captions(SimulateMenuOpen(root)), (std::vector<String>{"a", "c", "d"}));

    TMainMenu menu(&form);
    auto dropDown = [&form](const char* caption) {
        TMenuItem* item = NewItem(&form, caption, scNone, false, true, nullptr);
        item->Add(NewItem(&form, String(caption) + " entry", scNone, false, true, nullptr));
        return item;
    };
    TMenuItem* file = dropDown("File");
    menu.Items()->Add(file);
    form.SetMenu(&menu);
    form.Show();
    TMenuItem* help = dropDown("Help");
    menu.Items()->Add(help);
    TMenuItem* edit = dropDown("Edit");
    menu.Items()->Insert(1, edit);
    for (TMenuItem* item : {file, edit, help}) {
        EXPECT_TRUE(SimulateMenuDropDown(item)) << item->Caption();
        SimulateMenuClose(item);
    }
    // A caption changed within a drop-down leaves the bar's entries in place.
    file->Items(0)->SetCaption("Open");
    EXPECT_EQ(Captions(SimulateMenuOpen(file)), std::vector<String>{"Open"});
    EXPECT_TRUE(SimulateMenuDropDown(help));
    SimulateMenuClose(help);
    menu.Items()->Remove(edit);
    EXPECT_FALSE(SimulateMenuDropDown(edit));
    EXPECT_TRUE(SimulateMenuDropDown(help));
    SimulateMenuClose(help);
    delete edit;
}

// A walk clicks a menu entry where it shows: a bar's entry while the window shows, an entry of a
// drop-down only while that is open, and a hidden entry nowhere.
TEST(Menus, EntriesShowOnTheScreenOnlyWhereTheyCanBeClicked) {
    TForm form(nullptr);
    form.SetBounds(40, 30, 400, 300);
    TMainMenu menu(&form);
    TMenuItem* file = NewItem(&form, "File", scNone, false, true, nullptr);
    TMenuItem* open = NewItem(&form, "Open", scNone, false, true, nullptr);
    TMenuItem* hidden = NewItem(&form, "Hidden", scNone, false, true, nullptr);
    TMenuItem* save = NewItem(&form, "Save", scNone, false, true, nullptr);
    for (TMenuItem* item : {open, hidden, save})
        file->Add(item);
    hidden->SetVisible(false);
    menu.Items()->Add(file);
    form.SetMenu(&menu);
    EXPECT_EQ(MenuEntryScreenRect(file).Width(), 0) << "the window does not show yet";
    form.Show();

    const TRect bar = MenuEntryScreenRect(file);
    EXPECT_GT(bar.Width(), 0);
    EXPECT_GT(bar.Height(), 0);
    EXPECT_GE(bar.Left, 40);
    EXPECT_GE(bar.Top, 30);
    EXPECT_EQ(MenuEntryScreenRect(open).Width(), 0) << "its drop-down is closed";

    ASSERT_TRUE(SimulateMenuDropDown(file));
    const TRect first = MenuEntryScreenRect(open);
    const TRect last = MenuEntryScreenRect(save);
    EXPECT_GT(first.Width(), 0);
    EXPECT_GE(first.Top, bar.Bottom - 1) << "the drop-down opens under its bar entry";
    EXPECT_GE(last.Top, first.Bottom);
    EXPECT_EQ(MenuEntryScreenRect(hidden).Width(), 0);
    SimulateMenuClose(file);
    EXPECT_EQ(MenuEntryScreenRect(save).Width(), 0);
    EXPECT_EQ(MenuEntryScreenRect(nullptr).Width(), 0);
}

// A tool button and a menu item take their action's picture, and follow it while they show it;
// a picture given to them after stays when the action changes (its enabling, its caption).
TEST(ActionPictures, AnOwnPictureStaysWhenTheActionChanges) {
    TForm form(nullptr);
    auto* list = new TActionList(&form);
    auto* action = new TAction(&form);
    action->SetActionList(list);
    action->SetImageIndex(94);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    auto* linked = new TToolButton(&form);
    linked->SetParent(bar);
    linked->SetAction(action);
    auto* own = new TToolButton(&form);
    own->SetParent(bar);
    own->SetAction(action);
    own->SetImageIndex(17);
    TMainMenu menu(&form);
    auto* item = new TMenuItem(&menu);
    item->SetAction(action);
    item->SetImageIndex(17);
    menu.Items()->Add(item);
    EXPECT_EQ(linked->ImageIndex(), 94);

    action->SetEnabled(false);
    action->SetCaption("群组");
    EXPECT_EQ(own->ImageIndex(), 17);
    EXPECT_EQ(item->ImageIndex(), 17);
    EXPECT_FALSE(own->Enabled());
    EXPECT_FALSE(item->Enabled());
    action->SetImageIndex(95);
    EXPECT_EQ(linked->ImageIndex(), 95); // still the action's
    EXPECT_EQ(own->ImageIndex(), 17);
}
