// What a statement may reach of the engine under it: the dialect's functions, from the one table
// below that the translation for the file and for the server both read, and the database's own
// tables. Anything else a statement names is refused before it reaches an engine, alike on both:
// a call of another function (Str, Choose, set_config, pg_sleep ...), a call through a schema
// (pg_catalog.version()), a word the engines answer as a function without parentheses
// (current_user), a name right before a text (regclass 'pg_class', a text of that type on the
// server), and a table of the engines' catalogs (pg_class, sqlite_master) or of another schema
// (information_schema.tables, main.T).
#include "db/JetSqlRuns.h"
#include "db/JetSqlTokens.h"

#include "rtl/StrUtils.h"

#include <initializer_list>
#include <vector>

namespace jetsql {
namespace {

// A function of the dialect: its Jet name, the name the engines call it by (the orv_ functions each
// SQLite connection registers and every server database holds with the same answers, or the
// engines' own function of that meaning; nullptr: the engines' own of the same name, called as
// the statement writes it, so a result column keeps its name), and how many arguments it takes
// (MaxArgs -1: any number).
struct TDialectFunction {
    const char* Jet;
    const char* Engine;
    int MinArgs;
    int MaxArgs;
};

constexpr TDialectFunction kDialectFunctions[] = {
    {"IIf", "iif", 3, 3},
    {"Nz", "orv_nz", 1, 2},
    {"Format", "orv_format", 1, 2},
    {"Val", "orv_val", 1, 1},
    {"Len", "orv_len", 1, 1},
    {"Left", "orv_left", 2, 2},
    {"Right", "orv_right", 2, 2},
    {"Mid", "orv_mid", 2, 3},
    {"Trim", "trim", 1, 1},
    {"LTrim", "ltrim", 1, 1},
    {"RTrim", "rtrim", 1, 1},
    {"UCase", "orv_ucase", 1, 1},
    {"LCase", "orv_lcase", 1, 1},
    {"InStr", "orv_instr", 2, 4},
    {"StrComp", "orv_strcomp", 2, 3},
    {"Space", "orv_space", 1, 1},
    {"String", "orv_string", 2, 2},
    {"Asc", "orv_asc", 1, 1},
    {"Chr", "orv_chr", 1, 1},
    {"Replace", nullptr, 3, 3},
    {"Year", "orv_year", 1, 1},
    {"Month", "orv_month", 1, 1},
    {"Day", "orv_day", 1, 1},
    {"Hour", "orv_hour", 1, 1},
    {"Minute", "orv_minute", 1, 1},
    {"Second", "orv_second", 1, 1},
    {"Weekday", "orv_weekday", 1, 1},
    {"Date", "orv_date", 0, 0},
    {"Now", "orv_now", 0, 0},
    {"Time", "orv_time", 0, 0},
    {"DateAdd", "orv_dateadd", 3, 3},
    {"DateDiff", "orv_datediff", 3, 4},
    {"DatePart", "orv_datepart", 2, 2},
    {"DateSerial", "orv_dateserial", 3, 3},
    {"DateValue", "orv_cdate", 1, 1},
    {"CDate", "orv_cdate", 1, 1},
    {"CStr", "orv_cstr", 1, 1},
    {"CDbl", "orv_cdbl", 1, 1},
    {"CSng", "orv_cdbl", 1, 1},
    {"CCur", "orv_ccur", 1, 1},
    {"CLng", "orv_clng", 1, 1},
    {"CInt", "orv_cint", 1, 1},
    {"CBool", "orv_cbool", 1, 1},
    {"Int", "orv_int", 1, 1},
    {"Fix", "orv_fix", 1, 1},
    {"Sgn", "orv_sgn", 1, 1},
    {"Sqr", "orv_sqr", 1, 1},
    {"Log", "orv_log", 1, 1},
    {"Exp", "orv_exp", 1, 1},
    {"Sin", "orv_sin", 1, 1},
    {"Cos", "orv_cos", 1, 1},
    {"Tan", "orv_tan", 1, 1},
    {"Hex", "orv_hex", 1, 1},
    {"Round", "orv_round", 1, 2},
    {"Abs", "orv_abs", 1, 1},
    {"IsNull", "orv_isnull", 1, 1},
    {"Sum", nullptr, 1, 1},
    {"Count", nullptr, 1, 1},
    {"Avg", nullptr, 1, 1},
    {"Min", nullptr, 1, 1},
    {"Max", nullptr, 1, 1},
    // The program's first value that is not Null (a meter's last reading or 0).
    {"Coalesce", nullptr, 1, -1},
};

// The functions the translation itself calls that both engines hold alike, beside those of the
// table: a statement may call them as it writes them.
constexpr const char* kOwnFunctions[] = {
    "orv_add",  "orv_sub",  "orv_mul",     "orv_div",   "orv_idiv",     "orv_mod",      "orv_pow",
    "orv_cadd", "orv_csub", "orv_cmul",    "orv_csum",  "orv_cavg",     "orv_cformat",  "orv_money",
    "orv_concat", "orv_yesno", "orv_likewild", "orv_datekey", "orv_datenorm",
};

const TDialectFunction* DialectFunction(const String& name) {
    for (const TDialectFunction& f : kDialectFunctions)
        if (SameText(name, f.Jet) || (f.Engine && StartsText("orv_", f.Engine) && SameText(name, f.Engine))) return &f;
    return nullptr;
}

bool IsOwnFunction(const String& name) {
    for (const char* f : kOwnFunctions)
        if (SameText(name, f)) return true;
    return false;
}

bool IsOneOf(const TToken& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (Is(t, w)) return true;
    return false;
}

// Words a "(" may follow without a function being called (Left, Right and Asc, words of a join and
// of a sort too, are the functions when a "(" follows).
bool IsClauseWord(const TToken& t) {
    if (Is(t, "LEFT") || Is(t, "RIGHT") || Is(t, "ASC")) return false;
    return IsKeyword(t) || IsOneOf(t, {"ANY", "SOME", "MOD", "IMP", "GLOB", "OVER", "USING", "KEY", "UNIQUE", "CHECK",
                                       "PRIMARY", "FOREIGN", "REFERENCES", "CONSTRAINT", "RECURSIVE"});
}

// Words both engines, or one of them, answer as a function called without parentheses.
bool IsEngineValueWord(const TToken& t) {
    return IsOneOf(t, {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "LOCALTIME", "LOCALTIMESTAMP",
                       "CURRENT_USER", "SESSION_USER", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_CATALOG",
                       "SYSTEM_USER", "USER"});
}

// Whether the name at i names a table: it follows (past the "(" of a join's grouping) FROM, JOIN,
// UPDATE, INTO, TABLE, REFERENCES, ON of CREATE INDEX, or a "," between the tables of a FROM
// clause. fromList tells, for each level of parentheses open at i, whether a "," there
// separates tables.
bool NamesTable(const TTokens& t, size_t i, const std::vector<bool>& fromList) {
    size_t j = i, opened = 0;
    while (j > 0 && IsOp(t[j - 1], "(")) {
        --j;
        ++opened;
    }
    if (j == 0) return false;
    const TToken& before = t[j - 1];
    if (IsOneOf(before, {"FROM", "JOIN", "UPDATE", "INTO", "TABLE", "REFERENCES"})) return true;
    if (Is(before, "ON")) return Is(t[0], "CREATE");
    return IsOp(before, ",") && opened < fromList.size() && fromList[fromList.size() - 1 - opened];
}

// The table names the engines keep their catalogs under.
bool IsCatalogName(const String& name) {
    return StartsText("pg_", name) || StartsText("sqlite_", name);
}

[[noreturn]] void RefuseTable(const String& name) {
    throw EJetSqlError("Cannot find the input table or query '" + name +
                       "'. Make sure it exists and that its name is spelled correctly.");
}

// Whether the name at i followed by "(" is no call: the table of INSERT INTO t (...), CREATE TABLE
// t (...), CREATE INDEX x ON t (...), REFERENCES t (...), a column's type with its size, or a
// common table expression's name with its columns, n(i) AS (...).
bool NamesColumnsInParentheses(const TTokens& t, size_t i, size_t close) {
    if (i > 0 && IsOneOf(t[i - 1], {"INTO", "TABLE", "REFERENCES"})) return true;
    if (i > 0 && Is(t[i - 1], "ON") && Is(t[0], "CREATE")) return true;
    // A column's type with its size, after the column's name (ALTER COLUMN F_a TEXT(30)).
    if (i > 0 && (Is(t[0], "CREATE") || Is(t[0], "ALTER")) &&
        (t[i - 1].Kind == TTok::QIdent || (t[i - 1].Kind == TTok::Ident && !IsKeyword(t[i - 1]))))
        return true;
    return close + 2 < t.size() && Is(t[close + 1], "AS") && IsOp(t[close + 2], "(");
}

int ArgumentCount(const TTokens& t, size_t open, size_t close) {
    if (close == open + 1) return 0;
    int count = 1, depth = 0;
    for (size_t k = open + 1; k < close; ++k) {
        if (IsOp(t[k], "(")) ++depth;
        if (IsOp(t[k], ")")) --depth;
        if (depth == 0 && IsOp(t[k], ",")) ++count;
    }
    return count;
}

} // namespace

void SpellDialectFunctions(TTokens& t) {
    const std::vector<size_t> match = MatchingParens(t);
    // For each level of parentheses open: whether its "," separate the tables of a FROM clause.
    std::vector<bool> fromList(1, false);
    for (size_t i = 0; i < t.size(); ++i) {
        TToken& tok = t[i];
        if (IsOp(tok, "(")) {
            fromList.push_back(false);
            continue;
        }
        if (IsOp(tok, ")")) {
            if (fromList.size() > 1) fromList.pop_back();
            continue;
        }
        if (tok.Kind != TTok::Ident && tok.Kind != TTok::QIdent) continue;
        if (tok.Kind == TTok::Ident) {
            if (Is(tok, "FROM")) fromList.back() = true;
            if (IsOneOf(tok, {"SELECT", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "SET", "VALUES", "LIMIT"}))
                fromList.back() = false;
        }
        // A name right before a text: the server would read a text of the type of that name
        // (regclass 'pg_class', date '2026-01-01'), the file a column with an alias.
        if (i + 1 < t.size() && t[i + 1].Kind == TTok::Str && !(tok.Kind == TTok::Ident && IsClauseWord(tok)))
            throw EJetSqlError("Syntax error (missing operator) in query expression '" + Join(t, i, i + 2) + "'.");
        const bool afterDot = i > 0 && IsOp(t[i - 1], ".");
        const bool qualifies = i + 2 < t.size() && IsOp(t[i + 1], ".");
        if (!afterDot && NamesTable(t, i, fromList)) {
            if (qualifies) RefuseTable(Unquoted(tok) + "." + Unquoted(t[i + 2]));
            if (IsCatalogName(Unquoted(tok))) RefuseTable(Unquoted(tok));
        }
        const bool call = i + 1 < t.size() && IsOp(t[i + 1], "(") && match[i + 1] < t.size();
        if (!call) {
            if (tok.Kind == TTok::Ident && !afterDot && !(i > 0 && Is(t[i - 1], "AS")) && IsEngineValueWord(tok))
                throw EJetUndefinedFunction(tok.Text);
            continue;
        }
        if (afterDot) {
            // A function of a schema, or a call of a qualified name: none is the dialect's.
            size_t first = i;
            while (first >= 2 && IsOp(t[first - 1], ".") &&
                   (t[first - 2].Kind == TTok::Ident || t[first - 2].Kind == TTok::QIdent))
                first -= 2;
            String name;
            for (size_t k = first; k <= i; k += 2)
                name += (k > first ? "." : "") + Unquoted(t[k]);
            throw EJetUndefinedFunction(name);
        }
        const size_t close = match[i + 1];
        if (tok.Kind == TTok::Ident && IsClauseWord(tok)) continue;
        if (NamesColumnsInParentheses(t, i, close)) continue;
        const String name = Unquoted(tok);
        if (IsOwnFunction(name)) continue;
        const TDialectFunction* f = DialectFunction(name);
        if (!f) throw EJetUndefinedFunction(name);
        const int args = ArgumentCount(t, i + 1, close);
        if (args < f->MinArgs || (f->MaxArgs >= 0 && args > f->MaxArgs))
            throw EJetSqlError("Wrong number of arguments used with function in query expression '" +
                               Join(t, i, close + 1) + "'.");
        if (f->Engine) {
            tok.Kind = TTok::Ident;
            tok.Text = f->Engine;
        } else if (tok.Kind == TTok::QIdent) {
            tok.Kind = TTok::Ident;
            tok.Text = name;
        }
    }
}

} // namespace jetsql
