// The desktop tests' real keyboard and mouse (RealInput) on a plain window under Xvfb with a window
// manager: typed text reaches the focused box as the user typed it (digits with a decimal point,
// capitals, Chinese, more Chinese characters than there are spare keys), a key combination reaches
// the window's shortcuts once, a click on a text box gives it the focus, two clicks on one spot
// are two clicks and a double click one, and keys pressed or a click given as another window
// shows reach that window, as a user's keyboard and mouse do; each has been handled when the call
// returns. A click waits until the display shows the control's window at its point.
#include "RealInput.h"
#include "XServer.h"

#include "gui/ActnList.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

class RealInputOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetCaption("输入");
        Form->SetBounds(200, 150, 360, 160);
        First = new TEdit(Form.get());
        First->SetParent(Form.get());
        First->SetBounds(20, 20, 300, 26);
        Second = new TEdit(Form.get());
        Second->SetParent(Form.get());
        Second->SetBounds(20, 70, 300, 26);
        Actions = new TActionList(Form.get());
        Find = new TAction(Form.get());
        Find->SetActionList(Actions);
        Find->SetShortCut(ShortCut('F', TShiftState{ssCtrl}));
        Find->OnExecute = [this](TObject*) { ++Finds; };
        Form->Show();
        ASSERT_TRUE(AwaitWindow(Form.get()));
    }
    void TearDown() override { Form.reset(); }

    std::unique_ptr<TForm> Form;
    TEdit* First = nullptr;
    TEdit* Second = nullptr;
    TActionList* Actions = nullptr;
    TAction* Find = nullptr;
    int Finds = 0;
};

TEST_F(RealInputOnScreen, TypedTextReachesTheFocusedBoxAsTyped) {
    First->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return First->Focused(); }));
    const String texts[] = {"150.5", "0.05", "Room A-101", "张三", "李明 1号楼"};
    for (const String& text : texts) {
        First->SetText("");
        RealType(text);
        EXPECT_EQ(First->Text(), text);
    }
    // Backspace takes the last character back.
    RealKey(VK_BACK);
    EXPECT_EQ(First->Text(), "李明 1号");
}

TEST_F(RealInputOnScreen, AShortcutKeyReachesTheWindowsActionOnce) {
    First->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return First->Focused(); }));
    RealKey('F', TShiftState{ssCtrl});
    EXPECT_EQ(Finds, 1); // the key has been handled when the press returns
    EXPECT_EQ(First->Text(), "") << "the shortcut types nothing";
}

TEST_F(RealInputOnScreen, AClickOnATextBoxGivesItTheFocus) {
    First->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return First->Focused(); }));
    RealClick(Second);
    EXPECT_TRUE(Second->Focused());
    EXPECT_EQ(Form->ActiveControl(), Second);
    RealType("x");
    EXPECT_EQ(Second->Text(), "x");
    EXPECT_EQ(First->Text(), "");
}

TEST_F(RealInputOnScreen, KeysPressedAsAnotherWindowShowsReachThatWindow) {
    First->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return First->Focused(); }));
    TForm other(nullptr);
    other.SetCaption("另一个");
    other.SetBounds(300, 250, 360, 100);
    auto* box = new TEdit(&other);
    box->SetParent(&other);
    box->SetBounds(20, 20, 300, 26);
    // The program makes the window active as it shows it; the window manager gives it the
    // keyboard a moment later.
    other.Show();
    RealType("x");
    EXPECT_EQ(box->Text(), "x");
    EXPECT_EQ(First->Text(), "");
}

// Text of more Chinese characters than the keyboard has spare keys to lend them (19), typed, then
// its first characters again and a character typed long before: each key gives the character
// typed, never the one it gave before.
TEST_F(RealInputOnScreen, MoreChineseCharactersThanSpareKeysReachTheBoxAsTyped) {
    First->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return First->Focused(); }));
    const String texts[] = {"甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥", "甲乙丙丁", "亥子", "张三"};
    for (const String& text : texts) {
        First->SetText("");
        RealType(text);
        EXPECT_EQ(First->Text(), text);
    }
}

// Two clicks on one spot of a control, one right after the other, reach it as two clicks, never as
// a double click (a user's hand moves between them); a double click still reaches it as one.
TEST_F(RealInputOnScreen, TwoClicksOnOneSpotOneAfterTheOtherAreTwoClicks) {
    auto* panel = new TPanel(Form.get());
    panel->SetParent(Form.get());
    panel->SetBounds(20, 105, 200, 36);
    int presses = 0, doubles = 0;
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState shift, int, int) {
        ++presses;
        if (shift.Contains(ssDouble)) ++doubles;
    };
    ASSERT_TRUE(WaitFor([panel] { return panel->Showing(); }));
    for (int i = 0; i < 3; ++i)
        RealClick(panel, 100, 18);
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(doubles, 0);
    RealDblClick(panel, 100, 18);
    EXPECT_EQ(presses, 5);
    EXPECT_EQ(doubles, 1);
    RealClick(panel, 100, 18);
    EXPECT_EQ(presses, 6);
    EXPECT_EQ(doubles, 1) << "a click right after a double click is a click of its own";
}

// A click on a button of a window the program has just shown (and that the window manager has not
// placed yet) reaches that button once the window stands where it shows.
TEST_F(RealInputOnScreen, AClickAsAnotherWindowShowsReachesItsButton) {
    TForm other(nullptr);
    other.SetCaption("确认");
    other.SetBounds(420, 300, 300, 120);
    auto* button = new TButton(&other);
    button->SetParent(&other);
    button->SetCaption("确定");
    button->SetBounds(100, 40, 90, 30);
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    other.Show();
    RealClick(button);
    EXPECT_EQ(clicks, 1);
}

// A click on a button that the display still shows covered by another window (as a dialog the
// program has closed stays on the display until the window manager has handled it) waits until the
// display shows the button's window there, and then reaches the button: sent at once, it would go
// to the cover.
TEST_F(RealInputOnScreen, AClickWaitsUntilTheDisplayShowsTheButtonsWindowAtItsPoint) {
    auto* button = new TButton(Form.get());
    button->SetParent(Form.get());
    button->SetCaption("确定");
    button->SetBounds(20, 110, 90, 30);
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    ASSERT_TRUE(WaitFor([button] { return button->Showing(); }));
    // Another program's window over the whole form, taken away a while after the click was asked.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t cover = xcb_generate_id(other);
    const TPoint corner = Form->ClientToScreen(Point(0, 0));
    const uint32_t values[] = {screen->white_pixel, 1};
    xcb_create_window(other, XCB_COPY_FROM_PARENT, cover, screen->root, static_cast<int16_t>(corner.X - 40),
                      static_cast<int16_t>(corner.Y - 40), 460, 260, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(other, cover);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    bool covered = true;
    TTimer uncover(Form.get());
    uncover.SetInterval(400);
    uncover.OnTimer = [&](TObject*) {
        uncover.SetEnabled(false);
        xcb_destroy_window(other, cover);
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
        covered = false;
    };
    RealClick(button);
    EXPECT_FALSE(covered) << "the click went while the display showed the cover";
    EXPECT_EQ(clicks, 1);
    xcb_disconnect(other);
}

} // namespace
