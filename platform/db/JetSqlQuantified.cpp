// A comparison with every value of a subquery, x op ANY (SELECT ...), x op SOME (...) and
// x op ALL (...), for an engine that has none (SQLite): its three-valued answer as the server and
// Jet give it, from the rows of the subquery, whose one column is named "orv$any".
//
//   x op ANY (S)  -> (CASE WHEN EXISTS (SELECT 1 FROM (S) WHERE x op "orv$any") THEN 1
//                          WHEN EXISTS (SELECT 1 FROM (S) WHERE (x op "orv$any") IS NULL) THEN NULL
//                          ELSE 0 END)
//   x op ALL (S)  -> (CASE WHEN EXISTS (SELECT 1 FROM (S) WHERE NOT (x op "orv$any")) THEN 0
//                          WHEN EXISTS (SELECT 1 FROM (S) WHERE (x op "orv$any") IS NULL) THEN NULL
//                          ELSE 1 END)
//
// True when a row compares true (ANY) or none compares false (ALL; an empty subquery too), Null
// when that depends on a Null, else false. It runs after the parameters are numbered: x and S stand
// twice, their parameters the same.
#include "db/JetSqlTokens.h"

#include "rtl/StrUtils.h"

#include <utility>
#include <vector>

namespace jetsql {
namespace {

constexpr const char* kQuantifiedColumn = "orv$any";

bool IsQuantifiedComparison(const TToken& t) {
    if (t.Kind != TTok::Op) return false;
    for (const char* o : {"=", "<>", "<", ">", "<=", ">=", "!=", "=="})
        if (t.Text == o) return true;
    return false;
}

TTokens Slice(const TTokens& t, size_t b, size_t e) {
    return TTokens(t.begin() + static_cast<std::ptrdiff_t>(b), t.begin() + static_cast<std::ptrdiff_t>(e));
}

// The subquery S of one column, that column named kQuantifiedColumn (so that no name of the
// statement around it means it); empty when S has other than one item or its item is a "*".
TTokens NamedSubquery(const TTokens& t, size_t select, size_t close) {
    TTokens s = Slice(t, select, close);
    const auto items = SelectItems(s, 0);
    if (items.size() != 1) return {};
    const auto [b, e] = items[0];
    if (b == e || IsOp(s[e - 1], "*")) return {};
    TToken name = Make(TTok::QIdent, DoubleQuoted(kQuantifiedColumn));
    if (ItemHasAlias(s, b, e)) {
        name.Lead = s[e - 1].Lead;
        s[e - 1] = name;
    } else {
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(e), {Make(TTok::Ident, "AS"), name});
    }
    return s;
}

// EXISTS (SELECT 1 FROM (S) WHERE <test>)
TTokens Exists(const TTokens& subquery, const TTokens& test) {
    TTokens out{Make(TTok::Ident, "EXISTS"), Make(TTok::Op, "("), Make(TTok::Ident, "SELECT", ""),
                Make(TTok::Num, "1"),        Make(TTok::Ident, "FROM"), Make(TTok::Op, "(")};
    out.insert(out.end(), subquery.begin(), subquery.end());
    out.front().Lead = " ";
    out[6].Lead = "";
    out.push_back(Make(TTok::Op, ")", ""));
    out.push_back(Make(TTok::Ident, "WHERE"));
    out.insert(out.end(), test.begin(), test.end());
    out.push_back(Make(TTok::Op, ")", ""));
    return out;
}

} // namespace

void RewriteQuantifiedComparisons(TTokens& t) {
    for (size_t i = t.size(); i-- > 1;) {
        if (!(Is(t[i], "ANY") || Is(t[i], "SOME") || Is(t[i], "ALL")) || !IsQuantifiedComparison(t[i - 1]) ||
            i + 2 >= t.size() || !IsOp(t[i + 1], "(") || !Is(t[i + 2], "SELECT"))
            continue;
        const bool all = Is(t[i], "ALL");
        const size_t op = i - 1, close = MatchParen(t, i + 1);
        if (close >= t.size() || op == 0) continue;
        // x: the operand before the comparison, with the collation a compared call was given.
        size_t end = op;
        if (StartsText("COLLATE ", t[end - 1].Text)) --end;
        size_t begin = end;
        try {
            begin = LeftOperand(t, end, 1);
        } catch (const EJetSqlError&) {
            continue;
        }
        const TTokens subquery = NamedSubquery(t, i + 2, close);
        if (subquery.empty()) continue;
        TTokens x = Slice(t, begin, op);
        x.front().Lead = " ";
        // x op "orv$any"
        TTokens compared{Make(TTok::Op, "(")};
        compared.insert(compared.end(), x.begin(), x.end());
        compared[1].Lead = "";
        compared.push_back(t[op]);
        compared.push_back(Make(TTok::QIdent, DoubleQuoted(kQuantifiedColumn)));
        compared.push_back(Make(TTok::Op, ")", ""));
        TTokens decided = compared;
        if (all) decided.insert(decided.begin(), Make(TTok::Ident, "NOT"));
        TTokens unknown = compared;
        unknown.push_back(Make(TTok::Ident, "IS"));
        unknown.push_back(Make(TTok::Ident, "NULL"));
        TTokens out{Make(TTok::Op, "(", t[begin].Lead), Make(TTok::Ident, "CASE", ""), Make(TTok::Ident, "WHEN")};
        const TTokens first = Exists(subquery, decided), second = Exists(subquery, unknown);
        out.insert(out.end(), first.begin(), first.end());
        out.push_back(Make(TTok::Ident, "THEN"));
        out.push_back(Make(TTok::Num, all ? "0" : "1"));
        out.push_back(Make(TTok::Ident, "WHEN"));
        out.insert(out.end(), second.begin(), second.end());
        out.push_back(Make(TTok::Ident, "THEN"));
        out.push_back(Make(TTok::Ident, "NULL"));
        out.push_back(Make(TTok::Ident, "ELSE"));
        out.push_back(Make(TTok::Num, all ? "1" : "0"));
        out.push_back(Make(TTok::Ident, "END"));
        out.push_back(Make(TTok::Op, ")", ""));
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(begin), t.begin() + static_cast<std::ptrdiff_t>(close + 1));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(begin), out.begin(), out.end());
        i = begin + 1;
    }
}

} // namespace jetsql
