// What a statement sent to the server does, as far as its text tells (db/PgInternal.h). The text
// is read as the server reads it: comments (-- to the end of the line, /* */ nested), strings
// ('' and E'' with their escapes, $tag$ quotes) and quoted names are skipped, and every statement
// of a text is looked at, not its first word alone. A statement is a read only where it is known
// to be one: a query without INTO, without a lock on rows, without a data-modifying WITH, and
// calling none of the server's functions that change what is stored. Anything else writes.
#include "db/PgInternal.h"

#include "rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

namespace {

// A word of a statement (upper case), or one of the characters "(", ")" and ";".
struct TPgToken {
    String Text;
    bool Word = false;
};

bool IsWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsWordPart(char c) {
    return IsWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

// The end of a quoted text that begins at `from` (its opening quote): doubled quotes stand for
// one; with backslashes, a backslash escapes the next character (E'...').
size_t QuotedEnd(const String& sql, size_t from, char quote, bool backslashes) {
    for (size_t i = from + 1; i < sql.size(); ++i) {
        if (backslashes && sql[i] == '\\') {
            ++i;
            continue;
        }
        if (sql[i] != quote) continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

// The tag of a dollar quote at `from` ("$$", "$body$"), "" when none begins there ($1 is a
// parameter).
String DollarTag(const String& sql, size_t from) {
    size_t i = from + 1;
    if (i < sql.size() && sql[i] != '$' && !IsWordStart(sql[i])) return String();
    while (i < sql.size() && sql[i] != '$' && IsWordPart(sql[i]))
        ++i;
    if (i >= sql.size() || sql[i] != '$') return String();
    return sql.substr(from, i + 1 - from);
}

std::vector<TPgToken> StatementTokens(const String& sql) {
    std::vector<TPgToken> tokens;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            int depth = 1;
            for (i += 2; i < sql.size() && depth > 0; ++i) {
                if (sql[i] == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
                    ++depth;
                    ++i;
                } else if (sql[i] == '*' && i + 1 < sql.size() && sql[i + 1] == '/') {
                    --depth;
                    ++i;
                }
            }
        } else if (c == '\'') {
            i = QuotedEnd(sql, i, '\'', false);
        } else if (c == '"') {
            i = QuotedEnd(sql, i, '"', false);
        } else if (c == '$' && !DollarTag(sql, i).empty()) {
            const String tag = DollarTag(sql, i);
            const size_t end = sql.find(tag, i + tag.size());
            i = end == String::npos ? sql.size() : end + tag.size();
        } else if (IsWordStart(c)) {
            size_t j = i;
            while (j < sql.size() && IsWordPart(sql[j]))
                ++j;
            const String word = UpperCase(sql.substr(i, j - i));
            if (j < sql.size() && sql[j] == '\'' &&
                (word == "E" || word == "X" || word == "B" || word == "N")) {
                // A string with a prefix: E'' reads backslashes as escapes, the others do not.
                i = QuotedEnd(sql, j, '\'', word == "E");
            } else if (j + 1 < sql.size() && word == "U" && sql[j] == '&' &&
                       (sql[j + 1] == '\'' || sql[j + 1] == '"')) {
                i = QuotedEnd(sql, j + 1, sql[j + 1], false);
            } else {
                tokens.push_back({word, true});
                i = j;
            }
        } else {
            if (c == '(' || c == ')' || c == ';') tokens.push_back({String(1, c), false});
            ++i;
        }
    }
    return tokens;
}

bool IsWordOf(const String& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&word](const char* w) { return word == w; });
}

// The server's functions that change what is stored (a sequence, a large object) or tell another
// session: a query calling one is no read.
bool IsWritingFunction(const String& word) {
    return IsWordOf(word, {"NEXTVAL", "SETVAL", "LO_CREATE", "LO_CREAT", "LO_IMPORT", "LO_UNLINK", "LO_PUT",
                           "LO_FROM_BYTEA", "LOWRITE", "LO_TRUNCATE", "LO_TRUNCATE64", "PG_NOTIFY"}) ||
           StartsStr("DBLINK", word);
}

// A query (SELECT, VALUES, TABLE, WITH): a read unless something in it writes or locks rows.
TPgStatementKind QueryKind(const std::vector<TPgToken>& tokens, size_t from, size_t to) {
    TPgStatementKind kind = TPgStatementKind::Reads;
    for (size_t i = from; i < to; ++i) {
        const TPgToken& token = tokens[i];
        if (!token.Word) continue;
        const String& word = token.Text;
        // A data-modifying WITH; a lock on rows (FOR UPDATE, FOR NO KEY UPDATE).
        if (IsWordOf(word, {"INSERT", "UPDATE", "DELETE", "MERGE"}))
            kind = std::max(kind, TPgStatementKind::WritesRows);
        // FOR SHARE, FOR KEY SHARE.
        else if (word == "FOR" && i + 1 < to && IsWordOf(tokens[i + 1].Text, {"SHARE", "KEY", "NO"}))
            kind = std::max(kind, TPgStatementKind::WritesRows);
        // SELECT ... INTO makes a table (INSERT INTO and MERGE INTO of a WITH write rows).
        else if (word == "INTO" && (i == from || !IsWordOf(tokens[i - 1].Text, {"INSERT", "MERGE"})))
            kind = TPgStatementKind::Writes;
        else if (i + 1 < to && tokens[i + 1].Text == "(" && IsWritingFunction(word))
            kind = TPgStatementKind::Writes;
    }
    return kind;
}

// One statement, tokens [from, to).
TPgStatementKind StatementKind(const std::vector<TPgToken>& tokens, size_t from, size_t to) {
    while (from < to && tokens[from].Text == "(")
        ++from;
    if (from == to) return TPgStatementKind::Reads;
    const String& word = tokens[from].Text;
    const String next = from + 1 < to ? tokens[from + 1].Text : String();
    if (IsWordOf(word, {"SELECT", "VALUES", "TABLE", "WITH"})) return QueryKind(tokens, from, to);
    if (word == "SHOW") return TPgStatementKind::Reads;
    if (word == "EXPLAIN") {
        // EXPLAIN runs the statement it explains only with ANALYZE.
        bool analyze = false;
        size_t at = from + 1;
        if (at < to && tokens[at].Text == "(") {
            for (; at < to && tokens[at].Text != ")"; ++at)
                analyze = analyze || IsWordOf(tokens[at].Text, {"ANALYZE", "ANALYSE"});
            ++at;
        }
        for (; at < to && IsWordOf(tokens[at].Text, {"ANALYZE", "ANALYSE", "VERBOSE"}); ++at)
            analyze = analyze || tokens[at].Text != "VERBOSE";
        return analyze ? StatementKind(tokens, std::min(at, to), to) : TPgStatementKind::Reads;
    }
    // The session's own state, or nothing stored at all; a transaction begun or given up.
    if (IsWordOf(word, {"SET", "RESET", "DISCARD", "DEALLOCATE", "BEGIN", "START", "SAVEPOINT", "RELEASE",
                        "ABORT", "VACUUM", "ANALYZE", "ANALYSE", "CHECKPOINT", "LISTEN", "UNLISTEN", "LOAD"}))
        return TPgStatementKind::Session;
    // ROLLBACK PREPARED and PREPARE TRANSACTION end a transaction prepared for two phases.
    if (word == "ROLLBACK" && next != "PREPARED") return TPgStatementKind::Session;
    if (word == "PREPARE" && next != "TRANSACTION") return TPgStatementKind::Session;
    if (IsWordOf(word, {"INSERT", "UPDATE", "DELETE", "MERGE", "TRUNCATE", "COPY"}))
        return TPgStatementKind::WritesRows;
    // Anything else: changes the schema, runs code (DO, CALL, EXECUTE), commits, or is not known.
    return TPgStatementKind::Writes;
}

} // namespace

TPgStatementKind PgStatementKindOf(const String& sql) {
    const std::vector<TPgToken> tokens = StatementTokens(sql);
    TPgStatementKind kind = TPgStatementKind::Reads;
    size_t from = 0;
    for (size_t i = 0; i <= tokens.size(); ++i) {
        if (i < tokens.size() && tokens[i].Text != ";") continue;
        kind = std::max(kind, StatementKind(tokens, from, i));
        from = i + 1;
    }
    return kind;
}

bool PgStatementWrites(const String& sql) {
    return PgStatementKindOf(sql) >= TPgStatementKind::WritesRows;
}
