// A statement, an opening or a backup that fails says why, where the database can tell: a lock of
// another program, a file that cannot be written, a full disk, a damaged page, a text too long for
// its column, another rule of its table, an amount beyond a money column, a file that can no longer
// be reached. An opened file's damage is found by its check, and a file that cannot be written is
// known to be read-only when it opens.
#include "DamagedDatabase.h"
#include "DbFixture.h"
#include "Unwritable.h"

#include "db/DB.h"
#include "db/JetSql.h"
#include "rtl/Currency.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

const String kCausesPassword = "tomervalix";

class FailureCauses : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Run("create table T_rec (F_ID counter primary key, F_SKtype text(50), F_price currency, F_memo1 memo)");
        Run("insert into T_rec (F_SKtype, F_price) values ('现金', 10)");
    }

    // Inserts a row through parameters, as the windows do.
    void Insert(const Variant& type, const Variant& price) {
        auto q = Query("insert into T_rec (F_SKtype, F_price) values (:type, :price)");
        q->Parameters()->ParamByName("type")->SetValue(type);
        q->Parameters()->ParamByName("price")->SetValue(price);
        q->ExecSQL();
    }
};

TEST_F(FailureCauses, ATextTooLongAndAnAmountTooLargeAreToldApart) {
    EXPECT_THROW(Insert(String(51, 'x'), Currency::FromInt(1)), EDatabaseTextTooLong);
    EXPECT_THROW(Insert(String(50, 'x') + "刘", Currency::FromInt(1)), EDatabaseTextTooLong);
    EXPECT_NO_THROW(Insert(String(50, 'x'), Currency::FromInt(1)));
    EXPECT_THROW(Insert(String("现金"), Currency::FromInt(100000000000LL)), EDatabaseAmountTooLarge);
    EXPECT_THROW(Run("update T_rec set F_price = F_price * 100000000000"), EDatabaseAmountTooLarge);
    EXPECT_NO_THROW(Insert(String("现金"), StrToCurr("99999999999.9999")));
    // A key taken twice stays what it was.
    Run("create unique index ix_type on T_rec (F_memo1)");
    Run("update T_rec set F_memo1 = 'a' where F_ID = 1");
    EXPECT_THROW(Run("update T_rec set F_memo1 = 'a' where F_ID = 2"), EDatabaseKeyViolation);
    EXPECT_EQ(Rows("select count(*) from T_rec"), "3");
}

TEST_F(FailureCauses, ALockOfAnotherProgramIsToldAsALock) {
    // Another program holds the file for itself (its own connection, not the program's).
    // Another program writes the file and holds its write lock.
    TSqliteDatabase other;
    other.Open(FileName, kCausesPassword);
    other.ExecuteSql("BEGIN IMMEDIATE");
    other.ExecuteSql("UPDATE T_rec SET F_SKtype = 'held' WHERE F_ID = 1");
    Cnn->Database().SetBusyTimeout(50);
    EXPECT_THROW(Insert(String("现金"), Currency::FromInt(1)), EDatabaseLocked);
    EXPECT_THROW(Cnn->BeginTrans(), EDatabaseLocked);
    other.ExecuteSql("COMMIT");
    // Another program holds the whole file for itself: not even a reading opening gets in.
    Cnn->Close();
    other.ExecuteSql("PRAGMA locking_mode=EXCLUSIVE");
    other.ExecuteSql("UPDATE T_rec SET F_SKtype = 'held' WHERE F_ID = 1");
    TADOConnection late;
    late.SetConnectionString(ConnectionStringFor(FileName, kCausesPassword));
    EXPECT_THROW(late.Open(), EDatabaseLocked);
    other.Close();
    Cnn->Open();
    Cnn->Database().SetBusyTimeout(8000);
    EXPECT_NO_THROW(Insert(String("现金"), Currency::FromInt(1)));
}

TEST_F(FailureCauses, AFileThatCannotBeWrittenIsToldAsReadOnly) {
    Cnn->Database().ExecuteSql("PRAGMA query_only=1");
    EXPECT_THROW(Insert(String("现金"), Currency::FromInt(1)), EDatabaseReadOnly);
    Cnn->Database().ExecuteSql("PRAGMA query_only=0");
    // A file the user may not write opens for reading.
    Cnn->Close();
    TUnwritable unwritable(FileName);
    ASSERT_TRUE(unwritable.Done()) << unwritable.Problem();
    Cnn->Open();
    EXPECT_THROW(Insert(String("现金"), Currency::FromInt(1)), EDatabaseReadOnly);
}

// A file the user may not write opens for reading, says so, and a write is told as read-only.
TEST_F(FailureCauses, AFileThatCannotBeWrittenOpensReadOnlyAndSaysSo) {
    EXPECT_FALSE(Cnn->ReadOnly());
    Cnn->Close();
    TUnwritable unwritable(FileName);
    ASSERT_TRUE(unwritable.Done()) << unwritable.Problem();
    Cnn->Open();
    EXPECT_TRUE(Cnn->ReadOnly());
    EXPECT_EQ(Rows("select F_SKtype from T_rec"), "现金");
    EXPECT_THROW(Insert(String("现金"), Currency::FromInt(1)), EDatabaseReadOnly);
    Cnn->Close();
    EXPECT_FALSE(Cnn->ReadOnly());
}

// A rule of the table (a trigger, a required value) that refuses a write is told as such, not as
// a failure of the database.
TEST_F(FailureCauses, ARuleOfTheTableIsToldAsARefusal) {
    Run("create table T_req (F_ID counter primary key, F_name text(20) not null)");
    EXPECT_THROW(Run("insert into T_req (F_name) values (null)"), EDatabaseConstraint);
    Cnn->Database().ExecuteSql(
        "CREATE TRIGGER refuse_rec BEFORE INSERT ON T_rec BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(Insert(String("现金"), Currency::FromInt(1)), EDatabaseConstraint);
    try {
        Insert(String("现金"), Currency::FromInt(1));
    } catch (const std::exception& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::Constraint);
    }
}

// The file renamed or deleted while the program has it open: a write no longer reaches it, and
// that is told as a lost connection, the file moved (not as a read-only file).
TEST_F(FailureCauses, AFileMovedAwayWhileOpenIsToldAsALostConnection) {
    Insert(String("现金"), Currency::FromInt(1));
    const String away = Dir.File("moved.mdb");
    ASSERT_TRUE(RenameFile(FileName, away));
    try {
        Insert(String("现金"), Currency::FromInt(2));
        ADD_FAILURE() << "a write reached a file moved away";
    } catch (const std::exception& e) {
        EXPECT_NE(dynamic_cast<const EDatabaseConnectionLost*>(&e), nullptr) << e.what();
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::FileMoved);
    }
    Cnn->Close();
    ASSERT_TRUE(RenameFile(away, FileName));
    Cnn->Open();
    EXPECT_EQ(Rows("select count(*) from T_rec"), "2");
}

// A save told done before the file was moved is in the moved file, where the office finds it,
// while the program still runs and after it closed; the log left under the old name holds nothing
// that would be read into a file put there later. After the move only a write into the file is
// refused: the connection's temporary tables (a picker's work rows) are written as before.
TEST_F(FailureCauses, ASaveToldDoneBeforeTheFileWasMovedIsInTheMovedFile) {
    Run("create table tempCode (F_code text(5))");
    Cnn->AddTemporaryTable("tempCode");
    Insert(String("现金"), Currency::FromInt(1));
    const String away = Dir.File("moved.mdb");
    ASSERT_TRUE(RenameFile(FileName, away));
    EXPECT_NO_THROW(Run("delete from tempCode"));
    EXPECT_NO_THROW(Run("insert into tempCode (F_code) values ('P01')"));
    EXPECT_EQ(Rows("select F_code from tempCode"), "P01");
    EXPECT_THROW(Insert(String("现金"), Currency::FromInt(2)), EDatabaseConnectionLost);
    // The office opens the file it finds: here a copy of it, while the program keeps it open.
    const auto rowsFound = [&](const String& file) {
        TADOConnection found;
        found.SetConnectionString(ConnectionStringFor(file, kCausesPassword));
        auto q = std::make_unique<TADOQuery>();
        q->SetConnection(&found);
        q->SQL()->SetText("select count(*) from T_rec");
        q->Open();
        return q->Fields()[0]->AsString();
    };
    const String copy = Dir.File("found.mdb");
    TempDir::WriteAll(copy, TempDir::ReadAll(away));
    EXPECT_EQ(rowsFound(copy), "2") << "while the program runs";
    Cnn->Close();
    EXPECT_EQ(rowsFound(away), "2") << "after it closed";
    EXPECT_TRUE(!FileExists(FileName + "-wal") || FileSize(FileName + "-wal") == 0);
}

TEST_F(FailureCauses, AFullDatabaseIsToldAsAFullDisk) {
    auto count = Cnn->Database().Prepare("PRAGMA page_count");
    count->Step();
    const Int64 used = count->ColumnInt64(0);
    count.reset();
    Cnn->Database().ExecuteSql("PRAGMA max_page_count=" + std::to_string(used + 1));
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i)
                Insert(String(50, 'x'), Currency::FromInt(i));
        },
        EDatabaseDiskFull);
}

// Runs work in a process of its own: its exit code, 0 when the work answered true.
int InAProcessOfItsOwn(const std::function<bool()>& work) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        bool done = false;
        try {
            done = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        std::fflush(nullptr);
        _exit(done ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Fills the disk for this process, from now on: the kernel refuses every write into a file (the
// pages, SQLite's log, a backup's copy) as a full disk refuses it, with "no space left on device",
// through a filter of system calls the process sets on itself; its standard output and error are
// still written. It needs neither a privilege nor a file system of its own (a small one would have
// to be mounted). "" when done, else why not.
std::string FillTheDisk() {
#if defined(__x86_64__)
    constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "the system calls that write files are listed for x86-64 and AArch64 only"
#endif
    constexpr unsigned kFull = SECCOMP_RET_ERRNO | (ENOSPC & SECCOMP_RET_DATA);
    sock_filter filter[] = {
        /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        /* 2 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        /* 3 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        // Writes at an offset, and room asked for ahead: always into a file.
        /* 4 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pwrite64, 9, 0),
        /* 5 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pwritev, 8, 0),
        /* 6 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pwritev2, 7, 0),
        /* 7 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fallocate, 6, 0),
        // Plain writes: into a file unless into the standard output or error.
        /* 8 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 2, 0),
        /* 9 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_writev, 1, 0),
        /* 10 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        /* 11 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        /* 12 */ BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, STDERR_FILENO, 1, 0),
        /* 13 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        /* 14 */ BPF_STMT(BPF_RET | BPF_K, kFull),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return std::string("no_new_privs: ") + std::strerror(errno);
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return std::string("the filter: ") + std::strerror(errno);
    return "";
}

// A statement that cannot write its log, and a backup that cannot write its copy, on a full disk:
// each is told as a full disk, and the backup leaves no file under the backup's name.
TEST_F(FailureCauses, AFullDiskIsToldAsAFullDisk) {
    const String disk = Dir.File("disk");
    ASSERT_TRUE(ForceDirectories(disk));
    const int result = InAProcessOfItsOwn([&] {
        const String file = disk + "/wuyegl.mdb";
        TADOConnection::CreateDatabase(file, kCausesPassword);
        TADOConnection cnn;
        cnn.SetConnectionString(ConnectionStringFor(file, kCausesPassword));
        cnn.Execute("create table T_rec (F_ID counter primary key, F_memo1 memo)");
        const std::string full = FillTheDisk();
        if (!full.empty()) {
            std::fprintf(stderr, "the disk cannot be filled: %s\n", full.c_str());
            return false;
        }
        bool statement = false, backup = false;
        try {
            cnn.Execute("insert into T_rec (F_memo1) values ('" + String(4000, 'x') + "')");
        } catch (const EDatabaseDiskFull&) {
            statement = true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the statement: %s\n", e.what());
        }
        try {
            cnn.BackupTo(disk + "/dp20261211.back");
        } catch (const EDatabaseDiskFull&) {
            backup = !FileExists(disk + "/dp20261211.back");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the backup: %s\n", e.what());
        }
        return statement && backup;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FailureCauses, ADamagedPageIsFoundByTheCheckAndToldWhereItIsMet) {
    for (int i = 0; i < 200; ++i)
        Insert(String("现金") + std::to_string(i), Currency::FromInt(i));
    EXPECT_EQ(Cnn->DamageFound(), "");
    Cnn->Close();
    ASSERT_TRUE(DamageTablePage(FileName, kCausesPassword, "T_rec"));
    // The file still opens (its schema is whole); its check finds the damage.
    Cnn->Open();
    EXPECT_NE(Cnn->DamageFound(), "");
    EXPECT_THROW(Rows("select sum(F_price) from T_rec"), EDatabaseDamaged);
    // An opening ahead reads the check on its own thread, with the same finding.
    TADOConnection ahead;
    ahead.SetConnectionString(ConnectionStringFor(FileName, kCausesPassword));
    ahead.OpenAhead();
    ahead.Open();
    EXPECT_EQ(ahead.DamageFound(), Cnn->DamageFound());
}

// Every kind of error carries its cause, a kind derived from another its base's unless it names one
// of its own; an error of no database carries none.
TEST(DatabaseFailureCarried, EachKindOfErrorCarriesItsCause) {
    using F = TDatabaseFailure;
    const struct {
        const char* kind;
        std::function<void()> raise;
        TDatabaseFailure failure;
    } cases[] = {
        {"a lock", [] { throw EDatabaseLocked("database is locked"); }, F::Locked},
        {"a server that lets the station only read", [] { throw EDatabaseServerReadOnly("read-only"); }, F::ReadOnly},
        {"a text holding the character 0", [] { throw EDatabaseTextHasNul("nul", TTextPlace{}, 3); }, F::Constraint},
        {"another station holding the database", [] { throw EDatabaseInUseBy("in use", {}); }, F::InUse},
        {"a file's connection lost", [] { throw EDatabaseConnectionLost("disk I/O error"); }, F::ConnectionLost},
        {"a server not reached", [] { throw EDatabaseServerNotReached("no answer", "timeout"); }, F::ConnectionLost},
        {"the file moved away", [] { throw EDatabaseFileMoved("moved"); }, F::FileMoved},
        {"the work tables lost with the session", [] { throw EDatabaseWorkTablesLost("lost", {"T_work"}); },
         F::TransactionLost},
        {"a commit the server did not confirm", [] { throw EDatabaseCommitUnknown("cut"); }, F::CommitUnknown},
        {"a statement too complex", [] { throw EJetSqlTooComplex("Query is too complex."); }, F::TooComplex},
        {"a function the dialect does not have", [] { throw EJetUndefinedFunction("Foo"); }, F::Other},
        {"a table the database does not have",
         [] { throw EDatabaseUnknownName("no such table: T_x", TUnknownNameKind::Table, "T_x"); }, F::Other},
        {"a login refused", [] { throw EDatabaseServerRefused("refused", TServerRefusal::Login, "no"); }, F::Other},
        {"the runtime's error", [] { throw EConvertError("'x' is not a valid integer value"); }, F::Other},
        {"the standard library's", [] { throw std::runtime_error("database is locked"); }, F::Other},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.kind << ": nothing raised";
        } catch (const std::exception& e) {
            EXPECT_EQ(DatabaseFailureOf(e), c.failure) << c.kind;
        }
    }
}

} // namespace
