// The report tree: a dockable tool window showing the report's objects (pages, bands, objects
// and the data page's dialog components) as a tree that selects with the designer.
#pragma once

#include "gui/Forms.h"
#include "rtl/Lists.h"

#include <utility>
#include <vector>

class TTreeView;
class TTreeNode;
class TvrDesignerHost;
class TvrReport;
class TvrComponent;

class TvrReportTreeForm : public TForm {
    ORV_META(TvrReportTreeForm, TForm)
    // The owner is the designer window.
    explicit TvrReportTreeForm(TComponent* AOwner);
    ~TvrReportTreeForm() override;

    TTreeView* Tree = nullptr;

    void RebuildTree();
    void ShowSelection();
    void SetTreeColor(TColor color);
    // Fired after the user picked a node.
    TNotifyEvent OnSelectionChanged;

    // The node of an object (nullptr when it has none).
    TTreeNode* NodeOf(const TvrComponent* component) const;

protected:
    void DoShow() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    // The components the tree shows, each with the component it hangs under, in tree order.
    using TShownComponents = std::vector<std::pair<TvrComponent*, TvrComponent*>>;
    void CollectShown(TvrComponent* component, TvrComponent* parent, TShownComponents& shown) const;
    void TreeChange(TTreeNode* node);

    TList FComponents;
    TList FNodes;
    TShownComponents FShown; // what FComponents and FNodes were built from
    TvrDesignerHost* FDesigner = nullptr;
    TvrReport* FReport = nullptr;
    bool FSelecting = false;
};
