// Enter as the program's windows take it outside a memo: one Tab pressed on the focused control.
// A control that takes Tab itself, an editable grid or its cell editor, moves to its next cell and
// so writes the cell it leaves into the record (the row's rules run at once); any other control
// gives the focus to the next control in tab order (Shift+Enter to the one before).
#pragma once

#include "gui/Input.h"

class TCustomForm;

void PressTabForEnter(TCustomForm* form, TShiftState shift);
