// The preview's full screen on a real display (Xvfb with a window manager), as a user leaves it:
// entered by its button or by F11, Esc leaves full screen and the window stays with its bars; the
// next Esc closes the window. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../report/vrEngineFixture.h"

#include "gui/ComCtrls.h"
#include "gui/Screenshot.h"
#include "report/vrPreview.h"

#include <gtest/gtest.h>

namespace {

class PreviewFullScreenDesktop : public EngineTest {};

TEST_F(PreviewFullScreenDesktop, EscLeavesFullScreenAndTheNextEscClosesThePreview) {
    if (!RealInputAvailable()) GTEST_FAIL() << RealInputProblem();
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    Report->PreviewOptions()->Modal = false;
    Report->PreviewOptions()->Maximized = false;
    const bool byKey[] = {false, true};
    for (const bool key : byKey) {
        const String name = key ? "F11" : "the full-screen button";
        Report->ShowReport();
        auto* w = static_cast<TvrPreviewForm*>(Report->PreviewWindow());
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(AwaitWindow(w)) << name;
        ASSERT_TRUE(WaitFor([&] { return !w->Preview()->Running() && w->Preview()->PageCount() == 3; })) << name;
        if (key)
            RealKey(VK_F11);
        else
            RealClick(w->FullScreenBtn);
        ASSERT_TRUE(WaitFor([&] { return w->FullScreen() && !w->ToolBar->Visible(); })) << name;
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_preview_full_screen_" + (key ? "key" : "button") +
                                    ".png"));

        RealKey(VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return !w->FullScreen(); })) << name << ": Esc left full screen";
        ASSERT_EQ(Report->PreviewWindow(), w) << name << ": Esc closed the preview";
        EXPECT_TRUE(w->Visible()) << name;
        EXPECT_TRUE(w->ToolBar->Visible()) << name;
        EXPECT_TRUE(w->StatusBar->Visible()) << name;
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_preview_left_full_screen_" +
                                    (key ? "key" : "button") + ".png"));

        RealKey(VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return Report->PreviewWindow() == nullptr; })) << name << ": the next Esc";
        if (Report->PreviewWindow()) return;
    }
}

} // namespace
