// The data tree, report tree, expression editor, report data dialog and connections editor on a
// real display over a report with two data sets; each window is photographed in
// ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"

#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrConnEditor.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrExprEditor.h"
#include "report/designer/vrReportData.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClass.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"

#include "../designer/StandInDesigner.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// A data set that answers with a fixed list of field names, so the windows have fields to show
// without a table behind them. F_code comes first, which is what the picks by index below rely on.
class TListedDataSet : public TvrDataSet {
public:
    explicit TListedDataSet(TComponent* owner) : TvrDataSet(owner) {}
    // The list is cleared first, so asking again with the same list gives the four names once, not
    // twice.
    void GetFieldList(TStrings& list) override {
        list.Clear();
        for (const char* name : {"F_code", "F_name", "F_buildArea", "F_useArea"})
            list.Add(name);
    }
};
} // namespace

// One report with two data sets feeds five windows in turn. Each is shown, photographed and hidden
// before the next appears. Besides the saving of the pictures, the inserted expression and the
// number of connections are checked.
TEST(DataToolsOnScreen, TreesEditorAndDialogs) {
    vrStartUp();
    vrrcDesignStartUp();
    // Owner of both data sets, declared ahead of the report so that it is destroyed after it.
    TComponent module(nullptr);
    auto* vrDM = new TListedDataSet(&module);
    vrDM->SetName("vrDM");
    auto* vrDD = new TListedDataSet(&module);
    vrDD->SetName("vrDD");
    TvrReport report(nullptr);
    // The order of adding matters: vrDM goes in first and is the data set that Item(0) below the
    // root reaches.
    report.Datasets()->Add(vrDM);
    report.Datasets()->Add(vrDD);
    report.CheckDataPage();
    auto* page = new TvrReportPage(&report);
    page->SetName("Page1");
    auto* band = new TvrMasterData(page);
    band->SetBounds(0, 40, 700, 60);
    band->CreateUniqueName();
    for (int i = 0; i < 3; ++i) {
        auto* memo = new TvrMemoView(band);
        // Three texts side by side with a gap of 10: they start at 10, 110 and 210, each 90 wide.
        memo->SetBounds(10 + 100 * i, 10, 90, 20);
        memo->CreateUniqueName();
    }
    TStandInDesigner designer(&report);
    designer.SetBounds(0, 0, 200, 100);

    auto* tree = new TvrDataTreeForm(&designer);
    tree->SetReport(&report);
    tree->CBPanel->SetVisible(true);
    tree->UpdateItems();
    tree->SetBounds(40, 40, 310, 423);
    tree->Show();
    ASSERT_TRUE(WaitFor([&] { return tree->Visible(); }));
    // Root, first data set, first field: this is F_code of vrDM.
    TTreeNode* field = tree->DataTree->Items()->GetFirstNode()->Item(0)->Item(0);
    tree->DataTree->SetSelected(field);
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "data_tree.png"));
    tree->ShowTab(2);
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "data_tree_functions.png"));
    tree->ShowTab(3);
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "data_tree_classes.png"));
    tree->Hide();

    auto* reportTree = new TvrReportTreeForm(&designer);
    // The band is selected before the tree window is shown, so the picture is taken with a
    // selection already in place.
    designer.DesignerSelection = {band};
    reportTree->SetBounds(40, 40, 220, 319);
    reportTree->Show();
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_tree.png"));
    reportTree->Hide();

    TvrExprEditorForm editor(&designer);
    editor.SetBounds(40, 40, 420, 420);
    editor.ExprMemo->SetText("1 + ");
    // "1 + " is four characters long, so position 4 is its end and the field lands after the
    // trailing space.
    editor.ExprMemo->SetSelStart(4);
    // The editor has a data tree of its own; the selection made in the earlier tree window does
    // not carry over.
    editor.DataTree()->DataTree->SetSelected(editor.DataTree()->DataTree->Items()->GetFirstNode()->Item(0)->Item(0));
    editor.InsertFromTree();
    EXPECT_EQ("1 + <vrDM.\"F_code\">", editor.ExprMemo->Text());
    editor.Show();
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "expression_editor.png"));
    editor.Hide();

    TvrReportDataForm data(&designer);
    data.SetReport(&report);
    report.EngineOptions()->LookupGlobalDataSets = true;
    data.Show();
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_data.png"));
    data.Hide();

    // Redirected before the first registry access, so the connection is written to and read from a
    // file beside the pictures. The setting is static and would outlast this test, hence the call
    // at the end.
    TRegistry::SetStorageFile(ScreenshotFolder() + "registry.ini");
    {
        // The inner block ends this registry object before the connections editor is created.
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        // The second argument lets the key be created when the storage file does not have it yet.
        ASSERT_TRUE(registry.OpenKey("\\Software\\Vure Vuviror\\Connections", true));
        registry.WriteString("Main", "Provider=SQLite;Data Source=orvanta.db");
    }
    TvrConnEditorForm connections(nullptr);
    connections.Report = &report;
    connections.Show();
    AwaitWindowsPlaced();
    // The single row is the "Main" entry written above.
    EXPECT_EQ(1, connections.ConnLV->ItemCount());
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "connections.png"));
    connections.Hide();
    TRegistry::SetStorageFile("");
}
