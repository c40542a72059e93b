// The view and text-object component editors.
#include "report/designer/vrDesgnEditors.h"

#include "gui/Menus.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrEditFormat.h"
#include "report/vrClassMemo.h"
#include "report/vrDMPClass.h"
#include "report/vrRes.h"

// Fills the context menu of views and text objects and carries out the item the user picks.
// GetMenuItems reads the check marks from the edited component, while Execute applies the new
// state to the modifiable part of the whole selection, so the two may look at different objects.
// The tag given to an item in GetMenuItems is the key that Execute switches on, and the two must
// stay in step. The text editor runs the view editor's half first and combines both results.
TPopupMenu* vrEditorMenu(TObject* menu) {
    return dynamic_cast<TPopupMenu*>(menu);
}

TvrDesignerHost* vrEditorHost(const TvrComponentEditor& editor) {
    return dynamic_cast<TvrDesignerHost*>(editor.Designer());
}

// Returns a copy of the list. With a designer window the result can be empty even though the
// editor has a component, so callers must check before using front().
std::vector<TvrComponent*> vrEditorSelection(const TvrComponentEditor& editor) {
    if (TvrDesignerHost* host = vrEditorHost(editor)) return host->DesignerSelection;
    if (editor.Component()) return {editor.Component()};
    return {};
}

bool vrMayModify(const TvrComponent* c) {
    return c && !c->Restrictions.Contains(rfDontModify);
}

// Looks at the front object alone: when that one is locked the result is nullptr, even if later
// objects in the selection could be changed.
TvrComponent* vrFirstModifiable(const TvrComponentEditor& editor) {
    const std::vector<TvrComponent*> selection = vrEditorSelection(editor);
    return !selection.empty() && vrMayModify(selection.front()) ? selection.front() : nullptr;
}

TMenuItem* vrAddEditorItem(TvrComponentEditor& editor, const char* key, Integer tag, bool checked) {
    return editor.AddMenuItem(GetResources().GetString(key), tag, checked);
}

void vrAddEditorSeparator(TvrComponentEditor& editor) {
    editor.AddMenuItem("-", -1, false);
}

void TvrViewEditor::GetMenuItems() {
    auto* view = dynamic_cast<TvrView*>(Component());
    vrAddEditorItem(*this, "mvShift", 50, view && view->ShiftMode == smAlways);
    vrAddEditorItem(*this, "mvShiftOver", 51, view && view->ShiftMode == smWhenOverlapped);
    vrAddEditorItem(*this, "mvVisible", 52, view && view->Visible());
    vrAddEditorItem(*this, "mvPrintable", 53, view && view->Printable);
}

bool TvrViewEditor::Execute(Integer Tag, bool Checked) {
    // Other tags leave before the selection is touched. This lets the derived text editor pass its
    // own tags through here first and get false.
    if (Tag < 50 || Tag > 53) return false;
    const std::vector<TvrView*> views = vrModifiableSelection<TvrView>(*this);
    for (TvrView* v : views) {
        switch (Tag) {
        case 50:
            // Tags 50 and 51 both write ShiftMode, so ticking one unticks the other, and unticking
            // either gives smDontShift.
            v->ShiftMode = Checked ? smAlways : smDontShift;
            break;
        case 51:
            v->ShiftMode = Checked ? smWhenOverlapped : smDontShift;
            break;
        case 52:
            v->SetVisible(Checked);
            break;
        default:
            v->Printable = Checked;
            break;
        }
    }
    return !views.empty();
}

void TvrCustomMemoEditor::GetMenuItems() {
    auto* memo = dynamic_cast<TvrCustomMemoView*>(Component());
    // Reads a plain bool field through a member pointer and gives false when the component is not
    // a text object. Word wrap and markup are methods, so they are tested separately below.
    auto is = [memo](bool TvrCustomMemoView::* flag) { return memo && memo->*flag; };
    vrAddEditorItem(*this, "mvFormat", 1, false);
    vrAddEditorItem(*this, "mvClear", 2, false);
    vrAddEditorSeparator(*this);
    vrAddEditorItem(*this, "mvAutoWidth", 3, is(&TvrCustomMemoView::AutoWidth));
    vrAddEditorItem(*this, "mvWWrap", 4, memo && memo->WordWrap());
    vrAddEditorItem(*this, "mvSuppress", 5, is(&TvrCustomMemoView::SuppressRepeated));
    vrAddEditorItem(*this, "mvHideZ", 6, is(&TvrCustomMemoView::HideZeros));
    vrAddEditorItem(*this, "mvExpr", 7, is(&TvrCustomMemoView::AllowExpressions));
    if (!dynamic_cast<TvrDMPMemoView*>(Component())) vrAddEditorItem(*this, "mvHTML", 8, memo && memo->AllowHTMLTags());
    vrAddEditorSeparator(*this);
    vrAddEditorItem(*this, "mvStretch", 40, memo && memo->StretchMode == smActualHeight);
    vrAddEditorItem(*this, "mvStretchToMax", 41, memo && memo->StretchMode == smMaxHeight);
    TvrViewEditor::GetMenuItems();
}

bool TvrCustomMemoEditor::Execute(Integer Tag, bool Checked) {
    const bool viewChanged = TvrViewEditor::Execute(Tag, Checked);
    std::unique_ptr<TvrFormat> format;
    // The dialog runs once, ahead of the loop, so a selection of ten text objects asks a single
    // time. It opens with the format of the edited component.
    if (Tag == 1) {
        TvrFormatEditorForm dialog(vrEditorHost(*this));
        if (auto* memo = dynamic_cast<TvrCustomMemoView*>(Component())) dialog.Format()->Assign(memo->DisplayFormat());
        if (dialog.ShowModal() != mrOk) return viewChanged;
        // The dialog and its format end with this block, so the accepted values are copied into an
        // object that lives until the loop is done.
        format = std::make_unique<TvrFormat>();
        format->Assign(dialog.Format());
    }
    const std::vector<TvrCustomMemoView*> memos = vrModifiableSelection<TvrCustomMemoView>(*this);
    for (TvrCustomMemoView* m : memos) {
        switch (Tag) {
        case 1:
            m->SetDisplayFormat(format.get());
            break;
        case 2:
            m->Memo()->Clear();
            break;
        case 3:
            m->AutoWidth = Checked;
            break;
        case 4:
            m->SetWordWrap(Checked);
            break;
        case 5:
            m->SuppressRepeated = Checked;
            break;
        case 6:
            m->HideZeros = Checked;
            break;
        case 7:
            m->AllowExpressions = Checked;
            break;
        case 8:
            m->SetAllowHTMLTags(Checked);
            break;
        case 40:
            m->StretchMode = Checked ? smActualHeight : smDontStretch;
            break;
        case 41:
            m->StretchMode = Checked ? smMaxHeight : smDontStretch;
            break;
        default:
            break;
        }
    }
    return viewChanged || !memos.empty();
}
