// The gate of the Jet translation: what a statement may say, as lists of what Jet has, checked
// before any pass rewrites it and so before either engine runs anything. Anything the lists do not
// hold is refused alike on the file and on the server, in Jet's words:
//   statements   SELECT (in parentheses too), INSERT INTO, UPDATE, DELETE [*] FROM, CREATE TABLE,
//                CREATE [UNIQUE] INDEX, ALTER TABLE (ADD, DROP, ALTER COLUMN to a Jet type, RENAME
//                TO), DROP TABLE, DROP INDEX: "Invalid SQL statement ..." for any other kind, a
//                syntax error for another shape (INSERT OR REPLACE, UPDATE OR IGNORE)
//   words        Jet's own (kJetWords), each in the statements and beside the tokens Jet puts it:
//                IN and EXISTS before a parenthesis, ANY and SOME before a subquery, IS before
//                [NOT] NULL, LIKE, BETWEEN and the program's GLOB after an operand (GLOB before a
//                text), SET in an UPDATE, VALUES in an INSERT, a definition's words in definitions
//   operators    Jet's: + - * / \ ^ & = <> < > <= >= ( ) , . ; (no ==, !=, ||, ::, %)
//   names        any other word; none of them the engines' own: a word either engine keeps for its
//                grammar (kEngineWords: ONLY, USING, OVER, WITH, COLLATE ... "nothing") is a syntax
//                error, a table of their catalogs (pg_, sqlite_, pragma_, json_each ...) is not
//                found, a column of their own (rowid, ctid, xmin ...) is not known, a text where a
//                table is named (FROM "sqlite_master") is a syntax error; with the database's tables
//                at hand, a name after a table's name and "." must be a column of the statement's
//                tables or a name the statement gives (the server would call a function so).
// Calls are the business of SpellDialectFunctions (JetSqlFunctions.cpp), which finds only the
// dialect's functions and Jet's words before a parenthesis (IsJetWordBeforeParenthesis). A name the
// database lacks otherwise is the engine's to tell, in its words.
#include "db/JetSqlTokens.h"

#include "db/DB.h"
#include "rtl/StrUtils.h"

#include <initializer_list>
#include <iterator>
#include <set>

namespace jetsql {
namespace {

// Where a word of Jet's may stand.
enum class TWordPlace {
    Query,      // in any query or change of rows (and inside a definition's CHECK)
    Definition, // in CREATE, ALTER and DROP alone
    Type,       // a column's type, in a definition alone
};

struct TJetWord {
    const char* Word;
    TWordPlace Place;
};

// Jet's words. A word not here is a name (a table, a column, an alias) or a function's.
constexpr TJetWord kJetWords[] = {
    {"SELECT", TWordPlace::Query},      {"DISTINCT", TWordPlace::Query},    {"DISTINCTROW", TWordPlace::Query},
    {"TOP", TWordPlace::Query},         {"PERCENT", TWordPlace::Query},     {"FROM", TWordPlace::Query},
    {"WHERE", TWordPlace::Query},       {"GROUP", TWordPlace::Query},       {"BY", TWordPlace::Query},
    {"HAVING", TWordPlace::Query},      {"ORDER", TWordPlace::Query},       {"ASC", TWordPlace::Query},
    {"DESC", TWordPlace::Query},        {"UNION", TWordPlace::Query},       {"ALL", TWordPlace::Query},
    {"JOIN", TWordPlace::Query},        {"INNER", TWordPlace::Query},       {"LEFT", TWordPlace::Query},
    {"RIGHT", TWordPlace::Query},       {"OUTER", TWordPlace::Query},       {"ON", TWordPlace::Query},
    {"AS", TWordPlace::Query},          {"AND", TWordPlace::Query},         {"OR", TWordPlace::Query},
    {"NOT", TWordPlace::Query},         {"MOD", TWordPlace::Query},         {"LIKE", TWordPlace::Query},
    {"IS", TWordPlace::Query},          {"NULL", TWordPlace::Query},        {"IN", TWordPlace::Query},
    {"BETWEEN", TWordPlace::Query},     {"EXISTS", TWordPlace::Query},      {"ANY", TWordPlace::Query},
    {"SOME", TWordPlace::Query},        {"TRUE", TWordPlace::Query},        {"FALSE", TWordPlace::Query},
    {"INTO", TWordPlace::Query},        {"INSERT", TWordPlace::Query},      {"VALUES", TWordPlace::Query},
    {"UPDATE", TWordPlace::Query},      {"SET", TWordPlace::Query},         {"DELETE", TWordPlace::Query},
    {"CREATE", TWordPlace::Definition}, {"TABLE", TWordPlace::Definition},  {"INDEX", TWordPlace::Definition},
    {"UNIQUE", TWordPlace::Definition}, {"PRIMARY", TWordPlace::Definition}, {"KEY", TWordPlace::Definition},
    {"FOREIGN", TWordPlace::Definition}, {"REFERENCES", TWordPlace::Definition},
    {"CONSTRAINT", TWordPlace::Definition}, {"CHECK", TWordPlace::Definition},
    {"DEFAULT", TWordPlace::Definition}, {"ALTER", TWordPlace::Definition}, {"ADD", TWordPlace::Definition},
    {"COLUMN", TWordPlace::Definition}, {"DROP", TWordPlace::Definition},   {"RENAME", TWordPlace::Definition},
    {"TO", TWordPlace::Definition},
    // The program's own: x GLOB 'pattern', a pattern of the shell's kind matched with regard to case.
    {"GLOB", TWordPlace::Query},
    // Jet's column types (the translation's table of them, MapColumnType in JetSql.cpp).
    {"TEXT", TWordPlace::Type},         {"VARCHAR", TWordPlace::Type},      {"CHAR", TWordPlace::Type},
    {"CHARACTER", TWordPlace::Type},    {"STRING", TWordPlace::Type},       {"ALPHANUMERIC", TWordPlace::Type},
    {"NVARCHAR", TWordPlace::Type},     {"NCHAR", TWordPlace::Type},        {"VARYING", TWordPlace::Type},
    {"MEMO", TWordPlace::Type},         {"LONGTEXT", TWordPlace::Type},     {"LONGCHAR", TWordPlace::Type},
    {"NOTE", TWordPlace::Type},         {"NTEXT", TWordPlace::Type},        {"LONG", TWordPlace::Type},
    {"INTEGER", TWordPlace::Type},      {"INT", TWordPlace::Type},          {"INTEGER4", TWordPlace::Type},
    {"SHORT", TWordPlace::Type},        {"SMALLINT", TWordPlace::Type},     {"INTEGER2", TWordPlace::Type},
    {"BYTE", TWordPlace::Type},         {"TINYINT", TWordPlace::Type},      {"INTEGER1", TWordPlace::Type},
    {"BIGINT", TWordPlace::Type},       {"DOUBLE", TWordPlace::Type},       {"PRECISION", TWordPlace::Type},
    {"FLOAT", TWordPlace::Type},        {"FLOAT8", TWordPlace::Type},       {"NUMBER", TWordPlace::Type},
    {"IEEEDOUBLE", TWordPlace::Type},   {"SINGLE", TWordPlace::Type},       {"REAL", TWordPlace::Type},
    {"FLOAT4", TWordPlace::Type},       {"IEEESINGLE", TWordPlace::Type},   {"CURRENCY", TWordPlace::Type},
    {"MONEY", TWordPlace::Type},        {"DECIMAL", TWordPlace::Type},      {"NUMERIC", TWordPlace::Type},
    {"DEC", TWordPlace::Type},          {"DATETIME", TWordPlace::Type},     {"DATE", TWordPlace::Type},
    {"TIME", TWordPlace::Type},         {"TIMESTAMP", TWordPlace::Type},    {"YESNO", TWordPlace::Type},
    {"BIT", TWordPlace::Type},          {"LOGICAL", TWordPlace::Type},      {"LOGICAL1", TWordPlace::Type},
    {"BOOLEAN", TWordPlace::Type},      {"COUNTER", TWordPlace::Type},      {"AUTOINCREMENT", TWordPlace::Type},
    {"IDENTITY", TWordPlace::Type},     {"BINARY", TWordPlace::Type},       {"VARBINARY", TWordPlace::Type},
    {"LONGBINARY", TWordPlace::Type},   {"OLEOBJECT", TWordPlace::Type},    {"GENERAL", TWordPlace::Type},
    {"IMAGE", TWordPlace::Type},        {"BLOB", TWordPlace::Type},         {"GUID", TWordPlace::Type},
    {"UNIQUEIDENTIFIER", TWordPlace::Type},
};

// Words either engine keeps for its grammar that Jet does not have: standing where a name stands
// they would give a statement a meaning of that engine's (FROM ONLY pg_class, USING, OVER, FOR
// UPDATE, COLLATE, WITH, CASE, LIMIT ...). Type names of the engines' that are Jet's too are Jet's.
constexpr const char* kEngineWords[] = {
    "ARRAY",   "CASE",         "CAST",     "COLLATE",   "CONFLICT", "CROSS",     "DO",       "ELSE",
    "END",     "ESCAPE",       "EXCEPT",   "FETCH",     "FILTER",   "FOR",       "FULL",     
    "ILIKE",   "INDEXED",      "INTERSECT", "INTERVAL", "ISNULL",   "LATERAL",   "LIMIT",    "MATCH",
    "MATERIALIZED", "NATURAL", "NOTHING",  "NOTNULL",   "NULLS",    "OFFSET",    "ONLY",     "OVER",
    "OVERLAPS", "PRAGMA",      "RAISE",    "RECURSIVE", "REGEXP",   "RETURNING", "SIMILAR",  "TABLESAMPLE",
    "TEMP",    "TEMPORARY",    "THEN",     "USING",     "WHEN",     "WINDOW",    "WITH",     "WITHIN",
    // Jet's own logical operators that the translation does not give Jet's meaning.
    "XOR",     "EQV",          "IMP",
};

// Columns every table of one engine or the other has without declaring them.
constexpr const char* kEngineColumns[] = {"rowid", "_rowid_", "oid", "ctid", "xmin", "xmax", "cmin", "cmax", "tableoid"};

// Tables the engines answer by their own: their catalogs, and the tables SQLite makes of functions.
// (Asked about every name: compared in place, as StartsText and SameText compare an ASCII word.)
bool IsEngineTable(const String& name) {
    const auto startsWith = [&name](const char* prefix) {
        size_t i = 0;
        for (; prefix[i] != '\0'; ++i)
            if (i == name.size() || UpCase(name[i]) != UpCase(prefix[i])) return false;
        return true;
    };
    for (const char* prefix : {"pg_", "sqlite_", "pragma_"})
        if (startsWith(prefix)) return true;
    for (const char* table : {"json_each", "json_tree", "dbstat", "generate_series", "carray"})
        if (SameWord(name, table)) return true;
    return false;
}

const TJetWord* JetWord(const TToken& t) {
    static const TWordSet words = [] {
        std::vector<const char*> list;
        for (const TJetWord& w : kJetWords)
            list.push_back(w.Word);
        return TWordSet(list);
    }();
    const int found = t.Kind == TTok::Ident ? words.Find(t.Text) : -1;
    return found < 0 ? nullptr : &kJetWords[found];
}

bool IsEngineWord(const TToken& t) {
    static const TWordSet words(std::vector<const char*>(std::begin(kEngineWords), std::end(kEngineWords)));
    return words.Has(t);
}

bool IsEngineColumn(const String& name) {
    for (const char* c : kEngineColumns)
        if (SameWord(name, c)) return true;
    return false;
}

bool IsNameWord(const TToken& t) {
    return t.Kind == TTok::QIdent || (t.Kind == TTok::Ident && !JetWord(t));
}

bool IsJetOperator(const TToken& t) {
    for (const char* op : {"(", ")", ",", ".", ";", "+", "-", "*", "/", "\\", "^", "&", "=", "<>", "<", ">", "<=", ">="})
        if (IsOp(t, op)) return true;
    return false;
}

[[noreturn]] void GateSyntaxError(const TTokens& t, size_t from, size_t to) {
    throw EJetSqlError("Syntax error (missing operator) in query expression '" + Join(t, from, to) + "'.");
}

[[noreturn]] void RefuseTableName(const String& name) {
    throw EJetSqlError("Cannot find the input table or query '" + name +
                       "'. Make sure it exists and that its name is spelled correctly.");
}

[[noreturn]] void RefuseColumnName(const String& name) {
    throw EDatabaseUnknownName("The Microsoft Jet database engine does not recognize '" + name +
                                   "' as a valid field name or expression.",
                               TUnknownNameKind::Column, name);
}

// The statement's kind and shape: its first words.
class TStatementShape {
public:
    explicit TStatementShape(const TTokens& t) : T(t) {}

    // Raises for a statement Jet does not have; tells whether it defines (CREATE, ALTER, DROP).
    bool Check() const {
        size_t first = 0;
        while (first < T.size() && IsOp(T[first], "("))
            ++first;
        if (first == T.size()) return false;
        if (Is(T[first], "SELECT")) return false;
        if (first == 0) {
            if (Is(T[0], "INSERT")) {
                if (!Word(1, "INTO")) GateSyntaxError(T, 0, 2);
                return false;
            }
            if (Is(T[0], "UPDATE")) {
                if (T.size() < 2 || !(IsNameWord(T[1]) || IsOp(T[1], "("))) GateSyntaxError(T, 0, 2);
                return false;
            }
            if (Is(T[0], "DELETE")) return false;
            if (Is(T[0], "CREATE") && (Word(1, "TABLE") || Word(1, "INDEX") || (Word(1, "UNIQUE") && Word(2, "INDEX"))))
                return true;
            if (Is(T[0], "DROP") && (Word(1, "TABLE") || Word(1, "INDEX"))) return true;
            if (Is(T[0], "ALTER") && Word(1, "TABLE")) {
                CheckAlteration();
                return true;
            }
        }
        throw EJetSqlError("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
    }

private:
    bool Word(size_t k, const char* word) const { return k < T.size() && Is(T[k], word); }

    // ALTER TABLE t ADD ..., DROP ..., RENAME TO n, ALTER [COLUMN] c type[(n)]: a column changed to
    // one of Jet's types and to nothing more (no USING, no COLLATE, no trigger switched off).
    void CheckAlteration() const {
        const size_t at = 3;
        if (Word(at, "ADD") || Word(at, "DROP")) return;
        if (Word(at, "RENAME") && Word(at + 1, "TO") && at + 3 == T.size()) return;
        if (Word(at, "ALTER")) {
            size_t k = at + 1;
            if (Word(k, "COLUMN")) ++k;
            if (k + 1 < T.size() && IsNameWord(T[k]) && JetWord(T[k + 1]) && JetWord(T[k + 1])->Place == TWordPlace::Type) {
                k += 2;
                if (k < T.size() && IsOp(T[k], "(")) k = MatchParen(T, k) + 1;
                if (k >= T.size()) return;
            }
        }
        GateSyntaxError(T, at, T.size());
    }

    const TTokens& T;
};

// The names the statement gives (an alias of a table or of a result column) and the tables it
// names, for the names after a table's name and ".".
struct TStatementNames {
    std::set<String> Given;  // lower case
    std::vector<String> Tables;
};

class TGate {
public:
    TGate(const TTokens& t, const TJetSchema& schema) : T(t), Schema(schema) {}

    void Check() {
        const bool defines = TStatementShape(T).Check();
        std::vector<bool> fromList(1, false);
        for (size_t i = 0; i < T.size(); ++i) {
            const TToken& tok = T[i];
            switch (tok.Kind) {
            case TTok::Op:
                if (!IsJetOperator(tok)) GateSyntaxError(T, i, i + 1);
                if (IsOp(tok, "(")) fromList.push_back(false);
                if (IsOp(tok, ")") && fromList.size() > 1) fromList.pop_back();
                if (IsOp(tok, ".")) CheckDot(i);
                break;
            case TTok::Str:
                // A text where a table is named: SQLite would take it for the table's name.
                if (NamesTable(i, fromList)) throw EJetSqlError("Syntax error in FROM clause.");
                break;
            case TTok::Ident:
                if (Is(tok, "FROM")) fromList.back() = true;
                static const TWordSet clauses{"SELECT", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "SET", "VALUES"};
                if (clauses.Has(tok)) fromList.back() = false;
                if (const TJetWord* w = JetWord(tok)) {
                    CheckWord(i, *w, defines);
                    break;
                }
                if (IsEngineWord(tok) && !(i + 1 < T.size() && IsOp(T[i + 1], "("))) GateSyntaxError(T, i, i + 1);
                CheckName(i, fromList);
                break;
            case TTok::QIdent:
                CheckName(i, fromList);
                break;
            default:
                break;
            }
        }
        if (Schema.Holds) CheckQualifiedNames();
    }

private:
    static bool IsOneOf(const TToken& t, std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (Is(t, w)) return true;
        return false;
    }

    bool Next(size_t i, const char* word) const { return i + 1 < T.size() && Is(T[i + 1], word); }
    bool NextOp(size_t i, const char* op) const { return i + 1 < T.size() && IsOp(T[i + 1], op); }
    bool Before(size_t i, const char* word) const { return i > 0 && Is(T[i - 1], word); }

    // Whether the token at i stands where a table is named: after (the "(" of a join's grouping
    // and) FROM, JOIN, UPDATE, INTO, TABLE, REFERENCES, ON of CREATE INDEX, or a "," of a FROM
    // list; fromList tells, for each level of parentheses open, whether its "," separate tables.
    bool NamesTable(size_t i, const std::vector<bool>& fromList) const {
        size_t j = i, opened = 0;
        while (j > 0 && IsOp(T[j - 1], "(")) {
            --j;
            ++opened;
        }
        if (j == 0) return false;
        const TToken& before = T[j - 1];
        if (IsOneOf(before, {"FROM", "JOIN", "UPDATE", "INTO", "TABLE", "REFERENCES"})) return true;
        if (Is(before, "ON")) return Is(T[0], "CREATE");
        return IsOp(before, ",") && opened < fromList.size() && fromList[fromList.size() - 1 - opened];
    }

    // A word of Jet's in a place Jet puts it.
    void CheckWord(size_t i, const TJetWord& w, bool defines) const {
        const TToken& tok = T[i];
        if (w.Place != TWordPlace::Query && !defines) {
            // Types are names in a query (a column may be called Date or Time).
            if (w.Place == TWordPlace::Type) return;
            // CHECK, KEY ...: names in a query; CREATE, DROP, ALTER, TABLE ...: a definition's.
            if (IsOneOf(tok, {"CREATE", "ALTER", "DROP", "TABLE", "INDEX", "CONSTRAINT", "REFERENCES", "DEFAULT"}))
                GateSyntaxError(T, i, i + 1);
            return;
        }
        const bool call = NextOp(i, "(");
        const auto subquery = [&] { return call && i + 2 < T.size() && Is(T[i + 2], "SELECT"); };
        if (IsOneOf(tok, {"INSERT", "UPDATE", "DELETE"}) && i != 0) GateSyntaxError(T, i, i + 1);
        if (Is(tok, "IN") && !call && !defines) GateSyntaxError(T, i, std::min(i + 2, T.size()));
        if (Is(tok, "EXISTS") && !subquery()) GateSyntaxError(T, i, std::min(i + 2, T.size()));
        if ((Is(tok, "ANY") || Is(tok, "SOME")) && !subquery()) GateSyntaxError(T, i, std::min(i + 2, T.size()));
        // ALL: SELECT ALL, UNION ALL, or before a subquery.
        if (Is(tok, "ALL") && !Before(i, "SELECT") && !Before(i, "UNION") && !subquery())
            GateSyntaxError(T, i, std::min(i + 2, T.size()));
        // IS NULL, IS NOT NULL.
        if (Is(tok, "IS") && !(Next(i, "NULL") || (Next(i, "NOT") && i + 2 < T.size() && Is(T[i + 2], "NULL"))))
            GateSyntaxError(T, i, std::min(i + 2, T.size()));
        // NOT NULL outside a definition only after IS.
        if (Is(tok, "NOT") && Next(i, "NULL") && !defines && !Before(i, "IS")) GateSyntaxError(T, i, i + 2);
        // LIKE, GLOB and BETWEEN (NOT LIKE ...) after an operand: like(...) is no function; GLOB's
        // pattern a text.
        if (Is(tok, "LIKE") || Is(tok, "BETWEEN") || Is(tok, "GLOB")) {
            const size_t left = Before(i, "NOT") ? i - 1 : i;
            if (left == 0 || !EndsOperand(T[left - 1])) GateSyntaxError(T, i, std::min(i + 2, T.size()));
            if (Is(tok, "GLOB") && !(i + 1 < T.size() && T[i + 1].Kind == TTok::Str))
                GateSyntaxError(T, i, std::min(i + 2, T.size()));
        }
        // SET of an UPDATE's own level, VALUES of an INSERT's.
        if (Is(tok, "SET") && !Is(T[0], "UPDATE")) GateSyntaxError(T, i, i + 1);
        if (Is(tok, "VALUES") && !Is(T[0], "INSERT")) GateSyntaxError(T, i, i + 1);
    }

    // A name (no word of Jet's) that is none of the engines' own.
    void CheckName(size_t i, const std::vector<bool>& fromList) {
        const TToken& tok = T[i];
        const String name = Unquoted(tok);
        const bool afterDot = i > 0 && IsOp(T[i - 1], ".");
        const bool call = NextOp(i, "(");
        const bool table = !afterDot && NamesTable(i, fromList);
        if (table) {
            // A table of the engines' own, or of a schema (main.T, information_schema.tables).
            if (IsEngineTable(name)) RefuseTableName(name);
            if (NextOp(i, ".") && i + 2 < T.size()) RefuseTableName(name + "." + Unquoted(T[i + 2]));
            if (call) return; // INSERT INTO t (...), or a call SpellDialectFunctions refuses
            Names.Tables.push_back(name);
            Names.Given.insert(LowerCase(name));
            // Its alias, with AS or without.
            size_t k = i + 1;
            if (k < T.size() && Is(T[k], "AS")) ++k;
            if (k < T.size() && IsNameWord(T[k]) && !NextOp(k, ".")) Names.Given.insert(LowerCase(Unquoted(T[k])));
            return;
        }
        // A call, or a function of a schema (pg_catalog.version()): SpellDialectFunctions's.
        if (call || (NextOp(i, ".") && i + 3 < T.size() && IsOp(T[i + 3], "("))) return;
        if (IsEngineTable(name)) {
            if (NextOp(i, ".")) RefuseTableName(name);
            RefuseColumnName(name);
        }
        if (IsEngineColumn(name)) RefuseColumnName(name);
        if (Before(i, "AS")) Names.Given.insert(LowerCase(name));
        // A derived table's alias: (SELECT ...) q.
        if (i > 0 && IsOp(T[i - 1], ")")) Names.Given.insert(LowerCase(name));
    }

    // "." only between a table's name and a column's (or "*").
    void CheckDot(size_t i) const {
        const bool left = i > 0 && IsNameWord(T[i - 1]);
        const bool right = i + 1 < T.size() && (IsNameWord(T[i + 1]) || IsOp(T[i + 1], "*"));
        if (!left || !right) GateSyntaxError(T, i > 0 ? i - 1 : i, std::min(i + 2, T.size()));
    }

    // With the database's tables at hand: a name after a name and "." is a column of the statement's
    // tables or a name the statement gives (the server would take s.f for f(s), a function's call).
    void CheckQualifiedNames() const {
        for (const String& table : Names.Tables)
            if (!Schema.Holds(table, String())) return; // the engine tells of the table it lacks
        for (size_t i = 2; i < T.size(); ++i) {
            if (!IsOp(T[i - 1], ".") || !IsNameWord(T[i]) || NextOp(i, "(")) continue;
            const String column = Unquoted(T[i]);
            if (Names.Given.count(LowerCase(column))) continue;
            bool found = false;
            for (const String& table : Names.Tables)
                found = found || Schema.Holds(table, column);
            if (!found) RefuseColumnName(Unquoted(T[i - 2]) + "." + column);
        }
    }

    const TTokens& T;
    const TJetSchema& Schema;
    TStatementNames Names;
};

} // namespace

bool IsJetWord(const TToken& t) {
    return JetWord(t) != nullptr;
}

bool IsJetWordBeforeParenthesis(const TToken& t) {
    // Left, Right and Asc are the functions when a "(" follows them; a type's name before one is
    // a function's too (Date(), String(...)) but in a definition (SpellDialectFunctions).
    const TJetWord* w = JetWord(t);
    return w && w->Place != TWordPlace::Type && !Is(t, "LEFT") && !Is(t, "RIGHT") && !Is(t, "ASC");
}

void CheckJetGrammar(const TTokens& t, const TJetSchema& schema) {
    TGate(t, schema).Check();
}

} // namespace jetsql
