// A collection end to end on a database on a PostgreSQL server (CollectFees on the data module
// opened on it: the balance read, the number taken by its insert, the twelve ticked rows through
// the optimistic batch, the settled rows counted, the withdrawal from the prepayment), against
// the same statements sent bare through libpq to the same database in one transaction, the two
// run one after the other in each iteration. Goal: within 1.5x. Beside them, the client's own
// processor time in the collection (engine_cpu_ms, and bare_cpu_ms for the bare road): the rest of
// its time is the server's and the round trips'.
#include "BenchProgram.h"
#include "CollectionSeed.h"
#include "ServerSide.h"
#include "app/RegisterSeed.h"
#include "app/core/CodeNumbering.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/TickAllUnpaid.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr int Houses = 1000;
constexpr int RowsPerHouse = 12;

struct TServerCollectionSide {
    String ConnInfo = NewServerDatabase();
    TBenchProgram Program{"/tmp/orv_srv_collection_XXXXXX", EncodeDate(2026, 3, 15), ConnInfo};

    TServerCollectionSide() {
        SeedCollectionHouses(Houses, RowsPerHouse);
        dmData->ADOcnn()->Database().ExecuteSql("ANALYZE");
        dmData->ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
        BuildDisplayFormats();
        OperName = "admin";
        IsAdmin = true;
        SetShowMessHandler([](const String& text, int) {
            std::fprintf(stderr, "%s\n", text.c_str());
            return 1;
        });
    }
};

// The statements the collection sends, in the server's text: the Jet ones as the engine translates
// them, the batch's row update as the batch writes it.
struct TCollectionStatements {
    // The batch's row update checks the row as it was loaded: a row never paid has no receipt
    // number (Null), a row of a voided receipt an empty one.
    String Balance, Highest, Issued, Receipt, Row, RowReopened, Settled, Withdrawal;

    TCollectionStatements() {
        TDbEngine& db = dmData->ADOcnn()->Database();
        const auto server = [&db](const String& jet) { return db.Translate(jet)->Sql; };
        Balance = server("select sum(F_price * F_operFlag) as F_price from T_YSKrec where F_mainID = :id ");
        const String today = "(F_code Like '" + FormatDateTime("yyyymmdd", Date()) + "%')";
        Highest = server("Select Max(F_code) As F_code from (select F_code from T_wyFKrec where " + today +
                         " union all select F_code from T_wyFKcode where " + today + ")");
        Issued = server("insert into T_wyFKcode (F_code) values (:code)");
        Receipt = server("insert into T_wyFKrec(F_mainID,F_LDcode,F_XQname,F_FZcode,F_FZname,F_QFnum,F_QFprice,"
                         "F_XDnum,F_FKprice,F_bankPrice,F_YSprice,F_YHprice,F_SKtype,F_SKprice,F_ZLprice,F_memo1,"
                         "F_code,F_JFdate,F_OperName) values(:mainID,:LDcode,:XQname,:FZcode,:FZname,:QFnum,"
                         ":QFprice,:XDnum,:FKprice,:bankPrice,:YSprice,:YHprice,:SKtype,:SKprice,:ZLprice,:memo1,"
                         ":code,:JFdate,:OperName)");
        Row = "UPDATE \"t_wyfyrec\" SET \"f_jfflag\" = $1, \"f_jfcode\" = $2 WHERE \"f_id\" = $3 AND \"f_jfflag\" = "
              "$4 AND \"f_jfcode\" IS NULL";
        RowReopened = "UPDATE \"t_wyfyrec\" SET \"f_jfflag\" = $1, \"f_jfcode\" = $2 WHERE \"f_id\" = $3 AND "
                      "\"f_jfflag\" = $4 AND \"f_jfcode\" = $5";
        Settled = server("select F_totalPrice from T_wyFYrec where F_JFcode = :code and F_JFflag = true");
        Withdrawal = server("insert into T_YSKrec(F_mainID,F_FZcode,F_XQname,F_LDcode,F_FZname,F_SFdate,F_price,"
                            "F_billCode,F_memo1,F_Empname,F_editDate,F_OperFlag) Values(:mainID,:FZcode,:XQname,"
                            ":LDcode,:FZname,:SFdate,:price,:BillCode,:Memo1,:EmpName,:editDate,:OperFlag) ");
    }
};

String Amount(Currency value) {
    return CurrToStr(value);
}

// A ticked row as it was loaded: its key and its receipt number (nullopt for Null).
struct TLoadedRow {
    String Id;
    std::optional<String> Code;
};

// Voids the receipt and leaves its rows as they were before it was collected (no receipt number,
// where the void leaves an empty one), so that both roads collect the same rows in the same state.
void VoidAsNever(const String& code, int house) {
    VoidReceipt(code);
    dmData->ADOcnn()->Database().ExecuteSql("update T_wyFYrec set F_JFcode = Null where F_mainID = " +
                                            IntToStr(house) + " and F_JFcode = ''");
}

// The house's unpaid rows as they are now.
std::vector<TLoadedRow> LoadedRows(int house, bool prepaid) {
    TTicked t = TickAll(house, prepaid);
    std::vector<TLoadedRow> rows;
    for (t.Rows->First(); !t.Rows->Eof(); t.Rows->Next()) {
        TField* code = t.Rows->FieldByName("F_JFcode");
        rows.push_back({t.Rows->FieldByName("F_ID")->AsString(),
                        code->IsNull() ? std::nullopt : std::optional<String>(code->AsString())});
    }
    return rows;
}

// The collection's statements sent bare in one write transaction; the receipt's number. Each row
// is written as the batch writes it, and must be written.
String CollectBare(TBareConnection& bare, const TCollectionStatements& sql, const TFeeReceipt& receipt,
                   const std::vector<TLoadedRow>& rows) {
    const String house = IntToStr(receipt.HouseId), today = FormatDateTime("yyyy-mm-dd", Date());
    bare.Begin();
    PGresult* r = bare.Params(sql.Balance, {house});
    const String balance = PQgetisnull(r, 0, 0) ? String("0") : String(PQgetvalue(r, 0, 0));
    PQclear(r);
    r = bare.Params(sql.Highest, {});
    const String highest = PQgetisnull(r, 0, 0) ? String() : String(PQgetvalue(r, 0, 0));
    PQclear(r);
    const String code = NewDatedCodeAfter(highest, String(), 3, Date());
    bare.Run(sql.Issued, {code});
    bare.Run(sql.Receipt, {house, String(), String(), String(), String(), IntToStr(receipt.QFnum),
                           Amount(receipt.QFprice), IntToStr(receipt.XDnum), Amount(receipt.FKprice), balance,
                           Amount(receipt.YSprice()), Amount(receipt.YHprice), receipt.SKtype,
                           Amount(receipt.SKprice), Amount(receipt.ZLprice()), String(), code, today, OperName});
    for (const TLoadedRow& row : rows) {
        PGresult* written = row.Code ? bare.Params(sql.RowReopened, {String("-1"), code, row.Id, String("0"), *row.Code})
                                     : bare.Params(sql.Row, {String("-1"), code, row.Id, String("0")});
        const bool one = std::string(PQcmdTuples(written)) == "1";
        PQclear(written);
        if (!one) throw std::runtime_error("a ticked row was not written: " + row.Id);
    }
    bare.Run(sql.Settled, {code});
    if (receipt.FromPrepayment())
        bare.Run(sql.Withdrawal, {house, String(), String(), String(), String(), today, Amount(receipt.YSprice()),
                                  String(), PrepaymentWithdrawalMemo, OperName, today, String("-1")});
    bare.Commit();
    return code;
}

void BM_ServerCollectTwelveRows(benchmark::State& state) {
    TServerCollectionSide& side = BenchSide<TServerCollectionSide>();
    // Each run collects on a day of its own: a day's receipt numbers end at 999.
    static int run = 0;
    const TDateTime today = EncodeDate(2026, 3, 15) + run++;
    SetClock([today] { return today; });
    const bool prepaid = state.range(0) == 1;
    TBareConnection bare(side.ConnInfo);
    int house = 0;
    // One collection untimed: the statements prepared.
    {
        TTicked t = TickAll(++house, prepaid);
        String code;
        CollectFees(t.Rows.get(), t.Receipt, code);
        VoidAsNever(code, house);
    }
    const TCollectionStatements sql;
    TPairedTimes times;
    std::vector<double> cpu, bareCpu;
    for (auto _ : state) {
        house = house % Houses + 1;
        TTicked t = TickAll(house, prepaid);
        timespec c0, c1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        auto start = TPairedTimes::TClock::now();
        String code;
        if (!CollectFees(t.Rows.get(), t.Receipt, code)) state.SkipWithError("not collected");
        const double engine = TPairedTimes::Since(start);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        cpu.push_back((c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
        VoidAsNever(code, house);
        // The same rows as the void left them, for the bare road.
        const std::vector<TLoadedRow> rows = LoadedRows(house, prepaid);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        start = TPairedTimes::TClock::now();
        try {
            code = CollectBare(bare, sql, t.Receipt, rows);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const double plain = TPairedTimes::Since(start);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        bareCpu.push_back((c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
        VoidAsNever(code, house);
        times.Add(state, engine, plain);
    }
    times.Report(state);
    for (auto* times : {&cpu, &bareCpu})
        std::sort(times->begin(), times->end());
    state.counters["engine_cpu_ms"] = cpu.empty() ? 0 : cpu[cpu.size() / 2];
    state.counters["bare_cpu_ms"] = bareCpu.empty() ? 0 : bareCpu[bareCpu.size() / 2];
    state.SetItemsProcessed(state.iterations() * RowsPerHouse);
}
// Arg: paid from the prepayment (1) or in cash (0).
BENCHMARK(BM_ServerCollectTwelveRows)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
