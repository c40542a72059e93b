// TvrDesignerForm: the tool windows and where they dock. The inspector, the data tree, the report
// tree and the watch list dock into the four dock sites (never into the tool bars' control bars);
// the tool bars dock only into the control bars `DockTop` and `DockBottom` and float from there.
#include "report/designer/vrDesgnForm.h"

#include "gui/FormInput.h"
#include "gui/FormWindowing.h"

#include "report/designer/vrDataTree.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrWatch.h"
#include "report/vrClassReport.h"
#include "report/vrPreview.h"

namespace {
// The code page's dock site is never higher than this.
constexpr int CodeDockSiteMaxHeight = 350;
} // namespace

std::vector<TToolBar*> TvrDesignerForm::LayoutToolBars() const {
    return {StandardTB, TextTB, FrameTB, AlignTB, ExtraToolsTB};
}

std::vector<TvrDockSite*> TvrDesignerForm::DockSites() const {
    return {LeftDockSite1, LeftDockSite2, RightDockSite, CodeDockSite};
}

void TvrDesignerForm::CreateToolWindows() {
    ObjectInspector = new TvrObjectInspector(this);
    ObjectInspector->SetName("vrObjectInspector");
    ObjectInspector->OnValueChanged = [this](TObject*) { ObjectModified(ObjectInspector); };
    ObjectInspector->OnObjectChosen = [this](TObject*) { SelectionChanged(ObjectInspector); };
    DataTreeForm = new TvrDataTreeForm(this);
    DataTreeForm->CBPanel->SetVisible(true);
    // The data tree lists the report's data sets, variables and functions.
    BindDataTree();
    UpdateDataTree();
    ReportTreeForm = new TvrReportTreeForm(this);
    ReportTreeForm->OnSelectionChanged = [this](TObject*) { SelectionChanged(ReportTreeForm); };
    WatchForm = new TvrWatchForm(this);
    if (Report()) WatchForm->Script = Report()->ReportScript();
    FLocalTexts.push_back({ObjectInspector, 2000, 0});
    FLocalTexts.push_back({DataTreeForm, 2100, 0});
    FLocalTexts.push_back({ReportTreeForm, 2200, 0});
    FLocalTexts.push_back({WatchForm, 5900, 0});

    // Tool windows dock into the dock sites only, tool bars into the control bars only; while a
    // tool window is dragged the control bars are no dock targets at all.
    for (TvrDockSite* site : DockSites())
        site->OnDockOver = [](TObject*, TDragDockObject& source, int, int, bool& accept) {
            if (dynamic_cast<TToolBar*>(source.Control)) accept = false;
        };
    for (TControlBar* bar : {DockTop, DockBottom})
        bar->OnDockOver = [](TObject*, TDragDockObject& source, int, int, bool& accept) {
            if (!dynamic_cast<TToolBar*>(source.Control)) accept = false;
        };
    for (TForm* window : std::initializer_list<TForm*>{ObjectInspector, DataTreeForm, ReportTreeForm}) {
        window->OnStartDock = [this](TObject*) {
            DockTop->SetDockSite(false);
            DockBottom->SetDockSite(false);
        };
        window->OnEndDock = [this](TObject*, TObject*, int, int) {
            DockTop->SetDockSite(true);
            DockBottom->SetDockSite(true);
        };
    }
    CodeDockSite->Constraints()->SetMaxHeight(CodeDockSiteMaxHeight);

    // The arrangement of a first start; the settings put back the user's own when shown.
    ReportTreeForm->ManualDock(LeftDockSite2);
    ObjectInspector->ManualDock(LeftDockSite2);
    DataTreeForm->ManualDock(RightDockSite);
    WatchForm->SetHeight(100);
    WatchForm->ManualDock(CodeDockSite);
    for (TForm* window : std::initializer_list<TForm*>{ObjectInspector, DataTreeForm, ReportTreeForm, WatchForm})
        window->Show();
}

// The inspector shows the selection and lists the page's objects; the report tree is rebuilt when
// the objects changed and otherwise only follows the selection.
void TvrDesignerForm::ShowSelectionInToolWindows(TObject* Sender) {
    if (!ObjectInspector) return;
    const bool objectsChanged = FToolWindowObjects != DesignerObjects;
    if (objectsChanged) FToolWindowObjects = DesignerObjects;
    if (Sender != ObjectInspector) {
        ObjectInspector->Unlock();
        if (objectsChanged) ObjectInspector->FillObjectList(DesignerObjects);
        ObjectInspector->InspectList(&DesignerSelection);
    }
    if (objectsChanged) ReportTreeForm->RebuildTree();
    else if (Sender != ReportTreeForm) ReportTreeForm->ShowSelection();
    DataTreeForm->SelectCurrentDataSet();
}

// The objects may go away now: the tool windows let go of them.
void TvrDesignerForm::LockToolWindows() {
    if (!ObjectInspector) return;
    FToolWindowObjects.clear();
    ObjectInspector->Lock();
    ObjectInspector->FillObjectList(FToolWindowObjects);
    ObjectInspector->InspectList(&FToolWindowObjects);
}

// The watch list stays on top as the other tool windows do: left out, it floated above the modal
// windows opened over the designer.
void TvrDesignerForm::SetToolWindowsTopmost(bool Value) {
    for (TCustomForm* window :
         std::initializer_list<TCustomForm*>{ReportTreeForm, DataTreeForm, ObjectInspector, WatchForm})
        if (window && !window->HostDockSite()) SetKeptAbove(window, Value);
    for (TToolBar* bar : LayoutToolBars())
        if (bar->Floating() && bar->FloatHost()) SetKeptAbove(bar->FloatHost(), Value);
}

void TvrDesignerForm::ApplicationActiveChanged(bool Active) {
    auto* preview = Report() ? dynamic_cast<TvrPreview*>(Report()->Preview()) : nullptr;
    const bool previewShown = preview && preview->PreviewForm() && preview->PreviewForm()->Visible();
    SetToolWindowsTopmost(Active && !previewShown && !FormInputBlocked(this));
}
