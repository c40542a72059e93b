#include "app/core/DataBackup.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/Vardessa.h"
#include "app/core/uFrmMain.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

namespace {

// What SysInfo.F_BakPath keeps.
constexpr int kFolderLimit = 255;

bool LegalFolder(const String& typed) {
    if (typed.empty() || Utf8Length(typed) > kFolderLimit) return false;
    for (unsigned char c : typed)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// A folder as a message shows it: control characters as "?", and no longer than what could be
// a folder of ours.
String ShownFolder(const String& folder) {
    String shown;
    for (unsigned char c : folder)
        shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    if (Utf8Length(shown) > kFolderLimit) shown = Utf8Copy(shown, 1, kFolderLimit) + "…";
    return shown;
}

String OverwriteQuestion(const String& file) {
    return "备份文件 \"" + file + "\" 已经存在，\n真的要复盖当前备份吗？";
}

// "dp" + yyyymmdd + ".back".
bool IsBackupFileName(const String& name) {
    if (name.size() != 15 || name.compare(0, 2, "dp") != 0 || name.compare(10, 5, ".back") != 0) return false;
    for (size_t i = 2; i < 10; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// Writes the day's backup into the folder: the copy replaces the day's file only when the check a
// restore makes accepts it. Whatever backups stopped midway left in the folder goes first.
void WriteBackup(const String& folder, const String& file) {
    TADOConnection::RemoveUnfinishedBackups(folder, IsBackupFileName);
    TADOConnection* connection = dmData->ADOcnn();
    const String password = connection->DatabasePassword();
    connection->BackupTo(file, [&password](const String& copy) {
        TADOConnection::CheckDatabaseFile(copy, password, DefaultDatabaseTables());
    });
}

// MsgBackupFailed and why: a copy the check refused (whether the day's earlier file stayed), or
// the cause the database tells.
String BackupFailedText(const std::exception& error, bool earlierKept) {
    if (dynamic_cast<const EDatabaseDamaged*>(&error))
        return MsgBackupFailed + "\n" + (earlierKept ? MsgBackupCheckFailedKept : MsgBackupCheckFailed);
    const TDatabaseFailure failure = DatabaseFailureOf(error);
    if (failure == TDatabaseFailure::ServerDown || failure == TDatabaseFailure::TransactionLost ||
        failure == TDatabaseFailure::CommitUnknown)
        return MsgBackupFailed + "\n" + MsgBackupServerLost + (earlierKept ? MsgBackupEarlierKept : String());
    return WithCause(MsgBackupFailed, error);
}

// Compacts the database; a failure is told (CompactFailure) and gives false.
bool CompactTold(const String& database) {
    try {
        CompactDatabase(database);
        return true;
    } catch (const Exception& error) {
        const String text = FailureText(CompactFailure, error);
        ShowMess(text, 3, TMessParts{String(), FailureDetails(text, error)});
        return false;
    }
}

} // namespace

String BackupFolderPath(const String& typed) {
    String folder = NormalizePath(Trim(typed));
    if (folder.empty()) return folder;
    if (folder[0] != '/') folder = ProgramFolder() + folder;
    return ExcludeTrailingPathDelimiter(folder);
}

String BackupFileName(const String& folder, TDateTime day) {
    return IncludeTrailingPathDelimiter(folder) + "dp" + FormatDateTime("yyyymmdd", day) + ".back";
}

TBackupFolderState PrepareBackupFolder(const String& typed, bool blankBeforeFailure) {
    const String trimmed = Trim(typed);
    const String folder = LegalFolder(trimmed) ? BackupFolderPath(trimmed) : trimmed;
    const auto failed = [&] {
        ShowMess("目录" + ShownFolder(folder) + (blankBeforeFailure ? " " : "") + "创建失败,请检测路径是否合法!", 3);
        return TBackupFolderState::Failed;
    };
    if (trimmed.empty()) {
        ShowMess(MsgNoBackupFolder, 3);
        return TBackupFolderState::Failed;
    }
    if (!LegalFolder(trimmed)) return failed();
    if (DirectoryExists(folder)) return TBackupFolderState::Exists;
    if (ShowMess("当前目录" + folder + " 不存在，是否创建！", 1) != 1) return TBackupFolderState::Declined;
    return ForceDirectories(folder) ? TBackupFolderState::Exists : failed();
}

bool BackupDatabase(const String& typedFolder) {
    if (PrepareBackupFolder(typedFolder) != TBackupFolderState::Exists) return false;
    const String folder = BackupFolderPath(typedFolder);
    const String file = BackupFileName(folder, Date());
    bool earlier = false;
    try {
        earlier = FileExists(file);
        if (earlier && ShowMess(OverwriteQuestion(file), 1) != 1) return false;
        WriteBackup(folder, file);
    } catch (const Exception& error) {
        ShowMess(BackupFailedText(error, earlier && FileExists(file)), 3);
        return false;
    }
    if (ShowMess(MsgCompactQuestion, 1) == 1) {
        const String database = dmData->ADOcnn()->ConnectionString();
        dmData->ADOcnn()->Close();
        // The backup is written whatever the compaction does.
        CompactTold(database);
    }
    ShowMess(MsgBackupDone, 0);
    return true;
}

void DailyBackup() {
    try {
        String typed;
        if (!dmData->TryGetString("select f_BakPath from sysInfo", typed)) {
            ShowMess(MsgBackupFailed, 3);
            return;
        }
        if (PrepareBackupFolder(typed) != TBackupFolderState::Exists) return;
        const String folder = BackupFolderPath(typed);
        const String file = BackupFileName(folder, Date());
        if (FileExists(file)) return; // one automatic backup a day
        WriteBackup(folder, file);
    } catch (const std::exception& error) {
        try {
            ShowMess(BackupFailedText(error, false), 3);
        } catch (...) {
        }
    } catch (...) {
        // The start goes on whatever happened; not even the message may stop it.
        try {
            ShowMess(MsgBackupFailed, 3);
        } catch (...) {
        }
    }
}

void CompactDatabaseFromMain() {
    TADOConnection* connection = dmData->ADOcnn();
    const String database = connection->ConnectionString();
    connection->Close();
    if (FrmMain) FrmMain->CloseAllChildren();
    if (CompactTold(database)) ShowMess(MsgCompactDone, 0);
    connection->Open();
}

void RegisterDataBackup() {
    RegisterActionWindow(106, [](TFrmMain*) { CompactDatabaseFromMain(); });
    // A backup step set before (a stand-in of a test) stays.
    if (!TFrmMain::DailyBackup) TFrmMain::DailyBackup = [] { DailyBackup(); };
}
