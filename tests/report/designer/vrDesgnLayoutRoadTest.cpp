// The designer window's layout road without a display: a tool bar floated, a docked window
// moved and one hidden, the window closed and opened again in the same arrangement.
#include "DesignerLayoutRoad.h"

#include "gui/Forms.h"

TEST(DesignerLayoutRoad, FloatMoveHideAndFindItAgain) {
    TDesignerLayoutRoad road;
    int shots = 0;
    road.Walk([&](const String&) { ++shots; }, [] { Application()->ProcessMessages(); });
    EXPECT_EQ(shots, 4);
}
