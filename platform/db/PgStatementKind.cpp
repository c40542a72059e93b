// What a statement sent to the server does, as far as its text tells (db/PgInternal.h). The text
// is read as the server reads it (db/PgTokens.h), and every statement of a text is looked at, not
// its first word alone. A statement is a read only where it is known to be one: a query without
// INTO, without a lock on rows, without a data-modifying WITH, and calling only functions known to
// change nothing stored. A function is known by its name as the server finds it: a word folded to
// lower case, a quoted name as it stands ("nextval" is nextval, "Count" is no built-in), a name
// its schema qualifies only where that schema is the server's own catalog. Anything else writes.
#include "db/PgInternal.h"
#include "db/PgTokens.h"

#include "db/JetSql.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <vector>

namespace {

bool IsWordOf(const TPgToken& token, std::initializer_list<const char*> words) {
    return token.Kind == TPgToken::Word &&
           std::any_of(words.begin(), words.end(), [&token](const char* w) { return token.Text == w; });
}

// Words of the language that stand before a parenthesis without calling anything: IN (...),
// EXISTS (...), OVER (...), AS (...), ROW (...), ARRAY (...).
bool IsSyntaxBeforeParenthesis(const String& word) {
    static const std::unordered_set<String> words = {
        "all",      "and",     "any",      "array",     "as",           "between",   "by",        "case",
        "conflict", "cube",    "distinct", "else",      "except",       "exists",    "filter",    "from",
        "group",    "groups",  "having",   "ilike",     "in",           "insert",    "intersect", "is",
        "join",     "lateral", "like",     "limit",     "materialized", "not",       "offset",    "on",
        "only",     "or",      "over",     "partition", "range",        "recursive", "returning", "rollup",
        "row",      "rows",    "select",   "set",       "sets",         "similar",   "some",      "then",
        "to",       "union",   "using",    "values",    "when",         "where",     "window",    "with",
        "within",   "zone"};
    return words.count(word) > 0;
}

// The server's built-in functions (and the types whose names take a modifier in parentheses, as
// in numeric(19,4)) that the engine's statements, the program's and its translation's call, with
// others of their kind: none of them changes what is stored, locks anything or tells another
// session, so a query of them may be sent again.
bool IsBuiltInReading(const String& name) {
    static const std::unordered_set<String> names = {
        // aggregates and window functions
        "count", "sum", "avg", "min", "max", "every", "bool_and", "bool_or", "string_agg", "array_agg",
        "rank", "dense_rank", "row_number", "ntile", "lag", "lead", "first_value", "last_value", "nth_value",
        "percent_rank", "cume_dist", "grouping",
        // conditions
        "coalesce", "nullif", "greatest", "least",
        // text
        "lower", "upper", "trim", "ltrim", "rtrim", "btrim", "length", "char_length", "character_length",
        "octet_length", "substring", "substr", "position", "strpos", "overlay", "replace", "left", "right",
        "lpad", "rpad", "concat", "concat_ws", "repeat", "reverse", "split_part", "initcap", "translate",
        "format", "chr", "ascii", "md5", "to_char", "to_number", "to_date", "to_timestamp", "regexp_replace",
        "regexp_match", "starts_with", "quote_ident", "quote_literal",
        // numbers
        "abs", "round", "trunc", "floor", "ceil", "ceiling", "sign", "mod", "div", "power", "sqrt", "exp",
        "ln", "log",
        // dates and times
        "date_trunc", "date_part", "extract", "age", "make_date", "make_time", "make_timestamp",
        "make_interval", "now", "clock_timestamp", "statement_timestamp", "transaction_timestamp",
        "current_time", "current_timestamp", "localtime", "localtimestamp", "date",
        // conversions, and types with a modifier
        "cast", "numeric", "decimal", "varchar", "char", "character", "varying", "bit", "float", "timestamp",
        "time", "interval",
        // arrays and rows
        "unnest", "generate_series", "array_length", "cardinality", "array_to_string", "string_to_array",
        // the session and the catalog
        "current_schema", "current_database", "current_setting", "version", "pg_backend_pid",
        "pg_is_in_recovery", "has_table_privilege", "has_schema_privilege", "pg_has_role", "pg_typeof",
        "format_type", "to_regclass", "to_regtype",
        // a wait, which stores nothing
        "pg_sleep"};
    return names.count(name) > 0;
}

// The word or name at i stands before a parenthesis: whether that calls nothing but functions
// known to read, or is no call at all (a word of the language, a table after INTO with its
// columns).
bool CallReads(const std::vector<TPgToken>& tokens, size_t from, size_t i) {
    const TPgToken& name = tokens[i];
    if (name.Kind == TPgToken::Word && IsSyntaxBeforeParenthesis(name.Text)) return true;
    const bool qualified = i >= from + 2 && tokens[i - 1].IsMark('.') &&
                           (tokens[i - 2].Kind == TPgToken::Word || tokens[i - 2].Kind == TPgToken::Name);
    const size_t start = qualified ? i - 2 : i;
    // INSERT INTO t (a, b) of a data-modifying WITH: a table and its columns.
    if (start > from && tokens[start - 1].IsWord("into")) return true;
    if (qualified) return tokens[i - 2].Text == "pg_catalog" && IsBuiltInReading(name.Text);
    // The program's own functions on the server (db/JetSql.h's list, which a test holds to the
    // script): each declared IMMUTABLE or STABLE there (which the server holds it to: such a
    // function may not write), or reading the clock alone (orv_now, orv_date, orv_time).
    return IsBuiltInReading(name.Text) || IsProgramFunction(name.Text, TFunctionSide::Server);
}

// A query (SELECT, VALUES, TABLE, WITH), tokens [from, to): a read unless something in it writes,
// locks rows or calls a function not known to read.
TPgStatementKind QueryKind(const std::vector<TPgToken>& tokens, size_t from, size_t to) {
    TPgStatementKind kind = TPgStatementKind::Reads;
    for (size_t i = from; i < to; ++i) {
        const TPgToken& token = tokens[i];
        const bool beforeParenthesis = i + 1 < to && tokens[i + 1].IsMark('(');
        if ((token.Kind == TPgToken::Word || token.Kind == TPgToken::Name) && beforeParenthesis &&
            !CallReads(tokens, from, i))
            kind = TPgStatementKind::Writes;
        if (token.Kind != TPgToken::Word) continue;
        // A data-modifying WITH; a lock on rows (FOR UPDATE, FOR NO KEY UPDATE).
        if (IsWordOf(token, {"insert", "update", "delete", "merge"}))
            kind = std::max(kind, TPgStatementKind::WritesRows);
        // FOR SHARE, FOR KEY SHARE.
        else if (token.Text == "for" && i + 1 < to && IsWordOf(tokens[i + 1], {"share", "key", "no"}))
            kind = std::max(kind, TPgStatementKind::WritesRows);
        // SELECT ... INTO makes a table (INSERT INTO and MERGE INTO of a WITH write rows).
        else if (token.Text == "into" && (i == from || !IsWordOf(tokens[i - 1], {"insert", "merge"})))
            kind = TPgStatementKind::Writes;
    }
    return kind;
}

// One statement, tokens [from, to).
TPgStatementKind StatementKind(const std::vector<TPgToken>& tokens, size_t from, size_t to) {
    while (from < to && tokens[from].IsMark('('))
        ++from;
    if (from == to) return TPgStatementKind::Reads;
    const TPgToken& first = tokens[from];
    const TPgToken none{TPgToken::Mark, String()};
    const TPgToken& next = from + 1 < to ? tokens[from + 1] : none;
    if (IsWordOf(first, {"select", "values", "table", "with"})) return QueryKind(tokens, from, to);
    if (first.IsWord("show")) return TPgStatementKind::Reads;
    if (first.IsWord("explain")) {
        // EXPLAIN runs the statement it explains only with ANALYZE.
        bool analyze = false;
        size_t at = from + 1;
        if (at < to && tokens[at].IsMark('(')) {
            for (; at < to && !tokens[at].IsMark(')'); ++at)
                analyze = analyze || IsWordOf(tokens[at], {"analyze", "analyse"});
            ++at;
        }
        for (; at < to && IsWordOf(tokens[at], {"analyze", "analyse", "verbose"}); ++at)
            analyze = analyze || !tokens[at].IsWord("verbose");
        return analyze ? StatementKind(tokens, std::min(at, to), to) : TPgStatementKind::Reads;
    }
    // The session's own state, or nothing stored at all; a transaction begun or given up.
    if (IsWordOf(first,
                 {"set", "reset", "discard", "deallocate", "begin", "start", "savepoint", "release", "abort",
                  "vacuum", "analyze", "analyse", "checkpoint", "listen", "unlisten", "load"}))
        return TPgStatementKind::Session;
    // ROLLBACK PREPARED and PREPARE TRANSACTION end a transaction prepared for two phases.
    if (first.IsWord("rollback") && !next.IsWord("prepared")) return TPgStatementKind::Session;
    if (first.IsWord("prepare") && !next.IsWord("transaction")) return TPgStatementKind::Session;
    if (IsWordOf(first, {"insert", "update", "delete", "merge", "truncate", "copy"}))
        return TPgStatementKind::WritesRows;
    // Anything else: changes the schema, runs code (DO, CALL, EXECUTE), commits, or is not known.
    return TPgStatementKind::Writes;
}

} // namespace

TPgStatementKind PgStatementKindOf(const String& sql) {
    const std::vector<TPgToken> tokens = PgTokens(sql);
    TPgStatementKind kind = TPgStatementKind::Reads;
    size_t from = 0;
    for (size_t i = 0; i <= tokens.size(); ++i) {
        if (i < tokens.size() && !tokens[i].IsMark(';')) continue;
        kind = std::max(kind, StatementKind(tokens, from, i));
        from = i + 1;
    }
    return kind;
}

bool PgStatementWrites(const String& sql) {
    return PgStatementKindOf(sql) >= TPgStatementKind::WritesRows;
}
