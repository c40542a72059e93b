// The four export formats over the fixture: exact bytes, the selection kinds, footers, and the
// CSV and RTF outputs read back by independent readers (Python's csv module, LibreOffice).
#include "ImpExpFixture.h"
#include "PythonScripts.h"
#include "rtl/CodePage.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Turns each byte into two uppercase hex digits with single spaces between, so bytes 5 and 255
// give "05 FF". The unsigned char loop variable matters: a negative char would be widened to eight
// digits, and snprintf would cut that short. An empty string comes back empty because the trailing
// space is dropped only when there is one.
std::string Hex(const std::string& s) {
    std::string out;
    // Exactly two digits, a space and the terminating null.
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// Collects the command's standard output until end of file and only then closes the pipe. A pipe
// that cannot be opened gives an empty string and the exit status is dropped, so a caller has to
// judge success by what the command produced.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

// The second record's text itself holds a tab and a CRLF, which the text format writes unquoted.
// Null fields become empty cells, and the last line has no CRLF after it.
const char* const FixtureText = "F_ID\tF_int\tF_float\tF_date\tF_text\tF_blob\r\n"
                                "1\t7\t1.5\t2026-03-01\tsay \"hi\"; ok\t(BLOB)\r\n"
                                "2\t-3\t2.25\t\ta\tb\r\nc}\t(blob)\r\n"
                                "3\t\t\t2026-03-02 10:30:00\t物业费\t(blob)";

TEST_F(ImpExpTest, TextIsTabSeparatedGbkWithCrLfBetweenLines) {
    EXPECT_EQ(Export<TDBGridGxExportAsText>(true), AnsiFromUtf8(FixtureText));
    Grid->Titles = false;
    Grid->Kind = gstColumns;
    // Columns come out in the order of this list, not in grid order: F_text (4) stands before
    // F_int (1). The third record's null F_int leaves only the tab after its text.
    Grid->Selected = {4, 1};
    EXPECT_EQ(Utf8FromAnsi(Export<TDBGridGxExportAsText>()),
              "say \"hi\"; ok\t7\r\na\tb\r\nc}\t-3\r\n物业费\t");
}

TEST_F(ImpExpTest, NoSelectionWritesNothingInAnyFormat) {
    Grid->Kind = gstNon;
    EXPECT_EQ(Export<TDBGridGxExportAsText>(), "");
    EXPECT_EQ(Export<TDBGridGxExportAsCSV>(), "");
    EXPECT_EQ(Export<TDBGridGxExportAsRTF>(), "");
    EXPECT_EQ(Export<TDBGridGxExportAsVCLDBIF>(), "");
}

TEST_F(ImpExpTest, SelectionKindsAndTheRowPosition) {
    Grid->Titles = false;
    Grid->Visible = {false, true, false, false, false, false};
    Q->SetRecNo(3);
    Grid->Marks.SetCurrentRowMarked(true);
    Q->SetRecNo(1);
    Grid->Marks.SetCurrentRowMarked(true);
    Q->SetRecNo(2);
    Grid->Kind = gstRecordBookmarks;
    // Record 3 was marked before record 1, yet the rows follow the data set: 7 from record 1, then
    // an empty cell for record 3's null F_int. The cursor, left on record 2, must be back there
    // afterwards.
    EXPECT_EQ(Export<TDBGridGxExportAsText>(), "7\r\n");
    EXPECT_EQ(Q->RecNo(), 2);

    Grid->Kind = gstRectangle;
    Grid->Left = 1;
    Grid->Right = 3;
    Grid->Visible = {true, true, false, true, true, true};
    Q->SetRecNo(2);
    Grid->Top = Q->GetBookmark();
    Q->SetRecNo(3);
    Grid->Bottom = Q->GetBookmark();
    Q->First();
    // The rectangle spans columns 1 to 3, but column 2 is hidden, so each row has F_int and F_date
    // only. Record 2 has no date and record 3 no integer, which puts the empty cell on opposite
    // sides of the tab.
    EXPECT_EQ(Export<TDBGridGxExportAsText>(), "-3\t\r\n\t2026-03-02 10:30:00");
    EXPECT_EQ(Q->RecNo(), 1);
    // a bottom corner above the top one: the rows run to the end of the data set
    std::swap(Grid->Top, Grid->Bottom);
    EXPECT_EQ(Export<TDBGridGxExportAsText>(), "\t2026-03-02 10:30:00");
}

TEST_F(ImpExpTest, FooterTotalsFollowTheExportedRows) {
    Grid->Titles = false;
    Grid->FooterRows = 2;
    Grid->Visible = {false, true, true, false, true, false};
    // The key is the column index followed by the footer row, both counted from zero.
    Grid->Footers[{1, 0}] = fvtSum;
    Grid->Footers[{2, 0}] = fvtCount;
    Grid->Footers[{4, 0}] = fvtStaticText;
    Grid->Footers[{2, 1}] = fvtSum;
    const std::string text = Utf8FromAnsi(Export<TDBGridGxExportAsText>(true));
    // The inner rfind finds the CRLF between the two footer rows and the outer one the CRLF before
    // the first, so the substring is just the footers. Over all three records F_int sums to 7 - 3
    // = 4, the count is 3 and F_float sums to 1.5 + 2.25 = 3.75.
    EXPECT_EQ(text.substr(text.rfind("\r\n", text.rfind("\r\n") - 1) + 2), "4\t3\tTotal\r\n\t3.75\t");
    Grid->Kind = gstRecordBookmarks;
    Q->SetRecNo(2);
    Grid->Marks.SetCurrentRowMarked(true);
    // With only record 2 marked, the totals shrink to that row: sum -3, count 1 and sum 2.25.
    // Footers must not keep figures from the export before.
    EXPECT_EQ(Utf8FromAnsi(Export<TDBGridGxExportAsText>()),
              "-3\t2.25\ta\tb\r\nc}\r\n-3\t1\tTotal\r\n\t2.25\t");
    // CSV quotes every cell, even the empty ones of the second footer row, so the tab and CRLF
    // inside the text stay part of one cell.
    EXPECT_EQ(Export<TDBGridGxExportAsCSV>(),
              "\"-3\";\"2.25\";\"a\tb\r\nc}\"\r\n\"-3\";\"1\";\"Total\"\r\n\"\";\"2.25\";\"\"");
}

TEST_F(ImpExpTest, GridDataStreamBytes) {
    Run("create table T_one (F_ID counter, F_s text(10))");
    Run("insert into T_one (F_ID, F_s) values (5, 'ab')");
    auto one = Query("select * from T_one");
    one->Open();
    // A grid of its own over the one-row table keeps the stream short enough to compare whole; the
    // fixture's larger stream is only searched for pieces below.
    TTestImpExpGrid grid(one.get());
    TMemoryStream s;
    WriteGridExport<TDBGridGxExportAsVCLDBIF>(&grid, s, true);
    EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()))),
              "56 43 4C 44 42 49 46 01 02 00 00 00 01 00 01 00 03 05 00 00 00 05 02 00 00 00 61 62 00");

    const std::string all = Hex(Export<TDBGridGxExportAsVCLDBIF>(true));
    EXPECT_NE(all.find("04 00 00 00 00 00 00 F8 3F"), std::string::npos);       // 1.5
    EXPECT_NE(all.find("06 03 00 00 00 01 00 FF"), std::string::npos);          // the blob, byte for byte
    // The length in front of the text counts bytes, not characters: three characters of two bytes
    // each in GBK make 6.
    EXPECT_NE(all.find("05 06 00 00 00 CE EF D2 B5 B7 D1"), std::string::npos); // 物业费 in GBK
    EXPECT_EQ(all.substr(all.size() - 2), "00");

    // An empty data set: the header, two bytes per column and the end byte.
    one->Close();
    // The rows are deleted while the query is closed, so that reopening it reads the table as
    // empty. The grid still points at the same query object.
    Run("delete from T_one");
    one->Open();
    TMemoryStream e;
    WriteGridExport<TDBGridGxExportAsVCLDBIF>(&grid, e, true);
    EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(e.Memory()), static_cast<size_t>(e.Size()))),
              "56 43 4C 44 42 49 46 01 02 00 00 00 01 00 01 00 00");
}

TEST_F(ImpExpTest, CsvReadsBackThroughPythonsCsvModule) {
    const std::string file = Dir.File("grid.csv");
    TempDir::WriteAll(file, Export<TDBGridGxExportAsCSV>(true));
    std::string out;
    // newline='' stops Python from translating the CRLF inside the quoted cell, and ensure_ascii
    // keeps the printed result independent of the console's encoding.
    pyscripts::Run("import csv,json,sys; "
                   "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='gbk', newline=''), delimiter=';')), "
                   "ensure_ascii=True))",
                   {file}, &out);
    EXPECT_EQ(out, "[[\"F_ID\", \"F_int\", \"F_float\", \"F_date\", \"F_text\", \"F_blob\"], "
                   "[\"1\", \"7\", \"1.5\", \"2026-03-01\", \"say \\\"hi\\\"; ok\", \"(BLOB)\"], "
                   "[\"2\", \"-3\", \"2.25\", \"\", \"a\\tb\\r\\nc}\", \"(blob)\"], "
                   "[\"3\", \"\", \"\", \"2026-03-02 10:30:00\", \"\\u7269\\u4e1a\\u8d39\", \"(blob)\"]]\n");
}

// Balanced groups outside escapes and nothing but ASCII.
void ExpectStrictRtf(const std::string& rtf) {
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rtf[i]);
        ASSERT_LT(c, 128u) << "at " << i;
        // The character after a backslash is skipped, so an escaped brace does not count as a
        // group. For a control word this passes over its first letter, which cannot change the
        // depth.
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}') {
            --depth;
            ASSERT_GE(depth, 0) << "at " << i;
            // Depth may return to zero only at the last character, which means a single outer
            // group encloses the whole document.
            if (depth == 0) {
                EXPECT_EQ(i, rtf.size() - 1) << "the document closes early";
            }
        }
    }
    EXPECT_EQ(depth, 0);
}

TEST_F(ImpExpTest, RtfEscapesBackslashAndBracesInTextsAndFontNames) {
    struct Case {
        const char* Text;
        const char* Font;
        const char* Cell;      // the cell as written
        const char* FontEntry; // the font table entry as written
    } cases[] = {
        {"a\\b", "Back\\slash", " a\\\\b\\cell}", "\\f0\\fnil Back\\\\slash;"},
        {"{x}", "{Brace}", " \\{x\\}\\cell}", "\\f0\\fnil \\{Brace\\};"},
        {"}{\\", "宋体}", " \\}\\{\\\\\\cell}", "\\f0\\fnil \\u23435?\\u20307?\\};"},
    };
    Grid->Titles = false;
    Grid->Kind = gstColumns;
    Grid->Selected = {4};
    for (const Case& c : cases) {
        // The handler replaces the text and font of every exported cell. It holds a reference to
        // the loop's case, so it is valid only within this pass; the next pass installs a new one.
        Grid->OnCell = [&c](int, TCellParamsGx& p) {
            p.Text = c.Text;
            p.Font.SetName(c.Font);
        };
        const std::string rtf = Export<TDBGridGxExportAsRTF>();
        ExpectStrictRtf(rtf);
        EXPECT_NE(rtf.find(c.Cell), std::string::npos) << c.Text << " in\n" << rtf;
        EXPECT_NE(rtf.find(c.FontEntry), std::string::npos) << c.Font << " in\n" << rtf;
    }
}

TEST_F(ImpExpTest, RtfEscapesItsTextsAndReadsBackInLibreOffice) {
    Grid->Widths[0] = 64;
    Grid->Widths[1] = 100;
    Grid->Visible = {true, true, false, false, true, false};
    const std::string rtf = Export<TDBGridGxExportAsRTF>(true);
    ExpectStrictRtf(rtf);
    EXPECT_EQ(rtf.rfind("{\\rtf0\\ansi\r\n{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;", 0),
              0u);
    // Each \cellx gives a cell's right edge measured from the row's start, at 15 units per pixel
    // of width: 64 * 15 = 960, then (64 + 100) * 15 = 2460.
    EXPECT_NE(rtf.find("\\cellx960\r\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\cellx2460\r\n"), std::string::npos);
    EXPECT_NE(rtf.find(" a\\tab b\\line c\\}\\cell}"), std::string::npos);
    EXPECT_NE(rtf.find(" \\u29289?\\u19994?\\u-29383?\\cell}"), std::string::npos); // 物业费; 费 is U+8D39
    EXPECT_NE(rtf.find("\\f1\\fnil \\u23435?\\u20307?;"), std::string::npos);       // the font 宋体
    EXPECT_EQ(rtf.substr(rtf.size() - 1), "}");

    // Several documents converted to text in one LibreOffice run.
    Grid->Kind = gstColumns;
    Grid->Selected = {4};
    Grid->Titles = false;
    const std::string column = Export<TDBGridGxExportAsRTF>();
    ExpectStrictRtf(column);
    TempDir::WriteAll(Dir.File("all.rtf"), rtf);
    TempDir::WriteAll(Dir.File("column.rtf"), column);
    // A missing LibreOffice fails the test here instead of skipping it, before the conversion is
    // tried.
    ASSERT_EQ(std::system("command -v soffice > /dev/null 2>&1"), 0)
        << "LibreOffice Writer is needed to read the RTF back (scripts/packages.txt installs it)";
    // HOME points into the temporary directory, so LibreOffice keeps its profile there and not in
    // the user's own. Output is discarded, so a failed conversion shows up only through the texts
    // searched for below.
    RunCommand("cd " + Dir.Path() + " && HOME=" + Dir.Path() +
               " soffice --headless --convert-to 'txt:Text (encoded):UTF8' --outdir out all.rtf column.rtf > "
               "/dev/null 2>&1");
    const std::string all = TempDir::ReadAll(Dir.File("out/all.txt"));
    const std::string col = TempDir::ReadAll(Dir.File("out/column.txt"));
    for (const char* text : {"F_ID", "F_text", "say \"hi\"; ok", "c}", "物业费"})
        EXPECT_NE(all.find(text), std::string::npos) << text << " in\n" << all;
    EXPECT_NE(col.find("物业费"), std::string::npos) << col;
    EXPECT_EQ(col.find("F_text"), std::string::npos);
}

} // namespace
