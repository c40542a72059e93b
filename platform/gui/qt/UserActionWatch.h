// Internal to platform/gui: counts the user's presses as actions (gui/UserActions.h). Included
// only by .cpp files.
#pragma once

// Watches the application's input from then on; called once the toolkit is up (more calls do
// nothing).
void WatchUserActions();
