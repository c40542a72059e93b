// The desktop tests' real keyboard and mouse (RealInput) on a plain window under Xvfb with a window
// manager: typed text reaches the focused box as the user typed it (digits with a decimal point,
// capitals, Chinese), a key combination reaches the window's shortcuts once, a click on a text
// box gives it the focus, and keys pressed or a click given as another window shows reach that
// window, as a user's keyboard and mouse do; each has been handled when the call returns.
#include "RealInput.h"
#include "XServer.h"

#include "gui/ActnList.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>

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

} // namespace
