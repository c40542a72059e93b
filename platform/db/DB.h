// Shared types of the data-aware classes: data set states, data events, field types, locate
// options, update status, bookmarks and the database error.
#pragma once

#include "classes/Alignment.h"
#include "classes/Meta.h"
#include "db/DatabaseFailure.h"
#include "rtl/SysUtils.h"
#include "rtl/Types.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

// Every error of the data sets, fields and connections. Messages are the platform's texts
// ("Field 'X' not found", "Cannot perform this operation on a closed dataset", ...) or, for a
// statement that fails, the database's own message. It carries its cause (db/DatabaseFailure.h):
// Other here, the kinds below that say why name theirs.
class EDatabaseError : public Exception, public TCarriedFailure {
public:
    using Exception::Exception;
    TDatabaseFailure Failure() const override { return TDatabaseFailure::Other; }
};
// A write that would give a unique index (or the primary key) a value it holds already.
ORV_DECLARE_DATABASE_ERROR(EDatabaseKeyViolation, EDatabaseError, KeyViolation)
// A write of a data set's row that another connection changed or deleted since it was read.
ORV_DECLARE_DATABASE_ERROR(EDatabaseRowChanged, EDatabaseError, RowChanged)
// Another connection has the database file open, so a step that needs it alone cannot run.
ORV_DECLARE_DATABASE_ERROR(EDatabaseInUse, EDatabaseError, InUse)
// A station connected to a database server, as the server lists it.
struct TServerStation {
    String Name;    // as the station names itself (the program's user@machine), "?" when it gives none
    String Role;    // its role on the server
    String Address; // its host name or address; "" when it came through the server's local socket
};
// The stations one a line: "name (role, address)", one on the server's local socket "name (role,
// local socket)".
String ServerStationLines(const std::vector<TServerStation>& stations);
// Of those, one that names who has it: the other stations on a database server.
class EDatabaseInUseBy : public EDatabaseInUse {
public:
    EDatabaseInUseBy(String message, std::vector<TServerStation> stations)
        : EDatabaseInUse(std::move(message)), FStations(std::move(stations)) {}
    const std::vector<TServerStation>& Stations() const { return FStations; }
    // ServerStationLines of the stations.
    String Holders() const { return ServerStationLines(FStations); }

private:
    std::vector<TServerStation> FStations;
};
// Why a statement, an opening or a backup failed, where the database can tell; the message stays
// the database's own:
//   another program holds a lock on the file beyond the busy timeout
ORV_DECLARE_DATABASE_ERROR(EDatabaseLocked, EDatabaseError, Locked)
//   of those, on a database server: another station's transaction holds the rows (or the
//   table) beyond the lock timeout, or the two stations' writes could not both go on
ORV_DECLARE_EXCEPTION(EDatabaseServerLocked, EDatabaseLocked)
//   the file cannot be written (a read-only file, folder or disk)
ORV_DECLARE_DATABASE_ERROR(EDatabaseReadOnly, EDatabaseError, ReadOnly)
//   of those, on a database server: the server lets this station only read (its role may not
//   write the rows, or its transactions are read-only)
ORV_DECLARE_EXCEPTION(EDatabaseServerReadOnly, EDatabaseReadOnly)
//   the disk (or the user's share of it) is full
ORV_DECLARE_DATABASE_ERROR(EDatabaseDiskFull, EDatabaseError, DiskFull)
//   the file is damaged (a page that does not read as what it should hold)
ORV_DECLARE_DATABASE_ERROR(EDatabaseDamaged, EDatabaseError, Damaged)
//   a text longer than its text(n) column holds
ORV_DECLARE_DATABASE_ERROR(EDatabaseTextTooLong, EDatabaseError, TextTooLong)
//   an amount beyond what a money column holds (db/MoneyStorage.h)
ORV_DECLARE_DATABASE_ERROR(EDatabaseAmountTooLarge, EDatabaseError, AmountTooLarge)
//   a value another rule of the table refuses (a required value missing, a check, a trigger)
ORV_DECLARE_DATABASE_ERROR(EDatabaseConstraint, EDatabaseError, Constraint)
//     of those, a text holding the character 0, which no engine keeps (db/TextStorage.h): where
//     it was to go and where the character stands in it
enum class TTextHolder { Field, Parameter, Column };
struct TTextPlace {
    TTextHolder Holder = TTextHolder::Field;
    String Name;  // the field's, the parameter's or the column's name ("" for a parameter by number)
    String Label; // the field's label where one is shown other than its name ("" otherwise)
    int Number = 0; // a parameter given by its number, from 1
    // A column of a row a move or a restore copies: its table and the row ("F_ID = 2", "number 7").
    String Table, Row;
};
class EDatabaseTextHasNul : public EDatabaseConstraint {
public:
    EDatabaseTextHasNul(String message, TTextPlace place, Int64 character)
        : EDatabaseConstraint(std::move(message)), FPlace(std::move(place)), FCharacter(character) {}
    const TTextPlace& Place() const { return FPlace; }
    // The character's place in the text, counted in characters from 1.
    Int64 Character() const { return FCharacter; }

private:
    TTextPlace FPlace;
    Int64 FCharacter;
};
//   a statement naming a table or a column the database does not have, as the engine tells it:
//   Name() as the statement wrote it
enum class TUnknownNameKind { Table, Column };
class EDatabaseUnknownName : public EDatabaseError {
public:
    EDatabaseUnknownName(String message, TUnknownNameKind kind, String name)
        : EDatabaseError(std::move(message)), FKind(kind), FName(std::move(name)) {}
    TUnknownNameKind Kind() const { return FKind; }
    const String& Name() const { return FName; }

private:
    TUnknownNameKind FKind;
    String FName;
};
//   the file can no longer be reached: moved or deleted while open, its folder or share gone,
//   an input/output error reading or writing it; the database server can no longer be reached.
//   Cause() says why the server could not be reached, or went away, where its connection tells:
//     NetworkLost       the server's machine gave no answer in time (a cable pulled, a switch or
//                       the machine off): to a new connection, or to a connection's data or probes
//     ServerNotRunning  the server's machine refused the connection: no server listens there
//     ServerClosed      the server ended the connection (stopped, restarted, the session ended by
//                       an administrator, its machine restarted)
//     ServerStarting    the server is starting up, shutting down or recovering, and lets no one in
//     ServerFull        the server lets no more stations in (too many connections)
//     Unknown           none of these is known (a file, or a failure the connection does not tell)
enum class TConnectionCause {
    Unknown,
    NetworkLost,
    ServerNotRunning,
    ServerClosed,
    ServerStarting,
    ServerFull
};
class EDatabaseConnectionLost : public EDatabaseError {
public:
    explicit EDatabaseConnectionLost(String message, TConnectionCause cause = TConnectionCause::Unknown)
        : EDatabaseError(std::move(message)), FCause(cause) {}
    TConnectionCause Cause() const { return FCause; }
    TDatabaseFailure Failure() const override { return TDatabaseFailure::ConnectionLost; }

private:
    TConnectionCause FCause;
};
//   of those, the file renamed, moved or deleted while open (a later commit would reach no file)
ORV_DECLARE_DATABASE_ERROR(EDatabaseFileMoved, EDatabaseConnectionLost, FileMoved)
//   the server that ended the connection (restarted, stopped, the session ended) cannot be
//   reached again yet: nothing of the operation was done; the next operation tries again
ORV_DECLARE_DATABASE_ERROR(EDatabaseServerDown, EDatabaseConnectionLost, ServerDown)
//   the server ended the connection inside a transaction, which it rolled back: nothing the
//   transaction wrote was kept (it must still be rolled back here); the next operation after it
//   connects again
ORV_DECLARE_DATABASE_ERROR(EDatabaseTransactionLost, EDatabaseConnectionLost, TransactionLost)
//   the connection was lost after a commit was sent and before the server answered: what it
//   committed may or may not be there. Verdict() is what the server said of it when asked on the
//   connection opened anew at once: committed, not committed (rolled back), or unknown (the
//   server not reached again yet, the session that sent it not ended in time, or a write outside
//   a transaction, which has no number to ask by), which is to be looked up once the server can
//   be reached again
enum class TCommitVerdict { Unknown, Committed, NotCommitted };
class EDatabaseCommitUnknown : public EDatabaseConnectionLost {
public:
    explicit EDatabaseCommitUnknown(String message, TConnectionCause cause = TConnectionCause::Unknown,
                                    TCommitVerdict verdict = TCommitVerdict::Unknown)
        : EDatabaseConnectionLost(std::move(message), cause), FVerdict(verdict) {}
    TCommitVerdict Verdict() const { return FVerdict; }
    TDatabaseFailure Failure() const override { return TDatabaseFailure::CommitUnknown; }

private:
    TCommitVerdict FVerdict;
};
//   of those lost in the middle of an action, the server ended the session while work tables of
//   the connection (its temporary tables, TADOConnection::AddTemporaryTable) held what the action
//   put there: they were made again, empty, with the connection, and a statement that reads or
//   writes one of them before the action empties it whole is refused, as what it would read or
//   add to is gone; the action is to be run again from the start (Tables() names them)
class EDatabaseWorkTablesLost : public EDatabaseTransactionLost {
public:
    EDatabaseWorkTablesLost(String message, std::vector<String> tables,
                            TConnectionCause cause = TConnectionCause::Unknown)
        : EDatabaseTransactionLost(std::move(message), cause), FTables(std::move(tables)) {}
    const std::vector<String>& Tables() const { return FTables; }

private:
    std::vector<String> FTables;
};
// The user stopped waiting for the database (db/DbWait.h): the statement was cancelled, or its
// connection given up before anything of it could be kept; nothing of the operation was done (a
// transaction it was in is lost, and must still be rolled back here)
ORV_DECLARE_DATABASE_ERROR(EDatabaseCancelled, EDatabaseError, Cancelled)

// A connection to a database server that was not made. The message names the server and gives
// what the server (or its client library) said; Words() gives that alone, for a caller that
// names the server itself.
//   the server was not reached: no answer, refused by the network, the server starting, stopping
//   or busy with too many stations
class EDatabaseServerNotReached : public EDatabaseConnectionLost {
public:
    EDatabaseServerNotReached(String message, String words,
                              TConnectionCause cause = TConnectionCause::Unknown)
        : EDatabaseConnectionLost(std::move(message), cause), FWords(std::move(words)) {}
    const String& Words() const { return FWords; }

private:
    String FWords;
};
//   of those, no answer came in time (from the server's machine, or from the server once its
//   machine took the connection): the words are the engine's own, none of the server or libpq
ORV_DECLARE_EXCEPTION(EDatabaseServerNoAnswer, EDatabaseServerNotReached)
//   the server answered and refused, as its SQLSTATE tells: the login (the role, its password or
//   none to give), a database it does not have, or a role without the rights to the database
//   (NoRights; also a statement that does what the role has no rights to other than writing rows,
//   such as reading a table: writing them is EDatabaseServerReadOnly); or a database whose
//   functions of the program an earlier program put there, which the role may not bring up to
//   date (OutdatedFunctions: only the role that owns them may)
enum class TServerRefusal { Login, NoDatabase, NoRights, OutdatedFunctions };
class EDatabaseServerRefused : public EDatabaseError {
public:
    EDatabaseServerRefused(String message, TServerRefusal why, String words)
        : EDatabaseError(std::move(message)), FWhy(why), FWords(std::move(words)) {}
    TServerRefusal Why() const { return FWhy; }
    const String& Words() const { return FWords; }

private:
    TServerRefusal FWhy;
    String FWords;
};
// A server database under whose locale the server would compare or sort text otherwise than the
// program's database file (db/PgLocale.cpp): made with another encoding than UTF-8, another
// locale than C, or holding columns of the program's tables with another collation. What is
// wrong, and the commands that make a suitable database in the server's set-up (run as root on
// the server's machine: the database dumped first where it holds tables, made anew owned by the
// role the program works as, its data put back) or give the columns the database's collation.
struct TServerLocaleFault {
    String Database;
    String Encoding; // the encoding, where it is not UTF-8
    String Locale;   // the locale, where it is not C ("zh_CN.UTF-8", "LC_COLLATE C, LC_CTYPE C.UTF-8", "zh-CN")
    bool IcuLocale = false; // Locale is an ICU locale
    std::vector<String> Columns; // "table.column (collation)", of columns with another collation
    bool HoldsTables = false;
    String Owner; // the role the database is made for
    std::vector<String> Commands;
};
class EDatabaseServerLocale : public EDatabaseError {
public:
    EDatabaseServerLocale(String message, TServerLocaleFault fault)
        : EDatabaseError(std::move(message)), FFault(std::move(fault)) {}
    const TServerLocaleFault& Fault() const { return FFault; }

private:
    TServerLocaleFault FFault;
};

[[noreturn]] void DatabaseError(const String& message);

// The states of a data set. dsInactive: closed; dsBrowse: open, reading; dsEdit: the current
// record is being changed; dsInsert: a new record is being made; dsSetKey: searching by key;
// dsCalcFields: calculated fields of a record are being computed (OnCalcFields); dsFilter: a
// record is being offered to OnFilterRecord.
enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening
};

// What a data set tells its data sources and links, in the platform's order (the codes matter:
// the grid reacts to deDataSetChange = 2 and deDisabledStateChange = 14).
enum TDataEvent {
    deFieldChange,  // Info: the TField*
    deRecordChange, // Info: the TField* or nullptr
    deDataSetChange,
    deDataSetScroll, // Info: the distance the current record moved
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    dePropertyChange,
    deFieldListChange,
    deFocusControl, // Info: a TField** the handler clears when it took the focus
    deParentScroll,
    deConnectChange,
    deReconcileError,
    deDisabledStateChange, // Info: 1 when the controls are enabled again, 0 when disabled
    deReadFailedChange     // the data set's ReadFailed changed (told while it is closed too)
};

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd
};

// fkData: a column of the data; fkCalculated: computed in OnCalcFields; fkLookup: read from
// another data set through key fields.
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
ORV_ENUM(TFieldKind, fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate)

// Options of Locate: flags that may be combined (loCaseInsensitive | loPartialKey).
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// The state of a record of a client cursor relative to the database.
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// A bookmark: an opaque key of one record of one open data set; empty for none. Bookmarks of a
// data set stay valid while it is open, also across sorting and filtering.
using TBookmark = String;
using TBookmarkStr = String;

class TDataSet;
class TField;
using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const String& Text)>;
