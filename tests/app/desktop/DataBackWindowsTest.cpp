// The backup window on a real display with a window manager, as a new user on the default
// database: opened from the menu, the folder chooser, a backup into a new folder and a restore of
// it. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "DamagedDatabase.h"
#include "MenuEntry.h"
#include "RealInput.h"
#include "XServer.h"
#include "app/core/StartupFixture.h"

#include "app/core/AppConfig.h"
#include "app/core/AppStart.h"
#include "app/core/DataDm.h"
#include "app/core/DataBackup.h"
#include "app/core/uDlgSelectPath.h"
#include "app/core/uFrmDataBack.h"

#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Menus.h"
#include "gui/Screenshot.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"

namespace {

// Adds nothing to Startup; it only gives these tests a suite name of their own.
class DataBackWindows : public Startup {
protected:
};

TEST_F(DataBackWindows, BackupFolderChooserAndRestoreFromTheMenu) {
    // The backup file is named after the day, so the clock is fixed to make it dp20261214.back on
    // whatever day the test runs.
    TClockOverride clock(EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0));
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    // Only archive/2026 is made. Its subfolder "new" is left out on purpose, so that the backup
    // has to ask whether to create it.
    ForceDirectories(Prog() + "archive/2026");
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    FrmMain->Show();
    ASSERT_TRUE(AwaitWindow(FrmMain));
    // This row is the marker: it is saved in the backup, deleted afterwards, and must be back
    // after the restore.
    dmData->ADOcnn()->Execute("insert into T_XQinfo (F_code, F_name) values ('001', '阳光小区')");

    TMenuItem* item = FrmMain->mnuTop[0]->Find("数据备份恢复");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->Enabled());
    const String folder = Prog() + "archive";
    const String backup = folder + "/2026/new/dp20261214.back";
    // Queued first because the backup window opens first; the chooser's handler, queued next, is
    // played inside the click on btnSelectPath.
    User.Form([&](TCustomForm* form) {
        auto* window = dynamic_cast<TFrmDataBack*>(form);
        EXPECT_NE(window, nullptr);
        if (!window) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(window));
        EXPECT_EQ(WindowTitle(WindowSystemId(window)), "数据备份及恢复");
        window->edtBackPath->SetText(folder);
        AwaitScreenAtRest();
        SaveScreenAsPng(ScreenshotFolder() + "databack.png");
        RealClick(window->btnSelectPath);
        EXPECT_EQ(window->edtBackPath->Text(), folder + "/2026");
        // Set by hand, since a folder that does not exist yet cannot be picked in the chooser.
        window->edtBackPath->SetText(folder + "/2026/new");
        RealClick(window->btnBackup);
        EXPECT_TRUE(FileExists(backup));
        dmData->ADOcnn()->Execute("delete from T_XQinfo");
        RealClick(window->btnRestore);
        EXPECT_EQ(window->Caption(), "数据备份及恢复");
        AwaitScreenAtRest();
        SaveScreenAsPng(ScreenshotFolder() + "databack_restored.png");
        RealClick(window->btnClose);
        // The click on btnClose has already ended the window, so the handler adds no result of its
        // own.
        return static_cast<int>(mrNone);
    });
    User.Form([&](TCustomForm* form) {
        auto* chooser = dynamic_cast<TDlgSelectPath*>(form);
        EXPECT_NE(chooser, nullptr);
        if (!chooser) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(chooser));
        // The chooser has to open at the path that was in the window's box.
        EXPECT_EQ(chooser->lblPath->Caption(), folder);
        TTreeNode* node = chooser->tvFolders->Selected();
        EXPECT_NE(node, nullptr);
        // The starting folder is opened before its child 2026 is looked up and selected.
        if (node) node->SetExpanded(true);
        chooser->tvFolders->SetSelected(chooser->FindFolderNode(folder + "/2026"));
        AwaitScreenAtRest();
        SaveScreenAsPng(ScreenshotFolder() + "selectpath.png");
        RealClick(chooser->btnOk);
        return static_cast<int>(mrNone);
    });
    // Answers are given in the order the questions come, so a new question in the program needs
    // its answer at the right place here.
    User.Answer(IDYES).Answer(IDNO).Answer(IDOK); // create the folder; no compaction; done
    User.Input(RestoreAccessCode).File(backup).Answer(IDYES).Answer(IDNO); // restore, connect again
    ChooseMenuEntry(item);
    EXPECT_EQ(User.Pending(), 0);
    // Five messages for the five answers; the access code and the file choice are asked for too
    // but are not listed as messages.
    EXPECT_EQ(MessageTexts(), (std::vector<String>{"当前目录" + folder + "/2026/new 不存在，是否创建！",
                                                   MsgCompactQuestion, MsgBackupDone, MsgRestoreQuestion,
                                                   MsgRestoreRestart}));
    // The question about restarting was answered no, so the running program must be connected
    // again by itself.
    EXPECT_TRUE(dmData->ADOcnn()->Connected());
    EXPECT_EQ(dmData->GetString("select F_name from T_XQinfo"), "阳光小区");
}

// The day's good backup was made in the morning; since then a page of the database was damaged.
// The program says so when it starts; a backup from 数据备份恢复 fails, says why, and the good
// backup stays as it was.
TEST_F(DataBackWindows, ABackupOfADamagedDatabaseKeepsTheDaysGoodBackup) {
    // Later on the same day as the morning's backup: the name holds the date but not the hour, so
    // both backups aim at dp20261214.back.
    TClockOverride clock(EncodeDate(2026, 12, 14) + EncodeTime(17, 0, 0, 0));
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    const String folder = Prog() + "backups";
    const String backup = folder + "/dp20261214.back";
    ForceDirectories(folder);
    {
        // The connection lives only in this block, so it is closed before the backup is read and
        // the database file is damaged.
        TADOConnection morning;
        morning.SetConnectionString(ConnectionStringFor(Prog() + "data/"));
        morning.Execute("insert into T_FCinfo (F_XQname, F_code, F_FZname) values ('阳光小区', '101', '张伟')");
        morning.BackupTo(backup);
    }
    // The bytes are kept to show at the end that the failed backup changed nothing in the file.
    const std::string good = TempDir::ReadAll(backup);
    ASSERT_TRUE(DamageTablePage(Prog() + "data/wuyegl.mdb", DatabasePassword, "T_FCinfo"));

    // One answer for the damage message at the start, then the login.
    User.Answer(IDOK).Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    ASSERT_EQ(MessageTexts().size(), 1u);
    // rfind with position 0 can match only at the beginning, so this checks that the message
    // starts with the known line; the details after it are left open.
    EXPECT_EQ(MessageTexts()[0].rfind(MsgDatabaseDamaged + "\n", 0), 0u) << MessageTexts()[0];
    FrmMain->Show();
    ASSERT_TRUE(AwaitWindow(FrmMain));
    TMenuItem* item = FrmMain->mnuTop[0]->Find("数据备份恢复");
    ASSERT_NE(item, nullptr);
    // Drops the message of the start, so that the list compared below holds only what the backup
    // said.
    User.Clear();
    User.Form([&](TCustomForm* form) {
        auto* window = dynamic_cast<TFrmDataBack*>(form);
        EXPECT_NE(window, nullptr);
        if (!window) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(window));
        window->edtBackPath->SetFocus();
        // With everything selected, the typed folder replaces the path already in the box and is
        // not added to it.
        window->edtBackPath->SelectAll();
        RealType(window->edtBackPath, folder);
        AwaitScreenAtRest();
        SaveScreenAsPng(ScreenshotFolder() + "databack_damaged.png");
        RealClick(window->btnBackup);
        Application()->ProcessMessages();
        RealClick(window->btnClose);
        return static_cast<int>(mrNone);
    });
    User.Answer(IDYES).Answer(IDOK); // cover the day's backup: yes; the failure: OK
    ChooseMenuEntry(item);
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(MessageTexts(), (std::vector<String>{"备份文件 \"" + backup + "\" 已经存在，\n真的要复盖当前备份吗？",
                                                   MsgBackupFailed + "\n" + MsgBackupCheckFailedKept}));
    EXPECT_EQ(TempDir::ReadAll(backup), good);
    // The good backup must also be the only file there: a failed attempt may leave no partial copy
    // beside it.
    EXPECT_EQ(FindFiles(folder), std::vector<String>{"dp20261214.back"});
}

} // namespace
