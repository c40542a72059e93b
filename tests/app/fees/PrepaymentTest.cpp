// The prepayment register on the billing scenario, headless: movements listed signed with the
// balance in the footer, the balance rule on every save and delete (an edit moving a movement to
// another house checks both), the dialog's house lookup and checks, continuous add, the search
// columns and groups, a failing save, and two programs withdrawing from one account at once. The
// balance rule's saves run on the file and on the server (PrepaymentSaves); the dialog and the
// list's search, on the file.
#include "FeeScenario.h"
#include "TestWhenSet.h"

#include "app/fees/FeeTables.h"
#include "app/fees/PrepaymentAccount.h"
#include "app/fees/uFrmWYyskEdit.h"
#include "app/fees/uFrmWYyskGL.h"

#include "app/registers/SaveTransaction.h"
#include "app/core/FormControls.h"
#include "app/registers/uDLGfcinfoCX.h"

#include "controls/kxCurrEdit.h"
#include "db/DbEngine.h"
#include "grid/DBGridGx.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/FileUtils.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The register with the row colour rule in reach.
class TProbeRegister : public TfrmWYyskGL {
public:
    using TfrmWYyskGL::TfrmWYyskGL;
    bool RowIsRed() const { return RowIsStopped && RowIsStopped(); }
};

class Prepayments : public FeeScenario {
protected:
    void SetUp() override {
        FeeScenario::SetUp();
        if (HasFatalFailure()) return;
        House203 = AddHouse("绿园", "2", "1-0203", "王五", 80, 2, "已入住");
    }
    void TearDown() override {
        frmWYyskGL = nullptr;
        FeeScenario::TearDown();
    }
    std::unique_ptr<TProbeRegister> OpenRegister() {
        auto window = std::make_unique<TProbeRegister>(nullptr);
        frmWYyskGL = window.get();
        window->Show();
        return window;
    }
    // One movement added in the dialog: the room looked up with Enter's lookup, the amount and
    // direction, 确定 once (连续新增 off).
    void Add(TfrmWYyskGL& list, const String& room, double amount, bool withdrawal) {
        Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
            dialog->edtFZcode->SetText(room);
            dialog->LookUpRoomCode();
            dialog->cePrice->SetValue(amount);
            dialog->RadioGroup1->SetItemIndex(withdrawal ? 1 : 0);
            dialog->edtBillCode->SetText("P" + room);
            dialog->CheckBox1->SetChecked(false);
            dialog->Button1->Click();
            if (dialog->ModalResult() != mrOk) dialog->Button2->Click();
        });
        list.NewClick();
    }
    static std::vector<String> Listed(TfrmWYyskGL& list, const String& field) {
        std::vector<String> values;
        TADOQuery* query = list.QryTable;
        for (query->First(); !query->Eof(); query->Next())
            values.push_back(field == "F_operFlag" ? query->FieldByName(field)->DisplayText()
                                                   : query->FieldByName(field)->AsString());
        query->First();
        return values;
    }
    static String Footer(TfrmWYyskGL& list) {
        return list.DBGridGx1->FooterValueText(0, list.DBGridGx1->ColumnByFieldName("F_price"));
    }
    String Count() { return One("select count(*) from T_YSKrec"); }
    int House203 = 0;
};

// The balance rule's saves, on both engines.
class PrepaymentSaves : public OnEngines<Prepayments> {};

TEST_P(PrepaymentSaves, MovementsListSignedWithTheBalanceAndTheRuleRefusesWhatWouldOverdrawIt) {
    auto list = OpenRegister();
    EXPECT_EQ(list->Caption(), "预收款管理");
    Add(*list, "1-0203", 300, false);
    Add(*list, "1-0203", 80, true);
    EXPECT_EQ(Listed(*list, "F_price"), (std::vector<String>{"300", "-80"}));
    EXPECT_EQ(Listed(*list, "F_operFlag"), (std::vector<String>{"收款", "支取"}));
    EXPECT_EQ(Rows("select F_price, F_OperFlag, F_mainID from T_YSKrec order by F_ID"),
              (std::vector<String>{"300|1|" + IntToStr(House203), "80|-1|" + IntToStr(House203)}));
    list->QryTable->First();
    EXPECT_FALSE(list->RowIsRed());
    list->QryTable->Last();
    EXPECT_TRUE(list->RowIsRed()) << "a withdrawal is drawn red";
    EXPECT_NE(Footer(*list).find("220"), String::npos) << Footer(*list);
    EXPECT_EQ(PrepaymentBalance(House203), Currency::FromInt(220)) << "the collection's balance";

    // A withdrawal of 230 would leave -10: refused inside the save, the dialog stays open.
    Messages.clear();
    Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
        dialog->edtFZcode->SetText("1-0203");
        dialog->LookUpRoomCode();
        dialog->cePrice->SetValue(230);
        dialog->RadioGroup1->SetItemIndex(1);
        dialog->CheckBox1->SetChecked(false);
        dialog->Button1->Click();
        EXPECT_NE(dialog->ModalResult(), mrOk);
        dialog->Button2->Click();
    });
    list->NewClick();
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), (std::pair<String, int>{MsgBalanceBelowZero, 0}));
    EXPECT_EQ(Count(), "2");

    // Deleting the deposit would leave -80.
    ASSERT_TRUE(list->QryTable->Locate("F_price", 300));
    User.Answer(IDOK);
    list->DeleteClick();
    EXPECT_EQ(User.Requests().back().Text, "真的要删除当前房间编号为 \"1-0203\" 的收费记录吗？");
    EXPECT_EQ(User.Requests().back().Caption, "系统提示");
    EXPECT_EQ(LastMessage(), MsgBalanceBelowZero);
    EXPECT_EQ(Count(), "2");

    // The withdrawal edited shows 80 and 支取; saved as 收款 it is a deposit of 80.
    ASSERT_TRUE(list->QryTable->Locate("F_price", -80));
    Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
        EXPECT_EQ(dialog->Caption(), "用户预收款管理记录 - 修改");
        EXPECT_EQ(MoneyOf(dialog->cePrice), Currency::FromInt(80));
        EXPECT_EQ(dialog->RadioGroup1->ItemIndex(), 1);
        EXPECT_EQ(dialog->edtFZcode->Text(), "1-0203");
        dialog->RadioGroup1->SetItemIndex(0);
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrOk);
    });
    list->EditClick();
    EXPECT_EQ(PrepaymentBalance(House203), Currency::FromInt(380));
    EXPECT_EQ(Listed(*list, "F_price"), (std::vector<String>{"300", "80"}));
    // Now the deposit may go.
    ASSERT_TRUE(list->QryTable->Locate("F_price", 80));
    User.Answer(IDOK);
    list->DeleteClick();
    EXPECT_EQ(Count(), "1");
    // Cancelling the question deletes nothing.
    User.Answer(IDCANCEL);
    list->DeleteClick();
    EXPECT_EQ(Count(), "1");
}

TEST_P(PrepaymentSaves, AnEditMovingAMovementChecksTheHouseItLeavesAndTheOneItJoins) {
    auto list = OpenRegister();
    Add(*list, "1-0203", 100, false);
    Add(*list, "1-0102", 40, false);
    Add(*list, "1-0102", 30, true);
    // 1-0102's deposit moved to 1-0203 would leave 1-0102 at -30.
    ASSERT_TRUE(list->QryTable->Locate("F_price", 40));
    auto moveTo = [&](const String& room, bool saved) {
        Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
            dialog->edtFZcode->SetText(room);
            dialog->LookUpRoomCode();
            dialog->Button1->Click();
            EXPECT_EQ(dialog->ModalResult() == mrOk, saved);
            if (!saved) dialog->Button2->Click();
        });
        list->EditClick();
    };
    Messages.clear();
    moveTo("1-0203", false);
    EXPECT_EQ(LastMessage(), MsgBalanceBelowZero);
    EXPECT_EQ(PrepaymentBalance(House102), Currency::FromInt(10));
    // 1-0203's deposit moved to 1-0102 leaves 1-0203 at 0: allowed.
    ASSERT_TRUE(list->QryTable->Locate("F_price", 100));
    moveTo("1-0102", true);
    EXPECT_EQ(PrepaymentBalance(House203), Currency());
    EXPECT_EQ(PrepaymentBalance(House102), Currency::FromInt(110));
    EXPECT_EQ(One("select F_FZcode & '|' & F_FZname from T_YSKrec where F_price = 100"), "1-0102|王二");
    // A withdrawal moved to a house with no money is refused for the house it joins.
    ASSERT_TRUE(list->QryTable->Locate("F_price", -30));
    moveTo("1-0203", false);
    EXPECT_EQ(LastMessage(), MsgBalanceBelowZero);
    EXPECT_EQ(PrepaymentBalance(House203), Currency());
}

TEST_F(Prepayments, TheDialogSavesOnlyALookedUpHouseAndAPositiveAmount) {
    auto list = OpenRegister();
    struct TCase {
        const char* Room;  // typed after the lookup of 1-0203 ("" : no lookup at all)
        bool LookUp;       // Enter's lookup after typing
        double Amount;
        const char* Message;
    };
    const TCase cases[] = {
        {"", false, 50, "当前房间编号不能为空！"},        // no house chosen
        {"1-0204", false, 50, "当前房间编号不能为空！"},  // a code typed over the house found
        {"9-9999", true, 50, "当前房间编号不能为空！"},   // a code that names no house
        {"1-0203", true, 0, "预收款金额不能为零！"},
        {"1-0203", true, -5, "预收款金额不能为零！"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(String(c.Room) + " " + FloatToStr(c.Amount));
        Messages.clear();
        Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
            EXPECT_EQ(dialog->Caption(), "用户预收款管理记录 - 新增");
            EXPECT_EQ(dialog->cbbEmpname->Text(), "admin");
            EXPECT_EQ(dialog->RadioGroup1->ItemIndex(), 0);
            if (*c.Room) {
                dialog->edtFZcode->SetText("1-0203");
                dialog->LookUpRoomCode();
                ASSERT_EQ(dialog->edtFZname->Text(), "王五");
                dialog->edtFZcode->SetText(c.Room);
                if (c.LookUp) {
                    // A code that names no single house opens the picker; closed, nothing changes.
                    if (String(c.Room) == "9-9999") User.Form([](TCustomForm*) { return int(mrCancel); });
                    dialog->LookUpRoomCode();
                }
            }
            dialog->cePrice->SetValue(c.Amount);
            dialog->Button1->Click();
            EXPECT_NE(dialog->ModalResult(), mrOk);
            if (String(c.Message) == MsgPrepaymentHouseEmpty)
                EXPECT_EQ(dialog->ActiveControl(), dialog->edtFZcode);
            else
                EXPECT_EQ(dialog->ActiveControl(), dialog->cePrice);
            dialog->Button2->Click();
        });
        list->NewClick();
        EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{c.Message, 0}}));
        EXPECT_EQ(Count(), "0");
    }
}

TEST_F(Prepayments, TheRoomLookupKeepsToTheOperatorsEstates) {
    // 1-0101 is a room code of both estates: for admin it names no single house (the picker
    // opens); for an operator of 绿园二期 it names that estate's house.
    auto list = OpenRegister();
    Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
        dialog->edtFZcode->SetText("1-0101");
        User.Form([](TCustomForm* form) {
            EXPECT_EQ(form->ClassName(), "TDLGfcinfoCX");
            return int(mrCancel);
        });
        dialog->LookUpRoomCode();
        EXPECT_EQ(dialog->HouseId(), -1);
        RestrictTo("'绿园二期'");
        dialog->LookUpRoomCode();
        EXPECT_EQ(dialog->HouseId(), OtherEstate101);
        EXPECT_EQ(dialog->edtXQname->Text(), "绿园二期");
        EXPECT_EQ(dialog->edtFZname->Text(), "李一");
        dialog->Button2->Click();
    });
    list->NewClick();
}

TEST_F(Prepayments, AContinuousAddShowsTheMovementJustSavedAndAddsItAgain) {
    auto list = OpenRegister();
    Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
        ASSERT_TRUE(dialog->CheckBox1->Checked());
        dialog->edtFZcode->SetText("1-0203");
        dialog->LookUpRoomCode();
        dialog->cePrice->SetValue(50);
        dialog->Memo1->SetText("第一笔");
        dialog->Button1->Click();
        EXPECT_NE(dialog->ModalResult(), mrOk);
        EXPECT_EQ(dialog->Caption(), "用户预收款管理记录 - 新增");
        EXPECT_EQ(dialog->edtFZcode->Text(), "1-0203");
        EXPECT_EQ(dialog->Memo1->Text(), "第一笔");
        EXPECT_EQ(MoneyOf(dialog->cePrice), Currency::FromInt(50));
        dialog->Button1->Click();
        dialog->Button2->Click();
    });
    list->NewClick();
    EXPECT_EQ(Rows("select F_FZcode, F_price, F_memo1, F_OperFlag from T_YSKrec order by F_ID"),
              (std::vector<String>{"1-0203|50|第一笔|1", "1-0203|50|第一笔|1"}));
    EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：2");
}

TEST_F(Prepayments, SearchColumnsDatesAndGroupsNarrowTheList) {
    auto list = OpenRegister();
    Add(*list, "1-0203", 300, false); // 王五
    Add(*list, "1-0102", 20, false);  // 王二
    Add(*list, "1-0203", 80, true);
    struct TCase {
        int Column;
        const char* Text;
        int Rows;
    };
    const TCase cases[] = {
        {2, "王", 3}, {2, "五", 0}, {2, "王五", 2}, // owners from the start
        {0, "2", 2},  {1, "0203", 2}, {1, "02", 3}, // buildings and rooms anywhere
        {3, "1-01", 1},                            // voucher anywhere ("P1-0102")
        {4, "x", 0},
    };
    for (const TCase& c : cases) {
        list->ComboBox1->SetItemIndex(c.Column);
        list->Edit1->SetText(c.Text);
        list->RefreshList();
        EXPECT_EQ(list->QryTable->RecordCount(), c.Rows) << c.Column << " " << c.Text;
    }
    list->Edit1->SetText("");
    list->RefreshList();
    // The payment dates: a range before today lists nothing.
    list->dtpToDate->SetDate(EncodeDate(2027, 5, 30));
    list->RefreshList();
    EXPECT_EQ(list->QryTable->RecordCount(), 0);
    list->dtpToDate->SetChecked(false);
    list->RefreshList();
    EXPECT_EQ(list->QryTable->RecordCount(), 3);

    // The type group: 全部 (key "0"), 收款 ("1"), 支取 (no key); a click lists again.
    list->cbbListType->SetItemIndex(3);
    list->ListTypeChanged();
    ASSERT_EQ(list->vleList->ItemCount(), 3);
    const std::pair<const char*, const char*> rows[] = {{"0", "全部"}, {"1", "收款"}, {"", "支取"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->vleList->Items(i)->Caption(), rows[i].first);
        EXPECT_EQ(list->vleList->Items(i)->SubItems()->Strings(0), rows[i].second);
    }
    EXPECT_EQ(list->vleList->Column(1)->Caption(), "类    型");
    const int expected[] = {3, 2, 1};
    for (int i : {1, 2, 0}) {
        list->vleList->SetSelected(list->vleList->Items(i));
        EXPECT_EQ(list->QryTable->RecordCount(), expected[i]) << rows[i].second;
    }
    // The owner group lists the owners of the movements.
    list->cbbListType->SetItemIndex(1);
    list->ListTypeChanged();
    ASSERT_EQ(list->vleList->ItemCount(), 3);
    list->vleList->SetSelected(list->vleList->Items(2));
    EXPECT_EQ(list->QryTable->RecordCount(), 2) << list->vleList->Items(2)->SubItems()->Strings(0);
}

// The window opens with the estate table's estates in the side list, those with no movement too
// (the table's placeholder row "XQname" left out); listing one narrows the list to its movements.
TEST_F(Prepayments, TheSideListOpensWithTheEstatesOfTheEstateTable) {
    Dm->RunSQL("insert into T_XQinfo (F_code, F_name) values ('093', '青山')");
    Dm->RunSQL("insert into T_XQinfo (F_code, F_name) values ('000', 'XQname')");
    {
        auto list = OpenRegister();
        Add(*list, "1-0203", 300, false);
    }
    auto list = OpenRegister();
    std::vector<String> shown;
    for (int i = 0; i < list->vleList->ItemCount(); ++i)
        shown.push_back(list->vleList->Items(i)->SubItems()->Strings(0));
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "全部");
    for (const char* estate : {"绿园", "绿园二期", "青山"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), String(estate)), 1) << estate;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), String("XQname")), 0);
    EXPECT_EQ(list->vleList->Column(1)->Caption(), "小区名称");
    const auto at = std::find(shown.begin(), shown.end(), String("青山"));
    list->vleList->SetSelected(list->vleList->Items(static_cast<int>(at - shown.begin())));
    EXPECT_EQ(list->QryTable->RecordCount(), 0);
    const auto green = std::find(shown.begin(), shown.end(), String("绿园"));
    list->vleList->SetSelected(list->vleList->Items(static_cast<int>(green - shown.begin())));
    EXPECT_EQ(list->QryTable->RecordCount(), 1);
}

TEST_P(PrepaymentSaves, AFailingSaveWritesNothing) {
    auto list = OpenRegister();
    RefuseWrites("refuse_movement", "INSERT", "T_YSKrec");
    Messages.clear();
    Add(*list, "1-0203", 300, false);
    EXPECT_EQ(LastMessage(), "保存失败：" + MsgCauseRefused);
    EXPECT_EQ(Count(), "0");
}

// ---- two programs withdrawing at once ----------------------------------------------------------

const char* const kWithdrawFolderVar = "ORV_PREPAY_FOLDER";
const char* const kWithdrawHouseVar = "ORV_PREPAY_HOUSE";

// The file a withdrawing program writes once it has the database open and waits for the word.
String WithdrawalReadyFile(const String& folder, pid_t pid) {
    return folder + "/ready." + std::to_string(pid);
}

pid_t SpawnWithdrawal(const String& folder, int house) {
    std::vector<String> vars = {String(kWithdrawFolderVar) + "=" + folder,
                                String(kWithdrawHouseVar) + "=" + std::to_string(house)};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    for (String& var : vars)
        env.push_back(var.data());
    env.push_back(nullptr);
    char filter[] = "--gtest_filter=PrepaymentWorker.*";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter, nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);
    return pid;
}

TEST_P(PrepaymentSaves, TwoProgramsWithdrawingAtOnceLeaveNoNegativeBalance) {
    Dm->RunSQL("insert into T_YSKrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_price, F_OperFlag) values (" +
               IntToStr(House203) + ", '绿园', '1-0203', '2027-05-01', 100, 1)");
    const String go = ProgramFolder() + "/go";
    std::remove(go.c_str());
    const pid_t first = SpawnWithdrawal(ProgramFolder(), House203);
    const pid_t second = SpawnWithdrawal(ProgramFolder(), House203);
    // The word goes once both programs have the database open and wait for it (each says so with
    // a file of its own), so that their withdrawals meet.
    const auto ready = [](pid_t pid) {
        return std::ifstream(WithdrawalReadyFile(ProgramFolder(), pid).c_str()).good();
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(ready(first) && ready(second)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ready(first) && ready(second)) << "waited 30 s for both programs to open the database";
    std::ofstream(go.c_str()) << "go";
    int statusA = 0, statusB = 0;
    waitpid(first, &statusA, 0);
    waitpid(second, &statusB, 0);
    ASSERT_TRUE(WIFEXITED(statusA) && WIFEXITED(statusB));
    const std::set<int> outcomes{WEXITSTATUS(statusA), WEXITSTATUS(statusB)};
    EXPECT_EQ(outcomes, (std::set<int>{0, 3})) << "one saved, one refused by the balance rule";
    EXPECT_EQ(PrepaymentBalance(House203), Currency::FromInt(40));
    EXPECT_EQ(One("select count(*) from T_YSKrec where F_OperFlag = -1"), "1");
}

// Started by TwoProgramsWithdrawingAtOnceLeaveNoNegativeBalance.
TEST_WHEN_SET(kWithdrawFolderVar, PrepaymentWorker, WithdrawsSixty) {
    const char* folder = std::getenv(kWithdrawFolderVar);
    const int house = std::atoi(std::getenv(kWithdrawHouseVar));
    TClockOverride clock(EncodeDate(2027, 5, 31) + EncodeTime(9, 0, 0, 0));
    SetProgramFolder(folder);
    TdmData dm(nullptr);
    ASSERT_TRUE(dm.DataModuleCreate());
    dmData = &dm;
    OperName = "admin";
    IsAdmin = true;
    String shown;
    SetShowMessHandler([&shown](const String& text, int) {
        shown = text;
        return 1;
    });
    std::ofstream(WithdrawalReadyFile(folder, getpid()).c_str()) << "ready";
    const String go = String(folder) + "/go";
    while (!std::ifstream(go.c_str()).good())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TPrepaymentMovement movement;
    movement.HouseId = house;
    movement.FZcode = "1-0203";
    movement.XQname = "绿园";
    movement.SFdate = Date();
    movement.EditDate = Date();
    movement.Price = Currency::FromInt(60);
    movement.OperFlag = -1;
    const bool saved = RunSaveTransaction([&] {
        WritePrepayment(movement, 0);
        // Hold the transaction a moment, so the other program's save comes while it is open.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    dmData = nullptr;
    // Exit 0 saved, 3 refused by the balance rule, 1 anything else.
    std::fflush(nullptr);
    std::_Exit(saved ? 0 : shown == MsgBalanceBelowZero ? 3 : 1);
}

ORV_APP_ON_BOTH_ENGINES(PrepaymentSaves);

} // namespace
