// The component editors' road in the designer window, played offscreen (its on-screen twin is in
// the designer's desktop tests).
#include "ComponentEditorsRoad.h"

TEST(ComponentEditorsRoad, ItemsDoubleClicksAndDialogRowsReachTheReport) {
    TComponentEditorsRoad road;
    road.Walk([](const String&) {});
}
