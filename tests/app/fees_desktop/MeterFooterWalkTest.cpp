// The footer of 生成物业费's usage list walked on a real display with a window manager (Xvfb and
// openbox, started by the test): whatever brings the list back (opening the window again,
// switching the method away and back, 查询, 刷新列表), the footer under 实用量 and 应交费用 sums
// the rows the list shows. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"

#include "app/fees/uFrmWYFYscgl.h"
#include "app/registers/ListSearchPanel.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/Buttons.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"

namespace {

class MeterFooterWalk : public FeesWalk {
protected:
    void StartWithReadings() {
        StartSeeded();
        if (HasFatalFailure()) return;
        // This month's readings of 水费: 100.5 + 81.53 = 182.03 used, 400 + 228 = 628.00 owed.
        for (const char* values :
             {"(1, 'A101', 1000, 1100.5, 100.5, 400, '2027-05-03', '阳光小区', '按用量', '水费', 3.2)",
              "(3, 'A102', 2000, 2081.53, 81.53, 228, '2027-05-04', '阳光小区', '按用量', '水费', 3.2)"})
            dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_FZcode, F_Bamount, F_Eamount, F_amount, F_totalPrice, "
                           "F_editDate, F_XQname, F_SFtype, F_SFname, F_price) values " +
                           String(values));
    }
    // What the usage list's footer shows under 实用量 and 应交费用.
    static String Footers(TfrmWYFYscgl* ledger) {
        TDBGridGx* grid = ledger->DBGridGx1;
        return grid->FooterValueText(0, grid->ColumnByFieldName("F_amount")) + " / " +
               grid->FooterValueText(0, grid->ColumnByFieldName("F_totalPrice"));
    }
    // 生成物业费 opened from the main window; look runs on it, then 退出 is clicked.
    void OnLedger(const std::function<void(TfrmWYFYscgl*)>& look) {
        OnActionWindow<TfrmWYFYscgl>(303, [&](TfrmWYFYscgl* ledger) {
            look(ledger);
            RealClick(ledger->tbExit);
        });
    }
    TClockOverride Clock{EncodeDate(2027, 5, 31) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(MeterFooterWalk, TheFooterSumsTheRowsShownAfterEveryWayBackToTheList) {
    StartWithReadings();
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    const String sums = "182.03 / ￥628.00";
    OnLedger([&](TfrmWYFYscgl* ledger) {
        EXPECT_EQ(ledger->Caption(), "应交物业费用管理-->水费");
        EXPECT_EQ(ledger->QryTable->RecordCount(), 2);
        EXPECT_EQ(Footers(ledger), sums) << "opened";
        WalkShot("meter_footer_opened");
    });
    OnLedger([&](TfrmWYFYscgl* ledger) {
        EXPECT_EQ(Footers(ledger), sums) << "opened again";
        // The method switched away and back, each chosen from the box's list with the keys.
        TComboBox* methods = ledger->cbbListType;
        const auto choose = [methods](Word key) {
            RealClick(methods);
            if (!Await("the list of methods to drop down", [methods] { return methods->DroppedDown(); }))
                return;
            RealKey(key);
            RealKey(VK_RETURN);
        };
        choose(VK_DOWN);
        EXPECT_EQ(methods->Text(), "按面积");
        choose(VK_UP);
        EXPECT_EQ(methods->Text(), "按用量");
        EXPECT_EQ(ledger->QryTable->RecordCount(), 2);
        EXPECT_EQ(Footers(ledger), sums) << "method switched back";
        RealClick(ledger->SearchPanel->SpeedButton1); // 查询
        EXPECT_EQ(Footers(ledger), sums) << "查询";
        RealClick(ledger->Button1); // 刷新列表
        EXPECT_EQ(Footers(ledger), sums) << "刷新列表";
        WalkShot("meter_footer_refreshed");
    });
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
