// The house import wizard on the registers' seed, played offscreen through ShowMess and the
// Interaction responder, with workbooks written by python3-xlwt.
#include "AppFixture.h"
#include "DesktopStandIns.h"
#include "PythonScripts.h"
#include "XlsFixture.h"
#include "app/HouseWorkbook.h"
#include "app/RegisterSeed.h"

#include "app/core/EstateScope.h"
#include "app/core/HouseChecks.h"
#include "app/core/uDLGeditCurList.h"
#include "app/core/uFrmExcelImport.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxColumns.h"
#include "grid/DBGridGxSelection.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Drives the wizard through its steps: 0 chooses the file, 1 the sheet, 2 the map of fields to
// Excel columns, 3 the preview, from which the import is written. Plain messages arrive in
// Messages and are answered by Answer, while dialogs and file choosers are answered by User. A
// test writes a workbook with Book, brings the wizard to a step with OpenWizard and then compares
// the preview or the table.
class HouseImport : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The global may still hold a data module from an earlier start. It goes before Connect,
        // and the global is then pointed at this test's module, through which the windows reach
        // the database.
        delete dmData;
        Connect();
        dmData = Dm.get();
        // The 24 seeded houses take F_ID 1 to 24, so the first imported one gets 25. Tests that
        // check the numbers rely on this.
        seed::SeedRegisters(Dm->ADOcnn(), 24);
        // Dates in the preview are read as text, so the format is fixed here and does not follow
        // the machine's settings.
        FormatSettings().DateSeparator = '-';
        FormatSettings().ShortDateFormat = "yyyy-MM-dd";
        OperName = "admin";
        IsAdmin = true;
        // Taken after seeding: a test that expects nothing to be written compares the table with
        // this.
        HousesBefore = Rows("select F_ID, F_XQname, F_LDcode, F_code from T_FCinfo order by F_ID");
    }
    void TearDown() override {
        // The wizard goes first, while the data module and its connection still exist.
        Wizard.reset();
        // The module belongs to Dm. Clearing the global keeps the next SetUp from deleting the
        // same object a second time.
        dmData = nullptr;
        AppFixture::TearDown();
    }

    // The usual workbook: a notes sheet first, then the houses with a blank row among them.
    String Book(const std::vector<TXlsRow>& houses, bool notesFirst = true) {
        // With the notes sheet first, the houses are not on the sheet the wizard shows by default,
        // so a test has to choose theirs. An empty row in the argument becomes a blank row of the
        // sheet.
        std::vector<TXlsSheet> sheets;
        if (notesFirst) sheets.push_back({"说明", {{XlsText("说明"), XlsText("日期")}, {XlsText("请填写房屋表"), XlsEmpty()}}});
        TXlsSheet sheet{"房屋", {Titles}};
        for (const TXlsRow& row : houses)
            sheet.Rows.push_back(row);
        sheets.push_back(sheet);
        // The counter gives each workbook a name of its own, so a test that opens several does not
        // overwrite an earlier one.
        const String file = Dir.File("houses" + std::to_string(++FBooks) + ".xls");
        EXPECT_TRUE(WriteXls(file, sheets));
        return file;
    }

    // The wizard shown, the file typed, on the page of the step.
    void OpenWizard(const String& file, int step, const String& sheet = "房屋") {
        // A new wizard replaces the previous one, so a test may call this repeatedly and start
        // from the first page each time.
        Wizard = std::make_unique<TfrmExcelImport>(nullptr);
        Wizard->SetTarget("T_FCinfo");
        Wizard->edtSample->SetText(Prog() + "sample.xls");
        Wizard->Show();
        Wizard->edtXlsFileName->SetText(file);
        // Presses Next until the step is reached. On arriving at step 1 the sheet is chosen,
        // before the next press reads it; an empty name leaves the wizard's own choice.
        while (Wizard->Step() < step) {
            const int before = Wizard->Step();
            Wizard->NextClick();
            if (Wizard->Step() == 1 && !sheet.empty()) ChooseSheet(sheet);
            // A press that does not move the wizard forward ends the loop. Without this a workbook
            // that is refused would keep it running for ever; the caller checks Step() to see how
            // far it came.
            if (Wizard->Step() <= before) return;
        }
    }
    void ChooseSheet(const String& sheet) {
        const int index = Wizard->cbbSheet->Items()->IndexOf(sheet);
        // A failed assertion leaves this helper and not the test that called it, so the tests
        // check the step again after OpenWizard.
        ASSERT_GE(index, 0) << sheet;
        Wizard->cbbSheet->SetItemIndex(index);
        Wizard->ChooseSheet(sheet);
    }
    std::vector<String> PickList() const {
        std::vector<String> items;
        // The choices are held by the second column of the map grid, the one that names the Excel
        // column for a field.
        TStrings* list = Wizard->DBGridGx2->Columns()->ColumnAt(1)->PickList();
        for (int i = 0; i < list->Count(); ++i)
            items.push_back(list->Strings(i));
        return items;
    }
    // The preview's values of a field, row by row ("" for empty).
    std::vector<String> Column(const String& field) const {
        std::vector<String> values;
        TADOQuery* q = Wizard->QryTable3;
        // The walk moves the cursor, and the current row matters to deleting, batch editing and
        // the checks on RecNo. The bookmark puts it back.
        const TBookmark at = q->GetBookmark();
        for (q->First(); !q->Eof(); q->Next())
            values.push_back(q->FieldByName(field)->AsString());
        q->GotoBookmark(at);
        return values;
    }
    // Sets the map row of a field to an Excel column ("" clears it).
    void MapField(const String& field, const String& column) {
        TADOQuery* map = Wizard->QryTable2;
        // Edit applies to the current record, so the field's row must be found first; a missing
        // field stops here instead of changing another row.
        ASSERT_TRUE(map->Locate("S_Field", field));
        map->Edit();
        map->FieldByName("F_Field")->SetAsString(column);
        map->Post();
    }
    // Marks preview rows (0-based) as the indicator's Ctrl clicks do.
    void Mark(const std::vector<int>& rows) {
        TADOQuery* q = Wizard->QryTable3;
        for (int row : rows) {
            // Going to the first row before each move makes the numbers absolute. Mark({0, 2, 4})
            // marks rows 1, 3 and 5 and leaves row 5 current; earlier marks are not cleared.
            q->First();
            q->MoveBy(row);
            Wizard->DBGridGx3->SelectedRows()->SetCurrentRowSelected(true);
        }
    }
    void FocusColumn(const String& field) {
        // The focus counts one more than the column's index. The assertion after the loop proves
        // that the wanted field was reached, also when no column matched.
        for (int i = 0; i < Wizard->DBGridGx3->Columns()->Count(); ++i)
            if (Wizard->DBGridGx3->Columns()->ColumnAt(i)->FieldName() == field) Wizard->DBGridGx3->SetFocusCol(i + 1);
        ASSERT_EQ(Wizard->DBGridGx3->SelectedField()->FieldName(), field);
    }
    // Drops the kind of each message; tests that care about it compare Messages itself.
    std::vector<String> MessageTexts() const {
        std::vector<String> texts;
        for (const auto& [text, kind] : Messages)
            texts.push_back(text);
        return texts;
    }
    // The same statement as for HousesBefore, so the two lists can be compared directly.
    std::vector<String> Houses() { return Rows("select F_ID, F_XQname, F_LDcode, F_code from T_FCinfo order by F_ID"); }

    // A fixed time, so that the results do not depend on the day of the run.
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(10, 30, 0, 0)};
    TScriptedResponder User;
    // The order of these members matters: the scope refers to User, so it is built after it and
    // destroyed before it.
    TInteractionScope Scope{User};
    std::unique_ptr<TfrmExcelImport> Wizard;
    std::vector<String> HousesBefore;

private:
    int FBooks = 0;
};

TEST_F(HouseImport, TheSheetListAndThePickListFollowTheChosenSheet) {
    // The empty sheet name leaves the sheet the wizard picks by itself, which is the first one,
    // the notes.
    OpenWizard(Book({House("901", seed::EstateA, "9号楼", 85.5, "9", "王五")}), 1, "");
    ASSERT_EQ(Wizard->Step(), 1);
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Wizard->TabSheet2->Visible());
    EXPECT_FALSE(Wizard->TabSheet1->Visible());
    EXPECT_EQ(Wizard->cbbSheet->Items()->Count(), 2);
    EXPECT_EQ(Wizard->cbbSheet->Items()->Strings(0), "说明");
    EXPECT_EQ(Wizard->cbbSheet->Items()->Strings(1), "房屋");
    EXPECT_EQ(Wizard->cbbSheet->Text(), "说明");
    // The pick list holds the titles in the first row of the chosen sheet, so it has to change
    // together with the sheet.
    EXPECT_EQ(PickList(), (std::vector<String>{"说明", "日期"}));
    ChooseSheet("房屋");
    EXPECT_EQ(PickList(), TitleNames);
    // The title row is not counted as data: one house gives one record.
    EXPECT_EQ(Wizard->QryTable1->RecordCount(), 1);
    for (int i = 0; i < Wizard->DBGridGx1->Columns()->Count(); ++i)
        EXPECT_EQ(Wizard->DBGridGx1->Columns()->ColumnAt(i)->Width(), 75);
    EXPECT_TRUE(Wizard->DBGridGx2->Columns()->ColumnAt(0)->ReadOnly());
}

TEST_F(HouseImport, TheMapComesFromStoredRowsAndAClearedRowLeavesItsFieldEmpty) {
    OpenWizard(Book({House("901", seed::EstateA, "9号楼", 85.5, "9", "王五"),
                     House("902", seed::EstateA, "9号楼", 64.25, "9", "赵六")}),
               2);
    ASSERT_EQ(Wizard->Step(), 2);
    // One map row for each field of the target, and as many columns in the preview.
    EXPECT_EQ(Wizard->QryTable2->RecordCount(), 32);
    EXPECT_EQ(Wizard->DBGridGx3->Columns()->Count(), 32);
    TColumnGx* first = Wizard->DBGridGx3->Columns()->ColumnAt(0);
    EXPECT_EQ(first->FieldName(), "F_XQname");
    EXPECT_EQ(first->Title()->Caption(), "小区名称");
    EXPECT_EQ(first->Width(), 75);
    // The workbook has a floor for both houses. With the map row cleared, the preview must leave
    // the field empty rather than fall back on the stored column.
    MapField("F_LouCeng", "");
    Wizard->NextClick();
    ASSERT_EQ(Wizard->Step(), 3);
    EXPECT_EQ(Wizard->btnNext->Caption(), "完成");
    EXPECT_EQ(Column("F_code"), (std::vector<String>{"901", "902"}));
    EXPECT_EQ(Column("F_LouCeng"), (std::vector<String>{"", ""}));
    EXPECT_EQ(Column("F_buildArea"), (std::vector<String>{"85.5", "64.25"}));
    EXPECT_EQ(Column("F_handphone"), (std::vector<String>{"13800138000", "13800138000"}));
    EXPECT_EQ(Column("F_HTdate"), (std::vector<String>{"2021-05-01", "2021-05-01"}));
    // Back to the map and forward again: the stored map, so the floor is there again.
    Wizard->PriorClick();
    ASSERT_EQ(Wizard->Step(), 2);
    EXPECT_EQ(Wizard->btnNext->Caption(), "下一步");
    ASSERT_TRUE(Wizard->QryTable2->Locate("S_Field", "F_LouCeng"));
    EXPECT_EQ(Wizard->QryTable2->FieldByName("F_Field")->AsString(), "楼层");
    Wizard->NextClick();
    EXPECT_EQ(Column("F_LouCeng"), (std::vector<String>{"9", "9"}));
    EXPECT_TRUE(Messages.empty()) << MessageTexts().front();
    // Clearing the row did not reach the stored map, which is why going back to it showed 楼层
    // again.
    EXPECT_EQ(Rows("select count(*) from cfg_import where F_Field = '楼层'"), std::vector<String>{"1"});
}

// The preview's memo columns show the memo's text, not "(memo)".
TEST_F(HouseImport, ThePreviewsMemoColumnsShowTheirText) {
    const String houseMemo = "临街，带储藏室";
    const String contractMemo = "分期付款，已付首期";
    TXlsRow house = House("901", seed::EstateA, "9号楼", 85.5, "9", "王五");
    // TitleIndex finds the cell by its title, so the test does not depend on the order of the
    // columns.
    house[static_cast<size_t>(TitleIndex("房屋备注"))] = XlsText(houseMemo);
    house[static_cast<size_t>(TitleIndex("合同备注"))] = XlsText(contractMemo);
    OpenWizard(Book({house}), 3);
    ASSERT_EQ(Wizard->Step(), 3);
    Wizard->QryTable3->First();
    for (const auto& [field, memo] : {std::pair{"F_mem1", houseMemo}, std::pair{"F_mem2", contractMemo}}) {
        TColumnGx* column = Wizard->DBGridGx3->ColumnByFieldName(field);
        ASSERT_NE(column, nullptr) << field;
        EXPECT_EQ(column->CurrentCellText(), memo) << field;
    }
}

// The message names the cell (its row as the workbook numbers it, the title being row 1), its
// value and why, and the rows left out of the preview.
TEST_F(HouseImport, ACellThatDoesNotFitItsFieldStopsThePreview) {
    // With the title as row 1, house 901 is row 2, 902 row 3 and the bad one row 4, hence "第4至5行".
    // The second case has a valid area but a code of 51 characters where 50 are allowed; the
    // message quotes the first 40 and an ellipsis.
    const struct {
        TXlsCell Area;
        String Code;
        String Message;
    } cases[] = {{XlsText("85.5㎡"), "903",
                  "字段“建筑面积”出错：第4行的值“85.5㎡”不是有效的数字！\n第4至5行没有读入预览，不会导入。"},
                 {XlsNumber(70), String(51, '8'),
                  "字段“房间编号”出错：第4行的值“" + String(40, '8') +
                      "…”超过了字段允许的50个字符！\n第4至5行没有读入预览，不会导入。"}};
    for (const auto& c : cases) {
        Messages.clear();
        TXlsRow bad = House(c.Code, seed::EstateA, "9号楼", 0, "9", "王五");
        bad[static_cast<size_t>(TitleIndex("建筑面积"))] = c.Area;
        OpenWizard(Book({House("901", seed::EstateA, "9号楼", 85.5, "9", "王五"),
                         House("902", seed::EstateA, "9号楼", 60, "9", "王五"), bad,
                         House("904", seed::EstateA, "9号楼", 60, "9", "王五")}),
                   3);
        ASSERT_EQ(Wizard->Step(), 3);
        EXPECT_EQ(MessageTexts(), std::vector<String>{c.Message});
        EXPECT_EQ(Messages.back().second, 3);
        // Reading stops at the bad cell. The rows before it stay, while 904 behind it is left out
        // although nothing is wrong with it.
        EXPECT_EQ(Column("F_code"), (std::vector<String>{"901", "902"}));
        // The progress bar must be put away on this path too, where the reading ended early.
        EXPECT_FALSE(Wizard->ProgressBar1->Visible());
    }
}

TEST_F(HouseImport, BatchEditSetsTheMarkedRowsOfTheCurrentColumn) {
    OpenWizard(Book({House("901", seed::EstateA, "9号楼", 1, "1", "甲"), House("902", seed::EstateA, "9号楼", 2, "2", "乙"),
                     House("903", seed::EstateA, "9号楼", 3, "3", "丙"), House("904", seed::EstateA, "9号楼", 4, "4", "丁"),
                     House("905", seed::EstateA, "9号楼", 5, "5", "戊")}),
               3);
    ASSERT_EQ(Wizard->Step(), 3);
    // Nothing marked: the hint.
    Wizard->BatchEditClick();
    EXPECT_EQ(MessageTexts(), std::vector<String>{"请选中要更新的行，前面的固定行显示为箭头，\r\n表示选中行！"});
    Mark({0, 2, 4});
    FocusColumn("F_LouCeng");
    // The answer is queued before the click, because the dialog is modal and BatchEditClick
    // returns only after it is closed. The function plays the user: it fills in the value and
    // returns the button.
    User.Form([](TCustomForm* form) {
        auto* dialog = dynamic_cast<TDLGeditCurList*>(form);
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->edtCurValue->SetText("12");
        return static_cast<int>(mrOk);
    });
    Wizard->BatchEditClick();
    EXPECT_EQ(User.Requests().back().Caption, "批量修改当前列");
    // Rows 1, 3 and 5 were marked and take 12; rows 2 and 4 keep the 2 and 4 of the workbook.
    EXPECT_EQ(Column("F_LouCeng"), (std::vector<String>{"12", "2", "12", "4", "12"}));
    // An empty value, and a cancelled dialog, change nothing.
    User.Form([](TCustomForm*) { return static_cast<int>(mrOk); });
    Wizard->BatchEditClick();
    User.Form([](TCustomForm* form) {
        // The value is typed but the dialog cancelled, so the button decides and not the text.
        static_cast<TDLGeditCurList*>(form)->edtCurValue->SetText("7");
        return static_cast<int>(mrCancel);
    });
    Wizard->BatchEditClick();
    EXPECT_EQ(Column("F_LouCeng"), (std::vector<String>{"12", "2", "12", "4", "12"}));
    // A value the field cannot take: its message, the rows as they were.
    FocusColumn("F_buildArea");
    User.Form([](TCustomForm* form) {
        static_cast<TDLGeditCurList*>(form)->edtCurValue->SetText("大约80");
        return static_cast<int>(mrOk);
    });
    Wizard->BatchEditClick();
    EXPECT_EQ(MessageTexts().back(), "字段“建筑面积”出错，导入失败！");
    // The marked rows have their old numbers too: the refused value leaves no row half changed.
    EXPECT_EQ(Column("F_buildArea"), (std::vector<String>{"1", "2", "3", "4", "5"}));
}

TEST_F(HouseImport, DeletingRowsAsksFirst) {
    OpenWizard(Book({House("901", seed::EstateA, "9号楼", 1, "1", "甲"), House("902", seed::EstateA, "9号楼", 2, "2", "乙"),
                     House("903", seed::EstateA, "9号楼", 3, "3", "丙"), House("904", seed::EstateA, "9号楼", 4, "4", "丁"),
                     House("905", seed::EstateA, "9号楼", 5, "5", "戊")}),
               3);
    ASSERT_EQ(Wizard->Step(), 3);
    TADOQuery* q = Wizard->QryTable3;
    q->First();
    // No row is marked here, so the current one, 902, is the one to be deleted.
    q->MoveBy(1);
    Answer = 2; // no
    Wizard->DeleteRowsClick();
    EXPECT_EQ(Column("F_code").size(), 5u);
    Answer = 1;
    Wizard->DeleteRowsClick();
    EXPECT_EQ(Column("F_code"), (std::vector<String>{"901", "903", "904", "905"}));
    // The rows are now 901, 903, 904 and 905. Marking 0, 1 and 3 picks 901, 903 and 905, so 904 is
    // the one left.
    Mark({0, 1, 3});
    Answer = 2;
    Wizard->DeleteRowsClick();
    EXPECT_EQ(Column("F_code").size(), 4u);
    Answer = 1;
    Wizard->DeleteRowsClick();
    EXPECT_EQ(Column("F_code"), (std::vector<String>{"904"}));
    // Two questions for the single row and two for the marked rows, the declined ones included;
    // the wording tells the user which of the two is about to happen.
    EXPECT_EQ(MessageTexts(), (std::vector<String>{"真的要删除当前行吗？", "真的要删除当前行吗？", "真的要删除当前选中的多行数据吗？",
                                                   "真的要删除当前选中的多行数据吗？"}));
}

TEST_F(HouseImport, TheImportWritesExactlyTheRowsInOneStep) {
    // Two kinds of blank row: one without cells and one whose only cell holds spaces. Both must
    // count as empty, giving 2 rows imported and 2 skipped.
    OpenWizard(Book({House("901", seed::EstateA, "9号楼", 85.5, "9", "王五"),
                     {},
                     House("902", seed::EstateB, "9号楼", 64.25, "9", "赵六"),
                     Cells({{"楼幢号", XlsText("  ")}})}),
               3);
    ASSERT_EQ(Wizard->Step(), 3);
    EXPECT_EQ(Column("F_code").size(), 4u); // blank rows are shown; the import skips them
    Wizard->NextClick();
    EXPECT_EQ(MessageTexts(),
              std::vector<String>{"导入非常成功，请检查资料表核对！\n共导入2行。\n跳过了2个空行。"});
    EXPECT_EQ(Wizard->ModalResult(), mrOk);
    std::vector<String> expected = HousesBefore;
    // The numbers follow on from the 24 seeded houses without a gap, in the order of the sheet.
    expected.push_back("25|阳光小区|9号楼|901");
    expected.push_back("26|翠湖花园|9号楼|902");
    EXPECT_EQ(Houses(), expected);
    // Numbers without a value are stored as 0, while the date without one is Null: the "is null"
    // test yields -1, which is true here.
    EXPECT_EQ(Rows("select F_buildArea, F_LouCeng, F_FZname, F_handphone, F_HTdate, F_DYcode, F_mem1, F_mem3, "
                   "F_ZHnum, F_HTprice, F_RZdate is null from T_FCinfo where F_ID >= 25 order by F_ID"),
              (std::vector<String>{"85.5|9|王五|13800138000|2021-05-01||||0|0|-1",
                                   "64.25|9|赵六|13800138000|2021-05-01||||0|0|-1"}));
    // Unmapped texts are empty text, as the house dialog writes them.
    EXPECT_EQ(Rows("select count(*) from T_FCinfo where F_ID >= 25 and F_DYcode = '' and F_mem2 = '' and "
                   "F_ZHname = ''"),
              std::vector<String>{"2"});
}

// Puts one refused row third among four. Each case must write nothing, show one message and leave
// the wizard on the preview with that row current.
TEST_F(HouseImport, ARefusedRowStopsTheImportWithItsMessageAndBecomesCurrent) {
    const String taken = seed::RoomCode(0); // house 0: estate A, its building
    const String takenBuilding = seed::Building(0);
    // Blanks around a code do not count: " " is no code, and " 901" is the 901 of the first row.
    // Estate B exists, but a clerk restricted to estate A gets the same message as for an unknown
    // estate.
    const struct {
        const char* What;
        TXlsRow Row;
        String Message;
        int Kind;
        bool Restricted;
    } cases[] = {
        {"no estate", House("903", "", "9号楼", 1, "1", "x"), MsgHouseEstateEmpty, 0, false},
        {"unknown estate", House("903", "无名小区", "9号楼", 1, "1", "x"), MsgHouseEstateUnknown, 0, false},
        {"outside the scope", House("903", seed::EstateB, "9号楼", 1, "1", "x"), MsgHouseEstateUnknown, 0, true},
        {"no room code", House(" ", seed::EstateA, "9号楼", 1, "1", "x"), MsgHouseCodeEmpty, 0, false},
        {"taken in the table", House(taken, seed::EstateA, takenBuilding, 1, "1", "x"), MsgHouseCodeTaken, 3, false},
        {"twice in the import", House(" 901", seed::EstateA, "9号楼", 1, "1", "x"), MsgHouseCodeTaken, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Messages.clear();
        // The restricted case sets several globals, so each case starts by clearing them and
        // signing in again as the administrator.
        ResetOperatorState();
        OperName = "admin";
        IsAdmin = true;
        if (c.Restricted) {
            OperName = "clerk";
            IsAdmin = false;
            XQScopeFlag = 1;
            OperXQList = "'" + seed::EstateA + "'";
            // Both conditions are built from the same list, one for tables that refer to an estate
            // and one for the table of estates itself.
            XQScopeSQL = BuildXQScopeSQL(OperXQList);
            XQNameScopeSQL = BuildXQNameScopeSQL(OperXQList);
        }
        OpenWizard(Book({House("901", seed::EstateA, "9号楼", 1, "1", "a"), House("902", seed::EstateA, "9号楼", 2, "2", "b"),
                         c.Row, House("904", seed::EstateA, "9号楼", 4, "4", "d")}),
                   3);
        ASSERT_EQ(Wizard->Step(), 3);
        // Starts from the first row, so that RecNo 3 below can only come from the import moving to
        // the refused row.
        Wizard->QryTable3->First();
        Wizard->NextClick();
        ASSERT_EQ(MessageTexts(), std::vector<String>{c.Message});
        EXPECT_EQ(Messages.back().second, c.Kind);
        EXPECT_EQ(Wizard->QryTable3->RecNo(), 3);
        EXPECT_EQ(Wizard->Step(), 3);
        // The two good rows before the refused one are not in the table either: the import is
        // written as a whole or not at all.
        EXPECT_EQ(Houses(), HousesBefore);
        EXPECT_EQ(Wizard->QryTable3->RecordCount(), 4);
        // "完成" tries again; "上一步" goes to the map.
        Wizard->NextClick();
        // The second try reports the same refusal again; the first one left nothing behind that
        // would change the answer.
        EXPECT_EQ(Messages.size(), 2u);
        EXPECT_EQ(Wizard->Step(), 3);
        Wizard->PriorClick();
        EXPECT_EQ(Wizard->Step(), 2);
        EXPECT_EQ(Houses(), HousesBefore);
    }
}

// More rows than one write takes at a time: a refused last row leaves none written; once
// corrected, every row is written in sheet order with its own values.
TEST_F(HouseImport, ManyRowsAreWrittenInTheirOrderOrNotAtAll) {
    constexpr int count = 70;
    std::vector<TXlsRow> rows;
    // The last row repeats the code 1000 of the first, so the clash shows up after 69 good rows
    // have been passed.
    for (int i = 0; i < count; ++i)
        rows.push_back(House(std::to_string(i == count - 1 ? 1000 : 1000 + i), seed::EstateA, "9号楼", 10 + i,
                             std::to_string(i % 9 + 1), "业主" + std::to_string(i)));
    OpenWizard(Book(rows), 3);
    ASSERT_EQ(Wizard->Step(), 3);
    Wizard->NextClick();
    EXPECT_EQ(MessageTexts(), std::vector<String>{MsgHouseCodeTaken});
    EXPECT_EQ(Wizard->QryTable3->RecNo(), count);
    EXPECT_EQ(Houses(), HousesBefore);
    Wizard->QryTable3->Edit();
    // Gives the last row the code it should have had, 1069, in the preview itself; the workbook is
    // not read again.
    Wizard->QryTable3->FieldByName("F_code")->SetAsString(std::to_string(1000 + count - 1));
    Wizard->QryTable3->Post();
    Wizard->NextClick();
    EXPECT_EQ(MessageTexts().back(), MsgImportDone + "\n共导入70行。");
    // The values differ from row to row, so a mix-up between rows or columns would show. Row 70 (i
    // = 69) must read 1069, area 79, floor 69 % 9 + 1 = 7 and owner 业主69.
    std::vector<String> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back(std::to_string(1000 + i) + "|" + std::to_string(10 + i) + "|" + std::to_string(i % 9 + 1) +
                           "|业主" + std::to_string(i) + "|13800138000|2021-05-01");
    EXPECT_EQ(Rows("select F_code, F_buildArea, F_LouCeng, F_FZname, F_handphone, F_HTdate from T_FCinfo "
                   "where F_LDcode = '9号楼' order by F_ID"),
              expected);
}

TEST_F(HouseImport, ARowAnotherStationAddsMeanwhileStopsTheImport) {
    OpenWizard(Book({House("901", seed::EstateA, "9号楼", 1, "1", "a"), House("902", seed::EstateA, "9号楼", 2, "2", "b")}), 3);
    ASSERT_EQ(Wizard->Step(), 3);
    // A second connection to the same database plays the other station. Its row is added after the
    // preview was filled, so a check made while filling would miss it; the check has to be made at
    // the import.
    TADOConnection other;
    other.SetConnectionString(Dm->ADOcnn()->ConnectionString());
    other.Open();
    other.Execute("insert into T_FCinfo (F_XQname, F_LDcode, F_code) values ('" + seed::EstateA + "', '9号楼', '902')");
    // Taken after the other station's insert: the import must add nothing to it, not even 901,
    // which was free.
    const std::vector<String> meanwhile = Houses();
    Wizard->NextClick();
    EXPECT_EQ(MessageTexts(), std::vector<String>{MsgHouseCodeTaken});
    EXPECT_EQ(Wizard->QryTable3->RecNo(), 2);
    EXPECT_EQ(Houses(), meanwhile);
    // Once the other row is gone, "完成" imports both.
    other.Execute("delete from T_FCinfo where F_code = '902' and F_LDcode = '9号楼'");
    Wizard->NextClick();
    EXPECT_EQ(MessageTexts().back(), MsgImportDone + "\n共导入2行。");
    EXPECT_EQ(Houses().size(), HousesBefore.size() + 2);
}

TEST_F(HouseImport, BadCellsAreKeptAsTypedOrRefusedByTheirField) {
    // A long memo, read whole.
    const String longText(16000, 'x');
    // Quotes, double quotes and percent signs would show at once if a value were spliced into a
    // statement or a pattern without care.
    TXlsRow quoted = House("O'Neil \"1\"", seed::EstateA, "9号楼", 1, "100%", "50% 'a'");
    quoted[static_cast<size_t>(TitleIndex("房屋备注"))] = XlsText(longText);
    // The literal is split because a hex escape takes in as many hex digits as follow, so "\x0105"
    // would be one character. The length 3 is needed to keep the NUL, at which a plain C string
    // would end.
    TXlsRow nul = House("9\x01" "05", seed::EstateA, "9号楼", 2, "2", std::string("a\0b", 3));
    OpenWizard(Book({quoted, nul}), 3);
    ASSERT_EQ(Wizard->Step(), 3);
    Wizard->NextClick();
    ASSERT_EQ(MessageTexts(), std::vector<String>{MsgImportDone + "\n共导入2行。"});
    EXPECT_EQ(Rows("select F_code, F_LouCeng, F_FZname, len(F_mem1) from T_FCinfo where F_LDcode = '9号楼' order by F_ID"),
              (std::vector<String>{"O'Neil \"1\"|100%|50% 'a'|16000", "9\x01" "05|2|ab|0"})); // NULs dropped
    // Cells of 30,000 characters and of 20,000 Chinese ones, read and imported whole (the reader
    // cut such texts at some 8,200 characters, or refused the workbook).
    Messages.clear();
    String chinese;
    // The character takes three bytes in UTF-8, so the text is 60,000 bytes long, while len below
    // counts 20,000 characters.
    for (int i = 0; i < 20000; ++i)
        chinese += "屋";
    TXlsRow ascii = House("906", seed::EstateA, "9号楼", 1, "1", "x");
    ascii[static_cast<size_t>(TitleIndex("房屋备注"))] = XlsText(String(30000, 'y'));
    TXlsRow wide = House("907", seed::EstateA, "9号楼", 1, "1", "z");
    wide[static_cast<size_t>(TitleIndex("房屋备注"))] = XlsText(chinese);
    OpenWizard(Book({ascii, wide}), 3);
    ASSERT_EQ(Wizard->Step(), 3);
    Wizard->NextClick();
    ASSERT_EQ(MessageTexts(), std::vector<String>{MsgImportDone + "\n共导入2行。"});
    EXPECT_EQ(Rows("select F_code, len(F_mem1) from T_FCinfo where F_code in ('906', '907') order by F_code"),
              (std::vector<String>{"906|30000", "907|20000"}));
    // Compares the text itself, since the right length alone would not show that the characters
    // came through intact.
    EXPECT_EQ(Rows("select count(*) from T_FCinfo where F_code = '907' and F_mem1 = '" + chinese + "'"),
              std::vector<String>{"1"});
}

// A workbook that cannot be read keeps the first page, and the message says that the file cannot
// be read and why, in the program's words alone (only an empty name is answered as if no file had
// been chosen).
TEST_F(HouseImport, AnUnreadableWorkbookKeepsTheFirstPageAndSaysWhy) {
    const String good = Book({House("901", seed::EstateA, "9号楼", 1, "1", "a")});
    const std::string bytes = TempDir::ReadAll(good);
    std::string flipped = bytes;
    // The first 512 bytes of an .xls file are the header of its container. They stay as they are,
    // so the file is still recognised as a workbook and is reported as damaged.
    for (size_t i = 600; i < flipped.size(); i += 5)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    std::string random(20000, '\0');
    // A generator with a fixed start gives the same bytes in every run. The variable does not get
    // in the way of seed::EstateA further down, because a name before :: is looked up among
    // namespaces, types and templates only.
    unsigned seed = 12345;
    for (char& c : random)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    const String protectedBook = Dir.File("protected.xls");
    ASSERT_TRUE(WriteXls(protectedBook, {{"房屋", {Titles}}}, true));
    const String newer = Dir.File("newer.xls");
    // The four bytes that begin a zip archive, the container of .xlsx files. The rest is zeros, so
    // this file is recognised by its beginning.
    TempDir::WriteAll(newer, std::string("PK\x03\x04", 4) + std::string(300, '\0'));
    // A zip archive that unpacks to 200 MB, named as a workbook.
    const String bomb = Dir.File("bomb.xls");
    String output;
    ASSERT_EQ(pyscripts::Run("import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED); "
                             "z.writestr('xl/workbook.xml', bytes(200 * 1024 * 1024)); z.close()",
                             {bomb}, &output),
              0)
        << output;
    // Small workbooks whose dimension record states 50,000,000 rows and no column (it took the
    // program a minute and gigabytes of memory), and 2^31 rows.
    const String noColumns = Dir.File("nocolumns.xls");
    ASSERT_TRUE(WriteXls(noColumns, {{"房屋", {Titles}}}));
    // The workbook is first written properly and then has its stated size overwritten, so the size
    // is the one thing wrong with it.
    ASSERT_TRUE(SetXlsDimensions(noColumns, 50000000, 0));
    const String huge = Dir.File("huge.xls");
    ASSERT_TRUE(WriteXls(huge, {{"房屋", {Titles, House("901", seed::EstateA, "9号楼", 1, "1", "a")}}}));
    // 2^31 is one more than a signed 32-bit number can hold, so a reader that keeps the count in
    // one would see it as negative.
    ASSERT_TRUE(SetXlsDimensions(huge, 2147483648u, 2));
    TempDir::WriteAll(Dir.File("truncated.xls"), bytes.substr(0, bytes.size() / 2));
    TempDir::WriteAll(Dir.File("flipped.xls"), flipped);
    TempDir::WriteAll(Dir.File("random.xls"), random);
    TempDir::WriteAll(Dir.File("empty.xls"), "");
    TempDir::WriteAll(Dir.File("text.xls"), "房间编号,小区名称\n901,阳光小区\n");
    // The expected reason separates files that are no workbook from those that are one but
    // damaged, protected, too large or of the newer kind. The file none.xls is not created, which
    // gives the case NotFound.
    const struct {
        const char* What;
        String File;
        TWorkbookProblem Problem;
    } cases[] = {{"truncated", Dir.File("truncated.xls"), TWorkbookProblem::Damaged},
                 {"bytes flipped", Dir.File("flipped.xls"), TWorkbookProblem::Damaged},
                 {"random bytes", Dir.File("random.xls"), TWorkbookProblem::NotAWorkbook},
                 {"empty file", Dir.File("empty.xls"), TWorkbookProblem::Empty},
                 {"password", protectedBook, TWorkbookProblem::Protected},
                 {"text named .xls", Dir.File("text.xls"), TWorkbookProblem::NotAWorkbook},
                 {"newer workbook", newer, TWorkbookProblem::NewerWorkbook},
                 {"zip bomb named .xls", bomb, TWorkbookProblem::NewerWorkbook},
                 {"missing", Dir.File("none.xls"), TWorkbookProblem::NotFound},
                 {"50,000,000 rows and no column", noColumns, TWorkbookProblem::Damaged},
                 {"2^31 rows", huge, TWorkbookProblem::TooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Messages.clear();
        // Asks for step 1, but the refusal keeps the wizard at 0 and OpenWizard returns after the
        // first press, so a single message is expected.
        OpenWizard(c.File, 1, "");
        EXPECT_EQ(Wizard->Step(), 0);
        EXPECT_TRUE(Wizard->TabSheet1->Visible());
        ASSERT_EQ(Messages.size(), 1u);
        // The reason in the program's words, and nothing after it (no line of the reader's own).
        EXPECT_EQ(Messages[0].first,
                  "不能读取所选的Excel文件：" + c.File + "\n" + WorkbookProblemText(c.Problem));
        EXPECT_EQ(Messages[0].second, 3);
    }
    // No name at all: as if no file had been chosen.
    Messages.clear();
    // A name of blanks counts as no name. It gets the hint of kind 0, not the error of kind 3 that
    // an unreadable file gets.
    OpenWizard("   ", 1, "");
    EXPECT_EQ(Wizard->Step(), 0);
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"请选择要导入的excel源文件！", 0}}));
}

// The verdict of 完成: what was written, what the preview left out and why; with nothing to
// write, no success is claimed and the preview stays.
TEST_F(HouseImport, TheVerdictSaysWhatWasWrittenAndWhatWasLeftOut) {
    // A text "1,234.5" in the third row's 建筑面积 (the workbook's row 4): rows 1 and 2 are
    // written, rows 3 to 7 (the workbook's rows 4 to 8) are not, and that is said with why.
    std::vector<TXlsRow> rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back(
            House(std::to_string(901 + i), seed::EstateA, "9号楼", 80 + i, "9", "业主" + std::to_string(i)));
    // Index 2 is the third house, row 4 of the workbook under the title row. The thousands
    // separator makes the text no valid number for the field.
    rows[2][static_cast<size_t>(TitleIndex("建筑面积"))] = XlsText("1,234.5");
    OpenWizard(Book(rows), 3);
    ASSERT_EQ(Wizard->Step(), 3);
    EXPECT_EQ(MessageTexts(), std::vector<String>{"字段“建筑面积”出错：第4行的值“1,234.5”不是有效的数字！\n"
                                                  "第4至8行没有读入预览，不会导入。"});
    Messages.clear();
    Wizard->NextClick();
    // A partial import is reported with kind 2, while full success and nothing written have their
    // own wording. It repeats the reason, since the preview's message was dismissed before.
    EXPECT_EQ(
        Messages,
        (std::vector<std::pair<String, int>>{
            {"导入了2行，第4至8行没有导入：\n字段“建筑面积”出错：第4行的值“1,234.5”不是有效的数字。", 2}}));
    // Something was written, so the wizard closes as after a full import.
    EXPECT_EQ(Wizard->ModalResult(), mrOk);
    EXPECT_EQ(Rows("select F_code from T_FCinfo where F_LDcode = '9号楼' order by F_ID"),
              (std::vector<String>{"901", "902"}));

    // A sheet without the 业主姓名 column: the preview holds no row, and 完成 writes nothing and
    // says so; the wizard stays on the preview.
    Messages.clear();
    TXlsSheet noOwner{"房屋", {}};
    for (const TXlsRow& row : {Titles, House("911", seed::EstateA, "9号楼", 1, "1", "a"),
                               House("912", seed::EstateA, "9号楼", 2, "2", "b")}) {
        TXlsRow kept = row;
        // The cell is taken out at the same place in the title row and in the houses, so the
        // remaining cells still stand under their titles.
        kept.erase(kept.begin() + TitleIndex("业主姓名"));
        noOwner.Rows.push_back(kept);
    }
    const String book = Dir.File("noowner.xls");
    ASSERT_TRUE(WriteXls(book, {noOwner}));
    OpenWizard(book, 3);
    ASSERT_EQ(Wizard->Step(), 3);
    // A missing column concerns every row, so the reading stops before the first house: rows 2 and
    // 3 are both left out.
    EXPECT_EQ(
        MessageTexts(),
        std::vector<String>{"字段“业主姓名”出错：工作表中没有这一列！\n第2至3行没有读入预览，不会导入。"});
    EXPECT_EQ(Wizard->QryTable3->RecordCount(), 0);
    Messages.clear();
    Wizard->NextClick();
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{
                            {"没有导入任何数据：\n字段“业主姓名”出错：工作表中没有这一列。", 3}}));
    EXPECT_EQ(Wizard->Step(), 3);
    // The result must not be mrOk, from which the caller would conclude that houses were added.
    EXPECT_NE(Wizard->ModalResult(), mrOk);
    EXPECT_EQ(Rows("select count(*) from T_FCinfo where F_code in ('911', '912')"), std::vector<String>{"0"});
}

TEST_F(HouseImport, TheSampleOpensThroughTheDesktop) {
    // Step 0 is where the wizard opens, so no button is pressed and no file is needed.
    OpenWizard("", 0);
    Wizard->OpenSampleClick();
    // OpenWizard pointed the sample at a file in the program folder that is not there yet, so the
    // first click finds nothing to open.
    EXPECT_EQ(MessageTexts(), std::vector<String>{"例子Excel文件不存在，请检查！"});
    Messages.clear();
    TempDir::WriteAll(Prog() + "sample.xls", TempDir::ReadAll(ORV_SOURCE_DIR "/app/sample.xls"));
    const TDesktopStandIns desktop(Prog() + "opens/", "");
    Wizard->OpenSampleClick();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(TempDir::ReadAll(desktop.OpenedRecord()), Prog() + "sample.xls\n");
    // The file dialog of the second "打开".
    User.File(Dir.File("chosen.xls"));
    Wizard->OpenFileClick();
    EXPECT_EQ(Wizard->edtXlsFileName->Text(), Dir.File("chosen.xls"));
    EXPECT_EQ(User.Requests().back().Filter, "Excel文件(*.xls)|*.xls");
    EXPECT_EQ(User.Requests().back().Caption, "请选择excel源文件");
}

TEST_F(HouseImport, TheSampleWorkbookImportsItsTwoHouses) {
    // The sheet name is empty, so the sample is read from the sheet the wizard picks by itself.
    OpenWizard(ORV_SOURCE_DIR "/app/sample.xls", 3, "");
    ASSERT_EQ(Wizard->Step(), 3);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Column("F_code"), (std::vector<String>{"101", "102"}));
    EXPECT_EQ(Column("F_HTprice").front(), "360000");
    // The seed holds room 101 of building 1 in estate A already.
    Wizard->NextClick();
    EXPECT_EQ(MessageTexts(), std::vector<String>{MsgHouseCodeTaken});
}

// Holds the check made for a whole import against the one made for a single house. Both see the
// same houses in the same order and must agree on message, kind and field, for an administrator
// and for a restricted operator.
TEST_F(HouseImport, TheBatchCheckRefusesWhatTheSingleChecksRefuse) {
    // Stored rows whose texts differ from the checked ones only in case, in blanks or in being Null.
    Dm->ADOcnn()->Execute("insert into T_XQinfo (F_code, F_name) values ('009', 'Park Ä')");
    Dm->ADOcnn()->Execute("insert into T_FCinfo (F_XQname, F_LDcode, F_code) values ('Park Ä', 'Tower A', 'r1')");
    Dm->ADOcnn()->Execute("insert into T_FCinfo (F_XQname, F_LDcode, F_code) values ('Park Ä', null, 'n1')");
    Dm->ADOcnn()->Execute("insert into T_FCinfo (F_XQname, F_LDcode, F_code) values ('Park Ä', 'Tower A', 'Ü1')");
    // The order matters. Repeated houses follow their first appearance, some in other case, so the
    // later one meets the earlier one: in the batch because it is held, in the single check
    // because it was written. Ä and Ü test case beyond the ASCII letters.
    const struct {
        const char* Estate;
        const char* Building;
        const char* Code;
    } houses[] = {
        {"Park Ä", "Tower A", "r1"},   {"PARK Ä", "tower a", "R1"}, {"park ä", "Tower A", "r1"},
        {"Park Ä", "Tower A", "r1 "},  {"Park Ä", "", "n1"},        {"Park Ä", "", "n1"},
        {"Park Ä", "Tower A", "ü1"},   {"Park Ä", "Tower A", "Ü1"}, {"", "Tower A", "x"},
        {"Park Ä", "Tower A", ""},     {"无名小区", "1号楼", "101"}, {"阳光小区", "1号楼", "101"},
        {"阳光小区", "9号楼", "901"},  {"阳光小区", "9号楼", "901"}, {"翠湖花园", "9号楼", "901"},
        {"Park Ä", "Tower B", "r1"},  {"park Ä", "TOWER B", "R1"},
    };
    for (const bool restricted : {false, true}) {
        SCOPED_TRACE(restricted ? "restricted" : "admin");
        if (restricted) {
            OperName = "clerk";
            IsAdmin = false;
            XQScopeFlag = 1;
            // The second estate is listed in capitals while it is stored as Park Ä, so the
            // restriction itself is tested for case as well.
            OperXQList = "'" + seed::EstateA + "','PARK Ä'";
            XQScopeSQL = BuildXQScopeSQL(OperXQList);
            XQNameScopeSQL = BuildXQNameScopeSQL(OperXQList);
        }
        // The houses written for the single check are undone at the end of the round, so the
        // second operator starts from the same stored rows.
        Dm->ADOcnn()->BeginTrans();
        // A new object for each round, because it remembers the houses it has passed. It is made
        // after the operator's globals are set.
        THouseBatchCheck batch;
        for (const auto& h : houses) {
            SCOPED_TRACE(String(h.Estate) + "/" + h.Building + "/" + h.Code);
            // What the single checks say with every house passed so far written.
            const THouseRefusal single = CheckHouse(h.Estate, h.Building, h.Code, 0);
            // Both checks come before the insert below; otherwise the house would be found in the
            // table and refused as its own duplicate.
            const THouseRefusal batched = batch.CheckAndHold(h.Estate, h.Building, h.Code);
            EXPECT_EQ(batched.Message, single.Message);
            EXPECT_EQ(batched.Kind, single.Kind);
            EXPECT_EQ(static_cast<int>(batched.Field), static_cast<int>(single.Field));
            // A refused house is not written. If it were, the table would hold a house that the
            // single check had turned down, and later answers would be measured against it.
            if (single.Passed())
                Dm->ADOcnn()->Execute("insert into T_FCinfo (F_XQname, F_LDcode, F_code) values ('" + String(h.Estate) +
                                      "', '" + h.Building + "', '" + h.Code + "')");
        }
        Dm->ADOcnn()->RollbackTrans();
    }
}

} // namespace
