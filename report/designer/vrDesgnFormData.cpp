// TvrDesignerForm: the report's data. The data tree follows the report's data sets, the report
// data dialog chooses them (or the named connection of a stand-alone designer), the connections
// editor keeps the named connections and the expression editor composes expressions for the
// property editors and dialogs.
#include "report/designer/vrDesgnForm.h"

#include "report/designer/vrConnEditor.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrExprEditor.h"
#include "report/designer/vrReportData.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassReport.h"

#include <memory>

void TvrDesignerForm::UpdateDataTree() {
    if (!DataTreeForm) return;
    DataTreeForm->SetReport(Report());
    DataTreeForm->UpdateItems();
}

String TvrDesignerForm::InsertExpression(const String& Expression) {
    return vrEditExpression(this, Expression);
}

void TvrDesignerForm::EditReportData() {
    if (!IsAllowed(drDontEditReportData)) return;
    const std::unique_ptr<TvrReportDataForm> form(new TvrReportDataForm(this));
    form->SetReport(Report());
    if (form->ShowModal() != mrOk) return;
    SetModified(true);
    UpdateDataTree();
}

void TvrDesignerForm::EditConnections() {
    const std::unique_ptr<TvrConnEditorForm> form(new TvrConnEditorForm(nullptr));
    form->Report = Report();
    form->ShowModal();
}

TvrDataTreeSource* TvrDesignerForm::DataTree() {
    return DataTreeForm ? DataTreeForm->Source() : nullptr;
}

void TvrDesignerForm::BindDataTree() {
    DataTreeForm->OnDblClick = [this](TObject*) { DataTreeDblClick(); };
    CodeMemo->OnDragOver = [this](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        TvrDataTreeSource* tree = DataTree();
        Accept = tree && Source && Source == tree->TreeView() && !tree->InsertionText().empty();
    };
    CodeMemo->OnDragDrop = [this](TObject*, TObject*, int, int) { InsertDataTreeTextInCode(); };
}

// On the code page the text goes in at the caret; on a design page a double click on the data
// tab of a report without data sets (its no-data text) opens the report data dialog.
void TvrDesignerForm::DataTreeDblClick() {
    if (!Page()) {
        InsertDataTreeTextInCode();
        return;
    }
    if (DataTreeForm->DataTabActive() && Report() && Report()->Datasets()->Count() == 0) EditReportData();
}

void TvrDesignerForm::InsertDataTreeTextInCode() {
    const String text = DataTreeForm->InsertionText();
    if (text.empty()) return;
    CodeMemo->ReplaceSelection(text);
    if (CodeMemo->CanFocus() && Visible()) CodeMemo->SetFocus();
}
