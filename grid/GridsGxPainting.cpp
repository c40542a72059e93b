// How the base grid paints itself: grid lines per area in colours chosen by TGridLineColorsGx, the
// cells of each area (fixed, frozen, scrolling, contra) through the virtual PaintCell, the gaps
// filled with the control colour, the contra strips kept out of the main area by clipping, and
// right-to-left mirroring. The sizing line and the move marker are painted last, over the cells.
#include "grid/GridsGx.h"

#include "classes/MetaBuilder.h"
#include "gui/ControlPaint.h"
#include "gui/Forms.h"
#include "gui/Graphics.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>

// ---- line colours -------------------------------------------------------------------------------

ORV_META_IMPL(TGridLineColorsGx)
void TGridLineColorsGx::DeclareMeta(meta::Class<TGridLineColorsGx>&) {}

// FGrid is kept as a plain pointer, and each method that reads it tests for null first. Without a
// grid the colours fall back to the explicit settings, or to black and silver.
TGridLineColorsGx::TGridLineColorsGx(TCustomGridGx* Grid) : FGrid(Grid) {}

// clDefault in a setting means "not chosen". Only then does the grid's flat look decide: grey when
// flat, black otherwise.
TColor TGridLineColorsGx::DarkColor() const {
    if (DarkSetting != clDefault) return DarkSetting;
    return FGrid && FGrid->Flat() ? clGray : clBlack;
}

// Silver lines would vanish on a silver grid, so the default turns grey when the grid's own colour
// resolves to silver.
TColor TGridLineColorsGx::BrightColor() const {
    if (BrightSetting != clDefault) return BrightSetting;
    return FGrid && ColorToPixelRGB(FGrid->Color()) == static_cast<TColorRef>(clSilver) ? clGray : clSilver;
}

// FixedColsCount includes the frozen columns, so they are subtracted first. With 3 fixed columns
// of which 1 is frozen, columns 0 and 1 get the dark colour and column 2 the bright one, unless
// the row itself is fixed. The painting code asks once per area, with the area's first cell, so
// one answer colours all the lines of that area.
TColor TGridLineColorsGx::CellLineColor(int Col, int Row) const {
    if (FGrid && (Col < FGrid->FixedColsCount() - FGrid->FrozenColCount() || Row < FGrid->FixedRowsCount()))
        return DarkColor();
    return BrightColor();
}

// Column indexes from ColsCount upward are the contra columns, so the index equal to ColsCount
// names the border between the scrolling cells and the contra strip.
TColor TGridLineColorsGx::VertLineColorAt(int Col) const {
    return FGrid && Col == FGrid->ColsCount() ? ContraVertLineColor() : BrightColor();
}

// The same rule for rows: index RowsCount is the first contra row, and its border takes the contra
// colour.
TColor TGridLineColorsGx::HorzLineColorAt(int Row) const {
    return FGrid && Row == FGrid->RowsCount() ? ContraHorzLineColor() : BrightColor();
}

// Only the last fixed column closes the frozen block. With 3 fixed columns and at least one
// frozen, that is column 2; other columns get the ordinary bright line.
TColor TGridLineColorsGx::FrozenVertLineColor(int Col) const {
    if (FGrid && FGrid->FrozenColCount() > 0 && Col + 1 == FGrid->FixedColsCount()) return FrozenLineColor();
    return BrightColor();
}

TColor TGridLineColorsGx::FrozenHorzLineColor(int) const {
    return BrightColor();
}

// An unset colour follows DarkColor at the time of the call, so a later change of the dark setting
// or of the flat look carries over. The two contra colours fall back the same way.
TColor TGridLineColorsGx::FrozenLineColor() const {
    return FrozenLineSetting != clDefault ? FrozenLineSetting : DarkColor();
}

TColor TGridLineColorsGx::ContraVertLineColor() const {
    return ContraVertLineSetting != clDefault ? ContraVertLineSetting : DarkColor();
}

TColor TGridLineColorsGx::ContraHorzLineColor() const {
    return ContraHorzLineSetting != clDefault ? ContraHorzLineSetting : DarkColor();
}

std::unique_ptr<TGridLineColorsGx> TCustomGridGx::CreateGridLineColors() {
    return std::make_unique<TGridLineColorsGx>(this);
}

// ---- painting -----------------------------------------------------------------------------------

// The strokes of one painting pass: two points per stroke, at most Limit strokes.
struct TCustomGridGx::TDrawLinesInfo {
    // Two consecutive entries form one stroke. DrawLineSet clears and refills this for each set of
    // lines, so the buffer is reused across areas.
    std::vector<TPoint> Points;
    // The point count of each stroke, always 2 here. It has Limit entries, so Points must not grow
    // beyond 2 * Limit.
    std::vector<int> Strokes;
    int Limit = 0;
    // The last column and row whose lines may be drawn; DrawLineSet stops once it steps past them.
    int LastCol = 0;
    int LastRow = 0;
    // Call this before the first DrawGridLines of a pass. Strokes is filled here once for the full
    // limit and is not touched afterwards, whatever number of strokes a set really uses.
    void Reset(int limit, int lastCol, int lastRow) {
        Limit = limit;
        LastCol = lastCol;
        LastRow = lastRow;
        Points.clear();
        Points.reserve(static_cast<size_t>(2 * limit));
        Strokes.assign(static_cast<size_t>(limit), 2);
    }
};

namespace {

bool FixedHorz(TGridOptions o) {
    return o.Contains(goFixedHorzLine);
}
bool FixedVert(TGridOptions o) {
    return o.Contains(goFixedVertLine);
}

} // namespace

// The grid still counts as active while its cell editor is the form's active control; otherwise
// the focused state of the current cell would drop as soon as editing began. Without a parent form
// the window that has the focus decides, and a child of the grid counts as the grid.
bool TCustomGridGx::IsActiveControl() const {
    if (TCustomForm* f = GetParentForm()) {
        TWinControl* a = f->ActiveControl();
        return a == this || (a && FCellEditor && a == FCellEditor);
    }
    TWinControl* focused = FindFocusedControl();
    return focused && (focused == this || ContainsControl(focused));
}

void TCustomGridGx::SetGridOrientation(bool RightToLeft) {
    // Mirroring is done on the coordinates handed to the canvas (cells get screen rectangles).
    FMirrored = RightToLeft;
}

// Takes logical left-to-right coordinates and expects two points per stroke, because PointCount /
// 2 is used as the stroke count. Fewer than two points draw nothing.
void TCustomGridGx::PolyLinesMirrored(const TPoint* Points, const int* Strokes, int PointCount) {
    if (PointCount < 2) return;
    // While painting, strokes are cut to the area being painted (with a margin wider than the
    // pen): a one-row repaint then draws a few short strokes, not every line of the grid across
    // the whole window for the clip to throw away. Only the straight two-point strokes the grid
    // draws are cut; the pixels inside the area stay the same.
    const int strokes = PointCount / 2;
    // Cutting is limited to Paint, which sets FPaintArea, and one stroke with a different point
    // count turns it off for the whole call.
    bool cut = FInPaint;
    for (int i = 0; cut && i < strokes; ++i)
        cut = Strokes[i] == 2;
    // With nothing to mirror or cut, the caller's arrays go straight to the canvas without a copy.
    if (!FMirrored && !cut) {
        Canvas()->PolyPolyline(Points, Strokes, strokes);
        return;
    }
    const int w = ClientWidth();
    // A pen of width 1 gives a margin of 4 pixels, width 3 gives 8. Cut ends therefore lie outside
    // the painted area, where their caps cannot show.
    const int margin = 2 * std::max(FLineWidth, 1) + 2;
    const TRect area = Rect(FPaintArea.Left - margin, FPaintArea.Top - margin, FPaintArea.Right + margin,
                            FPaintArea.Bottom + margin);
    std::vector<TPoint> p;
    p.reserve(static_cast<size_t>(2 * strokes));
    for (int i = 0; i < strokes; ++i) {
        TPoint a = Points[2 * i], b = Points[2 * i + 1];
        if (FMirrored) {
            // Points name pixels, hence the -1: in a client width of 100, X 0 becomes 99 and 99
            // becomes 0. Rectangles are mirrored without it because their right edge is exclusive.
            a.X = w - 1 - a.X;
            b.X = w - 1 - b.X;
        }
        // A horizontal stroke is dropped if its row is outside the area or its span misses the
        // area; otherwise only its X ends are pulled in. The test comes after mirroring because
        // FPaintArea is in screen coordinates.
        if (cut && a.Y == b.Y) {
            if (a.Y < area.Top || a.Y >= area.Bottom || std::max(a.X, b.X) < area.Left ||
                std::min(a.X, b.X) >= area.Right)
                continue;
            a.X = std::clamp(a.X, area.Left, area.Right);
            // Vertical strokes get the same treatment with the axes swapped. A slanted stroke
            // matches neither branch and passes through whole, since clamping its ends would
            // change its slope.
            b.X = std::clamp(b.X, area.Left, area.Right);
        } else if (cut && a.X == b.X) {
            if (a.X < area.Left || a.X >= area.Right || std::max(a.Y, b.Y) < area.Top ||
                std::min(a.Y, b.Y) >= area.Bottom)
                continue;
            a.Y = std::clamp(a.Y, area.Top, area.Bottom);
            b.Y = std::clamp(b.Y, area.Top, area.Bottom);
        }
        p.push_back(a);
        p.push_back(b);
    }
    // Every stroke may have been cut away, which is common when a small area is repainted.
    if (p.empty()) return;
    // The caller's Strokes array still fits after strokes were dropped: dropping happens only when
    // all entries are 2, so the leading entries serve the survivors.
    Canvas()->PolyPolyline(p.data(), Strokes, static_cast<int>(p.size()) / 2);
}

// Mirrors a connected line of Count points on a copy, leaving the caller's points alone. Unlike
// PolyLinesMirrored it does not cut to the painted area.
void TCustomGridGx::PolylineMirrored(const TPoint* Points, int Count) {
    if (!FMirrored) {
        Canvas()->Polyline(Points, Count);
        return;
    }
    const int w = ClientWidth();
    std::vector<TPoint> p(Points, Points + Count);
    for (TPoint& pt : p)
        pt.X = w - 1 - pt.X;
    Canvas()->Polyline(p.data(), Count);
}

void TCustomGridGx::SetLinePen(TColor Color) {
    TPen* pen = Canvas()->Pen();
    pen->SetStyle(psSolid);
    pen->SetMode(pmCopy);
    pen->SetWidth(FLineWidth);
    pen->SetColor(Color);
    // Flat caps make a wide line end exactly at its end points; round or square caps would run on
    // into the neighbouring area.
    if (FLineWidth > 1) {
        pen->SetEndCap(pecFlat);
        pen->SetJoinStyle(pjsMiter);
    }
}

// Goes through PolyLinesMirrored, so single separators are mirrored and cut by the same rules as
// the grid lines. The pen is left set to Color.
void TCustomGridGx::DrawSegment(int X1, int Y1, int X2, int Y2, TColor Color) {
    SetLinePen(Color);
    const TPoint pts[2] = {TPoint(X1, Y1), TPoint(X2, Y2)};
    const int strokes[1] = {2};
    PolyLinesMirrored(pts, strokes, 2);
}

// Major 0 walks along the columns and produces vertical lines, Major 1 walks along the rows and
// produces horizontal ones. Lines that are switched off are still drawn, in OffColor: the gap
// between cells belongs to no cell, so nothing else would paint it.
void TCustomGridGx::DrawLineSet(const AxisLayout& Axis, const TRect& Bounds, int StartCell, int Major,
                                int LastCell, bool UseOn, TColor OnColor, TColor OffColor,
                                TDrawLinesInfo& Info) {
    if (Axis.LineGap == 0) return;
    SetLinePen(UseOn ? OnColor : OffColor);
    const int majorStart = Major == 0 ? Bounds.Left : Bounds.Top;
    const int majorEnd = Major == 0 ? Bounds.Right : Bounds.Bottom;
    const int minorStart = Major == 0 ? Bounds.Top : Bounds.Left;
    const int minorEnd = Major == 0 ? Bounds.Bottom : Bounds.Right;
    const int lastAllowed = majorEnd + Axis.LineGap;
    int cell = StartCell;
    // The line runs through the middle of the gap behind its cell. With a start of 0, a first
    // extent of 64 and a gap of 1 it lies at 64; a next extent of 50 moves it by 51 to 115.
    int line = majorStart + Axis.Extent(cell) + Axis.LineGap / 2;
    Info.Points.clear();
    // The limits are tested after a line has been added, so the line behind StartCell is emitted
    // in every case.
    while (true) {
        if (Major == 0) {
            Info.Points.emplace_back(line, minorStart);
            Info.Points.emplace_back(line, minorEnd);
        } else {
            Info.Points.emplace_back(minorStart, line);
            Info.Points.emplace_back(minorEnd, line);
        }
        ++cell;
        // A hidden cell has an extent that cancels its gap, such as -1 with a gap of 1. It takes
        // no room, so its line would fall on the one before it.
        while (cell <= LastCell && Axis.Extent(cell) + Axis.LineGap <= 0)
            ++cell;
        line += Axis.Extent(cell) + Axis.LineGap;
        // The last condition keeps the number of strokes within the entries of Info.Strokes, which
        // PolyLinesMirrored reads in parallel.
        if (line > lastAllowed || cell > LastCell || static_cast<int>(Info.Points.size()) >= 2 * Info.Limit)
            break;
    }
    PolyLinesMirrored(Info.Points.data(), Info.Strokes.data(), static_cast<int>(Info.Points.size()));
}

// The set drawn second wins at the crossings, so the order depends on HorzOn. With horizontal
// lines off, their background-coloured strokes go first and the vertical lines stay unbroken; with
// them on, the vertical set goes first, which may be the background-coloured one.
void TCustomGridGx::DrawGridLines(const GridLayout& L, bool HorzOn, bool VertOn, int StartCol, int StartRow,
                                  const TRect& Bounds, TColor OnColor, TColor OffColor,
                                  TDrawLinesInfo& Info) {
    if (Bounds.Width() == 0 || Bounds.Height() == 0) return;
    if (HorzOn) {
        DrawLineSet(L.Cols, Bounds, StartCol, 0, Info.LastCol, VertOn, OnColor, OffColor, Info);
        DrawLineSet(L.Rows, Bounds, StartRow, 1, Info.LastRow, HorzOn, OnColor, OffColor, Info);
    } else {
        DrawLineSet(L.Rows, Bounds, StartRow, 1, Info.LastRow, HorzOn, OnColor, OffColor, Info);
        DrawLineSet(L.Cols, Bounds, StartCol, 0, Info.LastCol, VertOn, OnColor, OffColor, Info);
    }
}

// Takes logical coordinates and mirrors them itself. In a width of 100, the span 10 to 30 becomes
// 70 to 90. An empty rectangle is normal here: it means that the cells leave no gap to fill.
void TCustomGridGx::FillArea(const TRect& R, TColor Color) {
    if (IsRectEmpty(R)) return;
    TRect r = R;
    if (FMirrored) r = Rect(ClientWidth() - R.Right, R.Top, ClientWidth() - R.Left, R.Bottom);
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color);
    Canvas()->FillRect(r);
}

// R must already be in screen coordinates. The first test rejects cells outside the painted
// rectangle; RectVisible then asks the canvas's clip region, which also drops cells hidden by the
// contra clipping.
bool TCustomGridGx::CellAreaVisible(const TRect& R) {
    TRect i;
    return IntersectRect(i, R, FPaintArea) && Canvas()->RectVisible(R);
}

// Paints cells from StartCol and StartRow at the given pixel position until the stop position or
// the last index is reached. The start and stop values are logical; mirroring happens per cell.
// Included is the base state of the whole block, to which focus and selection are added cell by
// cell.
void TCustomGridGx::DrawCellBlock(const GridLayout& L, int StartCol, int StartRow, int StartX, int StartY,
                                  int StopX, int StopY, TGridDrawState Included, bool Contra) {
    // Contra cells have indexes beyond FColsCount and FRowsCount, so the limits must be widened
    // for them. Ordinary blocks stop before the contra indexes even if there is room left.
    const int colLimit = Contra ? TotalColsCount() : FColsCount;
    const int rowLimit = Contra ? TotalRowsCount() : FRowsCount;
    const bool active = !Contra && IsActiveControl();
    const GridCellRange sel = SelectedRange();
    const int w = ClientWidth();
    int top = StartY;
    for (int row = StartRow; top < StopY && row < rowLimit; ++row) {
        const int height = L.Rows.Extent(row);
        int left = StartX;
        for (int col = StartCol; left < StopX && col < colLimit; ++col) {
            const int width = L.Cols.Extent(col);
            // Hidden cells are not painted, but left and top still advance below. An extent of -1
            // with a gap of 1 adds 0, so the next cell takes the same place.
            if (width > 0 && height > 0) {
                TRect r = Rect(left, top, left + width, top + height);
                if (FMirrored) r = Rect(w - r.Right, r.Top, w - r.Left, r.Bottom);
                if (CellAreaVisible(r)) {
                    TGridDrawState state = Included;
                    const bool focused = active && col == FCurrentCell.X && row == FCurrentCell.Y;
                    if (focused) state << gdFocused;
                    if (!Contra && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom)
                        state << gdSelected;
                    // The focused cell is left out while it is being edited, so neither its
                    // background nor its content is painted beneath the editor.
                    if (!(focused && FGridOptions.Contains(goEditing) && FEditingActive)) {
                        if (FCellBackgroundFill) {
                            Canvas()->Brush()->SetStyle(bsSolid);
                            // The block's base state picks the background: frozen cells come
                            // without gdFixed and so get the grid's own colour, not the fixed one.
                            Canvas()->Brush()->SetColor(state.Contains(gdFixed) ? FFixedColor : Color());
                            Canvas()->FillRect(r);
                        }
                        // PaintCell is virtual and may draw beyond its rectangle. The clip holds
                        // it to the cell, and RestoreDC lifts that clip before the next cell.
                        const int saved = Canvas()->SaveDC();
                        Canvas()->IntersectClipRect(r);
                        PaintCell(col, row, r, state);
                        Canvas()->RestoreDC(saved);
                    }
                }
            }
            left += width + L.Cols.LineGap;
        }
        top += height + L.Rows.LineGap;
    }
}

void TCustomGridGx::Paint() {
    if (FScrollRangePending) UpdateScrollBarsRange();
    // The flag lets PolyLinesMirrored cut strokes and keeps PaintWholeGrid from replacing the
    // FPaintArea chosen below with the full paint rectangle.
    FInPaint = true;
    try {
        // A few separate parts (two rows far apart after a one-row scroll) paint one by one, each
        // clipped to itself, instead of every cell between them.
        const std::vector<TRect> parts = ControlPaintRects(this);
        // Each part costs a full pass with its own layout calculation, so more than eight parts
        // are painted in one pass over their common rectangle.
        if (parts.size() > 1 && parts.size() <= 8) {
            TCanvas* cv = Canvas();
            for (const TRect& part : parts) {
                const int saved = cv->SaveDC();
                // The guard takes the part's clip off again even if painting throws, so the next
                // part is not clipped to the previous one.
                const TScopeExit restore([cv, saved] { cv->RestoreDC(saved); });
                cv->IntersectClipRect(part);
                FPaintArea = part;
                PaintWholeGrid();
            }
            // The overlay and PaintOverCells run once for the whole paint, so the area goes back
            // from the last part to the full rectangle.
            FPaintArea = ControlPaintRect(this);
        } else {
            FPaintArea = ControlPaintRect(this);
            PaintWholeGrid();
        }
        if (FOverlayShown) DrawOverlay();
        PaintOverCells();
    } catch (...) {
        // If the flag stayed set, a later direct call of PaintWholeGrid would work with a stale
        // FPaintArea.
        FInPaint = false;
        throw;
    }
    FInPaint = false;
}

// One pass over the current FPaintArea: the lines of the five main areas, then their cells, then
// the unused space, and at last the contra strips. It can also run outside Paint, in which case it
// fetches the area itself.
void TCustomGridGx::PaintWholeGrid() {
    if (PaintLocked()) return;
    if (!FInPaint) FPaintArea = ControlPaintRect(this);
    if (UseRightToLeftAlignment()) SetGridOrientation(true);
    const GridLayout L = CalcGridLayout();
    const AxisLayout& c = L.Cols;
    const AxisLayout& r = L.Rows;
    const int w = ClientWidth();
    TCanvas* cv = Canvas();
    const bool contra = FContraColCount > 0 || FContraRowCount > 0;
    TRegion savedClip;
    bool hadClip = false;
    if (contra) {
        // The existing clip may be the part set by Paint, so it is remembered here and put back
        // before the strips are drawn. A false result means there was no clip region, and passing
        // nullptr later removes ours.
        hadClip = cv->GetClipRgn(savedClip);
        cv->IntersectClipRect(FMirrored ? Rect(w - c.ContraStart, 0, w, r.ContraStart)
                                        : Rect(0, 0, c.ContraStart, r.ContraStart));
    }
    const TGridOptions o = FGridOptions;
    const int firstCol = FTopLeftCell.X, firstRow = FTopLeftCell.Y;
    TGridLineColorsGx* lc = FGridLineColors.get();
    if (c.LineGap > 0 || r.LineGap > 0) {
        TDrawLinesInfo info;
        // One buffer serves both directions, so it is sized for the longer one. With first column
        // 5, last full column 20 and 2 fixed columns the count is 17, plus 3 makes 20 strokes,
        // unless the rows need more.
        info.Reset(std::max(c.LastFullCell - firstCol + FFixedColsCount,
                            r.LastFullCell - firstRow + FFixedRowsCount) +
                       3,
                   c.LastFullCell, r.LastFullCell);
        // The areas follow in this order: the fixed corner, the fixed rows above the scrolling
        // columns, the fixed columns, the frozen columns and the scrolling cells. All but the last
        // obey the fixed line options, the frozen area included.
        DrawGridLines(L, FixedHorz(o), FixedVert(o), 0, 0, Rect(0, 0, c.FixedEnd, r.FixedEnd),
                      lc->CellLineColor(0, 0), FFixedColor, info);
        DrawGridLines(L, FixedHorz(o), FixedVert(o), firstCol, 0,
                      Rect(c.FixedEnd, 0, c.ScrollEnd, r.FixedEnd), lc->CellLineColor(firstCol, 0),
                      FFixedColor, info);
        DrawGridLines(L, FixedHorz(o), FixedVert(o), 0, firstRow,
                      Rect(0, r.FixedEnd, c.FrozenStart, r.ScrollEnd), lc->CellLineColor(0, firstRow),
                      FFixedColor, info);
        const int frozenFirst = FFixedColsCount - FFrozenColCount;
        // The area ends one pixel before FixedEnd because that pixel column belongs to the frozen
        // edge, which is drawn separately in its own colour.
        DrawGridLines(L, FixedHorz(o), FixedVert(o), frozenFirst, firstRow,
                      Rect(c.FrozenStart, r.FixedEnd, c.FixedEnd - 1, r.ScrollEnd),
                      lc->CellLineColor(frozenFirst, firstRow), FFixedColor, info);
        if (FFrozenColCount > 0)
            DrawSegment(c.FixedEnd - 1, r.FixedEnd, c.FixedEnd - 1, r.ScrollEnd,
                        lc->FrozenVertLineColor(FFixedColsCount - 1));
        DrawGridLines(L, o.Contains(goHorzLine), o.Contains(goVertLine), firstCol, firstRow,
                      Rect(c.FixedEnd, r.FixedEnd, c.ScrollEnd, r.ScrollEnd),
                      lc->CellLineColor(firstCol, firstRow), Color(), info);
    }
    DrawCellBlock(L, 0, 0, 0, 0, c.FixedEnd, r.FixedEnd, TGridDrawState{gdFixed}, false);
    DrawCellBlock(L, firstCol, 0, c.FixedEnd - FColPixelOffset, 0, c.ScrollEnd, r.FixedEnd,
                  TGridDrawState{gdFixed}, false);
    DrawCellBlock(L, 0, firstRow, 0, r.FixedEnd, c.FrozenStart, r.ScrollEnd, TGridDrawState{gdFixed}, false);
    // Frozen columns scroll with the rows but not with the columns: they start at firstRow, yet at
    // a fixed column index. They carry no gdFixed, so they look like data cells.
    DrawCellBlock(L, FFixedColsCount - FFrozenColCount, firstRow, c.FrozenStart, r.FixedEnd, c.FixedEnd,
                  r.ScrollEnd, TGridDrawState(), false);
    DrawCellBlock(L, firstCol, firstRow, c.FixedEnd - FColPixelOffset, r.FixedEnd, c.ScrollEnd, r.ScrollEnd,
                  TGridDrawState(), false);
    // The first fill covers the space to the right of the last column down to ScrollEnd, the
    // second everything below the last row at full width. Together they form an L without overlap.
    FillArea(Rect(c.ScrollEnd, 0, c.ScrollLimit, r.ScrollEnd), Color());
    FillArea(Rect(0, r.ScrollEnd, c.ScrollLimit, r.ScrollLimit), Color());
    // The strips lie outside the clip of the main area, so it has to go before PaintContraAreas
    // runs.
    if (contra) cv->SelectClipRgn(hadClip ? &savedClip : nullptr);
    PaintContraAreas(L);
    // Mirroring stays on through the strips and is off again when Paint goes on to the overlay.
    if (FMirrored) SetGridOrientation(false);
}

// Paints the contra rows at the bottom and the contra columns at the side, lines first and cells
// after them. It relies on FMirrored and on the layout of the running pass, and it expects the
// main area's clip to be lifted.
void TCustomGridGx::PaintContraAreas(const GridLayout& L) {
    const AxisLayout& c = L.Cols;
    const AxisLayout& r = L.Rows;
    if (FContraColCount == 0 && FContraRowCount == 0) return;
    const TGridOptions o = FGridOptions;
    TGridLineColorsGx* lc = FGridLineColors.get();
    const int firstCol = FTopLeftCell.X, firstRow = FTopLeftCell.Y;
    const int frozenFirst = FFixedColsCount - FFrozenColCount;
    const int w = ClientWidth();
    TCanvas* cv = Canvas();
    TDrawLinesInfo info;
    // The last indexes now include the contra cells; with the main area's limits DrawLineSet would
    // stop behind the first contra line. The contra counts join the size for the same reason.
    info.Reset(std::max({c.LastFullCell - firstCol + FFixedColsCount,
                         r.LastFullCell - firstRow + FFixedRowsCount, FContraColCount, FContraRowCount}) +
                   3,
               TotalColsCount() - 1, TotalRowsCount() - 1);
    const bool lines = c.LineGap > 0 || r.LineGap > 0;
    // 1. Lines of the contra rows.
    if (FContraRowCount > 0 && lines) {
        // The pixel row at ContraStart is kept for the separator line, so lines and cells of the
        // strip begin one pixel lower.
        const int top = r.ContraStart + 1, bottom = r.ClientExtent;
        DrawGridLines(L, FixedHorz(o), FixedVert(o), 0, FRowsCount, Rect(0, top, c.FrozenStart, bottom),
                      lc->CellLineColor(0, FRowsCount), FFixedColor, info);
        DrawGridLines(L, FixedHorz(o), FixedVert(o), frozenFirst, FRowsCount,
                      Rect(c.FrozenStart, top, c.FixedEnd - 1, bottom),
                      lc->CellLineColor(frozenFirst, FRowsCount), FFixedColor, info);
        if (FFrozenColCount > 0)
            DrawSegment(c.FixedEnd - 1, top, c.FixedEnd - 1, bottom,
                        lc->FrozenVertLineColor(FFixedColsCount - 1));
        // The separator is drawn in two pieces, here under the fixed columns and below under the
        // scrolling ones. Index FRowsCount makes HorzLineColorAt return the contra colour for
        // both.
        if (r.LineGap > 0)
            DrawSegment(0, r.ContraStart, c.FixedEnd, r.ContraStart, lc->HorzLineColorAt(FRowsCount));
        DrawGridLines(L, o.Contains(goHorzLine), o.Contains(goVertLine), firstCol, FRowsCount,
                      Rect(c.FixedEnd, top, c.ScrollEnd, bottom), lc->CellLineColor(firstCol, FRowsCount),
                      Color(), info);
        if (r.LineGap > 0)
            DrawSegment(c.FixedEnd, r.ContraStart, c.ScrollEnd, r.ContraStart,
                        lc->HorzLineColorAt(FRowsCount));
    }
    // 2. Lines of the contra columns.
    if (FContraColCount > 0 && lines) {
        // As with the rows, the pixel column at ContraStart is left to the separator.
        const int left = c.ContraStart + 1, right = c.ClientExtent;
        DrawGridLines(L, FixedHorz(o), FixedVert(o), FColsCount, 0, Rect(left, 0, right, r.FixedEnd),
                      lc->CellLineColor(FColsCount, 0), FFixedColor, info);
        if (c.LineGap > 0)
            DrawSegment(c.ContraStart, 0, c.ContraStart, r.FixedEnd, lc->VertLineColorAt(FColsCount));
        DrawGridLines(L, o.Contains(goHorzLine), o.Contains(goVertLine), FColsCount, firstRow,
                      Rect(left, r.FixedEnd, right, r.ScrollEnd), lc->CellLineColor(FColsCount, firstRow),
                      Color(), info);
        if (c.LineGap > 0)
            DrawSegment(c.ContraStart, r.FixedEnd, c.ContraStart, r.ScrollEnd,
                        lc->VertLineColorAt(FColsCount));
    }
    // 3. The corner.
    if (FContraColCount > 0 && FContraRowCount > 0 && lines) {
        // The corner belongs to both strips and is drawn on its own, using the line options of the
        // scrolling cells.
        DrawGridLines(L, o.Contains(goHorzLine), o.Contains(goVertLine), FColsCount, FRowsCount,
                      Rect(c.ContraStart + 1, r.ContraStart + 1, c.ClientExtent, r.ClientExtent),
                      lc->CellLineColor(FColsCount, FRowsCount), Color(), info);
        // These two segments carry the separators on through the corner, from ContraStart to the
        // client edge, in the same contra colours as the pieces before.
        if (c.LineGap > 0)
            DrawSegment(c.ContraStart, r.ContraStart, c.ContraStart, r.ClientExtent,
                        lc->ContraVertLineColor());
        if (r.LineGap > 0)
            DrawSegment(c.ContraStart, r.ContraStart, c.ClientExtent, r.ContraStart,
                        lc->ContraHorzLineColor());
    }
    // 4. Cells of the contra rows.
    if (FContraRowCount > 0) {
        const int top = r.ContraStart + 1, bottom = r.ClientExtent;
        TRegion saved;
        bool hadClip = false;
        // With contra columns present, a partly visible last scrolling column would run into the
        // corner. The clip ends at ScrollEnd, and the previous clip is put back once the three
        // blocks are done.
        if (FContraColCount > 0) {
            hadClip = cv->GetClipRgn(saved);
            cv->IntersectClipRect(FMirrored ? Rect(w - c.ScrollEnd, r.ContraStart, w, bottom)
                                            : Rect(0, r.ContraStart, c.ScrollEnd, bottom));
        }
        DrawCellBlock(L, 0, FRowsCount, 0, top, c.FrozenStart, bottom, TGridDrawState{gdFixed}, true);
        DrawCellBlock(L, frozenFirst, FRowsCount, c.FrozenStart, top, c.FixedEnd, bottom, TGridDrawState(),
                      true);
        DrawCellBlock(L, firstCol, FRowsCount, c.FixedEnd - FColPixelOffset, top, c.ScrollEnd, bottom,
                      TGridDrawState(), true);
        if (FContraColCount > 0) cv->SelectClipRgn(hadClip ? &saved : nullptr);
    }
    // 5. Cells of the contra columns.
    if (FContraColCount > 0) {
        const int left = c.ContraStart + 1, right = c.ClientExtent;
        TRegion saved;
        bool hadClip = false;
        // The same precaution for the other direction: a partly visible last row must not reach
        // down into the contra rows.
        if (FContraRowCount > 0) {
            hadClip = cv->GetClipRgn(saved);
            cv->IntersectClipRect(FMirrored ? Rect(0, 0, w - c.ContraStart, r.ScrollEnd)
                                            : Rect(c.ContraStart, 0, w, r.ScrollEnd));
        }
        // The contra columns' cells beside the fixed rows are headers and get gdFixed; those
        // beside the scrolling rows are painted as data cells.
        DrawCellBlock(L, FColsCount, 0, left, 0, right, r.FixedEnd, TGridDrawState{gdFixed}, true);
        DrawCellBlock(L, FColsCount, firstRow, left, r.FixedEnd, right, r.ScrollEnd, TGridDrawState(), true);
        if (FContraRowCount > 0) cv->SelectClipRgn(hadClip ? &saved : nullptr);
    }
    // 6. The corner cells.
    if (FContraColCount > 0 && FContraRowCount > 0)
        DrawCellBlock(L, FColsCount, FRowsCount, c.ContraStart + 1, r.ContraStart + 1, c.ClientExtent,
                      r.ClientExtent, TGridDrawState(), true);
    // 7. The strips' parts beyond the scrolling cells.
    if (FContraColCount > 0)
        FillArea(Rect(c.ContraStart, r.ScrollEnd, c.ClientExtent, r.ScrollLimit), Color());
    // When the scrolling columns end before the contra columns begin, the contra rows have a hole
    // between the two, which is filled here. The fill above does the same for the contra columns
    // below the last row.
    if (FContraRowCount > 0)
        FillArea(Rect(c.ScrollEnd, r.ContraStart, c.ContraStart, r.ClientExtent), Color());
}
