// The component editors in the designer window on a real display (Xvfb with a window manager,
// started by the test), walked as a new user would: the pictures of its steps are kept in
// ScreenshotFolder() to be looked at, the last one the preview of the changed report.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/ComponentEditorsRoad.h"

#include "gui/Screenshot.h"
#include "report/vrPreview.h"

TEST(ComponentEditorsOnScreen, ItemsDoubleClicksDialogRowsAndThePreviewWithPictures) {
    TComponentEditorsRoad road;
    // The window opens with its tool windows docked; one of them may hold the focus.
    ASSERT_TRUE(WaitFor([&] { return road.Form->Visible(); }));
    AwaitWindowsPlaced();
    int shots = 0;
    auto shot = [&](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
        ++shots;
    };
    road.Walk(shot);
    EXPECT_EQ(shots, 10);

    road.Report->PreviewOptions()->Modal = false;
    road.Report->PreviewOptions()->Maximized = false;
    road.Report->ShowReport();
    auto* w = static_cast<TvrPreviewForm*>(road.Report->PreviewWindow());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Await("the preview's first page",
                      [&] { return !w->Preview()->Running() && w->Preview()->PageCount() >= 1; }));
    shot("editors_road_preview");
    ASSERT_TRUE(AwaitWindow(w));
    RealClick(w->CancelB); // 关闭
    Await("the preview to close", [&] { return road.Report->PreviewWindow() == nullptr; });
}
