// What the PostgreSQL engine's files share (PgDatabase.cpp, PgStatement.cpp, PgCatalog.cpp,
// PgColumnRules.cpp, PgFailure.cpp): the connection's state, its statements and the catalog it
// reads. Internal to platform/db; libpq's types appear only as the names of its structures.
#pragma once

#include "db/JetSql.h"
#include "db/PgDatabase.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

// A function of the server's client library (libpq), which is loaded when first needed
// (PgLibrary.cpp): EDatabaseError when it is not installed. Called in the files that include the
// library's header as ORV_PQ(PQexec)(conn, sql), each call site looking its function up once.
void* PgSymbol(const char* name);
template <typename TFunction>
TFunction PgFunction(const char* name) {
    return reinterpret_cast<TFunction>(PgSymbol(name));
}
#define ORV_PQ(name)                                                                                       \
    ([] {                                                                                                  \
        static const auto function = PgFunction<decltype(&::name)>(#name);                                 \
        return function;                                                                                   \
    }())

// How the engine reads a column's values, by their type.
enum class TPgValueClass { Integer, Float, Numeric, Bool, Timestamp, Date, Time, Bytes, Text };

// A column of a table as the catalog and the column's declaration tell it.
struct TPgColumnMeta {
    String Name;     // the server's (lower case)
    String Declared; // as the table was declared ("F_code")
    String DeclType; // the declared type as the file gives it ("VARCHAR(50)"), "" for none
    bool Identity = false;
    bool NotNull = false;
    bool PrimaryKey = false;
};

struct TPgTableMeta {
    unsigned Oid = 0;
    String Name;     // the server's
    String Declared; // as declared
    String Schema;   // where it is (a connection's temporary schema for a temporary table)
    std::map<int, TPgColumnMeta> Columns; // by column number
    String IdentityKey; // the server's name of its integer identity key, "" when none
    const TPgColumnMeta* Find(const String& column) const;
};

// A statement the engine prepares under a name of its own on each new connection.
struct TPgNamedStatement {
    const char* Name;
    const char* Sql;
};
// The catalog's queries (PgCatalog.cpp), each with one parameter given as text.
const std::vector<TPgNamedStatement>& PgCatalogStatements();

// A statement prepared on the server under a name, for one set of parameter types.
struct TPgPrepared {
    String Name;
    bool Valid = true; // false once deallocated: the statement is prepared again
};

// The state of an open connection.
struct TPgDatabase::TImpl {
    pg_conn* Conn = nullptr;
    String Schema; // the connection's schema for the program's tables (current_schema())
    int Level = 0;
    Int64 Total = 0;
    int LastChanges = 0;
    bool ReadOnly = false;
    int BusyTimeout = 8000;
    const String NoDamage;
    Int64 Compiled = 0;
    Int64 NextName = 0;
    // Prepared statements by text and parameter types, the most recently used first.
    std::list<std::pair<String, std::shared_ptr<TPgPrepared>>> Prepared;
    std::unordered_map<String, std::list<std::pair<String, std::shared_ptr<TPgPrepared>>>::iterator> PreparedByKey;
    // The catalog read so far: tables by oid and by name (lower case; 0 for none), value classes
    // of types by oid.
    std::map<unsigned, std::shared_ptr<const TPgTableMeta>> Tables;
    std::map<String, unsigned> TableOids;
    std::map<unsigned, TPgValueClass> Classes;
    TJetTranslationCache Translations;
    // The commands of nested transactions (SAVEPOINT orv_levelN, RELEASE SAVEPOINT orv_levelN) not
    // yet sent: they go to the server ahead of the transaction's next statement, in its round
    // trip, instead of in one of their own; a level begun and ended with no statement inside
    // sends nothing.
    std::vector<String> Pending;
    bool ServerObjectsReady = false;
    bool StampReady = false;

    // The prepared statement of a text for parameter types; compiled tells whether it must be
    // prepared on the server first (it is then counted).
    std::shared_ptr<TPgPrepared> PreparedFor(const String& sql, const std::vector<unsigned>& types, bool& fresh);
    // Forgets every prepared statement (the server's too): after the schema changed, a cached
    // statement could read a table that is no longer the one its name finds.
    void DropPrepared();

    // Runs a statement in one round trip: prepared first when fresh, inside the protections a
    // statement needs (below). Returns its result, which the caller clears; raises its failure.
    //   in a transaction  a savepoint around it: a failure leaves the transaction as before it
    //   a write outside   a transaction of its own that takes the writers' lock
    pg_result* Run(const String& sql, bool writes, TPgPrepared& prepared, bool fresh, const std::vector<unsigned>& types,
                   const std::vector<const char*>& values, const std::vector<int>& lengths,
                   const std::vector<int>& formats);
    // The columns a prepared statement gives (a result without rows), preparing it when fresh.
    pg_result* Describe(const String& sql, TPgPrepared& prepared, bool fresh, const std::vector<unsigned>& types);
    // Runs text (one statement or several) through the simple protocol with the same
    // protections; returns the rows the last one changed.
    int RunText(const String& sql, bool writes);
    // The pending commands as text ahead of others ("cmd;\n" each), or sent ahead in a round;
    // either way they count as sent.
    String TakePending();
    template <class TRound> void SendPending(TRound& round) {
        for (const String& command : Pending)
            round.Simple(command.c_str());
        Pending.clear();
    }
    // Runs text of the engine's own that changes nothing the program sees (session settings,
    // transaction control, savepoints); raises its failure.
    void Command(const String& sql);
    // The first value of the first row of a query without parameters ("" when none, nullopt for
    // Null or no row).
    std::optional<String> Value(const String& sql);

    // The catalog.
    std::shared_ptr<const TPgTableMeta> TableByOid(unsigned oid);
    // The table a name finds for this connection (a temporary table first), or in the
    // connection's schema only; nullptr when there is none.
    std::shared_ptr<const TPgTableMeta> TableByName(const String& name, bool schemaOnly = false);
    TPgValueClass ClassOf(unsigned typeOid);
    void ForgetCatalog();
    // The engine's own objects on the server: the change counter and the triggers' functions,
    // made when missing.
    void EnsureServerObjects();
};

// The SQL text's first word says it may write (not a read, not transaction control).
bool PgStatementWrites(const String& sql);
// The number of the highest $n marker of a statement.
int PgParamCount(const String& sql);
// A name quoted for the server, folded to lower case.
String PgName(const String& name);
// A text literal for the server.
String PgLiteral(const String& text);
// The comment that keeps a column's declaration, and the declaration read back from one.
String PgColumnComment(const String& declared, const String& declType);
void PgReadColumnComment(const String& comment, String& declared, String& declType);
// The declared type of a column the program did not declare, from its server type.
String PgDeclTypeOf(const String& typeName, const String& formatted);

// The database's locale as one text (PgLocale.cpp), and the refusal of a database made with one
// under which the server compares or sorts text otherwise than the file: EDatabaseError saying so,
// with the command that makes a suitable database.
extern const char* const kPgLocaleQuery;
void RefuseForeignLocale(const String& answer, const String& database, int serverVersion);

// A parameter whose type the server cannot tell from its place (42P18): the statement is sent
// again with its texts and Nulls typed as text.
ORV_DECLARE_EXCEPTION(EPgUndeterminedType, EDatabaseError)

// Raises the failure a result (or, without one, the connection) tells, as the EDatabaseError
// kind that says why (PgFailure.cpp); sql is the statement, to name its tables as it names them.
[[noreturn]] void RaisePgFailure(pg_conn* conn, const pg_result* result, const String& sql);
// Connects as libpq's blocking connect does, with verbose errors while connecting (PgConnect.cpp):
// an open connection, or the failure RaisePgConnectFailure tells.
pg_conn* PgConnect(const char* const* keys, const char* const* values, const String& connInfo);
// Raises why a connection attempt made with verbose errors failed, by the server's SQLSTATE
// (PgFailure.cpp): EDatabaseServerRefused (the login, the database, the role's rights) or
// EDatabaseServerNotReached, each naming the server with the server's (or libpq's) words.
[[noreturn]] void RaisePgConnectFailure(pg_conn* conn, const String& connInfo);
// EDatabaseServerNotReached naming the server, with words of the engine's own.
[[noreturn]] void RaisePgNotReached(const String& connInfo, const String& words);

// A statement on the server (PgStatement.cpp).
class TPgStatement final : public TDbStatement {
public:
    TPgStatement(TPgDatabase::TImpl& db, const String& sql);
    ~TPgStatement() override;
    TPgStatement(const TPgStatement&) = delete;
    TPgStatement& operator=(const TPgStatement&) = delete;

    int ParamCount() const override;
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
    bool ColumnMoney(int column, Currency& value) const override;
    bool TableColumnInfo(const String& table, const String& column, TColumnInfo& info) const override;

    // The server's type of a result column (its oid).
    unsigned ColumnTypeOid(int column) const;

private:
    struct TParam {
        bool Null = true;
        unsigned Type = 0; // 0: the server reads it as its place needs
        String Owned;
        const char* Data = nullptr;
        bool Bytes = false; // Owned holds bytes, sent whole in the binary format
    };
    void SetParam(int index, unsigned type, String text);
    TParam& ParamAt(int index);
    // The result whose columns are asked about: the last run's, or the statement's description.
    const pg_result* Shape() const;
    TPgValueClass ClassAt(int column) const;
    const TPgColumnMeta* SourceColumn(int column, std::shared_ptr<const TPgTableMeta>& table) const;
    std::vector<unsigned> Types() const;
    void Execute();
    // A result run ahead is dropped when a parameter changes: the first Step runs the statement
    // with the values bound then.
    void DropAhead();
    // The columns of a statement described without running it.
    const pg_result* Described() const;

    TPgDatabase::TImpl& FDb;
    String FSql;
    bool FWrites;
    std::vector<TParam> FParams;
    bool FTextForUnknown = false; // the server could not tell a text's or Null's type from its place
    pg_result* FResult = nullptr;
    // The result is of a query run when its columns were first asked for, before its first Step.
    bool FAhead = false;
    mutable pg_result* FDescription = nullptr;
    int FRow = -1;
    int FRows = 0;
    bool FDone = false;
    mutable std::vector<TPgValueClass> FClasses;
    mutable std::vector<String> FTexts; // converted texts of the current row, by column
};
