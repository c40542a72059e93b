// The title a window carries for the window manager, read from the display through Xlib.
#include "XServer.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace {

// A window that went away before it was looked at has no title: the error says nothing more.
int TitleError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

String WindowTitle(const String& windowId) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return String();
    const Window window = std::strtoul(windowId.c_str(), nullptr, 0);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto previous = XSetErrorHandler(TitleError);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    String title;
    // Up to 64 KB of title, far more than any window's.
    if (XGetWindowProperty(display, window, name, 0, 16384, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == utf8 && format == 8) title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return title;
}
