// The grid as a screen reader reads it: the column titles and the data cells that show now, each
// with the text it shows, where it lies and whether it is the current cell; a list that could not
// be read, its note.
#include "grid/DBGridGx.h"

#include <algorithm>

std::vector<TAccessibleCell> TCustomDBGridGx::AccessibleCells() const {
    std::vector<TAccessibleCell> cells;
    auto* self = const_cast<TCustomDBGridGx*>(this); // the texts are read through the data link's buffer
    const bool data = FDataLink->Active();
    const int records = data ? FDataLink->RecordCount() : 0;
    const int titleRows = TitleRowCount();
    for (int row = 0; row < TotalRowsCount(); ++row) {
        for (int col = 0; col < TotalColsCount(); ++col) {
            const TRect bounds = CellScreenRect(col, row);
            if (bounds.Width() <= 0 || bounds.Height() <= 0) continue; // scrolled away
            int dataCol = 0, dataRow = 0;
            const int type = GetCellType(col, row, dataCol, dataRow);
            if (dataCol < 0 || dataCol >= FVisibleColumns.Count()) continue; // the indicator
            TColumnGx* column = FVisibleColumns.ColumnAt(dataCol);
            TAccessibleCell cell;
            cell.Column = dataCol;
            cell.Bounds = bounds;
            if (type & ctDataRowGx) {
                if (dataRow < 0 || dataRow >= records) continue;
                cell.Row = row - titleRows - FilterRowCount() + 1;
                cell.Text = self->ComparedCellText(column, dataRow, col, row);
                cell.Current = CurrentCell().X == col && CurrentCell().Y == row;
            } else if (!(type & (ctFooterRowGx | ctFilterRowGx)) && row < titleRows) {
                cell.Row = 0;
                cell.Title = true;
                cell.Text = column->Title()->Caption();
            } else {
                continue; // footer and filter rows
            }
            cells.push_back(std::move(cell));
        }
    }
    // A list that could not be read reads as its note, where the first data row shows it.
    if (const String note = ReadFailureNote();
        !note.empty() && TotalRowsCount() > titleRows + FilterRowCount()) {
        const int row = titleRows + FilterRowCount();
        TRect bounds = CellScreenRect(FIndicatorOffset, row);
        bounds.Right = std::max(bounds.Right, ClientWidth());
        if (bounds.Height() > 0) {
            TAccessibleCell cell;
            cell.Row = 1;
            cell.Text = note;
            cell.Bounds = bounds;
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}
