// The fee-item statistics on a database on a PostgreSQL server: the receivable totals' "查询"
// (应交费用汇总统计) on each page (per house, per building, per estate) over 10,000 houses, 10 fee
// items and 12 months of fee rows, against the window's own statements (its work-table
// statements, then its list, every value of every row read) as the engine translates them, sent
// bare through libpq to the same database on a connection with its own work table, the two run
// one after the other in each iteration. Goal: within 1.5x.
#include "BareStatements.h"
#include "BenchProgram.h"
#include "ServerSide.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/fees/uFrmYJFYtotalTJ.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "gui/ComCtrls.h"
#include "rtl/DateUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Houses = 10000;
constexpr int Items = 10;
constexpr int Months = 12;
constexpr int FeeRows = Houses * Items * Months;

class TTotalsWindow : public TfrmYJFYtotalTJ {
public:
    using TfrmYJFYtotalTJ::ResultStatement;
    using TfrmYJFYtotalTJ::TfrmYJFYtotalTJ;
    using TfrmYJFYtotalTJ::WorkStatements;
};

// The program's database on the server with ten fee items and the fee rows in whole fen (every
// third one paid on a receipt), the data module and the window shown.
struct TServerPivotSide {
    String ConnInfo = NewServerDatabase();
    TBenchProgram Program{"/tmp/orv_srv_pivot_XXXXXX", EncodeDate(2027, 12, 31), ConnInfo};
    std::unique_ptr<TTotalsWindow> Totals;

    TServerPivotSide() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        TDbEngine& db = dmData->ADOcnn()->Database();
        const std::string houses = std::to_string(Houses), items = std::to_string(Items),
                          perMonth = std::to_string(Houses * Items);
        db.ExecuteSql("delete from t_fyinfo; delete from t_wyfyrec; delete from t_wyfkrec");
        db.ExecuteSql("insert into t_fyinfo (f_code, f_name) select i::text, '费项' || i from generate_series(1, " +
                      items + ") i");
        db.ExecuteSql("insert into t_wyfyrec (f_mainid, f_xqname, f_ldcode, f_fzcode, f_fzname, f_sftype, f_sfname, "
                      "f_amount, f_price, f_totalprice, f_fromdate, f_todate, f_sfdate, f_editdate, f_jfflag, "
                      "f_jfcode, f_gtflag) select i % " + houses + " + 1, case when i % " + houses +
                      " % 2 = 0 then '阳光小区' else '翠湖花园' end, ((i % " + houses + ") / 2 % 15 + 1) || '号楼', "
                      "'R' || (i % " + houses + "), '业主' || (i % " + houses + "), '按面积', '费项' || ((i / " +
                      houses + ") % " + items + " + 1), 60 + (i % 500) * 0.05, 1.5, round((60 + (i % 500) * 0.05) "
                      "* 1.5, 2), make_date(2027, i / " + perMonth + " + 1, 1), make_date(2027, i / " + perMonth +
                      " + 1, 28), make_date(2027, i / " + perMonth + " + 1, 28), '2027-01-05', case when i % 3 = 0 "
                      "then -1 else 0 end, case when i % 3 = 0 then 'K' || i else '' end, 0 from generate_series(0, " +
                      std::to_string(FeeRows - 1) + ") i");
        db.ExecuteSql("insert into t_wyfkrec (f_code, f_xqname, f_ldcode, f_fzcode, f_fzname, f_jfdate, f_skprice) "
                      "select f_jfcode, f_xqname, f_ldcode, f_fzcode, f_fzname, f_sfdate, f_totalprice from "
                      "t_wyfyrec where f_jfflag <> 0");
        db.ExecuteSql("ANALYZE");
        dmData->ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
        BuildDisplayFormats();
        Totals = std::make_unique<TTotalsWindow>(nullptr);
        Totals->SetBounds(0, 0, 1200, 700);
        Totals->Show();
    }
};

int PageRows(int page) {
    return page == 0 ? Houses : page == 1 ? 30 : 2;
}

void BM_ServerReceivableTotals(benchmark::State& state) {
    TServerPivotSide& side = BenchSide<TServerPivotSide>();
    const int page = static_cast<int>(state.range(0));
    side.Totals->PageControl1->SetActivePageIndex(page);
    TADOConnection* connection = dmData->ADOcnn();
    std::vector<TBareStatement> work;
    for (const TSqlStatement& statement : side.Totals->WorkStatements())
        work.push_back(ToBare(connection, statement));
    const TBareStatement list = ToBare(connection, side.Totals->ResultStatement());
    // The bare connection's own work table, as the engine makes the program's.
    TBareConnection bare(side.ConnInfo);
    bare.Exec("CREATE TEMP TABLE tempfyrec (LIKE public.tempfyrec INCLUDING DEFAULTS INCLUDING CONSTRAINTS "
              "INCLUDING IDENTITY)");
    // Once each untimed.
    side.Totals->QueryClick();
    for (const TBareStatement& s : work)
        bare.Run(s.Sql, s.Values);
    bare.Run(list.Sql, list.Values);
    TPairedTimes times;
    for (auto _ : state) {
        auto start = TPairedTimes::TClock::now();
        side.Totals->QueryClick();
        const double engine = TPairedTimes::Since(start);
        if (side.Totals->ActiveQuery()->RecordCount() != PageRows(page)) state.SkipWithError("wrong row count");
        start = TPairedTimes::TClock::now();
        for (const TBareStatement& s : work)
            bare.Run(s.Sql, s.Values);
        const int rows = bare.Run(list.Sql, list.Values);
        const double plain = TPairedTimes::Since(start);
        if (rows != PageRows(page)) state.SkipWithError("wrong bare row count");
        times.Add(state, engine, plain);
    }
    times.Report(state);
    state.SetItemsProcessed(state.iterations() * FeeRows);
}
BENCHMARK(BM_ServerReceivableTotals)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
