// What the 备注 columns show and what a damaged table says, walked on a real display with a window
// manager (Xvfb and openbox, started by the test): in 收取物业费 and in 公摊表选择 (from 生成公摊费's
// meter button) a memo shows its text, not "(memo)"; and 收取物业费 over a fee table with a damaged
// page says so once when a house is found (its rows were read twice, each time telling it).
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "DamagedDatabase.h"
#include "FeesWalkFixture.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/fees/uDLGgtbXZ.h"
#include "app/fees/uFrmGTFYscEdit.h"
#include "app/fees/uFrmGTFYscgl.h"
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/Accessibility.h"
#include "gui/Buttons.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"

namespace {

const String FeeMemo = "三月份物业费（含电梯）";
const String HouseholdMemo = "一楼商铺，按两户分摊";

class MemoAndDamageWalk : public FeesWalk {
protected:
    // 收取物业费 opened from the main window, active, handed to play, then closed with 退出.
    void AtTheCounter(const std::function<void(TfrmWuyeFYjsgl*)>& play,
                      TStepPlace where = TStepPlace::current()) {
        OnActionWindow<TfrmWuyeFYjsgl>(
            304,
            [&](TfrmWuyeFYjsgl* w) {
                play(w);
                RealClick(w->Button6);
            },
            where);
    }
    // The estate chosen from its list with the arrow key (one choice: the houses are found once),
    // and the wait until the search has run.
    static void ChooseEstate(TfrmWuyeFYjsgl* w) {
        ASSERT_TRUE(RealClickToFocus(w->cbbXQname)) << "小区名称 did not take the keyboard";
        if (!Await("小区名称 to list the estates", [w] { return w->cbbXQname->Items()->Count() > 0; }))
            return;
        RealKey(w->cbbXQname, VK_DOWN);
        Await("the houses of the estate to be searched", [w] { return w->QryTable->Active(); });
    }
    // What the grid shows in the field's column on its current row.
    static String Shown(TDBGridGx* grid, const String& field) {
        TColumnGx* column = grid->ColumnByFieldName(field);
        return column ? column->CurrentCellText() : "(no column " + field + ")";
    }
    TClockOverride Clock{EncodeDate(2027, 6, 5) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(MemoAndDamageWalk, TheFeeRowsMemoShowsItsText) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, F_SFname, F_amount, "
                   "F_price, F_totalPrice, F_memo1) values (1, '" + seed::EstateA + "', '" + seed::RoomCode(0) +
                   "', '2027-06-30', '按自定义', '物业费', 1, 100.5, 100.5, '" + FeeMemo + "')");
    AtTheCounter([&](TfrmWuyeFYjsgl* w) {
        ChooseEstate(w);
        ASSERT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), 1);
        if (!Await("house 1's fee row",
                   [w] { return w->QryTable1->Active() && w->QryTable1->RecordCount() == 1; }))
            return;
        EXPECT_EQ(Shown(w->DBGridGx2, "F_memo1"), FeeMemo);
        // The grid scrolled to its last column, 备注, to be seen.
        RealClick(w->DBGridGx2, 200, 28);
        for (int i = 0; i < 12; ++i)
            RealKey(w->DBGridGx2, VK_RIGHT);
        if (!Await("the grid to show a cell with the memo's text",
                   [w] { return AccessibleTree(w->DBGridGx2).Find("cell", FeeMemo) != nullptr; }))
            return;
        WalkShot("memo_collection");
    });
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(MemoAndDamageWalk, TheSharedMetersHouseholdsShowTheirMemos) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    dmData->RunSQL("insert into t_GTinfo (F_code, F_name, F_type, F_amount, F_XQname) values ('M9', '九号楼水表', "
                   "'水费', 100, '" + seed::EstateA + "')");
    dmData->RunSQL("insert into t_GTdetail (F_code, F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_memo1) "
                   "select 'M9', F_ID, F_XQname, F_LDcode, F_code, F_FZname, '" + HouseholdMemo +
                   "' from T_FCinfo where F_ID = 1");
    String shown;
    User.Form([&](TCustomForm* list) {
        auto* shared = dynamic_cast<TfrmGTFYscgl*>(list);
        EXPECT_NE(shared, nullptr);
        if (!shared) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(shared));
        User.Form([&](TCustomForm* form) {
            auto* dialog = dynamic_cast<TfrmGTFYscEdit*>(form);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog));
            User.Form([&](TCustomForm* inner) {
                auto* picker = dynamic_cast<TDLGgtbXZ*>(inner);
                EXPECT_NE(picker, nullptr);
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(picker));
                Await("公摊表选择 to list the households", [picker] {
                    return picker->QryHouseholds->Active() && !picker->QryHouseholds->IsEmpty();
                });
                shown = Shown(picker->DBGridGx2, "F_memo1");
                WalkShot("memo_shared_meter_picker");
                RealClick(picker->BitBtn2); // 关闭
                return static_cast<int>(mrNone);
            });
            RealClick(dialog->sbFind);
            return static_cast<int>(mrCancel);
        });
        RealClick(shared->tbNew);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(309);
    EXPECT_EQ(shown, HouseholdMemo);
    EXPECT_EQ(User.Pending(), 0);
}

TEST_F(MemoAndDamageWalk, ADamagedFeeTableIsToldOnceWhenAHouseIsFound) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    // Rows enough that the table's first page is not its only one.
    for (int i = 0; i < 200; ++i)
        dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_SFname, F_totalPrice, F_memo1) values (1, '" +
                       seed::EstateA + "', '物业费', 1, '" + String(200, 'x') + "')");
    const String file = Prog() + "data/wuyegl.mdb";
    dmData->ADOcnn()->Close();
    ASSERT_TRUE(DamageTablePage(file, DatabasePassword, "T_wyFYrec"));
    dmData->ADOcnn()->Open();
    AtTheCounter([&](TfrmWuyeFYjsgl* w) {
        User.Answer(IDOK).Answer(IDOK); // room for a second telling, which must not come
        ChooseEstate(w);
        // Told while the arrow key was handled: a second telling would have come before it returned.
        if (!Await("the damage to be told", [this] { return !MessageTexts().empty(); })) return;
        WalkShot("damaged_fee_rows");
        EXPECT_FALSE(w->QryTable1->Active());
    });
    EXPECT_EQ(MessageTexts(), std::vector<String>{"打开失败：" + MsgCauseDamaged});
    EXPECT_EQ(User.Pending(), 1);
}

} // namespace
