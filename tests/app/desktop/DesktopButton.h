// The main window's windows opened as a user opens them on a real display: a click on the
// desktop's button of the action, after a click on the tab of the button's page when another page
// shows, and before that on the menu bar's 导航图 when the desktop was closed. Use after the main
// window is shown and managed.
#pragma once

#include "StepPlace.h"

// Clicks the desktop's button of the action code; false, with a failure at the caller's line
// naming what was missing, when the desktop does not show, there is no enabled button for the
// code, or its page did not come to the front. A button that opens a modal window returns once
// that window closes (as RealClick does), so queue the window's handler first.
bool ClickDesktopButton(int code, TStepPlace where = TStepPlace::current());
