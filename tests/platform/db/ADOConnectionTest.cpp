// The connection: the database file and its password, transactions, statements, two program
// instances on one database (on each engine), compaction.
#include "EngineFixture.h"
#include "Unwritable.h"
#include "WithoutPrivileges.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

String FileBytes(const String& file) {
    return TempDir::ReadAll(file);
}

// Creates a database file with its password and runs the statements on it; closed again.
void MakeDatabase(const String& file, const String& password, std::initializer_list<const char*> statements) {
    TADOConnection::CreateDatabase(file, password);
    TADOConnection cnn;
    cnn.SetConnectionString(ConnectionStringFor(file, password));
    for (const char* sql : statements)
        cnn.Execute(sql);
}

TEST(ADOConnection, OpensTheFileTheJetConnectionStringNames) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    TADOConnection::CreateDatabase(file, "tomervalix");
    TADOConnection cnn;
    // The folder as the settings keep it, with "\" separators.
    String windowsStyle = file;
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    cnn.SetConnectionString(ConnectionStringFor(windowsStyle, "tomervalix"));
    EXPECT_EQ(cnn.DataSourceFile(), windowsStyle);
    EXPECT_EQ(cnn.DatabasePassword(), "tomervalix");
    cnn.Open();
    EXPECT_TRUE(cnn.Connected());
    cnn.Close();
    EXPECT_FALSE(cnn.Connected());
}

TEST(ADOConnection, FailuresSayWhatWentWrong) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    const struct {
        const char* What;
        String ConnectionString;
        const char* Message;
    } cases[] = {
        {"missing file", ConnectionStringFor(dir.File("none.mdb"), "x"), "Could not find file"},
        {"not a database", ConnectionStringFor(dir.File("text.mdb"), "x"), "Unrecognized database format"},
        {"zero-byte file", ConnectionStringFor(dir.File("empty.mdb"), "x"), "Unrecognized database format"},
        {"wrong password", ConnectionStringFor(file, "wrong"), "Not a valid password."},
        {"empty password", ConnectionStringFor(file, ""), "Not a valid password."},
    };
    TADOConnection::CreateDatabase(file, "tomervalix");
    TempDir::WriteAll(dir.File("text.mdb"), String(4096, 'x'));
    TempDir::WriteAll(dir.File("empty.mdb"), String());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TADOConnection cnn;
        cnn.SetConnectionString(c.ConnectionString);
        try {
            cnn.Open();
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(c.Message), String::npos) << e.Message();
        }
        EXPECT_FALSE(cnn.Connected());
    }
    // Neither file was taken for a new database and written.
    EXPECT_EQ(FileBytes(dir.File("empty.mdb")), "");
    EXPECT_EQ(FileBytes(dir.File("text.mdb")), String(4096, 'x'));
    EXPECT_FALSE(FileExists(dir.File("empty.mdb-wal")));
}

TEST(ADOConnection, AReadOnlyFileOrFolderOpensForReading) {
    const struct {
        const char* What;
        bool File, Folder;
    } cases[] = {{"read-only file in a read-only folder", true, true},
                 {"read-only folder", false, true},
                 {"read-only file", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const String folder = dir.File("ro");
        ::mkdir(folder.c_str(), 0755);
        const String file = folder + "/wuyegl.mdb";
        MakeDatabase(file, "pw", {"create table T (F_a text(10))", "insert into T values ('kept')"});
        const String before = FileBytes(file);
        {
            std::unique_ptr<TUnwritable> lockedFile, lockedFolder;
            if (c.File) lockedFile = std::make_unique<TUnwritable>(file);
            if (c.Folder) lockedFolder = std::make_unique<TUnwritable>(folder);
            for (const auto* locked : {lockedFile.get(), lockedFolder.get()}) {
                if (locked) {
                    ASSERT_TRUE(locked->Done()) << locked->Problem();
                }
            }
            TADOConnection cnn;
            cnn.SetConnectionString(ConnectionStringFor(file, "pw"));
            ASSERT_NO_THROW(cnn.Open());
            TADOQuery q;
            q.SetConnection(&cnn);
            q.SQL()->SetText("select F_a from T");
            q.Open();
            EXPECT_EQ(q.Fields()[0]->AsString(), "kept");
            q.Close();
            EXPECT_THROW(cnn.Execute("insert into T values ('new')"), EDatabaseError);
            TADOConnection wrong;
            wrong.SetConnectionString(ConnectionStringFor(file, "guess"));
            EXPECT_THROW(wrong.Open(), EDatabaseError);
        }
        EXPECT_EQ(FileBytes(file), before);
        // Nothing was left beside it that changes a later opening: once writable, it is written.
        EXPECT_FALSE(FileExists(file + "-wal"));
        EXPECT_FALSE(FileExists(file + "-shm"));
        TADOConnection later;
        later.SetConnectionString(ConnectionStringFor(file, "pw"));
        EXPECT_NO_THROW(later.Execute("insert into T values ('new')"));
    }
}

// Runs work in a process of its own that file permissions stop, as they stop any user (it gives up
// the privileges that pass over them: WithoutPrivileges.h). 0 when the work answered true; what
// kept it from running is said on the standard error.
int AsUnprivilegedUser(const std::function<bool()>& work) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        bool done = false;
        try {
            const std::string kept = GiveUpPrivileges();
            if (!kept.empty()) std::fprintf(stderr, "the process keeps its privileges: %s\n", kept.c_str());
            done = kept.empty() && work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        std::fflush(nullptr);
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Says on the standard error (which the test's output shows) what went wrong in work run by
// AsUnprivilegedUser; false, for the work to answer.
bool WorkFailed(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    return false;
}

// Opens the file (password "pw") as its user does who may not write it, and reads the first value
// of each row the statement gives (joined by ","): what went wrong, or nullptr when it opened for
// reading and read expected.
const char* ReadOnlyOpeningFault(const String& file, const char* sql, const String& expected) {
    TADOConnection reader;
    reader.SetConnectionString(ConnectionStringFor(file, "pw"));
    reader.Open();
    if (!reader.ReadOnly()) return "not opened for reading";
    TADOQuery q;
    q.SetConnection(&reader);
    q.SQL()->SetText(sql);
    q.Open();
    String read;
    for (q.First(); !q.Eof(); q.Next())
        read += (read.empty() ? "" : ",") + q.Fields()[0]->AsString();
    if (read == expected) return nullptr;
    std::fprintf(stderr, "read \"%s\", not \"%s\"\n", read.c_str(), expected.c_str());
    return "not read";
}

// The user opens a file of theirs they made read-only (mode 444): it is read. Once the file is
// writable again, the next opening writes it, and nothing is left beside it.
TEST(ADOConnection, AReadOnlyOpeningLeavesNothingThatKeepsALaterOneFromWriting) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    const int result = AsUnprivilegedUser([&] {
        MakeDatabase(file, "pw", {"create table T (F_a text(10))", "insert into T values ('kept')"});
        if (::chmod(file.c_str(), 0444) != 0) return WorkFailed("chmod 444");
        if (const char* fault = ReadOnlyOpeningFault(file, "select F_a from T", "kept"))
            return WorkFailed(fault);
        if (::chmod(file.c_str(), 0644) != 0) return WorkFailed("chmod 644");
        {
            TADOConnection writer;
            writer.SetConnectionString(ConnectionStringFor(file, "pw"));
            writer.Open();
            if (writer.ReadOnly()) return WorkFailed("the later opening is read-only");
            writer.Execute("insert into T values ('saved')");
        }
        return true;
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(FileExists(file + "-wal"));
    EXPECT_FALSE(FileExists(file + "-shm"));
}

// A station killed while it had the file open, after a commit but before the commit reached the
// file, leaves its log (and the log's index) beside the file, holding that commit (here a receipt
// voided and another one made); someone removes the index and makes the file read-only. The
// user's read-only start reads the file with what the log holds, and makes no index beside it:
// once the file is writable again, the next opening saves, the log's work kept.
TEST(ADOConnection, AReadOnlyStartOverALeftoverLogSeesItsWorkAndLeavesNoIndexThatBlocksSaving) {
    for (const bool indexRemoved : {true, false}) {
        SCOPED_TRACE(indexRemoved ? "the index removed" : "the index left");
        TempDir dir;
        const String file = dir.File("wuyegl.mdb");
        const int result = AsUnprivilegedUser([&] {
            MakeDatabase(file, "pw",
                         {"create table T (F_a text(10))", "insert into T values ('kept')",
                          "insert into T values ('voided')"});
            std::fflush(nullptr);
            const pid_t station = ::fork();
            if (station == 0) {
                TADOConnection killed;
                killed.SetConnectionString(ConnectionStringFor(file, "pw"));
                killed.Open();
                // Killed before its commits were copied into the file.
                killed.Database().ExecuteSql("PRAGMA wal_autocheckpoint=0");
                killed.Execute("delete from T where F_a = 'voided'");
                killed.Execute("insert into T values ('last')");
                ::_exit(0); // killed: nothing closed
            }
            int status = 0;
            ::waitpid(station, &status, 0);
            if (!FileExists(file + "-wal")) return WorkFailed("no log left");
            if (indexRemoved && ::unlink((file + "-shm").c_str()) != 0)
                return WorkFailed("index not removed");
            if (::chmod(file.c_str(), 0444) != 0) return WorkFailed("chmod 444");
            if (const char* fault = ReadOnlyOpeningFault(file, "select F_a from T order by F_a", "kept,last"))
                return WorkFailed(fault);
            if (indexRemoved && FileExists(file + "-shm"))
                return WorkFailed("an index was made beside the file");
            if (::chmod(file.c_str(), 0644) != 0) return WorkFailed("chmod 644");
            TADOConnection writer;
            writer.SetConnectionString(ConnectionStringFor(file, "pw"));
            writer.Open();
            writer.Execute("insert into T values ('saved')");
            TADOQuery q;
            q.SetConnection(&writer);
            q.SQL()->SetText("select count(*) from T");
            q.Open();
            return q.Fields()[0]->AsInteger() == 3 || WorkFailed("the rows are not all there");
        });
        EXPECT_EQ(result, 0);
    }
}

// Statements the database refuses leave the file as it was, byte for byte.
TEST(ADOConnection, RefusedStatementsLeaveTheFileByteIdentical) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    MakeDatabase(file, "pw",
                 {"create table T (F_code text(5), F_date datetime, F_n long, F_flag yesno)",
                  "create unique index ux_T on T (F_code)",
                  "insert into T values ('a', #2026-03-01#, 1, True)"});
    const struct {
        const char* Jet;
        const char* Message;
    } cases[] = {
        {"insert into T (F_code) values ('b'); delete from T",
         "Characters found after end of SQL statement."},
        {"insert into T (F_code) values ('toolong')", "The field is too small"},
        {"update T set F_code = F_code & 'xxxxx'", "The field is too small"},
        {"insert into T (F_code, F_date) values ('c', 'someday')", "Data type mismatch"},
        {"update T set F_n = CLng(1e30)", "Overflow"},
        {"update T set F_n = F_n / 0", "Division by zero"},
        {"update T set F_date = DateSerial(99999, 1, 1)", "Overflow"},
        {"insert into T (F_code) values ('A')", "duplicate values in the index"},
        {"transform count(*) select F_code from T group by F_code pivot F_n", "TRANSFORM is not supported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Jet);
        const String before = FileBytes(file);
        {
            TADOConnection cnn;
            cnn.SetConnectionString(ConnectionStringFor(file, "pw"));
            try {
                cnn.Execute(c.Jet);
                ADD_FAILURE() << "ran";
            } catch (const Exception& e) {
                EXPECT_NE(e.Message().find(c.Message), String::npos) << e.Message();
            }
        }
        EXPECT_EQ(FileBytes(file), before);
    }
}

TEST(ADOConnection, AWrongPasswordLeavesTheFileUntouched) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    MakeDatabase(file, "secret", {"create table T (F_a long)", "insert into T values (1)"});
    const String before = FileBytes(file);
    TADOConnection bad;
    bad.SetConnectionString(ConnectionStringFor(file, "guess"));
    EXPECT_THROW(bad.Open(), EDatabaseError);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_FALSE(FileExists(file + "-wal") && FileSize(file + "-wal") > 0);
}

TEST(ADOConnection, CreatingOverAnExistingFileFails) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    TADOConnection::CreateDatabase(file, "a");
    EXPECT_THROW(TADOConnection::CreateDatabase(file, "b"), EDatabaseError);
    TADOConnection cnn;
    cnn.SetConnectionString(ConnectionStringFor(file, "a"));
    EXPECT_NO_THROW(cnn.Open());
}

class ConnectionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("create table T_rec (F_ID counter, F_code text(20) not null, F_amount double)");
    }
    int Count() { return std::stoi(Rows("select count(*) from T_rec")); }
};

// What only the file does: its journal, its copies, its statement cache, its compaction by name.
class FileConnectionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Run("create table T_rec (F_ID counter, F_code text(20) not null, F_amount double)");
    }
    int Count() { return std::stoi(Rows("select count(*) from T_rec")); }
};

TEST_P(ConnectionTest, ExecuteReturnsTheRowsChanged) {
    EXPECT_EQ(Cnn->Execute("insert into T_rec (F_code) values ('a')"), 1);
    EXPECT_EQ(Cnn->Execute("insert into T_rec (F_code) values ('b')"), 1);
    EXPECT_EQ(Cnn->Execute("update T_rec set F_amount = 1"), 2);
    EXPECT_EQ(Cnn->Execute("delete from T_rec where F_code = 'zz'"), 0);
    EXPECT_EQ(Cnn->Execute("delete from T_rec"), 2);
}

TEST_P(ConnectionTest, AFailureBetweenTwoWritesRollsBothBack) {
    Cnn->BeginTrans();
    try {
        Run("insert into T_rec (F_code) values ('first')");
        Run("insert into T_rec (F_code) values (Null)"); // F_code must have a value
        Cnn->CommitTrans();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("F_code"), String::npos) << e.Message();
        Cnn->RollbackTrans();
    }
    EXPECT_FALSE(Cnn->InTransaction());
    EXPECT_EQ(Count(), 0);
}

TEST_P(ConnectionTest, NestedTransactionsEndInnermostFirst) {
    EXPECT_EQ(Cnn->BeginTrans(), 1);
    Run("insert into T_rec (F_code) values ('outer')");
    EXPECT_EQ(Cnn->BeginTrans(), 2);
    Run("insert into T_rec (F_code) values ('inner')");
    Cnn->RollbackTrans(); // only the inner work goes
    EXPECT_TRUE(Cnn->InTransaction());
    EXPECT_EQ(Cnn->BeginTrans(), 2);
    Run("insert into T_rec (F_code) values ('inner2')");
    Cnn->CommitTrans();
    Cnn->CommitTrans();
    EXPECT_FALSE(Cnn->InTransaction());
    EXPECT_EQ(Rows("select F_code from T_rec order by F_ID"), "outer;inner2");
    EXPECT_THROW(Cnn->CommitTrans(), EDatabaseError);
}

TEST_P(ConnectionTest, ParametersBindValuesThatHoldQuotes) {
    auto q = Query("insert into T_rec (F_code, F_amount) values (:Code, :amount)");
    const String evil = "x'); drop table T;--"; // within the column's 20 characters
    q->Parameters()->ParamByName("code")->SetValue(evil);
    q->Parameters()->ParamByName("AMOUNT")->SetValue(2.5);
    EXPECT_EQ(q->ExecSQL(), 1);
    EXPECT_EQ(q->RowsAffected(), 1);
    EXPECT_EQ(Rows("select F_code, F_amount from T_rec"), evil + ",2.5");
    EXPECT_THROW(q->Parameters()->ParamByName("nope"), EDatabaseError);
}

TEST_P(ConnectionTest, AStatementTakesTheFirstParameterOfEachNameWhereverItStands) {
    const struct {
        const char* What;
        std::vector<std::pair<String, Variant>> Params;
        const char* Row;
    } cases[] = {
        {"in the statement's order", {{"c", "k1"}, {"a", 1}}, "k1,1"},
        {"in another order", {{"A", 2}, {"C", "k2"}}, "k2,2"},
        {"a name twice before its place", {{"a", 3}, {"a", 4}, {"c", "k3"}}, "k3,3"},
        {"a name again after its place", {{"c", "k4"}, {"a", 5}, {"c", "k5"}}, "k4,5"},
        {"in order, then a name twice", {{"c", "k6"}, {"c", "k7"}, {"a", 6}}, "k6,6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Run("delete from T_rec");
        auto q = Query("insert into T_rec (F_code, F_amount) values (:c, :a)");
        q->Parameters()->Clear();
        for (const auto& [name, value] : c.Params)
            q->Parameters()->CreateParameter(name, ftUnknown, pdInput, 0, value);
        EXPECT_EQ(q->ExecSQL(), 1);
        EXPECT_EQ(Rows("select F_code, F_amount from T_rec"), c.Row);
    }
    // Unnamed markers take the parameters by place.
    Run("delete from T_rec");
    auto q = Query("insert into T_rec (F_code, F_amount) values (?, ?)");
    q->Parameters()->Clear();
    q->Parameters()->CreateParameter("amount", ftUnknown, pdInput, 0, "k8");
    q->Parameters()->CreateParameter("code", ftUnknown, pdInput, 0, 7);
    EXPECT_EQ(q->ExecSQL(), 1);
    EXPECT_EQ(Rows("select F_code, F_amount from T_rec"), "k8,7");
}

TEST_P(ConnectionTest, CommandRunsWithItsParameters) {
    TADOCommand cmd;
    cmd.SetConnection(Cnn.get());
    cmd.SetCommandText("insert into T_rec (F_code, F_amount) values (:c, :a)");
    ASSERT_EQ(cmd.Parameters()->Count(), 2);
    cmd.Parameters()->ParamByName("C")->SetValue("k");
    cmd.Parameters()->ParamByName("a")->SetValue(3);
    EXPECT_EQ(cmd.Execute(), 1);
    EXPECT_EQ(Rows("select F_code, F_amount from T_rec"), "k,3");
}

TEST_P(ConnectionTest, ClosingTheConnectionClosesItsQueriesAndTheNextOpenReconnects) {
    Run("insert into T_rec (F_code) values ('a')");
    auto q = Query("select * from T_rec");
    q->Open();
    Cnn->Close();
    EXPECT_FALSE(q->Active());
    q->Open(); // the connection opens again with the same connection string
    EXPECT_TRUE(Cnn->Connected());
    EXPECT_EQ(q->RecordCount(), 1);
}

TEST_P(ConnectionTest, TwoConnectionsOnOneDatabaseWriteAndReadAtOnce) {
    TADOConnection other;
    other.SetConnectionString(ConnectionString);
    other.Open();
    std::thread writer([&] {
        TADOConnection w;
        w.SetConnectionString(ConnectionString);
        for (int i = 0; i < 200; ++i) {
            w.BeginTrans();
            w.Execute("insert into T_rec (F_code, F_amount) values ('w', " + std::to_string(i) + ")");
            w.Execute("update T_rec set F_amount = F_amount + 1 where F_code = 'w'");
            w.CommitTrans();
        }
    });
    int lastSeen = 0;
    bool shrank = false;
    for (int i = 0; i < 200; ++i) {
        TADOQuery q;
        q.SetConnection(&other);
        q.SQL()->SetText("select count(*) from T_rec");
        q.Open();
        const int n = q.Fields()[0]->AsInteger();
        if (n < lastSeen) shrank = true;
        lastSeen = n;
        Cnn->Execute("update T_rec set F_amount = F_amount where F_ID = 1");
    }
    writer.join();
    EXPECT_FALSE(shrank);
    EXPECT_EQ(Count(), 200);
}

// A commit reaches the disk before it is told done (the log is synced at each commit): a receipt
// handed out is still there after a power cut.
ORV_ON_BOTH_ENGINES(ConnectionTest);

TEST_F(FileConnectionTest, ACommitIsOnTheDiskBeforeItIsToldDone) {
    auto level = Cnn->Database().Prepare("PRAGMA synchronous");
    ASSERT_TRUE(level->Step());
    EXPECT_EQ(level->ColumnInt64(0), 2) << "synchronous=FULL";
}

// What a commit was told saved is in the database file itself, not only in the log beside its
// name: a copy of the file alone holds it.
TEST_F(FileConnectionTest, ACommitToldDoneIsInTheDatabaseFileItself) {
    TADOConnection station; // another station has the file open meanwhile
    station.SetConnectionString(ConnectionStringFor(FileName, "tomervalix"));
    station.Open();
    for (int i = 0; i < 3; ++i) {
        Run("insert into T_rec (F_code) values ('r" + std::to_string(i) + "')");
        const String copy = Dir.File("copy" + std::to_string(i) + ".mdb");
        TempDir::WriteAll(copy, FileBytes(FileName));
        TADOConnection found;
        found.SetConnectionString(ConnectionStringFor(copy, "tomervalix"));
        found.Open();
        TADOQuery q;
        q.SetConnection(&found);
        q.SQL()->SetText("select count(*) from T_rec");
        q.Open();
        EXPECT_EQ(q.Fields()[0]->AsInteger(), i + 1);
    }
}

// The statements used last stay prepared, however many others the session met before: one used
// again between a few others is not compiled again; one met long ago is.
TEST_F(FileConnectionTest, TheStatementsUsedLastStayPreparedAfterManyOthers) {
    TDbEngine& db = Cnn->Database();
    const auto others = [&db](int first, int count) {
        for (int i = first; i < first + count; ++i)
            db.Prepare("SELECT " + std::to_string(i))->Step();
    };
    const String kept = "SELECT count(*) FROM T_rec WHERE F_code = ?";
    others(0, 200);
    {
        // Two of one text at once: both are kept, and both go when they are the oldest.
        auto a = db.Prepare(kept);
        auto b = db.Prepare(kept);
        a->Step();
        b->Step();
    }
    for (int round = 0; round < 3; ++round) {
        others(1000, 20);
        const Int64 compiled = db.StatementsCompiled();
        db.Prepare(kept)->Step();
        EXPECT_EQ(db.StatementsCompiled(), compiled) << "round " << round;
    }
    others(2000, 200);
    const Int64 compiled = db.StatementsCompiled();
    for (const String& sql : {kept, String("SELECT 0")}) {
        auto again = db.Prepare(sql);
        EXPECT_TRUE(again->Step());
    }
    EXPECT_EQ(db.StatementsCompiled(), compiled + 2);
}

TEST_F(FileConnectionTest, CompactionKeepsTheData) {
    for (int i = 0; i < 50; ++i)
        Run("insert into T_rec (F_code) values ('r" + std::to_string(i) + "')");
    Run("delete from T_rec where F_ID > 10");
    Cnn->Close();
    TADOConnection::CompactDatabase(FileName, "tomervalix");
    EXPECT_THROW(TADOConnection::CompactDatabase(FileName, "bad"), EDatabaseError);
    Cnn->Open();
    EXPECT_EQ(Count(), 10);
}

// A database opened ahead is what Open would have opened: the same data, the same failure, and
// nothing of it when the connection string changed or a workbook is named.
TEST(ADOConnection, OpeningAheadGivesWhatOpenGives) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    const String other = dir.File("other.mdb");
    MakeDatabase(file, "tomervalix", {"create table T (F_name text(10))", "insert into T values ('file')"});
    MakeDatabase(other, "tomervalix", {"create table T (F_name text(10))", "insert into T values ('other')"});
    const struct {
        const char* What;
        String Ahead;  // the connection string opened ahead
        String Opened; // the one Open is called with
        const char* Row;
        const char* Failure;
    } cases[] = {
        {"same string", ConnectionStringFor(file, "tomervalix"), ConnectionStringFor(file, "tomervalix"), "file", ""},
        {"changed string", ConnectionStringFor(file, "tomervalix"), ConnectionStringFor(other, "tomervalix"), "other",
         ""},
        {"wrong password", ConnectionStringFor(file, "wrong"), ConnectionStringFor(file, "wrong"), "",
         "Not a valid password."},
        {"missing file", ConnectionStringFor(dir.File("none.mdb"), "x"), ConnectionStringFor(dir.File("none.mdb"), "x"),
         "", "Could not find file"},
        {"failed ahead, other string", ConnectionStringFor(file, "wrong"), ConnectionStringFor(file, "tomervalix"),
         "file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TADOConnection cnn;
        cnn.AddTemporaryTable("T");
        cnn.SetConnectionString(c.Ahead);
        cnn.OpenAhead();
        EXPECT_FALSE(cnn.Connected());
        cnn.SetConnectionString(c.Opened);
        if (*c.Failure) {
            try {
                cnn.Open();
                ADD_FAILURE() << "opened";
            } catch (const EDatabaseError& e) {
                EXPECT_NE(e.Message().find(c.Failure), String::npos) << e.Message();
            }
            EXPECT_FALSE(cnn.Connected());
            // The next Open opens afresh and fails alike.
            EXPECT_THROW(cnn.Open(), EDatabaseError);
            continue;
        }
        cnn.Open();
        ASSERT_TRUE(cnn.Connected());
        // The temporary tables are the connection's own after an opening ahead too: the file's
        // row is not seen and a row written stays with the connection.
        cnn.Execute("insert into T values ('mine')");
        TADOQuery q;
        q.SetConnection(&cnn);
        q.SQL()->SetText("select F_name from T");
        q.Open();
        EXPECT_EQ(q.Fields()[0]->AsString(), "mine");
        q.Close();
        cnn.Close();
        TADOConnection plain;
        plain.SetConnectionString(c.Opened);
        TADOQuery p;
        p.SetConnection(&plain);
        p.SQL()->SetText("select F_name from T");
        p.Open();
        EXPECT_EQ(p.Fields()[0]->AsString(), c.Row);
    }
    // A connection freed while its database is being opened ahead waits for it and leaves the file
    // to the next connection.
    {
        TADOConnection cnn;
        cnn.SetConnectionString(ConnectionStringFor(file, "tomervalix"));
        cnn.OpenAhead();
    }
    TADOConnection after;
    after.SetConnectionString(ConnectionStringFor(file, "tomervalix"));
    EXPECT_EQ(after.Execute("delete from T where F_name = 'nothing'"), 0);
}

// The temporary tables are made with a database opened ahead, and a table asked for after the
// opening began is made by Open: each is the connection's own.
TEST(ADOConnection, OpeningAheadMakesTheTemporaryTablesAskedForBeforeAndAfter) {
    TempDir dir;
    const String file = dir.File("wuyegl.mdb");
    MakeDatabase(file, "tomervalix",
                 {"create table T (F_name text(10))", "insert into T values ('file')",
                  "create table U (F_name text(10))", "insert into U values ('file')"});
    TADOConnection cnn;
    cnn.AddTemporaryTable("T");
    cnn.SetConnectionString(ConnectionStringFor(file, "tomervalix"));
    cnn.OpenAhead();
    cnn.AddTemporaryTable("U");
    cnn.Open();
    for (const char* table : {"T", "U"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(cnn.Execute(String("insert into ") + table + " values ('mine')"), 1);
        TADOQuery q;
        q.SetConnection(&cnn);
        q.SQL()->SetText(String("select F_name from ") + table);
        q.Open();
        EXPECT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.Fields()[0]->AsString(), "mine");
    }
}

} // namespace
