// Long runs of + and - over money and over whole numbers on the server, planned and run over
// 20,000 rows, beside their anchor in the same run: the same terms joined by the server's own + and
// - (numeric or integer arithmetic, no Jet rules), sent bare through libpq. Each entry times the
// run as the engine translates it and the anchor one after the other, on one connection with the
// engine's session settings (no compiling of expressions), with the simple query protocol (parsed,
// planned and run anew each time), and gives both and their ratio as counters; both give the same
// total, which the entry checks. The runs, 50 to 4,000 terms, "-" before every fifth term:
//   money        F_m1 + F_m2 - ... over 20 money columns in turn (a layout's total of many columns)
//   alternating  F_m1 + F_n1 + F_m2 ... money and whole-number columns by turns
//   negated      -F_m1 + -F_m2 ... every term a negated amount
//   iif          IIf(F_n1 > 3, F_m1, 0) + ... every term a choice between an amount and 0
//   whole        F_n1 + 1 + F_n2 + 2 ... whole-number columns and whole numbers by turns
//   whole iif    IIf(F_n1 = 1, F_n1, 0) + ... every term a choice between a whole number and 0
// Goal: the run within twice its anchor.
#include "BenchServer.h"
#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {

constexpr int kColumns = 20, kRows = 20000;

struct TRunDatabase {
    TPgTestDatabase Database;
    String ConnInfo;
    TADOConnection Cnn;

    TRunDatabase() : Database(BenchEngineServer().NewDatabase()), ConnInfo(Database.ConnInfo()) {
        Cnn.SetConnectionString(BenchServerConnectionString(ConnInfo));
        String columns, names, values;
        for (int c = 1; c <= kColumns; ++c) {
            columns += ", F_m" + IntToStr(c) + " currency, F_n" + IntToStr(c) + " long";
            names += String(c > 1 ? ", " : "") + "f_m" + IntToStr(c) + ", f_n" + IntToStr(c);
            // Amounts with four decimals and whole numbers, some negative, some Null.
            values += String(c > 1 ? ", " : "") + "CASE WHEN r % 97 = " + IntToStr(c) +
                      " THEN NULL ELSE ((r * " + IntToStr(c) + ") % 20011 - 5000) * 0.0137 END, (r + " +
                      IntToStr(c) + ") % 23 - 11";
        }
        Cnn.Execute("create table T_run (F_ID counter" + columns + ")");
        TBareConnection bare(ConnInfo);
        bare.Exec(("INSERT INTO t_run (" + names + ") SELECT " + values + " FROM generate_series(1, " +
                   IntToStr(kRows) + ") r")
                      .c_str());
        bare.Exec("ANALYZE");
    }
};

TRunDatabase& Db() {
    static TRunDatabase db;
    return db;
}

enum TShape { kMoney, kAlternating, kNegated, kIif, kWhole, kWholeIif };
const char* const kShapeNames[] = {"money", "alternating", "negated", "iif", "whole", "whole iif"};

// Term i of a run of the shape, in Jet (F_m1) or as the server names the columns (f_m1).
String Term(TShape shape, int i, bool server) {
    const String m = String(server ? "f_m" : "F_m"), n = String(server ? "f_n" : "F_n");
    const String k = IntToStr(i % kColumns + 1);
    switch (shape) {
    case kMoney:
        return m + k;
    case kAlternating:
        return (i % 2 ? n : m) + IntToStr(i / 2 % kColumns + 1);
    case kNegated:
        return "-" + m + k;
    case kIif:
        return String(server ? "iif(" : "IIf(") + n + k + " > 3, " + m + k + ", 0)";
    case kWhole:
        return i % 2 ? IntToStr(i / 2 % 7 + 1) : n + IntToStr(i / 2 % kColumns + 1);
    case kWholeIif:
        return String(server ? "iif(" : "IIf(") + n + k + " = " + IntToStr(i % 11 - 5) + ", " + n + k + ", 0)";
    }
    return String();
}

String Run(TShape shape, int terms, bool server) {
    String run;
    for (int i = 0; i < terms; ++i)
        run += (i == 0 ? "" : i % 5 == 4 ? " - " : " + ") + Term(shape, i, server);
    return "select sum(" + run + ")" + (server ? "" : " as F_total") + " from " +
           (server ? "t_run" : "T_run");
}

double Seconds(TBareConnection& bare, const String& sql, String& answer) {
    const auto start = std::chrono::steady_clock::now();
    answer = bare.Value(sql);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MoneyRunOnServer(benchmark::State& state) {
    const TShape shape = static_cast<TShape>(state.range(0));
    const int terms = static_cast<int>(state.range(1));
    TRunDatabase& db = Db();
    String translated;
    try {
        translated = db.Cnn.Database().Translate(Run(shape, terms, false))->Sql;
    } catch (const Exception& e) {
        state.SkipWithError(("translation: " + e.Message()).c_str());
        return;
    }
    const String anchor = Run(shape, terms, true);
    TBareConnection bare(db.ConnInfo);
    // Each once first, untimed: a new session's first run of a long expression takes several times
    // its later runs (whichever form runs first), and the program's sessions are long.
    try {
        bare.Value(translated);
        bare.Value(anchor);
    } catch (const std::exception& e) {
        state.SkipWithError((String("the run: ") + e.what()).substr(0, 300).c_str());
        return;
    }
    double ours = 0, plain = 0;
    for (auto _ : state) {
        String a, b;
        try {
            ours += Seconds(bare, translated, a);
        } catch (const std::exception& e) {
            state.SkipWithError((String("the run: ") + e.what()).substr(0, 300).c_str());
            return;
        }
        plain += Seconds(bare, anchor, b);
        if (a != b) throw std::runtime_error("the run gives " + a + ", its anchor " + b);
        state.SetLabel(String(kShapeNames[shape]) + " = " + a);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = ours / n * 1000;
    state.counters["anchor_ms"] = plain / n * 1000;
    state.counters["ratio"] = ours / plain;
}
// (The short runs' times vary most on a busy machine: more of them.)
BENCHMARK(BM_MoneyRunOnServer)
    ->ArgNames({"shape", "terms"})
    ->ArgsProduct({{kMoney, kAlternating, kNegated, kIif}, {50}})
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoneyRunOnServer)
    ->ArgNames({"shape", "terms"})
    ->ArgsProduct({{kMoney, kAlternating, kNegated, kIif}, {650, 2000, 4000}})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same for whole numbers: the runs of the file's whole-number columns and numbers, which the
// server adds with its own + and - in bigint where the columns' types show no sum can overflow.
void BM_WholeRunOnServer(benchmark::State& state) {
    BM_MoneyRunOnServer(state);
}
BENCHMARK(BM_WholeRunOnServer)
    ->ArgNames({"shape", "terms"})
    ->ArgsProduct({{kWhole, kWholeIif}, {50, 300}})
    ->Iterations(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRunOnServer)
    ->ArgNames({"shape", "terms"})
    ->ArgsProduct({{kWhole, kWholeIif}, {650, 2000, 4000}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
