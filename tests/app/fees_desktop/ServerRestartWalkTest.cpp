// A station left open while its database server restarts, walked on a real display with a window
// manager (Xvfb and openbox, started by the test): the walk's program works on a database of its
// own on a server of the walks' own (config.ini's `server`, through a relay that can lose a
// commit's answer, tests/PgRelay.h), which is stopped at once and started again (pg_ctl stop -m
// immediate), or which ends the station's session (pg_terminate_backend), while the station stays
// open:
//   - after it, a query, a collection and its receipt's print work without restarting the program,
//     and nothing is told;
//   - inside a collection's transaction, nothing of the collection is kept, the user is told so
//     once, and the next collection works;
//   - while the server is down, each click tells so once, and once it is back the next click works;
//   - stopped inside a collection, the house does not read as paid (its amounts blank, a note that
//     its rows could not be read) and a click on it once the server is back shows its rows;
//     stopped just after a collection's commit, the collection is told saved with its number, and
//     that its receipt and the list could not be done;
//   - a collection whose commit's answer the network lost is looked up on the connection opened
//     again and told as done; when it cannot be looked up, the user is told it may have been saved;
//     a deposit of 预收款管理 likewise, and one whose COMMIT never reached the server is told that
//     nothing was saved;
//   - while the server is down, opening 交费收款单查询 or 预收款管理, 新增, and 确定 of a deposit
//     each tell one box;
//   - the network to the server goes dead (a cable pulled): each click is told that the network
//     is lost (ServerDeadNetworkWalk, run on its own through tests/OwnNetwork.cpp).
// Every box is asserted whole, every line in Chinese, the server's words behind 详细信息.
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"

#include "PgRelay.h"
#include "app/AppTestServer.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/FollowingSteps.h"
#include "app/core/IssuedReceipts.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYyskEdit.h"
#include "app/fees/uFrmWYyskGL.h"
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "grid/DBGridGx.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "rtl/DateUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StrUtils.h"

#include <functional>
#include <memory>

namespace {

const TDateTime kRestartDay = EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0);

// How the server takes the station's connection away.
enum class TServerLoss { Restarted, SessionEnded };

// The walks' own server, started for the first walk of the program and kept for the others: each
// walk stops it and starts it again under its station, leaves it running, and takes a database
// of its own on it. A server's start and the template of the program's database on it cost
// several processor seconds, more than the walk's own work.
TPgTestServer& WalksOwnServer() {
    static const std::unique_ptr<TPgTestServer> server = NewAppTestServer();
    return *server;
}

class ServerRestartWalk : public FeesWalk {
protected:
    void TearDown() override {
        TDbEngine::SetStatementObserver(nullptr);
        // The start's data module, owned by the application, goes before the relay and its
        // database.
        FeesWalk::TearDown();
        delete dmData;
        Relay.reset();
        // A walk that stopped inside leaves the server running for the next one.
        if (Server && Halted) Server->Resume();
        Database.reset();
    }

    // The program on a database of its own on the walks' server, through the relay (config.ini's
    // server adding the settings given); house 1 owes 100.50 and 20.25, house 3 owes 60.00.
    void StartOnOwnServer(const String& settings = String(), TStepPlace where = TStepPlace::current()) {
        Server = &WalksOwnServer();
        Database = std::make_unique<TPgTestDatabase>(Server->NewDatabase());
        Relay = std::make_unique<TPgRelay>(Database->ConnInfo());
        TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, Relay->ConnInfo() + settings);
        StartSeeded(where);
        ASSERT_EQ(dmData->ADOcnn()->ConnectionString().rfind("Provider=Orvanta.PostgreSQL;", 0), 0u);
        for (const auto& [house, room, item, total] : {std::tuple{1, seed::RoomCode(0), "物业管理费", "100.5"},
                                                       std::tuple{1, seed::RoomCode(0), "卫生费", "20.25"},
                                                       std::tuple{3, seed::RoomCode(2), "物业管理费", "60"}})
            ASSERT_TRUE(dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, "
                                       "F_SFname, F_amount, F_price, F_totalPrice) values (" +
                                       IntToStr(house) + ", '" + seed::EstateA + "', '" + room +
                                       "', '2026-03-31', '按自定义', '" + item + "', 1, " + total + ", " + total + ")"));
    }

    // The server stopped at once, as a crash stops it, and started again.
    void HaltServer() {
        Server->Halt();
        Halted = true;
    }
    void ResumeServer() {
        Server->Resume();
        Halted = false;
    }

    // What the server holds, read past the station.
    String Held(const String& sql) const {
        String rows = TPgTestServer::Psql(Database->ConnInfo(), sql + ";");
        while (!rows.empty() && rows.back() == '\n')
            rows.pop_back();
        return ReplaceStr(rows, "\n", "|");
    }

    // Takes the station's connection away as the server does.
    void Lose(TServerLoss loss) {
        if (loss == TServerLoss::Restarted) {
            HaltServer();
            ResumeServer();
        } else {
            // Ended, and waited for until its process is gone.
            Held("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = "
                 "current_database() and pid <> pg_backend_pid()");
        }
    }

    // The boxes shown since the mark: their texts, and the boxes whole (their details too).
    std::vector<String> ToldSince(size_t mark) const {
        const std::vector<String> all = MessageTexts();
        return std::vector<String>(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end());
    }
    std::vector<TInteractionRequest> BoxesSince(size_t mark) const {
        const std::vector<TInteractionRequest> all = MessageRequests();
        return std::vector<TInteractionRequest>(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end());
    }

    // The estate and the room typed over the collection window's search boxes, the search clicked
    // and the house's building clicked in the list.
    static void FindHouse(TfrmWuyeFYjsgl* w, int house, TStepPlace where = TStepPlace::current()) {
        TypeOverAndLeave(w->cbbXQname, seed::EstateA, where);
        TypeOver(w->edtQRYcode, seed::RoomCode(house - 1), where);
        RealClick(w->SpeedButton1, where);
        ClickCellShowing(w->DBGridGx1, seed::Building(house - 1), TShiftState(), where);
        EXPECT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), house);
    }
    // Every row of the house ticked (全选) and the amount due typed as received.
    static void TickAllAndReceive(TfrmWuyeFYjsgl* w, const String& amount, TStepPlace where = TStepPlace::current()) {
        RealClick(w->Button1, where); // 全选
        TypeOver(w->ceSKprice, amount, where);
        RealKey(w->ceSKprice, VK_TAB, TShiftState(), where);
    }
    // The collection window opened from the desktop (收取物业费) and played by play.
    void OnCollectionWindow(const std::function<void(TfrmWuyeFYjsgl*)>& play, TStepPlace where = TStepPlace::current()) {
        OnActionWindow<TfrmWuyeFYjsgl>(304, play, where);
        EXPECT_EQ(User.Pending(), 0);
    }

    // A house whose room code no other house has (the seeded codes repeat in every building);
    // answers its id.
    String AddDepositHouse() {
        EXPECT_TRUE(dmData->RunSQL(
            "insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_curStatus) values ('" +
            seed::EstateA + "', '3号楼', '3-101', '赵六', '已入住')"));
        return Read("select F_ID from T_FCinfo where F_code = '3-101'");
    }
    // The deposit dialog of 预收款管理: 连续新增 unticked, the amount typed, then the room of
    // AddDepositHouse typed and, with lookUp, looked up with Enter (its owner shown).
    static void TypeDeposit(TfrmWYyskEdit* d, const String& amount, bool lookUp,
                            TStepPlace where = TStepPlace::current()) {
        RealClick(d->CheckBox1, 6, d->CheckBox1->Height() / 2, mbLeft, TShiftState(), where);
        TypeOver(d->cePrice, amount, where);
        TypeOver(d->edtFZcode, "3-101", where);
        if (!lookUp) return;
        RealKey(d->edtFZcode, VK_RETURN, TShiftState(), where);
        Await(
            "the house of the room to be shown", [d] { return d->edtFZname->Text() == "赵六"; },
            WalkDeadlineMs, where);
    }
    // 新增 clicked in the list, and the dialog played by play (which leaves it by 确定 or 取消).
    void OnNewDeposit(TfrmWYyskGL* list, const std::function<void(TfrmWYyskEdit*)>& play,
                      TStepPlace where = TStepPlace::current()) {
        User.Form([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmWYyskEdit*>(form);
            EXPECT_NE(d, nullptr) << form->ClassName();
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d, true, where));
            play(d);
            return static_cast<int>(d->ModalResult());
        });
        RealClick(list->tbNew, where);
    }

    TClockOverride Clock{kRestartDay};
    TPgTestServer* Server = nullptr;
    bool Halted = false;
    std::unique_ptr<TPgTestDatabase> Database;
    std::unique_ptr<TPgRelay> Relay;
};

// The server restarts under the station at its desktop, again under its open collection window,
// and ends the station's session: a query, a collection with its receipt printed, and the receipts
// listed in 交费收款单查询 all work, without a word to the user.
TEST_F(ServerRestartWalk, AfterARestartAQueryACollectionAndAPrintWorkWithoutRestartingTheProgram) {
    StartOnOwnServer();
    if (HasFatalFailure()) return;
    Lose(TServerLoss::Restarted);
    const size_t mark = MessageTexts().size();
    String receipt;
    OnCollectionWindow([&](TfrmWuyeFYjsgl* w) {
        FindHouse(w, 1);
        EXPECT_EQ(w->QryTable1->RecordCount(), 2);
        Lose(TServerLoss::Restarted);
        TickAllAndReceive(w, "120.75");
        EXPECT_EQ(w->ceFKprice->PaintedText(), "￥120.75");
        WalkShot("server_restart_collection");
        User.Answer(IDYES); // 实际收款金额为“￥120.75”，真的确认收费吗？
        User.Answer(IDYES); // 打印此收款单据吗？
        User.Form(BuildAndClosePreview([](TvrPreviewForm*) { WalkShot("server_restart_receipt_print"); }));
        RealClick(w->bSK);
        receipt = w->LastReceipt();
        EXPECT_GT(PreparedPageCount(w->vrReport1), 0) << "the receipt printed";
        EXPECT_NE(PreparedText(w->vrReport1).find("20260315001"), String::npos) << "with its number";
        EXPECT_EQ(w->QFnum(), 0) << "the house owes nothing more";
        RealClick(w->Button6); // 退出
    });
    EXPECT_EQ(receipt, "20260315001");
    EXPECT_EQ(Held("select F_SKprice, F_XDnum from T_wyFKrec"), "120.7500|2");
    EXPECT_EQ(Held("select count(*) from T_wyFYrec where F_JFcode = '20260315001' and F_JFflag <> 0"), "2");

    Lose(TServerLoss::SessionEnded);
    OnActionWindow<TfrmJFSKbillTJ>(402, [&](TfrmJFSKbillTJ* w) {
        RealClick(w->tbQuery);
        EXPECT_GE(ScrollToRowWith(w->DBGridGx1, {receipt}), 0);
        WalkShot("server_restart_receipts_listed");
        RealClick(w->tbExit);
    });
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(ToldSince(mark), (std::vector<String>{"实际收款金额为“￥120.75”，真的确认收费吗？", MsgPrintReceipt}))
        << "nothing else told";
}

// The server goes away inside a collection's transaction (restarted, or the station's session
// ended, as the receipt is written): nothing of the collection is kept, the user is told so once,
// the window shows the house's rows again, and the next collection works.
TEST_F(ServerRestartWalk, AServerLostInsideACollectionLeavesNothingAndIsToldOnce) {
    StartOnOwnServer();
    if (HasFatalFailure()) return;
    for (TServerLoss loss : {TServerLoss::Restarted, TServerLoss::SessionEnded}) {
        SCOPED_TRACE(loss == TServerLoss::Restarted ? "restarted" : "the session ended");
        const int house = loss == TServerLoss::Restarted ? 1 : 3;
        bool lost = false;
        TDbEngine::SetStatementObserver([&](const String& sql) {
            if (lost || LowerCase(sql).find("insert into t_wyfkrec") == String::npos) return;
            lost = true;
            Lose(loss);
        });
        const size_t mark = MessageTexts().size();
        String receipt;
        OnCollectionWindow([&](TfrmWuyeFYjsgl* w) {
            FindHouse(w, house);
            const int rows = w->QryTable1->RecordCount();
            TickAllAndReceive(w, house == 1 ? "120.75" : "60");
            User.Answer(IDYES).Answer(IDNO); // 确认收费; no receipt printed
            User.Answer(IDOK);               // what went wrong
            RealClick(w->bSK);
            EXPECT_TRUE(lost);
            WalkShot(house == 1 ? "server_restart_in_collection" : "server_session_ended_in_collection");
            EXPECT_TRUE(w->LastReceipt().empty());
            EXPECT_EQ(w->QryTable1->RecordCount(), rows) << "the house's rows shown again";
            TDbEngine::SetStatementObserver(nullptr);
            User.Answer(IDYES).Answer(IDNO);
            RealClick(w->bSK);
            receipt = w->LastReceipt();
            EXPECT_EQ(w->QFnum(), 0);
            RealClick(w->Button6);
        });
        const std::vector<String> told = ToldSince(mark);
        ASSERT_EQ(told.size(), 5u) << "two questions, one failure, two questions";
        EXPECT_EQ(told[2], "保存失败：" + MsgServerWhyClosed + "。\n" + MsgServerLostNotSaved);
        // The number the lost collection took was not kept: the next took it again.
        EXPECT_EQ(receipt, house == 1 ? "20260315001" : "20260315002");
        EXPECT_EQ(Held("select count(*) from T_wyFKrec where F_mainID = " + IntToStr(house)), "1");
        EXPECT_EQ(Held("select count(*) from " + IssuedReceiptsTable), house == 1 ? "1" : "2");
    }
}

// While the server is down, the search and the collection each tell so once (the window's reload
// after the collection says nothing more); once it is back, the next search and collection work.
TEST_F(ServerRestartWalk, WhileTheServerIsDownEachClickTellsSoOnceAndTheStationWorksOnceItIsBack) {
    StartOnOwnServer();
    if (HasFatalFailure()) return;
    size_t mark = 0;
    OnCollectionWindow([&](TfrmWuyeFYjsgl* w) {
        FindHouse(w, 1);
        TickAllAndReceive(w, "120.75");
        HaltServer();
        mark = MessageTexts().size();
        User.Answer(IDYES).Answer(IDNO); // 确认收费; no receipt printed
        User.Answer(IDOK);               // the server cannot be reached
        RealClick(w->bSK);
        WalkShot("server_down_collection");
        User.Answer(IDOK);
        RealClick(w->SpeedButton1); // 查询
        WalkShot("server_down_search");
        ResumeServer();
        FindHouse(w, 1);
        TickAllAndReceive(w, "120.75");
        User.Answer(IDYES).Answer(IDNO);
        RealClick(w->bSK);
        EXPECT_EQ(w->LastReceipt(), "20260315001");
        RealClick(w->Button6);
    });
    const std::vector<String> told = ToldSince(mark);
    ASSERT_EQ(told.size(), 6u) << "the collection: two questions and one failure; the search: one; two questions";
    // The relay takes the station's connections while the server is down and closes them: a
    // server not reached, whose cause the station cannot tell.
    EXPECT_EQ(told[2], "保存失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone);
    EXPECT_EQ(told[3], "打开失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone);
    // What libpq said, for whoever helps, behind 详细信息.
    for (const TInteractionRequest& box : {BoxesSince(mark)[2], BoxesSince(mark)[3]})
        EXPECT_NE(box.Details.find("server closed the connection"), String::npos) << box.Details;
    EXPECT_EQ(Held("select F_code from T_wyFKrec"), "20260315001");
}

// The server stops inside a collection whose receipt the cashier asked for: one box, no receipt,
// and the house does not read as paid (its amounts blank, the note that its rows could not be
// read, 收款 off); once the server is back, a click on the same house shows its rows, and the
// next collection prints its stored receipt.
TEST_F(ServerRestartWalk, AServerStoppedInsideACollectionLeavesNoHouseReadingAsPaid) {
    StartOnOwnServer();
    if (HasFatalFailure()) return;
    const size_t mark = MessageTexts().size();
    OnCollectionWindow([&](TfrmWuyeFYjsgl* w) {
        FindHouse(w, 1);
        TickAllAndReceive(w, "120.75");
        bool stopped = false;
        TDbEngine::SetStatementObserver([&](const String& sql) {
            if (stopped || LowerCase(sql).find("insert into t_wyfkrec") == String::npos) return;
            stopped = true;
            HaltServer();
        });
        User.Answer(IDYES).Answer(IDYES); // 确认收费; 是 to the receipt
        User.Answer(IDOK);                // what went wrong
        RealClick(w->bSK);
        TDbEngine::SetStatementObserver(nullptr);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(PreparedPageCount(w->vrReport1), 0) << "no receipt printed";
        WalkShot("server_stopped_in_collection_house_unread");
        EXPECT_TRUE(w->lblUnread->Visible());
        EXPECT_EQ(w->lblUnread->Caption(), MsgHouseFeesUnread);
        EXPECT_EQ(w->rceQFnum->PaintedText(), "");
        EXPECT_EQ(w->ceQFprice->PaintedText(), "");
        EXPECT_FALSE(w->bSK->Enabled());

        ResumeServer();
        ClickCellShowing(w->DBGridGx1, seed::Building(0));
        EXPECT_FALSE(w->lblUnread->Visible());
        EXPECT_EQ(w->rceQFnum->PaintedText(), "2");
        EXPECT_EQ(w->ceQFprice->PaintedText(), "￥120.75");
        WalkShot("server_back_house_read_again");
        TickAllAndReceive(w, "120.75");
        User.Answer(IDYES).Answer(IDYES);
        User.Form(BuildAndClosePreview());
        RealClick(w->bSK);
        EXPECT_EQ(w->LastReceipt(), "20260315001");
        EXPECT_NE(PreparedText(w->vrReport1).find("收款单号：20260315001"), String::npos)
            << PreparedText(w->vrReport1);
        RealClick(w->Button6);
    });
    const std::vector<String> told = ToldSince(mark);
    ASSERT_EQ(told.size(), 5u) << "two questions and one failure; two questions";
    EXPECT_EQ(told[2], "保存失败：" + MsgServerWhyClosed + "。\n" + MsgServerLostNotSaved);
    EXPECT_EQ(Held("select F_code, F_SKprice from T_wyFKrec"), "20260315001|120.7500");
}

// The server stops just after a collection's commit was answered, before its receipt is read back
// to print: one box says the collection was saved with its number, and that the receipt and the
// list could not be done; nothing says it was not saved.
TEST_F(ServerRestartWalk, ACollectionSavedAsTheServerStopsIsToldSavedWithItsNumber) {
    StartOnOwnServer();
    if (HasFatalFailure()) return;
    const size_t mark = MessageTexts().size();
    OnCollectionWindow([&](TfrmWuyeFYjsgl* w) {
        FindHouse(w, 1);
        TickAllAndReceive(w, "120.75");
        bool stopped = false;
        TDbEngine::SetStatementObserver([&](const String& sql) {
            if (stopped || LowerCase(sql).find("from t_wyfkrec where f_code") == String::npos) return;
            stopped = true;
            HaltServer();
        });
        User.Answer(IDYES).Answer(IDYES); // 确认收费; 是 to the receipt
        User.Answer(IDOK);                // saved, the receipt and the list not done
        RealClick(w->bSK);
        TDbEngine::SetStatementObserver(nullptr);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(w->LastReceipt(), "20260315001");
        WalkShot("server_stopped_after_collection_saved");
        EXPECT_TRUE(w->lblUnread->Visible());
        ResumeServer();
        ClickCellShowing(w->DBGridGx1, seed::Building(0));
        EXPECT_FALSE(w->lblUnread->Visible());
        EXPECT_EQ(w->QFnum(), 0) << "paid";
        RealClick(w->Button6);
    });
    const std::vector<String> told = ToldSince(mark);
    ASSERT_EQ(told.size(), 3u) << "two questions and one box";
    EXPECT_EQ(told[2], MsgCollected("20260315001") + "\n" + MsgReceiptNotPrinted + "，" +
                           MsgListNotRefreshed + "：" + MsgServerWhyUnreached + "。" +
                           MsgServerAwayReconnects);
    EXPECT_EQ(Held("select F_code, F_SKprice from T_wyFKrec"), "20260315001|120.7500");
}

// The network loses the answer to a collection's commit: the receipt is looked up on the connection
// opened again and the collection told as done; when the server cannot be reached to look it up,
// the user is told that it may have been saved, and finds it once it can.
TEST_F(ServerRestartWalk, ACollectionWhoseCommitAnswerIsLostIsToldTruthfully) {
    // connect_timeout: how long the look-up tries the server not reached again before the save
    // stays unknown (10 seconds unless set; the wait box comes after 3).
    StartOnOwnServer(" connect_timeout=5");
    if (HasFatalFailure()) return;
    const size_t mark = MessageTexts().size();
    OnCollectionWindow([&](TfrmWuyeFYjsgl* w) {
        FindHouse(w, 1);
        TickAllAndReceive(w, "120.75");
        Relay->LoseNextCommitAnswer();
        User.Answer(IDYES).Answer(IDNO);
        RealClick(w->bSK);
        EXPECT_EQ(Relay->AnswersLost(), 1);
        EXPECT_EQ(w->LastReceipt(), "20260315001") << "looked up and found";
        EXPECT_EQ(w->QFnum(), 0);

        FindHouse(w, 3);
        TickAllAndReceive(w, "60");
        // The receipt cannot be looked up: the server cannot be reached once the answer is lost.
        Relay->LoseNextCommitAnswer(true);
        User.Answer(IDYES).Answer(IDNO);
        User.Answer(IDOK); // it may have been saved
        RealClick(w->bSK);
        EXPECT_EQ(Relay->AnswersLost(), 2);
        WalkShot("server_commit_answer_lost");
        EXPECT_TRUE(w->LastReceipt() == "20260315001") << "not told as collected";
        Relay->SetRefusing(false);
        RealClick(w->Button6);
    });
    const std::vector<String> told = ToldSince(mark);
    ASSERT_EQ(told.size(), 5u) << "two questions; two questions and that it may have been saved";
    EXPECT_EQ(told[4], MsgReceiptMaybeSaved + "\n" + MsgServerWhyClosed + "。");
    // It was saved: the receipt query lists it.
    EXPECT_EQ(Held("select F_code from T_wyFKrec order by F_code"), "20260315001|20260315002");
    OnActionWindow<TfrmJFSKbillTJ>(402, [&](TfrmJFSKbillTJ* w) {
        RealClick(w->tbQuery);
        EXPECT_GE(ScrollToRowWith(w->DBGridGx1, {"20260315002"}), 0);
        RealClick(w->tbExit);
    });
}

// A deposit whose commit's answer the network loses (the COMMIT stored), whose COMMIT never
// reaches the server, and whose answer is lost with the server not reached again: the first is
// told saved (the dialog closes, the list shows it), the second that nothing was saved (the
// dialog stays with what was typed), the third that it may have been saved. Nothing says "may
// have been saved" where the server could be asked.
TEST_F(ServerRestartWalk, ADepositWhoseCommitIsLostIsToldSavedOrNotSaved) {
    // connect_timeout: how long the look-up tries the server not reached again before the save
    // stays unknown (10 seconds unless set; the wait box comes after 3).
    StartOnOwnServer(" connect_timeout=5");
    if (HasFatalFailure()) return;
    AddDepositHouse();
    const size_t mark = MessageTexts().size();
    OnActionWindow<TfrmWYyskGL>(305, [&](TfrmWYyskGL* list) {
        OnNewDeposit(list, [&](TfrmWYyskEdit* d) {
            TypeDeposit(d, "50", true);
            Relay->LoseNextCommitAnswer();
            RealClick(d->Button1); // 确定
            EXPECT_EQ(Relay->AnswersLost(), 1);
            EXPECT_EQ(d->ModalResult(), mrOk) << "told saved: the dialog closes";
        });
        EXPECT_EQ(list->QryTable->RecordCount(), 1);
        WalkShot("deposit_commit_answer_lost_saved");

        OnNewDeposit(list, [&](TfrmWYyskEdit* d) {
            TypeDeposit(d, "70", true);
            Relay->DropNextMessageWith("COMMIT");
            User.Answer(IDOK); // nothing was saved
            RealClick(d->Button1);
            EXPECT_EQ(Relay->MessagesDropped(), 1);
            EXPECT_NE(d->ModalResult(), mrOk) << "the dialog stays";
            EXPECT_EQ(d->cePrice->PaintedText(), "￥70.00") << "with what was typed";
            WalkShot("deposit_commit_dropped_not_saved");
            RealClick(d->Button2); // 取消
        });

        OnNewDeposit(list, [&](TfrmWYyskEdit* d) {
            TypeDeposit(d, "90", true);
            Relay->LoseNextCommitAnswer(true);
            User.Answer(IDOK); // it may have been saved
            RealClick(d->Button1);
            EXPECT_NE(d->ModalResult(), mrOk);
            Relay->SetRefusing(false);
            RealClick(d->Button2);
        });
        RealClick(list->tbExit);
    });
    const std::vector<String> told = ToldSince(mark);
    ASSERT_EQ(told.size(), 2u) << "the deposit not saved, and the one that could not be looked up";
    EXPECT_EQ(told[0], "保存失败：" + MsgServerWhyClosed + "。\n" + MsgCommitNotFound);
    EXPECT_EQ(told[1], MsgCommitUnknown + "\n" + MsgServerWhyClosed + "。");
    EXPECT_EQ(Held("select F_price from T_YSKrec order by F_ID"), "50.0000|90.0000");
}

// While the server is down: opening 交费收款单查询, opening 预收款管理 and its 新增, and 确定 (Ctrl+S)
// of a deposit straight from the room the cashier typed each tell one box; once the server is
// back, 确定 saves the deposit.
TEST_F(ServerRestartWalk, WhileTheServerIsDownEachCashiersClickTellsOneBox) {
    StartOnOwnServer();
    if (HasFatalFailure()) return;
    const String house = AddDepositHouse();
    HaltServer();
    size_t mark = MessageTexts().size();
    User.Answer(IDOK); // the opening's readings failed
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmJFSKbillTJ*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        WalkShot("server_down_receipts_opened");
        RealClick(w->tbExit);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(402);
    EXPECT_EQ(ToldSince(mark).size(), 1u) << "opening 交费收款单查询";

    mark = MessageTexts().size();
    User.Answer(IDOK);
    User.Form([&](TCustomForm* form) {
        auto* list = dynamic_cast<TfrmWYyskGL*>(form);
        EXPECT_NE(list, nullptr);
        if (!list) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(list));
        EXPECT_EQ(ToldSince(mark).size(), 1u) << "opening 预收款管理";
        User.Answer(IDOK); // 新增: the dialog cannot open
        RealClick(list->tbNew);
        EXPECT_EQ(User.Pending(), 0) << "no dialog opened";
        WalkShot("server_down_prepayments_new");
        RealClick(list->tbExit);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(305);
    std::vector<String> told = ToldSince(mark);
    ASSERT_EQ(told.size(), 2u) << "opening 预收款管理, and 新增";
    for (const String& text : told)
        EXPECT_EQ(text, "打开失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone);

    ResumeServer();
    mark = MessageTexts().size();
    OnActionWindow<TfrmWYyskGL>(305, [&](TfrmWYyskGL* list) {
        OnNewDeposit(list, [&](TfrmWYyskEdit* d) {
            TypeDeposit(d, "50", false);
            HaltServer();
            // 确定 by its key straight from the room box: the room is looked up as it saves.
            User.Answer(IDOK); // the room could not be looked up
            RealKey(d->edtFZcode, 'S', TShiftState{ssCtrl});
            EXPECT_NE(d->ModalResult(), mrOk);
            WalkShot("server_down_deposit_ok");
            ResumeServer();
            RealKey(d->edtFZcode, 'S', TShiftState{ssCtrl});
            EXPECT_EQ(d->ModalResult(), mrOk);
        });
        RealClick(list->tbExit);
    });
    told = ToldSince(mark);
    ASSERT_EQ(told.size(), 1u) << "确定 while the server is down; nothing once it is back";
    EXPECT_EQ(told[0], "打开失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone);
    EXPECT_EQ(Held("select F_mainID, F_price from T_YSKrec"), house + "|50.0000");
}

// The network to the server goes dead under the cashier (a cable pulled: the relay's sockets drop
// every packet; the walk's server string finds it within seconds, the product within about half a
// minute, tests/platform/db/ServerDeadNetworkTest.cpp): the collection and then the search are each
// told, in one box whose every line is the program's, that the network to the server is lost and
// that nothing was done, what libpq said behind 详细信息; once the network is back the next
// collection works. The relay's filter takes CAP_NET_ADMIN: ctest runs this walk apart from the
// others (test_app_fees_desktop_dead_network), through tests/OwnNetwork.cpp.
class ServerDeadNetworkWalk : public ServerRestartWalk {};

TEST_F(ServerDeadNetworkWalk, APulledCableIsToldAsTheNetworkLostInChineseToTheLastLine) {
    StartOnOwnServer(" keepalives_idle=1 keepalives_interval=1 keepalives_count=2 tcp_user_timeout=1500 "
                     "connect_timeout=2");
    if (HasFatalFailure()) return;
    size_t mark = 0;
    OnCollectionWindow([&](TfrmWuyeFYjsgl* w) {
        FindHouse(w, 1);
        TickAllAndReceive(w, "120.75");
        Relay->Blackhole();
        mark = MessageTexts().size();
        User.Answer(IDYES).Answer(IDNO); // 确认收费; no receipt printed
        User.Answer(IDOK);               // the network lost
        RealClick(w->bSK);
        WalkShot("server_network_lost_collection");
        User.Answer(IDOK);
        RealClick(w->SpeedButton1); // 查询
        Relay->NetworkBack();
        FindHouse(w, 1);
        TickAllAndReceive(w, "120.75");
        User.Answer(IDYES).Answer(IDNO);
        RealClick(w->bSK);
        EXPECT_EQ(w->LastReceipt(), "20260315001");
        RealClick(w->Button6);
    });
    const std::vector<TInteractionRequest> told = BoxesSince(mark);
    ASSERT_EQ(told.size(), 6u)
        << "the collection: two questions and one failure; the search: one; two questions";
    const String lost = MsgServerWhyNetworkLost + "。\n" + MsgServerDownNotDone;
    EXPECT_EQ(told[2].Text, "保存失败：" + lost);
    EXPECT_EQ(told[3].Text, "打开失败：" + lost);
    for (const TInteractionRequest& box : {told[2], told[3]}) {
        EXPECT_FALSE(box.Details.empty()) << "what libpq said, behind 详细信息";
        EXPECT_EQ(box.Commands, "");
    }
    EXPECT_EQ(Held("select F_code from T_wyFKrec"), "20260315001");
}

} // namespace
