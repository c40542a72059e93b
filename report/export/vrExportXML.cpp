// The spreadsheet XML export: the filter, its writer and its settings dialog.
//
// The document WriteDocument writes (every line ends in CR LF):
//   document  := <?xml version="1.0"?> <?mso-application ...?> <?fr-application created="Creator"?>
//                <Workbook xmlns...> DocumentProperties ExcelWorkbook [Styles] sheet+ </Workbook>
//   DocumentProperties := Title (the report's Name), Author, Created (now, in UTC), Version (the
//                report's four version parts joined by ".", "..." without report options)
//   Styles    := <Styles> Style* </Styles>          with ExportStyles alone; one Style ss:ID="sN"
//                per matrix style N: Font (name, size, colour, bold, italic, underline),
//                Interior (the fill), Alignment (horizontal, vertical, wrapped, a rotation of 1 to
//                90 degrees as it is and of 270 to 359 less 360), a Border per framed side (weight
//                3 for frames wider than 1, else 1), NumberFormat for a numeric style whose format
//                is neither empty nor "%2.2n" (ConvertNumberFormat)
//   sheet     := <Worksheet ss:Name="name"> <Table ss:ExpandedColumnCount ss:ExpandedRowCount ...>
//                Column* Row* </Table> WorksheetOptions [PageBreaks] </Worksheet>
//                the counts are the matrix's; the name is the first page's of the sheet, made valid
//                and unique (SheetName); WorksheetOptions hold the orientation and margins of the
//                sheet's first page (PageSetup) and its paper where the paper has a number (Print:
//                ValidPrinterInfo, PaperSizeIndex); PageBreaks (ExportPageBreaks with EmptyLines) a
//                RowBreak per page end
//   Column    := <Column ss:AutoFitWidth="0" ss:Width="w"/>     each matrix column but the last
//   Row       := <Row ss:Height="h"> Cell* </Row>               each matrix row but the last
//   Cell      := <Cell ss:Index="i" />              no object at the cell
//              | (nothing)                          a picture; a later cell of an object met before
//              | <Cell ss:Index="i" [ss:MergeAcross="c-1" ][ss:MergeDown="r-1" ][ss:StyleID="sN" ]>
//                Data </Cell>                       a text object over c columns and r rows
//   Data      := <Data ss:Type="Number">number</Data>   a numeric style and a text that reads as a
//                                                       number (XmlNumberInto)
//              | <Data ss:Type="String">text</Data>     the text (its lines joined by CR LF)
//                                                       escaped as a cell (EscapeText)
// Lengths are report units / 1.376 and margins millimetres / 26.6, with two decimals (halves away
// from zero). A page ends at the first row whose top reaches the page's bottom, and every
// RowsCount rows of a sheet. A page end opens a new sheet where Split says: ssRPages at a page of
// another name than the sheet's, ssPrintOnPrev moreover not printed on the page before (without
// EmptyLines that sheet begins with the row that ended the page before), ssRowsCount at each
// RowsCount rows (an unnamed sheet); any other page end is a RowBreak at the sheet's row number.
// Escaping (EscapeText): the text as well-formed UTF-8, the characters XML forbids dropped,
// & < > " as entities; in a cell moreover CR LF as "&#10;", a lone LF dropped and the digits right
// after a line break as character references.
// Every cell is written by one routine (WriteCell): its plain road, WritePlainCell, reads the
// cell's object; its shortcut, WriteKeptCell, for a text of one line as the store keeps it, writes
// printable ASCII in a style that is no number's as the store's bytes, and another text as the
// Data element its column wrote last for the same stored characters and style. The checking build
// writes each such cell by the plain road too and compares.
#include "report/export/vrExportXML.h"

#include "classes/MetaBuilder.h"
#include "gui/Printers.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrExportOut.h"
#include "report/vrClassReport.h"
#include "report/vrProgress.h"
#include "report/vrShortcuts.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <string_view>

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
    vrNameFilter(*this, 8105, 8106, "XlsXMLexport");
}

TvrXMLExport::TvrXMLExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    vrNameFilter(*this, 8105, 8106, "XlsXMLexport");
}

void TvrXMLExport::SetRowsCount(Integer value) {
    FRowsCount = value > 0 ? value : 0;
    Split = value > 0 ? ssRowsCount : ssNotSplit;
}

int TvrXMLExport::ShowModal() {
    return TvrExportDialog::Run<TvrXMLExportDialog>(*this);
}

// --- the run -------------------------------------------------------------------------------------

bool TvrXMLExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    FMatrix = std::make_unique<TvrIEMatrix>();
    TvrIEMatrix& m = *FMatrix;
    m.DotMatrixFonts = Report && Report->DotMatrixReport;
    m.ProgressWindow = ShowProgress;
    m.MaxRowHeight = 562.784L; // 409 points
    m.PageBackground = Background && EmptyLines;
    m.KeepEmptyRows = EmptyLines;
    m.MergeTolerance = Wysiwyg ? 0.5L : 10;
    m.StripHtmlTags = true;
    return true;
}

void TvrXMLExport::ExportObject(TvrComponent* Obj) {
    if (FMatrix) vrAddToPageTopMatrix(*FMatrix, Obj, Report);
}

void TvrXMLExport::FinishPage(TvrComponent* Page, Integer Index) {
    if (FMatrix) vrAddPageRecord(*FMatrix, Page, Index);
}

void TvrXMLExport::Finish() {
    // While an error of the run passes, nothing is written: the old file stays.
    if (FMatrix && std::uncaught_exceptions() == 0) {
        try {
            FMatrix->Prepare();
            TvrExportFile file(FTarget);
            WriteDocument(file);
            file.Commit();
            if (OpenExcelAfterExport) vrOpenExportedFile(Report, FTarget);
        } catch (const Exception& e) {
            FMatrix.reset();
            vrExportError(Report, e.Message());
        }
    }
    FMatrix.reset();
}

// --- texts ---------------------------------------------------------------------------------------

namespace {

// Characters XML does not allow: controls other than tab, CR and LF, U+FFFE and U+FFFF.
bool ForbiddenInXml(char32_t c) {
    return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
}

// Two decimals with "." and no thousands separator, halves away from zero, written into out.
void PutFixed2(TvrExportBytes& out, Extended value) {
    char* p = out.Room(24);
    const long long hundredths = std::llround(static_cast<double>(value * 100));
    const unsigned long long a = static_cast<unsigned long long>(hundredths < 0 ? -hundredths : hundredths);
    if (hundredths < 0) *p++ = '-';
    p = std::to_chars(p, p + 21, a / 100).ptr;
    p[0] = '.';
    p[1] = static_cast<char>('0' + a % 100 / 10);
    p[2] = static_cast<char>('0' + a % 10);
    out.Advance(p + 3);
}

// Every `from` (not empty) in [b, e) replaced by `with`, no longer, from left to right as
// StringReplace does; the new end.
char* ReplaceAllInPlace(char* b, char* e, std::string_view from, std::string_view with) {
    char* w = b;
    for (const char* r = b; r < e;) {
        if (static_cast<size_t>(e - r) >= from.size() && std::memcmp(r, from.data(), from.size()) == 0) {
            std::memcpy(w, with.data(), with.size());
            w += with.size();
            r += from.size();
        } else {
            *w++ = *r++;
        }
    }
    return w;
}

// The text of a numeric cell as a number, written at `to` (room for text.size() bytes): "1,234.50"
// gives "1234.50"; the number's end, or nullptr when the text is none as a whole ("", "-", "1-2",
// "1.2.3"). The text may hold blanks, digits, ",", "-", "." and no-break blanks alone; then, in
// turn, the thousands separator and the currency string are removed, the decimal separator (the
// format's, else the settings') becomes ".", the no-break blanks are removed and the ends trimmed;
// what is left must be an optional minus and digits, with at most one point between digits.
char* XmlNumberInto(const String& text, const TvrTextLook& format, char* to) {
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9')) continue;
        if (c != 0xC2 || i + 1 >= n || static_cast<unsigned char>(text[i + 1]) != 0xA0) return nullptr;
        ++i; // a no-break blank
    }
    const TFormatSettings& fs = FormatSettings();
    char* e = to;
    for (const char c : text)
        if (c != fs.ThousandSeparator) *e++ = c;
    if (!fs.CurrencyString.empty()) e = ReplaceAllInPlace(to, e, fs.CurrencyString, "");
    const String decimal = format.DecimalSeparator.empty() ? String(1, fs.DecimalSeparator) : format.DecimalSeparator;
    if (decimal != ".") e = ReplaceAllInPlace(to, e, decimal, ".");
    e = ReplaceAllInPlace(to, e, "\xC2\xA0", "");
    const char* b = to;
    while (b < e && static_cast<unsigned char>(*b) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(e[-1]) <= ' ') --e;
    const char* i = b;
    if (i < e && *i == '-') ++i;
    const char* const digits = i;
    while (i < e && *i >= '0' && *i <= '9') ++i;
    if (i == digits) return nullptr;
    if (i < e && *i == '.') {
        const char* const fraction = ++i;
        while (i < e && *i >= '0' && *i <= '9') ++i;
        if (i == fraction) return nullptr;
    }
    if (i != e) return nullptr;
    std::memmove(to, b, static_cast<size_t>(e - b));
    return to + (e - b);
}

// Writes a literal at p; its end.
template <size_t N> char* XmlPut(char* p, const char (&literal)[N]) {
    std::memcpy(p, literal, N - 1);
    return p + N - 1;
}

constexpr char stringHead[] = "<Data ss:Type=\"String\">", dataTail[] = "</Data>";

// The Data element of a cell's object: its lines without a closing CR LF (read into text), a
// number in a numeric style where the text reads as one.
void PutData(TvrExportBytes& out, const TvrIEMObject& obj, String& text) {
    static constexpr char numberHead[] = "<Data ss:Type=\"Number\">";
    text.clear();
    obj.AppendText(text);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    const TvrIEMStyle* const style = obj.CellStyle;
    if (style && style->Look.FormatKind == fkNumeric) {
        char* const p = XmlPut(out.Room(sizeof numberHead + text.size() + sizeof dataTail), numberHead);
        if (char* const end = XmlNumberInto(text, style->Look, p)) {
            out.Advance(XmlPut(end, dataTail));
            return;
        }
    }
    out.Put(stringHead);
    out.Put(TvrXMLExport::EscapeText(text, true));
    out.Put(dataTail);
}

} // namespace

String TvrXMLExport::EscapeText(const String& text, bool cell) {
    const String clean = SanitizeUtf8(text);
    String out;
    out.reserve(clean.size() + 16);
    bool afterBreak = false; // only in a cell
    size_t i = 0;
    while (i < clean.size()) {
        char32_t cp = 0;
        const size_t n = Utf8Decode(clean, i, cp);
        const size_t len = n ? n : 1;
        if (cell && cp == '\r' && i + 1 < clean.size() && clean[i + 1] == '\n') {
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
        default:
            if (cell && cp == '\n') break; // a lone LF
            if (afterBreak && cp >= '0' && cp <= '9') {
                out += "&#" + std::to_string(static_cast<int>(cp)) + ";";
                break;
            }
            afterBreak = false;
            if (!ForbiddenInXml(cp)) out.append(clean, i, len);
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
    case 'n': return "#,##0" + decimals;
    default: return "#,##0.00";
    }
}

// --- the document --------------------------------------------------------------------------------

String TvrXMLExport::SheetName(const String& raw, Integer q) {
    // At most 31 characters, none of : \ / ? * [ ], unique without regard to case.
    String name = raw;
    std::erase_if(name, [](char c) { return c != 0 && std::strchr(":\\/?*[]", c) != nullptr; });
    name = Trim(name);
    if (name.empty()) name = "UnnamedPage_" + IntToStr(q);
    const auto used = [this](const String& n) {
        return std::ranges::any_of(FSheetNames, [&n](const String& s) { return AnsiSameText(s, n); });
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
    char text[32];
    return String(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc));
}

} // namespace

void TvrXMLExport::WriteDocument(TvrExportFile& file) {
    TvrIEMatrix& m = *FMatrix;
    TvrExportOut out(file.Stream());
    // A report without options writes empty texts and version "...".
    const TvrReportOptions none;
    const TvrReportOptions& options = Report && Report->ReportOptions() ? *Report->ReportOptions() : none;
    out.Line("<?xml version=\"1.0\"?>");
    out.Line("<?mso-application progid=\"Excel.Sheet\"?>");
    out.Line("<?fr-application created=\"" + EscapeText(Creator) + "\"?>");
    out.Line("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"");
    out.Line(" xmlns:o=\"urn:schemas-microsoft-com:office:office\"");
    out.Line(" xmlns:x=\"urn:schemas-microsoft-com:office:excel\"");
    out.Line(" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"");
    out.Line(" xmlns:html=\"http://www.w3.org/TR/REC-html40\">");
    out.Line("<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">");
    out.Line("<Title>" + EscapeText(options.Name) + "</Title>");
    out.Line("<Author>" + EscapeText(options.Author) + "</Author>");
    out.Line("<Created>" + IsoUtc(Now()) + "</Created>");
    out.Line("<Version>" + EscapeText(options.VersionMajor + "." + options.VersionMinor + "." +
                                      options.VersionRelease + "." + options.VersionBuild) + "</Version>");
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
            if ((f.Rotation >= 1 && f.Rotation <= 90) || (f.Rotation >= 270 && f.Rotation <= 359))
                rotation = "ss:Rotate=\"" + IntToStr(f.Rotation > 90 ? f.Rotation - 360 : f.Rotation) + "\"";
            out.Line(String("<Alignment ss:Horizontal=\"") + horizontal[static_cast<int>(f.HAlign)] + "\" ss:Vertical=\"" +
                     vertical[static_cast<int>(f.VAlign)] + "\" ss:WrapText=\"1\" " + rotation + "/>");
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
    // Every sheet is set up as the page it begins with (a blank record past the pages).
    const TvrIEMPage blank;
    std::vector<Integer> breaks;
    String sheetRawName;
    Integer sheetRow = 0;  // the row the sheet begins with
    Integer sheetPage = 0; // the page the sheet begins with
    const auto openSheet = [&](const String& raw, Integer q) {
        sheetRawName = raw;
        sheetPage = q;
        out.Line("<Worksheet ss:Name=\"" + EscapeText(SheetName(raw, q)) + "\">");
        out.Line("<Table ss:ExpandedColumnCount=\"" + IntToStr(m.ColumnCount) + "\" ss:ExpandedRowCount=\"" +
                 IntToStr(m.RowCount) + "\" x:FullColumns=\"1\" x:FullRows=\"1\">");
        for (Integer k = 1; k < m.ColumnCount; ++k) {
            out.Put("<Column ss:AutoFitWidth=\"0\" ss:Width=\"");
            PutFixed2(out, (m.ColumnPos(k) - m.ColumnPos(k - 1)) / 1.376L);
            out.Line("\"/>");
        }
    };
    const auto closeSheet = [&]() {
        const TvrIEMPage* first = m.PageByIndex(sheetPage);
        const TvrIEMPage& setup = first ? *first : blank;
        out.Line("</Table>");
        out.Line("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">");
        out.Line("<PageSetup>");
        if (setup.Orientation == poLandscape) out.Line("<Layout x:Orientation=\"Landscape\"/>");
        const std::pair<const char*, Extended> margins[] = {{"<PageMargins x:Bottom=\"", setup.BottomMargin},
            {"\" x:Left=\"", setup.LeftMargin}, {"\" x:Right=\"", setup.RightMargin}, {"\" x:Top=\"", setup.TopMargin}};
        for (const auto& [attribute, millimetres] : margins) {
            out.Put(attribute, std::strlen(attribute));
            PutFixed2(out, millimetres / 26.6L);
        }
        out.Line("\"/>");
        out.Line("</PageSetup>");
        // The paper by the platform's number, as the page names it (not a size of its own).
        if (setup.PaperSize > 0 && setup.PaperSize < DMPAPER_USER) {
            out.Line("<Print>");
            out.Line("<ValidPrinterInfo/>");
            out.Line("<PaperSizeIndex>" + IntToStr(setup.PaperSize) + "</PaperSizeIndex>");
            out.Line("</Print>");
        }
        out.Line("</WorksheetOptions>");
        if (ExportPageBreaks && EmptyLines) {
            out.Line("<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\">");
            out.Line("<RowBreaks>");
            for (const Integer b : breaks)
                out.Line("<RowBreak>\r\n<Row>" + IntToStr(b) + "</Row>\r\n</RowBreak>");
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
        return page && page->Name != sheetRawName &&
               (Split == ssRPages || (q > 0 && !page->PrintOnPreviousPage));
    };
    // The sheet so far closed and another opened, its rows counted from row `from`.
    const auto nextSheet = [&](Integer from, const String& raw, Integer q) {
        closeSheet();
        sheetRow = from;
        openSheet(raw, q);
    };

    const auto progress = ShowProgress ? std::make_unique<TvrProgress>(nullptr) : nullptr;
    if (progress) progress->StartProgress(m.PageCount(), "Exporting pages", true, true);
    const auto cancelled = [&] { return progress && progress->CancelRequested(); };

    FKept.assign(static_cast<size_t>(std::max<Integer>(m.ColumnCount, 0)), TKeptData{});
    Integer q = 0;
    const TvrIEMPage* first = m.PageByIndex(0);
    openSheet(first ? first->Name : String(), 0);
    // The row's bottom edge (the next row's top) and the bottom of page q, read once.
    Extended bottom = m.RowPos(0), pageBottom = m.PageBottom(q);
    for (Integer r = 0; r < m.RowCount - 1 && !cancelled(); ++r) {
        // A page ends at its bottom; past the last page only the rows count ends one (the last
        // page's bottom would otherwise read as 0 and end a page at every row).
        const Extended top = bottom;
        bottom = m.RowPos(r + 1);
        if ((q < m.PageCount() && top >= pageBottom) || (FRowsCount > 0 && r - sheetRow + 1 >= FRowsCount)) {
            ++q;
            pageBottom = m.PageBottom(q);
            if (progress) progress->StepProgress();
            if (cancelled()) break;
            // Without empty lines the page's first row is the row that ends the page before it:
            // a sheet of its own must begin with it.
            if (!EmptyLines && Split != ssRowsCount && pageSplits(q))
                nextSheet(r, m.PageByIndex(q)->Name, q);
            else
                breaks.push_back(r - sheetRow + 1);
        }
        out.Put("<Row ss:Height=\"");
        PutFixed2(out, (bottom - top) / 1.376L);
        out.Put("\">\r\n");
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            TvrIEMCell cell;
            if (!m.ReadCell(index, cell)) {
                out.Put("<Cell ss:Index=\"");
                out.Put(c + 1);
                out.Put("\" />\r\n");
                continue;
            }
            // An object over more cells is written at its first and skipped where met again.
            if (cell.ColSpan > 1 || cell.RowSpan > 1) {
                if (m.ObjectWritten(index)) continue;
                m.SetObjectWritten(index, 1);
            }
            WriteCell(out, c, index, cell);
        }
        out.Line("</Row>");
        if (Split == ssRowsCount && FRowsCount > 0 && r - sheetRow + 1 >= FRowsCount)
            nextSheet(r + 1, String(), q);
        else if (EmptyLines && pageSplits(q))
            nextSheet(r + 1, m.PageByIndex(q)->Name, q);
    }
    closeSheet();
    out.Line("</Workbook>");
    out.Flush();
}

// --- the cells -----------------------------------------------------------------------------------

void TvrXMLExport::WriteCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell) {
    if (!cell.Chars || !vrShortcutsOn()) {
        WritePlainCell(out, column, index, cell);
        return;
    }
    const size_t at = out.Size();
    WriteKeptCell(out, column, index, cell);
    if constexpr (vrChecking) {
        FCellBytes.Clear();
        WritePlainCell(FCellBytes, column, index, cell);
        vrCheck(std::string_view(out.Data() + at, out.Size() - at) == FCellBytes.View(),
                "a spreadsheet XML cell written by its shortcut");
    }
}

void TvrXMLExport::PutOpening(TvrExportBytes& out, Integer column, Integer styleNo,
                              const TvrIEMCell& cell) const {
    // Four attributes in place, each a name of at most 16 bytes, a number that is never negative (a
    // column, a span less one, a style's index) of at most 10 digits, and 2 bytes more.
    char* p = out.Room(128);
    const auto attribute = [&p](const auto& name, Integer value) {
        vrCheck(value >= 0, "a spreadsheet XML cell's number is never negative");
        p = XmlPut(std::to_chars(XmlPut(p, name), p + 32, static_cast<unsigned>(value)).ptr, "\" ");
    };
    attribute("<Cell ss:Index=\"", column + 1);
    if (cell.ColSpan >= 2) attribute("ss:MergeAcross=\"", cell.ColSpan - 1);
    if (cell.RowSpan >= 2) attribute("ss:MergeDown=\"", cell.RowSpan - 1);
    if (ExportStyles) attribute("ss:StyleID=\"s", styleNo);
    *p++ = '>';
    out.Advance(p);
}

void TvrXMLExport::WritePlainCell(TvrExportBytes& out, Integer column, Integer index,
                                  const TvrIEMCell& cell) {
    const TvrIEMObject* obj = FMatrix->ObjectByIndex(index);
    if (!obj->HoldsText) return;
    PutOpening(out, column, obj->StyleNo, cell);
    PutData(out, *obj, FText);
    out.Put("</Cell>\r\n");
}

// The shortcut of WriteCell (its rule opens this file). The store keeps equal texts met lately
// once, so a column repeating a text gives the same stored characters again; they stay while the
// matrix lives.
void TvrXMLExport::WriteKeptCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell) {
    PutOpening(out, column, cell.StyleNo, cell);
    const auto* const bytes = reinterpret_cast<const char*>(cell.Chars);
    const TvrIEMStyle* const style = FMatrix->StyleByIndex(cell.StyleNo);
    if (cell.Narrow && !(style && style->Look.FormatKind == fkNumeric) &&
        std::all_of(bytes, bytes + cell.Length, [](char ch) {
            const auto c = static_cast<unsigned char>(ch);
            return c >= 0x20 && c <= 0x7E && c != '&' && c != '<' && c != '>' && c != '"';
        })) {
        out.Put(stringHead);
        out.Put(bytes, cell.Length);
        out.Put(dataTail);
    } else {
        TKeptData& kept = FKept[static_cast<size_t>(column)];
        if (!(kept.Chars == cell.Chars && kept.Length == cell.Length && kept.StyleNo == cell.StyleNo)) {
            kept.Chars = cell.Chars;
            kept.Length = cell.Length;
            kept.StyleNo = cell.StyleNo;
            kept.Data.Clear();
            PutData(kept.Data, *FMatrix->ObjectByIndex(index), FText);
        }
        out.Put(kept.Data);
    }
    out.Put("</Cell>\r\n");
}

// --- the dialog ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrXMLExportDialog)
void TvrXMLExportDialog::DeclareMeta(meta::Class<TvrXMLExportDialog>&) {}

TvrXMLExportDialog::TvrXMLExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrXMLExportDialog");
    GroupQuality = Place<TGroupBox>(nullptr, "GroupQuality", 276, 4, 236, 136);
    ContinuousCB = Place<TCheckBox>(GroupQuality, "ContinuousCB", 12, 20, 212, 17);
    PageBreaksCB = Place<TCheckBox>(GroupQuality, "PageBreaksCB", 12, 46, 212, 17);
    WCB = Place<TCheckBox>(GroupQuality, "WCB", 12, 72, 212, 17);
    BackgrCB = Place<TCheckBox>(GroupQuality, "BackgrCB", 12, 98, 212, 17);
    SplitToSheetGB = Place<TGroupBox>(nullptr, "SplitToSheetGB", 8, 146, 504, 76);
    NotSplitRB = Place<TRadioButton>(SplitToSheetGB, "NotSplitRB", 12, 20, 160, 17);
    NotSplitRB->SetChecked(true);
    RPagesRB = Place<TRadioButton>(SplitToSheetGB, "RPagesRB", 12, 46, 160, 17);
    PrintOnPrevRB = Place<TRadioButton>(SplitToSheetGB, "PrintOnPrevRB", 180, 20, 200, 17);
    RowsCountRB = Place<TRadioButton>(SplitToSheetGB, "RowsCountRB", 180, 46, 110, 17);
    ERows = Place<TEdit>(SplitToSheetGB, "ERows", 296, 44, 80, 21);
    FilterKeys(ERows, RowsCountRB, "0123456789");
    OpenExcelCB = Place<TCheckBox>(nullptr, "OpenExcelCB", 8, 232, 300, 17);
    vrSetCaptions({{this, "8100"}, {GroupQuality, "8"}, {ContinuousCB, "8950"}, {PageBreaksCB, "6"},
                   {WCB, "8102"}, {BackgrCB, "8103"}, {OpenExcelCB, "8104"}});
    SplitToSheetGB->SetCaption("Split pages to sheets");
    NotSplitRB->SetCaption("Don't split");
    RPagesRB->SetCaption("Use report pages");
    PrintOnPrevRB->SetCaption("Use print on previous page");
    RowsCountRB->SetCaption("Rows count:");
    FinishCreate(520, 292);
}

void TvrXMLExportDialog::Fill(TvrXMLExport& filter) {
    FillPageRange(filter);
    const bool continuous = !filter.EmptyLines || filter.SuppressPageHeadersFooters;
    ContinuousCB->SetChecked(continuous);
    PageBreaksCB->SetChecked(filter.ExportPageBreaks && !continuous);
    NotSplitRB->SetChecked(filter.Split == ssNotSplit);
    RPagesRB->SetChecked(filter.Split == ssRPages);
    PrintOnPrevRB->SetChecked(filter.Split == ssPrintOnPrev);
    RowsCountRB->SetChecked(filter.Split == ssRowsCount);
    if (filter.RowsCount() != 0) {
        ERows->SetText(IntToStr(filter.RowsCount()));
        RowsCountRB->SetChecked(true);
    }
    WCB->SetChecked(filter.Wysiwyg);
    OpenExcelCB->SetChecked(filter.OpenExcelAfterExport);
    BackgrCB->SetChecked(filter.Background);
}

bool TvrXMLExportDialog::CanClose() {
    Integer rows = 0;
    if (RowsCountRB->Checked() && !TryStrToInt(ERows->Text(), rows)) {
        ShowErrorMessage("'" + ERows->Text() + "' is not a valid integer value");
        return false;
    }
    return true;
}

void TvrXMLExportDialog::Apply(TvrXMLExport& filter) {
    ReadPageRange(filter);
    if (RowsCountRB->Checked()) {
        filter.SetRowsCount(StrToIntDef(ERows->Text(), 0));
        filter.Split = ssRowsCount;
    } else if (RPagesRB->Checked())
        filter.Split = ssRPages;
    else if (PrintOnPrevRB->Checked())
        filter.Split = ssPrintOnPrev;
    else
        filter.Split = ssNotSplit;
    filter.ExportPageBreaks = PageBreaksCB->Checked() && !ContinuousCB->Checked();
    filter.EmptyLines = !ContinuousCB->Checked();
    filter.SuppressPageHeadersFooters = ContinuousCB->Checked();
    filter.Wysiwyg = WCB->Checked();
    filter.OpenExcelAfterExport = OpenExcelCB->Checked();
    filter.Background = BackgrCB->Checked();
}
