// The Jet dialect over SQLite: the one module that turns the program's statements, written for
// the Jet provider, into statements SQLite runs with the same meaning. The rule: a construct
// either gives Jet's answer or fails with a message naming it, never a silent wrong answer.
// The same translation writes the statements for the PostgreSQL server: where the two engines
// spell a thing differently it consults the dialect (db/SqlDialect.h, which lists the
// differences); the table below gives the SQLite spelling.
//
//   dates between "#" (#2026-03-01#, #3/1/2026 10:30#)  -> ISO text literals '2026-03-01'
//   True / False                                        -> -1 / 0 (Jet's Yes is -1; see below)
//   a & b & c                                           -> orv_concat(a, b, c) (Null counts as "")
//   a + b                                               -> orv_add(a, b): two texts join ('1' + '2'
//                                                          is "12"), a date plus a number is that
//                                                          many days later, numbers add, text
//                                                          beside a number reads as a number,
//                                                          Null when either is Null
//   a - b                                               -> orv_sub(a, b): date - date is the days
//                                                          between, date - n is a date, numbers
//   a * b, a / b, a \ b, a Mod b, a ^ b                 -> orv_mul, orv_div, orv_idiv, orv_mod,
//                                                          orv_pow: Jet's "Division by zero" and
//                                                          "Overflow" instead of Null or infinity;
//                                                          a text that reads as a number takes
//                                                          part as one, other text is a type
//                                                          mismatch; whole numbers stay whole to
//                                                          64 bits; \ and Mod round their operands
//                                                          first
//   (the operators keep Jet's binding: ^, * /, \, Mod, + -, &, then comparisons; "*" becomes a call
//   after the money pass, and a result column without an alias keeps the name "a * b")
//   a + b - c ... (a run of more than one step)         -> orv_addrun('+-', a, b, c): the steps of
//                                                          the nested calls above (orv_sub(orv_add(
//                                                          a, b), c)), taken from the left, each
//                                                          coded ("+" "-", "P" "M" for orv_cadd and
//                                                          orv_csub), the operands in parts of 126
//                                                          (orv_runpart) beyond 125 steps: SQLite
//                                                          parses calls nested only about 30 deep
//                                                          (the server's form: JetSqlServerRuns.cpp;
//                                                          a result column without an alias keeps
//                                                          the nested calls' name)
//   --x (x negated twice), x--1                         -> - -x, x- -1: "--" would begin a comment
//   [bracketed name], "text"                            -> "bracketed name", 'text'
//   IIF Nz Format Round Val Len Left Right Mid InStr Year Month Day Date() Now() DateAdd DateDiff ...
//                                                       -> functions the connection registers, from
//                                                          the one table of the dialect's functions
//                                                          (JetSqlFunctions.cpp); out-of-range
//                                                          results (CLng(1e30), DateAdd('m', 1e9,
//                                                          d), DateSerial(99999, 1, 1),
//                                                          Val('1e99999')) raise "Overflow",
//                                                          Space/String beyond the longest text
//                                                          "Out of string space"
//   a call of any other function (Str, Choose, Log, set_config ...), one through a schema
//   (pg_catalog.version()), a name in brackets called, a word the engines answer as a function
//   (current_user), a name before a text (regclass 'x')
//                                                       -> refused before either engine runs it:
//                                                          "Undefined function 'X' in expression."
//                                                          (EJetUndefinedFunction, the name as
//                                                          written); a wrong number of arguments,
//                                                          a syntax error
//   a table of the engines' catalogs (pg_class, sqlite_master, pragma_..., json_each) or of a
//   schema (main.T)                                     -> refused: "Cannot find the input table or
//                                                          query 'X'. ..."
//   anything else Jet's grammar does not have: another statement kind or shape (INSERT OR REPLACE),
//   a word of one engine's grammar (ONLY, USING, OVER, FOR UPDATE, WITH, COLLATE, CASE, LIMIT ...),
//   an operator of one (==, !=, ||, ::), a text naming a table (FROM "sqlite_master"), an engine's
//   own column (rowid, ctid, xmin) or a qualified name no table of the statement has (s.row_to_json)
//                                                       -> refused in Jet's words before any pass
//                                                          (the gate, JetSqlGate.cpp)
//   Not x, a And b, a Or b with a value (not a truth) among the operands
//                                                       -> orv_not, orv_and, orv_or: on the bits of
//                                                          the whole numbers the values round to
//                                                          (Not 5 is -6, 5 Or 3 is 7); a condition
//                                                          keeps the engine's AND and OR, two values
//                                                          of one And in one orv_and
//                                                          (JetSqlValueOperators.cpp)
//   -x (no number, no money, double or yes/no column), Abs(x)
//                                                       -> orv_neg(x), orv_abs(x): whole numbers to
//                                                          64 bits, a text read as a number, a date
//                                                          a type mismatch
//   a truth selected, given to a function or as IIf's branch
//                                                       -> orv_yesno(truth): Jet's Yes or No, -1/0
//   UCase, LCase                                        -> orv_ucase, orv_lcase: every letter with a
//                                                          case (é and É), from the server script's
//                                                          table
//   Format(x, 'Fixed' 'Standard' 'Percent' 'Currency' 'General Number' 'Scientific' 'Yes/No'
//          'True/False' 'On/Off' 'Short Date' 'Long Date' ...)
//                                                       -> the named format, before any pattern
//   texts compared (=, <>, <, >, IN, BETWEEN, a subquery's value), whatever yields them: a
//   function, a concatenation in parentheses, a literal against a literal, a parameter
//                                                       -> the left operand COLLATE NOCASE where no
//                                                          column gives the comparison its own
//                                                          (JetSqlComparedValues.cpp)
//   a parameter beside a number, signed or summed (F_m * 2 > :p, -:p, Sum(:p), IIf(c, :p, 0))
//                                                       -> orv_num(:p): a text that reads as a
//                                                          number is that number, Null is Null,
//                                                          other text a type mismatch
//   an expression's value grouped, made distinct or sorted (GROUP BY Left(F_t, 2), SELECT
//   DISTINCT Trim(F_t), ORDER BY F_t & '', Max(Trim(F_t)))
//                                                       -> the key, value or argument COLLATE
//                                                          NOCASE, a result column keeping its
//                                                          name (JetSqlNoCase.cpp)
//   SELECT TOP n ... (no ORDER BY)                      -> SELECT ... LIMIT n
//   SELECT TOP n list FROM ... ORDER BY keys            -> SELECT * FROM (SELECT list, RANK() OVER
//                                                          (ORDER BY keys) AS "orv$rank" FROM ...)
//                                                          WHERE "orv$rank" <= n ORDER BY
//                                                          "orv$rank": the ties of the last row
//                                                          come too; the rank column is hidden
//                                                          from data sets (HiddenColumns), whose
//                                                          rows stay editable (the inner SELECT
//                                                          carries the rowid)
//   TOP with ORDER BY in a subquery, with DISTINCT, UNION or INTO; TOP n PERCENT
//                                                       -> refused ("... is not supported")
//   SELECT DISTINCTROW over one table                   -> the word is dropped (rows are distinct)
//   SELECT DISTINCTROW ... A JOIN B ...                 -> GROUP BY the rowid of each table left
//                                                          of the last JOIN: one row per row of
//                                                          those tables; FROM A, B refused
//   UPDATE (a LEFT JOIN b ON c) SET a.x = b.y WHERE w   -> UPDATE a SET x = (SELECT b.y FROM b
//                                                          WHERE c) WHERE w
//   SELECT list INTO t FROM ...                         -> the SELECT; the connection creates t with
//                                                          the source columns' types and the
//                                                          case-insensitive collation, fills it and
//                                                          reports the rows written (IntoTable)
//   LIKE 'a*b?'                                         -> LIKE 'a%b_' (only when the pattern has
//                                                          no "%" or "_" of its own)
//   LIKE '*' & :p & '*' (a pattern built from parts)    -> each literal part as above, the whole in
//                                                          orv_likewild(...): the "*" and "?" of a
//                                                          parameter's or column's value are
//                                                          wildcards too, as Jet takes them (they
//                                                          are part of the pattern)
//   DELETE * FROM t, DELETE t.* FROM t                  -> DELETE FROM t
//   a date column compared (=, <, BETWEEN, IN ...) with a text, a number or a parameter
//                                                       -> the value through orv_datenorm: read as
//                                                          a date as the column holds it (Jet
//                                                          reads '2024-1-31' as a date)
//   a text column compared with a number                -> refused: "Data type mismatch in criteria
//                                                          expression."
//   X'41', B'1', E'a', N'a', a "$" outside names         -> refused as a syntax error (a blob, bits,
//                                                          a text or a parameter on one engine)
//   a run of + and - of more than 4,000 terms           -> refused: "Query is too complex." (the
//                                                          server reads no deeper chain)
//   parentheses (calls, groups) nested over 200 deep    -> refused: "Query is too complex."
//   an expression nested deeper than SQLite's parser    -> orv_steps(orv_keep(1, <inner>), ...,
//   takes                                                  f(orv_kept(1))): the inner calls worked
//                                                          out first, by steps (JetSqlFileSteps.cpp);
//                                                          what cannot take steps (a subquery in a
//                                                          subquery ...) refused: "Query is too
//                                                          complex.", on both engines
//   TRANSFORM ... PIVOT                                 -> refused: "TRANSFORM is not supported."
//   text after the statement's ";"                      -> refused: "Characters found after end of
//                                                          SQL statement."
//   the character 0 anywhere in the statement           -> refused (both engines would end the
//                                                          statement there)
//   :name parameters                                    -> ?1, ?2 ... one number per name, names
//                                                          matched without regard to case
//   with the column kinds of the database (TranslateJetSql with a TJetColumnKindOf), arithmetic
//   where a CURRENCY column takes part stays exact money:
//   SUM(money)                                          -> orv_csum(money): the exact sum
//   AVG(money)                                          -> orv_cavg(money): the exact mean, a half
//                                                          away from zero at the ten-thousandth
//   Format(money, ...)                                  -> orv_cformat: the exact amount formatted
//   money + n, money - n (n money, whole or a parameter)-> orv_cadd / orv_csub: exact
//   money * x, x * money (x any number, a quantity)     -> orv_cmul(money, x): x as it reads (its
//                                                          shortest decimal form), the product
//                                                          rounded once to the ten-thousandth, a
//                                                          half away from zero
//   (a result beyond what a money column holds raises "Overflow: ..."; the result columns that
//   hold money are named in MoneyColumns, an expression without an alias keeps its name)
//   money is an amount of a money column, a parameter bound as money (moneyParams below), or
//   what keeps it: -money, (money), Sum Min Max Abs Round Int Fix of money, Nz(money, money, a whole
//   number or Null) either way round, IIf(c, a, b) with a and b such (JetSqlMoney.cpp)
//   CREATE TABLE / ALTER TABLE ... ADD column types     -> SQLite declarations the field layer
//                                                          maps back to field classes (below);
//                                                          the connection then installs the
//                                                          table's column rules (DefinedTable)
//
// Jet column types in CREATE TABLE map to these SQLite declarations:
//   TEXT(n) VARCHAR(n) CHAR(n)       VARCHAR(n) COLLATE NOCASE     string field of size n
//   MEMO LONGTEXT TEXT               LONGTEXT COLLATE NOCASE       memo field
//   LONG INTEGER INT                 INTEGER                       integer field
//   SHORT SMALLINT / BYTE            SMALLINT / TINYINT            small integer field
//   DOUBLE FLOAT NUMBER / SINGLE     DOUBLE / FLOAT                float field
//   CURRENCY MONEY                   CURRENCY                      currency (BCD) field
//   DECIMAL(p,s) NUMERIC(p,s)        DECIMAL(p,s)                  BCD field
//   DATETIME DATE TIME               DATETIME                      date-time field
//   YESNO BIT LOGICAL BOOLEAN        BOOLEAN                       boolean field
//   COUNTER AUTOINCREMENT IDENTITY   INTEGER PRIMARY KEY AUTOINCREMENT   auto-increment field
//   LONGBINARY OLEOBJECT BINARY      BLOB                          blob field
// Text columns compare without regard to case (COLLATE NOCASE), as Jet compares text: A to Z match
// a to z, every other character only itself (é not É, ａ not Ａ), and text sorts by character
// code after that. The server gives the same answers (db/SqlDialect.h).
//
// The column rules the connection keeps on each table (TSqliteDatabase::InstallColumnRules):
//   a text longer than a TEXT(n) column     refused: "The field is too small to accept ..."
//   text written into a date column         stored as a date when it reads as one ('2024-1-5',
//                                           '2024/01/06', a text parameter); refused with "Data
//                                           type mismatch in criteria expression." otherwise
//   any non-zero value in a yes/no column   stored as -1
//   a number in a CURRENCY column           stored rounded to the ten-thousandth as CCur rounds
//                                           it (the number times 10000, a half away from zero; a
//                                           whole amount as an integer); an amount beyond what the
//                                           column holds exactly, or a text that is no number, is
//                                           refused
//
// Yes/No: one representation, Jet's own. Yes is stored as -1 and No as 0; True is -1, a Boolean
// parameter binds as -1, and a column rule turns any other non-zero value written (1 from another
// program, Not of a comparison) into -1. So "= True", "= -1", "<> 0", "Not x" and IIF(x, ...)
// all agree on every row, and the statements the program sends (which compare yes/no columns
// with True, False and 0) select the rows they mean. "= 1" on a yes/no column finds nothing, as in
// Jet; the program compares 1 and -1 only on integer columns.
//
// `WHERE x IN ()` is valid and selects nothing. Dates are stored as "yyyy-mm-dd" or
// "yyyy-mm-dd hh:nn:ss".
#pragma once

#include "db/DatabaseFailure.h"
#include "db/JetColumnKind.h"
#include "rtl/SysUtils.h"
#include "rtl/Types.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

// A statement the translation refuses. It carries its cause as the database's errors do
// (db/DatabaseFailure.h): Other, a statement's own mistake, unless a kind below names another.
class EJetSqlError : public Exception, public TCarriedFailure {
public:
    using Exception::Exception;
    TDatabaseFailure Failure() const override { return TDatabaseFailure::Other; }
};
// A statement beyond what both engines take: nested too deep, or a run of too many terms. Its
// message is Jet's (kJetQueryTooComplex).
ORV_DECLARE_DATABASE_ERROR(EJetSqlTooComplex, EJetSqlError, TooComplex)
// A call of a function the dialect does not have (its table: JetSqlFunctions.cpp), refused before
// it reaches either engine, with Jet's message; Name() is the name as the statement wrote it.
class EJetUndefinedFunction : public EJetSqlError {
public:
    explicit EJetUndefinedFunction(const String& name)
        : EJetSqlError("Undefined function '" + name + "' in expression."), FName(name) {}
    const String& Name() const { return FName; }

private:
    String FName;
};

// The program's own functions that statements call on the engines (the one list in
// JetSqlFunctions.cpp): on both, or on one engine only. Written: the translation writes it into
// statements, and a statement may call it by that name.
enum class TFunctionSide { Both, File, Server };
struct TProgramFunction {
    const char* Name;
    TFunctionSide Side;
    bool Written;
};
std::span<const TProgramFunction> ProgramFunctions();
// Whether the function (by its name as the engine finds it, in lower case) is one of the
// program's on that side.
bool IsProgramFunction(const String& name, TFunctionSide side);

// What the translation learnt about a statement.
struct TJetStatement {
    String Sql;                     // the SQLite statement
    std::vector<String> ParamNames; // names of ?1, ?2 ... in order ("" for an unnamed "?")
    bool IsSelect = false;          // the statement returns rows
    // A plain SELECT over one table (no join, grouping, DISTINCT or union): its rows can be
    // written back to UpdateTable, located by rowid. RowIdSql is then the statement with the
    // table's rowid as an extra first column named "orv$rowid".
    String UpdateTable;
    String RowIdSql;
    // SELECT ... INTO: the table to create; Sql is then the SELECT alone (see the table above).
    String IntoTable;
    // CREATE TABLE / ALTER TABLE: the table, whose column rules the connection then installs.
    String DefinedTable;
    bool AltersTable = false; // ALTER TABLE: the rules give way while the columns change
    // Extra last columns the statement computes for itself (the rank of TOP n ... ORDER BY) that
    // a data set does not show.
    int HiddenColumns = 0;
    // CREATE, ALTER or DROP, or SELECT ... INTO: what the database knows of its tables changes.
    bool ChangesSchema = false;
    // The names of the result columns whose values are money (translated with column kinds).
    std::vector<String> MoneyColumns;
    // CREATE TABLE and ALTER TABLE ... ADD: each column's name as written and the type SQLite
    // declares for it ("VARCHAR(20)", "CURRENCY", "BOOLEAN" ...), which an engine that declares
    // columns otherwise keeps beside them, so that they read back as the same field classes.
    struct TColumnDeclaration {
        String Name;
        String Type;
    };
    std::vector<TColumnDeclaration> Declarations;
};

// Translates one Jet statement. Raises EJetSqlError for a construct the translation cannot give
// the same meaning (those refused above, a malformed date literal, an unclosed quote or bracket).
TJetStatement TranslateJetSql(const String& jetSql);
// Only the SQLite text.
String JetToSqlite(const String& jetSql);
// TranslateJetSql through a small cache keyed by the Jet text: a statement run again (an insert
// in a loop, a query reopened) is translated once. Errors are not cached.
std::shared_ptr<const TJetStatement> TranslateJetSqlCached(const String& jetSql);

// The name of the result column that carries the rowid in TJetStatement::RowIdSql.
inline constexpr const char* JetRowIdColumn = "orv$rowid";
// The name of the rank column of TOP n ... ORDER BY.
inline constexpr const char* JetRankColumn = "orv$rank";


// The kind of a table's column as the database declares it; Unknown when there is no such table
// or column.
using TJetColumnKindOf = std::function<TJetColumnKind(const String& table, const String& column)>;
// TranslateJetSql with the money arithmetic of the table above.
TJetStatement TranslateJetSql(const String& jetSql, const TJetColumnKindOf& columnKind);

struct TSqlDialect;
// What the translation may ask the database about its tables.
struct TJetSchema {
    TJetColumnKindOf ColumnKind; // for the money arithmetic (may be empty)
    // The table's integer identity key, which stands for its rowid on an engine without one ("" when
    // it has none; may be empty on SQLite).
    std::function<String(const String& table)> IdentityKey;
    // Whether the database has the table (column "") or that column of the table; may be empty,
    // and then the names after a table's name and "." are left to the engine.
    std::function<bool(const String& table, const String& column)> Holds;
};
// The translation for an engine of the dialect. The parameters moneyParams marks (by their place in
// ParamNames) are bound as money (a Currency value): they take part in the money arithmetic as
// money columns do.
TJetStatement TranslateJetSql(const String& jetSql, const TJetSchema& schema, const TSqlDialect& dialect,
                              const std::vector<bool>& moneyParams = {});

// A literal for a statement: text between single quotes with quotes doubled (QuotedStr), so a
// value never breaks or changes the statement it is put into.
String JetQuoted(const String& text);
// A date literal "#yyyy-mm-dd#" (with " hh:nn:ss" when the value has a time part).
String JetDateLiteral(TDateTime value);
