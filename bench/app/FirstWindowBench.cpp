// The program's start as a user meets it, against the yardstick of a plain dialog of the toolkit
// (bench_plain_dialog: three line edits and two buttons). Both are started as programs of their
// own on a virtual display of the benchmark's own (Xvfb, no window manager, so nothing but the
// programs themselves decides when a window shows), interleaved in one run:
// - from the start of the process to its window mapped: the program's login, the plain dialog;
// - the resident memory once the window is painted: the program at its main window after the
//   login (Enter twice: the remembered operator admin and the empty password), the plain dialog
//   shown.
// The program runs from a folder of its own beside the built one (its config.ini and data/ are
// found beside it), so the built program's folder is left as it is. ORV_BENCH_PROGRAM names
// another build of the program to measure in its place. The display, the folder and the starts
// are ProgramOnDisplay's, which the server's first window (bench/app_server) shares.
// Built where the X client library and the program are (ORV_PLAIN_DIALOG names the yardstick).
#ifdef ORV_PLAIN_DIALOG

#include "ProgramOnDisplay.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The program's folder of the run: the default database in data/, config.ini remembering admin.
const TProgramFolder& ProgramFolderForRun() {
    static const TProgramFolder folder("[Config]\nCurOperName=admin\n", true);
    return folder;
}

int ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

// The resident memory once the window is painted: unchanged over four readings 50 ms apart
// (at most three seconds), in megabytes.
double SettledResidentMegabytes(pid_t pid) {
    int last = -1, same = 0;
    for (int turn = 0; turn < 60 && same < 4; ++turn) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int now = ResidentKilobytes(pid);
        same = now == last ? same + 1 : 0;
        last = now;
    }
    return last / 1024.0;
}

const String ProgramPath() {
    return ProgramFolderForRun().Program();
}
// The user's settings folder of the run, the plain dialog's too.
const String Home() {
    return ProgramFolderForRun().Home();
}

void BM_StartToLoginAgainstPlainDialog(benchmark::State& state) {
    if (!Display().Running()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // Once each before the run, so both start from files in the cache.
    Stop(Start(ProgramPath(), LoginTitle, Home()).Pid);
    Stop(Start(ORV_PLAIN_DIALOG, LoginTitle, Home()).Pid);
    std::vector<double> login, plain;
    int turn = 0;
    for (auto _ : state) {
        TStarted program, dialog;
        // Which starts first alternates, so neither always meets the other's after-effects.
        if (turn++ % 2 == 0) {
            program = Start(ProgramPath(), LoginTitle, Home());
            Stop(program.Pid);
            dialog = Start(ORV_PLAIN_DIALOG, LoginTitle, Home());
            Stop(dialog.Pid);
        } else {
            dialog = Start(ORV_PLAIN_DIALOG, LoginTitle, Home());
            Stop(dialog.Pid);
            program = Start(ProgramPath(), LoginTitle, Home());
            Stop(program.Pid);
        }
        if (program.Milliseconds < 0 || dialog.Milliseconds < 0) {
            state.SkipWithError("a window did not show");
            return;
        }
        state.SetIterationTime(program.Milliseconds / 1000.0);
        login.push_back(program.Milliseconds);
        plain.push_back(dialog.Milliseconds);
    }
    state.counters["login_ms"] = Median(login);
    state.counters["plain_dialog_ms"] = Median(plain);
    state.counters["ratio"] = Median(login) / Median(plain);
}
BENCHMARK(BM_StartToLoginAgainstPlainDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ResidentAtMainWindowAgainstPlainDialog(benchmark::State& state) {
    if (!Display().Running()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    std::vector<double> program, plain;
    for (auto _ : state) {
        const TStarted login = Start(ProgramPath(), LoginTitle, Home());
        const bool shown = LogInToMainWindow(login) >= 0;
        if (shown) program.push_back(SettledResidentMegabytes(login.Pid));
        Stop(login.Pid);
        const TStarted dialog = Start(ORV_PLAIN_DIALOG, LoginTitle, Home());
        if (dialog.Window) plain.push_back(SettledResidentMegabytes(dialog.Pid));
        Stop(dialog.Pid);
        if (!shown || !dialog.Window) {
            state.SkipWithError("a window did not show");
            return;
        }
    }
    state.counters["main_window_MB"] = Median(program);
    state.counters["plain_dialog_MB"] = Median(plain);
    state.counters["ratio"] = Median(program) / Median(plain);
}
BENCHMARK(BM_ResidentAtMainWindowAgainstPlainDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

// The resident part of the program's own code (its executable mapping) once the main window is
// painted, in kilobytes: what laying the start's functions side by side (app/StartFunctions.txt)
// keeps small; it grows again as the start runs functions the list lacks.
int ResidentCodeKilobytes(pid_t pid) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    bool code = false;
    int kilobytes = 0;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping's first line begins with its address in lower-case hex ("start-end perms
        // offset device inode path"); the lines of its figures begin with a capitalised name.
        if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || (line[0] >= 'a' && line[0] <= 'f'))) {
            code = line.find(" r-xp ") != std::string::npos && line.size() > 8 &&
                   line.compare(line.size() - 8, 8, "/orvanta") == 0;
        } else if (code && line.rfind("Rss:", 0) == 0) {
            kilobytes += std::stoi(line.substr(4));
        }
    }
    return kilobytes;
}

void BM_ProgramCodeResidentAtMainWindow(benchmark::State& state) {
    if (!Display().Running()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    std::vector<double> code;
    for (auto _ : state) {
        const TStarted login = Start(ProgramPath(), LoginTitle, Home());
        const bool shown = LogInToMainWindow(login) >= 0;
        if (shown) {
            SettledResidentMegabytes(login.Pid);
            code.push_back(ResidentCodeKilobytes(login.Pid));
        }
        Stop(login.Pid);
        if (!shown) {
            state.SkipWithError("the main window did not show");
            return;
        }
    }
    state.counters["program_code_KB"] = Median(code);
}
BENCHMARK(BM_ProgramCodeResidentAtMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

#endif
