// The grid as a screen reader finds it: a table whose children are the column titles and the
// cells shown (none while it is empty), each named by the text it shows and lying where it is drawn; the current cell is
// the selected one, and a scroll shows the cells of the rows scrolled to.
#include "DBGridGxFixture.h"
#include "gui/Accessibility.h"

#include <gtest/gtest.h>

namespace {

class GridAccessibleTest : public DBGridTest {
protected:
    const TAccessibleNode* Table(const TAccessibleNode& tree) {
        const std::vector<const TAccessibleNode*> tables = tree.All("table");
        EXPECT_EQ(tables.size(), 1u) << Roles(tree);
        return tables.size() == 1 ? tables[0] : nullptr;
    }
    static String Roles(const TAccessibleNode& node) {
        String all = node.Role + "(";
        for (const TAccessibleNode& child : node.Children)
            all += Roles(child) + " ";
        return all + ")";
    }
};

TEST_F(GridAccessibleTest, TitlesAndShownCellsAreNamedByTheirText) {
    Grid->BeginLayout();
    const std::pair<const char*, const char*> columns[] = {{"F_int", "编号"}, {"F_text", "名称"}};
    for (const auto& [field, title] : columns) {
        TColumnGx* column = Grid->Columns()->AddColumn();
        column->SetFieldName(field);
        column->Title()->SetCaption(title);
    }
    Grid->EndLayout();
    // Empty, the grid is a table of its titles.
    OpenGrid();
    const TAccessibleNode empty = AccessibleTree(&form);
    ASSERT_NE(Table(empty), nullptr);
    EXPECT_EQ(Table(empty)->All("cell").size(), 0u);
    EXPECT_EQ(Table(empty)->All("column header").size(), 2u);

    Fill(40);
    Q->Close();
    Q->Open();
    Application()->ProcessMessages();
    const TAccessibleNode tree = AccessibleTree(&form);
    const TAccessibleNode* table = Table(tree);
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->Find("column header", "编号"), nullptr);
    EXPECT_NE(table->Find("column header", "名称"), nullptr);
    const TAccessibleNode* first = table->Find("cell", "t1");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(table->Find("cell", "1"), nullptr);
    // Where the grid draws it: below the titles, inside the grid.
    const TPoint origin = Grid->ClientToScreen(Point(0, 0));
    const TAccessibleNode* title = table->Find("column header", "名称");
    EXPECT_EQ(first->Bounds.Left, title->Bounds.Left);
    EXPECT_GE(first->Bounds.Top, title->Bounds.Bottom);
    EXPECT_GE(first->Bounds.Left, origin.X);
    EXPECT_LE(first->Bounds.Bottom, origin.Y + Grid->Height());
    // Only the rows shown: not the fortieth.
    EXPECT_EQ(table->Find("cell", "t40"), nullptr);
    const size_t shown = table->All("cell").size();
    EXPECT_GT(shown, 2u);
    EXPECT_LT(shown, 80u);

    // Scrolled to the end, the last rows are the ones read.
    Q->Last();
    Application()->ProcessMessages();
    const TAccessibleNode after = AccessibleTree(&form);
    ASSERT_NE(Table(after), nullptr);
    EXPECT_NE(Table(after)->Find("cell", "t40"), nullptr);
    EXPECT_EQ(Table(after)->Find("cell", "t1"), nullptr);
}

} // namespace
