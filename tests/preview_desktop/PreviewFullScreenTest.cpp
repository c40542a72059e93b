// The preview's full screen on a real display (Xvfb with a window manager), as a user enters and
// leaves it: entered by its button or by F11, the window covers the whole screen with neither the
// window manager's title bar and border nor its own tool and status bars; left by Esc, by a double
// click on the page or by F11 again, it has its title bar, border, bars, place and size back. The
// next Esc closes the window. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../report/vrEngineFixture.h"

#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Screenshot.h"
#include "report/vrPreview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PreviewFullScreenDesktop : public EngineTest {};

enum class TEnter { Button, F11 };
enum class TLeave { Esc, DoubleClick, F11 };

struct TFullScreenWalk {
    const char* Name; // also the screenshots' suffix
    TEnter Enter;
    TLeave Leave;
    bool Maximized; // the preview opens maximised
};

const TFullScreenWalk FullScreenWalks[] = {
    {"button_esc", TEnter::Button, TLeave::Esc, false},
    {"key_esc", TEnter::F11, TLeave::Esc, false},
    {"key_double_click", TEnter::F11, TLeave::DoubleClick, false},
    {"button_key", TEnter::Button, TLeave::F11, false},
    {"maximized_button_double_click", TEnter::Button, TLeave::DoubleClick, true},
};

// The window manager's frame widths around the window, as it publishes them
// ("_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom").
String FrameExtents(TCustomForm* form) {
    const String line = XProp(WindowSystemId(form), "_NET_FRAME_EXTENTS");
    const size_t at = line.find("= ");
    return at == String::npos ? line : line.substr(at + 2, line.find('\n', at) - at - 2);
}

String RectText(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) +
           ", " + std::to_string(r.Bottom) + ")";
}

TEST_F(PreviewFullScreenDesktop, EscLeavesFullScreenAndTheNextEscClosesThePreview) {
    if (!RealInputAvailable()) GTEST_FAIL() << RealInputProblem();
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    Report->PreviewOptions()->Modal = false;
    const TRect wholeScreen(0, 0, Screen()->Width(), Screen()->Height());
    for (const TFullScreenWalk& walk : FullScreenWalks) {
        SCOPED_TRACE(walk.Name);
        Report->PreviewOptions()->Maximized = walk.Maximized;
        Report->ShowReport();
        auto* w = static_cast<TvrPreviewForm*>(Report->PreviewWindow());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(AwaitWindow(w));
        ASSERT_TRUE(Await("the report's three pages",
                          [&] { return !w->Preview()->Running() && w->Preview()->PageCount() == 3; }));
        // The window as the user had it: framed by the window manager with a title bar, and
        // smaller than the screen or maximised.
        const TRect frame = ShownFrameRect(w);
        const TRect bounds = w->BoundsRect();
        const String extents = FrameExtents(w);
        ASSERT_NE(extents, "0, 0, 0, 0");
        ASSERT_NE(extents, "");
        if (walk.Maximized) {
            ASSERT_EQ(w->WindowState(), wsMaximized);
        } else {
            ASSERT_LT(frame.Width(), wholeScreen.Width()) << RectText(frame);
        }
        ASSERT_EQ(GetShortHint(w->FullScreenBtn->Hint()), "全屏");

        if (walk.Enter == TEnter::F11)
            RealKey(VK_F11);
        else
            RealClick(w->FullScreenBtn);
        // Its page view takes the whole screen: no title bar, border, tool or status bar.
        const auto overTheScreen = [&] {
            return w->FullScreen() && ShownFrameRect(w) == wholeScreen && FrameExtents(w) == "0, 0, 0, 0" &&
                   w->ClientRect() == TRect(0, 0, wholeScreen.Width(), wholeScreen.Height());
        };
        EXPECT_TRUE(Await("the window over the whole screen without its frame", overTheScreen))
            << RectText(ShownFrameRect(w)) << " extents " << FrameExtents(w);
        EXPECT_FALSE(w->ToolBar->Visible());
        EXPECT_FALSE(w->StatusBar->Visible());
        EXPECT_EQ(w->Preview()->BoundsRect(), w->ClientRect());
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_preview_full_screen_" + walk.Name + ".png"));

        switch (walk.Leave) {
        case TLeave::Esc:
            RealKey(VK_ESCAPE);
            break;
        case TLeave::DoubleClick:
            RealDblClick(w->Preview()->Workspace(), 200, 200);
            break;
        case TLeave::F11:
            RealKey(VK_F11);
            break;
        }
        const auto asBefore = [&] {
            return !w->FullScreen() && ShownFrameRect(w) == frame && w->BoundsRect() == bounds &&
                   FrameExtents(w) == extents;
        };
        EXPECT_TRUE(Await("the window back in its frame, place and size", asBefore))
            << RectText(ShownFrameRect(w)) << " extents " << FrameExtents(w) << ", before " << RectText(frame)
            << " extents " << extents;
        ASSERT_EQ(Report->PreviewWindow(), w) << "leaving full screen closed the preview";
        EXPECT_TRUE(w->Visible());
        EXPECT_TRUE(w->ToolBar->Visible());
        EXPECT_TRUE(w->StatusBar->Visible());
        EXPECT_TRUE(w->Active());
        EXPECT_EQ(w->WindowState(), walk.Maximized ? wsMaximized : wsNormal);
        AwaitScreenAtRest();
        EXPECT_TRUE(
            SaveScreenAsPng(ScreenshotFolder() + "report_preview_left_full_screen_" + walk.Name + ".png"));

        RealKey(VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return Report->PreviewWindow() == nullptr; })) << "the next Esc";
        if (Report->PreviewWindow()) return;
    }
}

} // namespace
