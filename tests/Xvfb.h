// Xvfb, the X server without a screen, started on a display no other X server holds, for what
// shows windows for real: the walks' display (app/desktop/XServer.cpp) and the benchmarks' own
// (bench/app/ProgramOnDisplay.cpp, bench/grid/screen).
#pragma once

#include "rtl/Types.h"

#include <chrono>
#include <sys/types.h>
#include <vector>

// Starts a program found on the PATH that ends with this process (it gets SIGTERM when the process
// ends, however it ends). keepFd stays open in the program; what it prints on its standard error
// goes to the file named log ("" for nowhere), its standard output nowhere. It has this process's
// environment with the variables of vars ("NAME=value") set. -1 when it could not be started.
pid_t StartTiedProgram(const std::vector<String>& args, const String& log = {}, int keepFd = -1,
                       const std::vector<String>& vars = {});

// An Xvfb started.
struct TXvfb {
    pid_t Pid = -1;     // its process; -1 when it could not be started
    String Display;     // ":N" once it takes connections; "" when it did not
    bool Ended = false; // it gave no display number and closed its end of the pipe: it is ending
};

// Starts Xvfb with one screen of the size given ("1366x768x24"), taking no connections from the
// network, on a display it picks itself (-displayfd), and waits until the deadline for it to take
// connections. What it prints goes to the file named log ("" for nowhere). The display has no GLX:
// nothing shown on it draws with OpenGL, and with GLX Xvfb loads the software renderer's driver
// at its start and the program the toolkit's GLX support at its own (half a processor second).
TXvfb StartXvfb(const String& screen, std::chrono::steady_clock::time_point deadline, const String& log = {});
