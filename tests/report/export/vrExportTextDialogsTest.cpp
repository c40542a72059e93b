// The dialogs of the dot-matrix, text-grid, plain text and RTF exports and the printer dialog,
// played through the responder: filling, OK writing back, the preview panel, the printer put back
// on Cancel, and a cancelled save dialog.
#include "ExportFixture.h"

#include "gui/Buttons.h"
#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/Interaction.h"
#include "gui/Mask.h"
#include "report/export/vrDMPExport.h"
#include "report/export/vrExportRTF.h"
#include "report/export/vrExportTXT.h"
#include "report/export/vrExportText.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"
#include "vrPrintTools.h"

#include <gtest/gtest.h>

namespace {

// Plays the export dialogs without a user. Each test queues its answers on the responder first: a
// callback that receives the open dialog as a form, then a file name or a cancel for the save
// dialog. Export then runs the whole exchange inside one call, so the checks on the controls sit
// in the callbacks and the checks on the filter's fields follow the call. Where both dialogs
// appear, Requests() holds the options dialog at index 0 and the save dialog at index 1. The
// printer dialog is the exception: it is built directly and shown with ShowModal.
class TextDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        Made.AddGridPage("P1", 3, 2);
        Made.AddGridPage("P2", 3, 2);
        Made.Prepare();
        // The save dialogs propose this name without its folder and with the filter's own
        // extension, so 月报.di3 is expected back as 月报.prn, 月报.txt and 月报.rtf.
        Made.Report.LayoutFileName = "/srv/qr/月报.di3";
    }
    TExportReport Made;
    TempDir Dir;
    TScriptedResponder User;
    // Declared after User because it refers to it: members are destroyed in reverse order, so the
    // scope ends while the responder still exists.
    TInteractionScope Scope{User};
};

template <class T> std::unique_ptr<T> NewFilter() {
    auto filter = TvrCustomExportFilter::CreateNoRegister<T>();
    // ShowDialog is left at its default, since the tests that call Export need the options dialog
    // to come up.
    filter->ShowProgress = false;
    return filter;
}

} // namespace

TEST_F(TextDialogs, TextGridDialogPreviewsAndWritesBack) {
    auto txt = NewFilter<TvrTXTExport>();
    txt->Borders = true;
    const String file = Dir.File("out.prn");
    // Filled inside the callback, which captures by reference, and compared after Export returns;
    // both must therefore outlive that call.
    int wide = 0, narrow = 0;
    User.Form([&](TCustomForm* form) {
            auto* d = static_cast<TvrTXTExportDialog*>(form);
            EXPECT_EQ(d->Caption(), "导出到纯文本 (点阵式打印机)");
            EXPECT_TRUE(d->RB_Simple->Checked());
            EXPECT_FALSE(d->RB_Graph->Enabled()); // "图像" only with the OEM code page
            EXPECT_EQ(d->E_ScaleX->Text(), "100");
            EXPECT_FALSE(d->GroupBox1->Visible());
            EXPECT_EQ(d->ClientWidth(), 277);
            // Pressed the way the mouse presses it: down, then the click.
            d->BtnPreview->SetDown(true);
            d->BtnPreview->Click();
            EXPECT_TRUE(d->PreviewShown());
            EXPECT_EQ(d->ClientWidth(), 631);
            EXPECT_GT(d->Preview->Lines()->Count(), 0);
            // Read before the scale changes, because the refresh below replaces the caption with
            // the narrower width.
            wide = StrToInt(d->PgWidth->Caption());
            d->E_ScaleX->SetText("50");
            d->RefreshClick();
            narrow = StrToInt(d->PgWidth->Caption());
            // The refresh has finished by the time RefreshClick returns, so the width just read
            // belongs to the 50 percent preview.
            EXPECT_FALSE(d->Busy());
            d->CB_OEM->SetChecked(true);
            d->OemClick();
            EXPECT_TRUE(d->RB_Graph->Enabled());
            d->RB_Graph->SetChecked(true);
            // Takes the OEM code page away while RB_Graph is the chosen frame style, leaving a
            // choice that is no longer on offer. The handler has to select another, which is why
            // Pseudogrpahic ends false and Borders true.
            d->CB_OEM->SetChecked(false);
            d->OemClick(); // the choice moves to "简单"
            EXPECT_TRUE(d->RB_Simple->Checked());
            d->BtnPreview->SetDown(false);
            d->BtnPreview->Click();
            EXPECT_EQ(d->ClientWidth(), 277);
            d->CB_PageBreaks->SetChecked(false);
            d->E_Range->SetText("2");
            return mrOk;
        })
        .File(file);
    ASSERT_TRUE(Made.Report.Export(txt.get()));
    EXPECT_EQ(User.Requests()[1].Value, "月报.prn");
    EXPECT_EQ(User.Requests()[1].Filter, GetResourceStringById(8325));
    // Half the scale, about half the columns.
    EXPECT_GT(wide, 0);
    // The 2 is slack for rounding: a width of 81 allows at most 40 + 2 = 42. For a tiny width the
    // bound proves nothing (4 gives 2 + 2 = 4), so the strict comparison that follows rules out an
    // unchanged width.
    EXPECT_LE(narrow, wide / 2 + 2);
    EXPECT_LT(narrow, wide);
    // The dialog shows percent and the filter keeps a factor: "100" stands for 1 and the "50"
    // typed above becomes 0.5.
    EXPECT_DOUBLE_EQ(static_cast<double>(txt->ScaleWidth), 0.5);
    EXPECT_FALSE(txt->PageBreaks);
    EXPECT_TRUE(txt->Borders);
    EXPECT_FALSE(txt->Pseudogrpahic);
    EXPECT_EQ(txt->PageRange, "2");
    EXPECT_EQ(txt->FileName, file);
    EXPECT_NE(TempDir::ReadAll(file).find("r0c0"), String::npos);
}

TEST_F(TextDialogs, CancelledSaveDialogKeepsTheOptions) {
    auto txt = NewFilter<TvrTXTExport>();
    User.Form([](TCustomForm* form) {
            auto* d = static_cast<TvrTXTExportDialog*>(form);
            d->RB_NoneFrames->SetChecked(true);
            d->CB_EmptyLines->SetChecked(true);
            return mrOk;
        })
        .Cancel();
    // OK in the options dialog writes the fields before the save dialog is asked. Cancelling the
    // latter makes Export return false and leaves FileName empty, but the new options stay in the
    // filter.
    EXPECT_FALSE(Made.Report.Export(txt.get()));
    EXPECT_TRUE(txt->EmptyLines);
    EXPECT_FALSE(txt->Borders);
    EXPECT_TRUE(txt->FileName.empty());
}

TEST_F(TextDialogs, DotMatrixDialogPutsThePrinterBackOnCancel) {
    TRecorderScope printers({"A", "B"});
    auto dmp = NewFilter<TvrDotMatrixExport>();
    // Keeps stored settings out of this test, so the dialog opens with the EscModel assigned here.
    dmp->UseIniSettings = false;
    dmp->EscModel = 2;
    User.Form([](TCustomForm* form) {
        auto* d = static_cast<TvrDMPExportDialog*>(form);
        EXPECT_EQ(d->Caption(), "打印t");
        EXPECT_EQ(d->EscCB->Items()->Count(), 4);
        EXPECT_EQ(d->EscCB->ItemIndex(), 2);
        d->PrinterCB->SetItemIndex(1);
        // The handler switches the active printer at once, while the dialog is still open; that is
        // why Cancel has something to undo.
        d->PrinterCB->OnChange(d->PrinterCB);
        EXPECT_EQ(GetPrinters().ActivePrinterIndex(), 1);
        return mrCancel;
    });
    EXPECT_FALSE(Made.Report.Export(dmp.get()));
    EXPECT_EQ(GetPrinters().ActivePrinterIndex(), 0);

    // OK with printing to a file: the options and the file are taken.
    const String file = Dir.File("dmp.prn");
    // Drops the requests of the cancelled run, so that index 1 is the save dialog again.
    User.Clear();
    User.Form([](TCustomForm* form) {
            auto* d = static_cast<TvrDMPExportDialog*>(form);
            d->SaveToFileCB->SetChecked(true);
            d->PseudoCB->SetChecked(true);
            d->EscCB->SetItemIndex(1);
            d->CopiesE->SetText("3");
            return mrOk;
        })
        .File(file);
    EXPECT_TRUE(Made.Report.Export(dmp.get()));
    EXPECT_EQ(User.Requests()[1].Filter, "打印机文件 (*.prn)|*.prn");
    EXPECT_TRUE(dmp->GraphicFrames);
    EXPECT_EQ(dmp->EscModel, 1);
    EXPECT_EQ(dmp->Copies, 3);
    EXPECT_EQ(dmp->FileName, file);
    EXPECT_TRUE(FileExists(file));
}

// The dialog's choices kept under "DMP" in the report's settings file, and read back into the next
// export's dialog: printer type, page breaks, OEM and frames, each away from its default.
TEST_F(TextDialogs, DotMatrixSettingsAreWrittenAndReadBack) {
    TRecorderScope printers({"A"});
    const String ini = Dir.File("report.ini");
    // All three exports below share this file, so their order matters: the first writes what the
    // second reads, and the third reads a value changed in between.
    Made.Report.IniFile = ini;
    auto first = NewFilter<TvrDotMatrixExport>();
    User.Form([](TCustomForm* form) {
            auto* d = static_cast<TvrDMPExportDialog*>(form);
            // Nothing kept yet: the defaults.
            EXPECT_EQ(d->EscCB->ItemIndex(), 0);
            EXPECT_TRUE(d->PageBreaksCB->Checked());
            EXPECT_TRUE(d->OemCB->Checked());
            EXPECT_FALSE(d->PseudoCB->Checked());
            d->SaveToFileCB->SetChecked(true);
            d->EscCB->SetItemIndex(3);
            d->PageBreaksCB->SetChecked(false);
            d->OemCB->SetChecked(false);
            d->PseudoCB->SetChecked(true);
            return mrOk;
        })
        .File(Dir.File("first.prn"));
    ASSERT_TRUE(Made.Report.Export(first.get()));
    const String text = TempDir::ReadAll(ini);
    // Each entry is sought on its own, so the order of the keys in the file is left open.
    for (const char* line : {"[DMP]", "PageBreaks=0", "OEM=0", "GraphFrame=1", "PrinterType=3"})
        EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;

    // A new export, its fields at their defaults, shows and takes the kept choices.
    auto second = NewFilter<TvrDotMatrixExport>();
    User.Clear();
    User.Form([](TCustomForm* form) {
            auto* d = static_cast<TvrDMPExportDialog*>(form);
            EXPECT_EQ(d->EscCB->ItemIndex(), 3);
            EXPECT_FALSE(d->PageBreaksCB->Checked());
            EXPECT_FALSE(d->OemCB->Checked());
            EXPECT_TRUE(d->PseudoCB->Checked());
            d->SaveToFileCB->SetChecked(true);
            return mrOk;
        })
        .File(Dir.File("second.prn"));
    ASSERT_TRUE(Made.Report.Export(second.get()));
    // The callback touched none of these four options, so their values can only have come from the
    // settings file by way of the dialog.
    EXPECT_EQ(second->EscModel, 3);
    EXPECT_FALSE(second->PageBreaks);
    EXPECT_FALSE(second->OEMConvert);
    EXPECT_TRUE(second->GraphicFrames);

    // A printer type beyond the table, as an older table may have left it, counts as the first.
    TIniFile(ini).WriteInteger("DMP", "PrinterType", 9);
    auto third = NewFilter<TvrDotMatrixExport>();
    User.Clear();
    User.Form([](TCustomForm* form) {
        // The list has four entries, indexes 0 to 3, so the stored 9 selects none of them and the
        // dialog falls back to 0.
        EXPECT_EQ(static_cast<TvrDMPExportDialog*>(form)->EscCB->ItemIndex(), 0);
        return mrCancel;
    });
    EXPECT_FALSE(Made.Report.Export(third.get()));
    EXPECT_EQ(third->EscModel, 0);
}

TEST_F(TextDialogs, PrinterDialogKeepsTypeChangesAndPutsThePrinterBack) {
    TRecorderScope printers({"A", "B"});
    auto txt = NewFilter<TvrTXTExport>();
    {
        // The inner block ends the dialog's life before the last checks, which therefore see what
        // remains once it is gone.
        TvrPrnInit dialog(txt.get());
        EXPECT_EQ(dialog.Caption(), "打印");
        EXPECT_EQ(dialog.ComboBox1->Items()->Count(), 4);
        EXPECT_EQ(dialog.CheckListBox1->Items()->Count(), 0);
        dialog.ComboBox1->SetItemIndex(1);
        dialog.ComboBox1->OnChange(dialog.ComboBox1);
        // Choosing a type fills the list with that type's commands; before the choice it was
        // empty.
        EXPECT_EQ(dialog.CheckListBox1->Items()->Count(), 12);
        dialog.CheckListBox1->SetChecked(5, true);
        // This handler carries the tick into the filter: row 5 of the list is Commands[5] of the
        // chosen type, 1.
        dialog.CheckListBox1->OnClickCheck(dialog.CheckListBox1);
        dialog.CB1->SetItemIndex(1);
        dialog.CB1->OnChange(dialog.CB1);
        EXPECT_EQ(GetPrinters().ActivePrinterIndex(), 1);
        EXPECT_EQ(dialog.E1->EditMask(), "!99999;0;_");
        EXPECT_EQ(dialog.Copies(), 1);
        // Queued before ShowModal, which takes its result from the responder.
        User.Answer(mrCancel);
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
    }
    EXPECT_EQ(GetPrinters().ActivePrinterIndex(), 0);
    // Cancel restores only the printer. The chosen type and the ticked command were written to the
    // filter as they were made, and they stay.
    EXPECT_EQ(txt->SelectedType, 1);
    EXPECT_TRUE(txt->PrinterTypes[1].Commands[5].Enabled);
}

TEST_F(TextDialogs, PlainTextAndRtfDialogs) {
    auto text = NewFilter<TvrSimpleTextExport>();
    User.Form([](TCustomForm* form) {
            auto* d = static_cast<TvrSimpleTextExportDialog*>(form);
            EXPECT_EQ(d->Caption(), "导出到文本");
            EXPECT_TRUE(d->PageBreaksCB->Checked());
            d->FramesCB->SetChecked(true);
            d->PageBreaksCB->SetChecked(false);
            return mrOk;
        })
        .File(Dir.File("t.txt"));
    ASSERT_TRUE(Made.Report.Export(text.get()));
    EXPECT_EQ(User.Requests()[1].Value, "月报.txt");
    EXPECT_TRUE(text->Frames);
    EXPECT_FALSE(text->PageBreaks);

    auto rtf = NewFilter<TvrRTFExport>();
    User.Clear();
    User.Form([](TCustomForm* form) {
            auto* d = static_cast<TvrRTFExportDialog*>(form);
            EXPECT_EQ(d->Caption(), "导出到 RTF");
            EXPECT_EQ(d->PColontitulCB->ItemIndex(), 0);
            EXPECT_TRUE(d->PicturesCB->Checked());
            EXPECT_FALSE(d->PrintNoteL->Visible());
            d->PColontitulCB->SetItemIndex(1);
            d->PColontitulCB->OnSelect(d->PColontitulCB);
            // With page breaks each page has its own header and footer: nothing to say.
            EXPECT_FALSE(d->PrintNoteL->Visible());
            // No handler is called by hand here: changing the check box is enough to update the
            // note. It shows only when a header and footer mode is chosen and page breaks are off.
            d->PageBreaksCB->SetChecked(false);
            EXPECT_TRUE(d->PrintNoteL->Visible());
            EXPECT_EQ(d->PrintNoteL->Caption(),
                      "不分页时，整个文档只有一个页头/尾（第一页的页头和最后一页的页尾），页码不随页变化");
            d->PageBreaksCB->SetChecked(true);
            EXPECT_FALSE(d->PrintNoteL->Visible());
            d->PicturesCB->SetChecked(false);
            return mrOk;
        })
        .File(Dir.File("t.rtf"));
    ASSERT_TRUE(Made.Report.Export(rtf.get()));
    EXPECT_EQ(User.Requests()[1].Value, "月报.rtf");
    EXPECT_EQ(User.Requests()[1].Filter, "RTF 文件 (*.rtf)|*.rtf");
    // Index 1 of PColontitulCB, picked in the dialog, arrives in the filter as hfPrint.
    EXPECT_EQ(rtf->HeaderFooterMode, hfPrint);
    // Not forced with the header and footer mode: each page's section shows its page's own.
    EXPECT_FALSE(rtf->SuppressPageHeadersFooters);
    EXPECT_FALSE(rtf->ExportPictures);
}
