// The tokens of a text for the server (db/PgTokens.h), and the parameters a statement takes.
#include "db/PgTokens.h"

#include "db/PgInternal.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool IsTokenWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsTokenWordPart(char c) {
    return IsTokenWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

bool IsDigitAt(const String& sql, size_t i) {
    return i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i]));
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

// A name in double quotes from `from` (its opening quote) to `end`, as it stands within them.
String NameWithinQuotes(const String& sql, size_t from, size_t end) {
    const size_t close = end > from + 1 && sql[end - 1] == '"' ? end - 1 : end;
    return ReplaceStr(sql.substr(from + 1, close - from - 1), "\"\"", "\"");
}

// The tag of a dollar quote at `from` ("$$", "$body$"), "" when none begins there ($1 is a
// parameter).
String DollarTag(const String& sql, size_t from) {
    size_t i = from + 1;
    if (i < sql.size() && sql[i] != '$' && !IsTokenWordStart(sql[i])) return String();
    while (i < sql.size() && sql[i] != '$' && IsTokenWordPart(sql[i]))
        ++i;
    if (i >= sql.size() || sql[i] != '$') return String();
    return sql.substr(from, i + 1 - from);
}

// The end of a number that begins at `from`: digits (and the letters and underscores of 0x1F and
// 1_000), a fraction, an exponent with its sign.
size_t NumberEnd(const String& sql, size_t from) {
    size_t i = from;
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            ++i;
            if ((c == 'e' || c == 'E') && i + 1 < sql.size() && (sql[i] == '+' || sql[i] == '-') &&
                IsDigitAt(sql, i + 1))
                i += 2;
        } else if (c == '.' && IsDigitAt(sql, i + 1)) {
            ++i;
        } else {
            break;
        }
    }
    return i;
}

} // namespace

std::vector<TPgToken> PgTokens(const String& sql) {
    std::vector<TPgToken> tokens;
    const size_t n = sql.size();
    size_t i = 0;
    const auto literal = [&](size_t from, size_t end) {
        tokens.push_back({TPgToken::Literal, sql.substr(from, end - from)});
        i = end;
    };
    while (i < n) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int depth = 1;
            for (i += 2; i < n && depth > 0; ++i) {
                if (sql[i] == '/' && i + 1 < n && sql[i + 1] == '*') {
                    ++depth;
                    ++i;
                } else if (sql[i] == '*' && i + 1 < n && sql[i + 1] == '/') {
                    --depth;
                    ++i;
                }
            }
        } else if (c == '\'') {
            literal(i, QuotedEnd(sql, i, '\'', false));
        } else if (c == '"') {
            const size_t end = QuotedEnd(sql, i, '"', false);
            tokens.push_back({TPgToken::Name, NameWithinQuotes(sql, i, end)});
            i = end;
        } else if (c == '$' && IsDigitAt(sql, i + 1)) {
            size_t j = i + 1;
            while (IsDigitAt(sql, j))
                ++j;
            tokens.push_back({TPgToken::Param, sql.substr(i + 1, j - i - 1)});
            i = j;
        } else if (c == '$' && !DollarTag(sql, i).empty()) {
            const String tag = DollarTag(sql, i);
            const size_t end = sql.find(tag, i + tag.size());
            literal(i, end == String::npos ? n : end + tag.size());
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && IsDigitAt(sql, i + 1))) {
            literal(i, NumberEnd(sql, i));
        } else if (IsTokenWordStart(c)) {
            size_t j = i;
            while (j < n && IsTokenWordPart(sql[j]))
                ++j;
            const String word = LowerCase(sql.substr(i, j - i));
            if (j < n && sql[j] == '\'' && (word == "e" || word == "x" || word == "b" || word == "n")) {
                // A string with a prefix: E'' reads backslashes as escapes, the others do not.
                literal(i, QuotedEnd(sql, j, '\'', word == "e"));
            } else if (word == "u" && j + 1 < n && sql[j] == '&' && sql[j + 1] == '\'') {
                literal(i, QuotedEnd(sql, j + 1, '\'', false));
            } else if (word == "u" && j + 1 < n && sql[j] == '&' && sql[j + 1] == '"') {
                const size_t end = QuotedEnd(sql, j + 1, '"', false);
                tokens.push_back({TPgToken::Name, NameWithinQuotes(sql, j + 1, end)});
                i = end;
            } else {
                tokens.push_back({TPgToken::Word, word});
                i = j;
            }
        } else {
            tokens.push_back({TPgToken::Mark, String(1, c)});
            ++i;
        }
    }
    return tokens;
}

int PgParamCount(const String& sql) {
    // A number beyond the most parameters a statement can be given counts as one more than that:
    // the server refuses the statement.
    constexpr int kBeyond = 65536;
    int highest = 0;
    for (const TPgToken& token : PgTokens(sql))
        if (token.Kind == TPgToken::Param)
            highest = std::max(
                highest, token.Text.size() > 5 ? kBeyond : std::min(kBeyond, std::atoi(token.Text.c_str())));
    return highest;
}
