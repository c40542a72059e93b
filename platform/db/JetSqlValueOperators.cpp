// Jet's Not, And, Or and sign where they take values, and truths where a value is taken, given
// Jet's answers on both engines:
//
//   Not x (x a value: a number, Yes/No, a text that reads as a number)
//                                  -> orv_not(x): the bits of x as a Long turned over (Not 0 is
//                                     -1, Not 5 is -6), where the engines would answer 1 and 0
//   a And b, a Or b (a value among the operands)
//                                  -> orv_and(a, b), orv_or(a, b) on the bits (5 Or 3 is 7), a truth
//                                     among them as Jet's Yes or No (-1, 0); Null And 0 is 0, Null Or
//                                     -1 is -1, other Nulls give Null. Operators of truths alone stay
//                                     the engines' (a condition keeps its indexes).
//   -x (x no number, no money or double column)
//                                  -> orv_neg(x): a text that reads as a number negated, any other
//                                     text or a date a type mismatch, whole numbers to 64 bits but
//                                     the least Long (-F_n of a LONG at -2147483648 is Jet's
//                                     "Overflow" on both engines); - -x, -(-(x)) two calls at most
//   a truth as a function's argument (all but IIf's condition: IIf's branches too), a selected
//   value or a group compared with another value
//                                  -> orv_yesno(truth): Jet's Yes or No, -1 or 0 (the file gave 1,
//                                     the server a truth no function took: IIf(F_k = 0, False,
//                                     10 / F_k > 1))
//
// A result column without an alias keeps the name the expression gave it.
#include "db/JetSqlRuns.h"
#include "db/JetSqlTokens.h"

#include "rtl/StrUtils.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jetsql {
namespace {

bool IsAnyOf(const TToken& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (Is(t, w)) return true;
    return false;
}

void AppendTokens(TTokens& out, TTokens::const_iterator b, TTokens::const_iterator e) {
    out.insert(out.end(), b, e);
}

// name( tokens ), the first token of the call with the blanks of the tokens' first.
TTokens Called(const char* name, TTokens args) {
    TTokens call{Make(TTok::Ident, name, args.empty() ? String(" ") : args.front().Lead), Make(TTok::Op, "(", "")};
    if (!args.empty()) args.front().Lead.clear();
    AppendTokens(call, args.begin(), args.end());
    call.push_back(Make(TTok::Op, ")", ""));
    return call;
}

// ---- Not -----------------------------------------------------------------------------------------

// The end of the operand of the Not at i: the And, Or or word that ends a value at its level (the
// And of a Between inside it excepted).
size_t NotOperandEnd(const TTokens& t, size_t i) {
    int depth = 0;
    bool between = false;
    for (size_t j = i + 1; j < t.size(); ++j) {
        if (IsOp(t[j], "(")) ++depth;
        if (IsOp(t[j], ")") && --depth < 0) return j;
        if (depth != 0) continue;
        if (IsOp(t[j], ",") || IsOp(t[j], ";")) return j;
        if (Is(t[j], "BETWEEN")) between = true;
        if (Is(t[j], "AND") && between) {
            between = false;
            continue;
        }
        static const TWordSet ends{"AND",   "OR",    "XOR",    "EQV",   "IMP",   "FROM",  "AS",
                                   "WHERE", "GROUP", "ORDER",  "HAVING", "UNION", "THEN",  "ELSE",
                                   "END",   "WHEN",  "LIMIT",  "INTO",  "ON",    "JOIN"};
        if (ends.Has(t[j])) return j;
    }
    return t.size();
}

// Not of a value as orv_not, the innermost first.
void RewriteNotOfValues(TTokens& t) {
    for (size_t i = t.size(); i-- > 0;) {
        if (!Is(t[i], "NOT") || (i > 0 && (EndsOperand(t[i - 1]) || Is(t[i - 1], "IS")))) continue;
        const size_t end = NotOperandEnd(t, i);
        if (end == i + 1 || YieldsTruth(t, i + 1, end)) continue;
        TTokens operand(t.begin() + static_cast<std::ptrdiff_t>(i + 1), t.begin() + static_cast<std::ptrdiff_t>(end));
        TTokens call = Called("orv_not", std::move(operand));
        call.front().Lead = t[i].Lead;
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), call.begin(), call.end());
    }
}

// ---- And and Or ----------------------------------------------------------------------------------

// Words that end an expression at its level: a clause, a part of a CASE or of a join.
bool EndsExpression(const TTokens& t, size_t i) {
    if (IsOp(t[i], ",") || IsOp(t[i], ";")) return true;
    if ((Is(t[i], "LEFT") || Is(t[i], "RIGHT")) && i + 1 < t.size() && IsOp(t[i + 1], "(")) return false;
    // (Asked about every token of a statement: one look-up in a set.)
    static const TWordSet ends{"SELECT", "FROM",  "WHERE",  "GROUP",  "ORDER",  "BY",        "HAVING", "UNION",
                               "THEN",   "ELSE",  "WHEN",   "AS",     "ON",     "JOIN",      "INNER",  "LEFT",
                               "RIGHT",  "OUTER", "CROSS",  "LIMIT",  "OFFSET", "FETCH",     "INTO",   "SET",
                               "VALUES", "TOP",   "INSERT", "UPDATE", "DELETE", "DISTINCT",  "INTERSECT",
                               "EXCEPT", "DISTINCTROW"};
    return ends.Has(t[i]);
}

// The END of the CASE at i (its own, past the CASEs within it), or t.size().
size_t CaseEnd(const TTokens& t, size_t i) {
    int cases = 0;
    for (size_t j = i; j < t.size(); ++j) {
        if (Is(t[j], "CASE")) ++cases;
        if (Is(t[j], "END") && --cases == 0) return j;
    }
    return t.size();
}

// Whether the token at i joins operands of And and Or at its level (not the And of a Between).
bool IsJoiner(const TToken& t) {
    return Is(t, "AND") || Is(t, "OR");
}

// The pass over And, Or and Not, from the innermost groups out. A condition (after WHERE, HAVING,
// ON, WHEN, IIf's first argument, and a group that is a whole operand of a condition's And or Or)
// keeps the engines' AND and OR, which give Jet's answer there as long as no two values meet in
// one And (1 And 2 is 0); those values go into one orv_and, tested as a condition is. Elsewhere
// an And or Or with a value among its operands is Jet's on the bits.
class TLogicPass {
public:
    explicit TLogicPass(const TTokens& t) : T(t), Match(MatchingParens(t)) { Out.reserve(t.size() + 16); }

    TTokens Made() {
        Range(0, T.size(), false);
        return std::move(Out);
    }

private:
    // [b, e) onto Out, its first expression a condition or not, each group within it made too.
    void Range(size_t b, size_t e, bool condition) {
        // In an UPDATE's SET list the "=" after each column assigns: what follows is the value.
        bool inSet = false;
        size_t start = b;
        for (size_t i = b; i <= e;) {
            const bool last = i == e;
            if (!last && IsOp(T[i], "(") && Match[i] < e) {
                i = Match[i] + 1;
                continue;
            }
            if (!last && Is(T[i], "CASE") && CaseEnd(T, i) < e) {
                i = CaseEnd(T, i) + 1;
                continue;
            }
            const bool assigns = !last && inSet && IsOp(T[i], "=");
            if (last || EndsExpression(T, i) || assigns) {
                Segment(start, i, condition);
                if (last) break;
                Out.push_back(T[i]);
                if (Is(T[i], "SET")) inSet = true;
                if (Is(T[i], "WHERE")) inSet = false;
                condition = Is(T[i], "WHERE") || Is(T[i], "HAVING") || Is(T[i], "ON") || Is(T[i], "WHEN");
                start = ++i;
                continue;
            }
            ++i;
        }
    }

    // One expression onto Out: its groups made first, then, where its own level holds a Not, an And
    // or an Or, its Not of values and its own And and Or. (An expression without them is copied
    // as it is: a run of thousands of nested calls is gone through once.)
    void Segment(size_t b, size_t e, bool condition) {
        const size_t first = Out.size();
        bool logic = false;
        for (size_t i = b; i < e; ++i) {
            if (IsOp(T[i], "(") && Match[i] < e) {
                const size_t close = Match[i];
                // IIf's first argument is a condition; so is a group that is a whole operand of a
                // condition's And or Or.
                const bool iif = i > b && Is(T[i - 1], "iif");
                const bool operand = condition && (i == b || IsJoiner(T[i - 1])) &&
                                     (close + 1 == e || IsJoiner(T[close + 1]));
                Out.push_back(T[i]);
                Range(i + 1, close, iif || operand);
                Out.push_back(T[close]);
                i = close;
                continue;
            }
            // A CASE is one operand: its parts are expressions of their own.
            const size_t end = Is(T[i], "CASE") ? CaseEnd(T, i) : e;
            if (end < e) {
                Out.push_back(T[i]);
                Range(i + 1, end, false);
                Out.push_back(T[end]);
                i = end;
                continue;
            }
            logic = logic || IsJoiner(T[i]) || Is(T[i], "NOT");
            Out.push_back(T[i]);
        }
        if (!logic) return;
        TTokens s(Out.begin() + static_cast<std::ptrdiff_t>(first), Out.end());
        Out.resize(first);
        RewriteNotOfValues(s);
        s = Combined(s, condition);
        AppendTokens(Out, s.begin(), s.end());
    }

    // The expression s with Jet's And and Or on its values: Or of terms, each an And of operands.
    static TTokens Combined(const TTokens& s, bool condition) {
        std::vector<std::vector<std::pair<size_t, size_t>>> terms(1);
        size_t start = 0;
        int depth = 0;
        bool between = false, any = false;
        for (size_t i = 0; i <= s.size(); ++i) {
            const bool last = i == s.size();
            if (!last) {
                if (IsOp(s[i], "(")) ++depth;
                if (IsOp(s[i], ")")) --depth;
                if (depth != 0) continue;
                if (Is(s[i], "BETWEEN")) between = true;
                if (Is(s[i], "AND") && between) {
                    between = false;
                    continue;
                }
            }
            const bool joins = !last && IsJoiner(s[i]);
            if (!last && !joins) continue;
            // An operand missing: the engine tells what is wrong.
            if (start == i) return s;
            terms.back().push_back({start, i});
            if (!last && Is(s[i], "OR")) terms.emplace_back();
            any = any || joins;
            start = i + 1;
        }
        if (!any) return s;
        const auto slice = [&s](std::pair<size_t, size_t> r) {
            return TTokens(s.begin() + static_cast<std::ptrdiff_t>(r.first), s.begin() + static_cast<std::ptrdiff_t>(r.second));
        };
        const auto isValue = [&s](std::pair<size_t, size_t> r) { return !YieldsTruth(s, r.first, r.second); };
        // An operand as a value: a truth as Jet's Yes or No.
        const auto value = [&](std::pair<size_t, size_t> r) {
            return isValue(r) ? slice(r) : Called("orv_yesno", slice(r));
        };
        const auto joined = [](const char* fn, TTokens a, TTokens b) {
            const String lead = a.front().Lead;
            a.push_back(Make(TTok::Op, ",", ""));
            b.front().Lead = " ";
            AppendTokens(a, b.begin(), b.end());
            TTokens call = Called(fn, std::move(a));
            call.front().Lead = lead;
            return call;
        };
        // A condition whose operands convert a value that may be Null (CStr(F_n) <> F_u And F_n > 0):
        // Jet takes every operand, so the conversion's "Invalid use of Null" is met on a row
        // another operand excludes as well. The engines' AND and OR would stop at that operand,
        // each in an order of its own (the server the cheaper first); all of them are taken into
        // orv_and and orv_or instead, whose arguments both engines take every one of, the answer
        // tested as a condition is.
        const bool refusesNull = condition && std::any_of(s.begin(), s.end(), [](const TToken& tok) {
            return IsAnyOf(tok, {"orv_cstr", "orv_cdbl", "orv_ccur", "orv_clng", "orv_cint", "orv_cbool"});
        });
        if (condition && !refusesNull) {
            // The engines' AND and OR, the values of an And that has more than one in one orv_and.
            bool changed = false;
            TTokens whole;
            for (size_t k = 0; k < terms.size(); ++k) {
                if (k > 0) whole.push_back(Make(TTok::Ident, "OR"));
                std::vector<std::pair<size_t, size_t>> values;
                for (const auto& r : terms[k])
                    if (isValue(r)) values.push_back(r);
                bool first = true;
                const auto add = [&](TTokens operand) {
                    if (!first) whole.push_back(Make(TTok::Ident, "AND"));
                    if (!whole.empty() && !operand.empty() && operand.front().Lead.empty()) operand.front().Lead = " ";
                    AppendTokens(whole, operand.begin(), operand.end());
                    first = false;
                };
                if (values.size() > 1) {
                    changed = true;
                    TTokens bits = slice(values[0]);
                    for (size_t m = 1; m < values.size(); ++m)
                        bits = joined("orv_and", std::move(bits), slice(values[m]));
                    add(std::move(bits));
                }
                for (const auto& r : terms[k])
                    if (values.size() <= 1 || !isValue(r)) add(slice(r));
            }
            return changed ? whole : s;
        }
        bool values = refusesNull;
        for (const auto& term : terms)
            for (const auto& r : term)
                values = values || isValue(r);
        if (!values) return s;
        TTokens whole;
        for (size_t k = 0; k < terms.size(); ++k) {
            TTokens term = value(terms[k][0]);
            for (size_t m = 1; m < terms[k].size(); ++m)
                term = joined("orv_and", std::move(term), value(terms[k][m]));
            whole = k == 0 ? std::move(term) : joined("orv_or", std::move(whole), std::move(term));
        }
        if (refusesNull) whole.insert(whole.end(), {Make(TTok::Op, "<>", " "), Make(TTok::Num, "0", " ")});
        return whole;
    }

    const TTokens& T;
    std::vector<size_t> Match;
    TTokens Out;
};

// ---- truths taken as values ----------------------------------------------------------------------

// A call's name (not a word of the statement before a group).
bool IsCallAt(const TTokens& t, size_t i) {
    if (t[i].Kind != TTok::Ident || i + 1 >= t.size() || !IsOp(t[i + 1], "(") || Is(t[i], "orv_yesno")) return false;
    if (i > 0 && (IsOp(t[i - 1], ".") || IsAnyOf(t[i - 1], {"INTO", "TABLE", "REFERENCES"}))) return false;
    return !IsKeyword(t[i]) && !IsAnyOf(t[i], {"ANY", "SOME", "MOD", "IMP", "GLOB", "OVER", "USING"});
}

// Whether [b, e) yields a truth at its own level (as YieldsTruth), the groups within it stepped
// over by the table of matching parentheses: a long run of nested calls is gone through once.
bool TruthAt(const TTokens& t, const std::vector<size_t>& match, size_t b, size_t e) {
    while (e - b >= 2 && IsOp(t[b], "(") && match[b] == e - 1 && !Is(t[b + 1], "SELECT")) {
        ++b;
        --e;
    }
    for (size_t i = b; i < e; ++i) {
        if (IsOp(t[i], "(") && match[i] < e) {
            i = match[i];
            continue;
        }
        if (t[i].Kind == TTok::Op)
            for (const char* o : {"=", "<>", "<", ">", "<=", ">=", "!=", "=="})
                if (IsOp(t[i], o)) return true;
        static const TWordSet truths{"IS", "LIKE", "ILIKE", "GLOB", "IN", "BETWEEN", "EXISTS", "NOT", "AND", "OR"};
        if (truths.Has(t[i])) return true;
    }
    return false;
}

bool IsValueComparison(const TToken& t) {
    if (t.Kind != TTok::Op) return false;
    for (const char* o : {"=", "<>", "<", ">", "<=", ">=", "!=", "=="})
        if (IsOp(t, o)) return true;
    return false;
}

// The truths among the arguments of calls (but IIf's condition), the values of SELECT lists and
// the groups compared with a value ((2 > 1) = -1) as Jet's Yes and No: the places found first,
// then wrapped in one copy (a place may hold others).
void TruthsAsValues(TTokens& t) {
    const std::vector<size_t> match = MatchingParens(t);
    std::set<std::pair<size_t, size_t>> places;
    const auto consider = [&](size_t b, size_t e) {
        while (b < e && (Is(t[b], "DISTINCT") || Is(t[b], "ALL")))
            ++b;
        if (b < e && TruthAt(t, match, b, e)) places.insert({b, e});
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (IsOp(t[i], "(") && match[i] < t.size() && (i == 0 || !IsCallAt(t, i - 1)) &&
            ((i > 0 && IsValueComparison(t[i - 1])) || (match[i] + 1 < t.size() && IsValueComparison(t[match[i] + 1]))))
            consider(i, match[i] + 1);
        if (IsCallAt(t, i)) {
            const size_t close = match[i + 1];
            if (close >= t.size()) continue;
            size_t start = i + 2;
            bool condition = Is(t[i], "iif");
            for (size_t k = start; k <= close; ++k) {
                if (k < close && IsOp(t[k], "(") && match[k] < close) {
                    k = match[k];
                    continue;
                }
                if (k < close && !IsOp(t[k], ",")) continue;
                if (!condition) consider(start, k);
                condition = false;
                start = k + 1;
            }
        } else if (Is(t[i], "SELECT")) {
            for (auto [b, e] : SelectItems(t, i)) {
                if (ItemHasAlias(t, b, e)) e -= Is(t[e - 2], "AS") ? 2 : 1;
                consider(b, e);
            }
        }
    }
    if (places.empty()) return;
    // At each place's first token, the calls that open there (the widest first); before each token,
    // the parentheses that close there.
    std::vector<std::vector<size_t>> opens(t.size() + 1);
    std::vector<int> closes(t.size() + 1, 0);
    for (const auto& [b, e] : places) {
        opens[b].push_back(e);
        ++closes[e];
    }
    TTokens out;
    out.reserve(t.size() + 3 * places.size());
    for (size_t i = 0; i <= t.size(); ++i) {
        for (int k = 0; k < closes[i]; ++k)
            out.push_back(Make(TTok::Op, ")", ""));
        if (i == t.size()) break;
        TToken tok = t[i];
        for (size_t k = 0; k < opens[i].size(); ++k) {
            out.push_back(Make(TTok::Ident, "orv_yesno", k == 0 ? tok.Lead : String()));
            out.push_back(Make(TTok::Op, "(", ""));
        }
        if (!opens[i].empty()) tok.Lead.clear();
        out.push_back(std::move(tok));
    }
    t = std::move(out);
}

// ---- signs ---------------------------------------------------------------------------------------

// The end of the operand of a sign that starts at j: a group, a call, a (qualified) name, a literal,
// a parameter, or another sign with its operand.
size_t SignOperandEnd(const TTokens& t, const std::vector<size_t>& match, size_t j) {
    if (j >= t.size()) return j;
    if (IsOp(t[j], "(")) return std::min(match[j], t.size() - 1) + 1;
    if (IsOp(t[j], "-") || IsOp(t[j], "+")) return SignOperandEnd(t, match, j + 1);
    if ((t[j].Kind == TTok::Ident || t[j].Kind == TTok::QIdent) && j + 1 < t.size() && IsOp(t[j + 1], "("))
        return std::min(match[j + 1], t.size() - 1) + 1;
    size_t end = j + 1;
    while (end + 1 < t.size() && IsOp(t[end], ".") && (t[end + 1].Kind == TTok::Ident || t[end + 1].Kind == TTok::QIdent))
        end += 2;
    return end;
}

// Whether the engines' own minus gives Jet's answer for a column of the kind: exact, and within
// what the column's type holds once negated (a LONG at -2147483648 is not, on the server).
bool EngineNegates(TJetColumnKind kind) {
    return kind == TJetColumnKind::Currency || kind == TJetColumnKind::Float || kind == TJetColumnKind::Bcd ||
           kind == TJetColumnKind::Boolean;
}

class TSignPass {
public:
    TSignPass(const TTokens& t, const TJetColumnKindOf& columnKind)
        : T(t), Match(MatchingParens(t)), Kinds(static_cast<bool>(columnKind)), Columns(t, columnKind) {}

    void Copy(size_t b, size_t e, TTokens& out) const {
        for (size_t i = b; i < e; ++i) {
            if (!IsSign(i, e)) {
                out.push_back(T[i]);
                continue;
            }
            // The chain of signs from i, each the only content of the group after the one before
            // (-(-(x)) as well as - -x): one negation or two stand for it.
            int signs = 0;
            size_t j = i, end = 0;
            for (;;) {
                ++signs;
                ++j;
                if (j < e && IsSign(j, e)) continue;
                if (j + 1 < e && IsOp(T[j], "(") && Match[j] < e && IsSign(j + 1, e) &&
                    SignOperandEnd(T, Match, j + 1) == Match[j]) {
                    end = std::max(end, Match[j] + 1);
                    ++j;
                    continue;
                }
                break;
            }
            const size_t operandEnd = std::min(SignOperandEnd(T, Match, j), e);
            end = std::max(end, operandEnd);
            if (j >= e || Plain(j, operandEnd)) {
                out.insert(out.end(), T.begin() + static_cast<std::ptrdiff_t>(i),
                           T.begin() + static_cast<std::ptrdiff_t>(end));
                i = end - 1;
                continue;
            }
            const int calls = signs % 2 ? 1 : 2;
            for (int k = 0; k < calls; ++k)
                out.insert(out.end(), {Make(TTok::Ident, "orv_neg", k == 0 ? T[i].Lead : String()),
                                       Make(TTok::Op, "(", "")});
            const size_t first = out.size();
            Copy(j, operandEnd, out);
            if (first < out.size()) out[first].Lead.clear();
            for (int k = 0; k < calls; ++k)
                out.push_back(Make(TTok::Op, ")", ""));
            i = end - 1;
        }
    }

private:
    bool IsSign(size_t i, size_t e) const {
        return IsOp(T[i], "-") && (i == 0 || !EndsOperand(T[i - 1])) && i + 1 < e;
    }

    // Whether the engines' minus takes the operand [b, e) as Jet does: a number, or a column (in
    // parentheses or not) of a kind it negates exactly.
    bool Plain(size_t b, size_t e) const {
        while (e - b >= 3 && IsOp(T[b], "(") && Match[b] == e - 1) {
            ++b;
            --e;
        }
        return (e == b + 1 && T[b].Kind == TTok::Num) || (Kinds && EngineNegates(Columns.KindOfName(T, b, e)));
    }

    const TTokens& T;
    std::vector<size_t> Match;
    bool Kinds; // the kinds of the database's columns are known
    TStatementColumns Columns;
};

} // namespace

void RewriteValueOperators(TTokens& t, const TJetColumnKindOf& columnKind) {
    if (t.empty() || Is(t[0], "CREATE") || Is(t[0], "ALTER") || Is(t[0], "DROP")) return;
    // The result columns without an alias keep the name their text gave them, its parameters
    // numbered as NumberParams numbers them ("" for one with an alias).
    const size_t select = t.size() > 4 && IsOp(t[1], "*") && Is(t[2], "FROM") && IsOp(t[3], "(") && Is(t[4], "SELECT")
                              ? 4
                              : 0;
    const auto names = [select](const TTokens& s) {
        std::vector<String> texts;
        if (!Is(s[0], "SELECT")) return texts;
        // (Copied to be numbered only where the statement has parameters.)
        const bool anyParam = std::any_of(s.begin(), s.end(), [](const TToken& tok) { return tok.Kind == TTok::Param; });
        TTokens numbered;
        if (anyParam) {
            numbered = s;
            std::vector<String> params;
            for (TToken& tok : numbered)
                if (tok.Kind == TTok::Param) tok.Text = "?" + std::to_string(ParamPlace(params, tok.Text) + 1);
        }
        for (const auto& [b, e] : SelectItems(s, select))
            texts.push_back(ItemHasAlias(s, b, e) ? String() : Join(anyParam ? numbered : s, b, e));
        return texts;
    };
    const std::vector<String> before = names(t);

    // Each pass makes a copy of the statement; one that would copy it unchanged is left out: the
    // logic pass where no Not, And or Or stands, the signs' where no "-" does.
    if (std::any_of(t.begin(), t.end(), [](const TToken& tok) { return IsJoiner(tok) || Is(tok, "NOT"); }))
        t = TLogicPass(t).Made();
    TruthsAsValues(t);
    if (std::any_of(t.begin(), t.end(), [](const TToken& tok) { return IsOp(tok, "-"); })) {
        TTokens signed_;
        signed_.reserve(t.size());
        TSignPass(t, columnKind).Copy(0, t.size(), signed_);
        t = std::move(signed_);
    }

    if (before.empty()) return;
    const std::vector<String> after = names(t);
    const auto items = SelectItems(t, select);
    if (items.size() != before.size() || after.size() != before.size()) return;
    for (size_t k = items.size(); k-- > 0;) {
        if (before[k].empty() || after[k] == before[k]) continue;
        TToken alias = Make(TTok::QIdent, DoubleQuoted(before[k]));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(items[k].second), {Make(TTok::Ident, "AS"), alias});
    }
}

} // namespace jetsql
