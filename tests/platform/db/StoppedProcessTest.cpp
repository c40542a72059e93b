// A server process a test stopped runs again when the test program dies before resuming it (a
// walk stuck on a box, killed by the suite's time limit): left stopped, it would hold up every
// other test of the shared server.
#include "StoppedProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The process's state letter in /proc ('T' stopped), ' ' when it is gone.
char StateOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? ' ' : line[close + 2];
}

bool AwaitState(pid_t pid, bool stopped) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((StateOf(pid) == 'T') != stopped) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

pid_t Sleeper() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::pause();
        ::_exit(0);
    }
    return pid;
}

void EndSleeper(pid_t pid) {
    ::kill(pid, SIGCONT);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST(StoppedProcess, RunsAgainAtItsEndAndWhenTheTestProgramDiesFirst) {
    const pid_t sleeper = Sleeper();
    ASSERT_GT(sleeper, 0);
    {
        TStoppedProcess stopped(sleeper);
        ASSERT_TRUE(stopped.Stopped());
        EXPECT_TRUE(AwaitState(sleeper, true));
    }
    EXPECT_TRUE(AwaitState(sleeper, false)) << "resumed at the object's end";

    // A program that stops it and dies without resuming it (as a killed test does).
    const pid_t test = ::fork();
    if (test == 0) {
        new TStoppedProcess(sleeper); // never ended
        ::_exit(0);
    }
    ASSERT_GT(test, 0);
    ::waitpid(test, nullptr, 0);
    EXPECT_TRUE(AwaitState(sleeper, false)) << "resumed by the guardian once the program died";
    EndSleeper(sleeper);
}

} // namespace
