// The program's functions on the server kept at the program's version. A connection reads the
// version a database holds in its first round trip (kPgServerObjectsVersionQuery); where it is
// behind the program's (a database an earlier program made, which lacks functions this program's
// statements call, or whose functions answer otherwise), PgUpdateServerObjects runs the script
// again (it replaces the functions in place) and records the new version, in one transaction, so
// that a failure leaves the earlier objects whole. A database a later program brought up to date
// is left as it is (PgServerObjectsBehind): while an office updates its stations one by one, the
// stations not yet updated find the functions they call and do not put the earlier ones back.
//
// Stations of the earlier program may be working meanwhile. The script keeps every function they
// call, with the same arguments and result types, and replaces each in place (CREATE OR REPLACE
// keeps the function itself), so their statements find them as before and are planned again with
// the new definitions, which give the same answers but where the earlier ones were wrong. The
// update takes the writers' lock first: it waits for a write transaction under way and holds the
// next one back until it commits, so that no transaction's writes run under both definitions. Two
// stations that update at once follow one another by that lock too: the second finds the version
// up to date and changes nothing.
//
// Only the role that owns the objects may replace them, or a role that may act as it: the update
// is then made as the owner, so that the functions it adds are the office's role's too. A station
// whose role may not (a role with rights to the rows only, or one that may only read) is refused
// (EDatabaseServerRefused, OutdatedFunctions), naming the owner: the program started once as that
// role brings the database up to date.
#include "db/PgInternal.h"

#include "db/PgProtections.h"
#include "db/PgRound.h"
#include "db/PgServerObjects.h"
#include "rtl/ScopeGuards.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

// Null where the database holds none of the program's objects (a new database, or none of the
// program's): nothing to bring up to date; "" where an earlier program put them there without a
// version.
const char* const kPgServerObjectsVersionQuery =
    "SELECT CASE WHEN to_regtype('orv_currency') IS NOT NULL THEN coalesce((SELECT substring(p.prosrc FROM "
    "'''([0-9a-f.]+)''') FROM pg_proc p WHERE p.oid = to_regprocedure('orv_objects_version()')), '') END";

namespace {

// The generation of a version ("<generation>.<digest>"), 0 for none (an earlier program's).
unsigned long GenerationOf(const char* version) {
    char* end = nullptr;
    const unsigned long generation = std::strtoul(version, &end, 10);
    return end != version && *end == '.' ? generation : 0;
}

} // namespace

bool PgServerObjectsBehind(const char* held) {
    const unsigned long ours = GenerationOf(PgServerObjectsVersion()), theirs = GenerationOf(held);
    return theirs < ours || (theirs == ours && std::strcmp(held, PgServerObjectsVersion()) != 0);
}

namespace {

// The role that owns the objects (the money domain's owner), the station's role, whether that role
// may act as the owner, and whether the session may write.
const char* const kObjectsOwnerQuery =
    "SELECT pg_get_userbyid(t.typowner), current_user, pg_has_role(t.typowner, 'MEMBER'), NOT "
    "(current_setting('transaction_read_only') = 'on' OR pg_is_in_recovery()) FROM pg_type t WHERE t.oid = "
    "to_regtype('orv_currency')";

const char* const kNotUpdated =
    "The program's functions on the database server could not be brought up to date: ";

String ValueOf(const PGresult* r, int column) {
    if (ORV_PQ(PQntuples)(r) == 0 || ORV_PQ(PQgetisnull)(r, 0, column)) return String();
    return ORV_PQ(PQgetvalue)(r, 0, column);
}

// A station that may not bring them up to date: its role is not the owner's (nor acts as it), or
// the server lets it only read.
[[noreturn]] void RefuseOutdated(const String& owner, const String& role, bool mayWrite) {
    const String ownerNamed = "\"" + owner + "\"";
    const String why = mayWrite ? "the role \"" + role +
                                      "\" may not bring them up to date: only the role that owns them, " +
                                      ownerNamed + ", may"
                                : String("the server lets this station only read them");
    const String words =
        "The program's functions on the database server are of an earlier version of the program, and " +
        why + ". Start the program once as " + ownerNamed +
        " (it brings them up to date), then open the database again.";
    throw EDatabaseServerRefused(words, TServerRefusal::OutdatedFunctions, words);
}

// Raises the failure of a step of the update, once its transaction is rolled back: a lost
// connection as it is, a lock not had in time as a lock, anything else as the update's failure.
[[noreturn]] void FailUpdate(PGconn* conn, const PGresult* result, const char* sql) {
    if (ORV_PQ(PQstatus)(conn) == CONNECTION_OK && ORV_PQ(PQtransactionStatus)(conn) != PQTRANS_IDLE)
        ORV_PQ(PQclear)(ORV_PQ(PQexec)(conn, "ROLLBACK"));
    try {
        RaisePgFailure(conn, result, sql);
    } catch (const EDatabaseConnectionLost&) {
        throw;
    } catch (const EDatabaseLocked& error) {
        throw EDatabaseServerLocked(kNotUpdated +
                                    String("another station's save held the database longer than the "
                                           "update waits (") +
                                    error.Message() + ").");
    } catch (const EDatabaseError& error) {
        throw EDatabaseError(kNotUpdated + error.Message());
    }
}

// Runs text of the update's own (named, in a failure, as its first words say); its rows, the
// caller's to clear.
PGresult* RunUpdateStep(PGconn* conn, const char* sql, const char* named = nullptr) {
    PGresult* r = ORV_PQ(PQexec)(conn, sql);
    const ExecStatusType status = r ? ORV_PQ(PQresultStatus)(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
    const TScopeExit clear([r] { ORV_PQ(PQclear)(r); });
    FailUpdate(conn, r, named ? named : sql);
}

} // namespace

void PgUpdateServerObjects(pg_conn* conn) {
    String owner, role;
    {
        PGresult* r = RunUpdateStep(conn, kObjectsOwnerQuery);
        const TScopeExit clear([r] { ORV_PQ(PQclear)(r); });
        // The objects went away meanwhile: nothing to bring up to date.
        if (ORV_PQ(PQntuples)(r) == 0) return;
        owner = ValueOf(r, 0);
        role = ValueOf(r, 1);
        const bool mayWrite = ValueOf(r, 3) == "t";
        if (ValueOf(r, 2) != "t" || !mayWrite) RefuseOutdated(owner, role, mayWrite);
    }
    {
        // The writers' lock, the owner's role for the transaction, and the version once more: a
        // station that updated meanwhile leaves nothing to do.
        TPgRound round(conn);
        round.Simple("BEGIN");
        round.Simple(PgWritersLock());
        const String actAsOwner = "SELECT set_config('role', " + PgLiteral(owner) + ", true)";
        if (role != owner) round.Simple(actAsOwner.c_str());
        const size_t version = round.Simple(kPgServerObjectsVersionQuery);
        if (!round.Run()) FailUpdate(conn, round.Failure(), "BEGIN");
        if (!PgServerObjectsBehind(round.Value(version).value_or("").c_str())) {
            ORV_PQ(PQclear)(RunUpdateStep(conn, "ROLLBACK"));
            return;
        }
    }
    ORV_PQ(PQclear)(RunUpdateStep(conn, PgServerObjectsSql(), "CREATE OR REPLACE FUNCTION"));
    PGresult* committed = RunUpdateStep(conn, "COMMIT");
    const bool rolledBack = std::strcmp(ORV_PQ(PQcmdStatus)(committed), "ROLLBACK") == 0;
    ORV_PQ(PQclear)(committed);
    if (rolledBack) throw EDatabaseError(kNotUpdated + String("the server rolled the update back."));
}
