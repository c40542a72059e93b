// A new user's road through the designer window, played offscreen (the desktop tests play it on
// a real display and keep its pictures).
#include "DesignerWindowRoad.h"

TEST_F(DesignerWindowRoad, ANewUsersRoadOffscreen) {
    Walk([](const String&) {}, [] {});
}
