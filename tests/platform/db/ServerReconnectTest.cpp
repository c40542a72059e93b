// A station's connection that outlives its server: a server of the test's own that ends the
// station's session, restarts (stopped at once and started again on its port) or crashes (a
// server process killed, the server starting again by itself) under a station left open. Outside
// a transaction the next statement opens the connection again with everything it had (its
// temporary tables, its lock timeout, its statements prepared again, its mark of the data
// changed); inside one the statement is told that the transaction was lost and nothing of it is
// kept; while the server is down every statement says so and the first after its return works; a
// commit whose answer was lost is told as unknown; a statement lost on its way is sent again only
// where it cannot be written twice, however it is spelled.
#include "EngineFixture.h"
#include "PgRelay.h"

#include "db/DbEngine.h"
#include "db/PgDatabase.h"
#include "db/PgServerObjects.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {

// The server of this suite's own, to stop and crash; its databases hold the server's functions.
TPgTestServer& OwnServer() {
    static TPgTestServer* const server = [] {
        auto* own = new TPgTestServer();
        own->SetTemplateSql("orv_engine", PgServerObjectsSql());
        return own;
    }();
    return *server;
}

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
    // What the server holds, read past the station.
    String Held(const String& sql) const { return TPgTestServer::Psql(Database->ConnInfo(), sql + ";"); }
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
            const pid_t pid = static_cast<pid_t>(StrToInt64Def(Value(*other, "select pg_backend_pid()"), 0));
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
    std::unique_ptr<TADOConnection> Cnn;
};

// Outside a transaction the next statement finds the connection lost and opens it again, with the
// connection's temporary table made again empty, its lock timeout, the statement it ran before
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
        EXPECT_EQ(Value(*station, "select count(*) from T_pick"), "0") << "the work table made again, empty";
        EXPECT_EQ(Held("select count(*) from T_pick"), "0\n") << "the database's own table untouched";
        EXPECT_EQ(Value(*station, "select current_setting('lock_timeout')"), "300ms");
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
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::TransactionLost) << e.Message();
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
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::ServerDown) << e.Message();
            // The server's (or libpq's) words alone: the station knows its server.
            EXPECT_EQ(e.Message().find("Cannot connect"), String::npos) << e.Message();
            EXPECT_EQ(e.Message().find("dbname="), String::npos) << e.Message();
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
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::CommitUnknown) << e.Message();
    }
    EXPECT_EQ(relay.AnswersLost(), 1);
    EXPECT_FALSE(station->InTransaction());
    EXPECT_EQ(Held("select count(*) from T_rec where F_code = 'sent'"), "1\n");
    EXPECT_EQ(Value(*station, "select count(*) from T_rec where F_code = 'sent'"), "1");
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

} // namespace
