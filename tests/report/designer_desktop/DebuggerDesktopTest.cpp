// The debugger's road on a real display (Xvfb with a window manager, started by the test): a
// breakpoint, a run, a step, an evaluation and a stop on the designer's code page; the pictures
// of its steps are kept in ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerDebugRoad.h"

#include "gui/Screenshot.h"

TEST(DebuggerOnScreen, BreakpointStepEvaluateStopWithPictures) {
    TDebugRoadForm road;
    ASSERT_TRUE(AwaitWindow(road.Form));
    AwaitWindowsPlaced();
    int shots = 0;
    road.Walk([&](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
        ++shots;
    });
    EXPECT_EQ(shots, 5);
}
