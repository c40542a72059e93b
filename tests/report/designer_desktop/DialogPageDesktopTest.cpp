// A dialog page designed by hand on a real display (Xvfb with a window manager): the user adds a
// dialog page with the tool bar's button, sees it as its window framed inside the designer, moves
// it by its title bar, puts a button and an edit on it from the palette, drags its corner to make
// it larger, saves with Ctrl+S, opens the file again and finds the window as he left it; the
// preview runs it as a window of its own. The pictures are kept in ScreenshotFolder().
#include "../../TempDir.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"
#include "../designer/PaletteDialogControls.h"

#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrClassDialogPage.h"
#include "report/vrDialogForm.h"
#include "report/vrDsgnIntf.h"
#include "rtl/Registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DialogPageOnScreen : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        TRegistry::SetStorageFile(Files.File("registry.ini"));
        RegisterPaletteDialogControls();
        vrDesignerStartUp();
    }
    void TearDown() override {
        UnregisterPaletteDialogControls();
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    TempDir Files;
};

void ShotOfDialogPage(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "dialog-page-" + name + ".png")) << name;
}

TToolButton* DialogPaletteButton(TvrDesignerForm* form, const meta::TClassInfo& cls) {
    for (TToolButton* b : form->PaletteButtons) {
        TvrObjectItem* row = ReportObjectRegistry()->Items(b->Tag());
        if (row->ClassRef == &cls) return b;
    }
    return nullptr;
}

// The screen point in the middle of the form's title bar, and that of its lower-right corner.
TPoint TitleBarOnScreen(TvrDialogForm* f) {
    return f->ClientToScreen(Point(f->ClientWidth() / 2, -f->ChildFrameWidths().Top / 2));
}
TPoint LowerRightCornerOnScreen(TvrDialogForm* f) {
    const TRect frame = f->ChildFrameWidths();
    return f->ClientToScreen(Point(f->ClientWidth() + frame.Right / 2, f->ClientHeight() + frame.Bottom / 2));
}

} // namespace

TEST_F(DialogPageOnScreen, ADialogPageIsDesignedOnItsWindowSavedAndOpenedAgain) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->Show();
    ASSERT_TRUE(AwaitWindow(form.get()));
    form->EditAfterInsert = false;

    // The tool bar's button adds a dialog page, which shows as its window inside the designer.
    auto* newDialog = dynamic_cast<TToolButton*>(form->FindComponent("NewDialogB"));
    ASSERT_NE(newDialog, nullptr);
    ShotOfDialogPage("0-start");
    RealClick(newDialog);
    auto* page = dynamic_cast<TvrDialogPage*>(form->Page());
    ASSERT_NE(page, nullptr);
    TvrDialogForm* dialog = page->Form();
    ASSERT_TRUE(WaitFor([&] { return dialog->Visible(); }));
    EXPECT_EQ(dialog->Parent(), form->ScrollBox);
    EXPECT_GT(dialog->ChildFrameWidths().Top, 0);
    // Brought near the scroll box's corner so that the whole of it is in view.
    RealDragOnScreen(TitleBarOnScreen(dialog), form->ScrollBox->ClientToScreen(Point(160, 20)));
    EXPECT_LT(page->Left(), 265);
    ShotOfDialogPage("1-new-dialog-page");

    // A button and an edit from the palette, each by a click on the window.
    TToolButton* buttonB = DialogPaletteButton(form.get(), TvrButtonControl::StaticClassInfo());
    ASSERT_NE(buttonB, nullptr);
    RealClick(buttonB);
    RealClick(form->Workspace, 24, 20);
    auto* button = dynamic_cast<TvrButtonControl*>(form->DesignerSelection.front());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Control()->Parent(), dialog);
    TToolButton* editB = DialogPaletteButton(form.get(), TvrEditControl::StaticClassInfo());
    ASSERT_NE(editB, nullptr);
    RealClick(editB);
    RealClick(form->Workspace, 24, 64);
    auto* edit = dynamic_cast<TvrEditControl*>(form->DesignerSelection.front());
    ASSERT_NE(edit, nullptr);
    ShotOfDialogPage("2-controls-on-the-window");

    // The corner dragged 80 pixels right and 40 down makes the window and the page larger.
    const int width = dialog->Width(), height = dialog->Height();
    const TPoint corner = LowerRightCornerOnScreen(dialog);
    RealDragOnScreen(corner, Point(corner.X + 80, corner.Y + 40));
    EXPECT_EQ(dialog->Width(), width + 80);
    EXPECT_EQ(dialog->Height(), height + 40);
    EXPECT_EQ(page->Width(), width + 80);
    EXPECT_EQ(page->Height(), height + 40);
    EXPECT_EQ(form->Workspace->Width(), width + 80);
    EXPECT_TRUE(form->Modified());
    const int left = dialog->Left(), top = dialog->Top();
    ShotOfDialogPage("3-window-made-larger");

    // Saved with Ctrl+S, a new report, and the file opened again: the window as it was left.
    const String file = Files.File("选择月份.di3");
    user.File(file);
    RealKey('S', TShiftState{ssCtrl});
    EXPECT_FALSE(form->Modified());
    form->NewReportCmd->Execute();
    ASSERT_TRUE(form->OpenReportFile(file, true));
    form->ReloadPages(2);
    page = dynamic_cast<TvrDialogPage*>(form->Page());
    ASSERT_NE(page, nullptr);
    dialog = page->Form();
    ASSERT_TRUE(WaitFor([&] { return dialog->Visible(); }));
    EXPECT_EQ(dialog->Parent(), form->ScrollBox);
    EXPECT_EQ(dialog->Left(), left);
    EXPECT_EQ(dialog->Top(), top);
    EXPECT_EQ(dialog->Width(), width + 80);
    EXPECT_EQ(dialog->Height(), height + 40);
    int controlsOnIt = 0;
    for (TvrComponent* o : page->AllObjects())
        if (auto* c = dynamic_cast<TvrDialogControl*>(o); c && c->Control()->Parent() == dialog) ++controlsOnIt;
    EXPECT_EQ(controlsOnIt, 2);
    ShotOfDialogPage("4-opened-again");
    EXPECT_EQ(user.Pending(), 0);

    // The preview runs the dialog as a window of its own, of the size it was given; cancelled,
    // the designer shows the page as its form again.
    bool ran = false;
    user.Form([&ran](TCustomForm*) {
        // The preview builds the report a moment after it opens, and runs the dialog then.
        Await("the preview to run the dialog page", [&ran] { return ran; });
        return int(mrCancel);
    });
    user.Form([&](TCustomForm* f) {
        auto* running = dynamic_cast<TvrDialogForm*>(f);
        EXPECT_NE(running, nullptr);
        if (!running) return int(mrCancel);
        ran = true;
        EXPECT_TRUE(WaitFor([&] { return running->Visible(); }));
        EXPECT_EQ(running->Parent(), nullptr);
        EXPECT_EQ(running->ClientWidth(), width + 80);
        EXPECT_EQ(running->ClientHeight(), height + 40);
        ShotOfDialogPage("5-the-preview-runs-the-dialog");
        return int(mrCancel);
    });
    auto* previewB = dynamic_cast<TToolButton*>(form->FindComponent("PreviewB"));
    ASSERT_NE(previewB, nullptr);
    RealClick(previewB);
    EXPECT_TRUE(ran);
    page = dynamic_cast<TvrDialogPage*>(form->Page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(form->DialogForm(), page->Form());
    EXPECT_EQ(page->Form()->Parent(), form->ScrollBox);
    ShotOfDialogPage("6-back-in-the-designer");
}
