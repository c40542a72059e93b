// Drawing through the text layout object: where the block starts at each rotation, format runs,
// justification, alignment, and lines keeping their 600-dpi width on screen and printer.
#include "report/vrDrawText.h"

#include "DrawTextTools.h"
#include "gui/Bitmap.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A 12-point layout over the fixed measurer drawn on a 600-dpi printer canvas, where device and
// layout units are the same, so the device advances are the layout's own.
class Drawing : public ::testing::Test {
protected:
    // Sets the fixed measurer first, so that everything laid out later is measured by it. A
    // character at 12 points then counts 100 units, which is 12 × 600 / 72, and the expected
    // numbers of these tests build on that.
    void SetUp() override {
        Text.SetMeasurer(&Fixed);
        Font.SetName("Arial");
        Font.SetSize(12);
        Font.SetColor(clBlack);
        Text.ApplyFont(Font);
        Options();
        Text.ApplySpacing(0, 0, 0);
    }
    // The defaults give unrotated, unclipped text with fixed advances. A test passes only what it
    // changes, while the first four switches stay the same throughout the fixture.
    void Options(Integer rotation = 0, bool clipped = false, bool wysiwyg = true) {
        Text.ApplyOptions(true, true, false, false, clipped, wysiwyg, rotation);
    }
    // Layout box in screen units, device box in printer pixels.
    void Boxes(const TRect& layout, const TRect& device) { Text.ApplyRects(layout, device, 6.25, 6.25, 1); }
    // Lays the paragraphs out and draws them in one go. The boxes and options must already be
    // applied, since the line breaks depend on them.
    void Draw(std::vector<WideString> paragraphs, TvrHAlign h = TvrHAlign::haLeft, TvrVAlign v = TvrVAlign::vaTop) {
        TWideStrings source;
        for (const WideString& p : paragraphs)
            source.Add(p);
        Text.LayoutText(source);
        // The records of an earlier draw are dropped, so index 0 is the first output of this call
        // even when a test draws several times.
        Printer.Records.clear();
        Text.DrawLayout(Printer, h, v);
    }

    // The layout object keeps using this measurer through the pointer given in SetUp. Declared
    // before Text, it is destroyed after it.
    TFixedMeasurer Fixed;
    TFont Font;
    TvrDrawText Text;
    TRecordingCanvas Printer{600, true};
};

} // namespace

TEST_F(Drawing, StartPointsOfTheRightAngles) {
    struct TCase {
        Integer rotation;
        TvrVAlign v;
        TPoint first, second;
    };
    // Device box 10, 20, 1010, 2020; lines 100 device units apart.
    const TCase cases[] = {
        {0, TvrVAlign::vaTop, {10, 20}, {10, 120}},           {90, TvrVAlign::vaTop, {10, 2020}, {110, 2020}},
        {180, TvrVAlign::vaTop, {1010, 2020}, {1010, 1920}},  {270, TvrVAlign::vaTop, {1010, 20}, {910, 20}},
        {-90, TvrVAlign::vaTop, {1010, 20}, {910, 20}},       {0, TvrVAlign::vaBottom, {10, 1820}, {10, 1920}},
        {0, TvrVAlign::vaCenter, {10, 920}, {10, 1020}},      {90, TvrVAlign::vaBottom, {810, 2020}, {910, 2020}},
        {180, TvrVAlign::vaBottom, {1010, 220}, {1010, 120}},
    };
    // The start corner turns with the text, and the lines then advance down, right, up or left.
    // Two lines take 200 units: bottom alignment starts at 2020 - 200 = 1820, centring at 20 +
    // (2000 - 200) / 2 = 920. At 90 degrees the same sum runs along x: 1010 - 200 = 810.
    for (const TCase& c : cases) {
        Options(c.rotation);
        // The layout box of 48 screen pixels is 48 × 6.25 = 300 units wide. The five characters
        // need 500, so the text breaks at its blank into two lines.
        Boxes(TRect(0, 0, 48, 48), TRect(10, 20, 1010, 2020));
        Draw({u"ab cd"}, TvrHAlign::haLeft, c.v);
        ASSERT_EQ(Printer.Records.size(), 2u) << c.rotation;
        EXPECT_EQ(Printer.Records[0].Text, u"ab");
        EXPECT_EQ(TPoint(Printer.Records[0].X, Printer.Records[0].Y), c.first) << c.rotation << " " << static_cast<int>(c.v);
        EXPECT_EQ(TPoint(Printer.Records[1].X, Printer.Records[1].Y), c.second) << c.rotation << " " << static_cast<int>(c.v);
        // Orientation counts tenths of a degree and is expected without a sign: -90 becomes 270
        // and then 2700.
        EXPECT_EQ(Printer.Records[0].Orientation, ((c.rotation + 360) % 360) * 10);
        EXPECT_EQ(Printer.Font()->Orientation(), 0) << "the rotated font is given back";
    }
}

TEST_F(Drawing, JustifiedLinesSpreadOverTheirSpaces) {
    // "a b c d" fills the 700 layout units; the device box is 7 units wider.
    Boxes(TRect(0, 0, 112, 100), TRect(0, 0, 707, 1000));
    Draw({u"a b c d e"}, TvrHAlign::haBlock);
    ASSERT_EQ(Printer.Records.size(), 2u);
    EXPECT_EQ(Printer.Records[0].Text, u"a b c d");
    // The 7 surplus units go to the three blanks, and the remainder to the first of them: 3 + 2 +
    // 2. Letters keep their 100, and the sum is 707, the width of the device box.
    EXPECT_EQ(Printer.Records[0].Dx, (std::vector<int>{100, 103, 100, 102, 100, 102, 100}));
    // The last line of the paragraph stays left-aligned.
    EXPECT_EQ(Printer.Records[1].Text, u"e");
    EXPECT_EQ(Printer.Records[1].Dx, (std::vector<int>{100}));
    EXPECT_EQ(Printer.Records[1].X, 0);
    // A line without spaces is left-aligned.
    Draw({u"abcdefgh"}, TvrHAlign::haBlock);
    // Eight letters without a blank need 800 units, so the word itself is cut after the seventh.
    // With no blank to widen, the line stays 7 units short of the box.
    EXPECT_EQ(Printer.Records[0].Text, u"abcdefg");
    EXPECT_EQ(Printer.Records[0].Dx, std::vector<int>(7, 100));
}

TEST_F(Drawing, HorizontalAlignment) {
    struct TCase {
        TvrHAlign h;
        WideString source;
        int x;
    };
    // The text is 200 wide in a box of 1000 that starts at 10. Right alignment gives 810 for plain
    // text and 809 for bold, one unit further left; centring gives 10 + 800 / 2 = 410.
    const TCase cases[] = {
        {TvrHAlign::haLeft, u"ab", 10},
        {TvrHAlign::haRight, u"ab", 10 + 1000 - 200 + 1 - 1},
        {TvrHAlign::haRight, u"<b>ab", 10 + 1000 - 200 + 1 - 2},
        {TvrHAlign::haCenter, u"ab", 10 + 400},
    };
    for (const TCase& c : cases) {
        Boxes(TRect(0, 0, 160, 100), TRect(10, 0, 1010, 1000));
        Draw({c.source}, c.h);
        ASSERT_EQ(Printer.Records.size(), 1u);
        EXPECT_EQ(Printer.Records[0].X, c.x) << static_cast<int>(c.h);
    }
}

TEST_F(Drawing, OneOutputPerFormatRun) {
    Text.ApplyRects(TRect(0, 0, 160, 100), TRect(0, 0, 1000, 1000), 6.25, 6.25, 1);
    // Neither the colour nor the subscript is closed, so both last to the end. The final letter is
    // therefore red as well as lowered, while bold covers the second letter alone.
    Draw({u"a<b>b</b><font color=\"#FF0000\">c<sub>d"});
    ASSERT_EQ(Printer.Records.size(), 4u);
    const WideString texts[] = {u"a", u"b", u"c", u"d"};
    const TFontStyles styles[] = {{}, {fsBold}, {}, {}};
    const TColor colours[] = {clBlack, clBlack, clRed, clRed};
    // A run starts where the one before it ended, and each of the first three is one character of
    // 100 units.
    const int xs[] = {0, 100, 200, 300};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(Printer.Records[k].Text, texts[k]);
        EXPECT_EQ(Printer.Records[k].Style, styles[k]) << k;
        EXPECT_EQ(Printer.Records[k].Color, colours[k]) << k;
        EXPECT_EQ(Printer.Records[k].X, xs[k]) << k;
    }
    EXPECT_EQ(Printer.Records[0].FontHeight, -100);
    // The subscript: 8 points, lowered by 8 × the vertical scale.
    EXPECT_EQ(Printer.Records[3].FontHeight, -67);
    // 8 × 6.25 = 50 printer pixels below the other runs. Its advance shrinks with the font too: 8
    // points at 600 dpi are 66.7, rounded to 67.
    EXPECT_EQ(Printer.Records[3].Y, 50);
    EXPECT_EQ(Printer.Records[3].Dx, (std::vector<int>{67}));
}

TEST_F(Drawing, AWrappedLineThatStartsWithAFormatTakesIt) {
    struct TCase {
        WideString source;
        TFontStyles first, second;
    };
    // The format changes where the line breaks: at the first character of the new line, or at
    // the dropped blank, whose record the new line's first character takes over.
    const TCase cases[] = {
        {u"aa <b>bb</b>", {}, {fsBold}},
        {u"<b>aa</b> bb", {fsBold}, {}},
        {u"<b>aa bb</b>", {fsBold}, {fsBold}},
    };
    for (const TCase& c : cases) {
        // 48 × 6.25 = 300 units hold the first word and the blank but not the second word, so all
        // three sources break at the blank. Exactly two records are expected: the dropped blank
        // must not leave an output of its own.
        Boxes(TRect(0, 0, 48, 100), TRect(0, 0, 1000, 1000));
        Draw({c.source});
        ASSERT_EQ(Printer.Records.size(), 2u);
        EXPECT_EQ(Printer.Records[0].Text, u"aa");
        EXPECT_EQ(Printer.Records[0].Style, c.first) << WideToUtf8(c.source);
        EXPECT_EQ(Printer.Records[1].Text, u"bb");
        EXPECT_EQ(Printer.Records[1].Style, c.second) << WideToUtf8(c.source);
    }
}

TEST_F(Drawing, ClipAndWysiwygSwitches) {
    Options(0, true, true);
    Boxes(TRect(0, 0, 160, 100), TRect(5, 6, 500, 600));
    Draw({u"ab"});
    EXPECT_EQ(Printer.Records[0].Options & ETO_CLIPPED, static_cast<Cardinal>(ETO_CLIPPED));
    // The clip rectangle is the device box in printer pixels, not the layout box.
    EXPECT_EQ(Printer.Records[0].Clip, TRect(5, 6, 500, 600));
    EXPECT_EQ(Printer.Records[0].Dx, (std::vector<int>{100, 100}));
    Options(0, false, false);
    // The boxes applied above still hold, because changing the options does not reset them.
    Draw({u"ab"});
    EXPECT_EQ(Printer.Records[0].Options & ETO_CLIPPED, 0u);
    // Without the switch no advances are passed along, which leaves the spacing of the characters
    // to the canvas.
    EXPECT_TRUE(Printer.Records[0].Dx.empty());
}

TEST_F(Drawing, TheBytePathDrawsWhatTheCodePageHolds) {
    struct TCase {
        TFontCharset charset;
        bool useDefault;
        WideString drawn;
    };
    const TCase cases[] = {
        {DEFAULT_CHARSET, false, u"\u4E2D\u6587ab"},
        {GB2312_CHARSET, false, u"\u4E2D\u6587ab"},
        {ANSI_CHARSET, false, u"??ab"},
        {ANSI_CHARSET, true, u"\u4E2D\u6587ab"},
    };
    // What the charset cannot express is replaced character by character: under ANSI the two
    // ideographs become two question marks and the Latin letters survive. With UseDefaultCharset
    // on, the same font charset keeps all four characters.
    for (const TCase& c : cases) {
        Font.SetCharset(c.charset);
        Text.ApplyFont(Font);
        // Set in every pass, since the same layout object serves all cases and would otherwise
        // carry the value over.
        Text.UseDefaultCharset = c.useDefault;
        Boxes(TRect(0, 0, 160, 100), TRect(0, 0, 1000, 1000));
        Draw({u"\u4E2D\u6587ab"});
        ASSERT_EQ(Printer.Records.size(), 1u);
        EXPECT_EQ(Printer.Records[0].Text, c.drawn) << int(c.charset);
    }
}

TEST(DrawTextRealFonts, AParagraphBreaksAtTheSamePlacesOnScreenAndAt600Dpi) {
    struct TCase {
        String face;
        WideString text;
    };
    // The English text has blanks to break at. The Chinese one has none, so its lines have to
    // break between characters.
    const TCase cases[] = {
        {"Arial", u"The quick brown fox jumps over the lazy dog, and the lazy dog sleeps on in the warm "
                  u"afternoon sun while the fox runs home across the field."},
        {"宋体", u"本月物业管理费已经按照各户的建筑面积计算完毕，请各位业主在月底以前到管理处缴纳，"
                 u"逾期未缴的将按规定收取滞纳金。"},
    };
    for (const TCase& c : cases) {
        TFont font;
        font.SetName(c.face);
        font.SetSize(10);
        font.SetCharset(DEFAULT_CHARSET);
        TWideStrings source;
        source.Add(c.text);
        const TRect box(0, 0, 200, 400);

        TvrDrawText text;
        text.ApplyFont(font);
        text.ApplyOptions(true, true, false, false, false, true, 0);
        text.ApplySpacing(0, 0, 0);
        text.ApplyRects(box, box, 1, 1, 1);
        text.LayoutText(source);
        // A copy of the broken lines, taken before the second layout replaces them in the same
        // object.
        const WideString screenLines = text.WrappedText();
        TRecordingCanvas screen(96, false);
        text.DrawLayout(screen, TvrHAlign::haLeft, TvrVAlign::vaTop);

        // The layout box stays at 200 by 400 and only the device side grows by 600 / 96 = 6.25, to
        // 1250 by 2500. Line breaks that depended on the device would show up as a difference
        // here.
        text.ApplyRects(box, TRect(0, 0, 1250, 2500), 6.25, 6.25, 1);
        text.LayoutText(source);
        EXPECT_EQ(text.WrappedText(), screenLines) << c.face;
        TRecordingCanvas printer(600, true);
        text.DrawLayout(printer, TvrHAlign::haLeft, TvrVAlign::vaTop);

        ASSERT_GE(text.WrappedLines.Count(), 3) << c.face;
        // The text has no format changes, so one output per line is expected. These assertions
        // also keep the indexing in the loop below within range.
        ASSERT_EQ(screen.Records.size(), static_cast<size_t>(text.WrappedLines.Count()));
        ASSERT_EQ(printer.Records.size(), screen.Records.size());
        // The tolerance of 3.2 printer pixels is a little over half a screen pixel, 0.5 × 6.25 =
        // 3.125, which is what rounding the screen width to whole pixels can cost.
        for (size_t k = 0; k < screen.Records.size(); ++k) {
            EXPECT_EQ(screen.Records[k].Text, text.WrappedLines.Strings(static_cast<Integer>(k)));
            EXPECT_EQ(printer.Records[k].Text, screen.Records[k].Text);
            // Both widths come from the one 600-dpi width of the line.
            EXPECT_NEAR(printer.Records[k].Width(), screen.Records[k].Width() * 6.25, 3.2)
                << c.face << " " << k;
            EXPECT_LE(screen.Records[k].Width(), box.Width()) << c.face << " " << k;
        }
    }
}

TEST(DrawTextRealFonts, RotatedTextRunsUpFromTheBottomLeft) {
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    font.SetColor(clBlack);
    TvrDrawText text;
    text.ApplyFont(font);
    text.ApplyOptions(true, true, false, false, false, true, 90);
    text.ApplySpacing(0, 0, 0);
    const TRect box(50, 10, 150, 190);
    // Layout and device use the same box at scale 1, so the bitmap's pixels can be compared
    // directly with the box's corners.
    text.ApplyRects(box, box, 1, 1, 1);
    TWideStrings source;
    source.Add(u"HHHHHH");
    text.LayoutText(source);
    TBitmap bitmap(200, 200);
    text.DrawLayout(*bitmap.Canvas(), TvrHAlign::haLeft, TvrVAlign::vaTop);
    // The ink: a column by the left edge of the box, running up from its bottom.
    int left = 200, right = -1, top = 200, bottom = -1;
    // Collects the bounding box of the dark pixels. The limits start inside out, so the first hit
    // replaces them all, and right stays at -1 if nothing was drawn. Only a low byte under 0x80
    // counts, which skips the faint edges of smoothed letters.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if ((ColorToPixelRGB(bitmap.Canvas()->Pixels(x, y)) & 0xFF) < 0x80) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GE(left, 50);
    EXPECT_LE(right, 50 + 20);
    EXPECT_LE(bottom, 190);
    EXPECT_GE(bottom, 190 - 5);
    // Six letters in a row are much longer than they are high, so ink drawn upwards is a tall
    // narrow column. Unrotated text would give the opposite proportions and fail.
    EXPECT_GT(bottom - top, 3 * (right - left));
}
