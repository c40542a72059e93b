// The report engine: turns a loaded report and its data sets into prepared pages in the store. It
// runs one or two passes over the report pages, prints the bands of each page in their order,
// stretches, splits and keeps bands together, breaks pages and columns, reprints headers, walks
// data bands, groups and vertical bands, and feeds the aggregates.
#pragma once

#include "report/vrAggregate.h"
#include "report/vrClass.h"
#include "report/vrClassObjects.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TvrPreviewPages;
class TvrSubreport;
struct TvrBandParts;

struct TvrHeaderListItem {
    TvrBand* Band = nullptr;
    Extended Offset = 0;
    bool EnteredWhileKeeping = false;
};

class TvrHeaderList {
public:
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TvrHeaderListItem& Items(int Index) { return FItems[Index]; }
    void Add(TvrBand* Band, bool Keeping, Extended Offset) { FItems.push_back({Band, Offset, Keeping}); }
    void Remove(TvrBand* Band);
    // The headers entered while a block was kept are no longer part of one (the block landed, or
    // stays where it is): on the pages after, they print again as the others do. (Count: only the
    // first so many, entered before a block kept within the block began.)
    void SettleKept(int Count = -1) {
        for (int i = 0; i < static_cast<int>(FItems.size()) && (Count < 0 || i < Count); ++i)
            FItems[i].EnteredWhileKeeping = false;
    }
    // The headers a page or column opened while a block was kept left out, as they move with it
    // (those entered while keeping, and a data band's header kept with its first row).
    std::vector<TvrHeaderListItem> LeftOutWhileKeeping(bool KeepHeader) const;

private:
    std::vector<TvrHeaderListItem> FItems;
};

// Whose room on the page a band takes: the page footer's runs down to the page's bottom, the
// column footer's down to the page footer's room, every other band's down to the column footer's.
enum TvrRoomKind { rkBand, rkColumnFooter, rkPageFooter };

// A row of a data band printed across columns: where it begins in the store and on the page, and
// whether it begins at the top of a column that holds nothing but what every page repeats.
struct TvrCellRow {
    TvrDataBand* Band = nullptr;
    Integer Mark = 0;
    Extended Top = 0;
    bool Fresh = false;
};

class TvrEngine : public TvrCustomEngine {
    ORV_META(TvrEngine, TvrCustomEngine)
    explicit TvrEngine(TvrReport* Report);
    ~TvrEngine() override;

    Extended PageHeight() const override;
    void FinishPage() override;
    void ResetKeeping() override;
    void NewColumn() override;
    void NewPage() override;
    void ShowBand(TvrComponent* Band) override;
    void ShowBandByClass(const meta::TClassInfo& BandClass);
    Extended TopBandsHeight() override;
    Extended BottomBandsHeight() override;
    Extended FreeSpace() override;
    Variant CalcAggregate(const String& Name, const String& Expression, TvrComponent* Band,
                          Integer Flags) override;
    bool BuildReport() override;

    TvrAggregateList* Aggregates() const { return FAggregates.get(); }
    TvrReportPage* CurrentPage() const { return FPage; }
    TvrBand* CurrentBand() const { return FCurBand; }
    // The top-level data bands LinkBands found on a page (horizontal or vertical).
    const std::vector<TvrBand*>& TopLevelBands(TvrReportPage* Page, bool Vertical);
    // Called with a dialog page instead of showing it; returns its modal result (2 cancels).
    std::function<int(TvrPage* Page)> OnDialogPage;

    // --- band tree (vrEngineData) ---
    void LinkBands(TStrings* Errors, bool Vertical);
    void ShowDataBands(TvrComponent* Owner);
    bool DetailHasRows(TvrComponent* BandOrPage, bool PrintIfEmpty);

private:
    // The room a band breaking the column or page needs under a kept block moving on
    // (FKeepRoomAfter), and where a row of cells begun in the block begins (FKeepTail).
    struct TRoomAfter {
        Extended Height = 0;
        bool MaySplit = false; // it splits under a kept group's header: any room will do there
    };
    struct TKeepTail {
        Integer Position = -1;
        Extended Top = 0;
    };
    TvrPreviewPages* Store() const;
    // --- run (vrEngine) ---
    bool StartRun();
    // Forgets what a run left: the bands it linked, the links of objects that shift with a grown
    // one (the objects may move, or be freed and made again when the layout is read back), a kept
    // block, headers and the trail of a run that stopped midway.
    void ResetRunState();
    void EndRun();
    bool ShowDialogPages();
    void BuildAllPages();
    void BuildAllPagesOnce();
    void BuildPage(TvrReportPage* Page);
    void BuildPageInstance();
    void ShowPageObjects();
    void BeginPage();
    void OpenPage();
    void PlaceFooter(TvrBand* Band);
    void OpenColumn();
    // Takes the block kept since the keep began off the page, before a break.
    void CutKeptBlock();
    // The block cut off the page (Page) goes back where it was: below the next page's or column's
    // headers it would not fit. The keep ends there.
    void PutBackKeptBlock(Integer Page);
    // The cut bands back where they were on the page (Page), the column footer the break placed
    // there moved down under them (Keep: only the first so many; the rest stays cut).
    void PasteBack(Integer Page, Integer Keep = -1);
    // The block cut off the page (Page), BlockHeight high, goes back where it was where the next
    // page's or column's headers (printed, the place reached under them) leave it and the band
    // that broke the page (RoomAfter) no room; the block kept within it (a kept group's header
    // with its row) or else its part from Tail on goes on where that fits. The headers the page or
    // column left out for what goes back print there then.
    void PutBackWhereNoRoom(Integer Page, Extended BlockHeight, const std::optional<TRoomAfter>& RoomAfter,
                            const TKeepTail& Tail, Extended ColumnX, bool PageStart);
    // The height of the block kept together: down to the place reached, or to the block's lowest
    // band where that lies lower (a band whose subreport's rows break the page from within it).
    Extended KeptBlockHeight();
    // A block kept within the kept block (a kept group's header, begun while a data band's rows are
    // kept together) becomes the block kept, where the whole block fits on no page with what
    // follows: what lies above it stays. False where there is none.
    bool NarrowKeep();
    // The keep ends at a column's or page's break (the block moved, or stays), but for a block kept
    // within the block that moved (from KeptFrom on the page before), which goes on kept.
    void EndKeepAfterBreak(Integer KeptFrom);
    // The room the band breaking the page needs under the kept block (FKeepRoomAfter), where the
    // page or column it goes to leaves Free for the block and the band. The one rule of a kept
    // group's header at a break: it goes on with its first row.
    Extended RoomAfterKeep(const std::optional<TRoomAfter>& Room, Extended Free) const;
    // After a kept block was put back: the headers the page or column left out, as they moved with
    // the block, print at the place reached (the block stays behind).
    void PlaceHeadersLeftOut(const std::vector<TvrHeaderListItem>& Headers, Extended ColumnX, bool PageStart);
    // Where printing goes on once a kept block is pasted on the next page or column: below the
    // block's bands at the place across, and no higher than the place reached before the block
    // moved (Reached), moved with the block. A subreport's rows, which print beside their band at
    // another place across, go on beside the moved band, not at the top of the page over it.
    Extended PlaceBelowPastedBlock(Extended Reached);
    // The offset of a page column (its ColumnPositions entry in millimetres); 0 for column 1.
    Extended ColumnPosition(Integer Column) const;
    void CloseColumn();
    void PlaceHeaderChain(TvrBand* Band);
    void SetEndlessPageSize();
    bool IsSubreportPage(TvrReportPage* Page) const;
    void AddPageToOutline();
    void AddBandToOutline(TvrBand* Band);
    void LeaveBandOutline(TvrBand* Band);
    void RememberHeader(TvrBand* Band);
    void ForgetHeader(TvrBand* Band);
    bool Terminated() const;
    void ProcessMessages();

    // --- output of one band (vrEngineBands) ---
    void PlaceBand(TvrBand* Band);
    void StretchBand(TvrBand* Band);
    // An object of a cell's band that reaches past its column (the row's CellWidth), or past the
    // page's right edge where the column reaches past it, is kept inside while it prints: cut at
    // the right edge, or moved in to end there where it begins past the edge (cut at the column's
    // left edge where still wider); one that begins left of the column is moved to its left edge.
    // The report's error list names it, and which edge it was kept within.
    void KeepInColumn(TvrComponent* Obj);
    void RestoreBand(TvrBand* Band);
    void ShiftBelow(TvrComponent* Obj, Extended Amount);
    void BuildShiftLinks(TvrBand* Band);
    void RecalcRepeatedValues(TvrBand* Band);
    // The band printed in parts, each as much as the room left allows. False where none of it
    // printed before the page broke and it fits whole where the next begins: it is stretched again
    // and prints there whole, as any band that fits (a text whose first line is taller than the
    // room its box leaves prints no part).
    bool SplitBand(TvrBand* Band);
    // A band that may not break the page, printed as far as the room allows: its objects cut
    // where the room ends, what lies below left out; the report's error list names the band.
    void CutBand(TvrBand* Band, Extended Room);
    // The band's objects in parts, each as much as the room left allows (Room given: one part in
    // that room, the rest left out).
    bool PlaceParts(TvrBand* Band, const Extended* Room);
    // Writes a part of the band printed in parts, Height high, at the place reached: the band with
    // the objects of the part alone.
    void WritePart(TvrBand* Band, TvrBandParts& Parts, Extended Height);
    // A band with no object, cut or split to a room it takes (Height, at Left, Top), written there
    // with that height as a band that fits is: the page holds the band that took its room.
    void WriteRoomTaken(TvrBand* Band, Extended Left, Extended Top, Extended Height);
    // Names in the report's error list a band printed only in part, as much as its room allowed
    // (once for each band, however many of its rows or pages it cut).
    void TellCut(TvrBand* Band);
    // A row of a data band that printed nothing, as its room left it none: counted, and the count
    // joins the band's line in the error list once the run is over (TellRowsLeftOut).
    void NoteRowLeftOut(TvrBand* Band);
    void TellRowsLeftOut();
    // A band that fits on no page, as the bands every page repeats leave it no room: printed as
    // far as the room allows, at the current place (a cell's place in a row of cells).
    void CutToRoom(TvrBand* Band, Extended Left);
    // A band that does not fit in the room left (no AllowSplit, or a block kept together): to the
    // next column or page, or cut there when even that leaves it no room. True when it was cut.
    bool PlaceWhereItFits(TvrBand* Band);
    // A band of a row of cells that does not fit below the row's top: the row printed so far goes
    // to the next column or page, with the block kept together before it (a group's header) where
    // block and band fit there, unless it begins at the top of one already. True when it moved.
    bool MoveCellRow(TvrBand* Band);
    // Where a next page's own bands begin, as far as can be told before it opens: under its page
    // header, column header and the headers printed again (each as high as it printed last, a page
    // header not printed yet as the layout has it, a header printed again as much as prints there).
    Extended RepeatedTop();
    // The room a header printed again at a page's or column's top takes there, Height high where
    // the room left is Room: its height where it fits, else what of it prints cut to the room.
    static Extended RoomTakenPrintedAgain(const TvrBand* Band, Extended Height, Extended Room);
    // The room the page footer takes at the page's bottom: its height, or the room the page leaves
    // below its header and column header when it is taller (it is cut to it).
    Extended PageFooterRoom();
    Extended ColumnFooterHeight();
    // The one rule of the room down the page: where the room of a band of that kind ends (from the
    // page's top). Every band is placed, moved and cut by it, the footers too, and the checking
    // build holds every finished page to it.
    Extended RoomEnd(TvrRoomKind Kind = rkBand);
    static TvrRoomKind RoomKindOf(const TvrComponent* Band);
    // In a checking build: the bands of the page just finished lie within their room down the page
    // (RoomEnd, and above the page footer where it stands), their objects within it and within the
    // page's width too; one that does not stops the program, naming it and where it lies.
    void CheckPageRoom();
    bool BeingSplit(TvrBand* Band) const;
    void BeginKeep(TvrBand* Band, Integer Position = 0);
    // Whether the column holds a band of its own before the block kept together with Band (before
    // the place reached, where no block is kept): moving the block on leaves it that.
    bool ContentBeforeKeep(const TvrBand* Band) const;
    void StopKeep(TvrBand* Band);
    // A band of the page's own printed in the column (not one every page repeats).
    void NoteContent(const TvrBand* Band);
    // The band's subreports, from Top (the band's top, or its last part's).
    void RunSubreports(TvrBand* Band, Extended Top);
    // Whether subreports print beside the band (not on it).
    bool HasSubreportsBeside(TvrBand* Band) const;
    void InlineSubreports(TvrBand* Band);
    void CopyIntoOutputBand(TvrBand* Band);
    void ClearRepeatMemory(TvrBand* Band);
    void SetLineNumbers(TvrBand* Band);

    // --- data bands and groups (vrEngineData) ---
    // The cells of a row of D, each as wide as its column (CellWidth), whose objects the page's
    // width holds side by side (at least one; the layout's columns where they all fit): the row
    // ends at the last of them.
    Integer CellsAcross(TvrDataBand* D);
    // How far right of a cell's left edge its objects (the row's band's and its child bands') reach,
    // kept in its column.
    Extended CellReach(TvrDataBand* D);
    // Names in the report's error list a band of more columns than the page's width holds, and how
    // many a row printed.
    void TellCellsAcross(TvrDataBand* D);
    void AdvanceBandColumn(TvrDataBand* D, TvrCellRow& Row);
    // Whether a band of a row of cells prints more under it than its cell (detail rows, a footer
    // after each row) while its row is still open.
    bool PrintsUnderItsRow(TvrDataBand* D);
    void OpenGroups(TvrDataBand* D, TvrBand* FirstHeader, bool Resetting, int FromIndex);
    void TestGroupBreak(TvrDataBand* D, TvrBand* FirstHeader, TvrCellRow& Row);
    void CloseGroups(TvrBand* FirstHeader, int FromIndex, TvrDataBand* D);
    void ApplyDrillDown(TvrDataBand* D, TvrBand* FirstHeader);
    void NotifyListeners(TvrBand* D);

    // --- vertical bands (vrEngineVertical) ---
    void ShowVerticalBands(TvrBand* Master);
    void ShowVerticalDataBands(const std::vector<TvrBand*>& Bands);
    void PlaceVerticalBand(TvrBand* Band);
    void PlaceVerticalCells(TvrBand* Master);

    std::unique_ptr<TvrAggregateList> FAggregates;
    TvrHeaderList FHeaders;
    std::vector<TvrBand*> FVHeaders;
    std::vector<Integer> FVPageMarks;
    TvrBand* FVMaster = nullptr;
    std::vector<std::pair<String, Integer>> FBandTrail;
    std::map<TvrReportPage*, std::vector<TvrBand*>> FTopHorizontal, FTopVertical;
    std::unordered_set<TvrBand*> FShiftLinksBuilt;
    // The data bands some of whose rows printed nothing, with the count of those rows, in the order
    // first met (one pass's: a second pass counts again).
    std::vector<std::pair<TvrBand*, Integer>> FRowsLeftOut;

    TvrReportPage* FPage = nullptr;
    TvrBand* FCurBand = nullptr;
    TvrBand* FLastBandOnPage = nullptr;
    TvrBand* FForcingBand = nullptr;
    bool FFirstReportPage = false, FFirstPage = false, FLastPage = false, FFirstBand = false;
    bool FFromPageStart = false, FFromPageEnd = false, FSuppressHeaders = false;
    // Printing a band that repeats at the top of every page (a page header with its child bands,
    // a header printed again): it never breaks the page.
    bool FRepeating = false;
    // Whether the page (the column) holds a band of its own, besides what every page repeats.
    bool FContentOnPage = false;
    // A group header kept together with its rows printed and no band of its own after it yet
    // (FHeaderAwaitingRow); and that header begins the column's own bands (FLoneKeptHeader): a
    // next column gives its first row no more room under it, so that row splits under it instead
    // of leaving it alone at the page's foot.
    bool FHeaderAwaitingRow = false, FLoneKeptHeader = false;
    // Where the bands of the column begin in the store (on page FColumnPage): its footer goes
    // under all of them, also under a band a subreport runs beside, whose rows break the column.
    Integer FColumnMark = 0, FColumnPage = -1;
    // The column footer placed last: its page and its items there (From up to To). A kept block
    // put back on that page, above it, moves it down under the block.
    struct TPlacedFooter {
        Integer Page = -1, From = 0, To = 0;
    } FColumnFooterPlaced;
    // The bands being printed in parts, innermost last: none is begun again on a page its own
    // parts opened.
    std::vector<TvrBand*> FSplitBands;
    // The row of cells whose cell (a data band printed across columns, with its child bands) is
    // being printed; none outside a cell.
    TvrCellRow* FCellRow = nullptr;
    // Where the last part of the band printed in parts last stands (where none printed in the
    // current column, the place reached there).
    Extended FPartTop = 0;
    Extended FColumnOffset = 0, FFirstColumnY = 0, FPrevFooterHeight = 0;
    // The most room the page footer takes: what the page leaves below its header, column header
    // and above its column footer (a footer taller than that is cut to it).
    Extended FPageFooterCap = 1e300;
    bool FKeeping = false, FKeepHeader = false, FKeepFooter = false;
    // Whether the page (the column) held a band of its own when the kept block began.
    bool FKeepContentBefore = false;
    TvrBand* FKeepBand = nullptr;
    Extended FKeepStartY = 0;
    // The room the band that breaks the column or page needs under the kept block moving on (a row
    // of cells, a band that may not split; none for one that splits under it), told by whoever
    // breaks it: where no page holds block and band, a block kept within the block goes on alone
    // (NarrowKeep), or none; where the next column's headers leave them too little, the block
    // goes back and the band goes on alone. Where the block is put back, the part from Tail on (a
    // row of cells that began in it) goes on all the same, where it fits.
    std::optional<TRoomAfter> FKeepRoomAfter;
    TKeepTail FKeepTail;
    // A block kept within the kept block: where it began, as BeginKeep notes a block's beginning,
    // and how many headers the list held then.
    struct TInnerKeep {
        TvrBand* Band = nullptr;
        Extended StartY = 0;
        Integer Position = 0, AnchorPosition = 0, OutlineCount = 0, Headers = 0;
    } FInnerKeep;
    Integer FKeepPosition = 0, FKeepAnchorPosition = 0;
    Integer FKeepOutlineCount = 0;
    TvrBand* FOutputBand = nullptr;
    // Each band's shift amount while it is stretched.
    std::unordered_map<TvrComponent*, std::vector<TvrComponent*>> FShiftChildren;
};

// Installs an engine and a prepared-pages store into the report.
void vrInstallEngine(TvrReport* Report);
