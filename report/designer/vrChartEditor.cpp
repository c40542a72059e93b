// The chart editor window and the chart object's component editor.
#include "report/designer/vrChartEditor.h"

#include "chart/Chart.h"
#include "chart/ChartGallery.h"
#include "classes/MetaBuilder.h"
#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "gui/TreeNodeRect.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrEditCommon.h"
#include "report/designer/vrInsp.h"
#include "report/vrChart.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrResPictures.h"
#include "report/vrUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

// Edits a chart and the data bindings of its series on a working copy, which the component editor
// fills before the window is shown and copies back only after OK. The tree picks the chart or a
// series; NodeSelected stores the pending binding of the old node, then points the inspector and
// the binding panel at the new one. Two flags keep handlers quiet: FLoading while controls are
// filled by code, FReselecting while the tree is changed by code. Series, their data items and
// their tree nodes must stay in the same order. The rest adds the chart's menu switches and
// registers the editor.
ORV_META_IMPL(TvrChartEditorForm)
void TvrChartEditorForm::DeclareMeta(meta::Class<TvrChartEditorForm>&) {}

namespace vrcharteditor {

// Positions of the value boxes: each row is a box's height plus 4 below the one before.
constexpr int ValueTop = 18, ValueBoxHeight = 21, ValueStep = ValueBoxHeight + 4;

// Raises the flag for the scope; it drops back to what it was.
struct TFlagRestore {
    bool* Flag;
    // Keeping the old value lets scopes nest: LoadBinding raises FLoading and calls
    // FillValueLists, which raises it again; the inner scope restores true, so the outer one stays
    // protected.
    bool Was;
    void operator()() const { *Flag = Was; }
};
// Hold the result in a named variable: a discarded guard would drop the flag again at once.
TScopeExit<TFlagRestore> RaiseFlag(bool& flag) {
    // The old value is read before the flag is raised; the other way round the guard would restore
    // true.
    const TFlagRestore restore{&flag, flag};
    flag = true;
    return TScopeExit<TFlagRestore>(restore);
}

String Res(int id) {
    return GetResourceStringById(id);
}

// Sets a combo's entries keeping the text it shows.
void SetEntries(TComboBox* box, const TStrings* entries) {
    // Read before the list is emptied, because replacing the entries may change the shown text.
    // Null entries leave an empty list with the text still in place.
    const String text = box->Text();
    box->Items()->Clear();
    if (entries) box->Items()->Assign(*entries);
    box->SetText(text);
}

} // namespace vrcharteditor

using namespace vrcharteditor;

TvrChartEditorForm::TvrChartEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrChartEditorForm");
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetClientWidth(664);
    SetClientHeight(420);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    if (TvrDesignerHost* designer = vrOwnerDesigner(this)) FReport = designer->Report();
    // The working copy lives in the report so that its look-ups find the data sets and bands.
    FCopy = new TvrChartView(FReport);
    BuildControls();
    vrHelpOnF1(this);
}

TvrChartEditorForm::~TvrChartEditorForm() {
    // The inspector's row box sits in InspSite: the inspector goes before the window's controls.
    delete Insp;
    Insp = nullptr;
    // The copy goes after the inspector, which has been given the copy's chart or series as its
    // inspected objects.
    delete FCopy;
}

void TvrChartEditorForm::BuildControls() {
    ChartImages = new TImageList(24, 24, this);
    {
        // The chart object's picture, drawn into a 24 x 24 cell.
        TBitmap picture(24, 24);
        // White is also the mask colour below, so the unpainted part of the cell becomes
        // transparent.
        picture.Canvas()->Brush()->SetColor(clWhite);
        picture.Canvas()->FillRect(TRect{0, 0, 24, 24});
        GetResources().GetObjectImages()->Draw(picture.Canvas(), 0, 0, 25, true);
        ChartImages->AddMasked(&picture, clWhite);
    }

    ChartTree = vrPlaceEditControl<TTreeView>(this, this, "ChartTree", 8, 8, 170, 330);
    ChartTree->SetImages(ChartImages);
    ChartTree->SetHideSelection(false);
    ChartTree->OnChange = [this](TObject*, TTreeNode* node) { NodeSelected(node); };
    ChartTree->OnDblClick = [this](TObject*) { BeginRename(); };
    ChartTree->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        // F2 is swallowed only when a rename really starts; on the root node it passes on.
        if (key == VK_F2 && BeginRename()) key = 0;
    };
    // A child of the tree, so BeginRename can place it in the tree's own client coordinates, right
    // over the node.
    RenameE = vrPlaceEditControl<TEdit>(this, ChartTree, "RenameE", 0, 0, 10, 21);
    RenameE->SetVisible(false);
    RenameE->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            EndRename(key == VK_RETURN);
            key = 0;
        }
    };
    // Leaving the box counts as accepting; only Escape drops the typed name.
    RenameE->OnExit = [this](TObject*) { EndRename(true); };

    auto button = [this](const char* name, int picture, int x, const String& hint) {
        auto* b = vrPlaceEditControl<TSpeedButton>(this, this, name, x, 344, 25, 25);
        vrSetButtonPicture(b, GetResources().GetDesignerImages(), picture);
        b->SetHint(hint);
        b->SetShowHint(true);
        return b;
    };
    AddB = button("AddB", 97, 8, Res(4101));
    DeleteB = button("DeleteB", 98, 36, Res(4102));
    UPB = button("UPB", vrMoveUpImage, 64, "Move Series Up");
    DownB = button("DownB", vrMoveDownImage, 92, "Move Series Down");
    EditB = button("EditB", 68, 120, Res(4103));
    EditB->SetVisible(false);
    AddB->OnClick = [this](TObject*) { AddSeries(); };
    DeleteB->OnClick = [this](TObject*) { DeleteSeries(); };
    UPB->OnClick = [this](TObject*) { MoveSeries(true); };
    DownB->OnClick = [this](TObject*) { MoveSeries(false); };

    InspSite = vrPlaceEditControl<TPanel>(this, this, "InspSite", 186, 8, 220, 362);
    InspSite->SetBevelOuter(bvNone);
    InspSite->SetCaption(String());
    TComponent* designer = Owner() ? Owner() : this;
    Insp = new TvrObjectInspector(designer);
    Insp->Box->SetParent(InspSite);
    Insp->Box->SetAlign(alClient);
    Insp->SetNameColumnWidth(InspSite->Width() / 2);
    // Wheel turns that reach the window are passed on to the inspector's row box.
    OnMouseWheel = [this](TObject* sender, TShiftState shift, int delta, TPoint at, bool& handled) {
        if (Insp->Box->OnMouseWheel) Insp->Box->OnMouseWheel(sender, shift, delta, at, handled);
    };

    SourcePanel = vrPlaceEditControl<TPanel>(this, this, "SourcePanel", 414, 8, 242, 362);
    SourcePanel->SetBevelOuter(bvNone);
    SourcePanel->SetCaption(String());
    DataSourceGB = vrPlaceEditControl<TGroupBox>(this, SourcePanel, "DataSourceGB", 0, 0, 242, 100);
    DBSourceRB = vrPlaceEditControl<TRadioButton>(this, DataSourceGB, "DBSourceRB", 8, 16, 90, 17);
    DatasetsCB = vrPlaceEditControl<TComboBox>(this, DataSourceGB, "DatasetsCB", 100, 14, 134, 21);
    BandSourceRB = vrPlaceEditControl<TRadioButton>(this, DataSourceGB, "BandSourceRB", 8, 42, 90, 17);
    DatabandsCB = vrPlaceEditControl<TComboBox>(this, DataSourceGB, "DatabandsCB", 100, 40, 134, 21);
    FixedDataRB = vrPlaceEditControl<TRadioButton>(this, DataSourceGB, "FixedDataRB", 8, 70, 120, 17);
    DatasetsCB->SetStyle(csDropDownList);
    DatabandsCB->SetStyle(csDropDownList);
    for (TRadioButton* rb : {DBSourceRB, BandSourceRB, FixedDataRB})
        rb->OnClick = [this](TObject*) { SourceChosen(); };
    DatasetsCB->OnSelect = [this](TObject*) {
        if (FLoading) return;
        // Offers the fields of the chosen data set in the value boxes; the texts already in those
        // boxes are kept.
        FillValueLists(FReport ? FReport->GetDataset(DatasetsCB->Text()) : nullptr);
        Changed();
    };
    DatabandsCB->OnSelect = [this](TObject*) {
        if (FLoading) return;
        // Look-up is by name, and an object that is not a data band gives null, which empties the
        // value lists.
        auto* band = FReport ? dynamic_cast<TvrDataBand*>(FReport->FindObject(DatabandsCB->Text())) : nullptr;
        FillValueLists(band ? band->DataSet() : nullptr);
        Changed();
    };

    // Height with all six rows: 18 + 6 * 25 + 2 = 170. LoadBinding starts from this and takes off
    // the hidden rows.
    FValuesHeight = ValueTop + 6 * ValueStep + 2;
    ValuesGB = vrPlaceEditControl<TGroupBox>(this, SourcePanel, "ValuesGB", 0, 104, 242, FValuesHeight);
    // Pointers to the members let one loop create all six rows; the third, k = 2, has its box at
    // 18 + 2 * 25 = 68 and its label 4 lower.
    TLabel** labels[6] = {&Values1L, &Values2L, &Values3L, &Values4L, &Values5L, &Values6L};
    TComboBox** boxes[6] = {&Values1CB, &Values2CB, &Values3CB, &Values4CB, &Values5CB, &Values6CB};
    for (int k = 0; k < 6; ++k) {
        const String n = IntToStr(k + 1);
        *labels[k] = vrPlaceEditControl<TLabel>(this, ValuesGB, "Values" + n + "L", 8, ValueTop + 4 + k * ValueStep,
                                                90, 13);
        *boxes[k] = vrPlaceEditControl<TComboBox>(this, ValuesGB, "Values" + n + "CB", 100, ValueTop + k * ValueStep,
                                                  134, ValueBoxHeight);
        (*boxes[k])->OnChange = [this](TObject*) { Changed(); };
        (*boxes[k])->OnSelect = [this](TObject*) { Changed(); };
    }

    OptionsGB = vrPlaceEditControl<TGroupBox>(this, SourcePanel, "OptionsGB", 0, 0, 242, 122);
    OptionsGB->SetTop(ValuesGB->Top() + ValuesGB->Height() + 8);
    SortLbl = vrPlaceEditControl<TLabel>(this, OptionsGB, "SortLbl", 8, 20, 90, 13);
    SortCB = vrPlaceEditControl<TComboBox>(this, OptionsGB, "SortCB", 100, 16, 134, 21);
    SortCB->SetStyle(csDropDownList);
    ShowTopLbl = vrPlaceEditControl<TLabel>(this, OptionsGB, "ShowTopLbl", 8, 46, 90, 13);
    TopNE = vrPlaceEditControl<TEdit>(this, OptionsGB, "TopNE", 100, 42, 134, 21);
    UpDown1 = vrPlaceEditControl<TUpDown>(this, OptionsGB, "UpDown1", 218, 42, 16, 21);
    UpDown1->SetMin(0);
    UpDown1->SetMax(32767);
    UpDown1->SetAssociate(TopNE);
    CaptionLbl = vrPlaceEditControl<TLabel>(this, OptionsGB, "CaptionLbl", 8, 72, 90, 13);
    TopNCaptionE = vrPlaceEditControl<TEdit>(this, OptionsGB, "TopNCaptionE", 100, 68, 134, 21);
    XLbl = vrPlaceEditControl<TLabel>(this, OptionsGB, "XLbl", 8, 98, 90, 13);
    XTypeCB = vrPlaceEditControl<TComboBox>(this, OptionsGB, "XTypeCB", 100, 94, 134, 21);
    XTypeCB->SetStyle(csDropDownList);
    TopNE->OnChange = [this](TObject*) { Changed(); };
    TopNCaptionE->OnChange = [this](TObject*) { Changed(); };
    XTypeCB->OnSelect = [this](TObject*) { Changed(); };
    SortCB->OnClick = [this](TObject*) { Changed(); };
    UpDown1->OnClick = [this](TObject*, TUDBtnType) { Changed(); };

    HintL = vrPlaceEditControl<TLabel>(this, this, "HintL", 414, 16, 242, 40);
    HintL->SetWordWrap(true);
    HintL->SetAutoSize(false);

    OkB = vrPlaceEditControl<TButton>(this, this, "OkB", 500, 386, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    OkB->OnClick = [this](TObject*) { OkClick(); };
    CancelB = vrPlaceEditControl<TButton>(this, this, "CancelB", 581, 386, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    SetCaption(Res(4100));
    DataSourceGB->SetCaption(Res(4107));
    DBSourceRB->SetCaption(Res(4106));
    BandSourceRB->SetCaption(Res(4104));
    FixedDataRB->SetCaption(Res(4105));
    ValuesGB->SetCaption(Res(4108));
    HintL->SetCaption(Res(4109));
    OptionsGB->SetCaption(Res(4114));
    ShowTopLbl->SetCaption(Res(4115));
    CaptionLbl->SetCaption(Res(4116));
    SortLbl->SetCaption(Res(4117));
    XLbl->SetCaption(Res(4126));
    // The order must follow TvrSeriesXType, because LoadBinding and StoreBinding cast between the
    // item index and the enum value.
    for (const char* key : {"chxtText", "chxtNumber", "chxtDate"})
        XTypeCB->Items()->Add(GetResources().GetString(key));
    // Same rule as above, here for TvrSeriesSortOrder.
    for (const char* key : {"chsoNone", "chsoAscending", "chsoDescending"})
        SortCB->Items()->Add(GetResources().GetString(key));
    OkB->SetCaption(Res(1));
    CancelB->SetCaption(Res(2));
}

// Joins the kind's description and the series name with " - "; an index without a series gives an
// empty text.
String TvrChartEditorForm::NodeCaption(int SeriesIndex) const {
    const TChartSeries* s = FCopy->Chart()->Series(SeriesIndex);
    return s ? TChart::GalleryDescription(s->Kind()) + " - " + s->Name() : String();
}

// Rebuilds the lists and the tree from the working copy, so the copy must be filled before the
// window is shown.
void TvrChartEditorForm::DoShow() {
    TForm::DoShow();
    TStringList names;
    if (FReport) FReport->GetDataSetList(names, false);
    SetEntries(DatasetsCB, &names);
    names.Clear();
    if (TvrDesignerHost* designer = vrOwnerDesigner(this))
        for (TvrComponent* c : designer->DesignerObjects)
            if (dynamic_cast<TvrDataBand*>(c)) names.Add(c->Name());
    SetEntries(DatabandsCB, &names);

    // Cleared before the tree is rebuilt, so that the first NodeSelected has no old binding to
    // store.
    FItem = nullptr;
    FNode = nullptr;
    FModified = false;
    {
        // Clearing and adding nodes can raise the tree's change event; the flag makes NodeSelected
        // ignore it until the tree is complete.
        const auto quiet = RaiseFlag(FReselecting);
        ChartTree->Items()->Clear();
        TTreeNode* root = ChartTree->Items()->Add(nullptr, "Chart");
        root->SetImageIndex(0);
        root->SetSelectedIndex(0);
        // Nodes are added in series order under one root, so series i has absolute index i + 1.
        // The other methods rely on this.
        for (int i = 0; i < FCopy->Chart()->SeriesCount(); ++i) {
            TTreeNode* node = ChartTree->Items()->AddChild(root, NodeCaption(i));
            node->SetImageIndex(0);
            node->SetSelectedIndex(0);
        }
        ChartTree->FullExpand();
    }
    ChartTree->SetSelected(ChartTree->Items()->GetFirstNode());
    // Called directly as well, since the tree need not report a change if the node was already
    // selected. A second run just loads the same node again.
    NodeSelected(ChartTree->Items()->GetFirstNode());
    // Only wider, never higher or lower.
    Constraints()->SetMinWidth(Width());
    Constraints()->SetMinHeight(Height());
    Constraints()->SetMaxHeight(Height());
}

// The one way from one node to another: finish a rename, store the old binding, then show the new
// node. It must run with FNode and FItem still naming the old node.
void TvrChartEditorForm::NodeSelected(TTreeNode* Node) {
    if (FReselecting || !Node) return;
    // Done first, so the typed name goes to the node that was being renamed.
    if (FRenamed) EndRename(true);
    if (FModified && !StoreBinding()) {
        // The binding could not take the controls: the selection stays where it was.
        const auto quiet = RaiseFlag(FReselecting);
        // Putting the selection back raises the change event again; under the flag it does not
        // lead back in here.
        ChartTree->SetSelected(FNode);
        return;
    }
    FNode = Node;
    const int k = Node->AbsoluteIndex();
    TvrSeriesData* data = FCopy->SeriesData();
    // The root has index 0 and gives null, meaning the chart itself; the node with index 3 stands
    // for data item 2.
    FItem = k > 0 && k - 1 < data->Count() ? data->Items(k - 1) : nullptr;
    if (FItem) {
        const int index = FItem->Index();
        Insp->SetInspectedObjects({FCopy->Chart()->Series(index)});
        // The first series cannot go up and the last cannot go down; a lone series disables both
        // buttons.
        UPB->SetEnabled(index > 0);
        DownB->SetEnabled(index < FCopy->Chart()->SeriesCount() - 1);
    } else {
        Insp->SetInspectedObjects({FCopy->Chart()});
    }
    SourcePanel->SetVisible(FItem != nullptr);
    DeleteB->SetVisible(FItem != nullptr);
    UPB->SetVisible(FItem != nullptr);
    DownB->SetVisible(FItem != nullptr);
    HintL->SetVisible(FItem == nullptr);
    LoadBinding();
}

// Copies the current item into the controls and fits the panel to the number of values its series
// takes. For the chart node it does nothing.
void TvrChartEditorForm::LoadBinding() {
    if (!FItem) return;
    // Without the flag, checking a radio button would run SourceChosen, which clears the choices
    // and marks the binding as modified.
    const auto loading = RaiseFlag(FLoading);
    switch (FItem->DataType) {
    case dtDBData:
        DBSourceRB->SetChecked(true);
        break;
    case dtBandData:
        BandSourceRB->SetChecked(true);
        break;
    case dtFixedData:
        FixedDataRB->SetChecked(true);
        break;
    }
    const auto boxes = ValueBoxes();
    const auto labels = ValueLabels();
    for (int k = 0; k < 6; ++k)
        boxes[k]->SetText(FItem->Source[k]);

    TStringList names;
    names.SetDelimiter(';');
    // Strict splitting breaks the text at semicolons alone, so a parameter name may contain
    // spaces.
    names.SetStrictDelimiter(true);
    if (const TChartSeries* series = FCopy->Chart()->Series(FItem->Index()))
        names.SetDelimitedText(TvrSeriesHelper::ForSeries(*series)->GetParamNames());
    const int n = names.Count();
    int height = FValuesHeight;
    for (int k = 0; k < 6; ++k) {
        // The first row stays visible even if the series names no parameters. With two names, rows
        // 3 to 6 are hidden and the height is 170 - 4 * 25 = 70.
        const bool shown = k == 0 || n > k;
        boxes[k]->SetVisible(shown);
        labels[k]->SetVisible(shown);
        if (!shown) height -= boxes[k]->Height() + 4;
        if (k < n) labels[k]->SetCaption(names.Strings(k));
    }
    ValuesGB->SetHeight(height);
    // The options box moves up behind the shortened group: at a height of 70 its top is 104 + 70 +
    // 8 = 182.
    OptionsGB->SetTop(ValuesGB->Top() + ValuesGB->Height() + 8);

    // Empties the drop-down lists of the previous series; the source texts set above survive, as
    // SetEntries keeps them.
    ClearValueLists();
    DatasetsCB->SetItemIndex(-1);
    DatabandsCB->SetItemIndex(-1);
    if (TvrDataSet* ds = FItem->DataSet()) {
        const int at = FReport ? DatasetsCB->Items()->IndexOf(FReport->GetAlias(ds)) : -1;
        DatasetsCB->SetItemIndex(at);
        if (at >= 0) FillValueLists(ds);
    }
    // Handled after the data set, so if both are present the band decides which fields the value
    // boxes offer.
    if (TvrDataBand* band = FItem->DataBand()) {
        const int at = DatabandsCB->Items()->IndexOf(band->Name());
        DatabandsCB->SetItemIndex(at);
        if (at >= 0)
            FillValueLists(band->DataSet());
        else
            ClearValueLists();
    }
    TopNE->SetText(IntToStr(FItem->TopN));
    TopNCaptionE->SetText(FItem->TopNCaption);
    SortCB->SetItemIndex(static_cast<int>(FItem->SortOrder));
    XTypeCB->SetItemIndex(static_cast<int>(FItem->XType));
}

// Writes the controls back into the current item. Returns false only when the top count cannot be
// converted to a number; callers then have to stay on the node. Without an item there is nothing
// to store and it succeeds.
bool TvrChartEditorForm::StoreBinding() {
    if (!FItem) return true;
    Integer topN = 0;
    try {
        // Converted before anything is written, so a failure leaves the item unchanged and
        // FModified still set.
        topN = StrToInt(Trim(TopNE->Text()));
    } catch (const EConvertError& e) {
        ShowErrorMessage(ShowTopLbl->Caption() + ": " + e.Message());
        if (TopNE->CanFocus()) TopNE->SetFocus();
        return false;
    }
    if (FixedDataRB->Checked())
        FItem->DataType = dtFixedData;
    else if (BandSourceRB->Checked())
        FItem->DataType = dtBandData;
    else
        FItem->DataType = dtDBData;
    TvrDataBand* band = nullptr;
    // With nothing selected the band stays null, which removes an earlier link from the item.
    if (DatabandsCB->ItemIndex() >= 0 && FReport)
        band = dynamic_cast<TvrDataBand*>(FReport->FindObject(DatabandsCB->Text()));
    FItem->SetDataBand(band);
    FItem->SetDataSet(DatasetsCB->ItemIndex() >= 0 && FReport ? FReport->GetDataset(DatasetsCB->Text()) : nullptr);
    const auto boxes = ValueBoxes();
    for (int k = 0; k < 6; ++k)
        FItem->Source[k] = boxes[k]->Text();
    const int sort = SortCB->ItemIndex();
    // An index of -1, for no selection, falls back to soNone instead of being cast to a value
    // outside the enum.
    FItem->SortOrder = static_cast<TvrSeriesSortOrder>(sort >= 0 && sort <= soDescending ? sort : soNone);
    FItem->TopN = topN;
    FItem->TopNCaption = TopNCaptionE->Text();
    const int x = XTypeCB->ItemIndex();
    FItem->XType = static_cast<TvrSeriesXType>(x >= 0 && x <= xtDate ? x : xtText);
    // Cleared only here at the end, once all the fields have been taken over.
    FModified = false;
    return true;
}

// Offers the data set's fields as alias and quoted field name: alias Orders and field Total give
// Orders."Total". Without a data set or a report the lists are emptied.
void TvrChartEditorForm::FillValueLists(TvrDataSet* DataSet) {
    if (!DataSet || !FReport) return ClearValueLists();
    TStringList fields;
    DataSet->GetFieldList(fields);
    const String alias = FReport->GetAlias(DataSet);
    TStringList entries;
    for (int i = 0; i < fields.Count(); ++i)
        entries.Add(alias + ".\"" + fields.Strings(i) + "\"");
    // Replacing entries and restoring the text can raise the boxes' change events, which must not
    // count as edits.
    const auto loading = RaiseFlag(FLoading);
    for (TComboBox* box : ValueBoxes())
        SetEntries(box, &entries);
}

void TvrChartEditorForm::ClearValueLists() {
    const auto loading = RaiseFlag(FLoading);
    for (TComboBox* box : ValueBoxes())
        SetEntries(box, nullptr);
}

// Edits by the user end up here; while controls are being filled by code the call has no effect.
void TvrChartEditorForm::Changed() {
    if (!FLoading) FModified = true;
}

// A new kind of source makes both the data set and the band choice void, so they are dropped along
// with the field lists. The texts in the value boxes stay.
void TvrChartEditorForm::SourceChosen() {
    if (FLoading) return;
    DatasetsCB->SetItemIndex(-1);
    DatabandsCB->SetItemIndex(-1);
    ClearValueLists();
    Changed();
}

void TvrChartEditorForm::AddSeries() {
    // Selecting the new node will replace the current item, so its edits are stored first; if they
    // cannot be, the gallery is not opened.
    if (FModified && !StoreBinding()) return;
    TChart* chart = FCopy->Chart();
    TChartSeries* series = ChartSeriesGallery(*chart);
    if (!series) return;
    // The new series gets its data item at once: both lists are addressed with the same index.
    FCopy->SeriesData()->Add();
    // These settings belong to the whole chart: adding a pie turns axes and walls off, and adding
    // a series of another kind turns them on again, whatever was set before.
    const bool pie = series->Kind() == ckPie;
    chart->Orthogonal = !pie;
    chart->AxesVisible = !pie;
    chart->Walls3D = !pie;
    TTreeNode* node;
    {
        const auto quiet = RaiseFlag(FReselecting);
        node = ChartTree->Items()->AddChild(ChartTree->Items()->GetFirstNode(), NodeCaption(chart->SeriesCount() - 1));
        node->SetImageIndex(0);
        node->SetSelectedIndex(0);
        ChartTree->FullExpand();
    }
    // Done after the flag has dropped, so the change event reaches NodeSelected and loads the new
    // series.
    ChartTree->SetSelected(node);
}

void TvrChartEditorForm::DeleteSeries() {
    if (!FItem) return;
    // Read before anything is removed, as the series has to be deleted by the same position as its
    // item.
    const int index = FItem->Index();
    // The pending changes of the series go with it.
    TvrSeriesItem* item = FItem;
    // Cleared before the deletions, so that no event on the way can store a binding into the item
    // about to be freed.
    FItem = nullptr;
    FModified = false;
    FCopy->Chart()->DeleteSeries(index);
    delete item;
    {
        const auto quiet = RaiseFlag(FReselecting);
        TTreeNode* node = FNode;
        FNode = nullptr;
        if (node) node->Delete();
    }
    if (ChartTree->CanFocus()) ChartTree->SetFocus();
    TTreeNode* root = ChartTree->Items()->GetFirstNode();
    {
        const auto quiet = RaiseFlag(FReselecting);
        ChartTree->SetSelected(root);
    }
    // The selection was changed quietly, so the root is loaded by a direct call.
    NodeSelected(root);
}

void TvrChartEditorForm::MoveSeries(bool Up) {
    if (!FItem || (FModified && !StoreBinding())) return;
    const int i = FItem->Index();
    TChart* chart = FCopy->Chart();
    // If the chart refuses the move, for instance at an end of the list, the data item and the
    // nodes are left as they are.
    if (!(Up ? chart->MoveSeriesUp(i) : chart->MoveSeriesDown(i))) return;
    const int j = Up ? i - 1 : i + 1;
    // Moves the data item to the position the series now has; otherwise the two series would swap
    // their bindings.
    FItem->SetIndex(j);
    // The series nodes follow the series: their captions are swapped and the moved one selected.
    TTreeNode* root = ChartTree->Items()->GetFirstNode();
    root->Item(i)->SetText(NodeCaption(i));
    root->Item(j)->SetText(NodeCaption(j));
    ChartTree->SetSelected(root->Item(j));
    if (ChartTree->CanFocus()) ChartTree->SetFocus();
}

bool TvrChartEditorForm::BeginRename() {
    TTreeNode* node = ChartTree->Selected();
    // The root has no parent and so cannot be renamed here.
    if (!node || !node->Parent() || !FItem) return false;
    const TChartSeries* series = FCopy->Chart()->Series(FItem->Index());
    if (!series) return false;
    FRenamed = node;
    TRect r = TreeNodeRect(node);
    // If the node has no usable rectangle, the box opens as a row at the top of the tree.
    if (r.Width() <= 0) r = TRect{0, 0, ChartTree->ClientWidth(), 21};
    // Reaches to the tree's right edge but stays at least 40 wide: with a client width of 166 and
    // a left of 40 it is 106.
    RenameE->SetBounds(r.Left + 20, r.Top, std::max(40, ChartTree->ClientWidth() - r.Left - 20), r.Height() + 2);
    RenameE->SetText(series->Name());
    RenameE->SetVisible(true);
    if (RenameE->CanFocus()) RenameE->SetFocus();
    RenameE->SelectAll();
    return true;
}

void TvrChartEditorForm::EndRename(bool Accept) {
    TTreeNode* node = FRenamed;
    if (!node) return;
    // Cleared before the box is hidden, because hiding it can raise OnExit, which calls this again
    // with Accept true. Otherwise Escape could still end up accepting the name.
    FRenamed = nullptr;
    RenameE->SetVisible(false);
    if (!Accept) return;
    const int index = node->AbsoluteIndex() - 1;
    TChartSeries* series = FCopy->Chart()->Series(index);
    if (!series) return;
    try {
        series->SetName(RenameE->Text());
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
    }
    // The caption is built from the series again, so after a refused name the node shows what the
    // series really holds.
    node->SetText(NodeCaption(index));
    Insp->RefreshProperties();
}

// Completes whatever is still open before the window closes: first the rename, then the inspector
// row, then the binding.
void TvrChartEditorForm::OkClick() {
    if (FRenamed) EndRename(true);
    Insp->SelectRow(Insp->SelectedRow());
    if (FModified && !StoreBinding()) {
        // The window stays open with the field to mend.
        SetModalResult(mrNone);
        return;
    }
    TTreeNode* root = ChartTree->Items()->GetFirstNode();
    ChartTree->SetSelected(root);
    // If the tree did not take the selection, no change event has loaded the root, so it is done
    // directly.
    if (ChartTree->Selected() != root) NodeSelected(root);
}

// --- the component editor ---------------------------------------------------------------------

bool TvrChartEditor::Edit() {
    auto* view = dynamic_cast<TvrChartView*>(Component());
    auto* designer = dynamic_cast<TComponent*>(Designer());
    if (!view) return false;
    TvrChartEditorForm form(designer);
    // Filled before ShowModal, since DoShow builds the tree from the copy.
    form.WorkingCopy()->Assign(view);
    const bool ok = form.ShowModal() == mrOk;
    // After a cancel the chart object in the report has not been touched, as all edits went to the
    // copy.
    if (ok) view->Assign(form.WorkingCopy());
    return ok;
}

void TvrChartEditor::GetMenuItems() {
    auto* view = dynamic_cast<TvrChartView*>(Component());
    const TChart* chart = view ? view->Chart() : nullptr;
    // Tags 1 and 2 are what Execute tells the two switches apart by. The check marks show the
    // state of this one chart, and are off without a chart.
    vrAddEditorItem(*this, "ch3D", 1, chart && chart->View3D);
    vrAddEditorItem(*this, "chAxis", 2, chart && chart->AxesVisible);
    TvrViewEditor::GetMenuItems();
}

bool TvrChartEditor::Execute(Integer Tag, bool Checked) {
    // The base class sees all tags first; for tags other than 1 and 2 its answer is returned as it
    // is.
    bool changed = TvrViewEditor::Execute(Tag, Checked);
    if (Tag != 1 && Tag != 2) return changed;
    for (TvrChartView* view : vrModifiableSelection<TvrChartView>(*this)) {
        bool& flag = Tag == 1 ? view->Chart()->View3D : view->Chart()->AxesVisible;
        // Reports a change only if a flag really differs: with one chart already in 3D and one
        // not, switching 3D on counts because of the second.
        if (flag != Checked) changed = true;
        flag = Checked;
    }
    return changed;
}

void vrRegisterChartEditor() {
    const TvrComponentEditorClass* editorClass = vrComponentEditorClassOf<TvrChartEditor>("TvrChartEditor");
    TvrComponentEditorCollection* editors = ComponentEditorRegistry();
    // A repeated call finds the class already registered and leaves, so neither the editor nor the
    // hidden properties are added twice.
    for (int i = 0; i < editors->Count(); ++i)
        if (editors->Items(i)->EditorClass == editorClass) return;
    editors->Register(&TvrChartView::StaticClassInfo(), editorClass);
    TvrPropertyEditorCollection* properties = PropertyEditorRegistry();
    // Takes these names, separated by semicolons, out of the property list of charts, which the
    // inspector here shows for the root node.
    properties->HideProperties(
        &TChart::StaticClassInfo(),
        "Align;AllowPanning;AllowZoom;Anchors;AnimatedZoom;AnimatedZoomSteps;AutoSize;BackImage;BackImageInside;"
        "BackImageMode;BevelInner;BevelOuter;BevelWidth;BorderStyle;BorderWidth;ClipPoints;Color;Constraints;Cursor;"
        "DragCursor;DragKind;DragMode;DockSite;Enabled;Foot;Frame;Height;HelpContext;HelpType;HelpKeyword;Hint;Left;"
        "Locked;MarginBottom;MarginLeft;MarginRight;MarginTop;MaxPointsPerPage;Name;Page;ParentColor;ParentShowHint;"
        "PopupMenu;PrintProportional;ScaleLastPage;ScrollMouseButton;SeriesList;ShowHint;TabOrder;TabStop;Tag;Top;"
        "UseDockManager;Visible;Width");
    properties->HideProperties(&TChartSeries::StaticClassInfo(),
                               "ColorSource;Cursor;DataSource;Name;ParentChart;Tag;XLabelsSource");
    properties->HideProperties(&TvrChartView::StaticClassInfo(), "SeriesData;BrushStyle");
}
