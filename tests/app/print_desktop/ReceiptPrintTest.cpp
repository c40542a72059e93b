// The receipt of 收取物业费 walked as a cashier on a real display with a window manager (Xvfb and
// openbox, started by the test): house 7 found, two of its three rows ticked, 打印单据 pressed; the
// preview shows that house and those rows only, and its print command prints to the PDF printer
// into the file the cashier names in the save dialog (read back with pdftotext), or to a queue of
// the tests' own CUPS server, one copy and two collated copies.
#include "PrintWalkFixture.h"

#include "../../platform/gui/CupsTestServer.h"
#include "PdfInfo.h"

#include "app/RegisterSeed.h"

#include "app/core/uFrmMain.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/uFrmWuyeFYjsgl.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "app/desktop/RealInput.h"
#include "gui/Printers.h"
#include "gui/StdCtrls.h"
#include "report/vrPreview.h"
#include "report/vrPrintDialog.h"
#include "report/vrPrinter.h"
#include "rtl/FileUtils.h"

#include <regex>

using namespace printwalk;

namespace {

int PdfPages(const String& pdf) {
    static const std::regex page("/Type\\s*/Page(?![a-zA-Z])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

class ReceiptPrint : public PrintWalk {
protected:
    // 收取物业费 on house 7 with 物业费 and 卫生费 ticked (水费 not), 打印单据 pressed; print is
    // played on the preview.
    void PrintTheReceipt(TSeenPreview& seen, const String& shot, std::function<void(TvrPreviewForm*)> print) {
        User.Form([&seen, shot, print, this](TCustomForm* form) {
            auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
            EXPECT_NE(w, nullptr);
            if (!w) return static_cast<int>(mrCancel);
            TickTwoRowsOfHouse7(w);
            ExpectPreview(seen, shot, print);
            RealClick(w->bPrint); // 打印单据
            ExpectTheWindowAsItWas(w);
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(304); // 收取物业费
    }
    // The houses of room 102 listed, 业主7's chosen, 物业费 and 卫生费 ticked.
    void TickTwoRowsOfHouse7(TfrmWuyeFYjsgl* w, TStepPlace where = TStepPlace::current()) {
        EXPECT_TRUE(AwaitWindow(w, true, where));
        ASSERT_TRUE(RealClickToFocus(w->cbbXQname));
        RealType(w->cbbXQname, seed::EstateA, where);
        ASSERT_EQ(w->cbbXQname->Text(), seed::EstateA);
        RealKey(w->cbbXQname, VK_TAB);
        ASSERT_TRUE(RealClickToFocus(w->edtQRYcode));
        RealType(w->edtQRYcode, "102", where);
        RealClick(w->SpeedButton1); // the search
        Await(
            "room 102 of each building to be listed", [w] { return w->QryTable->RecordCount() == 3; },
            WalkDeadlineMs, where);
        EXPECT_EQ(w->QryTable->RecordCount(), 3); // room 102 of each building
        ClickCellShowing(w->DBGridGx1, "业主7", TShiftState(), where); // 业主7's house of the three
        EXPECT_EQ(w->QryTable->FieldByName("F_FZname")->AsString(), "业主7");
        EXPECT_EQ(w->QFnum(), 3);
        for (const char* item : {"物业费", "卫生费"})
            ClickTick(w->DBGridGx2, w->QryTable1, item);
        EXPECT_EQ(w->FKprice(), StrToCurr("120.75"));
        WalkShot("receipt_ticked");
    }
    // The window is as it was: the house, its ticks.
    static void ExpectTheWindowAsItWas(TfrmWuyeFYjsgl* w) {
        EXPECT_EQ(w->QryTable->FieldByName("F_FZname")->AsString(), "业主7");
        EXPECT_EQ(w->XDnum(), 2);
        EXPECT_EQ(w->FKprice(), StrToCurr("120.75"));
    }
    // Clicks the 交费 check box of the row of that fee item.
    static void ClickTick(TDBGridGx* grid, TADOQuery* rows, const String& item) {
        int row = 0;
        for (rows->First(); !rows->Eof() && rows->FieldByName("F_SFname")->AsString() != item; rows->Next())
            ++row;
        rows->First();
        const TRect cell = grid->CellScreenRect(grid->IndicatorOffset(), grid->TitleOffset() + row);
        RealClick(grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    }
    // The preview's print command, the print dialog played: the printer chosen, copies and
    // collation set, OK; the file named in the save dialog that follows, when one is given.
    void PrintThrough(TvrPreviewForm* preview, const String& printer, int copies, bool collate,
                      const String& file = String(), TStepPlace where = TStepPlace::current()) {
        User.Form([printer, copies, collate, where](TCustomForm* form) {
            auto* d = dynamic_cast<TvrPrintDialog*>(form);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d, true, where));
            const int index = d->PrintersCB->Items()->IndexOf(printer);
            EXPECT_GE(index, 0) << printer << " is not offered";
            // The printer chosen from the box's list: the box clicked, the list moved to it, Enter.
            TComboBox* printers = d->PrintersCB;
            if (index >= 0 && printers->ItemIndex() != index) {
                RealClick(printers);
                if (!Await(
                        "the list of printers to drop down", [printers] { return printers->DroppedDown(); },
                        WalkDeadlineMs, where))
                    return static_cast<int>(mrCancel);
                for (int i = printers->ItemIndex(); i < index; ++i)
                    RealKey(VK_DOWN);
                for (int i = printers->ItemIndex(); i > index; --i)
                    RealKey(VK_UP);
                RealKey(VK_RETURN);
                Await(
                    printer + " to be chosen", [printers, index] { return printers->ItemIndex() == index; },
                    WalkDeadlineMs, where);
            }
            EXPECT_TRUE(RealClickToFocus(d->CopiesE));
            RealKey(d->CopiesE, 'A', TShiftState{ssCtrl});
            RealType(d->CopiesE, IntToStr(copies), where);
            EXPECT_EQ(d->CopiesE->Text(), IntToStr(copies));
            if (d->CollateCB->Checked() != collate) RealClick(d->CollateCB, 6, d->CollateCB->Height() / 2);
            EXPECT_EQ(d->CollateCB->Checked(), collate);
            WalkShot("receipt_print_dialog_" + IntToStr(copies));
            RealClick(d->OkB);
            return static_cast<int>(mrNone);
        });
        if (!file.empty()) User.File(file);
        RealClick(preview->PrintB, 8, 8);
    }
    static void ExpectTheReceipt(const String& text, const String& where) {
        for (const String& shown :
             {"20260315001" + MsgReceiptNotCollected, seed::RoomCode(DebtorHouse - 1), String("业主7"), String("物业费"),
              String("100.50"), String("卫生费"), String("20.25"), String("120.75")})
            EXPECT_NE(text.find(shown), String::npos) << where << ": no " << shown << "\n" << text;
        for (const String& other : {String("水费"), String("33.30"), String("业主9"), String("88.80")})
            EXPECT_EQ(text.find(other), String::npos) << where << ": " << other << "\n" << text;
    }
};

TEST_F(ReceiptPrint, OneHouseTwoTickedRowsPrintedToAPdfFileTheCashierNames) {
    StartWithRows();
    if (HasFatalFailure()) return;
    const String file = Prog() + "收据/一号楼102.pdf";
    ForceDirectories(Prog() + "收据");
    TSeenPreview seen;
    PrintTheReceipt(seen, "receipt", [&](TvrPreviewForm* preview) {
        PrintThrough(preview, TPrinter::PdfPrinterName, 1, false, file);
    });
    EXPECT_EQ(User.Pending(), 0);
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Pages, 1);
    ExpectTheReceipt(seen.Text, "preview");
    // The save dialog asked where the PDF goes, offering the receipt's name.
    const TInteractionRequest* save = nullptr;
    for (const TInteractionRequest& r : User.Requests())
        if (r.Kind == TInteractionKind::SaveFile) save = &r;
    ASSERT_NE(save, nullptr) << "no file dialog";
    EXPECT_EQ(save->Caption, "保存 PDF 文件");
    EXPECT_EQ(ExtractFileExt(save->Value), ".pdf");
    ASSERT_TRUE(FileExists(file));
    ExpectTheReceipt(CommandOutput("pdftotext -layout '" + file + "' -"), "pdftotext");
    // Nothing was collected.
    EXPECT_EQ(Read("select count(*) from T_wyFKrec"), "1");
}

TEST_F(ReceiptPrint, TheReceiptGoesToAQueueOnceAndTwiceCollated) {
    TCupsTestServer* server = TCupsTestServer::Shared();
    ASSERT_NE(server, nullptr) << TCupsTestServer::Problem();
    StartWithRows();
    if (HasFatalFailure()) return;
    const int firstJob = server->LastJobId();
    TSeenPreview seen;
    PrintTheReceipt(seen, "receipt_queue", [&](TvrPreviewForm* preview) {
        PrintThrough(preview, TCupsTestServer::PaperQueue, 1, false);
        PrintThrough(preview, TCupsTestServer::PaperQueue, 2, true);
    });
    EXPECT_EQ(User.Pending(), 0);
    ExpectTheReceipt(seen.Text, "preview");
    const std::vector<TCupsTestServer::TJob> jobs = server->JobsAfter(firstJob);
    ASSERT_EQ(jobs.size(), 2u);
    for (const TCupsTestServer::TJob& job : jobs)
        EXPECT_EQ(job.Queue, TCupsTestServer::PaperQueue);
    // One receipt page, then the two copies as two pages of one job.
    EXPECT_EQ(PdfPages(jobs[0].Output), 1);
    EXPECT_EQ(PdfPages(jobs[1].Output), 2);
    EXPECT_EQ(jobs[0].Title, jobs[1].Title);
    EXPECT_EQ(jobs[0].Title, "物业交费管理");
}

// 设置单据 before any 打印单据: the designer's 预览 shows the receipt of the house and its ticked
// rows, with no error; after the designer closes the window is on its house with its ticks.
TEST_F(ReceiptPrint, TheDesignersPreviewShowsTheReceiptAndLeavesTheWindowAsItWas) {
    StartWithRows();
    if (HasFatalFailure()) return;
    TSeenPreview seen;
    bool designed = false;
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        TickTwoRowsOfHouse7(w);
        User.Form([&](TCustomForm* designer) {
            designed = true;
            EXPECT_TRUE(AwaitWindow(designer));
            WalkShot("receipt_designer");
            auto* preview = dynamic_cast<TControl*>(designer->FindComponent("PreviewB"));
            EXPECT_NE(preview, nullptr);
            ExpectPreview(seen, "receipt_designer_preview");
            if (preview) RealClick(preview, 8, 8);
            return static_cast<int>(mrCancel);
        });
        RealClick(w->bSet);
        ExpectTheWindowAsItWas(w);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(304)); // 收取物业费
    EXPECT_TRUE(designed);
    EXPECT_EQ(User.Pending(), 0);
    for (const TInteractionRequest& r : User.Requests())
        EXPECT_NE(r.Kind, TInteractionKind::MessageBox) << r.Text;
    ExpectTheReceipt(seen.Text, "designer's preview");
}

} // namespace
