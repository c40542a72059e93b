// The statistics windows worked from the keyboard alone, on a real display with a window manager
// (Xvfb and openbox, started by the test): Tab reaches the tool bar, the arrows move to 打印 and
// 设置, and Down opens their drop-down menus with every entry; each entry chosen there does what
// its click does (a print entry opens its preview, a design entry the designer).
#include "FeesWalkFixture.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/StatisticsWindow.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gridprint/PrvFrmGx.h"
#include "gui/Menus.h"
#include "report/vrPreview.h"
#include "rtl/DateUtils.h"

#include <vector>

namespace {

class StatisticsKeyboardWalk : public FeesWalk {
protected:
    // The seeded registers with a fee row unpaid and one paid by a receipt, and a repair: every
    // window lists a row to print.
    void StartWithRows() {
        StartSeeded();
        if (HasFatalFailure()) return;
        const String fees = "insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, "
                            "F_SFname, F_amount, F_price, F_totalPrice, F_editDate, F_fromDate, F_toDate, F_SFdate, "
                            "F_JFflag, F_JFcode) values ";
        dmData->RunSQL(fees + "(1, '阳光小区', '1号楼', 'A101', '业主1', '按面积', '物业费', 1, 98, 98, '2026-03-03', "
                              "'2026-02-01', '2026-02-28', '2026-03-10', False, '')");
        dmData->RunSQL(fees + "(3, '阳光小区', '2号楼', 'A102', '业主3', '按面积', '物业费', 1, 120, 120, '2026-03-04', "
                              "'2026-02-01', '2026-02-28', '2026-03-10', True, '20260312001')");
        dmData->RunSQL("insert into T_wyFKrec (F_code, F_JFdate, F_SKprice, F_XQname, F_LDcode, F_FZcode, F_FZname, "
                       "F_SKtype, F_XDnum) values ('20260312001', '2026-03-12', 120, '阳光小区', '2号楼', 'A102', "
                       "'业主3', '现    金', 1)");
        dmData->RunSQL("insert into T_ZHBX (F_code, F_bxDate, F_xfDate, F_XQname, F_FZcode, F_FZname, F_JDemp, "
                       "F_WXemp, F_memo1, F_MYtype, F_fwPrice, F_wlPrice, F_totalprice) values ('001', '2026-03-05', "
                       "'2026-03-06', '阳光小区', 'A101', '业主1', '张三', '李四', '漏水', '满意', 10, 0, 10)");
    }
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

std::vector<String> EntriesOf(TToolButton* button) {
    std::vector<String> entries;
    if (TPopupMenu* menu = button->DropdownMenu())
        for (int i = 0; i < menu->Items()->Count(); ++i)
            entries.push_back(menu->Items()->Items(i)->Caption());
    return entries;
}

// Tab until the tool bar has the keyboard, then Right until the button is the hot one.
bool ReachByKeyboard(TStatisticsWindow* w, TToolButton* button) {
    for (int i = 0; i < 30 && !w->ToolBar1->Focused(); ++i)
        RealKey(VK_TAB);
    if (!w->ToolBar1->Focused()) return false;
    // Each key has moved the hot button when it returns; one that did not ends the walk.
    for (int i = 0; i < w->ToolBar1->ButtonCount() && w->ToolBar1->HotButton() != button->Index(); ++i) {
        const int before = w->ToolBar1->HotButton();
        RealKey(w->ToolBar1, before < button->Index() ? VK_RIGHT : VK_LEFT);
        if (w->ToolBar1->HotButton() == before) break;
    }
    return w->ToolBar1->HotButton() == button->Index();
}

TEST_F(StatisticsKeyboardWalk, EveryEntryOf打印And设置IsReachedFromTheKeyboard) {
    StartWithRows();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    for (int action : {401, 402, 403, 501, 502, 503, 504, 505, 506}) {
        SCOPED_TRACE(action);
        User.Form([&](TCustomForm* form) {
            auto* w = dynamic_cast<TStatisticsWindow*>(form);
            EXPECT_NE(w, nullptr);
            if (!w) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(w));
            RealKey('Q', TShiftState{ssCtrl}); // 查询
            EXPECT_FALSE(w->ResultEmpty()) << "Ctrl+Q listed no rows";
            for (TToolButton* button : {w->tbPrint, w->tbSet}) {
                const std::vector<String> entries = EntriesOf(button);
                if (entries.empty()) continue;
                SCOPED_TRACE(button->Caption());
                // Down opens the menu with every entry; each chosen there runs.
                for (const String& entry : entries) {
                    SCOPED_TRACE(entry);
                    if (!ReachByKeyboard(w, button)) {
                        ADD_FAILURE() << "the keyboard does not reach " << button->Caption() << " (focus on "
                                      << (w->ActiveControl() ? w->ActiveControl()->Name() : String("nothing"))
                                      << ", hot button " << w->ToolBar1->HotButton() << ")";
                        break;
                    }
                    const size_t asked = User.Requests().size();
                    User.MenuItem(entry);
                    String opened;
                    // The window the entry opens (a report preview, the grid preview, the designer).
                    User.Form([&opened](TCustomForm* shown) {
                        opened = shown->ClassName();
                        if (dynamic_cast<TvrPreviewForm*>(shown)) return BuildAndClosePreview()(shown);
                        return static_cast<int>(mrCancel);
                    });
                    RealKey(w->ToolBar1, VK_DOWN);
                    if (User.Requests().size() <= asked) {
                        ADD_FAILURE() << "Down opened no menu";
                        break;
                    }
                    const TInteractionRequest& menu = User.Requests()[asked];
                    EXPECT_EQ(menu.Kind, TInteractionKind::PopupMenu);
                    EXPECT_EQ(menu.Items, entries);
                    // The grid's own print shows in the grid preview, beside the window.
                    TPreviewFormGx* gridPreview = SharedPreviewForm();
                    if (opened.empty() && gridPreview && WaitFor([gridPreview] { return gridPreview->Visible(); })) {
                        opened = gridPreview->ClassName();
                        RealClick(gridPreview->tbClose);
                        EXPECT_TRUE(WaitFor([gridPreview] { return !gridPreview->Visible(); }));
                        EXPECT_TRUE(AwaitWindow(w));
                    }
                    EXPECT_FALSE(opened.empty()) << "nothing opened";
                    User.Clear();
                }
            }
            WalkShot("statistics_keyboard_" + IntToStr(action));
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action);
    }
}

} // namespace
