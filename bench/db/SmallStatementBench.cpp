// A small statement through the program's query road on the file (a TADOQuery set to the text,
// opened, its one row read through its fields, closed) against the same statement bare through
// sqlite3 in the same run (the translated text prepared, stepped, its columns read, finalized).
// Two kinds of texts: the program's own, which it sends again and again (100 texts taken in
// turn: translated once each, then taken from the connection's cache), and texts each new
// (a value written into the text: translated every time). Goal for the program's texts: the road
// within 3x the bare statement.
#include "BenchDatabase.h"
#include "../SmallStatementRoad.h"
#include "db/ADODB.h"
#include "db/JetSql.h"
#include "db/SqlDialect.h"
#include "db/SqliteDatabase.h"
#include "rtl/StrUtils.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

namespace {

using namespace smallstatement;

struct TSmallDb : TBenchDatabase {
    TSmallDb() : TBenchDatabase("T_road") {
        Fill(kRows);
    }
};

TSmallDb& Db() {
    static TSmallDb db;
    return db;
}

// The texts' translation, made once: the translation of a text with two marks in place of the
// values, the marks then replaced (the translation keeps a whole number as it stands).
struct TSqliteTexts {
    String Before, Between, After;
    TSqliteTexts() {
        const String sql = JetToSqlite("select F_code, F_name, F_price, F_date, F_n from T_road where F_ID = "
                                       "111111111 and F_n > -222222222");
        const size_t first = sql.find("111111111"), second = sql.find("222222222");
        Before = sql.substr(0, first);
        Between = sql.substr(first + 9, second - first - 9);
        After = sql.substr(second + 9);
    }
    String Of(Int64 k) const { return Before + std::to_string(k % kRows + 1) + Between + std::to_string(k + 1) + After; }
};

void BareSqlite(benchmark::State& state, bool repeated) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Db().File.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterJetFunctions(db);
    const TSqliteTexts texts;
    Int64 i = 0, rows = 0;
    for (auto _ : state) {
        const String sql = texts.Of(TextNumber(i++, repeated));
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        Int64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 3);
            sum += static_cast<Int64>(sqlite3_column_double(st, 2)) + sqlite3_column_int64(st, 4);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    if (rows != state.iterations()) state.SkipWithError("a statement did not give its one row");
}

void BM_SmallStatementBareSqlite(benchmark::State& state) {
    BareSqlite(state, true);
}
BENCHMARK(BM_SmallStatementBareSqlite)->Unit(benchmark::kMicrosecond);

void BM_SmallStatementRoad(benchmark::State& state) {
    QueryRoad(state, Db().ConnectionString(), true);
}
BENCHMARK(BM_SmallStatementRoad)->Unit(benchmark::kMicrosecond);

void BM_NewTextBareSqlite(benchmark::State& state) {
    BareSqlite(state, false);
}
BENCHMARK(BM_NewTextBareSqlite)->Unit(benchmark::kMicrosecond);

void BM_NewTextRoad(benchmark::State& state) {
    QueryRoad(state, Db().ConnectionString(), false);
}
BENCHMARK(BM_NewTextRoad)->Unit(benchmark::kMicrosecond);

// The translation alone of a new text, with its table's columns known as a connection knows them:
// the part of the road above that a new text adds.
void BM_NewTextTranslation(benchmark::State& state) {
    TJetSchema schema;
    schema.ColumnKind = [](const String&, const String& column) {
        if (SameText(column, "F_price")) return TJetColumnKind::Currency;
        if (SameText(column, "F_n") || SameText(column, "F_ID")) return TJetColumnKind::Integer;
        if (SameText(column, "F_date")) return TJetColumnKind::DateTime;
        return TJetColumnKind::String;
    };
    schema.Holds = [](const String& table, const String&) { return SameText(table, "T_road"); };
    Int64 i = 0;
    for (auto _ : state) {
        const TJetStatement translated = TranslateJetSql(JetText(i++), schema, SqliteDialect());
        benchmark::DoNotOptimize(translated.Sql.size());
    }
}
BENCHMARK(BM_NewTextTranslation)->Unit(benchmark::kMicrosecond);

} // namespace
