// A network that goes dead without a word between a station and its server (a cable pulled, a
// wireless link dropped: neither end hears from the other, nothing is closed or reset), made
// with the relay (tests/PgRelay.h), whose sockets then drop every packet. The station finds it
// within the bound its connection sets (TCP keepalives and tcp_user_timeout; here a few seconds,
// the product's about half a minute) and tells it as a lost connection whose cause is the network
// (TConnectionCause::NetworkLost): a read as the server not reached, a commit as unknown (and
// looked up once the network is back); the server ends the station's session as well, so another
// station may write. A long statement on a healthy network is not cut, however long the server
// works on it without a word. The relay's filter takes
// CAP_NET_ADMIN: ctest runs these tests apart from the rest of test_db (test_db_dead_network),
// through tests/OwnNetwork.cpp, in a network namespace of their own for a user without it.
#include "EngineFixture.h"
#include "PgRelay.h"

#include "db/DB.h"
#include "db/DbEngine.h"
#include "rtl/Format.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

namespace {

// How a dead network is found, short for the tests: probes after a second of silence, given up
// once 1.5 seconds pass unanswered; a new connection waits 2 seconds.
const char* const kQuickToGiveUp =
    " keepalives_idle=1 keepalives_interval=1 keepalives_count=2 tcp_user_timeout=1500 connect_timeout=2";
// How long a station may take to tell a dead network with those: far less than it waited before,
// with no limit.
constexpr auto kBound = std::chrono::seconds(20);
// How long it may take with the product's own settings, which tell it after about 25 seconds: a
// generous deadline, no measure of speed.
constexpr auto kProductBound = std::chrono::seconds(40);

class ServerDeadNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        Database = std::make_unique<TPgTestDatabase>(EngineTestServer().NewDatabase());
        Direct = OpenedOnServer(Database->ConnInfo());
        Direct->Execute("create table T_rec (F_ID counter, F_code text(10))");
        Relay = std::make_unique<TPgRelay>(Database->ConnInfo() + kQuickToGiveUp);
        Station = OpenedOnServer(Relay->ConnInfo());
    }
    void TearDown() override {
        Station.reset();
        Relay.reset();
        Direct.reset();
        Database.reset();
    }
    static String Value(TADOConnection& cnn, const String& sql) {
        String value;
        cnn.ForEachRow(sql, {}, [&value](const TDbStatement& row) {
            size_t length = 0;
            const char* text = row.ColumnText(0, length);
            value = String(text, length);
        });
        return value;
    }
    String Held(const String& sql) const { return TPgTestServer::Psql(Database->ConnInfo(), sql + ";"); }
    // What the station does, on a thread of its own, once begun (then `meanwhile` runs here),
    // waited for within the bound from then on. A station still waiting at the bound fails the
    // test, and is let go by closing the relay (nullptr from then on).
    struct TTold {
        bool Failed = false;
        TDatabaseFailure Failure = TDatabaseFailure::Other;
        TConnectionCause Cause = TConnectionCause::Unknown;
        String Message;
    };
    TTold Within(const std::function<void()>& action, const std::function<void()>& meanwhile = {},
                 std::chrono::seconds bound = kBound) {
        auto done = std::async(std::launch::async, [&action] {
            TTold told;
            try {
                action();
            } catch (const EDatabaseError& e) {
                const auto* lost = dynamic_cast<const EDatabaseConnectionLost*>(&e);
                told = {true, DatabaseFailureOf(e), lost ? lost->Cause() : TConnectionCause::Unknown,
                        e.Message()};
            }
            return told;
        });
        if (meanwhile) meanwhile();
        const auto started = std::chrono::steady_clock::now();
        if (done.wait_for(bound) != std::future_status::ready) {
            ADD_FAILURE() << "the station still waited after " << bound.count() << " s";
            Relay.reset();
        }
        const TTold told = done.get();
        std::printf("told within %.1f s: %s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                    told.Message.c_str());
        return told;
    }
    // Waits until the server runs a statement holding the text.
    void AwaitRunning(const String& text) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Held("select count(*) from pg_stat_activity where state = 'active' and query like '%" + text +
                    "%' and pid <> pg_backend_pid()") != "1\n") {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "never ran";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::unique_ptr<TPgTestDatabase> Database;
    std::unique_ptr<TADOConnection> Direct;
    std::unique_ptr<TPgRelay> Relay;
    std::unique_ptr<TADOConnection> Station;
};

// A station that reads after the network died, or that waits for the rows of a long statement
// when it dies, is told that the server cannot be reached for the network, within the bound; the
// network back, its next statement works.
TEST_F(ServerDeadNetwork, AReadIsToldTheServerCannotBeReachedWithinTheBound) {
    for (bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "waiting for a long statement" : "idle");
        TTold told;
        if (waiting)
            told = Within([this] { EngineValue(*Station, "select 'slept' from pg_sleep(60)"); },
                          [this] {
                              AwaitRunning("pg_sleep(60)");
                              Relay->Blackhole();
                          });
        else {
            Relay->Blackhole();
            told = Within([this] { Value(*Station, "select count(*) from T_rec"); });
        }
        ASSERT_TRUE(Relay);
        EXPECT_TRUE(told.Failed) << "answered through a dead network";
        EXPECT_EQ(told.Failure, TDatabaseFailure::ServerDown) << told.Message;
        EXPECT_EQ(told.Cause, TConnectionCause::NetworkLost) << told.Message;
        Relay->NetworkBack();
        EXPECT_EQ(Value(*Station, "select count(*) from T_rec"), "0");
    }
}

// A commit waiting for its answer when the network dies is told as unknown within the bound; once
// the network is back the look-up finds the truth (the COMMIT never reached the server); and
// meanwhile the server ended the station's session, so another station took the writers' lock
// (waiting for it at most its usual lock timeout).
TEST_F(ServerDeadNetwork, ACommitIsToldUnknownAndTheServerLetsAnotherStationWrite) {
    Station->BeginTrans();
    Station->Execute("insert into T_rec (F_code) values ('cut')");
    Relay->Blackhole();
    const TTold told = Within([this] { Station->CommitTrans(); });
    ASSERT_TRUE(Relay);
    EXPECT_TRUE(told.Failed) << "told as committed";
    EXPECT_EQ(told.Failure, TDatabaseFailure::CommitUnknown) << told.Message;
    EXPECT_EQ(told.Cause, TConnectionCause::NetworkLost) << told.Message;
    // Another station writes, the dead station's session ended by the server.
    Direct->BeginTrans();
    Direct->Execute("insert into T_rec (F_code) values ('other')");
    EXPECT_NO_THROW(Direct->CommitTrans());
    Relay->NetworkBack();
    EXPECT_EQ(Value(*Station, "select count(*) from T_rec where F_code = 'cut'"), "0");
    EXPECT_EQ(Held("select F_code from T_rec order by F_ID"), "other\n");
}

// A statement the server works on for longer than a dead network takes to be found, the network
// healthy, is not cut: the server's machine answers the station's probes while it works.
TEST_F(ServerDeadNetwork, ALongStatementOnAHealthyNetworkIsNotCut) {
    EXPECT_EQ(EngineValue(*Station, "select 'slept' from pg_sleep(6)"), "slept");
}

// Without settings of its own, a station tells a dead network within about half a minute, as the
// network lost: a read sent into it is given up, the new connection it then tries gets no answer,
// and what libpq said of the connection lost is told (the new one has no words of its own). The
// server finds the station gone as fast: its session is set as the station's connection is.
TEST_F(ServerDeadNetwork, TheProductTellsADeadNetworkWithinAboutHalfAMinute) {
    EXPECT_EQ(EngineValue(*Direct, "select current_setting('tcp_keepalives_idle') || ' ' || "
                                   "current_setting('tcp_keepalives_interval') || ' ' || "
                                   "current_setting('tcp_user_timeout')"),
              "5 2 15000");
    EXPECT_EQ(EngineValue(*Station, "select current_setting('tcp_keepalives_idle') || ' ' || "
                                    "current_setting('tcp_user_timeout')"),
              "1 1500");
    // A station with the product's settings, through a relay of its own.
    Station.reset();
    Relay = std::make_unique<TPgRelay>(Database->ConnInfo());
    Station = OpenedOnServer(Relay->ConnInfo());
    Relay->Blackhole();
    const TTold told = Within([this] { Value(*Station, "select count(*) from T_rec"); }, {}, kProductBound);
    ASSERT_TRUE(Relay);
    EXPECT_EQ(told.Failure, TDatabaseFailure::ServerDown) << told.Message;
    EXPECT_EQ(told.Cause, TConnectionCause::NetworkLost) << told.Message;
    // libpq's words, quoting the system's for the time out; none of the engine's own about its wait.
    EXPECT_NE(told.Message.find(std::strerror(ETIMEDOUT)), String::npos) << told.Message;
    EXPECT_EQ(told.Message.find("connect_timeout"), String::npos) << told.Message;
}

} // namespace
