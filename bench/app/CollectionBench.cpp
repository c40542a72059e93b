// A collection of twelve fee rows against a numbered receipt (CollectFees: the balance read, the
// number taken by its insert, the rows through the optimistic batch, the settled rows counted, the
// withdrawal) and its void, on a ledger of 1,000 houses with twelve unpaid rows each; against the
// same statements stepped bare in one transaction on the program's SQLite handle, with the same
// durability (every commit synced and copied into the file). Goal: within 1.2x of CPU time, read
// from BM_CollectBesideBare, which runs the two in pairs: the commit's syncs are about three
// quarters of either road and their cost drifts by a fifth within minutes, more than the gap.
// The collection is measured again on a connection that met 200 other statements before it, as a
// session does that went through other windows first.
#include "BenchProgram.h"
#include "CollectionSeed.h"
#include "app/RegisterSeed.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/IssuedReceipts.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/TickAllUnpaid.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int Houses = 1000;
constexpr int RowsPerHouse = 12;

struct TCollectionSide {
    TBenchProgram Program{"/tmp/orv_collection_XXXXXX"};

    TCollectionSide() {
        SeedCollectionHouses(Houses, RowsPerHouse);
        dmData->ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
        BuildDisplayFormats();
        OperName = "admin";
        IsAdmin = true;
        // A collection refused says why.
        SetShowMessHandler([](const String& message, int) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        });
    }
};

TCollectionSide& CollectionSide() {
    return BenchSide<TCollectionSide>();
}

// A side whose connection ran 200 statements of other texts before its first collection: more than
// the connection keeps prepared.
struct TCrowdedCollectionSide : TCollectionSide {
    TCrowdedCollectionSide() {
        TDbEngine& db = dmData->ADOcnn()->Database();
        for (int i = 0; i < 200; ++i)
            db.Prepare("SELECT count(*) FROM T_wyFYrec WHERE F_mainID = " + IntToStr(i))->Step();
    }
};

// A day holds 999 receipt numbers and a voided number is never issued again: a run of repeated
// benchmarks would fill the day. Between iterations (the timer paused) the numbers issued are
// forgotten, so that each collection takes its number as the day's first.
void ForgetIssuedNumbers() {
    dmData->ADOcnn()->Database().ExecuteSql("DELETE FROM " + IssuedReceiptsTable);
}

void BM_CollectTwelveRows(benchmark::State& state) {
    if (state.range(1) == 1)
        BenchSide<TCrowdedCollectionSide>();
    else
        CollectionSide();
    const bool prepaid = state.range(0) == 1;
    int house = 0;
    TTicked t; // the last iteration's rows go with the timer paused
    for (auto _ : state) {
        state.PauseTiming();
        house = house % Houses + 1;
        t = TickAll(house, prepaid);
        state.ResumeTiming();
        String code;
        if (!CollectFees(t.Rows.get(), t.Receipt, code)) {
            state.SkipWithError("not collected"); // the timer may not be paused after it
            break;
        }
        state.PauseTiming();
        VoidReceipt(code);
        ForgetIssuedNumbers();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RowsPerHouse);
}
// Args: paid from the prepayment (1) or in cash (0); on the connection that met 200 others first (1).
BENCHMARK(BM_CollectTwelveRows)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

void BM_VoidTwelveRows(benchmark::State& state) {
    CollectionSide();
    int house = 0;
    TTicked t;
    for (auto _ : state) {
        state.PauseTiming();
        house = house % Houses + 1;
        t = TickAll(house, true);
        String code;
        if (!CollectFees(t.Rows.get(), t.Receipt, code)) {
            state.SkipWithError("not collected");
            break;
        }
        state.ResumeTiming();
        if (!VoidReceipt(code)) {
            state.SkipWithError("not voided");
            break;
        }
        state.PauseTiming();
        ForgetIssuedNumbers();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RowsPerHouse);
}
BENCHMARK(BM_VoidTwelveRows)->Unit(benchmark::kMillisecond)->Iterations(200);

// The collection's statements stepped bare, in one transaction with the program's durability: the
// balance read, today's highest number read and the next one recorded as issued, the receipt with
// the collection's columns, each ticked row on its own (as the batch writes them, the rows' ids read
// before, as the window read them), the settled rows counted and summed, and from the prepayment
// its withdrawal with the collection's columns. Every read is finished before the commit, as the
// program's are: a read still open on the connection would keep its commit from being copied into
// the file (the checkpoint after every commit, db/SqliteDatabase.cpp). Answers the receipt number
// and the rows settled under it.
struct TBareCollected {
    String Code;
    Int64 SettledRows = 0;
};

TBareCollected CollectBare(TDbEngine& db, int house, const TFeeReceipt& r, const std::vector<Int64>& rowIds,
                           bool prepaid) {
    const String today = FormatDateTime("yyyymmdd", Date());
    const String day = FormatDateTime("yyyy-mm-dd", Date());
    TBareCollected done;
    db.BeginTransaction();
    Currency balance;
    {
        auto read = db.Prepare("SELECT sum(F_price * F_OperFlag) FROM T_YSKrec WHERE F_mainID = ?");
        read->Bind(1, Variant(house));
        read->Step();
        read->ColumnMoney(0, balance);
    }
    String& code = done.Code;
    {
        // The day in the text, as the collection sends it (a bound pattern would have SQLite
        // prepare the statement again at each binding, for its LIKE optimisation).
        auto highest = db.Prepare("SELECT max(F_code) FROM (SELECT F_code FROM T_wyFKrec WHERE F_code LIKE '" +
                                  today + "%' UNION ALL SELECT F_code FROM T_wyFKcode WHERE F_code LIKE '" +
                                  today + "%')");
        highest->Step();
        size_t length = 0;
        const char* text = highest->ColumnText(0, length);
        code = text && length ? IntToStr(std::stoll(String(text, length)) + 1) : today + "001";
    }
    auto issued = db.Prepare("INSERT INTO T_wyFKcode (F_code) VALUES (?)");
    issued->Bind(1, Variant(code));
    issued->Step();
    auto receipt = db.Prepare(
        "INSERT INTO T_wyFKrec (F_mainID, F_LDcode, F_XQname, F_FZcode, F_FZname, F_QFnum, F_QFprice, F_XDnum, "
        "F_FKprice, F_bankPrice, F_YSprice, F_YHprice, F_SKtype, F_SKprice, F_ZLprice, F_memo1, F_code, F_JFdate, "
        "F_OperName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const Variant values[] = {Variant(house), Variant(r.LDcode), Variant(r.XQname), Variant(r.FZcode),
                              Variant(r.FZname), Variant(r.QFnum), Variant(r.QFprice), Variant(r.XDnum),
                              Variant(r.FKprice), Variant(balance), Variant(r.YSprice()), Variant(r.YHprice),
                              Variant(r.SKtype), Variant(r.SKprice), Variant(r.ZLprice()), Variant(r.Memo),
                              Variant(code), Variant(day), Variant(OperName)};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        receipt->Bind(i + 1, values[i]);
    receipt->Step();
    for (Int64 rowId : rowIds) {
        auto row = db.Prepare("UPDATE T_wyFYrec SET F_JFflag = -1, F_JFcode = ? WHERE rowid = ? AND F_JFflag = 0");
        row->Bind(1, Variant(code));
        row->Bind(2, Variant(rowId));
        row->Step();
    }
    {
        auto settled = db.Prepare("SELECT count(*), sum(F_totalPrice) FROM T_wyFYrec WHERE F_JFcode = ? AND "
                                  "F_JFflag = -1");
        settled->Bind(1, Variant(code));
        settled->Step();
        done.SettledRows = settled->ColumnInt64(0);
    }
    if (prepaid) {
        auto withdrawal = db.Prepare(
            "INSERT INTO T_YSKrec (F_mainID, F_FZcode, F_XQname, F_LDcode, F_FZname, F_SFdate, F_price, "
            "F_billCode, F_memo1, F_Empname, F_editDate, F_OperFlag) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, -1)");
        const Variant moved[] = {Variant(house), Variant(r.FZcode), Variant(r.XQname), Variant(r.LDcode),
                                 Variant(r.FZname), Variant(day), Variant(r.YSprice()),
                                 Variant(PrepaymentWithdrawalMemo), Variant(OperName), Variant(day)};
        for (int i = 0; i < static_cast<int>(std::size(moved)); ++i)
            withdrawal->Bind(i + 1, moved[i]);
        withdrawal->Step();
    }
    db.CommitTransaction();
    return done;
}

// The house's unpaid rows' ids, as the window read them before the bare road writes them.
std::vector<Int64> UnpaidRowIds(TDbEngine& db, int house) {
    std::vector<Int64> rowIds;
    auto ids = db.Prepare("SELECT rowid FROM T_wyFYrec WHERE F_mainID = ? AND F_JFflag = 0");
    ids->Bind(1, Variant(house));
    while (ids->Step())
        rowIds.push_back(ids->ColumnInt64(0));
    return rowIds;
}

// What the bare road wrote undone, and its number forgotten.
void UndoBare(TDbEngine& db, const String& code) {
    db.ExecuteSql("UPDATE T_wyFYrec SET F_JFflag = 0, F_JFcode = '' WHERE F_JFcode = '" + code +
                  "'; DELETE FROM T_wyFKrec WHERE F_code = '" + code + "'; DELETE FROM T_YSKrec WHERE F_OperFlag = -1");
    ForgetIssuedNumbers();
}

void BM_CollectTwelveRowsBare(benchmark::State& state) {
    CollectionSide();
    TDbEngine& db = dmData->ADOcnn()->Database();
    const bool prepaid = state.range(0) == 1;
    int house = 0;
    TTicked t;
    for (auto _ : state) {
        state.PauseTiming();
        house = house % Houses + 1;
        t = TickAll(house, prepaid);
        const std::vector<Int64> rowIds = UnpaidRowIds(db, house);
        state.ResumeTiming();
        const TBareCollected done = CollectBare(db, house, t.Receipt, rowIds, prepaid);
        if (done.SettledRows != t.Receipt.XDnum) {
            state.SkipWithError("not settled");
            break;
        }
        state.PauseTiming();
        UndoBare(db, done.Code);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RowsPerHouse);
}
// Args: with the withdrawal from the prepayment (1) or without, as in cash (0).
BENCHMARK(BM_CollectTwelveRowsBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The collection and its bare road in pairs: each iteration collects a house's rows both ways, the
// two one after the other (in turn the collection first and the bare road first), so that what
// slows one commit's syncs in a stretch of the run slows its pair's alike. Everything between the
// two is untimed. The timer (the CPU column) holds both; the counters hold each road's CPU time
// per collection (ms), their ratio (ratio: the collection's sum over the bare road's) and the
// median of the pairs' ratios (pair_ratio), the figure a stretch of slow syncs moves least.
void BM_CollectBesideBare(benchmark::State& state) {
    CollectionSide();
    TDbEngine& db = dmData->ADOcnn()->Database();
    const bool prepaid = state.range(0) == 1;
    double collection = 0, bare = 0;
    std::vector<double> pairs;
    int house = 0;
    for (auto _ : state) {
        state.PauseTiming();
        house = house % Houses + 1;
        const bool collectionFirst = pairs.size() % 2 == 0;
        double spent[2] = {0, 0}; // the collection's, the bare road's
        for (int road = 0; road < 2; ++road) {
            const bool theCollection = (road == 0) == collectionFirst;
            TTicked t = TickAll(house, prepaid);
            if (theCollection) {
                String code;
                state.ResumeTiming();
                const double start = ThreadCpuSeconds();
                const bool collected = CollectFees(t.Rows.get(), t.Receipt, code);
                spent[0] = ThreadCpuSeconds() - start;
                state.PauseTiming();
                if (!collected) {
                    state.SkipWithError("not collected");
                    break;
                }
                VoidReceipt(code);
                ForgetIssuedNumbers();
            } else {
                const std::vector<Int64> rowIds = UnpaidRowIds(db, house);
                state.ResumeTiming();
                const double start = ThreadCpuSeconds();
                const TBareCollected done = CollectBare(db, house, t.Receipt, rowIds, prepaid);
                spent[1] = ThreadCpuSeconds() - start;
                state.PauseTiming();
                UndoBare(db, done.Code);
                if (done.SettledRows != t.Receipt.XDnum) {
                    state.SkipWithError("not settled");
                    break;
                }
            }
        }
        if (state.error_occurred()) break;
        collection += spent[0];
        bare += spent[1];
        pairs.push_back(spent[0] / spent[1]);
        state.ResumeTiming();
    }
    if (pairs.empty()) return;
    const double n = static_cast<double>(pairs.size());
    std::nth_element(pairs.begin(), pairs.begin() + static_cast<long>(pairs.size() / 2), pairs.end());
    state.counters["collection_ms"] = collection * 1e3 / n;
    state.counters["bare_ms"] = bare * 1e3 / n;
    state.counters["ratio"] = collection / bare;
    state.counters["pair_ratio"] = pairs[pairs.size() / 2];
    state.SetItemsProcessed(state.iterations() * RowsPerHouse);
}
// Args: from the prepayment (1) or in cash (0). Run it repeated and read the medians:
//   bench_app --benchmark_filter=BesideBare --benchmark_repetitions=5
BENCHMARK(BM_CollectBesideBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
