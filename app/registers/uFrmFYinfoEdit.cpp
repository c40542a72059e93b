/*
 * Adds and edits the fee items of T_FYinfo in one dialog. LoadEditorFields either proposes a fresh
 * code with empty fields or copies the list's row and remembers it; CheckFields then tests the
 * required boxes, and WriteRecord checks the name and writes inside the save's transaction. Other
 * tables refer to an item by its name, so FOldName, kept at loading, lets an edit carry a new name
 * over to them. The code in the box is a proposal until the write returns the one really stored.
 */
#include "app/registers/uFrmFYinfoEdit.h"

#include "app/registers/DialogControls.h"
#include "app/registers/ListWindow.h"
#include "app/registers/RegisterCodes.h"
#include "app/registers/TypedText.h"
#include "app/registers/uFrmFYinfoGL.h"

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "gui/StdCtrls.h"
#include "rtl/StrUtils.h"

#include <utility>

namespace {

// Used by the helper calls. The SQL texts below spell the table name themselves and have to be
// changed along with it.
const String FYinfoTable = "T_FYinfo";
// The proposal, the edit and the insert all have to use the same number of digits.
constexpr int FYinfoCodeDigits = 3;

// The item holding the name (0 when none), inside the save's transaction.
int ItemWithName(const String& name) {
    // Uses the connection of the save, so the lookup takes part in its transaction. The name is
    // bound as a parameter, so quotes in it do no harm.
    TADOQuery query;
    query.SetConnection(dmData->ADOcnn());
    query.SQL()->SetText("select F_ID from T_FYinfo where F_name = :name");
    query.Parameters()->ParamByName("name")->SetValue(name);
    query.Open();
    return query.IsEmpty() ? 0 : query.Fields()[0]->AsInteger();
}

} // namespace

// Lays the boxes out in two columns and gives the choice boxes their lists. The values come later,
// from LoadEditorFields.
TfrmFYinfoEdit::TfrmFYinfoEdit(TfrmFYinfoGL* list) : TEditDialog(list, "费用项目") {
    SetName("frmFYinfoEdit");
    SetClientWidth(520);
    SetClientHeight(330);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetAlign(alClient);
    GroupBox1->SetCaption("");
    const int left = 14, right = 264, width = 160;
    edtCode = AddEdit(this, GroupBox1, "edtCode", "编    号：", left, 16, width);
    // The code is assigned by the program, so the box cannot be typed in and the Tab key skips it.
    // The first field is therefore the name.
    edtCode->SetReadOnly(true);
    edtCode->SetTabStop(false);
    edtName = AddEdit(this, GroupBox1, "edtName", "名    称：", right, 16, width);
    cbbSFtype = AddCombo(this, GroupBox1, "cbbSFtype", "收费方式：", left, 46, width,
                         "select f_name from t_code where f_type = 'sftype'");
    ceSFprice = AddCurrencyEdit(this, GroupBox1, "ceSFprice", "单位价格：", right, 46, width);
    cbbSFcycle = AddCombo(this, GroupBox1, "cbbSFcycle", "收费周期：", left, 76, width,
                          "select f_name from t_code where f_type = 'sfcycle'");
    cbbXQname = AddEstateCombo(this, GroupBox1, "cbbXQname", "小区名称：", right, 76, width);
    Memo1 = AddMemo(this, GroupBox1, "Memo1", "备    注：", left, 106, 410, 80);
    lblGuide = new TLabel(this);
    lblGuide->SetName("lblGuide");
    lblGuide->SetParent(GroupBox1);
    // Shifted by the label width so that the guide text lines up with the boxes, not with their
    // captions.
    lblGuide->SetBounds(left + DialogLabelWidth, 196, 410, 76);
    lblGuide->SetCaption("1.按住户收取的物业费如：治安费等；\n2.按面积收取的物业费如：取暖费等；\n"
                         "3.按用量收取的物业费如：水电费等；\n4.自定义的物业费价格可以自由设定；");
    // The pairs hold pointers to the boxes, so this has to come after all of them are created.
    LimitToColumns(FYinfoTable, {{edtCode, "F_code"},
                                 {edtName, "F_name"},
                                 {cbbSFtype, "F_SFtype"},
                                 {cbbSFcycle, "F_SFcycle"},
                                 {cbbXQname, "F_XQname"}});
}

// The price format and its decimals are set before the base class does its own work for showing.
void TfrmFYinfoEdit::DoShow() {
    ceSFprice->SetDisplayFormat(FmtPrice);
    ceSFprice->SetDecimalPlaces(DecPrice);
    TEditDialog::DoShow();
}

TWinControl* TfrmFYinfoEdit::FirstField() const {
    return edtName;
}

// Without a list row the dialog is prepared for a new item. Otherwise the fields are taken from
// the list's current row, which must exist.
void TfrmFYinfoEdit::LoadEditorFields(bool fromList) {
    if (!fromList) {
        // This code is not reserved: another station can store it first, which InsertUnderFreeCode
        // deals with at saving.
        edtCode->SetText(
            dmData->NextCode(DigitCounterCodeSql(FYinfoTable, FYinfoCodeDigits), FYinfoCodeDigits));
        edtName->SetText("");
        cbbSFtype->SetText("");
        cbbSFcycle->SetText("");
        ceSFprice->SetValue(0);
        Memo1->SetText("");
        // A new item has no earlier name, and the name of an item edited before must not linger.
        FOldName.clear();
        return; // the estate stays
    }
    TADOQuery* row = List()->QryTable;
    auto text = [row](const char* field) { return row->FieldByName(field)->AsString(); };
    edtCode->SetText(text("F_Code"));
    edtName->SetText(text("F_name"));
    cbbSFtype->SetText(text("F_SFtype"));
    ceSFprice->SetValue(row->FieldByName("F_SFprice")->AsCurrency().ToDouble());
    cbbSFcycle->SetText(text("F_SFcycle"));
    Memo1->SetText(text("F_memo1"));
    cbbXQname->SetText(text("F_XQname"));
    // Kept exactly as stored, because the renaming in WriteRecord looks for rows with this very
    // text.
    FOldName = text("F_name");
    // Keeps the row that VerifyLoaded compares with the stored one when the edit is saved.
    RememberLoadedRow();
}

// The name is tested before the charging method, and the first empty box ends the check with its
// own message and the focus.
bool TfrmFYinfoEdit::CheckFields() {
    for (auto [box, message] : {std::pair<TWinControl*, const String*>{edtName, &MsgFeeItemNameEmpty},
                                {cbbSFtype, &MsgFeeItemTypeEmpty}}) {
        // Blanks an input method types full width are blanks too.
        if (!Trim(ReplaceStr(TypedText(box->Text()), "　", "")).empty()) continue;
        // Reached when nothing is left after the blanks are removed, for example for a name of two
        // full-width blanks. The removal serves this test alone; the stored text keeps such
        // blanks.
        ShowMess(*message, 0);
        if (box->CanFocus()) box->SetFocus();
        return false;
    }
    return true;
}

// Binds what the insert and the update have in common. The code is passed in because the one
// finally stored may differ from the one in the box, and the update adds its :ID itself.
void TfrmFYinfoEdit::SetParams(TSqlStatement& statement, const String& code) {
    statement.Param("Code", code)
        .Param("Name", TypedText(edtName->Text()))
        .Param("SFtype", TypedText(cbbSFtype->Text()))
        .Param("SFprice", MoneyOf(ceSFprice))
        .Param("SFcycle", TypedText(cbbSFcycle->Text()))
        .Param("Memo1", TypedMemo(Memo1->Text()))
        .Param("XQname", TypedText(cbbXQname->Text()));
}

// Returns the F_ID of the saved item. The checks come before the first write, and a refusal leaves
// by exception.
int TfrmFYinfoEdit::WriteRecord() {
    String code = TypedText(edtCode->Text());
    const String name = TypedText(edtName->Text());
    const int id = EditMode() ? RecordId() : 0;
    if (EditMode()) VerifyLoaded(FYinfoTable);
    // Inside the save's transaction: of two stations saving one name at once, the second is told.
    const int namesake = ItemWithName(name);
    // An item may keep its own name: editing item 7 finds 7 and passes. A new item has id 0, so
    // any item found with the name refuses the save.
    if (namesake > 0 && namesake != id) throw ESaveRefused(MsgFeeItemNameTaken, 3, edtName);
    if (EditMode()) {
        // The result can differ from the code in the box, so it is the result that is written and
        // then shown.
        code = CodeForEdit(FYinfoTable, FYinfoCodeDigits, code, id);
        TSqlStatement update;
        update.Add("Update T_FYinfo Set F_code = :code,F_name = :name,F_SFtype = :SFtype, F_SFprice = :SFprice,"
                   "F_SFcycle = :SFcycle,F_memo1 = :memo1,F_XQname = :XQname Where F_ID = :ID ");
        SetParams(update, code);
        update.Param("ID", id);
        ExecStatement(dmData->QryPub(), update);
        const String oldName = TypedText(FOldName);
        // The link is the name and not an id, so renaming A to B without this loop would leave the
        // old rows pointing at no item. When only the price changes, the names are equal and the
        // loop is skipped.
        if (oldName != name) {
            // The item's rows follow its name: every ledger row (any method, paid or not) and every
            // shared-fee record. A failure here undoes the item's change as well.
            for (const char* table : {"T_wyFYrec", "t_wyGTrec"}) {
                TSqlStatement rename;
                rename.Add(String("update ") + table + " set F_SFname = :new where F_SFname = :old")
                    .Param("new", name)
                    .Param("old", FOldName);
                ExecStatement(dmData->QryPub(), rename);
            }
        }
        edtCode->SetText(code);
        return id;
    }
    // Takes the code as an argument so that it can be run with a code other than the proposed one.
    // Each call builds a new statement, so no bindings are left over from an earlier try.
    auto insert = [this](const String& newCode) {
        TSqlStatement statement;
        statement.Add("Insert into T_FYinfo(F_Code,F_name,F_SFtype,F_SFprice,F_SFcycle, F_Memo1,F_XQname) "
                      "Values(:Code,:Name,:SFtype,:SFprice,:SFcycle,:Memo1,:XQname) ");
        SetParams(statement, newCode);
        ExecStatement(dmData->QryPub(), statement);
    };
    code = InsertUnderFreeCode(FYinfoTable, FYinfoCodeDigits, code, insert);
    // Shows the code really used: if 007 was proposed but is taken by now, the user sees the
    // number the item was stored under.
    edtCode->SetText(code);
    // The new id exists only once the insert has gone through.
    return InsertedId(FYinfoTable);
}
