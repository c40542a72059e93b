// The print and printer-setup dialogs on the program's printer: what they show comes from the
// printer and the dialog's properties, what the user chooses goes back to both.
#include "gui/Controls.h"
#include "gui/Dialogs.h"
#include "gui/Interaction.h"
#include "gui/Printers.h"

#include "CupsTestServer.h"
#include "TempDir.h"

#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Keeps the program's printer as it was; the files printed go to the test's own folder.
struct TPrintDialogFixture : ::testing::Test {
    TempDir Dir;
    int Index = 0, Copies = 1, Paper = 0;
    TPrinterOrientation Orientation = poPortrait;
    String OutputFile;
    void SetUp() override {
        TPrinter* p = Printer();
        Index = p->PrinterIndex();
        Copies = p->Copies();
        Paper = p->Paper();
        Orientation = p->Orientation();
        OutputFile = p->OutputFile();
    }
    void TearDown() override {
        TPrinter* p = Printer();
        p->SetPrinterIndex(Index);
        p->SetCopies(Copies);
        p->SetPaper(Paper);
        p->SetOrientation(Orientation);
        p->SetOutputFile(OutputFile);
    }
    static int PdfIndex() {
        const auto& names = Printer()->Printers();
        return static_cast<int>(std::find(names.begin(), names.end(), TPrinter::PdfPrinterName) -
                                names.begin());
    }
};

} // namespace

TEST_F(TPrintDialogFixture, ShowsThePrinterAndTheDialogsRange) {
    Printer()->SetCopies(2);
    Printer()->SetOrientation(poLandscape);
    TPrintDialog dlg(nullptr);
    dlg.SetMinPage(1);
    dlg.SetMaxPage(9);
    dlg.SetFromPage(2);
    dlg.SetToPage(4);
    dlg.SetPrintRange(prPageNums);
    dlg.SetCollate(true);
    dlg.SetOptions(TPrintDialogOptions{poPageNums});
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Cancel();
    EXPECT_FALSE(dlg.Execute());
    ASSERT_EQ(user.Requests().size(), 1u);
    const TInteractionRequest& r = user.Requests()[0];
    EXPECT_EQ(r.Kind, TInteractionKind::Print);
    EXPECT_EQ(r.Items, Printer()->Printers());
    EXPECT_EQ(r.Value, Printer()->PrinterName());
    EXPECT_EQ(r.Copies, 1); // the dialog's own copies
    EXPECT_EQ(r.Orientation, poLandscape);
    EXPECT_EQ(r.MinPage, 1);
    EXPECT_EQ(r.MaxPage, 9);
    EXPECT_EQ(r.FromPage, 2);
    EXPECT_EQ(r.ToPage, 4);
    EXPECT_EQ(r.PrintRange, prPageNums);
    EXPECT_TRUE(r.Collate);
    EXPECT_EQ(r.Options, (TPrintDialogOptions{poPageNums}.Bits()));
    // Cancelled: nothing changed.
    EXPECT_EQ(Printer()->Copies(), 2);
    EXPECT_EQ(dlg.FromPage(), 2);
    // Confirmed as shown: the printer prints the copies the dialog showed (into a file named in
    // the save dialog when it is the PDF printer).
    user.Answer(mrOk).File(Dir.File("orv_print_range.pdf"));
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(Printer()->Copies(), 1);
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
}

TEST_F(TPrintDialogFixture, TheChoiceGoesToThePrinterAndTheDialog) {
    TPrintDialog dlg(nullptr);
    dlg.SetMaxPage(20);
    TInteractionAnswer a;
    a.Result = mrOk;
    a.Text = TPrinter::PdfPrinterName;
    a.Copies = 3;
    a.Collate = 1;
    a.PrintRange = prPageNums;
    a.FromPage = 5;
    a.ToPage = 7;
    a.Orientation = poLandscape;
    a.Paper = DMPAPER_A5;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Add(a).File(Dir.File("orv_print_choice.pdf")); // the PDF printer asks where its file goes
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(Printer()->PrinterIndex(), PdfIndex());
    EXPECT_EQ(dlg.PrinterName(), TPrinter::PdfPrinterName);
    EXPECT_EQ(Printer()->Copies(), 3);
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    EXPECT_EQ(Printer()->Paper(), DMPAPER_A5);
    EXPECT_EQ(dlg.Copies(), 3);
    EXPECT_TRUE(dlg.Collate());
    EXPECT_EQ(dlg.PrintRange(), prPageNums);
    EXPECT_EQ(dlg.FromPage(), 5);
    EXPECT_EQ(dlg.ToPage(), 7);
    // The printer's landscape page is wider than high.
    EXPECT_GT(Printer()->PageWidth(), Printer()->PageHeight());

    // An answer that leaves the settings keeps what is there.
    TInteractionAnswer keep;
    keep.Result = mrOk;
    user.Add(keep).File(Dir.File("orv_print_choice.pdf"));
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(Printer()->Copies(), 3);
    EXPECT_EQ(dlg.FromPage(), 5);
    EXPECT_EQ(dlg.PrintRange(), prPageNums);
    EXPECT_EQ(user.Requests()[user.Requests().size() - 2].Copies, 3);
}

TEST_F(TPrintDialogFixture, AnUnknownPrinterIsRefused) {
    TPrintDialog dlg(nullptr);
    TInteractionAnswer a;
    a.Result = mrOk;
    a.Text = "No such printer 7f3a";
    a.Copies = 4;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Add(a);
    const int before = Printer()->PrinterIndex();
    try {
        dlg.Execute();
        FAIL() << "an unknown printer was taken";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Printer selected is not valid");
    }
    EXPECT_EQ(Printer()->PrinterIndex(), before);
    EXPECT_NE(Printer()->Copies(), 4);
}

TEST_F(TPrintDialogFixture, PrinterSetupSelectsPrinterPaperAndOrientation) {
    TPrinterSetupDialog dlg(nullptr);
    int shown = 0, closed = 0;
    dlg.OnShow = [&](TObject*) { ++shown; };
    dlg.OnClose = [&](TObject*) { ++closed; };
    TInteractionAnswer a;
    a.Result = mrOk;
    a.Text = TPrinter::PdfPrinterName;
    a.Files = {Dir.File("orv_setup_test.pdf")};
    a.Orientation = poLandscape;
    a.Paper = DMPAPER_A3;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Add(a);
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(user.Requests()[0].Kind, TInteractionKind::PrinterSetup);
    EXPECT_EQ(user.Requests()[0].Paper, Paper);
    EXPECT_EQ(Printer()->PrinterIndex(), PdfIndex());
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    EXPECT_EQ(Printer()->Paper(), DMPAPER_A3);
    // The PDF printer writes where the dialog said.
    EXPECT_EQ(Printer()->OutputFile(), Dir.File("orv_setup_test.pdf"));
    EXPECT_EQ(dlg.PrinterName(), TPrinter::PdfPrinterName);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);
}

// Printing to the PDF printer where the print dialog named no file asks where the file goes: a
// save dialog offering the document's name, first in the home folder, then in the folder the last
// PDF went to (while it is there). Cancelling it cancels the print. The print dialog offers the
// same file.
TEST_F(TPrintDialogFixture, ThePdfPrinterAsksWhereItsFileGoes) {
    ForceDirectories(Dir.File("orv print dir"));
    TPrintDialog dlg(nullptr);
    dlg.SetDocumentName("缴费通知单/三月");
    TInteractionAnswer pdf;
    pdf.Result = mrOk;
    pdf.Text = TPrinter::PdfPrinterName;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Add(pdf).File(Dir.File("orv print dir/通知单"));
    ASSERT_TRUE(dlg.Execute());
    ASSERT_EQ(user.Requests().size(), 2u);
    const TInteractionRequest& save = user.Requests()[1];
    EXPECT_EQ(save.Kind, TInteractionKind::SaveFile);
    EXPECT_EQ(save.Caption, "保存 PDF 文件");
    EXPECT_EQ(save.Value, "缴费通知单_三月.pdf");
    EXPECT_EQ(save.Filter, "PDF 文件|*.pdf");
    EXPECT_EQ(Printer()->OutputFile(), Dir.File("orv print dir/通知单.pdf"));
    // The next one opens where the last went.
    user.Add(pdf).Cancel();
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(user.Requests()[2].OutputFile, Dir.File("orv print dir/缴费通知单_三月.pdf"));
    EXPECT_EQ(user.Requests()[3].InitialDir, Dir.File("orv print dir"));
    RemoveDir(Dir.File("orv print dir"));
    // A folder that has gone since: the next one offers the home folder again.
    user.Add(pdf).Cancel();
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(ExtractFilePath(user.Requests()[4].OutputFile), IncludeTrailingPathDelimiter(std::getenv("HOME")));
}

// A file named for one print is not where the next print goes: after a print to the PDF printer
// into a file, a print to a queue goes to the queue.
TEST_F(TPrintDialogFixture, TheNextPrintGoesWhereItsOwnDialogSaid) {
    ASSERT_NE(TCupsTestServer::Shared(), nullptr) << TCupsTestServer::Problem();
    TPrintDialog dlg(nullptr);
    TInteractionAnswer pdf;
    pdf.Result = mrOk;
    pdf.Text = TPrinter::PdfPrinterName;
    pdf.Files = {Dir.File("orv_first_print.pdf")};
    TInteractionAnswer queue;
    queue.Result = mrOk;
    queue.Text = TCupsTestServer::PaperQueue;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Add(pdf).Add(queue);
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(Printer()->OutputFile(), Dir.File("orv_first_print.pdf"));
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(Printer()->PrinterName(), TCupsTestServer::PaperQueue);
    EXPECT_EQ(Printer()->OutputFile(), "");
}

// A queue added while the program runs is offered when the next print dialog opens.
TEST_F(TPrintDialogFixture, AQueueAddedMeanwhileIsOfferedWhenTheDialogOpens) {
    TCupsTestServer* server = TCupsTestServer::Shared();
    ASSERT_NE(server, nullptr) << TCupsTestServer::Problem();
    const std::vector<String> before = Printer()->Printers();
    ASSERT_TRUE(server->AddQueue("Orvanta-Added"));
    struct TRemove {
        TCupsTestServer* Server;
        ~TRemove() {
            Server->RemoveQueue("Orvanta-Added");
            Printer()->Refresh();
        }
    } remove{server};
    EXPECT_EQ(std::find(before.begin(), before.end(), "Orvanta-Added"), before.end());
    TPrintDialog dlg(nullptr);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Cancel();
    EXPECT_FALSE(dlg.Execute());
    const std::vector<String>& offered = user.Requests()[0].Items;
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Orvanta-Added"), offered.end());
}
