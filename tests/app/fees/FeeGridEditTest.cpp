// The ledger's grid edit: the switch and what it locks, the field rules in exact money, the
// insert guard, saving all pending rows in one transaction (a failure keeps them pending),
// cancelling, a paid row's kept amounts, and closing with rows pending. The saves run on the file
// and on the server (FeeGridSave); what the grid alone does, on the file.
#include "FeesFixture.h"
#include "Typing.h"

#include "app/fees/FeeRules.h"

#include "db/DbEngine.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/Colors.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

// Drives the grid edit of the fee ledger window from outside and checks the window and the stored
// table separately. A test puts rows in T_wyFYrec first, then opens the ledger, switches editing
// on by Action3 or GridEditClick, and changes fields through QryTable, the dataset that both grids
// show. Posting a row only adds it to a batch in memory; SaveEditClick writes that batch and
// CancelEditClick drops it. For that reason SQL results and Pending or HasPendingChanges are
// asserted side by side: before a successful save the table must still hold the old values.
class FeeGridEdit : public Fees {
protected:
    // Rows of the area item 物业费 (按面积, 1.5), one per house.
    void AreaRows(int count, const String& amount = "0", const String& total = "0") {
        // One record is reused and only House changes, so the rows differ by house alone. They are
        // listed only after ChooseMethod(按面积); the metered rows of TFeeRow's defaults are there as
        // soon as the ledger opens.
        TFeeRow row;
        row.Method = "按面积";
        row.Item = "物业费";
        row.Price = "1.5";
        row.Amount = amount;
        row.Total = total;
        for (int house = 1; house <= count; ++house) {
            row.House = house;
            AddFee(row);
        }
    }
    static TColumnGx* Column(TDBGridGx* grid, const String& field) { return grid->ColumnByFieldName(field); }
    // Writes one field of the current row and posts it, so place the cursor first. Dependent
    // fields are recalculated on the way, and the result waits in the batch. A refused field
    // throws before Post, which is why the paid-row test makes its refused writes without this
    // helper.
    static void Set(TfrmWYFYscgl& ledger, const String& field, const String& text) {
        ledger.QryTable->Edit();
        ledger.QryTable->FieldByName(field)->SetAsString(text);
        ledger.QryTable->Post();
    }
};

// The ledger grid's saves, on both engines.
class FeeGridSave : public OnEngines<FeeGridEdit> {};

// Runs the switch through its actions, then leaves edit mode by a save, and checks that each lock
// is undone except the one on the key columns.
TEST_F(FeeGridEdit, TheSwitchLocksWhatReloadsAndDrawsTheKeyColumnsAqua) {
    AreaRows(2);
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    ledger->Action3->Execute();
    EXPECT_FALSE(ledger->Action1->Enabled());
    EXPECT_FALSE(ledger->Action2->Enabled());
    EXPECT_FALSE(ledger->Action3->Enabled());
    EXPECT_TRUE(ledger->Action4->Enabled());
    EXPECT_TRUE(ledger->Action5->Enabled());
    EXPECT_FALSE(ledger->ToolBar1->Visible());
    for (TDBGridGx* grid : {ledger->DBGridGx1, ledger->DBGridGx2}) {
        SCOPED_TRACE(grid->Name());
        EXPECT_FALSE(grid->ReadOnly());
        // These columns stay locked while the grid around them opens for typing, so the lock must
        // sit on the column and not on the grid. F_amount below is the counterexample that can be
        // edited.
        for (const char* field : {"F_XQname", "F_LDcode", "F_FZcode", "F_fromDate", "F_toDate", "F_SFdate"}) {
            EXPECT_EQ(Column(grid, field)->Color(), clAqua) << field;
            EXPECT_TRUE(Column(grid, field)->ReadOnly()) << field;
        }
        EXPECT_FALSE(Column(grid, "F_amount")->ReadOnly());
    }
    for (TControl* locked : std::initializer_list<TControl*>{
             ledger->ComboBox1, ledger->Edit1, ledger->SpeedButton1, ledger->dtpFromDate, ledger->dtpToDate,
             ledger->cbbListType, ledger->vleList, ledger->Button1, ledger->tbNew, ledger->tbEdit,
             ledger->tbDel})
        EXPECT_FALSE(locked->Enabled()) << locked->Name();
    // The keys of 新增 and 删除 act only while their buttons are enabled.
    SimulateKey(ledger->DBGridGx2, VK_DELETE);
    SimulateKey(ledger->DBGridGx2, 'A', TShiftState{ssCtrl});
    EXPECT_TRUE(User.Requests().empty());
    // Nothing was changed, yet the save must succeed, because it is also the way out of edit mode.
    EXPECT_TRUE(ledger->SaveEditClick());
    EXPECT_TRUE(ledger->ToolBar1->Visible());
    EXPECT_TRUE(ledger->Action3->Enabled());
    EXPECT_FALSE(ledger->Action4->Enabled());
    for (TDBGridGx* grid : {ledger->DBGridGx1, ledger->DBGridGx2}) {
        EXPECT_TRUE(grid->ReadOnly());
        EXPECT_EQ(Column(grid, "F_SFdate")->Color(), clWindow);
        // Leaving edit mode gives back the colour but not write access: the column keeps its own
        // lock beneath the grid's.
        EXPECT_TRUE(Column(grid, "F_SFdate")->ReadOnly());
    }
    EXPECT_TRUE(ledger->Edit1->Enabled());
    EXPECT_TRUE(ledger->tbDel->Enabled());
    EXPECT_TRUE(Messages.empty());
}

// 65.35 m² at 1.5 is 98.025: owed as 98.03, the money places the office set (a half away from zero).
TEST_P(FeeGridSave, AnAreaAtItsPriceOwesTheAmountAtTheMoneyPlaces) {
    AreaRows(1);
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    ledger->GridEditClick();
    Set(*ledger, "F_amount", "65.35");
    // A Currency counts ten-thousandths, so 98.03 is 980300. An unrounded 98.025 would be 980250
    // and could still be displayed as ￥98.03, so the raw value is compared as well as the cell
    // text.
    EXPECT_EQ(ledger->QryTable->FieldByName("F_totalPrice")->AsCurrency(), Currency::FromRaw(980300));
    EXPECT_EQ(Column(ledger->DBGridGx2, "F_totalPrice")->CurrentCellText(), "￥98.03");
    EXPECT_EQ(ledger->DBGridGx2->FooterValueText(0, Column(ledger->DBGridGx2, "F_totalPrice")), "￥98.03");
    ASSERT_TRUE(ledger->SaveEditClick());
    EXPECT_EQ(
        One("select F_amount, F_totalPrice from T_wyFYrec where F_SFname = '物业费' and F_SFtype = '按面积'"),
        "65.35|98.03");
    // Read back as written.
    ledger->QueryFeeLedger();
    EXPECT_EQ(ledger->QryTable->FieldByName("F_totalPrice")->AsCurrency(), Currency::FromRaw(980300));
}

// The footer adds the totals as stored: 0.1 + 0.1 + 0.1 = 0.30. Loading does not run the price
// rule, otherwise an amount of 1 at 1.5 would give 4.50 for the three rows.
TEST_F(FeeGridEdit, ThreeTenthsSumToThirtyHundredths) {
    AreaRows(3, "1", "0.1");
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    EXPECT_EQ(ledger->DBGridGx2->FooterValueText(0, Column(ledger->DBGridGx2, "F_totalPrice")), "￥0.30");
    EXPECT_EQ(ledger->DBGridGx2->FooterValueText(0, Column(ledger->DBGridGx2, "F_XQname")), "合  计");
}

// Follows the chain from readings to usage to amount due, entering it at each link: current
// reading, previous reading, price, and last the amount due itself.
TEST_P(FeeGridSave, ANewReadingRunsTheRuleChainToTheMoneyPlaces) {
    TFeeRow row;
    row.Previous = "1200.25";
    row.Current = "1200.25";
    row.Price = "0.5";
    AddFee(row);
    auto ledger = OpenLedger();
    ledger->GridEditClick();
    Set(*ledger, "F_Eamount", "1234.5");
    // 1234.5 - 1200.25 = 34.25 has an exact binary form, so comparing doubles is sound here. 34.2
    // further down has none, and subtracting its readings as doubles would leave a small
    // remainder, so that one is compared as text.
    EXPECT_EQ(ledger->QryTable->FieldByName("F_amount")->AsFloat(), 34.25);
    EXPECT_EQ(ledger->QryTable->FieldByName("F_totalPrice")->AsCurrency(), Currency::FromRaw(171300)); // 17.125
    // Readings taken in decimal: 1234.3 - 1200.1 is 34.2, owing 17.1.
    Set(*ledger, "F_Eamount", "1234.3");
    // Either reading starts the chain. After the line above the usage is 1234.3 - 1200.25 = 34.05;
    // lowering the previous reading brings it to 34.2.
    Set(*ledger, "F_Bamount", "1200.1");
    EXPECT_EQ(ledger->QryTable->FieldByName("F_amount")->AsString(), "34.2");
    EXPECT_EQ(ledger->QryTable->FieldByName("F_totalPrice")->AsCurrency(), Currency::FromRaw(171000));
    // A new price too; a typed amount due stands, at the money places.
    Set(*ledger, "F_price", "0.3333");
    EXPECT_EQ(ledger->QryTable->FieldByName("F_totalPrice")->AsCurrency(),
              Currency::FromRaw(114000)); // 11.39886
    // 11.405 becomes 11.41, while usage times price gives 11.40, so the typed figure was rounded
    // but not recalculated.
    Set(*ledger, "F_totalPrice", "11.405");
    EXPECT_EQ(ledger->QryTable->FieldByName("F_totalPrice")->AsCurrency(), Currency::FromRaw(114100));
    Set(*ledger, "F_totalPrice", "11.4");
    ASSERT_TRUE(ledger->SaveEditClick());
    EXPECT_EQ(One("select F_Bamount, F_Eamount, F_amount, F_price, F_totalPrice from T_wyFYrec where "
                  "F_SFname = '水费'"),
              "1200.1|1234.3|34.2|0.3333|11.4");
}

// Moving down past the last row is a grid's usual way to start a new one. InsertGuard stops that
// during editing, and the dataset must be left in browse state with nothing pending.
TEST_F(FeeGridEdit, MovingDownFromTheLastRowAddsNoRow) {
    AreaRows(2);
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    ledger->GridEditClick();
    ledger->QryTable->Last();
    ledger->DBGridGx2->SetFocus();
    SimulateKey(ledger->DBGridGx2, VK_DOWN);
    EXPECT_EQ(ledger->QryTable->State(), dsBrowse);
    EXPECT_EQ(ledger->QryTable->RecordCount(), 2);
    EXPECT_FALSE(ledger->QryTable->HasPendingChanges());
    // Generation lifts the guard while it appends.
    ledger->InsertGuard = false;
    // With the guard down the same dataset accepts a new row, so the refusal came from the guard.
    // Cancel then discards the unfinished row.
    ledger->QryTable->Append();
    EXPECT_EQ(ledger->QryTable->State(), dsInsert);
    ledger->QryTable->Cancel();
}

TEST_P(FeeGridSave, ASaveFailingAtTheLastOf200RowsWritesNoneAndStaysPending) {
    AreaRows(200);
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    ASSERT_EQ(ledger->QryTable->RecordCount(), 200);
    ledger->GridEditClick();
    int last = 0;
    for (ledger->QryTable->First(); !ledger->QryTable->Eof(); ledger->QryTable->Next()) {
        Set(*ledger, "F_amount", "10");
        // Overwritten on each pass, so after the loop it holds the id of the last row listed.
        last = ledger->QryTable->FieldByName("F_ID")->AsInteger();
    }
    // Only this one row is refused. The other 199 could be written, so the count of 0 below shows
    // that the whole transaction was undone.
    RefuseWrites("refuse_last", "UPDATE", "T_wyFYrec", "OLD.F_ID = " + IntToStr(last));
    EXPECT_FALSE(ledger->SaveEditClick());
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"保存失败：" + MsgCauseRefused, 3}}));
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_amount = 10"), "0");
    EXPECT_TRUE(ledger->Pending());
    EXPECT_FALSE(ledger->ToolBar1->Visible());
    EXPECT_TRUE(ledger->QryTable->HasPendingChanges());
    // Once the cause is gone the same batch is written whole.
    DropRefusal("refuse_last", "T_wyFYrec");
    EXPECT_TRUE(ledger->SaveEditClick());
    // The amounts were not typed again: the batch survived the failed save together with its
    // calculated totals, 10 × 1.5 = 15.
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_amount = 10 and F_totalPrice = 15"), "200");
    EXPECT_FALSE(ledger->Pending());
}

// Two rows are edited and only the first is changed elsewhere, which tells a conflict in one row
// from its effect on the whole batch.
TEST_P(FeeGridSave, ARowAnotherStationChangedMeanwhileKeepsTheBatchPending) {
    AreaRows(3);
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    ledger->GridEditClick();
    // Read before Next moves the cursor, since the other station must change exactly this row.
    const int id = ledger->QryTable->FieldByName("F_ID")->AsInteger();
    Set(*ledger, "F_amount", "20");
    ledger->QryTable->Next();
    Set(*ledger, "F_amount", "30");
    TADOConnection other(nullptr);
    other.SetConnectionString(Dm->ADOcnn()->ConnectionString());
    other.Open();
    // A second connection can write the row while it is pending here, so pending edits hold no
    // lock. The clash comes to light only when the batch is saved.
    other.Execute("update T_wyFYrec set F_amount = 99, F_totalPrice = 148.5 where F_ID = " + IntToStr(id));
    EXPECT_FALSE(ledger->SaveEditClick());
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"保存失败：" + MsgRecordChanged, 3}}));
    // 99 is the other station's value. The second row had no conflict, yet its 30 was not stored
    // either.
    EXPECT_EQ(Rows("select F_amount from T_wyFYrec where F_SFtype = '按面积' order by F_ID"),
              (std::vector<String>{"99", "0", "0"}));
    EXPECT_TRUE(ledger->Pending());
    // Cancelling drops the batch; the other station's change stands.
    ledger->CancelEditClick();
    EXPECT_FALSE(ledger->Pending());
    EXPECT_FALSE(ledger->QryTable->HasPendingChanges());
    EXPECT_EQ(One("select F_amount from T_wyFYrec where F_ID = " + IntToStr(id)), "99");
}

TEST_F(FeeGridEdit, NothingReloadsTheListOverPendingRows) {
    AreaRows(2);
    // A second item under the same method gives the item list something else to switch to; without
    // it CurSFname could not change and the check would prove nothing.
    Dm->RunSQL(
        "insert into T_FYinfo (F_code, F_name, F_SFtype, F_SFprice) values ('006', '车位费', '按面积', 2)");
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    ledger->GridEditClick();
    Set(*ledger, "F_amount", "40");
    ledger->ComboBox1->SetItemIndex(0);
    ledger->Edit1->SetText("不存在"); // would list nothing
    ledger->SpeedButton1->Click();
    ledger->vleList->SetItemIndex(1);
    ledger->Button1->Click();
    ledger->dtpFromDate->SetDate(EncodeDate(2030, 1, 1));
    // Called directly, past the disabled controls: the reload itself must refuse while rows are
    // pending, as code can reach it without a click.
    ledger->QueryFeeLedger();
    EXPECT_EQ(ledger->CurSFname, "物业费");
    EXPECT_EQ(ledger->QryTable->RecordCount(), 2);
    EXPECT_TRUE(ledger->QryTable->HasPendingChanges());
    EXPECT_EQ(Listed(*ledger, "F_amount"), (std::vector<String>{"40", "0"}));
}

TEST_P(FeeGridSave, APaidRowKeepsWhatItsReceiptCovers) {
    TFeeRow row;
    row.Method = "按面积";
    row.Item = "物业费";
    row.Price = "1.5";
    row.Amount = "10";
    row.Total = "15";
    row.Paid = true;
    AddFee(row);
    row.Paid = false;
    row.House = 2;
    AddFee(row);
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    ledger->GridEditClick();
    // The checks that follow act on the current row, so make sure that the cursor stands on the
    // paid one.
    ASSERT_TRUE(FeeRowPaid(ledger->QryTable));
    // The cell editor of a paid row's amounts is read-only; its remark is not.
    for (const char* field : {"F_amount", "F_price", "F_totalPrice", "F_memo1"}) {
        TColCellParamsGx params;
        // The answer is worked out for the current row, so the same column is locked here and open
        // after Next below.
        Column(ledger->DBGridGx2, field)->GetColCellParams(true, &params);
        EXPECT_EQ(params.ReadOnly, String(field) != "F_memo1") << field;
    }
    // And the row itself refuses the change, whoever writes it.
    ledger->QryTable->Edit();
    // The exception comes from the setter, before Post. The row stays in edit state, so the remark
    // can still be set and posted afterwards.
    EXPECT_THROW(ledger->QryTable->FieldByName("F_totalPrice")->SetAsCurrency(Currency::FromInt(1)), EAbort);
    EXPECT_THROW(ledger->QryTable->FieldByName("F_amount")->SetAsFloat(3), EAbort);
    ledger->QryTable->FieldByName("F_memo1")->SetAsString("已核对");
    ledger->QryTable->Post();
    ledger->QryTable->Next(); // the unpaid row takes changes
    TColCellParamsGx params;
    Column(ledger->DBGridGx2, "F_totalPrice")->GetColCellParams(true, &params);
    EXPECT_FALSE(params.ReadOnly);
    Set(*ledger, "F_amount", "20");
    ASSERT_TRUE(ledger->SaveEditClick());
    // The paid row keeps 10 and 15 beside its new remark; the unpaid one is recalculated to 20 ×
    // 1.5 = 30.
    EXPECT_EQ(
        Rows("select F_amount, F_totalPrice, F_memo1 from T_wyFYrec where F_SFtype = '按面积' order by F_ID"),
        (std::vector<String>{"10|15|已核对", "20|30|"}));
}

// CloseQuery tells whether the window may close. Answering yes saves nothing by itself: it only
// refuses to close, and the user still has to save. Answering no drops the batch, so the third
// call has nothing to ask about.
TEST_F(FeeGridEdit, ClosingWithPendingRowsAsksFirst) {
    AreaRows(1);
    auto ledger = OpenLedger();
    ChooseMethod(*ledger, "按面积");
    ledger->GridEditClick();
    Set(*ledger, "F_amount", "7");
    Answer = 1; // "是": the window stays, the rows pending, to be saved
    EXPECT_FALSE(ledger->CloseQuery());
    EXPECT_EQ(Messages.back(), (std::pair<String, int>{"当前交费已经更改，保存当前更改吗？", 1}));
    EXPECT_TRUE(ledger->Pending());
    EXPECT_TRUE(ledger->QryTable->HasPendingChanges());
    Answer = 2; // "否": closes, the rows lost
    EXPECT_TRUE(ledger->CloseQuery());
    EXPECT_EQ(One("select F_amount from T_wyFYrec where F_SFtype = '按面积'"), "0");
    Messages.clear();
    EXPECT_TRUE(ledger->CloseQuery()); // nothing pending: no question
    EXPECT_TRUE(Messages.empty());
}

TEST_F(FeeGridEdit, TheSwitchSkipsAKeyColumnASavedLayoutLacks) {
    // Changed before the ledger opens, so that the second grid is built without a column for
    // F_SFdate. The first grid has its own layout and keeps the column, as the colour checks show.
    Dm->RunSQL(
        "update cfg_Grid set F_FieldName = '' where F_name = 'wuyeFYscgl2' and F_FieldName = 'F_SFdate'");
    auto ledger = OpenLedger();
    EXPECT_EQ(ledger->DBGridGx2->Columns()->Count(), 10);
    EXPECT_NO_THROW(ledger->GridEditClick());
    EXPECT_EQ(Column(ledger->DBGridGx2, "F_toDate")->Color(), clAqua);
    EXPECT_EQ(Column(ledger->DBGridGx1, "F_SFdate")->Color(), clAqua);
    EXPECT_TRUE(ledger->Action4->Enabled());
    // Switching off walks the same key columns as switching on, so it must skip the absent one
    // too.
    EXPECT_NO_THROW(ledger->CancelEditClick());
    EXPECT_EQ(Column(ledger->DBGridGx2, "F_toDate")->Color(), clWindow);
}

ORV_APP_ON_BOTH_ENGINES(FeeGridSave);

} // namespace

// Readings typed in grid edit with Enter between them: each Enter commits the cell, the row's
// usage and amount due follow at once, and the grid keeps the focus on the next cell.
TEST_F(FeeGridEdit, EnterAfterATypedReadingUpdatesTheRowAtOnceAndMovesToTheNextCell) {
    TFeeRow row;
    row.Previous = "1200.25";
    row.Current = "1200.25";
    row.Price = "0.5";
    AddFee(row);
    row.House = 2;
    row.Previous = "80";
    row.Current = "80";
    AddFee(row);
    auto ledger = OpenLedger();
    TDBGridGx* grid = ledger->DBGridGx1;
    ledger->Action3->Execute(); // 网格编辑记录
    ledger->QryTable->First();
    grid->SetFocus();
    // The limit of 12 steps ends the loop if the column is never reached; the assertion after it
    // then reports the failure.
    for (int i = 0; i < 12 && !SameText(grid->SelectedField()->FieldName(), "F_Eamount"); ++i)
        SimulateKey(grid, VK_RIGHT);
    ASSERT_EQ(grid->SelectedField()->FieldName(), "F_Eamount");
    TypeIntoFocus(*ledger, "1234.5");
    // Typing may put the focus in an editor inside the grid, so Enter goes to whichever control is
    // active. The check below accepts the grid or a control within it.
    SimulateKey(ledger->ActiveControl(), VK_RETURN);
    EXPECT_TRUE(ledger->ActiveControl() == grid || grid->ContainsControl(ledger->ActiveControl()))
        << "the focus went to " << ledger->ActiveControl()->Name();
    EXPECT_EQ(grid->SelectedField()->FieldName(), "F_amount");
    EXPECT_EQ(ledger->QryTable->FieldByName("F_amount")->AsFloat(), 34.25);
    EXPECT_EQ(Column(grid, "F_amount")->CurrentCellText(), "34.25");
    EXPECT_EQ(ledger->QryTable->FieldByName("F_totalPrice")->AsCurrency(), Currency::FromRaw(171300));
    EXPECT_EQ(grid->FooterValueText(0, Column(grid, "F_totalPrice")), "￥17.13");
    // The second house's reading, one row down.
    SimulateKey(grid, VK_DOWN);
    // Enter left the cursor on F_amount and Down keeps the column, so one step left returns to the
    // reading.
    SimulateKey(grid, VK_LEFT);
    ASSERT_EQ(grid->SelectedField()->FieldName(), "F_Eamount");
    TypeIntoFocus(*ledger, "95.5");
    SimulateKey(ledger->ActiveControl(), VK_RETURN);
    EXPECT_EQ(ledger->QryTable->FieldByName("F_amount")->AsFloat(), 15.5);
    // 95.5 - 80 = 15.5, at 0.5 owes 7.75; with the first row's 17.13 the footer shows 24.88 before
    // anything is saved.
    EXPECT_EQ(grid->FooterValueText(0, Column(grid, "F_totalPrice")), "￥24.88");
    ASSERT_TRUE(ledger->SaveEditClick());
    EXPECT_EQ(Rows("select F_Eamount, F_amount, F_totalPrice from T_wyFYrec where F_SFname = '水费' order by "
                   "F_mainID"),
              (std::vector<String>{"1234.5|34.25|17.13", "95.5|15.5|7.75"}));
}
