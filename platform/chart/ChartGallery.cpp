// The series gallery.
#include "chart/ChartGallery.h"

#include "classes/MetaBuilder.h"
#include "gui/StdCtrls.h"
#include "rtl/StringList.h"

// Builds a small modal dialog in code and turns the row picked in it into a new series. The list
// is filled in kind order, so a row's index is the kind itself, and ChosenKind relies on that.
// ChartSeriesGallery runs the dialog and touches the chart only after OK.
ORV_META_IMPL(TChartGalleryForm)
void TChartGalleryForm::DeclareMeta(meta::Class<TChartGalleryForm>&) {}

TChartGalleryForm::TChartGalleryForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ChartGalleryForm");
    SetCaption("Series Gallery");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(260);
    SetClientHeight(300);

    KindsLB = new TListBox(this);
    KindsLB->SetName("KindsLB");
    KindsLB->SetParent(this);
    KindsLB->SetBounds(8, 8, 244, 220);
    for (int k = ckLine; k <= ckShape; ++k)
        KindsLB->Items()->Add(TChart::GalleryDescription(static_cast<TChartSeriesKind>(k)));
    KindsLB->SetItemIndex(0);
    // Setting the modal result closes the dialog with mrOk, the same way as the OK button.
    KindsLB->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };

    View3DCB = new TCheckBox(this);
    View3DCB->SetName("View3DCB");
    View3DCB->SetParent(this);
    View3DCB->SetBounds(8, 238, 120, 17);
    View3DCB->SetCaption("3D");

    OkB = new TButton(this);
    OkB->SetName("OkB");
    OkB->SetParent(this);
    OkB->SetBounds(96, 266, 75, 25);
    OkB->SetCaption("OK");
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);

    CancelB = new TButton(this);
    CancelB->SetName("CancelB");
    CancelB->SetParent(this);
    CancelB->SetBounds(177, 266, 75, 25);
    CancelB->SetCaption("Cancel");
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
}

TChartSeriesKind TChartGalleryForm::ChosenKind() const {
    const int index = KindsLB->ItemIndex();
    // With no row selected the index is -1, which falls outside the range and gives ckLine.
    return index >= ckLine && index <= ckShape ? static_cast<TChartSeriesKind>(index) : ckLine;
}

TChartSeries* ChartSeriesGallery(TChart& Chart) {
    // The form has no owner and lives on the stack, so its controls must be read before this
    // function returns.
    TChartGalleryForm form(nullptr);
    form.View3DCB->SetChecked(Chart.View3D);
    if (form.ShowModal() != mrOk) return nullptr;
    Chart.View3D = form.View3DCB->Checked();
    return Chart.AddSeries(form.ChosenKind());
}
