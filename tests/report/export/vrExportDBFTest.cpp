// The dBASE export: the header, field descriptors and records, field names, cut texts, the OEM
// code page, and the mends (an empty table, a table too wide, failures).
#include "ExportFixture.h"

#include "report/export/vrExportDBF.h"
#include "report/export/vrExportFile.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TvrDBFExport> NewDbf() {
    return TvrCustomExportFilter::CreateNoRegister<TvrDBFExport>();
}

String DbfWritten(THandPages& pages, TvrDBFExport& dbf) {
    TempDir dir;
    const String file = dir.File("table.dbf");
    EXPECT_TRUE(pages.Drive(dbf, file));
    return TempDir::ReadAll(file);
}

unsigned Word16(const String& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

unsigned Long32(const String& b, size_t at) {
    return Word16(b, at) | Word16(b, at + 2) << 16;
}

// The field's name as written (up to the first zero).
String NameOf(const String& b, Integer field) {
    const String raw = b.substr(32 + 32 * static_cast<size_t>(field), 11);
    return raw.substr(0, raw.find('\0'));
}

// Field k of record r, blanks included.
String FieldOf(const String& b, Integer record, Integer field) {
    const size_t header = Word16(b, 8), length = Word16(b, 10);
    return b.substr(header + length * static_cast<size_t>(record) + 1 + 255 * static_cast<size_t>(field), 255);
}

String Trimmed(const String& s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

} // namespace

TEST(vrDBFExport, TheHeaderDescribesTheMatrix) {
    TClockOverride clock(EncodeDate(2026, 12, 8) + EncodeTime(9, 0, 0, 0));
    THandPages pages;
    pages.AddGridPage("P", 10, 3); // 4 column edges, 11 row edges
    auto dbf = NewDbf();
    dbf->SetFieldPrefix("COL");
    const String b = DbfWritten(pages, *dbf);
    ASSERT_GE(b.size(), 32u);
    EXPECT_EQ(b[0], '\x03');
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 126);
    EXPECT_EQ(b[2], 12);
    EXPECT_EQ(b[3], 8);
    EXPECT_EQ(Long32(b, 4), 10u);
    EXPECT_EQ(Word16(b, 8), 129u);
    EXPECT_EQ(Word16(b, 10), 766u);
    ASSERT_EQ(b.size(), 129u + 10 * 766 + 1);
    EXPECT_EQ(b[128], '\x0D');
    EXPECT_EQ(b.back(), '\x1A');
    for (Integer k = 0; k < 3; ++k) {
        const size_t d = 32 + 32 * static_cast<size_t>(k);
        EXPECT_EQ(NameOf(b, k), "COL" + IntToStr(k + 1));
        EXPECT_EQ(b[d + 11], 'C');
        EXPECT_EQ(Long32(b, d + 12), 1u + 255 * static_cast<unsigned>(k));
        EXPECT_EQ(static_cast<unsigned char>(b[d + 16]), 255);
        EXPECT_EQ(b[d + 23], 1);
    }
    EXPECT_EQ(b[129], ' ');
    EXPECT_EQ(Trimmed(FieldOf(b, 0, 0)), "r0c0");
    EXPECT_EQ(Trimmed(FieldOf(b, 9, 2)), "r9c2");
}

TEST(vrDBFExport, FieldNames) {
    const struct {
        const char* Prefix;
        std::vector<String> Names;
        std::vector<String> Expected;
    } cases[] = {
        {"COL", {}, {"COL1", "COL2", "COL3"}},
        {"", {}, {"1", "2", "3"}},
        {"ABCDEFGH", {}, {"ABCDEF1", "ABCDEF2", "ABCDEF3"}}, // the prefix keeps six characters
        {"F", {"HOUSE"}, {"HOUSE", "F2", "F3"}},
        {"", {"AMOUNT_OF_MONEY", "房屋编号名称", "a房屋编号名"}, {"AMOUNT_OF_", "\xB7\xBF\xCE\xDD\xB1\xE0\xBA\xC5\xC3\xFB",
                                                           "a\xB7\xBF\xCE\xDD\xB1\xE0\xBA\xC5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Prefix);
        THandPages pages;
        pages.AddGridPage("P", 1, 3);
        auto dbf = NewDbf();
        dbf->SetFieldPrefix(c.Prefix);
        TStringList names;
        for (const String& n : c.Names)
            names.Add(n);
        dbf->SetFieldNames(&names);
        const String b = DbfWritten(pages, *dbf);
        for (Integer k = 0; k < 3; ++k)
            EXPECT_EQ(NameOf(b, k), c.Expected[static_cast<size_t>(k)]) << k;
    }
    auto dbf = NewDbf();
    dbf->SetFieldNames(nullptr);
    EXPECT_EQ(dbf->FieldNames()->Count(), 0);
}

TEST(vrDBFExport, TextsAreCutAt255BytesWithoutSplittingACharacter) {
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, String(300, 'x')}, {100, 0, 100, 20, "a" + [] {
                                                                 String s;
                                                                 for (int i = 0; i < 200; ++i)
                                                                     s += "房";
                                                                 return s;
                                                             }()}});
    for (const bool oem : {false, true}) {
        auto dbf = NewDbf();
        dbf->OEMCodepage = oem;
        const String b = DbfWritten(pages, *dbf);
        EXPECT_EQ(FieldOf(b, 0, 0), String(255, 'x'));
        const String second = FieldOf(b, 0, 1);
        // "a" and 127 characters of two bytes: 255 bytes, the 128th character left out whole.
        String expected = "a";
        for (int i = 0; i < 127; ++i)
            expected += "\xB7\xBF";
        EXPECT_EQ(second, expected) << oem;
    }
}

TEST(vrDBFExport, EveryFieldHoldsItsOwnTextWhereAColumnRepeatsOrChangesIt) {
    // Two columns of texts row by row: repeats, changes back and forth, ASCII between others, an
    // empty text, one of two lines, texts of fewer bytes than UTF-16 units (a character the code
    // page lacks, of two units) after longer ones, and characters from U+0080 to U+00FF beside
    // ASCII and wider ones.
    const std::vector<std::pair<String, String>> rows = {
        {"房屋A", "房屋B"}, {"房屋A", "房屋A"}, {"房屋B", "房屋A"},      {"plain", "房屋A"},
        {"房屋A", "plain"}, {"", "房屋B"},     {"房屋A", "a\r\nb"},     {"a\r\nb", "房屋B"},
        {"abcdef", "x😀y"}, {"x😀😀", "abcdef"}, {"x😀😀", "房屋A"},
        {"caf\xC3\xA9", "plain"}, {"\xC3\xBF\xC2\xB0", "caf\xC3\xA9"}, {"na\xC3\xAFve", "\xC3\xBC" "1"},
    };
    THandPages pages;
    pages.AddTwoColumnPage("P", rows);
    for (const bool oem : {false, true}) {
        auto dbf = NewDbf();
        dbf->OEMCodepage = oem;
        const String b = DbfWritten(pages, *dbf);
        ASSERT_EQ(Long32(b, 4), rows.size());
        for (size_t r = 0; r < rows.size(); ++r)
            for (const Integer c : {0, 1}) {
                const String& text = c == 0 ? rows[r].first : rows[r].second;
                const AnsiString bytes = oem ? CharToOem(text) : AnsiFromUtf8(text);
                EXPECT_EQ(FieldOf(b, static_cast<Integer>(r), c), bytes + String(255 - bytes.size(), ' '))
                    << "record " << r << " field " << c << " oem " << oem;
            }
    }
}

TEST(vrDBFExport, AFieldHoldsWhatItsTextAloneGivesWhateverTheFieldAboveHeld) {
    // Each row differs from the one above in a way a field's bytes could be taken over wrongly
    // from it: another text, an empty one, two lines (the first line the same as above), texts of
    // 247 to 300 characters around the field's length, non-ASCII texts shorter than the UTF-16
    // units narrowed before them, a control character, a character of two units. Each field must
    // be what the text gives alone in a table of its own, with texts read from the record too
    // (a linked text) and in both code pages.
    const String x247(247, 'x'), x248(248, 'x'), x255(255, 'x'), x256(256, 'x'), y300(300, 'y');
    String wide, wider;
    for (int i = 0; i < 130; ++i)
        wide += "房";
    wider = wide + "a";
    const std::vector<std::pair<String, String>> rows = {
        {"房屋A", "abc"},          {"ab", "房"},       {"房屋A", ""},      {"房屋A", "a\tb"},
        {x247, "房屋A"},           {x248, "房屋A\r\n第二行"}, {x255, "房屋A"}, {x256, y300},
        {wide, wide},            {wider, "房屋A"},     {"", "房屋B"},      {"房屋B", "x😀y"},
        {"abcdefgh", "房屋B"},     {"a\r\nb", "a"},    {"x😀y", "a\r\nb"},
    };
    for (const bool oem : {false, true}) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(testing::Message() << "oem " << oem << " linked " << linked);
            THandPages pages;
            pages.AddTwoColumnPage("P", rows);
            if (linked)
                for (TvrMemoView* memo : pages.Texts) memo->SetURL("http://example.org/");
            auto dbf = NewDbf();
            dbf->OEMCodepage = oem;
            const String b = DbfWritten(pages, *dbf);
            ASSERT_EQ(Long32(b, 4), rows.size());
            for (size_t r = 0; r < rows.size(); ++r)
                for (const Integer c : {0, 1}) {
                    const String& text = c == 0 ? rows[r].first : rows[r].second;
                    THandPages alone;
                    alone.AddPage("P", {{0, 0, 100, 20, text}});
                    auto single = NewDbf();
                    single->OEMCodepage = oem;
                    const String expected = FieldOf(DbfWritten(alone, *single), 0, 0);
                    EXPECT_EQ(FieldOf(b, static_cast<Integer>(r), c), expected) << "record " << r << " field " << c;
                    if (text.find_first_of("\r\t") == String::npos && vrAsciiBytes(text.data(), text.size())) {
                        EXPECT_EQ(expected, text.substr(0, 255) + String(255 - std::min<size_t>(text.size(), 255), ' '));
                    }
                }
        }
    }
}

TEST(vrDBFExport, ARecordBlanksTheFieldsItsRowLeavesEmpty) {
    // Rows of fewer texts than the one above, and a text over two columns: the fields without a
    // text of their own are blanks, the covered one too.
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, "房屋A"},
                        {100, 0, 100, 20, "abcdef"},
                        {200, 0, 100, 20, "x"},
                        {0, 20, 200, 20, "across"},
                        {200, 20, 100, 20, "房"},
                        {100, 40, 100, 20, "b"},
                        {0, 60, 100, 20, "c"}});
    auto dbf = NewDbf();
    const String b = DbfWritten(pages, *dbf);
    ASSERT_EQ(Long32(b, 4), 4u);
    const std::vector<std::vector<String>> expected = {
        {AnsiFromUtf8("房屋A"), "abcdef", "x"}, {"across", "", AnsiFromUtf8("房")}, {"", "b", ""}, {"c", "", ""}};
    for (size_t r = 0; r < expected.size(); ++r)
        for (size_t c = 0; c < 3; ++c)
            EXPECT_EQ(FieldOf(b, static_cast<Integer>(r), static_cast<Integer>(c)),
                      expected[r][c] + String(255 - expected[r][c].size(), ' '))
                << "record " << r << " field " << c;
}

TEST(vrDBFExport, ATableOfManyRecordsIsWrittenWhole) {
    // Records of 766 bytes: two blocks of the writer and part of a third.
    const auto records = static_cast<Integer>(5 * TvrDBFExport::BlockBytes / 2 / 766);
    THandPages pages;
    pages.AddGridPage("P", records, 3);
    auto dbf = NewDbf();
    const String b = DbfWritten(pages, *dbf);
    ASSERT_EQ(b.size(), 129u + static_cast<size_t>(records) * 766 + 1);
    EXPECT_EQ(b.back(), '\x1A');
    for (Integer r = 0; r < records; ++r) {
        EXPECT_EQ(b[129 + 766 * static_cast<size_t>(r)], ' ') << r; // not deleted
        for (Integer c = 0; c < 3; ++c)
            ASSERT_EQ(Trimmed(FieldOf(b, r, c)), "r" + IntToStr(r) + "c" + IntToStr(c));
    }
}

TEST(vrDBFExport, ARecordKeepsNoBytesOfTheRecordsWrittenBeforeIt) {
    // Records of two fields (511 bytes), two blocks of the writer and part of a third, whose texts
    // change length from record to record without a period: 0 to 259 characters in the first
    // field, none, one character or Chinese of up to eight bytes in the second. Every field is its
    // text and blanks.
    const auto records = static_cast<int>(5 * TvrDBFExport::BlockBytes / 2 / 511);
    std::vector<std::pair<String, String>> rows;
    for (int r = 0; r < records; ++r) {
        String second;
        if (r % 3 == 1)
            for (int k = 0; k < r % 5; ++k)
                second += "房";
        else if (r % 3 == 2)
            second = "x";
        rows.emplace_back(String(static_cast<size_t>(r * 37 % 260), static_cast<char>('a' + r % 26)), second);
    }
    THandPages pages;
    pages.AddTwoColumnPage("P", rows);
    auto dbf = NewDbf();
    const String b = DbfWritten(pages, *dbf);
    ASSERT_EQ(Long32(b, 4), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const String first = rows[r].first.substr(0, 255), second = AnsiFromUtf8(rows[r].second);
        ASSERT_EQ(FieldOf(b, static_cast<Integer>(r), 0), first + String(255 - first.size(), ' ')) << r;
        ASSERT_EQ(FieldOf(b, static_cast<Integer>(r), 1), second + String(255 - second.size(), ' ')) << r;
    }
}

TEST(vrDBFExport, ThePagesRecordsFollowEachOtherWithoutABlankRecordBetween) {
    // The room above a page's first row (its top margin) is no record of the table; an empty row
    // within a page stays one.
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, "p1"}, {0, 20, 100, 20, "p2"}});
    pages.AddPage("Q", {{0, 0, 100, 20, "q1"}, {0, 40, 100, 20, "q3"}});
    pages.AddPage("R", {{0, 30, 100, 20, "r1"}});
    auto dbf = NewDbf();
    const String b = DbfWritten(pages, *dbf);
    const char* const records[] = {"p1", "p2", "q1", "", "q3", "r1"};
    ASSERT_EQ(Long32(b, 4), std::size(records));
    ASSERT_EQ(Word16(b, 10), 256u); // one field
    for (size_t r = 0; r < std::size(records); ++r)
        EXPECT_EQ(Trimmed(FieldOf(b, static_cast<Integer>(r), 0)), records[r]) << r;
    EXPECT_EQ(b.size(), Word16(b, 8) + std::size(records) * 256 + 1);
}

TEST(vrDBFExport, AnEmptyReportGivesAValidEmptyTable) {
    THandPages pages;
    pages.AddPage("P", {});
    auto dbf = NewDbf();
    const String b = DbfWritten(pages, *dbf);
    ASSERT_EQ(b.size(), 34u);
    EXPECT_EQ(Long32(b, 4), 0u);
    EXPECT_EQ(Word16(b, 8), 33u);
    EXPECT_EQ(Word16(b, 10), 1u);
    EXPECT_EQ(b[32], '\x0D');
    EXPECT_EQ(b[33], '\x1A');
}

TEST(vrDBFExport, ATableTooWideIsRefusedAndTheOldFileStays) {
    THandPages pages;
    std::vector<TTextSpec> texts;
    for (int c = 0; c < 257; ++c)
        texts.push_back({10.0L * c, 0, 10, 20, "x"});
    pages.AddPage("P", texts);
    TempDir dir;
    const String file = dir.File("table.dbf");
    std::ofstream(file) << "old";
    auto dbf = NewDbf();
    try {
        pages.Drive(*dbf, file);
        ADD_FAILURE() << "a table of 257 fields was written";
    } catch (const EvrDBFTooWide& e) {
        EXPECT_NE(e.Message().find("at most 256 fields"), String::npos);
    }
    EXPECT_EQ(TempDir::ReadAll(file), "old");
    // 256 fields still fit: a record of 1 + 255 × 256 bytes.
    THandPages fits;
    texts.pop_back();
    fits.AddPage("P", texts);
    const String b = DbfWritten(fits, *dbf);
    EXPECT_EQ(Word16(b, 10), 65281u);
}

TEST(vrDBFExport, AFileThatCannotBeCreatedIsReported) {
    TExportReport made;
    made.AddGridPage("P", 2, 2);
    made.Prepare();
    made.Report.EngineOptions()->NewSilentMode = simSilent;
    TempDir dir;
    auto dbf = NewDbf();
    EXPECT_FALSE(ExportWithoutDialog(made.Report, *dbf, dir.File("missing/table.dbf")));
    EXPECT_NE(made.Report.ErrorList()->Text().find("Cannot create file"), String::npos);
}

TEST(vrDBFExport, Defaults) {
    auto dbf = NewDbf();
    EXPECT_EQ(dbf->GetDescription(), "dBase (DBF) export");
    EXPECT_EQ(dbf->DefaultExtension, ".dbf");
    const meta::TClassInfo& info = TvrDBFExport::StaticClassInfo();
    for (const char* name : {"OEMCodepage", "OpenAfterExport", "OverwritePrompt", "FieldPrefix", "FieldNames"})
        EXPECT_NE(info.FindProperty(name), nullptr) << name;
}
