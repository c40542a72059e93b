// Workbooks written by TWorkbookWriter and read back by an independent reader (openpyxl).
#include "office/WorkbookWriter.h"
#include "rtl/DateUtils.h"
#include "TempDir.h"
#include "WorkbookReader.h"

#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

namespace {

// Builds workbooks under a TempDir and checks what reached the disk. The first two tests write
// cells, call Close and only then load the file through ReadWorkbook, so they compare what a
// separate reader finds and not the writer's own state. The other two need no reader: one checks
// sheet names, the other the errors raised and whether a file is left. A sheet must be added
// before a cell is written, and rows and columns count from 0.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(WorkbookWriter, CellsFormatsAndWidthsReadBack) {
    TempDir dir;
    const String file = dir.File("book.xlsx");
    TWorkbookWriter book(file);
    book.AddSheet("房屋列表");
    book.WriteText(0, 0, "房间编号");
    book.WriteText(0, 1, "合同金额");
    book.WriteText(0, 2, "备注");
    book.WriteText(1, 0, "007");
    book.WriteNumber(1, 1, 1234.5, "￥#,##0.00");
    // The length is passed because a plain literal would end at the NUL and leave just "a".
    book.WriteText(1, 2, String("a\0b", 3));
    book.WriteText(2, 0, "");
    // Raw money counts ten-thousandths, so 980250 is 98.025; the two-decimal format changes what
    // is shown, and the stored number must keep its third decimal.
    book.WriteNumber(2, 1, Currency::FromRaw(980250), "￥#,##0.00");
    book.WriteText(2, 2, Repeat("中", 40000));
    book.WriteNumber(3, 1, -0.5);
    book.SetColumnWidthPixels(0, 150);
    book.Close();

    const TReadWorkbook read = ReadWorkbook(file);
    ASSERT_TRUE(read.Ok) << read.Output;
    EXPECT_EQ(read.Sheets, std::vector<std::string>{"房屋列表"});
    EXPECT_EQ(read.TextAt(0, 1), "合同金额");
    EXPECT_EQ(read.At(1, 0)->Kind, "s");
    EXPECT_EQ(read.TextAt(1, 0), "007");
    ASSERT_NE(read.At(1, 1), nullptr);
    EXPECT_EQ(read.At(1, 1)->Kind, "n");
    EXPECT_EQ(read.At(1, 1)->Number, 1234.5);
    EXPECT_EQ(read.At(1, 1)->Format, "￥#,##0.00");
    EXPECT_EQ(read.TextAt(1, 2), "ab"); // the NUL dropped
    EXPECT_EQ(read.At(2, 1)->Number, 98.025);
    EXPECT_EQ(read.TextAt(2, 2), Repeat("中", WorkbookMaxCellChars)); // cut at the cell's limit
    EXPECT_EQ(read.At(3, 1)->Format, "General");
    EXPECT_EQ(read.At(3, 1)->Number, -0.5);
    // The width comes back in character units, not in the 150 pixels given, so a lower bound is
    // checked.
    EXPECT_GT(read.Widths.at(0), 15.0);
}

// Dates are date cells in their format; a date the spreadsheet cannot count (before 1900-03-01)
// is the text its format shows.
TEST(WorkbookWriter, DatesReadBackAsDates) {
    TempDir dir;
    const String file = dir.File("dates.xlsx");
    TWorkbookWriter book(file);
    book.AddSheet("日期");
    book.WriteDate(0, 0, EncodeDate(2024, 3, 15));
    book.WriteDate(1, 0, EncodeDate(2024, 3, 15) + EncodeTime(14, 30, 5, 0), "yyyy-mm-dd hh:mm:ss");
    book.WriteDate(2, 0, EncodeDate(1900, 3, 1));
    // Spreadsheets number a 29 February 1900 that never existed, which shifts the serials before
    // March; this is the last day on that side.
    book.WriteDate(3, 0, EncodeDate(1900, 2, 28));
    book.WriteDate(4, 0, EncodeDate(1899, 12, 30) + EncodeTime(9, 5, 0, 0), "yyyy-mm-dd hh:mm:ss");
    book.Close();

    const TReadWorkbook read = ReadWorkbook(file);
    ASSERT_TRUE(read.Ok) << read.Output;
    const struct {
        const char* Kind;
        const char* Text;
        const char* Format;
    } expected[] = {
        {"d", "2024-03-15T00:00:00", "yyyy-mm-dd"},
        {"d", "2024-03-15T14:30:05", "yyyy-mm-dd hh:mm:ss"},
        {"d", "1900-03-01T00:00:00", "yyyy-mm-dd"},
        {"s", "1900-02-28", "General"},
        {"s", "1899-12-30 09:05:00", "General"},
    };
    for (int row = 0; row < 5; ++row) {
        ASSERT_NE(read.At(row, 0), nullptr) << row;
        EXPECT_EQ(read.At(row, 0)->Kind, expected[row].Kind) << row;
        EXPECT_EQ(read.At(row, 0)->Text, expected[row].Text) << row;
        EXPECT_EQ(read.At(row, 0)->Format, expected[row].Format) << row;
    }
}

// Each forbidden character becomes one underscore, so "]:" gives two. Outer quotes go, empty text
// gets a name, and 33 characters are cut to 31, counted as characters and not as UTF-8 bytes.
TEST(WorkbookWriter, SheetNamesFromAnyText) {
    const struct {
        const char* Text;
        const char* Name;
    } cases[] = {
        {"房屋资料统计列表", "房屋资料统计列表"},
        {"2024/03 [收费]: a*b?c\\d", "2024_03 _收费__ a_b_c_d"},
        {"'引用'", "引用"},
        {"", "Sheet1"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
    };
    TempDir dir;
    TWorkbookWriter book(dir.File("names.xlsx"));
    for (const auto& c : cases) {
        EXPECT_EQ(TWorkbookWriter::SheetNameFor(c.Text), c.Name) << c.Text;
        book.AddSheet(TWorkbookWriter::SheetNameFor(c.Text)); // each one accepted
    }
}

TEST(WorkbookWriter, FailuresRaiseAndLeaveNoFile) {
    TempDir dir;
    const String file = dir.File("unfinished.xlsx");
    {
        TWorkbookWriter book(file);
        EXPECT_THROW(book.WriteText(0, 0, "no sheet yet"), EWorkbookError);
        EXPECT_THROW(book.AddSheet("a/b"), EWorkbookError);
        book.AddSheet("ok");
        EXPECT_THROW(book.WriteText(-1, 0, "x"), EWorkbookError);
        // An xlsx sheet has 16384 columns, so 20000 is out of range. The refused calls leave the
        // book usable: the next write succeeds.
        EXPECT_THROW(book.WriteNumber(0, 20000, 1.0), EWorkbookError);
        book.WriteText(0, 0, "x");
    } // destroyed before Close
    EXPECT_FALSE(FileExists(file));

    // The absent folder shows only at Close; AddSheet and WriteText pass. After the failed Close
    // the book still refuses cells.
    TWorkbookWriter nowhere(dir.File("missing/folder/book.xlsx"));
    nowhere.AddSheet("s");
    nowhere.WriteText(0, 0, "x");
    EXPECT_THROW(nowhere.Close(), EWorkbookError);
    EXPECT_THROW(nowhere.WriteText(1, 0, "closed"), EWorkbookError);
}

} // namespace
