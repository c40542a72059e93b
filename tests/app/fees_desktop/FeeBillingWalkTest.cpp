// A period of one estate billed on a real display with a window manager (Xvfb and openbox, started
// by the test), as a new user: 生成物业费 from the main window, 批量增加记录 for 绿园, a reading typed
// into the grid in grid edit, saved, a row added through the house picker, re-dated, printed to
// the PDF printer. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/FeeWindows.h"
#include "app/fees/uDLGggDateEdit.h"
#include "app/fees/uDLGwyfySCedit.h"
#include "app/fees/uFrmWYFYscEdit1.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "app/registers/RegisterWindows.h"
#include "app/registers/uDLGfcinfoCX.h"

#include "app/core/AppStart.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxSelection.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Input.h"
#include "gui/Printers.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"
#include "app/PrintToPdf.h"

#include <filesystem>

namespace {

class FeeBillingWalk : public FeesWalk {
protected:
    void StartAsNewUser(TStepPlace where = TStepPlace::current()) {
        StartSeeded(where);
        if (HasFatalFailure()) return;
        dmData->RunSQL("insert into T_XQinfo (F_code, F_name) values ('091', '绿园')");
        for (const char* house : {"('绿园', '1', '1-0101', '王一', 86.5, 3, '已入住')",
                                  "('绿园', '1', '1-0102', '王二', 120, 4, '已销售')",
                                  "('绿园', '2', '2-0301', '王三', 65.35, 1, '未销售')"})
            dmData->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_buildArea, F_ZHnum, "
                           "F_curStatus) values " +
                           String(house));
        dmData->RunSQL("insert into T_FYinfo (F_code, F_name, F_SFtype, F_SFprice) values ('012', '车位费', '按自定义', 0)");
        dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_toDate, F_editDate, F_Eamount, "
                       "F_SFtype, F_SFname) select F_ID, '绿园', '1-0101', '2027-02-28', '2027-02-28', 1200.25, "
                       "'按用量', '水费' from T_FCinfo where F_code = '1-0101'");
    }
    TClockOverride Clock{EncodeDate(2027, 3, 31) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(FeeBillingWalk, AnEstatesMeterReadingsGeneratedTypedSavedPickedRedatedPrinted) {
    StartAsNewUser();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    User.Form([&](TCustomForm* form) {
        auto* ledger = dynamic_cast<TfrmWYFYscgl*>(form);
        EXPECT_NE(ledger, nullptr);
        if (!ledger) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(ledger));
        EXPECT_EQ(ledger->Caption(), "应交物业费用管理-->水费");

        // 批量增加记录 for 绿园: the estate typed into the dialog's box.
        User.Form([](TCustomForm* form) {
            auto* dialog = dynamic_cast<TDLGwyfySCedit*>(form);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog));
            TypeOver(dialog->cbbXQname, "绿园");
            RealKey(dialog->cbbXQname, VK_TAB); // out of the box, its completion list closed
            WalkShot("fee_billing_generate");
            RealClick(dialog->btnOk);
            return static_cast<int>(mrNone);
        });
        ClickNamed(ledger, "btnAction1"); // 批量增加记录
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_TRUE(ledger->Pending());
        EXPECT_EQ(ledger->QryTable->RecordCount(), 3);
        EXPECT_EQ(Read("select count(*) from T_wyFYrec where F_toDate = #2027-03-31#"), "0");
        WalkShot("fee_billing_generated");
        ClickNamed(ledger, "btnAction4"); // 保存当前编辑
        EXPECT_FALSE(ledger->Pending());
        EXPECT_EQ(Read("select count(*) from T_wyFYrec where F_toDate = #2027-03-31#"), "3");

        // Grid edit: 1-0101's new reading typed into the usage grid, in its first row.
        ClickNamed(ledger, "btnAction3"); // 网格编辑记录
        ClickCell(ledger->DBGridGx1, "F_Eamount", 0);
        EXPECT_EQ(ledger->QryTable->FieldByName("F_FZcode")->AsString(), "1-0101");
        // F2 opens the cell's editor; the reading typed over its text.
        PressKey(ledger, VK_F2);
        PressKey(ledger, 'A', TShiftState{ssCtrl});
        TypeIntoFocus(ledger, "1234.5");
        WalkShot("fee_billing_reading_typed");
        PressKey(ledger, VK_DOWN);
        ClickNamed(ledger, "btnAction4"); // 保存当前编辑
        EXPECT_FALSE(ledger->Pending());
        EXPECT_EQ(Read("select F_Bamount, F_Eamount, F_amount, F_totalPrice from T_wyFYrec where F_FZcode = '1-0101' "
                       "and F_toDate = #2027-03-31#"),
                  "1200.25|1234.5|34.25|109.6");

        // 按自定义: a row of 车位费 added through the house picker in the quantity editor.
        ChooseEntry(ledger->cbbListType, 3);
        Await("the ledger to show 车位费", [ledger] { return ledger->CurSFname == "车位费"; });
        User.Form([](TCustomForm* form) {
            auto* editor = dynamic_cast<TfrmWYFYscEdit1*>(form);
            EXPECT_NE(editor, nullptr);
            if (!editor) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(editor));
            RealClick(editor->sbFind);
            EXPECT_EQ(editor->edtFZcode->Text(), "1-0102");
            TypeOver(editor->rceAmount, "2");
            TypeOver(editor->cePrice, "3");
            if (editor->CheckBox1->Checked()) RealClick(editor->CheckBox1); // no 连续新增
            EXPECT_FALSE(editor->CheckBox1->Checked());
            WalkShot("fee_billing_editor");
            RealClick(editor->Button1);
            Await("确定 to save the row", [editor] { return editor->ModalResult() == mrOk; });
            return static_cast<int>(mrNone);
        });
        User.Form([](TCustomForm* form) {
            auto* picker = dynamic_cast<TDLGfcinfoCX*>(form);
            EXPECT_NE(picker, nullptr);
            if (!picker) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(picker));
            // 绿园 double-clicked in the tree lists its houses; 1-0102 clicked in the list.
            ClickNode(picker->tvTree, "绿园", true);
            if (!Await("the picker to list 绿园's houses sold (2-0301 is not)", [picker] {
                    return picker->QryTable->Active() && picker->QryTable->RecordCount() == 2;
                }))
                return static_cast<int>(mrCancel);
            ClickCellShowing(picker->DBGridGx1, "1-0102");
            EXPECT_EQ(picker->QryTable->FieldByName("F_code")->AsString(), "1-0102");
            WalkShot("fee_billing_picker");
            RealClick(picker->BitBtn1);
            Await("确定 to close the picker", [picker] { return picker->ModalResult() == mrOk; });
            return static_cast<int>(mrNone);
        });
        RealClick(ledger->tbNew);
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(ledger->QryTable->RecordCount(), 1);

        // Re-dated: the row of the page shown, marked with a click.
        ClickCell(ledger->DBGridGx2, "F_FZcode", 0);
        Await("the row to be marked",
              [ledger] { return ledger->DBGridGx2->SelectedRows()->BookmarkCount() == 1; });
        User.Form([](TCustomForm* form) {
            auto* dialog = dynamic_cast<TDLGggDateEdit*>(form);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog));
            TypeDate(dialog->dtpFromDate, "2027-03-01");
            EXPECT_EQ(dialog->dtpFromDate->Date(), EncodeDate(2027, 3, 1));
            WalkShot("fee_billing_redate");
            RealClick(dialog->btnOk);
            Await("确定 to re-date the row", [dialog] { return dialog->ModalResult() == mrOk; });
            return static_cast<int>(mrNone);
        });
        ClickNamed(ledger, "btnAction2"); // 批量修改日期
        EXPECT_EQ(User.Pending(), 0);
        ClickNamed(ledger, "btnAction4"); // 保存当前编辑
        EXPECT_FALSE(ledger->Pending());
        WalkShot("fee_billing_redated");

        // Printed from 打印's menu; what the preview shows goes to the PDF printer.
        PrintFromMenu(ledger->tbPrint, "物业费用记录列表");
        EXPECT_TRUE(PrintReportToPdf(ledger->vrReport1, ScreenshotFolder() + "fee_billing_list.pdf"));
        RealClick(ledger->tbExit); // 退出
        EXPECT_NE(ledger->ModalResult(), mrNone) << "退出 left the ledger open";
        return static_cast<int>(ledger->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    ClickDesktopButton(303); // 生成物业费
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(Read("select F_FZcode, F_amount, F_totalPrice, F_fromDate, F_OperName from T_wyFYrec where F_SFname = "
                   "'车位费'"),
              "1-0102|2|6|2027-03-01|admin");
    EXPECT_TRUE(FileExists(ScreenshotFolder() + "fee_billing_list.pdf"));
}

} // namespace
