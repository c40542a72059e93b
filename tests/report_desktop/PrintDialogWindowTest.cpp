// The print dialog on a real display (Xvfb with a window manager, started by the test) over the
// tests' own CUPS queues: a user opens it, switches printers, opens the printer's properties,
// picks pages, copies, print mode and sheet, and prints to a file. Screenshots are kept in
// ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/WalkSteps.h"
#include "../app/desktop/XServer.h"
#include "../platform/gui/CupsTestServer.h"
#include "TempDir.h"

#include "gui/Interaction.h"
#include "gui/PrinterProperties.h"
#include "gui/Screenshot.h"
#include "report/vrClassReport.h"
#include "report/vrEngine.h"
#include "report/vrPrintDialog.h"
#include "report/vrPrinter.h"

#include <gtest/gtest.h>

namespace {

String ReadAll(const String& file) {
    return TempDir::ReadAll(file);
}

} // namespace

TEST(PrintDialogWindow, AUserChoosesAndPrintsToAFile) {
    ASSERT_NE(TCupsTestServer::Shared(), nullptr) << TCupsTestServer::Problem();
    GetPrinters().Fill();
    TempDir dir;
    TvrReport report(nullptr);
    vrInstallEngine(&report);
    TvrPrintDialog dialog(nullptr);
    dialog.EditedReport = &report;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* f) {
        auto* d = static_cast<TvrPrintDialog*>(f);
        EXPECT_TRUE(AwaitWindow(d));
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_print_dialog_opened.png"));
        ChooseEntry(d->PrintersCB, GetPrinters().IndexOf(TCupsTestServer::PaperQueue));
        RealClick(d->PropButton); // answered by the next handler
        RealClick(d->PageNumbersRB, 6, d->PageNumbersRB->Height() / 2);
        TypeOver(d->PageNumbersE, "1-2");
        RealClick(d->UpDown1, d->UpDown1->Width() / 2, d->UpDown1->Height() / 4); // its upper arrow
        ChooseEntry(d->PrintModeCB, static_cast<int>(pmSplit));
        ChooseEntry(d->PagPageSizeCB, GetPrinters().CurrentPrinter()->IndexOfPaper(DMPAPER_A3));
        Tick(d->FileCB);
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_print_dialog_chosen.png"));
        // The modes' list dropped down by a click on its arrow, for the picture, and closed with Esc.
        RealClick(d->PrintModeCB, d->PrintModeCB->Width() - 8, d->PrintModeCB->Height() / 2);
        EXPECT_TRUE(Await("the modes' list to drop down", [d] { return d->PrintModeCB->DroppedDown(); }));
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_print_dialog_modes.png"));
        RealKey(VK_ESCAPE);
        EXPECT_TRUE(Await("the modes' list to close", [d] { return !d->PrintModeCB->DroppedDown(); }));
        RealClick(d->OkB); // the file asked for once the dialog has closed
        return d->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    user.Form([](TCustomForm* f) {
        auto* form = static_cast<TPrinterPropertiesForm*>(f);
        EXPECT_TRUE(AwaitWindow(form));
        ChooseEntry(form->cbDuplex, 0);
        ChooseEntry(form->cbTray, 1);
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_printer_properties.png"));
        RealClick(form->btnOk);
        return form->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    user.File(dir.File("notice"));
    ASSERT_EQ(dialog.ShowModal(), mrOk);
    const TvrPrintOptions& o = *report.PrintOptions();
    EXPECT_EQ(o.PageNumbers, "1-2");
    EXPECT_EQ(o.Copies, 2);
    EXPECT_EQ(o.PrintMode, pmSplit);
    EXPECT_EQ(o.PrintOnSheet, DMPAPER_A3);
    EXPECT_EQ(dialog.DuplexChoice, dmSimplex);

    // The chosen printer writes the pages into the file named.
    TvrCustomPrinter* p = GetPrinters().CurrentPrinter();
    EXPECT_EQ(p->PrinterName(), TCupsTestServer::PaperQueue);
    EXPECT_EQ(p->FileName, dir.File("notice.pdf"));
    EXPECT_EQ(p->ChosenBin, DMBIN_UPPER);
    p->StartDocument();
    p->SetPaperForPrint(DMPAPER_A3, poPortrait, o.Copies, dialog.DuplexChoice, 7, 0, 0);
    p->StartPage();
    p->PrinterCanvas()->TextOut(200, 200, "收费通知");
    p->EndPage();
    p->EndDocument();
    p->FileName.clear();
    EXPECT_EQ(ReadAll(dir.File("notice.pdf")).substr(0, 5), "%PDF-");
}
