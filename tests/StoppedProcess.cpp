#include "StoppedProcess.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// However long a test keeps a server process stopped, the guardian lets it run again after this.
constexpr int kLongestStopMs = 10 * 60 * 1000;

} // namespace

TStoppedProcess::TStoppedProcess(pid_t pid) : FPid(pid) {
    int alive[2];
    if (::pipe2(alive, O_CLOEXEC) != 0) return;
    const pid_t guardian = ::fork();
    if (guardian == 0) {
        // Only what is safe after fork in a program with threads: wait for the read end to
        // close (the test program's end, or Resume) or the longest stop, then SIGCONT. Every
        // other descriptor is closed first: a guardian holding another's write end (or the test
        // program's sockets) would keep that one waiting after its Resume.
        if (alive[0] > 3) ::close_range(3, static_cast<unsigned>(alive[0]) - 1, 0);
        ::close_range(static_cast<unsigned>(alive[0]) + 1, ~0U, 0);
        pollfd ended{alive[0], POLLIN, 0};
        ::poll(&ended, 1, kLongestStopMs);
        ::kill(pid, SIGCONT);
        ::_exit(0);
    }
    ::close(alive[0]);
    if (guardian < 0) {
        ::close(alive[1]);
        return;
    }
    FGuardian = guardian;
    FAlive = alive[1];
    FStopped = ::kill(pid, SIGSTOP) == 0;
}

TStoppedProcess::~TStoppedProcess() {
    Resume();
}

void TStoppedProcess::Resume() {
    ::kill(FPid, SIGCONT);
    if (FAlive >= 0) {
        ::close(FAlive);
        FAlive = -1;
    }
    if (FGuardian > 0) {
        ::waitpid(FGuardian, nullptr, 0);
        FGuardian = -1;
    }
}

pid_t PostmasterOf(pid_t backend) {
    std::ifstream stat("/proc/" + std::to_string(backend) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ppid ...: the name may hold spaces, the last ')' ends it.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    int parent = 0;
    std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent);
    return static_cast<pid_t>(parent);
}
