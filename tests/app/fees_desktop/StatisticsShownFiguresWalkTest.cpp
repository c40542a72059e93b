// The figures of the statistics windows as an office reads them, walked on a real display with a
// window manager (Xvfb and openbox, started by the test): 物业收费经营分析's grid shows its amounts
// as money, as its print does; and the windows that add fee rows up (the receivable and paid
// pivots on each page, 个人欠费 and the business analysis) add the amounts the rows show, so an
// older database's rows of four decimals (474.3562 three times) give the 1,423.08 a cashier adds
// by hand, not 1,423.0685 shown as 1,423.07. Screenshots are kept in ScreenshotFolder().
#include "FeesWalkFixture.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/StatisticsTotals.h"
#include "app/fees/uFrmWYJYtotalTJ.h"
#include "app/fees/uFrmWYQKbillTJ.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ComCtrls.h"
#include "report/vrPreview.h"
#include "rtl/DateUtils.h"

#include <functional>

namespace {

class StatisticsShownFiguresWalk : public FeesWalk {
protected:
    // A fee row of house 1 (estate A, building 1) of the item with the amount as the database
    // holds it, paid on the receipt when one is named.
    void AddFee(const String& item, const String& total, const String& receipt = String()) {
        dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, "
                       "F_SFname, F_amount, F_price, F_totalPrice, F_SFdate, F_JFflag, F_JFcode) values (1, '" +
                       seed::EstateA + "', '" + seed::Building(0) + "', '" + seed::RoomCode(0) + "', '业主1', "
                       "'按自定义', '" + item + "', 1, " + total + ", " + total + ", '2027-05-31', " +
                       (receipt.empty() ? "False, ''" : "True, '" + receipt + "'") + ")");
    }
    void AddReceipt(const String& code, const String& total) {
        dmData->RunSQL("insert into T_wyFKrec (F_code, F_XQname, F_LDcode, F_FZcode, F_FZname, F_JFdate, "
                       "F_SKtype, F_XDnum, F_FKprice, F_YSprice, F_SKprice) values ('" + code + "', '" +
                       seed::EstateA + "', '" + seed::Building(0) + "', '" + seed::RoomCode(0) +
                       "', '业主1', '2027-05-20', '现金', 1, " + total + ", " + total + ", " + total + ")");
    }
    // The window of the action, active, handed to look, then left with Esc.
    template <class T> void OnWindow(int action, const std::function<void(T*)>& look) {
        OnActionWindow<T>(action, [&](T* window) {
            look(window);
            RealKey(VK_ESCAPE);
        });
    }
    // 查询 clicked, and the wait until the result holds rows.
    static void Query(TStatisticsWindow* window, TStepPlace where = TStepPlace::current()) {
        RealClick(window->tbQuery, where);
        Await(
            window->Caption() + ": 查询 to bring rows", [window] { return !window->ResultEmpty(); },
            WalkDeadlineMs, where);
    }
    // What the grid shows in the field's column on the row whose key field holds the key (the
    // row is made current, as a click on it makes it).
    static String Cell(TDBGridGx* grid, const String& keyField, const Variant& key, const String& field) {
        TDataSet* data = grid->DataSource()->DataSet();
        if (!data->Locate(keyField, key)) return "(no row " + VarToStr(key) + ")";
        TColumnGx* column = grid->ColumnByFieldName(field);
        return column ? column->CurrentCellText() : "(no column " + field + ")";
    }
    static String Footer(TDBGridGx* grid, const String& field) {
        TColumnGx* column = grid->ColumnByFieldName(field);
        return column ? grid->FooterValueText(0, column) : "(no column " + field + ")";
    }
    // 打印 (its first format): the preview's texts.
    String Printed(TStatisticsWindow* window) {
        String printed;
        User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) { printed = PreparedText(preview->Report()); }));
        RealClick(window->tbPrint);
        return printed;
    }
    TClockOverride Clock{EncodeDate(2027, 6, 5) + EncodeTime(9, 0, 0, 0)};
};

// 物业收费经营分析: 94.9 owed and 20 paid show "￥94.90", "￥0.00" and "￥20.00" in the grid and its
// footer, as the printed list shows them.
TEST_F(StatisticsShownFiguresWalk, TheBusinessAnalysisShowsItsAmountsAsMoney) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    AddFee("物业费", "94.9");
    AddFee("水费", "20", "K1");
    AddReceipt("K1", "20");
    OnWindow<TfrmWYJYtotalTJ>(506, [&](TfrmWYJYtotalTJ* window) {
        Query(window);
        TDBGridGx* grid = window->DBGridGx1;
        EXPECT_EQ(Cell(grid, "F_name", "物业费", "F_enterYS"), "￥94.90");
        EXPECT_EQ(Cell(grid, "F_name", "物业费", "F_enterSS"), "￥0.00");
        EXPECT_EQ(Cell(grid, "F_name", "物业费", "F_endWS"), "￥94.90");
        EXPECT_EQ(Cell(grid, "F_name", "水费", "F_enterSS"), "￥20.00");
        EXPECT_EQ(Footer(grid, "F_enterYS"), "￥114.90");
        EXPECT_EQ(Footer(grid, "F_beginYS"), "￥0.00");
        WalkShot("analysis_money");
        const String printed = Printed(window);
        EXPECT_NE(printed.find("￥94.90"), String::npos) << printed;
    });
}

// Three rows of 474.3562, 474.3562 and 474.3561 (each shown 474.36), two of them paid: every
// window that adds them up gives the sum of what the rows show.
TEST_F(StatisticsShownFiguresWalk, SumsAreOfTheAmountsTheRowsShow) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    AddFee("物业费", "474.3562", "K1");
    AddFee("物业费", "474.3562", "K1");
    AddFee("物业费", "474.3561");
    AddReceipt("K1", "948.72");
    const Variant house = 1;
    // 应交费用汇总统计: per house, then per building on its page.
    OnWindow<TStatisticsTotals>(502, [&](TStatisticsTotals* window) {
        Query(window);
        EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_SZ1")->Title()->Caption(), "物业费");
        EXPECT_EQ(Cell(window->DBGridGx1, "F_mainID", house, "F_SZ1"), "￥1,423.08");
        EXPECT_EQ(Cell(window->DBGridGx1, "F_mainID", house, "F_totalPrice"), "￥1,423.08");
        WalkShot("shown_sums_receivable");
        const TRect tab = window->PageControl1->TabRect(1);
        RealClick(window->PageControl1, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
        if (!Await("按楼幢汇总 to show rows",
                   [window] { return window->QryTable1->Active() && !window->QryTable1->IsEmpty(); }))
            return;
        EXPECT_EQ(Cell(window->DBGridGx2, "F_XQname", seed::EstateA, "F_SZ1"), "￥1,423.08");
    });
    // 住户交费汇总统计: the two rows paid.
    OnWindow<TStatisticsTotals>(504, [&](TStatisticsTotals* window) {
        Query(window);
        EXPECT_EQ(Cell(window->DBGridGx1, "F_mainID", house, "F_SZ1"), "￥948.72");
    });
    // 个人欠费查询统计: the row owed.
    OnWindow<TfrmWYQKbillTJ>(403, [&](TfrmWYQKbillTJ* window) {
        Query(window);
        EXPECT_EQ(Cell(window->DBGridGx1, "F_mainID", house, "F_totalPrice"), "￥474.36");
    });
    // 物业收费经营分析: receivable, received and owed.
    OnWindow<TfrmWYJYtotalTJ>(506, [&](TfrmWYJYtotalTJ* window) {
        Query(window);
        EXPECT_EQ(Cell(window->DBGridGx1, "F_name", "物业费", "F_endYS"), "￥1,423.08");
        EXPECT_EQ(Cell(window->DBGridGx1, "F_name", "物业费", "F_endSS"), "￥948.72");
        EXPECT_EQ(Cell(window->DBGridGx1, "F_name", "物业费", "F_endWS"), "￥474.36");
    });
}

} // namespace
