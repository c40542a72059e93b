// The report data dialog: filling the list for its mode and applying the checked entries.
#include "report/designer/vrReportData.h"

#include "classes/MetaBuilder.h"
#include "gui/CheckLst.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

#include <optional>

namespace {
// The window's size at its last hiding, for the whole run.
std::optional<TPoint> ReportDataSize;
// Looked up under both the machine and the user root; each value name found there is one
// connection.
const char* const ConnectionsKey = "\\Software\\Vure Vuviror\\Connections";
} // namespace

ORV_META_IMPL(TvrReportDataForm)
void TvrReportDataForm::DeclareMeta(meta::Class<TvrReportDataForm>&) {}

TvrReportDataForm::TvrReportDataForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrReportDataForm");
    SetBorderStyle(bsSizeable);
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetWidth(280);
    SetHeight(300);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    DatasetsLB = new TCheckListBox(this);
    DatasetsLB->SetName("DatasetsLB");
    DatasetsLB->SetParent(this);
    DatasetsLB->OnClickCheck = [this](TObject*) { DatasetsLBClickCheck(); };
    OKB = new TButton(this);
    OKB->SetName("OKB");
    OKB->SetParent(this);
    // Only the size counts here; DoShow sets the position once the client area is known.
    OKB->SetBounds(0, 0, 75, 25);
    OKB->SetModalResult(mrOk);
    OKB->SetDefault(true);
    CancelB = new TButton(this);
    CancelB->SetName("CancelB");
    CancelB->SetParent(this);
    CancelB->SetBounds(0, 0, 75, 25);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);

    // Fixed for the life of the form: it picks the caption, the way the list is filled, the
    // single-check rule and what OK writes, and these must agree on what the rows hold.
    FConnectionsMode = DesignerComponent && DesignerComponent->Standalone;
    SetCaption(GetResourceStringById(FConnectionsMode ? 5800 : 2800));
    OKB->SetCaption(GetResourceStringById(1));
    CancelB->SetCaption(GetResourceStringById(2));
    vrMirrorForReadingOrder(this);
}

void TvrReportDataForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        // A zeroed key counts as handled, so F1 goes no further.
        Key = 0;
    }
}

// Lays out and fills the list at each showing, not in the constructor, because the report is set
// after creation. SetReport must therefore be called before the dialog is shown.
void TvrReportDataForm::DoShow() {
    // The remembered size has to be restored before the client area is measured, or the controls
    // would be placed for the old size.
    if (ReportDataSize) {
        SetWidth(ReportDataSize->X);
        SetHeight(ReportDataSize->Y);
    }
    const int w = ClientWidth(), h = ClientHeight();
    DatasetsLB->SetBounds(4, 4, w - 8, h - OKB->Height() - 12);
    // Leaves 4 pixels between the buttons and at the right edge: with a client width of 270 and
    // buttons 75 wide, OK starts at 112 and ends at 187, Cancel starts at 191 and ends at 266.
    OKB->SetLeft(w - OKB->Width() - CancelB->Width() - 8);
    CancelB->SetLeft(w - CancelB->Width() - 4);
    OKB->SetTop(h - OKB->Height() - 4);
    CancelB->SetTop(h - OKB->Height() - 4);
    if (FConnectionsMode)
        FillConnections();
    else
        FillDataSets();
    TForm::DoShow();
}

void TvrReportDataForm::FillDataSets() {
    TStrings* items = DatasetsLB->Items();
    items->Clear();
    if (!FReport) return;
    TStringList candidates;
    TvrReportDataSets* enabled = FReport->AllowedDataSets();
    // A non-empty list of allowed data sets is the sole source, and its entries without a data set
    // are skipped. Only when that list has no entries are the active data sets offered.
    if (enabled->Count() > 0) {
        for (int i = 0; i < enabled->Count(); ++i)
            if (TvrDataSet* dataSet = enabled->GetItem(i)->DataSet())
                candidates.AddObject(dataSet->UserName(), dataSet);
    } else {
        FReport->GetActiveDataSetList(candidates);
    }
    candidates.Sort();
    for (int i = 0; i < candidates.Count(); ++i) {
        auto* dataSet = dynamic_cast<TvrDataSet*>(candidates.Objects(i));
        if (!dataSet) continue;
        // A data set owned by a different report is left out; one owned by this report, or by
        // something that is no report, stays.
        if (auto* owner = dynamic_cast<TvrReport*>(dataSet->Owner()); owner && owner != FReport) continue;
        const int index = items->AddObject(dataSet->UserName(), dataSet);
        // The check marks start from what the report uses now, so OK without a click keeps the
        // listed ones.
        DatasetsLB->SetChecked(index, FReport->Datasets()->FindByDataSet(dataSet) != nullptr);
    }
}

void TvrReportDataForm::FillConnections() {
    TStrings* items = DatasetsLB->Items();
    items->Clear();
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        TRegistry registry;
        registry.SetRootKey(root);
        // A root without the key is passed over, and the other one can still supply names.
        if (!registry.OpenKeyReadOnly(ConnectionsKey)) continue;
        TStringList names;
        registry.GetValueNames(names);
        for (int i = 0; i < names.Count(); ++i) {
            const int index = items->Add(names[i]);
            // The name is compared without regard to case; with no report set, the rows stay
            // unchecked.
            DatasetsLB->SetChecked(index, FReport && SameText(names[i], FReport->ReportOptions()->ConnectionName));
        }
    }
}

// Keeps connections exclusive: with row 0 checked, checking row 2 clears rows 0 and 1. Unchecking
// the current row leaves none checked, which is allowed. Data sets may be checked in any number.
void TvrReportDataForm::DatasetsLBClickCheck() {
    if (!FConnectionsMode) return;
    const int current = DatasetsLB->ItemIndex();
    for (int i = 0; i < DatasetsLB->Items()->Count(); ++i)
        if (i != current) DatasetsLB->SetChecked(i, false);
}

void TvrReportDataForm::DoHide() {
    // Stored on Cancel as well. These are the outer measures, matching the SetWidth and SetHeight
    // calls in DoShow.
    ReportDataSize = TPoint(Width(), Height());
    if (ModalResult() == mrOk && FReport) {
        if (FConnectionsMode) {
            TvrReportOptions* options = FReport->ReportOptions();
            // Cleared first, so that OK with nothing checked leaves the report without a
            // connection.
            options->SetConnectionName("");
            for (int i = 0; i < DatasetsLB->Items()->Count(); ++i)
                if (DatasetsLB->Checked(i)) options->SetConnectionName(DatasetsLB->Items()->Strings(i));
        } else {
            TvrReportDataSets* dataSets = FReport->Datasets();
            // The report's list is rebuilt from the checked rows alone, in their sorted order.
            dataSets->Clear();
            // The cast relies on FillDataSets having stored a data set with each row; connection
            // rows carry none, which is why the mode is tested first.
            for (int i = 0; i < DatasetsLB->Items()->Count(); ++i)
                if (DatasetsLB->Checked(i)) dataSets->Add(static_cast<TvrDataSet*>(DatasetsLB->Items()->Objects(i)));
        }
    }
    TForm::DoHide();
}
