// The variables editor: the report's variables as a tree of categories and variables, each
// variable's expression in a memo helped by an embedded data tree, the whole list as text lines,
// and variables files (".dd3"). It works on a copy that reaches the report only on OK.
#pragma once

#include "gui/Forms.h"

#include <memory>

class TMemo;
class TOpenDialog;
class TPanel;
class TSaveDialog;
class TSplitter;
class TToolBar;
class TToolButton;
class TTreeNode;
class TTreeView;
class TvrDataTreeForm;
class TvrReport;
class TvrVariables;

class TvrVarEditorForm : public TForm {
    ORV_META(TvrVarEditorForm, TForm)
    // The owner is the designer window, whose report's variables are edited.
    explicit TvrVarEditorForm(TComponent* AOwner);
    ~TvrVarEditorForm() override;

    TToolBar* ToolBar = nullptr;
    TToolButton *NewCategoryB = nullptr, *NewVarB = nullptr, *EditB = nullptr, *DeleteB = nullptr,
                *EditListB = nullptr, *LoadB = nullptr, *SaveB = nullptr, *CancelB = nullptr, *OkB = nullptr;
    TTreeView* VarTree = nullptr;
    TPanel* ExprPanel = nullptr;
    TMemo* ExprMemo = nullptr;
    // Holds ExprPanel over ExprMemo; Splitter1 sizes it.
    TPanel* MemoPanel = nullptr;
    TSplitter* Splitter1 = nullptr;
    TSplitter* Splitter2 = nullptr;
    // The data tree's host on the right.
    TPanel* Panel = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    // The working copy.
    TvrVariables* Variables() const { return FVariables.get(); }
    TvrDataTreeForm* DataTree() const { return FDataTree; }
    TTreeNode* RootNode() const;
    // True for a node showing a category, a variable.
    static bool IsCategoryNode(const TTreeNode* node);
    static bool IsVariableNode(const TTreeNode* node);

    // The tree from the working copy: the variables outside any category directly under the
    // root, then each category with its variables.
    void FillTree();
    void NewCategory();
    // Into the selected category (or the selected variable's, or the last one); nothing without
    // a category.
    void NewVariable();
    // Starts the in-place editing of the selected node (never the root).
    void EditSelected();
    void DeleteSelected();
    void EditList();
    void LoadVariables();
    void SaveVariables();
    // Reads the file into the working copy; a file that cannot be read or is no variables file
    // leaves the copy as it was and shows the error.
    void LoadFromFile(const String& fileName);
    void Ok();
    // The memo's selection becomes the data tree's insertion text.
    void InsertFromTree();
    // Stores an expression typed in the memo by selecting the root.
    void StoreExpression();

protected:
    void DoShow() override;
    void DoHide() override;
    void Resize() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void SelectionChanged(TTreeNode* node);
    void NodeEdited(TTreeNode* node, String& text);
    void TreeKeyDown(Word& key);
    void UpdateRootText();

    TvrReport* FReport = nullptr;
    std::unique_ptr<TvrVariables> FVariables;
    TvrDataTreeForm* FDataTree = nullptr;
    TTreeNode* FCurrent = nullptr;
    bool FRefilling = false;
};

// The variables editor on the designer's report, shown modally; true when closed with OK (the
// report's variables then hold the edited ones).
bool vrEditVariables(TComponent* designer);
