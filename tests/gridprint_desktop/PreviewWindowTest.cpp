// The grid preview window on a real display (Xvfb with a window manager, started by the test):
// it appears with the composed pages, pages with its buttons and the wheel, zooms to the page
// width, prints a range of pages to the PDF printer, its print dialog belongs to it when it was
// opened from a modal window, and closing it while pages are composed stops the composition and
// closes it at the end. Screenshots are kept in ScreenshotFolder().
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../gridprint/GridPrintFixture.h"
#include "../platform/gui/CupsTestServer.h"

#include "gridprint/PrvFrmGx.h"
#include "gui/ControlShot.h"
#include "gui/DialogWatch.h"
#include "gui/Input.h"
#include "gui/Interaction.h"
#include "gui/Printers.h"
#include "gui/Screenshot.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// The display and its window manager come up before the fixture's grid printer makes the
// toolkit's application, which then draws on that display (and not offscreen).
struct TOnTheDisplay {
    TOnTheDisplay() { XServerRunning(); }
};

class PreviewWindowTest : private TOnTheDisplay, public GridPrintTest {
protected:
    void SetUp() override {
        if (!XServerRunning()) GTEST_SKIP() << XServerProblem();
        GridPrintTest::SetUp();
        Fill(120);
        Open();
        Printer.PageFooter()->RightText()->Add("Page &[Page] of &[Pages]");
        Printer.Title()->Add("Rows of the test grid");
    }
    void TearDown() override {
        if (TPreviewFormGx* f = SharedPreviewForm()) f->Hide();
        if (Grid) GridPrintTest::TearDown();
    }
};

TEST_F(PreviewWindowTest, ShowsPagesZoomsAndPages) {
    Printer.ShowPreview();
    TPreviewFormGx* form = SharedPreviewForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitFor([form] { return form->Visible(); }));
    Settle(300);
    TPreviewBox* box = form->PreviewGx1;
    EXPECT_EQ(box->PageCount(), 3);
    EXPECT_EQ(form->stbMain->SimpleText(), "Page 1 of 3");
    EXPECT_FALSE(form->tbtPrevPage->Enabled());
    EXPECT_TRUE(form->tbtNextPage->Enabled());
    EXPECT_TRUE(form->tbtPrint->Enabled());
    EXPECT_TRUE(form->tbtPrinterSetupDialog->Enabled());
    EXPECT_FALSE(form->tbStop->Enabled());
    // Whole page: centred, no scrolling.
    EXPECT_EQ(box->ZoomIndex(), zoomWholePage);
    EXPECT_EQ(box->VertScrollBar()->Range(), 0);
    int left = box->PagePanel()->Left(),
        right = box->ClientWidth() - box->PagePanel()->Left() - box->PagePanel()->Width();
    EXPECT_LE(std::abs(left - right), 1);
    Settle(500);
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "gridprint_preview_whole.png"));

    form->tbtNextPage->Click();
    EXPECT_EQ(box->CurrentPage(), 2);
    EXPECT_EQ(form->stbMain->SimpleText(), "Page 2 of 3");
    // The page fits: the wheel turns pages.
    box->DoMouseWheel(TShiftState{}, -120, TPoint{0, 0});
    EXPECT_EQ(box->CurrentPage(), 3);
    EXPECT_FALSE(form->tbtNextPage->Enabled());
    box->DoMouseWheel(TShiftState{}, 120, TPoint{0, 0});
    box->DoMouseWheel(TShiftState{}, 120, TPoint{0, 0});
    EXPECT_EQ(box->CurrentPage(), 1);

    // Page width: the page spans the width and scrolls vertically; Page Down scrolls.
    form->ZoomItems[zoomPageWidth]->Click();
    Settle(300);
    EXPECT_EQ(box->ZoomIndex(), zoomPageWidth);
    EXPECT_EQ(box->PagePanel()->Left(), 8);
    EXPECT_GT(box->VertScrollBar()->Range(), box->ClientHeight());
    Word key = VK_NEXT;
    box->KeyDown(key, TShiftState{});
    EXPECT_GT(box->VertScrollBar()->Position(), 0);
    Settle(300);
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "gridprint_preview_width.png"));
    // With a page taller than the box the wheel scrolls instead of paging.
    box->DoMouseWheel(TShiftState{}, -120, TPoint{0, 0});
    EXPECT_EQ(box->CurrentPage(), 1);

    // A click on the page in whole-page mode zooms to 150 %, another one back.
    form->ZoomItems[zoomWholePage]->Click();
    box->PageClicked(10, 10);
    EXPECT_EQ(box->ZoomIndex(), 2);
    box->PageClicked(10, 10);
    EXPECT_EQ(box->ZoomIndex(), zoomWholePage);
}

TEST_F(PreviewWindowTest, PrintsARangeToThePdfPrinter) {
    Printer.ShowPreview();
    TPreviewFormGx* form = SharedPreviewForm();
    ASSERT_TRUE(WaitFor([form] { return form->Visible(); }));
    TPrinter* own = form->PreviewGx1->Recorder()->OwnPrinter();
    String file = Dir.File("preview.pdf");
    TScriptedResponder user;
    TInteractionScope scope(user);
    TInteractionAnswer answer;
    answer.Result = 1;
    answer.Text = TPrinter::PdfPrinterName;
    answer.PrintRange = 2;
    answer.FromPage = 2;
    answer.ToPage = 3;
    user.Add(answer).File(file); // the PDF printer asks where its file goes
    form->tbtPrint->Click();
    ASSERT_EQ(user.Requests().size(), 2u);
    EXPECT_EQ(user.Requests()[0].MaxPage, 3);
    EXPECT_EQ(user.Requests()[1].Kind, TInteractionKind::SaveFile);
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(own->LastOutputFile(), file);
}

// A machine without any printer queue, whatever queues this one has: a CUPS server of the test's
// own without queues, the program's printer list read again from it.
class TWithoutQueues {
public:
    TWithoutQueues() : FServer(std::make_unique<TCupsTestServer>(TCupsTestServer::TQueues::None)) {
        if (FServer->Running()) ::Printer()->Refresh();
    }
    ~TWithoutQueues() {
        FServer.reset(); // CUPS pointed back at the machine's server
        ::Printer()->Refresh();
    }
    bool Running() const { return FServer->Running(); }

private:
    std::unique_ptr<TCupsTestServer> FServer;
};

// On a machine without any printer queue the toolkit's print dialog still offers the PDF printer:
// the printer box shows it chosen, and 打印 there asks where the PDF goes ("保存 PDF 文件"), as
// every PDF print does, instead of writing the file the toolkit proposes by itself.
TEST_F(PreviewWindowTest, ThePrintDialogOffersThePdfPrinterWithoutAnyQueue) {
    const TWithoutQueues noQueues;
    ASSERT_TRUE(noQueues.Running()) << TCupsTestServer::Problem();
    Printer.ShowPreview();
    TPreviewFormGx* form = SharedPreviewForm();
    ASSERT_TRUE(WaitFor([form] { return form->Visible(); }));
    TInteractionResponder* responder = Interaction::SetResponder(nullptr); // the real dialogs
    TToolkitDialog printDialog, fileDialog;
    WatchToolkitDialog(
        [&](const TToolkitDialog& dialog) {
            printDialog = dialog;
            SaveScreenAsPng(ScreenshotFolder() + "grid_preview_print_dialog.png");
            // The dialog that follows 打印.
            WatchToolkitDialog(
                [&](const TToolkitDialog& next) {
                    fileDialog = next;
                    return true;
                },
                "取消");
            return true;
        },
        "打印(P)");
    form->tbtPrint->Click();
    Interaction::SetResponder(responder);
    ASSERT_FALSE(printDialog.Boxes.empty());
    EXPECT_NE(printDialog.Boxes.front(), "") << "the printer box offers nothing";
    EXPECT_EQ(fileDialog.Title, "保存 PDF 文件");
}

// The window manager has framed the form's window (it offers to move it).
bool Managed(TCustomForm* form) {
    return XProp(WindowSystemId(form), "_NET_WM_ALLOWED_ACTIONS").find("ACTION_MOVE") != String::npos;
}

// The window's number as xprop prints it.
String HexId(const String& windowId) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", std::stoull(windowId));
    return text;
}

// A preview opened from a modal window (as a statistics window prints its grid) stands in front
// of that window, and 打印 pressed there opens the print dialog over the preview: transient for the
// preview's window, not for the modal window behind it. 打印 in that dialog asks where the PDF
// goes, again over the preview (the print dialog has closed, and the window system has not yet
// given the preview its activation back); 取消 there ends the print.
TEST_F(PreviewWindowTest, ThePrintDialogOfAPreviewOpenedFromAModalWindowBelongsToThePreview) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    const TWithoutQueues noQueues; // the PDF printer chosen in the dialog, as on a machine without queues
    ASSERT_TRUE(noQueues.Running()) << TCupsTestServer::Problem();
    form.SetCaption("统计");
    form.SetBounds(100, 100, 600, 400);
    TScriptedResponder user;
    TInteractionScope scope(user);
    String owner, fileOwner, previewId, modalId;
    bool seen = false, fileSeen = false;
    user.Form([&](TCustomForm* modal) {
        EXPECT_TRUE(WaitFor([&] { return Managed(modal); }));
        modalId = HexId(WindowSystemId(modal));
        Printer.ShowPreview();
        TPreviewFormGx* preview = SharedPreviewForm();
        // Up once the window manager shows it maximised, as it opens.
        const bool up = preview && WaitFor([&] {
                            return preview->Visible() && Managed(preview) && preview->Active() &&
                                   ShownFrameRect(preview) == Screen()->WorkAreaRect();
                        });
        EXPECT_TRUE(up);
        if (!up) return int(mrCancel);
        previewId = HexId(WindowSystemId(preview));
        TInteractionResponder* responder = Interaction::SetResponder(nullptr); // the real dialogs
        WatchToolkitDialog(
            [&](const TToolkitDialog& dialog) {
                seen = true;
                owner = XProp(dialog.WindowId, "WM_TRANSIENT_FOR");
                SaveScreenAsPng(ScreenshotFolder() + "grid_preview_print_dialog_over_modal.png");
                WatchToolkitDialog(
                    [&](const TToolkitDialog& next) {
                        fileSeen = next.Title == "保存 PDF 文件";
                        fileOwner = XProp(next.WindowId, "WM_TRANSIENT_FOR");
                        SaveScreenAsPng(ScreenshotFolder() + "grid_preview_pdf_dialog_over_modal.png");
                        return true;
                    },
                    "取消");
                return true;
            },
            "打印(P)");
        RealClick(preview->tbtPrint);
        Interaction::SetResponder(responder);
        preview->Hide();
        return int(mrCancel);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_TRUE(seen) << "打印 opened no dialog";
    EXPECT_NE(previewId, modalId);
    EXPECT_EQ(owner, "WM_TRANSIENT_FOR(WINDOW): window id # " + previewId + "\n")
        << "the modal window is " << modalId;
    ASSERT_TRUE(fileSeen) << "打印 in the print dialog asked for no PDF file";
    EXPECT_EQ(fileOwner, "WM_TRANSIENT_FOR(WINDOW): window id # " + previewId + "\n")
        << "the modal window is " << modalId;
}

// Closing the window while pages are composed stops the composition; the window closes when the
// recorder reports the end of the document.
TEST_F(PreviewWindowTest, ClosingWhileComposing) {
    SharedPrinterPreview();
    TPreviewFormGx* form = SharedPreviewForm();
    bool closed = false;
    Grid->Columns()->ColumnAt(0)->OnGetCellParams = [&](TObject*, bool, TColCellParamsGx* p) {
        (void)p;
        if (!closed && form->PreviewGx1->Recorder()->PageNumber() == 2) {
            closed = true;
            EXPECT_TRUE(form->Visible()); // shown as soon as the second page began
            form->Close();
            EXPECT_TRUE(form->ClosePending());
            EXPECT_TRUE(form->tbStop->Enabled());
        }
    };
    EXPECT_THROW(Printer.ShowPreview(), EAbort);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form->ClosePending());
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(Printer.Busy());
    EXPECT_GE(form->PreviewGx1->PageCount(), 1);
    // The next preview works again.
    Grid->Columns()->ColumnAt(0)->OnGetCellParams = nullptr;
    Printer.ShowPreview();
    EXPECT_TRUE(WaitFor([form] { return form->Visible(); }));
    EXPECT_EQ(form->PreviewGx1->PageCount(), 3);
}

} // namespace
