// A statement, an opening or a backup that fails says why, where the database can tell: a lock of
// another program, a file that cannot be written, a full disk, a damaged page, a text too long for
// its column, another rule of its table, an amount beyond a money column, a file that can no longer
// be reached. An opened file's damage is found by its check, and a file that cannot be written is
// known to be read-only when it opens.
#include "DamagedDatabase.h"
#include "DbFixture.h"
#include "Unwritable.h"

#include "db/DB.h"
#include "rtl/Currency.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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
    // A file the user may not write opens for reading (the administrator may write any file).
    if (geteuid() != 0) {
        Cnn->Close();
        ASSERT_EQ(chmod(FileName.c_str(), 0444), 0);
        Cnn->Open();
        EXPECT_THROW(Insert(String("现金"), Currency::FromInt(1)), EDatabaseReadOnly);
    }
}

// A file the user may not write opens for reading, says so, and a write is told as read-only.
TEST_F(FailureCauses, AFileThatCannotBeWrittenOpensReadOnlyAndSaysSo) {
    EXPECT_FALSE(Cnn->ReadOnly());
    Cnn->Close();
    TUnwritable unwritable(FileName);
    if (!unwritable.Done()) GTEST_SKIP() << "the file cannot be made unwritable here";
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

// Runs work in a process of its own that sees a small, fresh disk at folder (a file system in
// memory of that size); the process's exit code, 77 when such a disk cannot be made here.
int OnSmallDisk(const String& folder, const char* size, const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, (String("size=") + size).c_str()) != 0)
            _exit(77);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Fills the disk with a file until nothing more fits.
void FillDisk(const String& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(64 * 1024, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    const char one = 'f';
    while (write(fd, &one, 1) > 0) {
    }
    close(fd);
}

TEST_F(FailureCauses, AFullDiskIsToldAsAFullDisk) {
    const String disk = Dir.File("disk");
    ASSERT_TRUE(ForceDirectories(disk));
    const int result = OnSmallDisk(disk, "2m", [&] {
        const String file = disk + "/wuyegl.mdb";
        TADOConnection::CreateDatabase(file, kCausesPassword);
        TADOConnection cnn;
        cnn.SetConnectionString(ConnectionStringFor(file, kCausesPassword));
        cnn.Execute("create table T_rec (F_ID counter primary key, F_memo1 memo)");
        FillDisk(disk + "/filler");
        bool statement = false, backup = false;
        try {
            for (int i = 0; i < 1000; ++i)
                cnn.Execute("insert into T_rec (F_memo1) values ('" + String(4000, 'x') + "')");
        } catch (const EDatabaseDiskFull&) {
            statement = true;
        } catch (const std::exception&) {
        }
        try {
            cnn.BackupTo(disk + "/dp20261211.back");
        } catch (const EDatabaseDiskFull&) {
            backup = !FileExists(disk + "/dp20261211.back");
        } catch (const std::exception&) {
        }
        return statement && backup;
    });
    if (result == 77) GTEST_SKIP() << "no small disk can be made here";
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

} // namespace
