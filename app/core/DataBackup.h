// Backup, automatic backup and compaction of the database the connection uses.
//
// A backup is "dp" + the day as yyyymmdd + ".back" in the backup folder: one file a day, written
// through the database's online backup (a consistent snapshot also while other workstations
// write) into a hidden temporary file that replaces the day's file only when complete and accepted
// by the check a restore makes (a database with a damaged page gives a copy that would not be
// taken back: the day's earlier file then stays). Hidden copies that a backup stopped midway left
// in the folder are removed by the next backup. The backup takes the database file's permissions.
// The backup folder is stored as typed (SysInfo.F_BakPath); "\" counts as "/", and a relative
// folder lies under the program's folder. A station on a database server writes the same file, a
// snapshot of the server's tables read while other stations keep working, into that folder on its
// own machine.
#pragma once

#include "app/core/AppErrors.h"
#include "rtl/Types.h"

inline const String MsgBackupDone = "数据备份成功！";
inline const String MsgBackupFailed = "数据备份失败！";
// Said after MsgBackupFailed when the new copy did not pass the check a restore makes.
inline const String MsgBackupCheckFailed = "数据库文件已损坏，新的备份未通过检查，请联系技术人员处理...";
inline const String MsgBackupCheckFailedKept =
    "数据库文件已损坏，新的备份未通过检查，原有的备份文件已保留，请联系技术人员处理...";
// Said after MsgBackupFailed when the database server went away before or while the backup read it
// (restarted, stopped, the station's session ended): nothing was written as the backup file; and
// when the day's earlier file was there, that it stays.
inline const String MsgBackupServerLost =
    "与数据库服务器的连接中断了（服务器可能正在重新启动），备份文件没有写入。请稍后重新备份，服务器恢复后程序会自动重新连接。";
inline const String MsgBackupEarlierKept = "原有的备份文件已保留。";
// No backup folder was chosen yet (a new database has none).
inline const String MsgNoBackupFolder = "备份路径为空，请先选择备份路径！";
inline const String MsgCompactQuestion = "是否需要压缩当前数据库！";
inline const String MsgCompactDone = "压缩数据库成功！";
inline const String MsgCompactFailed = "压缩数据库失败！";
// A compaction not done, told as a save that failed (AppErrors.h: FailureText): "压缩数据库失败："
// and the cause (a read-only database, a lock of another program ...), or MsgCompactFailed and the
// database's words.
inline const TFailedOperation CompactFailure{MsgCompactFailed, "压缩数据库失败"};

// The folder a typed backup folder names: trimmed, "\" as "/", under the program's folder when
// relative, without a trailing "/" (the root stays "/").
String BackupFolderPath(const String& typed);
// The backup file of a day in a folder: folder + "/dp" + yyyymmdd + ".back".
String BackupFileName(const String& folder, TDateTime day);

// Makes sure the backup folder exists: an empty folder gets MsgNoBackupFolder; a folder that holds
// control characters or is
// longer than the 255 characters SysInfo keeps cannot be made; a missing folder is created, with
// its parents, after the question "当前目录" + folder + " 不存在，是否创建！". A folder that cannot be
// made gets "目录" + folder + " 创建失败,请检测路径是否合法!" (without the blank before 创建 when
// blankBeforeFailure is false, as the settings' "确定" says it). Declined: the question answered
// other than 1.
enum class TBackupFolderState { Exists, Declined, Failed };
TBackupFolderState PrepareBackupFolder(const String& typed, bool blankBeforeFailure = true);

// The backup button: the folder prepared, the day's file written (an existing one replaced only
// when the "复盖" question is answered 1), then the compaction question; on 1 the connection is
// closed and the database compacted (a failure is told as CompactFailure). MsgBackupDone when the
// file was written, MsgBackupFailed when it was not (the day's earlier file then stays), followed
// by MsgBackupCheckFailedKept or MsgBackupCheckFailed when the copy did not pass the check, by
// MsgBackupServerLost (and MsgBackupEarlierKept) when the database server went away, or by the
// cause the database tells (a full disk). True when the backup was written.
bool BackupDatabase(const String& typedFolder);

// The automatic backup at start: into the folder of SysInfo, once a day (a day that has its file
// copies nothing, silently). Never raises: every failure is told (MsgBackupFailed) and the start
// goes on.
void DailyBackup();

// Compaction (action 106): closes the connection and every window inside the main window,
// compacts the database, a file or on a server (MsgCompactDone, or CompactFailure: a database
// that may only be read is refused as every save is, never told compacted) and opens the
// connection again;
// a failure to open it reaches the caller.
void CompactDatabaseFromMain();

// Lets action 106 compact and the main window's start run DailyBackup.
void RegisterDataBackup();
