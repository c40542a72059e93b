// An office's day on a database server, walked on a real display with a window manager (Xvfb and
// openbox, started by the test) while a second station works on the same database: the walk's
// program, its data module on a database of the tests' PostgreSQL server (config.ini's `server`),
// collects in cash and from prepayment, voids a receipt, generates an estate's fees, records a
// repair, prints the paid-fee statistics, backs the database up and restores it; the second
// station, this test program started again as a process of its own under another server role,
// collects the fees of the other estate's houses meanwhile and stays connected until it is told
// to leave. The restore is refused while it is connected, naming it, and done once it left.
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"

#include "../fees/SecondProgramStart.h"
#include "TestWhenSet.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/MenuEntry.h"

#include "app/core/AppConfig.h"
#include "app/core/DataBackup.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/uFrmDataBack.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/uDLGpjInfoXZ.h"
#include "app/fees/uDLGwyfySCedit.h"
#include "app/fees/uFrmCltBXGL.h"
#include "app/fees/uFrmCltBXedit.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "app/fees/uFrmWuyeFYjsgl.h"
#include "app/fees/uFrmZHJFdetailTJ.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ComCtrls.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The second station's folder (its config.ini, what it collected, the walk's word to leave).
const char* const kStationVar = "ORV_SERVER_DAY_STATION";
const TDateTime kServerDay = EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0);
// Houses of the other estate (even F_ID) that owe a fee the second station collects.
constexpr int kStationHouses = 40;

String StationFile(const String& folder, const String& name) {
    return IncludeTrailingPathDelimiter(folder) + name;
}

// The lines of a file the second station appends to ("" lines left out); none when it is missing.
std::vector<String> LinesOf(const String& file) {
    std::vector<String> lines;
    if (!FileExists(file)) return lines;
    const String text = TempDir::ReadAll(file);
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (end > at) lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A line appended and on the disk at once, for the other process to read.
void AppendLine(const String& file, const String& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const String text = line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

class ServerOfficeDay : public FeesWalk {
protected:
    void TearDown() override {
        if (FStation > 0) {
            // A walk that stopped halfway lets the second station go.
            AppendLine(StationFile(StationFolder.Path(), "leave"), "leave");
            int status = 0;
            if (!WaitFor([&] { return ::waitpid(FStation, &status, WNOHANG) == FStation; })) {
                ::kill(FStation, SIGKILL);
                ::waitpid(FStation, &status, 0);
            }
        }
        // The start's data module, owned by the application, goes before its server database.
        std::unique_ptr<TPgTestDatabase> database = std::move(ServerDatabase);
        FeesWalk::TearDown();
        delete dmData;
        database.reset();
    }

    // A new database of the program on the tests' server, named in config.ini's `server`; the walk's
    // program starts on it.
    void UseServerDatabase() {
        ServerDatabase = std::make_unique<TPgTestDatabase>(AppTestServer().NewDatabase());
        TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, ServerDatabase->ConnInfo());
    }

    // The second station: this program started again in its own process, its config.ini naming the
    // same database as a cashier's role of its own.
    void StartSecondStation() {
        StationRole = AppTestServer().MakeRole("cashier", false);
        TIniFile(StationFile(StationFolder.Path(), "config.ini"))
            .WriteString(ConfigSection, ServerKey, ServerDatabase->ConnInfoAs(StationRole));
        const String var = String(kStationVar) + "=" + StationFolder.Path();
        std::vector<char*> env;
        // No test report of its own, and not a shard of ctest's: its one test runs whatever shard
        // this walk runs in.
        for (char** e = environ; *e; ++e)
            if (String(*e).rfind("GTEST_", 0) != 0) env.push_back(*e);
        env.push_back(const_cast<char*>(var.c_str()));
        env.push_back(nullptr);
        char filter[] = "--gtest_filter=ServerDayStation.*";
        char self[] = "/proc/self/exe";
        char* argv[] = {self, filter, nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const String log = StationFile(StationFolder.Path(), "output.txt");
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        const int spawned = posix_spawn(&FStation, "/proc/self/exe", &files, nullptr, argv, env.data());
        posix_spawn_file_actions_destroy(&files);
        ASSERT_EQ(spawned, 0);
    }
    // What the second station printed, for a failure to show.
    String StationOutput() const {
        String said;
        for (const String& line : LinesOf(StationFile(StationFolder.Path(), "said")))
            said += line + "\n";
        return "the second station's output:\n" +
               TempDir::ReadAll(StationFile(StationFolder.Path(), "output.txt")) + "what it was told:\n" +
               said;
    }
    // The receipts the second station took, in order.
    std::vector<String> StationReceipts() const {
        return LinesOf(StationFile(StationFolder.Path(), "collected"));
    }
    // Tells the second station to leave, and waits until its process has ended.
    void LetTheStationLeave(TStepPlace where = TStepPlace::current()) {
        AppendLine(StationFile(StationFolder.Path(), "leave"), "leave");
        int status = -1;
        ASSERT_TRUE(Await(
            "the second station to leave", [&] { return ::waitpid(FStation, &status, WNOHANG) == FStation; },
            WalkDeadlineMs, where));
        FStation = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << StationOutput();
        EXPECT_EQ(LinesOf(StationFile(StationFolder.Path(), "said")), std::vector<String>{});
    }

    void SeedTheDay() {
        // House 1 owes 100.50 and 20.25; house 3 owes 60.00 and holds 100.00 in prepayment.
        for (const auto& [house, room, item, total] :
             {std::tuple{1, seed::RoomCode(0), "物业管理费", "100.5"},
              std::tuple{1, seed::RoomCode(0), "卫生费", "20.25"},
              std::tuple{3, seed::RoomCode(2), "物业管理费", "60"}})
            dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, "
                           "F_SFname, F_amount, "
                           "F_price, F_totalPrice) values (" +
                           IntToStr(house) + ", '" + seed::EstateA + "', '" + room +
                           "', '2026-03-31', '按自定义', '" + item + "', 1, " + total + ", " + total + ")");
        dmData->RunSQL(
            "insert into T_YSKrec (F_mainID, F_XQname, F_SFdate, F_price, F_memo1, F_OperFlag) values (3, '" +
            seed::EstateA + "', '2026-03-01', 100, '存入', 1)");
        // What the second station collects: a fee of each of the other estate's houses.
        for (int i = 1; i < 2 * kStationHouses; i += 2)
            dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_SFdate, "
                           "F_SFtype, F_SFname, "
                           "F_amount, F_price, F_totalPrice) values (" +
                           IntToStr(i + 1) + ", '" + seed::EstateB + "', '" + seed::Building(i) + "', '" +
                           seed::RoomCode(i) + "', '2026-03-31', '按自定义', '物业管理费', 1, 45.5, 45.5)");
        // The estate billed by meter today: three houses.
        dmData->RunSQL("insert into T_XQinfo (F_code, F_name) values ('091', '绿园')");
        for (const char* house : {"('绿园', '1', '1-0101', '王一', 86.5, 3, '已入住')",
                                  "('绿园', '1', '1-0102', '王二', 120, 4, '已销售')",
                                  "('绿园', '2', '2-0301', '王三', 65.35, 1, '已入住')"})
            dmData->RunSQL(
                "insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_buildArea, F_ZHnum, "
                "F_curStatus) values " +
                String(house));
    }

    // The estate and the room typed over the collection window's search boxes, and the search
    // button clicked.
    static void Find(TfrmWuyeFYjsgl* w, const String& room, TStepPlace where = TStepPlace::current()) {
        TypeOverAndLeave(w->cbbXQname, seed::EstateA, where);
        TypeOver(w->edtQRYcode, room, where);
        RealClick(w->SpeedButton1, where);
    }

    // The receipt numbers a connection's database holds, in order.
    static std::vector<String> ReceiptsOf(TADOConnection* cnn) {
        TADOQuery q;
        q.SetConnection(cnn);
        q.SQL()->SetText("select F_code from T_wyFKrec order by F_code");
        q.Open();
        std::vector<String> codes;
        for (q.First(); !q.Eof(); q.Next())
            codes.push_back(q.Fields()[0]->AsString());
        return codes;
    }
    // A connection to a database file of the program (a backup).
    static void OpenFile(TADOConnection& cnn, const String& file) {
        cnn.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file +
                                ";Jet OLEDB:Database Password=" + DatabasePassword);
        cnn.Open();
    }

    TClockOverride Clock{kServerDay};
    TempDir StationFolder;
    String StationRole;

private:
    pid_t FStation = 0;
};

TEST_F(ServerOfficeDay, CollectVoidGenerateRepairPrintBackUpAndRestoreBesideASecondStation) {
    UseServerDatabase();
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_EQ(dmData->ADOcnn()->ConnectionString().rfind("Provider=Orvanta.PostgreSQL;", 0), 0u)
        << "the walk's program works on the server";
    SeedTheDay();

    // ---- 收取物业费: house 1 in cash with change, house 3 from its prepayment account ----------
    String cash, prepaid;
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        Find(w, seed::RoomCode(0));
        ClickCellShowing(w->DBGridGx1, seed::Building(0)); // house 1's building
        EXPECT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), 1);
        RealClick(w->Button1); // 全选
        EXPECT_EQ(w->ceFKprice->PaintedText(), "￥120.75");
        TypeOver(w->ceSKprice, "200");
        RealKey(w->ceSKprice, VK_TAB);
        EXPECT_EQ(w->ceZLprice->PaintedText(), "￥79.25");
        WalkShot("server_day_cash");
        User.Answer(IDYES); // 实际收款金额为“￥200.00”，真的确认收费吗？
        User.Answer(IDNO);  // 打印此收款单据吗？
        RealClick(w->bSK);
        cash = w->LastReceipt();
        EXPECT_EQ(w->QFnum(), 0) << "the house owes nothing more";

        // The second station starts its day, and collects before the next house here. (It comes
        // after the first collection: that makes the table of issued receipt numbers a new
        // database lacks, which a role that may only write rows, as the station's, cannot make.)
        StartSecondStation();
        EXPECT_TRUE(Await("the second station's first receipt", [&] { return !StationReceipts().empty(); }))
            << StationOutput();

        Find(w, seed::RoomCode(2));
        ClickCellShowing(w->DBGridGx1, seed::Building(2)); // house 3's building
        EXPECT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), 3);
        EXPECT_EQ(w->ceBankPrice->PaintedText(), "￥100.00");
        RealClick(w->Button1);
        TypeOver(w->cbbSKtype, PrepaymentPayType);
        User.Answer(IDYES);
        User.Answer(IDNO);
        RealClick(w->bSK);
        prepaid = w->LastReceipt();
        EXPECT_EQ(w->ceBankPrice->PaintedText(), "￥40.00");
        WalkShot("server_day_prepaid");
        RealClick(w->Button6); // 退出
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(304));
    ASSERT_EQ(User.Pending(), 0);
    // Numbers of the same day as the second station's, none of them one it took.
    EXPECT_EQ(cash.substr(0, 8), "20260315");
    EXPECT_EQ(prepaid.substr(0, 8), "20260315");
    EXPECT_EQ(cash, "20260315001");
    {
        const std::vector<String> theirs = StationReceipts();
        ASSERT_FALSE(theirs.empty());
        EXPECT_GT(prepaid, theirs.front()) << "the second station collected in between";
        EXPECT_EQ(std::count(theirs.begin(), theirs.end(), cash), 0);
        EXPECT_EQ(std::count(theirs.begin(), theirs.end(), prepaid), 0);
    }
    EXPECT_EQ(
        Read("select F_FKprice, F_YSprice, F_SKprice, F_ZLprice, F_SKtype from T_wyFKrec where F_code = '" +
             cash + "'"),
        "120.75|120.75|200|79.25|现  金");
    EXPECT_EQ(Read("select sum(F_price * F_OperFlag) from T_YSKrec where F_mainID = 3"), "40");

    // ---- 交费收款单查询: the other station's receipts listed too; the cash receipt voided --------
    const String theirFirst = StationReceipts().front();
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmJFSKbillTJ*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        RealClick(w->tbQuery);
        EXPECT_GE(ScrollToRowWith(w->DBGridGx1, {theirFirst, seed::EstateB}), 0);
        WalkShot("server_day_receipts_of_both");
        TypeOverAndLeave(w->cbbXQname, seed::EstateA);
        RealClick(w->tbQuery);
        EXPECT_EQ(w->QryTable->RecordCount(), 2);
        ClickCellShowing(w->DBGridGx1, cash);
        EXPECT_EQ(w->QryTable->FieldByName("F_code")->AsString(), cash);
        User.Answer(IDYES); // 真的要删除当前交款单 “…”吗？
        RealClick(w->tbDel);
        EXPECT_EQ(w->QryTable->RecordCount(), 1);
        EXPECT_GE(ShownRowWith(w->DBGridGx1, {prepaid}), 0);
        WalkShot("server_day_voided");
        RealClick(w->tbExit);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(402));
    ASSERT_EQ(User.Pending(), 0);
    EXPECT_EQ(Read("select count(*) from T_wyFKrec where F_code = '" + cash + "'"), "0");
    EXPECT_EQ(Read("select count(*) from T_wyFYrec where F_mainID = 1 and F_JFflag = false"), "2");

    // ---- 生成物业费: 绿园's water by meter, 批量增加记录 and 保存当前编辑 ---------------------------
    User.Form([&](TCustomForm* form) {
        auto* ledger = dynamic_cast<TfrmWYFYscgl*>(form);
        EXPECT_NE(ledger, nullptr);
        if (!ledger) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(ledger));
        User.Form([](TCustomForm* inner) {
            auto* dialog = dynamic_cast<TDLGwyfySCedit*>(inner);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog));
            TypeOverAndLeave(dialog->cbbXQname, "绿园");
            RealClick(dialog->btnOk);
            return static_cast<int>(mrNone);
        });
        ClickNamed(ledger, "btnAction1"); // 批量增加记录
        EXPECT_EQ(ledger->QryTable->RecordCount(), 3);
        ClickNamed(ledger, "btnAction4"); // 保存当前编辑
        EXPECT_FALSE(ledger->Pending());
        EXPECT_GE(ShownRowWith(ledger->DBGridGx1, {"2-0301"}), 0);
        WalkShot("server_day_generated");
        RealClick(ledger->tbExit);
        return static_cast<int>(ledger->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(303));
    ASSERT_EQ(User.Pending(), 0);
    EXPECT_EQ(
        Read("select F_FZcode from T_wyFYrec where F_XQname = '绿园' and F_toDate = #2026-03-15# order by "
             "F_FZcode"),
        "1-0101|1-0102|2-0301");

    // ---- 报修管理: a repair with a part picked, its stock taken -------------------------------------
    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmCltBXGL*>(form);
        EXPECT_NE(reg, nullptr);
        if (!reg) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(reg));
        User.Form([&](TCustomForm* inner) {
            auto* d = dynamic_cast<TfrmCltBXedit*>(inner);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d));
            Untick(d->CheckBox1); // no 连续新增
            EXPECT_TRUE(RealClickToFocus(d->edtFZname));
            RealType(d->edtFZname, "张三");
            EXPECT_TRUE(RealClickToFocus(d->Memo1));
            RealType(d->Memo1, "厨房水龙头漏水");
            User.Form([&](TCustomForm* pickerForm) {
                auto* picker = dynamic_cast<TDLGpjInfoXZ*>(pickerForm);
                EXPECT_NE(picker, nullptr);
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(picker));
                ClickCellShowing(picker->DBGridGx1, "P01");
                RealClick(picker->BitBtn1); // 确定
                RealClick(picker->BitBtn2); // 关闭
                return static_cast<int>(picker->ModalResult());
            });
            RealClick(d->btnAdd);
            EXPECT_GE(ShownRowWith(d->DBGridGx1, {"P01", "水龙头"}), 0);
            WalkShot("server_day_repair");
            RealClick(d->Button1); // 确定
            return static_cast<int>(d->ModalResult());
        });
        RealClick(reg->tbNew);
        EXPECT_EQ(reg->QryTable->RecordCount(), 1);
        RealClick(reg->tbExit);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(307));
    ASSERT_EQ(User.Pending(), 0);
    EXPECT_EQ(Read("select F_FZname, F_memo1, F_totalprice from T_ZHBX"), "张三|厨房水龙头漏水|35");
    EXPECT_EQ(Read("select F_amount from T_PJinfo where F_code = 'P01'"), "49");

    // ---- 住户交费明细统计: the estate's receipts queried and printed ---------------------------------
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmZHJFdetailTJ*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        TypeOverAndLeave(w->cbbXQname, seed::EstateA);
        RealClick(w->tbQuery);
        EXPECT_EQ(w->QryTable->RecordCount(), 1);
        // The receipt's number is the grid's last column, beyond the window's width; its print shows it.
        EXPECT_GE(ShownRowWith(w->DBGridGx1, {seed::Building(2), PrepaymentPayType, "￥60.00"}), 0);
        WalkShot("server_day_statistics");
        User.Form(BuildAndClosePreview(
            [&](TvrPreviewForm*) { EXPECT_NE(PreparedText(w->vrReport1).find(prepaid), String::npos); }));
        RealClick(w->tbPrint, 8, w->tbPrint->Height() / 2);
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_GT(PreparedPageCount(w->vrReport1), 0);
        RealClick(w->tbExit);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(503));
    ASSERT_EQ(User.Pending(), 0);

    // ---- 数据备份恢复: a backup while the second station collects; a restore refused while it is
    // connected, naming it, and done once it left ---------------------------------------------------
    ForceDirectories(Prog() + "bak");
    const String backup = Prog() + "bak/dp20260315.back";
    TMenuItem* entry = FrmMain->mnuTop[0]->Find("数据备份恢复");
    ASSERT_NE(entry, nullptr);
    const size_t toldBefore = MessageTexts().size();
    std::vector<String> beforeRestore;
    User.Form([&](TCustomForm* form) {
        auto* window = dynamic_cast<TFrmDataBack*>(form);
        EXPECT_NE(window, nullptr);
        if (!window) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(window));
        TypeOver(window->edtBackPath, "bak");
        User.Answer(IDYES).Answer(IDOK); // compact (on the server: VACUUM ANALYZE); 数据备份成功！
        RealClick(window->btnBackup);
        EXPECT_TRUE(FileExists(backup));
        WalkShot("server_day_backed_up");

        // 恢复: the access code and the day's file, 是; the second station is still connected.
        User.Input(RestoreAccessCode).File(backup).Answer(IDYES).Answer(IDOK).Answer(IDOK);
        RealClick(window->btnRestore);
        EXPECT_EQ(User.Pending(), 0);
        WalkShot("server_day_restore_refused");

        LetTheStationLeave();
        beforeRestore = ReceiptsOf(dmData->ADOcnn());
        User.Input(RestoreAccessCode).File(backup).Answer(IDYES).Answer(IDNO); // then connect again
        RealClick(window->btnRestore);
        EXPECT_EQ(User.Pending(), 0);
        WalkShot("server_day_restored");
        RealClick(window->btnClose);
        return static_cast<int>(mrNone);
    });
    ASSERT_TRUE(ChooseMenuEntry(entry));
    ASSERT_EQ(User.Pending(), 0);
    const std::vector<String> all = MessageTexts();
    const std::vector<String> told(
        all.begin() + static_cast<std::ptrdiff_t>(std::min(toldBefore, all.size())), all.end());
    ASSERT_EQ(told.size(), 7u);
    EXPECT_EQ(told[0], MsgCompactQuestion);
    EXPECT_EQ(told[1], MsgBackupDone);
    EXPECT_EQ(told[2], MsgRestoreQuestion);
    EXPECT_EQ(told[3].rfind(MsgDatabaseInUse + "\n" + MsgStationsOnDatabase + "\n", 0), 0u) << told[3];
    EXPECT_NE(told[3].find("(" + StationRole), String::npos)
        << "the station still connected is named: " << told[3];
    EXPECT_EQ(told[4], MsgRestoreFailed);
    EXPECT_EQ(told[5], MsgRestoreQuestion);
    EXPECT_EQ(told[6], MsgRestoreRestart);

    // Until the restore the server held the receipts of both stations, each number once.
    std::vector<String> both = StationReceipts();
    both.push_back(prepaid);
    std::sort(both.begin(), both.end());
    EXPECT_EQ(std::set<String>(both.begin(), both.end()).size(), both.size()) << "a number taken twice";
    EXPECT_EQ(beforeRestore, both);
    // The backup is one moment of the day, taken while the second station collected: every
    // receipt in it with its rows paid under it, and the restore put that moment back.
    TADOConnection file;
    OpenFile(file, backup);
    const std::vector<String> backedUp = ReceiptsOf(&file);
    EXPECT_NE(std::find(backedUp.begin(), backedUp.end(), prepaid), backedUp.end());
    EXPECT_TRUE(std::includes(both.begin(), both.end(), backedUp.begin(), backedUp.end()));
    {
        TADOQuery unmatched;
        unmatched.SetConnection(&file);
        unmatched.SQL()->SetText("select count(*) from T_wyFKrec r where r.F_XDnum <> (select count(*) from "
                                 "T_wyFYrec f where f.F_JFcode = r.F_code and f.F_JFflag = true)");
        unmatched.Open();
        EXPECT_EQ(unmatched.Fields()[0]->AsInteger(), 0);
    }
    EXPECT_TRUE(dmData->ADOcnn()->Connected());
    EXPECT_EQ(ReceiptsOf(dmData->ADOcnn()), backedUp);
    EXPECT_EQ(Read("select F_amount from T_PJinfo where F_code = 'P01'"), "49");
}

// The second station of the walk above; runs only when the walk starts it. It collects the fee of
// each of the other estate's houses, at a cashier's pace, and stays connected until the walk tells
// it to leave (or its houses are done and it is told so).
TEST_WHEN_SET(kStationVar, ServerDayStation, CollectsTheOtherEstateUntilToldToLeave) {
    const String folder = std::getenv(kStationVar);
    const String leave = StationFile(folder, "leave");
    TClockOverride clock(kServerDay);
    SetProgramFolder(folder);
    SetShowMessHandler([&folder](const String& text, int) {
        AppendLine(StationFile(folder, "said"), ReplaceStr(text, "\n", " "));
        return 1;
    });
    TdmData dm(nullptr);
    ASSERT_TRUE(OpenDatabaseAsAdmin(dm));
    ASSERT_EQ(dm.ADOcnn()->ConnectionString().rfind("Provider=Orvanta.PostgreSQL;", 0), 0u);
    dm.ReadDecimalPlaces(DecAmount, DecPrice, DecTotal); // as the login reads them
    std::vector<int> houses;
    {
        TADOQuery q;
        q.SetConnection(dm.ADOcnn());
        q.SQL()->SetText("select distinct F_mainID from T_wyFYrec where F_XQname = '" + seed::EstateB +
                         "' and F_JFflag = false order by F_mainID");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            houses.push_back(q.Fields()[0]->AsInteger());
    }
    ASSERT_FALSE(houses.empty());
    for (int house : houses) {
        if (FileExists(leave)) break;
        TADOQuery rows;
        rows.SetConnection(dm.ADOcnn());
        rows.SetLockType(ltBatchOptimistic);
        rows.SQL()->SetText(
            "select * from T_wyFYrec where F_JFflag = false and F_mainID = :house order by F_ID");
        rows.Parameters()->ParamByName("house")->SetValue(house);
        rows.Open();
        TFeeReceipt receipt;
        receipt.HouseId = house;
        receipt.XQname = seed::EstateB;
        receipt.LDcode = rows.FieldByName("F_LDcode")->AsString();
        receipt.FZcode = rows.FieldByName("F_FZcode")->AsString();
        receipt.QFnum = rows.RecordCount();
        for (; !rows.Eof(); rows.Next()) {
            rows.Edit();
            rows.FieldByName("F_JFflag")->SetAsBoolean(true);
            rows.Post();
            ++receipt.XDnum;
            receipt.FKprice += RoundMoney(rows.FieldByName("F_totalPrice")->AsCurrency());
        }
        receipt.QFprice = receipt.FKprice;
        receipt.SKtype = "现  金";
        receipt.SKprice = receipt.YSprice();
        receipt.JFdate = Date();
        String code;
        ASSERT_TRUE(CollectFees(&rows, receipt, code)) << house;
        AppendLine(StationFile(folder, "collected"), code);
        // A cashier's pace: the next house comes a moment later.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    // Connected until told to leave (a walk that never says so has failed; its end says it).
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!FileExists(leave) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dmData = nullptr;
}

} // namespace
