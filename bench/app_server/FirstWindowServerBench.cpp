// A station's first window on a database on a PostgreSQL server against the same on a database
// file on the same machine, one after the other in each iteration: the data module made and its
// database opened (config.ini's `server`, or the file in data/), then the login window's data (the
// operators listed, admin checked and logged in: the operator's rights read). Goal: the server
// within 2x of the file. Beside them, a bare libpq connection made and closed in the same
// iteration: the least an opening on the server costs on this machine. This is the data part
// alone, in the benchmark; StationStartBench starts the program itself, where the database opens
// on a thread while the splash shows and the toolkit starts.
#include "BenchProgram.h"
#include "ServerSide.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/uFrmOperLogin.h"

#include "gui/Forms.h"
#include "gui/StdCtrls.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

struct TFileStationSide {
    TBenchProgram Program{"/tmp/orv_first_file_XXXXXX"};
};

struct TServerStationSide {
    String ConnInfo = NewServerDatabase();
    TBenchProgram Program{"/tmp/orv_first_server_XXXXXX", 0, ConnInfo};
};

// A bare libpq connection made and closed, what any opening on the server costs at least.
double BareConnect(const String& connInfo) {
    const auto start = TPairedTimes::TClock::now();
    PGconn* conn = PQconnectdb(connInfo.c_str());
    const bool ok = PQstatus(conn) == CONNECTION_OK;
    PQfinish(conn);
    return ok ? TPairedTimes::Since(start) : -1;
}

// The data module opened as the program's start opens it, and the login window's data read with
// admin logged in; the milliseconds it took, or -1 when it failed.
double OpenToLoggedIn() {
    const auto start = TPairedTimes::TClock::now();
    auto* module = new TdmData(nullptr, TdmData::TPrintComponentsLater{});
    dmData = module;
    if (!module->DataModuleCreate()) {
        delete module;
        return -1;
    }
    std::unique_ptr<TfrmOperLogin> login = PrepareLoginDialog(0);
    login->cbbOperName->SetText("admin");
    login->edtPassWord->SetText("");
    login->btnOkClick();
    const bool loggedIn = login->ModalResult() == mrOk;
    const double ms = TPairedTimes::Since(start);
    login.reset();
    delete module;
    return loggedIn ? ms : -1;
}

void BM_ServerFirstWindowAgainstFile(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TPairedTimes times("server_ms", "file_ms");
    std::vector<double> connects;
    // Once each untimed: the files and the server's pages in the cache.
    BenchSide<TServerStationSide>();
    OpenToLoggedIn();
    BenchSide<TFileStationSide>();
    OpenToLoggedIn();
    for (auto _ : state) {
        const double connect = BareConnect(BenchSide<TServerStationSide>().ConnInfo);
        const double server = OpenToLoggedIn();
        BenchSide<TFileStationSide>();
        const double file = OpenToLoggedIn();
        if (server < 0 || file < 0 || connect < 0) {
            state.SkipWithError("a station did not open");
            break;
        }
        times.Add(state, server, file);
        connects.push_back(connect);
    }
    times.Report(state);
    std::sort(connects.begin(), connects.end());
    state.counters["bare_connect_ms"] = connects.empty() ? 0 : connects[connects.size() / 2];
}
BENCHMARK(BM_ServerFirstWindowAgainstFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
