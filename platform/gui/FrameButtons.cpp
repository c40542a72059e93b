#include "gui/qt/FrameButtons.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* connection, std::initializer_list<const char*> names) {
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : names)
        cookies.push_back(xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
    std::vector<xcb_atom_t> atoms;
    for (const xcb_intern_atom_cookie_t& cookie : cookies) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        atoms.push_back(reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE));
        std::free(reply);
    }
    return atoms;
}

// The value of a window's property as raw bytes ("" when it has none).
std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr);
    std::string value;
    if (reply) {
        const int length = xcb_get_property_value_length(reply);
        if (length > 0)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(length));
        std::free(reply);
    }
    return value;
}

// The name the running window manager gives itself (EWMH: the check window's _NET_WM_NAME).
std::string WindowManagerName(xcb_connection_t* connection, xcb_window_t root) {
    const std::vector<xcb_atom_t> atoms =
        InternAtoms(connection, {"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"});
    const std::string check = Property(connection, root, atoms[0], XCB_ATOM_WINDOW);
    if (check.size() < sizeof(xcb_window_t)) return std::string();
    xcb_window_t wm = 0;
    std::memcpy(&wm, check.data(), sizeof wm);
    return Property(connection, wm, atoms[1], atoms[2]);
}

} // namespace

void KeepMinimiseAndMaximiseOff(QWidget* frame) {
    if (!frame || !frame->isWindow() || frame->testAttribute(Qt::WA_WState_Created) == false) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (!screen.rem) return;
    // Asked each time: the window manager may have been replaced since.
    if (WindowManagerName(connection, screen.data->root) != "Openbox") return;
    // The first type openbox knows is the one it takes; the dialog type after it still says what
    // the window is to whoever reads the list.
    const std::vector<xcb_atom_t> atoms = InternAtoms(
        connection, {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DIALOG"});
    const auto window = static_cast<xcb_window_t>(frame->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms[0], XCB_ATOM_ATOM, 32, 2, &atoms[1]);
    xcb_flush(connection);
}
