// The report tree: building it from the report's object tree, following and setting the
// designer's selection.
#include "report/designer/vrReportTree.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrDesgnWorkspace.h"
#include "report/vrClassBand.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/ScopeGuards.h"

#include <unordered_map>

namespace {
// The image of an object in the object button images.
int ReportTreeImage(const TvrComponent* component) {
    if (dynamic_cast<const TvrReport*>(component)) return 34;
    if (dynamic_cast<const TvrReportPage*>(component)) return 35;
    if (dynamic_cast<const TvrDialogPage*>(component)) return 36;
    if (dynamic_cast<const TvrDataPage*>(component)) return 37;
    if (dynamic_cast<const TvrBand*>(component)) return 40;
    const meta::TClassInfo* cls = component->ClassInfo();
    TvrObjectCollection* registry = ReportObjectRegistry();
    for (int i = 0; i < registry->Count(); ++i)
        if (registry->Items(i)->ClassRef && registry->Items(i)->ClassRef == cls)
            return registry->Items(i)->ButtonImageIndex;
    return -1;
}
} // namespace

ORV_META_IMPL(TvrReportTreeForm)
void TvrReportTreeForm::DeclareMeta(meta::Class<TvrReportTreeForm>&) {}

TvrReportTreeForm::TvrReportTreeForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrReportTreeForm");
    SetBorderStyle(bsSizeToolWin);
    SetDragKind(dkDock);
    SetDragMode(dmAutomatic);
    SetFormStyle(fsStayOnTop);
    SetWidth(179);
    SetHeight(319);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    Tree = new TTreeView(this);
    Tree->SetName("Tree");
    Tree->SetParent(this);
    Tree->SetAlign(alClient);
    Tree->SetReadOnly(true);
    Tree->SetShowRoot(false);
    Tree->SetIndent(19);
    Tree->SetHideSelection(false);
    Tree->OnChange = [this](TObject*, TTreeNode* node) { TreeChange(node); };
    Tree->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) { KeyDown(key, shift); };

    // FormCreate
    FDesigner = dynamic_cast<TvrDesignerHost*>(AOwner);
    if (auto* designer = dynamic_cast<TvrCustomDesigner*>(AOwner)) FReport = designer->Report();
    Tree->SetImages(GetResources().GetObjectImages());
    SetCaption(GetResourceStringById(2200));
    vrMirrorForReadingOrder(this);
}

TvrReportTreeForm::~TvrReportTreeForm() {
    FSelecting = true;
}

void TvrReportTreeForm::DoShow() {
    TForm::DoShow();
    RebuildTree();
}

void TvrReportTreeForm::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_DELETE && FDesigner) {
        if (TvrDesignerWorkspace* workspace = FDesigner->PageWorkspace()) workspace->DeleteSelected();
        Key = 0;
        return;
    }
    TForm::KeyDown(Key, Shift);
}

void TvrReportTreeForm::CollectShown(TvrComponent* component, TvrComponent* parent, TShownComponents& shown) const {
    // The class's ancestry answers as a cast would, without the cast's cost on every object.
    const bool dataPage = component->ClassInfo()->InheritsFrom(TvrDataPage::StaticClassInfo());
    if (dataPage && DesignerComponent && DesignerComponent->Restrictions.Contains(drDontEditInternalDatasets)) return;
    shown.emplace_back(component, parent);
    for (TvrComponent* child : component->Children())
        if (!dataPage || dynamic_cast<TvrDialogComponent*>(child)) CollectShown(child, component, shown);
}

// The tree follows every change of the report: when the same components stand in the same places
// (a move, a resize, a rename) only the names are brought up to date; otherwise it is built anew.
void TvrReportTreeForm::RebuildTree() {
    TShownComponents shown;
    if (FReport) CollectShown(FReport, nullptr, shown);
    auto text = [](TvrComponent* c) {
        return c->ClassInfo()->InheritsFrom(TvrReport::StaticClassInfo()) ? String("Report") : c->Name();
    };
    // The picture goes with the class: looked up once per class.
    std::unordered_map<const meta::TClassInfo*, int> imageOfClass;
    auto image = [&imageOfClass](const TvrComponent* c) {
        const auto [at, added] = imageOfClass.try_emplace(c->ClassInfo(), 0);
        if (added) at->second = ReportTreeImage(c);
        return at->second;
    };
    bool same = !shown.empty() && shown == FShown;
    // A component freed and another made at its address shows another picture: built anew.
    for (size_t i = 0; same && i < shown.size(); ++i)
        same = static_cast<TTreeNode*>(FNodes.Items(static_cast<int>(i)))->ImageIndex() == image(shown[i].first);
    if (same) {
        for (size_t i = 0; i < shown.size(); ++i) {
            auto* node = static_cast<TTreeNode*>(FNodes.Items(static_cast<int>(i)));
            const String name = text(shown[i].first);
            if (node->Text() != name) node->SetText(name);
        }
        ShowSelection();
        return;
    }
    TTreeNodes* items = Tree->Items();
    {
        FSelecting = true;
        const TScopeExit done([this] { FSelecting = false; });
        const TUpdateGuard updating(*items);
        items->Clear();
        FComponents.Clear();
        FNodes.Clear();
        std::unordered_map<const TvrComponent*, int> indexOf;
        indexOf.reserve(shown.size());
        std::vector<TTreeNodes::TNewNode> nodes;
        nodes.reserve(shown.size());
        for (const auto& [component, parent] : shown) {
            const auto at = parent ? indexOf.find(parent) : indexOf.end();
            const int picture = image(component);
            indexOf[component] = static_cast<int>(nodes.size());
            nodes.push_back({at != indexOf.end() ? at->second : -1, text(component), component, picture, picture});
            FComponents.Add(component);
        }
        // Every node that holds others shows them (a leaf has nothing to open: expanding each
        // one would only have the view remember thousands of expanded rows).
        for (TTreeNode* node : items->AddChildObjects(nullptr, nodes)) {
            FNodes.Add(node);
            if (node->HasChildren()) node->Expand(false);
        }
    }
    FShown = std::move(shown);
    ShowSelection();
}

TTreeNode* TvrReportTreeForm::NodeOf(const TvrComponent* component) const {
    const int i = FComponents.IndexOf(const_cast<TvrComponent*>(component));
    return i >= 0 ? static_cast<TTreeNode*>(FNodes.Items(i)) : nullptr;
}

void TvrReportTreeForm::ShowSelection() {
    if (!FDesigner || FDesigner->DesignerSelection.empty()) return;
    TTreeNode* node = NodeOf(FDesigner->DesignerSelection.front());
    if (!node) return;
    FSelecting = true;
    const TScopeExit done([this] { FSelecting = false; });
    Tree->SetSelected(node);
    Tree->SetTopItem(node);
}

void TvrReportTreeForm::SetTreeColor(TColor color) {
    Tree->SetColor(color);
    RebuildTree();
}

void TvrReportTreeForm::TreeChange(TTreeNode* node) {
    if (FSelecting || !node || !FDesigner) return;
    FDesigner->DesignerSelection = {static_cast<TvrComponent*>(node->Data())};
    if (OnSelectionChanged) OnSelectionChanged(this);
}
