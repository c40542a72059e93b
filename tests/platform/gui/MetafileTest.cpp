/*
 * Records drawing calls into metafiles and checks that replaying them gives the same result as
 * painting directly. One scene is painted through a TMetafileCanvas and again on plain bitmaps,
 * and the pixels are compared at several scales. The DrawText tests use the metafile as a probe
 * instead: its text records give strings and positions, so line breaks, ellipses and alignment are
 * checked without reading pixels. Where a metafile is replayed or returned, the recording canvas
 * stands in an inner block and is gone by then. The last test looks for the rightmost inked column
 * of a page replayed into small bitmaps.
 */
#include "gui/Metafile.h"
#include "gui/Bitmap.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

namespace {

// The same picture at any whole scale k: coordinates, pen widths and font heights times k.
void PaintScene(TCanvas& c, int k, TBitmap& stamp) {
    c.Pen()->SetColor(clNavy);
    c.Pen()->SetWidth(k);
    c.Brush()->SetColor(clYellow);
    c.Rectangle(2 * k, 2 * k, 40 * k, 30 * k);
    c.Brush()->SetColor(clLime);
    c.Ellipse(45 * k, 5 * k, 90 * k, 35 * k);
    // The triangle is the one shape filled with a hatch, so the replay has to carry the brush
    // style as well as its colour.
    c.Brush()->SetStyle(bsDiagCross);
    c.Brush()->SetColor(clRed);
    TPoint tri[3] = {{5 * k, 70 * k}, {30 * k, 40 * k}, {55 * k, 70 * k}};
    c.Polygon(tri, 3);
    c.Pen()->SetColor(clPurple);
    c.MoveTo(60 * k, 40 * k);
    c.LineTo(95 * k, 75 * k);
    c.Font()->SetName("Arial");
    c.Font()->SetHeight(-12 * k);
    c.Font()->SetColor(clMaroon);
    c.Brush()->SetColor(clAqua);
    c.TextOut(4 * k, 10 * k, "Fee 12.50");
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetName("宋体");
    c.TextOut(4 * k, 32 * k, "物业费");
    // The blue fill is larger than this clip on every side, so the clip alone decides its edges.
    // At scale 2 the clip is 120..160 by 100..140 and the fill 100..200 by 90..160.
    TRect clip = Rect(60 * k, 50 * k, 80 * k, 70 * k);
    c.IntersectClipRect(clip);
    // The brush is still bsClear from the Chinese text. The blue pixel expected below shows that
    // setting a colour must make the brush paint again.
    c.Brush()->SetColor(clBlue);
    c.FillRect(Rect(50 * k, 45 * k, 100 * k, 80 * k));
    // The stamp goes to 82..92 by 40..50, wholly outside the clip, so it would vanish if the clip
    // were still set.
    c.SelectClipRect(nullptr);
    c.StretchDraw(Bounds(82 * k, 40 * k, 10 * k, 10 * k), &stamp);
    // This stays one pixel at any scale: at scale 2 it is (198, 158) alone, so a replay that
    // enlarged it to a 2 by 2 block would differ from direct painting.
    c.SetPixels(99 * k, 79 * k, clBlack);
}

// Fuchsia with a teal top left quarter: the lack of symmetry makes a flipped or shifted stamp show
// up in the comparison.
std::unique_ptr<TBitmap> Stamp() {
    auto b = std::make_unique<TBitmap>(10, 10, pf24bit);
    b->Canvas()->Brush()->SetColor(clFuchsia);
    b->Canvas()->FillRect(Rect(0, 0, 10, 10));
    b->Canvas()->Brush()->SetColor(clTeal);
    b->Canvas()->FillRect(Rect(0, 0, 5, 5));
    return b;
}

std::unique_ptr<TBitmap> MetafileWhite(int w, int h) {
    auto b = std::make_unique<TBitmap>(w, h, pf24bit);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

// Number of pixels that differ.
int DifferingPixels(const TBitmap& a, const TBitmap& b) {
    // A size mismatch gives -1, so a caller expecting 0 fails instead of comparing only the common
    // area.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) ++n;
    return n;
}

// Records the scene once at scale 1. The size set beforehand is the picture's own extent, so
// stretching it to 100k by 80k scales both axes by exactly k.
std::unique_ptr<TMetafile> RecordScene(TBitmap& stamp) {
    auto mf = std::make_unique<TMetafile>();
    mf->SetWidth(100);
    mf->SetHeight(80);
    {
        // The canvas holds a plain pointer to the metafile, so it ends in this block, before
        // ownership passes to the caller.
        TMetafileCanvas mc(mf.get());
        PaintScene(mc, 1, stamp);
    }
    return mf;
}

} // namespace

TEST(Metafile, ReplayAtScaleTwoEqualsDirectPaintingAtScaleTwo) {
    auto stamp = Stamp();
    auto mf = RecordScene(*stamp);
    EXPECT_GT(mf->RecordCount(), 10);
    // One recording is stretched to each scale, while the direct picture is painted afresh with
    // its numbers multiplied by k. No differing pixel is allowed, so pen widths, fonts, clip and
    // stamp must all scale alike.
    for (int k : {1, 2, 3}) {
        auto replayed = MetafileWhite(100 * k, 80 * k);
        replayed->Canvas()->StretchDraw(Rect(0, 0, 100 * k, 80 * k), mf.get());
        auto direct = MetafileWhite(100 * k, 80 * k);
        PaintScene(*direct->Canvas(), k, *stamp);
        EXPECT_EQ(DifferingPixels(*replayed, *direct), 0) << "scale " << k;
    }
    // The replay drew something: the yellow rectangle and the clipped blue fill.
    auto replayed = MetafileWhite(200, 160);
    replayed->Canvas()->StretchDraw(Rect(0, 0, 200, 160), mf.get());
    // Points are in the doubled picture: (60, 50) is (30, 25) in the scene, inside the yellow
    // rectangle at 2..40 by 2..30.
    EXPECT_EQ(replayed->Pixel(60, 50), clYellow);
    EXPECT_EQ(replayed->Pixel(130, 110), clBlue);
    // (105, 95) lies inside the doubled blue fill but left of and above the doubled clip, which
    // starts at (120, 100).
    EXPECT_NE(replayed->Pixel(105, 95), clBlue); // outside the clip
    // The doubled stamp starts at (164, 80), so this pixel falls in its teal quarter.
    EXPECT_EQ(replayed->Pixel(165, 81), clTeal);
}

TEST(Metafile, ReplayLeavesTheTargetCanvasAsItWas) {
    auto stamp = Stamp();
    auto mf = RecordScene(*stamp);
    auto b = MetafileWhite(100, 80);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clGreen);
    c->Brush()->SetColor(clSilver);
    c->Font()->SetName("Tahoma");
    // The scene sets a clip and then drops it with SelectClipRect(nullptr). During the replay that
    // must drop only the scene's clip: (70, 60) is inside the scene's blue fill and would turn
    // blue if this one were lost too.
    c->IntersectClipRect(Rect(0, 0, 50, 80));
    c->Draw(0, 0, mf.get());
    EXPECT_EQ(c->Pen()->Color(), clGreen);
    EXPECT_EQ(c->Brush()->Color(), clSilver);
    EXPECT_EQ(c->Font()->Name(), "Tahoma");
    EXPECT_EQ(c->ClipRect(), Rect(0, 0, 50, 80));
    EXPECT_EQ(b->Pixel(70, 60), clWhite); // the target's clip held during the replay
}

TEST(Metafile, SavesAndLoadsItself) {
    auto stamp = Stamp();
    auto mf = RecordScene(*stamp);
    TMemoryStream ms;
    mf->SaveToStream(ms);
    // Saving leaves the stream at its end, so it has to be rewound before loading.
    ms.SetPosition(0);
    TMetafile loaded;
    loaded.LoadFromStream(ms);
    EXPECT_EQ(loaded.Width(), 100);
    EXPECT_EQ(loaded.Height(), 80);
    EXPECT_EQ(loaded.RecordCount(), mf->RecordCount());
    auto a = MetafileWhite(200, 160), b = MetafileWhite(200, 160);
    a->Canvas()->StretchDraw(Rect(0, 0, 200, 160), mf.get());
    b->Canvas()->StretchDraw(Rect(0, 0, 200, 160), &loaded);
    EXPECT_EQ(DifferingPixels(*a, *b), 0);
    // The scene has two TextOut calls. The second is in Chinese, which checks that text outside
    // ASCII survives the stream.
    ASSERT_EQ(loaded.TextRecords().size(), 2u);
    EXPECT_EQ(loaded.TextRecords()[1].Text, "物业费");

    // Bad input must raise EInvalidGraphic, even when it begins with the expected letters. Both
    // loads go into an object that already holds a picture.
    TStringStream bad("ORVMETA1\x10\0\0\0short");
    EXPECT_THROW(loaded.LoadFromStream(bad), EInvalidGraphic);
    TStringStream other("GIF89a....");
    EXPECT_THROW(loaded.LoadFromStream(other), EInvalidGraphic);
}

TEST(Metafile, UnsizedMetafileTakesTheExtentOfItsDrawing) {
    TMetafile mf;
    {
        TMetafileCanvas mc(&mf);
        mc.Brush()->SetColor(clRed);
        mc.FillRect(Rect(10, 10, 60, 40));
    }
    // The size is counted from the origin, not from the drawing's left edge: a fill over 10..60
    // gives width 60, not 50, while DrawnBounds keeps the true left and top.
    EXPECT_EQ(mf.Width(), 60);
    EXPECT_EQ(mf.Height(), 40);
    EXPECT_EQ(mf.DrawnBounds(), Rect(10, 10, 60, 40));
}

namespace {

// One layout case: Lines holds the expected text records from top to bottom, one for each line
// drawn.
struct DrawTextCase {
    const char* Name;
    const char* Text;
    int Width;
    Cardinal Flags;
    std::vector<String> Lines;
};

// Draws the text into a scratch metafile and returns its text records, which can be read while the
// canvas is still open. DrawText takes its rectangle by reference, so it works on a copy. The
// height is stored only if a pointer is given.
std::vector<TMetaTextRecord> Layout(const String& text, const TRect& r, Cardinal flags,
                                    int* height = nullptr) {
    TMetafile mf;
    TMetafileCanvas mc(&mf);
    mc.Font()->SetName("Arial");
    mc.Font()->SetHeight(-13);
    mc.Brush()->SetStyle(bsClear);
    TRect rect = r;
    int h = mc.DrawText(text, rect, flags);
    if (height) *height = h;
    return mf.TextRecords();
}

} // namespace

// Widths are chosen to sit just past a break. At 13 pixels a character, four Chinese characters
// take 52 of 60 pixels and a fifth would need 65. In the full stop case four characters also fit
// into 61, but the stop would then start the next line, so the character before it moves down with
// it. The path case shortens the directories and keeps the file name whole.
TEST(DrawText, WordBreaksAndEllipses) {
    // Arial stands for Liberation Sans at 13 pixels; Chinese characters are 13 pixels wide.
    const DrawTextCase cases[] = {
        {"words",
         "The quick brown fox jumps over the lazy dog",
         100,
         DT_WORDBREAK,
         {"The quick brown", "fox jumps over", "the lazy dog"}},
        {"chinese breaks between characters",
         "物业管理系统收费明细表打印预览",
         60,
         DT_WORDBREAK,
         {"物业管理", "系统收费", "明细表打", "印预览"}},
        {"a long word stays whole",
         "Superlongwordwithoutspaces end",
         60,
         DT_WORDBREAK,
         {"Superlongwordwithoutspaces", "end"}},
        {"an edit control breaks it",
         "Superlongwordwithoutspaces end",
         60,
         DT_WORDBREAK | DT_EDITCONTROL,
         {"Superlong", "wordwitho", "utspaces", "end"}},
        {"end ellipsis", "A long caption text", 60, DT_SINGLELINE | DT_END_ELLIPSIS, {"A long c..."}},
        {"fits without ellipsis", "Short", 60, DT_SINGLELINE | DT_END_ELLIPSIS, {"Short"}},
        {"path ellipsis",
         "C:\\Program Files\\Orvanta\\Data\\wuyegl.mdb",
         150,
         DT_SINGLELINE | DT_PATH_ELLIPSIS,
         {"C:\\Progra...\\wuyegl.mdb"}},
        {"hard breaks", "one\r\ntwo\nthree", 200, 0, {"one", "two", "three"}},
        {"single line ignores breaks", "one\r\ntwo", 200, DT_SINGLELINE, {"onetwo"}},
        {"no line starts with a full stop", "收费明细。打印", 61, DT_WORDBREAK, {"收费明", "细。打印"}},
        {"prefix", "&File && Edit", 200, DT_SINGLELINE, {"File & Edit"}},
        {"no prefix", "&File", 200, DT_SINGLELINE | DT_NOPREFIX, {"&File"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto recs = Layout(c.Text, Rect(0, 0, c.Width, 200), c.Flags);
        ASSERT_EQ(recs.size(), c.Lines.size());
        // This canvas only measures. Its font must match the one in Layout, or the expected widths
        // and line heights would belong to other glyphs.
        TMetafile probe;
        TMetafileCanvas mc(&probe);
        mc.Font()->SetName("Arial");
        mc.Font()->SetHeight(-13);
        int lineHeight = mc.TextMetrics().tmHeight;
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_EQ(recs[i].Text, c.Lines[i]);
            // The record's bounds hug the text itself, not the rectangle it was laid out in.
            EXPECT_EQ(recs[i].Bounds.Width(), mc.TextWidth(c.Lines[i]));
            // Lines follow each other at exactly tmHeight, with no extra leading, and the first
            // starts at the top of the rectangle.
            EXPECT_EQ(recs[i].Y, static_cast<int>(i) * lineHeight);
            EXPECT_EQ(recs[i].ClipRect, Rect(0, 0, c.Width, 200));
            // Without DT_EDITCONTROL a word wider than the rectangle is not split, so this line
            // alone may overrun its width.
            if (c.Lines[i] != "Superlongwordwithoutspaces") {
                EXPECT_LE(recs[i].Bounds.Width(), c.Width);
            }
        }
    }
}

TEST(DrawText, AlignmentCalcRectAndReturnValue) {
    TMetafile mf;
    TMetafileCanvas mc(&mf);
    mc.Font()->SetName("Arial");
    mc.Font()->SetHeight(-13);
    int lh = mc.TextMetrics().tmHeight;
    int w = mc.TextWidth("Total");

    TRect r = Rect(10, 10, 110, 60);
    // The return value runs from the rectangle's top to the bottom of the text, not just over the
    // text's height. With a line height of 15, centring in 50 leaves 17 above, so the result would
    // be 17 + 15 = 32.
    EXPECT_EQ(mc.DrawText("Total", r, DT_SINGLELINE | DT_RIGHT | DT_VCENTER), (50 - lh) / 2 + lh);
    // The rectangle is passed by reference, so it is set again before each call.
    r = Rect(10, 10, 110, 60);
    // Text at the bottom ends on the rectangle's lower edge, so the result is the full height of
    // 50.
    EXPECT_EQ(mc.DrawText("Total", r, DT_SINGLELINE | DT_CENTER | DT_BOTTOM), 50);
    r = Rect(10, 10, 110, 60);
    EXPECT_EQ(mc.DrawText("Total\nSum", r, DT_LEFT), 2 * lh);
    auto recs = mf.TextRecords();
    // Two single lines, then one record for each half of "Total\nSum".
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].X, 110 - w);
    EXPECT_EQ(recs[0].Y, 10 + (50 - lh) / 2);
    EXPECT_EQ(recs[1].X, 10 + (100 - w) / 2);
    EXPECT_EQ(recs[1].Y, 60 - lh);
    EXPECT_EQ(recs[2].Y, 10);
    EXPECT_EQ(recs[3].Y, 10 + lh);

    // Measuring only: one line bounds its text; several take the widest line; nothing is drawn.
    r = Rect(0, 0, 300, 0);
    EXPECT_EQ(mc.DrawText("Total", r, DT_CALCRECT | DT_SINGLELINE), lh);
    EXPECT_EQ(r, Rect(0, 0, w, lh));
    r = Rect(0, 0, 100, 0);
    // The width of 100 going in is the wrapping limit. The text breaks into the same three lines
    // as in the "words" case, and Right then shrinks to the widest of them.
    EXPECT_EQ(mc.DrawText("The quick brown fox jumps over the lazy dog", r, DT_CALCRECT | DT_WORDBREAK),
              3 * lh);
    EXPECT_EQ(r.Right, mc.TextWidth("The quick brown"));
    r = Rect(0, 0, 100, 0);
    // Empty text has no lines, so the height is 0 and the width of 100 collapses as well.
    EXPECT_EQ(mc.DrawText("", r, DT_CALCRECT), 0);
    EXPECT_EQ(r, Rect(0, 0, 0, 0));
    EXPECT_EQ(mf.TextRecords().size(), 4u);
}

TEST(DrawText, PrefixIsUnderlinedAndTabsExpand) {
    TMetafile mf;
    {
        TMetafileCanvas mc(&mf);
        mc.Font()->SetName("Arial");
        mc.Font()->SetHeight(-13);
        TRect r = Rect(0, 0, 300, 20);
        // The ampersand is not drawn; it marks the F, whose underline is a record of its own and
        // not a text record. That is why three text records stand beside a count of four.
        mc.DrawText("&File", r, DT_SINGLELINE);
        r = Rect(0, 20, 300, 40);
        mc.DrawText("a\tb", r, DT_SINGLELINE | DT_EXPANDTABS);
        int ave = mc.TextMetrics().tmAveCharWidth;
        auto recs = mf.TextRecords();
        ASSERT_EQ(recs.size(), 3u);
        EXPECT_EQ(recs[1].Text, "a");
        EXPECT_EQ(recs[2].Text, "b");
        // Tab stops lie eight average character widths apart. "a" ends before the first stop, so
        // "b" begins exactly there.
        EXPECT_EQ(recs[2].X, 8 * ave);
    }
    // Text record, underline, two tab pieces.
    EXPECT_EQ(mf.RecordCount(), 4);
}

TEST(Metafile, TextRecordsKeepAdvancesAlignmentAndRotation) {
    TMetafile mf;
    {
        TMetafileCanvas mc(&mf);
        mc.Font()->SetName("Arial");
        mc.Font()->SetHeight(-13);
        const int dx[3] = {10, 12, 14};
        TRect clip = Rect(0, 0, 30, 20);
        // The given advances replace the font's own widths, so the recorded width is 10 + 12 + 14
        // = 36.
        mc.ExtTextOut(5, 6, ETO_CLIPPED, &clip, String("abc"), dx);
        mc.SetTextAlign(TA_RIGHT | TA_BASELINE);
        int ascent = mc.TextMetrics().tmAscent;
        mc.TextOut(100, 50, "xyz");
        mc.SetTextAlign(TA_LEFT | TA_TOP);
        mc.Font()->SetOrientation(900);
        mc.TextOut(40, 40, "up");
        auto recs = mf.TextRecords();
        ASSERT_EQ(recs.size(), 3u);
        EXPECT_EQ(recs[0].Bounds.Width(), 36);
        EXPECT_EQ(recs[0].ClipRect, clip);
        EXPECT_EQ(recs[0].Options, static_cast<Cardinal>(ETO_CLIPPED));
        // The call names the right end and the baseline, but the record keeps the left and top:
        // 100 less the text's width, and 50 less the ascent.
        EXPECT_EQ(recs[1].X, 100 - mc.TextWidth("xyz"));
        EXPECT_EQ(recs[1].Y, 50 - ascent);
        // Orientation is in tenths of a degree, so 900 is a quarter turn.
        EXPECT_EQ(recs[2].Orientation, 900);
        EXPECT_EQ(recs[2].FontName, "Arial");
    }
    // Replayed at twice the size the advances double.
    TMetafile copy;
    copy.Assign(mf);
    TMetafile big;
    {
        TMetafileCanvas mc(&big);
        // Replays a copy into another recording, so the result is again text records. The source
        // was never sized; its width and height come from its drawing, and doubling them gives a
        // factor of 2: the advances go from 36 to 72 and the clip from 30 by 20 to 60 by 40.
        mc.StretchDraw(Rect(0, 0, mf.Width() * 2, mf.Height() * 2), &copy);
    }
    EXPECT_EQ(big.TextRecords()[0].Bounds.Width(), 72);
    EXPECT_EQ(big.TextRecords()[0].ClipRect, Rect(0, 0, 60, 40));
}

// A page recorded at a printer's size and shown smaller (a print preview): a right-aligned text
// ends where it ended on the page, scaled, at every preview size; the smaller font's hinted glyphs
// ran wider, so the text overran its place and a clipped one lost its last characters.
TEST(Metafile, ATextShownSmallerKeepsItsRecordedWidth) {
    const WideString text = u"打印日期：2026-12-13";
    const int pageWidth = 4960, pageHeight = 400, right = 4700;
    TMetafile mf;
    mf.SetWidth(pageWidth);
    mf.SetHeight(pageHeight);
    {
        TMetafileCanvas mc(&mf);
        mc.Font()->SetName("宋体");
        mc.Font()->SetHeight(-75);
        // With right alignment the x passed to ExtTextOut is where the text ends, so the limit
        // checked below is simply that x scaled.
        mc.SetTextAlign(TA_RIGHT | TA_TOP);
        mc.ExtTextOut(right, 100, 0, nullptr, text, nullptr);
    }
    // Shown in a smaller rectangle, and drawn at the page's size through a canvas whose mapping
    // shrinks it.
    for (bool mapped : {false, true}) {
        // The odd step gives 25 different scales, so font sizes and positions round differently
        // from one width to the next.
        for (int width = 700; width <= 1600; width += 37) {
            const int height = pageHeight * width / pageWidth;
            auto shown = MetafileWhite(width, height);
            TCanvas* c = shown->Canvas();
            if (mapped) {
                // As in GDI, the anisotropic mode has to be set before the extents, which MM_TEXT
                // ignores. It maps 4960 by 400 page units onto the small bitmap.
                c->SetMapMode(MM_ANISOTROPIC);
                c->SetWindowExtEx(pageWidth, pageHeight);
                c->SetViewportExtEx(width, height);
                c->Draw(0, 0, &mf);
                c->SetMapMode(MM_TEXT);
            } else {
                c->StretchDraw(Rect(0, 0, width, height), &mf);
            }
            // Stays -1 on a blank bitmap, which would otherwise pass the upper bound below without
            // any text drawn.
            int inkRight = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (shown->Pixel(x, y) != clWhite) inkRight = std::max(inkRight, x);
            ASSERT_GE(inkRight, 0) << "width " << width << (mapped ? " mapped" : "");
            // At width 700 the text must end by MulDiv(4700, 700, 4960) = 663. Ink further left is
            // allowed, since a glyph need not fill its cell.
            EXPECT_LE(inkRight, MulDiv(right, width, pageWidth)) << "width " << width << (mapped ? " mapped" : "");
        }
    }
}
