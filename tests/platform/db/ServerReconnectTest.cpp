// A station's connection that outlives its server: the program's own server (OwnServer.h) ends the
// station's session, restarts (stopped at once and started again on its port) or crashes (a
// server process killed, the server starting again by itself) under a station left open. Outside
// a transaction the next statement opens the connection again with everything it had (its
// temporary tables, its lock timeout, its statements prepared again, its mark of the data
// changed); inside one the statement is told that the transaction was lost and nothing of it is
// kept; while the server is down every statement says so and the first after its return works; a
// commit whose answer was lost is told as unknown, carrying what the server says became of it where
// it can say, and what is looked up after it is the truth: the transaction is asked after by its
// number, and the session that could still commit is ended first, as a station of any role may, by
// its server process as the server numbers it; a statement lost on its way is sent again only where
// it cannot be written twice, however it is spelled and whatever function it calls.
#include "EngineFixture.h"
#include "OwnServer.h"
#include "PgRelay.h"
#include "PsqlSession.h"
#include "StoppedProcess.h"

#include "db/DbEngine.h"
#include "db/PgDatabase.h"
#include "db/PgServerObjects.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <thread>

namespace {

// The ways a server takes a station's connection with it.
enum class TLoss { SessionEnded, Restarted, Crashed };

const char* LossName(TLoss loss) {
    switch (loss) {
    case TLoss::SessionEnded:
        return "the session ended";
    case TLoss::Restarted:
        return "the server restarted";
    case TLoss::Crashed:
        return "a server process crashed";
    }
    return "";
}

// The roles a station logs in as: the tests' superuser; a role of its own with the rights to the
// rows; a cashier's role set up as an office sets one up, a member of the office's role acting as
// it from the login on (ALTER ROLE ... SET role), which as the office's role may neither end the
// cashier's sessions nor see when they began.
enum class TStationRole { Superuser, Ordinary, ActingAsOffice };

const char* RoleName(TStationRole role) {
    switch (role) {
    case TStationRole::Superuser:
        return "the superuser";
    case TStationRole::Ordinary:
        return "a role of its own";
    case TStationRole::ActingAsOffice:
        return "a cashier acting as the office's role";
    }
    return "";
}

// The login role of a station of that kind on this suite's server (made once).
String StationLogin(TStationRole role) {
    static const String ordinary = OwnServer().MakeRole("station", TPgTestServer::TRoleRights::ReadWrite);
    static const String cashier = [] {
        const String office = OwnServer().MakeRole("office", TPgTestServer::TRoleRights::ReadWrite);
        const String login = OwnServer().MakeRole("cashier", TPgTestServer::TRoleRights::None);
        TPgTestServer::Psql(OwnServer().ConnInfoOf("postgres"),
                            "grant \"" + office + "\" to \"" + login + "\"; alter role \"" + login +
                                "\" set role = \"" + office + "\";");
        return login;
    }();
    switch (role) {
    case TStationRole::Superuser:
        return String();
    case TStationRole::Ordinary:
        return ordinary;
    case TStationRole::ActingAsOffice:
        return cashier;
    }
    return String();
}

// Waits until what is asked for holds, for as long as a late COMMIT can take and a little more.
bool AwaitTrue(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class ServerReconnect : public ::testing::Test {
protected:
    void SetUp() override {
        Database = std::make_unique<TPgTestDatabase>(OwnServer().NewDatabase());
        Cnn = Connect(Database->ConnInfo());
        Cnn->Execute("create table T_rec (F_ID counter, F_code text(10))");
        Cnn->Execute("create table T_pick (F_code text(10))");
        Cnn->Execute("insert into T_rec (F_code) values ('a')");
    }
    void TearDown() override {
        Cnn.reset();
        Reader.reset();
        Database.reset();
    }
    static std::unique_ptr<TADOConnection> Connect(const String& connInfo) { return OpenedOnServer(connInfo); }
    static String Value(TADOConnection& cnn, const String& sql) {
        String value;
        cnn.ForEachRow(sql, {}, [&value](const TDbStatement& row) {
            size_t length = 0;
            const char* text = row.ColumnText(0, length);
            value = String(text, length);
        });
        return value;
    }
    // What the server holds, read past the station by one psql kept for the test (one started for
    // each reading cost 0.14 processor seconds and the server's new session 0.05).
    String Held(const String& sql) const {
        if (!Reader) Reader = std::make_unique<TPsqlSession>(Database->ConnInfo());
        return Reader->Output(sql + ";");
    }
    // Waits until the server takes connections again (after it started anew by itself).
    static void AwaitServer() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (;;) {
            try {
                TPgTestServer::Psql(OwnServer().ConnInfoOf("postgres") + " connect_timeout=10", "select 1;");
                return;
            } catch (const std::runtime_error&) {
                if (std::chrono::steady_clock::now() > deadline) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    // Takes the station's connection away as the server does, and waits until the server takes
    // connections again.
    void Lose(TLoss loss) {
        switch (loss) {
        case TLoss::SessionEnded:
            // Ended once the call returns (it waits for the sessions to be gone): a commit sent
            // while the session was still ending could have been committed first.
            Held("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = "
                 "current_database() and pid <> pg_backend_pid()");
            break;
        case TLoss::Restarted:
            OwnServer().Halt();
            OwnServer().Resume();
            break;
        case TLoss::Crashed: {
            // A session of another station killed: the server ends every session, recovers and
            // takes connections again by itself.
            auto other = Connect(Database->ConnInfo());
            const pid_t pid = static_cast<pid_t>(StrToInt64Def(EngineValue(*other, "select pg_backend_pid()"), 0));
            ASSERT_GT(pid, 0);
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
            // Gone once the server has taken it back, which begins its recovery.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            other.reset();
            AwaitServer();
            break;
        }
        }
    }

    std::unique_ptr<TPgTestDatabase> Database;
    mutable std::unique_ptr<TPsqlSession> Reader;
    std::unique_ptr<TADOConnection> Cnn;
};

// Outside a transaction the next statement finds the connection lost and opens it again, with the
// connection's temporary table made again empty (and refused until emptied, what it held lost), its lock timeout, the statement it ran before
// prepared again, and its mark of the data changed; a write after it is written once.
TEST_F(ServerReconnect, AConnectionLostOutsideATransactionIsOpenedAgainWithWhatItHad) {
    for (TLoss loss : {TLoss::SessionEnded, TLoss::Restarted, TLoss::Crashed}) {
        SCOPED_TRACE(LossName(loss));
        auto station = Connect(Database->ConnInfo());
        station->AddTemporaryTable("T_pick");
        station->Database().SetBusyTimeout(300);
        station->Execute("insert into T_pick (F_code) values ('picked')");
        const String count = "select count(*) from T_rec";
        const String before = Value(*station, count);
        const TDbDataStamp stamp = station->Database().DataStamp();
        const Int64 compiled = station->Database().StatementsCompiled();

        Lose(loss);
        EXPECT_TRUE(station->Connected());
        EXPECT_EQ(Value(*station, count), before);
        EXPECT_GT(station->Database().StatementsCompiled(), compiled) << "prepared again on the new session";
        // Made again empty: what it held is lost, which is said until it is emptied whole
        // (WorkTablesLostTest.cpp).
        EXPECT_THROW(Value(*station, "select count(*) from T_pick"), EDatabaseWorkTablesLost);
        station->Execute("delete from T_pick");
        EXPECT_EQ(Value(*station, "select count(*) from T_pick"), "0") << "the work table made again, empty";
        EXPECT_EQ(Held("select count(*) from T_pick"), "0\n") << "the database's own table untouched";
        EXPECT_EQ(EngineValue(*station, "select current_setting('lock_timeout')"), "300ms");
        EXPECT_NE(station->Database().DataStamp(), stamp);
        EXPECT_FALSE(station->ReadOnly());
        station->Execute("insert into T_rec (F_code) values ('after')");
        EXPECT_EQ(Held("select count(*) from T_rec where F_code = 'after'"), "1\n");
        Cnn->Execute("delete from T_rec where F_code = 'after'");
    }
}

// Inside a transaction the next statement, or the commit, is told that the transaction was lost;
// nothing it wrote is kept, its rollback succeeds, and the statement after it works.
TEST_F(ServerReconnect, AConnectionLostInsideATransactionIsToldAndNothingOfItIsKept) {
    for (TLoss loss : {TLoss::SessionEnded, TLoss::Restarted}) {
        for (bool commit : {false, true}) {
            SCOPED_TRACE(String(LossName(loss)) + (commit ? ", then committed" : ", then a statement"));
            auto station = Connect(Database->ConnInfo());
            station->BeginTrans();
            station->Execute("insert into T_rec (F_code) values ('lost')");
            Lose(loss);
            try {
                if (commit)
                    station->CommitTrans();
                else
                    station->Execute("insert into T_rec (F_code) values ('lost2')");
                ADD_FAILURE() << "went on";
            } catch (const EDatabaseTransactionLost& e) {
                // The server ended the session, and said so or closed the connection.
                EXPECT_EQ(e.Cause(), TConnectionCause::ServerClosed) << e.Message();
            } catch (const EDatabaseError& e) {
                ADD_FAILURE() << "not told as a lost transaction: " << e.Message();
            }
            if (!commit) {
                EXPECT_NO_THROW(station->RollbackTrans());
            }
            EXPECT_FALSE(station->InTransaction());
            EXPECT_EQ(Held("select count(*) from T_rec where F_code like 'lost%'"), "0\n");
            EXPECT_EQ(Value(*station, "select count(*) from T_rec"), "1");
            station->BeginTrans();
            station->Execute("insert into T_rec (F_code) values ('kept')");
            station->CommitTrans();
            EXPECT_EQ(Held("select count(*) from T_rec where F_code = 'kept'"), "1\n");
            Cnn->Execute("delete from T_rec where F_code = 'kept'");
        }
    }
}

// While the server is down each statement (and each transaction begun) says that it cannot be
// reached, the connection staying open; the first statement after its return works.
TEST_F(ServerReconnect, WhileTheServerIsDownEachStatementSaysSoAndTheFirstAfterItsReturnWorks) {
    OwnServer().Halt();
    const auto down = [&](const std::function<void()>& statement) {
        try {
            statement();
            ADD_FAILURE() << "done without the server";
        } catch (const EDatabaseServerDown& e) {
            // Nothing listens at the server's port: the server is not running.
            EXPECT_EQ(e.Cause(), TConnectionCause::ServerNotRunning) << e.Message();
            // The server's (or libpq's) words alone: the station knows its server.
            EXPECT_EQ(e.Message().find("Cannot connect"), String::npos) << e.Message();
            EXPECT_EQ(e.Message().find("dbname="), String::npos) << e.Message();
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "not told as a server down: " << e.Message();
        }
        EXPECT_TRUE(Cnn->Connected());
        EXPECT_FALSE(Cnn->InTransaction());
    };
    down([&] { Value(*Cnn, "select count(*) from T_rec"); });
    down([&] { Cnn->Execute("insert into T_rec (F_code) values ('down')"); });
    down([&] { Cnn->BeginTrans(); });
    OwnServer().Resume();
    EXPECT_EQ(Value(*Cnn, "select count(*) from T_rec"), "1");
    Cnn->BeginTrans();
    Cnn->Execute("insert into T_rec (F_code) values ('back')");
    Cnn->CommitTrans();
    EXPECT_EQ(Held("select F_code from T_rec order by F_ID"), "a\nback\n");
}

// A commit whose answer the network lost is told as unknown, and was committed: the next statement
// connects again and reads it.
TEST_F(ServerReconnect, ACommitWhoseAnswerIsLostIsToldAsUnknown) {
    TPgRelay relay(Database->ConnInfo());
    auto station = Connect(relay.ConnInfo());
    station->BeginTrans();
    station->Execute("insert into T_rec (F_code) values ('sent')");
    relay.LoseNextCommitAnswer();
    try {
        station->CommitTrans();
        ADD_FAILURE() << "told as committed";
    } catch (const EDatabaseCommitUnknown& e) {
        // The server's end of the connection closed without a word.
        EXPECT_EQ(e.Cause(), TConnectionCause::ServerClosed) << e.Message();
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << "not told as unknown: " << e.Message();
    }
    EXPECT_EQ(relay.AnswersLost(), 1);
    EXPECT_FALSE(station->InTransaction());
    EXPECT_EQ(Held("select count(*) from T_rec where F_code = 'sent'"), "1\n");
    EXPECT_EQ(Value(*station, "select count(*) from T_rec where F_code = 'sent'"), "1");
}

// A transaction's commit whose answer is lost is asked after at once, by its number, on the
// connection opened anew: the failure carries what the server said became of it (committed, or
// rolled back: the COMMIT never reached it, or came after its session was ended), and the server
// holds that. Where the server cannot be reached again, or the write was outside a transaction
// (no number to ask by), it is unknown, and the look-up once the server can be reached finds it.
TEST_F(ServerReconnect, ALostCommitCarriesWhatTheServerSaysBecameOfIt) {
    enum class THow { AnswerLost, Dropped, HeldUp, NotReachedAgain, OutsideATransaction };
    const struct {
        const char* Name;
        THow How;
        TCommitVerdict Verdict;
        const char* Held; // rows of the code on the server in the end
    } cases[] = {
        {"the answer lost", THow::AnswerLost, TCommitVerdict::Committed, "1\n"},
        {"the COMMIT dropped on its way", THow::Dropped, TCommitVerdict::NotCommitted, "0\n"},
        {"the COMMIT held up past the station's look", THow::HeldUp, TCommitVerdict::NotCommitted, "0\n"},
        {"the answer lost, the server not reached again", THow::NotReachedAgain, TCommitVerdict::Unknown, "1\n"},
        {"a write outside a transaction, its answer lost", THow::OutsideATransaction, TCommitVerdict::Unknown,
         "1\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Where the server is not reached again, the look-up tries it within connect_timeout (10
        // seconds unless set) before the commit stays unknown.
        TPgRelay relay(Database->ConnInfo() + (c.How == THow::NotReachedAgain ? " connect_timeout=2" : ""));
        auto station = Connect(relay.ConnInfo());
        const String code = "verdict" + IntToStr(++n);
        const String insert = "insert into T_rec (F_code) values ('" + code + "')";
        std::optional<TCommitVerdict> told;
        try {
            if (c.How == THow::OutsideATransaction) {
                relay.LoseAnswerToNextMessageWith("'" + code + "'");
                station->Execute(insert);
            } else {
                station->BeginTrans();
                station->Execute(insert);
                if (c.How == THow::AnswerLost) relay.LoseNextCommitAnswer();
                if (c.How == THow::Dropped) relay.DropNextMessageWith("COMMIT");
                if (c.How == THow::HeldUp) relay.HoldNextCommitPastItsSession(2000);
                if (c.How == THow::NotReachedAgain) relay.LoseNextCommitAnswer(true);
                station->CommitTrans();
            }
            ADD_FAILURE() << "told as committed";
        } catch (const EDatabaseCommitUnknown& e) {
            told = e.Verdict();
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "not told as unknown: " << e.Message();
        }
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(static_cast<int>(*told), static_cast<int>(c.Verdict));
        if (c.How == THow::HeldUp) {
            ASSERT_TRUE(AwaitTrue([&relay] { return relay.DelayedPassed() == 1; }));
        }
        relay.SetRefusing(false);
        EXPECT_EQ(Held("select count(*) from T_rec where F_code = '" + code + "'"), c.Held);
        EXPECT_EQ(Value(*station, "select count(*) from T_rec where F_code = '" + code + "'") + "\n", c.Held);
    }
}

// A statement whose connection is lost on its way (the network fails as it goes out): a read is
// sent again on a connection opened anew; a write outside a transaction, whose commit went out
// with it, is not (told as unknown) and is not written twice.
TEST_F(ServerReconnect, AStatementLostOnItsWayIsSentAgainOnlyWhereItCannotWriteTwice) {
    TPgRelay relay(Database->ConnInfo());
    auto station = Connect(relay.ConnInfo());
    relay.DropNextMessageWith("'on its way'");
    EXPECT_EQ(Value(*station, "select count(*) from T_rec where F_code <> 'on its way'"), "1");
    EXPECT_EQ(relay.MessagesDropped(), 1);

    relay.DropNextMessageWith("'once'");
    try {
        station->Execute("insert into T_rec (F_code) values ('once')");
        ADD_FAILURE() << "told as written";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::CommitUnknown) << e.Message();
    }
    EXPECT_EQ(relay.MessagesDropped(), 2);
    EXPECT_EQ(Held("select count(*) from T_rec where F_code = 'once'"), "0\n");
    station->Execute("insert into T_rec (F_code) values ('once')");
    EXPECT_EQ(Held("select count(*) from T_rec where F_code = 'once'"), "1\n");
}

// A COMMIT held up on its way while the station gave up on it (its end of the connection broken)
// reaches the server late, or never. The station is told that the commit is unknown, and what it
// then looks up stays what the server holds once the COMMIT's time came: the session that could
// still commit is ended before the look-up runs, for a station of every role.
TEST_F(ServerReconnect, ALateCommitIsLookedUpOnlyOnceItsSessionCanNoLongerCommit) {
    struct TLateCase {
        TStationRole Role;
        int DelayMs;
    };
    const TLateCase cases[] = {{TStationRole::Superuser, 0},
                               {TStationRole::Superuser, 1000},
                               {TStationRole::Ordinary, 2000},
                               {TStationRole::ActingAsOffice, 2000}};
    int n = 0;
    for (const TLateCase& c : cases) {
        SCOPED_TRACE(String(RoleName(c.Role)) + ", the COMMIT " + IntToStr(c.DelayMs) + " ms late");
        const String login = StationLogin(c.Role);
        TPgRelay relay(login.empty() ? Database->ConnInfo() : Database->ConnInfoAs(login));
        auto station = Connect(relay.ConnInfo());
        const String code = "late" + IntToStr(++n);
        station->BeginTrans();
        station->Execute("insert into T_rec (F_code) values ('" + code + "')");
        // Held up past its session's end where the station is expected to have ended it first.
        if (c.DelayMs >= 2000)
            relay.HoldNextCommitPastItsSession(c.DelayMs);
        else
            relay.DelayNextCommit(c.DelayMs);
        try {
            station->CommitTrans();
            ADD_FAILURE() << "told as committed";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::CommitUnknown) << e.Message();
        }
        // The save looks its rows up on the connection opened anew.
        String found;
        try {
            found = Value(*station, "select count(*) from T_rec where F_code = '" + code + "'");
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "the look-up was not answered: " << e.Message();
        }
        ASSERT_TRUE(AwaitTrue([&relay] { return relay.DelayedPassed() == 1; }));
        EXPECT_EQ(Held("select count(*) from T_rec where F_code = '" + code + "'"), found + "\n");
        // Held up long after the station looked: its session was ended before the COMMIT came.
        if (c.DelayMs >= 2000) {
            EXPECT_EQ(found, "0");
        }
    }
}

// Where the session that could still commit cannot be ended in time (its server process hangs),
// the look-up after the unknown commit is not answered from the new session: it is told that the
// commit may have been saved, never that nothing was; the station goes on working after it.
TEST_F(ServerReconnect, ACommitWhoseSessionCannotBeEndedIsToldAsPerhapsSaved) {
    // connect_timeout: how long the station waits for the session to end.
    TPgRelay relay(Database->ConnInfo() + " connect_timeout=2");
    auto station = Connect(relay.ConnInfo());
    const pid_t pid = static_cast<pid_t>(StrToInt64Def(EngineValue(*station, "select pg_backend_pid()"), 0));
    ASSERT_GT(pid, 0);
    station->BeginTrans();
    station->Execute("insert into T_rec (F_code) values ('hung')");
    relay.DelayNextCommit(600000);
    // Running again however the test ends (a second SIGCONT does nothing).
    TStoppedProcess stopped(pid);
    ASSERT_TRUE(stopped.Stopped());
    try {
        station->CommitTrans();
        ADD_FAILURE() << "told as committed";
    } catch (const EDatabaseCommitUnknown& e) {
        EXPECT_EQ(static_cast<int>(e.Verdict()), static_cast<int>(TCommitVerdict::Unknown)) << "never as not saved";
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << "not told as unknown: " << e.Message();
    }
    try {
        Value(*station, "select count(*) from T_rec where F_code = 'hung'");
        ADD_FAILURE() << "the look-up was answered while the session could still commit";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::CommitUnknown) << e.Message();
    }
    ::kill(pid, SIGCONT);
    // Told to end, the session ends once it runs again; the station works on.
    EXPECT_TRUE(AwaitTrue([pid] { return ::kill(pid, 0) != 0; }));
    EXPECT_EQ(Value(*station, "select count(*) from T_rec where F_code = 'hung'"), "0");
    station->Execute("insert into T_rec (F_code) values ('after')");
    EXPECT_EQ(Held("select count(*) from T_rec where F_code = 'after'"), "1\n");
}

// A station whose end of the connection broke inside a transaction, the server's end still open
// (its session holding the writers' lock, as when a network breaks on the station's side), writes
// again at once: the session lost is ended before the connection opened anew is used.
TEST_F(ServerReconnect, ASessionLostOnTheStationsSideIsEndedBeforeItWritesAgain) {
    TPgRelay relay(Database->ConnInfo());
    auto station = Connect(relay.ConnInfo());
    station->Database().SetBusyTimeout(2000);
    station->BeginTrans();
    station->Execute("insert into T_rec (F_code) values ('first')");
    relay.DelayNextMessageWith("'second'", 600000);
    try {
        station->Execute("insert into T_rec (F_code) values ('second')");
        ADD_FAILURE() << "went on";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::TransactionLost) << e.Message();
    }
    station->RollbackTrans();
    station->BeginTrans();
    station->Execute("insert into T_rec (F_code) values ('again')");
    EXPECT_NO_THROW(station->CommitTrans());
    EXPECT_EQ(Held("select F_code from T_rec where F_code <> 'a' order by F_ID"), "again\n");
}

// A write spelled so that its first word is not its verb (behind a comment, inside a WITH), run
// as text or prepared, whose answer the network lost after the server did it, is told as unknown
// and is not sent again: written once.
TEST_F(ServerReconnect, AWriteHoweverSpelledIsNotSentAgainAfterItsAnswerIsLost) {
    TPgRelay relay(Database->ConnInfo());
    auto station = Connect(relay.ConnInfo());
    const char* const writes[] = {
        "-- the receipt's note\ninsert into t_rec (f_code) values ('%s')",
        "/* a note */ insert into t_rec (f_code) values ('%s')",
        "with n as (select '%s'::text as c) insert into t_rec (f_code) select c from n",
    };
    int n = 0;
    for (const char* write : writes) {
        for (bool prepared : {false, true}) {
            const String code = "w" + IntToStr(++n);
            const String sql = ReplaceStr(write, "%s", code);
            SCOPED_TRACE(sql + (prepared ? ", prepared" : ", as text"));
            relay.LoseAnswerToNextMessageWith("'" + code + "'");
            try {
                if (prepared)
                    station->Database().Prepare(sql)->Step();
                else
                    station->Database().ExecuteSql(sql);
                ADD_FAILURE() << "told as written";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::CommitUnknown) << e.Message();
            }
            EXPECT_EQ(relay.AnswersLost(), n);
            EXPECT_EQ(Held("select count(*) from T_rec where F_code = '" + code + "'"), "1\n");
        }
    }
}

// A query that calls a function which writes (a sequence's next number, a function of the database
// that adds a row), its name quoted or its schema named, run as text or prepared, whose answer the
// network lost after the server ran it, is told as unknown and is not sent again: done once. A
// query of the functions the program's statements call is sent again, and answered.
TEST_F(ServerReconnect, AQueryCallingAFunctionThatWritesIsNotSentAgainAfterItsAnswerIsLost) {
    Held("create sequence t_seq; create function bump(code text) returns int language sql as $$ insert into "
         "t_rec (f_code) values (code) returning 1 $$");
    TPgRelay relay(Database->ConnInfo());
    auto station = Connect(relay.ConnInfo());
    relay.LoseAnswerToNextMessageWith("'read'");
    EXPECT_EQ(
        Value(*station, "select Nz(Max(F_code), 'none') & '-' & Count(*) from T_rec where F_code <> 'read'"),
        "a-1");
    EXPECT_EQ(relay.AnswersLost(), 1);

    const struct {
        const char* Sql;  // %s: the case's mark
        bool TakesNumber; // a sequence's number, or a row added
    } writes[] = {
        {"select \"nextval\"('t_seq') as %s", true},
        {"select pg_catalog.\"nextval\"('t_seq') as %s", true},
        {"select bump('%s')", false},
        {"select \"bump\"('%s') as b", false},
    };
    int lost = 1, taken = 0;
    for (const auto& write : writes) {
        for (bool prepared : {false, true}) {
            const String code = "fn" + IntToStr(lost);
            const String sql = ReplaceStr(write.Sql, "%s", code);
            SCOPED_TRACE(sql + (prepared ? ", prepared" : ", as text"));
            relay.LoseAnswerToNextMessageWith(code);
            try {
                if (prepared)
                    station->Database().Prepare(sql)->Step();
                else
                    station->Database().ExecuteSql(sql);
                ADD_FAILURE() << "told as done";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::CommitUnknown) << e.Message();
            }
            EXPECT_EQ(relay.AnswersLost(), ++lost);
            if (write.TakesNumber)
                EXPECT_EQ(Held("select last_value from t_seq"), IntToStr(++taken) + "\n");
            else
                EXPECT_EQ(Held("select count(*) from T_rec where F_code = '" + code + "'"), "1\n");
        }
    }
}

// A commit whose answer is lost is looked up by its transaction's number, asked in BEGIN's own
// round trip: the look-up is answered truly also where the station's role may not end its lost
// session (the right taken from every role), whether the COMMIT was done at once or came late.
TEST_F(ServerReconnect, ALostCommitIsLookedUpByItsTransactionWithoutTheRightToEndSessions) {
    Held("revoke execute on function pg_terminate_backend(integer, bigint) from public");
    const String login = StationLogin(TStationRole::Ordinary);
    int n = 0;
    for (int delayMs : {-1, 1000}) {
        SCOPED_TRACE(delayMs < 0 ? String("the answer lost")
                                 : "the COMMIT " + IntToStr(delayMs) + " ms late");
        TPgRelay relay(Database->ConnInfoAs(login));
        auto station = Connect(relay.ConnInfo());
        const String code = "counted" + IntToStr(++n);
        const int rounds = relay.Rounds();
        station->BeginTrans();
        EXPECT_EQ(relay.Rounds(), rounds + 1) << "the transaction's number comes in BEGIN's round trip";
        station->Execute("insert into T_rec (F_code) values ('" + code + "')");
        if (delayMs < 0)
            relay.LoseNextCommitAnswer();
        else
            relay.DelayNextCommit(delayMs);
        try {
            station->CommitTrans();
            ADD_FAILURE() << "told as committed";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::CommitUnknown) << e.Message();
        }
        String found;
        try {
            found = Value(*station, "select count(*) from T_rec where F_code = '" + code + "'");
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "the look-up was not answered: " << e.Message();
        }
        if (delayMs >= 0) {
            ASSERT_TRUE(AwaitTrue([&relay] { return relay.DelayedPassed() == 1; }));
        }
        EXPECT_EQ(found, "1");
        EXPECT_EQ(Held("select count(*) from T_rec where F_code = '" + code + "'"), "1\n");
    }
}

// Where the number the protocol tells a station for its server process is not the server's (a
// program between them tells its own, as a connection pooler does), a commit told as unknown, of a
// transaction or of a write outside one, is still looked up only once it can no longer commit: the
// session that could is ended by the process the server itself names.
TEST_F(ServerReconnect, ALostCommitIsLookedUpTrulyWhereTheProcessNumberToldIsNotTheServers) {
    TPgRelay relay(Database->ConnInfo());
    relay.DisguiseProcesses();
    int n = 0;
    for (bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "a transaction" : "a write outside a transaction");
        const int disguised = relay.ProcessesDisguised();
        auto station = Connect(relay.ConnInfo());
        EXPECT_EQ(relay.ProcessesDisguised(), disguised + 1);
        const String code = "disguised" + IntToStr(++n);
        const String insert = "insert into T_rec (F_code) values ('" + code + "')";
        const int passed = relay.DelayedPassed();
        try {
            if (inTransaction) {
                station->BeginTrans();
                station->Execute(insert);
                relay.HoldNextCommitPastItsSession(2000);
                station->CommitTrans();
            } else {
                relay.HoldNextMessagePastItsSession("'" + code + "'", 2000);
                station->Execute(insert);
            }
            ADD_FAILURE() << "told as committed";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::CommitUnknown) << e.Message();
        }
        String found;
        try {
            found = Value(*station, "select count(*) from T_rec where F_code = '" + code + "'");
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "the look-up was not answered: " << e.Message();
        }
        ASSERT_TRUE(AwaitTrue([&relay, passed] { return relay.DelayedPassed() == passed + 1; }));
        EXPECT_EQ(found, "0") << "held up long after the station looked: its session was ended first";
        EXPECT_EQ(Held("select count(*) from T_rec where F_code = '" + code + "'"), found + "\n");
    }
}

// A list opened while its connection cannot be opened again is told so, and is not opened instead
// without its rows' keys (read-only, as a view's would be) by a second try that finds the server
// back: the next open reads it whole and writable.
TEST_F(ServerReconnect, AListOpenedOnALostConnectionIsToldAndNotOpenedReadOnly) {
    TPgRelay relay(Database->ConnInfo());
    auto station = Connect(relay.ConnInfo());
    EXPECT_EQ(Value(*station, "select count(*) from T_rec"), "1");
    relay.RefuseNextConnections(1);
    Lose(TLoss::SessionEnded);
    TADOQuery list;
    list.SetConnection(station.get());
    list.SQL()->SetText("select F_ID, F_code from T_rec");
    try {
        list.Open();
        ADD_FAILURE() << "opened with the connection lost, writable: " << list.CanModify();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(DatabaseFailureOf(e), TDatabaseFailure::Other) << e.Message();
    }
    EXPECT_FALSE(list.Active());
    list.Open();
    EXPECT_EQ(list.RecordCount(), 1);
    EXPECT_TRUE(list.CanModify());
}

} // namespace
