/*
 * Creates the fee collection window's queries, grids, amount boxes and buttons and wires them to
 * the methods that do the work. Moving in the house query leads to HouseChanged, and a posted fee
 * row leads to TicksChanged, so the two queries drive what the amount boxes show. The flags
 * FShowing and FTicking keep the program's own writes from being taken for the user's. The
 * constructor's build steps have an order: the buttons need the amounts panel, and ShowAmounts
 * needs the boxes and the buttons. DoShow does the readings of the first showing, and Activate
 * then avoids telling the same failure twice.
 */
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "app/fees/FeeCollection.h"

#include "app/core/DataDm.h"
#include "app/core/FollowingSteps.h"
#include "app/core/FormControls.h"
#include "app/core/PubUnit.h"
#include "app/core/TypedInput.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxColumns.h"
#include "gui/Buttons.h"
#include "gui/Colors.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "rtl/DateUtils.h"
#include "rtl/StrUtils.h"

#include <utility>

TfrmWuyeFYjsgl* frmWuyeFYjsgl = nullptr;

namespace {

// One grid column: the field it shows, its title and its width.
struct TColumnSpec {
    const char* Field;
    const char* Caption;
    int Width;
};

const TColumnSpec HouseColumns[] = {
    {"F_XQname", "小区名称", 90}, {"F_code", "房间编号", 70}, {"F_FZname", "业主姓名", 70},
    {"F_LDcode", "楼幢号", 50},   {"F_DYcode", "单元", 40},
};

// BuildGrids looks up the F_JFflag column by this name to give it check boxes, so that entry must
// stay in the table.
const TColumnSpec FeeColumns[] = {
    {"F_JFflag", "交费", 36},         {"F_SFname", "费项名称", 80},     {"F_XQname", "小区名称", 80},
    {"F_LDcode", "楼幢号", 50},       {"F_FZcode", "房间编号", 70},     {"F_fromDate", "上次报表日期", 84},
    {"F_toDate", "本次报表日期", 84}, {"F_SFdate", "交费限期", 80},     {"F_amount", "计费单位", 60},
    {"F_price", "单位价格", 60},      {"F_totalPrice", "应交费用", 80}, {"F_editDate", "编辑日期", 80},
    {"F_memo1", "备注", 120},
};

// N is deduced from the array, so a column can be added to a table without keeping a count; a
// plain pointer would not compile here. BeginLayout and EndLayout must stay paired around the
// additions.
template <size_t N> void AddColumns(TDBGridGx* grid, const TColumnSpec (&specs)[N]) {
    grid->BeginLayout();
    for (const TColumnSpec& spec : specs) {
        TColumnGx* column = grid->Columns()->AddColumn();
        column->SetFieldName(spec.Field);
        column->Title()->SetCaption(spec.Caption);
        column->Title()->SetAlignment(taCenter);
        column->SetWidth(spec.Width);
    }
    grid->EndLayout();
}

// The click function is copied into the handler, because the button outlives this call and the
// caller's temporary.
TButton* AddButton(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
                   int top, int width, std::function<void()> click) {
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetParent(parent);
    button->SetBounds(left, top, width, 26);
    button->SetCaption(caption);
    button->OnClick = [click](TObject*) { click(); };
    return button;
}

// Boxes are read-only unless the caller says otherwise, as they show amounts the window holds
// rather than take input. Four decimals match the precision of Currency.
TCurrencyEdit* AddMoneyBox(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                           int left, int top, bool readOnly = true) {
    TCurrencyEdit* edit = AddCurrencyEdit(owner, parent, name, caption, left, top, 110);
    edit->SetDecimalPlaces(4);
    edit->SetReadOnly(readOnly);
    return edit;
}

// The size is a width for a panel aligned left or right and a height for the others; the remaining
// dimension is left to the alignment. The caption is emptied after the name is set, since in the
// VCL a new panel takes its name as its caption.
TPanel* AddPanel(TComponent* owner, TWinControl* parent, const String& name, TAlign align, int size) {
    auto* panel = new TPanel(owner);
    panel->SetName(name);
    panel->SetParent(parent);
    panel->SetAlign(align);
    if (align == alLeft || align == alRight)
        panel->SetWidth(size);
    else
        panel->SetHeight(size);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption("");
    return panel;
}

} // namespace

TfrmWuyeFYjsgl::TfrmWuyeFYjsgl(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmWuyeFYjsgl");
    SetCaption(FeeCollectionCaption);
    SetBounds(0, 0, 1000, 660);
    QryTable = new TADOQuery(this);
    QryTable->SetName("QryTable");
    QryTable->SetConnection(dmData->ADOcnn());
    // Runs on each move of the house query's cursor, also on moves made by the program and not by
    // a click.
    QryTable->AfterScroll = [this](TDataSet*) { HouseChanged(); };
    dsTable = new TDataSource(this);
    dsTable->SetName("dsTable");
    dsTable->SetDataSet(QryTable);
    QryTable1 = new TADOQuery(this);
    QryTable1->SetName("QryTable1");
    QryTable1->SetConnection(dmData->ADOcnn());
    // In batch mode a posted tick stays in the query's own cache until the batch is written, so
    // ticking a row does not by itself change the fee table.
    QryTable1->SetLockType(ltBatchOptimistic);
    // A single tick is counted at once. While FTicking is set, the method posting the rows does
    // the recount itself; otherwise ticking 40 rows would recount 40 times.
    QryTable1->AfterPost = [this](TDataSet*) {
        if (!FTicking) TicksChanged();
    };
    dsTable1 = new TDataSource(this);
    dsTable1->SetName("dsTable1");
    dsTable1->SetDataSet(QryTable1);
    QryTemp = new TADOQuery(this);
    QryTemp->SetName("QryTemp");
    QryTemp->SetConnection(dmData->ADOcnn());
    QryTemp->SetLockType(ltBatchOptimistic);
    vrReport1 = new TvrReport(this);
    vrReport1->SetName("vrReport1");
    vrReport1->OnGetValue = [this](const String& name, Variant& value) {
        // A value that fails is left to the report.
        try {
            vrReport1GetValue(name, value);
        } catch (const std::exception&) {
        }
    };
    BuildSearch();
    BuildAmounts();
    BuildButtons();
    BuildGrids();
    BuildFilter();
    // Comes after all the build steps, because it writes to the amount boxes and sets the state of
    // the buttons.
    ShowAmounts();
    DoCreate();
}

// The body runs while the window's members still exist; the parts it owns are freed later, by the
// base class, when those members are gone. An event fired by a closing query would then reach a
// half-destroyed window. The destructor is defined here because FPrinted's unique_ptr needs the
// complete TStoredReceipt, which the header only declares.
TfrmWuyeFYjsgl::~TfrmWuyeFYjsgl() {
    // The queries' events name this window: they go before its parts do.
    QryTable->AfterScroll = nullptr;
    QryTable1->AfterPost = nullptr;
    vrReport1->OnGetValue = nullptr;
}

// Choosing an estate searches at once, while text typed into edtQRYcode waits for the button or
// the next change of estate.
void TfrmWuyeFYjsgl::BuildSearch() {
    PanelTop = AddPanel(this, this, "PanelTop", alTop, 40);
    cbbXQname = AddEstateCombo(this, PanelTop, "cbbXQname", "小区名称", 10, 8, 140);
    cbbXQname->OnChange = [this](TObject*) { QueryHouses(); };
    auto* label = AddLabel(this, PanelTop, "房间编号或业主姓名：", 240, 8);
    label->SetWidth(130);
    edtQRYcode = new TEdit(this);
    edtQRYcode->SetName("edtQRYcode");
    edtQRYcode->SetParent(PanelTop);
    edtQRYcode->SetBounds(372, 8, 130, 22);
    edtQRYcode->SetText("");
    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetParent(PanelTop);
    SpeedButton1->SetBounds(506, 8, 24, 22);
    SpeedButton1->SetCaption("…");
    SpeedButton1->SetHint("查询");
    SpeedButton1->OnClick = [this](TObject*) { QueryHouses(); };
    lblHint = new TLabel(this);
    lblHint->SetName("lblHint");
    lblHint->SetParent(PanelTop);
    lblHint->SetBounds(540, 12, 440, 16);
    lblHint->SetCaption(FeeCollectionHint);
    lblHint->Font()->SetColor(clRed);
}

// Lays the boxes out in four columns and rows 30 apart. Of the money boxes only ceSKprice can be
// typed into; the others change through the program alone.
void TfrmWuyeFYjsgl::BuildAmounts() {
    TPanel* panel = AddPanel(this, this, "PanelAmounts", alBottom, 176);
    const int c1 = 10, c2 = 200, c3 = 390, c4 = 580;
    edtFZcode = AddEdit(this, panel, "edtFZcode", "房间编号", c1, 8, 110);
    edtFZcode->SetReadOnly(true);
    edtFZname = AddEdit(this, panel, "edtFZname", "业主姓名", c2, 8, 110);
    edtFZname->SetReadOnly(true);
    rceQFnum = AddCalcEdit(this, panel, "rceQFnum", "欠费笔数", c1, 38, 110);
    rceQFnum->SetReadOnly(true);
    ceQFprice = AddMoneyBox(this, panel, "ceQFprice", "欠费合计", c2, 38);
    rceXDnum = AddCalcEdit(this, panel, "rceXDnum", "选定笔数", c3, 38, 110);
    rceXDnum->SetReadOnly(true);
    ceFKprice = AddMoneyBox(this, panel, "ceFKprice", "本次交款", c4, 38);
    ceBankPrice = AddMoneyBox(this, panel, "ceBankPrice", "帐户余额", c1, 68);
    ceYHprice = AddMoneyBox(this, panel, "ceYHprice", "优惠金额", c2, 68);
    ceYSprice = AddMoneyBox(this, panel, "ceYSprice", "应收金额", c3, 68);
    dtpJFdate = AddDatePicker(this, panel, "dtpJFdate", "收款日期", c4, 68, 110);
    cbbSKtype = AddCombo(this, panel, "cbbSKtype", "收款方式", c1, 98, 110);
    cbbSKtype->Items()->Add("现  金");
    cbbSKtype->Items()->Add(PrepaymentPayType);
    cbbSKtype->SetText("现  金");
    // The pay types are read each time the box is entered, so new codes appear without reopening
    // the window. The text is saved and put back because refilling the items may disturb what was
    // chosen. The two entries added above serve until the first entry.
    cbbSKtype->OnEnter = [this](TObject*) {
        const String text = cbbSKtype->Text();
        dmData->FillCombo("select F_Name from t_code where F_type='SKtype' ", *cbbSKtype->Items());
        cbbSKtype->SetText(text);
    };
    ceSKprice = AddMoneyBox(this, panel, "ceSKprice", "收款金额", c2, 98, false);
    // ShowAmounts also writes to this box, and without the flag that write would come back as an
    // amount typed by the user. A typed amount goes to SetSKprice: with 280 due, 300 received
    // gives 20 as 找零.
    ceSKprice->OnChange = [this](TObject*) {
        if (!FShowing) SetSKprice(MoneyOf(ceSKprice));
    };
    ceZLprice = AddMoneyBox(this, panel, "ceZLprice", "找    零", c3, 98);
    Memo1 = AddMemo(this, panel, "Memo1", "备    注", c1, 128, 490, 40);
}

void TfrmWuyeFYjsgl::BuildButtons() {
    // The panel is found by name and cast unchecked, so BuildAmounts must have run before and must
    // keep the name PanelAmounts.
    auto* panel = static_cast<TPanel*>(FindComponent("PanelAmounts"));
    const int left = 660, top = 128;
    bYH = AddButton(this, panel, "bYH", "优惠", left - 80, 98, 70, [this] { ShowDiscount(); });
    bSK = AddButton(this, panel, "bSK", "收款", left - 80, top, 70, [this] { CollectClick(); });
    bSet = AddButton(this, panel, "bSet", "设置单据", left, top, 80, [this] { DesignClick(); });
    bPrint = AddButton(this, panel, "bPrint", "打印单据", left + 90, top, 80, [this] { PrintClick(); });
    Button6 = AddButton(this, panel, "Button6", "退出", left + 180, top, 70, [this] { Close(); });
    // Esc acts as a click on 退出.
    Button6->SetCancel(true);
}

// The house grid keeps a fixed width on the left and the fee grid fills the rest. Both have row
// selection with the selection always shown, so the current house stays visible while the operator
// works in its fee rows.
void TfrmWuyeFYjsgl::BuildGrids() {
    DBGridGx1 = new TDBGridGx(this);
    DBGridGx1->SetName("DBGridGx1");
    DBGridGx1->SetParent(this);
    DBGridGx1->SetAlign(alLeft);
    DBGridGx1->SetWidth(340);
    DBGridGx1->SetReadOnly(true);
    DBGridGx1->DrawMemoText = true;
    DBGridGx1->SetOptions(DBGridGx1->Options() | dgRowSelect | dgAlwaysShowSelection);
    DBGridGx1->SetDataSource(dsTable);
    AddColumns(DBGridGx1, HouseColumns);
    DBGridGx1->OnTitleClick = [this](TColumnGx* column) { TitleClick(DBGridGx1, QryTable, column); };
    // A click on the house whose rows could not be read reads them again.
    DBGridGx1->OnCellClick = [this](TColumnGx*) { ReadAgainIfUnread(); };

    DBGridGx2 = new TDBGridGx(this);
    DBGridGx2->SetName("DBGridGx2");
    DBGridGx2->SetParent(this);
    DBGridGx2->SetAlign(alClient);
    // 备注 shows the memo's text.
    DBGridGx2->DrawMemoText = true;
    // The parentheses matter: & binds tighter than |, so without them the mask would apply to
    // dgAlwaysShowSelection alone and dgEditing would stay on. With editing off, a tick is changed
    // through ToggleTick and not by typing into the cell.
    DBGridGx2->SetOptions((DBGridGx2->Options() | dgRowSelect | dgAlwaysShowSelection) & ~dgEditing);
    DBGridGx2->SetFooterRowCount(1);
    DBGridGx2->SetDataSource(dsTable1);
    AddColumns(DBGridGx2, FeeColumns);
    // The tick is the only thing the rows take: a click on its check box toggles it.
    TColumnGx* tick = DBGridGx2->ColumnByFieldName("F_JFflag");
    tick->SetCheckboxes(true);
    // The column can be null, so it is tested before its name is read. Clicks in the other columns
    // only move the current row.
    DBGridGx2->OnCellClick = [this](TColumnGx* column) {
        if (column && SameText(column->FieldName(), "F_JFflag")) ToggleTick();
    };
    DBGridGx2->OnTitleClick = [this](TColumnGx* column) { TitleClick(DBGridGx2, QryTable1, column); };
}

// Builds the choice of which unpaid rows to load. The month picker and the fee-item box share one
// place and both start hidden, as the first choice, 所有欠款, needs neither.
void TfrmWuyeFYjsgl::BuildFilter() {
    TPanel* panel = AddPanel(this, this, "PanelFilter", alTop, 40);
    RadioGroup1 = new TRadioGroup(this);
    RadioGroup1->SetName("RadioGroup1");
    RadioGroup1->SetParent(panel);
    RadioGroup1->SetBounds(10, 2, 290, 34);
    RadioGroup1->SetCaption("");
    RadioGroup1->SetColumns(3);
    RadioGroup1->Items()->Add("所有欠款");
    RadioGroup1->Items()->Add("指定月份");
    RadioGroup1->Items()->Add("指定费项");
    // Set before OnClick is attached, so building the window does not set off ChoiceChanged. The
    // order of the items above fixes the index of each choice: 0 all, 1 month, 2 fee item.
    RadioGroup1->SetItemIndex(0);
    RadioGroup1->OnClick = [this](TObject*) { ChoiceChanged(); };
    dtpYF = new TDateTimePicker(this);
    dtpYF->SetName("dtpYF");
    dtpYF->SetParent(panel);
    dtpYF->SetBounds(310, 9, 90, 22);
    // Only year and month are shown, but the date held still has a day: it starts as today's full
    // date.
    dtpYF->SetFormat("yyyy-MM");
    dtpYF->SetDateMode(dmUpDown);
    dtpYF->SetDate(Date());
    dtpYF->SetVisible(false);
    dtpYF->OnChange = [this](TObject*) { LoadUnpaidFees(); };
    cbbSX = new TComboBox(this);
    cbbSX->SetName("cbbSX");
    cbbSX->SetParent(panel);
    cbbSX->SetBounds(310, 9, 120, 22);
    cbbSX->SetVisible(false);
    // The same pattern as the pay types: a fresh reading on entry, with the text kept across the
    // refill.
    cbbSX->OnEnter = [this](TObject*) {
        const String text = cbbSX->Text();
        dmData->FillCombo("select distinct F_name from T_FYinfo where F_name <> '' group by F_name ", *cbbSX->Items());
        cbbSX->SetText(text);
    };
    cbbSX->OnChange = [this](TObject*) { LoadUnpaidFees(); };
    Button1 = AddButton(this, panel, "Button1", "全选", 450, 7, 60, [this] { SelectAllClick(); });
    Button2 = AddButton(this, panel, "Button2", "重选", 516, 7, 60, [this] { ReselectClick(); });
    lblUnread = new TLabel(this);
    lblUnread->SetName("lblUnread");
    lblUnread->SetParent(panel);
    lblUnread->SetBounds(590, 12, 400, 16);
    lblUnread->SetCaption("");
    lblUnread->Font()->SetColor(clRed);
    lblUnread->SetVisible(false);
}

// The setup belongs to the first showing only; hiding and showing the window again keeps the
// payment date and the column widths the operator has set since.
void TfrmWuyeFYjsgl::DoShow() {
    if (!FShown) {
        FShown = true;
        // Its readings (the stored layout, the receipt's column the pay type is typed for): a
        // failure is the opening's (打开失败), and the window opens all the same.
        FOpeningFailed = OpenTellingOnce([this] {
            dmData->LoadGridLayout(DBGridGx1, "wuyeFYjsgl");
            LimitToColumns("T_wyFKrec", {{cbbSKtype, "F_SKtype"}});
        });
        // Formats follow the stored layout and stand outside the guarded readings, so both grids
        // get them even when a reading failed.
        dmData->ApplyColumnFormats(DBGridGx1, 1);
        dmData->ApplyColumnFormats(DBGridGx2, 1);
        // ShowAmounts below gives the amounts the office's money format (FmtTotal).
        dtpJFdate->SetDate(Date());
        // The name is lowered before comparing, so "Admin" also sees 设置单据; for other operators the
        // button is hidden.
        bSet->SetVisible(LowerCase(OperName) == "admin");
        ShowAmounts();
    }
    TForm::DoShow();
}

// The exchange reads the flag and clears it in one step, so only the first activation after a
// failed opening takes the quiet path. The return matters: the base activation has already run
// inside FollowTold and must not run twice.
void TfrmWuyeFYjsgl::Activate() {
    // The first activation enters the estate box, whose list is read then: after an opening whose
    // readings failed (told), that reading is not told again.
    if (std::exchange(FOpeningFailed, false)) {
        FollowTold([this] { TForm::Activate(); });
        return;
    }
    TForm::Activate();
}
