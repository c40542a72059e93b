// Cell painting of the grid printer: the one text writer of all printed text, data and footer
// cells with their colours and check boxes, the printer's own footer sums and counts, the data
// row height and the grid lines of a page.
#include "gridprint/PrnDbggxComposer.h"

#include "db/Field.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxFooters.h"
#include "grid/DBGridGxNumberCells.h"
#include "grid/DBGridGxText.h"
#include "grid/FooterFigures.h"
#include "gui/ClassicEdges.h"
#include "gui/DrawTextEx.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <cmath>
#include <optional>

int TGridPageComposer::WriteCellText(const TRect& rect, bool fill, int hInset, int vInset, const String& text,
                                     TAlignment alignment, TTextLayout layout, bool wordWrap,
                                     bool endEllipsis, int leftMargin, int rightMargin, bool measureOnly,
                                     bool clip) {
    bool rtl = FGrid->UseRightToLeftAlignment();
    if (rtl) MirrorCellTextPlacement(alignment, leftMargin, rightMargin);
    TRect tr(rect.Left + hInset, rect.Top + vInset, rect.Right - hInset, rect.Bottom - vInset);
    Cardinal base = DT_NOPREFIX | DT_EXPANDTABS | (wordWrap ? Cardinal(DT_WORDBREAK) : 0u);
    if (measureOnly) {
        TRect m = tr;
        m.Bottom = m.Top;
        int h = text.empty() ? 0 : FCanvas->DrawText(text, m, base | DT_CALCRECT);
        return h + FCanvas->TextMetrics().tmExternalLeading + 2 * vInset;
    }
    if (fill) {
        FCanvas->FillRect(rect);
    }
    if (text.empty()) return 0;
    Cardinal flags = base | (endEllipsis ? Cardinal(DT_END_ELLIPSIS) : 0u);
    if (alignment == taRightJustify) flags |= DT_RIGHT;
    if (alignment == taCenter) flags |= DT_CENTER;
    // The text runs between the margins (negative ones widen it beyond the rect, which still
    // clips); centre and bottom layouts move its top down.
    int top = tr.Top;
    if (layout == tlCenter || layout == tlBottom) {
        TRect m(tr.Left + leftMargin, tr.Top, tr.Right - rightMargin, tr.Top);
        int h = FCanvas->DrawText(text, m, (flags & ~DT_END_ELLIPSIS) | DT_CALCRECT);
        top = layout == tlCenter ? tr.Top + tr.Height() / 2 - h / 2 : tr.Bottom - h;
    }
    if (hInset > 0) ++tr.Bottom;
    int bkMode = FCanvas->SetBkMode(TRANSPARENT);
    TRect box(tr.Left, top, tr.Right, tr.Bottom);
    if (!clip) {
        TRect area(tr.Left + leftMargin, top, tr.Right - rightMargin, tr.Bottom);
        FCanvas->DrawText(text, area, flags | DT_NOCLIP);
    } else if (leftMargin == 0 && rightMargin == 0 && top >= tr.Top) {
        FCanvas->DrawText(text, box, flags); // each text output clips itself
    } else {
        TDrawTextParams margins{leftMargin, rightMargin};
        DrawTextEx(FCanvas, text, box, flags, &margins);
    }
    FCanvas->SetBkMode(bkMode);
    return 0;
}

int TGridPageComposer::RowHeight() {
    SetFont(FGrid->Font());
    if (FGrid->RowHeight() == 0 && FGrid->RowLines() == 0) return FCanvas->TextHeight("Wg") + 2 * FVPad;
    TTextMetric tm = FCanvas->TextMetrics();
    return FGrid->RowLines() * (tm.tmHeight + tm.tmExternalLeading) + Round(FGrid->RowHeight() * FScaleY);
}

void TGridPageComposer::AddLine(std::vector<TPoint> points, bool title) {
    auto& pts = title ? FTitlePoints : FRowPoints;
    auto& counts = title ? FTitleCounts : FRowCounts;
    pts.insert(pts.end(), points.begin(), points.end());
    counts.push_back(static_cast<int>(points.size()));
}

void TGridPageComposer::DrawLines() {
    FCanvas->Pen()->SetWidth(FLineWidth);
    FCanvas->Pen()->SetColor(clBlack);
    if (!FRowCounts.empty())
        FCanvas->PolyPolyline(FRowPoints.data(), FRowCounts.data(), static_cast<int>(FRowCounts.size()));
    FRowPoints.clear();
    FRowCounts.clear();
}

void TGridPageComposer::DrawCheckBox(const TRect& textRect, TCheckBoxState state) {
    int w = std::min(textRect.Width(), static_cast<int>(13 * FScaleX));
    int h = std::min(textRect.Height(), static_cast<int>(13 * FScaleY));
    int x = (textRect.Left + textRect.Right - w) / 2;
    int y = (textRect.Top + textRect.Bottom - h) / 2;
    unsigned kind = state == cbGrayed    ? DFCS_BUTTON3STATE | DFCS_CHECKED
                    : state == cbChecked ? DFCS_BUTTONCHECK | DFCS_CHECKED
                                         : DFCS_BUTTONCHECK;
    DrawFrameControl(FCanvas, TRect(x, y, x + w, y + h), DFC_BUTTON, kind);
}

namespace {

// The rectangle with its top moved down by drop.
TRect Lowered(const TRect& rect, int drop) {
    return TRect(rect.Left, rect.Top + drop, rect.Right, rect.Bottom);
}

} // namespace

int TGridPageComposer::PaintCell(int col, const TRect& rect, const TRowCursor& c, int rowInBand,
                                 bool measure) {
    (void)rowInBand;
    if (c.End) return 0;
    TColumnGx* column = FColumns[static_cast<size_t>(col)];
    bool colored = FOwner.HasOption(pghColored);
    bool stretch = FOwner.HasOption(pghRowAutoStretch);
    TRect textRect(rect.Left + FHPad, rect.Top + FVPad, rect.Right - FHPad, rect.Bottom - FVPad);
    int height = 0;
    bool measuring = measure || FCounting;
    auto fillBackground = [&] {
        if (!measure && !FCounting && FCanvas->Brush()->Color() != clWhite) {
            FCanvas->Brush()->SetStyle(bsSolid);
            FCanvas->FillRect(rect);
        }
    };
    auto wordWrapFor = [&] {
        if (measure) return stretch;
        TTextMetric tm = FCanvas->TextMetrics();
        return stretch || FRowHeight > tm.tmHeight + tm.tmExternalLeading + 2 * FVPad;
    };
    if (c.IsRecord) {
        SetFont(column->Font());
        TColCellParamsGx params;
        column->InitCellParams(&params);
        params.Font = FCanvas->Font();
        params.Background = colored ? column->Color() : clWhite;
        column->GetColCellParams(false, &params);
        FCanvas->Brush()->SetColor(params.Background);
        fillBackground();
        if (column->GetCellKind() == 5 && !measuring) {
            DrawCheckBox(textRect, params.CheckState);
        } else {
            // A number too wide for its cell prints whole in a smaller font, never cut into another
            // number; its row is measured as it prints.
            int drop = 0;
            const String text = ColumnShowsNumbers(column)
                                    ? FitFigure(params.Text, textRect.Width(), column->Layout(), drop)
                                    : params.Text;
            const TRect placed = Lowered(textRect, measuring ? 0 : drop);
            height = WriteCellText(placed, false, 0, 0, text, params.Alignment, column->Layout(),
                                   wordWrapFor(), column->EndEllipsis(), 0, 0, measuring);
        }
        height += 2 * FVPad;
    } else {
        TPrintFooterCell f = FOwner.FooterCell(column, c.FooterRow);
        String text =
            f.ValueType == fvtSum || f.ValueType == fvtCount ? FooterText(c.FooterRow, col) : f.ShownText;
        SetFont(f.Font ? f.Font : FGrid->FooterFont());
        FCanvas->Brush()->SetColor(colored ? f.Color : clWhite);
        fillBackground();
        int drop = 0;
        if (FooterIsFigure(f, column)) text = FitFigure(text, textRect.Width(), column->Layout(), drop);
        height = WriteCellText(Lowered(textRect, measuring ? 0 : drop), false, 0, 0, text, f.Alignment,
                               column->Layout(), wordWrapFor(), f.EndEllipsis, 0, 0, measuring) +
                 2 * FVPad;
    }
    if (!measure && !FCounting) {
        bool first = FGrid->UseRightToLeftAlignment()
                         ? col == static_cast<int>(FColumns.size()) - 1 ||
                               std::find(FGroupEnds.begin(), FGroupEnds.end(), col) != FGroupEnds.end()
                         : rect.Left == FLeft || rect.Right == FRight;
        if (first && !FGrid->UseRightToLeftAlignment())
            AddLine({{rect.Left, rect.Top},
                     {rect.Left, rect.Bottom},
                     {rect.Right, rect.Bottom},
                     {rect.Right, rect.Top}},
                    false);
        else if (first)
            AddLine({{rect.Right, rect.Top},
                     {rect.Right, rect.Bottom},
                     {rect.Left, rect.Bottom},
                     {rect.Left, rect.Top}},
                    false);
        else
            AddLine({{rect.Left, rect.Bottom}, {rect.Right, rect.Bottom}, {rect.Right, rect.Top}}, false);
    }
    FCanvas->Brush()->SetStyle(bsClear);
    return height;
}

TField* TGridPageComposer::FooterField(const TPrintFooterCell& f, TColumnGx* column) {
    const String& name = f.FieldName.empty() ? column->FieldName() : f.FieldName;
    return name.empty() ? nullptr : FDataSet->FindField(name);
}

void TGridPageComposer::ClearFooters() {
    const size_t n = static_cast<size_t>(FFooterRows) * FColumns.size();
    FFooterTotals.assign(n, TFooterTotal());
    FFooterUnits.assign(n, TFooterUnits());
}

// The printer sums and counts exactly the records it prints, in Currency units, as the grid's own
// footer does (grid/FooterFigures.h): money as the column shows it, and the units of each sum. A
// total that leaves Currency's range is lost, never wrapped round into another number.
void TGridPageComposer::AccumulateFooters() {
    for (int row = 0; row < FFooterRows; ++row)
        for (size_t i = 0; i < FColumns.size(); ++i) {
            TPrintFooterCell f = FOwner.FooterCell(FColumns[i], row);
            if (f.ValueType != fvtSum && f.ValueType != fvtCount) continue;
            TField* field = FooterField(f, FColumns[i]);
            if (!field) continue;
            const size_t at = static_cast<size_t>(row) * FColumns.size() + i;
            std::optional<Currency> figure = Currency::FromRaw(10000); // a record counted
            if (f.ValueType == fvtSum) {
                if (const TField* unit =
                        f.UnitFieldName.empty() ? nullptr : FDataSet->FindField(f.UnitFieldName))
                    FFooterUnits[at].Count(TFooterUnits::UnitOf(unit), 1);
                if (field->IsNull()) continue;
                // A money field's amount as the rows show it (they show the field summed unless the
                // footer names another); a number's rounded as Currency rounds.
                const bool own = f.FieldName.empty() || SameText(f.FieldName, FColumns[i]->FieldName());
                figure =
                    IsMoneyAmountField(field)
                        ? ShownMoney(field, own ? FColumns[i]->DisplayFormat() : String())
                        : FooterFigure(std::nearbyint(static_cast<long double>(field->AsFloat()) * 10000.0L));
            }
            FFooterTotals[at].Count(figure, 1);
        }
}

String TGridPageComposer::FooterText(int footerRow, int col) {
    TColumnGx* column = FColumns[static_cast<size_t>(col)];
    TPrintFooterCell f = FOwner.FooterCell(column, footerRow);
    const size_t at = static_cast<size_t>(footerRow) * FColumns.size() + static_cast<size_t>(col);
    // A total beyond what a footer holds prints nothing.
    const std::optional<Currency> value = FFooterTotals[at].Sum();
    if (!value) return String();
    // Written as the grid's own footer writes the total, so a money sum prints "￥62,706.83".
    if (f.ValueType == fvtCount) return FooterCountText(f.DisplayFormat, *value);
    // Figures of several units add up to no total, as on the grid.
    if (!FFooterUnits[at].OneUnit()) return String();
    TField* field = FooterField(f, column);
    if (!field) return String();
    return FooterAggregateText(field, f.DisplayFormat, *value);
}
