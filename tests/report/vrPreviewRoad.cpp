/*
 * Drives one modeless preview window from opening to closing, where later steps lean on the state
 * earlier ones left: the current page, the visible pane, the second page turned to landscape and
 * the saved file. Clicks go straight to the form's controls, and an answer for a dialog is queued
 * on User before the click that opens it. A failed ASSERT leaves Run at once and skips the later
 * steps, while a failed EXPECT lets the road go on. The check of Pending() at the end shows that
 * no queued answer was left over.
 */
#include "vrPreviewRoad.h"

#include "Await.h"

#include "gui/Buttons.h"
#include "gui/Forms.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPageSettings.h"
#include "report/vrPreviewPages.h"
#include "report/vrPrintDialog.h"
#include "report/vrPrinter.h"
#include "report/vrSearchDialog.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

void TPreviewRoad::Run() {
    TvrReport* report = Report;
    // A modal window would keep ShowReport from returning until it closes, and the steps below
    // could not click on it.
    report->PreviewOptions()->Modal = false;
    report->PreviewOptions()->Maximized = false;
    report->PreviewOptions()->OutlineExpand = true;
    report->ReportOptions()->Name = "物业收费清单";
    report->ShowReport();
    auto* w = static_cast<TvrPreviewForm*>(report->PreviewWindow());
    ASSERT_NE(w, nullptr);
    TvrPreview* p = w->Preview();
    EXPECT_EQ(w->Caption(), "物业收费清单");
    if (AwaitPlaced) {
        ASSERT_TRUE(AwaitPlaced(w, TStepPlace::current()));
    }
    // Both halves are needed: a count of 3 does not by itself say that the build has ended.
    ASSERT_TRUE(
        Await("the three pages to be prepared", [p] { return !p->Running() && p->PageCount() == 3; }));
    EXPECT_TRUE(Await("the status bar to read 页 1 / 3",
                      [w] { return w->StatusBar->Panels(0)->Text() == "页 1 / 3"; }));
    Shot("opened");

    // Paging.
    w->NextB->Click();
    EXPECT_EQ(w->PageE->Text(), "2");
    w->LastB->Click();
    EXPECT_EQ(w->StatusBar->Panels(0)->Text(), "页 3 / 3");
    w->PriorB->Click();
    w->FirstB->Click();
    EXPECT_EQ(p->PageNo(), 1);

    // Every zoom choice.
    const char* shown[] = {"25%", "50%", "75%", "100%", "150%", "200%"};
    // Entries 0 to 5 are percentages and index the six texts in shown; entry 6 is page width and
    // entry 7 the whole page, which have a mode to check instead.
    for (int i = 0; i < w->ZoomCB->Items()->Count(); ++i) {
        w->ZoomCB->SetItemIndex(i);
        w->ZoomChoice();
        if (i < 6) {
            EXPECT_EQ(w->ZoomCB->Text(), shown[i]);
        } else {
            EXPECT_EQ(p->ZoomMode(), i == 6 ? zmPageWidth : zmWholePage);
        }
        if (i == 1) Shot("zoom_50");
        if (i == 6) Shot("zoom_page_width");
        if (i == 7) Shot("zoom_whole_page");
    }
    // Entry 3 is 100%; without it the steps below would run in the last mode the loop chose.
    w->ZoomCB->SetItemIndex(3);
    w->ZoomChoice();

    // Thumbnails, and a click on the third.
    w->ThumbB->Click();
    EXPECT_TRUE(p->ThumbnailVisible());
    TvrPreviewWorkspace* thumbnails = p->Thumbnails();
    // The click below is aimed by these bounds, so the thumbnail must have a width and lie wholly
    // inside the pane first. Index 2 counts from zero and stands for page 3.
    ASSERT_TRUE(Await("the third thumbnail to show in its pane", [thumbnails] {
        const TRect third = thumbnails->ScreenBounds(2);
        return thumbnails->Showing() && third.Right > third.Left && third.Top >= 0 &&
               third.Bottom <= thumbnails->ClientHeight();
    }));
    const TRect third = thumbnails->ScreenBounds(2);
    p->Thumbnails()->MouseUp(mbLeft, {}, third.Left + 4, third.Top + 4);
    EXPECT_EQ(p->PageNo(), 3);
    Shot("thumbnails");

    // The outline and a jump to the last group.
    w->OutlineB->Click();
    EXPECT_TRUE(p->OutlineVisible());
    EXPECT_FALSE(p->ThumbnailVisible());
    TTreeNodes* nodes = p->OutlineTree()->Items();
    EXPECT_EQ(nodes->Count(), 3);
    // A failed EXPECT does not stop the road, so this keeps Item(2) in range.
    if (nodes->Count() == 3) {
        p->OutlineClick(nodes->Item(2));
        EXPECT_EQ(p->PageNo(), nodes->Item(2)->ImageIndex());
    }
    Shot("outline");

    // Collapse and expand the groups.
    ASSERT_TRUE(w->CollapseMI->Visible());
    w->CollapseMI->Click();
    EXPECT_EQ(p->PageCount(), 1);
    Shot("collapsed");
    w->ExpandMI->Click();
    EXPECT_EQ(p->PageCount(), 3);
    w->OutlineB->Click();
    EXPECT_FALSE(p->OutlineVisible());

    // Find a code on the second page.
    User->Form([&](TCustomForm* f) {
        auto* d = static_cast<TvrSearchDialog*>(f);
        d->TextE->SetText("A060");
        d->TopCB->SetChecked(true);
        return mrOk;
    });
    w->FindB->Click();
    EXPECT_TRUE(vrPreviewSearch().Found);
    // SearchPage counts from zero, PageNo from one: 1 here is the second page.
    EXPECT_EQ(p->Workspace()->SearchPage, 1);
    Shot("found");

    // This page in landscape.
    p->SetPageNo(2);
    User->Form([&](TCustomForm* f) {
        auto* d = static_cast<TvrPageSettingsForm*>(f);
        d->LandscapeRB->SetChecked(true);
        d->OrientationClick();
        d->OKB->Click();
        return mrNone;
    });
    w->PageSettingsB->Click();
    auto* pages = static_cast<TvrPreviewPages*>(report->PreparedPages());
    EXPECT_EQ(pages->GetPreparedPageSize(1), TPoint(1123, 794));
    EXPECT_EQ(pages->GetPreparedPageSize(0), TPoint(794, 1123));
    Shot("landscape");

    // A blank page before the second, and away again.
    p->InsertEmptyPage();
    EXPECT_EQ(p->PageCount(), 4);
    EXPECT_EQ(w->StatusBar->Panels(0)->Text(), "页 2 / 4");
    p->DeleteCurrentPage();
    EXPECT_EQ(p->PageCount(), 3);

    // Save and reopen.
    const String file = Folder + "收费清单.dp3";
    // The name is given without an extension; the file checked for below ends in ".dp3", so saving
    // has to add it.
    User->File(Folder + "收费清单");
    w->SaveB->Click();
    EXPECT_TRUE(FileExists(file));
    User->File(file);
    w->OpenB->Click();
    EXPECT_EQ(p->PageCount(), 3);
    EXPECT_EQ(p->PageNo(), 1);
    // Read through the pointer taken before saving, which relies on opening a file to refill the
    // same pages object.
    EXPECT_EQ(pages->GetPreparedPageSize(1), TPoint(1123, 794));

    // Full screen and back.
    w->FullScreenBtn->Click();
    EXPECT_TRUE(w->FullScreen());
    if (AwaitPlaced) {
        // Maximised across the screen (the window manager keeps its title bar on it).
        EXPECT_TRUE(Await("the preview to be maximised across the screen", [w] {
            const TRect area = Screen()->WorkAreaRect();
            return w->Left() <= area.Left && w->Width() >= area.Width();
        }));
        AwaitPlaced(nullptr, TStepPlace::current());
    }
    Shot("full_screen");
    Word key = VK_F11;
    w->KeyDown(key, {});
    EXPECT_FALSE(w->FullScreen());

    // Print through the dialog.
    User->Form([&](TCustomForm* f) {
        auto* d = static_cast<TvrPrintDialog*>(f);
        d->PrintersCB->SetItemIndex(GetPrinters().IndexOf(PrinterName));
        d->PrintersCBClick();
        d->FileCB->SetChecked(!PrintFile.empty());
        return mrOk;
    });
    // Queued only when FileCB gets checked; otherwise the name would stay unused and Pending()
    // would not end at 0.
    if (!PrintFile.empty()) User->File(PrintFile);
    w->PrintB->Click();
    EXPECT_TRUE(w->Enabled());

    // Close.
    w->CancelB->Click();
    // Asks the report and not w, which may be freed by then.
    EXPECT_TRUE(Await("the preview to close", [report] { return report->PreviewWindow() == nullptr; }));
    EXPECT_EQ(User->Pending(), 0);
}
