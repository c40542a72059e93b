// The engine on the server: what the engine tells of itself, its statements and transactions on
// the connection (db/PgConnection.h), and what the engine makes again on a connection opened anew.
#include "db/PgDatabase.h"

#include "db/JetSql.h"
#include "db/JetTranslationCache.h"
#include "db/PgCatalog.h"
#include "db/PgConnection.h"
#include "db/PgInternal.h"
#include "db/PgStatement.h"
#include "db/SqlDialect.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace {

const char* const kEngineClosed = "Operation is not allowed when the object is closed.";

} // namespace

// ---- TPgDatabase ---------------------------------------------------------------------------------

TPgDatabase::TPgDatabase()
    : FConnection(std::make_unique<TPgConnection>()), FCatalog(std::make_unique<TPgCatalog>(*FConnection)),
      FTranslations(std::make_unique<TJetTranslationCache>()) {
    FConnection->OnReopened = [this] { Reopened(); };
}

TPgDatabase::~TPgDatabase() {
    Close();
}

const TSqlDialect& TPgDatabase::Dialect() const {
    return PostgreSqlDialect();
}

void TPgDatabase::Open(const String& connInfo, const String& filePassword) {
    Close();
    FConnection->Open(connInfo);
    FConnInfo = connInfo;
    FFilePassword = filePassword;
}

void TPgDatabase::Reopened() {
    // A new session: its temporary tables are other tables, whose names other statements found.
    FCatalog->Forget();
    FTranslations->Clear();
    // Made again empty: what an action had put into them is gone.
    FWorkTables.Reopened();
    for (const String& table : std::vector<String>(FTemporaryTables))
        CreateTemporaryTable(table);
}

void TPgDatabase::Close() {
    FCatalog->Forget();
    FTranslations->Clear();
    FTemporaryTables.clear();
    FWorkTables.Forget();
    FServerObjectsReady = false;
    FStampReady = false;
    FConnection->Close();
}

bool TPgDatabase::Connected() const {
    return FConnection->IsOpen();
}

bool TPgDatabase::ReadOnly() const {
    return FConnection->ReadOnly();
}

const String& TPgDatabase::Damage() {
    if (!FConnection->IsOpen()) throw EDatabaseError(kEngineClosed);
    // The server checks its own pages; what it finds damaged fails the statement that reads it.
    static const String noDamage;
    return noDamage;
}

void TPgDatabase::Compact() {
    if (!FConnection->IsOpen()) throw EDatabaseError(kEngineClosed);
    if (FConnection->Level() > 0) throw EDatabaseError("A database cannot be compacted inside a transaction.");
    // The server skips, with a warning only, every table the role may not compact: that would be
    // a compaction reported done with nothing done.
    if (FConnection->ReadOnly())
        throw EDatabaseServerReadOnly(
            "The database server lets this station only read: the database was not compacted.");
    const String notOwned =
        FConnection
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
    FConnection->Command("VACUUM ANALYZE");
}

void TPgDatabase::SetBusyTimeout(int milliseconds) {
    FConnection->SetBusyTimeout(milliseconds);
}

int TPgDatabase::ExecuteSql(const String& sql) {
    NotifyStatement(sql);
    // A work table lost before the statement, or while it ran, refuses it.
    const TWorkTableMarks::TUse use = FWorkTables.UseOf(sql);
    if (use.Empty()) return FConnection->RunText(sql, PgStatementWrites(sql));
    FWorkTables.Check(use);
    const Int64 reopens = FConnection->Reopens();
    const int changed = FConnection->RunText(sql, PgStatementWrites(sql));
    if (FConnection->Reopens() != reopens) FWorkTables.Check(use);
    FWorkTables.Ran(use);
    return changed;
}

std::unique_ptr<TDbStatement> TPgDatabase::Prepare(const String& sql) {
    if (!FConnection->IsOpen()) throw EDatabaseError(kEngineClosed);
    NotifyStatement(sql);
    return std::make_unique<TPgStatement>(*FConnection, *FCatalog, sql, &FWorkTables);
}

Int64 TPgDatabase::StatementsCompiled() const {
    return FConnection->Compiled();
}

void TPgDatabase::ForgetSchema() {
    FCatalog->ForgetTables();
    FTranslations->Clear();
    // A statement prepared before would go on reading the tables it found then.
    if (FConnection->IsOpen()) FConnection->ForgetPrepared();
}

Int64 TPgDatabase::LastInsertRowId() const {
    return 0;
}

int TPgDatabase::Changes() const {
    return FConnection->Changes();
}

Int64 TPgDatabase::TotalChanges() const {
    return FConnection->TotalChanges();
}

TPgDatabase::TDataStamp TPgDatabase::DataStamp() {
    if (!FConnection->IsOpen()) throw EDatabaseError(kEngineClosed);
    TDataStamp stamp;
    if (!FStampReady) FStampReady = FConnection->Value("SELECT to_regclass('orv_data_stamp') IS NOT NULL") == String("t");
    // The counter every writing statement raises, as its transaction commits it: a statement of
    // another station not yet committed does not count, one committed since does.
    stamp.OthersVersion =
        FStampReady ? std::atoll(FConnection->Value("SELECT n FROM orv_data_stamp").value_or("0").c_str()) : 0;
    stamp.OwnChanges = FConnection->TotalChanges();
    // A connection opened anew under the engine: what was read before may be of another moment.
    stamp.Reopened = FConnection->Reopens();
    return stamp;
}

int TPgDatabase::BeginTransaction() {
    return FConnection->BeginTransaction();
}

void TPgDatabase::CommitTransaction() {
    FConnection->CommitTransaction();
}

void TPgDatabase::RollbackTransaction() {
    FConnection->RollbackTransaction();
}

int TPgDatabase::TransactionLevel() const {
    return FConnection->Level();
}

std::shared_ptr<const TJetStatement> TPgDatabase::Translate(const String& jetSql, const std::vector<bool>& moneyParams) {
    return FTranslations->Lookup(JetTranslationKey(jetSql, moneyParams), [&](bool& keep) {
        // A table not (yet) in the database is not remembered, and neither is a statement naming one.
        bool complete = true;
        TJetSchema schema;
        schema.ColumnKind = [this, &complete](const String& table, const String& column) {
            const auto meta = FCatalog->TableByName(table);
            if (!meta) {
                complete = false;
                return TJetColumnKind::Unknown;
            }
            const TPgColumnMeta* c = meta->Find(column);
            int size = 0;
            return c ? JetColumnKindOf(c->DeclType, size) : TJetColumnKind::Unknown;
        };
        schema.IdentityKey = [this, &complete](const String& table) {
            const auto meta = FCatalog->TableByName(table);
            if (!meta) complete = false;
            return meta ? meta->IdentityKey : String();
        };
        schema.Holds = [this, &complete](const String& table, const String& column) {
            const auto meta = FCatalog->TableByName(table);
            if (!meta) complete = false;
            return meta && (column.empty() || meta->Find(column) != nullptr);
        };
        auto made =
            std::make_shared<const TJetStatement>(TranslateJetSql(jetSql, schema, PostgreSqlDialect(), moneyParams));
        keep = complete && !made->ChangesSchema;
        return made;
    });
}
