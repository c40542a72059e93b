// The RTF export: the filter, the document writer and the dialog.
#include "report/export/vrExportRTF.h"

#include "classes/MetaBuilder.h"
#include "gui/Bitmap.h"
#include "gui/Colors.h"
#include "gui/Metafile.h"
#include "report/export/vrExportFile.h"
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
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

} // namespace

WideString vrRTFEscape(const WideString& text) {
    WideString out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\\')
            out += u"\\\\";
        else if (c == u'{')
            out += u"\\{";
        else if (c == u'}')
            out += u"\\}";
        else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' && i + 2 < text.size())
            out += u"\\line\r";
        else
            out += c;
    }
    return out;
}

namespace {

// The encoding of characters alone (step 2): units from 128 as "\u" + signed decimal + "\'3f".
String EncodeUnits(const WideString& text) {
    String out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 128) {
            out += static_cast<char>(c);
            continue;
        }
        // The unit as a signed 16-bit number in decimal (as IntToStr writes it).
        char digits[8];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int16_t>(c)).ptr;
        out += "\\u";
        out.append(digits, end);
        out += "\\'3f";
    }
    return out;
}

} // namespace

namespace {

// Writes vrRTFEncode(text) at p, in one pass: the escapes are ASCII, which the encoding keeps. The
// room needed is that of the longest encoding of every unit ("\\u-32768\\'3f", 12 bytes); the end.
char* RTFEncodedInto(char* p, const WideString& text) {
    const size_t n = text.size();
    const auto put = [&p](const char* bytes, size_t count) {
        std::memcpy(p, bytes, count);
        p += count;
    };
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c >= 128) {
            put("\\u", 2);
            p = std::to_chars(p, p + 6, static_cast<int16_t>(c)).ptr;
            put("\\'3f", 4);
        } else if (c == u'\\') {
            put("\\\\", 2);
        } else if (c == u'{') {
            put("\\{", 2);
        } else if (c == u'}') {
            put("\\}", 2);
        } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n' && i + 2 < n) {
            put("\\line\r", 6);
        } else {
            *p++ = static_cast<char>(c);
        }
    }
    return p;
}

} // namespace

String vrRTFEncode(const WideString& text) {
    String out(12 * text.size(), '\0');
    out.resize(static_cast<size_t>(RTFEncodedInto(out.data(), text) - out.data()));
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
    vrLoadExportStrings();
    ShowDialog = true;
    FilterDescription = GetResourceStringById(8504);
    DefaultExtension = GetResourceStringById(8505);
}

String TvrRTFExport::GetDescription() {
    return GetResources().GetString("RTFexport");
}

int TvrRTFExport::ShowModal() {
    TvrRTFExportDialog dialog(nullptr);
    dialog.Fill(*this);
    if (dialog.ShowModal() != mrOk) return mrCancel;
    dialog.Apply(*this);
    return dialog.ChooseFile(*this) ? mrOk : mrCancel;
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
    m.StripHtmlTags = false;
    m.PageBackground = false;
    m.PageBackgroundPicture = false;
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
    if (!FMatrix) return;
    auto* rp = dynamic_cast<TvrReportPage*>(Page);
    if (!rp) {
        FMatrix->AddPage(poPortrait, false, Index, 0, 0, 0, 0, Page ? Page->Height() : 0, Page ? Page->Width() : 0);
        return;
    }
    const Extended height = rp->Height() > 0 ? rp->Height() : rp->PaperHeight() * fr01cm;
    const Extended width = rp->Width() > 0 ? rp->Width() : rp->PaperWidth() * fr01cm;
    FMatrix->AddPage(rp->Orientation(), rp->MirrorMargins, Index, rp->BottomMargin, rp->RightMargin, rp->TopMargin,
                     rp->LeftMargin, height, width);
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
    const TvrIEMatrix& m = *FMatrix;
    String s = "\\pgwsxn" + IntToStr(vrNearestInteger(m.PageWidth(page) * 15.02)) + "\\pghsxn" +
               IntToStr(vrNearestInteger(m.PageHeight(page) * 15.02)) + "\\marglsxn" +
               IntToStr(vrNearestInteger(m.PageLeftMargin(page) * 56.48)) + "\\margrsxn" +
               IntToStr(vrNearestInteger(m.PageRightMargin(page) * 56.48)) + "\\margtsxn" +
               IntToStr(vrNearestInteger(m.PageTopMargin(page) * 56.48)) + "\\margbsxn" +
               IntToStr(vrNearestInteger(m.PageBottomMargin(page) * 56.48)) + "\r\n";
    if (m.PageOrientation(page) == poLandscape) s += "\\lndscpsxn\r\n";
    return s;
}

const String& TvrRTFExport::Borders(const TvrIEMStyle& style) {
    const auto known = FBorders.find(&style);
    if (known != FBorders.end()) return known->second;
    const TvrTextLook& f = style.Look;
    const String w = "\\brdrs\\brdrw" + IntToStr(vrNearestInteger(style.FrameWidth() * 20));
    const String k = "\\brdrcf" + IntToStr(ColorIndex(f.FrameColor));
    const String s = f.FrameStyle == fsDouble ? "\\brdrdb" : f.FrameStyle == fsSolid ? "" : "\\brdrdashsm";
    String out;
    if (f.FrameSides.Contains(ftTop)) out += "\\clbrdrt" + w + k + s;
    if (f.FrameSides.Contains(ftLeft)) out += "\\clbrdrl" + w + k + s;
    if (f.FrameSides.Contains(ftBottom)) out += "\\clbrdrb" + w + k + s;
    if (f.FrameSides.Contains(ftRight)) out += "\\clbrdrr" + w + k + s;
    return FBorders.emplace(&style, std::move(out)).first->second;
}

String TvrRTFExport::FontPart(const TvrIEMStyle& style, Integer size) {
    const TvrTextLook& look = style.Look;
    String part = "\\f" + IntToStr(FontIndex(look.FontName, look.FontCharset)) + "\\fs" + IntToStr(size);
    if (look.FontStyle.Contains(fsItalic)) part += "\\i";
    if (look.FontStyle.Contains(fsBold)) part += "\\b";
    if (look.FontStyle.Contains(fsUnderline)) part += "\\ul";
    part += "\\cf" + IntToStr(ColorIndex(look.FontColor));
    return part;
}

String TvrRTFExport::ParagraphPart(const TvrIEMStyle& style) const {
    const TvrTextLook& look = style.Look;
    const Integer sb = vrNearestInteger((look.GapY + look.LineSpacing - 1) * FFactor);
    const Integer e = vrNearestInteger(look.CharSpacing * 15);
    String paragraph = "\\sb" + IntToStr(std::max<Integer>(sb, 0)) + "\\li" + IntToStr(vrNearestInteger(look.GapX / 2 * 15.05)) +
                       "\\fi" + IntToStr(vrNearestInteger(look.ParagraphGap * 15.05)) + "\\expnd" + IntToStr(e / 5) +
                       "\\expndtw" + IntToStr(e) + "\\sl-" +
                       IntToStr(vrNearestInteger((look.LineSpacing - style.FontHeight) * FFactor * 0.98)) + "\\slmult0";
    if (look.WordBreak) paragraph += "\\hyphauto1\\hyphcaps1";
    return paragraph;
}

namespace {

// The object's lines joined by CR LF as UTF-16: Utf8ToWide(obj.Text()) without the round trip
// (which changes nothing unless a line holds surrogates). A text of one such line is that line
// itself; others are made in `text`.
const WideString& RtfCellText(const TvrIEMObject& obj, WideString& text) {
    const Integer count = obj.Lines.Count();
    for (Integer i = 0; i < count; ++i)
        for (const char16_t c : obj.Lines.StringRef(i))
            if (c >= 0xD800 && c <= 0xDFFF) {
                text = Utf8ToWide(obj.Text());
                return text;
            }
    if (count == 1) return obj.Lines.StringRef(0);
    text.clear();
    for (Integer i = 0; i < count; ++i) {
        if (i > 0) text += u"\r\n";
        text += obj.Lines.StringRef(i);
    }
    return text;
}

// The paragraph alignment of a style's cells.
String Alignment(const TvrIEMStyle& style) {
    switch (style.Look.HAlign) {
    case haRight: return "\\qr";
    case haCenter: return "\\qc";
    case haBlock: return "\\qj";
    default: return "\\ql";
    }
}

} // namespace

namespace {

// By ASCII character, 1 for those the encoding changes: the backslash, the braces and a CR (that
// may start a line break).
constexpr auto RtfSpecialAscii = [] {
    std::array<unsigned char, 128> special{};
    special['\\'] = special['{'] = special['}'] = special['\r'] = 1;
    return special;
}();

// Writes the line's units as bytes at out, which has room for line.size() + 8 bytes (eight units
// are looked at a time, the bytes past the line's count for nothing), and tells whether those
// bytes are the line as a cell's text: every unit ASCII, none the encoding changes, and not blanks
// alone (a cell of blanks is opened without its paragraph part). The line is not empty.
inline bool RtfLineAsItIs(char* out, const WideString& line) {
#if defined(__SSE2__)
    {
        __m128i special = _mm_setzero_si128(), blank = _mm_cmpeq_epi16(special, special);
        const auto look = [&special, &blank](__m128i wide) {
            const __m128i slash = _mm_cmpeq_epi16(wide, _mm_set1_epi16('\\'));
            const __m128i open = _mm_cmpeq_epi16(wide, _mm_set1_epi16('{'));
            const __m128i close = _mm_cmpeq_epi16(wide, _mm_set1_epi16('}'));
            const __m128i cr = _mm_cmpeq_epi16(wide, _mm_set1_epi16('\r'));
            special = _mm_or_si128(special, _mm_or_si128(_mm_or_si128(slash, open), _mm_or_si128(close, cr)));
            blank = _mm_and_si128(blank, _mm_cmpeq_epi16(wide, _mm_set1_epi16(' ')));
        };
        unsigned ascii = 0, own = 0;
        if (vrNarrowEights(out, line, look, ascii, own))
            return (ascii & own) == own && !(static_cast<unsigned>(_mm_movemask_epi8(special)) & own) &&
                   (static_cast<unsigned>(_mm_movemask_epi8(blank)) & own) != own;
    }
#endif
    const size_t n = line.size();
    const char16_t* const s = line.data();
    char16_t high = 0;
    bool blank = true;
    unsigned char special = 0;
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = s[i];
        high |= u;
        blank &= u == u' ';
        special |= RtfSpecialAscii[u & 0x7F];
        out[i] = static_cast<char>(u);
    }
    return high < 0x80 && !special && !blank;
}

} // namespace

TvrRTFExport::TCellHead& TvrRTFExport::CellHead(const TvrIEMStyle& style) {
    // Neighbouring cells mostly share their style: the head found last is tried first.
    if (&style != FLastHeadStyle) {
        auto [it, fresh] = FCellHeads.try_emplace(&style);
        if (fresh) {
            const String open = Alignment(style) + "{" + FontPart(style, style.FontSize() * 2);
            it->second.Open = open + ParagraphPart(style) + " ";
            it->second.OpenBlank = open + " ";
            it->second.OpenFits = it->second.OpenPiece.Assign(it->second.Open);
        }
        FLastHeadStyle = &style;
        FLastHead = &it->second;
    }
    return *FLastHead;
}

void TvrRTFExport::AppendTextCell(TvrExportBytes& out, TvrIEMObject& obj, Extended rowHeight, Integer column) {
    const TvrIEMStyle& style = *obj.CellStyle;
    if (!obj.HtmlMarkup && obj.Lines.Count() == 1) {
        AppendLineCell(out, style, obj.Lines.StringRef(0), rowHeight, column);
        return;
    }
    NewCellHeads();
    AppendCell(out, style, obj.HtmlMarkup, RtfCellText(obj, FCellText), rowHeight, nullptr);
}

void TvrRTFExport::NewCellHeads() {
    if (FHeadFactor != FFactor) {
        FCellHeads.clear();
        FLastHeadStyle = nullptr;
        FHeadFactor = FFactor;
        for (TKeptCell& kept : FKeptCells) kept.Style = nullptr;
        FEmptyHead.Style = nullptr;
    }
}

void TvrRTFExport::AppendLineCell(TvrExportBytes& out, const TvrIEMStyle& style, const WideString& line,
                                  Extended rowHeight, Integer column) {
    NewCellHeads();
    if (line.empty()) {
        AppendCell(out, style, false, line, rowHeight, nullptr);
        return;
    }
    // A text of one line without markup, nearly every cell, is the column's kept cell when that has
    // the style and the line: a line of other than ASCII characters is kept once written (only a
    // line without surrogates, so that a line equal to it is one too). Else it is written as a
    // line of ASCII characters the encoding keeps, not blank, behind the style's head while it is
    // looked at: mostly it is one.
    TKeptCell* kept = nullptr;
    if (static_cast<size_t>(column) < FKeptCells.size()) {
        kept = &FKeptCells[static_cast<size_t>(column)];
        if (kept->Style == &style && kept->Line == line) {
            out.Put(kept->Bytes);
            return;
        }
    }
    const TCellHead& head = &style == FLastHeadStyle ? *FLastHead : CellHead(style);
    const size_t n = line.size();
    if (head.OpenFits) {
        char* const p = head.OpenPiece.CopyTo(out.Room(128 + n + 8));
        if (RtfLineAsItIs(p, line)) {
            out.Advance(p + n);
            out.Put("\\cell}");
            return;
        }
    }
    char16_t high = 0;
    for (const char16_t u : line) high |= u;
    if (high < 0x80) {
        // ASCII the encoding changes, or blanks (or a head too long for its piece).
        if (!head.OpenFits && !std::any_of(line.begin(), line.end(), [](char16_t u) { return RtfSpecialAscii[u]; }) &&
            line.find_first_not_of(u' ') != WideString::npos) {
            out.Put(head.Open);
            char* const p = out.Room(n);
            for (size_t i = 0; i < n; ++i) p[i] = static_cast<char>(line[i]);
            out.Advance(p + n);
            out.Put("\\cell}");
            return;
        }
        kept = nullptr;
    } else if (high >= 0xD800) {
        // A line of surrogates is encoded from the text as UTF-8 gives it back: not kept.
        for (const char16_t u : line)
            if (u >= 0xD800 && u <= 0xDFFF) {
                String utf8;
                AppendWideToUtf8(utf8, line);
                FCellText = Utf8ToWide(utf8);
                AppendCell(out, style, false, FCellText, rowHeight, nullptr);
                return;
            }
    }
    AppendCell(out, style, false, line, rowHeight, kept);
}

void TvrRTFExport::AppendCell(TvrExportBytes& out, const TvrIEMStyle& style, bool markup, const WideString& text,
                              Extended rowHeight, TKeptCell* kept) {
    const TvrTextLook& look = style.Look;
    TCellHead* head = text.empty() ? nullptr : &CellHead(style);
    // The cell goes straight into out: its alignment, font part, paragraph part when the text part
    // holds a non-blank (markup always ends in a control word; plain text encodes a non-blank as
    // one), and the text part.
    const size_t cellAt = out.Size();
    const bool paragraph = markup || text.find_first_not_of(u' ') != WideString::npos;
    if (head) {
        out.Put(paragraph ? head->Open : head->OpenBlank);
    } else {
        // An empty text's head: its font size follows the row's height. Cells of the style, size
        // and paragraph of the one before (an empty backdrop's cells) take its bytes again.
        const Integer size = std::min<Integer>(vrNearestInteger(rowHeight) / 15, 20);
        TEmptyHead& e = FEmptyHead;
        if (e.Style != &style || e.Size != size || e.Paragraph != paragraph) {
            e.Bytes = Alignment(style) + "{" + FontPart(style, size);
            if (paragraph) e.Bytes += ParagraphPart(style);
            e.Bytes += ' ';
            e.Style = &style;
            e.Size = size;
            e.Paragraph = paragraph;
        }
        out.Put(e.Bytes);
    }
    const size_t textAt = out.Size();
    if (markup) {
        const WideString escaped = vrRTFEscape(text);
        WideString stripped = escaped;
        TvrHTMLTagsList tags;
        tags.SetDefaults(look.FontColor, style.FontSize(), look.FontStyle);
        tags.ExpandTags(stripped);
        bool bold = false, italic = false, underline = false;
        TColor current = style.Look.Fill;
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
                const auto at = static_cast<size_t>(tag.SourcePos - 1);
                if (at < escaped.size()) out.Put(EncodeUnits(escaped.substr(at, 1)));
            }
        }
        out.Put("\\plain");
    } else {
        out.Advance(RTFEncodedInto(out.Room(12 * text.size()), text));
    }
    const bool lineBreak = std::memchr(out.Data() + textAt, '\r', out.Size() - textAt) != nullptr;
    out.Put("\\cell}");
    // Only the text can hold a line break (the font and paragraph parts are control words).
    if (lineBreak)
        for (size_t p; (p = out.Find("\\par\r\n\\cell", cellAt)) != String::npos;) out.Erase(p, 6);
    if (kept) {
        kept->Style = &style;
        kept->Line = text;
        kept->Bytes.assign(out.Data() + cellAt, out.Size() - cellAt);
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
    FBorders.clear();
    FCellHeads.clear();
    FLastHeadStyle = nullptr;
    FHeadFactor = 0;
    FEmptyHead.Style = nullptr;
    FKeptCells.assign(static_cast<size_t>(std::max<Integer>(m.ColumnCount, 0)), TKeptCell());
    TvrExportOut out(stream);
    // The rows are written to the file in the writer's blocks of 64 kB, in the room it keeps from
    // the start: a document of tens of megabytes costs several hundred writes, and the block no
    // growing room beside the matrix (whose cells make the export's peak).
    // The cell of an object that spans rows in a row it continues in, made for the row height
    // continuedHeight (-1: not made yet).
    TvrExportPiece<32> continued;
    Integer continuedHeight = -1;
    // The cells of the row being written.
    std::vector<TCellDef> defs;
    // The two row definitions made last, the one in use first: rows mostly repeat the definition
    // of the row above, and a page's first row (where objects that span rows open) and the rows
    // below it take turns.
    struct TRowDef {
        bool Made = false;
        Integer Height = 0;
        std::vector<TCellDef> Defs;
        TvrExportBytes Open, Close;
    };
    TRowDef rowDefs[2];
    size_t rowDefAt = 0;
    // The objects are read from the matrix's store without their whole records: a record is made
    // only to write a picture or a text other than one line without markup. The cells of an object
    // are the rectangle of its placement, so the cells tell where it was written (the objects' own
    // Written, which only this writer would set, is left alone, and nothing is kept by object): an
    // object whose cell to the left is its own was written in this row, and one met last in its
    // first column in this pass was written in a row above (each object is taken in one pass at
    // most). By column, what was read of the object met there last in the pass (a column mostly
    // holds one object in the rows it spans): its right edge and (when a pass asked) its bands.
    struct TSeen {
        Integer Index = -1;
        Extended Right = 0;
        const TvrIEMStyle* Style = nullptr;
        bool HoldsText = false, Markup = false;
        bool BandsRead = false, InHeader = false, InFooter = false;
    };
    std::vector<TSeen> seenIn(static_cast<size_t>(std::max<Integer>(m.ColumnCount, 0)));
    // The tables come first: every object's colours and fonts, read from its look without making
    // its record. An object met again (in another of its cells) or one of the style met last, with
    // text or without, and no markup adds nothing new: the entries are found in the order the
    // cells first bring them.
    // (Only whether an object was met is kept by object: the writing below reads the look again
    // where a column meets another object, which keeps the export's memory small.)
    std::vector<bool> met(static_cast<size_t>(std::max<Integer>(m.ObjectCount(), 0)));
    const TvrIEMStyle* lastStyle = nullptr;
    bool lastHoldsText = false;
    for (Integer r = 0; r < m.RowCount; ++r)
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            if (index < 0 || index >= m.ObjectCount() || met[static_cast<size_t>(index)]) continue;
            met[static_cast<size_t>(index)] = true;
            bool holdsText = false, markup = false;
            const TvrIEMStyle* found = m.ObjectStyle(index, holdsText, markup);
            if (!found) continue;
            const TvrIEMStyle& style = *found;
            if (!markup) {
                if (&style == lastStyle && holdsText == lastHoldsText) continue;
                lastStyle = &style;
                lastHoldsText = holdsText;
            }
            ColorIndex(style.Look.Fill);
            ColorIndex(style.Look.FrameColor);
            if (!holdsText) continue;
            ColorIndex(style.Look.FontColor);
            FontIndex(style.Look.FontName, style.Look.FontCharset);
            if (markup) {
                WideString text = vrRTFEscape(Utf8ToWide(m.ObjectByIndex(index)->Text()));
                TvrHTMLTagsList tags;
                tags.SetDefaults(style.Look.FontColor, style.FontSize(), style.Look.FontStyle);
                tags.ExpandTags(text);
                for (Integer l = 0; l < tags.ItemCount(); ++l)
                    for (Integer i = 0; i < tags.GetItem(l)->ItemCount(); ++i)
                        ColorIndex(tags.GetItem(l)->GetItem(i)->TagColor);
            }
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
    FCurrentPage = 0;
    FFactor = 15.0;
    // A page's section properties, made again only for a page whose size, margins or orientation
    // differ from those of the page they were made for last.
    struct TSectionOf {
        bool Made = false;
        std::array<Extended, 6> Values{};
        TPrinterOrientation Orientation = poPortrait;
        String Bytes;
    } section;
    const auto sectionProperties = [&](Integer page) -> const String& {
        const std::array<Extended, 6> values = {m.PageWidth(page),      m.PageHeight(page),
                                                m.PageLeftMargin(page), m.PageRightMargin(page),
                                                m.PageTopMargin(page),  m.PageBottomMargin(page)};
        if (!section.Made || values != section.Values || m.PageOrientation(page) != section.Orientation) {
            section.Bytes = SectionProperties(page);
            section.Values = values;
            section.Orientation = m.PageOrientation(page);
            section.Made = true;
        }
        return section.Bytes;
    };
    if (m.PageCount() > 0) out.Put(sectionProperties(0));

    std::vector<TPass> passes;
    if (HeaderFooterMode == hfPrint) passes = {passHeader, passFooter, passBody};
    else passes = {passBody};
    for (const TPass pass : passes) {
        seenIn.assign(seenIn.size(), TSeen());
        if (pass == passHeader) out.Line("{\\header ");
        if (pass == passFooter) out.Line("{\\footer ");
        if (m.PageCount() == 1) FFactor = 14.5;
        // Every object is taken in the body of a document whose header and footer are texts.
        const bool takesAll = pass == passBody && HeaderFooterMode == hfText;
        // The left edge of the rows of page x0Page (-1: none yet).
        Integer x0 = 0, x0Page = -1;
        Extended bottom = m.RowCount > 0 ? m.RowPos(0) : 0;
        for (Integer r = 0; r < m.RowCount - 1; ++r) {
            if (progress) {
                progress->StepProgress();
                if (progress->CancelRequested()) break;
            }
            const Extended top = bottom;
            bottom = m.RowPos(r + 1);
            if (pass == passBody && ExportPageBreaks && FCurrentPage < m.PageCount() &&
                top >= m.PageBottom(FCurrentPage)) {
                out.Put("\\pard\\sect\r\n");
                ++FCurrentPage;
                if (FCurrentPage < m.PageCount()) out.Put(sectionProperties(FCurrentPage));
                if (FCurrentPage == m.PageCount() - 1) FFactor = 14.5;
            }
            const Integer page = std::min<Integer>(FCurrentPage, std::max<Integer>(0, m.PageCount() - 1));
            if (page != x0Page) {
                x0 = vrNearestInteger(m.ColumnPos(0)) +
                     (m.PageCount() > 0 ? vrNearestInteger(m.PageLeftMargin(page) * 56.48 / 15.05) : 0);
                x0Page = page;
            }
            const Extended rowHeight = (bottom - top) * FFactor;
            const Integer height = vrNearestInteger(rowHeight);
            // The cells go straight into out, behind the opening of the definition in use (when
            // made): mostly it is the row's own; else it is put right once the cells are known.
            const size_t rowAt = out.Size();
            if (rowDefs[rowDefAt].Made) out.Put(rowDefs[rowDefAt].Open);
            const size_t cellsAt = out.Size();
            defs.clear();
            Integer toTheLeft = -1; // the object of the cell to the left
            for (Integer c = 0; c < m.ColumnCount - 1; ++c) {
                const Integer index = m.CellAt(c, r);
                const Integer before = toTheLeft;
                toTheLeft = index;
                if (index < 0 || index >= m.ObjectCount()) continue;
                // An object met again in the row it was written in adds nothing.
                if (index == before) continue;
                TSeen& seen = seenIn[static_cast<size_t>(c)];
                // Met in this column in a row above (in this pass): it continues here.
                const bool metAbove = seen.Index == index;
                if (!metAbove) {
                    seen.Index = index;
                    seen.BandsRead = false;
                    seen.Style = m.ObjectStyle(index, seen.HoldsText, seen.Markup);
                    Extended left, top, width, objHeight;
                    m.ObjectPlace(index, left, top, width, objHeight);
                    seen.Right = left + width;
                }
                const TSeen& look = seen;
                if (!look.Style) continue;
                if (!takesAll) {
                    if (!seen.BandsRead) {
                        m.ObjectBand(index, seen.InHeader, seen.InFooter);
                        seen.BandsRead = true;
                    }
                    if (!PassTakes(pass, seen.InHeader, seen.InFooter)) continue;
                }
                TCellDefKind kind = cdContinues;
                if (!metAbove) { // not written yet
                    Integer col = 0, row = 0, colSpan = 1, rowSpan = 1;
                    m.ObjectPlacement(index, col, row, colSpan, rowSpan);
                    kind = rowSpan > 1 ? cdOpensSpan : cdOpens;
                    if (look.HoldsText) {
                        Integer styleNo = -1;
                        const WideString* line = look.Markup ? nullptr : m.ObjectLine(index, styleNo);
                        if (line)
                            AppendLineCell(out, *look.Style, *line, rowHeight, c);
                        else
                            AppendTextCell(out, *m.ObjectByIndex(index), rowHeight, c);
                    } else if (ExportPictures) {
                        out.Put(PictureCell(*m.ObjectByIndex(index)));
                    }
                } else {
                    // Written in a row above: the object spans rows, and this is one it continues in.
                    if (continuedHeight != height) {
                        continued.Assign("{\\fs" + IntToStr(std::min<Integer>(height / 15, 20)) + "\\cell}");
                        continuedHeight = height;
                    }
                    out.Put(continued);
                }
                // The cell's right edge is the object's own (not the merged column edge).
                defs.push_back({look.Style, vrNearestInteger((seen.Right - x0) * 15.05), kind});
            }
            if (out.Size() == cellsAt) {
                // No cell written: no row.
                out.Advance(out.Data() + rowAt);
            } else {
                // The definition is made again only when neither of the two made last has the
                // row's height and cells.
                const auto fits = [&](const TRowDef& d) { return d.Made && d.Height == height && d.Defs == defs; };
                if (!fits(rowDefs[rowDefAt])) {
                    rowDefAt ^= 1;
                    TRowDef& d = rowDefs[rowDefAt];
                    if (!fits(d)) {
                        MakeRowDefinition(defs, height, d.Open, d.Close);
                        d.Made = true;
                        d.Height = height;
                        d.Defs.swap(defs);
                    }
                    out.Replace(rowAt, cellsAt - rowAt, std::string_view(d.Open.Data(), d.Open.Size()));
                }
                out.Put(rowDefs[rowDefAt].Close);
            }
            out.FlushWhenFull();
        }
        if (pass != passBody) out.Line("}");
    }
    out.Line("}");
    out.Flush();
}

void TvrRTFExport::Finish() {
    std::unique_ptr<TvrIEMatrix> matrix = std::move(FMatrix);
    if (!matrix || std::uncaught_exceptions() > 0) return;
    FMatrix = std::move(matrix);
    try {
        FMatrix->Prepare();
        TvrExportFile file(FTarget);
        WriteDocument(file.Stream());
        file.Commit();
        if (OpenAfterExport) vrOpenExportedFile(Report, FTarget);
    } catch (const Exception& e) {
        FMatrix.reset();
        vrExportError(Report, e.Message());
    }
    FMatrix.reset();
    FFonts.clear();
    FCharsets.clear();
    FColors.clear();
    FColorValues.clear();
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
    SetCaption(res.GetString("8500"));
    GroupQuality->SetCaption(res.GetString("8"));
    HeadFootL->SetCaption(res.GetString("8951"));
    PColontitulCB->Items()->Add(res.GetString("8952"));
    PColontitulCB->Items()->Add(res.GetString("8953"));
    PColontitulCB->Items()->Add(res.GetString("8954"));
    WCB->SetCaption(res.GetString("8502"));
    PageBreaksCB->SetCaption(res.GetString("6"));
    PicturesCB->SetCaption(res.GetString("8501"));
    ContinuousCB->SetCaption(res.GetString("8950"));
    OpenCB->SetCaption(res.GetString("8503"));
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
