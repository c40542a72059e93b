// Real keyboard and mouse input for the desktop tests: key presses, typed text and mouse clicks and
// drags sent to the tests' display through the X server's XTEST extension, as if a user's keyboard
// and mouse made them. The window manager sees them first, then the toolkit's focus handling,
// shortcut maps and input handling, exactly as for a user; only the X server and the program's
// window on the screen decide where they go (the keys to the focused window, a click to whatever
// shows at its point).
//
// Each step waits for what it acts on, as a user looks before typing or clicking, and fails
// (naming what did not come) when it does not come within the walks' deadline (WalkDeadlineMs):
// - keys go once the window they are for shows where it stands and holds the keyboard's focus:
//   the window the program made active, or the window of the control or dialog named (and then
//   that control has the focus in it);
// - a click goes once the control's window shows where it stands (and, when it is the active
//   window, holds the keyboard's focus: the window manager gives it a moment after it shows) and
//   the display shows that window on top at the click's point, mapped: the toolkit shows a
//   window closed, opened or raised before the window manager has handled it, and a click sent
//   meanwhile would go to what the display still shows there (a dialog just closed).
// Each call returns once the input has reached the program and the program has handled it: the
// display has taken the events, the window manager has passed on what it held back (a click on a
// window it manages), and the program has handled what arrived. A key or click that opens a modal
// window returns only when that window closes, as its handling does; answer such windows through
// Interaction as usual (their handlers are called once the window shows and holds the keyboard).
// What a step caused beyond that (a window the program opens later, a list it fills in the
// background) is waited for by the next step, with WaitFor or Await.
// Use after XServerRunning().
#pragma once

#include "StepPlace.h"

#include "gui/Controls.h"
#include "gui/DialogWatch.h"
#include "gui/Input.h"

class TCustomForm;

// Each call below fails at the caller's line (Where) when what it waits for does not come.

// True when the display takes fake input (the XTEST extension is there); false, with the reason
// in RealInputProblem, otherwise.
bool RealInputAvailable();
const String& RealInputProblem();

// Waits until the form's window shows where the program shows it (the window manager has put it
// there and the program knows where) and, with Keyboard, until it is the window the program made
// active and holds the keyboard's focus. Fails naming what did not come; returns whether it came.
bool AwaitWindow(TCustomForm* Form, bool Keyboard = true, TStepPlace Where = TStepPlace::current());

// Waits until the display shows the form's window on top at the screen point (mapped, no other
// window over it there), or, without a form, a menu or drop-down list of the program: what a click
// at the point would reach. Fails naming what it shows there instead; returns whether it came.
bool AwaitShownAt(TCustomForm* Form, const TPoint& At, TStepPlace Where = TStepPlace::current());

// Whether a menu or drop-down list of the program is open: a window of its own that the window
// manager does not frame is on the screen, and the program holds the mouse (as an open menu does;
// a hint does not). Handles none of the program's events.
bool PopupShown();

// Waits until every window the program shows stands where the program shows it (after windows
// were shown, moved, floated or docked). Fails naming the first that does not.
bool AwaitWindowsPlaced(TStepPlace Where = TStepPlace::current());

// A key pressed and released with the modifiers held (Shift, Ctrl, Alt): a virtual-key code as
// the program names keys (VK_RETURN, VK_F4, 'F' for the F key). Without a control it goes to the
// active window; with one, once that control has the focus in its window.
void RealKey(Word Key, TShiftState Shift = TShiftState(), TStepPlace Where = TStepPlace::current());
void RealKey(TWinControl* To, Word Key, TShiftState Shift = TShiftState(),
             TStepPlace Where = TStepPlace::current());
void RealKey(const TToolkitDialog& To, Word Key, TShiftState Shift = TShiftState(),
             TStepPlace Where = TStepPlace::current());
// A key pressed and held, or let go (as a user holds Alt or Shift across other keys).
void RealKeyDown(Word Key, TStepPlace Where = TStepPlace::current());
void RealKeyUp(Word Key, TStepPlace Where = TStepPlace::current());

// Text typed key by key: letters, digits, punctuation, the decimal point, and characters the
// keyboard has no key for (Chinese) through a spare key given that character for the press, as
// input tools do. "\n" is Enter, "\t" Tab. Without a control it goes to the active window; with
// one, once that control has the focus in its window; with a toolkit dialog, once the dialog's
// window holds the keyboard.
void RealType(const String& Text, TStepPlace Where = TStepPlace::current());
void RealType(TWinControl* Into, const String& Text, TStepPlace Where = TStepPlace::current());
void RealType(const TToolkitDialog& Into, const String& Text, TStepPlace Where = TStepPlace::current());

// The mouse moved to a point of the control (client coordinates), and clicked or pressed there.
void RealMouseMove(TControl* Control, int X, int Y, TStepPlace Where = TStepPlace::current());
void RealClick(TControl* Control, int X, int Y, TMouseButton Button = mbLeft,
               TShiftState Shift = TShiftState(), TStepPlace Where = TStepPlace::current());
void RealDblClick(TControl* Control, int X, int Y, TStepPlace Where = TStepPlace::current());
// The button pressed (and held) or let go at a point of the control.
void RealMouseDown(TControl* Control, int X, int Y, TMouseButton Button = mbLeft,
                   TStepPlace Where = TStepPlace::current());
void RealMouseUp(TControl* Control, int X, int Y, TMouseButton Button = mbLeft,
                 TStepPlace Where = TStepPlace::current());
// A click in the middle of the control.
void RealClick(TControl* Control, TStepPlace Where = TStepPlace::current());
// The mouse moved to a point of the control and its wheel turned Notches notches: away from the
// user (up) when positive, towards the user (down) when negative.
void RealWheel(TControl* Control, int X, int Y, int Notches, TStepPlace Where = TStepPlace::current());
// A click in the middle of a box, then the wait until it has the focus; a click that only closed
// a list the program had open (a combo box's completion list) is given again, as a user clicks
// again. False, with a failure, when the box never took the focus.
bool RealClickToFocus(TWinControl* Control, TStepPlace Where = TStepPlace::current());
// The button pressed at From and let go at To (both client points of the control), the mouse
// moved between them in a few steps.
void RealDrag(TControl* Control, const TPoint& From, const TPoint& To, TMouseButton Button = mbLeft,
              TStepPlace Where = TStepPlace::current());
// The same at screen points, on whatever shows there (nothing is waited for first).
void RealMouseMoveOnScreen(const TPoint& At, TStepPlace Where = TStepPlace::current());
void RealClickOnScreen(const TPoint& At, TMouseButton Button = mbLeft,
                       TStepPlace Where = TStepPlace::current());
void RealDragOnScreen(const TPoint& From, const TPoint& To, TMouseButton Button = mbLeft,
                      TStepPlace Where = TStepPlace::current());

// Waits until the screen stops changing (the program and the window manager have drawn what the
// steps before changed), before a picture of it is taken; true once it rests.
bool AwaitScreenAtRest();
