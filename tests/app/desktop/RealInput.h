// Real keyboard and mouse input for the desktop tests: key presses, typed text and mouse clicks and
// drags sent to the tests' display through the X server's XTEST extension, as if a user's keyboard
// and mouse made them. The window manager sees them first, then the toolkit's focus handling,
// shortcut maps and input handling, exactly as for a user; only the X server and the program's
// window on the screen decide where they go (the keys to the focused window, a click to whatever
// shows at its point).
//
// Keys are sent once the keyboard's focus lies in the window the program made active (a window
// just shown gets it from the window manager a moment later; a few seconds at most are waited).
// Each call returns once the program has handled what the input caused (the display has
// delivered the events and the window manager has passed them on). A key that opens a modal
// window returns only when that window closes, as its handling does; answer such windows through
// Interaction as usual. Use after XServerRunning() and once the program's window is shown.
#pragma once

#include "gui/Controls.h"
#include "gui/Input.h"

// True when the display takes fake input (the XTEST extension is there); false, with the reason
// in RealInputProblem, otherwise.
bool RealInputAvailable();
const String& RealInputProblem();

// A key pressed and released with the modifiers held (Shift, Ctrl, Alt): a virtual-key code as
// the program names keys (VK_RETURN, VK_F4, 'F' for the F key).
void RealKey(Word Key, TShiftState Shift = TShiftState());
// A key pressed and held, or let go (as a user holds Alt or Shift across other keys).
void RealKeyDown(Word Key);
void RealKeyUp(Word Key);

// Text typed key by key into whatever has the keyboard: letters, digits, punctuation, the decimal
// point, and characters the keyboard has no key for (Chinese) through a spare key given that
// character for the press, as input tools do. "\n" is Enter, "\t" Tab.
void RealType(const String& Text);

// The mouse moved to a point of the control (client coordinates), and clicked or pressed there.
void RealMouseMove(TControl* Control, int X, int Y);
void RealClick(TControl* Control, int X, int Y, TMouseButton Button = mbLeft,
               TShiftState Shift = TShiftState());
void RealDblClick(TControl* Control, int X, int Y);
// The button pressed (and held) or let go at a point of the control.
void RealMouseDown(TControl* Control, int X, int Y, TMouseButton Button = mbLeft);
void RealMouseUp(TControl* Control, int X, int Y, TMouseButton Button = mbLeft);
// A click in the middle of the control.
void RealClick(TControl* Control);
// A click in the middle of a box, then the wait until it has the keyboard, clicked again (as a
// user clicks again) when the first click came before its window stood where it shows. False when
// the box never took the focus.
bool RealClickToFocus(TWinControl* Control);
// The button pressed at From and let go at To (both client points of the control), the mouse
// moved between them in a few steps.
void RealDrag(TControl* Control, const TPoint& From, const TPoint& To, TMouseButton Button = mbLeft);
// The same at screen points.
void RealMouseMoveOnScreen(const TPoint& At);
void RealClickOnScreen(const TPoint& At, TMouseButton Button = mbLeft);
void RealDragOnScreen(const TPoint& From, const TPoint& To, TMouseButton Button = mbLeft);
