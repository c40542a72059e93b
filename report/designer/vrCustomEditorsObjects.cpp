// The editors of text objects, lines, pictures, pages, dialog controls and subreports.
#include "report/designer/vrCustomEditors.h"

#include "gui/ExtCtrls.h"
#include "gui/Picture.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrEditMemo.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrEditPicture.h"
#include "report/designer/vrEditSysMemo.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassLine.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPicture.h"
#include "report/vrClassSubreport.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"

// --- text objects --------------------------------------------------------------------------------

bool TvrMemoEditor::Edit() {
    auto* memo = dynamic_cast<TvrCustomMemoView*>(Component());
    // A missing component or one of another class opens no dialog and counts as no change.
    if (!memo) return false;
    TvrMemoEditorForm dialog(vrEditorHost(*this));
    dialog.MemoView = memo;
    if (dialog.ShowModal() != mrOk) return false;
    // Text and field binding change together and after the OK test, so leaving the dialog any
    // other way keeps both as they were.
    memo->Memo()->SetText(dialog.ResultText);
    memo->DataField.clear();
    return true;
}

bool TvrSysMemoEditor::Edit() {
    auto* memo = dynamic_cast<TvrCustomMemoView*>(Component());
    if (!memo) return false;
    TvrSysMemoEditorForm dialog(vrEditorHost(*this));
    // ResultText carries the text both ways here: it is filled before the dialog opens and read
    // back after OK. Unlike the memo editor, this one leaves DataField alone.
    dialog.ResultText = memo->Memo()->Text();
    if (dialog.ShowModal() != mrOk) return false;
    memo->Memo()->SetText(dialog.ResultText);
    return true;
}

// --- lines ------------------------------------------------------------------------------------------

void TvrLineEditor::GetMenuItems() {
    auto* line = dynamic_cast<TvrCustomLineView*>(Component());
    if (dynamic_cast<TvrLineView*>(Component())) vrAddEditorItem(*this, "lvDiagonal", 0, line->Diagonal);
    // The tick stands for smMaxHeight alone; a line with any other stretch mode shows as unticked.
    vrAddEditorItem(*this, "mvStretch", 1, line && line->StretchMode == smMaxHeight);
    TvrViewEditor::GetMenuItems();
}

bool TvrLineEditor::Execute(Integer Tag, bool Checked) {
    // The view items get the tag first, and their result is kept so that a change made there is
    // still reported when the selection holds no modifiable line.
    const bool viewChanged = TvrViewEditor::Execute(Tag, Checked);
    const std::vector<TvrCustomLineView*> lines = vrModifiableSelection<TvrCustomLineView>(*this);
    // Runs over every line returned, so one click changes a multiple selection, unlike the band
    // editors, which change the first object.
    for (TvrCustomLineView* l : lines) {
        if (Tag == 0) l->Diagonal = Checked;
        else if (Tag == 1) l->StretchMode = Checked ? smMaxHeight : smDontStretch;
    }
    // One modifiable line is enough for true, even when the tag matched neither branch above.
    return viewChanged || !lines.empty();
}

// --- pictures ---------------------------------------------------------------------------------------

void TvrPictureEditor::GetMenuItems() {
    // The pointer is tested in each item below, so a component that is not a picture gives
    // unticked items.
    auto* p = dynamic_cast<TvrPictureView*>(Component());
    vrAddEditorItem(*this, "pvAutoSize", 0, p && p->AutoSize());
    vrAddEditorItem(*this, "mvStretch", 1, p && p->Stretched);
    vrAddEditorItem(*this, "pvCenter", 2, p && p->Center);
    vrAddEditorItem(*this, "pvAspect", 3, p && p->KeepAspectRatio);
    vrAddEditorSeparator(*this);
    TvrViewEditor::GetMenuItems();
}

bool TvrPictureEditor::Execute(Integer Tag, bool Checked) {
    const bool viewChanged = TvrViewEditor::Execute(Tag, Checked);
    const std::vector<TvrPictureView*> pictures = vrModifiableSelection<TvrPictureView>(*this);
    // The tag is the number given out in GetMenuItems, and the chosen property is set on all
    // pictures found. Auto size goes through a setter, the other three are plain fields.
    for (TvrPictureView* p : pictures) {
        switch (Tag) {
        case 0:
            p->SetAutoSize(Checked);
            break;
        case 1:
            p->Stretched = Checked;
            break;
        case 2:
            p->Center = Checked;
            break;
        case 3:
            p->KeepAspectRatio = Checked;
            break;
        default:
            break;
        }
    }
    return viewChanged || !pictures.empty();
}

bool TvrPictureEditor::Edit() {
    auto* view = dynamic_cast<TvrPictureView*>(Component());
    if (!view) return false;
    TvrDesignerHost* host = vrEditorHost(*this);
    TvrPictureEditorForm dialog(host);
    // The dialog works on the picture of its own Image1, filled from the view here. The view is
    // written again only after OK.
    dialog.Image1->Picture()->Assign(view->Picture());
    if (dialog.ShowModal() != mrOk) return false;
    view->SetPicture(dialog.Image1->Picture());
    // Comes after SetPicture because the cache is handed the view, which must already hold the new
    // picture. Without a host this step is skipped and the edit still counts.
    if (host) host->PictureCache()->AddPicture(view);
    return true;
}

// --- pages ------------------------------------------------------------------------------------------

bool TvrPageEditor::Edit() {
    auto* page = dynamic_cast<TvrReportPage*>(Component());
    if (!page) return false;
    // Looks for a subreport object that points at this page; one match refuses the dialog. A page
    // without a report has nothing to search and goes straight on.
    if (TvrReport* report = page->GetReport())
        for (TvrComponent* c : report->AllObjects())
            if (auto* s = dynamic_cast<TvrSubreport*>(c); s && s->Page() == page) return false;
    TvrPageEditorForm dialog(vrEditorHost(*this));
    return dialog.ShowModal() == mrOk;
}

// --- dialog controls --------------------------------------------------------------------------------

bool TvrDialogControlEditor::Edit() {
    auto* control = dynamic_cast<TvrDialogControl*>(Component());
    TvrDesignerHost* host = vrEditorHost(*this);
    // The code page is refused as the designer refuses its tab.
    if (!control || !host || !IsAllowed(drDontEditReportScript)) return false;
    // Without a report the handler search still needs a language, so it falls back to
    // PascalScript.
    const String language = host->Report() ? host->Report()->ScriptLanguage : String("PascalScript");
    // This method owns the list. The searches read it and AddEventHandler may extend it; it is
    // freed on return.
    std::unique_ptr<TStringList> code = host->GetCode();
    if (!control->OnClick.empty()) {
        const Integer at = FindEventHandler(*code, language, control->OnClick);
        host->ShowCode(nullptr, at >= 0 ? at + 3 : 2, 1, false);
        return false;
    }
    // A control named "Button1" gets "Button1OnClick".
    const String name = control->Name() + "OnClick";
    // Set before it is known whether the script can take the handler, so the failure branch below
    // has to clear it again.
    control->OnClick = name;
    const Integer at = FindEventHandler(*code, language, name);
    // The script already has a procedure of that name, so the control is just bound to it. No new
    // code is passed on, but OnClick has changed, hence true.
    if (at >= 0) {
        host->ShowCode(nullptr, at + 3, 3, true);
        return true;
    }
    // Adds an empty handler to the local list and gives the line to show, or -1 when it found no
    // place.
    const Integer line = AddEventHandler(*code, language, "TvrNotifyEvent", name);
    if (line == -1) {
        // A name without a procedure would fail only when the report runs.
        control->OnClick.clear();
        ShowErrorMessage(GetResources().GetString("dsCantFindProc"));
        return false;
    }
    // This is the one branch that passes the list, because here its text differs from what the
    // host returned.
    host->ShowCode(code.get(), line, 3, true);
    return true;
}

// --- subreports -------------------------------------------------------------------------------------

void TvrSubreportEditor::GetMenuItems() {
    auto* s = dynamic_cast<TvrSubreport*>(Component());
    vrAddEditorItem(*this, "srParent", 0, s && s->PrintOnParent);
}

bool TvrSubreportEditor::Execute(Integer Tag, bool Checked) {
    auto* s = dynamic_cast<TvrSubreport*>(Component());
    // Checks the edited object itself, so other selected subreports are neither asked nor changed.
    if (!s || !vrMayModify(s)) return false;
    if (Tag == 0) s->PrintOnParent = Checked;
    // True for any tag once the object may be modified, although tag 0 alone has an effect.
    return true;
}

bool TvrSubreportEditor::Edit() {
    auto* s = dynamic_cast<TvrSubreport*>(Component());
    TvrDesignerHost* host = vrEditorHost(*this);
    if (s && s->Page() && host) host->SelectPage(s->Page());
    // Showing a page changes nothing in the report, so the result is false even when the page was
    // selected.
    return false;
}
