// The data tree over the designer fixture with a second data set "vrDD": its four tabs, the
// insertion texts, the collapsed data sets kept between designer windows and the no-data box.
#include "DataTreeFixture.h"

#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"
#include "report/vrRes.h"
#include "rtl/SysUtils.h"
#include "script/vs_iinterpreter.h"

namespace {
// Expected captions are looked up by key, so the tests hold whatever wording the resource table
// currently has.
String Res(const String& key) {
    return GetResources().GetString(key);
}

// Takes direct children only, in tree order, so one comparison with a literal list checks the
// names, their order and their number together. The parent must not be null.
std::vector<String> Texts(TTreeNode* parent) {
    std::vector<String> texts;
    for (int i = 0; i < parent->Count(); ++i)
        texts.push_back(parent->Item(i)->Text());
    return texts;
}

// Returns the first direct child whose text matches exactly, or nullptr. Several tests chain on
// the result without a check, so a missing node there crashes instead of failing an expectation;
// assert first when the node itself is under test.
TTreeNode* Child(TTreeNode* parent, const String& text) {
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Item(i)->Text() == text) return parent->Item(i);
    return nullptr;
}
} // namespace

TEST_F(DataTreeTest, DataTabListsDataSetsByAliasWithTheirFieldsInOrderOrSorted) {
    auto* tree = NewTree();
    TTreeNode* root = tree->DataTree->Items()->GetFirstNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(Res("dtData"), root->Text());
    EXPECT_EQ(53, root->ImageIndex());
    EXPECT_EQ((std::vector<String>{"vrDM", "vrDD"}), Texts(root));
    TTreeNode* dd = Child(root, "vrDD");
    EXPECT_EQ(72, dd->ImageIndex());
    EXPECT_EQ(vrDD, dd->Data());
    // The fixture's fields are deliberately not alphabetical here: only this order tells an
    // unsorted listing from the sorted one checked further down.
    EXPECT_EQ((std::vector<String>{"Zeta", "Alpha", "Mid"}), Texts(dd));
    EXPECT_EQ(54, dd->Item(0)->ImageIndex());
    EXPECT_TRUE(dd->Expanded());
    EXPECT_TRUE(root->Bold());
    EXPECT_FALSE(dd->Item(0)->Bold());
    EXPECT_FALSE(tree->NoDataPn->Visible());
    ASSERT_TRUE(Child(root, "vrDM"));
    EXPECT_GT(Child(root, "vrDM")->Count(), 5);

    // Checking the box is enough to reorder both levels, data sets and fields, with no UpdateItems
    // call.
    tree->SortCB->SetChecked(true);
    // The root is fetched again, because a refill may replace the nodes; root and dd from before
    // the sort should not be relied on.
    root = tree->DataTree->Items()->GetFirstNode();
    EXPECT_EQ((std::vector<String>{"vrDD", "vrDM"}), Texts(root));
    EXPECT_EQ((std::vector<String>{"Alpha", "Mid", "Zeta"}), Texts(Child(root, "vrDD")));
}

TEST_F(DataTreeTest, NoDataSetShowsTheNoDataTextAndItsDoubleClickReachesTheCreator) {
    // The data sets go before the tree is created, so its first fill already finds nothing to
    // list.
    Report->Datasets()->Clear();
    auto* tree = NewTree();
    EXPECT_EQ(0, tree->DataTree->Items()->Count());
    EXPECT_TRUE(tree->NoDataPn->Visible());
    EXPECT_EQ(Res("dtNoData") + ".\r\n\r\n" + Res("dtNoData1"), tree->NoDataL->Caption());
    TObject* sender = nullptr;
    // The handler records its argument, which shows that the creator receives the clicked label as
    // the sender and not the tree.
    tree->OnDblClick = [&](TObject* s) { sender = s; };
    SimulateDblClick(tree->NoDataL, 5, 5);
    EXPECT_EQ(tree->NoDataL, sender);
}

TEST_F(DataTreeTest, DataSetFailingWhileListingShowsTheFieldsBeforeTheFailure) {
    // With the fields Zeta, Alpha and Mid, a limit of 2 lets the first two through and loses Mid.
    // The failure must neither escape from the fill nor discard what was already read.
    vrDD->FailAfter = 2;
    auto* tree = NewTree();
    TTreeNode* root = tree->DataTree->Items()->GetFirstNode();
    EXPECT_EQ((std::vector<String>{"Zeta", "Alpha"}), Texts(Child(root, "vrDD")));
    EXPECT_TRUE(Child(root, "vrDM"));
}

TEST_F(DataTreeTest, CollapsedDataSetStaysCollapsedInTheNextDesignerOfTheRun) {
    {
        auto* tree = NewTree(Designer.get());
        Child(tree->DataTree->Items()->GetFirstNode(), "vrDD")->Collapse(false);
        // Deleting the tree stands for closing the first designer window; LastCollapsedDataSets
        // outlives it and is what the next tree starts from.
        delete tree;
    }
    // Each alias is followed by a comma, the last one included, so a single entry reads "vrDD,".
    EXPECT_EQ("vrDD,", LastCollapsedDataSets);
    auto* tree = NewTree(Designer.get());
    TTreeNode* root = tree->DataTree->Items()->GetFirstNode();
    EXPECT_FALSE(Child(root, "vrDD")->Expanded());
    EXPECT_TRUE(Child(root, "vrDM")->Expanded());
    // A later fill keeps what the user collapsed in this window.
    Child(root, "vrDM")->Collapse(false);
    // Both states are now the reverse of the stored "vrDD,". A refill that went back to the stored
    // list instead of the live nodes would fail the two expectations below.
    Child(root, "vrDD")->Expand(false);
    tree->UpdateItems();
    root = tree->DataTree->Items()->GetFirstNode();
    EXPECT_FALSE(Child(root, "vrDM")->Expanded());
    EXPECT_TRUE(Child(root, "vrDD")->Expanded());
    delete tree;
    // The list is replaced, not extended: vrDD was expanded again, so its entry is gone.
    EXPECT_EQ("vrDM,", LastCollapsedDataSets);
}

TEST_F(DataTreeTest, DesignersOneSelectedDataSetSelectsItsNode) {
    auto* tree = NewTree(Designer.get());
    Designer->DesignerSelection = {vrDD};
    tree->SelectCurrentDataSet();
    ASSERT_TRUE(tree->DataTree->Selected());
    EXPECT_EQ("vrDD", tree->DataTree->Selected()->Text());
    // Two selected data sets give no single answer, so the node selected by the previous call must
    // be deselected, not left as it was.
    Designer->DesignerSelection = {vrDD, vrDM};
    tree->SelectCurrentDataSet();
    EXPECT_FALSE(tree->DataTree->Selected());
}

TEST_F(DataTreeTest, VariablesTabShowsCategoriesOrPlainVariablesThenTheNineSystemNames) {
    AddCategory("Cat", {"Total"});
    AddCategory("Empty", {});
    auto* tree = NewTree();
    TTreeNodes* items = tree->VariablesTree->Items();
    TTreeNode* root = items->GetFirstNode();
    EXPECT_EQ(Res("dtVar"), root->Text());
    ASSERT_TRUE(Child(root, "Cat"));
    EXPECT_EQ((std::vector<String>{"Total"}), Texts(Child(root, "Cat")));
    EXPECT_EQ(80, Child(root, "Cat")->Item(0)->ImageIndex());
    // The system variables hang under a second top-level node, a sibling of the report's variables
    // and not a child of them.
    TTreeNode* system = root->GetNextSibling();
    ASSERT_TRUE(system);
    EXPECT_EQ(Res("dtSysVar"), system->Text());
    EXPECT_EQ((std::vector<String>{"Date", "Time", "Page", "Page#", "TotalPages", "TotalPages#", "Line", "Line#",
                                   "CopyName#"}),
              Texts(system));

    // Clearing removes the categories as well, so "Plain" sits directly under the root with no
    // category level between.
    Report->Variables()->Clear();
    Report->Variables()->SetVariable("Plain", 5);
    tree->UpdateItems();
    EXPECT_EQ((std::vector<String>{"Plain"}), Texts(tree->VariablesTree->Items()->GetFirstNode()));
}

TEST_F(DataTreeTest, InsertionTextByTabAndNode) {
    AddCategory("Cat", {"Total"});
    AddCategory("Empty", {});
    auto* tree = NewTree();
    TTreeNode* data = tree->DataTree->Items()->GetFirstNode();
    TTreeNode* vars = tree->VariablesTree->Items()->GetFirstNode();
    struct Case {
        int tab;
        TTreeNode* node;
        String text;
    };
    // A field gives its data set alias and quoted name, while a data set or a root gives nothing.
    // A category without variables is treated like a variable, so "Empty" gives <Empty>. The last
    // entry must stay on tab 1, because the checks after the loop depend on it.
    const Case cases[] = {
        {0, Child(Child(data, "vrDM"), "F_code"), "<vrDM.\"F_code\">"},
        {0, Child(data, "vrDM"), ""},
        {0, data, ""},
        {1, Child(vars->GetNextSibling(), "Page#"), "<Page#>"},
        {1, Child(Child(vars, "Cat"), "Total"), "<Total>"},
        {1, Child(vars, "Empty"), "<Empty>"},
        {1, vars, ""},
    };
    for (const Case& c : cases) {
        // The lookups in the table can yield nullptr, so this stops the test before the node is
        // dereferenced.
        ASSERT_TRUE(c.node) << c.text;
        // InsertionText takes no arguments: the active tab and that tree's selection are its whole
        // input, so both are set before each call.
        tree->ShowTab(c.tab);
        c.node->TreeView()->SetSelected(c.node);
        EXPECT_EQ(c.text, tree->InsertionText()) << c.node->Text();
        EXPECT_EQ(c.text, tree->Source()->InsertionText());
    }
    // These describe the state left by the last case, with the variables tab active.
    EXPECT_TRUE(tree->Source()->InsFieldCB());
    EXPECT_FALSE(tree->Source()->InsCaptionCB());
    EXPECT_FALSE(tree->Source()->DataTabActive());
    EXPECT_EQ(tree->VariablesTree, tree->Source()->TreeView());
}

TEST_F(DataTreeTest, FunctionCallTextsFromDeclarations) {
    auto* tree = NewTree();
    tree->ShowTab(2);
    TTreeNodes* items = tree->FunctionsTree->Items();
    // Commas stand between parameters, not between groups: S, Index and Count make three, hence
    // two commas. One parameter leaves empty parentheses, and a declaration without a parameter
    // list gives the bare name.
    const std::pair<String, String> cases[] = {
        {"Copy(S: String; Index, Count: Integer): String", "Copy(,,)"},
        {"IntToStr(i: Integer): String", "IntToStr()"},
        {"Date: TDateTime", "Date"},
    };
    // The declarations as the function nodes show them (the declaration without its first word).
    TTreeNode* category = items->GetFirstNode()->Item(0);
    for (const auto& [declaration, call] : cases) {
        // The node is given nothing but its text, so the call has to be derived from that text
        // alone.
        TTreeNode* node = items->AddChild(category, declaration);
        tree->FunctionsTree->SetSelected(node);
        EXPECT_EQ(call, tree->InsertionText()) << declaration;
    }
    tree->FunctionsTree->SetSelected(category);
    EXPECT_EQ("", tree->InsertionText());
}

TEST_F(DataTreeTest, FunctionsTabHasCategoriesByResourceAndShowsTheSelectedDescription) {
    auto* tree = NewTree();
    tree->ShowTab(2);
    TTreeNode* root = tree->FunctionsTree->Items()->GetFirstNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(Res("dtFunc"), root->Text());
    TTreeNode* strings = Child(root, Res("ctString"));
    ASSERT_TRUE(strings);
    EXPECT_EQ(66, strings->ImageIndex());
    TTreeNode* intToStr = nullptr;
    // GetNext walks the whole tree depth first, collapsed branches included. The opening
    // parenthesis in the prefix keeps out longer names that merely begin with IntToStr.
    for (TTreeNode* n = root; n; n = n->GetNext())
        if (n->Text().starts_with("IntToStr(")) intToStr = n;
    ASSERT_TRUE(intToStr);
    EXPECT_EQ(52, intToStr->ImageIndex());
    for (TTreeNode* n = root; n; n = n->GetNext())
        EXPECT_NE("hidden", LowerCase(n->Text()));
    tree->FunctionsTree->SetSelected(intToStr);
    // The node shows the declaration without its first word, and the label puts "function " back
    // in front.
    EXPECT_EQ("function " + intToStr->Text(), tree->FunctionNameL->Caption());
    EXPECT_EQ(Res("IntToStr"), tree->FunctionDescL->Caption());
    // Moving to a category must empty both labels, or the previous function's description would
    // linger.
    tree->FunctionsTree->SetSelected(strings);
    EXPECT_EQ("", tree->FunctionNameL->Caption());
    EXPECT_EQ("", tree->FunctionDescL->Caption());
}

TEST_F(DataTreeTest, ClassNodeCarriesMoreUntilExpandedThenItsMembersOnce) {
    auto* tree = NewTree();
    tree->ShowTab(3);
    TTreeNode* root = tree->ClassesTree->Items()->GetFirstNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(Res("2106"), root->Text());
    ASSERT_GT(root->Count(), 0);
    TTreeNode* cls = nullptr;
    for (int i = 0; i < root->Count() && !cls; ++i)
        if (root->Item(i)->Text().starts_with("TStringList = class(")) cls = root->Item(i);
    ASSERT_TRUE(cls);
    EXPECT_EQ(78, cls->ImageIndex());
    EXPECT_TRUE(cls->Bold() == false && root->Bold());
    // A single placeholder child makes the class expandable before its members have been listed.
    EXPECT_EQ((std::vector<String>{"more..."}), Texts(cls));
    cls->Expand(false);
    const std::vector<String> members = Texts(cls);
    // More than one child rules out a lone placeholder; the list is kept for comparison with the
    // second expansion.
    ASSERT_GT(members.size(), 1u);
    // Collects the images seen, so that the loop cannot pass on a class showing only properties or
    // only methods.
    std::set<int> images;
    for (int i = 0; i < cls->Count(); ++i) {
        const String text = cls->Item(i)->Text();
        // The first word of the member's text decides the image: property 73, event 79, anything
        // else 74.
        const int expected = text.starts_with("property") ? 73 : text.starts_with("event") ? 79 : 74;
        EXPECT_EQ(expected, cls->Item(i)->ImageIndex()) << text;
        images.insert(cls->Item(i)->ImageIndex());
    }
    EXPECT_TRUE(images.count(73) && images.count(74));
    cls->Collapse(false);
    // A second expansion must not append the members again.
    cls->Expand(false);
    EXPECT_EQ(members, Texts(cls));
    cls->SetSelected(true);
    EXPECT_EQ("", tree->InsertionText());
}

TEST_F(DataTreeTest, PositionKeepsTabAndTopNode) {
    auto* tree = NewTree();
    tree->ShowTab(1);
    const TvrDataTreePosition position = tree->SavePosition();
    EXPECT_EQ(1, position.Tab);
    // Leaves the saved tab first, so that the restore has something to change.
    tree->ShowTab(0);
    tree->RestorePosition(position);
    EXPECT_EQ(1, tree->ActiveTab());
    EXPECT_TRUE(tree->VariablesPn->Visible());
    EXPECT_FALSE(tree->DataPn->Visible());
    // The tabs run from 0 to 3, so 7 is out of range and the active tab stays at 1.
    tree->ShowTab(7);
    EXPECT_EQ(1, tree->ActiveTab());
}

TEST_F(DataTreeTest, FunctionsUnderTheCategoryHiddenAreLeftOutWithTheirCategory) {
    // A stub that returns an empty Variant is enough, since the test runs no script and looks only
    // at the listed declarations.
    const TvsMethodEvent none = [](TObject*, const TvsClassRef*, const String&, TvsMethodHelper*) {
        return Variant();
    };
    TvsScript* script = Report->ReportScript();
    // The last argument is the category, the only real difference between the two registrations.
    // Both come before the tree is created, so its first fill sees them.
    script->AddMethod("function SecretFn(A: Integer): Integer", none, "hidden");
    script->AddMethod("function ShownFn(A: Integer): Integer", none, "ctOther");
    auto* tree = NewTree();
    tree->ShowTab(2);
    bool secret = false, shown = false, hidden = false;
    for (TTreeNode* n = tree->FunctionsTree->Items()->GetFirstNode(); n; n = n->GetNext()) {
        secret = secret || n->Text().starts_with("SecretFn");
        shown = shown || n->Text().starts_with("ShownFn");
        // SameText ignores case, so a category node captioned "Hidden" would be caught too.
        hidden = hidden || SameText(n->Text(), "hidden");
    }
    // The control: it proves that newly registered functions do reach the tree, so the absence of
    // SecretFn is down to its category.
    EXPECT_TRUE(shown);
    EXPECT_FALSE(secret);
    EXPECT_FALSE(hidden);
}
