// Drives the program's start on an X display as the start benchmark does (DisplayWatch.h): waits
// for the login window, logs in as the remembered operator admin with the empty password and waits
// for the main window. Usage: orvanta-login-driver DISPLAY SECONDS (the longest wait for each
// window; a program run under valgrind takes tens of seconds). Exits 0 once the main window is
// mapped. scripts/start-functions.sh runs it.
#include "DisplayWatch.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvanta-login-driver DISPLAY SECONDS\n");
        return 2;
    }
    TDisplayWatch watch(argv[1]);
    if (!watch.Connected()) return 2;
    const std::chrono::milliseconds wait(std::atoi(argv[2]) * 1000LL);
    const xcb_window_t login = watch.WaitForWindow(LoginTitle, wait);
    if (!login) {
        std::fprintf(stderr, "the login window did not show\n");
        return 1;
    }
    // The login dialog takes keys once it has settled (slowly under valgrind).
    if (!LogInAsRememberedOperator(watch, login, wait, std::chrono::seconds(3))) {
        std::fprintf(stderr, "the main window did not show\n");
        return 1;
    }
    return 0;
}
