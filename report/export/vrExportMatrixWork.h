// How the cell matrix (TvrIEMatrix, vrExportMatrix.h) works inside. TvrIEMWork holds all the
// matrix keeps beside its switches, extents and counts: the compact store of the objects
// (vrExportMatrixStore.h), the styles, edges, pages and cells, the records handed out, and the
// caches of building and Prepare. It builds (vrExportMatrix.cpp) and prepares
// (vrExportMatrixPrepare.cpp); the matrix's readers (vrExportMatrixRead.cpp and the inline ones of
// vrExportMatrixInline.h) read it. The inline readers bring this header into every writer's
// source that calls them; only the matrix's own sources use what it declares.
#pragma once

#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportMatrixStore.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

class TBitmap;
class TMetafile;
class TvrBand;
class TvrCustomLineView;
class TvrProgress;

class TvrIEMWork {
public:
    explicit TvrIEMWork(TvrIEMatrix& matrix);
    ~TvrIEMWork();
    TvrIEMWork(const TvrIEMWork&) = delete;
    TvrIEMWork& operator=(const TvrIEMWork&) = delete;

    // The matrix whose switches the work reads and whose extents and counts it sets.
    TvrIEMatrix& M;

    // TvrIEMatrix's building (vrExportMatrix.cpp) and Prepare (vrExportMatrixPrepare.cpp).
    void AddObject(TvrReportComponent* view);
    Integer AddPage(TPrinterOrientation orientation, bool mirrorMargins, Integer pageIndex, Extended bottom,
                    Extended right, Extended top, Extended left, Extended height, Extended width);
    void Prepare();
    void Clear();
    bool TextsAgain(const std::vector<TvrReportComponent*>& views);
    // What TextsAgain compares: each object AddObject met since Clear as it met it, kept while all
    // of them went the ways TextsAgain can take again (FAgainOk, set by Clear) and Prepare came
    // after the last (FAgainPrepared).
    struct TPlacedAgain {
        const TvrReportComponent* View = nullptr;
        UInt64 Stamp = 0;
        // AbsPosition then, kept as values: TextsAgain hands them to the text's layout as they
        // lie here (a value put together from its bytes just before was read back before its
        // parts had reached memory: most of OneLineFitHolds' samples).
        Extended Left = 0, Top = 0;
        TvrExtendedBits Width, Height; // Width() and Height() then
        // What AbsPosition summed: the object's own Left and Top and its parent's ChildOrigin
        // (ParentAdds false: none added). Compared instead of the sums: the same parts make the
        // same sums, and the parent's part is read once for the objects of its band.
        TvrExtendedBits OwnLeft, OwnTop, ParentLeft, ParentTop;
        const TvrComponent* Parent = nullptr;
        bool ParentAdds = false;
        std::int64_t Record = -1; // its store index; -1 for the page's background, left out
        bool Text = false;        // its lines are the record's text
        bool Wrapped = false;     // as laid out (WrappedTextAt), else as they are (Memo)
    };
    std::vector<TPlacedAgain> FAgain;
    bool FAgainOk = false, FAgainPrepared = false;
    // A page of more objects is laid out anew (the exports that end pages in the matrix keep their
    // first page's objects here at most).
    static constexpr size_t MostAgain = 4096;
    // The character set a font of that name and character set really covers (its own unless
    // DEFAULT_CHARSET), kept by font name for the matrix's life.
    Integer RealCharset(const String& fontName, Integer charset);

    // What an object is, found once per class: the casts below are then static.
    struct TKind {
        bool View = false, Memo = false, Line = false, Shape = false;
        bool operator==(const TKind&) const = default;
    };
    // (Kept by class, as every class's cast answers are: see vrClassAnswer.)
    TKind KindOf(TvrReportComponent* view);
    // KindOf's plain road: the casts asked.
    static TKind KindByCasts(TvrReportComponent* view);
    Integer BuildStyle(TvrReportComponent* view, TvrView* v, TvrCustomMemoView* memo, TvrCustomLineView* line);
    // The style of an object of that look (see TvrIEMStyle): `text` for a text object; with
    // DotMatrixFonts and `dotMatrixSize` of 9 points.
    std::unique_ptr<TvrIEMStyle> StyleOf(const TvrTextLook& look, bool text, bool dotMatrixSize = true);
    // style := StyleOf(look, text, dotMatrixSize), in the room the style has.
    void SetStyle(TvrIEMStyle& style, const TvrTextLook& look, bool text, bool dotMatrixSize = true);
    // The checking build's plain style of a text object whose look was kept (see TPlacedLook),
    // worked out for every such object in this room (a style made for each was a third of the
    // checking build's placing).
    TvrIEMStyle FPlainStyle;
    Integer AddStyle(std::unique_ptr<TvrIEMStyle> style);
    // The first style equal to `style`; -1 for none.
    Integer FindStyle(const TvrIEMStyle& style) const;
    // Whether AddStyle(style) would answer styleNo (a style that equals no style, itself
    // included, would be added as another style of the same look: any answer of that look is).
    bool AddStyleGives(const TvrIEMStyle& style, Integer styleNo) const {
        return FindStyle(style) == styleNo || !style.SameAs(style);
    }
    // A de-duplicated copy of style number styleNo with another fill or other frame sides.
    Integer StyleWithFill(Integer styleNo, TColor fill);
    Integer StyleWithSides(Integer styleNo, TvrFrameTypes sides);
    // Adds a value to the edges unless one of the last 100 edges equals it (SearchedFrom); returns
    // the index of the edge equal to it. (Values by reference: one passed by value is stored
    // right before the call and read back.)
    size_t AddEdge(std::vector<Extended>& edges, const Extended& value);
    // AddEdge's plain road: the value compared with each of the last 100 edges.
    static size_t AddPlainEdge(std::vector<Extended>& edges, const Extended& value);
    // The index of the last of the last 100 edges that equals the value; NoEdge for none.
    static size_t FindEdge(const std::vector<Extended>& edges, const Extended& value);
    static constexpr size_t NoEdge = SIZE_MAX;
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
    // Marks the rows no cell covers (all but the last edge's) in `gone`.
    void MarkEmptyRows(std::vector<unsigned char>& gone) const;
    // Marks the rows between each page's lowest object and the next page's highest in `gone`.
    void MarkPageGaps(std::vector<unsigned char>& gone) const;
    // Removes the rows marked in `gone` (one a row): the edges, cells and pages below a removed
    // row move up by its height, and the cells each place covers are counted again without it.
    void RemoveRows(const std::vector<unsigned char>& gone);
    void Step();
    Integer& Cell(Integer col, Integer row) { return FCells[static_cast<size_t>(col + row * M.ColumnCount)]; }

    // The compact store of the objects (see vrExportMatrixStore.h).
    using TStore = vrIEMStore::TStore;
    TStore FStore;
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
    // The top of the current page's highest object; infinity before its first.
    Extended FPageTop = std::numeric_limits<Extended>::infinity();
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
    // The record handed out for an object; nullptr when none is out.
    [[gnu::always_inline]] TvrIEMObject* HandedOut(Integer index) const {
        if (FCache.empty()) return nullptr;
        const TCacheSlot& slot = FCache[static_cast<size_t>(index) % CacheSize];
        return slot.Index == index ? slot.Object.get() : nullptr;
    }
    TvrIEMObject* Made(Integer index);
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
    // RealCharset's answers by font name. The checking build compares an answer with the font
    // list's the first time it is given (Checked): an entry never changes once added, and the
    // font list answers a name alike for the matrix's life (RealCharset keeps its answers on that
    // ground), so every answer given later is one compared already.
    struct TKnownCharset {
        String Name;
        Integer Real = 0;
        bool Checked = false;
    };
    std::vector<TKnownCharset> FFontCharsets;
    // StyleWithFill and StyleWithSides answers by (style, fill) and (style, sides): styles are
    // only added, so the first equal style found stays the answer until Clear.
    std::map<std::pair<Integer, TColor>, Integer> FFillStyles;
    std::map<std::pair<Integer, int>, Integer> FSideStyles;
    // The wrapped lines of the last text that is placed as laid out (room kept for the next).
    TWideStrings FWrappedLines;
    // NewBuilt for AddObject, which sets the record's style and place itself: those are left.
    TvrIEMObject& NewBuiltToPlace();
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
};
