// The statistics family's member table and what every member is built of: tool bar, filter
// panel, grid with one footer row, popup, status bar and report component.
#include "app/fees/StatisticsWindow.h"

#include "app/registers/RegisterImages.h"

#include "app/core/DataDm.h"
#include "app/core/FollowingSteps.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/core/uFrmMain.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"

#include <algorithm>
#include <stdexcept>

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. Values are matched to the fields of TStatisticsMember by position, so a new field
// has to be added at the same place in every row. Empty keys and zero modes switch steps off:
// DoShow skips the layout for an empty load key and the formats for mode 0.
const std::vector<TStatisticsMember>& StatisticsMembers() {
    // class, caption, action, menu entry, grids, load key, save key, column formats, "打印",
    // second layout, grid print, Excel title, first click " DESC", "mem" sorted, variables
    static const std::vector<TStatisticsMember> members = {
        {"TfrmJFTZbillTJ", "缴费通知单查询统计", 401, "缴费通知单查询", 1, "JFTZbillTJ", "JFTZbillTJ", 1,
         "frJFTZbillTJ.di3", "frJFTZbillTJ1.di3", false, "缴费通知单查询统计列表", true, false, true},
        {"TfrmJFSKbillTJ", "交费收款单查询统计", 402, "交费收款单查询", 2, "JFSKbillTJ", "JFSKbillTJ", 3,
         "frJFSKbillTJ.di3", "frJFSKbillTJ1.di3", false, "交费收款单查询统计列表", true, false, true},
        {"TfrmWYQKbillTJ", "个人欠费查询统计列表", 403, "个人欠费查询统计", 2, "WYQKbillTJ", "WYQKbillTJ", 3,
         "frWYQKbillTJ.di3", "frWYQKbillTJ1.di3", false, "个人欠费查询统计列表", true, false, true},
        {"TfrmKCPJdetailTJ", "库存配件查询汇总统计", 404, "配件库存查询统计", 1, "KCPJdetailTJ", "KCPJdetailTJ",
         1, "frKCPJdetailTJ.di3", "", false, "库存配件查询汇总统计", false, false, false},
        {"TfrmYJFYdetailTJ", "应交费用明细统计", 501, "应交费用明细统计", 1, "", "yjfydetailtj", 4,
         "frYJFYdetailTJ.di3", "", true, "应交费用明细统计", false, false, true},
        {"TfrmYJFYtotalTJ", "应交费用汇总统计", 502, "应交费用汇总统计", 3, "", "yjfytotaltj", 4, "", "", true,
         "", false, false, true},
        {"TfrmZHJFdetailTJ", "住户交费明细统计", 503, "住户交费明细统计", 1, "ZHJFdetailTJ", "ZHJFdetailTJ", 3,
         "frZHJFdetailTJ.di3", "", true, "住户交费明细统计列表", true, false, true},
        {"TfrmZHJFtotalTJ", "住户交费汇总统计", 504, "住户交费汇总统计", 3, "", "ZHJFtotalTJ", 4, "", "", true,
         "", false, false, true},
        {"TfrmWYJYtotalTJ", "物业收费经营分析统计", 506, "物业收费经营分析", 1, "WYJYtotalTJ", "WYJYtotalTJ", 0,
         "frWYJYtotalTJ.di3", "", true, "物业收费经营分析统计列表", false, false, true},
        {"TfrmBXdetailTj", "住户报修统计列表", 505, "物业报修查询统计", 1, "bxdetailtj", "bxdetailtj", 3,
         "frBXdetailTj.di3", "", true, "住户报修统计列表", false, true, true},
    };
    return members;
}

// Multiplying by the small scale drops the unwanted decimals in the rounding to four places, and
// the second factor restores the size. With two places, 474.3562 * 0.01 is 4.743562, kept as
// 4.7436, and * 100 gives 474.36. With none, 474.5 * 0.0001 is 0.04745, kept as 0.0475, and *
// 10000 gives 475. The brackets fix the order; multiplying the two factors together first would
// cancel the rounding.
String ShownMoneySql(const String& column) {
    // A negative DecTotal counts as 0. With the return for four or more below, the index into
    // scales stays within 0 to 3.
    const int places = std::max(DecTotal, 0);
    if (places >= 4) return column;
    static const char* const scales[][2] = {
        {"0.0001", "10000"}, {"0.001", "1000"}, {"0.01", "100"}, {"0.1", "10"}};
    return "((" + column + " * " + scales[places][0] + ") * " + scales[places][1] + ")";
}

// The match is exact and the first row wins, so class names must be unique in the table. An
// unknown name throws from the window's initializer list, before any of its controls are made.
const TStatisticsMember& StatisticsMember(const String& className) {
    for (const TStatisticsMember& member : StatisticsMembers())
        if (member.ClassName == className) return member;
    throw std::out_of_range("no statistics member " + className);
}

// The build order matters: BuildPopupMenu attaches its menu to DBGridGx1, so the grid must exist
// by then. Derived constructors run afterwards and can rely on every part made here, adding their
// filters to GroupBox1 and their columns to the grid.
TStatisticsWindow::TStatisticsWindow(TComponent* AOwner, const String& memberClass)
    : TForm(AOwner), FMember(StatisticsMember(memberClass)) {
    SetCaption(FMember.Caption);
    SetBounds(0, 0, 960, 600);
    SetKeyPreview(true);
    QryTable = new TADOQuery(this);
    QryTable->SetName("QryTable");
    QryTable->SetConnection(dmData->ADOcnn());
    dsTable = new TDataSource(this);
    dsTable->SetName("dsTable");
    dsTable->SetDataSet(QryTable);
    vrReport1 = new TvrReport(this);
    vrReport1->SetName("vrReport1");
    // Members without report variables get no handler at all. For the others the call is virtual
    // and happens while a report runs, so an override such as the one in TStatisticsTotals answers
    // first.
    if (FMember.ReportVariables)
        vrReport1->OnGetValue = [this](const String& name, Variant& value) {
            // A failure while answering leaves the value unset; the report goes on.
            try {
                vrReport1GetValue(name, value);
            } catch (const std::exception&) {
            }
        };
    BuildToolBar();
    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(96);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetCaption("");
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(Panel1);
    GroupBox1->SetAlign(alClient);
    GroupBox1->SetCaption("查询条件");
    BuildStatusBar();
    BuildGrid();
    BuildPopupMenu();
}

// Frees the owned components while FMember and the other fields of this class still exist. Their
// handlers hold this window's pointer, and left to the base destructor they would outlive those
// fields.
TStatisticsWindow::~TStatisticsWindow() {
    DestroyComponents();
}

// The buttons come from a table in display order. A row without a name becomes a separator; any
// other row names the field that receives its button, so adding a button needs both a row and a
// field.
void TStatisticsWindow::BuildToolBar() {
    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetCaption(ListToolBarName); // what a screen reader calls the bar
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetFlat(true);
    ToolBar1->SetButtonWidth(44);
    ToolBar1->SetButtonHeight(42);
    ToolBar1->SetHeight(46);
    ToolBar1->SetImages(RegisterToolImages());
    struct TButtonSpec {
        const char* Name;
        const char* Caption;
        int Image;
        void (TStatisticsWindow::*Click)();
        TToolButton* TStatisticsWindow::*Field;
    };
    const TButtonSpec buttons[] = {
        {"tbQuery", "查询", tiQuery, &TStatisticsWindow::QueryClick, &TStatisticsWindow::tbQuery},
        {nullptr, nullptr, -1, nullptr, nullptr},
        {"tbFirst", "首项", tiFirst, &TStatisticsWindow::FirstClick, &TStatisticsWindow::tbFirst},
        {"tbPrior", "前项", tiPrior, &TStatisticsWindow::PriorClick, &TStatisticsWindow::tbPrior},
        {"tbNext", "后项", tiNext, &TStatisticsWindow::NextClick, &TStatisticsWindow::tbNext},
        {"tbLast", "末项", tiLast, &TStatisticsWindow::LastClick, &TStatisticsWindow::tbLast},
        {nullptr, nullptr, -1, nullptr, nullptr},
        {"tbPrint", "打印", tiPrint, nullptr, &TStatisticsWindow::tbPrint},
        {"tbSet", "设置", tiSet, nullptr, &TStatisticsWindow::tbSet},
        {"tbExpert", "导出", tiExport, &TStatisticsWindow::ExportClick, &TStatisticsWindow::tbExpert},
        {nullptr, nullptr, -1, nullptr, nullptr},
        {"tbExit", "退出", tiExit, &TStatisticsWindow::ExitClick, &TStatisticsWindow::tbExit},
    };
    for (const TButtonSpec& spec : buttons) {
        auto* button = new TToolButton(this);
        if (!spec.Name) {
            button->SetStyle(tbsSeparator);
            button->SetWidth(8);
        } else {
            button->SetName(spec.Name);
            button->SetCaption(spec.Caption);
            button->SetImageIndex(spec.Image);
            this->*spec.Field = button;
            // The print and design buttons have no handler in the table; theirs are set after the
            // loop.
            if (spec.Click) {
                // The handler needs its own copy of the method pointer, because the table is local
                // and gone once this function returns.
                auto click = spec.Click;
                button->OnClick = [this, click](TObject*) { (this->*click)(); };
            }
        }
        button->SetParent(ToolBar1);
    }
    // Virtual: a member's print and design entries.
    tbPrint->OnClick = [this](TObject*) { PrintClick(); };
    tbSet->OnClick = [this](TObject*) { SetClick(); };
    ToolBar1->ArrangeButtons();
}

// Panels are numbered from 0: panel 2 takes the row count and panel 3 the company name, which
// DoShow writes. Changing the order of the widths would not move those texts.
void TStatisticsWindow::BuildStatusBar() {
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    for (int width : {150, 150, 100, 50})
        StatusBar->AddPanel()->SetWidth(width);
    StatusBar->Panels(3)->SetAlignment(taRightJustify);
}

// PopupMenu1 is still null at this point, so NewGrid leaves this grid without a popup and
// BuildPopupMenu attaches it later.
void TStatisticsWindow::BuildGrid() {
    DBGridGx1 = NewGrid("DBGridGx1", this, dsTable);
    DBGridGx1->OnTitleClick = [this](TColumnGx* column) { TitleClick(column); };
}

// The query is returned without SQL; the caller has to give it a statement whose parameters are
// named after fields of the list. The component names are fixed, so this is meant for one detail
// grid per window, and not beside another grid named DBGridGx2.
TStatisticsWindow::TDetailGrid TStatisticsWindow::BuildDetailGrid(const std::vector<TGridColumnSpec>& Columns,
                                                                 const String& LayoutKey) {
    TDetailGrid d;
    d.Query = new TADOQuery(this);
    d.Query->SetName("QryDetail");
    d.Query->SetConnection(dmData->ADOcnn());
    d.Query->SetDataSource(dsTable);
    d.Source = new TDataSource(this);
    d.Source->SetName("dsDetail");
    d.Source->SetDataSet(d.Query);
    // The menu handlers below capture this local pointer by value, since d itself is a local that
    // is returned by value.
    TDBGridGx* grid = d.Grid = new TDBGridGx(this);
    grid->SetName("DBGridGx2");
    grid->SetParent(this);
    grid->SetAlign(alBottom);
    grid->SetHeight(180);
    // The status bar stays under the detail.
    StatusBar->SetTop(ClientHeight() + 20);
    grid->SetReadOnly(true);
    grid->DrawMemoText = true;
    grid->SetOptions(grid->Options() | dgRowSelect | dgAlwaysShowSelection);
    grid->SetFooterRowCount(1);
    grid->SumList()->SetActive(true);
    grid->SetDataSource(d.Source);
    BuildColumns(Columns, grid);
    // The detail has its own menu because the commands of PopupMenu1 act on the active grid, which
    // is the list.
    d.Popup = new TPopupMenu(this);
    d.Popup->SetName("PopupMenu4");
    d.ChooseColumns = new TMenuItem(this);
    d.ChooseColumns->SetName("MenuItem1");
    d.ChooseColumns->SetCaption("显示字段列表");
    d.ChooseColumns->OnClick = [grid](TObject*) { dmData->ChooseGridColumns(grid); };
    d.Popup->Items()->Add(d.ChooseColumns);
    d.SaveLayout = new TMenuItem(this);
    d.SaveLayout->SetName("MenuItem2");
    d.SaveLayout->SetCaption("保存当前设置");
    // LayoutKey is captured by copy, as the caller's string may be gone when the menu is used.
    // Only the answer 1 saves the layout.
    d.SaveLayout->OnClick = [grid, LayoutKey](TObject*) {
        if (ShowMess(MsgSaveStatisticsGrid, 1) == 1) dmData->SaveGridLayout(grid, LayoutKey);
    };
    d.Popup->Items()->Add(d.SaveLayout);
    grid->SetPopupMenu(d.Popup);
    return d;
}

// The form owns the grid whatever its parent is, so a grid on a tab sheet is also freed with the
// form's components. The caller still has to add the columns and bind the title click.
TDBGridGx* TStatisticsWindow::NewGrid(const String& name, TWinControl* parent, TDataSource* source) {
    auto* grid = new TDBGridGx(this);
    grid->SetName(name);
    grid->SetParent(parent);
    grid->SetAlign(alClient);
    grid->SetReadOnly(true);
    grid->DrawMemoText = true;
    // The two options are added to the grid's defaults instead of replacing them.
    grid->SetOptions(grid->Options() | dgRowSelect | dgAlwaysShowSelection);
    grid->SetFooterRowCount(1);
    grid->SumList()->SetActive(true);
    grid->SetDataSource(source);
    // Null only while the base constructor makes DBGridGx1; grids made by derived constructors get
    // the shared popup here.
    if (PopupMenu1) grid->SetPopupMenu(PopupMenu1);
    return grid;
}

// Columns are appended and existing ones are kept, so a second call for the same grid would add to
// them. Without a grid argument they go to DBGridGx1.
void TStatisticsWindow::BuildColumns(const std::vector<TGridColumnSpec>& columns, TDBGridGx* grid) {
    if (!grid) grid = DBGridGx1;
    grid->BeginLayout();
    for (const TGridColumnSpec& spec : columns) {
        TColumnGx* column = grid->Columns()->AddColumn();
        column->SetFieldName(spec.Field);
        column->Title()->SetCaption(spec.Caption);
        column->Title()->SetAlignment(taCenter);
        column->SetWidth(spec.Width);
        column->Footer()->SetValueType(spec.Footer);
        if (!spec.FooterText.empty()) column->Footer()->SetValue(spec.FooterText);
    }
    grid->EndLayout();
}

// A grid without an F_amount column is left as it is.
void TStatisticsWindow::SumQuantitiesOfOneItem(TDBGridGx* grid) {
    if (TColumnGx* quantity = grid->ColumnByFieldName("F_amount"))
        quantity->Footer()->SetUnitFieldName("F_SFname");
}

void TStatisticsWindow::BuildPopupMenu() {
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    N1 = new TMenuItem(this);
    N1->SetName("N1");
    N1->SetCaption("显示字段列表");
    N1->OnClick = [this](TObject*) { ShowFieldList(); };
    PopupMenu1->Items()->Add(N1);
    N2 = new TMenuItem(this);
    N2->SetName("N2");
    N2->SetCaption("保存当前设置");
    N2->OnClick = [this](TObject*) { SaveGridSettings(); };
    PopupMenu1->Items()->Add(N2);
    // DBGridGx1 was made before the menu existed, so it is attached by hand here.
    DBGridGx1->SetPopupMenu(PopupMenu1);
}

namespace {

// The menu is a reference to the window's own pointer: the first entry creates the menu, stores it
// there and turns the button into a drop-down, and later entries are only appended. For
// TStatisticsTotals, "nPrint" creates PopupMenu2 and "nPrint1" joins it. A button that gets no
// entry stays a plain one.
TMenuItem* AddDropEntry(TComponent* owner, TPopupMenu*& menu, const char* menuName, TToolButton* button,
                        const String& name, const String& caption, std::function<void()> click) {
    if (!menu) {
        menu = new TPopupMenu(owner);
        menu->SetName(menuName);
        button->SetStyle(tbsDropDown);
        button->SetDropdownMenu(menu);
    }
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = [click](TObject*) { click(); };
    menu->Items()->Add(item);
    return item;
}

} // namespace

TMenuItem* TStatisticsWindow::AddPrintEntry(const String& name, const String& caption,
                                            std::function<void()> click) {
    return AddDropEntry(this, PopupMenu2, "PopupMenu2", tbPrint, name, caption, std::move(click));
}

TMenuItem* TStatisticsWindow::AddSetEntry(const String& name, const String& caption, std::function<void()> click) {
    return AddDropEntry(this, PopupMenu3, "PopupMenu3", tbSet, name, caption, std::move(click));
}

// The opening steps run on the first showing only; hiding and showing the window again keeps its
// layout and result.
void TStatisticsWindow::DoShow() {
    if (!FOpened) {
        // Set before the steps run, so a failure among them does not make the next showing repeat
        // them.
        FOpened = true;
        StatusBar->Panels(3)->SetText(CompanyName + "  ");
        // The server cannot be reached: one box for the window's readings.
        OpenTellingOnce([this] {
            // The saved layout is read first, then the column formats are applied over it, and
            // Opened comes last so that a member can adjust the finished grid.
            if (!FMember.LoadKey.empty()) dmData->LoadGridLayout(DBGridGx1, FMember.LoadKey);
            if (FMember.ColumnFormats > 0) dmData->ApplyColumnFormats(DBGridGx1, FMember.ColumnFormats);
            Opened();
        });
        // Members that print their grid start with the navigation buttons disabled, as there is no
        // result before the first query.
        if (FMember.GridPrint) EnableNavButtons(this, false);
        // The keyboard reaches the tool bar's commands (the print and design entries of 打印 and
        // 设置 among them) by Tab, after every other control of the window.
        ToolBar1->SetTabStop(true);
        ToolBar1->SetTabOrder(-1);
    }
    // Runs at every showing, and after the steps above, so an OnShow handler finds the window
    // prepared.
    TForm::DoShow();
}

// This is only the label; the caller appends the number, as PageChanged does.
String TStatisticsWindow::CountText() const {
    return StatisticsCountLabel;
}

// A closed query counts as empty and is tested first, so IsEmpty is asked only of an open one.
// Going through ActiveQuery makes the answer that of the page on view in the tabbed windows.
bool TStatisticsWindow::ResultEmpty() const {
    const TADOQuery* query = ActiveQuery();
    return !query->Active() || query->IsEmpty();
}
