// Figures of the printed grid, every one printed whole: a figure too wide for its cell prints in a
// smaller font, as the report's figures do, down to a legible floor (MinFigurePoints on paper,
// through the page's scaling); a column whose widest figure would not fit even then is widened
// before the page is laid out, so that the figure prints at the floor instead of as a mark or cut.
#include "gridprint/PrnDbggxComposer.h"

#include "db/Field.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxNumberCells.h"
#include "grid/DBGridGxText.h"

#include <climits>
#include <cmath>

bool TGridPageComposer::FooterIsFigure(const TPrintFooterCell& f, TColumnGx* column) {
    return f.ValueType == fvtSum || f.ValueType == fvtAvg || f.ValueType == fvtCount ||
           (f.ValueType == fvtFieldValue && dynamic_cast<TNumericField*>(FooterField(f, column)));
}

// The canvas's character height that prints MinFigurePoints high on paper when the page is drawn
// at pageScale (below 1 where the grid is made smaller to fit the page's width).
int TGridPageComposer::FigureFloor(double pageScale) {
    const int onPaper = FigureCharHeight(MinFigurePoints, FCanvas->Font()->PixelsPerInch());
    return static_cast<int>(std::ceil(onPaper / std::max(pageScale, 1e-3)));
}

String TGridPageComposer::FitFigure(const String& text, int room, TTextLayout layout, int& drop) {
    const int own = FCanvas->Font()->Height();
    // The columns are wide enough for their figures at the floor; only a figure wider than the
    // page itself prints smaller still, whole, rather than as a mark.
    if (!ShrinkTextToRoom(FCanvas, text, room, FFigureFloor)) ShrinkTextToRoom(FCanvas, text, room, 1);
    const int smaller = FCanvas->Font()->Height();
    drop = 0;
    if (smaller != own && layout == tlTop) {
        const int ascent = FCanvas->TextMetrics().tmAscent;
        FCanvas->Font()->SetHeight(own);
        drop = FCanvas->TextMetrics().tmAscent - ascent;
        FCanvas->Font()->SetHeight(smaller);
    }
    return text;
}

// Per printed column, its widest figure among the printed records and each footer figure, with
// the font it prints in; nothing for a column that prints no figure. Footer sums and counts are
// the printer's own, over the records printed, and start afresh after.
std::vector<std::vector<TGridPageComposer::TFigureSample>> TGridPageComposer::WidestFigures() {
    std::vector<std::vector<TFigureSample>> widest(FColumns.size());
    std::vector<bool> cellFigures(FColumns.size());
    bool any = false;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        cellFigures[i] = ColumnShowsNumbers(FColumns[i]);
        any = any || cellFigures[i];
        for (int row = 0; row < FFooterRows; ++row)
            any = any || FooterIsFigure(FOwner.FooterCell(FColumns[i], row), FColumns[i]);
    }
    if (!any) return widest;
    const auto keepWider = [](std::vector<TFigureSample>& samples, TFigureSample sample) {
        if (samples.empty() || samples.front().Width < sample.Width) samples.assign(1, std::move(sample));
    };
    TColCellParamsGx params;
    for (TRowCursor cur = StartCursor(); !cur.End && cur.IsRecord; Advance(cur)) {
        GoTo(cur);
        AccumulateFooters();
        for (size_t i = 0; i < FColumns.size(); ++i) {
            if (!cellFigures[i]) continue;
            TColumnGx* column = FColumns[i];
            SetFont(column->Font());
            column->InitCellParams(&params);
            params.Font = FCanvas->Font();
            column->GetColCellParams(false, &params);
            keepWider(widest[i], {params.Text, column->Font(), FCanvas->TextWidth(params.Text)});
        }
    }
    for (size_t i = 0; i < FColumns.size(); ++i)
        for (int row = 0; row < FFooterRows; ++row) {
            const TPrintFooterCell f = FOwner.FooterCell(FColumns[i], row);
            if (!FooterIsFigure(f, FColumns[i])) continue;
            const String text = f.ValueType == fvtSum || f.ValueType == fvtCount
                                    ? FooterText(row, static_cast<int>(i))
                                    : f.ShownText;
            const TFont* font = f.Font ? f.Font : FGrid->FooterFont();
            SetFont(font);
            widest[i].push_back({text, font, FCanvas->TextWidth(text)});
        }
    ClearFooters();
    FDataSet->First();
    SetFont(FGrid->Font());
    return widest;
}

// Widens each figure column to what its widest figure needs at the legible floor. Where the grid
// is scaled to the page's width, widening makes the page's scale (and so the floor's size on the
// canvas) change: the widths are worked out again until they hold (a few rounds), each column
// only ever growing. Without that scaling a column grows to the page's width at most.
void TGridPageComposer::WidenFigureColumns() {
    const std::vector<std::vector<TFigureSample>> widest = WidestFigures();
    const bool scaled = FOwner.HasOption(pghFitGridToPageWidth);
    const int page = FRight - FLeft;
    if (page <= 0) return;
    for (int round = 0; round < 16; ++round) {
        long long sum = FLineWidth;
        for (int w : FWidths)
            sum += w;
        const int total = static_cast<int>(std::min<long long>(sum, INT_MAX));
        const bool mapped = scaled && total > page;
        const int floor = FigureFloor(mapped ? static_cast<double>(page) / total : 1.0);
        // Measured as the page will draw them: glyphs take whole pixels of the printer, so a text
        // drawn smaller by the page's scale is not exactly as much narrower.
        const int saved = FCanvas->SaveDC();
        if (mapped) MapToPageWidth(FCanvas, total, page);
        bool widened = false;
        for (size_t i = 0; i < FColumns.size(); ++i)
            for (const TFigureSample& sample : widest[i]) {
                SetFont(sample.Font);
                const int room = FWidths[i] - 2 * FHPad;
                const int own = FCanvas->TextWidth(sample.Text);
                if (own <= room) continue;
                // The width at the floor, or at the font's own height where that is no larger.
                if (-FCanvas->Font()->Height() > floor || FCanvas->Font()->Height() > 0)
                    FCanvas->Font()->SetHeight(-floor);
                int needed = std::min(own, FCanvas->TextWidth(sample.Text)) + 2 * FHPad;
                if (!scaled) needed = std::min(needed, page - FLineWidth);
                if (needed > FWidths[i]) {
                    FWidths[i] = needed;
                    widened = true;
                }
            }
        FCanvas->RestoreDC(saved);
        if (!widened) break;
    }
    SetFont(FGrid->Font());
}
