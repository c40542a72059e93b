// The answers of a server database whatever locale the office made it with. A database made with
// the C locale's character classes and a collation by character code gives the file's answers to
// every case of the tables that both engines answer (JetFunctionCases.h, JetStatementCases.h,
// JetTextCases.h); one made with another (C.UTF-8's classes, an ICU locale) is refused when
// opened, saying why and with the commands that make a suitable database, and the database those
// commands make on the same server gives the file's answers. The locales are made on the tests' server; a locale the
// machine lacks fails the test, saying which.
#include "CaseAnswers.h"
#include "EngineFixture.h"
#include "ServerMachineCommands.h"
#include "TempDir.h"

#include "db/PgServerObjects.h"

#include <optional>
#include <unistd.h>
#include <vector>

namespace {

struct TServerLocale {
    const char* Name;
    const char* Options; // of CREATE DATABASE
    // What the refusal names it by; nullptr where the database is taken.
    const char* Refused;
};

const TServerLocale kServerLocales[] = {
    {"C", "LOCALE 'C'", nullptr},
    {"CollationCUtf8", "LC_COLLATE 'C.UTF-8' LC_CTYPE 'C'", nullptr},
    {"CUtf8", "LOCALE 'C.UTF-8'", "the locale C.UTF-8"},
    {"IcuZhCN", "LOCALE_PROVIDER icu ICU_LOCALE 'zh-CN' LOCALE 'C'", "the ICU locale zh-CN"},
};

class ServerLocaleTest : public ::testing::TestWithParam<TServerLocale> {
protected:
    // A database made with the options, holding the server's functions; nullopt (the test failed
    // saying why) when the server cannot make it.
    std::optional<TPgTestDatabase> Made(const String& options) {
        TPgTestServer& server = EngineTestServer();
        try {
            std::optional<TPgTestDatabase> db(server.NewDatabaseWith(options));
            TPgTestServer::Psql(db->ConnInfo(), PgServerObjectsSql());
            return db;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "The tests' server cannot make a database with " << options
                          << ": the machine lacks the locale (C.UTF-8 comes with the C library, the ICU "
                             "locales with the ICU library the server is built with): "
                          << e.what();
            return std::nullopt;
        }
    }

    static std::unique_ptr<TADOConnection> Opened(const TPgTestDatabase& db) { return OpenedOnServer(db.ConnInfo()); }

    // Every case of both tables gives the file's answer.
    static void ExpectTheFilesAnswers(TADOConnection& cnn) {
        MakeCaseTables(cnn);
        ExpectEveryCaseAnswer(cnn);
    }
};

TEST_P(ServerLocaleTest, GivesTheFilesAnswersOrIsRefusedWithTheCommandThatMakesOne) {
    const TServerLocale& locale = GetParam();
    std::optional<TPgTestDatabase> office = Made(locale.Options);
    if (!office) return;
    if (!locale.Refused) {
        ExpectTheFilesAnswers(*Opened(*office));
        return;
    }
    try {
        Opened(*office);
        ADD_FAILURE() << "a database made with " << locale.Options << " was opened";
        return;
    } catch (const EDatabaseServerLocale& e) {
        const String& message = e.Message();
        EXPECT_NE(message.find(locale.Refused), String::npos) << message;
        EXPECT_NE(message.find("é and É"), String::npos) << message;
        const TServerLocaleFault& fault = e.Fault();
        EXPECT_EQ(fault.Database, office->Name());
        EXPECT_TRUE(fault.Encoding.empty()) << fault.Encoding;
        EXPECT_FALSE(fault.HoldsTables);
        // Dropped and made anew for the role the station works as (here the server's superuser).
        const std::vector<String> commands{
            "runuser -u postgres -- dropdb " + office->Name(),
            "runuser -u postgres -- createdb --owner=" + ConnInfoKeyword(EngineTestServer().ConnInfo(), "user") +
                " --template=template0 --encoding=UTF8 --locale-provider=libc --locale=C " + office->Name()};
        EXPECT_EQ(fault.Commands, commands);
        for (const String& command : commands)
            EXPECT_NE(message.find(command), String::npos) << message;
        // The commands given make a database the program takes, on the same server.
        const TempDir machine;
        RunOnServerMachine(EngineTestServer().ConnInfo(), fault.Commands, machine.Path());
    }
    TPgTestServer::Psql(office->ConnInfo(), PgServerObjectsSql());
    ExpectTheFilesAnswers(*Opened(*office));
}

// As the README sets the server up: the office's role, no superuser, owns its database; the
// server's superuser runs the commands. A database made under the server's own locale is refused
// on that role's station with the commands that make it anew for that role: an empty one dropped
// and made again (orvanta-newdb's road, which then makes the extension and tables as that role),
// one holding the office's tables dumped first, made again and given its data back, all of it the
// role's. Where the encoding is wrong the message names it, not the locale.
class ServerLocaleCommands : public ::testing::Test {
protected:
    void SetUp() override { Office = EngineTestServer().MakeRole("office", TPgTestServer::TRoleRights::None); }
    // A database of the server's superuser with the options, the office's role its owner when
    // owned.
    std::optional<TPgTestDatabase> Made(const String& options, bool owned) {
        TPgTestServer& server = EngineTestServer();
        try {
            std::optional<TPgTestDatabase> db(server.NewDatabaseWith(options));
            if (owned) TPgTestServer::Psql(db->ConnInfo(), "alter database \"" + db->Name() + "\" owner to " + Office + ";");
            return db;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "The tests' server cannot make a database with " << options << ": " << e.what();
            return std::nullopt;
        }
    }
    // The refusal the office's station meets.
    std::optional<EDatabaseServerLocale> Refusal(const TPgTestDatabase& db) const {
        try {
            OpenedOnServer(db.ConnInfoAs(Office));
        } catch (const EDatabaseServerLocale& e) {
            return e;
        }
        ADD_FAILURE() << "opened";
        return std::nullopt;
    }
    String Office;
};

TEST_F(ServerLocaleCommands, TheCommandsGivenMakeADatabaseTheOfficesRoleUsesWithItsData) {
    const String icu = "LOCALE_PROVIDER icu ICU_LOCALE 'zh-CN' LOCALE 'C'";
    {
        SCOPED_TRACE("an empty database the superuser made, as createdb without --owner makes it");
        std::optional<TPgTestDatabase> db = Made(icu, false);
        if (!db) return;
        std::optional<EDatabaseServerLocale> refused = Refusal(*db);
        if (!refused) return;
        EXPECT_FALSE(refused->Fault().HoldsTables);
        EXPECT_EQ(refused->Fault().Owner, Office);
        EXPECT_NE(refused->Message().find("orvanta-newdb --server"), String::npos) << refused->Message();
        const TempDir machine;
        RunOnServerMachine(EngineTestServer().ConnInfo(), refused->Fault().Commands, machine.Path());
        // orvanta-newdb's road as the office's role: the extension, the functions, a table and a row.
        auto station = OpenedOnServer(db->ConnInfoAs(Office));
        station->Database().ExecuteSql(PgServerObjectsSql());
        station->Execute("create table T_house (F_ID counter, F_code text(10))");
        station->Execute("insert into T_house (F_code) values ('b1')");
        EXPECT_EQ(Trim(TPgTestServer::Psql(db->ConnInfoAs(Office), "select count(*) from t_house;")), "1");
    }
    {
        SCOPED_TRACE("a database of the office's role holding its tables");
        std::optional<TPgTestDatabase> db = Made(icu, true);
        if (!db) return;
        TPgTestServer::Psql(db->ConnInfoAs(Office), PgServerObjectsSql());
        TPgTestServer::Psql(db->ConnInfoAs(Office), "create table t_house (f_id serial primary key, f_code citext); "
                                                    "insert into t_house (f_code) values ('甲'), ('b'), ('A');");
        std::optional<EDatabaseServerLocale> refused = Refusal(*db);
        if (!refused) return;
        const TServerLocaleFault& fault = refused->Fault();
        EXPECT_TRUE(fault.HoldsTables);
        EXPECT_EQ(fault.Owner, Office);
        ASSERT_EQ(fault.Commands.size(), 4u);
        EXPECT_TRUE(StartsStr("runuser -u postgres -- pg_dump ", fault.Commands[0])) << fault.Commands[0];
        EXPECT_EQ(fault.Commands[1], "runuser -u postgres -- dropdb " + db->Name());
        EXPECT_NE(refused->Message().find("dump the database first"), String::npos) << refused->Message();
        const TempDir machine;
        RunOnServerMachine(EngineTestServer().ConnInfo(), fault.Commands, machine.Path());
        auto station = OpenedOnServer(db->ConnInfoAs(Office));
        String rows;
        station->ForEachRow("select F_code from T_house order by F_code", {},
                            [&rows](const TDbStatement& row) { rows += VarToStr(row.ColumnValue(0)) + ";"; });
        EXPECT_EQ(rows, "A;b;甲;") << "the rows back, in the program's order";
        station->Execute("insert into T_house (F_code) values ('c')");
        EXPECT_EQ(Trim(TPgTestServer::Psql(db->ConnInfo(), "select count(*) from pg_class where relnamespace = "
                                                           "'public'::regnamespace and relowner <> '" + Office +
                                                           "'::regrole and relkind in ('r', 'S');")),
                  "0")
            << "every table the role's";
    }
}

TEST_F(ServerLocaleCommands, AnotherEncodingIsNamedNotTheLocale) {
    const TPgTestDatabase db(EngineTestServer(), "orv_latin1_" + std::to_string(::getpid()));
    TPgTestServer::Psql(EngineTestServer().ConnInfoOf("postgres"),
                        "create database \"" + db.Name() + "\" template template0 encoding 'LATIN1' locale 'C';");
    std::optional<EDatabaseServerLocale> refused = Refusal(db);
    if (!refused) return;
    EXPECT_EQ(refused->Fault().Encoding, "LATIN1");
    EXPECT_TRUE(refused->Fault().Locale.empty());
    EXPECT_NE(refused->Message().find("the encoding LATIN1"), String::npos) << refused->Message();
    EXPECT_EQ(refused->Message().find("the locale C"), String::npos) << refused->Message();
    // Its cause is the text it cannot keep, not the way it compares it.
    EXPECT_EQ(refused->Message().find("é and É"), String::npos) << refused->Message();
    EXPECT_EQ(refused->Message().find("compares and sorts"), String::npos) << refused->Message();
}

// A database of the C locale one of whose columns sorts by another collation (a list by pinyin)
// is refused naming the column; the command given gives it the database's collation back.
TEST_F(ServerLocaleCommands, AColumnOfAnotherCollationIsRefusedNamingItAndMended) {
    std::optional<TPgTestDatabase> db = Made("LOCALE 'C'", true);
    if (!db) return;
    TPgTestServer::Psql(db->ConnInfoAs(Office), PgServerObjectsSql());
    TPgTestServer::Psql(db->ConnInfoAs(Office),
                        "create table t_house (f_id serial primary key, f_code citext, f_name citext); "
                        "insert into t_house (f_code, f_name) values ('1', '张'), ('2', '阿'), ('3', 'b');");
    try {
        TPgTestServer::Psql(db->ConnInfoAs(Office), "alter table t_house alter column f_name type citext collate \"zh-x-icu\";");
    } catch (const std::exception& e) {
        FAIL() << "the server lacks the ICU collation zh-x-icu: " << e.what();
    }
    std::optional<EDatabaseServerLocale> refused = Refusal(*db);
    if (!refused) return;
    EXPECT_EQ(refused->Fault().Columns, std::vector<String>{"t_house.f_name (zh-x-icu)"});
    EXPECT_TRUE(refused->Fault().Locale.empty());
    EXPECT_NE(refused->Message().find("t_house.f_name (zh-x-icu)"), String::npos) << refused->Message();
    const TempDir machine;
    RunOnServerMachine(EngineTestServer().ConnInfo(), refused->Fault().Commands, machine.Path());
    auto station = OpenedOnServer(db->ConnInfoAs(Office));
    String names;
    station->ForEachRow("select F_name from T_house order by F_name", {},
                        [&names](const TDbStatement& row) { names += VarToStr(row.ColumnValue(0)) + ";"; });
    EXPECT_EQ(names, "b;张;阿;") << "by character code, not by pinyin";
}

// Columns of collations of their own that order by character code as the database's does (C,
// ucs_basic) do not keep a station out: each one looked at, the database is taken.
TEST(ServerLocaleColumns, ColumnsOrderedByCharacterCodeAreTaken) {
    const TPgTestDatabase db = EngineTestServer().NewDatabase();
    TPgTestServer::Psql(db.ConnInfo(), "create table t_house (f_id serial primary key, f_code citext collate \"C\", "
                                       "f_name citext collate ucs_basic); "
                                       "insert into t_house (f_code, f_name) values ('1', '张'), ('2', 'b');");
    std::unique_ptr<TADOConnection> station;
    ASSERT_NO_THROW(station = OpenedOnServer(db.ConnInfo()));
    String names;
    station->ForEachRow("select F_name from T_house order by F_name", {},
                        [&names](const TDbStatement& row) { names += VarToStr(row.ColumnValue(0)) + ";"; });
    EXPECT_EQ(names, "b;张;");
}

INSTANTIATE_TEST_SUITE_P(Locales, ServerLocaleTest, ::testing::ValuesIn(kServerLocales),
                         [](const ::testing::TestParamInfo<TServerLocale>& info) { return String(info.param.Name); });

} // namespace
