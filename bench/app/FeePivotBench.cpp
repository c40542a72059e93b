// The fee-item statistics over 1.2 million fee rows (10,000 houses, 10 fee items, 12 months): the
// receivable totals' "查询" (应交费用汇总统计) and the paid-fee totals' "查询" (住户交费汇总统计) on each
// page (per house, per building, per estate), each against one GROUP BY in sqlite3 on a connection
// of its own giving the same figures (goal: within 1.5x); before either side of a pair is timed the
// first time, the window's rows are compared with the GROUP BY's, every amount to the
// ten-thousandth. Beside them: the same work statements the window runs stepped in sqlite3, and
// the business analysis' "查询" against its statements stepped in sqlite3.
//
// Run the pairs side by side, e.g. --benchmark_filter='Totals|GroupBy' --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true, and compare the medians.
#include "BenchProgram.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "app/fees/StatisticsWorkTables.h"
#include "app/fees/uFrmWYJYtotalTJ.h"
#include "app/fees/uFrmYJFYtotalTJ.h"
#include "app/fees/uFrmZHJFtotalTJ.h"

#include "db/ADODB.h"
#include "db/JetSql.h"
#include "db/SqliteDatabase.h"
#include "gui/ComCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int Houses = 10000;
constexpr int Items = 10;
constexpr int Months = 12;
constexpr int FeeRows = Houses * Items * Months;
constexpr int Buildings = 30;
constexpr int Estates = 2;

class TTotalsWindow : public TfrmYJFYtotalTJ {
public:
    using TfrmYJFYtotalTJ::ResultStatement;
    using TfrmYJFYtotalTJ::TfrmYJFYtotalTJ;
    using TfrmYJFYtotalTJ::WorkStatements;
};

class TPaidWindow : public TfrmZHJFtotalTJ {
public:
    using TfrmZHJFtotalTJ::TfrmZHJFtotalTJ;
};

class TAnalysisWindow : public TfrmWYJYtotalTJ {
public:
    using TfrmWYJYtotalTJ::ResultStatement;
    using TfrmWYJYtotalTJ::TfrmWYJYtotalTJ;
    using TfrmWYJYtotalTJ::WorkStatements;
};

// A program folder with the default database, ten fee items and the fee rows in whole fen (every
// third one paid on a receipt dated on its deadline), the data module and the three windows shown.
// The windows add the amounts the rows show; in whole fen that is the GROUP BY's plain sum.
struct TPivotSide {
    TBenchProgram Program{"/tmp/orv_pivot_XXXXXX", EncodeDate(2027, 12, 31)};
    std::unique_ptr<TTotalsWindow> Totals;
    std::unique_ptr<TPaidWindow> Paid;
    std::unique_ptr<TAnalysisWindow> Analysis;

    TPivotSide() {
        TDbEngine& db = dmData->ADOcnn()->Database();
        db.ExecuteSql("delete from T_FYinfo");
        db.ExecuteSql("delete from T_wyFYrec");
        db.ExecuteSql("delete from T_wyFKrec");
        for (int i = 1; i <= Items; ++i)
            db.ExecuteSql("insert into T_FYinfo (F_code, F_name) values ('" + std::to_string(i) + "', '费项" +
                          std::to_string(i) + "')");
        const String n = std::to_string(FeeRows - 1);
        const String houses = std::to_string(Houses);
        const String items = std::to_string(Items);
        db.ExecuteSql("with recursive n(i) as (select 0 union all select i + 1 from n where i < " + n +
                      ") insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, "
                      "F_SFname, F_amount, F_price, F_totalPrice, F_fromDate, F_toDate, F_SFdate, F_editDate, "
                      "F_JFflag, F_JFcode, F_GTflag) select i % " + houses + " + 1, case when i % " + houses +
                      " % 2 = 0 then '阳光小区' else '翠湖花园' end, ((i % " + houses + ") / 2 % " +
                      std::to_string(Buildings / Estates) + " + 1) || '号楼', 'R' || (i % " + houses +
                      "), '业主' || (i % " + houses + "), '按面积', '费项' || ((i / " + houses + ") % " + items +
                      " + 1), 60 + (i % 500) * 0.05, 1.5, round((60 + (i % 500) * 0.05) * 1.5, 2), "
                      "printf('2027-%02d-01', i / " + std::to_string(Houses * Items) + " + 1), "
                      "printf('2027-%02d-28', i / " +
                      std::to_string(Houses * Items) + " + 1), printf('2027-%02d-28', i / " +
                      std::to_string(Houses * Items) + " + 1), '2027-01-05', case when i % 3 = 0 then -1 else "
                      "0 end, case when i % 3 = 0 then 'K' || i else '' end, 0 from n");
        db.ExecuteSql("insert into T_wyFKrec (F_code, F_XQname, F_LDcode, F_FZcode, F_FZname, F_JFdate, F_SKprice) "
                      "select F_JFcode, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFdate, F_totalPrice from "
                      "T_wyFYrec where F_JFflag <> 0");
        dmData->ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
        BuildDisplayFormats();
        Totals = std::make_unique<TTotalsWindow>(nullptr);
        Totals->SetBounds(0, 0, 1200, 700);
        Totals->Show();
        Paid = std::make_unique<TPaidWindow>(nullptr);
        Paid->SetBounds(0, 0, 1200, 700);
        Paid->Show();
        Analysis = std::make_unique<TAnalysisWindow>(nullptr);
        Analysis->SetBounds(0, 0, 1200, 700);
        Analysis->Show();
        Analysis->dtpFromDate->SetDate(EncodeDate(2027, 4, 1));
        Analysis->dtpFromDate->SetChecked(true);
        Analysis->dtptoDate->SetDate(EncodeDate(2027, 9, 30));
        Analysis->dtptoDate->SetChecked(true);
    }
};

TPivotSide& Side() {
    return BenchSide<TPivotSide>();
}

int PageRows(int page) {
    return page == 0 ? Houses : page == 1 ? Buildings : Estates;
}

// A sqlite3 connection of its own on the database, with the Jet functions and the work table as
// a temporary table, as the program's connection has them.
sqlite3* BareConnection(const String& workTable) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(dmData->ADOcnn()->DataSourceFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RegisterJetFunctions(db);
    if (!workTable.empty()) {
        const String declaration = JetToSqlite(WorkTableDeclaration(workTable));
        sqlite3_exec(db, ("CREATE TEMP TABLE " + declaration.substr(String("CREATE TABLE ").size())).c_str(),
                     nullptr, nullptr, nullptr);
    }
    return db;
}

// Runs each statement with its parameters bound in order, then steps the list over every column
// of every row; the rows listed.
int StepStatements(benchmark::State& state, sqlite3* db, const std::vector<TSqlStatement>& statements,
                   const TSqlStatement& list) {
    auto run = [&](const TSqlStatement& s, bool rows) {
        const TJetStatement jet = TranslateJetSql(s.Text);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, jet.Sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            return 0;
        }
        for (size_t p = 0; p < s.Params.size(); ++p) {
            const String value = s.Params[p].second.AsString();
            sqlite3_bind_text(statement, static_cast<int>(p) + 1, value.c_str(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        }
        int count = 0;
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++count;
            if (rows)
                for (int c = 0; c < sqlite3_column_count(statement); ++c)
                    bytes += static_cast<size_t>(sqlite3_column_bytes(statement, c));
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
        return count;
    };
    for (const TSqlStatement& s : statements) run(s, false);
    return run(list, true);
}

// ---- the GROUP BY anchors --------------------------------------------------------------------

// One GROUP BY giving a page's rows straight from the fee rows: the keys of the level, the number
// of houses on the building and estate levels, one sum per fee item and the total. The paid
// pivot takes the fee rows marked paid that have a receipt. As written, SQLite reads the fee rows
// of the house level in house order through the index that starts with F_mainID (a random read
// per row); with `storedOrder` it groups by "+FY.F_mainID" and reads them in stored order, as the
// program's statement does.
String GroupByPivot(bool paid, int page, bool storedOrder = false) {
    const String keys = page == 0 ? "FY.F_mainID, FY.F_XQname, FY.F_LDcode, FY.F_FZcode, FY.F_FZname"
                        : page == 1 ? "FY.F_XQname, FY.F_LDcode"
                                    : "FY.F_XQname";
    String sql = "select " + keys + (page == 0 ? String() : ", count(distinct FY.F_mainID)");
    for (int i = 1; i <= Items; ++i)
        sql += ", sum(case when FY.F_SFname = '费项" + std::to_string(i) + "' then FY.F_totalPrice else 0 end)";
    sql += ", sum(FY.F_totalPrice) from T_wyFYrec as FY";
    if (paid) sql += " inner join T_wyFKrec as FK on FY.F_JFcode = FK.F_code where FY.F_JFflag <> 0";
    sql += String(" group by ") + (storedOrder ? "+" : "") + keys + " order by FY.F_XQname";
    if (page < 2) sql += ", FY.F_LDcode";
    if (page == 0) sql += ", FY.F_FZcode";
    return sql;
}

// Steps the GROUP BY over every column of every row; the rows, or with `figures` each row's
// texts and amounts (in ten-thousandths) in the order the window shows them.
int StepGroupBy(sqlite3_stmt* statement, int page, std::vector<std::vector<String>>* figures) {
    int rows = 0;
    size_t bytes = 0;
    const int keys = page == 0 ? 5 : page == 1 ? 3 : 2;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c)
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                bytes += static_cast<size_t>(sqlite3_column_int64(statement, c) & 1);
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(statement, c) > 0;
                break;
            case SQLITE_TEXT:
                bytes += static_cast<size_t>(sqlite3_column_bytes(statement, c));
                break;
            default:
                break;
            }
        if (!figures) continue;
        std::vector<String> row;
        for (int c = 0; c < columns; ++c) {
            if (c < keys)
                row.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            else
                row.push_back(std::to_string(std::llround(sqlite3_column_double(statement, c) * 10000)));
        }
        figures->push_back(row);
    }
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

// The window's rows in the GROUP BY's shape: keys (house id, estate, building, room, owner; estate,
// building, houses; estate, houses), the items' amounts and the total in ten-thousandths.
std::vector<std::vector<String>> WindowFigures(TStatisticsTotals& window, int page) {
    std::vector<const char*> keys;
    if (page == 0) keys = {"F_MainID", "F_XQname", "F_LDcode", "F_FZcode", "F_FZname"};
    else if (page == 1) keys = {"F_XQname", "F_LDcode", "F_MainID"};
    else keys = {"F_XQname", "F_MainID"};
    std::vector<std::vector<String>> figures;
    TADOQuery* query = window.ActiveQuery();
    for (query->First(); !query->Eof(); query->Next()) {
        std::vector<String> row;
        for (const char* key : keys) row.push_back(query->FieldByName(key)->AsString());
        for (int i = 1; i <= Items; ++i)
            row.push_back(std::to_string(query->FieldByName("F_SZ" + std::to_string(i))->AsCurrency().Value));
        row.push_back(std::to_string(query->FieldByName("F_totalPrice")->AsCurrency().Value));
        figures.push_back(row);
    }
    return figures;
}

// Once per pivot and page: the window's figures against the GROUP BY's; an error when they differ.
void CheckFigures(benchmark::State& state, TStatisticsTotals& window, bool paid, int page) {
    static std::set<std::pair<bool, int>> checked;
    if (!checked.insert({paid, page}).second) return;
    window.PageControl1->SetActivePageIndex(page);
    window.QueryClick();
    const std::vector<std::vector<String>> ours = WindowFigures(window, page);
    sqlite3* db = BareConnection("");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, GroupByPivot(paid, page).c_str(), -1, &statement, nullptr);
    std::vector<std::vector<String>> anchor;
    StepGroupBy(statement, page, &anchor);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (ours != anchor) {
        size_t row = 0;
        while (row < ours.size() && row < anchor.size() && ours[row] == anchor[row]) ++row;
        state.SkipWithError(("the window's figures differ from the GROUP BY's at row " + std::to_string(row)).c_str());
    }
}

void RunTotals(benchmark::State& state, TStatisticsTotals& window, bool paid) {
    const int page = static_cast<int>(state.range(0));
    CheckFigures(state, window, paid, page);
    window.PageControl1->SetActivePageIndex(page);
    for (auto _ : state) {
        window.QueryClick();
        if (window.ActiveQuery()->RecordCount() != PageRows(page)) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * FeeRows);
}

void RunGroupBy(benchmark::State& state, TStatisticsTotals& window, bool paid, bool storedOrder = false) {
    const int page = static_cast<int>(state.range(0));
    CheckFigures(state, window, paid, page);
    sqlite3* db = nullptr;
    sqlite3_open_v2(dmData->ADOcnn()->DataSourceFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, GroupByPivot(paid, page, storedOrder).c_str(), -1, &statement, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    for (auto _ : state)
        if (StepGroupBy(statement, page, nullptr) != PageRows(page)) state.SkipWithError("wrong row count");
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * FeeRows);
}

// ---- the pairs -------------------------------------------------------------------------------

void BM_ReceivableTotals(benchmark::State& state) {
    RunTotals(state, *Side().Totals, false);
}
BENCHMARK(BM_ReceivableTotals)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReceivableGroupBySqlite(benchmark::State& state) {
    RunGroupBy(state, *Side().Totals, false);
}
BENCHMARK(BM_ReceivableGroupBySqlite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaidTotals(benchmark::State& state) {
    RunTotals(state, *Side().Paid, true);
}
BENCHMARK(BM_PaidTotals)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaidGroupBySqlite(benchmark::State& state) {
    RunGroupBy(state, *Side().Paid, true);
}
BENCHMARK(BM_PaidGroupBySqlite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The house level's GROUP BY reading the fee rows in stored order.
void BM_ReceivableGroupByStoredOrderSqlite(benchmark::State& state) {
    RunGroupBy(state, *Side().Totals, false, true);
}
BENCHMARK(BM_ReceivableGroupByStoredOrderSqlite)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaidGroupByStoredOrderSqlite(benchmark::State& state) {
    RunGroupBy(state, *Side().Paid, true, true);
}
BENCHMARK(BM_PaidGroupByStoredOrderSqlite)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The receivable totals' own statements, as the window runs them, stepped in sqlite3.
void BM_ReceivableStatementsBareSqlite(benchmark::State& state) {
    TPivotSide& side = Side();
    const int page = static_cast<int>(state.range(0));
    side.Totals->PageControl1->SetActivePageIndex(page);
    const std::vector<TSqlStatement> statements = side.Totals->WorkStatements();
    const TSqlStatement list = side.Totals->ResultStatement();
    sqlite3* db = BareConnection("tempFYrec");
    for (auto _ : state)
        if (StepStatements(state, db, statements, list) != PageRows(page)) state.SkipWithError("wrong row count");
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * FeeRows);
}
BENCHMARK(BM_ReceivableStatementsBareSqlite)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the business analysis -------------------------------------------------------------------

void BM_Analysis(benchmark::State& state) {
    TPivotSide& side = Side();
    for (auto _ : state) {
        side.Analysis->QueryClick();
        if (side.Analysis->QryTable->RecordCount() != Items) state.SkipWithError("wrong item count");
    }
    state.SetItemsProcessed(state.iterations() * FeeRows);
}
BENCHMARK(BM_Analysis)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AnalysisBareSqlite(benchmark::State& state) {
    TPivotSide& side = Side();
    const std::vector<TSqlStatement> statements = side.Analysis->WorkStatements();
    const TSqlStatement list = side.Analysis->ResultStatement();
    sqlite3* db = BareConnection("tempJYrec");
    for (auto _ : state)
        if (StepStatements(state, db, statements, list) != Items) state.SkipWithError("wrong item count");
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * FeeRows);
}
BENCHMARK(BM_AnalysisBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
