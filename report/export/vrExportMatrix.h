// TvrIEMatrix, the cell matrix of the table-like exports (spreadsheet, HTML, separated values,
// dBASE, plain text, RTF): it lays the freely placed objects of prepared pages out on a grid of
// sorted column and row edges, one cell per grid square naming the object that covers it, with
// de-duplicated cell styles and one record per page. It knows nothing of files.
//
// How an export uses it:
//
//   TvrIEMatrix m;                       // set the switches below first
//   per page:  m.AddObject(view) for every object of the page (the matrix stacks the pages:
//              each page's objects lie below the lowest object of the pages before it),
//              m.AddPage(...) at the end of the page;
//   m.Prepare();                         // once: edges, spans, cells, fragments
//   for (row = 0; row < m.RowCount - 1; ++row)          // the last edges only close the table
//       for (col = 0; col < m.ColumnCount - 1; ++col) {  // (some exports also visit the last)
//           TvrIEMObject* obj = m.ObjectAt(col, row);    // nullptr: an empty cell
//           if (!obj || obj->Written) continue;          // a spanning object is met once per cell
//           obj->Written = 1;
//           m.ObjectPlacement(m.CellAt(col, row), c, r, colSpan, rowSpan);
//           ... obj->Lines, obj->CellStyle, obj->Bitmap ...
//       }
//   m.Clear();                           // empty for the next run, the switches stay
//
// Row k spans RowPos(k) .. RowPos(k + 1), column k ColumnPos(k) .. ColumnPos(k + 1); positions
// are report units (1/96 inch). PageBottom(q) is the y at which page q + 1 begins: a row whose
// RowPos is at or below it starts a new page. Cells may be read only between Prepare and Clear.
//
// The objects are kept compactly (a report places hundreds of thousands): a record that
// ObjectAt or ObjectByIndex hands out is made from the store and stays valid until an object whose
// index differs from its by a multiple of 1024 is asked for (the exports work on a cell at a
// time); Prepare and Clear invalidate it.
#pragma once

#include "gui/Graphics.h"
#include "gui/Printers.h"
#include "report/export/vrExportMatrixLines.h"
#include "report/vrClassCast.h"
#include "report/vrClassMemo.h"
#include "report/vrClassView.h"
#include "report/vrRounding.h"
#include "report/vrUnicodeUtils.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

class TBitmap;
class TMetafile;
class TvrReport;
class TvrBand;
class TvrCustomLineView;
class TvrProgress;

// One cell style: the look of the objects that take it (TvrTextLook), as styles tell looks apart:
// the font's height is its point size (its height at 72 pixels an inch), its character set the one
// the font really covers (0 for all but text objects), the frame's width a float's, and what only
// the layout reads (the font's pitch and turn, the shadow, the markup and character-set switches)
// is left at its default. No two styles of a matrix have equal looks.
struct TvrIEMStyle {
    TvrTextLook Look;
    // The height of the font of the first object that took the style, in pixels at the style
    // fonts' resolution (fonts of the same point size may differ in height).
    int FontHeight = 0;
    int FontSize() const { return -Look.FontHeight; }
    // The frame's width as the style compares it.
    float FrameWidth() const { return static_cast<float>(Look.FrameWidth); }
    bool SameAs(const TvrIEMStyle& other) const { return Look == other.Look; }
};

// One placed object as the exports read it: its text or picture, its style and its place in
// matrix coordinates. The matrix keeps its objects in a compact store (texts encoded once in a
// text arena, places as indexes of shared value pairs, pictures and links aside) and hands out a
// record like this one made from the store when an object is asked for: a record stays valid
// while the exports work on the cell (hundreds of other objects may be asked for in between), and
// what an export changes in it (Written) goes back to the store.
class TvrIEMObject final : public TObject {
public:
    TvrIEMObject();
    ~TvrIEMObject() override;
    String ClassName() const override { return "TvrIEMObject"; }

    Integer StyleNo = -1;     // index into the matrix's styles, -1 for none
    TvrIEMLines Lines;        // the text, one string per line
    String Hyperlink;         // the object's URL; "#anchor" becomes "@" + the anchor's page
    TvrIEMStyle* CellStyle = nullptr;
    TBitmap* Bitmap = nullptr;        // the picture of a picture cell (owned by the matrix)
    // The picture of a picture cell with MetafilePictures; made only then (nullptr otherwise).
    TMetafile* MetaPicture = nullptr;
    // Left to the exports: 0 when made; they set it when they write the object.
    Integer Written = 0;
    bool HoldsText = true;    // false for pictures
    bool InFooter = false, InHeader = false;
    bool HtmlMarkup = false; // the source text allows markup tags
    Extended Left, Top, Width, Height; // 0 when made

    // The lines joined by CR LF (no final line break).
    String Text() const;
    // out += Text(), without a text of its own.
    void AppendText(String& out) const;
};

// What a writer reads of a cell's object in the common case, at once (TvrIEMatrix::ReadCell).
struct TvrIEMCell {
    Integer Col = 0, Row = 0, ColSpan = 0, RowSpan = 0; // as ObjectPlacement gives them
    Integer StyleNo = -1;
    bool HoldsText = false, HtmlMarkup = false;
    // The text of a text object of one line with no link, picture or text kept aside, as the store
    // keeps it: `Length` characters at `Chars`, a byte each when `Narrow` (every character below
    // 256), else UTF-16 units of two bytes each (not aligned); they stay until Clear. nullptr for
    // any other object: its record tells (ObjectByIndex).
    const unsigned char* Chars = nullptr;
    size_t Length = 0;
    bool Narrow = false;
};

// One edge.
struct TvrIEMPos {
    Extended Coord = 0;
};

// One page record.
class TvrIEMPage : public TObject {
public:
    String ClassName() const override { return "TvrIEMPage"; }
    Extended BottomY = 0; // the y where the next page begins
    TPrinterOrientation Orientation = poPortrait;
    Extended Width = 0, Height = 0;                                     // report units
    Extended LeftMargin = 0, TopMargin = 0, BottomMargin = 0, RightMargin = 0; // millimetres
    bool Mirrored = false;
    // Filled by the exports that need them after AddPage.
    bool PrintOnPreviousPage = false;
    String Name;
};

class TvrIEMatrix : public TObject {
public:
    TvrIEMatrix();
    ~TvrIEMatrix() override;
    String ClassName() const override { return "TvrIEMatrix"; }

    // --- switches (set before the first AddObject) ---
    bool ProgressWindow = true;     // a progress window during Prepare
    Extended MaxRowHeight = 0;      // > 0: taller row gaps are cut into rows of this height
    Extended MaxColumnWidth = 0;    // > 0: wider column gaps are cut likewise
    Extended MergeTolerance = 0;    // edges closer than this are merged
    bool RotatedAsPicture = false;  // rotated texts become pictures
    bool BackdropCropped = false;   // the backdrop starts at (LeastLeft, LeastTop)
    bool Backdrop = false;          // one white frameless cell under everything
    bool MergeFrames = false;       // drop frame lines the neighbour cell already draws
    bool StripHtmlTags = false;     // texts as laid-out lines, markup flag not passed on
    bool PageBackgroundPicture = false;
    bool PageBackground = false;    // the "_pagebackground" object is taken at all
    TvrReport* OwnerReport = nullptr; // resolves "#" links through its prepared pages
    bool TakePictures = true;       // other objects are drawn into pictures
    bool WrapLines = false;         // texts as laid-out lines
    bool KeepEmptyRows = true;      // false: Prepare removes rows no cell covers
    bool PatternAsPicture = true;   // hatched texts become pictures
    bool MetafilePictures = false;  // pictures into MetaPicture instead of Bitmap
    bool DotMatrixFonts = false;    // every style font gets size 9

    // --- extents (report units) ---
    // Only ever widened by AddObject (a Clear keeps them).
    Extended MaxRight = 0, MaxBottom = 0;
    Extended LeastLeft = 99999, LeastTop = 99999;
    Extended ContentLeft = 0;
    Extended PageOffsetY = 0;

    // --- counts after Prepare ---
    Integer ColumnCount = 0;
    Integer RowCount = 0;

    // Places one object of the current page (a copy of it: the matrix keeps no reference). The
    // same object placed at the same place of a later page (its index among the page's objects)
    // with the same look stamp (TvrComponent::LookStamp) is taken to have the same look, its text
    // alone read again: a change of its look made past its setters must be announced with Touch.
    void AddObject(TvrReportComponent* view);
    // Ends the current page; the margins are millimetres, height and width report units. Returns
    // the new record's index.
    Integer AddPage(TPrinterOrientation orientation, bool mirrorMargins, Integer pageIndex, Extended bottom,
                    Extended right, Extended top, Extended left, Extended height, Extended width);
    void Prepare();
    // Frees entries, styles, edges and pages and the cells; PageOffsetY := 0. Extents, counts,
    // switches and the fonts' real character sets (RealCharset) stay: an export that clears its
    // matrix every page asks the font list once per font, not once per page.
    void Clear();

    // Entry index at the cell; -1 when empty or outside.
    Integer CellAt(Integer col, Integer row) const;
    TvrIEMObject* ObjectAt(Integer col, Integer row) const;
    TvrIEMObject* ObjectByIndex(Integer index) const;
    void ObjectPlacement(Integer index, Integer& col, Integer& row, Integer& colSpan, Integer& rowSpan) const;
    // An object's CellStyle, HoldsText and HtmlMarkup as its record would give them, read from the
    // store without making the record (for a pass over every cell that needs only the looks). An
    // index out of range gives nullptr and false.
    TvrIEMStyle* ObjectStyle(Integer index, bool& holdsText, bool& htmlMarkup) const;
    // An object's Written as its record gives it, and setting it so that its record gives the
    // value (whether a record is out for the object or is made later). An index out of range
    // gives 0 and is not set.
    Integer ObjectWritten(Integer index) const;
    void SetObjectWritten(Integer index, Integer value);
    // The line of a text object of one line with no link, picture or text kept aside, as its
    // record's Lines would give it, with its StyleNo, read from the store without making the
    // record: the line lies in a buffer of the matrix that the next call reuses. nullptr (styleNo
    // untouched) for any other object and an index out of range: its record tells.
    const WideString* ObjectLine(Integer index, Integer& styleNo) const;
    // ObjectLine's line as the store keeps it, not decoded: `length` characters at `chars`, a byte
    // each when `narrow` (every character below 256), else UTF-16 units of two bytes each (not
    // aligned); they stay until Clear. False (nothing set) where ObjectLine gives nullptr.
    bool ObjectLineChars(Integer index, const unsigned char*& chars, size_t& length, bool& narrow,
                         Integer& styleNo) const;
    // An object's Left, Top, Width and Height as its record gives them, read from the store without
    // making the record. An index out of range gives zeros.
    void ObjectPlace(Integer index, Extended& left, Extended& top, Extended& width, Extended& height) const;
    // Whether an object lies in the page header or the page footer band, as its record tells. An
    // index out of range lies in neither.
    void ObjectBand(Integer index, bool& inHeader, bool& inFooter) const;
    // The cell's object `index` as TvrIEMCell tells it; false (cell untouched) for an index out of
    // range (an empty cell).
    bool ReadCell(Integer index, TvrIEMCell& cell) const;
    Integer ObjectCount() const { return FObjectCount; }
    TvrIEMStyle* StyleByIndex(Integer index) const;
    Integer StyleCount() const { return static_cast<Integer>(FStyles.size()); }
    Extended ColumnPos(Integer index) const;
    Extended RowPos(Integer index) const;
    Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
    TvrIEMPage* PageByIndex(Integer index) const;
    Extended PageBottom(Integer index) const;
    Extended PageWidth(Integer index) const;
    Extended PageHeight(Integer index) const;
    Extended PageLeftMargin(Integer index) const;
    Extended PageTopMargin(Integer index) const;
    Extended PageRightMargin(Integer index) const;
    Extended PageBottomMargin(Integer index) const;
    TPrinterOrientation PageOrientation(Integer index) const;
    void SetHeaderBand(TvrBand* band) { FHeaderBand = band; }
    void SetFooterBand(TvrBand* band) { FFooterBand = band; }

    // The character set a font of that name and character set really covers (its own unless
    // DEFAULT_CHARSET), kept by font name for the matrix's life.
    Integer RealCharset(const String& fontName, Integer charset);

private:
    // What an object is, found once per class: the casts below are then static.
    struct TKind {
        bool View = false, Memo = false, Line = false, Shape = false;
    };
    const TKind& KindOf(TvrReportComponent* view);
    Integer BuildStyle(TvrReportComponent* view, TvrView* v, TvrCustomMemoView* memo, TvrCustomLineView* line);
    // The style of an object of that look (see TvrIEMStyle): `text` for a text object; with
    // DotMatrixFonts and `dotMatrixSize` of 9 points.
    std::unique_ptr<TvrIEMStyle> StyleOf(const TvrTextLook& look, bool text, bool dotMatrixSize = true);
    Integer AddStyle(std::unique_ptr<TvrIEMStyle> style);
    // A de-duplicated copy of style number styleNo with another fill or other frame sides.
    Integer StyleWithFill(Integer styleNo, TColor fill);
    Integer StyleWithSides(Integer styleNo, TvrFrameTypes sides);
    // Adds a value to the edges unless one of the last 100 edges equals it (SearchedFrom); returns
    // the index of the edge equal to it. (Values by reference: one passed by value is stored
    // right before the call and read back.)
    size_t AddEdge(std::vector<Extended>& edges, const Extended& value);
    // AddEdge's plain road: the value compared with each of the last 100 edges.
    static size_t AddPlainEdge(std::vector<Extended>& edges, const Extended& value);
    // AddEdge for an object's two values along an axis (left and right, or top and bottom).
    void AddEdges(std::vector<Extended>& edges, const Extended& first, const Extended& second);
    static size_t SearchedFrom(size_t count) { return count > 100 ? count - 100 : 0; }
    // What adding to one axis's edges keeps: the highest edge (a value above it equals none), and
    // the edges of the pairs of values met lately (see AddEdges), in the slot of a hash of their
    // bytes: the bytes of both and the index + 1 of the edge equal to each (0: none). Assigned
    // anew when the edges were changed otherwise (merged, sorted).
    struct TEdgeAdder {
        Extended Highest = -std::numeric_limits<Extended>::infinity(); // of the edges that are numbers
        struct TPair {
            TvrExtendedBits First, Second;
            size_t FirstAt = 0, SecondAt = 0;
        };
        static constexpr int PairCount = 32;
        TPair Pairs[PairCount];
        static size_t PairSlot(const TvrExtendedBits& first, const TvrExtendedBits& second) {
            const std::uint64_t x =
                (first.Significand ^ first.SignExponent) + 3 * (second.Significand ^ second.SignExponent);
            return static_cast<size_t>((x * 0x9E3779B97F4A7C15ull) >> 59);
        }
        // Normal numbers and zeros: the values whose bytes tell them equal.
        static bool EqualsItself(const TvrExtendedBits& bits) {
            return bits.Normal() || (bits.Significand == 0 && (bits.SignExponent & 0x7FFF) == 0);
        }
        void Assign(const std::vector<Extended>& edges);
    };
    void AddShadow(TvrCustomMemoView* memo);
    void AddRectangle(TvrShapeView* shape);
    void DrawPicture(TvrReportComponent* view, TvrIEMObject& obj);
    void MergeEdges(std::vector<Extended>& edges, Extended limit);
    // Each entry's cells, and the cells painted with the entries (a later entry over an earlier);
    // true when an entry was painted over a cell of another.
    bool SpansAndCells();
    void Fragments();
    // By index, the objects Fragments must look at (painted over in part, or reaching beyond the
    // grid), found by SpansAndCells when objects overlap; the others keep their cells whole, and so
    // do the pieces Fragments adds (indexes past its end). A bit an object (an eighth of the room
    // of a byte, which a whole report's objects would take beside the cells); emptied after
    // Fragments, its room kept for the next page.
    std::vector<unsigned char> FUnsettled;
    void MergeFrameLines();
    void RemoveEmptyRows();
    void Step();
    Integer& Cell(Integer col, Integer row) { return FCells[static_cast<size_t>(col + row * ColumnCount)]; }

    // The compact store of the objects (see vrExportMatrixStore.h).
    struct TStore;
    std::unique_ptr<TStore> FStore;
    Integer FObjectCount = 0;
    // A fresh record to build an object in, and keeping it (its pictures in FBuiltBitmap and
    // FBuiltMeta) in the store; StoreBuilt returns its index there.
    TvrIEMObject& NewBuilt();
    // With `placement` (column, row, columns, rows) the object gets places of its own covering
    // those cells; with `lines` the text is those lines instead of the record's. With `ofPage` the
    // object is one of the page (its text and column are looked for by its position there: see
    // TTexts::KeepAt and TPlaces::SharedAt).
    size_t StoreBuilt(const Integer* placement = nullptr, const TWideStrings* lines = nullptr,
                      bool ofPage = false);
    // StoreBuilt, made inline where it is called (AddObject stores every object of a page).
    size_t StoreBuiltInline(const Integer* placement, const TWideStrings* lines, bool ofPage);
    // The store's index of the current page's first object (AddPage and Clear begin a page).
    size_t FPageFirst = 0;
    std::unique_ptr<TvrIEMObject> FBuiltObject;
    std::unique_ptr<TBitmap> FBuiltBitmap;
    std::unique_ptr<TMetafile> FBuiltMeta;
    // The records handed out, one place per index modulo the cache's size: a record is made
    // again only when another index takes its place.
    struct TCacheSlot {
        Integer Index = -1;
        std::unique_ptr<TvrIEMObject> Object;
    };
    static constexpr size_t CacheSize = 1024;
    mutable std::vector<TCacheSlot> FCache;
    // The slots of FCache that hold a record (Index >= 0), in the order they were taken.
    mutable std::vector<std::uint16_t> FCacheTaken;
    TvrIEMObject* Made(Integer index) const;
    // ObjectLine's line, and the stored characters it was decoded from (nullptr: none). The stored
    // characters of a text stay where they are until Clear, so the same characters give the same
    // line: a text met again (a column repeating one text) is not decoded again.
    mutable WideString FReadLine;
    mutable const unsigned char* FReadFrom = nullptr;
    // FReadLine made the line of `length` stored characters at `chars` (as ObjectLineChars gives
    // them), unless it is that line already.
    const WideString& DecodedLine(const unsigned char* chars, size_t length, bool narrow) const;
    // Writes Written back to the store and forgets the records handed out.
    void ForgetRecords();
    // The store's index of an object: the backdrop, stored last, is the first object.
    size_t Stored(Integer index) const {
        if (FBackdropAt < 0 || index > FBackdropAt) return static_cast<size_t>(index);
        return index == 0 ? static_cast<size_t>(FBackdropAt) : static_cast<size_t>(index - 1);
    }
    Integer FBackdropAt = -1;
    std::vector<std::unique_ptr<TvrIEMStyle>> FStyles;
    std::vector<Extended> FColumnEdges;
    std::vector<Extended> FRowEdges;
    TEdgeAdder FColumnAdder, FRowAdder;
    std::vector<std::unique_ptr<TvrIEMPage>> FPages;
    std::vector<Integer> FCells;
    std::vector<std::pair<String, Integer>> FFontCharsets;
    std::vector<std::pair<const std::type_info*, TKind>> FKinds;
    // StyleWithFill and StyleWithSides answers by (style, fill) and (style, sides): styles are
    // only added, so the first equal style found stays the answer until Clear.
    std::map<std::pair<Integer, TColor>, Integer> FFillStyles;
    std::map<std::pair<Integer, int>, Integer> FSideStyles;
    // The wrapped lines of the last text that is placed as laid out (room kept for the next).
    TWideStrings FWrappedLines;
    // NewBuilt for AddObject, which sets the record's style and place itself: those are left.
    TvrIEMObject& NewBuiltToPlace();
    // The look of the text object whose style was built last, and the style it took (-1: none
    // since Clear): neighbours mostly share their look.
    TvrTextLook FLastLook;
    Integer FLastLookStyle = -1;
    bool FLastLookDotMatrix = false; // DotMatrixFonts then
    // What AddObject worked out from the look of a text object it placed (its style and the
    // decisions its look fields make), kept by the object's place on its page (its store index
    // less FPageFirst) with the object and its look stamp: pages of a list are rebuilt over the
    // objects of the page before, mostly setting their texts alone, so the same object placed at
    // the same place of a later page with the same look stamp has the same look, and takes these
    // without its fields being read again. (A change made past an object's setters is announced
    // with Touch, as for its change stamp.) The style number is one of the styles of round
    // StyleRound, each Clear beginning a new round, and was found with DotMatrixFonts as kept.
    // What a text object's look decides beside its style (for any other object only the link).
    struct TLookDecides {
        bool Pattern = false;  // a brush beyond bsClear
        bool Rotated = false;  // turned
        bool HtmlTags = false; // AllowHTMLTags
        bool Oem = false;      // the object's own font's character set is OEM_CHARSET
        bool Link = false;     // a URL
        bool operator==(const TLookDecides&) const = default;
    };
    static TLookDecides LookDecides(const TvrView* v, const TvrCustomMemoView* memo);
    struct TPlacedLook {
        const TvrReportComponent* View = nullptr;
        UInt64 Stamp = 0;
        std::uint32_t StyleRound = 0;
        Integer StyleNo = -1;
        bool DotMatrixFonts = false; // as the matrix's then
        TLookDecides Decides;
    };
    // Places beyond this many keep nothing.
    static constexpr size_t MostPlacedLooks = size_t{1} << 16;
    std::vector<TPlacedLook> FPlacedLooks;
    std::uint32_t FStyleRound = 1;
    // By style number of the round before, the style of this round that objects of that style
    // then, unchanged, take now (-1: not met yet).
    std::vector<Integer> FRoundBefore;
    // The style number of this round for an object whose look was kept (unchanged), kept again.
    Integer PlacedStyle(TPlacedLook& placed, TvrCustomMemoView* memo);
    TvrBand* FHeaderBand = nullptr;
    TvrBand* FFooterBand = nullptr;
    TvrProgress* FProgress = nullptr;
    // KindOf's answer for the class met last (the objects of a page come in runs of a class).
    const std::type_info* FLastKindType = nullptr;
    TKind FLastKind;
};

// The cell readers are inline (ObjectLineChars, ObjectPlacement and ObjectPlace with the store, in
// vrExportMatrixStore.h): the exports call them once or more for every cell.

inline Integer TvrIEMatrix::CellAt(Integer col, Integer row) const {
    if (col < 0 || row < 0 || col >= ColumnCount || row >= RowCount) return -1;
    const size_t i = static_cast<size_t>(col + row * ColumnCount);
    return i < FCells.size() ? FCells[i] : -1;
}

inline TvrIEMObject* TvrIEMatrix::ObjectAt(Integer col, Integer row) const {
    return ObjectByIndex(CellAt(col, row));
}

inline TvrIEMObject* TvrIEMatrix::ObjectByIndex(Integer index) const {
    if (index < 0 || index >= FObjectCount) return nullptr;
    if (!FCache.empty()) {
        const TCacheSlot& slot = FCache[static_cast<size_t>(index) % CacheSize];
        if (slot.Index == index) return slot.Object.get();
    }
    return Made(index);
}

// A matrix for the exports that write text only (separated values, tables, plain text): no page
// background, backdrop or pictures, frames merged, no progress window of its own. `mergeTolerance`
// is how close edges merge; `plainText` strips markup tags and wraps lines as the objects show them.
std::unique_ptr<TvrIEMatrix> vrNewTextMatrix(Extended mergeTolerance, bool plainText);

#include "report/export/vrExportMatrixStore.h"
