// A connection to an X display that hears every top-level window being mapped and sends keys to
// windows: how the benchmarks that start the program (bench/app/ProgramOnDisplay.h) and
// scripts/start-functions.sh (through orvanta-login-driver) meet its windows as a user does, on a
// display without a window manager. Built where the X client library is.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <string>

// The title of the program's login window.
extern const std::string LoginTitle;

class TDisplayWatch {
public:
    // Connects to the display (":1"); Connected() tells whether it could.
    explicit TDisplayWatch(const std::string& display);
    ~TDisplayWatch();
    TDisplayWatch(const TDisplayWatch&) = delete;
    TDisplayWatch& operator=(const TDisplayWatch&) = delete;

    bool Connected() const;
    // Waits for a top-level window to be mapped whose title begins with the text; its id, or 0
    // when none was within the wait.
    xcb_window_t WaitForWindow(const std::string& title, std::chrono::milliseconds wait);
    // Enter pressed and released in the window.
    void PressEnter(xcb_window_t window);

private:
    xcb_atom_t Atom(const char* name);
    std::string Title(xcb_window_t window);
    xcb_keycode_t KeycodeOf(xcb_keysym_t keysym);

    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FRoot = 0;
    xcb_atom_t FTitleAtom = 0;
    xcb_keycode_t FReturnKey = 0;
};

// Logs in at the program's login window, once mapped, as the operator it remembers: Enter in the
// operator's name (admin, remembered), Enter in the empty password; then waits for the main
// window (its title begins with the product's name). settle is waited before each Enter: none where the keys may follow the window's showing
// at once (they reach the dialog after the events that showed it, its name list focused and filled
// before it showed), some seconds for a program run under valgrind, whose dialog takes its keys
// only once it has settled. The main window, or 0 when it did not show within the wait.
xcb_window_t LogInAsRememberedOperator(TDisplayWatch& watch, xcb_window_t login, std::chrono::milliseconds wait,
                                       std::chrono::milliseconds settle = {});
