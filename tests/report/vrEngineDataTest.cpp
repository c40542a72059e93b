// Data bands and groups in the engine: single-row group footers, footers kept with the last row,
// drill-down groups, vertical bands, the report's events and progress during a build, and the
// pages of a build an error ended.
#include "vrEngineFixture.h"

#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Bands shared by tests that differ only in what follows them: a new group begins wherever F_group
// changes between neighbouring rows, so test tables must list a group's rows together. The quotes
// round the field name are written as &#34; because the expression sits inside a quoted XML
// attribute.
const String GroupBands =
    BandXml("TvrGroupHeader", "GroupHeader1", 50, 20, "[vrDM.&#34;F_group&#34;]",
            "Condition=\"vrDM.&#34;F_group&#34;\"") +
    BandXml("TvrMasterData", "MasterData1", 100, 20, "[vrDM.&#34;F_code&#34;]", "DataSetName=\"vrDM\"");

TEST_F(EngineTest, GroupOfOneRowHidesItsFooterWhenAsked) {
    // G1 has one row and G2 has two, so one build covers both the hidden and the printed footer.
    MakeTable({{"A1", "G1", 1}, {"A2", "G2", 2}, {"A3", "G2", 3}});
    LoadLayout(LayoutText(GroupBands + BandXml("TvrGroupFooter", "GroupFooter1", 150, 20,
                                               "sum [SUM(vrDM.&#34;F_money&#34;)]",
                                               "HideIfSingleDataRecord=\"True\"")));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    std::vector<String> texts;
    for (const TPreparedBand& b : BandsOf(0))
        texts.push_back(b.Text);
    // No "sum 1" follows A1, as G1 has a single row. G2 prints 2 + 3 = 5; a 6 would mean that the
    // amount of the hidden footer's group had leaked into the next sum.
    EXPECT_EQ(texts, (std::vector<String>{"G1", "A1", "G2", "A2", "A3", "sum 5"}));
}

TEST_F(EngineTest, KeptFooterTakesTheLastRowToTheNextPage) {
    // 52 rows of 20 fill the page; the footer does not fit below them.
    std::vector<std::tuple<String, String, double>> rows;
    // Each row's code is its own number, so the text on page 2 tells which row was moved there.
    for (int i = 1; i <= 52; ++i)
        rows.emplace_back(IntToStr(i), "G1", i);
    MakeTable(rows);
    for (bool keep : {false, true}) {
        LoadLayout(LayoutText(
            BandXml("TvrMasterData", "MasterData1", 100, 20, "[vrDM.&#34;F_code&#34;]",
                    String("DataSetName=\"vrDM\" KeepFooter=\"") + (keep ? "True" : "False") + "\"") +
            BandXml("TvrFooter", "Footer1", 150, 20, "[COUNT()] rows")));
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        ASSERT_EQ(Pages()->GetPageCount(), 2);
        // Text and top are joined, so the check covers the order of the bands and their position
        // on the new page as well as their presence.
        std::vector<String> page2;
        for (const TPreparedBand& b : BandsOf(1))
            page2.push_back(b.Text + "@" + FloatToStr(b.Top));
        // Without KeepFooter the footer stands alone at the top of page 2. With it, row 52 moves
        // to 0 and the footer follows at 20, the row's height. The count stays 52 either way, so
        // the moved row must not be counted twice.
        EXPECT_EQ(page2,
                  keep ? (std::vector<String>{"52@0", "52 rows@20"}) : std::vector<String>{"52 rows@0"});
    }
}

TEST_F(EngineTest, GroupsThatResetPageNumbersStartANumberingRun) {
    // Two rows of 400 fit a page: G1 takes two pages, G2 and G3 one each. The page footer prints
    // the logical page number and the pages of its run.
    MakeTable({{"A1", "G1", 1},
               {"A2", "G1", 2},
               {"A3", "G1", 3},
               {"B1", "G2", 4},
               {"C1", "G3", 5},
               {"C2", "G3", 6}});
    // StartNewPage gives each group a fresh page and ResetPageNumbers restarts its numbering
    // there. A header of 20 and two rows of 400 take 820; a third row would need 1220, which is
    // why A3 goes to a second page.
    const String bands =
        BandXml("TvrGroupHeader", "GroupHeader1", 50, 20, "[vrDM.&#34;F_group&#34;]",
                "Condition=\"vrDM.&#34;F_group&#34;\" StartNewPage=\"True\" ResetPageNumbers=\"True\"") +
        BandXml("TvrMasterData", "MasterData1", 100, 400, "[vrDM.&#34;F_code&#34;]", "DataSetName=\"vrDM\"") +
        BandXml("TvrPageFooter", "PageFooter1", 1000, 20, "[Page]/[TotalPages]");
    struct TCase {
        bool doublePass;
        std::vector<String> footers; // per page
        std::vector<String> totals;  // "t" of each page's logical number
    };
    // The totals stored with the pages can differ from the printed ones. In a single pass page 1
    // prints "1/0", since its run is still open, yet its stored "t" becomes 2 once G2 begins and
    // closes the run.
    const TCase cases[] = {
        // One pass closes a run when the next begins, before the footer of the run's last page
        // prints; the last run stays open.
        {false, {"1/0", "2/2", "1/1", "1/0"}, {"2", "2", "1", ""}},
        // The first pass closes every run, so the final pass prints the totals.
        {true, {"1/2", "2/2", "1/1", "1/1"}, {"2", "2", "1", "1"}},
    };
    // Rows and logical numbers are the same for one pass and two; only the totals differ, so these
    // two lists stand outside the cases.
    const std::vector<std::vector<String>> rows = {{"A1", "A2"}, {"A3"}, {"B1"}, {"C1", "C2"}};
    const char* numbers[] = {"1", "2", "1", "1"};
    for (const TCase& c : cases) {
        LoadLayout(LayoutText(bands, c.doublePass ? "EngineOptions.DoublePass=\"True\"" : ""));
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        // The double pass must also end with four pages: those of the first pass may not remain
        // beside the final ones. It is an ASSERT because the loop below indexes by page.
        ASSERT_EQ(Pages()->GetPageCount(), 4) << c.doublePass;
        TvrXMLItem* logical = Pages()->XMLDoc()->Root()->FindItem("logicalpagenumbers");
        ASSERT_EQ(logical->ItemCount(), 4) << c.doublePass;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(Texts(p, "MasterData"), rows[p]) << c.doublePass << " page " << p;
            EXPECT_EQ(Texts(p, "PageFooter"), std::vector<String>{c.footers[p]})
                << c.doublePass << " page " << p;
            EXPECT_EQ(logical->GetItem(p)->GetProp("n"), numbers[p]) << c.doublePass << " page " << p;
            EXPECT_EQ(logical->GetItem(p)->GetProp("t"), c.totals[p]) << c.doublePass << " page " << p;
        }
    }
}

TEST_F(EngineTest, DrillDownGroupsShowTheirRowsWhenOpened) {
    MakeTable({{"A1", "G1", 1}, {"A2", "G1", 2}, {"A3", "G2", 3}});
    struct Case {
        const char* Extra;
        // Names are the header band's name, a dot and the group's number counted from 1. A listed
        // name reverses the default state: normally it opens a closed group, while under
        // ExpandDrillDown it closes an open one, so in the third case G2 loses A3 and the unlisted
        // G1 shows A1 and A2.
        std::vector<String> Open;
        std::vector<String> Texts;
    } cases[] = {
        {"", {}, {"G1", "G2"}},
        {"", {"GroupHeader1.2"}, {"G1", "G2", "A3"}},
        {"ExpandDrillDown=\"True\"", {"GroupHeader1.2"}, {"G1", "A1", "A2", "G2"}},
    };
    for (const Case& c : cases) {
        LoadLayout(
            LayoutText(BandXml("TvrGroupHeader", "GroupHeader1", 50, 20, "[vrDM.&#34;F_group&#34;]",
                               String("Condition=\"vrDM.&#34;F_group&#34;\" DrillDown=\"True\" ") + c.Extra) +
                       BandXml("TvrMasterData", "MasterData1", 100, 20, "[vrDM.&#34;F_code&#34;]",
                               "DataSetName=\"vrDM\"")));
        // The list has to be set before Prepare, which reads it to decide which rows to print.
        // Emptying it first leaves just the names of this case.
        Report->DrillDownNames()->Clear();
        for (const String& name : c.Open)
            Report->DrillDownNames()->Add(name);
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        std::vector<String> texts;
        for (const TPreparedBand& b : BandsOf(0))
            texts.push_back(b.Text);
        EXPECT_EQ(texts, c.Texts) << c.Extra;
    }
}

TEST_F(EngineTest, ClickOnADrillDownGroupTogglesItsName) {
    MakeTable({{"A1", "G1", 1}, {"A2", "G2", 2}});
    LoadLayout(LayoutText(
        BandXml("TvrGroupHeader", "GroupHeader1", 50, 20, "[vrDM.&#34;F_group&#34;]",
                "Condition=\"vrDM.&#34;F_group&#34;\" DrillDown=\"True\"") +
        BandXml("TvrMasterData", "MasterData1", 100, 20, "[vrDM.&#34;F_code&#34;]", "DataSetName=\"vrDM\"")));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    // The second group header lies at 20 below the top margin of 10 mm.
    const int x = 50, y = static_cast<int>(10 * 3.77953 + 25);
    int cursor = 0;
    // y comes to 62, about 24 below the margin. With both groups closed the headers lie at 0 to 20
    // and 20 to 40, so the point falls in the second one.
    ASSERT_TRUE(Pages()->HitTestObject(0, x, y, mbLeft, TShiftState(), 1, 0, 0, true, cursor, false));
    // The click only changes the list of names and asks for a rebuild through this flag; the
    // opened group appears after the next Prepare.
    EXPECT_TRUE(Pages()->LastHitTest().Rebuild);
    EXPECT_EQ(Report->DrillDownNames()->IndexOf("GroupHeader1.2"), 0) << Report->DrillDownNames()->Text();
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    std::vector<String> texts;
    for (const TPreparedBand& b : BandsOf(0))
        texts.push_back(b.Text);
    EXPECT_EQ(texts, (std::vector<String>{"G1", "G2", "A2"}));
    // The same point still hits G2's header, because the row that opened lies below it. Had G1
    // been opened, its row would have pushed that header down by 20.
    Pages()->HitTestObject(0, x, y, mbLeft, TShiftState(), 1, 0, 0, true, cursor, false);
    EXPECT_EQ(Report->DrillDownNames()->Count(), 0);
}

TEST_F(EngineTest, VerticalBandsRepeatTheirCellsAcross) {
    // The vertical band covers 300 to 360 across the page. Cell starts at 300, inside it, and is
    // repeated for each of its three rows; RowMemo at 0 lies outside and prints once per master
    // row.
    const String layout = LayoutText("    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" "
                                     "Width=\"718\" Height=\"20\" RowCount=\"2\">\n"
                                     "      <TvrMemoView Name=\"RowMemo\" Left=\"0\" Top=\"0\" Width=\"100\" "
                                     "Height=\"20\" Text=\"row\"/>\n"
                                     "      <TvrMemoView Name=\"Cell\" Left=\"300\" Top=\"0\" Width=\"50\" "
                                     "Height=\"20\" Text=\"[Line#]\"/>\n"
                                     "    </TvrMasterData>\n"
                                     "    <TvrMasterData Name=\"VData\" Vertical=\"True\" Left=\"300\" "
                                     "Top=\"0\" Width=\"60\" Height=\"400\" "
                                     "RowCount=\"3\"/>\n");
    LoadLayout(layout);
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    ASSERT_EQ(Pages()->GetPageCount(), 1);
    TvrComponent* page = Pages()->GetPreparedPage(0);
    std::vector<String> rows;
    for (TvrComponent* band : page->Children()) {
        String row = band->Name() + "@" + FloatToStr(band->Top()) + ":";
        for (TvrComponent* c : band->Children())
            if (auto* m = dynamic_cast<TvrCustomMemoView*>(c))
                row += " " + Trim(WideToUtf8(m->Text())) + "@" + FloatToStr(c->Left());
        rows.push_back(row);
    }
    // The copies step by the vertical band's width of 60, not by the cell's 50, giving 0, 60 and
    // 120. Line# counts the vertical band's rows here, so the second master row prints 1 2 3
    // again.
    EXPECT_EQ(rows, (std::vector<String>{"MasterData1@0: row@0 1@0 2@60 3@120",
                                         "MasterData1@20: row@0 1@0 2@60 3@120"}));
}

TEST_F(EngineTest, TwelveHundredVerticalColumnsKeepTheirOwnSums) {
    // 1200 columns of 10 are 12000 wide, far more than the 718 of the bands; EndlessWidth keeps
    // them on one page. SumCell stands in the same column as Cell, so it is repeated too, and each
    // copy needs a sum of its own.
    const String layout =
        LayoutText("    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" "
                   "Height=\"20\" RowCount=\"2\">\n"
                   "      <TvrMemoView Name=\"Cell\" Left=\"300\" Top=\"0\" Width=\"10\" Height=\"20\" "
                   "Text=\"[Line#]\"/>\n"
                   "    </TvrMasterData>\n"
                   "    <TvrFooter Name=\"Footer1\" Left=\"0\" Top=\"150\" Width=\"718\" Height=\"20\">\n"
                   "      <TvrMemoView Name=\"SumCell\" Left=\"300\" Top=\"0\" Width=\"10\" Height=\"20\" "
                   "Text=\"[SUM(Line#, MasterData1)]\"/>\n"
                   "    </TvrFooter>\n"
                   "    <TvrMasterData Name=\"VData\" Vertical=\"True\" Left=\"300\" Top=\"0\" Width=\"10\" "
                   "Height=\"400\" "
                   "RowCount=\"1200\"/>\n",
                   "", "EndlessWidth=\"True\"");
    LoadLayout(layout);
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    ASSERT_EQ(Pages()->GetPageCount(), 1);
    std::vector<String> sums;
    for (TvrComponent* band : Pages()->GetPreparedPage(0)->Children())
        if (band->Name() == "Footer1")
            for (TvrComponent* c : band->Children())
                if (auto* m = dynamic_cast<TvrCustomMemoView*>(c))
                    sums.push_back(Trim(WideToUtf8(m->Text())));
    // The size must hold before the indexing below, which reaches sums[1199], expected to be 2400.
    ASSERT_EQ(sums.size(), 1200u);
    // Column k adds the line number k of both master rows.
    for (int k : {1, 2, 1000, 1001, 1200})
        EXPECT_EQ(sums[k - 1], IntToStr(2 * k)) << k;
}

// A build that an error ends on its way (a row or a data set that cannot be read) leaves the pages
// it built marked incomplete, for the preview and the print dialog to say so; a problem listed
// without ending the build (a field the data set lacks) does not, and preparing anew clears it.
TEST_F(EngineTest, PagesOfABuildAnErrorEndedAreIncomplete) {
    MakeTable({{"A1", "G1", 1}, {"A2", "G1", 2}, {"A3", "G1", 3}});
    const String readable = "SELECT * FROM T ORDER BY F_id";
    // Prepare's result and the Incomplete flag are separate outcomes: the missing field makes
    // Prepare return false but leaves the pages complete.
    const struct {
        const char* Name;
        const char* Field;
        bool SecondRowFails;
        const char* Sql;
        bool Incomplete;
    } cases[] = {
        {"the second row cannot be read", "F_code", true, nullptr, true},
        {"every row read", "F_code", false, nullptr, false},
        {"a field the data set lacks", "F_none", false, nullptr, false},
        {"the data set cannot be opened", "F_code", false, "SELECT * FROM T_none", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The query is shared by the cases, so it is closed before its SQL changes and the build
        // has to open the new text itself.
        Query_->Close();
        Query_->SQL()->SetText(c.Sql ? String(c.Sql) : readable);
        // The exception is raised on moving to A2, when A1 has already been read, so the build
        // stops midway.
        Query_->AfterScroll = [&c](TDataSet* rows) {
            if (c.SecondRowFails && rows->FieldByName("F_code")->AsString() == "A2")
                throw Exception("the row could not be read");
        };
        LoadLayout(LayoutText(BandXml("TvrMasterData", "MasterData1", 100, 20,
                                      String("[vrDM.&#34;") + c.Field + "&#34;]", "DataSetName=\"vrDM\"")));
        const bool prepared = Prepare();
        // Only the case where every row is read returns true; the other three each put an error in
        // the list.
        EXPECT_EQ(prepared, !c.Incomplete && String(c.Field) == "F_code") << Report->ErrorList()->Text();
        EXPECT_EQ(Pages()->Incomplete, c.Incomplete) << Report->ErrorList()->Text();
    }
    // The query belongs to the fixture and outlives the cases its handler refers to, so the
    // handler is removed before they go out of scope.
    Query_->AfterScroll = nullptr;
}

TEST_F(EngineTest, ScriptEventsAndProgressRunDuringTheBuild) {
    // Line breaks are written as character references because an XML parser turns raw ones in an
    // attribute into spaces.
    String script = "procedure Go(Sender: TObject);&#13;&#10;begin&#13;&#10;  Set('Hits', Get('Hits') + 1);"
                    "&#13;&#10;end;&#13;&#10;&#13;&#10;begin&#13;&#10;end.";
    LoadLayout(LayoutText(
        BandXml("TvrMasterData", "MasterData1", 100, 20, "x", "RowCount=\"3\" OnBeforePrint=\"Go\""),
        "ScriptText.Text=\"" + script + "\" OnStartReport=\"Go\" OnStopReport=\"Go\""));
    Report->EngineOptions()->DestroyForms = false;
    // Go adds to the value it reads, so Hits needs a number before the build starts.
    Report->Variables()->SetVariable("Hits", 0);
    std::vector<String> progress;
    Report->OnProgressStart = [&](TvrReport*, TvrProgressType, Integer) { progress.push_back("start"); };
    Report->OnProgress = [&](TvrReport*, TvrProgressType, Integer p) { progress.push_back(IntToStr(p)); };
    Report->OnProgressStop = [&](TvrReport*, TvrProgressType, Integer) { progress.push_back("stop"); };
    int printed = 0;
    // Only calls for the band itself are counted, not those for objects inside it.
    Report->OnBeforePrint = [&](TvrReportComponent* Obj) {
        if (Obj->Name() == "MasterData1") ++printed;
    };
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    EXPECT_EQ(printed, 3);
    // One call at the start, three for the rows and one at the stop make 5.
    EXPECT_EQ(Report->Variables()->GetItem(Report->Variables()->IndexOf("Hits"))->Value.AsInteger(), 5);
    // Progress is reported once between start and stop, not once per row: the three rows of 20 fit
    // on one page.
    EXPECT_EQ(progress, (std::vector<String>{"start", "1", "stop"}));
    EXPECT_FALSE(Engine()->Running);
}

} // namespace
