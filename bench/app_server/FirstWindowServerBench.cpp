// A station's first window on a database on a PostgreSQL server against the same on a database
// file on the same machine, one after the other in each iteration: the data module made and its
// database opened (config.ini's `server`, or the file in data/), then the login window's data (the
// operators listed, admin checked and logged in: the operator's rights read). Goal: the server
// within 2x of the file.
#include "BenchProgram.h"
#include "ServerSide.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/uFrmOperLogin.h"

#include "db/DbEngine.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct TFileStationSide {
    TBenchProgram Program{"/tmp/orv_first_file_XXXXXX"};
};

struct TServerStationSide {
    TBenchProgram Program{"/tmp/orv_first_server_XXXXXX", 0, NewServerDatabase()};
};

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
    // Once each untimed: the files and the server's pages in the cache.
    BenchSide<TServerStationSide>();
    OpenToLoggedIn();
    BenchSide<TFileStationSide>();
    OpenToLoggedIn();
    if (std::getenv("ORV_SHOW_SQL")) {
        static auto last = TPairedTimes::TClock::now();
        BenchSide<TServerStationSide>();
        last = TPairedTimes::TClock::now();
        TDbEngine::SetStatementObserver([](const String& sql) {
            std::fprintf(stderr, "%8.3f SQL: %.200s\n", TPairedTimes::Since(last), sql.c_str());
            last = TPairedTimes::TClock::now();
        });
        std::fprintf(stderr, "total %f\n", OpenToLoggedIn());
        TDbEngine::SetStatementObserver({});
    }
    for (auto _ : state) {
        BenchSide<TServerStationSide>();
        const double server = OpenToLoggedIn();
        BenchSide<TFileStationSide>();
        const double file = OpenToLoggedIn();
        if (server < 0 || file < 0) {
            state.SkipWithError("a station did not open");
            break;
        }
        times.Add(state, server, file);
    }
    times.Report(state);
}
BENCHMARK(BM_ServerFirstWindowAgainstFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
