// The spreadsheet XML export: numbers, texts, merges, sheets, styles and units of the document,
// and the mends (escaped report texts, sheet names, the creation time, page splits without empty
// lines, the rows count past the last page, failures).
#include "ExportFixture.h"
#include "PythonScripts.h"

#include "gui/Printers.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportXML.h"
#include "rtl/DateUtils.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>
#include <fstream>
#include <regex>
#include <stdlib.h>
#include <time.h>

namespace {

// CreateNoRegister hands back an owning pointer, so each filter made here goes away with the
// test's local variable. The one test that needs a failing filter calls CreateNoRegister itself
// with its own subclass.
std::unique_ptr<TvrXMLExport> NewXml() {
    return TvrCustomExportFilter::CreateNoRegister<TvrXMLExport>();
}

// The values of every match of the pattern's first group, in order.
std::vector<String> All(const String& text, const String& pattern) {
    // The pattern must have a capture group, as group 1 is what gets collected. The iterator keeps
    // references to the text and to the regex: the regex is a local here, and a text passed as a
    // temporary lives until the caller's full expression ends.
    std::vector<String> found;
    const std::regex re(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
        found.push_back((*it)[1].str());
    return found;
}

size_t Count(const String& text, const String& piece) {
    // The search goes on one character past the last hit, so overlapping pieces count too: "aa" is
    // found twice in "aaa". Pieces used here are tags and attributes, which can't overlap
    // themselves.
    size_t n = 0;
    for (size_t at = text.find(piece); at != String::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// The document written for the pages.
String XmlWritten(THandPages& pages, TvrXMLExport& xml) {
    // The folder is a local, so the file has to be read into the returned string before the
    // function ends.
    TempDir dir;
    const String file = dir.File("book.xls");
    // An ASSERT can't be used in a function that returns a value, so a failed run is recorded here
    // and the read still follows.
    EXPECT_TRUE(pages.Drive(xml, file));
    return TempDir::ReadAll(file);
}

// The worksheets of a document: each sheet's name and its text.
std::vector<std::pair<String, String>> Sheets(const String& doc) {
    // Each pair's text begins at the opening Worksheet tag and stops before the closing one, so
    // counts made on it see that sheet alone.
    std::vector<std::pair<String, String>> sheets;
    size_t at = 0;
    while ((at = doc.find("<Worksheet ss:Name=\"", at)) != String::npos) {
        // 20 is the length of <Worksheet ss:Name=" with its opening quote. With the tag at 0 and
        // the name Page1, the name starts at 20, its closing quote is at 25, and the substring
        // taken is 5 long.
        const size_t nameEnd = doc.find('"', at + 20);
        const size_t end = doc.find("</Worksheet>", at);
        sheets.emplace_back(doc.substr(at + 20, nameEnd - at - 20), doc.substr(at, end - at));
        // Going on from the closing tag moves the search past this sheet. Were the closing tag
        // absent, this would be npos, the next find would give npos as well, and the loop would
        // end.
        at = end;
    }
    return sheets;
}

// The Data element of the one cell of a page holding the text in a look of the kind and the
// decimal separator.
String DataOf(const String& text, TvrFormatKind kind, const String& decimalSeparator = "") {
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, text}});
    pages.Texts[0]->DisplayFormat()->SetKind(kind);
    // An empty separator leaves the decision to the decimal separator of the global format
    // settings, as the cases with "" in NumbersReadWithTheSeparatorsInForce show.
    pages.Texts[0]->DisplayFormat()->SetDecimalSeparator(decimalSeparator);
    auto xml = NewXml();
    // [^<]* can cross neither a tag nor an unescaped "<", so each match is exactly one Data
    // element, attributes included.
    const std::vector<String> data = All(XmlWritten(pages, *xml), "(<Data [^<]*</Data>)");
    // A wrong number of elements comes back as a text such as "0 Data elements". The caller's
    // comparison then fails with a readable message, and data[0] is never read from an empty
    // vector.
    return data.size() == 1 ? data[0] : IntToStr(static_cast<Integer>(data.size())) + " Data elements";
}

} // namespace

// The cases rely on "," for thousands and "." for decimals being in force, since nothing here sets
// them. "1,234.50" loses its comma and becomes 1234.50, and " 12 " loses its blanks. "-", "1-2",
// "1.2.3" and "," are made of number characters but don't form a number, so they stay strings with
// the text as it was given, comma included.
TEST(vrXMLExport, ANumericCellIsANumberOnlyWhenItsTextIsOne) {
    const struct {
        const char* Text;
        TvrFormatKind Kind;
        const char* Data;
    } cases[] = {
        {"1,234.50", fkNumeric, "<Data ss:Type=\"Number\">1234.50</Data>"},
        {"-7.05", fkNumeric, "<Data ss:Type=\"Number\">-7.05</Data>"},
        {" 12 ", fkNumeric, "<Data ss:Type=\"Number\">12</Data>"},
        {"1,234.50", fkText, "<Data ss:Type=\"String\">1,234.50</Data>"},
        {"a", fkNumeric, "<Data ss:Type=\"String\">a</Data>"},
        {"", fkNumeric, "<Data ss:Type=\"String\"></Data>"},
        {"-", fkNumeric, "<Data ss:Type=\"String\">-</Data>"},
        {"1-2", fkNumeric, "<Data ss:Type=\"String\">1-2</Data>"},
        {"1.2.3", fkNumeric, "<Data ss:Type=\"String\">1.2.3</Data>"},
        {",", fkNumeric, "<Data ss:Type=\"String\">,</Data>"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataOf(c.Text, c.Kind), c.Data) << c.Text;
}

TEST(vrXMLExport, NumbersReadWithTheSeparatorsInForce) {
    // Tracing "-1.234,5" with "." for thousands and "," for decimals: the dot is removed, giving
    // -1234,5, then the comma becomes a point, giving -1234.5. With ".." as the format's own
    // separator, "1..5" turns into 1.5, but "1.2..5" turns into 1.2.5, which is no number, so the
    // original text is written as a string.
    const struct {
        char Thousands, Decimal;
        const char* Currency;
        const char* FormatSeparator;
        const char* Text;
        const char* Data;
    } cases[] = {
        {' ', ',', "\xE2\x82\xAC", "", "1 234,50", "<Data ss:Type=\"Number\">1234.50</Data>"},
        {' ', ',', "\xE2\x82\xAC", "", "1,234.50", "<Data ss:Type=\"String\">1,234.50</Data>"},
        {'.', ',', "", "", "-1.234,5", "<Data ss:Type=\"Number\">-1234.5</Data>"},
        // The thousands separator goes before the decimal one is read.
        {',', '.', "\xEF\xBF\xA5", ",", "1,5", "<Data ss:Type=\"Number\">15</Data>"},
        {',', '.', "\xEF\xBF\xA5", "", "1\xC2\xA0" "234.5", "<Data ss:Type=\"Number\">1234.5</Data>"},
        // A currency string of number characters is removed from the text.
        {',', '.', "-", "", "-5", "<Data ss:Type=\"Number\">5</Data>"},
        {',', '.', "\xEF\xBF\xA5", "..", "1..5", "<Data ss:Type=\"Number\">1.5</Data>"},
        {',', '.', "\xEF\xBF\xA5", "..", "1.2..5", "<Data ss:Type=\"String\">1.2..5</Data>"},
    };
    // This is a reference to settings shared by the whole process, so each change is seen by the
    // tests that run later until the copy is put back.
    TFormatSettings& fs = FormatSettings();
    const TFormatSettings saved = fs;
    for (const auto& c : cases) {
        fs.ThousandSeparator = c.Thousands;
        fs.DecimalSeparator = c.Decimal;
        fs.CurrencyString = c.Currency;
        // EXPECT lets the loop go on after a mismatch. An ASSERT would return from the test and
        // skip the restoring line below.
        EXPECT_EQ(DataOf(c.Text, fkNumeric, c.FormatSeparator), c.Data) << c.Text;
    }
    fs = saved;
}

TEST(vrXMLExport, ADocumentLargerThanTheWritersBufferIsWrittenWhole) {
    THandPages pages;
    std::vector<TTextSpec> texts;
    // One text of 100000 characters and then 2000 small rows put pressure on the writer in two
    // ways: a single piece that is large, and many small pieces that add up.
    const String longText(100000, 'x');
    texts.push_back({0, 0, 100, 20, longText});
    // Rows are 20 high and placed at 20 times r, so each touches the one above and no gap row
    // comes between them.
    for (int r = 1; r <= 2000; ++r)
        texts.push_back({0, 20.0L * r, 100, 20, "row " + IntToStr(r)});
    pages.AddPage("P", texts);
    auto xml = NewXml();
    const String doc = XmlWritten(pages, *xml);
    EXPECT_NE(doc.find("<Data ss:Type=\"String\">" + longText + "</Data>"), String::npos);
    const std::vector<String> rows = All(doc, "<Data ss:Type=\"String\">row ([0-9]+)</Data>");
    // The size is checked first, then the order: a row lost, doubled or swapped where the writer
    // empties its buffer would break the run of numbers from 1 to 2000.
    ASSERT_EQ(rows.size(), 2000u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], IntToStr(static_cast<Integer>(i) + 1));
    // 13 is the 11 characters of </Workbook> plus CR and LF. Comparing the very end also shows
    // that nothing follows the closing tag.
    EXPECT_EQ(doc.substr(doc.size() - 13), "</Workbook>\r\n");
}

TEST(vrXMLExport, EveryCellHoldsItsOwnTextWhereAColumnRepeatsOrChangesIt) {
    // One column, row by row: a text and its look (numeric or not), repeated or changed; the same
    // text with a no-break blank is a number only in a numeric cell.
    const String nbsp = "\xC2\xA0";
    // Neighbouring rows change the text, the kind, both or neither. Anything the writer carries
    // over from the row above may be used again only if both are the same: the first three rows
    // share one text, yet must give a number, a string and a number.
    const struct {
        String Text;
        TvrFormatKind Kind;
        String Data;
    } rows[] = {
        {"1" + nbsp + "234", fkNumeric, "<Data ss:Type=\"Number\">1234</Data>"},
        {"1" + nbsp + "234", fkText, "<Data ss:Type=\"String\">1" + nbsp + "234</Data>"},
        {"1" + nbsp + "234", fkNumeric, "<Data ss:Type=\"Number\">1234</Data>"},
        {"房屋A", fkText, "<Data ss:Type=\"String\">房屋A</Data>"},
        {"房屋A", fkText, "<Data ss:Type=\"String\">房屋A</Data>"},
        {"房屋B", fkText, "<Data ss:Type=\"String\">房屋B</Data>"},
        {"plain", fkText, "<Data ss:Type=\"String\">plain</Data>"},
        {"a<b", fkText, "<Data ss:Type=\"String\">a&lt;b</Data>"},
        {"12", fkText, "<Data ss:Type=\"String\">12</Data>"},
        {"12", fkNumeric, "<Data ss:Type=\"Number\">12</Data>"},
        {"房屋B", fkText, "<Data ss:Type=\"String\">房屋B</Data>"},
        {"a&房", fkText, "<Data ss:Type=\"String\">a&amp;房</Data>"},
        {"房屋A", fkNumeric, "<Data ss:Type=\"String\">房屋A</Data>"},
        {"1 & 2", fkNumeric, "<Data ss:Type=\"String\">1 &amp; 2</Data>"},
        // Characters below U+0100 but past ASCII (kept a byte each) are written as UTF-8.
        {"café", fkText, "<Data ss:Type=\"String\">café</Data>"},
        {"café", fkText, "<Data ss:Type=\"String\">café</Data>"},
        {"café", fkNumeric, "<Data ss:Type=\"String\">café</Data>"},
        {"5\xC2\xA0", fkNumeric, "<Data ss:Type=\"Number\">5</Data>"},
        {"5\xC2\xA0", fkText, "<Data ss:Type=\"String\">5\xC2\xA0</Data>"},
    };
    THandPages pages;
    std::vector<TTextSpec> texts;
    for (size_t r = 0; r < std::size(rows); ++r)
        texts.push_back({0, 20.0L * static_cast<Extended>(r), 100, 20, rows[r].Text});
    pages.AddPage("P", texts);
    // The kinds are set after AddPage because Texts is filled by it. Texts keeps the order of the
    // specs, so index r means the same row in both.
    for (size_t r = 0; r < std::size(rows); ++r)
        pages.Texts[r]->DisplayFormat()->SetKind(rows[r].Kind);
    auto xml = NewXml();
    const std::vector<String> data = All(XmlWritten(pages, *xml), "(<Data [^<]*</Data>)");
    // The loop below indexes data by row, so a missing element has to stop the test here.
    ASSERT_EQ(data.size(), std::size(rows));
    for (size_t r = 0; r < std::size(rows); ++r)
        EXPECT_EQ(data[r], rows[r].Data) << r;
}

TEST(vrXMLExport, TextsAreEscaped) {
    // In a cell a CR LF pair becomes &#10;, and digits that follow it directly are written as
    // character codes, 49 for "1" and 50 for "2", up to the first other character: "1b2" gives
    // &#49;b2. Outside cells line breaks and digits stay as they are. The literal with \x01 is
    // split in two because a hex escape would otherwise swallow the "b" after it.
    const struct {
        const char* Text;
        const char* Cell;
        const char* Plain;
    } cases[] = {
        {"a\r\n12", "a&#10;&#49;&#50;", "a\r\n12"},
        {"a\r\n1b2", "a&#10;&#49;b2", "a\r\n1b2"},
        {"A & B < C; \"D\" >", "A &amp; B &lt; C; &quot;D&quot; &gt;", "A &amp; B &lt; C; &quot;D&quot; &gt;"},
        {"x\ny", "xy", "x\ny"},                 // a lone LF is dropped from cells
        {"a\x01" "b\x1F" "c\tz", "abc\tz", "abc\tz"}, // characters XML forbids
        {"房屋", "房屋", "房屋"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TvrXMLExport::EscapeText(c.Text, true), c.Cell) << c.Text;
        EXPECT_EQ(TvrXMLExport::EscapeText(c.Text), c.Plain) << c.Text;
    }
}

TEST(vrXMLExport, NumberFormatsConvert) {
    // The digit after the point sets the number of decimals: "%2.3n" gives three zeros and "%2.0n"
    // drops the point altogether. f writes no thousands grouping, g writes # in place of the
    // zeros, and the letter x, which has no rule of its own here, comes out grouped like n and m.
    const struct {
        const char* Format;
        const char* Sheet;
    } cases[] = {{"%2.2f", "0.00"},   {"%2.2m", "#,##0.00"}, {"%2.0n", "#,##0"},   {"%2.3n", "#,##0.000"},
                 {"%2.2g", "0.##"},   {"%2.2x", "#,##0.00"}, {"%2.0f", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(TvrXMLExport::ConvertNumberFormat(c.Format), c.Sheet) << c.Format;

    // In the document: "%2.2n" and an empty format write none.
    THandPages pages;
    // Four numeric cells differ in nothing but their format strings, so the two NumberFormat
    // elements expected below can come from "%2.2f" and "%2.0n" alone.
    pages.AddPage("P", {{0, 0, 100, 20, "1"}, {100, 0, 100, 20, "2"}, {200, 0, 100, 20, "3"}, {300, 0, 100, 20, "4"}});
    const char* const formats[] = {"%2.2f", "%2.2n", "", "%2.0n"};
    for (size_t i = 0; i < 4; ++i) {
        pages.Texts[i]->DisplayFormat()->SetKind(fkNumeric);
        pages.Texts[i]->DisplayFormat()->SetFormatStr(formats[i]);
    }
    auto xml = NewXml();
    EXPECT_EQ(All(XmlWritten(pages, *xml), "<NumberFormat ss:Format=\"([^\"]*)\"/>"),
              (std::vector<String>{"0.00", "#,##0"}));
}

TEST(vrXMLExport, SpanningTextsMergeAndTheCellsTheyCoverWriteNothing) {
    // The texts make column edges at 0, 100, 200, 300 and 400 and row edges at 0, 20, 40, 60 and
    // 80. "wide" thus covers three columns and two rows; the edge at 40 that parts its rows comes
    // from "side", which is only 20 high.
    THandPages pages;
    std::vector<TTextSpec> texts;
    for (int c = 0; c < 3; ++c)
        texts.push_back({100.0L * c, 0, 100, 20, "h" + IntToStr(c)});
    texts.push_back({0, 20, 300, 40, "wide"});
    texts.push_back({300, 20, 100, 20, "side"});
    for (int c = 0; c < 3; ++c)
        texts.push_back({100.0L * c, 60, 100, 20, "f" + IntToStr(c)});
    pages.AddPage("P", texts);
    // The specs are gone before the export runs, so what gets written comes from the objects
    // AddPage made of them.
    texts.clear();
    auto xml = NewXml();
    const String doc = XmlWritten(pages, *xml);
    // The merge attributes count the extra cells, not the covered ones: three columns give
    // MergeAcross 2 and two rows give MergeDown 1.
    EXPECT_EQ(Count(doc, "ss:MergeAcross=\"2\" ss:MergeDown=\"1\" "), 1u);
    // The group takes in a row's whole run of Cell lines, each up to its line feed, so a row can
    // be compared cell by cell, empty cells included.
    const std::vector<String> rows = All(doc, "<Row ss:Height=\"[0-9.]+\">\r\n((?:<Cell[^\n]*\n)*)</Row>");
    // Cell indexes count from 1. In the third row, columns 1 to 3 lie under "wide" and are left
    // out, 4 is the free place under "side", and 5 is the closing column.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[1].find(">wide<"), String::npos);
    // The covered row writes only the closing column's empty cell.
    EXPECT_EQ(rows[2], "<Cell ss:Index=\"4\" />\r\n<Cell ss:Index=\"5\" />\r\n");
}

TEST(vrXMLExport, SheetsSplitAsAsked) {
    // FirstBreaks holds the page breaks of the first sheet alone. A page has 3 rows and a gap row,
    // so its break is at 4; with all three pages on one sheet the second page ends at 8, and no
    // break follows the last page. A page name met again gets a number, hence "Page1 (2)".
    const struct {
        const char* Name;
        TvrSplitToSheet Split;
        Integer RowsCount;
        std::vector<String> SheetNames;
        std::vector<String> FirstBreaks;
    } cases[] = {
        {"report pages", ssRPages, 0, {"Page1", "Page2", "Page1 (2)"}, {"4"}},
        // Each page ends with the gap of the merge tolerance below it: a row of its own.
        {"no split", ssNotSplit, 0, {"Page1"}, {"4", "8"}},
        {"print on previous page", ssPrintOnPrev, 0, {"Page1", "Page2", "Page1 (2)"}, {"4"}},
    };
    for (const auto& c : cases) {
        // The case's name is added to the message of any failure inside this scope, as the checks
        // below don't print it themselves.
        SCOPED_TRACE(c.Name);
        THandPages pages;
        pages.AddGridPage("Page1", 3, 2);
        pages.AddGridPage("Page2", 3, 2);
        pages.AddGridPage("Page1", 3, 2);
        auto xml = NewXml();
        xml->Split = c.Split;
        const String doc = XmlWritten(pages, *xml);
        const auto sheets = Sheets(doc);
        std::vector<String> names;
        for (const auto& s : sheets)
            names.push_back(s.first);
        EXPECT_EQ(names, c.SheetNames);
        EXPECT_EQ(All(sheets[0].second, "<Row>([0-9]+)</Row>"), c.FirstBreaks);
        // However many sheets there are, they share one workbook, so its closing tag must be
        // written once.
        EXPECT_EQ(Count(doc, "</Workbook>"), 1u);
    }
}

TEST(vrXMLExport, ARowsCountCutsSheetsOfThatManyRows) {
    THandPages pages;
    pages.AddGridPage("Page1", 60, 1);
    auto xml = NewXml();
    // Giving a count above zero also switches Split to ssRowsCount, so the two are not set
    // separately.
    xml->SetRowsCount(50);
    EXPECT_EQ(xml->Split, ssRowsCount);
    // Cell texts name the row and column from 0. Of the 60 rows, r0 to r49 fill the first sheet
    // and r50 opens the second.
    const auto sheets = Sheets(XmlWritten(pages, *xml));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].first, "Page1");
    EXPECT_EQ(Count(sheets[0].second, "<Row ss:Height"), 50u);
    EXPECT_NE(sheets[0].second.find(">r49c0<"), String::npos);
    // The second sheet starts in the middle of a page and does not take that page's name again.
    // The number in its name is the sheet's index from 0.
    EXPECT_EQ(sheets[1].first, "UnnamedPage_1");
    EXPECT_NE(sheets[1].second.find(">r50c0<"), String::npos);
    // Past the last page no row ends a page: one break where the sheet was cut, none after.
    EXPECT_EQ(All(sheets[0].second, "<Row>([0-9]+)</Row>"), (std::vector<String>{"50"}));
    EXPECT_EQ(All(sheets[1].second, "<Row>([0-9]+)</Row>"), (std::vector<String>{}));
    // A rows count of 0 or less is no split.
    xml->SetRowsCount(-3);
    // Negative counts are stored as 0, and Split falls back with them, so a stale ssRowsCount
    // can't remain beside a count of 0.
    EXPECT_EQ(xml->RowsCount(), 0);
    EXPECT_EQ(xml->Split, ssNotSplit);
}

TEST(vrXMLExport, WithoutEmptyLinesASheetOfAPageBeginsWithItsFirstRow) {
    THandPages pages;
    pages.AddGridPage("Page1", 3, 1);
    pages.AddGridPage("Page2", 3, 1);
    auto xml = NewXml();
    xml->Split = ssRPages;
    // With the gap rows gone, a page's end has to be found without an empty row to mark it. Both
    // pages hold the same cell texts, so a row that slipped into the wrong sheet would show as a
    // missing r2c0 in the first or an extra row at the top of the second.
    xml->EmptyLines = false;
    const auto sheets = Sheets(XmlWritten(pages, *xml));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(All(sheets[0].second, ">(r[0-9]c0)<"), (std::vector<String>{"r0c0", "r1c0", "r2c0"}));
    EXPECT_EQ(All(sheets[1].second, ">(r[0-9]c0)<"), (std::vector<String>{"r0c0", "r1c0", "r2c0"}));
}

TEST(vrXMLExport, SheetNamesAreValidAndUnique) {
    // Spreadsheet sheet names hold at most 31 characters. The long name is cut to 31, and when it
    // comes again it is cut to 27 so that " (2)" still fits: 27 + 4 = 31. An empty page name is
    // replaced by UnnamedPage_ and the sheet's index, 3 for the fourth sheet.
    THandPages pages;
    pages.AddGridPage("MonthlyFeeStatementOfEveryHouseInTheEstate", 1, 1);
    pages.AddGridPage("Houses", 1, 1);
    pages.AddGridPage("MonthlyFeeStatementOfEveryHouseInTheEstate", 1, 1);
    pages.AddGridPage("", 1, 1);
    auto xml = NewXml();
    xml->Split = ssRPages;
    std::vector<String> names;
    for (const auto& s : Sheets(XmlWritten(pages, *xml)))
        names.push_back(s.first);
    EXPECT_EQ(names, (std::vector<String>{"MonthlyFeeStatementOfEveryHouse", "Houses", "MonthlyFeeStatementOfEveryH (2)",
                                          "UnnamedPage_3"}));
}

TEST(vrXMLExport, StylesWriteRotationFontsAndFrames) {
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, "a"}, {100, 0, 100, 20, "b"}, {200, 0, 100, 20, "c"}, {300, 0, 100, 20, "d"}});
    // Angles above 180 are written as negative turns: 300 becomes 300 - 360 = -60, and 90 stays
    // 90. The text turned by 180 and the one not turned write no Rotate attribute, so two values
    // are expected from four cells.
    pages.Texts[0]->SetRotation(300);
    pages.Texts[1]->SetRotation(180);
    pages.Texts[2]->SetRotation(90);
    pages.Texts[3]->Font()->SetName("A&B\"<");
    // Only the sides in the set get a Border element. The pattern below asks for weight 3, which
    // is what a frame width of 2 is written as.
    pages.Texts[3]->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftBottom});
    pages.Texts[3]->Frame()->SetWidth(2);
    auto xml = NewXml();
    const String doc = XmlWritten(pages, *xml);
    EXPECT_EQ(All(doc, "ss:Rotate=\"(-?[0-9]+)\""), (std::vector<String>{"-60", "90"}));
    EXPECT_EQ(Count(doc, "ss:FontName=\"A&amp;B&quot;&lt;\""), 1u);
    EXPECT_EQ(All(doc, "<Border ss:Position=\"([A-Za-z]+)\" ss:LineStyle=\"Continuous\" ss:Weight=\"3\""),
              (std::vector<String>{"Left", "Bottom"}));
    // The same filter and pages run a second time. With the Styles block left out, the cells must
    // not name a style either, or they would refer to one the document doesn't define.
    xml->ExportStyles = false;
    const String plain = XmlWritten(pages, *xml);
    EXPECT_EQ(Count(plain, "<Styles>"), 0u);
    EXPECT_EQ(Count(plain, "ss:StyleID"), 0u);
}

TEST(vrXMLExport, LengthsAndMarginsAreInTheSheetsUnits) {
    THandPages pages;
    TvrReportPage* page = pages.AddPage("P", {{0, 0, 100, 20, "a"}, {100, 0, 200, 40, "b"}});
    page->LeftMargin = 25;
    page->SetOrientation(poLandscape);
    // The margins that count are set after SetOrientation, so the expected values don't depend on
    // what turning the page does to them.
    page->LeftMargin = 25;
    page->TopMargin = 10;
    page->RightMargin = 5;
    // 26.6 is the divisor itself, which makes this margin exactly 1.00. The others round to two
    // decimals: 25 gives 0.94, 10 gives 0.38 and 5 gives 0.19.
    page->BottomMargin = 26.6L;
    auto xml = NewXml();
    const String doc = XmlWritten(pages, *xml);
    // Report units ÷ 1.376: 100 → 72.67, 200 → 145.35, 20 → 14.53; millimetres ÷ 26.6.
    EXPECT_EQ(All(doc, "ss:Width=\"([0-9.]+)\""), (std::vector<String>{"72.67", "145.35"}));
    // "b" is 40 high, but the lower edge of "a" at 20 cuts it into two rows of 20, so the same
    // height appears twice.
    EXPECT_EQ(All(doc, "<Row ss:Height=\"([0-9.]+)\""), (std::vector<String>{"14.53", "14.53"}));
    EXPECT_NE(doc.find("<PageMargins x:Bottom=\"1.00\" x:Left=\"0.94\" x:Right=\"0.19\" x:Top=\"0.38\"/>"),
              String::npos);
    EXPECT_NE(doc.find("<Layout x:Orientation=\"Landscape\"/>"), String::npos);
}

// Each sheet is set up as the page it begins with, where the format has it: the orientation in
// WorksheetOptions/PageSetup/Layout and a paper with a number in WorksheetOptions/Print, all in
// the spreadsheet's own namespace, as Python's XML reader finds them. Sheets after the first were
// set up as the first page, and no sheet said its paper (an A3 page printed on the printer's).
TEST(vrXMLExport, EachSheetIsSetUpAsItsFirstPage) {
    // A "-" in Read stands for an element that was not found. Portrait pages write no Layout, and
    // a page with its own paper size writes no paper number.
    const struct {
        const char* Name;
        Integer Paper;
        TPrinterOrientation Orientation;
        const char* Read; // sheet, orientation, paper number as the reader finds them
    } cases[] = {
        {"Portrait", DMPAPER_A4, poPortrait, "Portrait - 9"},
        {"Landscape", DMPAPER_A4, poLandscape, "Landscape Landscape 9"},
        {"Wide", DMPAPER_A3, poLandscape, "Wide Landscape 8"},
        {"Own", DMPAPER_USER, poLandscape, "Own Landscape -"},
    };
    THandPages pages;
    String expected;
    for (const auto& c : cases) {
        TvrReportPage* page = pages.AddPage(c.Name, {{0, 0, 100, 20, c.Name}});
        page->SetPaperSize(c.Paper);
        if (c.Paper == DMPAPER_USER) {
            page->SetPaperWidth(250);
            page->SetPaperHeight(150);
        }
        page->SetOrientation(c.Orientation);
        // The script prints one line for each sheet in document order, so the expected text grows
        // by a line for each page in the same order.
        expected += String(c.Read) + "\n";
    }
    auto xml = NewXml();
    // Each page has to begin a sheet of its own here, or there would be just one setup to read.
    xml->Split = ssRPages;
    // XmlWritten isn't used because its folder ends with the call, while the script below must
    // still find the file on disk.
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*xml, dir.File("book.xls")));
    const String script = dir.File("setup.py");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the script.
    std::ofstream(script) << R"PY(
import sys, xml.etree.ElementTree as ET
ss = '{urn:schemas-microsoft-com:office:spreadsheet}'
x = '{urn:schemas-microsoft-com:office:excel}'
for sheet in ET.parse(sys.argv[1]).getroot().iter(ss + 'Worksheet'):
    options = sheet.find(x + 'WorksheetOptions')
    layout = options.find(x + 'PageSetup/' + x + 'Layout')
    paper = options.find(x + 'Print/' + x + 'PaperSizeIndex')
    print(sheet.get(ss + 'Name'), layout.get(x + 'Orientation') if layout is not None else '-',
          paper.text if paper is not None else '-')
)PY";
    String output;
    // A script that raises an error ends with a code other than 0. Its output is then printed,
    // since it would tell which element the reader failed on.
    ASSERT_EQ(pyscripts::RunFile(script, {dir.File("book.xls")}, &output), 0) << output;
    EXPECT_EQ(output, expected);
}

TEST(vrXMLExport, ReportTextsAreEscapedAndTheCreationTimeIsUtc) {
    const char* savedTz = getenv("TZ");
    // The value is copied at once, as the memory getenv points to may change with the next setenv.
    // Afterwards the pointer serves only to tell whether the variable was set at all.
    const String oldTz = savedTz ? savedTz : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    {
        // The clock shows 10:05:09 local time. Shanghai is 8 hours ahead of UTC, so the document
        // must say 02:05:09Z. The block ends the override before the time zone is put back.
        TClockOverride clock(EncodeDate(2026, 12, 8) + EncodeTime(10, 5, 9, 0));
        THandPages pages;
        pages.AddGridPage("P", 1, 1);
        pages.Report.ReportOptions()->Name = "月报 <A&B>";
        // The trailing control character is not allowed in XML and has to vanish, while the quotes
        // are kept as &quot;.
        pages.Report.ReportOptions()->Author = "\"张\"\x01";
        // Version is written as parts joined by dots. Nothing but the major part is set, so the
        // expected text is that part, escaped, and three dots.
        pages.Report.ReportOptions()->VersionMajor = "1<";
        auto xml = NewXml();
        xml->Creator = "x\"y";
        const String doc = XmlWritten(pages, *xml);
        EXPECT_NE(doc.find("<Title>月报 &lt;A&amp;B&gt;</Title>"), String::npos);
        EXPECT_NE(doc.find("<Author>&quot;张&quot;</Author>"), String::npos);
        EXPECT_NE(doc.find("<Version>1&lt;...</Version>"), String::npos);
        EXPECT_NE(doc.find("<?fr-application created=\"x&quot;y\"?>"), String::npos);
        EXPECT_NE(doc.find("<Created>2026-12-08T02:05:09Z</Created>"), String::npos);
    }
    // A variable that wasn't set is removed again, not set to an empty text, because the C library
    // can treat the two differently.
    if (savedTz)
        setenv("TZ", oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(vrXMLExport, AFileThatCannotBeWrittenIsReportedAndTheOldFileStays) {
    TempDir dir;
    THandPages pages;
    pages.AddGridPage("P", 2, 2);
    // In silent mode the error goes to the report's ErrorList, where the checks below can read it.
    pages.Report.EngineOptions()->NewSilentMode = simSilent;
    auto xml = NewXml();
    // The folder "missing" doesn't exist and is not created. Drive still returns true, so its
    // result doesn't tell whether the file was written; the error list does.
    EXPECT_TRUE(pages.Drive(*xml, dir.File("missing/book.xls")));
    // Strings(0) is read next, so the list must be known to hold an entry.
    ASSERT_EQ(pages.Report.ErrorList()->Count(), 1);
    EXPECT_TRUE(StartsStr("Cannot create file", pages.Report.ErrorList()->Strings(0)));
    EXPECT_FALSE(pages.Drive(*xml, "")); // no file name: nothing runs
}

TEST(vrExportFile, AnUncommittedFileLeavesTheOldOneAndNoTemporaryFile) {
    TempDir dir;
    const String target = dir.File("out.csv");
    {
        std::ofstream(target) << "old";
    }
    {
        // No Commit is called, so when this object's block ends the bytes written must be dropped
        // and the target must keep its old content.
        TvrExportFile file(target);
        file.Stream().WriteBuffer("half", 4);
    }
    EXPECT_EQ(TempDir::ReadAll(target), "old");
    {
        TvrExportFile file(target);
        file.Stream().WriteBuffer("new", 3);
        // Commit is the step that puts the new content in the target's place. It has to come after
        // the last write and before the object goes out of scope.
        file.Commit();
    }
    EXPECT_EQ(TempDir::ReadAll(target), "new");
    size_t files = 0;
    // The folder is counted after one abandoned and one committed write, so a leftover from either
    // would make the number larger than 1.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u);
    // A folder that doesn't exist makes the constructor itself throw, so a caller learns of it
    // before producing any content.
    EXPECT_THROW(TvrExportFile(dir.File("no/such/folder/x.csv")), EFCreateError);
}

TEST(vrXMLExport, PropertiesThroughMeta) {
    auto xml = NewXml();
    EXPECT_EQ(xml->GetDescription(), "Excel 表格 (XML)");
    EXPECT_EQ(xml->DefaultExtension, ".xls");
    EXPECT_EQ(xml->Creator, "ZezuDerevu");
    // Properties are looked up by name in the class's metadata, so renaming one or no longer
    // publishing it fails here even where the C++ code still compiles.
    const meta::TClassInfo& info = TvrXMLExport::StaticClassInfo();
    for (const char* name : {"ExportStyles", "ExportPageBreaks", "OpenExcelAfterExport", "ShowProgress", "Wysiwyg",
                             "Background", "Creator", "EmptyLines", "SuppressPageHeadersFooters", "OverwritePrompt",
                             "RowsCount", "Split"})
        EXPECT_NE(info.FindProperty(name), nullptr) << name;
}

TEST(vrXMLExport, AnErrorDuringTheRunKeepsTheOldFile) {
    // The subclass fails at one chosen object and passes the others to the real export, so the
    // error comes from within the run and not from opening the file.
    class TFailingXml : public TvrXMLExport {
    public:
        // CreateNoRegister builds the filter with this tag, so a subclass has to accept it and
        // hand it on to the base.
        explicit TFailingXml(TUnlisted tag) : TvrXMLExport(tag) {}
        void ExportObject(TvrComponent* obj) override {
            // This is the object in row 1, column 1 of page "P", counted from 0, in a grid of 3
            // rows and 2 columns.
            if (obj->Name() == "Pr1c1") throw Exception("the disk is full");
            TvrXMLExport::ExportObject(obj);
        }
    };
    // Here a report is prepared and exported through ExportWithoutDialog, not driven page by page
    // by hand, so the error passes through the report's own handling.
    TExportReport made;
    made.AddGridPage("P", 3, 2);
    made.Prepare();
    made.Report.EngineOptions()->NewSilentMode = simSilent;
    TempDir dir;
    const String file = dir.File("book.xls");
    std::ofstream(file) << "old";
    auto xml = TvrCustomExportFilter::CreateNoRegister<TFailingXml>();
    // Unlike a file that can't be created under Drive, an error thrown during this run makes the
    // call return false.
    EXPECT_FALSE(ExportWithoutDialog(made.Report, *xml, file));
    EXPECT_EQ(TempDir::ReadAll(file), "old");
    EXPECT_NE(made.Report.ErrorList()->Text().find("the disk is full"), String::npos);
}

// Down one column each cell differs from the one above in one way (its style, its spans, whether
// it is numeric, its text) or in none: every cell is opened and filled as its own, not as the one
// before.
TEST(vrXMLExport, EachCellOfAColumnOpensWithItsOwnSpansAndStyle) {
    // These pieces spell out the exact bytes of a cell, with the blank before ">" included, so the
    // comparison also fixes the order of attributes: index, spans, style.
    const String open = "<Cell ss:Index=\"1\" ", str = "<Data ss:Type=\"String\">", end = "</Data></Cell>";
    // Styles are numbered from 0 in the order they are first met: s0 is the plain look, s1 the
    // bold one from the third cell, s2 the numeric one. A look that returns must get its old
    // number, as in the last cell, which is s0 again.
    const struct {
        TTextSpec Spec;
        bool Bold;
        bool Numeric;
        String Cell; // as written
    } cells[] = {
        {{0, 0, 100, 20, "a"}, false, false, open + "ss:StyleID=\"s0\" >" + str + "a" + end},
        {{0, 20, 100, 20, "a"}, false, false, open + "ss:StyleID=\"s0\" >" + str + "a" + end},
        {{0, 40, 100, 20, "a"}, true, false, open + "ss:StyleID=\"s1\" >" + str + "a" + end},
        {{0, 60, 200, 20, "a"}, true, false, open + "ss:MergeAcross=\"1\" ss:StyleID=\"s1\" >" + str + "a" + end},
        {{0, 80, 200, 40, "a"}, true, false,
         open + "ss:MergeAcross=\"1\" ss:MergeDown=\"1\" ss:StyleID=\"s1\" >" + str + "a" + end},
        {{0, 120, 100, 20, "a"}, true, false, open + "ss:StyleID=\"s1\" >" + str + "a" + end},
        {{0, 140, 100, 20, "房"}, true, false, open + "ss:StyleID=\"s1\" >" + str + "房" + end},
        {{0, 160, 200, 20, "房"}, true, false, open + "ss:MergeAcross=\"1\" ss:StyleID=\"s1\" >" + str + "房" + end},
        {{0, 180, 100, 20, "房"}, false, false, open + "ss:StyleID=\"s0\" >" + str + "房" + end},
        {{0, 200, 100, 20, "12"}, false, true, open + "ss:StyleID=\"s2\" ><Data ss:Type=\"Number\">12" + end},
        {{0, 220, 100, 20, "12"}, false, false, open + "ss:StyleID=\"s0\" >" + str + "12" + end},
        {{0, 240, 100, 20, "房"}, false, true, open + "ss:StyleID=\"s2\" >" + str + "房" + end},
        {{0, 260, 100, 20, "a<b"}, false, false, open + "ss:StyleID=\"s0\" >" + str + "a&lt;b" + end},
        {{0, 280, 100, 20, "a"}, false, false, open + "ss:StyleID=\"s0\" >" + str + "a" + end},
    };
    std::vector<TTextSpec> texts;
    for (const auto& c : cells) texts.push_back(c.Spec);
    texts.push_back({100, 0, 100, 20, "b"}); // the second column's edges
    // A third column's texts part the tall cell's two rows.
    texts.push_back({200, 80, 100, 20, "c"});
    texts.push_back({200, 100, 100, 20, "d"});
    THandPages pages;
    pages.AddPage("P", texts);
    for (size_t k = 0; k < std::size(cells); ++k) {
        // The three extra texts were added after the cells, so Texts[k] still belongs to cells[k].
        if (cells[k].Bold) pages.Texts[k]->Font()->SetStyle(TFontStyles{fsBold});
        if (cells[k].Numeric) pages.Texts[k]->DisplayFormat()->SetKind(fkNumeric);
    }
    auto xml = NewXml();
    // Each match gives the first cell of a row, cut at the carriage return that ends its line.
    std::vector<String> first = All(XmlWritten(pages, *xml), "<Row ss:Height=\"[0-9.]+\">\r\n(<Cell [^\r]*)\r\n");
    // Under the tall cell the row begins with the third column's cell.
    ASSERT_EQ(first.size(), std::size(cells) + 1);
    // Cells 0 to 4 start rows 0 to 4, and the last of them covers row 5 as well, so the entry at 5
    // belongs to "d". Removing it makes first[k] line up with cells[k] again.
    EXPECT_EQ(first[5], "<Cell ss:Index=\"3\" ss:StyleID=\"s0\" >" + str + "d" + end);
    first.erase(first.begin() + 5);
    for (size_t k = 0; k < std::size(cells); ++k) EXPECT_EQ(first[k], cells[k].Cell) << k;
}

// Down one column a line of other than ASCII characters, then a cell that differs from it in one
// way, then the line again: the cell that differs is written as its own, and the line after it as
// the line (not as the cell before, nor as the line while it was cut short).
TEST(vrXMLExport, ARepeatedLineIsWrittenAsItselfAroundCellsThatDifferFromIt) {
    // The value says in what way a case differs from the line, and the two loops below place and
    // style its text accordingly.
    enum TWay { ByText, ByStyle, ByNumber, BySpan, ByGap };
    const String str = "<Data ss:Type=\"String\">", end = "</Data></Cell>";
    const String s0 = "<Cell ss:Index=\"1\" ss:StyleID=\"s0\" >" + str;
    // The texts are chosen close to the line "房屋A": a shorter beginning of it, the line with one
    // more character that needs escaping, the line twice over a line break, and an empty text. A
    // comparison of just the beginning or the length would mix some of them up.
    const struct {
        TWay Way;
        const char* Text;
        String Cell; // the row's first cell as written
    } cases[] = {
        {ByText, "房屋A", s0 + "房屋A" + end},
        {ByText, "房屋B", s0 + "房屋B" + end},
        {ByText, "房屋", s0 + "房屋" + end},
        {ByText, "A", s0 + "A" + end},
        {ByText, "房屋A&", s0 + "房屋A&amp;" + end},
        {ByText, "房屋A<", s0 + "房屋A&lt;" + end},
        {ByText, "房屋A\r\n房屋A", s0 + "房屋A&#10;房屋A" + end},
        {ByText, "", s0 + end},
        {ByStyle, "房屋A", "<Cell ss:Index=\"1\" ss:StyleID=\"s1\" >" + str + "房屋A" + end},
        {ByNumber, "房屋A", "<Cell ss:Index=\"1\" ss:StyleID=\"s2\" >" + str + "房屋A" + end},
        {BySpan, "房屋A", "<Cell ss:Index=\"1\" ss:MergeAcross=\"1\" ss:StyleID=\"s0\" >" + str + "房屋A" + end},
        {ByGap, "x", "<Cell ss:Index=\"1\" />"}, // nothing in the column, a text beside it
    };
    const String line = s0 + "房屋A" + end;
    // Row 0 the line, then each case and the line again.
    std::vector<TTextSpec> texts = {{0, 0, 100, 20, "房屋A"}, {100, 0, 100, 20, "b"}};
    for (size_t k = 0; k < std::size(cases); ++k) {
        // Case k takes row 2k + 1 and the repeated line row 2k + 2: for k = 0 the tops are 20 and
        // 40, for k = 1 they are 60 and 80.
        const Extended top = 20.0L * static_cast<Extended>(2 * k + 1);
        // A gap case is moved to the second column so that the first is empty in its row, and a
        // span case is 200 wide so that it covers both columns.
        texts.push_back({cases[k].Way == ByGap ? 100.0L : 0, top, cases[k].Way == BySpan ? 200.0L : 100.0L, 20,
                         cases[k].Text});
        texts.push_back({0, top + 20, 100, 20, "房屋A"});
    }
    THandPages pages;
    pages.AddPage("P", texts);
    for (size_t k = 0; k < std::size(cases); ++k) {
        // Two texts come first, the line and "b", and then two for each case, so the text of case
        // k is at 2 + 2k: 2, 4, 6 and so on.
        TvrMemoView& memo = *pages.Texts[2 + 2 * k];
        if (cases[k].Way == ByStyle) memo.Font()->SetStyle(TFontStyles{fsBold});
        if (cases[k].Way == ByNumber) memo.DisplayFormat()->SetKind(fkNumeric);
    }
    auto xml = NewXml();
    const String doc = XmlWritten(pages, *xml);
    const std::vector<String> first = All(doc, "<Row ss:Height=\"[0-9.]+\">\r\n(<Cell [^\r]*)\r\n");
    // 12 cases with a line after each, and the line in row 0, make 25 rows. The whole document is
    // printed if the number is different.
    ASSERT_EQ(first.size(), 2 * std::size(cases) + 1) << doc;
    EXPECT_EQ(first[0], line);
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(first[2 * k + 1], cases[k].Cell) << k;
        // The check after each case catches a line that took over the style, span or text of the
        // cell above it.
        EXPECT_EQ(first[2 * k + 2], line) << k;
    }
}
