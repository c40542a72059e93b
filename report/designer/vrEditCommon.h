// What the designer's text, format and highlight dialogs share: the designer they belong to,
// control placement, and the settings of the designer window that the text editor reads.
#pragma once

#include "gui/Controls.h"
#include "gui/Forms.h"

#include <vector>

class TvrDesignerHost;
class TToolBar;
class TToolButton;

// The designer that owns the component, directly or through its owners (a dialog embedded in
// another dialog reaches it through its host); nullptr when there is none.
TvrDesignerHost* vrOwnerDesigner(const TComponent* component);

// Makes a control owned by the form, named, on the parent at the bounds.
template <class T>
T* vrPlaceEditControl(TComponent* owner, TWinControl* parent, const String& name, int x, int y, int w, int h) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

// A button of the dialog's tool bar, owned by the dialog: its picture from the designer's images
// and its hint from the string table.
TToolButton* vrAddToolButton(TComponent* owner, TToolBar* bar, int image, int hintId);

// F1 anywhere in the form opens its help page; the key goes no further.
void vrHelpOnF1(TForm* form);

// Moves the controls onto the sheet, keeping their positions.
void vrMoveOntoSheet(TWinControl* sheet, const std::vector<TControl*>& controls);

// The text editor's font as the designer window keeps it ("UseObjectFont", "MemoFontName",
// "MemoFontSize"). The designer window writes these when it reads its settings and when its
// options dialog closes; tests set them directly.
struct TvrMemoEditorSettings {
    bool UseObjectFont = true;
    String MemoFontName = "Arial";
    int MemoFontSize = 10;
};
TvrMemoEditorSettings& vrMemoEditorSettings();
