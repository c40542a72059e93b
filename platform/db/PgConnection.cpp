// The connection to the server: opening it and setting the session up, finding it lost and
// opening it anew, and the transactions on it (db/PgConnection.h). The statements' round trips
// are in PgConnectionRun.cpp.
#include "db/PgConnection.h"

#include "db/DbWait.h"
#include "db/PgProtections.h"
#include "db/PgRound.h"
#include "db/PgServerObjects.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <vector>

namespace {

// How long a statement waits for a lock another connection holds (as the file's busy timeout).
constexpr int kServerLockTimeoutMs = 8000;
const char* const kServerClosed = "Operation is not allowed when the object is closed.";
const char* const kLookUpStopped =
    "The user stopped looking up the commit that was not confirmed: it may have been committed.";
const char* const kServerNoTransaction =
    "You tried to commit or rollback a transaction without first beginning a transaction.";

// The server's settings that find a station gone as the station finds the server gone (PgConnect.cpp):
// its session then ends, and with it the locks it held, instead of after hours. Taken from the
// connection's own options, whole numbers only.
std::vector<String> ServerKeepalives(PGconn* conn) {
    std::vector<String> settings;
    if (PgConnOption(conn, "keepalives") == "0") return settings;
    const auto set = [&](const char* option, const char* setting) {
        const String value = PgConnOption(conn, option);
        if (!value.empty() && value.find_first_not_of("0123456789") == String::npos)
            settings.push_back("SET " + String(setting) + " = " + value);
    };
    set("keepalives_idle", "tcp_keepalives_idle");
    set("keepalives_interval", "tcp_keepalives_interval");
    set("keepalives_count", "tcp_keepalives_count");
    if (ORV_PQ(PQserverVersion)(conn) >= 120000) set("tcp_user_timeout", "tcp_user_timeout");
    return settings;
}

// The whole look at the locale of a database the glance left in doubt (PgLocale.cpp): refused,
// saying why and how to mend it, or taken.
void LookAtLocale(PGconn* conn) {
    PGresult* r = PgExec(conn, kPgLocaleQuery);
    const TScopeExit clear([r] { ORV_PQ(PQclear)(r); });
    if (!r || ORV_PQ(PQresultStatus)(r) != PGRES_TUPLES_OK) RaisePgFailure(conn, r, "SELECT");
    const bool value = ORV_PQ(PQntuples)(r) > 0 && !ORV_PQ(PQgetisnull)(r, 0, 0);
    RefuseForeignLocale(value ? ORV_PQ(PQgetvalue)(r, 0, 0) : "", ORV_PQ(PQdb)(conn), ORV_PQ(PQserverVersion)(conn));
}

} // namespace

TPgConnection::TPgConnection() : FBusyTimeout(kServerLockTimeoutMs) {}

TPgConnection::~TPgConnection() {
    Close();
}

// ---- opening -------------------------------------------------------------------------------------

void TPgConnection::Open(const String& connInfo) {
    Close();
    FLostSession.reset();
    FConnInfo = connInfo;
    FBusyTimeout = kServerLockTimeoutMs;
    Connect();
    FOpen = true;
    FLevel = 0;
    FTotal = 0;
    FLastChanges = 0;
    FReopens = 0;
}

void TPgConnection::Connect() {
    PGconn* conn = PgConnect(FConnInfo);
    // The server's notices are the engine's, not the terminal's: what it says of ending the
    // session is kept, the rest dropped.
    ORV_PQ(PQsetNoticeReceiver)(conn, &TPgConnection::NoticeReceived, this);
    try {
        // The session's settings, its schema, the engine's prepared commands, whether the role may
        // write, the database's locale and the version of the program's functions it holds, in one
        // round trip.
        TPgRound round(conn);
        const String lockTimeout = "SET lock_timeout = " + std::to_string(FBusyTimeout);
        // No compiling of a statement's expressions: the planner counts each call of a function of
        // the program's as a hundred operators, so a statement over some thousand rows was compiled
        // (a tenth of a second for a total of 50 columns over 20,000 rows, 40 s for one of 4,000,
        // which the server then runs for seconds).
        for (const char* setting :
             {lockTimeout.c_str(), "SET DateStyle = 'ISO, YMD'", "SET IntervalStyle = 'postgres'",
              "SET extra_float_digits = 3", "SET client_min_messages = warning",
              "SET standard_conforming_strings = on", "SET bytea_output = 'hex'", "SET jit = off"})
            round.Simple(setting);
        const std::vector<String> keepalives = ServerKeepalives(conn);
        for (const String& setting : keepalives)
            round.Simple(setting.c_str());
        const size_t schema = round.Simple("SELECT current_schema()");
        // The session's server process as the server numbers it, and when the session was set up,
        // which tells it from a later one of the same process number.
        const size_t pid = round.Simple("SELECT pg_backend_pid()");
        const size_t setUp = round.Simple("SELECT now()");
        for (const TPgNamedStatement& statement : PgCatalogStatements())
            round.Prepare(statement.Name, statement.Sql, {0});
        for (const TPgNamedStatement& statement : PgProtections())
            round.Prepare(statement.Name, statement.Sql, {});
        // A role that may write none of the program's tables reads only, as a file it may not write:
        // there is one and the role may insert into none (the tables looked at once).
        const size_t readOnly = round.Simple(
            "SELECT current_setting('transaction_read_only') = 'on' OR pg_is_in_recovery() OR "
            "coalesce((SELECT bool_and(NOT has_table_privilege(c.oid, 'INSERT')) FROM pg_class c WHERE c.relkind = "
            "'r' AND c.relnamespace = current_schema()::regnamespace AND c.relname NOT LIKE 'orv\\_%'), false)");
        // The locale the database was made with, which decides how the server compares text: a
        // glance, and the whole look only where the glance leaves a doubt.
        const size_t locale = round.Simple(kPgLocaleGlanceQuery);
        const size_t objects = round.Simple(kPgServerObjectsVersionQuery);
        if (!round.Run()) RaisePgFailure(conn, round.Failure(), "SET");
        if (!PgLocaleSurelyRight(round.Value(locale).value_or(""))) LookAtLocale(conn);
        // A database an earlier program made: its functions brought up to date, or the station
        // refused where its role may not.
        const std::optional<String> version = round.Value(objects);
        if (version && PgServerObjectsBehind(version->c_str())) PgUpdateServerObjects(conn);
        FSchema = round.Value(schema).value_or("public");
        FReadOnly = round.Value(readOnly) == String("t");
        FSetUp = round.Value(setUp).value_or("");
        FPid = static_cast<int>(StrToInt64Def(round.Value(pid).value_or(""), 0));
    } catch (...) {
        ORV_PQ(PQfinish)(conn);
        throw;
    }
    FConn = conn;
    FConnectTimeout = PgConnectTimeoutSeconds(conn);
    FServerEnding = false;
    FUnusable = false;
}

void TPgConnection::Close() {
    FOpen = false;
    FLostSession.reset();
    FLostWords.clear();
    DropConnection();
    FPrepared.clear();
    FPreparedByKey.clear();
    FSeen.clear();
    FSeenByDigest.clear();
    FLevel = 0;
}

void TPgConnection::DropConnection() {
    if (FConn) ORV_PQ(PQfinish)(FConn);
    FConn = nullptr;
    FUnusable = false;
    FServerEnding = false;
    FPending.clear();
    FDeallocations.clear();
    FBroken.clear();
    FTransactionId.clear();
    // The session's statements went with it: each is prepared again when next run.
    for (auto& entry : FPrepared)
        entry.second->Valid = false;
}

void TPgConnection::SetBusyTimeout(int milliseconds) {
    FBusyTimeout = milliseconds;
    if (FConn && !Lost()) Command("SET lock_timeout = " + std::to_string(milliseconds));
}

void TPgConnection::NoticeReceived(void* self, const PGresult* notice) {
    // The server ends the session: a fatal error sent while the connection was idle (a session
    // ended by an administrator, a fast shutdown), or the warning of an immediate shutdown or of
    // a crash of another of its processes.
    const char* severity = ORV_PQ(PQresultErrorField)(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    const char* state = ORV_PQ(PQresultErrorField)(notice, PG_DIAG_SQLSTATE);
    if ((severity && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0)) ||
        (state && std::strncmp(state, "57P0", 4) == 0))
        static_cast<TPgConnection*>(self)->FServerEnding = true;
}

// ---- a connection found lost ---------------------------------------------------------------------

bool TPgConnection::Lost() const {
    return !FConn || FUnusable || FServerEnding || ORV_PQ(PQstatus)(FConn) == CONNECTION_BAD;
}

bool TPgConnection::FoundLost() {
    if (Lost()) return true;
    const int socket = ORV_PQ(PQsocket)(FConn);
    if (socket < 0) return true;
    // Between statements the server sends nothing, unless it ends the session: a message saying
    // why, then the end of the stream. A look at the socket costs no round trip.
    for (int look = 0; look < 4; ++look) {
        char byte = 0;
        const ssize_t got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (got <= 0) {
            // The end of the stream, or the socket's error (a network found dead): libpq reads it,
            // so that its words say why the connection was lost.
            ORV_PQ(PQconsumeInput)(FConn);
            return true;
        }
        // Read what came (a notice, or the message that ends the session), then look again.
        if (ORV_PQ(PQconsumeInput)(FConn) == 0) return true;
        ORV_PQ(PQisBusy)(FConn);
        if (Lost()) return true;
    }
    return false;
}

void TPgConnection::EnsureLive() {
    if (!FOpen) throw EDatabaseError(kServerClosed);
    if (FLevel > 0) {
        RefuseBroken();
        return;
    }
    if (FoundLost()) Reopen();
}

TCommitVerdict TPgConnection::Reopen() {
    // A connection lost again while the owner makes its tables anew is not opened a third time.
    if (FReopening)
        throw EDatabaseServerDown(
            "The connection to the database server was lost again while it was opened.");
    // Not in an action in which the user cut a wait (the commit of a cut wait looked up too): the
    // lost session is ended, and a lost commit looked up, when his next action opens it anew.
    TDbWait::RefuseAfterCut();
    FReopening = true;
    const TScopeExit reopened([this] { FReopening = false; });
    // The session lost, to be ended on the server; one lost before it that could not be ended yet
    // (the server not reached since) comes first, as the one a commit may hang on.
    if (FConn && FPid > 0 && !FLostSession) FLostSession = TLostSession{FPid, FSetUp, false, String()};
    if (FConn) {
        const String words = Trim(ReplaceStr(ORV_PQ(PQerrorMessage)(FConn), "\n\t", "\n"));
        if (!words.empty()) FLostWords = words;
    }
    // A commit whose answer was lost is looked up: a server not reached yet (restarting after a
    // crash) is tried again within connect_timeout, which the user's choice to wait on starts
    // again, before the commit is told as unknown; the user may stop looking.
    const bool lookingUp = FLostSession && FLostSession->CommitUnknown;
    const std::chrono::seconds lookFor(FConnectTimeout > 0 ? FConnectTimeout : 10);
    TDbWait wait(true);
    const auto lookOnceMore = [&] {
        if (!lookingUp || wait.SinceWaitOn() >= lookFor) return false;
        if (!PgPause(std::chrono::milliseconds(250))) throw EDatabaseCommitUnknown(kLookUpStopped);
        return true;
    };
    DropConnection();
    bool commitUnknown = false;
    TCommitVerdict verdict = TCommitVerdict::Unknown;
    for (;;) {
        try {
            Connect();
            FLostWords.clear();
            if (FLostSession) {
                const std::optional<TCommitVerdict> settled = EndLostSession(*FLostSession);
                commitUnknown = !settled && FLostSession->CommitUnknown;
                if (settled && FLostSession->CommitUnknown) verdict = *settled;
                FLostSession.reset();
            }
            break;
        } catch (const EDatabaseServerNoAnswer& error) {
            // No answer came to the new connection, which has no words of libpq's or the server's:
            // libpq's for the connection lost say why (the program tells the rest in its own).
            DropConnection();
            if (lookOnceMore()) continue;
            throw EDatabaseServerDown(FLostWords.empty() ? error.Words() : FLostWords, error.Cause());
        } catch (const EDatabaseServerNotReached& error) {
            // The station's user knows which server it works on: the server's (or libpq's) words
            // alone say why it cannot be reached now.
            DropConnection();
            if (lookOnceMore()) continue;
            throw EDatabaseServerDown(error.Words(), error.Cause());
        } catch (const EDatabaseConnectionLost& error) {
            DropConnection();
            if (lookOnceMore()) continue;
            throw EDatabaseServerDown(error.Message(), error.Cause());
        } catch (const EDatabaseCancelled&) {
            DropConnection();
            if (lookingUp) throw EDatabaseCommitUnknown(kLookUpStopped);
            throw;
        }
    }
    ++FReopens;
    if (OnReopened) {
        try {
            OnReopened();
        } catch (const EDatabaseConnectionLost& error) {
            DropConnection();
            throw EDatabaseServerDown(error.Message(), error.Cause());
        } catch (...) {
            DropConnection();
            throw;
        }
    }
    if (commitUnknown)
        throw EDatabaseCommitUnknown("The session whose commit was not confirmed could not be ended on the "
                                     "server before it was looked at again: it may still have committed.");
    return verdict;
}

TCommitVerdict TPgConnection::SettleLostCommit() {
    const TLostSession lost = *FLostSession;
    try {
        return Reopen();
    } catch (const EDatabaseCommitUnknown&) {
        // Its session could not be ended in time: it stays to be ended before the next statement
        // looks at anything, on a connection opened anew then.
        DropConnection();
        FLostSession = lost;
    } catch (const std::exception&) {
        // Not reached again yet (the session stays to be ended), or the owner's work on the new
        // connection failed: the next statement opens it anew.
    }
    return TCommitVerdict::Unknown;
}

std::optional<TCommitVerdict> TPgConnection::EndLostSession(const TLostSession& lost) {
    const int seconds = PgConnectTimeoutSeconds(FConn);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 10);
    auto pause = std::chrono::milliseconds(5);
    bool mayEnd = !lost.SetUp.empty();
    for (;;) {
        if (!lost.TransactionId.empty()) {
            // The transaction's own status settles it, whatever became of its session.
            const String status = TransactionStatus(lost.TransactionId);
            if (status == "committed") return TCommitVerdict::Committed;
            if (status == "aborted") return TCommitVerdict::NotCommitted;
            if (status != "in progress") return std::nullopt;
            // Still in progress: its session, where the role may end it, is told to end (its locks
            // go with it), and the transaction asked after again until the deadline.
            if (mayEnd) {
                const TSessionLook found = LookAtSession(lost);
                mayEnd = found == TSessionLook::Ending;
            }
        } else {
            if (lost.SetUp.empty()) return std::nullopt;
            const TSessionLook found = LookAtSession(lost);
            if (found == TSessionLook::Gone) return TCommitVerdict::Unknown;
            if (found != TSessionLook::Ending) return std::nullopt;
        }
        if (std::chrono::steady_clock::now() + pause > deadline) return std::nullopt;
        if (!PgPause(pause)) return std::nullopt;
        pause = std::min(pause * 2, std::chrono::milliseconds(200));
    }
}

TPgConnection::TSessionLook TPgConnection::LookAtSession(const TLostSession& lost) {
    // As the login role (SET ROLE NONE for this transaction alone): a role may end its own
    // sessions and see when they began, which a role it acts as (ALTER ROLE ... SET role) may
    // not. A process of that number that began after the lost session was set up is another;
    // one that began before it and is still listed is told to end (again). Each look is a
    // transaction of its own: the server lists its sessions as they were when a transaction first
    // asked.
    const String started = PgLiteral(lost.SetUp) + "::timestamptz";
    const String look = "BEGIN; SET LOCAL ROLE NONE; SELECT CASE WHEN backend_start IS NULL THEN 'stays' WHEN "
                        "backend_start > " + started + " THEN 'gone' WHEN pg_terminate_backend(pid) THEN 'ending' "
                        "ELSE 'ending' END FROM pg_stat_activity WHERE pid = " + std::to_string(lost.Pid) + "; COMMIT";
    TSessionLook found = TSessionLook::Gone;
    bool failed = ORV_PQ(PQsendQuery)(FConn, look.c_str()) != 1;
    for (PGresult* r = failed ? nullptr : PgNextResult(FConn); r; r = PgNextResult(FConn)) {
        const ExecStatusType status = ORV_PQ(PQresultStatus)(r);
        if (status == PGRES_FATAL_ERROR) failed = true;
        if (status == PGRES_TUPLES_OK && ORV_PQ(PQntuples)(r) > 0)
            found = std::strcmp(ORV_PQ(PQgetvalue)(r, 0, 0), "gone") == 0     ? TSessionLook::Gone
                    : std::strcmp(ORV_PQ(PQgetvalue)(r, 0, 0), "ending") == 0 ? TSessionLook::Ending
                                                                              : TSessionLook::Stays;
        ORV_PQ(PQclear)(r);
    }
    if (Lost())
        throw EDatabaseConnectionLost(
            "The connection to the database server was lost again while it was opened.");
    if (!failed) return found;
    // Refused (no rights to end it): the transaction given up, the role as it was.
    if (ORV_PQ(PQtransactionStatus)(FConn) != PQTRANS_IDLE && !Exec("ROLLBACK")) FUnusable = true;
    return TSessionLook::Refused;
}

String TPgConnection::TransactionStatus(const String& transactionId) {
    PGresult* r = PgExec(FConn, "SELECT txid_status(" + PgLiteral(transactionId) + "::bigint)");
    const TScopeExit clear([r] { ORV_PQ(PQclear)(r); });
    if (Lost())
        throw EDatabaseConnectionLost(
            "The connection to the database server was lost again while it was opened.");
    if (!r || ORV_PQ(PQresultStatus)(r) != PGRES_TUPLES_OK || ORV_PQ(PQntuples)(r) != 1 ||
        ORV_PQ(PQgetisnull)(r, 0, 0))
        return String();
    return ORV_PQ(PQgetvalue)(r, 0, 0);
}

void TPgConnection::RaiseLost(const PGresult* result, const String& sql, TLoss loss) {
    // The server's own words, as the failure of any statement tells them; the client library
    // indents the lines that continue its message with a tab, which a message box shows as a wide
    // gap in mid-line: they start at the margin.
    String message;
    // Why, as the failure tells it; a server that said it ends the session closed it.
    TConnectionCause cause = TConnectionCause::Unknown;
    try {
        RaisePgFailure(FConn, result, sql);
    } catch (const EDatabaseError& error) {
        message = ReplaceStr(error.Message(), "\n\t", "\n");
        if (const auto* lost = dynamic_cast<const EDatabaseConnectionLost*>(&error)) cause = lost->Cause();
    }
    if (FServerEnding) cause = TConnectionCause::ServerClosed;
    switch (loss) {
    case TLoss::TransactionLost:
        throw EDatabaseTransactionLost(message + "\nThe server rolled the transaction back.", cause);
    case TLoss::CommitUnknown: {
        // The session may commit yet: the connection opened anew ends it before anything is
        // looked at. A transaction's is asked after at once, by its number.
        FLostSession = TLostSession{FPid, FSetUp, true, FTransactionId};
        const TCommitVerdict verdict = FTransactionId.empty() ? TCommitVerdict::Unknown : SettleLostCommit();
        String said = "\nThe commit was sent and the server did not confirm it: it may have been committed.";
        if (verdict == TCommitVerdict::Committed)
            said = "\nThe commit was sent and its answer lost; asked again, the server said it was committed.";
        if (verdict == TCommitVerdict::NotCommitted)
            said = "\nThe commit was sent and its answer lost; asked again, the server said it was rolled "
                   "back: it was not committed.";
        throw EDatabaseCommitUnknown(message + said, cause, verdict);
    }
    case TLoss::NotDone:
        break;
    }
    throw EDatabaseServerDown(message, cause);
}

void TPgConnection::AfterLoss(const PGresult* failure, const String& sql, bool commitMayHaveLeft,
                              int attempt) {
    // Inside a transaction the server gives it up with the session: it is no more, whatever the
    // statement was.
    if (FLevel > 0) RaiseLost(failure, sql, TLoss::TransactionLost);
    // A write whose COMMIT may have reached the server could be written twice.
    if (commitMayHaveLeft) RaiseLost(failure, sql, TLoss::CommitUnknown);
    // Anything else once more, on the connection opened anew by the next attempt.
    if (attempt == 1) return;
    RaiseLost(failure, sql, TLoss::NotDone);
}

void TPgConnection::RefuseBroken() const {
    if (!FBroken.empty())
        throw EDatabaseError("The transaction cannot go on after a failure it could not undo (" + FBroken +
                             "): it must be rolled back.");
}

bool TPgConnection::Exec(const String& sql) {
    PGresult* r = PgExec(FConn, sql);
    const ExecStatusType status = r ? ORV_PQ(PQresultStatus)(r) : PGRES_FATAL_ERROR;
    ORV_PQ(PQclear)(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

void TPgConnection::Recover(bool inTransaction) {
    if (Lost()) return;
    if (inTransaction) {
        if (!Exec(PgStatementUndone())) FBroken = ORV_PQ(PQerrorMessage)(FConn);
        return;
    }
    // A transaction of the statement's own that would not end leaves the session unusable: the
    // next statement would run inside it.
    if (ORV_PQ(PQtransactionStatus)(FConn) == PQTRANS_IDLE) return;
    if (!Exec("ROLLBACK") || ORV_PQ(PQtransactionStatus)(FConn) != PQTRANS_IDLE) FUnusable = true;
}

// ---- transactions --------------------------------------------------------------------------------

int TPgConnection::BeginTransaction() {
    if (FLevel > 0) {
        FPending.push_back("SAVEPOINT orv_level" + std::to_string(FLevel + 1));
        return ++FLevel;
    }
    // Taken at once for writing, as the file's BEGIN IMMEDIATE: a second writer waits here. Nothing
    // is written yet: on a connection lost on the way it is begun again on one opened anew. The
    // transaction's number comes in the same round trip.
    RoundTrip("BEGIN", [this](TFailedRound& failed) {
        TPgRound round(FConn);
        round.Named(PgProtection(pgBegin).Name);
        round.Named(PgProtection(pgWritersLock).Name);
        const size_t number = round.Named(PgProtection(pgTransactionId).Name);
        if (round.Run()) {
            FTransactionId = round.Value(number).value_or("");
            return true;
        }
        failed.Failure = round.TakeFailure();
        failed.Undo = TFailedRound::OwnTransaction;
        return false;
    });
    FBroken.clear();
    return ++FLevel;
}

void TPgConnection::CommitTransaction() {
    if (FLevel == 0 || !FOpen) throw EDatabaseError(kServerNoTransaction);
    if (FLevel > 1) {
        const String savepoint = "SAVEPOINT orv_level" + std::to_string(FLevel);
        // A level no statement ran in was never begun on the server.
        if (!FPending.empty() && FPending.back() == savepoint)
            FPending.pop_back();
        else
            FPending.push_back("RELEASE " + savepoint);
        --FLevel;
        return;
    }
    // The transaction ends whether the commit succeeds or not; the commit releases every level
    // still open. Its number is kept until then for a commit whose answer is lost (RaiseLost).
    FLevel = 0;
    FPending.clear();
    const TScopeExit ended([this] { FTransactionId.clear(); });
    const String broken = std::exchange(FBroken, String());
    // The session ended before the commit went out: the server rolled the transaction back.
    if (FoundLost()) RaiseLost(nullptr, "COMMIT", TLoss::TransactionLost);
    if (!broken.empty()) {
        if (!Exec("ROLLBACK")) FUnusable = true;
        throw EDatabaseError("The transaction was rolled back after a failure it could not undo (" + broken +
                             ").");
    }
    if (ORV_PQ(PQsendQuery)(FConn, "COMMIT") != 1) {
        // Not handed over: it never reached the server, which ended the transaction with the session.
        if (Lost()) RaiseLost(nullptr, "COMMIT", TLoss::TransactionLost);
        RaisePgFailure(FConn, nullptr, "COMMIT");
    }
    PGresult* answer = nullptr;
    for (PGresult* r = PgNextResult(FConn); r; r = PgNextResult(FConn)) {
        if (!answer)
            answer = r;
        else
            ORV_PQ(PQclear)(r);
    }
    const TScopeExit clear([answer] { ORV_PQ(PQclear)(answer); });
    const bool done = answer && ORV_PQ(PQresultStatus)(answer) == PGRES_COMMAND_OK;
    // A transaction the server had given up answers its COMMIT with ROLLBACK.
    if (done && std::strcmp(ORV_PQ(PQcmdStatus)(answer), "ROLLBACK") == 0)
        throw EDatabaseError("The database server rolled the transaction back instead of committing it.");
    if (done) return;
    if (Lost()) RaiseLost(answer, "COMMIT", TLoss::CommitUnknown);
    RaisePgFailure(FConn, answer, "COMMIT");
}

void TPgConnection::RollbackTransaction() {
    if (FLevel == 0 || !FOpen) throw EDatabaseError(kServerNoTransaction);
    const int level = FLevel--;
    const String name = "orv_level" + std::to_string(level);
    if (level == 1) {
        FPending.clear();
        FBroken.clear();
        FTransactionId.clear();
    }
    // A level no statement ran in was never begun on the server.
    if (level > 1 && !FPending.empty() && FPending.back() == "SAVEPOINT " + name) {
        FPending.pop_back();
        return;
    }
    // A lost connection took the transaction with it.
    if (Lost()) {
        FPending.clear();
        return;
    }
    if (level == 1) {
        if (ORV_PQ(PQtransactionStatus)(FConn) == PQTRANS_IDLE || Exec("ROLLBACK")) return;
        if (Lost()) return;
        // A transaction that would not end: the session is opened anew before the next statement.
        FUnusable = true;
        RaisePgFailure(FConn, nullptr, "ROLLBACK");
    }
    const String undo = TakePending() + "ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name;
    if (Exec(undo) || Lost()) return;
    FBroken = ORV_PQ(PQerrorMessage)(FConn);
    RaisePgFailure(FConn, nullptr, undo);
}

void TPgConnection::BeginReadSnapshot() {
    if (FLevel > 0) throw EDatabaseError("A snapshot cannot be read inside a transaction.");
    Command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    FLevel = 1;
    FBroken.clear();
}

void TPgConnection::EndReadSnapshot() {
    FLevel = 0;
    FPending.clear();
    FBroken.clear();
    if (Lost() || ORV_PQ(PQtransactionStatus)(FConn) == PQTRANS_IDLE) return;
    // A snapshot that would not end leaves the session unusable: opened anew before the next
    // statement.
    if (!Exec("ROLLBACK") || ORV_PQ(PQtransactionStatus)(FConn) != PQTRANS_IDLE) FUnusable = true;
}
