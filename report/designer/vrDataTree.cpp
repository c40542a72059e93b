// The data tree's four trees, the text they insert and their layout.
#include "report/designer/vrDataTree.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/StdCtrls.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "script/vs_iinterpreter.h"
#include "script/vs_itools_script.h"
#include "script/vs_xml.h"

// Fills four trees with data sets, variables, functions and classes, and turns the selected node
// into text for insertion. UpdateItems rebuilds the first two from FReport; ShowTab fills the
// other two when first shown, from the script contents kept in FContents. The active tab decides
// which tree the insertion text, the drag source and the saved position refer to. EmbedIn can move
// tabs and panels to another parent, whose size LayoutPanels then follows. This string hands the
// collapsed data sets of a destroyed form to the first fill of the next one.
String LastCollapsedDataSets;

namespace {
// Shown as they stand, and InsertionText puts them in angle brackets: "Page#" becomes "<Page#>".
const char* const SystemVariableNames[] = {"Date",       "Time",        "Page",  "Page#",    "TotalPages",
                                           "TotalPages#", "Line",       "Line#", "CopyName#"};

String Res(const String& key) {
    return GetResources().GetString(key);
}

// A null parent makes a top-level node. The tree just stores the data pointer, so whatever it
// points to must outlive the node. The same image serves for both states, so the icon does not
// change on selection.
TTreeNode* AddNode(TTreeView* tree, TTreeNode* parent, const String& text, void* data, int image) {
    TTreeNode* node = tree->Items()->AddChildObject(parent, text, data);
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    return node;
}

// Nodes with children drawn bold (in the classes tree only the top level).
void MarkBold(TTreeView* tree, int onlyLevel = -1) {
    // GetNext walks the whole tree, children included. With the default -1 a node is bold when it
    // has children; with 0 the top level alone is bold, whether it has children or not.
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
        n->SetBold(onlyLevel < 0 ? n->HasChildren() : n->Level() == onlyLevel);
}

void SetUpTree(TTreeView* tree, TWinControl* parent) {
    tree->SetParent(parent);
    tree->SetAlign(alClient);
    tree->SetReadOnly(true);
    tree->SetShowRoot(false);
    tree->SetShowLines(false);
    tree->SetIndent(19);
    // Automatic mode starts a drag from the mouse without further code here; the receiver asks
    // OffersInsertionFrom or the drag source what it would get.
    tree->SetDragMode(dmAutomatic);
    tree->SetImages(GetResources().GetDesignerImages());
}

TPanel* PlainPanel(TComponent* owner, TWinControl* parent, const char* name) {
    auto* p = new TPanel(owner);
    p->SetName(name);
    p->SetParent(parent);
    p->SetBevelOuter(bvNone);
    // In the VCL, naming a panel also gives it that text as caption, so the empty caption has to
    // come after SetName.
    p->SetCaption("");
    return p;
}

TCheckBox* Box(TComponent* owner, TWinControl* parent, const char* name, int top, int id) {
    auto* cb = new TCheckBox(owner);
    cb->SetName(name);
    cb->SetParent(parent);
    // The width is provisional: LayoutPanels fits it to the data panel.
    cb->SetBounds(4, top, 200, 17);
    cb->SetCaption(GetResourceStringById(id));
    return cb;
}

// The data tree as the workspace and the code editor see it during a drag.
class TDataTreeSource : public TvrDataTreeSource {
public:
    // Keeps a plain pointer. The form owns this object through FSource, so the pointer stays valid
    // for as long as the object exists.
    explicit TDataTreeSource(TvrDataTreeForm* form) : FForm(form) {}
    // Asked afresh on every call, so the answer follows the tab that is showing at that moment.
    TControl* TreeView() const override { return FForm->ActiveTree(); }
    String InsertionText() const override { return FForm->InsertionText(); }
    bool InsFieldCB() const override { return FForm->InsFieldCB->Checked(); }
    bool InsCaptionCB() const override { return FForm->InsCaptionCB->Checked(); }
    bool DataTabActive() const override { return FForm->DataTabActive(); }

private:
    TvrDataTreeForm* FForm;
};
} // namespace

ORV_META_IMPL(TvrDataTreeForm)
void TvrDataTreeForm::DeclareMeta(meta::Class<TvrDataTreeForm>&) {}

TvrDataTreeForm::TvrDataTreeForm(TComponent* AOwner)
    : TForm(AOwner), FContents(std::make_unique<TvsXMLDocument>()), FSource(std::make_unique<TDataTreeSource>(this)) {
    // Null when the owner is not a designer. The destructor then saves no collapsed list, and
    // SelectCurrentDataSet does no more than clear the selection.
    FDesigner = dynamic_cast<TvrDesignerHost*>(AOwner);
    SetName("vrDataTreeForm");
    SetBorderStyle(bsSizeToolWin);
    SetDragKind(dkDock);
    SetDragMode(dmAutomatic);
    SetFormStyle(fsStayOnTop);
    // Lets the form see keys before the focused tree does, which KeyDown needs for F1.
    SetKeyPreview(true);
    SetWidth(310);
    SetHeight(423);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);

    TabControl = new TPageControl(this);
    TabControl->SetName("TabControl");
    TabControl->SetParent(this);
    // The order fixes the tab indexes 0 to 3 for data, variables, functions and classes, which
    // ShowTab, ActiveTree and InsertionText rely on. The sheets stay empty; the content lies in
    // separate panels.
    const int tabIds[] = {2101, 2102, 2103, 2106};
    for (int id : tabIds) {
        auto* sheet = new TTabSheet(this);
        sheet->SetPageControl(TabControl);
        sheet->SetCaption(GetResourceStringById(id));
    }

    DataPn = PlainPanel(this, this, "DataPn");
    DataTree = new TTreeView(this);
    DataTree->SetName("DataTree");
    SetUpTree(DataTree, DataPn);
    DataTree->SetHideSelection(false);
    CBPanel = PlainPanel(this, DataPn, "CBPanel");
    CBPanel->SetAlign(alBottom);
    CBPanel->SetHeight(53);
    CBPanel->SetVisible(false);
    InsFieldCB = Box(this, CBPanel, "InsFieldCB", 2, 2104);
    InsFieldCB->SetChecked(true);
    InsCaptionCB = Box(this, CBPanel, "InsCaptionCB", 18, 2105);
    SortCB = Box(this, CBPanel, "SortCB", 34, 6004);
    // Before the first fill a click does nothing, since UpdateItems will read the box anyway.
    // Later clicks rebuild the tree, and the collapsed data sets stay collapsed.
    SortCB->OnClick = [this](TObject*) {
        if (!FFirstFill) FillDataTree();
    };
    NoDataPn = PlainPanel(this, DataPn, "NoDataPn");
    NoDataPn->SetVisible(false);
    NoDataL = new TLabel(this);
    NoDataL->SetName("NoDataL");
    NoDataL->SetParent(NoDataPn);
    NoDataL->SetAlign(alClient);
    NoDataL->SetAlignment(taCenter);
    NoDataL->SetWordWrap(true);

    VariablesPn = PlainPanel(this, this, "VariablesPn");
    VariablesTree = new TTreeView(this);
    VariablesTree->SetName("VariablesTree");
    SetUpTree(VariablesTree, VariablesPn);

    FunctionsPn = PlainPanel(this, this, "FunctionsPn");
    // The hint panel and the splitter dock at the bottom and the tree takes the rest, so dragging
    // the splitter trades height between them.
    HintPanel = PlainPanel(this, FunctionsPn, "HintPanel");
    HintPanel->SetAlign(alBottom);
    HintPanel->SetHeight(96);
    Splitter1 = new TSplitter(this);
    Splitter1->SetParent(FunctionsPn);
    Splitter1->SetAlign(alBottom);
    Splitter1->SetHeight(3);
    FunctionsTree = new TTreeView(this);
    FunctionsTree->SetName("FunctionsTree");
    SetUpTree(FunctionsTree, FunctionsPn);
    FunctionNameL = new TLabel(this);
    FunctionNameL->SetName("FunctionNameL");
    FunctionNameL->SetParent(HintPanel);
    FunctionNameL->SetAlign(alTop);
    // Without this the label would fit its height to the text; it keeps 42 pixels, and the
    // description below fills what remains.
    FunctionNameL->SetAutoSize(false);
    FunctionNameL->SetHeight(42);
    FunctionNameL->SetWordWrap(true);
    FunctionNameL->SetColor(clInfoBk);
    FunctionNameL->Font()->SetStyle(TFontStyles{fsBold});
    FunctionDescL = new TLabel(this);
    FunctionDescL->SetName("FunctionDescL");
    FunctionDescL->SetParent(HintPanel);
    FunctionDescL->SetAlign(alClient);
    FunctionDescL->SetWordWrap(true);
    FunctionDescL->SetColor(clWhite);

    ClassesPn = PlainPanel(this, this, "ClassesPn");
    ClassesTree = new TTreeView(this);
    ClassesTree->SetName("ClassesTree");
    SetUpTree(ClassesTree, ClassesPn);

    // All four trees report through the form's own OnDblClick, with the tree as sender.
    for (TTreeView* tree : {DataTree, VariablesTree, FunctionsTree, ClassesTree})
        tree->OnDblClick = [this](TObject* sender) { TreeDblClick(sender); };
    // The notice takes the place of the data tree when there are no data sets, so its double
    // clicks are passed on too.
    NoDataL->OnDblClick = [this](TObject* sender) { TreeDblClick(sender); };
    FunctionsTree->OnChange = [this](TObject*, TTreeNode*) { FunctionsTreeChange(); };
    ClassesTree->OnExpanding = [this](TObject*, TTreeNode* node, bool&) { ClassesTreeExpanding(node); };
    // After a click the page index has already changed, so ShowTab just swaps the panels and fills
    // a tree that is still empty.
    TabControl->OnChange = [this](TObject*) { ShowTab(TabControl->ActivePageIndex()); };

    SetCaption(GetResourceStringById(2100));
    vrMirrorForReadingOrder(this);
    // Has to wait until all panels and trees exist, because it shows or hides each panel and
    // LayoutPanels sizes them.
    ShowTab(0);
    LayoutPanels();
}

TvrDataTreeForm::~TvrDataTreeForm() {
    // Keeps FunctionsTreeChange from writing to the labels while the controls are being torn down.
    FUpdating = true;
    // Read here, while the tree still has its nodes.
    if (FDesigner) LastCollapsedDataSets = CollapsedDataSets();
}

void TvrDataTreeForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        // A zero key marks the stroke as handled, so it goes no further.
        Key = 0;
    }
}

void TvrDataTreeForm::TreeDblClick(TObject* sender) {
    if (OnDblClick) OnDblClick(sender);
}

int TvrDataTreeForm::ActiveTab() const {
    return TabControl->ActivePageIndex();
}

TTreeView* TvrDataTreeForm::ActiveTree() const {
    switch (ActiveTab()) {
    case 0: return DataTree;
    case 1: return VariablesTree;
    case 2: return FunctionsTree;
    case 3: return ClassesTree;
    // Covers a page control without an active page; the callers test for null.
    default: return nullptr;
    }
}

void TvrDataTreeForm::UpdateItems() {
    FillDataTree();
    FillVariablesTree();
    // Cleared after FillDataTree, which needs the flag to choose the remembered list over the
    // state of a tree that is still empty.
    FFirstFill = false;
}

// Writes a comma after each name, the last one included: "Customers,Orders,". FillDataTree looks
// for a name together with its comma, so the two must keep the same form.
String TvrDataTreeForm::CollapsedDataSets() const {
    String list;
    if (TTreeNode* root = DataTree->Items()->GetFirstNode())
        for (int i = 0; i < root->Count(); ++i)
            if (!root->Item(i)->Expanded()) list += root->Item(i)->Text() + ",";
    return list;
}

void TvrDataTreeForm::FillDataTree() {
    if (!FReport) return;
    TStringList dataSets;
    FReport->GetDataSetList(dataSets, false);
    if (SortCB->Checked()) dataSets.Sort();
    // Must be read before the nodes are cleared below. The first fill takes the list left by an
    // earlier form, later fills take what the user has collapsed since.
    const String collapsed = FFirstFill ? LastCollapsedDataSets : CollapsedDataSets();

    TTreeNodes* items = DataTree->Items();
    // Holds back repainting until the method ends, on the early return as well.
    const TUpdateGuard updating(*items);
    items->Clear();
    // With no data sets the tree stays empty and the notice is laid over it. The next fill that
    // finds some hides the notice again.
    if (dataSets.Count() == 0) {
        NoDataL->SetCaption(Res("dtNoData") + ".\r\n\r\n" + Res("dtNoData1"));
        NoDataPn->SetVisible(true);
        NoDataPn->BringToFront();
        return;
    }
    NoDataPn->SetVisible(false);
    TTreeNode* root = AddNode(DataTree, nullptr, Res("dtData"), nullptr, 53);
    for (int i = 0; i < dataSets.Count(); ++i) {
        auto* dataSet = dynamic_cast<TvrDataSet*>(dataSets.Objects(i));
        if (!dataSet) continue;
        // The node shows the alias but carries the data set itself, which SelectCurrentDataSet
        // compares by pointer.
        TTreeNode* node = AddNode(DataTree, root, FReport->GetAlias(dataSet), dataSet, 72);
        TStringList fields;
        try {
            dataSet->GetFieldList(fields);
        } catch (const Exception&) {
            // A data set that fails while listing shows the fields it gave before the failure.
        }
        if (SortCB->Checked()) fields.Sort();
        // Field nodes carry their data set, not the field: InsertionText takes the alias from that
        // pointer and the field name from the node's text.
        for (int f = 0; f < fields.Count(); ++f)
            AddNode(DataTree, node, fields[f], dataSet, 54);
        node->SetBold(fields.Count() > 0);
    }
    root->SetBold(true);
    root->Expand(false);
    // Done once the children exist. A data set missing from the list is opened, so new ones start
    // expanded: with "Orders," remembered, Orders stays closed and Customers opens.
    for (int i = 0; i < root->Count(); ++i) {
        TTreeNode* node = root->Item(i);
        if (collapsed.find(node->Text() + ",") == String::npos) node->Expand(false);
    }
}

void TvrDataTreeForm::FillVariablesTree() {
    if (!FReport) return;
    TTreeNodes* items = VariablesTree->Items();
    const TUpdateGuard updating(*items);
    items->Clear();
    TTreeNode* root = AddNode(VariablesTree, nullptr, Res("dtVar"), nullptr, 66);
    TvrVariables* variables = FReport->Variables();
    TStringList categories;
    variables->GetCategoriesList(categories);
    // Without categories the variables hang directly under the root; otherwise each category
    // becomes a node with its own variables.
    if (categories.Count() == 0) {
        for (int i = 0; i < variables->Count(); ++i)
            AddNode(VariablesTree, root, variables->GetItem(i)->Name, nullptr, 80);
    } else {
        for (int c = 0; c < categories.Count(); ++c) {
            TTreeNode* category = AddNode(VariablesTree, root, categories[c], nullptr, 66);
            TStringList names;
            variables->GetVariablesList(categories[c], names);
            for (int i = 0; i < names.Count(); ++i)
                AddNode(VariablesTree, category, names[i], nullptr, 80);
        }
    }
    // A second top-level node beside the report's variables; its names come from the fixed list
    // and not from the report.
    TTreeNode* system = AddNode(VariablesTree, nullptr, Res("dtSysVar"), nullptr, 66);
    for (const char* name : SystemVariableNames)
        AddNode(VariablesTree, system, name, nullptr, 80);
    // Needs the finished tree, since boldness depends on whether a node has children.
    MarkBold(VariablesTree);
    VariablesTree->FullExpand();
    // Brings the root back into view after the full expansion.
    VariablesTree->SetTopItem(root);
}

void TvrDataTreeForm::ShowTab(int index) {
    // An index outside 0 to 3 leaves everything as it is, which also protects the panel array
    // below.
    if (index < 0 || index > 3) return;
    if (TabControl->ActivePageIndex() != index) TabControl->SetActivePageIndex(index);
    TPanel* panels[] = {DataPn, VariablesPn, FunctionsPn, ClassesPn};
    for (int i = 0; i < 4; ++i)
        panels[i]->SetVisible(i == index);
    // The functions and classes tabs share one set of script contents. It is built when either is
    // first shown and a report is set, and it is kept afterwards because the root then has items.
    if (index >= 2 && FReport && FContents->Root()->Count() == 0) {
        TvsScript* script = FReport->ReportScript();
        script->AddRTTI();
        BuildScriptContentsXML(script, FContents->Root(), false);
    }
    // An empty tree means not filled yet; once it has nodes, later visits leave it alone.
    if (index == 2 && FunctionsTree->Items()->Count() == 0) FillFunctionsTree();
    if (index == 3 && ClassesTree->Items()->Count() == 0) FillClassesTree();
}

void TvrDataTreeForm::FillFunctionsTree() {
    FUpdating = true;
    // Resets the flag on every way out, exceptions included; if it stayed set, the hint labels
    // would no longer follow the selection.
    const TScopeExit done([this] { FUpdating = false; });
    TTreeNodes* items = FunctionsTree->Items();
    const TUpdateGuard updating(*items);
    items->Clear();
    // A std::function because the lambda calls itself for the items below a category.
    std::function<void(TvsXMLItem*, TTreeNode*)> add = [&](TvsXMLItem* item, TTreeNode* parent) {
        // An item with children is a category and its text is a resource key. A leaf holds a
        // declaration, which loses its first word: "function Copy(s: String): String" shows as
        // "Copy(s: String): String".
        const bool category = item->Count() > 0;
        String text = item->Prop("text");
        if (category)
            text = Res(text);
        else if (const size_t blank = text.find(' '); blank != String::npos)
            text = text.substr(blank + 1);
        // Returning before the node is made drops the item together with everything below it. The
        // comparison ignores case.
        if (SameText(text, "hidden")) return;
        // Leaves carry their XML item for the hint panel, and categories carry null. The pointers
        // lead into FContents, so its items must stay while the tree shows them.
        TTreeNode* node = AddNode(FunctionsTree, parent, text, category ? nullptr : item, category ? 66 : 52);
        for (int i = 0; i < item->Count(); ++i)
            add(item->Items(i), node);
    };
    TvsXMLItem* functions = FContents->Root()->FindItem("Functions");
    add(functions, nullptr);
    if (TTreeNode* top = items->GetFirstNode()) {
        top->SetText(Res("dtFunc"));
        // Together with the image this makes the top node a category even when the section has no
        // items and was added as a leaf.
        top->SetData(nullptr);
        top->SetImageIndex(66);
        top->SetSelectedIndex(66);
    }
    MarkBold(FunctionsTree);
    FunctionsTree->FullExpand();
    if (TTreeNode* top = items->GetFirstNode()) FunctionsTree->SetTopItem(top);
}

void TvrDataTreeForm::FillClassesTree() {
    FUpdating = true;
    const TScopeExit done([this] { FUpdating = false; });
    TTreeNodes* items = ClassesTree->Items();
    const TUpdateGuard updating(*items);
    items->Clear();
    TvsXMLItem* classes = FContents->Root()->FindItem("Classes");
    // The root sits on level 0, so its data pointer does not trigger the filling in
    // ClassesTreeExpanding.
    TTreeNode* root = AddNode(ClassesTree, nullptr, Res("2106"), classes, 66);
    for (int i = 0; i < classes->Count(); ++i) {
        TvsXMLItem* item = classes->Items(i);
        TTreeNode* node = AddNode(ClassesTree, root, item->Prop("text"), item, 78);
        // A placeholder child: without one the node could not be expanded, and its members are not
        // added until then.
        AddNode(ClassesTree, node, "more...", nullptr, -1);
    }
    MarkBold(ClassesTree, 0);
    // Opens one level, so the class nodes stay closed and their members are not yet built.
    root->Expand(false);
}

void TvrDataTreeForm::ClassesTreeExpanding(TTreeNode* node) {
    // Level 1 holds the class nodes. A class without data has been filled before, so it keeps its
    // children.
    if (!node || node->Level() != 1 || !node->Data()) return;
    auto* item = static_cast<TvsXMLItem*>(node->Data());
    // Marks the class as filled. The item was taken out first because this clears the node's only
    // link to it.
    node->SetData(nullptr);
    const TUpdateGuard updating(*ClassesTree->Items());
    node->DeleteChildren();
    for (int i = 0; i < item->Count(); ++i) {
        const String text = item->Items(i)->Prop("text");
        // The first word of the declaration picks the icon: "property Left: Integer" gets 73, a
        // text starting with "event" gets 79, anything else, such as a method, gets 74.
        const int image = text.starts_with("property") ? 73 : text.starts_with("event") ? 79 : 74;
        AddNode(ClassesTree, node, text, nullptr, image);
    }
}

void TvrDataTreeForm::FunctionsTreeChange() {
    if (FUpdating) return;
    TTreeNode* node = FunctionsTree->Selected();
    // Categories and the top node have no data, so selecting one of them empties both labels.
    if (node && node->Data()) {
        auto* item = static_cast<TvsXMLItem*>(node->Data());
        // Shows the declaration in full, with the first word that the tree node leaves out.
        FunctionNameL->SetCaption(item->Prop("text"));
        FunctionDescL->SetCaption(Res(item->Prop("description")));
    } else {
        FunctionNameL->SetCaption("");
        FunctionDescL->SetCaption("");
    }
}

bool TvrDataTreeForm::OffersInsertionFrom(const TObject* Source) const {
    const bool ownTree = Source && (Source == DataTree || Source == VariablesTree || Source == FunctionsTree ||
                                    Source == ClassesTree);
    // The source just has to be one of this form's trees; the text is taken from the active tab. A
    // node that yields no text is therefore not offered.
    return ownTree && !InsertionText().empty();
}

String TvrDataTreeForm::InsertionText() const {
    TTreeView* tree = ActiveTree();
    TTreeNode* node = tree ? tree->Selected() : nullptr;
    // Roots, categories and data sets with fields insert nothing; what can be inserted are the
    // leaves.
    if (!node || node->HasChildren()) return "";
    const String text = node->Text();
    switch (ActiveTab()) {
    case 0: {
        // The node's data is the data set. Field "Name" of a data set with alias Customers gives
        // <Customers."Name">; a root without children has no data and gives nothing.
        auto* dataSet = static_cast<TvrDataSet*>(node->Data());
        if (!dataSet || !FReport) return "";
        return "<" + FReport->GetAlias(dataSet) + ".\"" + text + "\">";
    }
    case 1: return "<" + text + ">";
    case 2: {
        // Counts the parameters: one for the bracket and one more for each comma or semicolon in
        // the text. "Copy(s: String; from, count: Integer): String" gives 3.
        const size_t open = text.find('(');
        int count = open != String::npos ? 1 : 0;
        for (char c : text)
            if (c == ',' || c == ';') ++count;
        if (count > 0) {
            // A list without "(" is cut nowhere: the whole text then takes the commas.
            String call = open != String::npos ? text.substr(0, open + 1) : text + "(";
            // One comma fewer than parameters, so the example becomes "Copy(,,)" with the places
            // left to fill in. "Now: TDateTime" has a count of 0, skips this and gives "Now".
            for (int i = 0; i < count - 1; ++i)
                call += ",";
            return call + ")";
        }
        // A declaration without a type (no ":") is the name itself.
        return text.substr(0, text.find(':'));
    }
    // The classes tab inserts nothing, so OffersInsertionFrom refuses while it is active.
    default:
        return "";
    }
}

TvrDataTreePosition TvrDataTreeForm::SavePosition() const {
    TvrDataTreePosition position;
    position.Tab = ActiveTab();
    TTreeView* tree = ActiveTree();
    TTreeNode* top = tree ? tree->TopItem() : nullptr;
    // The absolute index counts all nodes of the tree, children included. It is 0 when there is no
    // tree or no top node.
    position.TopIndex = top ? top->AbsoluteIndex() : 0;
    return position;
}

void TvrDataTreeForm::RestorePosition(const TvrDataTreePosition& position) {
    // Comes first because it may fill the tree, and because ActiveTree and the node count below
    // depend on the tab.
    ShowTab(position.Tab);
    TTreeView* tree = ActiveTree();
    if (!tree) return;
    const int count = tree->Items()->Count();
    // The tree may have shrunk since the position was saved; an index beyond its end is ignored
    // and the view stays where it is.
    if (position.TopIndex >= 0 && position.TopIndex < count) tree->SetTopItem(tree->Items()->Item(position.TopIndex));
}

// Changes the parent and not the owner: the form still owns the controls, so it must live as long
// as the panel shows them.
void TvrDataTreeForm::EmbedIn(TWinControl* panel) {
    TabControl->SetParent(panel);
    for (TPanel* p : {DataPn, VariablesPn, FunctionsPn, ClassesPn})
        p->SetParent(panel);
    LayoutPanels();
}

void TvrDataTreeForm::LayoutPanels() {
    // The form itself at first, the foreign panel after EmbedIn; all sizes below follow it.
    TWinControl* host = TabControl->Parent();
    if (!host) return;
    const int width = host->ClientWidth();
    const int tabHeight = Screen()->PixelsPerInch() > 96 ? 26 : 22;
    TabControl->SetBounds(0, 0, width, tabHeight);
    // The panels start 2 pixels inside the tab strip. At 96 pixels per inch the strip is 22 high,
    // so in a host 400 high they start at 20 and are 380 high; a very low host gives 0, not a
    // negative height.
    const int top = tabHeight - 2;
    for (TPanel* p : {DataPn, VariablesPn, FunctionsPn, ClassesPn})
        p->SetBounds(0, top, width, std::max(0, host->ClientHeight() - top));
    // Uses the data panel's new width, so it has to follow the loop above.
    NoDataPn->SetBounds(10, 20, std::max(0, DataPn->Width() - 20), 140);
    CBPanel->SetWidth(DataPn->Width());
    for (TCheckBox* cb : {InsFieldCB, InsCaptionCB, SortCB})
        cb->SetWidth(std::max(0, DataPn->Width() - 8));
}

void TvrDataTreeForm::Resize() {
    TForm::Resize();
    // The test covers a resize that arrives before the constructor has created the page control.
    if (TabControl) LayoutPanels();
}

void TvrDataTreeForm::SelectCurrentDataSet() {
    if (ActiveTab() != 0) return;
    // Cleared first, so that every early return below leaves no stale selection behind.
    DataTree->SetSelected(nullptr);
    // Exactly one selected object is needed; with none or several there is no single data set to
    // show.
    if (!FDesigner || FDesigner->DesignerSelection.size() != 1) return;
    auto* dataSet = dynamic_cast<TvrDataSet*>(FDesigner->DesignerSelection.front());
    if (!dataSet) return;
    if (TTreeNode* root = DataTree->Items()->GetFirstNode())
        for (int i = 0; i < root->Count(); ++i)
            if (root->Item(i)->Data() == dataSet) {
                // Matched by the stored pointer and not by the alias shown. The search covers the
                // nodes directly under the root, since field nodes carry the same pointer.
                DataTree->SetSelected(root->Item(i));
                return;
            }
}

void TvrDataTreeForm::SetTreeColor(TColor color) {
    for (TTreeView* tree : {DataTree, VariablesTree, FunctionsTree, ClassesTree})
        tree->SetColor(color);
}
