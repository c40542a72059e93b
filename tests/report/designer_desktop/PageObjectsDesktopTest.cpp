// A picture put on a page outside its bands on a real display (Xvfb with a window manager), as a
// user does it: the picture tool, a click in the gap under the page header, a picture file loaded
// in the picture editor, Ctrl+S; the designer closed and opened again on the saved file shows the
// picture under the page, and its preview (Ctrl+P) shows it on the page. The pictures are kept in
// ScreenshotFolder().
#include "../../TempDir.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"

#include "gui/Bitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Interaction.h"
#include "gui/Picture.h"
#include "gui/Screenshot.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrDesgnWorkspace.h"
#include "report/designer/vrEditPicture.h"
#include "report/vrClassBand.h"
#include "report/vrClassPage.h"
#include "report/vrClassPicture.h"
#include "report/vrClassReport.h"
#include "report/vrDsgnIntf.h"
#include "report/vrPreview.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PageObjectsOnScreen : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        vrDesignerStartUp();
        Report->IniFile = Files.File("designer.ini");
    }
    TempDir Files;
};

void ShotOfPageObjects(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "page-objects-" + name + ".png")) << name;
}

TToolButton* PicturePaletteButton(TvrDesignerForm* form) {
    for (TToolButton* b : form->PaletteButtons)
        if (ReportObjectRegistry()->Items(b->Tag())->ClassRef == &TvrPictureView::StaticClassInfo()) return b;
    return nullptr;
}

// The pure green pixels of the control as the screen shows it.
int GreenPixelsOf(TControl* control) {
    TBitmap shown;
    GrabControl(control, shown);
    int green = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            if (shown.Canvas()->Pixels(x, y) == clLime) ++green;
    return green;
}

int PxOfUnits(TvrDesignerWorkspace* ws, Extended units) {
    return static_cast<int>(std::nearbyint(units * ws->Scale));
}

} // namespace

TEST_F(PageObjectsOnScreen, APictureUnderThePageHeaderPrintsAfterSaveAndReopen) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TScriptedResponder user;
    TInteractionScope scope(user);
    // The layout as the user found it: a page header with its text, and a summary band lower down.
    auto* page = new TvrReportPage(Report.get());
    page->SetName("Page1");
    page->SetDefaults();
    auto* header = new TvrPageHeader(page);
    header->SetName("PageHeader1");
    header->SetBounds(0, 20, 700, 40);
    auto* summary = new TvrReportSummary(page);
    summary->SetName("ReportSummary1");
    summary->SetBounds(0, 240, 700, 30);
    const String pictureFile = Files.File("绿色.bmp");
    {
        TBitmap green(40, 40);
        green.Canvas()->Brush()->SetColor(clLime);
        green.Canvas()->FillRect(TRect{0, 0, 40, 40});
        green.SaveToFile(pictureFile);
    }

    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    // The designer's own setting: a new object's editor opens as it is put down.
    form->EditAfterInsert = true;
    form->Show();
    ASSERT_TRUE(WaitFor([&] { return form->Active(); }));
    AwaitWindowsPlaced();
    TvrDesignerWorkspace* ws = form->Workspace;

    // The picture tool, a click in the gap under the page header; the picture editor loads the file.
    TToolButton* pictureB = PicturePaletteButton(form.get());
    ASSERT_NE(pictureB, nullptr);
    user.Form([&](TCustomForm* f) {
        auto* editor = dynamic_cast<TvrPictureEditorForm*>(f);
        EXPECT_NE(editor, nullptr) << f->ClassName();
        if (!editor) return int(mrCancel);
        user.File(pictureFile);
        RealClick(editor->LoadB);
        ShotOfPageObjects("1-picture-editor");
        RealClick(editor->OkB);
        WaitFor([&] { return editor->ModalResult() != mrNone; });
        return int(mrNone);
    });
    RealClick(pictureB);
    RealClick(ws, PxOfUnits(ws, header->AbsLeft() + 100), PxOfUnits(ws, header->AbsTop() + header->Height() + 16));
    ASSERT_EQ(user.Pending(), 0) << "the picture editor did not open";
    ASSERT_EQ(form->DesignerSelection.size(), 1u);
    auto* picture = dynamic_cast<TvrPictureView*>(form->DesignerSelection.front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Parent(), page);
    const String name = picture->Name();
    ShotOfPageObjects("2-picture-placed");

    // Saved with Ctrl+S under a name, and the designer closed.
    const String file = Files.File("费用项目设置.di3");
    user.File(file);
    RealKey('S', TShiftState{ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return !form->Modified(); }));
    form.reset();

    // The layout opened again from its file in a new designer: the picture is under the page.
    auto reopened = std::make_unique<TvrReport>(nullptr);
    reopened->IniFile = Files.File("designer.ini");
    reopened->LoadFromFile(file);
    form = std::make_unique<TvrDesignerForm>(nullptr, reopened.get(), false);
    form->Show();
    ASSERT_TRUE(WaitFor([&] { return form->Active(); }));
    AwaitWindowsPlaced();
    auto* shown = dynamic_cast<TvrPictureView*>(reopened->FindObject(name));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Parent(), reopened->FindObject("Page1"));
    const int greenInDesign = GreenPixelsOf(form->Workspace);
    EXPECT_GT(greenInDesign, 100) << "the design view shows the picture";
    ShotOfPageObjects("3-reopened");

    // Ctrl+P: the preview shows the picture on the page.
    int greenInPreview = -1;
    user.Form([&](TCustomForm* f) {
        auto* preview = dynamic_cast<TvrPreviewForm*>(f);
        EXPECT_NE(preview, nullptr) << f->ClassName();
        if (!preview) return int(mrCancel);
        EXPECT_TRUE(WaitFor([&] { return !preview->Preview()->Running() && preview->Preview()->PageCount() == 1; }));
        AwaitScreenAtRest();
        greenInPreview = GreenPixelsOf(preview->Preview());
        ShotOfPageObjects("4-preview");
        return int(mrCancel);
    });
    RealKey('P', TShiftState{ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return greenInPreview >= 0; })) << "the preview did not open";
    // As large at 100 % as in the design view.
    EXPECT_GE(greenInPreview, greenInDesign * 9 / 10) << "the preview shows the picture";
    EXPECT_GT(greenInPreview, 100) << "the preview shows the picture";
    EXPECT_EQ(user.Pending(), 0);
}
