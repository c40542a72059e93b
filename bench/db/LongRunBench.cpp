// Long runs of + and - over money, 50 to 4,000 terms, "-" before every fifth term (the shapes:
// money columns in turn; money and whole-number columns by turns; negated amounts; IIf between an
// amount and 0; whole-number columns and whole numbers by turns):
//   - the translation for each engine, with the column kinds as a connection translates: its time
//     a term (flat when the translation is linear in the statement's length);
//   - the run on the file over 20,000 rows, opened through the data layer (translated once, then
//     from the connection's cache), beside its anchor in the same run: the same terms joined by
//     SQLite's own + and - (doubles, no Jet rules) through sqlite3, in groups of 500 in parentheses
//     (SQLite takes an expression 1,000 deep at most). Each entry times both one after the other and
//     gives both and their ratio as counters (ratio by the wall's time, cpu_ratio by the thread's
//     processor time, which other programs on a busy machine do not swell). Goal: the run within
//     twice its anchor.
#include "BenchDatabase.h"
#include "db/ADODB.h"
#include "db/JetSql.h"
#include "db/SqlDialect.h"
#include "db/SqliteDatabase.h"
#include "rtl/StrUtils.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

constexpr int kColumns = 20, kRows = 20000;

enum TShape { kMoney, kAlternating, kNegated, kIif, kWhole };
const char* const kShapeNames[] = {"money", "alternating", "negated", "iif", "whole"};

String Term(TShape shape, int i) {
    const String k = std::to_string(i % kColumns + 1);
    switch (shape) {
    case kMoney:
        return "F_m" + k;
    case kAlternating:
        return (i % 2 ? "F_n" : "F_m") + std::to_string(i / 2 % kColumns + 1);
    case kNegated:
        return "-F_m" + k;
    case kIif:
        return "IIf(F_n" + k + " > 3, F_m" + k + ", 0)";
    case kWhole:
        return i % 2 ? std::to_string(i / 2 % 7 + 1) : "F_n" + std::to_string(i / 2 % kColumns + 1);
    }
    return String();
}

String RunOf(TShape shape, int terms) {
    String run;
    for (int i = 0; i < terms; ++i)
        run += (i == 0 ? "" : i % 5 == 4 ? " - " : " + ") + Term(shape, i);
    return run;
}

TJetColumnKind KindOf(const String&, const String& column) {
    return StartsText("F_m", column)   ? TJetColumnKind::Currency
           : StartsText("F_n", column) ? TJetColumnKind::Integer
                                       : TJetColumnKind::Unknown;
}

void Translate(benchmark::State& state, const TSqlDialect& dialect) {
    const TShape shape = static_cast<TShape>(state.range(0));
    const int terms = static_cast<int>(state.range(1));
    const String jet = "select sum(" + RunOf(shape, terms) + ") as F_total from T_run";
    const TJetSchema schema{KindOf, {}, {}};
    size_t length = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const TJetStatement translated = TranslateJetSql(jet, schema, dialect);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        length = translated.Sql.size();
        benchmark::DoNotOptimize(length);
    }
    state.SetLabel(kShapeNames[shape]);
    // Flat from 50 to 4,000 terms where the translation is linear.
    state.counters["us_a_term"] = seconds / static_cast<double>(state.iterations()) / terms * 1e6;
    state.counters["sql_bytes"] = static_cast<double>(length);
}

void BM_TranslateRunForFile(benchmark::State& state) {
    Translate(state, SqliteDialect());
}
BENCHMARK(BM_TranslateRunForFile)
    ->ArgNames({"shape", "terms"})
    ->ArgsProduct({{kMoney, kAlternating, kNegated, kIif}, {50, 650, 2000, 4000}})
    ->Unit(benchmark::kMillisecond);

void BM_TranslateRunForServer(benchmark::State& state) {
    Translate(state, PostgreSqlDialect());
}
BENCHMARK(BM_TranslateRunForServer)
    ->ArgNames({"shape", "terms"})
    ->ArgsProduct({{kMoney, kAlternating, kNegated, kIif}, {50, 650, 2000, 4000}})
    ->Unit(benchmark::kMillisecond);

// The processor time the calling thread has used, in seconds (both roads run in it).
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

String RunColumns() {
    String columns = "F_ID counter";
    for (int c = 1; c <= kColumns; ++c)
        columns += ", F_m" + std::to_string(c) + " currency, F_n" + std::to_string(c) + " long";
    return columns;
}

struct TRunDb : TBenchDatabase {
    TRunDb() : TBenchDatabase("T_run", RunColumns()) {
        TADOConnection cnn;
        cnn.SetConnectionString(ConnectionString());
        String names, params;
        for (int c = 1; c <= kColumns; ++c) {
            names += (c > 1 ? ", F_m" : "F_m") + std::to_string(c) + ", F_n" + std::to_string(c);
            params += (c > 1 ? ", :m" : ":m") + std::to_string(c) + ", :n" + std::to_string(c);
        }
        TADOCommand insert;
        insert.SetConnection(&cnn);
        insert.SetCommandText("insert into T_run (" + names + ") values (" + params + ")");
        TParameters& p = *insert.Parameters();
        cnn.BeginTrans();
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                // Amounts with four decimals and whole numbers, some negative, some Null.
                const Int64 raw = ((static_cast<Int64>(r) * c) % 20011 - 5000) * 137;
                p[2 * c - 2]->SetValue(r % 97 == c ? Variant() : Variant(Currency::FromRaw(raw)));
                p[2 * c - 1]->SetValue(Variant((r + c) % 23 - 11));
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

void BM_LongMoneyRunOnFile(benchmark::State& state) {
    const TShape shape = static_cast<TShape>(state.range(0));
    const int terms = static_cast<int>(state.range(1));
    TADOConnection cnn;
    cnn.SetConnectionString(Db().ConnectionString());
    cnn.Open();
    TADOQuery q;
    q.SetConnection(&cnn);
    q.SQL()->SetText("select sum(" + RunOf(shape, terms) + ") as F_total from T_run");
    sqlite3* db = nullptr;
    sqlite3_open_v2(Db().File.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterJetFunctions(db); // the anchor's IIf
    // SQLite holds an expression 1,000 deep at most: a longer chain is added in groups of 500.
    String anchorSql;
    for (int from = 0; from < terms; from += 500) {
        String group;
        for (int i = from; i < std::min(terms, from + 500); ++i)
            group += (i == from    ? (i > 0 && i % 5 == 4 ? "- " : "")
                      : i % 5 == 4 ? " - "
                                   : " + ") +
                     Term(shape, i);
        anchorSql += (from == 0 ? "(" : " + (") + group + ")";
    }
    for (size_t at = anchorSql.find("IIf("); at != String::npos; at = anchorSql.find("IIf(", at))
        anchorSql.replace(at, 3, "iif");
    sqlite3_stmt* anchor = nullptr;
    if (sqlite3_prepare_v2(db, ("select sum(" + anchorSql + ") from T_run").c_str(), -1, &anchor, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    double ours = 0, plain = 0, oursCpu = 0, plainCpu = 0;
    for (auto _ : state) {
        const double startCpu = ThreadSeconds();
        auto start = std::chrono::steady_clock::now();
        try {
            q.Open();
            benchmark::DoNotOptimize(q.Fields()[0]->AsFloat());
            q.Close();
        } catch (const Exception& e) {
            state.SkipWithError(e.Message().substr(0, 300).c_str());
            break;
        }
        auto middle = std::chrono::steady_clock::now();
        const double middleCpu = ThreadSeconds();
        if (sqlite3_step(anchor) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(anchor, 0));
        sqlite3_reset(anchor);
        oursCpu += middleCpu - startCpu;
        plainCpu += ThreadSeconds() - middleCpu;
        ours += std::chrono::duration<double>(middle - start).count();
        plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - middle).count();
    }
    sqlite3_finalize(anchor);
    sqlite3_close(db);
    state.SetLabel(kShapeNames[shape]);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["run_ms"] = ours / n * 1000;
    state.counters["anchor_ms"] = plain / n * 1000;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    // The same by the thread's processor time, which other programs on a busy machine do not swell.
    state.counters["cpu_ratio"] = plainCpu > 0 ? oursCpu / plainCpu : 0;
}
BENCHMARK(BM_LongMoneyRunOnFile)
    ->ArgNames({"shape", "terms"})
    ->ArgsProduct({{kMoney, kAlternating, kNegated, kIif, kWhole}, {50, 650, 2000, 4000}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
