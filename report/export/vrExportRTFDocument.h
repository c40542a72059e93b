// The RTF export's document: its text encoding and the writer that makes the document from the
// prepared cell matrix (TRTFDocument), its phases in files of their own: the text encoding
// (vrExportRTFText.cpp), the cells and rows (vrExportRTFCells.cpp), the document and its sections
// (vrExportRTFDocument.cpp) and the pages as sections of their own in the print mode
// (vrExportRTFPages.cpp). The grammar of the document is in vrExportRTF.cpp. Part of how the
// export works inside: only its own sources include it.
#pragma once

#include "gui/Colors.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrExportOut.h"
#include "report/export/vrExportRTF.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

class TStream;
class TvrProgress;

namespace vrRTF {

// A paragraph of the least height (a font of half a point, lines of a twip exactly). A document
// needs three beside its tables: the one that ends a section, the one a section after the first
// opens with (a word processor takes a section that opens with a table for the section before
// going on, and breaks no page there), and the one after the last table (a table cannot end a
// document; ended by "\par", or a word processor gives it its own height in a section after the
// first). At the height of the default font they would push a full page's last row onto a page of
// its own.
inline constexpr char TinyParagraph[] = "\\pard\\plain\\fs1\\sl-1\\slmult0";

// Bytes as hexadecimal text, upper-case; with perLine, that many bytes a line, each line (the
// last too) ended by CR LF.
String Hex(std::string_view bytes, size_t perLine = 0);

// The first `bytes` bytes of a number, lowest first, as Hex writes them.
String HexLE(Cardinal value, size_t bytes);

// A cell's text as UTF-16 units: a byte each when Narrow (every unit below 256), else two bytes
// each, not aligned (a WideString's units, or a line as the cell matrix keeps it).
struct TvrRTFText {
    const unsigned char* Bytes = nullptr;
    size_t Length = 0;
    bool Narrow = false;
};

// A unit of a cell's text: a byte when narrow, else two bytes of UTF-16 (not aligned).
template <bool Narrow> char16_t UnitOf(const unsigned char* bytes, size_t i) {
    if constexpr (Narrow) return bytes[i];
    char16_t u;
    std::memcpy(&u, bytes + 2 * i, 2);
    return u;
}

// The units of a WideString.
TvrRTFText TextOf(const WideString& text);

// A unit from 128 as the encoding writes it at p: "\u", the unit as a signed 16-bit number in
// decimal, "\'3f" (at most 12 bytes); the end.
char* WideUnitInto(char* p, char16_t c);

// The ASCII characters the encoding writes as they are: all but "\", "{", "}" and CR (which may
// begin a line break).
inline constexpr auto AsTheyAre = [] {
    std::array<bool, 128> plain{};
    for (char16_t c = 0; c < 128; ++c) plain[c] = c != u'\\' && c != u'{' && c != u'}' && c != u'\r';
    return plain;
}();

// Writes the units of text at p escaped, in one pass: "\", "{" and "}" escaped, a CR before an LF
// that does not end the text preceded by "\line"; a unit from 128 encoded (into bytes: see
// WideUnitInto) or left as it is (into UTF-16 units). The room needed is 12 units for each unit of
// the text; the end.
template <bool Narrow, class TChar> TChar* EscapedUnitsInto(TChar* p, const TvrRTFText& text) {
    const size_t n = text.Length;
    const auto put = [&p](const char* ascii, size_t count) {
        if constexpr (sizeof(TChar) == 1) std::memcpy(p, ascii, count);
        else std::copy_n(ascii, count, p);
        p += count;
    };
    const auto wide = [&p](char16_t c) {
        if constexpr (sizeof(TChar) == 1) p = WideUnitInto(p, c);
        else *p++ = c;
    };
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = UnitOf<Narrow>(text.Bytes, i);
        if (c < 128 && AsTheyAre[c])
            *p++ = static_cast<TChar>(c);
        else if (c >= 128)
            wide(c);
        else if (c != u'\r')
            put(c == u'\\' ? "\\\\" : c == u'{' ? "\\{" : "\\}", 2);
        else if (i + 2 < n && UnitOf<Narrow>(text.Bytes, i + 1) == u'\n')
            put("\\line\r", 6);
        else
            *p++ = static_cast<TChar>(c);
    }
    return p;
}

// The text at p escaped as EscapedUnitsInto writes it; the end.
template <class TChar> TChar* EscapedInto(TChar* p, const TvrRTFText& text) {
    return text.Narrow ? EscapedUnitsInto<true>(p, text) : EscapedUnitsInto<false>(p, text);
}

// The document of one export, written from the prepared matrix with the filter's settings: the
// font and colour tables the cells bring, and what is kept from cell to cell while the rows are
// written (see the shortcuts at PutObjectCell, KeptHead and Write).
class TRTFDocument {
public:
    TRTFDocument(const TvrRTFExport& filter, TvrIEMatrix& matrix, const std::vector<TvrRTFPagePlaces>& places)
        : FFilter(filter), FMatrix(matrix), FPagePlaces(places),
          FKeptCells(static_cast<size_t>(std::max<Integer>(matrix.ColumnCount, 0))) {}

    void Write(TStream& stream);

private:
    // The tables first: the colours and fonts in the order the cells first bring them. A style
    // brings the same ones wherever it is met (with text or without), so it is asked once; a text
    // with markup also brings its tags' colours.
    void GatherTables();
    // The cells of a row a pass takes: those of the page header's objects, the page footer's, the
    // others, or every cell of the row.
    enum TPass { passHeader, passFooter, passBody, passWhole };
    // What a cell's definition in its row's definition is made of.
    enum TCellDefKind : unsigned char { cdOpens, cdOpensSpan, cdContinues };
    struct TCellDef {
        const TvrIEMStyle* Style = nullptr;
        Integer Right = 0; // the cell's right edge as the definition gives it ("cellx")
        TCellDefKind Kind = cdOpens;
        bool operator==(const TCellDef&) const = default;
    };
    // By matrix column, the cell of a text of one line beyond ASCII without markup written last
    // there: its style, and its stored line with the cell's bytes.
    struct TKeptCell {
        const TvrIEMStyle* Style = nullptr;
        TvrKeptField Line;
    };

    const TvrRTFExport& FFilter;
    TvrIEMatrix& FMatrix;
    const std::vector<TvrRTFPagePlaces>& FPagePlaces; // by page
    std::vector<String> FFonts;
    std::vector<Integer> FCharsets;
    std::vector<TColorRef> FColors;
    // Twips a report unit (1/96 inch): rows and spacing are written at their prepared heights.
    static constexpr Extended TwipsPerUnit = 15.0;
    std::map<std::pair<const TvrIEMStyle*, bool>, String> FHeads;
    std::vector<TKeptCell> FKeptCells;
    // By column, the object met there last in a run of rows and what was read of it: an object met
    // in its first column in the row above continues in this row (the cells of an object are the
    // rectangle of its placement).
    struct TMet {
        Integer Index = -1;
        TvrIEMCell Cell;
        const TvrIEMStyle* Style = nullptr;
        Extended Right = 0;
    };
    // A run of rows written one after the other (a section's body, a page's header or footer):
    // what each row leaves the next, and the row's cells and definition with the row before's
    // (rows mostly repeat the definition of the row above: a shortcut of making it for every row).
    struct TRun {
        explicit TRun(Integer columns) : MetIn(static_cast<size_t>(std::max<Integer>(columns, 0))) {}
        // A row that is left out, or a section's start, ends the spans of rows.
        void Forget() { MetIn.assign(MetIn.size(), TMet()); }
        std::vector<TMet> MetIn;
        std::vector<TCellDef> Defs, DefsBefore;
        Integer HeightBefore = -1;
        TvrExportBytes Cells, Open, Close;
    };
    // The left edge of a section's page (of the last page past the last section).
    Integer LeftEdge(Integer section) const;
    // Matrix row r's height at its prepared height, in twips.
    Integer PreparedTwips(Integer r) const {
        return vrNearestInteger((FMatrix.RowPos(r + 1) - FMatrix.RowPos(r)) * TwipsPerUnit);
    }
    // Writes matrix row r as the pass takes it (its header's, its footer's or the body's cells, or
    // all): a table row `height` twips high, or nothing where the row holds no cell of the pass;
    // the twips written. A row that ends its table (tableEnd >= 0) is written lower by tableEnd and
    // by its bottom border, which a word processor draws below a table's last row.
    Integer PutRow(TvrExportBytes& to, TRun& run, TPass pass, Integer r, Integer x0, Integer height,
                   Integer tableEnd = -1);
    // The group of a page's header or footer (pass) as the document's: the page's rows of it; the
    // twips of its rows.
    Integer PutPageBand(TvrExportBytes& to, TPass pass, Integer page, const std::vector<Integer>& pageRows);
    // The twips a header's or footer's group takes below its rows: the paragraph of the least
    // height that ends it and the one the group's end leaves after it.
    static constexpr Integer GroupEndTwips = 2;
    // What a section's body takes beside its rows (measured in LibreOffice, a twip more each): the
    // paragraph a section after the first opens with, and the one that ends a section.
    static constexpr Integer OpenerTwips = 2, CloserTwips = 2;
    // The least room a word processor gives a header or a footer (1 mm), however little it holds.
    static constexpr Integer LeastGroupTwips = 57;

    // A section's page set-up, in twips: its paper, its margins (the body's room) and, where the
    // section may have a header and footer, how far they stand from the paper's edges (-1: not
    // written).
    struct TSectionSetup {
        Integer Width = 0, Height = 0, Left = 0, Right = 0, Top = 0, Bottom = 0;
        Integer HeaderY = -1, FooterY = -1;
        bool Landscape = false;
    };
    // The set-up of a page's section as the page's paper and margins give it.
    TSectionSetup PageSetup(Integer page) const {
        const TvrIEMPage& p = *FMatrix.PageByIndex(page);
        TSectionSetup s;
        s.Width = vrNearestInteger(p.Width * 15.02);
        s.Height = vrNearestInteger(p.Height * 15.02);
        s.Left = vrNearestInteger(p.LeftMargin * 56.48);
        s.Right = vrNearestInteger(p.RightMargin * 56.48);
        s.Top = vrNearestInteger(p.TopMargin * 56.48);
        s.Bottom = vrNearestInteger(p.BottomMargin * 56.48);
        s.Landscape = p.Orientation == poLandscape;
        return s;
    }

    // A page's section in the print mode with page breaks: its own header's rows [From, BodyFrom),
    // the body's [BodyFrom, FooterFrom), its own footer's [FooterFrom, To), and by row edge from
    // From to To its distance from the paper's top edge in twips, as on the prepared page. A page
    // header below another band is body: its rows [BodyHeaderFrom, BodyHeaderTo).
    struct TSectionRows {
        Integer From = 0, BodyFrom = 0, FooterFrom = 0, To = 0;
        Integer BodyHeaderFrom = 0, BodyHeaderTo = 0;
        std::vector<Integer> Edges;
        Integer Edge(Integer r) const { return Edges[static_cast<size_t>(r - From)]; }
        Integer Height(Integer r) const { return Edge(r + 1) - Edge(r); }
    };
    TSectionRows PageRows(Integer page, const std::vector<Integer>& pageRows) const;
    // Writes every page as a section of its own with its own header and footer, each standing
    // where the prepared page has it (the print mode with page breaks).
    void WritePageSections(TvrExportOut& out, const std::vector<Integer>& pageRows, TvrProgress* progress);
    // Writes the rows [from, to) as one table, each row as high as on its page: the first
    // `opening` twips lower, the last lower by `closing` and by its bottom border, so that the
    // table with the paragraphs around it takes the rows' room.
    void PutTable(TvrExportBytes& out, const TSectionRows& rows, Integer from, Integer to, Integer x0,
                  Integer opening, Integer closing, TvrProgress* progress);
    // The width a word processor draws a row's bottom border in below a table's last row: the
    // widest of its cells' (a double line three times its width).
    Integer BottomBorderTwips(const std::vector<TCellDef>& defs) const;

    // The colour's entry in the colour table (from 1), added when new.
    Integer ColorIndex(TColor color);

    // The font's entry in the font table (from 0), added with its character set when new.
    Integer FontIndex(const String& name, Integer charset);

    // Opens a section of this set-up: its size, margins and orientation, and the header's and
    // footer's distances from the paper's edges where given.
    void OpenSection(TvrExportOut& out, const TSectionSetup& s);

    // Whether a cell of row r belongs to an object of the page header or footer.
    bool HoldsHeaderOrFooter(Integer r) const;
    // Whether a cell of row r belongs to an object of the page header (pass passHeader) or of the
    // page footer (passFooter).
    bool HoldsBandObject(Integer r, TPass pass) const;

    // Adds the cell border control words of a style to out, a side at a time.
    void PutBorders(TvrExportBytes& out, const TvrIEMStyle& style);

    // A text cell's head: alignment, "{", the font part for a font of `size` half points, the
    // paragraph part when asked, and the blank that ends the control words.
    String CellHead(const TvrIEMStyle& style, Integer size, bool paragraph);

    // The head of a text that is not empty (the style's font size), made once per style and
    // paragraph.
    const String& KeptHead(const TvrIEMStyle& style, bool paragraph);

    // Adds a text cell of this style and text (lines joined by CR LF) to out: the one road every
    // text cell takes (see the grammar in vrExportRTF.cpp).
    void PutTextCell(TvrExportBytes& out, const TvrIEMStyle& style, bool markup, const TvrRTFText& text,
                     Extended rowHeight);

    // The text cell of object `index` read from its record: the plain road of PutObjectCell.
    void PutRecordCell(TvrExportBytes& out, Integer index, Extended rowHeight);

    // Adds the text cell of object `index` in matrix column `column`, read as `cell`, of `style`.
    // The plain road reads the object's record (PutRecordCell): its text as UTF-16 through UTF-8, as
    // the record gives it, and its markup switch. Shortcuts, for a text of one line without markup as
    // the store keeps it (nearly every cell), checked together against the plain road:
    //   - the line is encoded from the stored characters, without the record (but a line with a
    //     surrogate, which the round trip through UTF-8 mends, takes the plain road);
    //   - a line beyond ASCII is the column's kept cell when that has the same stored characters
    //     and style (a column mostly repeats its texts, whose encoding is the costly part).
    void PutObjectCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell,
                       const TvrIEMStyle& style, Extended rowHeight);

    // A picture cell: the object's enhanced metafile, or else its bitmap in a metafile that draws
    // it over the picture's size; nothing when the object has no picture of the kind.
    String PictureCell(TvrIEMObject& obj);

    // The row's opening (its definition before its cells) and closing (the definition again,
    // ending the row) for these cells, a row of this height.
    void MakeRowDefinition(const std::vector<TCellDef>& defs, Integer height, TvrExportBytes& open,
                           TvrExportBytes& close);
};

} // namespace vrRTF
