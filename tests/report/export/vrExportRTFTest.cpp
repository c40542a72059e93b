// The RTF export: text encoding, row heights on one and two pages, a text cell, spans, fills,
// header and footer modes, the font table's lines, both picture paths, and the document read back
// by LibreOffice and unrtf.
#include "ExportFixture.h"

#include "gui/Bitmap.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportRTF.h"
#include "report/vrClassBand.h"
#include "report/vrClassBase.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::unique_ptr<TvrRTFExport> NewRtf() {
    auto filter = TvrCustomExportFilter::CreateNoRegister<TvrRTFExport>();
    filter->ShowDialog = false;
    filter->ShowProgress = false;
    return filter;
}

// A text object of the band at that place.
TvrMemoView* RtfBandText(TvrBand* band, const String& name, Extended l, Extended t, Extended w, Extended h,
                         const String& text) {
    auto* memo = new TvrMemoView(band);
    memo->SetName(name);
    memo->SetBounds(l, t, w, h);
    memo->SetText(Utf8ToWide(text));
    return memo;
}

String RtfWritten(THandPages& pages, TvrRTFExport& rtf, const String& file = String()) {
    TempDir dir;
    const String target = file.empty() ? dir.File("out.rtf") : file;
    EXPECT_TRUE(pages.Drive(rtf, target));
    return TempDir::ReadAll(target);
}

int Occurrences(const String& text, const String& what) {
    int n = 0;
    for (size_t p = text.find(what); p != String::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

} // namespace

TEST(vrRTFExport, EncodesTexts) {
    const struct {
        WideString Text;
        const char* Expected;
    } cases[] = {
        {u"\u4E2D", "\\u20013\\'3f"},
        {u"\u86CB", "\\u-31029\\'3f"},
        {u"a{b}", "a\\{b\\}"},
        {u"x\\y", "x\\\\y"},
        {u"a\r\nb", "a\\line\r\nb"},
        {u"a\r\n", "a\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(vrRTFEncode(c.Text), c.Expected);
}

TEST(vrRTFExport, CellTextsAsWritten) {
    // A cell's text part: from the blank after the paragraph part to the cell's end.
    const struct {
        const char* Text;
        bool Markup;
        const char* Written;
    } cases[] = {
        {"a{b}", false, " a\\{b\\}\\cell}"},
        {"a\r\nb", false, " a\\line\r\nb\\cell}"},
        {"\xE6\x88\xBF", false, " \\u25151\\'3f\\cell}"},
        {"\xF0\x9F\x98\x80", false, " \\u-10179\\'3f\\u-8704\\'3f\\cell}"}, // a surrogate pair
        {"<b>x</b>y", true, " \\b \\cf2 x\\b0 y\\plain\\cell}"}, // the text's colour named at its start
        {"<b>x</b>y", false, " <b>x</b>y\\cell}"},
        // Lines of eight units or more, what the encoding changes in their last eight.
        {"abcdefgh\\ij", false, " abcdefgh\\\\ij\\cell}"},
        {"abcdefghijklmno}", false, " abcdefghijklmno\\}\\cell}"},
        {"0123456789\xE6\x88\xBF", false, " 0123456789\\u25151\\'3f\\cell}"},
    };
    for (const auto& c : cases) {
        THandPages pages;
        pages.AddPage("P", {{0, 0, 100, 20, c.Text}});
        pages.Texts[0]->SetAllowHTMLTags(c.Markup);
        auto rtf = NewRtf();
        const String out = RtfWritten(pages, *rtf);
        const size_t at = out.find("\\slmult0 ");
        ASSERT_NE(at, String::npos) << c.Text << "\n" << out;
        const size_t end = out.find("\\cell}", at);
        ASSERT_NE(end, String::npos) << c.Text;
        EXPECT_EQ(out.substr(at + 8, end + 6 - at - 8), c.Written) << c.Text;
    }
}

TEST(vrRTFExport, MarkupColoursAreInTheColourTableInTheOrderTheTextBringsThem) {
    THandPages pages;
    pages.AddPage("P",
                  {{0, 0, 200, 20, "<font color=\"#0000FF\">b</font>k<font color=\"#FF0000\">r</font>"}});
    pages.Texts[0]->SetAllowHTMLTags(true);
    auto rtf = NewRtf();
    const String out = RtfWritten(pages, *rtf);
    const size_t from = out.find("{\\colortbl;"), to = out.find('}', from);
    ASSERT_NE(to, String::npos) << out;
    std::vector<String> entries; // from 1, as the cells name them
    for (size_t at = from + 11, end; (end = out.find(';', at)) < to; at = end + 1)
        entries.push_back(out.substr(at, end - at));
    const auto index = [&entries](const String& entry) {
        return static_cast<int>(std::find(entries.begin(), entries.end(), entry) - entries.begin()) + 1;
    };
    const int blue = index("\\red0\\green0\\blue255"), red = index("\\red255\\green0\\blue0");
    ASSERT_LE(red, static_cast<int>(entries.size())) << out;
    EXPECT_LT(blue, red);
    EXPECT_NE(out.find("\\cf" + std::to_string(blue) + " b"), String::npos) << out;
    EXPECT_NE(out.find("\\cf" + std::to_string(red) + " r"), String::npos) << out;
}

TEST(vrRTFExport, RowHeightsFollowThePages) {
    // Every row at its prepared height (20 units: 300 twips), the last page's too; a page after
    // the first is a section of its own, opened by a paragraph of the least height.
    THandPages one;
    one.AddPage("P", {{0, 0, 100, 20, "a"}});
    auto rtf = NewRtf();
    const String single = RtfWritten(one, *rtf);
    EXPECT_NE(single.find("\\trrh-300\\trgaph15"), String::npos) << single;
    EXPECT_EQ(single.find("\\sect"), String::npos);
    EXPECT_NE(single.find("\\row}\r\n\\pard\\plain\\fs1\\sl-1\\slmult0\\par\r\n}\r\n"), String::npos) << single;

    THandPages two;
    two.AddPage("P", {{0, 0, 100, 20, "a"}});
    two.AddPage("Q", {{0, 0, 100, 20, "b"}});
    const String both = RtfWritten(two, *rtf);
    const size_t sect = both.find("\\row}\r\n\\pard\\plain\\fs1\\sl-1\\slmult0\\sect\r\n\\pgwsxn");
    ASSERT_NE(sect, String::npos) << both;
    EXPECT_EQ(Occurrences(both, "\\sect"), 1);
    EXPECT_NE(both.find("\r\n\\pard\\plain\\fs1\\sl-1\\slmult0\\par\r\n\\trowd\\trrh-300", sect), String::npos) << both;
    EXPECT_EQ(Occurrences(both, "\\trowd\\trrh-300\\trgaph15"), 4); // each row opened and closed
    EXPECT_EQ(Occurrences(both, "\\trowd\\trrh"), 4);
    rtf->AutoSize = true;
    EXPECT_NE(RtfWritten(one, *rtf).find("\\trrh300\\trgaph15"), String::npos);
}

TEST(vrRTFExport, TextCellSpanAndFill) {
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, "a{b}"}, {100, 0, 100, 60, "tall"}, {0, 20, 100, 20, "r2"},
                        {0, 40, 100, 20, "r3"}});
    TvrMemoView* cell = pages.Texts[0];
    cell->Font()->SetSize(9);
    cell->Font()->SetStyle(TFontStyles{fsBold});
    cell->SetColor(clWhite);
    pages.Texts[2]->SetColor(clGray);
    auto rtf = NewRtf();
    const String out = RtfWritten(pages, *rtf);
    const size_t at = out.find("\\ql{\\f0\\fs18\\b\\cf");
    ASSERT_NE(at, String::npos) << out;
    const size_t text = out.find(" a\\{b\\}\\cell}", at);
    ASSERT_NE(text, String::npos);
    EXPECT_NE(out.substr(at, text - at).find("\\slmult0"), String::npos);
    // The tall text opens a vertical span, continued in the two rows below.
    EXPECT_EQ(Occurrences(out, "\\clvmgf"), 2); // row definition twice: before and in \row
    EXPECT_EQ(Occurrences(out, "\\clvmrg"), 4);
    EXPECT_EQ(Occurrences(out, "{\\fs20\\cell}") + Occurrences(out, "{\\fs19\\cell}"), 2);
    // White gives no fill; grey is in the colour table and fills its cell.
    EXPECT_NE(out.find("\\red128\\green128\\blue128;"), String::npos);
    EXPECT_EQ(Occurrences(out, "\\clcbpat"), 2);
    // Font table entries end with ";".
    EXPECT_NE(out.find("{\\fonttbl{\\f0\\fcharset"), String::npos);
    EXPECT_NE(out.find(";}}\r\n{\\colortbl;"), String::npos);
}

TEST(vrRTFExport, HeaderAndFooterModes) {
    // A header of a one-line text whose right edge lies within the merged column edge (100.3 beside
    // the body's 100) and a text of two lines, a footer of a one-line text: each is written once,
    // in its own group when printed as the page's header and footer, in the body as texts, or not
    // at all.
    const struct {
        TvrHeaderFooterMode Mode;
        bool HeaderGroup, HeadText;
    } cases[] = {{hfText, false, true}, {hfPrint, true, true}, {hfNone, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        THandPages pages;
        TvrReportPage* page = pages.AddPage("P", {{0, 40, 100, 20, "body"}});
        auto* header = new TvrPageHeader(page);
        header->SetName("Header");
        header->SetBounds(0, 0, 718, 20);
        auto* head = new TvrMemoView(header);
        head->SetBounds(0, 0, 100.3L, 20);
        head->SetText(u"HEAD");
        auto* twoLines = new TvrMemoView(header);
        twoLines->SetBounds(200, 0, 100, 20);
        twoLines->SetText(u"H1\r\nH2");
        auto* footer = new TvrPageFooter(page);
        footer->SetName("Footer");
        footer->SetBounds(0, 80, 718, 20);
        auto* foot = new TvrMemoView(footer);
        foot->SetBounds(0, 0, 100, 20);
        foot->SetText(u"FOOT");
        auto rtf = NewRtf();
        rtf->HeaderFooterMode = c.Mode;
        TempDir dir;
        rtf->FileName = dir.File("h.rtf");
        ASSERT_TRUE(rtf->Start());
        rtf->StartPage(page, 0);
        rtf->ExportObject(header);
        rtf->ExportObject(head);
        rtf->ExportObject(twoLines);
        for (TvrMemoView* memo : pages.Texts) rtf->ExportObject(memo);
        rtf->ExportObject(footer);
        rtf->ExportObject(foot);
        rtf->FinishPage(page, 0);
        rtf->Finish();
        const String out = TempDir::ReadAll(rtf->FileName);
        EXPECT_EQ(out.find("{\\header ") != String::npos, c.HeaderGroup) << out;
        EXPECT_EQ(out.find("{\\footer ") != String::npos, c.HeaderGroup);
        const int times = c.HeadText ? 1 : 0;
        EXPECT_EQ(Occurrences(out, "HEAD\\cell}"), times);
        EXPECT_EQ(Occurrences(out, "H1\\line\r\nH2\\cell}"), times);
        EXPECT_EQ(Occurrences(out, "FOOT\\cell}"), times);
        EXPECT_EQ(Occurrences(out, "body\\cell}"), 1);
        // The head's cell ends at its own right edge, the body's at the column's: the first edge
        // of the definition that closes the row of each.
        const auto firstEdgeOfRow = [&out](const String& cell) {
            const size_t close = out.find("\\pard\\intbl{\\trowd", out.find(cell));
            const size_t edge = out.find("\\cellx", close);
            return close == String::npos || edge == String::npos ? String() : out.substr(edge, 10);
        };
        if (c.HeadText) {
            EXPECT_EQ(firstEdgeOfRow("HEAD\\cell}"), "\\cellx938\\") << out;
        }
        EXPECT_EQ(firstEdgeOfRow("body\\cell}"), "\\cellx933\\") << out;
        // Every row opened is closed: a pass writes no row where it takes none of the cells.
        EXPECT_EQ(Occurrences(out, "\\pard\\intbl\r\n"), Occurrences(out, "\\row}"));
        if (c.HeaderGroup) {
            const size_t headerAt = out.find("{\\header "), footerAt = out.find("{\\footer ");
            const size_t bodyAt = out.find("body\\cell}");
            EXPECT_LT(headerAt, out.find("HEAD\\cell}"));
            EXPECT_LT(out.find("HEAD\\cell}"), footerAt);
            EXPECT_LT(out.find("H1\\line"), footerAt);
            EXPECT_LT(footerAt, out.find("FOOT\\cell}"));
            EXPECT_LT(out.find("FOOT\\cell}"), bodyAt);
        }
    }
}

// The header band of the first page names that page's objects alone: an object of the second
// page whose band stands where the first page's header was (the prepared page and its bands go
// once exported, and a band of a later page may be made at the same place) is the body's. It used
// to go into the header printed on every page.
TEST(vrRTFExport, AHeaderNamesTheObjectsOfItsOwnPage) {
    THandPages pages;
    TvrReportPage* first = pages.AddPage("P1", {{0, 40, 100, 20, "body1"}});
    TvrReportPage* second = pages.AddPage("P2", {{0, 40, 100, 20, "body2"}});
    auto* header = new TvrPageHeader(first);
    header->SetBounds(0, 0, 718, 20);
    auto* head = new TvrMemoView(header);
    head->SetBounds(0, 0, 100, 20);
    head->SetText(u"HEAD");
    // (The band of the second page's text: the first page's header, taken as any band's place.)
    auto* later = new TvrMemoView(header);
    later->SetBounds(200, 0, 100, 20);
    later->SetText(u"LATER");
    auto rtf = NewRtf();
    rtf->HeaderFooterMode = hfPrint;
    TempDir dir;
    rtf->FileName = dir.File("h.rtf");
    ASSERT_TRUE(rtf->Start());
    rtf->StartPage(first, 0);
    rtf->ExportObject(header);
    rtf->ExportObject(head);
    rtf->FinishPage(first, 0);
    rtf->StartPage(second, 1);
    rtf->ExportObject(later);
    for (TvrMemoView* memo : pages.Texts) rtf->ExportObject(memo);
    rtf->FinishPage(second, 1);
    rtf->Finish();
    const String out = TempDir::ReadAll(rtf->FileName);
    // Each header group runs from "{\header " to the paragraph that ends it: the first holds HEAD,
    // none holds LATER.
    const auto inHeader = [&out](size_t at) {
        const size_t group = out.rfind("{\\header ", at);
        return group != String::npos && out.find("\\par}\r\n", group) > at;
    };
    const size_t headAt = out.find("HEAD\\cell}"), laterAt = out.find("LATER\\cell}");
    ASSERT_NE(headAt, String::npos) << out;
    ASSERT_NE(laterAt, String::npos) << out;
    EXPECT_TRUE(inHeader(headAt)) << out;
    EXPECT_FALSE(inHeader(laterAt)) << out;
}

TEST(vrRTFExport, FontTableLinesStayWithin254) {
    std::vector<TTextSpec> texts;
    for (int i = 0; i < 12; ++i) texts.push_back({0, 20.0L * i, 100, 20, "f" + IntToStr(i)});
    THandPages pages;
    pages.AddPage("P", texts);
    for (size_t i = 0; i < pages.Texts.size(); ++i) pages.Texts[i]->Font()->SetName("Font number " + IntToStr(static_cast<int>(i)));
    auto rtf = NewRtf();
    const String out = RtfWritten(pages, *rtf);
    const size_t start = out.find("{\\fonttbl");
    const size_t end = out.find("{\\colortbl");
    ASSERT_LT(start, end);
    const String table = out.substr(start, end - start);
    EXPECT_GE(Occurrences(table, "\r\n"), 2);
    size_t lineStart = 0;
    for (size_t p = table.find("\r\n"); p != String::npos; lineStart = p + 2, p = table.find("\r\n", lineStart))
        EXPECT_LE(p - lineStart, 255u);
    EXPECT_NE(table.find("Font number 11;}"), String::npos);
}

TEST(vrRTFExport, ReadBackByLibreOfficeAndUnrtf) {
    TempDir dir;
    TExportReport made;
    made.BuildSample();
    // Both documents are written first and LibreOffice then reads them in one start a format (each
    // start costs some seconds of processor time).
    String files;
    for (bool emf : {true, false}) {
        SCOPED_TRACE(emf);
        auto rtf = NewRtf();
        rtf->ExportEMF = emf;
        const String file = dir.File(emf ? "emf.rtf" : "wmf.rtf");
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, file));
        const String doc = TempDir::ReadAll(file);
        EXPECT_NE(doc.find(emf ? "\\emfblip" : "\\wmetafile8"), String::npos);
        files += " '" + file + "'";
    }
    String output;
    for (const char* format : {"txt:Text", "pdf"})
        ASSERT_EQ(RunProgram("soffice -env:UserInstallation=file://" + dir.File("profile") +
                                 " --headless --convert-to " + format + " --outdir '" + dir.File("out") +
                                 "'" + files,
                             &output),
                  0)
            << format << ": " << output;
    for (bool emf : {true, false}) {
        SCOPED_TRACE(emf);
        const String file = dir.File(emf ? "emf.rtf" : "wmf.rtf");
        const String text = TempDir::ReadAll(dir.File(emf ? "out/emf.txt" : "out/wmf.txt"));
        EXPECT_NE(text.find("房屋"), String::npos) << text.substr(0, 400);
        EXPECT_TRUE(std::filesystem::exists(dir.File(emf ? "out/emf.pdf" : "out/wmf.pdf")));
        // unrtf's plain text shows every character beyond ASCII as "?": its HTML keeps them. It
        // writes the document's pictures into the folder it runs in, so it runs in the test's own.
        const String unrtf = "cd '" + dir.File("out") + "' && unrtf ";
        ASSERT_EQ(RunProgram(unrtf + "--text '" + file + "'", &output), 0);
        EXPECT_NE(output.find("A-101"), String::npos) << output.substr(0, 400);
        ASSERT_EQ(RunProgram(unrtf + "--html '" + file + "'", &output), 0);
        EXPECT_NE(output.find("&#25151;&#23627;"), String::npos) << output.substr(0, 800); // 房屋
    }
}

TEST(vrRTFExport, OpensInAWordProcessorWithAsManyPagesAsTheReport) {
    // Lists whose pages are full of rows (52 rows of 20 units fill a portrait A4 page with 10 mm
    // margins, 35 a landscape one) or are not: LibreOffice lays each document out, and pdfinfo
    // tells its pages, "P" for a portrait page and "L" for a landscape one.
    struct TList {
        Integer Rows;
        TPrinterOrientation Orientation;
    };
    const struct {
        const char* Name;
        std::vector<TList> Lists;
        const char* Pages;
    } cases[] = {
        {"one full page", {{52, poPortrait}}, "P"},
        {"full pages", {{156, poPortrait}}, "PPP"},
        {"a last page not full", {{130, poPortrait}}, "PPP"},
        {"a landscape list after a portrait one", {{60, poPortrait}, {35, poLandscape}}, "PPL"},
        {"a portrait list after a landscape one", {{35, poLandscape}, {52, poPortrait}}, "LP"},
    };
    TempDir dir;
    String files;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        TExportReport made;
        for (size_t i = 0; i < c.Lists.size(); ++i)
            made.AddListPage("List" + IntToStr(static_cast<Integer>(i)), c.Lists[i].Rows)
                ->SetOrientation(c.Lists[i].Orientation);
        made.Prepare();
        ASSERT_EQ(made.Pages()->GetPageCount(), static_cast<Integer>(std::strlen(c.Pages))) << c.Name;
        auto rtf = NewRtf();
        const String file = dir.File("case" + IntToStr(static_cast<Integer>(k)) + ".rtf");
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, file)) << c.Name;
        files += " '" + file + "'";
    }
    String output;
    ASSERT_EQ(RunProgram("soffice -env:UserInstallation=file://" + dir.File("profile") +
                             " --headless --convert-to pdf --outdir '" + dir.File("out") + "'" + files,
                         &output),
              0)
        << output;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const String pdf = dir.File("out/case" + IntToStr(static_cast<Integer>(k)) + ".pdf");
        ASSERT_EQ(RunProgram("pdfinfo -f 1 -l 100 '" + pdf + "'", &output), 0) << output;
        // A line "Page    1 size: 596.296 x 843.364 pts (A4)" for each page.
        String pages;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            double width = 0, height = 0;
            if (std::sscanf(line.c_str(), "Page %*d size: %lf x %lf", &width, &height) == 2)
                pages += width > height ? 'L' : 'P';
        }
        EXPECT_EQ(pages, cases[k].Pages) << cases[k].Name;
    }
}

// Lists of full pages under a page header and over a page footer, exported with the header and
// footer printed as the document's (the dialog also leaves them out of the pages but the first and
// the last; a program may not) and as texts: LibreOffice lays each out on as many pages as the
// report has, each holding rows, and the header on every page. The header's group used to take
// a later page's footer (whose band was made where the first page's header had been), and the body
// under a header and footer of a word processor's own margins ran over its pages.
TEST(vrRTFExport, AHeaderAndFooterOfTheDocumentKeepTheReportsPages) {
    const struct {
        const char* Name;
        TvrHeaderFooterMode Mode;
        bool Suppress;
    } cases[] = {
        {"texts", hfText, false},
        {"printed, as the dialog sets it", hfPrint, true},
        {"printed, headers on every page", hfPrint, false},
    };
    TExportReport made;
    TvrReportPage* page = made.AddListPage("List", 130);
    auto* header = new TvrPageHeader(page);
    header->SetName("ListHeader");
    header->SetBounds(0, 0, 718, 40);
    auto* head = new TvrMemoView(header);
    head->SetName("ListHead");
    head->SetBounds(0, 0, 400, 40);
    head->SetText(u"页眉 HEAD");
    auto* footer = new TvrPageFooter(page);
    footer->SetName("ListFooter");
    footer->SetBounds(0, 900, 718, 30);
    auto* foot = new TvrMemoView(footer);
    foot->SetName("ListFoot");
    foot->SetBounds(0, 0, 300, 30);
    foot->SetText(u"第 [Page#] 页");
    made.Prepare();
    const Integer pages = made.Pages()->GetPageCount();
    ASSERT_GE(pages, 3);
    TempDir dir;
    String files;
    for (size_t k = 0; k < std::size(cases); ++k) {
        auto rtf = NewRtf();
        rtf->HeaderFooterMode = cases[k].Mode;
        rtf->SuppressPageHeadersFooters = cases[k].Suppress;
        const String file = dir.File("case" + IntToStr(static_cast<Integer>(k)) + ".rtf");
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, file)) << cases[k].Name;
        files += " '" + file + "'";
    }
    String output;
    ASSERT_EQ(RunProgram("soffice -env:UserInstallation=file://" + dir.File("profile") +
                             " --headless --convert-to pdf --outdir '" + dir.File("out") + "'" + files,
                         &output),
              0)
        << output;
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].Name);
        const String pdf = dir.File("out/case" + IntToStr(static_cast<Integer>(k)) + ".pdf");
        ASSERT_EQ(RunProgram("pdfinfo '" + pdf + "'", &output), 0) << output;
        Integer laidOut = 0;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            std::sscanf(line.c_str(), "Pages: %d", &laidOut);
        EXPECT_EQ(laidOut, pages);
        // Each page's text: a row of the list and the header.
        for (Integer p = 1; p <= laidOut; ++p) {
            ASSERT_EQ(RunProgram("pdftotext -f " + IntToStr(p) + " -l " + IntToStr(p) + " '" + pdf + "' -", &output),
                      0)
                << output;
            EXPECT_NE(output.find("收费项目"), String::npos) << "page " << p << " holds no row:\n" << output;
            EXPECT_NE(output.find("HEAD"), String::npos) << "page " << p << " has no header";
        }
    }
}

// Each page of a document whose header and footer are the document's shows its own page's: the
// page numbers count and a page without a header has none. A title taller than a page fills the
// first page, so that the page header prints from the second page on ("talltitle"); the header
// and footer say "第 n 页 共 m 页" and "—n—". The header used to be the first page's on every page
// (none at all where the first page had none), the footer the last page's ("—9—" on all nine),
// and a page fell empty between the first and the second. Without page breaks the document is one
// section: its header is the first page's that has one (the dialog says what this mode cannot do).
TEST(vrRTFExport, EachPageShowsItsOwnHeaderAndFooter) {
    const struct {
        const char* Name;
        bool TallTitle, Suppress;
    } cases[] = {
        {"talltitle", true, false},
        {"a header on every page", false, false},
        {"talltitle, the pages' headers left out but the first's", true, true},
    };
    TempDir dir;
    String files;
    std::vector<Integer> reportPages;
    for (size_t k = 0; k < std::size(cases); ++k) {
        TExportReport made;
        made.Report.EngineOptions()->DoublePass = true;
        TvrReportPage* page = made.AddListPage("List", 130);
        if (cases[k].TallTitle) {
            auto* title = new TvrReportTitle(page);
            title->SetName("TallTitle");
            title->SetBounds(0, 0, 718, 20);
            title->Stretched = true;
            title->AllowSplit = true;
            String lines;
            for (int i = 1; i <= 70; ++i) lines += "标题 title line " + IntToStr(i) + "\r\n";
            TvrMemoView* text = RtfBandText(title, "TallTitleText", 0, 0, 400, 20, lines);
            text->StretchMode = smActualHeight;
        }
        auto* header = new TvrPageHeader(page);
        header->SetName("ListHeader");
        header->SetBounds(0, 30, 718, 30);
        RtfBandText(header, "ListHead", 0, 0, 400, 30, "第 [Page#] 页 共 [TotalPages#] 页");
        auto* footer = new TvrPageFooter(page);
        footer->SetName("ListFooter");
        footer->SetBounds(0, 900, 718, 30);
        RtfBandText(footer, "ListFoot", 0, 0, 300, 30, "—[Page#]—");
        made.Prepare();
        reportPages.push_back(made.Pages()->GetPageCount());
        ASSERT_GE(reportPages.back(), 3) << cases[k].Name;
        auto rtf = NewRtf();
        rtf->HeaderFooterMode = hfPrint;
        rtf->SuppressPageHeadersFooters = cases[k].Suppress;
        const String file = dir.File("case" + IntToStr(static_cast<Integer>(k)) + ".rtf");
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, file)) << cases[k].Name;
        files += " '" + file + "'";
    }
    String output;
    ASSERT_EQ(RunProgram("soffice -env:UserInstallation=file://" + dir.File("profile") +
                             " --headless --convert-to pdf --outdir '" + dir.File("out") + "'" + files,
                         &output),
              0)
        << output;
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].Name);
        const String pdf = dir.File("out/case" + IntToStr(static_cast<Integer>(k)) + ".pdf");
        ASSERT_EQ(RunProgram("pdfinfo '" + pdf + "'", &output), 0) << output;
        Integer laidOut = 0;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            std::sscanf(line.c_str(), "Pages: %d", &laidOut);
        const Integer total = reportPages[k];
        EXPECT_EQ(laidOut, total);
        for (Integer p = 1; p <= laidOut; ++p) {
            SCOPED_TRACE("page " + IntToStr(p));
            ASSERT_EQ(RunProgram("pdftotext -f " + IntToStr(p) + " -l " + IntToStr(p) + " '" + pdf + "' -", &output),
                      0)
                << output;
            // (pdftotext writes the Chinese text without its blanks.)
            output = StringReplace(output, " ", "", TReplaceFlags{rfReplaceAll});
            const String own = "第" + IntToStr(p) + "页共" + IntToStr(total) + "页";
            // The continuous export gives the first page's header alone: here the first has none.
            const bool header = !cases[k].TallTitle || (p > 1 && !cases[k].Suppress);
            EXPECT_EQ(output.find(own) != String::npos, header) << output;
            EXPECT_EQ(Occurrences(output, "页共"), header ? 1 : 0) << output;
            const bool footer = !cases[k].Suppress || p == laidOut;
            EXPECT_EQ(output.find("—" + IntToStr(p) + "—") != String::npos, footer) << output;
            EXPECT_EQ(Occurrences(output, "—"), footer ? 2 : 0) << output;
            EXPECT_TRUE(p == 1 && cases[k].TallTitle ? output.find("titleline") != String::npos
                                                     : output.find("收费项目") != String::npos)
                << output;
        }
    }
}

// Without page breaks the document is one section, whose header is the first page's that has one
// and whose footer is the last page's; the dialog says so while both are chosen.
TEST(vrRTFExport, WithoutPageBreaksTheDocumentHasOneHeader) {
    TExportReport made;
    TvrReportPage* page = made.AddListPage("List", 130);
    auto* header = new TvrPageHeader(page);
    header->SetBounds(0, 30, 718, 30);
    header->PrintOnFirstPage = false;
    RtfBandText(header, "ListHead", 0, 0, 400, 30, "页眉 [Page#]");
    auto* footer = new TvrPageFooter(page);
    footer->SetBounds(0, 900, 718, 30);
    RtfBandText(footer, "ListFoot", 0, 0, 300, 30, "页脚 [Page#]");
    made.Prepare();
    const Integer pages = made.Pages()->GetPageCount();
    ASSERT_GE(pages, 3);
    auto rtf = NewRtf();
    rtf->HeaderFooterMode = hfPrint;
    rtf->ExportPageBreaks = false;
    TempDir dir;
    const String file = dir.File("one.rtf");
    ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, file));
    const String doc = TempDir::ReadAll(file);
    EXPECT_EQ(Occurrences(doc, "{\\header "), 1) << doc.substr(0, 2000);
    EXPECT_EQ(Occurrences(doc, "{\\footer "), 1);
    // The second page's header, the last page's footer.
    const size_t headerAt = doc.find("{\\header "), footerAt = doc.find("{\\footer ");
    EXPECT_NE(doc.find(vrRTFEncode(u"页眉 2"), headerAt), String::npos);
    EXPECT_LT(doc.find(vrRTFEncode(u"页眉 2"), headerAt), footerAt);
    EXPECT_NE(doc.find(vrRTFEncode(Utf8ToWide("页脚 " + IntToStr(pages))), footerAt), String::npos);
    EXPECT_EQ(Occurrences(doc, vrRTFEncode(u"页眉 ")), 1);
    EXPECT_EQ(Occurrences(doc, vrRTFEncode(u"页脚 ")), 1);
}

namespace {

// A list whose full pages end a fraction of a unit above their page footer: on the first page a
// title above the page header, then rows of three framed texts 20 high under a framed page header
// 56.8 high, over a framed page footer 30 high that says "页脚 n" (48 rows fill a page to 0.13
// of a unit above it), the frames of that width and style.
void BuildFramedList(TExportReport& made, Extended width, TvrFrameStyle style, Integer rows = 130) {
    TvrReportPage* page = made.AddListPage("List", rows);
    auto* title = new TvrReportTitle(page);
    title->SetName("ListTitle");
    title->SetBounds(0, 0, 718, 50);
    RtfBandText(title, "ListTitleText", 0, 0, 718, 50, "标题 TITLE");
    auto* header = new TvrPageHeader(page);
    header->SetName("ListHeader");
    header->SetBounds(0, 60, 718, 56.8L);
    RtfBandText(header, "ListHead", 0, 0, 590, 56.8L, "页眉 HEAD");
    auto* footer = new TvrPageFooter(page);
    footer->SetName("ListFooter");
    footer->SetBounds(0, 900, 718, 30);
    RtfBandText(footer, "ListFoot", 0, 0, 300, 30, "页脚 [Page#]");
    for (TvrComponent* object : page->AllObjects())
        if (auto* memo = dynamic_cast<TvrMemoView*>(object)) {
            memo->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
            memo->Frame()->SetWidth(width);
            memo->Frame()->SetStyle(style);
        }
    made.Prepare();
}

// The rows of a table as they are written: each row's height, and whether the last row has a
// bottom border.
struct TRtfRows {
    std::vector<Integer> Heights;
    bool LastBordered = false;
};

// A section of a document as it is written: its control words with their numbers, and the rows
// and bytes of its header group, its footer group and its body.
struct TRtfSection {
    std::map<String, Integer> Words;
    TRtfRows Header, Footer, Body;
    String HeaderBytes, FooterBytes, BodyBytes;
};

TRtfRows RtfRows(const String& bytes) {
    TRtfRows rows;
    const String open = "\\trowd\\trrh-";
    for (size_t at = bytes.find(open); at != String::npos; at = bytes.find(open, at + 1)) {
        if (at > 0 && bytes[at - 1] == '{') continue; // (the definition again, closing the row)
        rows.Heights.push_back(std::stoi(bytes.substr(at + open.size(), 12)));
        rows.LastBordered = bytes.substr(at, bytes.find("\\pard", at) - at).find("\\clbrdrb") != String::npos;
    }
    return rows;
}

std::vector<TRtfSection> RtfSections(const String& doc) {
    std::vector<TRtfSection> sections;
    const std::regex word(R"(\\(pghsxn|margtsxn|margbsxn|headery|footery)(\d+))");
    size_t from = doc.find("\\pgwsxn");
    while (from != String::npos) {
        size_t end = doc.find("\\sect\r\n", from);
        String part = doc.substr(from, end == String::npos ? String::npos : end - from);
        TRtfSection& s = sections.emplace_back();
        const String setup = part.substr(0, part.find("\r\n"));
        for (std::sregex_iterator i(setup.begin(), setup.end(), word), e; i != e; ++i)
            s.Words[(*i)[1]] = std::stoi((*i)[2]);
        for (const auto& [opening, bytes] : {std::pair<const char*, String*>{"{\\header ", &s.HeaderBytes},
                                             std::pair<const char*, String*>{"{\\footer ", &s.FooterBytes}}) {
            const size_t at = part.find(opening);
            if (at == String::npos) continue;
            const size_t close = part.find("\\par}\r\n", at) + 7;
            *bytes = part.substr(at, close - at);
            part.erase(at, close - at);
        }
        s.BodyBytes = part;
        s.Header = RtfRows(s.HeaderBytes);
        s.Footer = RtfRows(s.FooterBytes);
        s.Body = RtfRows(s.BodyBytes);
        from = end == String::npos ? end : doc.find("\\pgwsxn", end);
    }
    return sections;
}

Integer TotalTwips(const std::vector<Integer>& values) {
    Integer sum = 0;
    for (const Integer v : values)
        sum += v;
    return sum;
}

} // namespace

// With page breaks and the page header and footer as the document's, each page's section stands
// them where the page has them, to the twip: the header at its band's top, the body from the
// first band under it to the footer, the footer from its band's top to its bottom. Each table (the
// header's, the body's, the footer's) with its last row's bottom border, which a word processor
// draws below a table, ends within its room by the paragraphs around it (a few twips). On the first page the
// title comes first and the page header's row follows it in the body, with no header group. The
// sections used to stand the header at the page's top margin and the footer at its bottom one,
// with a body a row's border and a paragraph higher than its room, and the first page's column
// titles in the header above the title.
TEST(vrRTFExport, EachPagesSectionStandsItsHeaderBodyAndFooterWhereThePageHasThem) {
    const struct {
        const char* Name;
        Extended Width;
        TvrFrameStyle Style;
        Integer Border; // the bottom border a word processor draws below a table, in twips
    } cases[] = {
        {"frames of one point", 1, fsSolid, 20},
        {"frames of three points", 3, fsSolid, 60},
        {"double frames", 1, fsDouble, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TExportReport made;
        BuildFramedList(made, c.Width, c.Style);
        const Integer pages = made.Pages()->GetPageCount();
        ASSERT_GE(pages, 3);
        auto rtf = NewRtf();
        rtf->HeaderFooterMode = hfPrint;
        TempDir dir;
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, dir.File("list.rtf")));
        const std::vector<TRtfSection> sections = RtfSections(TempDir::ReadAll(dir.File("list.rtf")));
        ASSERT_EQ(static_cast<Integer>(sections.size()), pages);
        for (Integer q = 0; q < pages; ++q) {
            SCOPED_TRACE("page " + IntToStr(q + 1));
            const TRtfSection& s = sections[static_cast<size_t>(q)];
            // The page's bands on the paper, in twips from its top edge.
            auto* page = dynamic_cast<TvrReportPage*>(made.Pages()->GetPreparedPage(q));
            ASSERT_NE(page, nullptr);
            const auto twips = [page](Extended y) {
                return vrNearestInteger((page->TopMargin * fr01cm + y) * 15);
            };
            Integer headerTop = -1, headerBottom = -1, footerTop = -1, footerBottom = -1, bodyTop = -1;
            for (TvrComponent* band : page->Children()) {
                const Integer top = twips(band->Top()), bottom = twips(band->Top() + band->Height());
                if (dynamic_cast<TvrPageFooter*>(band)) {
                    footerTop = top;
                    footerBottom = bottom;
                } else if (dynamic_cast<TvrPageHeader*>(band) && q > 0) {
                    headerTop = top;
                    headerBottom = bottom;
                } else {
                    bodyTop = bodyTop < 0 ? top : std::min(bodyTop, top);
                }
            }
            const Integer height = s.Words.at("pghsxn"), bodyEnd = height - s.Words.at("margbsxn");
            EXPECT_EQ(s.Words.at("margtsxn"), bodyTop);
            EXPECT_EQ(bodyEnd, footerTop);
            EXPECT_EQ(height - s.Words.at("footery"), footerBottom);
            const auto endsWithin = [&c](const TRtfRows& rows, Integer from, Integer end) {
                const Integer last = from + TotalTwips(rows.Heights) + (rows.LastBordered ? c.Border : 0);
                EXPECT_LE(last, end) << "rows end at " << last;
                EXPECT_GE(last, end - 5) << "rows end at " << last;
            };
            if (q == 0) {
                EXPECT_TRUE(s.HeaderBytes.empty()) << s.HeaderBytes;
                const size_t title = s.BodyBytes.find(vrRTFEncode(u"标题")),
                             head = s.BodyBytes.find(vrRTFEncode(u"页眉"));
                EXPECT_LT(title, head);
                EXPECT_LT(head, s.BodyBytes.find(vrRTFEncode(u"收费项目")));
            } else {
                EXPECT_EQ(s.Words.at("headery"), headerTop);
                EXPECT_EQ(s.Words.at("margtsxn"), headerBottom);
                EXPECT_NE(s.HeaderBytes.find(vrRTFEncode(u"页眉")), String::npos);
                EXPECT_EQ(s.BodyBytes.find(vrRTFEncode(u"页眉")), String::npos);
                endsWithin(s.Header, headerTop, headerBottom);
            }
            EXPECT_NE(s.FooterBytes.find(vrRTFEncode(Utf8ToWide("页脚 " + IntToStr(q + 1)))), String::npos);
            endsWithin(s.Footer, footerTop, footerBottom);
            // (The page's backdrop fills the room under its last band: a table ends in a framed row
            // on a full page.)
            endsWithin(s.Body, bodyTop, footerTop);
        }
    }
}

// Where the export leaves the pages' headers out but the first's (and their footers but the
// last's), the first page's header, which its body holds under the title, is the header of the
// pages after it: the second section has it as its own, standing where the page would have had
// it, and the later ones go on with it.
TEST(vrRTFExport, TheFirstPagesHeaderUnderItsTitleGoesOnWhereThePagesHeadersAreLeftOut) {
    TExportReport made;
    BuildFramedList(made, 1, fsSolid);
    const Integer pages = made.Pages()->GetPageCount();
    ASSERT_GE(pages, 3);
    auto rtf = NewRtf();
    rtf->HeaderFooterMode = hfPrint;
    rtf->SuppressPageHeadersFooters = true;
    TempDir dir;
    ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, dir.File("list.rtf")));
    const std::vector<TRtfSection> sections = RtfSections(TempDir::ReadAll(dir.File("list.rtf")));
    ASSERT_EQ(static_cast<Integer>(sections.size()), pages);
    const String head = vrRTFEncode(u"页眉");
    EXPECT_TRUE(sections[0].HeaderBytes.empty());
    EXPECT_LT(sections[0].BodyBytes.find(vrRTFEncode(u"标题")), sections[0].BodyBytes.find(head));
    EXPECT_NE(sections[1].HeaderBytes.find(head), String::npos);
    EXPECT_EQ(sections[1].BodyBytes.find(head), String::npos);
    // The second page's rows begin where its header's would have ended.
    auto* second = dynamic_cast<TvrReportPage*>(made.Pages()->GetPreparedPage(1));
    ASSERT_NE(second, nullptr);
    const Integer bodyTop = vrNearestInteger((second->TopMargin * fr01cm + 56.8L) * 15);
    EXPECT_EQ(sections[1].Words.at("margtsxn"), bodyTop);
    EXPECT_EQ(sections[1].Words.at("headery"), bodyTop - vrNearestInteger(56.8L * 15));
    for (Integer q = 2; q < pages; ++q)
        EXPECT_TRUE(sections[static_cast<size_t>(q)].HeaderBytes.empty()) << q;
    for (Integer q = 0; q < pages; ++q)
        EXPECT_EQ(sections[static_cast<size_t>(q)].FooterBytes.empty(), q + 1 < pages) << q;
}

// The same lists laid out by LibreOffice: as many pages as the report, each page under its own
// footer, the full ones too (their last row used to go to a page of its own), and with its header
// (the first page's where the export leaves the pages' headers out but the first's; its footers
// but the last's).
TEST(vrRTFExport, APageFilledToItsFooterIsOnePageInAWordProcessor) {
    const struct {
        const char* Name;
        Extended Width;
        TvrFrameStyle Style;
        bool Suppress;
    } cases[] = {
        {"frames of one point", 1, fsSolid, false},
        {"frames of three points", 3, fsSolid, false},
        {"double frames", 1, fsDouble, false},
        {"the pages' headers left out but the first's", 1, fsSolid, true},
    };
    TempDir dir;
    String files;
    std::vector<Integer> reportPages;
    for (size_t k = 0; k < std::size(cases); ++k) {
        TExportReport made;
        BuildFramedList(made, cases[k].Width, cases[k].Style);
        reportPages.push_back(made.Pages()->GetPageCount());
        auto rtf = NewRtf();
        rtf->HeaderFooterMode = hfPrint;
        rtf->SuppressPageHeadersFooters = cases[k].Suppress;
        const String file = dir.File("case" + IntToStr(static_cast<Integer>(k)) + ".rtf");
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, file)) << cases[k].Name;
        files += " '" + file + "'";
    }
    String output;
    ASSERT_EQ(RunProgram("soffice -env:UserInstallation=file://" + dir.File("profile") +
                             " --headless --convert-to pdf --outdir '" + dir.File("out") + "'" + files,
                         &output),
              0)
        << output;
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].Name);
        ASSERT_EQ(RunProgram("pdftotext '" +
                                 dir.File("out/case" + IntToStr(static_cast<Integer>(k)) + ".pdf") + "' -",
                             &output),
                  0)
            << output;
        output = StringReplace(output, " ", "", TReplaceFlags{rfReplaceAll});
        std::vector<String> laidOut;
        for (size_t from = 0, end; (end = output.find('\f', from)) != String::npos; from = end + 1)
            laidOut.push_back(output.substr(from, end - from));
        ASSERT_EQ(static_cast<Integer>(laidOut.size()), reportPages[k]);
        for (size_t p = 0; p < laidOut.size(); ++p) {
            SCOPED_TRACE("page " + IntToStr(static_cast<Integer>(p) + 1));
            const bool footer = !cases[k].Suppress || p + 1 == laidOut.size();
            EXPECT_EQ(laidOut[p].find("页脚" + IntToStr(static_cast<Integer>(p) + 1)) != String::npos, footer)
                << laidOut[p];
            EXPECT_EQ(Occurrences(laidOut[p], "HEAD"), 1) << laidOut[p];
        }
    }
}

namespace {

// Each table row's definition: the control words between "\trowd" and the row's first cell, as
// the row opens; the same definition closes the row ("{\trowd ... \row}"), which is checked.
std::vector<String> RowDefinitions(const String& doc) {
    std::vector<String> defs;
    const String open = "\r\n\\trowd", close = "\\pard\\intbl{\\trowd";
    for (size_t at = doc.find(open); at != String::npos; at = doc.find(open, at + 1)) {
        const size_t from = at + open.size();
        const size_t end = doc.find("\\pard\\intbl\r\n", from);
        if (end == String::npos) break;
        defs.push_back(doc.substr(from, end - from));
        const size_t closing = doc.find(close, end);
        EXPECT_NE(closing, String::npos);
        if (closing != String::npos) {
            EXPECT_EQ(doc.substr(closing + close.size(), defs.back().size() + 5), defs.back() + "\\row}");
        }
    }
    return defs;
}

} // namespace

TEST(vrRTFExport, EachRowDefinitionDescribesItsOwnCells) {
    // Rows of the same cells but for one thing: each row's definition shows what its own cells
    // are, whatever the row above it was.
    const struct {
        const char* Name;
        std::vector<TTextSpec> Texts;
        std::function<void(THandPages&)> Change; // applied to the page's texts
        std::vector<String> Defs;
    } cases[] = {
        {"same cells",
         {{0, 0, 100, 20, "a"}, {0, 20, 100, 20, "b"}, {0, 40, 100, 20, "c"}},
         nullptr,
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
        {"a fill",
         {{0, 0, 100, 20, "a"}, {0, 20, 100, 20, "b"}, {0, 40, 100, 20, "c"}},
         [](THandPages& p) { p.Texts[1]->SetColor(clGray); },
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clcbpat3\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
        {"another vertical alignment",
         {{0, 0, 100, 20, "a"}, {0, 20, 100, 20, "b"}, {0, 40, 100, 20, "c"}},
         [](THandPages& p) { p.Texts[1]->SetVAlign(TvrVAlign::vaCenter); },
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalc\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
        {"a frame",
         {{0, 0, 100, 20, "a"}, {0, 20, 100, 20, "b"}, {0, 40, 100, 20, "c"}},
         [](THandPages& p) {
             p.Texts[1]->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftBottom});
         },
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\clbrdrl\brdrs\brdrw20\brdrcf2\clbrdrb\brdrs\brdrw20\brdrcf2\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
        {"a right edge within the merged column edge",
         {{0, 0, 100, 20, "a"}, {0, 20, 100.3L, 20, "b"}, {0, 40, 100, 20, "c"}},
         nullptr,
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx938)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
        {"a fill, then a right edge within the merged column edge",
         {{0, 0, 100, 20, "a"}, {0, 20, 100, 20, "b"}, {0, 40, 100.3L, 20, "c"}, {0, 60, 100, 20, "d"}},
         [](THandPages& p) { p.Texts[1]->SetColor(clGray); },
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clcbpat3\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx938)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
        {"a fill, then another height",
         {{0, 0, 100, 20, "a"}, {0, 20, 100, 20, "b"}, {0, 40, 100, 30, "c"}, {0, 70, 100, 20, "d"}},
         [](THandPages& p) { p.Texts[1]->SetColor(clGray); },
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clcbpat3\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-450\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
        {"another height",
         {{0, 0, 100, 20, "a"}, {0, 20, 100, 30, "b"}, {0, 50, 100, 20, "c"}},
         nullptr,
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-450\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
        {"a text beside that spans rows",
         {{0, 0, 100, 20, "a"}, {100, 0, 100, 40, "tall"}, {0, 20, 100, 20, "b"}, {0, 40, 100, 20, "c"}},
         nullptr,
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933\clvmgf\clvertalt\cltxlrtb\cellx2438)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933\clvmrg\cltxlrtb\cellx2438)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933\clvertalt\cltxlrtb\cellx2438)"}},
        {"a page of another left margin",
         {{0, 0, 100, 20, "a"}},
         [](THandPages& p) {
             p.AddPage("Q", {{0, 0, 100, 20, "b"}})->LeftMargin = 20;
             p.AddPage("R", {{0, 0, 100, 20, "c"}});
         },
         {R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx376)",
          R"(\trrh-300\trgaph15\clvertalt\cltxlrtb\cellx933)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        THandPages pages;
        pages.AddPage("P", c.Texts);
        if (c.Change) c.Change(pages);
        auto rtf = NewRtf();
        const std::vector<String> defs = RowDefinitions(RtfWritten(pages, *rtf));
        EXPECT_EQ(defs, c.Defs);
    }
}

TEST(vrRTFExport, EveryCellHoldsItsOwnTextWhereAColumnRepeatsOrChangesIt) {
    // Two columns of texts row by row: repeats, changes back and forth, ASCII between others, one
    // the encoding escapes, one of surrogates, and a repeated text in another style (bold).
    const std::vector<std::pair<String, String>> rows = {
        {"房屋A", "房屋B"}, {"房屋A", "房屋A"}, {"房屋B", "房屋A"}, {"plain", "房屋A"}, {"房屋A", "plain"},
        {"a{b}", "房屋B"},  {"房屋A", "x😀"},   {"x😀", "x😀"},    {"房屋A", "房屋B"},
    };
    THandPages pages;
    pages.AddTwoColumnPage("P", rows);
    pages.Texts[16]->Font()->SetStyle(TFontStyles{fsBold}); // the last row's first text
    auto rtf = NewRtf();
    const String out = RtfWritten(pages, *rtf);
    // Each text cell: its head up to the paragraph part's end, then its text up to "\cell}".
    std::vector<std::pair<String, String>> cells;
    for (size_t at = out.find("\\slmult0 "); at != String::npos; at = out.find("\\slmult0 ", at + 1)) {
        const size_t head = out.rfind("\\ql{", at);
        const size_t end = out.find("\\cell}", at);
        ASSERT_NE(head, String::npos);
        ASSERT_NE(end, String::npos);
        cells.emplace_back(out.substr(head, at - head), out.substr(at + 9, end - at - 9));
    }
    ASSERT_EQ(cells.size(), 2 * rows.size()) << out;
    for (size_t r = 0; r < rows.size(); ++r)
        for (const size_t c : {0u, 1u}) {
            SCOPED_TRACE("row " + IntToStr(static_cast<Integer>(r)) + " column " + IntToStr(static_cast<Integer>(c)));
            const auto& [head, text] = cells[2 * r + c];
            EXPECT_EQ(text, vrRTFEncode(Utf8ToWide(c == 0 ? rows[r].first : rows[r].second)));
            EXPECT_EQ(head.find("\\b\\cf") != String::npos, r + 1 == rows.size() && c == 0) << head;
        }
}

namespace {

// Each table row's cells as written: from the end of the row's opening to its closing.
std::vector<String> RowCells(const String& doc) {
    std::vector<String> rows;
    const String open = "\\pard\\intbl\r\n", close = "\\pard\\intbl{\\trowd";
    for (size_t at = doc.find(open); at != String::npos; at = doc.find(open, at + 1)) {
        const size_t end = doc.find(close, at);
        if (end == String::npos) break;
        rows.push_back(doc.substr(at + open.size(), end - at - open.size()));
    }
    return rows;
}

} // namespace

TEST(vrRTFExport, EachCellIsWrittenAsOnAPageOfItsOwnWhateverTheCellAboveIt) {
    // A column of three texts whose middle one differs from the one above it in one way (and the
    // last one is the first again): each row's cells are what its text gives on a page of its own.
    const std::function<void(TvrMemoView&)> bold = [](TvrMemoView& m) { m.Font()->SetStyle(TFontStyles{fsBold}); };
    // Large gaps and spacings in the paragraph part: a cell's head of over 128 bytes.
    const std::function<void(TvrMemoView&)> longHead = [](TvrMemoView& m) {
        m.Font()->SetStyle(TFontStyles{fsItalic, fsUnderline});
        m.SetWordBreak(true);
        m.SetGapX(1e7L);
        m.SetParagraphGap(-1e8L);
        m.SetCharSpacing(1e8L);
    };
    const struct {
        const char* Name;
        std::vector<String> Texts;
        std::function<void(TvrMemoView&)> Middle, All;
    } cases[] = {
        {"another short ASCII text", {"12", "13", "12"}, nullptr, nullptr},
        {"another ASCII text of eight units or more", {"Amount 1234.56", "Amount 1234.57", "Amount 1234.56"}, nullptr, nullptr},
        {"eight ASCII units after seven", {"1234567", "12345678", "1234567"}, nullptr, nullptr},
        {"another text beyond ASCII", {"房屋A", "房屋B", "房屋A"}, nullptr, nullptr},
        {"ASCII between texts beyond ASCII", {"房屋A", "A", "房屋A"}, nullptr, nullptr},
        {"the same text in bold", {"12", "12", "12"}, bold, nullptr},
        {"the same text beyond ASCII in bold", {"房屋A", "房屋A", "房屋A"}, bold, nullptr},
        {"the same text in bold, heads of over 128 bytes", {"12", "12", "12"}, bold, longHead},
        {"blanks, heads of over 128 bytes", {"ab", "  ", "a{b}"}, nullptr, longHead},
        {"a text the encoding escapes", {"ab", "a{b}", "ab"}, nullptr, nullptr},
        {"a backslash after eight units", {"abcdefghij", "abcdefgh\\ij", "abcdefghij"}, nullptr, nullptr},
        {"blanks alone", {"ab", "   ", "ab"}, nullptr, nullptr},
        {"blanks around a text", {"ab", " ab ", "ab"}, nullptr, nullptr},
        {"an empty text", {"12", "", "12"}, nullptr, nullptr},
        {"empty texts, the middle one bold", {"", "", ""}, bold, nullptr},
        {"empty texts, the middle one allowing markup", {"", "", ""}, [](TvrMemoView& m) { m.SetAllowHTMLTags(true); },
         nullptr},
        {"two lines", {"a", "a\r\nb", "a"}, nullptr, nullptr},
        {"markup", {"<b>x</b>", "<b>x</b>", "<b>x</b>"}, [](TvrMemoView& m) { m.SetAllowHTMLTags(true); }, nullptr},
        {"a link", {"12", "12", "12"}, [](TvrMemoView& m) { m.SetURL("http://example.org/"); }, nullptr},
        {"a picture (a turned text)", {"12", "12", "12"}, [](TvrMemoView& m) { m.SetRotation(90); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto shape = [&c](TvrMemoView& memo, size_t i) {
            if (c.All) c.All(memo);
            if (i == 1 && c.Middle) c.Middle(memo);
        };
        THandPages column;
        std::vector<TTextSpec> texts;
        for (size_t i = 0; i < c.Texts.size(); ++i) texts.push_back({0, 20.0L * static_cast<Extended>(i), 100, 20, c.Texts[i]});
        column.AddPage("P", texts);
        for (size_t i = 0; i < c.Texts.size(); ++i) shape(*column.Texts[i], i);
        auto rtf = NewRtf();
        const std::vector<String> rows = RowCells(RtfWritten(column, *rtf));
        ASSERT_EQ(rows.size(), c.Texts.size());
        for (size_t i = 0; i < c.Texts.size(); ++i) {
            SCOPED_TRACE(i);
            THandPages alone;
            alone.AddPage("P", {{0, 0, 100, 20, c.Texts[i]}});
            shape(*alone.Texts[0], i);
            auto single = NewRtf();
            const std::vector<String> own = RowCells(RtfWritten(alone, *single));
            ASSERT_EQ(own.size(), 1u);
            EXPECT_EQ(rows[i], own[0]);
        }
    }
}

TEST(vrRTFExport, ADocumentOfSomeMegabytesIsWrittenWhole) {
    // Written to the file a block at a time: every row reaches it, in order, and the document's end.
    THandPages pages;
    constexpr Integer Pages = 48, Rows = 50, Columns = 7;
    for (Integer p = 0; p < Pages; ++p) pages.AddGridPage("P" + IntToStr(p), Rows, Columns);
    auto rtf = NewRtf();
    const String out = RtfWritten(pages, *rtf);
    EXPECT_GT(out.size(), size_t{2} << 20);
    const std::vector<String> rows = RowCells(out);
    ASSERT_EQ(rows.size(), static_cast<size_t>(Pages * Rows));
    for (size_t r = 0; r < rows.size(); ++r) {
        const String last = "r" + IntToStr(static_cast<Integer>(r % Rows)) + "c" + IntToStr(Columns - 1) + "\\cell}";
        ASSERT_EQ(rows[r].size() - rows[r].rfind(last), last.size()) << r;
    }
    EXPECT_EQ(out.substr(out.size() - 3), "}\r\n");
}

// Rows printed side by side in columns, read back from the documents LibreOffice lays out: every
// row's house and amount is on a page. Three columns without a width (the designer's default)
// printed every cell 0 units wide, so that no row's texts showed in any export; a column wider
// than the page put each amount past the page's edge, where the word processor showed none.
TEST(vrRTFExport, RowsInColumnsReadBackInAWordProcessor) {
    const struct {
        const char* Name;
        Integer Columns;
        Extended ColumnWidth;
        const char* Told;
    } cases[] = {
        {"three columns without a width", 3, 0, ""},
        {"a column wider than the page", 2, 800,
         "Rows 的 2 栏排不下页面的宽度，每行印 1 栏\r\nRowsAmount 超出页面的宽度，已收在页面内\r\n"},
    };
    constexpr Integer Rows = 60;
    TempDir dir;
    String files;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.Name);
        TExportReport made;
        made.Report.EngineOptions()->NewSilentMode = simSilent;
        auto* page = new TvrReportPage(&made.Report);
        page->SetName("Columns");
        page->SetDefaults();
        page->SetPaperSize(9); // A4, 10 mm margins: 718 units across
        auto* rows = new TvrMasterData(page);
        rows->SetName("Rows");
        rows->SetBounds(0, 0, 718, 20);
        rows->SetRowCount(Rows);
        rows->Columns = c.Columns;
        rows->ColumnWidth = c.ColumnWidth;
        // The amount at the column's right (in a column of 800 units, past the page's edge).
        const Extended column = c.ColumnWidth > 0 ? c.ColumnWidth : 718.0 / c.Columns;
        RtfBandText(rows, "RowsHouse", 0, 0, 90, 20, "H[Line#]h");
        TvrMemoView* amount = RtfBandText(rows, "RowsAmount", column - 130, 0, 120, 20, "[Line#].50");
        amount->SetHAlign(TvrHAlign::haRight);
        made.Report.PrepareReport(true);
        EXPECT_EQ(made.Report.ErrorList()->Text(), c.Told);
        for (const TvrHeaderFooterMode mode : {hfText, hfPrint}) {
            auto rtf = NewRtf();
            rtf->HeaderFooterMode = mode;
            const String file = dir.File("case" + IntToStr(static_cast<Integer>(k)) + "mode" +
                                         IntToStr(static_cast<Integer>(mode)) + ".rtf");
            ASSERT_TRUE(ExportWithoutDialog(made.Report, *rtf, file));
            files += " '" + file + "'";
        }
    }
    String output;
    ASSERT_EQ(RunProgram("soffice -env:UserInstallation=file://" + dir.File("profile") +
                             " --headless --convert-to pdf --outdir '" + dir.File("out") + "'" + files,
                         &output),
              0)
        << output;
    for (size_t k = 0; k < std::size(cases); ++k)
        for (const TvrHeaderFooterMode mode : {hfText, hfPrint}) {
            SCOPED_TRACE(String(cases[k].Name) + ", mode " + IntToStr(static_cast<Integer>(mode)));
            const String pdf = dir.File("out/case" + IntToStr(static_cast<Integer>(k)) + "mode" +
                                        IntToStr(static_cast<Integer>(mode)) + ".pdf");
            ASSERT_EQ(RunProgram("pdftotext '" + pdf + "' -", &output), 0) << output;
            std::set<String> words;
            std::istringstream text(output);
            for (std::string word; text >> word;) words.insert(word);
            std::vector<String> missing;
            for (Integer r = 1; r <= Rows; ++r)
                for (const String& word : {"H" + IntToStr(r) + "h", IntToStr(r) + ".50"})
                    if (!words.count(word)) missing.push_back(word);
            EXPECT_EQ(missing, std::vector<String>{}) << output.substr(0, 600);
        }
}
