/*
 * Draws shapes, lines, text and copies on small white 24-bit bitmaps and reads pixels back to pin
 * down which ones each canvas call touches. Each test makes its own bitmaps with WhiteBitmap, so
 * pen, brush, font, clip and mapping settings do not pass from one test to the next. Within a test
 * they do carry over, and the order of calls matters: later steps often draw over what earlier
 * ones left. Text is checked through extents, counts of coloured pixels or a second bitmap drawn
 * another way, not through exact glyph shapes.
 */
#include "gui/Bitmap.h"
#include "gui/Graphics.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// A white 24-bit bitmap to draw on.
std::unique_ptr<TBitmap> WhiteBitmap(int w, int h) {
    // Eight bits a channel keep each colour as it was set, so the tests can compare pixels for
    // equality.
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    // The canvas keeps this solid white brush after the return, so a test that fills or draws
    // opaque text has to choose its own brush first.
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

} // namespace

TEST(Canvas, RectangleOutlineAndFillFollowThePlatform) {
    auto b = WhiteBitmap(20, 20);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clRed);
    c->Brush()->SetColor(clBlue);
    // Covers columns and rows 2 to 9: the pen takes the border at 2 and 9, the brush the 3 to 8
    // inside.
    c->Rectangle(2, 2, 10, 10);
    EXPECT_EQ(c->Pixels(2, 2), clRed);
    EXPECT_EQ(c->Pixels(9, 9), clRed);
    EXPECT_EQ(c->Pixels(9, 2), clRed);
    EXPECT_EQ(c->Pixels(5, 5), clBlue);
    EXPECT_EQ(c->Pixels(10, 10), clWhite); // right and bottom edges are outside
    EXPECT_EQ(c->Pixels(10, 5), clWhite);
    // Without a pen the fill is one pixel smaller.
    c->Pen()->SetStyle(psClear);
    c->Brush()->SetColor(clLime);
    // With a pen this would reach 15; without one the fill stops at 14, so row and column 15 stay
    // white.
    c->Rectangle(12, 12, 16, 16);
    EXPECT_EQ(c->Pixels(12, 12), clLime);
    EXPECT_EQ(c->Pixels(14, 14), clLime);
    EXPECT_EQ(c->Pixels(15, 15), clWhite);
    EXPECT_EQ(c->Pixels(15, 12), clWhite);
}

TEST(Canvas, LinesLeaveOutTheirLastPoint) {
    auto b = WhiteBitmap(20, 20);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clBlack);
    c->MoveTo(0, 5);
    c->LineTo(10, 5);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(c->Pixels(x, 5), clBlack) << x;
    EXPECT_EQ(c->Pixels(10, 5), clWhite);
    EXPECT_EQ(c->PenPos(), Point(10, 5));
    // Starts at the pen position (10, 5), the point the first line left white, and paints it.
    // Joined lines therefore meet without a gap, and each shared point is drawn once.
    c->LineTo(10, 15);
    EXPECT_EQ(c->Pixels(10, 5), clBlack);
    EXPECT_EQ(c->Pixels(10, 14), clBlack);
    EXPECT_EQ(c->Pixels(10, 15), clWhite);
    // A diagonal.
    c->MoveTo(0, 0);
    c->LineTo(4, 4);
    EXPECT_EQ(c->Pixels(0, 0), clBlack);
    EXPECT_EQ(c->Pixels(3, 3), clBlack);
    EXPECT_EQ(c->Pixels(4, 4), clWhite);
}

TEST(Canvas, FillRectFrameRectAndPixels) {
    auto b = WhiteBitmap(20, 20);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clGreen);
    c->FillRect(Rect(1, 1, 4, 4));
    EXPECT_EQ(c->Pixels(1, 1), clGreen);
    EXPECT_EQ(c->Pixels(3, 3), clGreen);
    EXPECT_EQ(c->Pixels(4, 4), clWhite);
    c->Brush()->SetColor(clNavy);
    // The frame is one pixel wide and takes the brush's colour, not the pen's; it runs through 6
    // and 11, since 12 is outside.
    c->FrameRect(Rect(6, 6, 12, 12));
    EXPECT_EQ(c->Pixels(6, 6), clNavy);
    EXPECT_EQ(c->Pixels(11, 11), clNavy);
    EXPECT_EQ(c->Pixels(8, 8), clWhite);
    EXPECT_EQ(c->Pixels(12, 12), clWhite);
    c->SetPixels(15, 15, clMaroon);
    EXPECT_EQ(c->Pixels(15, 15), clMaroon);
    // The bitmap is 20 x 20, so this point has no pixel and the read reports that instead of a
    // colour.
    EXPECT_EQ(c->Pixels(25, 25), CLR_INVALID);
    // System colours resolve through the table.
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(16, 0, 20, 4));
    // The pixel holds the resolved RGB value; clBtnFace itself is an index into the system colours
    // and would not compare equal.
    EXPECT_EQ(static_cast<TColorRef>(c->Pixels(17, 1)), RGB(212, 208, 200));
}

TEST(Canvas, ExclusiveOrPenAndFocusRectUndoThemselves) {
    auto b = WhiteBitmap(20, 20);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clYellow);
    c->FillRect(Rect(0, 0, 20, 20));
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(clWhite);
    c->MoveTo(0, 3);
    // Ending at 20, one past the last column, covers the whole row, because the last point is left
    // out.
    c->LineTo(20, 3);
    EXPECT_EQ(c->Pixels(5, 3), clBlue); // yellow xor white
    // The pen stands at (20, 3) after the first line, so it has to go back for the second to hit
    // the same pixels and restore them.
    c->MoveTo(0, 3);
    c->LineTo(20, 3);
    EXPECT_EQ(c->Pixels(5, 3), clYellow);
    c->DrawFocusRect(Rect(2, 2, 12, 12));
    // The focus rectangle is dotted: on its top edge (2, 2) is inverted and its neighbour (3, 2)
    // is not. Drawing the same rectangle again removes it.
    EXPECT_EQ(c->Pixels(2, 2), clBlue);
    EXPECT_EQ(c->Pixels(3, 2), clYellow);
    c->DrawFocusRect(Rect(2, 2, 12, 12));
    EXPECT_EQ(c->Pixels(2, 2), clYellow);
}

TEST(Canvas, ClippingAndSavedStates) {
    auto b = WhiteBitmap(20, 20);
    TCanvas* c = b->Canvas();
    int saved = c->SaveDC();
    // One rectangle is a simple region; cutting a corner out of it below leaves an L shape, which
    // is complex. ClipRect gives the bounding box, so it is still the full 10 x 10.
    EXPECT_EQ(c->IntersectClipRect(Rect(0, 0, 10, 10)), SIMPLEREGION);
    EXPECT_EQ(c->ExcludeClipRect(Rect(0, 0, 5, 5)), COMPLEXREGION);
    EXPECT_EQ(c->ClipRect(), Rect(0, 0, 10, 10));
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 20, 20));
    EXPECT_EQ(c->Pixels(7, 7), clRed);
    // Read from the bitmap, not through the canvas, so that the clip still in force has no part in
    // the reading.
    EXPECT_EQ(b->Pixel(2, 2), clWhite);   // excluded
    EXPECT_EQ(b->Pixel(15, 15), clWhite); // outside
    EXPECT_FALSE(c->RectVisible(Rect(12, 12, 15, 15)));
    EXPECT_TRUE(c->RestoreDC(saved));
    EXPECT_TRUE(c->RectVisible(Rect(12, 12, 15, 15)));
    // The brush was white when the state was saved and set to red after it; the fill is still
    // expected in red, so restoring must not bring the old brush colour back.
    c->FillRect(Rect(0, 0, 20, 20));
    EXPECT_EQ(b->Pixel(15, 15), clRed);
    // -1 asks for the latest saved state, and the restore above has already used up the only one.
    EXPECT_FALSE(c->RestoreDC(-1));
}

TEST(Canvas, MappingModeScalesLogicalUnits) {
    auto b = WhiteBitmap(40, 40);
    TCanvas* c = b->Canvas();
    // The mode comes first because the platform ignores window and viewport extents in the fixed
    // modes. 200 over 100 doubles each unit and the origin adds 10 across: logical 0 to 5 lands on
    // device columns 10 to 19 and rows 0 to 9.
    c->SetMapMode(MM_ANISOTROPIC);
    c->SetWindowExtEx(100, 100);
    c->SetViewportExtEx(200, 200);
    c->SetViewportOrgEx(10, 0);
    c->Brush()->SetColor(clBlack);
    c->FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(b->Pixel(10, 0), clBlack);
    EXPECT_EQ(b->Pixel(19, 9), clBlack);
    EXPECT_EQ(b->Pixel(20, 10), clWhite);
    EXPECT_EQ(b->Pixel(9, 0), clWhite);
    // 3 * 2 + 10 = 16 and 4 * 2 = 8; DPtoLP undoes the same sum.
    EXPECT_EQ(c->LPtoDP(Point(3, 4)), Point(16, 8));
    EXPECT_EQ(c->DPtoLP(Point(16, 8)), Point(3, 4));
}

TEST(Canvas, TextUsesTheFontColourAndTheBackgroundMode) {
    auto b = WhiteBitmap(120, 30);
    TCanvas* c = b->Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetHeight(-20);
    c->Font()->SetColor(clBlack);
    // A solid brush makes the text opaque in the brush colour.
    c->Brush()->SetColor(clYellow);
    TSize size = c->TextExtent("MM");
    EXPECT_GT(size.cx, 20);
    EXPECT_EQ(size.cy, c->TextMetrics().tmHeight);
    c->TextOut(0, 0, "MM");
    // TextOut moves the pen to the right end of the text, on the same row.
    EXPECT_EQ(c->PenPos(), Point(size.cx, 0));
    int dark = 0, yellow = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            // Only exact matches count, so pixels blended at the edges of the letters belong to
            // neither sum.
            TColor p = b->Pixel(x, y);
            if (p == clBlack) ++dark;
            if (p == clYellow) ++yellow;
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(b->Pixel(size.cx + 2, 5), clWhite);
    // A clear brush draws transparent text.
    c->Brush()->SetStyle(bsClear);
    c->TextOut(60, 0, "MM");
    EXPECT_EQ(b->Pixel(60, 0), clWhite);
}

TEST(Canvas, ChineseTextRenders) {
    auto b = WhiteBitmap(100, 30);
    TCanvas* c = b->Canvas();
    c->Font()->SetName("宋体");
    c->Font()->SetSize(12);
    c->Brush()->SetStyle(bsClear);
    TSize size = c->TextExtent("物业管理");
    // Twelve points are 16 pixels at 96 dpi, about 64 for four full-width characters; the bound of
    // 56 leaves some slack.
    EXPECT_GE(size.cx, 4 * 14);
    c->TextOut(0, 0, "物业管理");
    // The low byte of a colour is its red part; below 0x80 it is nearer black than white, so
    // darker blended pixels count too.
    int dark = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if ((ColorToRGB(b->Pixel(x, y)) & 0xFF) < 0x80) ++dark;
    EXPECT_GT(dark, 40);
}

// Running extents add each unit's own advance; a font measured again (its advances of characters
// beyond ASCII then remembered) gives the extents it gave the first time, in any order of texts.
TEST(Canvas, RunningExtentsAreTheSameMeasuredAgain) {
    auto b = WhiteBitmap(10, 10);
    TCanvas* c = b->Canvas();
    const struct {
        const char* face;
        int size;
        bool bold;
    } fonts[] = {{"宋体", 37, false}, {"Arial", 41, true}, {"Courier New", 43, false}};
    const WideString texts[] = {u"物业费 A-12", u"é€ Ωж", u"张三李四王五赵六", u"x"};
    for (const auto& f : fonts) {
        c->Font()->SetName(f.face);
        c->Font()->SetSize(f.size);
        c->Font()->SetStyle(f.bold ? TFontStyles{fsBold} : TFontStyles{});
        std::vector<std::vector<int>> first;
        for (const WideString& text : texts) {
            std::vector<int> extents;
            c->TextExtentEx(text, extents);
            // One extent for each UTF-16 unit, each measured from the start of the text.
            ASSERT_EQ(extents.size(), text.size());
            first.push_back(extents);
        }
        // Goes through the texts backwards, so that remembered advances are met in another order
        // than they were stored. Testing before decrementing ends the unsigned count at 0 without
        // wrapping.
        for (size_t t = std::size(texts); t-- > 0;) {
            std::vector<int> again;
            const TSize size = c->TextExtentEx(texts[t], again);
            EXPECT_EQ(again, first[t]) << f.face << " text " << t;
            // The last running extent is the whole width; back() needs the texts to be non-empty.
            EXPECT_EQ(size.cx, first[t].back());
            // A unit alone measures what it adds in the running extents.
            for (size_t k = 0; k < texts[t].size(); ++k) {
                std::vector<int> one;
                c->TextExtentEx(texts[t].substr(k, 1), one);
                // The difference of two neighbouring extents is the unit's own advance; the first
                // unit has none before it, so 0 is taken off.
                EXPECT_EQ(one.back(), first[t][k] - (k > 0 ? first[t][k - 1] : 0)) << f.face << " unit " << k;
            }
        }
    }
}

TEST(Canvas, CopyRectAppliesTheCopyMode) {
    auto src = WhiteBitmap(10, 10);
    src->Canvas()->Brush()->SetColor(clRed);
    // Left half red, right half white: columns 2 and 7 stand for the two halves below.
    src->Canvas()->FillRect(Rect(0, 0, 5, 10));
    auto dst = WhiteBitmap(10, 10);
    dst->Canvas()->Brush()->SetColor(clBlue);
    dst->Canvas()->FillRect(Rect(0, 0, 10, 10));
    dst->Canvas()->CopyRect(Rect(0, 0, 10, 10), src->Canvas(), Rect(0, 0, 10, 10));
    EXPECT_EQ(dst->Pixel(2, 2), clRed);
    EXPECT_EQ(dst->Pixel(7, 2), clWhite);
    dst->Canvas()->SetCopyMode(cmSrcInvert);
    // The destination already equals the source after the first copy, so exclusive-or cancels
    // every pixel to black.
    dst->Canvas()->CopyRect(Rect(0, 0, 10, 10), src->Canvas(), Rect(0, 0, 10, 10));
    EXPECT_EQ(dst->Pixel(2, 2), clBlack);
    EXPECT_EQ(dst->Pixel(7, 2), clBlack);
    // Stretching doubles the pixels.
    auto big = WhiteBitmap(20, 20);
    // The copy mode belongs to each canvas, so this one still copies plainly. Source column 4, the
    // last red one, becomes columns 8 and 9; column 5 becomes 10 and 11.
    big->Canvas()->CopyRect(Rect(0, 0, 20, 20), src->Canvas(), Rect(0, 0, 10, 10));
    EXPECT_EQ(big->Pixel(9, 5), clRed);
    EXPECT_EQ(big->Pixel(10, 5), clWhite);
}

TEST(Canvas, PieAndArcRunCounterClockwiseFromStartToEnd) {
    auto b = WhiteBitmap(40, 40);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clRed);
    // From the east radial to the north radial: the upper right quarter.
    c->Pie(0, 0, 40, 40, 40, 20, 20, 0);
    // The centre is (20, 20) and y grows downwards, so (28, 10) is in the upper right quarter,
    // (10, 10) upper left and (28, 30) lower right.
    EXPECT_EQ(c->Pixels(28, 10), clRed);
    EXPECT_EQ(c->Pixels(10, 10), clWhite);
    EXPECT_EQ(c->Pixels(28, 30), clWhite);
    // From north to east the other way round: three quarters.
    auto d = WhiteBitmap(40, 40);
    d->Canvas()->Brush()->SetColor(clBlue);
    // The same two radials in swapped order give the rest of the ellipse.
    d->Canvas()->Pie(0, 0, 40, 40, 20, 0, 40, 20);
    EXPECT_EQ(d->Pixel(28, 10), clWhite);
    EXPECT_EQ(d->Pixel(10, 10), clBlue);
    EXPECT_EQ(d->Pixel(28, 30), clBlue);
}

TEST(Canvas, TextRectClipsAndFillsItsRectangle) {
    auto b = WhiteBitmap(100, 30);
    TCanvas* c = b->Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetHeight(-20);
    c->Brush()->SetColor(clAqua);
    // The text starts at 12 and is far wider than the 28 pixels left to it, so only clipping keeps
    // it from passing column 39. Column 11 lies before the text and shows the fill alone.
    c->TextRect(Rect(10, 5, 40, 25), 12, 5, "WWWWWWWWWW");
    EXPECT_EQ(b->Pixel(11, 6), clAqua); // the rectangle is filled
    EXPECT_EQ(b->Pixel(39, 24), clAqua);
    for (int x = 40; x < 100; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(b->Pixel(x, y), clWhite) << x << "," << y; // nothing outside
    EXPECT_EQ(b->Pixel(5, 10), clWhite);
    // The TTextFormat form measures with tfCalcRect and can give back the cut text.
    TRect r = Rect(0, 0, 60, 0);
    String text = "A long caption text";
    // Only measures: r is widened to the text's full width, past the 60 given, and nothing is
    // drawn.
    c->TextRect(r, text, tfCalcRect | tfSingleLine);
    EXPECT_EQ(r.Right, c->TextWidth(text));
    r = Rect(0, 0, 60, 30);
    // Writes the shortened text back into the variable, so the measurement of the full text has to
    // come before this.
    c->TextRect(r, text, tfSingleLine | tfEndEllipsis | tfModifyString);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    EXPECT_LE(c->TextWidth(text), 60);
}

TEST(Canvas, TextAtGivenAdvancesDrawsAsEachCharacterAlone) {
    // Each character drawn by itself at its place is what text at given advances must look like,
    // also where the font's Chinese face draws some of its characters.
    struct Case {
        const char* Font;
        bool Bold;
        const char16_t* Text;
    };
    const Case cases[] = {{"Arial", false, u"Fee 12.50"},
                          {"宋体", false, u"物业管理费"},
                          {"Arial", true, u"A-12 物业费 ￥3.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Font);
        const WideString text(c.Text);
        std::vector<int> dx(text.size(), 0);
        auto together = WhiteBitmap(400, 40), alone = WhiteBitmap(400, 40);
        for (TBitmap* b : {together.get(), alone.get()}) {
            b->Canvas()->Font()->SetName(c.Font);
            b->Canvas()->Font()->SetSize(14);
            b->Canvas()->Font()->SetStyle(c.Bold ? TFontStyles{fsBold} : TFontStyles{});
            b->Canvas()->Brush()->SetStyle(bsClear);
        }
        int x = 5;
        for (size_t i = 0; i < text.size(); ++i) {
            // Takes one UTF-16 unit as one character, which holds for these texts as none has a
            // surrogate pair.
            const WideString ch = text.substr(i, 1);
            alone->Canvas()->TextOut(x, 5, ch);
            dx[i] = alone->Canvas()->TextWidth(WideToUtf8(ch)) + 3; // spread out, so that the advances count
            x += dx[i];
        }
        // Starts at the same point as the single characters; dx must hold one advance for each
        // unit of the text.
        together->Canvas()->ExtTextOut(5, 5, 0, nullptr, text, dx.data());
        int differing = 0, dark = 0;
        for (int py = 0; py < 40; ++py)
            for (int px = 0; px < 400; ++px) {
                if (together->Pixel(px, py) != alone->Pixel(px, py)) ++differing;
                if (alone->Pixel(px, py) != clWhite) ++dark;
            }
        // Two blank bitmaps would also be equal, so this makes sure that text was drawn at all.
        EXPECT_GT(dark, 50);
        EXPECT_EQ(differing, 0);
    }
}

TEST(Canvas, TextAfterALineOfItsColourLooksAsTextAlone) {
    // The painter keeps a pen of the text's colour from the lines drawn before (wide, dashed,
    // square-capped): the text must look as it does drawn with nothing before it.
    const struct {
        TColor Color;
        int Width;
        TPenStyle Style;
        bool Underline;
    } cases[] = {{clBlack, 5, psSolid, false}, {clBlue, 1, psDash, false}, {clBlue, 7, psSolid, true},
                 {clRed, 1, psDot, true}};
    for (const auto& k : cases) {
        auto after = WhiteBitmap(300, 60), alone = WhiteBitmap(300, 60);
        for (TBitmap* b : {after.get(), alone.get()}) {
            TCanvas* c = b->Canvas();
            c->Font()->SetName("Arial");
            c->Font()->SetSize(14);
            c->Font()->SetColor(k.Color);
            c->Font()->SetStyle(k.Underline ? TFontStyles{fsUnderline} : TFontStyles{});
            c->Brush()->SetStyle(bsClear);
        }
        TCanvas* c = after->Canvas();
        // Only this bitmap gets the pen and the line; the other keeps its default pen, and the
        // font and brush are the same on both.
        c->Pen()->SetColor(k.Color);
        c->Pen()->SetWidth(k.Width);
        c->Pen()->SetStyle(k.Style);
        c->Pen()->SetEndCap(pecSquare);
        c->MoveTo(5, 55);
        c->LineTo(290, 55);
        c->TextOut(5, 5, "Fee 12.50 gjq");
        alone->Canvas()->TextOut(5, 5, "Fee 12.50 gjq");
        int differing = 0, dark = 0;
        // Stops at row 45 to leave the line out of the comparison: at row 55 even the 7 pixel pen
        // reaches up only to about row 52.
        for (int py = 0; py < 45; ++py)
            for (int px = 0; px < 300; ++px) {
                differing += after->Pixel(px, py) != alone->Pixel(px, py);
                dark += alone->Pixel(px, py) != clWhite;
            }
        EXPECT_GT(dark, 50) << k.Width;
        EXPECT_EQ(differing, 0) << k.Width << " " << k.Underline;
    }
}
