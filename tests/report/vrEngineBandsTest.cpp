// The engine's band tree and page machinery: link errors, band order, data-set checks, row
// counts, page breaks, endless pages, two passes, footers, columns, splitting, subreports.
#include "vrEngineFixture.h"

#include "gui/Metafile.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

namespace {

bool HasError(TvrReport& R, const String& Text) {
    return R.ErrorList()->IndexOf(Text) >= 0;
}

String RowCountAttr(int Count) {
    return "RowCount=\"" + IntToStr(Count) + "\"";
}

TEST_F(EngineTest, LinkErrorsStopTheRunWithTheirTexts) {
    struct Case {
        String Content, Error;
    } cases[] = {
        {BandXml("TvrGroupHeader", "GroupHeader1", 100, 20, ""), "群组未连接至数据库 GroupHeader1"},
        {BandXml("TvrMasterData", "MasterData1", 100, 20, "", RowCountAttr(2)) +
             BandXml("TvrGroupFooter", "GroupFooter1", 150, 20, ""),
         "没有群组表尾er for GroupFooter1"},
        {BandXml("TvrHeader", "Header1", 50, 20, ""), "未连接至表首 Header1"},
        {BandXml("TvrDetailData", "DetailData1", 100, 20, "", RowCountAttr(2)),
         "Band的位置错误: DetailData1"},
    };
    for (const Case& c : cases) {
        LoadLayout(LayoutText(c.Content));
        EXPECT_FALSE(Prepare()) << c.Error;
        EXPECT_TRUE(HasError(*Report, c.Error)) << Report->ErrorList()->Text();
        EXPECT_EQ(Pages()->GetPageCount(), 0) << c.Error;
    }
}

TEST_F(EngineTest, ReportAndBandMayNotShareADataSet) {
    MakeTable({{"A001", "G1", 1}});
    LoadLayout(LayoutText(BandXml("TvrMasterData", "MasterData1", 100, 20, "", "DataSetName=\"vrDM\""),
                          "DataSetName=\"vrDM\""));
    EXPECT_FALSE(Prepare());
    EXPECT_TRUE(HasError(*Report, "Cannot use the same dataset for Report.DataSet and Band.DataSet"))
        << Report->ErrorList()->Text();
}

TEST_F(EngineTest, BandsOrderByTheirPositionAsNumbers) {
    // Text keys would put -50 before -80 and the far footer first.
    LoadLayout(LayoutText(BandXml("TvrHeader", "Header1", -80, 20, "head") +
                          BandXml("TvrMasterData", "MasterData1", -50, 20, "[Line#]", RowCountAttr(2)) +
                          BandXml("TvrFooter", "Footer1", 10000000, 20, "foot") +
                          // A second band at the same rounded top is left out.
                          BandXml("TvrMasterData", "MasterData2", -50.001, 20, "second", RowCountAttr(3))));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    std::vector<String> order;
    for (const TPreparedBand& b : BandsOf(0))
        order.push_back(b.Name + "=" + b.Text);
    EXPECT_EQ(order, (std::vector<String>{"Header1=head", "MasterData1=1", "MasterData1=2", "Footer1=foot"}));
}

TEST_F(EngineTest, RowCountsLimitOrMakeTheRows) {
    MakeTable({{"A001", "G1", 1}, {"A002", "G1", 2}, {"A003", "G1", 3}});
    struct Case {
        String Extra;
        int Rows;
    } cases[] = {
        {RowCountAttr(5), 5},                           // its own data set of five rows
        {"", 0},                                        // no data set, no rows: never printed
        {"DataSetName=\"vrDM\" " + RowCountAttr(2), 2}, // the real data set stops after two
        {"DataSetName=\"vrDM\"", 3},
    };
    for (const Case& c : cases) {
        LoadLayout(LayoutText(BandXml("TvrMasterData", "MasterData1", 100, 20, "x", c.Extra)));
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        EXPECT_EQ(Tops(0, "MasterData").size(), static_cast<size_t>(c.Rows)) << c.Extra;
    }
}

TEST_F(EngineTest, MissingDataSetFailsBeforeAnyScriptRuns) {
    LoadLayout(LayoutText(BandXml("TvrMasterData", "MasterData1", 100, 20, "x", RowCountAttr(1))));
    Report->Datasets()->Add(nullptr)->SetDataSetName("vrGone");
    bool began = false;
    Report->OnBeginDoc = [&](TObject*) { began = true; };
    EXPECT_FALSE(Report->PrepareReport());
    EXPECT_FALSE(began);
    EXPECT_TRUE(HasError(*Report, Format(GetResources().GetString("clDSNotExist"), {String("vrGone")})))
        << Report->ErrorList()->Text();
}

TEST_F(EngineTest, StartNewPageBreaksBeforeEveryRowButTheFirst) {
    LoadLayout(LayoutText(BandXml("TvrReportTitle", "ReportTitle1", 0, 40, "title") +
                          BandXml("TvrMasterData", "MasterData1", 100, 20, "[Line#]",
                                  RowCountAttr(3) + " StartNewPage=\"True\"")));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    ASSERT_EQ(Pages()->GetPageCount(), 3);
    EXPECT_EQ(Texts(0, ""), (std::vector<String>{"title", "1"}));
    for (int p = 1; p < 3; ++p)
        EXPECT_EQ(Texts(p, ""), std::vector<String>{IntToStr(p + 1)});
}

TEST_F(EngineTest, TitleAndPageHeaderOrderOnTheFirstPages) {
    struct Case {
        String PageAttrs, HeaderAttrs;
        std::vector<String> Page1, Page2;
    } cases[] = {
        {"", "", {"ReportTitle1@0", "PageHeader1@40", "Child1@70"}, {"PageHeader1@0", "Child1@30"}},
        {"TitleBeforeHeader=\"False\"",
         "",
         {"PageHeader1@0", "Child1@30", "ReportTitle1@40"},
         {"PageHeader1@0", "Child1@30"}},
        // Not on the first page: only its child prints there, and only when asked.
        {"",
         "PrintOnFirstPage=\"False\" PrintChildIfInvisible=\"True\"",
         {"ReportTitle1@0", "Child1@40"},
         {"PageHeader1@0", "Child1@30"}},
        {"", "PrintOnFirstPage=\"False\"", {"ReportTitle1@0"}, {"PageHeader1@0", "Child1@30"}},
    };
    for (const Case& c : cases) {
        LoadLayout(LayoutText(
            BandXml("TvrReportTitle", "ReportTitle1", 0, 40, "") +
                BandXml("TvrPageHeader", "PageHeader1", 50, 30, "", "Child=\"Child1\" " + c.HeaderAttrs) +
                BandXml("TvrChild", "Child1", 90, 10, "") +
                BandXml("TvrMasterData", "MasterData1", 120, 20, "", RowCountAttr(60)),
            "", c.PageAttrs));
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        ASSERT_EQ(Pages()->GetPageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            std::vector<String> order;
            for (const TPreparedBand& b : BandsOf(p))
                if (b.Name != "MasterData1") order.push_back(b.Name + "@" + FloatToStr(b.Top));
            EXPECT_EQ(order, p == 0 ? c.Page1 : c.Page2) << c.PageAttrs << c.HeaderAttrs << " page " << p + 1;
        }
    }
}

TEST_F(EngineTest, EndlessPageGrowsToItsContent) {
    LoadLayout(LayoutText(BandXml("TvrMasterData", "MasterData1", 100, 20, "x", RowCountAttr(200)), "",
                          "EndlessHeight=\"True\""));
    std::vector<Extended> free;
    Report->OnManualBuild = [&](TvrPage* Page) {
        free.push_back(Engine()->FreeSpace());
        Engine()->ShowDataBands(Page);
    };
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    EXPECT_EQ(free, std::vector<Extended>{1000000});
    ASSERT_EQ(Pages()->GetPageCount(), 1);
    auto* page = dynamic_cast<TvrReportPage*>(Pages()->GetPreparedPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PaperSize(), 256);
    EXPECT_NEAR(page->PaperHeight(), 200 * 20 / 3.77953 + 20, 0.01);
}

TEST_F(EngineTest, TotalPagesIsKnownOnlyInTheSecondPass) {
    LoadLayout(LayoutText(BandXml("TvrReportTitle", "ReportTitle1", 0, 40, "[TotalPages#]"),
                          "EngineOptions.DoublePass=\"True\"", "PageCount=\"3\""));
    std::vector<std::pair<Integer, bool>> seen;
    Report->OnManualBuild = [&](TvrPage*) { seen.emplace_back(Engine()->TotalPages, Engine()->FinalPass); };
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    EXPECT_EQ(seen, (std::vector<std::pair<Integer, bool>>{
                        {0, false}, {0, false}, {0, false}, {3, true}, {3, true}, {3, true}}));
    ASSERT_EQ(Pages()->GetPageCount(), 3);
}

TEST_F(EngineTest, PageFooterHiddenOnPageOneKeepsSummingIntoPageTwo) {
    std::vector<std::tuple<String, String, double>> rows;
    for (int i = 1; i <= 60; ++i)
        rows.emplace_back("A" + IntToStr(i), "G1", i);
    MakeTable(rows);
    LoadLayout(LayoutText(
        BandXml("TvrMasterData", "MasterData1", 100, 20, "[vrDM.&#34;F_money&#34;]", "DataSetName=\"vrDM\"") +
        BandXml("TvrPageFooter", "PageFooter1", 1000, 30, "[SUM(vrDM.&#34;F_money&#34;)]",
                "PrintOnFirstPage=\"False\"")));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    ASSERT_EQ(Pages()->GetPageCount(), 2);
    EXPECT_TRUE(Texts(0, "PageFooter").empty());
    // Page 1 holds 50 rows (1000.93 units above the footer), page 2 the other 10.
    EXPECT_EQ(Tops(0, "MasterData").size(), 50u);
    EXPECT_EQ(Texts(1, "PageFooter"), std::vector<String>{"1830"});
}

TEST_F(EngineTest, HeadersThatFillThePageStillEndTheRun) {
    // The page header leaves 6.93 units on every page: a split band's object never fits. The
    // run ends on the first page, the band told in the error list, instead of breaking pages for
    // ever, leaving a page with nothing but the header, or printing the row below the page.
    LoadLayout(LayoutText(
        BandXml("TvrPageHeader", "PageHeader1", 0, 1040, "head") +
        BandXml("TvrMasterData", "MasterData1", 1100, 200, "row", RowCountAttr(1) + " AllowSplit=\"True\"")));
    EXPECT_FALSE(Prepare());
    ASSERT_EQ(Report->ErrorList()->Count(), 1);
    EXPECT_TRUE(StartsStr("MasterData1 ", (*Report->ErrorList())[0])) << Report->ErrorList()->Text();
    ASSERT_EQ(Pages()->GetPageCount(), 1);
    EXPECT_EQ(Texts(0, "PageHeader"), std::vector<String>{"head"});
    EXPECT_TRUE(Texts(0, "MasterData").empty());
}

// Cells fill a row across, as many as the layout asks and the page's width holds, each as wide as
// the layout's column: an object reaching past its column is kept inside it while it prints (cut at
// the column's edge, or moved in where it begins past it, or from left of it) and named in the
// error list; the cells stay where the layout puts them. (Cells once took the width of their
// widest object: texts of 300 in columns of 200 went two a row.)
TEST_F(EngineTest, BandColumnsFillRowsAcross) {
    const struct {
        const char* Memo;  // the text object's place across in its band
        Extended Left, Width; // where it prints in its cell
        bool Told;
    } cases[] = {
        {" Left=\"0\" Width=\"200\"", 0, 200, false},
        {" Left=\"0\" Width=\"300\"", 0, 200, true},
        {" Left=\"150\" Width=\"51\"", 150, 50, true},
        {" Left=\"250\" Width=\"40\"", 160, 40, true},
        {" Left=\"-10\" Width=\"50\"", 0, 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Memo);
        Report = std::make_unique<TvrReport>(nullptr);
        String layout = LayoutText(BandXml("TvrMasterData", "MasterData1", 100, 20, "[Line#]",
                                           RowCountAttr(7) + " Columns=\"3\" ColumnWidth=\"200\" ColumnGap=\"10\""));
        layout = StringReplace(layout, " Left=\"0\" Top=\"0\" Width=\"300\"", String(c.Memo) + " Top=\"0\"",
                               TReplaceFlags{rfReplaceAll});
        LoadLayout(layout);
        EXPECT_EQ(Prepare(), !c.Told);
        EXPECT_EQ(Report->ErrorList()->Text(), c.Told ? "MasterData1Memo 超出所在栏的宽度，已收在栏内\r\n" : "");
        std::vector<String> cells;
        for (const TPreparedBand& b : BandsOf(0))
            cells.push_back(b.Text + "@" + FloatToStr(b.Left) + "," + FloatToStr(b.Top));
        EXPECT_EQ(cells, (std::vector<String>{"1@0,0", "2@210,0", "3@420,0", "4@0,20", "5@210,20", "6@420,20",
                                              "7@0,40"}));
        for (TvrComponent* band : Pages()->GetPreparedPage(0)->Children())
            for (TvrComponent* o : band->Children()) {
                EXPECT_NEAR(o->Left(), c.Left, 0.001) << band->Left();
                EXPECT_NEAR(o->Width(), c.Width, 0.001) << band->Left();
            }
        // The layout keeps what the user made.
        TvrComponent* memo = Report->FindObject("MasterData1Memo");
        ASSERT_TRUE(memo);
        EXPECT_EQ(String(c.Memo), " Left=\"" + FloatToStr(memo->Left()) + "\" Width=\"" + FloatToStr(memo->Width()) + "\"");
    }
}

// Two columns of 359 on a page 718.11 wide, a sum one unit wider than its column: the rows go two a
// row (they all went into the first column, on half again as many pages), the sum is cut at its
// column's edge and named.
TEST_F(EngineTest, ASumPastItsColumnKeepsTheColumns) {
    LoadLayout(LayoutText(
        "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"20\" "
        "RowCount=\"4\" Columns=\"2\" ColumnWidth=\"359\">\n"
        "      <TvrMemoView Name=\"Code\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" Text=\"[Line#]\"/>\n"
        "      <TvrMemoView Name=\"Sum\" Left=\"200\" Top=\"0\" Width=\"160\" Height=\"20\" HAlign=\"haRight\" "
        "Text=\"12.50\"/>\n    </TvrMasterData>\n"));
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(Report->ErrorList()->Text(), "Sum 超出所在栏的宽度，已收在栏内\r\n");
    std::vector<String> cells;
    for (const TPreparedBand& b : BandsOf(0))
        cells.push_back(b.Text + "@" + FloatToStr(b.Left) + "," + FloatToStr(b.Top));
    EXPECT_EQ(cells, (std::vector<String>{"1|12.50@0,0", "2|12.50@359,0", "3|12.50@0,20", "4|12.50@359,20"}));
    for (TvrComponent* band : Pages()->GetPreparedPage(0)->Children())
        EXPECT_NEAR(band->Left() + band->Children().back()->Left() + band->Children().back()->Width(),
                    band->Left() + 359, 0.001);
}

TEST_F(EngineTest, ATallTextObjectSplitsOverPages) {
    String text;
    for (int i = 1; i <= 120; ++i)
        text += "line " + IntToStr(i) + "&#13;&#10;";
    LoadLayout(LayoutText(BandXml("TvrMasterData", "MasterData1", 100, 20, text,
                                  RowCountAttr(1) + " AllowSplit=\"True\" Stretched=\"True\"",
                                  "StretchMode=\"smActualHeight\"")));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    ASSERT_GE(Pages()->GetPageCount(), 2);
    String all;
    for (int p = 0; p < Pages()->GetPageCount(); ++p)
        for (const String& t : Texts(p, "MasterData"))
            all += t + "\r\n";
    int next = 1;
    size_t at = 0;
    while ((at = all.find("line " + IntToStr(next) + "\r", at)) != String::npos)
        ++next;
    EXPECT_EQ(next, 121) << all;
    for (int p = 1; p < Pages()->GetPageCount(); ++p)
        EXPECT_NEAR(Tops(p, "MasterData")[0], 0, 0.0001);
}

TEST_F(EngineTest, SubreportPrintsItsPageAtItsPlace) {
    const String sub = "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" "
                       "Height=\"40\" RowCount=\"2\">\n"
                       "      <TvrSubreport Name=\"Subreport1\" Left=\"300\" Top=\"10\" Width=\"100\" "
                       "Height=\"20\" Page=\"Page2\"/>\n"
                       "    </TvrMasterData>\n";
    String layout = LayoutText(sub);
    const String page2 =
        "  <TvrReportPage Name=\"Page2\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n" +
        BandXml("TvrMasterData", "InnerData", 50, 15, "in [Line#]", RowCountAttr(3)) + "  </TvrReportPage>\n";
    layout.insert(layout.find("</TvrReport>"), page2);
    LoadLayout(layout);
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    ASSERT_EQ(Pages()->GetPageCount(), 1);
    std::vector<String> placed;
    for (const TPreparedBand& b : BandsOf(0))
        placed.push_back(b.Name + "@" + FloatToStr(b.Left) + "," + FloatToStr(b.Top));
    // Each master row runs the subreport at its place; the next row starts below the lower.
    EXPECT_EQ(placed, (std::vector<String>{"MasterData1@0,0", "InnerData@300,10", "InnerData@300,25",
                                           "InnerData@300,40", "MasterData1@0,55", "InnerData@300,65",
                                           "InnerData@300,80", "InnerData@300,95"}));
}

// A report prepared again lays its objects out from where they stand then: a text moved from
// under a growing one after a run no longer moves down with it. The engine kept which objects move
// with which from the first run (and the objects it kept them for, when the layout was read back
// after a run, were freed).
TEST_F(EngineTest, AReportPreparedAgainShiftsItsObjectsFromWhereTheyStandNow) {
    LoadLayout(LayoutText(
        "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"40\" " +
        RowCountAttr(1) +
        " Stretched=\"True\">\n"
        "      <TvrMemoView Name=\"Grows\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"20\" "
        "StretchMode=\"smActualHeight\" Text=\"1&#13;&#10;2&#13;&#10;3&#13;&#10;4&#13;&#10;5\"/>\n"
        "      <TvrMemoView Name=\"Below\" Left=\"0\" Top=\"20\" Width=\"300\" Height=\"20\" Text=\"below\"/>\n"
        "    </TvrMasterData>\n"));
    // The layout's objects stay between the runs, as in the designer.
    Report->EngineOptions()->DestroyForms = false;
    const auto belowTop = [this] {
        for (TvrComponent* band : Pages()->GetPreparedPage(0)->Children())
            for (TvrComponent* o : band->Children())
                if (o->Name() == "Below") return o->Top();
        return Extended(-1);
    };
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    EXPECT_GT(belowTop(), 40);
    Report->FindObject("Below")->SetLeft(400);
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    EXPECT_NEAR(belowTop(), 20, 0.001);
}

} // namespace

TEST_F(EngineTest, OutlineTopsRoundHalvesToEven) {
    // Rows of 20 below a title of 10.5: the rows start at 10.5, 30.5 and 50.5.
    LoadLayout(LayoutText(BandXml("TvrReportTitle", "ReportTitle1", 0, 10.5, "title") +
                          BandXml("TvrMasterData", "MasterData1", 100, 20, "x",
                                  RowCountAttr(3) + " OutlineText=\"'row'\"")));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    TvrOutline* outline = Pages()->PagesOutline();
    outline->LevelRoot();
    ASSERT_EQ(outline->ChildCount(), 3);
    std::vector<Integer> tops;
    for (int i = 0; i < 3; ++i) {
        String text;
        Integer page = 0, top = 0;
        outline->ReadChild(i, text, page, top);
        tops.push_back(top);
    }
    EXPECT_EQ(tops, (std::vector<Integer>{10, 30, 50}));
}

namespace {

// A paragraph of text without blanks, a number among its words, in a narrow box that splits over
// pages: every page draws the lines of its part inside the box, and the parts together hold the
// text once.
TEST_F(EngineTest, AWrappedParagraphSplitOverPagesDrawsEveryLineInItsBox) {
    WideString pattern = u"厨房水管漏水2025号", paragraph;
    while (paragraph.size() < 1200)
        paragraph += pattern;
    LoadLayout(LayoutText("    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"22\" " +
                          RowCountAttr(1) + " Stretched=\"True\">\n"
                          "      <TvrMemoView Name=\"Cell\" Left=\"0\" Top=\"0\" Width=\"60\" Height=\"22\" "
                          "StretchMode=\"smMaxHeight\" Font.Name=\"宋体\" Font.Height=\"-13\" ParentFont=\"False\" "
                          "Frame.Typ=\"15\" VAlign=\"vaCenter\" Text=\"" +
                          WideToUtf8(paragraph) + "\"/>\n    </TvrMasterData>\n"));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    ASSERT_GE(Pages()->GetPageCount(), 3);
    String drawn;
    for (int p = 0; p < Pages()->GetPageCount(); ++p) {
        TMetafile page;
        {
            TMetafileCanvas canvas(&page);
            Pages()->PaintPage(p, &canvas, 1, 1, 0, 0);
        }
        for (const TMetaTextRecord& line : page.TextRecords()) {
            drawn += line.Text;
            // Inside the clipping box and the gaps of 2 across and 1 down around it.
            EXPECT_GE(line.Bounds.Top, line.ClipRect.Top - 1) << "page " << p + 1 << ": " << line.Text;
            EXPECT_LE(line.Bounds.Bottom, line.ClipRect.Bottom + 1) << "page " << p + 1 << ": " << line.Text;
            EXPECT_LE(line.Bounds.Right, line.ClipRect.Right + 2) << "page " << p + 1 << ": " << line.Text;
        }
    }
    EXPECT_EQ(drawn, WideToUtf8(paragraph));
}

} // namespace

namespace {

// A figure wider than its cell prints whole on one line in a smaller font, that row only; a text
// that is no figure wraps as before.
TEST_F(EngineTest, AFigureWiderThanItsCellPrintsSmallerOnOneLine) {
    MakeTable({{"A1", "G1", 12.5}, {"A2", "G1", 1234567.89}, {"A3", "G1", 8}});
    LoadLayout(LayoutText(
        "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"22\" "
        "DataSetName=\"vrDM\" Stretched=\"True\">\n"
        "      <TvrMemoView Name=\"Money\" Left=\"0\" Top=\"0\" Width=\"60\" Height=\"22\" StretchMode=\"smMaxHeight\" "
        "DisplayFormat.FormatStr=\"#,##0.00\" DisplayFormat.Kind=\"fkNumeric\" Font.Name=\"宋体\" Font.Height=\"-13\" "
        "ParentFont=\"False\" Frame.Typ=\"15\" HAlign=\"haRight\" Text=\"[vrDM.&#34;F_money&#34;]\"/>\n"
        "      <TvrMemoView Name=\"Words\" Left=\"60\" Top=\"0\" Width=\"60\" Height=\"22\" StretchMode=\"smMaxHeight\" "
        "Font.Name=\"宋体\" Font.Height=\"-13\" ParentFont=\"False\" Frame.Typ=\"15\" "
        "Text=\"[vrDM.&#34;F_code&#34;]号楼一单元\"/>\n"
        "    </TvrMasterData>\n"));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    std::vector<String> printed;
    for (TvrComponent* band : Pages()->GetPreparedPage(0)->Children())
        for (TvrComponent* object : band->Children())
            if (auto* memo = dynamic_cast<TvrCustomMemoView*>(object)) {
                TWideStrings lines;
                memo->GetWrappedText(lines, true);
                printed.push_back(memo->Name() + " " + IntToStr(memo->Font()->Size()) + "pt " +
                                  IntToStr(lines.Count()) + " " + WideToUtf8(lines.Text()));
            }
    ASSERT_EQ(printed.size(), 6u);
    EXPECT_EQ(printed[0], "Money 10pt 1 12.50\r\n");
    EXPECT_TRUE(StartsStr("Money ", printed[2]) && !StartsStr("Money 10pt", printed[2])) << printed[2];
    EXPECT_NE(printed[2].find("pt 1 1,234,567.89"), String::npos) << printed[2];
    EXPECT_EQ(printed[4], "Money 10pt 1 8.00\r\n");
    EXPECT_TRUE(StartsStr("Words 10pt 2 ", printed[1])) << printed[1];
}

} // namespace
