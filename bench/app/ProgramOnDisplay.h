// What the benchmarks that start the program as a user meets it share: a virtual display of the
// benchmark's own (Xvfb, no window manager, so nothing but the programs themselves decides when a
// window shows) watched through the X client library, a folder of the program's own to start it
// from, and the program started there, timed from the start of its process to a window mapped.
// Built where the X client library and the program are (ORV_PROGRAM names the program).
#pragma once

#include "display/DisplayWatch.h"
#include "rtl/Types.h"

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

using TDisplayClock = std::chrono::steady_clock;

double MillisecondsSince(TDisplayClock::time_point start);
// The middle value (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

// Xvfb on a free display, watched by a connection that hears every top-level window being mapped.
class TVirtualDisplay {
public:
    TVirtualDisplay();
    ~TVirtualDisplay();
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    bool Running() const { return FWatch && FWatch->Connected(); }
    const std::string& Name() const { return FName; }
    // The watch on it (when Running).
    TDisplayWatch& Watch() { return *FWatch; }
    // Waits for a top-level window to be mapped whose title begins with the text; its id, or 0
    // after ten seconds.
    xcb_window_t WaitForWindow(const std::string& title) {
        return FWatch ? FWatch->WaitForWindow(title, std::chrono::seconds(10)) : 0;
    }

private:
    pid_t FServer = -1;
    std::string FName;
    std::unique_ptr<TDisplayWatch> FWatch;
};

// The run's display, started when first asked for.
TVirtualDisplay& Display();

// A folder of the program's own beside the built program, removed with the object: the program
// (a hard link when the file system allows, else a copy), config.ini with the text given, and,
// when asked for, the default database in data/. ORV_BENCH_PROGRAM names another build of the
// program to measure in place of the one built beside the benchmark (an earlier one, to compare).
class TProgramFolder {
public:
    TProgramFolder(const std::string& configIni, bool defaultDatabase);
    ~TProgramFolder();
    TProgramFolder(const TProgramFolder&) = delete;
    TProgramFolder& operator=(const TProgramFolder&) = delete;

    const String& Folder() const { return FFolder; }
    String Program() const { return FFolder + "orvanta"; }
    // The user's settings folder the program is started with (ORVANTA_CONFIG_HOME).
    String Home() const { return FFolder + "home"; }

private:
    String FFolder;
};

// A program started on the virtual display: its process, when it was started, the window awaited
// and the time it took to map (-1 when it did not).
struct TStarted {
    pid_t Pid = -1;
    TDisplayClock::time_point Began;
    xcb_window_t Window = 0;
    double Milliseconds = -1;
};

// Starts the program with the environment of the benchmark but for the display, the toolkit's
// platform and the user's settings folder (home), and waits for its window of the title.
TStarted Start(const String& program, const std::string& title, const String& home);
// Ends the process (nothing for a pid that is not one).
void Stop(pid_t pid);

// Logs in at the program's login window as soon as it is mapped and waits for the main window
// (LogInAsRememberedOperator). The milliseconds from the start of the process to the main window
// mapped, or -1 when it did not show.
double LogInToMainWindow(const TStarted& login);
