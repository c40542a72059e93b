// The base grid's model and geometry: extents arrays, the pixel layout of both axes, hit testing,
// cell rectangles and changes of counts and sizes.
#include "grid/GridsGx.h"
#include "grid/GridsGxExtents.h"

#include "classes/MetaBuilder.h"
#include "gui/ControlPaint.h"
#include "gui/ReadingOrder.h"

#include <algorithm>

namespace {

constexpr const char* SIndexOutOfRange = "Grid index out of range";
constexpr const char* STooManyDeleted = "Too many rows or columns deleted";
constexpr const char* SGridTooLarge = "Grid too large for operation";
constexpr const char* SFixedColTooBig = "Fixed column count must be less than column count";
constexpr const char* SFixedRowTooBig = "Fixed row count must be less than row count";

} // namespace

ORV_META_IMPL(TCustomGridGx)
void TCustomGridGx::DeclareMeta(meta::Class<TCustomGridGx>& c) {
    c.Property("FixedColor", &TCustomGridGx::FixedColor, &TCustomGridGx::SetFixedColor);
    c.Property("Flat", &TCustomGridGx::Flat, &TCustomGridGx::SetFlat).Default(false);
}

TCustomGridGx::TCustomGridGx(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clWindow);
    SetTabStop(true);
    PaintWithBackground(false);
    // The initial size fits the default counts at default extents, without lines.
    SetBounds(0, 0, FColsCount * FDefColWidth, FRowsCount * FDefRowHeight);
    ResetTopLeftAndFocus();
    FGridLineColors = CreateGridLineColors();
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(60);
    FTimer->OnTimer = [this](TObject*) { TimerTick(); };
    FMouseDownCell = MouseCell(-1, -1);
}

TCustomGridGx::~TCustomGridGx() {
    // The editor is owned by the grid and goes with it; the timer likewise.
    FCellEditor = nullptr;
}

// ---- extents ------------------------------------------------------------------------------------

void TCustomGridGx::ResizeExtents(TIntegerArray& A, int NewCount, int Default) {
    const int old = static_cast<int>(A.size());
    A.resize(static_cast<size_t>(std::max(0, NewCount)));
    // Growing leaves zeros in the new entries, which would be cells of no size, so they are filled
    // here. From 3 to 5 entries, indexes 3 and 4 get the default; shrinking drops the tail.
    for (int i = old; i < NewCount; ++i)
        A[static_cast<size_t>(i)] = Default;
}

// ToIndex is the final position, counted after the removal: {10, 20, 30, 40} from 0 to 2 becomes
// {20, 30, 40} and then {20, 30, 10, 40}. An empty array means that defaults apply throughout, so
// nothing moves.
void TCustomGridGx::MoveExtentEntry(TIntegerArray& A, int FromIndex, int ToIndex) {
    if (A.empty()) return;
    const int n = static_cast<int>(A.size());
    if (FromIndex < 0 || FromIndex >= n || ToIndex < 0 || ToIndex >= n) return;
    const int v = A[static_cast<size_t>(FromIndex)];
    A.erase(A.begin() + FromIndex);
    A.insert(A.begin() + ToIndex, v);
}

void TCustomGridGx::CheckExtentIndex(int Index, int Total) const {
    if (Index < 0 || Index >= Total) throw EInvalidGridOperationGx(SIndexOutOfRange);
}

namespace {

// The entry at Index, or the default outside the array.
int EntryOr(const TIntegerArray& A, int Index, int Default) {
    return Index >= 0 && Index < static_cast<int>(A.size()) ? A[static_cast<size_t>(Index)] : Default;
}

} // namespace

// An empty FColWidths stands for default widths everywhere. Reading outside the array also gives
// the default, whereas SetColWidthAt throws for an index outside the columns.
int TCustomGridGx::ColWidthAt(int Index) const {
    return EntryOr(FColWidths, Index, FDefColWidth);
}

int TCustomGridGx::RowHeightAt(int Index) const {
    return EntryOr(FRowHeights, Index, FDefRowHeight);
}

int TCustomGridGx::ColTabStopAt(int Index) const {
    return EntryOr(FColTabStops, Index, 1);
}

// Sets one entry of an extents array (made with the defaults first); false when unchanged.
bool TCustomGridGx::SetExtentEntry(TIntegerArray& A, int Index, int Total, int Default, int Value) {
    CheckExtentIndex(Index, Total);
    // The array comes into being with the first write, even one that equals the default and
    // therefore returns false. From then on it is not empty, which is what DefineProperties tests
    // when deciding whether to store it.
    if (A.empty()) ResizeExtents(A, Total, Default);
    if (A[static_cast<size_t>(Index)] == Value) return false;
    A[static_cast<size_t>(Index)] = Value;
    return true;
}

// The value is clamped before it is compared, so 40000 on a column already at 32767 counts as
// unchanged and causes no repaint or editor move.
void TCustomGridGx::SetColWidthAt(int Index, int Value) {
    if (!SetExtentEntry(FColWidths, Index, TotalColsCount(), FDefColWidth, ClampGridExtent(Value))) return;
    InvalidateWholeGrid();
    ColWidthsWereChanged();
}

void TCustomGridGx::SetRowHeightAt(int Index, int Value) {
    if (!SetExtentEntry(FRowHeights, Index, TotalRowsCount(), FDefRowHeight, ClampGridExtent(Value))) return;
    InvalidateWholeGrid();
    RowHeightsWereChanged();
}

void TCustomGridGx::SetColTabStopAt(int Index, int Value) {
    // The result is ignored and nothing is repainted, because the layout does not read tab stops.
    SetExtentEntry(FColTabStops, Index, TotalColsCount(), 1, Value);
}

// A new default discards the individual widths, so the columns all take it. Setting the current
// default again returns early and keeps them.
void TCustomGridGx::SetDefColWidth(int Value) {
    Value = ClampGridExtent(Value);
    if (Value == FDefColWidth) return;
    FColWidths.clear();
    FDefColWidth = Value;
    ColWidthsWereChanged();
    InvalidateWholeGrid();
}

void TCustomGridGx::SetDefRowHeight(int Value) {
    Value = ClampGridExtent(Value);
    if (Value == FDefRowHeight) return;
    FRowHeights.clear();
    FDefRowHeight = Value;
    RowHeightsWereChanged();
    InvalidateWholeGrid();
}

void TCustomGridGx::SetLineWidth(int Value) {
    if (Value == FLineWidth) return;
    FLineWidth = Value;
    UpdateScrollBarsRange();
    InvalidateWholeGrid();
}

// The editor comes after the scroll range, so it is placed by the geometry that results from the
// new widths.
void TCustomGridGx::ColWidthsWereChanged() {
    UpdateScrollBarsRange();
    SyncEditor();
}

void TCustomGridGx::RowHeightsWereChanged() {
    UpdateScrollBarsRange();
    SyncEditor();
}

// ---- layout -------------------------------------------------------------------------------------

bool TCustomGridGx::UseRightToLeftAlignment() const {
    return FRightToLeft;
}

// The axis layout is computed left to right in both modes. Mirroring happens at its edges:
// CellAtPoint flips the incoming x and RangeScreenRect the outgoing rectangle.
void TCustomGridGx::SetRightToLeft(bool Value) {
    if (Value == FRightToLeft) return;
    FRightToLeft = Value;
    SetControlBiDiMode(this, Value ? bdRightToLeft : bdLeftToRight);
    InvalidateWholeGrid();
}

// Lays out one axis from both ends inward. With Extent 300, ten columns of 64, gap 1, one fixed
// and no contra, FixedEnd is 65; columns 1 to 3 end at 130, 195 and 260, and column 4 would end at
// 325. So LastFullCell is 3, FullVisibleEnd 260 and ScrollEnd 300.
AxisLayout TCustomGridGx::CalcAxis(int Extent, bool Rows) const {
    AxisLayout a;
    // Either line option gives the whole axis its gap, so fixed and scrolling cells share one
    // spacing even if only one part draws lines.
    const bool lines = Rows ? (FGridOptions.Contains(goFixedHorzLine) || FGridOptions.Contains(goHorzLine))
                            : (FGridOptions.Contains(goFixedVertLine) || FGridOptions.Contains(goVertLine));
    a.LineGap = lines ? FLineWidth : 0;
    // Points at the grid's own array, without a copy: a layout must not outlive the grid, and
    // extents read through it after a change are the new ones.
    a.Extents = Rows ? &FRowHeights : &FColWidths;
    a.DefaultExtent = Rows ? FDefRowHeight : FDefColWidth;
    a.FixedCells = Rows ? FFixedRowsCount : FFixedColsCount;
    a.FrozenCells = Rows ? 0 : FFrozenColCount;
    a.FirstScrollCell = Rows ? FTopLeftCell.Y : FTopLeftCell.X;
    a.CellCount = Rows ? FRowsCount : FColsCount;
    a.ContraCells = Rows ? FContraRowCount : FContraColCount;
    a.TotalCells = a.CellCount + a.ContraCells;
    // 1. The contra strip at the far edge.
    a.ContraStart = Extent;
    for (int i = a.CellCount; i < a.TotalCells; ++i)
        a.ContraStart -= a.Extent(i) + a.LineGap;
    // One more gap separates the strip from the scrolling cells. Two contra columns of 64 with gap
    // 1 in 300 pixels give 300 - 65 - 65 - 1 = 169, and their first cell begins at 170.
    if (a.ContraCells > 0) a.ContraStart -= a.LineGap;
    // 2. The fixed part and its frozen end.
    a.FixedEnd = 0;
    for (int i = 0; i < a.FixedCells; ++i)
        a.FixedEnd += a.Extent(i) + a.LineGap;
    a.FrozenStart = a.FixedEnd;
    // Frozen cells are the last of the fixed ones, so they lie inside FixedEnd and add nothing to
    // it. The test for i >= 0 covers a frozen count larger than the fixed count.
    for (int i = a.FixedCells - a.FrozenCells; i < a.FixedCells; ++i)
        if (i >= 0) a.FrozenStart -= a.Extent(i) + a.LineGap;
    // 3. The visible scrolling cells.
    a.ClientExtent = Extent;
    a.ScrollLimit = a.ContraStart;
    a.ScrollEnd = a.FixedEnd;
    a.FullVisibleEnd = a.FixedEnd;
    // Stays at the first scrolling cell if not even that one fits, so callers always have a cell
    // to start from.
    a.LastFullCell = a.FirstScrollCell;
    for (int i = a.FirstScrollCell; i < a.CellCount; ++i) {
        a.ScrollEnd += a.Extent(i) + a.LineGap;
        // The line after the last cell may fall outside the limit. With a limit of 260 and gap 1,
        // a cell whose line ends at 261 still counts as full; one ending at 262 does not.
        if (a.ScrollEnd > a.ScrollLimit + a.LineGap) {
            a.ScrollEnd = a.ScrollLimit;
            break;
        }
        a.LastFullCell = i;
        a.FullVisibleEnd = a.ScrollEnd;
    }
    a.WholeEnd = a.ContraCells > 0 ? a.ClientExtent : a.ScrollEnd;
    return a;
}

GridLayout TCustomGridGx::CalcGridLayoutFor(int Width, int Height) const {
    GridLayout l;
    l.Cols = CalcAxis(Width, false);
    l.Rows = CalcAxis(Height, true);
    return l;
}

GridLayout TCustomGridGx::CalcGridLayout() const {
    return CalcGridLayoutFor(ClientWidth(), ClientHeight());
}

namespace {

// The cell of an axis under position P, -1 when none.
int AxisCellAt(const AxisLayout& a, int P, bool WithContra) {
    // Picks the part of the axis that holds P, then walks its cells. The scrolling part begins at
    // FirstScrollCell, so cells scrolled away are not found, while a clipped last cell is.
    int start = 0, first = 0, last = 0;
    if (P < a.FixedEnd) {
        first = 0;
        last = a.FixedCells - 1;
    } else if (WithContra && a.ContraCells > 0 && P > a.ContraStart) {
        start = a.ContraStart + a.LineGap;
        first = a.CellCount;
        last = a.TotalCells - 1;
    } else {
        start = a.FixedEnd;
        first = a.FirstScrollCell;
        last = a.CellCount - 1;
    }
    int pos = start;
    for (int i = first; i <= last; ++i) {
        pos += a.Extent(i) + a.LineGap;
        // A line belongs to the cell before it: with a fixed cell of 64 and gap 1, position 64
        // gives cell 0 and 65 the first scrolling cell. A cell that adds no pixels does not move
        // pos and so cannot be hit.
        if (pos > P) return i;
    }
    return -1;
}

} // namespace

// The axes are resolved separately, so one coordinate may be -1 while the other is valid;
// MouseCell turns that into -1 for both. In right-to-left mode contra columns are not searched.
TGridCoord TCustomGridGx::CellAtPoint(int X, int Y) const {
    const GridLayout l = CalcGridLayout();
    TGridCoord c;
    if (UseRightToLeftAlignment())
        c.X = AxisCellAt(l.Cols, ClientWidth() - X, false);
    else
        c.X = AxisCellAt(l.Cols, X, true);
    c.Y = AxisCellAt(l.Rows, Y, true);
    return c;
}

TGridCoord TCustomGridGx::MouseCell(int X, int Y) const {
    TGridCoord c = CellAtPoint(X, Y);
    if (c.X < 0 || c.Y < 0) return TGridCoord{-1, -1};
    return c;
}

// Returns 0 for the first fixed cell and also for a cell with no place on the screen, being
// scrolled away or past the client edge. Callers have to tell the two apart. With FixedEnd 65,
// FirstScrollCell 5, width 64 and gap 1, cell 6 starts at 130 and cell 3 gives 0.
int TCustomGridGx::CellStartPos(const AxisLayout& a, int I) {
    int from, pos;
    if (I < a.FixedCells) {
        from = 0;
        pos = 0;
    } else if (I >= a.CellCount && a.ContraCells > 0) {
        from = a.CellCount;
        pos = a.ContraStart + a.LineGap;
    } else if (I >= a.FirstScrollCell) {
        from = a.FirstScrollCell;
        pos = a.FixedEnd;
    } else {
        return 0;
    }
    for (int i = from; i < I; ++i) {
        pos += a.Extent(i) + a.LineGap;
        if (pos > a.ClientExtent) return 0;
    }
    return pos;
}

namespace {

// One axis of RangeScreenRect; false when the whole rectangle is empty.
bool AxisRange(const AxisLayout& a, int Min, int Max, bool IncludeLines, int& Start, int& End) {
    if (Min > a.TotalCells + 1) {
        Min = a.TotalCells;
    } else if (Min >= a.FixedCells && Min < a.FirstScrollCell) {
        // The range starts among cells scrolled away. With one fixed cell and FirstScrollCell 5,
        // the range 2..7 becomes 5..7, and 2..4 has nothing to show.
        if (Max < a.FirstScrollCell) return false;
        Min = a.FirstScrollCell;
    }
    bool contraMax = false;
    if (Max > a.LastFullCell) {
        if (a.ContraCells > 0 && Max >= a.CellCount) {
            Max = std::min(Max, a.TotalCells - 1);
            contraMax = true;
        } else {
            // Cells past the last full one are cut off, then one is added back for a cell that is
            // partly visible. If that cell has no start position, the step is undone.
            Max = a.LastFullCell;
            if (Max < a.CellCount - 1) {
                ++Max;
                if (TCustomGridGx::CellStartPos(a, Max) == 0) --Max;
            }
        }
    }
    contraMax = contraMax || (a.ContraCells > 0 && Max >= a.CellCount);
    Start = TCustomGridGx::CellStartPos(a, Min);
    End = TCustomGridGx::CellStartPos(a, Max);
    // A start of 0 means Max is the first cell or is not shown, and the rectangle then covers Min
    // alone.
    End = End == 0 ? Start + a.Extent(Min) : End + a.Extent(Max);
    // Scrolling cells stop where the contra strip begins. A column of 64 starting at 260 would end
    // at 324 and is cut to 300 when that is the limit.
    End = std::min(End, contraMax ? a.ClientExtent : a.ScrollLimit);
    if (IncludeLines) End += a.LineGap;
    return true;
}

} // namespace

// An empty rectangle is the answer for a range that is reversed or off screen. Callers rely on
// this: with no fixed rows InvalidateOneColumn asks for rows 0..-1 and gets nothing to repaint.
TRect TCustomGridGx::RangeScreenRect(const GridCellRange& Range, bool IncludeLines) const {
    TRect r;
    if (Range.Left > Range.Right || Range.Top > Range.Bottom) return r;
    const GridLayout l = CalcGridLayout();
    auto beyond = [](const AxisLayout& a, int Min, int Max) {
        // The + 1 lets a partly visible cell through. A range that reaches the contra cells is not
        // beyond, wherever it starts.
        return Min > a.LastFullCell + 1 && !(a.ContraCells > 0 && Max >= a.CellCount);
    };
    if (beyond(l.Cols, Range.Left, Range.Right) || beyond(l.Rows, Range.Top, Range.Bottom)) return r;
    TRect out;
    if (!AxisRange(l.Cols, Range.Left, Range.Right, IncludeLines, out.Left, out.Right)) return r;
    if (!AxisRange(l.Rows, Range.Top, Range.Bottom, IncludeLines, out.Top, out.Bottom)) return r;
    // The edges swap as they are mirrored: in a width of 300, 65..129 becomes 171..235.
    if (UseRightToLeftAlignment()) {
        const int w = ClientWidth();
        const int left = w - out.Right;
        out.Right = w - out.Left;
        out.Left = left;
    }
    return out;
}

TRect TCustomGridGx::CellScreenRect(int Col, int Row) const {
    return RangeScreenRect(GridCellRange{Col, Row, Col, Row}, false);
}

TRect TCustomGridGx::BoxScreenRect(int Left, int Top, int Right, int Bottom) const {
    return RangeScreenRect(GridCellRange{Left, Top, Right, Bottom}, false);
}

GridCellRange TCustomGridGx::SelectedRange() const {
    // Anchor and current cell may lie in either order, as a selection can be extended backwards,
    // so each edge is taken by min or max.
    return GridCellRange{std::min(FCurrentCell.X, FAnchorCell.X), std::min(FCurrentCell.Y, FAnchorCell.Y),
                         std::max(FCurrentCell.X, FAnchorCell.X), std::max(FCurrentCell.Y, FAnchorCell.Y)};
}

namespace {

// Finds the smallest first scrolling cell that still shows S in full, by walking back from S while
// the cells fit. With a limit of 300, FixedEnd 65, width 64 and gap 1, S = 9 leaves 236, 171 and
// 106 for cells 9, 8 and 7; cell 6 would need 41, so the result is 7. If S alone does not fit, S
// is returned.
int AxisMaxTopLeft(const AxisLayout& a, int S) {
    int result = S;
    const int start = std::max(S, a.FixedCells);
    int line = a.ScrollLimit + a.LineGap;
    for (int i = start; i >= a.FixedCells; --i) {
        const int e = a.Extent(i);
        // Hidden cells take no room and are not chosen as the first cell on the way back.
        if (e <= 0) continue;
        line -= e + a.LineGap;
        if (line < a.FixedEnd) {
            // Reached when the start cell is hidden and the nearest shown cell before it does not
            // fit: that cell is used, so the view does not begin at a hidden one.
            if (result == start && a.Extent(result) <= 0) result = i;
            break;
        }
        result = i;
    }
    return result;
}

} // namespace

TGridCoord TCustomGridGx::MaxTopLeftFor(TGridCoord Cell, const GridLayout& Layout) const {
    return TGridCoord{AxisMaxTopLeft(Layout.Cols, Cell.X), AxisMaxTopLeft(Layout.Rows, Cell.Y)};
}

int TCustomGridGx::VisibleColsCount() const {
    const GridLayout l = CalcGridLayout();
    // Counts scrolling columns shown in full. It is 1 even when none fits, because CalcAxis starts
    // LastFullCell at the first scrolling cell.
    return l.Cols.LastFullCell - l.Cols.FirstScrollCell + 1;
}

int TCustomGridGx::VisibleRowsCount() const {
    const GridLayout l = CalcGridLayout();
    return l.Rows.LastFullCell - l.Rows.FirstScrollCell + 1;
}

int TCustomGridGx::GridPixelWidth() const {
    // Ends with the scrolling columns; the contra strip is not included.
    return CalcGridLayout().Cols.ScrollEnd;
}

int TCustomGridGx::GridPixelHeight() const {
    return CalcGridLayout().Rows.ScrollEnd;
}

// ---- invalidation -------------------------------------------------------------------------------

void TCustomGridGx::InvalidateGridRect(const TRect& R) {
    if (!IsRectEmpty(R)) InvalidateControlRect(this, &R);
}

void TCustomGridGx::InvalidateOneCell(int Col, int Row) {
    InvalidateGridRect(RangeScreenRect(GridCellRange{Col, Row, Col, Row}, true));
}

void TCustomGridGx::InvalidateCellRange(const GridCellRange& Range) {
    InvalidateGridRect(RangeScreenRect(Range, true));
}

void TCustomGridGx::InvalidateWholeGrid() {
    InvalidateGridRect(Rect(0, 0, std::max(Width(), ClientWidth()), std::max(Height(), ClientHeight())));
}

// A column's cells are its fixed cells, the cells shown below them and its contra-row cells. The
// rows shown start at the first visible row; counting the visible rows from row 0 would leave the
// shown cells of a scrolled grid out.
void TCustomGridGx::InvalidateOneColumn(int Col) {
    const GridLayout l = CalcGridLayout();
    InvalidateGridRect(RangeScreenRect(GridCellRange{Col, 0, Col, FFixedRowsCount - 1}, true));
    // One row past the last full one is included, because a clipped row at the bottom needs
    // repainting too.
    InvalidateGridRect(
        RangeScreenRect(GridCellRange{Col, l.Rows.FirstScrollCell, Col, l.Rows.LastFullCell + 1}, true));
    if (FContraRowCount > 0)
        InvalidateGridRect(RangeScreenRect(GridCellRange{Col, FRowsCount, Col, TotalRowsCount() - 1}, true));
}

// Works as InvalidateOneColumn does, in three parts: fixed cells, the shown scrolling cells with a
// clipped one, and the contra columns. One range from 0 to the last column would not do, since
// RangeScreenRect handles a range as a single rectangle.
void TCustomGridGx::InvalidateOneRow(int Row) {
    const GridLayout l = CalcGridLayout();
    InvalidateGridRect(RangeScreenRect(GridCellRange{0, Row, FFixedColsCount - 1, Row}, true));
    InvalidateGridRect(
        RangeScreenRect(GridCellRange{l.Cols.FirstScrollCell, Row, l.Cols.LastFullCell + 1, Row}, true));
    if (FContraColCount > 0)
        InvalidateGridRect(RangeScreenRect(GridCellRange{FColsCount, Row, TotalColsCount() - 1, Row}, true));
}

// ---- counts -------------------------------------------------------------------------------------

void TCustomGridGx::ResetTopLeftAndFocus() {
    // The first cell outside the fixed part becomes both the scroll position and the current cell.
    // With row selection the anchor goes to the last column, so that the selection spans the row.
    FTopLeftCell = TGridCoord{FFixedColsCount, FFixedRowsCount};
    FCurrentCell = FTopLeftCell;
    FAnchorCell = FCurrentCell;
    if (FGridOptions.Contains(goRowSelect)) FAnchorCell.X = FColsCount - 1;
}

// Expects the new counts to be set already and brings the rest in line with them: arrays, focus,
// painting and scroll range. The old counts serve just for the GridSizeChanged call at the end.
void TCustomGridGx::ResizeGridSteps(int OldCols, int OldRows, const TGridCoord& OldTopLeft) {
    const GridLayout before = CalcGridLayout();
    // An empty array stays empty, since defaults need no entries.
    if (!FColWidths.empty()) ResizeExtents(FColWidths, FColsCount + FContraColCount, FDefColWidth);
    if (!FColTabStops.empty()) ResizeExtents(FColTabStops, FColsCount + FContraColCount, 1);
    if (!FRowHeights.empty()) ResizeExtents(FRowHeights, FRowsCount + FContraRowCount, FDefRowHeight);
    const TGridCoord cur = FCurrentCell;
    // A current cell past the new end moves to the last one: going from 10 to 6 columns takes
    // column 8 to 5. The anchor then joins it, because it may lie outside the grid as well.
    TGridCoord limited{std::min(cur.X, FColsCount - 1), std::min(cur.Y, FRowsCount - 1)};
    if (!(limited == cur)) MoveFocus(limited.X, limited.Y, true, true);
    if (!(FAnchorCell == FCurrentCell) && !(limited == cur)) FAnchorCell = FCurrentCell;
    const GridLayout after = CalcGridLayout();
    if (FFullRepaintOnResize || !(FTopLeftCell == OldTopLeft)) {
        InvalidateWholeGrid();
    } else {
        // Only what follows the smaller of the old and new last visible cells.
        const int col = std::min(before.Cols.LastFullCell, after.Cols.LastFullCell);
        const int row = std::min(before.Rows.LastFullCell, after.Rows.LastFullCell);
        const int x = CellStartPos(after.Cols, col);
        const int y = CellStartPos(after.Rows, row);
        TRect r = Rect(x, 0, Width(), Height());
        InvalidateGridRect(r);
        r = Rect(0, y, Width(), Height());
        InvalidateGridRect(r);
    }
    UpdateScrollBarsRange();
    GridSizeChanged(OldCols, OldRows);
}

void TCustomGridGx::ResizeGrid(int NewColCount, int NewRowCount) {
    const int oldCols = FColsCount, oldRows = FRowsCount;
    const TGridCoord oldTopLeft = FTopLeftCell;
    // At least one column stays outside the fixed part: shrinking to 3 columns with 3 fixed leaves
    // 2 fixed.
    if (NewColCount <= FFixedColsCount) FFixedColsCount = NewColCount - 1;
    if (NewRowCount <= FFixedRowsCount) FFixedRowsCount = NewRowCount - 1;
    FColsCount = NewColCount;
    FRowsCount = NewRowCount;
    try {
        ResizeGridSteps(oldCols, oldRows, oldTopLeft);
    } catch (...) {
        // The old counts go back first, and the steps run again to fit the arrays and focus to
        // them. An error in that second run is dropped, so the caller receives the one that
        // started it.
        FColsCount = oldCols;
        FRowsCount = oldRows;
        try {
            ResizeGridSteps(oldCols, oldRows, oldTopLeft);
        } catch (...) {
        }
        InvalidateWholeGrid();
        throw;
    }
}

void TCustomGridGx::SetColsCount(int Value) {
    if (Value == FColsCount) return;
    if (Value <= 0) Value = 1;
    // Lowered while the old count still stands, so the new fixed count passes the check in
    // SetFixedColsCount. That call also resets the scroll position and the current cell.
    if (FFixedColsCount >= Value) SetFixedColsCount(Value - 1);
    const int old = FColsCount;
    // Contra entries sit at the end of the arrays, where a plain resize adds and cuts, so with
    // contra columns the change is made in front of them. From 10 to 7 columns this is Index 7,
    // Delta -3; from 7 to 10 it is Index 7, Delta 3.
    if (FContraColCount == 0)
        ResizeGrid(Value, FRowsCount);
    else
        ShiftAxisCells(std::min(old, Value), Value - old, false);
    if (FGridOptions.Contains(goRowSelect)) {
        // With row selection the anchor marks the last column and has to follow the count.
        FAnchorCell.X = FColsCount - 1;
        InvalidateWholeGrid();
    }
}

void TCustomGridGx::SetRowsCount(int Value) {
    if (Value == FRowsCount) return;
    if (Value <= 0) Value = 1;
    if (FFixedRowsCount >= Value) SetFixedRowsCount(Value - 1);
    const int old = FRowsCount;
    if (FContraRowCount == 0)
        ResizeGrid(FColsCount, Value);
    else
        ShiftAxisCells(std::min(old, Value), Value - old, true);
}

// Inserts (Delta > 0) or removes (Delta < 0) normal cells at Index. The arrays change before the
// count, and focus moves after it, so MoveFocus works with the new size.
void TCustomGridGx::ShiftAxisCells(int Index, int Delta, bool Rows) {
    const int oldCols = FColsCount, oldRows = FRowsCount;
    int& count = Rows ? FRowsCount : FColsCount;
    // Refuses to remove more than there is after Index: with 10 cells, Index 8 and Delta -3 would
    // leave 7, which is less than 8.
    if (count + Delta < Index) throw EInvalidGridOperationGx(STooManyDeleted);
    if (Rows) {
        if (!FRowHeights.empty())
            ShiftExtentsKeepingContra(FRowHeights, Index, Delta, FDefRowHeight, FContraRowCount);
    } else {
        if (!FColTabStops.empty()) ShiftExtentsKeepingContra(FColTabStops, Index, Delta, 1, FContraColCount);
        if (!FColWidths.empty())
            ShiftExtentsKeepingContra(FColWidths, Index, Delta, FDefColWidth, FContraColCount);
    }
    count += Delta;
    TGridCoord cell = FCurrentCell;
    int& c = Rows ? cell.Y : cell.X;
    // A current cell inside the removed band goes to the cell that takes its place, and one behind
    // it keeps its content. With Index 3 and Delta -2, cells 3 and 4 become 3, and cell 6 becomes
    // 4.
    if (Delta < 0 && c >= Index && c < Index - Delta)
        c = Index;
    else if (c >= Index)
        c += Delta;
    // Needed when the band was at the end, where Index itself no longer exists.
    c = std::max(0, std::min(c, count - 1));
    InvalidateWholeGrid();
    GridSizeChanged(oldCols, oldRows);
    if (!(cell == FCurrentCell)) MoveFocus(cell.X, cell.Y, true, true);
    UpdateScrollBarsRange();
}

// Changes the normal cells' part of an extents array while the contra entries stay at its end.
void TCustomGridGx::ShiftExtentsKeepingContra(TIntegerArray& A, int Index, int Amount, int Default,
                                              int Contra) {
    const int n = static_cast<int>(A.size());
    // The contra entries are set aside and appended again at the end. With Contra 1, Index 1 and
    // Amount -2, {10, 20, 30, 40, 99} is cut to {10, 20, 30, 40}, then {10, 40}, and ends as {10,
    // 40, 99}.
    std::vector<int> contra(A.end() - std::min(n, Contra), A.end());
    A.resize(static_cast<size_t>(n - static_cast<int>(contra.size())));
    // Removing cells drops the band [Index, Index - Amount); adding opens one at Index.
    const int normal = static_cast<int>(A.size());
    if (Index < 0 || Index > normal) throw EInvalidGridOperationGx(SIndexOutOfRange);
    if (Amount < 0) {
        if (normal + Amount < 0) throw EInvalidGridOperationGx(STooManyDeleted);
        A.erase(A.begin() + Index, A.begin() + std::min(normal, Index - Amount));
    } else if (Amount > 0) {
        if (normal + Amount >= 134217726) throw EInvalidGridOperationGx(SGridTooLarge);
        A.insert(A.begin() + Index, static_cast<size_t>(Amount), Default);
    }
    A.insert(A.end(), contra.begin(), contra.end());
}

// At least one normal column has to remain. The checks come before the assignment, so a refused
// value changes nothing. The view and current cell are reset because the old ones might now lie in
// the fixed part.
void TCustomGridGx::SetFixedColsCount(int Value) {
    if (Value == FFixedColsCount) return;
    if (Value < 0) throw EInvalidGridOperationGx(SIndexOutOfRange);
    if (Value >= FColsCount) throw EInvalidGridOperationGx(SFixedColTooBig);
    FFixedColsCount = Value;
    ResetTopLeftAndFocus();
    InvalidateWholeGrid();
}

void TCustomGridGx::SetFixedRowsCount(int Value) {
    if (Value == FFixedRowsCount) return;
    if (Value < 0) throw EInvalidGridOperationGx(SIndexOutOfRange);
    if (Value >= FRowsCount) throw EInvalidGridOperationGx(SFixedRowTooBig);
    FFixedRowsCount = Value;
    ResetTopLeftAndFocus();
    InvalidateWholeGrid();
}

void TCustomGridGx::SetFrozenColCount(int Value) {
    if (Value == FFrozenColCount) return;
    // Frozen columns are part of the fixed ones, so FixedEnd, scroll position and current cell
    // stay valid and a repaint is enough.
    FFrozenColCount = Value;
    InvalidateWholeGrid();
}

void TCustomGridGx::SetContraColCount(int Value) {
    if (Value == FContraColCount) return;
    if (Value < 0) throw EInvalidGridOperationGx("FContraColCount can not be negative.");
    SetContraCounts(Value, FContraRowCount);
}

void TCustomGridGx::SetContraRowCount(int Value) {
    if (Value == FContraRowCount) return;
    if (Value < 0) throw EInvalidGridOperationGx("FContraRowCount can not be negative.");
    SetContraCounts(FContraColCount, Value);
}

// Both counts are set before the arrays are resized, because the totals include them. Contra
// entries come last, so the resize touches the end and leaves the normal cells' extents alone.
void TCustomGridGx::SetContraCounts(int Cols, int Rows) {
    const int oldCols = FContraColCount, oldRows = FContraRowCount;
    FContraColCount = Cols;
    FContraRowCount = Rows;
    try {
        if (!FColWidths.empty()) ResizeExtents(FColWidths, TotalColsCount(), FDefColWidth);
        if (!FColTabStops.empty()) ResizeExtents(FColTabStops, TotalColsCount(), 1);
        if (!FRowHeights.empty()) ResizeExtents(FRowHeights, TotalRowsCount(), FDefRowHeight);
    } catch (...) {
        FContraColCount = oldCols;
        FContraRowCount = oldRows;
    }
    InvalidateWholeGrid();
    UpdateScrollBarsRange();
}

// ---- moving columns and rows --------------------------------------------------------------------

namespace {

// Where an index goes when the entry at From moves to To.
int FollowMove(int Index, int From, int To) {
    // The moved entry goes to To, and those between shift one place toward the gap. Moving 1 to 3
    // maps 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 maps 3 to 1, 1 to 2 and 2 to 3. Indexes
    // outside the span stay.
    if (Index == From) return To;
    if (To < From && Index >= To && Index < From) return Index + 1;
    if (To > From && Index > From && Index <= To) return Index - 1;
    return Index;
}

} // namespace

void TCustomGridGx::MoveColumnTo(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    CheckExtentIndex(FromIndex, TotalColsCount());
    CheckExtentIndex(ToIndex, TotalColsCount());
    if (!FColWidths.empty()) {
        MoveExtentEntry(FColWidths, FromIndex, ToIndex);
        MoveExtentEntry(FColTabStops, FromIndex, ToIndex);
    }
    // Current cell and anchor follow the content, so the user stays in the same column although
    // its number changes.
    FCurrentCell.X = FollowMove(FCurrentCell.X, FromIndex, ToIndex);
    FAnchorCell.X = FollowMove(FAnchorCell.X, FromIndex, ToIndex);
    // The editor's cell follows as well. SyncEditor then finds it equal to the current cell and
    // keeps the text, and a later post reaches the column in its new place. A negative value means
    // that no cell is held.
    if (FEditorCell.X >= 0) FEditorCell.X = FollowMove(FEditorCell.X, FromIndex, ToIndex);
    // Columns outside the span keep their index and are not repainted here.
    for (int c = std::min(FromIndex, ToIndex); c <= std::max(FromIndex, ToIndex); ++c)
        InvalidateOneColumn(c);
    ColumnWasMoved(FromIndex, ToIndex);
    if (!FColWidths.empty()) ColWidthsWereChanged();
    // Also needed with default widths, where ColWidthsWereChanged is not called and the editor
    // would stay at its old place.
    SyncEditor();
}

void TCustomGridGx::MoveRowTo(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    CheckExtentIndex(FromIndex, TotalRowsCount());
    CheckExtentIndex(ToIndex, TotalRowsCount());
    if (!FRowHeights.empty()) MoveExtentEntry(FRowHeights, FromIndex, ToIndex);
    FCurrentCell.Y = FollowMove(FCurrentCell.Y, FromIndex, ToIndex);
    FAnchorCell.Y = FollowMove(FAnchorCell.Y, FromIndex, ToIndex);
    // Keeps the editor bound to the row it was opened on, as MoveColumnTo does for columns.
    if (FEditorCell.Y >= 0) FEditorCell.Y = FollowMove(FEditorCell.Y, FromIndex, ToIndex);
    for (int r = std::min(FromIndex, ToIndex); r <= std::max(FromIndex, ToIndex); ++r)
        InvalidateOneRow(r);
    RowWasMoved(FromIndex, ToIndex);
    if (!FRowHeights.empty()) RowHeightsWereChanged();
    SyncEditor();
}

void TCustomGridGx::RemoveColumnAt(int Index) {
    // The column is first moved to the last normal place and then cut off by the smaller count, so
    // its width goes with it. Removing B from A B C D gives A C D B and then A C D. Contra columns
    // lie behind that place and are not touched.
    MoveColumnTo(Index, FColsCount - 1);
    SetColsCount(FColsCount - 1);
}

void TCustomGridGx::RemoveRowAt(int Index) {
    // Same two steps as RemoveColumnAt; for the last row the move does nothing and the count alone
    // drops it.
    MoveRowTo(Index, FRowsCount - 1);
    SetRowsCount(FRowsCount - 1);
}
