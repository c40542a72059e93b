// The grid as a screen reader finds it: a table whose children are the column titles and the
// cells shown (none while it is empty), each named by the text it shows and lying where it is
// drawn, and a scroll shows the cells of the rows scrolled to.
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

// The grid's titles: 编号 over F_int, 名称 over F_text.
void AddTitledColumns(TDBGridGx* grid) {
    grid->BeginLayout();
    const std::pair<const char*, const char*> columns[] = {{"F_int", "编号"}, {"F_text", "名称"}};
    for (const auto& [field, title] : columns) {
        TColumnGx* column = grid->Columns()->AddColumn();
        column->SetFieldName(field);
        column->Title()->SetCaption(title);
    }
    grid->EndLayout();
}

TEST_F(GridAccessibleTest, TitlesAndShownCellsAreNamedByTheirText) {
    AddTitledColumns(Grid);
    Fill(40);
    OpenGrid();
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

// Windows with a grid closed and others opened in their place, as a user goes from list to list
// (a new grid often takes the memory of the one before): each grid is read as it shows, a table of
// its titles and the cells of its rows, empty or filled, and not as a grid closed before.
TEST_F(GridAccessibleTest, EachNewWindowsGridIsReadAsItShows) {
    Fill(3);
    for (int window = 0; window < 12; ++window) {
        const bool empty = window % 2 == 0;
        TForm list(nullptr);
        TDBGridGx* grid = ShowGridOnForm(list);
        AddTitledColumns(grid);
        auto rows = Query(empty ? "select F_int, F_text from T_grid where F_int < 0"
                                : "select F_int, F_text from T_grid");
        rows->Open();
        TDataSource source(nullptr);
        source.SetDataSet(rows.get());
        grid->SetDataSource(&source);
        Application()->ProcessMessages();
        const TAccessibleNode tree = AccessibleTree(&list);
        const TAccessibleNode* table = Table(tree);
        ASSERT_NE(table, nullptr) << "window " << window;
        EXPECT_EQ(table->All("column header").size(), 2u) << "window " << window;
        EXPECT_EQ(table->All("cell").size(), empty ? 0u : 6u) << "window " << window;
        grid->SetDataSource(nullptr);
    }
}

} // namespace
