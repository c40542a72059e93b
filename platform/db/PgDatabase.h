// The PostgreSQL engine under TADOConnection (db/DbEngine.h): a database on a server that several
// stations use at once, named by a libpq connection string ("host=192.168.1.10 port=5432
// dbname=wuyegl user=cashier1"; the password from libpq's password file). It takes the same
// translated statements as the SQLite file (db/SqlDialect.h says where they are spelled
// otherwise) and gives the same rows, values and errors:
//
//   - Tables and columns are kept in lower case; each column keeps the declaration text the file
//     would give it ("VARCHAR(50)", "CURRENCY" ...) and its name as declared, which come back as
//     the statements' declared types and column names, so the field layer reads the same fields.
//   - Types: text citext (compared without regard to case), money orv_currency (numeric(19,4):
//     exact, read back as the exact Currency), dates timestamp(0), yes/no smallint -1/0, the
//     auto-number an integer identity key. The column rules of the file hold: a text longer than
//     its TEXT(n) is refused with Jet's message, a yes/no value other than 0 is kept as -1.
//   - Parameters are sent typed by their values (int8, float8, numeric, timestamp; a text or Null
//     left for the server to read as its place needs), so the server's functions find their
//     overloads.
//   - Transactions: level 1 takes one advisory lock of the database for the whole transaction,
//     so writers follow one another as on the file, deeper levels are savepoints; a statement
//     that fails inside a transaction leaves it as it was before the statement (a savepoint
//     around each statement), as the file does. A write outside a transaction takes the lock for
//     its own. lock_timeout is the busy timeout: a lock not had within it is EDatabaseLocked.
//   - Failures by SQLSTATE as TDatabaseFailure tells them (PgFailure.cpp).
//   - A connection the server ended (restarted, stopped, the session ended) is opened again with
//     everything the engine set up on it, its temporary tables made again, when the next
//     statement outside a transaction finds it lost; a statement that loses it on its way is
//     sent again only where that cannot write twice (db/PgConnection.h tells which). The
//     temporary tables come back empty: one that held what an action put there is lost, and a
//     statement that names it before the action empties it whole is refused
//     (EDatabaseWorkTablesLost, db/WorkTableMarks.h), so no action answers from it.
//   - A role that may not write the program's tables opens read-only (ReadOnly()).
//   - The program's functions on the server (PgServerObjects.h) of a database an earlier program
//     made are brought up to date when the connection opens, by a role that owns them or acts as
//     their owner; any other role's connection is refused (PgServerObjectsUpdate.cpp).
//   - Temporary tables are the server's: made LIKE the table, they shadow it for the connection.
//   - DataStamp: a counter on the server that every statement writing a table raises
//     (orv_data_stamp), with the rows this connection changed.
//   - Damage is "" (the server keeps its own files sound); Compact runs VACUUM ANALYZE.
//   - Backups (PgBackup.cpp) are the file's: one snapshot of the server's tables, read in one
//     REPEATABLE READ READ ONLY transaction while other stations go on writing, written as a
//     database file of the program (the tables as the program makes them, the password record)
//     by the road of the file's backups. A restore puts such a file onto the server in one
//     transaction, only while no other station is connected (EDatabaseInUseBy names them); what
//     the caller completes it with runs inside that transaction.
#pragma once

#include "db/DbEngine.h"
#include "db/WorkTableMarks.h"

#include <memory>
#include <vector>

class TJetTranslationCache;
class TPgCatalog;
class TPgConnection;

class TPgDatabase final : public TDbEngine {
public:
    TPgDatabase();
    ~TPgDatabase() override;
    TPgDatabase(const TPgDatabase&) = delete;
    TPgDatabase& operator=(const TPgDatabase&) = delete;

    // Connects to the database the libpq connection string names, as user@host for the other
    // stations to see (application_name). Connected() stays true until Close, also while the
    // server cannot be reached: the next statement opens the connection again. EDatabaseConnectionLost naming the server and its
    // message when it cannot be reached; EDatabaseError when it refuses the login. filePassword:
    // the password of the database files the connection writes (backups) and reads (restores).
    void Open(const String& connInfo, const String& filePassword = String());
    const String& ConnInfo() const { return FConnInfo; }

    const TSqlDialect& Dialect() const override;
    void Close() override;
    bool Connected() const override;
    bool ReadOnly() const override;
    const String& Damage() override;
    void BackupTo(const String& fileName, const std::function<void(const String& copy)>& check = {}) override;
    void RestoreFrom(const String& fileName, const TRestoreComplete& complete = {}) override;
    void Compact() override;
    void SetBusyTimeout(int milliseconds) override;
    int ExecuteSql(const String& sql) override;
    std::unique_ptr<TDbStatement> Prepare(const String& sql) override;
    Int64 StatementsCompiled() const override;
    std::shared_ptr<const TJetStatement> Translate(const String& jetSql,
                                                   const std::vector<bool>& moneyParams = {}) override;
    void ForgetSchema() override;
    void InstallColumnRules(const String& table, bool temporary = false) override;
    void RemoveColumnRules(const String& table, bool temporary = false) override;
    bool CreateTemporaryTable(const String& table) override;
    void CreateTableLike(const String& table, const TDbStatement& select,
                         const std::vector<String>& moneyColumns = {}) override;
    std::vector<String> TableNames() override;
    std::vector<TDbColumnDefault> ColumnDefaults(const String& table) override;
    String IdentityKey(const String& table) override;
    void DeclareColumns(const TJetStatement& statement) override;
    // The server has no rowid: a new row's identity comes back from its INSERT (0 here).
    Int64 LastInsertRowId() const override;
    int Changes() const override;
    Int64 TotalChanges() const override;
    TDataStamp DataStamp() override;
    int BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    int TransactionLevel() const override;

private:
    // The engine's own objects on the server (PgColumnRules.cpp): the change counter and the
    // triggers' functions, made when missing.
    void EnsureServerObjects();
    // What the engine keeps on the connection, made again after it was opened anew.
    void Reopened();

    std::unique_ptr<TPgConnection> FConnection;
    std::unique_ptr<TPgCatalog> FCatalog;
    std::unique_ptr<TJetTranslationCache> FTranslations;
    // The connection's temporary tables, made again after every opening anew, and what became of
    // what they held.
    std::vector<String> FTemporaryTables;
    TWorkTableMarks FWorkTables;
    bool FServerObjectsReady = false;
    bool FStampReady = false;
    String FConnInfo;
    String FFilePassword;
};
