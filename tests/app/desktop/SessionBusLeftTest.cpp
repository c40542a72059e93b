// The program started on a display where no session bus is given (no DBUS_SESSION_BUS_ADDRESS,
// no bus in the user's runtime folder), as on a bare X session or under ssh -X: after it quits, no
// message bus daemon that a start autolaunched for the display is left running.
#include "XServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

} // namespace

TEST(SessionBusLeft, NoBusDaemonStaysAfterTheProgramQuits) {
    if (!XServerRunning()) GTEST_SKIP() << XServerProblem();
    const std::string display = std::getenv("DISPLAY");
    ASSERT_TRUE(BusProcessesOf(display).empty());
    // The login shows (and the main window's menu bar is made before it); the program is then
    // told to quit.
    const std::string command = "env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR timeout -s TERM 6 '" +
                                std::string(ORV_PROGRAM) + "' > /dev/null 2>&1";
    (void)std::system(command.c_str());
    const std::vector<int> left = BusProcessesOf(display);
    EXPECT_TRUE(left.empty()) << left.size() << " bus processes stayed for " << display;
    for (int pid : left)
        ::kill(pid, SIGTERM); // what a failing start left is not left to the next tests
}

#endif
