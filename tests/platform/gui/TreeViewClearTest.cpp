// Emptying a tree view: every node goes at once, a selection is reported gone once, and the tree
// takes new nodes afterwards.
#include "gui/ComCtrls.h"
#include "gui/Forms.h"

#include <gtest/gtest.h>

#include <vector>

// Fills a tree with 40 bands of 50 memos, selects one memo in the middle, then clears everything
// and follows what OnChange reports. The handler is attached after the filling, so its list starts
// with the selection made here. The tree is then filled and selected in again.
TEST(TreeViewClear, EmptiesALargeTreeAndReportsTheSelectionGone) {
    TForm form(nullptr);
    auto* tree = new TTreeView(&form);
    tree->SetParent(&form);
    TTreeNodes* nodes = tree->Items();
    TTreeNode* picked = nullptr;
    for (int b = 0; b < 40; ++b) {
        TTreeNode* band = nodes->Add(nullptr, "Band" + std::to_string(b));
        for (int i = 0; i < 50; ++i) {
            TTreeNode* n = nodes->AddChild(band, "Memo" + std::to_string(b * 50 + i));
            if (b == 20 && i == 7) picked = n;
        }
        band->Expand(false);
    }
    form.Show();
    ASSERT_EQ(nodes->Count(), 40 * 51);
    std::vector<TTreeNode*> changes;
    tree->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n); };
    tree->SetSelected(picked);
    ASSERT_EQ(changes, std::vector<TTreeNode*>{picked});
    nodes->Clear();
    EXPECT_EQ(nodes->Count(), 0);
    EXPECT_EQ(nodes->GetFirstNode(), nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    // The whole clearing gives one report, with a null node. The old pointer is only compared
    // here, as its node is gone.
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{picked, nullptr}));
    // Empty already: nothing to report.
    nodes->Clear();
    EXPECT_EQ(changes.size(), 2u);
    TTreeNode* again = nodes->Add(nullptr, "Page1");
    nodes->AddChild(again, "Title");
    EXPECT_EQ(nodes->Count(), 2);
    tree->SetSelected(again);
    EXPECT_EQ(tree->Selected(), again);
    EXPECT_EQ(changes.back(), again);
}
