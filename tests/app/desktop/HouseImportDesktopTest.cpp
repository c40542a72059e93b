// The house import on a real display with a window manager, as a new user on the registers'
// seed: opened from its menu, its four pages walked with the buttons, preview rows marked on the
// indicator with Ctrl and Shift, the workbook chosen by typing its path in the file dialog.
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "MenuEntry.h"
#include "RealInput.h"
#include "TempDir.h"
#include "WalkSteps.h"
#include "XServer.h"
#include "XlsFixture.h"
#include "app/HouseWorkbook.h"
#include "app/RegisterSeed.h"
#include "app/core/StartupFixture.h"

#include "app/core/AppStart.h"
#include "app/core/DataDm.h"
#include "app/core/HouseChecks.h"
#include "app/core/uFrmExcelImport.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxColumns.h"
#include "grid/DBGridGxSelection.h"
#include "gui/ControlShot.h"
#include "gui/DialogWatch.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"

namespace {

// The rows of a query, their values joined by ":" and the rows by ",".
String JoinedRows(const String& sql) {
    TADOQuery q;
    q.SetConnection(dmData->ADOcnn());
    q.SQL()->SetText(sql);
    q.Open();
    String rows;
    for (q.First(); !q.Eof(); q.Next()) {
        String row;
        for (int k = 0; k < q.FieldCount(); ++k)
            row += (k ? ":" : "") + q.Fields()[k]->AsString();
        rows += (rows.empty() ? "" : ",") + row;
    }
    return rows;
}

void ImportShot(const String& name) {
    AwaitScreenAtRest();
    SaveScreenAsPng(ScreenshotFolder() + name + ".png");
}

class HouseImportWalk : public Startup {
protected:
    // Logs in as admin, shows the main window once the window manager has it, and gives the
    // menu entry 导入住户信息 (null when it is missing).
    TMenuItem* StartAtTheImportEntry() {
        User.Form(Login("admin", {""}));
        if (!StartOrvanta()) return nullptr;
        FrmMain->Show();
        if (!AwaitWindow(FrmMain)) return nullptr;
        return FrmMain->mnuTop[0]->Find("导入住户信息");
    }
};

TEST_F(HouseImportWalk, TheFourPagesFromTheMenu) {
    Connect();
    seed::SeedRegisters(Dm->ADOcnn());
    Dm.reset();
    // The sample's titles, six houses of a new building.
    const String book = Prog() + "houses.xls";
    TXlsSheet sheet{"房屋", {{XlsText("小区名称"), XlsText("楼幢号"), XlsText("单元"), XlsText("房间编号"),
                              XlsText("楼层"), XlsText("建筑面积"), XlsText("业主姓名"), XlsText("联系手机")}}};
    for (int i = 0; i < 6; ++i)
        sheet.Rows.push_back({XlsText(seed::EstateA), XlsText("8号楼"), XlsText("1单元"),
                              XlsText(std::to_string(801 + i)), XlsText("8"), XlsNumber(80 + i * 0.5),
                              XlsText("业主" + std::to_string(i + 1)), XlsNumber(13800138000.0 + i)});
    ASSERT_TRUE(WriteXls(book, {{"说明", {{XlsText("请在房屋表中填写")}}}, sheet}));

    TMenuItem* item = StartAtTheImportEntry();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->Visible());
    ASSERT_TRUE(item->Enabled());
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmExcelImport*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        EXPECT_EQ(w->Caption(), "Excel 数据导入");
        EXPECT_EQ(w->edtSample->Text(), Prog() + "sample.xls");
        TypeOverAndLeave(w->edtXlsFileName, book);
        ImportShot("import_1_prepare");
        RealClick(w->btnNext);
        EXPECT_EQ(w->Step(), 1);
        ChooseEntry(w->cbbSheet, String("房屋"));
        ImportShot("import_2_sheet");
        RealClick(w->btnNext);
        EXPECT_EQ(w->Step(), 2);
        // The map: the workbook lacks most titles; only those it has stay.
        TADOQuery* map = w->QryTable2;
        for (map->First(); !map->Eof(); map->Next()) {
            const String column = map->FieldByName("F_Field")->AsString();
            if (w->QryTable1->FindField(column)) continue;
            map->Edit();
            map->FieldByName("F_Field")->SetAsString("");
            map->Post();
        }
        map->First();
        ImportShot("import_3_map");
        RealClick(w->btnNext);
        EXPECT_EQ(w->Step(), 3);
        EXPECT_EQ(w->QryTable3->RecordCount(), 6);
        // Ctrl marks rows 2 and 4, Shift extends from 4 to 6.
        TDBGridGx* grid = w->DBGridGx3;
        const auto click = [grid](int row, TShiftState shift) {
            const TRect cell = grid->CellScreenRect(0, row);
            RealClick(grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2, mbLeft, shift);
        };
        click(2, TShiftState{ssCtrl});
        click(4, TShiftState{ssCtrl});
        click(6, TShiftState{ssShift});
        EXPECT_EQ(grid->SelectedRows()->BookmarkCount(), 4); // rows 2, 4, 5 and 6
        ImportShot("import_4_preview");
        RealClick(w->btnNext);
        return static_cast<int>(mrNone);
    });
    User.Answer(IDOK); // 导入非常成功
    ChooseMenuEntry(item);
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(User.Requests().back().Text, MsgImportDone + "\n共导入6行。");
    EXPECT_EQ(dmData->GetInteger("select count(*) from T_FCinfo where F_LDcode = '8号楼'"), 6);
}

// A row the database refuses (its room code taken by the row before) is corrected in the
// preview as a user does it: a click on its 房间编号 cell, the new code typed, Enter, 完成.
TEST_F(HouseImportWalk, ARefusedRowIsCorrectedByTypingInThePreview) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    Connect();
    seed::SeedRegisters(Dm->ADOcnn());
    Dm.reset();
    const String book = Prog() + "refused.xls";
    TXlsSheet sheet{"房屋", {{XlsText("小区名称"), XlsText("楼幢号"), XlsText("房间编号"), XlsText("业主姓名")}}};
    for (const char* owner : {"业主甲", "业主乙"})
        sheet.Rows.push_back({XlsText(seed::EstateA), XlsText("7号楼"), XlsText("701"), XlsText(owner)});
    ASSERT_TRUE(WriteXls(book, {sheet}));

    TMenuItem* item = StartAtTheImportEntry();
    ASSERT_NE(item, nullptr);
    String shownCode;
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmExcelImport*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        TypeOverAndLeave(w->edtXlsFileName, book);
        for (int step = 1; step <= 3; ++step) {
            RealClick(w->btnNext);
            EXPECT_EQ(w->Step(), step) << step;
            if (step != 2) continue;
            TADOQuery* map = w->QryTable2;
            for (map->First(); !map->Eof(); map->Next()) {
                if (w->QryTable1->FindField(map->FieldByName("F_Field")->AsString())) continue;
                map->Edit();
                map->FieldByName("F_Field")->SetAsString("");
                map->Post();
            }
            map->First();
        }
        // 完成: the second row is refused and stays current.
        RealClick(w->btnNext);
        EXPECT_EQ(w->Step(), 3);
        EXPECT_EQ(w->QryTable3->RecNo(), 2);
        TDBGridGx* grid = w->DBGridGx3;
        int column = -1;
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->ColumnAt(i)->FieldName() == "F_code") column = i + 1;
        EXPECT_GT(column, 0);
        if (column <= 0) return static_cast<int>(mrCancel);
        const TRect cell = grid->CellScreenRect(column, 2);
        RealClick(grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        RealType(grid, "702\n");
        shownCode = w->QryTable3->FieldByName("F_code")->AsString();
        ImportShot("import_refused_corrected");
        RealClick(w->btnNext);
        return static_cast<int>(mrNone);
    });
    User.Answer(IDOK); // 房间编号重复
    User.Answer(IDOK); // 导入非常成功
    ChooseMenuEntry(item);
    EXPECT_EQ(User.Pending(), 0);
    // The messages, after the login and the wizard's window.
    std::vector<String> messages;
    for (const auto& request : User.Requests())
        if (!request.Text.empty()) messages.push_back(request.Text);
    EXPECT_EQ(messages, (std::vector<String>{MsgHouseCodeTaken, MsgImportDone + "\n共导入2行。"}));
    EXPECT_EQ(shownCode, "702");
    EXPECT_EQ(JoinedRows("select F_code, F_FZname from T_FCinfo where F_LDcode = '7号楼' order by F_ID"),
              "701:业主甲,702:业主乙");
}

// The user types the workbook's path, clicks 下一步 through the pages and 完成: a text "1,234.5"
// in the third house's 建筑面积 is named by the preview (row, column, value, why) and again by the
// verdict, which says that two houses were written and which rows were not.
TEST_F(HouseImportWalk, ATextInANumberColumnIsNamedByThePreviewAndTheVerdict) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    Connect();
    seed::SeedRegisters(Dm->ADOcnn());
    Dm.reset();
    const String book = Prog() + "houses.xls";
    TXlsSheet sheet{"房屋", {Titles}};
    for (int i = 0; i < 7; ++i)
        sheet.Rows.push_back(
            House(std::to_string(801 + i), seed::EstateA, "8号楼", 80 + i, "8", "业主" + std::to_string(i)));
    sheet.Rows[3][static_cast<size_t>(TitleIndex("建筑面积"))] = XlsText("1,234.5");
    ASSERT_TRUE(WriteXls(book, {sheet}));

    TMenuItem* item = StartAtTheImportEntry();
    ASSERT_NE(item, nullptr);
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmExcelImport*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        EXPECT_TRUE(RealClickToFocus(w->edtXlsFileName));
        RealType(w->edtXlsFileName, book);
        EXPECT_EQ(w->edtXlsFileName->Text(), book);
        for (int step = 1; step <= 3; ++step) {
            if (step == 3) User.Answer(IDOK); // the preview's message
            RealClick(w->btnNext);
            EXPECT_EQ(w->Step(), step) << step;
        }
        ImportShot("import_stopped_preview");
        EXPECT_EQ(w->QryTable3->RecordCount(), 2);
        User.Answer(IDOK); // the verdict
        RealClick(w->btnNext);
        return static_cast<int>(mrNone);
    });
    ChooseMenuEntry(item);
    EXPECT_EQ(User.Pending(), 0);
    std::vector<String> told;
    for (const auto& request : User.Requests())
        if (request.Kind == TInteractionKind::MessageBox) told.push_back(request.Text);
    EXPECT_EQ(told,
              (std::vector<String>{
                  "字段“建筑面积”出错：第4行的值“1,234.5”不是有效的数字！\n第4至8行没有读入预览，不会导入。",
                  "导入了2行，第4至8行没有导入：\n字段“建筑面积”出错：第4行的值“1,234.5”不是有效的数字。"}));
    EXPECT_EQ(JoinedRows("select F_code from T_FCinfo where F_LDcode = '8号楼' order by F_ID"),
              "801,802");
}

// A damaged workbook (cut short) typed on the first page: 下一步 says that it cannot be read and
// why in the program's words alone, and the first page stays.
TEST_F(HouseImportWalk, ADamagedWorkbookIsSaidToBeUnreadable) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    Connect();
    seed::SeedRegisters(Dm->ADOcnn());
    Dm.reset();
    const String whole = Prog() + "whole.xls", book = Prog() + "cut.xls";
    ASSERT_TRUE(WriteXls(whole, {{"房屋", {Titles, House("801", seed::EstateA, "8号楼", 80, "8", "甲")}}}));
    const std::string bytes = TempDir::ReadAll(whole);
    TempDir::WriteAll(book, bytes.substr(0, bytes.size() / 2));

    TMenuItem* item = StartAtTheImportEntry();
    ASSERT_NE(item, nullptr);
    int step = -1;
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmExcelImport*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        EXPECT_TRUE(RealClickToFocus(w->edtXlsFileName));
        RealType(w->edtXlsFileName, book);
        EXPECT_EQ(w->edtXlsFileName->Text(), book);
        User.Answer(IDOK);
        RealClick(w->btnNext);
        step = w->Step();
        EXPECT_TRUE(w->TabSheet1->Visible());
        return static_cast<int>(mrCancel);
    });
    ChooseMenuEntry(item);
    EXPECT_EQ(step, 0);
    ASSERT_GE(User.Requests().size(), 1u);
    const String told = User.Requests().back().Text;
    EXPECT_EQ(told, "不能读取所选的Excel文件：" + book + "\n工作簿已损坏。")
        << "the reason alone, no English line";
}

TEST_F(HouseImportWalk, TheWorkbookIsChosenByTypingItsPathInTheFileDialog) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    Connect();
    seed::SeedRegisters(Dm->ADOcnn());
    Dm.reset();
    const String first = Prog() + "first.xls", second = Prog() + "second.xls";
    for (const String& book : {first, second})
        ASSERT_TRUE(WriteXls(book, {{"房屋", {{XlsText("小区名称")}, {XlsText(seed::EstateA)}}}}));

    TMenuItem* item = StartAtTheImportEntry();
    ASSERT_NE(item, nullptr);
    std::vector<TToolkitDialog> dialogs;
    std::vector<String> chosen;
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmExcelImport*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        TInteractionResponder* responder = Interaction::SetResponder(nullptr); // the real file dialog
        // The user clicks 打开, types the workbook's path into 文件名称 and presses Enter; twice, as
        // one who picked the wrong file first.
        for (const String& book : {first, second}) {
            WatchToolkitDialog(
                [&](const TToolkitDialog& shown) {
                    dialogs.push_back(shown);
                    ImportShot("import_file_dialog_" + std::to_string(dialogs.size()));
                    RealType(shown, book + "\n"); // Enter answers the dialog; still open, it is cancelled
                    return false;
                },
                "", WalkDeadlineMs);
            EXPECT_TRUE(AwaitWindow(w));
            RealClick(w->btnOpenFile);
            chosen.push_back(w->edtXlsFileName->Text());
        }
        Interaction::SetResponder(responder);
        return static_cast<int>(mrCancel);
    });
    ChooseMenuEntry(item);
    ASSERT_EQ(dialogs.size(), 2u);
    for (const TToolkitDialog& shown : dialogs) {
        EXPECT_EQ(shown.Title, "请选择excel源文件");
        // The type box shows the filter as the window names it, its pattern once.
        ASSERT_FALSE(shown.Boxes.empty());
        EXPECT_EQ(shown.Boxes.back(), "Excel文件(*.xls)");
    }
    EXPECT_EQ(chosen, (std::vector<String>{first, second}));
}

} // namespace
