// TvrDesignerForm: the designer options and report options commands.
#include "report/designer/vrDesgnForm.h"

#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrEditOptions.h"
#include "report/designer/vrEditReport.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassPage.h"
#include "report/vrCtrls.h"

void TvrDesignerForm::CreateOptionsCommands() {
    OptionsCmd->OnExecute = [this](TObject*) { EditDesignerOptions(); };
    OptionsCmd->SetEnabled(true);
    ReportOptionsCmd->OnExecute = [this](TObject*) { EditReportOptions(); };
    ReportOptionsCmd->SetEnabled(IsAllowed(drDontChangeReportOptions));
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
