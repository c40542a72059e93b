// The errors that reach the user: a platform error text (English, from the database, the file
// system or the runtime) is shown inside the program's own Chinese message, so the user reads
// what went wrong in the program's language and the detail stays for whoever helps.
#pragma once

#include "rtl/Types.h"

#include <exception>

inline const String MsgFileFailed = "文件读写失败，请检查文件和文件夹的权限... ";
inline const String MsgProgramError = "操作失败... ";
// A save that failed and was rolled back, and one that met a row another station changed or
// deleted since it was read.
inline const String MsgSaveFailed = "保存失败，请检测数据库连接！";
inline const String MsgRecordChanged = "当前记录已被其他用户修改或删除，请刷新后重试！";

// Why a database operation failed, in the program's words, when the database tells.
inline const String MsgCauseLocked = "数据库被其他程序锁定，请稍后重试或关闭其他使用该数据库的程序！";
inline const String MsgCauseReadOnly = "数据库文件是只读的，不能写入！";
inline const String MsgCauseDiskFull = "磁盘空间已满，数据不能写入！";
inline const String MsgCauseDamaged = "数据库文件已损坏，请联系技术人员处理...";
inline const String MsgCauseTextTooLong = "输入的文字超过了字段允许的长度！";
inline const String MsgCauseAmountTooLarge = "金额太大，超出了允许的范围！";

// The cause of a failure in the program's words: a lock of another program, a read-only file, a
// full disk, a damaged file, a text too long for its field, an amount too large; "" when the error
// tells none of these.
String FailureCause(const std::exception& error);
// The message, then the cause on a line of its own when there is one.
String WithCause(const String& message, const std::exception& error);

// The program's message for the error (with its cause, as WithCause), a blank line, then the
// error's own text: database errors under "操作失败，请检查数据连接... ", file errors under
// MsgFileFailed, the rest under MsgProgramError; the rest raised in the program's own (Chinese)
// words is its text alone, as the platform's error box shows an error.
String UserErrorText(const std::exception& error);

// Shows the error being handled as UserErrorText in the error box (ShowMess kind 3); the
// application's handler of the errors no window caught.
void ShowAppException(const std::exception& error);
