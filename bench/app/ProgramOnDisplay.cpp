// Built where the X client library and the program are (ORV_PROGRAM names the program).
#ifdef ORV_PROGRAM

#include "ProgramOnDisplay.h"
#include "Xvfb.h"

#include "app/core/DefaultDatabase.h"

#include "rtl/FileUtils.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives a program a display and a folder to run in, starts it and times it until its window is
// mapped. Start builds the environment, spawns the process and waits on the shared Display(); the
// TStarted it returns goes on to LogInToMainWindow, which measures from the same moment. The
// process runs on until its pid is handed to Stop.
extern char** environ;

double MillisecondsSince(TDisplayClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TDisplayClock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // For 1, 2, 3, 4 this gives (2 + 3) / 2 = 2.5; for three values, the one at index 1.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

TVirtualDisplay::TVirtualDisplay() {
    const TXvfb xvfb = StartXvfb("1366x768x24", TDisplayClock::now() + std::chrono::seconds(10));
    FServer = xvfb.Pid;
    FName = xvfb.Display;
    if (!FName.empty()) FWatch = std::make_unique<TDisplayWatch>(FName);
}

TVirtualDisplay::~TVirtualDisplay() {
    // The watch is connected to the server, so it goes first; waitpid then reaps the child,
    // leaving no zombie.
    FWatch.reset();
    if (FServer > 0) {
        kill(FServer, SIGTERM);
        waitpid(FServer, nullptr, 0);
    }
}

TVirtualDisplay& Display() {
    static TVirtualDisplay display;
    return display;
}

TProgramFolder::TProgramFolder(const std::string& configIni, bool defaultDatabase) {
    const char* other = std::getenv("ORV_BENCH_PROGRAM");
    const std::filesystem::path built(other && *other ? other : ORV_PROGRAM);
    String pattern = (built.parent_path() / "bench_start_XXXXXX").string();
    FFolder = IncludeTrailingPathDelimiter(mkdtemp(pattern.data()));
    std::error_code error;
    // A hard link cannot cross file systems, which is why the folder is made beside the built
    // program; the copy covers a refused link.
    std::filesystem::create_hard_link(built, Program(), error);
    if (error) std::filesystem::copy_file(built, Program(), error);
    if (defaultDatabase) CreateDefaultDatabase(FFolder + "data/");
    std::ofstream(FFolder + "config.ini") << configIni;
}

TProgramFolder::~TProgramFolder() {
    std::error_code error;
    std::filesystem::remove_all(FFolder, error);
}

TStarted Start(const String& program, const std::string& title, const String& home) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string variable = *v;
        if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            variable.rfind("ORVANTA_CONFIG_HOME=", 0) != 0)
            variables.push_back(variable);
    }
    variables.push_back("DISPLAY=" + Display().Name());
    variables.push_back("QT_QPA_PLATFORM=xcb");
    variables.push_back("ORVANTA_CONFIG_HOME=" + home);
    // These pointers lead into the strings of variables, which must not grow or change before the
    // spawn.
    std::vector<char*> environment;
    for (std::string& v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);
    String path = program;
    char* arguments[] = {path.data(), nullptr};

    TStarted started;
    // Display() was already called above, so the start of Xvfb is not counted.
    started.Began = TDisplayClock::now();
    // The process is made as a shell makes it (no copy of the benchmark's own memory).
    if (posix_spawn(&started.Pid, path.c_str(), nullptr, nullptr, arguments, environment.data()) != 0)
        return {};
    started.Window = Display().WaitForWindow(title);
    if (started.Window) started.Milliseconds = MillisecondsSince(started.Began);
    return started;
}

void Stop(pid_t pid) {
    // The default pid of TStarted is -1, and kill with -1 would signal every process the user may
    // signal.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

double LogInToMainWindow(const TStarted& login) {
    if (!login.Window || !LogInAsRememberedOperator(Display().Watch(), login.Window, std::chrono::seconds(10)))
        return -1;
    return MillisecondsSince(login.Began);
}

#endif
