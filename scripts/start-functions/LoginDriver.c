// Drives the program's start on an X display as the start benchmark does: waits for the login
// window, presses Enter twice (the remembered operator admin, the empty password) and waits for
// the main window. Usage: LoginDriver DISPLAY SECONDS (the longest wait for each window; a
// program run under valgrind takes tens of seconds). Exits 0 once the main window is mapped.
#include <xcb/xcb.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// main fills these before the first wait, the connection first because the other three are asked
// of it.
static xcb_connection_t* connection;
static xcb_window_t root;
static xcb_atom_t titleAtom;
static xcb_keycode_t returnKey;

// The 0 for only_if_exists makes the server create a name it doesn't know yet; a failed reply
// gives atom 0.
static xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), NULL);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    free(reply);
    return atom;
}

// The property's value has no terminating zero, so its length is checked before the bytes are
// compared. The 256 counts four-byte units, so at most 1024 bytes are fetched; a window without
// the property yields 0.
static int TitleStartsWith(xcb_window_t window, const char* text) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, titleAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), NULL);
    int starts = 0;
    if (reply) {
        const int length = xcb_get_property_value_length(reply);
        starts = length >= (int)strlen(text) && memcmp(xcb_get_property_value(reply), text, strlen(text)) == 0;
        free(reply);
    }
    return starts;
}

// Takes map events in the order they arrive and reads each window's title at that moment, so a
// window titled only later is passed over. Returns 0 when the time runs out.
static xcb_window_t WaitForWindow(const char* title, int seconds) {
    const time_t end = time(NULL) + seconds;
    while (time(NULL) < end) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            // Reached only once xcb's own queue is empty, since events already read from the
            // socket would not wake poll. The 10 ms limit lets the loop look at the deadline
            // again.
            struct pollfd p = {xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&p, 1, 10);
            continue;
        }
        xcb_window_t mapped = 0;
        // The top bit of the type only marks events sent by another client, so it is masked off.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) mapped = ((xcb_map_notify_event_t*)event)->window;
        free(event);
        if (mapped && TitleStartsWith(mapped, title)) return mapped;
    }
    return 0;
}

static void PressEnter(xcb_window_t window) {
    for (int press = 1; press >= 0; --press) {
        xcb_key_press_event_t key;
        memset(&key, 0, sizeof key);
        key.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        key.detail = returnKey;
        key.root = root;
        key.event = window;
        key.same_screen = 1;
        // Sent events go to whoever selected key events on the window; with propagation on, they
        // climb to its ancestors when nobody did.
        xcb_send_event(connection, 1, window, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       (const char*)&key);
    }
    xcb_flush(connection);
}

static xcb_keycode_t KeycodeOf(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, (uint8_t)count), NULL);
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        // The reply is one flat array with keysyms_per_keycode entries for each keycode. With a
        // lowest keycode of 8 and 4 entries each, a match at i = 112 gives 8 + 112 / 4 = 36.
        for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i)
            if (keysyms[i] == keysym) found = (xcb_keycode_t)(setup->min_keycode + i / reply->keysyms_per_keycode);
        free(reply);
    }
    return found;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: LoginDriver DISPLAY SECONDS\n");
        return 2;
    }
    connection = xcb_connect(argv[1], NULL);
    if (xcb_connection_has_error(connection)) return 2;
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Makes the server report the mapping of the root's direct children. Windows mapped before
    // this request are not reported, so it must come before the program shows its login window.
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    titleAtom = Atom("_NET_WM_NAME");
    returnKey = KeycodeOf(0xff0d);
    xcb_flush(connection);
    const int seconds = atoi(argv[2]);
    const xcb_window_t login = WaitForWindow("登录窗口", seconds);
    if (!login) {
        fprintf(stderr, "the login window did not show\n");
        return 1;
    }
    // The login dialog takes keys once it has settled (slowly under valgrind).
    sleep(3);
    PressEnter(login);
    sleep(1);
    PressEnter(login);
    // A window mapped during the pauses above is not missed: its event stays queued until this
    // wait reads it.
    if (!WaitForWindow("Orvanta物业管理软件 ", seconds)) {
        fprintf(stderr, "the main window did not show\n");
        return 1;
    }
    return 0;
}
