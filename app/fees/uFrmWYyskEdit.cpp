/*
 * Enters or changes one movement on a house's prepayment account, a receipt or a withdrawal.
 * LoadEditorFields fills the boxes, blank or from the list's current row, CheckFields tests them,
 * and WriteRecord gathers them into one movement for WritePrepayment. FRoom ties the typed room
 * code to a house id, and the movement is written to that id, so boxes and FRoom have to change
 * together. The amount is shown without a sign; the direction lies in the radio group and is saved
 * as 1 or -1.
 */
#include "app/fees/uFrmWYyskEdit.h"

#include "app/fees/PrepaymentAccount.h"
#include "app/fees/uFrmWYyskGL.h"

#include "app/registers/DialogControls.h"
#include "app/registers/TypedText.h"

#include "app/core/DataDm.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/StringList.h"

namespace {

const String PrepaymentTable = "T_YSKrec";

} // namespace

TfrmWYyskEdit::TfrmWYyskEdit(TfrmWYyskGL* list) : TEditDialog(list, "用户预收款管理记录") {
    SetName("frmWYyskEdit");
    SetClientWidth(500);
    SetClientHeight(330);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetAlign(alClient);
    GroupBox1->SetCaption("");
    const int left = 14, right = 254, width = 150;
    edtFZcode = AddEdit(this, GroupBox1, "edtFZcode", "房间编号：", left, 16, width - 26);
    sbFind = new TSpeedButton(this);
    sbFind->SetName("sbFind");
    sbFind->SetParent(GroupBox1);
    // The room box is 26 narrower than its neighbours to make space: it is 124 wide, the button
    // starts at 126 and is 24 wide, so the pair ends at 150 like the other boxes.
    sbFind->SetBounds(left + DialogLabelWidth + width - 24, 16, 24, 22);
    sbFind->SetCaption("…");
    sbFind->SetHint("选择房屋");
    sbFind->OnClick = [this](TObject*) { PickHouse(); };
    edtXQname = AddEdit(this, GroupBox1, "edtXQname", "小区名称：", right, 16, width);
    edtLDcode = AddEdit(this, GroupBox1, "edtLDcode", "楼 幢 号：", left, 46, width);
    edtFZname = AddEdit(this, GroupBox1, "edtFZname", "业主姓名：", right, 46, width);
    // These three describe the house and come from the room lookup or the loaded row. Typing into
    // them could make them disagree with the house id that is saved.
    for (TEdit* shown : {edtXQname, edtLDcode, edtFZname})
        shown->SetReadOnly(true);
    // Made after the four boxes because it is handed pointers to them.
    FRoom = std::make_unique<TRoomLookup>(this, TRoomBoxes{edtFZcode, edtXQname, edtLDcode, edtFZname});
    LookUpRoomsIn(FRoom.get());
    dtpSFdate = AddDatePicker(this, GroupBox1, "dtpSFdate", "收款日期：", left, 76, width);
    edtBillCode = AddEdit(this, GroupBox1, "edtBillCode", "凭 证 号：", right, 76, width);
    cePrice = AddCurrencyEdit(this, GroupBox1, "cePrice", "金    额：", left, 106, width);
    // Four places can be held here, but Amount rounds before the value is checked or saved.
    cePrice->SetDecimalPlaces(4);
    dtpEditDate = AddDatePicker(this, GroupBox1, "dtpEditDate", "编辑日期：", right, 106, width);
    cbbEmpname = AddCombo(this, GroupBox1, "cbbEmpname", "经 手 人：", left, 136, width,
                          "select distinct F_name from t_code where (F_name <> '') and F_type = 'empname' ");
    RadioGroup1 = new TRadioGroup(this);
    RadioGroup1->SetName("RadioGroup1");
    RadioGroup1->SetParent(GroupBox1);
    RadioGroup1->SetBounds(right + DialogLabelWidth, 128, width, 36);
    RadioGroup1->SetCaption("");
    RadioGroup1->SetColumns(2);
    RadioGroup1->Items()->Add("收款");
    RadioGroup1->Items()->Add("支取");
    RadioGroup1->SetItemIndex(0);
    Memo1 = AddMemo(this, GroupBox1, "Memo1", "摘    要：", left, 172, 400, 70);
    LimitToColumns(PrepaymentTable, {{edtFZcode, "F_FZcode"},
                                   {edtBillCode, "F_billCode"},
                                   {cbbEmpname, "F_Empname"}});
}

void TfrmWYyskEdit::DoShow() {
    cePrice->SetDisplayFormat(FmtTotal);
    TEditDialog::DoShow();
}

TWinControl* TfrmWYyskEdit::FirstField() const {
    return edtFZcode;
}

// A new record normally starts blank with today's dates and the current operator as handler.
// Straight after a save it starts from the list's current row instead.
void TfrmWYyskEdit::LoadEditorFields(bool fromList) {
    if (fromList || FShowSaved) {
        // Used up at once, so one save brings one copy and the next new record is blank again.
        FShowSaved = false;
        LoadFromList();
        return;
    }
    for (TEdit* edit : {edtFZcode, edtXQname, edtLDcode, edtFZname, edtBillCode})
        edit->SetText("");
    Memo1->SetText("");
    // The held house goes together with the emptied boxes, or its id would stay behind a blank
    // form.
    FRoom->Forget();
    dtpSFdate->SetDate(Date());
    dtpEditDate->SetDate(Date());
    cePrice->SetValue(0);
    cbbEmpname->SetText(OperName);
    RadioGroup1->SetItemIndex(0);
}

void TfrmWYyskEdit::LoadFromList() {
    TADOQuery* row = List()->QryTable;
    // Without a current row the boxes keep what they hold.
    if (!row->Active() || row->IsEmpty()) return;
    auto text = [row](const char* field) { return row->FieldByName(field)->AsString(); };
    TField* house = row->FieldByName("F_mainID");
    edtFZcode->SetText(text("F_FZcode"));
    // The house is held with the code as the box now shows it, so the box has to be set first:
    // HoldsShownRoom later compares against the shown code. A row without a house id is held as
    // -1.
    FRoom->Hold(house->IsNull() ? -1 : house->AsInteger(), edtFZcode->Text());
    edtXQname->SetText(text("F_XQname"));
    edtLDcode->SetText(text("F_LDcode"));
    edtFZname->SetText(text("F_FZname"));
    DateFieldToPicker(*dtpSFdate, *row->FieldByName("F_SFdate"));
    const int flag = row->FieldByName("F_OperFlag")->AsInteger();
    const Currency signedPrice = row->FieldByName("F_price")->AsCurrency();
    // The list carries withdrawals as negative amounts. A row with flag -1 and price -50 shows 50
    // here, and one with flag 1 and price 50 shows 50 as well.
    cePrice->SetValue((flag < 0 ? -signedPrice : signedPrice).ToDouble());
    edtBillCode->SetText(text("F_billCode"));
    Memo1->SetText(text("F_memo1"));
    cbbEmpname->SetText(text("F_Empname"));
    DateFieldToPicker(*dtpEditDate, *row->FieldByName("F_editDate"));
    // Only a flag of exactly 1 selects 收款; any other value shows as 支取.
    RadioGroup1->SetItemIndex(flag == 1 ? 0 : 1);
    // Comes last, once the boxes are filled from the row; an edit is later compared with the
    // stored record by VerifyLoaded before it is written.
    RememberLoadedRow();
}

// Takes the room first, since a code typed without leaving the box has not been looked up yet and
// the house test after it would judge the earlier one. Each refusal of a field puts the cursor
// where the correction is needed.
bool TfrmWYyskEdit::CheckFields() {
    // 确定 (Ctrl+S) straight from the box; a room that could not be looked up was told.
    if (!FRoom->TakeTypedRoom()) return false;
    // Only a house looked up whose room code is still the one shown: a code typed over it, or
    // one that named no house, has no account to write to.
    if (!FRoom->HoldsShownRoom() || TypedText(edtXQname->Text()).empty()) {
        ShowMess(MsgPrepaymentHouseEmpty, 0);
        if (edtFZcode->CanFocus()) edtFZcode->SetFocus();
        return false;
    }
    // Tests the rounded amount, so a value too small to survive rounding is refused like zero. A
    // negative one is refused too, as a withdrawal is chosen in the radio group and not by a sign.
    if (Amount() <= Currency()) {
        ShowMess(MsgPrepaymentZero, 0);
        if (cePrice->CanFocus()) cePrice->SetFocus();
        return false;
    }
    return true;
}

// For an edit, both checks on the stored row come before anything is written, and a mismatch
// leaves by exception with the record untouched.
int TfrmWYyskEdit::WriteRecord() {
    if (EditMode()) {
        // The list shows the amount signed; the stored row holds it positive with its direction.
        VerifyLoaded(PrepaymentTable, {"F_PRICE"});
        TADOQuery stored;
        stored.SetConnection(dmData->ADOcnn());
        // Rebuilds the signed amount as the list shows it: a stored 50 with direction -1 gives
        // -50, which can be compared with the list's -50 directly.
        stored.SQL()->SetText("select F_price * F_OperFlag from T_YSKrec where F_ID = :ID");
        stored.Parameters()->ParamByName("ID")->SetValue(RecordId());
        stored.Open();
        // No row means the record has been deleted since it was listed, which is treated the same
        // as a changed amount. The emptiness test must stand first, as there is no value to read
        // then.
        if (stored.IsEmpty() || stored.Fields()[0]->AsCurrency() != List()->QryTable->FieldByName("F_price")->AsCurrency())
            throw EStaleRecord(MsgRecordChanged);
    }
    TPrepaymentMovement movement;
    movement.HouseId = FRoom->HouseId();
    movement.FZcode = TypedText(edtFZcode->Text());
    movement.XQname = TypedText(edtXQname->Text());
    movement.LDcode = TypedText(edtLDcode->Text());
    movement.FZname = TypedText(edtFZname->Text());
    movement.SFdate = dtpSFdate->Date();
    movement.EditDate = dtpEditDate->Date();
    movement.Price = Amount();
    movement.BillCode = TypedText(edtBillCode->Text());
    movement.Memo = TypedMemo(Memo1->Text());
    movement.EmpName = TypedText(cbbEmpname->Text());
    // Only the second button gives -1, so with nothing selected the movement counts as a receipt.
    movement.OperFlag = RadioGroup1->ItemIndex() == 1 ? -1 : 1;
    // An id of 0 marks a new record, while an edit passes the id of the row it replaces.
    return WritePrepayment(movement, EditMode() ? RecordId() : 0, cePrice);
}

// CheckFields and WriteRecord both take the amount from here, so the figure that passed the check
// is the figure written.
Currency TfrmWYyskEdit::Amount() const {
    return RoundMoney(MoneyOf(cePrice));
}

void TfrmWYyskEdit::AfterSave(int id) {
    (void)id;
    FShowSaved = true; // the next record starts as a copy of this one
}
