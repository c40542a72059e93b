// The separated-values export: fields, quoting, spanning objects, separators, the OEM code page,
// failures.
#include "ExportFixture.h"

#include "report/export/vrExportCSV.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TvrCSVExport> NewCsv() {
    return TvrCustomExportFilter::CreateNoRegister<TvrCSVExport>();
}

String CsvWritten(THandPages& pages, TvrCSVExport& csv) {
    TempDir dir;
    const String file = dir.File("data.csv");
    EXPECT_TRUE(pages.Drive(csv, file));
    return TempDir::ReadAll(file);
}

// One field as the export writes it with the separator ";".
AnsiString Field(const TvrCSVExport& csv, const String& text) {
    AnsiString field;
    csv.AppendField(field, text, ';');
    return field;
}

} // namespace

TEST(vrCSVExport, RowsBecomeLinesOfFields) {
    const struct {
        const char* Name;
        std::vector<TTextSpec> Texts;
        const char* Separator;
        const char* Expected;
    } cases[] = {
        {"three cells", {{0, 0, 100, 20, "a"}, {100, 0, 100, 20, "b"}, {200, 0, 100, 20, "c"}}, ";", "a;b;c\r\n"},
        {"quoted",
         {{0, 0, 100, 20, "x;y"}, {100, 0, 100, 20, "say \"hi\""}, {200, 0, 100, 20, "c"}},
         ";",
         "\"x;y\";\"say \"\"hi\"\"\";c\r\n"},
        {"a spanning text keeps later fields in their columns",
         {{0, 0, 200, 20, "wide"}, {200, 0, 100, 20, "c"}, {0, 20, 100, 20, "a"}, {100, 20, 100, 20, "b"}},
         ";",
         "wide;;c\r\na;b\r\n"},
        {"two-character separator",
         {{0, 0, 200, 20, "wide"}, {200, 0, 100, 20, "c"}, {0, 20, 100, 20, "a"}, {100, 20, 100, 20, "b"}},
         ";|",
         "wide;;|c\r\na;b\r\n"},
        {"without a separator, \";\"", {{0, 0, 100, 20, "a"}, {100, 0, 100, 20, "b"}}, "", "a;b\r\n"},
        {"an empty text is a lone separator", {{0, 0, 100, 20, ""}, {100, 0, 100, 20, "b"}}, ";", ";b\r\n"},
        {"two lines run together", {{0, 0, 100, 40, "one\r\ntwo"}, {100, 0, 100, 40, "b"}}, ";", "onetwo;b\r\n"},
        {"a row without cells is an empty line",
         {{0, 0, 100, 20, "a"}, {0, 40, 100, 20, "b"}},
         ";",
         "a\r\n\r\nb\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        THandPages pages;
        pages.AddPage("P", c.Texts);
        auto csv = NewCsv();
        csv->Separator = c.Separator;
        EXPECT_EQ(CsvWritten(pages, *csv), c.Expected);
    }
}

TEST(vrCSVExport, FieldsFormat) {
    auto csv = NewCsv();
    EXPECT_EQ(Field(*csv, "a\r\n"), "a;");
    csv->ForcedQuotes = true;
    EXPECT_EQ(Field(*csv, "a"), "\"a\";");
    EXPECT_EQ(Field(*csv, ""), ";");
    csv->NoSysSymbols = false;
    EXPECT_EQ(Field(*csv, "a\tb"), "\"a\tb\";");
    EXPECT_EQ(Field(*csv, "b"), "\"b\";");
}

TEST(vrCSVExport, ARepeatedTextIsFormattedUnderTheOptionsOfTheMoment) {
    // The same Chinese text with a tab and a closing line break, again and again on one filter:
    // each field follows the options in force, none what an earlier field made of the text.
    auto csv = NewCsv();
    const String text = "张\t三\r\n";
    const struct {
        bool NoSysSymbols, ForcedQuotes;
        const char* Expected;
    } cases[] = {
        {true, false, "\xD5\xC5\xC8\xFD;"},
        {false, false, "\"\xD5\xC5\t\xC8\xFD\";"},
        {true, true, "\"\xD5\xC5\xC8\xFD\";"},
        {true, false, "\xD5\xC5\xC8\xFD;"},
    };
    for (const auto& c : cases) {
        csv->NoSysSymbols = c.NoSysSymbols;
        csv->ForcedQuotes = c.ForcedQuotes;
        EXPECT_EQ(Field(*csv, text), c.Expected) << c.NoSysSymbols << c.ForcedQuotes;
    }
}

TEST(vrCSVExport, PagesFollowEachOtherAndChineseIsGbk) {
    for (const bool oem : {false, true}) {
        THandPages pages;
        pages.AddPage("P1", {{0, 0, 100, 20, "张三"}, {100, 0, 100, 20, "12,345.60"}});
        pages.AddPage("P2", {{0, 0, 100, 20, "请稍候"}});
        auto csv = NewCsv();
        csv->OEMCodepage = oem;
        EXPECT_EQ(CsvWritten(pages, *csv), "\xD5\xC5\xC8\xFD;12,345.60\r\n\xC7\xEB\xC9\xD4\xBA\xF2\r\n") << oem;
    }
}

TEST(vrCSVExport, ATextAtOnePlaceIsWrittenAsEachPageHasIt) {
    // Pages of one layout whose first text repeats, changes, needs quotes, empties and comes
    // back; the same filter run again with other options writes what those options make.
    THandPages pages;
    pages.AddPage("P1", {{0, 0, 100, 20, "张三"}, {100, 0, 100, 20, "1"}});
    pages.AddPage("P2", {{0, 0, 100, 20, "张三"}, {100, 0, 100, 20, "2"}});
    pages.AddPage("P3", {{0, 0, 100, 20, "李;四"}, {100, 0, 100, 20, "3"}});
    pages.AddPage("P4", {{0, 0, 100, 20, ""}, {100, 0, 100, 20, "4"}});
    pages.AddPage("P5", {{0, 0, 100, 20, "张三"}, {100, 0, 100, 20, "5"}});
    auto csv = NewCsv();
    EXPECT_EQ(CsvWritten(pages, *csv), "\xD5\xC5\xC8\xFD;1\r\n\xD5\xC5\xC8\xFD;2\r\n\"\xC0\xEE;\xCB\xC4\";3\r\n"
                                       ";4\r\n\xD5\xC5\xC8\xFD;5\r\n");
    csv->ForcedQuotes = true;
    csv->Separator = "|";
    EXPECT_EQ(CsvWritten(pages, *csv), "\"\xD5\xC5\xC8\xFD\"|\"1\"\r\n\"\xD5\xC5\xC8\xFD\"|\"2\"\r\n"
                                       "\"\xC0\xEE;\xCB\xC4\"|\"3\"\r\n|\"4\"\r\n\"\xD5\xC5\xC8\xFD\"|\"5\"\r\n");
}

TEST(vrCSVExport, TheSeparatorOfTheRunDecidesWhatIsQuoted) {
    // One filter run twice over the same texts with another separator: each run quotes the text
    // holding its own separator and writes the other as it is.
    THandPages pages;
    pages.AddPage("P", {{0, 0, 100, 20, "a|b"}, {100, 0, 100, 20, "c;d"}});
    auto csv = NewCsv();
    EXPECT_EQ(CsvWritten(pages, *csv), "a|b;\"c;d\"\r\n");
    csv->Separator = "|";
    EXPECT_EQ(CsvWritten(pages, *csv), "\"a|b\"|c;d\r\n");
}

TEST(vrCSVExport, AFieldIsWhatItsTextGivesWhateverThePageBeforeHeldThere) {
    // Pages of one layout, each text differing from the one at its place on the page before in a
    // way a field could be taken over wrongly from it: another text, an empty one, two lines (the
    // first the same as before), texts around the longest written straight from the line, with
    // the separator or a quote, non-ASCII, a control character, a character of two units. Each
    // row must be the fields the texts give on their own, with texts read from the record too
    // (linked texts), under two sets of options.
    const String x61(61, 'x'), x62(62, 'x');
    const std::vector<std::vector<String>> pageTexts = {
        {"房屋A", "abc", "1"},  {"房屋A", "房", "2"},        {"房屋A\r\n第二行", "", "3"}, {"房屋A", "a;b", "4"},
        {x61, "say \"hi\"", "5"}, {x62, "房屋A", "6"},       {"", "x😀y", "7"},          {"a\tb", "x😀y", "8"},
        {"a\r\nb", "a", "9"},   {"a", "a\r\nb", "10"},       {"房屋B", "", "11"},
        {"caf\xC3\xA9", "\xC3\xBF;\xC2\xB0", "\xC3\xB1"}, {"na\xC3\xAFve", "a\x7F", "\xC3\xA9\""},
    };
    for (const bool linked : {false, true})
        for (const bool forced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "linked " << linked << " forced quotes " << forced);
            THandPages pages;
            std::vector<TvrMemoView*> memos;
            for (size_t p = 0; p < pageTexts.size(); ++p) {
                const std::vector<String>& t = pageTexts[p];
                pages.AddPage("P" + IntToStr(static_cast<Integer>(p)),
                              {{0, 0, 600, 40, t[0]}, {600, 0, 100, 40, t[1]}, {0, 60, 700, 40, t[2]}});
                memos.insert(memos.end(), pages.Texts.begin(), pages.Texts.end());
            }
            for (TvrMemoView* memo : memos) {
                memo->SetWordWrap(false);
                if (linked) memo->SetURL("http://example.org/");
            }
            auto csv = NewCsv();
            csv->ForcedQuotes = forced;
            csv->NoSysSymbols = !forced;
            String expected;
            for (const std::vector<String>& t : pageTexts) {
                String first = Field(*csv, t[0]) + Field(*csv, t[1]);
                first.back() = '\r';
                // The third text spans both columns: the covered one writes the separator.
                String second = Field(*csv, t[2]) + ";";
                second.back() = '\r';
                expected += first + "\n\r\n" + second + "\n";
            }
            EXPECT_EQ(CsvWritten(pages, *csv), expected);
        }
}

// A page's text grows as long as the page needs (long fields on many rows, after a short page and
// before one): every field stays whole and in its place.
TEST(vrCSVExport, ALongPageIsWrittenWhole) {
    THandPages pages;
    String expected;
    pages.AddPage("P1", {{0, 0, 100, 20, "a"}, {100, 0, 100, 20, "张三"}});
    expected += "a;\xD5\xC5\xC8\xFD\r\n";
    std::vector<TTextSpec> rows;
    for (int i = 0; i < 50; ++i) {
        const String number = IntToStr(i);
        rows.push_back({0, i * 20.0L, 600, 20, String(100, 'x') + number});
        rows.push_back({600, i * 20.0L, 100, 20, number});
        expected += String(100, 'x') + number + ";" + number + "\r\n";
    }
    pages.AddPage("P2", rows);
    pages.AddPage("P3", {{0, 0, 100, 20, "b"}});
    expected += "b\r\n";
    for (TvrMemoView* memo : pages.Texts) memo->SetWordWrap(false);
    auto csv = NewCsv();
    EXPECT_EQ(CsvWritten(pages, *csv), expected);
}

TEST(vrCSVExport, AFileThatCannotBeCreatedIsReported) {
    TExportReport made;
    made.AddGridPage("P", 2, 2);
    made.Prepare();
    made.Report.EngineOptions()->NewSilentMode = simSilent;
    TempDir dir;
    auto csv = NewCsv();
    EXPECT_FALSE(ExportWithoutDialog(made.Report, *csv, dir.File("missing/data.csv")));
    ASSERT_GE(made.Report.ErrorList()->Count(), 1);
    EXPECT_NE(made.Report.ErrorList()->Text().find("Cannot create file"), String::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST(vrCSVExport, AFailedExportKeepsTheOldFile) {
    class TFailingCsv : public TvrCSVExport {
    public:
        explicit TFailingCsv(TUnlisted tag) : TvrCSVExport(tag) {}
        void ExportObject(TvrComponent* obj) override {
            if (obj->Name() == "Pr1c1") throw Exception("the disk is full");
            TvrCSVExport::ExportObject(obj);
        }
    };
    TExportReport made;
    made.AddGridPage("P", 3, 2);
    made.Prepare();
    made.Report.EngineOptions()->NewSilentMode = simSilent;
    TempDir dir;
    const String file = dir.File("data.csv");
    std::ofstream(file) << "old";
    auto csv = TvrCustomExportFilter::CreateNoRegister<TFailingCsv>();
    EXPECT_FALSE(ExportWithoutDialog(made.Report, *csv, file));
    EXPECT_EQ(TempDir::ReadAll(file), "old");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u);
    EXPECT_NE(made.Report.ErrorList()->Text().find("the disk is full"), String::npos);
}

TEST(vrCSVExport, Defaults) {
    auto csv = NewCsv();
    EXPECT_EQ(csv->GetDescription(), "CSV 文件");
    EXPECT_EQ(csv->DefaultExtension, ".csv");
    EXPECT_EQ(csv->FilterDescription, "CSV file (*.csv)|*.csv");
    EXPECT_EQ(csv->Separator, ";");
    EXPECT_TRUE(csv->NoSysSymbols);
    EXPECT_FALSE(csv->ForcedQuotes || csv->OEMCodepage || csv->OpenAfterExport);
    const meta::TClassInfo& info = TvrCSVExport::StaticClassInfo();
    for (const char* name : {"Separator", "OEMCodepage", "OpenAfterExport", "OverwritePrompt", "NoSysSymbols",
                             "ForcedQuotes"})
        EXPECT_NE(info.FindProperty(name), nullptr) << name;
}
