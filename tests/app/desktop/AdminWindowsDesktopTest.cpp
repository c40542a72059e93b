// The administration windows on a real display with a window manager, on the registers' seed:
// each opened from its menu as "admin" and as an operator holding only their rights, walked as a
// new user with Enter from box to box. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "GridSteps.h"
#include "MenuEntry.h"
#include "RealInput.h"
#include "WalkSteps.h"
#include "XServer.h"
#include "app/RegisterSeed.h"
#include "app/core/StartupFixture.h"

#include "app/core/AppStart.h"
#include "app/core/uDLGselectXQname.h"
#include "app/core/uFrmCodeMan.h"
#include "app/core/uFrmDataClear.h"
#include "app/core/uFrmLimitGl.h"
#include "app/core/uFrmModPass.h"
#include "app/core/uFrmOperGl.h"
#include "app/core/uFrmUserInfo.h"

#include "controls/WnPageControl.h"
#include "controls/kxCurrEdit.h"
#include "gui/ActnList.h"
#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"
#include "gui/Screenshot.h"
#include "rtl/StringList.h"

namespace {

// Waits for the screen to settle first, so the picture does not catch a half-drawn window. Callers
// end the name with the operator, so the two tests write separate files, such as
// admin_company_admin.png and admin_company_li.png.
void Shot(const String& name) {
    AwaitScreenAtRest();
    SaveScreenAsPng(ScreenshotFolder() + name + ".png");
}

class AdminWindowsWalk : public Startup {
protected:
    // The seeded database with an operator "li" holding the administration rights only.
    void Start(const String& operatorName, TStepPlace where = TStepPlace::current()) {
        // The data is seeded through the fixture's own data module, which is let go before the
        // program starts and opens its own connection.
        Connect();
        seed::SeedRegisters(Dm->ADOcnn());
        // The five codes are all that "li" is given. 108 is not among them, which is why the
        // restricted test expects that action to be hidden.
        AddOperator("li", "", {"101", "102", "103", "105", "209"});
        Dm.reset();
        // Queued before StartOrvanta, because the login window opens and waits for its answer
        // inside that call.
        User.Form(Login(operatorName, {""}));
        ASSERT_TRUE(StartOrvanta());
        FrmMain->Show();
        ASSERT_TRUE(AwaitWindow(FrmMain, true, where));
    }
    // Clicks the menu item and plays the window it opens.
    template <class T>
    void FromMenu(int menu, const String& caption, std::function<void(T*)> play,
                  TStepPlace where = TStepPlace::current()) {
        TMenuItem* item = FrmMain->mnuTop[menu]->Find(caption);
        ASSERT_NE(item, nullptr) << caption;
        ASSERT_TRUE(item->Visible()) << caption;
        ASSERT_TRUE(item->Enabled()) << caption;
        // The handler is queued before the menu entry is chosen, since the window is played while
        // that choice is still running.
        User.Form([play, where](TCustomForm* form) {
            T* window = dynamic_cast<T*>(form);
            // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and
            // this handler returns a modal result. A window of the wrong type is cancelled so that
            // the walk can go on.
            EXPECT_NE(window, nullptr);
            if (!window) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(window, true, where));
            play(window);
            return static_cast<int>(mrCancel);
        });
        ChooseMenuEntry(item);
        // Nothing may be left in the queue: a handler still pending means that the entry, or a
        // click inside play, did not open its window.
        EXPECT_EQ(User.Pending(), 0) << caption;
    }
    // Only queues the handler; the caller's next click has to open the window. The default result
    // cancels it, so pass mrOk when the window's choice must reach the one that opened it.
    template <class T>
    void WhenShown(std::function<void(T*)> play, int result = mrCancel,
                   TStepPlace where = TStepPlace::current()) {
        User.Form([play, result, where](TCustomForm* form) {
            T* window = dynamic_cast<T*>(form);
            EXPECT_NE(window, nullptr);
            if (!window) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(window, true, where));
            play(window);
            return result;
        });
    }
    // Enter moves the focus from each box to the next, from the first, clicked.
    static void EnterWalk(TCustomForm* form, const std::vector<TWinControl*>& boxes,
                          TStepPlace where = TStepPlace::current()) {
        // Adds the caller's line to each failure below, which would otherwise point only into this
        // shared helper.
        const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                                         "Enter through the boxes");
        RealClickToFocus(boxes.front(), where);
        // One Enter fewer than there are boxes: the seven of the company window take six. The last
        // box is checked after the loop and gets no Enter, so the walk ends there. The list must
        // not be empty, because front() and back() are used.
        for (size_t i = 0; i + 1 < boxes.size(); ++i) {
            EXPECT_EQ(form->ActiveControl(), boxes[i]) << boxes[i]->Name();
            RealKey(boxes[i], VK_RETURN, TShiftState(), where);
        }
        EXPECT_EQ(form->ActiveControl(), boxes.back()) << boxes.back()->Name();
    }
    // The list's entry ticked or unticked: a click on its box.
    static void ClickCheckOf(TCheckListBox* list, int index, TStepPlace where = TStepPlace::current()) {
        // The state before the click is kept, so the wait below works for ticking and for
        // unticking alike.
        const bool was = list->Checked(index);
        const TRect item = list->ItemRect(index);
        // Eight pixels in from the row's left edge hits the check box, halfway down the row: with
        // top 20 and bottom 38 the click is at 29.
        RealClick(list, item.Left + 8, (item.Top + item.Bottom) / 2, mbLeft, TShiftState(), where);
        Await(
            "the list's entry " + list->Items()->Strings(index) + " to change its tick",
            [list, index, was] { return list->Checked(index) != was; }, WalkDeadlineMs, where);
    }
    // Opens five windows one after another from the first two menus. The operator's name marks the
    // pictures and decides whether editing operators is expected to be enabled. The handlers may
    // capture locals by reference because each is played before its FromMenu returns.
    void Walk(const String& who) {
        FromMenu<TFrmUserInfo>(0, "公司信息资料", [&](TFrmUserInfo* w) {
            EXPECT_TRUE(w->BorderIcons().Empty());
            EnterWalk(w, {w->edtname, w->edtaddress, w->edtphone, w->edtfax, w->edtLinker, w->edtHomepage,
                          w->edtEmail});
            TypeOver(w->edtname, "阳光物业管理有限公司");
            TypeOver(w->edtaddress, "中山路100号");
            TypeOver(w->edtHomepage, "www.example.cn");
            Shot("admin_company_" + who);
            // The price box is on another page, which has to be in front before the box can be
            // clicked and typed into.
            ShowPageOf(w->ceEnrolprice); // 公司简介
            TypeOverAndLeave(w->ceEnrolprice, "5000000");
            TypeOver(w->Mem, "小区物业管理");
            Shot("admin_company_profile_" + who);
        });
        FromMenu<TfrmModPass>(0, "更改用户密码", [&](TfrmModPass* w) {
            EnterWalk(w, {w->edtOldPass, w->edtNewPass, w->edtAdjustPass});
            Shot("admin_password_" + who);
        });
        FromMenu<TfrmOperGl>(0, "用户权限管理", [&](TfrmOperGl* list) {
            EXPECT_EQ(list->btnEdit->Enabled(), who == "admin");
            ClickCellShowing(list->DBGridGx1, "li");
            Shot("admin_operators_" + who);
            // Queued now but played only by the click on btnNew below, which both operators can
            // use.
            WhenShown<TFrmLimitGl>([&](TFrmLimitGl* editor) {
                EnterWalk(editor, {editor->cbbName, editor->edtPassWord, editor->edtRepPass, editor->Mem1});
                TypeOverAndLeave(editor->cbbName, "zhang");
                // Every third right ticked: the list turned to it with the keys, Space ticks it.
                TCheckListBox* rights = editor->clbOperLimt;
                // The click ticks entry 0 and also puts the keyboard on that row, from which the
                // Down keys count.
                ClickCheckOf(rights, 0);
                // After i presses row i is current, so Space falls on 3, 6, 9 and so on. Starting
                // at 0 would untick the entry just clicked.
                for (int i = 1; i < rights->Count(); ++i) {
                    RealKey(rights, VK_DOWN);
                    if (i % 3 == 0) RealKey(rights, VK_SPACE);
                }
                for (int i = 0; i < rights->Count(); ++i)
                    EXPECT_EQ(rights->Checked(i), i % 3 == 0) << rights->Items()->Strings(i);
                RealClick(editor->rgXQflag->Buttons(1), 6, 6);
                EXPECT_TRUE(editor->pXQname->Visible());
                // The chooser is queued while the editor is already playing, and ends with mrOk so
                // that the ticked estate is passed back to the editor.
                WhenShown<TDLGselectXQname>(
                    [&](TDLGselectXQname* chooser) {
                        ClickCheckOf(chooser->clbItemList, 0);
                        Shot("admin_estates_" + who);
                    },
                    mrOk);
                RealClick(editor->sbDept);
                // The single quotes are part of the text the box holds, not just of the
                // comparison.
                EXPECT_EQ(editor->edtXQname->Text(), "'" + seed::EstateA + "'");
                Shot("admin_operator_editor_" + who);
            });
            RealClick(list->btnNew);
        });
        FromMenu<TFrmDataClear>(0, "系统数据清理", [&](TFrmDataClear* w) {
            // The box is ticked for the picture only; the window is then cancelled without
            // starting a clearing.
            Tick(w->Boxes[11]);
            Shot("admin_clearing_" + who);
        });
        FromMenu<TFrmCodeMan>(1, "选项...", [&](TFrmCodeMan* w) {
            EXPECT_EQ(w->CurrentType(), "lcjiegou");
            RealClick(w->tbNew);
            Shot("admin_codes_" + who);
            // The new entry is dropped before the walk turns to another page.
            RealClick(w->tbCancel);
            // Tab indexes start at 0, so this is the nineteenth tab; the click goes to its middle.
            const TRect tab = w->PageControl1->GetTabRect(18);
            RealClick(w->PageControl1, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
            EXPECT_TRUE(
                Await("the page of the codes SKtype to show", [w] { return w->CurrentType() == "SKtype"; }));
            Shot("admin_codes_sktype_" + who);
        });
    }
};

TEST_F(AdminWindowsWalk, AsAdmin) {
    Start("admin");
    Walk("admin");
}

// An operator with only the administration rights sees them and nothing else.
TEST_F(AdminWindowsWalk, AsARestrictedOperator) {
    Start("li");
    EXPECT_TRUE(FrmMain->mnuTop[0]->Visible());
    EXPECT_TRUE(FrmMain->mnuTop[1]->Visible());
    EXPECT_FALSE(FrmMain->mnuTop[2]->Visible());
    EXPECT_FALSE(FrmMain->ActionOf(108)->Visible());
    Walk("li");
}

} // namespace
