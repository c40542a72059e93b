// A workbook through the Jet connection string with "Extended Properties=Excel 8.0".
#include "DbFixture.h"
#include "XlsFixture.h"

#include "db/ADODB.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

namespace {

// Writes small .xls files into a temporary directory, opens them through ADO with the connection
// string built here, and compares table names, column types and cell texts with what was written.
// The fixture holds one open connection to a four-sheet workbook, and its Rows helper flattens a
// query into strings so that a whole sheet is checked in one comparison. The other tests build
// their own files and connections, for long texts, for files that must be refused and for table
// names in an ordinary database.
String WorkbookConnection(const String& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=" + file + "; " + "Extended Properties=Excel 8.0; " +
           "Persist Security Info=False";
}

class WorkbookSheets : public testing::Test {
protected:
    void SetUp() override {
        // The second sheet carries the awkward cases: a blank heading, a heading used twice, a
        // wholly empty row between two filled ones, and number and date cells. A failed write ends
        // SetUp, and the test body is then not run.
        ASSERT_TRUE(WriteXls(Book, {{"说明", {{XlsText("只是说明")}}},
                                    {"房屋",
                                     {{XlsText("小区名称"), XlsEmpty(), XlsText("建筑面积"), XlsText("小区名称"),
                                       XlsText("入住日期")},
                                      {XlsText("阳光小区"), XlsText("x"), XlsNumber(85.5), XlsText("dup"),
                                       XlsDate("2021-06-01")},
                                      {},
                                      {XlsText("翠湖花园"), XlsEmpty(), XlsNumber(101), XlsEmpty(), XlsEmpty()}}},
                                    {"只有标题", {{XlsText("房间编号"), XlsText("楼层")}}},
                                    {"空表", {}}}));
        Cnn.SetLoginPrompt(false);
        Cnn.SetConnectionString(WorkbookConnection(Book));
        Cnn.Open();
    }
    // The first string holds the column names and each later one a record, so a sheet without
    // records gives exactly one string. Nulls are spelled "<null>" to keep them apart from empty
    // text.
    std::vector<String> Rows(const String& sql) {
        TADOQuery q;
        q.SetConnection(&Cnn);
        q.SQL()->SetText(sql);
        q.Open();
        std::vector<String> rows;
        String names;
        for (int i = 0; i < q.FieldCount(); ++i)
            names += (i ? "|" : "") + q.Fields()[i]->FieldName();
        rows.push_back(names);
        for (q.First(); !q.Eof(); q.Next()) {
            String row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row += (i ? "|" : "") + (q.Fields()[i]->IsNull() ? String("<null>") : q.Fields()[i]->AsString());
            rows.push_back(row);
        }
        return rows;
    }
    // Declared before Book, whose initializer uses it, and before Cnn, so the connection is
    // destroyed before the directory.
    TempDir Dir;
    String Book = Dir.File("houses.xls");
    TADOConnection Cnn;
};

TEST_F(WorkbookSheets, SheetsAreTablesInWorkbookOrder) {
    TStringList names;
    Cnn.GetTableNames(&names);
    EXPECT_EQ(names.Text(), "说明\r\n房屋\r\n只有标题\r\n空表\r\n");
}

TEST_F(WorkbookSheets, ASheetReadsAsTextColumnsNamedByItsFirstRow) {
    // The blank second heading becomes F2 and the repeated fourth one F4, each numbered by its
    // position. The empty row still counts as a record, all nulls.
    EXPECT_EQ(Rows("select * from [房屋] "),
              (std::vector<String>{"小区名称|F2|建筑面积|F4|入住日期", "阳光小区|x|85.5|dup|2021-06-01",
                                   "<null>|<null>|<null>|<null>|<null>", "翠湖花园|<null>|101|<null>|<null>"}));
    EXPECT_EQ(Rows("select * from [只有标题] "), (std::vector<String>{"房间编号|楼层"}));
    EXPECT_EQ(Rows("select * from [空表]"), (std::vector<String>{"F1"}));
    TADOQuery q;
    q.SetConnection(&Cnn);
    q.SQL()->SetText("select * from [房屋]");
    q.Open();
    // Comparing through AsString would pass for a numeric column too, so the type is checked
    // separately.
    EXPECT_EQ(q.FieldByName("建筑面积")->DataType(), ftString);
}

TEST(WorkbookConnection, AColumnIsLongTextWhenACellHoldsMoreThan255Characters) {
    // Counted in characters: 200 Chinese ones take 600 bytes and still fit.
    String chinese;
    for (int i = 0; i < 200; ++i)
        chinese += "房";
    // The last case has 250 + 6 = 256 characters and is a memo at 268 bytes, while 200 characters
    // in 600 bytes stay a string.
    const struct {
        const char* What;
        String Text;
        TFieldType Type;
    } cases[] = {{"200 characters in 600 bytes", chinese, ftString},
                 {"255 characters", String(255, 'a'), ftString},
                 {"256 characters", String(256, 'b'), ftMemo},
                 {"256 characters, some of them Chinese", String(250, 'c') + "房房房房房房", ftMemo}};
    TempDir dir;
    TXlsSheet sheet{"S", {{}, {}, {}}};
    for (const auto& c : cases) {
        sheet.Rows[0].push_back(XlsText(c.What));
        // The first record is left empty, so the column type has to come from a cell further down.
        sheet.Rows[1].push_back(XlsEmpty());
        sheet.Rows[2].push_back(XlsText(c.Text));
    }
    const String book = dir.File("long.xls");
    ASSERT_TRUE(WriteXls(book, {sheet}));
    TADOConnection cnn;
    cnn.SetConnectionString(WorkbookConnection(book));
    cnn.Open();
    TADOQuery q;
    q.SetConnection(&cnn);
    q.SQL()->SetText("select * from [S]");
    q.Open();
    // The heading row is not counted, the empty one is; Next then steps to the long texts.
    ASSERT_EQ(q.RecordCount(), 2);
    q.Next();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(q.FieldByName(c.What)->DataType(), c.Type);
        EXPECT_EQ(q.FieldByName(c.What)->AsString(), c.Text);
    }
}

TEST_F(WorkbookSheets, TheWorkbookIsReadOnly) {
    EXPECT_THROW(Cnn.Execute("delete from [房屋]"), EDatabaseError);
    // Three records remain, the empty row included, so the refused delete removed nothing.
    EXPECT_EQ(Rows("select count(*) as n from [房屋]"), (std::vector<String>{"n", "3"}));
}

TEST(WorkbookConnection, WhatIsNotAWorkbookIsRefused) {
    TempDir dir;
    TempDir::WriteAll(dir.File("text.xls"), "小区名称\t房间编号\n");
    const String database = dir.File("wuyegl.xls");
    TADOConnection::CreateDatabase(database, ""); // a database file named as a workbook
    const struct {
        String File;
        const char* Message;
    } cases[] = {{dir.File("text.xls"), "External table is not in the expected format."},
                 {database, "External table is not in the expected format."},
                 {dir.File("none.xls"), "Could not find file"},
                 {"", "Could not find file"}};
    for (const auto& c : cases) {
        TADOConnection cnn;
        cnn.SetConnectionString(WorkbookConnection(c.File));
        try {
            cnn.Open();
            ADD_FAILURE() << "opened " << c.File;
        } catch (const EDatabaseError& e) {
            // Only a part of the message is matched, leaving room for details such as a file name.
            EXPECT_NE(e.Message().find(c.Message), String::npos) << e.Message();
        }
        EXPECT_FALSE(cnn.Connected());
    }
    TADOConnection other;
    other.SetConnectionString(ConnectionStringFor(database, "") + ";Extended Properties=dBASE IV");
    EXPECT_THROW(other.Open(), EDatabaseError);
}

TEST(WorkbookConnection, ADatabaseListsItsTablesByName) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    TADOConnection::CreateDatabase(file, "pw");
    TADOConnection cnn;
    cnn.SetConnectionString(ConnectionStringFor(file, "pw"));
    // No Open comes first: Execute has to connect by itself. Creating zeta before Alpha makes name
    // order differ from creation order.
    cnn.Execute("create table zeta (a text(10))");
    cnn.Execute("create table Alpha (a text(10))");
    TStringList names;
    cnn.GetTableNames(&names);
    EXPECT_EQ(names.Text(), "Alpha\r\nzeta\r\n");
    // The same list is passed again and Alpha appears once, so the call replaces the earlier
    // names.
    cnn.GetTableNames(&names, true);
    EXPECT_EQ(names.Text(), "Alpha\r\nMSysPassword\r\nzeta\r\n");
}

} // namespace
