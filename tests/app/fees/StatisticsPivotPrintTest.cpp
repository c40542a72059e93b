// The layouts of the statistics over fee items (receivable and paid pivots, the paid-fee detail
// and the business analysis) printed to the PDF printer and read back with pdftotext; with
// ORV_STATISTICS_PAGES set, page 1 of each is kept there as a picture to be looked at.
#include "StatisticsFixture.h"
#include "app/PreviewAnswer.h"

#include "PdfInfo.h"

#include "app/fees/uFrmWYJYtotalTJ.h"
#include "app/fees/uFrmYJFYdetailTJ.h"
#include "app/fees/uFrmYJFYtotalTJ.h"
#include "app/fees/uFrmZHJFdetailTJ.h"
#include "app/fees/uFrmZHJFtotalTJ.h"

#include "gui/ComCtrls.h"

#include "db/ADODB.h"
#include "gui/Printers.h"
#include "gui/Metafile.h"
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrFigureText.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/MathUtils.h"
#include "rtl/StrUtils.h"
#include "app/PrintToPdf.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

class PivotPrint : public Statistics {
protected:
    void SetUp() override {
        Statistics::SetUp();
        if (HasFatalFailure()) return;
        InstallLayouts();
        Exec("delete from T_wyFKrec");
        TFeeRow row;
        row.Item = "物业费";
        row.Total = "407.775";
        row.Paid = true;
        AddFee(row);
        row.Item = "水费";
        row.Total = "15";
        row.Paid = false;
        AddFee(row);
        Exec("insert into T_wyFKrec (F_code, F_XQname, F_FZcode, F_JFdate, F_SKtype, F_FKprice, F_SKprice) values "
             "('20270520001', :p1, 'A101', '2027-05-20', '现    金', 407.775, 407.775)",
             {seed::EstateA});
    }
    String Printed(TStatisticsWindow& window, const String& name) {
        TvrReport* report = window.vrReport1;
        EXPECT_GT(report->PreparedPages()->GetPageCount(), 0) << name;
        EXPECT_TRUE(PrintReportToPdf(report, Prog() + name + ".pdf"));
        if (const char* screens = std::getenv("ORV_STATISTICS_PAGES"))
            CommandOutput("pdftoppm -png -r 60 -f 1 -l 1 '" + Prog() + name + ".pdf' '" + String(screens) + "/" +
                          name + "'");
        return CommandOutput("pdftotext -layout '" + Prog() + name + ".pdf' -");
    }
    static void ExpectAll(const String& text, std::initializer_list<String> expected) {
        for (const String& e : expected)
            EXPECT_NE(text.find(e), String::npos) << e << "\n" << text;
    }
    // The text object of the first prepared page that shows the text.
    static const TvrCustomMemoView* PreparedMemo(TvrReport* report, const String& text) {
        auto* pages = dynamic_cast<TvrPreviewPages*>(report->PreparedPages());
        if (!pages || pages->GetPageCount() == 0) return nullptr;
        for (TvrComponent* band : pages->GetPreparedPage(0)->Children())
            for (TvrComponent* object : band->Children())
                if (auto* memo = dynamic_cast<TvrCustomMemoView*>(object))
                    if (Trim(WideToUtf8(memo->Text())) == text) return memo;
        return nullptr;
    }
};

} // namespace

TEST_F(PivotPrint, PaidDetailAndAnalysis) {
    auto paid = Open<TfrmZHJFdetailTJ>();
    paid->QueryClick();
    User.Form(BuildAndClosePreview());
    paid->PrintClick();
    ExpectAll(Printed(*paid, "paid-detail"), {"住户交费明细统计", "统计日期", "A101", "407.78", "20270520001"});

    auto analysis = Open<TfrmWYJYtotalTJ>();
    analysis->QueryClick();
    EXPECT_EQ(Footer(*analysis, "F_enterSS"), "￥407.78") << "the row as it shows, shown as money";
    User.Form(BuildAndClosePreview());
    analysis->PrintClick();
    ExpectAll(Printed(*analysis, "analysis"), {"物业收费经营分析统计", "统计日期", "物业费", "水费", "407.78", "422.78"});

}

TEST_F(PivotPrint, ReceivableAndPaidPivotsOnEachPage) {
    auto detail = Open<TfrmYJFYdetailTJ>();
    detail->QueryClick();
    User.Form(BuildAndClosePreview());
    detail->PrintClick();
    ExpectAll(Printed(*detail, "receivable-detail"),
              {"应交费用明细统计", "统计日期：自 启用系统", "物业费", "水费", "卫生费", "101", "407.78", "15.00", "422.78"});

    const char* pages[] = {"按用户汇总", "按楼幢汇总", "按小区汇总"};
    struct TPivot {
        const char* Name;
        std::function<std::unique_ptr<TStatisticsTotals>()> Open;
        const char* Title;
        const char* Sum;
    };
    const TPivot pivots[] = {
        {"receivable", [this] { return std::unique_ptr<TStatisticsTotals>(Open<TfrmYJFYtotalTJ>()); }, "应交费用汇总统计",
         "422.78"},
        {"paid", [this] { return std::unique_ptr<TStatisticsTotals>(Open<TfrmZHJFtotalTJ>()); }, "住户交费汇总统计",
         "407.78"},
    };
    for (const TPivot& pivot : pivots) {
        auto window = pivot.Open();
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(String(pivot.Name) + " " + pages[page]);
            window->PageControl1->SetActivePageIndex(page);
            window->QueryClick();
            User.Form(BuildAndClosePreview());
            window->PrintClick();
            const String text = Printed(*window, String(pivot.Name) + "-totals-" + IntToStr(page));
            ExpectAll(text, {String(pivot.Title) + "(" + pages[page] + ")", "统计日期", "物业费", "水费", "卫生费",
                             "费用合计", "407.78", pivot.Sum, "合 计", seed::EstateA});
            if (page == 0) ExpectAll(text, {"业主1"});
        }
    }
}

// The amount columns beyond the fee items are left out of the print: every line and the sums show
// one money figure per fee item and the total, and 费用合计 follows the last fee item's column.
TEST_F(PivotPrint, UnlistedAmountColumnsAreLeftOut) {
    const auto figures = [](const String& text) {
        size_t count = 0;
        for (size_t at = text.find("￥"); at != String::npos; at = text.find("￥", at + 1)) ++count;
        return count;
    };
    auto detail = Open<TfrmYJFYdetailTJ>();
    const size_t listed = detail->FeeItems().size();
    ASSERT_GT(listed, 0u);
    ASSERT_LT(listed, 15u);
    detail->QueryClick();
    User.Form(BuildAndClosePreview());
    detail->PrintClick();
    const size_t detailRows = static_cast<size_t>(detail->ActiveQuery()->RecordCount());
    EXPECT_EQ(figures(Printed(*detail, "receivable-detail-blank")), (detailRows + 1) * (listed + 1));

    auto receivable = Open<TfrmYJFYtotalTJ>();
    auto paid = Open<TfrmZHJFtotalTJ>();
    for (TStatisticsTotals* window : {static_cast<TStatisticsTotals*>(receivable.get()),
                                      static_cast<TStatisticsTotals*>(paid.get())})
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(window->Caption() + " " + IntToStr(page));
            window->PageControl1->SetActivePageIndex(page);
            window->QueryClick();
            User.Form(BuildAndClosePreview());
            window->PrintClick();
            const size_t rows = static_cast<size_t>(window->ActiveQuery()->RecordCount());
            ASSERT_GT(rows, 0u);
            const String text = Printed(*window, "totals-blank-" + IntToStr(page));
            EXPECT_EQ(figures(text), (rows + 1) * (listed + 1)) << text;
            // Titled objects of the prepared page, left to right: no empty column between the
            // last fee item and 费用合计.
            const TvrCustomMemoView* lastItem = PreparedMemo(window->vrReport1, window->FeeItems().back());
            const TvrCustomMemoView* total = PreparedMemo(window->vrReport1, "费用合计");
            ASSERT_TRUE(lastItem && total);
            EXPECT_NEAR(total->Left(), lastItem->Left() + lastItem->Width(), 0.01);
        }
}

namespace {

// A paper a pivot prints on, landscape, in millimetres.
struct TPaper {
    const char* Name;
    Extended Width, Height;
};
const TPaper A4Landscape{"A4 landscape", 297, 210};
const TPaper A3Landscape{"A3 landscape", 420, 297};

// The fee items listed and the paper their pivots print on: A4 holds the key columns, eight fee
// items and 费用合计 at the layouts' width of an amount column, A3 fifteen.
struct TPaperCase {
    int Items;
    const TPaper* Paper;
};
const TPaperCase PaperCases[] = {
    {3, &A4Landscape}, // the seeded database's
    {8, &A4Landscape},
    {9, &A3Landscape},
    {15, &A3Landscape},
};

// The largest figures a pivot prints: a row's and a sum's.
const String LargestRow = "￥999,999.99";
const String LastRow = "￥0.99";
const String LargestSum = "￥99,999,999.99";
constexpr int PivotLargestRows = 100;
constexpr int PivotLegiblePoints = 7;

// A pivot's print: the window, its page (-1: none) and the title it prints.
struct TPivotPrint {
    TStatisticsPivot* Window;
    int Page;
    String Title;
};

// What a print drew, page by page: its paper and what did not fit.
struct TPrintedPivot {
    int Pages = 0;
    std::vector<String> Faults;
    std::map<String, int> Amounts; // every amount drawn, by its text
};

class PivotPaper : public PivotPrint {
protected:
    // The seed's fee items and as many more as make `count`.
    void ListFeeItems(int count) {
        Exec("delete from T_FYinfo where F_code > '003'");
        for (int i = 4; i <= count; ++i)
            Exec("insert into T_FYinfo (F_code, F_name, F_SFtype, F_SFprice, F_SFcycle, F_XQname) values "
                 "(:p1, :p2, '按住户', 10, '月', :p3)",
                 {Format("%.3d", {i}), "费项" + IntToStr(i), seed::EstateA});
    }
    // After 查询, the work table the pivot lists holds a hundred rows of the largest amount in every
    // listed column and in 费用合计 and one row of ￥0.99, so each sum is the largest one; the list
    // is read again. (What is measured is the figures' room, not the sums the pivots compute.)
    void FillWithTheLargestFigures(TStatisticsPivot& window, int listed) {
        Exec("delete from tempFYrec");
        String columns;
        for (int i = 1; i <= listed; ++i)
            columns += "F_SZ" + IntToStr(i) + ", ";
        for (int row = 0; row <= PivotLargestRows; ++row) {
            const String amount = row < PivotLargestRows ? "999999.99" : "0.99";
            String amounts;
            for (int i = 1; i <= listed; ++i)
                amounts += amount + ", ";
            Exec("insert into tempFYrec (F_MainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFdate, " + columns +
                     "F_totalPrice, F_flag) values (" + IntToStr(row + 1) + ", :p1, '1号楼', :p2, :p3, '2027-05-31', " +
                     amounts + amount + ", 0)",
                 {seed::EstateA, "A" + IntToStr(1000 + row), "业主" + IntToStr(row + 1)});
        }
        window.ActiveQuery()->Close();
        window.ActiveQuery()->Open();
    }
    // Prints the pivot as 打印 does, into the preview, and looks at every prepared page.
    TPrintedPivot Print(const TPivotPrint& pivot, const TPaper& paper) {
        TPrintedPivot printed;
        User.Form(BuildAndClosePreview());
        pivot.Window->PrintClick();
        auto* pages = dynamic_cast<TvrPreviewPages*>(pivot.Window->vrReport1->PreparedPages());
        if (!pages) return printed;
        printed.Pages = pages->GetPageCount();
        for (int p = 0; p < printed.Pages; ++p) {
            const String where = "page " + IntToStr(p + 1) + ": ";
            auto* page = dynamic_cast<TvrReportPage*>(pages->GetPreparedPage(p));
            if (!page) {
                printed.Faults.push_back(where + "no page");
                continue;
            }
            if (page->Orientation() != poLandscape || std::fabs(page->PaperWidth() - paper.Width) > 0.01 ||
                std::fabs(page->PaperHeight() - paper.Height) > 0.01)
                printed.Faults.push_back(where + "paper " + FloatToStr(page->PaperWidth()) + " x " +
                                         FloatToStr(page->PaperHeight()) + " mm, not " + paper.Name);
            LookAtObjects(*page, where, printed);
            LookAtLines(*pages, p, *page, pivot.Title, where, printed);
        }
        return printed;
    }

private:
    // Every object lies within the printable width.
    static void LookAtObjects(const TvrReportPage& page, const String& where, TPrintedPivot& printed) {
        const Extended printable = (page.PaperWidth() - page.LeftMargin - page.RightMargin) * fr01cm;
        for (TvrComponent* object : page.AllObjects()) {
            auto* view = dynamic_cast<TvrView*>(object);
            if (!view || !view->Visible()) continue;
            const Extended left = view->AbsLeft(), right = left + view->Width();
            if (left < -0.01 || right > printable + 0.01)
                printed.Faults.push_back(where + view->Name() + " from " + FloatToStr(left) + " to " +
                                         FloatToStr(right) + " outside the printable width " +
                                         FloatToStr(printable));
        }
    }
    // Every line drawn lies inside its text object's box and the printable area; a figure is whole
    // and in 7 points at least; the title is centred on the printable width.
    static void LookAtLines(TvrPreviewPages& pages, int p, const TvrReportPage& page, const String& title,
                            const String& where, TPrintedPivot& printed) {
        TMetafile drawn;
        {
            TMetafileCanvas canvas(&drawn);
            pages.PaintPage(p, &canvas, 1, 1, 0, 0);
        }
        const Extended marginLeft = page.LeftMargin * fr01cm;
        const Extended marginRight = (page.PaperWidth() - page.RightMargin) * fr01cm;
        bool titled = false;
        for (const TMetaTextRecord& line : drawn.TextRecords()) {
            const String text = Trim(line.Text);
            const TRect& box = line.ClipRect;
            const TRect& bounds = line.Bounds;
            if (IsRectEmpty(box) || bounds.Left < box.Left - 2 || bounds.Right > box.Right + 2 ||
                bounds.Top < box.Top - 1 || bounds.Bottom > box.Bottom + 1)
                printed.Faults.push_back(where + "\"" + text + "\" is cut by its box");
            if (box.Left < marginLeft - 1 || box.Right > marginRight + 1)
                printed.Faults.push_back(where + "\"" + text + "\" outside the printable width");
            if (StartsText("￥", text)) ++printed.Amounts[text];
            const int points = static_cast<int>(Round(std::abs(line.FontHeight) * 72.0L / 96.0L));
            if (vrIsFigureText(Utf8ToWide(text)) && points < PivotLegiblePoints)
                printed.Faults.push_back(where + "\"" + text + "\" in " + IntToStr(points) + " points");
            if (StartsText(title, text)) {
                titled = true;
                const Extended centre = (bounds.Left + bounds.Right) / 2.0L;
                if (std::fabs(centre - (marginLeft + marginRight) / 2) > 2)
                    printed.Faults.push_back(where + "the title centred at " + FloatToStr(centre) +
                                             ", the printable width's centre at " +
                                             FloatToStr((marginLeft + marginRight) / 2));
            }
        }
        if (p == 0 && !titled) printed.Faults.push_back(where + "no title \"" + title + "\"");
    }
};

} // namespace

// Each pivot printed with its amount columns at their largest figures: on A4 landscape while the
// key columns, the fee items' and 费用合计 fit there at the layout's width of an amount column, else
// on A3 landscape; every figure whole and in 7 points at least, every object within the printable
// width and every line inside its box, the title centred on the page.
TEST_F(PivotPaper, ThePivotsPrintOnTheSmallestPaperThatHoldsTheirColumns) {
    for (const TPaperCase& c : PaperCases) {
        SCOPED_TRACE(IntToStr(c.Items) + " fee items");
        ListFeeItems(c.Items);
        auto detail = Open<TfrmYJFYdetailTJ>();
        auto receivable = Open<TfrmYJFYtotalTJ>();
        auto paid = Open<TfrmZHJFtotalTJ>();
        ASSERT_EQ(detail->FeeItems().size(), static_cast<size_t>(c.Items));
        std::vector<TPivotPrint> prints{{detail.get(), -1, "应交费用明细统计"}};
        for (int page = 0; page < 3; ++page) {
            prints.push_back({receivable.get(), page, "应交费用汇总统计"});
            prints.push_back({paid.get(), page, "住户交费汇总统计"});
        }
        for (const TPivotPrint& pivot : prints) {
            SCOPED_TRACE(pivot.Window->Caption() + " " + IntToStr(pivot.Page));
            if (auto* totals = dynamic_cast<TStatisticsTotals*>(pivot.Window))
                totals->PageControl1->SetActivePageIndex(pivot.Page);
            pivot.Window->QueryClick();
            FillWithTheLargestFigures(*pivot.Window, c.Items);
            const TPrintedPivot printed = Print(pivot, *c.Paper);
            EXPECT_GT(printed.Pages, 1);
            for (const String& fault : printed.Faults)
                ADD_FAILURE() << fault;
            // Every amount whole: a hundred rows, the last and the sum in each listed column and
            // 费用合计, nothing else.
            const int columns = c.Items + 1;
            EXPECT_EQ(printed.Amounts, (std::map<String, int>{{LargestRow, PivotLargestRows * columns},
                                                              {LastRow, columns},
                                                              {LargestSum, columns}}));
        }
    }
}
