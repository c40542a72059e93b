// TvrDesignerForm: the designer options, report options, page settings and help commands.
#include "report/designer/vrDesgnForm.h"

#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrEditOptions.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrEditReport.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassBase.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassPage.h"
#include "report/vrCtrls.h"
#include "report/vrRes.h"

void TvrDesignerForm::CreateOptionsCommands() {
    OptionsCmd->OnExecute = [this](TObject*) { EditDesignerOptions(); };
    OptionsCmd->SetEnabled(true);
    ReportOptionsCmd->OnExecute = [this](TObject*) { EditReportOptions(); };
    ReportOptionsCmd->SetEnabled(IsAllowed(drDontChangeReportOptions));
    PageSettingsCmd->OnExecute = [this](TObject*) { EditPageSettings(); };
    HelpContentsCmd->OnExecute = [this](TObject*) { ShowHelpContents(); };
    HelpContentsCmd->SetEnabled(true);
}

bool TvrDesignerForm::PageSettingsAllowed() const {
    return dynamic_cast<TvrReportPage*>(Page()) && !PageOfSubreport(Page()) &&
           IsAllowed(drDontChangePageOptions);
}

void TvrDesignerForm::EditPageSettings() {
    if (!PageSettingsAllowed()) return;
    TvrPageEditorForm dialog(this);
    if (dialog.ShowModal() != mrOk) return;
    SetModified(true);
    UpdateWorkspaceBounds();
}

// The help of what the user works on: the code editor, a dialog page, a dialog component, else
// the designer window.
void TvrDesignerForm::ShowHelpContents() {
    const TvrResources& resources = GetResources();
    if (!Page()) {
        resources.ShowHelp(CodeMemo);
    } else if (dynamic_cast<TvrDialogPage*>(Page())) {
        resources.ShowHelp(Page());
    } else if (!DesignerSelection.empty() && dynamic_cast<TvrDialogComponent*>(DesignerSelection.front())) {
        const TvrDialogComponent component(nullptr);
        resources.ShowHelp(&component);
    } else {
        resources.ShowHelp(this);
    }
}

void TvrDesignerForm::EditDesignerOptions() {
    const TvrRulerUnits before = Units();
    {
        TvrOptionsEditor dialog(this);
        dialog.ShowModal();
    }
    // Characters are the units of dot-matrix pages only and are never remembered.
    if (Units() != before && Units() != ruChars) PageUnits = Units();
    if (dynamic_cast<TvrDialogPage*>(Page())) Workspace->GridX = Workspace->GridY = GridSize4;
    // The gap between bands and the band captions change where the bands stand.
    if (dynamic_cast<TvrReportPage*>(Page())) Workspace->AdjustBands(true);
    Workspace->Invalidate();
    CodeMemo->Invalidate();
}

void TvrDesignerForm::EditReportOptions() {
    if (!IsAllowed(drDontChangeReportOptions)) return;
    TvrReportEditorForm dialog(this);
    if (dialog.ShowModal() != mrOk) return;
    FontNameCB->Populate();
    SetModified(true);
}
