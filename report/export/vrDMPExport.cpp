// The dot-matrix printer table and the dot-matrix export.
#include "report/export/vrDMPExport.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportTxtPrn.h"
#include "report/vrClassCast.h"
#include "report/vrClassReport.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrXML.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"
#include "rtl/ScopeGuards.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>

// --- the printer table ---------------------------------------------------------------------------

namespace {

// The printer file's attribute of each field, in TField order.
const char* const PrinterFieldNames[TvrDMPrinter::pfCount] = {
    "Name",          "Reset",          "FormFeed",    "Landscape",    "Portrait",      "BoldOn",
    "BoldOff",       "ItalicOn",       "ItalicOff",   "UnderlineOn",  "UnderlineOff",  "SuperscriptOn",
    "SuperscriptOff", "SubscriptOn",   "SubscriptOff", "CondensedOn", "CondensedOff",  "WideOn",
    "WideOff",       "cpi12On",        "cpi12Off",    "cpi15On",      "cpi15Off"};

// The numbers in Inherit are positions in this list, since LoadFromXML looks the source up by
// index and does not read the id attribute. An entry must therefore stand after the one it
// inherits from, and inserting one in the middle shifts the numbers behind it.
const char* const BuiltInPrinters =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    "\n<printers>\n"
    R"(<printer id="0" Name="None" FormFeed="0C"/>)"
    "\n"
    R"(<printer id="1" Name="Epson Generic" Inherit="0" Reset="1B40" BoldOn="1B45" BoldOff="1B46" )"
    R"(ItalicOn="1B34" ItalicOff="1B35" UnderlineOn="1B2D01" UnderlineOff="1B2D00" )"
    R"(SuperscriptOn="#27#83#01" SuperscriptOff="#27#84" SubscriptOn="#27#83#00" SubscriptOff="#27#84" )"
    R"(CondensedOn="0F" CondensedOff="12" WideOn="1B5701" WideOff="1B5700" cpi12On="1B4D" cpi12Off="1B50" )"
    R"(cpi15On="1B67" cpi15Off="1B50"/>)"
    "\n"
    R"(<printer id="2" Name="HP Generic" Inherit="0" Reset="1B45" Landscape="1B266C314F" Portrait="1B266C304F" )"
    R"(BoldOn="1B28733342" BoldOff="1B28733042" ItalicOn="1B28733153" ItalicOff="1B28733053" )"
    R"(UnderlineOn="1B26643144" UnderlineOff="1B266440" SuperscriptOn="#27#38#97#45#46#53#82" )"
    R"(SuperscriptOff="#27#38#97#43#46#53#82" SubscriptOn="#27#38#97#43#46#53#82" )"
    R"(SubscriptOff="#27#38#97#45#46#53#82" CondensedOn="1B2873313648" CondensedOff="1B2873313048" )"
    R"(WideOn="1B28733548" WideOff="1B2873313048" cpi12On="1B266B313048" cpi12Off="1B266B313248" )"
    R"(cpi15On="" cpi15Off=""/>)"
    "\n"
    R"(<printer id="3" Name="IBM Generic" Inherit="1" Reset="" cpi12On="1B3A" cpi12Off="12" cpi15On="1B67" )"
    R"(cpi15Off="12"/>)"
    "\n</printers>\n";

} // namespace

ORV_META_IMPL(TvrDMPrinter)
void TvrDMPrinter::DeclareMeta(meta::Class<TvrDMPrinter>&) {}

TvrDMPrinter::TvrDMPrinter(TCollection* Collection) : TCollectionItem(Collection) {}

// The name is copied too, so an inheriting entry bears its source's name until its own Name
// attribute replaces it.
void TvrDMPrinter::Assign(const TPersistent* Source) {
    if (auto* source = dynamic_cast<const TvrDMPrinter*>(Source))
        for (int i = 0; i < pfCount; ++i) Fields[i] = source->Fields[i];
}

ORV_META_IMPL(TvrDMPrinters)
void TvrDMPrinters::DeclareMeta(meta::Class<TvrDMPrinters>&) {}

TvrDMPrinters::TvrDMPrinters() : TCollection(TvrDMPrinter::StaticClassInfo()) {}

// The result is built from the byte range, not from a C string, so a zero byte inside a command
// does not end it.
AnsiString DecodePrinterCommand(const String& text) {
    const std::vector<Byte> bytes = vrDecodeDMPCommand(text);
    return AnsiString(bytes.begin(), bytes.end());
}

void TvrDMPrinters::LoadFromXML(TvrXMLDocument& document) {
    Clear();
    TvrXMLItem* root = document.Root();
    for (int i = 0; i < root->GetCount(); ++i) {
        TvrXMLItem* child = root->GetItem(i);
        // The entry joins the table before its Inherit is looked up, so an Inherit that names its
        // own position finds it there, still empty, and copies nothing. A position further on
        // raises EListError.
        TvrDMPrinter* entry = Add();
        const String inherit = child->GetProp("Inherit");
        if (!inherit.empty()) entry->Assign(GetItem(StrToInt(inherit)));
        for (int f = 0; f < TvrDMPrinter::pfCount; ++f) {
            // An attribute that is absent leaves the inherited value alone, while one that is
            // present replaces it. The test must come before GetProp, which gives just a text and
            // would not tell the two cases apart.
            if (!child->PropExists(PrinterFieldNames[f])) continue;
            const String value = child->GetProp(PrinterFieldNames[f]);
            // The name stays text for the dialog's list. The other fields are turned into raw
            // bytes here, once, so that Command can hand them out without decoding.
            entry->Fields[f] = f == TvrDMPrinter::pfName ? value : DecodePrinterCommand(value);
        }
    }
}

void TvrDMPrinters::LoadDefaultPrinters() {
    TvrXMLDocument document;
    document.LoadFromStream(std::make_unique<TStringStream>(BuiltInPrinters), false);
    LoadFromXML(document);
}

void TvrDMPrinters::LoadPrintersFile(const String& fileName) {
    if (!FileExists(fileName)) return;
    // Read into a table of its own: a file that fails part way leaves the table as it was.
    TvrDMPrinters loaded;
    try {
        TvrXMLDocument document;
        document.LoadFromFile(fileName);
        // The loading table starts empty, so Inherit in the file counts the file's own entries and
        // cannot refer to a built-in printer.
        loaded.LoadFromXML(document);
    } catch (const std::exception&) {
        ShowMessage("Error in file printers.xml");
        return;
    }
    Assign(&loaded);
}

TvrDMPrinters& DMPrinterTable() {
    // The table is built on the first call, which the language makes happen once even with several
    // threads. It is not deleted, so references to it and to its fields stay good until the
    // process ends.
    static TvrDMPrinters* table = [] {
        auto* t = new TvrDMPrinters();
        t->LoadDefaultPrinters();
        t->LoadPrintersFile(GetModulePath() + "printers.xml");
        return t;
    }();
    return *table;
}

// --- text operations -----------------------------------------------------------------------------

namespace {

// The text with each no-break space made a blank (the dot-matrix rule for OEM output).
String BlankNoBreakSpaces(String utf8) {
    // The two UTF-8 bytes of a no-break space become one blank, so the text shrinks by a byte with
    // each replacement. A blank cannot form a new match, so the loop ends.
    for (size_t p; (p = utf8.find("\xC2\xA0")) != String::npos;) utf8.replace(p, 2, " ");
    return utf8;
}

} // namespace

Integer TvrLineBytes::Convert(const WideString& line, AnsiString& out) {
    bool ascii = true;
    // One unit at or above 0x80 sends the line down the slower path. Units below it are the same
    // single byte in the 8-bit code pages, so such lines need neither conversion nor an entry in
    // FKnown.
    for (const char16_t c : line) ascii &= c < 0x80;
    if (ascii) {
        out.assign(line.begin(), line.end());
        return static_cast<Integer>(line.size());
    }
    // The key is the line as it came in, before no-break spaces are replaced. The result also
    // depends on the two flags, which is why they are fixed for the life of the object.
    if (const auto known = FKnown.find(line); known != FKnown.end()) {
        out = known->second.Bytes;
        return known->second.Length;
    }
    const String utf8 = FBlankNoBreak ? BlankNoBreakSpaces(WideToUtf8(line)) : WideToUtf8(line);
    // The clearing has to come before FKnown[line] is taken, because it would leave the entry
    // reference dangling. It caps the memory at 4096 lines, and out is a copy, so callers are not
    // affected by it.
    if (FKnown.size() >= 4096) FKnown.clear();
    TEntry& entry = FKnown[line];
    entry.Bytes = vrExportBytes(utf8, FOem);
    // The length is measured on the UTF-8 text after the blanks are put in, not on the converted
    // bytes, so it need not equal out.size().
    entry.Length = AnsiLength(utf8);
    out = entry.Bytes;
    return entry.Length;
}

// --- the export ----------------------------------------------------------------------------------

namespace {

// Both sets are indexed by a cell's frame bits less one, for the values 1 to 15. Up and down is 1
// + 4 = 5, so index 4, the '|'; right and left is 2 + 8 = 10, so index 9, the '-'. The single bits
// 1, 2, 4 and 8 fall on blanks, so a loose line end does not show.
const char AsciiFrames[] = "  + |++ +-+++++";
const char OemFrames[] = "\x20\x20\xC0\x20\xB3\xDA\xC3\x20\xD9\xC4\xC1\xBF\xB4\xC2\xC5";

// Puts the lines of a text in the 8-bit code page (ended by CR LF, CR or LF) into lines, over the
// strings held there; returns how many.
size_t SplitLines(const AnsiString& text, std::vector<AnsiString>& lines) {
    size_t count = 0;
    // A line end closes a line and does not open another: "a\r\nb" gives two lines, "a\r\n" gives
    // one, and an empty text none.
    for (size_t start = 0; start < text.size(); ++count) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        // Strings left from an earlier call are reused for their memory. Entries from the returned
        // count on may still hold old text, so callers must go by the count and not by
        // lines.size().
        if (lines.size() == count) lines.emplace_back();
        lines[count].assign(text, start, end - start);
        // CR LF is skipped as one line end, otherwise it would yield an empty line in between. At
        // the end of the text the comparison fails and start moves past the size, which ends the
        // loop.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return count;
}

} // namespace

ORV_META_IMPL(TvrDotMatrixExport)
void TvrDotMatrixExport::DeclareMeta(meta::Class<TvrDotMatrixExport>& c) {
    using T = TvrDotMatrixExport;
    // The Default values below equal the members' initial values in the class declaration; a
    // change to one needs the same change to the other.
    c.Property("CustomFrameSet", &T::CustomFrameSet, &T::CustomFrameSet);
    c.Property("EscModel", &T::EscModel, &T::EscModel).Default(0);
    c.Property("GraphicFrames", &T::GraphicFrames, &T::GraphicFrames).Default(false);
    c.Property("InitString", &T::InitString, &T::InitString);
    c.Property("OEMConvert", &T::OEMConvert, &T::OEMConvert).Default(true);
    c.Property("PageBreaks", &T::PageBreaks, &T::PageBreaks).Default(true);
    c.Property("SaveToFile", &T::SaveToFile, &T::SaveToFile).Default(false);
    c.Property("UseIniSettings", &T::UseIniSettings, &T::UseIniSettings).Default(true);
}

// The printer table is read when the first export is made.
TvrDotMatrixExport::TvrDotMatrixExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    DMPrinterTable();
    BecomeDotMatrixFilter();
}

// This constructor leaves out BecomeDotMatrixFilter, so making such an object does not put it
// forward as the filter that dot-matrix reports print through.
TvrDotMatrixExport::TvrDotMatrixExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    DMPrinterTable();
}

// Defined here because the header only declares TvrExportFile, and destroying the unique_ptr to it
// needs the full type.
TvrDotMatrixExport::~TvrDotMatrixExport() = default;

const String& TvrDotMatrixExport::Command(TvrDMPrinter::TField field) const {
    // The function returns a reference, so the empty answer must outlive the call.
    static const String none;
    const TvrDMPrinters& table = DMPrinterTable();
    if (table.Count() == 0) return none;
    return table.GetItem(EscModel >= 0 && EscModel < table.Count() ? EscModel : 0)->Fields[field];
}

// The On and Off fields alternate from pfBoldOn in the order of the style bits, so a field is
// found by arithmetic. For bit 1 and Off it is pfBoldOn + 2 + 1, which is pfItalicOff. A new style
// must be added at the same place in both enums.
AnsiString TvrDotMatrixExport::StyleCommands(const TvrDMPFontStyles& style, bool on) const {
    AnsiString out;
    // Each style bit has its On and Off sequence, in the table's order of the bits.
    for (int bit = fsxBold; bit <= fsx15cpi; ++bit)
        if (style.Contains(static_cast<TvrDMPFontStyle>(bit)))
            out += Command(static_cast<TvrDMPrinter::TField>(TvrDMPrinter::pfBoldOn + 2 * bit + (on ? 0 : 1)));
    return out;
}

inline void TvrDotMatrixExport::PutLine(Integer col, Integer row, Integer lead, std::string_view text,
                                 Integer total) {
    // A line that starts left of the page or lies above or below it is dropped whole, before
    // OnTranslate is asked. Only the right edge cuts a line.
    if (col < 0 || row < 0 || row >= FHeight) return;
    const auto put = [this, col, row](Integer lead, std::string_view text, Integer total) {
        const auto length = static_cast<Integer>(text.size());
        // Everything written is limited to end, counted from col. With FWidth 80, col 75, lead 2,
        // six bytes of text and total 10, end is 5: two blanks and the first three bytes go in,
        // and the rest is cut.
        const Integer end = std::min(total, FWidth - col);
        if (end <= 0) return;
        char* const cells = FChars.data() + CellIndex(col, row);
        if (const Integer blanks = std::min(lead, end); blanks > 0)
            std::memset(cells, ' ', static_cast<size_t>(blanks));
        if (const Integer textEnd = std::min(lead + length, end); lead < textEnd)
            std::memcpy(cells + lead, text.data(), static_cast<size_t>(textEnd - lead));
        // The padding blanks are really written, so they wipe out characters that an earlier
        // object left in these cells.
        if (lead + length < end)
            std::memset(cells + lead + length, ' ', static_cast<size_t>(end - lead - length));
    };
    // Without a handler the parts go straight into the grid, which spares building a padded string
    // for each line. Both ways must give the same cells when the handler changes nothing.
    if (!OnTranslate) return put(lead, text, total);
    // The event gets the padded line and may change it.
    AnsiString line(static_cast<size_t>(lead), ' ');
    line += text;
    line.resize(static_cast<size_t>(total), ' ');
    OnTranslate(this, line);
    // The handler may have made the line longer or shorter, so its new size is the total. Cells
    // beyond a shortened line keep what they held.
    put(0, line, static_cast<Integer>(line.size()));
}

inline void TvrDotMatrixExport::FillStyle(Integer col, Integer row, Integer cols, Integer rows,
                                   const TvrDMPFontStyles& style) {
    // The rectangle is clipped to the grid on all four sides, as frames may start one cell outside
    // it. The new style replaces the old one in a cell and is not merged with it, so the object
    // exported last decides.
    const Integer from = std::max<Integer>(col, 0), to = std::min(col + cols, FWidth);
    for (Integer r = std::max<Integer>(row, 0); from < to && r < std::min(row + rows, FHeight); ++r)
        std::fill(FStyles.begin() + static_cast<std::ptrdiff_t>(CellIndex(from, r)),
                  FStyles.begin() + static_cast<std::ptrdiff_t>(CellIndex(to, r)), style);
    // The unclipped bottom row is recorded, which may lie beyond the page. RenderPage limits it to
    // FHeight.
    FUsedRows = std::max(FUsedRows, row + rows);
}

void TvrDotMatrixExport::DrawFrameLine(Integer col, Integer row, const TvrDMPFontStyles& style, Integer rows,
                                       Integer cols) {
    // A cell's frame bits say where its piece reaches: 1 up, 2 right, 4 down, 8 left.
    const auto mark = [this](Integer c, Integer r, Byte bits) {
        // The bits are added to those already there, which is how lines join. Where a top line
        // starts (2) and a left line starts (4), the cell holds 6 and prints the corner at index
        // 5.
        if (c >= 0 && r >= 0 && c < FWidth && r < FHeight) FFrames[CellIndex(c, r)] |= bits;
    };
    // A single cell, with rows and cols both 1, counts as vertical: it gets 4 and then 1, together
    // 5, an upright piece.
    if (cols == 1) {
        mark(col, row, 4);
        for (Integer r = row + 1; r < row + rows - 1; ++r) mark(col, r, 4 | 1);
        mark(col, row + rows - 1, 1);
    } else {
        // The end cells reach only inwards and the cells between them both ways: a line of five
        // cells marks 2, 10, 10, 10, 8.
        mark(col, row, 2);
        for (Integer c = col + 1; c < col + cols - 1; ++c) mark(c, row, 2 | 8);
        mark(col + cols - 1, row, 8);
    }
    FillStyle(col, row, cols, rows, style);
}

void TvrDotMatrixExport::Write(const AnsiString& bytes) {
    // Nothing is written while no file is open, and a sequence the printer does not define is
    // empty and adds nothing to the stream.
    if (FFile && !bytes.empty()) FFile->Stream().WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
}

bool TvrDotMatrixExport::Start() {
    // With the dialog the number of copies comes from ShowModal, so it must not be overwritten
    // here.
    if (!ShowDialog && Report) Copies = Report->PrintOptions()->Copies;
    // A printer type the table does not hold (or an empty table) counts as the first.
    if (EscModel < 0 || EscModel >= DMPrinterTable().Count()) EscModel = 0;
    FFile.reset();
    if (!SaveToFile) {
        const String folder = Report ? Report->EngineOptions()->TempDir : String();
        // When printing, FileName is replaced by the temporary name, so a name set before is lost.
        FileName = GetTempFileInFolder(folder);
    }
    if (FileName.empty()) return false;
    FOutName = NormalizePath(FileName);
    // Printing, too, writes a file (a temporary one), sent to the printer when complete.
    FFile = std::make_unique<TvrExportFile>(FOutName);
    // The cache is made anew for each run, because OEMConvert may have changed and the bytes
    // remembered would be in the wrong code page. The one flag decides both the OEM conversion and
    // the blanking of no-break spaces.
    FLineBytes = std::make_unique<TvrLineBytes>(OEMConvert, OEMConvert);
    // The Reset sequence goes ahead of both init strings, since a reset sent after them would undo
    // what they set.
    Write(Command(TvrDMPrinter::pfReset));
    Write(InitString);
    if (Report) Write(Report->ReportOptions()->InitString);
    return true;
}

void TvrDotMatrixExport::StartPage(TvrComponent* Page, Integer) {
    FUsedRows = 0;
    auto* dmpPage = dynamic_cast<TvrDMPPage*>(Page);
    FPageStyle = dmpPage ? dmpPage->FontStyle() : TvrDMPFontStyles();
    // One cell is added in each direction so that a frame on the far edge still has a place. A
    // page 80 characters wide gets columns 0 to 80, and the right frame of a memo that fills it
    // falls on column 80.
    FWidth = std::max<Integer>(0, vrNearestInteger(Page->Width() / fr1CharX) + 1);
    FHeight = std::max<Integer>(0, vrNearestInteger(Page->Height() / fr1CharY) + 1);
    const size_t cells = static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight);
    FChars.assign(cells, ' ');
    // Cells that no object covers keep the page's own style.
    FStyles.assign(cells, FPageStyle);
    FFrames.assign(cells, 0);
    auto* reportPage = dynamic_cast<TvrReportPage*>(Page);
    // The orientation goes out at once, while the page's text waits in the grid until FinishPage,
    // so it precedes the page in the stream.
    Write(Command(reportPage && reportPage->Orientation() == poLandscape ? TvrDMPrinter::pfLandscape
                                                                         : TvrDMPrinter::pfPortrait));
}

void TvrDotMatrixExport::ExportObject(TvrComponent* Obj) {
    // Views marked as not printable are left out, and so are objects of kinds other than the three
    // below.
    if (auto* view = vrClassCast<TvrView>(Obj); view && !view->Printable) return;
    if (auto* memo = vrClassCast<TvrDMPMemoView>(Obj)) {
        ExportMemo(memo);
    } else if (auto* line = vrClassCast<TvrDMPLineView>(Obj)) {
        ExportLine(line);
    } else if (auto* command = vrClassCast<TvrDMPCommand>(Obj)) {
        // The command's bytes enter the grid like text, one per cell, and are sent where they
        // stand among the characters. A command of three bytes thus takes up three columns, and
        // text exported later over those cells replaces it.
        const AnsiString bytes = DecodePrinterCommand(command->Command);
        PutLine(vrNearestInteger(command->AbsLeft() / fr1CharX), vrNearestInteger(command->AbsTop() / fr1CharY), 0,
                bytes, static_cast<Integer>(bytes.size()));
    }
}

void TvrDotMatrixExport::ExportMemo(TvrDMPMemoView* memo) {
    const Extended x = memo->AbsLeft() / fr1CharX, y = memo->AbsTop() / fr1CharY;
    // Position and size are rounded to whole cells separately, and the text and the style area
    // below use these same four numbers.
    const Integer col = vrNearestInteger(x), row = vrNearestInteger(y);
    const Integer cols = vrNearestInteger(memo->Width() / fr1CharX), rows = vrNearestInteger(memo->Height() / fr1CharY);
    const TvrDMPFontStyles style = memo->FontStyle();

    std::vector<AnsiString>& lines = FLines;
    size_t count = 0;
    if (!memo->WordWrap() && memo->TruncOutboundText) {
        const AnsiString text = memo->GetTruncatedText();
        // This text comes in the program's 8-bit code page. For OEM output it passes through
        // UTF-8, where no-break spaces can be found and blanked, and is then converted; otherwise
        // its bytes are used unchanged.
        count = SplitLines(OEMConvert ? vrExportBytes(BlankNoBreakSpaces(Utf8FromAnsi(text)), true) : text, lines);
    } else {
        memo->GetWrappedText(FWrapped, true);
        count = static_cast<size_t>(FWrapped.Count());
        // The vector only grows, so that the strings keep their memory from memo to memo. The
        // number of valid lines is count.
        if (lines.size() < count) lines.resize(count);
        for (size_t i = 0; i < count; ++i) FLineBytes->Convert(FWrapped.StringRef(static_cast<Integer>(i)), lines[i]);
    }
    const auto n = static_cast<Integer>(count);
    // Text that fills or exceeds the height starts at the top row whatever the alignment. With two
    // lines in five rows, bottom alignment starts at row + 3 and centring at row + 1.
    Integer first = row;
    if (n < rows) {
        if (memo->VAlign() == TvrVAlign::vaBottom)
            first = row + rows - n;
        else if (memo->VAlign() == TvrVAlign::vaCenter)
            first = row + (rows - n) / 2;
    }
    // Lines beyond the memo's height are dropped.
    for (Integer i = 0; i < std::min(n, rows); ++i) {
        const AnsiString& line = lines[static_cast<size_t>(i)];
        // The line aligned in the memo's width: lead blanks (right: to the width; centred: half the
        // width less half the length; none for a line not shorter than the width), the bytes, then
        // blanks to the width (none after a right-aligned line).
        const auto length = static_cast<Integer>(line.size());
        // Centring halves both numbers with whole division: ten columns and three bytes give 5 - 1
        // = 4 blanks in front, and the padding adds three behind.
        Integer lead = 0;
        if (memo->HAlign() == TvrHAlign::haRight)
            lead = std::max<Integer>(0, cols - length);
        else if (memo->HAlign() == TvrHAlign::haCenter && length < cols)
            lead = cols / 2 - length / 2;
        // A line longer than the memo is not cut at the memo's width: its total is then its own
        // length, and it runs on to the page's edge at most.
        PutLine(col, first + i, lead, line,
                memo->HAlign() == TvrHAlign::haRight ? lead + length : std::max(lead + length, cols));
    }
    // The whole area is styled, text or not. This also counts the rows as used, so an empty memo
    // still takes up its lines in the output.
    FillStyle(col, row, cols, rows, style);

    // The frame lies one cell outside the text area. A memo at column 5, row 3, ten by two cells,
    // has its sides in columns 4 and 15 and its top and bottom in rows 2 and 5. The two extra
    // cells per line let neighbouring sides meet in the corners, where their bits combine.
    const TvrFrameTypes& sides = memo->Frame()->Typ();
    if (sides.Contains(ftLeft)) DrawFrameLine(col - 1, row - 1, style, rows + 2, 1);
    if (sides.Contains(ftRight))
        DrawFrameLine(vrNearestInteger((memo->AbsLeft() + memo->Width()) / fr1CharX), row - 1, style, rows + 2, 1);
    if (sides.Contains(ftTop)) DrawFrameLine(col - 1, row - 1, style, 1, cols + 2);
    if (sides.Contains(ftBottom))
        DrawFrameLine(col - 1, vrNearestInteger((memo->AbsTop() + memo->Height()) / fr1CharY), style, 1, cols + 2);
}

void TvrDotMatrixExport::ExportLine(TvrDMPLineView* line) {
    // Lines are placed by cutting off the fraction, while memos are rounded: a position of 4.7
    // cells gives column 4 here and 5 for a memo.
    const auto col = static_cast<Integer>(std::trunc(line->AbsLeft() / fr1CharX));
    const auto row = static_cast<Integer>(std::trunc(line->AbsTop() / fr1CharY));
    const TvrDMPFontStyles style = line->FontStyle();
    if (line->Width() == 0) {
        // One row is added so that the cells at both ends belong to the line. A line with neither
        // width nor height zero draws nothing.
        DrawFrameLine(col, row, style, vrNearestInteger(line->Height() / fr1CharY) + 1, 1);
    } else if (line->Height() == 0) {
        const Integer w = vrNearestInteger(line->Width() / fr1CharX);
        // An aligned line reaches one cell further on the sides it is aligned to. At column 10
        // with a width of 20, baWidth covers columns 9 to 31, baLeft 9 to 29, baRight 10 to 31 and
        // the default 10 to 30.
        switch (line->Align) {
        case baWidth: DrawFrameLine(col - 1, row, style, 1, w + 3); break;
        case baLeft: DrawFrameLine(col - 1, row, style, 1, w + 1); break;
        case baRight: DrawFrameLine(col, row, style, 1, w + 2); break;
        default: DrawFrameLine(col, row, style, 1, w + 1); break;
        }
    }
}

void TvrDotMatrixExport::RenderPage() {
    // The set is measured after conversion to the 8-bit code page, since it is indexed by byte and
    // a UTF-8 character may take several.
    const AnsiString custom = AnsiFromUtf8(CustomFrameSet);
    // A custom set of the right length wins over GraphicFrames. The pointer may point into custom,
    // which must live until the page is built.
    const char* frames = custom.size() == 15 ? custom.c_str() : GraphicFrames ? OemFrames : AsciiFrames;
    TvrDMPFontStyles current = FPageStyle;
    // The page's lines go out together.
    AnsiString& page = FPageBytes;
    page.clear();
    // Rows below the last used one are not sent, so the page ends there and the form feed moves
    // the paper on.
    for (Integer r = 0; r < std::min(FUsedRows, FHeight); ++r) {
        // The line is built at the page's end; its trailing blanks go before the style's Off.
        const size_t start = page.size();
        // Styles are switched on at the start of a line and off at its end, so none is active
        // across the line break. The value of current carries over to the next row, whose first
        // cell may then change it.
        page += StyleCommands(current, true);
        for (Integer c = 0; c < FWidth; ++c) {
            const size_t i = CellIndex(c, r);
            if (FStyles[i] != current) {
                // The old style is ended before the new one starts, because two styles may share
                // an Off sequence, and sending it last would cancel the new style.
                page += StyleCommands(current, false) + StyleCommands(FStyles[i], true);
                current = FStyles[i];
            }
            // A frame piece takes precedence over a character in the same cell. Zero means no
            // frame, which is why the sets start at the value 1.
            if (FFrames[i]) {
                page += frames[FFrames[i] - 1];
                continue;
            }
            // A run of plain characters in the current style goes in at once.
            Integer e = c + 1;
            // The run stops before a frame piece or a change of style, as both need the handling
            // above.
            while (e < FWidth && FFrames[i + static_cast<size_t>(e - c)] == 0 &&
                   FStyles[i + static_cast<size_t>(e - c)] == current)
                ++e;
            page.append(&FChars[i], static_cast<size_t>(e - c));
            // The loop's own increment then moves on to e, the first cell not yet sent.
            c = e - 1;
        }
        size_t end = page.size();
        while (end > start && page[end - 1] == ' ') --end;
        page.resize(end);
        page += StyleCommands(current, false);
        page += "\r\n";
    }
    Write(page);
}

void TvrDotMatrixExport::FinishPage(TvrComponent*, Integer) {
    // When this is called while an exception is unwinding, the grid may be half filled, so the
    // page is not written.
    if (std::uncaught_exceptions() > 0) return;
    RenderPage();
    if (PageBreaks) Write(Command(TvrDMPrinter::pfFormFeed));
}

void TvrDotMatrixExport::Finish() {
    // Taking the file out of the member means it is closed on every way out of here, and later
    // writes find no file.
    std::unique_ptr<TvrExportFile> file = std::move(FFile);
    if (std::uncaught_exceptions() > 0) {
        // A failed print leaves no temporary output behind; a failed save keeps the old file.
        file.reset();
        if (!SaveToFile && !FOutName.empty()) DeleteFile(FOutName);
        return;
    }
    // The output has to be complete under its final name before PrintOutput reads it by that name.
    if (file) file->Commit();
    if (!SaveToFile && GetPrinters().PhysicalPrintersFound()) PrintOutput();
}

void TvrDotMatrixExport::PrintOutput() {
    // The printed data begins with InitString, ahead of the Reset sequence as well as after it.
    const TScopeExit removeOutput([this] { DeleteFile(FOutName); });
    // The print job is named after the report, or after its layout file when the report has no
    // name.
    String title = Report ? Report->ReportOptions()->Name : String();
    if (title.empty() && Report) title = Report->LayoutFileName;
    for (Integer copy = 0; copy < Copies; ++copy) vrSendRawFile(title, FOutName, InitString);
}

int TvrDotMatrixExport::ShowModal() {
    std::unique_ptr<TCustomIniFile> ini = Report ? Report->GetIniFile() : nullptr;
    // UseIniSettings governs only the reading; after OK the settings are stored whenever there is
    // an ini file.
    if (ini && UseIniSettings) {
        PageBreaks = ini->ReadBool("DMP", "PageBreaks", true);
        OEMConvert = ini->ReadBool("DMP", "OEM", true);
        GraphicFrames = ini->ReadBool("DMP", "GraphFrame", false);
        EscModel = ini->ReadInteger("DMP", "PrinterType", 0);
    }
    // A stored number may come from a longer printer table, so it is checked before it serves as
    // the list's index.
    if (EscModel < 0 || EscModel >= DMPrinterTable().Count()) EscModel = 0;
    TvrDMPExportDialog dialog(nullptr);
    const TvrDMPrinters& table = DMPrinterTable();
    for (int i = 0; i < table.Count(); ++i) dialog.EscCB->Items()->Add(table.GetItem(i)->Name());
    dialog.EscCB->SetItemIndex(table.Count() ? EscModel : -1);
    dialog.SaveToFileCB->SetChecked(SaveToFile);
    dialog.PageBreaksCB->SetChecked(PageBreaks);
    dialog.OemCB->SetChecked(OEMConvert);
    dialog.PseudoCB->SetChecked(GraphicFrames);
    // The report's own copies and page range fill the dialog when there is a report, and the
    // filter's values otherwise.
    dialog.CopiesUD->SetPosition(Report ? Report->PrintOptions()->Copies : Copies);
    String pages = Report ? Report->PrintOptions()->PageNumbers : PageRange;
    if (!pages.empty()) {
        dialog.PageNumbersE->SetText(pages);
        dialog.PageNumbersRB->SetChecked(true);
    }
    int result = dialog.ShowModal();
    if (result == mrOk) {
        SaveToFile = dialog.SaveToFileCB->Checked();
        if (SaveToFile) {
            dialog.SaveDialog1->SetFileName(FileName);
            if (!dialog.ChooseFile(*this)) result = mrCancel;
        }
        dialog.ReadPageRange(*this);
        Copies = StrToInt(dialog.CopiesE->Text());
        PageBreaks = dialog.PageBreaksCB->Checked();
        OEMConvert = dialog.OemCB->Checked();
        GraphicFrames = dialog.PseudoCB->Checked();
        // With an empty table nothing is selected and the index is -1, so EscModel keeps its
        // value.
        if (dialog.EscCB->ItemIndex() >= 0) EscModel = dialog.EscCB->ItemIndex();
        if (ini) {
            ini->WriteBool("DMP", "PageBreaks", PageBreaks);
            ini->WriteBool("DMP", "OEM", OEMConvert);
            ini->WriteBool("DMP", "GraphFrame", GraphicFrames);
            ini->WriteInteger("DMP", "PrinterType", EscModel);
        }
    }
    return result;
}

// --- the dialog ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrDMPExportDialog)
void TvrDMPExportDialog::DeclareMeta(meta::Class<TvrDMPExportDialog>&) {}

TvrDMPExportDialog::TvrDMPExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrDMPExportDialog");
    // The shared page range group moves below the printer group.
    PrinterL = Place<TGroupBox>(nullptr, "PrinterL", 8, 4, 468, 52);
    PrinterCB = Place<TComboBox>(PrinterL, "PrinterCB", 12, 20, 444, 21);
    // The index is kept from the start because the destructor needs it to undo a change of
    // printer.
    OldPrinter = vrShowPrinterChoice(PrinterCB);
    EscL = Place<TGroupBox>(nullptr, "EscL", 8, 60, 260, 52);
    EscCB = Place<TComboBox>(EscL, "EscCB", 12, 20, 236, 21);
    EscCB->SetStyle(csDropDownList);
    CopiesL = Place<TGroupBox>(nullptr, "CopiesL", 276, 60, 200, 52);
    CopiesNL = Place<TLabel>(CopiesL, "CopiesNL", 12, 24, 60, 13);
    CopiesE = Place<TEdit>(CopiesL, "CopiesE", 80, 20, 60, 21);
    CopiesE->SetMaxLength(5);
    FilterKeys(CopiesE, nullptr, "0123456789");
    CopiesUD = Place<TUpDown>(CopiesL, "CopiesUD", 140, 20, 16, 21);
    CopiesUD->SetMin(1);
    CopiesUD->SetMax(9999);
    // Tied to the edit, the up-down shows its position there as text, and ShowModal reads the
    // copies back from that text.
    CopiesUD->SetAssociate(CopiesE);
    CopiesUD->SetPosition(1);
    // The two rows of groups above end at 112, so the page range starts at 116, level with the
    // options group.
    GroupPageRange->SetTop(116);
    // Entering the page numbers field selects its radio button, so a typed range takes effect
    // without a further click.
    PageNumbersE->OnEnter = [this](TObject*) { PageNumbersRB->SetChecked(true); };
    OptionsL = Place<TGroupBox>(nullptr, "OptionsL", 276, 116, 200, 136);
    SaveToFileCB = Place<TCheckBox>(OptionsL, "SaveToFileCB", 12, 20, 180, 17);
    PageBreaksCB = Place<TCheckBox>(OptionsL, "PageBreaksCB", 12, 44, 180, 17);
    OemCB = Place<TCheckBox>(OptionsL, "OemCB", 12, 68, 180, 17);
    PseudoCB = Place<TCheckBox>(OptionsL, "PseudoCB", 12, 92, 180, 17);
    const TvrResources& res = GetResources();
    vrSetCaptions({{this, "500"}, {PrinterL, "501"}, {CopiesL, "503"}, {CopiesNL, "504"}, {OptionsL, "505"},
                   {EscL, "506"}, {SaveToFileCB, "507"}, {PageBreaksCB, "6"}, {OemCB, "508"}, {PseudoCB, "509"}});
    SaveDialog1->SetFilter(res.GetString("510"));
    SaveDialog1->SetDefaultExt(".prn");
    FinishCreate(484, 300);
    // The page range group's own caption, over the shared one FinishCreate gave it.
    GroupPageRange->SetCaption(res.GetString("502"));
}

TvrDMPExportDialog::~TvrDMPExportDialog() {
    // Anything but OK puts the printer back.
    if (ModalResult() != mrOk) GetPrinters().SetActivePrinterIndex(OldPrinter);
}
