// The designer window's formatting, arranging and replacing on a real display (Xvfb with a window
// manager, started by the test), walked as a new user would: the pictures of its steps are kept in
// ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFormatRoad.h"

#include "gui/Screenshot.h"

TEST(FormatRoadOnScreen, FormatArrangeReplaceAndUndoWithPictures) {
    TFormatRoad road;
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
