// The designer window's layout on a real display (Xvfb with a window manager, started by the
// test), walked as a new user would: a tool bar floated, the data tree moved under the inspector,
// the report tree hidden, and the window closed and opened again in the same arrangement. The
// pictures are kept in ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerLayoutRoad.h"

#include "gui/Screenshot.h"

TEST(DesignerLayoutOnScreen, FloatMoveHideAndFindItAgainWithPictures) {
    TDesignerLayoutRoad road;
    ASSERT_TRUE(AwaitWindow(road.Form.get()));
    AwaitWindowsPlaced();
    int shots = 0;
    road.Walk(
        [&](const String& name) {
            AwaitScreenAtRest();
            EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
            ++shots;
        },
        [] { AwaitWindowsPlaced(); });
    EXPECT_EQ(shots, 4);
}
