// What the application's benchmarks on a PostgreSQL server share: the tests' server with the
// program's database as orvanta-newdb --server makes it, a bare libpq connection to such a
// database with the session settings the engine uses, and the timing of a pair of roads run one
// after the other in every iteration, so that both meet the same load of a shared machine.
#pragma once

#include "rtl/Types.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

// The connection string of a new database on the tests' server (ORV_TEST_PG, or one of the
// run's own), a copy of the program's database as a new office's server holds it; it lives to
// the end of the run.
String NewServerDatabase();

// A libpq connection of its own to the same database: the statements sent bare, each prepared on
// the server once (parameters as text typed by their place) and then executed as often as it
// is sent, with the same durability.
class TBareConnection {
public:
    explicit TBareConnection(const String& connInfo);
    ~TBareConnection();
    TBareConnection(const TBareConnection&) = delete;
    TBareConnection& operator=(const TBareConnection&) = delete;

    // Text through the simple protocol.
    void Exec(const String& sql);
    // A statement with its parameters (nullopt for Null); the result, which the caller clears.
    PGresult* Params(const String& sql, const std::vector<std::optional<String>>& values);
    // The same, its result read whole (ReadAll) and cleared; the rows.
    int Run(const String& sql, const std::vector<std::optional<String>>& values = {});
    // A write transaction as a program that keeps writers one after another begins it: BEGIN and
    // the writers' lock the engine takes.
    void Begin();
    void Commit() { Exec("COMMIT"); }
    // Every value of every row read as a client cursor reads it: numbers parsed, texts copied.
    static int ReadAll(const PGresult* result);

private:
    PGresult* Checked(PGresult* result);
    PGconn* FConn;
    std::map<String, String> FPrepared; // statement names by text
};

// The milliseconds of the measured road and of its anchor (the bare road) in each iteration;
// Report puts their medians and the median ratio of the pairs into the benchmark's counters under
// the names given, and the measured road's time is the iteration's (manual time).
class TPairedTimes {
public:
    explicit TPairedTimes(const char* measured = "engine_ms", const char* anchor = "bare_ms")
        : FMeasuredName(measured), FAnchorName(anchor) {}
    using TClock = std::chrono::steady_clock;
    static double Since(TClock::time_point start) {
        return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
    }
    void Add(benchmark::State& state, double measuredMs, double anchorMs);
    void Report(benchmark::State& state) const;

private:
    const char* FMeasuredName;
    const char* FAnchorName;
    std::vector<double> FMeasured, FAnchor;
};
