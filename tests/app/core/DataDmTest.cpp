/*
 * Drives the data module against database files on disk: what a new database holds, how the module
 * finds and opens its file, and how its statement helpers behave when they succeed and when they
 * fail. Most tests call Connect first and then work through Dm, while the tests of the connection
 * itself build their own TdmData and script the answers of the file dialog. A guarded failure is
 * judged by two things together, the neutral value returned and the texts collected in Messages,
 * so an empty list is the proof of silence. The three fixture names are aliases of one class and
 * only group the tests by subject.
 */
#include "AppFixture.h"
#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/CodeNumbering.h"

#include "db/ADODB.h"
#include "db/SqliteDatabase.h"
#include "gui/StdCtrls.h"

#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

#include <functional>

namespace {

using DefaultDatabase = AppFixture;

TEST_F(DefaultDatabase, HoldsTheRowsTheSystemExpects) {
    Connect();
    // Rows joins the fields of a row with a bar, so this one reads as the name admin, an empty
    // password, a false F_Flag and an F_XQflag of 0.
    EXPECT_EQ(Rows("select F_Name, F_PassWord, F_Flag, F_XQflag from OperList"),
              std::vector<String>{"admin||False|0"});
    EXPECT_EQ(Dm->GetInteger("select count(*) from Limits where F_flag = true"), 34);
    EXPECT_EQ(Dm->GetString("select F_name from Limits where F_code = '209'"), "选项...");
    EXPECT_EQ(Rows("select F_iAmount, F_iPrice, F_iTotal from SysInfo"), std::vector<String>{"2|2|2"});
    EXPECT_EQ(Dm->GetString("select F_buildDate from SysInfo"), "1900-08-14");
    EXPECT_EQ(
        Dm->GetInteger("select count(*) from cfg_import where F_tablename = 'T_FCinfo' and F_iFlag = 1"), 32);
    EXPECT_EQ(Dm->GetInteger("select count(*) from cfg_Grid where F_name = 'fcinfogl'"), 32);
    EXPECT_EQ(Dm->GetInteger("select count(*) from LogRec"), 0);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(DefaultDatabase, FeeRowsInsertedWithoutFlagsAreUnpaidLedgerRows) {
    Connect();
    // Neither flag is named here, so the row is counted below only if both got real default
    // values: a null would match neither "= false" nor "= 0".
    ASSERT_TRUE(Dm->RunSQL("insert into T_wyFYrec (F_mainID, F_SFname) values (1, 'x')"));
    EXPECT_EQ(Dm->GetInteger("select count(*) from T_wyFYrec where F_JFflag = false and F_GTflag = 0"), 1);
}

TEST_F(DefaultDatabase, AnExistingDatabaseIsNeverTouched) {
    Connect();
    ASSERT_TRUE(Dm->RunSQL("insert into t_code (F_Name, F_type) values ('mine', 'area')"));
    // The module is released first so that the creation meets a closed file. It must return false
    // and leave the row "mine" in place, which the reopened module then reads back.
    Dm.reset();
    EXPECT_FALSE(CreateDefaultDatabase(Prog() + "data/"));
    Dm = std::make_unique<TdmData>(nullptr);
    ASSERT_TRUE(Dm->DataModuleCreate());
    EXPECT_EQ(Dm->GetString("select F_Name from t_code where F_type = 'area'"), "mine");
}

TEST_F(DefaultDatabase, TheDatabaseNeedsItsPassword) {
    Connect();
    Dm.reset();
    // A bare connection lets the test supply a password of its own, and its Open throws to the
    // caller instead of turning the failure into a message.
    TADOConnection cnn;
    cnn.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Prog() +
                            "data/wuyegl.mdb;Jet OLEDB:Database Password=wrong");
    EXPECT_THROW(cnn.Open(), Exception);
}

using Connection = AppFixture;

TEST_F(Connection, AMissingDatabaseAsksForTheFileAndCancelGivesUp) {
    TdmData dm(nullptr);
    int asked = 0;
    dm.AskDatabaseFile = [&] {
        ++asked;
        // Empty text stands for a cancelled dialog. It must end the search after this one
        // question; a path that fails to open makes the module ask again, as the next test shows.
        return String();
    };
    EXPECT_FALSE(dm.DataModuleCreate());
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(asked, 1);
    // The fixture's ini object goes before the file is read through a fresh one, so the check
    // rests on what the file holds.
    IniFile.reset();
    TIniFile ini(ConfigFilePath());
    EXPECT_FALSE(ini.ValueExists("config", "ds")); // cancelling leaves ds as it was
}

TEST_F(Connection, ThePickedFoldersDatabaseIsOpenedAndRemembered) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "elsewhere/"));
    // The stored folder has no database, which is what makes the module ask at all.
    TIniFile(ConfigFilePath()).WriteString("config", "ds", Prog() + "nowhere");
    TdmData dm(nullptr);
    // The first pick fails. The second names other.mdb, yet the database of that folder is opened
    // and only the folder is stored in ds, so the picked file name itself does not matter.
    std::vector<String> answers = {Prog() + "missing/wuyegl.mdb", Prog() + "elsewhere/other.mdb"};
    std::vector<String> statuses;
    dm.Status = [&](const String& s) { statuses.push_back(s); };
    dm.AskDatabaseFile = [&] {
        // Each question takes the next answer, so the list must hold as many answers as the module
        // asks for.
        String a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    ASSERT_TRUE(dm.DataModuleCreate());
    EXPECT_TRUE(answers.empty()); // the first pick failed too, so the dialog came back
    EXPECT_EQ(TIniFile(ConfigFilePath()).ReadString("config", "ds", ""), Prog() + "elsewhere/");
    EXPECT_EQ(statuses.back(), "连接成功，正在登录 ...");
}

TEST_F(Connection, DsWithoutTrailingSeparatorOrWithBackslashesStillConnects) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "db/"));
    // All three spellings must lead to the one folder db under Prog(): a full path without its
    // last separator, a relative name, and a relative name ending in a backslash. The setting is
    // written before each module is built.
    for (const String& ds : std::vector<String>{Prog() + "db", "db", "db\\"}) {
        TIniFile(ConfigFilePath()).WriteString("config", "ds", ds);
        TdmData dm(nullptr);
        EXPECT_TRUE(dm.DataModuleCreate()) << ds;
    }
}

using Operations = AppFixture;

// A statement of its own mistake (a table that is not there): the operation's heading and the
// table named in the program's words, the database's text behind 详细信息; the connection is not
// blamed.
TEST_F(Operations, GuardedOperationsShowTheirMessageAndReturnNeutralValues) {
    Connect();
    EXPECT_FALSE(Dm->RunSQL("update NoTable set x = 1"));
    EXPECT_EQ(Dm->GetString("select nothing from NoTable"), "");
    EXPECT_EQ(Dm->GetFloat("select nothing from NoTable"), 0.0);
    EXPECT_EQ(Dm->GetInteger("select nothing from NoTable"), 0);
    // OpenSQL works on the caller's query, which must be left closed when the statement fails.
    TADOQuery q;
    q.SetConnection(Dm->ADOcnn());
    EXPECT_FALSE(Dm->OpenSQL("select * from NoTable", &q));
    EXPECT_FALSE(q.Active());
    // Each message: the heading and the statement's mistake (a missing table; "nothing", a word the
    // file keeps for itself); the database's own text is the box's details.
    const String noTable = MsgCauseTableNotFound("NoTable"), nothing = MsgCauseSyntaxError("nothing");
    // The messages stand in the order of the calls. The three scalar reads blame the word
    // "nothing" although the table is missing too, because the statement fails on its grammar
    // before a table is looked up. OpenSQL has a heading of its own.
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"操作失败：" + noTable, 3},
                                                             {"操作失败：" + nothing, 3},
                                                             {"操作失败：" + nothing, 3},
                                                             {"操作失败：" + nothing, 3},
                                                             {"打开失败：" + noTable, 3}}));
    // Only the parts of the latest message are kept, so these details belong to the OpenSQL call.
    EXPECT_EQ(LastMessageParts.Details, "no such table: NoTable");
    Messages.clear();
    EXPECT_FALSE(Dm->DeleteByID("NoTable", 1));
    EXPECT_EQ(Messages,
              (std::vector<std::pair<String, int>>{{"删除失败：" + MsgCauseTableNotFound("NoTable"), 3}}));
    EXPECT_EQ(LastMessageParts.Details, "no such table: NoTable");
}

// A function the database does not have is refused before anything runs, in the program's words,
// named as the statement wrote it: one the engines have of their own too, and one only the server has.
TEST_F(Operations, AFunctionTheDatabaseLacksIsNamedInTheProgramsWords) {
    Connect();
    EXPECT_EQ(Dm->GetString("select Str(F_ID) from t_code"), "");
    EXPECT_FALSE(Dm->RunSQL("update t_code set F_Name = 'x' where set_config('search_path', 'pg_temp', 1 = 0) = ''"));
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{
                            {"操作失败：表达式中的函数“Str”未定义，数据库不能执行这个语句！", 3},
                            {"操作失败：表达式中的函数“set_config”未定义，数据库不能执行这个语句！", 3}}));
}

// Each operation's message names the cause first, and blames the connection only when the
// database file could not be reached: a lock of another program is a lock, a file gone since the
// connection was closed (by a compaction) is the connection.
TEST_F(Operations, GuardedOperationsBlameTheConnectionOnlyWhenItFailed) {
    Connect();
    TADOQuery q;
    q.SetConnection(Dm->ADOcnn());
    // The first lines of the messages of an insert, an opening and a deletion.
    const auto firstLines = [&] {
        // Clearing here lets each use of the lambda report its own three messages and none from
        // earlier steps.
        Messages.clear();
        EXPECT_FALSE(Dm->RunSQL("insert into t_code (F_Name, F_type) values ('x', 'area')"));
        EXPECT_FALSE(Dm->OpenSQL("select * from t_code", &q));
        EXPECT_FALSE(Dm->DeleteByID("t_code", 1));
        std::vector<String> lines;
        for (const auto& [text, kind] : Messages) {
            EXPECT_EQ(kind, 3);
            // Text without a line break is kept whole, since find then gives npos and substr runs
            // to the end.
            lines.push_back(text.substr(0, text.find('\n')));
        }
        return lines;
    };
    {
        // Another program writes the file and holds its write lock; reading goes on.
        TSqliteDatabase other;
        other.Open(Prog() + "data/wuyegl.mdb", DatabasePassword);
        // BEGIN IMMEDIATE takes SQLite's write lock at once and still lets others read. The
        // transaction is never committed; the lock goes when "other" leaves the block, and the
        // insert at the end of the test depends on that.
        other.ExecuteSql("BEGIN IMMEDIATE");
        other.ExecuteSql("UPDATE SysInfo SET F_Mem = F_Mem");
        // With a wait of 50 ms the refused insert and deletion fail quickly; at the 8000 ms set
        // again below, each would hold the test up for seconds.
        Dm->ADOcnn()->Database().SetBusyTimeout(50);
        Messages.clear();
        EXPECT_FALSE(Dm->RunSQL("insert into t_code (F_Name, F_type) values ('x', 'area')"));
        EXPECT_TRUE(Dm->OpenSQL("select * from t_code", &q));
        EXPECT_FALSE(Dm->DeleteByID("t_code", 1));
        // Two messages for three calls: the read between them succeeded and showed nothing.
        EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"操作失败：" + MsgCauseLocked, 3},
                                                                 {"删除失败：" + MsgCauseLocked, 3}}));
        Dm->ADOcnn()->Database().SetBusyTimeout(8000);
    }
    // The connection has to be closed before the file is moved, so that the next operation must
    // open it again and finds the file gone.
    Dm->ADOcnn()->Close();
    ASSERT_TRUE(RenameFile(Prog() + "data/wuyegl.mdb", Prog() + "data/away.mdb"));
    EXPECT_EQ(firstLines(), (std::vector<String>{MsgOperationFailed, MsgOpenFailed, MsgDeleteFailed}));
    ASSERT_TRUE(RenameFile(Prog() + "data/away.mdb", Prog() + "data/wuyegl.mdb"));
    Messages.clear();
    // Nothing reconnects by hand: once the file is back, the insert opens the connection itself.
    EXPECT_TRUE(Dm->RunSQL("insert into t_code (F_Name, F_type) values ('x', 'area')"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Operations, ScalarsOfNoRowOrNullAreEmptyAndShowNothing) {
    Connect();
    EXPECT_EQ(Dm->GetString("select F_Name from OperList where F_Name = 'nobody'"), "");
    // An aggregate over an empty table still returns one row, holding null, so this covers the
    // null case and the line above covers the case of no row.
    EXPECT_EQ(Dm->GetInteger("select max(F_ID) from T_XQinfo"), 0);
    EXPECT_TRUE(Dm->DeleteByID("T_XQinfo", 12345)); // no such row: still a success
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Operations, FillComboSkipsBlankValuesAndKeepsTheOthersAsRead) {
    Connect();
    for (const char* v : {"A", "", "  ", "B "})
        ASSERT_TRUE(Dm->RunSQL(String("insert into t_code (F_Name, F_type) values ('") + v + "', 'area')"));
    TStringList items;
    items.Add("old");
    // The filter says 'AREA' while the rows hold 'area', so the comparison has to ignore case for
    // anything to be found.
    Dm->FillCombo("select F_Name from t_code where F_type = 'AREA' order by F_ID", items);
    // Of the four rows the empty one and the one of two spaces are skipped. "old" is gone as well:
    // filling replaces the list and does not add to it.
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items[0], "A");
    EXPECT_EQ(items[1], "B ");
    Dm->FillCombo("select broken from", items); // a failing statement keeps the items
    EXPECT_EQ(items.Count(), 2);
}

TEST_F(Operations, EachOperationRunsOnItsOwnSharedQuery) {
    Connect();
    TStringList items;
    // The shared query an operation runs on; a numbering closes QryTemp and reads its highest code
    // off the statement.
    enum class Runs { OnPub, OnTemp, ClosingTemp };
    // One operation to try: "name" labels a failed check, "on" tells which shared query it may
    // touch, and "statement" is a piece of the SQL expected there afterwards. It is null for the
    // numberings, where no text is compared.
    struct Case {
        const char* name;
        std::function<void()> run;
        Runs on;
        const char* statement;
    };
    const Case cases[] = {
        {"RunSQL", [&] { Dm->RunSQL("update t_code set F_type = F_type"); }, Runs::OnPub, "update t_code"},
        {"DeleteByID", [&] { Dm->DeleteByID("t_code", 7); }, Runs::OnPub, "delete from t_code where F_ID = 7"},
        {"GetString", [&] { Dm->GetString("select 's' as a"); }, Runs::OnTemp, "select 's'"},
        {"GetFloat", [&] { Dm->GetFloat("select 1.5 as a"); }, Runs::OnTemp, "select 1.5"},
        {"GetInteger", [&] { Dm->GetInteger("select 2 as a"); }, Runs::OnTemp, "select 2"},
        {"FillCombo", [&] { Dm->FillCombo("select F_Name from OperList", items); }, Runs::OnTemp, "from OperList"},
        {"WriteLog", [&] { Dm->WriteLog("x"); }, Runs::OnTemp, "insert into LogRec"},
        {"NextCode", [&] { Dm->NextCode("select max(F_code) from T_XQinfo", 3); }, Runs::ClosingTemp, nullptr},
        {"NewDatedCode", [&] { Dm->NewDatedCode("select max(F_code) from T_wyFKrec", "", 3); }, Runs::ClosingTemp,
         nullptr},
    };
    for (const Case& c : cases) {
        // A result left open in either shared query is closed by the next operation on it.
        Dm->QryPub()->SQL()->SetText("select * from OperList");
        Dm->QryPub()->Open();
        Dm->QryTemp()->SQL()->SetText("select * from OperList");
        Dm->QryTemp()->Open();
        c.run();
        // Both queries are checked after each operation, the one it ran on and the one it had to
        // leave alone.
        for (TADOQuery* query : {Dm->QryPub(), Dm->QryTemp()}) {
            const bool used = (c.on == Runs::OnPub && query == Dm->QryPub()) ||
                              (c.on == Runs::OnTemp && query == Dm->QryTemp());
            if (used) {
                EXPECT_NE(query->SQL()->Text().find(c.statement), String::npos) << c.name;
                continue;
            }
            if (c.on == Runs::ClosingTemp && query == Dm->QryTemp()) {
                EXPECT_FALSE(query->Active()) << c.name;
                continue;
            }
            // The other query must keep both its text and its open result; otherwise an operation
            // could close rows that a caller is still reading.
            EXPECT_NE(query->SQL()->Text().find("select * from OperList"), String::npos) << c.name;
            EXPECT_TRUE(query->Active()) << c.name;
        }
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Operations, FillComboLeavesTheTextOfTheBoxAlone) {
    Connect();
    for (const char* v : {"A", "B"})
        ASSERT_TRUE(Dm->RunSQL(String("insert into t_code (F_Name, F_type) values ('") + v + "', 'area')"));
    const String sql = "select F_Name from t_code where F_type = 'area' order by F_ID";
    TComboBox typed(nullptr);
    typed.SetText("typed");
    // FillCombo receives just the list of the box, so replacing the entries must not reach the
    // text the user typed.
    Dm->FillCombo(sql, *typed.Items());
    EXPECT_EQ(typed.Text(), "typed");
    TComboBox empty(nullptr);
    Dm->FillCombo(sql, *empty.Items());
    EXPECT_EQ(empty.Items()->Count(), 2);
    EXPECT_EQ(empty.Text(), ""); // no entry is chosen for the user
    EXPECT_EQ(empty.ItemIndex(), -1);
}

TEST_F(Operations, NumberingReadsTheHighestCode) {
    Connect();
    // The table is empty, so the highest code is null and numbering starts at 1, padded to three
    // digits.
    EXPECT_EQ(Dm->NextCode("Select Max(F_Code) As F_Code from T_XQinfo", 3), "001");
    ASSERT_TRUE(Dm->RunSQL("insert into T_XQinfo (F_code, F_name) values ('009', 'A')"));
    EXPECT_EQ(Dm->NextCode("Select Max(F_Code) As F_Code from T_XQinfo", 3), "010");
    // Dated codes take the day from the clock: the last second of a year still numbers that day.
    const TClockOverride clock(EncodeDateTime(2026, 12, 31, 23, 59, 59, 999));
    const String today = "20261231";
    const String receipts =
        "Select Max(F_code) As F_code from T_wyFKrec where (F_code Like '" + today + "%')";
    EXPECT_EQ(Dm->NewDatedCode(receipts, "", 3), today + "001");
    // Only the three digits after the day count up: 20261231017 is followed by 20261231018.
    ASSERT_TRUE(Dm->RunSQL("insert into T_wyFKrec (F_code) values ('" + today + "017')"));
    EXPECT_EQ(Dm->NewDatedCode(receipts, "", 3), today + "018");
    // 999 is the last code of three digits. The numbering must throw here, because a longer code
    // or a return to 001 would break the width or repeat a number.
    ASSERT_TRUE(Dm->RunSQL("insert into T_XQinfo (F_code, F_name) values ('999', 'B')"));
    EXPECT_THROW(Dm->NextCode("Select Max(F_Code) As F_Code from T_XQinfo", 3), ECodeNumberingError);
    EXPECT_THROW(Dm->NextCode("Select broken from", 3), Exception); // errors reach the caller
}

TEST_F(Operations, WriteLogRecordsTheOperatorDateAndTime) {
    const TClockOverride clock(EncodeDateTime(2026, 12, 31, 23, 59, 59, 999));
    Connect();
    // The quote in the name would end an SQL text literal early if it were not escaped, and the
    // row would be lost without a message.
    OperName = "O'Neil";
    Dm->WriteLog("更换操作员失败！");
    const auto rows = Rows("select F_EmpName, F_OperType, F_OperDate, F_OperTime from LogRec");
    ASSERT_EQ(rows.size(), 1u);
    // "O'Neil" takes positions 0 to 5 and the first bar position 6, so the search from 7 finds the
    // second bar and the cut keeps the first two fields.
    EXPECT_EQ(rows[0].substr(0, rows[0].find('|', 7)), "O'Neil|更换操作员失败！");
    // The 999 milliseconds of the clock are dropped, not rounded up, or the entry would fall into
    // the next year.
    EXPECT_EQ(rows[0], "O'Neil|更换操作员失败！|2026-12-31|23:59:59");
    Dm->ADOcnn()->Execute("drop table LogRec");
    Dm->WriteLog("登录失败！"); // its own failure is ignored
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Operations, RightsComeFromOperLimitThroughLimits) {
    Connect();
    // The operator is granted a right by its name, while HasRight is asked by code; Limits links
    // the two, here 房产住户 with 301.
    ASSERT_TRUE(Dm->RunSQL("insert into OperLimit (F_OperName, F_lmtName) values ('张三', '房产住户')"));
    OperName = "张三";
    EXPECT_TRUE(Dm->HasRight("301"));
    EXPECT_FALSE(Dm->HasRight("201"));
    // Put into the statement unescaped, this name would add a condition that is true for every row
    // and grant the right. It has to be compared as plain text, which matches no operator.
    OperName = "x' or '1'='1";
    EXPECT_FALSE(Dm->HasRight("301"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Operations, AClosedConnectionIsOpenedAgainByTheNextOperation) {
    Connect();
    Dm->ADOcnn()->Close();
    // A failed read would give empty text, so getting "admin" back shows that the connection was
    // really opened again.
    EXPECT_EQ(Dm->GetString("select F_Name from OperList"), "admin");
}

} // namespace
