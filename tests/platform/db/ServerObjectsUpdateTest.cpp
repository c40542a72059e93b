// A database that an earlier program made on the server (EarlierServerDatabase.h), whose functions
// of the program lack some that this program's statements call and answer otherwise where they
// were wrong. The first opening by the office's role, which owns them, or by a role acting as it,
// brings them up to date in one transaction with their version: every case of the tables both
// engines answer then gives its answer, and the database holds the functions a new one holds, all
// the office's role's. A station whose role may not replace them (rights to the rows only, or to
// read them) is refused, saying so and naming the role that may, and changes nothing; once the
// office's role opened the database it opens. The update waits for a write under way, and two
// stations that open the database at once update it once. Opening a database that is up to date
// takes the one round trip it took before.
#include "CaseAnswers.h"
#include "EarlierServerDatabase.h"
#include "EngineFixture.h"
#include "PgRelay.h"

#include "db/DB.h"
#include "db/PgServerObjects.h"
#include "rtl/StrUtils.h"

#include <chrono>
#include <iterator>
#include <string>
#include <optional>
#include <thread>

namespace {

// A statement that multiplies a double by a whole number: this program calls orv_mul for it,
// which the earlier functions lack.
const char* const kProduct = "select F_amount * F_n from T_case where F_ID = 1";

String EngineConnectionString(const String& connInfo) {
    return ServerConnectionString(connInfo);
}

// A database the earlier program made, owned by the role given (the tests' superuser when empty),
// with the tables of the cases; before it is brought up to date, this program's statements that
// need the functions it lacks fail.
TPgTestDatabase EarlierDatabase(const String& owner = String(),
                                std::unique_ptr<TADOConnection>* kept = nullptr) {
    return MakeEarlierServerDatabase(
        EngineTestServer(), EngineConnectionString,
        [](TADOConnection& cnn) {
            MakeCaseTables(cnn);
            const String product = CaseAnswer(cnn, kProduct);
            EXPECT_TRUE(StartsStr("error: ", product) && product.find("orv_mul") != String::npos) << product;
        },
        owner, kept);
}

String Held(const TPgTestDatabase& db, const String& sql) {
    return Trim(TPgTestServer::Psql(db.ConnInfo(), sql + ";"));
}

// The version of the program's functions the database records, "none" without one.
String VersionHeld(const TPgTestDatabase& db) {
    if (Held(db, "select to_regprocedure('orv_objects_version()') is null") == "t") return "none";
    return Held(db, "select orv_objects_version()");
}

// The refusal of a station opened as the role, or nullopt when it opened.
std::optional<EDatabaseServerRefused> RefusalOf(const TPgTestDatabase& db, const String& role) {
    try {
        OpenedOnServer(db.ConnInfoAs(role));
    } catch (const EDatabaseServerRefused& e) {
        return e;
    }
    return std::nullopt;
}

TEST(ServerObjectsUpdate, TheOwnersFirstOpeningBringsThemUpToDateAndEveryCaseGivesItsAnswer) {
    TPgTestDatabase earlier = EarlierDatabase();
    EXPECT_EQ(VersionHeld(earlier), "none");
    auto owner = OpenedOnServer(earlier.ConnInfo());
    EXPECT_EQ(VersionHeld(earlier), PgServerObjectsVersion());
    EXPECT_EQ(CaseAnswer(*owner, kProduct), "30");
    ExpectEveryCaseAnswer(*owner);
    // The functions a new database holds, no more and none otherwise: the script replaced every
    // earlier function, and the earlier ones it no longer makes are gone.
    const TPgTestDatabase made = EngineTestServer().NewDatabase();
    EXPECT_EQ(ServerFunctionsListed(earlier.ConnInfo()), ServerFunctionsListed(made.ConnInfo()));
}

TEST(ServerObjectsUpdate, AStationThatMayNotReplaceThemIsRefusedUntilTheOfficesRoleOpenedIt) {
    TPgTestServer& server = EngineTestServer();
    const String office = server.MakeRole("office", TPgTestServer::TRoleRights::None);
    const String station = server.MakeRole("station", TPgTestServer::TRoleRights::ReadWrite);
    const String reader = server.MakeRole("reader", TPgTestServer::TRoleRights::Read);
    TPgTestDatabase earlier = EarlierDatabase(office);
    for (const String& role : {station, reader}) {
        SCOPED_TRACE(role);
        const std::optional<EDatabaseServerRefused> refusal = RefusalOf(earlier, role);
        ASSERT_TRUE(refusal) << "opened";
        EXPECT_EQ(refusal->Why(), TServerRefusal::OutdatedFunctions);
        EXPECT_EQ(refusal->Words(), refusal->Message());
        EXPECT_NE(refusal->Message().find("of an earlier version of the program"), String::npos)
            << refusal->Message();
        EXPECT_NE(refusal->Message().find("Start the program once as \"" + office + "\""), String::npos)
            << refusal->Message();
    }
    EXPECT_EQ(VersionHeld(earlier), "none") << "the stations changed nothing";

    OpenedOnServer(earlier.ConnInfoAs(office));
    EXPECT_EQ(VersionHeld(earlier), PgServerObjectsVersion());
    auto writing = OpenedOnServer(earlier.ConnInfoAs(station));
    EXPECT_FALSE(writing->Database().ReadOnly());
    EXPECT_EQ(CaseAnswer(*writing, kProduct), "30");
    auto reading = OpenedOnServer(earlier.ConnInfoAs(reader));
    EXPECT_TRUE(reading->Database().ReadOnly());
    EXPECT_EQ(CaseAnswer(*reading, kProduct), "30");
}

// A role the office's role is granted to, without taking it on at the login: the update is made as
// the office's role, so the functions it adds are that role's, which the office's role itself
// brings up to date again at the next version.
TEST(ServerObjectsUpdate, ARoleActingAsTheOfficesRoleUpdatesThemAsThatRole) {
    TPgTestServer& server = EngineTestServer();
    const String office = server.MakeRole("office", TPgTestServer::TRoleRights::None);
    const String member = server.MakeRole("member", TPgTestServer::TRoleRights::None);
    TPgTestServer::Psql(server.ConnInfoOf("postgres"), "grant \"" + office + "\" to \"" + member + "\";");
    TPgTestDatabase earlier = EarlierDatabase(office);
    auto station = OpenedOnServer(earlier.ConnInfoAs(member));
    EXPECT_EQ(VersionHeld(earlier), PgServerObjectsVersion());
    EXPECT_EQ(CaseAnswer(*station, kProduct), "30");
    // (The functions of the citext extension are the server's: a trusted extension's objects are
    // its bootstrap superuser's.)
    EXPECT_EQ(
        Held(earlier, "select count(*) from pg_proc p where p.pronamespace = current_schema()::regnamespace "
                      "and pg_get_userbyid(p.proowner) <> '" +
                          office +
                          "' and not exists (select 1 from "
                          "pg_depend d where d.objid = p.oid and d.deptype = 'e')"),
        "0");
}

// Waits (up to a minute) until the server shows that many sessions of the database waiting for an
// advisory lock; false when they did not come.
bool SessionsWaitingForTheLock(const TPgTestDatabase& db, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const String sql = "select count(*) from pg_stat_activity where datname = current_database() and "
                       "wait_event_type = 'Lock' and wait_event = 'advisory'";
    while (Held(db, sql) != std::to_string(count)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(ServerObjectsUpdate, TheUpdateWaitsForAWriteUnderWayAndTwoStationsOpeningAtOnceUpdateOnce) {
    std::unique_ptr<TADOConnection> writer;
    TPgTestDatabase earlier = EarlierDatabase(String(), &writer);
    writer->BeginTrans();
    writer->Execute("insert into T_case (F_name) values ('during')");
    struct TOpening {
        std::unique_ptr<TADOConnection> Cnn;
        String Error;
        std::thread Thread;
    } openings[2];
    for (TOpening& opening : openings)
        opening.Thread = std::thread([&opening, connInfo = earlier.ConnInfo()] {
            try {
                opening.Cnn = OpenedOnServer(connInfo);
            } catch (const std::exception& e) {
                opening.Error = e.what();
            }
        });
    const bool waited = SessionsWaitingForTheLock(earlier, 2);
    EXPECT_TRUE(waited) << "both openings wait for the write under way";
    EXPECT_EQ(VersionHeld(earlier), "none") << "nothing is replaced while the write is under way";
    writer->CommitTrans();
    for (TOpening& opening : openings) {
        opening.Thread.join();
        EXPECT_EQ(opening.Error, "");
        if (opening.Cnn) {
            EXPECT_EQ(CaseAnswer(*opening.Cnn, kProduct), "30");
        }
    }
    EXPECT_EQ(VersionHeld(earlier), PgServerObjectsVersion());
    EXPECT_EQ(Held(earlier, "select count(*) from t_case where f_name = 'during'"), "1");
}

// The versions are ordered by the script's generation, which is raised with every change of its
// text: the digest of each generation's text is recorded here, so that a change without a new
// generation fails this test.
TEST(ServerObjectsUpdate, EachTextOfTheScriptHasAGenerationOfItsOwn) {
    const char* const recorded[] = {
        "1.c583c70f4ecc9d19",
        "2.376feec70b75bfe2",
        "3.939033a57491b5a4",
        "4.764ff3379eb3f7dd",
        "5.00afcf63bb3e20ad",
        "6.46f1936dda3b78fa",
        "7.62a6c6f095204a74",
    };
    EXPECT_STREQ(PgServerObjectsVersion(), recorded[std::size(recorded) - 1])
        << "PgServerObjects.sql changed: raise its \"-- Generation\" and record the new version here";
}

// A database of an earlier generation, or an earlier program's without a version, is brought up
// to date; one of the same version or a later generation is not (a later program put it there,
// which stations not yet updated leave as it is).
TEST(ServerObjectsUpdate, OnlyAnEarlierVersionIsBroughtUpToDate) {
    const String ours = PgServerObjectsVersion();
    const unsigned long generation = std::stoul(ours.substr(0, ours.find('.')));
    const struct {
        String Held;
        bool Behind;
    } cases[] = {
        {"", true},
        {"0.0123456789abcdef", true},
        {std::to_string(generation - 1) + ".ffffffffffffffff", true},
        {std::to_string(generation) + ".0000000000000000", true},
        {ours, false},
        {std::to_string(generation + 1) + ".0123456789abcdef", false},
        {std::to_string(generation + 10) + ".0000000000000000", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PgServerObjectsBehind(c.Held.c_str()), c.Behind) << c.Held;

    // Opened by its owner, a database a later program brought up to date keeps its version.
    TPgTestDatabase later = EngineTestServer().NewDatabase();
    const String laterVersion = std::to_string(generation + 1) + ".0123456789abcdef";
    Held(later, "create or replace function orv_objects_version() returns text language sql immutable as $$ select '" +
                    laterVersion + "'::text $$");
    OpenedOnServer(later.ConnInfo());
    EXPECT_EQ(VersionHeld(later), laterVersion);
}

TEST(ServerObjectsUpdate, OpeningADatabaseThatIsUpToDateTakesOneRoundTrip) {
    const TPgTestDatabase made = EngineTestServer().NewDatabase();
    TPgRelay relay(made.ConnInfo());
    OpenedOnServer(relay.ConnInfo());
    EXPECT_EQ(relay.Rounds(), 1);

    // An earlier program's takes more the first time, and one again from then on.
    TPgTestDatabase earlier = EarlierDatabase();
    TPgRelay toEarlier(earlier.ConnInfo());
    OpenedOnServer(toEarlier.ConnInfo());
    const int updating = toEarlier.Rounds();
    EXPECT_GT(updating, 1);
    OpenedOnServer(toEarlier.ConnInfo());
    EXPECT_EQ(toEarlier.Rounds(), updating + 1);
}

} // namespace
