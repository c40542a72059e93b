// The series gallery: the user picks the kind of a new series and whether the chart shows in 3D.
#pragma once

#include "chart/Chart.h"
#include "gui/Forms.h"

class TButton;
class TCheckBox;
class TListBox;

class TChartGalleryForm : public TForm {
    ORV_META(TChartGalleryForm, TForm)
    explicit TChartGalleryForm(TComponent* AOwner);

    // The gallery descriptions of the eleven kinds, in kind order; a double-click chooses.
    TListBox* KindsLB = nullptr;
    TCheckBox* View3DCB = nullptr;
    TButton* OkB = nullptr;
    TButton* CancelB = nullptr;

    // The kind chosen (the first one when nothing is selected).
    TChartSeriesKind ChosenKind() const;
};

// Shows the gallery modally on the chart, its 3D box checked as the chart's 3D view. On OK a new
// series of the chosen kind is added at the end of the chart, the chart's 3D view follows the box
// and the series is returned; Cancel changes nothing and returns nullptr.
TChartSeries* ChartSeriesGallery(TChart& Chart);
