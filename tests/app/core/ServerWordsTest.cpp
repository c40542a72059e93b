// What a station is told, in the program's words, where the database refused or the server went
// away: a text holding the character 0 names its field, on either engine; a backup the server cut
// says the server went away and leaves no file behind; a server database of another locale or
// encoding is refused in Chinese, naming which, with the commands of the server's set-up whole.
#include "StartupFixture.h"
#include "TempDir.h"
#include "app/RegisterSeed.h"
#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/AppStart.h"
#include "app/core/ConfigIni.h"
#include "app/core/DataBackup.h"
#include "app/core/DataDm.h"
#include "app/core/ServerDatabase.h"
#include "platform/db/ServerMachineCommands.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DbEngine.h"
#include "db/Field.h"
#include "db/ServerConnInfo.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StrUtils.h"

#include <string>
#include <unistd.h>

namespace {

const String kNul("a\0b", 3);

class TextNul : public OnEngines<AppFixture> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ConnectDatabase();
    }
    // What saving a new estate with the memo fails with, as the station tells it.
    String SaveTold(const std::function<void(TADOQuery&)>& prepare) {
        TADOQuery q;
        q.SetConnection(Dm->ADOcnn());
        q.SQL()->SetText("select * from T_XQinfo");
        q.Open();
        if (prepare) prepare(q);
        q.Append();
        q.FieldByName("F_name")->SetAsString("甲小区");
        q.FieldByName("F_mem1")->SetAsString(kNul);
        try {
            q.Post();
        } catch (const Exception& e) {
            q.Cancel();
            return FailureText(SaveFailure, e);
        }
        ADD_FAILURE() << "saved";
        return String();
    }
};

TEST_P(TextNul, ATextHoldingTheCharacter0IsRefusedNamingItsField) {
    const String refused = " 中的文字含有字符 0（第 2 个字符），数据库不能保存这样的文字，请删去这个字符！";
    EXPECT_EQ(SaveTold(nullptr), "保存失败：字段 F_mem1" + refused);
    // Shown in a grid under a title of its own, the field is named by it too.
    EXPECT_EQ(SaveTold([](TADOQuery& q) { q.FieldByName("F_mem1")->SetDisplayLabel("备注"); }),
              "保存失败：“备注”（字段 F_mem1）" + refused);
    // A value of a statement's condition.
    TADOQuery q;
    q.SetConnection(Dm->ADOcnn());
    q.SQL()->SetText("update T_XQinfo set F_address = 'x' where F_name = :name");
    q.Parameters()->ParamByName("name")->SetValue(kNul);
    try {
        q.ExecSQL();
        ADD_FAILURE() << "run";
    } catch (const Exception& e) {
        EXPECT_EQ(FailureText(SaveFailure, e), "保存失败：查询条件 name" + refused);
    }
    EXPECT_EQ(Rows("select count(*) from T_XQinfo where F_name = '甲小区'"), std::vector<String>{"0"});
}

ORV_APP_ON_BOTH_ENGINES(TextNul);

// 数据备份 on a station whose session the server ends while the backup reads it: told that the
// server went away and that nothing was written; no file, whole or half, is left in the folder
// (the day's earlier backup stays as it was), and the next backup writes the day's file.
class ServerBackupCut : public AppFixture {
protected:
    TSqlEngine Engine() const override { return TSqlEngine::PostgreSql; }
    void SetUp() override {
        AppFixture::SetUp();
        delete dmData;
        ConnectServer();
        dmData = Dm.get();
        seed::SeedRegisters(Dm->ADOcnn(), 30);
        IniFile = OpenConfigIni();
        ForceDirectories(Prog() + "bak");
    }
    void TearDown() override {
        TDbEngine::SetStatementObserver(nullptr);
        dmData = nullptr;
        AppFixture::TearDown();
    }
    // Ends the station's session before the backup reads the houses.
    void EndSessionAtTheHouses() {
        const String connInfo = ServerDatabase->ConnInfo();
        TDbEngine::SetStatementObserver([connInfo, ended = false](const String& sql) mutable {
            if (ended || LowerCase(sql).find("t_fcinfo") == String::npos || LowerCase(sql).find("limit") == String::npos)
                return;
            ended = true;
            TPgTestServer::Psql(connInfo, "select pg_terminate_backend(pid, 10000) from pg_stat_activity where "
                                          "datname = current_database() and pid <> pg_backend_pid();");
        });
    }
    TClockOverride Clock{EncodeDate(2026, 12, 14) + EncodeTime(9, 30, 0, 0)};
};

TEST_F(ServerBackupCut, ABackupTheServerCutSaysSoAndLeavesNoFile) {
    const String folder = Prog() + "bak";
    EndSessionAtTheHouses();
    EXPECT_FALSE(BackupDatabase("bak"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, MsgBackupFailed + "\n" + MsgBackupServerLost);
    EXPECT_EQ(Messages[0].second, 3);
    EXPECT_TRUE(FindFiles(folder).empty()) << FindFiles(folder)[0];

    // The day's earlier backup stays, and is said to.
    TDbEngine::SetStatementObserver(nullptr);
    Messages.clear();
    Answer = 2; // compact: no
    ASSERT_TRUE(BackupDatabase("bak")) << (Messages.empty() ? String() : Messages[0].first);
    const String file = folder + "/dp20261214.back";
    const String earlier = TempDir::ReadAll(file);
    Messages.clear();
    Answer = 1; // overwrite: yes
    EndSessionAtTheHouses();
    EXPECT_FALSE(BackupDatabase("bak"));
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].first, MsgBackupFailed + "\n" + MsgBackupServerLost + MsgBackupEarlierKept);
    EXPECT_EQ(FindFiles(folder), std::vector<String>{"dp20261214.back"});
    EXPECT_EQ(TempDir::ReadAll(file), earlier);
}

// A server database made under the server's own locale (an office's server set up in Chinese), or
// in an encoding that keeps no Chinese text, is refused at the station's start in Chinese, every
// line to the last: the heading naming what is wrong, the server, the cause (the encoding as
// itself, not as a locale that compares é and É), the question, what to do; the commands of the
// server's set-up each whole on a line of their own, to be copied; no English anywhere.
class ServerLocaleStation : public Startup {
protected:
    void TearDown() override {
        Startup::TearDown();
        delete dmData;
    }
};

TEST_F(ServerLocaleStation, ADatabaseOfAnotherLocaleOrEncodingIsRefusedInChineseWithTheCommandsWhole) {
    TPgTestServer plain(AppTestServer().ConnInfo());
    const TPgTestDatabase icu = plain.NewDatabaseWith("LOCALE_PROVIDER icu ICU_LOCALE 'zh-CN' LOCALE 'C'");
    // The tests' databases are made in UTF-8: this one as an office would make it by hand.
    const TPgTestDatabase latin1(plain, "orv_latin1_" + std::to_string(::getpid()));
    TPgTestServer::Psql(plain.ConnInfoOf("postgres"),
                        "create database \"" + latin1.Name() +
                            "\" template template0 encoding 'LATIN1' locale 'C';");
    const String owner = ConnInfoKeyword(icu.ConnInfo(), "user");
    const struct {
        const char* Name;
        const TPgTestDatabase& Database;
        String Heading, Cause;
    } cases[] = {
        {"an ICU locale", icu, MsgServerLocale,
         "原因：服务器上的数据库 " + icu.Name() +
             " 是用ICU 区域设置 zh-CN 建立的，服务器会按它比较和排列文字（é 会找到 "
             "É，列表的顺序也与本机数据库文件不同）。"
             "本程序需要用 UTF-8 编码、C 区域设置建立的数据库。"},
        {"the encoding LATIN1", latin1, MsgServerEncoding,
         "原因：服务器上的数据库 " + latin1.Name() +
             " 是用字符编码 LATIN1 建立的，这种编码不能保存中文。本程序需要用 UTF-8 编码、C "
             "区域设置建立的数据库。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, c.Database.ConnInfo());
        User.Clear();
        User.Answer(IDNO).Cancel(); // a local file instead: none picked
        EXPECT_FALSE(StartOrvanta());
        const std::vector<TInteractionRequest> boxes = MessageRequests();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text,
                  c.Heading + "\n" + ReadServerConnInfo(c.Database.ConnInfo()).Place + "\n" + c.Cause +
                      "\n\n" + MsgServerRetryQuestion +
                      "\n\n要改正，请先关闭各工作站上的本程序，再在数据库服务器上以 root 身份执行下面的命令，"
                      "然后用 orvanta-newdb --server 在新数据库中建立本程序的数据库（或加 --from "
                      "迁移数据库文件）：");
        EXPECT_EQ(boxes[0].Commands,
                  "runuser -u postgres -- dropdb " + c.Database.Name() +
                      "\nrunuser -u postgres -- createdb --owner=" + owner +
                      " --template=template0 --encoding=UTF8 --locale-provider=libc --locale=C " +
                      c.Database.Name());
        EXPECT_EQ(boxes[0].Details, "");
        delete dmData;
        Application()->ResetTerminated();
    }
}

} // namespace
