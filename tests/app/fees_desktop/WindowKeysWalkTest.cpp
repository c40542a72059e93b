// Windows worked with the real keyboard and mouse on a real display with a window manager (Xvfb
// and openbox, started by the test), on a fresh database: the fee-item dialog opens on 名称 with
// the charging cycles to choose from; Esc closes 公司信息资料; 备份 without a backup folder says
// that one must be chosen; in the meter dialog Ctrl+A in a text box selects its text while Ctrl+A
// on the household list opens the picker, whose 确定 adds the house chosen.
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"

#include "app/core/DataBackup.h"
#include "app/core/DataDm.h"
#include "app/core/uFrmDataBack.h"
#include "app/core/uFrmMain.h"
#include "app/core/uFrmUserInfo.h"
#include "app/fees/uDLGgtcltXZ.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"
#include "app/registers/uFrmFYinfoEdit.h"
#include "app/registers/uFrmFYinfoGL.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/StdCtrls.h"

namespace {

class WindowKeysWalk : public FeesWalk {
protected:
    // The next modal form, played once the window manager shows it and it is active.
    template <class T> void NextForm(std::function<void(T*)> play, TStepPlace where = TStepPlace::current()) {
        User.Form([play, where](TCustomForm* form) {
            T* window = dynamic_cast<T*>(form);
            EXPECT_NE(window, nullptr) << form->ClassName();
            if (!window) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(window, true, where));
            play(window);
            return static_cast<int>(window->ModalResult() != mrNone ? mrNone : mrCancel);
        });
    }
    // Runs the action with its window played.
    template <class T>
    void RunAction(int action, std::function<void(T*)> play, TStepPlace where = TStepPlace::current()) {
        NextForm<T>(std::move(play), where);
        ClickDesktopButton(action, where);
        EXPECT_EQ(User.Pending(), 0);
    }
};

TEST_F(WindowKeysWalk, TheFeeItemDialogOpensOnItsNameWithTheChargingCycles) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    RunAction<TfrmFYinfoGL>(207, [&](TfrmFYinfoGL*) {
        NextForm<TfrmFYinfoEdit>([](TfrmFYinfoEdit* dialog) {
            EXPECT_EQ(dialog->ActiveControl(), dialog->edtName);
            RealType(dialog->edtName, "绿化费");
            EXPECT_EQ(dialog->edtName->Text(), "绿化费");
            TComboBox* cycles = dialog->cbbSFcycle;
            RealClick(cycles, cycles->Width() - 8, cycles->Height() / 2); // its arrow
            // The list opens a moment after the click has been handled.
            EXPECT_TRUE(Await("the list of 收费周期 to drop down", [&] { return cycles->DroppedDown(); }));
            WalkShot("fee_item_cycles");
            RealKey(VK_ESCAPE); // the drop-down closes
            std::vector<String> offered;
            for (int i = 0; i < cycles->Items()->Count(); ++i)
                offered.push_back(cycles->Items()->Strings(i));
            EXPECT_EQ(offered, (std::vector<String>{"每月", "每季度", "每半年", "每年"}));
            RealKey(VK_ESCAPE);
            EXPECT_EQ(dialog->ModalResult(), mrCancel);
        });
        RealKey('A', TShiftState{ssCtrl}); // 新增
    });
    EXPECT_EQ(Read("select count(*) from T_FYinfo where F_name = '绿化费'"), "0");
}

TEST_F(WindowKeysWalk, EscClosesTheCompanyInformation) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    RunAction<TFrmUserInfo>(101, [](TFrmUserInfo* window) {
        RealKey(VK_ESCAPE);
        EXPECT_EQ(window->ModalResult(), mrCancel);
    });
}

TEST_F(WindowKeysWalk, BackupWithoutAFolderAsksForOneFirst) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    RunAction<TFrmDataBack>(104, [&](TFrmDataBack* window) {
        EXPECT_EQ(window->edtBackPath->Text(), "");
        User.Answer(IDOK);
        RealClick(window->btnBackup);
        ASSERT_FALSE(User.Requests().empty());
        EXPECT_EQ(User.Requests().back().Text, MsgNoBackupFolder);
        RealClick(window->btnClose);
    });
}

TEST_F(WindowKeysWalk, CtrlASelectsTheTextOfABoxAndPicksAHouseFromTheList) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    RunAction<TfrmGTFYinfoGL>(208, [&](TfrmGTFYinfoGL*) {
        NextForm<TfrmGTFYinfoEdit>([&](TfrmGTFYinfoEdit* dialog) {
            RealClick(dialog->edtName);
            RealType(dialog->edtName, "yy");
            const size_t asked = User.Requests().size();
            RealKey(dialog->edtName, 'A', TShiftState{ssCtrl});
            EXPECT_EQ(User.Requests().size(), asked); // no picker
            EXPECT_EQ(dialog->edtName->SelLength(), 2);
            RealType(dialog->edtName, "z");
            EXPECT_EQ(dialog->edtName->Text(), "z");

            // On the household list Ctrl+A is 新增: the picker, whose 确定 adds the house clicked.
            String picked;
            NextForm<TDLGgtcltXZ>([&picked](TDLGgtcltXZ* picker) {
                TDBGridGx* grid = picker->DBGridGx1;
                const TRect second = grid->CellScreenRect(grid->FixedColsCount(), grid->FixedRowsCount() + 1);
                RealClick(grid, second.Left + 4, (second.Top + second.Bottom) / 2);
                picked = picker->QryTable->FieldByName("F_code")->AsString();
                RealClick(picker->BitBtn1);
                EXPECT_EQ(picker->ModalResult(), mrOk);
            });
            RealClick(dialog->DBGridGx2);
            RealKey(dialog->DBGridGx2, 'A', TShiftState{ssCtrl});
            TADOQuery* households = dialog->Register()->QryDetail;
            EXPECT_EQ(households->RecordCount(), 1);
            EXPECT_FALSE(picked.empty());
            if (households->RecordCount() == 1) {
                EXPECT_EQ(households->FieldByName("F_FZcode")->AsString(), picked);
            }
            WalkShot("meter_household_picked");
            RealKey(VK_ESCAPE);
        });
        RealKey('A', TShiftState{ssCtrl}); // 新增
    });
}

} // namespace
