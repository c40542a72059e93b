// Batch generation of one fee item for an estate of 10,000 houses on a database on a PostgreSQL
// server: "批量增加记录" in the fee ledger (the houses read with whether the period is billed, the
// rows generated into the ledger's client batch) and "保存当前编辑" (the period checked again and
// the rows written in one transaction), against the same statements sent bare through libpq to
// the same database, the two run one after the other in each iteration. Goal: within 1.5x.
#include "BenchProgram.h"
#include "GenerationSeed.h"
#include "ServerSide.h"
#include "app/core/DataDm.h"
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
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The program's database on the server with the seed, an estate of 10,000 houses with two
// earlier water readings each, the data module and the ledger.
struct TServerGenerationSide : TGenerationLedger {
    String ConnInfo = NewServerDatabase();
    TBenchProgram Program{"/tmp/orv_srv_feegen_XXXXXX", EncodeDate(2027, 5, 31), ConnInfo};

    TServerGenerationSide() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        SeedGenerationEstate(EstateHouses);
        dmData->ADOcnn()->Database().ExecuteSql("ANALYZE");
        Open();
    }
    // The window goes before the program (its data module) does.
    ~TServerGenerationSide() { Ledger.reset(); }
};

// The method's item, price and what a house's row holds, as the seed's items and the bare rows
// give them.
struct TMethod {
    const char* Method;
    const char* Item;
    const char* Price;
    bool Metered;
};
constexpr TMethod Methods[] = {{"按用量", "水费", "3.2", true}, {"按面积", "物业费", "1.5", false}};

// The columns the ledger's batch gives a generated row, in the batch's statement.
const String InsertHead = "INSERT INTO \"t_wyfyrec\" (\"f_mainid\", \"f_xqname\", \"f_ldcode\", \"f_fzcode\", "
                          "\"f_fzname\", \"f_fromdate\", \"f_todate\", \"f_sfdate\", \"f_editdate\", \"f_bamount\", "
                          "\"f_eamount\", \"f_amount\", \"f_price\", \"f_totalprice\", \"f_memo1\", \"f_sftype\", "
                          "\"f_sfname\") VALUES ";
constexpr int InsertColumns = 17;
constexpr int RowsPerInsert = 32;

String InsertOf(int rows) {
    String sql = InsertHead;
    for (int r = 0; r < rows; ++r) {
        sql += r ? ", (" : "(";
        for (int c = 0; c < InsertColumns; ++c)
            sql += (c ? ", $" : "$") + std::to_string(r * InsertColumns + c + 1);
        sql += ")";
    }
    return sql + " RETURNING \"f_id\"";
}

// The generation sent bare: the houses read with the statement the ledger reads them with, their
// rows written 32 a statement in one write transaction, each row's id read back; the rows written.
int GenerateBare(TBareConnection& bare, const String& housesSql, const TMethod& method) {
    PGresult* houses = bare.Params(housesSql, {String(method.Method), String(method.Item), BenchEstate});
    const int count = PQntuples(houses);
    std::vector<std::optional<String>> values;
    values.reserve(RowsPerInsert * InsertColumns);
    const String full = InsertOf(RowsPerInsert);
    int written = 0;
    bare.Begin();
    const auto flush = [&] {
        const int rows = static_cast<int>(values.size()) / InsertColumns;
        PGresult* ids = bare.Params(rows == RowsPerInsert ? full : InsertOf(rows), values);
        written += TBareConnection::ReadAll(ids);
        PQclear(ids);
        values.clear();
    };
    for (int h = 0; h < count; ++h) {
        const auto text = [&](int column) { return String(PQgetvalue(houses, h, column)); };
        const double area = std::strtod(PQgetvalue(houses, h, 5), nullptr);
        const String reading = method.Metered ? text(7) : String("0");
        const String amount = method.Metered ? String("0") : text(5);
        const String total = method.Metered ? String("0") : FloatToStr(std::round(area * 150) / 100);
        values.insert(values.end(), {text(0), text(2), text(3), text(1), text(4), String("2027-02-28"),
                                     String("2027-03-31"), String("2027-04-30"), String("2027-05-31"), reading,
                                     reading, amount, String(method.Price), total, String(),
                                     String(method.Method), String(method.Item)});
        if (values.size() == RowsPerInsert * InsertColumns) flush();
    }
    if (!values.empty()) flush();
    bare.Commit();
    PQclear(houses);
    return written;
}

// 批量增加记录 for the estate and 保存当前编辑, against the same statements sent bare.
void GenerateAndSave(benchmark::State& state, int method) {
    TServerGenerationSide& side = BenchSide<TServerGenerationSide>();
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
    // One round untimed, cancelled: the statements prepared, the caches warm; the statement that
    // reads the houses kept for the bare road.
    String housesSql;
    TDbEngine::SetStatementObserver([&housesSql](const String& sql) {
        if (sql.find("T_FCinfo as H") != String::npos) housesSql = sql;
    });
    generate();
    TDbEngine::SetStatementObserver({});
    side.Ledger->CancelEditClick();
    TBareConnection bare(side.ConnInfo);
    TPairedTimes times;
    for (auto _ : state) {
        auto start = TPairedTimes::TClock::now();
        generate();
        if (side.Ledger->QryTable->RecordCount() != EstateHouses) state.SkipWithError("wrong row count");
        if (!side.Ledger->SaveEditClick()) state.SkipWithError("save failed");
        const double engine = TPairedTimes::Since(start);
        if (state.error_occurred()) break;
        TServerGenerationSide::DropPeriod();
        start = TPairedTimes::TClock::now();
        const int written = GenerateBare(bare, housesSql, Methods[method]);
        const double plain = TPairedTimes::Since(start);
        if (written != EstateHouses) state.SkipWithError("the bare road wrote another number of rows");
        TServerGenerationSide::DropPeriod();
        side.Ledger->QueryFeeLedger();
        times.Add(state, engine, plain);
    }
    times.Report(state);
    state.SetItemsProcessed(state.iterations() * EstateHouses);
}

void BM_ServerGenerateAreaItem(benchmark::State& state) {
    GenerateAndSave(state, 1);
}
BENCHMARK(BM_ServerGenerateAreaItem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ServerGenerateMeteredItem(benchmark::State& state) {
    GenerateAndSave(state, 0);
}
BENCHMARK(BM_ServerGenerateMeteredItem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
