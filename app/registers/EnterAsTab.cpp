/*
 * Offers Tab to the focused control first, and moves the focus along the tab order only when that
 * control does not want it.
 */
#include "app/registers/EnterAsTab.h"

#include "gui/Forms.h"

void PressTabForEnter(TCustomForm* form, TShiftState shift) {
    TWinControl* focused = form->ActiveControl();
    if (focused && focused->WantsKey(VK_TAB, shift)) {
        Word tab = VK_TAB;
        focused->KeyDown(tab, shift);
        return;
    }
    form->SelectNext(focused, !shift.Contains(ssShift), true);
}
