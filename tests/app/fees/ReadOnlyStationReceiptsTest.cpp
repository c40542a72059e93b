// Two programs on one database file, one of them read-only: the receipt query of a program whose
// user may not write the file shows, at its next query, the receipts a writing program collected
// meanwhile, and never says the file is damaged. The reading program is this executable, started
// with the worker's filter without any privilege that passes over file permissions (the database
// file is read-only: mode 444; WithoutPrivileges.h); it answers on its standard output.
#include "CollectionFixture.h"
#include "SecondProgramStart.h"
#include "TestWhenSet.h"
#include "TickAllUnpaid.h"
#include "WithoutPrivileges.h"

#include "app/core/DataDm.h"
#include "app/fees/uFrmJFSKbillTJ.h"

#include "rtl/FileUtils.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kStationFolderVar = "ORV_READING_STATION_FOLDER";
const String kSaid = "station: ";

// A message as one line.
String OnOneLine(const String& text) {
    String line;
    for (char c : text)
        line += c == '\n' ? String("\\n") : String(1, c);
    return line;
}

// The reading program: this executable without privileges, running the worker below; what it
// says and is told goes through pipes. A process that cannot give up its privileges says why.
class TReadingProgram {
public:
    // The program's folder, and a folder of the user's own (settings, temporary files).
    TReadingProgram(const String& folder, const String& ownFolder) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        // This executable by its own name (read before the privileges are given up).
        char self[PATH_MAX] = {};
        if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return;
        std::fflush(nullptr);
        FChild = ::fork();
        if (FChild == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            const std::string kept = GiveUpPrivileges();
            if (!kept.empty()) {
                std::printf("%scannot give up its privileges: %s\n", kSaid.c_str(), kept.c_str());
                std::fflush(nullptr);
                ::_exit(1);
            }
            ::setenv(kStationFolderVar, folder.c_str(), 1);
            ::setenv("ORVANTA_CONFIG_HOME", ownFolder.c_str(), 1);
            ::setenv("TMPDIR", ownFolder.c_str(), 1);
            char filter[] = "--gtest_filter=ReadingStationWorker.*";
            char* argv[] = {self, filter, nullptr};
            ::execv(self, argv);
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        FTo = ::fdopen(toChild[1], "w");
        FFrom = ::fdopen(fromChild[0], "r");
    }
    ~TReadingProgram() {
        Tell("end");
        if (FTo) std::fclose(FTo);
        while (FFrom && !Next().empty()) {
        }
        if (FFrom) std::fclose(FFrom);
        if (FChild > 0) ::waitpid(FChild, nullptr, 0);
    }
    TReadingProgram(const TReadingProgram&) = delete;
    TReadingProgram& operator=(const TReadingProgram&) = delete;

    void Tell(const String& what) {
        if (!FTo) return;
        std::fprintf(FTo, "%s\n", what.c_str());
        std::fflush(FTo);
    }
    // The next thing the program says ("" once it ended); what else it prints is passed over.
    String Next() {
        char line[8192];
        while (FFrom && std::fgets(line, sizeof line, FFrom)) {
            String text = line;
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (text.rfind(kSaid, 0) == 0) return text.substr(kSaid.size());
            FPrinted += text + "\n";
        }
        return String();
    }
    // What else it printed (its test's report), to show when it said something else.
    const String& Printed() const { return FPrinted; }
    // What it says up to the receipts its list shows, the receipts last.
    std::vector<String> UpToReceipts() {
        std::vector<String> said;
        for (String line = Next(); !line.empty(); line = Next()) {
            said.push_back(line);
            if (line.rfind("receipts", 0) == 0) break;
        }
        return said;
    }

private:
    pid_t FChild = -1;
    FILE* FTo = nullptr;
    FILE* FFrom = nullptr;
    String FPrinted;
};

class ReadingStation : public Collection {
protected:
    // Collects every unpaid row of the house, in cash.
    String CollectAll(int house) {
        TADOQuery rows;
        TFeeReceipt receipt;
        TickAllUnpaid(rows, Dm->ADOcnn(), house, receipt);
        receipt.XQname = "绿园";
        receipt.SKtype = "现  金";
        receipt.SKprice = receipt.YSprice();
        receipt.JFdate = EncodeDate(2027, 4, 5);
        String code;
        EXPECT_TRUE(CollectFees(&rows, receipt, code)) << LastMessage();
        return code;
    }
};

TEST_F(ReadingStation, ShowsTheWritersNewReceiptsAtItsNextQueryAndNoDamage) {
    const String first = CollectAll(House101);
    ASSERT_EQ(first, "20270405001");
    // The writing program lets go of the file; the reading one starts with nothing beside it, on
    // a file it may not write.
    Dm->ADOcnn()->Close();
    const String file = Prog() + "data/wuyegl.mdb";
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    TempDir config;
    TReadingProgram reader(Prog(), config.Path());
    reader.Tell("query");
    EXPECT_EQ(reader.UpToReceipts(),
              (std::vector<String>{OnOneLine(MsgDatabaseReadOnly + "\n" + file), "receipts " + first}))
        << reader.Printed();
    // The writing program opens the file again (it may write it: the file is made writable for
    // the opening) and collects twice: a small commit, then one of many rows.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    Dm->ADOcnn()->Open();
    ASSERT_FALSE(Dm->ADOcnn()->ReadOnly());
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const String second = CollectAll(House301);
    ASSERT_EQ(second, "20270405002");
    reader.Tell("query");
    EXPECT_EQ(reader.UpToReceipts(), (std::vector<String>{"receipts " + first + " " + second}));
    Dm->ADOcnn()->BeginTrans();
    for (int i = 0; i < 500; ++i)
        Dm->ADOcnn()->Execute(
            "insert into T_wyFKrec (F_code, F_mainID, F_XQname, F_FZcode, F_JFdate, F_memo1) "
            "values ('2027040599" +
            IntToStr(i) + "', 0, '绿园', '9-" + IntToStr(i) + "', #2027-04-05#, '" + String(200, 'x') + "')");
    Dm->ADOcnn()->CommitTrans();
    reader.Tell("query");
    const std::vector<String> said = reader.UpToReceipts();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(std::count(said[0].begin(), said[0].end(), ' '), 502) << said[0].substr(0, 200);
}

// The reading program (started by the test above): opens the file as the program does at its start,
// and opens the receipt query; "query" queries and says the receipts listed ("receipts" and
// their numbers); "end" ends. Every message it shows is said as it is shown, on one line.
TEST_WHEN_SET(kStationFolderVar, ReadingStationWorker, ListsTheReceiptsWhenAsked) {
    const char* folder = std::getenv(kStationFolderVar);
    const auto say = [](const String& text) { std::cout << kSaid << text << std::endl; };
    TClockOverride clock(EncodeDate(2027, 4, 5) + EncodeTime(10, 0, 0, 0));
    SetProgramFolder(folder);
    SetShowMessHandler([&](const String& text, int) {
        say(OnOneLine(text));
        return 1;
    });
    TdmData dm(nullptr);
    ASSERT_TRUE(OpenDatabaseAsAdmin(dm));
    auto window = std::make_unique<TfrmJFSKbillTJ>(nullptr);
    window->Show();
    for (String line; std::getline(std::cin, line) && line == "query";) {
        window->QueryClick();
        String receipts = "receipts";
        TADOQuery* listed = window->QryTable;
        if (listed->Active())
            for (listed->First(); !listed->Eof(); listed->Next())
                receipts += " " + listed->FieldByName("F_code")->AsString();
        say(receipts);
    }
    window.reset();
    dmData = nullptr;
}

} // namespace
