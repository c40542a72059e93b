#include "WindowManagerProbe.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <X11/Xlib.h>

bool WindowManagerTakesWindows(int ms) {
    using TClock = std::chrono::steady_clock;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return false;
    const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(ms);
    bool taken = false;
    // A probe shown while the manager was still starting may be passed over for good, so a probe
    // not taken in within a while is replaced by a new one, each given twice as long as the last.
    std::chrono::milliseconds patience(500);
    while (!taken && TClock::now() < deadline) {
        const Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
        XMapWindow(dpy, probe);
        const TClock::time_point giveUp = std::min(deadline, TClock::now() + patience);
        while (!taken && TClock::now() < giveUp) {
            XSync(dpy, False);
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(dpy, probe, wmState, 0, 1, False, AnyPropertyType, &type, &format, &count,
                                   &after, &data) == Success) {
                if (data) XFree(data);
                taken = type != None;
            }
            if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XDestroyWindow(dpy, probe);
        XSync(dpy, False);
        patience *= 2;
    }
    XCloseDisplay(dpy);
    return taken;
}

bool DisplayTakesConnections() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return false;
    XCloseDisplay(dpy);
    return true;
}
