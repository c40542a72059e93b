// The database engine under TADOConnection: one open database (TDbEngine) and its prepared
// statements (TDbStatement). The connection, the data sets, TADORowsInsert and ForEachRow's rows
// use only these types; each engine implements them (a database file, db/SqliteDatabase.h; a
// database on a PostgreSQL server, db/PgDatabase.h), so nothing above the data sets learns which
// engine it runs on. Statements given to an engine are in its own dialect (db/SqlDialect.h says
// where the engines differ): the connection translates the program's Jet statements first
// (Translate).
#pragma once

#include "db/DB.h"
#include "rtl/Currency.h"
#include "rtl/Variant.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct TJetStatement;
struct TSqlDialect;

// One prepared statement. Parameters count from 1, columns from 0.
class TDbStatement {
public:
    virtual ~TDbStatement() = default;

    virtual int ParamCount() const = 0;
    // Binds a value: Null/Empty as NULL, booleans as -1/0 (Jet's Yes and No), integers, floats,
    // currency as the exact amount (an amount beyond what a money column holds raises its overflow
    // error, db/MoneyStorage.h), dates as dates, strings as UTF-8 text.
    virtual void Bind(int index, const Variant& value) = 0;
    // Binds UTF-8 text as it stands (copied: it need not outlive the call).
    virtual void BindText(int index, std::string_view text) = 0;
    // Binds as Bind does, but a text the variant holds need not be copied: the variant must stay
    // alive and unchanged until the statement is reset or destroyed (for many rows written by
    // one statement, whose values stay in their records meanwhile).
    virtual void BindInPlace(int index, const Variant& value) = 0;
    // Binds UTF-8 text without copying it: it must stay alive and unchanged likewise.
    virtual void BindTextInPlace(int index, std::string_view text) = 0;
    // Binds bytes whole, as a blob (copied): every byte, zeros too, reaches the database. A text
    // is bound as text; a text holding the character 0 is refused by the server's statements
    // (db/TextStorage.h), whose texts cannot hold it.
    virtual void BindBytes(int index, std::string_view bytes) = 0;
    virtual void ClearBindings() = 0;
    virtual void Reset() = 0;
    // Runs to the next row: true when a row is there, false when done. EDatabaseError on failure.
    virtual bool Step() = 0;

    virtual int ColumnCount() const = 0;
    virtual String ColumnName(int column) const = 0;
    // The column's declared type as the translation declares columns ("VARCHAR(50)", "CURRENCY",
    // "DATETIME" ...; db/JetColumnKind.h maps it to a field kind), whatever the engine's own type
    // of the column; "" for an expression.
    virtual String ColumnDeclType(int column) const = 0;
    virtual String ColumnTable(int column) const = 0;  // the table a column comes from ("" for an expression)
    virtual String ColumnOrigin(int column) const = 0; // its name in that table
    // How a column's value is held: a whole number, another number, text (dates as
    // "yyyy-mm-dd[ hh:nn:ss]"), bytes, or Null. (Numbered as SQLite numbers its storage classes,
    // so the file's statements give theirs as they are.)
    enum TStorage { stInteger = 1, stFloat = 2, stText = 3, stBlob = 4, stNull = 5 };
    // One of TStorage.
    virtual int ColumnType(int column) const = 0;
    virtual Int64 ColumnInt64(int column) const = 0;
    virtual double ColumnDouble(int column) const = 0;
    // The text of a column (valid until the next step) and its length in bytes.
    virtual const char* ColumnText(int column, size_t& length) const = 0;
    virtual String ColumnBlob(int column) const = 0;
    // The value as the engine holds it: Null, Int64, Double or String.
    virtual Variant ColumnValue(int column) const = 0;
    // The value of a money (or decimal) column as the exact amount it was written as; false when
    // the column holds no number. EOverflow beyond Currency's range.
    virtual bool ColumnMoney(int column, Currency& value) const = 0;

    // The declared column type of a table column and whether it is an auto-number key.
    struct TColumnInfo {
        String DeclType;
        bool NotNull = false;
        bool PrimaryKey = false;
        bool AutoIncrement = false;
    };
    virtual bool TableColumnInfo(const String& table, const String& column, TColumnInfo& info) const = 0;
};

// A mark of the data a connection sees: two equal marks mean that between them no other
// connection committed anything and this one changed no row. Taken inside a transaction, it tells
// the state the transaction sees.
struct TDbDataStamp {
    Int64 OthersVersion = -1;
    Int64 OwnChanges = -1;
    Int64 Reopened = 0; // times the database was opened anew under the connection
    bool operator==(const TDbDataStamp&) const = default;
};

// A column's default as the table's schema records it.
struct TDbColumnDefault {
    String Column;
    bool HasDefault = false;
    String Default; // its text: a number, a quoted text, NULL, or another expression
};

// One open database.
class TDbEngine {
public:
    using TDataStamp = TDbDataStamp;
    virtual ~TDbEngine() = default;

    // An observer told of every statement any connection of the process runs (its text, before
    // it runs): tests stop a program at its k-th statement with it. Empty: none.
    static void SetStatementObserver(std::function<void(const String& sql)> observer);

    // How the engine's SQL is spelled where engines differ (db/SqlDialect.h).
    virtual const TSqlDialect& Dialect() const = 0;

    virtual void Close() = 0;
    virtual bool Connected() const = 0;
    // The database may only be read here (a file the user may not write, a server role that may
    // only read): it was opened for reading, and a write fails with EDatabaseReadOnly.
    virtual bool ReadOnly() const = 0;
    // What a quick check of the open database finds wrong (its first findings, one a line), ""
    // when it is sound, and always on an engine that keeps its own files sound (the server); read
    // once an opening.
    virtual const String& Damage() = 0;

    // Writes one consistent snapshot of what was committed into a database file, given to check
    // before it replaces the target (each engine's header tells its road). Refused inside a
    // transaction of this connection.
    virtual void BackupTo(const String& fileName, const std::function<void(const String& copy)>& check = {}) = 0;
    // Replaces the whole database with a checked database file in one step; EDatabaseInUse when
    // another connection is on the database. Refused inside a transaction. complete, when given,
    // completes the restored database (with what an older file lacks) through the connection's
    // statements: inside the restore's transaction where the engine restores by statements (what
    // it raises undoes the restore), right after the restore where it copies the file in one step
    // (what it raises reaches the caller, the file restored).
    using TRestoreComplete = std::function<void()>;
    virtual void RestoreFrom(const String& fileName, const TRestoreComplete& complete = {}) = 0;
    // Gives the space of deleted rows back and brings the engine's statistics up to date. Refused
    // inside a transaction.
    virtual void Compact() = 0;

    // Milliseconds a statement waits for another connection's lock before it fails.
    virtual void SetBusyTimeout(int milliseconds) = 0;

    // Runs text in the engine's dialect (one statement or several); returns the rows changed by
    // the last one.
    virtual int ExecuteSql(const String& sql) = 0;
    // Prepares one statement in the engine's dialect; EDatabaseError with the engine's message
    // when it is invalid, or when text follows the statement. Statements finished with are kept
    // prepared for the next of the same text.
    virtual std::unique_ptr<TDbStatement> Prepare(const String& sql) = 0;
    // How many statements Prepare compiled since the connection opened (those it took from its
    // cache are not counted).
    virtual Int64 StatementsCompiled() const = 0;

    // A Jet statement translated for this engine, with the column kinds of its tables, so that
    // arithmetic over money stays exact (db/JetSql.h); the parameters moneyParams marks (by their
    // place in ParamNames) are bound as money and take part as money. Raises EJetSqlError.
    virtual std::shared_ptr<const TJetStatement> Translate(const String& jetSql,
                                                           const std::vector<bool>& moneyParams = {}) = 0;
    // The connection ran a statement that creates, alters or drops a table.
    virtual void ForgetSchema() = 0;

    // The Jet column rules of a table (db/JetSql.h), installed (again) after a CREATE TABLE or
    // ALTER TABLE of the connection; with temporary, those of the connection's temporary table.
    virtual void InstallColumnRules(const String& table, bool temporary = false) = 0;
    virtual void RemoveColumnRules(const String& table, bool temporary = false) = 0;
    // Makes a temporary table of this connection from the database's table of that name, empty,
    // with its column rules; it shadows that table for this connection's statements. An earlier
    // temporary table of the name is dropped first. False (nothing made) when there is no such
    // table.
    virtual bool CreateTemporaryTable(const String& table) = 0;
    // Creates `table` with the columns of a prepared SELECT: each with its source column's type
    // (an expression's column gets none, or CURRENCY when named in moneyColumns), text compared
    // without regard to case.
    virtual void CreateTableLike(const String& table, const TDbStatement& select,
                                 const std::vector<String>& moneyColumns = {}) = 0;
    // The database's tables by name (without regard to case), the engine's own left out.
    virtual std::vector<String> TableNames() = 0;
    // The columns of a table (as the engine names them) with their defaults; empty when there is no
    // such table.
    virtual std::vector<TDbColumnDefault> ColumnDefaults(const String& table) = 0;
    // The table's integer identity key, its auto-number ("" when the table has none). An engine
    // with rowids finds a row by its rowid all the same (TSqlDialect::KeyIsRowId); the others by
    // this key. A table without one is written as one whose rows are known by their values
    // (TCustomADODataSet's writes).
    virtual String IdentityKey(const String& table) = 0;
    // The declared types of columns a CREATE TABLE or ALTER TABLE of the connection made
    // (TJetStatement::Declarations), kept by an engine whose own types do not tell them.
    virtual void DeclareColumns(const TJetStatement& statement) = 0;

    // The rowid of the row the connection's last INSERT made, on an engine that numbers rows so;
    // 0 on an engine whose INSERT gives the new row's identity back itself (the dialect's
    // ReturnsRowIds: the server).
    virtual Int64 LastInsertRowId() const = 0;
    virtual int Changes() const = 0;
    // Rows changed by every statement since the connection opened.
    virtual Int64 TotalChanges() const = 0;
    virtual TDataStamp DataStamp() = 0;

    // Transactions: level 1 is a real transaction (taken at once for writing, so a concurrent
    // writer waits instead of failing later), deeper levels are savepoints. Begin returns the new
    // level; Commit and Rollback end the innermost one.
    virtual int BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    virtual int TransactionLevel() const = 0;

protected:
    // Tells the statement observer of a statement about to run.
    static void NotifyStatement(const String& sql);
};
