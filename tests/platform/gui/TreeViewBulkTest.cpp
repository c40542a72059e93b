// Many nodes added to a tree view in one step: the same tree (texts, data, images, order,
// expansion, selection) as adding them one by one.
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/ImgList.h"
#include "gui/TreeNodeRect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each node: level, text, data, images, expanded; depth first.
std::vector<std::string> Dump(TTreeView* tree) {
    // A line reads like "0 Report d1 i34 s34 + #0/0": the last two numbers are the node's Index
    // and AbsoluteIndex, so a node in the wrong place shows even where texts repeat.
    std::vector<std::string> lines;
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
        lines.push_back(std::to_string(n->Level()) + " " + n->Text() + " d" +
                        std::to_string(reinterpret_cast<std::uintptr_t>(n->Data())) + " i" +
                        std::to_string(n->ImageIndex()) + " s" + std::to_string(n->SelectedIndex()) +
                        (n->Expanded() ? " +" : "") + " #" + std::to_string(n->Index()) + "/" +
                        std::to_string(n->AbsoluteIndex()));
    return lines;
}

// The pointer only carries a number and is never dereferenced; Dump turns it back, so Tag(7)
// prints as d7.
void* Tag(int v) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
}

struct TTreeBulkCase {
    const char* What;
    std::vector<std::string> Before; // top nodes there already, each with one child
    int Under;                       // index of the top node to add under, -1 for top nodes
    // Each entry's Parent is an index into this same list and must name an earlier entry; -1 puts
    // the node directly under the node chosen by Under.
    std::vector<TTreeNodes::TNewNode> Nodes;
};

} // namespace

TEST(TreeViewBulk, AddsTheSameTreeAsOneByOne) {
    std::vector<TTreeNodes::TNewNode> report{{-1, "Report", Tag(1), 34, 34}, {0, "Page1", Tag(2), 35, 35}};
    for (int b = 0; b < 6; ++b) {
        // The band's own index is the list's size before it is added: 2 for the first, then 10, 18
        // and so on, as each band brings seven memos. The memos name it as their parent.
        const int band = static_cast<int>(report.size());
        report.push_back({1, "MasterData" + std::to_string(b), Tag(100 + b), 40, 40});
        // Memos 0, 3 and 6 of a band get image -1 and the others 2, while the selected index stays
        // 5, so mixing up the two indexes would show.
        for (int i = 0; i < 7; ++i)
            report.push_back({band, "Memo" + std::to_string(b * 7 + i), Tag(1000 + b * 7 + i), i % 3 ? 2 : -1, 5});
    }
    // Its parent is entry 0, so the tree steps back from the memos at level 3 to level 1. The
    // report has 2 + 6 * 8 + 1 = 51 nodes.
    report.push_back({0, "Data", Tag(3), 37, 37});
    // Two entries alike in text and data must stay two nodes, and "3b" goes back under "2" after
    // the branch has reached level 4.
    const TTreeBulkCase cases[] = {
        {"a report's tree", {}, -1, report},
        {"top nodes only", {}, -1, {{-1, "a", Tag(1), 0, 0}, {-1, "b", nullptr, 1, -1}, {-1, "a", Tag(1), 0, 0}}},
        {"after nodes there", {"x", "y"}, -1, {{-1, "z"}, {0, "z1", Tag(9), 3, 4}, {-1, "w"}}},
        {"under a node with a child", {"x", "y"}, 0, {{-1, "x2", Tag(7), 1, 1}, {0, "x2a"}, {0, "x2b"}, {-1, "x3"}}},
        {"nested deeply", {}, -1, {{-1, "1"}, {0, "2"}, {1, "3"}, {2, "4"}, {3, "5"}, {1, "3b"}}},
        {"nothing", {"x"}, -1, {}},
    };
    // Declared before the forms, so it outlives the trees that use it.
    TImageList images(16, 16);
    for (const TTreeBulkCase& c : cases) {
        TForm form(nullptr);
        TTreeView* trees[2];
        // added[k][i] is the node that tree k made for c.Nodes[i].
        std::vector<TTreeNode*> added[2];
        // Tree 0 is built node by node and is the reference; tree 1 gets the same nodes in one
        // call.
        for (int k = 0; k < 2; ++k) {
            auto* tree = trees[k] = new TTreeView(&form);
            tree->SetParent(&form);
            tree->SetImages(&images);
            std::vector<TTreeNode*> tops;
            for (const std::string& t : c.Before) {
                tops.push_back(tree->Items()->Add(nullptr, t));
                tree->Items()->AddChild(tops.back(), t + "1");
            }
            TTreeNode* under = c.Under >= 0 ? tops[static_cast<size_t>(c.Under)] : nullptr;
            if (k == 0) {
                for (const auto& n : c.Nodes) {
                    // The parent is already in added[0] because parents come before their children
                    // in the list.
                    TTreeNode* parent = n.Parent >= 0 ? added[0][static_cast<size_t>(n.Parent)] : under;
                    TTreeNode* node = tree->Items()->AddChildObject(parent, n.Text, n.Data);
                    node->SetImageIndex(n.ImageIndex);
                    node->SetSelectedIndex(n.SelectedIndex);
                    added[0].push_back(node);
                }
            } else {
                added[1] = tree->Items()->AddChildObjects(under, c.Nodes);
            }
            tree->FullExpand();
        }
        form.Show();
        EXPECT_EQ(Dump(trees[1]), Dump(trees[0])) << c.What;
        // Fatal on a mismatch, as the loop below indexes added[1] by the positions of c.Nodes.
        ASSERT_EQ(added[1].size(), c.Nodes.size()) << c.What;
        for (size_t i = 0; i < c.Nodes.size(); ++i) {
            EXPECT_EQ(added[1][i]->Text(), c.Nodes[i].Text) << c.What;
            EXPECT_EQ(added[1][i]->AbsoluteIndex(), added[0][i]->AbsoluteIndex()) << c.What;
        }
        EXPECT_EQ(trees[1]->Items()->Count(), trees[0]->Items()->Count()) << c.What;
        // With no nodes added, back() and front() below would be undefined.
        if (c.Nodes.empty()) continue;
        // The nodes are the widget's: found where they show, selected, deleted.
        TTreeNode* last = added[1].back();
        std::vector<TTreeNode*> changes;
        // Set only now, so that changes holds nothing from the building of the tree.
        trees[1]->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n); };
        trees[1]->SetSelected(last);
        EXPECT_EQ(trees[1]->Selected(), last) << c.What;
        EXPECT_EQ(changes, std::vector<TTreeNode*>{last}) << c.What;
        const TRect r = TreeNodeRect(last);
        EXPECT_EQ(trees[1]->GetNodeAt(r.Left + 2, (r.Top + r.Bottom) / 2), last) << c.What;
        TTreeNode* first = added[1].front();
        const int count = trees[1]->Items()->Count();
        // Counts the first added node and its descendants: the walk stops at the first node that
        // is not deeper. For "z" with its child "z1" that is 2. It has to be done before the
        // deletion, which ends the life of the node it starts from.
        int inFirst = 1;
        for (TTreeNode* n = first->GetNext(); n && n->Level() > first->Level(); n = n->GetNext())
            ++inFirst;
        first->Delete();
        EXPECT_EQ(trees[1]->Items()->Count(), count - inFirst) << c.What;
    }
}

TEST(TreeViewBulk, RefusesAParentThatComesAfterItsChild) {
    TForm form(nullptr);
    auto* tree = new TTreeView(&form);
    tree->SetParent(&form);
    tree->Items()->Add(nullptr, "kept");
    // Entry 1 names entry 2, which comes later. Entry 0 is valid, yet it must not be added either:
    // the count below stays 1.
    EXPECT_THROW(tree->Items()->AddChildObjects(nullptr, {{-1, "a"}, {2, "b"}, {0, "c"}}), std::out_of_range);
    EXPECT_THROW(tree->Items()->AddChildObjects(nullptr, {{0, "self"}}), std::out_of_range);
    EXPECT_EQ(tree->Items()->Count(), 1);
}
