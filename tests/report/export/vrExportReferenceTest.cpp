// The exports' reference: every layout the program ships (app/Qr), prepared over rows of texts for
// every field it names, through every export filter with a few settings each. Pointed at a folder
// by ORV_EXPORT_REFERENCE, it writes the files there when ORV_EXPORT_REFERENCE_WRITE is set, and
// otherwise compares the files it writes with those there, byte for byte (scripts/export-reference.sh
// runs both, with the benchmark's report). Without the folder it is no test of the run: the
// reference files are kept outside the repository, made by the build whose files the others must
// equal.
#include "../platform/db/DbFixture.h"
#include "ExportEveryFilter.h"
#include "ExportFixture.h"
#include "PythonScripts.h"
#include "TempDir.h"
#include "TestWhenSet.h"

#include "report/vrClassObjects.h"
#include "report/export/vrExportXML.h"
#include "report/vrDBSet.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

String ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fields a layout names of a data set ("vrDM"."F_code" as the layout file escapes it).
std::vector<String> FieldsOf(const String& layout, const String& dataSet) {
    std::set<String> names;
    const std::regex field(dataSet + R"(\.(?:&#34;|&quot;|")([^&"\]]+)(?:&#34;|&quot;|"))");
    for (std::sregex_iterator i(layout.begin(), layout.end(), field), end; i != end; ++i)
        names.insert((*i)[1].str());
    return {names.begin(), names.end()};
}

// The text of field k in row r: numbers, codes, Chinese names, marks to escape, long and empty
// texts and several lines, in turn.
String Value(size_t k, int r) {
    switch ((k + static_cast<size_t>(r)) % 8) {
    case 0: return IntToStr(r * 37 % 1000) + ".5";
    case 1: return "C" + IntToStr(1000 + r);
    case 2: return "名称" + IntToStr(r) + "号楼";
    case 3: return "A & B <" + IntToStr(r) + "> \"q\";x";
    case 4: return "";
    case 5: return "物业管理费 " + IntToStr(r) + " 元，含公摊水电费与电梯维护费用的长说明文字";
    case 6: return "第一行\r\n第二行 " + IntToStr(r);
    default: return IntToStr(-r * 13);
    }
}

class ExportReference : public DbTest {
protected:
    // Table `table` holding `rows` rows of the fields, and the report data set `userName` over it.
    void MakeData(const String& table, const String& userName, const std::vector<String>& fields, int rows) {
        String columns = "F_row INTEGER";
        for (const String& f : fields) columns += ", [" + f + "] TEXT(255)";
        Run("CREATE TABLE " + table + " (" + columns + ")");
        Cnn->BeginTrans();
        for (int r = 1; r <= rows; ++r) {
            String names = "F_row", values = IntToStr(r);
            for (size_t k = 0; k < fields.size(); ++k) {
                names += ", [" + fields[k] + "]";
                String v = Value(k, r);
                for (size_t at = v.find('\''); at != String::npos; at = v.find('\'', at + 2)) v.insert(at, "'");
                values += ", '" + v + "'";
            }
            Run("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")");
        }
        Cnn->CommitTrans();
        Queries.push_back(Query("SELECT * FROM " + table + " ORDER BY F_row"));
        auto* data = new TvrDBDataset(&Module);
        data->SetName(userName);
        data->SetUserName(userName);
        data->SetDataSet(Queries.back().get());
        DataSets.emplace_back(data);
    }
    void TearDown() override {
        DataSets.clear();
        Queries.clear();
        DbTest::TearDown();
    }
    TComponent Module{nullptr};
    std::vector<std::unique_ptr<TADOQuery>> Queries;
    std::vector<std::unique_ptr<TvrDBDataset>> DataSets;
};

// The stock summary and the paid-fee detail, laid out on A4 landscape, prepared over rows of texts
// and exported to the spreadsheet XML: each sheet is set up as landscape A4, as Python's XML
// reader finds it in the spreadsheet's namespace. (LibreOffice 7.4 reads no page set-up of this
// format: it opens every sheet of it on its own default paper, upright, and takes over no row
// break; the workbook is read here as it is written.)
TEST_F(ExportReference, TheLandscapeListsAreLandscapeInTheirWorkbooks) {
    TClockOverride clock(EncodeDate(2026, 12, 1) + EncodeTime(12, 0, 0, 0));
    vrStartUp();
    TempDir dir;
    const String script = dir.File("setup.py");
    std::ofstream(script) << R"PY(
import sys, xml.etree.ElementTree as ET
ss = '{urn:schemas-microsoft-com:office:spreadsheet}'
x = '{urn:schemas-microsoft-com:office:excel}'
book = ET.parse(sys.argv[1]).getroot()
for sheet in book.iter(ss + 'Worksheet'):
    options = sheet.find(x + 'WorksheetOptions')
    layout = options.find(x + 'PageSetup/' + x + 'Layout')
    paper = options.find(x + 'Print/' + x + 'PaperSizeIndex')
    print(layout.get(x + 'Orientation') if layout is not None else '-', paper.text if paper is not None else '-')
print(len(list(book.iter(x + 'RowBreak'))) + 1, 'pages')
)PY";
    int tableNo = 0;
    for (const char* stem : {"frKCPJdetailTJ", "frZHJFdetailTJ"}) {
        SCOPED_TRACE(stem);
        const std::filesystem::path file = std::filesystem::path(ORV_SOURCE_DIR) / "app/Qr" / (String(stem) + ".di3");
        const String text = ReadFile(file);
        DataSets.clear();
        Queries.clear();
        ++tableNo;
        MakeData("L" + IntToStr(tableNo), "vrDM", FieldsOf(text, "vrDM"), 70);
        TvrReport report(nullptr);
        ASSERT_TRUE(report.LoadFromFile(file.string()));
        report.EngineOptions()->NewSilentMode = simSilent;
        report.EngineOptions()->HeadlessMode = true;
        report.PrintOptions()->ShowDialog = false;
        ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList()->Text();
        const Integer pages = report.PreparedPages()->GetPageCount();
        ASSERT_GT(pages, 1);
        auto xml = TvrCustomExportFilter::CreateNoRegister<TvrXMLExport>();
        xml->ShowDialog = false;
        xml->ShowProgress = false;
        const String book = dir.File(String(stem) + ".xls");
        ASSERT_TRUE(ExportWithoutDialog(report, *xml, book));
        String output;
        ASSERT_EQ(pyscripts::RunFile(script, {book}, &output), 0) << output;
        EXPECT_EQ(output, "Landscape 9\n" + IntToStr(pages) + " pages\n");
    }
}

// Run by scripts/export-reference.sh, which names the folder.
TEST_F_WHEN_SET("ORV_EXPORT_REFERENCE", ExportReference, EveryShippedLayoutThroughEveryFilter) {
    const char* folder = std::getenv("ORV_EXPORT_REFERENCE");
    const bool write = std::getenv("ORV_EXPORT_REFERENCE_WRITE") != nullptr;
    TClockOverride clock(EncodeDate(2026, 12, 1) + EncodeTime(12, 0, 0, 0));
    vrStartUp();
    TempDir scratch;
    std::vector<std::filesystem::path> layouts;
    for (const auto& entry : std::filesystem::directory_iterator(String(ORV_SOURCE_DIR) + "/app/Qr"))
        if (entry.path().extension() == ".di3") layouts.push_back(entry.path());
    std::sort(layouts.begin(), layouts.end());
    ASSERT_GT(layouts.size(), 30u);
    int tableNo = 0;
    for (const std::filesystem::path& file : layouts) {
        const String stem = file.stem().string();
        const String text = ReadFile(file);
        DataSets.clear();
        Queries.clear();
        ++tableNo;
        MakeData("M" + IntToStr(tableNo), "vrDM", FieldsOf(text, "vrDM"), 70);
        MakeData("D" + IntToStr(tableNo), "vrDD", FieldsOf(text, "vrDD"), 3);
        TvrReport report(nullptr);
        ASSERT_TRUE(report.LoadFromFile(file.string())) << stem;
        // The HTML pages name their layout's file: named as the program names it, so that the
        // files of two checkouts compare equal.
        report.LayoutFileName = "app/Qr/" + stem + ".di3";
        report.EngineOptions()->NewSilentMode = simSilent;
        report.EngineOptions()->HeadlessMode = true;
        report.PrintOptions()->ShowDialog = false;
        // The values a window gives its layout's own names (a receipt's number, an operator).
        report.OnGetValue = [&report](const String& name, Variant& value) {
            if (report.Variables()->IndexOf(name) < 0 && name.find_first_of(".\" (#") == String::npos)
                value = "值" + name;
        };
        ASSERT_TRUE(report.PrepareReport(true)) << stem << ": " << report.ErrorList()->Text();
        const String out = write ? String(folder) + "/" + stem : scratch.File(stem);
        EXPECT_TRUE(ExportEverything(report, out).empty()) << stem;
        if (!write)
            for (const String& d : DifferingFiles(String(folder) + "/" + stem, out)) ADD_FAILURE() << stem << "/" << d;
    }
}

} // namespace
