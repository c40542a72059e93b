// What the office types is what it keeps, walked on a real display with a window manager (Xvfb and
// openbox, started by the test), key by key and with the real buttons: deposits typed below one fen
// are stored in whole fen; the room typed into 预收款 is the room used however its box is left; a
// date that does not exist, typed into the pickers of 预收款 and 报修, is refused with a message and
// 9999-12-31 is stored as typed; a fee item is not saved without a name or a charging method.
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/PrepaymentAccount.h"
#include "app/fees/uFrmCltBXedit.h"
#include "app/fees/uFrmWYyskEdit.h"
#include "app/registers/EditDialog.h"
#include "app/registers/ListWindow.h"
#include "app/registers/uFrmFYinfoEdit.h"

#include "controls/kxCurrEdit.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"

#include <functional>

namespace {

class StoredAsTypedWalk : public FeesWalk {
protected:
    // How long a walk waits for a window or a box it acts on: long enough for a busy machine.
    static constexpr int Deadline = 30000;

    static inline const String Room = "3-301";
    static inline const String Today = "2026-03-15";
    static inline const String PickerRange = "，请输入 1752-09-14 至 9999-12-31 之间的日期！";

    // The window taken in by the window manager and active.
    static ::testing::AssertionResult Shown(TCustomForm* form) {
        if (!WaitFor([form] {
                return XProp(WindowSystemId(form), "_NET_WM_ALLOWED_ACTIONS").find("ACTION_MOVE") != String::npos;
            }, Deadline))
            return ::testing::AssertionFailure() << form->ClassName() << " was not taken in by the window manager";
        if (!WaitFor([form] { return form->Active(); }, Deadline))
            return ::testing::AssertionFailure() << form->ClassName() << " did not become active";
        return ::testing::AssertionSuccess();
    }

    // A click at the point of the box, then the wait until it has the keyboard.
    static ::testing::AssertionResult ClickInto(TWinControl* box, int x, int y) {
        RealClick(box, x, y);
        if (!WaitFor([box] { return box->Focused(); }, Deadline))
            return ::testing::AssertionFailure() << box->Name() << " did not take the keyboard after a click";
        return ::testing::AssertionSuccess();
    }
    static ::testing::AssertionResult ClickInto(TWinControl* box) {
        return ClickInto(box, 12, box->Height() / 2);
    }

    // A click into the box, what it holds selected, the text typed (nothing typed deletes it).
    static void TypeOver(TWinControl* box, const String& text) {
        ASSERT_TRUE(ClickInto(box));
        RealKey(VK_END);
        RealKey(VK_HOME, TShiftState{ssShift});
        if (text.empty())
            RealKey(VK_DELETE);
        else
            RealType(text);
    }

    // 连续新增 unticked by a click, so that 确定 closes the dialog.
    static void NoContinuousAdd(TCheckBox* box) {
        if (box->Checked()) RealClick(box);
        EXPECT_TRUE(WaitFor([box] { return !box->Checked(); }, Deadline)) << "连续新增 stays ticked";
    }

    // A click in the middle of the picker, where a user clicks into it, and the date typed key by key.
    static void TypeDate(TDateTimePicker* picker, const String& date) {
        ASSERT_TRUE(ClickInto(picker, picker->Width() / 2, picker->Height() / 2));
        RealType(date);
    }

    void Start() {
        StartSeeded();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
        // A house whose room code no other house has.
        dmData->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_curStatus) values ('" +
                       seed::EstateA + "', '3号楼', '" + Room + "', '钱三', '已入住')");
        House = Read("select F_ID from T_FCinfo where F_code = '" + Room + "'");
    }

    // The list window of the action, 新增 clicked on it, its dialog played by the test; a dialog the
    // test left open is closed, then the list.
    template <class TDialog> void NewDialog(int action, const std::function<void(TDialog*)>& play) {
        User.Form([&](TCustomForm* form) {
            auto* list = dynamic_cast<TListWindow*>(form);
            EXPECT_NE(list, nullptr) << form->ClassName();
            if (!list) return static_cast<int>(mrCancel);
            EXPECT_TRUE(Shown(list));
            User.Form([&](TCustomForm* form) {
                auto* dialog = dynamic_cast<TDialog*>(form);
                EXPECT_NE(dialog, nullptr) << form->ClassName();
                if (!dialog) return static_cast<int>(mrCancel);
                EXPECT_TRUE(Shown(dialog));
                play(dialog);
                return static_cast<int>(dialog->ModalResult() == mrNone ? mrCancel : mrNone);
            });
            RealClick(list->tbNew);
            EXPECT_TRUE(AllAsked("新增 opened no dialog"));
            return static_cast<int>(mrCancel);
        });
        ASSERT_TRUE(FrmMain->ActionOf(action)->Enabled()) << action;
        FrmMain->ActionOf(action)->Execute();
        EXPECT_TRUE(AllAsked("action " + IntToStr(action) + " opened no window"));
    }

    // Every answer given to the boxes and windows expected has been taken.
    ::testing::AssertionResult AllAsked(const String& what) {
        if (WaitFor([this] { return User.Pending() == 0; }, Deadline)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what;
    }
    // A click on 确定 and the wait until the dialog closes with the OK result.
    static ::testing::AssertionResult Confirm(TEditDialog* dialog, const String& what) {
        RealClick(dialog->Button1);
        if (WaitFor([dialog] { return dialog->ModalResult() == mrOk; }, Deadline)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "确定 did not save " << what;
    }

    // A click on a choice of a radio group of two columns in one row.
    static void Choose(TRadioGroup* group, int index) {
        RealClick(group, group->Width() * (1 + 2 * index) / 4, group->Height() / 2);
        EXPECT_TRUE(WaitFor([group, index] { return group->ItemIndex() == index; }, Deadline))
            << "the choice " << index << " of " << group->Name();
    }

    String House;
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

// 预收款, 连续新增 ticked: 300.005 is stored 300.01 and 212.89 taken out leaves 87.12; 12.345, 0.005
// and 100.0049 are stored 12.35, 0.01 and 100; 0.004, nothing at two places, is refused.
TEST_F(StoredAsTypedWalk, DepositsTypedBelowAFenAreStoredInWholeFen) {
    Start();
    if (HasFatalFailure()) return;
    const String movements = "select count(*) from T_YSKrec where F_mainID = " + House;
    NewDialog<TfrmWYyskEdit>(305, [&](TfrmWYyskEdit* d) {
        ASSERT_TRUE(d->CheckBox1->Checked());
        TypeOver(d->edtFZcode, Room);
        RealKey(VK_RETURN);
        ASSERT_TRUE(WaitFor([d] { return d->edtXQname->Text() == seed::EstateA; }, Deadline)) << "no house for " << Room;
        int saved = 0;
        auto save = [&](const String& amount, int direction) {
            TypeOver(d->cePrice, amount);
            RealKey(VK_TAB);
            Choose(d->RadioGroup1, direction);
            RealClick(d->Button1);
            ++saved;
            EXPECT_TRUE(WaitFor([&] { return Read(movements) == IntToStr(saved); }, Deadline)) << amount << " was not saved";
        };
        save("300.005", 0);
        EXPECT_EQ(d->cePrice->PaintedText(), "￥300.01");
        save("212.89", 1);
        EXPECT_EQ(Read("select sum(F_price * F_OperFlag) from T_YSKrec where F_mainID = " + House), "87.12");
        for (const char* amount : {"12.345", "0.005", "100.0049"})
            save(amount, 0);
        WalkShot("stored_deposits_in_fen");
        User.Answer(IDOK);
        TypeOver(d->cePrice, "0.004");
        RealKey(VK_TAB);
        RealClick(d->Button1);
        EXPECT_TRUE(AllAsked("0.004 was not refused"));
    });
    EXPECT_EQ(Read("select F_price, F_OperFlag from T_YSKrec where F_mainID = " + House + " order by F_ID"),
              "300.01|1|212.89|-1|12.35|1|0.01|1|100|1");
    EXPECT_EQ(MessageTexts(), std::vector<String>{MsgPrepaymentZero});
}

// 预收款: the room typed is the house saved, whether the box is left by Tab or by a click elsewhere,
// or 确定 is clicked or Ctrl+S pressed straight from it.
TEST_F(StoredAsTypedWalk, TheRoomTypedIsTheRoomSavedHoweverItsBoxIsLeft) {
    Start();
    if (HasFatalFailure()) return;
    enum TLeave { ByTab, ByClick, ByOk, ByCtrlS };
    for (TLeave leave : {ByTab, ByClick, ByOk, ByCtrlS}) {
        NewDialog<TfrmWYyskEdit>(305, [&](TfrmWYyskEdit* d) {
            NoContinuousAdd(d->CheckBox1);
            TypeOver(d->cePrice, "50");
            TypeOver(d->edtFZcode, Room);
            if (leave == ByTab) RealKey(VK_TAB);
            if (leave == ByClick) {
                ASSERT_TRUE(ClickInto(d->edtBillCode));
            }
            if (leave == ByTab || leave == ByClick) {
                EXPECT_TRUE(WaitFor([d] { return d->edtXQname->Text() == seed::EstateA; }, Deadline))
                    << "leaving the box by " << leave << " found no house";
                EXPECT_EQ(d->edtFZname->Text(), "钱三") << leave;
                WalkShot("stored_room_left_" + IntToStr(leave));
            }
            if (leave == ByCtrlS) {
                RealKey('S', TShiftState{ssCtrl});
                EXPECT_TRUE(WaitFor([d] { return d->ModalResult() == mrOk; }, Deadline)) << "Ctrl+S did not save";
            } else {
                EXPECT_TRUE(Confirm(d, "the room left by " + IntToStr(leave)));
            }
        });
    }
    EXPECT_EQ(Read("select count(*) from T_YSKrec where F_mainID = " + House + " and F_FZcode = '" + Room +
                   "' and F_XQname = '" + seed::EstateA + "'"),
              "4");
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

// 2024-02-30 typed into a picker of 预收款 and of 报修 is refused with a message naming it and the
// range, the picker keeping its date; 9999-12-31 is held and stored.
TEST_F(StoredAsTypedWalk, ADateThatDoesNotExistIsRefusedAndTheLastDayIsStored) {
    Start();
    if (HasFatalFailure()) return;
    const String refused = "日期“2024-02-30”不存在" + PickerRange;
    NewDialog<TfrmWYyskEdit>(305, [&](TfrmWYyskEdit* d) {
        NoContinuousAdd(d->CheckBox1);
        TypeOver(d->edtFZcode, Room);
        RealKey(VK_TAB);
        TypeOver(d->cePrice, "80");
        User.Answer(IDOK);
        TypeDate(d->dtpEditDate, "2024-02-30");
        ASSERT_TRUE(AllAsked("2024-02-30 was not refused"));
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().back(), refused);
        EXPECT_EQ(d->dtpEditDate->Text(), Today);
        TypeDate(d->dtpSFdate, "9999-12-31");
        RealKey(VK_TAB);
        EXPECT_TRUE(WaitFor([d] { return d->dtpSFdate->Text() == "9999-12-31"; }, Deadline)) << d->dtpSFdate->Text();
        WalkShot("stored_prepayment_dates");
        EXPECT_TRUE(Confirm(d, "the deposit"));
    });
    EXPECT_EQ(Read("select F_SFdate, F_editDate, F_price from T_YSKrec where F_mainID = " + House),
              "9999-12-31|" + Today + "|80");

    NewDialog<TfrmCltBXedit>(307, [&](TfrmCltBXedit* d) {
        NoContinuousAdd(d->CheckBox1);
        TypeOver(d->edtFZname, "钱三");
        User.Answer(IDOK);
        TypeDate(d->dtpBXdate, "2024-02-30");
        ASSERT_TRUE(AllAsked("2024-02-30 was not refused"));
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().back(), refused);
        EXPECT_EQ(d->dtpBXdate->Text(), Today);
        TypeDate(d->dtpBXdate, "9999-12-31");
        RealKey(VK_TAB);
        EXPECT_TRUE(WaitFor([d] { return d->dtpBXdate->Text() == "9999-12-31"; }, Deadline)) << d->dtpBXdate->Text();
        // 修复日期: its box ticked by a click, the date typed at once.
        ASSERT_TRUE(ClickInto(d->dtpXFdate, 10, d->dtpXFdate->Height() / 2));
        ASSERT_TRUE(WaitFor([d] { return d->dtpXFdate->Checked(); }, Deadline)) << "修复日期 was not ticked";
        User.Answer(IDOK);
        RealType("2024-02-30");
        ASSERT_TRUE(AllAsked("2024-02-30 was not refused"));
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().back(), refused);
        EXPECT_EQ(d->dtpXFdate->Text(), Today);
        WalkShot("stored_repair_dates");
        EXPECT_TRUE(Confirm(d, "the repair"));
    });
    EXPECT_EQ(Read("select F_bxDate, F_xfDate from t_ZHBX where F_FZname = '钱三'"), "9999-12-31|" + Today);
    EXPECT_EQ(MessageTexts(), std::vector<String>(3, refused));
}

// 费用项目: 确定 with no name, with blanks for a name and with no charging method says what is
// missing and saves nothing; with both it saves the item.
TEST_F(StoredAsTypedWalk, AFeeItemNeedsANameAndAChargingMethod) {
    Start();
    if (HasFatalFailure()) return;
    const String items = Read("select count(*) from T_FYinfo");
    NewDialog<TfrmFYinfoEdit>(207, [&](TfrmFYinfoEdit* d) {
        NoContinuousAdd(d->CheckBox1);
        TypeOver(d->cbbSFtype, "按面积");
        struct {
            TWinControl* Box;
            const char* Typed;
            String Told;
        } steps[] = {
            {d->edtName, "", MsgFeeItemNameEmpty},
            {d->edtName, "   ", MsgFeeItemNameEmpty},
            {d->edtName, "　", MsgFeeItemNameEmpty}, // a full-width blank
            {d->cbbSFtype, "", MsgFeeItemTypeEmpty},
        };
        for (const auto& step : steps) {
            TypeOver(d->edtName, step.Box == d->edtName ? step.Typed : "绿化费");
            TypeOver(d->cbbSFtype, step.Box == d->cbbSFtype ? step.Typed : "按面积");
            RealKey(VK_TAB); // out of the box, its completion list closed
            User.Answer(IDOK);
            RealClick(d->Button1);
            ASSERT_TRUE(AllAsked("确定 said nothing for \"" + String(step.Typed) + "\""));
            EXPECT_EQ(MessageTexts().back(), step.Told) << step.Typed;
            EXPECT_TRUE(WaitFor([&] { return step.Box->Focused(); }, Deadline)) << step.Box->Name();
            EXPECT_EQ(d->ModalResult(), mrNone);
        }
        WalkShot("stored_fee_item_refused");
        TypeOver(d->cbbSFtype, "按面积");
        RealKey(VK_TAB);
        EXPECT_TRUE(Confirm(d, "the fee item"));
    });
    EXPECT_EQ(Read("select count(*) from T_FYinfo"), IntToStr(StrToInt(items) + 1));
    EXPECT_EQ(Read("select F_SFtype from T_FYinfo where F_name = '绿化费'"), "按面积");
    EXPECT_EQ(MessageTexts().size(), 4u);
}

} // namespace
