/*
 * Shows the unpaid fee rows summed per household, with the rows of the household at the cursor in
 * a second grid. A query runs ResultStatement first, which closes the detail, stores the filters
 * in FFilters and builds the household totals. ResultOpened then opens the detail with those
 * stored filters, so it must not run before ResultStatement. Printing and layout design work on
 * the detail query.
 */
#include "app/fees/uFrmWYQKbillTJ.h"

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"

namespace {

const String ArrearsList = "frWYQKbillTJ.di3";
const String ArrearsTable = "frWYQKbillTJ1.di3";
// The detail grid is built and its saved layout loaded under this one key; if the two differed, a
// saved layout would not be found again.
const String DetailKey = "WYQKbillTJ1";

std::vector<TGridColumnSpec> HouseholdColumns() {
    return {
        {"F_XQname", "小区名称", 100, fvtStaticText, "合  计"},
        {"F_LDcode", "楼幢号", 70},
        {"F_FZcode", "房间编号", 80},
        {"F_FZname", "业主姓名", 90},
        {"F_amount", "计费单位合计", 100, fvtSum},
        {"F_totalPrice", "应交费用合计", 110, fvtSum},
    };
}

std::vector<TGridColumnSpec> FeeRowColumns() {
    return {
        {"F_SFname", "费项名称", 90, fvtStaticText, "合  计"},
        {"F_fromDate", "上次报表日期", 84},
        {"F_toDate", "本次报表日期", 84},
        {"F_SFdate", "交费限期", 80},
        {"F_amount", "计费单位", 70, fvtSum},
        {"F_price", "单位价格", 70},
        {"F_totalPrice", "应交费用", 80, fvtSum},
        {"F_editDate", "编辑日期", 80},
        {"F_memo1", "备注", 120},
    };
}

} // namespace

TfrmWYQKbillTJ::TfrmWYQKbillTJ(TComponent* AOwner) : TStatisticsWindow(AOwner, "TfrmWYQKbillTJ") {
    SetName("frmWYQKbillTJ");
    dtpFromDate = AddDatePicker("dtpFromDate", "交费限期：自", 10, 16, true);
    dtptoDate = AddDatePicker("dtptoDate", "至", 194, 16, false);
    cbbXQname = AddEstateCombo(10, 42);
    edtLDcode = AddEdit("edtLDcode", "楼 幢 号：", 200, 42);
    edtFZcode = AddEdit("edtFZcode", "房间编号：", 390, 42);
    edtFZname = AddEdit("edtFZname", "业主姓名：", 580, 42);
    cbbOperName = AddCombo("cbbOperName", "制单人员：", 10, 68, [] {
        return String("select distinct F_OperName from T_wyFYrec where F_OperName <> '' group by F_OperName");
    });
    cbbSFname = AddCombo("cbbSFname", "费项名称：", 200, 68, [] {
        return String("select distinct F_name from T_FYinfo where F_name <> '' group by F_name ");
    });
    PeriodFrom = dtpFromDate;
    PeriodTo = dtptoDate;
    BuildColumns(HouseholdColumns());

    // The base class builds the query, source, grid and menu together. The fields only keep the
    // pointers, which ResultStatement, Opened and the destructor use without a null check.
    const TDetailGrid detail = BuildDetailGrid(FeeRowColumns(), DetailKey);
    QryDetail = detail.Query;
    dsDetail = detail.Source;
    DBGridGx2 = detail.Grid;
    PopupMenu4 = detail.Popup;
    MenuItem1 = detail.ChooseColumns;
    MenuItem2 = detail.SaveLayout;

    AddPrintEntry("nPrint1", "打印住户欠费列表", [this] { tbprint1Click(); });
    AddPrintEntry("nPrint2", "打印住户欠费表格", [this] { tbprint2Click(); });
    AddSetEntry("nSet1", "设置住户欠费列表", [this] { tbset1Click(); });
    AddSetEntry("nSet2", "设置住户欠费表格", [this] { tbset2Click(); });
}

TfrmWYQKbillTJ::~TfrmWYQKbillTJ() {
    // The detail closes first: it follows the household query.
    QryDetail->Close();
    // With the link cut, nothing the household query does while the rest of the window is torn
    // down can reach the detail.
    QryDetail->SetDataSource(nullptr);
}

void TfrmWYQKbillTJ::Opened() {
    // The households' sums of quantities too, beside their money ("price") columns.
    dmData->ApplyColumnFormats(DBGridGx1, 1);
    // The layout is loaded before the formats are applied, because a saved layout can change which
    // columns the grid has.
    dmData->LoadGridLayout(DBGridGx2, DetailKey);
    dmData->ApplyColumnFormats(DBGridGx2, 1);
    SumQuantitiesOfOneItem(DBGridGx2);
}

// The date pieces begin with "and", so this text can stand only behind a condition already
// written. Both statements therefore put the unpaid test in front of it.
TSqlStatement TfrmWYQKbillTJ::Filters() {
    TSqlStatement filters;
    AddContains(filters, "F_XQname", cbbXQname->Text());
    AddPrefix(filters, "F_LDcode", edtLDcode->Text());
    AddContains(filters, "F_FZcode", edtFZcode->Text());
    AddContains(filters, "F_FZname", edtFZname->Text());
    AddContains(filters, "F_OperName", cbbOperName->Text());
    AddContains(filters, "F_SFname", cbbSFname->Text());
    AddDateBound(filters, "and F_SFdate >=", dtpFromDate);
    AddDateBound(filters, "and F_SFdate <=", dtptoDate);
    return filters;
}

// The detail is closed before the new household list opens; left open, it would follow the new
// households with the old filters.
TSqlStatement TfrmWYQKbillTJ::ResultStatement() {
    QryDetail->Close();
    // Kept as they were when the query ran, so text typed into the boxes afterwards cannot make
    // the detail differ from the totals above it.
    FFilters = Filters();
    // Copied for the parameters the filters carry. Only the text is replaced, and it takes in the
    // filter text again, so each parameter still finds its place.
    TSqlStatement statement = FFilters;
    // A house owes the sum of its rows' amounts as they show them.
    statement.Text =
        "select F_mainID,F_XQname,F_LDcode,F_FZcode,F_FZname, sum(F_amount) as F_amount,sum(" +
        ShownMoneySql("F_totalPrice") + ") as F_totalprice from T_wyFYrec where (F_JFflag=false)" +
        XQScopeSQL + FFilters.Text +
        " Group by F_mainID,F_XQname,F_LDcode,F_FZcode, F_FZname Order By F_XQname,F_LDcode,F_FZcode ";
    return statement;
}

void TfrmWYQKbillTJ::ResultOpened() {
    // The estate scope is not repeated: the household list carries it.
    TSqlStatement detail = FFilters;
    detail.Text = "select * from T_wyFYrec where (F_JFflag=false) and (F_mainID = :F_mainID)" + FFilters.Text +
                  " Order by F_editDate";
    // The parameter has the same name as the household query's field, which is how a query linked
    // through a data source takes a new value when the cursor moves. An empty household list has
    // no house to read, so -1 is given and the detail can still be opened.
    detail.Param("F_mainID", QryTable->IsEmpty() ? Variant(-1) : QryTable->FieldByName("F_mainID")->AsVariant());
    OpenStatement(QryDetail, detail);
}

// The detail query is what gets printed, so the list covers the household at the cursor and not
// all households.
void TfrmWYQKbillTJ::tbprint1Click() {
    ShowLayout(ArrearsList, QryDetail);
}

void TfrmWYQKbillTJ::tbprint2Click() {
    ShowLayout(ArrearsTable, QryDetail);
}

// Uses the same file and query as tbprint1Click, so the designer offers the fields the print will
// have.
void TfrmWYQKbillTJ::tbset1Click() {
    DesignLayout(ArrearsList, QryDetail);
}

void TfrmWYQKbillTJ::tbset2Click() {
    DesignLayout(ArrearsTable, QryDetail);
}
