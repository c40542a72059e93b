// The RTF export: the filter, the document writer and the dialog.
//
// The document, in the order written (CRLF: the bytes CR LF):
//   document   = "{\rtf1\ansi" CRLF fonttable colortable info section(0) [header footer] body "}" CRLF
//   fonttable  = "{\fonttbl" ("{\f" n "\fcharset" charset " " name ";}")* "}" CRLF, lines cut
//                before 255 bytes; the fonts and colours in the order the cells first bring them
//   colortable = "{\colortbl;" ("\red" r "\green" g "\blue" b ";")* "}" CRLF, lines cut likewise
//   info       = "{\info{\title " title "}{\author " Creator "}{\creatim\yr" .. "\min" nn "}}" CRLF
//   section    = "\pgwsxn" w "\pghsxn" h "\marglsxn" .. "\margbsxn" b CRLF ["\lndscpsxn" CRLF]
//   header     = "{\header " CRLF row* "}" CRLF, footer likewise (HeaderFooterMode hfPrint: the
//                page header's and footer's objects; the body then takes the others)
//   body       = (row | "\pard\sect" CRLF section)*     a section break where a page begins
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
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// Bytes as hexadecimal text, upper-case, perLine bytes a line ended by CR LF.
String HexLines(const std::string& bytes, size_t perLine) {
    String out;
    out.reserve(bytes.size() * 2 + bytes.size() / perLine * 2 + 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += HexDigits[b >> 4];
        out += HexDigits[b & 15];
        if ((i + 1) % perLine == 0 || i + 1 == bytes.size()) out += "\r\n";
    }
    return out;
}

// A little-endian number as upper-case hexadecimal digits.
String HexLE(Cardinal value, int bytes) {
    String out;
    for (int i = 0; i < bytes; ++i) {
        const Byte b = static_cast<Byte>((value >> (8 * i)) & 0xFF);
        out += HexDigits[b >> 4];
        out += HexDigits[b & 15];
    }
    return out;
}

// A unit of a cell's text: a byte when narrow, else two bytes of UTF-16 (not aligned).
template <bool Narrow> char16_t UnitOf(const unsigned char* bytes, size_t i) {
    if constexpr (Narrow) return bytes[i];
    char16_t u;
    std::memcpy(&u, bytes + 2 * i, 2);
    return u;
}

char16_t UnitAt(const TvrRTFText& text, size_t i) {
    return text.Narrow ? UnitOf<true>(text.Bytes, i) : UnitOf<false>(text.Bytes, i);
}

TvrRTFText TextOf(const WideString& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size(), false};
}

// The escaping part of vrRTFEncode alone: the units from 128 are left as they are.
WideString vrRTFEscape(const TvrRTFText& text) {
    WideString out;
    out.reserve(text.Length + 8);
    for (size_t i = 0; i < text.Length; ++i) {
        const char16_t c = UnitAt(text, i);
        if (c == u'\\')
            out += u"\\\\";
        else if (c == u'{')
            out += u"\\{";
        else if (c == u'}')
            out += u"\\}";
        else if (c == u'\r' && i + 2 < text.Length && UnitAt(text, i + 1) == u'\n')
            out += u"\\line\r";
        else
            out += c;
    }
    return out;
}

// A unit from 128 as the encoding writes it at p: "\u", the unit as a signed 16-bit number in
// decimal, "\'3f" (at most 12 bytes); the end.
char* WideUnitInto(char* p, char16_t c) {
    std::memcpy(p, "\\u", 2);
    p = std::to_chars(p + 2, p + 8, static_cast<int16_t>(c)).ptr;
    std::memcpy(p, "\\'3f", 4);
    return p + 4;
}

// Writes vrRTFEncode(text) at p, in one pass: the escapes are ASCII, which the encoding keeps. The
// room needed is that of the longest encoding of every unit (12 bytes); the end.
template <bool Narrow> char* EncodedInto(char* p, const TvrRTFText& text) {
    const size_t n = text.Length;
    const auto put = [&p](const char* bytes, size_t count) {
        std::memcpy(p, bytes, count);
        p += count;
    };
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = UnitOf<Narrow>(text.Bytes, i);
        if (c >= 128)
            p = WideUnitInto(p, c);
        else if (c == u'\\')
            put("\\\\", 2);
        else if (c == u'{')
            put("\\{", 2);
        else if (c == u'}')
            put("\\}", 2);
        else if (c == u'\r' && i + 2 < n && UnitOf<Narrow>(text.Bytes, i + 1) == u'\n')
            put("\\line\r", 6);
        else
            *p++ = static_cast<char>(c);
    }
    return p;
}

char* RTFEncodedInto(char* p, const TvrRTFText& text) {
    return text.Narrow ? EncodedInto<true>(p, text) : EncodedInto<false>(p, text);
}

} // namespace

String vrRTFEncode(const WideString& text) {
    String out(12 * text.size(), '\0');
    out.resize(static_cast<size_t>(RTFEncodedInto(out.data(), TextOf(text)) - out.data()));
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

TvrRTFExport::~TvrRTFExport() = default;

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
    m.MetafilePictures = ExportEMF;
    FFonts.clear();
    FCharsets.clear();
    FColors.clear();
    FColorValues.clear();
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
        return;
    }
    if (kind.Footer) {
        FMatrix->SetFooterBand(static_cast<TvrPageFooter*>(Obj));
        return;
    }
    if (!kind.View) return;
    auto* view = static_cast<TvrView*>(Obj);
    if (!view->Printable && !ExportNotPrintable) return;
    if (kind.Memo || ExportPictures) FMatrix->AddObject(view);
}

void TvrRTFExport::FinishPage(TvrComponent* Page, Integer Index) {
    if (FMatrix) vrAddPageRecord(*FMatrix, Page, Index);
}

Integer TvrRTFExport::ColorIndex(TColor color) {
    const TColorRef rgb = ColorToRGB(color) & 0xFFFFFF; // the table names red, green and blue only
    const auto known = std::find(FColorValues.begin(), FColorValues.end(), rgb);
    if (known != FColorValues.end()) return static_cast<Integer>(known - FColorValues.begin()) + 1;
    FColorValues.push_back(rgb);
    FColors.push_back("\\red" + IntToStr(rgb & 0xFF) + "\\green" + IntToStr((rgb >> 8) & 0xFF) + "\\blue" +
                      IntToStr((rgb >> 16) & 0xFF) + ";");
    return static_cast<Integer>(FColors.size());
}

Integer TvrRTFExport::FontIndex(const String& name, Integer charset) {
    auto it = std::find(FFonts.begin(), FFonts.end(), name);
    if (it != FFonts.end()) return static_cast<Integer>(it - FFonts.begin());
    FFonts.push_back(name);
    FCharsets.push_back(charset);
    return static_cast<Integer>(FFonts.size()) - 1;
}

String TvrRTFExport::SectionProperties(Integer page) const {
    const TvrIEMPage& p = *FMatrix->PageByIndex(page);
    String s = "\\pgwsxn" + IntToStr(vrNearestInteger(p.Width * 15.02)) + "\\pghsxn" +
               IntToStr(vrNearestInteger(p.Height * 15.02)) + "\\marglsxn" +
               IntToStr(vrNearestInteger(p.LeftMargin * 56.48)) + "\\margrsxn" +
               IntToStr(vrNearestInteger(p.RightMargin * 56.48)) + "\\margtsxn" +
               IntToStr(vrNearestInteger(p.TopMargin * 56.48)) + "\\margbsxn" +
               IntToStr(vrNearestInteger(p.BottomMargin * 56.48)) + "\r\n";
    if (p.Orientation == poLandscape) s += "\\lndscpsxn\r\n";
    return s;
}

String TvrRTFExport::Borders(const TvrIEMStyle& style) {
    const TvrTextLook& f = style.Look;
    const String w = "\\brdrs\\brdrw" + IntToStr(vrNearestInteger(style.FrameWidth() * 20));
    const String k = "\\brdrcf" + IntToStr(ColorIndex(f.FrameColor));
    const String s = f.FrameStyle == fsDouble ? "\\brdrdb" : f.FrameStyle == fsSolid ? "" : "\\brdrdashsm";
    String out;
    if (f.FrameSides.Contains(ftTop)) out += "\\clbrdrt" + w + k + s;
    if (f.FrameSides.Contains(ftLeft)) out += "\\clbrdrl" + w + k + s;
    if (f.FrameSides.Contains(ftBottom)) out += "\\clbrdrb" + w + k + s;
    if (f.FrameSides.Contains(ftRight)) out += "\\clbrdrr" + w + k + s;
    return out;
}

namespace {

std::string_view View(const TvrExportBytes& bytes) {
    return {bytes.Data(), bytes.Size()};
}

} // namespace

String TvrRTFExport::CellHead(const TvrIEMStyle& style, Integer size, bool paragraph) {
    const TvrTextLook& look = style.Look;
    String head = look.HAlign == haRight    ? "\\qr{"
                  : look.HAlign == haCenter ? "\\qc{"
                  : look.HAlign == haBlock  ? "\\qj{"
                                            : "\\ql{";
    head += "\\f" + IntToStr(FontIndex(look.FontName, look.FontCharset)) + "\\fs" + IntToStr(size);
    if (look.FontStyle.Contains(fsItalic)) head += "\\i";
    if (look.FontStyle.Contains(fsBold)) head += "\\b";
    if (look.FontStyle.Contains(fsUnderline)) head += "\\ul";
    head += "\\cf" + IntToStr(ColorIndex(look.FontColor));
    if (paragraph) {
        const Integer sb = vrNearestInteger((look.GapY + look.LineSpacing - 1) * FFactor);
        const Integer e = vrNearestInteger(look.CharSpacing * 15);
        head += "\\sb" + IntToStr(std::max<Integer>(sb, 0)) + "\\li" +
                IntToStr(vrNearestInteger(look.GapX / 2 * 15.05)) + "\\fi" +
                IntToStr(vrNearestInteger(look.ParagraphGap * 15.05)) + "\\expnd" + IntToStr(e / 5) +
                "\\expndtw" + IntToStr(e) + "\\sl-" +
                IntToStr(vrNearestInteger((look.LineSpacing - style.FontHeight) * FFactor * 0.98)) + "\\slmult0";
        if (look.WordBreak) head += "\\hyphauto1\\hyphcaps1";
    }
    return head + " ";
}

const String& TvrRTFExport::KeptHead(const TvrIEMStyle& style, bool paragraph) {
    if (FHeadFactor != FFactor) {
        FHeads.clear();
        FHeadFactor = FFactor;
    }
    const std::pair<const TvrIEMStyle*, bool> key(&style, paragraph);
    auto known = FHeads.find(key);
    if (known == FHeads.end())
        known = FHeads.emplace(key, CellHead(style, style.FontSize() * 2, paragraph)).first;
    if constexpr (vrChecking)
        vrCheck(known->second == CellHead(style, style.FontSize() * 2, paragraph), "an RTF cell head kept by style");
    return known->second;
}

void TvrRTFExport::PutTextCell(TvrExportBytes& out, const TvrIEMStyle& style, bool markup,
                               const TvrRTFText& text, Extended rowHeight) {
    const TvrTextLook& look = style.Look;
    const size_t cellAt = out.Size();
    // The paragraph part goes with a text part that holds a non-blank: markup always ends in a
    // control word; plain text encodes a non-blank as one.
    bool paragraph = markup;
    for (size_t i = 0; i < text.Length && !paragraph; ++i) paragraph = UnitAt(text, i) != u' ';
    if (text.Length == 0)
        out.Put(CellHead(style, std::min<Integer>(vrNearestInteger(rowHeight) / 15, 20), paragraph));
    else if (vrShortcutsOn())
        out.Put(KeptHead(style, paragraph));
    else
        out.Put(CellHead(style, style.FontSize() * 2, paragraph));
    const size_t textAt = out.Size();
    if (markup) {
        const WideString escaped = vrRTFEscape(text);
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
                const auto put = [&out](const char* word) { out.Put(word, std::strlen(word)); };
                if (b != bold) put(b ? "\\b " : "\\b0 ");
                if (it != italic) put(it ? "\\i " : "\\i0 ");
                if (u != underline) put(u ? "\\ul " : "\\ul0 ");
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
        out.Advance(RTFEncodedInto(out.Room(12 * text.Length), text));
    }
    const bool lineBreak = std::memchr(out.Data() + textAt, '\r', out.Size() - textAt) != nullptr;
    out.Put("\\cell}");
    // Only the text can hold a line break (the head is control words).
    if (lineBreak)
        for (size_t p; (p = out.Find("\\par\r\n\\cell", cellAt)) != String::npos;) out.Erase(p, 6);
}

void TvrRTFExport::PutRecordCell(TvrExportBytes& out, Integer index, Extended rowHeight) {
    const TvrIEMObject& obj = *FMatrix->ObjectByIndex(index);
    const WideString text = Utf8ToWide(obj.Text());
    PutTextCell(out, *obj.CellStyle, obj.HtmlMarkup, TextOf(text), rowHeight);
}

// The plain road reads the object's record (PutRecordCell): its text as UTF-16 through UTF-8, as
// the record gives it, and its markup switch. Shortcuts, for a text of one line without markup as
// the store keeps it (nearly every cell), checked together against the plain road:
//   - the line is encoded from the stored characters, without the record (but a line with a
//     surrogate, which the round trip through UTF-8 mends, takes the plain road);
//   - a line beyond ASCII is the column's kept cell when that has the same stored line, style and
//     FFactor (a column mostly repeats its texts, whose encoding is the costly part).
void TvrRTFExport::PutObjectCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell,
                                 const TvrIEMStyle& style, Extended rowHeight) {
    if (!vrShortcutsOn() || !cell.Chars || cell.HtmlMarkup) {
        PutRecordCell(out, index, rowHeight);
        return;
    }
    const TvrRTFText stored{cell.Chars, cell.Length, cell.Narrow};
    const std::string_view storedBytes(reinterpret_cast<const char*>(cell.Chars),
                                       cell.Length * (cell.Narrow ? 1 : 2));
    // A narrow line is ASCII when every byte is below 128; a wide one is not, and may hold a
    // surrogate.
    bool ascii = false, surrogate = false;
    if (cell.Narrow) {
        unsigned char high = 0;
        for (const char b : storedBytes) high |= static_cast<unsigned char>(b);
        ascii = high < 128;
    } else {
        for (size_t i = 0; i < cell.Length; ++i)
            surrogate = surrogate || (UnitOf<false>(cell.Chars, i) & 0xF800) == 0xD800;
    }
    if (surrogate) {
        PutRecordCell(out, index, rowHeight);
        return;
    }
    const size_t at = out.Size();
    TKeptCell& kept = FKeptCells[static_cast<size_t>(column)];
    if (ascii) {
        PutTextCell(out, style, false, stored, rowHeight);
    } else if (kept.Style == &style && kept.Factor == FFactor && kept.Narrow == cell.Narrow &&
               kept.Stored == storedBytes) {
        out.Put(kept.Bytes);
    } else {
        PutTextCell(out, style, false, stored, rowHeight);
        kept = {&style, FFactor, cell.Narrow, String(storedBytes), String(out.Data() + at, out.Size() - at)};
    }
    if constexpr (vrChecking) {
        TvrExportBytes plain;
        PutRecordCell(plain, index, rowHeight);
        vrCheck(View(plain) == std::string_view(out.Data() + at, out.Size() - at),
                "an RTF cell read from the store or kept by its column");
    }
}

String TvrRTFExport::PictureCell(TvrIEMObject& obj) {
    if (ExportEMF) {
        if (!obj.MetaPicture) return String();
        const std::string emf = EnhancedMetafileBytes(*obj.MetaPicture);
        return "{\\sb0\\li0\\sl0\\slmult0 {\\pict\\picw" + IntToStr(vrNearestInteger(obj.MetaPicture->Width() * 25.3)) +
               "\\pich" + IntToStr(vrNearestInteger(obj.MetaPicture->Height() * 25.3)) +
               "\\picscalex98\\picscaley98\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\emfblip\r\n" +
               HexLines(emf, 64) + "}\\cell}\r\n";
    }
    if (!obj.Bitmap || obj.Bitmap->Empty()) return String();
    TStringStream bmp;
    obj.Bitmap->SaveToStream(bmp);
    const std::string& file = bmp.DataString();
    const auto w = static_cast<Cardinal>(obj.Bitmap->Width()), h = static_cast<Cardinal>(obj.Bitmap->Height());
    const auto s = static_cast<Cardinal>(file.size() / 2 + 7);
    String out = "{\\sb0\\li0\\sl0\\slmult0 {\\pict\\wmetafile8\\picw" + IntToStr(vrNearestInteger(vrNearestInteger(obj.Width) * 25.3)) +
                 "\\pich" + IntToStr(vrNearestInteger(vrNearestInteger(obj.Height) * 25.3)) + "\\picbmp\\picbpp4\r\n";
    out += "010009000003" + HexLE(s + 36, 4) + "0000" + HexLE(s, 4) + "0000";
    out += "050000000b0200000000";
    out += "050000000c02" + HexLE(h, 2) + HexLE(w, 2);
    out += "05000000090200000000";
    out += "050000000102ffffff00";
    out += "0400000007010300";
    out += HexLE(s, 4) + "430f2000cc000000" + HexLE(h, 2) + HexLE(w, 2) + "00000000" + HexLE(h, 2) + HexLE(w, 2) +
           "00000000\r\n";
    out += HexLines(file.substr(14), 64);
    out += "030000000000}\\cell}\r\n";
    return out;
}

bool TvrRTFExport::PassTakes(TPass pass, bool inHeader, bool inFooter) const {
    switch (pass) {
    case passHeader: return inHeader;
    case passFooter: return inFooter;
    default: return (!inHeader && !inFooter) || HeaderFooterMode == hfText;
    }
}

void TvrRTFExport::MakeRowDefinition(const std::vector<TCellDef>& defs, Integer height, TvrExportBytes& open,
                                     TvrExportBytes& close) {
    // The definition opens the row (ended by "pard intbl") and, in a group, closes it again (ended
    // by "row"): it is made in open, and copied into close before open gets its ending.
    TvrExportBytes& d = open;
    d.Clear();
    d.Put("\\trowd");
    d.Put(AutoSize ? "\\trrh" : "\\trrh-");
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
            if (style.Look.VAlign == vaBottom)
                d.Put("\\clvertalb");
            else if (style.Look.VAlign == vaCenter)
                d.Put("\\clvertalc");
            else
                d.Put("\\clvertalt");
        }
        d.Put(Borders(style));
        d.Put("\\cltxlrtb");
        // The cell's right edge.
        d.Put("\\cellx");
        d.Put(cell.Right);
    }
    close.Clear();
    close.Put("\\pard\\intbl{");
    close.Put(d);
    close.Put("\\row}\r\n");
    open.Put("\\pard\\intbl\r\n");
}

void TvrRTFExport::WriteDocument(TStream& stream) {
    TvrIEMatrix& m = *FMatrix;
    FHeads.clear();
    FHeadFactor = 0;
    FKeptCells.assign(static_cast<size_t>(std::max<Integer>(m.ColumnCount, 0)), TKeptCell());
    TvrExportOut out(stream);
    // The tables first: the colours and fonts in the order the cells first bring them. A style
    // brings the same ones wherever it is met (with text or without), so it is asked once; a text
    // with markup also brings its tags' colours.
    std::vector<bool> met(static_cast<size_t>(std::max<Integer>(m.ObjectCount(), 0)));
    std::vector<bool> styleMet(2 * static_cast<size_t>(std::max<Integer>(m.StyleCount(), 0)));
    TvrIEMCell cell;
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
            if (!cell.HoldsText || !cell.HtmlMarkup) continue;
            WideString text = vrRTFEscape(TextOf(Utf8ToWide(m.ObjectByIndex(index)->Text())));
            TvrHTMLTagsList tags;
            tags.SetDefaults(style.Look.FontColor, style.FontSize(), style.Look.FontStyle);
            tags.ExpandTags(text);
            for (Integer l = 0; l < tags.ItemCount(); ++l)
                for (Integer i = 0; i < tags.GetItem(l)->ItemCount(); ++i)
                    ColorIndex(tags.GetItem(l)->GetItem(i)->TagColor);
        }
    auto wrapped = [&](String line, const std::vector<String>& entries) {
        for (const String& e : entries) {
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
    std::vector<String> fonts;
    for (size_t i = 0; i < FFonts.size(); ++i)
        fonts.push_back("{\\f" + IntToStr(static_cast<Integer>(i)) + "\\fcharset" + IntToStr(FCharsets[i]) + " " +
                        vrRTFEncode(Utf8ToWide(FFonts[i])) + ";}");
    wrapped("{\\fonttbl", fonts);
    wrapped("{\\colortbl;", FColors);
    const String title = Report ? Report->ReportOptions()->Name : String();
    out.Line("{\\info{\\title " + vrRTFEncode(Utf8ToWide(title)) + "}{\\author " + vrRTFEncode(Utf8ToWide(Creator)) +
             "}{\\creatim" + FormatDateTime("'\\yr'yyyy'\\mo'mm'\\dy'dd'\\hr'hh'\\min'nn", Now()) + "}}");

    std::unique_ptr<TvrProgress> progress;
    if (ShowProgress) {
        progress = std::make_unique<TvrProgress>(nullptr);
        progress->StartProgress(std::max<Integer>(0, m.RowCount - 1), GetResources().GetString("ProgressWait"), true,
                                true);
    }
    Integer section = 0; // the page whose section is open
    FFactor = 15.0;
    if (m.PageCount() > 0) out.Put(SectionProperties(0));

    std::vector<TPass> passes;
    if (HeaderFooterMode == hfPrint) passes = {passHeader, passFooter, passBody};
    else passes = {passBody};
    // By column, the object met there last in the pass and what was read of it: an object met in
    // its first column in the row above continues in this row (the cells of an object are the
    // rectangle of its placement).
    struct TMet {
        Integer Index = -1;
        TvrIEMCell Cell;
        const TvrIEMStyle* Style = nullptr;
        Extended Right = 0;
    };
    std::vector<TMet> metIn(static_cast<size_t>(std::max<Integer>(m.ColumnCount, 0)));
    // The row's cells and definition, and those of the row before: rows mostly repeat the
    // definition of the row above (a shortcut of making it for every row).
    std::vector<TCellDef> defs, defsBefore;
    Integer heightBefore = -1;
    TvrExportBytes cells, open, close;
    for (const TPass pass : passes) {
        metIn.assign(metIn.size(), TMet());
        if (pass == passHeader) out.Line("{\\header ");
        if (pass == passFooter) out.Line("{\\footer ");
        if (m.PageCount() == 1) FFactor = 14.5;
        for (Integer r = 0; r < m.RowCount - 1; ++r) {
            if (progress) {
                progress->StepProgress();
                if (progress->CancelRequested()) break;
            }
            if (pass == passBody && ExportPageBreaks && section < m.PageCount() &&
                m.RowPos(r) >= m.PageBottom(section)) {
                out.Put("\\pard\\sect\r\n");
                ++section;
                if (section < m.PageCount()) out.Put(SectionProperties(section));
                if (section == m.PageCount() - 1) FFactor = 14.5;
            }
            const Integer page = std::min<Integer>(section, std::max<Integer>(0, m.PageCount() - 1));
            // The left edge of the row's page.
            const Integer x0 = vrNearestInteger(m.ColumnPos(0)) +
                               (m.PageCount() > 0 ? vrNearestInteger(m.PageByIndex(page)->LeftMargin * 56.48 / 15.05) : 0);
            const Extended rowHeight = (m.RowPos(r + 1) - m.RowPos(r)) * FFactor;
            const Integer height = vrNearestInteger(rowHeight);
            cells.Clear();
            defs.clear();
            for (Integer c = 0; c < m.ColumnCount - 1; ++c) {
                const Integer index = m.CellAt(c, r);
                if (index < 0 || index >= m.ObjectCount() || (c > 0 && m.CellAt(c - 1, r) == index)) continue;
                TMet& met = metIn[static_cast<size_t>(c)];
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
                if (pass != passBody || HeaderFooterMode != hfText) {
                    bool inHeader = false, inFooter = false;
                    m.ObjectBand(index, inHeader, inFooter);
                    if (!PassTakes(pass, inHeader, inFooter)) continue;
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
                    else if (ExportPictures)
                        cells.Put(PictureCell(*m.ObjectByIndex(index)));
                }
                // The cell's right edge is the object's own (not the merged column edge).
                defs.push_back({met.Style, vrNearestInteger((met.Right - x0) * 15.05), kind});
            }
            if (!cells.Empty()) {
                const bool same = vrShortcutsOn() && height == heightBefore && defs == defsBefore;
                if constexpr (vrChecking)
                    if (same) {
                        TvrExportBytes plainOpen, plainClose;
                        MakeRowDefinition(defs, height, plainOpen, plainClose);
                        vrCheck(View(plainOpen) == View(open) && View(plainClose) == View(close),
                                "an RTF row definition kept from the row before");
                    }
                if (!same) {
                    MakeRowDefinition(defs, height, open, close);
                    defsBefore.swap(defs);
                    heightBefore = height;
                }
                out.Put(open);
                out.Put(cells);
                out.Put(close);
            }
            out.FlushWhenFull();
        }
        if (pass != passBody) out.Line("}");
    }
    out.Line("}");
    out.Flush();
}

void TvrRTFExport::Finish() {
    // The matrix goes however the export ends; while an error passes, nothing is written.
    const TScopeExit forget([this] { FMatrix.reset(); });
    if (!FMatrix || std::uncaught_exceptions() > 0) return;
    try {
        FMatrix->Prepare();
        TvrExportFile file(FTarget);
        WriteDocument(file.Stream());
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
    const TvrResources& res = GetResources();
    vrSetCaptions({{this, "8500"}, {GroupQuality, "8"}, {HeadFootL, "8951"}, {WCB, "8502"},
                   {PageBreaksCB, "6"}, {PicturesCB, "8501"}, {ContinuousCB, "8950"}, {OpenCB, "8503"}});
    for (const char* key : {"8952", "8953", "8954"}) PColontitulCB->Items()->Add(res.GetString(key));
    SaveDialog1->SetFilter(res.GetString("8504"));
    SaveDialog1->SetDefaultExt(res.GetString("8505"));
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
}

void TvrRTFExportDialog::Apply(TvrRTFExport& filter) {
    if (PColontitulCB->ItemIndex() >= 0) filter.HeaderFooterMode = static_cast<TvrHeaderFooterMode>(PColontitulCB->ItemIndex());
    ReadPageRange(filter);
    filter.SuppressPageHeadersFooters = ContinuousCB->Checked() || filter.HeaderFooterMode == hfPrint;
    filter.ExportPictures = PicturesCB->Checked();
    filter.ExportPageBreaks = PageBreaksCB->Checked();
    filter.Wysiwyg = WCB->Checked();
    filter.OpenAfterExport = OpenCB->Checked();
}
