// A station's first window as a user meets it, on a database on a PostgreSQL server against the
// same on a database file on the same machine. Goal: the server within 2x of the file.
// The program itself is started (ProgramOnDisplay: on a virtual display of the benchmark's own,
// timed from the start of its process) from two folders of its own: one with the default database
// in data/, one whose config.ini names a database on the tests' server (ORV_TEST_PG, or one of
// the run's own) made as a new office's server holds it. Both start in every iteration, which of
// them first alternating, each timed
// - from the start of the process to its login window mapped: the database opens on a thread
//   while the splash shows and the toolkit starts, and the login's data is read before it shows;
// - from the start of the process to its main window mapped after the login: Enter twice (the
//   remembered operator admin and the empty password), sent as soon as the login window is mapped.
// Beside them, a bare libpq connection to the same database made and closed in the same
// iteration: the least an opening on the server costs on this machine.
// FirstWindowServerBench times the data part of the same start alone, inside the benchmark.
// Built where the X client library and the program are (ORV_PROGRAM names the program).
#ifdef ORV_PROGRAM

#include "ProgramOnDisplay.h"
#include "ServerSide.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <exception>
#include <string>
#include <vector>

namespace {

// A station's config.ini: admin remembered, and the server's database when one is named.
std::string StationConfig(const String& server) {
    std::string text = "[Config]\nCurOperName=admin\n";
    if (!server.empty()) text += "server=" + server + "\n";
    return text;
}

// The milliseconds from the start of a station's process to its login window and to its main
// window after the login (-1 for a window that did not show).
struct TStationStart {
    double Login = -1;
    double Main = -1;
};

TStationStart StartStation(const TProgramFolder& station) {
    const TStarted login = Start(station.Program(), LoginTitle, station.Home());
    TStationStart times;
    times.Login = login.Milliseconds;
    times.Main = LogInToMainWindow(login);
    Stop(login.Pid);
    return times;
}

// A bare libpq connection made and closed, what any opening on the server costs at least.
double BareConnect(const String& connInfo) {
    const auto start = TDisplayClock::now();
    PGconn* conn = PQconnectdb(connInfo.c_str());
    const bool ok = PQstatus(conn) == CONNECTION_OK;
    PQfinish(conn);
    return ok ? MillisecondsSince(start) : -1;
}

void BM_StationStartOnServerAgainstFile(benchmark::State& state) {
    if (!Display().Running()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    String connInfo;
    try {
        connInfo = NewServerDatabase();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const TProgramFolder fileStation(StationConfig(String()), true);
    const TProgramFolder serverStation(StationConfig(connInfo), false);
    // Once each untimed: the program's files and the server's pages in the cache.
    StartStation(serverStation);
    StartStation(fileStation);
    std::vector<double> serverLogin, fileLogin, serverMain, fileMain, connects;
    int turn = 0;
    for (auto _ : state) {
        const double connect = BareConnect(connInfo);
        TStationStart server, file;
        // Which starts first alternates, so neither always meets the other's after-effects.
        if (turn++ % 2 == 0) {
            server = StartStation(serverStation);
            file = StartStation(fileStation);
        } else {
            file = StartStation(fileStation);
            server = StartStation(serverStation);
        }
        if (connect < 0 || server.Login < 0 || file.Login < 0 || server.Main < 0 || file.Main < 0) {
            state.SkipWithError("a window did not show or the server did not answer");
            return;
        }
        state.SetIterationTime(server.Login / 1000.0);
        serverLogin.push_back(server.Login);
        fileLogin.push_back(file.Login);
        serverMain.push_back(server.Main);
        fileMain.push_back(file.Main);
        connects.push_back(connect);
    }
    state.counters["server_login_ms"] = Median(serverLogin);
    state.counters["file_login_ms"] = Median(fileLogin);
    state.counters["login_ratio"] = Median(serverLogin) / Median(fileLogin);
    state.counters["server_main_ms"] = Median(serverMain);
    state.counters["file_main_ms"] = Median(fileMain);
    state.counters["main_ratio"] = Median(serverMain) / Median(fileMain);
    state.counters["bare_connect_ms"] = Median(connects);
}
BENCHMARK(BM_StationStartOnServerAgainstFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

#endif
