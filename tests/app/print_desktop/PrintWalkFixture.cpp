/*
 * Fills the seeded database with linked rows for the print tests and then drives the windows with
 * real clicks and typed keys. Rows come first, because the windows under test read them through
 * the same program connection. Answers to forms and menus are queued on User before the click that
 * opens them, so a report preview is handled by a callback that runs later, whereas the grid
 * preview is examined directly once it is open. Both ways hand back what was seen in a
 * TSeenPreview, and failures are reported with the caller's place, so a shared step still points
 * at its test.
 */
#include "PrintWalkFixture.h"

#include "app/PreviewAnswer.h"
#include "app/desktop/RealInput.h"
#include "app/RegisterSeed.h"

#include "app/core/DataDm.h"
#include "app/fees/uFrmWuyeFYjsgl.h"
#include "db/ADODB.h"
#include "gridprint/PrViewGx.h"
#include "gridprint/PrViewGxBox.h"
#include "gridprint/PrvFrmGx.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Printers.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/vrPreview.h"
#include "rtl/StrUtils.h"

using namespace printwalk;

void PrintWalk::Exec(const String& sql) {
    // A failure is reported at this line, not at the caller's, so the statement is added to the
    // message to tell which insert failed. The assertion leaves only Exec: the caller goes on to
    // its next statement, which is why tests check HasFatalFailure() after StartWithRows.
    ASSERT_TRUE(dmData->RunSQL(sql)) << sql;
}

void PrintWalk::StartWithRows() {
    StartSeeded();
    // A fatal assertion inside StartSeeded returns only from that function, so it has to be
    // checked here before rows are added to a database that may not be ready.
    if (HasFatalFailure()) return;
    const String a = seed::EstateA;
    // The fee rows: house 7 and 9 unpaid, house 3 paid under the receipt.
    const auto fee = [&](int house, int i, const String& item, const String& type, const String& total,
                         const String& code) {
        // The amount is fixed at 1, so the same text serves as price and total. An empty code
        // makes the row unpaid; a receipt number marks it paid and is stored with it. The paid
        // house gets an empty owner name, the others 业主 and their number.
        Exec("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, F_SFname, "
             "F_amount, F_price, F_totalPrice, F_fromDate, F_toDate, F_SFdate, F_editDate, F_JFflag, "
             "F_JFcode) "
             "values (" +
             IntToStr(house) + ", '" + a + "', '" + seed::Building(i) + "', '" + seed::RoomCode(i) + "', '" +
             (house == PaidHouse ? String() : "业主" + IntToStr(house)) + "', '" + type + "', '" + item +
             "', 1, " + total + ", " + total + ", '2026-02-01', '2026-02-28', '2026-03-31', '2026-03-01', " +
             (code.empty() ? "False" : "True") + ", '" + code + "')");
    };
    // The seed helpers take an index one below the house number, so house 7 passes 6. Its three
    // unpaid rows add up to 154.05; ticking only the first two gives the 120.75 that the receipt
    // test expects.
    fee(DebtorHouse, DebtorHouse - 1, "物业费", "按面积", "100.5", "");
    fee(DebtorHouse, DebtorHouse - 1, "卫生费", "按住户", "20.25", "");
    fee(DebtorHouse, DebtorHouse - 1, "水费", "按用量", "33.3", "");
    fee(OtherDebtorHouse, OtherDebtorHouse - 1, "物业费", "按面积", "88.8", "");
    fee(PaidHouse, PaidHouse - 1, "物业费", "按面积", "60", Receipt);
    // Receipt ties this payment to the fee row above, and both carry 60. It is the only payment
    // added here, and the receipt test counts on finding exactly one afterwards.
    Exec("insert into T_wyFKrec (F_mainID, F_LDcode, F_XQname, F_FZcode, F_FZname, F_QFnum, F_QFprice, "
         "F_XDnum, "
         "F_FKprice, F_YSprice, F_SKtype, F_SKprice, F_code, F_JFdate, F_OperName) values (3, '" +
         seed::Building(PaidHouse - 1) + "', '" + a + "', '" + seed::RoomCode(PaidHouse - 1) +
         "', '', 1, 60, 1, 60, 60, '现  金', 60, '" + Receipt + "', '2026-03-10', 'admin')");
    Exec("insert into T_YSKrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_SFdate, F_price, F_memo1, "
         "F_Empname, "
         "F_editDate, F_OperFlag) values (3, '" +
         a + "', '" + seed::Building(PaidHouse - 1) + "', '" + seed::RoomCode(PaidHouse - 1) +
         "', '2026-03-01', 100, '预存物业费', 'admin', '2026-03-01', 1)");
    // Cleaning, patrol and a suggestion.
    Exec("insert into T_BJinfo (F_code, F_type, F_area, F_FZRemp, F_date, F_YSmem, F_memo1, F_XQname) values "
         "('000001', '绿化', '中心花园', '园丁甲', '2026-03-02', '合格', '', '" +
         a + "')");
    // The time column holds a full date-time; 1899-12-30 is day zero of Delphi-style dates, so the
    // value amounts to 22:00 alone.
    Exec(
        "insert into T_XLinfo (F_code, F_DSRemp, F_type, F_area, F_CLRemp, F_date, F_time, F_CLmem, F_memo1, "
        "F_XQname) values ('000001', '巡逻员甲', '夜巡', '东门', '班长乙', '2026-03-03', '1899-12-30 "
        "22:00:00', "
        "'无异常', '', '" +
        a + "')");
    Exec("insert into T_YJinfo (F_code, F_YZcode, F_YZname, F_date, F_JDemp, F_memo1, F_type, F_SLdate, "
         "F_SLemp, "
         "F_memo2, F_SLtype, F_XQname) values ('001', '102', '建议人甲', '2026-03-04', '张三', '增加路灯', "
         "'建议', "
         "'2026-03-05', '李四', '已安排', '已处理', '" +
         a + "')");
    // A repair with its material line.
    Exec("insert into T_ZHBX (F_code, F_mainID, F_FZcode, F_FZname, F_XQname, F_LDcode, F_bxDate, F_JDemp, "
         "F_memo1, F_WXemp, F_xfDate, F_memo2, F_MYtype, F_fwPrice, F_wlPrice, F_totalprice) values ('001', "
         "7, "
         "'102', '业主7', '" +
         a +
         "', '1号楼', '2026-03-05', '张三', '厨房漏水', '李四', '2026-03-06', '已修好', '满意', 30, 35, 65)");
    // Joined to the repair by code 001. One piece at 35 matches the repair's material cost, which
    // with 30 for service makes its total of 65.
    Exec("insert into t_ZHBXdetail (F_code, F_PJcode, F_PJname, F_type, F_unit, F_amount, F_price, "
         "F_totalprice, "
         "F_PJid) values ('001', 'P01', '水龙头', '五金', '个', 1, 35, 35, 1)");
    // A shared meter over two households and one record of its reading, shared as fee rows.
    Exec("insert into t_GTinfo (F_code, F_name, F_type, F_amount, F_memo1, F_XQname) values ('G01', "
         "'公共水表', "
         "'按用量', 2, '', '" +
         a + "')");
    for (int house : {DebtorHouse, OtherDebtorHouse})
        Exec("insert into t_GTdetail (F_code, F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname) values "
             "('G01', " +
             IntToStr(house) + ", '" + a + "', '" + seed::Building(house - 1) + "', '" +
             seed::RoomCode(house - 1) + "', '业主" + IntToStr(house) + "')");
    // The figures must agree: 130 - 100 = 30 units at 3 make 90, split below into two shares of 15
    // units and 45 each. The shares refer back to this record by 00000001 and are flagged paid, so
    // house 7 still owes just three rows.
    Exec("insert into t_wyGTrec (F_GTid, F_GTcode, F_GTname, F_GTtype, F_GThs, F_fromDate, F_toDate, "
         "F_SFdate, "
         "F_Bamount, F_Eamount, F_amount, F_price, F_totalPrice, F_memo1, F_empName, F_operName, F_SFtype, "
         "F_SFname, F_editDate, F_XQname) values ('00000001', 'G01', '公共水表', '按用量', 2, '2026-02-01', "
         "'2026-02-28', '2026-03-31', 100, 130, 30, 3, 90, '二月读数', '张三', 'admin', '按用量', '水费', "
         "'2026-03-01', '" +
         a + "')");
    // Its shares, paid without a receipt of this station's.
    for (int house : {DebtorHouse, OtherDebtorHouse})
        Exec("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, F_SFname, "
             "F_amount, "
             "F_price, F_totalPrice, F_fromDate, F_toDate, F_SFdate, F_editDate, F_JFflag, F_JFcode, F_GTid, "
             "F_GTflag) values (" +
             IntToStr(house) + ", '" + a + "', '" + seed::Building(house - 1) + "', '" +
             seed::RoomCode(house - 1) + "', '业主" + IntToStr(house) +
             "', '按用量', '水费', 15, 3, 45, '2026-02-01', '2026-02-28', '2026-03-31', "
             "'2026-03-01', True, '20260301001', '00000001', 1)");
}

void PrintWalk::Press(TControl* button, const String& menuEntry, std::function<void()> whatFollows,
                      TStepPlace where) {
    // Returns before anything is queued, so a missing button leaves no stale answers for a later
    // step.
    if (!button) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no button to press";
        return;
    }
    // The menu entry is queued ahead of whatFollows, in the order the press will ask for them, and
    // both before the click.
    if (!menuEntry.empty()) User.MenuItem(menuEntry);
    if (whatFollows) whatFollows();
    // A plain press lands 8 pixels from the left edge; a menu press lands 4 from the right, on the
    // arrow. On a button 60 wide that is x = 56.
    if (menuEntry.empty())
        RealClick(button, 8, button->Height() / 2, mbLeft, TShiftState(), where);
    else
        RealClick(button, button->Width() - 4, button->Height() / 2, mbLeft, TShiftState(), where);
}

void PrintWalk::ExpectPreview(TSeenPreview& seen, const String& shot,
                              std::function<void(TvrPreviewForm*)> then, TStepPlace where) {
    // Only queues the callback and returns, so seen must outlive the preview while the other
    // arguments are captured by copy. The trace is created inside the callback because one made
    // outside would be gone by then.
    User.Form([&seen, shot, then, where](TCustomForm* form) {
        const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), shot);
        auto* preview = dynamic_cast<TvrPreviewForm*>(form);
        EXPECT_NE(preview, nullptr) << shot << ": " << (form ? form->ClassName() : String("nothing"));
        if (!preview) return static_cast<int>(mrCancel);
        seen.Shown = preview->Visible();
        EXPECT_TRUE(AwaitWindow(preview, true, where)) << shot;
        TvrPreview* pages = preview->Preview();
        // Both conditions matter: a report not yet started is not running either, and one still
        // running may already have some of its pages.
        Await(
            shot + ": the preview to finish its pages",
            [pages] { return !pages->Running() && pages->PageCount() > 0; }, WalkDeadlineMs, where);
        seen.Pages = PreparedPageCount(preview->Report());
        seen.Text = PreparedText(preview->Report());
        WalkShot("print_" + shot);
        // Runs while the preview is still open, after its text has been kept, so printing from it
        // cannot alter what was recorded.
        if (then) then(preview);
        RealClick(preview->CancelB, where); // 关闭
        EXPECT_NE(preview->ModalResult(), mrNone) << shot << ": the preview stayed open after 关闭";
        // mrNone leaves the result set by the close click in place; if the click set none,
        // mrCancel is returned instead.
        return static_cast<int>(preview->ModalResult() != mrNone ? mrNone : mrCancel);
    });
}

TSeenPreview PrintWalk::LookAtGridPreview(const String& shot, TStepPlace where) {
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), shot);
    TSeenPreview seen;
    TPreviewFormGx* preview = SharedPreviewForm();
    EXPECT_NE(preview, nullptr) << shot;
    if (!preview) return seen;
    Await(
        shot + ": the grid's preview to show its pages",
        [preview] { return preview->Visible() && preview->PreviewGx1->PageCount() > 0; }, WalkDeadlineMs,
        where);
    seen.Shown = preview->Visible();
    TPrinterPreview* recorder = SharedPrinterPreview();
    seen.Pages = recorder->RecordedPageCount();
    // Pages are numbered from 1. Text and Lines are filled together, so entry n of Lines is the
    // nth record in Text.
    for (int page = 1; page <= seen.Pages; ++page)
        for (const TMetaTextRecord& text : recorder->RecordedPage(page)->TextRecords()) {
            seen.Text += text.Text + "\n";
            seen.Lines.push_back(text);
        }
    WalkShot("print_" + shot);
    RealClick(preview->tbClose, where);
    // The form is shared, so returning before it is hidden could let the next look take this
    // preview for its own.
    Await(
        shot + ": the grid's preview to close", [preview] { return !preview->Visible(); }, WalkDeadlineMs,
        where);
    return seen;
}

void PrintWalk::FindDebtor(TfrmWuyeFYjsgl* w, TStepPlace where) {
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "业主7 found");
    ASSERT_TRUE(RealClickToFocus(w->cbbXQname, where));
    RealType(w->cbbXQname, seed::EstateA, where);
    ASSERT_EQ(w->cbbXQname->Text(), seed::EstateA);
    RealKey(w->cbbXQname, VK_TAB, TShiftState(), where);
    ASSERT_TRUE(RealClickToFocus(w->edtQRYcode, where));
    RealType(w->edtQRYcode, "业主7", where);
    ASSERT_EQ(w->edtQRYcode->Text(), "业主7");
    RealClick(w->SpeedButton1, where); // the search
    // Waits for the house and its owed rows, since ticking all before the second list is filled
    // would miss rows.
    ASSERT_TRUE(Await(
        "业主7 and the rows owed to be listed",
        [w] { return w->QryTable->RecordCount() > 0 && w->QryTable1->RecordCount() > 0; }, WalkDeadlineMs,
        where));
    RealClick(w->Button1, where); // 全选
}
