// What a statement may call of the engine under it: the dialect's functions, from the one table
// below that the translation for the file and for the server both read. Any other call is refused
// before it reaches an engine, alike on both: a function of another name (Str, Choose, set_config,
// pg_sleep, json_to_record, glob ...), a call through a schema (pg_catalog.version()), a word the
// engines answer as a function without parentheses (current_user), and a name right before a text
// (regclass 'pg_class', a text of that type on the server). The tables and words a statement may
// name are the gate's (JetSqlGate.cpp).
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

} // namespace

// The program's own functions on the engines: those the dialect's functions are called by above,
// and those the translation writes itself. The file registers each of its side on every
// connection (JetFunctions*.cpp), the server's script makes each of its side (PgServerObjects.sql),
// a query on the server calling only these (and the server's built-ins) is a read
// (PgStatementKind.cpp), and a statement may call by name those the translation writes into any
// statement (Written); tests hold the registrations and the script to this list.
constexpr TProgramFunction kProgramFunctions[] = {
    // arithmetic and money
    {"orv_add", TFunctionSide::Both, true},      {"orv_sub", TFunctionSide::Both, true},
    {"orv_mul", TFunctionSide::Both, true},      {"orv_div", TFunctionSide::Both, true},
    {"orv_idiv", TFunctionSide::Both, true},     {"orv_mod", TFunctionSide::Both, true},
    {"orv_pow", TFunctionSide::Both, true},      {"orv_cadd", TFunctionSide::Both, true},
    {"orv_csub", TFunctionSide::Both, true},     {"orv_cmul", TFunctionSide::Both, true},
    {"orv_csum", TFunctionSide::Both, true},     {"orv_cavg", TFunctionSide::Both, true},
    {"orv_money", TFunctionSide::Both, true},    {"orv_num", TFunctionSide::Both, false},
    {"orv_round", TFunctionSide::Both, false},   {"orv_int", TFunctionSide::Both, false},
    {"orv_fix", TFunctionSide::Both, false},     {"orv_sgn", TFunctionSide::Both, false},
    {"orv_sqr", TFunctionSide::Both, false},     {"orv_abs", TFunctionSide::Both, false},
    {"orv_neg", TFunctionSide::Both, false},     {"orv_log", TFunctionSide::Both, false},
    {"orv_exp", TFunctionSide::Both, false},     {"orv_sin", TFunctionSide::Both, false},
    {"orv_cos", TFunctionSide::Both, false},     {"orv_tan", TFunctionSide::Both, false},
    {"orv_addrun", TFunctionSide::File, false},  {"orv_runpart", TFunctionSide::File, false},
    {"orv__same_run", TFunctionSide::Server, false},
    // text
    {"orv_concat", TFunctionSide::Both, true},   {"orv_len", TFunctionSide::Both, false},
    {"orv_left", TFunctionSide::Both, false},    {"orv_right", TFunctionSide::Both, false},
    {"orv_mid", TFunctionSide::Both, false},     {"orv_instr", TFunctionSide::Both, false},
    {"orv_space", TFunctionSide::Both, false},   {"orv_string", TFunctionSide::Both, false},
    {"orv_asc", TFunctionSide::Both, false},     {"orv_chr", TFunctionSide::Both, false},
    {"orv_hex", TFunctionSide::Both, false},     {"orv_strcomp", TFunctionSide::Both, false},
    {"orv_likewild", TFunctionSide::Both, true}, {"orv_format", TFunctionSide::Both, false},
    {"orv_cformat", TFunctionSide::Both, true},  {"orv_val", TFunctionSide::Both, false},
    {"orv_ucase", TFunctionSide::Both, false},   {"orv_lcase", TFunctionSide::Both, false},
    // dates and the clock
    {"orv_year", TFunctionSide::Both, false},    {"orv_month", TFunctionSide::Both, false},
    {"orv_day", TFunctionSide::Both, false},     {"orv_hour", TFunctionSide::Both, false},
    {"orv_minute", TFunctionSide::Both, false},  {"orv_second", TFunctionSide::Both, false},
    {"orv_weekday", TFunctionSide::Both, false}, {"orv_dateadd", TFunctionSide::Both, false},
    {"orv_datediff", TFunctionSide::Both, false}, {"orv_datepart", TFunctionSide::Both, false},
    {"orv_dateserial", TFunctionSide::Both, false}, {"orv_datenorm", TFunctionSide::Both, true},
    {"orv_datekey", TFunctionSide::Both, true},  {"orv_date", TFunctionSide::Both, false},
    {"orv_now", TFunctionSide::Both, false},     {"orv_time", TFunctionSide::Both, false},
    // conversions and conditions
    {"orv_cdate", TFunctionSide::Both, false},   {"orv_cstr", TFunctionSide::Both, false},
    {"orv_cdbl", TFunctionSide::Both, false},    {"orv_ccur", TFunctionSide::Both, false},
    {"orv_clng", TFunctionSide::Both, false},    {"orv_cint", TFunctionSide::Both, false},
    {"orv_cbool", TFunctionSide::Both, false},   {"orv_nz", TFunctionSide::Both, false},
    {"orv_isnull", TFunctionSide::Both, false},  {"orv_yesno", TFunctionSide::Both, true},
    {"orv_not", TFunctionSide::Both, false},     {"orv_and", TFunctionSide::Both, false},
    {"orv_or", TFunctionSide::Both, false},      {"orv_truth", TFunctionSide::Server, false},
    {"iif", TFunctionSide::Server, false},
    // the steps of an expression nested deeper than the file's parser takes
    {"orv_keep", TFunctionSide::File, false},    {"orv_kept", TFunctionSide::File, false},
    {"orv_steps", TFunctionSide::File, false},
    // the version of the server's functions
    {"orv_objects_version", TFunctionSide::Server, false},
};

namespace {

constexpr bool SameFunctionName(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Each of the program's functions the dialect's are called by is the program's on both engines.
constexpr bool DialectFunctionsAreTheProgramsOnBoth() {
    for (const TDialectFunction& f : kDialectFunctions) {
        if (!f.Engine || !(f.Engine[0] == 'o' && f.Engine[1] == 'r' && f.Engine[2] == 'v' && f.Engine[3] == '_')) continue;
        bool found = false;
        for (const TProgramFunction& p : kProgramFunctions)
            found = found || (SameFunctionName(p.Name, f.Engine) && p.Side == TFunctionSide::Both);
        if (!found) return false;
    }
    return true;
}
static_assert(DialectFunctionsAreTheProgramsOnBoth(), "a dialect's function called by a name the list lacks");

const TDialectFunction* DialectFunction(const String& name) {
    for (const TDialectFunction& f : kDialectFunctions)
        if (SameText(name, f.Jet) || (f.Engine && StartsText("orv_", f.Engine) && SameText(name, f.Engine))) return &f;
    return nullptr;
}

// A function the translation writes into statements, which a statement may call as it writes it.
bool IsOwnFunction(const String& name) {
    for (const TProgramFunction& f : kProgramFunctions)
        if (f.Written && SameText(name, f.Name)) return true;
    return false;
}

bool IsOneOf(const TToken& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (Is(t, w)) return true;
    return false;
}

// Words both engines, or one of them, answer as a function called without parentheses.
bool IsEngineValueWord(const TToken& t) {
    return IsOneOf(t, {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "LOCALTIME", "LOCALTIMESTAMP",
                       "CURRENT_USER", "SESSION_USER", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_CATALOG",
                       "SYSTEM_USER", "USER"});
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
    for (size_t i = 0; i < t.size(); ++i) {
        TToken& tok = t[i];
        if (tok.Kind != TTok::Ident && tok.Kind != TTok::QIdent) continue;
        // A name right before a text: the server would read a text of the type of that name
        // (regclass 'pg_class', date '2026-01-01'), the file a column with an alias.
        if (i + 1 < t.size() && t[i + 1].Kind == TTok::Str && !(tok.Kind == TTok::Ident && IsJetWordBeforeParenthesis(tok)))
            throw EJetSqlError("Syntax error (missing operator) in query expression '" + Join(t, i, i + 2) + "'.");
        const bool afterDot = i > 0 && IsOp(t[i - 1], ".");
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
        if (tok.Kind == TTok::Ident && IsJetWordBeforeParenthesis(tok)) continue;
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

std::span<const TProgramFunction> ProgramFunctions() {
    return jetsql::kProgramFunctions;
}

bool IsProgramFunction(const String& name, TFunctionSide side) {
    for (const TProgramFunction& f : jetsql::kProgramFunctions)
        if (name == f.Name && (f.Side == side || f.Side == TFunctionSide::Both)) return true;
    return false;
}
