// The connection to the server under one TPgDatabase: libpq's connection and what the engine set
// up on it (the session's settings, the engine's own prepared commands and the catalog's queries,
// the statements prepared for the program, whether the role may write), its transaction level,
// and the round trips that run statements with the protections they need:
//   in a transaction      a savepoint around each statement: a failure leaves the transaction as
//                         it was before the statement
//   a write outside one   a transaction of its own that takes the writers' lock
//
// A server that restarts or stops, or that ends this station's session, takes the connection
// with it. Before a statement outside a transaction the connection is looked at (what the server
// sent while it was idle: the end of the stream, or the message that it ends the session); found
// lost, it is opened again with everything set up anew (the prepared statements marked to be
// prepared again, its owner told so that it makes again what it keeps on the connection: the
// temporary tables, the catalog read), and the statement runs on it. A statement that loses the
// connection on its way:
//   inside a transaction  EDatabaseTransactionLost: the server rolled the transaction back; the
//                         caller still rolls it back here (nothing is sent), and the statement
//                         after it opens the connection again
//   a read outside one    runs once more on the connection opened anew
//   a write outside one   runs once more when the server is known not to have committed it (its
//                         COMMIT was never handed over, or the server refused a command before
//                         it); EDatabaseCommitUnknown when the COMMIT went out and its answer
//                         never came
// A commit whose answer is lost is EDatabaseCommitUnknown; a transaction whose connection was
// found lost before its COMMIT was sent is EDatabaseTransactionLost. A server that cannot be
// reached again yet is EDatabaseServerDown, and the next statement tries again. What is sent
// again is decided in one place (AfterLoss); whether a statement writes, by PgStatementKindOf.
//
// The session lost is not always gone on the server: where only the station's end of the
// connection broke, it may still hold its locks, and a COMMIT still on its way may reach it
// seconds later and commit. So the connection opened anew first makes sure of it, as long as a
// connection is waited for (connect_timeout). A transaction the engine began asked the server for
// its number in BEGIN's round trip (txid_current()); after its commit was told as unknown, the
// connection opened anew asks the server what became of that transaction (txid_status()), which
// takes neither rights nor the session's process: committed or rolled back, it is settled; still in
// progress, its session is ended (below) and the transaction asked after again. Any other session
// lost (a write outside a transaction, whose number is never answered before its COMMIT; a
// session lost inside a transaction, which may still hold the writers' lock) is ended on the
// server (pg_terminate_backend, as the login role, which may end its own sessions also where the
// role acts as another), known by its server process (pg_backend_pid() as the server answered it,
// not the number the protocol tells, which a program between the two may make up) and the
// server's time when it was set up, and waited for until the server no longer lists it. After a
// commit told as unknown, what the caller then looks up is the truth only from then on: where that
// cannot be established (the transaction still in progress or the session still listed at the
// deadline, the server refusing to end it, no answer to the transaction's number), the statement
// that opened the connection anew is EDatabaseCommitUnknown instead, and the connection goes on.
// A transaction's commit told as unknown is asked after at once: the connection is opened anew
// within the commit, and its EDatabaseCommitUnknown carries what the server says became of it
// (TCommitVerdict, decided in EndLostSession). Where the server cannot be reached yet, or the
// session not ended in time, the verdict is unknown and the session stays to be ended before the
// next statement looks at anything.
//
// Every round trip (the connection opened anew inside it included) is one wait the program sees
// (db/DbWait.h, PgWait.cpp). One the user cut whose server answered neither the statement nor its
// cancelling is given up as a lost connection, and is EDatabaseCancelled, never sent again, but
// where a COMMIT of a write of its own may have left (EDatabaseCommitUnknown, as any such loss);
// one the server cancelled is EDatabaseCancelled, the transaction as it was before the statement.
// A commit told as unknown is looked up on a server not reached yet for as long as
// connect_timeout (started again when the user chooses to wait on), before it stays unknown.
//
// A connection pooler between the station and the server is not supported: the engine keeps what
// it needs in its session (the prepared statements, the settings, the temporary tables), and a
// session it finds lost is ended by its server process, which a pooler may since have given to
// another station.
#pragma once

#include "db/PgInternal.h"

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TPgRound;

// A statement prepared on the server for one set of parameter types: under a name of its own, or,
// for a text met for the first time, as the unnamed statement (Name ""), prepared again in the
// round trip of each run.
struct TPgPrepared {
    String Name;
    bool Valid = false; // prepared in the connection's present session (never the unnamed one)
};

class TPgConnection {
public:
    TPgConnection();
    ~TPgConnection();
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    // ---- opening ---------------------------------------------------------------------------------
    // Connects (PgConnect) and sets the session up; raises as PgConnect does, nothing open then.
    void Open(const String& connInfo);
    void Close();
    // Opened and not closed, whether the server can be reached now or not.
    bool IsOpen() const { return FOpen; }
    // Run after the connection was opened anew under its owner; what it raises fails the opening,
    // which the next statement tries again.
    std::function<void()> OnReopened;
    // How many times it was opened anew since Open.
    Int64 Reopens() const { return FReopens; }
    // The schema of the program's tables (current_schema()).
    const String& Schema() const { return FSchema; }
    // The role may write none of the program's tables.
    bool ReadOnly() const { return FOpen && FReadOnly; }
    // How long a statement waits for a lock another connection holds (lock_timeout), also after
    // an opening anew.
    void SetBusyTimeout(int milliseconds);

    // ---- transactions ----------------------------------------------------------------------------
    int Level() const { return FLevel; }
    // Level 1 begins a transaction that takes the writers' lock at once; deeper levels are
    // savepoints, begun with the next statement. Returns the new level.
    int BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    // One snapshot of what was committed, read in a REPEATABLE READ READ ONLY transaction, during
    // which statements run as inside a transaction of the engine's own; ended by EndReadSnapshot
    // (rolled back). Only outside a transaction.
    void BeginReadSnapshot();
    void EndReadSnapshot();

    // ---- statements --------------------------------------------------------------------------------
    // The prepared statement of a text for parameter types. A text met for the first time (or not
    // since many others) is the unnamed statement, prepared in the round trip that runs it, as
    // libpq's statement with parameters is: a text the program sends once costs no more. Met
    // again, it is prepared under a name and kept, the most recently used first; the least
    // recently used beyond the cache's bound is deallocated on the server in the next statement's
    // round trip, not in one of its own.
    std::shared_ptr<TPgPrepared> PreparedFor(const String& sql, const std::vector<unsigned>& types);
    // Forgets every prepared statement (the server's too, in the next statement's round trip):
    // after the schema changed, a cached statement could read a table that is no longer the one
    // its name finds.
    void ForgetPrepared();
    // Named statements still to be deallocated on the server.
    size_t DeallocationsPending() const { return FDeallocations.size(); }
    // Statements prepared on the server since Open.
    Int64 Compiled() const { return FCompiled; }
    // Runs a prepared statement in one round trip (prepared first when it is not yet in this
    // session) with the protections above. Returns its result, which the caller clears; raises
    // its failure.
    pg_result* Run(const String& sql, bool writes, TPgPrepared& prepared, const std::vector<unsigned>& types,
                   const std::vector<const char*>& values, const std::vector<int>& lengths,
                   const std::vector<int>& formats);
    // The columns a prepared statement gives (a result without rows), preparing it when needed.
    pg_result* Describe(const String& sql, TPgPrepared& prepared, const std::vector<unsigned>& types);
    // Runs text (one statement or several) through the simple protocol with the same
    // protections; returns the rows the last one changed.
    int RunText(const String& sql, bool writes);
    // Runs text of the engine's own that changes nothing the program sees (session settings,
    // VACUUM, a transaction's savepoints); raises its failure.
    void Command(const String& sql);
    // The rows of a query of the engine's own without parameters; the caller clears the result.
    pg_result* Query(const String& sql);
    // The rows of one of the statements prepared on every opening (PgCatalogStatements) for its
    // one parameter; the caller clears the result.
    pg_result* QueryNamed(const TPgNamedStatement& statement, const String& param);
    // The first value of the first row of a query without parameters (nullopt for Null or no row).
    std::optional<String> Value(const String& sql);
    // Every row of a query without parameters, each column as text ("" for Null).
    std::vector<std::vector<String>> Rows(const String& sql);
    // Rows the last statement changed, and every statement since Open.
    int Changes() const { return FLastChanges; }
    Int64 TotalChanges() const { return FTotal; }

private:
    enum class TLoss { NotDone, TransactionLost, CommitUnknown };
    // A session of this connection that was lost, by its server process and the server's time
    // when it was set up (a later process of the same number started after it).
    struct TLostSession {
        int Pid = 0;
        String SetUp;
        // A commit on it was told as unknown.
        bool CommitUnknown = false;
        // The number of the transaction whose commit was told as unknown, "" when not known.
        String TransactionId;
    };
    // How an attempt at a round trip failed: the answer that tells why (the server's, or the
    // client library's; nullptr when none came), the caller's to clear; whether the COMMIT of a
    // write of its own may have reached the server; and what to undo first on a connection still
    // there (Recover): the statement inside the transaction, the transaction of its own, or
    // nothing.
    struct TFailedRound {
        enum TUndo { Nothing, Statement, OwnTransaction };
        pg_result* Failure = nullptr;
        bool CommitMayHaveLeft = false;
        TUndo Undo = Nothing;
    };
    // Connects and sets the session up (Open, Reopen).
    void Connect();
    // From the present session, makes sure that the lost one can commit nothing more: its
    // transaction settled (Committed or NotCommitted, as the server tells by its number), or the
    // session ended on the server and gone (Unknown: what it did is what the server holds);
    // nullopt when that cannot be established. Raises EDatabaseConnectionLost when the present
    // one is lost meanwhile.
    std::optional<TCommitVerdict> EndLostSession(const TLostSession& lost);
    // After a transaction's commit whose answer was lost (FLostSession): the connection opened
    // anew at once and the lost session settled; what became of the commit, Unknown where the
    // server cannot be reached or the session was not ended in time (it stays to be ended).
    TCommitVerdict SettleLostCommit();
    enum class TSessionLook { Gone, Ending, Stays, Refused };
    // One look at the lost session: gone; still there, told to end; there, not to be ended (its
    // start not visible to the role); refused (no rights to end it).
    TSessionLook LookAtSession(const TLostSession& lost);
    // What the server says of a transaction by its number (txid_status()): "committed", "aborted",
    // "in progress", "" when it cannot tell.
    String TransactionStatus(const String& transactionId);
    // The connection is gone (or of no more use), as far as the client library knows.
    bool Lost() const;
    // Lost, or the server sent while the connection was idle that it ended it.
    bool FoundLost();
    // Before a statement: the connection opened anew when found lost outside a transaction;
    // inside one, the transaction that can go on no more refused.
    void EnsureLive();
    // Opens the connection anew, ending the session lost first; returns what became of a commit
    // of that session told as unknown (EndLostSession), Unknown for any other.
    TCommitVerdict Reopen();
    // Lets libpq's connection go: the next statement opens it anew.
    void DropConnection();
    // After a failed round on a connection still there: the transaction as it was before the
    // statement, or none.
    void Recover(bool inTransaction);
    // Runs text and tells whether it succeeded.
    bool Exec(const String& sql);
    // The failure of a statement whose connection was lost, as what became of its work tells.
    [[noreturn]] void RaiseLost(const pg_result* result, const String& sql, TLoss loss);
    // The one loop around a round trip: each attempt finds the connection live (EnsureLive) and
    // runs the step, which returns true when its round succeeded, or tells how it failed. On a
    // connection lost, AfterLoss raises what became of the statement's work, or the step runs once
    // more on the connection opened anew; on one still there, the failure is undone as the step
    // asks and raised.
    void RoundTrip(const String& sql, const std::function<bool(TFailedRound&)>& step);
    // The one rule for a statement whose connection was lost on its way: it is sent again (this
    // returns) only where the server cannot have done any of it that matters twice, a read or a
    // write whose COMMIT never left (commitMayHaveLeft false), and only once; otherwise the loss
    // is raised as what became of its work (inside a transaction, the transaction lost).
    void AfterLoss(const pg_result* failure, const String& sql, bool commitMayHaveLeft, int attempt);
    // A statement inside a transaction that a failure left unable to go on.
    void RefuseBroken() const;
    // Puts the deallocations waiting into a round, ahead of its statement; after the round has run,
    // those the server answered are done (Deallocated).
    std::vector<size_t> Deallocating(TPgRound& round);
    void Deallocated(const TPgRound& round, const std::vector<size_t>& places);
    // The pending commands as text ahead of others ("cmd;\n" each); they count as sent.
    String TakePending();
    static void NoticeReceived(void* self, const pg_result* notice);

    pg_conn* FConn = nullptr;
    String FConnInfo;
    // connect_timeout as the connection string (or libpq's environment) sets it, 0 for none.
    int FConnectTimeout = 0;
    bool FOpen = false;
    // The session cannot be used any more (its transaction would not end): opened anew before
    // the next statement.
    bool FUnusable = false;
    // The server said it ends the session.
    bool FServerEnding = false;
    bool FReopening = false;
    Int64 FReopens = 0;
    // The present session's server process and when it was set up (the server's now()).
    int FPid = 0;
    String FSetUp;
    // The number of the transaction the engine began (level 1), "" outside one.
    String FTransactionId;
    // The session lost last, still to be ended on the server by the connection opened anew.
    std::optional<TLostSession> FLostSession;
    // What libpq said of why the connection was lost last ("" once one is open again): the words
    // of a new connection that gets no answer, which has none of its own.
    String FLostWords;
    String FSchema;
    bool FReadOnly = false;
    int FBusyTimeout;
    int FLevel = 0;
    // Why the transaction cannot go on ("" while it can): a statement's failure that its
    // savepoint could not undo; only its rollback ends it.
    String FBroken;
    // The commands of nested transactions (SAVEPOINT orv_levelN, RELEASE SAVEPOINT orv_levelN) not
    // yet sent: they go to the server ahead of the transaction's next statement, in its round
    // trip, instead of in one of their own; a level begun and ended with no statement inside
    // sends nothing.
    std::vector<String> FPending;
    Int64 FTotal = 0;
    int FLastChanges = 0;
    Int64 FCompiled = 0;
    Int64 FNextName = 0;
    // Prepared statements by text and parameter types, the most recently used first.
    using TPreparedList = std::list<std::pair<String, std::shared_ptr<TPgPrepared>>>;
    TPreparedList FPrepared;
    std::unordered_map<String, TPreparedList::iterator> FPreparedByKey;
    // The texts (with their types) met once and not prepared under a name, by a digest of each
    // (two texts of one digest: the second is named at its first run, which costs nothing more),
    // the most recently met first.
    std::list<size_t> FSeen;
    std::unordered_map<size_t, std::list<size_t>::iterator> FSeenByDigest;
    // The names of statements let go, still prepared on the server.
    std::vector<String> FDeallocations;
};
