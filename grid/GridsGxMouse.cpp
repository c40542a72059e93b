// The base grid and the mouse: selecting, sizing columns and rows by dragging their lines, moving
// rows and columns by dragging their fixed cells, the cell click, the cursor over a line, the
// auto-scroll timer; and the keys and characters the base grid handles itself.
#include "grid/GridsGx.h"

#include "gui/ControlPaint.h"
#include "gui/CursorPos.h"
#include "gui/Forms.h"
#include "gui/Graphics.h"
#include "gui/SystemMetrics.h"

#include <algorithm>

// ---- sizing hit test ----------------------------------------------------------------------------

int TCustomGridGx::SearchSizingLine(const AxisLayout& A, int P, bool Columns, int& Index,
                                    int& LinePos) const {
    // Finds the grid line near P and gives its cell in Index and its place in LinePos; Index is -1
    // when no line is near. For columns in right-to-left alignment P is mirrored first so that the
    // layout's numbers apply, and the mirrored P is returned because LinePos is in the same
    // coordinates.
    if (Columns && UseRightToLeftAlignment()) P = ClientWidth() - P;
    int range = A.LineGap, back = 0;
    // Thin lines get a wider catch zone: with a LineGap of 1, back is 3 and a line at 100 is hit
    // from 97 to 104.
    if (A.LineGap < 7) {
        range = 7;
        back = (7 - A.LineGap) / 2;
    }
    auto hit = [&](int line) { return line - back <= P && P <= line - back + range; };
    // The lines after the cells First .. Last, walking from Line.
    auto search = [&](int line, int first, int last, int limit) {
        for (int i = first; i <= last; ++i) {
            line += A.Extent(i);
            // Lines are met in rising order, so once one lies past the limit the rest do too.
            if (line > limit) break;
            if (hit(line)) {
                Index = i;
                LinePos = line;
                return true;
            }
            line += A.LineGap;
        }
        return false;
    };
    // Frozen cells are searched first, then the scrolling ones from the first visible cell on, and
    // the first hit wins. Without frozen cells the first range is empty.
    if (search(A.FrozenStart, A.FixedCells - A.FrozenCells, A.FixedCells - 1, A.ScrollEnd)) return P;
    if (search(A.FixedEnd, A.FirstScrollCell, A.CellCount - 1, A.ScrollEnd)) return P;
    // The grid's end.
    if (A.ScrollEnd == A.ScrollLimit && A.ScrollLimit - back <= P && P <= A.ScrollLimit) {
        // Here the cells run up to the scroll limit, so the last one shown may be cut off with its
        // own line out of sight. The edge of the area then stands for that cell: the one after the
        // last full cell, or LastFullCell itself when FullVisibleEnd equals FixedEnd.
        Index = A.FullVisibleEnd == A.FixedEnd ? A.LastFullCell : A.LastFullCell + 1;
        LinePos = A.ScrollLimit;
        return P;
    }
    if (A.ContraCells > 0) {
        // The line at ContraStart sizes the first contra cell, and the search below starts behind
        // it. With CellCount 10 and TotalCells 12 that search tests the line after cell 10, and
        // ++Index makes it cell 11.
        if (A.ContraStart <= P && P <= A.ContraStart + back) {
            Index = A.CellCount;
            LinePos = A.ContraStart;
            return P;
        }
        if (search(A.ContraStart + A.LineGap, A.CellCount, A.TotalCells - 2, A.WholeEnd)) {
            ++Index; // contra cells are sized at their left edge
            return P;
        }
    }
    Index = -1;
    return P;
}

TCustomGridGx::TSizingHit TCustomGridGx::HitTestSizing(int X, int Y, const GridLayout& Layout) const {
    TSizingHit h;
    if (!FGridOptions.Contains(goColSizing) && !FGridOptions.Contains(goRowSizing)) return h;
    const bool rtl = UseRightToLeftAlignment();
    // Frozen columns count as right of the titles, so they are sized like scrolling ones. Exactly
    // on the boundary neither test holds and no sizing is found.
    const bool rightOfTitles =
        rtl ? X < ClientWidth() - Layout.Cols.FrozenStart : X > Layout.Cols.FrozenStart;
    const bool inTitleCols = rtl ? X > ClientWidth() - Layout.Cols.FrozenStart : X < Layout.Cols.FrozenStart;
    int index = -1, linePos = 0, p = 0;
    if (rightOfTitles && FGridOptions.Contains(goColSizing)) {
        if (Y < Layout.Rows.FrozenStart) {
            p = SearchSizingLine(Layout.Cols, X, true, index, linePos);
            if (index >= 0) h.Activity = gaColSizing;
        }
    } else if (Y > Layout.Rows.FrozenStart && FGridOptions.Contains(goRowSizing) && inTitleCols) {
        p = SearchSizingLine(Layout.Rows, Y, false, index, linePos);
        if (index >= 0) h.Activity = gaRowSizing;
    }
    if (h.Activity != gaNormal) {
        h.Index = index;
        h.Pos = linePos;
        // Keeps the distance between pointer and line so that the line does not jump at the first
        // move: a row line at 100 pressed at 98 gives 2, and moving to 150 puts the line at 152.
        h.Offset = linePos - p;
    }
    return h;
}

bool TCustomGridGx::IsOverSizingLine(int X, int Y) {
    // During a running selection, sizing or move the answer is yes without a hit test.
    if (FGridActivity != gaNormal) return true;
    return HitTestSizing(X, Y, CalcGridLayout()).Activity != gaNormal;
}

int TCustomGridGx::NewSizingExtent(const GridLayout& L) const {
    // Turns the dragged line position into a new width or height. FSizingPos must be in layout
    // coordinates here, so MouseUp mirrors it back first for right-to-left columns. The result is
    // zero or negative when the line was dragged past the cell's other edge; the caller has to
    // check for that.
    const bool cols = FGridActivity == gaColSizing;
    const AxisLayout& a = cols ? L.Cols : L.Rows;
    const int i = FSizingIndex;
    if (i >= a.CellCount) {
        // Contra cells grow towards lower positions, so the extent is measured back from a fixed
        // end. With ContraStart 300, a gap of 1 and a first contra cell of 40, end is 340: the
        // line left at 300 gives 40 again, and dragged to 290 it gives 50.
        int end = a.ContraStart - a.LineGap;
        for (int k = a.CellCount; k <= i; ++k)
            end += a.Extent(k) + a.LineGap;
        return end - FSizingPos;
    }
    int start;
    if (i < a.FixedCells) {
        start = a.FrozenStart;
        for (int k = a.FixedCells - a.FrozenCells; k < i; ++k)
            start += a.Extent(k) + a.LineGap;
    } else {
        // Other cells are measured from their own start. With FixedEnd 50, first visible cell 3,
        // extents of 20 and a gap of 1, cell 4 starts at 71, so a line dropped at 101 makes it 30.
        start = a.FixedEnd;
        for (int k = a.FirstScrollCell; k < i; ++k)
            start += a.Extent(k) + a.LineGap;
    }
    return FSizingPos - start;
}

// ---- the sizing line and the move marker ---------------------------------------------------------

TRect TCustomGridGx::OverlayRect() const {
    // The area that the sizing line or move marker covers, in client coordinates. It is worked out
    // from FGridActivity, FSizingPos and the two move indices, so the marker has to be hidden
    // before one of them changes, or the wrong area is repainted.
    const GridLayout l = CalcGridLayout();
    const bool rtl = UseRightToLeftAlignment();
    switch (FGridActivity) {
    case gaColSizing:
        return Rect(FSizingPos - 1, 0, FSizingPos + 2, l.Rows.WholeEnd);
    case gaRowSizing:
        return rtl ? Rect(ClientWidth() - l.Cols.WholeEnd, FSizingPos - 1, ClientWidth(), FSizingPos + 2)
                   : Rect(0, FSizingPos - 1, l.Cols.WholeEnd, FSizingPos + 2);
    case gaColMoving: {
        const TRect c = CellScreenRect(FMoveToIndex, 0);
        // The marker sits on the side where the moved column will land: behind the target when
        // moving to a higher index, before it otherwise. Right-to-left alignment swaps the sides.
        const bool right = (FMoveToIndex > FMoveFromIndex) != rtl;
        const int x = right ? c.Right : c.Left;
        return Rect(x - 4, 0, x + 4, ClientHeight());
    }
    case gaRowMoving: {
        const TRect c = CellScreenRect(0, FMoveToIndex);
        const int y = FMoveToIndex > FMoveFromIndex ? c.Bottom : c.Top;
        return Rect(0, y - 4, ClientWidth(), y + 4);
    }
    default:
        return TRect();
    }
}

void TCustomGridGx::ShowOverlay(bool Show) {
    if (Show == FOverlayShown) return;
    // Showing and hiding both work by invalidating the marker's area; nothing is drawn here. Calls
    // that change nothing return early, so hiding twice is harmless.
    InvalidateGridRect(OverlayRect());
    FOverlayShown = Show;
}

void TCustomGridGx::DrawOverlay() {
    TCanvas* cv = Canvas();
    TPen saved;
    // The canvas pen is shared with the other drawing, so its settings are saved here and put back
    // at the end.
    saved.Assign(*cv->Pen());
    const GridLayout l = CalcGridLayout();
    TPen* pen = cv->Pen();
    pen->SetStyle(psDot);
    // White combined by xor inverts what lies beneath, so the line shows on light and dark cells
    // alike.
    pen->SetMode(pmXor);
    pen->SetColor(clWhite);
    pen->SetWidth(1);
    const TRect r = OverlayRect();
    switch (FGridActivity) {
    case gaColSizing:
        cv->MoveTo(FSizingPos, 0);
        cv->LineTo(FSizingPos, l.Rows.WholeEnd);
        break;
    case gaRowSizing:
        cv->MoveTo(r.Left, FSizingPos);
        cv->LineTo(r.Right, FSizingPos);
        break;
    case gaColMoving:
        pen->SetWidth(5);
        // OverlayRect reaches 4 pixels to either side of the edge, so the middle gives the edge
        // back: 116 and 124 give 120.
        cv->MoveTo((r.Left + r.Right) / 2, 0);
        cv->LineTo((r.Left + r.Right) / 2, ClientHeight());
        break;
    case gaRowMoving:
        pen->SetWidth(5);
        cv->MoveTo(0, (r.Top + r.Bottom) / 2);
        cv->LineTo(ClientWidth(), (r.Top + r.Bottom) / 2);
        break;
    default:
        break;
    }
    cv->Pen()->Assign(saved);
}

// ---- mouse --------------------------------------------------------------------------------------

void TCustomGridGx::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    HideEditorWindow();
    TCustomForm* form = GetParentForm();
    if (PressTakesFocus() && (!form || CanFocus())) {
        if (CanFocus() && !Focused()) SetFocus();
        // SetFocus may fail to make the grid the active control. The press is then dropped and the
        // capture released, so no drag starts in a grid without the focus.
        if (form && !IsActiveControl()) {
            ReleaseCapture();
            return;
        }
    }
    bool handled = false;
    if (Shift.Contains(ssDouble)) {
        // The double click itself was handed to DblClick.
        handled = true;
    } else if (Button == mbLeft) {
        const GridLayout l = CalcGridLayout();
        const TSizingHit hit = HitTestSizing(X, Y, l);
        if (hit.Activity != gaNormal) {
            // The activity and the sizing fields have to be set before ShowOverlay, which derives
            // the line's area from them.
            FGridActivity = hit.Activity;
            FSizingIndex = hit.Index;
            FSizingPos = hit.Pos;
            FSizingOffset = hit.Offset;
            // The hit test reports mirrored positions, but the line is drawn at client
            // coordinates: in a client width of 400, position 100 becomes 300. MouseUp reverses
            // this.
            if (UseRightToLeftAlignment() && FGridActivity == gaColSizing)
                FSizingPos = ClientWidth() - FSizingPos;
            ShowOverlay(true);
            handled = true;
        } else {
            const TGridCoord cell = CellAtPoint(X, Y);
            // Frozen columns are part of the data although they count as fixed: with 3 fixed
            // columns of which 2 are frozen, data starts at column 1. Contra cells, from
            // FColsCount and FRowsCount on, are left out.
            const bool dataPart = cell.X >= FFixedColsCount - FFrozenColCount && cell.Y >= FFixedRowsCount &&
                                  cell.X < FColsCount && cell.Y < FRowsCount;
            if (dataPart) {
                // A grid with goEditing starts no drag selection: a press on the current cell
                // opens the editor, and a press elsewhere moves the focus first.
                if (FGridOptions.Contains(goEditing)) {
                    if (cell == FCurrentCell) {
                        OpenEditor();
                    } else {
                        MoveFocus(cell.X, cell.Y, true, true);
                        SyncEditor();
                    }
                } else {
                    FGridActivity = gaSelecting;
                    // The timer keeps the selection growing while the pointer rests outside the
                    // cells and sends no moves.
                    FTimer->SetEnabled(true);
                    if (Shift.Contains(ssShift))
                        MoveAnchorTo(cell);
                    else
                        MoveFocus(cell.X, cell.Y, true, true);
                }
            } else if (FGridOptions.Contains(goRowMoving) && cell.X >= 0 && cell.X < FFixedColsCount &&
                       cell.Y >= FFixedRowsCount && cell.Y < FRowsCount) {
                // Source and target start out equal, so a release without a move changes nothing.
                // StartRowDrag can refuse, and the activity then stays gaNormal.
                FMoveFromIndex = FMoveToIndex = cell.Y;
                if (StartRowDrag(FMoveFromIndex, FMoveToIndex, TPoint(X, Y))) {
                    FGridActivity = gaRowMoving;
                    if (Showing()) PaintPending(this);
                    ShowOverlay(true);
                    FTimer->SetEnabled(true);
                }
            } else if (FGridOptions.Contains(goColMoving) && cell.Y >= 0 && cell.Y < FFixedRowsCount &&
                       cell.X >= FFixedColsCount && cell.X < FColsCount) {
                FMoveFromIndex = FMoveToIndex = cell.X;
                if (StartColumnDrag(FMoveFromIndex, FMoveToIndex, TPoint(X, Y))) {
                    FGridActivity = gaColMoving;
                    if (Showing()) PaintPending(this);
                    ShowOverlay(true);
                    FTimer->SetEnabled(true);
                }
            }
        }
    }
    if (!handled) {
        try {
            TCustomControl::MouseDown(Button, Shift, X, Y);
        } catch (...) {
            if (FGridActivity == gaColMoving || FGridActivity == gaRowMoving) ShowOverlay(false);
        }
    }
    if (Button == mbLeft) {
        if (FCellEditor) FCellEditor->ClickTime = GetMessageTime();
        // Remembered for MouseUp, which raises the cell click only if the button is released over
        // the same cell.
        FMouseDownCell = MouseCell(X, Y);
    }
}

void TCustomGridGx::MouseMove(TShiftState Shift, int X, int Y) {
    switch (FGridActivity) {
    case gaSelecting:
    case gaRowMoving:
    case gaColMoving: {
        const GridLayout l = CalcGridLayout();
        const TGridCoord cell = CellAtPoint(X, Y);
        // One cell past the last full one is accepted, so a partly visible cell can be reached:
        // with LastFullCell 7 of 20 columns, up to 8. Positions further out are left to TimerTick.
        if (cell.X >= FFixedColsCount - FFrozenColCount &&
            cell.X <= std::min(l.Cols.LastFullCell + 1, FColsCount - 1) && cell.Y >= FFixedRowsCount &&
            cell.Y <= std::min(l.Rows.LastFullCell + 1, FRowsCount - 1)) {
            if (FGridActivity == gaSelecting) {
                if (!(cell == FAnchorCell)) MoveAnchorTo(cell);
            } else if (FGridActivity == gaRowMoving) {
                TrackMoveTarget(Y, cell.Y, false, TPoint(X, Y));
            } else {
                TrackMoveTarget(X, cell.X, true, TPoint(X, Y));
            }
        }
        break;
    }
    case gaRowSizing:
    case gaColSizing:
        // Hidden at the old position and shown at the new one, so that both areas are repainted.
        ShowOverlay(false);
        FSizingPos = (FGridActivity == gaColSizing ? X : Y) + FSizingOffset;
        ShowOverlay(true);
        break;
    case gaNormal:
        SetCursor(CursorAt(X, Y));
        break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

TCursor TCustomGridGx::CursorAt(int X, int Y) {
    // The cursor tells whether a press would size a column or a row.
    const TGridActivity a = HitTestSizing(X, Y, CalcGridLayout()).Activity;
    return a == gaRowSizing ? crVSplit : a == gaColSizing ? crHSplit : crDefault;
}

void TCustomGridGx::EnterTrackedSizing(const TSizingHit& Hit) {
    FGridActivity = Hit.Activity;
    FSizingIndex = Hit.Index;
    FSizingPos = Hit.Pos;
    FSizingOffset = Hit.Offset;
}

bool TCustomGridGx::CanRaiseCellClick(int X, int Y) const {
    // MouseUp asks this before it resets the activity. A press that began a selection, sizing or
    // move therefore raises no cell click.
    return FGridActivity == gaNormal && X >= 0 && Y >= 0;
}

void TCustomGridGx::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool raiseClick = Button == mbLeft && CanRaiseCellClick(X, Y);
    try {
        switch (FGridActivity) {
        case gaSelecting:
            // Takes in the release position, which may differ from that of the last move.
            MouseMove(Shift, X, Y);
            FTimer->SetEnabled(false);
            SyncEditor();
            break;
        case gaColSizing:
        case gaRowSizing: {
            ShowOverlay(false);
            // Comes after the line is hidden, since OverlayRect reads FSizingPos as a client
            // position while NewSizingExtent needs the mirrored one.
            if (UseRightToLeftAlignment() && FGridActivity == gaColSizing)
                FSizingPos = ClientWidth() - FSizingPos;
            const int extent = NewSizingExtent(CalcGridLayout());
            // A line dragged onto or past the cell's other edge leaves the old size in place.
            if (extent > 1) {
                if (FGridActivity == gaColSizing)
                    SetColWidthAt(FSizingIndex, extent);
                else
                    SetRowHeightAt(FSizingIndex, extent);
            }
            break;
        }
        case gaColMoving:
        case gaRowMoving: {
            ShowOverlay(false);
            FTimer->SetEnabled(false);
            int from = FMoveFromIndex, to = FMoveToIndex;
            const bool cols = FGridActivity == gaColMoving;
            const bool agreed =
                cols ? FinishColumnDrag(from, to, TPoint(X, Y)) : FinishRowDrag(from, to, TPoint(X, Y));
            // The drag is over before the data moves, so code called from the move finds the grid
            // in its normal state.
            FGridActivity = gaNormal;
            if (agreed && from != to) {
                if (cols)
                    MoveColumnTo(from, to);
                else
                    MoveRowTo(from, to);
            }
            SyncEditor();
            break;
        }
        case gaNormal:
            SyncEditor();
            break;
        }
    } catch (...) {
        // Without this reset a failed release would leave the grid in its drag state for the next
        // mouse event.
        FGridActivity = gaNormal;
        throw;
    }
    FGridActivity = gaNormal;
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (raiseClick) {
        const TGridCoord cell = MouseCell(X, Y);
        if (FMouseDownCell.X >= 0 && FMouseDownCell.Y >= 0 && cell == FMouseDownCell) {
            // The click is reported relative to the cell's top left corner, not to the grid.
            const TRect r = CellScreenRect(cell.X, cell.Y);
            CellMouseClick(cell, mbLeft, Shift, X - r.Left, Y - r.Top);
        }
    }
}

void TCustomGridGx::CellMouseClick(TGridCoord Cell, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A handler replaces the default action; the two do not both run.
    if (OnCellMouseClick)
        OnCellMouseClick(this, Cell, Button, Shift, X, Y);
    else
        DefaultCellMouseClick(Cell, Button, Shift, X, Y);
}

void TCustomGridGx::TrackMoveTarget(int P, int C, bool Columns, TPoint MousePt) {
    // Updates the drop target from pointer position P and the cell C beneath it, for MouseMove and
    // for TimerTick. P is mirrored here, so callers pass it as it comes.
    if (Columns && UseRightToLeftAlignment()) P = ClientWidth() - P;
    GridLayout l = CalcGridLayout();
    const AxisLayout* a = Columns ? &l.Cols : &l.Rows;
    if (C == FMoveToIndex) return;
    // At the first or last movable cell, with the pointer still further out, there is nowhere left
    // to go.
    if (FMoveToIndex == a->FixedCells && P < a->FixedEnd) return;
    if (FMoveToIndex == a->CellCount - 1 && P > a->ScrollEnd) return;
    ShowOverlay(false);
    const TScrollAxis axis = Columns ? saHorizontal : saVertical;
    if (P < a->FixedEnd) {
        if (FMoveToIndex > a->FixedCells) {
            // Before the scrolling area the grid scrolls back one cell a call, and the first
            // visible cell becomes the target. The layout is computed again because the scroll
            // made it stale. P is already mirrored, hence the false.
            ApplyScrollCommand(axis, scLineUp, 0, false);
            if (Showing()) PaintPending(this);
            l = CalcGridLayout();
            a = Columns ? &l.Cols : &l.Rows;
        }
        C = a->FirstScrollCell;
    } else if (P >= a->FullVisibleEnd) {
        // The marker first goes to the last full cell; a later call that finds it there scrolls
        // one further, until the last cell is reached.
        if (FMoveToIndex == a->LastFullCell && FMoveToIndex < a->CellCount - 1) {
            ApplyScrollCommand(axis, scLineDown, 0, false);
            if (Showing()) PaintPending(this);
            l = CalcGridLayout();
            a = Columns ? &l.Cols : &l.Rows;
        }
        C = a->LastFullCell;
    } else if (C < 0) {
        C = FMoveToIndex;
    }
    int origin = FMoveFromIndex;
    // The target moves only if the check agrees; otherwise the marker comes back where it was. The
    // check gets a copy of the source index, so FMoveFromIndex is left alone.
    if (Columns ? CheckColumnDragTarget(origin, C, MousePt) : CheckRowDragTarget(origin, C, MousePt))
        FMoveToIndex = C;
    ShowOverlay(true);
}

void TCustomGridGx::TimerTick() {
    if (FGridActivity != gaSelecting && FGridActivity != gaRowMoving && FGridActivity != gaColMoving) return;
    // The pointer is read afresh, since a mouse at rest sends no messages that could carry its
    // position.
    const TPoint pt = ScreenToClient(GetCursorPos());
    const GridLayout l = CalcGridLayout();
    if (FGridActivity == gaSelecting) {
        // With the mirrored X, sdLeft means towards lower column indices in both alignments. Two
        // directions can apply at once, as at a corner.
        const int x = UseRightToLeftAlignment() ? ClientWidth() - pt.X : pt.X;
        TGridScrollDirections dirs;
        if (x < l.Cols.FixedEnd) dirs << sdLeft;
        if (x > l.Cols.FullVisibleEnd) dirs << sdRight;
        if (pt.Y < l.Rows.FixedEnd) dirs << sdUp;
        if (pt.Y > l.Rows.FullVisibleEnd) dirs << sdDown;
        if (!dirs.Empty()) AutoScrollStep(dirs);
        return;
    }
    const TGridCoord cell = CellAtPoint(pt.X, pt.Y);
    if (FGridActivity == gaColMoving)
        TrackMoveTarget(pt.X, cell.X, true, pt);
    else
        TrackMoveTarget(pt.Y, cell.Y, false, pt);
}

void TCustomGridGx::AutoScrollStep(TGridScrollDirections Directions) {
    TGridCoord a = FAnchorCell;
    // The anchor moves by one cell in a direction and stops at the first non-fixed and the last
    // cell. MoveAnchorTo then scrolls it into view.
    if (Directions.Contains(sdLeft) && a.X > FFixedColsCount) --a.X;
    if (Directions.Contains(sdRight) && a.X < FColsCount - 1) ++a.X;
    if (Directions.Contains(sdUp) && a.Y > FFixedRowsCount) --a.Y;
    if (Directions.Contains(sdDown) && a.Y < FRowsCount - 1) ++a.Y;
    if (!(a == FAnchorCell)) MoveAnchorTo(a);
}

void TCustomGridGx::CancelGridActivity() {
    switch (FGridActivity) {
    case gaSelecting:
        FTimer->SetEnabled(false);
        break;
    case gaRowSizing:
    case gaColSizing:
        // The marker is hidden while the activity is still set, because OverlayRect returns an
        // empty area for gaNormal. The dragged size is dropped.
        ShowOverlay(false);
        break;
    case gaRowMoving:
    case gaColMoving:
        ShowOverlay(false);
        FTimer->SetEnabled(false);
        break;
    case gaNormal:
        break;
    }
    FGridActivity = gaNormal;
}

void TCustomGridGx::DblClick() {
    TCustomControl::DblClick();
}

bool TCustomGridGx::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    return TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
}

// ---- keys ---------------------------------------------------------------------------------------

void TCustomGridGx::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Runs after the inherited handling, so a key changed there is no longer taken for Enter.
    // Clearing Key marks it as used.
    if (Key == VK_RETURN && !FGridOptions.Contains(goAlwaysShowEditor)) {
        if (FEditingActive)
            CloseEditor();
        else
            OpenEditor();
        Key = 0;
    }
}

void TCustomGridGx::KeyPress(char16_t& Key) {
    // Backspace (8) and characters from the space (32) up start editing with that character. Enter
    // is 13 and goes on to GridKeyPress.
    if (FGridOptions.Contains(goEditing) && (Key == 8 || Key >= 32)) {
        OpenEditorWithChar(Key);
        Key = 0;
        return;
    }
    GridKeyPress(Key);
}

void TCustomGridGx::GridKeyPress(char16_t& Key) {
    TCustomControl::KeyPress(Key);
    // Enter in the open editor hides it (its text goes to the cell), as Enter on the grid toggles it.
    if (Key == VK_RETURN && FEditingActive && !FGridOptions.Contains(goAlwaysShowEditor)) {
        CloseEditor();
        Key = 0;
    }
}

void TCustomGridGx::KeyUp(Word& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
}

bool TCustomGridGx::WantsKey(Word Key, TShiftState Shift) const {
    (void)Shift;
    if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) return true;
    // The arrow keys are claimed before this test, so they still work in a row-select grid, while
    // Tab and Enter are left to others.
    if (FGridOptions.Contains(goRowSelect)) return false;
    if (Key == VK_TAB) return FGridOptions.Contains(goTabs);
    if (Key == VK_RETURN) return FGridOptions.Contains(goEditing);
    return false;
}
