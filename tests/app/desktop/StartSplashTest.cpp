// The start's splash on a real display with a window manager (Xvfb and openbox, started by the
// test): drawn straight on the display without the toolkit, a borderless splash window centred on
// the screen, in the splash's colour with its title and status line; a new status line drawn at
// once and shown for the time asked; the window gone with the splash.
#include "XServer.h"

#include "app/core/uFrmSplash.h"

#include "gui/Display.h"
#include "gui/NativeSplash.h"
#include "rtl/ScopeGuards.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr uint32_t SplashBlue = 0x13458B; // the splash's colour as the display's pixels have it

const TSplashLine TitleLine{TRect(0, 60, 420, 110),       "MS Sans Serif", -27, false, clWhite, taCenter,
                            "Orvanta物业管理软件(企业版)"};
const TSplashLine StatusLine{TRect(20, 180, 400, 200),    "MS Sans Serif", -11, false, clWhite, taLeftJustify,
                             "系统正在启动，请稍候 ....."};

// A splash of the start's size and colour with the lines, shown and drawn.
std::unique_ptr<TNativeSplash> ShownSplash(std::vector<TSplashLine> lines) {
    auto splash = TNativeSplash::Show(420, 220, TColor(0x8B4513), std::move(lines));
    if (splash) splash->WaitShownFor(std::chrono::milliseconds(0));
    return splash;
}

// The window's pixels (0x00RRGGBB, rows from the top) as the display shows them.
class TWindowPixels {
public:
    explicit TWindowPixels(unsigned window) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (geometry) {
            FWidth = geometry->width;
            FHeight = geometry->height;
            std::free(geometry);
            xcb_get_image_reply_t* image = xcb_get_image_reply(
                connection,
                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                              static_cast<uint16_t>(FWidth), static_cast<uint16_t>(FHeight), ~0u),
                nullptr);
            if (image) {
                const uint32_t* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
                FPixels.assign(data, data + static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
                for (uint32_t& p : FPixels)
                    p &= 0xFFFFFF;
                std::free(image);
            }
        }
        xcb_disconnect(connection);
    }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Read() const { return !FPixels.empty(); }
    // Outside the window (or when nothing could be read) a colour no pixel has.
    uint32_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < FWidth && y < FHeight && Read()
                   ? FPixels[static_cast<size_t>(y * FWidth + x)]
                   : 0xFF000000u;
    }
    // Pixels within the rectangle that are not the background.
    int Ink(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += At(x, y) != SplashBlue;
        return count;
    }
    std::vector<uint32_t> Row(int left, int top, int right, int bottom) const {
        std::vector<uint32_t> part;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                part.push_back(At(x, y));
        return part;
    }

private:
    int FWidth = 0, FHeight = 0;
    std::vector<uint32_t> FPixels;
};

String Hex(unsigned id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

// What xwininfo says of the window ("" once the window is gone).
String WindowInfo(unsigned id) {
    FILE* pipe = popen(("xwininfo -id " + Hex(id) + " 2>/dev/null").c_str(), "r");
    String text;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    if (pipe) pclose(pipe);
    return text;
}

int InfoNumber(const String& info, const String& label) {
    const size_t at = info.find(label);
    return at == String::npos ? -1 : std::atoi(info.c_str() + at + label.size());
}

// True once no splash window is left on the display (within the walks' deadline): each test starts
// on a display without the last test's splash.
bool NoSplashLeft() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WalkDeadlineMs);
    while (std::chrono::steady_clock::now() < end) {
        FILE* pipe = popen("xwininfo -root -tree 2>/dev/null", "r");
        String text;
        char buffer[256];
        while (pipe && fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        if (pipe) pclose(pipe);
        if (text.find("\"orvanta\": (\"orvanta\" \"orvanta\")  420x220") == String::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class StartSplash : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(NoSplashLeft()); }
};

TEST_F(StartSplash, IsDrawnWithoutTheToolkitCentredAndBorderless) {
    std::unique_ptr<TStartSplash> start = TStartSplash::Show();
    EXPECT_TRUE(start->DrawnWithoutToolkit());
    start.reset();
    ASSERT_TRUE(NoSplashLeft());

    auto splash = ShownSplash({TitleLine, StatusLine});
    ASSERT_NE(splash, nullptr);
    const unsigned id = splash->WindowId();
    ASSERT_NE(id, 0u);
    const String info = WindowInfo(id);
    EXPECT_NE(info.find("IsViewable"), String::npos) << info;
    EXPECT_EQ(InfoNumber(info, "Width: "), 420);
    EXPECT_EQ(InfoNumber(info, "Height: "), 220);
    EXPECT_EQ(InfoNumber(info, "Absolute upper-left X: "), (1366 - 420) / 2);
    EXPECT_EQ(InfoNumber(info, "Absolute upper-left Y: "), (768 - 220) / 2);
    EXPECT_NE(XProp(Hex(id), "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_SPLASH"), String::npos);
    // No frame: the motif hints give the decorations, and there are none.
    EXPECT_NE(XProp(Hex(id), "_MOTIF_WM_HINTS").find("0x2, 0x0, 0x0"), String::npos)
        << XProp(Hex(id), "_MOTIF_WM_HINTS");

    const TWindowPixels shown(id);
    ASSERT_TRUE(shown.Read());
    EXPECT_EQ(shown.At(0, 0), SplashBlue);
    EXPECT_EQ(shown.At(419, 219), SplashBlue);
    EXPECT_GT(shown.Ink(0, 60, 420, 110), 200);  // the title
    EXPECT_GT(shown.Ink(20, 180, 400, 200), 60); // the status line
    EXPECT_EQ(shown.Ink(0, 0, 420, 60), 0);
    EXPECT_EQ(shown.Ink(0, 120, 420, 175), 0);
}

TEST_F(StartSplash, ANewStatusLineIsDrawnAndShownForTheTimeAsked) {
    auto splash = ShownSplash({StatusLine});
    ASSERT_NE(splash, nullptr);
    const unsigned id = splash->WindowId();
    const std::vector<uint32_t> before = TWindowPixels(id).Row(20, 180, 400, 200);
    const auto set = std::chrono::steady_clock::now();
    splash->SetText(0, "连接成功，正在登录 ...");
    splash->WaitShownFor(std::chrono::milliseconds(20));
    EXPECT_GE(std::chrono::steady_clock::now() - set, std::chrono::milliseconds(20));
    const TWindowPixels after(id);
    EXPECT_NE(after.Row(20, 180, 400, 200), before);
    EXPECT_GT(after.Ink(20, 180, 400, 200), 60);
    // The window goes with the splash.
    splash.reset();
    EXPECT_EQ(WindowInfo(id).find("IsViewable"), String::npos);
}

// A splash after another one in the same process has a window of its own, though its connection
// is given the last one's id range, and the window manager shows it.
TEST_F(StartSplash, ASecondSplashHasAWindowOfItsOwn) {
    auto first = ShownSplash({StatusLine});
    ASSERT_NE(first, nullptr);
    const unsigned firstId = first->WindowId();
    first.reset();
    ASSERT_TRUE(NoSplashLeft());
    auto second = ShownSplash({StatusLine});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->WindowId(), firstId);
    EXPECT_NE(WindowInfo(second->WindowId()).find("IsViewable"), String::npos);
}

// Drawn again when the display asks: a window laid over it and taken away leaves it whole.
TEST_F(StartSplash, IsDrawnAgainWhenUncovered) {
    auto splash = ShownSplash({TitleLine});
    ASSERT_NE(splash, nullptr);
    const unsigned id = splash->WindowId();
    const TWindowPixels first(id);
    ASSERT_TRUE(first.Read());
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t cover = xcb_generate_id(connection);
    const uint32_t values[] = {0xFFFFFF, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root, 400, 250, 560, 260, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, cover);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    xcb_destroy_window(connection, cover);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    // Drawn again once the display has told the splash (on a busy machine that takes a while).
    std::vector<uint32_t> again;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WalkDeadlineMs);
    while (again != first.Row(0, 0, 420, 220) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        again = TWindowPixels(id).Row(0, 0, 420, 220);
    }
    EXPECT_EQ(again, first.Row(0, 0, 420, 220));
}

// The connection that found the display answering is handed over once, alive; the splash shown
// after the check takes it, and its window is gone when the splash is, though the splash's end
// waits for no answer from the display.
TEST_F(StartSplash, TakesTheConnectionTheDisplayCheckOpened) {
    ASSERT_EQ(DisplayProblem(), String());
    int screen = -1;
    xcb_connection_t* checked = TakeCheckedXDisplay(screen);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(xcb_connection_has_error(checked), 0);
    EXPECT_EQ(screen, 0);
    int again = -1;
    EXPECT_EQ(TakeCheckedXDisplay(again), nullptr);
    xcb_disconnect(checked);

    // Where the toolkit tries another platform first, the splash is not drawn on X: nothing is kept.
    {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const bool wasSet = platform != nullptr;
        const std::string platformBefore = wasSet ? platform : "";
        // Put back however this ends, for the walks after it.
        const TScopeExit putBack([&] {
            if (wasSet)
                setenv("QT_QPA_PLATFORM", platformBefore.c_str(), 1);
            else
                unsetenv("QT_QPA_PLATFORM");
        });
        setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
        ASSERT_FALSE(ToolkitDrawsOnX());
        EXPECT_EQ(DisplayProblem(), String()); // X answers after Wayland
        EXPECT_EQ(TakeCheckedXDisplay(again), nullptr);
    }

    ASSERT_EQ(DisplayProblem(), String());
    auto splash = ShownSplash({StatusLine});
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(TakeCheckedXDisplay(again), nullptr); // the splash took it
    const unsigned id = splash->WindowId();
    splash->SetText(0, "连接成功，正在登录 .....");
    splash.reset();
    EXPECT_EQ(WindowInfo(id).find("IsViewable"), String::npos);
}

} // namespace
