// The engine on a PostgreSQL server against the same statements sent bare through libpq to the
// same server in the same run, with the same durability (the tests' server, or the one
// ORV_TEST_PG names): a query of 10,000 rows opened into the client cursor, a collection's
// transaction of small statements, and 10,000 new rows written in one transaction. The bare runs
// send the statements as the translation writes them, each unprepared (PQexecParams), inside the
// same BEGIN, writers' lock and COMMIT; the engine adds what it keeps the file's behaviour with
// (a savepoint around each statement of a transaction, the fields). Goal: within 1.5x.
#include "BenchServer.h"
#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <vector>

namespace {

// T_fee gets 1000 * 20 = 20,000 rows, and the open query binds kHouses / 2 = 500 as its last
// house, so it returns 500 * 20 = 10,000. Keep kHouses even: the item counts multiply by the
// iterations before they halve, so an odd number would no longer agree with the rows read.
constexpr int kHouses = 1000, kRowsPerHouse = 20, kNewRows = 10000;

// Member order matters here: ConnInfo is read from Database, and the constructor body connects
// through ConnInfo. The filling is committed before the constructor returns, so the separate bare
// connections see the same rows as the engine.
struct TServerDatabase {
    TPgTestDatabase Database;
    String ConnInfo;

    TServerDatabase() : Database(BenchEngineServer().NewDatabase()), ConnInfo(Database.ConnInfo()) {
        TADOConnection cnn;
        cnn.SetConnectionString(ConnectionString());
        cnn.Execute("create table T_fee (F_ID counter, F_mainID long, F_code text(20), F_name text(50), "
                    "F_price currency, F_amount double, F_paid yesno, F_JFcode text(20), F_date datetime)");
        cnn.Execute("create index ix_fee_main on T_fee (F_mainID)");
        cnn.Execute("create table T_receipt (F_ID counter, F_mainID long, F_code text(20), F_total currency, "
                    "F_date datetime)");
        cnn.Execute("create table T_gen (F_ID counter, F_mainID long, F_code text(20), F_name text(50), "
                    "F_price currency, F_amount double, F_date datetime)");
        // The inserter lives in its own block, so it is flushed and destroyed before the commit.
        cnn.BeginTrans();
        {
            TADORowsInsert rows(&cnn, "T_fee", {"F_mainID", "F_code", "F_name", "F_price", "F_amount", "F_paid",
                                                "F_date"});
            // Raw prices count ten-thousandths: row 0 of a house costs 1234500, that is 123.4500,
            // and row 1 costs 1244501, that is 124.4501. The step of 10001 makes the twenty prices
            // of a house differ down to the last decimal.
            for (int h = 1; h <= kHouses; ++h)
                for (int r = 0; r < kRowsPerHouse; ++r)
                    rows.Add({Variant(h), Variant("H" + IntToStr(h)), Variant(String("物业管理费")),
                              Variant(Currency::FromRaw(1234500 + r * 10001)), Variant(r * 0.5), Variant(false),
                              Variant(String("2026-03-01"))});
            rows.Flush();
        }
        cnn.CommitTrans();
        // Gives the server's planner statistics on the freshly filled tables before a statement is
        // measured.
        cnn.Execute("analyze");
    }
    String ConnectionString() const { return BenchServerConnectionString(ConnInfo); }
};

// Built on the first call and then shared by the benchmarks. Call it before the timed loop, or the
// first benchmark to run would be charged for creating and filling the tables.
TServerDatabase& Db() {
    static TServerDatabase db;
    return db;
}

// The server's text of a Jet statement, as the engine translates it.
String ServerSql(TADOConnection& cnn, const String& jet) {
    // The bare benchmarks call this ahead of their loops, so the cost of translating stays out of
    // their times.
    return cnn.Database().Translate(jet)->Sql;
}

const char* const kHouseRows = "select * from T_fee where F_mainID <= :last order by F_ID";

void BM_EngineOpenQuery(benchmark::State& state) {
    TADOConnection cnn;
    cnn.SetConnectionString(Db().ConnectionString());
    TADOQuery q;
    q.SetConnection(&cnn);
    q.SQL()->SetText(kHouseRows);
    // Bound once; each round reopens the same query with the same value.
    q.Parameters()->ParamByName("last")->SetValue(kHouses / 2);
    for (auto _ : state) {
        q.Open();
        Currency total;
        // The select takes the columns in the order of the create table, so index 4 is F_price. A
        // column added before it there would shift this index.
        for (q.First(); !q.Eof(); q.Next())
            total += q.Fields()[4]->AsCurrency();
        benchmark::DoNotOptimize(total);
        q.Close();
    }
    state.SetItemsProcessed(state.iterations() * kHouses / 2 * kRowsPerHouse);
}
BENCHMARK(BM_EngineOpenQuery)->Unit(benchmark::kMillisecond);

void BM_BareOpenQuery(benchmark::State& state) {
    // This connection serves only to translate the statement; the timed work goes through the bare
    // one.
    TADOConnection cnn;
    cnn.SetConnectionString(Db().ConnectionString());
    const String sql = ServerSql(cnn, kHouseRows);
    TBareConnection bare(Db().ConnInfo);
    for (auto _ : state) {
        PGresult* r = bare.Params(sql, {IntToStr(kHouses / 2)});
        // Every value read as the cursor reads it: numbers parsed, texts copied.
        double total = 0;
        std::vector<String> texts;
        // Room for three texts a row, the filled F_code, F_name and F_date. It is only a
        // reservation: a row that also has F_JFcode set makes the vector grow.
        texts.reserve(static_cast<size_t>(PQntuples(r)) * 3);
        for (int row = 0; row < PQntuples(r); ++row)
            for (int c = 0; c < PQnfields(r); ++c) {
                // libpq gives an empty string for a NULL, so without this test it would be counted
                // as an empty text or a zero.
                if (PQgetisnull(r, row, c)) continue;
                const Oid type = PQftype(r, c);
                if (type == 25 || type == 1114 || type > 10000)
                    texts.emplace_back(PQgetvalue(r, row, c), static_cast<size_t>(PQgetlength(r, row, c)));
                else
                    total += std::strtod(PQgetvalue(r, row, c), nullptr);
            }
        benchmark::DoNotOptimize(total);
        PQclear(r);
    }
    state.SetItemsProcessed(state.iterations() * kHouses / 2 * kRowsPerHouse);
}
BENCHMARK(BM_BareOpenQuery)->Unit(benchmark::kMillisecond);

// A collection's transaction: the house's balance, a receipt, its rows marked paid, the check of
// what the receipt settled.
const char* const kBalance = "select sum(F_price) from T_fee where F_mainID = :h and F_paid = False";
const char* const kReceipt = "insert into T_receipt (F_mainID, F_code, F_total, F_date) values (:h, :c, :t, #2026-03-01#)";
const char* const kPay = "update T_fee set F_paid = True, F_JFcode = :c where F_mainID = :h";
const char* const kSettled = "select count(*), sum(F_price) from T_fee where F_JFcode = :c";

void BM_EngineCollection(benchmark::State& state) {
    TADOConnection cnn;
    cnn.SetConnectionString(Db().ConnectionString());
    cnn.Open();
    int house = 0;
    for (auto _ : state) {
        // Walks the houses 1 to 1000 and starts over: 0 becomes 1, 999 becomes 1000, and 1000
        // becomes 1 again.
        house = house % kHouses + 1;
        const String code = "S" + IntToStr(house);
        cnn.BeginTrans();
        Currency balance;
        // The sum is written into balance through the captured reference, and the receipt below
        // then stores it as its total.
        cnn.ForEachRow(kBalance, {{"h", Variant(house)}}, [&balance](const TDbStatement& row) {
            row.ColumnMoney(0, balance);
        });
        // Both commands are built anew each round, so setting their texts and parameters is part
        // of the measured time.
        TADOCommand receipt;
        receipt.SetConnection(&cnn);
        receipt.SetCommandText(kReceipt);
        receipt.Parameters()->ParamByName("h")->SetValue(house);
        receipt.Parameters()->ParamByName("c")->SetValue(code);
        receipt.Parameters()->ParamByName("t")->SetValue(Variant(balance));
        receipt.Execute();
        TADOCommand pay;
        pay.SetConnection(&cnn);
        pay.SetCommandText(kPay);
        pay.Parameters()->ParamByName("c")->SetValue(code);
        pay.Parameters()->ParamByName("h")->SetValue(house);
        pay.Execute();
        Int64 settled = 0;
        cnn.ForEachRow(kSettled, {{"c", Variant(code)}}, [&settled](const TDbStatement& row) {
            settled = row.ColumnInt64(0);
        });
        cnn.CommitTrans();
        benchmark::DoNotOptimize(settled);
    }
}
BENCHMARK(BM_EngineCollection)->Unit(benchmark::kMillisecond);

void BM_BareCollection(benchmark::State& state) {
    TADOConnection cnn;
    cnn.SetConnectionString(Db().ConnectionString());
    const String balanceSql = ServerSql(cnn, kBalance), receiptSql = ServerSql(cnn, kReceipt),
                 paySql = ServerSql(cnn, kPay), settledSql = ServerSql(cnn, kSettled);
    TBareConnection bare(Db().ConnInfo);
    int house = 0;
    for (auto _ : state) {
        house = house % kHouses + 1;
        const String code = "S" + IntToStr(house), h = IntToStr(house);
        bare.Exec("BEGIN");
        // The lock belongs to the transaction, so it has to come after BEGIN, and COMMIT releases
        // it without an unlock call.
        bare.Exec("SELECT pg_advisory_xact_lock(5938473265013391)");
        PGresult* r = bare.Params(balanceSql, {h});
        // A sum over no rows is NULL, which happens once an earlier round has marked all the
        // house's rows paid. The receipt then gets a total of 0 instead of an empty string.
        const String balance = PQgetisnull(r, 0, 0) ? String("0") : String(PQgetvalue(r, 0, 0));
        PQclear(r);
        PQclear(bare.Params(receiptSql, {h, code, balance}));
        // Values go by position, in the order the marks appear in the Jet text: kPay names :c
        // before :h, while kReceipt starts with :h.
        PQclear(bare.Params(paySql, {code, h}));
        r = bare.Params(settledSql, {code});
        // An aggregate without grouping gives exactly one row, so row 0 can be read without
        // counting.
        benchmark::DoNotOptimize(std::atoll(PQgetvalue(r, 0, 0)));
        PQclear(r);
        bare.Exec("COMMIT");
    }
}
BENCHMARK(BM_BareCollection)->Unit(benchmark::kMillisecond);

// 10,000 new rows in one transaction, 64 rows a statement.
void BM_EngineGeneration(benchmark::State& state) {
    TADOConnection cnn;
    cnn.SetConnectionString(Db().ConnectionString());
    cnn.Open();
    for (auto _ : state) {
        cnn.BeginTrans();
        {
            TADORowsInsert rows(&cnn, "T_gen", {"F_mainID", "F_code", "F_name", "F_price", "F_amount", "F_date"});
            for (int i = 0; i < kNewRows; ++i)
                rows.Add({Variant(i), Variant("G" + IntToStr(i)), Variant(String("物业管理费")),
                          Variant(Currency::FromRaw(1234500 + i)), Variant(i * 0.5), Variant(String("2026-04-01"))});
            rows.Flush();
        }
        cnn.CommitTrans();
        // Emptying the table is not timed, and each round starts with no rows in T_gen.
        state.PauseTiming();
        cnn.Execute("delete from T_gen");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNewRows);
}
BENCHMARK(BM_EngineGeneration)->Unit(benchmark::kMillisecond);

void BM_BareGeneration(benchmark::State& state) {
    // A full statement carries 64 * 6 = 384 parameters. The protocol allows at most 65,535, which
    // bounds how far this can be raised.
    constexpr int kBatch = 64;
    String sql = "INSERT INTO \"t_gen\" (\"f_mainid\", \"f_code\", \"f_name\", \"f_price\", \"f_amount\", \"f_date\") VALUES ";
    // Numbers the marks row by row: the first row takes $1 to $6, the second starts at 1 * 6 + 0 +
    // 1 = $7, and the last ends at $384.
    for (int r = 0; r < kBatch; ++r) {
        sql += r ? ", (" : "(";
        for (int c = 0; c < 6; ++c)
            sql += (c ? ", $" : "$") + std::to_string(r * 6 + c + 1);
        sql += ")";
    }
    TBareConnection bare(Db().ConnInfo);
    for (auto _ : state) {
        bare.Exec("BEGIN");
        bare.Exec("SELECT pg_advisory_xact_lock(5938473265013391)");
        std::vector<String> values;
        for (int i = 0; i < kNewRows; ++i) {
            // The price is written as text without floating point. For i = 0, 1234500 gives 123
            // and a remainder of 4500; adding 10000 and dropping the first digit keeps leading
            // zeros, so i = 5500 gives 124.0000, not 124.0.
            const Int64 price = 1234500 + i;
            values.insert(values.end(), {IntToStr(i), "G" + IntToStr(i), "物业管理费",
                                         IntToStr(price / 10000) + "." + IntToStr(10000 + price % 10000).substr(1),
                                         FloatToStr(i * 0.5), "2026-04-01"});
            // 10,000 rows fill 156 statements, 9,984 rows, and leave 16 for the shorter one after
            // the loop.
            if (values.size() == kBatch * 6) {
                PQclear(bare.Params(sql, values));
                values.clear();
            }
        }
        // The last, shorter statement.
        if (!values.empty()) {
            // The number of values must match the marks in the text, so the 16 remaining rows need
            // their own statement, ending at $96.
            String last = "INSERT INTO \"t_gen\" (\"f_mainid\", \"f_code\", \"f_name\", \"f_price\", \"f_amount\", \"f_date\") VALUES ";
            for (size_t r = 0; r < values.size() / 6; ++r) {
                last += r ? ", (" : "(";
                for (size_t c = 0; c < 6; ++c)
                    last += (c ? ", $" : "$") + std::to_string(r * 6 + c + 1);
                last += ")";
            }
            PQclear(bare.Params(last, values));
        }
        bare.Exec("COMMIT");
        state.PauseTiming();
        bare.Exec("DELETE FROM t_gen");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNewRows);
}
BENCHMARK(BM_BareGeneration)->Unit(benchmark::kMillisecond);

} // namespace
