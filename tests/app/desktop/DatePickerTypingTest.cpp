// A date picker on a real display with a window manager, typed into as a user does: a click on the
// year (or the month) and the digits of the new one. With and without the check box (ticked).
#include "RealInput.h"
#include "XServer.h"

#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

namespace {

class DatePickerByHand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServerRunning()) GTEST_SKIP() << XServerProblem();
        if (!RealInputAvailable()) GTEST_SKIP() << RealInputProblem();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetCaption("日期");
        Form->SetBounds(200, 150, 320, 140);
        Picker = new TDateTimePicker(Form.get());
        Picker->SetParent(Form.get());
        Picker->SetBounds(20, 40, 186, 24);
        Form->Show();
        ASSERT_TRUE(WaitFor([this] {
            return XProp(WindowSystemId(Form.get()), "_NET_WM_ALLOWED_ACTIONS").find("ACTION_MOVE") !=
                   String::npos;
        }));
        ASSERT_TRUE(WaitFor([this] { return Form->Active(); }));
    }
    void TearDown() override { Form.reset(); }

    std::unique_ptr<TForm> Form;
    TDateTimePicker* Picker = nullptr;
};

TEST_F(DatePickerByHand, AClickOnAPartOfTheDateAndDigitsReplaceThatPart) {
    struct {
        bool Box; // the picker shows its check box (ticked)
        int X;    // where the user clicks, from the picker's left edge
        const char* Typed;
        const char* Date; // what the picker holds afterwards
    } cases[] = {
        {false, 14, "2027", "2027-12-12"}, // the year
        {false, 44, "03", "2026-03-12"},   // the month
        {true, 36, "2025", "2025-12-12"},  // the year after the box
    };
    for (const auto& c : cases) {
        Picker->SetShowCheckbox(c.Box);
        Picker->SetChecked(true);
        Picker->SetDate(EncodeDate(2026, 12, 12));
        Settle(100);
        RealClick(Picker, c.X, Picker->Height() / 2);
        RealType(c.Typed);
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Picker->Date()), c.Date) << c.Typed;
    }
}

} // namespace
