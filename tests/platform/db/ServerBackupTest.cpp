// Backups of a database on the server and restores onto it: a backup is a database file of the
// program (its tables as the program makes them on a file, its password record, every row whole,
// the auto-numbers going on where they stood) of one moment, also while another station commits;
// a restore puts a backup of either road onto the server in one transaction, refused while another
// station is connected (which it names), and a restore that fails midway leaves the server as it was.
#include "DatabaseContents.h"
#include "EngineFixture.h"

#include "db/DB.h"
#include "db/DbEngine.h"
#include "db/ServerConnInfo.h"
#include "db/SqliteDatabase.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <atomic>
#include <functional>
#include <vector>

namespace {

const String kBackupPassword = "tomervalix";

// The tables of the tests: every kind of column the program declares, defaults, indexes (one on a
// column whose name holds a comma), a table without a key.
const std::vector<String> kBackupSchema = {
    "create table T_house (F_ID counter primary key, F_code text(20), F_owner text(50), F_area double default 0, "
    "F_rooms long default 0, F_floor short, F_sold yesno default False, F_kept yesno default True, "
    "F_since datetime, F_memo memo)",
    "create unique index ux_house_code on T_house (F_code)",
    "create table T_fee (F_ID counter primary key, F_mainID long, F_amount currency default 0, F_paid yesno, "
    "F_due datetime, F_item text(30))",
    "create index ix_fee_main on T_fee (F_mainID, F_item)",
    "create table T_log (F_who text(50), F_what text(255), F_when text(20), [F_day,time] text(20))",
    "create index ix_log_when on T_log ([F_day,time], F_who)",
};

const std::vector<String> kBackupRows = {
    "insert into T_house (F_code, F_owner, F_area, F_rooms, F_floor, F_sold, F_since, F_memo) values "
    "('1-0101', '王一', 86.5, 3, 1, True, #2026-12-31 23:59:59#, '𠀀𡃁 and 😀, four bytes each')",
    "insert into T_house (F_code, F_owner, F_area, F_rooms, F_floor, F_since) values "
    "('1-0102', 'O''Brien', 0.1, 0, -2, #2027-04-30#)",
    "insert into T_house (F_code, F_owner) values ('2-0301', null)",
    "insert into T_house (F_code, F_owner) values ('9-9999', 'deleted: its key is not given again')",
    "delete from T_house where F_code = '9-9999'",
    "insert into T_fee (F_mainID, F_amount, F_paid, F_due, F_item) values (1, 129.75, True, #2027-04-30#, '物业管理费')",
    "insert into T_fee (F_mainID, F_amount, F_paid, F_due, F_item) values (1, 0.0001, False, #2027-05-31#, '水费')",
    "insert into T_fee (F_mainID, F_amount, F_item) values (2, -12.3456, '退款')",
    "insert into T_fee (F_mainID, F_amount, F_item) values (3, 99999999999.9999, '最大')",
    "insert into T_fee (F_mainID, F_item) values (3, null)",
    "insert into T_log (F_who, F_what, F_when) values ('admin', '登录', '2027-04-05')",
    "insert into T_log (F_who, F_what, F_when) values ('admin', '退出', '2027-04-05')",
};

const std::vector<String> kBackupTables = {"T_fee", "T_house", "T_log"};

std::unique_ptr<TADOConnection> OpenStation(const String& connectionString) {
    auto cnn = std::make_unique<TADOConnection>();
    cnn->SetConnectionString(connectionString);
    cnn->Open();
    return cnn;
}

String BackupFileConnection(const String& file) {
    return ConnectionStringFor(file, kBackupPassword);
}

String BackupAllRows(TADOConnection& cnn) {
    String out;
    for (const String& table : kBackupTables)
        out += table + ": " + TableContents(cnn, table) + "\n";
    return out;
}

int BackupNextKey(TADOConnection& cnn) {
    cnn.Execute("insert into T_house (F_code) values ('next')");
    TADOQuery q;
    q.SetConnection(&cnn);
    q.SQL()->SetText("select F_ID from T_house where F_code = 'next'");
    q.Open();
    return q.Fields()[0]->AsInteger();
}

// Runs while it is installed: every statement any connection of the process runs goes to it.
class TBackupStatementWatch {
public:
    explicit TBackupStatementWatch(std::function<void(const String& sql)> watch) {
        TDbEngine::SetStatementObserver(std::move(watch));
    }
    ~TBackupStatementWatch() { TDbEngine::SetStatementObserver(nullptr); }
};

class ServerBackup : public ::testing::Test {
protected:
    void SetUp() override {
        Database = std::make_unique<TPgTestDatabase>(EngineTestServer().NewDatabase());
        Cnn = OpenStation(Server());
        for (const String& statement : kBackupSchema)
            Cnn->Execute(statement);
        for (const String& statement : kBackupRows)
            Cnn->Execute(statement);
    }
    void TearDown() override {
        Cnn.reset();
        Database.reset();
    }
    String Server() const { return ServerConnectionString(Database->ConnInfo(), kBackupPassword); }
    // A database file of the program with the tests' tables and rows, made on the file road.
    String MadeOnAFile(const String& name) {
        const String file = Dir.File(name);
        TADOConnection::CreateDatabase(file, kBackupPassword);
        auto cnn = OpenStation(BackupFileConnection(file));
        for (const String& statement : kBackupSchema)
            cnn->Execute(statement);
        for (const String& statement : kBackupRows)
            cnn->Execute(statement);
        return file;
    }

    TempDir Dir;
    std::unique_ptr<TPgTestDatabase> Database;
    std::unique_ptr<TADOConnection> Cnn;
};

TEST_F(ServerBackup, ABackupIsADatabaseFileOfTheProgramWithEveryRowWhole) {
    const String backup = Dir.File("dp20270405.back");
    int checked = 0;
    Cnn->BackupTo(backup, [&](const String& copy) {
        ++checked;
        EXPECT_NE(copy, backup);
        TADOConnection::CheckDatabaseFile(copy, kBackupPassword, kBackupTables);
    });
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(FindFiles(Dir.Path()), std::vector<String>{"dp20270405.back"});
    // A file of its own, under a rollback journal, protected by the program's password.
    const std::string bytes = TempDir::ReadAll(backup);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 15), "SQLite format 3");
    EXPECT_EQ(bytes[18], 1);
    EXPECT_EQ(bytes[19], 1);
    EXPECT_THROW(TADOConnection::CheckDatabaseFile(backup, "other", kBackupTables), EDatabaseError);
    // The tables as the program makes them on a file, and every row as the server holds it.
    EXPECT_EQ(DatabaseFileSchema(backup, kBackupPassword), DatabaseFileSchema(MadeOnAFile("made.mdb"), kBackupPassword));
    auto file = OpenStation(BackupFileConnection(backup));
    EXPECT_EQ(BackupAllRows(*file), BackupAllRows(*Cnn));
    EXPECT_NE(BackupAllRows(*file).find("𠀀𡃁 and 😀, four bytes each"), String::npos);
    EXPECT_NE(BackupAllRows(*file).find("99999999999.9999"), String::npos);
    // The auto-number goes on after the highest key given, also where that row was deleted.
    EXPECT_EQ(BackupNextKey(*file), 5);
    EXPECT_EQ(BackupNextKey(*Cnn), 5);
}

// A backup of the server restored onto another server database, and a backup of a file restored
// onto the server: the rows, the rules of the columns and the indexes come with them; what the
// database held before is gone; the auto-numbers go on where the backup's stood.
TEST_F(ServerBackup, ARestoreTakesABackupOfEitherRoadWhole) {
    const String backup = Dir.File("dp20270405.back");
    Cnn->BackupTo(backup);
    const String before = BackupAllRows(*Cnn);
    Cnn->Execute("delete from T_fee where F_mainID = 1");
    Cnn->Execute("create table T_extra (F_x long)");
    Cnn->Execute("insert into T_house (F_code) values ('later')");
    Cnn->RestoreFrom(backup);
    EXPECT_EQ(BackupAllRows(*Cnn), before);
    EXPECT_EQ(BackupNextKey(*Cnn), 5);
    Cnn->Execute("delete from T_house where F_code = 'next'");
    TStringList tables;
    Cnn->GetTableNames(&tables);
    EXPECT_EQ(tables.CommaText(), "T_fee,T_house,T_log");
    EXPECT_THROW(Cnn->Execute("insert into T_house (F_code) values ('1-0101')"), EDatabaseKeyViolation);
    EXPECT_THROW(Cnn->Execute("insert into T_fee (F_item) values ('" + String(31, 'x') + "')"), EDatabaseTextTooLong);
    Cnn->Execute("insert into T_fee (F_mainID, F_paid) values (7, 5)");
    {
        auto paid = Cnn->Database().Prepare("SELECT f_paid FROM t_fee WHERE f_mainid = 7");
        ASSERT_TRUE(paid->Step());
        EXPECT_EQ(paid->ColumnInt64(0), -1); // Yes, as Jet keeps it
    }
    Cnn->Execute("delete from T_fee where F_mainID = 7");

    // A file's backup of the same rows.
    const String file = MadeOnAFile("office.mdb");
    const String fileBackup = Dir.File("dp20270406.back");
    OpenStation(BackupFileConnection(file))->BackupTo(fileBackup);
    Cnn->RestoreFrom(fileBackup);
    auto office = OpenStation(BackupFileConnection(file));
    EXPECT_EQ(BackupAllRows(*Cnn), BackupAllRows(*office));
    EXPECT_EQ(BackupNextKey(*Cnn), BackupNextKey(*office));
}

// A file's bytes come onto the server whole; a text of the file holding the character 0, which
// the server cannot keep, stops the restore, naming the table, the column and the row, and leaves
// the server as it was.
TEST_F(ServerBackup, ARestoreMovesBytesWholeAndRefusesATextHoldingTheCharacterZero) {
    const String file = MadeOnAFile("office.mdb");
    const String bytes("P\0N\0G\xff\x00\\x", 9);
    {
        auto office = OpenStation(BackupFileConnection(file));
        office->Execute("create table T_pic (F_ID counter primary key, F_name text(20), F_pic longbinary)");
        auto insert = office->Database().Prepare("INSERT INTO T_pic (F_name, F_pic) VALUES ('logo', ?1)");
        insert->BindBytes(1, bytes);
        insert->Step();
    }
    Cnn->RestoreFrom(file);
    {
        auto pic = Cnn->Database().Prepare("SELECT f_pic FROM t_pic");
        ASSERT_TRUE(pic->Step());
        EXPECT_EQ(pic->ColumnBlob(0), bytes);
    }
    const String before = BackupAllRows(*Cnn);
    // A text an earlier program let into the file.
    OpenStation(BackupFileConnection(file))
        ->Database()
        .ExecuteSql("UPDATE T_house SET F_memo = CAST(X'E694B6E8B4B900E696B9E5BC8F' AS TEXT) WHERE F_code = '1-0102'");
    try {
        Cnn->RestoreFrom(file);
        ADD_FAILURE() << "restored";
    } catch (const EDatabaseTextHasNul& e) {
        EXPECT_NE(e.Message().find("the column F_memo of the row F_ID = 2 of the table T_house holds the character 0 "
                                   "(at character 3)"),
                  String::npos)
            << e.Message();
    }
    EXPECT_EQ(BackupAllRows(*Cnn), before);
}

// A backup reads one moment: a transaction another station commits while the backup is under way
// is in none of its tables, though it changed both.
TEST_F(ServerBackup, ABackupTakenWhileAnotherStationCommitsHoldsOneMoment) {
    auto station = OpenStation(Server());
    std::atomic<bool> committed{false};
    std::atomic<bool> busy{false};
    {
        // When the backup goes on to its second table, the other station moves a fee onto a new
        // house: one transaction over both tables.
        TBackupStatementWatch watch([&](const String& sql) {
            if (committed || busy || sql.find("FROM \"public\".\"t_house\"") == String::npos) return;
            busy = true;
            station->BeginTrans();
            station->Execute("insert into T_house (F_code) values ('3-0101')");
            station->Execute("update T_fee set F_mainID = 5 where F_mainID = 2");
            station->CommitTrans();
            committed = true;
        });
        Cnn->BackupTo(Dir.File("dp20270405.back"));
    }
    ASSERT_TRUE(committed);
    auto backup = OpenStation(BackupFileConnection(Dir.File("dp20270405.back")));
    EXPECT_EQ(TableContents(*backup, "T_house").find("3-0101"), String::npos);
    EXPECT_EQ(TableContents(*backup, "T_fee").find("|5|"), String::npos);
    EXPECT_NE(TableContents(*Cnn, "T_house").find("3-0101"), String::npos);
    EXPECT_NE(TableContents(*Cnn, "T_fee").find("|5|"), String::npos);
}

TEST_F(ServerBackup, ARestoreIsRefusedWhileAnotherStationIsConnectedAndNamesIt) {
    const String backup = Dir.File("dp20270405.back");
    Cnn->BackupTo(backup);
    Cnn->Execute("delete from T_log");
    const String reader = EngineTestServer().MakeRole("station", false);
    auto station = OpenStation(ServerConnectionString(Database->ConnInfoAs(reader), kBackupPassword));
    const String stationName =
        EngineValue(*station, "select application_name from pg_stat_activity where pid = pg_backend_pid()");
    try {
        Cnn->RestoreFrom(backup);
        ADD_FAILURE() << "restored";
    } catch (const EDatabaseInUseBy& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::InUse);
        EXPECT_NE(e.Holders().find(stationName + " (" + reader), String::npos) << e.Holders();
        EXPECT_NE(e.Message().find(stationName), String::npos) << e.Message();
    }
    EXPECT_EQ(TableContents(*station, "T_log").find('\n'), String::npos); // still as it was: no rows
    station.reset();
    Cnn->RestoreFrom(backup);
    EXPECT_NE(TableContents(*Cnn, "T_log").find("登录"), String::npos);
}

// A restore that fails midway (a statement refused, a station that connected meanwhile, what the
// caller completes it with) leaves the server as it was: tables, rows and auto-numbers.
TEST_F(ServerBackup, ARestoreThatFailsMidwayLeavesTheServerAsItWas) {
    const String backup = Dir.File("dp20270405.back");
    Cnn->BackupTo(backup);
    Cnn->Execute("delete from T_fee where F_mainID = 1");
    Cnn->Execute("create table T_extra (F_x long)");
    Cnn->Execute("insert into T_extra (F_x) values (1)");
    const String before = BackupAllRows(*Cnn) + TableContents(*Cnn, "T_extra");
    std::unique_ptr<TADOConnection> latecomer;
    struct Case {
        const char* Name;
        std::function<void(const String& sql)> Midway;
        std::function<void()> Complete;
    };
    const Case cases[] = {
        {"a statement fails",
         [](const String& sql) {
             if (StartsStr("INSERT INTO \"public\".\"t_house\"", sql)) throw EDatabaseError("stopped midway");
         },
         {}},
        {"a station connects",
         [&](const String& sql) {
             if (!latecomer && StartsStr("INSERT INTO \"public\".\"t_log\"", sql)) latecomer = OpenStation(Server());
         },
         {}},
        {"what completes it fails", [](const String&) {},
         [&] {
             Cnn->Execute("create table T_added (F_x long)");
             throw EDatabaseError("refused");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TBackupStatementWatch watch(c.Midway);
            EXPECT_THROW(Cnn->RestoreFrom(backup, c.Complete), EDatabaseError);
        }
        latecomer.reset();
        EXPECT_FALSE(Cnn->InTransaction());
        auto other = OpenStation(Server());
        EXPECT_EQ(BackupAllRows(*other) + TableContents(*other, "T_extra"), before);
        other.reset();
        EXPECT_EQ(BackupAllRows(*Cnn) + TableContents(*Cnn, "T_extra"), before);
        TStringList tables;
        Cnn->GetTableNames(&tables);
        EXPECT_EQ(tables.CommaText(), "T_extra,T_fee,T_house,T_log");
    }
    EXPECT_EQ(BackupNextKey(*Cnn), 5);
}

TEST_F(ServerBackup, NeitherRunsInsideATransactionAndCompactionAnalyzes) {
    Cnn->BeginTrans();
    EXPECT_THROW(Cnn->BackupTo(Dir.File("dp20270405.back")), EDatabaseError);
    EXPECT_THROW(Cnn->RestoreFrom(Dir.File("dp20270405.back")), EDatabaseError);
    EXPECT_THROW(Cnn->Compact(), EDatabaseError);
    Cnn->RollbackTrans();
    EXPECT_TRUE(FindFiles(Dir.Path()).empty());
    Cnn->Compact();
    // The statistics brought up to date.
    EXPECT_EQ(EngineValue(*Cnn, "select reltuples from pg_class where relname = 't_house'"), "3");
}

} // namespace
