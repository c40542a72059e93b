// Layouts built from the input's bytes, not read from it: a page of chosen height with a title, a
// page header with a child band, a column header, a page footer and a column footer of chosen
// heights, a group, a header printed again, rows in one to three columns (their width set, left
// unset or wider than the page) with a child band and details, a summary and a subreport, each
// band stretched or not, split or kept together, its texts of chosen lengths. Each is prepared and its pages held to the rule the engine keeps for
// every band: each text lies within its page, down it and across it, above the page footer, over
// no other band's text.
// A layout that breaks the rule stops the run. The pages are small (40 to 160 mm), a layout holds
// a dozen rows at most, its texts no more than twice the lines of a page, and a run stops after a
// dozen pages: the faults show on the first pages, and a short run lets the fuzzer try many more.
#include "FuzzReport.h"
#include "FuzzTarget.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrPreviewPages.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/Streams.h"
#include "rtl/StrUtils.h"
#include "script/vs_iinterpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The input read as a row of choices; past its end every choice is the smallest. The choices are
// read one statement each, first to last, so that an input builds the same layout whatever order a
// compiler evaluates the operands of one expression in (a finding of the fuzz build then replays
// as it was found in every build).
class TChoices {
public:
    TChoices(const Byte* data, std::size_t size) : FData(data), FSize(size) {}
    int Byte() { return FAt < FSize ? FData[FAt++] : 0; }
    int Range(int low, int high) {
        const int span = high - low + 1;
        int value = Byte();
        if (span > 256) value = value * 256 + Byte();
        return low + value % span;
    }
    bool Flag() { return Byte() & 1; }
    String Yes() { return Flag() ? "True" : "False"; }

private:
    const ::Byte* FData;
    std::size_t FSize, FAt = 0;
};

// A choice folded back into low..most: a value up to most stays as it is, so that an input whose
// choices lie within the smaller range builds the layout it built before the range was narrowed.
int Fold(int value, int low, int most) {
    return value <= most ? value : low + (value - low) % (most - low + 1);
}

String Lines(const String& first, int count) {
    String text = first;
    for (int i = 1; i < count; ++i)
        text += "&#13;&#10;" + first + " " + IntToStr(i);
    return text;
}

// A band element with one text object, or none when lines is 0. The text object lies inside the
// band, and grows with its text only in a band that grows with its objects (else it would run over
// the band below as the layout asks).
String Band(TChoices& in, const String& cls, const String& name, int top, const String& attrs, int width,
            int lines, const String& text) {
    int height = in.Range(0, 120);
    // Footers keep their height: a text growing in one would run out of its band by design.
    const bool stretched = in.Flag() && cls != "TvrPageFooter" && cls != "TvrColumnFooter";
    String memo;
    if (lines > 0) {
        const int memoTop = in.Range(0, 40);
        const int memoHeight = in.Range(1, 60);
        const int memoLeft = in.Range(0, 10);
        const bool growing = stretched && in.Flag();
        height = std::max(height, memoTop + memoHeight);
        memo = "      <TvrMemoView Name=\"" + name + "T\" Left=\"" + IntToStr(memoLeft) + "\" Top=\"" +
               IntToStr(memoTop) + "\" Width=\"" + IntToStr(width - 10) + "\" Height=\"" + IntToStr(memoHeight) +
               "\" StretchMode=\"" + (growing ? "smActualHeight" : "smDontStretch") + "\" Text=\"" +
               Lines(text, lines) + "\"/>\n";
    }
    return "    <" + cls + " Name=\"" + name + "\" Left=\"0\" Top=\"" + IntToStr(top) + "\" Width=\"718\" Height=\"" +
           IntToStr(height) + "\" Stretched=\"" + (stretched ? "True" : "False") + "\" " + attrs + ">\n" + memo +
           "    </" + cls + ">\n";
}

// A layout's text from the choices: the bands in the order of their tops, as the engine links them.
String BuildLayout(TChoices& in) {
    // Pages of 40 to 160 mm: a page taller holds more of the same bands before it breaks.
    const int paperHeight = Fold(in.Range(40, 297), 40, 160);
    const int columns = in.Range(1, 3);
    const int columnWidth = columns > 1 ? in.Range(120, 718 / columns) : 718;
    String page;
    int top = 0;
    const auto next = [&top] { return top += 200; };
    // A text runs to twice the lines the page's room holds (about 4 mm a line) at most: taller
    // than the page all the same, without laying out and splitting lines no page shows more of.
    const int most = 2 * (paperHeight - 20) / 4 + 1;
    const auto lines = [&in, most] {
        const int count = in.Range(0, 3) == 0 ? in.Range(0, 90) : in.Range(0, 4);
        return std::min(most, count);
    };
    if (in.Flag()) page += Band(in, "TvrReportTitle", "Title1", next(), "", 600, lines(), "title");
    if (in.Flag()) {
        const bool child = in.Flag();
        const String onFirst = in.Yes();
        const int count = lines();
        page += Band(in, "TvrPageHeader", "PageHeader1", next(),
                     (child ? "Child=\"HeadChild1\" " : "") + String("PrintOnFirstPage=\"") + onFirst + "\"", 600,
                     count, "head");
        if (child) page += Band(in, "TvrChild", "HeadChild1", 9000, "", 600, lines(), "head child");
    }
    if (in.Flag()) page += Band(in, "TvrColumnHeader", "ColumnHeader1", next(), "", 600, lines(), "column head");
    const bool group = in.Flag();
    if (group) {
        const int divisor = in.Range(1, 6);
        const String reprint = in.Yes();
        const String keep = in.Yes();
        const int count = lines();
        page += Band(in, "TvrGroupHeader", "GroupHeader1", next(),
                     "Condition=\"Get('Line#') div " + IntToStr(divisor) + "\" ReprintOnNewPage=\"" + reprint +
                         "\" KeepTogether=\"" + keep + "\"",
                     600, count, "group [Line#]");
    }
    if (in.Flag()) {
        const String reprint = in.Yes();
        const int count = lines();
        page += Band(in, "TvrHeader", "Header1", next(), "ReprintOnNewPage=\"" + reprint + "\"", 600, count,
                     "header");
    }
    // The rows: their cells are as wide as a column of them.
    const bool child = in.Flag();
    const bool details = columns == 1 && in.Flag();
    const bool subreport = columns == 1 && !details && in.Flag();
    const int rowCount = Fold(in.Range(1, 30), 1, 12);
    const String allowSplit = in.Yes();
    const String keepChild = in.Yes();
    const String keepTogether = in.Yes();
    const String startNewPage = in.Yes();
    String rowAttrs = "RowCount=\"" + IntToStr(rowCount) + "\" AllowSplit=\"" + allowSplit + "\" KeepChild=\"" +
                      keepChild + "\" KeepTogether=\"" + keepTogether + "\" StartNewPage=\"" + startNewPage + "\"";
    if (columns > 1) {
        const int gap = in.Range(0, 20);
        rowAttrs += " Columns=\"" + IntToStr(columns) + "\" ColumnWidth=\"" + IntToStr(columnWidth) +
                    "\" ColumnGap=\"" + IntToStr(gap) + "\"";
    }
    if (child) rowAttrs += " Child=\"RowChild1\"";
    String rows = Band(in, "TvrMasterData", "MasterData1", next(), rowAttrs, std::min(columnWidth, 300), lines(),
                       "row [Line#]");
    const int rowsTop = top;
    if (subreport) {
        const String close = "    </TvrMasterData>\n";
        rows.insert(rows.size() - close.size(),
                    "      <TvrSubreport Name=\"Subreport1\" Left=\"400\" Top=\"" + IntToStr(in.Range(0, 40)) +
                        "\" Width=\"200\" Height=\"20\" Page=\"Page2\"/>\n");
    }
    page += rows;
    if (child)
        page += Band(in, "TvrChild", "RowChild1", 9100, "", std::min(columnWidth, 300), lines(), "child [Line#]");
    if (details) {
        const int detailRows = in.Range(1, 5);
        const String detailSplit = in.Yes();
        const int count = lines();
        page += Band(in, "TvrDetailData", "DetailData1", next(),
                     "RowCount=\"" + IntToStr(detailRows) + "\" AllowSplit=\"" + detailSplit + "\"", 500, count,
                     "detail [Line#]");
        if (in.Flag()) page += Band(in, "TvrFooter", "DetailFooter1", next(), "", 500, lines(), "details end");
    } else if (in.Flag()) {
        page += Band(in, "TvrFooter", "Footer1", next(), "", 600, lines(), "rows end");
    }
    if (group) page += Band(in, "TvrGroupFooter", "GroupFooter1", next(), "", 600, lines(), "group end");
    if (in.Flag()) page += Band(in, "TvrReportSummary", "Summary1", next(), "", 600, lines(), "summary");
    if (in.Flag()) page += Band(in, "TvrColumnFooter", "ColumnFooter1", next(), "", 600, lines(), "column foot");
    if (in.Flag()) {
        // Now and then taller than the page.
        const int count = in.Range(0, 3) == 0 ? in.Range(40, 120) : in.Range(1, 3);
        const int lineCount = std::min(most, count);
        page += Band(in, "TvrPageFooter", "PageFooter1", next(), "", 600, lineCount, "— [Page#] —");
    }
    // Detail rows under a row of cells (they go under the whole row), chosen last: an input that
    // ends before this choice builds what it built before the choice was there.
    if (columns > 1 && in.Flag()) {
        const int detailRows = in.Range(1, 5);
        const int count = lines();
        page += Band(in, "TvrDetailData", "DetailData1", rowsTop + 100, "RowCount=\"" + IntToStr(detailRows) + "\"",
                     std::min(columnWidth, 300), count, "detail [Line#]");
    }
    // A sum in the cells reaching 1 to 160 units past its column's right edge (wholly beyond it
    // where that is more than its width), chosen after all the others for the same reason.
    if (columns > 1 && in.Flag()) {
        const int width = in.Range(20, 120);
        const int past = in.Range(1, 160);
        // As high as the row's band, at most a unit: it reaches over no band below.
        const size_t rowsAt = page.find("<TvrMasterData Name=\"MasterData1\"");
        const size_t heightAt = page.find(" Height=\"", rowsAt) + 9;
        const int height = std::min(1, std::atoi(page.substr(heightAt, page.find('"', heightAt) - heightAt).c_str()));
        page.insert(page.find("    </TvrMasterData>\n", rowsAt),
                    "      <TvrMemoView Name=\"MasterData1Sum\" Left=\"" + IntToStr(columnWidth + past - width) +
                        "\" Top=\"0\" Width=\"" + IntToStr(width) + "\" Height=\"" + IntToStr(height) +
                        "\" HAlign=\"haRight\" Text=\"12.50\"/>\n");
    }
    // The column's width left unset (0: the band's width is divided among its columns) or wider
    // than the page leaves, chosen last for the same reason.
    if (columns > 1 && in.Flag()) {
        const String set = " ColumnWidth=\"" + IntToStr(columnWidth) + "\"";
        const int width = in.Flag() ? 0 : in.Range(718 / columns + 1, 900);
        page.replace(page.find(set), set.size(), " ColumnWidth=\"" + IntToStr(width) + "\"");
    }
    String text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TvrReport>\n"
                  "  <TvrReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"" +
                  IntToStr(paperHeight) + "\" PaperSize=\"256\" LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" "
                  "BottomMargin=\"10\">\n" + page + "  </TvrReportPage>\n";
    if (subreport) {
        const int subRows = Fold(in.Range(1, 8), 1, 4);
        const String subSplit = in.Yes();
        const int count = lines();
        text += "  <TvrReportPage Name=\"Page2\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n" +
                Band(in, "TvrMasterData", "SubRows1", 0,
                     "RowCount=\"" + IntToStr(subRows) + "\" AllowSplit=\"" + subSplit + "\"", 200, count,
                     "sub [Line#]") +
                "  </TvrReportPage>\n";
    }
    return text + "</TvrReport>\n";
}

// Where a run stops: past these many printed objects or prepared pages a layout only repeats
// what the pages before showed.
constexpr int MostPrintedObjects = 400, MostPages = 12;

// An object of a prepared page as the store holds it, with its band, in the page's coordinates.
struct TTextBox {
    const TvrComponent* Band;
    String Text;
    Extended Left, Top, Right, Bottom;
};

[[noreturn]] void BrokenRule(const String& what, int page, const TTextBox& box, const String& layout) {
    std::fprintf(stderr, "page %d: %s: %s \"%s\" at %.2f..%.2f across, %.2f..%.2f down\n%s\n", page + 1,
                 what.c_str(), box.Band->Name().c_str(), box.Text.c_str(), static_cast<double>(box.Left),
                 static_cast<double>(box.Right), static_cast<double>(box.Top), static_cast<double>(box.Bottom),
                 layout.c_str());
    std::abort();
}

[[noreturn]] void BrokenRule(const String& what, const String& layout) {
    std::fprintf(stderr, "%s\n%s\n", what.c_str(), layout.c_str());
    std::abort();
}

// Whether the report's error list has a line that begins with the name and holds the words.
bool Told(TvrReport& report, const String& name, const String& words) {
    const TStringList& errors = *report.ErrorList();
    for (int i = 0; i < errors.Count(); ++i)
        if (StartsStr(name + " ", errors[i]) && ContainsStr(errors[i], words)) return true;
    return false;
}

// The rows of a band the error list counts as printed on no page ("N 行未能打印"), or 0.
int RowsToldLeftOut(TvrReport& report, const String& name) {
    const TStringList& errors = *report.ErrorList();
    const String count = "，", rowsWord = " 行未能打印";
    for (int i = 0; i < errors.Count(); ++i) {
        const String& line = errors[i];
        const size_t end = line.rfind(rowsWord);
        if (!StartsStr(name + " ", line) || end == String::npos) continue;
        const size_t begin = line.rfind(count, end);
        if (begin != String::npos) return std::atoi(line.c_str() + begin + count.size());
    }
    return 0;
}

// The number a row's text begins with ("row 7", its first line), or 0 for another text.
int RowNumber(const String& text) {
    if (!StartsStr("row ", text)) return 0;
    return std::atoi(text.c_str() + 4);
}

// Each object of each page within the page, a band's above the page footer, a cell's within its
// column (or cut to it and named in the error list), a text over no other band's text. A kept
// group header is not the last band of a page whose next page goes on with its rows, and no row is
// left out when a later row was printed: the rows are all alike (but where a header printed again
// fills a page's room, the rows under it have none there, and the error list counts them).
// The pages are read as the store holds them, without building their objects.
void CheckPages(TvrReport& report, const String& layout) {
    auto* pages = dynamic_cast<TvrPreviewPages*>(report.PreparedPages());
    // Every page is one of the layout's first report page (the second is the subreport's).
    TvrReportPage* reportPage = nullptr;
    for (int i = 0; i < report.GetPagesCount() && !reportPage; ++i)
        reportPage = dynamic_cast<TvrReportPage*>(report.GetPage(i));
    if (!pages || !reportPage) return;
    const Extended height = (reportPage->PaperHeight() - reportPage->TopMargin - reportPage->BottomMargin) * 3.77953;
    const Extended width = (reportPage->PaperWidth() - reportPage->LeftMargin - reportPage->RightMargin) * 3.77953;
    constexpr Extended same = 0.01;
    // Where the engine's room for the page's own bands ends: above the page footer's room and the
    // column footer. The page footer's room is its height, at most what the page leaves under the
    // page header and column header and above the column footer, as the layout has them. It is
    // kept on every page: where the footer prints nothing (cut to a room that holds none of its
    // objects) and where the run stopped before the footer too.
    const auto layoutHeight = [reportPage](const meta::TClassInfo& cls) {
        Extended h = 0;
        for (TvrBand* b = reportPage->FindBand(cls); b; b = b->Child())
            h += b->Height();
        return h;
    };
    const Extended columnFooterHeight = layoutHeight(TvrColumnFooter::StaticClassInfo());
    const TvrBand* pageFooter = reportPage->FindBand(TvrPageFooter::StaticClassInfo());
    const Extended topBands =
        layoutHeight(TvrPageHeader::StaticClassInfo()) + layoutHeight(TvrColumnHeader::StaticClassInfo());
    const Extended leftForFooter = std::max<Extended>(height - topBands - columnFooterHeight, 0);
    const Extended footerRoom = pageFooter ? std::min(pageFooter->Height(), leftForFooter) : 0;
    const Extended bandRoomEnd = height - footerRoom - columnFooterHeight;
    // The layout's bands (the store's bands are the pages' own copies of them: known by name).
    auto* rows = dynamic_cast<TvrDataBand*>(report.FindObject("MasterData1"));
    auto* group = dynamic_cast<TvrGroupHeader*>(report.FindObject("GroupHeader1"));
    const bool cells = rows && rows->Columns > 1;
    const auto is = [](const TvrComponent* band, const char* name) { return band && band->Name() == name; };
    std::vector<TTextBox> texts;
    // The rows printed (by number), and the last band of the page before that is no footer.
    std::vector<int> printedRows;
    bool anyRow = false;
    const TvrComponent* lastOfPage = nullptr;
    TTextBox lastBox{};
    Extended lastRoomEnd = 0;
    int lastPage = -1;
    int pagesWithoutRoom = 0;
    for (int p = 0; p < pages->GetPageCount(); ++p) {
        texts.clear();
        Extended footerTop = height;
        const std::vector<TvrPreviewPages::TPlacedBand> placed = pages->PlacedBands(p);
        for (const TvrPreviewPages::TPlacedBand& band : placed)
            if (dynamic_cast<TvrPageFooter*>(band.Source)) footerTop = std::min(footerTop, band.Top);
        // Where the room of the page's own bands ends: at its column footer or page footer, or
        // above the room the engine keeps for them.
        Extended roomEnd = std::min(footerTop, bandRoomEnd);
        for (const TvrPreviewPages::TPlacedBand& band : placed)
            if (is(band.Source, "ColumnFooter1")) roomEnd = std::min(roomEnd, band.Top);
        bool rowOnPage = false;
        const TvrComponent* lowest = nullptr;
        TTextBox lowestBox{};
        for (const TvrPreviewPages::TPlacedBand& band : placed) {
            if (dynamic_cast<TvrNullBand*>(band.Source) || dynamic_cast<TvrOverlay*>(band.Source)) continue;
            const bool cell = cells && (is(band.Source, "MasterData1") || is(band.Source, "RowChild1"));
            const Extended bottom = dynamic_cast<const TvrPageFooter*>(band.Source) ? height : footerTop;
            for (const TvrPreviewPages::TPlacedBand::TBox& o : band.Objects) {
                const TTextBox box{band.Source, o.Source ? o.Source->Name() : String(), o.Left, o.Top,
                                   o.Left + o.Width, o.Top + o.Height};
                if (box.Top < -same || box.Bottom > bottom + same)
                    BrokenRule("an object below or above its room down the page (0.." + FloatToStr(bottom) + ")", p,
                               box, layout);
                if (box.Left < -same || box.Right > width + same)
                    BrokenRule("an object off the page's width (0.." + FloatToStr(width) + ")", p, box, layout);
                if (cell && (box.Left < band.Left - same || box.Right > band.Left + rows->CellWidth() + same))
                    BrokenRule("an object of a cell off its column (" + FloatToStr(band.Left) + ".." +
                                   FloatToStr(band.Left + rows->CellWidth()) + ")",
                               p, box, layout);
                if (dynamic_cast<TvrCustomMemoView*>(o.Source))
                    texts.push_back({band.Source, Trim(o.Text), box.Left, box.Top, box.Right, box.Bottom});
            }
            if (is(band.Source, "MasterData1")) rowOnPage = anyRow = true;
            // (The pages where a run stopped midway may leave headers out.)
            if (is(band.Source, "MasterData1") && !(report.Terminated && p >= MostPages - 1))
                for (const TvrPreviewPages::TPlacedBand::TBox& o : band.Objects)
                    if (const int row = RowNumber(Trim(o.Text)); row > 0) printedRows.push_back(row);
            // The last band down the page that is no footer (of two ending together, the later).
            const bool footer = dynamic_cast<TvrPageFooter*>(band.Source) || dynamic_cast<TvrColumnFooter*>(band.Source);
            if (!footer && (!lowest || band.Top + band.Height >= lowestBox.Bottom - same)) {
                lowest = band.Source;
                lowestBox = {band.Source, String(), band.Left, band.Top, band.Left + band.Width, band.Top + band.Height};
            }
        }
        // A kept group header at the foot of the page before, its rows going on on this one, unless
        // the header and the row's first band (a cell) fit on no page together (down from where the
        // row begins here to the end of the room the engine keeps for bands), or the header is cut
        // or goes on over this page, taller than the page's room.
        if (group && group->KeepTogether && is(lastOfPage, "GroupHeader1") && lastPage == p - 1 && rowOnPage &&
            !Told(report, group->Name(), "高于页面的空间")) {
            // (A row of cells goes with its child bands: its first cell is as high as they reach. A
            // band of a fixed height printed lower than the layout has it was cut to the room there,
            // and so was a cell whose child band printed nothing: taller than the room, it fits with
            // no header.)
            auto* child = cells ? dynamic_cast<TvrBand*>(report.FindObject("RowChild1")) : nullptr;
            const TvrPreviewPages::TPlacedBand* first = nullptr;
            Extended childHeight = 0;
            bool childPlaced = false;
            for (const TvrPreviewPages::TPlacedBand& band : placed) {
                if (is(band.Source, "MasterData1")) {
                    if (first) break;
                    first = &band;
                } else if (first && child && is(band.Source, "RowChild1") && std::abs(band.Left - first->Left) < same) {
                    childHeight = std::max(childHeight, band.Top + band.Height - first->Top - first->Height);
                    childPlaced = true;
                }
            }
            const Extended rowTop = first->Top;
            const Extended rowHeight = (rows->Stretched ? first->Height : std::max(first->Height, rows->Height())) +
                                       (!child || child->Stretched ? childHeight : std::max(childHeight, child->Height()));
            // A stretched row printed lower than where one of its texts begins, where the error list
            // names the rows cut to the room, was cut as well (it stretches to hold each text, and
            // so it was taller than the room there).
            Extended textsTop = 0;
            for (const TvrComponent* o : rows->Children())
                if (dynamic_cast<const TvrCustomMemoView*>(o)) textsTop = std::max(textsTop, o->Top());
            const bool cut = (child && !childPlaced) ||
                             (rows->Stretched && first->Height < textsTop - same &&
                              Told(report, rows->Name(), "高于页面的空间"));
            // (A row that fills the room there is cut, taller than any: it had a page of its own. A
            // header that fills its page's room to the end goes on over the next.)
            if (!cut && lastBox.Bottom - lastBox.Top + rowHeight <= roomEnd - rowTop + same &&
                rowHeight < roomEnd - rowTop - same && lastBox.Bottom < lastRoomEnd - same)
                BrokenRule("a kept group header alone at the page's foot, its row on the next page", p - 1, lastBox,
                           layout);
        }
        // A page the bands printed at the top of every page (a header printed again) fill to the
        // end of the room, where no row printed: the rows have no room under them there.
        if (!rowOnPage && lowest && lowestBox.Bottom >= roomEnd - same &&
            (is(lowest, "GroupHeader1") || is(lowest, "Header1") || is(lowest, "ColumnHeader1") ||
             is(lowest, "PageHeader1") || is(lowest, "HeadChild1")))
            ++pagesWithoutRoom;
        lastOfPage = lowest;
        lastBox = lowestBox;
        lastRoomEnd = roomEnd;
        lastPage = p;
        for (size_t i = 0; i < texts.size(); ++i) {
            const TTextBox& a = texts[i];
            for (size_t k = i + 1; k < texts.size(); ++k) {
                const TTextBox& b = texts[k];
                if (a.Band == b.Band || a.Text.empty() || b.Text.empty()) continue;
                if (a.Left < b.Right - same && b.Left < a.Right - same && a.Top < b.Bottom - same &&
                    b.Top < a.Bottom - same)
                    BrokenRule("a text over " + b.Band->Name() + " \"" + b.Text + "\"", p, a, layout);
            }
        }
    }
    // A sum reaching past its column is named in the error list once a row printed (kept within
    // the column, or within the page where the column reaches past it).
    if (TvrComponent* sum = report.FindObject("MasterData1Sum");
        sum && cells && anyRow && sum->Left() + sum->Width() > rows->CellWidth() + same &&
        !Told(report, sum->Name(), "栏") && !Told(report, sum->Name(), "页面的宽度"))
        BrokenRule("MasterData1Sum reaches past its column and the error list does not say so: " +
                       report.ErrorList()->Text(),
                   layout);
    // No row left out before a row that printed, unless the rows had no room at all under the
    // bands printed at a page's top (a header printed again filling the room), and the error list
    // counts at least the rows left out.
    std::sort(printedRows.begin(), printedRows.end());
    printedRows.erase(std::unique(printedRows.begin(), printedRows.end()), printedRows.end());
    const int leftOut = printedRows.empty() ? 0 : printedRows.back() - static_cast<int>(printedRows.size());
    if (leftOut > 0 && pagesWithoutRoom > 0 && RowsToldLeftOut(report, rows->Name()) >= leftOut) return;
    for (size_t i = 0; i < printedRows.size(); ++i)
        if (printedRows[i] != static_cast<int>(i) + 1)
            BrokenRule("row " + IntToStr(static_cast<int>(i) + 1) + " left out, row " + IntToStr(printedRows[i]) +
                           " printed: " + report.ErrorList()->Text(),
                       layout);
}

// One report for every run: making one (its script's bindings) takes longer than most runs. A run
// reads its layout into it and empties it again at its end, so that each starts from an empty
// report and frees what it made.
TvrReport& SharedReport() {
    static const std::unique_ptr<TvrReport> report = NewFuzzReport();
    return *report;
}

int PrintedObjects = 0;

} // namespace

ORV_FUZZ_TARGET(bandlayout) {
    TChoices in(data, size);
    const String layout = BuildLayout(in);
    TvrReport& report = SharedReport();
    TScopeExit empty([&report] {
        report.Clear();
        report.ReportScript()->ClearItems(&report);
        report.ExpressionCache()->Clear();
        report.PreparedPages()->ClearAll();
        report.ErrorList()->Clear();
    });
    MakeFuzzReportHeadless(report);
    TMemoryStream text;
    text.WriteBuffer(layout.data(), static_cast<Int64>(layout.size()));
    text.SetPosition(0);
    report.LoadFromStream(text);
    PrintedObjects = 0;
    report.OnBeforePrint = [&report](TvrReportComponent*) {
        if (++PrintedObjects > MostPrintedObjects || report.PreparedPages()->GetPageCount() > MostPages)
            report.Terminated = true;
    };
    report.PrepareReport();
    CheckPages(report, layout);
}
