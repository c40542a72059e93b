/*
 * Builds the operator window and keeps its detail panel in step with the list. One query feeds the
 * grid; each scroll of it ends in ShowCurrent, which copies description and estate scope into
 * read-only controls. Filling, locating and deleting all work on that query, so its current row
 * decides which operator a button acts on. Adding and editing are handed to a separate modal
 * editor. What a non-admin may do is settled when the window is shown, through the state of the
 * buttons.
 */
#include "app/core/uFrmOperGl.h"

#include "app/core/DataDm.h"
#include "app/core/ListNotRead.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/core/uFrmLimitGl.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/StrUtils.h"

#include <memory>

String DeleteOperatorQuestion(const String& name) {
    return "真的要删除当前操作员 \"" + name + "\" 吗？";
}

TfrmOperGl::TfrmOperGl(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmOperGl");
    SetCaption("操作员权限管理");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poOwnerFormCenter);
    SetClientWidth(520);
    SetClientHeight(360);

    QryTable = new TADOQuery(this);
    QryTable->SetName("QryTable");
    QryTable->SetConnection(dmData->ADOcnn());
    // ShowCurrent runs on every move of the cursor, whether it comes from the grid, a reopened
    // list or LocateOperator.
    QryTable->AfterScroll = [this](TDataSet*) { ShowCurrent(); };
    dsTable = new TDataSource(this);
    dsTable->SetName("dsTable");
    dsTable->SetDataSet(QryTable);

    DBGridGx1 = new TDBGridGx(this);
    DBGridGx1->SetName("DBGridGx1");
    DBGridGx1->SetParent(this);
    DBGridGx1->SetBounds(10, 10, 200, 302);
    DBGridGx1->SetReadOnly(true);
    DBGridGx1->SetOptions(DBGridGx1->Options() | dgRowSelect | dgAlwaysShowSelection);
    DBGridGx1->SetDataSource(dsTable);
    TColumnGx* column = DBGridGx1->Columns()->AddColumn();
    column->SetFieldName("F_Name");
    column->Title()->SetCaption("操作员");
    column->Title()->SetAlignment(taCenter);
    column->SetWidth(160);
    // A double-click bypasses the button, so it asks for the button's state first; where DoShow
    // disabled "修改", the double-click does nothing either.
    DBGridGx1->OnDblClick = [this](TObject*) {
        if (btnEdit->Enabled()) btnEditClick();
    };

    auto* lblMem = new TLabel(this);
    lblMem->SetParent(this);
    lblMem->SetBounds(222, 12, 120, 18);
    lblMem->SetCaption("其他描述");
    DBMemo1 = new TMemo(this);
    DBMemo1->SetName("DBMemo1");
    DBMemo1->SetParent(this);
    DBMemo1->SetBounds(222, 32, 288, 120);
    DBMemo1->SetReadOnly(true);
    DBMemo1->SetScrollBars(ssVertical);
    DBMemo1->SetText("");

    pScope = new TPanel(this);
    pScope->SetName("pScope");
    pScope->SetParent(this);
    pScope->SetBounds(222, 160, 288, 120);
    pScope->SetCaption("");
    // The disabled panel keeps input from the radio group and the name box inside it; here the
    // scope is only displayed.
    pScope->SetEnabled(false);
    rgXQflag = new TRadioGroup(this);
    rgXQflag->SetName("rgXQflag");
    rgXQflag->SetParent(pScope);
    rgXQflag->SetBounds(8, 4, 272, 74);
    rgXQflag->SetCaption("小区范围");
    // The order of the items is a rule: ShowCurrent uses F_XQflag directly as the index, 0 for all
    // estates and 1 for some.
    rgXQflag->Items()->Add("全部 全部 小区");
    rgXQflag->Items()->Add("显示 部分 小区");
    edtXQname = new TEdit(this);
    edtXQname->SetName("edtXQname");
    edtXQname->SetParent(pScope);
    edtXQname->SetBounds(8, 86, 272, 22);
    edtXQname->SetText("");

    chkShowDisabled = new TCheckBox(this);
    chkShowDisabled->SetName("chkShowDisabled");
    chkShowDisabled->SetParent(this);
    chkShowDisabled->SetBounds(222, 288, 160, 20);
    chkShowDisabled->SetCaption("显示禁用操作员");
    chkShowDisabled->OnClick = [this](TObject*) { RefreshOperList(); };

    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetBounds(left, 322, 80, 26);
        b->SetCaption(caption);
        return b;
    };
    btnNew = button("btnNew", "新增", 154);
    btnNew->OnClick = [this](TObject*) { btnNewClick(); };
    btnEdit = button("btnEdit", "修改", 244);
    btnEdit->OnClick = [this](TObject*) { btnEditClick(); };
    btnDelete = button("btnDelete", "删除", 334);
    btnDelete->OnClick = [this](TObject*) { btnDeleteClick(); };
    btnClose = button("btnClose", "关闭", 424);
    btnClose->SetModalResult(mrCancel);
    btnClose->SetCancel(true);
    DoCreate();
}

// The handler captures this and touches controls the form owns. It is detached before the owned
// components go, since a scroll during the teardown would otherwise reach controls already freed.
TfrmOperGl::~TfrmOperGl() {
    QryTable->AfterScroll = nullptr;
}

// The list is read before the base class shows the form. "新增" stays enabled for everybody; only
// the other two depend on IsAdmin.
void TfrmOperGl::DoShow() {
    RefreshOperList();
    if (!IsAdmin) {
        btnEdit->SetEnabled(false);
        btnDelete->SetEnabled(false);
    }
    TForm::DoShow();
}

void TfrmOperGl::RefreshOperList() {
    // The condition (1=1) lets the filter be appended with a plain "and". Unticked, the text
    // becomes: select * from OperList where (1=1) and F_flag = false order by F_ID. The blanks at
    // the ends of the pieces keep the words apart.
    String sql = "select * from OperList where (1=1) ";
    if (!chkShowDisabled->Checked()) sql += "and F_flag = false ";
    sql += "order by F_ID";
    dmData->OpenSQL(sql, QryTable);
    // Called directly as well, so that the details are also brought up to date when the new list
    // has no rows to scroll to.
    ShowCurrent();
}

// A closed query gives false without a search. A hit moves the cursor, and the details follow
// through AfterScroll.
bool TfrmOperGl::LocateOperator(const String& name) {
    return QryTable->Active() && QryTable->Locate("F_Name", name, loCaseInsensitive);
}

void TfrmOperGl::ShowCurrent() {
    // Fields are read only when a row exists. With an empty list flag is 0 and the index -1, so no
    // radio item is chosen, the name box is hidden and the description is blank. With F_XQflag 1
    // the second item is chosen and F_XQname appears.
    const bool any = QryTable->Active() && !QryTable->IsEmpty();
    const int flag = any ? QryTable->FieldByName("F_XQflag")->AsInteger() : 0;
    rgXQflag->SetItemIndex(any ? flag : -1);
    edtXQname->SetText(flag == 1 ? QryTable->FieldByName("F_XQname")->AsString() : String());
    edtXQname->SetVisible(flag == 1);
    DBMemo1->SetText(any ? QryTable->FieldByName("F_Mem")->AsString() : String());
}

void TfrmOperGl::RunEditor(bool editing) {
    auto editor = std::make_unique<TFrmLimitGl>(this);
    editor->ShowOperatorEditor(editing);
}

void TfrmOperGl::btnNewClick() {
    RunEditor(false);
}

void TfrmOperGl::btnEditClick() {
    // The checks go from the list to the row: a list that was not read ends here, an empty one
    // gets its own message, and only then is F_Name read.
    if (TellListNotRead(QryTable)) return;
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ShowMess(MsgListEmptyNothingToEdit, 3);
        return;
    }
    if (IsAdminName(QryTable->FieldByName("F_Name")->AsString())) {
        ShowMess(MsgAdminCannotBeEdited, 3);
        return;
    }
    RunEditor(true);
}

void TfrmOperGl::btnDeleteClick() {
    // An empty list has no operator to delete.
    if (!QryTable->Active() || QryTable->IsEmpty()) return;
    // The name is taken while the row is still current; both the admin check and the question need
    // it before the deletion.
    const String name = QryTable->FieldByName("F_Name")->AsString();
    if (IsAdminName(name)) {
        ShowMess(MsgAdminCannotBeDeleted, 3);
        return;
    }
    // Only the answer 1 deletes; every other result leaves the row alone.
    if (ShowMess(DeleteOperatorQuestion(name), 1) != 1) return;
    QryTable->Delete();
    ShowCurrent();
}
