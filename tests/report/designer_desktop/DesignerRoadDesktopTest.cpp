// The page workspace on a real display (Xvfb with a window manager, started by the test), walked
// as a new user would: the pictures of its steps are kept in ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerRoad.h"
#include "../designer/DesignerToolsRoad.h"

#include "gui/Screenshot.h"

TEST(DesignerRoadOnScreen, ANewUsersRoadWithPictures) {
    TDesignerRoadForm road;
    ASSERT_TRUE(AwaitWindow(road.Form.get()));
    AwaitWindowsPlaced();
    int shots = 0;
    road.Walk([&](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
        ++shots;
    });
    EXPECT_EQ(shots, 5);
}

TEST(DesignerRoadOnScreen, ToolsGuidesDropsPasteAndUndoWithPictures) {
    TToolsRoadForm road;
    ASSERT_TRUE(AwaitWindow(road.Designer.get()));
    AwaitWindowsPlaced();
    int shots = 0;
    road.Walk([&](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
        ++shots;
    });
    EXPECT_EQ(shots, 9);
}

// The same road through the designer window itself, opened by its report.
#include "../designer/DesignerWindowRoad.h"

TEST_F(DesignerWindowRoad, ANewUsersRoadThroughTheWindowWithPictures) {
    int shots = 0;
    Walk(
        [&](const String& name) {
            AwaitScreenAtRest();
            EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
            ++shots;
        },
        [] { AwaitWindowsPlaced(); });
    EXPECT_EQ(shots, 5);
}
