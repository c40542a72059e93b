// The receipt query over 100,000 receipts settling 300,000 fee rows: "查询", then a walk through
// the first 1,000 receipts with the settled rows following the cursor, against the same two
// statements stepped directly in sqlite3 (the receipts once, the rows once per receipt, every
// column of every row), in the same run. Goal: within 1.5x of the bare loop.
#include "BenchProgram.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "app/fees/uFrmJFSKbillTJ.h"

#include "db/ADODB.h"
#include "db/JetSql.h"
#include "db/SqliteDatabase.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Measures the receipt window's query and cursor walk, and the same reading done by plain sqlite3
// calls. Both benchmarks take their data from TReceiptSide, which fills the two tables, opens the
// window and runs the query once. The window's own ResultStatement supplies the SQL for the bare
// loop, so the two sides cannot drift apart. Each side checks its row counts and reports the same
// number of items, which keeps their rates comparable.
constexpr int Receipts = 100000;
constexpr int RowsPerReceipt = 3;
constexpr int Walked = 1000;

// The using-declarations make ResultStatement callable from the benchmark and take over the
// window's constructors.
class TReceiptStatements : public TfrmJFSKbillTJ {
public:
    using TfrmJFSKbillTJ::ResultStatement;
    using TfrmJFSKbillTJ::TfrmJFSKbillTJ;
};

struct TReceiptSide {
    // Declared before Window, so it is built first and destroyed last: the constructor body
    // already needs dmData, and the window closes while the program still stands.
    TBenchProgram Program{"/tmp/orv_receipts_XXXXXX", EncodeDate(2027, 5, 31)};
    std::unique_ptr<TReceiptStatements> Window;

    TReceiptSide() {
        TDbEngine& db = dmData->ADOcnn()->Database();
        const String receipts = std::to_string(Receipts);
        // The recursion yields i from 0 to 99,999. A code is made of i / 999 and i % 999 + 1, so
        // the last three digits run from 001 to 999 and no code repeats: i = 998 gives 20270000999
        // and i = 999 gives 20270001001.
        db.ExecuteSql("with recursive n(i) as (select 0 union all select i + 1 from n where i < " +
                      std::to_string(Receipts - 1) +
                      ") insert into T_wyFKrec (F_code, F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_XDnum, "
                      "F_FKprice, F_YHprice, F_YSprice, F_SKtype, F_SKprice, F_ZLprice, F_JFdate, F_OperName, "
                      "F_memo1) select printf('2027%04d%03d', i / 999, i % 999 + 1), i % 10000 + 1, case when i % 2 = 0 "
                      "then '阳光小区' else '翠湖花园' end, ((i % 10000) % 30) || '号楼', 'R' || (i % 10000), "
                      "'业主' || (i % 10000), 3, 291.75, 0, 291.75, case when i % 5 = 0 then '预收款' else '现    金' "
                      "end, 291.75, 0, printf('2027-%02d-%02d', i % 12 + 1, i % 28 + 1), 'admin', '' from n");
        // Here i / 3 is the receipt's number, put through the same code formula as above, so the
        // two must change together. Rows 3000 to 3002 belong to receipt 1000 and carry its code
        // 20270001002, one row for each of the three fee names. Their totals, 3 x 97.25, make the
        // receipt's 291.75.
        db.ExecuteSql("with recursive n(i) as (select 0 union all select i + 1 from n where i < " +
                      std::to_string(Receipts * RowsPerReceipt - 1) +
                      ") insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, F_SFname, "
                      "F_amount, F_price, F_totalPrice, F_SFdate, F_editDate, F_JFflag, F_JFcode, F_GTflag) select "
                      "(i / 3) % 10000 + 1, '阳光小区', '1号楼', 'R' || ((i / 3) % 10000), '业主', '按面积', "
                      "case i % 3 when 0 then '物业费' when 1 then '水费' else '卫生费' end, 64.5, 1.5, 97.25, "
                      "'2027-04-30', '2027-04-01', -1, printf('2027%04d%03d', (i / 3) / 999, (i / 3) % 999 + 1), 0 "
                      "from n");
        dmData->ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
        BuildDisplayFormats();
        Window = std::make_unique<TReceiptStatements>(nullptr);
        Window->SetBounds(0, 0, 1200, 700);
        Window->Show();
        // One untimed run: the first reading of the tables from the file is no part of the query.
        Window->QueryClick();
    }
};

TReceiptSide& Side() {
    return BenchSide<TReceiptSide>();
}

void BM_ReceiptQueryWalk(benchmark::State& state) {
    TReceiptSide& side = Side();
    TfrmJFSKbillTJ& window = *side.Window;
    for (auto _ : state) {
        window.QueryClick();
        if (window.QryTable->RecordCount() != Receipts) state.SkipWithError("wrong receipt count");
        int rows = 0;
        for (int i = 0; i < Walked; ++i) {
            // Counted before the cursor moves, so the first receipt is included; 1,000 receipts
            // with 3 rows each must give 3,000.
            rows += window.QryDetail->RecordCount();
            window.NextClick();
        }
        if (rows != Walked * RowsPerReceipt) state.SkipWithError(("wrong row count " + std::to_string(rows)).c_str());
    }
    // 100,000 receipts and 3,000 settled rows make 103,000 items a pass.
    state.SetItemsProcessed(state.iterations() * (Receipts + Walked * RowsPerReceipt));
}
BENCHMARK(BM_ReceiptQueryWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

// The receipts stepped over every column, then the rows of the first 1,000 receipts (in the
// list's order), each with its code bound.
void BM_ReceiptQueryBareSqlite(benchmark::State& state) {
    TReceiptSide& side = Side();
    sqlite3* db = nullptr;
    sqlite3_open_v2(dmData->ADOcnn()->DataSourceFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQL functions belong to one sqlite connection, so this new one needs them before a
    // translated statement that calls them can be prepared.
    RegisterJetFunctions(db);
    // Both texts are translated once, outside the loop; only preparing and stepping them is timed.
    const String list = JetToSqlite(side.Window->ResultStatement().Text);
    const String detail =
        JetToSqlite("select * from T_wyFYrec where (F_JFcode <> '')and(F_JFcode = :F_code)");
    for (auto _ : state) {
        sqlite3_stmt* receipts = nullptr;
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, list.c_str(), -1, &receipts, nullptr);
        sqlite3_prepare_v2(db, detail.c_str(), -1, &rows, nullptr);
        // Finds the code's position by name, so the column order of the window's statement does
        // not matter; 0 when no column has that name.
        const int codeColumn = [&] {
            for (int c = 0; c < sqlite3_column_count(receipts); ++c)
                if (String(sqlite3_column_name(receipts, c)) == "F_code") return c;
            return 0;
        }();
        std::vector<String> codes;
        size_t bytes = 0;
        int count = 0;
        while (sqlite3_step(receipts) == SQLITE_ROW) {
            ++count;
            for (int c = 0; c < sqlite3_column_count(receipts); ++c)
                bytes += static_cast<size_t>(sqlite3_column_bytes(receipts, c));
            // Only the first 1,000 codes are kept, but the loop steps on through all receipts.
            // Each code is copied because sqlite's text pointer does not outlast the next step.
            if (codes.size() < static_cast<size_t>(Walked))
                codes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(receipts, codeColumn)));
        }
        int settled = 0;
        for (const String& code : codes) {
            // sqlite refuses to bind to a statement that has been stepped and not reset; on the
            // first round the reset does nothing.
            sqlite3_reset(rows);
            sqlite3_bind_text(rows, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(rows) == SQLITE_ROW) {
                ++settled;
                for (int c = 0; c < sqlite3_column_count(rows); ++c)
                    bytes += static_cast<size_t>(sqlite3_column_bytes(rows, c));
            }
        }
        sqlite3_finalize(receipts);
        sqlite3_finalize(rows);
        // Keeps the byte sum in use, so the compiler cannot drop the adding up.
        benchmark::DoNotOptimize(bytes);
        if (count != Receipts || settled != Walked * RowsPerReceipt)
            state.SkipWithError(("wrong counts " + std::to_string(count) + " " + std::to_string(settled)).c_str());
    }
    // Closing succeeds only because each pass has finalized its two statements; sqlite3_close
    // refuses while one is open.
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * (Receipts + Walked * RowsPerReceipt));
}
BENCHMARK(BM_ReceiptQueryBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
