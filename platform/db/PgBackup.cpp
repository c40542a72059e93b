// Backups of a database on the server and restores onto it, as database files of the program:
// a backup opens on any machine as the file's own backups do, and a restore takes a backup of
// either road (db/TableCopy.h copies the tables between the two engines).
#include "db/PgDatabase.h"

#include "db/PgCatalog.h"
#include "db/PgConnection.h"
#include "db/PgInternal.h"
#include "db/PgServerObjects.h"
#include "db/SqlDialect.h"
#include "db/SqliteDatabase.h"
#include "db/TableCopy.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

namespace {

const char* const kClosed = "Operation is not allowed when the object is closed.";
// Rows of a table with an auto-number read at a time, in the order of its key.
constexpr int kPageRows = 5000;
// How long a session whose station closed its connection may still be listed.
constexpr int kSessionEndMs = 2000;

// A table of the connection's schema as the server's statements name it: never a temporary table
// of the same name (the pickers' work table of each station shadows the shared one).
String SchemaTable(const TPgConnection& connection, const String& table) {
    return PgName(connection.Schema()) + "." + PgName(table);
}

// The table as the server keeps it, with the declarations the program gave its columns.
TCopiedTable ServerTable(TPgDatabase& engine, TPgConnection& connection, TPgCatalog& catalog, const String& name) {
    const auto meta = catalog.TableByName(name, true);
    if (!meta) throw EDatabaseError("The database server has no table '" + name + "'.");
    TCopiedTable table;
    table.Name = meta->Declared;
    const std::vector<TDbColumnDefault> defaults = engine.ColumnDefaults(name);
    for (const auto& [number, c] : meta->Columns) {
        TCopiedColumn column;
        column.Name = c.Declared;
        column.DeclType = c.DeclType;
        column.Identity = c.Identity;
        column.PrimaryKey = c.PrimaryKey;
        column.NotNull = c.NotNull && !c.Identity && !c.PrimaryKey;
        for (const TDbColumnDefault& d : defaults)
            if (SameText(d.Column, c.Name) && d.HasDefault && !c.Identity) column.Default = d.Default;
        table.Columns.push_back(column);
    }
    // The indexes a CREATE INDEX made (not the key's, nor a constraint's), by their columns.
    for (const TPgIndexMeta& index : catalog.Indexes(meta->Oid)) {
        TCopiedIndex copied;
        copied.Name = index.Name;
        copied.Unique = index.Unique;
        for (const String& column : index.Columns) {
            const TPgColumnMeta* c = meta->Find(column);
            copied.Columns.push_back(c ? c->Declared : column);
        }
        table.Indexes.push_back(copied);
    }
    // The highest key the auto-number gave, also of rows deleted since.
    if (const TCopiedColumn* key = table.Identity()) {
        const auto last = connection.Rows("SELECT pg_sequence_last_value(pg_get_serial_sequence(" +
                                          PgLiteral(SchemaTable(connection, table.Name)) + ", " +
                                             PgLiteral(LowerCase(key->Name)) + "))");
        if (!last.empty() && !last[0][0].empty()) table.HighestKey = StrToInt64Def(last[0][0], -1);
    }
    return table;
}

// The table's rows from the server into a writer: a table with an auto-number a page at a time in
// the order of its key, so that a large table is never held whole.
void ReadServerRows(TPgDatabase& engine, const TPgConnection& connection, const TCopiedTable& table,
                    TCopiedRowsWriter& writer) {
    const String select = SelectColumns(PostgreSqlDialect(), table, SchemaTable(connection, table.Name));
    const TCopiedColumn* key = table.Identity();
    if (!key) {
        auto rows = engine.Prepare(select);
        while (rows->Step())
            writer.Add(*rows);
        return;
    }
    int keyColumn = 0;
    while (&table.Columns[static_cast<size_t>(keyColumn)] != key)
        ++keyColumn;
    auto page = engine.Prepare(select + " WHERE " + PgName(key->Name) + " > $1 ORDER BY " + PgName(key->Name) +
                               " LIMIT " + std::to_string(kPageRows));
    Int64 after = std::numeric_limits<Int64>::min();
    for (;;) {
        page->Reset();
        page->Bind(1, Variant(after));
        int rows = 0;
        while (page->Step()) {
            writer.Add(*page);
            after = page->ColumnInt64(keyColumn);
            ++rows;
        }
        if (rows < kPageRows) return;
    }
}

// The other stations on the database (sessions of programs; not the server's own workers): as
// each names itself (the program's user@machine), its role, where it comes from (a session on the
// server's local socket has no address: client_port -1).
std::vector<TServerStation> OtherStations(TPgConnection& connection) {
    std::vector<TServerStation> stations;
    for (const auto& s : connection.Rows(
             "SELECT coalesce(nullif(application_name, ''), '?'), coalesce(usename::text, '?'), "
             "CASE WHEN client_port = -1 THEN '' ELSE coalesce(client_hostname, host(client_addr), '?') END "
             "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
             "AND usesysid IS NOT NULL AND coalesce(backend_type, 'client backend') = 'client backend' "
             "ORDER BY backend_start, pid"))
        stations.push_back({s[0], s[1], s[2]});
    return stations;
}

void RefuseOtherStations(TPgConnection& connection) {
    // A station that has just closed its connection is listed until the server has ended its
    // session, a moment later.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSessionEndMs);
    std::vector<TServerStation> stations = OtherStations(connection);
    while (!stations.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stations = OtherStations(connection);
    }
    if (stations.empty()) return;
    String inLine = ServerStationLines(stations);
    for (char& c : inLine)
        if (c == '\n') c = ';';
    throw EDatabaseInUseBy("The database is in use by other stations: " + inLine + ".", std::move(stations));
}

// One snapshot of what was committed, read while other stations go on writing, for as long as the
// object lives (TPgConnection::BeginReadSnapshot).
class TReadSnapshot {
public:
    explicit TReadSnapshot(TPgConnection& connection) : FConnection(connection) { FConnection.BeginReadSnapshot(); }
    ~TReadSnapshot() { FConnection.EndReadSnapshot(); }
    TReadSnapshot(const TReadSnapshot&) = delete;
    TReadSnapshot& operator=(const TReadSnapshot&) = delete;

private:
    TPgConnection& FConnection;
};

// The highest key a table's auto-number gave, kept in the file as the file keeps it.
void KeepHighestKey(TSqliteDatabase& file, const TCopiedTable& table) {
    for (const char* sql : {"UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2",
                            "INSERT INTO sqlite_sequence (name, seq) SELECT ?2, ?1 "
                            "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?2)"}) {
        auto statement = file.Prepare(sql);
        statement->Bind(1, Variant(table.HighestKey));
        statement->Bind(2, Variant(table.Name));
        statement->Step();
    }
}

} // namespace

void TPgDatabase::BackupTo(const String& fileName, const std::function<void(const String& copy)>& check) {
    if (!FConnection->IsOpen()) throw EDatabaseError(kClosed);
    if (FConnection->Level() > 0) throw EDatabaseError("A backup cannot be made inside a transaction.");
    TReadSnapshot snapshot(*FConnection);
    std::vector<TCopiedTable> tables;
    for (const String& name : TableNames())
        if (!StartsText("MSys", name)) tables.push_back(ServerTable(*this, *FConnection, *FCatalog, name));
    TSqliteDatabase::WriteNewFile(
        fileName, FFilePassword,
        [&](TSqliteDatabase& copy) {
            copy.BeginTransaction();
            for (const TCopiedTable& table : tables) {
                MakeTable(copy, table);
                TCopiedRowsWriter writer(copy, copy.Dialect().Name(table.Name), table);
                ReadServerRows(*this, *FConnection, table, writer);
                writer.Flush();
                FinishTable(copy, table);
                if (table.HighestKey > 0) KeepHighestKey(copy, table);
            }
            copy.CommitTransaction();
        },
        check);
}

void TPgDatabase::RestoreFrom(const String& fileName, const TRestoreComplete& complete) {
    if (!FConnection->IsOpen()) throw EDatabaseError(kClosed);
    if (FConnection->Level() > 0) throw EDatabaseError("A database cannot be restored inside a transaction.");
    TSqliteDatabase source;
    source.OpenReadOnly(fileName, FFilePassword);
    const std::vector<TCopiedTable> tables = FileTables(source);
    RefuseOtherStations(*FConnection);
    BeginTransaction();
    try {
        // The server's functions as this program calls them, then the backup's tables in place of
        // the database's own.
        FConnection->RunText(PgServerObjectsSql(), true);
        for (const auto& table :
             FConnection->Rows("SELECT c.relname FROM pg_class c WHERE c.relkind IN ('r', 'p') AND "
                                "c.relnamespace = current_schema()::regnamespace AND c.relname NOT LIKE 'orv\\_%'"))
            FConnection->RunText("DROP TABLE " + PgName(FConnection->Schema()) + "." + AnsiQuotedStr(table[0], '"'), true);
        ForgetSchema();
        for (const TCopiedTable& table : tables) {
            MakeTable(*this, table);
            TCopiedRowsWriter writer(*this, SchemaTable(*FConnection, table.Name), table);
            auto rows = source.Prepare(SelectColumns(SqliteDialect(), table, AnsiQuotedStr(table.Name, '"')));
            while (rows->Step())
                writer.Add(*rows);
            writer.Flush();
        }
        for (const TCopiedTable& table : tables) {
            FinishTable(*this, table);
            // The auto-number goes on after the highest key the file's gave.
            if (const TCopiedColumn* key = table.Identity()) {
                const String name = SchemaTable(*FConnection, table.Name), column = PgName(key->Name);
                auto follow = Prepare("SELECT setval(pg_get_serial_sequence($1, $2), top) FROM (SELECT "
                                      "greatest(coalesce(max(" + column + "), 0), $3) AS top FROM " + name +
                                      ") t WHERE top > 0");
                follow->Bind(1, Variant(name));
                follow->Bind(2, Variant(LowerCase(key->Name)));
                follow->Bind(3, Variant(table.HighestKey));
                while (follow->Step()) {
                }
            }
        }
        // What the caller adds to an older backup, part of the restore.
        if (complete) complete();
        // The other stations' marks of the data see the change.
        if (FConnection->Value("SELECT to_regclass('orv_data_stamp') IS NOT NULL") == String("t"))
            FConnection->RunText("UPDATE " + PgName(FConnection->Schema()) + ".orv_data_stamp SET n = n + 1", true);
        // A station that connected meanwhile waits for the tables; it would find them changed under it.
        RefuseOtherStations(*FConnection);
        CommitTransaction();
    } catch (...) {
        try {
            if (FConnection->Level() > 0) RollbackTransaction();
        } catch (const EDatabaseError&) {
        }
        ForgetSchema();
        throw;
    }
    ForgetSchema();
}
