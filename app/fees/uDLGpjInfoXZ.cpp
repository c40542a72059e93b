/*
 * Picks spare parts into the lines of a repair, one after another. ShowPartPicker resets the
 * record of picks, binds the double click according to Mode and runs the list; QueryPickerParts
 * builds the statement and OpenPickerList opens it. AddMaterialLine appends a line, records the
 * code and reopens the same statement, which now leaves that part out. Picks are held twice:
 * tempCode is what the SQL filters on, and FPickedParts is the copy from which tempCode is
 * refilled if it is lost. Mode must be set before ShowPartPicker, which reads it once.
 */
#include "app/fees/uDLGpjInfoXZ.h"

#include "app/core/FormControls.h"
#include "app/fees/uFrmCltBXGL.h"
#include "app/fees/uFrmCltBXedit.h"

#include "app/registers/ListSearchPanel.h"
#include "app/registers/RegisterStatement.h"
#include "app/registers/uFrmPJdepotEdit.h"
#include "app/registers/uFrmPJdepotGL.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/Vardessa.h"
#include "app/core/WorkTableRuns.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/Buttons.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "rtl/Currency.h"
#include "rtl/StrUtils.h"

#include <memory>

TDLGpjInfoXZ::TDLGpjInfoXZ(TfrmCltBXedit* repair) : TForm(repair), FRepair(repair) {
    SetName("DLGpjInfoXZ");
    SetCaption("设备配件选择");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poOwnerFormCenter);
    SetKeyPreview(true);
    SetClientWidth(820);
    SetClientHeight(460);
    QryTable = new TADOQuery(this);
    QryTable->SetName("QryTable");
    QryTable->SetConnection(dmData->ADOcnn());
    dsTable = new TDataSource(this);
    dsTable->SetName("dsTable");
    dsTable->SetDataSet(QryTable);

    PanelFilter = new TPanel(this);
    PanelFilter->SetName("PanelFilter");
    PanelFilter->SetParent(this);
    PanelFilter->SetAlign(alTop);
    PanelFilter->SetHeight(38);
    PanelFilter->SetCaption("");
    AddLabel(this, PanelFilter, "按类别过滤：", 8, 8, 80);
    cbbType = new TComboBox(this);
    cbbType->SetName("cbbType");
    cbbType->SetParent(PanelFilter);
    cbbType->SetBounds(88, 8, 110, 22);
    cbbType->SetMaxLength(SearchTextLimit);
    cbbType->OnEnter = [this](TObject*) {
        dmData->FillCombo("select distinct F_name from t_code where (F_name <> '') and F_type = 'pjtype' ",
                          *cbbType->Items());
    };
    AddLabel(this, PanelFilter, "请输入配件的编号、名称或产地：", 212, 8, 200);
    edtQryCode = new TEdit(this);
    edtQryCode->SetName("edtQryCode");
    edtQryCode->SetParent(PanelFilter);
    edtQryCode->SetBounds(412, 8, 160, 22);
    edtQryCode->SetMaxLength(SearchTextLimit);
    BitBtn3 = AddPanelButton(this, PanelFilter, "BitBtn3", "查询", 584, 8, 86);
    BitBtn3->SetBounds(584, 5, 80, 28);
    BitBtn3->OnClick = [this](TObject*) { QueryPickerParts(); };

    PanelButtons = new TPanel(this);
    PanelButtons->SetName("PanelButtons");
    PanelButtons->SetParent(this);
    PanelButtons->SetAlign(alBottom);
    PanelButtons->SetHeight(44);
    PanelButtons->SetCaption("");
    BitBtn4 = AddPanelButton(this, PanelButtons, "BitBtn4", "新增配件", 12, 8, 86);
    BitBtn4->OnClick = [this](TObject*) { NewPartClick(); };
    BitBtn1 = AddPanelButton(this, PanelButtons, "BitBtn1", "确定", 630, 8, 86);
    // Forwards to the grid's handler so that button and double click cannot differ in any mode.
    // The handler is empty until ShowPartPicker binds it, hence the test.
    BitBtn1->OnClick = [this](TObject*) {
        if (DBGridGx1->OnDblClick) DBGridGx1->OnDblClick(DBGridGx1);
    };
    BitBtn2 = AddPanelButton(this, PanelButtons, "BitBtn2", "关闭", 722, 8, 86);
    BitBtn2->SetModalResult(mrCancel);
    BitBtn2->SetCancel(true);

    DBGridGx1 = new TDBGridGx(this);
    DBGridGx1->SetName("DBGridGx1");
    DBGridGx1->SetParent(this);
    DBGridGx1->SetAlign(alClient);
    DBGridGx1->SetReadOnly(true);
    DBGridGx1->SetUseMultiTitle(true);
    DBGridGx1->DrawMemoText = true;
    DBGridGx1->SetOptions(DBGridGx1->Options() | dgRowSelect | dgMultiSelect | dgAlwaysShowSelection);
    // The single footer row is filled from the table below: the caption 合  计 under F_code and the
    // sum of F_amount under the stock column.
    DBGridGx1->SetFooterRowCount(1);
    DBGridGx1->SumList()->SetActive(true);
    DBGridGx1->SetDataSource(dsTable);
    DBGridGx1->BeginLayout();
    struct TPartColumn {
        const char* Field;
        const char* Caption;
        int Width;
        TFooterValueType Footer;
    };
    const TPartColumn columns[] = {
        {"F_code", "编号", 70, fvtStaticText}, {"F_name", "名称", 110, fvtNon},    {"F_type", "类别", 70, fvtNon},
        {"F_spec", "规格", 70, fvtNon},        {"F_unit", "单位", 44, fvtNon},     {"F_address", "产地", 80, fvtNon},
        {"F_price1", "预售单价", 80, fvtNon},  {"F_amount", "库存数量", 70, fvtSum}, {"F_mem", "备注", 140, fvtNon},
    };
    for (const TPartColumn& spec : columns) {
        TColumnGx* column = DBGridGx1->Columns()->AddColumn();
        column->SetFieldName(spec.Field);
        column->Title()->SetCaption(spec.Caption);
        column->Title()->SetAlignment(taCenter);
        column->SetWidth(spec.Width);
        column->Footer()->SetValueType(spec.Footer);
        if (spec.Footer == fvtStaticText) column->Footer()->SetValue("合  计");
    }
    DBGridGx1->EndLayout();
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    auto* fields = new TMenuItem(this);
    fields->SetCaption("显示字段列表");
    fields->OnClick = [this](TObject*) { dmData->ChooseGridColumns(DBGridGx1); };
    PopupMenu1->Items()->Add(fields);
    auto* save = new TMenuItem(this);
    save->SetCaption("保存当前设置");
    save->OnClick = [this](TObject*) {
        // The layout name must match the one ShowPartPicker loads, or a saved layout would not
        // come back. Only the answer 1 saves.
        if (ShowMess("真的要保存当前网格设置吗？", 1) == 1) dmData->SaveGridLayout(DBGridGx1, "dlggoodxz");
    };
    PopupMenu1->Items()->Add(save);
    DBGridGx1->SetPopupMenu(PopupMenu1);
    PickerKeys(DBGridGx1, BitBtn1, {cbbType, edtQryCode}, [this] { QueryPickerParts(); });
}

TDLGpjInfoXZ::~TDLGpjInfoXZ() {
    // The bound handler captures this, so it is dropped before the form's controls are torn down.
    DBGridGx1->OnDblClick = nullptr;
}

int TDLGpjInfoXZ::ShowPartPicker() {
    // Both records of the picks are emptied together and before the list is run; a code left in
    // tempCode would keep its part hidden in the new session.
    FPickedParts.clear();
    dmData->RunSQL("delete from tempCode");
    // Bound on each showing, so a change of Mode takes effect the next time the picker opens, not
    // while it is on screen.
    if (Mode == 1)
        DBGridGx1->OnDblClick = [this](TObject*) { AddMaterialLine(); };
    else
        DBGridGx1->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };
    // Loaded once per picker object, so later showings keep the columns as the user left them.
    if (!FLayoutLoaded) {
        FLayoutLoaded = true;
        dmData->LoadGridLayout(DBGridGx1, "dlggoodxz");
    }
    QueryPickerParts();
    // The button must not close the form by itself: in mode 1 it only adds a line, and otherwise
    // the double click handler it calls sets mrOk.
    BitBtn1->SetModalResult(mrNone);
    return ShowModal();
}

void TDLGpjInfoXZ::QueryPickerParts() {
    // F_code in tempCode must not be null: a single null there makes the not-in test unknown or
    // false for every part and empties the list.
    String sql = "select * from t_PJinfo where not(F_code in (select F_code from tempCode))";
    // Spaces typed here count as part of the search, whereas the category is trimmed, so a
    // category of blanks sets no condition.
    const String text = edtQryCode->Text(); // as typed
    const String category = Trim(cbbType->Text());
    // Typing P1 finds the codes P1 and P10 but not AP1, as the code is compared from its first
    // character; a name is found wherever it contains P1.
    if (!text.empty()) sql += " And (Left(F_code, Len(:code)) = :code Or InStr(F_name, :name) > 0 )";
    if (!category.empty()) sql += " And Left(F_type, Len(:type)) = :type ";
    sql += " order by F_code";
    QryTable->Close();
    QryTable->SQL()->SetText(sql);
    // The same tests as above decide which values are set, so each value has its parameter in the
    // text. Change them together.
    if (!text.empty()) {
        QryTable->Parameters()->ParamByName("code")->SetValue(text);
        QryTable->Parameters()->ParamByName("name")->SetValue(text);
    }
    if (!category.empty()) QryTable->Parameters()->ParamByName("type")->SetValue(category);
    OpenPickerList();
}

void TDLGpjInfoXZ::OpenPickerList() {
    try {
        // Only the opening is repeated, because the statement and its parameters stay in QryTable.
        // Callers close the query first.
        RunAgainIfWorkTablesLost([this] { QryTable->Open(); },
                                 [this] {
                                     // Emptying the table before the inserts means a refill cannot
                                     // leave a code in it twice. With P1 and P7 picked, it ends up
                                     // holding exactly those two.
                                     ExecStatement(dmData->QryPub(), TSqlStatement{"delete from tempCode", {}});
                                     for (const String& code : FPickedParts) {
                                         TSqlStatement statement;
                                         statement.Add("insert into tempCode (F_code) values (:code)")
                                             .Param("code", code);
                                         ExecStatement(dmData->QryPub(), statement);
                                     }
                                 });
    } catch (const EDatabaseWorkTablesLost&) {
        // A closed list turns AddMaterialLine into a no-op until a later query succeeds.
        QryTable->Close();
        ShowMess(MsgPickerListLost, 3);
    } catch (const std::exception& error) {
        QryTable->Close();
        TellFailure(OpenFailure, error);
    }
}

void TDLGpjInfoXZ::AddMaterialLine() {
    if (!QryTable->Active() || QryTable->IsEmpty()) return;
    TADOQuery* lines = FRepair->Register()->QryDetail;
    // Without the register's lines open there is nowhere to append, so the pick is ignored and the
    // part stays on the list.
    if (!lines->Active()) return;
    // Taken into a local because the code is needed again once the line is posted.
    const String code = QryTable->FieldByName("F_code")->AsString();
    const Currency price = QryTable->FieldByName("F_price1")->AsCurrency();
    lines->Append();
    lines->FieldByName("F_PJcode")->SetAsString(code);
    lines->FieldByName("F_PJid")->SetAsInteger(QryTable->FieldByName("F_ID")->AsInteger());
    lines->FieldByName("F_PJname")->SetAsString(QryTable->FieldByName("F_name")->AsString());
    // These four fields have the same name in the part and in the line; the others are mapped one
    // by one.
    for (const char* field : {"F_type", "F_spec", "F_unit", "F_address"})
        lines->FieldByName(field)->SetAsString(QryTable->FieldByName(field)->AsString());
    // In a line F_code is the code of the repair, while the part's code is in F_PJcode.
    lines->FieldByName("F_code")->SetAsString(FRepair->edtCode->Text());
    lines->FieldByName("F_price")->SetAsCurrency(price);
    // A pick starts as one piece, and the total below is computed with the same 1. A price of
    // 12.50 gives amount 1 and total 12.50; changing one figure means changing the other.
    lines->FieldByName("F_amount")->SetAsFloat(1);
    lines->FieldByName("F_totalprice")->SetAsCurrency(MoneyProduct(price, 1));
    lines->Post();
    // Must come before the list is opened again, since the statement leaves out what tempCode
    // holds at that moment.
    RememberPickedPart(code);
    QryTable->Close();
    // Reopens the last statement without reading the filter boxes, so the list keeps the filter of
    // the latest query.
    OpenPickerList();
}

void TDLGpjInfoXZ::RememberPickedPart(const String& code) {
    // Recorded first, so the code is available for a refill even when the write to tempCode fails.
    FPickedParts.push_back(code);
    // This query belongs to the data module, so it is closed before use and again afterwards.
    TADOQuery* remembered = dmData->QryTemp();
    try {
        remembered->Close();
        remembered->SQL()->SetText("select F_code from tempCode ");
        remembered->Open();
        remembered->Append();
        remembered->FieldByName("F_code")->SetAsString(code);
        remembered->Post();
        remembered->Close();
    } catch (const std::exception&) {
        // A pick not remembered in tempCode (FPickedParts has it, for a tempCode made anew) is
        // offered again: nothing worse.
        if (remembered->State() == dsInsert) remembered->Cancel();
    }
}

void TDLGpjInfoXZ::NewPartClick() {
    // The card stands on the spare-parts register, which it re-opens after a save; that one is
    // not shown.
    auto parts = std::make_unique<TfrmPJdepotGL>(this);
    // The card holds a pointer to the register, so it must go first. The order of declaration
    // ensures this if an exception leaves the method, and the two resets below keep the same
    // order.
    auto card = std::make_unique<TfrmPJdepotEdit>(parts.get());
    DispFormPos(card.get(), 1);
    card->ShowEditor(false);
    card.reset();
    parts.reset();
    // Runs whether or not a part was saved. A new part shows up only if it fits the filter now in
    // the boxes.
    QueryPickerParts();
}
