#include "gui/NativeSplash.h"

#include "gui/Display.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

// The rectangle of the primary monitor (the whole screen where the display has no such notion).
void PrimaryMonitor(xcb_connection_t* connection, const xcb_screen_t& screen, int& x, int& y, int& width,
                    int& height) {
    x = 0;
    y = 0;
    width = screen.width_in_pixels;
    height = screen.height_in_pixels;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present) return;
    xcb_randr_get_output_primary_reply_t* primary = xcb_randr_get_output_primary_reply(
        connection, xcb_randr_get_output_primary(connection, screen.root), nullptr);
    const xcb_randr_output_t output = primary ? primary->output : 0;
    std::free(primary);
    if (!output) return;
    xcb_randr_get_output_info_reply_t* info = xcb_randr_get_output_info_reply(
        connection, xcb_randr_get_output_info(connection, output, XCB_CURRENT_TIME), nullptr);
    const xcb_randr_crtc_t crtc = info ? info->crtc : 0;
    std::free(info);
    if (!crtc) return;
    xcb_randr_get_crtc_info_reply_t* geometry = xcb_randr_get_crtc_info_reply(
        connection, xcb_randr_get_crtc_info(connection, crtc, XCB_CURRENT_TIME), nullptr);
    if (geometry && geometry->width > 0 && geometry->height > 0) {
        x = geometry->x;
        y = geometry->y;
        width = geometry->width;
        height = geometry->height;
    }
    std::free(geometry);
}

// The screen's own visual when its pixels are 32-bit words of 8-bit red, green and blue, the
// kind the picture is drawn in.
bool DrawableVisual(const xcb_setup_t* setup, const xcb_screen_t& screen) {
    if (screen.root_depth != 24) return false;
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) thirtyTwoBits = f.data->bits_per_pixel == 32;
    if (!thirtyTwoBits) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen.root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
                       v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    return false;
}

} // namespace

struct TNativeSplash::TImpl {
    xcb_connection_t* Connection = nullptr;
    const xcb_screen_t* Screen = nullptr;
    TSplashPainter Painter;
    xcb_gcontext_t Graphics = 0;
    int Wake = -1; // an event counter the caller's thread rings
    std::thread Thread;
    std::atomic<unsigned> Window{0};

    std::mutex Lock;
    std::condition_variable Drawn;
    std::vector<String> Texts;              // under Lock
    unsigned Version = 1, DrawnVersion = 0; // the first texts are the first version
    std::chrono::steady_clock::time_point DrawnAt;
    bool Closing = false, Failed = false;

    TImpl(int width, int height, TColor background, std::vector<TSplashLine> lines)
        : Painter(width, height, background, lines) {
        for (const TSplashLine& line : lines)
            Texts.push_back(line.Text);
    }
    ~TImpl() {
        if (Connection) xcb_disconnect(Connection);
        if (Wake >= 0) close(Wake);
    }
    void Run();
    void CreateWindow();
    void PutPicture(const TRect& part);
    void MarkDrawn(unsigned version, bool failed);
    // Wakes the thread to look at what changed.
    void Ring() {
        const uint64_t one = 1;
        if (write(Wake, &one, sizeof one) < 0) {
            // The counter is far from overflowing: the thread is awake already.
        }
    }
};

std::unique_ptr<TNativeSplash> TNativeSplash::Show(int width, int height, TColor background,
                                                   std::vector<TSplashLine> lines) {
    if (!ToolkitDrawsOnX()) return nullptr;
    auto impl = std::make_unique<TImpl>(width, height, background, std::move(lines));
    int screenNumber = 0;
    // The connection that saw the display answer, where the start checked it; else a new one.
    impl->Connection = TakeCheckedXDisplay(screenNumber);
    if (!impl->Connection) impl->Connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(impl->Connection)) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(impl->Connection);
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem || !DrawableVisual(setup, *screens.data)) return nullptr;
    impl->Screen = screens.data;
    impl->Wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (impl->Wake < 0) return nullptr;
    TImpl* running = impl.get();
    try {
        impl->Thread = std::thread([running] { running->Run(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return std::unique_ptr<TNativeSplash>(new TNativeSplash(std::move(impl)));
}

TNativeSplash::TNativeSplash(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl)) {}

TNativeSplash::~TNativeSplash() {
    {
        std::lock_guard<std::mutex> guard(FImpl->Lock);
        FImpl->Closing = true;
    }
    FImpl->Ring();
    FImpl->Thread.join();
}

void TNativeSplash::SetText(size_t line, const String& text) {
    {
        std::lock_guard<std::mutex> guard(FImpl->Lock);
        if (line >= FImpl->Texts.size()) return;
        FImpl->Texts[line] = text;
        ++FImpl->Version;
    }
    FImpl->Ring();
}

void TNativeSplash::WaitShownFor(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> guard(FImpl->Lock);
    // A window manager that does not show the window in a second is not waited for longer: the
    // start goes on without its splash.
    const bool drawn = FImpl->Drawn.wait_for(guard, std::chrono::seconds(1), [this] {
        return FImpl->Failed || FImpl->DrawnVersion == FImpl->Version;
    });
    if (!drawn || FImpl->Failed) return;
    const auto until = FImpl->DrawnAt + time;
    guard.unlock();
    std::this_thread::sleep_until(until);
}

unsigned TNativeSplash::WindowId() const {
    return FImpl->Window.load();
}

void TNativeSplash::TImpl::MarkDrawn(unsigned version, bool failed) {
    {
        std::lock_guard<std::mutex> guard(Lock);
        DrawnVersion = version;
        DrawnAt = std::chrono::steady_clock::now();
        Failed = Failed || failed;
    }
    Drawn.notify_all();
}

namespace {

// The atoms named, asked for in one round.
std::vector<xcb_atom_t> Atoms(xcb_connection_t* connection, std::initializer_list<const char*> names) {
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

} // namespace

// The window: the splash's colour from the moment it maps, no frame, a splash to the window
// manager, centred on the primary monitor.
void TNativeSplash::TImpl::CreateWindow() {
    int left, top, monitorWidth, monitorHeight;
    PrimaryMonitor(Connection, *Screen, left, top, monitorWidth, monitorHeight);
    const int x = left + (monitorWidth - Painter.Width()) / 2,
              y = top + (monitorHeight - Painter.Height()) / 2;
    // Each splash of the process takes ids of its own: it passes over the two (its window and its
    // graphics context) each earlier splash took. A new connection is often given the id range of
    // one that just ended, so a second splash would have the first one's window id; a window
    // manager that has not let go of that window yet takes the new one for it, and never shows it.
    constexpr unsigned IdsPerSplash = 2;
    static std::atomic<unsigned> splashesBefore{0};
    for (unsigned skip = splashesBefore.fetch_add(1) * IdsPerSplash; skip > 0; --skip)
        xcb_generate_id(Connection);
    const xcb_window_t window = xcb_generate_id(Connection);
    const uint32_t attributes[] = {Painter.Background(),
                                   XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    const uint16_t width = static_cast<uint16_t>(Painter.Width()),
                   height = static_cast<uint16_t>(Painter.Height());
    xcb_create_window(Connection, XCB_COPY_FROM_PARENT, window, Screen->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      Screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, attributes);
    const std::vector<xcb_atom_t> atoms =
        Atoms(Connection, {"_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_SPLASH",
                           "_MOTIF_WM_HINTS", "_NET_WM_PID"});
    const auto property = [&](xcb_atom_t name, xcb_atom_t type, uint8_t format, uint32_t count,
                              const void* data) {
        if (name != XCB_ATOM_NONE && type != XCB_ATOM_NONE)
            xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, window, name, type, format, count, data);
    };
    const char name[] = "orvanta";
    property(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    property(atoms[0], atoms[1], 8, sizeof name - 1, name);
    const char windowClass[] = "orvanta\0orvanta";
    property(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof windowClass, windowClass);
    property(atoms[2], XCB_ATOM_ATOM, 32, 1, &atoms[3]);
    // Motif hints: the decorations field is given, and it asks for none.
    const uint32_t motif[5] = {2, 0, 0, 0, 0};
    property(atoms[4], atoms[4], 32, 5, motif);
    const uint32_t pid = static_cast<uint32_t>(getpid());
    property(atoms[5], XCB_ATOM_CARDINAL, 32, 1, &pid);
    // Size hints: the position and size are the program's own, and the size is fixed.
    uint32_t hints[18] = {};
    hints[0] = 1 | 2 | 4 | 8 | 16 | 32; // user and program position and size, minimum, maximum
    hints[1] = static_cast<uint32_t>(x);
    hints[2] = static_cast<uint32_t>(y);
    hints[3] = hints[5] = hints[7] = width;
    hints[4] = hints[6] = hints[8] = height;
    property(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    Graphics = xcb_generate_id(Connection);
    xcb_create_gc(Connection, Graphics, window, 0, nullptr);
    xcb_map_window(Connection, window);
    xcb_flush(Connection);
    Window = window;
}

// A part of the picture into the window, in strips as large as a request may be.
void TNativeSplash::TImpl::PutPicture(const TRect& part) {
    const std::vector<uint32_t>& pixels = Painter.Pixels();
    const int width = part.Width();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t requestBytes = static_cast<size_t>(xcb_get_maximum_request_length(Connection)) * 4;
    const int rowsPerRequest = static_cast<int>(std::max<size_t>(1, (requestBytes - 64) / rowBytes));
    const bool swap = xcb_get_setup(Connection)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // Whole rows lie side by side in the picture and go as they are; a narrower part (a status
    // line) is gathered row by row.
    const bool wholeRows = width == Painter.Width() && !swap;
    std::vector<uint32_t> strip;
    for (int top = part.Top; top < part.Bottom; top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, part.Bottom - top);
        const uint32_t* data = pixels.data() + static_cast<ptrdiff_t>(top) * Painter.Width() + part.Left;
        if (!wholeRows) {
            strip.clear();
            for (int y = 0; y < rows; ++y, data += Painter.Width())
                strip.insert(strip.end(), data, data + width);
            if (swap)
                for (uint32_t& p : strip)
                    p = __builtin_bswap32(p);
            data = strip.data();
        }
        xcb_put_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, Graphics, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(rows), static_cast<int16_t>(part.Left), static_cast<int16_t>(top),
                      0, 24, static_cast<uint32_t>(static_cast<size_t>(rows) * rowBytes),
                      reinterpret_cast<const uint8_t*>(data));
    }
}

void TNativeSplash::TImpl::Run() {
    CreateWindow();
    const TRect whole(0, 0, Painter.Width(), Painter.Height());
    unsigned painted = ~0u;
    // What of the picture goes to the window: all of it once the display shows the window (a
    // window manager maps it in its own time), what the display asks for again, and what was
    // drawn anew.
    bool mapped = false;
    TRect toPut;
    const auto add = [&toPut](const TRect& part) {
        if (IsRectEmpty(toPut))
            toPut = part;
        else if (!IsRectEmpty(part))
            UnionRect(toPut, toPut, part);
    };
    while (true) {
        unsigned version;
        bool closing;
        {
            std::lock_guard<std::mutex> guard(Lock);
            closing = Closing;
            version = Version;
            if (version != painted)
                for (size_t i = 0; i < Texts.size(); ++i)
                    Painter.SetText(i, Texts[i]);
        }
        if (version != painted) {
            add(Painter.Paint());
            painted = version;
        }
        // Events the last round trip left in the library's queue come first.
        while (xcb_generic_event_t* event = xcb_poll_for_event(Connection)) {
            switch (event->response_type & 0x7F) {
            case XCB_EXPOSE: {
                const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
                add(TRect(expose->x, expose->y, expose->x + expose->width, expose->y + expose->height));
                mapped = true;
                break;
            }
            case XCB_MAP_NOTIFY:
                add(whole);
                mapped = true;
                break;
            case XCB_UNMAP_NOTIFY:
                mapped = false;
                break;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(Connection)) break;
        if (mapped && !IsRectEmpty(toPut)) {
            TRect part;
            if (IntersectRect(part, toPut, whole)) PutPicture(part);
            toPut = TRect();
            // The last text set is drawn before the window goes: the display takes the requests
            // of one connection in order, so nobody needs to wait for it.
            if (closing) break;
            // A round trip: the display has drawn the picture when the answer comes.
            std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
            MarkDrawn(painted, false);
            continue;
        }
        if (closing) break;
        pollfd waits[2] = {{xcb_get_file_descriptor(Connection), POLLIN, 0}, {Wake, POLLIN, 0}};
        if (poll(waits, 2, -1) > 0 && (waits[1].revents & POLLIN)) {
            uint64_t count;
            if (read(Wake, &count, sizeof count) < 0) {
                // Rung and read by nobody else: nothing to do.
            }
        }
    }
    // Sent, not waited for: the window goes once the display reads the requests, before the
    // connection's end (which would take the window with it anyway).
    if (!xcb_connection_has_error(Connection)) {
        xcb_destroy_window(Connection, Window.load());
        xcb_free_gc(Connection, Graphics);
        xcb_flush(Connection);
    }
    // Nothing is drawn any more: whoever waits for a picture stops waiting.
    MarkDrawn(painted, true);
}
