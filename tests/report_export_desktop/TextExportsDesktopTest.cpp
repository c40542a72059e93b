// A new user's road through the text exports on a real display (Xvfb with a window manager): the
// text-grid dialog with its preview panel (scale, page, frames), the file printed afterwards
// through the printer dialog with a saved and reloaded ".fpi" to the raw queue of the tests' own
// CUPS server, the dot-matrix dialog to a file and to the queue, the plain text and RTF dialogs.
// Each dialog is on the screen while the responder plays it; screenshots are kept in
// ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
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
            Shot(d, "txt_dialog");
            d->CB_OEM->SetChecked(true);
            d->OemClick();
            d->RB_Graph->SetChecked(true);
            EXPECT_TRUE(AwaitWindow(d));
            RealClick(d->BtnPreview); // pressed down, it opens the preview
            EXPECT_TRUE(d->PreviewShown());
            d->E_ScaleX->SetText("80");
            d->RefreshClick();
            EXPECT_FALSE(d->Busy());
            EXPECT_GT(d->Preview->Lines()->Count(), 0);
            Shot(d, "txt_dialog_preview");
            d->CB_PrintAfter->SetChecked(true);
            return static_cast<int>(mrOk);
        })
        .File(file)
        .Form([&](TCustomForm* form) {
            auto* d = static_cast<TvrPrnInit*>(form);
            Shot(d, "txt_printer_dialog");
            d->ComboBox1->SetItemIndex(1);
            d->ComboBox1->OnChange(d->ComboBox1);
            d->CheckListBox1->SetChecked(0, true);
            d->CheckListBox1->OnClickCheck(d->CheckListBox1);
            User.File(fpi);
            d->SaveClick();
            EXPECT_TRUE(FileExists(fpi));
            // Changed after saving, then the saved file loaded back.
            d->CheckListBox1->SetChecked(0, false);
            d->CheckListBox1->OnClickCheck(d->CheckListBox1);
            User.File(fpi);
            d->LoadClick();
            EXPECT_TRUE(d->CheckListBox1->Checked(0));
            Shot(d, "txt_printer_dialog_loaded");
            return static_cast<int>(mrOk);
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
            Shot(d, "dmp_dialog");
            d->SaveToFileCB->SetChecked(true);
            d->EscCB->SetItemIndex(1);
            return static_cast<int>(mrOk);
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
        d->SaveToFileCB->SetChecked(false);
        Shot(d, "dmp_dialog_queue");
        return static_cast<int>(mrOk);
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
            Shot(form, "plain_text_dialog");
            return static_cast<int>(mrOk);
        })
        .File(Dir.File("清单.txt"));
    ASSERT_TRUE(Made->Report.Export(text.get()));
    EXPECT_NE(IconvToUtf8(TempDir::ReadAll(Dir.File("清单.txt")), "GBK").find("房屋"), String::npos);

    auto rtf = NewFilter<TvrRTFExport>();
    User.Clear();
    User.Form([&](TCustomForm* form) {
            Shot(form, "rtf_dialog");
            return static_cast<int>(mrOk);
        })
        .File(Dir.File("清单.rtf"));
    ASSERT_TRUE(Made->Report.Export(rtf.get()));
    EXPECT_TRUE(FileExists(Dir.File("清单.rtf")));
}
