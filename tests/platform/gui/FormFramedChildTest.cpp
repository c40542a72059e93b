// A form shown framed inside another control: its title bar and border drawn around its bounds in
// the parent, moved by the title bar and sized by the lower-right corner as the user drags them
// (with MoveSizeEnded when he lets go), a scroll box that scrolls to its whole frame, and the same
// size once it is a window of its own again. A form put into a control without the mark stays a
// borderless child, as docked tool windows are.
#include "Await.h"

#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A form that counts the ends of the user's moves and sizes.
class TCountingForm : public TForm {
public:
    explicit TCountingForm(TComponent* owner) : TForm(owner) {}
    int Ended = 0;

protected:
    void MoveSizeEnded() override { ++Ended; }
};

class FramedChild : public testing::Test {
protected:
    void SetUp() override {
        Host = std::make_unique<TForm>(nullptr);
        Host->SetBounds(0, 0, 800, 600);
        Panel = new TPanel(Host.get());
        Panel->SetParent(Host.get());
        Panel->SetAlign(alClient);
        Panel->SetColor(clWhite);
        Host->Show();
        Child = std::make_unique<TCountingForm>(nullptr);
        Child->SetCaption("Dialog1");
        Child->SetColor(clBtnFace);
        Child->SetBounds(40, 30, 300, 200);
    }
    void TearDown() override {
        Child.reset();
        Host.reset();
    }
    // The screen point of a point of the child's frame around its client area (frame widths
    // counted from the client area's corner).
    TPoint ClientCornerOnScreen() const { return Child->ClientToScreen(Point(0, 0)); }

    std::unique_ptr<TForm> Host;
    TPanel* Panel = nullptr;
    std::unique_ptr<TCountingForm> Child;
};

} // namespace

TEST_F(FramedChild, ShowsItsTitleBarAndBorderAroundItsBoundsInTheParent) {
    Child->SetFramedChild(true);
    Child->SetParent(Panel);
    Child->Show();
    EXPECT_TRUE(Child->Visible());
    const TRect frame = Child->ChildFrameWidths();
    EXPECT_GT(frame.Left, 0);
    EXPECT_GT(frame.Right, 0);
    EXPECT_GT(frame.Bottom, 0);
    EXPECT_GT(frame.Top, frame.Left + 10); // the title bar
    // The bounds stay those given: the frame's corner at Left, Top, the client area inside it.
    EXPECT_EQ(Child->Left(), 40);
    EXPECT_EQ(Child->Top(), 30);
    EXPECT_EQ(Child->ClientWidth(), 300);
    EXPECT_EQ(Child->ClientHeight(), 200);
    EXPECT_EQ(ClientCornerOnScreen(), Panel->ClientToScreen(Point(40 + frame.Left, 30 + frame.Top)));
    EXPECT_TRUE(ShownSizeable(Child.get()));
    EXPECT_EQ(ShownBorderIcons(Child.get()), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
    Child->SetBorderIcons({});
    EXPECT_EQ(ShownBorderIcons(Child.get()), TBorderIcons{});

    // The parent's picture: the title bar where the panel was white, the panel's white around it.
    TBitmap shot;
    GrabControl(Panel, shot);
    const auto white = [&](int x, int y) { return (shot.Canvas()->Pixels(x, y) & 0xFFFFFF) == 0xFFFFFF; };
    EXPECT_TRUE(white(20, 20));
    EXPECT_FALSE(white(40 + 150, 30 + frame.Top / 2));
    EXPECT_FALSE(white(40 + frame.Left + 300 + frame.Right - 1, 30 + frame.Top + 100)); // right border
    EXPECT_TRUE(white(40 + frame.Left + 300 + frame.Right + 2, 30 + frame.Top + 100));
}

TEST_F(FramedChild, TheUserSizesItByItsCornerAndMovesItByItsTitleBar) {
    Child->SetFramedChild(true);
    Child->SetParent(Panel);
    Child->Show();
    int resized = 0;
    Child->OnResize = [&](TObject*) { ++resized; };
    const TRect frame = Child->ChildFrameWidths();
    const TPoint corner = ClientCornerOnScreen();
    // The lower-right corner of the border, dragged 60 right and 40 down.
    const TPoint grip(corner.X + 300 + frame.Right / 2, corner.Y + 200 + frame.Bottom / 2);
    ASSERT_TRUE(SimulateDragOnScreen(grip, Point(grip.X + 60, grip.Y + 40)));
    EXPECT_EQ(Child->Width(), 360);
    EXPECT_EQ(Child->Height(), 240);
    EXPECT_EQ(Child->Left(), 40);
    EXPECT_EQ(Child->Top(), 30);
    EXPECT_GT(resized, 0);
    EXPECT_EQ(Child->Ended, 1);
    // The title bar, dragged 25 right and 15 down: the frame moves, the size stays.
    const TPoint title(corner.X + 100, corner.Y - frame.Top / 2);
    ASSERT_TRUE(SimulateDragOnScreen(title, Point(title.X + 25, title.Y + 15)));
    EXPECT_EQ(Child->Left(), 65);
    EXPECT_EQ(Child->Top(), 45);
    EXPECT_EQ(Child->Width(), 360);
    EXPECT_EQ(Child->Height(), 240);
    EXPECT_EQ(Child->Ended, 2);
    // A press on the title bar that moves nothing ends nothing.
    ASSERT_TRUE(SimulateDragOnScreen(Point(title.X + 25, title.Y + 15), Point(title.X + 25, title.Y + 15)));
    EXPECT_EQ(Child->Ended, 2);
}

TEST_F(FramedChild, AScrollBoxScrollsToItsWholeFrame) {
    auto* box = new TScrollBox(Host.get());
    box->SetParent(Panel);
    box->SetBounds(0, 0, 250, 180);
    box->SetBorderStyle(bsNone);
    Child->SetFramedChild(true);
    Child->SetParent(box);
    Child->Show();
    const TRect frame = Child->ChildFrameWidths();
    // How far the box scrolls on each axis (both scroll bars show throughout).
    auto furthest = [](TControlScrollBar* bar) {
        Application()->ProcessMessages();
        bar->SetPosition(100000);
        return bar->Position();
    };
    const int x0 = furthest(box->HorzScrollBar()), y0 = furthest(box->VertScrollBar());
    EXPECT_GT(x0, 0);
    EXPECT_GT(y0, 0);
    // Made wider by the program, the extent follows.
    Child->SetBounds(40, 30, 500, 200);
    const int x1 = furthest(box->HorzScrollBar());
    EXPECT_EQ(x1, x0 + 200);
    // Made taller by the user at its lower-right corner, scrolled into sight.
    const int y1 = furthest(box->VertScrollBar());
    // The frame learns where its edges and corners are a moment after it was given a new size (as
    // a user's pointer comes to it some time after).
    ASSERT_TRUE(
        Await("the frame to know where its edges are", [this] { return ChildFrameEdgesKnown(Child.get()); }));
    const TPoint corner = ClientCornerOnScreen();
    const TPoint grip(corner.X + 500 + frame.Right / 2, corner.Y + 200 + frame.Bottom / 2);
    ASSERT_TRUE(SimulateDragOnScreen(grip, Point(grip.X, grip.Y + 30)));
    EXPECT_EQ(Child->Height(), 230);
    EXPECT_EQ(furthest(box->VertScrollBar()), y1 + 30);
    // Without its frame the box scrolls less far by the frame's widths.
    Child->SetFramedChild(false);
    EXPECT_EQ(furthest(box->HorzScrollBar()), x1 - frame.Left - frame.Right);
    EXPECT_EQ(furthest(box->VertScrollBar()), y1 + 30 - frame.Top - frame.Bottom);
}

TEST_F(FramedChild, TakenOutOfItsParentItIsAWindowOfItsOwnAsLargeAsBefore) {
    Child->SetFramedChild(true);
    Child->SetParent(Panel);
    Child->Show();
    Child->SetBounds(40, 30, 360, 240);
    Child->Hide();
    Child->SetParent(nullptr);
    EXPECT_EQ(Child->ChildFrameWidths(), TRect(0, 0, 0, 0));
    Child->Show();
    EXPECT_TRUE(Child->Visible());
    TBitmap shot;
    GrabControl(Child.get(), shot);
    EXPECT_EQ(shot.Width(), 360);
    EXPECT_EQ(shot.Height(), 240);
    EXPECT_EQ(Child->ClientWidth(), 360);
    EXPECT_EQ(Child->ClientHeight(), 240);
    EXPECT_NE(WindowSystemId(Child.get()), String());
    // Put back, it is framed again.
    Child->Hide();
    Child->SetParent(Panel);
    EXPECT_GT(Child->ChildFrameWidths().Top, 0);
}

TEST_F(FramedChild, WithoutTheMarkAFormInAControlHasNoFrame) {
    Child->SetParent(Panel);
    Child->Show();
    EXPECT_EQ(Child->ChildFrameWidths(), TRect(0, 0, 0, 0));
    EXPECT_EQ(ClientCornerOnScreen(), Panel->ClientToScreen(Point(40, 30)));
    // Marked while in the control, it gets its frame; unmarked, it loses it again.
    Child->SetFramedChild(true);
    EXPECT_GT(Child->ChildFrameWidths().Top, 0);
    EXPECT_TRUE(Child->Visible());
    Child->SetFramedChild(false);
    EXPECT_EQ(Child->ChildFrameWidths(), TRect(0, 0, 0, 0));
    EXPECT_EQ(ClientCornerOnScreen(), Panel->ClientToScreen(Point(40, 30)));
}
