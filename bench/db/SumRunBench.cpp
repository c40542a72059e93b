// A run of "+" evaluated on the database file: Sum(F_1 + F_2 + ... + F_N) over 20,000 rows of 31
// CURRENCY columns (the money functions) and of 31 DOUBLE columns (Jet's plain + and -), the run's
// terms taking the columns in turn, with every seventh a "-". Three terms are the ordinary sum of a
// statement; 31 are a month's day columns; 650 a layout's long total. The statement is opened
// through the data layer as the program opens it (translated once, then taken from the
// connection's cache), and gives one row. Then the same statement translated and stepped every time,
// in the form the file takes and, up to 30 terms, as the nested calls of two.
#include "BenchDatabase.h"
#include "db/ADODB.h"
#include "db/JetSql.h"
#include "db/SqlDialect.h"
#include "db/SqliteDatabase.h"
#include "rtl/StrUtils.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 20000;
constexpr int kColumns = 31;

String RunColumns() {
    String columns = "F_ID counter";
    for (int c = 1; c <= kColumns; ++c)
        columns += ", F_m" + std::to_string(c) + " currency, F_d" + std::to_string(c) + " double";
    return columns;
}

struct TRunDb : TBenchDatabase {
    TRunDb() : TBenchDatabase("T_run", RunColumns()) {
        TADOConnection cnn;
        cnn.SetConnectionString(ConnectionString());
        String names, params;
        for (int c = 1; c <= kColumns; ++c) {
            names += (c > 1 ? ", F_m" : "F_m") + std::to_string(c) + ", F_d" + std::to_string(c);
            params += (c > 1 ? ", :m" : ":m") + std::to_string(c) + ", :d" + std::to_string(c);
        }
        TADOCommand insert;
        insert.SetConnection(&cnn);
        insert.SetCommandText("insert into T_run (" + names + ") values (" + params + ")");
        TParameters& p = *insert.Parameters();
        cnn.BeginTrans();
        for (int i = 0; i < kRows; ++i) {
            for (int c = 0; c < kColumns; ++c) {
                // Amounts with four decimals, some whole, some negative.
                const Int64 raw = (static_cast<Int64>(i) * 7919 + c * 104729) % 2000000 - 500000;
                p[2 * c]->SetValue(Variant(Currency::FromRaw(c % 5 == 0 ? raw / 10000 * 10000 : raw)));
                p[2 * c + 1]->SetValue(Variant(static_cast<double>(raw) / 64.0));
            }
            insert.Execute();
        }
        cnn.CommitTrans();
    }
};

TRunDb& Db() {
    static TRunDb db;
    return db;
}

String Run(const char* prefix, int terms) {
    String run;
    for (int i = 0; i < terms; ++i)
        run += (i == 0 ? "" : i % 7 == 6 ? " - " : " + ") + String(prefix) + std::to_string(i % kColumns + 1);
    return run;
}

void SumOfRun(benchmark::State& state, const char* prefix) {
    TADOConnection cnn;
    cnn.SetConnectionString(Db().ConnectionString());
    cnn.Open();
    TADOQuery q;
    q.SetConnection(&cnn);
    q.SQL()->SetText("select sum(" + Run(prefix, static_cast<int>(state.range(0))) +
                     ") as F_total from T_run");
    for (auto _ : state) {
        q.Open();
        benchmark::DoNotOptimize(q.Fields()[0]->AsFloat());
        q.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_MoneyRunOnFile(benchmark::State& state) {
    SumOfRun(state, "F_m");
}
BENCHMARK(BM_MoneyRunOnFile)->Arg(2)->Arg(3)->Arg(30)->Arg(31)->Arg(650)->Unit(benchmark::kMillisecond);

void BM_DoubleRunOnFile(benchmark::State& state) {
    SumOfRun(state, "F_d");
}
BENCHMARK(BM_DoubleRunOnFile)->Arg(2)->Arg(3)->Arg(30)->Arg(31)->Arg(650)->Unit(benchmark::kMillisecond);

// The run translated and stepped on the file, every time: the Jet text with the columns' kinds
// (as the connection translates it) to SQLite, prepared and stepped on a connection of its own.
// Beside the form the file takes (one call of orv_addrun a run), the nested calls of two (the
// dialect without runs), which SQLite parses only up to 30 terms.
void TranslateAndStep(benchmark::State& state, const char* prefix, bool folded) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Db().File.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterJetFunctions(db);
    TSqlDialect dialect = SqliteDialect();
    if (!folded) dialect.SumRunSteps = 0;
    const TJetColumnKindOf kinds = [](const String&, const String& column) {
        return StartsText("F_m", column) ? TJetColumnKind::Currency : TJetColumnKind::Float;
    };
    const String jet = "select sum(" + Run(prefix, static_cast<int>(state.range(0))) + ") as F_total from T_run";
    for (auto _ : state) {
        const TJetStatement translated = TranslateJetSql(jet, TJetSchema{kinds, {}, {}}, dialect);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, translated.Sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_TranslateAndStepMoneyRun(benchmark::State& state) {
    TranslateAndStep(state, "F_m", true);
}
BENCHMARK(BM_TranslateAndStepMoneyRun)->Arg(3)->Arg(30)->Arg(31)->Arg(650)->Unit(benchmark::kMillisecond);

void BM_TranslateAndStepNestedMoneyRun(benchmark::State& state) {
    TranslateAndStep(state, "F_m", false);
}
BENCHMARK(BM_TranslateAndStepNestedMoneyRun)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_TranslateAndStepDoubleRun(benchmark::State& state) {
    TranslateAndStep(state, "F_d", true);
}
BENCHMARK(BM_TranslateAndStepDoubleRun)->Arg(3)->Arg(30)->Arg(31)->Arg(650)->Unit(benchmark::kMillisecond);

void BM_TranslateAndStepNestedDoubleRun(benchmark::State& state) {
    TranslateAndStep(state, "F_d", false);
}
BENCHMARK(BM_TranslateAndStepNestedDoubleRun)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
