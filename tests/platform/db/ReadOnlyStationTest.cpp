// A station that may not write the database file reads it beside a station that writes it: two
// processes, the reader one whom the file's permissions stop (it gave up any privilege that passes
// over them, and the file is read-only: mode 444), in a folder both may write. The reader sees at
// its next query what the writer committed, never takes the writer's work for damage, makes no file
// beside the database, and backs up one moment of it.
#include "DbFixture.h"
#include "WithoutPrivileges.h"

#include "db/DB.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* FailureName(const std::exception& e) {
    switch (DatabaseFailureOf(e)) {
    case TDatabaseFailure::Locked:
        return "locked";
    case TDatabaseFailure::Damaged:
        return "damaged";
    case TDatabaseFailure::ReadOnly:
        return "read-only";
    case TDatabaseFailure::ConnectionLost:
        return "connection lost";
    default:
        return "other";
    }
}

// The receipts' count and total as a station reads them.
String ReceiptTotals(TADOConnection& cnn) {
    TADOQuery q;
    q.SetConnection(&cnn);
    q.SQL()->SetText("select count(*), sum(F_amount) from T_rec");
    q.Open();
    return q.Fields()[0]->AsString() + "|" + q.Fields()[1]->AsString();
}

// The reading station: a process of its own without privileges, answering one line for each line
// of work it is given:
//   open           opens the file ("read-only" when it opened for reading)
//   work           puts a row into its own work table (a temporary table of the connection)
//   totals         the receipts' count and total
//   work rows      the rows of its work table
//   read slow      reads the receipts row by row, saying "reading" at the first row and going on
//                  when told; then the count read
//   read fees      reads the first 100 fees; their count
//   backup <file>  backs the database up into the file, the copy checked as a restore checks it
//   close          closes the file and ends
// A failure is answered "error <cause>: <message>"; a process that could not give up its
// privileges answers every line "error privileges: <why>".
class TReaderStation {
public:
    explicit TReaderStation(const String& file) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        std::fflush(nullptr);
        FChild = ::fork();
        if (FChild == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            Serve(file, GiveUpPrivileges(), ::fdopen(toChild[0], "r"), ::fdopen(fromChild[1], "w"));
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        FTo = ::fdopen(toChild[1], "w");
        FFrom = ::fdopen(fromChild[0], "r");
    }
    ~TReaderStation() {
        if (FTo) std::fclose(FTo);
        if (FFrom) std::fclose(FFrom);
        if (FChild > 0) ::waitpid(FChild, nullptr, 0);
    }
    TReaderStation(const TReaderStation&) = delete;
    TReaderStation& operator=(const TReaderStation&) = delete;

    // The answer to a line of work ("ended" when the process is gone).
    String Ask(const String& work) {
        std::fprintf(FTo, "%s\n", work.c_str());
        std::fflush(FTo);
        return Answer();
    }
    String Answer() {
        char line[4096];
        if (!std::fgets(line, sizeof line, FFrom)) return "ended";
        String text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

private:
    static void Serve(const String& file, const String& unprivileged, FILE* in, FILE* out) {
        const auto say = [out](const String& text) {
            std::fprintf(out, "%s\n", text.c_str());
            std::fflush(out);
        };
        const auto heard = [in]() {
            char line[256];
            if (!std::fgets(line, sizeof line, in)) return String("close");
            String text = line;
            if (!text.empty() && text.back() == '\n') text.pop_back();
            return text;
        };
        TADOConnection cnn;
        cnn.SetConnectionString(ConnectionStringFor(file, "pw"));
        cnn.AddTemporaryTable("T_work");
        for (;;) {
            const String work = heard();
            if (!unprivileged.empty()) {
                say("error privileges: " + unprivileged);
                if (work == "close") return;
                continue;
            }
            try {
                if (work == "open") {
                    cnn.Open();
                    say(cnn.ReadOnly() ? "read-only" : "writable");
                } else if (work == "work") {
                    cnn.Execute("insert into T_work (F_code) values ('picked')");
                    say("done");
                } else if (work == "totals") {
                    say(ReceiptTotals(cnn));
                } else if (work == "work rows") {
                    TADOQuery q;
                    q.SetConnection(&cnn);
                    q.SQL()->SetText("select count(*) from T_work");
                    q.Open();
                    say(q.Fields()[0]->AsString());
                } else if (work == "read slow") {
                    int rows = 0;
                    cnn.ForEachRow("select F_code from T_rec", {}, [&](const TDbStatement&) {
                        if (rows++ == 0) {
                            say("reading");
                            heard();
                        }
                    });
                    say(IntToStr(rows));
                } else if (work == "read fees") {
                    TADOQuery q;
                    q.SetConnection(&cnn);
                    q.SQL()->SetText("select F_ID, F_paid from T_fee where F_ID <= 100");
                    q.Open();
                    say(IntToStr(q.RecordCount()));
                } else if (work.rfind("backup ", 0) == 0) {
                    cnn.BackupTo(work.substr(7), [](const String& copy) {
                        TADOConnection::CheckDatabaseFile(copy, "pw", {"T_rec", "T_fee"});
                    });
                    say("done");
                } else {
                    cnn.Close();
                    say("closed");
                    return;
                }
            } catch (const std::exception& e) {
                say(String("error ") + FailureName(e) + ": " + e.what());
            }
        }
    }

    pid_t FChild = -1;
    FILE* FTo = nullptr;
    FILE* FFrom = nullptr;
};

// The database of 2,000 receipts of nothing and 2,000 unpaid fees in a folder both stations may
// write; the file read-only (the writer opens it while it may write it: WritingStation).
String MakeReceiptsDatabase(const TempDir& dir) {
    ::chmod(dir.Path().c_str(), 0777);
    const String file = dir.File("wuyegl.mdb");
    TADOConnection::CreateDatabase(file, "pw");
    TADOConnection cnn;
    cnn.SetConnectionString(ConnectionStringFor(file, "pw"));
    cnn.Execute("create table T_rec (F_ID counter, F_code text(255), F_amount currency)");
    cnn.Execute("create table T_work (F_code text(20))");
    cnn.Execute("create table T_fee (F_ID counter, F_paid long, F_rec long, F_memo1 text(255))");
    cnn.Database().ExecuteSql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO T_rec (F_code, F_amount) SELECT 'r' || i, 0 FROM n");
    cnn.Database().ExecuteSql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO T_fee (F_paid, F_rec, F_memo1) SELECT 0, 0, printf('%0200d', i) FROM n");
    cnn.Close();
    EXPECT_EQ(::chmod(file.c_str(), 0444), 0);
    return file;
}

// A station that writes the file: opened while the file may be written, which it then is not (to
// the reading station, of the same user here), as a station whose user may write it has it open.
std::unique_ptr<TADOConnection> WritingStation(const String& file) {
    EXPECT_EQ(::chmod(file.c_str(), 0644), 0);
    auto cnn = std::make_unique<TADOConnection>();
    cnn->SetConnectionString(ConnectionStringFor(file, "pw"));
    cnn->Open();
    EXPECT_FALSE(cnn->ReadOnly());
    EXPECT_EQ(::chmod(file.c_str(), 0444), 0);
    return cnn;
}

// A few receipts (505 in all), or 3,000 with long texts that spread over many new pages.
void CommitReceipts(TADOConnection& writer, bool large) {
    writer.BeginTrans();
    if (large)
        writer.Database().ExecuteSql(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO T_rec (F_code, F_amount) SELECT printf('%0200d', i), 1 FROM n");
    else
        for (int amount : {1, 4, 100, 150, 250})
            writer.Execute("insert into T_rec (F_code, F_amount) values ('new', " + IntToStr(amount) + ")");
    writer.CommitTrans();
}

// Another station collects one receipt for the first 500 fees, in one transaction. The fees' rows
// change in place (their values keep their sizes): the file keeps its pages, their contents change.
void CollectFiveHundredFees(TADOConnection& writer) {
    writer.BeginTrans();
    writer.Execute("insert into T_rec (F_code, F_amount) values ('20270405001', 500)");
    writer.Execute("update T_fee set F_paid = 1, F_rec = 1 where F_ID <= 500");
    writer.CommitTrans();
}

// What a backup holds: "<receipts collected>|<fees paid>".
String CollectedAndPaid(const String& backup) {
    TADOConnection cnn;
    cnn.SetConnectionString(ConnectionStringFor(backup, "pw"));
    TADOQuery q;
    q.SetConnection(&cnn);
    q.SQL()->SetText("select (select count(*) from T_rec where F_code = '20270405001'), "
                     "(select count(*) from T_fee where F_paid = 1 and F_rec = 1)");
    q.Open();
    return q.Fields()[0]->AsString() + "|" + q.Fields()[1]->AsString();
}

// A writing station stopped (killed) after a commit that voids the receipt r2000, before the
// commit reached the file; the log's index is removed after it, so its log alone lies beside the
// file, holding that commit.
void LeaveALogBeside(const String& file) {
    std::fflush(nullptr);
    const pid_t station = ::fork();
    if (station == 0) {
        const auto writer = WritingStation(file);
        writer->Database().ExecuteSql("PRAGMA wal_autocheckpoint=0");
        writer->Execute("delete from T_rec where F_code = 'r2000'");
        ::_exit(0); // killed: nothing closed
    }
    ::waitpid(station, nullptr, 0);
    EXPECT_TRUE(FileExists(file + "-wal"));
    EXPECT_EQ(::unlink((file + "-shm").c_str()), 0);
}

// The files beside the database. Once no writing station has it open (the last one removes its
// log and the log's index), any file there was made by the reading station.
std::vector<String> FilesBeside(const String& file) {
    std::vector<String> found;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (FileExists(file + suffix)) found.push_back(suffix);
    return found;
}

// Two stations on one file: the read-only one shows the writer's new receipts at its next query,
// small commits and large ones alike, whichever started first and whether the writer stays.
TEST(ReadOnlyStation, SeesWhatTheWriterCommitsAtItsNextQuery) {
    const struct {
        const char* What;
        bool LogLeft;
        bool WriterFirst;
        bool WriterStays;
    } cases[] = {
        {"the reader starts first, the writer stays", false, false, true},
        {"the reader starts first, the writer comes and goes", false, false, false},
        {"the writer starts first", false, true, true},
        {"the reader starts beside a log a stopped writer left, the writer comes and goes", true, false,
         false},
        {"the reader starts beside a log a stopped writer left, the writer stays", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const String file = MakeReceiptsDatabase(dir);
        // The stopped writer's commit voided one receipt.
        if (c.LogLeft) LeaveALogBeside(file);
        const int voided = c.LogLeft ? 1 : 0;
        std::unique_ptr<TADOConnection> writer;
        if (c.WriterFirst) writer = WritingStation(file);
        {
            TReaderStation reader(file);
            ASSERT_EQ(reader.Ask("open"), "read-only");
            EXPECT_EQ(reader.Ask("work"), "done");
            EXPECT_EQ(reader.Ask("totals"), IntToStr(2000 - voided) + "|0");
            if (!writer) {
                EXPECT_EQ(FilesBeside(file), c.LogLeft ? std::vector<String>{"-wal"} : std::vector<String>{});
            }
            for (bool large : {false, true}) {
                SCOPED_TRACE(large ? "a large commit" : "a small commit");
                if (!writer) writer = WritingStation(file);
                CommitReceipts(*writer, large);
                const String committed = ReceiptTotals(*writer);
                if (!c.WriterStays) writer.reset();
                EXPECT_EQ(reader.Ask("totals"), committed);
                EXPECT_EQ(reader.Ask("totals"), committed);
                if (!writer) {
                    EXPECT_EQ(FilesBeside(file), std::vector<String>{});
                }
            }
            EXPECT_EQ(reader.Ask("totals"), IntToStr(5005 - voided) + "|3505");
            // Its own work rows stayed with it throughout.
            EXPECT_EQ(reader.Ask("work rows"), "1");
            EXPECT_EQ(reader.Ask("close"), "closed");
        }
        writer.reset();
        EXPECT_EQ(FilesBeside(file), std::vector<String>{});
        // The next writer saves.
        writer = WritingStation(file);
        EXPECT_NO_THROW(writer->Execute("insert into T_rec (F_code, F_amount) values ('later', 1)"));
    }
}

// A read that another program's commit overtakes, in a file read as it stands, is told as the
// other program's lock, to be read again, never as damage; the next read sees the commit.
TEST(ReadOnlyStation, AReadThatAWriterOvertookIsToldToBeReadAgain) {
    TempDir dir;
    const String file = MakeReceiptsDatabase(dir);
    TReaderStation reader(file);
    ASSERT_EQ(reader.Ask("open"), "read-only");
    EXPECT_EQ(reader.Ask("read slow"), "reading");
    CommitReceipts(*WritingStation(file), true);
    const String answer = reader.Ask("go");
    EXPECT_EQ(answer.substr(0, 13), "error locked:") << answer;
    EXPECT_EQ(reader.Ask("totals"), "5000|3000");
    EXPECT_EQ(reader.Ask("close"), "closed");
    EXPECT_EQ(FilesBeside(file), std::vector<String>{});
}

// The reading station backs the file up after another station committed into it: the backup holds
// the file as it is after the commit, not the pages the station read before it (the first fees,
// unpaid) beside those it reads after (paid), which checked alone would pass as a sound file.
TEST(ReadOnlyStation, ABackupAfterAnotherStationsCommitHoldsThatCommitWhole) {
    TempDir dir;
    const String file = MakeReceiptsDatabase(dir);
    TReaderStation reader(file);
    ASSERT_EQ(reader.Ask("open"), "read-only");
    EXPECT_EQ(reader.Ask("read fees"), "100");
    CollectFiveHundredFees(*WritingStation(file));
    const String backup = dir.File("dp20270405.back");
    EXPECT_EQ(reader.Ask("backup " + backup), "done");
    EXPECT_EQ(CollectedAndPaid(backup), "1|500");
    EXPECT_EQ(reader.Ask("read fees"), "100");
    EXPECT_EQ(reader.Ask("close"), "closed");
    EXPECT_EQ(FilesBeside(file), std::vector<String>{});
}

} // namespace
