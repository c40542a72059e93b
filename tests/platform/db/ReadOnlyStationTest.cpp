// A station that may not write the database file reads it beside a station that writes it: two
// processes, the reader as a user whom the file's permissions stop, in a folder both may write.
// The reader sees at its next query what the writer committed, never takes the writer's work for
// damage, and leaves nothing beside the file that a later writer could not use.
#include "DbFixture.h"

#include "db/DB.h"
#include "rtl/Format.h"

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kReaderUser = 65534; // nobody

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

// The reading station: a process of its own as the user nobody, answering one line for each line
// of work it is given:
//   open       opens the file ("read-only" when it opened for reading)
//   work       puts a row into its own work table (a temporary table of the connection)
//   totals     the receipts' count and total
//   work rows  the rows of its work table
//   read slow  reads the receipts row by row, saying "reading" at the first row and going on when
//              told; then the count read
//   close      closes the file and ends
// A failure is answered "error <cause>: <message>".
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
            if (::setgid(kReaderUser) != 0 || ::setuid(kReaderUser) != 0) ::_exit(77);
            Serve(file, ::fdopen(toChild[0], "r"), ::fdopen(fromChild[1], "w"));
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
    static void Serve(const String& file, FILE* in, FILE* out) {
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

// The database of 2,000 receipts of nothing in a folder both stations may write; the file only
// the writer (the root user) may write.
String MakeReceiptsDatabase(const TempDir& dir) {
    ::chmod(dir.Path().c_str(), 0777);
    const String file = dir.File("wuyegl.mdb");
    TADOConnection::CreateDatabase(file, "pw");
    TADOConnection cnn;
    cnn.SetConnectionString(ConnectionStringFor(file, "pw"));
    cnn.Execute("create table T_rec (F_ID counter, F_code text(255), F_amount currency)");
    cnn.Execute("create table T_work (F_code text(20))");
    cnn.Database().ExecuteSql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO T_rec (F_code, F_amount) SELECT 'r' || i, 0 FROM n");
    cnn.Close();
    ::chmod(file.c_str(), 0644);
    return file;
}

std::unique_ptr<TADOConnection> WritingStation(const String& file) {
    auto cnn = std::make_unique<TADOConnection>();
    cnn->SetConnectionString(ConnectionStringFor(file, "pw"));
    cnn->Open();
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

// The files beside the database that belong to the reading station's user.
std::vector<String> ReadersFilesBeside(const String& file) {
    std::vector<String> found;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        struct stat info {};
        if (::stat((file + suffix).c_str(), &info) == 0 && info.st_uid == kReaderUser)
            found.push_back(suffix);
    }
    return found;
}

class ReadOnlyStation : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "a process of another user can only be made by the root user";
    }
};

// Two stations on one file: the read-only one shows the writer's new receipts at its next query,
// small commits and large ones alike, whichever started first and whether the writer stays.
TEST_F(ReadOnlyStation, SeesWhatTheWriterCommitsAtItsNextQuery) {
    const struct {
        const char* What;
        bool WriterFirst;
        bool WriterStays;
    } cases[] = {
        {"the reader starts first, the writer stays", false, true},
        {"the reader starts first, the writer comes and goes", false, false},
        {"the writer starts first", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const String file = MakeReceiptsDatabase(dir);
        std::unique_ptr<TADOConnection> writer;
        if (c.WriterFirst) writer = WritingStation(file);
        {
            TReaderStation reader(file);
            ASSERT_EQ(reader.Ask("open"), "read-only");
            EXPECT_EQ(reader.Ask("work"), "done");
            EXPECT_EQ(reader.Ask("totals"), "2000|0");
            for (bool large : {false, true}) {
                SCOPED_TRACE(large ? "a large commit" : "a small commit");
                if (!writer) writer = WritingStation(file);
                CommitReceipts(*writer, large);
                const String committed = ReceiptTotals(*writer);
                if (!c.WriterStays) writer.reset();
                EXPECT_EQ(reader.Ask("totals"), committed);
                EXPECT_EQ(reader.Ask("totals"), committed);
            }
            EXPECT_EQ(reader.Ask("totals"), "5005|3505");
            // Its own work rows stayed with it throughout.
            EXPECT_EQ(reader.Ask("work rows"), "1");
            EXPECT_EQ(reader.Ask("close"), "closed");
        }
        writer.reset();
        EXPECT_EQ(ReadersFilesBeside(file), std::vector<String>{});
        // The next writer saves.
        writer = WritingStation(file);
        EXPECT_NO_THROW(writer->Execute("insert into T_rec (F_code, F_amount) values ('later', 1)"));
    }
}

// A read that another program's commit overtakes, in a file read as it stands, is told as the
// other program's lock, to be read again, never as damage; the next read sees the commit.
TEST_F(ReadOnlyStation, AReadThatAWriterOvertookIsToldToBeReadAgain) {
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
    EXPECT_EQ(ReadersFilesBeside(file), std::vector<String>{});
}

} // namespace
