// The workers a kill test kills round after round, started without loading the program each
// time. Loading this executable (its libraries' relocations, its static objects, GoogleTest's
// list of tests) costs a worker about 110 ms of processor time before it touches the database,
// more than most workers live; so the test starts the executable once, as a starter, and the
// starter forks a worker per round. Each worker is a process of its own that opens the database
// itself, as a program does, and is killed by the test; the starter only forks and reports.
//
//   test:     TWorkerStarter starter("CollectionStarter.*", {"ORV_...=..."});
//             const pid_t pid = starter.Start("<what this worker does>");
//             kill(pid, SIGKILL);  // or not
//             const int status = starter.Wait(pid);  // as waitpid gives it
//   starter:  TEST_WHEN_SET(kWorkerChannelVar, CollectionStarter, ForksWorkers) {
//                 ServeWorkers([](const String& request) { ... the worker's work ... });
//             }
#pragma once

#include "rtl/Types.h"

#include <functional>
#include <sys/types.h>
#include <vector>

// Set in the starter's environment: the number of its end of the channel to the test.
inline const char* const kWorkerChannelVar = "ORV_WORKER_CHANNEL";

// The test's side: this executable started with the filter (the starter's test) and the
// variables; it ends when the object goes.
class TWorkerStarter {
public:
    TWorkerStarter(const String& filter, const std::vector<String>& vars);
    ~TWorkerStarter();
    TWorkerStarter(const TWorkerStarter&) = delete;
    TWorkerStarter& operator=(const TWorkerStarter&) = delete;

    // A worker forked to do the request (a line of text); its pid, 0 when none started.
    pid_t Start(const String& request);
    // The end of the worker last started: its wait status as waitpid gives it (a worker is not
    // reaped before, so its pid names it until then); -1 when the starter did not say.
    int Wait(pid_t pid);
    // Ends the starter; its wait status.
    int Finish();

private:
    int FChannel = -1;
    pid_t FStarter = 0;
    int FStatus = -1;
};

// The starter's side, its test's body: forks a worker for each request the test sends and runs
// the work in it, which ends the worker with 0, or 1 when the work failed a check; returns when
// the test closes the channel. The worker has the starter's process as it stands: one thread,
// no database open, the program not started.
void ServeWorkers(const std::function<void(const String& request)>& work);
// The same for workers asked for by "<seed> <kill after statement>": work gets the two numbers.
void ServeSeededWorkers(const std::function<void(unsigned seed, int killAfter)>& work);
