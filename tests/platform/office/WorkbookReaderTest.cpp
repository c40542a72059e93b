#include "TempDir.h"
#include "XlsFixture.h"
#include "office/WorkbookCells.h"
#include "office/WorkbookReader.h"

#include "rtl/CodePage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class WorkbookReaderTest : public testing::Test {
protected:
    TempDir Dir;
    std::string Book = Dir.File("book.xls");
};

TEST_F(WorkbookReaderTest, SheetsInWorkbookOrderAndCellsAsText) {
    ASSERT_TRUE(WriteXls(Book, {{"房屋", {{XlsText("小区名称"), XlsText("建筑面积"), XlsText("手机"), XlsText("日期")},
                                         {XlsText("阳光小区"), XlsNumber(85.5), XlsNumber(13800138000.0), XlsDate("2021-05-01")},
                                         {XlsEmpty(), XlsNumber(101), XlsNumber(0.1 + 0.2), XlsText("")}}},
                                {"B表", {{XlsText("x")}}},
                                {"A表", {}}}));
    TWorkbookReader book(Book);
    ASSERT_EQ(book.SheetCount(), 3);
    EXPECT_EQ(book.SheetName(0), "房屋");
    EXPECT_EQ(book.SheetName(1), "B表");
    EXPECT_EQ(book.SheetName(2), "A表");
    book.SelectSheet(0);
    ASSERT_EQ(book.RowCount(), 3);
    ASSERT_EQ(book.ColCount(), 4);
    EXPECT_EQ(book.CellText(0, 0), "小区名称");
    EXPECT_EQ(book.CellText(1, 0), "阳光小区");
    EXPECT_EQ(book.CellText(1, 1), "85.5");
    EXPECT_EQ(book.CellText(1, 2), "13800138000");
    EXPECT_EQ(book.CellText(1, 3), "2021-05-01");
    EXPECT_EQ(book.CellText(2, 1), "101");
    EXPECT_EQ(book.CellText(2, 2), "0.3"); // 15 significant digits
    EXPECT_TRUE(book.CellEmpty(2, 0));
    EXPECT_TRUE(book.CellEmpty(2, 3));
    EXPECT_FALSE(book.CellEmpty(2, 1));
    EXPECT_EQ(book.CellText(9, 9), ""); // beyond the sheet
    book.SelectSheet(2);
    EXPECT_EQ(book.RowCount(), 0);
    EXPECT_THROW(book.SelectSheet(3), EWorkbookError);
}

TEST_F(WorkbookReaderTest, NumberTexts) {
    const struct {
        double Value;
        const char* Text;
    } cases[] = {{101, "101"},
                 {85.5, "85.5"},
                 {13800138000.0, "13800138000"},
                 {-3, "-3"},
                 {0, "0"},
                 {-0.0, "0"},
                 {1.0 / 3, "0.333333333333333"},
                 {440301198001011.0, "440301198001011"},
                 {999999999999999.0, "999999999999999"},
                 {-123456789012345.0, "-123456789012345"}};
    for (const auto& c : cases)
        EXPECT_EQ(WorkbookNumberText(c.Value), c.Text) << c.Value;
}

TEST_F(WorkbookReaderTest, WhatIsNotAReadableWorkbookIsRefused) {
    ASSERT_TRUE(WriteXls(Book, {{"S", {{XlsText("a"), XlsText("b")}, {XlsNumber(1), XlsText("x")}}}}));
    const std::string good = TempDir::ReadAll(Book);
    ASSERT_GT(good.size(), 1024u);
    const std::string protectedBook = Dir.File("protected.xls");
    ASSERT_TRUE(WriteXls(protectedBook, {{"S", {{XlsText("a")}}}}, true));
    // A cell record whose length says more than the file holds (FreeXL reads past its buffer).
    std::string longRecord = good;
    const size_t label = longRecord.find(std::string("\xfd\x00\x0a\x00", 4));
    ASSERT_NE(label, std::string::npos);
    longRecord[label + 2] = '\xf5';
    longRecord[label + 3] = '\xff';
    std::string flipped = good;
    for (size_t i = 512; i < flipped.size(); i += 7)
        flipped[i] = static_cast<char>(~flipped[i]);
    // Each refused with the reason the reader knows.
    const struct {
        const char* Name;
        std::string Data;
        TWorkbookProblem Problem;
    } cases[] = {
        {"truncated.xls", good.substr(0, good.size() / 3), TWorkbookProblem::Damaged},
        {"header-only.xls", good.substr(0, 512), TWorkbookProblem::Damaged},
        {"flipped.xls", flipped, TWorkbookProblem::Damaged},
        {"long-record.xls", longRecord, TWorkbookProblem::Damaged},
        {"text.xls", "小区名称,房间编号\n阳光小区,101\n", TWorkbookProblem::NotAWorkbook},
        {"empty.xls", "", TWorkbookProblem::Empty},
        {"newer.xls", std::string("PK\x03\x04", 4) + std::string(200, 'x'), TWorkbookProblem::NewerWorkbook}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = Dir.File(c.Name);
        TempDir::WriteAll(file, c.Data);
        try {
            TWorkbookReader book(file);
            ADD_FAILURE() << "read without a complaint";
        } catch (const EWorkbookUnreadable& e) {
            EXPECT_EQ(e.Problem, c.Problem) << e.Message();
        }
    }
    const struct {
        std::string File;
        TWorkbookProblem Problem;
    } files[] = {{protectedBook, TWorkbookProblem::Protected},
                 {Dir.File("missing.xls"), TWorkbookProblem::NotFound},
                 {std::string(), TWorkbookProblem::NotFound}};
    for (const auto& f : files) {
        try {
            TWorkbookReader book(f.File);
            ADD_FAILURE() << "read " << f.File;
        } catch (const EWorkbookUnreadable& e) {
            EXPECT_EQ(e.Problem, f.Problem) << e.Message();
        }
    }
    EXPECT_TRUE(TWorkbookReader::HasWorkbookSignature(Book));
    // One byte flipped anywhere: read or refused, never a crash of the program.
    const std::string one = Dir.File("one.xls");
    int refused = 0;
    for (size_t i = 0; i < good.size(); i += 61) {
        std::string damaged = good;
        damaged[i] = static_cast<char>(~damaged[i]);
        TempDir::WriteAll(one, damaged);
        try {
            TWorkbookReader book(one);
        } catch (const EWorkbookError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(TWorkbookReader::HasWorkbookSignature(Dir.File("text.xls")));
}

TEST_F(WorkbookReaderTest, TheHelperProgramSendsWhatAForkOfTheProgramSends) {
    // The build puts the helper beside the program and beside the tests.
    const String helper = WorkbookReaderHelper();
    ASSERT_FALSE(helper.empty());
    ASSERT_TRUE(WriteXls(Book, {{"房屋", {{XlsText("小区名称"), XlsText("面积")}, {XlsText("阳光小区"), XlsNumber(85.5)}, {},
                                         {XlsEmpty(), XlsNumber(1.0 / 3)}}},
                                {"空表", {}}}));
    const std::string good = TempDir::ReadAll(Book);
    std::string longRecord = good;
    const size_t label = longRecord.find(std::string("\xfd\x00\x0a\x00", 4));
    ASSERT_NE(label, std::string::npos);
    longRecord[label + 2] = '\xf5';
    longRecord[label + 3] = '\xff';
    const struct {
        const char* Name;
        std::string Data;
        char Answer;
        bool SameReason; // a read beyond FreeXL's buffers fails as the memory beyond them has it
    } cases[] = {{"good.xls", good, 'K', true},
                 {"truncated.xls", good.substr(0, good.size() / 3), 'E', true},
                 {"long-record.xls", longRecord, 'E', false},
                 {"text.xls", "小区名称,房间编号\n", 'E', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = Dir.File(c.Name);
        TempDir::WriteAll(file, c.Data);
        const String apart = ReadWorkbookApart(file, helper);
        const String forked = ReadWorkbookApart(file, "");
        ASSERT_FALSE(apart.empty());
        ASSERT_FALSE(forked.empty());
        EXPECT_EQ(apart[0], c.Answer);
        EXPECT_EQ(forked[0], c.Answer);
        if (c.SameReason) {
            EXPECT_EQ(apart, forked);
        }
    }
    // A helper that is not there, or that dies, makes the workbook unreadable.
    EXPECT_EQ(ReadWorkbookApart(Book, Dir.File("no-such-helper"))[0], 'E');
    const std::string dying = Dir.File("dying-helper");
    TempDir::WriteAll(dying, "#!/bin/sh\nkill -SEGV $$\n");
    ASSERT_EQ(chmod(dying.c_str(), 0755), 0);
    EXPECT_EQ(ReadWorkbookApart(Book, dying),
              ReaderFailure(TWorkbookProblem::Damaged, "the workbook is damaged"));
}

// A long text is read whole, never cut short, and the texts after it read as they are (FreeXL
// cut any text at some 8,200 characters, misread the texts after it, or gave up on the workbook;
// and it ended a text at a NUL character).
TEST_F(WorkbookReaderTest, LongTextsAreReadWhole) {
    String chinese;
    for (int i = 0; i < 20000; ++i)
        chinese += i % 2 ? "房" : "屋";
    const struct {
        const char* Name;
        String Text;
    } cases[] = {{"20,000 Chinese characters", chinese},
                 {"20,000 ASCII characters", String(20000, 'a')},
                 {"9,000 ASCII characters", String(9000, 'b')},
                 {"8,300 Chinese characters", chinese.substr(0, 3 * 8300)},
                 {"a NUL inside", String("前\0后", 7)},
                 {"mixed", String(5000, 'c') + chinese.substr(0, 3 * 9000) + String(3000, 'd')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteXls(Book, {{"长表", {{XlsText("标题"), XlsText(c.Text), XlsText("后")},
                                              {XlsText("x"), XlsNumber(7), XlsText("尾")}}},
                                    {"二", {{XlsText(c.Text.substr(0, 300)), XlsDate("2021-05-01")}}}}));
        TWorkbookReader book(Book);
        book.SelectSheet(0);
        ASSERT_EQ(book.RowCount(), 2);
        EXPECT_EQ(Utf8Length(book.CellText(0, 1)), Utf8Length(c.Text));
        EXPECT_EQ(book.CellText(0, 1), c.Text);
        EXPECT_EQ(book.CellText(0, 0), "标题");
        EXPECT_EQ(book.CellText(0, 2), "后");
        EXPECT_EQ(book.CellText(1, 0), "x");
        EXPECT_EQ(book.CellText(1, 1), "7");
        EXPECT_EQ(book.CellText(1, 2), "尾");
        book.SelectSheet(1);
        EXPECT_EQ(book.CellText(0, 0), c.Text.substr(0, 300));
        EXPECT_EQ(book.CellText(0, 1), "2021-05-01");
    }
}

// A sheet's dimension record may state rows the file does not hold: the rows that hold cells bound
// the work, and a sheet that states rows but no columns is refused, named.
TEST_F(WorkbookReaderTest, TheRowsTheFileHoldsBoundTheWorkWhateverItsRecordsState) {
    const std::vector<TXlsSheet> sheets = {
        {"房屋", {{XlsText("小区名称"), XlsText("面积")}, {XlsText("阳光小区"), XlsNumber(85.5)}, {XlsEmpty(), XlsNumber(3)}}}};
    ASSERT_TRUE(WriteXls(Book, sheets));
    ASSERT_TRUE(SetXlsDimensions(Book, 70000, 2));
    {
        TWorkbookReader book(Book);
        book.SelectSheet(0);
        EXPECT_EQ(book.RowCount(), 3);
        EXPECT_EQ(book.ColCount(), 2);
        EXPECT_EQ(book.CellText(2, 1), "3");
    }
    ASSERT_TRUE(WriteXls(Book, sheets));
    ASSERT_TRUE(SetXlsDimensions(Book, 50000000, 0));
    try {
        TWorkbookReader book(Book);
        ADD_FAILURE() << "a sheet of 50,000,000 rows and no columns was read";
    } catch (const EWorkbookError& e) {
        EXPECT_NE(e.Message().find("sheet \"房屋\" states 50000000 rows but no columns"), String::npos)
            << e.Message();
    }
}

// Makes the dimension record of every sheet state the rows and columns given (past the last).
bool StateEverySheet(const std::string& file, unsigned rows, unsigned cols) {
    std::string bytes = TempDir::ReadAll(file);
    int found = 0;
    for (size_t at = 0; (at = bytes.find(std::string("\x00\x02\x0e\x00", 4), at)) != std::string::npos; at += 4, ++found) {
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + i] = static_cast<char>((rows >> (8 * i)) & 0xff);
        bytes[at + 14] = static_cast<char>(cols & 0xff);
        bytes[at + 15] = static_cast<char>((cols >> 8) & 0xff);
    }
    TempDir::WriteAll(file, bytes);
    return found > 0;
}

// A sheet may state, and hold, as many rows and columns as the format allows, 65,536 and 256:
// such a workbook is read whole, however few cells it holds and however many sheets state so.
TEST_F(WorkbookReaderTest, EveryLegalSheetIsRead) {
    const TXlsRow four = {XlsText("房屋"), XlsNumber(1), XlsText("面积"), XlsNumber(85.5)};
    const std::vector<TXlsRow> fourRows = {four, four, four, {XlsText("末"), XlsNumber(2), XlsEmpty(), XlsNumber(3)}};
    std::vector<TXlsRow> lastCell(65536);
    lastCell.front() = {XlsText("首")};
    lastCell.back().resize(256);
    lastCell.back().back() = XlsText("末");
    const struct {
        const char* Name;
        std::vector<TXlsSheet> Sheets;
        bool StateLargest; // every sheet's dimension record states 65,536 rows and 256 columns
        int Rows, Cols;
        const char* LastCell; // the cell in the last row and column
    } cases[] = {
        {"a sheet that states the largest sheet and holds 4 rows", {{"S", fourRows}}, true, 4, 4, "3"},
        {"three such sheets", {{"A", fourRows}, {"B", fourRows}, {"C", fourRows}}, true, 4, 4, "3"},
        {"a sheet that holds a cell in its last row and its last column", {{"S", lastCell}}, false, 65536, 256, "末"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteXls(Book, c.Sheets));
        if (c.StateLargest) {
            ASSERT_TRUE(StateEverySheet(Book, 65536, 256));
        }
        try {
            TWorkbookReader book(Book);
            ASSERT_EQ(book.SheetCount(), static_cast<int>(c.Sheets.size()));
            for (int s = 0; s < book.SheetCount(); ++s) {
                book.SelectSheet(s);
                EXPECT_EQ(book.RowCount(), c.Rows);
                EXPECT_EQ(book.ColCount(), c.Cols);
                EXPECT_EQ(book.CellText(0, 0), c.Rows == 4 ? "房屋" : "首");
                EXPECT_EQ(book.CellText(c.Rows - 1, c.Cols - 1), c.LastCell);
                EXPECT_TRUE(book.CellEmpty(c.Rows - 1, c.Cols - 2));
            }
        } catch (const EWorkbookError& e) {
            ADD_FAILURE() << "refused: " << e.Message();
        }
    }
}

// A small file whose records state the largest sheet there is, or whose sheets hold cells as far
// apart as a sheet allows: its reading process stays within its bound, and the workbook is read,
// or refused as too large, saying why.
TEST_F(WorkbookReaderTest, TheReadingProcessStaysWithinItsMemoryBound) {
    std::vector<TXlsRow> corners(65536);
    corners.front() = {XlsText("首")};
    corners.back().resize(256);
    corners.back().back() = XlsText("末");
    const struct {
        const char* Name;
        std::vector<TXlsSheet> Sheets;
        bool StateLargest; // the first sheet's dimension record states 65,536 rows and 256 columns
        bool Password;     // the workbook is protected by a password
        long MostKb;       // the reading process's peak
        const char* Answer; // "K", or the reason of the refusal
    } cases[] = {
        {"a sheet that states the largest sheet and holds 2 rows",
         {{"S", {{XlsText("a"), XlsText("b")}, {XlsNumber(1), XlsText("x")}}}},
         true,
         false,
         128 * 1024,
         "K"},
        {"three sheets that each hold their first and their last cell",
         {{"A", corners}, {"B", corners}, {"C", corners}},
         false,
         false,
         (128 + 256 + 64) * 1024,
         "Egits sheets reach 50331648 cells from their first rows and columns to their last, more than the 16777216 "
         "of a whole sheet"},
        // Refused as protected without making room for the cells it states.
        {"a protected workbook whose sheet states the largest sheet",
         {{"S", {{XlsText("a"), XlsText("b")}, {XlsNumber(1), XlsText("x")}}}},
         true,
         true,
         64 * 1024,
         "Eeit is protected by a password"},
    };
    const String helper = WorkbookReaderHelper();
    ASSERT_FALSE(helper.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteXls(Book, c.Sheets, c.Password));
        if (c.StateLargest) {
            ASSERT_TRUE(SetXlsDimensions(Book, 65536, 256));
        }
        struct stat info {};
        ASSERT_EQ(stat(Book.c_str(), &info), 0);
        ASSERT_LT(info.st_size, 16 * 1024);
        // Read from a process of the test's own, which then knows the peak of its one reading process.
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t reader = fork();
        ASSERT_GE(reader, 0);
        if (reader == 0) {
            close(pipeFds[0]);
            const String read = ReadWorkbookApart(Book, helper);
            rusage children {};
            getrusage(RUSAGE_CHILDREN, &children);
            const String answer = std::to_string(children.ru_maxrss) + " " + read.substr(0, 200);
            const bool written = write(pipeFds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
            _exit(written ? 0 : 1);
        }
        close(pipeFds[1]);
        String answer;
        char buffer[256];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            answer.append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
        int status = 0;
        waitpid(reader, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const size_t blank = answer.find(' ');
        ASSERT_NE(blank, String::npos);
        const long peakKb = std::stol(answer.substr(0, blank));
        const String data = answer.substr(blank + 1);
        ASSERT_FALSE(data.empty());
        EXPECT_LT(peakKb, c.MostKb);
        EXPECT_EQ(data[0] == 'K' ? String("K") : data, c.Answer);
    }
}

} // namespace
