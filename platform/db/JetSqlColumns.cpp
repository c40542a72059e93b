// What the Jet translation's passes learn of a statement's structure: the items of a SELECT, and
// the declared kinds of the columns it names (for the money arithmetic and the comparisons that
// depend on a column's kind).
#include "db/JetSqlTokens.h"

#include "rtl/StrUtils.h"

namespace jetsql {
namespace {

// A quoted name counts even when it is spelled like a keyword; a bare word counts only when it
// isn't one.
bool IsColumnName(const TToken& t) {
    return t.Kind == TTok::QIdent || (t.Kind == TTok::Ident && !IsKeyword(t));
}

} // namespace

// Splits [b, e) at the commas outside parentheses. The loop runs on to i == e to close the last
// item without reading t[e]. For a , f ( b , c ) at 0 to 8 it gives {0, 1} and {2, 8}; an empty
// range still gives one empty item.
std::vector<std::pair<size_t, size_t>> ItemRanges(const TTokens& t, size_t b, size_t e) {
    std::vector<std::pair<size_t, size_t>> items;
    size_t start = b;
    int depth = 0;
    for (size_t i = b; i <= e; ++i) {
        if (i < e && IsOp(t[i], "(")) ++depth;
        if (i < e && IsOp(t[i], ")")) --depth;
        if (i == e || (depth == 0 && IsOp(t[i], ","))) {
            items.push_back({start, i});
            start = i + 1;
        }
    }
    return items;
}

std::vector<std::pair<size_t, size_t>> SelectItems(const TTokens& t, size_t select) {
    std::vector<std::pair<size_t, size_t>> items;
    size_t start = select + 1;
    while (start < t.size() && (Is(t[start], "DISTINCT") || Is(t[start], "ALL")))
        ++start;
    size_t end = start;
    for (int depth = 0; end < t.size(); ++end) {
        if (IsOp(t[end], "(")) ++depth;
        // A parenthesis that takes the depth below zero was opened before the SELECT, so a
        // subquery's list ends here.
        if (IsOp(t[end], ")") && --depth < 0) break;
        if (depth != 0) continue;
        if (Is(t[end], "FROM") || Is(t[end], "UNION") || Is(t[end], "WHERE") || Is(t[end], "ORDER") ||
            Is(t[end], "GROUP") || Is(t[end], "INTO") || Is(t[end], "LIMIT") || Is(t[end], "FETCH") ||
            Is(t[end], "HAVING") || Is(t[end], "EXCEPT") || Is(t[end], "INTERSECT") || Is(t[end], "WINDOW") ||
            IsOp(t[end], ";"))
            break;
        if (IsOp(t[end], ",")) {
            items.push_back({start, end});
            start = end + 1;
        }
    }
    // Unlike ItemRanges, nothing is added when no token follows the last comma or the SELECT
    // itself.
    if (start < end) items.push_back({start, end});
    return items;
}

// Expects b <= e, since the lengths are unsigned. Without AS, the last name is an alias only
// straight after a complete operand; the dot test keeps the b of a.b from passing for one.
bool ItemHasAlias(const TTokens& t, size_t b, size_t e) {
    return (e - b >= 3 && Is(t[e - 2], "AS")) ||
           (e - b >= 2 &&
            (t[e - 1].Kind == TTok::QIdent || (t[e - 1].Kind == TTok::Ident && !IsKeyword(t[e - 1]))) &&
            EndsOperand(t[e - 2]) && !IsOp(t[e - 2], "."));
}

// Reads the whole statement as one scope, so the tables of subqueries join those of the outer
// query. FROM Orders AS o, Items i gives the tables Orders and Items, and the aliases orders, o,
// items and i.
TStatementColumns::TStatementColumns(const TTokens& t, const TJetColumnKindOf& columnKind)
    : FColumnKind(columnKind) {
    for (size_t i = 0; i < t.size(); ++i) {
        const bool fromList = Is(t[i], "FROM");
        if (!fromList && !Is(t[i], "JOIN") && !Is(t[i], "UPDATE") && !Is(t[i], "INTO")) continue;
        size_t j = i + 1;
        for (;;) {
            while (j < t.size() && IsOp(t[j], "("))
                ++j; // FROM (A AS a LEFT JOIN B AS b ON ...)
            if (j >= t.size() || !IsColumnName(t[j])) break;
            const String table = Unquoted(t[j]);
            FTables.push_back(table);
            FAliases.push_back({LowerCase(table), table});
            size_t k = j + 1;
            if (k < t.size() && Is(t[k], "AS")) ++k;
            // A name with a dot after it begins a qualified name, so it isn't taken as the alias.
            if (k < t.size() && IsColumnName(t[k]) && !(k + 1 < t.size() && IsOp(t[k + 1], "."))) {
                FAliases.push_back({LowerCase(Unquoted(t[k])), table});
                ++k;
            }
            // Only a FROM list goes on after a comma.
            if (!fromList || k >= t.size() || !IsOp(t[k], ",")) break;
            j = k + 1;
        }
    }
}

TJetColumnKind TStatementColumns::KindOf(const String& qualifier, const String& column) const {
    if (!qualifier.empty()) {
        // The last of a name's tables: an alias given later stands for the table it names.
        const String key = LowerCase(qualifier);
        for (size_t k = FAliases.size(); k-- > 0;)
            if (FAliases[k].first == key) return FColumnKind(FAliases[k].second, column);
        // An unmatched qualifier is not tried against the other tables.
        return TJetColumnKind::Unknown;
    }
    TJetColumnKind found = TJetColumnKind::Unknown;
    for (const String& table : FTables) {
        const TJetColumnKind k = FColumnKind(table, column);
        if (k == TJetColumnKind::Unknown) continue;
        // Tables that don't know the column have no say, but two different known kinds leave the
        // name ambiguous, whatever the tables' order.
        if (found != TJetColumnKind::Unknown && found != k) return TJetColumnKind::Unknown;
        found = k;
    }
    return found;
}

// Takes exactly one name or name.name; a longer expression is Unknown.
TJetColumnKind TStatementColumns::KindOfName(const TTokens& t, size_t b, size_t e) const {
    if (e == b + 1 && IsColumnName(t[b])) return KindOf(String(), Unquoted(t[b]));
    if (e == b + 3 && IsColumnName(t[b]) && IsOp(t[b + 1], ".") && IsColumnName(t[b + 2]))
        return KindOf(Unquoted(t[b]), Unquoted(t[b + 2]));
    return TJetColumnKind::Unknown;
}

} // namespace jetsql
