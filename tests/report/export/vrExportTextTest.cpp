// The plain text export: the character size taken from the texts, the blank-column squeeze,
// frames, page breaks, a font size of 0, a file that cannot be created, and the layout's shortcuts
// against their plain roads.
#include "ExportFixture.h"

#include "report/export/vrExportText.h"
#include "report/vrShortcuts.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::unique_ptr<TvrSimpleTextExport> NewText() {
    auto filter = TvrCustomExportFilter::CreateNoRegister<TvrSimpleTextExport>();
    filter->ShowDialog = false;
    filter->ShowProgress = false;
    return filter;
}

String Written(THandPages& pages, TvrSimpleTextExport& text) {
    TempDir dir;
    const String file = dir.File("out.txt");
    EXPECT_TRUE(pages.Drive(text, file));
    return TempDir::ReadAll(file);
}

void SizeTen(THandPages& pages) {
    for (TvrMemoView* memo : pages.Texts) memo->Font()->SetSize(10);
}

// Adds a page of texts, each given by its Spec and Align, at size ten.
template <class TText> void AddAlignedPage(THandPages& pages, const std::vector<TText>& page) {
    std::vector<TTextSpec> specs;
    for (const TText& text : page) specs.push_back(text.Spec);
    pages.AddPage("P", specs);
    SizeTen(pages);
    for (size_t i = 0; i < page.size(); ++i) pages.Texts[i]->SetHAlign(page[i].Align);
}

} // namespace

TEST(vrSimpleTextExport, CharacterSizeFromTheText) {
    THandPages pages;
    pages.AddPage("P", {{150, 0, 100, 20, "ABCD"}});
    SizeTen(pages);
    auto text = NewText();
    // 100 × 6 / (10 × 4) = 15 units a character, 20 × 5 / (1 × 10) = 10 a line; the object
    // begins at column 150 / 15 = 10, of which the squeeze keeps two blank columns.
    EXPECT_EQ(Written(pages, *text), "  ABCD\r\n\x0C");
    EXPECT_EQ(text->CharWidth, 15);
    EXPECT_EQ(text->CharHeight, 10);
}

// The place and line count of each object offer its candidates: an object of two lines between
// objects of one line, narrower and lower than they are, sets both character sizes.
TEST(vrSimpleTextExport, AnObjectOfTwoLinesOffersItsOwnCandidates) {
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, "ABCD"}, {150, 0, 40, 30, "AB\r\nCD"}, {300, 0, 100, 20, "EFGH"}});
    SizeTen(pages);
    auto text = NewText();
    // 40 × 6 / (10 × 2) = 12 units a character, 30 × 5 / (2 × 10) = 7.5 a line (the others
    // offer 15 and 10).
    const String out = Written(pages, *text);
    EXPECT_EQ(text->CharWidth, 12);
    EXPECT_EQ(text->CharHeight, 7.5);
    EXPECT_NE(out.find("AB"), String::npos) << out;
    EXPECT_NE(out.find("CD"), String::npos) << out;
}

TEST(vrSimpleTextExport, AnEmptyObjectMakesTheWidthOnePixel) {
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, "ABCD"}, {400, 0, 100, 20, "EF"}, {0, 100, 50, 20, ""}});
    SizeTen(pages);
    auto text = NewText();
    // Columns are pixels now; the squeeze leaves two blanks between the texts.
    EXPECT_EQ(Written(pages, *text), "ABCD  EF\r\n\x0C");
    EXPECT_EQ(text->CharWidth, 1);
}

TEST(vrSimpleTextExport, FramesAndPageBreaks) {
    THandPages pages;
    pages.AddPage("P", {{150, 20, 100, 20, "ABCD"}});
    SizeTen(pages);
    pages.Texts[0]->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    auto text = NewText();
    text->Frames = true;
    // 15 × 10 units a cell: the object is 7 columns (text in 6) and 2 rows from (10, 2). "-" above,
    // "|" on the left, the right "|" on the last text column, and the bottom on the object's
    // last row, where it overwrites the sides.
    EXPECT_EQ(Written(pages, *text), "  -------\r\n  |ABCD |\r\n  -------\r\n\x0C");
    text->Frames = false;
    text->PageBreaks = false;
    pages.AddPage("Q", {{150, 0, 100, 20, "ABCD"}});
    SizeTen(pages);
    EXPECT_EQ(Written(pages, *text), "  ABCD\r\n  ABCD\r\n");
}

TEST(vrSimpleTextExport, EmptyLinesWriteTheBlankRows) {
    THandPages pages;
    pages.AddPage("P", {{150, 0, 100, 20, "ABCD"}, {150, 40, 100, 20, "EF"}});
    SizeTen(pages);
    auto text = NewText();
    text->EmptyLines = true;
    // Rows of 10 units: "EF" on row 4; the rows between and below the texts (to the page's
    // height) are empty lines.
    const String out = Written(pages, *text);
    const String head = "  ABCD\r\n\r\n\r\n\r\n  EF\r\n";
    ASSERT_GT(out.size(), head.size()) << out;
    EXPECT_EQ(out.substr(0, head.size()), head);
    String blankRows;
    while (head.size() + blankRows.size() + 1 < out.size()) blankRows += "\r\n";
    EXPECT_EQ(out.substr(head.size()), blankRows + "\x0C");
    EXPECT_GT(blankRows.size(), 0u);
    text->EmptyLines = false;
    EXPECT_EQ(Written(pages, *text), "  ABCD\r\n  EF\r\n\x0C");
}

TEST(vrSimpleTextExport, AnObjectBeyondAnyColumnDrawsNothing) {
    THandPages pages;
    // The second object lies further right than any column number reaches (its place in
    // characters is beyond the integers), framed: it is left out, the first is written.
    pages.AddPage("P", {{150, 20, 100, 20, "ABCD"}, {1e12, 20, 100, 20, "FAR"}});
    SizeTen(pages);
    pages.Texts[1]->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    auto text = NewText();
    text->Frames = true;
    const String written = Written(pages, *text);
    EXPECT_NE(written.find("ABCD"), String::npos) << written;
    EXPECT_EQ(written.find("FAR"), String::npos) << written;
    EXPECT_EQ(written.find('|'), String::npos) << written;
}

TEST(vrSimpleTextExport, FontSizeZeroOffersNoCandidate) {
    THandPages pages;
    pages.AddPage("P", {{150, 0, 100, 20, "ABCD"}, {300, 0, 100, 20, "XY"}});
    SizeTen(pages);
    pages.Texts[1]->Font()->SetSize(0);
    auto text = NewText();
    const String out = Written(pages, *text);
    EXPECT_EQ(text->CharWidth, 15);
    EXPECT_NE(out.find("ABCD"), String::npos);
}

TEST(vrSimpleTextExport, AFileThatCannotBeCreatedIsReported) {
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, "ABCD"}});
    auto text = NewText();
    EXPECT_THROW(pages.Drive(*text, "/nonexistent-folder/x.txt"), EFCreateError);
    text->FileName.clear();
    EXPECT_FALSE(text->Start());
}

// The file read back by iconv as GBK: the Chinese texts intact, in the ANSI and the OEM code page.
TEST(vrSimpleTextExport, OutputDecodesWithIconv) {
    for (const bool oem : {false, true}) {
        SCOPED_TRACE(oem ? "OEM" : "ANSI");
        THandPages pages;
        pages.AddPage("P", {{0, 0, 150, 20, "幸福小区"}, {0, 20, 150, 20, "张三 1,234.50"}});
        SizeTen(pages);
        auto text = NewText();
        text->OEMCodepage = oem;
        text->PageBreaks = false;
        const String decoded = IconvToUtf8(Written(pages, *text), "GBK");
        EXPECT_NE(decoded.find("幸福小区\r\n"), String::npos) << decoded;
        EXPECT_NE(decoded.find("张三 1,234.50\r\n"), String::npos) << decoded;
    }
}

// Each line padded to its object's width as the alignment asks (blanks on the right, on the left,
// or around it, a text not shorter than the width as it is), written over what lies below and cut
// at the page's right edge; Chinese texts two columns a character, the same texts again on a
// second page, in the ANSI and the OEM code page.
TEST(vrSimpleTextExport, AlignedLines) {
    struct TLine {
        TTextSpec Spec;
        TvrHAlign Align;
    };
    const struct {
        const char* Name;
        std::vector<TLine> Lines;
        bool Oem, Wrap;
        String Expected;
    } cases[] = {
        {"left, right, centred odd and even",
         {{{0, 0, 100, 20, "ABCD"}, TvrHAlign::haLeft},
          {{150, 0, 100, 20, "AB"}, TvrHAlign::haRight},
          {{0, 20, 100, 20, "ABC"}, TvrHAlign::haCenter},
          {{150, 20, 100, 20, "AB"}, TvrHAlign::haCenter}},
         false, true, "ABCD     AB\r\n  ABC  AB\r\n\x0C"},
        {"Chinese, right and centred",
         {{{0, 0, 100, 20, "张三"}, TvrHAlign::haRight}, {{150, 0, 100, 20, "幸福小区"}, TvrHAlign::haCenter}, {{0, 20, 100, 20, "物业费 A"}, TvrHAlign::haLeft}},
         false, true, "        \xD5\xC5\xC8\xFD  \xD0\xD2\xB8\xA3\xD0\xA1\xC7\xF8\r\n\xCE\xEF\xD2\xB5\xB7\xD1 A\r\n\x0C"},
        {"Chinese in the OEM code page",
         {{{0, 0, 100, 20, "张三"}, TvrHAlign::haCenter}, {{150, 0, 100, 20, "a\xC2\xA0" "b"}, TvrHAlign::haRight}},
         true, true, "  \xD5\xC5\xC8\xFD  a?b\r\n\x0C"},
        {"a long text at the page's right edge",
         {{{0, 0, 100, 20, "AB"}, TvrHAlign::haLeft}, {{780, 0, 2, 20, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, TvrHAlign::haRight},
          {{600, 20, 2, 20, "XYZ"}, TvrHAlign::haCenter}},
         false, false, "AB       ABCDEFGHIJKLMN\r\n    XYZ\r\n\x0C"},
        {"a text over what another spills",
         {{{0, 0, 2, 20, "ABCDEFGH"}, TvrHAlign::haLeft}, {{4, 0, 100, 20, "XY"}, TvrHAlign::haLeft}, {{4, 20, 2, 20, "ABCDEFGH"}, TvrHAlign::haLeft},
          {{8, 20, 100, 20, "XY"}, TvrHAlign::haRight}},
         false, false, "ABCDXY\r\n    ABCD  XY\r\n\x0C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        THandPages pages;
        std::vector<TTextSpec> specs;
        for (const TLine& line : c.Lines) specs.push_back(line.Spec);
        for (int page = 0; page < 2; ++page) {
            pages.AddPage("P", specs);
            SizeTen(pages);
            for (size_t i = 0; i < c.Lines.size(); ++i) {
                pages.Texts[i]->SetHAlign(c.Lines[i].Align);
                pages.Texts[i]->SetWordWrap(c.Wrap);
            }
        }
        auto text = NewText();
        text->OEMCodepage = c.Oem;
        EXPECT_EQ(Written(pages, *text), c.Expected + c.Expected);
    }
}

// Pages of one layout repeat many texts at the same places: a run over pages whose texts change,
// keep their place, grow more lines or become fewer (a framed one among them) writes what each
// page written alone gives, in the ANSI code page and then, by the same filter, in the OEM one.
TEST(vrSimpleTextExport, PagesWriteAsEachAlone) {
    const std::vector<std::vector<TTextSpec>> pageTexts = {
        {{0, 0, 100, 20, "张三"}, {150, 0, 100, 20, "ABCD"}, {300, 0, 100, 20, "a\xC2\xA0" "b"}},
        {{0, 0, 100, 20, "李四"}, {150, 0, 100, 20, "ABCD"}, {300, 0, 100, 40, "X\r\nYZ"}},
        {{0, 0, 100, 20, "张三"}},
        {{0, 0, 100, 20, "张三"}, {150, 0, 100, 20, "ABCDEFGH"}, {300, 0, 100, 20, "a\xC2\xA0" "b"}},
        // Pages of one grid size: what a page wrote is gone on the next, frames too.
        {{0, 0, 100, 20, "ABCD"}, {150, 0, 100, 20, "EFGH"}, {0, 40, 100, 20, "IJKL"}},
        {{150, 0, 100, 20, "EFGH"}, {0, 20, 100, 20, "MNOP"}},
        {{150, 0, 100, 20, "EF"}, {0, 20, 100, 20, "MNOP"}},
        {{150, 0, 100, 20, "EFGH"}},
        // The same places in another character size, then the sizes of the one before.
        {{150, 0, 100, 20, "EFGHIJKL"}},
        {{150, 0, 100, 20, "EFGH"}, {0, 20, 100, 20, "MNOP"}},
        {{150, 0, 100, 20, "EFGH"}, {0, 20, 200, 20, "MNOP"}},
        // Texts that are not ASCII again where ASCII ones stood on the pages since they were met.
        {{0, 0, 100, 20, "张三"}, {150, 0, 100, 20, "ABCD"}, {300, 0, 100, 20, "a\xC2\xA0" "b"}},
    };
    // The page (by its index) whose last text is framed.
    const size_t framedPage = 6;
    const auto frame = [](THandPages& pages) {
        pages.Texts.back()->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    };
    THandPages all;
    for (size_t p = 0; p < pageTexts.size(); ++p) {
        all.AddPage("P", pageTexts[p]);
        SizeTen(all);
        if (p == framedPage) frame(all);
    }
    auto text = NewText();
    text->Frames = true;
    for (const bool oem : {false, true}) {
        SCOPED_TRACE(oem ? "OEM" : "ANSI");
        String expected;
        for (size_t p = 0; p < pageTexts.size(); ++p) {
            THandPages one;
            one.AddPage("P", pageTexts[p]);
            SizeTen(one);
            if (p == framedPage) frame(one);
            auto alone = NewText();
            alone->OEMCodepage = oem;
            alone->Frames = true;
            expected += Written(one, *alone);
        }
        text->OEMCodepage = oem;
        EXPECT_EQ(Written(all, *text), expected);
    }
}

// An object at the same index as one on the page before that differs from it in one way (its
// text, place, size, frame, alignment or line count, or gone or new) is written as on its page
// alone, by a filter that wrote the page before, with frames and without.
TEST(vrSimpleTextExport, AnObjectDifferingFromThePageBefore) {
    struct TText {
        TTextSpec Spec;
        TvrHAlign Align = TvrHAlign::haLeft;
        bool Framed = false;
    };
    using TPage = std::vector<TText>;
    const TPage base = {{{0, 0, 100, 20, "ABCD"}}, {{150, 0, 100, 20, "EFGH"}}, {{0, 40, 100, 20, "IJKL"}}};
    const auto with = [&](size_t i, const TText& text) {
        TPage page = base;
        page[i] = text;
        return page;
    };
    const struct {
        const char* Name;
        TPage Before, After;
    } cases[] = {
        {"another text of the same length", base, with(1, {{150, 0, 100, 20, "WXYZ"}})},
        {"a longer text", base, with(1, {{150, 0, 100, 20, "EFGHIJKLMN"}})},
        {"a non-ASCII text, then an ASCII one", with(1, {{150, 0, 100, 20, "张三"}}), base},
        {"moved right", base, with(1, {{160, 0, 100, 20, "EFGH"}})},
        {"moved down", base, with(2, {{0, 60, 100, 20, "IJKL"}})},
        {"wider", base, with(0, {{0, 0, 140, 20, "ABCD"}})},
        {"taller", base, with(2, {{0, 40, 100, 30, "IJKL"}})},
        {"framed", base, with(1, {{150, 0, 100, 20, "EFGH"}, TvrHAlign::haLeft, true})},
        {"no longer framed", with(1, {{150, 0, 100, 20, "EFGH"}, TvrHAlign::haLeft, true}), base},
        {"aligned right", base, with(0, {{0, 0, 100, 20, "ABCD"}, TvrHAlign::haRight})},
        {"centred", with(0, {{0, 0, 100, 20, "ABCD"}, TvrHAlign::haRight}), with(0, {{0, 0, 100, 20, "ABCD"}, TvrHAlign::haCenter})},
        {"a second line", base, with(2, {{0, 40, 100, 40, "IJKL\r\nMNOP"}})},
        {"one line of two", with(2, {{0, 40, 100, 40, "IJKL\r\nMNOP"}}), base},
        {"a line more above", base, with(0, {{0, 0, 100, 40, "ABCD\r\nQR"}})},
        {"the last gone", base, TPage(base.begin(), base.end() - 1)},
        {"one more", TPage(base.begin(), base.end() - 1), base},
        {"an empty text", base, with(1, {{150, 0, 100, 20, ""}})},
        {"heights repeated, then another", {{{0, 0, 100, 20, "AB"}}, {{150, 0, 100, 20, "CD"}}, {{0, 40, 100, 10, "EF"}}},
         {{{0, 0, 100, 10, "AB"}}, {{150, 0, 100, 10, "CD"}}, {{0, 40, 100, 20, "EF"}}}},
    };
    const auto add = [](THandPages& pages, const TPage& page) {
        AddAlignedPage(pages, page);
        for (size_t i = 0; i < page.size(); ++i)
            if (page[i].Framed) pages.Texts[i]->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    };
    for (const bool frames : {true, false}) {
        const auto alone = [&](const TPage& page) {
            THandPages one;
            add(one, page);
            auto text = NewText();
            text->Frames = frames;
            return Written(one, *text);
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (frames ? ", frames" : ""));
            THandPages both;
            add(both, c.Before);
            add(both, c.After);
            auto text = NewText();
            text->Frames = frames;
            const String expected = alone(c.Before) + alone(c.After);
            EXPECT_EQ(Written(both, *text), expected);
            // The filter's second run: what it kept is of its first run's last page.
            EXPECT_EQ(Written(both, *text), expected);
        }
    }
}

// A text of one line is drawn from its characters as the matrix keeps them, any other text (one
// with a link among them) from its record: pages of texts of every kind, each text with a link
// and without, write the same file, in the ANSI and the OEM code page (the later pages repeat or
// change the texts at the same places).
TEST(vrSimpleTextExport, TextsDrawnAsKeptOrFromTheirRecords) {
    struct TText {
        TTextSpec Spec;
        TvrHAlign Align = TvrHAlign::haLeft;
    };
    using TPage = std::vector<TText>;
    const struct {
        const char* Name;
        std::vector<TPage> Pages;
        bool Wrap = true, EmptyLines = false;
    } cases[] = {
        {"ASCII, Latin-1 and Chinese texts",
         {{{{0, 0, 100, 20, "ABCD"}}, {{150, 0, 100, 20, "a\xC2\xA0" "b"}, TvrHAlign::haRight}, {{300, 0, 100, 20, "张三"}, TvrHAlign::haCenter}},
          {{{0, 0, 100, 20, "ABCD"}}, {{150, 0, 100, 20, "a\xC2\xA0" "b"}, TvrHAlign::haRight}, {{300, 0, 100, 20, "张三"}, TvrHAlign::haCenter}}}},
        {"a Chinese text, another, then ASCII and Latin-1 at its place",
         {{{{0, 0, 100, 20, "张三"}}, {{150, 0, 100, 20, "EF"}}},
          {{{0, 0, 100, 20, "李四"}}, {{150, 0, 100, 20, "EF"}}},
          {{{0, 0, 100, 20, "XY"}}, {{150, 0, 100, 20, "EF"}}},
          {{{0, 0, 100, 20, "\xC3\xA9t\xC3\xA9"}}, {{150, 0, 100, 20, "EF"}}}}},
        {"texts over what others spill",
         {{{{0, 0, 2, 20, "ABCDEFGH"}}, {{4, 0, 100, 20, "XY"}}, {{4, 20, 2, 20, "张三李四"}}, {{8, 20, 100, 20, "XY"}, TvrHAlign::haRight}}},
         false},
        {"texts cut at the page's left and right edges",
         {{{{0, 0, 100, 20, "AB"}}, {{780, 0, 2, 20, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, TvrHAlign::haRight}, {{600, 20, 2, 20, "XYZ"}, TvrHAlign::haCenter},
           {{-40, 40, 100, 20, "LEFTMOST"}}}},
         false},
        {"texts of several lines among those of one",
         {{{{0, 0, 100, 40, "AB\r\n张三"}}, {{150, 0, 100, 20, "CD"}}, {{300, 0, 100, 60, "E\r\n\r\nF"}, TvrHAlign::haRight}},
          {{{0, 0, 100, 20, "AB"}}, {{150, 0, 100, 40, "CD\r\nGH"}}, {{300, 0, 100, 20, "E"}, TvrHAlign::haRight}}}},
        {"empty texts and empty rows",
         {{{{0, 0, 100, 20, ""}}, {{150, 0, 100, 20, "AB"}}, {{0, 60, 100, 20, "CD"}}},
          {{{0, 0, 100, 20, "EF"}}, {{150, 0, 100, 20, ""}}, {{0, 60, 100, 20, "GH"}}}},
         true, true},
    };
    for (const auto& c : cases) {
        for (const bool oem : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (oem ? ", OEM" : ", ANSI"));
            const auto written = [&](bool links) {
                THandPages pages;
                for (const TPage& page : c.Pages) {
                    AddAlignedPage(pages, page);
                    for (size_t i = 0; i < page.size(); ++i) {
                        pages.Texts[i]->SetWordWrap(c.Wrap);
                        if (links) pages.Texts[i]->SetURL("http://example.org/" + IntToStr(static_cast<Integer>(i)));
                    }
                }
                auto text = NewText();
                text->OEMCodepage = oem;
                text->EmptyLines = c.EmptyLines;
                return Written(pages, *text);
            };
            const String kept = written(false);
            EXPECT_EQ(kept, written(true));
            EXPECT_GT(kept.size(), c.Pages.size());
        }
    }
}

// A page longer than the file's buffer holds, between short pages: written as each page alone,
// every row in its place.
TEST(vrSimpleTextExport, ALongPageIsWrittenWhole) {
    const auto line = [](int i) { return IntToStr(i) + String(2000, static_cast<char>('a' + i % 26)); };
    std::vector<std::vector<TTextSpec>> pageTexts = {{{0, 0, 100, 20, "first"}}, {}, {{0, 0, 100, 20, "last"}}};
    for (int i = 0; i < 120; ++i) pageTexts[1].push_back({0, i * 8.0L, 700, 8, line(i)});
    const auto add = [](THandPages& pages, const std::vector<TTextSpec>& texts) {
        pages.AddPage("P", texts);
        // A font small enough for a line in a row 8 units high.
        for (TvrMemoView* memo : pages.Texts) {
            memo->SetWordWrap(false);
            memo->Font()->SetSize(5);
        }
    };
    THandPages all;
    String expected;
    for (const std::vector<TTextSpec>& texts : pageTexts) {
        add(all, texts);
        THandPages one;
        add(one, texts);
        auto alone = NewText();
        expected += Written(one, *alone);
    }
    auto text = NewText();
    const String out = Written(all, *text);
    EXPECT_EQ(out, expected);
    ASSERT_GT(out.size(), size_t{80000});
    EXPECT_EQ(out.compare(0, 8, "first\r\n\x0C"), 0);
    size_t at = 0;
    for (int i = 0; i < 120; ++i) {
        at = out.find(line(i).substr(0, 12), at);
        ASSERT_NE(at, String::npos) << i;
    }
    EXPECT_EQ(out.compare(out.size() - 7, 7, "last\r\n\x0C"), 0);
}

// The blank-column squeeze sees every byte of a line that is not a blank, whatever column the
// line starts at: lines short, of eight to sixteen bytes and longer, with runs of blanks inside,
// alone in their row or drawn over another, rows ending in characters dropped there, shifted
// column by column across the page (the
// character width is one unit, set by a text of one character two units wide).
TEST(vrSimpleTextExport, BlankColumnsSqueezedWhereverTheLinesLie) {
    const struct {
        const char* Name;
        std::vector<TTextSpec> Texts;
        std::vector<String> Rows; // as written unshifted
    } cases[] = {
        {"short and middle lines sharing blank columns",
         {{0, 0, 2, 20, "X"}, {20, 20, 2, 20, "AB    CD"}, {20, 40, 2, 20, "ABC   DEFGH"}},
         {"X", "   AB   CD", "   ABC  DEFGH"}},
        {"a long line with a run of blanks",
         {{0, 0, 2, 20, "X"}, {10, 20, 2, 20, "ABCDEFGHIJ      KLMNOPQRSTU"}},
         {"X", "   ABCDEFGHIJ  KLMNOPQRSTU"}},
        {"a line drawn over another's blanks",
         {{0, 0, 2, 20, "X"}, {20, 20, 2, 20, "AB    CD"}, {24, 20, 2, 20, "Q"}},
         {"X", "   AB  Q CD"}},
        // (Control characters are not blanks: their columns are used, and only dropped at a row's end.)
        {"rows ending in control characters and blanks",
         {{0, 0, 2, 20, "X"}, {10, 20, 2, 20, "ABCDEFGHIJ\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"},
          {10, 40, 2, 20, "AB\x01 \x01"}, {10, 60, 2, 20, "ABCDEFGH\x01 \x01"}},
         {"X", "   ABCDEFGHIJ", "   AB", "   ABCDEFGH"}},
    };
    for (const auto& c : cases)
        for (int shift = 0; shift <= 64; ++shift) {
            SCOPED_TRACE(std::string(c.Name) + ", shifted " + std::to_string(shift));
            std::vector<TTextSpec> texts = c.Texts;
            for (TTextSpec& t : texts) t.Left += shift;
            THandPages pages;
            pages.AddPage("P", texts);
            SizeTen(pages);
            for (TvrMemoView* memo : pages.Texts) memo->SetWordWrap(false);
            auto text = NewText();
            // The blank columns left of the texts keep two of theirs.
            String expected;
            for (const String& row : c.Rows) expected += String(std::min(shift, 2), ' ') + row + "\r\n";
            ASSERT_EQ(Written(pages, *text), expected + "\x0C");
        }
}

// Every shortcut of the page layout gives what its plain road gives: runs of pages drawing lines
// left of what their rows hold, over other lines' blanks, framed, of several lines, repeating or
// changing texts that are not ASCII at their places, write the same file with the shortcuts taken
// and on the plain roads.
TEST(vrSimpleTextExport, ShortcutsWriteAsThePlainRoads) {
    using TPages = std::vector<std::vector<TTextSpec>>;
    const struct {
        const char* Name;
        TPages Pages;
        bool Frames;
    } cases[] = {
        {"a line drawn left of what its row holds",
         {{{300, 0, 100, 20, "RIGHT"}, {0, 2, 100, 20, "LEFT    X"}}, {{300, 0, 100, 20, "RIGHT"}}},
         false},
        {"lines over other lines' blanks, then alone",
         {{{0, 0, 2, 20, "ABCDEFGH"}, {4, 0, 100, 20, "XY"}, {40, 20, 2, 20, "Q  R"}},
          {{0, 0, 2, 20, "ABCDEFGH"}},
          {{4, 0, 100, 20, "XY"}, {40, 20, 2, 20, "Q  R"}}},
         false},
        {"framed texts, then the same texts",
         {{{150, 20, 100, 20, "ABCD"}, {300, 20, 100, 20, "EF"}}, {{150, 20, 100, 20, "ABCD"}, {300, 20, 100, 20, "EF"}}},
         true},
        {"texts not ASCII repeated, changed and gone",
         {{{0, 0, 100, 20, "张三"}, {150, 0, 100, 40, "李四\r\n王五"}, {300, 0, 100, 20, "\xC3\xA9t\xC3\xA9"}},
          {{0, 0, 100, 20, "张三"}, {150, 0, 100, 40, "李四\r\n赵六"}, {300, 0, 100, 20, "\xC3\xA9t\xC3\xA9"}},
          {{0, 0, 100, 20, "ABCD"}, {150, 0, 100, 40, "李四\r\nEF"}},
          {{0, 0, 100, 20, "张三"}, {150, 0, 140, 40, "李四\r\n王五"}}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto written = [&] {
            THandPages pages;
            for (const auto& page : c.Pages) {
                pages.AddPage("P", page);
                SizeTen(pages);
                for (TvrMemoView* memo : pages.Texts) {
                    memo->SetWordWrap(false);
                    if (c.Frames) memo->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
                }
            }
            auto text = NewText();
            text->Frames = c.Frames;
            return Written(pages, *text);
        };
        const String shortcuts = written();
        TvrPlainRoads plain;
        EXPECT_EQ(shortcuts, written());
        EXPECT_GT(shortcuts.size(), c.Pages.size());
    }
}
