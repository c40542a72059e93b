/*
 * Lists parking spaces and sends each action to one of two dialogs: NewClick opens the one that
 * creates a space, while SellSpace and EditClick open the deal dialog through OpenEditor. The
 * grid's query combines the estate scope, the search panel and the side grouping list. Printing
 * and layout design share two report layouts chosen by number, with the list's own query as their
 * data.
 */
#include "app/registers/uFrmCarPosGL.h"

#include "app/registers/ListSearchPanel.h"
#include "app/registers/RegisterImages.h"
#include "app/registers/uFrmCarPosEdit.h"
#include "app/registers/uFrmCarPosEdit1.h"

#include "app/core/DataDm.h"
#include "app/core/NotSetDate.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "gui/Buttons.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"

#include <memory>

namespace {

const TListWindowSpec CarPosSpec{"车位管理", "T_carPos", "CarPosGL", "frCarPosGL.di3", "车位档案统计列表", 3};
// Indexed by the format number of PrintFormat and DesignFormat: 0 is the list, 1 the sale and rent
// form. The first entry repeats the layout named in CarPosSpec.
const char* const CarPosLayouts[] = {"frCarPosGL.di3", "frCarPosGL1.di3"};

TMenuItem* AddItem(TComponent* owner, TPopupMenu* menu, const String& name, const String& caption,
                   std::function<void()> click) {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    // The handler keeps its own copy of click, so the callback stays valid after AddItem returns.
    item->OnClick = [click](TObject*) { click(); };
    menu->Items()->Add(item);
    return item;
}

} // namespace

TfrmCarPosGL::TfrmCarPosGL(TComponent* AOwner) : TListWindow(AOwner, CarPosSpec) {
    SetName("frmCarPosGL");
    SetWidth(1000);
    BuildToolBar({
        {"tbNew", "新增", tiNew, [this] { NewClick(); }},
        {"tbPZ", "销售", tiSale, [this] { SellSpace(); }},
        {"tbEdit", "修改", tiEdit, [this] { EditClick(); }},
        {"tbDel", "删除", tiDelete, [this] { DeleteClick(); }},
        {},
        NavButton(0),
        NavButton(1),
        NavButton(2),
        NavButton(3),
        {},
        {"tbPrint", "打印", tiPrint, [this] { PrintFormat(0); }},
        {"tbset", "设置", tiSet, [this] { DesignFormat(0); }},
        {"ToolButton1", "导出", tiExport, [this] { ExportClick(); }},
        {},
        {"tbExit", "退出", tiExit, [this] { ExitClick(); }},
    });
    // Found by component name, so this text must match the button's entry above; otherwise the
    // cast yields null.
    tbPZ = dynamic_cast<TToolButton*>(FindComponent("tbPZ"));
    pmPrint = new TPopupMenu(this);
    pmPrint->SetName("pmPrint");
    nPrint1 = AddItem(this, pmPrint, "nPrint1", "车位档案统计列表", [this] { PrintFormat(0); });
    nPrint2 = AddItem(this, pmPrint, "nPrint2", "车位销售租赁表格", [this] { PrintFormat(1); });
    pmSet = new TPopupMenu(this);
    pmSet->SetName("pmSet");
    nSet1 = AddItem(this, pmSet, "nSet1", "车位档案统计列表", [this] { DesignFormat(0); });
    nSet2 = AddItem(this, pmSet, "nSet2", "车位销售租赁表格", [this] { DesignFormat(1); });
    // A click on the button itself uses format 0, while its drop-down menu offers both. The styles
    // are set before ArrangeButtons so that the layout sees the final buttons.
    tbPrint->SetStyle(tbsDropDown);
    tbPrint->SetDropdownMenu(pmPrint);
    tbset->SetStyle(tbsDropDown);
    tbset->SetDropdownMenu(pmSet);
    ToolBar1->ArrangeButtons();
    BuildSearchPanel()->SetEntries({
        {"车位编号", "F_code", tmContains, "", {}},
        {"车位位置", "F_address", tmContains, "", {}},
        {"房间编号", "F_FZcode", tmContains, "", {}},
        {"业主姓名", "F_FZname", tmContains, "", {}},
        {"车辆号码", "F_CarCode", tmContains, "", {}},
        {"联系电话", "F_phone", tmContains, "", {}},
        {"手    机", "F_handPhone", tmContains, "", {}},
        {"备    注", "F_memo1", tmContains, "", {}},
    });
    SpeedButton2 = AddGroupListToggle();
    BuildGroupPanel({{"产权状态", "F_CQstatus"}, {"经 手 人", "F_empName"}});
    // The footer puts its label under the code column and sums only F_SJprice, the amount charged;
    // the asking prices are not totalled.
    BuildColumns({
        {"F_code", "车位编号", 70, fvtStaticText, "合  计"},
        {"F_address", "位置", 90},
        {"F_YSprice", "预售价格", 80},
        {"F_YZprice", "预租价格", 80},
        {"F_XQname", "小区名称", 80},
        {"F_FZcode", "房间编号", 70},
        {"F_FZname", "业主姓名", 70},
        {"F_CarCode", "车辆号码", 80},
        {"F_phone", "联系电话", 90},
        {"F_handPhone", "手机", 90},
        {"F_fromDate", "起始日期", 80},
        {"F_toDate", "终止日期", 80},
        {"F_CQstatus", "产权状态", 60},
        {"F_SJprice", "价格", 80, fvtSum},
        {"F_Haddress", "用户地址", 100},
        {"F_memo1", "备注", 120},
    });
}

// Treats the placeholder dates as empty for display. FindField gives null for a column the result
// lacks, and that column is skipped.
void TfrmCarPosGL::ListOpened() {
    for (const char* name : {"F_fromDate", "F_toDate"})
        if (TField* field = QryTable->FindField(name)) ShowNotSetDateEmpty(*field);
}

// Each part adds its conditions after the constant (1=1), so the statement stays valid when there
// are none. The order clause has to come last.
bool TfrmCarPosGL::BuildListStatement(TSqlStatement& statement) {
    statement.Add("select * from T_carPos where (1=1) " + XQScopeSQL);
    SearchPanel->AddCondition(statement);
    AddGroupCondition(statement);
    statement.Add("order by F_code");
    return true;
}

void TfrmCarPosGL::NewClick() {
    auto dialog = std::make_unique<TfrmCarPosEdit>(this);
    DispFormPos(dialog.get(), 1);
    dialog->ShowEditor(false);
}

// Judges by the row as the list last read it, which spares the user from filling in a form for a
// space already taken. The dialog's WriteRecord asks the database again before saving. Any state
// other than 出售 or 出租, including an empty one, counts as free.
void TfrmCarPosGL::SellSpace() {
    if (NoRowToActOn(MsgNoSpaceToSell)) return;
    const String state = QryTable->FieldByName("F_CQstatus")->AsString();
    if (state == "出售" || state == "出租") {
        ShowMess(MsgSpaceTaken, 0);
        return;
    }
    OpenEditor(false);
}

void TfrmCarPosGL::EditClick() {
    if (NoRowToActOn(MsgNoSpaceToEdit)) return;
    OpenEditor(true);
}

void TfrmCarPosGL::OpenEditor(bool editMode) {
    // The dialog is destroyed when this method returns, so ShowEditor has to run it to its end. It
    // gets this window as its list and reads the space from the current row.
    auto dialog = std::make_unique<TfrmCarPosEdit1>(this);
    DispFormPos(dialog.get(), 1);
    dialog->ShowEditor(editMode);
}

String TfrmCarPosGL::DeleteQuestion() const {
    return "真的要删除当前车位编号 为 " + QryTable->FieldByName("F_code")->AsString() + " 车位记录吗？";
}

// Needs at least one row, unlike DesignFormat, which lets a layout be edited while the list is
// empty. Any number other than 1 selects the first layout.
void TfrmCarPosGL::PrintFormat(int format) {
    if (NoRowToActOn()) return;
    dmData->ShowLayoutReport(vrReport1, CarPosLayouts[format == 1 ? 1 : 0], QryTable);
}

void TfrmCarPosGL::DesignFormat(int format) {
    dmData->DesignLayoutReport(vrReport1, CarPosLayouts[format == 1 ? 1 : 0], QryTable);
}
