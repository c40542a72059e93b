/*
 * Runs one print from start to clean-up: it works out page metrics, column widths and column
 * groups, then lays the rows out page by page. Rows are handled in bands: one method measures how
 * many rows fit below a starting position, another prints that band once for each column group. A
 * row cursor carries the position from band to band and moves the shared data set along with it.
 * The set-up order matters, since margins feed the widths, widths feed the scaling, and scaling
 * changes the page edges that groups and blocks use. When the page count is needed in a header or
 * footer, the same body first runs on a metafile canvas, and the state it used is reset before the
 * real run.
 */
#include "gridprint/PrnDbggxComposer.h"

#include "grid/DBGridGx.h"
#include "grid/DBGridGxSelection.h"
#include "grid/GxLibConsts.h"
#include "gui/Forms.h"
#include "rtl/ScopeGuards.h"

#include <cmath>

// Watches the grid, its data source and its data set while a print runs: the message processing
// between rows lets the user close the window that owns them.
class TPrintWatch : public TComponent {
public:
    TPrintWatch() : TComponent(nullptr) {}
    // Components that have gone are null in the list by now, so the loop touches just those that
    // still exist.
    ~TPrintWatch() override {
        for (TComponent* c : FWatched)
            if (c) c->RemoveFreeNotification(this);
    }
    void Watch(TComponent* c) {
        if (!c) return;
        FWatched.push_back(c);
        c->FreeNotification(this);
    }
    // Compares addresses without dereferencing them, so it can be asked about a component that has
    // already been destroyed.
    bool Gone(const TComponent* c) const { return std::find(FGone.begin(), FGone.end(), c) != FGone.end(); }
    bool AnyGone() const { return !FGone.empty(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        for (TComponent*& c : FWatched)
            if (c == AComponent) {
                // The address is kept for Gone, while the watched entry becomes null so that the
                // destructor does not call into a destroyed component.
                FGone.push_back(c);
                c = nullptr;
            }
    }

private:
    std::vector<TComponent*> FWatched;
    std::vector<const TComponent*> FGone;
};

void TPrintDBGridGx::PrintToPrinter(TVirtualPrinter* printer) {
    // Message processing between rows can lead back here while a print runs. This test comes
    // before the others, so a nested call throws even when there would be nothing to print.
    if (FBusy) throw EGridPrintBusy("The grid is already being printed");
    // Without a printer, a grid or an active data set the call returns silently. The composer's
    // constructor relies on this, as it follows grid, data source and data set without null
    // checks.
    if (!printer || !FDBGridGx || !FDBGridGx->DataSource() || !FDBGridGx->DataSource()->DataSet() ||
        !FDBGridGx->DataSource()->DataSet()->Active())
        return;
    FBusy = true;
    TScopeExit notBusy([this] { FBusy = false; });
    TGridPageComposer composer(*this, *printer, FDBGridGx);
    composer.Run();
}

TGridPageComposer::TGridPageComposer(TPrintDBGridGx& owner, TVirtualPrinter& printer, TDBGridGx* grid)
    : FOwner(owner), FPrinter(printer), FGrid(grid), FWatch(std::make_unique<TPrintWatch>()) {
    FSource = grid->DataSource();
    FDataSet = FSource->DataSet();
    FWatch->Watch(grid);
    FWatch->Watch(FSource);
    FWatch->Watch(FDataSet);
    FWatch->Watch(&owner);
}

// Defined here because TPrintWatch is only forward declared in the header, and unique_ptr needs
// the complete type to delete it.
TGridPageComposer::~TGridPageComposer() = default;

// In the default rounding mode halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
int TGridPageComposer::Round(double v) const {
    return static_cast<int>(std::nearbyint(v));
}

// A null font keeps the one already on the canvas; the owner's print font adjustment is applied in
// either case.
void TGridPageComposer::SetFont(const TFont* font) {
    if (font) FCanvas->Font()->Assign(*font);
    FOwner.ApplyPrintFont(*FCanvas->Font());
}

// Stops the print cleanly when the grid, its data or the printer component went away while
// messages were processed.
void TGridPageComposer::CheckAlive() {
    // AnyGone has to stay first: the short circuit keeps the later tests from following pointers
    // to destroyed objects. Those tests catch a grid, source or data set that still exists but was
    // exchanged or closed.
    if (FWatch->AnyGone() || FOwner.DBGridGx() != FGrid || FGrid->DataSource() != FSource ||
        FSource->DataSet() != FDataSet || !FDataSet->Active())
        Abort();
}

void TGridPageComposer::Run() {
    // One page is assumed until CountingPass replaces these values with the counted total.
    FMacros = ComputePageMacroValues(1);
    PrintedColumns();
    FFooterRows = FGrid->FooterRowCount();
    ClearFooters();

    FPrinter.BeginDoc();
    FDocStarted = true;
    FCanvas = FPrinter.Canvas();
    FFresh = true;
    // Taken before First moves the data set, so that CleanUp can bring the user back to the same
    // record.
    FSavedBookmark = FDataSet->GetBookmark();
    if (FOwner.OnBeforePrint) {
        try {
            FOwner.OnBeforePrint(&FOwner);
        } catch (...) {
            CleanUp();
            throw;
        }
    }
    try {
        FDataSet->DisableControls();
        // Set after DisableControls has succeeded, so CleanUp calls EnableControls just when there
        // is a matching call.
        FControlsDisabled = true;
        FDataSet->First();
        FPrinter.SetTitle(GxLibText(STabularInformationGx));
        FCanvas->Brush()->SetStyle(bsClear);
        FCanvas->Brush()->SetColor(clWhite);
        SetFont(FGrid->Font());
        PageMetrics();
        ColumnWidths();
        WidenFigureColumns();
        FitByScaling();
        // Needs the result of FitByScaling: a grid 6000 wide drawn in 4800 gives a page scale of
        // 0.8, an unscaled one 1.0.
        FFigureFloor = FigureFloor(FScaled ? static_cast<double>(FScaleW) / FScaleTotal : 1.0);
        ColumnGroups();
        PrepareCanvas();

        // Header and footer blocks, then the content area between them.
        int h = Colontitle(TRect(FLeft, FTop, FRight, FTop), *FOwner.PageHeader(), true, true);
        FHeaderRect = TRect(FLeft, FTop, FRight, FTop + h);
        FTop += h;
        h = Colontitle(TRect(FLeft, FBottom, FRight, FBottom), *FOwner.PageFooter(), false, true);
        FFooterRect = TRect(FLeft, FBottom - h, FRight, FBottom);
        FBottom -= h;
        // Saved before the titles are taken off FTop. Rich text may use this whole area, while
        // rows start at FTop below the titles; offsets in FYOffset work for both because the
        // difference is just the title height.
        FContentRect = TRect(FLeft, FTop, FRight, FBottom);

        FRowHeight = RowHeight();
        FTitleHeight = TitleHeight();
        FTitleLinesHeight = TitleLinesHeight();
        FTop += FTitleHeight + FTitleLinesHeight;

        // Walks through the rows an extra time, so it is done just when a block asks for the page
        // count. Row and title heights must be known by now, or the counted breaks would differ
        // from the printed ones.
        if (UsesPageCountMacro(*FOwner.PageHeader(), *FOwner.PageFooter())) CountingPass();
        // Covers the first page; NewPage draws the blocks of the later ones.
        DrawBlocks();
        Body();
    } catch (...) {
        CleanUp();
        throw;
    }
    CleanUp();
}

// Ends both a finished and a failed print. Each component is checked against the watch before use,
// and a failing step does not stop the next. The record is restored before the controls are
// enabled again, so they do not show the position where printing ended.
void TGridPageComposer::CleanUp() {
    auto step = [](auto&& fn) {
        try {
            fn();
        } catch (...) {
            // Clean-up goes on; the print's own error is the one the caller sees.
        }
    };
    if (!FWatch->Gone(&FOwner) && FOwner.OnAfterPrint) step([this] { FOwner.OnAfterPrint(&FOwner); });
    if (!FWatch->Gone(FDataSet) && FDataSet->Active() && !FSavedBookmark.empty())
        step([this] {
            if (FDataSet->BookmarkValid(FSavedBookmark)) FDataSet->GotoBookmark(FSavedBookmark);
        });
    if (!FWatch->Gone(FDataSet) && FControlsDisabled) step([this] { FDataSet->EnableControls(); });
    FControlsDisabled = false;
    FCounting = false;
    // The canvas was built on the metafile, so it is released first.
    FCountingCanvas.reset();
    FCountingMetafile.reset();
    if (FDocStarted) {
        FDocStarted = false;
        FPrinter.EndDoc();
    }
}

void TGridPageComposer::PageMetrics() {
    // Margins count from the paper's edge but canvas coordinates from the printable area, so half
    // the unprintable width is taken off, as if it were equal on both sides. At 600 dpi with paper
    // 4960 and page 4800 wide, offX is 80; a left margin of 2 divided by 2.54 is 472, giving FLeft
    // 392.
    int offX = (FPrinter.PaperWidth() - FPrinter.PageWidth()) / 2;
    int offY = (FPrinter.PaperHeight() - FPrinter.PageHeight()) / 2;
    int screenX = 96, screenY = 96;
    if (FGrid->Canvas()) {
        screenX = std::max(1, FGrid->Canvas()->GetDeviceCaps(LOGPIXELSX));
        screenY = std::max(1, FGrid->Canvas()->GetDeviceCaps(LOGPIXELSY));
    }
    if (FPrinter.Printers().empty()) {
        FPrinterX = FPrinterY = 600;
    } else {
        FPrinterX = std::max(1, FPrinter.DpiX());
        FPrinterY = std::max(1, FPrinter.DpiY());
    }
    // The larger resolution is divided by the smaller, so the factor is at least 1: 600 and 96 dpi
    // give 6.25. Both are kept at 1 or more above, which rules out a division by zero.
    FScaleX = static_cast<double>(std::max(screenX, FPrinterX)) / std::min(screenX, FPrinterX);
    FScaleY = static_cast<double>(std::max(screenY, FPrinterY)) / std::min(screenY, FPrinterY);
    double u = FOwner.Units() == MM ? 2.54 : 1.0;
    const TPageParams& p = *FOwner.Page();
    FLeft = Round(FPrinterX * static_cast<double>(p.LeftMargin().ToDouble()) / u) - offX;
    FTop = Round(FPrinterY * static_cast<double>(p.TopMargin().ToDouble()) / u) - offY;
    FRight =
        FPrinter.PageWidth() + offX - Round(FPrinterX * static_cast<double>(p.RightMargin().ToDouble()) / u);
    FBottom = FPrinter.PageHeight() + offY -
              Round(FPrinterY * static_cast<double>(p.BottomMargin().ToDouble()) / u);
    FHPad = Round(2 * FScaleX);
    if (FGrid->Flat()) {
        FVPad = Round(FScaleY);
        FLineExtra = Round(FScaleY / 2);
    } else {
        FVPad = Round(2 * FScaleY);
        FLineExtra = Round(FScaleY);
    }
    // At 600 by 600 dpi this gives 6; the lower limit keeps lines visible at coarse resolutions.
    FLineWidth = std::max(1, (FPrinterX + FPrinterY) / 200);
}

// Starts from the grid's widths brought to printer units, 64 becoming (64 + 1) * 6.25 = 406, or
// from the measured text widths. When fitting by column widths is chosen, columns that are too
// wide together shrink in proportion.
void TGridPageComposer::ColumnWidths() {
    FWidths.clear();
    for (TColumnGx* c : FColumns)
        FWidths.push_back(Round((c->Width() + 1) * FScaleX));
    if (FOwner.HasOption(pghOptimalColWidths)) OptimalWidths();
    if (FOwner.HasOption(pghFitGridToPageWidth) && FOwner.HasOption(pghFitingByColWidths) &&
        !FWidths.empty()) {
        long long sum = 0;
        for (int w : FWidths)
            sum += w;
        // One line width is left free because FitByScaling adds the same amount to its total;
        // columns shrunk to this size then need no scaling as well.
        int avail = FRight - FLeft - FLineWidth;
        if (sum > avail && sum > 0) {
            long long total = 0;
            for (int& w : FWidths) {
                w = MulDiv(w, avail, static_cast<int>(sum));
                total += w;
            }
            // Rounding can push the sum over the limit, and the last column pays for it: 5 and 5
            // in a space of 9 both become 5, so the last is cut to 4.
            if (avail < total) FWidths.back() -= static_cast<int>(total - avail);
        }
    }
}

// Each width from the widest printed text of its column (title, cells and footers).
void TGridPageComposer::OptimalWidths() {
    // Measures on a metafile canvas made for the printer's, so the many font changes leave the
    // page's canvas alone.
    FCountingMetafile = std::make_unique<TMetafile>();
    FCountingCanvas = std::make_unique<TMetafileCanvas>(FCountingMetafile.get(), FCanvas);
    TCanvas* printerCanvas = FCanvas;
    FCanvas = FCountingCanvas.get();
    bool wasCounting = FCounting;
    FCounting = true;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        TColumnGx* c = FColumns[i];
        FWidths[i] = 10;
        SetFont(FGrid->TitleFont());
        FWidths[i] = std::max(FWidths[i], FCanvas->TextWidth(TitleCaption(c)) + 2 * FHPad);
    }
    TRowCursor cur = StartCursor();
    TColCellParamsGx params;
    while (!cur.End) {
        GoTo(cur);
        for (size_t i = 0; i < FColumns.size(); ++i) {
            TColumnGx* c = FColumns[i];
            int w = 0;
            if (cur.IsRecord) {
                SetFont(c->Font());
                c->InitCellParams(&params);
                // Points at the canvas's own font, so a font changed through the cell parameters
                // also counts in the TextWidth below.
                params.Font = FCanvas->Font();
                c->GetColCellParams(false, &params);
                w = FCanvas->TextWidth(params.Text) + 2 * FHPad;
            } else {
                TPrintFooterCell f = FOwner.FooterCell(c, cur.FooterRow);
                SetFont(f.Font ? f.Font : FGrid->FooterFont());
                w = FCanvas->TextWidth(f.ShownText) + 2 * FHPad;
            }
            FWidths[i] = std::max(FWidths[i], w);
        }
        Advance(cur);
    }
    FDataSet->First();
    FCounting = wasCounting;
    FCanvas = printerCanvas;
    FCountingCanvas.reset();
    FCountingMetafile.reset();
}

// Enlarges the page edges instead of shrinking the columns; the canvas mapping later draws
// everything smaller. With edges 300 and 5100 and a total of 6000, they become 375 and 6375,
// exactly 6000 apart, so the columns fit in one group. A grid that already fits is left unscaled.
void TGridPageComposer::FitByScaling() {
    if (!FOwner.HasOption(pghFitGridToPageWidth)) return;
    int total = FLineWidth;
    for (int w : FWidths)
        total += w;
    int w = FRight - FLeft;
    if (w <= 0 || w >= total) return;
    FScaled = true;
    FScaleTotal = total;
    FScaleW = w;
    FRight = MulDiv(FRight, total, w);
    FLeft = MulDiv(FLeft, total, w);
    FTop = MulDiv(FTop, total, w);
    FBottom = MulDiv(FBottom, total, w);
}

void TGridPageComposer::ApplyScaling(TCanvas* canvas) {
    if (FScaled) MapToPageWidth(canvas, FScaleTotal, FScaleW);
}

// The map mode comes first because extents have no effect in the fixed modes, and an isotropic
// mapping needs the window extent before the viewport extent. Both vertical extents use the same
// resolution ratio, so heights shrink by the same factor as widths. The products are formed in 64
// bits to avoid overflow.
void TGridPageComposer::MapToPageWidth(TCanvas* canvas, int total, int width) {
    int mode = FPrinterX == FPrinterY ? MM_ISOTROPIC : MM_ANISOTROPIC;
    if (canvas->SetMapMode(mode) == 0)
        throw Exception(" function SetMapMode(Handle, MM_ISOTROPIC) has returned 0 ");
    canvas->SetWindowOrgEx(0, 0);
    canvas->SetWindowExtEx(total, static_cast<int>(static_cast<long long>(total) * FPrinterX / FPrinterY));
    canvas->SetViewportExtEx(width, static_cast<int>(static_cast<long long>(width) * FPrinterX / FPrinterY));
}

// Splits the columns into runs that fit side by side, storing the last index of each. With 1000
// units, a line of 5 and three columns of 400, the third reaches 1205, so the groups are 0 to 1
// and 2 to 2. A column wider than the page is clipped to it.
void TGridPageComposer::ColumnGroups() {
    FClipped.assign(FWidths.size(), 0);
    FGroupEnds.clear();
    int x = FLeft + FLineWidth;
    for (size_t i = 0; i < FWidths.size(); ++i) {
        int c = std::min(FWidths[i], FRight - FLeft);
        FClipped[i] = c;
        x += c;
        // The test on i keeps a too wide first column from closing an empty group before it.
        if (x > FRight && i > 0) {
            FGroupEnds.push_back(static_cast<int>(i) - 1);
            x = FLeft + c + FLineWidth;
        }
    }
    FGroupEnds.push_back(static_cast<int>(FWidths.size()) - 1);
}

// Pen, brush, font and mapping are set again after each page change, since the scaled layout
// depends on the mapping being in force.
void TGridPageComposer::PrepareCanvas() {
    FCanvas->Pen()->SetWidth(FLineWidth);
    FCanvas->Brush()->SetStyle(bsClear);
    FCanvas->Brush()->SetColor(clWhite);
    SetFont(FGrid->Font());
    ApplyScaling(FCanvas);
}

void TGridPageComposer::DrawBlocks() {
    if (FCounting) return;
    Colontitle(FHeaderRect, *FOwner.PageHeader(), true, false);
    Colontitle(FFooterRect, *FOwner.PageFooter(), false, false);
}

// While counting, a page break just raises the count, which starts at 1 for the first page.
// Otherwise the canvas is fetched again from the printer before anything is drawn on the new page.
void TGridPageComposer::NewPage() {
    if (FCounting) {
        ++FPageCount;
        PrepareCanvas();
        return;
    }
    FPrinter.NewPage();
    FCanvas = FPrinter.Canvas();
    PrepareCanvas();
    DrawBlocks();
}

// The body once on a counting canvas: counts the pages, then everything starts again.
void TGridPageComposer::CountingPass() {
    TCursor saved = Screen()->Cursor();
    Screen()->SetCursor(crHourGlass);
    TScopeExit restoreCursor([saved] { Screen()->SetCursor(saved); });
    FCounting = true;
    TCanvas* printerCanvas = FCanvas;
    FCountingMetafile = std::make_unique<TMetafile>();
    FCountingCanvas = std::make_unique<TMetafileCanvas>(FCountingMetafile.get(), printerCanvas);
    // Fonts must measure as on the printer, or rows would break at other places than in the real
    // run.
    FCountingCanvas->Font()->SetPixelsPerInch(printerCanvas->Font()->PixelsPerInch());
    FCanvas = FCountingCanvas.get();
    PrepareCanvas();
    Body();
    FCanvas = printerCanvas;
    FCountingCanvas.reset();
    FCountingMetafile.reset();
    FMacros = ComputePageMacroValues(FPageCount);
    FCounting = false;
    // Puts back what Body used up. Without this the real run would begin with an extra page break,
    // at the wrong offset and with footer sums that already hold every counted record.
    FFresh = true;
    FYOffset = 0;
    FDataSet->First();
    ClearFooters();
}

void TGridPageComposer::Body() {
    if (FOwner.HasBeforeGridText()) PrintRichText(FOwner.BeforeGridText());
    // The text before the grid can leave no room for rows under the titles; the grid then starts
    // on a new page.
    if (FYOffset >= FBottom - FTop) {
        NewPage();
        FYOffset = 0;
    }
    TRowCursor cursor = StartCursor();
    while (true) {
        TBand band = MeasureBand(cursor, FTop + FYOffset, FBottom);
        // A first row that would fit a page of its own does not start in the little space left
        // below earlier content: it moves to the next page.
        if (FYOffset > 0 && !band.Heights.empty() && band.Heights.front() > FBottom - FTop - FYOffset &&
            band.Heights.front() <= FBottom - FTop) {
            NewPage();
            FYOffset = 0;
            // The band is measured again because more rows may fit from the top of the page.
            band = MeasureBand(cursor, FTop, FBottom);
        }
        int used = PrintBand(band);
        // Kept after the last band, where the text after the grid continues; for further bands it
        // is set back to 0, as PrintBand begins them on a new page.
        FYOffset = used + FLineWidth;
        if (band.After.End) break;
        FYOffset = 0;
        cursor = band.After;
    }
    FCanvas->Brush()->SetStyle(bsClear);
    FCanvas->Brush()->SetColor(clWhite);
    if (FOwner.HasAfterGridText()) PrintRichText(FOwner.AfterGridText());
}

// Prints as much as fits, then goes on from the first character left over on a new page. FYOffset
// ends just below the text, so the grid or later content can follow on the same page.
void TGridPageComposer::PrintRichText(TRichEditStrings* text) {
    const TRichTextHolder& holder = text->Holder();
    int length = holder.TextLength();
    int first = 0;
    SetFont(FGrid->Font());
    while (first < length) {
        TRect area(FContentRect.Left, FContentRect.Top + FYOffset, FContentRect.Right, FContentRect.Bottom);
        int used = 0;
        int next = holder.FormatRange(*FCanvas, area, first, FCounting, used);
        FYOffset += used;
        if (next >= length) break;
        NewPage();
        FYOffset = 0;
        first = next;
    }
}

// ---- rows ---------------------------------------------------------------------------------------

// Rectangle selection: its columns (visible ones); column selection: the selected columns;
// otherwise every visible column.
void TGridPageComposer::PrintedColumns() {
    TDBGridGxSelection* sel = FGrid->Selection();
    TDBGridGxSelectionType kind = sel ? sel->SelectionType() : gstNon;
    if (kind == gstRectangle) {
        int from = sel->Rect()->GetLeftmostCol(), to = sel->Rect()->GetRightmostCol();
        for (int i = std::max(0, from); i <= to && i < FGrid->Columns()->Count(); ++i)
            if (FGrid->Columns()->ColumnAt(i)->Visible()) FColumns.push_back(FGrid->Columns()->ColumnAt(i));
    } else if (kind == gstColumns) {
        // Selected columns are taken in the selection's order and without the visibility test used
        // for a rectangle.
        for (int i = 0; i < sel->Columns()->Count(); ++i)
            FColumns.push_back(sel->Columns()->Items(i));
    } else {
        for (TColumnGx* c : FGrid->VisibleColumns().Items())
            if (c) FColumns.push_back(c);
    }
}

TDBGridGxSelectionType TGridPageComposer::SelectionKind() const {
    return FGrid->Selection() ? FGrid->Selection()->SelectionType() : gstNon;
}

// Without footer rows the sequence ends here at once.
void TGridPageComposer::ToFooterRows(TRowCursor& c) {
    c.IsRecord = false;
    c.Key.clear();
    c.FooterRow = 0;
    c.End = FFooterRows == 0;
}

// The row sequence: the selected records (marked ones, or the rectangle's rows) or all records
// in data set order, then the footer rows.
TRowCursor TGridPageComposer::StartCursor() {
    TRowCursor c;
    FDataSet->First();
    if (FDataSet->Eof()) {
        ToFooterRows(c);
        return c;
    }
    TDBGridGxSelection* sel = FGrid->Selection();
    switch (SelectionKind()) {
    case gstRecordBookmarks: {
        TBookmarkListGx* rows = sel->Rows();
        // The data set stands on its first record here. If that one is marked, printing starts
        // with it; otherwise it starts at the first bookmark in the list.
        if (!rows->CurrentRowSelected()) {
            if (rows->BookmarkCount() == 0) {
                ToFooterRows(c);
                return c;
            }
            FDataSet->GotoBookmark(rows->BookmarkAt(0));
        }
        break;
    }
    case gstRectangle:
        FDataSet->GotoBookmark(sel->Rect()->GetTopmostRow());
        break;
    default:
        break;
    }
    c.IsRecord = true;
    c.Key = FDataSet->GetBookmark();
    return c;
}

void TGridPageComposer::Advance(TRowCursor& c) {
    if (c.End) return;
    if (c.IsRecord) {
        // Next works from the data set's current record, which may not be the cursor's, so it is
        // brought there first.
        GoTo(c);
        TDBGridGxSelection* sel = FGrid->Selection();
        TDBGridGxSelectionType kind = SelectionKind();
        if (kind == gstRecordBookmarks) {
            TBookmarkListGx* rows = sel->Rows();
            int index = 0;
            int next = rows->LocateBookmark(c.Key, index) ? index + 1 : 0;
            if (next >= rows->BookmarkCount()) {
                ToFooterRows(c);
                return;
            }
            c.Key = rows->BookmarkAt(next);
            FDataSet->GotoBookmark(c.Key);
            return;
        }
        FDataSet->Next();
        // A rectangle includes its bottom row, hence the comparison with <= 0; the first record
        // beyond it leads to the footer rows.
        if (!FDataSet->Eof() &&
            (kind != gstRectangle ||
             sel->Rows()->CompareMarks(FDataSet->GetBookmark(), sel->Rect()->GetBottomRow()) <= 0)) {
            c.Key = FDataSet->GetBookmark();
            return;
        }
        ToFooterRows(c);
        return;
    }
    // With two footer rows the cursor goes 0, 1 and then End.
    if (c.FooterRow + 1 < FFooterRows) {
        ++c.FooterRow;
    } else {
        c.End = true;
        c.FooterRow = 0;
    }
}

void TGridPageComposer::GoTo(const TRowCursor& c) {
    // Moves the data set just when it stands on another record.
    if (c.IsRecord && FDataSet->GetBookmark() != c.Key) FDataSet->GotoBookmark(c.Key);
}

// Collects row heights until the next row would pass the limit, and leaves After on that row. From
// 1000 to 1250 with rows of 100, two rows are taken, as the third would end at 1300. The first row
// is taken whatever its height, so printing always moves forward, and a cursor already at its end
// still yields one row.
TGridPageComposer::TBand TGridPageComposer::MeasureBand(const TRowCursor& from, int start, int limit) {
    TBand band;
    band.First = from;
    TRowCursor cur = from;
    int y = start;
    while (true) {
        GoTo(cur);
        int h = FRowHeight;
        int x = FLeft;
        for (size_t i = 0; i < FColumns.size(); ++i) {
            TRect r(x, 0, x + FClipped[i], FRowHeight);
            // The row is as high as its tallest cell in any column group, so the parts of a row on
            // different pages have equal height.
            h = std::max(h,
                         PaintCell(static_cast<int>(i), r, cur, static_cast<int>(band.Heights.size()), true));
            x += FClipped[i];
        }
        y += h;
        if ((y > limit || cur.End) && !band.Heights.empty()) break;
        bool wasEnd = cur.End;
        Advance(cur);
        band.Heights.push_back(h);
        if (wasEnd) break;
    }
    band.After = cur;
    return band;
}

// Each group shows the same rows with its own columns. A band that is too high is printed in
// slices: with the page from 500 to 4500 and a row of 6000, the first page shows 4000, and the
// next starts the row at 500 - 4000 = -3500, so that its remaining 2000 end at 2500.
int TGridPageComposer::PrintBand(const TBand& band) {
    int used = 0;
    int groupStart = 0;
    for (size_t g = 0; g < FGroupEnds.size(); ++g) {
        int a = groupStart, b = FGroupEnds[g];
        groupStart = b + 1;
        if (FPrinter.Aborted()) Abort();
        // The first page is already open after BeginDoc, so the very first group must not ask for
        // another.
        if (FFresh)
            FFresh = false;
        else
            NewPage();
        // The first group continues where the previous content ended; each further group takes
        // a page of its own from the top.
        int pageTop = g == 0 ? FTop + FYOffset : FTop;
        int rowsHeight = 0;
        for (int h : band.Heights)
            rowsHeight += h;
        int shown = 0; // height of the band already printed on earlier pages
        while (true) {
            FTitlePoints.clear();
            FTitleCounts.clear();
            FRowPoints.clear();
            FRowCounts.clear();
            int savedYOffset = FYOffset;
            // The offset is set to this page's top just while the titles are drawn, then restored,
            // since the first group's position came from it.
            FYOffset = pageTop - FTop;
            DrawTitleLines(a, b);
            DrawTitles(a, b);
            FYOffset = savedYOffset;
            int saved = 0;
            if (!FCounting) {
                saved = FCanvas->SaveDC();
                // Cuts a row that goes on past the page; the extra line width on each side leaves
                // room for the border lines.
                FCanvas->IntersectClipRect(TRect(FLeft - FLineWidth, pageTop - FLineWidth,
                                                 FRight + FLineWidth, FBottom + FLineWidth));
            }
            TRowCursor cur = band.First;
            int y = pageTop - shown;
            for (size_t r = 0; r < band.Heights.size(); ++r) {
                GoTo(cur);
                int h = band.Heights[r];
                // Rows wholly outside this slice are not painted, but the cursor and y still pass
                // over them.
                if (y + h > pageTop - FLineWidth && y < FBottom + FLineWidth) {
                    int x = FLeft;
                    for (int i = a; i <= b; ++i) {
                        TRect cell(x, y, x + FClipped[static_cast<size_t>(i)], y + h);
                        // Mirrors the cell within the page: with edges 100 and 1100, a cell from
                        // 100 to 300 moves to 900 to 1100.
                        if (FGrid->UseRightToLeftAlignment())
                            cell =
                                TRect(FRight - (cell.Right - FLeft), y, FRight - (cell.Left - FLeft), y + h);
                        PaintCell(i, cell, cur, static_cast<int>(r), false);
                        x += FClipped[static_cast<size_t>(i)];
                    }
                }
                // The same record passes here again for each further group and slice, so it is
                // summed just in the first slice of the first group.
                if (g == 0 && shown == 0 && cur.IsRecord) AccumulateFooters();
                if (!FCounting) {
                    Application()->ProcessMessages();
                    // Must follow the message processing directly, before Advance uses the data
                    // set again.
                    CheckAlive();
                }
                y += h;
                Advance(cur);
            }
            if (!FCounting) {
                // Lines are drawn after the cells, while the clipping is still in force.
                DrawLines();
                FCanvas->RestoreDC(saved);
            }
            int bottomOfRows = pageTop - shown + rowsHeight;
            if (bottomOfRows <= FBottom) {
                // Measured from the content area's top, thus including the titles, because the
                // rich text after the grid counts its offset from there.
                used = bottomOfRows - FContentRect.Top;
                break;
            }
            // The rows go on below the page: the rest continues on the next one.
            shown += FBottom - pageTop;
            NewPage();
            pageTop = FTop;
        }
    }
    return used;
}
