// One key press asks one question, whatever closes it. Every list window walked on a real display
// with a window manager (Xvfb and openbox, started by the test): a row clicked in its grid, Del
// pressed with the real keyboard, the question shown in the toolkit's real box and closed with a
// real Esc; then Ctrl+E, its edit dialog (or the empty list's message) closed with Esc too. Each
// key opened exactly one window, and nothing was deleted.
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"

#include "app/registers/ListWindow.h"

#include "app/core/DataDm.h"
#include "grid/DBGridGx.h"
#include "app/core/uFrmMain.h"
#include "gui/ActnList.h"
#include "gui/DialogWatch.h"
#include "gui/Interaction.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <vector>

namespace {

// Plays the user on whatever a key opens: a message box is shown for real and closed by a real
// Esc, a modal form (an edit dialog) is closed by a real Esc as well. Records what was opened.
class TEscapeCloses : public TInteractionResponder {
public:
    std::vector<TInteractionRequest> Opened;
    bool EscapeLeftAFormOpen = false;

    TInteractionAnswer Respond(const TInteractionRequest& request) override {
        Opened.push_back(request);
        TInteractionAnswer answer;
        // A key asking again and again would never end: the rest is cancelled.
        if (Opened.size() > 6) {
            answer.Result = request.Kind == TInteractionKind::ModalForm ? static_cast<int>(mrCancel) : IDCANCEL;
            return answer;
        }
        if (request.Kind == TInteractionKind::MessageBox) {
            WatchToolkitDialog(
                [](const TToolkitDialog& box) {
                    RealKey(box, VK_ESCAPE);
                    return false; // a box Esc did not close is rejected
                },
                String(), WalkDeadlineMs);
            TInteractionResponder* self = Interaction::SetResponder(nullptr);
            answer = Interaction::Ask(request);
            Interaction::SetResponder(self);
            return answer;
        }
        if (request.Kind == TInteractionKind::ModalForm) {
            answer.FormHandler = [this](TCustomForm* form) {
                EXPECT_TRUE(AwaitWindow(form));
                RealKey(VK_ESCAPE);
                if (form->ModalResult() != mrNone) return static_cast<int>(mrNone);
                EscapeLeftAFormOpen = true;
                return static_cast<int>(mrCancel);
            };
        }
        return answer;
    }
    String Texts() const {
        String all;
        for (const TInteractionRequest& r : Opened)
            all += "[" + InteractionKindName(r.Kind) + " " + (r.Kind == TInteractionKind::ModalForm ? r.Caption : r.Text) + "]";
        return all;
    }
};

class OneQuestionPerKeyWalk : public FeesWalk {
protected:
    // The seeded registers with a row in the site registers and a shared meter too.
    void StartWithRows() {
        StartSeeded();
        if (HasFatalFailure()) return;
        dmData->RunSQL("insert into T_BJinfo (F_code, F_type, F_area, F_FZRemp) values ('000001', '保洁', '东区', '张三')");
        dmData->RunSQL("insert into T_XLinfo (F_code, F_DSRemp, F_type, F_area) values ('000001', '李四', '巡逻', '东区')");
        dmData->RunSQL("insert into T_YJinfo (F_code, F_YZcode, F_YZname) values ('001', 'A101', '业主1')");
        dmData->RunSQL("insert into t_GTinfo (F_code, F_name, F_type, F_amount, F_XQname) values ('G01', '1号楼水表', "
                       "'水费', 0, '阳光小区')");
    }
    static int RowsOf(const String& table) { return StrToIntDef(Read("select count(*) from " + table), -1); }
};

TEST_F(OneQuestionPerKeyWalk, DelAndCtrlEClosedByEscAskOnceAndDeleteNothing) {
    StartWithRows();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    struct TWindow {
        int Action;
        bool EditsInItself; // 修改 opens the window's own edit panel, no dialog
    };
    const TWindow windows[] = {{201, true},  {203, false}, {204, false}, {205, false}, {206, false},
                               {207, false}, {208, false}, {301, false}, {303, false}, {305, false},
                               {306, false}, {307, false}, {308, false}, {309, false}};
    for (const auto& [action, editsInItself] : windows) {
        SCOPED_TRACE(action);
        User.Form([&, action = action, editsInItself = editsInItself](TCustomForm* form) {
            auto* list = dynamic_cast<TListWindow*>(form);
            EXPECT_NE(list, nullptr);
            if (!list) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(list));
            const String table = list->Spec().Table;
            const int rows = RowsOf(table);
            const bool listed = !list->ListEmpty();
            // A row clicked: the grid has the keyboard.
            TDBGridGx* grid = list->DBGridGx1;
            const TRect cell = grid->CellScreenRect(grid->FixedColsCount(), grid->FixedRowsCount());
            RealClick(grid, cell.Left + 4, (cell.Top + cell.Bottom) / 2);
            EXPECT_TRUE(grid->Focused());

            const bool deletes = listed && list->tbDel && list->tbDel->Visible() && list->tbDel->Enabled();
            {
                TEscapeCloses user;
                TInteractionScope scope(user);
                RealKey(grid, VK_DELETE);
                EXPECT_EQ(user.Opened.size(), deletes ? 1u : 0u) << user.Texts();
                if (deletes && !user.Opened.empty()) {
                    EXPECT_EQ(user.Opened[0].Kind, TInteractionKind::MessageBox);
                    EXPECT_TRUE(StartsStr("真的要删除", user.Opened[0].Text)) << user.Texts();
                }
            }
            EXPECT_EQ(RowsOf(table), rows);

            const bool edits = list->tbEdit && list->tbEdit->Visible() && list->tbEdit->Enabled() &&
                               !(editsInItself && listed);
            if (!grid->Focused()) RealClick(grid, cell.Left + 4, (cell.Top + cell.Bottom) / 2);
            {
                TEscapeCloses user;
                TInteractionScope scope(user);
                RealKey(grid, 'E', TShiftState{ssCtrl});
                EXPECT_EQ(user.Opened.size(), edits ? 1u : 0u) << user.Texts();
                EXPECT_FALSE(user.EscapeLeftAFormOpen) << user.Texts();
                if (edits && !listed && !user.Opened.empty()) {
                    EXPECT_EQ(user.Opened[0].Text, MsgNothingToEdit);
                }
            }
            EXPECT_EQ(RowsOf(table), rows);
            WalkShot("one_question_" + IntToStr(action));
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action);
        EXPECT_EQ(User.Pending(), 0);
    }
}

} // namespace
