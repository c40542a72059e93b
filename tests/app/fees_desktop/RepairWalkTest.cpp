// The repair register walked through on a real display with a window manager (Xvfb and openbox,
// started by the test), as a new user on the seeded database: open 报修管理 from the main window,
// add a repair with a part picked in the picker and one typed by code, see the stock drop in the
// spare-part list, delete the repair and see the stock back, print both layouts to the PDF printer.
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "app/RegisterSeed.h"
#include "app/PreviewAnswer.h"
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"

#include "app/fees/FeeWindows.h"
#include "app/fees/uDLGpjInfoXZ.h"
#include "app/fees/uFrmCltBXGL.h"
#include "app/fees/uFrmCltBXedit.h"
#include "app/registers/RegisterWindows.h"
#include "app/registers/uFrmPJdepotGL.h"

#include "app/core/AppStart.h"
#include "app/core/FormControls.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/Forms.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/Printers.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include <filesystem>

namespace {

class RepairWalk : public FeesWalk {
protected:
    void StartAsNewUser(TStepPlace where = TStepPlace::current()) {
        StartSeeded(where);
        if (HasFatalFailure()) return;
        dmData->RunSQL("insert into T_PJinfo (F_code, F_name, F_type, F_spec, F_unit, F_address, F_price1, F_price2, "
                       "F_amount, F_XQname) values ('P03', '水管', '五金', 'DN20', '米', '宁波', 12.5, 8, 10, '" +
                       seed::EstateA + "')");
    }
    // The footers of 数量 and 金额 as the grid shows them.
    static String Footers(TDBGridGx* grid) {
        return grid->FooterValueText(0, grid->ColumnByFieldName("F_amount")) + " / " +
               grid->FooterValueText(0, grid->ColumnByFieldName("F_totalprice"));
    }
    // The spare-part list opened from the main window: the stock of the parts as it lists them.
    String ListedStock(const String& shot, TStepPlace where = TStepPlace::current()) {
        String stock;
        User.Form([&](TCustomForm* form) {
            auto* parts = dynamic_cast<TfrmPJdepotGL*>(form);
            EXPECT_NE(parts, nullptr);
            if (!parts) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(parts, true, where));
            for (const char* code : {"P01", "P03"}) {
                EXPECT_TRUE(parts->QryTable->Locate("F_code", code));
                stock += String(stock.empty() ? "" : "|") + parts->QryTable->FieldByName("F_amount")->AsString();
            }
            WalkShot(shot);
            return static_cast<int>(mrCancel);
        });
        // Opened in code: the walk is about the repair, the list only shows the stock it moved.
        FrmMain->ActionOf(206)->Execute();
        return stock;
    }
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(RepairWalk, ARepairWithPickedAndTypedPartsMovesTheStockAndItsDeleteGivesItBack) {
    StartAsNewUser();
    ASSERT_EQ(ListedStock("repair_parts_before"), "50|10");
    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmCltBXGL*>(form);
        EXPECT_NE(reg, nullptr);
        if (!reg) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(reg));
        EXPECT_EQ(reg->Caption(), "用户报修管理");
        WalkShot("repair_register_open");
        User.Form([&](TCustomForm* inner) {
            auto* d = dynamic_cast<TfrmCltBXedit*>(inner);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d));
            EXPECT_EQ(d->Caption(), "住户报修记录 - 新增");
            EXPECT_EQ(d->edtCode->Text(), "001");
            if (d->CheckBox1->Checked())
                RealClick(d->CheckBox1, 6, d->CheckBox1->Height() / 2); // 连续新增 off
            EXPECT_FALSE(d->CheckBox1->Checked());
            // A click of the mouse in 业主姓名 gives it the keyboard, and the name is typed there.
            RealClick(d->edtFZname);
            EXPECT_TRUE(d->edtFZname->Focused());
            EXPECT_EQ(d->ActiveControl(), d->edtFZname);
            RealType(d->edtFZname, "张三");
            EXPECT_EQ(d->edtFZname->Text(), "张三");
            EXPECT_TRUE(RealClickToFocus(d->Memo1));
            RealType(d->Memo1, "厨房水龙头漏水");
            // The part picker from 新增: 水龙头 of 阳光小区 picked with 确定, then 关闭.
            User.Form([&](TCustomForm* pickerForm) {
                auto* picker = dynamic_cast<TDLGpjInfoXZ*>(pickerForm);
                EXPECT_NE(picker, nullptr);
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(picker));
                WalkShot("repair_picker");
                // 水龙头's row clicked in the list.
                ClickCellShowing(picker->DBGridGx1, "P01");
                EXPECT_EQ(picker->QryTable->FieldByName("F_code")->AsString(), "P01");
                RealClick(picker->BitBtn1);
                WalkShot("repair_picker_picked");
                RealClick(picker->BitBtn2);
                return static_cast<int>(picker->ModalResult());
            });
            RealClick(d->btnAdd);
            // A second line typed by code in the grid (Insert, the code clicked and typed); Enter
            // looks it up.
            TADOQuery* lines = d->Register()->QryDetail;
            TDBGridGx* grid = d->DBGridGx1;
            EXPECT_EQ(lines->RecordCount(), 1);
            ClickCell(grid, "F_PJcode", 0);
            PressKey(d, VK_INSERT);
            EXPECT_EQ(lines->State(), dsInsert);
            ClickCell(grid, "F_PJcode", grid->DataLink()->ActiveRecord());
            TypeIntoFocus(d, "P03");
            WalkShot("repair_dialog_typed");
            PressKey(d, VK_RETURN);
            EXPECT_EQ(lines->FieldByName("F_PJname")->AsString(), "水管");
            WalkShot("repair_dialog_lines");
            RealClick(d->Button1);
            return static_cast<int>(d->ModalResult());
        });
        RealClick(reg->tbNew);
        EXPECT_EQ(reg->QryTable->RecordCount(), 1);
        EXPECT_EQ(reg->QryDetail->RecordCount(), 2);
        WalkShot("repair_register_saved");
        RealClick(reg->tbExit);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(307);
    EXPECT_EQ(Read("select F_FZname, F_memo1, F_wlPrice, F_totalprice from t_ZHBX"), "张三|厨房水龙头漏水|47.5|47.5");
    EXPECT_EQ(ListedStock("repair_parts_after_save"), "49|9");

    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmCltBXGL*>(form);
        if (!reg) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(reg));
        const auto printTo = [reg](const String& name) {
            TvrReport* report = reg->vrReport1;
            report->PrintOptions()->Printer = TPrinter::PdfPrinterName;
            report->PrintOptions()->ShowDialog = false;
            report->PrintOptions()->OutputFileName = ScreenshotFolder() + name;
            EXPECT_GT(static_cast<TvrPreviewPages*>(report->PreparedPages())->GetPageCount(), 0) << name;
            EXPECT_TRUE(report->PreparedPages()->SendToPrinter()) << name;
        };
        // Each layout chosen from the drop-down of 打印; the entry runs once the menu has closed,
        // so its preview comes after the click.
        const auto printFromTheDropDown = [&](const String& entry) {
            User.MenuItem(entry).Form(BuildAndClosePreview());
            RealClick(reg->tbPrint, reg->tbPrint->Width() - 4, reg->tbPrint->Height() / 2);
            Await("the preview of " + entry, [&] { return User.Pending() == 0; });
        };
        printFromTheDropDown("打印报修统计列表");
        printTo("repair_list.pdf");
        printFromTheDropDown("打印报修申报表格");
        printTo("repair_form.pdf");
        User.Answer(IDYES); // 真的要删除当前报修单号为001报修记录吗？
        RealClick(reg->tbDel);
        EXPECT_EQ(reg->QryTable->RecordCount(), 0);
        WalkShot("repair_register_deleted");
        RealClick(reg->tbExit);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(307);
    EXPECT_EQ(ListedStock("repair_parts_after_delete"), "50|10");
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_TRUE(FileExists(ScreenshotFolder() + "repair_list.pdf"));
}

// A repair whose 故障现象 holds a megabyte on one line (stored by another program): 修改 clicked
// with the mouse opens its dialog at once, its memo holding what the box holds, and the user is
// told that the rest is not shown (the time it takes is measured by bench_app's RepairMemoBench).
TEST_F(RepairWalk, AStoredMegabyteMemoOpensHeldToItsBoxAndSaysSo) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    StartAsNewUser();
    const String megabyte(1024 * 1024, 'a');
    ASSERT_TRUE(
        dmData->RunSQL("insert into T_ZHBX (F_code, F_FZname, F_memo1, F_memo2) values ('001', '张三', '" +
                       megabyte + "', '已修好')"));
    String shown, kept;
    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmCltBXGL*>(form);
        EXPECT_NE(reg, nullptr);
        if (!reg) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(reg));
        EXPECT_EQ(reg->QryTable->RecordCount(), 1);
        User.Answer(IDOK); // the memo was cut
        User.Form([&](TCustomForm* inner) {
            auto* d = dynamic_cast<TfrmCltBXedit*>(inner);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d));
            shown = d->Memo1->Text();
            kept = d->Memo2->Text();
            WalkShot("repair_megabyte_memo");
            return static_cast<int>(mrCancel);
        });
        RealClick(reg->tbEdit);
        RealClick(reg->tbExit);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(307);
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(shown, megabyte.substr(0, MemoFieldChars));
    EXPECT_EQ(kept, "已修好");
    std::vector<String> told;
    for (const auto& request : User.Requests())
        if (!request.Text.empty()) told.push_back(request.Text);
    EXPECT_EQ(told, std::vector<String>{MemoCutMessage("故障现象：")});
}

// The material lines as a user types them: a part code typed into the empty grid and Enter start
// the first line, Insert the second; the footers equal the lines after every committed cell; a
// negative quantity is refused at 确定 and, once mended, the save lowers the stock.
TEST_F(RepairWalk, LinesTypedIntoTheEmptyGridAndByInsertAndANegativeQuantityRefused) {
    StartAsNewUser();
    ASSERT_EQ(ListedStock("repair_typed_parts_before"), "50|10");
    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmCltBXGL*>(form);
        EXPECT_NE(reg, nullptr);
        if (!reg) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(reg));
        User.Form([&](TCustomForm* inner) {
            auto* d = dynamic_cast<TfrmCltBXedit*>(inner);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d));
            RealClick(d->CheckBox1, 6, d->CheckBox1->Height() / 2); // 连续新增 off
            EXPECT_TRUE(RealClickToFocus(d->edtFZname));
            TypeIntoFocus(d, "张三");
            EXPECT_EQ(d->edtFZname->Text(), "张三");
            TDBGridGx* grid = d->DBGridGx1;
            TADOQuery* lines = d->Register()->QryDetail;
            EXPECT_TRUE(lines->IsEmpty());
            ClickCell(grid, "F_PJcode", 0);
            TypeIntoFocus(d, "P03");
            WalkShot("repair_typed_code");
            PressKey(d, VK_RETURN);
            EXPECT_EQ(grid->ColumnByFieldName("F_PJname")->CurrentCellText(), "水管");
            EXPECT_EQ(Footers(grid), "1 / ￥12.50");
            PressKey(d, VK_RETURN); // past 品牌 to 数量
            EXPECT_EQ(grid->SelectedField()->FieldName(), "F_amount");
            TypeIntoFocus(d, "3");
            PressKey(d, VK_RETURN);
            EXPECT_EQ(grid->ColumnByFieldName("F_totalprice")->CurrentCellText(), "￥37.50");
            EXPECT_EQ(Footers(grid), "3 / ￥37.50");
            // A second line by Insert, its code clicked and typed.
            PressKey(d, VK_INSERT);
            EXPECT_EQ(lines->State(), dsInsert);
            ClickCell(grid, "F_PJcode", grid->DataLink()->ActiveRecord());
            TypeIntoFocus(d, "P01");
            PressKey(d, VK_RETURN);
            EXPECT_EQ(grid->ColumnByFieldName("F_PJname")->CurrentCellText(), "水龙头");
            EXPECT_EQ(lines->RecordCount(), 2);
            EXPECT_EQ(Footers(grid), "4 / ￥72.50");
            PressKey(d, VK_RETURN);
            TypeIntoFocus(d, "-2");
            PressKey(d, VK_RETURN);
            EXPECT_EQ(Footers(grid), "1 / -￥32.50");
            WalkShot("repair_negative_quantity");
            // 确定 refuses it and puts the cell of the quantity in front of the user.
            User.Answer(IDOK);
            RealClick(d->Button1, d->Button1->Width() / 2, d->Button1->Height() / 2);
            EXPECT_EQ(User.Requests().back().Text, "配件数量必须大于0，请检查！");
            EXPECT_EQ(d->ModalResult(), mrNone);
            EXPECT_EQ(grid->SelectedField()->FieldName(), "F_amount");
            EXPECT_EQ(lines->FieldByName("F_PJcode")->AsString(), "P01");
            TypeIntoFocus(d, "2");
            PressKey(d, VK_RETURN);
            EXPECT_EQ(Footers(grid), "5 / ￥107.50");
            WalkShot("repair_typed_lines");
            RealClick(d->Button1, d->Button1->Width() / 2, d->Button1->Height() / 2);
            return static_cast<int>(d->ModalResult());
        });
        RealClick(reg->tbNew, reg->tbNew->Width() / 2, reg->tbNew->Height() / 2);
        EXPECT_EQ(reg->QryTable->RecordCount(), 1);
        EXPECT_EQ(reg->QryDetail->RecordCount(), 2);
        WalkShot("repair_typed_saved");
        RealClick(reg->tbExit);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(307);
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(Read("select F_PJcode, F_amount, F_totalprice from t_ZHBXdetail order by F_PJcode"),
              "P01|2|70|P03|3|37.5");
    EXPECT_EQ(Read("select F_FZname, F_wlPrice, F_totalprice from t_ZHBX"), "张三|107.5|107.5");
    EXPECT_EQ(ListedStock("repair_typed_parts_after"), "48|7");
}

} // namespace
