// The errors that reach the user: the program's own Chinese message says what went wrong and why,
// so the user reads it in the program's language; the platform's error text (English, from the
// database, the file system or the runtime) stays for whoever helps, behind the box's 详细信息
// button (FailureDetails).
#pragma once

#include "db/DB.h"
#include "rtl/Types.h"

#include <exception>
#include <functional>
#include <string>

inline const String MsgFileFailed = "文件读写失败，请检查文件和文件夹的权限... ";
inline const String MsgProgramError = "操作失败... ";
// The messages of a database operation whose connection failed (the database file can no
// longer be reached): a save that was rolled back, a deletion, an opening, any other statement.
inline const String MsgSaveFailed = "保存失败，请检测数据库连接！";
inline const String MsgDeleteFailed = "删除操作失败，请检查数据连接... ";
inline const String MsgOpenFailed = "打开操作失败，请检查数据连接... ";
inline const String MsgOperationFailed = "操作失败，请检查数据连接... ";
// A save that met a row another station changed or deleted since it was read.
inline const String MsgRecordChanged = "当前记录已被其他用户修改或删除，请刷新后重试！";

// Why a database operation failed, in the program's words, when the error tells.
inline const String MsgCauseLocked = "数据库被其他程序锁定，请稍后重试或关闭其他使用该数据库的程序！";
// On a database server: another station's save holds the same rows longer than a statement waits.
inline const String MsgCauseServerLocked = "其他工作站正在保存对同一批记录的修改，等待超时，请稍后重试！";
inline const String MsgCauseReadOnly = "数据库文件是只读的，不能写入！";
// On a database server: its role (or its settings) lets the station only read; the role may not
// do what was asked (read a table it has no rights to, compact tables it does not own).
inline const String MsgCauseServerReadOnly = "数据库服务器只允许这个工作站的用户读取数据，不能写入！";
inline const String MsgCauseNoRights = "数据库服务器上的用户没有这样做的权限！";
inline const String MsgCauseDiskFull = "磁盘空间已满，数据不能写入！";
inline const String MsgCauseDamaged = "数据库文件已损坏，请联系技术人员处理...";
inline const String MsgCauseTextTooLong = "输入的文字超过了字段允许的长度！";
inline const String MsgCauseAmountTooLarge = "金额太大，超出了允许的范围！";
inline const String MsgCauseRefused = "数据库的规则拒绝了这次修改！";
inline const String MsgCauseDuplicate = "与已有的记录重复，数据库不允许重复的值！";
// The database file went away while the program had it open: nothing more can be saved into it.
inline const String MsgCauseFileMoved = "数据库文件已被移动、改名或删除，请重新启动本程序！";
inline const String MsgCauseInUse = "数据库正被其他程序使用，请关闭其他使用该数据库的程序后重试！";
inline const String MsgCauseBadValue = "输入的数据格式不正确，请检查输入！";
inline const String MsgCauseNumberTooLarge = "数值太大，超出了允许的范围！";
// Jet's "Query is too complex.": a statement nested deeper, or with a longer run of terms, than the
// database takes.
inline const String MsgCauseTooComplex = "查询语句太复杂（表达式嵌套太深或项太多），数据库不能执行！";
// A statement's own mistake (a report's query, one typed in), as the database refused it
// (db/StatementFault.h), naming what the statement wrote:
//   a function the database does not have
inline String MsgCauseUndefinedFunction(const String& name) {
    return "表达式中的函数“" + name + "”未定义，数据库不能执行这个语句！";
}
//   a function called with too few or too many arguments: the call as written
inline String MsgCauseWrongArgumentCount(const String& call) {
    return "表达式“" + call + "”中函数的参数个数不对，数据库不能执行这个语句！";
}
//   a table the database does not have (or one of its catalogs, which no statement may read)
inline String MsgCauseTableNotFound(const String& table) {
    return "数据库中没有表或查询“" + table + "”，请检查名称是否写错！";
}
//   a column no table of the statement has
inline String MsgCauseColumnNotFound(const String& column) {
    return "语句中的字段“" + column + "”不存在，请检查名称是否写错！";
}
inline const String MsgCauseMissingParameter = "语句中有参数没有给出值，数据库不能执行这个语句！";
//   a statement of a kind the database does not run (SET, PRAGMA, WITH ...), or none at all
inline const String MsgCauseInvalidStatement =
    "数据库只能执行 SELECT、INSERT、UPDATE、DELETE 语句和表的定义，不能执行这个语句！";
//   a statement that does not read as one, with the expression the database quotes where it does
inline String MsgCauseSyntaxError(const String& expression) {
    return expression.empty() ? String("语句有语法错误，数据库不能执行这个语句！")
                              : "查询表达式“" + expression + "”有语法错误，数据库不能执行这个语句！";
}
inline const String MsgCauseTypeMismatch = "表达式中的数据类型不匹配，数据库不能执行这个语句！";
inline const String MsgCauseDivisionByZero = "表达式中有除数为零的除法，不能计算！";
inline const String MsgCauseInvalidUseOfNull = "表达式中的函数遇到了空值（Null），不能计算！";
inline const String MsgCauseInvalidArgument = "表达式中函数的参数超出了允许的范围，不能计算！";
inline const String MsgCauseOutOfStringSpace = "表达式得出的文字太长，超出了允许的长度！";
//   (a number beyond what its type holds is MsgCauseNumberTooLarge)
//   any other statement the database refused, its own text after this
inline const String MsgStatementRefused = "数据库不能执行这个语句：";
// The database server could not be reached, or went away (restarted, stopped, the network to it
// lost). Why, as its connection tells it (db/DB.h: TConnectionCause), in the program's words from
// one table (AppErrors.cpp):
inline const String MsgServerWhyNetworkLost =
    "与数据库服务器之间的网络断了（服务器所在的计算机没有应答），请检查网线和网络设备";
inline const String MsgServerWhyNotRunning =
    "数据库服务器没有运行（服务器所在的计算机拒绝了连接），请检查服务器上的数据库服务";
inline const String MsgServerWhyClosed = "数据库服务器断开了连接（服务器可能重新启动过或被停止）";
inline const String MsgServerWhyStarting = "数据库服务器正在启动或停止，暂时不接受连接";
inline const String MsgServerWhyFull = "连接数据库服务器的工作站太多，服务器暂时不接受新的连接";
//   none known: it could not be reached, or the connection broke off
inline const String MsgServerWhyUnreached = "数据库服务器暂时连接不上";
inline const String MsgServerWhyBroken = "与数据库服务器的连接中断了";
// What became of the operation. The program connects again by itself at the next operation once
// the server can be reached.
//   it could not be reached: nothing of the operation was done
inline const String MsgServerDownNotDone =
    "本次操作没有完成。服务器恢复后程序会自动重新连接，不必重新启动程序，请稍后再试。";
//   it went away in the middle of the operation, which it rolled back
inline const String MsgServerLostNotSaved = "本次操作的内容都没有保存。请重新操作，程序会自动重新连接。";
//   it went away after the save was sent and before it confirmed it: the save may be there
inline const String MsgCommitUnknown = "服务器在确认前断开，本次操作可能已保存，请核对后再操作。";
//   of those, looked up once the server could be reached again and not found: nothing was saved
inline const String MsgCommitNotFound =
    "服务器在确认前断开，重新连接后查过：本次操作的内容不在数据库中，没有保存。请重新操作。";
//   it could not be reached for a reading (which changes nothing: no operation is left undone)
inline const String MsgServerAwayReconnects = "服务器恢复后程序会自动重新连接。";
// The user stopped waiting for the database (the box of app/core/DatabaseWait.h): the statement
// was cancelled, or its connection given up, and nothing of the operation was done.
inline const String MsgCauseCancelled = "已取消等待，本次操作没有完成，数据没有改变。";
// The box shown while the database does not answer, counting the seconds, and its two buttons.
inline const String MsgWaitCaption = "等待数据库";
inline const String MsgWaitOn = "继续等待";
inline const String MsgWaitCut = "取消";
inline String MsgServerNotAnswering(int seconds) {
    return "数据库服务器已经 " + std::to_string(seconds) + " 秒没有回应。\n可以继续等待，或者取消本次操作。";
}
inline String MsgFileNotAnswering(int seconds) {
    return "数据库已经 " + std::to_string(seconds) +
           " 秒没有完成本次操作（可能正被其他程序锁定）。\n可以继续等待，或者取消本次操作。";
}

// Why the database server could not be reached or went away, as its line of the table above:
// "" for an error that is not a failure of the server's connection (a file's connection, or no
// connection failure).
String ServerFailureWhy(const std::exception& error);

// A save whose commit the server did not confirm (EDatabaseCommitUnknown), looked up once the
// server could be reached again and not found there: nothing of it was saved. Told as a save the
// server went away in, that was looked up (MsgCommitNotFound); its cause is the loss's.
ORV_DECLARE_EXCEPTION(ECommitNotFound, EDatabaseTransactionLost)

// The cause of a failure in the program's words, from one table (AppErrors.cpp): a lock of
// another program (on a server, another station's save), a read-only file (a server that lets the station only read), a role on the
// server without the rights, a full disk, a damaged file, a text too long for its field,
// a text holding the character 0 (naming its field, TextNulCause.h), an amount too large,
// another rule of the table, a duplicate value, a row another station changed, a database in use,
// a statement too complex; a value typed in the wrong form or a number too large; a statement's own
// mistake (db/StatementFault.h: a function it calls that the database does not have, a table or
// column it names, its syntax, a value's type, a division by zero ..., naming what it wrote). ""
// when the error tells none of these (a failed connection is no cause of this list: FailureText).
String FailureCause(const std::exception& error);
// The message, then the cause on a line of its own when there is one.
String WithCause(const String& message, const std::exception& error);

// What failed, as its messages name it: the message of the operation whose connection failed,
// the heading a cause follows, and what to say when the server went away before it confirmed a
// save.
struct TFailedOperation {
    String ConnectionFailed;
    String Heading;
    String CommitUnknown = MsgCommitUnknown;
};
inline const TFailedOperation SaveFailure{MsgSaveFailed, "保存失败"};
inline const TFailedOperation DeleteFailure{MsgDeleteFailed, "删除失败"};
inline const TFailedOperation OpenFailure{MsgOpenFailed, "打开失败"};
inline const TFailedOperation OperationFailure{MsgOperationFailed, "操作失败"};
// A deletion of rows of several tables, and a data clearing, whose connection failed.
inline const String MsgRolledBackFailed = "操作失败，请检查连接...";
inline const TFailedOperation RolledBackDeleteFailure{MsgRolledBackFailed, "删除失败"};
inline const TFailedOperation ClearFailure{MsgRolledBackFailed, "清除数据失败"};
// A restore of a backup that failed (the database as it was).
inline const TFailedOperation RestoreFailure{"恢复失败！", "恢复失败"};

// The message of a failed operation, naming its cause first; the connection is blamed only when
// it failed. `why` is ServerFailureWhy:
//   the file moved away (EDatabaseFileMoved)           what.Heading + "：" + MsgCauseFileMoved
//   the user stopped waiting (EDatabaseCancelled)      what.Heading + "：" + MsgCauseCancelled
//   the server cannot be reached (EDatabaseServerDown) what.Heading + "：" + why + "。", a line break,
//                                                      MsgServerDownNotDone
//   the server went away inside the operation          what.Heading + "：" + why + "。", a line break,
//   (EDatabaseTransactionLost)                         MsgServerLostNotSaved
//     and it was looked up and not found               what.Heading + "：" + why + "。", a line break,
//     (ECommitNotFound), or the server said, asked     MsgCommitNotFound
//     again, that it was rolled back (a
//     NotCommitted verdict)
//   it went away before it confirmed a save            what.CommitUnknown, a line break, why + "。"
//   (EDatabaseCommitUnknown)
//   the connection failed (EDatabaseConnectionLost)   what.ConnectionFailed; on a server, a line
//                                                      break and why + "。"
//   a cause FailureCause knows                        what.Heading + "：" + the cause
//   an error raised in the program's own words        what.Heading + "：" + its text
//   any other error                                   what.Heading + "！"
// The error's own text is never part of it: it is the box's details (FailureDetails).
String FailureText(const TFailedOperation& what, const std::exception& error);
// The details of a box that tells the error with the text shown: the error's own text, unless
// the text shows it already (an error raised in the program's own words); "" then.
String FailureDetails(const String& shown, const std::exception& error);

// The line a library shows for an error it caught and lists or boxes itself (a report's list of
// errors, the report designer, a script's run-time error), installed as the platform's wording
// (rtl/ErrorWording.h) at the start: a database's error as ReadFailureText tells it (its cause, a
// statement's mistake naming what it wrote, the server gone away); a database's error none of
// those is MsgStatementRefused with its own text; any other error's text as it is.
String CaughtErrorText(const std::exception& error);

// Shows FailureText in the error box (ShowMess kind 3), with FailureDetails behind its 详细信息
// button; while a step that follows an action runs
// (FollowingSteps.h), the failure is the step's and is told with the action's one box. When the
// database server went away
// (EDatabaseServerDown, EDatabaseTransactionLost, EDatabaseCommitUnknown), that is told once an
// action of the user (gui/UserActions.h): what the action shows after it (the reload after a save
// that failed, the window's next query, its own words about a list it could not read, an error
// that escaped) follows from it and is not shown (ShowMess asks its questions all the same); the
// user's next action is told anew. Outside any action of the user (before the first press)
// everything is told.
void TellFailure(const TFailedOperation& what, const std::exception& error);
// Who takes the failures TellFailure and ShowAppException would tell, instead of a box (a step that
// follows an action, FollowingSteps.h, tells them with the action's one box); returns the taker it
// replaces. None (empty): they are told.
using TFailureTaker = std::function<void(const std::exception& error)>;
TFailureTaker SetFailureTaker(TFailureTaker taker);
// Whether the error is the database server's going away (EDatabaseServerDown,
// EDatabaseTransactionLost, EDatabaseCommitUnknown) or the user's stopping to wait for it
// (EDatabaseCancelled), told once an action.
bool ServerWentAway(const std::exception& error);
// The cause of a failed reading (a list opened again after a save, the saved receipt read back to
// print it), in words that say nothing of an operation not done, on one line:
//   the file moved away                       MsgCauseFileMoved
//   the user stopped waiting                  MsgCauseCancelled
//   the server went away, the connection      why (ServerFailureWhy, MsgServerWhyUnreached for a
//   failed                                    file's connection) + "。" + MsgServerAwayReconnects
//   a cause FailureCause knows                the cause
//   an error in the program's own words       its text
//   any other error                           MsgOperationFailed
// The error's own text is the box's details, as of FailureText.
String ReadFailureText(const std::exception& error);

// The program's message for an error no window caught: a database error as FailureText of
// OperationFailure; a file error as MsgFileFailed (with its cause); an error raised in the
// program's own (Chinese) words as its text alone, as the platform's error box shows an error; any
// other as MsgProgramError. The error's own text is the box's details, as of FailureText.
String UserErrorText(const std::exception& error);

// Shows the error being handled as UserErrorText in the error box (ShowMess kind 3), with
// FailureDetails behind its 详细信息 button; the
// application's handler of the errors no window caught (one escaping a following step is the
// step's, as TellFailure takes it). A failure of the server escaping is told as TellFailure tells
// it, once an action.
void ShowAppException(const std::exception& error);
