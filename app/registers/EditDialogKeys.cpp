// The keys of an edit dialog, which it sees before the focused control: Enter in the room code box
// of a dialog that looks rooms up first looks the room's house up (RoomLookup.h); Enter (unless
// the focused control is a memo) presses Tab on the focused control (EnterAsTab.h), so the focus moves to the
// next control, or an editable grid to its next cell; Ctrl+S clicks 确定 and Esc 取消, each only
// while the button is visible and enabled.
#include "app/registers/EditDialog.h"

#include "app/registers/EnterAsTab.h"
#include "app/registers/RoomLookup.h"

#include "gui/Input.h"
#include "gui/StdCtrls.h"

namespace {

bool ClickIfEnabled(TButton* button) {
    if (!button->Visible() || !button->Enabled()) return false;
    button->Click();
    return true;
}

} // namespace

void TEditDialog::KeyDown(Word& Key, TShiftState Shift) {
    const bool ctrl = Shift.Contains(ssCtrl);
    if (Key == VK_RETURN && !ctrl && FRoomLookup && ActiveControl() == FRoomLookup->Box()) {
        Key = 0;
        if (FRoomLookup->EnterInBox()) PressTabForEnter(this, Shift);
        return;
    }
    if (Key == VK_RETURN && !ctrl && !dynamic_cast<TCustomMemo*>(ActiveControl())) {
        Key = 0;
        PressTabForEnter(this, Shift);
        return;
    }
    if (Key == 'S' && ctrl) {
        if (ClickIfEnabled(Button1)) Key = 0;
        return;
    }
    if (Key == VK_ESCAPE && !ctrl) {
        if (ClickIfEnabled(Button2)) Key = 0;
        return;
    }
    TForm::KeyDown(Key, Shift);
}

void TEditDialog::KeyPress(char16_t& Key) {
    if (Key == u'\r' && !dynamic_cast<TCustomMemo*>(ActiveControl())) Key = 0;
    TForm::KeyPress(Key);
}
