// A dot-matrix report printed from its preview window, headless: the dot-matrix dialog answered by
// the responder, the first print into a file, the second to the tests' raw CUPS queue.
#include "DotMatrixPreviewRoad.h"
#include "ExportFixture.h"
#include "../../platform/gui/CupsTestServer.h"

#include "gui/Forms.h"
#include "report/vrPrinter.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(DotMatrixPreviewRoad, PrintedFromThePreviewIntoAFileAndToTheQueue) {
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
    road.WaitFor = [](const std::function<bool()>& condition, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Application()->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    };
    const int first = server->LastJobId();
    road.Run();
    printers.SetActivePrinterIndex(previous);
    EXPECT_NE(road.Written.find(AnsiFromUtf8("物业收费收据")), String::npos);
    EXPECT_NE(road.Written.find(AnsiFromUtf8("物业管理费 12,345.60")), String::npos);
    const auto jobs = server->JobsAfter(first);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Queue, TCupsTestServer::RawQueue);
    EXPECT_EQ(jobs[0].Output, road.Written);
}

} // namespace
