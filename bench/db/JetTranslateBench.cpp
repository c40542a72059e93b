// The translation of one statement whose result is a long chain of "+" over money columns (a
// report layout's total of many fee columns): F_m1 + F_m2 + ... + F_mN over a table whose columns
// are CURRENCY, translated with the column kinds as the connection translates it, so the
// arithmetic pass and the money pass both run. The same chain over DOUBLE columns (no money
// rewrite) stands beside it.
#include "db/JetSql.h"
#include "rtl/StrUtils.h"

#include <benchmark/benchmark.h>

namespace {

String Chain(int terms) {
    String sql = "select ";
    for (int i = 1; i <= terms; ++i)
        sql += (i > 1 ? " + F_m" : "F_m") + std::to_string(i);
    return sql + " as F_total from T_fee";
}

void Translate(benchmark::State& state, TJetColumnKind kind) {
    const String sql = Chain(static_cast<int>(state.range(0)));
    const TJetColumnKindOf columnKind = [kind](const String& table, const String& column) {
        return SameText(table, "T_fee") && StartsText("F_m", column) ? kind : TJetColumnKind::Unknown;
    };
    size_t length = 0;
    for (auto _ : state) {
        const TJetStatement translated = TranslateJetSql(sql, columnKind);
        length = translated.Sql.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["sql_bytes"] = static_cast<double>(length);
}

void BM_TranslateMoneyChain(benchmark::State& state) {
    Translate(state, TJetColumnKind::Currency);
}
BENCHMARK(BM_TranslateMoneyChain)->Arg(3)->Arg(100)->Arg(400)->Arg(650)->Unit(benchmark::kMillisecond);

void BM_TranslateDoubleChain(benchmark::State& state) {
    Translate(state, TJetColumnKind::Float);
}
BENCHMARK(BM_TranslateDoubleChain)->Arg(3)->Arg(100)->Arg(400)->Arg(650)->Unit(benchmark::kMillisecond);

} // namespace
