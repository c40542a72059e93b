// A program folder that cannot be written: the settings go to the user's configuration folder
// (read first from then on), the login goes through, and a database folder that cannot be
// written is told before the recovery dialog.
#include "StartupFixture.h"
#include "Unwritable.h"
#include "app/core/AppConfig.h"
#include "app/core/AppStart.h"
#include "app/core/ConfigIni.h"

#include "rtl/FileUtils.h"
#include "rtl/StringList.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ReadOnlyInstall : public Startup {};

// With both paths given and the program's folder writable, the write lands in the first file and
// the second is not even created. The value goes in under "Config" and is read back under
// "config", so the case of a section name does not matter.
TEST_F(ReadOnlyInstall, WritesGoBesideTheProgramWhileItsFolderIsWritable) {
    TConfigIni ini(ConfigFilePath(), UserConfigFilePath());
    ini.WriteString("Config", "CurOperName", "admin");
    EXPECT_EQ(TIniFile(ConfigFilePath()).ReadString("config", "CurOperName", ""), "admin");
    EXPECT_FALSE(FileExists(UserConfigFilePath()));
}

// The lookup goes key by key, not file by file: ds stands in both files and the user's value wins,
// while ibak stands only beside the program and is still found there.
TEST_F(ReadOnlyInstall, TheUsersFileIsReadFirstForTheKeysItHolds) {
    TIniFile(ConfigFilePath()).WriteString("config", "ds", "shared/");
    TIniFile(ConfigFilePath()).WriteString("config", "ibak", "2");
    ASSERT_TRUE(ForceDirectories(ExtractFilePath(UserConfigFilePath())));
    TIniFile(UserConfigFilePath()).WriteString("config", "ds", "own/");
    TConfigIni ini(ConfigFilePath(), UserConfigFilePath());
    EXPECT_EQ(ini.ReadString("config", "ds", ""), "own/");
    EXPECT_EQ(ini.ReadInteger("config", "ibak", 0), 2);
    // Once the user's file is there, it takes the writes.
    ini.WriteString("config", "ibak", "3");
    // The program's folder is writable here, so it is the presence of the user's file, not a
    // failed write, that sends the new value there: the program's file keeps 2 while the merged
    // read gives 3.
    EXPECT_EQ(TIniFile(ConfigFilePath()).ReadString("config", "ibak", ""), "2");
    EXPECT_EQ(ini.ReadInteger("config", "ibak", 0), 3);
    TStringList values;
    ini.ReadSectionValues("config", values);
    // Each key comes once although both files now hold both of them: two lines, not four, each
    // with the user's value.
    ASSERT_EQ(values.Count(), 2);
    EXPECT_EQ(values[0], "ds=own/");
    EXPECT_EQ(values[1], "ibak=3");
}

TEST_F(ReadOnlyInstall, LoginWorksAndTheOperatorLandsInTheUsersFile) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    // The settings file has to hold its key before it and its folder are closed to writing below.
    TIniFile(ConfigFilePath()).WriteString("config", "ibak", "0");
    // The file is closed as well as the folder, since on POSIX a writable file can still be
    // changed inside a folder that takes no new entries.
    TUnwritable file(ConfigFilePath());
    TUnwritable folder(Prog());
    ASSERT_TRUE(folder.Done()) << folder.Problem();
    ASSERT_FALSE(DirectoryWritable(Prog()));
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    EXPECT_EQ(OperName, "admin");
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(TIniFile(UserConfigFilePath()).ReadString("Config", "CurOperName", ""), "admin");
    // The empty default coming back shows that the name did not reach the program's own file as
    // well.
    EXPECT_EQ(TIniFile(ConfigFilePath()).ReadString("Config", "CurOperName", ""), "");
    // The next login offers the name remembered in the user's file.
    TfrmOperLogin login(nullptr);
    login.PrepareLogin();
    EXPECT_EQ(login.cbbOperName->Text(), "admin");
}

// Here the folder still takes writes and only the file refuses them. A writer that renamed a new
// file over the old one would need no more than the folder's permission, so both the text and the
// mode are compared afterwards.
TEST_F(ReadOnlyInstall, AConfigFileMarkedReadOnlyStaysAsItIsAndTheOperatorGoesToTheUsersFile) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    const std::string kept = "; the office's own settings\n[config]\nibak=0\n";
    TempDir::WriteAll(ConfigFilePath(), kept);
    ASSERT_EQ(::chmod(ConfigFilePath().c_str(), 0444), 0); // in a folder that can be written
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    EXPECT_EQ(OperName, "admin");
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(TempDir::ReadAll(ConfigFilePath()), kept);
    struct stat info {};
    ASSERT_EQ(::stat(ConfigFilePath().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions alone
    // to compare with 0444.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(TIniFile(UserConfigFilePath()).ReadString("Config", "CurOperName", ""), "admin");
    TfrmOperLogin login(nullptr);
    login.PrepareLogin();
    EXPECT_EQ(login.cbbOperName->Text(), "admin");
}

TEST_F(ReadOnlyInstall, ASettingsFileThatCannotBeWrittenAnywhereDoesNotBlockTheLogin) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    ASSERT_TRUE(ForceDirectories(ExtractFilePath(UserConfigFilePath())));
    // The user's file exists, with an empty name, before its folder is closed, so neither place
    // can take the operator's name at the login.
    TIniFile(UserConfigFilePath()).WriteString("Config", "CurOperName", "");
    TUnwritable user(ExtractFileDir(UserConfigFilePath()));
    TUnwritable file(ConfigFilePath());
    TUnwritable folder(Prog());
    ASSERT_TRUE(folder.Done()) << folder.Problem();
    ASSERT_TRUE(user.Done()) << user.Problem();
    ASSERT_FALSE(DirectoryWritable(Prog()));
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    EXPECT_EQ(OperName, "admin");
    EXPECT_TRUE(MessageTexts().empty());
    // A direct write still throws, so the login above went through in spite of the settings being
    // closed, not because a write had found some place.
    EXPECT_THROW(IniFile->WriteString("Config", "CurOperName", "x"), EIniFileException);
}

TEST_F(ReadOnlyInstall, ADatabaseFolderThatCannotBeWrittenIsToldBeforeTheRecoveryDialog) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "db/"));
    TUnwritable data(Prog() + "data");
    ASSERT_TRUE(data.Done()) << data.Problem();
    ASSERT_FALSE(DirectoryWritable(Prog() + "data"));
    // The replies stand in the order the start asks for them: the message about the folder, the
    // file dialog, then the login form.
    User.Answer(mrOk).File(Prog() + "db/wuyegl.mdb").Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    ASSERT_GE(User.Requests().size(), 2u);
    EXPECT_EQ(User.Requests()[0].Kind, TInteractionKind::MessageBox);
    EXPECT_EQ(User.Requests()[0].Text, MsgFolderNotWritable + "\n" + Prog() + "data");
    EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::OpenFile);
    EXPECT_EQ(User.Requests()[1].Caption, "连接网络数据库");
    // ds takes the folder of the picked file, with its trailing slash: picking db/wuyegl.mdb
    // stores db/ under the program's folder.
    EXPECT_EQ(IniFile->ReadString("config", "ds", ""), Prog() + "db/");
}

} // namespace
