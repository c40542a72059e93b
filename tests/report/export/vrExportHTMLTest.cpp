// The HTML export: single file and file per page, the navigator frameset, page links, escaping,
// styles, the background picture, failures and the dialog.
#include "ExportFixture.h"
#include "PythonScripts.h"

#include "gui/Bitmap.h"
#include "gui/Picture.h"
#include "report/export/vrExportHTML.h"
#include "report/vrClassMemo.h"
#include "report/vrClassObjects.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Exports small reports to HTML and checks the files written. Most tests lay out texts or grids by
// hand in THandPages, set the filter's properties, call Drive and read the result from a TempDir;
// those that need a prepared report run a TExportReport through ExportWithoutDialog. The checks
// look for fragments, cut the page into its cells, or compare a page as a whole. Properties have
// to be set before the filter is driven, and the loops that export take a new filter and folder
// for each case.
std::unique_ptr<TvrHTMLExport> NewHtml() {
    return TvrCustomExportFilter::CreateNoRegister<TvrHTMLExport>();
}

// The search goes on one character after a match, so overlapping matches would count too: aa is
// found twice in aaa. The texts counted in these tests cannot overlap themselves, so the result is
// the number of times they occur.
size_t Count(const String& text, const String& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != String::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

} // namespace

TEST(vrHTMLExport, TwoPagesInOneFile) {
    THandPages pages;
    pages.AddGridPage("P1", 2, 2);
    pages.AddGridPage("P2", 2, 2);
    auto html = NewHtml();
    TempDir dir;
    const String file = dir.File("report.html");
    ASSERT_TRUE(pages.Drive(*html, file));
    const String text = TempDir::ReadAll(file);
    // rfind with position 0 can match at the start of the text or nowhere, so this checks that the
    // file begins with the doctype.
    EXPECT_EQ(text.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head>\r\n", 0), 0u);
    EXPECT_NE(text.find("<a name=\"PageN1\"></a>"), String::npos);
    EXPECT_NE(text.find("<a name=\"PageN2\"></a>\r\n<table width="), String::npos);
    // One break for two pages: the class stands on the table of the second page, since the first
    // needs no break before it. Searching for the attribute leaves out the style sheet's rule of
    // the same name.
    EXPECT_EQ(Count(text, "class=\"page_break\">"), 1u);
    EXPECT_EQ(Count(text, "<table"), 2u);
    EXPECT_EQ(Count(text, "</table>"), 2u);
    for (const char* cell : {">r0c0</td>", ">r1c1</td>"}) EXPECT_EQ(Count(text, cell), 2u) << cell;
    EXPECT_NE(text.find("</body></html>\r\n"), String::npos);
    EXPECT_EQ(text.find("http://"), String::npos);
}

TEST(vrHTMLExport, MultipageWithAndWithoutNavigator) {
    for (const bool navigator : {false, true}) {
        SCOPED_TRACE(navigator);
        THandPages pages;
        pages.AddGridPage("P1", 1, 2);
        pages.AddGridPage("P2", 1, 2);
        auto html = NewHtml();
        html->Multipage = true;
        html->Navigator = navigator;
        TempDir dir;
        const String file = dir.File("rep.html");
        ASSERT_TRUE(pages.Drive(*html, file));
        const String folder = dir.File("rep.files");
        for (const char* page : {"1.html", "2.html"}) {
            const String text = TempDir::ReadAll(folder + "/" + page);
            EXPECT_NE(text.find(">r0c1</td>"), String::npos) << page;
            EXPECT_EQ(Count(text, "</table>"), 1u) << page;
        }
        // Two pages give two files, numbered from 1.
        EXPECT_FALSE(std::filesystem::exists(folder + "/3.html"));
        // The pages go to the folder rep.files in both cases. The file that was asked for holds
        // the frameset, so without the navigator it is not written at all.
        EXPECT_EQ(std::filesystem::exists(file), navigator);
        EXPECT_EQ(std::filesystem::exists(folder + "/nav.html"), navigator);
        if (navigator) {
            const String frames = TempDir::ReadAll(file);
            EXPECT_NE(frames.find("-//W3C//DTD HTML 4.01 Frameset//EN"), String::npos);
            EXPECT_NE(frames.find("<frame name=\"topFrame\" src=\"rep.files/nav.html\""), String::npos);
            EXPECT_NE(frames.find("<frame name=\"mainFrame\" src=\"rep.files/1.html\">"), String::npos);
            const String nav = TempDir::ReadAll(folder + "/nav.html");
            EXPECT_NE(nav.find("var frPgCnt = 2;"), String::npos);
            EXPECT_NE(nav.find("var frMultipage = 1;"), String::npos);
            EXPECT_NE(nav.find("首页"), String::npos);
            EXPECT_NE(nav.find("全部页"), String::npos);
            // A %s left in nav.html would be a placeholder that was not filled in.
            EXPECT_EQ(nav.find("%s"), String::npos);
        }
    }
}

TEST(vrHTMLExport, SingleFileNavigatorWritesMainPage) {
    THandPages pages;
    pages.AddGridPage("P1", 1, 1);
    auto html = NewHtml();
    html->Navigator = true;
    TempDir dir;
    const String file = dir.File("rep.html");
    ASSERT_TRUE(pages.Drive(*html, file));
    // With the navigator rep.html holds the frameset, so the single page moves to main.html in the
    // folder and the main frame points there.
    EXPECT_NE(TempDir::ReadAll(dir.File("rep.files/main.html")).find(">r0c0</td>"), String::npos);
    EXPECT_NE(TempDir::ReadAll(file).find("src=\"rep.files/main.html\">"), String::npos);
    EXPECT_NE(TempDir::ReadAll(dir.File("rep.files/nav.html")).find("var frMultipage = 0;"), String::npos);
}

TEST(vrHTMLExport, PageLinksBothWays) {
    for (const bool multipage : {false, true}) {
        THandPages pages;
        pages.AddPage("P1", {{0, 0, 100, 20, "go"}});
        // An address that begins with @ names a page of the report. This report has one page, so a
        // link to page 3 shows that the number is taken as it stands. It becomes a file name in
        // multipage mode and an anchor within the page otherwise.
        pages.Texts[0]->SetURL("@3");
        auto html = NewHtml();
        html->Multipage = multipage;
        // Written as it is, the quote would end the target attribute early; it has to come out as
        // the quot entity.
        html->URLTarget = "main\"frame";
        TempDir dir;
        ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
        const String text = TempDir::ReadAll(multipage ? dir.File("r.files/1.html") : dir.File("r.html"));
        const String expected = multipage ? "<a href=\"3.html\" target=\"main&quot;frame\">go</a>"
                                          : "<a href=\"#PageN3\" target=\"main&quot;frame\">go</a>";
        EXPECT_NE(text.find(expected), String::npos) << multipage << "\n" << text;
    }
}

// Where the page, its picture and the frameset's pages go for each folder setting, and how the page
// names the picture and a page link from where it lies (the absolute link names the picture's file).
TEST(vrHTMLExport, FilesAndLinksFollowTheFolderSettings) {
    // With SameFolder the folder r.files gives way to a prefix on the file names: r.files/img0.jpg
    // becomes r.img0.jpg. Src depends on where the page lies, so a page inside r.files says just
    // img0.jpg. AbsLinks puts the picture's full name on the single page, with the navigator or
    // without, while in the multipage case the name stays relative.
    const struct {
        bool SameFolder, Multipage, Navigator, AbsLinks;
        const char* Page;    // the page file
        const char* Picture; // the picture file
        const char* Src;     // the picture as the page names it; nullptr: its file's full name
        const char* Href;    // the link to page 1
        const char* Main;    // the frameset's main frame; "": no frameset
    } cases[] = {
        {false, false, false, false, "r.html", "r.files/img0.jpg", "r.files/img0.jpg", "#PageN1", ""},
        {true, false, false, false, "r.html", "r.img0.jpg", "r.img0.jpg", "#PageN1", ""},
        {false, true, false, false, "r.files/1.html", "r.files/img0.jpg", "img0.jpg", "1.html", ""},
        {true, true, false, false, "r.1.html", "r.img0.jpg", "r.img0.jpg", "r.1.html", ""},
        {false, false, true, false, "r.files/main.html", "r.files/img0.jpg", "img0.jpg", "#PageN1", "r.files/main.html"},
        {true, false, true, false, "r.main.html", "r.img0.jpg", "r.img0.jpg", "#PageN1", "r.main.html"},
        {false, true, true, false, "r.files/1.html", "r.files/img0.jpg", "img0.jpg", "1.html", "r.files/1.html"},
        {false, false, false, true, "r.html", "r.files/img0.jpg", nullptr, "#PageN1", ""},
        {false, false, true, true, "r.files/main.html", "r.files/img0.jpg", nullptr, "#PageN1", "r.files/main.html"},
        {false, true, false, true, "r.files/1.html", "r.files/img0.jpg", "img0.jpg", "1.html", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page + String(c.AbsLinks ? " absolute" : ""));
        THandPages pages;
        pages.AddPage("P1", {{0, 0, 100, 20, "go"}});
        pages.Texts[0]->SetURL("@1");
        // The picture gets the parent of the text and lies right below it, so both land on the
        // same page and one page file can be searched for the picture and the link.
        auto* picture = new TvrPictureView(pages.Texts[0]->Parent());
        picture->SetBounds(0, 20, 100, 20);
        TBitmap bitmap(100, 20);
        TPicture pic;
        pic.Assign(&bitmap);
        picture->SetPicture(&pic);
        auto html = NewHtml();
        html->PicsInSameFolder = c.SameFolder;
        html->Multipage = c.Multipage;
        html->Navigator = c.Navigator;
        html->AbsLinks = c.AbsLinks;
        TempDir dir;
        ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
        const String text = TempDir::ReadAll(dir.File(c.Page));
        EXPECT_TRUE(std::filesystem::exists(dir.File(c.Picture)));
        // The full name contains the temporary folder, which is known at run time and not in the
        // table, so it is built here where Src is null.
        EXPECT_NE(text.find("<img src=\"" + (c.Src ? String(c.Src) : dir.File(c.Picture)) + "\""), String::npos) << text;
        EXPECT_NE(text.find("<a href=\"" + String(c.Href) + "\">go</a>"), String::npos) << text;
        // Without a frameset there is no frame to check: r.html is then the page itself, or is not
        // written.
        if (*c.Main) {
            const String frames = TempDir::ReadAll(dir.File("r.html"));
            EXPECT_NE(frames.find("<frame name=\"mainFrame\" src=\"" + String(c.Main) + "\">"), String::npos) << frames;
        }
    }
}

TEST(vrHTMLExport, EveryCellHoldsItsOwnTextWhereAColumnRepeatsOrChangesIt) {
    // Two columns, row by row: texts repeated, changed back and forth, ASCII between others, one
    // to escape, surrogate pairs, a long line repeated.
    const String longLine = "房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋房屋";
    // The rows repeat a text below itself, beside itself, or after another one, and some differ by
    // a single character. 😀x and 😀y share their first character, which is a surrogate pair, and
    // longLine differs from longLine + A at its very end. If a cell took over what was written for
    // a neighbour, one of these pairs would show it.
    const std::vector<std::pair<String, String>> rows = {
        {"房屋A", "房屋B"}, {"房屋A", "房屋A"}, {"房屋B", "房屋A"}, {"plain", "房屋A"},
        {"房屋A", "a<房"},  {"😀x", "房屋B"},  {"😀y", "😀y"},
        {"caf\xC3\xA9", "caf\xC3\xA9"}, {"plain", "\xC3\xBF\xC2\xB0"}, {"\xC3\xBF\xC2\xB0", "na\xC3\xAFve"},
        {longLine, longLine}, {longLine, "房屋A"}, {longLine + "A", longLine},
    };
    // One text of the table holds a character to escape, the less-than sign. The others are
    // expected in the page byte for byte.
    const auto escaped = [](const String& text) { return text == "a<房" ? String("a&lt;房") : text; };
    THandPages pages;
    pages.AddTwoColumnPage("P", rows);
    auto html = NewHtml();
    TempDir dir;
    const String file = dir.File("report.html");
    ASSERT_TRUE(pages.Drive(*html, file));
    const String text = TempDir::ReadAll(file);
    // The cells in order, each "<td ...>text</td>".
    std::vector<String> cells;
    // The cells in the row of column widths begin with a width attribute, so this search passes
    // them over. A cell with a span begins with the span and would be passed over as well, but no
    // text here covers two columns or rows.
    for (size_t at = text.find("<td class="); at != String::npos; at = text.find("<td class=", at + 1)) {
        const size_t open = text.find('>', at) + 1;
        cells.push_back(text.substr(open, text.find("</td>", open) - open));
    }
    // This has to be an assert, since the loop below indexes cells by the number of rows.
    ASSERT_EQ(cells.size(), 2 * rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        // The cells come row by row, two to a row: row 4 is cells 8 and 9.
        EXPECT_EQ(cells[2 * r], escaped(rows[r].first)) << r;
        EXPECT_EQ(cells[2 * r + 1], escaped(rows[r].second)) << r;
    }
}

// Narrow texts, each with what keeps it from going out as stored (a byte to escape, a blank at an
// end, a byte above ASCII) at its start, inside or at its end, or with nothing: every cell holds
// its text as escaped, whichever way it was written.
TEST(vrHTMLExport, NarrowTextsGoOutAsStoredOnlyWhenNothingIsToEscape) {
    // Each pair is a text and the cell expected for it. In the longest text with an ampersand that
    // character is the seventeenth and last, after sixteen plain ones, so a check that stopped
    // before the end would let it out as it is. Blanks at the ends are trimmed, and a text of
    // nothing but blanks becomes a non-breaking space.
    const std::vector<std::pair<String, String>> rows = {
        {"x", "x"},           {"a b", "a b"},         {"0123456789abcdefg", "0123456789abcdefg"},
        {"&bc", "&amp;bc"},   {"a&c", "a&amp;c"},     {"0123456789abcdef&", "0123456789abcdef&amp;"},
        {"\"bc", "&quot;bc"}, {"a\"c", "a&quot;c"},   {"ab\"", "ab&quot;"},
        {"<bc", "&lt;bc"},    {"a<c", "a&lt;c"},      {"ab>", "ab&gt;"},
        {" bc", "bc"},        {"ab ", "ab"},          {"  ", "&nbsp;"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}, {"caf\xC3\xA9", "caf\xC3\xA9"}, {"x", "x"},
    };
    std::vector<TTextSpec> texts;
    // Each text gets a row of its own, 20 units below the one before, so the cells come out in the
    // order of the table and cells[r] belongs to rows[r].
    for (size_t r = 0; r < rows.size(); ++r) texts.push_back({0, 20.0L * static_cast<Extended>(r), 100, 20, rows[r].first});
    THandPages pages;
    pages.AddPage("P", texts);
    auto html = NewHtml();
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    const String text = TempDir::ReadAll(dir.File("r.html"));
    std::vector<String> cells;
    for (size_t at = text.find("<td class="); at != String::npos; at = text.find("<td class=", at + 1)) {
        const size_t open = text.find('>', at) + 1;
        cells.push_back(text.substr(open, text.find("</td>", open) - open));
    }
    ASSERT_EQ(cells.size(), rows.size()) << text;
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(cells[r], rows[r].second) << rows[r].first;
}

TEST(vrHTMLExport, TextEscaping) {
    // A CR LF pair becomes a break tag, a lone LF is dropped and a lone CR inside the text stays.
    // One pair at the very end gives no break: two pairs alone give one break, one pair alone
    // gives nothing, and an empty result becomes a non-breaking space. With Markup the angle
    // brackets pass, but ampersands and quotes are still escaped, even the quotes inside a tag.
    const struct {
        const char* Text;
        bool Markup;
        const char* Expected;
    } cases[] = {
        {"a & b", false, "a &amp; b"},
        {"<b>bold</b>", true, "<b>bold</b>"},
        {"<b>bold</b>", false, "&lt;b&gt;bold&lt;/b&gt;"},
        {"say \"hi\"", false, "say &quot;hi&quot;"},
        {"one\r\ntwo\r\n", false, "one<br>two"},
        {"a\nb", false, "ab"},
        {"  ", false, "&nbsp;"},
        {"", false, "&nbsp;"},
        // Blanks and control characters trimmed at both ends, inner ones kept.
        {"\t a  b \t", false, "a  b"},
        {" a\r\n", false, "a"},
        {"x\r", false, "x"},
        {"\r\n\r\n", false, "<br>"},
        {"\r\n", false, "&nbsp;"},
        {" &", false, "&amp;"},
        {"a\rb\r", false, "a\rb"},
        {"\n\r\n a", false, "<br> a"},
        {"a\r\r\nb", false, "a\r<br>b"},
        {"<a href=\"x\">&</a>", true, "<a href=&quot;x&quot;>&amp;</a>"},
        {"\xE5\xBC\xA0 & \xE4\xB8\x89\r\n", false, "\xE5\xBC\xA0 &amp; \xE4\xB8\x89"},
    };
    for (const auto& c : cases) EXPECT_EQ(TvrHTMLExport::EscapeText(c.Text, c.Markup), c.Expected) << c.Text;
    // The hyphen and the dot are encoded along with the blank, as %2D and %2E, although a URL may
    // hold both as they are.
    EXPECT_EQ(TvrHTMLExport::UrlEncode("My rep-1.vrf"), "My%20rep%2D1%2Evrf");
}

// Escaped after the cell's opening, the text is trimmed on its own: the opening before it stays
// whole, on the road of texts kept narrow and on that of the others.
TEST(vrHTMLExport, EscapedTextFollowsTheCellsOpeningWhole) {
    const struct {
        const char* Text;
        bool Markup;
        const char* Expected;
    } cases[] = {
        {"  x  ", false, "x"},
        {"\t x", false, "x"},
        {" <b>&</b> ", true, "<b>&amp;</b>"},
        {" \xE5\xBC\xA0 & \xE4\xB8\x89 ", false, "\xE5\xBC\xA0 &amp; \xE4\xB8\x89"},
        {"\t\xC3\xA9 ", false, "\xC3\xA9"},
    };
    std::vector<TTextSpec> texts;
    for (size_t r = 0; r < std::size(cases); ++r) texts.push_back({0, 20.0L * static_cast<Extended>(r), 100, 20, cases[r].Text});
    THandPages pages;
    pages.AddPage("P", texts);
    // The texts were added in the order of the table, so Texts[r] is the text of cases[r] and gets
    // its flag.
    for (size_t r = 0; r < std::size(cases); ++r) pages.Texts[r]->SetAllowHTMLTags(cases[r].Markup);
    auto html = NewHtml();
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    const String text = TempDir::ReadAll(dir.File("r.html"));
    // Each cell in order: "<td class="s", the style's digits, then the rest as expected.
    size_t at = 0;
    for (const auto& c : cases) {
        at = text.find("<td class=\"s", at);
        ASSERT_NE(at, String::npos) << c.Text;
        // 12 is the length of the opening up to and including the s of the style's name. The loop
        // then steps over the style's number, so the check does not depend on which style the cell
        // got. at is carried from one case to the next, which checks the order of the cells too.
        for (at += 12; std::isdigit(static_cast<unsigned char>(text[at])); ++at) {}
        const String rest = "\">" + String(c.Expected) + "</td>";
        EXPECT_EQ(text.substr(at, rest.size()), rest) << c.Text;
    }
}

TEST(vrHTMLExport, MarkupPassesOnlyWhereAllowed) {
    THandPages pages;
    pages.AddPage("P1", {{0, 0, 100, 20, "<b>x</b>"}, {100, 0, 100, 20, "<b>y</b> & z"}});
    // The permission belongs to the text and not to the page: of two cells side by side the first
    // keeps its tags and the second shows them as characters.
    pages.Texts[0]->SetAllowHTMLTags(true);
    auto html = NewHtml();
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    const String text = TempDir::ReadAll(dir.File("r.html"));
    EXPECT_NE(text.find("><b>x</b></td>"), String::npos) << text;
    EXPECT_NE(text.find(">&lt;b&gt;y&lt;/b&gt; &amp; z</td>"), String::npos) << text;
}

TEST(vrHTMLExport, StylesNameFontSizeAndDecorations) {
    THandPages pages;
    pages.AddPage("P1", {{0, 0, 100, 20, "a"}});
    TFont* font = pages.Texts[0]->Font();
    font->SetSize(12);
    font->SetStyle(TFontStyles{fsBold, fsUnderline, fsStrikeOut});
    auto html = NewHtml();
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    const String text = TempDir::ReadAll(dir.File("r.html"));
    // 12 points at 96 pixels an inch are 12 * 96 / 72 = 16 pixels.
    EXPECT_NE(text.find(" font-size: 16px;"), String::npos);
    // Both decorations stand in one text-decoration property. Of two separate properties in the
    // same rule a browser would apply the last, and the underline would be lost.
    EXPECT_NE(text.find(" font-weight: bold; font-style: normal; text-decoration: underline line-through;"),
              String::npos)
        << text;
    EXPECT_NE(text.find(".page_break {page-break-before: always;}"), String::npos);
    EXPECT_NE(text.find(" class=\"s"), String::npos);
}

// Each style's decorations as one property (none, each alone, both), and a frame's sides as one
// width each: the frame's where it has the side, 0px where not.
TEST(vrHTMLExport, StyleDecorationsAndFrameSides) {
    // Written runs from the font style to text-align without a gap, so a line too many in between
    // fails the search just as a missing one does. With no side set the border lines are left out
    // altogether; with at least one side set, the others are written with a width of zero.
    const struct {
        TFontStyles Font;
        TvrFrameTypes Sides;
        const char* Written;
    } cases[] = {
        {TFontStyles{}, TvrFrameTypes{}, " font-style: normal;\r\n background-color: transparent;\r\n text-align:"},
        {TFontStyles{fsUnderline}, TvrFrameTypes{ftLeft},
         " font-style: normal; text-decoration: underline;\r\n background-color: transparent;\r\n"
         " border-color:#000000; border-style: solid;\r\n border-left-width: 2;\r\n border-right-width: 0px;\r\n"
         " border-top-width: 0px;\r\n border-bottom-width: 0px;\r\n text-align:"},
        {TFontStyles{fsItalic, fsStrikeOut}, TvrFrameTypes{ftTop, ftBottom},
         " font-style: italic; text-decoration: line-through;\r\n background-color: transparent;\r\n"
         " border-color:#000000; border-style: solid;\r\n border-left-width: 0px;\r\n border-right-width: 0px;\r\n"
         " border-top-width: 2;\r\n border-bottom-width: 2;\r\n text-align:"},
        {TFontStyles{fsUnderline, fsStrikeOut}, TvrFrameTypes{},
         " font-style: normal; text-decoration: underline line-through;\r\n background-color: transparent;\r\n"
         " text-align:"},
    };
    for (const auto& c : cases) {
        THandPages pages;
        pages.AddPage("P1", {{0, 0, 100, 20, "a"}});
        pages.Texts[0]->Font()->SetStyle(c.Font);
        pages.Texts[0]->Frame()->SetTyp(c.Sides);
        // The width is set in every case, so the cases without a side also show that a width alone
        // writes no border.
        pages.Texts[0]->Frame()->SetWidth(2);
        auto html = NewHtml();
        TempDir dir;
        ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
        const String text = TempDir::ReadAll(dir.File("r.html"));
        EXPECT_NE(text.find(c.Written), String::npos) << c.Written << "\n" << text;
    }
}

TEST(vrHTMLExport, TitleIsEscaped) {
    THandPages pages;
    pages.AddPage("P1", {{0, 0, 100, 20, "a"}});
    // The report's name becomes the page title, and its angle brackets and ampersand need escaping
    // there as they do in a cell.
    pages.Report.ReportOptions()->Name = "Rents <2026> & fees";
    auto html = NewHtml();
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    EXPECT_NE(TempDir::ReadAll(dir.File("r.html")).find("<title>Rents &lt;2026&gt; &amp; fees</title>"),
              String::npos);
}

TEST(vrHTMLExport, PicturesAreFilesOfTheStatedSize) {
    TExportReport made;
    made.BuildSample();
    made.Prepare();
    for (const bool jpeg : {true, false}) {
        auto html = NewHtml();
        html->SetUseJpeg(jpeg);
        TempDir dir;
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *html, dir.File("s.html")));
        const String text = TempDir::ReadAll(dir.File("s.html"));
        // With JPEG switched off and GIF not chosen, the pictures go out as BMP files.
        const String name = jpeg ? "s.files/img0.jpg" : "s.files/img0.bmp";
        EXPECT_NE(text.find("<img src=\"" + name + "\" width=\""), String::npos) << text;
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    }
}

// The page background the preview hands over first becomes the body's background picture, of the
// page's size within its margins, when both pictures and the background are exported; never
// otherwise.
TEST(vrHTMLExport, ThePageBackgroundIsAPictureOnlyWithPicturesAndBackground) {
    TExportReport made;
    made.BuildSample();
    made.Prepare();
    struct TCase {
        bool Pictures, Background, Written;
    };
    // Three of the four combinations: both settings on, and either one of them off.
    for (const TCase c : {TCase{true, true, true}, TCase{true, false, false}, TCase{false, true, false}}) {
        SCOPED_TRACE(String(c.Pictures ? "pictures" : "no pictures") + (c.Background ? ", background" : ""));
        auto html = NewHtml();
        // Without JPEG the background is a BMP file, whose size can be read straight from its
        // header below.
        html->SetUseJpeg(false);
        html->ExportPictures = c.Pictures;
        html->Background = c.Background;
        TempDir dir;
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *html, dir.File("s.html")));
        const String text = TempDir::ReadAll(dir.File("s.html"));
        EXPECT_EQ(Count(text, "<body\r\n background=\"s.files/backgrnd.bmp\"\r\n bgcolor="), c.Written ? 1u : 0u);
        // The bare name is counted as well as the whole attribute, so a second mention anywhere in
        // the page would fail, and without the background the name must not occur at all.
        EXPECT_EQ(Count(text, "backgrnd"), c.Written ? 1u : 0u);
        const String picture = dir.File("s.files/backgrnd.bmp");
        ASSERT_EQ(std::filesystem::exists(picture), c.Written);
        if (!c.Written) continue;
        // The picture's width and height as its file's header gives them.
        std::ifstream in(picture, std::ios::binary);
        // A BMP file holds its width at byte 18 and its height at byte 22, four bytes each, so the
        // first 26 bytes are enough. memcpy takes them out because a char array need not be
        // aligned for an integer.
        char header[26] = {};
        ASSERT_TRUE(in.read(header, sizeof header));
        std::int32_t width = 0, height = 0;
        std::memcpy(&width, header + 18, 4);
        std::memcpy(&height, header + 22, 4);
        // A4 less 10 mm margins at 96 pixels an inch.
        EXPECT_EQ(width, 718);
        // The width is 190 / 25.4 * 96 = 718.1 and the height 277 / 25.4 * 96 = 1046.9 pixels. The
        // sign of the height tells the order of the rows and not the size, hence abs.
        EXPECT_EQ(std::abs(height), 1047);
    }
}

TEST(vrHTMLExport, AFailedExportKeepsTheOldFile) {
    // Breaks the export off inside a page. The cells are named after page, row and column, so
    // Pr1c1 is the second cell of the second row on page P. The objects with other names go
    // through the normal export.
    class TFailingHtml : public TvrHTMLExport {
    public:
        // CreateNoRegister builds the filter with this tag, so a subclass has to take it and pass
        // it on.
        explicit TFailingHtml(TUnlisted tag) : TvrHTMLExport(tag) {}
        void ExportObject(TvrComponent* obj) override {
            if (obj->Name() == "Pr1c1") throw Exception("the disk is full");
            TvrHTMLExport::ExportObject(obj);
        }
    };
    TExportReport made;
    made.AddGridPage("P", 3, 2);
    made.Prepare();
    // In silent mode the exception does not leave the export: it returns false, and the message is
    // read from ErrorList at the end.
    made.Report.EngineOptions()->NewSilentMode = simSilent;
    TempDir dir;
    const String file = dir.File("r.html");
    std::ofstream(file) << "old";
    auto html = TvrCustomExportFilter::CreateNoRegister<TFailingHtml>();
    EXPECT_FALSE(ExportWithoutDialog(made.Report, *html, file));
    EXPECT_EQ(TempDir::ReadAll(file), "old");
    EXPECT_NE(made.Report.ErrorList()->Text().find("the disk is full"), String::npos);
}

TEST(vrHTMLExport, Defaults) {
    auto html = NewHtml();
    EXPECT_EQ(html->GetDescription(), "HTML 文件");
    EXPECT_EQ(html->DefaultExtension, ".html");
    EXPECT_TRUE(html->UseJpeg() && !html->UseGif());
    html->SetUseGif(true);
    // The two formats exclude each other: choosing GIF has switched off JPEG, which was on by
    // default.
    EXPECT_TRUE(!html->UseJpeg() && html->UseGif());
    EXPECT_EQ(html->HTMLDocumentBegin()->Count(), 4);
    EXPECT_EQ(html->HTMLDocumentEnd()->Strings(0), "</body></html>");
    const meta::TClassInfo& info = TvrHTMLExport::StaticClassInfo();
    // The properties are looked up by name in the class info, so one that is renamed or no longer
    // listed there is noticed here and not by the compiler.
    for (const char* name : {"OpenAfterExport", "FixedWidth", "ExportPictures", "PicsInSameFolder", "ExportStyles",
                             "Navigator", "Multipage", "MozillaFrames", "UseJpeg", "UseGif", "AbsLinks", "Background",
                             "Centered", "EmptyLines", "HTMLDocumentBegin", "URLTarget", "Print"})
        EXPECT_NE(info.FindProperty(name), nullptr) << name;
}

TEST(vrHTMLExport, DialogFillsAndApplies) {
    auto html = NewHtml();
    html->SetUseGif(true);
    html->Multipage = true;
    TvrHTMLExportDialog dialog(nullptr);
    dialog.Fill(*html);
    // Index 3 is GIF. Further down, 0 switches the pictures off, and 1 chooses JPEG and switches
    // them on again. Fill and Apply are called directly, so the dialog is not shown and needs no
    // answers.
    EXPECT_EQ(dialog.PFormatCB->ItemIndex(), 3);
    EXPECT_EQ(dialog.PFormatCB->Items()->Count(), 4);
    EXPECT_TRUE(dialog.MultipageCB->Checked());
    dialog.PFormatCB->SetItemIndex(0);
    dialog.NavigatorCB->SetChecked(true);
    dialog.Apply(*html);
    EXPECT_FALSE(html->ExportPictures);
    EXPECT_TRUE(html->Navigator);
    dialog.PFormatCB->SetItemIndex(1);
    dialog.Apply(*html);
    EXPECT_TRUE(html->ExportPictures && html->UseJpeg());
}

TEST(vrHTMLExport, PagesParseWithTagsClosed) {
    TExportReport made;
    made.BuildSample();
    made.Prepare();
    for (const bool multipage : {false, true}) {
        auto html = NewHtml();
        html->Multipage = multipage;
        // The multipage run also has the navigator, so the frameset and nav.html are parsed along
        // with the pages.
        html->Navigator = multipage;
        TempDir dir;
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *html, dir.File("s.html")));
        // Every start tag but the empty elements is closed in order; "<td/>" closes itself.
        const String script = R"PY(
import sys, glob, html.parser
empty = {'meta', 'br', 'img', 'input', 'frame'}
class P(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.stack = []; self.bad = []
    def handle_starttag(self, tag, attrs):
        if tag not in empty: self.stack.append(tag)
    def handle_startendtag(self, tag, attrs): pass
    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag: self.bad.append(tag)
        else: self.stack.pop()
files = glob.glob(sys.argv[1] + '/*.html') + glob.glob(sys.argv[1] + '/s.files/*.html')
if not files: sys.exit(2)
for f in files:
    p = P(); p.feed(open(f, encoding='utf-8').read()); p.close()
    if p.stack or p.bad: print(f, p.stack, p.bad); sys.exit(1)
)PY";
        // The script keeps a stack of open tags, and an end tag has to match the one on top. It
        // exits with 1 at the first file with a tag out of order or left open, and with 2 if it
        // finds no page at all, so an export that wrote nothing fails too. check.py lies in the
        // same folder but does not match the pattern for the pages.
        const String scriptFile = dir.File("check.py");
        std::ofstream(scriptFile) << script;
        String out;
        EXPECT_EQ(pyscripts::RunFile(scriptFile, {dir.Path()}, &out), 0) << multipage << out;
    }
}

// The whole page as written, byte for byte, for cells of every kind the writer tells apart:
// escapes with and without markup, line breaks and trimmed blanks, blank and empty cells,
// characters beyond the basic plane and a lone surrogate, links inside the report and out,
// cells over two columns and over two rows, and a second page after a page break.
TEST(vrHTMLExport, PageWrittenByteForByte) {
    THandPages pages;
    // The lines after this call address the texts by their place in this list, counted from 0: 1
    // has the markup, 7 gets the lone surrogates, 9 and 10 are the links, 11 is the tall bold one.
    // A text inserted in between would shift them. The last text starts at 100, halfway down the
    // tall one, and so parts it into two rows.
    pages.AddPage("P1", {{0, 0, 100, 20, "a & b \"q\" <i>x</i>"},
                         {100, 0, 100, 20, "<b>m</b> & n"},
                         {200, 0, 100, 20, "  "},
                         {0, 20, 100, 20, "one\r\ntwo\r\n\r\n"},
                         {100, 20, 100, 20, "\t lead and trail \t"},
                         {200, 20, 100, 20, ""},
                         {0, 40, 100, 20, "\xF0\x9D\x84\x9E clef"},
                         {100, 40, 100, 20, "x"},
                         {200, 40, 100, 20, "张三\r\n李四"},
                         {0, 60, 100, 20, "go"},
                         {100, 60, 200, 20, "site"},
                         {0, 80, 100, 40, "tall"},
                         {100, 80, 100, 20, "\r\n\r\nend"},
                         {200, 100, 100, 20, "1,234.50"}});
    pages.Texts[1]->SetAllowHTMLTags(true);
    // A high surrogate without its partner stands before the x and a low one after it. Neither can
    // be written as UTF-8, so each comes out as the replacement character.
    pages.Texts[7]->SetText(WideString(u"\xD800x\xDC00"));
    pages.Texts[9]->SetURL("@2");
    // The ampersand and the quotes have to be escaped within the href attribute, where a bare
    // quote would end it.
    pages.Texts[10]->SetURL("http://example.org/?a=1&b=\"2\"");
    pages.Texts[11]->Font()->SetStyle(TFontStyles{fsBold});
    // This page fills two columns, yet its table is expected with three: the columns are those of
    // the whole report, so the row ends with an empty cell.
    pages.AddGridPage("P2", 1, 2);
    auto html = NewHtml();
    html->URLTarget = "_blank";
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    String text = TempDir::ReadAll(dir.File("r.html"));
    // Every line ends with CR LF; compared with LF alone.
    EXPECT_EQ(Count(text, "\n"), Count(text, "\r\n"));
    // Together with the count of LF this shows that neither character stands alone, so dropping
    // the CRs loses nothing the comparison should see.
    EXPECT_EQ(Count(text, "\r"), Count(text, "\r\n"));
    String lf;
    for (const char c : text)
        if (c != '\r') lf += c;
    // A row of 20 units is written as 19 pixels, 20 / 1.03 = 19.4 rounded. The blank cell and the
    // empty one come out alike, with a font of one pixel around the non-breaking space. The
    // columns from 100 to 300 are both covered by the cell named site, hence its colspan of 2.
    const char* const expected = R"HTML(
<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html><head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<meta name="Generator" content="Orvanta report library 4.0">
<title></title>
<style type="text/css"><!-- 
.page_break {page-break-before: always;}
.s0 {
 font-family: Arial;
 font-size: 13px;
 color: #000000; font-style: normal;
 background-color: transparent;
 text-align: Left; vertical-align: Top;
}
.s1 {
 font-family: Arial;
 font-size: 13px;
 color: #000000; font-weight: bold; font-style: normal;
 background-color: transparent;
 text-align: Left; vertical-align: Top;
}
--></style>
</head>
<body
 bgcolor="#FFFFFF" text="#000000">
<a name="PageN1"></a>
<table width="200" border="0" cellspacing="0" cellpadding="0">
<tr style="height: 1px"><td width="100"/><td width="100"/><td width="100"/></tr>
<tr style="height:19px">
<td class="s0">a &amp; b &quot;q&quot; &lt;i&gt;x&lt;/i&gt;</td><td class="s0"><b>m</b> &amp; n</td><td class="s0" style="font-size:1px">&nbsp;</td>
</tr>
<tr style="height:19px">
<td class="s0">one<br>two</td><td class="s0">lead and trail</td><td class="s0" style="font-size:1px">&nbsp;</td>
</tr>
<tr style="height:19px">
<td class="s0">𝄞 clef</td><td class="s0">�x�</td><td class="s0">张三<br>李四</td>
</tr>
<tr style="height:19px">
<td class="s0"><a href="#PageN2" target="_blank">go</a></td><td colspan="2" class="s0"><a href="http://example.org/?a=1&amp;b=&quot;2&quot;" target="_blank">site</a></td>
</tr>
<tr style="height:19px">
<td rowspan="2" class="s1">tall</td><td class="s0"><br><br>end</td><td/>
</tr>
<tr style="height:19px">
<td/><td class="s0">1,234.50</td>
</tr>
</table>
<a name="PageN2"></a>
<table width="200" border="0" cellspacing="0" cellpadding="0" class="page_break">
<tr style="height: 1px"><td width="100"/><td width="100"/><td width="100"/></tr>
<tr style="height:19px">
<td class="s0">r0c0</td><td class="s0">r0c1</td><td/>
</tr>
</table>
</body></html>
)HTML";
    // The raw string starts with a line break, so that the first line of the page can stand at the
    // margin; adding 1 skips it.
    EXPECT_EQ(lf, String(expected + 1));
    // Without styles: no style sheet, and the same body without the class attributes.
    auto plain = NewHtml();
    plain->URLTarget = "_blank";
    plain->ExportStyles = false;
    // The same pages are driven a second time, so the two outputs can differ by the filter's
    // settings alone.
    ASSERT_TRUE(pages.Drive(*plain, dir.File("plain.html")));
    const String unstyled = TempDir::ReadAll(dir.File("plain.html"));
    EXPECT_EQ(unstyled.find("<style"), String::npos);
    // The heads differ by the style sheet, so the comparison starts at the anchor of the first
    // page. Each class attribute is cut out with the blank before it, which leaves the tag as it
    // is written without styles. The page_break class is not cut, as both outputs have it.
    String body = text.substr(text.find("<a name=\"PageN1\">"));
    for (const char* cls : {" class=\"s0\"", " class=\"s1\""})
        for (size_t p = body.find(cls); p != String::npos; p = body.find(cls)) body.erase(p, std::strlen(cls));
    // substr throws when it is given npos, so the anchor must be found before the next line uses
    // its position.
    ASSERT_NE(unstyled.find("<a name=\"PageN1\">"), String::npos);
    EXPECT_EQ(unstyled.substr(unstyled.find("<a name=\"PageN1\">")), body);
}

// Down one column each cell differs from the one above in one way (its style, its spans, a link,
// its text) or in none: every cell is opened and filled as its own, not as the one before.
TEST(vrHTMLExport, EachCellOfAColumnOpensWithItsOwnSpansStyleAndLink) {
    // The entries lie below one another without gaps: the tall one starts at 80 and takes 40, so
    // the next is at 120. The class follows the font, s0 for the normal one and s1 for bold, and a
    // later cell that goes back to the normal font gets s0 again and no new number.
    const struct {
        TTextSpec Spec;
        bool Bold;
        const char* Url;
        const char* Cell; // as written
    } cells[] = {
        {{0, 0, 100, 20, "a"}, false, "", "<td class=\"s0\">a</td>"},
        {{0, 20, 100, 20, "a"}, false, "", "<td class=\"s0\">a</td>"},
        {{0, 40, 100, 20, "a"}, true, "", "<td class=\"s1\">a</td>"},
        {{0, 60, 200, 20, "a"}, true, "", "<td colspan=\"2\" class=\"s1\">a</td>"},
        {{0, 80, 200, 40, "a"}, true, "", "<td colspan=\"2\" rowspan=\"2\" class=\"s1\">a</td>"},
        {{0, 120, 100, 20, "a"}, true, "", "<td class=\"s1\">a</td>"},
        {{0, 140, 100, 20, "a"}, true, "http://x/", "<td class=\"s1\"><a href=\"http://x/\">a</a></td>"},
        {{0, 160, 100, 20, "房"}, true, "", "<td class=\"s1\">房</td>"},
        {{0, 180, 200, 20, "房"}, true, "", "<td colspan=\"2\" class=\"s1\">房</td>"},
        {{0, 200, 100, 20, "房"}, false, "", "<td class=\"s0\">房</td>"},
        {{0, 220, 100, 20, "房"}, false, "http://y/", "<td class=\"s0\"><a href=\"http://y/\">房</a></td>"},
        {{0, 240, 100, 20, " 房"}, false, "", "<td class=\"s0\">房</td>"},
        {{0, 260, 100, 20, " "}, false, "", "<td class=\"s0\" style=\"font-size:1px\">&nbsp;</td>"},
        {{0, 280, 100, 20, "a&b"}, false, "", "<td class=\"s0\">a&amp;b</td>"},
        {{0, 300, 100, 20, "a "}, false, "", "<td class=\"s0\">a</td>"},
        {{0, 320, 100, 20, "a"}, false, "", "<td class=\"s0\">a</td>"},
    };
    std::vector<TTextSpec> texts;
    for (const auto& c : cells) texts.push_back(c.Spec);
    texts.push_back({100, 0, 100, 20, "b"}); // the second column's edges
    // A third column's texts part the tall cell's two rows.
    texts.push_back({200, 80, 100, 20, "c"});
    // d starts at 100, in the middle of the tall cell that reaches from 80 to 120, and so makes
    // the row edge there. Without it the cell would cover a single row and have no rowspan.
    texts.push_back({200, 100, 100, 20, "d"});
    THandPages pages;
    pages.AddPage("P", texts);
    // The table's texts were pushed first, so Texts[k] is cells[k]; b, c and d come behind them
    // and keep their normal font and no link.
    for (size_t k = 0; k < std::size(cells); ++k) {
        if (cells[k].Bold) pages.Texts[k]->Font()->SetStyle(TFontStyles{fsBold});
        pages.Texts[k]->SetURL(cells[k].Url);
    }
    auto html = NewHtml();
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    const String text = TempDir::ReadAll(dir.File("r.html"));
    // Each row's first cell (after the row of column widths).
    std::vector<String> first;
    const String row = "<tr style=\"height:";
    // The row of column widths matches the search text too, so the search starts one character
    // into that row and first finds the one after it.
    for (size_t at = text.find(row, text.find("<tr style=\"height: 1px\">") + 1); at != String::npos;
         at = text.find(row, at + 1)) {
        const size_t open = text.find("\r\n", at) + 2;
        // 5 is the length of the closing tag, which is kept so that the cell can be compared
        // whole.
        first.push_back(text.substr(open, text.find("</td>", open) + 5 - open));
    }
    // Under the tall cell the row begins with the third column's cell.
    ASSERT_EQ(first.size(), std::size(cells) + 1);
    EXPECT_EQ(first[5], "<td class=\"s0\">d</td>");
    // The tops 0 to 80 are rows 0 to 4, so the row at 100 has index 5. Once it is taken out,
    // first[k] belongs to cells[k] again.
    first.erase(first.begin() + 5);
    for (size_t k = 0; k < std::size(cells); ++k) EXPECT_EQ(first[k], cells[k].Cell) << k;
}

// Down one column a line of other than ASCII characters, then a cell that differs from it in one
// way, then the line again: the cell that differs is written as its own, and the line after it as
// the line (not as the cell before, nor as the line while it was cut short).
TEST(vrHTMLExport, ARepeatedLineIsWrittenAsItselfAroundCellsThatDifferFromIt) {
    // How a case differs from the line. It decides below which property of the text is set or, for
    // ByPicture and ByGap, what is laid out instead.
    enum TWay { ByText, ByStyle, ByLink, BySpan, ByMarkup, ByPicture, ByGap };
    // The line has the class s0, the bold text s1 and the picture s2. The picture's tag gives 101
    // by 21 for a view of 100 by 20.
    const struct {
        TWay Way;
        const char* Text;
        const char* Cell; // as written
    } cases[] = {
        {ByText, "房屋A", "<td class=\"s0\">房屋A</td>"},
        {ByText, "房屋B", "<td class=\"s0\">房屋B</td>"},
        {ByText, "房屋", "<td class=\"s0\">房屋</td>"},
        {ByText, "A", "<td class=\"s0\">A</td>"},
        {ByText, "房屋A ", "<td class=\"s0\">房屋A</td>"},
        {ByText, " 房屋A", "<td class=\"s0\">房屋A</td>"},
        {ByText, "房屋A&", "<td class=\"s0\">房屋A&amp;</td>"},
        {ByText, "房屋A\r\n房屋A", "<td class=\"s0\">房屋A<br>房屋A</td>"},
        {ByText, "", "<td class=\"s0\" style=\"font-size:1px\">&nbsp;</td>"},
        {ByStyle, "房屋A", "<td class=\"s1\">房屋A</td>"},
        {ByLink, "房屋A", "<td class=\"s0\"><a href=\"http://x/\">房屋A</a></td>"},
        {BySpan, "房屋A", "<td colspan=\"2\" class=\"s0\">房屋A</td>"},
        {ByMarkup, "<b>房屋A</b>", "<td class=\"s0\"><b>房屋A</b></td>"},
        {ByText, "<b>房屋A</b>", "<td class=\"s0\">&lt;b&gt;房屋A&lt;/b&gt;</td>"},
        {ByPicture, "", "<td class=\"s2\" style=\"font-size:1px\"><img src=\"r.files/img0.jpg\" width=\"101\" height=\"21\" alt=\"\"></td>"},
        {ByGap, "x", "<td/><td class=\"s0\">x</td>"}, // nothing in the column, a text beside it
    };
    const char* const line = "<td class=\"s0\">房屋A</td>";
    // Row 0 the line, then each case and the line again.
    std::vector<TTextSpec> texts = {{0, 0, 100, 20, "房屋A"}, {100, 0, 100, 20, "b"}};
    for (size_t k = 0; k < std::size(cases); ++k) {
        // Case k takes row 2k + 1 and the line follows in the row below, 20 units to a row: case 2
        // starts at 100 and the line after it at 120.
        const Extended top = 20.0L * static_cast<Extended>(2 * k + 1);
        // The picture case adds no text, as its view is made once the page exists. A gap puts its
        // text into the second column and leaves the first empty; a span is 200 wide and covers
        // both.
        if (cases[k].Way != ByPicture)
            texts.push_back({cases[k].Way == ByGap ? 100.0L : 0, top, cases[k].Way == BySpan ? 200.0L : 100.0L, 20,
                             cases[k].Text});
        texts.push_back({0, top + 20, 100, 20, "房屋A"});
    }
    THandPages pages;
    pages.AddPage("P", texts);
    // at follows the order in which the texts were pushed. It starts at 2, behind the first line
    // and b, and moves by two for a case with a text of its own, counting the line after it, but
    // by one for the picture. A wrong step would put the settings of all later cases on the wrong
    // text.
    size_t at = 2;
    for (const auto& c : cases) {
        if (c.Way == ByStyle) pages.Texts[at]->Font()->SetStyle(TFontStyles{fsBold});
        if (c.Way == ByLink) pages.Texts[at]->SetURL("http://x/");
        if (c.Way == ByMarkup) pages.Texts[at]->SetAllowHTMLTags(true);
        if (c.Way == ByPicture) {
            auto* picture = new TvrPictureView(pages.Texts[0]->Parent());
            // &c - cases is the index of the case, which works because c is a reference into the
            // array. The top is the one the loop above left free for the picture.
            picture->SetBounds(0, 20.0L * static_cast<Extended>(2 * (&c - cases) + 1), 100, 20);
            TBitmap bitmap(100, 20);
            // The red fill gives the picture a definite content; the check looks at its tag and
            // not at its pixels.
            bitmap.Canvas()->Brush()->SetColor(clRed);
            bitmap.Canvas()->FillRect(TRect(0, 0, 100, 20));
            TPicture pic;
            pic.Assign(&bitmap);
            picture->SetPicture(&pic);
        } else {
            ++at;
        }
        ++at;
    }
    auto html = NewHtml();
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    const String text = TempDir::ReadAll(dir.File("r.html"));
    // Each row's first cell (after the row of column widths).
    std::vector<String> first;
    const String row = "<tr style=\"height:";
    for (size_t p = text.find(row, text.find("<tr style=\"height: 1px\">") + 1); p != String::npos;
         p = text.find(row, p + 1)) {
        // In the gap's row the first cell closes itself, so the search for a closing tag runs on
        // into the second cell. Both are taken together, and the table expects them so.
        const size_t open = text.find("\r\n", p) + 2;
        first.push_back(text.substr(open, text.find("</td>", open) + 5 - open));
    }
    // One row for the first line and two for each case: the 16 cases give 33 rows.
    ASSERT_EQ(first.size(), 2 * std::size(cases) + 1) << text;
    EXPECT_EQ(first[0], line);
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(first[2 * k + 1], cases[k].Cell) << k;
        // The line after the case must be whole again, whatever the case left behind.
        EXPECT_EQ(first[2 * k + 2], line) << k;
    }
}

// Pages of many rows of three heights in turn: each row opens with its own height, and each page's
// rows follow that page's anchor and table (the rows of a whole report are many more than the
// pages' few).
TEST(vrHTMLExport, EachRowHasItsOwnHeightAndPageOverManyPages) {
    // 6 / 1.03 = 5.8, 9 / 1.03 = 8.7 and 13 / 1.03 = 12.6 round to 6, 9 and 13, so the three
    // heights can still be told apart once written.
    const Extended heights[] = {6, 9, 13};
    const char* const written[] = {"6px", "9px", "13px"}; // each height / 1.03, rounded
    constexpr int Pages = 4, Rows = 110;
    THandPages pages;
    for (int p = 0; p < Pages; ++p) {
        std::vector<TTextSpec> texts;
        Extended top = 0;
        for (int k = 0; k < Rows; ++k) {
            // The turn is shifted by the page: row 0 is 6 high on the first page, 9 on the second
            // and 13 on the third. On these three a row that got its height from the same row of
            // another page is therefore noticed; the fourth page has the turn of the first.
            const Extended h = heights[(k + p) % 3];
            texts.push_back({0, top, 100, h, "r" + IntToStr(p) + "-" + IntToStr(k)});
            // The heights differ, so the tops are added up and not multiplied out; each row starts
            // where the one above ends.
            top += h;
        }
        pages.AddPage("P" + IntToStr(p), texts);
    }
    auto html = NewHtml();
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*html, dir.File("r.html")));
    const String text = TempDir::ReadAll(dir.File("r.html"));
    EXPECT_EQ(Count(text, "class=\"page_break\">"), static_cast<size_t>(Pages - 1));
    for (int p = 0; p < Pages; ++p) {
        const size_t anchor = text.find("<a name=\"PageN" + IntToStr(p + 1) + "\"></a>");
        const size_t next = text.find("<a name=\"PageN" + IntToStr(p + 2) + "\"></a>");
        ASSERT_NE(anchor, String::npos) << p;
        // There is no anchor after the last page, so next is npos there. As the largest size_t
        // value it also lets the upper bound below hold for that page.
        EXPECT_EQ(next == String::npos, p + 1 == Pages) << p;
        for (int k = 0; k < Rows; ++k) {
            // The bracket before the text and the tag behind it keep r0-1 from being found in
            // r0-10.
            const String cell = ">r" + IntToStr(p) + "-" + IntToStr(k) + "</td>";
            const size_t at = text.find(cell);
            ASSERT_NE(at, String::npos) << cell;
            EXPECT_GT(at, anchor) << cell;
            EXPECT_LT(at, next) << cell;
            // Searching backwards from the cell finds the opening of the row it lies in, not that
            // of a later one.
            const size_t open = text.rfind("<tr style=\"height:", at);
            ASSERT_NE(open, String::npos) << cell;
            // 18 is the length of the text searched for above, so the height runs from there to
            // the closing quote. The index repeats the one used for laying out: row 1 of the
            // second page has (1 + 1) % 3 = 2 and expects 13px.
            EXPECT_EQ(text.substr(open + 18, text.find('"', open + 18) - open - 18), written[(k + p) % 3]) << cell;
        }
    }
}
