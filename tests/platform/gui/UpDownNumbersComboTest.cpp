// The up-down control beside its edit, edits that take digits only, and owner-drawn combo boxes.
#include "gui/Bitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

// Exercises number entry and owner drawing in shown or unshown controls. An up-down is tied to an
// edit and steps the number in it; simulated typing goes through an edit's digit filter; and a
// combo box hands its drawing to a handler, which records the calls so that the box and the
// entries of its list can be told apart.
TEST(UpDown, SitsBesideItsEditAndStepsTheNumberShown) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 80, 21);
    auto* upDown = new TUpDown(&form);
    upDown->SetMin(1);
    upDown->SetMax(5);
    // This alone gives the up-down its parent and place; the edit gives up the width, so the two
    // together still span 80.
    upDown->SetAssociate(edit);
    EXPECT_EQ(upDown->Parent(), &form);
    EXPECT_EQ(edit->Width(), 80 - upDown->Width());
    EXPECT_EQ(upDown->Left(), edit->Left() + edit->Width());
    EXPECT_EQ(upDown->Top(), 10);
    EXPECT_EQ(upDown->Height(), 21);
    EXPECT_EQ(edit->Text(), "1"); // the position, kept within Min and Max
    std::vector<TUDBtnType> clicks;
    upDown->OnClick = [&clicks](TObject*, TUDBtnType button) { clicks.push_back(button); };
    struct TStep {
        const char* Shown;
        TUDBtnType Button;
        // The step starts from the text shown, not the stored position: "4" gives 5 although the
        // row before left 2. At 5 and at 1 it stops without wrapping. The empty text gives 2, one
        // step from 1, which is both Min and the position left by the row before.
        const char* After;
    } steps[] = {{"1", btNext, "2"}, {"4", btNext, "5"}, {"5", btNext, "5"},
                 {"1", btPrev, "1"}, {"", btNext, "2"},  {"3", btPrev, "2"}};
    for (const TStep& s : steps) {
        edit->SetText(s.Shown);
        upDown->Click(s.Button);
        EXPECT_EQ(edit->Text(), s.After) << s.Shown;
        EXPECT_EQ(upDown->Position(), std::stoi(s.After));
    }
    // The two clicks that changed nothing at the limits are reported too.
    EXPECT_EQ(clicks.size(), 6u);
    EXPECT_EQ(clicks[3], btPrev);
    delete edit; // the up-down lets go of it
    EXPECT_EQ(upDown->Associate(), nullptr);
    upDown->Click(btNext);
    // Without an edit the step starts from the stored position, 2 after the last row.
    EXPECT_EQ(upDown->Position(), 3);
}

TEST(EditNumbersOnly, TypingTakesDigitsOnly) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetNumbersOnly(true);
    SimulateTyping(edit, "1a2-3 ");
    EXPECT_EQ(edit->Text(), "123");
    edit->SetText("abc"); // the program's own text is not checked
    EXPECT_EQ(edit->Text(), "abc");
    // Emptied first, so that "a1" is not typed into the old text.
    edit->SetText("");
    edit->SetNumbersOnly(false);
    SimulateTyping(edit, "a1");
    EXPECT_EQ(edit->Text(), "a1");
}

TEST(ComboBoxOwnerDrawn, TheHandlerDrawsTheBoxAndTheEntries) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 200, 21);
    box->Items()->Add("first");
    box->Items()->Add("second");
    box->SetItemIndex(1);
    std::vector<std::pair<int, bool>> drawn;
    box->OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
        drawn.emplace_back(index, state.Contains(odComboBoxEdit));
        box->Canvas()->Brush()->SetColor(clRed);
        box->Canvas()->FillRect(rect);
    };
    box->SetStyle(csOwnerDrawFixed);
    box->SetItemHeight(34);
    // The entry height decides the box's height, 34 + 6, in place of the 21 set above.
    EXPECT_EQ(box->Height(), 40);
    form.Show();
    TBitmap shot;
    GrabControl(box, shot);
    ASSERT_FALSE(drawn.empty());
    // The last drawing is of the box itself, showing the selected entry 1.
    EXPECT_EQ(drawn.back(), std::make_pair(1, true));
    EXPECT_EQ(shot.Canvas()->Pixels(20, 20), clRed);
}

// The list is made when it first opens: entry heights and owner drawing set before then still
// hold in it.
TEST(ComboBoxOwnerDrawn, TheListOpenedFirstTimeTakesTheEntryHeightAndTheHandler) {
    // Both orders are tried, as neither setter may depend on the other having run first.
    for (const bool styleFirst : {true, false}) {
        SCOPED_TRACE(styleFirst ? "style, then height" : "height, then style");
        TForm form(nullptr);
        form.SetBounds(0, 0, 300, 400);
        auto* box = new TComboBox(&form);
        box->SetParent(&form);
        box->SetBounds(10, 10, 200, 21);
        for (const char* s : {"first", "second", "third"})
            box->Items()->Add(s);
        std::vector<int> drawnInList;
        box->OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
            // Drawings of the closed box are left out; only entries drawn in the list count.
            if (!state.Contains(odComboBoxEdit)) drawnInList.push_back(index);
            box->Canvas()->FillRect(rect);
        };
        if (styleFirst) box->SetStyle(csOwnerDrawFixed);
        box->SetItemHeight(34);
        if (!styleFirst) box->SetStyle(csOwnerDrawFixed);
        form.Show();
        EXPECT_FALSE(box->DroppedDown());
        EXPECT_EQ(box->DroppedListRect(), TRect());
        box->SetDroppedDown(true);
        ASSERT_TRUE(box->DroppedDown());
        // Room for three entries of 34 is at least 102.
        EXPECT_GE(box->DroppedListRect().Height(), 3 * 34);
        // Lets the pending paints of the opened list run, so that the handler has been called
        // before the check.
        Application()->ProcessMessages();
        EXPECT_FALSE(drawnInList.empty());
        box->SetDroppedDown(false);
        EXPECT_FALSE(box->DroppedDown());
    }
}
