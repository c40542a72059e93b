// A station on a database server: config.ini's `server` opens the database on the server (its
// password is never taken from config.ini); a server that cannot be reached, refuses the login or
// holds no database of the program is named with its cause, and the office tries again or picks a
// local file; a role that may only read is a read-only station; lock waits and lost connections
// are told in the program's words; and the backup window backs up, restores (naming a station
// still connected) and compacts the server's database.
#include "DatabaseContents.h"
#include "StartupFixture.h"
#include "PgPasswordFile.h"
#include "PgTestServer.h"
#include "UnusedPort.h"
#include "platform/db/EarlierServerDatabase.h"
#include "app/RegisterSeed.h"
#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/AppStart.h"
#include "app/core/ConfigIni.h"
#include "app/core/DataBackup.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/ServerDatabase.h"
#include "app/core/uFrmDataBack.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DbEngine.h"
#include "db/ServerConnInfo.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <cstdlib>
#include <deque>
#include <optional>

namespace {

// A start-up message about the server told once, every line in the program's words but the
// server as config.ini names it: the heading, the server (place: each of host, port, database and
// role once), why where the heading does not say it, the question. What the server said (holding
// `says`, in any case, as the server names a table in lower case; none for says "") is the box's
// details, never libpq's English framing nor its tabs.
void ExpectToldOnce(const TInteractionRequest& box, const String& heading, const String& place,
                    const String& why, const String& says) {
    EXPECT_EQ(box.Text, heading + "\n" + place + (why.empty() ? String() : "\n" + why) + "\n\n" +
                            MsgServerRetryQuestion);
    for (const char* key : {"host=", "port=", "dbname=", "user="})
        EXPECT_LE(Occurrences(box.Text, key), 1u) << key << " " << box.Text;
    EXPECT_EQ(box.Commands, "");
    if (says.empty()) {
        EXPECT_EQ(box.Details, "");
        return;
    }
    EXPECT_NE(LowerCase(box.Details).find(LowerCase(says)), String::npos) << box.Details;
    EXPECT_EQ(box.Details.find("127.0.0.1"), String::npos) << "the server is named once: " << box.Details;
    EXPECT_EQ(box.Details.find("Cannot connect"), String::npos) << box.Details;
    EXPECT_EQ(box.Details.find("connection to server"), String::npos) << box.Details;
    EXPECT_EQ(box.Details.find('\t'), String::npos) << "libpq's hint starts at the margin: " << box.Details;
}

std::unique_ptr<TADOConnection> StationOn(const String& connInfo) {
    auto cnn = std::make_unique<TADOConnection>();
    cnn->SetConnectionString(ServerConnectionStringFor(connInfo));
    cnn->Open();
    return cnn;
}

class ServerStation : public Startup {
protected:
    void TearDown() override {
        // The start's data module, owned by the application, goes before its server database.
        std::unique_ptr<TPgTestDatabase> database = std::move(ServerDatabase);
        Startup::TearDown();
        delete dmData;
        database.reset();
    }
    static void SetServer(const String& value) { TIniFile(ConfigFilePath()).WriteString("config", "server", value); }
    static String Key(const String& key) { return TIniFile(ConfigFilePath()).ReadString("config", key, ""); }
    void MakeServerDatabase() { ServerDatabase = std::make_unique<TPgTestDatabase>(AppTestServer().NewDatabase()); }
};

TEST_F(ServerStation, TheServerConfigIniNamesIsOpenedAndAPasswordThereIsNeverTaken) {
    MakeServerDatabase();
    SetServer(ServerDatabase->ConnInfo() + " password=secret");
    User.Answer(IDOK).Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    EXPECT_EQ(MessageTexts(), std::vector<String>{MsgServerPasswordIgnored});
    EXPECT_TRUE(dmData->ADOcnn()->Connected());
    EXPECT_EQ(dmData->ADOcnn()->ConnectionString().find("secret"), String::npos);
    EXPECT_EQ(dmData->GetString("select F_Name from OperList"), "admin");
    EXPECT_FALSE(DirectoryExists(Prog() + "data")) << "no file was made or opened";
    EXPECT_NE(Key("server").find("password=secret"), String::npos) << "config.ini is the office's to correct";
}

// Unreachable: named with its host and port and libpq's words, asked again; the office tries once
// more, then picks a local file, which this run uses. `server` stays for the next start.
TEST_F(ServerStation, AServerThatCannotBeReachedIsNamedAndTheOfficeTriesAgainOrPicksAFile) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "local/"));
    const String port = IntToStr(UnusedPort());
    const String server = "host=127.0.0.1 port=" + port + " dbname=wuyegl user=cashier1 connect_timeout=5";
    SetServer(server);
    User.Answer(IDYES).Answer(IDNO).File(Prog() + "local/wuyegl.mdb").Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    const std::vector<TInteractionRequest> boxes = MessageRequests();
    ASSERT_EQ(boxes.size(), 2u);
    for (const TInteractionRequest& box : boxes)
        ExpectToldOnce(box, MsgServerNotReached,
                       "host=127.0.0.1 port=" + port + " dbname=wuyegl user=cashier1",
                       MsgServerWhyNotRunning + "。", "Connection refused");
    ASSERT_GE(User.Requests().size(), 3u);
    EXPECT_EQ(User.Requests()[2].Kind, TInteractionKind::OpenFile);
    EXPECT_EQ(User.Requests()[2].Caption, "连接网络数据库");
    EXPECT_EQ(NormalizePath(dmData->ADOcnn()->DataSourceFile()), Prog() + "local/wuyegl.mdb");
    EXPECT_EQ(Key("ds"), Prog() + "local/");
    EXPECT_EQ(Key("server"), server);
}

// Each refusal is told by why the server refused (its SQLSTATE), apart from an unreachable server,
// naming what config.ini names once, with the server's words: the login (no such role, a wrong
// password, none in .pgpass), a database the server does not have, a role that may not connect to
// the database or read its tables, a database without the program's tables, a key that is no
// connection string.
TEST_F(ServerStation, EachRefusalIsToldByWhyTheServerRefusedNamingTheServerOnce) {
    MakeServerDatabase();
    TPgTestServer& tests = AppTestServer();
    const String secret = "s3cret";
    const String keyed = tests.MakeRole("keyed", TPgTestServer::TRoleRights::ReadWrite, secret);
    const String rightless = tests.MakeRole("rightless", TPgTestServer::TRoleRights::None);
    // One that may read every table but the houses'.
    const String allButOne = tests.MakeRole("allbutone", TPgTestServer::TRoleRights::None);
    TPgTestServer::Psql(ServerDatabase->ConnInfo(), "grant select on all tables in schema public to " +
                                                        allButOne + "; revoke select on t_fcinfo from " +
                                                        allButOne + ";");
    TPgTestServer plain(tests.ConnInfo());
    const TPgTestDatabase empty = plain.NewDatabase();
    // A database only its owner may connect to.
    const TPgTestDatabase closed = plain.NewDatabase();
    TPgTestServer::Psql(closed.ConnInfo(), "revoke connect on database " + closed.Name() + " from public;");
    const String& server = tests.ConnInfo();
    const size_t port = server.find("port=") + 5;
    const String pgpassLine =
        "127.0.0.1:" + server.substr(port, server.find(' ', port) - port) + ":*:" + keyed + ":";
    // The tests' server gives its roles the password of its own password file, which the
    // connection strings name; a case with a password file of its own names that one instead (a
    // later keyword of a connection string overrides an earlier one).
    const auto withPasswords = [&](const String& server, const std::optional<String>& line) {
        return line ? server + " passfile=" + ConnInfoValue(PasswordFile(Prog(), *line)) : server;
    };
    const struct {
        const char* Name;
        String Server;
        std::optional<String> PasswordLine; // of the password file; nullopt for the server's
        String Heading;
        String Says; // in the server's (or libpq's) words
    } cases[] = {
        {"no such role", ServerDatabase->ConnInfoAs("no_such_role"), std::nullopt, MsgServerRefused,
         "no_such_role"},
        {"a wrong password", ServerDatabase->ConnInfoAs(keyed), pgpassLine + "wrong", MsgServerRefused,
         keyed},
        {"no password in .pgpass", ServerDatabase->ConnInfoAs(keyed), String(), MsgServerRefused, "password"},
        {"no such database", tests.ConnInfoOf("no_such_database"), std::nullopt, MsgServerNoDatabase,
         "no_such_database"},
        {"a role that may not connect to the database", closed.ConnInfoAs(rightless), std::nullopt,
         MsgServerNoRights, closed.Name()},
        {"a role that may read no table", ServerDatabase->ConnInfoAs(rightless), std::nullopt, MsgServerNoRights,
         "tempCode"},
        {"a role that may not read one of the program's tables", ServerDatabase->ConnInfoAs(allButOne),
         std::nullopt, MsgServerNoRights, "T_FCinfo"},
        {"not the program's", empty.ConnInfo(), std::nullopt, MsgServerNotProgramDatabase, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetServer(withPasswords(c.Server, c.PasswordLine));
        User.Clear();
        User.Answer(IDNO).Cancel(); // a local file instead: none picked
        EXPECT_FALSE(StartOrvanta());
        const std::vector<TInteractionRequest> boxes = MessageRequests();
        ASSERT_EQ(boxes.size(), 1u);
        ExpectToldOnce(boxes[0], c.Heading, ReadServerConnInfo(c.Server).Place, String(), c.Says);
        ASSERT_EQ(User.Requests().size(), 2u);
        EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::OpenFile);
        delete dmData;
        Application()->ResetTerminated();
    }

    // libpq's words when config.ini's key is no connection string, with config.ini named.
    SetServer("host=127.0.0.1 port");
    User.Clear();
    User.Answer(IDNO).Cancel();
    EXPECT_FALSE(StartOrvanta());
    ASSERT_EQ(MessageRequests().size(), 1u);
    EXPECT_EQ(MessageRequests()[0].Text,
              MsgServerKeyInvalid + "\n" + ConfigFilePath() + "\n\n" + MsgServerRetryQuestion);
    EXPECT_NE(MessageRequests()[0].Details.find("port"), String::npos) << MessageRequests()[0].Details;
    delete dmData;
    Application()->ResetTerminated();

    // The password the password file gives logs the station in, without a word.
    SetServer(withPasswords(ServerDatabase->ConnInfoAs(keyed), pgpassLine + secret));
    User.Clear();
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts()[0];
    EXPECT_EQ(dmData->GetString("select F_Name from OperList"), "admin");
}

// Told once, as a role on the server that may only read (not as a file); its saves say so.
TEST_F(ServerStation, ARoleThatMayOnlyReadIsAReadOnlyStationToldAtOnce) {
    MakeServerDatabase();
    const String reader = AppTestServer().MakeRole("reader", true);
    SetServer(ServerDatabase->ConnInfoAs(reader));
    User.Answer(IDOK).Form(Login("admin", {""})).Answer(IDOK);
    ASSERT_TRUE(StartOrvanta());
    ASSERT_GE(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0],
              MsgServerReadOnly + "\n" + ReadServerConnInfo(ServerDatabase->ConnInfoAs(reader)).Place);
    EXPECT_NE(MessageTexts()[0].find("user=" + reader), String::npos) << MessageTexts()[0];
    EXPECT_EQ(dmData->GetString("select F_Name from OperList"), "admin");
    User.Clear();
    User.Answer(IDOK);
    EXPECT_FALSE(dmData->RunSQL("update SysInfo set F_Phone = '1'"));
    EXPECT_EQ(MessageTexts(), std::vector<String>{"操作失败：" + MsgCauseServerReadOnly});
}

// A database an earlier program made on the server: a station whose role may only write rows is
// told that the server's functions are of an earlier program and that the office's role (named)
// must start the program once, naming the server once; the office's start brings them up to date,
// without a word, and the station opens from then on.
TEST_F(ServerStation, AnEarlierProgramsDatabaseIsBroughtUpToDateByTheOfficesRoleFirst) {
    TPgTestServer& tests = AppTestServer();
    const String office = tests.MakeRole("office", TPgTestServer::TRoleRights::None);
    const String cashier = tests.MakeRole("cashier", TPgTestServer::TRoleRights::ReadWrite);
    // The statement's product needs a function the earlier program did not make.
    const String product = "select F_ID * 2.5 from OperList where F_Name = 'admin'";
    ServerDatabase = std::make_unique<TPgTestDatabase>(MakeEarlierServerDatabase(
        tests, ServerConnectionStringFor,
        [&product](TADOConnection& cnn) {
            cnn.BeginTrans();
            for (const String& statement : DefaultDatabaseStatements())
                cnn.Execute(statement);
            cnn.CommitTrans();
            EXPECT_THROW(cnn.ForEachRow(product, {}, [](const TDbStatement&) {}), EDatabaseError);
        },
        office));

    const String station = ServerDatabase->ConnInfoAs(cashier);
    SetServer(station);
    User.Answer(IDNO).Cancel(); // a local file instead: none picked
    EXPECT_FALSE(StartOrvanta());
    ASSERT_EQ(MessageRequests().size(), 1u);
    ExpectToldOnce(MessageRequests()[0], MsgServerFunctionsOutdated, ReadServerConnInfo(station).Place,
                   String(), "Start the program once as \"" + office + "\"");
    delete dmData;
    Application()->ResetTerminated();

    SetServer(ServerDatabase->ConnInfoAs(office));
    User.Clear();
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts()[0];
    EXPECT_EQ(dmData->GetString(product), "2.5");
    delete dmData;
    Application()->ResetTerminated();

    SetServer(station);
    User.Clear();
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts()[0];
    EXPECT_EQ(dmData->GetString(product), "2.5");
}

// ---- the program's words for the server's causes -----------------------------------------------

class ServerCauses : public AppFixture {
protected:
    // The server ends every session of the database (restarted, the network gone), and they are
    // gone.
    void EndSessions() {
        TPgTestServer::Psql(ServerDatabase->ConnInfo(), "SELECT pg_terminate_backend(pid, 10000) FROM "
                                                        "pg_stat_activity WHERE datname = current_database() AND "
                                                        "pid <> pg_backend_pid();");
    }
};

TEST_F(ServerCauses, LockWaitsAndLostConnectionsAreToldInTheProgramsWords) {
    ConnectServer();
    auto station = StationOn(ServerDatabase->ConnInfo());
    station->BeginTrans(); // another station's write transaction holds the writers' turn
    station->Execute("update SysInfo set F_Phone = 'station'");
    Dm->ADOcnn()->Database().SetBusyTimeout(300);
    EXPECT_FALSE(Dm->RunSQL("update SysInfo set F_Fax = 'here'"));
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().first, "操作失败：" + MsgCauseServerLocked);
    station->RollbackTrans();
    EXPECT_TRUE(Dm->RunSQL("update SysInfo set F_Fax = 'here'"));

    // The server ends this station's session (restarted, the network gone): the next statement
    // connects again and runs, with nothing told.
    EndSessions();
    Messages.clear();
    EXPECT_TRUE(Dm->RunSQL("update SysInfo set F_Fax = 'again'"));
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Dm->GetString("select F_Fax from SysInfo"), "again");

    // Ended inside a save: told once that nothing of it was kept; the next save works.
    station->Execute("update SysInfo set F_Fax = 'before'");
    Dm->ADOcnn()->BeginTrans();
    Dm->ADOcnn()->Execute("update SysInfo set F_Fax = 'lost'");
    EndSessions();
    EXPECT_FALSE(Dm->RunSQL("update SysInfo set F_Phone = 'lost'"));
    Dm->ADOcnn()->RollbackTrans();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "操作失败：" + MsgServerWhyClosed + "。\n" + MsgServerLostNotSaved);
    EXPECT_NE(LastMessageParts.Details.find("The server rolled the transaction back."), String::npos)
        << LastMessageParts.Details;
    EXPECT_EQ(Dm->GetString("select F_Fax from SysInfo"), "before");
    EXPECT_TRUE(Dm->RunSQL("update SysInfo set F_Fax = 'after'"));
    EXPECT_EQ(Dm->GetString("select F_Fax from SysInfo"), "after");
}

// ---- backup, restore and compaction of the server's database -------------------------------------

const TDateTime kServerMonday = EncodeDate(2026, 12, 14) + EncodeTime(9, 30, 0, 0);
constexpr int kServerHouses = 30;

class ServerDataBack : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        delete dmData;
        ConnectServer();
        dmData = Dm.get();
        seed::SeedRegisters(Dm->ADOcnn(), kServerHouses);
        IniFile = OpenConfigIni();
        ForceDirectories(Prog() + "bak");
    }
    // Questions answered in order (1 yes, 2 no); further ones yes.
    void AnswerInOrder(std::vector<int> answers) {
        SetShowMessHandler([this, answers, next = size_t(0)](const String& text, int kind) mutable {
            Messages.emplace_back(text, kind);
            if (kind != 1) return 1;
            return next < answers.size() ? answers[next++] : 1;
        });
    }
    std::vector<String> Texts() const {
        std::vector<String> texts;
        for (const auto& [text, kind] : Messages)
            texts.push_back(text);
        return texts;
    }
    static int Houses(TADOConnection& cnn) {
        int count = 0;
        cnn.ForEachRow("select count(*) from T_FCinfo", {}, [&count](const TDbStatement& row) {
            count = static_cast<int>(row.ColumnInt64(0));
        });
        return count;
    }
    static int HousesIn(const String& file) {
        TADOConnection cnn;
        cnn.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file +
                                ";Jet OLEDB:Database Password=" + DatabasePassword);
        return Houses(cnn);
    }

    TClockOverride Clock{kServerMonday};
    TScriptedResponder User;
    TInteractionScope Scope{User};
};

// The day's file of the server, compaction asked and done there; it is a file of the program's
// schema; the automatic backup of the next day writes its own.
TEST_F(ServerDataBack, TheBackupIsTheDaysFileOfTheServerWithTheProgramsSchema) {
    AnswerInOrder({1}); // compact: yes
    ASSERT_TRUE(BackupDatabase("bak"));
    EXPECT_EQ(Texts(), (std::vector<String>{MsgCompactQuestion, MsgBackupDone}));
    const String file = Prog() + "bak/dp20261214.back";
    EXPECT_EQ(HousesIn(file), kServerHouses);
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "made/"));
    EXPECT_EQ(DatabaseFileSchema(file, DatabasePassword), DatabaseFileSchema(Prog() + "made/wuyegl.mdb", DatabasePassword));
    EXPECT_EQ(Dm->GetInteger("select count(*) from T_FCinfo"), kServerHouses); // the next statement connects

    Messages.clear();
    Dm->RunSQL("update SysInfo set F_BakPath = 'bak'");
    TClockOverride tuesday(kServerMonday + 1);
    DailyBackup();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(HousesIn(Prog() + "bak/dp20261215.back"), kServerHouses);
}

// 恢复 on the server: refused while another station is connected, which the message names (its
// user and machine, its role and address), with the data as they were; done once it has left.
TEST_F(ServerDataBack, ARestoreNamesTheStationStillConnectedAndIsDoneOnceItLeft) {
    const String backup = Prog() + "bak/dp20261214.back";
    Dm->ADOcnn()->BackupTo(backup);
    ASSERT_TRUE(Dm->RunSQL("delete from T_FCinfo where F_ID > 5"));
    const String role = AppTestServer().MakeRole("cashier", false);
    auto station = StationOn(ServerDatabase->ConnInfoAs(role));
    TFrmDataBack window(nullptr);
    window.edtBackPath->SetText("bak");
    AnswerInOrder({1});
    User.Input(RestoreAccessCode).File(backup);
    window.btnRestoreClick();
    const std::vector<String> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], MsgRestoreQuestion);
    EXPECT_EQ(texts[1].rfind(MsgDatabaseInUse + "\n" + MsgStationsOnDatabase + "\n", 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find("@"), String::npos) << texts[1];
    EXPECT_NE(texts[1].find("(" + role + ", 127.0.0.1)"), String::npos) << "with its address: " << texts[1];
    EXPECT_EQ(texts[2], MsgRestoreFailed);
    EXPECT_EQ(Houses(*station), 5);

    station.reset();
    Messages.clear();
    User.Clear();
    AnswerInOrder({1, 2}); // restore: yes; then connect again instead of ending the program
    User.Input(RestoreAccessCode).File(backup);
    window.btnRestoreClick();
    EXPECT_EQ(Texts(), (std::vector<String>{MsgRestoreQuestion, MsgRestoreRestart}));
    EXPECT_TRUE(Dm->ADOcnn()->Connected());
    EXPECT_EQ(Dm->GetInteger("select count(*) from T_FCinfo"), kServerHouses);
}

TEST_F(ServerDataBack, CompactionRunsOnTheServerAndLeavesTheConnectionOpen) {
    RegisterDataBackup();
    CompactDatabaseFromMain();
    EXPECT_EQ(Texts(), std::vector<String>{MsgCompactDone});
    EXPECT_TRUE(Dm->ADOcnn()->Connected());
    EXPECT_EQ(Dm->GetInteger("select count(*) from T_FCinfo"), kServerHouses);
    RegisterActionWindow(104, nullptr);
    RegisterActionWindow(106, nullptr);
    TFrmMain::DailyBackup = nullptr;
}

// 压缩修复数据 by a role that may not compact the tables is refused as a save is, naming why, and
// never told done: one that may only read, one that writes rows but owns no table (the server
// would skip every table with a warning).
TEST_F(ServerDataBack, CompactionARoleMayNotDoIsRefusedAsASaveIsAndNeverToldDone) {
    RegisterDataBackup();
    const struct {
        const char* Name;
        TPgTestServer::TRoleRights Rights;
        String Told;
    } cases[] = {
        {"a role that may only read", TPgTestServer::TRoleRights::Read,
         "压缩数据库失败：" + MsgCauseServerReadOnly},
        {"a role that owns no table", TPgTestServer::TRoleRights::ReadWrite,
         "压缩数据库失败：" + MsgCauseNoRights},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const String role = AppTestServer().MakeRole("compacting", c.Rights);
        Dm->ADOcnn()->Close();
        Dm->ADOcnn()->SetConnectionString(ServerConnectionStringFor(ServerDatabase->ConnInfoAs(role)));
        Dm->ADOcnn()->Open();
        Messages.clear();
        CompactDatabaseFromMain();
        EXPECT_EQ(Texts(), std::vector<String>{c.Told});
        EXPECT_TRUE(Dm->ADOcnn()->Connected());
        EXPECT_EQ(Dm->GetInteger("select count(*) from T_FCinfo"), kServerHouses);
    }
    RegisterActionWindow(104, nullptr);
    RegisterActionWindow(106, nullptr);
    TFrmMain::DailyBackup = nullptr;
}

// ---- making the program's database on a server ----------------------------------------------------

// In an empty database: the tables and rows of a new file, in one transaction; a database that
// holds tables is refused with nothing changed.
TEST(ServerDatabaseMaking, AnEmptyDatabaseGetsTheTablesAndRowsOfANewFileAndNoOtherIsTouched) {
    TPgTestServer plain(AppTestServer().ConnInfo());
    const TPgTestDatabase database = plain.NewDatabase();
    // Stopped midway: nothing stays.
    {
        int statements = 0;
        TDbEngine::SetStatementObserver([&statements](const String&) {
            if (++statements == 40) throw EDatabaseError("stopped midway");
        });
        EXPECT_THROW(CreateServerDatabase(database.ConnInfo()), EDatabaseError);
        TDbEngine::SetStatementObserver(nullptr);
    }
    TStringList tables;
    StationOn(database.ConnInfo())->GetTableNames(&tables, true);
    EXPECT_EQ(tables.Count(), 0);

    CreateServerDatabase(database.ConnInfo());
    TempDir dir;
    ASSERT_TRUE(CreateDefaultDatabase(dir.Path() + "/"));
    TADOConnection file;
    file.SetConnectionString(ConnectionStringFor(dir.Path() + "/"));
    auto server = StationOn(database.ConnInfo());
    for (const String& table : DefaultDatabaseTables())
        EXPECT_EQ(TableContents(*server, table), TableContents(file, table)) << table;

    server->Execute("insert into T_XQinfo (F_code, F_name) values ('001', '阳光小区')");
    try {
        CreateServerDatabase(database.ConnInfo());
        ADD_FAILURE() << "made again";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("not empty"), String::npos) << e.Message();
    }
    EXPECT_EQ(TableContents(*server, "OperList"), TableContents(file, "OperList"));
    EXPECT_NE(TableContents(*server, "T_XQinfo").find("阳光小区"), String::npos);
}

// A database made with a locale under which the server would compare and sort text otherwise than
// the file (an office's server set up in Chinese) is refused, saying why and how to make one.
TEST(ServerDatabaseMaking, ADatabaseOfAnotherLocaleIsRefusedWithTheCommandThatMakesOne) {
    TPgTestServer plain(AppTestServer().ConnInfo());
    const TPgTestDatabase database = plain.NewDatabaseWith("LOCALE_PROVIDER icu ICU_LOCALE 'zh-CN' LOCALE 'C'");
    try {
        CreateServerDatabase(database.ConnInfo());
        ADD_FAILURE() << "made in a database of the ICU locale zh-CN";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("the ICU locale zh-CN"), String::npos) << e.Message();
        EXPECT_NE(e.Message().find("createdb --owner="), String::npos) << e.Message();
        EXPECT_NE(e.Message().find("--template=template0 --encoding=UTF8 --locale-provider=libc --locale=C"),
                  String::npos)
            << e.Message();
    }
    EXPECT_EQ(Trim(TPgTestServer::Psql(database.ConnInfo(), "select count(*) from pg_class where relkind = 'r' "
                                                                "and relnamespace = 'public'::regnamespace;")),
              "0");
}

} // namespace
