/*
 * Starts an XCB connection that subscribes to map events on the root window, then finds windows by
 * title and sends them key events. The constructor fetches the root, the title atom and the Return
 * keycode once, and the later calls rely on them. Only windows mapped after that subscription are
 * reported, so a watch must exist before the window it waits for appears.
 */
#include "DisplayWatch.h"

#include "app/core/PubUnit.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <thread>

const std::string LoginTitle = "登录窗口";

TDisplayWatch::TDisplayWatch(const std::string& display) {
    FConnection = xcb_connect(display.c_str(), nullptr);
    // On a failed connection the remaining fields stay 0, so Connected() returns false.
    if (xcb_connection_has_error(FConnection)) return;
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &mask);
    FTitleAtom = Atom("_NET_WM_NAME");
    FReturnKey = KeycodeOf(0xff0d);
    xcb_flush(FConnection);
}

TDisplayWatch::~TDisplayWatch() {
    if (FConnection) xcb_disconnect(FConnection);
}

bool TDisplayWatch::Connected() const {
    // A keyboard mapping without Return leaves FReturnKey at 0, which also counts as not
    // connected, since PressEnter would have no key to send.
    return FConnection && !xcb_connection_has_error(FConnection) && FReturnKey;
}

xcb_window_t TDisplayWatch::WaitForWindow(const std::string& title, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < end) {
        xcb_generic_event_t* event = xcb_poll_for_event(FConnection);
        if (!event) {
            pollfd p{xcb_get_file_descriptor(FConnection), POLLIN, 0};
            // Sleeps at most 10 ms at a time, so the deadline is checked again even when no event
            // arrives.
            poll(&p, 1, 10);
            continue;
        }
        xcb_window_t mapped = 0;
        // The mask drops the top bit, which marks events sent by another client.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        std::free(event);
        // Position 0 makes this a prefix test; a window with another title is dropped and the wait
        // goes on.
        if (mapped && Title(mapped).rfind(title, 0) == 0) return mapped;
    }
    return 0;
}

void TDisplayWatch::PressEnter(xcb_window_t window) {
    for (const bool press : {true, false}) {
        xcb_key_press_event_t key{};
        key.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        key.detail = FReturnKey;
        key.root = FRoot;
        key.event = window;
        key.same_screen = 1;
        xcb_send_event(FConnection, 1, window, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&key));
    }
    xcb_flush(FConnection);
}

xcb_atom_t TDisplayWatch::Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

std::string TDisplayWatch::Title(xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, window, FTitleAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr);
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return title;
}

// Keysyms lie in one flat array, a fixed number per keycode. With min_keycode 8 and 7 keysyms per
// keycode, a match at index 196 gives 8 + 196 / 7 = 36. The first match wins, and 0 means none.
xcb_keycode_t TDisplayWatch::KeycodeOf(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(FConnection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        FConnection, xcb_get_keyboard_mapping(FConnection, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i)
            if (keysyms[i] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + i / reply->keysyms_per_keycode);
        std::free(reply);
    }
    return found;
}

xcb_window_t LogInAsRememberedOperator(TDisplayWatch& watch, xcb_window_t login, std::chrono::milliseconds wait,
                                       std::chrono::milliseconds settle) {
    if (!login) return 0;
    for (int key = 0; key < 2; ++key) {
        std::this_thread::sleep_for(settle);
        watch.PressEnter(login);
    }
    // This wait begins after both pauses: with settle at 3 s and wait at 60 s, the call can last
    // about 66 s.
    return watch.WaitForWindow(ProductName, wait);
}
