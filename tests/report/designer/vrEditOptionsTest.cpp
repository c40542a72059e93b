// The designer options dialog in the designer window, played through the responder: what it
// shows, every value reaching the designer and its workspace, steps that are no steps, a dialog
// page's grid, restoring the defaults under the shown options, and numbers that are no numbers.
#include "../../TempDir.h"

#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditCommon.h"
#include "report/designer/vrEditOptions.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassReport.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

namespace {

// Drives the designer's options command in a live designer form, with a scripted responder playing
// the user. SetUp points the registry storage and the report's settings at a temporary directory
// and opens a form; Run queues a play for the dialog and executes the command; the tests then read
// the form, its workspace and the shared memo editor settings. Answers have to be queued before
// the command runs, because the dialog is modal and the play happens inside that call. Settings
// that outlive a form are put back on both sides of each test.
class DesignerOptions : public ::testing::Test {
protected:
    // The storage file is redirected before the form opens, so whatever the form reads or writes
    // there stays in the temporary directory. The memo editor settings are one shared object, not
    // part of the form, so they are reset here and again in TearDown; otherwise a font chosen in
    // one test would show up in the next.
    void SetUp() override {
        vrDesignerStartUp();
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        vrMemoEditorSettings() = TvrMemoEditorSettings();
        Report = std::make_unique<TvrReport>(nullptr);
        Report->IniFile = Dir.File("designer.ini");
        Open();
    }
    void TearDown() override {
        // The form goes before the report, because it was built on a raw pointer to it. Setting it
        // to null keeps a later delete harmless.
        delete Form;
        Form = nullptr;
        Report.reset();
        TRegistry::SetStorageFile("");
        vrMemoEditorSettings() = TvrMemoEditorSettings();
    }
    // Replaces the current form with a new one on the same report. Pointers into the old form are
    // dangling afterwards; on the first call Form is null and the delete does nothing.
    void Open() {
        delete Form;
        Form = new TvrDesignerForm(nullptr, Report.get(), false);
        Form->Show();
        Form->NewReport();
    }
    // The options command with the user's play on the dialog; the colours the user then picks
    // in the colour dialog.
    void Run(std::function<int(TvrOptionsEditor*)> play, std::initializer_list<TColor> colors = {}) {
        // The responder is in charge only while this scope lives, so the command has to execute
        // inside it. The form's play is queued first and the colours after it, since the colour
        // dialogs open while the options dialog is already showing.
        TInteractionScope scope(User);
        User.Form([play](TCustomForm* f) { return play(static_cast<TvrOptionsEditor*>(f)); });
        for (TColor color : colors)
            User.PickColor(color);
        Form->OptionsCmd->Execute();
    }

    TempDir Dir;
    TScriptedResponder User;
    std::unique_ptr<TvrReport> Report;
    TvrDesignerForm* Form = nullptr;
    // Carries the font name picked inside the play out to the checks, which run once the dialog is
    // gone.
    String ChosenFont;
};

TEST_F(DesignerOptions, ShowsTheDesignersValues) {
    // Both values differ from what a new report starts with (0.1 and 4), so seeing them in the
    // dialog proves they were read from the form.
    Form->GridSize1 = 0.25;
    Form->Workspace->BandsGap = 6;
    Run([](TvrOptionsEditor* f) {
        EXPECT_EQ(f->Caption(), "设计选项");
        EXPECT_TRUE(f->UnitsGB->Enabled());
        EXPECT_TRUE(f->CmE->Enabled());
        EXPECT_TRUE(f->CmRB->Checked());
        EXPECT_FALSE(f->InchesRB->Checked());
        EXPECT_EQ(f->CmE->Text(), "0.25");
        EXPECT_EQ(f->PixelsE->Text(), "4");
        EXPECT_EQ(f->DialogGridE->Text(), "4");
        EXPECT_EQ(f->GapE->Text(), "6");
        EXPECT_TRUE(f->BandCaptionsCB->Checked());
        EXPECT_EQ(f->CodeSizeCB->Text(), "10");
        EXPECT_EQ(f->MemoSizeCB->Text(), "10");
        for (TComboBox* sizes : {f->CodeSizeCB, f->MemoSizeCB}) {
            std::vector<String> items;
            for (int i = 0; i < sizes->Items()->Count(); ++i)
                items.push_back(sizes->Items()->Strings(i));
            EXPECT_EQ(items, (std::vector<String>{"8", "9", "10", "11", "12", "14"}));
        }
        // The fonts in use show, whether the system has them or draws them with a substitute.
        EXPECT_EQ(f->CodeFontCB->Text(), "Courier New");
        EXPECT_EQ(f->MemoFontCB->Text(), "Arial");
        EXPECT_GT(f->CodeFontCB->Items()->Count(), 1);
        // The colour dialog offers the button face as its one custom colour.
        EXPECT_EQ(f->ColorDialog->CustomColors()->Count(), 1);
        // The count is tested again because EXPECT does not stop the play, and an ASSERT cannot be
        // used in a lambda that returns a value. Without the test an empty list would be indexed.
        if (f->ColorDialog->CustomColors()->Count() == 1) {
            const String custom = f->ColorDialog->CustomColors()->Strings(0);
            EXPECT_EQ(custom,
                      "ColorA=" + IntToHex(static_cast<Integer>(ColorToRGB(clBtnFace) & 0xFFFFFF), 6));
            // Seven characters of "ColorA=" plus six hex digits; the mask to 24 bits is what keeps
            // the number from growing past six.
            EXPECT_EQ(custom.size(), 13u);
        }
        return mrCancel;
    });
}

TEST_F(DesignerOptions, EveryValueReachesTheDesignerAndItsWorkspace) {
    Run(
        [this](TvrOptionsEditor* f) {
            // The last entry is taken so that the test does not depend on which fonts the system
            // has.
            ChosenFont = f->MemoFontCB->Items()->Strings(f->MemoFontCB->Items()->Count() - 1);
            f->MemoFontCB->SetItemIndex(f->MemoFontCB->Items()->Count() - 1);
            f->InchesRB->SetChecked(true);
            f->InchesE->SetText("0.25");
            f->ShowGridCB->SetChecked(false);
            f->GridAlignCB->SetChecked(false);
            f->EditAfterInsertCB->SetChecked(true);
            f->BandCaptionsCB->SetChecked(false);
            f->DropFieldsCB->SetChecked(false);
            f->FreeBandsCB->SetChecked(true);
            f->GapE->SetText("10");
            f->CodeSizeCB->SetText("12");
            f->MemoSizeCB->SetText("9");
            f->UseObjectFontCB->SetChecked(false);
            f->GridLCDCB->SetChecked(true);
            // The clicks use up the queued colours in order: yellow for the workspace, aqua for
            // the tools. Swapping the clicks would swap the colours.
            f->WorkspaceColorB->Click();
            f->ToolsColorB->Click();
            return mrOk;
        },
        {clYellow, clAqua});
    // The options dialog and two colour dialogs. This is an ASSERT because the following lines
    // index the list.
    ASSERT_EQ(User.Requests().size(), 3u);
    EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::Color);
    EXPECT_EQ(User.Requests()[1].Color, clWindow);
    EXPECT_EQ(User.Requests()[1].Items.size(), 1u);
    EXPECT_EQ(Form->Units(), ruInches);
    EXPECT_EQ(Form->PageUnits, ruInches);
    EXPECT_EQ(Form->GridSize2, 0.25);
    // A quarter inch at 96 pixels to the inch is 24 pixels, so the workspace follows the inch step
    // once inches are chosen.
    EXPECT_NEAR(Form->Workspace->GridX, 24, 1e-9);
    EXPECT_FALSE(Form->ShowGrid());
    EXPECT_FALSE(Form->ShowGridB->Down());
    EXPECT_FALSE(Form->GridAlign());
    // Alignment is held by both the form and its workspace, and the two must agree.
    EXPECT_FALSE(Form->Workspace->GridAlign);
    EXPECT_TRUE(Form->EditAfterInsert);
    EXPECT_FALSE(Form->Workspace->ShowBandCaptions);
    EXPECT_FALSE(Form->DropFields);
    EXPECT_TRUE(Form->Workspace->FreeBands);
    EXPECT_EQ(Form->Workspace->BandsGap, 10);
    EXPECT_EQ(Form->CodeMemo->Font()->Size(), 12);
    EXPECT_EQ(vrMemoEditorSettings().MemoFontSize, 9);
    EXPECT_EQ(vrMemoEditorSettings().MemoFontName, ChosenFont);
    // Only the size was changed for the code font, so its name has to survive.
    EXPECT_EQ(Form->CodeMemo->Font()->Name(), "Courier New");
    EXPECT_FALSE(vrMemoEditorSettings().UseObjectFont);
    EXPECT_TRUE(Form->Workspace->GridLCD);
    EXPECT_EQ(Form->WorkspaceColor(), clYellow);
    EXPECT_EQ(Form->ToolsColor(), clAqua);
}

TEST_F(DesignerOptions, CancelChangesNothing) {
    Run([](TvrOptionsEditor* f) {
        f->PixelsRB->SetChecked(true);
        f->GapE->SetText("20");
        f->ShowGridCB->SetChecked(false);
        return mrCancel;
    });
    // The values a new report starts with: centimetres, a gap of 4 and a visible grid.
    EXPECT_EQ(Form->Units(), ruCM);
    EXPECT_EQ(Form->Workspace->BandsGap, 4);
    EXPECT_TRUE(Form->ShowGrid());
}

TEST_F(DesignerOptions, AStepOfZeroOrBelowKeepsThePreviousOne) {
    // The second round starts from what the first one left, so a step lost to "0" would show there
    // as well.
    for (const char* typed : {"0", "-1"}) {
        SCOPED_TRACE(typed);
        Run([typed](TvrOptionsEditor* f) {
            for (TEdit* e : {f->CmE, f->InchesE, f->PixelsE, f->DialogGridE})
                e->SetText(typed);
            return mrOk;
        });
        // The steps are numbered by unit: 1 for centimetres, 2 for inches, 3 for pixels and 4 for
        // dialog pages.
        EXPECT_EQ(Form->GridSize1, 0.1);
        EXPECT_EQ(Form->GridSize2, 0.1);
        EXPECT_EQ(Form->GridSize3, 4);
        EXPECT_EQ(Form->GridSize4, 4);
        // 0.1 cm is 1 mm, which gives 3.77953 pixels. The tolerance is tighter than the distance
        // to 96 / 25.4 = 3.7795275..., so the check pins the rounded factor.
        EXPECT_NEAR(Form->Workspace->GridX, 3.77953, 1e-9);
    }
}

TEST_F(DesignerOptions, OnADialogPageUnitsAndStepsAreDisabledAndOkKeepsTheUnits) {
    Form->NewDialog();
    // The rest means nothing unless the new dialog page is the current one.
    ASSERT_TRUE(dynamic_cast<TvrDialogPage*>(Form->Page()));
    Run([](TvrOptionsEditor* f) {
        EXPECT_FALSE(f->UnitsGB->Enabled());
        // The element type is spelled out because radio buttons and edits have no common type to
        // deduce.
        for (TControl* c : std::initializer_list<TControl*>{f->CmRB, f->InchesRB, f->PixelsRB, f->CmE,
                                                            f->InchesE, f->PixelsE})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        EXPECT_TRUE(f->DialogGridE->Enabled());
        // Setting a control from code works even while it is disabled. OK must therefore ignore
        // the inches and the 0.5, and take only the dialog grid, which is enabled.
        f->InchesRB->SetChecked(true);
        f->CmE->SetText("0.5");
        f->DialogGridE->SetText("8");
        return mrOk;
    });
    EXPECT_EQ(Form->PageUnits, ruCM);
    EXPECT_EQ(Form->GridSize1, 0.1);
    EXPECT_EQ(Form->GridSize4, 8);
    // The dialog page's grid takes the new step.
    EXPECT_EQ(Form->Workspace->GridX, 8);
    EXPECT_EQ(Form->Workspace->GridY, 8);
}

TEST_F(DesignerOptions, RestoreDefaultsAppliesTheShownOptionsOverTheRestoredSettings) {
    // Rulers are not among the dialog's options, while the pixel step and the grid switch are. The
    // first must go back to its default and the other two must come through the restore unchanged.
    Form->SetShowRulers(false);
    Form->GridSize3 = 10;
    Form->SetShowGrid(false);
    int closedWith = mrNone;
    {
        TInteractionScope scope(User);
        User.Form([](TCustomForm* form) {
            auto* f = static_cast<TvrOptionsEditor*>(form);
            f->GapE->SetText("12");
            f->RestoreB->Click();
            // The play gives no result of its own, so the mrOk seen below can only come from the
            // restore button.
            return mrNone;
        });
        // Built directly instead of through the command, so that the modal result can be read.
        TvrOptionsEditor dialog(Form);
        closedWith = dialog.ShowModal();
    }
    EXPECT_EQ(closedWith, mrOk);
    // Restored: a setting the dialog does not show.
    EXPECT_TRUE(Form->ShowRulers());
    // Applied again over the restored ones: what the dialog showed.
    EXPECT_EQ(Form->Workspace->BandsGap, 12);
    EXPECT_EQ(Form->GridSize3, 10);
    EXPECT_FALSE(Form->ShowGrid());
    // The defaults went to the settings location.
    TMemIniFile stored(Dir.File("designer.ini"));
    // The fallback is false, so a missing entry fails the check just as a wrong one does.
    EXPECT_TRUE(stored.ReadBool("Form4.TvrDesignerForm", "ShowRulers", false));
}

TEST_F(DesignerOptions, TheStartupOptionShowsOnlyWithTheConnectionsCommand) {
    for (bool standalone : {false, true}) {
        SCOPED_TRACE(standalone);
        // The component has to exist with its Standalone value before Open builds the form that is
        // tested.
        TvrDesigner component(nullptr);
        component.Standalone = standalone;
        Open();
        Run([standalone](TvrOptionsEditor* f) {
            EXPECT_EQ(f->StartupCB->Visible(), standalone);
            return mrCancel;
        });
        // The form is deleted while the component is still alive, as the component ends with this
        // round of the loop.
        delete Form;
        Form = nullptr;
    }
}

TEST_F(DesignerOptions, ANumberThatIsNoNumberKeepsTheDialogOpenAndTheDesignerAsItWas) {
    // A name for the failure trace and the typing that spoils one field. The inch step is included
    // although centimetres are in use, so the field of a unit that is not selected is checked too.
    struct TCase {
        const char* Field;
        std::function<void(TvrOptionsEditor*)> Type;
    };
    const TCase cases[] = {
        {"gap", [](TvrOptionsEditor* f) { f->GapE->SetText("1.5"); }},
        {"code font size", [](TvrOptionsEditor* f) { f->CodeSizeCB->SetText("big"); }},
        {"inch step", [](TvrOptionsEditor* f) { f->InchesE->SetText("x"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        // Requests pile up from one command to the next, and the count of 3 below is per case.
        User.Clear();
        TInteractionScope scope(User);
        // The script is OK with the bad field, an answer to the message box, then a cancel when
        // the dialog is shown again.
        User.Form([&c](TCustomForm* form) {
                auto* f = static_cast<TvrOptionsEditor*>(form);
                // Two valid changes go along with the bad one. Neither may reach the designer, so
                // nothing can be written before every number has been read.
                f->ShowGridCB->SetChecked(false);
                f->DialogGridE->SetText("9");
                c.Type(f);
                return mrOk;
            })
            .Answer(mrOk)
            .Form([](TCustomForm*) { return mrCancel; });
        Form->OptionsCmd->Execute();
        ASSERT_EQ(User.Requests().size(), 3u);
        EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::MessageBox);
        EXPECT_TRUE(Form->ShowGrid());
        EXPECT_EQ(Form->GridSize4, 4);
    }
}

} // namespace
