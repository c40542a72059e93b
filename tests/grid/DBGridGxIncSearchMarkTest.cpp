// The incremental-search mark: the text found so far black on yellow over the matching beginning
// of the current cell's text, placed as that text is, and the indicator's search arrow.
#include "DBGridGxFixture.h"
#include "grid/DBGridGxPaint.h"
#include "gui/Bitmap.h"
#include "gui/ClassicEdges.h"
#include "gui/ControlShot.h"

#include <gtest/gtest.h>

namespace {

// Searches incrementally in a small grid and judges the painted mark by its pixels. SetUp binds
// three columns, opens the grid and makes it the form's active control, without which no mark
// appears. Each test then starts a search, grabs the grid into the shared Shot and scans one cell
// for the search colour. The extent found is compared with text widths measured in the grid's own
// font, so no pixel position is fixed in the tests.
class IncSearchMarkTest : public UnthemedGridTest {
protected:
    void SetUp() override {
        UnthemedGridTest::SetUp();
        Fill(5);
        Grid->BeginLayout();
        for (const char* n : {"F_int", "F_text", "F_float"}) Grid->Columns()->AddColumn()->SetFieldName(n);
        Grid->EndLayout();
        OpenGrid();
        Grid->SetOptions(Grid->Options() | dgAlwaysShowSelection);
        form.SetActiveControl(Grid);
    }
    // Measures with the font of column 0 for whichever column is tested, so the expected spans
    // hold only while the columns share that font.
    int Width(const String& Text) {
        TBitmap b(10, 10);
        b.Canvas()->Font()->Assign(*Grid->Columns()->ColumnAt(0)->Font());
        return b.Canvas()->TextWidth(Text);
    }
    // The yellow pixels' horizontal extent in the cell (Right < Left when none).
    std::pair<int, int> YellowSpan(const TRect& Cell) {
        GrabControl(Grid, Shot);
        // Starts from an empty span: a cell from 10 to 50 without yellow gives {50, 9}, which is
        // why the tests read first > second as "no mark".
        int left = Cell.Right, right = Cell.Left - 1;
        for (int y = Cell.Top; y < Cell.Bottom; ++y)
            for (int x = Cell.Left; x < Cell.Right; ++x)
                if (Shot.Canvas()->Pixels(x, y) == IncSearchBackground) left = std::min(left, x), right = std::max(right, x);
        return {left, right};
    }
    TBitmap Shot;
};

} // namespace

TEST_F(IncSearchMarkTest, TheMarkCoversTheMatchingBeginning) {
    struct Case {
        const char* Name;
        int Column;
        String Typed, Cell;
    } cases[] = {
        {"left-aligned text", 1, "t", "t1"},
        {"right-aligned number", 2, "1.", "1.5"},
    };
    for (const Case& c : cases) {
        // Ends the previous case's search, so that the text found is this case's alone and not
        // added to the last one.
        Grid->StopIncrementalSearch();
        Grid->SetCurrentColumn(c.Column + 1);
        Grid->IncrementalSearch(c.Typed, -1, 2);
        ASSERT_EQ(Grid->IncSearchText(), c.Typed) << c.Name;
        ASSERT_EQ(Grid->Columns()->ColumnAt(c.Column)->CurrentCellText(), c.Cell) << c.Name;
        const TRect cell = Grid->CellScreenRect(c.Column + 1, Grid->CurrentCell().Y);
        const TAlignment align = Grid->Columns()->ColumnAt(c.Column)->Alignment();
        // A right-aligned mark starts where the whole cell text starts, not where the typed part
        // would if aligned by itself. With Right 200 and "1.5" 18 wide it starts at 179; "1." 12
        // wide then ends at 190.
        const int start = align == taRightJustify ? cell.Right - Width(c.Cell) - 3 : cell.Left + 2;
        auto [left, right] = YellowSpan(cell);
        EXPECT_EQ(left, start) << c.Name;
        EXPECT_EQ(right, start + Width(c.Typed) - 1) << c.Name;
    }
    // Another row shows no mark, nor does the cell once the search stops.
    EXPECT_GT(YellowSpan(Grid->CellScreenRect(2, Grid->CurrentCell().Y + 1)).first,
              YellowSpan(Grid->CellScreenRect(2, Grid->CurrentCell().Y + 1)).second);
    Grid->StopIncrementalSearch();
    const auto after = YellowSpan(Grid->CellScreenRect(3, Grid->CurrentCell().Y));
    EXPECT_GT(after.first, after.second);
}

TEST_F(IncSearchMarkTest, TheIndicatorShowsTheSearchArrow) {
    const TRect ind = Grid->CellScreenRect(0, Grid->CurrentCell().Y);
    EXPECT_GT(YellowSpan(ind).first, YellowSpan(ind).second);
    Grid->SetCurrentColumn(2);
    Grid->IncrementalSearch("t", -1, 2);
    auto [left, right] = YellowSpan(ind);
    EXPECT_LE(left, right) << "the arrow on the search colour";
    // The arrow sits at the indicator's right edge: yellow may begin no further left than one
    // image width plus 2 pixels.
    EXPECT_GE(left, ind.Right - GridIndicatorImages()->Width() - 2);
}

TEST_F(IncSearchMarkTest, NoMarkWhenTheGridIsNotTheActiveControl) {
    Grid->SetCurrentColumn(2);
    Grid->IncrementalSearch("t", -1, 2);
    auto other = new TEdit(&form);
    other->SetParent(&form);
    other->SetBounds(0, 400, 100, 20);
    form.SetActiveControl(other);
    // Without this check a missing mark could not be put down to the change of active control.
    ASSERT_FALSE(Grid->IsActiveControl()) << "the form kept the grid active";
    const auto span = YellowSpan(Grid->CellScreenRect(2, Grid->CurrentCell().Y));
    EXPECT_GT(span.first, span.second);
}
