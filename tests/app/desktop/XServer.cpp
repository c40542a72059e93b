#include "XServer.h"
#include "StandardOutputOf.h"
#include "WindowManagerProbe.h"
#include "Xvfb.h"

#include "gui/Forms.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

String& Problem() {
    static String problem;
    return problem;
}

// How long the display and the window manager took to come up, and the display alone.
struct TStartTimes {
    std::chrono::steady_clock::duration Both{}, Display{};
};
TStartTimes& StartTimes() {
    static TStartTimes times;
    return times;
}

// The window manager started for the walks (0 before it runs).
pid_t& WindowManager() {
    static pid_t pid = 0;
    return pid;
}

using TClock = std::chrono::steady_clock;

int MsLeft(TClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

String Seconds(TClock::duration took) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(took).count());
    return text;
}

// The file a started program's messages go to, and its last lines for a problem's cause.
String LogFile(const char* program) {
    return GetTempDir() + "orv-" + program + "-" + std::to_string(getpid()) + ".log";
}
String LastLines(const String& log) {
    std::ifstream in(log);
    std::vector<String> lines;
    for (String line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::remove(log.c_str());
    String text;
    for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i)
        text += "\n  " + lines[i];
    return text.empty() ? text : "; it said:" + text;
}

// How a program that was started has ended ("" while it runs).
String Ended(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return "";
    if (WIFEXITED(status)) return "it ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "it ended by signal " + std::to_string(WTERMSIG(status));
    return "it ended";
}

// Gives up on a started program: says how it ended when it ends by itself before the deadline,
// and otherwise ends it ("").
String GiveUp(pid_t pid, TClock::time_point deadline) {
    for (;;) {
        const String ended = Ended(pid);
        if (!ended.empty()) return ended;
        if (MsLeft(deadline) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return "";
}

// Starts Xvfb and openbox and waits for each as long as a walk waits for a window: on a machine
// busy with other work they may take many seconds to come up. False, with the cause in
// Problem(), when a tool is missing or one of them does not come up by then.
bool Start() {
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (StandardOutputOf(String("command -v ") + tool).empty()) {
            Problem() = String(tool) + " is not installed (scripts/packages.txt lists its package)";
            return false;
        }
    const TClock::time_point began = TClock::now();
    const String xvfbLog = LogFile("xvfb");
    const TClock::time_point deadline = began + std::chrono::milliseconds(WalkDeadlineMs);
    const TXvfb xvfb = StartXvfb("1366x768x24", deadline, xvfbLog);
    if (xvfb.Pid < 0) {
        Problem() = "Xvfb did not start: no process could be made for it";
        return false;
    }
    if (xvfb.Display.empty()) {
        // Ended: Xvfb is ending, and says how once it has ended.
        const String ended = GiveUp(xvfb.Pid, xvfb.Ended ? deadline : TClock::now());
        Problem() = "Xvfb did not start: " +
                    (ended.empty() ? "no display number in " + Seconds(TClock::now() - began) : ended) +
                    LastLines(xvfbLog);
        return false;
    }
    std::remove(xvfbLog.c_str());
    const TClock::time_point displayUp = TClock::now();
    const String display = xvfb.Display;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const String openboxLog = LogFile("openbox");
    // Beside heavy load openbox has been seen to end at its start, saying nothing; the display is
    // sound then, so the window manager is started again (a few times, within the same deadline).
    const int openboxStarts = 3;
    // Typing a character the keyboard map lacks maps it onto a spare key for the moment, and on
    // each such change openbox opens its input method again, which reads the locale's table of
    // compose sequences anew (some 6,000 lines: a few processor seconds a test program). openbox
    // composes nothing for the walks, so its table is empty; the program under test keeps its own.
    const std::vector<String> openboxCommand = {"env", "XCOMPOSEFILE=/dev/null", "openbox", "--sm-disable"};
    pid_t openbox = StartTiedProgram(openboxCommand, openboxLog);
    int started = 1;
    // The window manager is there once it names its check window on the root window.
    const TClock::time_point managerDeadline = displayUp + std::chrono::milliseconds(WalkDeadlineMs);
    for (;;) {
        if (StandardOutputOf("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
            String::npos)
            break;
        const String ended = Ended(openbox);
        if (!ended.empty() && started < openboxStarts && MsLeft(managerDeadline) > 0) {
            openbox = StartTiedProgram(openboxCommand, openboxLog);
            ++started;
            continue;
        }
        if (!ended.empty() || MsLeft(managerDeadline) == 0) {
            Problem() = "openbox did not start on display " + display + ": " +
                        (ended.empty() ? "no window manager in " + Seconds(TClock::now() - displayUp)
                                       : ended + " (started " + std::to_string(started) + " times)") +
                        LastLines(openboxLog);
            GiveUp(openbox, TClock::now());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!WindowManagerTakesWindows(MsLeft(managerDeadline))) {
        const String ended = Ended(openbox);
        Problem() = "openbox on display " + display + " took no window in " +
                    Seconds(TClock::now() - displayUp) + (ended.empty() ? String() : ": " + ended) +
                    LastLines(openboxLog);
        GiveUp(openbox, TClock::now());
        return false;
    }
    std::remove(openboxLog.c_str());
    WindowManager() = openbox;
    StartTimes() = {TClock::now() - began, displayUp - began};
    setenv(WalkDisplayVar, display.c_str(), 1);
    return true;
}

// True when this program was started by a walk whose display it inherited (WalkDisplayVar and
// DISPLAY name the same one) and that display takes connections.
bool OnWalksDisplay() {
    const char* walks = std::getenv(WalkDisplayVar);
    const char* display = std::getenv("DISPLAY");
    if (!walks || !*walks || !display || String(walks) != display || !DisplayTakesConnections())
        return false;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

} // namespace

namespace {
bool& Started() {
    static bool started = false;
    return started;
}
} // namespace

bool XServerRunning() {
    static const bool running = Started() = OnWalksDisplay() || Start();
    return running;
}

namespace {

// Every test program that links the display brings it up before its first test, so that the
// toolkit starts on it (the first window-system object decides where the toolkit draws). When it
// does not come up, no test of the program runs and the program fails with the cause: a walk that
// cannot run is a failure, never a pass.
class TDisplayFirst : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(XServerRunning()) << "no test can run without the display: " << XServerProblem();
        const auto ms = [](std::chrono::steady_clock::duration took) {
            return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
        };
        // In the test report, for a look at how long a busy machine took.
        ::testing::Test::RecordProperty("display_up_ms", ms(StartTimes().Display));
        ::testing::Test::RecordProperty("window_manager_up_ms", ms(StartTimes().Both));
    }
    // A window manager that ended while the walks ran leaves windows unshown and keys unsent:
    // said here, so that the walks' failures are read with their cause.
    void TearDown() override {
        if (WindowManager() == 0) return;
        const String ended = Ended(WindowManager());
        EXPECT_TRUE(ended.empty()) << "openbox ended while the walks ran: " << ended;
    }
};

[[maybe_unused]] ::testing::Environment* const DisplayFirst =
    ::testing::AddGlobalTestEnvironment(new TDisplayFirst);

} // namespace

bool XServerStarted() {
    return Started();
}

const String& XServerProblem() {
    return Problem();
}

String XProp(const String& windowId, const String& property) {
    return StandardOutputOf("xprop -id " + windowId + " " + property + " 2>/dev/null");
}

std::vector<String> StackedWindows() {
    const String list = StandardOutputOf("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null");
    std::vector<String> ids;
    for (size_t at = list.find("0x"); at != String::npos; at = list.find("0x", at + 2))
        ids.push_back(list.substr(at, list.find_first_of(", \n", at) - at));
    return ids;
}

String ScreenshotFolder() {
    const String folder = IncludeTrailingPathDelimiter(ORV_SCREEN_DIR);
    ForceDirectories(folder);
    return folder;
}
