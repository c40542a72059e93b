// Window-system services of forms beyond their own properties: a window kept above the others, or
// let down again, without being activated, moved or resized (tool windows that stay above their
// main window only while the application is in use); a modal form whose minimise minimises the
// whole application instead of coming straight back; the application becoming the one in use, or
// another taking over; a form's window held by a modal window, and let go again.
#pragma once

#include "gui/Forms.h"

#include <functional>

// Keeps the form's top-level window above the other windows or lets it down, leaving it where it
// is, as large as it is, shown or hidden as it is and without activating it. A form without a
// window of its own (docked, or an MDI child) is left alone.
void SetKeptAbove(TCustomForm* Form, bool Above);
bool KeptAbove(const TCustomForm* Form);

// A modal form so marked, minimised by the user (its title bar's button or the window manager's
// menu), minimises every shown form of the application with it; an unmarked modal form comes
// straight back instead. MDI children are never so treated.
void SetMinimizesApplication(TCustomForm* Form, bool Value);
bool MinimizesApplication(const TCustomForm* Form);

// Calls Listener(true) when the application becomes the one in use (one of its windows takes the
// input) and Listener(false) when another takes over; until removed by the number returned.
int AddApplicationActivationListener(std::function<void(bool Active)> Listener);
void RemoveApplicationActivationListener(int Id);

// Calls Listener(true) when a modal window comes up that holds the input of the form's window (a
// dialog opened over it) and Listener(false) when that input is free again; until removed by the
// number returned (0: the form has no window).
int AddFormBlockedListener(TCustomForm* Form, std::function<void(bool Blocked)> Listener);
void RemoveFormBlockedListener(int Id);
