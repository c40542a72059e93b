// The splash's picture drawn without the toolkit: the background everywhere but where the lines'
// glyphs are, each line inside its own rectangle and aligned in it, a new text drawn anew.
#include "gui/SplashPainter.h"
#include "gui/NativeSplash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t SplashPainterBlue = 0x13458B; // TColor 0x8B4513 as 0x00RRGGBB
constexpr TRect TitleBounds(0, 60, 420, 110), StatusBounds(20, 180, 400, 200);

TSplashPainter SplashOf(const String& title, const String& status) {
    return TSplashPainter(420, 220, TColor(0x8B4513),
                          {{TitleBounds, "MS Sans Serif", -27, false, clWhite, taCenter, title},
                           {StatusBounds, "MS Sans Serif", -11, false, clWhite, taLeftJustify, status}});
}

// The smallest rectangle holding every pixel within the bounds that differs from the background
// (empty when none does).
TRect Ink(const TSplashPainter& painter, const TRect& bounds) {
    TRect ink(bounds.Right, bounds.Bottom, bounds.Left, bounds.Top);
    for (int y = bounds.Top; y < bounds.Bottom; ++y)
        for (int x = bounds.Left; x < bounds.Right; ++x)
            if (painter.Pixels()[static_cast<size_t>(y * painter.Width() + x)] != SplashPainterBlue) {
                ink.Left = std::min(ink.Left, x);
                ink.Top = std::min(ink.Top, y);
                ink.Right = std::max(ink.Right, x + 1);
                ink.Bottom = std::max(ink.Bottom, y + 1);
            }
    return ink.Right > ink.Left ? ink : TRect();
}

// Pixels nearer the text's white than the background (whose red and green are dark).
int LightPixels(const TSplashPainter& painter, const TRect& bounds) {
    int count = 0;
    for (int y = bounds.Top; y < bounds.Bottom; ++y)
        for (int x = bounds.Left; x < bounds.Right; ++x)
            count += ((painter.Pixels()[static_cast<size_t>(y * painter.Width() + x)] >> 8) & 0xFF) > 0xC0;
    return count;
}

TEST(SplashPainter, DrawsEachLineInsideItsRectangleOnTheBackground) {
    TSplashPainter painter = SplashOf("Orvanta物业管理软件(企业版)", "系统正在启动，请稍候 .....");
    painter.Paint();
    ASSERT_EQ(painter.Pixels().size(), 420u * 220u);
    const TRect title = Ink(painter, TitleBounds), status = Ink(painter, StatusBounds);
    // Both lines are drawn, Chinese characters included (the fallback face), in white.
    EXPECT_GT(title.Width(), 250);
    EXPECT_GT(status.Width(), 120);
    EXPECT_GT(LightPixels(painter, TitleBounds), 100);
    EXPECT_GT(LightPixels(painter, StatusBounds), 30);
    // Everything else is the background.
    int outside = 0;
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 420; ++x) {
            const bool inLine = (y >= TitleBounds.Top && y < TitleBounds.Bottom) ||
                                (y >= StatusBounds.Top && y < StatusBounds.Bottom && x >= StatusBounds.Left &&
                                 x < StatusBounds.Right);
            outside += !inLine && painter.Pixels()[static_cast<size_t>(y * 420 + x)] != SplashPainterBlue;
        }
    EXPECT_EQ(outside, 0);
    // The title is centred across its rectangle; the status line starts at its left edge and
    // hangs from the top of its rectangle.
    EXPECT_NEAR(title.Left + title.Width() / 2, 210, 3);
    EXPECT_LE(status.Left - StatusBounds.Left, 2);
    EXPECT_LE(status.Top - StatusBounds.Top, 4);
}

TEST(SplashPainter, ANewTextIsDrawnAnewAndAnEmptyOneLeavesTheBackground) {
    TSplashPainter painter = SplashOf("Orvanta", "正在连接数据库 .....");
    painter.Paint();
    const std::vector<uint32_t> before = painter.Pixels();
    const TRect titleBefore = Ink(painter, TitleBounds);
    // Only the changed line is drawn again, and only its rectangle is said to be new.
    EXPECT_TRUE(IsRectEmpty(painter.Paint()));
    painter.SetText(1, "连接成功，正在登录 ...");
    const TRect drawn = painter.Paint();
    EXPECT_EQ(drawn.Left, StatusBounds.Left);
    EXPECT_EQ(drawn.Top, StatusBounds.Top);
    EXPECT_EQ(drawn.Right, StatusBounds.Right);
    EXPECT_EQ(drawn.Bottom, StatusBounds.Bottom);
    EXPECT_NE(painter.Pixels(), before);
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 420; ++x)
            if (y < StatusBounds.Top || y >= StatusBounds.Bottom || x < StatusBounds.Left ||
                x >= StatusBounds.Right) {
                ASSERT_EQ(painter.Pixels()[static_cast<size_t>(y * 420 + x)],
                          before[static_cast<size_t>(y * 420 + x)]);
            }
    EXPECT_EQ(Ink(painter, TitleBounds).Left, titleBefore.Left);
    EXPECT_EQ(Ink(painter, TitleBounds).Right, titleBefore.Right);
    painter.SetText(1, "");
    painter.Paint();
    EXPECT_EQ(Ink(painter, StatusBounds).Width(), 0);
}

// A line wider than its rectangle is cut at its edges; a face nobody has installed falls back to
// one that is.
TEST(SplashPainter, CutsALineAtItsRectangleAndFallsBackForAnUnknownFace) {
    TSplashPainter painter(100, 40, clBlack,
                           {{TRect(10, 10, 60, 30), "No Such Face At All", -16, false, clWhite, taLeftJustify,
                             "WWWWWWWWWWWWWWWWWWWW"}});
    painter.Paint();
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool lit = painter.Pixels()[static_cast<size_t>(y * 100 + x)] != 0;
            (x >= 10 && x < 60 && y >= 10 && y < 30 ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

// The splash drawn without the toolkit shows only where the toolkit will draw on an X display.
TEST(NativeSplash, ShowsNothingWhereTheToolkitDoesNotDrawOnX) {
    struct TEnvironment {
        const char* Name;
        String Saved;
        bool Was;
    };
    TEnvironment saved[] = {
        {"DISPLAY", "", false}, {"QT_QPA_PLATFORM", "", false}, {"WAYLAND_DISPLAY", "", false}};
    for (TEnvironment& e : saved)
        if (const char* v = std::getenv(e.Name)) {
            e.Saved = v;
            e.Was = true;
        }
    const struct {
        const char* Display;
        const char* Platform;
        const char* Wayland;
    } cases[] = {
        {"", "", ""},              // no display at all
        {":0", "offscreen", ""},   // another platform chosen
        {":0", "wayland;xcb", ""}, // Wayland first
        {":0", "", "wayland-0"},   // a Wayland session, the toolkit's choice
        {"", "xcb", ""},           // X chosen, but no display named
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Display) + "|" + c.Platform + "|" + c.Wayland);
        const auto set = [](const char* name, const char* value) {
            if (*value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("DISPLAY", c.Display);
        set("QT_QPA_PLATFORM", c.Platform);
        set("WAYLAND_DISPLAY", c.Wayland);
        EXPECT_EQ(TNativeSplash::Show(420, 220, clBlack, {}), nullptr);
    }
    for (const TEnvironment& e : saved)
        if (e.Was)
            setenv(e.Name, e.Saved.c_str(), 1);
        else
            unsetenv(e.Name);
}

} // namespace
