// Built where the X client library and the program are (ORV_PROGRAM names the program).
#ifdef ORV_PROGRAM

#include "ProgramOnDisplay.h"

#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"

#include "rtl/FileUtils.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

const std::string LoginTitle = "登录窗口";

double MillisecondsSince(TDisplayClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TDisplayClock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

TVirtualDisplay::TVirtualDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return;
    FServer = fork();
    if (FServer == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (number.empty()) return;
    FName = ":" + number;
    FConnection = xcb_connect(FName.c_str(), nullptr);
    if (xcb_connection_has_error(FConnection)) return;
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &mask);
    FTitleAtom = Atom("_NET_WM_NAME");
    FReturnKey = KeycodeOf(0xff0d);
    xcb_flush(FConnection);
}

TVirtualDisplay::~TVirtualDisplay() {
    if (FConnection) xcb_disconnect(FConnection);
    if (FServer > 0) {
        kill(FServer, SIGTERM);
        waitpid(FServer, nullptr, 0);
    }
}

bool TVirtualDisplay::Running() const {
    return FConnection && !xcb_connection_has_error(FConnection) && FReturnKey;
}

xcb_window_t TVirtualDisplay::WaitForWindow(const std::string& title) {
    const auto end = TDisplayClock::now() + std::chrono::seconds(10);
    while (TDisplayClock::now() < end) {
        xcb_generic_event_t* event = xcb_poll_for_event(FConnection);
        if (!event) {
            pollfd p{xcb_get_file_descriptor(FConnection), POLLIN, 0};
            poll(&p, 1, 10);
            continue;
        }
        xcb_window_t mapped = 0;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        std::free(event);
        if (mapped && Title(mapped).rfind(title, 0) == 0) return mapped;
    }
    return 0;
}

void TVirtualDisplay::PressEnter(xcb_window_t window) {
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

xcb_atom_t TVirtualDisplay::Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

std::string TVirtualDisplay::Title(xcb_window_t window) {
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

xcb_keycode_t TVirtualDisplay::KeycodeOf(xcb_keysym_t keysym) {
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

TVirtualDisplay& Display() {
    static TVirtualDisplay display;
    return display;
}

TProgramFolder::TProgramFolder(const std::string& configIni, bool defaultDatabase) {
    const char* other = std::getenv("ORV_BENCH_PROGRAM");
    const std::filesystem::path built(other && *other ? other : ORV_PROGRAM);
    String pattern = (built.parent_path() / "bench_start_XXXXXX").string();
    FFolder = IncludeTrailingPathDelimiter(mkdtemp(pattern.data()));
    std::error_code error;
    std::filesystem::create_hard_link(built, Program(), error);
    if (error) std::filesystem::copy_file(built, Program(), error);
    if (defaultDatabase) CreateDefaultDatabase(FFolder + "data/");
    std::ofstream(FFolder + "config.ini") << configIni;
}

TProgramFolder::~TProgramFolder() {
    std::error_code error;
    std::filesystem::remove_all(FFolder, error);
}

TStarted Start(const String& program, const std::string& title, const String& home) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string variable = *v;
        if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            variable.rfind("ORVANTA_CONFIG_HOME=", 0) != 0)
            variables.push_back(variable);
    }
    variables.push_back("DISPLAY=" + Display().Name());
    variables.push_back("QT_QPA_PLATFORM=xcb");
    variables.push_back("ORVANTA_CONFIG_HOME=" + home);
    std::vector<char*> environment;
    for (std::string& v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);
    String path = program;
    char* arguments[] = {path.data(), nullptr};

    TStarted started;
    started.Began = TDisplayClock::now();
    // The process is made as a shell makes it (no copy of the benchmark's own memory).
    if (posix_spawn(&started.Pid, path.c_str(), nullptr, nullptr, arguments, environment.data()) != 0)
        return {};
    started.Window = Display().WaitForWindow(title);
    if (started.Window) started.Milliseconds = MillisecondsSince(started.Began);
    return started;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

double LogInToMainWindow(const TStarted& login) {
    if (!login.Window) return -1;
    // The keys reach the dialog after the events that showed it, with its name list focused and
    // filled before it was shown; the first Enter moves to the password before the second comes.
    Display().PressEnter(login.Window);
    Display().PressEnter(login.Window);
    if (!Display().WaitForWindow(ProductName)) return -1;
    return MillisecondsSince(login.Began);
}

#endif
