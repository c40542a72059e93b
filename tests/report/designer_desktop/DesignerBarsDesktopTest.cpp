// The designer's tool bars, menus and tools on a real display (Xvfb with a window manager), as a
// user meets them: every tool bar turned on from 视图 › 工具栏 shows all its buttons docked; a
// frame button clicked on a floating tool bar is undone by Ctrl+Z at once; the zoom tool zooms out
// with the right and the middle button, without the page menu; and the bars, the 绘制 menu, the
// band menu and the main menus are kept as pictures in ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"

#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "gui/Screenshot.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrRes.h"
#include "rtl/Registry.h"

#include "../../TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DesignerBarsOnScreen : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // The designer keeps its layout in the registry: a first start, and none left behind.
        TRegistry::SetStorageFile(Files.File("registry.ini"));
        vrDesignerStartUp();
        RegisterScriptTemplates();
        Houses->Open();
        Form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
        Form->Show();
        ASSERT_TRUE(AwaitWindow(Form.get()));
        AwaitWindowsPlaced();
    }
    void TearDown() override {
        if (Form) Form->SetModified(false);
        Form.reset();
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    // A text object on the new report's master data band, selected by a click.
    TvrMemoView* ClickedText() {
        Form->NewReport();
        auto* master = dynamic_cast<TvrBand*>(Report->FindObject("MasterData1"));
        if (!master) return nullptr;
        auto* memo = new TvrMemoView(master);
        memo->CreateUniqueName();
        memo->SetBounds(40, master->Top() + 2, 160, 18.89765);
        Form->RebuildObjectLists();
        Form->SetModified(true); // as an insertion does: the undo step
        TvrDesignerWorkspace* ws = Form->Workspace;
        RealClick(ws, Px(memo->AbsLeft() + 10), Px(memo->AbsTop() + 6));
        return memo;
    }
    int Px(Extended units) const { return static_cast<int>(std::nearbyint(units * Form->Workspace->Scale)); }

    TempDir Files;
    std::unique_ptr<TvrDesignerForm> Form;
};

void BarsShot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "designer-bars-" + name + ".png")) << name;
}

TRect ShownRect(TControl* c) {
    const TPoint p = c->ClientToScreen(TPoint(0, 0));
    return TRect(p.X, p.Y, p.X + c->Width(), p.Y + c->Height());
}

// The popup menu the click on the control opens, as it shows on the screen: its picture is taken,
// then Esc closes it.
void ShootPopup(TControl* control, const String& name) {
    // The timer ticks in the menu's own loop too; once the menu shows, the picture is taken when
    // the screen rests.
    TTimer timer(nullptr);
    timer.SetInterval(20);
    bool shot = false;
    timer.OnTimer = [&](TObject*) {
        if (!PopupShown()) return;
        timer.SetEnabled(false);
        BarsShot(name);
        shot = true;
        RealKey(VK_ESCAPE);
    };
    timer.SetEnabled(true);
    RealClick(control, 5, 5);
    EXPECT_TRUE(shot) << name << ": no menu";
}

// 视图 › 工具栏 opened from the keyboard, as a user who knows the menus does: Alt+V opens 视图
// with its first entry (工具栏) lit, the right arrow opens 工具栏's entries with the first lit.
void OpenToolBarsMenuByKeys() {
    RealKey('V', TShiftState{ssAlt});
    Await("the 视图 menu to open", [] { return PopupShown(); });
    RealKey(VK_RIGHT);
}

} // namespace

// The tool bars the user turns on from 视图 › 工具栏 dock in the bar at the top as wide as their
// buttons: every button of each shows within its bar and within the window, the align bar's
// twelve as well (it used to dock 36 pixels wide, showing 齐左 alone).
TEST_F(DesignerBarsOnScreen, EveryToolBarTurnedOnShowsAllItsButtonsDocked) {
    // The menu opened once shows which bars are on (it checks them as it opens); Esc closes it.
    OpenToolBarsMenuByKeys();
    std::vector<TMenuItem*> shown; // the entries the arrow keys move through, in order
    for (int i = 0; i < Form->ToolbarsMI->Count(); ++i) {
        TMenuItem* item = Form->ToolbarsMI->Items(i);
        if (item->Visible() && item->Enabled() && !item->IsLine()) shown.push_back(item);
    }
    std::vector<size_t> off;
    for (size_t i = 0; i < shown.size(); ++i)
        if (!shown[i]->Checked()) off.push_back(i);
    RealKey(VK_ESCAPE);
    RealKey(VK_ESCAPE);
    Await("the 视图 menu to close", [] { return !PopupShown(); });
    // Each bar that is off turned on: the menu opened again, the down arrow to its entry, Enter.
    for (const size_t i : off) {
        SCOPED_TRACE(shown[i]->Caption());
        OpenToolBarsMenuByKeys();
        for (size_t down = 0; down < i; ++down) RealKey(VK_DOWN);
        RealKey(VK_RETURN);
        Await("the menu to close", [] { return !PopupShown(); });
        EXPECT_TRUE(shown[i]->Checked());
    }
    AwaitWindowsPlaced();
    ASSERT_TRUE(Form->AlignTB->Visible());
    const TRect top = ShownRect(Form->DockTop);
    for (TToolBar* bar : Form->LayoutToolBars()) {
        if (!bar->Visible()) continue;
        SCOPED_TRACE(bar->Name());
        EXPECT_EQ(bar->HostDockSite(), Form->DockTop);
        const TRect shown = ShownRect(bar);
        int buttons = 0;
        for (int i = 0; i < bar->ButtonCount(); ++i) {
            TToolButton* b = bar->Buttons(i);
            if (!b->Visible() || b->Style() == tbsSeparator || b->Style() == tbsDivider) continue;
            ++buttons;
            const TRect r = ShownRect(b);
            EXPECT_TRUE(r.Left >= shown.Left && r.Right <= shown.Right && r.Bottom <= shown.Bottom)
                << b->Name() << " lies outside its bar";
            EXPECT_TRUE(r.Right <= top.Right && r.Bottom <= top.Bottom) << b->Name() << " lies outside the window";
        }
        EXPECT_GE(buttons, 5);
    }
    BarsShot("all-docked");
}

// A frame button clicked on the frame bar floating beside the designer sets the text's frame; the
// user's Ctrl+Z right after undoes it, although the click left the floating bar's window active.
TEST_F(DesignerBarsOnScreen, CtrlZAfterAClickOnAFloatingToolBarUndoesIt) {
    TvrMemoView* memo = ClickedText();
    ASSERT_NE(memo, nullptr);
    ASSERT_EQ(Form->DesignerSelection.size(), 1u);
    ASSERT_EQ(Form->DesignerSelection.front(), memo);
    const String name = memo->Name();
    const TPoint at = Form->ClientToScreen(TPoint(200, 300));
    ASSERT_TRUE(Form->FrameTB->ManualFloat(Bounds(at.X, at.Y, Form->FrameTB->Width(), Form->FrameTB->Height())));
    ASSERT_NE(Form->FrameTB->FloatHost(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Form->FrameTB->FloatHost()->Visible(); }));
    AwaitWindowsPlaced();

    RealClick(Form->FrameAllB, 8, 8);
    auto frameOf = [&] {
        auto* m = dynamic_cast<TvrMemoView*>(Report->FindObject(name));
        return m ? m->Frame()->TypBits() : -1;
    };
    ASSERT_EQ(frameOf(), 15) << "the frame button set no frame";
    BarsShot("floating-frame-bar");
    RealKey('Z', TShiftState{ssCtrl});
    EXPECT_EQ(frameOf(), 0) << "Ctrl+Z reached nothing";
}

// The zoom tool: a right click on the page zooms out from 100 % to 75 %, a middle click to 50 %,
// and neither opens the page menu; a left click zooms in again.
TEST_F(DesignerBarsOnScreen, TheZoomToolZoomsOutWithTheRightAndMiddleButtons) {
    Form->NewReport();
    TScriptedResponder user;
    TInteractionScope scope(user);
    RealClick(Form->ZoomToolB, 5, 5);
    ASSERT_TRUE(Form->ZoomToolB->Down());
    ASSERT_EQ(Form->Scale(), 1);
    TvrDesignerWorkspace* ws = Form->Workspace;
    RealClick(ws, 200, 200, mbRight);
    EXPECT_EQ(Form->Scale(), 0.75);
    RealClick(ws, 150, 150, mbMiddle);
    EXPECT_EQ(Form->Scale(), 0.5);
    for (const TInteractionRequest& r : user.Requests())
        EXPECT_NE(r.Kind, TInteractionKind::PopupMenu) << "the page menu opened";
    RealClick(ws, 100, 100);
    EXPECT_EQ(Form->Scale(), 0.75);
}

// One right click on the page shows the page menu once: Esc closes it and no second one follows
// (the toolkit's own context-menu request of the same click used to show it again).
TEST_F(DesignerBarsOnScreen, ARightClickOnThePageShowsItsMenuOnce) {
    Form->NewReport();
    TTimer timer(nullptr);
    timer.SetInterval(20);
    int menus = 0;
    bool closing = false;
    timer.OnTimer = [&](TObject*) {
        if (closing || !PopupShown()) return;
        closing = true;
        if (++menus == 1) BarsShot("page-menu");
        RealKey(VK_ESCAPE);
        Await("the page menu to close", [] { return !PopupShown(); });
        closing = false;
    };
    timer.SetEnabled(true);
    RealClick(Form->Workspace, 200, 200, mbRight);
    timer.SetEnabled(false);
    EXPECT_EQ(menus, 1);
}

// The pictures to look at: the bars docked, the 绘制 menu with each line's picture, the band menu,
// and the main menus with their commands' pictures.
TEST_F(DesignerBarsOnScreen, TheDrawMenuTheBandMenuAndTheMainMenusWithPictures) {
    Form->NewReport();
    TToolButton* draw = nullptr;
    for (TToolButton* b : Form->PaletteButtons)
        if (b->Hint() == GetResources().GetString("obCatDraw")) draw = b;
    ASSERT_NE(draw, nullptr);
    ShootPopup(draw, "draw-menu");
    ShootPopup(Form->ObjectBandB, "band-menu");
    // Each main menu dropped down by its Alt key (文件(F), 编辑(E), 报表(R), 视图(V)), Esc closes it.
    for (auto [key, name] : {std::pair{'F', "file-menu"}, std::pair{'E', "edit-menu"}, std::pair{'R', "report-menu"},
                             std::pair{'V', "view-menu"}}) {
        RealKey(static_cast<Word>(key), TShiftState{ssAlt});
        ASSERT_TRUE(Await(String(name) + " to drop down", [] { return PopupShown(); })) << name;
        BarsShot(name);
        RealKey(VK_ESCAPE);
        ASSERT_TRUE(Await(String(name) + " to close", [] { return !PopupShown(); })) << name;
    }
}
