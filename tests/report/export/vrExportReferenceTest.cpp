// The exports' reference: every layout the program ships (app/Qr), prepared over rows of texts for
// every field it names, through every export filter with a few settings each. Pointed at a folder
// by ORV_EXPORT_REFERENCE, it writes the files there when ORV_EXPORT_REFERENCE_WRITE is set, and
// otherwise compares the files it writes with those there, byte for byte (scripts/export-reference.sh
// runs both, with the benchmark's report). Without the folder it is no test of the run: the
// reference files are kept outside the repository, made by the build whose files the others must
// equal.
#include "ExportEveryFilter.h"
#include "ExportFixture.h"
#include "PythonScripts.h"
#include "ShippedLayouts.h"
#include "TempDir.h"
#include "TestWhenSet.h"

#include "report/export/vrExportXML.h"
#include "report/vrClassObjects.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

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

using ExportReference = ShippedLayoutTest;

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
        const String text = ReadLayoutFile(file);
        DataSets.clear();
        Queries.clear();
        ++tableNo;
        MakeData("L" + IntToStr(tableNo), "vrDM", LayoutFieldsOf(text, "vrDM"), 70, Value);
        TvrReport report(nullptr);
        ASSERT_TRUE(LoadShippedLayout(report, file));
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
    const std::vector<std::filesystem::path> layouts = ShippedLayoutFiles();
    ASSERT_GT(layouts.size(), 30u);
    int tableNo = 0;
    for (const std::filesystem::path& file : layouts) {
        const String stem = file.stem().string();
        ++tableNo;
        MakeLayoutData(ReadLayoutFile(file), IntToStr(tableNo), 70, 3, Value);
        TvrReport report(nullptr);
        ASSERT_TRUE(LoadShippedLayout(report, file)) << stem;
        // The HTML pages name their layout's file: named as the program names it, so that the
        // files of two checkouts compare equal.
        report.LayoutFileName = "app/Qr/" + stem + ".di3";
        AnswerWindowNames(report);
        ASSERT_TRUE(report.PrepareReport(true)) << stem << ": " << report.ErrorList()->Text();
        const String out = write ? String(folder) + "/" + stem : scratch.File(stem);
        EXPECT_TRUE(ExportEverything(report, out).empty()) << stem;
        if (!write)
            for (const String& d : DifferingFiles(String(folder) + "/" + stem, out)) ADD_FAILURE() << stem << "/" << d;
    }
}

} // namespace
