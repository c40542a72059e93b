// A new user prints a dot-matrix report from its preview window on a real display (Xvfb with a
// window manager): through the dot-matrix dialog into a file, then to the tests' raw CUPS queue.
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "../app/desktop/XServer.h"
#include "../platform/gui/CupsTestServer.h"
#include "../report/export/DotMatrixPreviewRoad.h"
#include "../report/export/ExportFixture.h"

#include "gui/Screenshot.h"
#include "report/vrPrinter.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(DotMatrixPreviewDesktop, PrintedFromThePreviewIntoAFileAndToTheQueue) {
    if (!XServerRunning()) GTEST_SKIP() << XServerProblem();
    TCupsTestServer* server = TCupsTestServer::Shared();
    ASSERT_NE(server, nullptr) << TCupsTestServer::Problem();
    TvrPrinters& printers = GetPrinters();
    printers.Fill();
    const Integer previous = printers.ActivePrinterIndex();
    TvrReport report(nullptr);
    TDotMatrixPreviewRoad::BuildReceipt(report);
    TempDir dir;
    report.IniFile = dir.File("report.ini");
    TScriptedResponder user;
    TInteractionScope scope(user);
    TDotMatrixPreviewRoad road;
    road.Report = &report;
    road.User = &user;
    road.File = dir.File("清单-dmp.prn");
    road.Queue = TCupsTestServer::RawQueue;
    road.Shot = [](const String& name) {
        Settle(400);
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_export_" + name + ".png")) << name;
    };
    road.WaitFor = [](const std::function<bool()>& condition, int ms) { return WaitFor(condition, ms); };
    const int first = server->LastJobId();
    road.Run();
    printers.SetActivePrinterIndex(previous);
    EXPECT_NE(road.Written.find(AnsiFromUtf8("物业收费收据")), String::npos);
    const auto jobs = server->JobsAfter(first);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Output, road.Written);
}

} // namespace
