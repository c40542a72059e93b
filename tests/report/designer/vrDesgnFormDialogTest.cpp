// A dialog page in the designer is edited as its form: the page's form shows framed with its
// caption inside the scroll box at the page's place, the workspace fills it and draws the controls
// on it, sizing the form by its frame changes the page, the page's properties show on the form,
// and the form goes back to being the report's own window whenever the designer leaves the page
// (another page, a reload, an undo, the preview, closing).
#include "../../Await.h"
#include "../../TempDir.h"
#include "DesignerFormFixture.h"
#include "PaletteDialogControls.h"

#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "report/designer/vrInsp.h"
#include "report/vrClassDialogPage.h"
#include "report/vrDialogForm.h"
#include "report/vrDsgnIntf.h"

namespace {

class DesignerDialogPage : public DesignerFormFixture {
protected:
    void SetUp() override {
        RegisterPaletteDialogControls();
        DesignerFormFixture::SetUp();
        Form->NewDialog();
        Page = dynamic_cast<TvrDialogPage*>(Form->Page());
        ASSERT_NE(Page, nullptr);
    }
    void TearDown() override {
        DesignerFormFixture::TearDown();
        UnregisterPaletteDialogControls();
    }
    // The palette's button of the class, clicked, and a click on the form at (x, y).
    TvrDialogControl* Insert(const meta::TClassInfo& cls, int x, int y) {
        TvrObjectCollection* reg = ReportObjectRegistry();
        for (int i = 0; i < reg->Count(); ++i)
            if (reg->Items(i)->ClassRef == &cls) Form->ObjectsButtonClick(i);
        TvrDesignerWorkspace* ws = Form->Workspace;
        SimulateMouseMove(ws, x, y);
        SimulateMouseDown(ws, mbLeft, x, y);
        SimulateMouseUp(ws, mbLeft, x, y);
        return Form->DesignerSelection.empty() ? nullptr
                                               : dynamic_cast<TvrDialogControl*>(Form->DesignerSelection.front());
    }
    // The form put near the scroll box's corner, where all of it is in view, and the report taken
    // as saved; then the wait until its frame knows where its edges are (a moment after it got its
    // size), as a user's pointer comes to it some time after.
    void PlaceInView(TStepPlace where = TStepPlace::current()) {
        Page->SetLeft(8);
        Page->SetTop(8);
        Form->SetModified(false);
        TvrDialogForm* form = Page->Form();
        Await(
            "the form's frame to know where its edges are", [form] { return ChildFrameEdgesKnown(form); },
            WalkDeadlineMs, where);
    }
    // The form's lower-right corner dragged by (dx, dy) on the screen.
    void DragCorner(int dx, int dy) {
        TvrDialogForm* f = Page->Form();
        const TRect frame = f->ChildFrameWidths();
        const TPoint corner = f->ClientToScreen(
            Point(f->ClientWidth() + frame.Right / 2, f->ClientHeight() + frame.Bottom / 2));
        ASSERT_TRUE(SimulateDragOnScreen(corner, Point(corner.X + dx, corner.Y + dy)));
    }
    // The form dragged by the middle of its title bar by (dx, dy) on the screen.
    void DragTitleBar(int dx, int dy) {
        TvrDialogForm* f = Page->Form();
        const TRect frame = f->ChildFrameWidths();
        const TPoint bar = f->ClientToScreen(Point(f->ClientWidth() / 2, -frame.Top / 2));
        ASSERT_TRUE(SimulateDragOnScreen(bar, Point(bar.X + dx, bar.Y + dy)));
    }
    TvrDialogPage* Page = nullptr;
};

} // namespace

TEST_F(DesignerDialogPage, ShowsAsItsFormFramedInTheScrollBoxWithTheWorkspaceFillingIt) {
    TvrDialogForm* f = Page->Form();
    EXPECT_EQ(Form->DialogForm(), f);
    EXPECT_EQ(f->Parent(), Form->ScrollBox);
    EXPECT_TRUE(f->FramedChild());
    EXPECT_TRUE(f->Visible());
    EXPECT_GT(f->ChildFrameWidths().Top, 0); // the title bar
    // At the page's place and of its size (a new dialog page: 265, 150, 300 x 200).
    EXPECT_EQ(f->Left(), 265);
    EXPECT_EQ(f->Top(), 150);
    EXPECT_EQ(f->Width(), 300);
    EXPECT_EQ(f->Height(), 200);
    TvrDesignerWorkspace* ws = Form->Workspace;
    EXPECT_EQ(ws->Parent(), f);
    EXPECT_EQ(ws->Align(), alClient);
    EXPECT_EQ(ws->Width(), f->ClientWidth());
    EXPECT_EQ(ws->Height(), f->ClientHeight());
    EXPECT_EQ(ws->GridType, 3);
    EXPECT_EQ(ws->Color(), Page->Color());
    // A design surface: a title bar without buttons, a border that sizes.
    EXPECT_EQ(f->BorderIcons(), TBorderIcons());
    EXPECT_EQ(f->BorderStyle(), bsSizeable);
    // Measured in pixels.
    EXPECT_EQ(Form->StatusBar->Panels(0)->Text(), "像素");
    EXPECT_EQ(Form->TopRuler->Units(), ruPixels);
}

TEST_F(DesignerDialogPage, SizingTheFormByItsCornerChangesThePage) {
    PlaceInView();
    DragCorner(60, 40);
    EXPECT_EQ(Page->Width(), 360);
    EXPECT_EQ(Page->Height(), 240);
    EXPECT_EQ(Page->Left(), 8);
    EXPECT_EQ(Page->Top(), 8);
    EXPECT_TRUE(Form->Modified());
    // The inspector shows the page's new size.
    TvrObjectInspector* insp = Form->ObjectInspector;
    ASSERT_EQ(Form->DesignerSelection, TvrObjectList{Page});
    EXPECT_EQ(insp->RowValue(insp->RowOf("Width")), "360");
    EXPECT_EQ(insp->RowValue(insp->RowOf("Height")), "240");
    // Undone, the page and its form have their size back.
    Form->Undo();
    auto* page = dynamic_cast<TvrDialogPage*>(Form->Page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Width(), 300);
    EXPECT_EQ(Form->DialogForm(), page->Form());
    EXPECT_EQ(page->Form()->Width(), 300);
}

TEST_F(DesignerDialogPage, MovingTheFormByItsTitleBarChangesThePagesPlace) {
    PlaceInView();
    DragTitleBar(50, 30);
    EXPECT_EQ(Page->Left(), 58);
    EXPECT_EQ(Page->Top(), 38);
    EXPECT_EQ(Page->Width(), 300);
    EXPECT_EQ(Page->Height(), 200);
    EXPECT_TRUE(Form->Modified());
    // The workspace stays on the form, filling it.
    EXPECT_EQ(Form->Workspace->Parent(), Page->Form());
    EXPECT_EQ(Form->Workspace->Width(), 300);
}

TEST_F(DesignerDialogPage, ThePagesPropertiesShowOnTheForm) {
    Page->SetCaption("选择收费月份");
    Page->SetColor(clWhite);
    Page->SetWidth(320);
    Page->SetLeft(40);
    Form->ObjectModified(Form->ObjectInspector);
    TvrDialogForm* f = Page->Form();
    EXPECT_EQ(f->Caption(), "选择收费月份");
    EXPECT_EQ(f->Width(), 320);
    EXPECT_EQ(f->Left(), 40);
    EXPECT_EQ(Form->Workspace->Color(), clWhite);
    EXPECT_EQ(Form->Workspace->Width(), 320);
}

TEST_F(DesignerDialogPage, ControlsFromThePaletteLieOnTheFormUnderTheWorkspace) {
    Form->EditAfterInsert = true; // dialog controls open no editor anyway
    TvrDialogControl* button = Insert(TvrButtonControl::StaticClassInfo(), 20, 16);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent(), Page);
    EXPECT_EQ(button->Control()->Parent(), Page->Form());
    TvrDialogControl* edit = Insert(TvrEditControl::StaticClassInfo(), 20, 60);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Control()->Parent(), Page->Form());
    // What lies at the controls' places on the form is the workspace, which takes the clicks.
    TvrDialogForm* f = Page->Form();
    EXPECT_EQ(f->ControlAtPos(Point(22, 18)), Form->Workspace);
    EXPECT_EQ(f->ControlAtPos(Point(22, 62)), Form->Workspace);
    SimulateClick(Form->Workspace, 22, 18);
    EXPECT_EQ(Form->DesignerSelection, TvrObjectList{button});
}

TEST_F(DesignerDialogPage, LeavingThePageLetsTheFormGo) {
    TvrDialogForm* f = Page->Form();
    Form->ReloadPages(1); // Page1
    EXPECT_EQ(Form->DialogForm(), nullptr);
    EXPECT_EQ(f->Parent(), nullptr);
    EXPECT_FALSE(f->FramedChild());
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(f->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
    EXPECT_EQ(Form->Workspace->Parent(), Form->ScrollBox);
    EXPECT_EQ(Form->Workspace->Align(), alNone);
    // Back on the dialog page, and away to the code page.
    Form->ReloadPages(2);
    EXPECT_EQ(Form->DialogForm(), f);
    Form->SelectPage(nullptr);
    EXPECT_EQ(Form->DialogForm(), nullptr);
    EXPECT_EQ(f->Parent(), nullptr);
    // A new report frees the page with its form, the workspace stays.
    Form->ReloadPages(2);
    Form->SetModified(false);
    Form->NewReport();
    EXPECT_EQ(Form->DialogForm(), nullptr);
    EXPECT_EQ(Form->Workspace->Parent(), Form->ScrollBox);
}

TEST_F(DesignerDialogPage, APageFreedWhileItIsShownLeavesTheWorkspace) {
    // Code that frees a report's page tells the designer afterwards (Lock, then ReloadPages).
    delete Page;
    Page = nullptr;
    EXPECT_EQ(Form->DialogForm(), nullptr);
    EXPECT_EQ(Form->Workspace->Parent(), Form->ScrollBox);
    Form->LockDesigner();
    Form->ReloadPages(-2);
    EXPECT_NE(dynamic_cast<TvrReportPage*>(Form->Page()), nullptr);
    EXPECT_EQ(Form->Workspace->Parent(), Form->ScrollBox);
}

TEST_F(DesignerDialogPage, ThePreviewRunsTheDialogAsAWindowOfItsOwnWithTheDesignedSizeAndControls) {
    TvrDialogControl* button = Insert(TvrButtonControl::StaticClassInfo(), 20, 16);
    ASSERT_NE(button, nullptr);
    PlaceInView();
    DragCorner(40, 20);
    ASSERT_EQ(Page->Width(), 340);
    TScriptedResponder user;
    TInteractionScope scope(user);
    bool shown = false;
    // The preview opens and builds the report a moment later: the dialog comes up then, and the
    // preview is closed once it has.
    user.Form([&shown](TCustomForm*) {
        Await("the dialog to come up as the preview builds the report", [&shown] { return shown; });
        return int(mrCancel);
    });
    user.Form([&](TCustomForm* f) {
        auto* dialog = dynamic_cast<TvrDialogForm*>(f);
        EXPECT_NE(dialog, nullptr) << f->ClassName();
        if (!dialog) return int(mrCancel);
        shown = true;
        EXPECT_EQ(dialog->Parent(), nullptr);
        EXPECT_EQ(dialog->ChildFrameWidths(), TRect(0, 0, 0, 0));
        EXPECT_EQ(dialog->ClientWidth(), 340);
        EXPECT_EQ(dialog->ClientHeight(), 220);
        EXPECT_EQ(dialog->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
        // The preview's copy of the layout: its button lies on the window as designed.
        bool buttonOnIt = false;
        for (int i = 0; i < dialog->ControlCount(); ++i)
            if (dynamic_cast<TButton*>(dialog->Controls(i)) && dialog->Controls(i)->Left() == 20)
                buttonOnIt = true;
        EXPECT_TRUE(buttonOnIt);
        return int(mrCancel);
    });
    Form->Preview();
    EXPECT_TRUE(shown);
    // Back in the designer the page is edited as its form again.
    auto* page = dynamic_cast<TvrDialogPage*>(Form->Page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Form->DialogForm(), page->Form());
    EXPECT_EQ(page->Form()->Parent(), Form->ScrollBox);
}

TEST_F(DesignerDialogPage, AControlDraggedOnTheFormMovesOnIt) {
    Form->EditAfterInsert = false;
    TvrDialogControl* button = Insert(TvrButtonControl::StaticClassInfo(), 20, 16);
    ASSERT_NE(button, nullptr);
    const int left = button->Control()->Left(), top = button->Control()->Top();
    TvrDesignerWorkspace* ws = Form->Workspace;
    // Grabbed inside, away from the size handles, and let go 40 pixels right and 24 down.
    const int x = left + 10, y = top + 8;
    SimulateMouseMove(ws, x, y);
    SimulateMouseDown(ws, mbLeft, x, y);
    for (int i = 1; i <= 4; ++i)
        SimulateMouseMove(ws, x + 10 * i, y + 6 * i, TShiftState{ssLeft});
    SimulateMouseUp(ws, mbLeft, x + 40, y + 24);
    EXPECT_EQ(button->Control()->Parent(), Page->Form());
    EXPECT_EQ(button->Control()->Left(), left + 40);
    EXPECT_EQ(button->Control()->Top(), top + 24);
    EXPECT_EQ(button->Left(), left + 40);
    EXPECT_TRUE(Form->Modified());
}

TEST_F(DesignerDialogPage, KeysPressedOnTheFormWorkItsControls) {
    Form->EditAfterInsert = false;
    TvrDialogControl* button = Insert(TvrButtonControl::StaticClassInfo(), 20, 16);
    ASSERT_NE(button, nullptr);
    const String name = button->Name();
    const int left = button->Control()->Left();
    // The keyboard on the form itself (as after a click on its title bar).
    TvrDialogForm* f = Page->Form();
    SimulateKey(f, VK_RIGHT, TShiftState{ssCtrl});
    EXPECT_EQ(button->Control()->Left(), left + 1);
    SimulateKey(f, VK_DELETE);
    EXPECT_EQ(Report->FindObject(name), nullptr);
    EXPECT_EQ(Form->DesignerSelection, TvrObjectList{Page});
}

TEST_F(DesignerDialogPage, SavedAndOpenedAgainTheFormHasItsSizePlaceAndControls) {
    Form->EditAfterInsert = false;
    TvrDialogControl* button = Insert(TvrButtonControl::StaticClassInfo(), 20, 16);
    ASSERT_NE(button, nullptr);
    const String name = button->Name();
    PlaceInView();
    DragCorner(60, 40);
    ASSERT_EQ(Page->Width(), 360);
    TempDir files;
    const String file = files.File("选择月份.di3");
    {
        TScriptedResponder user;
        TInteractionScope scope(user);
        user.File(file);
        ASSERT_TRUE(Form->SaveReportFile(true, true));
    }
    Form->NewReport();
    ASSERT_TRUE(Form->OpenReportFile(file, true));
    Form->ReloadPages(2);
    auto* page = dynamic_cast<TvrDialogPage*>(Form->Page());
    ASSERT_NE(page, nullptr);
    TvrDialogForm* f = page->Form();
    EXPECT_EQ(Form->DialogForm(), f);
    EXPECT_EQ(f->Parent(), Form->ScrollBox);
    EXPECT_EQ(f->Left(), 8);
    EXPECT_EQ(f->Top(), 8);
    EXPECT_EQ(f->Width(), 360);
    EXPECT_EQ(f->Height(), 240);
    EXPECT_EQ(Form->Workspace->Width(), 360);
    auto* loaded = dynamic_cast<TvrDialogControl*>(Report->FindObject(name));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Control()->Parent(), f);
    EXPECT_EQ(loaded->Control()->Left(), 20);
}
