// Whether the user can reach a form's window: a modal window shown holds the input of every other
// window of the program except those that belong to it (shown from it), and the window system
// gives the keyboard to one window at a time.
#pragma once

class TCustomForm;

// True while a modal window holds the form's input (the form is neither that window nor one of
// its own); false for a hidden form.
bool FormInputBlocked(TCustomForm* Form);
// True when the form's window has the keyboard (the window system made it the active one).
bool FormHasInputFocus(TCustomForm* Form);
