// The designer's editors on a real display, played on a test report as a new user would set it
// up: A4 landscape with 15 mm margins and two columns, the master data band on vrDM, a group by
// F_XQname in the outline, framed header texts and a PNG logo; the preview then shows it. The
// pictures of the steps are kept in ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"
#include "../designer/PaperPrinter.h"
#include "../designer/StandInDesigner.h"

#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/Picture.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrEditDataBand.h"
#include "report/designer/vrEditFrame.h"
#include "report/designer/vrEditGroup.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrEditPicture.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClass.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPicture.h"
#include "report/vrClassReport.h"
#include "report/vrPreview.h"
#include "report/vrpngimage.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each name covers three records in a row, so the nine records of vrDM make three groups.
const char* const Estates[] = {"东湖花园", "西山小区", "南苑"};

// Puts a text at the top of its parent, 20 high, turning the UTF-8 literal into the wide text the
// memo holds. A text that belongs lower is moved by the caller, as the header texts are.
TvrMemoView* AddMemo(TvrComponent* parent, Extended left, Extended width, const String& text) {
    auto* memo = new TvrMemoView(parent);
    memo->SetBounds(left, 0, width, 20);
    memo->Memo()->Add(Utf8ToWide(text));
    memo->CreateUniqueName();
    return memo;
}

} // namespace

// Each editor step queues its answer first and then calls ShowModal, which returns only when the
// answer has dealt with the form; the checks after it read the report itself. The steps share one
// report, and the preview at the end shows them all together.
TEST(EditorsOnScreen, PageBandGroupFrameAndPictureWithPictures) {
    vrStartUp();
    vrrcDesignStartUp();
    RegisterPNGObject();
    TPaperPrinterScope printers;
    // Declared before the report, so it is destroyed after it: the data set it owns outlives the
    // report that lists it.
    TComponent module(nullptr);
    TvrReport report(nullptr);
    auto* vrDM = new TvrUserDataSet(&module);
    vrDM->SetName("vrDM");
    vrDM->Fields()->Add("F_XQname");
    vrDM->Fields()->Add("F_code");
    vrDM->RangeEnd = reCount;
    vrDM->RangeEndCount = 9;
    // RecNo is taken as counting from 0: record 4 gives Estates[1] and room 105. With nine records
    // k / 3 stays within 0 to 2; a larger RangeEndCount needs more names in Estates.
    vrDM->OnGetValue = [vrDM](const String& name, Variant& value) {
        const int k = vrDM->RecNo;
        value = name == "F_XQname" ? Variant(String(Estates[k / 3])) : Variant(String("房号 ") + std::to_string(101 + k));
    };
    report.Datasets()->Add(vrDM);
    auto* page = new TvrReportPage(&report);
    page->SetSizeAndDimensions(DMPAPER_A4, 210, 297);
    // The page starts upright with margins of 10, so the landscape and 15 mm checked later can
    // only come from the page editor.
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    page->CreateUniqueName();
    auto* header = new TvrPageHeader(page);
    header->SetBounds(0, 20, 700, 60);
    header->CreateUniqueName();
    auto* logo = new TvrPictureView(header);
    logo->SetBounds(0, 0, 60, 40);
    logo->CreateUniqueName();
    TvrMemoView* heads[] = {AddMemo(header, 0, 120, "小区"), AddMemo(header, 120, 120, "房号")};
    // Just under the logo, which is 40 high; 40 + 20 fills the header's 60.
    for (TvrMemoView* m : heads) m->SetTop(40);
    auto* group = new TvrGroupHeader(page);
    group->SetBounds(0, 100, 700, 20);
    group->CreateUniqueName();
    AddMemo(group, 0, 240, "[vrDM.\"F_XQname\"]");
    auto* master = new TvrMasterData(page);
    master->SetBounds(0, 140, 700, 20);
    master->CreateUniqueName();
    AddMemo(master, 120, 120, "[vrDM.\"F_code\"]");
    TStandInDesigner designer(&report);
    designer.SelectPage(page);

    TScriptedResponder user;
    // Declared after the responder it refers to, so it ends first.
    TInteractionScope scope(user);
    int shots = 0;
    // Counts the picture even when saving fails, so the total at the end tells whether every step
    // was reached, while a failed save is reported by its name.
    auto shot = [&](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "editors_" + name + ".png")) << name;
        ++shots;
    };

    // Page options.
    user.Form([&](TCustomForm* form) {
        // The cast is unchecked: it relies on the answers being queued in the order the forms are
        // shown.
        auto* f = static_cast<TvrPageEditorForm*>(form);
        EXPECT_TRUE(AwaitWindow(f));
        RealClick(f->RB2, 6, f->RB2->Height() / 2); // landscape
        EXPECT_TRUE(f->RB2->Checked());
        // The margins are typed in centimetres with a decimal comma: 1,5 becomes the 15 mm checked
        // below.
        for (TEdit* margin : {f->E3, f->E4, f->E5, f->E6})
            TypeOver(margin, "1,5");
        shot("page_paper");
        // The other sheet's tab, then the columns stepped up from 1 with the up arrow.
        const TRect tab = f->PageControl->TabRect(f->OtherSheet->TabIndex());
        RealClick(f->PageControl, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
        TypeOver(f->ColCountE, "1");
        // A quarter of the way down is within the upper arrow, so one click takes 1 to 2 columns.
        RealClick(f->UpDown1, f->UpDown1->Width() / 2, f->UpDown1->Height() / 4);
        shot("page_other");
        RealClick(f->OkB);
        // After a click that worked the form already has its result, and mrNone leaves it alone.
        // If OK did not take, mrCancel closes the form, so the test fails instead of waiting
        // forever.
        return f->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    {
        TvrPageEditorForm form(&designer);
        EXPECT_EQ(form.ShowModal(), mrOk);
    }
    EXPECT_EQ(page->Orientation(), poLandscape);
    // Turning the sheet swaps its sides: the width was 210.
    EXPECT_NEAR(page->PaperWidth(), 297, 1e-9);
    EXPECT_NEAR(page->LeftMargin, 15, 1e-9);
    EXPECT_EQ(page->Columns(), 2);

    // The master data band on vrDM.
    user.Form([&](TCustomForm* form) {
        auto* f = static_cast<TvrDataBandEditorForm*>(form);
        EXPECT_TRUE(AwaitWindow(f));
        ClickListEntry(f->DataSetsLB, "vrDM");
        shot("data_band");
        RealClick(f->OkB);
        return f->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    {
        TvrDataBandEditorForm form(&designer);
        // The band is handed over before ShowModal, since the editor works on it.
        form.Band = master;
        form.ShowModal();
    }
    EXPECT_EQ(master->DataSet(), vrDM);

    // The group by estate, in the outline.
    user.Form([&](TCustomForm* form) {
        auto* f = static_cast<TvrGroupEditorForm*>(form);
        EXPECT_TRUE(AwaitWindow(f));
        ChooseEntry(f->DataSetCB, String("vrDM")); // its fields fill the field box
        ChooseEntry(f->FieldCB, String("F_XQname"));
        Tick(f->OutlineCB);
        shot("group");
        RealClick(f->OkB);
        return f->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    {
        TvrGroupEditorForm form(&designer);
        form.Band = group;
        form.ShowModal();
    }
    // The condition is the bare field expression, without the square brackets the memo's text has.
    // The outline tick copies it to OutlineText.
    EXPECT_EQ(group->Condition, "vrDM.\"F_XQname\"");
    EXPECT_EQ(group->OutlineText, group->Condition);

    // The header texts framed all round, 1.5 wide.
    user.Form([&](TCustomForm* form) {
        auto* f = static_cast<TvrFrameEditorForm*>(form);
        EXPECT_TRUE(AwaitWindow(f));
        RealClick(f->AllB);
        ChooseEntry(f->LineCB, 0);
        // Here 1,5 is taken as it stands, a width of 1.5, unlike the margins.
        TypeOverAndLeave(f->WidthCB, "1,5");
        shot("frame");
        RealClick(f->OkB);
        return f->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    {
        TvrFrameEditorForm form(&designer);
        form.Frame()->Assign(heads[0]->Frame());
        form.ShowModal();
        // Done while the form still exists, because the edited frame is the form's own. Only the
        // first text's frame was loaded, so the check on the second shows that the result reached
        // both.
        for (TvrMemoView* m : heads) m->SetFrame(form.Frame());
    }
    EXPECT_EQ(heads[1]->Frame()->TopLine()->Width, 1.5);
    EXPECT_EQ(heads[1]->Frame()->Typ(), (TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));

    // A PNG logo.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orv-editors-desktop";
    std::filesystem::create_directories(dir);
    const String logoFile = (dir / "logo.png").string();
    {
        // The size drawn here is what the editor's status bar and the logo's width are checked
        // against.
        TBitmap bmp;
        bmp.SetSize(120, 80);
        TCanvas* c = bmp.Canvas();
        c->Brush()->SetColor(TColor(0x00C08040));
        c->FillRect(Rect(0, 0, 120, 80));
        c->Brush()->SetColor(clYellow);
        c->Ellipse(20, 10, 100, 70);
        TPNGObject png;
        png.Assign(bmp);
        TPicture picture;
        picture.SetGraphic(&png);
        picture.SaveToFile(logoFile);
    }
    user.Form([&](TCustomForm* form) {
        auto* f = static_cast<TvrPictureEditorForm*>(form);
        // Called directly, it asks for a file and gets the name queued below, which is in place
        // before ShowModal starts. No OK button is clicked, so the answer returns mrOk itself.
        f->LoadImage();
        shot("picture");
        return mrOk;
    });
    user.File(logoFile);
    {
        TvrPictureEditorForm form(&designer);
        form.ShowModal();
        EXPECT_EQ(form.StatusBar->Panels(0)->Text(), "120 x 80");
        logo->SetPicture(form.Image1->Picture());
    }
    EXPECT_EQ(logo->Picture()->Width(), 120);
    // All five form answers and the one file name have been used.
    EXPECT_EQ(user.Pending(), 0);

    // The preview of the report so set up.
    report.PreviewOptions()->Modal = false;
    report.PreviewOptions()->Maximized = false;
    report.PreviewOptions()->OutlineExpand = true;
    // Not modal, so the call returns with the window open and the test handles it without a queued
    // answer.
    report.ShowReport();
    auto* w = static_cast<TvrPreviewForm*>(report.PreviewWindow());
    ASSERT_NE(w, nullptr);
    // Not running could also mean not yet started, so a finished page is required too.
    ASSERT_TRUE(Await("the preview's first page",
                      [&] { return !w->Preview()->Running() && w->Preview()->PageCount() >= 1; }));
    shot("preview");
    ASSERT_TRUE(AwaitWindow(w));
    RealClick(w->CancelB); // 关闭
    // The window is waited out before the report goes out of scope.
    Await("the preview to close", [&] { return report.PreviewWindow() == nullptr; });
    std::filesystem::remove_all(dir);
    // Two pictures of the page editor, one each of the other four editors, and the preview.
    EXPECT_EQ(shots, 7);
}
