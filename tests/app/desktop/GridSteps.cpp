/*
 * Reads the grid through its accessible cells and acts on it with real clicks and wheel turns.
 * RowShowing is the search behind both row finders: ShownRowWith polls it until a row comes,
 * ScrollToRowWith repeats it between wheel turns. The rows they return count from 0 below the
 * titles, as ClickCell takes them, so a found row can be passed on to it until the grid scrolls.
 */
#include "GridSteps.h"

#include "RealInput.h"
#include "XServer.h"

#include "db/DataSet.h"
#include "grid/DBGridGx.h"
#include "gui/Forms.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

void ClickCell(TDBGridGx* grid, const String& field, int row, TShiftState shift, TStepPlace where) {
    TColumnGx* column = grid->ColumnByFieldName(field);
    if (!column) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "the grid has no column " << field;
        return;
    }
    // The cell's position counts the indicator and the titles too: with both offsets 1, the column
    // of index 2 in data row 0 is cell (3, 1).
    const TRect r =
        grid->CellScreenRect(grid->IndicatorOffset() + column->Index(), grid->TitleOffset() + row);
    RealClick(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, mbLeft, shift, where);
}

namespace {

String Joined(const std::vector<String>& texts) {
    String named;
    for (const String& text : texts)
        named += (named.empty() ? "" : ", ") + text;
    return named;
}

// The data row shown (0 the first) whose cells show every one of the texts; -1 when none does.
int RowShowing(TDBGridGx* grid, const std::vector<String>& texts) {
    // As a set, a text given twice needs only one cell; an empty list matches no row and gives -1.
    const std::set<String> wanted(texts.begin(), texts.end());
    // Kept per row, so texts spread over two rows don't add up: for A and B, a row with A alone is
    // passed over and a later row with both is returned.
    std::map<int, std::set<String>> matched; // row -> the texts it shows
    for (const TAccessibleCell& cell : grid->AccessibleCells())
        if (!cell.Title && wanted.count(cell.Text)) {
            std::set<String>& shown = matched[cell.Row];
            shown.insert(cell.Text);
            if (shown.size() == wanted.size()) return cell.Row - 1; // the titles are row 0
        }
    return -1;
}

// What the grid's data cells show, top to bottom.
String ShownCells(TDBGridGx* grid) {
    String shown;
    for (const TAccessibleCell& cell : grid->AccessibleCells())
        if (!cell.Title) shown += cell.Text + "|";
    return shown;
}

} // namespace

int ShownRowWith(TDBGridGx* grid, const std::vector<String>& texts, TStepPlace where) {
    // Set anew by each poll, so it is still -1 when the wait runs out.
    int found = -1;
    Await(
        "a row of the grid to show " + Joined(texts), [&] { return (found = RowShowing(grid, texts)) >= 0; },
        WalkDeadlineMs, where);
    return found;
}

int ScrollToRowWith(TDBGridGx* grid, const std::vector<String>& texts, TStepPlace where) {
    for (const int notches : {3, -3})
        for (int turn = 0; turn < 100; ++turn) {
            Application()->ProcessMessages();
            const int found = RowShowing(grid, texts);
            if (found >= 0) return found;
            // The wheel moves the current row, and the rows shown once it leaves them.
            TDataSet* data = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
            // The record number is included because a turn may move the current row while the same
            // cells stay shown, which would otherwise look like the end.
            const auto place = [&] { return ShownCells(grid) + "@" + IntToStr(data ? data->RecNo() : 0); };
            const String before = place();
            RealWheel(grid, grid->ClientWidth() / 2, grid->ClientHeight() / 2, notches, where);
            // Leaves only this direction; the downward pass then starts from where the upward one
            // stopped.
            if (place() == before) break; // at the end the wheel turned to
        }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "no row of the grid shows " << Joined(texts) << ", turned through with the wheel";
    return -1;
}

void ClickCellShowing(TDBGridGx* grid, const String& text, TShiftState shift, TStepPlace where) {
    TRect bounds;
    if (!Await(
            "a cell of the grid to show " + text,
            [&] {
                // The whole text must match, and of several such cells the first one read is
                // clicked.
                for (const TAccessibleCell& cell : grid->AccessibleCells())
                    if (!cell.Title && cell.Text == text) {
                        bounds = cell.Bounds;
                        return true;
                    }
                return false;
            },
            WalkDeadlineMs, where))
        return;
    // The cells' bounds are the grid's client coordinates.
    RealClick(grid, (bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2, mbLeft, shift, where);
}
