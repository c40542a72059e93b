// Several programs collecting and voiding on one database at once, on the file and on the server:
// each station is this executable run again (a worker below), opening the program's data module on
// the same database and running a loop of the collection window's own calls (CollectFees in cash
// and from prepayment, VoidReceipt of a receipt any station issued, deposits and withdrawals of
// the prepayment register), each written down in a log of its own once it was committed. Their
// loads and their transactions meet: a station collects rows another paid since it loaded them,
// voids a receipt another voided first, withdraws a balance another withdrew. Afterwards the
// database must be what the logs add up to: no receipt number issued twice, every issued number
// kept, no fee row paid by two receipts, every paid row under its receipt, receipts' counts and
// sums those of their rows, no prepayment balance below zero at any movement and each equal to its
// deposits minus its uses.
#include "SecondProgramStart.h"
#include "TestWhenSet.h"

#include "app/RegisterSeed.h"
#include "app/core/AppFixture.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/PrepaymentAccount.h"
#include "app/registers/SaveTransaction.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kStationsFolderVar = "ORV_STATIONS_FOLDER";
const char* const kStationVar = "ORV_STATIONS_INDEX";
constexpr int kStationsHouses = 3;   // few, so the stations keep meeting on the same rows
constexpr int kFeeRowsEach = 8;      // unpaid fee rows of each house at the start
constexpr int kStationSteps = 16;    // steps of each station
constexpr int kOpeningDeposit = 100; // each house's first deposit
const String kStationsCash = "现  金";

TDateTime StationsDay() {
    return EncodeDate(2027, 6, 14) + EncodeTime(9, 30, 0, 0);
}

String StationReadyFile(const String& folder, int station) {
    return folder + "/ready." + std::to_string(station);
}
String StationOutputFile(const String& folder, int station) {
    return folder + "/station." + std::to_string(station) + ".out";
}
String StationLogFile(const String& folder, int station) {
    return folder + "/station." + std::to_string(station) + ".log";
}

// ---- a station ---------------------------------------------------------------------------------

// What a station writes down, a line for each step committed (amounts as ten-thousandths):
//   C <receipt> <house> <K cash | P prepayment> <amount> <fee row id>,...
//   V <receipt>
//   M <house> <amount, below zero for a withdrawal>
//   R <refusal shown>        a step another station's work turned down
//   X <message shown>        anything else: a fault
class TStation {
public:
    TStation(const String& folder, int index)
        : FLog(StationLogFile(folder, index).c_str()), FRandom(7919u * (index + 1)) {}

    void Step() {
        FShown.clear();
        const int house = Pick(kStationsHouses) + 1;
        const int roll = Pick(10);
        if (roll < 6)
            Collect(house, Pick(2) == 0);
        else if (roll < 8)
            Void();
        else
            Move(house, roll == 8 ? 1 : -1);
        for (const String& text : FShown)
            Write((Refusal(text) ? "R " : "X ") + text);
    }

    void Shown(const String& text) { FShown.push_back(text); }

private:
    int Pick(int n) { return static_cast<int>(FRandom() % static_cast<unsigned>(n)); }
    void Write(const String& line) { FLog << line << std::endl; }

    static bool Refusal(const String& text) {
        return text == MsgFeeRowsChanged || text == MsgPrepaymentShort || text == MsgBalanceBelowZero ||
               (StartsStr("交款单 “", text) && EndsStr("” 已被其他用户删除！", text));
    }

    // One or two of the house's unpaid rows as the station loaded them, ticked and collected.
    void Collect(int house, bool prepaid) {
        TADOQuery rows;
        rows.SetConnection(dmData->ADOcnn());
        rows.SetLockType(ltBatchOptimistic);
        rows.SQL()->SetText("select * from T_wyFYrec where F_JFflag = false and F_mainID = " +
                            IntToStr(house) + " order by F_ID");
        rows.Open();
        const int count = rows.RecordCount();
        if (count == 0) return;
        const int first = Pick(count), take = 1 + Pick(2);
        TFeeReceipt receipt;
        receipt.HouseId = house;
        String ids;
        int index = 0;
        for (rows.First(); !rows.Eof(); rows.Next(), ++index) {
            const Currency amount = rows.FieldByName("F_totalPrice")->AsCurrency();
            receipt.XQname = rows.FieldByName("F_XQname")->AsString();
            receipt.FZcode = rows.FieldByName("F_FZcode")->AsString();
            ++receipt.QFnum;
            receipt.QFprice += amount;
            if ((index - first + count) % count >= take) continue;
            rows.Edit();
            rows.FieldByName("F_JFflag")->SetAsBoolean(true);
            rows.Post();
            ++receipt.XDnum;
            receipt.FKprice += amount;
            ids += (ids.empty() ? "" : ",") + rows.FieldByName("F_ID")->AsString();
        }
        receipt.SKtype = prepaid ? PrepaymentPayType : kStationsCash;
        receipt.SKprice = receipt.YSprice();
        receipt.JFdate = Date();
        String code;
        if (CollectFees(&rows, receipt, code))
            Write("C " + code + " " + IntToStr(house) + (prepaid ? " P " : " K ") +
                  std::to_string(receipt.FKprice.Value) + " " + ids);
    }

    // A receipt any station issued, as the receipt query lists them, voided.
    void Void() {
        std::vector<String> codes;
        dmData->ADOcnn()->ForEachRow("select F_code from T_wyFKrec", {}, [&codes](const TDbStatement& row) {
            codes.push_back(VarToStr(row.ColumnValue(0)));
        });
        if (codes.empty()) return;
        const String code = codes[static_cast<size_t>(Pick(static_cast<int>(codes.size())))];
        if (VoidReceipt(code)) Write("V " + code);
    }

    // A deposit (1) or a withdrawal (-1) as the prepayment register saves it.
    void Move(int house, int direction) {
        TPrepaymentMovement movement;
        movement.HouseId = house;
        movement.FZcode = seed::RoomCode(house - 1);
        movement.SFdate = Date();
        movement.EditDate = Date();
        movement.Price = Currency::FromInt(30 + Pick(50));
        movement.OperFlag = direction;
        if (RunSaveTransaction([&] { WritePrepayment(movement, 0); }))
            Write("M " + IntToStr(house) + " " + std::to_string(direction * movement.Price.Value));
    }

    std::ofstream FLog;
    std::mt19937 FRandom;
    std::vector<String> FShown;
};

// Started by CollectingStations: opens the database of the folder as the program does, says it is
// ready, waits for the word and runs its steps.
TEST_WHEN_SET(kStationVar, CollectingStation, CollectsAndVoids) {
    const String folder = std::getenv(kStationsFolderVar);
    const int index = std::atoi(std::getenv(kStationVar));
    TClockOverride clock(StationsDay());
    SetProgramFolder(folder);
    TdmData dm(nullptr);
    ASSERT_TRUE(OpenDatabaseAsAdmin(dm));
    // The money places, as the program's start reads them.
    dm.ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
    TStation station(folder, index);
    SetShowMessHandler([&station](const String& text, int) {
        station.Shown(text);
        return 1;
    });
    std::ofstream(StationReadyFile(folder, index).c_str()) << "ready";
    const String go = folder + "/go";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!std::ifstream(go.c_str()).good()) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "no word to start came";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < kStationSteps; ++i)
        station.Step();
    dmData = nullptr;
}

// ---- the stations together ---------------------------------------------------------------------

struct TStationsCase {
    const char* Name;
    bool OnServer;
    int Stations;
};

struct TCollected {
    String House;
    bool Prepaid = false;
    Currency Amount;
    std::vector<String> Rows;
};

// Every station's log read together.
struct TLogs {
    std::map<String, TCollected> Collected; // by receipt number
    std::vector<String> Issued;             // every receipt number, as often as written
    std::vector<String> Voided;
    std::map<String, Currency> Moved; // the register's deposits less its withdrawals, by house
    int Withdrawals = 0;              // the register's
    std::vector<String> Faults;
    int Refusals = 0;
};

Currency LoggedAmount(const std::string& text) {
    return Currency::FromRaw(std::stoll(text));
}

void ReadStationLog(const String& file, TLogs& logs) {
    std::ifstream in(file.c_str());
    ASSERT_TRUE(in.good()) << file;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "C") {
            std::string code, house, type, amount, rows;
            words >> code >> house >> type >> amount >> rows;
            TCollected c;
            c.House = house;
            c.Prepaid = type == "P";
            c.Amount = LoggedAmount(amount);
            for (const String& id : SplitString(rows, ","))
                c.Rows.push_back(id);
            logs.Issued.push_back(code);
            logs.Collected[code] = c;
        } else if (kind == "V") {
            std::string code;
            words >> code;
            logs.Voided.push_back(code);
        } else if (kind == "M") {
            std::string house, amount;
            words >> house >> amount;
            logs.Moved[house] += LoggedAmount(amount);
            logs.Withdrawals += amount[0] == '-';
        } else if (kind == "R") {
            ++logs.Refusals;
        } else {
            logs.Faults.push_back(line);
        }
    }
}

class CollectingStations : public AppFixture, public testing::WithParamInterface<TStationsCase> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (GetParam().OnServer)
            ConnectServer();
        else
            Connect();
        if (HasFatalFailure()) return;
        dmData = Dm.get();
        seed::SeedRegisters(Dm->ADOcnn(), kStationsHouses);
        Dm->ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
        ASSERT_TRUE(Dm->RunSQL("delete from T_wyFYrec")); // the houses' fee rows are the stations' own
        for (int house = 1; house <= kStationsHouses; ++house) {
            for (int k = 1; k <= kFeeRowsEach; ++k)
                ASSERT_TRUE(Dm->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, "
                                       "F_SFdate, F_SFtype, F_SFname, "
                                       "F_amount, F_price, F_totalPrice, F_JFflag, F_JFcode) select F_ID, "
                                       "F_XQname, F_LDcode, F_code, "
                                       "'2027-06-30', '按住户', '物业管理费', 1, 0, " +
                                       IntToStr(house * 10 + k) +
                                       ".25, False, '' "
                                       "from T_FCinfo where F_ID = " +
                                       IntToStr(house)));
            ASSERT_TRUE(Dm->RunSQL(
                "insert into T_YSKrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_price, F_memo1, "
                "F_OperFlag) select F_ID, F_XQname, F_code, '2027-06-01', " +
                IntToStr(kOpeningDeposit) + ", '存入', 1 from T_FCinfo where F_ID = " + IntToStr(house)));
        }
    }
    void TearDown() override {
        dmData = nullptr;
        AppFixture::TearDown();
    }

    pid_t Start(int station) {
        std::vector<String> vars = {String(kStationsFolderVar) + "=" + Dir.Path(),
                                    String(kStationVar) + "=" + std::to_string(station)};
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (!StartsStr("GTEST_", *e)) env.push_back(*e); // the whole worker, not a shard of it
        for (String& var : vars)
            env.push_back(var.data());
        env.push_back(nullptr);
        char filter[] = "--gtest_filter=CollectingStation.*";
        char self[] = "/proc/self/exe";
        char* argv[] = {self, filter, nullptr};
        // Its report goes to a file, shown when it fails.
        posix_spawn_file_actions_t output;
        posix_spawn_file_actions_init(&output);
        posix_spawn_file_actions_addopen(&output, 1, StationOutputFile(Dir.Path(), station).c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&output, 1, 2);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, "/proc/self/exe", &output, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&output);
        return pid;
    }

    // Each row of a statement, its columns as texts.
    std::vector<std::vector<String>> Table(const String& sql) {
        TADOQuery q;
        q.SetConnection(Dm->ADOcnn());
        q.SQL()->SetText(sql);
        q.Open();
        std::vector<std::vector<String>> rows;
        for (q.First(); !q.Eof(); q.Next()) {
            std::vector<String> row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row.push_back(q.Fields()[i]->AsString());
            rows.push_back(row);
        }
        return rows;
    }

    TClockOverride Clock{StationsDay()};
};

TEST_P(CollectingStations, LeaveWhatTheirLogsAddUpTo) {
    const int stations = GetParam().Stations;
    std::vector<pid_t> pids;
    for (int i = 0; i < stations; ++i)
        pids.push_back(Start(i));
    // The word goes once every station has the database open, so that their steps meet.
    const auto ready = [&] {
        for (int i = 0; i < stations; ++i)
            if (!std::ifstream(StationReadyFile(Dir.Path(), i).c_str()).good()) return false;
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(ready()) << "waited 60 s for the stations to open the database";
    std::ofstream((Dir.Path() + "/go").c_str()) << "go";
    for (int i = 0; i < stations; ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(pids[static_cast<size_t>(i)], &status, 0), pids[static_cast<size_t>(i)]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "station " << i << " failed:\n"
            << TempDir::ReadAll(StationOutputFile(Dir.Path(), i));
    }

    TLogs logs;
    for (int i = 0; i < stations; ++i)
        ReadStationLog(StationLogFile(Dir.Path(), i), logs);
    EXPECT_EQ(logs.Faults, std::vector<String>{});
    ASSERT_FALSE(logs.Collected.empty());
    ASSERT_FALSE(logs.Voided.empty());
    // Their steps met: some were turned down by what another station did first.
    RecordProperty("collected", static_cast<int>(logs.Issued.size()));
    RecordProperty("voided", static_cast<int>(logs.Voided.size()));
    RecordProperty("refused", logs.Refusals);

    // No receipt number issued twice, every one kept; no receipt voided twice.
    EXPECT_EQ(logs.Collected.size(), logs.Issued.size()) << "a receipt number was issued twice";
    std::set<String> kept;
    for (const auto& row : Table("select F_code from T_wyFKcode"))
        kept.insert(row[0]);
    std::set<String> issued(logs.Issued.begin(), logs.Issued.end());
    EXPECT_EQ(kept, issued);
    const std::set<String> voided(logs.Voided.begin(), logs.Voided.end());
    EXPECT_EQ(voided.size(), logs.Voided.size()) << "a receipt was voided twice";
    for (const String& code : voided)
        EXPECT_EQ(issued.count(code), 1u) << code;

    // The receipts standing are those collected and not voided, each with its rows and amount.
    std::map<String, String> paidBy; // fee row -> the standing receipt that lists it
    std::set<String> standing;
    for (const auto& [code, c] : logs.Collected) {
        if (voided.count(code)) continue;
        standing.insert(code);
        for (const String& id : c.Rows)
            EXPECT_TRUE(paidBy.emplace(id, code).second)
                << "fee row " << id << " paid by " << paidBy[id] << " and " << code;
    }
    std::set<String> receipts;
    for (const auto& row :
         Table("select F_code, F_mainID, F_XDnum, F_FKprice, F_SKtype, F_SKprice from T_wyFKrec")) {
        SCOPED_TRACE(row[0]);
        receipts.insert(row[0]);
        const auto c = logs.Collected.find(row[0]);
        ASSERT_NE(c, logs.Collected.end());
        EXPECT_EQ(row[1], c->second.House);
        EXPECT_EQ(row[2], IntToStr(static_cast<int>(c->second.Rows.size())));
        EXPECT_EQ(StrToCurr(row[3]), c->second.Amount);
        EXPECT_EQ(Trim(row[4]), c->second.Prepaid ? PrepaymentPayType : Trim(kStationsCash));
        EXPECT_EQ(StrToCurr(row[5]), c->second.Amount);
    }
    EXPECT_EQ(receipts, standing);

    // Every fee row is paid under the one standing receipt that lists it, or unpaid.
    int paid = 0;
    const auto rows = Table("select F_ID, F_JFflag, F_JFcode from T_wyFYrec");
    EXPECT_EQ(rows.size(), static_cast<size_t>(kStationsHouses * kFeeRowsEach));
    for (const auto& row : rows) {
        SCOPED_TRACE("fee row " + row[0]);
        const auto by = paidBy.find(row[0]);
        const String expected = by == paidBy.end() ? String() : by->second;
        EXPECT_EQ(row[2], expected);
        EXPECT_EQ(row[1] == "True", !expected.empty()) << row[1];
        paid += !expected.empty();
    }
    EXPECT_EQ(static_cast<size_t>(paid), paidBy.size());

    // Each house's prepayment: every movement leaves the balance at zero or above (writers follow
    // one another, so the movements' keys are in the order they were committed), and the balance
    // is its deposits minus its withdrawals and the standing receipts paid from it; a withdrawal
    // for every receipt paid from prepayment, a refund for every such receipt voided.
    std::map<String, Currency> running;
    int withdrawals = 0, refunds = 0;
    for (const auto& row :
         Table("select F_mainID, F_price, F_OperFlag, F_billCode from T_YSKrec order by F_ID")) {
        const Currency price = StrToCurr(row[1]);
        running[row[0]] += row[2] == "1" ? price : -price;
        EXPECT_GE(running[row[0]], Currency()) << "house " << row[0] << " went below zero";
        if (row[2] == "-1") ++withdrawals;
        if (!row[3].empty()) {
            ++refunds;
            const auto c = logs.Collected.find(row[3]);
            EXPECT_TRUE(c != logs.Collected.end() && c->second.Prepaid && voided.count(row[3])) << row[3];
        }
    }
    int prepaid = 0, prepaidVoided = 0;
    std::map<String, Currency> expected;
    for (int house = 1; house <= kStationsHouses; ++house)
        expected[IntToStr(house)] = Currency::FromInt(kOpeningDeposit) + logs.Moved[IntToStr(house)];
    for (const auto& [code, c] : logs.Collected) {
        if (!c.Prepaid) continue;
        ++prepaid;
        if (voided.count(code))
            ++prepaidVoided;
        else
            expected[c.House] -= c.Amount;
    }
    for (int house = 1; house <= kStationsHouses; ++house)
        EXPECT_EQ(running[IntToStr(house)], expected[IntToStr(house)]) << "house " << house;
    EXPECT_EQ(withdrawals, prepaid + logs.Withdrawals);
    EXPECT_EQ(refunds, prepaidVoided);
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CollectingStations,
                         testing::Values(TStationsCase{"TwoOnTheFile", false, 2},
                                         TStationsCase{"FourOnTheFile", false, 4},
                                         TStationsCase{"TwoOnTheServer", true, 2},
                                         TStationsCase{"FourOnTheServer", true, 4}),
                         [](const testing::TestParamInfo<TStationsCase>& info) { return info.param.Name; });

} // namespace
