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
    static inline const String Room = "3-301";
    static inline const String Today = "2026-03-15";
    static inline const String PickerRange = "，请输入 1752-09-14 至 9999-12-31 之间的日期！";

    // 连续新增 unticked by a click, so that 确定 closes the dialog.
    static void NoContinuousAdd(TCheckBox* box) {
        if (box->Checked()) RealClick(box);
        Await("连续新增 to be unticked", [box] { return !box->Checked(); });
    }

    // A click in the middle of the picker, where a user clicks into it, and the date typed key by key.
    static void TypeDate(TDateTimePicker* picker, const String& date) {
        ASSERT_TRUE(RealClickToFocus(picker));
        RealType(picker, date);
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
    template <class TDialog>
    void NewDialog(int action, const std::function<void(TDialog*)>& play,
                   TStepPlace where = TStepPlace::current()) {
        User.Form([&](TCustomForm* form) {
            auto* list = dynamic_cast<TListWindow*>(form);
            EXPECT_NE(list, nullptr) << form->ClassName();
            if (!list) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(list, true, where));
            User.Form([&](TCustomForm* form) {
                auto* dialog = dynamic_cast<TDialog*>(form);
                EXPECT_NE(dialog, nullptr) << form->ClassName();
                if (!dialog) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(dialog, true, where));
                play(dialog);
                return static_cast<int>(dialog->ModalResult() == mrNone ? mrCancel : mrNone);
            });
            RealClick(list->tbNew);
            AllAsked("新增 to open its dialog");
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action, where);
        AllAsked("action " + IntToStr(action) + " to open its window");
    }

    // Waits until every answer given to the boxes and windows expected has been taken; what names
    // what the step waits for.
    bool AllAsked(const String& what, TStepPlace where = TStepPlace::current()) {
        return Await(
            what, [this] { return User.Pending() == 0; }, WalkDeadlineMs, where);
    }
    // A click on 确定 and the wait until the dialog closes with the OK result.
    static bool Confirm(TEditDialog* dialog, const String& what, TStepPlace where = TStepPlace::current()) {
        RealClick(dialog->Button1, where);
        return Await(
            "确定 to save " + what, [dialog] { return dialog->ModalResult() == mrOk; }, WalkDeadlineMs,
            where);
    }

    // A click on a choice of a radio group of two columns in one row.
    static void Choose(TRadioGroup* group, int index, TStepPlace where = TStepPlace::current()) {
        RealClick(group, group->Width() * (1 + 2 * index) / 4, group->Height() / 2, mbLeft, TShiftState(),
                  where);
        Await(
            "the choice " + IntToStr(index) + " of " + group->Name(),
            [group, index] { return group->ItemIndex() == index; }, WalkDeadlineMs, where);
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
        RealKey(d->edtFZcode, VK_RETURN);
        if (!Await("the house of " + Room, [d] { return d->edtXQname->Text() == seed::EstateA; })) return;
        int saved = 0;
        auto save = [&](const String& amount, int direction) {
            TypeOver(d->cePrice, amount);
            RealKey(d->cePrice, VK_TAB);
            Choose(d->RadioGroup1, direction);
            RealClick(d->Button1);
            ++saved;
            Await(amount + " to be saved", [&] { return Read(movements) == IntToStr(saved); });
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
        RealKey(d->cePrice, VK_TAB);
        RealClick(d->Button1);
        AllAsked("the message refusing 0.004");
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
            if (leave == ByTab) RealKey(d->edtFZcode, VK_TAB);
            if (leave == ByClick) {
                ASSERT_TRUE(RealClickToFocus(d->edtBillCode));
            }
            if (leave == ByTab || leave == ByClick) {
                Await("the house of the room left by " + IntToStr(leave),
                      [d] { return d->edtXQname->Text() == seed::EstateA; });
                EXPECT_EQ(d->edtFZname->Text(), "钱三") << leave;
                WalkShot("stored_room_left_" + IntToStr(leave));
            }
            if (leave == ByCtrlS) {
                RealKey(d->edtFZcode, 'S', TShiftState{ssCtrl});
                Await("Ctrl+S to save", [d] { return d->ModalResult() == mrOk; });
            } else {
                Confirm(d, "the room left by " + IntToStr(leave));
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
        RealKey(d->edtFZcode, VK_TAB);
        TypeOver(d->cePrice, "80");
        User.Answer(IDOK);
        TypeDate(d->dtpEditDate, "2024-02-30");
        if (!AllAsked("the message refusing 2024-02-30")) return;
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().back(), refused);
        EXPECT_EQ(d->dtpEditDate->Text(), Today);
        TypeDate(d->dtpSFdate, "9999-12-31");
        RealKey(d->dtpSFdate, VK_TAB);
        Await("收费日期 to hold 9999-12-31", [d] { return d->dtpSFdate->Text() == "9999-12-31"; });
        WalkShot("stored_prepayment_dates");
        Confirm(d, "the deposit");
    });
    EXPECT_EQ(Read("select F_SFdate, F_editDate, F_price from T_YSKrec where F_mainID = " + House),
              "9999-12-31|" + Today + "|80");

    NewDialog<TfrmCltBXedit>(307, [&](TfrmCltBXedit* d) {
        NoContinuousAdd(d->CheckBox1);
        TypeOver(d->edtFZname, "钱三");
        User.Answer(IDOK);
        TypeDate(d->dtpBXdate, "2024-02-30");
        if (!AllAsked("the message refusing 2024-02-30")) return;
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().back(), refused);
        EXPECT_EQ(d->dtpBXdate->Text(), Today);
        TypeDate(d->dtpBXdate, "9999-12-31");
        RealKey(d->dtpBXdate, VK_TAB);
        Await("报修日期 to hold 9999-12-31", [d] { return d->dtpBXdate->Text() == "9999-12-31"; });
        // 修复日期: its box ticked by a click, the date typed at once.
        RealClick(d->dtpXFdate, 10, d->dtpXFdate->Height() / 2);
        if (!Await("修复日期 to be ticked", [d] { return d->dtpXFdate->Checked(); })) return;
        User.Answer(IDOK);
        RealType(d->dtpXFdate, "2024-02-30");
        if (!AllAsked("the message refusing 2024-02-30")) return;
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().back(), refused);
        EXPECT_EQ(d->dtpXFdate->Text(), Today);
        WalkShot("stored_repair_dates");
        Confirm(d, "the repair");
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
            RealKey(d->cbbSFtype, VK_TAB); // out of the box, its completion list closed
            User.Answer(IDOK);
            RealClick(d->Button1);
            if (!AllAsked("确定 to say what is missing for \"" + String(step.Typed) + "\"")) return;
            EXPECT_EQ(MessageTexts().back(), step.Told) << step.Typed;
            Await(step.Box->Name() + " to have the focus back", [&] { return step.Box->Focused(); });
            EXPECT_EQ(d->ModalResult(), mrNone);
        }
        WalkShot("stored_fee_item_refused");
        TypeOver(d->cbbSFtype, "按面积");
        RealKey(d->cbbSFtype, VK_TAB);
        Confirm(d, "the fee item");
    });
    EXPECT_EQ(Read("select count(*) from T_FYinfo"), IntToStr(StrToInt(items) + 1));
    EXPECT_EQ(Read("select F_SFtype from T_FYinfo where F_name = '绿化费'"), "按面积");
    EXPECT_EQ(MessageTexts().size(), 4u);
}

} // namespace
