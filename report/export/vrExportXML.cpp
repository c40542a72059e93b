// The spreadsheet XML export: the filter and its writer.
#include "report/export/vrExportXML.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrExportOut.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrProgress.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>

ORV_META_IMPL(TvrXMLExport)
void TvrXMLExport::DeclareMeta(meta::Class<TvrXMLExport>& c) {
    using T = TvrXMLExport;
    c.Property("ExportStyles", &T::ExportStyles, &T::ExportStyles).Default(true);
    c.Property("ExportPageBreaks", &T::ExportPageBreaks, &T::ExportPageBreaks).Default(true);
    c.Property("OpenExcelAfterExport", &T::OpenExcelAfterExport, &T::OpenExcelAfterExport).Default(false);
    c.Property("Wysiwyg", &T::Wysiwyg, &T::Wysiwyg).Default(true);
    c.Property("Background", &T::Background, &T::Background).Default(true);
    c.Property("Creator", &T::Creator, &T::Creator);
    c.Property("EmptyLines", &T::EmptyLines, &T::EmptyLines).Default(true);
    c.Property("SuppressPageHeadersFooters", &T::SuppressPageHeadersFooters, &T::SuppressPageHeadersFooters)
        .Default(false);
    c.Property("RowsCount", &T::RowsCount, &T::SetRowsCount).Default(0);
    c.Property("Split", &T::Split, &T::Split).Default(ssNotSplit);
}

TvrXMLExport::TvrXMLExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    Init();
}

TvrXMLExport::TvrXMLExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    Init();
}

TvrXMLExport::~TvrXMLExport() = default;

void TvrXMLExport::Init() {
    vrLoadExportStrings();
    FilterDescription = GetResourceStringById(8105);
    DefaultExtension = GetResourceStringById(8106);
}

void TvrXMLExport::SetRowsCount(Integer value) {
    FRowsCount = value > 0 ? value : 0;
    Split = value > 0 ? ssRowsCount : ssNotSplit;
}

String TvrXMLExport::GetDescription() {
    return GetResources().GetString("XlsXMLexport");
}

int TvrXMLExport::ShowModal() {
    TvrXMLExportDialog dialog(nullptr);
    dialog.Fill(*this);
    if (dialog.ShowModal() != mrOk) return mrCancel;
    dialog.Apply(*this);
    return dialog.ChooseFile(*this) ? mrOk : mrCancel;
}

// --- the run -------------------------------------------------------------------------------------

bool TvrXMLExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    FFirstPage = true;
    FMatrix = std::make_unique<TvrIEMatrix>();
    TvrIEMatrix& m = *FMatrix;
    m.DotMatrixFonts = Report && Report->DotMatrixReport;
    m.ProgressWindow = ShowProgress;
    m.MaxRowHeight = 562.784L; // 409 points
    m.PageBackground = Background && EmptyLines;
    m.PageBackgroundPicture = false;
    m.KeepEmptyRows = EmptyLines;
    m.MergeTolerance = Wysiwyg ? 0.5L : 10;
    m.StripHtmlTags = true;
    FPageBreaks = ExportPageBreaks && EmptyLines;
    return true;
}

void TvrXMLExport::StartPage(TvrComponent* Page, Integer) {
    if (!FFirstPage) return;
    FFirstPage = false;
    if (auto* page = dynamic_cast<TvrReportPage*>(Page)) {
        FLeftMargin = page->LeftMargin;
        FTopMargin = page->TopMargin;
        FRightMargin = page->RightMargin;
        FBottomMargin = page->BottomMargin;
        FOrientation = page->Orientation();
    }
}

namespace {

void AddPageRecord(TvrIEMatrix& m, TvrComponent* page, Integer index) {
    auto* rp = dynamic_cast<TvrReportPage*>(page);
    if (!rp) {
        m.AddPage(poPortrait, false, index, 0, 0, 0, 0, page ? page->Height() : 0, page ? page->Width() : 0);
        return;
    }
    const Extended height = rp->Height() > 0 ? rp->Height() : rp->PaperHeight() * fr01cm;
    const Extended width = rp->Width() > 0 ? rp->Width() : rp->PaperWidth() * fr01cm;
    const Integer n = m.AddPage(rp->Orientation(), rp->MirrorMargins, index, rp->BottomMargin, rp->RightMargin,
                                rp->TopMargin, rp->LeftMargin, height, width);
    TvrIEMPage* record = m.PageByIndex(n);
    record->Name = rp->Name();
    record->PrintOnPreviousPage = rp->PrintOnPreviousPage;
}

} // namespace

void TvrXMLExport::ExportObject(TvrComponent* Obj) {
    if (FMatrix) vrAddToPageTopMatrix(*FMatrix, Obj, Report);
}

void TvrXMLExport::FinishPage(TvrComponent* Page, Integer Index) {
    if (FMatrix) AddPageRecord(*FMatrix, Page, Index);
}

void TvrXMLExport::Finish() {
    if (!FMatrix) return;
    // While an error of the run passes, nothing is written: the old file stays.
    if (std::uncaught_exceptions() > 0) {
        FMatrix.reset();
        return;
    }
    try {
        FMatrix->Prepare();
        TvrExportFile file(FTarget);
        WriteDocument(file);
        file.Commit();
        if (OpenExcelAfterExport) vrOpenExportedFile(Report, FTarget);
    } catch (const Exception& e) {
        FMatrix.reset();
        vrExportError(Report, e.Message());
        return;
    }
    FMatrix.reset();
}

// --- texts ---------------------------------------------------------------------------------------

namespace {

// Characters XML 1.0 does not allow: controls other than tab, CR and LF, U+FFFE and U+FFFF.
bool ForbiddenInXml(char32_t c) {
    return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
}

// Two decimals with "." and no thousands separator, halves away from zero, written at p (room for
// 24 bytes); the end.
char* Fixed2Into(char* p, Extended value) {
    const long long hundredths = std::llround(static_cast<double>(value * 100));
    const unsigned long long a = static_cast<unsigned long long>(hundredths < 0 ? -hundredths : hundredths);
    if (hundredths < 0) *p++ = '-';
    p = std::to_chars(p, p + 21, a / 100).ptr;
    const unsigned long long frac = a % 100;
    p[0] = '.';
    p[1] = static_cast<char>('0' + frac / 10);
    p[2] = static_cast<char>('0' + frac % 10);
    return p + 3;
}

// The value with two decimals, written into the document.
void PutFixed2(TvrExportOut& out, Extended value) { out.Advance(Fixed2Into(out.Room(24), value)); }

String Fixed2(Extended value) {
    char digits[24];
    return String(digits, Fixed2Into(digits, value));
}

String Units(Extended reportUnits) {
    return Fixed2(reportUnits / 1.376L);
}

} // namespace

String TvrXMLExport::EscapeText(const String& text) {
    const String clean = SanitizeUtf8(text);
    String out;
    out.reserve(clean.size());
    size_t i = 0;
    while (i < clean.size()) {
        char32_t cp = 0;
        const size_t n = Utf8Decode(clean, i, cp);
        const size_t len = n ? n : 1;
        if (!ForbiddenInXml(cp)) {
            switch (cp) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.append(clean, i, len);
            }
        }
        i += len;
    }
    return out;
}

namespace {

// Printable ASCII without the characters markup escapes: a cell text that needs no escaping.
bool XmlPlainAscii(const String& text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"') return false;
    }
    return true;
}

} // namespace

String TvrXMLExport::EscapeCell(const String& text) {
    if (XmlPlainAscii(text)) return text;
    const String clean = SanitizeUtf8(text);
    String out;
    out.reserve(clean.size() + 16);
    bool afterBreak = false;
    size_t i = 0;
    while (i < clean.size()) {
        char32_t cp = 0;
        const size_t n = Utf8Decode(clean, i, cp);
        const size_t len = n ? n : 1;
        if (cp == '\r' && i + 1 < clean.size() && clean[i + 1] == '\n') {
            out += "&#10;";
            afterBreak = true;
            i += 2;
            continue;
        }
        switch (cp) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': break; // a lone LF
        default:
            if (cp >= '0' && cp <= '9' && afterBreak) {
                out += "&#" + std::to_string(static_cast<int>(cp)) + ";";
            } else {
                afterBreak = false;
                if (!ForbiddenInXml(cp)) out.append(clean, i, len);
            }
        }
        i += len;
    }
    return out;
}

String TvrXMLExport::ConvertNumberFormat(const String& format) {
    if (format.empty()) return "#,##0.00";
    const size_t dot = format.find('.');
    Integer n = 0;
    if (dot != String::npos && format.size() >= dot + 2)
        n = StrToIntDef(format.substr(dot + 1, format.size() - dot - 2), 0);
    const String decimals = n > 0 ? "." + String(static_cast<size_t>(n), '0') : String();
    switch (format.back()) {
    case 'f': return "0" + decimals;
    case 'g': return "0.##";
    case 'm': return "#,##0.00";
    case 'n': return "#,##0" + decimals;
    default: return "#,##0.00";
    }
}

namespace {

// The text of a numeric cell as a number ("1,234.50" gives "1234.50"); false when it is not one
// as a whole ("", "-", "1-2", "1.2.3").
bool NumberText(const String& text, const TvrTextLook& format, String& number) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9')) continue;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            ++i; // a no-break blank
            continue;
        }
        return false;
    }
    const TFormatSettings& fs = FormatSettings();
    String s = StringReplace(text, String(1, fs.ThousandSeparator), "", {rfReplaceAll});
    if (!fs.CurrencyString.empty()) s = StringReplace(s, fs.CurrencyString, "", {rfReplaceAll});
    const String separator = format.DecimalSeparator.empty() ? String(1, fs.DecimalSeparator) : format.DecimalSeparator;
    if (separator != ".") s = StringReplace(s, separator, ".", {rfReplaceAll});
    s = StringReplace(s, "\xC2\xA0", "", {rfReplaceAll});
    s = Trim(s);
    // A whole number: an optional minus, digits, at most one point between digits.
    size_t i = 0, digits = 0;
    if (i < s.size() && s[i] == '-') ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        size_t fraction = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++fraction;
        }
        if (fraction == 0) return false;
    }
    if (digits == 0 || i != s.size()) return false;
    number = s;
    return true;
}

// Whether an ASCII byte may stand in a numeric cell's text: a blank, a comma, a minus, a point or
// a digit (the no-break blank's two bytes may too).
bool XmlNumberByte(unsigned char c) {
    return c == ' ' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// What NumberText makes of a text, written at `to` (room for text.size() bytes) without a string
// of its own, when the separators are single ASCII characters and the currency string holds a
// byte no number text does: then removing the thousands separator and mapping the decimal one to
// "." byte by byte is what replacing them in turn gives. Not Known: other settings (NumberText
// must be asked).
struct TXmlNumberBytes {
    int Thousands = -1, Decimal = -1;

    TXmlNumberBytes(const TFormatSettings& fs, const TvrTextLook& format) {
        bool currencyApart = fs.CurrencyString.empty();
        for (const char ch : fs.CurrencyString) {
            const auto c = static_cast<unsigned char>(ch);
            if (!XmlNumberByte(c) && c != 0xC2 && c != 0xA0) currencyApart = true;
        }
        const char decimal = format.DecimalSeparator.empty() ? fs.DecimalSeparator
                             : format.DecimalSeparator.size() == 1 ? format.DecimalSeparator[0]
                                                                   : '\x80';
        const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
        if (!currencyApart || !ascii(fs.ThousandSeparator) || !ascii(decimal)) return;
        Thousands = static_cast<unsigned char>(fs.ThousandSeparator);
        Decimal = static_cast<unsigned char>(decimal);
    }
    bool Known() const { return Thousands >= 0; }

    // The number's end at `to`, or nullptr when the text is none.
    char* Into(const String& text, char* to) const {
        char* w = to;
        const char* const e = text.data() + text.size();
        for (const char* p = text.data(); p < e; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == 0xC2 && p + 1 < e && static_cast<unsigned char>(p[1]) == 0xA0) {
                ++p; // a no-break blank
                continue;
            }
            if (!XmlNumberByte(c)) return nullptr;
            if (c == Thousands) continue;
            *w++ = c == Decimal ? '.' : static_cast<char>(c);
        }
        char* b = to;
        while (b < w && *b == ' ') ++b;
        while (w > b && w[-1] == ' ') --w;
        // A whole number: an optional minus, digits, at most one point between digits.
        const char* i = b;
        if (i < w && *i == '-') ++i;
        const char* const digits = i;
        while (i < w && *i >= '0' && *i <= '9') ++i;
        if (i == digits) return nullptr;
        if (i < w && *i == '.') {
            const char* const fraction = ++i;
            while (i < w && *i >= '0' && *i <= '9') ++i;
            if (i == fraction) return nullptr;
        }
        if (i != w) return nullptr;
        if (b > to) std::memmove(to, b, static_cast<size_t>(w - b));
        return to + (w - b);
    }
};

// Output into a string with the room-and-advance calls of the document's writer.
class TXmlStringOut {
public:
    explicit TXmlStringOut(String& s) : FString(s), FUsed(s.size()) {}
    ~TXmlStringOut() { FString.resize(FUsed); }
    char* Room(size_t n) {
        if (FString.size() < FUsed + n) FString.resize(FUsed + n);
        return FString.data() + FUsed;
    }
    void Advance(const char* end) { FUsed = static_cast<size_t>(end - FString.data()); }

private:
    String& FString;
    size_t FUsed;
};

char* XmlPutBytes(char* p, const String& s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

template <size_t N> char* XmlPutBytes(char* p, const char (&literal)[N]) {
    std::memcpy(p, literal, N - 1);
    return p + N - 1;
}

// The Data element of a cell with the text (its closing CR LF cut) and the style.
template <class TOut>
void XmlPutData(TOut& out, const String& text, const TvrIEMStyle* style, TvrRecentTexts& escaped) {
    static constexpr char numberHead[] = "<Data ss:Type=\"Number\">", stringHead[] = "<Data ss:Type=\"String\">",
                          tail[] = "</Data>";
    if (style && style->Look.FormatKind == fkNumeric) {
        const TvrTextLook& format = style->Look;
        char* const start = out.Room(sizeof numberHead + text.size() + sizeof tail);
        char* const p = XmlPutBytes(start, numberHead);
        const TXmlNumberBytes bytes(FormatSettings(), format);
        char* end = nullptr;
        String number;
        if (bytes.Known())
            end = bytes.Into(text, p);
        else if (NumberText(text, format, number))
            end = XmlPutBytes(p, number); // never longer than the text
        if (end) {
            out.Advance(XmlPutBytes(end, tail));
            return;
        }
    }
    const String& cell = XmlPlainAscii(text) ? text : escaped.Of(text, [](const String& t) {
        return TvrXMLExport::EscapeCell(t);
    });
    char* p = out.Room(sizeof stringHead + cell.size() + sizeof tail);
    p = XmlPutBytes(p, stringHead);
    p = XmlPutBytes(p, cell);
    out.Advance(XmlPutBytes(p, tail));
}

// A cell's text as written: the object's lines without a closing CR LF.
void XmlCellText(const TvrIEMObject& obj, String& text) {
    text.clear();
    obj.AppendText(text);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
}

} // namespace

String TvrXMLExport::DataElement(const TvrIEMObject& obj) const {
    String out, text;
    AppendDataElement(obj, text, out);
    return out;
}

void TvrXMLExport::AppendDataElement(const TvrIEMObject& obj, String& text, String& out) const {
    XmlCellText(obj, text);
    TXmlStringOut to(out);
    XmlPutData(to, text, obj.CellStyle, FEscaped);
}

// --- the document --------------------------------------------------------------------------------

String TvrXMLExport::SheetName(const String& raw, Integer q) {
    // At most 31 characters, none of : \ / ? * [ ], unique without regard to case.
    String name;
    for (const char c : raw)
        if (String(":\\/?*[]").find(c) == String::npos) name += c;
    name = Trim(name);
    if (name.empty()) name = "UnnamedPage_" + IntToStr(q);
    const auto used = [this](const String& n) {
        for (const String& s : FSheetNames)
            if (AnsiSameText(s, n)) return true;
        return false;
    };
    String candidate = Utf8Copy(name, 1, 31);
    for (Integer k = 2; used(candidate); ++k) {
        const String suffix = " (" + IntToStr(k) + ")";
        candidate = Utf8Copy(name, 1, 31 - static_cast<Integer>(suffix.size())) + suffix;
    }
    FSheetNames.push_back(candidate);
    return candidate;
}

namespace {

// The local date and time as ISO 8601 in UTC ("2026-12-11T14:05:09Z").
String IsoUtc(TDateTime local) {
    Word y, mo, d, h, mi, s, ms;
    DecodeDateTime(local, y, mo, d, h, mi, s, ms);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    std::tm utc{};
    gmtime_r(&t, &utc);
    const auto two = [](int v) { return String(v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(utc.tm_year + 1900) + "-" + two(utc.tm_mon + 1) + "-" + two(utc.tm_mday) + "T" +
           two(utc.tm_hour) + ":" + two(utc.tm_min) + ":" + two(utc.tm_sec) + "Z";
}

} // namespace

void TvrXMLExport::WriteDocument(TvrExportFile& file) {
    TvrIEMatrix& m = *FMatrix;
    TvrExportOut out(file.Stream());
    String cellText; // each cell's text in turn, its room kept
    const TvrReportOptions* options = Report ? Report->ReportOptions() : nullptr;
    out.Line("<?xml version=\"1.0\"?>");
    out.Line("<?mso-application progid=\"Excel.Sheet\"?>");
    out.Line("<?fr-application created=\"" + EscapeText(Creator) + "\"?>");
    out.Line("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"");
    out.Line(" xmlns:o=\"urn:schemas-microsoft-com:office:office\"");
    out.Line(" xmlns:x=\"urn:schemas-microsoft-com:office:excel\"");
    out.Line(" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"");
    out.Line(" xmlns:html=\"http://www.w3.org/TR/REC-html40\">");
    out.Line("<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">");
    out.Line("<Title>" + EscapeText(options ? options->Name : String()) + "</Title>");
    out.Line("<Author>" + EscapeText(options ? options->Author : String()) + "</Author>");
    out.Line("<Created>" + IsoUtc(Now()) + "</Created>");
    out.Line("<Version>" +
             EscapeText(options ? options->VersionMajor + "." + options->VersionMinor + "." + options->VersionRelease +
                                      "." + options->VersionBuild
                                : String("...")) +
             "</Version>");
    out.Line("</DocumentProperties>");
    out.Line("<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">");
    out.Line("<ProtectStructure>False</ProtectStructure>");
    out.Line("<ProtectWindows>False</ProtectWindows>");
    out.Line("</ExcelWorkbook>");

    if (ExportStyles) {
        out.Line("<Styles>");
        for (Integer n = 0; n < m.StyleCount(); ++n) {
            const TvrIEMStyle& s = *m.StyleByIndex(n);
            const TvrTextLook& f = s.Look;
            out.Line("<Style ss:ID=\"s" + IntToStr(n) + "\">");
            String font = "<Font ss:FontName=\"" + EscapeText(f.FontName) + "\" ss:Size=\"" + IntToStr(s.FontSize()) +
                          "\" ss:Color=\"" + ColorToHTMLColor(f.FontColor) + "\"";
            if (f.FontStyle.Contains(fsBold)) font += " ss:Bold=\"1\"";
            if (f.FontStyle.Contains(fsItalic)) font += " ss:Italic=\"1\"";
            if (f.FontStyle.Contains(fsUnderline)) font += " ss:Underline=\"Single\"";
            out.Line(font + "/>");
            out.Line("<Interior ss:Color=\"" + ColorToHTMLColor(f.Fill) + "\" ss:Pattern=\"Solid\"/>");
            static const char* const horizontal[] = {"Left", "Right", "Center", "Justify"};
            static const char* const vertical[] = {"Top", "Bottom", "Center"};
            String rotation;
            if (f.Rotation >= 1 && f.Rotation <= 90)
                rotation = "ss:Rotate=\"" + IntToStr(f.Rotation) + "\"";
            else if (f.Rotation >= 270 && f.Rotation <= 359)
                rotation = "ss:Rotate=\"" + IntToStr(f.Rotation - 360) + "\"";
            out.Line(String("<Alignment ss:Horizontal=\"") + horizontal[f.HAlign] + "\" ss:Vertical=\"" +
                     vertical[f.VAlign] + "\" ss:WrapText=\"1\" " + rotation + "/>");
            out.Line("<Borders>");
            static const std::pair<TvrFrameType, const char*> sides[] = {
                {ftLeft, "Left"}, {ftRight, "Right"}, {ftTop, "Top"}, {ftBottom, "Bottom"}};
            for (const auto& [side, name] : sides)
                if (f.FrameSides.Contains(side))
                    out.Line(String("<Border ss:Position=\"") + name +
                             "\" ss:LineStyle=\"Continuous\" ss:Weight=\"" + (s.FrameWidth() > 1 ? "3" : "1") +
                             "\" ss:Color=\"" + ColorToHTMLColor(f.FrameColor) + "\" />");
            out.Line("</Borders>");
            if (f.FormatKind == fkNumeric && !f.FormatStr.empty() && f.FormatStr != "%2.2n")
                out.Line("<NumberFormat ss:Format=\"" + EscapeText(ConvertNumberFormat(f.FormatStr)) + "\"/>");
            out.Line("</Style>");
        }
        out.Line("</Styles>");
    }

    FSheetNames.clear();
    std::vector<Integer> breaks;
    String sheetRawName;
    const auto openSheet = [&](const String& raw, Integer q) {
        sheetRawName = raw;
        out.Line("<Worksheet ss:Name=\"" + EscapeText(SheetName(raw, q)) + "\">");
        out.Put("<Table ss:ExpandedColumnCount=\"");
        out.Put(m.ColumnCount);
        out.Put("\" ss:ExpandedRowCount=\"");
        out.Put(m.RowCount);
        out.Line("\" x:FullColumns=\"1\" x:FullRows=\"1\">");
        for (Integer k = 1; k < m.ColumnCount; ++k) {
            out.Put("<Column ss:AutoFitWidth=\"0\" ss:Width=\"");
            PutFixed2(out, (m.ColumnPos(k) - m.ColumnPos(k - 1)) / 1.376L);
            out.Line("\"/>");
        }
    };
    const auto closeSheet = [&]() {
        out.Line("</Table>");
        out.Line("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">");
        out.Line("<PageSetup>");
        if (FOrientation == poLandscape) out.Line("<Layout x:Orientation=\"Landscape\"/>");
        out.Put("<PageMargins x:Bottom=\"");
        PutFixed2(out, FBottomMargin / 26.6L);
        out.Put("\" x:Left=\"");
        PutFixed2(out, FLeftMargin / 26.6L);
        out.Put("\" x:Right=\"");
        PutFixed2(out, FRightMargin / 26.6L);
        out.Put("\" x:Top=\"");
        PutFixed2(out, FTopMargin / 26.6L);
        out.Line("\"/>");
        out.Line("</PageSetup>");
        out.Line("</WorksheetOptions>");
        if (FPageBreaks) {
            out.Line("<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\">");
            out.Line("<RowBreaks>");
            for (const Integer b : breaks) {
                out.Line("<RowBreak>");
                out.Put("<Row>");
                out.Put(b);
                out.Line("</Row>");
                out.Line("</RowBreak>");
            }
            out.Line("</RowBreaks>");
            out.Line("</PageBreaks>");
        }
        breaks.clear();
        out.Line("</Worksheet>");
    };
    // Whether page record q opens a sheet of its own.
    const auto pageSplits = [&](Integer q) {
        if (Split != ssRPages && Split != ssPrintOnPrev) return false;
        const TvrIEMPage* page = m.PageByIndex(q);
        if (!page) return false;
        if (Split == ssRPages) return page->Name != sheetRawName;
        if (Split == ssPrintOnPrev) return q > 0 && !page->PrintOnPreviousPage && page->Name != sheetRawName;
        return false;
    };

    std::unique_ptr<TvrProgress> progress;
    if (ShowProgress) {
        progress = std::make_unique<TvrProgress>(nullptr);
        progress->StartProgress(m.PageCount(), "Exporting pages", true, true);
    }
    const auto cancelled = [&] { return progress && progress->CancelRequested(); };

    // On the plain road (vrShortcutsOn) every row's line, every cell's opening and every Data
    // element is made anew from the object's record.
    const bool shortcuts = vrShortcutsOn();
    Integer q = 0, s = 0;
    Extended rowHeight = 0;
    // Rows mostly repeat the height of the row before: its line is made once.
    String rowLine;
    // Made once per column or style: an empty cell's line, a cell's opening, a style's attribute
    // with the opening's close.
    const auto columns = static_cast<size_t>(std::max<Integer>(m.ColumnCount, 0));
    // An empty cell's line holds at most 16 + 10 + 6 bytes.
    std::vector<TvrExportPiece<32>> emptyCells(columns);
    std::vector<String> cellHeads(columns), styleIds(static_cast<size_t>(m.StyleCount()));
    for (size_t c = 0; c < columns; ++c) {
        cellHeads[c] = "<Cell ss:Index=\"" + IntToStr(static_cast<Integer>(c) + 1) + "\" ";
        emptyCells[c].Assign(cellHeads[c] + "/>\r\n");
    }
    for (size_t n = 0; n < styleIds.size(); ++n)
        styleIds[n] = "ss:StyleID=\"s" + IntToStr(static_cast<Integer>(n)) + "\" >";
    // By column, the one-line text of other than ASCII characters met last, its style and its Data
    // element.
    struct TLastData {
        bool Known = false;
        WideString Line;
        const TvrIEMStyle* Style = nullptr;
        String Data;
    };
    std::vector<TLastData> lastData(columns);
    // By column, the opening of the cell written last (index, merges, style): the objects of a
    // column mostly share their spans and style, so it is made once for them.
    struct TCellHead {
        Integer ColSpan = -1, RowSpan = -1, StyleNo = -1;
        const TvrIEMStyle* Style = nullptr;
        bool Numeric = false, Known = false;
        String Bytes;
        // Mostly the opening fits in a short piece, with a string's Data element opened after it.
        bool Short = false;
        TvrExportPiece<64> Open;
    };
    static constexpr char dataHead[] = "<Data ss:Type=\"String\">";
    std::vector<TCellHead> heads(columns);
    const TvrIEMPage* first = m.PageByIndex(0);
    openSheet(first ? first->Name : String(), 0);
    // The row's bottom edge (the next row's top) and the bottom of page q, read once.
    Extended bottom = m.RowPos(0), pageBottom = m.PageBottom(q);
    for (Integer r = 0; r < m.RowCount - 1 && !cancelled(); ++r) {
        // A page ends at its bottom; past the last page only the rows count ends one (the last
        // page's bottom would otherwise read as 0 and end a page at every row).
        const Extended top = bottom;
        bottom = m.RowPos(r + 1);
        if ((q < m.PageCount() && top >= pageBottom) || (FRowsCount > 0 && r - s + 1 >= FRowsCount)) {
            ++q;
            pageBottom = m.PageBottom(q);
            if (progress) progress->StepProgress();
            if (cancelled()) break;
            // Without empty lines the page's first row is the row that ends the page before it:
            // a sheet of its own must begin with it.
            if (!EmptyLines && Split != ssRowsCount && pageSplits(q)) {
                closeSheet();
                s = r;
                openSheet(m.PageByIndex(q)->Name, q);
            } else {
                breaks.push_back(r - s + 1);
            }
        }
        const Extended height = bottom - top;
        if (!shortcuts || !(height == rowHeight) || rowLine.empty()) {
            rowHeight = height;
            rowLine = "<Row ss:Height=\"" + Units(height) + "\">\r\n";
        }
        out.Put(rowLine);
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            const auto column = static_cast<size_t>(c);
            if (index < 0 || index >= m.ObjectCount()) {
                out.Put(emptyCells[column]);
                continue;
            }
            Integer col, row, colSpan, rowSpan;
            m.ObjectPlacement(index, col, row, colSpan, rowSpan);
            // An object's cells lie within its placement: one of a single cell is met here only,
            // and only an object over more cells is marked written (and skipped when met again).
            if (colSpan > 1 || rowSpan > 1) {
                if (m.ObjectWritten(index)) continue;
                m.SetObjectWritten(index, 1);
            }
            // A text of one line without a link (most cells) is read without its record; any
            // other cell takes the record.
            Integer cellStyleNo = -1;
            const WideString* oneLine = shortcuts ? m.ObjectLine(index, cellStyleNo) : nullptr;
            TvrIEMObject* obj = nullptr;
            const TvrIEMStyle* cellStyle = nullptr;
            if (oneLine) {
                // Mostly the column's cell before had the style: its pointer is taken over (the
                // styles stay as they are while the document is written).
                const TCellHead& before = heads[column];
                cellStyle = before.Known && before.StyleNo == cellStyleNo ? before.Style : m.StyleByIndex(cellStyleNo);
            } else {
                obj = m.ObjectByIndex(index);
                if (!obj->HoldsText) continue;
                cellStyleNo = obj->StyleNo;
                cellStyle = obj->CellStyle;
                if (obj->Lines.Count() == 1) oneLine = &obj->Lines.StringRef(0);
            }
            TCellHead& head = heads[column];
            if (!shortcuts || !head.Known || head.ColSpan != colSpan || head.RowSpan != rowSpan || head.StyleNo != cellStyleNo ||
                head.Style != cellStyle) {
                String bytes = cellHeads[column];
                if (colSpan >= 2) bytes += "ss:MergeAcross=\"" + IntToStr(colSpan - 1) + "\" ";
                if (rowSpan >= 2) bytes += "ss:MergeDown=\"" + IntToStr(rowSpan - 1) + "\" ";
                const auto styleNo = static_cast<size_t>(cellStyleNo);
                if (!ExportStyles) bytes += ">";
                else if (styleNo < styleIds.size()) bytes += styleIds[styleNo];
                else bytes += "ss:StyleID=\"s" + IntToStr(cellStyleNo) + "\" >";
                head.Bytes = bytes;
                head.Short = head.Open.Assign(bytes + dataHead);
                head.ColSpan = colSpan;
                head.RowSpan = rowSpan;
                head.StyleNo = cellStyleNo;
                head.Style = cellStyle;
                head.Numeric = cellStyle && cellStyle->Look.FormatKind == fkNumeric;
                head.Known = true;
            }
            if (shortcuts && head.Short && !head.Numeric && oneLine) {
                static constexpr char tail[] = "</Data></Cell>\r\n";
                static constexpr char cellTail[] = "</Cell>\r\n";
                const WideString& line = *oneLine;
                const size_t n = line.size();
                // A line of other than ASCII characters that the column wrote last in this style:
                // the Data element kept for it (made below otherwise), its characters not looked
                // at again.
                const TLastData& kept = lastData[column];
                if (kept.Known && kept.Style == cellStyle && vrSameUnits(kept.Line, line.data(), line.size())) {
                    // The element kept goes over the opening's Data element.
                    char* q = head.Open.CopyTo(out.Room(64 + kept.Data.size() + sizeof cellTail)) - (sizeof dataHead - 1);
                    std::memcpy(q, kept.Data.data(), kept.Data.size());
                    q += kept.Data.size();
                    std::memcpy(q, cellTail, sizeof cellTail - 1);
                    out.Advance(q + sizeof cellTail - 1);
                    out.FlushWhenFull();
                    continue;
                }
                // One line in a cell that is no number's (most cells): the line is narrowed into
                // its Data element while it is looked at, and kept when it is printable ASCII
                // with nothing to escape.
                char* const p = head.Open.CopyTo(out.Room(64 + n + 8 + sizeof tail));
                if (vrNarrowLine(p, line) == TvrNarrowed::Plain) {
                    std::memcpy(p + n, tail, sizeof tail - 1);
                    out.Advance(p + n + sizeof tail - 1);
                    out.FlushWhenFull();
                    continue;
                }
            }
            if (!obj) obj = m.ObjectByIndex(index);
            out.Put(head.Bytes);
            if (shortcuts && obj->Lines.Count() == 1) {
                const WideString& line = obj->Lines.StringRef(0);
                char16_t high = 0;
                for (const char16_t u : line) high |= u;
                if (high < 0x80) {
                    // ASCII: the units narrowed are the text's bytes.
                    cellText.resize(line.size());
                    for (size_t k = 0; k < line.size(); ++k) cellText[k] = static_cast<char>(line[k]);
                    if (cellText.size() >= 2 && cellText.compare(cellText.size() - 2, 2, "\r\n") == 0)
                        cellText.resize(cellText.size() - 2);
                    XmlPutData(out, cellText, obj->CellStyle, FEscaped);
                } else {
                    // Another text: its Data element is made once while the column repeats it.
                    TLastData& kept = lastData[column];
                    if (!kept.Known || kept.Style != obj->CellStyle || !vrSameUnits(kept.Line, line.data(), line.size())) {
                        XmlCellText(*obj, cellText);
                        kept.Data.clear();
                        {
                            TXmlStringOut to(kept.Data); // the element's length is set as it goes
                            XmlPutData(to, cellText, obj->CellStyle, FEscaped);
                        }
                        kept.Line = line;
                        kept.Style = obj->CellStyle;
                        kept.Known = true;
                    }
                    out.Put(kept.Data);
                }
            } else {
                XmlCellText(*obj, cellText);
                XmlPutData(out, cellText, obj->CellStyle, FEscaped);
            }
            out.Put("</Cell>");
            out.EndLine();
        }
        out.Line("</Row>");
        if (Split == ssRowsCount && FRowsCount > 0 && r - s + 1 >= FRowsCount) {
            closeSheet();
            s = r + 1;
            openSheet(String(), q);
        } else if (EmptyLines && pageSplits(q)) {
            closeSheet();
            s = r + 1;
            openSheet(m.PageByIndex(q)->Name, q);
        }
    }
    closeSheet();
    out.Line("</Workbook>");
    out.Flush();
}
