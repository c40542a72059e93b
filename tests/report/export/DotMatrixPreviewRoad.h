// The road of a dot-matrix report printed from its preview window: the preview opened, its print
// button pressed twice, each time through the dot-matrix dialog (played through the responder):
// first into a file, then to a raw printer queue, which must receive the same bytes. The export
// tests play it offscreen, the desktop tests on a real display with screenshots.
#pragma once

#include "../../platform/gui/CupsTestServer.h"
#include "Await.h"
#include "TempDir.h"

#include "gui/Interaction.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "report/export/vrDMPExport.h"
#include "report/vrClass.h"
#include "report/vrClassBand.h"
#include "report/vrClassReport.h"
#include "report/vrDMPClass.h"
#include "report/vrPreview.h"
#include "report/vrPrinter.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <functional>

struct TDotMatrixPreviewRoad {
    TvrReport* Report = nullptr;           // prepared, a dot-matrix report
    TScriptedResponder* User = nullptr;
    String File;                           // where the first print goes
    String Queue;                          // the raw queue of the second print
    std::function<void(const String&)> Shot; // walk only

    // The bytes the file received (empty when the road failed before).
    String Written;

    // A receipt on a dot-matrix page: a title band of character objects, prepared.
    static void BuildReceipt(TvrReport& report) {
        vrStartUp();
        auto* page = new TvrDMPPage(&report);
        page->SetName("Page1");
        auto* band = new TvrReportTitle(page);
        band->SetName("ReportTitle1");
        band->SetBounds(0, 0, 40 * fr1CharX, 5 * fr1CharY);
        const char16_t* const texts[] = {u"物业收费收据", u"A-101 张三", u"物业管理费 12,345.60"};
        for (int i = 0; i < 3; ++i) {
            auto* memo = new TvrDMPMemoView(band);
            memo->SetName("Memo" + IntToStr(i + 1));
            memo->SetBounds(2 * fr1CharX, (i + 1) * fr1CharY, 30 * fr1CharX, fr1CharY);
            memo->SetText(texts[i]);
        }
        report.PrepareReport();
    }

    void Run() {
        TvrDotMatrixExport filter(nullptr); // the program's one dot-matrix filter while it lives
        filter.ShowProgress = false;
        Report->DotMatrixReport = true;
        Report->PrintOptions()->ShowDialog = true; // as a new report prints: through its dialog
        Report->PreviewOptions()->Modal = false;
        Report->PreviewOptions()->Maximized = false;
        Report->ShowReport();
        auto* w = static_cast<TvrPreviewForm*>(Report->PreviewWindow());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(Await("the preview to show its pages",
                          [&] { return !w->Preview()->Running() && w->Preview()->PageCount() > 0; }));
        if (Shot) Shot("dmp_preview");

        User->Form([this](TCustomForm* form) {
                auto* d = dynamic_cast<TvrDMPExportDialog*>(form);
                EXPECT_NE(d, nullptr);
                if (!d) return static_cast<int>(mrCancel);
                d->SaveToFileCB->SetChecked(true);
                d->EscCB->SetItemIndex(1);
                if (Shot) Shot("dmp_preview_dialog_file");
                return static_cast<int>(mrOk);
            })
            .File(File);
        w->PrintB->Click();
        EXPECT_TRUE(FileExists(File));
        Written = FileExists(File) ? TempDir::ReadAll(File) : String();
        EXPECT_EQ(Written.substr(0, 2), "\x1B@") << "the printer's reset first";

        User->Form([this](TCustomForm* form) {
            auto* d = dynamic_cast<TvrDMPExportDialog*>(form);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_EQ(d->EscCB->ItemIndex(), 1) << "kept from the first print";
            const Integer queue = d->PrinterCB->Items()->IndexOf(Queue);
            EXPECT_GE(queue, 0) << Queue;
            d->PrinterCB->SetItemIndex(queue);
            if (d->PrinterCB->OnChange) d->PrinterCB->OnChange(d->PrinterCB);
            d->SaveToFileCB->SetChecked(false);
            if (Shot) Shot("dmp_preview_dialog_queue");
            return static_cast<int>(mrOk);
        });
        w->PrintB->Click();
        EXPECT_TRUE(w->Enabled());
        w->CancelB->Click();
        EXPECT_TRUE(Await("the preview to close", [&] { return Report->PreviewWindow() == nullptr; }));
        EXPECT_EQ(User->Pending(), 0);
    }
    // The whole road over the tests' CUPS server: the receipt prepared, printed into a file and to
    // the raw queue, which must receive the same bytes, the receipt's texts among them.
    static void Play(const std::function<void(const String&)>& shot) {
        TCupsTestServer* server = TCupsTestServer::Shared();
        ASSERT_NE(server, nullptr) << TCupsTestServer::Problem();
        TvrPrinters& printers = GetPrinters();
        printers.Fill();
        const Integer previous = printers.ActivePrinterIndex();
        TvrReport report(nullptr);
        BuildReceipt(report);
        TempDir dir;
        report.IniFile = dir.File("report.ini");
        TScriptedResponder user;
        TInteractionScope scope(user);
        TDotMatrixPreviewRoad road;
        road.Report = &report;
        road.User = &user;
        road.File = dir.File("清单-dmp.prn");
        road.Queue = TCupsTestServer::RawQueue;
        road.Shot = shot;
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
};
