// The repair register: records with their material lines, the stock they move (on the part row a
// line was taken from), the save's and the delete's messages, one transaction for record, lines
// and stock, and a saved record's lines kept as they are. The saves and deletes with their stock
// run on the file and on the server (RepairSaves); what only the dialog does, on the file.
#include "RepairsFixture.h"
#include "Typing.h"

#include "app/registers/uDLGfcinfoCX.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"

#include "controls/kxCurrEdit.h"
#include "db/DbEngine.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"
#include "grid/DBGridGx.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include "TempDir.h"

namespace {

// Each test plays the register as a user would: AddRepair or EditRepair runs a lambda that fills
// the dialog and then confirms it, and the outcome is read back with One, Rows and Stock. Forms
// that open on the way take their answers from User, queued before the step that opens them;
// Answer replies to the delete question, and Messages gathers the boxes shown, so tests clear it
// before counting. Expected stock follows from the part rows of the fixture. This class adds the
// reading of stored lines, and RepairSaves takes it to both engines.
class RepairRecords : public Repairs {
protected:
    // The stored lines of a record: "code*quantity" in F_ID order.
    std::vector<String> StoredLines(const String& record) {
        // Rows joins the fields of a row with "|", so two taps read as "P01|2". F_ID order is the
        // order in which the lines were written, which lets a test compare the whole vector.
        return Rows("select F_PJcode, F_amount from t_ZHBXdetail where F_code = '" + record + "' order by F_ID");
    }
};

// The record, its lines and the stock written and read back, on both engines.
class RepairSaves : public OnEngines<RepairRecords> {};

TEST_P(RepairSaves, ANewRecordTakesItsLinesFromThePickedRowsStockAndADeleteGivesThemBack) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "张三");
        // P01 exists in both estates, so the pick has to carry the part row along with the code.
        // Picking the same row again adds a line instead of raising the quantity of the first,
        // hence the two records expected below.
        Pick(d, {TapA});
        SetQuantity(d, 2);
        Pick(d, {TapA}); // a second opening offers it again: a second line
        SetQuantity(d, 3);
        EXPECT_EQ(d->Register()->QryDetail->RecordCount(), 2);
    }));
    // Both lines draw on the one row: 50 - 2 - 3 = 45.
    EXPECT_EQ(Stock(TapA), "45");
    EXPECT_EQ(Stock(TapB), "30") << "the row of the same code in the other estate";
    EXPECT_EQ(StoredLines("001"), (std::vector<String>{"P01|2", "P01|3"}));
    // Each line stores the F_ID of its part row in F_PJid. The code alone could not tell the two
    // P01 rows apart when the delete gives the stock back.
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail where F_PJid = " + IntToStr(PartId(TapA))), "2");
    EXPECT_EQ(reg->QryDetail->RecordCount(), 2) << "the lines follow the saved record";

    ASSERT_TRUE(reg->QryTable->Locate("F_code", "001"));
    // 1 answers the delete's question with yes; the test that declines it uses 2. It must be set
    // before DeleteRepair, which asks at once.
    Answer = 1;
    reg->DeleteRepair();
    EXPECT_EQ(LastMessage(), "真的要删除当前报修单号为001报修记录吗？");
    // 45 + 2 + 3 = 50: both lines are given back to the row they came from, and the other P01 row
    // stays at 30.
    EXPECT_EQ(Stock(TapA), "50");
    EXPECT_EQ(Stock(TapB), "30");
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "0");
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail"), "0");
}

// The database file moved away while the register is open: the repair saved before is in the
// moved file. 新增 with a picked part is refused with one message, saying the file went away (the
// picker's work rows are no write of the file), and leaves the stock as it was.
TEST_F(RepairRecords, AfterTheFileMovedANewRepairIsRefusedWithOneMessage) {
    auto reg = OpenRegister();
    // This record goes in before the move, so that the moved file holds exactly one repair to be
    // found at the end.
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) { Owner(d, "张三"); }));
    const String away = Prog() + "moved/";
    ASSERT_TRUE(ForceDirectories(away));
    // The register stays open across the rename; the next save has to notice that the file is no
    // longer at its path.
    ASSERT_TRUE(RenameFile(Prog() + "data/wuyegl.mdb", away + "wuyegl.mdb"));
    Messages.clear();
    EXPECT_FALSE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "李四");
        Pick(d, {TapA});
    }));
    // The whole list is compared, not just its last entry, so a second box from the picker or from
    // the save would fail here.
    EXPECT_EQ(MessageTexts(), (std::vector<String>{"保存失败：" + MsgCauseFileMoved}));
    EXPECT_EQ(Stock(TapA), "50");
    // The office opens the file where it now lies (a copy of it, while the program keeps it open).
    const String found = Prog() + "found/";
    ASSERT_TRUE(ForceDirectories(found));
    TempDir::WriteAll(found + "wuyegl.mdb", TempDir::ReadAll(away + "wuyegl.mdb"));
    TADOConnection office;
    office.SetConnectionString(ConnectionStringFor(found));
    TADOQuery saved;
    saved.SetConnection(&office);
    saved.SQL()->SetText("select F_FZname from t_ZHBX");
    saved.Open();
    // One record, and it is the first owner's: the refused repair did not slip into the moved file
    // through the connection still open on it.
    EXPECT_EQ(saved.RecordCount(), 1);
    EXPECT_EQ(saved.Fields()[0]->AsString(), "张三");
}

TEST_F(RepairRecords, DeleteAnsweredNoKeepsRecordAndStock) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "张三");
        Pick(d, {Pipe});
    }));
    // With 2 the question is declined. A picked line starts with quantity 1, so the pipe's stock
    // went from 10 to 9 at saving and has to stay there.
    Answer = 2;
    reg->DeleteRepair();
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "1");
    EXPECT_EQ(Stock(Pipe), "9");
}

TEST_P(RepairSaves, AClearedLineIsRemovedAndTheNextOneIsStillStampedAndCharged) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "李四");
        // The order matters: the bulb's line, cleared below, lies between the two others. A save
        // that steps past the line after a removed one would miss the wire, leaving it without its
        // record code and its stock at 100.
        Pick(d, {Pipe, Bulb, Wire});
        TADOQuery* lines = d->Register()->QryDetail;
        ASSERT_TRUE(lines->Locate("F_PJcode", "P02"));
        lines->Edit();
        // An empty part code marks the line as not wanted. The save stores no row for it and the
        // bulb's stock stays at 200.
        lines->FieldByName("F_PJcode")->SetAsString("");
        lines->Post();
        ASSERT_TRUE(lines->Locate("F_PJcode", "P10"));
        SetQuantity(d, 4);
    }));
    EXPECT_EQ(StoredLines("001"), (std::vector<String>{"P03|1", "P10|4"}));
    EXPECT_EQ(Stock(Pipe), "9");
    EXPECT_EQ(Stock(Bulb), "200");
    EXPECT_EQ(Stock(Wire), "96");
    // Only the two remaining lines count: 1 × 12.5 + 4 × 2 = 20.5. There is no service fee, so the
    // total is the same figure.
    EXPECT_EQ(One("select F_wlPrice, F_totalprice from t_ZHBX"), "20.5|20.5");
}

TEST_F(RepairRecords, ARecordWithoutAHouseHasHouseMinusOneAndEmptyTexts) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) { Owner(d, "王五"); }));
    // Five fields joined by "|": -1 where a house's F_ID would stand, three empty texts, then the
    // owner typed by hand.
    EXPECT_EQ(One("select F_mainID, F_FZcode, F_XQname, F_LDcode, F_FZname from t_ZHBX"), "-1||||王五");
}

TEST_F(RepairRecords, AHouseChosenInThePickerFillsRoomEstateBuildingAndOwner) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        // The answer is queued before FindHouse, which opens the picker and returns only once it
        // is closed.
        User.Form([](TCustomForm* form) {
            auto* picker = dynamic_cast<TDLGfcinfoCX*>(form);
            EXPECT_NE(picker, nullptr);
            // EXPECT_NE does not leave the lambda, so the null case has to return by itself before
            // the picker is used.
            if (!picker) return static_cast<int>(mrCancel);
            // The estate's node lists its houses; the referenced house chosen.
            for (int i = 0; i < picker->tvTree->Items()->Count(); ++i)
                if (picker->tvTree->Items()->Item(i)->Text() == seed::EstateB) {
                    // Selecting the node is not enough to list its houses; the double-click
                    // handler does that, and it is called directly because no mouse is played
                    // here.
                    picker->tvTree->SetSelected(picker->tvTree->Items()->Item(i));
                    picker->tvTree->OnDblClick(picker->tvTree);
                }
            // The house is chosen by being the current row when the picker closes with mrOk.
            EXPECT_TRUE(picker->QryTable->Locate("F_ID", seed::ReferencedHouse));
            return static_cast<int>(mrOk);
        });
        d->FindHouse();
        EXPECT_EQ(d->HouseId(), seed::ReferencedHouse);
    }));
    // The repair keeps the house's F_ID in F_mainID and copies of its texts, so both selects must
    // give the same joined row.
    EXPECT_EQ(One("select F_mainID, F_FZcode, F_XQname, F_LDcode, F_FZname from t_ZHBX"),
              One("select F_ID, F_code, F_XQname, F_LDcode, F_FZname from T_FCinfo where F_ID = " +
                  IntToStr(seed::ReferencedHouse)));
}

TEST_P(RepairSaves, TheTotalIsTheServiceFeePlusTheLinesNewAndEditedAndEditingMovesNoStock) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "赵六");
        d->ceFWprice->SetValue(50);
        Pick(d, {TapA, Pipe});
        ASSERT_TRUE(d->Register()->QryDetail->Locate("F_PJcode", "P01"));
        SetQuantity(d, 2);
    }));
    // 2 × 35 + 1 × 12.5 = 82.5 for the parts, and 50 + 82.5 = 132.5 with the service fee.
    EXPECT_EQ(One("select F_fwPrice, F_wlPrice, F_totalprice from t_ZHBX"), "50|82.5|132.5");
    EXPECT_EQ(Stock(TapA), "48");
    // The list's footers sum the saved record.
    for (const auto& [field, sum] : {std::pair<const char*, int>{"F_fwPrice", 50}, {"F_totalprice", 132}})
        EXPECT_EQ(reg->DBGridGx1->ColumnByFieldName(field)->Footer()->AggregateValue().AsCurrency().Value / 10000,
                  sum)
            << field;
    // The footer of the lines is compared as text and shows its half. The sums above are cut to
    // whole units, because Currency counts ten-thousandths in an integer: 1325000 / 10000 = 132.
    EXPECT_EQ(VarToStr(reg->DBGridGx2->ColumnByFieldName("F_totalprice")->Footer()->AggregateValue()), "82.5");
    ASSERT_TRUE(EditRepair(*reg, [&](TfrmCltBXedit* d) {
        EXPECT_EQ(d->edtCode->Text(), "001");
        d->ceFWprice->SetValue(60.25);
    }));
    // Only the fee changed: 60.25 + 82.5 = 142.75. The parts left the stock when the record was
    // first saved, so an edit that moved them again would show below as 46 and 8.
    EXPECT_EQ(One("select F_fwPrice, F_wlPrice, F_totalprice from t_ZHBX"), "60.25|82.5|142.75");
    EXPECT_EQ(Stock(TapA), "48");
    EXPECT_EQ(Stock(Pipe), "9");
}

// A line's amount and the service fee are money at the office's places: 0.333 of 12.50 owes 4.16
// (4.1625), a service fee typed as 10.005 is charged 10.01.
TEST_P(RepairSaves, LineAmountsAndTheServiceFeeAreKeptAtTheMoneyPlaces) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "赵六");
        d->ceFWprice->SetValue(10.005);
        Pick(d, {Pipe});
        SetQuantity(d, 0.333);
    }));
    EXPECT_EQ(One("select F_amount, F_price, F_totalprice from t_ZHBXdetail"), "0.333|12.5|4.16");
    // The three stored figures agree with each other: 10.01 + 4.16 = 14.17.
    EXPECT_EQ(One("select F_fwPrice, F_wlPrice, F_totalprice from t_ZHBX"), "10.01|4.16|14.17");
}

TEST_F(RepairRecords, GroupingByOwnerListsOnlyThatOwnersRecords) {
    auto reg = OpenRegister();
    for (const char* owner : {"甲", "乙", "甲"})
        ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) { Owner(d, owner); }));
    // Setting the index from code is followed by an explicit refill of the group list; entry 3
    // groups by owner, as the column caption confirms.
    reg->cbbListType->SetItemIndex(3);
    reg->RefillGroupList();
    EXPECT_EQ(reg->vleList->Column(1)->Caption(), "业主姓名");
    ASSERT_EQ(reg->vleList->Items(1)->SubItems()->Strings(0), "乙");
    reg->vleList->SetSelected(reg->vleList->Items(2)); // 甲 (values in the order read)
    const String owner = reg->vleList->Items(2)->SubItems()->Strings(0);
    // The expected count is taken from the value the chosen item shows: two records for 甲, one for
    // 乙. The loop below then checks the rows themselves, since a right count could still hold a
    // wrong record.
    EXPECT_EQ(reg->QryTable->RecordCount(), owner == "甲" ? 2 : 1);
    for (reg->QryTable->First(); !reg->QryTable->Eof(); reg->QryTable->Next())
        EXPECT_EQ(reg->QryTable->FieldByName("F_FZname")->AsString(), owner);
}

TEST_F(RepairRecords, ATypedPrefixOfSeveralCodesOpensThePickerAndTheTypedLineStays) {
    auto reg = OpenRegister();
    bool pickerOpened = false;
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "孙七");
        // "P0" is the start of P01, P02 and P03, so the lookup cannot settle on one part and
        // leaves the choice to the picker.
        TypeLine(d, "P0", 0);
        User.Form([&](TCustomForm* form) {
            pickerOpened = dynamic_cast<TDLGpjInfoXZ*>(form) != nullptr;
            return static_cast<int>(mrCancel);
        });
        // The picker is cancelled, so the lookup reports failure. The line keeps what was typed
        // and has no part row, which lets the user go on typing.
        EXPECT_FALSE(d->LookUpMaterialCode());
        EXPECT_TRUE(pickerOpened);
        TADOQuery* lines = d->Register()->QryDetail;
        EXPECT_EQ(lines->RecordCount(), 1);
        EXPECT_EQ(lines->FieldByName("F_PJcode")->AsString(), "P0");
        EXPECT_TRUE(lines->FieldByName("F_PJid")->IsNull());
        // Typed on to a code of one part: the line takes it.
        lines->Edit();
        lines->FieldByName("F_PJcode")->SetAsString("P03");
        lines->Post();
        EXPECT_TRUE(d->LookUpMaterialCode());
        EXPECT_EQ(lines->FieldByName("F_PJname")->AsString(), "水管");
        // The line was typed with quantity 0. Taking a part turns that into 1, and the amount
        // follows: 1 × 12.5.
        EXPECT_EQ(lines->FieldByName("F_amount")->AsString(), "1");
        EXPECT_EQ(lines->FieldByName("F_totalprice")->AsString(), "12.5");
    }));
    EXPECT_EQ(Stock(Pipe), "9");
}

// ---- messages --------------------------------------------------------------------------------

TEST_F(RepairRecords, AnEmptyOwnerNameStopsTheSaveWithItsMessage) {
    auto reg = OpenRegister();
    EXPECT_FALSE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        // A name of spaces counts as empty. The picked part shows that the check comes before
        // anything is written: no record, no line, and the pipe still at 10.
        Owner(d, "   ");
        Pick(d, {Pipe});
    }));
    EXPECT_EQ(Messages.back(), std::make_pair(String("当前业主姓名不能为空！"), 0));
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "0");
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail"), "0");
    EXPECT_EQ(Stock(Pipe), "10");
}

TEST_P(RepairSaves, ATakenCodeIsReplacedSilentlyByTheNextFreeOne) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) { Owner(d, "甲"); }));
    Messages.clear();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "乙");
        // The user types over the code offered with one already stored. The save moves on to 002
        // without a word, and the lines have to carry the new code too, which StoredLines("002")
        // checks.
        d->edtCode->SetText("001");
        Pick(d, {Pipe});
    }));
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Rows("select F_code, F_FZname from t_ZHBX order by F_ID"), (std::vector<String>{"001|甲", "002|乙"}));
    EXPECT_EQ(StoredLines("002"), (std::vector<String>{"P03|1"}));
}

TEST_F(RepairRecords, AnUnknownTypedCodeIsToldAndTheLineStaysAsTyped) {
    auto reg = OpenRegister();
    EXPECT_FALSE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "甲");
        TypeLine(d, "P9", 2);
        // No part code begins with "P9", so there is nothing to pick from: the lookup shows a
        // message instead of the picker and returns false.
        EXPECT_FALSE(d->LookUpMaterialCode());
        EXPECT_EQ(Messages.back(), std::make_pair(String("配件编号 \"P9\" 不存在，请检查输入？"), 0));
        EXPECT_EQ(d->Register()->QryDetail->FieldByName("F_PJcode")->AsString(), "P9");
        // Cleared so that the message checked after the dialog can only come from the save.
        Messages.clear();
        // The save looks the line up once more and stops on it.
    }));
    EXPECT_EQ(Messages.back(), std::make_pair(String("配件编号 \"P9\" 不存在，请检查输入？"), 0));
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "0");
}

TEST_P(RepairSaves, AnUncheckedRepairDateIsSavedAsTheNotSetDateAndShownEmpty) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "甲");
        EXPECT_FALSE(d->dtpXFdate->Checked());
    }));
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "乙");
        d->dtpXFdate->SetDate(EncodeDate(2026, 3, 20));
        d->dtpXFdate->SetChecked(true);
    }));
    // The column stores a fixed date, 1900-08-14, for "not set". The list shows it as empty text,
    // and the dialog reads it back as an unchecked box.
    EXPECT_EQ(Rows("select F_xfDate from t_ZHBX order by F_ID"), (std::vector<String>{"1900-08-14", "2026-03-20"}));
    reg->QryTable->First();
    EXPECT_EQ(reg->QryTable->FieldByName("F_xfDate")->DisplayText(), "");
    EXPECT_EQ(reg->QryTable->FieldByName("F_bxDate")->DisplayText(), "2026-03-15");
    // Edited again, the unchecked date stays unchecked.
    EditRepair(*reg, [&](TfrmCltBXedit* d) { EXPECT_FALSE(d->dtpXFdate->Checked()); });
    // Saving the record again must write the same marker, not the date that the unchecked control
    // happens to hold.
    EXPECT_EQ(One("select F_xfDate from t_ZHBX where F_code = '001'"), "1900-08-14");
}

TEST_F(RepairRecords, EditingWithAnEmptyListIsTold) {
    auto reg = OpenRegister();
    // No dialog is queued: with an empty list the click has to end in the message before any form
    // opens.
    reg->EditClick();
    EXPECT_EQ(Messages.back(), std::make_pair(String("此表为空，没有记录需要修改！"), 3));
}

// ---- one transaction ---------------------------------------------------------------------------

TEST_P(RepairSaves, AFailingStockStatementLeavesRecordsLinesAndStockAsTheyWere) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "甲");
        Pick(d, {Pipe, Wire});
    }));
    // Only updates of P10's stock are refused. The part before it in each record still goes
    // through, so a half-done save or delete would be visible in that part's stock.
    RefuseWrites("refuse_stock", "UPDATE OF F_amount", "T_PJinfo", "NEW.F_code = 'P10'");
    // Save: the first line's stock moved, the second refused; nothing stays.
    EXPECT_FALSE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "乙");
        Pick(d, {TapA, Wire});
        // This is the first try, made from inside the dialog; AddRepair's own confirm then makes
        // the second. The lines must survive the failure for the second try to have anything to
        // save.
        EXPECT_FALSE(d->SaveRepair()) << "a second try fails alike";
        EXPECT_EQ(d->Register()->QryDetail->RecordCount(), 2) << "the lines stay pending";
    }));
    EXPECT_EQ(Messages.back(), std::make_pair("保存失败：" + MsgCauseRefused, 3));
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "1");
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail"), "2");
    // The tap's stock was lowered before the wire's update failed, and the rollback brings it back
    // to 50. The wire's 99 comes from the first repair, which was saved before the refusal was
    // set.
    EXPECT_EQ(Stock(TapA), "50");
    EXPECT_EQ(Stock(Wire), "99");
    // Delete: the pipe's stock back, the wire's refused; nothing changes.
    ASSERT_TRUE(reg->QryTable->Locate("F_code", "001"));
    Answer = 1;
    reg->DeleteRepair();
    EXPECT_EQ(Messages.back(), std::make_pair("删除失败：" + MsgCauseRefused, 3));
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "1");
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail"), "2");
    // 9 and not 10: the pipe's return was undone together with the refused one.
    EXPECT_EQ(Stock(Pipe), "9");
    EXPECT_EQ(Stock(Wire), "99");
    DropRefusal("refuse_stock", "T_PJinfo");
    // The same delete with the refusal lifted, Answer still being 1. It shows that the failed
    // transaction was closed and left the register able to work.
    reg->DeleteRepair();
    EXPECT_EQ(Stock(Pipe), "10");
    EXPECT_EQ(Stock(Wire), "100");
}

// ---- the part row of a line ----------------------------------------------------------------------

TEST_P(RepairSaves, ALineTypedAndNeverLookedUpIsLookedUpAtSavingAndMovesOnlyItsRow) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "甲");
        TypeLine(d, "P03", 2);
    }));
    EXPECT_EQ(Stock(Pipe), "8");
    // The lookup made by the save fills in the part row and the name and prices the line: 2 × 12.5
    // = 25.
    EXPECT_EQ(One("select F_PJid, F_PJname, F_totalprice from t_ZHBXdetail"), IntToStr(PartId(Pipe)) + "|水管|25");
    // "P01" names a part in each estate: the save stops on it with the picker instead of lowering both.
    bool pickerOpened = false;
    EXPECT_FALSE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "乙");
        TypeLine(d, "P01", 1);
        // Queued after the line is typed, for the picker that the save itself will open.
        // Cancelling it abandons the save.
        User.Form([&](TCustomForm* form) {
            pickerOpened = dynamic_cast<TDLGpjInfoXZ*>(form) != nullptr;
            return static_cast<int>(mrCancel);
        });
    }));
    EXPECT_TRUE(pickerOpened);
    EXPECT_EQ(Stock(TapA), "50");
    EXPECT_EQ(Stock(TapB), "30");
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "1");
}

TEST_P(RepairSaves, APartRowDeletedMeanwhileStopsTheSaveAndNothingIsWritten) {
    auto reg = OpenRegister();
    EXPECT_FALSE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "甲");
        Pick(d, {Pipe, Wire});
        // Another station deletes the wire's card while the repair is being typed.
        Dm->RunSQL("delete from T_PJinfo where F_code = 'P10'");
    }));
    // The message names the part whose row is gone. The pipe's line is in order, and its stock
    // still has to stay at 10, because the record is saved whole or not at all.
    EXPECT_EQ(Messages.back(),
              std::make_pair(String("保存失败：配件“P10”已被其他用户删除，请重新选择配件！"), 3));
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "0");
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail"), "0");
    EXPECT_EQ(Stock(Pipe), "10");
}

TEST_P(RepairSaves, ALineSavedWithoutItsPartRowGivesBackByCodeAsBefore) {
    // A record from before lines kept their part row.
    Dm->RunSQL("insert into t_ZHBX (F_code, F_FZname, F_xfDate) values ('001', '甲', '1900-08-14')");
    // F_PJid is left out, so the line has only its code to go by. The insert did not lower any
    // stock, therefore the delete raises the pipe from 10 to 12.
    Dm->RunSQL("insert into t_ZHBXdetail (F_code, F_PJcode, F_amount) values ('001', 'P03', 2)");
    auto reg = OpenRegister();
    Answer = 1;
    reg->DeleteRepair();
    EXPECT_EQ(Stock(Pipe), "12");
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail"), "0");
}

TEST_F(RepairRecords, APickedLineTypedOverForgetsItsPartRow) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "甲");
        Pick(d, {TapB});
        TADOQuery* lines = d->Register()->QryDetail;
        lines->Edit();
        // A code typed over a picked one makes the stored part row stale. It is cleared at once,
        // and the save looks up P10 afresh; kept, it would have charged the tap of the other
        // estate for a wire.
        lines->FieldByName("F_PJcode")->SetAsString("P10");
        lines->Post();
        EXPECT_TRUE(lines->FieldByName("F_PJid")->IsNull());
    }));
    EXPECT_EQ(Stock(TapB), "30");
    EXPECT_EQ(Stock(Wire), "99");
}

TEST_P(RepairSaves, ASavedRecordsLinesStayAsTheyAre) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "甲");
        Pick(d, {Pipe});
        SetQuantity(d, 3);
    }));
    EXPECT_EQ(Stock(Pipe), "7");
    ASSERT_TRUE(EditRepair(*reg, [&](TfrmCltBXedit* d) {
        // The lines of a saved record are closed to change in the dialog, because their stock has
        // already moved and an edit does not move it again.
        EXPECT_FALSE(d->Action1->Enabled());
        EXPECT_FALSE(d->Action2->Enabled());
        EXPECT_TRUE(d->DBGridGx1->ReadOnly());
        // Enter on the part code does nothing in edit mode: no re-pricing, no picker.
        Dm->RunSQL("update T_PJinfo set F_price1 = 99 where F_code = 'P03'");
        EXPECT_FALSE(d->LookUpMaterialCode());
        d->PickParts(); // no picker opens (the responder has no answer queued)
        d->DeleteLine();
    }));
    // The price of the part is 99 by now, but the line keeps the one it was saved with: 3 × 12.5 =
    // 37.5.
    EXPECT_EQ(One("select F_amount, F_price, F_totalprice from t_ZHBXdetail"), "3|12.5|37.5");
    EXPECT_EQ(Stock(Pipe), "7");
    Answer = 1;
    reg->DeleteRepair();
    EXPECT_EQ(Stock(Pipe), "10") << "what left comes back, no more";
}

TEST_F(RepairRecords, ACancelledNewRecordDropsItsLinesAndTheListFollowsItsRecordAgain) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "甲");
        Pick(d, {Pipe});
    }));
    // Queued by hand instead of through AddRepair, which would confirm the dialog; this one is
    // left by cancelling.
    User.Form([&](TCustomForm* form) {
        auto* d = dynamic_cast<TfrmCltBXedit*>(form);
        if (d) Pick(d, {Wire, Bulb});
        return static_cast<int>(mrCancel);
    });
    reg->NewClick();
    // The dialog writes its lines into the register's own QryDetail. Cancelling has to drop the
    // pending ones and bind the query to the current record again, or the list would show the wire
    // and the bulb under 001.
    EXPECT_FALSE(reg->QryDetail->HasPendingChanges());
    EXPECT_EQ(reg->QryDetail->RecordCount(), 1);
    EXPECT_EQ(reg->QryDetail->FieldByName("F_PJcode")->AsString(), "P03");
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail"), "1");
    EXPECT_EQ(Stock(Wire), "100");
}

TEST_F(RepairRecords, ContinuousAddSavesOneRecordAfterAnother) {
    auto reg = OpenRegister();
    // AddRepair switches 连续新增 off, so the dialog is played directly here, with the box checked as
    // it opens.
    User.Form([&](TCustomForm* form) {
        auto* d = dynamic_cast<TfrmCltBXedit*>(form);
        if (!d) return static_cast<int>(mrCancel);
        EXPECT_TRUE(d->CheckBox1->Checked());
        Owner(d, "甲");
        Pick(d, {Pipe});
        EXPECT_TRUE(d->SaveRepair());
        // After a save the dialog stays open as a new record: the next code, an empty owner and no
        // lines. A line left over would be stored again under 002.
        EXPECT_EQ(d->edtCode->Text(), "002");
        EXPECT_EQ(d->edtFZname->Text(), "");
        EXPECT_EQ(d->Register()->QryDetail->RecordCount(), 0);
        Owner(d, "乙");
        Pick(d, {Wire});
        EXPECT_TRUE(d->SaveRepair());
        // Cancelling now discards only the blank third record; the two saved ones stay.
        return static_cast<int>(mrCancel);
    });
    reg->NewClick();
    EXPECT_EQ(Rows("select F_code, F_FZname from t_ZHBX order by F_ID"), (std::vector<String>{"001|甲", "002|乙"}));
    EXPECT_EQ(StoredLines("002"), (std::vector<String>{"P10|1"}));
    EXPECT_EQ(Stock(Pipe), "9");
    EXPECT_EQ(Stock(Wire), "99");
}

// Moves the grid's current cell to the field's column by arrow keys.
void ToColumn(TDBGridGx* grid, const String& field) {
    SimulateKey(grid, VK_HOME);
    // The limit of 12 steps ends the walk if the grid has no such column, and the check below then
    // fails instead of the loop running on. That ASSERT leaves only this helper, not the calling
    // test.
    for (int i = 0; i < 12 && !SameText(grid->SelectedField()->FieldName(), field); ++i)
        SimulateKey(grid, VK_RIGHT);
    ASSERT_EQ(grid->SelectedField()->FieldName(), field);
}

// The material grid as a user fills it: a part code typed into the empty grid and Enter start the
// first line, Insert the second; the footers equal the lines after each committed cell.
TEST_F(RepairRecords, LinesStartByTypingAPartCodeAndByInsertAndTheFootersFollowEachCell) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "张三");
        TDBGridGx* grid = d->DBGridGx1;
        TColumnGx* quantity = grid->ColumnByFieldName("F_amount");
        TColumnGx* amount = grid->ColumnByFieldName("F_totalprice");
        const auto footers = [&] {
            return grid->FooterValueText(0, quantity) + " / " + grid->FooterValueText(0, amount);
        };
        grid->SetFocus();
        ToColumn(grid, "F_PJcode");
        TypeIntoFocus(*d, "P03");
        // The key goes to whichever control has the focus, since typing into a cell may have
        // handed it from the grid to an editor.
        SimulateKey(d->ActiveControl(), VK_RETURN);
        TADOQuery* lines = d->Register()->QryDetail;
        EXPECT_EQ(lines->FieldByName("F_PJname")->AsString(), "水管");
        EXPECT_EQ(grid->SelectedField()->FieldName(), "F_pinpai") << "past the part's own cells";
        EXPECT_EQ(footers(), "1 / ￥12.50");
        ToColumn(grid, "F_amount");
        TypeIntoFocus(*d, "3");
        SimulateKey(d->ActiveControl(), VK_RETURN);
        EXPECT_EQ(amount->CurrentCellText(), "￥37.50");
        // The footers follow as soon as the cell is committed, before the dialog is saved: 3 ×
        // 12.5 = 37.5.
        EXPECT_EQ(footers(), "3 / ￥37.50");
        SimulateKey(grid, VK_INSERT);
        EXPECT_EQ(lines->State(), dsInsert);
        ToColumn(grid, "F_PJcode");
        TypeIntoFocus(*d, "P10");
        SimulateKey(d->ActiveControl(), VK_RETURN);
        EXPECT_EQ(lines->FieldByName("F_PJname")->AsString(), "电线");
        EXPECT_EQ(lines->RecordCount(), 2);
        // The new line comes in with quantity 1 at price 2: 3 + 1 = 4 and 37.5 + 2 = 39.5.
        EXPECT_EQ(footers(), "4 / ￥39.50");
        ToColumn(grid, "F_amount");
        TypeIntoFocus(*d, "5");
        SimulateKey(d->ActiveControl(), VK_RETURN);
        // 3 + 5 = 8 pieces, 37.5 + 5 × 2 = 47.5. The record stores the same sum as its price of
        // parts.
        EXPECT_EQ(footers(), "8 / ￥47.50");
    }));
    EXPECT_EQ(Stock(Pipe), "7");
    EXPECT_EQ(Stock(Wire), "95");
    EXPECT_EQ(Rows("select F_PJcode, F_amount, F_totalprice from t_ZHBXdetail order by F_PJcode"),
              (std::vector<String>{"P03|3|37.5", "P10|5|10"}));
    EXPECT_EQ(One("select F_wlPrice, F_totalprice from t_ZHBX"), "47.5|47.5");
}

// A repair consumes its parts: a quantity not above 0 and a negative service fee are refused
// with the program's words, and nothing is written nor any stock moved.
TEST_F(RepairRecords, AQuantityNotAbove0OrANegativeServiceFeeIsRefused) {
    // Each case breaks one rule only; the last has a valid quantity, so its message can come from
    // the fee alone. The second number of the pair is the kind of box.
    struct Case {
        double Quantity;
        double Fee;
        std::pair<String, int> Message;
    } cases[] = {
        {-2, 0, {"配件数量必须大于0，请检查！", 2}},
        {0, 0, {"配件数量必须大于0，请检查！", 2}},
        {1, -5, {"服务费用不能小于零！", 0}},
    };
    auto reg = OpenRegister();
    // All cases share one register, so a refused repair must not leave lines behind for the next
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message.first);
        Messages.clear();
        EXPECT_FALSE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
            Owner(d, "张三");
            Pick(d, {Pipe});
            SetQuantity(d, c.Quantity);
            d->ceFWprice->SetValue(c.Fee);
        }));
        // The full list is compared: one refusal, one box.
        EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{c.Message}));
    }
    EXPECT_EQ(Stock(Pipe), "10");
    EXPECT_EQ(One("select count(*) from t_ZHBX"), "0");
    EXPECT_EQ(One("select count(*) from t_ZHBXdetail"), "0");
}

// GoogleTest runs a TEST_P body only for a suite that is instantiated, which happens here for
// RepairSaves; the TEST_F tests do not depend on it.
ORV_APP_ON_BOTH_ENGINES(RepairSaves);

} // namespace
