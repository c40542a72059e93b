/*
 * Builds the edit dialog for one ledger row, fills it and writes it back as one insert or update.
 * The constructor creates the boxes and wires them, so a change of quantity or price works out the
 * amount due and a house found by the lookup flows through TakeHouse into the derived editor.
 * LoadEditorFields must run before each use: it sets the held house, the figures and the paid
 * lock, and both CheckFields and WriteRecord rely on that state.
 */
#include "app/fees/FeeRecordEditor.h"

#include "app/fees/uFrmWYFYscgl.h"

#include "app/registers/DialogControls.h"
#include "app/registers/RegisterStatement.h"
#include "app/registers/TypedText.h"

#include "app/core/DataDm.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"

namespace {

// Used for the column limits, the check of the loaded row and the new id; the SQL in WriteRecord
// spells the table name itself, so both must change together.
const String FeeLedgerTable = "T_wyFYrec";

} // namespace

// The metered form is 30 pixels taller because it has one more row, the two readings. Without it
// rceBamount and rceEamount stay null, so code shared by both editors tests them or FMetered
// first.
TFeeRecordEditor::TFeeRecordEditor(TfrmWYFYscgl* ledger, const String& title, bool metered)
    : TEditDialog(ledger, title), FLedger(ledger), FMetered(metered) {
    SetClientWidth(540);
    SetClientHeight(metered ? 390 : 360);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetAlign(alClient);
    GroupBox1->SetCaption("");
    const int left = 14, right = 274, width = 170;
    int top = 16;
    // Created in the order Tab follows; the boxes Tab skips are taken out of it below.
    edtFZcode = AddEdit(this, GroupBox1, "edtFZcode", "房间编号：", left, top, width - 26);
    // The code box gives up 26 of its 170 pixels; the button starts 24 before the column's end,
    // which leaves a gap of 2 and keeps the right edges in line.
    sbFind = new TSpeedButton(this);
    sbFind->SetName("sbFind");
    sbFind->SetParent(GroupBox1);
    sbFind->SetBounds(left + DialogLabelWidth + width - 24, top, 24, 22);
    sbFind->SetCaption("…");
    sbFind->SetHint("选择房屋");
    sbFind->OnClick = [this](TObject*) { PickHouse(); };
    edtXQname = AddEdit(this, GroupBox1, "edtXQname", "小区名称：", right, top, width);
    top += 30;
    edtLDcode = AddEdit(this, GroupBox1, "edtLDcode", "楼 幢 号：", left, top, width);
    edtFZname = AddEdit(this, GroupBox1, "edtFZname", "业主姓名：", right, top, width);
    top += 30;
    dtpFromDate = AddDatePicker(this, GroupBox1, "dtpFromDate", "上次日期：", left, top, width);
    dtpToDate = AddDatePicker(this, GroupBox1, "dtpToDate", "本次日期：", right, top, width);
    top += 30;
    dtpSFdate = AddDatePicker(this, GroupBox1, "dtpSFdate", "交费期限：", left, top, width);
    dtpEditDate = AddDatePicker(this, GroupBox1, "dtpEditDate", "编辑日期：", right, top, width);
    top += 30;
    if (metered) {
        rceBamount = AddCalcEdit(this, GroupBox1, "rceBamount", "上次读数：", left, top, width);
        rceEamount = AddCalcEdit(this, GroupBox1, "rceEamount", "本次读数：", right, top, width);
        top += 30;
    }
    rceAmount = AddCalcEdit(this, GroupBox1, "rceAmount", metered ? "本次用量：" : "计费单位：", left, top, width);
    cePrice = AddCurrencyEdit(this, GroupBox1, "cePrice", "单    价：", right, top, width);
    cePrice->SetDecimalPlaces(4);
    top += 30;
    ceTotalPrice = AddCurrencyEdit(this, GroupBox1, "ceTotalPrice", "应交费用：", left, top, width);
    ceTotalPrice->SetDecimalPlaces(4);
    cbbEmpName = AddCombo(this, GroupBox1, "cbbEmpName", "经 手 人：", right, top, width,
                          "select distinct F_name from t_code where (F_name <> '') and F_type = 'empname' ");
    top += 30;
    edtOperName = AddEdit(this, GroupBox1, "edtOperName", "录入人员：", left, top, width);
    top += 30;
    Memo1 = AddMemo(this, GroupBox1, "Memo1", "备    注：", left, top, 430, 52);
    // The house's texts come from the house only: a code typed over the looked-up one is checked.
    for (TEdit* fromHouse : {edtXQname, edtLDcode, edtFZname, edtOperName})
        fromHouse->SetReadOnly(true);
    for (TWinControl* skipped : std::initializer_list<TWinControl*>{
             dtpFromDate, dtpToDate, dtpSFdate, dtpEditDate, edtXQname, edtLDcode, edtFZname, edtOperName, Memo1})
        skipped->SetTabStop(false);
    // DateOf drops the time of day, and IncMonth stops at the end of a shorter month: 31 January
    // gives the last day of February. A due date typed earlier is replaced when the period end
    // changes again.
    dtpToDate->OnChange = [this](TObject*) { dtpSFdate->SetDate(IncMonth(DateOf(dtpToDate->Date()), 1)); };
    rceAmount->OnChange = [this](TObject*) { ProposeTotal(); };
    cePrice->OnChange = [this](TObject*) { ProposeTotal(); };
    LimitToColumns(FeeLedgerTable, {{edtFZcode, "F_FZcode"}, {cbbEmpName, "F_empName"}});
    // The lookup is handed the boxes themselves, so it can only be made once they exist.
    FRoom = std::make_unique<TRoomLookup>(this, TRoomBoxes{edtFZcode, edtXQname, edtLDcode, edtFZname});
    FRoom->OnTaken = [this](TADOQuery& house) { TakeHouse(house); };
    LookUpRoomsIn(FRoom.get());
}

void TFeeRecordEditor::DoShow() {
    for (TCustomNumEdit* reading : std::initializer_list<TCustomNumEdit*>{rceBamount, rceEamount, rceAmount})
        if (reading) reading->SetDisplayFormat(FmtAmount);
    cePrice->SetDisplayFormat(FmtPrice);
    ceTotalPrice->SetDisplayFormat(FmtTotal);
    TEditDialog::DoShow();
}

TWinControl* TFeeRecordEditor::FirstField() const {
    return edtFZcode;
}

// The product is passed as a function, to be worked out inside ShowWorkedOutMoney. At two money
// places, 12.5 units at 2.35 make 29.375 and show as 29.38.
void TFeeRecordEditor::ProposeTotal() {
    ShowWorkedOutMoney(ceTotalPrice,
                       [this] { return MoneyProduct(MoneyOf(cePrice), static_cast<double>(rceAmount->Value())); });
}

// Also called with false, which frees boxes locked for a row loaded earlier. The read-only state
// of ceTotalPrice is more than display: WriteRecord reads it to decide whether the amount due is
// rounded. Dates, memo and handler stay editable on a paid row.
void TFeeRecordEditor::LockPaidFigures(bool paid) {
    edtFZcode->SetReadOnly(paid);
    sbFind->SetEnabled(!paid);
    for (TCustomNumEdit* figure :
         std::initializer_list<TCustomNumEdit*>{rceBamount, rceEamount, rceAmount, cePrice, ceTotalPrice})
        if (figure) figure->SetReadOnly(paid);
}

void TFeeRecordEditor::LoadEditorFields(bool fromList) {
    // Asked for here and not in the constructor, where the virtual call would reach the base
    // version and return an empty list.
    FRoom->ExtraColumns = ExtraHouseColumns();
    if (!fromList) {
        // Drops the house of the record shown before, so a new record cannot be saved under it.
        FRoom->Forget();
        for (TEdit* edit : {edtFZcode, edtXQname, edtLDcode, edtFZname})
            edit->SetText("");
        cbbEmpName->SetText("");
        Memo1->SetText("");
        // dtpToDate comes before dtpSFdate, so today stands as the due date even if setting the
        // period end runs its handler.
        for (TDateTimePicker* picker : {dtpFromDate, dtpToDate, dtpSFdate, dtpEditDate})
            picker->SetDate(Date());
        if (rceBamount) rceBamount->SetValue(0);
        if (rceEamount) rceEamount->SetValue(0);
        rceAmount->SetValue(0);
        cePrice->SetValue(FLedger->CurSFprice.ToDouble());
        ceTotalPrice->SetValue(0);
        edtOperName->SetText(OperName);
        LockPaidFigures(false);
        return;
    }
    TADOQuery* row = FLedger->QryTable;
    auto text = [row](const char* field) { return row->FieldByName(field)->AsString(); };
    edtFZcode->SetText(text("F_FZcode"));
    edtXQname->SetText(text("F_XQname"));
    TField* house = row->FieldByName("F_mainID");
    // A row without a house id is held as -1, the value that means no house looked up. The code is
    // held with the id so that CheckFields can notice another one typed over it.
    FRoom->Hold(house->IsNull() ? -1 : house->AsInteger(), text("F_FZcode"));
    edtLDcode->SetText(text("F_LDcode"));
    edtFZname->SetText(text("F_FZname"));
    DateFieldToPicker(*dtpFromDate, *row->FieldByName("F_fromDate"));
    DateFieldToPicker(*dtpToDate, *row->FieldByName("F_toDate"));
    if (rceBamount) rceBamount->SetValue(row->FieldByName("F_Bamount")->AsFloat());
    if (rceEamount) rceEamount->SetValue(row->FieldByName("F_Eamount")->AsFloat());
    // The stored figures stand after the rules have run on the loading.
    rceAmount->SetValue(row->FieldByName("F_amount")->AsFloat());
    cePrice->SetValue(row->FieldByName("F_price")->AsCurrency().ToDouble());
    ceTotalPrice->SetValue(row->FieldByName("F_totalPrice")->AsCurrency().ToDouble());
    // Set after dtpToDate, whose handler writes this picker: a row ending 10 May and due 31 May
    // could otherwise open as due 10 June.
    DateFieldToPicker(*dtpSFdate, *row->FieldByName("F_SFdate"));
    Memo1->SetText(text("F_memo1"));
    cbbEmpName->SetText(text("F_empName"));
    edtOperName->SetText(text("F_OperName"));
    DateFieldToPicker(*dtpEditDate, *row->FieldByName("F_editDate"));
    TField* paid = row->FieldByName("F_JFflag");
    // A Null flag counts as unpaid.
    LockPaidFigures(!paid->IsNull() && paid->AsBoolean());
    // Pairs with VerifyLoaded in WriteRecord, which checks the row before it is updated.
    RememberLoadedRow();
}

// Only a price of exactly zero is filled in, so a price already typed or stored survives a change
// of house. The price is set first, so the figures the derived editor then sets are multiplied by
// it.
void TFeeRecordEditor::TakeHouse(TADOQuery& house) {
    if (MoneyOf(cePrice) == Currency()) cePrice->SetValue(FLedger->CurSFprice.ToDouble());
    TakeHouseFigures(house);
}

// The method is public, so it tests the button itself: a paid row, whose button is disabled, keeps
// its house whoever calls.
void TFeeRecordEditor::PickHouse() {
    if (sbFind->Enabled()) FRoom->PickHouse();
}

bool TFeeRecordEditor::CheckFields() {
    // Only a looked-up house: its id with its own code (and the texts that came with it).
    if (FRoom->HoldsShownRoom()) return true;
    ShowMess(MsgFeeHouseEmpty, 0);
    if (edtFZcode->CanFocus()) edtFZcode->SetFocus();
    return false;
}

// Returns the id of the row written. The statement is put together in pieces, and the metered
// columns appear in the column list, the value list and the parameters, each under FMetered; a
// change to one needs the others.
int TFeeRecordEditor::WriteRecord() {
    TSqlStatement statement;
    const bool editing = EditMode();
    const int id = editing ? RecordId() : 0;
    if (editing) {
        VerifyLoaded(FeeLedgerTable);
        statement.Add("Update T_wyFYrec Set F_mainID = :mainID,F_FZcode = :FZcode,F_XQname = :XQname, "
                      "F_LDcode = :LDcode,F_FZname = :FZname,F_fromDate = :fromDate,F_toDate = :toDate, ");
        if (FMetered) statement.Add("F_Bamount = :Bamount,F_Eamount = :Eamount,");
        statement.Add("F_Amount = :Amount,F_price = :Price, F_totalPrice = :totalPrice,F_SFdate = :SFdate,"
                      "F_memo1 = :memo1, F_empName = :empName,F_OperName = :OperName,F_editDate = :editdate "
                      "Where F_ID = :ID")
            .Param("ID", id);
    } else {
        statement.Add("Insert into T_wyFYrec(F_mainID,F_FZcode,F_XQname,F_LDcode,F_FZname, F_fromDate,F_toDate,");
        if (FMetered) statement.Add("F_Bamount,F_Eamount,");
        statement.Add("F_Amount,F_price,F_totalPrice, F_SFdate,F_memo1,F_SFtype,F_SFname,F_EmpName,F_OperName,"
                      "F_editDate) Values(:mainID,:FZcode,:XQname,:LDcode,:FZname,:fromDate,:toDate,");
        if (FMetered) statement.Add(":Bamount,:Eamount,");
        statement.Add(":Amount,:Price,:TotalPrice,:SFdate,:memo1,:SFtype,:SFname,:EmpName,:OperName,:editDate) ")
            .Param("SFtype", FLedger->CurSFtype)
            .Param("SFname", FLedger->CurSFname);
    }
    // These parameters serve both statements. The operator comes from the global OperName and not
    // from edtOperName, which on an edited row still shows the name stored before.
    statement.Param("mainID", FRoom->HouseId())
        .Param("FZcode", TypedText(edtFZcode->Text()))
        .Param("XQname", TypedText(edtXQname->Text()))
        .Param("LDcode", TypedText(edtLDcode->Text()))
        .Param("FZname", TypedText(edtFZname->Text()))
        .Param("fromDate", PickerDateText(*dtpFromDate))
        .Param("toDate", PickerDateText(*dtpToDate))
        .Param("SFdate", PickerDateText(*dtpSFdate))
        .Param("editDate", PickerDateText(*dtpEditDate))
        .Param("Amount", static_cast<double>(rceAmount->Value()))
        .Param("Price", MoneyOf(cePrice))
        // A paid row keeps what its receipt covers; any other amount due is kept at the places.
        .Param("TotalPrice", ceTotalPrice->ReadOnly() ? MoneyOf(ceTotalPrice) : RoundMoney(MoneyOf(ceTotalPrice)))
        .Param("memo1", TypedText(Memo1->Text()))
        .Param("EmpName", TypedText(cbbEmpName->Text()))
        .Param("OperName", OperName);
    if (FMetered)
        statement.Param("Bamount", static_cast<double>(rceBamount->Value()))
            .Param("Eamount", static_cast<double>(rceEamount->Value()));
    // No row affected means the record to update is no longer there; the exception keeps the save
    // from passing as done.
    if (ExecStatement(dmData->QryPub(), statement) == 0) throw EStaleRecord(MsgRecordChanged);
    // The new id is asked for right after the insert, before another statement can intervene.
    return editing ? id : InsertedId(FeeLedgerTable);
}
