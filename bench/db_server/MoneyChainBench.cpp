// Money arithmetic on the server, with the functions for amounts already of the money type
// (orv_cadd, orv_csub, orv_cmul over orv_currency in PgServerObjects.sql) and, in the same run, in
// a copy of the same database without them, as a database made before them has it, where every
// call takes the general overloads and converts its amounts again:
//   - a long run of sums, F_m1 + F_m2 - ... over the 20 money columns of 10 rows, N terms, as the
//     translation writes it: parsed, planned and run each time (the simple query protocol keeps no
//     plan), the planning being what a long nested run made slow (a run of amounts now takes the
//     server's own arithmetic where its amounts are small: JetSqlServerRuns.cpp, LongRunBench.cpp);
//   - everyday money arithmetic totalled over 500,000 rows: a + b - c * d (d a double), a + b,
//     a + 1.
// Both databases give the same answers; the set-up checks that they do.
#include "BenchServer.h"
#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>

namespace {

constexpr int kChainColumns = 20, kChainRows = 10, kBigRows = 500000;

// The general overloads alone: the functions over orv_currency dropped (with the operators of the
// long runs' chains that stand for them).
const char* const kDropMoneyFunctions =
    "DO $$ DECLARE f regprocedure; BEGIN "
    "FOR f IN SELECT p.oid::regprocedure FROM pg_proc p WHERE p.proname IN ('orv_cadd', 'orv_csub', 'orv_cmul') "
    "AND 'orv_currency'::regtype = ANY (p.proargtypes::oid[]) LOOP EXECUTE 'DROP FUNCTION ' || f || ' CASCADE'; "
    "END LOOP; END $$";

struct TMoneyDatabase {
    TPgTestDatabase Database;
    String ConnInfo;
    TADOConnection Cnn;

    explicit TMoneyDatabase(bool moneyFunctions)
        : Database(BenchEngineServer().NewDatabase()), ConnInfo(Database.ConnInfo()) {
        Cnn.SetConnectionString(BenchServerConnectionString(ConnInfo));
        String columns;
        for (int c = 1; c <= kChainColumns; ++c)
            columns += ", F_m" + IntToStr(c) + " currency";
        Cnn.Execute("create table T_chain (F_ID counter" + columns + ")");
        Cnn.Execute("create table T_big (F_ID counter, F_a currency, F_b currency, F_c currency, F_d double)");
        TBareConnection bare(ConnInfo);
        // Amounts with four decimals, some negative.
        String values;
        for (int c = 1; c <= kChainColumns; ++c)
            values += ", (r * " + IntToStr(c) + " - 7) * 1.2345";
        bare.Exec(("INSERT INTO t_chain (" + ChainColumnNames() + ") SELECT " + values.substr(2) +
                   " FROM generate_series(1, " + IntToStr(kChainRows) + ") r")
                      .c_str());
        bare.Exec(("INSERT INTO t_big (f_a, f_b, f_c, f_d) SELECT (i % 1000) * 1.0001, (i % 777) * 0.0203, "
                   "(i % 13) * 0.5, (i % 7) * 1.25 FROM generate_series(1, " +
                   IntToStr(kBigRows) + ") i")
                      .c_str());
        if (!moneyFunctions) bare.Exec(kDropMoneyFunctions);
        bare.Exec("ANALYZE");
    }

    static String ChainColumnNames() {
        String names;
        for (int c = 1; c <= kChainColumns; ++c)
            names += String(c > 1 ? ", " : "") + "f_m" + IntToStr(c);
        return names;
    }
    // The server's text of a Jet statement.
    String ServerSql(const String& jet) { return Cnn.Database().Translate(jet)->Sql; }
};

TMoneyDatabase& MoneyDb(bool moneyFunctions) {
    static TMoneyDatabase with(true), without(false);
    return moneyFunctions ? with : without;
}

// A run's terms: the columns in turn, joined by "+", or "-" before every fifth.
bool ChainTermSubtracts(int term) {
    return term % 5 == 4;
}
int ChainTermColumn(int term) {
    return term % kChainColumns + 1;
}

// The run of N terms totalled over the rows, so that the answer is one value.
String ChainJet(int terms) {
    String sum;
    for (int i = 0; i < terms; ++i)
        sum += (i == 0 ? "" : ChainTermSubtracts(i) ? " - " : " + ") + String("F_m") + IntToStr(ChainTermColumn(i));
    return "select sum(" + sum + ") as F_total from T_chain";
}

// The run's exact total, as the server writes an amount: its ten-thousandths summed as integers.
String ChainTotal(int terms) {
    Int64 total = 0;
    for (int i = 0; i < terms; ++i)
        for (int r = 1; r <= kChainRows; ++r) {
            const Int64 amount = (static_cast<Int64>(r) * ChainTermColumn(i) - 7) * 12345;
            total += i > 0 && ChainTermSubtracts(i) ? -amount : amount;
        }
    const Int64 whole = total / 10000, part = total % 10000;
    return String(total < 0 ? "-" : "") + IntToStr(whole < 0 ? -whole : whole) + "." +
           IntToStr(10000 + (part < 0 ? -part : part)).substr(1);
}

const char* const kEveryday[] = {"F_a + F_b - F_c * F_d", "F_a + F_b", "F_a + 1"};

String EverydayJet(int which) {
    return String("select sum(") + kEveryday[which] + ") as F_total from T_big";
}

// The same answer with and without the money functions, or the comparison means nothing; asked
// once a statement.
String SameAnswer(const String& jet) {
    static std::map<String, String> answers;
    const auto known = answers.find(jet);
    if (known != answers.end()) return known->second;
    TMoneyDatabase &with = MoneyDb(true), &without = MoneyDb(false);
    TBareConnection a(with.ConnInfo), b(without.ConnInfo);
    const String answer = a.Value(with.ServerSql(jet));
    if (answer != b.Value(without.ServerSql(jet)))
        throw std::runtime_error("the two databases answer " + jet + " differently");
    return answers[jet] = answer;
}

void BM_MoneyChain(benchmark::State& state) {
    const bool moneyFunctions = state.range(0) != 0;
    const int terms = static_cast<int>(state.range(1));
    TMoneyDatabase& db = MoneyDb(moneyFunctions);
    const String sql = db.ServerSql(ChainJet(terms));
    TBareConnection bare(db.ConnInfo);
    const String total = ChainTotal(terms);
    if (bare.Value(sql) != total) throw std::runtime_error("the run of " + IntToStr(terms) + " terms is not " + total);
    state.SetLabel(total + (moneyFunctions ? " money functions" : " general overloads"));
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.Value(sql));
}
BENCHMARK(BM_MoneyChain)
    ->ArgNames({"money", "terms"})
    ->Args({1, 100})
    ->Args({1, 200})
    ->Args({1, 650})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Seconds each: once is enough.
BENCHMARK(BM_MoneyChain)
    ->ArgNames({"money", "terms"})
    ->Args({0, 100})
    ->Args({0, 200})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_EverydayMoney(benchmark::State& state) {
    const bool moneyFunctions = state.range(0) != 0;
    const int which = static_cast<int>(state.range(1));
    const String jet = EverydayJet(which);
    state.SetLabel(String(kEveryday[which]) + " = " + SameAnswer(jet) +
                   (moneyFunctions ? ", money functions" : ", general overloads"));
    TMoneyDatabase& db = MoneyDb(moneyFunctions);
    const String sql = db.ServerSql(jet);
    TBareConnection bare(db.ConnInfo);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.Value(sql));
    state.SetItemsProcessed(state.iterations() * kBigRows);
}
BENCHMARK(BM_EverydayMoney)
    ->ArgNames({"money", "expr"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
