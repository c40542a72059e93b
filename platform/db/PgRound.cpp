// Commands sent to the server in one round trip.
#include "db/PgRound.h"

#include "db/PgInternal.h"
#include "db/PgLibrary.h"

#include <libpq-fe.h>

#include <utility>

// Queues commands on a connection in libpq's pipeline mode and keeps one result slot for each, in
// sending order. A round is filled by the sending methods, run once, then questioned by place. A
// null connection or a refused pipeline mode clears FOk, after which commands only reserve empty
// slots and Run returns false. The round owns the results left in it, so a pointer from Failure
// lasts no longer than the round.
TPgRound::TPgRound(PGconn* conn) : FConn(conn) {
    FOk = conn && ORV_PQ(PQenterPipelineMode)(conn) == 1;
}

TPgRound::~TPgRound() {
    for (PGresult* r : FResults)
        ORV_PQ(PQclear)(r);
    if (FConn && ORV_PQ(PQpipelineStatus)(FConn) != PQ_PIPELINE_OFF) ORV_PQ(PQexitPipelineMode)(FConn);
}

size_t TPgRound::Placed(bool sent) {
    FOk = FOk && sent;
    // Counts the commands handed over before the first refusal. If the third of four is refused,
    // FHanded stays 2, yet all four get a slot, so places 0 to 3 remain valid and Handed is false
    // for 2 and 3.
    if (FOk) FHanded = FResults.size() + 1;
    FResults.push_back(nullptr);
    return FResults.size() - 1;
}

size_t TPgRound::Simple(const char* sql) {
    return Placed(FOk &&
                  ORV_PQ(PQsendQueryParams)(FConn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1);
}

size_t TPgRound::Named(const char* name) {
    return Placed(FOk && ORV_PQ(PQsendQueryPrepared)(FConn, name, 0, nullptr, nullptr, nullptr, 0) == 1);
}

size_t TPgRound::Prepare(const String& name, const String& sql, const std::vector<unsigned>& types) {
    return Placed(FOk &&
                  ORV_PQ(PQsendPrepare)(FConn, name.c_str(), sql.c_str(), static_cast<int>(types.size()),
                                        types.empty() ? nullptr : types.data()) == 1);
}

size_t TPgRound::Execute(const String& name, const std::vector<const char*>& values,
                         const std::vector<int>& lengths, const std::vector<int>& formats) {
    // Execute and Describe both set FMain, so the later of the two is the one TakeMain gives.
    return FMain =
               Placed(FOk && ORV_PQ(PQsendQueryPrepared)(FConn, name.c_str(), static_cast<int>(values.size()),
                                                         values.empty() ? nullptr : values.data(),
                                                         lengths.empty() ? nullptr : lengths.data(),
                                                         formats.empty() ? nullptr : formats.data(), 0) == 1);
}

size_t TPgRound::Describe(const String& name) {
    return FMain = Placed(FOk && ORV_PQ(PQsendDescribePrepared)(FConn, name.c_str()) == 1);
}

bool TPgRound::Run() {
    // Nothing is read when a command could not be handed over, or the sync that sends them: the
    // commands handed so far may have left in part.
    if (!FOk || ORV_PQ(PQpipelineSync)(FConn) != 1) {
        FOk = false;
        return false;
    }
    bool lost = false;
    for (PGresult*& kept : FResults) {
        // A null ends one command's results, which keeps slots and commands in step; only the
        // first result is kept.
        for (PGresult* r = PgNextResult(FConn); r; r = PgNextResult(FConn)) {
            if (!kept)
                kept = r;
            else
                ORV_PQ(PQclear)(r);
        }
        // Checked after reading, so an answer that arrived before the loss is kept; the slots
        // after it stay null and count as failed.
        if (ORV_PQ(PQstatus)(FConn) == CONNECTION_BAD) {
            lost = true;
            break;
        }
    }
    if (!lost) {
        // The sync has a result of its own, which must be read before pipeline mode can be left.
        if (PGresult* sync = PgNextResult(FConn)) ORV_PQ(PQclear)(sync);
        ORV_PQ(PQexitPipelineMode)(FConn);
    }
    for (size_t i = 0; i < FResults.size(); ++i)
        if (!Succeeded(i)) return false;
    return true;
}

const PGresult* TPgRound::Failure() const {
    // Null comes back both for an unanswered command and when nothing failed; Run's result tells
    // these apart.
    for (PGresult* r : FResults)
        if (!r || ORV_PQ(PQresultStatus)(r) == PGRES_FATAL_ERROR) return r;
    return nullptr;
}

PGresult* TPgRound::TakeFailure() {
    // The emptied slot keeps the destructor from clearing the result twice, but RefusedBefore no
    // longer sees this refusal, so ask it first.
    for (PGresult*& r : FResults)
        if (!r || ORV_PQ(PQresultStatus)(r) == PGRES_FATAL_ERROR) return std::exchange(r, nullptr);
    return nullptr;
}

bool TPgRound::Succeeded(size_t place) const {
    const PGresult* r = place < FResults.size() ? FResults[place] : nullptr;
    const ExecStatusType status = r ? ORV_PQ(PQresultStatus)(r) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool TPgRound::RefusedBefore(size_t place) const {
    for (size_t i = 0; i < place && i < FResults.size(); ++i) {
        const PGresult* r = FResults[i];
        // The client library's own errors (a connection it lost) carry no state: only the
        // server's do.
        if (r && ORV_PQ(PQresultStatus)(r) == PGRES_FATAL_ERROR &&
            ORV_PQ(PQresultErrorField)(r, PG_DIAG_SQLSTATE))
            return true;
    }
    return false;
}

std::optional<String> TPgRound::Value(size_t place) const {
    const PGresult* r = FResults[place];
    if (!r || ORV_PQ(PQntuples)(r) == 0 || ORV_PQ(PQnfields)(r) == 0 || ORV_PQ(PQgetisnull)(r, 0, 0))
        return std::nullopt;
    return String(ORV_PQ(PQgetvalue)(r, 0, 0));
}

PGresult* TPgRound::TakeMain() {
    if (FMain == kNone) return nullptr;
    PGresult* r = FResults[FMain];
    FResults[FMain] = nullptr;
    return r;
}
