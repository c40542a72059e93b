// Lists that could not be read, walked on a real display with a window manager (Xvfb and openbox,
// started by the test): the program works on a database of the tests' server through a relay
// (tests/PgRelay.h), which ends the station's session and refuses new ones while the server is to
// be away, and takes them again when it is back. What could not be read is never shown as an
// answer:
//   - 预收款管理 and 交费收款单查询 opened while the server is away, and a 查询 that fails, show
//     their lists saying that they were not read and no totals (not 合计 0); 修改 and 导出 say that
//     the list was not read, and no workbook is written;
//   - 预收款管理's side list of estates says that they were not read, and 刷新列表 reads them once
//     the server is back, as 查询 reads the list;
//   - the house pickers (房屋信息选择 of a deposit, and of a shared meter) say in their lists that
//     the houses were not read, one box telling why however many keys are typed into a filter box,
//     and list the houses once the server is back.
// Every box is asserted whole. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"

#include "PgRelay.h"
#include "app/AppTestServer.h"
#include "app/RegisterSeed.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/ListNotRead.h"
#include "app/fees/uDLGgtcltXZ.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYyskEdit.h"
#include "app/fees/uFrmWYyskGL.h"
#include "app/registers/RegisterStatement.h"
#include "app/registers/uDLGfcinfoCX.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"

#include <functional>
#include <memory>

namespace {

// What a reading tells while the server cannot be reached.
const String UnreachedOpening = "打开失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone;

class UnreadListsWalk : public FeesWalk {
protected:
    void TearDown() override {
        // The start's data module, owned by the application, goes before the relay and its
        // database.
        FeesWalk::TearDown();
        delete dmData;
        Relay.reset();
        Database.reset();
    }

    // The program on a database of its own on the tests' server, through the relay.
    void StartOnServer(TStepPlace where = TStepPlace::current()) {
        Database = std::make_unique<TPgTestDatabase>(AppTestServer().NewDatabase());
        Relay = std::make_unique<TPgRelay>(Database->ConnInfo());
        TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, Relay->ConnInfo());
        StartSeeded(where);
    }
    // The station's session ended and new ones refused: the server cannot be reached.
    void ServerAway() {
        Relay->SetRefusing(true);
        TPgTestServer::Psql(Database->ConnInfo(),
                            "select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = "
                            "current_database() and pid <> pg_backend_pid();");
    }
    void ServerBack() { Relay->SetRefusing(false); }

    // The boxes shown since the mark.
    std::vector<String> ToldSince(size_t mark) const {
        const std::vector<String> all = MessageTexts();
        return std::vector<String>(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())),
                                   all.end());
    }
    // What a grid's footer shows under the column of the field.
    static String Footer(TDBGridGx* grid, const String& field) {
        return grid->FooterValueText(0, grid->ColumnByFieldName(field));
    }
    // The texts of a list view's second column, top to bottom.
    static std::vector<String> Values(TListView* list) {
        std::vector<String> values;
        for (int i = 0; i < list->ItemCount(); ++i)
            values.push_back(list->Items(i)->SubItems()->Strings(0));
        return values;
    }
    // The workbooks an export of the title would write now (the clock stands still), in the
    // temporary folder that tests running beside this one write their exports into too.
    static size_t Workbooks(const String& title) {
        return FindFiles(GetTempDir(), title + FormatDateTime("-yyyymmdd-hhnnss", Now()) + "*.xlsx").size();
    }

    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
    std::unique_ptr<TPgTestDatabase> Database;
    std::unique_ptr<TPgRelay> Relay;
};

// 预收款管理 opened while the server is away: the list and its side list of estates say that they
// were not read, 合计 shows no figure, 修改 and 导出 say the list was not read. Once the server is
// back, 查询 reads the list with its total and the estates; a grouping chosen while it is away is
// read with 刷新列表, or with its row saying so chosen, once it is back. 交费收款单查询 opened while
// the server is away shows no totals; its 查询 fails and the list says so; 导出 writes nothing.
TEST_F(UnreadListsWalk, AListThatCouldNotBeReadShowsNoTotalAndIsNotActedOn) {
    StartOnServer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        dmData->RunSQL("insert into T_YSKrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFdate, "
                       "F_price, F_OperFlag) values (7, '" +
                       seed::EstateA + "', '1号楼', '102', '业主7', '2026-03-10', 50, 1)"));
    ServerAway();
    size_t mark = MessageTexts().size();
    User.Answer(IDOK); // the opening's readings failed
    User.Form([&](TCustomForm* form) {
        auto* list = dynamic_cast<TfrmWYyskGL*>(form);
        EXPECT_NE(list, nullptr) << form->ClassName();
        if (!list) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(list));
        EXPECT_GE(ShownRowWith(list->DBGridGx1, {MsgListUnread}), 0);
        EXPECT_EQ(Footer(list->DBGridGx1, "F_price"), "") << "no 合计 0";
        EXPECT_EQ(Footer(list->DBGridGx1, "F_XQname"), "合  计");
        EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：" + MsgListUnread);
        EXPECT_EQ(Values(list->vleList), (std::vector<String>{"全部", MsgListUnread}));
        WalkShot("unread_prepayments");
        User.Answer(IDOK);
        RealClick(list->tbEdit);
        User.Answer(IDOK);
        RealClick(list->ToolButton1); // 导出
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(Workbooks(list->Spec().ExcelTitle), 0u) << "no workbook of titles alone";

        // Once the server is back, 查询 reads the list and the estates that could not be read.
        ServerBack();
        RealClick(list->sbFind); // 查询
        Await("the list and the estates to be read", [list] {
            return list->QryTable->Active() &&
                   Values(list->vleList) == std::vector<String>{"全部", seed::EstateA, seed::EstateB};
        });
        EXPECT_GE(ShownRowWith(list->DBGridGx1, {"102", "业主7"}), 0);
        EXPECT_EQ(Footer(list->DBGridGx1, "F_price"), "￥50.00");
        EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：1");
        WalkShot("unread_prepayments_read_again");

        // Another grouping chosen while the server is away: neither the list nor the values are
        // read, told once; 刷新列表, or the row that says so chosen, reads them once it is back.
        const struct {
            const char* Name;
            String Grouping;
            std::function<void()> Ask;
            std::vector<String> Read;
        } asks[] = {
            {"刷新列表", "业主姓名", [list] { RealClick(list->Button1); }, {"全部", "业主7"}},
            {"the row saying so chosen",
             "经 手 人",
             [list] {
                 EXPECT_TRUE(RealClickToFocus(list->vleList));
                 RealKey(list->vleList, VK_DOWN);
             },
             {"全部"}},
        };
        for (const auto& ask : asks) {
            SCOPED_TRACE(ask.Name);
            ServerAway();
            User.Answer(IDOK);
            // The next grouping chosen in the drop-down the click opens.
            RealClick(list->cbbListType);
            Await("the groupings to drop down", [] { return PopupShown(); });
            RealKey(VK_DOWN);
            RealKey(VK_RETURN);
            Await("the side list not to be read", [list] {
                return Values(list->vleList) == std::vector<String>{"全部", MsgListUnread};
            });
            EXPECT_EQ(list->vleList->Column(1)->Caption(), ask.Grouping);
            EXPECT_EQ(User.Pending(), 0);
            ServerBack();
            ask.Ask();
            Await("the side list to be read", [&] { return Values(list->vleList) == ask.Read; });
            EXPECT_EQ(list->vleList->ItemIndex(), 0) << "全部 chosen";
        }
        Await("the list to be read", [list] { return list->QryTable->Active(); });
        EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：1");
        RealClick(list->tbExit);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(305);
    EXPECT_EQ(ToldSince(mark), (std::vector<String>{UnreachedOpening, MsgListNotRead, MsgListNotRead,
                                                    UnreachedOpening, UnreachedOpening}))
        << "the opening, 修改, 导出 and the two groupings";

    ServerAway();
    mark = MessageTexts().size();
    User.Answer(IDOK); // the opening's readings failed
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmJFSKbillTJ*>(form);
        EXPECT_NE(w, nullptr) << form->ClassName();
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        for (const char* field : {"F_XDnum", "F_FKprice", "F_YHprice", "F_YSprice"})
            EXPECT_EQ(Footer(w->DBGridGx1, field), "") << field << ": nothing read, no 合计 0";
        User.Answer(IDOK);
        RealClick(w->tbQuery);
        EXPECT_GE(ShownRowWith(w->DBGridGx1, {MsgListUnread}), 0);
        for (const char* field : {"F_XDnum", "F_FKprice", "F_YHprice", "F_YSprice"})
            EXPECT_EQ(Footer(w->DBGridGx1, field), "") << field;
        EXPECT_EQ(Footer(w->DBGridGx2, "F_totalPrice"), "") << "the receipt's rows";
        WalkShot("unread_receipts");
        User.Answer(IDOK);
        RealClick(w->tbExpert); // 导出
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(Workbooks(w->Member().ExcelTitle), 0u) << "no workbook of titles alone";
        RealClick(w->tbExit);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(402);
    EXPECT_EQ(ToldSince(mark), (std::vector<String>{UnreachedOpening, UnreachedOpening, MsgListNotRead}))
        << "the opening, 查询 and 导出";
    ServerBack();
}

// The house picker of a deposit opened while the server is away (one box), its 查询 clicked (one
// box): the list says that the houses were not read; typing into 门牌编号 tells nothing more. Once
// the server is back, 查询 reads the estates' tree again and lists the houses. The household
// picker of a shared meter, open when the server goes away: typing into 楼幢号 tells one box, the
// list says that it was not read; once the server is back the next key lists the houses.
TEST_F(UnreadListsWalk, APickerThatCouldNotReadItsHousesSaysSoInOneBox) {
    StartOnServer();
    if (HasFatalFailure()) return;
    size_t mark = 0;
    OnActionWindow<TfrmWYyskGL>(305, [&](TfrmWYyskGL* list) {
        User.Form([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmWYyskEdit*>(form);
            EXPECT_NE(d, nullptr) << form->ClassName();
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d));
            // Opened while the server is away: the estates of its tree are not read.
            ServerAway();
            mark = MessageTexts().size();
            User.Answer(IDOK);
            User.Form([&](TCustomForm* form) {
                auto* picker = dynamic_cast<TDLGfcinfoCX*>(form);
                EXPECT_NE(picker, nullptr) << form->ClassName();
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(picker));
                User.Answer(IDOK);
                RealClick(picker->BitBtn3); // 查询
                EXPECT_GE(ShownRowWith(picker->DBGridGx1, {MsgListUnread}), 0);
                EXPECT_TRUE(RealClickToFocus(picker->edtCode));
                RealType(picker->edtCode, "10");
                Await("门牌编号 to hold what was typed",
                      [picker] { return picker->edtCode->Text() == "10"; });
                EXPECT_GE(ShownRowWith(picker->DBGridGx1, {MsgListUnread}), 0);
                WalkShot("unread_house_picker");
                ServerBack();
                RealClick(picker->BitBtn3);
                Await("the houses to be listed",
                      [picker] { return picker->QryTable->Active() && !picker->QryTable->IsEmpty(); });
                EXPECT_EQ(picker->tvTree->Items()->Count(), 8)
                    << "the two estates with their buildings, read again";
                RealClick(picker->BitBtn2); // 关闭
                return static_cast<int>(mrNone);
            });
            RealClick(d->sbFind);
            Await("the house picker to close", [this] { return User.Pending() == 0; });
            RealClick(d->Button2); // 取消
            return static_cast<int>(mrNone);
        });
        RealClick(list->tbNew);
        Await("the deposit's dialog to close", [this] { return User.Pending() == 0; });
        RealClick(list->tbExit);
    });
    EXPECT_EQ(ToldSince(mark), (std::vector<String>{UnreachedOpening, UnreachedOpening}))
        << "the picker's opening and 查询; nothing for the keys typed";

    OnActionWindow<TfrmGTFYinfoGL>(208, [&](TfrmGTFYinfoGL* meters) {
        User.Form([&](TCustomForm* form) {
            auto* meter = dynamic_cast<TfrmGTFYinfoEdit*>(form);
            EXPECT_NE(meter, nullptr) << form->ClassName();
            if (!meter) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(meter));
            User.Form([&](TCustomForm* form) {
                auto* picker = dynamic_cast<TDLGgtcltXZ*>(form);
                EXPECT_NE(picker, nullptr) << form->ClassName();
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(picker));
                Await("the houses to be listed", [picker] { return picker->QryTable->Active(); });
                ServerAway();
                mark = MessageTexts().size();
                User.Answer(IDOK);
                EXPECT_TRUE(RealClickToFocus(picker->edtLDcode));
                RealType(picker->edtLDcode, "1号");
                Await("楼幢号 to hold what was typed",
                      [picker] { return picker->edtLDcode->Text() == "1号"; });
                EXPECT_GE(ShownRowWith(picker->DBGridGx1, {MsgListUnread}), 0);
                WalkShot("unread_household_picker");
                ServerBack();
                RealType(picker->edtLDcode, "楼");
                Await("the houses of 1号楼 to be listed", [picker] {
                    return picker->QryTable->Active() && !picker->QryTable->IsEmpty() &&
                           picker->QryTable->FieldByName("F_LDcode")->AsString() == "1号楼";
                });
                RealClick(picker->BitBtn2); // 关闭
                return static_cast<int>(mrNone);
            });
            RealClick(meter->btnAdd);
            Await("the household picker to close", [this] { return User.Pending() == 0; });
            RealClick(meter->Button2); // 取消
            return static_cast<int>(mrNone);
        });
        RealClick(meters->tbNew);
        Await("the meter's dialog to close", [this] { return User.Pending() == 0; });
        RealClick(meters->tbExit);
    });
    EXPECT_EQ(ToldSince(mark), std::vector<String>{UnreachedOpening})
        << "one box for the keys typed into 楼幢号";
}

} // namespace
