/*
 * Shows houses in a modal dialog and returns the F_ID of the current row when it is accepted. The
 * filter boxes, the tree selection and the operator's scope are gathered into one SQL statement by
 * QueryPickerHouses, which the button, the tree's callback and typing in edtCode lead to.
 * SelectHouse builds the tree before the dialog appears; FTreeRead remembers whether that worked,
 * so that a later query not caused by typing can try again.
 */
#include "app/registers/uDLGfcinfoCX.h"

#include "app/registers/EstateTree.h"
#include "app/registers/ListSearchPanel.h"
#include "app/registers/SearchCondition.h"

#include "app/core/DataDm.h"
#include "app/core/FormControls.h"
#include "app/core/PubUnit.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"

namespace {

TLabel* NewLabel(TComponent* owner, TWinControl* parent, const String& caption, int left) {
    auto* label = new TLabel(owner);
    label->SetParent(parent);
    label->SetBounds(left, 12, 60, 16);
    label->SetCaption(caption);
    return label;
}

template <class T>
T* NewBox(TComponent* owner, TWinControl* parent, const String& name, int left, int width) {
    T* box = new T(owner);
    box->SetName(name);
    box->SetParent(parent);
    box->SetBounds(left, 8, width, 22);
    box->SetMaxLength(SearchTextLimit);
    return box;
}

TBitBtn* NewButton(TComponent* owner, TWinControl* parent, const String& name, const String& caption) {
    auto* button = new TBitBtn(owner);
    button->SetName(name);
    button->SetParent(parent);
    button->SetCaption(caption);
    return button;
}

} // namespace

TDLGfcinfoCX::TDLGfcinfoCX(TComponent* AOwner) : TForm(AOwner) {
    SetName("DLGfcinfoCX");
    SetCaption("房屋信息选择");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poOwnerFormCenter);
    SetClientWidth(860);
    SetClientHeight(480);
    QryTable = new TADOQuery(this);
    QryTable->SetName("QryTable");
    QryTable->SetConnection(dmData->ADOcnn());
    dsTable = new TDataSource(this);
    dsTable->SetDataSet(QryTable);

    PanelFilter = new TPanel(this);
    PanelFilter->SetParent(this);
    PanelFilter->SetAlign(alTop);
    PanelFilter->SetHeight(38);
    PanelFilter->SetCaption("");
    NewLabel(this, PanelFilter, "小区名称", 8);
    cbbXQname = NewBox<TComboBox>(this, PanelFilter, "cbbXQname", 66, 120);
    NewLabel(this, PanelFilter, "楼幢号", 196);
    edtLDcode = NewBox<TEdit>(this, PanelFilter, "edtLDcode", 244, 90);
    edtLDcode->SetText("");
    NewLabel(this, PanelFilter, "门牌编号", 344);
    edtCode = NewBox<TEdit>(this, PanelFilter, "edtCode", 402, 90);
    edtCode->SetText("");
    edtCode->SetTabStop(false);
    // Set after the box was emptied, so that the clearing cannot start a query while the tree and
    // the grid do not exist yet.
    edtCode->OnChange = [this](TObject*) { QueryPickerHouses(true); };
    NewLabel(this, PanelFilter, "产权状况", 502);
    cbbChanquan = NewBox<TComboBox>(this, PanelFilter, "cbbChanquan", 560, 110);
    BitBtn3 = NewButton(this, PanelFilter, "BitBtn3", "查询");
    BitBtn3->SetBounds(690, 6, 80, 26);
    BitBtn3->SetTabStop(false);
    BitBtn3->OnClick = [this](TObject*) { QueryPickerHouses(); };

    PanelButtons = new TPanel(this);
    PanelButtons->SetParent(this);
    PanelButtons->SetAlign(alBottom);
    PanelButtons->SetHeight(42);
    PanelButtons->SetCaption("");
    BitBtn1 = NewButton(this, PanelButtons, "BitBtn1", "确定");
    BitBtn1->SetBounds(680, 8, 80, 28);
    BitBtn1->SetModalResult(mrOk);
    BitBtn2 = NewButton(this, PanelButtons, "BitBtn2", "关闭");
    BitBtn2->SetBounds(768, 8, 80, 28);
    BitBtn2->SetModalResult(mrCancel);
    BitBtn2->SetCancel(true);

    tvTree = NewEstateTreeView(this, this, [this] { QueryPickerHouses(); });

    DBGridGx1 = new TDBGridGx(this);
    DBGridGx1->SetName("DBGridGx1");
    DBGridGx1->SetParent(this);
    DBGridGx1->SetAlign(alClient);
    DBGridGx1->SetReadOnly(true);
    DBGridGx1->SetUseMultiTitle(true);
    DBGridGx1->DrawMemoText = true; // the 备注 column shows the memo's text
    DBGridGx1->SetOptions(DBGridGx1->Options() | dgRowSelect | dgMultiSelect | dgAlwaysShowSelection);
    DBGridGx1->SetDataSource(dsTable);
    DBGridGx1->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };
    DBGridGx1->BeginLayout();
    const std::pair<const char*, const char*> columns[] = {
        {"F_curStatus", "房屋状态"}, {"F_XQname", "小区名称"},   {"F_LDcode", "楼幢"},
        {"F_DYcode", "单元"},        {"F_code", "房间编号"},     {"F_FXtype", "房间户型"},
        {"F_LouCeng", "楼层"},       {"F_chaoXiang", "朝向"},    {"F_buildArea", "建筑面积"},
        {"F_useArea", "实用面积"},   {"F_chanquan", "产权状况"}, {"F_mem1", "备注"}};
    for (const auto& [field, caption] : columns) {
        TColumnGx* column = DBGridGx1->Columns()->AddColumn();
        column->SetFieldName(field);
        column->Title()->SetCaption(caption);
        column->SetWidth(72);
        // Both area columns, F_buildArea and F_useArea, get thousands separators and at most two
        // decimals: 1234.5 shows as 1,234.5 and 80 as 80.
        if (String(field).find("Area") != String::npos) column->SetDisplayFormat(",0.##;-,0.##");
    }
    DBGridGx1->EndLayout();
    PickerKeys(DBGridGx1, BitBtn1, {cbbXQname, edtLDcode, edtCode, cbbChanquan},
               [this] { QueryPickerHouses(); });
}

TDLGfcinfoCX::~TDLGfcinfoCX() {
    // The handlers capture this and reach its members, so the controls are destroyed while the
    // object is still whole, not later in the base destructor.
    DestroyComponents();
}

void TDLGfcinfoCX::QueryPickerHouses(bool typed) {
    bool tell = true;
    // A tree that fails again is told, and is the click's one box.
    if (!FTreeRead && !typed) tell = FTreeRead = BuildEstateTree(tvTree);
    // Read after the rebuild above, which may replace the nodes; a pointer taken earlier could be
    // dangling.
    TTreeNode* node = tvTree->Selected();
    TSqlStatement statement;
    // A Null state fails the <> test too, as SQL does not treat a comparison with Null as true.
    statement.Add("select F_ID,F_curStatus,F_XQname,F_LDcode,F_DYcode,F_code,F_FXtype,F_louCeng, F_chaoxiang,"
                  "F_buildArea,F_useArea,F_chanquan,F_mem1 from T_FCinfo where (F_curStatus <> '未销售')" +
                  XQScopeSQL + " ");
    // Empty boxes add nothing: with "3" in edtLDcode and the rest blank, the single text condition
    // is that F_LDcode contains "3".
    AddTextCondition(statement, "F_XQname", cbbXQname->Text(), tmContains);
    AddTextCondition(statement, "F_LDcode", edtLDcode->Text(), tmContains);
    AddTextCondition(statement, "F_code", edtCode->Text(), tmContains);
    AddTextCondition(statement, "F_chanQuan", cbbChanquan->Text(), tmContains);
    // Without an estate or building chosen the filters search every house the operator may see.
    if (node) AddNodeCondition(statement, node);
    statement.Add(" order by F_code");
    // A keystroke skips both the tree retry and the normal opening; OpenStatement is told through
    // tell to keep quiet when the tree has just failed.
    if (typed)
        OpenStatementAsTyped(QryTable, statement);
    else
        OpenStatement(QryTable, statement, tell);
}

int TDLGfcinfoCX::SelectHouse(int currentHouseId) {
    // A tree that cannot be read does not stop the dialog: FTreeRead stays false and the next
    // query other than a keystroke tries again.
    FTreeRead = BuildEstateTree(tvTree);
    // With 12 passed in, closing the dialog or accepting an empty list gives 12 back, so the
    // caller sees no change. The list has to be checked since 确定 can be pressed before a query
    // ran.
    if (ShowModal() != mrOk || !QryTable->Active() || QryTable->IsEmpty()) return currentHouseId;
    return QryTable->FieldByName("F_ID")->AsInteger();
}
