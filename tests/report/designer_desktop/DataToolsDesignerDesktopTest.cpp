// The data tools in the designer window on a real display (Xvfb with a window manager), walked as
// a new user would over the houses data set vrDM and a second data set vrDD: F_code dragged from
// the data tree onto the page and into the code editor, the expression editor with a field
// dragged in and IntToStr double-clicked, objects picked in the report tree with the workspace
// following, vrDM checked in the report data dialog and a user connection added. The pictures
// are kept in ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../../TempDir.h"
#include "../designer/DesignerFixture.h"

#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrConnEditor.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrExprEditor.h"
#include "report/designer/vrReportData.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassMemo.h"
#include "rtl/Registry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DataToolsInTheDesigner : public DesignerTest {};

void DataToolsShot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "data-tools-" + name + ".png")) << name;
}

// A point of the tree's client area on the node (scrolled into view first).
TPoint DataToolsNodePoint(TTreeView* tree, TTreeNode* node) {
    node->MakeVisible();
    for (int y = 1; y < tree->ClientHeight(); y += 2)
        if (tree->GetNodeAt(40, y) == node) return Point(40, y + 2);
    ADD_FAILURE() << "node not shown: " << node->Text();
    return Point(0, 0);
}

TTreeNode* DataToolsChild(TTreeNode* parent, const String& text) {
    for (int i = 0; parent && i < parent->Count(); ++i)
        if (parent->Item(i)->Text() == text) return parent->Item(i);
    return nullptr;
}

// A drag from the source's client point to the target's client point, as the user does it.
void DataToolsDrag(TControl* source, TPoint from, TControl* target, TPoint to) {
    RealDrag(source, from, source->ScreenToClient(target->ClientToScreen(to)));
}

} // namespace

TEST_F(DataToolsInTheDesigner, ANewUserDragsFieldsPicksObjectsChoosesDataAndAddsAConnection) {
    vrDesignerStartUp();
    RegisterScriptTemplates();
    Houses->Open();
    TempDir dir;
    TRegistry::SetStorageFile(dir.File("registry.ini"));
    auto* vrDD = new TvrUserDataSet(&Module);
    vrDD->SetName("vrDD");
    for (const char* f : {"F_id", "F_amount"})
        vrDD->Fields()->Add(f);
    Report->AllowedDataSets()->Add(vrDM);
    Report->AllowedDataSets()->Add(vrDD);

    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->SetBounds(20, 20, 1240, 780);
    form->Show();
    ASSERT_TRUE(WaitFor([&] { return form->Visible(); }));
    ASSERT_TRUE(AwaitWindow(form.get()));
    AwaitWindowsPlaced();
    form->NewReport();
    Report->Datasets()->Clear();
    form->UpdateDataTree();
    TvrDataTreeForm* data = form->DataTreeForm;
    ASSERT_TRUE(data->NoDataPn->Visible());
    DataToolsShot("1-no-data");

    // The report data dialog from the no-data text: vrDM checked.
    user.Form([&](TCustomForm* f) {
        auto* dialog = dynamic_cast<TvrReportDataForm*>(f);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return int(mrCancel);
        f->Show();
        TCheckListBox* list = dialog->DatasetsLB;
        const int at = list->Items()->IndexOf("vrDM");
        EXPECT_GE(at, 0);
        list->SetChecked(at, true);
        DataToolsShot("2-report-data");
        f->SetModalResult(mrOk); // hidden with OK: the checked data sets are taken
        f->Hide();
        return int(mrOk);
    });
    RealDblClick(data->NoDataL, 20, 20);
    EXPECT_EQ(user.Pending(), 0);
    ASSERT_EQ(Report->Datasets()->Count(), 1);
    ASSERT_FALSE(data->NoDataPn->Visible());
    TTreeNode* root = data->DataTree->Items()->GetFirstNode();
    TTreeNode* code = DataToolsChild(DataToolsChild(root, "vrDM"), "F_code");
    ASSERT_TRUE(code);

    // F_code dragged onto the master data band becomes a text object bound to it.
    auto* master = dynamic_cast<TvrBand*>(Report->FindObject("MasterData1"));
    ASSERT_TRUE(master);
    TvrDesignerWorkspace* ws = form->Workspace;
    const auto px = [ws](Extended units) { return static_cast<int>(std::nearbyint(units * ws->Scale)); };
    DataToolsDrag(data->DataTree, DataToolsNodePoint(data->DataTree, code), ws, Point(px(300), px(master->Top() + 4)));
    ASSERT_EQ(form->DesignerSelection.size(), 1u);
    auto* dropped = dynamic_cast<TvrMemoView*>(form->DesignerSelection.front());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->DataSet(), vrDM);
    EXPECT_EQ(dropped->DataField, "F_code");
    DataToolsShot("3-field-on-page");

    // Picking objects in the report tree: the workspace follows.
    TvrReportTreeForm* objects = form->ReportTreeForm;
    TTreeNode* node = objects->NodeOf(dropped);
    ASSERT_TRUE(node);
    const TPoint at = DataToolsNodePoint(objects->Tree, node);
    RealClick(objects->Tree, at.X, at.Y);
    ASSERT_EQ(form->DesignerSelection.size(), 1u);
    EXPECT_EQ(form->DesignerSelection.front(), dropped);
    DataToolsShot("4-report-tree-picks-the-text");
    TTreeNode* band = objects->NodeOf(master);
    ASSERT_TRUE(band);
    const TPoint bandAt = DataToolsNodePoint(objects->Tree, band);
    RealClick(objects->Tree, bandAt.X, bandAt.Y);
    ASSERT_EQ(form->DesignerSelection.size(), 1u);
    EXPECT_EQ(form->DesignerSelection.front(), master);
    DataToolsShot("5-report-tree-picks-the-band");

    // On the code page F_code dragged into the code editor lands at the caret.
    form->SelectPage(nullptr);
    TStringList script;
    script.SetText("begin\r\n  ShowMessage();\r\nend.");
    form->CodeMemo->SetLines(script);
    form->CodeMemo->MoveCaret(15, 2); // 1-based: before the ")"
    DataToolsDrag(data->DataTree, DataToolsNodePoint(data->DataTree, code), form->CodeMemo, Point(200, 60));
    EXPECT_EQ(form->CodeMemo->Lines().Strings(1), "  ShowMessage(<vrDM.\"F_code\">);");
    DataToolsShot("6-field-in-code");

    // The expression editor: F_code dragged in, IntToStr double-clicked on the functions tab.
    user.Form([&](TCustomForm* f) {
        auto* editor = dynamic_cast<TvrExprEditorForm*>(f);
        EXPECT_NE(editor, nullptr);
        if (!editor) return int(mrCancel);
        f->SetBounds(300, 120, 420, 480);
        f->Show();
        AwaitWindowsPlaced();
        TvrDataTreeForm* tree = editor->DataTree();
        tree->ShowTab(0);
        TTreeNode* field = DataToolsChild(DataToolsChild(tree->DataTree->Items()->GetFirstNode(), "vrDM"), "F_code");
        EXPECT_TRUE(field);
        if (!field) return int(mrCancel);
        editor->ExprMemo->SetSelStart(static_cast<int>(editor->ExprMemo->Text().size()));
        DataToolsDrag(tree->DataTree, DataToolsNodePoint(tree->DataTree, field), editor->ExprMemo, Point(20, 10));
        EXPECT_EQ(editor->ExprMemo->Text(), "1 + <vrDM.\"F_code\">");
        tree->ShowTab(2);
        TTreeNode* intToStr = nullptr;
        for (TTreeNode* n = tree->FunctionsTree->Items()->GetFirstNode(); n && !intToStr; n = n->GetNext())
            if (n->Text().starts_with("IntToStr(")) intToStr = n;
        EXPECT_TRUE(intToStr);
        if (!intToStr) return int(mrCancel);
        editor->ExprMemo->SetText("");
        const TPoint p = DataToolsNodePoint(tree->FunctionsTree, intToStr);
        RealDblClick(tree->FunctionsTree, p.X, p.Y);
        EXPECT_EQ(editor->ExprMemo->Text(), "IntToStr()");
        DataToolsShot("7-expression-editor");
        f->Hide();
        return int(mrOk);
    });
    EXPECT_EQ(form->InsertExpression("1 + "), "IntToStr()");

    // A user connection added in the connections editor.
    user.Form([&](TCustomForm* f) {
        auto* editor = dynamic_cast<TvrConnEditorForm*>(f);
        EXPECT_NE(editor, nullptr);
        if (!editor) return int(mrCancel);
        f->Show();
        user.Form([](TCustomForm* item) {
            auto* edit = static_cast<TvrConnectionItemEdit*>(item);
            edit->Show();
            edit->NameE->SetText("Houses");
            edit->UserRB->SetChecked(true);
            edit->ConnE->SetText("Provider=SQLite;Data Source=houses.db");
            DataToolsShot("8-connection-item");
            edit->Hide();
            return int(mrOk);
        });
        RealClick(editor->NewB);
        EXPECT_EQ(editor->ConnLV->ItemCount(), 1);
        DataToolsShot("9-connections");
        RealClick(editor->OKB);
        f->Hide();
        return int(f->ModalResult());
    });
    form->EditConnections();
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Vure Vuviror\\Connections"));
        EXPECT_EQ(registry.ReadString("Houses"), "Provider=SQLite;Data Source=houses.db");
    }
    EXPECT_EQ(user.Pending(), 0);
    form->SetModified(false);
    form.reset();
    TRegistry::SetStorageFile("");
}
