// Column widths from stored layouts: any stored number is taken within the grid's bounds, and a
// title far wider than the window is painted for what shows of it.
#include "DBGridGxFixture.h"
#include "PeakMemory.h"
#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "grid/GridsGxExtents.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The columns as a stored layout gives them: field name and width of each row.
void LoadStoredWidths(TDBGridGx& Grid, std::initializer_list<std::pair<const char*, int>> Rows) {
    Grid.BeginLayout();
    Grid.Columns()->Clear();
    for (const auto& [field, width] : Rows) {
        TColumnGx* column = Grid.Columns()->AddColumn();
        column->SetFieldName(field);
        column->SetWidth(width);
    }
    Grid.EndLayout();
}

} // namespace

TEST_F(DBGridTest, StoredWidthsBeyondTheBoundsAreClamped) {
    Fill(2);
    OpenGrid();
    // INT_MAX once overflowed the geometry's sums; a negative width made cells of negative size.
    LoadStoredWidths(*Grid, {{"F_int", INT_MAX}, {"F_text", -7}, {"F_float", 80}});
    EXPECT_EQ(Grid->Columns()->ColumnAt(0)->Width(), MaxGridExtent);
    EXPECT_EQ(Grid->Columns()->ColumnAt(1)->Width(), 0);
    EXPECT_EQ(Grid->ColWidthAt(1), MaxGridExtent);
    Grid->SetColWidthAt(3, INT_MAX);
    EXPECT_EQ(Grid->ColWidthAt(3), MaxGridExtent);
    Grid->SetRowHeightAt(1, INT_MIN);
    EXPECT_EQ(Grid->RowHeightAt(1), 0);
    TBitmap shot;
    GrabControl(Grid, shot); // paints without fault
    EXPECT_EQ(shot.Width(), Grid->Width());
}

TEST_F(DBGridTest, AWideTitleIsPaintedForWhatShowsOfIt) {
    Fill(2);
    OpenGrid();
    Grid->SetFlat(false);
    Grid->SetOptionsGx(Grid->OptionsGx() | dghFixed3D); // themed titles
    ASSERT_TRUE(Grid->FixedCellsThemed());
    LoadStoredWidths(*Grid, {{"F_int", 2000000}, {"F_text", 60}});
    TBitmap shot;
    GrabControl(Grid, shot); // the first paint sets up what painting keeps
    ResetPeakMemory();
    const long before = PeakMemoryKb();
    GrabControl(Grid, shot);
    // The themed background of the whole 2,000,000-pixel title was once made: 308 MB and seconds.
    EXPECT_LT(PeakMemoryKb() - before, 24 * 1024);
    // The title still shows the themed face across the window.
    const TColor middle = shot.Canvas()->Pixels(Grid->ClientWidth() / 2, 5);
    EXPECT_EQ(shot.Canvas()->Pixels(Grid->ClientWidth() - 10, 5), middle);
}
