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
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"
#include "app/PrintToPdf.h"

#include <cstdlib>
#include <functional>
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
