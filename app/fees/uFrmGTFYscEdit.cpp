/*
 * Edits one shared fee: a header with readings, usage, price and total, and the household rows
 * among which usage and total are divided. Changes run down a chain of change handlers, from
 * readings to usage, from usage and price to the total, and from there into the rows. The rows are
 * the register's QryDetail, shown here and changed as a batch. Saving writes the header first,
 * because that settles the serial number, then stamps the rows with it and sends the batch.
 * FSettled, set while a record with a paid share loads, stops recalculation, picking, deleting and
 * saving.
 */
#include "app/fees/uFrmGTFYscEdit.h"

#include "app/fees/SharedShares.h"
#include "app/fees/uDLGgtbXZ.h"
#include "app/fees/uFrmGTFYscgl.h"

#include "app/registers/DialogControls.h"
#include "app/registers/TypedText.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/Colors.h"
#include "gui/ComCtrls.h"
#include "gui/EditingKeys.h"
#include "gui/ExtCtrls.h"
#include "gui/Input.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

namespace {

// Post is valid only while a row is being edited or inserted, hence the state check. Called before
// the rows are counted, walked or written, so that a row still being typed is included.
void PostShareRow(TDataSet* dataSet) {
    if (dataSet->State() == dsEdit || dataSet->State() == dsInsert) dataSet->Post();
}

TCurrencyEdit* ShareEdit(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
                         int top, int width) {
    TCurrencyEdit* edit = AddCurrencyEdit(owner, parent, name, caption, left, top, width);
    edit->SetDecimalPlaces(4);
    edit->SetMinValue(0);
    edit->SetMaxValue(0);
    return edit;
}

// A reading as the decimal it reads.
Currency Reading(TCustomNumEdit* edit) {
    // Currency holds fixed decimals, so differences and comparisons carry no binary residue: 0.3 -
    // 0.1 is 0.2 here, while doubles give 0.19999999999999998.
    return Currency::FromDouble(edit->Value());
}

} // namespace

// The arguments come in time order, but the sentence names the current reading first; swapping
// them at the call would turn the question round.
String SharedReadingBelowLastQuestion(const String& previous, const String& current) {
    return "本次读数“" + current + "”小于上次读数“" + previous +
           "”，本次用量和各住户的分摊费用将为负数。\n如果是换了新表，请确认保存；否则请修改本次读数。\n真的要保存吗？";
}

TfrmGTFYscEdit::TfrmGTFYscEdit(TfrmGTFYscgl* list) : TEditDialog(list, SharedFeeDialogTitle), FRegister(list) {
    SetName("frmGTFYscEdit");
    SetClientWidth(760);
    SetClientHeight(560);
    Button1->OnClick = [this](TObject*) { SaveSharedFee(); };
    BuildFields();
    BuildRows();
}

// The grid lets go of the register's data source before the dialog's controls are destroyed. The
// change handlers are cleared because they reach into other controls and into the register's rows,
// and a change raised during destruction could touch controls already gone.
TfrmGTFYscEdit::~TfrmGTFYscEdit() {
    DBGridGx1->SetDataSource(nullptr);
    for (TCurrencyEdit* edit : {rceBamount, rceEamount, rceAmount, cePrice, ceTotalPrice})
        edit->OnChange = nullptr;
    edtName->OnChange = nullptr;
    edtGTid->OnChange = nullptr;
    dtpToDate->OnChange = nullptr;
}

void TfrmGTFYscEdit::BuildFields() {
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetAlign(alTop);
    GroupBox1->SetHeight(220);
    GroupBox1->SetCaption("");
    const int left = 14, middle = 264, right = 514, width = 150;
    edtCode = AddEdit(this, GroupBox1, "edtCode", "编    号：", left, 16, width - 26);
    sbFind = new TSpeedButton(this);
    sbFind->SetName("sbFind");
    sbFind->SetParent(GroupBox1);
    sbFind->SetBounds(left + DialogLabelWidth + width - 24, 15, 24, 23);
    sbFind->SetCaption("…");
    sbFind->SetHint("选择公摊表");
    sbFind->OnClick = [this](TObject*) { PickSharedMeter(); };
    edtName = AddEdit(this, GroupBox1, "edtName", "名    称：", middle, 16, width);
    edtType = AddEdit(this, GroupBox1, "edtType", "类    型：", right, 16, width - 10);
    for (TEdit* edit : {edtName, edtType}) {
        edit->SetReadOnly(true);
        edit->SetColor(clAqua);
    }
    dtpFromDate = AddDatePicker(this, GroupBox1, "dtpFromDate", "上次日期：", left, 46, width);
    dtpToDate = AddDatePicker(this, GroupBox1, "dtpToDate", "本次日期：", middle, 46, width);
    dtpSFdate = AddDatePicker(this, GroupBox1, "dtpSFdate", "交费期限：", right, 46, width - 10);
    rceBamount = ShareEdit(this, GroupBox1, "rceBamount", "上次读数：", left, 76, width);
    rceEamount = ShareEdit(this, GroupBox1, "rceEamount", "本次读数：", middle, 76, width);
    rceAmount = ShareEdit(this, GroupBox1, "rceAmount", "本次用量：", right, 76, width - 10);
    cePrice = ShareEdit(this, GroupBox1, "cePrice", "单    价：", left, 106, width);
    ceTotalPrice = ShareEdit(this, GroupBox1, "ceTotalPrice", "应交费用：", middle, 106, width);
    cbbEmpName = AddCombo(this, GroupBox1, "cbbEmpName", "经 手 人：", right, 106, width - 10,
                          "select distinct F_name from t_code where (F_name <> '') and F_type = 'empname' ");
    dtpEditDate = AddDatePicker(this, GroupBox1, "dtpEditDate", "编辑日期：", left, 136, width);
    edtOperName = AddEdit(this, GroupBox1, "edtOperName", "录入人员：", middle, 136, width);
    edtOperName->SetReadOnly(true);
    edtOperName->SetColor(clAqua);
    cbbXQname = AddEstateCombo(this, GroupBox1, "cbbXQname", "小区名称：", right, 136, width - 10);
    Memo1 = AddMemo(this, GroupBox1, "Memo1", "备    注：", left, 166, 420, 44);
    edtGTid = AddEdit(this, GroupBox1, "edtGTid", "流水编号：", right, 176, width - 10);
    edtGTid->SetReadOnly(true);
    edtGTid->SetColor(clAqua);
    LimitToColumns("t_wyGTrec", {{edtCode, "F_GTcode"}, {cbbEmpName, "F_empName"}, {cbbXQname, "F_XQname"}});
    // The handlers are attached after all the fields exist, since one change reads and writes
    // several of them; attached earlier, setting up a field could run a calculation on controls
    // not yet created.
    rceBamount->OnChange = [this](TObject*) { AmountsChanged(); };
    rceEamount->OnChange = [this](TObject*) { AmountsChanged(); };
    for (TCurrencyEdit* edit : {rceAmount, cePrice})
        edit->OnChange = [this](TObject*) { UsageChanged(); };
    // Picking a meter sets the name and loading sets the serial number, so both also start the
    // calculation, even when no figure has changed.
    edtName->OnChange = [this](TObject*) { UsageChanged(); };
    edtGTid->OnChange = [this](TObject*) { UsageChanged(); };
    // A total typed by hand is divided again as money only; the usage shares stay.
    ceTotalPrice->OnChange = [this](TObject*) { SplitEvenly(2); };
    dtpToDate->OnChange = [this](TObject*) {
        // The payment deadline follows the reading date by one month, with the day cut to the
        // month's length: 31 January gives the last day of February. Loading is left out so that a
        // saved deadline is not replaced.
        if (!FLoading && !FSettled) dtpSFdate->SetDate(IncMonth(dtpToDate->Date(), 1));
    };
}

// The pick and delete actions are each shared by a button, a popup item and a Ctrl key in KeyDown,
// so all three routes run the same code.
void TfrmGTFYscEdit::BuildRows() {
    ActionList1 = new TActionList(this);
    ActionList1->SetName("ActionList1");
    Action1 = new TAction(this);
    Action1->SetName("Action1");
    Action1->SetCaption("编    辑");
    Action1->SetActionList(ActionList1);
    Action1->OnExecute = [this](TObject*) { PickSharedMeter(); };
    Action2 = new TAction(this);
    Action2->SetName("Action2");
    Action2->SetCaption("删    除");
    Action2->SetActionList(ActionList1);
    Action2->OnExecute = [this](TObject*) { DeleteShareRow(); };
    PanelRows = new TPanel(this);
    PanelRows->SetName("PanelRows");
    PanelRows->SetParent(this);
    PanelRows->SetAlign(alTop);
    PanelRows->SetHeight(32);
    PanelRows->SetBevelOuter(bvNone);
    PanelRows->SetCaption("");
    auto* caption = new TLabel(this);
    caption->SetParent(PanelRows);
    caption->SetBounds(14, 9, 140, 16);
    caption->SetCaption("分摊当前表的用户：");
    btnPick = new TButton(this);
    btnPick->SetName("btnPick");
    btnPick->SetParent(PanelRows);
    btnPick->SetBounds(160, 4, 80, 24);
    btnPick->SetAction(Action1);
    btnDel = new TButton(this);
    btnDel->SetName("btnDel");
    btnDel->SetParent(PanelRows);
    btnDel->SetBounds(246, 4, 80, 24);
    btnDel->SetAction(Action2);
    btnSplit = new TButton(this);
    btnSplit->SetName("btnSplit");
    btnSplit->SetParent(PanelRows);
    btnSplit->SetBounds(332, 4, 80, 24);
    btnSplit->SetCaption("平均分摊");
    // Divides both usage and money again, replacing whatever the rows hold.
    btnSplit->OnClick = [this](TObject*) { SplitEvenly(0); };
    for (TButton* button : {btnPick, btnDel, btnSplit})
        button->SetTabStop(false);
    DBGridGx1 = new TDBGridGx(this);
    DBGridGx1->SetName("DBGridGx1");
    DBGridGx1->SetParent(this);
    DBGridGx1->SetAlign(alClient);
    DBGridGx1->SetOptions(DBGridGx1->Options() | dgMultiSelect);
    DBGridGx1->SetFooterRowCount(1);
    DBGridGx1->SumList()->SetActive(true);
    // The grid works directly on the register's household rows; there is no copy in the dialog, so
    // changes made here are changes to that dataset.
    DBGridGx1->SetDataSource(FRegister->dsDetail);
    LimitGridCells(DBGridGx1);
    DBGridGx1->BeginLayout();
    struct TRowColumn {
        const char* Field;
        const char* Caption;
        TFooterValueType Footer;
    };
    const TRowColumn columns[] = {
        {"F_XQname", "小区名称", fvtStaticText}, {"F_LDcode", "楼幢号", fvtNon}, {"F_FZcode", "房间编号", fvtNon},
        {"F_FZname", "业主姓名", fvtNon},        {"F_amount", "分摊量", fvtSum}, {"F_totalPrice", "分摊费用", fvtSum},
    };
    for (const TRowColumn& spec : columns) {
        TColumnGx* column = DBGridGx1->Columns()->AddColumn();
        column->SetFieldName(spec.Field);
        column->Title()->SetCaption(spec.Caption);
        column->Title()->SetAlignment(taCenter);
        column->SetWidth(100);
        column->Footer()->SetValueType(spec.Footer);
        // The label goes under the first column, in the same footer row as the sums of usage and
        // money.
        if (spec.Footer == fvtStaticText) column->Footer()->SetValue("合  计");
    }
    DBGridGx1->EndLayout();
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    for (TAction* action : {Action1, Action2}) {
        auto* item = new TMenuItem(this);
        item->SetAction(action);
        PopupMenu1->Items()->Add(item);
    }
    DBGridGx1->SetPopupMenu(PopupMenu1);
}

void TfrmGTFYscEdit::SetEditorMode(bool editMode) {
    TEditDialog::SetEditorMode(editMode);
    // The meter code can be typed for a new record and is fixed once the record is saved; aqua is
    // the colour of the dialog's other read-only fields.
    edtCode->SetReadOnly(editMode);
    edtCode->SetColor(editMode ? clAqua : clWindow);
    rceBamount->SetDisplayFormat(FmtAmount);
    rceEamount->SetDisplayFormat(FmtAmount);
    rceAmount->SetDisplayFormat(FmtAmount);
    cePrice->SetDisplayFormat(FmtPrice);
    ceTotalPrice->SetDisplayFormat(FmtTotal);
    dmData->ApplyColumnFormats(DBGridGx1, 1);
}

void TfrmGTFYscEdit::LoadEditorFields(bool fromList) {
    FLoading = true;
    FSettled = false;
    // A new record starts from today's dates, zero figures, the register's current price and the
    // current operator. The serial number and the estate are not cleared, so they keep what the
    // dialog already holds.
    if (!fromList) {
        for (TEdit* edit : {edtCode, edtName, edtType})
            edit->SetText("");
        cbbEmpName->SetText("");
        Memo1->SetText("");
        for (TDateTimePicker* picker : {dtpFromDate, dtpToDate, dtpSFdate, dtpEditDate})
            picker->SetDate(Date());
        for (TCurrencyEdit* edit : {rceBamount, rceEamount, rceAmount, ceTotalPrice})
            edit->SetValue(0);
        cePrice->SetValue(FRegister->CurSFprice.ToDouble());
        edtOperName->SetText(OperName);
        FLoading = false;
        return;
    }
    TADOQuery* row = FRegister->QryTable;
    auto text = [row](const char* field) { return row->FieldByName(field)->AsString(); };
    // A record with a paid share opens as saved: nothing re-splits its rows.
    try {
        // Has to be known before the first control is filled: filling them fires the change
        // handlers, and FSettled alone keeps those from dividing the saved rows again. FLoading
        // holds back just the payment deadline.
        FSettled = SharedFeeRecordPaid(text("F_GTid"));
    } catch (const std::exception&) {
        // When the check itself fails the record opens as unpaid; SaveSharedFee asks again before
        // it writes.
        FSettled = false;
    }
    edtGTid->SetText(text("F_GTid"));
    edtCode->SetText(text("F_GTcode"));
    edtName->SetText(text("F_GTname"));
    edtType->SetText(text("F_GTtype"));
    cbbEmpName->SetText(text("F_EmpName"));
    DateFieldToPicker(*dtpFromDate, *row->FieldByName("F_fromDate"));
    DateFieldToPicker(*dtpToDate, *row->FieldByName("F_toDate"));
    // The order matters for an unpaid record. Setting the readings works out the usage, and
    // setting usage or price works out the total, so the saved usage comes after the readings and
    // the saved total after the price; otherwise a calculated figure would replace the saved one.
    rceBamount->SetValue(row->FieldByName("F_Bamount")->AsFloat());
    rceEamount->SetValue(row->FieldByName("F_Eamount")->AsFloat());
    rceAmount->SetValue(row->FieldByName("F_Amount")->AsFloat());
    cePrice->SetValue(row->FieldByName("F_price")->AsCurrency().ToDouble());
    ceTotalPrice->SetValue(row->FieldByName("F_totalPrice")->AsCurrency().ToDouble());
    DateFieldToPicker(*dtpSFdate, *row->FieldByName("F_SFdate"));
    Memo1->SetText(text("F_memo1"));
    DateFieldToPicker(*dtpEditDate, *row->FieldByName("F_editDate"));
    edtOperName->SetText(text("F_operName"));
    cbbXQname->SetText(text("F_XQname"));
    FLoading = false;
}

// Last reading 100 and current reading 160 give a usage of 60. Setting it fires the usage handler,
// which carries the change on to the total and the rows. A usage typed by hand lasts until a
// reading changes.
void TfrmGTFYscEdit::AmountsChanged() {
    if (FSettled) return;
    rceAmount->SetValue((Reading(rceEamount) - Reading(rceBamount)).ToDouble());
}

// Price 2.5 times usage 60 shows a total of 150. With four households the usage share is 15 each,
// set by the call below, and the money share 37.5 each, set by the total's own change handler. The
// explicit call is needed because the usage can change while the total stays the same, for
// instance at price 0.
void TfrmGTFYscEdit::UsageChanged() {
    if (FSettled) return;
    ShowWorkedOutMoney(ceTotalPrice,
                       [this] { return MoneyProduct(MoneyOf(cePrice), static_cast<double>(rceAmount->Value())); });
    SplitEvenly(1);
}

// Both the division among the rows and the saved header take their total from here, so they cannot
// round differently. A settled record's total is passed on as shown, without rounding.
Currency TfrmGTFYscEdit::SharedTotal() {
    return FSettled ? MoneyOf(ceTotalPrice) : RoundMoney(MoneyOf(ceTotalPrice));
}

// The argument chooses what is renewed: 0 both shares, 1 usage only, 2 money only. Figures already
// in the rows are overwritten. A settled record, a closed row set or one without rows leaves
// everything untouched, which also keeps the count from being a zero divisor.
void TfrmGTFYscEdit::SplitEvenly(int what) {
    if (FSettled) return;
    TADOQuery* rows = FRegister->QryDetail;
    if (!rows->Active()) return;
    PostShareRow(rows);
    const int count = rows->RecordCount();
    if (count == 0) return;
    // Plain division without rounding, so 100 among 3 households is 33.333… each; unlike the money
    // shares, nothing evens out the remainder.
    const double usage = static_cast<double>(rceAmount->Value()) / count;
    // The amount to share is the one the header keeps (SharedTotal), so the shares add up to it.
    const std::vector<Currency> shares = SplitMoney(SharedTotal(), count, DecTotal);
    // Keeps the grid from following the cursor and redrawing for each row. Every path from here to
    // the end needs the matching EnableControls.
    rows->DisableControls();
    int i = 0;
    // The index keeps row and share in step, and the bound on it stops the loop from reading past
    // the vector.
    for (rows->First(); !rows->Eof() && i < count; rows->Next(), ++i) {
        rows->Edit();
        if (what == 0 || what == 1) rows->FieldByName("F_amount")->SetAsFloat(usage);
        if (what == 0 || what == 2) rows->FieldByName("F_totalPrice")->SetAsCurrency(shares[i]);
        rows->Post();
    }
    // The walk ends behind the last row, so the cursor goes back to the first.
    rows->First();
    rows->EnableControls();
}

// Copies the header's common values into every share row. It runs after the header is written,
// since the serial number may change up to that moment. The household's own fields, its two shares
// and F_JFflag are left as they are.
void TfrmGTFYscEdit::StampShareRows(const String& id) {
    TADOQuery* rows = FRegister->QryDetail;
    if (!rows->Active()) return;
    PostShareRow(rows);
    const Currency price = MoneyOf(cePrice); // the price the shares were worked out from
    // A meter named 电梯 gives the remark 电梯:费用公摊. It replaces any remark already in the row.
    const String memo = edtName->Text() + ":费用公摊";
    const TDateTime fromDate = dtpFromDate->Date(), toDate = dtpToDate->Date(), sfDate = dtpSFdate->Date(),
                    editDate = dtpEditDate->Date();
    const String empName = TypedText(cbbEmpName->Text()), operName = TypedText(edtOperName->Text());
    // The same values on every row: the fields are looked up once.
    TField* const gtId = rows->FieldByName("F_GTid");
    TField* const priceField = rows->FieldByName("F_price");
    TField* const dates[] = {rows->FieldByName("F_fromDate"), rows->FieldByName("F_toDate"),
                             rows->FieldByName("F_SFdate"), rows->FieldByName("F_editDate")};
    TField* const empField = rows->FieldByName("F_empName");
    TField* const operField = rows->FieldByName("F_OperName");
    TField* const gtFlag = rows->FieldByName("F_GTflag");
    TField* const sfType = rows->FieldByName("F_SFtype");
    TField* const sfName = rows->FieldByName("F_SFname");
    TField* const memoField = rows->FieldByName("F_memo1");
    rows->DisableControls();
    // The field pointers fetched above stay valid because the dataset is not closed or reopened
    // during the walk.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        rows->Edit();
        gtId->SetAsString(id);
        priceField->SetAsCurrency(price);
        dates[0]->SetAsDateTime(fromDate);
        dates[1]->SetAsDateTime(toDate);
        dates[2]->SetAsDateTime(sfDate);
        dates[3]->SetAsDateTime(editDate);
        empField->SetAsString(empName);
        operField->SetAsString(operName);
        gtFlag->SetAsInteger(1);
        sfType->SetAsString(FRegister->CurSFtype);
        sfName->SetAsString(FRegister->CurSFname);
        memoField->SetAsString(memo);
        rows->Post();
    }
    rows->EnableControls();
}

// Takes over a meter with its price, last reading and households. Nothing changes unless the
// picker closes with mrOk on a meter, and the picker's datasets live only until this method
// returns, so all values are copied out here.
void TfrmGTFYscEdit::PickSharedMeter() {
    if (FSettled) return;
    TDLGgtbXZ picker(this);
    picker.QuerySharedMeters();
    if (picker.ShowModal() != mrOk || !picker.QryMeters->Active() || picker.QryMeters->IsEmpty()) return;
    TADOQuery* meter = picker.QryMeters;
    edtCode->SetText(meter->FieldByName("F_code")->AsString());
    edtName->SetText(meter->FieldByName("F_name")->AsString());
    edtType->SetText(meter->FieldByName("F_type")->AsString());
    // Goes back to the price of the register's current fee item, even if another price had been
    // typed.
    cePrice->SetValue(FRegister->CurSFprice.ToDouble());
    rceBamount->SetValue(meter->FieldByName("F_amount")->AsFloat());
    // A current reading of 0 counts as not entered yet and starts at the last one. For a meter
    // standing at 1200 the usage is then 0 instead of -1200; a reading already typed is kept.
    if (rceEamount->Value() == 0) rceEamount->SetValue(rceBamount->Value());
    TADOQuery* households = picker.QryHouseholds;
    if (!households->Active() || households->IsEmpty()) return; // the rows already there stay
    TADOQuery* rows = FRegister->QryDetail;
    PostShareRow(rows);
    rows->DisableControls();
    rows->First();
    // Delete moves on to a neighbouring row, so the loop runs until none is left. The removals and
    // the rows appended below reach the table with UpdateBatch in the save.
    while (!rows->IsEmpty())
        rows->Delete();
    for (households->First(); !households->Eof(); households->Next()) {
        // The new rows carry the household but no shares yet; SplitEvenly fills those in on 平均分摊
        // or on the next change to the figures above.
        rows->Append();
        rows->FieldByName("F_mainID")->SetAsInteger(households->FieldByName("F_mainID")->AsInteger());
        for (const char* field : {"F_XQname", "F_LDcode", "F_FZcode", "F_FZname"})
            rows->FieldByName(field)->SetAsString(households->FieldByName(field)->AsString());
        rows->FieldByName("F_JFflag")->SetAsBoolean(false);
        rows->FieldByName("F_GTflag")->SetAsInteger(1);
        rows->Post();
    }
    rows->First();
    rows->EnableControls();
}

void TfrmGTFYscEdit::DeleteShareRow() {
    TADOQuery* rows = FRegister->QryDetail;
    if (FSettled || !rows->Active() || rows->IsEmpty()) return;
    const String room = rows->FieldByName("F_FZcode")->AsString();
    // Only the answer 1 deletes. The other rows keep their shares until the total is divided
    // again.
    if (ShowMess("真的要删除当前房间编号为 \"" + room + "\"的分摊信息吗？", 1) == 1) rows->Delete();
}

// A positive record id updates that row and 0 inserts a new one. Both statements use the same
// parameter names, so one list of values serves both, and a column added to one has to be added to
// the other as well.
void TfrmGTFYscEdit::WriteHeader(const String& id, int recordId) {
    TSqlStatement statement;
    if (recordId > 0) {
        statement.Add("Update t_wyGTrec Set F_GTcode = :GTcode,F_GTname = :GTname,F_GTtype = :GTtype, "
                      "F_GThs = :GThs,F_fromDate = :fromDate,F_toDate = :toDate,F_SFdate = :SFdate, "
                      "F_Bamount = :Bamount,F_Eamount = :Eamount,F_amount = :amount,F_price = :price, "
                      "F_totalPrice = :totalPrice,F_memo1 = :memo1,F_empName = :empName, "
                      "F_OperName = :OperName,F_SFtype = :SFtype,F_SFname = :SFname,F_editDate = :editDate, "
                      "F_GTid = :GTid,F_XQname = :XQname Where F_ID = :ID ");
        statement.Param("ID", recordId);
    } else {
        statement.Add("Insert into t_wyGTrec(F_GTcode,F_GTname,F_GTtype,F_GThs,F_fromDate, F_toDate,F_SFdate,"
                      "F_Bamount,F_Eamount,F_amount,F_price,F_totalPrice, F_memo1,F_empName,F_operName,F_SFtype,"
                      "F_SFname,F_editDate,F_GTid,F_XQname) Values(:GTcode,:GTname,:GTtype,:GThs,:fromDate,"
                      ":toDate,:SFdate,:Bamount, :Eamount,:amount,:price,:totalPrice,:memo1,:empName,:OperName,"
                      ":SFtype, :SFname,:editDate,:GTid,:XQname) ");
    }
    // F_GThs is the number of share rows at this moment, so a row still being typed must be posted
    // before the header is written, as the save does.
    TADOQuery* rows = FRegister->QryDetail;
    statement.Param("GTcode", TypedText(edtCode->Text()))
        .Param("GTname", TypedText(edtName->Text()))
        .Param("GTtype", TypedText(edtType->Text()))
        .Param("GThs", rows->Active() ? rows->RecordCount() : 0)
        .Param("fromDate", FormatDateTime("yyyy-MM-dd", dtpFromDate->Date()))
        .Param("toDate", FormatDateTime("yyyy-MM-dd", dtpToDate->Date()))
        .Param("SFdate", FormatDateTime("yyyy-MM-dd", dtpSFdate->Date()))
        .Param("editDate", FormatDateTime("yyyy-MM-dd", dtpEditDate->Date()))
        .Param("Bamount", static_cast<double>(rceBamount->Value()))
        .Param("Eamount", static_cast<double>(rceEamount->Value()))
        .Param("amount", static_cast<double>(rceAmount->Value()))
        .Param("price", MoneyOf(cePrice))
        .Param("totalPrice", SharedTotal())
        .Param("memo1", TypedMemo(Memo1->Text()))
        .Param("empName", TypedText(cbbEmpName->Text()))
        .Param("OperName", edtOperName->Text())
        .Param("SFtype", FRegister->CurSFtype)
        .Param("SFname", FRegister->CurSFname)
        .Param("GTid", id)
        .Param("XQname", TypedText(cbbXQname->Text()));
    ExecStatement(dmData->QryPub(), statement);
}

// Checks first, then writes header and rows through RunRecordSave, and finally brings the register
// to the saved record. Returns true only after a successful save; each refusal leaves the dialog
// open with its contents.
bool TfrmGTFYscEdit::SaveSharedFee() {
    const int recordId = EditMode() ? FRegister->CurrentId() : 0;
    if (TypedText(edtCode->Text()).empty()) {
        ShowMess(MsgSharedMeterEmpty, 0);
        if (edtCode->CanFocus()) edtCode->SetFocus();
        return false;
    }
    if (FSettled) {
        ShowMess(MsgSharedFeePaidNoEdit, 3);
        return false;
    }
    // Equal readings pass without a question. Going from 1200 to 1150 means a usage of -50, as
    // after a meter change, and needs the answer 1; any other answer goes back to the current
    // reading.
    if (Reading(rceEamount) < Reading(rceBamount) &&
        ShowMess(SharedReadingBelowLastQuestion(CurrToStr(Reading(rceBamount)), CurrToStr(Reading(rceEamount))), 1) !=
            1) {
        if (rceEamount->CanFocus()) rceEamount->SetFocus();
        return false;
    }
    TADOQuery* rows = FRegister->QryDetail;
    // Held outside the two lambdas and captured by reference: the first may replace the number and
    // the second stamps the rows with the one actually used.
    String id = edtGTid->Text();
    int savedId = recordId;
    const bool saved = RunRecordSave(
        [&] {
            if (rows->Active()) PostShareRow(rows);
            if (EditMode()) {
                // Paid meanwhile at another station.
                if (SharedFeeRecordPaid(id)) throw ESaveRefused(MsgSharedFeePaidNoEdit, 3, nullptr);
                WriteHeader(id, recordId);
                return recordId;
            }
            auto insert = [this](const String& code) { WriteHeader(code, 0); };
            TSqlStatement taken;
            taken.Add("Select F_ID From T_wyGTrec Where F_GTid = :id").Param("id", id);
            TADOQuery* pub = dmData->QryPub();
            SetStatement(pub, taken);
            pub->Open();
            const bool isTaken = !pub->IsEmpty();
            // WriteHeader runs its statement through QryPub too, so the answer is read and the
            // query closed before the insert.
            pub->Close();
            // A taken id gives way, silently, to the next free one, numbered in this transaction.
            if (isTaken || id.empty())
                id = dmData->NextCode("select Max(F_GTid) from t_wyGTrec ", 8, insert);
            else
                try {
                    // Another station can take the number between the lookup and this insert. The
                    // key violation then leads to a new number, not to a failed save.
                    insert(id);
                } catch (const EDatabaseKeyViolation&) {
                    id = dmData->NextCode("select Max(F_GTid) from t_wyGTrec ", 8, insert);
                }
            // The new row's id becomes savedId, by which the register finds the record again after
            // the save.
            return InsertedId("t_wyGTrec");
        },
        savedId,
        [&] {
            // Stamping has to come before UpdateBatch, which sends the rows as they stand.
            StampShareRows(id);
            if (rows->Active()) rows->UpdateBatch(arAll);
        });
    if (!saved) {
        // An exception in the middle of the stamping skips its EnableControls; without this the
        // grid would stay frozen in the dialog that remains open.
        if (rows->Active() && rows->ControlsDisabled()) rows->EnableControls();
        return false;
    }
    FLoading = true;
    edtGTid->SetText(id);
    FLoading = false;
    // The list moves to the saved record first, so that the share rows are attached to the right
    // one.
    FRegister->ReopenAt(savedId);
    FRegister->AttachShareRows();
    if (EditMode()) {
        SetModalResult(mrOk);
        return true;
    }
    // With the box ticked the dialog stays open for the next record: the modal result is not set,
    // the fields go back to their starting values and the mode is set to adding again.
    if (CheckBox1->Visible() && CheckBox1->Checked()) {
        LoadEditorFields(false);
        FRegister->DetachShareRows(edtGTid->Text());
        if (edtName->CanFocus()) edtName->SetFocus();
        SetEditorMode(false);
        return true;
    }
    SetModalResult(mrOk);
    return true;
}

void TfrmGTFYscEdit::KeyDown(Word& Key, TShiftState Shift) {
    // In a text box Ctrl+A selects its text (and Ctrl+D is left to it as well).
    if (Shift.Contains(ssCtrl) && (Key == 'A' || Key == 'D') && !TakesEditingKey(ActiveControl(), Key, Shift)) {
        (Key == 'A' ? Action1 : Action2)->Execute();
        // A zeroed key counts as handled, so no later handler acts on it a second time.
        Key = 0;
        return;
    }
    TEditDialog::KeyDown(Key, Shift);
}
