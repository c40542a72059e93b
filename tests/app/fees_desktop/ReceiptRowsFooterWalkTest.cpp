// 交费收款单查询 walked on a real display with a window manager (Xvfb and openbox, started by the
// test): under the fee rows a receipt settled, the footer of 计费单位 sums quantities of one fee
// item (12.5 m³ and 7.5 m³ of 水费 make 20) and shows nothing under rows of several items (89.5 m²
// of 物业费 and 12.5 m³ of 水费 add up to no figure), while 应交费用 sums the money of every row.
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/uFrmJFSKbillTJ.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "rtl/DateUtils.h"

namespace {

class ReceiptRowsFooterWalk : public FeesWalk {
protected:
    void AddPaidFee(int house, const String& method, const String& item, const String& amount, const String& price,
                    const String& total, const String& receipt) {
        dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, "
                       "F_SFname, F_amount, F_price, F_totalPrice, F_SFdate, F_JFflag, F_JFcode) values (" +
                       IntToStr(house + 1) + ", '" + seed::EstateA + "', '" + seed::Building(house) + "', '" +
                       seed::RoomCode(house) + "', '业主', '" + method + "', '" + item + "', " + amount + ", " +
                       price + ", " + total + ", '2027-05-31', True, '" + receipt + "')");
    }
    void AddReceipt(int house, const String& code, const String& total) {
        dmData->RunSQL("insert into T_wyFKrec (F_code, F_XQname, F_LDcode, F_FZcode, F_FZname, F_JFdate, "
                       "F_SKtype, F_XDnum, F_FKprice, F_YSprice, F_SKprice) values ('" + code + "', '" +
                       seed::EstateA + "', '" + seed::Building(house) + "', '" + seed::RoomCode(house) +
                       "', '业主', '2027-05-20', '现金', 2, " + total + ", " + total + ", " + total + ")");
    }
    static String Footer(TDBGridGx* grid, const String& field) {
        return grid->FooterValueText(0, grid->ColumnByFieldName(field));
    }
    TClockOverride Clock{EncodeDate(2027, 6, 5) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(ReceiptRowsFooterWalk, TheQuantityFooterSumsOnlyRowsOfOneItem) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    // House 1 (building 1) paid 物业费 by area and 水费 by use on K1; house 3 (building 2) two
    // months of 水费 on K2.
    AddPaidFee(0, "按面积", "物业费", "89.5", "1.55", "138.73", "K1");
    AddPaidFee(0, "按用量", "水费", "12.5", "3.2", "40", "K1");
    AddReceipt(0, "K1", "178.73");
    AddPaidFee(2, "按用量", "水费", "12.5", "3.2", "40", "K2");
    AddPaidFee(2, "按用量", "水费", "7.5", "3.2", "24", "K2");
    AddReceipt(2, "K2", "64");
    OnActionWindow<TfrmJFSKbillTJ>(402, [&](TfrmJFSKbillTJ* window) {
        RealClick(window->tbQuery);
        if (!Await("查询 to list the two receipts",
                   [window] { return window->QryTable->RecordCount() == 2; }))
            return;
        TDBGridGx* rows = window->DBGridGx2;
        if (!Await("the fee rows of the first receipt",
                   [window] { return window->QryDetail->RecordCount() == 2; }))
            return;
        EXPECT_EQ(window->QryTable->FieldByName("F_code")->AsString(), "K1");
        EXPECT_EQ(Footer(rows, "F_amount"), "") << "89.5 m² and 12.5 m³";
        EXPECT_EQ(Footer(rows, "F_totalPrice"), "￥178.73");
        WalkShot("receipt_rows_two_items");
        // The second receipt, chosen by a click on its row.
        TDBGridGx* receipts = window->DBGridGx1;
        const TRect second = receipts->CellScreenRect(receipts->IndicatorOffset(), receipts->TitleOffset() + 1);
        RealClick(receipts, (second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
        if (!Await("the click to choose the second receipt",
                   [window] { return window->QryTable->FieldByName("F_code")->AsString() == "K2"; }))
            return;
        if (!Await("a sum under 计费单位 for two rows of 水费",
                   [rows] { return Footer(rows, "F_amount") != ""; }))
            return;
        EXPECT_EQ(Footer(rows, "F_amount"), "20");
        EXPECT_EQ(Footer(rows, "F_totalPrice"), "￥64.00");
        WalkShot("receipt_rows_one_item");
        RealClick(window->tbExit);
    });
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
