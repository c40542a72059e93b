// The page options dialog played through the responder: lengths in the designer's units, papers,
// trays, columns, subreport pages, and a bad length that leaves the page untouched.
#include "PaperPrinter.h"
#include "StandInDesigner.h"

#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClass.h"
#include "report/vrClassReport.h"
#include "report/vrClassSubreport.h"
#include "report/vrRes.h"

#include <gtest/gtest.h>

namespace {

class PageEditor : public ::testing::Test {
protected:
    void SetUp() override {
        vrStartUp();
        vrrcDesignStartUp();
        Printers = std::make_unique<TPaperPrinterScope>(WithoutA4);
        Report = std::make_unique<TvrReport>(nullptr);
        Designer = std::make_unique<TStandInDesigner>(Report.get());
        // The page is handed to the report on construction and is not deleted by the fixture.
        Page = new TvrReportPage(Report.get());
        Page->SetSizeAndDimensions(DMPAPER_A4, 210, 297);
        Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
        Designer->SelectPage(Page);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the designer works on the report, and the
        // printers stay until both are gone.
        Designer.reset();
        Report.reset();
        Printers.reset();
    }
    // Shows the dialog; the handler plays the user and gives the modal result.
    int Run(std::function<int(TvrPageEditorForm*)> play) {
        // Each call builds its own dialog, so the controls start from the page as it is at that
        // moment.
        TInteractionScope scope(User);
        User.Form([play](TCustomForm* f) { return play(static_cast<TvrPageEditorForm*>(f)); });
        TvrPageEditorForm form(Designer.get());
        return form.ShowModal();
    }
    // Copies the lines into a vector, so one comparison covers both count and content and a
    // failure prints the whole list.
    std::vector<String> Lines(TMemo* memo) {
        std::vector<String> lines;
        for (int i = 0; i < memo->Lines()->Count(); ++i) lines.push_back(memo->Lines()->Strings(i));
        return lines;
    }

    bool WithoutA4 = false;
    TScriptedResponder User;
    std::unique_ptr<TPaperPrinterScope> Printers;
    std::unique_ptr<TvrReport> Report;
    std::unique_ptr<TStandInDesigner> Designer;
    TvrReportPage* Page = nullptr;
};

TEST_F(PageEditor, ShowsA4InCentimetresAndCountsColumns) {
    Run([this](TvrPageEditorForm* f) {
        EXPECT_EQ(f->Caption(), "页面设置");
        EXPECT_EQ(f->ComB1->Text(), "A4");
        // Whole numbers show without decimals, others with two: 210 mm is "21" and 297 mm is
        // "29.70".
        EXPECT_EQ(f->E1->Text(), "21");
        EXPECT_EQ(f->E2->Text(), "29.70");
        for (TEdit* margin : {f->E3, f->E4, f->E5, f->E6}) EXPECT_EQ(margin->Text(), "1");
        EXPECT_EQ(f->UnitL[0]->Caption(), "cm");
        EXPECT_TRUE(f->RB1->Checked());
        EXPECT_TRUE(f->PortraitImg->Visible());
        EXPECT_FALSE(f->LandscapeImg->Visible());
        f->ColCountE->SetText("2");
        // The click counts up from the typed 2 to 3 columns.
        f->UpDown1->Click(btNext);
        // 21 cm less two margins of 1 cm leaves 19, and 19 / 3 shows as 6.33. The third position
        // is 12.67 and not 12.66, so positions are worked out from the unrounded width.
        EXPECT_EQ(f->ColWidthE->Text(), "6.33");
        EXPECT_EQ(Lines(f->ColPosM), (std::vector<String>{"0", "6.33", "12.67"}));
        return mrOk;
    });
    EXPECT_EQ(Page->Columns(), 3);
    // OK reads the width back from the text, so 6.33 cm becomes 63.3 mm and not 63.333.
    EXPECT_NEAR(Page->ColumnWidth, 63.3, 1e-9);
    ASSERT_EQ(Page->ColumnPositions()->Count(), 3);
    EXPECT_EQ(Page->ColumnPositions()->Strings(1), "63.30");
    EXPECT_EQ(Page->PaperSize(), DMPAPER_A4);
    EXPECT_NEAR(Page->PaperHeight(), 297, 1e-9);
}

TEST_F(PageEditor, CustomPaperTurnsWithTheOrientation) {
    Page->SetSizeAndDimensions(DMPAPER_USER, 100, 200);
    Run([](TvrPageEditorForm* f) {
        EXPECT_EQ(f->ComB1->ItemIndex(), 0);
        // Turning the paper swaps the sides, so 10 x 20 cm becomes 20 x 10, and the page is stored
        // that way round.
        f->RB2->SetChecked(true);
        EXPECT_EQ(f->E1->Text(), "20");
        EXPECT_EQ(f->E2->Text(), "10");
        EXPECT_TRUE(f->LandscapeImg->Visible());
        EXPECT_FALSE(f->PortraitImg->Visible());
        return mrOk;
    });
    EXPECT_EQ(Page->Orientation(), poLandscape);
    EXPECT_NEAR(Page->PaperWidth(), 200, 1e-9);
    EXPECT_NEAR(Page->PaperHeight(), 100, 1e-9);
}

TEST_F(PageEditor, ChoosingAPaperTakesItsSizeInTheOrientation) {
    Run([](TvrPageEditorForm* f) {
        f->RB2->SetChecked(true);
        EXPECT_EQ(f->E1->Text(), "29.70");
        EXPECT_EQ(f->E2->Text(), "21");
        // Letter is 21.59 x 27.94 cm upright. Landscape is already chosen, so the longer side has
        // to land in the width.
        f->ComB1->ChooseListEntry(f->ComB1->Items()->IndexOf("Letter"));
        EXPECT_EQ(f->E1->Text(), "27.94");
        EXPECT_EQ(f->E2->Text(), "21.59");
        return mrCancel;
    });
    // Cancel leaves the page, though the printer was told the paper for viewing.
    EXPECT_EQ(Page->PaperSize(), DMPAPER_A4);
    EXPECT_EQ(Page->Orientation(), poPortrait);
    EXPECT_NEAR(Page->PaperWidth(), 210, 1e-9);
    EXPECT_EQ(Printers->Printer()->Paper(), 1);
}

TEST_F(PageEditor, TypingAWidthChoosesTheCustomPaper) {
    Run([](TvrPageEditorForm* f) {
        // Only the width is typed; the height keeps its A4 value, and the page ends up as 150 x
        // 297 mm.
        f->E1->SetText("15");
        EXPECT_EQ(f->ComB1->ItemIndex(), 0);
        EXPECT_EQ(f->ComB1->Text(), "自定");
        return mrOk;
    });
    EXPECT_EQ(Page->PaperSize(), 256);
    EXPECT_NEAR(Page->PaperWidth(), 150, 1e-9);
    EXPECT_NEAR(Page->PaperHeight(), 297, 1e-9);
}

TEST_F(PageEditor, TypedColumnCountIsStored) {
    Run([](TvrPageEditorForm* f) {
        // No click on the up-down buttons follows, so OK has to take the count from the edit
        // itself.
        f->ColCountE->SetText("4");
        return mrOk;
    });
    EXPECT_EQ(Page->Columns(), 4);
}

TEST_F(PageEditor, UnknownTrayShowsTheDefaultTray) {
    Page->Bin = 99;
    Page->BinOtherPages = 2;
    Run([](TvrPageEditorForm* f) {
        EXPECT_EQ(f->ComB2->Text(), "预设");
        EXPECT_EQ(f->ComB3->Text(), "Tray 2");
        return mrOk;
    });
    EXPECT_EQ(Page->Bin, 7);
    EXPECT_EQ(Page->BinOtherPages, 2);
}

TEST_F(PageEditor, SwitchesAndDuplexGoBothWays) {
    // Both start away from the values the play sets, so the test covers reading from the page as
    // well as writing to it.
    Page->MirrorMargins = true;
    Page->Duplex = dmHorizontal;
    Run([](TvrPageEditorForm* f) {
        EXPECT_TRUE(f->MirrorMarginsCB->Checked());
        EXPECT_EQ(f->DuplexCB->Text(), "水平");
        f->MirrorMarginsCB->SetChecked(false);
        f->EndlessHeightCB->SetChecked(true);
        f->PrintToPrevCB->SetChecked(true);
        f->DuplexCB->SetItemIndex(3);
        return mrOk;
    });
    EXPECT_FALSE(Page->MirrorMargins);
    EXPECT_TRUE(Page->EndlessHeight);
    EXPECT_TRUE(Page->PrintOnPreviousPage);
    // The one switch the play leaves alone, which shows that the endless height does not spill
    // over into the width.
    EXPECT_FALSE(Page->EndlessWidth);
    EXPECT_EQ(Page->Duplex, dmSimplex);
}

TEST_F(PageEditor, CharactersShowWholeCells) {
    // The units have to be set before Run, because the dialog converts the lengths for display.
    Designer->SetUnits(ruChars);
    Run([](TvrPageEditorForm* f) {
        EXPECT_EQ(f->UnitL[6]->Caption(), "chr");
        EXPECT_EQ(f->E1->Text(), "83");  // 210 mm across, 9.6-pixel cells
        EXPECT_EQ(f->E2->Text(), "66");  // 297 mm down, 17-pixel cells
        // A margin of 10 mm is about 37.8 pixels: 3.94 cells across rounds to 4, and 2.22 cells
        // down rounds to 2.
        EXPECT_EQ(f->E3->Text(), "4");
        EXPECT_EQ(f->E4->Text(), "2");
        return mrCancel;
    });
}

TEST_F(PageEditor, SubreportPagesTakeTheSameSettings) {
    auto* band = new TvrMasterData(Page);
    auto* sub = new TvrSubreport(band);
    // The inner page is given no size or margins here, so what the loop below finds on it came
    // from the dialog.
    auto* inner = new TvrReportPage(Report.get());
    sub->SetPage(inner);
    Run([](TvrPageEditorForm* f) {
        f->RB2->SetChecked(true);
        // A comma works as the decimal separator: "1,5" cm is stored as 15 mm.
        f->E3->SetText("1,5");
        f->ColCountE->SetText("1");
        f->UpDown1->Click(btNext);
        return mrOk;
    });
    for (TvrReportPage* page : {Page, inner}) {
        EXPECT_EQ(page->Orientation(), poLandscape);
        EXPECT_EQ(page->PaperSize(), DMPAPER_A4);
        EXPECT_NEAR(page->PaperWidth(), 297, 1e-9);
        EXPECT_NEAR(page->LeftMargin, 15, 1e-9);
        EXPECT_EQ(page->Columns(), 2);
    }
}

TEST_F(PageEditor, BadLengthKeepsTheDialogOpenAndThePageUntouched) {
    // Run queues a single play; this test needs three answers in a row, so it sets up the scope
    // and the dialog itself.
    TInteractionScope scope(User);
    User.Form([](TCustomForm* form) {
            auto* f = static_cast<TvrPageEditorForm*>(form);
            // The orientation and the top margin are valid. They must not reach the page either,
            // so all lengths have to be read before the first one is written.
            f->RB2->SetChecked(true);
            f->E3->SetText("abc");
            f->E4->SetText("3");
            return mrOk;
        })
        .Answer(mrOk)
        .Form([](TCustomForm* form) {
            // Still open, the bad edit as typed.
            EXPECT_EQ(static_cast<TvrPageEditorForm*>(form)->E3->Text(), "abc");
            return mrCancel;
        });
    TvrPageEditorForm form(Designer.get());
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(User.Requests().size(), 3u);
    EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::MessageBox);
    // The message has to name the field and repeat the text that could not be read.
    EXPECT_NE(User.Requests()[1].Text.find("边界 - 左"), String::npos) << User.Requests()[1].Text;
    EXPECT_NE(User.Requests()[1].Text.find("abc"), String::npos);
    EXPECT_EQ(Page->Orientation(), poPortrait);
    EXPECT_NEAR(Page->PaperWidth(), 210, 1e-9);
    EXPECT_NEAR(Page->LeftMargin, 10, 1e-9);
    EXPECT_NEAR(Page->TopMargin, 10, 1e-9);
}

TEST_F(PageEditor, BadWidthStopsChoosingAPaper) {
    Run([this](TvrPageEditorForm* f) {
        // Counted from here because opening the dialog may already have asked the printer for a
        // paper.
        const int calls = Printers->Printer()->ViewCalls;
        f->E1->SetText("x");
        // A second responder takes over inside the play, so the message box is answered and
        // counted apart from the requests of the outer one.
        TScriptedResponder inner;
        inner.Answer(mrOk);
        TInteractionScope scope(inner);
        // Turning the paper needs the width, which is now "x". The failure is reported once and
        // the printer is not asked.
        f->RB2->SetChecked(true);
        EXPECT_EQ(Printers->Printer()->ViewCalls, calls);
        EXPECT_EQ(inner.Requests().size(), 1u);
        return mrCancel;
    });
}

// The same fixture with a printer that does not offer A4.
class PageEditorWithoutA4 : public PageEditor {
protected:
    void SetUp() override {
        // Set before the base SetUp, which passes the flag on when it creates the printers.
        WithoutA4 = true;
        PageEditor::SetUp();
    }
};

TEST_F(PageEditorWithoutA4, OpensOnTheCustomPaper) {
    Run([](TvrPageEditorForm* f) {
        EXPECT_EQ(f->ComB1->ItemIndex(), 0);
        // The page's size is kept although its paper is not in the list; OK then stores it as
        // custom paper, 256, with the same 210 mm.
        EXPECT_EQ(f->E1->Text(), "21");
        return mrOk;
    });
    EXPECT_EQ(Page->PaperSize(), 256);
    EXPECT_NEAR(Page->PaperWidth(), 210, 1e-9);
}

} // namespace
