// Record moving: a press in the indicator (dghRecordMoving) drags the record, or the marked records,
// a move line follows the pointer between the rows (at a tree level for a data set in tree view),
// and the release moves them through OnMoveRecords, the data set's own mover or the centre.
#include "grid/DBGridGx.h"

#include "grid/DBGridGxFilter.h"
#include "grid/DBGridGxStyle.h"
#include "grid/ToolCtrlsGxMemTable.h"
#include "rtl/ScopeGuards.h"

namespace {

// The grid's tracking state while records are dragged.
constexpr int RecordMovingState = 7;
// The move line's timer.
constexpr Cardinal RecordMoveInterval = 60;
// Half the height of the line's tick and the pen's width.
constexpr int MoveTickHalf = 5;
constexpr int MovePenWidth = 5;

} // namespace

bool TCustomDBGridGx::RecordMoving() const {
    return FTrackingState == RecordMovingState;
}

// Accepts every start. It is asked only for a real press, after the check-only exit in
// CanStartRecordMoving.
bool TCustomDBGridGx::RecordMoveAllowed(int, int, TPoint) {
    return true;
}

// ---- starting ---------------------------------------------------------------------------------------

bool TCustomDBGridGx::CanStartRecordMoving(int X, int Y, TShiftState Shift, bool CheckOnly) {
    if (!FDataLink->Active() || !(FOptionsGx & dghRecordMoving)) return false;
    const TGridCoord cell = MouseCell(X, Y);
    if (cell.X < 0 || cell.X >= FIndicatorOffset || cell.Y < FTitleOffset || cell.Y >= RowsCount())
        return false;
    TDataSet* ds = FDataLink->DataSet();
    const int dataRow = cell.Y - FTitleOffset;
    if (ds->IsEmpty() || dataRow >= FDataLink->RecordCount()) return false;
    TBookmark bookmark;
    int level = -1;
    {
        // The row under the pointer need not be the current record, so it is made active just long
        // enough to read its bookmark and level. The guard puts the active record back at the end
        // of the block, also when a read throws.
        ActivateRow(dataRow);
        TScopeExit restore([this] { RestoreActiveRecord(); });
        bookmark = ds->GetBookmark();
        if (FMemTable && FMemTable->TreeViewMode()) level = FMemTable->NodeLevel();
    }
    if (SelectionAllowedNow(gstRecordBookmarks)) {
        // Marked records move together: only a marked row starts, and only without modifiers.
        if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return false;
        if (FBookmarks->IndexOfBookmark(bookmark) < 0) return false;
    }
    // A mere check ends here, before any drag field, the timer or the mouse capture is touched.
    if (CheckOnly) return true;
    if (!RecordMoveAllowed(cell.Y, cell.Y, TPoint(X, Y))) return false;
    // Source and target start equal, so a release without movement finds nothing to move unless
    // the level differs.
    FMoveSourceRow = FMoveTargetRow = cell.Y;
    FMoveBookmark = bookmark;
    FMoveSourceLevel = level;
    FMoveLastPoint = TPoint(X, Y);
    // This must come before DrawRecordMoveMark, which returns at once unless a record drag is on.
    FTrackingState = RecordMovingState;
    Repaint();
    int targetLevel = -1;
    const int x = TreeRowHit(cell.Y, TPoint(X, Y), targetLevel);
    FMoveTargetLevel = targetLevel;
    DrawRecordMoveMark(x, ClientWidth());
    FRecordMoveTimer->SetInterval(RecordMoveInterval);
    FRecordMoveTimer->SetEnabled(true);
    SetMouseCapture(true);
    return true;
}

// A drag is tried first; only a press that cannot start one is offered to the tree button.
bool TCustomDBGridGx::RecordMoveMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) return false;
    return CanStartRecordMoving(X, Y, Shift, false) || TreeButtonClick(X, Y, false);
}

// ---- the drop level and the move line ---------------------------------------------------------------

int TCustomDBGridGx::TreeRowHit(int Row, TPoint Point, int& Level) {
    // Tree levels are measured from the first visible column's left edge, or from DataCellsLeft
    // when there is no such column or its cell is empty.
    int left = DataCellsLeft();
    if (FVisibleColumns.Count() > 0) {
        const TRect first = CellScreenRect(FVisibleColumns.ColumnAt(0)->Index() + FIndicatorOffset, Row);
        if (!IsRectEmpty(first)) left = first.Left;
    }
    // Level -1 means that no tree level applies; it is set before the early return so the caller
    // gets a defined value.
    Level = -1;
    if (!FMemTable || !FMemTable->TreeViewMode() || Row < FTitleOffset || Row >= RowsCount()) return left;
    int level = 0, next = 0, parent = 1;
    {
        ActivateRow(Row - FTitleOffset);
        TScopeExit restore([this] { RestoreActiveRecord(); });
        level = FMemTable->NodeLevel();
        next = FMemTable->NextNodeLevel();
        parent = std::max(1, FMemTable->ParentNodeLevel());
    }
    Level = level;
    int x = left + level * TreeLevelWidth;
    // Below the source row the default is the parent's level, at least 1, instead of the row's
    // own.
    if (Row > FMoveSourceRow) {
        Level = parent;
        x = left + parent * TreeLevelWidth;
    }
    // A pointer right of the default picks the level itself, capped at one deeper than
    // NextNodeLevel. With left 30, a level width of 16, level 1 and next 2, x is 46; a pointer at
    // 100 gives min(70 / 16 = 4, 3) = 3, and x becomes 78.
    if (Point.X > x) {
        Level = std::min((Point.X - left) / TreeLevelWidth, next + 1);
        x = left + Level * TreeLevelWidth;
    }
    return x;
}

int TCustomDBGridGx::DataCellsLeft() const {
    const GridLayout l = CalcGridLayout();
    return l.Cols.FrozenStart;
}

TRect TCustomDBGridGx::MoveLineRect() const {
    // The margin covers the tick and the thick pen: a line at y 100 gives 90 to 111, the bottom
    // being exclusive. The rectangle is built from the line's fields, so it is right only while
    // they still describe the line in question.
    const int reach = MoveTickHalf + MovePenWidth;
    return TRect(std::min(FMoveLineX, FMoveLineRight) - reach, FMoveLineY - reach,
                 std::max(FMoveLineX, FMoveLineRight) + reach, FMoveLineY + reach + 1);
}

void TCustomDBGridGx::DrawRecordMoveMark(int X, int Right) {
    if (!RecordMoving()) return;
    // The old line is invalidated before its fields are overwritten; afterwards MoveLineRect could
    // no longer find its place.
    HideRecordMoveMark();
    const TRect row = CellScreenRect(0, FMoveTargetRow);
    // With source row 4, target 6 puts the line under row 6 and target 2 puts it above row 2. On
    // row 4 itself it goes below only when the level gets shallower.
    const bool down = FMoveTargetRow > FMoveSourceRow ||
                      (FMoveTargetRow == FMoveSourceRow && FMoveTargetLevel < FMoveSourceLevel);
    FMoveLineX = X;
    FMoveLineY = down ? row.Bottom : row.Top;
    FMoveLineRight = Right;
    FMoveLineShown = true;
    InvalidateGridRect(MoveLineRect());
}

void TCustomDBGridGx::HideRecordMoveMark() {
    if (!FMoveLineShown) return;
    FMoveLineShown = false;
    InvalidateGridRect(MoveLineRect());
}

void TCustomDBGridGx::PaintOverCells() {
    if (FMoveLineShown && RecordMoving()) PaintMoveLine();
}

void TCustomDBGridGx::PaintMoveLine() {
    TCanvas* c = Canvas();
    // The canvas serves other painting too, so the pen, its XOR mode included, is restored on
    // leaving.
    TPen saved;
    saved.Assign(*c->Pen());
    TScopeExit restore([&] { c->Pen()->Assign(saved); });
    c->Pen()->SetStyle(psDot);
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetWidth(MovePenWidth);
    c->Pen()->SetColor(clSilver);
    c->MoveTo(FMoveLineX, FMoveLineY);
    c->LineTo(FMoveLineRight, FMoveLineY);
    c->MoveTo(FMoveLineX, FMoveLineY - MoveTickHalf);
    c->LineTo(FMoveLineX, FMoveLineY + MoveTickHalf);
}

// ---- tracking -----------------------------------------------------------------------------------

void TCustomDBGridGx::TrackRecordMove(int Y, int Row, TPoint Point, bool FromTimer) {
    (void)FromTimer;
    if (!RecordMoving()) return;
    const GridLayout l = CalcGridLayout();
    const int top = l.Rows.FixedEnd;
    const int lastRow = RowsCount() - 1;
    // A pointer over the titles or outside the rows still yields a data row.
    int target = std::clamp(Row, FTitleOffset, lastRow);
    if (FMemTable) {
        const int topRow = TopLeftCell().Y;
        if (Y < top) {
            if (topRow > FixedRowsCount()) {
                // The line is hidden before scrolling so that the repaint does not draw it at its
                // old position among the shifted rows.
                HideRecordMoveMark();
                SetFirstVisibleRow(topRow - 1);
                Repaint();
            }
            target = TopLeftCell().Y;
        } else if (Y >= l.Rows.ScrollEnd) {
            if (topRow < MaxTopLeftFor(TGridCoord{FixedColsCount(), lastRow}, l).Y) {
                HideRecordMoveMark();
                SetFirstVisibleRow(topRow + 1);
                Repaint();
            }
            // The layout is calculated afresh because the scroll above may have made l stale.
            target = std::clamp(CalcGridLayout().Rows.LastFullCell, FTitleOffset, lastRow);
        }
    } else {
        const TRect last = CellScreenRect(0, lastRow);
        if (Y >= last.Bottom || Point.X >= l.Cols.WholeEnd) {
            // One more record comes into view below.
            FDataLink->MoveBy(FDataLink->RecordCount() - FDataLink->ActiveRecord());
            target = RowsCount() - 1;
        } else if (Y < top) {
            // The step is counted from the active record to just outside the window. With 10
            // records and record 3 active, this moves by -4 to index -1, and the branch above
            // moves by 7 to index 10.
            FDataLink->MoveBy(-(FDataLink->ActiveRecord() + 1));
            target = FTitleOffset;
        }
    }
    int level = -1;
    const int x = TreeRowHit(target, Point, level);
    if (!MoveSelectedRecords(target - FTitleOffset, level, true)) return; // the line stays
    // Only an accepted target is stored, so a release over a refused row uses the last accepted
    // one.
    FMoveTargetRow = target;
    FMoveTargetLevel = level;
    DrawRecordMoveMark(x, ClientWidth());
}

void TCustomDBGridGx::RecordMoveTimerTick() {
    if (!RecordMoving()) {
        FRecordMoveTimer->SetEnabled(false);
        return;
    }
    // Replaying the last point keeps the rows scrolling while the pointer rests beyond an edge and
    // no mouse moves arrive.
    TrackRecordMove(FMoveLastPoint.Y, MouseCell(FMoveLastPoint.X, FMoveLastPoint.Y).Y, FMoveLastPoint, true);
}

bool TCustomDBGridGx::RecordMoveMouseMove(int X, int Y) {
    if (!RecordMoving()) return false;
    // Right-to-left layouts are mirrored: in a width of 400, X 30 becomes 370. The mirrored point
    // is stored, so the timer must not mirror it again.
    if (UseRightToLeftAlignment()) X = ClientWidth() - X;
    FMoveLastPoint = TPoint(X, Y);
    TrackRecordMove(Y, MouseCell(X, Y).Y, FMoveLastPoint, false);
    return true;
}

// ---- ending and moving ----------------------------------------------------------------------------

void TCustomDBGridGx::EndRecordDrag(int X, int Y, bool Perform) {
    FRecordMoveTimer->SetEnabled(false);
    HideRecordMoveMark();
    const bool wasMoving = RecordMoving();
    // The state is cleared before the capture is released, so code reacting to that release finds
    // no drag in progress; wasMoving remembers it for the rest.
    if (wasMoving) FTrackingState = 0;
    if (MouseCapture()) SetMouseCapture(false);
    if (!Perform || !wasMoving) return;
    int origin = FMoveSourceRow, destination = FMoveTargetRow;
    if (!FinishRowDrag(origin, destination, TPoint(X, Y))) return;
    // A changed level on the same row counts as a move too.
    if (FMoveTargetRow != FMoveSourceRow || FMoveTargetLevel != FMoveSourceLevel)
        MoveSelectedRecords(FMoveTargetRow - FTitleOffset, FMoveTargetLevel, false);
}

int TCustomDBGridGx::RecNoOfDataRow(int DataRow) {
    // Here every record has its own row, so the number is simply the row counted from 1. Otherwise
    // it is offset from the active record: RecNo 57 at index 4 makes row 6 record 59.
    if (FMemTable) return DataRow + 1;
    TDataSet* ds = FDataLink->DataSet();
    return ds ? ds->RecNo() + (DataRow - FDataLink->ActiveRecord()) : 0;
}

bool TCustomDBGridGx::MoveSelectedRecords(int TargetDataRow, int Level, bool CheckOnly) {
    TStringList bookmarks;
    // Marked records take precedence; without marks the bookmark taken at the press is used, which
    // still names the dragged record after scrolling has changed the current one.
    if (FBookmarks->BookmarkCount() > 0)
        for (int i = 0; i < FBookmarks->BookmarkCount(); ++i)
            bookmarks.Add(FBookmarks->BookmarkAt(i));
    else
        bookmarks.Add(FMoveBookmark);
    return MoveRecordsTo(&bookmarks, RecNoOfDataRow(TargetDataRow), Level, CheckOnly);
}

bool TCustomDBGridGx::MoveRecordsTo(TStrings* BookmarkList, int ToRecNo, int Level, bool CheckOnly) {
    // A handler replaces the default entirely and is also called during tracking, so it must move
    // nothing when CheckOnly is set.
    if (OnMoveRecords) return OnMoveRecords(this, BookmarkList, ToRecNo, Level, CheckOnly);
    return DefaultMoveRecords(BookmarkList, ToRecNo, Level, CheckOnly);
}

bool TCustomDBGridGx::DefaultMoveRecords(TStrings* BookmarkList, int ToRecNo, int Level, bool CheckOnly) {
    if (FMemTable) return FMemTable->MoveRecords(BookmarkList, ToRecNo, Level, CheckOnly);
    TDataSet* ds = FDataLink->DataSet();
    if (!ds || !FCenter) return false;
    // The view stays: the middle shown record and the current one's distance from it come back.
    const int middle = RecNoOfDataRow(std::max(0, FDataLink->RecordCount() - 1) / 2);
    // Both numbers are taken before the move. With RecNo 57 and middle 58 the distance is -1, so
    // going to 58 and stepping by -1 returns to position 57.
    const int distance = ds->RecNo() - middle;
    const bool moved = FCenter->MoveRecords(this, BookmarkList, ToRecNo, Level, CheckOnly) != 0;
    // A check leaves the position alone, and a middle outside the data set's record numbers is not
    // restored.
    if (!CheckOnly && middle >= 1 && middle <= ds->RecordCount()) {
        ds->SetRecNo(middle);
        ds->MoveBy(distance);
    }
    return moved;
}

// ---- the centre's record mover --------------------------------------------------------------------

int TDBGridGxCenter::MoveRecords(TCustomDBGridGx* Grid, TStrings* BookmarkList, int ToRecNo, int TreeLevel,
                                 bool CheckOnly) {
    return DefaultMoveRecords(Grid, BookmarkList, ToRecNo, TreeLevel, CheckOnly);
}

int TDBGridGxCenter::DefaultMoveRecords(TCustomDBGridGx* Grid, TStrings* BookmarkList, int ToRecNo,
                                        int TreeLevel, bool CheckOnly) {
    TDataSet* ds = Grid->DataLink()->DataSet();
    TDataSetCapabilitiesGx* features = FindDatasetFeatures(ds);
    // Without features for the data set the answer is 0, which tracking takes as a refusal of the
    // target.
    if (!features) return 0;
    return features->MoveRecords(Grid, ds, BookmarkList, ToRecNo, TreeLevel, CheckOnly) ? 1 : 0;
}
