// Exclusive-or strokes over a shown control: shown at once over its painting, erased when drawn
// again, kept over later paints; the window-moved notification.
#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/ScreenStrokes.h"

#include <gtest/gtest.h>

namespace {

// Grabs a control's picture and reads single pixels from it to see exclusive-or strokes as they
// lie over the painting. One test draws, repeats and clears strokes and checks both the kept list
// and the pixels; the other counts the calls of a window-moved handler. The mask drops the top
// byte, so only the three colour bytes are compared.
TColor ScreenPixelOf(TControl* control, int x, int y) {
    TBitmap shot;
    GrabControl(control, shot);
    return shot.Canvas()->Pixels(x, y) & 0xFFFFFF;
}

} // namespace

TEST(ScreenStrokes, AStrokeInvertsWhatLiesUnderItUntilDrawnAgain) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    panel->SetBounds(10, 10, 200, 100);
    form.Show();
    const TScreenStroke stroke{{10, 20}, {100, 20}, clSilver, false};
    DrawXorStroke(panel, stroke);
    ASSERT_EQ(XorStrokes(panel).size(), 1u);
    // White under silver gives 0xFFFFFF ^ 0xC0C0C0 = 0x3F3F3F; the row below stays white, so the
    // stroke does not spread downwards.
    EXPECT_EQ(ScreenPixelOf(panel, 50, 20), 0xFFFFFFu ^ 0xC0C0C0u);
    EXPECT_EQ(ScreenPixelOf(panel, 50, 21), 0xFFFFFFu);
    // A repaint keeps it over the painting.
    panel->Invalidate();
    EXPECT_EQ(ScreenPixelOf(panel, 50, 20), 0xFFFFFFu ^ 0xC0C0C0u);
    // The same stroke again cancels the first: 0x3F3F3F ^ 0xC0C0C0 is white, and its entry leaves
    // the list.
    DrawXorStroke(panel, stroke);
    EXPECT_TRUE(XorStrokes(panel).empty());
    EXPECT_EQ(ScreenPixelOf(panel, 50, 20), 0xFFFFFFu);
    // A frame is four strokes; clearing erases them all.
    DrawXorFrame(panel, Rect(5, 5, 50, 40), clBlack, true);
    EXPECT_EQ(XorStrokes(panel).size(), 4u);
    ClearXorStrokes(panel);
    EXPECT_TRUE(XorStrokes(panel).empty());
}

TEST(ScreenStrokes, MovesOfTheControlOrAWindowAboveItAreReported) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* outer = new TPanel(&form);
    outer->SetParent(&form);
    outer->SetBounds(10, 10, 200, 150);
    auto* inner = new TPanel(&form);
    inner->SetParent(outer);
    inner->SetBounds(5, 5, 50, 50);
    form.Show();
    int moves = 0;
    SetWindowMovedHandler(inner, [&] { ++moves; });
    // Only the parent moves here; the inner panel's own bounds stay as they were.
    outer->SetBounds(20, 10, 200, 150);
    EXPECT_GE(moves, 1);
    const int before = moves;
    inner->SetBounds(6, 5, 50, 50);
    EXPECT_GT(moves, before);
    SetWindowMovedHandler(inner, nullptr);
    const int stopped = moves;
    outer->SetBounds(30, 10, 200, 150);
    EXPECT_EQ(moves, stopped);
}
