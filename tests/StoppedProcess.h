// A process of the test server stopped (SIGSTOP) for a test that makes the server stop answering.
// It runs again at Resume, at the object's end, and also when the test program dies first (a crash,
// a timeout's kill, a walk stuck on a box): a guardian process sends SIGCONT then. A server
// process left stopped would hold up every other test of the server: each DROP DATABASE waits
// for every server process to take its signal.
#pragma once

#include <sys/types.h>

class TStoppedProcess {
public:
    explicit TStoppedProcess(pid_t pid);
    ~TStoppedProcess();
    TStoppedProcess(const TStoppedProcess&) = delete;
    TStoppedProcess& operator=(const TStoppedProcess&) = delete;
    // Runs again (once; later calls do nothing).
    void Resume();
    // Whether the stop took.
    bool Stopped() const { return FStopped; }

private:
    pid_t FPid;
    pid_t FGuardian = -1;
    int FAlive = -1; // the write end the guardian waits on: closed when this program ends
    bool FStopped = false;
};

// The server's postmaster: the parent of a server process (0 where it is not found).
pid_t PostmasterOf(pid_t backend);
