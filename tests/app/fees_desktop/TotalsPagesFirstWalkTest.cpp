// 应交费用汇总统计 and 住户交费汇总统计 walked on a real display with a window manager (Xvfb and
// openbox, started by the test) by a user who goes to 按楼幢汇总 or 按小区汇总 before ever pressing
// 查询: the page shows its rows when it is shown, and 打印 and 导出 there are enabled and print
// them. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/StatisticsTotals.h"

#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "report/vrPreview.h"
#include "rtl/DateUtils.h"
#include "rtl/StrUtils.h"

namespace {

class TotalsPagesFirstWalk : public FeesWalk {
protected:
    void StartWithFees() {
        StartSeeded();
        if (HasFatalFailure()) return;
        dmData->RunSQL("delete from T_wyFYrec"); // the seed's rows of estate B
        for (int house : {0, 2, 4}) // estate A, buildings 1 to 3
            dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, "
                           "F_SFname, F_amount, F_price, F_totalPrice, F_SFdate, F_JFflag, F_JFcode) values (" +
                           IntToStr(house + 1) + ", '" + seed::EstateA + "', '" + seed::Building(house) + "', '" +
                           seed::RoomCode(house) + "', '业主', '按面积', '物业费', 80, 1.5, 120, '2027-05-31', "
                           "True, 'K" + IntToStr(house) + "')");
        for (int house : {0, 2, 4})
            dmData->RunSQL("insert into T_wyFKrec (F_code, F_XQname, F_LDcode, F_FZcode, F_FZname, F_JFdate, "
                           "F_SKtype, F_XDnum, F_FKprice, F_YSprice, F_SKprice) values ('K" + IntToStr(house) +
                           "', '" + seed::EstateA + "', '" + seed::Building(house) + "', '" + seed::RoomCode(house) +
                           "', '业主', '2027-05-20', '现金', 1, 120, 120, 120)");
    }
    // A click on the tab of the page, as the user clicks it; the page shown and its rows there.
    static void ShowPage(TStatisticsTotals* window, int page, TStepPlace where = TStepPlace::current()) {
        const TRect tab = window->PageControl1->TabRect(page);
        RealClick(window->PageControl1, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2, mbLeft,
                  TShiftState(), where);
        if (!Await(
                "the click to show page " + IntToStr(page),
                [window, page] { return window->ActivePageIndex() == page; }, WalkDeadlineMs, where))
            return;
        Await(
            Trim(window->PageControl1->ActivePage()->Caption()) + " to show its rows before 查询",
            [window] { return !window->ResultEmpty(); }, WalkDeadlineMs, where);
    }
    // 打印 on the page shown: the preview's texts.
    String Printed(TStatisticsTotals* window) {
        String printed;
        User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) { printed = PreparedText(preview->Report()); }));
        RealClick(window->tbPrint);
        return printed;
    }
    void OnTotals(int action, const std::function<void(TStatisticsTotals*)>& look) {
        OnActionWindow<TStatisticsTotals>(action, [&](TStatisticsTotals* window) {
            look(window);
            RealKey(VK_ESCAPE);
        });
    }
    TClockOverride Clock{EncodeDate(2027, 6, 5) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(TotalsPagesFirstWalk, APageShownBeforeQueryShowsItsRowsAndPrintsThem) {
    StartWithFees();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    for (int action : {502, 504}) {
        SCOPED_TRACE(action);
        OnTotals(action, [&](TStatisticsTotals* window) {
            ShowPage(window, 1);
            EXPECT_EQ(window->QryTable1->RecordCount(), 3) << "three buildings of estate A";
            EXPECT_EQ(window->StatusBar->Panels(2)->Text(), "记录数/3");
            EXPECT_TRUE(window->tbPrint->Enabled());
            EXPECT_TRUE(window->tbExpert->Enabled());
            WalkShot("totals_first_buildings_" + IntToStr(action));
            const String printed = Printed(window);
            for (int house : {0, 2, 4})
                EXPECT_NE(printed.find(seed::Building(house)), String::npos) << seed::Building(house) << "\n" << printed;
            ShowPage(window, 2);
            EXPECT_EQ(window->QryTable2->RecordCount(), 1) << "estate A";
            EXPECT_NE(Printed(window).find(seed::EstateA), String::npos);
        });
    }
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
