// The fee ledger walked through on a real display with a window manager (Xvfb and openbox,
// started by the test), as a new user on the seeded database: open 生成物业费 from the main
// window, pick a method and an item, search, type a quantity in grid edit, save, delete, print to
// the PDF printer and export. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"

#include "app/fees/FeeWindows.h"
#include "app/fees/uDLGwyfySCedit.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "app/registers/RegisterWindows.h"

#include "app/core/AppStart.h"
#include "app/core/DesktopStandIns.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Input.h"
#include "gui/Printers.h"
#include "gui/Screenshot.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include <filesystem>

namespace {

class FeeLedgerWalk : public FeesWalk {
protected:
    void StartAsNewUser(TStepPlace where = TStepPlace::current()) {
        StartSeeded(where);
        if (HasFatalFailure()) return;
        // Two houses' rows of the area item this month, one of the meter item.
        for (const char* values :
             {"(1, '阳光小区', '1号楼', 'A101', '业主1', '按面积', '物业费', 0, 0, 0, 1.5, 0, '2027-05-03', "
              "'2027-04-01', '2027-04-30', '2027-05-31')",
              "(3, '阳光小区', '2号楼', 'A102', '业主3', '按面积', '物业费', 0, 0, 80, 1.5, 120, "
              "'2027-05-04', '2027-04-01', '2027-04-30', '2027-05-31')",
              "(5, '阳光小区', '3号楼', 'A103', '业主5', '按用量', '水费', 1200.25, 1200.25, 0, 0.5, 0, "
              "'2027-05-05', '2027-04-01', '2027-04-30', '2027-05-31')"})
            dmData->RunSQL(
                "insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, "
                "F_SFname, F_Bamount, F_Eamount, F_amount, F_price, F_totalPrice, F_editDate, F_fromDate, "
                "F_toDate, "
                "F_SFdate) values " +
                String(values));
    }
    // The charging method chosen from its box's list (the method index 0 按用量, 1 按面积), and
    // the ledger showing the item.
    static void ChooseMethod(TfrmWYFYscgl* ledger, int method, const String& caption,
                             TStepPlace where = TStepPlace::current()) {
        ChooseEntry(ledger->cbbListType, method, where);
        Await(
            "the ledger to show " + caption, [ledger, caption] { return ledger->Caption() == caption; },
            WalkDeadlineMs, where);
    }
    TClockOverride Clock{EncodeDate(2027, 5, 31) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(FeeLedgerWalk, AnAreaFeeTypedInTheGridSavedDeletedPrintedAndExported) {
    StartAsNewUser();
    const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
    User.Form([&](TCustomForm* form) {
        auto* ledger = dynamic_cast<TfrmWYFYscgl*>(form);
        EXPECT_NE(ledger, nullptr);
        if (!ledger) return static_cast<int>(mrCancel);
        EXPECT_EQ(frmWYFYscgl, ledger);
        EXPECT_TRUE(AwaitWindow(ledger));
        EXPECT_EQ(ledger->Caption(), "应交物业费用管理-->水费");
        WalkShot("fee_ledger_open");

        // The area item: the second method.
        ChooseMethod(ledger, 1, "应交物业费用管理-->物业费");
        EXPECT_EQ(ledger->Caption(), "应交物业费用管理-->物业费");
        EXPECT_EQ(ledger->QryTable->RecordCount(), 2);
        // A search by room code (the first search column), typed.
        ChooseEntry(ledger->ComboBox1, 0);
        if (!RealClickToFocus(ledger->Edit1)) return static_cast<int>(mrCancel);
        RealType(ledger->Edit1, "A102");
        EXPECT_EQ(ledger->QryTable->RecordCount(), 1);
        WalkShot("fee_ledger_search");
        for (int i = 0; i < 4; ++i)
            RealKey(ledger->Edit1, VK_BACK);
        EXPECT_EQ(ledger->Edit1->Text(), "");
        EXPECT_EQ(ledger->QryTable->RecordCount(), 2);

        // Grid edit: 65.35 typed as the first house's quantity at 1.5.
        ClickNamed(ledger, "btnAction3"); // 网格编辑记录
        EXPECT_FALSE(ledger->ToolBar1->Visible());
        ClickCell(ledger->DBGridGx2, "F_amount", 0);
        EXPECT_NE(ledger->DBGridGx2->SelectedField(), nullptr);
        if (!ledger->DBGridGx2->SelectedField()) return static_cast<int>(mrCancel);
        EXPECT_EQ(ledger->DBGridGx2->SelectedField()->FieldName(), "F_amount");
        TypeIntoFocus(ledger, "65.35");
        WalkShot("fee_ledger_typing");
        PressKey(ledger, VK_DOWN);
        WalkShot("fee_ledger_grid_edit");
        ClickNamed(ledger, "btnAction4"); // 保存当前编辑
        EXPECT_FALSE(ledger->Pending());
        EXPECT_EQ(Read("select F_amount, F_totalPrice from T_wyFYrec where F_FZcode = 'A101'"),
                  "65.35|98.03");
        EXPECT_TRUE(ledger->ToolBar1->Visible());
        WalkShot("fee_ledger_saved");

        // Printed to the PDF printer in the three formats, exported.
        const auto printTo = [ledger](const String& name) {
            TvrReport* report = ledger->vrReport1;
            report->PrintOptions()->Printer = TPrinter::PdfPrinterName;
            report->PrintOptions()->ShowDialog = false;
            report->PrintOptions()->OutputFileName = ScreenshotFolder() + name;
            EXPECT_GT(static_cast<TvrPreviewPages*>(report->PreparedPages())->GetPageCount(), 0) << name;
            EXPECT_TRUE(report->PreparedPages()->SendToPrinter()) << name;
        };
        PrintFromMenu(ledger->tbPrint, "物业费用记录列表");
        printTo("fee_ledger_list.pdf");
        PrintFromMenu(ledger->tbPrint, "应交物业费用表格");
        printTo("fee_ledger_table2.pdf");
        RealClick(ledger->ToolButton1); // 导出

        ChooseMethod(ledger, 0, "应交物业费用管理-->水费"); // the meter page
        PrintFromMenu(ledger->tbPrint, "应交物业费用表格");
        printTo("fee_ledger_table1.pdf");
        ChooseMethod(ledger, 1, "应交物业费用管理-->物业费");

        // The second row deleted after the question.
        const TRect second = ledger->DBGridGx2->CellScreenRect(ledger->DBGridGx2->IndicatorOffset(),
                                                               ledger->DBGridGx2->TitleOffset() + 1);
        RealClick(ledger->DBGridGx2, (second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
        EXPECT_EQ(ledger->QryTable->RecNo(), 2);
        User.Answer(IDOK);
        RealClick(ledger->tbDel); // 删除
        EXPECT_EQ(ledger->QryTable->RecordCount(), 1);
        WalkShot("fee_ledger_deleted");
        RealClick(ledger->tbExit); // 退出
        EXPECT_NE(ledger->ModalResult(), mrNone) << "退出 left the ledger open";
        return static_cast<int>(ledger->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(303)); // 生成物业费
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(frmWYFYscgl, nullptr);
    EXPECT_EQ(Read("select count(*) from T_wyFYrec where F_SFtype = '按面积'"), "1");
    Await("the desktop to be asked to open the workbook", [&] { return FileExists(desktop.OpenedRecord()); });
    EXPECT_TRUE(FileExists(ScreenshotFolder() + "fee_ledger_list.pdf"));
}

// An estate's metered fees generated with 批量增加记录, saved, and the new readings typed in grid edit
// key by key with Enter between them: usage and amount due change in the row at once, the grid
// keeps the focus, and the saved rows read back from the database.
TEST_F(FeeLedgerWalk, MeteredFeesGeneratedThenReadingsTypedWithEnterBetweenThem) {
    StartAsNewUser();
    // The first house's reading of last month: its new row starts from it.
    dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, F_SFname, "
                   "F_Bamount, F_Eamount, F_amount, F_price, F_totalPrice, F_editDate, F_fromDate, F_toDate, "
                   "F_SFdate) values (1, '阳光小区', '1号楼', '101', '业主1', '按用量', '水费', 1100, 1200.25, "
                   "100.25, 3.2, 320.8, '2027-04-30', '2027-03-31', '2027-04-30', '2027-05-31')");
    const String estateHouses = Read("select count(*) from T_FCinfo where F_XQname = '阳光小区'");
    User.Form([&](TCustomForm* form) {
        auto* ledger = dynamic_cast<TfrmWYFYscgl*>(form);
        EXPECT_NE(ledger, nullptr);
        if (!ledger) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(ledger));
        EXPECT_EQ(ledger->Caption(), "应交物业费用管理-->水费");
        EXPECT_EQ(ledger->QryTable->RecordCount(), 1); // A103 of the start
        // 批量增加记录 for 阳光小区: the dialog typed into and confirmed.
        User.Form([&](TCustomForm* inner) {
            auto* dialog = dynamic_cast<TDLGwyfySCedit*>(inner);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog));
            EXPECT_TRUE(RealClickToFocus(dialog->cbbXQname));
            RealType(dialog->cbbXQname, "阳光小区");
            WalkShot("fee_ledger_generate");
            RealClick(dialog->btnOk);
            return static_cast<int>(dialog->ModalResult());
        });
        ClickNamed(ledger, "btnAction1");
        EXPECT_EQ(ledger->QryTable->RecordCount(), 1 + StrToInt(estateHouses));
        EXPECT_TRUE(ledger->Pending());
        EXPECT_TRUE(ledger->DBGridGx1->ReadOnly()) << "generated rows are reviewed, then saved";
        WalkShot("fee_ledger_generated");
        ClickNamed(ledger, "btnAction4"); // 保存当前编辑
        EXPECT_FALSE(ledger->Pending());
        EXPECT_EQ(Read("select count(*) from T_wyFYrec where F_SFname = '水费' and F_editDate = #2027-05-31#"),
                  estateHouses);

        // 网格编辑记录, the first new row's 本次读数 clicked, three readings typed with Enter.
        ClickNamed(ledger, "btnAction3");
        TDBGridGx* grid = ledger->DBGridGx1;
        // House 1's new row (1号楼, room 101, this period's), the grid turned to it with the wheel.
        const int newRow = ScrollToRowWith(grid, {seed::Building(0), seed::RoomCode(0), "2027-05-31"});
        if (newRow < 0) return static_cast<int>(mrCancel);
        ClickCell(grid, "F_Eamount", newRow);
        EXPECT_EQ(ledger->QryTable->FieldByName("F_mainID")->AsInteger(), 1);
        EXPECT_EQ(grid->SelectedField()->FieldName(), "F_Eamount");
        const struct {
            const char* Reading;
            const char* Usage;
            const char* Due;
        } readings[] = {{"1234.5", "34.25", "￥109.60"}, {"18.5", "18.5", "￥59.20"}, {"1210", "9.75", "￥31.20"}};
        for (const auto& r : readings) {
            SCOPED_TRACE(r.Reading);
            TypeIntoFocus(ledger, r.Reading);
            if (String(r.Reading) == "1234.5") WalkShot("fee_ledger_reading_typed");
            PressKey(ledger, VK_RETURN);
            EXPECT_TRUE(ledger->ActiveControl() == grid || grid->ContainsControl(ledger->ActiveControl()));
            EXPECT_EQ(grid->SelectedField()->FieldName(), "F_amount") << "Enter moved to the next cell";
            EXPECT_EQ(grid->ColumnByFieldName("F_amount")->CurrentCellText(), r.Usage);
            EXPECT_EQ(grid->ColumnByFieldName("F_totalPrice")->CurrentCellText(), r.Due);
            if (String(r.Reading) == "1234.5") WalkShot("fee_ledger_reading_entered");
            // The next row's reading: one row down, one cell back (Left would move the caret in
            // the cell editor that followed to the next cell).
            PressKey(ledger, VK_DOWN);
            PressKey(ledger, VK_TAB, TShiftState{ssShift});
        }
        WalkShot("fee_ledger_readings");
        ClickNamed(ledger, "btnAction4");
        EXPECT_FALSE(ledger->Pending());
        WalkShot("fee_ledger_readings_saved");
        RealClick(ledger->tbExit); // 退出
        EXPECT_NE(ledger->ModalResult(), mrNone) << "退出 left the ledger open";
        return static_cast<int>(ledger->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(303));
    EXPECT_EQ(User.Pending(), 0);
    // The rows read back: houses 1 and 5 from their last readings, house 3 from 0.
    EXPECT_EQ(Read("select F_Bamount, F_Eamount, F_amount, F_totalPrice from T_wyFYrec where F_SFname = '水费' and "
                   "F_editDate = #2027-05-31# and F_Eamount <> F_Bamount order by F_ID"),
              "1200.25|1234.5|34.25|109.6|0|18.5|18.5|59.2|1200.25|1210|9.75|31.2");
    EXPECT_EQ(Read("select count(*) from T_wyFYrec where F_SFname = '水费' and F_editDate = #2027-05-31#"),
              estateHouses);
}

} // namespace
