// The statements' round trips on the connection to the server (db/PgConnection.h): prepared
// statements and their cache, statements run with their protections, and the engine's own
// commands and queries, each run once more on a connection opened anew where that is safe.
#include "db/PgConnection.h"

#include "db/DbWait.h"
#include "db/PgProtections.h"
#include "db/PgRound.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

// How many statements stay prepared on the server under a name, and how many texts met once are
// remembered, to be named when met again.
constexpr size_t kPreparedLimit = 256;
constexpr size_t kSeenLimit = 1024;

// Whether a command's status tells rows it changed.
bool ChangesRows(const char* status) {
    return StartsStr("INSERT", status) || StartsStr("UPDATE", status) || StartsStr("DELETE", status);
}

// A result the server sent for a command it refused (the client library's own errors, a
// connection it lost, carry no state).
bool RefusedByServer(const PGresult* r) {
    return r && ORV_PQ(PQresultStatus)(r) == PGRES_FATAL_ERROR &&
           ORV_PQ(PQresultErrorField)(r, PG_DIAG_SQLSTATE);
}

} // namespace

// ---- prepared statements -------------------------------------------------------------------------

std::shared_ptr<TPgPrepared> TPgConnection::PreparedFor(const String& sql,
                                                        const std::vector<unsigned>& types) {
    // The text and the parameters' types: a batch's insert has hundreds of parameters.
    String key;
    key.reserve(sql.size() + 1 + types.size() * 5);
    key = sql;
    key += '\0';
    char digits[16];
    for (unsigned type : types) {
        const auto end = std::to_chars(digits, digits + sizeof digits, type).ptr;
        key.append(digits, end);
        key += ',';
    }
    const auto found = FPreparedByKey.find(key);
    if (found != FPreparedByKey.end()) {
        FPrepared.splice(FPrepared.begin(), FPrepared, found->second);
        return found->second->second;
    }
    // Met for the first time: the unnamed statement, remembered to be named when met again.
    auto prepared = std::make_shared<TPgPrepared>();
    const size_t digest = std::hash<String>()(key);
    const auto seen = FSeenByDigest.find(digest);
    if (seen == FSeenByDigest.end()) {
        FSeen.push_front(digest);
        FSeenByDigest[digest] = FSeen.begin();
        if (FSeen.size() > kSeenLimit) {
            FSeenByDigest.erase(FSeen.back());
            FSeen.pop_back();
        }
        return prepared;
    }
    FSeen.erase(seen->second);
    FSeenByDigest.erase(seen);
    prepared->Name = "orv_s" + std::to_string(++FNextName);
    FPrepared.emplace_front(key, prepared);
    FPreparedByKey[key] = FPrepared.begin();
    if (FPrepared.size() > kPreparedLimit) {
        const auto oldest = FPrepared.back();
        FPreparedByKey.erase(oldest.first);
        FPrepared.pop_back();
        if (oldest.second->Valid) {
            oldest.second->Valid = false;
            FDeallocations.push_back(oldest.second->Name);
        }
    }
    return prepared;
}

void TPgConnection::ForgetPrepared() {
    for (auto& entry : FPrepared) {
        if (entry.second->Valid) FDeallocations.push_back(entry.second->Name);
        entry.second->Valid = false;
    }
    FPrepared.clear();
    FPreparedByKey.clear();
    FSeen.clear();
    FSeenByDigest.clear();
}

std::vector<size_t> TPgConnection::Deallocating(TPgRound& round) {
    std::vector<size_t> places;
    places.reserve(FDeallocations.size());
    for (const String& name : FDeallocations)
        places.push_back(round.Simple(("DEALLOCATE " + name).c_str()));
    return places;
}

void TPgConnection::Deallocated(const TPgRound& round, const std::vector<size_t>& places) {
    // Done where the server answered: deallocated, or refused (a name the session does not have,
    // which a second try would not change). One not reached stays for the next round; a session
    // lost took its statements with it (DropConnection).
    size_t kept = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        const bool answered = round.Succeeded(places[i]) ||
                              (round.RefusedBefore(places[i] + 1) && !round.RefusedBefore(places[i]));
        if (!answered) FDeallocations[kept++] = std::move(FDeallocations[i]);
    }
    FDeallocations.resize(kept);
}

// ---- statements ----------------------------------------------------------------------------------

void TPgConnection::RoundTrip(const String& sql, const std::function<bool(TFailedRound&)>& step) {
    // One wait for the program, the connection opened anew included (db/DbWait.h).
    TDbWait wait(true);
    for (int attempt = 1;; ++attempt) {
        EnsureLive();
        TFailedRound failed;
        if (step(failed)) return;
        const TScopeExit clear([&failed] { ORV_PQ(PQclear)(failed.Failure); });
        if (Lost()) {
            // The user stopped waiting and the server did not answer the cancel either: given up,
            // the statement is not sent again. Only a COMMIT that may have left is unknown.
            if (wait.Cut() && !(FLevel == 0 && failed.CommitMayHaveLeft))
                throw EDatabaseCancelled("The user stopped waiting for the database server, which answered "
                                         "neither the statement nor its cancelling: the connection was given "
                                         "up, and nothing of the statement was kept.");
            AfterLoss(failed.Failure, sql, failed.CommitMayHaveLeft, attempt);
            continue;
        }
        if (failed.Undo != TFailedRound::Nothing) Recover(failed.Undo == TFailedRound::Statement);
        RaisePgFailure(FConn, failed.Failure, sql);
    }
}

pg_result* TPgConnection::Run(const String& sql, bool writes, TPgPrepared& prepared,
                              const std::vector<unsigned>& types, const std::vector<const char*>& values,
                              const std::vector<int>& lengths, const std::vector<int>& formats) {
    PGresult* result = nullptr;
    RoundTrip(sql, [&](TFailedRound& failed) {
        const bool inTransaction = FLevel > 0, own = !inTransaction && writes;
        const bool fresh = !prepared.Valid;
        TPgRound round(FConn);
        if (own) {
            round.Named(PgProtection(pgBegin).Name);
            round.Named(PgProtection(pgWritersLock).Name);
        }
        for (const String& command : FPending)
            round.Simple(command.c_str());
        FPending.clear();
        if (inTransaction) round.Named(PgProtection(pgSavepoint).Name);
        const std::vector<size_t> deallocating = Deallocating(round);
        const size_t preparing = fresh ? round.Prepare(prepared.Name, sql, types) : 0;
        if (fresh) ++FCompiled;
        round.Execute(prepared.Name, values, lengths, formats);
        if (inTransaction) round.Named(PgProtection(pgRelease).Name);
        const size_t commit = own ? round.Named(PgProtection(pgCommit).Name) : 0;
        const bool done = round.Run();
        Deallocated(round, deallocating);
        if (fresh) prepared.Valid = !prepared.Name.empty() && round.Succeeded(preparing);
        if (done) {
            result = round.TakeMain();
            if (ChangesRows(ORV_PQ(PQcmdStatus)(result))) {
                FLastChanges = std::atoi(ORV_PQ(PQcmdTuples)(result));
                FTotal += FLastChanges;
            }
            return true;
        }
        failed.Failure = round.TakeFailure();
        // The COMMIT of a write of its own may have reached the server where it was handed over
        // and the server refused nothing before it.
        failed.CommitMayHaveLeft = own && round.Handed(commit) && !round.RefusedBefore(commit);
        failed.Undo = inTransaction ? TFailedRound::Statement : TFailedRound::OwnTransaction;
        return false;
    });
    return result;
}

pg_result* TPgConnection::Describe(const String& sql, TPgPrepared& prepared,
                                   const std::vector<unsigned>& types) {
    PGresult* result = nullptr;
    RoundTrip(sql, [&](TFailedRound& failed) {
        const bool inTransaction = FLevel > 0;
        const bool fresh = !prepared.Valid;
        TPgRound round(FConn);
        for (const String& command : FPending)
            round.Simple(command.c_str());
        FPending.clear();
        // Inside a transaction a failure (of the preparation, or of a description the server
        // refuses) would end the transaction: a savepoint keeps it.
        if (inTransaction) round.Named(PgProtection(pgSavepoint).Name);
        const std::vector<size_t> deallocating = Deallocating(round);
        const size_t preparing = fresh ? round.Prepare(prepared.Name, sql, types) : 0;
        if (fresh) ++FCompiled;
        round.Describe(prepared.Name);
        if (inTransaction) round.Named(PgProtection(pgRelease).Name);
        const bool done = round.Run();
        Deallocated(round, deallocating);
        if (fresh) prepared.Valid = !prepared.Name.empty() && round.Succeeded(preparing);
        if (done) {
            result = round.TakeMain();
            return true;
        }
        failed.Failure = round.TakeFailure();
        failed.Undo = inTransaction ? TFailedRound::Statement : TFailedRound::OwnTransaction;
        return false;
    });
    return result;
}

int TPgConnection::RunText(const String& sql, bool writes) {
    int changes = 0;
    RoundTrip(sql, [&](TFailedRound& failed) {
        const bool inTransaction = FLevel > 0, own = !inTransaction && writes;
        const size_t ahead = inTransaction ? FPending.size() : 0;
        String text = sql;
        if (inTransaction)
            text = TakePending() + PgStatementSavepoint() + ";\n" + sql + "\n;" + PgStatementDone();
        if (own) text = "BEGIN; " + String(PgWritersLock()) + ";\n" + sql + "\n;COMMIT";
        // Not handed over whole: the server ran none of it.
        if (ORV_PQ(PQsendQuery)(FConn, text.c_str()) != 1) return false;
        // The results of the text's own statements lie between those of the protections.
        std::vector<PGresult*> results;
        size_t failure = String::npos;
        bool refused = false, committed = false;
        for (PGresult* r = PgNextResult(FConn); r; r = PgNextResult(FConn)) {
            if (failure == String::npos && ORV_PQ(PQresultStatus)(r) == PGRES_FATAL_ERROR)
                failure = results.size();
            refused = refused || RefusedByServer(r);
            committed = committed || (own && ORV_PQ(PQresultStatus)(r) == PGRES_COMMAND_OK &&
                                      String(ORV_PQ(PQcmdStatus)(r)) == "COMMIT");
            results.push_back(r);
        }
        const TScopeExit clear([&results] {
            for (PGresult* r : results)
                ORV_PQ(PQclear)(r);
        });
        // A connection lost after the COMMIT's answer: what was sent was done.
        if ((failure != String::npos || results.empty()) && !(committed && Lost())) {
            if (failure != String::npos) failed.Failure = std::exchange(results[failure], nullptr);
            // A server error stops the text where it stands: its COMMIT did not run.
            failed.CommitMayHaveLeft = own && !refused;
            failed.Undo = inTransaction ? TFailedRound::Statement : TFailedRound::OwnTransaction;
            return false;
        }
        const size_t after = inTransaction || own ? 1 : 0;
        const size_t before = inTransaction ? ahead + 1 : own ? 2 : 0;
        for (size_t i = before; i + after < results.size(); ++i)
            if (ORV_PQ(PQresultStatus)(results[i]) == PGRES_COMMAND_OK &&
                ChangesRows(ORV_PQ(PQcmdStatus)(results[i]))) {
                changes = std::atoi(ORV_PQ(PQcmdTuples)(results[i]));
                FTotal += changes;
                FLastChanges = changes;
            }
        return true;
    });
    return changes;
}

String TPgConnection::TakePending() {
    String text;
    for (const String& command : FPending)
        text += command + ";\n";
    FPending.clear();
    return text;
}

void TPgConnection::Command(const String& sql) {
    RoundTrip(sql, [&](TFailedRound& failed) {
        PGresult* r = PgExec(FConn, TakePending() + sql);
        const ExecStatusType status = r ? ORV_PQ(PQresultStatus)(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            ORV_PQ(PQclear)(r);
            return true;
        }
        failed.Failure = r;
        return false;
    });
}

pg_result* TPgConnection::Query(const String& sql) {
    PGresult* rows = nullptr;
    RoundTrip(sql, [&](TFailedRound& failed) {
        // The last statement's result: the query's, after the pending commands.
        PGresult* r = PgExec(FConn, TakePending() + sql);
        if (r && ORV_PQ(PQresultStatus)(r) == PGRES_TUPLES_OK) {
            rows = r;
            return true;
        }
        failed.Failure = r;
        return false;
    });
    return rows;
}

pg_result* TPgConnection::QueryNamed(const TPgNamedStatement& statement, const String& param) {
    const char* values[] = {param.c_str()};
    PGresult* rows = nullptr;
    RoundTrip(statement.Sql, [&](TFailedRound& failed) {
        PGresult* r = ORV_PQ(PQsendQueryPrepared)(FConn, statement.Name, 1, values, nullptr, nullptr, 0) == 1
                          ? PgLastResult(FConn)
                          : nullptr;
        if (r && ORV_PQ(PQresultStatus)(r) == PGRES_TUPLES_OK) {
            rows = r;
            return true;
        }
        failed.Failure = r;
        return false;
    });
    return rows;
}

std::optional<String> TPgConnection::Value(const String& sql) {
    PGresult* r = Query(sql);
    const TScopeExit clear([r] { ORV_PQ(PQclear)(r); });
    if (ORV_PQ(PQntuples)(r) == 0 || ORV_PQ(PQnfields)(r) == 0 || ORV_PQ(PQgetisnull)(r, 0, 0))
        return std::nullopt;
    return String(ORV_PQ(PQgetvalue)(r, 0, 0));
}

std::vector<std::vector<String>> TPgConnection::Rows(const String& sql) {
    PGresult* r = Query(sql);
    const TScopeExit clear([r] { ORV_PQ(PQclear)(r); });
    std::vector<std::vector<String>> rows;
    for (int row = 0; row < ORV_PQ(PQntuples)(r); ++row) {
        std::vector<String> values;
        for (int c = 0; c < ORV_PQ(PQnfields)(r); ++c)
            values.push_back(ORV_PQ(PQgetisnull)(r, row, c) ? String()
                                                            : String(ORV_PQ(PQgetvalue)(r, row, c)));
        rows.push_back(std::move(values));
    }
    return rows;
}
