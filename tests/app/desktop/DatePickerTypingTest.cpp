// A date picker on a real display with a window manager, typed into as a user does: a click on the
// year (or the month) and the digits of the new one, or a whole date typed as it is shown, with its
// separators. With and without the check box (ticked before, or ticked by the click on it), in the
// pickers' formats: days, months (the month pickers) and times.
#include "RealInput.h"
#include "XServer.h"

#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Forms.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

namespace {

class DatePickerByHand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetCaption("日期");
        Form->SetBounds(200, 150, 320, 140);
        Picker = new TDateTimePicker(Form.get());
        Picker->SetParent(Form.get());
        Picker->SetBounds(20, 40, 186, 24);
        Form->Show();
        ASSERT_TRUE(AwaitWindow(Form.get()));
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
        RealClick(Picker, c.X, Picker->Height() / 2);
        RealType(Picker, c.Typed);
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Picker->Date()), c.Date) << c.Typed;
    }
}

// A whole date typed key by key as the picker shows it, after a click on its first part (the year),
// or right after the click that ticks its box: the picker holds that date, and shows it once the
// keyboard moves on (Tab).
TEST_F(DatePickerByHand, ADateTypedWithItsSeparatorsIsThatDate) {
    struct {
        const char* Format; // the picker's format ("" the short date)
        bool Box;           // the picker shows its check box: unticked, and ticked by the click on it
        const char* Typed;
        const char* Held; // the date and time the picker holds afterwards
        const char* Shown; // what it shows after Tab
    } cases[] = {
        {"", false, "2024-03-15", "2024-03-15 10:11:12", "2024-03-15"},
        {"", true, "2024-03-15", "2024-03-15 10:11:12", "2024-03-15"},
        {"yyyy-MM-dd", true, "2023-05-20", "2023-05-20 10:11:12", "2023-05-20"},
        {"yyyy-MM-dd", false, "20240315", "2024-03-15 10:11:12", "2024-03-15"},
        {"yyyy-MM-dd", false, "2024-3-5", "2024-03-05 10:11:12", "2024-03-05"},
        {"yyyy-MM-dd", false, "2024-1-25", "2024-01-25 10:11:12", "2024-01-25"},
        // The day comes back to the one shown before, through a first digit of its own.
        {"yyyy-MM-dd", false, "2024-03-12", "2024-03-12 10:11:12", "2024-03-12"},
        {"yyyy-MM-dd", true, "2024/03/15", "2024-03-15 10:11:12", "2024-03-15"},
        // A day left with one digit is that day, not the day shown before.
        {"yyyy-MM-dd", false, "2024-03-1", "2024-03-01 10:11:12", "2024-03-01"},
        {"yyyy-MM", false, "2024-03", "2024-03-12 10:11:12", "2024-03"},
        {"HH:mm:ss", false, "09:30:15", "2026-12-12 09:30:15", "09:30:15"},
    };
    // Where Tab takes the keyboard.
    auto* next = new TEdit(Form.get());
    next->SetParent(Form.get());
    next->SetBounds(20, 80, 120, 24);
    for (const auto& c : cases) {
        const String name = String(c.Format) + (c.Box ? " ticked by a click: " : ": ") + c.Typed;
        Picker->SetKind(String(c.Format).starts_with("HH") ? dtkTime : dtkDate);
        Picker->SetFormat(c.Format);
        Picker->SetShowCheckbox(c.Box);
        Picker->SetChecked(!c.Box);
        Picker->SetDateTime(EncodeDate(2026, 12, 12) + EncodeTime(10, 11, 12, 0));
        RealClick(Picker, c.Box ? 10 : 14, Picker->Height() / 2);
        EXPECT_TRUE(Picker->Checked()) << name;
        RealType(Picker, c.Typed);
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", Picker->DateTime()), c.Held) << name;
        RealType(Picker, "\t");
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", Picker->DateTime()), c.Held) << name;
        EXPECT_EQ(Picker->Text(), c.Shown) << name;
    }
}

// A whole date typed key by key wherever the picker was entered (by Tab, or a click on its year,
// its month or its day) is that date; one that does not exist or lies outside the picker's range
// is refused at its last key, or when Tab leaves it half typed, with a message naming it and the
// range, and the picker keeps the date it held. So is a year left unfinished by Tab.
TEST_F(DatePickerByHand, ATypedDateIsHeldOrRefusedWithAMessage) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto* before = new TEdit(Form.get());
    before->SetParent(Form.get());
    before->SetBounds(20, 8, 120, 24);
    before->SetTabOrder(0);
    auto* after = new TEdit(Form.get());
    after->SetParent(Form.get());
    after->SetBounds(20, 80, 120, 24);
    enum TEntry { ByTab, OnYear, OnMonth, OnDay };
    const String range = "，请输入 1752-09-14 至 9999-12-31 之间的日期！";
    struct {
        TEntry Entry;
        const char* Typed;
        const char* Held; // the date the picker holds and shows afterwards
        String Told;      // the message, if any
        TDateTime MaxDate = 0;
    } cases[] = {
        {ByTab, "2024-02-28", "2024-02-28", ""},
        {OnDay, "2024-02-28", "2024-02-28", ""},
        {OnMonth, "20240315", "2024-03-15", ""},
        {OnYear, "9999-12-31", "9999-12-31", ""},
        {OnDay, "9999-12-31", "9999-12-31", ""},
        {OnMonth, "12-25", "2026-12-25", ""},
        {OnDay, "7", "2026-03-07", ""},
        {ByTab, "2024-02-30", "2026-03-31", "日期“2024-02-30”不存在" + range},
        {OnDay, "2024-02-30", "2026-03-31", "日期“2024-02-30”不存在" + range},
        {OnYear, "2023-02-29", "2026-03-31", "日期“2023-02-29”不存在" + range},
        {OnYear, "2024-13", "2026-03-31", "日期“2024-13-31”不存在" + range},
        {OnYear, "170", "2026-03-31", "日期“170-03-31”超出范围" + range},
        {OnYear, "17", "2026-03-31", "日期“17-03-31”超出范围" + range},
        {OnYear, "2031", "2026-03-31", "日期“2031-03-31”超出范围，请输入 1752-09-14 至 2030-12-31 之间的日期！",
         EncodeDate(2030, 12, 31)},
    };
    for (const auto& c : cases) {
        const String name = String("entry ") + std::to_string(c.Entry) + ": " + c.Typed;
        Picker->SetMaxDate(c.MaxDate);
        Picker->SetFormat("yyyy-MM-dd");
        Picker->SetDateTime(EncodeDate(2026, 3, 31) + EncodeTime(9, 0, 0, 0));
        if (c.Entry == ByTab) {
            before->SetFocus();
            RealType(before, "\t");
        } else {
            RealClick(Picker, c.Entry == OnYear ? 14 : c.Entry == OnMonth ? 44 : 60, Picker->Height() / 2);
        }
        if (!Await(name + ": the picker to have the focus", [this] { return Picker->Focused(); })) return;
        const size_t asked = user.Requests().size();
        if (!c.Told.empty()) user.Answer(IDOK);
        RealType(Picker, c.Typed);
        RealType(Picker, "\t");
        if (!c.Told.empty()) Await(name + ": the message", [&] { return user.Requests().size() > asked; });
        ASSERT_EQ(user.Requests().size(), asked + (c.Told.empty() ? 0 : 1)) << name;
        if (!c.Told.empty()) {
            EXPECT_EQ(user.Requests().back().Text, c.Told) << name;
        }
        Await(name + ": the picker to show " + c.Held + " and the keyboard to move on",
              [&] { return !Picker->Focused() && Picker->Text() == c.Held; });
        EXPECT_EQ(Picker->Text(), c.Held) << name;
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", Picker->DateTime()), String(c.Held) + " 09:00") << name;
    }
    Picker->SetMaxDate(0);
}

// A date typed whole from its year, key by key, into a picker holding 2026-12-01 (the period of a
// statistics window): the picker judges only the date typed, once its last part is typed, and
// never a date half typed on the way (the month of 1752-09-20 makes 1752-09-01 for a moment). The
// lowest dates of the range are taken; a refused one is named as it was typed, the picker keeps
// the date it held, and the keyboard moves on by Tab.
TEST_F(DatePickerByHand, AWholeDateIsJudgedAsTypedNotHalfWay) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto* after = new TEdit(Form.get());
    after->SetParent(Form.get());
    after->SetBounds(20, 80, 120, 24);
    const String range = "，请输入 1752-09-14 至 9999-12-31 之间的日期！";
    struct {
        const char* Typed;
        const char* Held; // the date the picker holds and shows afterwards
        String Told;      // the message, at the last key of the date
    } cases[] = {
        {"1752-09-20", "1752-09-20", ""},
        {"1752-09-14", "1752-09-14", ""},
        {"1752-10-01", "1752-10-01", ""},
        {"1752-09-13", "2026-12-01", "日期“1752-09-13”超出范围" + range},
        {"1752-09-01", "2026-12-01", "日期“1752-09-01”超出范围" + range},
        {"2026-13-01", "2026-12-01", "日期“2026-13-01”不存在" + range},
        {"2026-02-30", "2026-12-01", "日期“2026-02-30”不存在" + range},
        {"00-00-00", "2026-12-01", "日期“00-00-00”不存在" + range},
        {"0000-01-01", "2026-12-01", "日期“0000-01-01”不存在" + range},
        {"1700-01-01", "2026-12-01", "日期“1700-01-01”超出范围" + range},
    };
    for (const auto& c : cases) {
        const String name = c.Typed;
        Picker->SetFormat("yyyy-MM-dd");
        Picker->SetDateTime(EncodeDate(2026, 12, 1));
        RealClick(Picker, 14, Picker->Height() / 2);
        if (!Await(name + ": the picker to have the focus", [this] { return Picker->Focused(); })) return;
        const size_t asked = user.Requests().size();
        if (!c.Told.empty()) user.Answer(IDOK);
        RealType(Picker, c.Typed);
        if (!c.Told.empty()) Await(name + ": the message", [&] { return user.Requests().size() > asked; });
        ASSERT_EQ(user.Requests().size(), asked + (c.Told.empty() ? 0 : 1)) << name;
        if (!c.Told.empty()) {
            EXPECT_EQ(user.Requests().back().Text, c.Told) << name;
        }
        RealType(Picker, "\t");
        Await(name + ": the picker to show " + c.Held + " and the keyboard to move on",
              [&] { return !Picker->Focused() && Picker->Text() == c.Held; });
        EXPECT_EQ(user.Requests().size(), asked + (c.Told.empty() ? 0 : 1)) << name << ": told once";
        EXPECT_EQ(Picker->Text(), c.Held) << name;
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd", Picker->DateTime()), c.Held) << name;
    }
}

} // namespace
