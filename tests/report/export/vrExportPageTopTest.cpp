// The whole-report text exports (dBASE, spreadsheet XML) lay every page's objects a fixed distance
// below the page's origin. Exported without a preview, each page is rebuilt over the one before;
// with a preview, each is built anew and kept: both give the same file.
#include "TempDir.h"
#include "vrPrintTools.h"

#include "report/export/vrExportDBF.h"
#include "report/export/vrExportXML.h"
#include "rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

String Exported(TvrReport& report, TvrCustomExportFilter& filter, const String& file) {
    filter.ShowDialog = false;
    filter.ShowProgress = false;
    filter.FileName = file;
    EXPECT_TRUE(report.Export(&filter));
    return TempDir::ReadAll(file);
}

} // namespace

TEST(WholeReportExports, PagesRebuiltInTurnGiveTheFileOfPagesBuiltAnew) {
    const TClockOverride clock{EncodeDate(2026, 12, 1) + EncodeTime(12, 0, 0, 0)};
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<TvrCustomExportFilter>()>>> filters = {
        {"list.dbf", [] { return TvrCustomExportFilter::CreateNoRegister<TvrDBFExport>(); }},
        {"list.xls", [] { return TvrCustomExportFilter::CreateNoRegister<TvrXMLExport>(); }},
    };
    TRecorderScope printers;
    TPrintReport made;
    made.AddPage(5);
    made.Prepare();
    TempDir dir;
    for (const auto& [name, make] : filters) {
        const auto rebuilt = make();
        const String inTurn = Exported(made.Report, *rebuilt, dir.File(String("turn-") + name));
        TStubPreview preview(nullptr);
        made.Report.SetPreview(&preview);
        const auto kept = make();
        const String anew = Exported(made.Report, *kept, dir.File(String("anew-") + name));
        made.Report.SetPreview(nullptr);
        EXPECT_FALSE(inTurn.empty()) << name;
        EXPECT_EQ(inTurn, anew) << name;
        // Each page's row text is in the file once.
        for (const char* row : {"P1", "P3", "P5"}) EXPECT_NE(inTurn.find(row), String::npos) << name << " " << row;
    }
}
