// Bands printed in parts over pages: a stretched title that goes on over the next pages, the
// bands that repeat on every page cut to their room, a figure kept whole over a page break, and
// rows of long texts split over pages without empty pages.
#include "vrEngineFixture.h"

#include "gui/Metafile.h"
#include "report/vrFigureText.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/MathUtils.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A4 with 10 mm margins: the printable height.
constexpr Extended PageRoom = 1046.92981;

// A band of that class with one text object of that width, as high as its lines.
String TextBand(const String& Cls, const String& Name, Extended Top, const String& BandAttrs, Extended Width,
                const String& Text, const String& MemoAttrs = String()) {
    return "    <" + Cls + " Name=\"" + Name + "\" Left=\"0\" Top=\"" + FloatToStr(Top) +
           "\" Width=\"718\" Height=\"20\" Stretched=\"True\" " + BandAttrs +
           ">\n      <TvrMemoView Name=\"" + Name + "Memo\" Left=\"0\" Top=\"0\" Width=\"" +
           FloatToStr(Width) + "\" Height=\"20\" StretchMode=\"smActualHeight\" " + MemoAttrs + " Text=\"" +
           Text + "\"/>\n    </" + Cls + ">\n";
}

// The paragraphs of a text as a layout's attribute holds them.
String Paragraphs(const std::vector<String>& Lines) {
    String text;
    for (const String& line : Lines)
        text += (text.empty() ? "" : "&#13;&#10;") + line;
    return text;
}

// A text object of a prepared page: its band's top and height, its own text.
struct TPrintedText {
    int Page = 0;
    Extended BandTop = 0, BandHeight = 0;
    String Text;
};

class EngineSplit : public EngineTest {
protected:
    // What the text objects of that name print, page by page in the order of the pages.
    std::vector<TPrintedText> Printed(const String& Memo) {
        std::vector<TPrintedText> out;
        for (int p = 0; p < Pages()->GetPageCount(); ++p)
            for (TvrComponent* band : Pages()->GetPreparedPage(p)->Children())
                for (TvrComponent* o : band->Children())
                    if (auto* m = dynamic_cast<TvrCustomMemoView*>(o); m && m->Name() == Memo)
                        out.push_back({p, band->Top(), band->Height(), WideToUtf8(m->Text())});
        return out;
    }
    // The lines drawn on each page, with their point sizes.
    std::vector<std::vector<std::pair<String, int>>> DrawnPages() {
        std::vector<std::vector<std::pair<String, int>>> pages;
        for (int p = 0; p < Pages()->GetPageCount(); ++p) {
            TMetafile page;
            {
                TMetafileCanvas canvas(&page);
                Pages()->PaintPage(p, &canvas, 1, 1, 0, 0);
            }
            pages.emplace_back();
            for (const TMetaTextRecord& line : page.TextRecords())
                pages.back().emplace_back(line.Text,
                                          static_cast<int>(Round(std::abs(line.FontHeight) * 72.0L / 96.0L)));
        }
        return pages;
    }
    // Table R: rows numbered N1... with a remark of 3 to 142 lines and a note of 1 to 60,
    // the lengths spread as a simple generator spreads them; a data set vrDM over it.
    void MakeRemarks(int Rows) {
        Run("CREATE TABLE R (F_id INTEGER, F_no TEXT, F_remark TEXT, F_note TEXT)");
        Cnn->BeginTrans();
        unsigned seed = 7;
        const auto next = [&seed](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        for (int i = 1; i <= Rows; ++i) {
            const int remarkLines = 3 + static_cast<int>(next(140)),
                      noteLines = 1 + static_cast<int>(next(60));
            String remark, note;
            for (int k = 1; k <= remarkLines; ++k)
                remark += Format("第%.3d行 住户备注 金额 -1,234.50 日期 2025-03-05", {k}) +
                          (k < remarkLines ? "\r\n" : "");
            for (int k = 1; k <= noteLines; ++k)
                note += Format("说明 %d", {k}) + (k < noteLines ? "\r\n" : "");
            Remarks.push_back(remark);
            Notes.push_back(note);
            Run("INSERT INTO R VALUES (" + IntToStr(i) + ", 'N" + IntToStr(i) + "', '" + remark + "', '" +
                note + "')");
        }
        Cnn->CommitTrans();
        Query_ = Query("SELECT * FROM R ORDER BY F_id");
        Data = new TvrDBDataset(&Module);
        Data->SetName("vrDM");
        Data->SetDataSet(Query_.get());
    }
    std::vector<String> Remarks, Notes;

    bool HasErrorNaming(const String& Band) {
        for (int i = 0; i < Report->ErrorList()->Count(); ++i)
            if (StartsStr(Band + " ", (*Report->ErrorList())[i])) return true;
        return false;
    }
};

// A stretched title whose text needs more than a page goes on over the next pages: each line
// once, each part within the page. The narrow one used to recurse through the page breaks until
// the stack ran out; the wide one printed its first page's lines again on the second.
TEST_F(EngineSplit, AStretchedTitleGoesOnOverPagesWithEachLineOnce) {
    std::vector<String> remark;
    for (int i = 1; i <= 90; ++i)
        remark.push_back(Format("第%.2d行 住户备注", {i}));
    String letters;
    while (letters.size() < 80)
        letters += "abcdefghij";
    struct TCase {
        const char* Name;
        Extended Width;
        std::vector<String> Lines;
        String MemoAttrs;
    } cases[] = {
        {"narrow", 8, {letters}, ""},
        {"remark", 300, remark, "Font.Height=\"-16\" ParentFont=\"False\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Report = std::make_unique<TvrReport>(nullptr);
        LoadLayout(LayoutText(
            TextBand("TvrReportTitle", "ReportTitle1", 0, "", c.Width, Paragraphs(c.Lines), c.MemoAttrs) +
            BandXml("TvrMasterData", "MasterData1", 200, 20, "row [Line#]", "RowCount=\"2\"")));
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        ASSERT_EQ(Pages()->GetPageCount(), 2);
        String printed;
        for (const TPrintedText& part : Printed("ReportTitle1Memo")) {
            EXPECT_LE(part.BandTop + part.BandHeight, PageRoom + 0.001) << "page " << part.Page + 1;
            printed += part.Text;
        }
        String expected;
        for (const String& line : c.Lines)
            expected += line;
        EXPECT_EQ(StringReplace(printed, "\r\n", "", TReplaceFlags{rfReplaceAll}), expected);
        // The second page begins with the title's rest; the rows follow it.
        EXPECT_EQ(BandsOf(1).front().Name, "ReportTitle1");
        EXPECT_NEAR(BandsOf(1).front().Top, 0, 0.001);
        EXPECT_EQ(Texts(1, "MasterData"), (std::vector<String>{"row 1", "row 2"}));
    }
}

// A band that repeats on every page (a page header and its child, a header printed again, a page
// footer) and is taller than the room the page leaves it is cut to that room, and the
// preparation says so. A page header used to break the page and begin again on the new one
// until the stack ran out; a header printed again broke the page on every page, leaving pages
// of headers alone and parts below the page's room; a footer stood above the page's top. The
// rows, left no room by them, are told too, not printed below the page or over the footer.
TEST_F(EngineSplit, RepeatedBandsTallerThanTheirRoomAreCutAndNamed) {
    String letters;
    while (letters.size() < 80)
        letters += "abcdefghij";
    std::vector<String> heads;
    for (int i = 1; i <= 40; ++i)
        heads.push_back("column heads " + IntToStr(i));
    struct TCase {
        const char* Band;
        String Content;
    } cases[] = {
        {"PageHeader1", TextBand("TvrPageHeader", "PageHeader1", 0, "", 8, letters)},
        {"Child1", BandXml("TvrPageHeader", "PageHeader1", 0, 30, "head", "Child=\"Child1\"") +
                       TextBand("TvrChild", "Child1", 40, "", 8, letters)},
        // Split over two pages where it is first printed, printed again under the page header.
        {"Header1", BandXml("TvrPageHeader", "PageHeader1", 0, 600, "head") +
                        TextBand("TvrHeader", "Header1", 700, "ReprintOnNewPage=\"True\" AllowSplit=\"True\"",
                                 300, Paragraphs(heads))},
        {"GroupHeader1", BandXml("TvrPageHeader", "PageHeader1", 0, 600, "head") +
                             TextBand("TvrGroupHeader", "GroupHeader1", 700,
                                      "Condition=\"'all'\" ReprintOnNewPage=\"True\" AllowSplit=\"True\"",
                                      300, Paragraphs(heads))},
        // Taller than the page: printed from the page's top, its last line left out.
        {"PageFooter1",
         "    <TvrPageFooter Name=\"PageFooter1\" Left=\"0\" Top=\"2000\" Width=\"718\" "
         "Height=\"1200\">\n"
         "      <TvrMemoView Name=\"Note\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"20\" "
         "Text=\"foot\"/>\n"
         "      <TvrMemoView Name=\"PageNo\" Left=\"0\" Top=\"1150\" Width=\"300\" Height=\"20\" "
         "Text=\"[Page#]\"/>\n"
         "    </TvrPageFooter>\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Band);
        Report = std::make_unique<TvrReport>(nullptr);
        LoadLayout(LayoutText(
            c.Content + BandXml("TvrMasterData", "MasterData1", 1000, 300, "row [Line#]", "RowCount=\"3\"")));
        EXPECT_FALSE(Prepare());
        EXPECT_TRUE(HasErrorNaming(c.Band)) << Report->ErrorList()->Text();
        EXPECT_TRUE(HasErrorNaming("MasterData1")) << Report->ErrorList()->Text();
        EXPECT_LE(Pages()->GetPageCount(), 5);
        for (int p = 0; p < Pages()->GetPageCount(); ++p) {
            Extended footerTop = PageRoom;
            for (const TPreparedBand& b : BandsOf(p))
                if (b.Name == "PageFooter1") footerTop = b.Top;
            for (const TPreparedBand& b : BandsOf(p)) {
                EXPECT_GE(b.Top, -0.001) << b.Name << " page " << p + 1;
                EXPECT_LE(b.Top + b.Height, (b.Name == "PageFooter1" ? PageRoom : footerTop) + 0.001)
                    << b.Name << " page " << p + 1;
            }
            EXPECT_TRUE(Texts(p, "MasterData").empty()) << "page " << p + 1;
        }
    }
}

// A text split between pages keeps each figure whole: the part on a page ends before a figure
// or after it, and the rest prints at the size the figure rule chose for the whole text. The
// rest used to start with the last character that fitted (page 1 ending "金额-0.5", page 2
// beginning "5"), and a title printed its rest at full size.
TEST_F(EngineSplit, AFigureIsNotCutByAPageBreak) {
    String amounts, dates, spaced;
    for (int i = 1; i <= 150; ++i)
        amounts += Format("金额-0.5%d", {i % 10});
    for (int i = 1; i <= 150; ++i)
        dates += Format("缴费日期2025-%.2d-%.2d，", {i % 12 + 1, i % 28 + 1});
    for (int i = 1; i <= 200; ++i)
        spaced += Format("-%d,%.3d.50 ", {i, i * 7 % 1000});
    struct TCase {
        const char* Band;
        Extended Width;
        String Text;
    } cases[] = {
        {"TvrMasterData", 60, amounts},
        {"TvrMasterData", 46, dates},
        {"TvrReportTitle", 46, spaced},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(String(c.Band) + " " + c.Text.substr(0, 12));
        Report = std::make_unique<TvrReport>(nullptr);
        LoadLayout(LayoutText(TextBand(c.Band, "Band1", 100, "RowCount=\"1\" AllowSplit=\"True\"", c.Width,
                                       Trim(c.Text),
                                       "Font.Name=\"宋体\" Font.Height=\"-13\" ParentFont=\"False\"")));
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        const auto pages = DrawnPages();
        ASSERT_GE(pages.size(), 2u);
        const WideString source = Utf8ToWide(Trim(c.Text));
        String drawn;
        size_t drawnBefore = 0; // characters (blanks aside) drawn on the pages before
        for (size_t p = 0; p < pages.size(); ++p) {
            ASSERT_FALSE(pages[p].empty()) << "page " << p + 1;
            if (p > 0) {
                // The page starts in the text after what the pages before drew: not inside a figure.
                size_t at = 0, seen = 0;
                for (; at < source.size() && seen < drawnBefore; ++at)
                    if (source[at] != u' ') ++seen;
                EXPECT_LT(vrFigureCutStart(source, static_cast<Integer>(at)), 0)
                    << "pages " << p << " and " << p + 1 << ": " << pages[p - 1].back().first << " | "
                    << pages[p].front().first;
            }
            for (const auto& [line, points] : pages[p]) {
                drawn += line;
                const WideString units = Utf8ToWide(line);
                drawnBefore += static_cast<size_t>(
                    std::count_if(units.begin(), units.end(), [](char16_t u) { return u != u' '; }));
                EXPECT_EQ(points, pages[0].front().second) << "page " << p + 1 << ": " << line;
            }
        }
        const auto noBlanks = [](String s) {
            s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
            return s;
        };
        EXPECT_EQ(noBlanks(drawn), noBlanks(c.Text));
    }
}

// Rows whose long texts split over pages: every part lies within the page's room between header
// and footer, every page holds a part of a row, every line is printed once. A cell whose text
// ended on one page (a row's number, a short note) used to wait with the height of the row's
// tallest cell and print empty parts on pages of their own, below the page's footer.
TEST_F(EngineSplit, RowsOfLongTextsSplitOverPagesLeaveNoPageEmpty) {
    MakeRemarks(120);
    const String cell = "StretchMode=\"smMaxHeight\" Frame.Typ=\"15\" Height=\"20\" Top=\"0\"";
    LoadLayout(LayoutText(
        BandXml("TvrPageHeader", "PageHeader1", 0, 40, "编号 备注 说明") +
            "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"20\" "
            "DataSetName=\"vrDM\" AllowSplit=\"True\" Stretched=\"True\">\n"
            "      <TvrMemoView Name=\"No\" Left=\"0\" Width=\"60\" " +
            cell +
            " Text=\"[vrDM.&#34;F_no&#34;]\"/>\n"
            "      <TvrMemoView Name=\"Remark\" Left=\"60\" Width=\"400\" " +
            cell +
            " Text=\"[vrDM.&#34;F_remark&#34;]\"/>\n"
            "      <TvrMemoView Name=\"Note\" Left=\"460\" Width=\"200\" " +
            cell +
            " Text=\"[vrDM.&#34;F_note&#34;]\"/>\n"
            "    </TvrMasterData>\n" +
            BandXml("TvrPageFooter", "PageFooter1", 1000, 100, "第 [Page#] 页"),
        "", "TopMargin=\"0\" BottomMargin=\"0\""));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    const Extended pageHeight = 297 * 3.77953, footerTop = pageHeight - 100;
    const int pages = Pages()->GetPageCount();
    ASSERT_GE(pages, 100);
    for (int p = 0; p < pages; ++p) {
        int parts = 0;
        for (const TPreparedBand& b : BandsOf(p)) {
            if (b.Name != "MasterData1") continue;
            ++parts;
            EXPECT_GE(b.Top, 40 - 0.001) << "page " << p + 1;
            EXPECT_LE(b.Top + b.Height, footerTop + 0.001) << "page " << p + 1 << " of " << pages;
            EXPECT_FALSE(b.Text.empty()) << "page " << p + 1;
        }
        EXPECT_GT(parts, 0) << "page " << p + 1 << " of " << pages;
    }
    const auto joined = [](const std::vector<String>& texts) {
        String all;
        for (const String& t : texts)
            all += StringReplace(t, "\r\n", "", TReplaceFlags{rfReplaceAll});
        return all;
    };
    std::vector<String> remarks, notes, numbers;
    for (const TPrintedText& t : Printed("Remark"))
        remarks.push_back(t.Text);
    for (const TPrintedText& t : Printed("Note"))
        notes.push_back(t.Text);
    for (const TPrintedText& t : Printed("No"))
        numbers.push_back(Trim(t.Text));
    EXPECT_EQ(joined(remarks), joined(Remarks));
    EXPECT_EQ(joined(notes), joined(Notes));
    ASSERT_EQ(numbers.size(), 120u);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(numbers[static_cast<size_t>(i)], "N" + IntToStr(i + 1));
}

} // namespace
