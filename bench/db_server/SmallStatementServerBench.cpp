// A small statement through the program's query road on a server (a TADOQuery set to the text,
// opened, its one row read through its fields, closed) against the same statement sent bare
// through libpq to the same server in the same run (the translated text with PQexecParams: one
// round trip, the unnamed statement, its values read as the cursor reads them). Two kinds of texts:
// the program's own, which it sends again and again (100 texts taken in turn: translated once,
// prepared under a name at the second sight), and texts each new (a value written into the text:
// translated every time, and sent as the unnamed statement in one round trip, as bare). Goal: the
// road within 1.5x the bare statement.
#include "BenchServer.h"
#include "../SmallStatementRoad.h"
#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>

namespace {

using namespace smallstatement;

struct TSmallServerDatabase {
    TPgTestDatabase Database;
    String ConnInfo;

    TSmallServerDatabase() : Database(BenchEngineServer().NewDatabase()), ConnInfo(Database.ConnInfo()) {
        TADOConnection cnn;
        cnn.SetConnectionString(ConnectionString());
        cnn.Execute("create table T_road (F_ID counter, F_code text(20), F_name text(50), F_price currency, "
                    "F_date datetime, F_n long)");
        cnn.BeginTrans();
        {
            TADORowsInsert rows(&cnn, "T_road", {"F_code", "F_name", "F_price", "F_date", "F_n"});
            for (int i = 0; i < kRows; ++i)
                rows.Add({Variant("C" + IntToStr(i)), Variant("Name of house " + IntToStr(i % 977)),
                          Variant(Currency::FromRaw(125000 + i % 100 * 10000)), Variant(String("2026-03-01")),
                          Variant(i)});
            rows.Flush();
        }
        cnn.CommitTrans();
        cnn.Database().ExecuteSql("ANALYZE");
    }
    String ConnectionString() const { return BenchServerConnectionString(ConnInfo); }
};

TSmallServerDatabase& Db() {
    static TSmallServerDatabase db;
    return db;
}

// The server's text of statement k: the translation of a text with two marks in place of the
// values, the marks then replaced.
struct TServerTexts {
    String Before, Between, After;
    explicit TServerTexts(TADOConnection& cnn) {
        const String sql = cnn.Database()
                               .Translate("select F_code, F_name, F_price, F_date, F_n from T_road where F_ID = "
                                          "111111111 and F_n > -222222222")
                               ->Sql;
        const size_t first = sql.find("111111111"), second = sql.find("222222222");
        if (first == String::npos || second == String::npos) throw std::runtime_error("marks not found: " + sql);
        Before = sql.substr(0, first);
        Between = sql.substr(first + 9, second - first - 9);
        After = sql.substr(second + 9);
    }
    String Of(Int64 k) const { return Before + std::to_string(k % kRows + 1) + Between + std::to_string(k + 1) + After; }
};

void Bare(benchmark::State& state, bool repeated) {
    TADOConnection cnn;
    cnn.SetConnectionString(Db().ConnectionString());
    const TServerTexts texts(cnn);
    TBareConnection bare(Db().ConnInfo);
    Int64 i = 0, rows = 0;
    for (auto _ : state) {
        PGresult* r = bare.Params(texts.Of(TextNumber(i++, repeated)), {});
        Int64 sum = 0;
        for (int row = 0; row < PQntuples(r); ++row) {
            sum += static_cast<Int64>(String(PQgetvalue(r, row, 0)).size() + String(PQgetvalue(r, row, 1)).size());
            sum += static_cast<Int64>(std::strtod(PQgetvalue(r, row, 2), nullptr));
            sum += static_cast<Int64>(String(PQgetvalue(r, row, 3)).size()) + std::atoll(PQgetvalue(r, row, 4));
            ++rows;
        }
        PQclear(r);
        benchmark::DoNotOptimize(sum);
    }
    if (rows != state.iterations()) state.SkipWithError("a statement did not give its one row");
}

void BM_ServerSmallStatementBare(benchmark::State& state) {
    Bare(state, true);
}
BENCHMARK(BM_ServerSmallStatementBare)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ServerSmallStatementRoad(benchmark::State& state) {
    QueryRoad(state, Db().ConnectionString(), true);
}
BENCHMARK(BM_ServerSmallStatementRoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ServerNewTextBare(benchmark::State& state) {
    Bare(state, false);
}
BENCHMARK(BM_ServerNewTextBare)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ServerNewTextRoad(benchmark::State& state) {
    QueryRoad(state, Db().ConnectionString(), false);
}
BENCHMARK(BM_ServerNewTextRoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
