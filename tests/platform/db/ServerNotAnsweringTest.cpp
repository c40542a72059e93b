// A database that neither answers nor goes away: the station's server process or the server's
// postmaster stopped (SIGSTOP) on the program's own server (OwnServer.h), a server working on a
// long statement, a server not reached while a lost commit is looked up, and on the file a
// statement that waits for another program's lock or runs on and on. Every such wait is seen by
// the program's watcher (db/DbWait.h) while it lasts, and finishes when the answer comes; a wait the
// watcher cuts is told as what became of it, never falsely: a statement the server cancelled, or
// whose connection was given up, as cancelled with nothing of it kept; a commit that went out as
// unknown, and looked up afterwards as what the server holds; a cut stands for the rest of the
// user's action, which sends the server nothing more. A lost commit's look-up keeps trying
// a server not reached within connect_timeout, which the user's choice to wait on starts again.
#include "DbFixture.h"
#include "EngineFixture.h"
#include "OwnServer.h"
#include "PgRelay.h"
#include "PsqlSession.h"
#include "StoppedProcess.h"

#include "db/ADODB.h"
#include "db/DbWait.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Plays the program's watcher: records what it was told and answers as its rule says.
class TPlayedWatcher : public TDbWaitWatcher {
public:
    explicit TPlayedWatcher(std::function<TDbWaitAnswer(const TDbWaitState&)> rule = {})
        : Rule(std::move(rule)), FPrevious(SetDbWaitWatcher(this)) {}
    ~TPlayedWatcher() override { SetDbWaitWatcher(FPrevious); }
    TDbWaitAnswer Waiting(const TDbWaitState& state) override {
        Seen.push_back(state);
        const TDbWaitAnswer answer = Rule ? Rule(state) : TDbWaitAnswer::Wait;
        if (answer == TDbWaitAnswer::Cut) Cut = true;
        return answer;
    }
    void Ended() override { ++Ends; }
    bool CutInAction() override { return OneAction && Cut; }

    std::function<TDbWaitAnswer(const TDbWaitState&)> Rule;
    // The watcher's life is one action of the user: a wait it cut stands for the rest of it.
    bool OneAction = false;
    bool Cut = false;
    std::vector<TDbWaitState> Seen;
    int Ends = 0;

private:
    TDbWaitWatcher* FPrevious;
};

// The user cuts the wait once it has lasted that long.
std::function<TDbWaitAnswer(const TDbWaitState&)> CutAfter(milliseconds time) {
    return [time](const TDbWaitState& state) {
        return state.Waited >= time ? TDbWaitAnswer::Cut : TDbWaitAnswer::Wait;
    };
}

// A process of the server stopped until Resume or the end of the object, however the test ends
// (StoppedProcess.h: also when the test program dies first).
using TStopped = TStoppedProcess;

pid_t BackendOf(TADOConnection& station) {
    return static_cast<pid_t>(StrToInt64Def(EngineValue(station, "select pg_backend_pid()"), 0));
}

bool AwaitHolds(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

class ServerNotAnswering : public ::testing::Test {
protected:
    void SetUp() override {
        Database = std::make_unique<TPgTestDatabase>(OwnServer().NewDatabase());
        auto cnn = OpenedOnServer(Database->ConnInfo());
        cnn->Execute("create table T_rec (F_ID counter, F_code text(10))");
        cnn->Execute("insert into T_rec (F_code) values ('a')");
    }
    // What the server holds, read past the station by one psql kept for the test (one started for
    // each reading cost 0.14 processor seconds and the server's new session 0.05).
    String Held(const String& sql) const {
        if (!Reader) Reader = std::make_unique<TPsqlSession>(Database->ConnInfo());
        return Reader->Output(sql + ";");
    }
    String Count(TADOConnection& station, const String& code) {
        return EngineValue(station, "select count(*) from T_rec where F_code = '" + code + "'");
    }

    std::unique_ptr<TPgTestDatabase> Database;
    mutable std::unique_ptr<TPsqlSession> Reader; // ends before the database goes
};

// A server process stopped under a statement: the watcher sees the wait, counting, until the
// process runs again; the statement then finishes with its answer and the wait ends.
TEST_F(ServerNotAnswering, AStatementToAStoppedServerIsWatchedUntilItAnswers) {
    auto station = OpenedOnServer(Database->ConnInfo());
    const pid_t backend = BackendOf(*station);
    ASSERT_GT(backend, 0);
    TStopped stopped(backend);
    TPlayedWatcher watcher([&stopped](const TDbWaitState& state) {
        if (state.Waited >= milliseconds(600)) stopped.Resume();
        return TDbWaitAnswer::Wait;
    });
    EXPECT_EQ(Count(*station, "a"), "1");
    ASSERT_FALSE(watcher.Seen.empty());
    for (size_t i = 0; i < watcher.Seen.size(); ++i) {
        EXPECT_TRUE(watcher.Seen[i].Server);
        EXPECT_FALSE(watcher.Seen[i].Cut);
        if (i > 0) {
            EXPECT_GT(watcher.Seen[i].Waited, watcher.Seen[i - 1].Waited);
        }
    }
    EXPECT_GE(watcher.Seen.back().Waited, milliseconds(600));
    EXPECT_EQ(watcher.Ends, 1);
    EXPECT_EQ(station->Database().DataStamp().Reopened, 0) << "the same session answered";
}

// A long statement the server works on is cancelled when the user cuts its wait: told as
// cancelled at once, on the same session, which goes on working.
TEST_F(ServerNotAnswering, ACutLongStatementIsCancelledByTheServer) {
    auto station = OpenedOnServer(Database->ConnInfo());
    const pid_t backend = BackendOf(*station);
    TPlayedWatcher watcher(CutAfter(milliseconds(300)));
    EXPECT_THROW(station->Database().ExecuteSql("select pg_sleep(60)"), EDatabaseCancelled);
    // Answered as soon as the server cancelled it: the watcher cut it last.
    ASSERT_FALSE(watcher.Seen.empty());
    EXPECT_GE(watcher.Seen.back().Waited, milliseconds(300));
    EXPECT_LT(watcher.Seen.back().Waited, std::chrono::seconds(30)) << "cut, not waited for";
    EXPECT_EQ(BackendOf(*station), backend);
    EXPECT_EQ(Count(*station, "a"), "1");
}

// A station inside a transaction whose server process stops (and with it the postmaster, which
// then answers no cancel request either): the cut write is told as cancelled once the cancel went
// unanswered; nothing of the transaction is kept once the process runs again, and the station
// works on.
TEST_F(ServerNotAnswering, ACutWriteOfAStoppedServerKeepsNothing) {
    struct TCase {
        const char* Name;
        bool PostmasterToo;
    };
    for (const TCase& c : {TCase{"the server process stopped", false}, TCase{"the postmaster stopped too", true}}) {
        SCOPED_TRACE(c.Name);
        auto station = OpenedOnServer(Database->ConnInfo());
        const pid_t backend = BackendOf(*station);
        const pid_t postmaster = PostmasterOf(backend);
        ASSERT_GT(postmaster, 1);
        station->BeginTrans();
        station->Execute("insert into T_rec (F_code) values ('first')");
        {
            TStopped stopped(backend);
            std::unique_ptr<TStopped> stoppedToo;
            if (c.PostmasterToo) stoppedToo = std::make_unique<TStopped>(postmaster);
            TPlayedWatcher watcher(CutAfter(milliseconds(300)));
            EXPECT_THROW(station->Execute("insert into T_rec (F_code) values ('second')"), EDatabaseCancelled);
            EXPECT_EQ(watcher.Ends, 1);
            station->RollbackTrans();
            EXPECT_FALSE(station->InTransaction());
        }
        EXPECT_TRUE(AwaitHolds([backend] { return ::kill(backend, 0) != 0; })) << "the given-up session ends";
        EXPECT_EQ(Held("select count(*) from T_rec where F_code in ('first', 'second')"), "0\n");
        station->Execute("insert into T_rec (F_code) values ('after')");
        EXPECT_EQ(Held("select count(*) from T_rec where F_code = 'after'"), "1\n");
        Held("delete from T_rec where F_code = 'after'");
    }
}

// A commit whose wait is cut with its server process stopped cannot be told as not saved: the
// COMMIT went out, and reaches the server once its process runs again. It is told as unknown, and
// what the station reads afterwards is what the server holds. Where the cut stands for the user's
// action, the commit is not looked up in it (no second wait for a session that cannot end): told
// as unknown at once, looked up by the next action.
TEST_F(ServerNotAnswering, ACutCommitIsToldAsUnknownAndLookedUpTruly) {
    struct TCase {
        const char* Name;
        bool OneAction;
    };
    for (const TCase& c : {TCase{"looked up at once", false}, TCase{"looked up by the next action", true}}) {
        SCOPED_TRACE(c.Name);
        auto station = OpenedOnServer(Database->ConnInfo());
        const pid_t backend = BackendOf(*station);
        station->BeginTrans();
        station->Execute("insert into T_rec (F_code) values ('sent')");
        {
            TStopped stopped(backend);
            TPlayedWatcher watcher(CutAfter(milliseconds(300)));
            watcher.OneAction = c.OneAction;
            try {
                station->CommitTrans();
                ADD_FAILURE() << "told as committed while the server process was stopped";
            } catch (const EDatabaseCommitUnknown& e) {
                if (c.OneAction) {
                    EXPECT_EQ(e.Verdict(), TCommitVerdict::Unknown) << e.Message();
                }
            } catch (const EDatabaseError& e) {
                ADD_FAILURE() << "told as " << e.Message();
            }
            if (c.OneAction) {
                EXPECT_EQ(watcher.Ends, 1) << "one wait: the commit's, not a look-up after it";
            }
        }
        EXPECT_FALSE(station->InTransaction());
        const String read = Count(*station, "sent");
        EXPECT_EQ(read + "\n", Held("select count(*) from T_rec where F_code = 'sent'"));
        Held("delete from T_rec where F_code = 'sent'");
    }
}

// An idle station whose server process stopped: a list opened in an action of the user (the
// engine's try with the rows' identity, then without) is cut once, and the cancel is not answered
// either. The cut stands for the rest of the action: the open is told as cancelled without a second
// wait (none for the given-up session to end, which a stopped process cannot), counted from the
// action's start only, and any statement after it in the action is refused at once. The next
// action, the process running again, opens the connection anew and reads.
TEST_F(ServerNotAnswering, ACutStandsForTheRestOfTheAction) {
    auto station = OpenedOnServer(Database->ConnInfo());
    const pid_t backend = BackendOf(*station);
    // Listed once before: what the engine knows of the table is at hand, the list's first round
    // trip is its rows'.
    TADOQuery list;
    list.SetConnection(station.get());
    list.SQL()->SetText("select * from T_rec");
    list.Open();
    list.Close();
    {
        TStopped stopped(backend);
        TPlayedWatcher watcher(CutAfter(milliseconds(300)));
        watcher.OneAction = true;
        EXPECT_THROW(list.Open(), EDatabaseCancelled);
        EXPECT_EQ(watcher.Ends, 1) << "one wait";
        ASSERT_FALSE(watcher.Seen.empty());
        for (size_t i = 1; i < watcher.Seen.size(); ++i) {
            EXPECT_GT(watcher.Seen[i].Waited, watcher.Seen[i - 1].Waited) << "counted on, never anew";
        }
        EXPECT_TRUE(watcher.Seen.back().Cut);
        const size_t seen = watcher.Seen.size();
        EXPECT_THROW(Count(*station, "a"), EDatabaseCancelled);
        EXPECT_EQ(watcher.Seen.size(), seen) << "refused without waiting";
        EXPECT_EQ(watcher.Ends, 1);
    }
    TPlayedWatcher next;
    next.OneAction = true;
    EXPECT_EQ(Count(*station, "a"), "1");
    EXPECT_EQ(station->Database().DataStamp().Reopened, 1) << "opened anew once: by the next action";
    EXPECT_TRUE(AwaitHolds([backend] { return ::kill(backend, 0) != 0; })) << "the given-up session ended";
}

// The postmaster stopped while the station must connect anew: the connection's wait is watched
// and may be cut (told as cancelled); once it runs again the station connects.
TEST_F(ServerNotAnswering, AConnectionToAStoppedPostmasterIsWatchedAndMayBeCut) {
    auto station = OpenedOnServer(Database->ConnInfo());
    const pid_t backend = BackendOf(*station);
    const pid_t postmaster = PostmasterOf(backend);
    ASSERT_GT(postmaster, 1);
    Held("select pg_terminate_backend(" + std::to_string(backend) + ", 10000)");
    {
        TStopped stopped(postmaster);
        TPlayedWatcher watcher(CutAfter(milliseconds(500)));
        EXPECT_THROW(Count(*station, "a"), EDatabaseCancelled);
        ASSERT_FALSE(watcher.Seen.empty());
        EXPECT_TRUE(watcher.Seen.front().Server);
    }
    EXPECT_EQ(Count(*station, "a"), "1");
}

// A commit whose answer was lost is looked up on a server that is not reached for a while: within
// connect_timeout (started again by the user's choice to wait on) the look-up finds what the
// server holds; beyond it, or stopped by the user, the commit stays unknown.
TEST_F(ServerNotAnswering, ALostCommitIsLookedUpWithinTheConnectLimit) {
    struct TCase {
        const char* Name;
        int RefusedMs;   // how long the server is not reached (0: until the test ends)
        milliseconds WaitOnAt; // when the user chooses to wait on (0: never)
        milliseconds CutAt;    // when the user stops looking (0: never)
        TDatabaseFailure Told; // Other: the look-up read the row
    };
    const TCase cases[] = {
        {"back within the limit", 1200, milliseconds(0), milliseconds(0), TDatabaseFailure::Other},
        {"back after the limit, the user waiting on", 3000, milliseconds(1500), milliseconds(0),
         TDatabaseFailure::Other},
        {"not back within the limit", 0, milliseconds(0), milliseconds(0), TDatabaseFailure::ServerDown},
        {"the user stops looking", 0, milliseconds(0), milliseconds(500), TDatabaseFailure::CommitUnknown},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPgRelay relay(Database->ConnInfo() + " connect_timeout=2");
        auto station = OpenedOnServer(relay.ConnInfo());
        station->BeginTrans();
        station->Execute("insert into T_rec (F_code) values ('lost')");
        relay.LoseNextCommitAnswer(true);
        EXPECT_THROW(station->CommitTrans(), EDatabaseCommitUnknown);
        std::thread back;
        if (c.RefusedMs > 0)
            back = std::thread([&relay, ms = c.RefusedMs] {
                std::this_thread::sleep_for(milliseconds(ms));
                relay.SetRefusing(false);
            });
        const TScopeExit join([&back] {
            if (back.joinable()) back.join();
        });
        bool waitedOn = false;
        TPlayedWatcher watcher([&](const TDbWaitState& state) {
            if (c.CutAt.count() > 0 && state.Waited >= c.CutAt) return TDbWaitAnswer::Cut;
            if (c.WaitOnAt.count() > 0 && !waitedOn && state.Waited >= c.WaitOnAt) {
                waitedOn = true;
                return TDbWaitAnswer::WaitOn;
            }
            return TDbWaitAnswer::Wait;
        });
        TDatabaseFailure told = TDatabaseFailure::Other;
        try {
            EXPECT_EQ(Count(*station, "lost"), "1");
        } catch (const EDatabaseError& e) {
            told = DatabaseFailureOf(e);
        }
        EXPECT_EQ(told, c.Told);
        EXPECT_FALSE(watcher.Seen.empty()) << "the look-up was watched";
        Held("delete from T_rec where F_code = 'lost'");
    }
}

// On the file: a statement waiting for another program's lock, and one that runs on and on, are
// watched (as the file's) and, cut, told as cancelled; the station works on.
class FileNotAnswering : public ::testing::Test {
protected:
    void SetUp() override {
        FileName = Dir.File("wuyegl.mdb");
        TADOConnection::CreateDatabase(FileName, "tomervalix");
        Station = Opened();
        Station->Execute("create table T_rec (F_ID counter, F_code text(10))");
    }
    std::unique_ptr<TADOConnection> Opened() const {
        auto cnn = std::make_unique<TADOConnection>();
        cnn->SetConnectionString(ConnectionStringFor(FileName, "tomervalix"));
        cnn->Open();
        return cnn;
    }
    TempDir Dir;
    String FileName;
    std::unique_ptr<TADOConnection> Station;
};

TEST_F(FileNotAnswering, ALockWaitAndARunawayStatementAreWatchedAndMayBeCut) {
    auto other = Opened();
    other->BeginTrans();
    other->Execute("insert into T_rec (F_code) values ('other')");
    {
        TPlayedWatcher watcher(CutAfter(milliseconds(300)));
        EXPECT_THROW(Station->Execute("insert into T_rec (F_code) values ('mine')"), EDatabaseCancelled);
        ASSERT_FALSE(watcher.Seen.empty());
        EXPECT_FALSE(watcher.Seen.front().Server);
    }
    other->CommitTrans();
    {
        TPlayedWatcher watcher(CutAfter(milliseconds(300)));
        auto runaway = Station->Database().Prepare(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) FROM c");
        EXPECT_THROW(runaway->Step(), EDatabaseCancelled);
        EXPECT_EQ(watcher.Ends, 1);
    }
    Station->Execute("insert into T_rec (F_code) values ('mine')");
    EXPECT_EQ(EngineValue(*Station, "select count(*) from T_rec"), "2");
}

// A statement begun while the watcher runs (a window's timer reading the database in the middle
// of another statement's wait) is refused; the statement waited for goes on.
TEST_F(FileNotAnswering, AStatementBegunFromTheWatcherIsRefused) {
    auto other = Opened();
    auto third = Opened();
    other->BeginTrans();
    other->Execute("insert into T_rec (F_code) values ('other')");
    // The other program commits a moment later, on a thread of its own.
    std::thread commit([&other] {
        std::this_thread::sleep_for(milliseconds(500));
        other->CommitTrans();
    });
    const TScopeExit join([&commit] { commit.join(); });
    String refused;
    TPlayedWatcher watcher([&](const TDbWaitState&) {
        if (refused.empty()) {
            try {
                third->Execute("insert into T_rec (F_code) values ('inside')");
                refused = "ran";
            } catch (const EDatabaseError& e) {
                refused = e.Message();
            }
        }
        return TDbWaitAnswer::Wait;
    });
    Station->Execute("insert into T_rec (F_code) values ('mine')");
    EXPECT_FALSE(refused.empty()) << "the watcher saw the wait";
    EXPECT_NE(refused, "ran");
    EXPECT_EQ(EngineValue(*Station, "select count(*) from T_rec"), "2");
}

} // namespace
