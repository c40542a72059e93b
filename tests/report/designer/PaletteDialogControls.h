// No dialog control class ships with the library: the designer tests that insert dialog controls
// from the palette use a button and an edit of their own, with the class information the palette
// and the layout files need. RegisterPaletteDialogControls puts them on the palette of dialog
// pages (before a designer window is made); UnregisterPaletteDialogControls takes them off.
#pragma once

#include "gui/StdCtrls.h"
#include "report/vrClassDialogPage.h"

class TvrButtonControl : public TvrDialogControl {
    ORV_META(TvrButtonControl, TvrDialogControl)
    explicit TvrButtonControl(TComponent* AOwner);
    TButton* Button() const { return static_cast<TButton*>(Control()); }
};

class TvrEditControl : public TvrDialogControl {
    ORV_META(TvrEditControl, TvrDialogControl)
    explicit TvrEditControl(TComponent* AOwner);
    TEdit* Edit() const { return static_cast<TEdit*>(Control()); }
};

void RegisterPaletteDialogControls();
void UnregisterPaletteDialogControls();
