// A collection of twelve fee rows against a numbered receipt (CollectFees: the balance read, the
// number taken by its insert, the rows through the optimistic batch, the settled rows counted, the
// withdrawal) and its void, on a ledger of 1,000 houses with twelve unpaid rows each; against the
// same writes stepped bare in one transaction on the program's SQLite handle. Goal: within 3x.
// The collection is measured again on a connection that met 200 other statements before it, as a
// session does that went through other windows first.
#include "BenchProgram.h"
#include "CollectionSeed.h"
#include "app/RegisterSeed.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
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

#include <cstdlib>
#include <filesystem>
#include <memory>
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
        SetShowMessHandler([](const String&, int) { return 1; });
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

void BM_CollectTwelveRows(benchmark::State& state) {
    if (state.range(1) == 1)
        BenchSide<TCrowdedCollectionSide>();
    else
        CollectionSide();
    const bool prepaid = state.range(0) == 1;
    int house = 0;
    for (auto _ : state) {
        state.PauseTiming();
        house = house % Houses + 1;
        TTicked t = TickAll(house, prepaid);
        state.ResumeTiming();
        String code;
        if (!CollectFees(t.Rows.get(), t.Receipt, code)) state.SkipWithError("not collected");
        state.PauseTiming();
        VoidReceipt(code);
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
    for (auto _ : state) {
        state.PauseTiming();
        house = house % Houses + 1;
        TTicked t = TickAll(house, true);
        String code;
        if (!CollectFees(t.Rows.get(), t.Receipt, code)) state.SkipWithError("not collected");
        state.ResumeTiming();
        if (!VoidReceipt(code)) state.SkipWithError("not voided");
    }
    state.SetItemsProcessed(state.iterations() * RowsPerHouse);
}
BENCHMARK(BM_VoidTwelveRows)->Unit(benchmark::kMillisecond)->Iterations(200);

// The collection's writes stepped bare: receipt, each row, settled count, withdrawal, in one transaction.
void BM_CollectTwelveRowsBare(benchmark::State& state) {
    CollectionSide();
    TDbEngine& db = dmData->ADOcnn()->Database();
    int house = 0, number = 0;
    for (auto _ : state) {
        house = house % Houses + 1;
        const String code = "B" + IntToStr(++number);
        db.BeginTransaction();
        auto balance = db.Prepare("SELECT sum(F_price * F_OperFlag) FROM T_YSKrec WHERE F_mainID = ?");
        balance->Bind(1, Variant(house));
        balance->Step();
        auto receipt = db.Prepare("INSERT INTO T_wyFKrec (F_mainID, F_code, F_XDnum, F_FKprice, F_SKtype, F_SKprice, "
                                  "F_JFdate, F_OperName) VALUES (?, ?, 12, 1386, '预收款', 1386, '2026-03-15', 'admin')");
        receipt->Bind(1, Variant(house));
        receipt->Bind(2, Variant(code));
        receipt->Step();
        // Each row on its own, as it was read (the batch writes them so).
        auto ids = db.Prepare("SELECT rowid FROM T_wyFYrec WHERE F_mainID = ? AND F_JFflag = 0");
        ids->Bind(1, Variant(house));
        std::vector<Int64> rowIds;
        while (ids->Step())
            rowIds.push_back(ids->ColumnInt64(0));
        for (Int64 rowId : rowIds) {
            auto row = db.Prepare("UPDATE T_wyFYrec SET F_JFflag = -1, F_JFcode = ? WHERE rowid = ? AND F_JFflag = 0");
            row->Bind(1, Variant(code));
            row->Bind(2, Variant(rowId));
            row->Step();
        }
        auto settled = db.Prepare("SELECT count(*), sum(F_totalPrice) FROM T_wyFYrec WHERE F_JFcode = ?");
        settled->Bind(1, Variant(code));
        settled->Step();
        auto withdrawal = db.Prepare("INSERT INTO T_YSKrec (F_mainID, F_SFdate, F_price, F_memo1, F_OperFlag) "
                                     "VALUES (?, '2026-03-15', 1386, '支出物业费', -1)");
        withdrawal->Bind(1, Variant(house));
        withdrawal->Step();
        db.CommitTransaction();
        state.PauseTiming();
        db.ExecuteSql("UPDATE T_wyFYrec SET F_JFflag = 0, F_JFcode = '' WHERE F_JFcode = '" + code +
                      "'; DELETE FROM T_wyFKrec WHERE F_code = '" + code + "'; DELETE FROM T_YSKrec WHERE F_OperFlag = -1");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RowsPerHouse);
}
BENCHMARK(BM_CollectTwelveRowsBare)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
