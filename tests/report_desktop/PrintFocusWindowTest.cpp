// A user prints a report to the PDF printer from a form on a real display (Xvfb with a window
// manager, started by the test), then goes on typing: the report's progress window opens and
// closes while it prints, and the form the user worked in takes the keyboard again, as on any
// desktop. Shown modally (as the statistics windows are) the form also closes on Esc.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../platform/gui/CupsTestServer.h"
#include "../report/vrEngineFixture.h"

#include "gui/Interaction.h"
#include "gui/Printers.h"
#include "gui/StdCtrls.h"
#include "report/vrPrinter.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

namespace {

// The user's form: an edit that holds the focus and a Cancel button (Esc).
struct TWorkForm {
    TForm Form{nullptr};
    TEdit* Edit;
    TButton* Cancel;
    TWorkForm() {
        Form.SetCaption("欠费查询");
        Form.SetBounds(200, 150, 420, 220);
        Edit = new TEdit(&Form);
        Edit->SetParent(&Form);
        Edit->SetBounds(20, 20, 200, 24);
        Cancel = new TButton(&Form);
        Cancel->SetParent(&Form);
        Cancel->SetBounds(20, 120, 75, 25);
        Cancel->SetCaption("关闭");
        Cancel->SetCancel(true);
        Cancel->SetModalResult(mrCancel);
        Form.SetActiveControl(Edit);
    }
};

class PrintFocusWindow : public EngineTest {
protected:
    // The prepared list printed to the PDF printer into a file, without the print dialog, as a
    // window's print button does with a chosen printer.
    void PrintToPdf() {
        Report->PrintOptions()->Printer = TPrinter::PdfPrinterName;
        Report->PrintOptions()->ShowDialog = false;
        Report->PrintOptions()->OutputFileName = Dir.File("清单.pdf");
        ASSERT_TRUE(Pages()->SendToPrinter());
        EXPECT_TRUE(FileExists(Dir.File("清单.pdf")));
    }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(TCupsTestServer::Shared(), nullptr) << TCupsTestServer::Problem();
        GetPrinters().Fill();
        MakeTable(GroupedRows());
        LoadLayout(GroupedLayout);
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    }
};

TEST_F(PrintFocusWindow, AfterPrintingTheUserTypesOnInTheFormShownAsAWindow) {
    TWorkForm work;
    work.Form.Show();
    ASSERT_TRUE(AwaitWindow(&work.Form));
    PrintToPdf();
    // Typed to whatever window holds the keyboard, as a user types without clicking first.
    RealType("A10");
    EXPECT_EQ(work.Edit->Text(), "A10");
}

TEST_F(PrintFocusWindow, AfterPrintingTheUserTypesOnAndClosesTheModalFormWithEsc) {
    TWorkForm work;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* form) {
        EXPECT_TRUE(AwaitWindow(form));
        PrintToPdf();
        RealType("A10");
        EXPECT_EQ(work.Edit->Text(), "A10");
        RealKey(VK_ESCAPE);
        EXPECT_EQ(form->ModalResult(), mrCancel) << "Esc did not close the window";
        return static_cast<int>(mrCancel);
    });
    work.Form.ShowModal();
    EXPECT_EQ(user.Pending(), 0);
}

} // namespace
