// A new user prints the engine tests' 120-row list on a real display (Xvfb with a window manager)
// through the print dialog: the PDF printer, a range of pages, two collated copies, each page
// scaled onto A5, into a file; then opens what was printed. Screenshots of the dialog and the
// printed pages are kept in ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/WalkSteps.h"
#include "../app/desktop/XServer.h"
#include "../platform/gui/CupsTestServer.h"
#include "../report/vrEngineFixture.h"
#include "PdfInfo.h"

#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "report/vrPrintDialog.h"
#include "report/vrPrinter.h"


#include <gtest/gtest.h>

namespace {

class PrintReportWindow : public EngineTest {};

} // namespace

TEST_F(PrintReportWindow, ANewUserPrintsTheListThroughTheDialog) {
    ASSERT_NE(TCupsTestServer::Shared(), nullptr) << TCupsTestServer::Problem();
    GetPrinters().Fill();
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    Report->ReportOptions()->Name = "物业收费清单";

    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* f) {
        auto* d = static_cast<TvrPrintDialog*>(f);
        EXPECT_TRUE(AwaitWindow(d));
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_print_list_opened.png"));
        ChooseEntry(d->PrintersCB, GetPrinters().IndexOf(TPrinter::PdfPrinterName));
        RealClick(d->PageNumbersRB, 6, d->PageNumbersRB->Height() / 2);
        TypeOver(d->PageNumbersE, "2-3");
        RealClick(d->UpDown1, d->UpDown1->Width() / 2, d->UpDown1->Height() / 4); // its upper arrow
        Tick(d->CollateCB);
        ChooseEntry(d->PrintModeCB, static_cast<int>(pmScale));
        ChooseEntry(d->PagPageSizeCB, GetPrinters().CurrentPrinter()->IndexOfPaper(DMPAPER_A5));
        Tick(d->FileCB);
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_print_list_chosen.png"));
        RealClick(d->OkB); // the file asked for once the dialog has closed
        return d->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    user.File(Dir.File("收费清单"));
    ASSERT_TRUE(Pages()->SendToPrinter());
    // The dialog's choices held for this print only.
    EXPECT_EQ(Report->PrintOptions()->Copies, 1);
    EXPECT_EQ(Report->PrintOptions()->PrintMode, pmDefault);

    // The file holds pages 2 and 3 twice, each on an A5 sheet.
    const String file = Dir.File("收费清单.pdf");
    EXPECT_EQ(PdfPageSizes(file, 9), (std::vector<std::string>(4, "420x595")));
    const char* totals[] = {"2420.00", "4020.00", "2420.00", "4020.00"};
    for (int page = 1; page <= 4; ++page) {
        const String text = CommandOutput("pdftotext -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " '" + file + "' -");
        EXPECT_NE(text.find(totals[page - 1]), String::npos) << page << "\n" << text;
    }
    // Opened as the user sees it: the first two sheets side by side.
    CommandOutput("pdftoppm -r 60 -f 1 -l 2 -png '" + file + "' '" + ScreenshotFolder() +
                  "report_print_list_sheet'");
}
