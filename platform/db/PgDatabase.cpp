// The connection to the server: opening it, running statements in one round trip each with the
// protections they need, transactions, and what the connection tells of itself.
#include "db/PgInternal.h"

#include "db/SqlDialect.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {

// How long a statement waits for a lock another connection holds (as the file's busy timeout).
constexpr int kServerLockTimeoutMs = 8000;
// The lock every write transaction takes first, so that writers follow one another as on the file:
// the program's check-then-write steps (receipt numbers, balances, rows billed meanwhile) rely on it.
constexpr const char* kWritersLock = "SELECT pg_advisory_xact_lock(5938473265013391)";
// The savepoint around each statement inside a transaction.
constexpr const char* kStatementSavepoint = "SAVEPOINT orv_statement";
constexpr const char* kStatementDone = "RELEASE SAVEPOINT orv_statement";
constexpr const char* kStatementUndone = "ROLLBACK TO SAVEPOINT orv_statement; RELEASE SAVEPOINT orv_statement";

// The engine's own commands around statements, prepared under these names when the connection
// opens, so that the server only binds and runs them: sent as text, each was parsed again every
// time, which cost the server about as much as the short statements they protect.
enum TProtection { pBegin, pWritersLock, pSavepoint, pRelease, pCommit };
constexpr TPgNamedStatement kProtections[] = {{"orv_begin", "BEGIN"},
                                              {"orv_writers_lock", kWritersLock},
                                              {"orv_savepoint", kStatementSavepoint},
                                              {"orv_release", kStatementDone},
                                              {"orv_commit", "COMMIT"}};
// How many statements stay prepared on the server.
constexpr size_t kPreparedLimit = 256;
const char* const kServerClosed = "Operation is not allowed when the object is closed.";
const char* const kServerNoTransaction =
    "You tried to commit or rollback a transaction without first beginning a transaction.";

// Commands sent together and read back in order, in one round trip (libpq's pipeline mode). A
// command that fails stops those after it; Run tells which one failed. Each command's place
// among the results is the number its sending returns.
class TPgRound {
public:
    explicit TPgRound(PGconn* conn) : FConn(conn) { FOk = ORV_PQ(PQenterPipelineMode)(conn) == 1; }
    ~TPgRound() {
        for (PGresult* r : FResults)
            ORV_PQ(PQclear)(r);
        if (FConn && ORV_PQ(PQpipelineStatus)(FConn) != PQ_PIPELINE_OFF) ORV_PQ(PQexitPipelineMode)(FConn);
    }
    TPgRound(const TPgRound&) = delete;
    TPgRound& operator=(const TPgRound&) = delete;

    size_t Simple(const char* sql) {
        FOk = FOk && ORV_PQ(PQsendQueryParams)(FConn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        return Place();
    }
    // One of the engine's own commands, prepared when the connection opened.
    size_t Protect(TProtection command) {
        FOk = FOk && ORV_PQ(PQsendQueryPrepared)(FConn, kProtections[command].Name, 0, nullptr, nullptr, nullptr,
                                                 0) == 1;
        return Place();
    }
    size_t Prepare(const String& name, const String& sql, const std::vector<unsigned>& types) {
        FOk = FOk && ORV_PQ(PQsendPrepare)(FConn, name.c_str(), sql.c_str(), static_cast<int>(types.size()),
                                           types.empty() ? nullptr : types.data()) == 1;
        return Place();
    }
    size_t Execute(const String& name, const std::vector<const char*>& values, const std::vector<int>& lengths,
                   const std::vector<int>& formats) {
        FOk = FOk && ORV_PQ(PQsendQueryPrepared)(FConn, name.c_str(), static_cast<int>(values.size()),
                                                 values.empty() ? nullptr : values.data(),
                                                 lengths.empty() ? nullptr : lengths.data(),
                                                 formats.empty() ? nullptr : formats.data(), 0) == 1;
        return FMain = Place();
    }
    size_t Describe(const String& name) {
        FOk = FOk && ORV_PQ(PQsendDescribePrepared)(FConn, name.c_str()) == 1;
        return FMain = Place();
    }
    // Sends the commands and reads their results; false when one failed (or none could be sent).
    bool Run() {
        FOk = FOk && ORV_PQ(PQpipelineSync)(FConn) == 1;
        if (!FOk) return false;
        for (PGresult*& kept : FResults) {
            for (PGresult* r = ORV_PQ(PQgetResult)(FConn); r; r = ORV_PQ(PQgetResult)(FConn)) {
                if (!kept)
                    kept = r;
                else
                    ORV_PQ(PQclear)(r);
            }
            if (ORV_PQ(PQstatus)(FConn) == CONNECTION_BAD) return false;
        }
        if (PGresult* sync = ORV_PQ(PQgetResult)(FConn)) ORV_PQ(PQclear)(sync);
        ORV_PQ(PQexitPipelineMode)(FConn);
        for (size_t i = 0; i < FResults.size(); ++i)
            if (!Succeeded(i)) return false;
        return true;
    }
    // The first command that failed (nullptr when the connection gave none).
    const PGresult* Failure() const {
        for (PGresult* r : FResults)
            if (!r || ORV_PQ(PQresultStatus)(r) == PGRES_FATAL_ERROR) return r;
        return nullptr;
    }
    bool Succeeded(size_t place) const {
        const PGresult* r = place < FResults.size() ? FResults[place] : nullptr;
        const ExecStatusType status = r ? ORV_PQ(PQresultStatus)(r) : PGRES_FATAL_ERROR;
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    // The first value of a command's first row, nullopt for Null or no row.
    std::optional<String> Value(size_t place) const {
        const PGresult* r = FResults[place];
        if (!r || ORV_PQ(PQntuples)(r) == 0 || ORV_PQ(PQnfields)(r) == 0 || ORV_PQ(PQgetisnull)(r, 0, 0))
            return std::nullopt;
        return String(ORV_PQ(PQgetvalue)(r, 0, 0));
    }
    PGresult* TakeMain() {
        if (FMain == kNone) return nullptr;
        PGresult* r = FResults[FMain];
        FResults[FMain] = nullptr;
        return r;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t Place() {
        FResults.push_back(nullptr);
        return FResults.size() - 1;
    }
    PGconn* FConn;
    bool FOk = false;
    std::vector<PGresult*> FResults;
    size_t FMain = kNone;
};

// The program's user and machine, as the other stations see this connection.
String StationName() {
    String user;
    if (const passwd* pw = ::getpwuid(::getuid())) user = pw->pw_name;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return (user.empty() ? String("?") : user) + "@" + host;
}

// Whether a command's status tells rows it changed.
bool ChangesRows(const char* status) {
    return StartsStr("INSERT", status) || StartsStr("UPDATE", status) || StartsStr("DELETE", status);
}

} // namespace

// ---- statements ----------------------------------------------------------------------------------

bool PgStatementWrites(const String& sql) {
    size_t i = 0;
    while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '('))
        ++i;
    size_t j = i;
    while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j])))
        ++j;
    const String word = UpperCase(sql.substr(i, j - i));
    for (const char* read : {"SELECT", "WITH", "VALUES", "SHOW", "EXPLAIN", "TABLE", "BEGIN", "START", "COMMIT",
                             "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "VACUUM", "ANALYZE", "SET", "RESET",
                             "DEALLOCATE", "DISCARD", "PREPARE", "EXECUTE", ""})
        if (word == read) return false;
    return true;
}

int PgParamCount(const String& sql) {
    int highest = 0;
    char quote = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])) &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_')))
            highest = std::max(highest, std::atoi(sql.c_str() + i + 1));
    }
    return highest;
}

std::shared_ptr<TPgPrepared> TPgDatabase::TImpl::PreparedFor(const String& sql, const std::vector<unsigned>& types,
                                                             bool& fresh) {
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
    const auto found = PreparedByKey.find(key);
    if (found != PreparedByKey.end()) {
        Prepared.splice(Prepared.begin(), Prepared, found->second);
        std::shared_ptr<TPgPrepared> prepared = found->second->second;
        fresh = !prepared->Valid;
        if (fresh) {
            prepared->Valid = true;
            ++Compiled;
        }
        return prepared;
    }
    auto prepared = std::make_shared<TPgPrepared>();
    prepared->Name = "orv_s" + std::to_string(++NextName);
    Prepared.emplace_front(key, prepared);
    PreparedByKey[key] = Prepared.begin();
    fresh = true;
    ++Compiled;
    if (Prepared.size() > kPreparedLimit) {
        auto& oldest = Prepared.back();
        if (oldest.second->Valid && Conn) {
            const String drop = "DEALLOCATE " + oldest.second->Name;
            ORV_PQ(PQclear)(ORV_PQ(PQexec)(Conn, drop.c_str()));
        }
        oldest.second->Valid = false;
        PreparedByKey.erase(oldest.first);
        Prepared.pop_back();
    }
    return prepared;
}

void TPgDatabase::TImpl::DropPrepared() {
    String drop;
    for (auto& entry : Prepared) {
        if (entry.second->Valid) drop += "DEALLOCATE " + entry.second->Name + ";";
        entry.second->Valid = false;
    }
    Prepared.clear();
    PreparedByKey.clear();
    if (Conn && !drop.empty()) ORV_PQ(PQclear)(ORV_PQ(PQexec)(Conn, drop.c_str()));
}

namespace {

// After a failed round: the transaction as it was before the statement, or none.
void Recover(PGconn* conn, bool inTransaction) {
    if (ORV_PQ(PQstatus)(conn) == CONNECTION_BAD) return;
    if (inTransaction)
        ORV_PQ(PQclear)(ORV_PQ(PQexec)(conn, kStatementUndone));
    else if (ORV_PQ(PQtransactionStatus)(conn) != PQTRANS_IDLE)
        ORV_PQ(PQclear)(ORV_PQ(PQexec)(conn, "ROLLBACK"));
}

} // namespace

pg_result* TPgDatabase::TImpl::Run(const String& sql, bool writes, TPgPrepared& prepared, bool fresh,
                                   const std::vector<unsigned>& types, const std::vector<const char*>& values,
                                   const std::vector<int>& lengths, const std::vector<int>& formats) {
    if (!Conn) throw EDatabaseError(kServerClosed);
    const bool inTransaction = Level > 0, own = !inTransaction && writes;
    TPgRound round(Conn);
    if (own) {
        round.Protect(pBegin);
        round.Protect(pWritersLock);
    }
    SendPending(round);
    if (inTransaction) round.Protect(pSavepoint);
    const size_t preparing = fresh ? round.Prepare(prepared.Name, sql, types) : 0;
    round.Execute(prepared.Name, values, lengths, formats);
    if (inTransaction) round.Protect(pRelease);
    if (own) round.Protect(pCommit);
    if (!round.Run()) {
        if (fresh && !round.Succeeded(preparing)) prepared.Valid = false;
        Recover(Conn, inTransaction);
        RaisePgFailure(Conn, round.Failure(), sql);
    }
    PGresult* result = round.TakeMain();
    if (ChangesRows(ORV_PQ(PQcmdStatus)(result))) {
        LastChanges = std::atoi(ORV_PQ(PQcmdTuples)(result));
        Total += LastChanges;
    }
    return result;
}

pg_result* TPgDatabase::TImpl::Describe(const String& sql, TPgPrepared& prepared, bool fresh,
                                        const std::vector<unsigned>& types) {
    if (!Conn) throw EDatabaseError(kServerClosed);
    const bool inTransaction = Level > 0;
    TPgRound round(Conn);
    SendPending(round);
    if (inTransaction && fresh) round.Protect(pSavepoint);
    const size_t preparing = fresh ? round.Prepare(prepared.Name, sql, types) : 0;
    round.Describe(prepared.Name);
    if (inTransaction && fresh) round.Protect(pRelease);
    if (!round.Run()) {
        if (fresh && !round.Succeeded(preparing)) prepared.Valid = false;
        Recover(Conn, inTransaction && fresh);
        RaisePgFailure(Conn, round.Failure(), sql);
    }
    return round.TakeMain();
}

int TPgDatabase::TImpl::RunText(const String& sql, bool writes) {
    if (!Conn) throw EDatabaseError(kServerClosed);
    const bool inTransaction = Level > 0, own = !inTransaction && writes;
    const size_t ahead = inTransaction ? Pending.size() : 0;
    String text = sql;
    if (inTransaction) text = TakePending() + kStatementSavepoint + ";\n" + sql + "\n;" + kStatementDone;
    if (own) text = "BEGIN; " + String(kWritersLock) + ";\n" + sql + "\n;COMMIT";
    if (ORV_PQ(PQsendQuery)(Conn, text.c_str()) != 1) RaisePgFailure(Conn, nullptr, sql);
    // The results of the text's own statements lie between those of the protections.
    std::vector<PGresult*> results;
    PGresult* failure = nullptr;
    for (PGresult* r = ORV_PQ(PQgetResult)(Conn); r; r = ORV_PQ(PQgetResult)(Conn)) {
        if (!failure && ORV_PQ(PQresultStatus)(r) == PGRES_FATAL_ERROR) failure = r;
        results.push_back(r);
    }
    const auto clear = [&results] {
        for (PGresult* r : results)
            ORV_PQ(PQclear)(r);
    };
    if (failure || results.empty()) {
        Recover(Conn, inTransaction);
        try {
            RaisePgFailure(Conn, failure, sql);
        } catch (...) {
            clear();
            throw;
        }
    }
    int changes = 0;
    const size_t after = inTransaction || own ? 1 : 0;
    const size_t before = inTransaction ? ahead + 1 : own ? 2 : 0;
    for (size_t i = before; i + after < results.size(); ++i)
        if (ChangesRows(ORV_PQ(PQcmdStatus)(results[i]))) {
            changes = std::atoi(ORV_PQ(PQcmdTuples)(results[i]));
            Total += changes;
            LastChanges = changes;
        }
    clear();
    return changes;
}

String TPgDatabase::TImpl::TakePending() {
    String text;
    for (const String& command : Pending)
        text += command + ";\n";
    Pending.clear();
    return text;
}

void TPgDatabase::TImpl::Command(const String& sql) {
    if (!Conn) throw EDatabaseError(kServerClosed);
    PGresult* r = ORV_PQ(PQexec)(Conn, (TakePending() + sql).c_str());
    const ExecStatusType status = r ? ORV_PQ(PQresultStatus)(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        try {
            RaisePgFailure(Conn, r, sql);
        } catch (...) {
            ORV_PQ(PQclear)(r);
            throw;
        }
    }
    ORV_PQ(PQclear)(r);
}

std::optional<String> TPgDatabase::TImpl::Value(const String& sql) {
    if (!Conn) throw EDatabaseError(kServerClosed);
    // PQexec gives the last statement's result: the query's, after the pending commands.
    PGresult* r = ORV_PQ(PQexec)(Conn, (TakePending() + sql).c_str());
    if (!r || ORV_PQ(PQresultStatus)(r) != PGRES_TUPLES_OK) {
        try {
            RaisePgFailure(Conn, r, sql);
        } catch (...) {
            ORV_PQ(PQclear)(r);
            throw;
        }
    }
    std::optional<String> value;
    if (ORV_PQ(PQntuples)(r) > 0 && ORV_PQ(PQnfields)(r) > 0 && !ORV_PQ(PQgetisnull)(r, 0, 0)) value = String(ORV_PQ(PQgetvalue)(r, 0, 0));
    ORV_PQ(PQclear)(r);
    return value;
}

// ---- TPgDatabase ---------------------------------------------------------------------------------

TPgDatabase::TPgDatabase() : FImpl(std::make_unique<TImpl>()) {}

TPgDatabase::~TPgDatabase() {
    Close();
}

const TSqlDialect& TPgDatabase::Dialect() const {
    return PostgreSqlDialect();
}

void TPgDatabase::Open(const String& connInfo, const String& filePassword) {
    Close();
    const String station = StationName();
    const char* keys[] = {"dbname", "application_name", "client_encoding", nullptr};
    const char* values[] = {connInfo.c_str(), station.c_str(), "UTF8", nullptr};
    // A server not reached, or one that refused the connection, raises why (PgConnect.cpp).
    PGconn* conn = PgConnect(keys, values, connInfo);
    FImpl->Conn = conn;
    try {
        // The session's settings, its schema, the engine's prepared commands, whether the role may
        // write and the database's locale, in one round trip.
        TPgRound round(conn);
        const String lockTimeout = "SET lock_timeout = " + std::to_string(kServerLockTimeoutMs);
        for (const char* setting : {lockTimeout.c_str(), "SET DateStyle = 'ISO, YMD'", "SET IntervalStyle = 'postgres'",
                                    "SET extra_float_digits = 3", "SET client_min_messages = warning",
                                    "SET standard_conforming_strings = on", "SET bytea_output = 'hex'"})
            round.Simple(setting);
        const size_t schema = round.Simple("SELECT current_schema()");
        for (const TPgNamedStatement& statement : PgCatalogStatements())
            round.Prepare(statement.Name, statement.Sql, {0});
        for (const TPgNamedStatement& statement : kProtections)
            round.Prepare(statement.Name, statement.Sql, {});
        // A role that may write none of the program's tables reads only, as a file it may not write.
        const size_t readOnly = round.Simple(
            "SELECT current_setting('transaction_read_only') = 'on' OR pg_is_in_recovery() OR "
            "(EXISTS (SELECT 1 FROM pg_class c WHERE c.relkind = 'r' AND c.relnamespace = "
            "current_schema()::regnamespace AND c.relname NOT LIKE 'orv\\_%') AND NOT EXISTS (SELECT 1 "
            "FROM pg_class c WHERE c.relkind = 'r' AND c.relnamespace = current_schema()::regnamespace "
            "AND c.relname NOT LIKE 'orv\\_%' AND has_table_privilege(c.oid, 'INSERT')))");
        // The locale the database was made with, which decides how the server compares text.
        const size_t locale = round.Simple(kPgLocaleQuery);
        if (!round.Run()) RaisePgFailure(conn, round.Failure(), "SET");
        RefuseForeignLocale(round.Value(locale).value_or(""), ORV_PQ(PQdb)(conn), ORV_PQ(PQserverVersion)(conn));
        FImpl->Schema = round.Value(schema).value_or("public");
        FImpl->ReadOnly = round.Value(readOnly) == String("t");
    } catch (...) {
        ORV_PQ(PQfinish)(conn);
        FImpl->Conn = nullptr;
        throw;
    }
    FImpl->BusyTimeout = kServerLockTimeoutMs;
    FImpl->Level = 0;
    FImpl->Total = 0;
    FImpl->LastChanges = 0;
    FConnInfo = connInfo;
    FFilePassword = filePassword;
}

void TPgDatabase::Close() {
    FImpl->Pending.clear();
    FImpl->Prepared.clear();
    FImpl->PreparedByKey.clear();
    FImpl->ForgetCatalog();
    FImpl->Translations.Clear();
    FImpl->ServerObjectsReady = false;
    FImpl->StampReady = false;
    FImpl->Level = 0;
    if (FImpl->Conn) ORV_PQ(PQfinish)(FImpl->Conn);
    FImpl->Conn = nullptr;
}

bool TPgDatabase::Connected() const {
    return FImpl->Conn != nullptr;
}

bool TPgDatabase::ReadOnly() const {
    return FImpl->Conn && FImpl->ReadOnly;
}

const String& TPgDatabase::Damage() {
    if (!FImpl->Conn) throw EDatabaseError(kServerClosed);
    // The server checks its own pages; what it finds damaged fails the statement that reads it.
    return FImpl->NoDamage;
}

void TPgDatabase::Compact() {
    if (!FImpl->Conn) throw EDatabaseError(kServerClosed);
    if (FImpl->Level > 0) throw EDatabaseError("A database cannot be compacted inside a transaction.");
    // The server skips, with a warning only, every table the role may not compact: that would be
    // a compaction reported done with nothing done.
    if (FImpl->ReadOnly)
        throw EDatabaseServerReadOnly(
            "The database server lets this station only read: the database was not compacted.");
    const String notOwned =
        FImpl
            ->Value(
                "SELECT count(*) FROM pg_class c WHERE c.relkind IN ('r', 'p', 'm') AND c.relnamespace = "
                "current_schema()::regnamespace AND NOT pg_has_role(c.relowner, 'USAGE') AND NOT "
                "pg_has_role((SELECT datdba FROM pg_database WHERE datname = current_database()), 'USAGE')")
            .value_or("0");
    if (notOwned != "0") {
        const String words = "Only the owner of the database's tables may compact them; the station's "
                             "role does not own " + notOwned + " of them.";
        throw EDatabaseServerRefused(words + " The database was not compacted.", TServerRefusal::NoRights,
                                     words);
    }
    NotifyStatement("VACUUM ANALYZE");
    FImpl->Command("VACUUM ANALYZE");
}

void TPgDatabase::SetBusyTimeout(int milliseconds) {
    FImpl->BusyTimeout = milliseconds;
    if (FImpl->Conn) FImpl->Command("SET lock_timeout = " + std::to_string(milliseconds));
}

int TPgDatabase::ExecuteSql(const String& sql) {
    NotifyStatement(sql);
    return FImpl->RunText(sql, PgStatementWrites(sql));
}

std::unique_ptr<TDbStatement> TPgDatabase::Prepare(const String& sql) {
    if (!FImpl->Conn) throw EDatabaseError(kServerClosed);
    NotifyStatement(sql);
    return std::make_unique<TPgStatement>(*FImpl, sql);
}

Int64 TPgDatabase::StatementsCompiled() const {
    return FImpl->Compiled;
}

void TPgDatabase::ForgetSchema() {
    FImpl->ForgetCatalog();
    FImpl->Translations.Clear();
    // A statement prepared before would go on reading the tables it found then.
    if (FImpl->Conn) FImpl->DropPrepared();
}

Int64 TPgDatabase::LastInsertRowId() const {
    return 0;
}

int TPgDatabase::Changes() const {
    return FImpl->LastChanges;
}

Int64 TPgDatabase::TotalChanges() const {
    return FImpl->Total;
}

TPgDatabase::TDataStamp TPgDatabase::DataStamp() {
    if (!FImpl->Conn) throw EDatabaseError(kServerClosed);
    TDataStamp stamp;
    if (!FImpl->StampReady)
        FImpl->StampReady = FImpl->Value("SELECT to_regclass('orv_data_stamp') IS NOT NULL") == String("t");
    // The counter every writing statement raises, as its transaction commits it: a statement of
    // another station not yet committed does not count, one committed since does.
    stamp.OthersVersion = FImpl->StampReady ? std::atoll(FImpl->Value("SELECT n FROM orv_data_stamp")
                                                            .value_or("0")
                                                            .c_str())
                                            : 0;
    stamp.OwnChanges = FImpl->Total;
    return stamp;
}

int TPgDatabase::BeginTransaction() {
    if (!FImpl->Conn) throw EDatabaseError(kServerClosed);
    if (FImpl->Level == 0) {
        // Taken at once for writing, as the file's BEGIN IMMEDIATE: a second writer waits here.
        TPgRound round(FImpl->Conn);
        round.Protect(pBegin);
        round.Protect(pWritersLock);
        if (!round.Run()) {
            Recover(FImpl->Conn, false);
            RaisePgFailure(FImpl->Conn, round.Failure(), "BEGIN");
        }
    } else
        FImpl->Pending.push_back("SAVEPOINT orv_level" + std::to_string(FImpl->Level + 1));
    return ++FImpl->Level;
}

void TPgDatabase::CommitTransaction() {
    if (FImpl->Level == 0 || !FImpl->Conn) throw EDatabaseError(kServerNoTransaction);
    if (FImpl->Level == 1) {
        // The transaction ends whether the commit succeeds or not; the commit releases every
        // level still open.
        FImpl->Level = 0;
        FImpl->Pending.clear();
        FImpl->Command("COMMIT");
        return;
    }
    const String savepoint = "SAVEPOINT orv_level" + std::to_string(FImpl->Level);
    // A level no statement ran in was never begun on the server.
    if (!FImpl->Pending.empty() && FImpl->Pending.back() == savepoint)
        FImpl->Pending.pop_back();
    else
        FImpl->Pending.push_back("RELEASE " + savepoint);
    --FImpl->Level;
}

void TPgDatabase::RollbackTransaction() {
    if (FImpl->Level == 0 || !FImpl->Conn) throw EDatabaseError(kServerNoTransaction);
    const int level = FImpl->Level--;
    const String name = "orv_level" + std::to_string(level);
    if (level == 1) FImpl->Pending.clear();
    // A level no statement ran in was never begun on the server.
    if (level > 1 && !FImpl->Pending.empty() && FImpl->Pending.back() == "SAVEPOINT " + name) {
        FImpl->Pending.pop_back();
        return;
    }
    // A lost connection took the transaction with it.
    if (ORV_PQ(PQstatus)(FImpl->Conn) == CONNECTION_BAD) {
        FImpl->Pending.clear();
        return;
    }
    if (level == 1) {
        if (ORV_PQ(PQtransactionStatus)(FImpl->Conn) != PQTRANS_IDLE) FImpl->Command("ROLLBACK");
        return;
    }
    FImpl->Command("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name);
}

int TPgDatabase::TransactionLevel() const {
    return FImpl->Level;
}

std::shared_ptr<const TJetStatement> TPgDatabase::Translate(const String& jetSql) {
    if (auto hit = FImpl->Translations.Find(jetSql)) return hit;
    // A table not (yet) in the database is not remembered, and neither is a statement naming one.
    bool complete = true;
    TJetSchema schema;
    schema.ColumnKind = [this, &complete](const String& table, const String& column) {
        const auto meta = FImpl->TableByName(table);
        if (!meta) {
            complete = false;
            return TJetColumnKind::Unknown;
        }
        const TPgColumnMeta* c = meta->Find(column);
        int size = 0;
        return c ? JetColumnKindOf(c->DeclType, size) : TJetColumnKind::Unknown;
    };
    schema.IdentityKey = [this, &complete](const String& table) {
        const auto meta = FImpl->TableByName(table);
        if (!meta) complete = false;
        return meta ? meta->IdentityKey : String();
    };
    auto made = std::make_shared<const TJetStatement>(TranslateJetSql(jetSql, schema, PostgreSqlDialect()));
    if (complete && !made->ChangesSchema) FImpl->Translations.Add(jetSql, made);
    return made;
}
