// The text layout object with a measurer of fixed advances (100 layout units a Latin character,
// 200 a Chinese one), so that breaks, splits and justification come out exactly.
#include "report/vrDrawText.h"

#include "DrawTextTools.h"
#include "gui/Bitmap.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<WideString> Lines(const TWideStrings& list) {
    std::vector<WideString> r;
    for (Integer i = 0; i < list.Count(); ++i)
        r.push_back(list.Strings(i));
    return r;
}

void FillLines(TWideStrings& list, const std::vector<WideString>& lines) {
    list.Clear();
    for (const WideString& l : lines)
        list.Add(l);
}

// A layout object over the fixed measurer: a 10-point font, the box `width` screen units wide
// (width × 6.25 layout units) and `height` high.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        Text.SetMeasurer(&Fixed);
        Apply(10);
    }
    void Apply(int sizePt, bool wordWrap = true, bool wordBreak = false, Integer rotation = 0) {
        TFont font;
        font.SetName("Arial");
        font.SetSize(sizePt);
        Text.ApplyFont(font);
        Text.ApplyOptions(wordWrap, true, false, wordBreak, false, true, rotation);
        Text.ApplySpacing(0, 0, 0);
    }
    void Box(int width, int height = 1000) {
        Text.ApplyRects(TRect(0, 0, width, height), TRect(0, 0, width, height), 1, 1, 1);
    }
    std::vector<WideString> Wrap(const std::vector<WideString>& paragraphs) {
        TWideStrings source;
        FillLines(source, paragraphs);
        Text.LayoutText(source);
        return Lines(Text.WrappedLines);
    }

    TFixedMeasurer Fixed;
    TvrDrawText Text;
};

using V = std::vector<WideString>;

} // namespace

TEST_F(Layout, LineHeightFollowsTheFontAndSpacing) {
    struct TCase {
        int sizePt;
        Extended spacing;
        Extended height; // h / 6.25 + spacing, h = Round(pt × 600 / 72)
    };
    const TCase cases[] = {{10, 0, 83 / 6.25L},
                           {10, 2, 83 / 6.25L + 2},
                           {12, 0, 16},
                           {9, -1, 75 / 6.25L - 1},
                           {11, 0, 92 / 6.25L}};
    for (const TCase& c : cases) {
        Apply(c.sizePt);
        Text.ApplySpacing(0, 0, c.spacing);
        EXPECT_DOUBLE_EQ(static_cast<double>(Text.LineHeight()), static_cast<double>(c.height)) << c.sizePt;
    }
}

TEST_F(Layout, WrapsAtBlanksAndLongWords) {
    struct TCase {
        int width; // screen units; 16 hold 100 layout units
        std::vector<WideString> paragraphs;
        V lines;
    };
    const TCase cases[] = {
        {80, {u""}, {u" "}},
        {80, {u"abcde"}, {u"abcde"}},
        {80, {u"aa bb cc"}, {u"aa bb", u"cc"}},
        {64, {u"aaa bbb ccc"}, {u"aaa", u"bbb", u"ccc"}},
        {80, {u"abcdefgh"}, {u"abcde", u"fgh"}},
        // One character wider than the line stands alone.
        {8, {u"abc"}, {u"a", u"b", u"c"}},
        // Chinese characters count double.
        {80, {u"\u4E2D\u6587\u62A5\u8868"}, {u"\u4E2D\u6587", u"\u62A5\u8868"}},
        {80, {u"a", u"bb cc dd"}, {u"a", u"bb cc", u"dd"}},
        // The blank inside a no-break run is no break point.
        {80, {u"aa <nowrap>bb cc</nowrap>"}, {u"aa", u"bb cc"}},
        {48, {u"<nowrap>aa bb</nowrap>"}, {u"aa ", u"bb"}},
        // A line without a blank ends before a figure rather than inside it; a figure wider than
        // a line breaks where it must.
        {80, {u"ab1,234.5"}, {u"ab", u"1,234", u".5"}},
        {80, {u"\u6C34\u7BA12025\u53F7"}, {u"\u6C34\u7BA1", u"2025", u"\u53F7"}},
        {80, {u"\uFFE52,025.00"}, {u"\uFFE52,0", u"25.00"}},
        {80, {u"ab-,.-xyz"}, {u"ab-,.", u"-xyz"}},
    };
    for (const TCase& c : cases) {
        Box(c.width);
        TWideStrings source;
        FillLines(source, c.paragraphs);
        Text.LayoutText(source);
        EXPECT_EQ(Lines(Text.WrappedLines), c.lines) << WideToUtf8(source.Text());
        EXPECT_EQ(Text.WrappedLines.Count(), Text.Tags().ItemCount());
    }
}

TEST_F(Layout, EmptyParagraphAndNoWrap) {
    Box(80);
    EXPECT_EQ(Wrap({u"", u"x"}), (V{u" ", u"x"}));
    EXPECT_EQ(Text.FittedText(), u" \r\nx\r\n");
    EXPECT_EQ(Text.WrappedLines.Objects(0), 3);
    Apply(10, false);
    EXPECT_EQ(Wrap({u"aaaaaaaaaa bbbbbbbbb"}), (V{u"aaaaaaaaaa bbbbbbbbb"}));
    // No lines: zero sizes, nothing drawn, nothing split off.
    Text.LayoutText(TWideStrings());
    EXPECT_EQ(Text.LayoutHeight(), 0);
    EXPECT_EQ(Text.LayoutWidth(), 0);
    TRecordingCanvas canvas;
    Text.DrawLayout(canvas, TvrHAlign::haLeft, TvrVAlign::vaTop);
    EXPECT_TRUE(canvas.Records.empty());
    bool inside = true;
    EXPECT_EQ(Text.SplitLayout(inside), u"");
    EXPECT_FALSE(inside);
}

TEST_F(Layout, LineFlagsAndParagraphGap) {
    Box(80);
    Text.ApplySpacing(16, 0, 0); // the first line of a paragraph is 100 units shorter
    EXPECT_EQ(Wrap({u"aaaaa bbbbb"}), (V{u"aaaa", u"a", u"bbbbb"}));
    EXPECT_EQ(Text.WrappedLines.Objects(0), 1);
    EXPECT_EQ(Text.WrappedLines.Objects(1), 0);
    EXPECT_EQ(Text.WrappedLines.Objects(2), 2);
    Text.ApplyPartBreaks(true, true);
    EXPECT_EQ(Text.WrappedLines.Objects(0), 0);
    EXPECT_EQ(Text.WrappedLines.Objects(2), 0);
}

TEST_F(Layout, WidthAndHeight) {
    Apply(12);
    Box(80);
    Text.ApplySpacing(16, 0, 0);
    Wrap({u"abcd", u"ab cd ef"});
    // "abcd" with the gap: 400 + 100; "ab" with the gap: 200 + 100; "cd ef": 500.
    EXPECT_EQ(Lines(Text.WrappedLines), (V{u"abcd", u"ab", u"cd ef"}));
    EXPECT_DOUBLE_EQ(static_cast<double>(Text.LayoutWidth()), 500 / 6.25);
    EXPECT_DOUBLE_EQ(static_cast<double>(Text.LayoutHeight()), 3 * 16);
    // A negative spacing counts n - 1 times.
    Text.ApplySpacing(0, 0, -2);
    EXPECT_DOUBLE_EQ(static_cast<double>(Text.LayoutHeight()), 3 * 16 - 2 * 2);
    Text.ApplySpacing(0, 1.6, 0); // 10 layout units after every character
    Wrap({u"abc"});
    EXPECT_DOUBLE_EQ(static_cast<double>(Text.LayoutWidth()), 330 / 6.25);
}

TEST_F(Layout, RemainingSpace) {
    Apply(12); // lines of 16
    struct TCase {
        int height; // box bottom - top + 1 = height + 1
        Extended space;
    };
    const TCase cases[] = {{31, 0.0001L}, {15, 0.0001L}, {10, 0}, {14, 0}, {39, 8}};
    for (const TCase& c : cases) {
        Text.ApplyRects(TRect(0, 0, 80, c.height), TRect(0, 0, 80, c.height), 1, 1, 1);
        EXPECT_DOUBLE_EQ(static_cast<double>(Text.RemainingSpace()), static_cast<double>(c.space))
            << c.height;
    }
}

TEST_F(Layout, SplitsAtABlankInsideAWordAndBetweenParagraphs) {
    Apply(12);
    struct TCase {
        std::vector<WideString> paragraphs;
        int lines; // that fit
        WideString fitted;
        WideString remainder;
        bool inside;
    };
    const WideString black = u"<font color=\"#000000\">";
    const TCase cases[] = {
        {{u"aaa bbb ccc"}, 2, u"aaa bbb", black + u"ccc\r\n", true},
        // Broken inside a word: the part keeps its whole line, the rest starts with the next.
        {{u"aaaaaa"}, 1, u"aaaa", black + u"aa\r\n", true},
        {{u"aaa", u"bbb"}, 1, u"aaa\r\n", black + u"bbb\r\n", false},
        {{u"aaa", u"bbb"}, 2, u"aaa\r\nbbb\r\n", u"", false},
        {{u"aaa bbb"}, 0, u"", black + u"aaa bbb\r\n", false},
    };
    for (const TCase& c : cases) {
        Text.ApplyRects(TRect(0, 0, 64, c.lines * 16), TRect(0, 0, 64, c.lines * 16), 1, 1, 1);
        TWideStrings source;
        FillLines(source, c.paragraphs);
        Text.LayoutText(source);
        bool inside = !c.inside;
        const WideString remainder = Text.SplitLayout(inside);
        EXPECT_EQ(remainder, c.remainder) << WideToUtf8(source.Text());
        EXPECT_EQ(Text.FittedText(), c.fitted) << WideToUtf8(source.Text());
        EXPECT_EQ(inside, c.inside) << WideToUtf8(source.Text());
        EXPECT_LE(Text.WrappedLines.Count(), c.lines);
    }
}

TEST_F(Layout, ARemainderCarriesItsFormat) {
    Apply(12);
    Text.ApplyRects(TRect(0, 0, 64, 16), TRect(0, 0, 64, 16), 1, 1, 1);
    struct TCase {
        WideString source;
        WideString remainder;
    };
    const TCase cases[] = {
        {u"<b><font color=\"#FF0000\">aaa bbb", u"<font color=\"#FF0000\"><b>bbb\r\n"},
        {u"<b><u>aaa bbb", u"<font color=\"#000000\"><u><b>bbb\r\n"},
        {u"<i><font color=blue>aaa bbb", u"<font color=\"#0000FF\"><i>bbb\r\n"},
        {u"<strike><sub>aaa bbb", u"<font color=\"#000000\">bbb\r\n"},
    };
    for (const TCase& c : cases) {
        Wrap({c.source});
        bool inside = false;
        EXPECT_EQ(Text.SplitLayout(inside), c.remainder) << WideToUtf8(c.source);
    }
}

TEST(SpreadIncrements, SpreadsEvenly) {
    struct TCase {
        Integer count;
        std::vector<int> result;
    };
    const TCase cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  {1, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {3, {0, 1, 0, 0, 0, 1, 0, 1, 0, 0}},  {9, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
        {10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const TCase& c : cases) {
        std::vector<int> values(10, 0);
        SpreadIncrements(values, 0, 9, c.count, 1);
        EXPECT_EQ(values, c.result) << c.count;
    }
    std::vector<int> one(1, 5);
    SpreadIncrements(one, 0, 0, 1, -1);
    EXPECT_EQ(one[0], 4);
}

TEST(SyllableBreaks, RussianWordsUnderCodePage1251) {
    struct TCase {
        WideString word;
        Integer codePage;
        std::vector<Integer> breaks;
    };
    const TCase cases[] = {
        {u"МОЛОКО", 1251, {2, 4}},
        {u"МАССА", 1251, {3}},
        {u"МОЛОКО", 936, {}},
        {u"МОЛ", 1251, {}},
        {u"MOLOKO", 1251, {}},
        {u"ВОЙНА", 1251, {3}},
        {WideString(64, u'М') + WideString(64, u'О'), 1251, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SyllableBreaks(c.word, c.codePage), c.breaks) << WideToUtf8(c.word);
    // Words just under 128 characters still break.
    EXPECT_FALSE(
        SyllableBreaks(WideString(21, u'М') + u"ОЛОКОЛОКОЛОКО" + WideString(93, u'О'), 1251).empty());
}

TEST_F(Layout, WordBreakBySyllables) {
    Apply(10, true, true);
    Text.HyphenCodePage = 1251;
    struct TCase {
        int width;
        WideString source;
        V lines;
    };
    const TCase cases[] = {
        {80, u"МОЛОКО", {u"МОЛО-", u"КО"}},         // five letters fit
        {64, u"МОЛОКО", {u"МО-", u"ЛОКО"}},         // four fit
        {64, u"молоко", {u"мо-", u"локо"}},         // found on the capitals, written as given
        {80, u"МАССА МАССА", {u"МАССА", u"МАССА"}}, // the blank comes first
        {160, u"МАССА МАССА", {u"МАССА МАС-", u"СА"}},
        {48, u"ШШШШШШ", {u"ШШШ", u"ШШШ"}}, // no syllable: cut where the line ends
    };
    for (const TCase& c : cases) {
        Box(c.width);
        EXPECT_EQ(Wrap({c.source}), c.lines) << WideToUtf8(c.source);
    }
    // Under the program's code page the rule finds nothing.
    Text.HyphenCodePage = 936;
    Box(80);
    EXPECT_EQ(Wrap({u"МОЛОКО"}), (V{u"МОЛОК", u"О"}));
    // A split after a hyphenated line keeps the hyphen in the part that fits.
    Text.HyphenCodePage = 1251;
    Text.ApplyRects(TRect(0, 0, 80, 13), TRect(0, 0, 80, 13), 1, 1, 1);
    Wrap({u"МОЛОКО"});
    bool inside = false;
    EXPECT_EQ(Text.SplitLayout(inside), u"<font color=\"#000000\">КО\r\n");
    EXPECT_EQ(Text.FittedText(), u"МОЛО-");
    EXPECT_TRUE(inside);
}

TEST_F(Layout, StripTags) {
    EXPECT_EQ(Text.StripTags(u"<b>a</b><font color=red>b"), u"ab");
}

// A font whose name differs from the one applied before in one byte, first, inner or last, becomes
// the measuring font at every length of name (short names are compared by words).
TEST(ApplyFont, ANameDifferingInOneByteIsTakenAtEveryLength) {
    TvrDrawText text;
    for (size_t n = 1; n <= 20; ++n)
        for (const size_t at : {size_t(0), n / 2, n - 1}) {
            String name(n, 'a');
            for (size_t i = 0; i < n; ++i) name[i] = static_cast<char>('a' + i % 26);
            String other = name;
            other[at] = '#';
            for (const String& applied : {name, other, name}) {
                TFont font;
                font.SetName(applied);
                text.ApplyFont(font);
                EXPECT_EQ(text.MeasureCanvas().Font()->Name(), applied) << "length " << n << " at " << at;
            }
        }
}

TEST(TextLayoutLock, OneLockForEveryLayoutObject) {
    TvrDrawText own;
    own.LockLayout();
    bool other = true;
    std::thread([&] { other = TextLayoutLock().try_lock(); }).join();
    EXPECT_FALSE(other);
    SharedLayout().LockLayout(); // re-entrant on the same thread
    SharedLayout().UnlockLayout();
    own.UnlockLayout();
    std::thread([&] {
        other = TextLayoutLock().try_lock();
        if (other) TextLayoutLock().unlock();
    }).join();
    EXPECT_TRUE(other);
}

TEST_F(Layout, ParagraphsLongerThan32768CharactersWrapThroughout) {
    Box(160); // ten characters a line
    WideString paragraph;
    for (int k = 0; k < 4000; ++k)
        paragraph += u"aaaaaaaa" + WideString(1, static_cast<char16_t>(u'0' + k % 10)) + u" ";
    const V lines = Wrap({paragraph});
    ASSERT_EQ(lines.size(), 4000u);
    EXPECT_EQ(lines[3500], u"aaaaaaaa0");
    EXPECT_EQ(lines[3999], u"aaaaaaaa9 ");
    EXPECT_GE(Text.Advances.size(), 40000u);
    EXPECT_EQ(Text.Advances[39999], 4000000);
}

TEST_F(Layout, TheBytePathWrapsOnRunningSumsPerCharacter) {
    // In a GB2312 font the emoji becomes one "?" unit: the line still breaks after the whole
    // character, never between its two UTF-16 units.
    TFont font;
    font.SetName("宋体");
    font.SetSize(10);
    font.SetCharset(GB2312_CHARSET);
    Text.ApplyFont(font);
    Box(48); // 300 layout units
    EXPECT_EQ(Wrap({u"ab\U0001F600cd"}), (V{u"ab\U0001F600", u"cd"}));
    EXPECT_EQ(Wrap({u"\u4E2Da\u6587b"}), (V{u"\u4E2Da", u"\u6587b"}));
}

TEST_F(Layout, ASurrogatePairIsNeverSplitAcrossLines) {
    // Through the font's own characters the emoji keeps its two units; a line never ends between
    // them, not even when the emoji alone is wider than the line.
    TFont font;
    font.SetName("宋体");
    font.SetSize(10);
    font.SetCharset(DEFAULT_CHARSET);
    Text.ApplyFont(font);
    Box(64); // 400 layout units
    EXPECT_EQ(Wrap({u"ab\U0001F600cd"}), (V{u"ab\U0001F600", u"cd"}));
    Box(16); // 100 layout units
    EXPECT_EQ(Wrap({u"a\U0001F600b"}), (V{u"a", u"\U0001F600", u"b"}));
}

// The lines of a text laid out again under the same settings come from memory: they must be the
// lines a layout of that text makes now, whatever was laid out in between and whichever setting
// changed (box size, font, wrapping, markup, spacing, word breaks).
TEST(WrappedLinesOf, GivesTheLinesOfAFreshLayoutUnderEverySetting) {
    struct TSettings {
        const char* face;
        int size;
        bool bold, wrap, tags, wordBreak;
        int width;
        Extended charSpacing, paragraphGap;
        Integer charset;
    };
    const TSettings settings[] = {
        {"Arial", 10, false, true, true, false, 60, 0, 0, DEFAULT_CHARSET},
        {"Arial", 10, false, true, true, false, 110, 0, 0, DEFAULT_CHARSET},
        {"Arial", 10, true, true, true, false, 60, 0, 0, DEFAULT_CHARSET},
        {"Arial", 14, false, true, true, false, 60, 0, 0, DEFAULT_CHARSET},
        {"宋体", 10, false, true, true, false, 60, 0, 0, GB2312_CHARSET},
        {"Arial", 10, false, false, true, false, 60, 0, 0, DEFAULT_CHARSET},
        {"Arial", 10, false, true, false, false, 60, 0, 0, DEFAULT_CHARSET},
        {"Arial", 10, false, true, true, true, 60, 0, 0, RUSSIAN_CHARSET},
        {"Arial", 10, false, true, true, false, 60, 2, 0, DEFAULT_CHARSET},
        {"Arial", 10, false, true, true, false, 60, 0, 20, DEFAULT_CHARSET},
        // Without markup a paragraph that stays on one line is measured without laying it out:
        // widths about the texts' own, spacing, a first-line indent, character sets whose code
        // pages change the units, no wrapping.
        {"Arial", 10, false, true, false, false, 30, 0, 0, DEFAULT_CHARSET},
        {"Arial", 10, false, true, false, false, 43, 0, 0, DEFAULT_CHARSET},
        {"Arial", 10, false, true, false, false, 300, 0, 0, DEFAULT_CHARSET},
        {"Arial", 10, true, true, false, false, 110, 1.5, 0, DEFAULT_CHARSET},
        {"Arial", 10, false, true, false, false, 80, 5, 0, DEFAULT_CHARSET},
        {"Arial", 10, false, true, false, false, 110, 0, 60, DEFAULT_CHARSET},
        {"宋体", 10, false, true, false, false, 110, 0, 0, GB2312_CHARSET},
        {"Arial", 10, false, true, false, false, 200, 0, 0, RUSSIAN_CHARSET},
        {"Arial", 10, false, false, false, false, 20, 0, 0, DEFAULT_CHARSET},
        // ASCII lines measured as the sum of their units' advances: another face, bold and size
        // at widths about the texts' own, right after each other.
        {"Courier New", 10, false, true, false, false, 43, 0, 0, DEFAULT_CHARSET},
        {"Arial", 10, true, true, false, false, 43, 0, 0, DEFAULT_CHARSET},
        {"Arial", 12, false, true, false, false, 43, 0, 0, DEFAULT_CHARSET},
    };
    const std::vector<V> texts = {
        {u"A-1234"},
        {u"幸福小区3栋 物业费 2026-12"},
        {u"a <b>bold</b> word and a longer tail of words", u"", u"second paragraph"},
        {u"Квартплата за декабрь месяц"},
        {u"1,234.50"},
        // Paragraphs whose units run alike are other texts.
        {u"ab cd", u"e"},
        {u"ab", u"cd e"},
        {u"ab cde"},
        {},
        {u"x"},
        {u""},
        {u"  "},
        {u"52000.00"},
        {u"ab\U0001F600cd"},
        {u"收费项目 物业管理费"},
        {u"ab\tcd 12"},
        {u"WWW MMM"},
        {u"ii ll"},
    };
    const auto apply = [](TvrDrawText& layout, const TSettings& s, Integer top) {
        TFont font;
        font.SetName(s.face);
        font.SetSize(s.size);
        font.SetCharset(static_cast<TFontCharset>(s.charset));
        if (s.bold) font.SetStyle({fsBold});
        layout.ApplyFont(font);
        layout.ApplyOptions(s.wrap, s.tags, false, s.wordBreak, false, true, 0);
        layout.ApplySpacing(s.paragraphGap, s.charSpacing, 0);
        // Boxes of one size at other places wrap alike.
        layout.ApplyRects(TRect(top, top, top + s.width, top + 300), TRect(0, 0, s.width, 300), 1, 1, 1);
    };
    TvrDrawText remembering;
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(settings); ++i)
            for (size_t t = 0; t < texts.size(); ++t) {
                TWideStrings source;
                FillLines(source, texts[t]);
                TvrDrawText fresh;
                apply(fresh, settings[i], 0);
                fresh.LayoutText(source);
                apply(remembering, settings[i], static_cast<Integer>(10 * t + round));
                TWideStrings got;
                got.Add(u"left over");
                remembering.WrappedLinesOf(source, got);
                ASSERT_EQ(Lines(got), Lines(fresh.WrappedLines)) << "settings " << i << " text " << t;
                for (Integer k = 0; k < got.Count(); ++k)
                    EXPECT_EQ(got.Objects(k), fresh.WrappedLines.Objects(k)) << "settings " << i << " text " << t;
            }
}

// More texts than the memory keeps: it forgets them and goes on giving the lines of a fresh layout.
TEST(WrappedLinesOf, GoesOnPastAFullMemory) {
    TvrDrawText remembering, fresh;
    for (TvrDrawText* layout : {&remembering, &fresh}) {
        TFont font;
        font.SetName("Arial");
        font.SetSize(10);
        layout->ApplyFont(font);
        layout->ApplyOptions(true, true, false, false, false, true, 0);
        layout->ApplySpacing(0, 0, 0);
        layout->ApplyRects(TRect(0, 0, 40, 300), TRect(0, 0, 40, 300), 1, 1, 1);
    }
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 2500; i += 2) {
            TWideStrings source;
            FillLines(source, {Utf8ToWide("word " + std::to_string(i) + " and more " + std::to_string(i * 31))});
            TWideStrings got;
            remembering.WrappedLinesOf(source, got);
            fresh.LayoutText(source);
            ASSERT_EQ(Lines(got), Lines(fresh.WrappedLines)) << i;
        }
}

// A one-line text of any script is measured by the advances of its units: at a first-line width
// one layout unit either side of its measure, in several fonts met in turn (more than the layout
// keeps the advances of), it gives the lines of a fresh layout, and the width decides.
TEST(WrappedLinesOf, AOneLineTextThatJustFitsOrJustWrapsInAnyScript) {
    const std::vector<WideString> texts = {
        u"收费项目 物业管理费", u"幸福小区3栋 物业费", u"Квартплата 收费 A-1", u"Café Müller 12,50",
        u"收费\t项目 12", u"ab\tcd 12", u"ab\U0001F600cd ef",
    };
    struct TFontCase {
        const char* face;
        int size;
        bool bold;
        Integer charset;
        bool useDefaultCharset;
    };
    std::vector<TFontCase> fonts;
    for (int size = 8; size <= 12; ++size)
        for (const bool bold : {false, true}) fonts.push_back({"宋体", size, bold, DEFAULT_CHARSET, false});
    // The character set's own units, and the character set not asked.
    fonts.push_back({"宋体", 10, false, GB2312_CHARSET, false});
    fonts.push_back({"宋体", 10, false, GB2312_CHARSET, true});
    const auto apply = [](TvrDrawText& layout, const TFontCase& f, Extended width, Extended gap) {
        TFont font;
        font.SetName(f.face);
        font.SetSize(f.size);
        font.SetCharset(static_cast<TFontCharset>(f.charset));
        if (f.bold) font.SetStyle({fsBold});
        layout.UseDefaultCharset = f.useDefaultCharset;
        layout.ApplyFont(font);
        layout.ApplyOptions(true, false, false, false, false, true, 0);
        layout.ApplySpacing(gap, 0, 0);
        const auto w = static_cast<Integer>(width);
        layout.ApplyRects(TRect(0, 0, w, 300), TRect(0, 0, w, 300), 1, 1, 1);
    };
    TvrDrawText remembering;
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < fonts.size(); ++i)
            for (size_t t = 0; t < texts.size(); ++t) {
                TWideStrings source;
                FillLines(source, {texts[t]});
                TvrDrawText fresh;
                apply(fresh, fonts[i], 2000, 0);
                fresh.LayoutText(source);
                // The measure of the text in layout units, and a box a little wider.
                const auto measure = static_cast<Integer>(std::lround(static_cast<double>(fresh.LayoutWidth() * 6.25L)));
                const Integer width = measure / 6 + 2;
                for (Integer room = measure - 1; room <= measure + 1; ++room) {
                    // The paragraph gap takes the box down to room layout units for the first line.
                    const Extended gap = width - room / 6.25L;
                    TvrDrawText drawn;
                    apply(drawn, fonts[i], width, gap);
                    drawn.LayoutText(source);
                    apply(remembering, fonts[i], width, gap);
                    TWideStrings got;
                    got.Add(u"left over");
                    remembering.WrappedLinesOf(source, got);
                    const std::string where = "font " + std::to_string(i) + " text " + std::to_string(t) + " room " +
                                              std::to_string(room - measure);
                    ASSERT_EQ(Lines(got), Lines(drawn.WrappedLines)) << where;
                    for (Integer k = 0; k < got.Count(); ++k)
                        EXPECT_EQ(got.Objects(k), drawn.WrappedLines.Objects(k)) << where;
                    // A unit narrower than the text breaks it; as wide, it stays one line (measured
                    // in its own units: the character set's code page may give other units).
                    if (fonts[i].charset == DEFAULT_CHARSET || fonts[i].useDefaultCharset) {
                        EXPECT_EQ(got.Count() == 1, room >= measure) << where;
                    }
                }
            }
}

// With a measurer of its own the layout lays out every time: the measurer's advances decide.
// Lines of wide ASCII units with one other unit (wider, or without an advance of its own) at the
// start, inside or at the end, of every length up to 20, for a first line from just too narrow to
// just wide enough: each wraps as a fresh layout wraps it (a line of ASCII units alone is known to
// fit by its widest unit).
TEST(WrappedLinesOf, ALineOfASCIIWithOneOtherUnitWrapsAsLaidOut) {
    TFont font;
    font.SetName("宋体");
    font.SetSize(10);
    const auto apply = [&](TvrDrawText& layout, Integer width, Extended gap) {
        layout.ApplyFont(font);
        layout.ApplyOptions(true, false, false, false, false, true, 0);
        layout.ApplySpacing(gap, 0, 0);
        layout.ApplyRects(TRect(0, 0, width, 300), TRect(0, 0, width, 300), 1, 1, 1);
    };
    TvrDrawText remembering;
    int wrapped = 0, whole = 0;
    for (const char16_t ascii : {u'W', u'@', u'M', u'i'})
        for (const WideString& other : {WideString(u"一"), WideString(u"‱"), WideString(u"⨌"), WideString(u"﷽"),
                                          WideString(u"\U0001F600")})
            for (size_t n = 2; n <= 20; ++n)
                for (const size_t at : {size_t(0), n / 2, n - 1}) {
                    WideString line(n, ascii);
                    line.replace(at, 1, other);
                    TWideStrings source;
                    FillLines(source, {line});
                    TvrDrawText fresh;
                    apply(fresh, 2000, 0);
                    fresh.LayoutText(source);
                    // The measure in layout units; the paragraph gap takes the box down to room.
                    const auto measure =
                        static_cast<Integer>(std::lround(static_cast<double>(fresh.LayoutWidth() * 6.25L)));
                    const Integer width = measure / 6 + 2;
                    for (Integer room = measure - 1; room <= measure + 1; ++room) {
                        const Extended gap = width - room / 6.25L;
                        TvrDrawText drawn;
                        apply(drawn, width, gap);
                        drawn.LayoutText(source);
                        apply(remembering, width, gap);
                        TWideStrings got;
                        remembering.WrappedLinesOf(source, got);
                        ASSERT_EQ(Lines(got), Lines(drawn.WrappedLines))
                            << "length " << n << " at " << at << " room " << room - measure;
                        (got.Count() > 1 ? wrapped : whole) += 1;
                    }
                }
    EXPECT_GT(wrapped, 0);
    EXPECT_GT(whole, 0);
}

TEST_F(Layout, WrappedLinesOfFollowsTheMeasurer) {
    struct TNarrow : TvrTextMeasurer {
        void RunningExtents(TCanvas&, const WideString& text, std::vector<int>& extents) override {
            extents.resize(text.size());
            for (size_t k = 0; k < text.size(); ++k) extents[k] = 10 * static_cast<int>(k + 1);
        }
    };
    Box(100);
    TWideStrings source;
    FillLines(source, {u"aaaa bbbb"});
    TWideStrings lines;
    Text.WrappedLinesOf(source, lines);
    EXPECT_EQ(Lines(lines), (V{u"aaaa", u"bbbb"}));
    TNarrow narrow;
    Text.SetMeasurer(&narrow);
    Text.WrappedLinesOf(source, lines);
    EXPECT_EQ(Lines(lines), (V{u"aaaa bbbb"}));
}

// The advances of the measuring font are looked for again only when the layout object may have
// changed its canvas since: whatever is done with the object between two texts (its canvas's font
// or mapping changed directly, another text laid out with markup, a drawing, another font applied
// and the first one again), a one-line text gives the lines of a fresh layout that had the same
// done, at widths either side of its measure before and after.
TEST(WrappedLinesOf, FollowsWhatIsDoneWithTheLayoutBetweenTwoTexts) {
    const auto applyFont = [](TvrDrawText& layout, const char* face, bool bold) {
        TFont font;
        font.SetName(face);
        font.SetSize(10);
        if (bold) font.SetStyle({fsBold});
        layout.ApplyFont(font);
    };
    const auto layOut = [](TvrDrawText& layout, const std::vector<WideString>& paragraphs) {
        TWideStrings source;
        FillLines(source, paragraphs);
        layout.LayoutText(source);
    };
    struct TBetween {
        const char* what;
        bool changesMeasure;
        std::function<void(TvrDrawText&)> act;
    };
    const TBetween between[] = {
        {"nothing", false, [](TvrDrawText&) {}},
        // (A face without a bold form of its own may measure bold alike.)
        {"canvas font bold", false, [](TvrDrawText& l) { l.MeasureCanvas().Font()->SetStyle({fsBold}); }},
        {"canvas font taller", true,
         [](TvrDrawText& l) {
             TFont& f = *l.MeasureCanvas().Font();
             f.SetHeight(f.Height() * 3 / 2);
         }},
        {"canvas font face", true, [](TvrDrawText& l) { l.MeasureCanvas().Font()->SetName("Courier New"); }},
        {"canvas mapping", true, [](TvrDrawText& l) { l.MeasureCanvas().SetMapMode(MM_LOMETRIC); }},
        {"markup laid out", false,
         [&](TvrDrawText& l) {
             l.ApplyOptions(true, true, false, false, false, true, 0);
             layOut(l, {u"a <b>bold</b> and <i>italic</i> word", u"收费 <b>项目</b>"});
             l.ApplyOptions(true, false, false, false, false, true, 0);
         }},
        {"drawn", false,
         [&](TvrDrawText& l) {
             layOut(l, {u"drawn text 物业"});
             TBitmap bitmap(200, 100);
             l.DrawLayout(*bitmap.Canvas(), TvrHAlign::haLeft, TvrVAlign::vaTop);
         }},
        {"another font and back", false,
         [&](TvrDrawText& l) {
             applyFont(l, "Courier New", true);
             TWideStrings source, lines;
             FillLines(source, {u"another memo's text"});
             l.WrappedLinesOf(source, lines);
             applyFont(l, "宋体", false);
         }},
    };
    const std::vector<WideString> texts = {u"收费项目 物业管理费", u"A-1234 fee 12,50", u"Café Müller"};
    // The settings of each text: the face, no markup, the box `width` wide with a first-line
    // indent that leaves `room` layout units.
    const auto apply = [&](TvrDrawText& layout, Integer width, Integer room) {
        // A text object's settings leave the canvas's mapping as it is: set back here.
        layout.MeasureCanvas().SetMapMode(MM_TEXT);
        applyFont(layout, "宋体", false);
        layout.ApplyOptions(true, false, false, false, false, true, 0);
        layout.ApplySpacing(width - room / 6.25L, 0, 0);
        layout.ApplyRects(TRect(0, 0, width, 300), TRect(0, 0, width, 300), 1, 1, 1);
    };
    const auto measure = [&](const TBetween& b, const WideString& text) {
        TvrDrawText fresh;
        apply(fresh, 2000, 12500); // no first-line indent
        b.act(fresh);
        layOut(fresh, {text});
        return static_cast<Integer>(std::lround(static_cast<double>(fresh.LayoutWidth() * 6.25L)));
    };
    TvrDrawText remembering;
    for (const TBetween& b : between) {
        int changed = 0;
        for (const WideString& text : texts) {
            const Integer before = measure(between[0], text), after = measure(b, text);
            const Integer width = std::max(before, after) / 6 + 2;
            for (const Integer room : {before - 1, before, before + 1, after - 1, after, after + 1}) {
                const std::string where = std::string(b.what) + " text " + WideToUtf8(text).c_str() + " room " +
                                          std::to_string(room - before);
                TWideStrings source;
                FillLines(source, {text});
                TvrDrawText plain, fresh;
                apply(plain, width, room);
                plain.LayoutText(source);
                apply(fresh, width, room);
                b.act(fresh);
                fresh.LayoutText(source);
                if (Lines(fresh.WrappedLines) != Lines(plain.WrappedLines)) ++changed;
                // The text once under the settings, then again after what is done in between.
                apply(remembering, width, room);
                TWideStrings got;
                remembering.WrappedLinesOf(source, got);
                ASSERT_EQ(Lines(got), Lines(plain.WrappedLines)) << where;
                b.act(remembering);
                got.Add(u"left over");
                remembering.WrappedLinesOf(source, got);
                ASSERT_EQ(Lines(got), Lines(fresh.WrappedLines)) << where;
                for (Integer k = 0; k < got.Count(); ++k)
                    EXPECT_EQ(got.Objects(k), fresh.WrappedLines.Objects(k)) << where;
            }
        }
        // What changes the measure makes some text wrap otherwise.
        if (b.changesMeasure) {
            EXPECT_GT(changed, 0) << b.what;
        }
    }
}
