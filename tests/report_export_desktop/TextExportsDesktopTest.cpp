// A new user's road through the text exports on a real display (Xvfb with a window manager): the
// text-grid dialog with its preview panel (scale, page, frames), the file printed afterwards
// through the printer dialog with a saved and reloaded ".fpi" to the raw queue of the tests' own
// CUPS server, the dot-matrix dialog to a file and to the queue, the plain text and RTF dialogs.
// Each dialog is on the screen while the responder plays it; screenshots are kept in
// ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/WalkSteps.h"
#include "../app/desktop/XServer.h"
#include "../platform/gui/CupsTestServer.h"
#include "../report/export/ExportFixture.h"

#include "gui/Buttons.h"
#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/export/vrDMPExport.h"
#include "report/export/vrExportRTF.h"
#include "report/export/vrExportTXT.h"
#include "report/export/vrExportText.h"
#include "report/export/vrExportTxtPrn.h"
#include "report/vrPrinter.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

void Shot(TCustomForm* dialog, const String& name) {
    EXPECT_TRUE(WaitFor([dialog] { return dialog->Visible(); })) << name;
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_export_" + name + ".png")) << name;
}

template <class T> std::unique_ptr<T> NewFilter() {
    auto filter = TvrCustomExportFilter::CreateNoRegister<T>();
    filter->ShowProgress = false;
    return filter;
}

class TextExportsDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        Server = TCupsTestServer::Shared();
        ASSERT_NE(Server, nullptr) << TCupsTestServer::Problem();
        GetPrinters().Fill();
        Queue = GetPrinters().IndexOf(TCupsTestServer::RawQueue);
        ASSERT_GE(Queue, 0);
        Previous = GetPrinters().ActivePrinterIndex();
        GetPrinters().SetActivePrinterIndex(Queue);
        // Made after the display is up: the toolkit starts on the first window-system object.
        Made = std::make_unique<TExportReport>();
        Made->BuildSample();
        Made->Report.IniFile = Dir.File("report.ini");
    }
    void TearDown() override {
        if (Previous >= 0) GetPrinters().SetActivePrinterIndex(Previous);
    }
    TCupsTestServer* Server = nullptr;
    Integer Queue = -1, Previous = -1;
    std::unique_ptr<TExportReport> Made;
    TempDir Dir;
    TScriptedResponder User;
    TInteractionScope Scope{User};
};

} // namespace

TEST_F(TextExportsDesktop, TextGridWithItsPreviewPrintedWithASavedAndReloadedPrinterFile) {
    auto txt = NewFilter<TvrTXTExport>();
    const String file = Dir.File("清单.prn");
    const String fpi = Dir.File("epson.fpi");
    User.Form([&](TCustomForm* form) {
            auto* d = static_cast<TvrTXTExportDialog*>(form);
            EXPECT_TRUE(AwaitWindow(d));
            Shot(d, "txt_dialog");
            Tick(d->CB_OEM);
            RealClick(d->RB_Graph, 6, d->RB_Graph->Height() / 2);
            EXPECT_TRUE(d->RB_Graph->Checked());
            RealClick(d->BtnPreview); // pressed down, it opens the preview
            EXPECT_TRUE(d->PreviewShown());
            // The horizontal scale down from 100 to 80 by two clicks on its lower arrow, each
            // refreshing the preview.
            for (int i = 0; i < 2; ++i)
                RealClick(d->UpDown1, d->UpDown1->Width() / 2, d->UpDown1->Height() * 3 / 4);
            EXPECT_EQ(d->E_ScaleX->Text(), "80");
            EXPECT_TRUE(Await("the preview to be refreshed", [d] { return !d->Busy(); }));
            EXPECT_GT(d->Preview->Lines()->Count(), 0);
            Shot(d, "txt_dialog_preview");
            Tick(d->CB_PrintAfter);
            RealClick(d->OK); // the file asked for once the dialog has closed
            return static_cast<int>(d->ModalResult() != mrNone ? mrNone : mrCancel);
        })
        .File(file)
        .Form([&](TCustomForm* form) {
            auto* d = static_cast<TvrPrnInit*>(form);
            EXPECT_TRUE(AwaitWindow(d));
            Shot(d, "txt_printer_dialog");
            ChooseEntry(d->ComboBox1, 1);
            // The first flag ticked: a click on its box in the list.
            const auto clickFirstFlag = [d] {
                const TRect item = d->CheckListBox1->ItemRect(0);
                RealClick(d->CheckListBox1, item.Left + 8, (item.Top + item.Bottom) / 2);
            };
            clickFirstFlag();
            EXPECT_TRUE(Await("the first flag to be ticked", [d] { return d->CheckListBox1->Checked(0); }));
            User.File(fpi);
            RealClick(d->Button2); // save
            EXPECT_TRUE(FileExists(fpi));
            // Changed after saving, then the saved file loaded back.
            clickFirstFlag();
            EXPECT_TRUE(
                Await("the first flag to be unticked", [d] { return !d->CheckListBox1->Checked(0); }));
            User.File(fpi);
            RealClick(d->Button1); // load
            EXPECT_TRUE(d->CheckListBox1->Checked(0));
            Shot(d, "txt_printer_dialog_loaded");
            RealClick(d->OK);
            return static_cast<int>(d->ModalResult() != mrNone ? mrNone : mrCancel);
        });
    const int first = Server->LastJobId();
    ASSERT_TRUE(Made->Report.Export(txt.get()));
    EXPECT_EQ(User.Pending(), 0);
    const String written = TempDir::ReadAll(file);
    EXPECT_NE(written.find(AnsiFromUtf8("房屋")), String::npos);
    const auto jobs = Server->JobsAfter(first);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Queue, TCupsTestServer::RawQueue);
    EXPECT_EQ(jobs[0].Output.substr(0, txt->InitString.size()), txt->InitString);
    EXPECT_FALSE(txt->InitString.empty());
    const size_t tail = std::min<size_t>(written.size(), 200);
    EXPECT_EQ(jobs[0].Output.substr(jobs[0].Output.size() - tail), written.substr(written.size() - tail));
}

TEST_F(TextExportsDesktop, DotMatrixToAFileAndToTheQueue) {
    const String file = Dir.File("清单-dmp.prn");
    auto toFile = NewFilter<TvrDotMatrixExport>();
    User.Form([&](TCustomForm* form) {
            auto* d = static_cast<TvrDMPExportDialog*>(form);
            EXPECT_TRUE(AwaitWindow(d));
            Shot(d, "dmp_dialog");
            Tick(d->SaveToFileCB);
            ChooseEntry(d->EscCB, 1);
            RealClick(d->OkB); // the file asked for once the dialog has closed
            return static_cast<int>(d->ModalResult() != mrNone ? mrNone : mrCancel);
        })
        .File(file);
    ASSERT_TRUE(Made->Report.Export(toFile.get()));
    ASSERT_TRUE(FileExists(file));
    const String written = TempDir::ReadAll(file);
    EXPECT_EQ(written.substr(0, 2), "\x1B@");

    auto toQueue = NewFilter<TvrDotMatrixExport>();
    User.Clear();
    User.Form([&](TCustomForm* form) {
        auto* d = static_cast<TvrDMPExportDialog*>(form);
        EXPECT_EQ(d->EscCB->ItemIndex(), 1) << "kept from the last export";
        EXPECT_EQ(d->PrinterCB->Text(), TCupsTestServer::RawQueue);
        EXPECT_TRUE(AwaitWindow(d));
        Untick(d->SaveToFileCB);
        Shot(d, "dmp_dialog_queue");
        RealClick(d->OkB);
        return static_cast<int>(d->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    const int first = Server->LastJobId();
    ASSERT_TRUE(Made->Report.Export(toQueue.get()));
    const auto jobs = Server->JobsAfter(first);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Output, written);
}

TEST_F(TextExportsDesktop, PlainTextAndRtfDialogs) {
    auto text = NewFilter<TvrSimpleTextExport>();
    User.Form([&](TCustomForm* form) {
            EXPECT_TRUE(AwaitWindow(form));
            Shot(form, "plain_text_dialog");
            ClickNamed(form, "OkB"); // the file asked for once the dialog has closed
            return static_cast<int>(form->ModalResult() != mrNone ? mrNone : mrCancel);
        })
        .File(Dir.File("清单.txt"));
    ASSERT_TRUE(Made->Report.Export(text.get()));
    EXPECT_NE(IconvToUtf8(TempDir::ReadAll(Dir.File("清单.txt")), "GBK").find("房屋"), String::npos);

    auto rtf = NewFilter<TvrRTFExport>();
    User.Clear();
    User.Form([&](TCustomForm* form) {
            EXPECT_TRUE(AwaitWindow(form));
            Shot(form, "rtf_dialog");
            ClickNamed(form, "OkB"); // the file asked for once the dialog has closed
            return static_cast<int>(form->ModalResult() != mrNone ? mrNone : mrCancel);
        })
        .File(Dir.File("清单.rtf"));
    ASSERT_TRUE(Made->Report.Export(rtf.get()));
    EXPECT_TRUE(FileExists(Dir.File("清单.rtf")));
}
