// A station on a database server: config.ini's `server` opens the database on the server (its
// password is never taken from config.ini); a server that cannot be reached, refuses the login or
// holds no database of the program is named with its cause, and the office tries again or picks a
// local file; a role that may only read is a read-only station; lock waits and lost connections
// are told in the program's words; and the backup window backs up, restores (naming a station
// still connected) and compacts the server's database.
#include "DatabaseContents.h"
#include "StartupFixture.h"
#include "UnusedPort.h"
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
#include "db/DbEngine.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"

#include <deque>

namespace {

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
    const std::vector<String> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    for (const String& text : texts) {
        EXPECT_EQ(text.rfind(MsgServerNotReached + "\nhost=127.0.0.1 port=" + port + " dbname=wuyegl user=cashier1\n\n",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("Connection refused"), String::npos) << text;
        EXPECT_EQ(text.find("connection to server at"), String::npos) << "the server is named once: " << text;
        EXPECT_EQ(text.find('\t'), String::npos) << "libpq's hint starts at the margin: " << text;
        EXPECT_EQ(text.substr(text.size() - MsgServerRetryQuestion.size()), MsgServerRetryQuestion);
    }
    ASSERT_GE(User.Requests().size(), 3u);
    EXPECT_EQ(User.Requests()[2].Kind, TInteractionKind::OpenFile);
    EXPECT_EQ(User.Requests()[2].Caption, "连接网络数据库");
    EXPECT_EQ(NormalizePath(dmData->ADOcnn()->DataSourceFile()), Prog() + "local/wuyegl.mdb");
    EXPECT_EQ(Key("ds"), Prog() + "local/");
    EXPECT_EQ(Key("server"), server);
}

// A login the server refuses (no such role, no such database) and a database without the program's
// tables are each told apart from an unreachable server, naming what config.ini names.
TEST_F(ServerStation, ALoginTheServerRefusesAndADatabaseNotTheProgramsAreToldApart) {
    MakeServerDatabase();
    TPgTestServer plain(AppTestServer().ConnInfo());
    const TPgTestDatabase empty = plain.NewDatabase();
    const struct {
        const char* Name;
        String Server;
        String Heading;
        String Says;
    } cases[] = {
        {"no such role", ServerDatabase->ConnInfoAs("no_such_role"), MsgServerRefused, "no_such_role"},
        {"no such database", AppTestServer().ConnInfoOf("no_such_database"), MsgServerRefused, "no_such_database"},
        {"not the program's", empty.ConnInfo(), MsgServerNotProgramDatabase, ""},
        {"not a connection string", "host=127.0.0.1 port", MsgServerKeyInvalid, "port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetServer(c.Server);
        User.Clear();
        User.Answer(IDNO).Cancel(); // a local file instead: none picked
        EXPECT_FALSE(StartOrvanta());
        const std::vector<String> texts = MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind(c.Heading + "\n", 0), 0u) << texts[0];
        EXPECT_NE(texts[0].find(c.Says), String::npos) << texts[0];
        ASSERT_EQ(User.Requests().size(), 2u);
        EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::OpenFile);
        delete dmData;
        Application()->ResetTerminated();
    }
}

TEST_F(ServerStation, ARoleThatMayOnlyReadIsAReadOnlyStationToldAtOnce) {
    MakeServerDatabase();
    const String reader = AppTestServer().MakeRole("reader", true);
    SetServer(ServerDatabase->ConnInfoAs(reader));
    User.Answer(IDOK).Form(Login("admin", {""})).Answer(IDOK);
    ASSERT_TRUE(StartOrvanta());
    ASSERT_GE(MessageTexts().size(), 1u);
    const String told = MessageTexts()[0];
    EXPECT_EQ(told.rfind(MsgDatabaseReadOnly + "\n", 0), 0u) << told;
    EXPECT_NE(told.find("user=" + reader), String::npos) << told;
    EXPECT_EQ(dmData->GetString("select F_Name from OperList"), "admin");
    User.Clear();
    User.Answer(IDOK);
    EXPECT_FALSE(dmData->RunSQL("update SysInfo set F_Phone = '1'"));
    EXPECT_EQ(MessageTexts(), std::vector<String>{"操作失败：" + MsgCauseReadOnly});
}

// ---- the program's words for the server's causes -----------------------------------------------

class ServerCauses : public AppFixture {};

TEST_F(ServerCauses, LockWaitsAndLostConnectionsAreToldInTheProgramsWords) {
    ConnectServer();
    auto station = StationOn(ServerDatabase->ConnInfo());
    station->BeginTrans(); // another station's write transaction holds the writers' turn
    station->Execute("update SysInfo set F_Phone = 'station'");
    Dm->ADOcnn()->Database().SetBusyTimeout(300);
    EXPECT_FALSE(Dm->RunSQL("update SysInfo set F_Fax = 'here'"));
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().first, "操作失败：" + MsgCauseLocked);
    station->RollbackTrans();
    EXPECT_TRUE(Dm->RunSQL("update SysInfo set F_Fax = 'here'"));

    // The server ends this station's session (restarted, the network gone): told as a connection
    // that failed, with the server's words.
    station->Database().ExecuteSql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                                   "current_database() AND pid <> pg_backend_pid()");
    Messages.clear();
    EXPECT_FALSE(Dm->RunSQL("update SysInfo set F_Fax = 'again'"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first.rfind(MsgOperationFailed + "\n\n", 0), 0u) << Messages[0].first;
    EXPECT_NE(Messages[0].first.find("database server"), String::npos) << Messages[0].first;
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
// role and machine), with the data as they were; done once it has left.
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
    EXPECT_NE(texts[1].find("(" + role), String::npos) << texts[1];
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

} // namespace
