// The SQLite connection under TADOConnection: a database file opened with its password check,
// WAL journal and busy timeout, the Jet functions registered, statements prepared and stepped,
// transactions nested through savepoints: the engine of a database file (db/DbEngine.h). No
// SQLite type appears here; callers above the data sets use TADOConnection, TADOQuery and
// TADOCommand instead.
#pragma once

#include "db/DB.h"
#include "db/DbEngine.h"
#include "rtl/Variant.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TSqliteStatement;
struct TJetStatement;

class TSqliteDatabase final : public TDbEngine {
public:
    TSqliteDatabase();
    ~TSqliteDatabase() override;
    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    // Creates a new database file that records its password. EDatabaseError when the file
    // exists already or cannot be created.
    static void Create(const String& fileName, const String& password);
    // Rebuilds a closed database file in place (VACUUM) after checking its password. Other
    // connections may read meanwhile; one that holds a write transaction makes it fail (after the
    // busy timeout), the file then as it was.
    static void Compact(const String& fileName, const String& password);
    // Checks that a file is a database of the program before it is used in place of one: it opens
    // with the password (and records one when the password is not empty), its integrity check
    // answers "ok" and it holds every table named (without regard to case). EDatabaseError
    // saying what is wrong; the file is only read.
    static void CheckDatabaseFile(const String& fileName, const String& password,
                                  const std::vector<String>& tables);

    // Opens an existing file. A missing file, a file that is not a database and a wrong
    // password each raise EDatabaseError with a message that says so; the file is then left
    // as it was (the password is checked on a read-only connection before anything is set).
    void Open(const String& fileName, const String& password);
    // Opens an existing file only to read it, as a file this user may not write is opened: nothing
    // is made beside it and it is never changed (a backup to restore, an office's file to move).
    void OpenReadOnly(const String& fileName, const String& password);
    // Opens a new, empty database in memory under a name (FileName); it goes when it is closed.
    void OpenMemory(const String& name);
    void Close() override;
    bool Connected() const override;
    // The open file cannot be written (the user may not write it, or its folder): it was opened for
    // reading. Nothing is made beside it, and each statement sees what other programs committed
    // before it began, also what a log left beside the file holds. A read that met another
    // program's writing into a file it read as it stands raises EDatabaseLocked, to be read again;
    // it is not told as damage.
    bool ReadOnly() const override;
    const String& FileName() const { return FFileName; }
    // What SQLite's quick check of the open database finds wrong (its first findings, one a
    // line), "" when the file is sound; read once an opening (the first call reads the whole file).
    const String& Damage() override;

    // Writes the open database into a file through SQLite's online backup: one consistent
    // snapshot of what was committed, also while other connections write. A file opened for
    // reading and read as it stands is opened anew first when another program wrote into it, and
    // copied again when one wrote into it during the copy (after three tries EDatabaseLocked, to
    // be made again). The copy is written to
    // a hidden file beside the target ("." + its name + "." + six characters, held locked while
    // written, with the database file's permissions), made a file of its own (no journal beside
    // it, its password record with it), given to check when there is one (which raises to refuse
    // it) and renamed onto the target only when complete and accepted, so a failure leaves an
    // earlier file of that name as it was. Refused inside a transaction of this connection (its
    // changes are not committed).
    void BackupTo(const String& fileName, const std::function<void(const String& copy)>& check = {}) override;
    // Writes a new database file by the road BackupTo takes (the hidden copy, its check, then the
    // rename), filled by fill: given the copy open, a new database without a journal that records
    // the password, to make its tables and rows in (it must leave no transaction open). The file
    // has the permissions of a new file of this user.
    static void WriteNewFile(const String& fileName, const String& password,
                             const std::function<void(TSqliteDatabase& copy)>& fill,
                             const std::function<void(const String& copy)>& check = {});
    // Removes the hidden copies that backups into the folder stopped midway (a killed program, a
    // lost power) left, with the files SQLite left beside them: those of a backup whose name ours
    // accepts and that no backup is writing now.
    static void RemoveUnfinishedBackups(const String& folder, const std::function<bool(const String& name)>& ours);
    // Replaces the whole open database with a database file (checked by the caller) in one step:
    // the database leaves WAL mode, which SQLite refuses while another connection has the file
    // open (EDatabaseInUse, nothing changed), takes the file's pages through the online backup,
    // which writes them under a rollback journal (a failure leaves the database as it was), and
    // returns to WAL mode. The file's password record comes with it. Refused inside a transaction.
    // complete runs once it is back in WAL mode: the copy of pages takes no statements of its own.
    void RestoreFrom(const String& fileName, const TRestoreComplete& complete = {}) override;
    // VACUUM on the open database, its log then emptied into the file.
    void Compact() override;

    // Milliseconds a statement waits for another connection's lock before it fails.
    void SetBusyTimeout(int milliseconds) override;

    const TSqlDialect& Dialect() const override;

    // Runs SQLite text (one statement or several); returns the rows changed by the last one.
    int ExecuteSql(const String& sql) override;
    // Prepares one SQLite statement; EDatabaseError with SQLite's message when it is invalid, or
    // when text follows the statement. A statement of the same text that was finished with is
    // taken from a small cache on the connection instead of being prepared again; the cache keeps
    // the statements finished most recently.
    std::unique_ptr<TDbStatement> Prepare(const String& sql) override;
    // How many statements Prepare compiled since the connection opened (those it took from the
    // cache are not counted).
    Int64 StatementsCompiled() const override;

    // A Jet statement translated for this database: with the column kinds of its tables, so that
    // arithmetic over money stays exact (db/JetSql.h). Translations are kept per connection
    // (db/JetTranslationCache.h) and forgotten when the schema changes: by a statement of the
    // connection's (ForgetSchema) or of any other (the schema's stamp). Raises EJetSqlError.
    std::shared_ptr<const TJetStatement> Translate(const String& jetSql,
                                                   const std::vector<bool>& moneyParams = {}) override;
    // The connection ran a statement that creates, alters or drops a table.
    void ForgetSchema() override;

    // The Jet column rules of a table, kept by triggers that a CREATE TABLE or ALTER TABLE of the
    // connection installs (again) for its table:
    //   text(n) columns     a longer text is refused with Jet's "field is too small" message
    //   date columns        a text or number that reads as a date is stored in the date form;
    //                       another text is refused with Jet's type mismatch
    //   yes/no columns      any value other than 0 is stored as -1, Jet's Yes
    // With temporary, the rules of the connection's temporary table of that name (temporary
    // triggers, the file's schema untouched).
    void InstallColumnRules(const String& table, bool temporary = false) override;
    void RemoveColumnRules(const String& table, bool temporary = false) override;
    // Makes a temporary table of this connection (TemporaryTables.cpp): a table of the file's
    // schema made again, empty, from its own declaration, with its column rules, in the
    // connection's temporary schema. It shadows the file's table of the name, so statements that
    // name the table reach this connection's own rows; other connections and the file's table
    // see none of them. An earlier temporary table of the name is dropped first. False (nothing
    // made) when the file has no such table.
    bool CreateTemporaryTable(const String& table) override;
    // Creates `table` with the columns of a prepared SELECT: each with its source column's type
    // (an expression's column gets none, or CURRENCY when named in moneyColumns), text compared
    // without regard to case.
    void CreateTableLike(const String& table, const TDbStatement& select,
                         const std::vector<String>& moneyColumns = {}) override;
    std::vector<String> TableNames() override;
    std::vector<TDbColumnDefault> ColumnDefaults(const String& table) override;
    String IdentityKey(const String& table) override;
    void DeclareColumns(const TJetStatement& statement) override;
    Int64 LastInsertRowId() const override;
    int Changes() const override;
    // Rows changed by every statement since the connection opened.
    Int64 TotalChanges() const override;
    // The mark of the data this connection sees: other connections' commits as PRAGMA
    // data_version tells them, and the times a file read as it stands was opened anew
    // (FollowOtherPrograms).
    TDataStamp DataStamp() override;

    // Transactions: level 1 is a real transaction (taken at once for writing, so a concurrent
    // writer waits instead of failing later), deeper levels are savepoints. Begin returns the
    // new level; Commit and Rollback end the innermost one.
    int BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    int TransactionLevel() const override { return FTransactionLevel; }

    struct TImpl;

private:
    // A file opened for reading and read as it stands is opened anew, before the connection's next
    // statement, once another program wrote into it or opened it for writing: SQLite would go on
    // answering from the pages it read before, or read half-written ones. Its temporary tables go
    // with it, rows and all. Not inside a transaction, nor while a statement of it is held.
    void FollowOtherPrograms();
    // Before a translation: where the schema's stamp moved since the columns' kinds, the identity
    // keys and the translations were kept (a table made, changed or dropped by any connection), they
    // are forgotten. Looked at once inside a transaction of the connection's, every time outside.
    void FollowSchema();
    // The identity key as the table's declaration gives it (IdentityKey keeps it).
    String TableIdentityKey(const String& table);
    void OpenFile(const String& fileName, const String& password, bool reading);
    bool StatementsUnderWay() const;
    std::unique_ptr<TImpl> FImpl;
    String FFileName;
    int FTransactionLevel = 0;
};

// One prepared statement of a database file (db/DbEngine.h).
class TSqliteStatement final : public TDbStatement {
public:
    ~TSqliteStatement() override;
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    int ParamCount() const override;
    // Currency binds as the stored form of its amount (MoneyStorage.h), dates as
    // "yyyy-mm-dd[ hh:nn:ss]" text.
    void Bind(int index, const Variant& value) override;
    void BindText(int index, std::string_view text) override;
    void BindInPlace(int index, const Variant& value) override;
    void BindTextInPlace(int index, std::string_view text) override;
    void BindBytes(int index, std::string_view bytes) override;
    void ClearBindings() override;
    void Reset() override;
    bool Step() override;

    int ColumnCount() const override;
    String ColumnName(int column) const override;
    String ColumnDeclType(int column) const override;
    String ColumnTable(int column) const override;
    String ColumnOrigin(int column) const override;
    int ColumnType(int column) const override;
    Int64 ColumnInt64(int column) const override;
    double ColumnDouble(int column) const override;
    const char* ColumnText(int column, size_t& length) const override;
    String ColumnBlob(int column) const override;
    Variant ColumnValue(int column) const override;
    // A whole amount is stored as an integer, any other as the double nearest it (MoneyStorage.h).
    bool ColumnMoney(int column, Currency& value) const override;
    bool TableColumnInfo(const String& table, const String& column, TColumnInfo& info) const override;

private:
    friend class TSqliteDatabase;
    struct TImpl;
    explicit TSqliteStatement(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> FImpl;
};

// Registers the Jet functions (orv_concat, orv_format, orv_year ...) on a raw SQLite handle;
// defined in JetFunctions.cpp, called by Open.
void RegisterJetFunctions(void* sqliteHandle);
