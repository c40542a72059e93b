// Texts whose characters GBK lacks, exported in the program's code page by every filter that writes
// it: each text comes back whole when the file is read as GB18030 (CSV, the text grid and plain
// text by the iconv program, the dBASE table by dbfread). A character that takes two or three bytes
// in UTF-8 and four in GB18030 (☂, accented Greek) once turned the text's last bytes into NULs.
#include "ExportFixture.h"
#include "PythonScripts.h"

#include "report/export/vrExportCSV.h"
#include "report/export/vrExportDBF.h"
#include "report/export/vrExportTXT.h"
#include "report/export/vrExportText.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const String Umbrella = "Repair ☂ 4";
const String Greek = "Ελληνικά Ωμέγα";

// A prepared report of one page holding the two texts, wide enough for either, one above the other.
void Build(TExportReport& made) {
    made.AddGridPage("P", 2, 1);
    for (auto [name, text] : {std::pair{"Pr0c0", Umbrella}, std::pair{"Pr1c0", Greek}}) {
        auto* memo = dynamic_cast<TvrMemoView*>(made.Report.FindObject(name));
        ASSERT_NE(memo, nullptr) << name;
        memo->SetWidth(400);
        memo->SetText(Utf8ToWide(text));
    }
    made.Prepare();
}

template <class TFilter> String ExportedAs(TExportReport& made, TempDir& dir, const String& name) {
    auto filter = TvrCustomExportFilter::CreateNoRegister<TFilter>();
    const String file = dir.File(name);
    EXPECT_TRUE(ExportWithoutDialog(made.Report, *filter, file)) << name;
    return TempDir::ReadAll(file);
}

} // namespace

TEST(vrExportCodePage, TextsOutsideGbkAreWrittenWholeByEveryFilter) {
    TExportReport made;
    Build(made);
    if (HasFatalFailure()) return;
    TempDir dir;
    const std::pair<String, String> texts[] = {
        {"CSV", ExportedAs<TvrCSVExport>(made, dir, "data.csv")},
        {"text grid", ExportedAs<TvrTXTExport>(made, dir, "grid.txt")},
        {"plain text", ExportedAs<TvrSimpleTextExport>(made, dir, "plain.txt")},
    };
    for (const auto& [format, bytes] : texts) {
        SCOPED_TRACE(format);
        EXPECT_EQ(bytes.find('\0'), String::npos);
        const String read = IconvToUtf8(bytes, "GB18030");
        EXPECT_NE(read.find(Umbrella), String::npos) << read;
        EXPECT_NE(read.find(Greek), String::npos) << read;
    }

    // The table read by dbfread, its fields as GB18030.
    ExportedAs<TvrDBFExport>(made, dir, "table.dbf");
    const String script = dir.File("read.py");
    std::ofstream(script) << "import sys\n"
                             "from dbfread import DBF\n"
                             "for record in DBF(sys.argv[1], encoding='gb18030'):\n"
                             "    for value in record.values():\n"
                             "        print(repr(value))\n";
    String out;
    ASSERT_EQ(pyscripts::RunFile(script, {dir.File("table.dbf")}, &out), 0) << out;
    EXPECT_NE(out.find("'" + Umbrella + "'\n"), String::npos) << out;
    EXPECT_NE(out.find("'" + Greek + "'\n"), String::npos) << out;
}
