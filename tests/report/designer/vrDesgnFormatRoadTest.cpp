// A new user's road through the designer window's formatting, arranging and replacing, played
// offscreen (the desktop tests play it on a real display and keep its pictures).
#include "DesignerFormatRoad.h"

TEST(DesignerFormatRoad, FormatArrangeReplaceAndUndoOffscreen) {
    TFormatRoad road;
    road.Walk([](const String&) {});
}
