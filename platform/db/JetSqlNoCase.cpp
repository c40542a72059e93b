// Text grouped, made distinct and sorted without regard to case, also where it is the value of an
// expression (Left(F_name, 2), Trim(F_name), F_name & ''), as Jet groups and sorts text. A
// column carries its collation itself, but an expression's value compares by its bytes on the
// file: its grouping and sort keys, the values of SELECT DISTINCT and the argument of Min and Max
// get the dialect's collation (db/SqlDialect.h; the server's functions give texts that compare
// without regard to case already). A plain column is left as it is: it keeps its declared type
// and its index.
//
//   SELECT DISTINCT Trim(F_t) FROM T         -> SELECT DISTINCT trim(F_t) COLLATE NOCASE AS "trim(F_t)" ...
//   ... GROUP BY Left(F_t, 2)                -> ... GROUP BY orv_left(F_t, 2) COLLATE NOCASE
//   ... ORDER BY F_t & '' DESC, 2            -> ... ORDER BY orv_concat(F_t, '') COLLATE NOCASE DESC,
//                                                   2 COLLATE NOCASE (when item 2 is an expression)
//   SELECT Max(Trim(F_t)) FROM T             -> SELECT max(trim(F_t) COLLATE NOCASE) AS "max(trim(F_t))" ...
//   SELECT F_t & '' ... UNION SELECT 'x' ... -> each term's values that are no plain column COLLATE
//                                               NOCASE (the rows made distinct; not UNION ALL)
//
// A result column without an alias whose expression gets the collation keeps its name: the text
// it had, as an alias.
#include "db/JetSqlTokens.h"

#include "db/SqlDialect.h"
#include "rtl/StrUtils.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace jetsql {
namespace {

bool IsNoCaseName(const TToken& t) {
    return t.Kind == TTok::QIdent || (t.Kind == TTok::Ident && !IsKeyword(t));
}

// [b, e) is a column as it stands: name, table.name, a sign before one, * or table.*.
bool IsPlainColumn(const TTokens& t, size_t b, size_t e) {
    while (b < e && (IsOp(t[b], "+") || IsOp(t[b], "-")))
        ++b;
    if (e - b == 1) return IsNoCaseName(t[b]) || IsOp(t[b], "*");
    return e - b == 3 && IsNoCaseName(t[b]) && IsOp(t[b + 1], ".") && (IsNoCaseName(t[b + 2]) || IsOp(t[b + 2], "*"));
}

bool IsLiteralOperand(const TTokens& t, size_t b, size_t e) {
    return e - b == 1 && (t[b].Kind == TTok::Num || t[b].Kind == TTok::Str || t[b].Kind == TTok::Date ||
                          Is(t[b], "NULL"));
}


// The end of a clause that starts at b: the first of the words at its own level, an unmatched
// ")" or the end.
size_t ClauseEnd(const TTokens& t, size_t b, std::initializer_list<const char*> words) {
    int depth = 0;
    for (size_t i = b; i < t.size(); ++i) {
        if (IsOp(t[i], "(")) ++depth;
        if (IsOp(t[i], ")") && --depth < 0) return i;
        if (depth != 0) continue;
        if (IsOp(t[i], ";")) return i;
        for (const char* w : words)
            if (Is(t[i], w)) return i;
    }
    return t.size();
}

// One item of a SELECT list: its expression [Begin, End) and whether it has an alias.
struct TListItem {
    size_t Begin, End;
    bool Aliased;
    String Alias;
};

std::vector<TListItem> NamedSelectItems(const TTokens& t, size_t select) {
    std::vector<TListItem> items;
    for (auto [ib, ie] : SelectItems(t, select)) {
        TListItem item{ib, ie, false, String()};
        if (ie - ib >= 3 && Is(t[ie - 2], "AS")) {
            item = {ib, ie - 2, true, Unquoted(t[ie - 1])};
        } else if (ie - ib >= 2 && IsNoCaseName(t[ie - 1]) && EndsOperand(t[ie - 2]) && !IsOp(t[ie - 2], ".")) {
            item = {ib, ie - 1, true, Unquoted(t[ie - 1])};
        }
        items.push_back(item);
    }
    return items;
}

// Whether the SELECT at select is a term of a UNION that makes its rows distinct (not UNION ALL):
// such a UNION stands at its level, between the parentheses around it.
bool InDistinctUnion(const TTokens& t, size_t select) {
    size_t begin = select;
    for (int depth = 0; begin > 0; --begin) {
        if (IsOp(t[begin - 1], ")")) ++depth;
        if (IsOp(t[begin - 1], "(") && --depth < 0) break;
    }
    int depth = 0;
    for (size_t i = begin; i < t.size(); ++i) {
        if (IsOp(t[i], "(")) ++depth;
        if (IsOp(t[i], ")") && --depth < 0) break;
        if (depth == 0 && Is(t[i], "UNION") && !(i + 1 < t.size() && Is(t[i + 1], "ALL"))) return true;
    }
    return false;
}

// The SELECT whose clause starts at i (the nearest one before it at its level).
size_t OwningSelect(const TTokens& t, size_t i) {
    int depth = 0;
    for (size_t k = i; k-- > 0;) {
        if (IsOp(t[k], ")")) ++depth;
        if (IsOp(t[k], "(") && --depth < 0) break;
        if (depth == 0 && Is(t[k], "SELECT")) return k;
    }
    return t.size();
}

// Whether the key [b, e) of an ORDER BY or GROUP BY of the SELECT at select compares as a plain
// column does: a column, or an alias or an item number of a plain column or of a literal.
bool KeyIsPlain(const TTokens& t, size_t b, size_t e, size_t select) {
    const bool number = e - b == 1 && t[b].Kind == TTok::Num && t[b].Text.find_first_not_of("0123456789") == String::npos;
    const bool name = e - b == 1 && IsNoCaseName(t[b]);
    if (!number && !name && IsPlainColumn(t, b, e)) return true;
    if (!number && !name) return IsLiteralOperand(t, b, e);
    if (select >= t.size()) return true;
    const std::vector<TListItem> items = NamedSelectItems(t, select);
    const TListItem* item = nullptr;
    if (number) {
        const size_t n = std::strtoul(t[b].Text.c_str(), nullptr, 10);
        if (n >= 1 && n <= items.size()) item = &items[n - 1];
    } else {
        for (const TListItem& it : items)
            if (it.Aliased && SameText(it.Alias, Unquoted(t[b]))) item = &it;
        if (!item) return true; // a column of a table
    }
    return !item || IsPlainColumn(t, item->Begin, item->End) || IsLiteralOperand(t, item->Begin, item->End);
}

} // namespace

void CollateGroupedTexts(TTokens& t, const TSqlDialect& dialect) {
    if (!*dialect.NoCaseCollation || t.empty() || Is(t[0], "CREATE") || Is(t[0], "ALTER") || Is(t[0], "DROP"))
        return;
    // Where the collation goes: the index of the token it goes before.
    std::vector<size_t> at;
    for (size_t i = 0; i < t.size(); ++i) {
        if (Is(t[i], "SELECT") && i + 1 < t.size() && Is(t[i + 1], "DISTINCT")) {
            for (const TListItem& item : NamedSelectItems(t, i))
                if (!IsPlainColumn(t, item.Begin, item.End) && !IsLiteralOperand(t, item.Begin, item.End))
                    at.push_back(item.End);
            continue;
        }
        if (Is(t[i], "SELECT") && InDistinctUnion(t, i)) {
            // A literal too: the terms' literals are told apart as values.
            for (const TListItem& item : NamedSelectItems(t, i))
                if (!IsPlainColumn(t, item.Begin, item.End) && !(item.End - item.Begin == 1 && Is(t[item.Begin], "NULL")))
                    at.push_back(item.End);
            continue;
        }
        if ((Is(t[i], "ORDER") || Is(t[i], "GROUP")) && i + 1 < t.size() && Is(t[i + 1], "BY")) {
            const bool order = Is(t[i], "ORDER");
            const size_t select = OwningSelect(t, i);
            const size_t end = ClauseEnd(t, i + 2,
                                         {"HAVING", "LIMIT", "UNION", "WINDOW", "OFFSET", "FETCH", "EXCEPT",
                                          "INTERSECT", order ? "ROWS" : "ORDER"});
            for (auto [kb, ke] : ItemRanges(t, i + 2, end)) {
                while (ke > kb && (Is(t[ke - 1], "ASC") || Is(t[ke - 1], "DESC") || Is(t[ke - 1], "FIRST") ||
                                   Is(t[ke - 1], "LAST") || Is(t[ke - 1], "NULLS")))
                    --ke;
                if (ke == kb || (ke - kb >= 2 && Is(t[ke - 2], "COLLATE")) || StartsText("COLLATE ", t[ke - 1].Text))
                    continue;
                if (ke - kb == 1 && t[kb].Kind == TTok::QIdent && Unquoted(t[kb]) == JetRankColumn) continue;
                if (!KeyIsPlain(t, kb, ke, select)) at.push_back(ke);
            }
            continue;
        }
        // Min and Max of one value.
        if ((Is(t[i], "MIN") || Is(t[i], "MAX")) && i + 1 < t.size() && IsOp(t[i + 1], "(") &&
            !(i > 0 && IsOp(t[i - 1], "."))) {
            const size_t close = MatchParen(t, i + 1);
            if (close >= t.size()) continue;
            const auto args = ItemRanges(t, i + 2, close);
            if (args.size() == 1 && args[0].first < args[0].second && !IsPlainColumn(t, args[0].first, args[0].second) &&
                !IsLiteralOperand(t, args[0].first, args[0].second) &&
                !StartsText("COLLATE ", t[args[0].second - 1].Text))
                at.push_back(close);
        }
    }
    if (at.empty()) return;
    // The tokens that go before each place: the collation, then the alias of a result column that
    // would be named otherwise.
    std::map<size_t, TTokens, std::greater<size_t>> inserts;
    for (size_t place : at)
        inserts[place] = {Make(TTok::Ident, dialect.NoCaseCollation)};
    for (size_t i = 0; i < t.size(); ++i) {
        if (!Is(t[i], "SELECT")) continue;
        for (const TListItem& item : NamedSelectItems(t, i)) {
            if (item.Aliased) continue;
            const auto inside = inserts.lower_bound(item.End);
            if (inside == inserts.end() || inside->first <= item.Begin) continue;
            TTokens& tokens = inserts[item.End];
            tokens.push_back(Make(TTok::Ident, "AS"));
            tokens.push_back(Make(TTok::QIdent, DoubleQuoted(Join(t, item.Begin, item.End))));
        }
    }
    for (const auto& [place, tokens] : inserts)
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(place), tokens.begin(), tokens.end());
}

} // namespace jetsql
