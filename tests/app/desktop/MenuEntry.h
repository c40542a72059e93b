// A window's menu entries chosen as a user chooses them on a real display: a click on the entry
// in the window's menu bar, then a click on the item in the drop-down that opens. Use after the
// window is shown and managed (AwaitWindow).
#pragma once

#include "StepPlace.h"

class TBasicAction;
class TCustomForm;
class TMenuItem;

// Clicks the menu bar's entry and waits until its drop-down shows; false, with a failure at the
// caller's line naming what did not come, when the entry or the drop-down does not show.
bool OpenMenuBarEntry(TMenuItem* entry, TStepPlace where = TStepPlace::current());

// Closes the open drop-down of the menu bar's entry with a click on that entry, as a user closes
// a menu opened to look at it, and waits until no drop-down shows.
bool CloseMenuBarEntry(TMenuItem* entry, TStepPlace where = TStepPlace::current());

// Opens the drop-down of the item's bar entry and clicks the item in it; false, with a failure at
// the caller's line, when the bar entry, the drop-down or the item does not show. An item that
// opens a modal window returns once that window closes (as RealClick does), so queue the window's
// handler first; what the item runs after its menu closed is waited for by the next step.
bool ChooseMenuEntry(TMenuItem* item, TStepPlace where = TStepPlace::current());

// The entry of the form's menu bar's drop-downs that runs the action, chosen as above; false,
// with a failure at the caller's line, when the form's menu has no such entry that shows.
bool ChooseActionEntry(TCustomForm* form, TBasicAction* action, TStepPlace where = TStepPlace::current());
