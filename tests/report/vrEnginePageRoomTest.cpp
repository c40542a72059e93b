// Every text inside its page: rows of cells with child bands, and rows that the bands every page
// repeats (page header, column header, a header printed again, a page footer) leave too little
// room. Each prepared page's texts lie above its footer and over no other band's text; a row that
// cannot fit on any page is cut to its room and named once in the report's error list.
#include "vrEngineFixture.h"

#include "report/vrClassMemo.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// A4 with 10 mm margins: the printable height and width.
constexpr Extended PrintableHeight = 1046.92981, PrintableWidth = 718.1107;

String NumberedLines(const String& Prefix, int Count) {
    String text;
    for (int i = 1; i <= Count; ++i)
        text += (text.empty() ? "" : "&#13;&#10;") + Prefix + IntToStr(i);
    return text;
}

// A stretched band of that class with one text object of that width, as high as its lines.
String GrowingBand(const String& Cls, const String& Name, Extended Top, const String& BandAttrs, Extended Width,
                   const String& Text) {
    return "    <" + Cls + " Name=\"" + Name + "\" Left=\"0\" Top=\"" + FloatToStr(Top) +
           "\" Width=\"718\" Height=\"20\" Stretched=\"True\" " + BandAttrs + ">\n      <TvrMemoView Name=\"" +
           Name + "Memo\" Left=\"0\" Top=\"0\" Width=\"" + FloatToStr(Width) +
           "\" Height=\"20\" StretchMode=\"smActualHeight\" Text=\"" + Text + "\"/>\n    </" + Cls + ">\n";
}

const String NumberedFooter = BandXml("TvrPageFooter", "PageFooter1", 1100, 30, "— [Page#] —");

// A text object of a prepared page, placed on the page.
struct TPlacedText {
    String Band, Text;
    Extended Left, Top, Right, Bottom;
};

struct TRoomCase {
    const char* Name;
    String Content;
    int Rows;                    // rows of MasterData1 in the layout
    std::vector<String> Told;    // the bands the error list names
    int Pages;                   // prepared pages
    String OtherPages = String(); // the layout's pages after Page1 (a subreport's)
    // Each page holds a row, and a header or group header stands on no page without a row below
    // it there.
    bool RowUnderEveryHeader = false;
};

// A subreport's page of rows of that height, each with one text.
String SubreportPage(int Rows, Extended Height) {
    return "  <TvrReportPage Name=\"Page2\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n" +
           BandXml("TvrMasterData", "SubRows1", 0, Height, "sub [Line#]", "RowCount=\"" + IntToStr(Rows) + "\"") +
           "  </TvrReportPage>\n";
}

// Rows of MasterData1 of that height, each with one text and, beside it, a subreport of Page2.
String RowsWithSubreport(Extended Top, Extended Height, Extended SubreportTop, const String& Extra) {
    return "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"" + FloatToStr(Top) +
           "\" Width=\"718\" Height=\"" + FloatToStr(Height) + "\" " + Extra +
           ">\n      <TvrMemoView Name=\"MasterData1Memo\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"" +
           FloatToStr(Height) + "\" Text=\"第[Line#]行\"/>\n      <TvrSubreport Name=\"Subreport1\" Left=\"400\" Top=\"" +
           FloatToStr(SubreportTop) + "\" Width=\"200\" Height=\"20\" Page=\"Page2\"/>\n    </TvrMasterData>\n";
}

// Rows of cells of that height in columns (Attrs: Columns, ColumnWidth, ColumnGap), each with one
// text of that width at the cell's left edge.
String CellRows(int Rows, Extended Height, const String& Attrs, Extended TextWidth) {
    return "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"" +
           FloatToStr(Height) + "\" RowCount=\"" + IntToStr(Rows) + "\" " + Attrs +
           ">\n      <TvrMemoView Name=\"MasterData1Memo\" Left=\"0\" Top=\"0\" Width=\"" + FloatToStr(TextWidth) +
           "\" Height=\"" + FloatToStr(Height) + "\" Text=\"第[Line#]行\"/>\n    </TvrMasterData>\n";
}

class EnginePageRoom : public EngineTest {
protected:
    std::vector<TPlacedText> PlacedTexts(int Page) {
        std::vector<TPlacedText> out;
        for (TvrComponent* band : Pages()->GetPreparedPage(Page)->Children())
            for (TvrComponent* o : band->Children())
                if (auto* m = dynamic_cast<TvrCustomMemoView*>(o))
                    out.push_back({band->Name(), Trim(WideToUtf8(m->Text())), band->Left() + o->Left(),
                                   band->Top() + o->Top(), band->Left() + o->Left() + o->Width(),
                                   band->Top() + o->Top() + o->Height()});
        return out;
    }
    // The bands the error list names as cut to their room, and its other lines whole.
    std::vector<String> Told() {
        std::vector<String> bands;
        for (int i = 0; i < Report->ErrorList()->Count(); ++i) {
            const String line = (*Report->ErrorList())[i];
            bands.push_back(ContainsStr(line, "高于页面的空间") ? line.substr(0, line.find(' ')) : line);
        }
        return bands;
    }
};

// The layouts a layout-building fuzzer printed off their pages.
TEST_F(EnginePageRoom, EveryTextLiesInsideItsPageOverNoOtherText) {
    const TRoomCase cases[] = {
        // Two columns of stretched rows, each with a stretched child band: row 3 ran below the
        // page, its child opened a page of its own, and the second column's child lay over the
        // first's.
        {"columns with child bands",
         GrowingBand("TvrMasterData", "MasterData1", 100,
                     "RowCount=\"4\" Columns=\"2\" ColumnWidth=\"300\" AllowSplit=\"True\" Child=\"Child1\"", 280,
                     "row [Line#]&#13;&#10;" + NumberedLines("line ", 40)) +
             GrowingBand("TvrChild", "Child1", 200, "", 280, "child [Line#]&#13;&#10;" + NumberedLines("note ", 10)),
         4, {}, 2},
        // Page header and column header leave 36.9 units above the footer for rows of 60: every
        // row printed over the footer on a page of its own, told nowhere.
        {"header and column header leave less room than a row",
         BandXml("TvrPageHeader", "PageHeader1", 0, 500, "head") +
             BandXml("TvrColumnHeader", "ColumnHeader1", 520, 480, "columns") +
             BandXml("TvrMasterData", "MasterData1", 1020, 60, "第[Line#]行", "RowCount=\"6\"") + NumberedFooter,
         6, {"MasterData1"}, 6},
        // A header printed again under a 600-unit page header leaves 116.9 units for rows of 130.
        {"repeated header under a tall page header",
         BandXml("TvrPageHeader", "PageHeader1", 0, 600, "head") +
             BandXml("TvrHeader", "Header1", 620, 300, "header", "ReprintOnNewPage=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 940, 130, "第[Line#]行", "RowCount=\"5\"") + NumberedFooter,
         5, {"MasterData1"}, 6},
        // A page footer taller than the page: it takes the room below the page header (which
        // printed on no page, named as the band too tall), and the rows, drawn over it at the
        // page's top, have none.
        {"page footer taller than the page",
         BandXml("TvrPageHeader", "PageHeader1", 0, 24, "head") +
             BandXml("TvrMasterData", "MasterData1", 100, 40, "第[Line#]行", "RowCount=\"20\"") +
             BandXml("TvrPageFooter", "PageFooter1", 300, 1200, "— [Page#] —"),
         0, {"MasterData1"}, 1},
        // A stretched page header filling the page is cut; the rows after it went onto and below
        // the footer, page after page.
        {"stretched page header filling the page",
         GrowingBand("TvrPageHeader", "PageHeader1", 0, "", 300, NumberedLines("head ", 80)) +
             BandXml("TvrMasterData", "MasterData1", 100, 40, "第[Line#]行", "RowCount=\"5\"") + NumberedFooter,
         0, {"MasterData1", "PageHeader1"}, 1},
        // A row near the page's foot whose subreport's row does not fit beside it: the subreport
        // broke the page at its own place, and the column footer went there, over the row.
        {"subreport breaking the page beside its row",
         BandXml("TvrHeader", "Header1", 0, 600, "header") + RowsWithSubreport(700, 300, 10, "RowCount=\"1\"") +
             BandXml("TvrColumnFooter", "ColumnFooter1", 1050, 30, "column foot") + NumberedFooter,
         1, {}, 2, SubreportPage(1, 400)},
        // A group kept together whose row's subreport has no room beside the row moves to the next
        // page: the subreport went on there at the top of the page, beside the moved group, over
        // its header's text.
        {"kept group moved by its row's subreport",
         BandXml("TvrReportTitle", "Title1", 0, 930, "title") +
             GrowingBand("TvrGroupHeader", "GroupHeader1", 940, "Condition=\"1\" KeepTogether=\"True\"", 718,
                         "group") +
             RowsWithSubreport(970, 40, 0, "RowCount=\"1\"") +
             BandXml("TvrGroupFooter", "GroupFooter1", 1020, 20, "group end") + NumberedFooter,
         1, {}, 2, SubreportPage(1, 100)},
        // A group kept together whose next row starts a page of its own breaks the page; the
        // next page's headers leave the group no room, and it goes back where it was: the column
        // footer, placed under what stayed without the group, lay over the group's row.
        {"kept group put back above the column footer",
         BandXml("TvrReportTitle", "Title1", 0, 20, "title") +
             BandXml("TvrPageHeader", "PageHeader1", 40, 400, "head", "PrintOnFirstPage=\"False\"") +
             BandXml("TvrHeader", "Header1", 460, 300, "header", "ReprintOnNewPage=\"True\"") +
             BandXml("TvrGroupHeader", "GroupHeader1", 740, 20, "group", "Condition=\"1\" KeepTogether=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 780, 280, "第[Line#]行", "RowCount=\"2\" StartNewPage=\"True\"") +
             BandXml("TvrColumnFooter", "ColumnFooter1", 1100, 30, "column foot") + NumberedFooter,
         2, {}, 2},
        // A group kept together whose row's subreport breaks the page from within the row: the
        // group was taken for only as high as the place the subreport had reached, moved under the
        // next page's header and ran below the page's room.
        {"kept group moved from within its row's subreport",
         BandXml("TvrReportTitle", "Title1", 0, 300, "title") +
             BandXml("TvrPageHeader", "PageHeader1", 320, 800, "head", "PrintOnFirstPage=\"False\"") +
             BandXml("TvrGroupHeader", "GroupHeader1", 1140, 20, "group", "Condition=\"1\" KeepTogether=\"True\"") +
             RowsWithSubreport(1180, 300, 10, "RowCount=\"1\"") + NumberedFooter,
         1, {"SubRows1"}, 2, SubreportPage(1, 800)},
        // A row of cells whose child band does not fit below it moves to the next page, whose
        // header leaves it less room than it takes: it went there all the same, below the room.
        {"row of cells moved to a page with less room",
         BandXml("TvrReportTitle", "Title1", 0, 20, "title") +
             BandXml("TvrPageHeader", "PageHeader1", 40, 800, "head", "PrintOnFirstPage=\"False\"") +
             BandXml("TvrMasterData", "MasterData1", 860, 300, "row [Line#]",
                     "RowCount=\"1\" Columns=\"2\" ColumnWidth=\"300\" Child=\"Child1\"") +
             BandXml("TvrChild", "Child1", 1180, 800, "child [Line#]") + NumberedFooter,
         1, {"Child1"}, 2},
        // A row printed in parts whose rest finds no room under the group header printed again on
        // the next page: its subreport ran there from the top of the row's part on the page
        // before, over the header.
        {"subreport of a row whose rest had no room",
         GrowingBand("TvrGroupHeader", "GroupHeader1", 0, "Condition=\"1\" ReprintOnNewPage=\"True\"", 718,
                     NumberedLines("group ", 80)) +
             "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"20\" "
             "Stretched=\"True\" RowCount=\"1\" AllowSplit=\"True\">\n      <TvrMemoView Name=\"MasterData1Memo\" "
             "Left=\"0\" Top=\"0\" Width=\"300\" Height=\"20\" StretchMode=\"smActualHeight\" Text=\"第[Line#]行&#13;&#10;" +
             NumberedLines("line ", 70) +
             "\"/>\n      <TvrSubreport Name=\"Subreport1\" Left=\"400\" Top=\"0\" Width=\"200\" Height=\"20\" "
             "Page=\"Page2\"/>\n    </TvrMasterData>\n" + NumberedFooter,
         1, {"GroupHeader1", "MasterData1", "SubRows1"}, 3, SubreportPage(1, 40)},
        // Rows of cells with detail rows, or a footer after each row: they printed at the row's
        // top, over its cells.
        {"detail rows under a row of cells",
         BandXml("TvrMasterData", "MasterData1", 100, 40, "第[Line#]行", "RowCount=\"3\" Columns=\"2\" ColumnWidth=\"300\"") +
             BandXml("TvrDetailData", "DetailData1", 200, 20, "detail [Line#]", "RowCount=\"2\""),
         3, {}, 1},
        {"a footer after each row of cells",
         BandXml("TvrMasterData", "MasterData1", 100, 40, "第[Line#]行",
                 "RowCount=\"3\" Columns=\"2\" ColumnWidth=\"300\" FooterAfterEach=\"True\"") +
             BandXml("TvrFooter", "Footer1", 200, 20, "foot"),
         3, {}, 1},
        // Three cells of 239 units a row with gaps of 20 on a page 718 units wide: the third cell
        // stood at 518..757, off the page's right edge. Two go side by side, the third opens the
        // next row.
        {"cells a row wider than the page",
         "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"40\" "
         "RowCount=\"7\" Columns=\"3\" ColumnWidth=\"239\" ColumnGap=\"20\">\n      <TvrMemoView "
         "Name=\"MasterData1Memo\" Left=\"5\" Top=\"0\" Width=\"229\" Height=\"40\" Text=\"第[Line#]行\"/>\n"
         "    </TvrMasterData>\n",
         7, {"MasterData1 的 3 栏排不下页面的宽度，每行印 2 栏"}, 1},
        // Three or two columns and no column width set (the designer's default): each cell was
        // 0 units wide, its text cut to nothing, and the error list said it was kept in its column.
        // The band's width is divided among its columns.
        {"three columns without a width", CellRows(7, 300, "Columns=\"3\"", 229), 7, {}, 1},
        {"two columns without a width, with a gap", CellRows(7, 300, "Columns=\"2\" ColumnGap=\"20\"", 340), 7, {},
         2},
        {"two columns without a width, their text wider", CellRows(4, 300, "Columns=\"2\"", 500), 4,
         {"MasterData1Memo 超出所在栏的宽度，已收在栏内"}, 1},
        // Columns wider than the page leaves: they printed one fewer a row than the page holds of
        // their texts, without a word. They go side by side as drawn where the texts fit.
        {"columns reaching past the page, their texts within it",
         CellRows(7, 300, "Columns=\"3\" ColumnWidth=\"300\"", 100), 7, {}, 1},
        {"two columns a hair too wide", CellRows(4, 600, "Columns=\"2\" ColumnWidth=\"359.1\"", 350), 4, {}, 2},
        {"columns whose texts do not fit across", CellRows(7, 300, "Columns=\"3\" ColumnWidth=\"300\"", 280), 7,
         {"MasterData1 的 3 栏排不下页面的宽度，每行印 2 栏"}, 2},
        // A column wider than the page: its texts ran past the page's edge, told nowhere.
        {"a column wider than the page", CellRows(4, 300, "Columns=\"2\" ColumnWidth=\"800\"", 780), 4,
         {"MasterData1 的 2 栏排不下页面的宽度，每行印 1 栏", "MasterData1Memo 超出页面的宽度，已收在页面内"}, 2},
        // A page header and footer, a group kept together and rows that may split, each nearly as
        // tall as the page's room: a group's header moved on with its block was left alone on a
        // page, its row beginning on the next (and the first group's moving left the first page
        // empty).
        {"kept group header over rows that split",
         BandXml("TvrPageHeader", "PageHeader1", 0, 30, "head") +
             BandXml("TvrGroupHeader", "GroupHeader1", 100, 40, "Group [Line#]",
                     "Condition=\"(Get('Line#') + 1) div 2\" KeepTogether=\"True\"") +
             GrowingBand("TvrMasterData", "MasterData1", 200, "RowCount=\"5\" AllowSplit=\"True\"", 300,
                         "第[Line#]行&#13;&#10;" + NumberedLines("line ", 62)) +
             NumberedFooter,
         5, {}, 7, String(), true},
        // A header printed again on every page over rows that start a page each, taller than a page:
        // a row's rest filled a page to its foot, and the next row broke a page that held only
        // the header printed again.
        {"rows starting pages under a header printed again",
         BandXml("TvrPageHeader", "PageHeader1", 0, 30, "head") +
             BandXml("TvrHeader", "Header1", 100, 30, "header", "ReprintOnNewPage=\"True\"") +
             GrowingBand("TvrMasterData", "MasterData1", 200,
                         "RowCount=\"3\" AllowSplit=\"True\" StartNewPage=\"True\"", 300,
                         "第[Line#]行&#13;&#10;" + NumberedLines("line ", 70)) +
             NumberedFooter,
         3, {}, 6, String(), true},
        // A kept group header over a row of cells that does not fit under it: header and row fit on
        // a page together, but not under the header printed again there. The header's block moved
        // on with the row all the same, and the row was cut to the room left under it; it stays
        // where it is, and the row prints whole on the next page.
        {"kept header over cells under a header printed again",
         BandXml("TvrHeader", "Header1", 0, 300, "header", "ReprintOnNewPage=\"True\"") +
             BandXml("TvrGroupHeader", "GroupHeader1", 320, 200, "group", "Condition=\"1\" KeepTogether=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 540, 600, "第[Line#]行",
                     "RowCount=\"2\" Columns=\"2\" ColumnWidth=\"300\"") +
             NumberedFooter,
         2, {}, 2},
        // A kept group header over a row taller than the page whose text begins lower than the room
        // left under the header: the header moved on with the row to the next page, where the row
        // found no more room under it, and was left out ("1 行未能打印") though the next row printed
        // from a page's top. The row goes on to the next page.
        {"kept header over a row beginning below its room",
         BandXml("TvrColumnHeader", "ColumnHeader1", 0, 300, "columns") +
             BandXml("TvrHeader", "Header1", 320, 20, "header") +
             BandXml("TvrGroupHeader", "GroupHeader1", 360, 300, "group [Line#]",
                     "Condition=\"Get('Line#') div 5\" KeepTogether=\"True\"") +
             "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"700\" Width=\"718\" Height=\"40\" "
             "Stretched=\"True\" RowCount=\"2\">\n      <TvrMemoView Name=\"MasterData1Memo\" Left=\"0\" "
             "Top=\"400\" Width=\"300\" Height=\"20\" StretchMode=\"smActualHeight\" Text=\"第[Line#]行&#13;&#10;" +
             NumberedLines("line ", 60) + "\"/>\n    </TvrMasterData>\n" +
             BandXml("TvrColumnFooter", "ColumnFooter1", 800, 40, "column foot"),
         2, {}, 6},
        // Rows kept together whose block begins the page (the header before it, taller than the
        // room, printed nothing there) under a group header that leaves the first row too little
        // room: the row may not split, and it was cut to that room, where none of its text fits,
        // and every row of the block with it ("3 行未能打印"). It splits under the header now.
        {"rows kept together under the group header beginning their block",
         BandXml("TvrReportTitle", "Title1", 0, 100, "title") +
             BandXml("TvrColumnHeader", "ColumnHeader1", 120, 700, "columns") +
             "    <TvrHeader Name=\"Header1\" Left=\"0\" Top=\"840\" Width=\"718\" Height=\"600\">\n"
             "      <TvrMemoView Name=\"Header1Memo\" Left=\"0\" Top=\"400\" Width=\"300\" Height=\"20\" "
             "Text=\"header\"/>\n    </TvrHeader>\n" +
             BandXml("TvrGroupHeader", "GroupHeader1", 1460, 200, "group [Line#]", "Condition=\"Get('Line#') div 3\"") +
             "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"1700\" Width=\"718\" Height=\"300\" "
             "RowCount=\"3\" KeepTogether=\"True\">\n      <TvrMemoView Name=\"MasterData1Memo\" Left=\"0\" "
             "Top=\"150\" Width=\"300\" Height=\"100\" Text=\"第[Line#]行&#13;&#10;line 1&#13;&#10;line 2\"/>\n"
             "    </TvrMasterData>\n",
         3, {"Header1"}, 5},
        // A row that may split, none of which fits at the page's foot, whose text's box is lower
        // than a line of it: on the next page, which holds the whole row, the text's box left in
        // the room took no line, and the row was left out ("1 行未能打印") while the next one,
        // placed whole, printed. It prints whole there now.
        {"a row whose text's box is lower than its line",
         BandXml("TvrPageHeader", "PageHeader1", 0, 1000, "head") +
             "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"1020\" Width=\"718\" Height=\"40\" "
             "RowCount=\"3\" AllowSplit=\"True\">\n      <TvrMemoView Name=\"MasterData1Memo\" Left=\"0\" "
             "Top=\"33\" Width=\"300\" Height=\"7\" Text=\"第[Line#]行\"/>\n    </TvrMasterData>\n",
         3, {}, 3},
        // The page header and a header printed again leave the rows no room at all: every row is
        // left out, and the error list says how many.
        {"repeated bands leaving the rows no room",
         BandXml("TvrPageHeader", "PageHeader1", 0, 600, "head") +
             BandXml("TvrHeader", "Header1", 620, 440, "header", "ReprintOnNewPage=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 1080, 40, "第[Line#]行", "RowCount=\"12\"") + NumberedFooter,
         0, {"Header1", "MasterData1"}, 2},
        // The same over rows of cells that start a page each, with detail rows: the header printed
        // again above a detail row, the last band stretched, was taken for the band breaking the
        // page and left out on the page the next row opened, where that row printed though the
        // first had not.
        {"repeated header over rows of cells starting pages",
         BandXml("TvrPageHeader", "PageHeader1", 0, 600, "head") +
             BandXml("TvrHeader", "Header1", 620, 300, "header", "ReprintOnNewPage=\"True\"") +
             "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"940\" Width=\"718\" Height=\"200\" "
             "RowCount=\"3\" Columns=\"2\" ColumnWidth=\"300\" StartNewPage=\"True\">\n      <TvrMemoView "
             "Name=\"MasterData1Memo\" Left=\"0\" Top=\"150\" Width=\"280\" Height=\"40\" Text=\"第[Line#]行\"/>\n"
             "    </TvrMasterData>\n" +
             BandXml("TvrDetailData", "DetailData1", 1160, 100, "detail [Line#]", "RowCount=\"2\"") + NumberedFooter,
         0, {"MasterData1"}, 7},
        // A column header under the page header of every page but the first, taller than the room
        // left it there, its text below that room: cut to nothing it took no room there, and the
        // rows of cells, cut to the room under it on the first page, printed whole on the next
        // ones. It takes the room it is cut to, and no row prints.
        {"column header taller than its room after the first page",
         BandXml("TvrPageHeader", "PageHeader1", 0, 500, "head", "PrintOnFirstPage=\"False\"") +
             "    <TvrColumnHeader Name=\"ColumnHeader1\" Left=\"0\" Top=\"20\" Width=\"718\" Height=\"600\">\n"
             "      <TvrMemoView Name=\"ColumnHeader1Memo\" Left=\"0\" Top=\"560\" Width=\"300\" Height=\"30\" "
             "Text=\"columns\"/>\n    </TvrColumnHeader>\n" +
             "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"40\" Width=\"718\" Height=\"480\" "
             "RowCount=\"4\" Columns=\"2\" ColumnWidth=\"300\">\n      <TvrMemoView "
             "Name=\"MasterData1Memo\" Left=\"0\" Top=\"440\" Width=\"280\" Height=\"30\" Text=\"第[Line#]行\"/>\n      <TvrMemoView "
             "Name=\"MasterData1Top\" Left=\"0\" Top=\"0\" Width=\"280\" Height=\"20\" Text=\"line 0\"/>\n"
             "    </TvrMasterData>\n" + BandXml("TvrColumnFooter", "ColumnFooter1", 1100, 30, "column foot"),
         0, {"ColumnHeader1", "MasterData1"}, 2},
        // A kept group header with no object over rows of cells it fits on no page with, under a
        // page header every page but the first prints: printed again it took the room it was cut
        // to whole, and the first group's rows found none ("3 行未能打印"); the next group's header,
        // printed in parts, took none, and its rows printed from the page's top. It takes its room
        // there too: no row prints, and the error list says so.
        {"kept header with no object over rows of cells",
         BandXml("TvrPageHeader", "PageHeader1", 0, 640, "head", "PrintOnFirstPage=\"False\"") +
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"660\" Width=\"718\" Height=\"550\" "
             "Condition=\"Get('Line#') div 3\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"/>\n" +
             "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"1220\" Width=\"718\" Height=\"970\" "
             "RowCount=\"6\" Columns=\"3\" ColumnWidth=\"230\" ColumnGap=\"10\">\n      <TvrMemoView "
             "Name=\"MasterData1Memo\" Left=\"0\" Top=\"260\" Width=\"220\" Height=\"380\" Text=\"第[Line#]行\"/>\n"
             "    </TvrMasterData>\n" +
             "    <TvrGroupFooter Name=\"GroupFooter1\" Left=\"0\" Top=\"2200\" Width=\"718\" Height=\"0\"/>\n" +
             NumberedFooter,
         3, {"GroupHeader1", "MasterData1"}, 3},
        // A kept group header beginning the page's own bands over a row of cells taller than the
        // room the page header leaves, its text below the room left under the header: the row was
        // cut there "as on the next page", and printed nothing but its box. The next page leaves
        // it the header's room more, its text in it: it goes on alone (header and row fit on no
        // page together).
        {"kept header over cells whose text lies below the room under it",
         BandXml("TvrPageHeader", "PageHeader1", 0, 800, "head") +
             BandXml("TvrGroupHeader", "GroupHeader1", 820, 150, "group", "Condition=\"1\" KeepTogether=\"True\"") +
             "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"1000\" Width=\"718\" Height=\"250\" "
             "RowCount=\"2\" Columns=\"2\" ColumnWidth=\"300\">\n      <TvrMemoView "
             "Name=\"MasterData1Memo\" Left=\"0\" Top=\"100\" Width=\"280\" Height=\"40\" Text=\"第[Line#]行\"/>\n"
             "    </TvrMasterData>\n" + NumberedFooter,
         2, {"MasterData1"}, 2},
        // A kept group, printed again on every page, whose detail rows' footer does not fit under
        // them: the page break put the block back (it fits on a page with the footer, not under
        // the headers printed again), and the group header, which the page's opening printed as
        // the footer kept with the block prints it, printed there once more: it took its room
        // twice, and the footer, which fits under it, was cut to nothing.
        {"footer under a kept group put back, its header printed again",
         BandXml("TvrReportTitle", "Title1", 0, 20, "title") + BandXml("TvrPageHeader", "PageHeader1", 40, 400, "head") +
             BandXml("TvrGroupHeader", "GroupHeader1", 460, 100, "group",
                     "Condition=\"1\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 580, 100, "第[Line#]行", "RowCount=\"1\"") +
             BandXml("TvrDetailData", "DetailData1", 700, 100, "detail [Line#]", "RowCount=\"2\"") +
             BandXml("TvrFooter", "Footer1", 820, 480, "details end") + NumberedFooter,
         1, {}, 2},
        // The page header's child band, cut to a room that holds none of its text, takes that room
        // whole on every page: the rows have none. Where a kept group's header moved on to such a
        // page (with nothing of it printed), printing went on under the last band the page held,
        // the page header, and the group's first row printed in the child's room.
        {"kept header moved under a child band cut to nothing",
         BandXml("TvrReportTitle", "Title1", 0, 100, "title") +
             BandXml("TvrPageHeader", "PageHeader1", 120, 800, "head", "Child=\"HeadChild1\"") +
             "    <TvrChild Name=\"HeadChild1\" Left=\"0\" Top=\"940\" Width=\"718\" Height=\"300\">\n"
             "      <TvrMemoView Name=\"HeadChild1Memo\" Left=\"0\" Top=\"250\" Width=\"300\" Height=\"40\" "
             "Text=\"head child\"/>\n    </TvrChild>\n" +
             BandXml("TvrGroupHeader", "GroupHeader1", 1260, 93, "group",
                     "Condition=\"Get('Line#') div 2\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 1380, 40, "第[Line#]行", "RowCount=\"4\"") +
             "    <TvrGroupFooter Name=\"GroupFooter1\" Left=\"0\" Top=\"1440\" Width=\"718\" Height=\"0\"/>\n",
         0, {"GroupHeader1", "HeadChild1", "MasterData1"}, 3},
        // A group header printed again, taller than the page, whose text is at its top: printed
        // first it took the room of its text, the empty rest of it none, and two rows printed
        // under it; printed again it was cut to the page's room and took that room whole, and
        // the rows after found none (cut to nothing, told). It takes the room of its text there
        // too.
        {"group header printed again, its empty rest taller than the page",
         "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"0\" Width=\"718\" Height=\"1100\" "
         "Condition=\"1\" ReprintOnNewPage=\"True\">\n      <TvrMemoView Name=\"GroupHeader1Memo\" Left=\"0\" "
         "Top=\"0\" Width=\"300\" Height=\"40\" Text=\"group\"/>\n    </TvrGroupHeader>\n" +
             BandXml("TvrMasterData", "MasterData1", 1120, 400, "第[Line#]行", "RowCount=\"5\""),
         5, {}, 3},
        // A group header printed again under a page header every page but the first prints, its
        // text below the room left it there: cut to nothing, it took that room whole, and the
        // rows found none, while under the next group's header, cut to nothing as well, they
        // printed. It takes no room where none of it printed.
        {"group header printed again, none of it in its room",
         BandXml("TvrPageHeader", "PageHeader1", 0, 900, "head", "PrintOnFirstPage=\"False\"") +
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"920\" Width=\"718\" Height=\"200\" "
             "Condition=\"1\" ReprintOnNewPage=\"True\">\n      <TvrMemoView Name=\"GroupHeader1Memo\" Left=\"0\" "
             "Top=\"150\" Width=\"300\" Height=\"40\" Text=\"group\"/>\n    </TvrGroupHeader>\n" +
             BandXml("TvrMasterData", "MasterData1", 1140, 100, "第[Line#]行", "RowCount=\"10\""),
         10, {"GroupHeader1"}, 3},
        // A kept group header beginning the page under the page header, printed again on the next,
        // over rows of cells taller than any page leaves them: the row went on alone, and the
        // header stood alone at the page's foot; cut on the next page all the same, the row is
        // cut under it here.
        {"kept header beginning the page over cells taller than the room",
         BandXml("TvrPageHeader", "PageHeader1", 0, 900, "head") +
             BandXml("TvrGroupHeader", "GroupHeader1", 40, 30, "group",
                     "Condition=\"1\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"") +
             CellRows(2, 300, "Columns=\"2\" ColumnWidth=\"300\"", 280),
         2, {"MasterData1"}, 1, String(), true},
        // A kept group header printed again, cut to the room the page header and column header
        // leave it on every page but the first, where its text's first line finds none: it prints
        // nothing there, but the next page's room was judged with it taking the room, none left
        // for the row of cells under the header cut on the first page. Row 1 was left out there,
        // the others printed.
        {"kept header printed again whose first line finds no room over cells",
         BandXml("TvrPageHeader", "PageHeader1", 0, 36, "head", "PrintOnFirstPage=\"False\"") +
             BandXml("TvrColumnHeader", "ColumnHeader1", 40, 1006.76, "columns") +
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"60\" Width=\"718\" Height=\"42\" "
             "Condition=\"1\" ReprintOnNewPage=\"True\" KeepTogether=\"True\">\n      <TvrMemoView "
             "Name=\"GroupHeader1Memo\" Left=\"0\" Top=\"4\" Width=\"300\" Height=\"38\" "
             "Text=\"group&#13;&#10;group 1&#13;&#10;group 2\"/>\n    </TvrGroupHeader>\n" +
             CellRows(4, 1, "Columns=\"3\" ColumnWidth=\"193\" StartNewPage=\"True\" KeepTogether=\"True\"", 183),
         4, {"GroupHeader1"}, 5},
        // A header with no object cut to the room the page header leaves it, which it takes whole:
        // the page held nothing of its own for the bands after, and the group header and the rows
        // were cut to nothing at its foot, though they fit under the page header on the next page.
        // They go on there.
        {"header with no object taking the page's last room",
         BandXml("TvrPageHeader", "PageHeader1", 0, 900, "head") +
             "    <TvrHeader Name=\"Header1\" Left=\"0\" Top=\"20\" Width=\"718\" Height=\"200\"/>\n" +
             BandXml("TvrGroupHeader", "GroupHeader1", 40, 40, "group", "Condition=\"1\"") +
             BandXml("TvrMasterData", "MasterData1", 60, 40, "第[Line#]行", "RowCount=\"2\""),
         2, {"Header1"}, 2},
        // Rows of cells under a kept group's header that fills the first page's room, its rows no
        // room under it: the next page was judged from the page header as high as it printed last
        // (it had not, the first page leaves it out) and the group's header printed again whole,
        // which leaves the rows no room there either, and the rows were cut to nothing under it.
        // The header printed again there takes what of it prints (none of its text finds room
        // under the page header), and the rows print there.
        {"rows of cells under a kept header filling the page, a page header printed later",
         BandXml("TvrPageHeader", "PageHeader1", 0, 300, "head", "Stretched=\"True\" PrintOnFirstPage=\"False\"") +
             BandXml("TvrColumnHeader", "ColumnHeader1", 10, 600, "columns") +
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"40\" Width=\"718\" Height=\"446\" "
             "Condition=\"1\" ReprintOnNewPage=\"True\" KeepTogether=\"True\">\n"
             "      <TvrMemoView Name=\"GroupHeader1Memo\" Left=\"0\" Top=\"200\" Width=\"300\" Height=\"246\" "
             "Text=\"group\"/>\n    </TvrGroupHeader>\n" +
             CellRows(3, 20, "Columns=\"2\" ColumnWidth=\"300\"", 280),
         3, {"GroupHeader1"}, 2},
    };
    for (const TRoomCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Report = std::make_unique<TvrReport>(nullptr);
        String layout = LayoutText(c.Content);
        layout.insert(layout.find("</TvrReport>"), c.OtherPages);
        LoadLayout(layout);
        EXPECT_EQ(Prepare(), c.Told.empty());
        EXPECT_EQ(Told(), c.Told) << Report->ErrorList()->Text();
        // The pages are checked all the same: they show where a wrong count comes from.
        EXPECT_EQ(Pages()->GetPageCount(), c.Pages);
        std::map<String, int> printed;
        for (int p = 0; p < Pages()->GetPageCount(); ++p) {
            SCOPED_TRACE("page " + IntToStr(p + 1));
            const std::vector<TPlacedText> texts = PlacedTexts(p);
            Extended footerTop = PrintableHeight;
            for (const TPlacedText& t : texts)
                if (t.Band == "PageFooter1") footerTop = std::min(footerTop, t.Top);
            for (const TPlacedText& t : texts) {
                // A text printed has room across for its lines.
                EXPECT_GT(t.Right - t.Left, 20) << t.Band << " " << t.Text;
                EXPECT_GE(t.Top, -0.001) << t.Band << " " << t.Text;
                EXPECT_LE(t.Bottom, (t.Band == "PageFooter1" ? PrintableHeight : footerTop) + 0.001) << t.Band << " " << t.Text;
                EXPECT_GE(t.Left, -0.001) << t.Band << " " << t.Text;
                EXPECT_LE(t.Right, PrintableWidth + 0.001) << t.Band << " " << t.Text;
                // A row's first part counts it (a part after the first begins with a line of it).
                const String first = t.Text.substr(0, t.Text.find('\r'));
                if ((t.Band == "MasterData1" || t.Band == "Child1") && !StartsStr("line ", first)) ++printed[first];
            }
            if (c.RowUnderEveryHeader) {
                const auto isRow = [](const TPlacedText& t) { return t.Band == "MasterData1"; };
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), isRow)) << "a page without a row";
                for (const TPlacedText& h : texts) {
                    if (h.Band != "GroupHeader1" && h.Band != "Header1") continue;
                    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const TPlacedText& t) {
                        return isRow(t) && t.Top >= h.Bottom - 0.001;
                    })) << h.Band << " " << h.Text << " alone";
                }
            }
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t k = i + 1; k < texts.size(); ++k) {
                    const TPlacedText &a = texts[i], &b = texts[k];
                    const bool over = a.Left < b.Right - 0.001 && b.Left < a.Right - 0.001 &&
                                      a.Top < b.Bottom - 0.001 && b.Top < a.Bottom - 0.001;
                    EXPECT_FALSE(over) << a.Band << " " << a.Text << " | " << b.Band << " " << b.Text;
                }
        }
        // Every row printed, once.
        std::map<String, int> expected;
        for (int i = 1; i <= c.Rows; ++i)
            if (c.Content.find("Child1") != String::npos) {
                expected["row " + IntToStr(i)] = 1;
                expected["child " + IntToStr(i)] = 1;
            } else {
                expected["第" + IntToStr(i) + "行"] = 1;
            }
        EXPECT_EQ(printed, expected);
    }
}

// A group header kept together with its first row is never the last band of a page whose next page
// begins with that row: it goes on with the row, also where the rows are printed side by side, start
// pages of their own or have a subreport beside them.
TEST_F(EnginePageRoom, AKeptGroupHeaderGoesOnWithItsFirstRow) {
    struct TCase {
        const char* Name;
        String Content;
        int Rows;
        String OtherPages = String();
        std::vector<String> Footers = {}; // each page's footer, where the case tells them
        String Told = String();           // the error list (rows cut to their room)
    };
    const TCase cases[] = {
        // Rows of cells kept together with the groups in them: the groups' rows fit on no page,
        // so the whole block stayed where it was, and the second group's header with it, alone at
        // the page's foot. The page footer adds the rows each page holds: the first group's on
        // the first, though they were kept with the header that moved on.
        {"rows of cells kept together",
         BandXml("TvrReportTitle", "Title1", 0, 20, "title") +
             BandXml("TvrGroupHeader", "GroupHeader1", 40, 250, "group [Line#]",
                     "Condition=\"Get('Line#') div 6\" KeepTogether=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 300, 150, "第[Line#]行",
                     "RowCount=\"9\" Columns=\"2\" ColumnWidth=\"300\" KeepTogether=\"True\"") +
             BandXml("TvrPageFooter", "PageFooter1", 1100, 30, "[SUM(Line#, MasterData1)]"),
         9, String(), {"21", "15", "9"}},
        // Rows of cells that start a page each under a stretched column header as high as its text:
        // the header's row was judged against the column header's height in the layout, taller,
        // and went on alone.
        {"rows of cells starting pages",
         "    <TvrColumnHeader Name=\"ColumnHeader1\" Left=\"0\" Top=\"0\" Width=\"718\" Height=\"250\" "
         "Stretched=\"True\">\n      <TvrMemoView Name=\"ColumnHeader1Memo\" Left=\"0\" Top=\"0\" Width=\"300\" "
         "Height=\"150\" Text=\"columns\"/>\n    </TvrColumnHeader>\n" +
             BandXml("TvrGroupHeader", "GroupHeader1", 300, 200, "group [Line#]",
                     "Condition=\"Get('Line#') div 2\" KeepTogether=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 500, 690, "第[Line#]行",
                     "RowCount=\"4\" Columns=\"2\" ColumnWidth=\"330\" StartNewPage=\"True\""),
         4},
        // A row kept with its subreport, whose rows run on to the next page: the group header at
        // the top of the first page stayed there alone, and printed again over the row on the next.
        {"a subreport beside the row",
         BandXml("TvrGroupHeader", "GroupHeader1", 0, 300, "group [Line#]",
                 "Condition=\"Get('Line#') div 3\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"") +
             RowsWithSubreport(400, 100, 110, "RowCount=\"3\" KeepChild=\"True\"") + NumberedFooter,
         3, SubreportPage(3, 300)},
        // The same with the header beginning each page (the first, and each one after a page of
        // the subreport's last rows): it cannot move on, and the row's block, whose subreport's
        // rows run on to the next page, moved on without it. The row prints under it now, with
        // as many of the subreport's rows as fit.
        {"a subreport beside the row under a header beginning the page",
         BandXml("TvrColumnHeader", "ColumnHeader1", 0, 200, "columns") +
             BandXml("TvrGroupHeader", "GroupHeader1", 220, 260, "group [Line#]",
                     "Condition=\"Get('Line#') div 2\" KeepTogether=\"True\"") +
             RowsWithSubreport(500, 120, 130, "RowCount=\"3\" KeepChild=\"True\""),
         3, SubreportPage(4, 150)},
        // Rows kept together, their groups' headers kept with them: at a page's foot the block of the
        // rows so far with the second header and its row fit on a page, but not under the next
        // page's column header, and went back whole, the header alone at the page's foot. The
        // header goes on with its row, the rows above it stay.
        {"a kept header within rows kept together",
         BandXml("TvrColumnHeader", "ColumnHeader1", 0, 250, "columns") +
             BandXml("TvrHeader", "Header1", 270, 20, "header") +
             BandXml("TvrGroupHeader", "GroupHeader1", 310, 280, "group [Line#]",
                     "Condition=\"Get('Line#') div 1\" KeepTogether=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 610, 100, "第[Line#]行", "RowCount=\"3\" KeepTogether=\"True\""),
         3},
        // The same with rows of cells under a stretched page header the first page does not print:
        // the break took the next page's top as high as the header printed last (not at all), so
        // the block with the third group's row fitted there, and it moved. Under the page header
        // it did not, and went back whole, the third group's header with it, alone at the foot;
        // the row went on alone. The third group goes on, the groups above it stay.
        {"a kept header within rows of cells kept together under a page header printed later",
         BandXml("TvrReportTitle", "Title1", 0, 100, "title") +
             BandXml("TvrPageHeader", "PageHeader1", 120, 100, "head",
                     "Stretched=\"True\" PrintOnFirstPage=\"False\"") +
             BandXml("TvrGroupHeader", "GroupHeader1", 240, 160, "group [Line#]",
                     "Condition=\"Get('Line#') div 1\" KeepTogether=\"True\"") +
             BandXml("TvrMasterData", "MasterData1", 420, 160, "第[Line#]行",
                     "RowCount=\"5\" Columns=\"2\" ColumnWidth=\"300\" KeepTogether=\"True\"") +
             NumberedFooter,
         5},
        // A kept group's header of no height within rows kept together, under a header printed
        // again that leaves a row less room than it takes on every page: the block (the group's
        // header alone) went back where it was, as the row fits under no header, and stood alone
        // at the page's foot, the row cut on the next page as it would have been under it. It
        // goes on with its row.
        {"a kept header of no height over a row cut on every page",
         BandXml("TvrHeader", "Header1", 0, 1000, "header", "ReprintOnNewPage=\"True\"") +
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"1020\" Width=\"718\" Height=\"0\" "
             "Condition=\"1\" KeepTogether=\"True\"/>\n" +
             BandXml("TvrMasterData", "MasterData1", 1040, 60, "第[Line#]行",
                     "RowCount=\"2\" AllowSplit=\"False\" KeepTogether=\"True\""),
         2, String(), {}, "MasterData1 高于页面的空间，超出的部分未打印\r\n"},
        // A kept group's header taller than any page's room, its text less so, printed in parts:
        // its block ended with its first part, and its first row of cells, finding no room under
        // it, went on alone, though header and row fit on the next page. The group is kept
        // together from the header's last part.
        {"a kept header printed in parts over rows of cells",
         BandXml("TvrReportTitle", "Title1", 0, 100, "title") +
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"40\" Width=\"718\" Height=\"1100\" "
             "Condition=\"1\" KeepTogether=\"True\">\n      <TvrMemoView Name=\"GroupHeader1Memo\" Left=\"0\" "
             "Top=\"0\" Width=\"300\" Height=\"700\" Text=\"group\"/>\n    </TvrGroupHeader>\n" +
             CellRows(2, 300, "Columns=\"2\" ColumnWidth=\"300\"", 280),
         2},
        // The same over a stretched page header with no object that the first page leaves out:
        // the next page's room was judged with the header as high as the layout has it, which
        // left header and row no room together there, and the row went on alone. Stretched, it
        // prints none high there.
        {"a kept header over rows of cells under a stretched page header printed later",
         BandXml("TvrReportTitle", "Title1", 0, 400, "title") +
             "    <TvrPageHeader Name=\"PageHeader1\" Left=\"0\" Top=\"20\" Width=\"718\" Height=\"500\" "
             "Stretched=\"True\" PrintOnFirstPage=\"False\"/>\n" +
             BandXml("TvrGroupHeader", "GroupHeader1", 40, 300, "group", "Condition=\"1\" KeepTogether=\"True\"") +
             CellRows(2, 500, "Columns=\"2\" ColumnWidth=\"300\"", 280),
         2},
        // A kept group header of no height over rows of cells, under a header printed again whose
        // text's first line finds no room under the page header the first page leaves out: it
        // prints nothing there, but the next page's room was judged with it taking the room, and
        // the group's header stood alone at the first page's foot, its row on the next.
        {"a kept header of no height under a header printed again whose first line finds no room",
         BandXml("TvrPageHeader", "PageHeader1", 0, 1000, "", "PrintOnFirstPage=\"False\"") +
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"20\" Width=\"718\" Height=\"95\" "
             "Stretched=\"True\" Condition=\"1\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"/>\n"
             "    <TvrHeader Name=\"Header1\" Left=\"0\" Top=\"40\" Width=\"718\" Height=\"1018\" "
             "ReprintOnNewPage=\"True\">\n      <TvrMemoView Name=\"Header1Memo\" Left=\"0\" Top=\"36\" "
             "Width=\"300\" Height=\"56\" Text=\"header&#13;&#10;header 1&#13;&#10;header 2\"/>\n"
             "    </TvrHeader>\n" +
             CellRows(3, 46, "Columns=\"3\" ColumnWidth=\"120\" StartNewPage=\"True\" KeepTogether=\"True\"", 110),
         3, String(), {}, "Header1 高于页面的空间，超出的部分未打印\r\n"},
        // Rows of cells kept together, cut on every page, whose block begins with a kept group's
        // header of no height at the page's foot: the block was the rows', not the header's, and
        // stayed where it was when the row went on, the header alone at the page's foot.
        {"rows of cells kept together beginning with a kept header of no height",
         BandXml("TvrReportTitle", "Title1", 0, 46.1, "title") +
             BandXml("TvrColumnHeader", "ColumnHeader1", 20, 1000, "columns") +
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"40\" Width=\"718\" Height=\"0\" "
             "Condition=\"1\" KeepTogether=\"True\"/>\n" +
             CellRows(2, 60, "Columns=\"2\" ColumnWidth=\"300\" KeepTogether=\"True\"", 280),
         2, String(), {}, "MasterData1 高于页面的空间，超出的部分未打印\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Report = std::make_unique<TvrReport>(nullptr);
        String layout = LayoutText(c.Content);
        layout.insert(layout.find("</TvrReport>"), c.OtherPages);
        LoadLayout(layout);
        ASSERT_EQ(Prepare(), c.Told.empty()) << Report->ErrorList()->Text();
        EXPECT_EQ(Report->ErrorList()->Text(), c.Told);
        std::map<String, int> printed;
        std::vector<String> footers;
        for (int p = 0; p < Pages()->GetPageCount(); ++p) {
            SCOPED_TRACE("page " + IntToStr(p + 1));
            for (const TPlacedText& t : PlacedTexts(p)) {
                if (t.Band == "MasterData1") ++printed[t.Text];
                if (t.Band == "PageFooter1") footers.push_back(t.Text);
            }
            // The last page's lowest band may be a group's header whose rows printed on no page
            // after; no other page ends with one. (The bands, not their texts: a header of no
            // height holds none. Of two ending together, the later.)
            const std::vector<TPreparedBand> bands = BandsOf(p);
            const TPreparedBand* lowest = nullptr;
            for (const TPreparedBand& b : bands)
                if (b.Name != "PageFooter1" && (!lowest || b.Top + b.Height >= lowest->Top + lowest->Height - 0.001))
                    lowest = &b;
            if (p + 1 < Pages()->GetPageCount()) {
                ASSERT_NE(lowest, nullptr);
                EXPECT_NE(lowest->Name, "GroupHeader1") << lowest->Text << " alone at the page's foot";
            }
        }
        std::map<String, int> expected;
        for (int i = 1; i <= c.Rows; ++i) expected["第" + IntToStr(i) + "行"] = 1;
        EXPECT_EQ(printed, expected);
        if (!c.Footers.empty()) {
            EXPECT_EQ(footers, c.Footers);
        }
    }
}

// Rows that the bands every page repeats leave no room at all print on no page: the error list
// says how many, once, in the band's line (counted in the pass that prints, not in the one that
// counts the pages). It used to name the band alone, as for a row cut to a little room.
TEST_F(EnginePageRoom, RowsLeftWithoutRoomAreCounted) {
    for (const bool doublePass : {false, true}) {
        SCOPED_TRACE(doublePass);
        Report = std::make_unique<TvrReport>(nullptr);
        LoadLayout(LayoutText(
            BandXml("TvrPageHeader", "PageHeader1", 0, 600, "head") +
            BandXml("TvrHeader", "Header1", 620, 440, "header", "ReprintOnNewPage=\"True\"") +
            BandXml("TvrMasterData", "MasterData1", 1080, 40, "第[Line#]行", "RowCount=\"188\"") +
            NumberedFooter));
        Report->EngineOptions()->DoublePass = doublePass;
        EXPECT_FALSE(Prepare());
        EXPECT_EQ(Report->ErrorList()->Text(),
                  "Header1 高于页面的空间，超出的部分未打印\r\n"
                  "MasterData1 高于页面的空间，超出的部分未打印，188 行未能打印\r\n");
    }
    // A row cut to the little room left it prints in part: no count.
    Report = std::make_unique<TvrReport>(nullptr);
    LoadLayout(LayoutText(BandXml("TvrPageHeader", "PageHeader1", 0, 900, "head") +
                          BandXml("TvrMasterData", "MasterData1", 1000, 300, "第[Line#]行", "RowCount=\"3\"") +
                          NumberedFooter));
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(Report->ErrorList()->Text(), "MasterData1 高于页面的空间，超出的部分未打印\r\n");
}

// The cells of a row of cells stand side by side, each child under its own row, and a row that
// does not fit below the rows before goes to the next page whole.
TEST_F(EnginePageRoom, ACellsChildBandStaysUnderItsCell) {
    LoadLayout(LayoutText(
        GrowingBand("TvrMasterData", "MasterData1", 100,
                    "RowCount=\"4\" Columns=\"2\" ColumnWidth=\"300\" ColumnGap=\"20\" Child=\"Child1\"", 280,
                    "row [Line#]&#13;&#10;" + NumberedLines("line ", 40)) +
        GrowingBand("TvrChild", "Child1", 200, "", 280, "child [Line#]&#13;&#10;" + NumberedLines("note ", 10))));
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    ASSERT_EQ(Pages()->GetPageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        const std::vector<TPreparedBand> bands = BandsOf(p);
        ASSERT_EQ(bands.size(), 4u);
        for (int cell = 0; cell < 2; ++cell) {
            const TPreparedBand& row = bands[static_cast<size_t>(cell * 2)];
            const TPreparedBand& child = bands[static_cast<size_t>(cell * 2 + 1)];
            EXPECT_TRUE(StartsStr("row " + IntToStr(p * 2 + cell + 1), row.Text)) << row.Text;
            EXPECT_TRUE(StartsStr("child " + IntToStr(p * 2 + cell + 1), child.Text)) << child.Text;
            EXPECT_NEAR(row.Left, cell * 320, 0.001);
            EXPECT_NEAR(child.Left, cell * 320, 0.001);
            EXPECT_NEAR(row.Top, 0, 0.001);
            EXPECT_NEAR(child.Top, row.Top + row.Height, 0.001);
        }
    }
}

// A text aligned to the right of its band beside a text at its own left prints at the band's right
// edge, on the page (it stood at -40..0), and the checking build holds it there as any other.
TEST_F(EnginePageRoom, ATextAlignedRightLiesOnThePage) {
    // The band's own text is 300 wide at 0.
    String layout = LayoutText(BandXml("TvrMasterData", "MasterData1", 100, 20, "第[Line#]行", "RowCount=\"2\""));
    layout.insert(layout.find("    </TvrMasterData>"),
                  "      <TvrMemoView Name=\"Sum\" Left=\"0\" Top=\"0\" Width=\"40\" Height=\"20\" Align=\"baRight\" "
                  "Text=\"12.50\"/>\n");
    LoadLayout(layout);
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    std::vector<TPlacedText> sums;
    for (const TPlacedText& t : PlacedTexts(0))
        if (t.Text == "12.50") sums.push_back(t);
    ASSERT_EQ(sums.size(), 2u);
    for (const TPlacedText& t : sums) {
        EXPECT_NEAR(t.Left, PrintableWidth - 40, 0.001);
        EXPECT_NEAR(t.Right, PrintableWidth, 0.001);
    }
}


// A kept group header of no height (nothing of it prints) over rows of cells starting pages, whose
// text lies below the room the column header printed again leaves them on every page: after the
// first group's last row the header stood at the page's foot, and the next row, cut there as on
// any page, went on alone. The header goes on with it (the page-room table above sees texts only).
TEST_F(EnginePageRoom, AKeptHeaderOfNoHeightGoesOnWithItsRow) {
    LoadLayout("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TvrReport>\n"
               "  <TvrReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"43\" PaperSize=\"256\" "
               "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n" +
               BandXml("TvrColumnHeader", "ColumnHeader1", 0, 55, "columns") +
               "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"0\" "
               "Condition=\"Get('Line#') div 2\" KeepTogether=\"True\"/>\n" +
               "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"200\" Width=\"718\" Height=\"25\" "
               "Stretched=\"True\" RowCount=\"4\" Columns=\"2\" StartNewPage=\"True\">\n"
               "      <TvrMemoView Name=\"MasterData1Top\" Left=\"0\" Top=\"0\" Width=\"280\" Height=\"1\" Text=\"top\"/>\n"
               "      <TvrMemoView Name=\"MasterData1Memo\" Left=\"2\" Top=\"9\" Width=\"280\" Height=\"16\" "
               "StretchMode=\"smActualHeight\" Text=\"第[Line#]行\"/>\n    </TvrMasterData>\n" +
               "    <TvrGroupFooter Name=\"GroupFooter1\" Left=\"0\" Top=\"250\" Width=\"718\" Height=\"0\"/>\n" +
               BandXml("TvrPageFooter", "PageFooter1", 300, 14, "foot") + "  </TvrReportPage>\n</TvrReport>\n");
    // The rows are cut to the room under the column header on every page (their text is below it).
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(Report->ErrorList()->Text(), "MasterData1 高于页面的空间，超出的部分未打印\r\n");
    ASSERT_EQ(Pages()->GetPageCount(), 4);
    int rows = 0;
    for (int p = 0; p < Pages()->GetPageCount(); ++p) {
        SCOPED_TRACE("page " + IntToStr(p + 1));
        // The page's last band down it but its footer (of two ending together, the later).
        const std::vector<TPreparedBand> bands = BandsOf(p);
        const TPreparedBand* last = nullptr;
        for (const TPreparedBand& b : bands) {
            if (b.Name == "MasterData1") ++rows;
            if (b.Name != "PageFooter1" && (!last || b.Top + b.Height >= last->Top + last->Height - 0.001)) last = &b;
        }
        ASSERT_NE(last, nullptr);
        EXPECT_NE(last->Name, "GroupHeader1") << "alone at the page's foot";
    }
    EXPECT_EQ(rows, 4);
}


// A group footer with no object, taller than the room the group header printed again leaves it on
// the next page, is cut to that room and takes it: the page holds it, as it holds a band with no
// object that fits. It wrote nothing there, and the page seemed to hold the group's header alone
// at its foot (where the next group's first row followed on the next page, the header kept with
// its row stood there alone to all who read the page).
TEST_F(EnginePageRoom, ABandWithNoObjectCutToItsRoomIsOnThePage) {
    LoadLayout(LayoutText(
        BandXml("TvrGroupHeader", "GroupHeader1", 0, 400, "group",
                "Condition=\"1\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"") +
        BandXml("TvrMasterData", "MasterData1", 420, 40, "第[Line#]行", "RowCount=\"2\"") +
        "    <TvrGroupFooter Name=\"GroupFooter1\" Left=\"0\" Top=\"480\" Width=\"718\" Height=\"800\"/>\n"));
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(Report->ErrorList()->Text(), "GroupFooter1 高于页面的空间，超出的部分未打印\r\n");
    ASSERT_EQ(Pages()->GetPageCount(), 2);
    const std::vector<TPreparedBand> rows = BandsOf(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.back().Text, "第2行");
    // The footer under the header printed again, in the room left it.
    const std::vector<TPreparedBand> foot = BandsOf(1);
    ASSERT_EQ(foot.size(), 2u);
    EXPECT_EQ(foot[0].Name, "GroupHeader1");
    EXPECT_EQ(foot[1].Name, "GroupFooter1");
    EXPECT_NEAR(foot[1].Top, 400, 0.001);
    EXPECT_NEAR(foot[1].Height, PrintableHeight - 400, 0.001);
}

// A page opened under a column header, a header and a kept group's header printed again leaves
// the rows of cells less room than their text needs. The next group's header, cut to nothing where
// it began, moved on with its row's block to the next page, which left the header out for it (it
// moves with the block), though the block held nothing of it: the page printed no group header,
// and its row printed in the header's room, where no row before it had. It prints again there:
// no row prints, and the error list counts them all.
TEST_F(EnginePageRoom, AKeptHeaderMovedWithNothingOfItPrintsAgain) {
    const auto band = [](const String& cls, const String& name, int top, int height, const String& text,
                         const String& attrs) {
        return "    <" + cls + " Name=\"" + name + "\" Left=\"0\" Top=\"" + IntToStr(top) +
               "\" Width=\"718\" Height=\"" + IntToStr(height) + "\" " + attrs + ">\n      <TvrMemoView Name=\"" +
               name + "Memo\" Left=\"10\" Top=\"" + IntToStr(height - 22) + "\" Width=\"110\" Height=\"22\" Text=\"" +
               text + "\"/>\n    </" + cls + ">\n";
    };
    LoadLayout("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TvrReport>\n"
               "  <TvrReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"141\" PaperSize=\"256\" "
               "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n" +
               band("TvrColumnHeader", "ColumnHeader1", 0, 344, "columns", "") +
               band("TvrGroupHeader", "GroupHeader1", 400, 43, "group [Line#]",
                    "Condition=\"Get('Line#') div 4\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"") +
               band("TvrHeader", "Header1", 500, 43, "header", "ReprintOnNewPage=\"True\"") +
               band("TvrMasterData", "MasterData1", 600, 43, "第[Line#]行",
                    "RowCount=\"10\" KeepTogether=\"True\" StartNewPage=\"True\" Columns=\"2\" ColumnWidth=\"120\" "
                    "Child=\"RowChild1\"") +
               band("TvrChild", "RowChild1", 700, 25, "child [Line#]", "") +
               band("TvrGroupFooter", "GroupFooter1", 800, 43, "group end", "") + "  </TvrReportPage>\n</TvrReport>\n");
    EXPECT_FALSE(Prepare());
    // No row's text finds room under the headers printed again, on any page: each is counted.
    EXPECT_EQ(Report->ErrorList()->Text(),
              "GroupFooter1 高于页面的空间，超出的部分未打印\r\n"
              "GroupHeader1 高于页面的空间，超出的部分未打印\r\n"
              "MasterData1 高于页面的空间，超出的部分未打印，10 行未能打印\r\n");
    ASSERT_GT(Pages()->GetPageCount(), 8);
    for (int p = 0; p < Pages()->GetPageCount(); ++p) {
        SCOPED_TRACE("page " + IntToStr(p + 1));
        // Each page's rows (their child bands, where a row's text finds no room) under a group header.
        const std::vector<TPreparedBand> bands = BandsOf(p);
        const auto header = std::find_if(bands.begin(), bands.end(),
                                         [](const TPreparedBand& b) { return b.Name == "GroupHeader1"; });
        const auto row = std::find_if(bands.begin(), bands.end(), [](const TPreparedBand& b) {
            return b.Name == "MasterData1" || b.Name == "RowChild1";
        });
        if (row != bands.end()) {
            EXPECT_LT(header, row) << row->Text << " under no group header";
        }
    }
}

// A row of cells moving on at a page break takes the paste that break made, and no other: a kept
// group header with nothing in it moves with the row, and the break pastes nothing. The store's
// last paste was still the one an earlier break made (here the first layout's rows of cells with a
// growing child band, moved on whole), of the run before (the store outlives a run) or of the same
// run (a second page of the report); the row took it for its own and stood above the page's top,
// over the text there. The rows are cut to the room above the column footer, each at a page's top.
TEST_F(EnginePageRoom, ARowOfCellsMovedOnTakesNoLeftoverPaste) {
    const String head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TvrReport>\n";
    const auto page = [](const String& name, int paperHeight, const String& bands) {
        return "  <TvrReportPage Name=\"" + name + "\" PaperWidth=\"210\" PaperHeight=\"" +
               IntToStr(paperHeight) +
               "\" PaperSize=\"256\" LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" "
               "BottomMargin=\"10\">\n" +
               bands + "  </TvrReportPage>\n";
    };
    String childLines = "child [Line#]";
    for (int i = 1; i < 24; ++i)
        childLines += "&#13;&#10;child [Line#] " + IntToStr(i);
    // Rows of cells moved on whole with their child band, under a title.
    const String cellsWithChild = page(
        "Page1", 151,
        BandXml("TvrReportTitle", "Title1", 0, 111, "") +
            "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"200\" Width=\"718\" Height=\"0\" "
            "RowCount=\"2\" "
            "AllowSplit=\"False\" Columns=\"2\" Child=\"RowChild1\"/>\n"
            "    <TvrChild Name=\"RowChild1\" Left=\"0\" Top=\"300\" Width=\"718\" Height=\"90\" "
            "Stretched=\"True\">\n"
            "      <TvrMemoView Name=\"RowChild1Memo\" Left=\"1\" Top=\"33\" Width=\"118\" Height=\"57\" "
            "StretchMode=\"smActualHeight\" Text=\"" +
            childLines + "\"/>\n    </TvrChild>\n");
    // Rows of cells under a kept group header of no height, taller than the room the column
    // footer leaves.
    const String cellsUnderHeader =
        page("Page2", 52,
             "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"0\" Width=\"718\" Height=\"13\" "
             "Stretched=\"True\" "
             "Condition=\"Get('Line#') div 4\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"/>\n"
             "    <TvrMasterData Name=\"Rows2\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"67\" "
             "Stretched=\"True\" "
             "RowCount=\"10\" Columns=\"3\">\n"
             "      <TvrMemoView Name=\"Rows2Memo\" Left=\"10\" Top=\"29\" Width=\"165\" Height=\"38\" "
             "StretchMode=\"smActualHeight\" Text=\"row [Line#]&#13;&#10;row [Line#] 1\"/>\n    "
             "</TvrMasterData>\n" +
                 BandXml("TvrColumnFooter", "ColumnFooter1", 200, 64, ""));
    const struct {
        const char* Name;
        std::vector<String> Runs;
    } cases[] = {
        {"the run before's",
         {head + cellsWithChild + "</TvrReport>\n", head + cellsUnderHeader + "</TvrReport>\n"}},
        {"an earlier page's of the same run", {head + cellsWithChild + cellsUnderHeader + "</TvrReport>\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const String& layout : c.Runs) {
            LoadLayout(layout);
            Prepare();
        }
        // The rows on seven pages, after the first layout's two where it is a page of the same run.
        const int first = c.Runs.size() == 1 ? 2 : 0;
        EXPECT_EQ(Pages()->GetPageCount(), first + 7);
        EXPECT_EQ(Report->ErrorList()->Text(), "Rows2 高于页面的空间，超出的部分未打印\r\n");
        // Every row once, in order, each at the top of its page (under the header of no height).
        std::vector<String> rows;
        for (int p = 0; p < Pages()->GetPageCount(); ++p)
            for (const TPreparedBand& b : BandsOf(p)) {
                EXPECT_GE(b.Top, 0) << "page " << p + 1 << ": " << b.Name << " above the page's top";
                if (b.Name != "Rows2") continue;
                rows.push_back(b.Text);
                EXPECT_NEAR(b.Top, 0, 0.001) << b.Text;
                EXPECT_NEAR(b.Height, 56.94, 0.01) << b.Text << " cut to the room above the column footer";
            }
        EXPECT_EQ(rows, (std::vector<String>{"row 1", "row 2", "row 3", "row 4", "row 5", "row 6", "row 7",
                                             "row 8", "row 9", "row 10"}));
        EXPECT_EQ(Texts(first, "Rows2"), (std::vector<String>{"row 1", "row 2", "row 3"}));
        EXPECT_EQ(Texts(first + 4, "Rows2"), (std::vector<String>{"row 7", "row 8"}));
    }
}


// A kept group's header of no height with its first row, beginning a page under the headers every
// page repeats, its second row starting a new page: the block kept together (the group) went on
// with it, and the page held nothing but the repeated headers, a group header printed again at its
// foot. The page is the new page already: the second row prints there, in the next column.
TEST_F(EnginePageRoom, ARowStartingAPageUnderItsKeptGroupStaysOnIt) {
    LoadLayout("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TvrReport>\n"
               "  <TvrReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"51\" PaperSize=\"256\" "
               "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n" +
               BandXml("TvrPageHeader", "PageHeader1", 0, 36, "head", "PrintOnFirstPage=\"False\"") +
               BandXml("TvrColumnHeader", "ColumnHeader1", 100, 72, "columns") +
               "    <TvrGroupHeader Name=\"GroupHeader1\" Left=\"0\" Top=\"200\" Width=\"718\" Height=\"0\" "
               "Condition=\"Get('Line#') div 4\" ReprintOnNewPage=\"True\" KeepTogether=\"True\"/>\n"
               "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"300\" Width=\"718\" Height=\"13\" "
               "Stretched=\"True\" RowCount=\"8\" KeepTogether=\"True\" StartNewPage=\"True\" Columns=\"3\" "
               "ColumnWidth=\"193\" ColumnGap=\"5\">\n"
               "      <TvrMemoView Name=\"MasterData1Memo\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"0\" "
               "Text=\"第[Line#]行\"/>\n    </TvrMasterData>\n" +
               BandXml("TvrGroupFooter", "GroupFooter1", 400, 103, "group end") + "  </TvrReportPage>\n</TvrReport>\n");
    Prepare();
    int rows = 0;
    for (int p = 0; p < Pages()->GetPageCount(); ++p) {
        SCOPED_TRACE("page " + IntToStr(p + 1));
        bool row = false;
        for (const TPreparedBand& b : BandsOf(p))
            if (b.Name == "MasterData1") {
                row = true;
                ++rows;
            }
        // (The last page holds the group's footer, cut to the room there.)
        if (p + 1 < Pages()->GetPageCount()) {
            EXPECT_TRUE(row) << "a page of repeated headers only";
        }
    }
    EXPECT_EQ(rows, 8);
}


// A page footer taller than the room the page leaves it, cut to that room as every page ends, was
// taken for a band of the page's own: the kept group's header of no height before a row of cells
// no longer seemed to await its row when the block moved on, and the block went back, the header
// alone at the page's foot. The footer is no band of the page's own.
TEST_F(EnginePageRoom, AFooterCutToItsRoomLeavesAKeptHeaderWithItsRow) {
    const auto band = [](const String& cls, const String& name, int top, int height, const String& attrs,
                         const String& memo) {
        return "    <" + cls + " Name=\"" + name + "\" Left=\"0\" Top=\"" + IntToStr(top) + "\" Width=\"718\" Height=\"" +
               IntToStr(height) + "\" " + attrs + ">\n" + memo + "    </" + cls + ">\n";
    };
    const auto text = [](const String& name, int left, int top, int width, int height, const String& text,
                         const String& stretch) {
        return "      <TvrMemoView Name=\"" + name + "\" Left=\"" + IntToStr(left) + "\" Top=\"" + IntToStr(top) +
               "\" Width=\"" + IntToStr(width) + "\" Height=\"" + IntToStr(height) + "\" StretchMode=\"" + stretch +
               "\" Text=\"" + text + "\"/>\n";
    };
    LoadLayout("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TvrReport>\n"
               "  <TvrReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"51\" PaperSize=\"256\" "
               "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n" +
               band("TvrReportTitle", "Title1", 200, 66, "Stretched=\"True\"",
                    text("Title1T", 0, 36, 590, 30, "title&#13;&#10;title 1", "smActualHeight")) +
               band("TvrColumnHeader", "ColumnHeader1", 600, 73, "Stretched=\"True\"",
                    text("ColumnHeader1T", 2, 22, 590, 24, "column head&#13;&#10;column head 1", "smActualHeight")) +
               band("TvrGroupHeader", "GroupHeader1", 800, 13, "Stretched=\"True\" Condition=\"Get('Line#') div 2\" "
                    "ReprintOnNewPage=\"True\" KeepTogether=\"True\"", "") +
               band("TvrHeader", "Header1", 1000, 13, "Stretched=\"True\" ReprintOnNewPage=\"True\"", "") +
               band("TvrMasterData", "MasterData1", 1200, 25, "Stretched=\"True\" RowCount=\"4\" KeepChild=\"True\" "
                    "KeepTogether=\"True\" StartNewPage=\"True\" Columns=\"2\" ColumnWidth=\"0\" ColumnGap=\"0\"",
                    text("MasterData1T", 2, 9, 290, 16, "第[Line#]行", "smActualHeight")) +
               band("TvrDetailData", "DetailData1", 1300, 31, "Stretched=\"True\" RowCount=\"4\"",
                    text("DetailData1T", 5, 15, 290, 16, "detail [Line#]&#13;&#10;detail [Line#] 1", "smActualHeight")) +
               band("TvrGroupFooter", "GroupFooter1", 1600, 13, "Stretched=\"True\"", "") +
               band("TvrPageFooter", "PageFooter1", 2000, 74, "",
                    text("PageFooter1T", 5, 11, 590, 14, "— [Page#] —&#13;&#10;— [Page#] — 1", "smDontStretch")) +
               "  </TvrReportPage>\n</TvrReport>\n");
    Prepare();
    ASSERT_GT(Pages()->GetPageCount(), 2);
    for (int p = 0; p + 1 < Pages()->GetPageCount(); ++p) {
        SCOPED_TRACE("page " + IntToStr(p + 1));
        // The page's last band down it but its footer (of two ending together, the later).
        const std::vector<TPreparedBand> bands = BandsOf(p);
        const TPreparedBand* last = nullptr;
        for (const TPreparedBand& b : bands)
            if (b.Name != "PageFooter1" && (!last || b.Top + b.Height >= last->Top + last->Height - 0.001)) last = &b;
        ASSERT_NE(last, nullptr);
        // (One at the end of the room the page footer leaves, 73 units down, leaves its row none.)
        if (last->Top + last->Height < 73 - 0.01) {
            EXPECT_NE(last->Name, "GroupHeader1") << "alone at the page's foot";
        }
    }
}

} // namespace
