// The totals line of every statistics print: the print's summary line shows the totals its list
// shows under the same columns, in the same formats, no more and no fewer: the houses counted on
// the building and estate pages of the pivots, the change given on the paid-fee detail, the
// quantities of the stock summary in the money format its list shows them in. Large totals of
// the stock summary print whole at a point below the list's size at most.
#include "StatisticsFixture.h"
#include "app/PreviewAnswer.h"

#include "app/fees/StatisticsTotals.h"
#include "app/fees/uFrmBXdetailTj.h"
#include "app/fees/uFrmJFTZbillTJ.h"
#include "app/fees/uFrmKCPJdetailTJ.h"
#include "app/fees/uFrmWYJYtotalTJ.h"
#include "app/fees/uFrmWYQKbillTJ.h"
#include "app/fees/uFrmYJFYdetailTJ.h"
#include "app/fees/uFrmYJFYtotalTJ.h"
#include "app/fees/uFrmZHJFdetailTJ.h"
#include "app/fees/uFrmZHJFtotalTJ.h"

#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>

namespace {

class StatisticsTotalsLine : public Statistics {
protected:
    void SetUp() override {
        Statistics::SetUp();
        if (HasFatalFailure()) return;
        InstallLayouts();
        // Houses 1 and 7 in building 1 of estate A, house 3 in its building 2, house 2 in estate
        // B; house 1's rows paid by one receipt.
        struct TRow {
            int House;
            const char* Item;
            const char* Amount;
            const char* Total;
            bool Paid;
        };
        const TRow rows[] = {
            {1, "物业费", "65.35", "98.03", true}, {1, "水费", "10", "15.00", true},
            {7, "物业费", "80.5", "120.75", false}, {3, "水费", "12", "19.20", false},
            {2, "物业费", "70", "105.00", false},
        };
        for (const TRow& r : rows) {
            TFeeRow row;
            row.House = r.House;
            row.Item = r.Item;
            row.Amount = r.Amount;
            row.Total = r.Total;
            row.Paid = r.Paid;
            AddFee(row);
        }
        Exec("delete from T_wyFKrec");
        Exec("insert into T_wyFKrec (F_code, F_XQname, F_LDcode, F_FZcode, F_FZname, F_JFdate, F_SKtype, F_XDnum, "
             "F_FKprice, F_YSprice, F_YHprice, F_SKprice, F_ZLprice) values ('20270520001', :p1, '1号楼', '101', "
             "'业主1', '2027-05-20', '现    金', 2, 113.03, 113.03, 0.03, 120.00, 6.94)",
             {seed::EstateA});
        AddRepair("001", seed::EstateA, "101", "王一", "2027-05-02", "2027-05-03", "10", "5");
        AddRepair("002", seed::EstateB, "102", "赵二", "2027-05-04", "1900-08-14", "20", "0.5");
        Exec("delete from T_PJinfo");
        AddPart("P1", "10", "8", 5);
        AddPart("P2", "0", "4", 1);
        Move("P1", "15579000", 1);
        Move("P1", "222.32", 1);
        Move("P1", "2", -1);
        Move("P2", "4", 1);
    }
    void AddPart(const String& code, const String& presale, const String& purchase, int stock) {
        Exec("insert into T_PJinfo (F_code, F_name, F_type, F_XQname, F_price1, F_price2, F_amount) values "
             "(:p1, :p2, '五金', :p3, " + presale + ", " + purchase + ", " + IntToStr(stock) + ")",
             {code, "件" + code, seed::EstateA});
    }
    void Move(const String& code, const String& amount, int flag) {
        Exec("insert into T_pjJHrec (F_PJcode, F_amount, F_OperFlag, F_XQname) values (:p1, " + amount + ", " +
                 IntToStr(flag) + ", :p2)",
             {code, seed::EstateA});
    }
    // The totals the window's list shows under its columns, sorted (a quantity's rows of several
    // fee items add up to none).
    static std::vector<String> ListedTotals(TStatisticsWindow& window) {
        std::vector<String> totals;
        TDBGridGx* grid = window.ActiveGrid();
        for (int i = 0; i < grid->Columns()->Count(); ++i) {
            TColumnGx* column = grid->Columns()->ColumnAt(i);
            const String total = grid->FooterValueText(0, column);
            if (column->Visible() && column->Footer()->ValueType() == fvtSum && !total.empty())
                totals.push_back(total);
        }
        std::sort(totals.begin(), totals.end());
        return totals;
    }
    // The text objects of the printed totals line (the summary band of the last page).
    static std::vector<TvrCustomMemoView*> PrintedTotalsLine(TStatisticsWindow& window) {
        std::vector<TvrCustomMemoView*> line;
        auto* pages = dynamic_cast<TvrPreviewPages*>(window.vrReport1->PreparedPages());
        if (!pages || pages->GetPageCount() == 0) return line;
        for (TvrComponent* band : pages->GetPreparedPage(pages->GetPageCount() - 1)->Children())
            if (StartsText("ReportSummary", band->Name()))
                for (TvrComponent* object : band->Children())
                    if (auto* memo = dynamic_cast<TvrCustomMemoView*>(object)) line.push_back(memo);
        return line;
    }
    // The totals the print's totals line shows (its caption left out), sorted.
    static std::vector<String> PrintedTotals(TStatisticsWindow& window) {
        std::vector<String> totals;
        for (const TvrCustomMemoView* memo : PrintedTotalsLine(window)) {
            const String text = Trim(WideToUtf8(memo->Text()));
            if (!text.empty() && text != "合  计") totals.push_back(text);
        }
        std::sort(totals.begin(), totals.end());
        return totals;
    }
};

// A print of a window's list: the window opened, its page chosen (the totals windows'; -1 for the
// others), its filters filled, listed, and the print entry chosen.
struct TTotalsPrint {
    const char* Name;
    std::function<std::unique_ptr<TStatisticsWindow>()> Open;
    int Page;
    std::function<void(TStatisticsWindow&)> Print;
    std::function<void(TStatisticsWindow&)> Filter = nullptr;
};

} // namespace

TEST_F(StatisticsTotalsLine, EveryPrintShowsTheTotalsItsListShows) {
    const auto first = [](TStatisticsWindow& window) { window.PrintClick(); };
    const auto opener = [this](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return std::function<std::unique_ptr<TStatisticsWindow>()>(
            [this] { return std::unique_ptr<TStatisticsWindow>(Open<T>()); });
    };
    const TTotalsPrint prints[] = {
        {"notices", opener(static_cast<TfrmJFTZbillTJ*>(nullptr)), -1, first},
        {"notices of one fee item", opener(static_cast<TfrmJFTZbillTJ*>(nullptr)), -1, first,
         [](TStatisticsWindow& window) { dynamic_cast<TfrmJFTZbillTJ&>(window).cbbSFname->SetText("水费"); }},
        {"arrears list", opener(static_cast<TfrmWYQKbillTJ*>(nullptr)), -1, first},
        {"arrears table", opener(static_cast<TfrmWYQKbillTJ*>(nullptr)), -1,
         [](TStatisticsWindow& window) { dynamic_cast<TfrmWYQKbillTJ&>(window).tbprint2Click(); }},
        {"stock summary", opener(static_cast<TfrmKCPJdetailTJ*>(nullptr)), -1, first},
        {"repairs", opener(static_cast<TfrmBXdetailTj*>(nullptr)), -1, first},
        {"paid detail", opener(static_cast<TfrmZHJFdetailTJ*>(nullptr)), -1, first},
        {"business analysis", opener(static_cast<TfrmWYJYtotalTJ*>(nullptr)), -1, first},
        {"receivable detail", opener(static_cast<TfrmYJFYdetailTJ*>(nullptr)), -1, first},
        {"receivable per house", opener(static_cast<TfrmYJFYtotalTJ*>(nullptr)), 0, first},
        {"receivable per building", opener(static_cast<TfrmYJFYtotalTJ*>(nullptr)), 1, first},
        {"receivable per estate", opener(static_cast<TfrmYJFYtotalTJ*>(nullptr)), 2, first},
        {"paid per house", opener(static_cast<TfrmZHJFtotalTJ*>(nullptr)), 0, first},
        {"paid per building", opener(static_cast<TfrmZHJFtotalTJ*>(nullptr)), 1, first},
        {"paid per estate", opener(static_cast<TfrmZHJFtotalTJ*>(nullptr)), 2, first},
    };
    for (const TTotalsPrint& print : prints) {
        SCOPED_TRACE(print.Name);
        std::unique_ptr<TStatisticsWindow> window = print.Open();
        if (print.Page >= 0) dynamic_cast<TStatisticsTotals&>(*window).PageControl1->SetActivePageIndex(print.Page);
        if (print.Filter) print.Filter(*window);
        window->QueryClick();
        const std::vector<String> listed = ListedTotals(*window);
        ASSERT_FALSE(listed.empty());
        User.Form(BuildAndClosePreview());
        print.Print(*window);
        EXPECT_EQ(PrintedTotals(*window), listed);
    }
}

// The building page counts 2 houses in building 1 and 1 in building 2 of estate A and 1 in estate
// B, the estate page 3 and 1: each totals 4 houses.
TEST_F(StatisticsTotalsLine, TheBuildingAndEstatePagesTotalTheHousesCounted) {
    auto window = Open<TfrmYJFYtotalTJ>();
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        window->PageControl1->SetActivePageIndex(page);
        window->QueryClick();
        TDBGridGx* grid = window->ActiveGrid();
        EXPECT_EQ(grid->FooterValueText(0, grid->ColumnByFieldName("F_mainID")), "4");
    }
}

// With ￥15,579,222.32 of one part taken in, the stock summary's totals print whole on one line in
// the money format its list shows them in, a point below the list's size at most.
TEST_F(StatisticsTotalsLine, TheStockSummarysLargeTotalsPrintWholeInTheListsFormat) {
    auto window = Open<TfrmKCPJdetailTJ>();
    window->QueryClick();
    EXPECT_EQ(Footer(*window, "F_enter"), "￥15,579,226.32");
    User.Form(BuildAndClosePreview());
    window->PrintClick();
    const std::vector<String> printed = PrintedTotals(*window);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "￥15,579,226.32"), printed.end());
    int totals = 0;
    for (TvrCustomMemoView* memo : PrintedTotalsLine(*window)) {
        const String text = Trim(WideToUtf8(memo->Text()));
        if (text.empty() || text == "合  计") continue;
        ++totals;
        EXPECT_GE(memo->Font()->Size(), 9) << text;
        TWideStrings lines;
        memo->GetWrappedText(lines, true);
        EXPECT_EQ(lines.Count(), 1) << text;
    }
    EXPECT_EQ(totals, 6);
}
