// The recovery of the start-up when the database does not open: the user is told why a file was
// refused before the file dialog asks again.
#include "DamagedDatabase.h"
#include "StartupFixture.h"
#include "Unwritable.h"
#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/AppStart.h"

#include "db/ADODB.h"
#include "db/SqliteDatabase.h"
#include "rtl/FileUtils.h"

namespace {

class Recovery : public Startup {};

TEST_F(Recovery, AFileThatIsNoDatabaseOfTheProgramIsToldBeforeTheDialogAsksAgain) {
    const struct {
        const char* name;
        std::function<void(const String& file)> make;
        String told;
    } cases[] = {
        {"empty file", [](const String& file) { TempDir::WriteAll(file, ""); }, MsgNotValidDatabase},
        {"foreign file",
         [](const String& file) {
             TempDir::WriteAll(file, std::string("\0\1\0\0Standard Jet DB\0", 20) + "x");
         },
         MsgNotValidDatabase},
        {"another password", [](const String& file) { TADOConnection::CreateDatabase(file, "other"); },
         MsgNotValidDatabase},
        {"no wuyegl.mdb in the folder",
         [](const String& file) { TempDir::WriteAll(ExtractFilePath(file) + "other.mdb", ""); },
         MsgNoDatabaseInFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const String folder = Prog() + "picked " + c.name + "/";
        ASSERT_TRUE(ForceDirectories(folder));
        c.make(folder + "wuyegl.mdb");
        const String picked =
            FileExists(folder + "wuyegl.mdb") ? folder + "wuyegl.mdb" : folder + "other.mdb";
        User.Clear();
        User.File(picked).Answer(IDOK).Cancel();
        EXPECT_FALSE(StartOrvanta());
        ASSERT_EQ(User.Requests().size(), 3u);
        EXPECT_EQ(User.Requests()[0].Kind, TInteractionKind::OpenFile); // nothing in data/: asked at once
        EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::MessageBox);
        const String told = User.Requests()[1].Text;
        EXPECT_EQ(told.rfind(c.told + "\n", 0), 0u) << told;
        EXPECT_NE(told.find(ExcludeTrailingPathDelimiter(folder)), String::npos) << told;
        EXPECT_EQ(User.Requests()[2].Kind, TInteractionKind::OpenFile);
        // The folder picked stays in ds, so the next start tries it (and tells it) first.
        EXPECT_EQ(TIniFile(ConfigFilePath()).ReadString("config", "ds", ""), folder);
        TIniFile(ConfigFilePath()).DeleteKey("config", "ds");
    }
}

TEST_F(Recovery, AConfiguredDatabaseThatDoesNotOpenIsToldAtTheFirstTry) {
    ASSERT_TRUE(ForceDirectories(Prog() + "data"));
    TempDir::WriteAll(Prog() + "data/wuyegl.mdb", "");
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "db/"));
    User.Answer(IDOK).File(Prog() + "db/wuyegl.mdb").Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    ASSERT_GE(User.Requests().size(), 2u);
    EXPECT_EQ(User.Requests()[0].Kind, TInteractionKind::MessageBox);
    // Why in the program's words; the engine's own text behind 详细信息.
    EXPECT_EQ(User.Requests()[0].Text.rfind(MsgNotValidDatabase + "\n" + Prog() + "data/wuyegl.mdb", 0), 0u)
        << User.Requests()[0].Text;
    EXPECT_FALSE(User.Requests()[0].Details.empty());
    EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::OpenFile);
    EXPECT_EQ(OperName, "admin");
}

// A database another program holds locked is the right file: the user is told it is locked (not
// that it is no database) and may try again; no other file is asked for.
TEST_F(Recovery, ADatabaseAnotherProgramHoldsIsSaidToBeLockedAndTriedAgain) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    const String file = Prog() + "data/wuyegl.mdb";
    for (int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        auto holder = std::make_unique<TSqliteDatabase>();
        holder->Open(file, DatabasePassword);
        holder->ExecuteSql("PRAGMA locking_mode=EXCLUSIVE");
        holder->ExecuteSql("UPDATE SysInfo SET F_Mem = F_Mem"); // the lock stays after the write
        std::vector<std::pair<String, int>> told;
        SetShowMessHandler([&](const String& text, int kind) {
            told.emplace_back(text, kind);
            if (kind == 1 && answer == 1) holder.reset(); // the other program ends
            return kind == 1 ? answer : 1;
        });
        int asked = 0;
        TdmData dm(nullptr);
        dm.AskDatabaseFile = [&] {
            ++asked;
            return String();
        };
        EXPECT_EQ(dm.DataModuleCreate(), answer == 1);
        EXPECT_EQ(asked, 0);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, MsgDatabaseNotOpened + "\n" + file + "\n" + MsgCauseLocked + "\n\n" + MsgRetryQuestion);
        EXPECT_EQ(told[0].second, 1);
        EXPECT_EQ(told[0].first.find(MsgNotValidDatabase), String::npos);
    }
}

// A database file the user may not write (in a folder that may be written) opens for reading:
// the user is told so at once, in one message, and the program goes on; a save then names the
// read-only file as its cause.
TEST_F(Recovery, ADatabaseFileThatCannotBeWrittenIsToldWhenItOpens) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    const String file = Prog() + "data/wuyegl.mdb";
    TUnwritable unwritable(file);
    ASSERT_TRUE(unwritable.Done()) << unwritable.Problem();
    std::vector<std::pair<String, int>> told;
    SetShowMessHandler([&](const String& text, int kind) {
        told.emplace_back(text, kind);
        return 1;
    });
    TdmData dm(nullptr);
    dm.AskDatabaseFile = [] { return String(); };
    ASSERT_TRUE(dm.DataModuleCreate());
    EXPECT_EQ(told, (std::vector<std::pair<String, int>>{{MsgDatabaseReadOnly + "\n" + file, 2}}));
    EXPECT_EQ(dm.GetString("select F_Name from OperList"), "admin");
    told.clear();
    EXPECT_FALSE(dm.RunSQL("update SysInfo set F_Mem = 'x'"));
    EXPECT_EQ(told, (std::vector<std::pair<String, int>>{{"操作失败：" + MsgCauseReadOnly, 3}}));
}

// A database with a damaged page opens, and the user is told at once.
TEST_F(Recovery, ADatabaseWithADamagedPageIsToldWhenItOpens) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    const String file = Prog() + "data/wuyegl.mdb";
    ASSERT_TRUE(DamageTablePage(file, DatabasePassword, "T_FCinfo"));
    std::vector<std::pair<String, int>> told;
    String found;
    SetShowMessHandler([&](const String& text, int kind, const TMessParts& parts) {
        told.emplace_back(text, kind);
        found = parts.Details;
        return 1;
    });
    TdmData dm(nullptr);
    dm.AskDatabaseFile = [] { return String(); };
    EXPECT_TRUE(dm.DataModuleCreate());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, MsgDatabaseDamaged + "\n" + file);
    EXPECT_FALSE(found.empty()) << "what the check found, behind 详细信息";
    EXPECT_EQ(told[0].second, 2);
    // A sound database opens without a word.
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "sound/"));
    TIniFile(ConfigFilePath()).WriteString("config", "ds", Prog() + "sound/");
    told.clear();
    TdmData sound(nullptr);
    EXPECT_TRUE(sound.DataModuleCreate());
    EXPECT_TRUE(told.empty());
}

} // namespace
