// The grid preview window on a real display (Xvfb with a window manager, started by the test):
// it appears with the composed pages, pages with its buttons and the wheel, zooms to the page
// width and to 100 %, prints a range of pages to the PDF printer, writes the file its print
// dialog names without asking again, its print and setup dialogs belong to it when it was opened
// from a modal window (which stays behind it), and closing it while pages are composed stops the
// composition and closes it at the end. Screenshots are kept in ScreenshotFolder().
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../gridprint/GridPrintFixture.h"
#include "../platform/gui/CupsTestServer.h"

#include "gridprint/PrnDgDlg.h"
#include "gridprint/PrvFrmGx.h"
#include "gui/Accessibility.h"
#include "gui/ControlShot.h"
#include "gui/DialogWatch.h"
#include "gui/Input.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "gui/Printers.h"
#include "gui/Screenshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

class PreviewWindowTest : public GridPrintTest {
protected:
    void SetUp() override {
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

// A zoom chosen as a user does: the zoom button clicked, the entry chosen in the menu it opens
// (answered through the scripted user, as the walks answer popup menus).
void ChooseZoom(TPreviewFormGx* form, int zoom) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.MenuItem(StripHotkey(form->ZoomItems[zoom]->Caption()));
    RealClick(form->tbtScale);
    EXPECT_EQ(user.Pending(), 0) << "the zoom menu did not open";
}

TEST_F(PreviewWindowTest, ShowsPagesZoomsAndPages) {
    Printer.ShowPreview();
    TPreviewFormGx* form = SharedPreviewForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(AwaitWindow(form));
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
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "gridprint_preview_whole.png"));

    RealClick(form->tbtNextPage);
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
    ChooseZoom(form, zoomPageWidth);
    EXPECT_EQ(box->ZoomIndex(), zoomPageWidth);
    EXPECT_EQ(box->PagePanel()->Left(), 8);
    EXPECT_GT(box->VertScrollBar()->Range(), box->ClientHeight());
    Word key = VK_NEXT;
    box->KeyDown(key, TShiftState{});
    EXPECT_GT(box->VertScrollBar()->Position(), 0);
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "gridprint_preview_width.png"));
    // With a page taller than the box the wheel scrolls instead of paging.
    box->DoMouseWheel(TShiftState{}, -120, TPoint{0, 0});
    EXPECT_EQ(box->CurrentPage(), 1);

    // 100 %: the page as large as it prints, to be looked at.
    ChooseZoom(form, 3);
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "gridprint_preview_100.png"));

    // A click on the page in whole-page mode zooms to 150 %, another one back.
    ChooseZoom(form, zoomWholePage);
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
    ASSERT_TRUE(AwaitWindow(form));
    RealClick(form->tbtPrint);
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

// The dialog's field that names the PDF's file (the one whose text ends in ".pdf"); nullptr when
// it shows none.
const TToolkitDialog::TField* PdfField(const TToolkitDialog& dialog) {
    for (const TToolkitDialog::TField& f : dialog.Fields)
        if (f.Text.size() > 4 && f.Text.substr(f.Text.size() - 4) == ".pdf") return &f;
    return nullptr;
}

// Whatever the program asks from now on (after 打印 in the print dialog) is noted in asked and
// cancelled, not shown; Interaction::SetResponder(nullptr) shows the real dialogs again.
class TAskedAgain : public TInteractionResponder {
public:
    bool* Asked = nullptr;
    TInteractionAnswer Respond(const TInteractionRequest& request) override {
        *Asked = true;
        TInteractionAnswer answer;
        answer.Result = request.Kind == TInteractionKind::MessageBox   ? IDCANCEL
                        : request.Kind == TInteractionKind::ModalForm ? static_cast<int>(mrCancel)
                                                                       : 0;
        return answer;
    }
};

void NoteWhatIsAskedNext(bool& asked) {
    static TAskedAgain recorder;
    recorder.Asked = &asked;
    Interaction::SetResponder(&recorder);
}

// The user puts the file into the print dialog's 输出文件 field: a click into it, Ctrl+A, the name
// typed. What the field offered is kept in offered.
void TypeOutputFile(const TToolkitDialog& dialog, const String& file, String& offered, bool& asked) {
    const TToolkitDialog::TField* field = PdfField(dialog);
    if (!field) return;
    offered = field->Text;
    const TRect r = field->Screen;
    RealClickOnScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    RealKey(dialog, 'A', TShiftState{ssCtrl});
    RealType(dialog, file);
    NoteWhatIsAskedNext(asked);
}

// On a machine without any printer queue the toolkit's print dialog still offers the PDF printer,
// chosen in the printer box, with the file it writes in its 输出文件 field: the grid's title
// + ".pdf". The user types another file there and presses 打印: that file is written, and
// nothing more is asked. The next print offers the grid's title in that file's folder, and 打印
// writes it there as offered.
TEST_F(PreviewWindowTest, ThePrintDialogsOutputFileIsTheFileWritten) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    const TWithoutQueues noQueues;
    ASSERT_TRUE(noQueues.Running()) << TCupsTestServer::Problem();
    Printer.ShowPreview();
    TPreviewFormGx* form = SharedPreviewForm();
    // Up once the window manager shows it maximised, as it opens.
    ASSERT_TRUE(WaitFor([form] {
        return form->Visible() && Managed(form) && form->Active() && ShownFrameRect(form) == Screen()->WorkAreaRect();
    }));
    const String file = Dir.File("typed.pdf");
    TInteractionResponder* responder = Interaction::SetResponder(nullptr); // the real dialogs
    TToolkitDialog printDialog;
    String offered;
    bool asked = false;
    WatchToolkitDialog(
        [&](const TToolkitDialog& dialog) {
            printDialog = dialog;
            SaveScreenAsPng(ScreenshotFolder() + "grid_preview_print_dialog.png");
            TypeOutputFile(dialog, file, offered, asked);
            return true;
        },
        "打印(P)", WalkDeadlineMs);
    RealClick(form->tbtPrint); // returns once 打印 has printed, and asked what it asks
    Interaction::SetResponder(nullptr);
    ASSERT_FALSE(printDialog.Boxes.empty());
    EXPECT_NE(printDialog.Boxes.front(), "") << "the printer box offers nothing";
    EXPECT_EQ(ExtractFileName(offered), "Rows of the test grid.pdf");
    EXPECT_FALSE(asked) << "打印 asked where the PDF goes again";
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(form->PreviewGx1->Recorder()->OwnPrinter()->LastOutputFile(), file);

    String offeredNext;
    WatchToolkitDialog(
        [&](const TToolkitDialog& dialog) {
            if (const TToolkitDialog::TField* field = PdfField(dialog)) offeredNext = field->Text;
            NoteWhatIsAskedNext(asked);
            return true;
        },
        "打印(P)", WalkDeadlineMs);
    RealClick(form->tbtPrint);
    Interaction::SetResponder(responder);
    EXPECT_EQ(offeredNext, Dir.File("Rows of the test grid.pdf"));
    EXPECT_FALSE(asked) << "打印 asked where the PDF goes again";
    EXPECT_TRUE(FileExists(Dir.File("Rows of the test grid.pdf")));
}

// A preview opened from a modal window (as a statistics window prints its grid) stands in front
// of that window, and 打印 pressed there opens the print dialog over the preview: transient for the
// preview's window, not for the modal window behind it. The file typed into its 输出文件 is
// written, nothing more asked.
TEST_F(PreviewWindowTest, ThePrintDialogOfAPreviewOpenedFromAModalWindowBelongsToThePreview) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    const TWithoutQueues noQueues; // the PDF printer chosen in the dialog, as on a machine without queues
    ASSERT_TRUE(noQueues.Running()) << TCupsTestServer::Problem();
    form.SetCaption("统计");
    form.SetBounds(100, 100, 600, 400);
    TScriptedResponder user;
    TInteractionScope scope(user);
    String owner, previewId, modalId, offered;
    bool seen = false, asked = false;
    const String file = Dir.File("over-modal.pdf");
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
                TypeOutputFile(dialog, file, offered, asked);
                return true;
            },
            "打印(P)", WalkDeadlineMs);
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
    EXPECT_FALSE(asked) << "打印 asked where the PDF goes again";
    EXPECT_TRUE(FileExists(file));
}

// 打印设置 in a preview opened from a modal window (a list window prints its grid) opens the setup
// dialog over the preview, transient for it: the list window stays behind the preview, also when
// the dialog has closed. A screen reader names the dialog's "..." by the print font it picks.
TEST_F(PreviewWindowTest, TheSetupDialogKeepsThePreviewInFrontOfTheModalWindow) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    form.SetCaption("车位管理");
    form.SetBounds(100, 100, 600, 400);
    TScriptedResponder user;
    TInteractionScope scope(user);
    String owner, previewId, modalId, dialogId, fontButton;
    std::vector<String> stacking;
    bool seen = false;
    user.Form([&](TCustomForm* modal) {
        EXPECT_TRUE(WaitFor([&] { return Managed(modal); }));
        modalId = HexId(WindowSystemId(modal));
        Printer.ShowPreview();
        TPreviewFormGx* preview = SharedPreviewForm();
        const bool up = preview && WaitFor([&] {
                            return preview->Visible() && Managed(preview) && preview->Active() &&
                                   ShownFrameRect(preview) == Screen()->WorkAreaRect();
                        });
        EXPECT_TRUE(preview->tbtPrinterSetupDialog->Enabled());
        EXPECT_TRUE(up);
        if (!up) return int(mrCancel);
        previewId = HexId(WindowSystemId(preview));
        user.Form([&](TCustomForm* dialog) {
            seen = true;
            EXPECT_TRUE(WaitFor([&] { return dialog->Visible() && Managed(dialog); }));
            dialogId = HexId(WindowSystemId(dialog));
            owner = XProp(WindowSystemId(dialog), "WM_TRANSIENT_FOR");
            if (auto* setup = dynamic_cast<TfPrnDBGridGxSetupDialog*>(dialog))
                fontButton = AccessibleTree(setup->bPrintFont).Name;
            SaveScreenAsPng(ScreenshotFolder() + "grid_preview_setup_dialog_over_modal.png");
            return int(mrCancel);
        });
        RealClick(preview->tbtPrinterSetupDialog);
        // The window manager has let the closed dialog go (and stacked the windows it leaves).
        Await("the window manager to take the closed setup dialog away", [&] {
            const std::vector<String> now = StackedWindows();
            return std::find(now.begin(), now.end(), dialogId) == now.end();
        });
        stacking = StackedWindows();
        SaveScreenAsPng(ScreenshotFolder() + "grid_preview_after_setup_dialog.png");
        preview->Hide();
        return int(mrCancel);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_TRUE(seen) << "打印设置 opened no dialog";
    EXPECT_EQ(fontButton, "选择打印字体");
    EXPECT_EQ(owner, "WM_TRANSIENT_FOR(WINDOW): window id # " + previewId + "\n")
        << "the modal window is " << modalId;
    const auto place = [&](const String& id) { return std::find(stacking.begin(), stacking.end(), id) - stacking.begin(); };
    ASSERT_LT(place(modalId), static_cast<long>(stacking.size()));
    ASSERT_LT(place(previewId), static_cast<long>(stacking.size()));
    EXPECT_GT(place(previewId), place(modalId)) << "the modal window " << modalId << " stands over the preview";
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
