// The program started on a display where no session bus is given (no DBUS_SESSION_BUS_ADDRESS,
// no bus in the user's runtime folder), as on a bare X session or under ssh -X: after it quits, no
// message bus daemon that a start autolaunched for the display is left running. The program is
// told to quit only once its first window shows, however long a busy machine takes to get there.
#include "XServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifdef ORV_PROGRAM

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bus daemons and their launchers running for the display (their environment names it).
std::vector<int> BusProcessesOf(const std::string& display) {
    std::vector<int> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string command = ReadFile(entry.path() / "cmdline");
        if (command.find("dbus-daemon") == std::string::npos && command.find("dbus-launch") == std::string::npos)
            continue;
        const std::string environment = ReadFile(entry.path() / "environ");
        if (environment.find(std::string("DISPLAY=") + display + '\0') != std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

// Starts the program as a user starts it where no session bus is given, its output dropped.
pid_t StartWithoutBus() {
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0 &&
            std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
            environment.push_back(*e);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = ORV_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

// Whether the window manager manages a window of the process.
bool ShowsAWindow(pid_t pid) {
    const std::string owner = "= " + std::to_string(pid) + "\n";
    for (const String& window : StackedWindows())
        if (XProp(window, "_NET_WM_PID").find(owner) != String::npos) return true;
    return false;
}

} // namespace

TEST(SessionBusLeft, NoBusDaemonStaysAfterTheProgramQuits) {
    const std::string display = std::getenv("DISPLAY");
    ASSERT_TRUE(BusProcessesOf(display).empty());
    // Once the program's first window shows (its toolkit, and the main window's menu bar, are made
    // before it), the program is told to quit.
    const pid_t program = StartWithoutBus();
    ASSERT_NE(program, 0) << ORV_PROGRAM << " could not be started";
    const bool shown = Await("the program's first window", [program] { return ShowsAWindow(program); });
    ::kill(program, SIGTERM);
    if (!Await("the program to end", [program] { return waitpid(program, nullptr, WNOHANG) == program; })) {
        ::kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
    }
    const std::vector<int> left = BusProcessesOf(display);
    EXPECT_TRUE(shown) << "the program was ended before it showed a window: nothing was checked";
    EXPECT_TRUE(left.empty()) << left.size() << " bus processes stayed for " << display;
    for (int pid : left)
        ::kill(pid, SIGTERM); // what a failing start left is not left to the next tests
}

#endif
