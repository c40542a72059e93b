// The RTF export: the filter, the document writer and the dialog.
//
// The document, in the order written (CRLF: the bytes CR LF):
//   document   = "{\rtf1\ansi" CRLF fonttable colortable info section(0) body tiny "\par" CRLF "}" CRLF
//   fonttable  = "{\fonttbl" ("{\f" n "\fcharset" charset " " name ";}")* "}" CRLF, lines cut
//                before 255 bytes; the fonts and colours in the order the cells first bring them
//   colortable = "{\colortbl;" ("\red" r "\green" g "\blue" b ";")* "}" CRLF, lines cut likewise
//   info       = "{\info{\title " title "}{\author " Creator "}{\creatim\yr" .. "\min" nn "}}" CRLF
//   section    = "\pgwsxn" w "\pghsxn" h "\marglsxn" .. "\margbsxn" b ["\headery" t "\footery" b]
//                CRLF ["\lndscpsxn" CRLF] [header footer]
//   header     = "{\header " CRLF row* tiny "\par}" CRLF, footer likewise (HeaderFooterMode
//                hfPrint, see below)
//   body       = (row | tiny "\sect" CRLF section tiny "\par" CRLF)*   a section where a page begins
// With the page header and footer as the document's (hfPrint) and page breaks, each page is a
// section that stands its rows where the page has them (WritePageSections): its header group holds
// the rows of the page header's band where that band holds the page's first rows ("headery" its
// top, the body's margin its bottom), its footer group those of the page footer's band where that
// holds its last rows ("footery" its bottom, the body's margin its top); a page header below
// another band (under the first page's title) is body. A page without a header of its own has an
// empty group where the section before shows one, or goes on with it where the export leaves the
// pages' headers out. The rows are as high as on the page (their edges rounded, not their
// heights), the first and last of each table lower by what a word processor takes around them: the
// paragraph a section opens with, the one that ends the section or group, and the last row's bottom
// border, which it draws below the table. Without page breaks the document is one section, with
// the first page's header that there is and the last page's footer, its margins grown by their
// rows; the body leaves their rows out.
//   tiny       = "\pard\plain\fs1\sl-1\slmult0"   a paragraph of the least height (TinyParagraph)
//   row        = definition "\pard\intbl" CRLF cell+ "\pard\intbl{" definition "\row}" CRLF
//                one a matrix row with a cell of the pass; a row without one is left out
//   definition = "\trowd\trrh" ["-"] height "\trgaph15" celldef*     (MakeRowDefinition)
//   celldef    = ("\clvmrg" | ["\clvmgf"] ["\clcbpat" fill] "\clvertal" ("t" | "c" | "b")) borders
//                "\cltxlrtb\cellx" right      "\clvmrg": continued; "\clvmgf": opens a span of rows
//   cell       = text cell    alignment "{" font part [paragraph part] " " text "\cell}"
//                             (PutTextCell); text as vrRTFEncode writes it, or with markup the
//                             tags' switches ("\b ", "\i0 ", "\cf" n " " ..) before each
//                             character and "\plain" at the end
//              | picture      "{\sb0\li0\sl0\slmult0 {\pict" ... "}\cell}" CRLF (PictureCell)
//              | continued    "{\fs" min(height / 15, 20) "\cell}"   a later row of an object
//                             that spans rows
// An object's cell is written in the first row and column of its placement; the cells to its
// right in that row add nothing, and its first column in the rows below is a continued cell.
#include "report/export/vrExportRTF.h"

#include "classes/MetaBuilder.h"
#include "gui/Bitmap.h"
#include "gui/Colors.h"
#include "gui/Metafile.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrExportOut.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassBand.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrHTMLTags.h"
#include "report/vrProgress.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// A paragraph of the least height (a font of half a point, lines of a twip exactly). A document
// needs three beside its tables: the one that ends a section, the one a section after the first
// opens with (a word processor takes a section that opens with a table for the section before
// going on, and breaks no page there), and the one after the last table (a table cannot end a
// document; ended by "\par", or a word processor gives it its own height in a section after the
// first). At the height of the default font they would push a full page's last row onto a page of
// its own.
const char TinyParagraph[] = "\\pard\\plain\\fs1\\sl-1\\slmult0";

// Bytes as hexadecimal text, upper-case; with perLine, that many bytes a line, each line (the
// last too) ended by CR LF.
String Hex(std::string_view bytes, size_t perLine = 0) {
    String out;
    out.reserve(bytes.size() * 2 + (perLine ? bytes.size() / perLine * 2 + 2 : 0));
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += HexDigits[b >> 4];
        out += HexDigits[b & 15];
        if (perLine && ((i + 1) % perLine == 0 || i + 1 == bytes.size())) out += "\r\n";
    }
    return out;
}

// The first `bytes` bytes of a number, lowest first, as Hex writes them.
String HexLE(Cardinal value, size_t bytes) {
    const char le[] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
    return Hex(std::string_view(le, bytes));
}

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

TvrRTFText TextOf(const WideString& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size(), false};
}

// A unit from 128 as the encoding writes it at p: "\u", the unit as a signed 16-bit number in
// decimal, "\'3f" (at most 12 bytes); the end.
char* WideUnitInto(char* p, char16_t c) {
    std::memcpy(p, "\\u", 2);
    p = std::to_chars(p + 2, p + 8, static_cast<int16_t>(c)).ptr;
    std::memcpy(p, "\\'3f", 4);
    return p + 4;
}

// The ASCII characters the encoding writes as they are: all but "\", "{", "}" and CR (which may
// begin a line break).
constexpr auto AsTheyAre = [] {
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

} // namespace

String vrRTFEncode(const WideString& text) {
    String out(12 * text.size(), '\0');
    out.resize(static_cast<size_t>(EscapedInto(out.data(), TextOf(text)) - out.data()));
    return out;
}

ORV_META_IMPL(TvrRTFExport)
void TvrRTFExport::DeclareMeta(meta::Class<TvrRTFExport>& c) {
    using T = TvrRTFExport;
    c.Property("ExportEMF", &T::ExportEMF, &T::ExportEMF).Default(true);
    c.Property("ExportPageBreaks", &T::ExportPageBreaks, &T::ExportPageBreaks).Default(true);
    c.Property("ExportPictures", &T::ExportPictures, &T::ExportPictures).Default(true);
    c.Property("OpenAfterExport", &T::OpenAfterExport, &T::OpenAfterExport).Default(false);
    c.Property("Wysiwyg", &T::Wysiwyg, &T::Wysiwyg).Default(true);
    c.Property("Creator", &T::Creator, &T::Creator);
    c.Property("SuppressPageHeadersFooters", &T::SuppressPageHeadersFooters, &T::SuppressPageHeadersFooters)
        .Default(false);
    c.Property("HeaderFooterMode", &T::HeaderFooterMode, &T::HeaderFooterMode).Default(hfText);
    c.Property("AutoSize", &T::AutoSize, &T::AutoSize).Default(false);
}

TvrRTFExport::TvrRTFExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    Init();
}

TvrRTFExport::TvrRTFExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    Init();
}

void TvrRTFExport::Init() {
    ShowDialog = true;
    vrNameFilter(*this, 8504, 8505, "RTFexport");
}

int TvrRTFExport::ShowModal() {
    return TvrExportDialog::Run<TvrRTFExportDialog>(*this);
}

bool TvrRTFExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    FMatrix = std::make_unique<TvrIEMatrix>();
    TvrIEMatrix& m = *FMatrix;
    m.ProgressWindow = ShowProgress;
    m.MergeTolerance = Wysiwyg ? 0.5L : 10.0L;
    m.RotatedAsPicture = true;
    m.Backdrop = true;
    m.BackdropCropped = true;
    // A page's section has its top margin: the room above the page's highest object is no row of
    // its own (it would push the page's last rows onto another page).
    m.PageGaps = false;
    m.MetafilePictures = ExportEMF;
    FPagePlaces.clear();
    FPlaces = TvrRTFPagePlaces();
    return true;
}

void TvrRTFExport::ExportObject(TvrComponent* Obj) {
    if (!FMatrix || !Obj) return;
    struct TKind {
        bool Header = false, Footer = false, View = false, Memo = false;
    };
    const TKind kind = vrClassAnswer(*Obj, [Obj] {
        return TKind{vrClassCast<TvrPageHeader>(Obj) != nullptr, vrClassCast<TvrPageFooter>(Obj) != nullptr,
                     vrClassCast<TvrView>(Obj) != nullptr, vrClassCast<TvrCustomMemoView>(Obj) != nullptr};
    });
    if (kind.Header) {
        FMatrix->SetHeaderBand(static_cast<TvrPageHeader*>(Obj));
        FPlaces.Header = true;
        FPlaces.HeaderTop = Obj->AbsTop();
        FPlaces.HeaderBottom = FPlaces.HeaderTop + Obj->Height();
    }
    if (kind.Footer) {
        FMatrix->SetFooterBand(static_cast<TvrPageFooter*>(Obj));
        FPlaces.Footer = true;
        FPlaces.FooterTop = Obj->AbsTop();
        FPlaces.FooterBottom = FPlaces.FooterTop + Obj->Height();
    }
    if (!kind.View) return; // (a band is no view)
    auto* view = static_cast<TvrView*>(Obj);
    if (!view->Printable && !ExportNotPrintable) return;
    if (kind.Memo || ExportPictures) FMatrix->AddObject(view);
}

void TvrRTFExport::FinishPage(TvrComponent* Page, Integer Index) {
    if (!FMatrix) return;
    // The page's objects lie in the matrix below the pages before, by the offset the page began at.
    const Extended offset = FMatrix->PageOffsetY;
    vrAddPageRecord(*FMatrix, Page, Index);
    if (const TvrIEMPage* record = FMatrix->PageByIndex(FMatrix->PageCount() - 1))
        FPlaces.ObjectsTop = record->TopY - offset;
    FPagePlaces.push_back(FPlaces);
    FPlaces = TvrRTFPagePlaces();
    // A page's header and footer name the objects of that page alone: the page and its bands go
    // once it is exported, and a band of a later page may be made where one of them was.
    FMatrix->SetHeaderBand(nullptr);
    FMatrix->SetFooterBand(nullptr);
}

namespace {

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
    Integer ColorIndex(TColor color) {
        const TColorRef rgb = ColorToRGB(color) & 0xFFFFFF; // the table names red, green and blue only
        const auto known = std::find(FColors.begin(), FColors.end(), rgb);
        if (known != FColors.end()) return static_cast<Integer>(known - FColors.begin()) + 1;
        FColors.push_back(rgb);
        return static_cast<Integer>(FColors.size());
    }

    // The font's entry in the font table (from 0), added with its character set when new.
    Integer FontIndex(const String& name, Integer charset) {
        auto it = std::find(FFonts.begin(), FFonts.end(), name);
        if (it != FFonts.end()) return static_cast<Integer>(it - FFonts.begin());
        FFonts.push_back(name);
        FCharsets.push_back(charset);
        return static_cast<Integer>(FFonts.size()) - 1;
    }

    // Opens a section of this set-up: its size, margins and orientation, and the header's and
    // footer's distances from the paper's edges where given.
    void OpenSection(TvrExportOut& out, const TSectionSetup& s) {
        const std::pair<const char*, Integer> words[] = {{"\\pgwsxn", s.Width},    {"\\pghsxn", s.Height},
                                                         {"\\marglsxn", s.Left},   {"\\margrsxn", s.Right},
                                                         {"\\margtsxn", s.Top},    {"\\margbsxn", s.Bottom},
                                                         {"\\headery", s.HeaderY}, {"\\footery", s.FooterY}};
        for (const auto& [word, value] : words) {
            if (value < 0) continue;
            out.Put(word);
            out.Put(value);
        }
        out.Put(s.Landscape ? "\r\n\\lndscpsxn\r\n" : "\r\n");
    }

    // Whether a cell of row r belongs to an object of the page header or footer.
    bool HoldsHeaderOrFooter(Integer r) const {
        return HoldsBandObject(r, passHeader) || HoldsBandObject(r, passFooter);
    }
    // Whether a cell of row r belongs to an object of the page header (pass passHeader) or of the
    // page footer (passFooter).
    bool HoldsBandObject(Integer r, TPass pass) const {
        for (Integer c = 0; c < FMatrix.ColumnCount - 1; ++c) {
            bool inHeader = false, inFooter = false;
            FMatrix.ObjectBand(FMatrix.CellAt(c, r), inHeader, inFooter);
            if (pass == passHeader ? inHeader : inFooter) return true;
        }
        return false;
    }

    // Adds the cell border control words of a style to out, a side at a time.
    void PutBorders(TvrExportBytes& out, const TvrIEMStyle& style) {
        const TvrTextLook& f = style.Look;
        const Integer width = vrNearestInteger(style.FrameWidth() * 20), color = ColorIndex(f.FrameColor);
        const char* const kind =
            f.FrameStyle == fsDouble ? "\\brdrdb" : f.FrameStyle == fsSolid ? "" : "\\brdrdashsm";
        const std::pair<TvrFrameType, const char*> sides[] = {
            {ftTop, "\\clbrdrt"}, {ftLeft, "\\clbrdrl"}, {ftBottom, "\\clbrdrb"}, {ftRight, "\\clbrdrr"}};
        for (const auto& [side, word] : sides) {
            if (!f.FrameSides.Contains(side)) continue;
            out.Put(word);
            out.Put("\\brdrs\\brdrw");
            out.Put(width);
            out.Put("\\brdrcf");
            out.Put(color);
            out.Put(kind);
        }
    }

    // A text cell's head: alignment, "{", the font part for a font of `size` half points, the
    // paragraph part when asked, and the blank that ends the control words.
    String CellHead(const TvrIEMStyle& style, Integer size, bool paragraph) {
        const TvrTextLook& look = style.Look;
        TvrExportBytes head;
        head.Put(look.HAlign == TvrHAlign::haRight    ? "\\qr{\\f"
                      : look.HAlign == TvrHAlign::haCenter ? "\\qc{\\f"
                      : look.HAlign == TvrHAlign::haBlock  ? "\\qj{\\f"
                                                : "\\ql{\\f");
        head.Put(FontIndex(look.FontName, look.FontCharset));
        head.Put("\\fs");
        head.Put(size);
        if (look.FontStyle.Contains(fsItalic)) head.Put("\\i");
        if (look.FontStyle.Contains(fsBold)) head.Put("\\b");
        if (look.FontStyle.Contains(fsUnderline)) head.Put("\\ul");
        head.Put("\\cf");
        head.Put(ColorIndex(look.FontColor));
        if (paragraph) {
            const Integer e = vrNearestInteger(look.CharSpacing * 15);
            const std::pair<const char*, Integer> words[] = {
                {"\\sb", std::max<Integer>(vrNearestInteger((look.GapY + look.LineSpacing - 1) * TwipsPerUnit), 0)},
                {"\\li", vrNearestInteger(look.GapX / 2 * 15.05)},
                {"\\fi", vrNearestInteger(look.ParagraphGap * 15.05)}, {"\\expnd", e / 5}, {"\\expndtw", e},
                {"\\sl-", vrNearestInteger((look.LineSpacing - style.FontHeight) * TwipsPerUnit * 0.98)}};
            for (const auto& [word, value] : words) {
                head.Put(word);
                head.Put(value);
            }
            head.Put(look.WordBreak ? "\\slmult0\\hyphauto1\\hyphcaps1" : "\\slmult0");
        }
        head.Put(' ');
        return String(head.View());
    }

    // The head of a text that is not empty (the style's font size), made once per style and
    // paragraph.
    const String& KeptHead(const TvrIEMStyle& style, bool paragraph) {
        const std::pair<const TvrIEMStyle*, bool> key(&style, paragraph);
        auto known = FHeads.find(key);
        if (known == FHeads.end())
            known = FHeads.emplace(key, CellHead(style, style.FontSize() * 2, paragraph)).first;
        if constexpr (vrChecking)
            vrCheck(known->second == CellHead(style, style.FontSize() * 2, paragraph),
                    "an RTF cell head kept by style");
        return known->second;
    }

    // Adds a text cell of this style and text (lines joined by CR LF) to out: the one road every
    // text cell takes (see the grammar above).
    void PutTextCell(TvrExportBytes& out, const TvrIEMStyle& style, bool markup, const TvrRTFText& text,
                     Extended rowHeight) {
        const TvrTextLook& look = style.Look;
        const size_t cellAt = out.Size();
        // The paragraph part goes with a text part that holds a non-blank: markup always ends in a
        // control word; plain text encodes a non-blank as one.
        bool paragraph = markup;
        for (size_t i = 0; i < text.Length && !paragraph; ++i)
            paragraph = (text.Narrow ? UnitOf<true>(text.Bytes, i) : UnitOf<false>(text.Bytes, i)) != u' ';
        if (text.Length == 0)
            out.Put(CellHead(style, std::min<Integer>(vrNearestInteger(rowHeight) / 15, 20), paragraph));
        else if (vrShortcutsOn())
            out.Put(KeptHead(style, paragraph));
        else
            out.Put(CellHead(style, style.FontSize() * 2, paragraph));
        const size_t textAt = out.Size();
        if (markup) {
            // The text escaped, the units from 128 left as they are (the tags count in these units).
            WideString escaped(6 * text.Length, u'\0');
            escaped.resize(static_cast<size_t>(EscapedInto(escaped.data(), text) - escaped.data()));
            WideString stripped = escaped;
            TvrHTMLTagsList tags;
            tags.SetDefaults(look.FontColor, style.FontSize(), look.FontStyle);
            tags.ExpandTags(stripped);
            bool bold = false, italic = false, underline = false;
            TColor current = look.Fill;
            for (Integer l = 0; l < tags.ItemCount(); ++l) {
                TvrHTMLTags* line = tags.GetItem(l);
                for (Integer i = 0; i < line->ItemCount(); ++i) {
                    const TvrHTMLTag& tag = *line->GetItem(i);
                    const bool b = tag.StyleSet.Contains(fsBold), it = tag.StyleSet.Contains(fsItalic),
                               u = tag.StyleSet.Contains(fsUnderline);
                    if (b != bold) out.Put(b ? "\\b " : "\\b0 ");
                    if (it != italic) out.Put(it ? "\\i " : "\\i0 ");
                    if (u != underline) out.Put(u ? "\\ul " : "\\ul0 ");
                    bold = b;
                    italic = it;
                    underline = u;
                    if (tag.TagColor != current) {
                        out.Put("\\cf");
                        out.Put(ColorIndex(tag.TagColor));
                        out.Put(' ');
                        current = tag.TagColor;
                    }
                    // The tag's character, escaped already: a unit from 128 still to be encoded.
                    const auto at = static_cast<size_t>(tag.SourcePos - 1);
                    if (at >= escaped.size()) continue;
                    if (escaped[at] < 128)
                        out.Put(static_cast<char>(escaped[at]));
                    else
                        out.Advance(WideUnitInto(out.Room(12), escaped[at]));
                }
            }
            out.Put("\\plain");
        } else {
            out.Advance(EscapedInto(out.Room(12 * text.Length), text));
        }
        const bool lineBreak = std::memchr(out.Data() + textAt, '\r', out.Size() - textAt) != nullptr;
        out.Put("\\cell}");
        // Only the text can hold a line break (the head is control words).
        if (lineBreak)
            for (size_t p; (p = out.Find("\\par\r\n\\cell", cellAt)) != String::npos;) out.Erase(p, 6);
    }

    // The text cell of object `index` read from its record: the plain road of PutObjectCell.
    void PutRecordCell(TvrExportBytes& out, Integer index, Extended rowHeight) {
        const TvrIEMObject& obj = *FMatrix.ObjectByIndex(index);
        const WideString text = Utf8ToWide(obj.Text());
        PutTextCell(out, *obj.CellStyle, obj.HtmlMarkup, TextOf(text), rowHeight);
    }

    // Adds the text cell of object `index` in matrix column `column`, read as `cell`, of `style`.
    // The plain road reads the object's record (PutRecordCell): its text as UTF-16 through UTF-8, as
    // the record gives it, and its markup switch. Shortcuts, for a text of one line without markup as
    // the store keeps it (nearly every cell), checked together against the plain road:
    //   - the line is encoded from the stored characters, without the record (but a line with a
    //     surrogate, which the round trip through UTF-8 mends, takes the plain road);
    //   - a line beyond ASCII is the column's kept cell when that has the same stored characters
    //     and style (a column mostly repeats its texts, whose encoding is the costly part).
    void PutObjectCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell,
                       const TvrIEMStyle& style, Extended rowHeight) {
        if (!vrShortcutsOn() || !cell.Chars || cell.HtmlMarkup) {
            PutRecordCell(out, index, rowHeight);
            return;
        }
        const size_t at = out.Size();
        TKeptCell& kept = FKeptCells[static_cast<size_t>(column)];
        // The kept line passed the tests below when it was kept.
        if (kept.Style == &style && kept.Line.Chars == cell.Chars && kept.Line.Length == cell.Length) {
            out.Put(kept.Line.Bytes);
        } else {
            // A wide line is not ASCII, and may hold a surrogate.
            bool surrogate = false;
            for (size_t i = 0; !cell.Narrow && i < cell.Length; ++i)
                surrogate |= (UnitOf<false>(cell.Chars, i) & 0xF800) == 0xD800;
            if (surrogate) {
                PutRecordCell(out, index, rowHeight);
                return;
            }
            PutTextCell(out, style, false, {cell.Chars, cell.Length, cell.Narrow}, rowHeight);
            if (!cell.Narrow || !vrAsciiBytes(reinterpret_cast<const char*>(cell.Chars), cell.Length))
                kept = {&style, {cell.Chars, cell.Length, String(out.Data() + at, out.Size() - at)}};
        }
        if constexpr (vrChecking) {
            TvrExportBytes plain;
            PutRecordCell(plain, index, rowHeight);
            vrCheck(plain.View() == std::string_view(out.Data() + at, out.Size() - at),
                    "an RTF cell read from the store or kept by its column");
        }
    }

    // A picture cell: the object's enhanced metafile, or else its bitmap in a metafile that draws
    // it over the picture's size; nothing when the object has no picture of the kind.
    String PictureCell(TvrIEMObject& obj) {
        String pict;
        if (FFilter.ExportEMF) {
            if (!obj.MetaPicture) return String();
            pict = "\\picw" + IntToStr(vrNearestInteger(obj.MetaPicture->Width() * 25.3)) + "\\pich" +
                   IntToStr(vrNearestInteger(obj.MetaPicture->Height() * 25.3)) +
                   "\\picscalex98\\picscaley98\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\emfblip\r\n" +
                   Hex(EnhancedMetafileBytes(*obj.MetaPicture), 64);
        } else {
            if (!obj.Bitmap || obj.Bitmap->Empty()) return String();
            TStringStream bmp;
            obj.Bitmap->SaveToStream(bmp);
            const std::string& file = bmp.DataString();
            const auto w = static_cast<Cardinal>(obj.Bitmap->Width());
            const auto h = static_cast<Cardinal>(obj.Bitmap->Height());
            const auto s = static_cast<Cardinal>(file.size() / 2 + 7);
            const String size = HexLE(h, 2) + HexLE(w, 2);
            pict = "\\wmetafile8\\picw" + IntToStr(vrNearestInteger(vrNearestInteger(obj.Width) * 25.3)) +
                   "\\pich" + IntToStr(vrNearestInteger(vrNearestInteger(obj.Height) * 25.3)) +
                   "\\picbmp\\picbpp4\r\n";
            pict += "010009000003" + HexLE(s + 36, 4) + "0000" + HexLE(s, 4) + "0000";
            pict += "050000000b0200000000";
            pict += "050000000c02" + size;
            pict += "05000000090200000000";
            pict += "050000000102ffffff00";
            pict += "0400000007010300";
            pict += HexLE(s, 4) + "430f2000cc000000" + size + "00000000" + size + "00000000\r\n";
            pict += Hex(std::string_view(file).substr(14), 64) + "030000000000";
        }
        return "{\\sb0\\li0\\sl0\\slmult0 {\\pict" + pict + "}\\cell}\r\n";
    }

    // The row's opening (its definition before its cells) and closing (the definition again,
    // ending the row) for these cells, a row of this height.
    void MakeRowDefinition(const std::vector<TCellDef>& defs, Integer height, TvrExportBytes& open,
                           TvrExportBytes& close) {
        // The definition opens the row (ended by "pard intbl") and, in a group, closes it again (ended
        // by "row"): it is made in open, and copied into close before open gets its ending.
        TvrExportBytes& d = open;
        d.Clear();
        d.Put(FFilter.AutoSize ? "\\trowd\\trrh" : "\\trowd\\trrh-");
        d.Put(height);
        d.Put("\\trgaph15");
        for (const TCellDef& cell : defs) {
            const TvrIEMStyle& style = *cell.Style;
            if (cell.Kind == cdContinues) {
                d.Put("\\clvmrg");
            } else {
                if (cell.Kind == cdOpensSpan) d.Put("\\clvmgf");
                if ((static_cast<Cardinal>(style.Look.Fill) % 0x1000000) != 0xFFFFFF) {
                    d.Put("\\clcbpat");
                    d.Put(ColorIndex(style.Look.Fill));
                }
                const TvrVAlign v = style.Look.VAlign;
                d.Put(v == TvrVAlign::vaBottom ? "\\clvertalb" : v == TvrVAlign::vaCenter ? "\\clvertalc" : "\\clvertalt");
            }
            PutBorders(d, style);
            d.Put("\\cltxlrtb\\cellx");
            d.Put(cell.Right);
        }
        close.Clear();
        close.Put("\\pard\\intbl{");
        close.Put(d);
        close.Put("\\row}\r\n");
        open.Put("\\pard\\intbl\r\n");
    }
};

void TRTFDocument::Write(TStream& stream) {
    TvrIEMatrix& m = FMatrix;
    const TvrRTFExport& f = FFilter;
    TvrExportOut out(stream);
    // The tables first: the colours and fonts in the order the cells first bring them. A style
    // brings the same ones wherever it is met (with text or without), so it is asked once; a text
    // with markup also brings its tags' colours.
    std::vector<bool> met(static_cast<size_t>(std::max<Integer>(m.ObjectCount(), 0)));
    std::vector<bool> styleMet(2 * static_cast<size_t>(std::max<Integer>(m.StyleCount(), 0)));
    TvrIEMCell cell;
    TvrExportBytes aside;
    for (Integer r = 0; r < m.RowCount; ++r)
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            if (index < 0 || met[static_cast<size_t>(index)] || !m.ReadCell(index, cell)) continue;
            met[static_cast<size_t>(index)] = true;
            const TvrIEMStyle* found = m.StyleByIndex(cell.StyleNo);
            if (!found) continue;
            const TvrIEMStyle& style = *found;
            auto styleAsked = styleMet[2 * static_cast<size_t>(cell.StyleNo) + cell.HoldsText];
            if (!styleAsked) {
                styleAsked = true;
                ColorIndex(style.Look.Fill);
                ColorIndex(style.Look.FrameColor);
                if (cell.HoldsText) {
                    ColorIndex(style.Look.FontColor);
                    FontIndex(style.Look.FontName, style.Look.FontCharset);
                }
            }
            // A text with markup also brings its tags' colours, as its cell does: the cell is made
            // aside now.
            if (cell.HoldsText && cell.HtmlMarkup) PutRecordCell(aside, index, 0);
        }
    // A table: its opening, then `count` entries, the lines cut before 255 bytes.
    const auto table = [&out](String line, size_t count, const auto& entry) {
        for (size_t i = 0; i < count; ++i) {
            const String e = entry(i);
            if (line.size() + e.size() > 254) {
                out.Line(line);
                line = e;
            } else {
                line += e;
            }
        }
        out.Line(line + "}");
    };
    out.Line("{\\rtf1\\ansi");
    table("{\\fonttbl", FFonts.size(), [this](size_t i) {
        return "{\\f" + IntToStr(static_cast<Integer>(i)) + "\\fcharset" + IntToStr(FCharsets[i]) + " " +
               vrRTFEncode(Utf8ToWide(FFonts[i])) + ";}";
    });
    table("{\\colortbl;", FColors.size(), [this](size_t i) {
        const TColorRef rgb = FColors[i];
        return "\\red" + IntToStr(rgb & 0xFF) + "\\green" + IntToStr((rgb >> 8) & 0xFF) + "\\blue" +
               IntToStr((rgb >> 16) & 0xFF) + ";";
    });
    const String title = f.Report ? f.Report->ReportOptions()->Name : String();
    out.Line("{\\info{\\title " + vrRTFEncode(Utf8ToWide(title)) + "}{\\author " + vrRTFEncode(Utf8ToWide(f.Creator)) +
             "}{\\creatim" + FormatDateTime("'\\yr'yyyy'\\mo'mm'\\dy'dd'\\hr'hh'\\min'nn", Now()) + "}}");

    std::unique_ptr<TvrProgress> progress;
    if (f.ShowProgress) {
        progress = std::make_unique<TvrProgress>(nullptr);
        progress->StartProgress(std::max<Integer>(0, m.RowCount - 1), GetResources().GetString("ProgressWait"), true,
                                true);
    }
    // The first row of each page (where the body opens its section), and past the last page the
    // rows' end.
    std::vector<Integer> pageRows(static_cast<size_t>(m.PageCount()) + 1, std::max<Integer>(m.RowCount - 1, 0));
    if (!pageRows.empty()) pageRows[0] = 0;
    for (Integer r = 0, q = 0; r < m.RowCount - 1; ++r)
        while (q < m.PageCount() && m.RowPos(r) >= m.PageBottom(q)) pageRows[static_cast<size_t>(++q)] = r;
    const bool printed = f.HeaderFooterMode == hfPrint;
    if (printed && f.ExportPageBreaks) {
        WritePageSections(out, pageRows, progress.get());
    } else {
        // Without page breaks the document is one section; with the page header and footer as
        // the document's (hfPrint), it has the first header of its pages and the last footer (the
        // export's dialog says so), and its margins hold them.
        const auto pageWithBand = [&](TPass pass) {
            const Integer count = m.PageCount();
            for (Integer k = 0; k < count; ++k) {
                const Integer q = pass == passHeader ? k : count - 1 - k;
                TvrExportBytes probe;
                TRun run(m.ColumnCount);
                for (Integer r = pageRows[static_cast<size_t>(q)]; r < pageRows[static_cast<size_t>(q) + 1];
                     ++r)
                    if (PutRow(probe, run, pass, r, LeftEdge(q), PreparedTwips(r)) > 0) return q;
            }
            return Integer(0);
        };
        const auto openSection = [&](Integer q) {
            TSectionSetup setup = PageSetup(q);
            TvrExportBytes header, footer;
            if (printed) {
                const Integer headerTwips =
                    PutPageBand(header, passHeader, pageWithBand(passHeader), pageRows);
                const Integer footerTwips =
                    PutPageBand(footer, passFooter, pageWithBand(passFooter), pageRows);
                // The header stands at the page's top margin and the footer at its bottom margin
                // (raised by the paragraphs that end their groups), and the body's margins take
                // their rows' height too.
                setup.HeaderY = std::max<Integer>(setup.Top - GroupEndTwips, 0);
                setup.FooterY = std::max<Integer>(setup.Bottom - GroupEndTwips, 0);
                setup.Top += headerTwips;
                setup.Bottom += footerTwips;
                if (headerTwips == 0) header.Clear();
                if (footerTwips == 0) footer.Clear();
            }
            OpenSection(out, setup);
            out.Put(header);
            out.Put(footer);
        };
        Integer section = 0; // the page whose section is open
        // The left edge of the open section's page (of the last page past the last section).
        Integer x0 = LeftEdge(section);
        TRun body(m.ColumnCount);
        if (m.PageCount() > 0) openSection(0);
        for (Integer r = 0; r < m.RowCount - 1; ++r) {
            if (progress) {
                progress->StepProgress();
                if (progress->CancelRequested()) break;
            }
            if (f.ExportPageBreaks && section < m.PageCount() && m.RowPos(r) >= m.PageBottom(section)) {
                out.Put(TinyParagraph);
                out.Put("\\sect\r\n");
                ++section;
                if (section < m.PageCount()) {
                    openSection(section);
                    out.Put(TinyParagraph);
                    out.Put("\\par\r\n");
                }
                x0 = LeftEdge(section);
                // A cell merged down across a section break cannot be laid out (the backdrop's
                // strips between columns run down every page): the section opens its own.
                body.Forget();
            }
            // A row of the header or the footer printed as the document's is theirs: the body
            // leaves it out, with what else lies there (the backdrop beside a short header).
            if (printed && HoldsHeaderOrFooter(r)) {
                body.Forget();
                continue;
            }
            PutRow(out, body, passBody, r, x0, PreparedTwips(r));
            out.FlushWhenFull();
        }
    }
    out.Put(TinyParagraph);
    out.Line("\\par");
    out.Line("}");
    out.Flush();
}

Integer TRTFDocument::LeftEdge(Integer section) const {
    const TvrIEMatrix& m = FMatrix;
    const Integer page = std::min<Integer>(section, std::max<Integer>(0, m.PageCount() - 1));
    return vrNearestInteger(m.ColumnPos(0)) +
           (m.PageCount() > 0 ? vrNearestInteger(m.PageByIndex(page)->LeftMargin * 56.48 / 15.05) : 0);
}

TRTFDocument::TSectionRows TRTFDocument::PageRows(Integer page, const std::vector<Integer>& pageRows) const {
    const TvrIEMatrix& m = FMatrix;
    TSectionRows s;
    s.From = pageRows[static_cast<size_t>(page)];
    s.To = pageRows[static_cast<size_t>(page) + 1];
    // (Rows that no cell covers write nothing: the one above the first page's highest object.)
    const auto empty = [&m](Integer r) {
        for (Integer c = 0; c < m.ColumnCount - 1; ++c)
            if (m.CellAt(c, r) >= 0) return false;
        return true;
    };
    while (s.From < s.To && empty(s.From))
        ++s.From;
    while (s.To > s.From && empty(s.To - 1))
        --s.To;
    s.BodyFrom = s.From;
    s.FooterFrom = s.To;
    if (s.From >= s.To) return s;
    const TvrRTFPagePlaces places = static_cast<size_t>(page) < FPagePlaces.size()
                                        ? FPagePlaces[static_cast<size_t>(page)]
                                        : TvrRTFPagePlaces();
    // A row edge's place on the paper: the page's highest object lies at its top in the matrix,
    // and the rows lie on the paper as they lie in the matrix (the rows removed are those between
    // pages).
    const Extended top = m.PageByIndex(page)->TopY;
    const auto paperY = [&](Integer r) { return m.RowPos(r) - top + places.ObjectsTop; };
    s.Edges.reserve(static_cast<size_t>(s.To - s.From) + 1);
    for (Integer r = s.From; r <= s.To; ++r)
        s.Edges.push_back(vrNearestInteger(paperY(r) * TwipsPerUnit));
    // (The matrix merges edges closer than its tolerance.)
    const Extended near = m.MergeTolerance + 0.01L;
    const auto holdsBefore = [&](Integer from, Integer to, TPass pass) {
        for (Integer r = from; r < to; ++r)
            if (HoldsBandObject(r, pass)) return true;
        return false;
    };
    // The page's own header: its band holds the page's first rows (no band above it), the rows
    // that begin within it and those of its objects; a header below another band is body.
    if (places.Header && paperY(s.From) >= places.HeaderTop - near) {
        Integer h = s.From;
        while (h < s.To && (paperY(h) < places.HeaderBottom - near || HoldsBandObject(h, passHeader)))
            ++h;
        if (!holdsBefore(h, s.To, passHeader)) s.BodyFrom = h;
    }
    if (places.Header && s.BodyFrom == s.From) {
        Integer h = s.From;
        while (h < s.To && paperY(h) < places.HeaderTop - near && !HoldsBandObject(h, passHeader))
            ++h;
        s.BodyHeaderFrom = s.BodyHeaderTo = h;
        while (s.BodyHeaderTo < s.To && (paperY(s.BodyHeaderTo) < places.HeaderBottom - near ||
                                         HoldsBandObject(s.BodyHeaderTo, passHeader)))
            ++s.BodyHeaderTo;
    }
    // The page's own footer likewise: its band holds the page's last rows.
    if (places.Footer && paperY(s.To) <= places.FooterBottom + near) {
        Integer f = s.To;
        while (f > s.BodyFrom && (paperY(f) > places.FooterTop + near || HoldsBandObject(f - 1, passFooter)))
            --f;
        if (!holdsBefore(s.From, f, passFooter)) s.FooterFrom = f;
    }
    return s;
}

void TRTFDocument::WritePageSections(TvrExportOut& out, const std::vector<Integer>& pageRows,
                                     TvrProgress* progress) {
    const TvrIEMatrix& m = FMatrix;
    const TvrRTFExport& f = FFilter;
    // What the section before shows of a header and of a footer (a section without a group of its
    // own shows the one before), and the twips it holds (0: an empty group).
    bool headerShown = false, footerShown = false;
    Integer headerHolds = 0, footerHolds = 0;
    // The page whose body holds its page header (below its title), while no header is shown since.
    TSectionRows headerInBody;
    Integer headerInBodyPage = -1;
    for (Integer q = 0; q < m.PageCount(); ++q) {
        if (progress && progress->CancelRequested()) break;
        const TSectionRows rows = PageRows(q, pageRows);
        const Integer x0 = LeftEdge(q);
        TSectionSetup setup = PageSetup(q);
        const bool opens = q > 0; // a section after the first opens with a paragraph
        TvrExportBytes header, footer;
        const bool ownFooter = rows.FooterFrom < rows.To;
        bool ownHeader = rows.BodyFrom > rows.From;
        Integer headerHeld = ownHeader ? 0 : -1; // (what the header group holds below)
        if (rows.From < rows.To) {
            // The body begins where its first row does on the page and ends where the footer
            // begins (without a footer of its own, where its last row ends, unless the page's
            // margin leaves it more room); a body without rows still has its paragraphs' room.
            const Integer bodyEnd = rows.Edge(rows.FooterFrom);
            const Integer paragraphs =
                rows.BodyFrom == rows.FooterFrom ? (opens ? OpenerTwips : 0) + CloserTwips : 0;
            setup.Top = std::max<Integer>(rows.Edge(rows.BodyFrom) - paragraphs, 0);
            setup.Bottom = std::max<Integer>(
                ownFooter ? setup.Height - bodyEnd : std::min(setup.Bottom, setup.Height - bodyEnd), 0);
            if (ownHeader) {
                header.Put("{\\header \r\n");
                PutTable(header, rows, rows.From, rows.BodyFrom, x0, 0, GroupEndTwips + paragraphs, progress);
                header.Put(TinyParagraph);
                header.Put("\\par}\r\n");
                headerHeld = setup.Top - rows.Edge(rows.From);
            } else if (f.SuppressPageHeadersFooters && !headerShown && headerInBodyPage >= 0) {
                // Where the export leaves the pages' headers out but the first's, and the first
                // page's body holds its header below its title, the pages after it show that
                // header as theirs.
                const TSectionRows& first = headerInBody;
                header.Put("{\\header \r\n");
                PutTable(header, first, first.BodyHeaderFrom, first.BodyHeaderTo, LeftEdge(headerInBodyPage),
                         0, GroupEndTwips, nullptr);
                header.Put(TinyParagraph);
                header.Put("\\par}\r\n");
                ownHeader = true;
                headerHeld = first.Edge(first.BodyHeaderTo) - first.Edge(first.BodyHeaderFrom);
            }
            if (ownFooter) {
                footer.Put("{\\footer \r\n");
                PutTable(footer, rows, rows.FooterFrom, rows.To, x0, 0, GroupEndTwips, progress);
                footer.Put(TinyParagraph);
                footer.Put("\\par}\r\n");
            }
        }
        // A page without a header of its own has none: its section has an empty group where the
        // one before shows a header (a section that none had before needs none: a word processor
        // gives an empty header room of its own, which a first page filled by a title has not).
        // Where the export leaves the pages' headers and footers out but the first's header and
        // the last's footer, a section goes on with those before it.
        const auto keep = [&f](TvrExportBytes& group, const char* opening, bool own, Integer holds,
                               Integer& held, bool& shown) {
            if (!own && !(shown && !f.SuppressPageHeadersFooters)) return;
            if (!own) {
                group.Put(opening);
                group.Put(TinyParagraph);
                group.Put("\\par}\r\n");
            }
            held = own ? holds : 0;
            shown = own;
        };
        keep(header, "{\\header \r\n", ownHeader, std::max<Integer>(headerHeld, 0), headerHolds, headerShown);
        if (headerShown) {
            headerInBodyPage = -1;
        } else if (rows.BodyHeaderFrom < rows.BodyHeaderTo) {
            headerInBody = rows;
            headerInBodyPage = q;
        }
        keep(footer, "{\\footer \r\n", ownFooter,
             ownFooter ? rows.Edge(rows.To) - (setup.Height - setup.Bottom) : 0, footerHolds, footerShown);
        // The header stands where the page has it, the footer likewise; a word processor gives
        // each the room of what it holds at least, and of the least room of a group.
        setup.HeaderY = std::max<Integer>(setup.Top - std::max(headerHolds, LeastGroupTwips), 0);
        setup.FooterY = std::max<Integer>(setup.Bottom - std::max(footerHolds, LeastGroupTwips), 0);
        if (opens) {
            out.Put(TinyParagraph);
            out.Put("\\sect\r\n");
        }
        OpenSection(out, setup);
        out.Put(header);
        out.Put(footer);
        if (opens) {
            out.Put(TinyParagraph);
            out.Put("\\par\r\n");
        }
        PutTable(out, rows, rows.BodyFrom, rows.FooterFrom, x0, opens ? OpenerTwips : 0, CloserTwips,
                 progress);
        out.FlushWhenFull();
    }
}

void TRTFDocument::PutTable(TvrExportBytes& out, const TSectionRows& rows, Integer from, Integer to,
                            Integer x0, Integer opening, Integer closing, TvrProgress* progress) {
    TRun run(FMatrix.ColumnCount);
    for (Integer r = from; r < to; ++r) {
        if (progress) {
            progress->StepProgress();
            if (progress->CancelRequested()) break;
        }
        const Integer height = rows.Height(r) - (r == from ? opening : 0);
        PutRow(out, run, passWhole, r, x0, std::max<Integer>(height, 1), r + 1 == to ? closing : -1);
    }
}

Integer TRTFDocument::PutPageBand(TvrExportBytes& to, TPass pass, Integer page,
                                  const std::vector<Integer>& pageRows) {
    to.Put(pass == passHeader ? "{\\header \r\n" : "{\\footer \r\n");
    Integer twips = 0;
    TRun run(FMatrix.ColumnCount);
    const Integer x0 = LeftEdge(page);
    for (Integer r = pageRows[static_cast<size_t>(page)]; r < pageRows[static_cast<size_t>(page) + 1]; ++r)
        twips += PutRow(to, run, pass, r, x0, PreparedTwips(r));
    // The group ends in paragraphs of the least height (GroupEndTwips): a word processor ends
    // a header's table with a paragraph of the default font's height, which would take the
    // body's room.
    to.Put(TinyParagraph);
    to.Put("\\par}\r\n");
    return twips;
}

Integer TRTFDocument::PutRow(TvrExportBytes& to, TRun& run, TPass pass, Integer r, Integer x0, Integer height,
                             Integer tableEnd) {
    TvrIEMatrix& m = FMatrix;
    const TvrRTFExport& f = FFilter;
    // The header and footer passes take their bands' objects, the body the others.
    const bool bandsApart = pass != passWhole && (pass != passBody || f.HeaderFooterMode != hfText);
    const Extended rowHeight = (m.RowPos(r + 1) - m.RowPos(r)) * TwipsPerUnit;
    TvrExportBytes& cells = run.Cells;
    cells.Clear();
    run.Defs.clear();
    Integer leftObject = -1; // the object of the cell to the left
    for (Integer c = 0; c < m.ColumnCount - 1; ++c) {
        const Integer index = m.CellAt(c, r);
        const bool sameAsLeft = index == leftObject;
        leftObject = index;
        if (index < 0 || index >= m.ObjectCount() || sameAsLeft) continue;
        TMet& met = run.MetIn[static_cast<size_t>(c)];
        const bool continues = met.Index == index;
        if (!continues) {
            met.Index = index;
            m.ReadCell(index, met.Cell);
            met.Style = m.StyleByIndex(met.Cell.StyleNo);
            Extended left, top, width, objHeight;
            m.ObjectPlace(index, left, top, width, objHeight);
            met.Right = left + width;
        }
        if (!met.Style) continue;
        if (bandsApart) {
            bool inHeader = false, inFooter = false;
            m.ObjectBand(index, inHeader, inFooter);
            if (pass == passHeader ? !inHeader : pass == passFooter ? !inFooter : inHeader || inFooter) continue;
        }
        TCellDefKind kind = cdContinues;
        if (continues) {
            cells.Put("{\\fs");
            cells.Put(std::min<Integer>(height / 15, 20));
            cells.Put("\\cell}");
        } else {
            kind = met.Cell.RowSpan > 1 ? cdOpensSpan : cdOpens;
            if (met.Cell.HoldsText)
                PutObjectCell(cells, c, index, met.Cell, *met.Style, rowHeight);
            else if (f.ExportPictures)
                cells.Put(PictureCell(*m.ObjectByIndex(index)));
        }
        // The cell's right edge is the object's own (not the merged column edge).
        run.Defs.push_back({met.Style, vrNearestInteger((met.Right - x0) * 15.05), kind});
    }
    if (cells.Empty()) return 0;
    // (A height of 0 would leave the row's height to its cells.)
    const Integer written =
        tableEnd < 0 ? height : std::max<Integer>(1, height - tableEnd - BottomBorderTwips(run.Defs));
    const bool same = vrShortcutsOn() && written == run.HeightBefore && run.Defs == run.DefsBefore;
    if constexpr (vrChecking)
        if (same) {
            TvrExportBytes plainOpen, plainClose;
            MakeRowDefinition(run.Defs, written, plainOpen, plainClose);
            vrCheck(plainOpen.View() == run.Open.View() && plainClose.View() == run.Close.View(),
                    "an RTF row definition kept from the row before");
        }
    if (!same) {
        MakeRowDefinition(run.Defs, written, run.Open, run.Close);
        run.DefsBefore.swap(run.Defs);
        run.HeightBefore = written;
    }
    to.Put(run.Open);
    to.Put(cells);
    to.Put(run.Close);
    return written;
}

Integer TRTFDocument::BottomBorderTwips(const std::vector<TCellDef>& defs) const {
    Integer widest = 0;
    for (const TCellDef& cell : defs) {
        const TvrTextLook& look = cell.Style->Look;
        if (!look.FrameSides.Contains(ftBottom)) continue;
        const Integer width =
            vrNearestInteger(cell.Style->FrameWidth() * 20) * (look.FrameStyle == fsDouble ? 3 : 1);
        widest = std::max(widest, width);
    }
    return widest;
}

} // namespace

void TvrRTFExport::Finish() {
    // The matrix goes however the export ends; while an error passes, nothing is written.
    const TScopeExit forget([this] { FMatrix.reset(); });
    if (!FMatrix || std::uncaught_exceptions() > 0) return;
    try {
        FMatrix->Prepare();
        TvrExportFile file(FTarget);
        TRTFDocument(*this, *FMatrix, FPagePlaces).Write(file.Stream());
        file.Commit();
        if (OpenAfterExport) vrOpenExportedFile(Report, FTarget);
    } catch (const Exception& e) {
        vrExportError(Report, e.Message());
    }
}

// --- the dialog ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrRTFExportDialog)
void TvrRTFExportDialog::DeclareMeta(meta::Class<TvrRTFExportDialog>&) {}

TvrRTFExportDialog::TvrRTFExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrRTFExportDialog");
    GroupQuality = Place<TGroupBox>(nullptr, "GroupQuality", 276, 4, 200, 160);
    HeadFootL = Place<TLabel>(GroupQuality, "HeadFootL", 12, 22, 70, 13);
    PColontitulCB = Place<TComboBox>(GroupQuality, "PColontitulCB", 88, 18, 100, 21);
    PColontitulCB->SetStyle(csDropDownList);
    WCB = Place<TCheckBox>(GroupQuality, "WCB", 12, 46, 176, 17);
    PageBreaksCB = Place<TCheckBox>(GroupQuality, "PageBreaksCB", 12, 68, 176, 17);
    PicturesCB = Place<TCheckBox>(GroupQuality, "PicturesCB", 12, 90, 176, 17);
    ContinuousCB = Place<TCheckBox>(GroupQuality, "ContinuousCB", 12, 112, 176, 17);
    OpenCB = Place<TCheckBox>(nullptr, "OpenCB", 8, 150, 260, 17);
    // What the header and footer mode cannot do without page breaks, said while both are chosen.
    PrintNoteL = Place<TLabel>(nullptr, "PrintNoteL", 8, 170, 300, 40);
    PrintNoteL->SetWordWrap(true);
    PrintNoteL->SetVisible(false);
    PColontitulCB->OnSelect = [this](TObject*) { ShowPrintNote(); };
    PageBreaksCB->OnClick = [this](TObject*) { ShowPrintNote(); };
    const TvrResources& res = GetResources();
    vrSetCaptions({{this, "8500"}, {GroupQuality, "8"}, {HeadFootL, "8951"}, {WCB, "8502"},
                   {PageBreaksCB, "6"}, {PicturesCB, "8501"}, {ContinuousCB, "8950"}, {OpenCB, "8503"},
                   {PrintNoteL, "8955"}});
    for (const char* key : {"8952", "8953", "8954"}) PColontitulCB->Items()->Add(res.GetString(key));
    FinishCreate(484, 214);
}

void TvrRTFExportDialog::Fill(TvrRTFExport& filter) {
    FillPageRange(filter);
    PColontitulCB->SetItemIndex(static_cast<int>(filter.HeaderFooterMode));
    WCB->SetChecked(filter.Wysiwyg);
    PageBreaksCB->SetChecked(filter.ExportPageBreaks);
    PicturesCB->SetChecked(filter.ExportPictures);
    ContinuousCB->SetChecked(filter.SuppressPageHeadersFooters);
    OpenCB->SetChecked(filter.OpenAfterExport);
    ShowPrintNote();
}

void TvrRTFExportDialog::ShowPrintNote() {
    PrintNoteL->SetVisible(PColontitulCB->ItemIndex() == static_cast<int>(hfPrint) && !PageBreaksCB->Checked());
}

void TvrRTFExportDialog::Apply(TvrRTFExport& filter) {
    if (PColontitulCB->ItemIndex() >= 0) filter.HeaderFooterMode = static_cast<TvrHeaderFooterMode>(PColontitulCB->ItemIndex());
    ReadPageRange(filter);
    // (With the page header and footer as the document's, each page's section has its page's own:
    // the others' are not left out unless asked.)
    filter.SuppressPageHeadersFooters = ContinuousCB->Checked();
    filter.ExportPictures = PicturesCB->Checked();
    filter.ExportPageBreaks = PageBreaksCB->Checked();
    filter.Wysiwyg = WCB->Checked();
    filter.OpenAfterExport = OpenCB->Checked();
}
