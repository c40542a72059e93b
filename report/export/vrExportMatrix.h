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
//           const Integer index = m.CellAt(col, row);    // -1: an empty cell
//           TvrIEMCell cell;
//           if (!m.ReadCell(index, cell)) continue;      // its place in cells, style, one line
//           if (m.ObjectWritten(index)) continue;        // a spanning object is met once per cell
//           m.SetObjectWritten(index, 1);
//           ... cell.Col, cell.RowSpan, cell.StyleNo, cell.Chars ..., and where the cell tells
//           too little, the whole record: m.ObjectByIndex(index)->Lines, ->CellStyle, ->Bitmap
//       }
//   m.Clear();                           // empty for the next run, the switches stay
//
// Row k spans RowPos(k) .. RowPos(k + 1), column k ColumnPos(k) .. ColumnPos(k + 1); positions
// are report units (1/96 inch). PageBottom(q) is the y at which page q + 1 begins: a row whose
// RowPos is at or below it starts a new page. Cells may be read only between Prepare and Clear.
// Rows that Prepare removes (KeepEmptyRows, PageGaps) move the rows and pages below them up; the
// objects' own places (ObjectPlace, a record's Top) stay where the objects were placed.
//
// The objects are kept compactly (a report places hundreds of thousands): a record that
// ObjectByIndex hands out is made from the store and stays valid until an object whose index
// differs from its by a multiple of 1024 is asked for (the exports work on a cell at a time);
// Prepare and Clear invalidate it.
//
// The readers the exports call for every cell (CellAt, ReadCell, ObjectByIndex, ObjectWritten,
// SetObjectWritten, ObjectPlace, ColumnPos, RowPos) are defined inline in vrExportMatrixInline.h:
// a source that calls them includes that header (its .cpp only; headers include this one).
// How the matrix works inside (its store, the caches of building and Prepare) is in
// vrExportMatrixWork.h and vrExportMatrixStore.h. The inline readers need them, so every source
// that includes vrExportMatrixInline.h (the matrix's own and each writer's) sees them too; only
// the matrix's own sources use them, and a writer reads the matrix through its readers alone.
#pragma once

#include "gui/Graphics.h"
#include "gui/Printers.h"
#include "report/export/vrExportMatrixLines.h"
#include "report/vrClassCast.h"
#include "report/vrClassMemo.h"
#include "report/vrClassView.h"

#include <memory>
#include <vector>

class TBitmap;
class TMetafile;
class TvrReport;
class TvrBand;
class TvrIEMWork;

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
// matrix coordinates. ObjectByIndex makes it from the matrix's compact store (see above for how
// long it stays valid); what an export changes in it (Written) goes back to the store.
class TvrIEMObject final : public TObject {
public:
    TvrIEMObject();
    ~TvrIEMObject() override = default;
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
    // The object's first cell and how many columns and rows it covers from there.
    Integer Col = 0, Row = 0, ColSpan = 0, RowSpan = 0;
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

// One page record.
class TvrIEMPage : public TObject {
public:
    String ClassName() const override { return "TvrIEMPage"; }
    Extended BottomY = 0; // the y where the next page begins
    Extended TopY = 0;    // the y of the page's highest object; BottomY when it holds none
    TPrinterOrientation Orientation = poPortrait;
    Extended Width = 0, Height = 0;                                     // report units
    Extended LeftMargin = 0, TopMargin = 0, BottomMargin = 0, RightMargin = 0; // millimetres
    bool Mirrored = false;
    // Filled by the exports that need them after AddPage.
    bool PrintOnPreviousPage = false;
    String Name;
    Integer PaperSize = 0; // the paper's number (DMPAPER_*; 256 a size of its own), 0 when unknown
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
    // false: Prepare removes the rows between a page's lowest object and the next page's highest
    // (the room above that object on its page, its top margin at least), so that each page's rows
    // follow the page before's as the first page's rows begin at its highest object. true: that
    // room stays a row of its own, a gap between the pages.
    bool PageGaps = true;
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
    // A page laid out like the one the matrix holds, its texts new: when `views` are the objects
    // placed since Clear, in that order, each the same object with the same look stamp, position
    // and size as then, every one of them a text object placed the plain way (one record, no link,
    // no OEM font, no text kept aside) or another object kept without a picture or left out as the
    // page's background, no page ended and Prepare having cut none into fragments, the records
    // take the objects' texts as AddObject would give them, and the edges, cells and styles stay
    // (they follow from places and looks alone). Prepared as it was, the matrix reads as it would
    // after Clear, AddObject for each view and Prepare. false: not such a page, or a text too long
    // for the store's blocks; the matrix must then be cleared and built anew.
    bool TextsAgain(const std::vector<TvrReportComponent*>& views);
    // Whether two prepared matrices read alike: counts, edges, cells, and each object's lines,
    // style's look and place (the checking build compares a matrix taken again with its plain road).
    bool SameLayout(const TvrIEMatrix& other) const;
    // Frees entries, styles, edges and pages and the cells; PageOffsetY := 0. Extents, counts,
    // switches and the fonts' real character sets stay: an export that clears its
    // matrix every page asks the font list once per font, not once per page.
    void Clear();

    // Entry index at the cell; -1 when empty or outside.
    inline Integer CellAt(Integer col, Integer row) const;
    inline TvrIEMObject* ObjectByIndex(Integer index) const;
    // An object's Written as its record gives it, and setting it so that its record gives the
    // value (whether a record is out for the object or is made later). An index out of range
    // gives 0 and is not set.
    inline Integer ObjectWritten(Integer index) const;
    inline void SetObjectWritten(Integer index, Integer value);
    // An object's Left, Top, Width and Height as its record gives them, read from the store without
    // making the record. An index out of range gives zeros.
    inline void ObjectPlace(Integer index, Extended& left, Extended& top, Extended& width, Extended& height) const;
    // Whether an object lies in the page header or the page footer band, as its record tells. An
    // index out of range lies in neither.
    void ObjectBand(Integer index, bool& inHeader, bool& inFooter) const;
    // The cell's object `index` as TvrIEMCell tells it; false (cell untouched) for an index out of
    // range (an empty cell).
    inline bool ReadCell(Integer index, TvrIEMCell& cell) const;
    Integer ObjectCount() const { return FObjectCount; }
    TvrIEMStyle* StyleByIndex(Integer index) const;
    Integer StyleCount() const;
    inline Extended ColumnPos(Integer index) const;
    inline Extended RowPos(Integer index) const;
    Integer PageCount() const;
    // The record of a page (nullptr for an index out of range); its bottom, 0 past the last page.
    TvrIEMPage* PageByIndex(Integer index) const;
    Extended PageBottom(Integer index) const;
    // The page header and footer bands: AddObject marks the objects they hold (InHeader, InFooter).
    void SetHeaderBand(TvrBand* band);
    void SetFooterBand(TvrBand* band);

private:
    friend class TvrIEMWork;
    // Everything else the matrix keeps (vrExportMatrixWork.h).
    std::unique_ptr<TvrIEMWork> FWork;
    Integer FObjectCount = 0; // (here: the exports ask for it for every cell)
};

// A matrix for the exports that write text only (separated values, tables, plain text): no page
// background, backdrop or pictures, frames merged, no progress window of its own. `mergeTolerance`
// is how close edges merge; `plainText` strips markup tags and wraps lines as the objects show them.
std::unique_ptr<TvrIEMatrix> vrNewTextMatrix(Extended mergeTolerance, bool plainText);
