// The nesting the file's parser takes, kept for what the statement nests itself. SQLite's parser
// holds a few hundred places of its stack for an expression: a group takes one a level, a call two
// or three a level in its first argument and five in a later one (SQLite alone refuses IIf nested
// 20 deep in its third argument, and calls in their first argument 35 deep). The last of the
// passes for the file:
//   - a group round a call that is a whole argument of a call loses its parentheses, which the
//     arithmetic left where an operator stood in parentheses:
//       orv_mul((orv_add(a, 1)), 2)  ->  orv_mul(orv_add(a, 1), 2)
//   - IIf nested in a branch of IIf is one CASE, a WHEN for each IIf, which SQLite reads without
//     nesting (its iif is that CASE):
//       iif(c1, a, iif(c2, b, d))  ->  CASE WHEN c1 THEN a WHEN c2 THEN b ELSE d END
//       iif(c1, iif(c2, a, b), d)  ->  CASE WHEN (c1) IS NOT TRUE THEN d WHEN c2 THEN a ELSE b END
//     (IS NOT TRUE takes a Null condition as IIf does, for the branch that is not true.)
// A result column without an alias keeps the name the engine gave its text before.
#include "db/JetSqlRuns.h"

#include "rtl/StrUtils.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace jetsql {
namespace {

class TNestingPass {
public:
    explicit TNestingPass(const TTokens& t) : T(t), Match(MatchingParens(t)) {}

    TTokens Run() {
        // The names of result columns whose text changes, each put after the column's last token.
        for (size_t s = 0; s < T.size(); ++s) {
            if (!Is(T[s], "SELECT")) continue;
            for (const auto& [b, e] : SelectItems(T, s))
                if (e > b && !ItemHasAlias(T, b, e) && Changes(b, e)) Names.push_back({e, Join(T, b, e)});
        }
        std::sort(Names.begin(), Names.end());
        Out.reserve(T.size() + 2 * Names.size());
        Emit(0, T.size());
        NamesUpTo(T.size());
        return std::move(Out);
    }

private:
    void NamesUpTo(size_t i) {
        for (; NextName < Names.size() && Names[NextName].first <= i; ++NextName) {
            Out.push_back(Make(TTok::Ident, "AS"));
            Out.push_back(Make(TTok::QIdent, DoubleQuoted(Names[NextName].second)));
        }
    }

    // Whether [b, e) holds an IIf in an IIf's branch or a grouped call as a call's argument.
    bool Changes(size_t b, size_t e) const {
        for (size_t i = b; i < e; ++i) {
            if (!Call(i) || Match[i + 1] >= e) continue;
            const auto args = ItemRanges(T, i + 2, Match[i + 1]);
            for (const auto& [ab, ae] : args)
                if (Grouped(ab, ae)) return true;
            size_t at = 0;
            if (Iif(i, e) && (IifAt(args[1], at) || IifAt(args[2], at))) return true;
        }
        return false;
    }

    // A call of a function opens at i: a name (no keyword, not after ".") and "(".
    bool Call(size_t i) const {
        return T[i].Kind == TTok::Ident && !IsKeyword(T[i]) && i + 1 < T.size() && IsMark(T[i + 1], '(') &&
               Match[i + 1] < T.size() && !(i > 0 && IsMark(T[i - 1], '.'));
    }

    bool Iif(size_t i, size_t e) const {
        return Call(i) && Is(T[i], "iif") && Match[i + 1] < e && ItemRanges(T, i + 2, Match[i + 1]).size() == 3;
    }

    // [b, e) in parentheses round one call: (f(...)), ((f(...))).
    bool Grouped(size_t b, size_t e) const {
        if (e < b + 4 || !IsMark(T[b], '(') || Match[b] != e - 1) return false;
        const auto [ib, ie] = Inner(b, e);
        return Call(ib) && Match[ib + 1] == ie - 1;
    }

    // [b, e) without the parentheses round all of it.
    std::pair<size_t, size_t> Inner(size_t b, size_t e) const {
        while (e > b + 2 && IsMark(T[b], '(') && Match[b] == e - 1 && !Is(T[b + 1], "SELECT")) {
            ++b;
            --e;
        }
        return {b, e};
    }

    // Whether [b, e) is an IIf, within parentheses or not, which opens at `at`.
    bool IifAt(std::pair<size_t, size_t> r, size_t& at) const {
        const auto [b, e] = Inner(r.first, r.second);
        at = b;
        return b < e && Iif(b, e) && Match[b + 1] == e - 1;
    }

    void Emit(size_t b, size_t e) {
        for (size_t i = b; i < e;) {
            NamesUpTo(i);
            if (!Call(i) || Match[i + 1] >= e) {
                Out.push_back(T[i++]);
                continue;
            }
            const size_t close = Match[i + 1];
            const auto args = ItemRanges(T, i + 2, close);
            size_t inner = 0;
            if (Iif(i, e) && (IifAt(args[1], inner) || IifAt(args[2], inner)))
                Case(i, args);
            else {
                Out.push_back(T[i]);
                Out.push_back(T[i + 1]);
                for (size_t k = 0; k < args.size(); ++k) {
                    if (k > 0) Out.push_back(T[args[k].first - 1]); // its ","
                    Argument(args[k].first, args[k].second);
                }
                Out.push_back(T[close]);
            }
            i = close + 1;
        }
    }

    // An argument, a call in parentheses without them.
    void Argument(size_t b, size_t e) {
        if (!Grouped(b, e)) return Emit(b, e);
        const auto [ib, ie] = Inner(b, e);
        const size_t first = Out.size();
        Emit(ib, ie);
        if (first < Out.size()) Out[first].Lead = T[b].Lead;
    }

    // The IIf at i with its IIfs in branches as one CASE.
    void Case(size_t i, std::vector<std::pair<size_t, size_t>> args) {
        Out.push_back(Make(TTok::Ident, "CASE", T[i].Lead));
        for (;;) {
            size_t inner = 0;
            if (IifAt(args[2], inner)) {
                Part("WHEN", args[0]);
                Part("THEN", args[1]);
            } else if (IifAt(args[1], inner)) {
                Out.push_back(Make(TTok::Ident, "WHEN"));
                Out.push_back(Make(TTok::Op, "("));
                const size_t first = Out.size();
                Emit(args[0].first, args[0].second);
                if (first < Out.size()) Out[first].Lead.clear();
                Out.push_back(Make(TTok::Op, ")", ""));
                Out.push_back(Make(TTok::Ident, "IS"));
                Out.push_back(Make(TTok::Ident, "NOT"));
                Out.push_back(Make(TTok::Ident, "TRUE"));
                Part("THEN", args[2]);
            } else {
                Part("WHEN", args[0]);
                Part("THEN", args[1]);
                Part("ELSE", args[2]);
                break;
            }
            args = ItemRanges(T, inner + 2, Match[inner + 1]);
        }
        Out.push_back(Make(TTok::Ident, "END"));
    }

    void Part(const char* word, std::pair<size_t, size_t> r) {
        Out.push_back(Make(TTok::Ident, word));
        const size_t first = Out.size();
        Emit(r.first, r.second);
        if (first < Out.size()) Out[first].Lead = " ";
    }

    const TTokens& T;
    const std::vector<size_t> Match;
    TTokens Out;
    std::vector<std::pair<size_t, String>> Names; // (the column's end, its name)
    size_t NextName = 0;
};

} // namespace

void KeepNestingShallow(TTokens& t) {
    bool any = false;
    for (size_t i = 0; i + 1 < t.size() && !any; ++i)
        any = t[i].Kind == TTok::Ident && IsMark(t[i + 1], '(');
    if (!any) return;
    t = TNestingPass(t).Run();
}

} // namespace jetsql
