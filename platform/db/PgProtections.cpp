// The engine's own commands around the program's statements on the server.
#include "db/PgProtections.h"

#include <iterator>

namespace {

// Keeps the transaction and savepoint commands in one place and hands them out in two forms: name
// and SQL pairs to prepare, and plain text. Both forms draw on the same strings, so the lock and
// savepoint commands cannot differ between them.
constexpr const char* kWritersLock = "SELECT pg_advisory_xact_lock(5938473265013391)";
constexpr const char* kStatementSavepoint = "SAVEPOINT orv_statement";
constexpr const char* kStatementDone = "RELEASE SAVEPOINT orv_statement";
// ROLLBACK TO leaves the savepoint itself standing, hence the RELEASE after it. Being two
// commands, this cannot be one prepared statement and has no row in kProtections.
constexpr const char* kStatementUndone =
    "ROLLBACK TO SAVEPOINT orv_statement; RELEASE SAVEPOINT orv_statement";

// In the order of TPgProtection.
constexpr TPgNamedStatement kProtections[] = {{"orv_begin", "BEGIN"},
                                              {"orv_writers_lock", kWritersLock},
                                              {"orv_transaction_id", "SELECT txid_current()"},
                                              {"orv_savepoint", kStatementSavepoint},
                                              {"orv_release", kStatementDone},
                                              {"orv_commit", "COMMIT"}};

} // namespace

const TPgNamedStatement& PgProtection(TPgProtection which) {
    // The enumerator is the index, unchecked: pgCommit is 5 and picks the sixth row.
    return kProtections[which];
}

const std::vector<TPgNamedStatement>& PgProtections() {
    static const std::vector<TPgNamedStatement> all(std::begin(kProtections), std::end(kProtections));
    return all;
}

const char* PgWritersLock() {
    return kWritersLock;
}

const char* PgStatementSavepoint() {
    return kStatementSavepoint;
}

const char* PgStatementDone() {
    return kStatementDone;
}

const char* PgStatementUndone() {
    return kStatementUndone;
}
