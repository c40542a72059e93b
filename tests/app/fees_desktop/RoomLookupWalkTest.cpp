// A room code typed into 房间编号 of 住户报修记录 - 新增 and 用户预收款管理记录 - 新增 on a real
// display with a window manager (Xvfb and openbox, started by the test), as a new user on the
// seeded database: Tab or Enter takes the house of the code (estate, building and owner shown, a
// repair saved for that house);
// a code that several houses share opens the house picker, where 门牌编号 typed and 查询 list the
// houses of that code in every building, with none chosen in the tree.
#include "app/RegisterSeed.h"
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"

#include "app/fees/uFrmCltBXedit.h"
#include "app/registers/ListWindow.h"
#include "app/registers/uDLGfcinfoCX.h"

#include "app/core/DataDm.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/StrUtils.h"

#include <algorithm>

namespace {

class RoomLookupWalk : public FeesWalk {
protected:
    void StartWithHouses() {
        if (!RealInputAvailable()) FAIL() << RealInputProblem();
        StartSeeded();
        if (HasFatalFailure()) return;
        // One house of its own code, and a code two houses of different buildings share.
        for (const char* row : {"'阳光小区', '3号楼', '3-101', '赵六', '已入住'", "'阳光小区', '1号楼', '9-909', '钱七', '已销售'",
                                "'翠湖花园', '2号楼', '9-909', '孙八', '已销售'"})
            ASSERT_TRUE(dmData->RunSQL(
                String("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_curStatus) values (") + row + ")"));
        House = StrToInt(Read("select F_ID from T_FCinfo where F_code = '3-101'"));
    }
    // Opens the list window of the action and its 新增 from the tool bar, 连续新增 unticked; look
    // plays the dialog and closes it (确定 or 取消).
    void OnNewRecord(int action, const std::function<void(TEditDialog*)>& look) {
        User.Form([&](TCustomForm* form) {
            auto* list = dynamic_cast<TListWindow*>(form);
            EXPECT_NE(list, nullptr);
            if (!list) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(list));
            User.Form([&](TCustomForm* inner) {
                auto* d = dynamic_cast<TEditDialog*>(inner);
                EXPECT_NE(d, nullptr);
                if (!d) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(d));
                RealClick(d->CheckBox1, 6, d->CheckBox1->Height() / 2); // 连续新增 off
                look(d);
                return static_cast<int>(d->ModalResult());
            });
            RealClick(list->tbNew);
            RealClick(list->tbExit);
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action);
    }
    void OnNewRepair(const std::function<void(TEditDialog*)>& look) { OnNewRecord(307, look); }
    // A text box of the dialog by its component name.
    static TEdit* Box(TEditDialog* d, const char* name) {
        auto* box = dynamic_cast<TEdit*>(d->FindComponent(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    // The house boxes as the dialog shows them: 房间编号|小区名称|楼 幢 号|业主姓名.
    static String HouseShown(TEditDialog* d) {
        String shown;
        for (const char* name : {"edtFZcode", "edtXQname", "edtLDcode", "edtFZname"})
            if (TEdit* box = Box(d, name)) shown += (shown.empty() ? "" : "|") + box->Text();
        return shown;
    }
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
    int House = 0;
};

// The record dialogs that belong to a house share the lookup: a repair (saved, so the record
// holds the house) and a prepayment (cancelled).
TEST_F(RoomLookupWalk, TabOrEnterInTheRoomBoxTakesTheHouseOfTheTypedCode) {
    StartWithHouses();
    if (HasFatalFailure()) return;
    struct TCase {
        const char* Name;
        int Action;
        Word Key;
        bool Save;
    };
    const TCase cases[] = {
        {"repair Tab", 307, VK_TAB, true},
        {"repair Enter", 307, VK_RETURN, true},
        {"prepayment Tab", 305, VK_TAB, false},
        {"prepayment Enter", 305, VK_RETURN, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        OnNewRecord(c.Action, [&](TEditDialog* d) {
            TEdit* room = Box(d, "edtFZcode");
            TEdit* owner = Box(d, "edtFZname");
            if (!room || !owner) return;
            ASSERT_TRUE(RealClickToFocus(room));
            RealType(room, "3-101");
            RealKey(room, c.Key);
            EXPECT_TRUE(Await("the house of 3-101 to be shown", [owner] { return !owner->Text().empty(); }));
            EXPECT_EQ(HouseShown(d), "3-101|阳光小区|3号楼|赵六");
            EXPECT_NE(d->ActiveControl(), room) << "the focus stays in 房间编号";
            WalkShot(ReplaceStr(String("room_lookup_") + c.Name, " ", "_"));
            RealClick(c.Save ? d->Button1 : d->Button2);
        });
    }
    EXPECT_EQ(User.Pending(), 0);
    const String room = "3-101|阳光小区|3号楼|赵六|" + IntToStr(House);
    EXPECT_EQ(Read("select F_FZcode, F_XQname, F_LDcode, F_FZname, F_mainID from t_ZHBX order by F_ID"),
              room + "|" + room);
}

TEST_F(RoomLookupWalk, ASharedCodeOpensThePickerWhichFindsTheRoomInEveryBuilding) {
    StartWithHouses();
    if (HasFatalFailure()) return;
    std::vector<String> listed;
    OnNewRepair([&](TEditDialog* dialog) {
        auto* d = dynamic_cast<TfrmCltBXedit*>(dialog);
        ASSERT_NE(d, nullptr);
        User.Form([&](TCustomForm* form) {
            auto* picker = dynamic_cast<TDLGfcinfoCX*>(form);
            EXPECT_NE(picker, nullptr);
            if (!picker) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(picker));
            EXPECT_EQ(picker->tvTree->Selected(), nullptr);
            // 门牌编号 typed and 查询 clicked, no estate or building chosen in the tree.
            RealClick(picker->edtCode);
            RealType(picker->edtCode, "9-909");
            RealClick(picker->BitBtn3);
            Await("the houses of 9-909 to be listed",
                  [picker] { return picker->QryTable->Active() && picker->QryTable->RecordCount() == 2; });
            for (TADOQuery* q = picker->QryTable; q->Active() && !q->Eof(); q->Next())
                listed.push_back(q->FieldByName("F_XQname")->AsString() + " " + q->FieldByName("F_LDcode")->AsString() +
                                 " " + q->FieldByName("F_code")->AsString());
            WalkShot("room_lookup_picker");
            // The house of the second estate clicked in the list, then 确定.
            ClickCellShowing(picker->DBGridGx1, seed::EstateB);
            EXPECT_EQ(picker->QryTable->FieldByName("F_XQname")->AsString(), seed::EstateB);
            RealClick(picker->BitBtn1);
            return static_cast<int>(mrNone);
        });
        ASSERT_TRUE(RealClickToFocus(d->edtFZcode));
        RealType(d->edtFZcode, "9-909");
        RealKey(d->edtFZcode, VK_RETURN);
        EXPECT_TRUE(Await("the house chosen to be shown", [d] { return !d->edtFZname->Text().empty(); }));
        EXPECT_EQ(HouseShown(d), "9-909|翠湖花园|2号楼|孙八");
        RealClick(d->Button2);
    });
    EXPECT_EQ(User.Pending(), 0);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<String>{"翠湖花园 2号楼 9-909", "阳光小区 1号楼 9-909"}));
}

} // namespace
