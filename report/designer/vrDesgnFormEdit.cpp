// TvrDesignerForm: undo, redo, the clipboard, delete, select all and the window's keys.
#include "report/designer/vrDesgnForm.h"

#include "gui/EditingKeys.h"
#include "gui/Forms.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassBand.h"
#include "report/vrClassBase.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrDMPClass.h"

namespace {
int IndexInReport(TvrReport* r, TvrPage* p) {
    const auto& pages = r->Children();
    const auto it = std::find(pages.begin(), pages.end(), p);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}
} // namespace

void TvrDesignerForm::Undo() {
    if (!Page()) {
        CodeMemo->Undo();
        return;
    }
    if (FUndoBuffer->UndoCount() < 2) return;
    LockDesigner();
    CodeToReport();
    int sx, sy;
    RememberScroll(sx, sy);
    TvrReport* r = Report();
    int index = IndexInReport(r, Page());
    if (PreviewDesigner()) {
        TvrPage* old = Page();
        TvrReportPage* fresh = dynamic_cast<TvrDMPPage*>(old) ? new TvrDMPPage(nullptr) : new TvrReportPage(nullptr);
        FUndoBuffer->AddRedo(old);
        FUndoBuffer->Undo(fresh);
        TvrDesignerHost::SelectPage(nullptr);
        delete old;
        fresh->SetParent(r);
        index = 1;
    } else {
        FUndoBuffer->AddRedo(r);
        FUndoBuffer->Undo(r);
        CodeMemo->SetLines(*r->ScriptText());
    }
    ReloadPages(index);
    PutScroll(sx, sy);
    // The report now differs from its file while Modified stays as it was.
    if (!Modified()) SaveCmd->SetEnabled(IsAllowed(drDontSaveReport));
}

void TvrDesignerForm::Redo() {
    if (!Page() || FUndoBuffer->RedoCount() == 0) return;
    LockDesigner();
    int sx, sy;
    RememberScroll(sx, sy);
    TvrReport* r = Report();
    int index = IndexInReport(r, Page());
    if (PreviewDesigner()) {
        TvrPage* old = Page();
        TvrReportPage* fresh = dynamic_cast<TvrDMPPage*>(old) ? new TvrDMPPage(nullptr) : new TvrReportPage(nullptr);
        FUndoBuffer->Redo(fresh);
        FUndoBuffer->AddUndo(fresh);
        TvrDesignerHost::SelectPage(nullptr);
        delete old;
        fresh->SetParent(r);
        index = 1;
    } else {
        FUndoBuffer->Redo(r);
        FUndoBuffer->AddUndo(r);
        CodeMemo->SetLines(*r->ScriptText());
    }
    ReloadPages(index);
    PutScroll(sx, sy);
    RefreshControlStates();
}

void TvrDesignerForm::Cut() {
    if (!Page()) {
        CodeMemo->CutToClipboard();
        return;
    }
    if (DesignerSelection.empty() || DesignerSelection.front() == Page()) return;
    FClipboard->Copy();
    Workspace->DeleteSelected();
    SetModified(true);
}

void TvrDesignerForm::Copy() {
    if (!Page()) {
        CodeMemo->CopyToClipboard();
        return;
    }
    if (DesignerSelection.empty() || DesignerSelection.front() == Page()) return;
    FClipboard->Copy();
    PasteCmd->SetEnabled(FClipboard->PasteAvailable());
}

void TvrDesignerForm::Paste() {
    if (!Page()) {
        CodeMemo->PasteFromClipboard();
        return;
    }
    if (!FClipboard->PasteAvailable()) return;
    FClipboard->Paste();
    Workspace->BringToFront();
    TvrComponent* first = DesignerSelection.empty() ? nullptr : DesignerSelection.front();
    if (dynamic_cast<TvrDialogComponent*>(first)) {
        SetModified(true);
    } else if (first && first != Page()) {
        // The pasted objects follow the mouse until placed; placing them marks the change.
        if (Workspace->Visible() && Visible()) Workspace->StartPasteDrag();
        else SetModified(true);
    }
}

void TvrDesignerForm::DeleteSelection() {
    if (DesignerSelection.empty() || DesignerSelection.front() == Page()) return;
    Workspace->DeleteSelected();
}

void TvrDesignerForm::SelectAll() {
    if (!Page()) {
        CodeMemo->SelectAll();
        return;
    }
    TvrComponent* container = Page();
    if (DesignerSelection.size() == 1) {
        TvrComponent* o = DesignerSelection.front();
        if (dynamic_cast<TvrBand*>(o)) container = o;
        else if (o->Parent() && dynamic_cast<TvrBand*>(o->Parent())) container = o->Parent();
    }
    if (!container->Children().empty()) DesignerSelection.assign(container->Children().begin(), container->Children().end());
    SelectionChanged(this);
}

void TvrDesignerForm::KeyDown(Word& Key, TShiftState Shift) {
    DesignerKeys(Key, Shift);
    if (Key) TvrDesignerHost::KeyDown(Key, Shift);
}

void TvrDesignerForm::ToolWindowKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    if (Sender == this || Key == 0) return;
    // F11 from the inspector hides it (a floating inspector is a window of its own).
    if (Sender == ObjectInspector && ::ShortCut(Key, Shift) == InspectorTBCmd->ShortCut()) {
        InspectorTBCmd->Execute();
        Key = 0;
        return;
    }
    DesignerKeys(Key, Shift);
}

void TvrDesignerForm::DesignerKeys(Word& Key, TShiftState Shift) {
    TWinControl* focused = Screen()->ActiveControl();
    // On a dialog or the data page the workspace takes the keys wherever the focus is, as long as
    // it is not in a box taking text (the workspace gets its own keys anyway).
    if ((dynamic_cast<TvrDialogPage*>(Page()) || dynamic_cast<TvrDataPage*>(Page())) && focused != Workspace &&
        !dynamic_cast<TCustomEdit*>(focused) && !dynamic_cast<TCustomComboBox*>(focused)) {
        Workspace->KeyDown(Key, Shift);
        if (Key == 0) return;
    }
    // The clipboard keys of the objects, unless a text box has the keyboard (the inspector's
    // value, the text edited in place, the zoom box): there they cut, copy and paste its text.
    if (Page() && !TakesEditingKey(focused, Key, Shift)) {
        const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
        if (Key == VK_INSERT && shift && !ctrl) {
            Paste();
            Key = 0;
        } else if (Key == VK_INSERT && ctrl && !shift) {
            Copy();
            Key = 0;
        } else if (Key == VK_DELETE && shift && !ctrl) {
            Cut();
            Key = 0;
        }
    }
    // Ctrl+E goes to the code page as its tab does, and not where the code page is refused.
    if (Key == 'E' && Shift == TShiftState{ssCtrl}) {
        Key = 0;
        bool allow = IsAllowed(drDontEditReportScript) && Page();
        if (allow) PageTabsChanging(allow);
        if (allow) SelectPage(nullptr);
    }
    if (Key) ScriptKeyDown(Key, Shift);
    if (Key == VK_RETURN && FontSizeCB->Focused()) {
        Key = 0;
        ToolButtonClick(FontSizeCB);
    }
    if (Key == VK_RETURN && ScaleCB->Focused()) {
        ApplyScaleBox();
        Key = 0;
    }
}
