// Docking of the report windows: the dock site's welcome and sizes, its splitter (grip, cursors,
// dragging, collapsing), the tool-bar panel, and the settings of forms, tool bars and dock sites.
#include "report/vrDock.h"
#include "TempDir.h"
#include "gui/Bitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/InputSimulation.h"
#include "gui/Monitors.h"
#include "report/vrUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

namespace {

// A tool window of the test designer: its class name names its settings section.
class TToolWindowForm : public TForm {
public:
    using TForm::TForm;
    String ClassName() const override { return "TToolWindowForm"; }
};

// A second class gives the other window a settings section of its own: its state goes under
// "Form4.TOtherToolForm", while the first window uses "Form4.TToolWindowForm".
class TOtherToolForm : public TForm {
public:
    using TForm::TForm;
    String ClassName() const override { return "TOtherToolForm"; }
};

// A designer form with a dock site on its left and two tool windows it owns.
struct DockTest : ::testing::Test {
    // Runs before each test, and ArrangementAndFormsComeBack calls it a second time to stand for a
    // restart. The names are the same on each run, so sections saved under the first designer
    // match the objects of the second.
    void SetUp() override {
        // On a second call the new form is built first and then the assignment destroys the old
        // one, together with the site and tool windows it owns. The raw pointers below must
        // therefore be set again before anything uses them.
        designer = std::make_unique<TForm>(nullptr);
        designer->SetName("DesignForm");
        designer->SetBounds(40, 40, 600, 400);
        site = new TvrDockSite(designer.get());
        site->SetName("LeftDock");
        site->SetParent(designer.get());
        site->SetDockSite(true);
        site->SetDesignerForm(designer.get());
        // The tool window is owned by the designer but gets no parent, so it starts undocked.
        // Ownership is what lets it into the site; a window of the same class owned by another
        // form is refused.
        tool = new TToolWindowForm(designer.get());
        tool->SetName("ReportTree");
        tool->SetCaption("报表树");
        tool->SetBounds(0, 0, 150, 200);
        other = new TOtherToolForm(designer.get());
        other->SetName("Inspector");
        // The size differs from the first window's 150 by 200 in both directions, so an expected
        // width of 150 can be told apart from one of 170.
        other->SetBounds(0, 0, 170, 120);
        designer->Show();
    }
    // Returns the key names of a section in the order the ini object lists them, without their
    // values. The tests compare the result with a whole vector, so a missing, additional or
    // reordered key fails them.
    std::vector<String> Keys(TMemIniFile& ini, const String& section) {
        TStringList keys;
        ini.ReadSection(section, keys);
        std::vector<String> v;
        for (int i = 0; i < keys.Count(); ++i)
            v.push_back(keys.Strings(i));
        return v;
    }
    // Declared before the designer and so destroyed after it: the directory outlasts the forms.
    TempDir dir;
    std::unique_ptr<TForm> designer;
    // Owned by the designer, as are the two windows below. These pointers must not be deleted
    // here, and they dangle once the designer is gone.
    TvrDockSite* site = nullptr;
    TToolWindowForm* tool = nullptr;
    TOtherToolForm* other = nullptr;
};

// Follows the site from empty to one window, to two, and back to empty. The checks on the splitter
// and the width depend on this order, because both react to the first window arriving and the last
// one leaving.
TEST_F(DockTest, ToolWindowsOfTheDesignerDockAndTheSiteTakesTheirSize) {
    EXPECT_EQ(site->Align(), alLeft);
    EXPECT_EQ(site->Caption(), " ");
    EXPECT_TRUE(site->AutoSize());
    EXPECT_FALSE(site->Splitter()->Visible());
    // The splitter is a sibling of the site, not a child. Both have the designer as parent, so
    // their Left values share one coordinate system and can be compared further down.
    EXPECT_EQ(site->Splitter()->Parent(), designer.get());
    ASSERT_TRUE(tool->ManualDock(site));
    tool->Show();
    EXPECT_EQ(tool->HostDockSite(), site);
    EXPECT_EQ(tool->Parent(), site);
    // The width comes from the docked window, which was set to 150 wide, because the site sizes
    // itself.
    EXPECT_EQ(site->Width(), 150);
    EXPECT_TRUE(site->Splitter()->Visible());
    EXPECT_EQ(site->Splitter()->Align(), alLeft);
    EXPECT_EQ(site->Splitter()->Left(), site->Left() + site->Width());
    // Docked below the first one, both share the site's height, each after its grabber.
    ASSERT_TRUE(other->ManualDock(site, tool, alBottom));
    other->Show();
    // The list follows the arrangement from top to bottom, not merely the set of docked controls.
    EXPECT_EQ(site->DockManager()->Controls(), (std::vector<TControl*>{tool, other}));
    EXPECT_EQ(tool->Top(), TDockTree::GrabberSize);
    // Going down the site: grabber, first window, grabber, second window. Two grabbers and the two
    // heights together fill the client height exactly.
    EXPECT_EQ(other->Top(), tool->Top() + tool->Height() + TDockTree::GrabberSize);
    EXPECT_EQ(other->Top() + other->Height(), site->ClientHeight());
    EXPECT_EQ(tool->Width(), site->ClientWidth());
    // Undocked one by one: the splitter hides with the last, and the site shrinks to nothing.
    ASSERT_TRUE(other->ManualFloat(Bounds(300, 200, 170, 120)));
    // One window is still docked, so the splitter has to stay until that one leaves too.
    EXPECT_TRUE(site->Splitter()->Visible());
    EXPECT_TRUE(other->Floating());
    EXPECT_EQ(other->Parent(), nullptr);
    ASSERT_TRUE(tool->ManualFloat(Bounds(320, 220, 150, 200)));
    EXPECT_FALSE(site->Splitter()->Visible());
    EXPECT_EQ(site->Width(), 0);
}

// Tries both directions: a window of another form on this designer's site, and this designer's
// window on a site that lies on another form. A refusal has to leave the window where it was.
TEST_F(DockTest, ControlsOfAnotherFormNeitherDockNorUndockAcross) {
    // A local, so it is destroyed at the end of the test body, before the fixture's designer. The
    // foreign site, which is given that designer, thus goes first.
    TForm stranger(nullptr);
    stranger.SetName("OtherForm");
    auto* foreign = new TToolWindowForm(&stranger);
    foreign->SetName("Foreign");
    EXPECT_FALSE(foreign->ManualDock(site));
    EXPECT_EQ(foreign->HostDockSite(), nullptr);
    // No feedback over the site either: a drag there finds no target.
    TDragDockObject source(foreign);
    // Starts out true, so the false expected below can only come from the site's refusal and not
    // from an untouched variable.
    bool accept = true;
    site->DockOver(source, 5, 5, accept);
    EXPECT_FALSE(accept);

    auto* strangerSite = new TvrDockSite(&stranger);
    strangerSite->SetName("StrangerDock");
    strangerSite->SetParent(&stranger);
    strangerSite->SetDockSite(true);
    strangerSite->SetDesignerForm(designer.get()); // would welcome the tool, but lies elsewhere
    ASSERT_TRUE(tool->ManualDock(site));
    EXPECT_FALSE(tool->ManualDock(strangerSite));
    EXPECT_EQ(tool->HostDockSite(), site);
    // Neither the refused hover nor the manual docking has left a dragged size behind; an accepted
    // DockOver is what records one, as the next test shows.
    EXPECT_EQ(site->DraggedSize(), 0);
}

// Plays the two halves of a drag by hand, DockOver and then DockDrop, and changes the site's
// height in between. The drop has to restore the size noted during the hover, not keep the one it
// finds.
TEST_F(DockTest, ADraggedSizeComesBackAfterTheDrop) {
    site->SetAlign(alTop);
    TDragDockObject source(tool);
    bool accept = true;
    site->DockOver(source, 5, 5, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(site->DraggedSize(), 200); // the height, for a site on the top
    // AutoSize is switched off around the assignment so that the height of 40 is set by hand and
    // not worked out from the docked windows. With 40 in place, the 200 expected after the drop
    // must come from the recorded size.
    site->SetAutoSize(false);
    site->SetHeight(40);
    site->SetAutoSize(true);
    site->DockDrop(source, 5, 5);
    EXPECT_EQ(tool->HostDockSite(), site);
    EXPECT_EQ(site->Height(), 200);
    EXPECT_TRUE(site->Splitter()->Visible());
    EXPECT_EQ(site->Splitter()->Align(), alTop);
}

// Checks the painted grip pixel by pixel, then the cursor along the bar. The two extents differ:
// the paint reaches 14 pixels either side of the middle, the hand cursor 19.
TEST_F(DockTest, TheSplitterGripAndItsCursorZones) {
    ASSERT_TRUE(tool->ManualDock(site));
    tool->Show();
    TDockSplitter* splitter = site->Splitter();
    ASSERT_EQ(splitter->Width(), 6);
    // Integer division, so for an odd height the middle is rounded down. The grip's rows are
    // counted from this value, which makes it 29 rows, from half - 14 to half + 14.
    const int h = splitter->Height(), half = h / 2;
    TBitmap shot;
    GrabControl(splitter, shot);
    // The cast gives an unsigned value to compare with the literals. Their bytes run blue, green,
    // red from the high end, so 0xC0D0D0 has the smaller value in blue.
    auto pixel = [&shot](int x, int y) { return static_cast<TColorRef>(shot.Canvas()->Pixels(x, y)); };
    EXPECT_EQ(pixel(0, half - 14), 0xC0D0D0u);
    EXPECT_EQ(pixel(5, half + 14), 0xC0D0D0u);
    EXPECT_EQ(pixel(0, half - 15), ColorToPixelRGB(clBtnFace));
    EXPECT_EQ(pixel(0, half + 15), ColorToPixelRGB(clBtnFace));
    // Seven dots three rows apart, the first at half - 9 and the last at half + 9. A dot is two by
    // two pixels, white at its upper left and grey in the other three, followed by one row of grip
    // colour.
    for (int i = 0; i < 7; ++i) {
        const int y = half - 9 + 3 * i;
        EXPECT_EQ(pixel(2, y), 0xFFFFFFu) << i;
        EXPECT_EQ(pixel(3, y), 0x808080u) << i;
        EXPECT_EQ(pixel(2, y + 1), 0x808080u) << i;
        EXPECT_EQ(pixel(3, y + 1), 0x808080u) << i;
        EXPECT_EQ(pixel(2, y + 2), 0xC0D0D0u) << i;
    }
    struct Case {
        int Y;
        TCursor Cursor;
    } cases[] = {{half, crHandPoint},   {half - 19, crHandPoint}, {half + 19, crHandPoint},
                 {half - 20, crHSplit}, {half + 20, crHSplit},    {0, crHSplit}};
    // The cases sit on both sides of the limit: 19 pixels from the middle still gives the hand, 20
    // gives the splitting cursor, and so does the very end of the bar.
    for (const Case& c : cases) {
        SimulateMouseMove(splitter, 3, c.Y);
        EXPECT_EQ(splitter->Cursor(), c.Cursor) << c.Y;
    }
    // Moving the site to the bottom turns the bar, so the zones now run along x. An offset of 25
    // lies outside the 19 pixels and gives the vertical split cursor; 5 lies inside and gives the
    // hand.
    site->SetAlign(alBottom);
    EXPECT_TRUE(splitter->Horizontal());
    EXPECT_EQ(splitter->CursorAt(splitter->Width() / 2 + 25, 3), crVSplit);
    EXPECT_EQ(splitter->CursorAt(splitter->Width() / 2 - 5, 3), crHandPoint);
}

TEST_F(DockTest, AClickOnTheGripCollapsesAndRestoresTheSite) {
    ASSERT_TRUE(tool->ManualDock(site));
    tool->Show();
    TDockSplitter* splitter = site->Splitter();
    EXPECT_EQ(site->Width(), 150);
    // Half the height is the centre of the grip. The same click performs both steps, so the result
    // depends on whether the site is collapsed at that moment.
    SimulateClick(splitter, 3, splitter->Height() / 2);
    EXPECT_EQ(site->Width(), 0);
    // The width is now zero, but Size keeps the 150 that the second click needs to open the site
    // again. AutoSize goes off with the collapse and comes back with the restored width.
    EXPECT_EQ(site->Size(), 150);
    EXPECT_FALSE(site->AutoSize());
    SimulateClick(splitter, 3, splitter->Height() / 2);
    EXPECT_EQ(site->Width(), 150);
    EXPECT_TRUE(site->AutoSize());
    EXPECT_EQ(splitter->Left(), site->Left() + site->Width());
}

// Each move while the button is held adds the pointer's offset within the bar to the site.
TEST_F(DockTest, DraggingTheSplitterResizesTheSite) {
    ASSERT_TRUE(tool->ManualDock(site));
    tool->Show();
    TDockSplitter* splitter = site->Splitter();
    // Pressed five pixels from the end of the bar, far from the grip in its middle, so this starts
    // a resize and not a collapse.
    SimulateMouseDown(splitter, mbLeft, 3, 5);
    // The offset is added whole, without subtracting the 3 where the button went down: 150 + 33 =
    // 183. The next move starts from there: 183 - 17 = 166.
    SimulateMouseMove(splitter, 33, 5, TShiftState{ssLeft});
    EXPECT_EQ(site->Width(), 183);
    SimulateMouseMove(splitter, -17, 5, TShiftState{ssLeft});
    EXPECT_EQ(site->Width(), 166);
    SimulateMouseUp(splitter, mbLeft, -17, 5);
    EXPECT_TRUE(site->AutoSize());
    // After the release the docked window has taken the new width. That lets AutoSize be on again
    // while the site stays at 166 and does not return to 150.
    EXPECT_EQ(tool->Width(), 166);
    SimulateMouseMove(splitter, 40, 5);
    EXPECT_EQ(site->Width(), 166); // the button is up
    // A site on the right grows as the pointer moves left.
    site->SetAlign(alRight);
    SimulateMouseDown(splitter, mbLeft, 3, 5);
    // The sign is reversed on this side: 166 - (-10) = 176.
    SimulateMouseMove(splitter, -10, 5, TShiftState{ssLeft});
    SimulateMouseUp(splitter, mbLeft, -10, 5);
    EXPECT_EQ(site->Width(), 176);
}

// The edge between two tool windows docked one above the other (the report tree above the
// inspector) shares the site's height between them when the user drags it; neither leaves the
// site, and their order stays.
TEST_F(DockTest, DraggingTheEdgeBetweenTwoDockedWindowsSharesTheirHeight) {
    ASSERT_TRUE(tool->ManualDock(site));
    tool->Show();
    ASSERT_TRUE(other->ManualDock(site, tool, alBottom));
    other->Show();
    const int toolHeight = tool->Height(), otherHeight = other->Height();
    TDockTree* tree = site->DockManager();
    // The edge is the top of the lower window's grabber, right where the upper window ends.
    const TRect grabber = tree->GrabberRect(other);
    ASSERT_EQ(grabber.Top, tool->Top() + tool->Height());
    // One pixel below the top of the lower grabber, halfway across it. The rectangle is in the
    // site's client coordinates, while the simulated drag wants screen coordinates.
    const TPoint from = site->ClientToScreen(Point((grabber.Left + grabber.Right) / 2, grabber.Top + 1));
    ASSERT_TRUE(SimulateDragOnScreen(from, Point(from.X, from.Y + 40)));
    EXPECT_EQ(tool->Height(), toolHeight + 40);
    EXPECT_EQ(other->Height(), otherHeight - 40);
    EXPECT_EQ(tool->HostDockSite(), site);
    EXPECT_EQ(other->HostDockSite(), site);
    EXPECT_EQ(tree->Controls(), (std::vector<TControl*>{tool, other}));
    // Dragging the edge is a resize inside the tree, so no control may be left registered as being
    // dragged to a dock.
    EXPECT_EQ(DockDragControl(), nullptr);
    // Not past the grabber of the one below.
    const TRect moved = tree->GrabberRect(other);
    const TPoint at = site->ClientToScreen(Point((moved.Left + moved.Right) / 2, moved.Top + 1));
    // A pull of 1000 pixels is far more than the site's height, so the edge has to stop by itself.
    // The lower window keeps at least 16 pixels, and the heights with both grabbers still add up
    // to the client height.
    ASSERT_TRUE(SimulateDragOnScreen(at, Point(at.X, at.Y + 1000)));
    EXPECT_GE(other->Height(), 16);
    EXPECT_EQ(tool->Height() + other->Height() + 2 * TDockTree::GrabberSize, site->ClientHeight());
}

// The user's drags: a tool window by its grabber to the other side, then out to float; a tool
// bar by its grip out of its control bar, and by itself back into it.
TEST_F(DockTest, UserDragsDockAndFloat) {
    auto* right = new TvrDockSite(designer.get());
    right->SetName("RightDock");
    right->SetParent(designer.get());
    right->SetAlign(alRight);
    right->SetDockSite(true);
    right->SetDesignerForm(designer.get());
    ASSERT_TRUE(tool->ManualDock(site));
    tool->Show();
    int starts = 0;
    TObject* ended = nullptr;
    // Both handlers stay set for the later drag to the outside as well, so the count of one and
    // the recorded target are checked directly after the first drag.
    tool->OnStartDock = [&starts](TObject*) { ++starts; };
    tool->OnEndDock = [&ended](TObject*, TObject* target, int, int) { ended = target; };
    SimulateDockDrag(tool, right->ClientToScreen(Point(right->Width() / 2, 60)));
    EXPECT_EQ(tool->HostDockSite(), right);
    EXPECT_EQ(right->Width(), 150);
    EXPECT_EQ(site->Width(), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ended, right);
    EXPECT_EQ(DockDragControl(), nullptr);
    // A point 100 pixels past the designer's width, over neither dock site. The same point later
    // serves to pull the tool bar loose.
    const TPoint away = designer->ClientToScreen(Point(designer->Width() + 100, 20));
    SimulateDockDrag(tool, away);
    EXPECT_EQ(tool->HostDockSite(), nullptr);
    EXPECT_TRUE(tool->Floating());
    EXPECT_EQ(tool->Left(), away.X);
    EXPECT_FALSE(right->Splitter()->Visible());

    auto* controlBar = new TControlBar(designer.get());
    controlBar->SetName("ControlBar1");
    controlBar->SetParent(designer.get());
    controlBar->SetAlign(alTop);
    auto* toolBar = new TToolBar(designer.get());
    toolBar->SetName("TBStandard");
    toolBar->SetBounds(0, 0, 120, 26);
    // With docking as the drag kind and automatic mode, pressing the mouse starts the docking drag
    // without any handler having to begin it.
    toolBar->SetDragKind(dkDock);
    toolBar->SetDragMode(dmAutomatic);
    ASSERT_TRUE(toolBar->ManualDock(controlBar));
    // The tool bar's 26 plus 4 for the control bar itself. Those 4 are what remains after the tool
    // bar has been pulled out.
    EXPECT_EQ(controlBar->Height(), 30);
    EXPECT_EQ(toolBar->Left(), TControlBar::GripWidth);
    SimulateDockDrag(toolBar, away);
    // A tool bar is not a window that can stand alone, so when it floats a host form carries it.
    // The tool window above floated as itself, and docking the bar again removes the host.
    ASSERT_NE(toolBar->FloatHost(), nullptr);
    EXPECT_TRUE(toolBar->FloatHost()->Visible());
    EXPECT_EQ(toolBar->FloatHost()->ClientWidth(), 120);
    EXPECT_EQ(controlBar->Height(), 4); // empty: a thin strip to drop into
    // The empty strip is 4 pixels high, so y = 2 drops into its middle; a point much lower would
    // miss it.
    SimulateDockDrag(toolBar, controlBar->ClientToScreen(Point(40, 2)));
    EXPECT_EQ(toolBar->HostDockSite(), controlBar);
    EXPECT_EQ(toolBar->FloatHost(), nullptr);
    EXPECT_EQ(toolBar->Width(), 120);
}

TEST_F(DockTest, ToolBarPanelLiesAlongItsToolBar) {
    struct Case {
        TAlign ToolBarAlign;
        TAlign Expected;
    } cases[] = {{alTop, alLeft}, {alLeft, alTop}, {alRight, alTop}, {alBottom, alLeft}};
    // A bar along the top or bottom wants the panel at its left, a bar at either side wants it at
    // the top. The plain panel in between means the alignment has to be found further up than the
    // direct parent.
    for (const Case& c : cases) {
        auto* bar = new TPanel(designer.get());
        bar->SetParent(designer.get());
        bar->SetAlign(c.ToolBarAlign);
        auto* inner = new TPanel(designer.get());
        inner->SetParent(bar);
        auto* panel = new TvrTBPanel(designer.get());
        EXPECT_EQ(panel->Align(), alLeft);
        EXPECT_EQ(panel->Width(), 8);
        // The bar's alignment is set beforehand because the panel is expected to have adapted as
        // soon as it gets its parent. Until then it holds its initial left alignment.
        panel->SetParent(inner);
        EXPECT_EQ(panel->Align(), c.Expected) << c.ToolBarAlign;
    }
}

// --- settings ---------------------------------------------------------------------------------

TEST_F(DockTest, SettingsSectionsAndKeys) {
    TMemIniFile ini(dir.File("vr.ini"));
    ASSERT_TRUE(tool->ManualDock(site));
    tool->Show();
    SaveFormState(&ini, tool);
    // The designer is a plain TForm, so its state lands in "Form4.TForm", next to the tool
    // window's section in the same ini.
    SaveFormState(&ini, designer.get());
    EXPECT_EQ(Keys(ini, "Form4.TToolWindowForm"),
              (std::vector<String>{"Left", "Top", "Width", "Height", "Maximized", "Visible", "Dock4"}));
    EXPECT_EQ(ini.ReadString("Form4.TToolWindowForm", "Dock4", ""), "LeftDock");
    // The default "x" tells an empty key from a missing one: the undocked designer does write
    // Dock4, with nothing in it.
    EXPECT_EQ(ini.ReadString("Form4.TForm", "Dock4", "x"), "");
    EXPECT_EQ(ini.ReadInteger("Form4.TForm", "Left", 0), 40);

    auto* controlBar = new TControlBar(designer.get());
    controlBar->SetName("ControlBar1");
    controlBar->SetParent(designer.get());
    controlBar->SetAlign(alTop);
    auto* docked = new TToolBar(designer.get());
    docked->SetName("TBStandard");
    docked->SetBounds(0, 0, 120, 26);
    ASSERT_TRUE(docked->ManualDock(controlBar));
    auto* loose = new TToolBar(designer.get());
    loose->SetName("TBLoose");
    // Given a parent but not docked, so its section lacks the Dock4 key altogether. Forms differ
    // here, as they write the key even when undocked.
    loose->SetParent(designer.get());
    SaveToolBarState(&ini, docked);
    SaveToolBarState(&ini, loose);
    EXPECT_EQ(Keys(ini, "ToolBar4.TBStandard"),
              (std::vector<String>{"Float", "Visible", "Left", "Top", "Width", "Height", "Dock4"}));
    EXPECT_EQ(ini.ReadString("ToolBar4.TBStandard", "Dock4", ""), "ControlBar1");
    EXPECT_EQ(Keys(ini, "ToolBar4.TBLoose"),
              (std::vector<String>{"Float", "Visible", "Left", "Top", "Width", "Height"}));

    SaveDockSiteLayout(&ini, site);
    EXPECT_EQ(Keys(ini, "Dock4.LeftDock"), (std::vector<String>{"Data", "Width", "Height", "Size"}));
    const String data = ini.ReadString("Dock4.LeftDock", "Data", "");
    EXPECT_FALSE(data.empty());
    // The arrangement is stored as text in upper-case hexadecimal digits; a lower-case letter or a
    // separator would fail here.
    EXPECT_EQ(data.find_first_not_of("0123456789ABCDEF"), String::npos);
}

TEST_F(DockTest, AMaximizedFormKeepsItsBoundsUnderneath) {
    TMemIniFile ini(dir.File("vr.ini"));
    ini.WriteBool("Form4.TOtherToolForm", "Maximized", true);
    // The saved Left of 7 has to be ignored for a maximized form, so the 30 set below remains. No
    // Visible key is written, yet the form is expected to be shown.
    ini.WriteInteger("Form4.TOtherToolForm", "Left", 7);
    other->SetBounds(30, 30, 170, 120);
    RestoreFormState(&ini, other);
    EXPECT_EQ(other->WindowState(), wsMaximized);
    EXPECT_EQ(other->Left(), 30);
    EXPECT_TRUE(other->Visible());
    other->Hide();
}

TEST_F(DockTest, ArrangementAndFormsComeBack) {
    TMemIniFile ini(dir.File("vr.ini"));
    // The reverse of the order in which SetUp creates the windows, so a restore that merely went
    // by creation order would put them the wrong way round.
    ASSERT_TRUE(other->ManualDock(site));
    ASSERT_TRUE(tool->ManualDock(site, other, alBottom));
    other->Show();
    tool->Show();
    site->SetAutoSize(false);
    // Set to a width that neither window has by itself, 210 against 150 and 170, so after the
    // restore it can only have come from the settings.
    site->SetWidth(210);
    site->SetAutoSize(true);
    site->SetSize(210);
    // Read now, because the next call of SetUp destroys this window. The ini object lives on in
    // memory and carries the settings over to the new designer.
    const int otherHeight = other->Height();
    SaveDockSiteLayout(&ini, site);
    SaveFormState(&ini, tool);
    SaveFormState(&ini, other);
    // A fresh designer with its tool windows floating, as at the next start.
    SetUp();
    EXPECT_EQ(tool->HostDockSite(), nullptr);
    RestoreDockSiteLayout(&ini, site);
    RestoreFormState(&ini, tool);
    RestoreFormState(&ini, other);
    EXPECT_EQ(site->DockManager()->Controls(), (std::vector<TControl*>{other, tool}));
    EXPECT_EQ(site->Width(), 210);
    EXPECT_EQ(site->Size(), 210);
    EXPECT_TRUE(tool->Visible());
    EXPECT_EQ(other->Height(), otherHeight);
}

// The mend: "Data" that is not all hexadecimal, or no arrangement, leaves the docked controls
// as they are; the sizes apply all the same.
TEST_F(DockTest, BadDataLeavesTheDockedControlsAndSizesStillApply) {
    // One case stops being hexadecimal partway through. The last two consist of valid digits, so
    // checking the characters alone would let them pass, and reading the arrangement has to reject
    // them.
    const String cases[] = {"", "0A1Bzz", "00112233445566", "4F444B31FFFFFFFF"};
    for (const String& data : cases) {
        ASSERT_TRUE(tool->ManualDock(site));
        ASSERT_TRUE(other->ManualDock(site, tool, alBottom));
        tool->Show();
        other->Show();
        TMemIniFile ini(dir.File("bad.ini"));
        ini.Clear();
        // An empty case stands for a key that is absent, so nothing is written for it.
        if (!data.empty()) ini.WriteString("Dock4.LeftDock", "Data", data);
        ini.WriteInteger("Dock4.LeftDock", "Width", 120);
        RestoreDockSiteLayout(&ini, site);
        EXPECT_EQ(site->DockManager()->Controls(), (std::vector<TControl*>{tool, other})) << data;
        EXPECT_TRUE(tool->Visible() && other->Visible()) << data;
        EXPECT_EQ(site->Width(), 120) << data;
        // No Size key was written, so this 100 comes neither from the settings nor from the width
        // of 120 just applied.
        EXPECT_EQ(site->Size(), 100) << data;
        // Both windows are floated again so that the next case starts from an empty site and docks
        // them afresh in the same order.
        ASSERT_TRUE(tool->ManualFloat(Bounds(300, 200, 150, 200)));
        ASSERT_TRUE(other->ManualFloat(Bounds(300, 200, 170, 120)));
    }
}

TEST_F(DockTest, ToolBarsComeBackFloatingOrDocked) {
    TMemIniFile ini(dir.File("vr.ini"));
    auto* controlBar = new TControlBar(designer.get());
    controlBar->SetName("ControlBar1");
    controlBar->SetParent(designer.get());
    controlBar->SetAlign(alTop);
    auto* toolBar = new TToolBar(designer.get());
    toolBar->SetName("TBText");
    toolBar->SetBounds(0, 0, 140, 26);
    ASSERT_TRUE(toolBar->ManualDock(controlBar));
    ASSERT_TRUE(toolBar->ManualFloat(Bounds(250, 180, 140, 26)));
    SaveToolBarState(&ini, toolBar);
    EXPECT_TRUE(ini.ReadBool("ToolBar4.TBText", "Float", false));
    // While the bar floats, the saved position is that of its host form on the screen, not the
    // bar's own place inside the host.
    EXPECT_EQ(ini.ReadInteger("ToolBar4.TBText", "Left", 0), toolBar->FloatHost()->Left());
    // Docking drops the host, so the one found after the restore must have been newly made from
    // the saved Float flag.
    ASSERT_TRUE(toolBar->ManualDock(controlBar));
    EXPECT_EQ(toolBar->FloatHost(), nullptr);
    RestoreToolBarState(&ini, toolBar);
    ASSERT_NE(toolBar->FloatHost(), nullptr);
    EXPECT_TRUE(toolBar->Floating());
    EXPECT_EQ(toolBar->FloatHost()->Left(), ini.ReadInteger("ToolBar4.TBText", "Left", 0));
    EXPECT_TRUE(toolBar->FloatHost()->Visible());

    // Docked in a control bar that no longer exists: stays where it is, with the saved bounds.
    ini.WriteBool("ToolBar4.TBText", "Float", false);
    ini.WriteString("ToolBar4.TBText", "Dock4", "GoneBar");
    // Differs from the bar's 140, which shows that the saved bounds are applied even though the
    // named control bar cannot be found.
    ini.WriteInteger("ToolBar4.TBText", "Width", 90);
    ASSERT_TRUE(toolBar->ManualDock(controlBar));
    RestoreToolBarState(&ini, toolBar);
    EXPECT_EQ(toolBar->Parent(), controlBar);
    EXPECT_EQ(toolBar->Width(), 90);
    EXPECT_TRUE(toolBar->Visible());
}

// The mend: bounds that no monitor shows any more come back inside the nearest work area.
TEST_F(DockTest, BoundsOffEveryMonitorComeBackOnScreen) {
    TMemIniFile ini(dir.File("vr.ini"));
    // Worked out from the same rectangle that is saved below, so the expectation holds for
    // whatever monitors the machine has.
    const TRect area = WorkAreaNearestRect(Bounds(9000, 9000, 200, 150));
    ini.WriteInteger("Form4.TOtherToolForm", "Left", 9000);
    ini.WriteInteger("Form4.TOtherToolForm", "Top", 9000);
    ini.WriteInteger("Form4.TOtherToolForm", "Width", 200);
    ini.WriteInteger("Form4.TOtherToolForm", "Height", 150);
    ini.WriteBool("Form4.TOtherToolForm", "Visible", false);
    RestoreFormState(&ini, other);
    // The rectangle lies beyond the right and bottom edges, so it is moved back until those edges
    // meet the work area's, at unchanged size. With a right edge at 1920, Left would become 1720.
    EXPECT_EQ(other->Left(), area.Right - 200);
    EXPECT_EQ(other->Top(), area.Bottom - 150);
    EXPECT_EQ(other->Width(), 200);

    auto* toolBar = new TToolBar(designer.get());
    toolBar->SetName("TBFar");
    toolBar->SetParent(designer.get());
    ini.WriteBool("ToolBar4.TBFar", "Float", true);
    ini.WriteInteger("ToolBar4.TBFar", "Left", -5000);
    ini.WriteInteger("ToolBar4.TBFar", "Top", 40);
    ini.WriteInteger("ToolBar4.TBFar", "Width", 100);
    ini.WriteInteger("ToolBar4.TBFar", "Height", 26);
    ini.WriteBool("ToolBar4.TBFar", "Visible", false);
    RestoreToolBarState(&ini, toolBar);
    // The host is created even though the bar is saved as hidden, so there is a position to check
    // without showing anything.
    ASSERT_NE(toolBar->FloatHost(), nullptr);
    const TRect nearest = WorkAreaNearestRect(Bounds(-5000, 40, 100, 26));
    EXPECT_EQ(toolBar->FloatHost()->Left(), nearest.Left);
    // Just the direction that is off screen gets corrected: Left moves from -5000 to the edge of
    // the work area, while Top keeps its 40.
    EXPECT_EQ(toolBar->FloatHost()->Top(), 40);
    // Bounds some monitor still shows stay as they were.
    EXPECT_EQ(RectOnSomeMonitor(Bounds(-20, 10, 100, 50)), Bounds(-20, 10, 100, 50));
}

} // namespace
