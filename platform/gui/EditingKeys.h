// The editing keys of text boxes: Ctrl+A selecting the box's text, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z,
// Del, Home, End, the arrows and typed characters. A text box that has the keyboard takes them
// before the shortcuts of its window's menus and actions; a window that previews its keys asks
// here before it acts on one of them.
#pragma once

#include "gui/Controls.h"

// Whether the control (or the box inside it that has the keyboard) takes the key as one of its
// own editing keys; false for controls that are no text box and keys a box leaves alone.
bool TakesEditingKey(const TWinControl* Control, Word Key, TShiftState Shift);
