// What the PostgreSQL engine's files share (the Pg*.cpp files of platform/db, directly or through
// PgConnection.h and PgProtections.h): the statements' texts, names and literals, and the failures of the server as the database errors that say why. The
// connection (db/PgConnection.h), the catalog (db/PgCatalog.h) and the statements
// (db/PgStatement.h) have headers of their own. Internal to platform/db; libpq's types appear
// only as the names of its structures.
#pragma once

#include "db/DB.h"
#include "db/PgLibrary.h"
#include "rtl/Types.h"

#include <chrono>
#include <vector>

struct pg_conn;
struct pg_result;

// A statement the engine prepares under a name of its own on each new connection.
struct TPgNamedStatement {
    const char* Name;
    const char* Sql;
};
// The catalog's queries (PgCatalog.cpp), each with one parameter given as text.
const std::vector<TPgNamedStatement>& PgCatalogStatements();

// What a statement (or each of a text's statements) does, as far as its text tells
// (PgStatementKind.cpp), in rising order; a text of several statements is of its highest kind:
//   Reads       only reads: runs as it stands, and runs once more after a lost connection
//   Session     changes only the session, or nothing stored (SET, VACUUM, BEGIN, ROLLBACK): as a
//               read, and never inside a transaction of its own (VACUUM may not run in one)
//   WritesRows  writes rows or locks them (INSERT, UPDATE, DELETE, a data-modifying WITH, SELECT
//               ... FOR UPDATE)
//   Writes      anything else: changes the schema, runs code, commits, or is not known to read
// A statement not known to be a read or one of the session's is a write.
enum class TPgStatementKind { Reads, Session, WritesRows, Writes };
TPgStatementKind PgStatementKindOf(const String& sql);
// It may write (WritesRows or Writes): a write outside a transaction takes the writers' lock in a
// transaction of its own, and is not sent again once its COMMIT may have reached the server.
bool PgStatementWrites(const String& sql);
// The number of the highest $n marker of a statement.
int PgParamCount(const String& sql);
// A name quoted for the server, folded to lower case.
String PgName(const String& name);
// A text literal for the server (SqlDialect.h: TextLiteral), the same text whatever the session says.
String PgLiteral(const String& text);
// The comment that keeps a column's declaration, and the declaration read back from one.
String PgColumnComment(const String& declared, const String& declType);
void PgReadColumnComment(const String& comment, String& declared, String& declType);
// The declared type of a column the program did not declare, from its server type.
String PgDeclTypeOf(const String& typeName, const String& formatted);

// The database's locale as one text (PgLocale.cpp), and the refusal of a database made with one
// under which the server compares or sorts text otherwise than the file, or whose tables hold
// columns of another collation: EDatabaseServerLocale saying so, with the commands that mend it.
extern const char* const kPgLocaleQuery;
void RefuseForeignLocale(const String& answer, const String& database, int serverVersion);
// A first look at the database's locale that every connection takes instead (the whole query
// costs the server a new session's tens of milliseconds of planning), and whether it shows a
// database RefuseForeignLocale would take without a word: only where it does not is the whole
// query run.
extern const char* const kPgLocaleGlanceQuery;
bool PgLocaleSurelyRight(const String& glance);

// The version of the program's functions a database holds, as one text, read in a connection's
// first round trip (PgServerObjectsUpdate.cpp): Null where it holds none of them, "" where an
// earlier program put them there without one. PgUpdateServerObjects brings the functions of a
// database whose version is not the program's up to date, in one transaction with the version;
// a role that may not is refused (EDatabaseServerRefused, OutdatedFunctions).
extern const char* const kPgServerObjectsVersionQuery;
void PgUpdateServerObjects(pg_conn* conn);

// A parameter whose type the server cannot tell from its place (42P18), or tells only after a
// place that took it untyped (42P08): the statement is sent
// again with its texts and Nulls typed as text.
ORV_DECLARE_EXCEPTION(EPgUndeterminedType, EDatabaseError)

// Raises the failure a result (or, without one, the connection) tells, as the EDatabaseError
// kind that says why (PgFailure.cpp); sql is the statement, to name its tables as it names them.
[[noreturn]] void RaisePgFailure(pg_conn* conn, const pg_result* result, const String& sql);
// Connects to the database the libpq connection string names, as this station (user@machine, for
// the other stations to see), as libpq's blocking connect does but with verbose errors while
// connecting (PgConnect.cpp): an open connection, nothing set up on it yet, or the failure
// RaisePgConnectFailure tells.
pg_conn* PgConnect(const String& connInfo);
// A value of a connection's options as libpq took them (the string's, the defaults', the
// environment's), "" when not set.
String PgConnOption(pg_conn* conn, const char* key);
// How long a connection waits for the server to be reached (connect_timeout, 10 seconds unless the
// connection string says otherwise; at least 2), 0 for as long as the network does.
int PgConnectTimeoutSeconds(pg_conn* conn);
// Raises why a connection attempt made with verbose errors failed, by the server's SQLSTATE
// (PgFailure.cpp): EDatabaseServerRefused (the login, the database, the role's rights) or
// EDatabaseServerNotReached, each naming the server with the server's (or libpq's) words.
[[noreturn]] void RaisePgConnectFailure(pg_conn* conn, const String& connInfo);
// EDatabaseServerNoAnswer naming the server (no answer came in time, or the wait for one failed),
// with words of the engine's own and the cause they tell.
[[noreturn]] void RaisePgNotReached(const String& connInfo, const String& words, TConnectionCause cause);
// Why a connection went away (wasOpen) or was not made, by the server's SQLSTATE ("" for none) or
// the system's error that libpq's message quotes (PgFailure.cpp): no answer in time from the
// server's machine, a connection it refused, the server ending the session, starting or full. An
// open connection that went away otherwise was closed at the server's end.
TConnectionCause PgConnectionCause(const String& state, const String& message, bool wasOpen);

// The server's answers waited for with the program's windows alive (PgWait.cpp, db/DbWait.h):
//   PgNextResult   PQgetResult once the next result is whole, the wait seen by the program's
//                  watcher; a wait the user cut asks the server to cancel the statement, and one
//                  whose answer does not come then either gives the connection up (lost)
//   PgLastResult   the results of what was sent, as PQexec gives them (the first error, else the
//                  last result)
//   PgExec         PQexec through PgNextResult (nullptr when the text could not be sent)
//   PgAwaitSocket  a socket ready to be read or written (true), or the deadline passed (false;
//                  none when not limited); raises EDatabaseCancelled when the user cut the wait
//   PgPause        a pause within a wait; false once the user cut it
pg_result* PgNextResult(pg_conn* conn);
pg_result* PgLastResult(pg_conn* conn);
pg_result* PgExec(pg_conn* conn, const String& sql);
bool PgAwaitSocket(int socket, bool reading, std::chrono::steady_clock::time_point deadline, bool limited);
bool PgPause(std::chrono::milliseconds time);
