// Dragging a control: a drag that waits for the pointer to pass the threshold, one that starts at
// once, the automatic drag mode that starts one on every left press, and the end on release.
#include "gui/ComCtrls.h"
#include "gui/ControlDrag.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"
#include "gui/TreeNodeRect.h"

#include <gtest/gtest.h>

namespace {

// Counts the presses and releases that reach the control's own handlers, so that a test can tell a
// release the drag took from one the control received.
class TDragProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Presses = 0;
    int Releases = 0;
    // Begins a drag on every left press (as a control with its own drag rule does).
    bool DragOnPress = false;
    // Both are handed to BeginDrag at the press, so a test sets them before SimulateMouseDown; a
    // later change does not touch a drag already begun.
    bool Immediate = false;
    int Threshold = -1;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        ++Presses;
        if (DragOnPress && Button == mbLeft) BeginDrag(Immediate, Threshold);
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        ++Releases;
        TCustomControl::MouseUp(Button, Shift, X, Y);
    }
};

// The form owns the probe, which covers its left 200 pixels and leaves the strip to the right free
// for a drop target. The counters and the last end target and point are not reset between drags,
// so a test with several drags clears what it compares or counts on from the earlier ones.
class ControlDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetBounds(0, 0, 300, 200);
        probe = new TDragProbe(&form);
        probe->SetParent(&form);
        probe->SetBounds(0, 0, 200, 150);
        probe->OnStartDrag = [this](TObject*) { ++starts; };
        probe->OnEndDrag = [this](TObject*, TObject* Target, int X, int Y) {
            ++ends;
            endTarget = Target;
            endPoint = TPoint(X, Y);
        };
        form.Show();
    }
    TForm form{nullptr};
    TDragProbe* probe = nullptr;
    int starts = 0, ends = 0;
    TObject* endTarget = nullptr;
    TPoint endPoint;
};

} // namespace

TEST_F(ControlDragTest, AWaitingDragStartsOncePastTheThreshold) {
    struct Case {
        int Threshold, Dx, Dy;
        bool Started;
    };
    // The distance is taken along each axis, not in a straight line: (3, 4) is 5 pixels away, yet
    // neither axis reaches 5 and no drag starts. Reaching the threshold is enough, as 5 with a
    // threshold of 5 shows, and a threshold of 0 starts on a move that goes nowhere.
    const Case cases[] = {
        {5, 4, 0, false}, {5, 5, 0, true}, {5, 0, -5, true},
        {5, 3, 4, false}, {0, 0, 0, true}, {-1, 4, 0, false}, // the mouse's threshold, 5
    };
    probe->DragOnPress = true;
    for (const Case& c : cases) {
        starts = ends = 0;
        probe->Threshold = c.Threshold;
        SimulateMouseDown(probe, mbLeft, 50, 50);
        // Even with a threshold of 0 the press alone starts nothing; the first move does.
        EXPECT_FALSE(probe->Dragging());
        SimulateMouseMove(probe, 50 + c.Dx, 50 + c.Dy, TShiftState{ssLeft});
        EXPECT_EQ(probe->Dragging(), c.Started) << c.Threshold << " " << c.Dx << "," << c.Dy;
        EXPECT_EQ(starts, c.Started ? 1 : 0);
        SimulateMouseUp(probe, mbLeft, 50 + c.Dx, 50 + c.Dy);
        EXPECT_FALSE(probe->Dragging());
        // A drag that was still waiting at the release ends without running OnEndDrag.
        EXPECT_EQ(ends, c.Started ? 1 : 0);
    }
}

TEST_F(ControlDragTest, AStartedDragTakesTheReleaseAndEndsOverTheTarget) {
    probe->DragOnPress = true;
    probe->Immediate = true;
    SimulateMouseDown(probe, mbLeft, 20, 30);
    EXPECT_TRUE(probe->Dragging());
    EXPECT_EQ(starts, 1);
    probe->Releases = 0;
    // Released without a move in between, so the end point comes from the release itself. The
    // probe is the target although it has no OnDragOver to accept anything.
    SimulateMouseUp(probe, mbLeft, 40, 60);
    EXPECT_EQ(probe->Releases, 0); // the drag ended instead of a release of the control
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endTarget, probe);
    EXPECT_EQ(endPoint, TPoint(40, 60));
    // A drag that never passed its threshold leaves the release to the control.
    probe->Immediate = false;
    // The release comes 2 pixels from the press, far short of 50, so the control's MouseUp runs
    // and ends stays at the 1 of the first drag.
    probe->Threshold = 50;
    SimulateMouseDown(probe, mbLeft, 20, 30);
    SimulateMouseUp(probe, mbLeft, 22, 30);
    EXPECT_EQ(probe->Releases, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(ControlDragTest, AutomaticModeStartsADragInsteadOfThePress) {
    probe->SetDragMode(dmAutomatic);
    // The setting belongs to the shared mouse object, so it is set back to true below for the
    // tests that follow. The checks in between are EXPECTs, since a failing ASSERT would leave the
    // test before that line.
    Mouse()->SetDragImmediate(false);
    SimulateMouseDown(probe, mbLeft, 10, 10);
    // The automatic drag takes the left press before the control's MouseDown can run, so the
    // single press counted at the end is the right button's.
    EXPECT_EQ(probe->Presses, 0);
    SimulateMouseMove(probe, 10, 10 + Mouse()->DragThreshold(), TShiftState{ssLeft});
    EXPECT_TRUE(probe->Dragging());
    SimulateMouseUp(probe, mbLeft, 10, 20);
    Mouse()->SetDragImmediate(true);
    // The right button still reaches the control.
    SimulateMouseDown(probe, mbRight, 10, 10);
    SimulateMouseUp(probe, mbRight, 10, 10);
    EXPECT_EQ(probe->Presses, 1);
    EXPECT_EQ(starts, 1);
}

TEST_F(ControlDragTest, AFreedControlLeavesNoDragBehind) {
    probe->DragOnPress = true;
    probe->Immediate = true;
    SimulateMouseDown(probe, mbLeft, 10, 10);
    // No release comes first, so the drag is still under way when its control goes. The next
    // control must be able to start its own as if there had been none; from here on probe must not
    // be used.
    delete probe;
    auto* other = new TDragProbe(&form);
    other->SetParent(&form);
    other->SetBounds(0, 0, 100, 100);
    other->DragOnPress = true;
    other->Immediate = true;
    SimulateMouseDown(other, mbLeft, 10, 10);
    EXPECT_TRUE(other->Dragging());
    SimulateMouseUp(other, mbLeft, 10, 10);
}

TEST_F(ControlDragTest, TheControlUnderTheDragDecidesAndTakesTheDrop) {
    auto* target = new TPanel(&form);
    target->SetParent(&form);
    target->SetBounds(210, 0, 90, 150);
    std::vector<TDragState> states;
    bool accept = false;
    TObject* dropped = nullptr;
    TPoint dropPoint;
    // Reads accept at the time of the call, so one handler serves both rounds of the loop below.
    target->OnDragOver = [&](TObject*, TObject* source, int, int, TDragState state, bool& accepted) {
        EXPECT_EQ(source, probe);
        states.push_back(state);
        accepted = accept;
    };
    target->OnDragDrop = [&](TObject*, TObject* source, int x, int y) {
        dropped = source;
        dropPoint = TPoint(x, y);
    };
    probe->DragOnPress = true;
    probe->Immediate = true;
    for (bool accepting : {false, true}) {
        SCOPED_TRACE(accepting);
        accept = accepting;
        // Cleared for each round, so the first state recorded shows that every new drag enters the
        // panel afresh.
        states.clear();
        dropped = nullptr;
        SimulateMouseDown(probe, mbLeft, 50, 50);
        SimulateMouseMove(probe, 100, 50, TShiftState{ssLeft});
        EXPECT_EQ(DragCursor(), crNoDrop) << "nothing takes it over the source";
        // Mouse positions are relative to the probe, which stands at the form's corner, so x = 230
        // is already on the panel that begins at 210. The first move there gives the enter, the
        // second the move.
        SimulateMouseMove(probe, 230, 60, TShiftState{ssLeft});
        SimulateMouseMove(probe, 240, 70, TShiftState{ssLeft});
        EXPECT_EQ(DragCursor(), accepting ? crDrag : crNoDrop);
        SimulateMouseUp(probe, mbLeft, 240, 70);
        EXPECT_EQ(DragCursor(), crDefault);
        // An ASSERT, as the two states are indexed next; the release may add further ones.
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(states[0], dsDragEnter);
        EXPECT_EQ(states[1], dsDragMove);
        EXPECT_EQ(dropped, accepting ? probe : nullptr);
        EXPECT_EQ(endTarget, target) << "the drag ends over it either way";
        if (accepting) {
            // The drop point is in the panel's own coordinates: 240 - 210 = 30 across, and 70 down
            // since its top is 0.
            EXPECT_EQ(dropPoint, TPoint(30, 70));
        }
    }
}

// A tree view that drags its nodes: a double click reaches OnDblClick, and the node pressed stays
// the selected one while the drag passes over other nodes.
TEST_F(ControlDragTest, ATreeViewDraggingANodeKeepsItAndStillTakesDoubleClicks) {
    auto* tree = new TTreeView(&form);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, 200, 190);
    tree->SetDragMode(dmAutomatic);
    TTreeNode* root = tree->Items()->Add(nullptr, "root");
    for (int i = 0; i < 8; ++i)
        tree->Items()->AddChild(root, "node" + std::to_string(i));
    // The nodes' rectangles are measured below, so the children have to be on view first.
    root->Expand(false);
    auto* target = new TPanel(&form);
    target->SetParent(&form);
    target->SetBounds(210, 0, 90, 190);
    TObject* dropped = nullptr;
    target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accepted) { accepted = true; };
    target->OnDragDrop = [&](TObject*, TObject* source, int, int) { dropped = source; };
    int doubleClicks = 0;
    tree->OnDblClick = [&](TObject*) { ++doubleClicks; };

    const TRect first = TreeNodeRect(root->Item(1));
    const TRect last = TreeNodeRect(root->Item(7));
    // The points pressed and passed over are worked out from these rectangles; an empty one would
    // make the rest of the test meaningless.
    ASSERT_GT(first.Height(), 0);
    ASSERT_GT(last.Height(), 0);
    const int x = first.Left + 20, y = (first.Top + first.Bottom) / 2;
    // Automatic mode takes over left presses, yet the double click must still arrive, select the
    // node and leave no drag running.
    SimulateDblClick(tree, x, y);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_FALSE(tree->Dragging());
    EXPECT_EQ(tree->Selected(), root->Item(1));

    // Pressed on node1, moved down over node7 and out to the panel.
    SimulateMouseDown(tree, mbLeft, x, y);
    // Eight pixels are past the mouse's threshold of 5, so the drag is under way here whether it
    // began at the press or waited.
    SimulateMouseMove(tree, x, y + 8, TShiftState{ssLeft});
    ASSERT_TRUE(tree->Dragging());
    SimulateMouseMove(tree, x, (last.Top + last.Bottom) / 2, TShiftState{ssLeft});
    EXPECT_EQ(tree->Selected(), root->Item(1));
    SimulateMouseMove(tree, 230, (last.Top + last.Bottom) / 2, TShiftState{ssLeft});
    SimulateMouseMove(tree, 240, (last.Top + last.Bottom) / 2, TShiftState{ssLeft});
    SimulateMouseUp(tree, mbLeft, 240, (last.Top + last.Bottom) / 2);
    EXPECT_EQ(dropped, tree);
    // The drop receives the tree as its source, not a node, so the selection is what tells a
    // handler which node was dragged; it must still be node1 after passing over node7.
    EXPECT_EQ(tree->Selected(), root->Item(1));
}
