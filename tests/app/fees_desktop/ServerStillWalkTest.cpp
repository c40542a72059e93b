// A database server that stops answering without going away, walked on a real display with a
// window manager (Xvfb and openbox, started by the test): the station's server process, and for a
// deposit the server's postmaster too, stopped (SIGSTOP) in the middle of a cashier's action.
//   - during 收款 the window stays painted and the status bar's clock runs; after 3 seconds one box
//     says that the server has not answered, counting the seconds;
//   - 取消 tells in one box that nothing was saved, asks nothing more in that action (the house's
//     rows are read again by the next click on it), and nothing was saved once the server runs
//     again;
//   - 继续等待 closes the box, which comes back while the server still does not answer, and goes
//     away by itself when the answer comes: the collection is saved and told as usual;
//   - a deposit of 预收款管理 whose server answers not even the cancel is given up, told as not
//     saved, and is not there once the server runs again;
//   - 交费收款单查询's 查询 after the station sat idle while its server process stopped is told as
//     not read once cut.
// The boxes are answered through the Interaction responder, as every box of the program is.
#include "FeesWalkFixture.h"
#include "StoppedProcess.h"

#include "app/AppTestServer.h"
#include "app/RegisterSeed.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/uFrmMain.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYyskEdit.h"
#include "app/fees/uFrmWYyskGL.h"
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "gui/ComCtrls.h"
#include "gui/DialogWatch.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/types.h>

namespace {

const TDateTime kStillDay = EncodeDate(2026, 3, 16) + EncodeTime(9, 0, 0, 0);

// A process of the server stopped until Resume or the end of the object, however the test ends
// (StoppedProcess.h: also when the test program dies first).
using TStopped = TStoppedProcess;

// A server of these walks' own, whose postmaster a walk may stop (the shared one serves other
// tests meanwhile).
TPgTestServer& StillWalksServer() {
    static const std::unique_ptr<TPgTestServer> server = NewAppTestServer();
    return *server;
}

class ServerStillWalk : public FeesWalk {
protected:
    void TearDown() override {
        TDbEngine::SetStatementObserver(nullptr);
        Stopped.clear();
        FeesWalk::TearDown();
        delete dmData;
        Database.reset();
    }

    // The program on a database of its own (on the walks' own server with ownServer, else the
    // shared one); house 1 owes 100.50 and 20.25.
    void StartOnServer(bool ownServer, TStepPlace where = TStepPlace::current()) {
        TPgTestServer& server = ownServer ? StillWalksServer() : AppTestServer();
        Database = std::make_unique<TPgTestDatabase>(server.NewDatabase());
        TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, Database->ConnInfo());
        StartSeeded(where);
        for (const auto& [item, total] : {std::pair{"物业管理费", "100.5"}, std::pair{"卫生费", "20.25"}})
            ASSERT_TRUE(dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, "
                                       "F_SFname, F_amount, F_price, F_totalPrice) values (1, '" +
                                       seed::EstateA + "', '" + seed::RoomCode(0) + "', '2026-03-31', '按自定义', '" +
                                       item + "', 1, " + total + ", " + total + ")"));
        // The station's server process, asked in the server's own words past the translation.
        auto pid = dmData->ADOcnn()->Database().Prepare("select pg_backend_pid()");
        ASSERT_TRUE(pid->Step());
        Backend = static_cast<pid_t>(pid->ColumnInt64(0));
        ASSERT_GT(Backend, 0);
    }
    // The process stopped now, until the walk resumes it or ends.
    void Stop(pid_t pid) { Stopped.push_back(std::make_unique<TStopped>(pid)); }
    void ResumeAll() { Stopped.clear(); }
    // Stops the station's server process as the statement holding the text is about to be sent.
    void StopAtStatement(const String& text) {
        TDbEngine::SetStatementObserver([this, text](const String& sql) {
            if (LowerCase(sql).find(text) == String::npos) return;
            TDbEngine::SetStatementObserver(nullptr);
            Stop(Backend);
        });
    }
    // The stopped server process gone, once running again (told to end by the station).
    void AwaitBackendGone(TStepPlace where = TStepPlace::current()) {
        const pid_t pid = Backend;
        Await("the given-up server process to end", [pid] { return ::kill(pid, 0) != 0; }, WalkDeadlineMs, where);
    }

    String Held(const String& sql) const {
        String rows = TPgTestServer::Psql(Database->ConnInfo(), sql + ";");
        while (!rows.empty() && rows.back() == '\n')
            rows.pop_back();
        return ReplaceStr(rows, "\n", "|");
    }
    std::vector<String> ToldSince(size_t mark) const {
        const std::vector<String> all = MessageTexts();
        return std::vector<String>(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end());
    }
    // The wait boxes asked so far: the first text each showed.
    std::vector<String> WaitBoxes() const {
        std::vector<String> boxes;
        for (const TInteractionRequest& r : User.Requests())
            if (r.Kind == TInteractionKind::WaitBox) boxes.push_back(r.Text);
        return boxes;
    }
    // The status bar's clock as the main window shows it.
    static String ShownClock() { return FrmMain->StatusBar1->Panels(3)->Text(); }

    static void FindHouse(TfrmWuyeFYjsgl* w, TStepPlace where = TStepPlace::current()) {
        TypeOverAndLeave(w->cbbXQname, seed::EstateA, where);
        TypeOver(w->edtQRYcode, seed::RoomCode(0), where);
        RealClick(w->SpeedButton1, where);
        ClickCellShowing(w->DBGridGx1, seed::Building(0), TShiftState(), where);
    }
    static void TickAllAndReceive(TfrmWuyeFYjsgl* w, TStepPlace where = TStepPlace::current()) {
        RealClick(w->Button1, where); // 全选
        TypeOver(w->ceSKprice, "120.75", where);
        RealKey(w->ceSKprice, VK_TAB, TShiftState(), where);
    }

    // The clock the program reads, set by the walk: a clock that moves only when told shows
    // whether the status bar's clock was painted anew during a wait.
    TDateTime Now = kStillDay;
    TClockOverride Clock{[this] { return Now; }};
    std::unique_ptr<TPgTestDatabase> Database;
    pid_t Backend = 0;
    std::vector<std::unique_ptr<TStopped>> Stopped;
};

// 收款 while the station's server process stops: the counting box after 3 seconds with the clock
// running meanwhile; 取消 tells in one box that nothing was saved, and the collection is not there.
// The action asks nothing more: the house's rows, read again after the failure, are not, since
// that would wait for the stopped session to end; the next click on the house reads them.
TEST_F(ServerStillWalk, ACollectionCutWhileTheServerDoesNotAnswerIsToldNotSaved) {
    StartOnServer(false);
    if (HasFatalFailure()) return;
    const size_t mark = MessageTexts().size();
    std::vector<String> counted;
    String clockAtFive;
    OnActionWindow<TfrmWuyeFYjsgl>(304, [&](TfrmWuyeFYjsgl* w) {
        FindHouse(w);
        TickAllAndReceive(w);
        StopAtStatement("insert into t_wyfkrec");
        User.Answer(IDYES).Answer(IDNO); // 确认收费; no receipt printed
        User.Waiting([&](const String& text) {
            counted.push_back(text);
            // The time moves on: the clock shows it by the next tick.
            if (counted.size() == 1) Now = kStillDay + EncodeTime(0, 0, 7, 0);
            if (text != MsgServerNotAnswering(5)) return 0;
            clockAtFive = ShownClock();
            WalkShot("server_still_collection_box");
            return 2; // 取消
        });
        User.Answer(IDOK); // nothing was saved
        RealClick(w->bSK);
        EXPECT_TRUE(w->LastReceipt().empty());
        EXPECT_EQ(w->lblUnread->Caption(), MsgHouseFeesUnread) << "not read again in the action cut";
        EXPECT_EQ(WaitBoxes(), std::vector<String>{MsgServerNotAnswering(3)}) << "asked once";
        // The next click on the house reads it on a new session, once the stopped one ended.
        ResumeAll();
        ClickCellShowing(w->DBGridGx1, seed::Building(0));
        Await("the house's rows read again", [w] { return !w->lblUnread->Visible(); });
        EXPECT_EQ(w->QryTable1->RecordCount(), 2) << "the house's rows shown again, unpaid";
        RealClick(w->Button6); // 退出
    });
    EXPECT_EQ(User.Pending(), 0);
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.front(), MsgServerNotAnswering(3));
    EXPECT_EQ(counted.back(), MsgServerNotAnswering(5)) << "counting on";
    EXPECT_NE(clockAtFive.find("09:00:07"), String::npos) << clockAtFive;
    EXPECT_EQ(ToldSince(mark), (std::vector<String>{"实际收款金额为“￥120.75”，真的确认收费吗？", MsgPrintReceipt,
                                                    "保存失败：" + MsgCauseCancelled}));
    AwaitBackendGone();
    EXPECT_EQ(Held("select count(*) from T_wyFKrec"), "0");
    EXPECT_EQ(Held("select count(*) from T_wyFYrec where F_JFflag <> 0"), "0");
}

// 继续等待 closes the box; it comes back while the server process still does not answer, and goes
// away by itself once it answers: the collection is saved and told as any other.
TEST_F(ServerStillWalk, ACollectionWaitedOnIsSavedOnceTheServerAnswers) {
    StartOnServer(false);
    if (HasFatalFailure()) return;
    const size_t mark = MessageTexts().size();
    OnActionWindow<TfrmWuyeFYjsgl>(304, [&](TfrmWuyeFYjsgl* w) {
        FindHouse(w);
        TickAllAndReceive(w);
        StopAtStatement("insert into t_wyfkrec");
        User.Answer(IDYES).Answer(IDNO);
        User.Waiting([](const String&) { return 1; }); // 继续等待
        User.Waiting([&](const String&) {
            ResumeAll();
            return 0; // the answer closes the box
        });
        RealClick(w->bSK);
        EXPECT_EQ(w->LastReceipt(), "20260316001");
        EXPECT_EQ(w->QFnum(), 0);
        RealClick(w->Button6);
    });
    EXPECT_EQ(User.Pending(), 0);
    const std::vector<String> boxes = WaitBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], MsgServerNotAnswering(3));
    // Back 3 seconds after 继续等待 (a second more on a busy machine).
    EXPECT_TRUE(boxes[1] == MsgServerNotAnswering(6) || boxes[1] == MsgServerNotAnswering(7)) << boxes[1];
    EXPECT_EQ(ToldSince(mark),
              (std::vector<String>{"实际收款金额为“￥120.75”，真的确认收费吗？", MsgPrintReceipt}))
        << "nothing else told";
    EXPECT_EQ(Held("select F_code, F_SKprice from T_wyFKrec"), "20260316001|120.7500");
}

// A deposit whose server process and postmaster both stop: 取消 asks the server to cancel, which it
// cannot answer either; the connection is given up, the deposit told as not saved (the dialog
// stays with what was typed), and it is not there once the server runs again.
TEST_F(ServerStillWalk, ADepositWhoseServerAnswersNotEvenTheCancelIsToldNotSaved) {
    StartOnServer(true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dmData->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_curStatus) values ('" +
                               seed::EstateA + "', '3号楼', '3-101', '赵六', '已入住')"));
    const pid_t postmaster = PostmasterOf(Backend);
    ASSERT_GT(postmaster, 1);
    const size_t mark = MessageTexts().size();
    OnActionWindow<TfrmWYyskGL>(305, [&](TfrmWYyskGL* list) {
        User.Form([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmWYyskEdit*>(form);
            EXPECT_NE(d, nullptr) << form->ClassName();
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d, true));
            RealClick(d->CheckBox1, 6, d->CheckBox1->Height() / 2, mbLeft, TShiftState());
            TypeOver(d->cePrice, "50");
            TypeOver(d->edtFZcode, "3-101");
            RealKey(d->edtFZcode, VK_RETURN, TShiftState());
            Await("the house of the room to be shown", [d] { return d->edtFZname->Text() == "赵六"; });
            Stop(Backend);
            Stop(postmaster);
            User.Waiting([](const String&) { return 2; }); // 取消
            User.Answer(IDOK);                             // nothing was saved
            RealClick(d->Button1);                          // 确定
            EXPECT_NE(d->ModalResult(), mrOk) << "the dialog stays";
            EXPECT_EQ(d->cePrice->PaintedText(), "￥50.00") << "with what was typed";
            ResumeAll();
            RealClick(d->Button2); // 取消
            return static_cast<int>(d->ModalResult());
        });
        RealClick(list->tbNew);
        RealClick(list->tbExit);
    });
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(WaitBoxes(), std::vector<String>{MsgServerNotAnswering(3)});
    EXPECT_EQ(ToldSince(mark), std::vector<String>{"保存失败：" + MsgCauseCancelled});
    AwaitBackendGone();
    EXPECT_EQ(Held("select count(*) from T_YSKrec"), "0");
}

// The station sat idle while its server process stopped: 查询 of 交费收款单查询 waits, and the
// toolkit's own box shows (no responder: the program's real boxes) over the window, counting, with
// 继续等待 and 取消; 取消 tells the list as not read in the real error box; once the process runs
// again the next 查询 lists.
TEST_F(ServerStillWalk, AQueryOfAnIdleStationWhoseServerStoppedIsCutInTheRealBox) {
    StartOnServer(false);
    if (HasFatalFailure()) return;
    TToolkitDialog waitBox, errorBox;
    OnActionWindow<TfrmJFSKbillTJ>(402, [&](TfrmJFSKbillTJ* w) {
        Stop(Backend);
        TInteractionResponder* responder = Interaction::SetResponder(nullptr);
        const TScopeExit back([responder] { Interaction::SetResponder(responder); });
        WatchToolkitDialog(
            [&](const TToolkitDialog& shown) {
                waitBox = shown;
                SaveScreenAsPng(ScreenshotFolder() + "server_still_real_wait_box.png");
                // The box that tells what became of the query comes next.
                WatchToolkitDialog(
                    [&](const TToolkitDialog& told) {
                        errorBox = told;
                        return true;
                    },
                    "确定", WalkDeadlineMs);
                return true;
            },
            MsgWaitCut, WalkDeadlineMs);
        RealClick(w->tbQuery);
        Await("the error box answered", [&] { return !errorBox.Text.empty(); });
        ResumeAll();
        Interaction::SetResponder(responder);
        RealClick(w->tbQuery);
        RealClick(w->tbExit);
    });
    EXPECT_EQ(waitBox.Title, MsgWaitCaption);
    EXPECT_TRUE(StartsStr("数据库服务器已经 ", waitBox.Text)) << waitBox.Text;
    EXPECT_TRUE(EndsStr(" 秒没有回应。\n可以继续等待，或者取消本次操作。", waitBox.Text)) << waitBox.Text;
    EXPECT_EQ(waitBox.Buttons, (std::vector<String>{MsgWaitOn, MsgWaitCut}));
    EXPECT_EQ(errorBox.Text, "打开失败：" + MsgCauseCancelled);
    EXPECT_EQ(User.Pending(), 0);
}

// On the file: another program holds the database's write lock while the cashier saves a deposit.
// After 3 seconds the box says so, counting; 取消 tells in one box that nothing was saved, and the
// deposit is not there once the other program lets go.
class FileStillWalk : public FeesWalk {};

TEST_F(FileStillWalk, ADepositWaitingForAnotherProgramsLockIsCut) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dmData->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_curStatus) values ('" +
                               seed::EstateA + "', '3号楼', '3-101', '赵六', '已入住')"));
    // The other program: a connection of its own to the same file, writing.
    TADOConnection other;
    other.SetConnectionString(dmData->ADOcnn()->ConnectionString());
    other.Open();
    const size_t mark = MessageTexts().size();
    std::vector<String> counted;
    OnActionWindow<TfrmWYyskGL>(305, [&](TfrmWYyskGL* list) {
        User.Form([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmWYyskEdit*>(form);
            EXPECT_NE(d, nullptr) << form->ClassName();
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d, true));
            RealClick(d->CheckBox1, 6, d->CheckBox1->Height() / 2, mbLeft, TShiftState());
            TypeOver(d->cePrice, "50");
            TypeOver(d->edtFZcode, "3-101");
            RealKey(d->edtFZcode, VK_RETURN, TShiftState());
            Await("the house of the room to be shown", [d] { return d->edtFZname->Text() == "赵六"; });
            other.BeginTrans();
            other.Execute("update T_FCinfo set F_FZname = '赵六' where F_code = '3-101'");
            User.Waiting([&](const String& text) {
                counted.push_back(text);
                return text == MsgFileNotAnswering(4) ? 2 : 0; // 取消
            });
            User.Answer(IDOK); // nothing was saved
            RealClick(d->Button1); // 确定
            EXPECT_NE(d->ModalResult(), mrOk) << "the dialog stays";
            other.RollbackTrans();
            RealClick(d->Button2); // 取消
            return static_cast<int>(d->ModalResult());
        });
        RealClick(list->tbNew);
        RealClick(list->tbExit);
    });
    EXPECT_EQ(User.Pending(), 0);
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.front(), MsgFileNotAnswering(3));
    EXPECT_EQ(counted.back(), MsgFileNotAnswering(4));
    const std::vector<String> told = MessageTexts();
    EXPECT_EQ(std::vector<String>(told.begin() + static_cast<std::ptrdiff_t>(mark), told.end()),
              std::vector<String>{"保存失败：" + MsgCauseCancelled});
    EXPECT_EQ(Read("select count(*) from T_YSKrec"), "0");
}

} // namespace
