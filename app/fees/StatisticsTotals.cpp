/*
 * Builds a window of three tabbed pages that total the same fee rows per house, per building and
 * per estate, with a grid and a query for each page. The active page's index picks the grid, the
 * query, the print and export names and the grouping statements a run adds. A run fills tempFYrec,
 * regroups it if the page needs that, and opens the result into the active query. The filters
 * behind a page's last result are kept as text, which a page change compares with the current
 * filters to choose between a new run and just showing the count.
 */
#include "app/fees/StatisticsTotals.h"

#include "app/core/DataDm.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/ComCtrls.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>

namespace {

std::vector<TGridColumnSpec> HouseKeys() {
    return {
        {"F_FZcode", "房间编号", 70, fvtStaticText, "合  计"},
        {"F_FZname", "业主姓名", 70},
        {"F_XQname", "小区名称", 90},
        {"F_LDcode", "楼幢号", 60},
    };
}

// On the building and estate pages F_mainID counts the houses of the row; its total is the houses
// of every row.
std::vector<TGridColumnSpec> BuildingKeys() {
    return {
        {"F_XQname", "小区名称", 90, fvtStaticText, "合  计"},
        {"F_LDcode", "楼幢号", 60},
        {"F_mainID", "用户数", 60, fvtSum},
    };
}

// F_LDcode has no column here because WorkStatements writes it as '' in the estate rows.
std::vector<TGridColumnSpec> EstateKeys() {
    return {
        {"F_XQname", "小区名称", 90, fvtStaticText, "合  计"},
        {"F_mainID", "用户数", 60, fvtSum},
    };
}

} // namespace

// The base constructor has already made DBGridGx1, QryTable, dsTable and PopupMenu1, so the first
// page only needs its grid moved onto a sheet. The pages argument must be in tab order: houses,
// buildings, estates.
TStatisticsTotals::TStatisticsTotals(TComponent* AOwner, const String& memberClass,
                                     const std::array<TTotalsPage, 3>& pages)
    : TStatisticsPivot(AOwner, memberClass), FPages(pages) {
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetAlign(alClient);
    PageControl1->SetStyle(tsButtons);
    TTabSheet** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3};
    const char* captions[] = {" 按用户汇总 ", " 按楼幢汇总 ", " 按小区汇总 "};
    for (int i = 0; i < 3; ++i) {
        auto* sheet = new TTabSheet(this);
        sheet->SetName("TabSheet" + IntToStr(i + 1));
        sheet->SetCaption(captions[i]);
        sheet->SetPageControl(PageControl1);
        *sheets[i] = sheet;
    }
    PageControl1->SetActivePage(TabSheet1);
    // Hooked up after SetActivePage, so choosing the first sheet here cannot start a query while
    // the other grids do not exist yet.
    PageControl1->OnChange = [this](TObject*) { PageChanged(); };

    DBGridGx1->SetParent(TabSheet1);
    QryTable1 = new TADOQuery(this);
    QryTable1->SetName("QryTable1");
    QryTable1->SetConnection(dmData->ADOcnn());
    dsTable1 = new TDataSource(this);
    dsTable1->SetName("dsTable1");
    dsTable1->SetDataSet(QryTable1);
    QryTable2 = new TADOQuery(this);
    QryTable2->SetName("QryTable2");
    QryTable2->SetConnection(dmData->ADOcnn());
    dsTable2 = new TDataSource(this);
    dsTable2->SetName("dsTable2");
    dsTable2->SetDataSet(QryTable2);
    DBGridGx2 = NewGrid("DBGridGx2", TabSheet2, dsTable1);
    DBGridGx2->OnTitleClick = [this](TColumnGx* column) { SortByTitle(DBGridGx2, QryTable1, column); };
    DBGridGx3 = NewGrid("DBGridGx3", TabSheet3, dsTable2);
    DBGridGx3->OnTitleClick = [this](TColumnGx* column) { SortByTitle(DBGridGx3, QryTable2, column); };

    BuildColumns(PivotColumns(HouseKeys()));
    BuildColumns(PivotColumns(BuildingKeys()), DBGridGx2);
    BuildColumns(PivotColumns(EstateKeys()), DBGridGx3);
    PivotGrids.push_back(DBGridGx2);
    PivotGrids.push_back(DBGridGx3);
    AddPrintEntry("nPrint", "打印格式一", [this] { PrintClick(); });
    AddPrintEntry("nPrint1", "打印格式二", [this] { PrintSecondClick(); });
}

// A negative index, as when no page is active, counts as page 0, so the result can index the
// three-element arrays directly.
int TStatisticsTotals::ActivePageIndex() const {
    return std::max(PageControl1->ActivePageIndex(), 0);
}

TDBGridGx* TStatisticsTotals::ActiveGrid() const {
    TDBGridGx* grids[] = {DBGridGx1, DBGridGx2, DBGridGx3};
    return grids[ActivePageIndex()];
}

TADOQuery* TStatisticsTotals::ActiveQuery() const {
    TADOQuery* queries[] = {QryTable, QryTable1, QryTable2};
    return queries[ActivePageIndex()];
}

String TStatisticsTotals::ActivePrintLayout() const {
    return FPages[static_cast<size_t>(ActivePageIndex())].Layout;
}

String TStatisticsTotals::ActiveExcelTitle() const {
    return FPages[static_cast<size_t>(ActivePageIndex())].ExcelTitle;
}

String TStatisticsTotals::ActiveSaveKey() const {
    return FPages[static_cast<size_t>(ActivePageIndex())].SaveKey;
}

// DoShow has formatted DBGridGx1 only; the grids of the other two pages get the same column
// formats here.
void TStatisticsTotals::Opened() {
    dmData->ApplyColumnFormats(DBGridGx2, Member().ColumnFormats);
    dmData->ApplyColumnFormats(DBGridGx3, Member().ColumnFormats);
    TStatisticsPivot::Opened();
}

// The key is the statement text, a line break, then one "name=value" line per parameter, so a
// changed value alters the key even where the SQL text stays the same.
String TStatisticsTotals::FilterKey() {
    String key;
    for (const TSqlStatement& statement : HouseStatements(false)) {
        key += statement.Text + "\n";
        for (const auto& [name, value] : statement.Params)
            key += name + "=" + VarToStr(value) + "\n";
    }
    return key;
}

void TStatisticsTotals::ResultOpened() {
    FPageFilters[static_cast<size_t>(ActivePageIndex())] = FilterKey();
    TStatisticsPivot::ResultOpened();
}

// A page that has not run holds an empty key, which differs from a key built of at least one
// statement, since that has a line break in it.
void TStatisticsTotals::PageChanged() {
    // A page shown runs for the filters as they stand, unless its rows are of them already: also
    // before the first "查询", so 按楼幢 and 按小区 show their rows, and print and export them, at
    // once.
    if (FPageFilters[static_cast<size_t>(ActivePageIndex())] != FilterKey()) {
        QueryClick();
        return;
    }
    // Nothing is run here, so the panel still shows the previous page's count; 25 rows give
    // "记录数/25", a closed query gives 0.
    const TADOQuery* query = ActiveQuery();
    StatusBar->Panels(2)->SetText(CountText() + IntToStr(query->Active() ? query->RecordCount() : 0));
}

bool TStatisticsTotals::vrReport1GetValue(const String& name, Variant& value) {
    if (name == "sCaption") {
        // The tab captions are padded with spaces, so " 按楼幢汇总 " is trimmed to print as "(按楼幢汇总)".
        value = "(" + Trim(PageControl1->ActivePage()->Caption()) + ")";
        return true;
    }
    return TStatisticsPivot::vrReport1GetValue(name, value);
}

std::vector<TSqlStatement> TStatisticsTotals::WorkStatements() {
    std::vector<TSqlStatement> statements = HouseStatements(false);
    // The buildings or estates from the rows per house; F_MainID counts the houses.
    const int page = ActivePageIndex();
    if (page == 0) return statements;
    // Keys and blanks together must fill the four columns F_XQname, F_LDcode, F_FZcode and
    // F_FZname: two keys and two blanks for buildings, one key and three blanks for estates.
    const String keys = page == 1 ? "F_XQname,F_LDcode" : "F_XQname";
    const String blanks = page == 1 ? "'',''" : "'','',''";
    // The grouped rows get F_flag 0 to tell them from the house rows they are summed from, which
    // have 1. PivotSums has to supply the F_totalPrice sum as well, because the select list names
    // no other value for that column.
    statements.push_back(TSqlStatement{"insert into tempFYrec(F_MainID,F_XQname,F_LDcode,F_FZcode,F_FZname" +
                                           PivotFields() + ",F_totalPrice,F_flag) select count(*)," + keys + "," +
                                           blanks + "," + PivotSums() +
                                           ",0 from tempFYrec where F_flag = 1 group by " + keys + " ",
                                       {}});
    // The result selects the whole table, so house rows left behind would appear among the totals
    // and be counted twice in the footer. This must run after the insert that reads them.
    statements.push_back(TSqlStatement{"delete from tempFYrec where F_flag =1", {}});
    return statements;
}

// One statement serves all three pages because WorkStatements leaves only rows of the active
// page's level. On the estate page F_LDcode and F_FZcode are blank, so F_XQname alone decides the
// order.
TSqlStatement TStatisticsTotals::ResultStatement() {
    return TSqlStatement{"select * from tempFYrec order by F_XQname,F_LDcode,F_FZcode", {}};
}
