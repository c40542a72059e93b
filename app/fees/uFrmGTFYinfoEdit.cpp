/*
 * Adds or edits one meter of t_GTinfo together with the households that share it. The meter's own
 * fields live in the dialog's boxes, while the households are the register's detail query, shown
 * in a read-only grid and added or removed through the picker or a deletion. Those changes stay
 * pending until SaveMeter writes the meter row and then the household batch in one save. Before
 * the picker opens, the work table tempCode is refilled with the houses not yet on the meter.
 * After a save the register is reloaded, and the dialog either closes or starts on another meter.
 */
#include "app/fees/uFrmGTFYinfoEdit.h"

#include "app/fees/uDLGgtcltXZ.h"
#include "app/fees/uFrmGTFYinfoGL.h"

#include "app/registers/DialogControls.h"
#include "app/registers/RegisterStatement.h"
#include "app/registers/TypedText.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/core/WorkTableRuns.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Colors.h"
#include "gui/EditingKeys.h"
#include "gui/ExtCtrls.h"
#include "gui/Input.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "rtl/ScopeGuards.h"

void BuildMeterHouseholdColumns(TDBGridGx* grid); // uFrmGTFYinfoGL.cpp

namespace {

// Moves a row from the edit buffer into the query's rows, where filling the pool and saving can
// see it; in other states there is nothing to post.
void PostMeterRow(TDataSet* dataSet) {
    if (dataSet->State() == dsEdit || dataSet->State() == dsInsert) dataSet->Post();
}

// The F_ID of a meter other than `id` whose field holds the value (0 when none).
int MeterWith(const char* field, const String& value, int id) {
    TSqlStatement statement;
    // The column name is joined into the SQL text, so callers must pass a fixed name, as SaveMeter
    // does; the value goes in as a parameter.
    statement.Add(String("Select F_ID From t_GTinfo Where ") + field + " = :value").Param("value", value);
    // Without this exclusion a meter being edited would find its own row and be told as a
    // duplicate. A new meter has id 0 and is compared with every row.
    if (id > 0) statement.Add(" and F_ID <> :id").Param("id", id);
    TADOQuery* query = dmData->QryPub();
    SetStatement(query, statement);
    query->Open();
    // The result is read before the close, which leaves the shared query free for the next
    // statement.
    const int found = query->IsEmpty() ? 0 : query->Fields()[0]->AsInteger();
    query->Close();
    return found;
}

} // namespace

TfrmGTFYinfoEdit::TfrmGTFYinfoEdit(TfrmGTFYinfoGL* list) : TEditDialog(list, MeterDialogTitle), FRegister(list) {
    SetName("frmGTFYinfoEdit");
    SetClientWidth(640);
    SetClientHeight(480);
    Button1->OnClick = [this](TObject*) { SaveMeter(); };
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetAlign(alTop);
    GroupBox1->SetHeight(140);
    GroupBox1->SetCaption("");
    const int left = 14, middle = 224, right = 434, width = 120;
    edtCode = AddEdit(this, GroupBox1, "edtCode", "编    号：", left, 16, width);
    edtName = AddEdit(this, GroupBox1, "edtName", "名    称：", middle, 16, width);
    cbbType = AddCombo(this, GroupBox1, "cbbType", "类    型：", right, 16, width,
                       "select f_name from t_FYinfo where F_sfType = '按用量' ");
    rceAmount = AddCurrencyEdit(this, GroupBox1, "rceAmount", "读    数：", left, 46, width);
    // A reading shows up to four decimals without trailing zeros: 12.5 appears as 12.5, not
    // 12.5000.
    rceAmount->SetDecimalPlaces(4);
    rceAmount->SetDisplayFormat("0.####");
    cbbXQname = AddEstateCombo(this, GroupBox1, "cbbXQname", "小区名称：", middle, 46, width);
    Memo1 = AddMemo(this, GroupBox1, "Memo1", "备    注：", left, 76, 540, 50);
    LimitToColumns("t_GTinfo", {{edtCode, "F_code"}, {edtName, "F_name"}, {cbbType, "F_type"}, {cbbXQname, "F_XQname"}});
    BuildHouseholds();
}

TfrmGTFYinfoEdit::~TfrmGTFYinfoEdit() {
    // The grid shows the register's households: it lets go of them before the register does.
    DBGridGx2->SetDataSource(nullptr);
}

// Each action holds its caption, shortcut and handler once for both its button and its menu item.
// The grid is bound to the register's own detail source, not to a copy, so work on the households
// here is work on the register's rows.
void TfrmGTFYinfoEdit::BuildHouseholds() {
    ActionList1 = new TActionList(this);
    ActionList1->SetName("ActionList1");
    Action1 = new TAction(this);
    Action1->SetName("Action1");
    Action1->SetCaption("新增");
    Action1->SetShortCut(ShortCut('A', TShiftState{ssCtrl}));
    Action1->SetActionList(ActionList1);
    Action1->OnExecute = [this](TObject*) { PickMeterHouseholds(); };
    Action2 = new TAction(this);
    Action2->SetName("Action2");
    Action2->SetCaption("删除");
    Action2->SetShortCut(ShortCut('D', TShiftState{ssCtrl}));
    Action2->SetActionList(ActionList1);
    Action2->OnExecute = [this](TObject*) { DeleteHousehold(); };
    PanelHouseholds = new TPanel(this);
    PanelHouseholds->SetName("PanelHouseholds");
    PanelHouseholds->SetParent(this);
    PanelHouseholds->SetAlign(alTop);
    PanelHouseholds->SetHeight(32);
    PanelHouseholds->SetBevelOuter(bvNone);
    PanelHouseholds->SetCaption("");
    auto* caption = new TLabel(this);
    caption->SetParent(PanelHouseholds);
    caption->SetBounds(14, 9, 140, 16);
    caption->SetCaption("分摊当前表的用户：");
    btnAdd = new TButton(this);
    btnAdd->SetName("btnAdd");
    btnAdd->SetParent(PanelHouseholds);
    btnAdd->SetBounds(160, 4, 70, 24);
    btnAdd->SetAction(Action1);
    btnDel = new TButton(this);
    btnDel->SetName("btnDel");
    btnDel->SetParent(PanelHouseholds);
    btnDel->SetBounds(236, 4, 70, 24);
    btnDel->SetAction(Action2);
    for (TButton* button : {btnAdd, btnDel})
        button->SetTabStop(false);
    DBGridGx2 = new TDBGridGx(this);
    DBGridGx2->SetName("DBGridGx2");
    DBGridGx2->SetParent(this);
    DBGridGx2->SetAlign(alClient);
    DBGridGx2->SetReadOnly(true);
    DBGridGx2->DrawMemoText = true;
    DBGridGx2->SetOptions(DBGridGx2->Options() | dgRowSelect | dgAlwaysShowSelection);
    DBGridGx2->SetDataSource(FRegister->dsDetail);
    BuildMeterHouseholdColumns(DBGridGx2);
    // The columns are built by a function shared with the register, so the room column is tested
    // before use. Its ellipsis button opens the same picker as Action1.
    if (TColumnGx* room = DBGridGx2->ColumnByFieldName("F_FZcode")) {
        room->SetButtonStyle(cbsEllipsis);
        room->OnEditButtonClick = [this](TObject*, bool& handled) {
            handled = true;
            PickMeterHouseholds();
        };
    }
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    for (TAction* action : {Action1, Action2}) {
        auto* item = new TMenuItem(this);
        item->SetAction(action);
        PopupMenu1->Items()->Add(item);
    }
    DBGridGx2->SetPopupMenu(PopupMenu1);
}

// The code of a saved meter cannot be retyped: its box is read-only, recoloured and skipped by
// Tab. Passing false undoes all three, which readies the dialog for a new meter.
void TfrmGTFYinfoEdit::SetEditorMode(bool editMode) {
    TEditDialog::SetEditorMode(editMode);
    edtCode->SetReadOnly(editMode);
    edtCode->SetColor(editMode ? clAqua : clWindow);
    edtCode->SetTabStop(!editMode);
}

// Without fromList the boxes are cleared for a new meter. Otherwise they are filled from the
// register's current row, so the register must already stand on the meter to be edited.
void TfrmGTFYinfoEdit::LoadEditorFields(bool fromList) {
    if (!fromList) {
        for (TEdit* edit : {edtCode, edtName})
            edit->SetText("");
        cbbType->SetText("");
        Memo1->SetText("");
        rceAmount->SetValue(0);
        return; // the estate is kept
    }
    TADOQuery* row = FRegister->QryTable;
    edtCode->SetText(row->FieldByName("F_code")->AsString());
    edtName->SetText(row->FieldByName("F_name")->AsString());
    cbbType->SetText(row->FieldByName("F_type")->AsString());
    rceAmount->SetValue(row->FieldByName("F_amount")->AsFloat());
    Memo1->SetText(row->FieldByName("F_memo1")->AsString());
    cbbXQname->SetText(row->FieldByName("F_XQname")->AsString());
}

// Puts every house code into tempCode, then takes out those of the households listed for this
// meter: with houses 101, 102 and 103 and 102 on the meter, 101 and 103 remain. The whole body may
// run again if the work tables are lost, so it starts by emptying the table.
void TfrmGTFYinfoEdit::FillMeterPool() {
    RunAgainIfWorkTablesLost([this] {
        dmData->EnsureConnected();
        ExecStatement(dmData->QryPub(), TSqlStatement{"delete from tempCode", {}});
        ExecStatement(dmData->QryPub(),
                      TSqlStatement{"insert into tempCode(F_code)select F_code from t_FCinfo order by F_code", {}});
        TADOQuery* households = FRegister->QryDetail;
        // With the household query closed there is nothing to take out, and every house stays in
        // the pool.
        if (!households->Active()) return;
        households->DisableControls();
        const TBookmark place = households->GetBookmark();
        // A delete that fails halfway leaves by exception, and this guard still puts the cursor
        // back and enables the controls. It holds the bookmark by reference, so the bookmark must
        // be declared before it.
        const TScopeExit back([households, &place] {
            try {
                households->GotoBookmark(place);
            } catch (const std::exception&) {
                households->First();
            }
            households->EnableControls();
        });
        for (households->First(); !households->Eof(); households->Next()) {
            TSqlStatement statement;
            statement.Add("delete from tempCode where F_code = :code")
                .Param("code", households->FieldByName("F_FZcode")->AsString());
            ExecStatement(dmData->QryPub(), statement);
        }
    });
}

// A row still being edited is posted first, so that FillMeterPool walks the households as they now
// stand and does not offer a house just entered.
void TfrmGTFYinfoEdit::PickMeterHouseholds() {
    PostMeterRow(FRegister->QryDetail);
    try {
        FillMeterPool();
    } catch (const std::exception& error) {
        // A pool not made would offer houses already on the meter, or none: no picker.
        dmData->QryPub()->Close();
        TellFailure(OperationFailure, error);
        return;
    }
    TDLGgtcltXZ picker(this);
    picker.QueryMeterHouses();
    picker.ShowModal();
}

// Removes the household from the pending batch after a confirmed question; the database changes
// only when SaveMeter writes the batch.
void TfrmGTFYinfoEdit::DeleteHousehold() {
    TADOQuery* households = FRegister->QryDetail;
    if (!households->Active() || households->IsEmpty()) return;
    const String name = households->FieldByName("F_FZname")->AsString();
    if (ShowMess("真的要删除当前用户名为 \"" + name + "\"的信息吗？", 1) == 1) households->Delete();
}

// Checks the code and the name first, then writes the meter and its households in one save. False
// means that the dialog stays open; the register is reloaded only after a save that went through.
bool TfrmGTFYinfoEdit::SaveMeter() {
    const int id = EditMode() ? FRegister->CurrentId() : 0;
    const String code = TypedText(edtCode->Text());
    const String name = TypedText(edtName->Text());
    if (code.empty()) {
        ShowMess(MsgMeterCodeEmpty, 0);
        if (edtCode->CanFocus()) edtCode->SetFocus();
        return false;
    }
    // Both duplicate checks run before anything is written. If a query itself fails, that is told
    // as a failed save, since whether the values are free is then unknown.
    try {
        if (MeterWith("F_code", code, id) > 0) {
            ShowMess(MsgMeterCodeTaken, 3);
            if (edtCode->CanFocus()) edtCode->SetFocus();
            return false;
        }
        if (MeterWith("F_name", name, id) > 0) {
            ShowMess(MsgMeterNameTaken, 3);
            if (edtName->CanFocus()) edtName->SetFocus();
            return false;
        }
    } catch (const std::exception& error) {
        TellFailure(SaveFailure, error);
        return false;
    }
    TADOQuery* households = FRegister->QryDetail;
    int savedId = id;
    const bool saved = RunRecordSave(
        [&] {
            TSqlStatement statement;
            // The update and the insert share their parameter names, so the bindings below serve
            // both; only the update needs the ID.
            if (EditMode()) {
                statement.Add(
                    "Update t_GTinfo Set F_code = :code,F_name = :name,F_type = :type, F_amount = :Amount,"
                    "F_memo1 = :memo1,F_XQname = :XQname Where F_ID = :ID ");
                statement.Param("ID", id);
            } else {
                statement.Add("Insert into t_GTinfo(F_Code,F_name,F_type,F_amount,F_memo1,F_XQname) "
                              "Values(:code,:name,:type,:amount,:memo1,:XQname) ");
            }
            statement.Param("code", code)
                .Param("name", name)
                .Param("type", TypedText(cbbType->Text()))
                .Param("amount", static_cast<double>(rceAmount->Value()))
                .Param("memo1", TypedMemo(Memo1->Text()))
                .Param("XQname", TypedText(cbbXQname->Text()));
            ExecStatement(dmData->QryPub(), statement);
            // A new meter has no F_ID until it is inserted, so it is asked for straight after the
            // insert, before the households are written.
            return EditMode() ? id : InsertedId("t_GTinfo");
        },
        savedId,
        [&] {
            if (!households->Active()) return;
            // A row left in the edit buffer would otherwise be missing from the batch.
            PostMeterRow(households);
            // Every household belongs to the code saved, whatever 编号 held when it was picked.
            {
                households->DisableControls();
                const TScopeExit enable([households] { households->EnableControls(); });
                // Only rows with another code are edited, so the others gain no needless change. A
                // household picked while the box held 007 becomes 008 if the meter is saved as
                // 008.
                for (households->First(); !households->Eof(); households->Next())
                    if (households->FieldByName("F_code")->AsString() != code) {
                        households->Edit();
                        households->FieldByName("F_code")->SetAsString(code);
                        households->Post();
                    }
            }
            // The households last: a batch written stops being pending.
            households->UpdateBatch(arAll);
        });
    if (!saved) return false;
    // For a new meter savedId was filled in by the save, so the register reopens on the row just
    // added.
    FRegister->ReopenAt(savedId);
    FRegister->AttachHouseholds();
    if (EditMode()) {
        SetModalResult(mrOk);
        return true;
    }
    // To go on adding, the dialog clears its boxes except the estate and detaches the households
    // of the meter just saved before the next one is entered.
    if (CheckBox1->Visible() && CheckBox1->Checked()) {
        LoadEditorFields(false);
        FRegister->DetachHouseholds("GTFYcode");
        if (edtName->CanFocus()) edtName->SetFocus();
        SetEditorMode(false);
        return true;
    }
    SetModalResult(mrOk);
    return true;
}

// Runs the household actions from the keyboard wherever the focus is, unless the active control
// needs the key for editing; then the base class gets it.
void TfrmGTFYinfoEdit::KeyDown(Word& Key, TShiftState Shift) {
    // In a text box Ctrl+A selects its text (and Ctrl+D is left to it as well).
    if (Shift.Contains(ssCtrl) && (Key == 'A' || Key == 'D') && !TakesEditingKey(ActiveControl(), Key, Shift)) {
        (Key == 'A' ? Action1 : Action2)->Execute();
        // Clearing the key marks it as used, so that the same keystroke is not acted on again.
        Key = 0;
        return;
    }
    TEditDialog::KeyDown(Key, Shift);
}
