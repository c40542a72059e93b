// The chart editor: the chart object's component editor (double-click, and the 3D view and axes
// items of its context menu) and its window, where the user adds, removes, orders and renames
// series, edits the chart and each series in an embedded inspector and binds each series to a data
// set, a data band or fixed values.
#pragma once

#include "gui/Forms.h"
#include "report/designer/vrDesgnEditors.h"

#include <array>

class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TImageList;
class TLabel;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TTreeNode;
class TTreeView;
class TUpDown;
class TvrChartView;
class TvrDataSet;
class TvrObjectInspector;
class TvrReport;
class TvrSeriesItem;

class TvrChartEditorForm : public TForm {
    ORV_META(TvrChartEditorForm, TForm)
    // The owner is the designer window; the working copy is made in the designer's report.
    explicit TvrChartEditorForm(TComponent* AOwner);
    ~TvrChartEditorForm() override;

    TvrReport* Report() const { return FReport; }
    // The copy the window edits; a child of the report, freed with the window.
    TvrChartView* WorkingCopy() const { return FCopy; }
    // The binding being edited (nullptr while the chart itself is selected) and whether the
    // controls differ from it.
    TvrSeriesItem* CurrentBinding() const { return FItem; }
    bool BindingModified() const { return FModified; }
    // The height of the values group as designed, with six boxes.
    int ValuesGBDesignedHeight() const { return FValuesHeight; }
    TvrObjectInspector* Inspector() const { return Insp; }

    // The tree buttons' work.
    void AddSeries();
    void DeleteSeries();
    void MoveSeries(bool Up);
    // Renaming the selected series node in place: Begin shows the edit over the node with the
    // plain series name (False on the chart's node); End gives the series the typed name when
    // Accept, or shows why the name is refused, keeping the old one.
    bool BeginRename();
    void EndRename(bool Accept);

    TTreeView* ChartTree = nullptr;
    TImageList* ChartImages = nullptr;
    TSpeedButton* AddB = nullptr;
    TSpeedButton* DeleteB = nullptr;
    TSpeedButton* UPB = nullptr;
    TSpeedButton* DownB = nullptr;
    TSpeedButton* EditB = nullptr;
    TEdit* RenameE = nullptr;
    TPanel* InspSite = nullptr;
    TPanel* SourcePanel = nullptr;
    TGroupBox* DataSourceGB = nullptr;
    TRadioButton* DBSourceRB = nullptr;
    TRadioButton* BandSourceRB = nullptr;
    TRadioButton* FixedDataRB = nullptr;
    TComboBox* DatasetsCB = nullptr;
    TComboBox* DatabandsCB = nullptr;
    TGroupBox* ValuesGB = nullptr;
    TLabel *Values1L = nullptr, *Values2L = nullptr, *Values3L = nullptr, *Values4L = nullptr,
           *Values5L = nullptr, *Values6L = nullptr;
    TComboBox *Values1CB = nullptr, *Values2CB = nullptr, *Values3CB = nullptr, *Values4CB = nullptr,
              *Values5CB = nullptr, *Values6CB = nullptr;
    TGroupBox* OptionsGB = nullptr;
    TLabel* SortLbl = nullptr;
    TComboBox* SortCB = nullptr;
    TLabel* ShowTopLbl = nullptr;
    TEdit* TopNE = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* CaptionLbl = nullptr;
    TEdit* TopNCaptionE = nullptr;
    TLabel* XLbl = nullptr;
    TComboBox* XTypeCB = nullptr;
    TLabel* HintL = nullptr;
    TButton* OkB = nullptr;
    TButton* CancelB = nullptr;

    std::array<TComboBox*, 6> ValueBoxes() const {
        return {Values1CB, Values2CB, Values3CB, Values4CB, Values5CB, Values6CB};
    }
    std::array<TLabel*, 6> ValueLabels() const { return {Values1L, Values2L, Values3L, Values4L, Values5L, Values6L}; }

protected:
    void DoShow() override;

private:
    void BuildControls();
    // The selection of a tree node (the chart's or a series'): stores the controls first.
    void NodeSelected(TTreeNode* Node);
    void LoadBinding();
    // Writes the controls into the current binding. A TopN that is no whole number stops it before
    // any field is written: the message names the field and False is returned.
    bool StoreBinding();
    void FillValueLists(TvrDataSet* DataSet);
    void ClearValueLists();
    void Changed();
    void SourceChosen();
    String NodeCaption(int SeriesIndex) const;
    void OkClick();

    TvrReport* FReport = nullptr;
    TvrChartView* FCopy = nullptr;
    TvrObjectInspector* Insp = nullptr;
    TvrSeriesItem* FItem = nullptr;
    TTreeNode* FNode = nullptr;
    TTreeNode* FRenamed = nullptr;
    bool FModified = false;
    bool FLoading = false;
    bool FReselecting = false;
    int FValuesHeight = 0;
};

// The chart object's component editor.
class TvrChartEditor : public TvrViewEditor {
public:
    using TvrViewEditor::TvrViewEditor;
    String ClassName() const override { return "TvrChartEditor"; }
    // The editor window on a copy of the object; OK copies it back and answers True.
    bool Edit() override;
    bool HasEditor() override { return true; }
    // "ch3D" (tag 1) and "chAxis" (tag 2), checked as the object's chart shows, then the view items.
    void GetMenuItems() override;
    // The view editor's command first; then tag 1 sets the 3D view, tag 2 the axes of every
    // selected chart object that may be modified. True when either changed something.
    bool Execute(Integer Tag, bool Checked) override;
};

// Registers the editor for the chart object and hides the chart's, the series' and the chart
// object's properties that the inspector does not offer. Once per registry.
void vrRegisterChartEditor();
