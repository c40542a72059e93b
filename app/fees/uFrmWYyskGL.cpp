/*
 * Builds the window that lists prepayment movements and writes the select that fills it. The
 * constructor puts toolbar, search boxes, date pickers, side list and columns on the base window
 * and attaches their events. BuildListStatement joins the operator's scope, the date range, the
 * search condition and the side-list choice into one statement. FTypeGroup links the two halves:
 * ListTypeChanged sets it when the side list holds movement types, and BuildListStatement reads it
 * to know what the selected row means. Editing uses a dialog made anew for each call, and deleting
 * runs inside a save transaction after a confirmation.
 */
#include "app/fees/uFrmWYyskGL.h"

#include "app/fees/PrepaymentAccount.h"
#include "app/fees/uFrmWYyskEdit.h"

#include "app/registers/ListSearchPanel.h"
#include "app/registers/RegisterImages.h"
#include "app/registers/SaveTransaction.h"

#include "app/core/DataDm.h"
#include "app/core/FormControls.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

#include <memory>

TfrmWYyskGL* frmWYyskGL = nullptr;

namespace {

const TListWindowSpec PrepaymentSpec{PrepaymentRegisterCaption, "T_YSKrec", "WYyskGl", PrepaymentLayout,
                                     "预收款统计列表", 3};

// Only 1 reads as 收款; any other value, not just -1, shows as 支取.
String MovementDirectionText(const TField& flag) {
    return flag.AsInteger() == 1 ? "收款" : "支取";
}

} // namespace

TfrmWYyskGL::TfrmWYyskGL(TComponent* AOwner) : TListWindow(AOwner, PrepaymentSpec) {
    SetName("frmWYyskGL");
    SetWidth(1000);
    BuildToolBar({
        {"tbNew", "新增", tiNew, [this] { NewClick(); }},
        {"tbEdit", "修改", tiEdit, [this] { EditClick(); }},
        {"tbDel", "删除", tiDelete, [this] { DeleteClick(); }},
        {},
        NavButton(0),
        NavButton(1),
        NavButton(2),
        NavButton(3),
        {},
        {"tbPrint", "打印", tiPrint, [this] { PrintClick(); }},
        {"tbset", "设置", tiSet, [this] { SetClick(); }},
        {"tbExport", "导出", tiExport, [this] { ExportClick(); }},
        {},
        {"tbExit", "退出", tiExit, [this] { ExitClick(); }},
    });
    // Found by the name given in the button list above, so renaming tbExport there would leave
    // ToolButton1 null.
    ToolButton1 = dynamic_cast<TToolButton*>(FindComponent("tbExport"));
    BuildSearchPanel()->SetEntries({
        {"楼 幢 号", "F_LDcode", tmContains, "", {}},
        {"房间编号", "F_FZcode", tmContains, "", {}},
        {"业主姓名", "F_FZname", tmStartsWith, "", {}},
        {"凭 证 号", "F_billCode", tmContains, "", {}},
        {"摘    要 ", "F_memo1", tmContains, "", {}},
    });
    SpeedButton2 = AddGroupListToggle();
    Label3 = new TLabel(this);
    Label3->SetParent(SearchPanel);
    Label3->SetBounds(548, 10, 84, 16);
    Label3->SetCaption("收款日期：自");
    dtpFromDate = new TDateTimePicker(this);
    dtpFromDate->SetName("dtpFromDate");
    dtpFromDate->SetParent(SearchPanel);
    dtpFromDate->SetBounds(632, 6, 110, 22);
    Label4 = new TLabel(this);
    Label4->SetParent(SearchPanel);
    Label4->SetBounds(748, 10, 20, 16);
    Label4->SetCaption("至");
    dtpToDate = new TDateTimePicker(this);
    dtpToDate->SetName("dtpToDate");
    dtpToDate->SetParent(SearchPanel);
    dtpToDate->SetBounds(768, 6, 110, 22);
    // Tied to their labels: a screen reader names the pickers by them.
    Label3->SetFocusControl(dtpFromDate);
    Label4->SetFocusControl(dtpToDate);
    NamePeriodEnd(dtpToDate, Label3->Caption());
    // Both ends start ticked, so the first list covers the current month up to today; unticking a
    // picker drops its end of the range in BuildListStatement.
    for (TDateTimePicker* picker : {dtpFromDate, dtpToDate}) {
        picker->SetFormat("yyyy-MM-dd");
        picker->SetShowCheckbox(true);
        picker->SetChecked(true);
    }
    dtpFromDate->SetDate(StartOfTheMonth(Date()));
    dtpToDate->SetDate(Date());
    for (TDateTimePicker* picker : {dtpFromDate, dtpToDate})
        picker->OnChange = [this](TObject*) {
            // Before the list has been opened a date change starts no reading; the new date simply
            // waits for the next statement.
            if (QryTable->Active()) RefreshList();
        };
    sbFind = new TSpeedButton(this);
    sbFind->SetName("sbFind");
    sbFind->SetParent(SearchPanel);
    sbFind->SetBounds(884, 6, 50, 22);
    sbFind->SetCaption("查询");
    sbFind->OnClick = [this](TObject*) { RefreshList(); };

    // The order counts: ListTypeChanged recognises 类型 by its index 3. Its column is empty because
    // its choices are not read from a column but written out there.
    BuildGroupPanel({{"小区名称", "F_XQname"}, {"业主姓名", "F_FZname"}, {"经 手 人", "F_empName"}, {"类    型", ""}});
    cbbListType->OnChange = [this](TObject*) { ListTypeChanged(); };
    // 刷新列表 reads again only the estates that could not be read.
    Button1->OnClick = [this](TObject*) { ReadGroupValuesAgain(true); };

    BuildColumns({
        {"F_XQname", "小区名称", 90, fvtStaticText, "合  计"},
        {"F_LDcode", "楼幢号", 60},
        {"F_FZcode", "房间编号", 80},
        {"F_FZname", "房主姓名", 80},
        {"F_SFdate", "收款日期", 80},
        {"F_billCode", "凭证号", 80},
        {"F_memo1", "摘要", 140},
        {"F_price", "金额", 90, fvtSum},
        {"F_empName", "经手人", 70},
        {"F_operFlag", "类型", 50},
    });
    EnableTitleSort(false);
    // Withdrawals are marked through the family's stopped-row test. It reads the number in the
    // field, so the text that OnGetText shows for the flag does not disturb it; an empty list or a
    // missing field counts as not stopped.
    RowIsStopped = [this] {
        TField* flag = ListEmpty() ? nullptr : QryTable->FindField("F_OperFlag");
        return flag && flag->AsInteger() == -1;
    };
    // The footer's sums listen to the opening too: their handler runs first.
    QryTable->AfterOpen = [this, footers = QryTable->AfterOpen](TDataSet* dataSet) {
        // The handler found here before is kept in the capture and called first; assigning
        // AfterOpen without it would cut off the footer's sums.
        if (footers) footers(dataSet);
        if (TField* flag = QryTable->FindField("F_operFlag"))
            flag->OnGetText = [](TField* field, String& text, bool) { text = MovementDirectionText(*field); };
    };
}

// Index 3 fills the side list by hand, while the other groupings go to RefillGroupList. The flag
// is set before either path, so a statement built from then on reads the side list in the right
// way.
void TfrmWYyskGL::ListTypeChanged() {
    const int index = cbbListType->ItemIndex();
    FTypeGroup = index == 3;
    if (!FTypeGroup) {
        RefillGroupList();
        return;
    }
    // The types: the list is not run again until the next click or search.
    const auto onSelect = vleList->OnSelectItem;
    // The handler is taken off while the rows change, since selecting the first row below would
    // otherwise count as the user's click and run the list. It must be put back at the end, or
    // later clicks would do nothing.
    vleList->OnSelectItem = nullptr;
    vleList->ClearItems();
    const std::pair<const char*, const char*> rows[] = {{"0", "全部"}, {"1", "收款"}, {"", "支取"}};
    for (const auto& [key, caption] : rows) {
        TListItem* item = vleList->AddItem();
        item->SetCaption(key);
        item->SubItems()->Add(caption);
    }
    vleList->Column(0)->SetCaption("");
    vleList->Column(1)->SetCaption("类    型");
    vleList->SetSelected(vleList->Items(0));
    vleList->OnSelectItem = onSelect;
}

// The window opens with every estate of the estate table in the side list, those without any
// movement yet too, whatever the operator's estate scope; a change of 小区名称 later offers the
// estates the movements name.
void TfrmWYyskGL::FillOpeningGroupList() {
    FillGroupList("select f_name from T_XQinfo where f_name <> 'XQname' ", 1);
}

// The sign is worked into F_price here: a deposit of 100 with flag 1 stays 100, a withdrawal of 30
// with flag -1 becomes -30, and the two sum to 70. The where (1=1) lets each later condition start
// with "and", whichever of them are present.
bool TfrmWYyskGL::BuildListStatement(TSqlStatement& statement) {
    statement.Add("select F_ID,F_mainID,F_XQname,F_LDcode,F_FZname,F_SFdate,F_editDate, F_billCode,"
                  "(F_operFlag * F_price) as F_price,F_empName,F_memo1,F_operFlag, F_FZcode from t_YSKrec where (1=1) " +
                  XQScopeSQL);
    if (dtpFromDate->Checked())
        statement.Add("and F_SFdate >= #" + FormatDateTime("yyyy-mm-dd", dtpFromDate->Date()) + "# ");
    if (dtpToDate->Checked())
        statement.Add("and F_SFdate <= #" + FormatDateTime("yyyy-mm-dd", dtpToDate->Date()) + "# ");
    SearchPanel->AddCondition(statement);
    if (FTypeGroup) {
        // Row 0 is 全部 and no selection gives -1, so neither adds a condition. Row 1 has the key
        // "1" and asks for flag 1; row 2 has an empty key and falls to flag -1.
        const int row = vleList->ItemIndex();
        if (row > 0)
            statement.Add(vleList->Items(row)->Caption() == "1" ? "and F_OperFlag = 1 " : "and F_OperFlag = -1 ");
    } else
        AddGroupCondition(statement);
    statement.Add("order by F_ID");
    return true;
}

// The dialog is destroyed when ShowEditor returns, so nothing may keep a pointer to it past this
// call.
void TfrmWYyskGL::OpenEditor(bool editMode) {
    auto dialog = std::make_unique<TfrmWYyskEdit>(this);
    DispFormPos(dialog.get(), 1);
    dialog->ShowEditor(editMode);
}

String TfrmWYyskGL::DeleteQuestion() const {
    return "真的要删除当前房间编号为 \"" + QryTable->FieldByName("F_FZcode")->AsString() + "\" 的收费记录吗？";
}

void TfrmWYyskGL::DeleteClick() {
    // Checked first because the question below reads the room code of the current row.
    if (NoRowToActOn()) return;
    if (!ConfirmDelete(DeleteQuestion())) return;
    // The id is copied into the transaction's lambda, so the deletion does not depend on where the
    // query stands by then. The list is reopened only if the transaction succeeded.
    const int id = CurrentId();
    if (RunSaveTransaction([id] { DeletePrepayment(id); }, DeleteFailure)) ReopenAt(0, MsgRowDeleted);
}
