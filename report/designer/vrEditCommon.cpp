// The designer dialogs' shared helpers.
#include "report/designer/vrEditCommon.h"

#include "report/designer/vrDesgnHost.h"

#include "gui/ComCtrls.h"
#include "report/vrRes.h"

// Independent helpers for the designer's dialogs: they find the owning designer, set up controls,
// share one settings object and bind F1.
TvrDesignerHost* vrOwnerDesigner(const TComponent* component) {
    // The search starts at the component itself, so a designer finds itself; null gives nullptr.
    for (const TComponent* c = component; c; c = c->Owner())
        if (auto* host = dynamic_cast<const TvrDesignerHost*>(c)) return const_cast<TvrDesignerHost*>(host);
    return nullptr;
}

void vrMoveOntoSheet(TWinControl* sheet, const std::vector<TControl*>& controls) {
    for (TControl* c : controls)
        c->SetParent(sheet);
}

TvrMemoEditorSettings& vrMemoEditorSettings() {
    // Built on the first call; every caller gets this same object.
    static TvrMemoEditorSettings settings;
    return settings;
}

TToolButton* vrAddToolButton(TComponent* owner, TToolBar* bar, int image, int hintId) {
    auto* b = new TToolButton(owner);
    b->SetParent(bar);
    b->SetImageIndex(image);
    b->SetHint(GetResourceStringById(hintId));
    b->SetShowHint(true);
    return b;
}

void vrHelpOnF1(TForm* form) {
    // Replaces any OnKeyDown handler the form already had.
    form->OnKeyDown = [form](TObject*, Word& key, TShiftState) {
        if (key != VK_F1) return;
        GetResources().ShowHelp(form);
        key = 0;
    };
}
