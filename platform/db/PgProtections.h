// The engine's own commands around the program's statements on the server (db/PgConnection.h).
// Those without parameters are prepared under names of their own on every opening of the
// connection, so that the server only binds and runs them: sent as text, each was parsed again
// every time, which cost the server about as much as the short statements they protect.
#pragma once

#include "db/PgInternal.h"

#include <vector>

enum TPgProtection {
    pgBegin,
    // The lock every write transaction takes first, so that writers follow one another as on the
    // file: the program's check-then-write steps (receipt numbers, balances, rows billed meanwhile)
    // rely on it.
    pgWritersLock,
    // The number of the transaction begun (txid_current()), asked in BEGIN's round trip: where
    // the answer to its COMMIT is lost, the server is asked what became of it by that number.
    pgTransactionId,
    // The savepoint around each statement inside a transaction, and its release.
    pgSavepoint,
    pgRelease,
    pgCommit
};
const TPgNamedStatement& PgProtection(TPgProtection which);
// All of them, to prepare.
const std::vector<TPgNamedStatement>& PgProtections();
// The same commands as text, for statements sent as text.
const char* PgWritersLock();
const char* PgStatementSavepoint();
const char* PgStatementDone();
// Undoes a failed statement inside a transaction: back to its savepoint, released.
const char* PgStatementUndone();
