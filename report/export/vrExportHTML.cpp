// The HTML export: the filter, its page writer, the navigator page and the dialog.
//
// What a page file holds (every line ends in CR LF):
//   file  := HTMLDocumentBegin [print script] <title> [styles] </head> <body ...> HTMLDocumentBody
//            <a name="PageN1"></a> table ... HTMLDocumentEnd
//   styles := <style type="text/css"><!-- , .page_break {...}, one class .sN {...} per cell style
//            (WriteStyles), --></style>
//   table := <table [width="W"] [align="center"] border="0" cellspacing="0" cellpadding="0">
//            <tr style="height: 1px"> (<td width="w"/>)* </tr>      the column widths
//            row* </table>            a report page ends the table; the next page opens its own,
//                                     after <a name="PageNn"></a>, with class="page_break"
//   row   := <tr style="height:Hpx"> CR LF cell* CR LF </tr>
//   cell  := <td/>                                        no object there
//          | <td [colspan="c"] [rowspan="r"] [class="sN"] [style="font-size:1px"]>
//            [<a href="..." [target="..."]>] text | <img ...> [</a>] </td>
//            an object over more cells at its first cell only; the 1px style where its text is
//            blanks and control characters alone (a picture too); the text escaped (EscapeText)
// A cell is written through one routine (WriteCell): its plain road, WritePlainCell, reads the
// cell's object; its shortcut, for a text of one line without a link, writes the opening its column
// kept and then, for printable ASCII, the store's bytes as they are, else the escaped text the
// column kept. The checking build writes every shortcut's cell by the plain road too and compares.
#include "report/export/vrExportHTML.h"

#include "classes/MetaBuilder.h"
#include "gui/Bitmap.h"
#include "gui/Jpeg.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrExportOut.h"
#include "report/export/vrExportImage.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassLine.h"
#include "report/vrClassReport.h"
#include "report/vrProgress.h"
#include "report/vrRes.h"
#include "report/vrRounding.h"
#include "report/vrShortcuts.h"
#include "report/vrUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <string_view>
#include <vector>

namespace {

// The lines a page and the navigator page begin with, HTMLDocumentBegin's default.
const char* const DocumentHead = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                                 "<html><head>\r\n"
                                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                                 "<meta name=\"Generator\" content=\"Orvanta report library 4.0\">\r\n";

// The navigator page and the frameset: places filled in order (see Finish); the navigator page
// begins with DocumentHead.
const char* const NavigatorTemplate =
    "%s<title></title>\r\n"
    "<style type=\"text/css\"><!--\r\n"
    "body {font-family: Tahoma; font-size: 8px; font-weight: bold; text-align: center;}\r\n"
    "input {text-align: center;}\r\n"
    ".nav {font: 9pt Tahoma; color: #283e66; font-weight: bold; text-decoration: none;}\r\n"
    "--></style>\r\n"
    "<script language=\"javascript\" type=\"text/javascript\">\r\n"
    "var frPgCnt = %s; var frRepName = \"%s\"; var frMultipage = %s; var frPrefix = \"%s\";\r\n"
    "function DoPage(PgN) {\r\n"
    " if ((PgN > 0) && (PgN <= frPgCnt) && (PgN != parent.frCurPage)) {\r\n"
    "  if (frMultipage > 0) parent.mainFrame.location = frPrefix + PgN + \".html\";\r\n"
    "  else parent.mainFrame.location = frPrefix + \"main.html#PageN\" + PgN;\r\n"
    "  UpdateNav(PgN);\r\n"
    " } else document.PgForm.PgEdit.value = parent.frCurPage;\r\n"
    "}\r\n"
    "function UpdateNav(PgN) {\r\n"
    " parent.frCurPage = PgN; document.PgForm.PgEdit.value = PgN;\r\n"
    " document.PgForm.bFirst.disabled = document.PgForm.bPrev.disabled = (PgN == 1);\r\n"
    " document.PgForm.bNext.disabled = document.PgForm.bLast.disabled = (PgN == frPgCnt);\r\n"
    "}\r\n"
    "function RefreshRep() { parent.location = \"result?report=\" + frRepName + \"&multipage=\" + frMultipage; }\r\n"
    "function PrintRep() { parent.mainFrame.focus(); parent.mainFrame.print(); }\r\n"
    "</script></head>\r\n"
    "<body bgcolor=\"#DDDDDD\" text=\"#000000\" leftmargin=\"0\" topmargin=\"4\" "
    "onload=\"UpdateNav(parent.frCurPage)\">\r\n"
    "<form name=\"PgForm\" onsubmit=\"DoPage(document.forms[0].PgEdit.value); return false;\" action=\"\">\r\n"
    "<table cellspacing=\"0\" align=\"left\" cellpadding=\"0\" border=\"0\" width=\"100%\"><tr valign=\"middle\">\r\n"
    "<td width=\"60\" align=\"center\"><button name=\"bFirst\" class=\"nav\" type=\"button\" "
    "onclick=\"DoPage(1); return false;\">%s</button></td>\r\n"
    "<td width=\"60\" align=\"center\"><button name=\"bPrev\" class=\"nav\" type=\"button\" "
    "onclick=\"DoPage(Math.max(parent.frCurPage - 1, 1)); return false;\">%s</button></td>\r\n"
    "<td width=\"100\" align=\"center\"><input type=\"text\" class=\"nav\" name=\"PgEdit\" value=\"1\" "
    "size=\"4\"></td>\r\n"
    "<td width=\"60\" align=\"center\"><button name=\"bNext\" class=\"nav\" type=\"button\" "
    "onclick=\"DoPage(parent.frCurPage + 1); return false;\">%s</button></td>\r\n"
    "<td width=\"60\" align=\"center\"><button name=\"bLast\" class=\"nav\" type=\"button\" "
    "onclick=\"DoPage(frPgCnt); return false;\">%s</button></td>\r\n"
    "<td width=\"20\">&nbsp;</td>\r\n"
    "<td align=\"right\">%s: <script language=\"javascript\" type=\"text/javascript\"> "
    "document.write(frPgCnt);</script></td>\r\n"
    "<td width=\"20\">&nbsp;</td>\r\n"
    "</tr></table></form>\r\n"
    "</body></html>\r\n";
const char* const FramesetTemplate =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">\r\n"
    "<html><head>\r\n"
    "<title>%s</title>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
    "<script language=\"javascript\" type=\"text/javascript\"> var frCurPage = 1;</script></head>\r\n"
    "<frameset rows=\"32,*\" cols=\"*\">\r\n"
    "<frame name=\"topFrame\" src=\"%snav.html\" noresize scrolling=\"no\">\r\n"
    "<frame name=\"mainFrame\" src=\"%s%s\">\r\n"
    "</frameset>\r\n</html>\r\n";

// Writes the template as the file fileName, each "%s" in turn replaced by the next value.
void WriteTemplate(const String& fileName, std::string_view tmpl, const std::vector<String>& values) {
    TvrExportFile file(fileName);
    TvrExportOut& out = file.Out();
    for (const String& value : values) {
        const size_t at = tmpl.find("%s");
        out.Put(tmpl.data(), at);
        out.Put(value);
        tmpl.remove_prefix(at + 2);
    }
    out.Put(tmpl.data(), tmpl.size());
    file.Commit();
}

} // namespace

ORV_META_IMPL(TvrHTMLExport)
void TvrHTMLExport::DeclareMeta(meta::Class<TvrHTMLExport>& c) {
    using T = TvrHTMLExport;
    c.Property("OpenAfterExport", &T::OpenAfterExport, &T::OpenAfterExport).Default(false);
    c.Property("FixedWidth", &T::FixedWidth, &T::FixedWidth).Default(true);
    c.Property("ExportPictures", &T::ExportPictures, &T::ExportPictures).Default(true);
    c.Property("PicsInSameFolder", &T::PicsInSameFolder, &T::PicsInSameFolder).Default(false);
    c.Property("ExportStyles", &T::ExportStyles, &T::ExportStyles).Default(true);
    c.Property("Navigator", &T::Navigator, &T::Navigator).Default(false);
    c.Property("Multipage", &T::Multipage, &T::Multipage).Default(false);
    c.Property("MozillaFrames", &T::MozillaFrames, &T::MozillaFrames).Default(false);
    c.Property("UseJpeg", &T::UseJpeg, &T::SetUseJpeg).Default(true);
    c.Property("UseGif", &T::UseGif, &T::SetUseGif).Default(false);
    c.Property("AbsLinks", &T::AbsLinks, &T::AbsLinks).Default(false);
    c.Property("Background", &T::Background, &T::Background).Default(false);
    c.Property("Centered", &T::Centered, &T::Centered).Default(false);
    c.Property("EmptyLines", &T::EmptyLines, &T::EmptyLines).Default(true);
    c.Property("HTMLDocumentBegin", &T::HTMLDocumentBegin);
    c.Property("HTMLDocumentBody", &T::HTMLDocumentBody);
    c.Property("HTMLDocumentEnd", &T::HTMLDocumentEnd);
    c.Property("URLTarget", &T::URLTarget, &T::URLTarget);
    c.Property("Print", &T::Print, &T::Print).Default(false);
}

// By column, what the cell of a text of one line written last kept: the cell whose style and spans
// gave the opening (its first OpeningSize bytes), and the cell whose stored characters, length and
// markup, written not as stored, gave what followed the opening (its first ContentSize bytes).
// Defined before the constructors, whose unwinding destroys FKeptCells.
struct TvrHTMLExport::TKeptCell {
    static constexpr size_t ContentRoom = 64; // a longer content is not kept
    TvrIEMCell Opened, Written;
    char Opening[OpeningRoom] = {}, Content[ContentRoom] = {};
    size_t OpeningSize = 0, ContentSize = 0;
};

TvrHTMLExport::TvrHTMLExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    Init();
}

TvrHTMLExport::TvrHTMLExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    Init();
}

TvrHTMLExport::~TvrHTMLExport() = default;

void TvrHTMLExport::Init() {
    vrNameFilter(*this, 8210, 8211, "HTMLexport");
    FBegin->SetText(DocumentHead);
    FEnd->Add("</body></html>");
    FBackground = std::make_unique<TBitmap>();
}

void TvrHTMLExport::SetUseJpeg(bool value) {
    FUseJpeg = value;
    if (value) FUseGif = false;
}

void TvrHTMLExport::SetUseGif(bool value) {
    FUseGif = value;
    if (value) FUseJpeg = false;
}

int TvrHTMLExport::ShowModal() {
    return TvrExportDialog::Run<TvrHTMLExportDialog>(*this);
}

// --- texts ---------------------------------------------------------------------------------------

namespace {

// The escaped text (see EscapeText) written at out, which has room for 6 × length + 6 bytes;
// returns its end. The text without a final CR LF is escaped, then trimmed in place; runs of
// bytes that need no escape are copied whole.
char* EscapeTextInto(char* out, const char* text, size_t length, bool markup) {
    if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') length -= 2;
    static constexpr auto special = [] {
        std::array<bool, 256> table{};
        for (const unsigned char c : {'&', '"', '\r', '\n', '<', '>'}) table[c] = true;
        return table;
    }();
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    char* p = out;
    const auto put = [&p](const char* bytes, size_t n) {
        std::memcpy(p, bytes, n);
        p += n;
    };
    size_t run = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (!special[static_cast<unsigned char>(c)]) continue;
        put(text + run, i - run);
        switch (c) {
        case '&': put("&amp;", 5); break;
        case '"': put("&quot;", 6); break;
        case '\r':
            if (i + 1 < length && text[i + 1] == '\n') {
                put("<br>", 4);
                ++i; // the LF of CR LF
            } else {
                put("\r", 1);
            }
            break;
        case '\n': break;
        case '<': markup ? put("<", 1) : put("&lt;", 4); break;
        default: markup ? put(">", 1) : put("&gt;", 4); break;
        }
        run = i + 1;
    }
    put(text + run, length - run);
    char* begin = out;
    while (begin < p && blank(*begin)) ++begin;
    while (p > begin && blank(p[-1])) --p;
    if (begin == p) {
        std::memcpy(out, "&nbsp;", 6);
        return out + 6;
    }
    if (begin > out) std::memmove(out, begin, static_cast<size_t>(p - begin));
    return out + (p - begin);
}

// Copies a narrow line's n stored bytes to `to` and tells whether they are the cell's text as they
// are: printable ASCII alone (no control character, DEL or byte above 0x7F), none of & " < >, and
// no blank at either end. One pass: each byte is looked at as it is copied.
bool CopyPlainAscii(char* __restrict to, const unsigned char* __restrict bytes, size_t n) {
    static constexpr auto plain = [] {
        std::array<unsigned char, 256> table{};
        for (int c = 0x20; c < 0x7F; ++c) table[static_cast<size_t>(c)] = c != '&' && c != '"' && c != '<' && c != '>';
        return table;
    }();
    if (n == 0 || bytes[0] == ' ' || bytes[n - 1] == ' ') return false;
    unsigned all = 1;
    for (size_t i = 0; i < n; ++i) {
        to[i] = static_cast<char>(bytes[i]);
        all &= plain[bytes[i]];
    }
    return all != 0;
}

// An attribute value: "&", "<", ">" and the quotation mark escaped.
String EscapeAttribute(const String& utf8) {
    String out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

const char* const HAligns[] = {"Left", "Right", "Center", "Justify"};
const char* const VAligns[] = {"Top", "Bottom", "Middle"};

} // namespace

String TvrHTMLExport::EscapeText(const String& utf8, bool markup) {
    String out(6 * utf8.size() + 6, '\0');
    out.resize(static_cast<size_t>(EscapeTextInto(out.data(), utf8.data(), utf8.size(), markup) - out.data()));
    return out;
}

String TvrHTMLExport::UrlEncode(const String& utf8) {
    String out;
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += ch;
        else out += {'%', "0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 15]};
    }
    return out;
}

String TvrHTMLExport::ReportTitle() const {
    if (!Report) return String();
    const TvrReportOptions* options = Report->ReportOptions();
    if (options && !options->Name.empty()) return options->Name;
    return ChangeFileExt(ExtractFileName(Report->LayoutFileName), "");
}

void TvrHTMLExport::Fail(const String& text) {
    FFailed = true;
    vrExportError(Report, text);
}

// --- the run -------------------------------------------------------------------------------------

bool TvrHTMLExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    FFailed = false;
    FPageCount = FPicCount = 0;
    // Pictures, page files and side pages go beside the output as "<stem>.<name>", or into the
    // folder "<stem>.files".
    const String stem = ChangeFileExt(ExtractFileName(FTarget), "");
    FFramePrefix = stem + (PicsInSameFolder ? "." : ".files/");
    FPicFolder = ExtractFilePath(FTarget) + FFramePrefix;
    if (!PicsInSameFolder && !ForceDirectories(FPicFolder))
        throw EFCreateError("Cannot create folder " + ExcludeTrailingPathDelimiter(FPicFolder));
    // Links to pictures and pages: from where the page lies (the folder holds the page files of
    // Multipage and the main page of the navigator).
    if (PicsInSameFolder) FLinkPrefix = FFramePrefix;
    else if (Multipage) FLinkPrefix.clear();
    else if (AbsLinks) FLinkPrefix = FPicFolder;
    else FLinkPrefix = Navigator ? String() : FFramePrefix;
    FMatrix = std::make_unique<TvrIEMatrix>();
    TvrIEMatrix& m = *FMatrix;
    m.OwnerReport = Report;
    m.ProgressWindow = Multipage ? false : ShowProgress;
    m.MergeTolerance = 0.5L;
    m.RotatedAsPicture = true;
    m.MergeFrames = true;
    m.PageBackground = Background;
    m.KeepEmptyRows = EmptyLines;
    // The page gaps stay (PageGaps): in one continuous page the room above a later page's first
    // row (its top margin) is an empty row that sets the pages' tables apart on the screen, as the
    // preview shows its pages apart; printed, a page's table begins a sheet of its own
    // ("page_break"). Without EmptyLines it goes with the other empty rows.
    return true;
}

void TvrHTMLExport::StartPage(TvrComponent*, Integer) {
    ++FPageCount;
    FBackground->SetSize(0, 0);
}

void TvrHTMLExport::ExportObject(TvrComponent* Obj) {
    if (!FMatrix || !Obj) return;
    // Whether the object is a view, and a text or a line (those go to the matrix without pictures).
    struct TKind {
        bool View = false, TextOrLine = false;
    };
    const TKind kind = vrClassAnswer(*Obj, [Obj] {
        return TKind{vrClassCast<TvrView>(Obj) != nullptr,
                     vrClassCast<TvrCustomMemoView>(Obj) || vrClassCast<TvrLineView>(Obj)};
    });
    if (!kind.View) return;
    auto* view = static_cast<TvrView*>(Obj);
    if (!view->Printable && !ExportNotPrintable) return;
    if (ExportPictures && Background && vrPageBackgroundName(view->Name())) {
        // Called apart, once a page: the page's other objects pass by without saving what it uses.
        [this, view]() __attribute__((noinline, cold)) {
            const int w = vrRoundHalfAway(view->Width()), h = vrRoundHalfAway(view->Height());
            FBackground->SetSize(std::max(w, 0), std::max(h, 0));
            if (w > 0 && h > 0) view->Draw(FBackground->Canvas(), 1, 1, -view->AbsLeft(), -view->AbsTop());
        }();
    }
    if (kind.TextOrLine || ExportPictures) FMatrix->AddObject(view);
}

void TvrHTMLExport::FinishPage(TvrComponent* Page, Integer Index) {
    if (!FMatrix || FFailed || std::uncaught_exceptions() > 0) return;
    if (!Multipage) {
        vrAddPageRecord(*FMatrix, Page, Index);
        return;
    }
    try {
        WritePage(FPicFolder + IntToStr(FPageCount) + ".html", false);
        FMatrix->Clear();
    } catch (const Exception& e) {
        FMatrix->Clear();
        Fail(e.Message());
    }
}

// Each picture is written under a temporary name and renamed when complete, as the pages are: a
// failed export never leaves a half-written picture in place of an old one. Gives the picture's
// link as a page names it, escaped.
String TvrHTMLExport::SavePicture(TBitmap& bitmap, const String& stem) {
    const String name = stem + (UseJpeg() ? ".jpg" : UseGif() ? ".gif" : ".bmp");
    WriteFileReplacing(FPicFolder + name, [&](TStream& out) {
        if (UseJpeg()) {
            TJPEGImage jpeg;
            jpeg.Assign(bitmap);
            jpeg.SaveToStream(out);
        } else if (UseGif()) {
            WriteGif(out, bitmap);
        } else {
            bitmap.SaveToStream(out);
        }
    });
    return EscapeAttribute(FLinkPrefix + name);
}

char* TvrHTMLExport::PutOpening(char* p, Integer styleNo, Integer colSpan, Integer rowSpan) const {
    const auto attribute = [&p](std::string_view nameAndQuote, Integer value) {
        p = std::copy(nameAndQuote.begin(), nameAndQuote.end(), p);
        p = std::to_chars(p, p + 11, value).ptr;
        *p++ = '"';
    };
    p = std::copy_n("<td", 3, p);
    if (colSpan >= 2) attribute(" colspan=\"", colSpan);
    if (rowSpan >= 2) attribute(" rowspan=\"", rowSpan);
    if (ExportStyles) attribute(" class=\"s", styleNo);
    return p;
}

[[gnu::always_inline]] inline void TvrHTMLExport::WriteCell(TvrExportBytes& out, Integer column, Integer index,
                                                            const TvrIEMCell& cell, String& text) {
    if (!cell.Chars || !vrShortcutsOn()) {
        WritePlainCell(out, index, cell.ColSpan, cell.RowSpan, text);
        return;
    }
    const size_t at = out.Size();
    TKeptCell& kept = FKeptCells[static_cast<size_t>(column)];
    const TvrIEMCell &opened = kept.Opened, &written = kept.Written;
    if (opened.StyleNo != cell.StyleNo || opened.ColSpan != cell.ColSpan || opened.RowSpan != cell.RowSpan) {
        [this, &kept, &cell]() __attribute__((noinline, cold)) {
            kept.OpeningSize = static_cast<size_t>(PutOpening(kept.Opening, cell.StyleNo, cell.ColSpan, cell.RowSpan) -
                                                   kept.Opening);
            kept.Opened = cell;
        }();
    }
    const size_t n = cell.Length;
    // Room for the opening, then ">", the stored text and "</td>" or the content kept (rooms copied whole).
    char* room = out.Room(OpeningRoom + TKeptCell::ContentRoom + n);
    std::memcpy(room, kept.Opening, OpeningRoom);
    room += kept.OpeningSize;
    if (cell.Narrow && CopyPlainAscii(room + 1, cell.Chars, n)) {
        room[0] = '>';
        std::memcpy(room + 1 + n, "</td>", 5);
        out.Advance(room + 6 + n);
    } else if (written.Chars == cell.Chars && written.Length == n && written.HtmlMarkup == cell.HtmlMarkup) {
        std::memcpy(room, kept.Content, TKeptCell::ContentRoom);
        out.Advance(room + kept.ContentSize);
    } else {
        out.Advance(room);
        [this, &out, &kept, index, &cell, &text]() __attribute__((noinline, cold)) {
            const size_t from = out.Size();
            WriteContent(out, *FMatrix->ObjectByIndex(index), text);
            kept.ContentSize = out.Size() - from;
            kept.Written = kept.ContentSize <= TKeptCell::ContentRoom ? cell : TvrIEMCell{};
            std::memcpy(kept.Content, out.Data() + from, std::min(kept.ContentSize, TKeptCell::ContentRoom));
        }();
    }
    if constexpr (vrChecking) {
        TvrExportBytes plain;
        WritePlainCell(plain, index, cell.ColSpan, cell.RowSpan, text);
        vrCheck(std::string_view(out.Data() + at, out.Size() - at) == plain.View(),
                "an HTML cell written by its shortcut");
    }
}

void TvrHTMLExport::WritePlainCell(TvrExportBytes& out, Integer index, Integer colSpan, Integer rowSpan, String& text) {
    TvrIEMObject& obj = *FMatrix->ObjectByIndex(index);
    out.Advance(PutOpening(out.Room(OpeningRoom), obj.StyleNo, colSpan, rowSpan));
    WriteContent(out, obj, text);
}

// What follows a cell's opening.
void TvrHTMLExport::WriteContent(TvrExportBytes& out, TvrIEMObject& obj, String& text) {
    const bool linked = !obj.Hyperlink.empty();
    text.clear();
    obj.AppendText(text);
    // Nothing but blanks and control characters (a picture has no text): the cell is kept one
    // pixel high.
    if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) <= ' '; }))
        out.Put(" style=\"font-size:1px\"");
    out.Put(">");
    if (linked) {
        String link = obj.Hyperlink;
        if (link[0] == '@') {
            const String page = Trim(link.substr(1));
            link = Multipage ? FLinkPrefix + page + ".html" : "#PageN" + page;
        }
        out.Put("<a href=\"" + EscapeAttribute(link) + "\"");
        if (!URLTarget.empty()) out.Put(" target=\"" + EscapeAttribute(URLTarget) + "\"");
        out.Put(">");
    }
    if (obj.HoldsText) {
        out.Advance(EscapeTextInto(out.Room(6 * text.size() + 6), text.data(), text.size(), obj.HtmlMarkup));
    } else if (obj.Bitmap) {
        out.Put("<img src=\"" + SavePicture(*obj.Bitmap, "img" + IntToStr(FPicCount++)) + "\" width=\"" +
                IntToStr(obj.Bitmap->Width()) + "\" height=\"" + IntToStr(obj.Bitmap->Height()) + "\" alt=\"\">");
    }
    if (linked) out.Put("</a>");
    out.Put("</td>");
}

void TvrHTMLExport::WriteStyles(TvrExportOut& out) {
    const TvrIEMatrix& m = *FMatrix;
    out.Line("<style type=\"text/css\"><!-- ");
    out.Line(".page_break {page-break-before: always;}");
    for (Integer n = 0; n < m.StyleCount(); ++n) {
        const TvrIEMStyle* s = m.StyleByIndex(n);
        const TvrTextLook& f = s->Look;
        out.Line(".s" + IntToStr(n) + " {");
        const TFontStyles fs = f.FontStyle;
        String font = " font-family: " + f.FontName +
                      ";\r\n font-size: " + IntToStr(vrRoundHalfAway(s->FontSize() * 96.0L / 72.0L)) +
                      "px;\r\n color: " + ColorToHTMLColor(f.FontColor) + ";";
        if (fs.Contains(fsBold)) font += " font-weight: bold;";
        font += fs.Contains(fsItalic) ? " font-style: italic;" : " font-style: normal;";
        const bool under = fs.Contains(fsUnderline), strike = fs.Contains(fsStrikeOut);
        if (under || strike)
            font += String(" text-decoration:") + (under ? " underline" : "") + (strike ? " line-through" : "") + ";";
        out.Line(font);
        const String fill = f.Fill == clTransparent ? String("transparent") : ColorToHTMLColor(f.Fill);
        out.Line(" background-color: " + fill + ";");
        if (!f.FrameSides.Empty()) {
            out.Line(" border-color:" + ColorToHTMLColor(f.FrameColor) + "; border-style: solid;");
            const String width = IntToStr(vrRoundHalfAway(s->FrameWidth()));
            for (const auto& [side, name] :
                 {std::pair{ftLeft, "left"}, {ftRight, "right"}, {ftTop, "top"}, {ftBottom, "bottom"}})
                out.Line(String(" border-") + name + "-width: " + (f.FrameSides.Contains(side) ? width : "0px") + ";");
        }
        out.Line(String(" text-align: ") + HAligns[static_cast<int>(f.HAlign) & 3] +
                 "; vertical-align: " + VAligns[static_cast<int>(f.VAlign) % 3] + ";");
        out.Line("}");
    }
    out.Line("--></style>");
}

bool TvrHTMLExport::WritePage(const String& fileName, bool singleFile) {
    TvrIEMatrix& m = *FMatrix;
    m.Prepare();
    TvrExportFile file(fileName);
    TvrExportOut& out = file.Out();
    out.Lines(*FBegin);
    if (Print) out.Line("<script language=\"javascript\" type=\"text/javascript\"> parent.focus(); parent.print();</script>");
    out.Line("<title>" + EscapeAttribute(ReportTitle()) + "</title>");
    if (ExportStyles) WriteStyles(out);
    out.Line("</head>");
    out.Line("<body");
    if (ExportPictures && FBackground->Width() > 0 && FBackground->Height() > 0)
        out.Line(" background=\"" + SavePicture(*FBackground, "backgrnd") + "\"");
    out.Line(" bgcolor=\"#FFFFFF\" text=\"#000000\">");
    out.Lines(*FBody);
    String table = "<table";
    if (FixedWidth) table += " width=\"" + IntToStr(vrRoundHalfAway(m.MaxRight - m.ContentLeft)) + "\"";
    if (Centered) table += " align=\"center\"";
    table += " border=\"0\" cellspacing=\"0\" cellpadding=\"0\"";
    String widths = "<tr style=\"height: 1px\">";
    if (m.ColumnCount < 2) widths += "<td/>";
    for (Integer k = 0; k + 1 < m.ColumnCount; ++k)
        widths += "<td width=\"" + IntToStr(vrRoundHalfAway(m.ColumnPos(k + 1) - m.ColumnPos(k))) + "\"/>";
    widths += "</tr>";
    const auto openTable = [&out, &table, &widths](Integer pageNumber) {
        out.Line("<a name=\"PageN" + IntToStr(pageNumber) + "\"></a>");
        out.Line(table + (pageNumber > 1 ? " class=\"page_break\">" : ">"));
        out.Line(widths);
    };
    openTable(1);

    std::unique_ptr<TvrProgress> progress;
    if (singleFile && ShowProgress) {
        progress = std::make_unique<TvrProgress>(nullptr);
        progress->StartProgress(FPageCount - 1, GetResources().GetString("ProgressWait"), true, true);
    }
    const Integer pageCount = m.PageCount();
    Integer page = 0;
    // The current page's bottom, rounded once per page; a row's bottom below its edge does not round to it.
    Integer pageBottom = pageCount > 0 ? vrRoundHalfAway(m.PageBottom(0)) : 0;
    Extended pageEdge = pageBottom - 0.5L;
    String text;      // a cell's text, its room kept from cell to cell
    TvrIEMCell cell;  // what ReadCell tells of a cell's object (set anew by each ReadCell that finds one)
    FKeptCells.assign(static_cast<size_t>(std::max<Integer>(m.ColumnCount, 0)), TKeptCell{});
    const bool shortcuts = vrShortcutsOn();
    Extended keptStep = std::numeric_limits<Extended>::quiet_NaN();
    Integer height = 0; // in pixels, of a row keptStep high
    for (Integer r = 0; r + 1 < m.RowCount; ++r) {
        if (progress && progress->CancelRequested()) break;
        const Extended bottom = m.RowPos(r + 1), step = bottom - m.RowPos(r);
        // Rows of one height follow each other: the height in pixels is worked out where it changes.
        if (step != keptStep || !shortcuts) {
            keptStep = step;
            height = std::max<Integer>(1, vrRoundHalfAway(step / 1.03L));
        }
        vrCheck(height == std::max<Integer>(1, vrRoundHalfAway(step / 1.03L)), "an HTML row's height");
        const bool pageEnds = page < pageCount && bottom >= pageEdge && vrRoundHalfAway(bottom) >= pageBottom;
        vrCheck(pageEnds == (page < pageCount && vrRoundHalfAway(bottom) >= pageBottom), "where an HTML page ends");
        if (pageEnds) {
            ++page;
            if (page < pageCount) pageBottom = vrRoundHalfAway(m.PageBottom(page));
            pageEdge = pageBottom - 0.5L;
            if (progress) progress->StepProgress();
        }
        out.Put("<tr style=\"height:");
        out.Put(height);
        out.Put("px\">\r\n");
        for (Integer c = 0; c + 1 < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            if (!m.ReadCell(index, cell)) {
                out.Put("<td/>");
                continue;
            }
            // An object over more cells is written at its first and skipped where met again.
            if (cell.ColSpan > 1 || cell.RowSpan > 1) {
                if (m.ObjectWritten(index)) continue;
                m.SetObjectWritten(index, 1);
            }
            WriteCell(out, c, index, cell, text);
        }
        out.Put("\r\n</tr>\r\n");
        out.FlushWhenFull();
        if (pageEnds) {
            out.Line("</table>");
            if (r + 2 < m.RowCount) openTable(page + 1);
        }
    }
    if (Multipage || m.RowCount < 2) out.Line("</table>");
    out.Lines(*FEnd);
    // A cancelled export writes nothing: the temporary file goes with the writer.
    if (progress && progress->CancelRequested()) return false;
    file.Commit();
    return true;
}

void TvrHTMLExport::Finish() {
    if (!FMatrix) return;
    // The matrix goes when the export ends, whichever way it ends.
    const TScopeExit dropMatrix([this] { FMatrix.reset(); });
    if (std::uncaught_exceptions() > 0 || FFailed) return;
    try {
        if (!Multipage && !WritePage(Navigator ? FPicFolder + "main.html" : FTarget, true)) return;
        if (Navigator) {
            const TvrResources& res = GetResources();
            WriteTemplate(FPicFolder + "nav.html", NavigatorTemplate,
                          {DocumentHead, IntToStr(FPageCount), UrlEncode(Report ? Report->LayoutFileName : String()),
                           Multipage ? "1" : "0", PicsInSameFolder ? FFramePrefix : String(),
                           res.GetString("HTMLNavFirst"), res.GetString("HTMLNavPrev"), res.GetString("HTMLNavNext"),
                           res.GetString("HTMLNavLast"), res.GetString("HTMLNavTotal")});
            const String prefix = EscapeAttribute(FFramePrefix);
            WriteTemplate(FTarget, FramesetTemplate,
                          {EscapeAttribute(ReportTitle()), prefix, prefix, Multipage ? "1.html" : "main.html"});
        }
    } catch (const Exception& e) {
        Fail(e.Message());
        return;
    }
    if (OpenAfterExport) vrOpenExportedFile(Report, Multipage && !Navigator ? FPicFolder + "1.html" : FTarget);
}

// --- the dialog ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrHTMLExportDialog)
void TvrHTMLExportDialog::DeclareMeta(meta::Class<TvrHTMLExportDialog>&) {}

namespace {

// The dialog's check boxes in the order they are made: the box, its name, its top (in the quality
// group; the last on the form below it), its caption's resource and the filter's setting it shows.
const struct {
    TCheckBox* TvrHTMLExportDialog::*Box;
    const char* Name;
    int Top;
    const char* Caption;
    bool TvrHTMLExport::*Setting;
} HtmlOptions[] = {
    {&TvrHTMLExportDialog::StylesCB, "StylesCB", 20, "8202", &TvrHTMLExport::ExportStyles},
    {&TvrHTMLExportDialog::PicsSameCB, "PicsSameCB", 68, "8204", &TvrHTMLExport::PicsInSameFolder},
    {&TvrHTMLExportDialog::FixWidthCB, "FixWidthCB", 92, "8205", &TvrHTMLExport::FixedWidth},
    {&TvrHTMLExportDialog::NavigatorCB, "NavigatorCB", 116, "8206", &TvrHTMLExport::Navigator},
    {&TvrHTMLExportDialog::MultipageCB, "MultipageCB", 140, "8207", &TvrHTMLExport::Multipage},
    {&TvrHTMLExportDialog::BackgrCB, "BackgrCB", 164, "8209", &TvrHTMLExport::Background},
    {&TvrHTMLExportDialog::OpenAfterCB, "OpenAfterCB", 212, "8201", &TvrHTMLExport::OpenAfterExport},
};

} // namespace

TvrHTMLExportDialog::TvrHTMLExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrHTMLExportDialog");
    const TvrResources& res = GetResources();
    GroupQuality = Place<TGroupBox>(nullptr, "GroupQuality", 276, 4, 200, 200);
    for (const auto& option : HtmlOptions) {
        const bool onForm = option.Box == &TvrHTMLExportDialog::OpenAfterCB;
        TCheckBox* box = Place<TCheckBox>(onForm ? nullptr : GroupQuality, option.Name, onForm ? 8 : 12, option.Top,
                                          onForm ? 260 : 176, 17);
        box->SetCaption(res.GetString(option.Caption));
        this->*option.Box = box;
        // The picture format's label and list stand under the first box.
        if (option.Box == &TvrHTMLExportDialog::StylesCB) {
            PicturesL = Place<TLabel>(GroupQuality, "PicturesL", 12, 44, 60, 13);
            PFormatCB = Place<TComboBox>(GroupQuality, "PFormatCB", 80, 40, 108, 21);
        }
    }
    vrSetCaptions({{this, "8200"}, {GroupQuality, "8"}, {PicturesL, "8203"}});
    PFormatCB->SetStyle(csDropDownList);
    PFormatCB->Items()->Add(res.GetString("8313")); // none
    for (const char* format : {"JPEG", "BMP", "GIF"}) PFormatCB->Items()->Add(format);
    FinishCreate(484, 276);
}

void TvrHTMLExportDialog::Fill(TvrHTMLExport& filter) {
    FillPageRange(filter);
    for (const auto& option : HtmlOptions) (this->*option.Box)->SetChecked(filter.*option.Setting);
    PFormatCB->SetItemIndex(!filter.ExportPictures ? 0 : filter.UseJpeg() ? 1 : filter.UseGif() ? 3 : 2);
}

void TvrHTMLExportDialog::Apply(TvrHTMLExport& filter) {
    ReadPageRange(filter);
    for (const auto& option : HtmlOptions) filter.*option.Setting = (this->*option.Box)->Checked();
    const int index = PFormatCB->ItemIndex();
    filter.ExportPictures = index != 0;
    filter.SetUseJpeg(index == 1);
    filter.SetUseGif(index == 3);
}
