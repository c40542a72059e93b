// Batch generation of one fee item for an estate of 10,000 houses (and "按面积" for one of 2,000
// too), generated into the ledger's client batch and saved (the period check and one transaction),
// "按面积" and "按用量" over the houses' earlier readings, against sqlite3 running one INSERT ... SELECT of the same rows (a
// correlated max for the readings) on the same data, in the same run. Goal: within 1.5x. Run the
// pairs interleaved (--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true) and
// compare the medians.
#include "BenchProgram.h"
#include "GenerationSeed.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "app/fees/uDLGwyfySCedit.h"
#include "app/fees/uFrmWYFYscgl.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// A program folder with the default database, the seed, an estate of EstateHouses houses (or of
// houses) with two earlier water readings each, the data module and the ledger.
struct TGenerationSide : TGenerationLedger {
    TBenchProgram Program{"/tmp/orv_feegen_XXXXXX", EncodeDate(2027, 5, 31)};
    int Houses;

    explicit TGenerationSide(int houses = EstateHouses) : Houses(houses) {
        SeedGenerationEstate(houses);
        Open();
    }
    // The window goes before the program (its data module) does.
    ~TGenerationSide() { Ledger.reset(); }
};

TGenerationSide& GenerationSide() {
    return BenchSide<TGenerationSide>();
}

struct TSmallGenerationSide : TGenerationSide {
    TSmallGenerationSide() : TGenerationSide(2000) {}
};

// 批量增加记录 for the estate and 保存当前编辑.
void GenerateAndSave(benchmark::State& state, int method, TGenerationSide& side = GenerationSide()) {
    side.Choose(method);
    TScriptedResponder user;
    TInteractionScope scope(user);
    const auto generate = [&] {
        user.Form([](TCustomForm* form) {
            auto* dialog = static_cast<TDLGwyfySCedit*>(form);
            dialog->cbbXQname->SetText(BenchEstate);
            dialog->dtpToDate->SetDate(EncodeDate(2027, 3, 31));
            dialog->btnOk->Click();
            return static_cast<int>(mrNone);
        });
        side.Ledger->Action1->Execute();
    };
    // One round untimed, cancelled: the statements prepared, the caches warm.
    generate();
    side.Ledger->CancelEditClick();
    for (auto _ : state) {
        generate();
        if (side.Ledger->QryTable->RecordCount() != side.Houses) state.SkipWithError("wrong row count");
        if (!side.Ledger->SaveEditClick()) state.SkipWithError("save failed");
        if (state.error_occurred()) break;
        state.PauseTiming();
        TGenerationSide::DropPeriod();
        side.Ledger->QueryFeeLedger();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * side.Houses);
}

void BM_GenerateAreaItem(benchmark::State& state) {
    GenerateAndSave(state, 1);
}
BENCHMARK(BM_GenerateAreaItem)->Unit(benchmark::kMillisecond)->Iterations(5);

// An estate of 2,000 houses: the save's commit weighs more in the whole.
void BM_GenerateAreaItem2000(benchmark::State& state) {
    GenerateAndSave(state, 1, BenchSide<TSmallGenerationSide>());
}
BENCHMARK(BM_GenerateAreaItem2000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GenerateMeteredItem(benchmark::State& state) {
    GenerateAndSave(state, 0);
}
BENCHMARK(BM_GenerateMeteredItem)->Unit(benchmark::kMillisecond)->Iterations(5);

// sqlite3: the same rows in one statement, on the program's connection (its date triggers).
void BareInsertSelect(benchmark::State& state, const std::string& sql) {
    GenerationSide();
    TDbEngine& db = dmData->ADOcnn()->Database();
    db.ExecuteSql(sql); // one round untimed, as on the program's side
    TGenerationSide::DropPeriod();
    for (auto _ : state) {
        if (db.ExecuteSql(sql) != EstateHouses) state.SkipWithError("wrong row count");
        if (state.error_occurred()) break;
        state.PauseTiming();
        TGenerationSide::DropPeriod();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * EstateHouses);
}

const std::string BareColumns =
    "insert into T_wyFYrec (F_mainID, F_FZcode, F_XQname, F_LDcode, F_FZname, F_fromDate, F_toDate, F_SFdate, "
    "F_price, F_Bamount, F_Eamount, F_amount, F_totalPrice, F_memo1, F_SFtype, F_SFname, F_editDate) ";

void BM_AreaItemBareInsertSelect(benchmark::State& state) {
    BareInsertSelect(state, BareColumns +
                                "select F_ID, F_code, F_XQname, F_LDcode, F_FZname, '2027-02-28', '2027-03-31', "
                                "'2027-04-30', 1.5, 0, F_buildArea, F_buildArea, F_buildArea * 1.5, '', '按面积', "
                                "'物业费', '2027-05-31' from T_FCinfo where F_XQname = '" +
                                BenchEstate + "'");
}
BENCHMARK(BM_AreaItemBareInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MeteredItemBareInsertSelect(benchmark::State& state) {
    BareInsertSelect(state, BareColumns +
                                "select h.F_ID, h.F_code, h.F_XQname, h.F_LDcode, h.F_FZname, '2027-02-28', "
                                "'2027-03-31', '2027-04-30', 3.2, p.r, p.r, 0, 0, '', '按用量', '水费', "
                                "'2027-05-31' from T_FCinfo h, (select h2.F_ID as id, coalesce((select "
                                "max(F_Eamount) from T_wyFYrec r where r.F_mainID = h2.F_ID and r.F_SFtype = "
                                "'按用量' and r.F_SFname = '水费'), 0) as r from T_FCinfo h2) p where p.id = "
                                "h.F_ID and h.F_XQname = '" +
                                BenchEstate + "'");
}
BENCHMARK(BM_MeteredItemBareInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
