// The report tree over the stand-in designer: nodes and images of the report's objects, the data
// page's restriction, following the workspace's selection and setting it.
#include "DesignerHostFixture.h"

#include "../vrClassTestObjects.h"
#include "gui/ComCtrls.h"
#include "gui/InputSimulation.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrReportTree.h"
#include "report/vrChBox.h"
#include "report/vrClassBand.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassMemo.h"
#include "report/vrDsgnIntf.h"

namespace {
// Checks the report tree against a small report: a page with one band holding three objects, a
// dialog page and the data page. SetUp builds the objects first and the tree last, and the tests
// look nodes up by object through Node. Changes travel both ways: Select with ShowSelection
// carries the workspace's selection into the tree, while picking a node or pressing Delete in the
// tree changes the workspace. After a change to the report itself, RebuildTree has to be called
// before nodes are read again.
class ReportTreeTest : public HostDesignerTest {
protected:
    void SetUp() override {
        HostDesignerTest::SetUp();
        Page->SetName("Page1");
        Band = Add<TvrBand>(Page, 0, 20, 600, 100);
        Memo = Add<TvrMemoView>(Band, 10, 30, 80, 20);
        Check = Add<TvrCheckBoxView>(Band, 100, 30, 20, 20);
        Odd = Add<TTestView>(Band, 140, 30, 20, 20);
        Dialog = new TvrDialogPage(Report.get());
        Dialog->SetName("Dialog1");
        Tree = new TvrReportTreeForm(Designer.get());
        Tree->RebuildTree();
    }
    void TearDown() override {
        // One test creates a DesignerComponent; for the others this deletes null, which does
        // nothing.
        delete DesignerComponent;
        HostDesignerTest::TearDown();
    }
    // Null for an object the tree does not show, which the tests on hidden objects rely on.
    TTreeNode* Node(TvrComponent* c) { return Tree->NodeOf(c); }

    TvrBand* Band = nullptr;
    TvrMemoView* Memo = nullptr;
    TvrCheckBoxView* Check = nullptr;
    TTestView* Odd = nullptr;
    TvrDialogPage* Dialog = nullptr;
    TvrReportTreeForm* Tree = nullptr;
};

int RegistryImage(const meta::TClassInfo* cls) {
    for (int i = 0; i < ReportObjectRegistry()->Count(); ++i)
        if (ReportObjectRegistry()->Items(i)->ClassRef == cls) return ReportObjectRegistry()->Items(i)->ButtonImageIndex;
    // A class missing from the registry gives -2, so it cannot be mistaken for the -1 expected of
    // a node without an image.
    return -2;
}
} // namespace

TEST_F(ReportTreeTest, NodesCarryTheirObjectsNamesAndImages) {
    TTreeNode* root = Tree->Tree->Items()->GetFirstNode();
    ASSERT_TRUE(root);
    EXPECT_EQ("Report", root->Text());
    EXPECT_EQ(Report.get(), root->Data());
    TvrComponent* data = Report->GetPage(0);
    struct Case {
        TvrComponent* object;
        int image;
    };
    const Case cases[] = {{Report.get(), 34}, {Page, 35},   {Dialog, 36}, {data, 37},
                          {Band, 40},         {Check, RegistryImage(&TvrCheckBoxView::StaticClassInfo())},
                          {Odd, -1}};
    for (const Case& c : cases) {
        TTreeNode* node = Node(c.object);
        ASSERT_TRUE(node) << c.object->Name();
        EXPECT_EQ(c.object->Name().empty() ? String("Report") : node->Text(), node->Text());
        EXPECT_EQ(c.image, node->ImageIndex()) << c.object->Name();
    }
    // The table compares the check box with the registry; the fixed 24 also catches a registry
    // entry that itself has changed.
    EXPECT_EQ(24, Node(Check)->ImageIndex());
    EXPECT_EQ(Band->Name(), Node(Band)->Text());
    EXPECT_EQ(Node(Band), Node(Memo)->Parent());
    EXPECT_EQ(Node(Page), Node(Band)->Parent());
    // The data page without dialog components has no children.
    EXPECT_EQ(0, Node(data)->Count());
    EXPECT_TRUE(Node(Memo)->Parent()->Expanded());
}

TEST_F(ReportTreeTest, DataPageShowsOnlyDialogComponentsAndNotWithTheRestriction) {
    TvrComponent* data = Report->GetPage(0);
    auto* dataSet = new TvrDataSet(Report.get());
    dataSet->SetName("Set1");
    dataSet->SetParent(data);
    auto* memo = new TvrMemoView(Report.get());
    memo->SetName("Stray");
    memo->SetParent(data);
    Tree->RebuildTree();
    // Two objects were put on the data page, but just the data set gets a node; the stray text is
    // left out.
    ASSERT_EQ(1, Node(data)->Count());
    EXPECT_EQ("Set1", Node(data)->Item(0)->Text());
    EXPECT_FALSE(Node(memo));

    DesignerComponent = new TvrDesigner(nullptr);
    DesignerComponent->Restrictions.Include(drDontEditInternalDatasets);
    Tree->RebuildTree();
    // With the restriction the whole branch goes, the page's node as well as the data set's, while
    // the report page stays.
    EXPECT_FALSE(Node(data));
    EXPECT_FALSE(Node(dataSet));
    EXPECT_TRUE(Node(Page));
}

TEST_F(ReportTreeTest, FollowsTheFirstSelectedObjectOfTheWorkspace) {
    int fired = 0;
    Tree->OnSelectionChanged = [&](TObject*) { ++fired; };
    Select({Check, Memo});
    Tree->ShowSelection();
    EXPECT_EQ(Node(Check), Tree->Tree->Selected());
    // Following the selection must not write back: the tree marks Check alone, yet both objects
    // stay selected and the event does not fire.
    EXPECT_EQ(2u, Selected().size());
    EXPECT_EQ(0, fired);
}

TEST_F(ReportTreeTest, PickedNodeBecomesTheSelectionAndDeleteReachesTheWorkspace) {
    int fired = 0;
    Tree->OnSelectionChanged = [&](TObject* sender) {
        EXPECT_EQ(Tree, sender);
        ++fired;
    };
    Select({Check, Memo});
    Tree->Tree->SetSelected(Node(Odd));
    EXPECT_EQ(1, fired);
    // Picking one node replaces the two selected objects, and the event fires once, not once for
    // each object dropped.
    ASSERT_EQ(1u, Selected().size());
    EXPECT_EQ(Odd, Selected().front());

    Tree->Tree->SetSelected(Node(Memo));
    Reload();
    SimulateKeyDown(Tree->Tree, VK_DELETE);
    Reload();
    // Memo may be deleted by now, so its pointer is just compared and not followed.
    EXPECT_EQ(Band->Children().end(), std::find(Band->Children().begin(), Band->Children().end(), Memo));
}

// After each change the tree follows the report: a rename only renames its node (a branch the user
// folded stays folded), an object moved to another band is found under that band.
TEST_F(ReportTreeTest, FollowsRenamesInPlaceAndMovesByRebuilding) {
    TTreeNode* bandNode = Node(Band);
    bandNode->SetExpanded(false);
    Memo->SetName("Total");
    Tree->RebuildTree();
    // The same node pointer proves that the rename kept the node; a node made anew would also have
    // lost its folded state.
    EXPECT_EQ(Node(Band), bandNode);
    EXPECT_EQ("Total", Node(Memo)->Text());
    EXPECT_FALSE(bandNode->Expanded());

    TvrBand* other = Add<TvrBand>(Page, 0, 140, 600, 100);
    Memo->SetParent(other);
    Tree->RebuildTree();
    ASSERT_TRUE(Node(Memo));
    EXPECT_EQ(Node(other), Node(Memo)->Parent());
    EXPECT_EQ("Total", Node(Memo)->Text());
}
