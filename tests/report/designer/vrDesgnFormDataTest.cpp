// The designer window and the report's data: its data tree shows the report's data sets and
// follows a single selected data set, the report data command and its restriction, the
// connections item of a stand-alone designer and the expression editor behind InsertExpression.
#include "../../TempDir.h"
#include "DesignerFormFixture.h"

#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrConnEditor.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrExprEditor.h"
#include "report/designer/vrReportData.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassDataSets.h"
#include "report/vrDsgnIntf.h"
#include "rtl/Registry.h"

namespace {

// Adds to the designer fixture two data sets, vrDM with two fields and vrDD with one, and a
// registry kept in a temporary file. Tests that need a designer component delete the form, create
// Component and open the form again.
class DesignerDataTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        // Done before the designer opens, so that whatever it reads or stores goes to the test's
        // own file and not to the user's registry.
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        // Module owns both data sets and frees them, so the tests never delete them.
        vrDM = new TvrUserDataSet(&Module);
        vrDM->SetName("vrDM");
        for (const char* f : {"F_code", "F_name"})
            vrDM->Fields()->Add(f);
        vrDD = new TvrUserDataSet(&Module);
        vrDD->SetName("vrDD");
        vrDD->Fields()->Add("F_id");
        DesignerFormFixture::SetUp();
    }
    void TearDown() override {
        // The form goes first, as it may still use the component. Deleting Component is harmless
        // in the tests that never made one, where it is null.
        DesignerFormFixture::TearDown();
        delete Component;
        TRegistry::SetStorageFile("");
    }
    // The data tree's data-set nodes.
    std::vector<String> DataSetNodes() const {
        std::vector<String> names;
        // The data sets are the children of the first top node. A tree without nodes gives an
        // empty list.
        if (TTreeNode* root = Form->DataTreeForm->DataTree->Items()->GetFirstNode())
            for (int i = 0; i < root->Count(); ++i)
                names.push_back(root->Item(i)->Text());
        return names;
    }

    TempDir Dir;
    // Destroyed after TearDown has run, so the data sets outlive the form and the component.
    TComponent Module{nullptr};
    TvrUserDataSet* vrDM = nullptr;
    TvrUserDataSet* vrDD = nullptr;
    TvrDesigner* Component = nullptr;
};

} // namespace

TEST_F(DesignerDataTest, DataTreeShowsTheReportsDataSetsAndFollowsTheReportData) {
    // A new report without data sets: the no-data box.
    EXPECT_TRUE(Form->DataTreeForm->NoDataPn->Visible());
    EXPECT_EQ(Report.get(), Form->DataTreeForm->Report());
    Report->Datasets()->Add(vrDM);
    // The tree does not follow a direct change of the report's list; it has to be told.
    Form->UpdateDataTree();
    EXPECT_FALSE(Form->DataTreeForm->NoDataPn->Visible());
    EXPECT_EQ(std::vector<String>{"vrDM"}, DataSetNodes());

    // The report data dialog: vrDD checked and OK; the tree follows and the report is modified.
    Report->AllowedDataSets()->Add(vrDM);
    Report->AllowedDataSets()->Add(vrDD);
    Form->SetModified(false);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([](TCustomForm* f) {
        auto* form = dynamic_cast<TvrReportDataForm*>(f);
        // A fatal assertion cannot be used in a lambda that returns a value, so the check is
        // followed by a return that cancels the dialog.
        EXPECT_NE(form, nullptr);
        if (!form) return int(mrCancel);
        TCheckListBox* list = form->DatasetsLB;
        EXPECT_EQ(2, list->Items()->Count());
        list->SetChecked(list->Items()->IndexOf("vrDD"), true);
        return int(mrOk);
    });
    ASSERT_TRUE(Form->ReportDataCmd->Enabled());
    Form->ReportDataCmd->Execute();
    EXPECT_EQ(0, user.Pending());
    EXPECT_TRUE(Form->Modified());
    // vrDD comes first although it was added last.
    EXPECT_EQ((std::vector<String>{"vrDD", "vrDM"}), DataSetNodes());

    // Cancel changes nothing.
    Form->SetModified(false);
    user.Form([](TCustomForm* f) {
        // Takes the check mark off the first data set and then cancels; the report must still have
        // both.
        static_cast<TvrReportDataForm*>(f)->DatasetsLB->SetChecked(0, false);
        return int(mrCancel);
    });
    Form->ReportDataCmd->Execute();
    EXPECT_FALSE(Form->Modified());
    EXPECT_EQ(2, Report->Datasets()->Count());
}

TEST_F(DesignerDataTest, OneSelectedDataSetSelectsItsNodeInTheDataTree) {
    Report->Datasets()->Add(vrDM);
    Report->Datasets()->Add(vrDD);
    Form->UpdateDataTree();
    Select({vrDD});
    ASSERT_TRUE(Form->DataTreeForm->DataTree->Selected());
    EXPECT_EQ("vrDD", Form->DataTreeForm->DataTree->Selected()->Text());
    // A selection that is not a data set clears the choice in the tree rather than leaving the old
    // one.
    Select({Band("MasterData1")});
    EXPECT_FALSE(Form->DataTreeForm->DataTree->Selected());
}

TEST_F(DesignerDataTest, ReportDataRestrictionDisablesTheCommand) {
    // The form from the set-up was opened without a component. It is replaced, with the
    // restriction already in place when the new one opens.
    delete Form;
    Form = nullptr;
    Component = new TvrDesigner(nullptr);
    Component->Restrictions.Include(drDontEditReportData);
    Open();
    EXPECT_FALSE(Form->ReportDataCmd->Enabled());
    TScriptedResponder user; // no answer: a dialog would fail the test
    TInteractionScope scope(user);
    // Called directly, past the disabled command, to show that the method itself keeps to the
    // restriction.
    Form->EditReportData();
    EXPECT_TRUE(user.Requests().empty());
}

TEST_F(DesignerDataTest, ConnectionsItemOfAStandaloneDesignerOpensTheEditor) {
    delete Form;
    Form = nullptr;
    Component = new TvrDesigner(nullptr);
    // Set before the form opens, so the connections item is there from the start.
    Component->Standalone = true;
    Open();
    ASSERT_TRUE(Form->ConnectionsMI->Visible());
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([](TCustomForm* f) {
        auto* form = dynamic_cast<TvrConnEditorForm*>(f);
        EXPECT_NE(form, nullptr);
        if (!form) return int(mrCancel);
        // A row as the editor keeps it: the name as caption, then three columns, the last being
        // the connection text that is looked up under "Main" below.
        TListItem* item = form->ConnLV->AddItem();
        item->SetCaption("Main");
        item->SubItems()->Add("User");
        item->SubItems()->Add("ADO Database");
        item->SubItems()->Add("db=1");
        // The form's own button is clicked so that its own OK handling stores the rows; the result
        // it sets is passed on as the answer.
        form->OKB->Click();
        return int(form->ModalResult());
    });
    Form->ConnectionsMI->Click();
    EXPECT_EQ(0, user.Pending());
    // Reads the stored value back through a registry object of its own. It sees the same temporary
    // file, because the storage file is set for the class as a whole.
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Vure Vuviror\\Connections"));
    EXPECT_EQ("db=1", registry.ReadString("Main"));

    // In connections mode the report data dialog offers it.
    user.Form([](TCustomForm* f) {
        auto* form = static_cast<TvrReportDataForm*>(f);
        EXPECT_TRUE(form->ConnectionsMode());
        // The one entry is the connection just stored, not a data set; checking it puts its name
        // into the report's options.
        EXPECT_EQ(1, form->DatasetsLB->Items()->Count());
        form->DatasetsLB->SetItemIndex(0);
        form->DatasetsLB->SetChecked(0, true);
        return int(mrOk);
    });
    Form->EditReportData();
    EXPECT_EQ("Main", Report->ReportOptions()->ConnectionName);
}

TEST_F(DesignerDataTest, InsertExpressionOpensTheExpressionEditorOnTheReport) {
    Report->Datasets()->Add(vrDM);
    Form->UpdateDataTree();
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([](TCustomForm* f) {
        auto* form = dynamic_cast<TvrExprEditorForm*>(f);
        EXPECT_NE(form, nullptr);
        if (!form) return int(mrCancel);
        EXPECT_EQ("1 + ", form->ExprMemo->Text());
        TTreeNode* root = form->DataTree()->DataTree->Items()->GetFirstNode();
        EXPECT_TRUE(root);
        if (!root) return int(mrCancel);
        // Behind the four characters of "1 + ", so the field is added at the end of the
        // expression.
        form->ExprMemo->SetSelStart(4);
        form->DataTree()->ShowTab(0); // the tab kept from an earlier opening may be another
        // Top node, first data set, first field: F_code of vrDM.
        form->DataTree()->DataTree->SetSelected(root->Item(0)->Item(0));
        form->InsertFromTree();
        return int(mrOk);
    });
    EXPECT_EQ("1 + <vrDM.\"F_code\">", Form->InsertExpression("1 + "));
    user.Answer(mrCancel);
    // Cancel returns an empty text, not the one passed in, so a caller can tell that there is
    // nothing to insert.
    EXPECT_EQ("", Form->InsertExpression("kept"));
}

// Plays a drop on a design page. Unlike on the code page, the field becomes an object bound to its
// data set and field, and that object is left as the only selection.
TEST_F(DesignerDataTest, FieldDraggedFromTheDataTreeBecomesATextObjectOnThePage) {
    Report->Datasets()->Add(vrDM);
    Form->UpdateDataTree();
    TTreeView* tree = Form->DataTreeForm->DataTree;
    TTreeNode* field = tree->Items()->GetFirstNode()->Item(0)->Item(0);
    ASSERT_EQ("F_code", field->Text());
    tree->SetSelected(field);
    ASSERT_TRUE(Form->DataTree());
    EXPECT_EQ(tree, Form->DataTree()->TreeView());
    bool accept = false;
    Form->Workspace->DragOver(tree, 200, 300, dsDragEnter, accept);
    ASSERT_TRUE(accept);
    Form->Workspace->DragDrop(tree, 200, 300);
    ASSERT_EQ(1u, Form->DesignerSelection.size());
    auto* memo = dynamic_cast<TvrMemoView*>(Form->DesignerSelection.front());
    ASSERT_TRUE(memo);
    EXPECT_EQ(vrDM, memo->DataSet());
    EXPECT_EQ("F_code", memo->DataField);
    // A data set node inserts nothing and is refused.
    tree->SetSelected(field->Parent());
    // The flag is still true from the accepted drag, so the refusal has to be set by the handler.
    Form->Workspace->DragOver(tree, 200, 300, dsDragEnter, accept);
    EXPECT_FALSE(accept);
}

TEST_F(DesignerDataTest, DataTreeTextGoesInAtTheCaretOfTheCodePage) {
    Report->Datasets()->Add(vrDM);
    Form->UpdateDataTree();
    Form->SelectPage(nullptr);
    ASSERT_EQ(nullptr, Form->Page());
    TStringList code;
    code.SetText("begin\r\n  x := ;\r\nend.");
    Form->CodeMemo->SetLines(code);
    Form->CodeMemo->MoveCaret(8, 2); // 1-based: before the ";"
    TTreeView* tree = Form->DataTreeForm->DataTree;
    TTreeNode* dataSet = tree->Items()->GetFirstNode()->Item(0);
    // A data-set node inserts nothing: refused.
    tree->SetSelected(dataSet);
    // Starts as true so that a handler that did nothing would fail the test.
    bool accept = true;
    Form->CodeMemo->OnDragOver(Form->CodeMemo, tree, 5, 5, dsDragEnter, accept);
    EXPECT_FALSE(accept);
    tree->SetSelected(dataSet->Item(0));
    Form->CodeMemo->OnDragOver(Form->CodeMemo, tree, 5, 5, dsDragEnter, accept);
    EXPECT_TRUE(accept);
    Form->CodeMemo->OnDragOver(Form->CodeMemo, Form->DataTreeForm->VariablesTree, 5, 5, dsDragEnter, accept);
    EXPECT_FALSE(accept) << "only the tree of the tab showing";
    Form->CodeMemo->OnDragDrop(Form->CodeMemo, tree, 5, 5);
    EXPECT_EQ("  x := <vrDM.\"F_code\">;", Form->CodeMemo->Lines().Strings(1));
    // A double click on the code page does the same.
    tree->SetSelected(dataSet->Item(1));
    // The caret was not moved after the drop and stands behind the inserted text, so the second
    // field follows the first directly, still before the semicolon.
    Form->DataTreeForm->OnDblClick(tree);
    EXPECT_EQ("  x := <vrDM.\"F_code\"><vrDM.\"F_name\">;", Form->CodeMemo->Lines().Strings(1));
}

TEST_F(DesignerDataTest, DoubleClickOnTheNoDataTextOpensTheReportData) {
    ASSERT_TRUE(Form->Page());
    ASSERT_TRUE(Form->DataTreeForm->NoDataPn->Visible());
    TScriptedResponder user;
    TInteractionScope scope(user);
    // Ends the report data dialog that the double click opens. The one request recorded is that
    // dialog.
    user.Answer(mrCancel);
    Form->DataTreeForm->OnDblClick(Form->DataTreeForm->NoDataL);
    ASSERT_EQ(1u, user.Requests().size());
    EXPECT_EQ(0, user.Pending());
    // With data sets a double click on a design page opens nothing.
    Report->Datasets()->Add(vrDM);
    Form->UpdateDataTree();
    Form->DataTreeForm->OnDblClick(Form->DataTreeForm->DataTree);
    // The count is still that of the first double click, so no second dialog was opened.
    EXPECT_EQ(1u, user.Requests().size());
}
