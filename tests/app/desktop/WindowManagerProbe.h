// Whether the window manager of the tests' display takes new windows in yet.
#pragma once

// Shows a small probe window on the display named by DISPLAY and waits, up to ms, until the
// window manager has taken it in (put its WM_STATE on it); true once it has. A window manager
// names its check window on the root window as it starts, but a window shown between that and
// the end of its start may never be taken in: the walks' first window would then never show.
bool WindowManagerTakesWindows(int ms);

// Whether the display named by DISPLAY takes a connection.
bool DisplayTakesConnections();
