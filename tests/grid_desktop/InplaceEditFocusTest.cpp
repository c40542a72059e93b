// The grid's in-place editor on a real display (Xvfb with a window manager, started by the test):
// the keyboard focus moves from the grid into the editor and back, the drop-down lists, the
// lookup list, the calendar, the calculator and the list of remembered texts show without taking
// the focus or the activation from the form, a click in the pick list or the lookup list chooses
// there and leaves the focus in the editor, and the focus leaving the editor drops an open list
// unaccepted.
// Screenshots are kept in ScreenshotFolder().
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../grid/InplaceEditFixture.h"

#include "grid/CalculatorGx.h"
#include "grid/DBLookupGridsGx.h"
#include "grid/ToolCtrlsGxListBox.h"
#include "grid/ToolCtrlsGxMRUListBox.h"
#include "gui/ControlPreview.h"
#include "gui/Forms.h"
#include "gui/PopupWindows.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "gui/WindowSystemSync.h"

namespace {

class InplaceEditFocusTest : public InplaceEditTest {
protected:
    void SetUp() override {
        InplaceEditTest::SetUp();
        Other = new TEdit(&form);
        Other->SetParent(&form);
        Other->SetBounds(10, 320, 150, 24);
        ASSERT_TRUE(AwaitWindow(&form));
        Open();
    }
    // The editor holds the keyboard focus and the form stays the active window.
    testing::AssertionResult EditorKeepsTheFocus(TDBGridInplaceEdit* Editor) {
        // What could take the focus away has come from the display and been handled.
        SyncWithWindowSystem();
        Application()->ProcessMessages();
        if (!ControlWindowFocused(Editor)) {
            TWinControl* f = FindFocusedControl();
            return testing::AssertionFailure()
                   << "the editor lost the focus to " << (f ? f->ClassName() : String("nothing"))
                   << " active " << form.Active();
        }
        if (!form.Active()) return testing::AssertionFailure() << "the form is no longer active";
        return testing::AssertionSuccess();
    }
    TEdit* Other = nullptr;
};

TEST_F(InplaceEditFocusTest, TheFocusMovesIntoTheEditorAndBackToTheGrid) {
    Grid->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return ControlWindowFocused(Grid); }));
    TDBGridInplaceEdit* editor = Edit("F_text");
    ASSERT_TRUE(WaitFor([editor] { return ControlWindowFocused(editor); }));
    EXPECT_TRUE(EditorKeepsTheFocus(editor));
    RealKey(editor, VK_ESCAPE);
    EXPECT_TRUE(WaitFor([this] { return ControlWindowFocused(Grid); }));
    EXPECT_FALSE(editor->Visible());
    EXPECT_TRUE(form.Active());
}

TEST_F(InplaceEditFocusTest, DropDownsShowWithoutTakingTheFocus) {
    Col("F_text")->PickList()->SetText("one\ntwo\nthree");
    Col("F_float")->SetButtonStyle(cbsDropDown);
    struct Case {
        const char* Field;
        const char* Shot;
    };
    for (const Case& c :
         {Case{"F_text", "grid_editor_picklist.png"}, Case{"F_kname", "grid_editor_lookup.png"},
          Case{"F_date", "grid_editor_calendar.png"}, Case{"F_float", "grid_editor_calculator.png"}}) {
        SCOPED_TRACE(c.Field);
        TDBGridInplaceEdit* editor = Edit(c.Field);
        ASSERT_TRUE(WaitFor([editor] { return ControlWindowFocused(editor); }));
        RealKey(editor, VK_DOWN, TShiftState{ssAlt});
        ASSERT_TRUE(editor->ListVisible());
        TWinControl* list = editor->ActiveList();
        EXPECT_TRUE(WaitFor([list] { return PopupShowing(list); }));
        EXPECT_TRUE(EditorKeepsTheFocus(editor));
        // The drop-down lies under the editor.
        EXPECT_EQ(list->Top(), editor->ClientToScreen(TPoint(0, editor->Height())).Y);
        SaveScreenAsPng(ScreenshotFolder() + c.Shot);
        RealKey(editor, VK_ESCAPE);
        EXPECT_FALSE(PopupShowing(list));
        EXPECT_TRUE(EditorKeepsTheFocus(editor));
        Grid->CloseEditor();
    }
}

TEST_F(InplaceEditFocusTest, AClickOnTheListChoosesItsRowAndLeavesTheFocusInTheEditor) {
    Col("F_text")->PickList()->SetText("one\ntwo\nthree");
    TDBGridInplaceEdit* editor = Edit("F_text");
    ASSERT_TRUE(WaitFor([editor] { return ControlWindowFocused(editor); }));
    TEditButtonControlGx* button = editor->ButtonControl(0);
    RealClick(button, button->Width() / 2, button->Height() / 2);
    ASSERT_TRUE(editor->ListVisible());
    TPopupListboxGx* list = editor->PickListBox();
    ASSERT_TRUE(WaitFor([list] { return PopupShowing(list); }));
    const TRect row = list->ItemRect(2);
    RealClick(list, row.Left + 5, row.Top + 2);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), "three");
    EXPECT_TRUE(EditorKeepsTheFocus(editor));
    Q->Cancel();
}

TEST_F(InplaceEditFocusTest, PointingAndClickingInTheLookupListLeaveTheFocusInTheEditor) {
    Col("F_kname")->SetDropDownShowTitles(true);
    TDBGridInplaceEdit* editor = Edit("F_kname");
    ASSERT_TRUE(WaitFor([editor] { return ControlWindowFocused(editor); }));
    TEditButtonControlGx* button = editor->ButtonControl(0);
    RealClick(button, button->Width() / 2, button->Height() / 2);
    ASSERT_TRUE(editor->ListVisible());
    TPopupDataGridGx* list = Col("F_kname")->LookupGrid();
    ASSERT_TRUE(WaitFor([list] { return PopupShowing(list); }));
    const TRect row = list->CellScreenRect(0, list->TitleOffset() + 2);
    RealMouseMove(list, row.Left + 5, row.Top + 3);
    EXPECT_EQ(VarToStr(list->KeyValue()), "3");
    EXPECT_TRUE(EditorKeepsTheFocus(editor));
    RealClick(list, row.Left + 5, row.Top + 3);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_FALSE(PopupShowing(list));
    EXPECT_EQ(editor->Text(), "Water");
    EXPECT_TRUE(EditorKeepsTheFocus(editor));
    Q->Cancel();
}

TEST_F(InplaceEditFocusTest, TheFocusLeavingTheEditorDropsTheOpenList) {
    Col("F_text")->PickList()->SetText("one\ntwo");
    TDBGridInplaceEdit* editor = Edit("F_text");
    ASSERT_TRUE(WaitFor([editor] { return ControlWindowFocused(editor); }));
    RealKey(editor, VK_DOWN, TShiftState{ssAlt});
    RealKey(editor, VK_DOWN);
    ASSERT_EQ(editor->Text(), "one");
    Other->SetFocus();
    EXPECT_TRUE(WaitFor([this] { return ControlWindowFocused(Other); }));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_FALSE(PopupShowing(editor->PickListBox()));
    Q->Cancel();
}

TEST_F(InplaceEditFocusTest, RememberedTextsShowWithoutTakingTheFocus) {
    TMRUListGx* mru = Col("F_text")->MRUList();
    mru->SetActive(true);
    mru->Items()->SetText("apple\napricot");
    TDBGridInplaceEdit* editor = Edit("F_text");
    ASSERT_TRUE(WaitFor([editor] { return ControlWindowFocused(editor); }));
    editor->SelectAll();
    RealType(editor, "ap");
    ASSERT_TRUE(editor->MRUDroppedDown());
    EXPECT_TRUE(WaitFor([editor] { return PopupShowing(editor->MRUBox()); }));
    EXPECT_TRUE(EditorKeepsTheFocus(editor));
    SaveScreenAsPng(ScreenshotFolder() + "grid_editor_remembered.png");
    RealKey(editor, VK_ESCAPE);
    EXPECT_FALSE(editor->MRUDroppedDown());
    EXPECT_TRUE(EditorKeepsTheFocus(editor));
    Q->Cancel();
}

} // namespace
