// The expression editor and the report data dialog over the designer fixture with "vrDD": the
// insertion into the memo, the drags it accepts, its result, and the dialog's two modes.
#include "DataTreeFixture.h"

#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrExprEditor.h"
#include "report/designer/vrReportData.h"

namespace {
// Matches by the text the tree shows, among the children of the first root node. An empty field
// name asks for the data set's own node, and nullptr comes back when nothing matches.
TTreeNode* FieldNode(TvrDataTreeForm* tree, const String& dataSet, const String& field) {
    TTreeNode* root = tree->DataTree->Items()->GetFirstNode();
    for (int i = 0; i < root->Count(); ++i)
        if (root->Item(i)->Text() == dataSet) {
            if (field.empty()) return root->Item(i);
            for (int f = 0; f < root->Item(i)->Count(); ++f)
                if (root->Item(i)->Item(f)->Text() == field) return root->Item(i)->Item(f);
        }
    return nullptr;
}

// Returns void because a fatal gtest assertion leaves its function with a plain return. A failed
// ASSERT_TRUE here therefore ends this helper but not the test that called it.
void WriteConnections(HKEY root, std::initializer_list<std::pair<const char*, const char*>> values) {
    TRegistry registry;
    registry.SetRootKey(root);
    // The second argument lets the key be created when the root does not have it yet.
    ASSERT_TRUE(registry.OpenKey("\\Software\\Vure Vuviror\\Connections", true));
    for (const auto& [name, text] : values)
        registry.WriteString(name, text);
}

// Packs state, text and order into one list, for example "+vrDD" for a checked entry and "-Extra"
// for an unchecked one, so a single comparison covers all three.
std::vector<String> CheckedEntries(TCheckListBox* list) {
    std::vector<String> entries;
    for (int i = 0; i < list->Items()->Count(); ++i)
        entries.push_back((list->Checked(i) ? "+" : "-") + list->Items()->Strings(i));
    return entries;
}
} // namespace

using ExprEditorTest = DataTreeTest;

TEST_F(ExprEditorTest, DoubleClickInTheTreeReplacesTheMemosSelection) {
    TvrExprEditorForm form(Designer.get());
    form.ExprMemo->SetText("a + b");
    // Positions count from 0, so in "a + b" a start of 4 and a length of 1 select just the "b".
    // The insertion has to replace it and leave "a + " in front.
    form.ExprMemo->SetSelStart(4);
    form.ExprMemo->SetSelLength(1);
    TvrDataTreeForm* tree = form.DataTree();
    EXPECT_EQ(form.Panel, tree->TabControl->Parent());
    EXPECT_EQ(60, tree->HintPanel->Height());
    tree->DataTree->SetSelected(FieldNode(tree, "vrDM", "F_code"));
    // The handler is called directly below, so the editor form must already have attached one to
    // its tree.
    ASSERT_TRUE(tree->OnDblClick);
    tree->OnDblClick(tree->DataTree);
    EXPECT_EQ("a + <vrDM.\"F_code\">", form.ExprMemo->Text());
}

TEST_F(ExprEditorTest, DragAcceptedOnlyFromItsOwnTreesWithSomethingToInsert) {
    TvrExprEditorForm form(Designer.get());
    TvrDataTreeForm* tree = form.DataTree();
    // This tree shows the same report and has the same field selected as the form's own tree. The
    // refusal can therefore come only from whose tree it is.
    TvrDataTreeForm other(nullptr);
    other.SetReport(Report.get());
    other.UpdateItems();
    other.DataTree->SetSelected(FieldNode(&other, "vrDM", "F_code"));
    auto accepts = [&](TObject* source) {
        // Starts as true so that a refusal has to be written by the handler; one that left the
        // flag alone would fail the EXPECT_FALSE lines.
        bool accept = true;
        form.ExprMemo->OnDragOver(form.ExprMemo, source, 1, 1, dsDragMove, accept);
        return accept;
    };
    tree->DataTree->SetSelected(FieldNode(tree, "vrDM", "F_code"));
    EXPECT_TRUE(accepts(tree->DataTree));
    EXPECT_FALSE(accepts(other.DataTree));
    EXPECT_FALSE(accepts(form.ExprMemo));
    // The node of a data set itself gives nothing to insert, so even the form's own tree is
    // refused while it is selected.
    tree->DataTree->SetSelected(FieldNode(tree, "vrDM", ""));
    EXPECT_FALSE(accepts(tree->DataTree));
    tree->DataTree->SetSelected(FieldNode(tree, "vrDD", "Mid"));
    // The drop handler is called without a drag-over before it. The memo was never filled in this
    // test, so its whole text is the inserted field.
    form.ExprMemo->OnDragDrop(form.ExprMemo, tree->DataTree, 1, 1);
    EXPECT_EQ("<vrDD.\"Mid\">", form.ExprMemo->Text());
}

// vrEditExpression shows its form modally, so each reply must be queued in the responder before
// the call that uses it.
TEST_F(ExprEditorTest, ResultIsTheMemoOnOkAndEmptyOnCancel) {
    TScriptedResponder responder;
    TInteractionScope scope(responder);
    responder.Answer(mrCancel);
    EXPECT_EQ("", vrEditExpression(Designer.get(), ""));
    // The callback runs in place of the user while the form is open, and its return value serves
    // as the modal result.
    responder.Form([](TCustomForm* f) {
        static_cast<TvrExprEditorForm*>(f)->ExprMemo->SetText("[Date] + 1");
        return int(mrOk);
    });
    EXPECT_EQ("[Date] + 1", vrEditExpression(Designer.get(), "x"));
    responder.Form([](TCustomForm* f) {
        // The expression passed in is what the memo shows at opening. Cancel still gives an empty
        // string and not "kept", so a caller has to hold on to the old expression itself.
        EXPECT_EQ("kept", static_cast<TvrExprEditorForm*>(f)->ExprMemo->Text());
        return int(mrCancel);
    });
    EXPECT_EQ("", vrEditExpression(Designer.get(), "kept"));
}

// Each call opens the editor anew, so the tab number has to outlive the form that set it.
TEST_F(ExprEditorTest, TreeTabIsKeptBetweenOpeningsApartFromOtherDataTrees) {
    TScriptedResponder responder;
    TInteractionScope scope(responder);
    responder.Form([](TCustomForm* f) {
        static_cast<TvrExprEditorForm*>(f)->DataTree()->ShowTab(1);
        return int(mrCancel);
    });
    vrEditExpression(Designer.get(), "");
    responder.Form([](TCustomForm* f) {
        EXPECT_EQ(1, static_cast<TvrExprEditorForm*>(f)->DataTree()->ActiveTab());
        return int(mrCancel);
    });
    vrEditExpression(Designer.get(), "");
    // A tree made outside the expression editor still starts on tab 0, which shows that the
    // remembered 1 belongs to the editor alone.
    EXPECT_EQ(0, NewTree()->ActiveTab());
}

using ReportDataTest = DataTreeTest;

TEST_F(ReportDataTest, DataSetModeListsEnabledDataSetsSortedCheckedByTheReportsList) {
    // The list leaves out a data set owned by another report, although it stands among the allowed
    // ones. "Extra" belongs to the module and stays.
    TvrReport otherReport(nullptr);
    auto* foreign = new TFieldListDataSet(&otherReport);
    foreign->SetName("Foreign");
    auto* extra = new TFieldListDataSet(&Module);
    extra->SetName("Extra");
    // Added out of alphabetical order, so the sorted list seen below is the dialog's work.
    for (TvrDataSet* d : std::initializer_list<TvrDataSet*>{vrDM, foreign, extra, vrDD})
        Report->AllowedDataSets()->Add(d);
    Report->Datasets()->Clear();
    Report->Datasets()->Add(vrDD);
    TScriptedResponder responder;
    TInteractionScope scope(responder);
    responder.Form([&](TCustomForm* f) {
        auto* form = static_cast<TvrReportDataForm*>(f);
        EXPECT_FALSE(form->ConnectionsMode());
        EXPECT_EQ((std::vector<String>{"-Extra", "+vrDD", "-vrDM"}), CheckedEntries(form->DatasetsLB));
        // Index 0 is "Extra", because the entries are sorted by name.
        form->DatasetsLB->SetChecked(0, true);
        return int(mrOk);
    });
    TvrReportDataForm form(Designer.get());
    form.SetReport(Report.get());
    EXPECT_EQ(mrOk, form.ShowModal());
    // OK rebuilds the report's list in the order of the dialog: "Extra" comes first although vrDD
    // was there before it.
    ASSERT_EQ(2, Report->Datasets()->Count());
    EXPECT_EQ(extra, Report->Datasets()->GetItem(0)->DataSet());
    EXPECT_EQ(vrDD, Report->Datasets()->GetItem(1)->DataSet());
    delete extra;
}

TEST_F(ReportDataTest, WithoutAnEnabledListTheActiveDataSetsAreListed) {
    // With no allowed data sets given, this option decides whether the dialog looks further. Here
    // it finds both data sets; with false, as in the next test, it finds none.
    Report->EngineOptions()->LookupGlobalDataSets = true;
    TScriptedResponder responder;
    TInteractionScope scope(responder);
    responder.Form([](TCustomForm* f) {
        EXPECT_EQ((std::vector<String>{"+vrDD", "+vrDM"}), CheckedEntries(static_cast<TvrReportDataForm*>(f)->DatasetsLB));
        return int(mrCancel);
    });
    TvrReportDataForm form(Designer.get());
    form.SetReport(Report.get());
    form.ShowModal();
    EXPECT_EQ(2, Report->Datasets()->Count());
}

// OK writes the empty list back, so the data sets the report had before are dropped.
TEST_F(ReportDataTest, NothingAvailableGivesAnEmptyListAndOkLeavesNoDataSet) {
    Report->EngineOptions()->LookupGlobalDataSets = false;
    TScriptedResponder responder;
    TInteractionScope scope(responder);
    responder.Form([](TCustomForm* f) {
        EXPECT_EQ(0, static_cast<TvrReportDataForm*>(f)->DatasetsLB->Items()->Count());
        return int(mrOk);
    });
    TvrReportDataForm form(Designer.get());
    form.SetReport(Report.get());
    form.ShowModal();
    EXPECT_EQ(0, Report->Datasets()->Count());
}

TEST_F(ReportDataTest, ConnectionsModeListsBothRootsChecksOneAndHandsTheStringOn) {
    // The dialog is never handed this component, yet Standalone on it switches the dialog to
    // connections. It has to stay alive until both dialogs have run.
    TvrDesigner component(nullptr);
    component.Standalone = true;
    WriteConnections(HKEY_LOCAL_MACHINE, {{"Main", "machine=1"}, {"Archive", "machine=2"}});
    WriteConnections(HKEY_CURRENT_USER, {{"Main", "user=1"}});
    // Written in lower case on purpose: the entries "Main" are still checked, so names are
    // compared without regard to case. The name stands in both roots and is therefore listed and
    // checked twice.
    Report->ReportOptions()->ConnectionName = "main";
    std::vector<String> handed;
    Report->OnSetConnection = [&](const String& s) { handed.push_back(s); };
    TScriptedResponder responder;
    TInteractionScope scope(responder);
    responder.Form([](TCustomForm* f) {
        auto* form = static_cast<TvrReportDataForm*>(f);
        EXPECT_TRUE(form->ConnectionsMode());
        EXPECT_EQ((std::vector<String>{"+Main", "-Archive", "+Main"}), CheckedEntries(form->DatasetsLB));
        // Plays a user's click by hand: select the entry, change its check, then call the click
        // handler. The handler keeps the clicked entry and unchecks the others, so both "Main"
        // entries lose their marks.
        form->DatasetsLB->SetItemIndex(1);
        form->DatasetsLB->SetChecked(1, true);
        form->DatasetsLBClickCheck();
        EXPECT_EQ((std::vector<String>{"-Main", "+Archive", "-Main"}), CheckedEntries(form->DatasetsLB));
        return int(mrOk);
    });
    {
        // The block destroys this dialog before the second one is made.
        TvrReportDataForm form(Designer.get());
        form.SetReport(Report.get());
        form.ShowModal();
    }
    EXPECT_EQ("Archive", Report->ReportOptions()->ConnectionName);
    EXPECT_EQ((std::vector<String>{"machine=2"}), handed);

    // Unchecking the only checked entry and OK clears the connection.
    responder.Form([](TCustomForm* f) {
        auto* form = static_cast<TvrReportDataForm*>(f);
        // Index 1 is "Archive" again, now the stored connection and so the one checked at opening.
        form->DatasetsLB->SetItemIndex(1);
        form->DatasetsLB->SetChecked(1, false);
        form->DatasetsLBClickCheck();
        return int(mrOk);
    });
    TvrReportDataForm form(Designer.get());
    form.SetReport(Report.get());
    form.ShowModal();
    EXPECT_EQ("", Report->ReportOptions()->ConnectionName);
}

TEST_F(ReportDataTest, ConnectionNameHandsOnEveryStoredString) {
    WriteConnections(HKEY_LOCAL_MACHINE, {{"Main", "machine=1"}});
    WriteConnections(HKEY_CURRENT_USER, {{"Main", "user=1"}, {"Empty", ""}});
    std::vector<String> handed;
    // Set once before the handler exists, so that the repeat below shows that an unchanged name is
    // still handed on.
    Report->ReportOptions()->SetConnectionName("Main");
    Report->OnSetConnection = [&](const String& s) { handed.push_back(s); };
    Report->ReportOptions()->SetConnectionName("Main");
    // The stored string of "Empty" is empty and is not handed on, and neither is anything for the
    // empty name. The list below thus holds just the two strings of "Main", the machine's before
    // the user's.
    Report->ReportOptions()->SetConnectionName("Empty");
    Report->ReportOptions()->SetConnectionName("");
    EXPECT_EQ((std::vector<String>{"machine=1", "user=1"}), handed);
    EXPECT_EQ("", Report->ReportOptions()->ConnectionName);
}

TEST_F(ExprEditorTest, FunctionsTabGivesTheTreeTheRoomAboveItsHintPanel) {
    TvrExprEditorForm form(Designer.get());
    form.SetBounds(0, 0, 420, 480);
    // Show and not ShowModal, so the laid-out form can be measured while the test runs on.
    form.Show();
    TvrDataTreeForm* tree = form.DataTree();
    tree->ShowTab(2);
    // The trees take what the expression and the buttons leave.
    EXPECT_GT(form.Panel->Height(), form.ClientHeight() - 110 - 10);
    EXPECT_EQ(60, tree->HintPanel->Height());
    // Allows the 60 pixels of the hint panel plus 10 for borders and gaps; the tree must have more
    // than what remains.
    EXPECT_GT(tree->FunctionsTree->Height(), tree->FunctionsPn->Height() - 60 - 10);
    // Growing the form by 40 pixels must go to the tree, while the hint panel keeps its 60.
    form.SetBounds(0, 0, 420, 520);
    EXPECT_EQ(60, tree->HintPanel->Height());
    EXPECT_GT(tree->FunctionsTree->Height(), tree->FunctionsPn->Height() - 60 - 10);
    form.Hide();
}
