// The repair dialog's material lines (the picker, a typed part code looked up, a line deleted) and
// its save: the record, its lines and the stock in one transaction.
#include "app/fees/uFrmCltBXedit.h"

#include "app/fees/uDLGpjInfoXZ.h"
#include "app/fees/uFrmCltBXGL.h"

#include "app/registers/RegisterCodes.h"
#include "app/registers/TypedText.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/FormControls.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/NotSetDate.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

namespace {

// A row being edited exists only in the edit buffer; posting it puts it among the lines that the
// walks read and the batch writes. With nothing being edited the call does nothing, so callers
// need not check.
void PostPending(TDataSet* dataSet) {
    if (dataSet->State() == dsEdit || dataSet->State() == dsInsert) dataSet->Post();
}

// Thrown inside the save's transaction when a line's part row is gone: nothing may be written.
ORV_DECLARE_EXCEPTION(EPartRowGone, Exception)

} // namespace

// Rounds each amount before adding it, so the total matches the figures on screen. A closed query
// costs zero. The walk moves the cursor the grid shares, hence the bookmark and the disabled
// controls.
Currency TfrmCltBXedit::MaterialCost() const {
    TADOQuery* lines = FRegister->QryDetail;
    Currency cost;
    if (!lines->Active()) return cost;
    const TBookmark place = lines->GetBookmark();
    lines->DisableControls();
    for (lines->First(); !lines->Eof(); lines->Next())
        cost += RoundMoney(lines->FieldByName("F_totalprice")->AsCurrency()); // each as it shows
    // A bookmark that no longer resolves must not end the call here, or the controls would stay
    // disabled; the first line becomes current instead.
    try {
        lines->GotoBookmark(place);
    } catch (const std::exception&) {
        lines->First();
    }
    lines->EnableControls();
    return cost;
}

// Does nothing for a saved record, whose lines are fixed. LookUpMaterialCode also comes here when
// a typed code fits several parts.
void TfrmCltBXedit::PickParts() {
    if (EditMode()) return;
    TDLGpjInfoXZ picker(this);
    picker.Mode = 1;
    picker.ShowPartPicker();
}

// The line leaves only the pending batch; its stock has not been moved yet, so nothing has to be
// put back.
void TfrmCltBXedit::DeleteLine() {
    TADOQuery* lines = FRegister->QryDetail;
    if (EditMode() || !lines->Active() || lines->IsEmpty()) return;
    const String name = lines->FieldByName("F_PJname")->AsString();
    if (ShowMess("真的要删除当前名为 \"" + name + "\"配件吗？", 1) == 1) lines->Delete();
}

// Finds the parts whose code begins with the typed text and fills the current line from a single
// match. No code, a failed query, no part or several parts all return false, even if the user then
// picks one in the picker; ResolvePartRows relies on that to stop the save.
bool TfrmCltBXedit::LookUpMaterialCode() {
    TADOQuery* lines = FRegister->QryDetail;
    if (EditMode() || !lines->Active()) return false;
    PostPending(lines);
    if (lines->IsEmpty()) return false;
    const String code = lines->FieldByName("F_PJcode")->AsString();
    if (Trim(code).empty()) return false;
    TADOQuery parts;
    parts.SetConnection(dmData->ADOcnn());
    // The match is by prefix: with parts 12 and 125, typing 125 finds one part, while typing 12
    // finds both and opens the picker, although 12 is itself a full code.
    parts.SQL()->SetText("select * from t_PJinfo where Left(F_code, Len(:code)) = :code");
    parts.Parameters()->ParamByName("code")->SetValue(code);
    try {
        parts.Open();
    } catch (const std::exception& error) {
        TellFailure(OpenFailure, error);
        return false;
    }
    if (parts.IsEmpty()) {
        ShowMess(UnknownPartMessage(code), 0);
        return false;
    }
    if (parts.RecordCount() > 1) {
        PickParts();
        return false;
    }
    // The full code replaces the typed prefix, and F_PJid records the part row that
    // CommitPartLines later takes the stock from.
    lines->Edit();
    lines->FieldByName("F_PJcode")->SetAsString(parts.FieldByName("F_code")->AsString());
    lines->FieldByName("F_PJname")->SetAsString(parts.FieldByName("F_name")->AsString());
    for (const char* field : {"F_type", "F_spec", "F_unit", "F_address"})
        lines->FieldByName(field)->SetAsString(parts.FieldByName(field)->AsString());
    lines->FieldByName("F_PJid")->SetAsInteger(parts.FieldByName("F_ID")->AsInteger());
    // This record code is provisional; CommitPartLines stamps the one actually saved.
    lines->FieldByName("F_code")->SetAsString(edtCode->Text());
    const Currency price = parts.FieldByName("F_price1")->AsCurrency();
    lines->FieldByName("F_price")->SetAsCurrency(price);
    TField* quantity = lines->FieldByName("F_amount");
    // A quantity already typed is kept and zero becomes 1. At a price of 5, a quantity of 3 gives
    // an amount of 15, and a zero quantity gives 5.
    if (quantity->AsFloat() == 0) quantity->SetAsFloat(1);
    lines->FieldByName("F_totalprice")->SetAsCurrency(MoneyProduct(price, quantity->AsFloat()));
    lines->Post();
    return true;
}

// Runs before CheckLineQuantities because a lookup turns a zero quantity into 1; in the other
// order such a line would be refused. It walks with the query's own cursor, since
// LookUpMaterialCode works on the current line.
bool TfrmCltBXedit::ResolvePartRows() {
    TADOQuery* lines = FRegister->QryDetail;
    if (!lines->Active()) return true;
    PostPending(lines);
    for (lines->First(); !lines->Eof(); lines->Next()) {
        if (Trim(lines->FieldByName("F_PJcode")->AsString()).empty()) continue;
        TField* part = lines->FieldByName("F_PJid");
        if (!part->IsNull() && part->AsInteger() > 0) continue;
        // Looked up as Enter does: the line stays current where the lookup stopped.
        if (!LookUpMaterialCode()) return false;
    }
    return true;
}

bool TfrmCltBXedit::CheckLineQuantities() {
    TADOQuery* lines = FRegister->QryDetail;
    if (!lines->Active()) return true;
    PostPending(lines);
    for (lines->First(); !lines->Eof(); lines->Next()) {
        // A line without a part code is dropped at saving: its quantity does not matter.
        if (Trim(lines->FieldByName("F_PJcode")->AsString()).empty()) continue;
        if (lines->FieldByName("F_amount")->AsFloat() > 0) continue;
        ShowMess(MsgRepairQuantity, 2);
        // The walk has stopped on the refused line, so only the column is left to set; the grid
        // counts its indicator before the data columns, hence the offset.
        if (TColumnGx* quantity = DBGridGx1->ColumnByFieldName("F_amount"))
            DBGridGx1->SetFocusCol(DBGridGx1->IndicatorOffset() + quantity->Index());
        if (DBGridGx1->CanFocus()) DBGridGx1->SetFocus();
        return false;
    }
    return true;
}

// Runs inside the save's transaction, so the exception for a missing part also undoes the stock
// already taken for earlier lines. ResolvePartRows must have given each kept line its F_PJid.
void TfrmCltBXedit::CommitPartLines(const String& code) {
    TADOQuery* lines = FRegister->QryDetail;
    PostPending(lines);
    lines->First();
    // Next is called only after a kept line. With lines A, blank and B, deleting the blank one
    // makes B current, and a further Next would leave B's stock unmoved.
    while (!lines->Eof()) {
        const String partCode = lines->FieldByName("F_PJcode")->AsString();
        if (Trim(partCode).empty()) {
            lines->Delete(); // the next line becomes current
            continue;
        }
        lines->Edit();
        lines->FieldByName("F_code")->SetAsString(code);
        lines->Post();
        const int partId = lines->FieldByName("F_PJid")->AsInteger();
        if (MovePartStock(partId, partCode, lines->FieldByName("F_amount")->AsFloat(), -1) == 0)
            throw EPartRowGone("配件“" + partCode + "”已被其他用户删除，请重新选择配件！");
        lines->Next();
    }
}

// Both statements use the same parameter names, so one block of bindings serves them; only the
// update also needs the row's ID.
void TfrmCltBXedit::WriteRepairRecord(const String& code, int id) {
    TSqlStatement statement;
    if (EditMode()) {
        statement.Add("Update t_ZHBX set F_code = :code,F_mainID = :mainID,F_LDcode = :LDcode, F_XQname = :XQname,"
                      "F_FZcode = :FZcode,F_FZname = :FZname,F_bxDate = :bxDate, F_JDemp = :JDemp,F_Memo1 = :Memo1,"
                      "F_FWprice = :FWprice,F_WLprice = :WLprice, F_xfDate = :xfDate,F_WXemp = :WXemp,"
                      "F_MYtype = :MYtype,F_Memo2 = :Memo2, F_totalPrice = :totalPrice Where F_ID = :ID");
        statement.Param("ID", id);
    } else {
        statement.Add("Insert into t_ZHBX(F_code,F_mainID,F_LDcode,F_XQname,F_FZcode, F_FZname,F_bxDate,F_JDemp,"
                      "F_Memo1,F_FWprice,F_WLprice,F_xfdate, F_WXemp,F_MYtype,F_Memo2,F_totalPrice) "
                      "Values(:code,:mainID,:LDcode,:XQname,:FZcode,:FZname,:bxDate,:JDemp, :Memo1,:FWprice,"
                      ":WLprice,:xfDate,:WXemp,:MYtype,:Memo2,:totalPrice) ");
    }
    // The total adds the same two rounded figures that are stored beside it: a service fee of 20
    // with lines of 15 and 5 stores 20, 20 and 40.
    const Currency service = RoundMoney(MoneyOf(ceFWprice));
    const Currency material = MaterialCost();
    statement.Param("code", code)
        .Param("FZcode", TypedText(edtFZcode->Text()))
        .Param("FZname", TypedText(edtFZname->Text()))
        .Param("LDcode", TypedText(edtLDcode->Text()))
        .Param("XQname", TypedText(edtXQname->Text()))
        .Param("JDemp", TypedText(cbbJDemp->Text()))
        .Param("WXemp", TypedText(cbbWXemp->Text()))
        .Param("MYtype", TypedText(cbbMYtype->Text()))
        // A room code typed over the house looked up ties the record to no house.
        .Param("mainID", TypedText(edtFZcode->Text()) == FRoom->HouseCode() ? FRoom->HouseId() : -1)
        .Param("bxDate", FormatDateTime("yyyy-MM-dd", dtpBXdate->Date()))
        .Param("Memo1", TypedMemo(Memo1->Text()))
        .Param("Memo2", TypedMemo(Memo2->Text()))
        .Param("FWprice", service)
        .Param("WLprice", material)
        .Param("xfDate", DateFromPicker(*dtpXFdate))
        .Param("totalPrice", service + material);
    ExecStatement(dmData->QryPub(), statement);
}

// The input checks all run before the transaction, and a failed one returns false with the dialog
// still open. An id of 0 stands for a new record.
bool TfrmCltBXedit::SaveRepair() {
    const int id = EditMode() ? FRegister->CurrentId() : 0;
    // 确定 (Ctrl+S) straight from 房间编号; a room that could not be looked up was told.
    if (!FRoom->TakeTypedRoom()) return false;
    if (TypedText(edtFZname->Text()).empty()) {
        ShowMess(MsgOwnerNameEmpty, 0);
        if (edtFZname->CanFocus()) edtFZname->SetFocus();
        return false;
    }
    if (MoneyOf(ceFWprice) < Currency()) {
        ShowMess(MsgServiceFeeNegative, 0);
        if (ceFWprice->CanFocus()) ceFWprice->SetFocus();
        return false;
    }
    TADOQuery* lines = FRegister->QryDetail;
    // Every line of a new record names its part row and takes a quantity before anything is
    // written.
    if (!EditMode() && (!ResolvePartRows() || !CheckLineQuantities())) return false;
    String code = TypedText(edtCode->Text());
    int savedId = id;
    const bool saved = RunRecordSave(
        [&] {
            // A code another record holds gives way, silently, to the next free one.
            code = CodeForEdit("t_ZHBX", 3, code, id);
            // The lines go first because WriteRepairRecord totals them: by then those without a
            // part code are gone and cannot count towards the material cost.
            if (!EditMode()) CommitPartLines(code);
            if (lines->Active()) PostPending(lines);
            WriteRepairRecord(code, id);
            return EditMode() ? id : RowWithCode("t_ZHBX", code);
        },
        savedId,
        [lines] {
            // The lines last: a batch written stops being pending, so nothing may fail after it
            // but the commit.
            if (lines->Active()) lines->UpdateBatch(arAll);
        });
    if (!saved) return false;
    // The write step may have changed the code, so the box takes the one that was stored.
    edtCode->SetText(code);
    FRegister->ReopenAt(savedId);
    FRegister->LinkDetailToList();
    if (EditMode()) {
        SetModalResult(mrOk);
        return true;
    }
    // To go on adding, the dialog stays open with cleared fields and a fresh code, and the detail
    // query moves to that code so that new lines do not join the record just saved.
    if (CheckBox1->Visible() && CheckBox1->Checked()) {
        LoadEditorFields(false);
        edtCode->SetText(NextRepairCode());
        FRegister->ShowDetailForCode(edtCode->Text());
        if (edtFZcode->CanFocus()) edtFZcode->SetFocus();
        SetEditorMode(false);
        return true;
    }
    SetModalResult(mrOk);
    return true;
}
