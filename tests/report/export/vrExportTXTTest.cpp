// The text-grid export: placing and framing text objects, joints of frames that meet, the word
// wrap, form feeds, empty lines and leading blanks; the printer types with their InitString,
// ".fpi" files, and printing a copy of the file raw after the export.
#include "ExportFixture.h"

#include "report/export/vrExportTXT.h"
#include "rtl/SysUtils.h"
#include "vrPrintTools.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

struct TBox {
    Extended Left, Top, Width, Height;
    WideString Text;
    bool Framed = true;
};

std::unique_ptr<TvrTXTExport> NewTxt() {
    auto filter = TvrCustomExportFilter::CreateNoRegister<TvrTXTExport>();
    filter->ShowDialog = false;
    filter->ShowProgress = false;
    return filter;
}

// Runs the filter over pages of loose memos and gives the file's bytes.
String RunTxt(TvrTXTExport& filter, const std::vector<std::vector<TBox>>& pages, const String& file = String()) {
    TempDir dir;
    filter.FileName = file.empty() ? dir.File("out.prn") : file;
    if (!filter.Start()) return "(no start)";
    TvrReportPage page(nullptr);
    std::vector<std::unique_ptr<TvrMemoView>> memos;
    for (size_t p = 0; p < pages.size(); ++p) {
        filter.StartPage(&page, static_cast<Integer>(p));
        for (const TBox& box : pages[p]) {
            auto memo = std::make_unique<TvrMemoView>(nullptr);
            memo->SetBounds(box.Left, box.Top, box.Width, box.Height);
            memo->SetText(box.Text);
            if (box.Framed) memo->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
            filter.ExportObject(memo.get());
            memos.push_back(std::move(memo));
        }
        filter.FinishPage(&page, static_cast<Integer>(p));
    }
    filter.Finish();
    return TempDir::ReadAll(filter.FileName);
}

String HexOf(const String& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    String out;
    for (const unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

String Rep(const char* s, int n) {
    String out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

} // namespace

TEST(vrTXTExport, FramedObjectAtOneOne) {
    auto txt = NewTxt();
    txt->Borders = true;
    EXPECT_EQ(RunTxt(*txt, {{{7, 8, 70, 16, u"AB"}}}), "+---------+\r\n|AB       |\r\n+---------+\r\n\x0C");
    // With LeadSpaces the common leading blank stays; with EmptyLines the blank rows are written.
    txt->LeadSpaces = true;
    txt->EmptyLines = true;
    EXPECT_EQ(RunTxt(*txt, {{{7, 8, 70, 16, u"AB"}}}),
              "\r\n +---------+\r\n |AB       |\r\n +---------+\r\n\r\n\x0C");
    // A height of one line draws the frame and no text. The joint pass then sees the top corners
    // with a line only to one side (rule 3 and 4: horizontal); the bottom ones no longer match.
    txt->LeadSpaces = txt->EmptyLines = false;
    EXPECT_EQ(RunTxt(*txt, {{{7, 8, 70, 8, u"AB"}}}), "-----------\r\n+---------+\r\n\x0C");
}

TEST(vrTXTExport, FramesJoinWhereTheyMeet) {
    const String h9 = Rep("\xC4", 9);
    const struct {
        const char* Name;
        std::vector<TBox> Boxes;
        String Expected;
    } cases[] = {
        {"side by side: top and bottom tees",
         {{7, 8, 70, 16, u"A"}, {77, 8, 70, 16, u"B"}},
         "\xDA" + h9 + "\xC2" + h9 + "\xBF\r\n\xB3" "A        \xB3" "B        \xB3\r\n\xC0" + h9 + "\xC1" + h9 +
             "\xD9\r\n"},
        {"stacked: left and right tees",
         {{7, 8, 70, 16, u"A"}, {7, 24, 70, 16, u"B"}},
         "\xDA" + h9 + "\xBF\r\n\xB3" "A        \xB3\r\n\xC3" + h9 + "\xB4\r\n\xB3" "B        \xB3\r\n\xC0" + h9 +
             "\xD9\r\n"},
        {"four: a cross",
         {{7, 8, 70, 16, u"A"}, {77, 8, 70, 16, u"B"}, {7, 24, 70, 16, u"C"}, {77, 24, 70, 16, u"D"}},
         "\xDA" + h9 + "\xC2" + h9 + "\xBF\r\n\xB3" "A        \xB3" "B        \xB3\r\n\xC3" + h9 + "\xC5" + h9 +
             "\xB4\r\n\xB3" "C        \xB3" "D        \xB3\r\n\xC0" + h9 + "\xC1" + h9 + "\xD9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto txt = NewTxt();
        txt->Borders = true;
        txt->Pseudogrpahic = true;
        txt->PageBreaks = false;
        EXPECT_EQ(HexOf(RunTxt(*txt, {c.Boxes})), HexOf(c.Expected + "\x0C"));
    }
}

TEST(vrTXTExport, WrapTextToWidth) {
    // «ï» is one of the characters GBK lacks: page 936 writes its four GB18030 bytes.
    const String i4 = "\x81\x30\x8A\x37";
    const String a97(97, 'a');
    const struct {
        String Text;
        Integer Width, Most;
        String Expected;
    } cases[] = {
        {"ABCDEF", 10, 5, "ABCDEF"},
        {"hello world", 5, 5, "hello\r\nworld"},
        {"ab cdefg", 5, 5, "ab \r\ncdefg"},
        {"abcdefgh", 3, 5, "abc\r\ndef\r\ngh"},
        {"abcdefgh", 3, 2, "abc\r\ndef\r\n"},
        {"ab\r\ncdef", 3, 5, "ab\r\ncde\r\nf"},
        {"ab-cd", 2, 5, "ab\r\ncd"},
        {"\xD6\xD0\xCE\xC4\xD7\xD6", 3, 5, "\xD6\xD0\r\n\xCE\xC4\r\n\xD7\xD6"}, // 中文字: never half a character
        // Nor half of a four-byte one, where the width ends after its first two bytes or three.
        {a97 + i4 + "bcd", 99, 5, a97 + "\r\n" + i4 + "bcd"},
        {"\xD6\xD0" + i4 + "x", 5, 5, "\xD6\xD0\r\n" + i4 + "x"},
        {"ab" + i4 + i4, 5, 5, "ab\r\n" + i4 + "\r\n" + i4},
        // A character wider than the line stands whole on a line of its own.
        {i4 + "b", 1, 5, i4 + "\r\nb"},
        {i4 + "b", 2, 5, i4 + "\r\nb"},
        {i4 + "bc", 3, 5, i4 + "\r\nbc"},
        {"a" + i4, 3, 5, "a\r\n" + i4},
        {i4 + i4, 3, 1, i4 + "\r\n"},
        {"\xD6\xD0\xCE\xC4", 1, 5, "\xD6\xD0\r\n\xCE\xC4"},
        {"abc", 0, 5, ""},
        {"abc", 5, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(HexOf(c.Text));
        EXPECT_EQ(HexOf(WrapTextToWidth(c.Text, c.Width, c.Most)), HexOf(c.Expected));
    }
}

// A line of the file that reaches its column width ends before a four-byte character, which
// begins the next line whole.
TEST(vrTXTExport, AFourByteCharacterIsNeverCutAtTheColumnWidth) {
    auto txt = NewTxt();
    txt->PageBreaks = false;
    // 100 columns: the text wraps at 99.
    const WideString text = WideString(97, u'a') + u"\u00EFbcd";
    EXPECT_EQ(HexOf(RunTxt(*txt, {{{0, 0, 700, 24, text, false}}})),
              HexOf(String(97, 'a') + "\r\n\x81\x30\x8A\x37" "bcd\r\n\x0C"));
}

// A box narrower than a four-byte character holds it whole, on a line of its own.
TEST(vrTXTExport, AFourByteCharacterIsNeverCutInABoxNarrowerThanIt) {
    const String i4 = "\x81\x30\x8A\x37";
    const struct {
        Extended Width; // 7 units a column, a column of it for the frame
        String Expected;
    } cases[] = {
        {14, i4 + "\r\nb\r\n"},
        {21, i4 + "\r\nb\r\n"},
        {28, i4 + "\r\nb\r\n"},
        {35, i4 + "\r\nb\r\n"},
        {42, i4 + "b\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.Width));
        auto txt = NewTxt();
        txt->PageBreaks = false;
        EXPECT_EQ(HexOf(RunTxt(*txt, {{{0, 0, c.Width, 40, u"\u00EFb", false}}})), HexOf(c.Expected + "\x0C"));
    }
}

TEST(vrTXTExport, PagesLinesAndAlignment) {
    // Form feeds: after every page, or once at the end.
    auto txt = NewTxt();
    const std::vector<std::vector<TBox>> two = {{{0, 0, 70, 16, u"P1", false}}, {{0, 0, 70, 16, u"P2", false}}};
    EXPECT_EQ(RunTxt(*txt, two), "P1\r\n\x0CP2\r\n\x0C");
    txt->PageBreaks = false;
    EXPECT_EQ(RunTxt(*txt, two), "P1\r\nP2\r\n\x0C");
    // An empty memo draws nothing but makes the grid taller: empty lines show it.
    txt->PageBreaks = true;
    txt->EmptyLines = true;
    EXPECT_EQ(RunTxt(*txt, {{{0, 0, 70, 16, u"A", false}, {0, 40, 70, 16, u"", false}}}),
              "\r\nA\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\x0C");
    // Right and centred text in w - 1 cells; bottom alignment; lines beyond the box are clipped.
    txt->EmptyLines = false;
    txt->LeadSpaces = true;
    auto run = [&](TvrHAlign h, TvrVAlign v, const WideString& text, Extended height) {
        TempDir dir;
        txt->FileName = dir.File("a.prn");
        txt->Start();
        TvrReportPage page(nullptr);
        txt->StartPage(&page, 0);
        TvrMemoView memo(nullptr);
        memo.SetBounds(0, 0, 70, height);
        memo.SetText(text);
        memo.SetHAlign(h);
        memo.SetVAlign(v);
        txt->ExportObject(&memo);
        txt->FinishPage(&page, 0);
        txt->Finish();
        return TempDir::ReadAll(txt->FileName);
    };
    EXPECT_EQ(run(TvrHAlign::haRight, TvrVAlign::vaTop, u"ab", 16), "        ab\r\n\x0C");
    EXPECT_EQ(run(TvrHAlign::haCenter, TvrVAlign::vaTop, u"ab", 16), "    ab\r\n\x0C");
    EXPECT_EQ(run(TvrHAlign::haLeft, TvrVAlign::vaBottom, u"ab", 32), " ab\r\n\x0C");
    // Wrapped to nine cells and two inner rows: the third line is clipped.
    EXPECT_EQ(run(TvrHAlign::haLeft, TvrVAlign::vaTop, u"one two three four", 24), " one two\r\n three\r\n\x0C");
    // A remainder that carries its own line breaks is clipped to the box's inner rows too.
    EXPECT_EQ(run(TvrHAlign::haLeft, TvrVAlign::vaTop, u"a\r\nb\r\nc", 24), " a\r\n b\r\n\x0C");
}

TEST(vrTXTExport, ObjectsRepeatedAcrossPagesAndRuns) {
    // Pages of one layout whose texts repeat, change, empty or go, exported again by the same
    // filter in the other code page: each run writes what a fresh filter writes.
    const std::vector<std::vector<TBox>> pages = {
        {{0, 0, 70, 16, u"费 A", false}, {77, 0, 70, 16, u"x", false}},
        {{0, 0, 70, 16, u"费 A", false}, {77, 0, 70, 16, u"y", false}},
        {{0, 0, 70, 16, u"", false}, {77, 0, 70, 16, u"y\u00A0z", false}},
        {{0, 0, 70, 16, u"费 A", false}},
    };
    auto reused = NewTxt();
    const struct {
        bool Oem;
        Extended Scale;
    } runs[] = {{false, 1}, {true, 1}, {false, 1}, {false, 2}};
    for (const auto& run : runs) {
        SCOPED_TRACE(String(run.Oem ? "OEM" : "ANSI") + " at " + FloatToStr(run.Scale));
        reused->OEMCodepage = run.Oem;
        reused->ScaleWidth = reused->ScaleHeight = run.Scale;
        auto fresh = NewTxt();
        fresh->OEMCodepage = run.Oem;
        fresh->ScaleWidth = fresh->ScaleHeight = run.Scale;
        EXPECT_EQ(HexOf(RunTxt(*reused, pages)), HexOf(RunTxt(*fresh, pages)));
    }
    auto txt = NewTxt();
    EXPECT_EQ(HexOf(RunTxt(*txt, pages)), HexOf("\xB7\xD1 A       x\r\n\x0C\xB7\xD1 A       y\r\n\x0C"
                                            "y z\r\n\x0C\xB7\xD1 A\r\n\x0C"));
}

// A later object writes its padded lines over what lies below; a page writes nothing of the page
// before, whose grid was as large (texts, frames and their joints that go), each page as a fresh
// filter writes it alone.
TEST(vrTXTExport, EachPageOnABlankGrid) {
    const struct {
        const char* Name;
        std::vector<std::vector<TBox>> Pages;
        bool Borders;
        String Expected; // empty: what each page gives alone
    } cases[] = {
        {"a text padded over another's",
         {{{0, 0, 140, 16, u"ABCDEFGHIJKLMNOPQR", false}, {35, 0, 70, 16, u"x", false}}},
         false,
         "ABCDEx        OPQR\r\n\x0C"},
        {"texts that go",
         {{{0, 0, 70, 16, u"AB", false}, {77, 0, 70, 16, u"CD", false}, {0, 32, 70, 16, u"EF", false}},
          {{77, 0, 70, 16, u"CD", false}, {0, 32, 70, 16, u"", false}},
          {{0, 16, 70, 16, u"G", false}, {77, 32, 70, 16, u"", false}}},
         false,
         ""},
        // The page's width is the page before's only while its objects lie as that page's did:
        // the third page's first objects lie as the second's, its last as the first page's last.
        {"places that move, objects that go and come",
         {{{0, 0, 70, 16, u"AB", false}, {77, 0, 70, 16, u"CD", false}, {0, 32, 70, 16, u"EF", false}},
          {{0, 0, 70, 16, u"AB", false}, {300, 0, 70, 16, u"GH", false}},
          {{0, 0, 70, 16, u"AB", false}, {300, 0, 70, 16, u"GH", false}, {0, 32, 70, 16, u"EF", false}},
          {{0, 0, 70, 16, u"AB", false}, {91, 0, 70, 16, u"CD", false}, {0, 32, 70, 16, u"EF", false}}},
         false,
         ""},
        {"frames and joints that go",
         {{{0, 0, 70, 16, u"AB", true}, {70, 0, 70, 16, u"CD", true}, {0, 16, 140, 16, u"EF", true}},
          {{70, 0, 70, 16, u"CD", false}, {0, 16, 140, 16, u"", false}},
          {{0, 0, 70, 16, u"", true}, {70, 16, 70, 16, u"G", false}}},
         true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        String expected = c.Expected;
        if (expected.empty())
            for (const auto& page : c.Pages) {
                auto alone = NewTxt();
                alone->Borders = c.Borders;
                expected += RunTxt(*alone, {page});
            }
        auto txt = NewTxt();
        txt->Borders = c.Borders;
        EXPECT_EQ(RunTxt(*txt, c.Pages), expected);
    }
}

TEST(vrTXTExport, ALineEndsAtItsLastCharacterWhereverItFalls) {
    // A row "A" in the first column keeps every lead blank of the row below; that row's last
    // character (ASCII or the second byte of a double-byte one) lies at or across an eight-byte
    // boundary of the row as the columns move, and nothing of it is cut.
    for (const Extended left : {0.0L, 21.0L, 35.0L, 49.0L, 63.0L})
        for (const auto& [text, bytes] : {std::pair<WideString, String>{u"x费", "x\xB7\xD1"}, {u"费x", "\xB7\xD1x"}}) {
            SCOPED_TRACE(static_cast<double>(left));
            auto txt = NewTxt();
            const String row = String(static_cast<size_t>(left / 7), ' ') + bytes;
            EXPECT_EQ(HexOf(RunTxt(*txt, {{{0, 0, 70, 16, u"A", false}, {left, 16, 70, 16, text, false}}})),
                      HexOf("A\r\n" + row + "\r\n\x0C"));
        }
}

TEST(vrTXTExport, ShortCustomFrameSetIsIgnored) {
    auto txt = NewTxt();
    txt->Borders = true;
    txt->CustomFrameSet = "ab";
    EXPECT_EQ(txt->FrameSet(), "|-+++++++++");
    txt->CustomFrameSet = "123456789AB";
    EXPECT_EQ(txt->FrameSet(), "123456789AB");
    EXPECT_EQ(RunTxt(*txt, {{{7, 8, 70, 16, u"AB"}}}), "32222222224\r\n1AB       1\r\n52222222226\r\n\x0C");
}

TEST(vrTXTPrinterTypes, InitStrings) {
    auto txt = NewTxt();
    ASSERT_EQ(txt->PrinterTypes.size(), 4u);
    EXPECT_EQ(txt->PrinterTypes[1].Name, "EPSON ESC/P2 Matrix/Stylus)");
    EXPECT_EQ(txt->PrinterTypes[2].Commands[5].Name, "Condenced");
    EXPECT_EQ(txt->PrinterTypes[1].Commands[9].Name, "Linefeed 1/8\"");
    txt->SelectedType = 1;
    txt->PrinterTypes[1].Commands[5].Enabled = true; // Bold
    txt->BuildInitString();
    EXPECT_EQ(HexOf(txt->InitString), "12 1B 47 1B 35 1B 57 00 1B 50");
    txt->SelectedType = 0;
    txt->BuildInitString();
    EXPECT_EQ(txt->InitString, "");
}

TEST(vrTXTPrinterTypes, InitFilesSaveAndLoad) {
    TempDir dir;
    auto txt = NewTxt();
    txt->SelectedType = 2;
    txt->PrinterTypes[2].Commands[2].Enabled = true; // Italic
    const String file = dir.File("hp.fpi");
    SavePrinterInitFile(*txt, file);
    EXPECT_EQ(TempDir::ReadAll(file), "2\r\nFalse\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\nFalse\r\n");
    auto other = NewTxt();
    LoadPrinterInitFile(*other, file);
    EXPECT_EQ(other->SelectedType, 2);
    EXPECT_TRUE(other->PrinterTypes[2].Commands[2].Enabled);
    EXPECT_EQ(HexOf(other->InitString), HexOf("\x1B&l0O\x1B(s1S\x1B(s0B\x1B(s2Q\x1B(s10H"));
    // A first line that is no number, or names no type, changes nothing.
    for (const char* first : {"x", "9", "-1"}) {
        SCOPED_TRACE(first);
        std::ofstream(dir.File("bad.fpi"), std::ios::binary) << first << "\r\nTrue\r\n";
        EXPECT_THROW(LoadPrinterInitFile(*other, dir.File("bad.fpi")), EConvertError);
        EXPECT_EQ(other->SelectedType, 2);
    }
}

TEST(vrTXTPrinterTypes, PrintsACopyAndKeepsTheFile) {
    TRecorderScope scope;
    TempDir dir;
    auto txt = NewTxt();
    txt->InitString = "OLD";
    txt->PrintAfter = true;
    txt->PrinterDialog = false;
    txt->Copies = 3;
    txt->SelectedType = 1;
    txt->PrinterTypes[1].Commands[5].Enabled = true;
    const String file = dir.File("out.prn");
    const String written = RunTxt(*txt, {{{0, 0, 70, 16, u"P1", false}}}, file);
    EXPECT_EQ(written, "OLDP1\r\n\x0C");
    std::vector<String> expected;
    for (int copy = 0; copy < 3; ++copy)
        for (const String& line : {"raw start " + file, "raw \x12\x1BG\x1B\x35\x1BW" + String(1, '\0') + "\x1BPP1\r\n\x0C",
                                   String("raw end")})
            expected.push_back(line);
    EXPECT_EQ(scope.Printer()->Log, expected);
}

// The file read back by iconv: texts in GBK (Chinese intact, two columns each), and the OEM frames
// as the box-drawing characters of code page 437.
TEST(vrTXTExport, OutputDecodesWithIconv) {
    auto txt = NewTxt();
    txt->Borders = true;
    EXPECT_EQ(IconvToUtf8(RunTxt(*txt, {{{7, 8, 70, 16, u"苹果 AB"}}}), "GBK"),
              "+---------+\r\n|苹果 AB  |\r\n+---------+\r\n\x0C");
    txt->OEMCodepage = true;
    txt->Pseudogrpahic = true;
    EXPECT_EQ(IconvToUtf8(RunTxt(*txt, {{{7, 8, 70, 16, u"A"}, {77, 8, 70, 16, u"B"}}}), "CP437"),
              "┌─────────┬─────────┐\r\n│A        │B        │\r\n└─────────┴─────────┘\r\n\x0C");
}
