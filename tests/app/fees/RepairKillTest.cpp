// Repairs saved and deleted by a second program that is killed (SIGKILL) at a random moment or
// right after its k-th statement, many times: after each kill every part row's stock is its
// fixture stock less the quantities of the live lines taken from it, and no line lacks its record.
// The second program is a process forked by a starter (WorkerStarter.h), this executable started
// once; it plays the register, the dialog and the picker through the responder as the user would.
#include "RepairsFixture.h"
#include "SecondProgramStart.h"
#include "TestWhenSet.h"
#include "WorkerStarter.h"

#include "app/core/DataDm.h"

#include "controls/kxCurrEdit.h"
#include "db/SqliteDatabase.h"
#include "gui/ActnList.h"
#include "gui/StdCtrls.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace {

const char* const kRepairFolderVar = "ORV_REPAIR_CHURN_FOLDER";

// The parts the worker takes: picked by row (one code in both estates included) or typed by a
// code that names one part.
const char* const kTypedCodes[] = {"P02", "P03", "P10"};

class RepairKill : public Repairs {
protected:
    // The fixture's stock of every part row, by F_ID.
    std::map<int, double> Stocks() {
        std::map<int, double> stocks;
        for (const String& row : Rows("select F_ID, F_amount from T_PJinfo"))
            stocks[StrToInt(row.substr(0, row.find('|')))] = StrToFloat(row.substr(row.find('|') + 1));
        return stocks;
    }
};

TEST_F(RepairKill, StockAndLinesStayConsistentAfterEveryKill) {
    const std::map<int, double> fixture = Stocks();
    const unsigned seed = std::random_device{}();
    std::printf("repair kill test seed %u\n", seed);
    std::mt19937 random(seed);
    constexpr int kills = 24;
    int killedMidway = 0;
    TWorkerStarter starter("RepairStarter.*", {String(kRepairFolderVar) + "=" + Dir.Path()});
    for (int round = 0; round < kills; ++round) {
        const bool byStatement = round % 2 == 1;
        const int killAfter = byStatement ? std::uniform_int_distribution<int>(1, 600)(random) : 0;
        const unsigned workerSeed = random();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", worker seed " +
                     std::to_string(workerSeed) + ", kill after statement " + std::to_string(killAfter));
        const pid_t pid = starter.Start(std::to_string(workerSeed) + " " + std::to_string(killAfter));
        ASSERT_GT(pid, 0);
        // A moment in the worker's opening, its windows' start or its first steps: the 150 to
        // 900 ms after the start of a worker that loaded the program first (about 110 ms before
        // it came to the database) are 40 to 790 ms into a forked one.
        if (!byStatement) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(40, 790)(random)));
            kill(pid, SIGKILL);
        }
        const int status = starter.Wait(pid);
        ASSERT_NE(status, -1) << "the worker starter did not report the worker's end";
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (killed) ++killedMidway;
        EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "the worker failed a check";
        // Every part row: its fixture stock less the quantities of the live lines taken from it.
        std::map<int, double> expected = fixture;
        for (const String& row : Rows("select F_PJid, F_amount from t_ZHBXdetail"))
            expected[StrToInt(row.substr(0, row.find('|')))] -= StrToFloat(row.substr(row.find('|') + 1));
        EXPECT_EQ(Stocks(), expected);
        EXPECT_EQ(One("select count(*) from t_ZHBXdetail where F_code not in (select F_code from t_ZHBX)"), "0");
        EXPECT_EQ(One("select count(*) from t_ZHBXdetail where F_PJid is null"), "0");
    }
    const int starterStatus = starter.Finish();
    EXPECT_TRUE(WIFEXITED(starterStatus) && WEXITSTATUS(starterStatus) == 0) << "the worker starter failed";
    EXPECT_GT(killedMidway, kills / 2) << "the worker ran to its end too often to test anything";
    EXPECT_GT(StrToInt(One("select count(*) from t_ZHBX")), 0);
}

// The second program of the test above, on the data module (not yet connected) of the program
// folder: adds repairs (one to three lines, picked or typed, quantities 1 to 3) and deletes them
// at random, for a while; killed (the process, by SIGKILL) once it has run killAfter statements
// when that is above 0.
void SaveAndDeleteRepairs(TdmData& dm, unsigned seed, int killAfter) {
    std::mt19937 random(seed);
    int statements = 0;
    if (killAfter > 0)
        TSqliteDatabase::SetStatementObserver([&statements, killAfter](const String&) {
            if (++statements > killAfter) raise(SIGKILL);
        });
    ASSERT_TRUE(OpenDatabaseAsAdmin(dm));
    SetShowMessHandler([](const String&, int) { return 1; });
    TScriptedResponder user;
    TInteractionScope scope(user);
    std::vector<int> parts;
    {
        TADOQuery ids;
        ids.SetConnection(dm.ADOcnn());
        ids.SQL()->SetText("select F_ID from T_PJinfo");
        ids.Open();
        for (ids.First(); !ids.Eof(); ids.Next())
            parts.push_back(ids.Fields()[0]->AsInteger());
    }
    TfrmCltBXGL reg(nullptr);
    reg.Show();
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    for (int step = 0; step < 400; ++step) {
        if (pick(3) == 0 && !reg.ListEmpty()) {
            reg.QryTable->First();
            reg.QryTable->MoveBy(pick(reg.QryTable->RecordCount()));
            reg.DeleteRepair();
            continue;
        }
        user.Form([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmCltBXedit*>(form);
            if (!d) return static_cast<int>(mrCancel);
            d->CheckBox1->SetChecked(false);
            d->edtFZname->SetText("业主" + std::to_string(step));
            d->ceFWprice->SetValue(pick(50));
            const int lines = 1 + pick(3);
            for (int i = 0; i < lines; ++i) {
                TADOQuery* detail = d->Register()->QryDetail;
                if (pick(2) == 0) {
                    const int id = parts[static_cast<size_t>(pick(static_cast<int>(parts.size())))];
                    user.Form([id](TCustomForm* inner) {
                        auto* picker = dynamic_cast<TDLGpjInfoXZ*>(inner);
                        if (picker && picker->QryTable->Active() && picker->QryTable->Locate("F_ID", id))
                            picker->AddMaterialLine();
                        return static_cast<int>(mrCancel);
                    });
                    d->PickParts();
                    if (detail->IsEmpty()) continue;
                    detail->Last();
                    detail->Edit();
                    detail->FieldByName("F_amount")->SetAsFloat(1 + pick(3));
                    detail->Post();
                } else {
                    detail->Append();
                    detail->FieldByName("F_PJcode")->SetAsString(kTypedCodes[pick(3)]);
                    detail->FieldByName("F_amount")->SetAsFloat(1 + pick(3));
                    detail->Post();
                    if (pick(2) == 0) d->LookUpMaterialCode();
                }
            }
            return d->SaveRepair() ? static_cast<int>(mrNone) : static_cast<int>(mrCancel);
        });
        reg.NewClick();
    }
}

// Started once by RepairKill.StockAndLinesStayConsistentAfterEveryKill: makes the program's data
// module on the folder, then forks the worker of each round, asked for by "<seed> <kill after
// statement>".
TEST_WHEN_SET(kWorkerChannelVar, RepairStarter, ForksAWorkerPerRound) {
    SetProgramFolder(std::getenv(kRepairFolderVar));
    TdmData dm(nullptr);
    ServeSeededWorkers([&dm](unsigned seed, int killAfter) { SaveAndDeleteRepairs(dm, seed, killAfter); });
}

} // namespace
