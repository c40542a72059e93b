// The last passes of the Jet translation for an engine whose dialect differs from SQLite's
// (db/SqlDialect.h): the statement, rewritten by the common passes into SQLite's form, is given
// the engine's spelling. Its result columns are named first, while their text is still the one
// SQLite names them by.
#include "db/JetSqlRuns.h"
#include "db/JetSqlTokens.h"

#include "db/SqlDialect.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace jetsql {
namespace {

// A word that makes a truth of what stands beside it (asked about every token of a value).
bool IsTruthWord(const TToken& t) {
    static const TWordSet words{"IS", "LIKE", "ILIKE", "GLOB", "IN", "BETWEEN", "EXISTS", "NOT", "AND", "OR"};
    return words.Has(t);
}

bool IsComparison(const TToken& t) {
    if (t.Kind != TTok::Op) return false;
    for (const char* o : {"=", "<>", "<", ">", "<=", ">=", "!=", "=="})
        if (IsOp(t, o)) return true;
    return false;
}

bool IsName(const TToken& t) {
    return t.Kind == TTok::QIdent || (t.Kind == TTok::Ident && !IsKeyword(t));
}

// The pass that makes conditions and written truths explicit (RewriteTruth). It copies the tokens
// once, each into the output in order: every part reads the groups it steps over from one table of
// matching parentheses, so the pass takes time in proportion to the statement's length however
// deeply its calls nest.
class TTruthWalk {
public:
    TTruthWalk(const TTokens& t, TTokens& out) : T(t), Out(out), Match(MatchingParens(T)) {
        Out.reserve(T.size() + T.size() / 8 + 16);
    }

    // Copies [b, e), with the conditions it holds (WHERE, HAVING, ON, WHEN, NOT) and the values it
    // writes (SET, VALUES) made explicit.
    void Walk(size_t b, size_t e) {
        const bool createsIndex = !T.empty() && Is(T[0], "CREATE");
        size_t i = b;
        while (i < e) {
            const TToken& tok = T[i];
            if (Is(tok, "WHERE") || Is(tok, "HAVING") || Is(tok, "WHEN") || (Is(tok, "ON") && !createsIndex)) {
                Out.push_back(tok);
                const size_t end = ConditionEnd(i, i + 1, e);
                Condition(i + 1, end);
                i = end;
                continue;
            }
            // IS NOT, NOT NULL of a column's declaration: no condition.
            if (Is(tok, "NOT") && !(i > 0 && Is(T[i - 1], "IS")) && !(i + 1 < e && Is(T[i + 1], "NULL"))) {
                const size_t end = ValueEnd(i + 1, e);
                Operand(i, end);
                i = end;
                continue;
            }
            // IIf's first argument is a condition, as WHERE's is: IIf(F_flag Or F_n > 0, ...); so is
            // the truth a Yes or No is made of, orv_yesno(F_n > 5 Or F_flag).
            if ((Is(tok, "iif") || Is(tok, "orv_yesno")) && i + 1 < e && IsOp(T[i + 1], "(")) {
                const size_t close = CloseOf(i + 1, e);
                Out.push_back(tok);
                Out.push_back(T[i + 1]);
                bool first = true;
                Items(i + 2, close, [this, &first](size_t ib, size_t ie) {
                    const bool condition = first && YieldsTruth(ib, ie);
                    first = false;
                    if (condition)
                        Condition(ib, ie);
                    else
                        Walk(ib, ie);
                });
                if (IsOp(T[close], ")")) Out.push_back(T[close]);
                i = close + 1;
                continue;
            }
            if (IsOp(tok, "(")) {
                const size_t close = CloseOf(i, e);
                Out.push_back(tok);
                Walk(i + 1, close);
                if (close > i && IsOp(T[close], ")")) Out.push_back(T[close]);
                i = close + 1;
                continue;
            }
            if (Is(tok, "SET") && !T.empty() && Is(T[0], "UPDATE")) {
                Out.push_back(tok);
                size_t end = i + 1;
                for (int depth = 0; end < e; ++end) {
                    if (IsOp(T[end], "(") && Match[end] < e) {
                        end = Match[end];
                        continue;
                    }
                    if (IsOp(T[end], "(")) ++depth;
                    if (IsOp(T[end], ")")) --depth;
                    if (depth == 0 && Is(T[end], "WHERE")) break;
                }
                Items(i + 1, end, [this](size_t ib, size_t ie) {
                    size_t eq = ib;
                    while (eq < ie && !IsOp(T[eq], "="))
                        ++eq;
                    if (eq == ie) return Walk(ib, ie);
                    Out.insert(Out.end(), T.begin() + static_cast<std::ptrdiff_t>(ib),
                               T.begin() + static_cast<std::ptrdiff_t>(eq + 1));
                    Value(eq + 1, ie);
                });
                i = end;
                continue;
            }
            if (Is(tok, "VALUES")) {
                Out.push_back(tok);
                ++i;
                while (i < e && IsOp(T[i], "(")) {
                    const size_t close = CloseOf(i, e);
                    Out.push_back(T[i]);
                    Items(i + 1, close, [this](size_t ib, size_t ie) { Value(ib, ie); });
                    Out.push_back(T[close]);
                    i = close + 1;
                    if (i < e && IsOp(T[i], ",")) Out.push_back(T[i++]);
                }
                continue;
            }
            Out.push_back(tok);
            ++i;
        }
    }

private:
    // The ")" closing the "(" at open, at most end - 1.
    size_t CloseOf(size_t open, size_t end) const { return std::min(Match[open], end - 1); }

    // [b, e) is one parenthesised group that is not a subquery.
    bool Parenthesised(size_t b, size_t e) const {
        return e - b >= 2 && IsOp(T[b], "(") && Match[b] == e - 1 && !Is(T[b + 1], "SELECT");
    }

    // The next place to look at after i on the level of [b, e): past the group that opens at i when
    // it closes before e; depth counts the parentheses open otherwise (a group that reaches past e,
    // a ")" whose "(" lies before b).
    size_t Next(size_t i, size_t e, int& depth) const {
        if (IsOp(T[i], "(")) {
            if (Match[i] < e) return Match[i] + 1;
            ++depth;
        } else if (IsOp(T[i], ")"))
            --depth;
        return i + 1;
    }

    // Whether [b, e) yields a truth at its own level: a comparison, IS, LIKE, IN, BETWEEN, EXISTS,
    // or a truth combined by NOT, AND and OR.
    bool YieldsTruth(size_t b, size_t e) const {
        while (Parenthesised(b, e)) {
            ++b;
            --e;
        }
        int depth = 0;
        for (size_t i = b; i < e; i = Next(i, e, depth)) {
            if (depth != 0 || (IsOp(T[i], "(") && Match[i] < e)) continue;
            if (IsComparison(T[i])) return true;
            if (IsTruthWord(T[i])) return true;
        }
        return false;
    }

    // The end of the condition that starts at b after the word at `word` (WHERE, HAVING, ON, WHEN).
    size_t ConditionEnd(size_t word, size_t b, size_t e) const {
        static const TWordSet afterWhere{"GROUP",  "ORDER", "HAVING", "UNION",  "INTERSECT",
                                         "EXCEPT", "LIMIT", "FETCH",  "OFFSET", "WINDOW"};
        static const TWordSet afterOn{"JOIN",  "LEFT",  "RIGHT", "INNER",  "CROSS", "FULL",
                                      "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "LIMIT"};
        const bool on = Is(T[word], "ON"), when = Is(T[word], "WHEN");
        int depth = 0;
        for (size_t i = b; i < e; i = Next(i, e, depth)) {
            if (IsOp(T[i], ")") && depth == 0) return i;
            if (depth != 0 || IsOp(T[i], "(")) continue;
            if (IsOp(T[i], ";")) return i;
            if (when) {
                if (Is(T[i], "THEN")) return i;
                continue;
            }
            if (on && IsOp(T[i], ",")) return i;
            if ((on ? afterOn : afterWhere).Has(T[i])) return i;
        }
        return e;
    }

    // The end of a value that starts at b: a "," or ")" of its level, or a word that ends a value.
    size_t ValueEnd(size_t b, size_t e) const {
        static const TWordSet ends{"FROM", "AS",  "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "THEN",
                                   "ELSE", "END", "WHEN",  "LIMIT", "INTO",  "AND",    "OR",    "ON"};
        int depth = 0;
        for (size_t i = b; i < e; i = Next(i, e, depth)) {
            if (IsOp(T[i], ")") && depth == 0) return i;
            if (depth != 0 || IsOp(T[i], "(")) continue;
            if (IsOp(T[i], ",") || IsOp(T[i], ";")) return i;
            if (ends.Has(T[i])) return i;
        }
        return e;
    }

    // One operand of AND/OR in a condition: NOTs, then a truth, a group, or a number taken as one.
    void Operand(size_t b, size_t e) {
        while (b < e && Is(T[b], "NOT"))
            Out.push_back(T[b++]);
        if (b == e) return;
        if (Parenthesised(b, e)) {
            Out.push_back(T[b]);
            Condition(b + 1, e - 1);
            Out.push_back(T[e - 1]);
            return;
        }
        if (YieldsTruth(b, e)) return Walk(b, e);
        // A yes/no or other number: true when it is not 0, as Jet takes it. (The value's first
        // token comes out with the blanks of T[b], which go before the parenthesis.)
        Out.push_back(Make(TTok::Op, "(", T[b].Lead));
        const size_t first = Out.size();
        Walk(b, e);
        Out[first].Lead.clear();
        Out.push_back(Make(TTok::Op, "<>"));
        Out.push_back(Make(TTok::Num, "0"));
        Out.push_back(Make(TTok::Op, ")", ""));
    }

    // A condition: its operands of AND and OR (the AND of BETWEEN is none).
    void Condition(size_t b, size_t e) {
        size_t start = b;
        int depth = 0;
        bool between = false;
        for (size_t i = b; i <= e;) {
            const bool last = i == e;
            if (!last && depth == 0 && Is(T[i], "BETWEEN")) between = true;
            const bool joins = !last && depth == 0 && (Is(T[i], "OR") || (Is(T[i], "AND") && !between));
            if (!last && depth == 0 && Is(T[i], "AND") && between) between = false;
            if (last || joins) {
                Operand(start, i);
                if (joins) Out.push_back(T[i]);
                start = i + 1;
                if (last) break;
                ++i;
                continue;
            }
            i = Next(i, e, depth);
        }
    }

    // A value written into a column: a truth becomes the number SQLite writes for it (1 or 0; the
    // column rules of a yes/no column make 1 Jet's -1).
    void Value(size_t b, size_t e) {
        if (b == e || !YieldsTruth(b, e)) return Walk(b, e);
        Out.push_back(Make(TTok::Op, "(", T[b].Lead));
        const size_t first = Out.size();
        Condition(b, e);
        if (first < Out.size()) Out[first].Lead.clear();
        Out.push_back(Make(TTok::Op, ")", ""));
        Out.push_back(Make(TTok::Op, "::int", ""));
    }

    // The items of a list [b, e) separated by "," at its level, each through f, the "," between.
    template <typename F>
    void Items(size_t b, size_t e, F f) {
        size_t start = b;
        int depth = 0;
        for (size_t i = b; i <= e;) {
            if (i == e || (depth == 0 && IsOp(T[i], ","))) {
                f(start, i);
                if (i == e) break;
                Out.push_back(T[i]);
                start = ++i;
                continue;
            }
            i = Next(i, e, depth);
        }
    }

    const TTokens& T;
    TTokens& Out;
    std::vector<size_t> Match; // the index of the parenthesis that matches each, T.size() for none
};

// The items of the statement's outer SELECT list (its first, in a union).
std::vector<std::pair<size_t, size_t>> OuterItems(const TTokens& t) {
    if (t.empty() || !Is(t[0], "SELECT")) return {};
    return SelectItems(t, 0);
}

TToken AliasToken(const String& name, const String& lead) {
    TToken alias = Make(TTok::QIdent, DoubleQuoted(name), lead);
    alias.KeepCase = true;
    return alias;
}

} // namespace

namespace {

// The function that brings a value written into a column of the kind into the column's form, as
// the file's column rules do: a date as the file reads one (orv_datenorm), an amount rounded to
// the ten-thousandth as CCur rounds it (orv_money); nullptr for other kinds.
const char* NormalizerOf(TJetColumnKind kind) {
    switch (kind) {
    case TJetColumnKind::DateTime:
    case TJetColumnKind::Date:
    case TJetColumnKind::Time:
        return "orv_datenorm";
    case TJetColumnKind::Currency:
        return "orv_money";
    default:
        return nullptr;
    }
}

// The value t[b, e) as fn(value), unless it is Null, or a date literal for a date.
void WrapValue(TTokens& t, size_t b, size_t e, const char* fn) {
    if (b >= e || (e - b == 1 && (Is(t[b], "NULL") || (t[b].Kind == TTok::Date && String(fn) == "orv_datenorm"))))
        return;
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(e), Make(TTok::Op, ")", ""));
    const String lead = t[b].Lead;
    t[b].Lead.clear();
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(b), {Make(TTok::Ident, fn, lead), Make(TTok::Op, "(", "")});
}


} // namespace

// INSERT INTO t (columns) VALUES (...) or SELECT ..., and UPDATE t SET column = value: the values
// of date and money columns go through their column's normalizer, so that the server stores what
// the file's column rules store (its own casts would read a date its own way and round an amount
// from the double's 15 digits, a half away from zero: 12.34565 as 12.3457).
void NormalizeWrittenValues(TTokens& t, const TJetColumnKindOf& columnKind) {
    if (t.size() > 4 && Is(t[0], "INSERT") && Is(t[1], "INTO") && IsName(t[2]) && IsOp(t[3], "(")) {
        const String table = Unquoted(t[2]);
        const size_t close = MatchParen(t, 3);
        if (close + 2 >= t.size()) return;
        std::vector<const char*> normalizers;
        bool any = false;
        for (const auto& [b, e] : ItemRanges(t, 4, close)) {
            normalizers.push_back(e == b + 1 && IsName(t[b]) ? NormalizerOf(columnKind(table, Unquoted(t[b]))) : nullptr);
            any = any || normalizers.back();
        }
        if (!any) return;
        if (Is(t[close + 1], "SELECT")) {
            // Each item stands for its column, unless a "*" stands for several.
            const auto items = SelectItems(t, close + 1);
            for (const auto& [b, e] : items)
                if (e > b && IsOp(t[e - 1], "*")) return;
            for (size_t k = std::min(items.size(), normalizers.size()); k-- > 0;) {
                if (!normalizers[k]) continue;
                // The expression without its alias.
                const auto [b, e] = items[k];
                const size_t end = e - b >= 3 && Is(t[e - 2], "AS") ? e - 2
                                   : e - b >= 2 && IsName(t[e - 1]) && EndsOperand(t[e - 2]) ? e - 1
                                                                                              : e;
                WrapValue(t, b, end, normalizers[k]);
            }
            return;
        }
        if (!Is(t[close + 1], "VALUES")) return;
        // Each row of values, from the last, so that the places before stay.
        std::vector<size_t> rows;
        for (size_t i = close + 2; i < t.size(); ++i)
            if (IsOp(t[i], "(") && (IsOp(t[i - 1], ",") || Is(t[i - 1], "VALUES"))) {
                rows.push_back(i);
                i = MatchParen(t, i);
            }
        for (size_t r = rows.size(); r-- > 0;) {
            const auto items = ItemRanges(t, rows[r] + 1, MatchParen(t, rows[r]));
            for (size_t k = std::min(items.size(), normalizers.size()); k-- > 0;)
                if (normalizers[k]) WrapValue(t, items[k].first, items[k].second, normalizers[k]);
        }
        return;
    }
    if (t.size() > 3 && Is(t[0], "UPDATE") && IsName(t[1])) {
        const String table = Unquoted(t[1]);
        size_t set = 2;
        while (set < t.size() && !Is(t[set], "SET"))
            ++set;
        size_t end = set + 1;
        for (int depth = 0; end < t.size(); ++end) {
            if (IsOp(t[end], "(")) ++depth;
            if (IsOp(t[end], ")")) --depth;
            if (depth == 0 && Is(t[end], "WHERE")) break;
        }
        if (set >= t.size()) return;
        const auto items = ItemRanges(t, set + 1, end);
        for (size_t k = items.size(); k-- > 0;) {
            const auto [b, e] = items[k];
            if (e < b + 3 || !IsName(t[b]) || !IsOp(t[b + 1], "=")) continue;
            if (const char* fn = NormalizerOf(columnKind(table, Unquoted(t[b])))) WrapValue(t, b + 2, e, fn);
        }
    }
}

// The outer SELECT's result columns get the names SQLite gives them: an alias keeps its case, an
// expression is named by its text; a table's column is named by the engine after its declaration.
// Names in the ORDER BY and GROUP BY of the outer SELECT that stand for an alias name it so.
void NameResultColumns(TTokens& t) {
    std::vector<String> aliases;
    const auto items = OuterItems(t);
    for (size_t k = items.size(); k-- > 0;) {
        const size_t b = items[k].first, e = items[k].second;
        if (b == e) continue;
        if (e - b >= 3 && Is(t[e - 2], "AS") && IsName(t[e - 1])) {
            aliases.push_back(Unquoted(t[e - 1]));
            t[e - 1] = AliasToken(aliases.back(), t[e - 1].Lead);
            continue;
        }
        if (e - b >= 2 && IsName(t[e - 1]) && EndsOperand(t[e - 2]) && !IsOp(t[e - 2], ".")) {
            aliases.push_back(Unquoted(t[e - 1]));
            const String lead = t[e - 1].Lead;
            t[e - 1] = AliasToken(aliases.back(), " ");
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(e - 1), Make(TTok::Ident, "AS", lead));
            continue;
        }
        const bool column = (e - b == 1 && (IsName(t[b]) || IsOp(t[b], "*"))) ||
                            (e - b == 3 && IsName(t[b]) && IsOp(t[b + 1], ".") && (IsName(t[b + 2]) || IsOp(t[b + 2], "*")));
        if (column) continue;
        const String text = Join(t, b, e);
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(e), {Make(TTok::Ident, "AS"), AliasToken(text, " ")});
    }
    if (aliases.empty()) return;
    int depth = 0;
    bool ordering = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (IsOp(t[i], "(")) ++depth;
        if (IsOp(t[i], ")")) --depth;
        if (depth != 0) continue;
        if (Is(t[i], "ORDER") || Is(t[i], "GROUP")) ordering = true;
        if (Is(t[i], "FETCH") || Is(t[i], "LIMIT") || Is(t[i], "HAVING") || Is(t[i], "UNION")) ordering = false;
        if (!ordering || !IsName(t[i]) || t[i].KeepCase) continue;
        if ((i > 0 && IsOp(t[i - 1], ".")) || (i + 1 < t.size() && (IsOp(t[i + 1], ".") || IsOp(t[i + 1], "("))))
            continue;
        for (const String& alias : aliases)
            if (SameText(alias, Unquoted(t[i]))) t[i] = AliasToken(alias, t[i].Lead);
    }
}

namespace {

// [b, e) is one parenthesised group that is not a subquery.
bool Parenthesised(const TTokens& t, size_t b, size_t e) {
    return e - b >= 2 && IsOp(t[b], "(") && MatchParen(t, b) == e - 1 && !Is(t[b + 1], "SELECT");
}

} // namespace

bool YieldsTruth(const TTokens& t, size_t b, size_t e) {
    while (Parenthesised(t, b, e)) {
        ++b;
        --e;
    }
    int depth = 0;
    for (size_t i = b; i < e; ++i) {
        if (IsOp(t[i], "(")) ++depth;
        if (IsOp(t[i], ")")) --depth;
        if (depth != 0) continue;
        if (IsComparison(t[i])) return true;
        if (IsTruthWord(t[i])) return true;
    }
    return false;
}

// Numbers and yes/no columns taken as conditions are compared with 0, and truths written into
// columns become numbers: the server keeps truths and numbers apart.
void RewriteTruth(TTokens& t) {
    if (!t.empty() && (Is(t[0], "CREATE") || Is(t[0], "ALTER") || Is(t[0], "DROP"))) return;
    TTokens out;
    TTruthWalk(t, out).Walk(0, t.size());
    t = std::move(out);
}

namespace {

// A literal argument: a number (with a sign), a text or a date; Null apart.
bool IsLiteralArgument(const TTokens& t, size_t b, size_t e) {
    if (b < e && (IsOp(t[b], "-") || IsOp(t[b], "+")) && e - b == 2 && t[b + 1].Kind == TTok::Num) return true;
    return e - b == 1 && (t[b].Kind == TTok::Num || t[b].Kind == TTok::Str || t[b].Kind == TTok::Date);
}

// The calls of the program's functions in t[from, end) whose arguments are all literals (so the
// engine would work them out while it plans the statement, in a branch of a CASE too) get one of
// their literals as a subquery, (SELECT 0), which the planner leaves to the run: a branch IIf does
// not take raises no error of its own (IIf(F_n > 2, 1, 1 / 0)). The literal's type stays.
void DeferConstantCalls(TTokens& t, size_t from) {
    for (size_t i = t.size(); i-- > from;) {
        if (t[i].Kind != TTok::Ident || !StartsText("orv_", t[i].Text) || i + 1 >= t.size() || !IsOp(t[i + 1], "("))
            continue;
        const size_t close = MatchParen(t, i + 1);
        if (close >= t.size()) continue;
        const auto args = ItemRanges(t, i + 2, close);
        bool constant = !args.empty();
        std::pair<size_t, size_t> chosen{0, 0};
        for (const auto& [b, e] : args) {
            const bool null = e == b + 1 && Is(t[b], "NULL");
            constant = constant && (null || IsLiteralArgument(t, b, e));
            if (!null && chosen.first == chosen.second && IsLiteralArgument(t, b, e)) chosen = {b, e};
        }
        if (!constant || chosen.first == chosen.second) continue;
        const String lead = t[chosen.first].Lead;
        t[chosen.first].Lead.clear();
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(chosen.second), Make(TTok::Op, ")", ""));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(chosen.first),
                 {Make(TTok::Op, "(", lead), Make(TTok::Ident, "SELECT", "")});
        t[chosen.first + 2].Lead = " ";
    }
}

void Append(TTokens& out, const TTokens& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// [b, e) appended to out with each IIf in it written as a CASE (IifAsCase); match[i] is the index
// of the ")" that closes a "(" at i.
void AppendIifAsCase(const TTokens& t, size_t b, size_t e, const std::vector<size_t>& match, TTokens& out) {
    // A part of a call, its first token with the blanks given.
    const auto part = [&](std::pair<size_t, size_t> r, const char* lead) {
        const size_t first = out.size();
        AppendIifAsCase(t, r.first, r.second, match, out);
        if (out.size() > first) out[first].Lead = lead;
    };
    for (size_t i = b; i < e; ++i) {
        const bool call = Is(t[i], "iif") && i + 1 < e && IsOp(t[i + 1], "(") && match[i + 1] < e &&
                          !(i > 0 && IsOp(t[i - 1], "."));
        const auto args = call ? ItemRanges(t, i + 2, match[i + 1]) : std::vector<std::pair<size_t, size_t>>();
        if (args.size() != 3 || args[0].first == args[0].second) {
            out.push_back(t[i]);
            continue;
        }
        Append(out, {Make(TTok::Op, "(", t[i].Lead), Make(TTok::Ident, "CASE", ""), Make(TTok::Ident, "WHEN")});
        if (YieldsTruth(t, args[0].first, args[0].second)) {
            part(args[0], " ");
        } else {
            Append(out, {Make(TTok::Ident, "orv_truth"), Make(TTok::Op, "(", "")});
            part(args[0], "");
            out.push_back(Make(TTok::Op, ")", ""));
        }
        out.push_back(Make(TTok::Ident, "THEN"));
        const size_t then = out.size();
        part(args[1], " ");
        DeferConstantCalls(out, then);
        out.push_back(Make(TTok::Ident, "ELSE"));
        const size_t otherwise = out.size();
        part(args[2], " ");
        DeferConstantCalls(out, otherwise);
        Append(out, {Make(TTok::Ident, "END"), Make(TTok::Op, ")", "")});
        i = match[i + 1];
    }
}

} // namespace

// IIf(c, a, b) as (CASE WHEN c THEN a ELSE b END), after RewriteTruth made c a truth where it is a
// condition; a number, text or date as c is read as IIf reads it (orv_truth). Only the branch taken
// is worked out, as on the file, also where c is a constant once the parameters are bound
// (IIf(:p = 0, 0, 100 / :p) with 0 bound is 0) and where a branch is (DeferConstantCalls).
void IifAsCase(TTokens& t) {
    bool any = false;
    for (const TToken& tok : t)
        any = any || Is(tok, "iif");
    if (!any) return;
    std::vector<size_t> match(t.size(), t.size()), open;
    for (size_t i = 0; i < t.size(); ++i) {
        if (IsOp(t[i], "("))
            open.push_back(i);
        else if (IsOp(t[i], ")") && !open.empty()) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    TTokens out;
    out.reserve(t.size());
    AppendIifAsCase(t, 0, t.size(), match, out);
    t = std::move(out);
}

// x IN () selects nothing and x NOT IN () everything, as SQLite takes them.
void RewriteEmptyIn(TTokens& t) {
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (!Is(t[i], "IN") || !IsOp(t[i + 1], "(") || !IsOp(t[i + 2], ")")) continue;
        const bool negated = i > 0 && Is(t[i - 1], "NOT");
        const size_t from = negated ? i - 1 : i;
        const String lead = t[from].Lead;
        const TTokens any{Make(TTok::Op, negated ? "<>" : "=", lead), Make(TTok::Ident, negated ? "ALL" : "ANY"),
                          Make(TTok::Op, "("), Make(TTok::Str, "'{}'", ""), Make(TTok::Op, ")", "")};
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(i + 3));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(from), any.begin(), any.end());
    }
}

namespace {

// Whether the "," at i separates the tables of a FROM clause (not the arguments of a call, the
// items of a list or of an IN).
bool SeparatesTables(const TTokens& t, size_t comma) {
    int depth = 0;
    for (size_t k = comma; k-- > 0;) {
        if (IsOp(t[k], ")")) {
            ++depth;
        } else if (IsOp(t[k], "(")) {
            if (depth == 0) return false;
            --depth;
        } else if (depth == 0) {
            if (Is(t[k], "FROM")) return true;
            for (const char* w : {"SELECT", "WHERE", "SET", "VALUES", "BY", "HAVING"})
                if (Is(t[k], w)) return false;
        }
    }
    return false;
}

} // namespace

// A subquery in FROM or JOIN without a name of its own gets one ("orv$from1", ...).
void NameDerivedTables(TTokens& t) {
    int count = 0;
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (!(Is(t[i], "FROM") || Is(t[i], "JOIN") || (IsOp(t[i], ",") && SeparatesTables(t, i))) ||
            !IsOp(t[i + 1], "(") || !Is(t[i + 2], "SELECT"))
            continue;
        const size_t close = MatchParen(t, i + 1);
        if (close >= t.size()) continue;
        const size_t next = close + 1;
        if (next < t.size() && (Is(t[next], "AS") || IsName(t[next]))) continue;
        TToken alias = Make(TTok::QIdent, DoubleQuoted("orv$from" + std::to_string(++count)));
        alias.KeepCase = true;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(next), {Make(TTok::Ident, "AS"), alias});
    }
}

// orv_concat(a, b, c, ...) as orv_concat(orv_concat(a, b), c) ...: the same text (a Null part
// counts as "" unless every part is Null, which nests alike).
void NestConcat(TTokens& t) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!Is(t[i], "orv_concat") || !IsOp(t[i + 1], "(")) continue;
        const size_t close = MatchParen(t, i + 1);
        if (close >= t.size()) continue;
        std::vector<size_t> commas;
        int depth = 0;
        for (size_t k = i + 2; k < close; ++k) {
            if (IsOp(t[k], "(")) ++depth;
            if (IsOp(t[k], ")")) --depth;
            if (depth == 0 && IsOp(t[k], ",")) commas.push_back(k);
        }
        // Each comma after the first closes the call so far and opens one more around it.
        for (size_t n = commas.size(); n-- > 1;)
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(commas[n]), Make(TTok::Op, ")", ""));
        for (size_t n = 1; n < commas.size(); ++n) {
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(i + 2), Make(TTok::Op, "(", ""));
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(i + 2), Make(TTok::Ident, "orv_concat", ""));
        }
    }
}

// Each ORDER BY key says where Null goes, as the file sorts it: lowest.
void RewriteNullOrder(TTokens& t) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!Is(t[i], "ORDER") || !Is(t[i + 1], "BY")) continue;
        size_t start = i + 2;
        int depth = 0;
        for (size_t k = start; k <= t.size(); ++k) {
            bool end = k == t.size();
            if (!end) {
                if (IsOp(t[k], "(")) ++depth;
                if (IsOp(t[k], ")") && --depth < 0) end = true;
                if (depth == 0 && (Is(t[k], "LIMIT") || Is(t[k], "FETCH") || Is(t[k], "OFFSET") ||
                                   Is(t[k], "UNION") || IsOp(t[k], ";")))
                    end = true;
            }
            if (!end && !(depth == 0 && IsOp(t[k], ","))) continue;
            if (k > start && !Is(t[k - 1], "FIRST") && !Is(t[k - 1], "LAST")) {
                const bool descending = Is(t[k - 1], "DESC");
                t.insert(t.begin() + static_cast<std::ptrdiff_t>(k),
                         {Make(TTok::Ident, "NULLS"), Make(TTok::Ident, descending ? "LAST" : "FIRST")});
                k += 2;
            }
            if (end) break;
            start = k + 1;
        }
    }
}

namespace {

// A GLOB pattern as a POSIX regular expression of the whole text.
String GlobAsRegex(const String& glob) {
    String regex = "^";
    bool inSet = false;
    for (size_t i = 0; i < glob.size(); ++i) {
        const char c = glob[i];
        if (inSet) {
            regex += c;
            if (c == ']') inSet = false;
            continue;
        }
        if (c == '*')
            regex += ".*";
        else if (c == '?')
            regex += ".";
        else if (c == '[') {
            regex += c;
            inSet = true;
            // A "]" first in the set is one of its characters.
            if (i + 1 < glob.size() && glob[i + 1] == '^') regex += glob[++i];
            if (i + 1 < glob.size() && glob[i + 1] == ']') regex += glob[++i];
        } else if (String(".^$+(){}|\\").find(c) != String::npos) {
            regex += '\\';
            regex += c;
        } else
            regex += c;
    }
    return regex + "$";
}

} // namespace

// Each token in the dialect's spelling: literals, parameters, names, LIKE and the text functions.
void SpellTokens(TTokens& t, const TSqlDialect& dialect) {
    for (size_t i = 0; i < t.size(); ++i) {
        // A sign + (SQLite's way of keeping an index out of a term) is no operator on a text.
        if (IsOp(t[i], "+") && (i == 0 || !EndsOperand(t[i - 1])) && i + 1 < t.size()) {
            t[i + 1].Lead = t[i].Lead;
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
            continue;
        }
        // x GLOB 'pattern': the pattern as a regular expression, matched with regard to case.
        if (Is(t[i], "GLOB") && i + 1 < t.size() && t[i + 1].Kind == TTok::Str) {
            t[i].Text = "~";
            t[i + 1].Text = QuotedStr(GlobAsRegex(AnsiDequotedStr(t[i + 1].Text, '\'')));
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), Make(TTok::Op, "::text", ""));
            ++i;
            continue;
        }
        TToken& tok = t[i];
        switch (tok.Kind) {
        case TTok::Date:
            // A time alone is that time of Jet's day 0.
            if (*dialect.DateLiteralPrefix && tok.Text.find('-') == String::npos)
                tok.Text = "'1899-12-30 " + tok.Text.substr(1);
            tok.Text = dialect.DateLiteralPrefix + tok.Text;
            break;
        case TTok::Num:
            if (tok.Text.find_first_of(".eE") != String::npos) tok.Text += dialect.DoubleLiteralSuffix;
            break;
        case TTok::Op:
            if (tok.Text.size() > 1 && tok.Text[0] == '?' && std::isdigit(static_cast<unsigned char>(tok.Text[1])))
                tok.Text = dialect.ParamPrefix + tok.Text.substr(1);
            break;
        case TTok::QIdent:
            if (dialect.FoldsNames && !tok.KeepCase) tok.Text = LowerCase(tok.Text);
            break;
        case TTok::Ident: {
            if (Is(tok, "LIKE") && *dialect.LikeOperator) {
                tok.Text = dialect.LikeOperator;
                size_t end = i + 1;
                try {
                    end = RightOperand(t, i, 1);
                } catch (const EJetSqlError&) {
                    break;
                }
                if (*dialect.LikeEscape && (end >= t.size() || !Is(t[end], "ESCAPE")))
                    t.insert(t.begin() + static_cast<std::ptrdiff_t>(end), Make(TTok::Ident, dialect.LikeEscape));
                break;
            }
            const bool call = i + 1 < t.size() && IsOp(t[i + 1], "(") && !(i > 0 && IsOp(t[i - 1], "."));
            if (!call || !*dialect.NoCaseTextCast) break;
            bool textFunction = false;
            for (const char* f : {"trim", "ltrim", "rtrim", "upper", "lower"})
                textFunction = textFunction || Is(tok, f);
            if (!textFunction) break;
            const size_t close = MatchParen(t, i + 1);
            if (close < t.size())
                t.insert(t.begin() + static_cast<std::ptrdiff_t>(close + 1),
                         Make(TTok::Op, dialect.NoCaseTextCast, ""));
            break;
        }
        case TTok::Str:
            if (dialect.EscapedBackslashTexts && tok.Text.find('\\') != String::npos)
                tok.Text = dialect.TextLiteral(AnsiDequotedStr(tok.Text, '\''));
            break;
        case TTok::Param:
            break;
        }
    }
}

} // namespace jetsql
