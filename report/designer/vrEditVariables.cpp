// The variables editor.
#include "report/designer/vrEditVariables.h"
#include "report/designer/vrEditCommon.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrEditStrings.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassReport.h"
#include "report/vrDock.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrVariables.h"
#include "report/vrWindows.h"
#include "report/vrXML.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

#include <initializer_list>

namespace {
// The data tree's tab and top node when the editor was last hidden, for the whole run.
TvrDataTreePosition VarEditorTreePosition;
// DoShow reads the splitter positions from this settings section and DoHide writes them to it.
const char* const VarEditorSection = "Form4.TvrVarEditorForm";
// The image index also marks the kind of a node: IsCategoryNode and IsVariableNode test it. Each
// node added to the tree therefore needs one of these two values, and they must stay different.
const int CategoryImage = 66;
const int VariableImage = 80;

// At most the 255 characters after the first.
String AfterFirst(const String& s) {
    // Used to drop the leading blank that marks a name, so " Sales" gives "Sales". Callers pass a
    // string that has at least that first character.
    return s.substr(1, 255);
}
} // namespace

// The working copy is a flat list in which a leading blank in the name marks a category: " Sales"
// is a category, "Total" a variable. The tree shows both without the blank, so code that goes from
// a node to the list by IndexOf must put it back for categories. The memo's text reaches the list
// only when the selection moves, through SelectionChanged. Actions that read the whole list
// therefore call StoreExpression first, and Ok finally copies the list to the report.
ORV_META_IMPL(TvrVarEditorForm)
void TvrVarEditorForm::DeclareMeta(meta::Class<TvrVarEditorForm>&) {}

// Builds the controls and takes the copy of the report's variables. The variable tree stays empty
// until DoShow calls FillTree.
TvrVarEditorForm::TvrVarEditorForm(TComponent* AOwner)
    : TForm(AOwner), FVariables(std::make_unique<TvrVariables>()) {
    SetName("vrVarEditorForm");
    SetBorderStyle(bsSizeable);
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetClientWidth(720);
    SetClientHeight(440);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);

    ToolBar = new TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetAlign(alTop);
    ToolBar->SetFlat(true);
    ToolBar->SetImages(GetResources().GetDesignerImages());
    NewCategoryB = vrAddToolButton(this, ToolBar, CategoryImage, 2901);
    NewVarB = vrAddToolButton(this, ToolBar, VariableImage, 2902);
    EditB = vrAddToolButton(this, ToolBar, 68, 2903);
    DeleteB = vrAddToolButton(this, ToolBar, 51, 2904);
    EditListB = vrAddToolButton(this, ToolBar, 52, 2905);
    LoadB = vrAddToolButton(this, ToolBar, 1, 2906);
    SaveB = vrAddToolButton(this, ToolBar, 2, 2907);
    CancelB = vrAddToolButton(this, ToolBar, 55, 2);
    OkB = vrAddToolButton(this, ToolBar, 56, 1);
    ToolBar->ArrangeButtons();
    NewCategoryB->OnClick = [this](TObject*) { NewCategory(); };
    NewVarB->OnClick = [this](TObject*) { NewVariable(); };
    EditB->OnClick = [this](TObject*) { EditSelected(); };
    DeleteB->OnClick = [this](TObject*) { DeleteSelected(); };
    EditListB->OnClick = [this](TObject*) { EditList(); };
    LoadB->OnClick = [this](TObject*) { LoadVariables(); };
    SaveB->OnClick = [this](TObject*) { SaveVariables(); };
    CancelB->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OkB->OnClick = [this](TObject*) { Ok(); };

    Panel = new TPanel(this);
    Panel->SetName("Panel");
    Panel->SetParent(this);
    Panel->SetAlign(alRight);
    Panel->SetWidth(400);
    Panel->SetBevelOuter(bvNone);
    Panel->SetCaption("");
    Splitter2 = new TSplitter(this);
    Splitter2->SetName("Splitter2");
    Splitter2->SetParent(this);
    Splitter2->SetAlign(alRight);
    Splitter2->OnMoved = [this](TObject*) { FDataTree->LayoutPanels(); };

    MemoPanel = new TPanel(this);
    MemoPanel->SetParent(this);
    MemoPanel->SetAlign(alBottom);
    MemoPanel->SetBevelOuter(bvNone);
    MemoPanel->SetCaption("");
    ExprPanel = new TPanel(this);
    ExprPanel->SetName("ExprPanel");
    ExprPanel->SetParent(MemoPanel);
    ExprPanel->SetAlign(alTop);
    ExprPanel->SetHeight(18);
    ExprPanel->SetBevelOuter(bvNone);
    ExprPanel->SetAlignment(taLeftJustify);
    ExprMemo = new TMemo(this);
    ExprMemo->SetName("ExprMemo");
    ExprMemo->SetParent(MemoPanel);
    ExprMemo->SetAlign(alClient);
    // Keeps a plain Enter from adding a line break to the expression.
    ExprMemo->SetWantReturns(false);
    TFont fixed;
    fixed.SetName("Courier New");
    fixed.SetHeight(-13);
    ExprMemo->SetFont(&fixed);
    ExprMemo->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
        accept = FDataTree->OffersInsertionFrom(source);
    };
    // The drop point is not used. The text goes where the memo's selection is, as with a double
    // click in the data tree.
    ExprMemo->OnDragDrop = [this](TObject*, TObject*, int, int) { InsertFromTree(); };
    // 76 for the memo plus 18 for the caption strip gives 94. DoShow builds the height in the same
    // way.
    MemoPanel->SetHeight(76 + ExprPanel->Height());
    Splitter1 = new TSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetAlign(alBottom);
    Splitter1->SetHeight(3);
    Splitter1->SetCursor(crVSplit);

    VarTree = new TTreeView(this);
    VarTree->SetName("VarTree");
    VarTree->SetParent(this);
    VarTree->SetAlign(alClient);
    VarTree->SetImages(GetResources().GetDesignerImages());
    // Keeps the selected variable marked while the focus is in the memo, where its expression is
    // edited.
    VarTree->SetHideSelection(false);
    VarTree->OnChange = [this](TObject*, TTreeNode* node) { SelectionChanged(node); };
    VarTree->OnEditing = [this](TObject*, TTreeNode* node, bool& allow) { allow = node != RootNode(); };
    VarTree->OnEdited = [this](TObject*, TTreeNode* node, String& text) { NodeEdited(node, text); };
    VarTree->OnKeyDown = [this](TObject*, Word& key, TShiftState) { TreeKeyDown(key); };

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetDefaultExt("dd3");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetDefaultExt("dd3");

    SetCaption(GetResourceStringById(2900));
    ExprPanel->SetCaption(" " + GetResourceStringById(2908));
    OpenDialog1->SetFilter(GetResourceStringById(2909));
    SaveDialog1->SetFilter(GetResourceStringById(2910));
    ExprMemo->SetBorderStyle(bsSingle);

    // With an owner that is no designer FReport stays null: the list starts empty and Ok has no
    // report to write to.
    if (auto* designer = dynamic_cast<TvrCustomDesigner*>(AOwner)) FReport = designer->Report();
    if (FReport) FVariables->Assign(FReport->Variables());
    FDataTree = new TvrDataTreeForm(this);
    FDataTree->SetReport(FReport);
    FDataTree->OnDblClick = [this](TObject*) { InsertFromTree(); };
    FDataTree->EmbedIn(Panel);
    FDataTree->HintPanel->SetHeight(64);
    FDataTree->UpdateItems();
    vrMirrorForReadingOrder(this);
}

// Members such as FVariables are destroyed before the TForm base frees the controls it owns. A
// change event raised while the tree goes down would reach a list that no longer exists, so the
// handlers are taken off first.
TvrVarEditorForm::~TvrVarEditorForm() {
    VarTree->OnChange = nullptr;
    VarTree->OnEdited = nullptr;
}

// Null while the tree is empty, as it is before the first FillTree.
TTreeNode* TvrVarEditorForm::RootNode() const {
    return VarTree->Items()->GetFirstNode();
}

// The test for a parent keeps out the root, which carries the category image as well.
bool TvrVarEditorForm::IsCategoryNode(const TTreeNode* node) {
    return node && node->Parent() && node->ImageIndex() == CategoryImage;
}

bool TvrVarEditorForm::IsVariableNode(const TTreeNode* node) {
    return node && node->Parent() && node->ImageIndex() == VariableImage;
}

// Needs an existing root, and must run after nodes were added or deleted because the wording
// depends on whether the root has children.
void TvrVarEditorForm::UpdateRootText() {
    TTreeNode* root = RootNode();
    root->SetText(GetResources().GetString(root->HasChildren() ? "vaVar" : "vaNoVar"));
}

// Rebuilds everything and leaves no node selected and the memo empty. An expression not yet stored
// is dropped, so callers that want to keep it call StoreExpression beforehand.
void TvrVarEditorForm::FillTree() {
    // While this is set SelectionChanged does nothing. Otherwise clearing the nodes could write
    // the memo's text back or use a node that is being freed.
    FRefilling = true;
    FCurrent = nullptr;
    TTreeNodes* nodes = VarTree->Items();
    nodes->BeginUpdate();
    nodes->Clear();
    TTreeNode* root = nodes->AddChild(nullptr, "");
    root->SetImageIndex(CategoryImage);
    root->SetSelectedIndex(CategoryImage);
    auto addNode = [&](TTreeNode* parent, const String& text, int image) {
        TTreeNode* n = nodes->AddChild(parent, text);
        n->SetImageIndex(image);
        n->SetSelectedIndex(image);
        return n;
    };
    TStringList names;
    FVariables->GetVariablesList("", names);
    for (int i = 0; i < names.Count(); ++i)
        addNode(root, names.Strings(i), VariableImage);
    TStringList categories;
    FVariables->GetCategoriesList(categories);
    for (int c = 0; c < categories.Count(); ++c) {
        TTreeNode* category = addNode(root, categories.Strings(c), CategoryImage);
        FVariables->GetVariablesList(categories.Strings(c), names);
        for (int i = 0; i < names.Count(); ++i)
            addNode(category, names.Strings(i), VariableImage);
    }
    UpdateRootText();
    VarTree->FullExpand();
    VarTree->SetTopItem(root);
    nodes->EndUpdate();
    VarTree->SetSelected(nullptr);
    ExprMemo->SetText("");
    ExprMemo->SetModified(false);
    FRefilling = false;
}

// FCurrent is the node whose expression the memo holds. The old node's text is stored first, then
// the memo is loaded for the new one.
void TvrVarEditorForm::SelectionChanged(TTreeNode* node) {
    if (FRefilling) return;
    // Only a changed memo is written back, and only for a variable, so text typed while the root
    // or a category is selected is not kept. The name is read from the node now, which makes it
    // follow a rename.
    if (ExprMemo->Modified() && IsVariableNode(FCurrent))
        FVariables->SetVariable(FCurrent->Text(), Variant(ExprMemo->Text()));
    FCurrent = node;
    ExprMemo->SetText(IsVariableNode(node) ? VarToStr(FVariables->Variables(node->Text())) : String());
    ExprMemo->SetModified(false);
}

// Selecting the root fires OnChange, and SelectionChanged does the storing. If the root is already
// selected, the memo belongs to no variable and there is nothing to store.
void TvrVarEditorForm::StoreExpression() {
    if (TTreeNode* root = RootNode()) VarTree->SetSelected(root);
}

// Takes the first free number: if " New Category1" exists, the list gets " New Category2" and the
// node shows "New Category2".
void TvrVarEditorForm::NewCategory() {
    String name;
    for (int n = 1;; ++n) {
        name = " New Category" + IntToStr(n);
        if (FVariables->IndexOf(name) < 0) break;
    }
    TTreeNode* node = VarTree->Items()->AddChild(RootNode(), AfterFirst(name));
    node->SetImageIndex(CategoryImage);
    node->SetSelectedIndex(CategoryImage);
    FVariables->Add()->Name = name;
    VarTree->FullExpand();
    UpdateRootText();
}

void TvrVarEditorForm::NewVariable() {
    TTreeNode* root = RootNode();
    TTreeNode* selected = VarTree->Selected();
    // A selected category wins, then the category of a selected variable. Otherwise the loop runs
    // on to the end, so with categories A, B and C the variable goes into C. This also happens
    // when a variable directly under the root is selected.
    TTreeNode* category = nullptr;
    if (IsCategoryNode(selected))
        category = selected;
    else if (IsVariableNode(selected) && IsCategoryNode(selected->Parent()))
        category = selected->Parent();
    else
        for (int i = 0; i < root->Count(); ++i)
            if (IsCategoryNode(root->Item(i))) category = root->Item(i);
    if (!category) return;
    String name;
    for (int n = 1;; ++n) {
        name = "New Variable" + IntToStr(n);
        if (FVariables->IndexOf(name) < 0) break;
    }
    FVariables->AddVariable(category->Text(), name, Variant(String()));
    TTreeNode* node = VarTree->Items()->AddChild(category, name);
    node->SetImageIndex(VariableImage);
    node->SetSelectedIndex(VariableImage);
    category->Expand(false);
}

void TvrVarEditorForm::EditSelected() {
    TTreeNode* node = VarTree->Selected();
    if (node && node != RootNode()) node->EditText();
}

// The text parameter also carries the answer back: what it holds on return becomes the node's
// text. Renaming category "Sales" to "Orders" looks up " Sales" and " Orders" in the list, while a
// variable's name is used as it is.
void TvrVarEditorForm::NodeEdited(TTreeNode* node, String& text) {
    if (text == node->Text() || !RootNode()->HasChildren()) return;
    const bool category = IsCategoryNode(node);
    const String oldName = category ? " " + node->Text() : node->Text();
    const String newName = category ? " " + text : text;
    const int old = FVariables->IndexOf(oldName);
    const int used = FVariables->IndexOf(newName);
    // A name differing only in case is the same item's.
    if (used < 0 || used == old) {
        if (old >= 0) FVariables->GetItem(old)->Name = newName;
        return;
    }
    // The new name belongs to another item, so the old text is handed back and the list stays
    // unchanged.
    text = node->Text();
    ShowErrorMessage(GetResources().GetString("vaDupName"));
}

void TvrVarEditorForm::DeleteSelected() {
    TTreeNode* node = VarTree->Selected();
    if (!node || node == RootNode()) return;
    // What the memo holds belongs to the node going away.
    FCurrent = nullptr;
    ExprMemo->SetModified(false);
    // The list is changed while the node still exists, because its text is the key. FCurrent was
    // cleared above so that the selection change caused by the deletion stores nothing.
    if (IsCategoryNode(node))
        FVariables->DeleteCategory(node->Text());
    else
        FVariables->DeleteVariable(node->Text());
    node->Delete();
    UpdateRootText();
}

// The lines use the blank the other way round from the list: categories stand at the margin and
// variables are indented. The stored names " Sales" and "Total" appear as "Sales" and " Total",
// and the same swap turns them back after OK.
void TvrVarEditorForm::EditList() {
    StoreExpression();
    const std::unique_ptr<TvrStringsEditorForm> editor(new TvrStringsEditorForm(this));
    TStrings* lines = editor->Memo->Lines();
    lines->BeginUpdate();
    for (int i = 0; i < FVariables->Count(); ++i) {
        const String& name = FVariables->GetItem(i)->Name;
        lines->Add(!name.empty() && name[0] == ' ' ? AfterFirst(name) : " " + name);
    }
    lines->EndUpdate();
    if (editor->ShowModal() == mrOk) {
        TvrVariables list;
        for (int i = 0; i < lines->Count(); ++i) {
            const String line = lines->Strings(i);
            if (Trim(line).empty()) continue;
            const String name = line[0] == ' ' ? AfterFirst(line) : " " + line;
            // Of lines with the same name the first one counts. Blank lines were skipped above.
            if (list.IndexOf(name) >= 0) continue;
            TvrVariable* item = list.Add();
            item->Name = name;
            // Values are found again by name, so a line that was moved keeps its expression, while
            // a renamed one starts empty.
            const int known = FVariables->IndexOf(name);
            item->Value = known >= 0 ? FVariables->GetItem(known)->Value : Variant(String());
        }
        FVariables->Assign(&list);
        FillTree();
    }
    // FillTree leaves nothing selected, and this puts the selection on the root.
    StoreExpression();
}

// The file is read into a separate list, so a failure halfway cannot leave the working copy partly
// changed. On success it replaces the copy as a whole, with no merging.
void TvrVarEditorForm::LoadFromFile(const String& fileName) {
    TvrVariables loaded;
    try {
        TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
        TvrXMLDocument document;
        document.LoadFromStream(stream);
        // A well-formed document with another root element ends in the same handler as a file that
        // cannot be read.
        if (!SameText(document.Root()->Name, "variables")) throw TvrInvalidXMLException();
        loaded.LoadFromXMLItem(*document.Root(), document.LegacyFormat);
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
        return;
    }
    FVariables->Assign(&loaded);
    FillTree();
}

void TvrVarEditorForm::LoadVariables() {
    if (!OpenDialog1->Execute()) return;
    LoadFromFile(OpenDialog1->FileName());
}

void TvrVarEditorForm::SaveVariables() {
    // Without this an expression still being typed would be missing from the file.
    StoreExpression();
    if (!SaveDialog1->Execute()) return;
    FVariables->SaveToFile(SaveDialog1->FileName());
}

void TvrVarEditorForm::Ok() {
    SetModalResult(mrOk);
    // Must come before the Assign below, or the expression last typed would not reach the report.
    StoreExpression();
    if (FReport) FReport->Variables()->Assign(FVariables.get());
}

void TvrVarEditorForm::InsertFromTree() {
    ExprMemo->SetSelText(FDataTree->InsertionText());
    // SelectionChanged stores only a memo marked as modified, so the inserted text would be lost
    // without this mark.
    ExprMemo->SetModified(true);
    if (ExprMemo->CanFocus()) ExprMemo->SetFocus();
}

void TvrVarEditorForm::TreeKeyDown(Word& key) {
    // During in-place editing these keys belong to the node's edit box: Delete must remove a
    // character there, not the variable.
    if (VarTree->IsEditing()) return;
    switch (key) {
    case VK_RETURN:
    case VK_F2:
        EditSelected();
        break;
    // NewVariable does nothing without a category, so the first Insert creates one and later ones
    // add variables.
    case VK_INSERT: {
        bool anyCategory = false;
        for (TTreeNode* n = RootNode() ? RootNode()->GetFirstChild() : nullptr; n; n = n->GetNextSibling())
            anyCategory = anyCategory || IsCategoryNode(n);
        if (anyCategory)
            NewVariable();
        else
            NewCategory();
        break;
    }
    case VK_DELETE:
        DeleteSelected();
        break;
    default:
        return;
    }
    // Marks the key as handled. Keys not listed return above and keep their value.
    key = 0;
}

void TvrVarEditorForm::DoShow() {
    int split1 = 76, split2 = 400;
    if (FReport) {
        std::unique_ptr<TCustomIniFile> settings = FReport->GetIniFile();
        settings->WriteBool(VarEditorSection, "Visible", true);
        RestoreFormState(settings.get(), this);
        split1 = settings->ReadInteger(VarEditorSection, "Split1Pos", split1);
        split2 = settings->ReadInteger(VarEditorSection, "Split2Pos", split2);
    }
    // The stored value is the memo's height alone, as DoHide writes it, so the caption strip is
    // added again.
    MemoPanel->SetHeight(split1 + ExprPanel->Height());
    Panel->SetWidth(split2);
    FDataTree->LayoutPanels();
    FillTree();
    if (VarTree->CanFocus()) VarTree->SetFocus();
    SetActiveControl(VarTree);
    FDataTree->RestorePosition(VarEditorTreePosition);
    TForm::DoShow();
}

// Sizes and the data tree's position are kept after a cancel as well. The position lives only in
// memory, for the next editor opened in this run.
void TvrVarEditorForm::DoHide() {
    if (FReport) {
        std::unique_ptr<TCustomIniFile> settings = FReport->GetIniFile();
        SaveFormState(settings.get(), this);
        settings->WriteInteger(VarEditorSection, "Split1Pos", ExprMemo->Height());
        settings->WriteInteger(VarEditorSection, "Split2Pos", Panel->Width());
    }
    VarEditorTreePosition = FDataTree->SavePosition();
    TForm::DoHide();
}

void TvrVarEditorForm::Resize() {
    TForm::Resize();
    // The constructor sizes the form before the data tree exists, so a resize can arrive while
    // this is null.
    if (FDataTree) FDataTree->LayoutPanels();
}

void TvrVarEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    // Lets Enter and Escape end the in-place editing of a name without closing the whole form.
    if (VarTree->IsEditing()) return;
    if (Key == VK_RETURN && Shift == TShiftState{ssCtrl}) {
        Ok();
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        SetModalResult(mrCancel);
        Key = 0;
    } else if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}

// By the time this returns true, Ok has already copied the variables to the report, so the form
// can be freed here.
bool vrEditVariables(TComponent* designer) {
    const std::unique_ptr<TvrVarEditorForm> form(new TvrVarEditorForm(designer));
    return form->ShowModal() == mrOk;
}
