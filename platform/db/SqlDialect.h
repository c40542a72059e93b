// What differs between the SQL the two engines take, said in one place. The Jet translation
// (JetSql.cpp) writes every statement the same way and consults the dialect where the engines
// spell a thing differently; the data sets build their own statements (inserts, updates by row,
// deletes) through it too. The SQLite file is the reference: the PostgreSQL server gives the same
// rows, values, names and errors.
//
//                            SQLite                           PostgreSQL
//   parameters               ?1 ?2, or ? counted by place      $1 $2 (typed by the bound values)
//   names                    as written, compared without      folded to lower case; the result
//                            regard to case                    columns named as SQLite names them
//                                                              (expressions and aliases by their
//                                                              text, table columns as declared)
//   date literal #d#         '2026-03-01'                      timestamp '2026-03-01'
//   a decimal literal 2.5    a double                          2.5::float8 (a double, as in Jet)
//   text compared            COLLATE NOCASE on the left        citext: the functions' texts are
//   (A-Z without case,       operand where no column gives     citext; trim/upper/lower cast to
//   by character code)       its own, and on expressions       it, and a compared operand that
//                            grouped, made distinct or sorted  is no citext (a literal beside a
//                                                              literal, a parameter beside a
//                                                              text, replace()); a database of
//                                                              another locale than C refused
//                                                              (PgLocale.cpp)
//   LIKE                     LIKE (ASCII case folded, no       ILIKE ... ESCAPE ''
//                            escape character)
//   a yes/no number as a     itself (0 false, else true)       (x <> 0); a truth written into a
//   condition (WHERE F_flag,                                   column as -1/0: -(truth)::int
//   Not F_flag, AND/OR)
//   x IN ()                  as written                        = ANY ('{}') / <> ALL ('{}')
//   TOP n ... ORDER BY       RANK() wrapper, a hidden column   FETCH FIRST n ROWS WITH TIES
//   ORDER BY k [DESC]        Null lowest                       k NULLS FIRST, k DESC NULLS LAST
//   row identity             rowid                             the table's identity key, or its
//                                                              ctid packed in a 64-bit number
//   column types             the declaration text below        the server's types, the
//                                                              declaration text kept as the
//                                                              column's comment
//   a & b & c                orv_concat(a, b, c)               orv_concat(orv_concat(a, b), c)
//   IIf(c, a, b)             iif(c, a, b) (SQLite's, lazy);    CASE WHEN c THEN a ELSE b END
//                            IIf in IIf's branch one CASE
//   x > ANY (SELECT ...)     CASE over EXISTS of the rows      as written (ALL, SOME too)
//   a + b - c (a run)        orv_addrun('+-', a, b, c)         (a +# b -# c); amounts and whole
//                            (orv_runpart(...) for a long one)  numbers in the engine's + and -
//                                                              where no step nears the money
//                                                              bound (JetSqlServerRuns.cpp)
//   FROM (SELECT ...)        as written                        (SELECT ...) AS "orv$from1"
//   a value into a date col  the column rule (a trigger)       orv_datenorm(value)
//   a value into a money col the column rule (a trigger)       orv_money(value)
//   x GLOB 'a*[0-9]'         as written                        x::text ~ '^a.*[0-9]$'
//   +x (keeps an index out)  as written                        x
//   DISTINCTROW ... JOIN     GROUP BY each left table's rowid  its identity key; without one, its ctid
//                                                              and the selected values and sort keys
//   a column's own DEFAULT   after its type's (the last one    alone (the server takes one)
//   beside its type's        counts)
//   bytes bound              as bytes                          as bytea's hex text '\x0a1b'
//   a text literal with "\"  'a\b'                             E'a\\b' (the same text whatever the
//                                                              session's standard_conforming_strings)
//   SELECT INTO, UPDATE over a join, functions
//                            the same statements: the server has the same orv_* functions
#pragma once

#include "rtl/Types.h"

enum class TSqlEngine { Sqlite, PostgreSql };

struct TSqlDialect {
    TSqlEngine Engine;
    // Names are kept lower case by the engine (and quoted names are compared as they are).
    bool FoldsNames;
    // The marker of the n-th parameter (from 1) is Prefix + n.
    const char* ParamPrefix;
    // Put before a date literal's quoted text.
    const char* DateLiteralPrefix;
    // Put after a number literal with a fraction or an exponent, so that it is a double.
    const char* DoubleLiteralSuffix;
    // The pattern match without regard to case, and the clause that follows its pattern.
    const char* LikeOperator;
    const char* LikeEscape;
    // Put after a compared operand so that text compares without regard to case ("" when the
    // engine's texts are cast instead).
    const char* NoCaseCollation;
    // Put after the calls of the engine's own text functions (trim, upper ...), and after a
    // compared operand that is not of the type that compares without regard to case, for the same.
    const char* NoCaseTextCast;
    // A yes/no number used as a condition is compared with 0.
    bool ExplicitTruth;
    // "x IN ()" is written as an ANY/ALL over an empty list.
    bool EmptyInAsAny;
    // TOP n ... ORDER BY as FETCH FIRST n ROWS WITH TIES (else the rank wrapper).
    bool FetchWithTies;
    // A value written into a date column is brought into a date by orv_datenorm, as the file's
    // column rule does (a text that reads as a date, a time of day alone); the server's own reading
    // of texts as dates would refuse some and take others. One written into a money column is
    // rounded by orv_money as the file's rule rounds it (CCur's rounding), not from a double's 15
    // digits.
    bool NormalizesWrittenValues;
    // A subquery in FROM or JOIN needs a name: one without gets one.
    bool NamesDerivedTables;
    // orv_concat of more than two parts is written as calls of two, each part keeping its own type
    // (the server's overloads of two take each kind; the one of many takes texts only).
    bool PairwiseConcat;
    // The engine sorts Null above every value: each ORDER BY key says where Null goes, as in Jet
    // (first ascending, last descending).
    bool SortsNullsHigh;
    // Result columns that are expressions are named by an alias (the engine names them otherwise).
    bool NamesExpressions;
    // The expression of a row's identity in a table without an identity key.
    const char* RowId;
    // A table's identity key stands for its row identity (else RowId always does).
    bool KeyIsRowId;
    // A new row's identity comes back from its INSERT (RETURNING), not from LastInsertRowId; an
    // update of a row that has no identity key gives the row a new one, returned likewise.
    bool ReturnsRowIds;
    // The statement the translation writes in SQLite's spelling is given the engine's own in its
    // last passes (JetSqlDialect.cpp: literals, parameters, names, LIKE, the text functions).
    bool RespellsStatements;
    // A column takes one DEFAULT: a default of the column's own replaces the one its type brings
    // (a yes/no column's "DEFAULT 0"); SQLite takes the last of several.
    bool SingleDefault;
    // The parameters of a statement that writes many rows at once: what every SQLite build takes;
    // more on the server, where each statement is a round trip.
    int RowsParameters;
    // A bytes column may hold bytes given to it as a text (SQLite keeps a value as it was bound):
    // compared with bytes, it is read as bytes first.
    bool BytesMayBeText;
    // A run of + and - (a + b - c ...) is one call of orv_addrun that takes up to so many steps
    // as operands, and a longer one its operands in parts (JetSqlSumRuns.cpp): the engine parses
    // calls nested only about 30 deep, and its calls take 127 arguments. 0: as ChainRunSteps says.
    int SumRunSteps;
    // A run of + and - of more steps than this is a chain of operators, one a step, and a run of
    // amounts of any length the engine's own + and - where its terms cannot reach a money column's
    // bound (JetSqlServerRuns.cpp): the engine nests calls only a few thousand deep and plans nested
    // calls of its SQL functions in more than the square of their number, where it runs each a
    // little faster than an operator's. 0 (with no SumRunSteps): a call of two for each step,
    // nested.
    int ChainRunSteps;
    // IIf(c, a, b) is written CASE WHEN c THEN a ELSE b END (c made a truth by orv_truth where it
    // is a value): the engine works out the constant arguments of a call before the call, the
    // branch not taken too, and a CASE whose condition is a constant false loses that branch first.
    bool IifAsCase;
    // The engine compares with the values of a subquery itself (x > ANY (SELECT ...), ALL, SOME);
    // else the translation writes such a comparison with EXISTS (JetSqlQuantified.cpp).
    bool QuantifiedSubqueries;
    // A text literal holding a backslash is written E'...' with the backslash doubled: the engine
    // would read a backslash in '...' as an escape or as itself by a setting of the session
    // (standard_conforming_strings), and what the literal holds must not depend on that.
    bool EscapedBackslashTexts;

    // The marker of the parameter of that number (from 1), written where it stands in the
    // statement's order of parameters.
    String Param(int number) const;
    // "(<marker>, <marker> ...)": count parameters from the first.
    String RowOfParams(int first, int count) const;
    // A name quoted for the engine.
    String Name(const String& name) const;
    // A text literal for the engine: the text between single quotes, quotes doubled (and E'...'
    // with backslashes doubled where EscapedBackslashTexts says so and the text holds one).
    String TextLiteral(const String& text) const;
    // The engine's column declaration for a SQLite declaration made from a Jet type
    // (JetSql's MapColumnType: "VARCHAR(20) COLLATE NOCASE", "CURRENCY", "INTEGER PRIMARY KEY
    // AUTOINCREMENT" ...).
    String ColumnType(const String& sqliteDeclaration) const;
};

const TSqlDialect& SqliteDialect();
const TSqlDialect& PostgreSqlDialect();

// The declared type a SQLite column declaration leaves (what SQLite reports for the column):
// "VARCHAR(20) COLLATE NOCASE" -> "VARCHAR(20)", "INTEGER PRIMARY KEY AUTOINCREMENT" -> "INTEGER".
String DeclaredTypeOf(const String& sqliteDeclaration);

// The row identity of a table on the engine: its identity key where it has one and the engine
// takes it for the row's identity, else the dialect's RowId.
String RowIdOf(const TSqlDialect& dialect, const String& identityKey);
// "<row identity> = <parameter>", so that the engine finds the row by it at once.
String RowIdMatch(const TSqlDialect& dialect, const String& identityKey, const String& param);
