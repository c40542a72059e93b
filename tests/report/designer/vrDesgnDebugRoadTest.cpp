// The debugger's road on the designer window, played offscreen (the desktop tests play it on a
// real display and keep its pictures).
#include "DesignerDebugRoad.h"

TEST(DesignerDebugRoad, BreakpointStepEvaluateStopOffscreen) {
    TDebugRoadForm road;
    road.Walk([](const String&) {});
}
