// The data tree: a dockable tool window whose four tabs show what an expression or a script can
// name (data sets and fields, report and system variables, script functions, script classes). It
// gives the text a drag or a double click inserts; its creator does the inserting.
#pragma once

#include "gui/Forms.h"
#include "report/designer/vrDesgnHost.h"

#include <memory>

class TPanel;
class TTreeView;
class TTreeNode;
class TCheckBox;
class TLabel;
class TSplitter;
class TPageControl;
class TvrReport;
class TvsXMLDocument;
class TWinControl;

// The collapsed data sets of the last designer window of the run: each name followed by ",".
extern String LastCollapsedDataSets;

// The tab shown and the absolute index of the top node of its tree, kept by embedding editors.
struct TvrDataTreePosition {
    int Tab = 0;
    int TopIndex = 0;
};

class TvrDataTreeForm : public TForm {
    ORV_META(TvrDataTreeForm, TForm)
    explicit TvrDataTreeForm(TComponent* AOwner);
    ~TvrDataTreeForm() override;

    TPanel* DataPn = nullptr;
    TTreeView* DataTree = nullptr;
    TPanel* CBPanel = nullptr;
    TCheckBox* InsFieldCB = nullptr;
    TCheckBox* InsCaptionCB = nullptr;
    TCheckBox* SortCB = nullptr;
    TPanel* NoDataPn = nullptr;
    TLabel* NoDataL = nullptr;
    TPanel* VariablesPn = nullptr;
    TTreeView* VariablesTree = nullptr;
    TPanel* FunctionsPn = nullptr;
    TTreeView* FunctionsTree = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPanel* HintPanel = nullptr;
    TLabel* FunctionNameL = nullptr;
    TLabel* FunctionDescL = nullptr;
    TPanel* ClassesPn = nullptr;
    TTreeView* ClassesTree = nullptr;
    // The tab row (tabs without pages: each tab shows one of the four panels).
    TPageControl* TabControl = nullptr;

    TvrReport* Report() const { return FReport; }
    void SetReport(TvrReport* value) { FReport = value; }

    void UpdateItems();
    String InsertionText() const;
    // A drag from one of this window's own trees that has something to insert.
    bool OffersInsertionFrom(const TObject* Source) const;
    bool DataTabActive() const { return ActiveTab() == 0; }
    int ActiveTab() const;
    void ShowTab(int index);
    TvrDataTreePosition SavePosition() const;
    void RestorePosition(const TvrDataTreePosition& position);
    void EmbedIn(TWinControl* panel);
    void LayoutPanels();
    void SelectCurrentDataSet();
    void SetTreeColor(TColor color);
    // The names of the collapsed data-set nodes, each followed by ",".
    String CollapsedDataSets() const;
    // The tree of the active tab.
    TTreeView* ActiveTree() const;
    // What the workspace and the code editor read while something is dragged from here.
    TvrDataTreeSource* Source() { return FSource.get(); }

protected:
    void Resize() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void FillDataTree();
    void FillVariablesTree();
    void FillFunctionsTree();
    void FillClassesTree();
    void FunctionsTreeChange();
    void ClassesTreeExpanding(TTreeNode* node);
    void TreeDblClick(TObject* sender);

    std::unique_ptr<TvsXMLDocument> FContents;
    TvrReport* FReport = nullptr;
    bool FUpdating = false;
    bool FFirstFill = true;
    TvrDesignerHost* FDesigner = nullptr;
    std::unique_ptr<TvrDataTreeSource> FSource;
};
