// Tool windows kept above without activation, a modal form whose minimise takes the application
// along, the tab row without pages and the status bar's owner-drawn panels.
#include "gui/Bitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/FormWindowing.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/Graphics.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/TabControl.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(FormKeptAbove, GoesUpAndDownWithoutMovingHidingOrActivating) {
    TForm main(nullptr);
    main.SetBounds(10, 10, 400, 300);
    main.Show();
    TForm tool(nullptr);
    tool.SetBounds(420, 20, 180, 240);
    tool.Show();
    main.SetFocus();
    Application()->ProcessMessages();
    // Taken after the messages are processed, so that the focus change has settled; each pass
    // below compares against this form.
    TCustomForm* active = Screen()->ActiveForm();
    // The last pass leaves the tool window above, so that clearing the mark while it is hidden
    // further down is a real change.
    for (bool above : {true, false, true}) {
        SCOPED_TRACE(above);
        SetKeptAbove(&tool, above);
        Application()->ProcessMessages();
        EXPECT_EQ(KeptAbove(&tool), above);
        EXPECT_TRUE(tool.Visible());
        // Rect takes edges, not sizes: 420 + 180 = 600 and 20 + 240 = 260, the bounds set at the
        // start.
        EXPECT_EQ(tool.BoundsRect(), Rect(420, 20, 600, 260));
        EXPECT_EQ(Screen()->ActiveForm(), active);
    }
    // A hidden window takes the mark for when it shows.
    tool.Hide();
    SetKeptAbove(&tool, false);
    // Read once while hidden and again after Show, so that showing the window must not bring the
    // old mark back.
    EXPECT_FALSE(KeptAbove(&tool));
    EXPECT_FALSE(tool.Visible());
    tool.Show();
    EXPECT_FALSE(KeptAbove(&tool));
}

// A modal form minimised by the user: marked, every shown form goes down with it; unmarked, it
// comes straight back and the others stay.
TEST(ModalMinimize, AMarkedModalFormMinimisesTheApplication) {
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        TForm main(nullptr);
        main.SetBounds(10, 10, 400, 300);
        main.Show();
        TForm dialog(nullptr);
        dialog.SetBounds(60, 60, 200, 120);
        SetMinimizesApplication(&dialog, marked);
        EXPECT_EQ(MinimizesApplication(&dialog), marked);
        TWindowState mainState = wsNormal;
        TScriptedResponder user;
        TInteractionScope scope(user);
        // The handler stands in for the user while ShowModal runs, and its mrOk becomes
        // ShowModal's result. The main form's state has to be read in here, after the messages are
        // processed, because the minimise is to be judged while the dialog is still up.
        user.Form([&](TCustomForm* f) {
            SimulateWindowMinimize(f);
            Application()->ProcessMessages();
            mainState = main.WindowState();
            return mrOk;
        });
        EXPECT_EQ(dialog.ShowModal(), mrOk);
        EXPECT_EQ(mainState, marked ? wsMinimized : wsNormal);
        // Runs in both passes: it brings the main form back after the marked one and must leave it
        // normal after the unmarked one.
        Application()->Restore();
        EXPECT_EQ(main.WindowState(), wsNormal);
    }
}

namespace {

// A form with four tabs whose handlers record what happens, for the tab tests to read. The
// handlers capture this, so a row has to stay where it was built and must not be copied.
struct TTabRow {
    TForm Form{nullptr};
    TTabControl* Tabs;
    std::vector<std::pair<int, int>> Drops;
    int Changes = 0;
    bool Veto = false;
    TTabRow() {
        Form.SetBounds(0, 0, 500, 120);
        Tabs = new TTabControl(&Form);
        Tabs->SetParent(&Form);
        Tabs->SetAlign(alTop);
        Tabs->SetTabs({"代码", "数据", "Page1", "Page2"});
        // Veto is read at the time of the click, so a test can switch it between two clicks on the
        // same row.
        Tabs->OnChanging = [this](TObject*, bool& allow) { allow = !Veto; };
        Tabs->OnChange = [this](TObject*) { ++Changes; };
        Tabs->OnTabDragDrop = [this](TObject*, int from, int to) { Drops.emplace_back(from, to); };
        Form.Show();
    }
    // The point is in the tab control's own coordinates, as IndexOfTabAt and the simulated mouse
    // calls take it.
    TPoint Centre(int i) const {
        const TRect r = Tabs->TabRect(i);
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

} // namespace

TEST(TabControl, TabsFollowEachOtherAndAreFoundAtAPoint) {
    TTabRow row;
    for (int i = 0; i < row.Tabs->TabCount(); ++i) {
        const TPoint c = row.Centre(i);
        EXPECT_EQ(row.Tabs->IndexOfTabAt(c.X, c.Y), i);
        if (i > 0) {
            // Neighbours may share an edge but must not overlap.
            EXPECT_GE(row.Tabs->TabRect(i).Left, row.Tabs->TabRect(i - 1).Right);
        }
    }
    // Index 3 is the last of the four tabs: a point 20 pixels past it finds no tab, and index 4
    // gives an empty rectangle instead of failing.
    const TRect last = row.Tabs->TabRect(3);
    EXPECT_EQ(row.Tabs->IndexOfTabAt(last.Right + 20, last.Top + 5), -1);
    EXPECT_TRUE(IsRectEmpty(row.Tabs->TabRect(4)));
}

TEST(TabControl, AClickChoosesUnlessVetoed) {
    TTabRow row;
    EXPECT_EQ(row.Tabs->TabIndex(), 0);
    const TPoint p2 = row.Centre(2);
    // The same click is made twice and just Veto differs, so the first must leave both the index
    // and the change count alone.
    row.Veto = true;
    SimulateClick(row.Tabs, p2.X, p2.Y);
    EXPECT_EQ(row.Tabs->TabIndex(), 0);
    EXPECT_EQ(row.Changes, 0);
    row.Veto = false;
    SimulateClick(row.Tabs, p2.X, p2.Y);
    EXPECT_EQ(row.Tabs->TabIndex(), 2);
    EXPECT_EQ(row.Changes, 1);
    // Setting the index in code runs no event.
    row.Tabs->SetTabIndex(1);
    EXPECT_EQ(row.Changes, 1);
    // Plain clicks, vetoed or not, must not count as drags.
    EXPECT_TRUE(row.Drops.empty());
}

TEST(TabControl, ATabDraggedOntoAnotherReportsBoth) {
    struct TCase {
        int From, To;
        int Dx; // where on the target the button is let go, from its centre
        bool Dropped;
    };
    // Neighbours are tried in both directions, then a drop three tabs away. The last case moves 3
    // pixels within tab 2 itself, which must not report a drop.
    for (TCase c : {TCase{3, 2, 0, true}, {2, 3, 0, true}, {3, 0, 0, true}, {2, 2, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.From << "->" << c.To);
        // A new row for each case starts with Drops empty and the tabs in their first order.
        TTabRow row;
        const TPoint from = row.Centre(c.From), to = row.Centre(c.To);
        SimulateMouseDown(row.Tabs, mbLeft, from.X, from.Y);
        // The pointer passes the halfway point before it reaches the target, with the left button
        // held throughout.
        SimulateMouseMove(row.Tabs, (from.X + to.X) / 2 + c.Dx, from.Y, TShiftState{ssLeft});
        SimulateMouseMove(row.Tabs, to.X + c.Dx, to.Y, TShiftState{ssLeft});
        SimulateMouseUp(row.Tabs, mbLeft, to.X + c.Dx, to.Y);
        // Comparing the whole list also catches a drop that is reported twice.
        if (c.Dropped) EXPECT_EQ(row.Drops, (std::vector<std::pair<int, int>>{{c.From, c.To}}));
        else EXPECT_TRUE(row.Drops.empty());
    }
    // Let go beside the tabs: nothing is dropped.
    TTabRow row;
    const TPoint from = row.Centre(3);
    SimulateMouseDown(row.Tabs, mbLeft, from.X, from.Y);
    // 490 is still inside the 500 pixel wide form but to the right of the last tab.
    SimulateMouseMove(row.Tabs, 490, from.Y, TShiftState{ssLeft});
    SimulateMouseUp(row.Tabs, mbLeft, 490, from.Y);
    EXPECT_TRUE(row.Drops.empty());
    // Moving a tab carries the chosen one with it.
    row.Tabs->SetTabIndex(3);
    // "Page2" goes from 3 to 2 and stays the chosen tab, so the index has to follow it to 2.
    row.Tabs->MoveTab(3, 2);
    EXPECT_EQ(row.Tabs->Tab(2), "Page2");
    EXPECT_EQ(row.Tabs->TabIndex(), 2);
}

TEST(StatusBar, AnOwnerDrawnPanelIsPaintedByItsHandlerAndFoundUnderTheMouse) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 100);
    auto* bar = new TStatusBar(&form);
    bar->SetParent(&form);
    bar->SetAlign(alBottom);
    // With these widths panel 0 ends near 75 and panel 1 near 75 + 230 = 305; the points tested
    // with PanelAt below lie on either side of those edges.
    for (int w : {75, 230, 50})
        bar->AddPanel()->SetWidth(w);
    bar->Panels(1)->OwnerDraw = true;
    bar->Panels(1)->SetText("not shown");
    std::vector<std::pair<int, TRect>> drawn;
    // The handler notes which panel it was called for and where, and fills it red so that the
    // picture can prove the painting reached the bar.
    bar->OnDrawPanel = [&](TStatusBar* b, TStatusPanel* p, const TRect& r) {
        drawn.emplace_back(p->Index(), r);
        b->Canvas()->Brush()->SetColor(clRed);
        b->Canvas()->FillRect(r);
    };
    // Starts at a value that is no panel's index, so a handler that never ran cannot pass for a
    // hit.
    int clickedPanel = -2;
    bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int) { clickedPanel = bar->PanelAt(x); };
    form.Show();
    TBitmap shot;
    GrabControl(bar, shot);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().first, 1);
    // The bar may be painted more than once, so the latest rectangle is the one compared with the
    // picture. It may be narrower than the panel but must not reach outside it.
    const TRect r = drawn.back().second;
    const TRect panel = bar->PanelRect(1);
    EXPECT_TRUE(r.Left >= panel.Left && r.Right <= panel.Right);
    EXPECT_EQ(shot.Canvas()->Pixels((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), clRed);
    // Only the owner-drawn panel goes to the handler.
    for (const auto& d : drawn)
        EXPECT_EQ(d.first, 1);
    struct TCase {
        int X, Panel;
    };
    for (TCase c : {TCase{10, 0}, {74, 0}, {76, 1}, {304, 1}, {310, 2}})
        EXPECT_EQ(bar->PanelAt(c.X), c.Panel) << c.X;
    // The press within the double click runs OnMouseDown; x = 100 lies between 75 and 305, hence
    // panel 1.
    SimulateDblClick(bar, 100, 5);
    EXPECT_EQ(clickedPanel, 1);
}


// A form attached into another window is a child of it, drawn inside it at its place and without
// a frame of its own; detached, it is a window of its own again.
TEST(FormAttach, AFormAttachedIntoAWindowAndDetached) {
    TForm host(nullptr);
    host.SetBounds(10, 10, 500, 400);
    auto* panel = new TPanel(&host);
    panel->SetParent(&host);
    panel->SetAlign(alClient);
    panel->SetColor(clWhite);
    host.Show();
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsSizeable);
    // Red on the panel's white lets single pixels tell whether the dialog covers a place.
    dialog.SetColor(clRed);
    dialog.SetBounds(40, 30, 200, 120);
    dialog.SetParent(panel);
    dialog.Show();
    Application()->ProcessMessages();
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.Parent(), panel);
    // Bounds count from the parent's corner once attached: 40 + 200 = 240 and 30 + 120 = 150.
    EXPECT_EQ(dialog.BoundsRect(), Rect(40, 30, 240, 150));
    TBitmap shot;
    GrabControl(panel, shot);
    // (140, 90) is the middle of the dialog's rectangle, and (20, 20) lies outside it on the
    // panel.
    EXPECT_EQ(shot.Canvas()->Pixels(140, 90), clRed);
    EXPECT_EQ(shot.Canvas()->Pixels(20, 20), clWhite);
    // Moved and resized inside its host.
    dialog.SetBounds(100, 60, 150, 100);
    // The dialog now covers 100 to 250 across and 60 to 160 down. (140, 90) is still inside, while
    // (60, 40) was covered before and must show the panel again.
    GrabControl(panel, shot);
    EXPECT_EQ(shot.Canvas()->Pixels(140, 90), clRed);
    EXPECT_EQ(shot.Canvas()->Pixels(60, 40), clWhite);
    // Detached: hidden, then a window of its own.
    dialog.Hide();
    dialog.SetParent(nullptr);
    GrabControl(panel, shot);
    // The pixel that was red in both earlier pictures must be white now, so nothing of the dialog
    // stays behind in the panel.
    EXPECT_EQ(shot.Canvas()->Pixels(140, 90), clWhite);
    EXPECT_EQ(dialog.Parent(), nullptr);
    dialog.Show();
    Application()->ProcessMessages();
    EXPECT_TRUE(dialog.Visible());
    // The width last set inside the host, 150, is kept, not the 200 it was first given.
    EXPECT_EQ(dialog.Width(), 150);
    SetKeptAbove(&dialog, true);
    EXPECT_TRUE(KeptAbove(&dialog)) << "a window of its own again";
}
