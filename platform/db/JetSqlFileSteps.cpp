// Expressions nested deeper than the file's parser takes (JetSqlFileStack.h), as steps. The last
// pass for the file: where an expression would need more places of the parser's stack than there
// are, the calls and groups nested in it are worked out beforehand, each by a step that keeps its
// value in a place of the connection's (JetFunctionsSteps.cpp), and the expression reads the value
// kept instead:
//   orv_nz(orv_nz(... orv_nz(F_n, 0) ..., 0), 0)
//     -> orv_steps(orv_keep(1, orv_nz(... orv_nz(F_n, 0) ..., 0)),
//                  orv_keep(2, orv_nz(... orv_nz(orv_kept(1), 0) ..., 0)),
//                  orv_nz(... orv_nz(orv_kept(2), 0) ..., 0))
// orv_steps works out its arguments in order and gives the last; each step holds as much of the
// nesting as the parser takes where the expression stands, so no step nests deeper than that
// (SQLite's expressions themselves nest a thousand deep).
//
// A branch of IIf, or a part of a CASE, is worked out only where it is taken: where a step lies in
// one, a step before it keeps which part the construct takes (its conditions read in their order,
// as the construct reads them), a step inside a part is worked out only where the kept choice is
// that part, and the construct then chooses by what was kept:
//   iif(c, orv_nz(<deep>, 0), 0)
//     -> orv_steps(orv_keep(1, CASE WHEN c THEN 1 ELSE 0 END),
//                  CASE WHEN orv_kept(1) = 1 THEN orv_keep(2, <deep>) END,
//                  CASE orv_kept(1) WHEN 1 THEN orv_nz(orv_kept(2), 0) ELSE 0 END)
// A condition that holds a step itself splits the choosing in two: a first step keeps -1 where
// none of the conditions before it holds, which that condition's steps wait for.
//
// What the expression is worked out inside of keeps it there: the argument of Sum, Avg, Count, Min
// and Max (worked out row by row), a subquery, the list of IN (read up to the value found), the
// window of OVER, a CASE over a value, Coalesce, each is a place of its own, where its own
// expressions take steps of their own. A call whose value is kept is a call's value as before: of
// no affinity, its collation only one that a COLLATE inside it gave, which the value read gets too;
// a group round a column alone is the column and stays. A result column named by its expression
// keeps the name it had.
#include "db/JetSqlFileStack.h"

#include "db/JetSqlRuns.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

namespace jetsql {
namespace {

// Places a step's own nesting stands above its expression's: a later argument of orv_steps, of a
// group of steps, of CASE WHEN ... THEN and of orv_keep.
constexpr int kStepPlaces = 20;
// Places an expression read through orv_kept(n) takes.
constexpr int kKeptPlaces = 4;
// The places counted for a place of its own (an aggregate's argument, a subquery) in the expression
// around it: its expressions are kept within what remains later.
constexpr int kOwnPlaceReserve = 45;
// Steps a call of orv_steps takes at most before they go in groups (SQLite's calls take 127
// arguments).
constexpr size_t kStepsACall = 100;

enum class TNodeKind {
    Call,        // name(...): its value may be kept
    Group,       // (an expression round an operator): likewise
    Case,        // CASE WHEN ... END: likewise
    OwnPlace,    // Sum(...), (SELECT ...), IN (...), OVER (...), CASE x WHEN ..., Coalesce(...)
    Transparent, // a list, a CAST's parentheses: what it holds is the expression's
};

struct TStepNode {
    TNodeKind Kind;
    size_t Begin, End; // the first token (a call's name, "(" or CASE) and the last (")" or END)
    int Parent = -1;
    std::vector<int> Children;
    bool Iif = false; // iif(c, a, b)
};

bool StepsWord(const TToken& t, const char* w) {
    return t.Kind == TTok::Ident && SameWord(t.Text, w);
}

bool IsAggregate(const TToken& name, size_t arguments) {
    static const char* names[] = {"count", "sum", "avg", "total", "group_concat", "orv_csum", "orv_cavg"};
    for (const char* n : names)
        if (StepsWord(name, n)) return true;
    return arguments == 1 && (StepsWord(name, "min") || StepsWord(name, "max"));
}

// A word after which "(" opens a group that is an operand.
bool BeforeOperand(const TToken& t) {
    static const char* words[] = {"AND",  "OR", "NOT",     "SELECT", "WHERE", "SET",    "ON",    "WHEN",  "THEN",
                                  "ELSE", "IS", "BETWEEN", "LIKE",   "BY",    "HAVING", "LIMIT", "OFFSET", "ESCAPE"};
    for (const char* w : words)
        if (StepsWord(t, w)) return true;
    return false;
}

// A step is worked out where the choice kept at Place is Value (no place: always).
struct TGuard {
    int Place = 0;
    int Value = 0;
};

void KeptValue(TTokens& out, int place, const char* lead) {
    out.push_back(Make(TTok::Ident, "orv_kept", lead));
    out.push_back(Make(TTok::Op, "(", ""));
    out.push_back(Make(TTok::Num, std::to_string(place), ""));
    out.push_back(Make(TTok::Op, ")", ""));
}

// Appends the tokens, the first after one blank (none right after "(").
void AppendSpaced(TTokens& out, const TTokens& tokens) {
    const size_t at = out.size();
    out.insert(out.end(), tokens.begin(), tokens.end());
    if (at < out.size()) out[at].Lead = at > 0 && IsMark(out[at - 1], '(') ? "" : " ";
}

// name(a, b ...)
void CallOf(TTokens& out, const char* name, const std::vector<TTokens>& arguments, const char* lead) {
    out.push_back(Make(TTok::Ident, name, lead));
    out.push_back(Make(TTok::Op, "(", ""));
    for (size_t k = 0; k < arguments.size(); ++k) {
        if (k > 0) out.push_back(Make(TTok::Op, ",", ""));
        AppendSpaced(out, arguments[k]);
    }
    out.push_back(Make(TTok::Op, ")", ""));
}

TTokens Number(int n) {
    return {Make(TTok::Num, std::to_string(n), "")};
}

class TStepsPass {
public:
    TStepsPass(const TTokens& t, int& places)
        : T(t), Depths(FileStackDepths(t)), Match(MatchingParens(t)), Places(places) {
        Build();
    }

    // The statement with the steps its expressions need; false where none needs any (or none helps).
    bool Run(TTokens& out) {
        Place(-1);
        if (Replaced.empty()) return false;
        Names();
        out.reserve(T.size() * 2);
        for (size_t i = 0; i < T.size();) {
            AliasesUpTo(i, out);
            const auto r = Replaced.find(i);
            if (r == Replaced.end()) {
                out.push_back(T[i++]);
                continue;
            }
            TTokens& with = r->second.second;
            if (!with.empty()) with[0].Lead = T[i].Lead;
            out.insert(out.end(), with.begin(), with.end());
            i = r->second.first + 1;
        }
        AliasesUpTo(T.size(), out);
        return true;
    }

private:
    // ---- the nodes --------------------------------------------------------------------------------

    void Build() {
        std::vector<int> open; // parentheses and CASEs not yet closed
        for (size_t i = 0; i < T.size(); ++i) {
            if (IsMark(T[i], '(')) {
                TStepNode n{Kind(i), i, Match[i] < T.size() ? Match[i] : T.size() - 1, -1, {}};
                if (n.Kind == TNodeKind::Call || (n.Kind == TNodeKind::OwnPlace && Named(i))) {
                    n.Begin = i - 1;
                    n.Iif = StepsWord(T[i - 1], "iif") && ItemRanges(T, i + 1, n.End).size() == 3;
                }
                Open(n, open);
            } else if (StepsWord(T[i], "CASE")) {
                const bool operand = i + 1 < T.size() && !StepsWord(T[i + 1], "WHEN");
                Open({operand ? TNodeKind::OwnPlace : TNodeKind::Case, i, T.size() - 1, -1, {}}, open);
            } else if (IsMark(T[i], ')')) {
                if (!open.empty() && !StepsWord(T[Nodes[open.back()].Begin], "CASE")) open.pop_back();
            } else if (StepsWord(T[i], "END")) {
                if (!open.empty() && StepsWord(T[Nodes[open.back()].Begin], "CASE")) {
                    Nodes[open.back()].End = i;
                    open.pop_back();
                }
            }
        }
        for (int n = 0; n < static_cast<int>(Nodes.size()); ++n)
            Starts[Nodes[n].Begin] = n;
    }

    void Open(const TStepNode& n, std::vector<int>& open) {
        const int id = static_cast<int>(Nodes.size());
        Nodes.push_back(n);
        Nodes.back().Parent = open.empty() ? -1 : open.back();
        if (!open.empty()) Nodes[open.back()].Children.push_back(id);
        open.push_back(id);
    }

    // Whether the "(" at i follows a function's name.
    bool Named(size_t i) const {
        if (i == 0) return false;
        const TToken& before = T[i - 1];
        return ((before.Kind == TTok::Ident && !IsKeyword(before) && !StepsWord(before, "CAST")) ||
                before.Kind == TTok::QIdent) &&
               !(i > 1 && IsMark(T[i - 2], '.'));
    }

    // The kind of the parentheses that open at i.
    TNodeKind Kind(size_t i) const {
        if (i + 1 < T.size() && StepsWord(T[i + 1], "SELECT")) return TNodeKind::OwnPlace;
        if (Named(i)) {
            const TToken& name = T[i - 1];
            const size_t close = Match[i] < T.size() ? Match[i] : T.size() - 1;
            const size_t arguments = close == i + 1 ? 0 : ItemRanges(T, i + 1, close).size();
            if (name.Kind == TTok::QIdent || IsAggregate(name, arguments) || StepsWord(name, "coalesce") ||
                StepsWord(name, "ifnull"))
                return TNodeKind::OwnPlace;
            return TNodeKind::Call;
        }
        if (i > 0) {
            const TToken& before = T[i - 1];
            if (StepsWord(before, "IN") || StepsWord(before, "EXISTS") || StepsWord(before, "OVER") ||
                StepsWord(before, "FILTER"))
                return TNodeKind::OwnPlace;
            if (before.Kind == TTok::Ident && IsKeyword(before) && !BeforeOperand(before)) return TNodeKind::Transparent;
        }
        return Compound(i) ? TNodeKind::Group : TNodeKind::Transparent;
    }

    // Whether the group opening at i holds an expression round an operator: not a list, not a column
    // or a value alone (with its collation, in parentheses or not), not a sign's operand (which
    // keeps a column's collation).
    bool Compound(size_t i) const {
        const size_t close = Match[i];
        if (close >= T.size() || close == i + 1) return false;
        const size_t b = i + 1, e = close;
        if (IsMark(T[b], '+')) return false;
        for (size_t j = b; j < e; ++j) {
            if (IsMark(T[j], '(') && Match[j] < e)
                j = Match[j];
            else if (IsMark(T[j], ','))
                return false;
        }
        size_t j = b;
        while (j < e && IsMark(T[j], '('))
            ++j;
        if (j >= e || T[j].Kind == TTok::Op || (T[j].Kind == TTok::Ident && IsKeyword(T[j]))) return true;
        ++j;
        while (j + 1 < e && IsMark(T[j], '.'))
            j += 2;
        if (j < e && IsMark(T[j], '(')) return true; // a call
        for (;;) {
            if (j < e && IsMark(T[j], ')'))
                ++j;
            else if (j + 1 < e && StepsWord(T[j], "COLLATE"))
                j += 2;
            else
                break;
        }
        return j < e;
    }

    bool Valued(int n) const {
        const TNodeKind k = Nodes[n].Kind;
        return k == TNodeKind::Call || k == TNodeKind::Group || k == TNodeKind::Case;
    }

    // The nodes in a node's place: its children, and through a transparent one its children.
    void InPlace(int n, std::vector<int>& out) const {
        for (int c : Nodes[n].Children) {
            if (Nodes[c].Kind == TNodeKind::Transparent)
                InPlace(c, out);
            else
                out.push_back(c);
        }
    }

    // Whether c lies in n's place (not inside a place of its own within n).
    bool Inside(int c, int n) const {
        for (int p = Nodes[c].Parent; p >= 0; p = Nodes[p].Parent) {
            if (p == n) return true;
            if (Nodes[p].Kind == TNodeKind::OwnPlace) return false;
        }
        return false;
    }

    // ---- the places' expressions ------------------------------------------------------------------

    // The expressions of a place (the statement's: -1) that nest too deep take steps; in the others,
    // the places of their own inside them are looked at.
    void Place(int place) {
        std::vector<int> top;
        if (place >= 0)
            InPlace(place, top);
        else
            for (int n = 0; n < static_cast<int>(Nodes.size()); ++n) {
                if (Nodes[n].Parent >= 0) continue;
                if (Nodes[n].Kind == TNodeKind::Transparent)
                    InPlace(n, top);
                else
                    top.push_back(n);
            }
        for (int n : top) {
            if (Valued(n))
                Expression(n);
            else if (Nodes[n].Kind == TNodeKind::OwnPlace)
                Place(n);
        }
    }

    // A node at the top of an expression of its place.
    void Expression(int n) {
        const int d = Depths[Nodes[n].Begin];
        Cut.clear();
        if (d + Cost(n, kFileStackPlaces, false) <= kFileStackPlaces) {
            OwnPlacesIn(n);
            return;
        }
        const int budget = kFileStackPlaces - d - kStepPlaces;
        if (budget < 2 * kKeptPlaces) return; // no room: the statement is refused
        Cost(n, budget, true);
        Steps.clear();
        TTokens last;
        Emit(n, TGuard{}, last);
        std::vector<TTokens> arguments;
        if (Steps.size() <= kStepsACall)
            arguments = std::move(Steps);
        else
            for (size_t s = 0; s < Steps.size(); s += kStepsACall) {
                TTokens group;
                const auto from = Steps.begin() + static_cast<std::ptrdiff_t>(s);
                CallOf(group, "orv_steps",
                       std::vector<TTokens>(from, from + static_cast<std::ptrdiff_t>(std::min(kStepsACall, Steps.size() - s))),
                       "");
                arguments.push_back(std::move(group));
            }
        arguments.push_back(std::move(last));
        TTokens with;
        CallOf(with, "orv_steps", arguments, "");
        Collation(n, with);
        Replaced[Nodes[n].Begin] = {Nodes[n].End, std::move(with)};
    }

    void OwnPlacesIn(int n) {
        std::vector<int> inside;
        InPlace(n, inside);
        for (int c : inside) {
            if (Nodes[c].Kind == TNodeKind::OwnPlace)
                Place(c);
            else
                OwnPlacesIn(c);
        }
    }

    // The places the node takes above where it begins, with each node in its place whose nesting
    // goes beyond the budget kept by a step (marked in Cut where `mark`). A place of its own counts
    // at most kOwnPlaceReserve: its expressions take steps of their own.
    int Cost(int n, int budget, bool mark) {
        const TStepNode& node = Nodes[n];
        const int d = Depths[node.Begin];
        std::vector<int> inside;
        InPlace(n, inside);
        int most = 0;
        size_t i = node.Begin;
        for (int c : inside) {
            for (; i < Nodes[c].Begin; ++i)
                most = std::max(most, Depths[i] + 1 - d);
            const int at = Depths[Nodes[c].Begin] - d;
            int cost = 0;
            if (Nodes[c].Kind == TNodeKind::OwnPlace)
                cost = std::min(Span(c), kOwnPlaceReserve);
            else {
                cost = Cost(c, budget, mark);
                if (mark && at + cost > budget && cost > kKeptPlaces) {
                    Cut[c] = true;
                    cost = kKeptPlaces;
                }
            }
            most = std::max(most, at + cost);
            i = Nodes[c].End + 1;
        }
        for (; i <= node.End; ++i)
            most = std::max(most, Depths[i] + 1 - d);
        return most;
    }

    // The places all of a node's tokens take above where it begins.
    int Span(int n) const {
        const int d = Depths[Nodes[n].Begin];
        int most = 0;
        for (size_t i = Nodes[n].Begin; i <= Nodes[n].End; ++i)
            most = std::max(most, Depths[i] + 1 - d);
        return most;
    }

    // Whether a node in n's place within [b, e) is kept by a step or holds one.
    bool HoldsCut(int n, size_t b = 0, size_t e = std::numeric_limits<size_t>::max()) const {
        std::vector<int> inside;
        InPlace(n, inside);
        for (int c : inside)
            if (Nodes[c].Begin >= b && Nodes[c].End < e && (Cut.count(c) || (Valued(c) && HoldsCut(c)))) return true;
        return false;
    }

    // ---- the steps --------------------------------------------------------------------------------

    // The node's text onto out: its nodes kept by steps read through orv_kept, the steps added in the
    // order they are worked out; the node itself kept by one where it is marked.
    void Emit(int n, TGuard guard, TTokens& out) {
        const TStepNode& node = Nodes[n];
        TTokens text;
        if (ChoiceHoldsCut(n))
            Choice(n, guard, text);
        else
            Range(node.Begin, node.End + 1, n, guard, text);
        if (!Cut.count(n)) {
            out.insert(out.end(), text.begin(), text.end());
            return;
        }
        const int place = ++Places;
        TTokens keep;
        CallOf(keep, "orv_keep", {Number(place), text}, "");
        if (guard.Place) {
            TTokens step{Make(TTok::Ident, "CASE", ""), Make(TTok::Ident, "WHEN")};
            KeptValue(step, guard.Place, " ");
            step.push_back(Make(TTok::Op, "="));
            step.push_back(Make(TTok::Num, std::to_string(guard.Value)));
            step.push_back(Make(TTok::Ident, "THEN"));
            AppendSpaced(step, keep);
            step.push_back(Make(TTok::Ident, "END"));
            keep = std::move(step);
        }
        Steps.push_back(std::move(keep));
        KeptValue(out, place, "");
        out[out.size() - 4].Lead = T[node.Begin].Lead;
        Collation(n, out);
    }

    // The tokens [b, e) of node n, the nodes in its place that are kept or hold steps as Emit gives
    // them.
    void Range(size_t b, size_t e, int n, TGuard guard, TTokens& out) {
        for (size_t i = b; i < e;) {
            const auto s = Starts.find(i);
            if (s != Starts.end() && s->second != n && Valued(s->second) && Inside(s->second, n) &&
                (Cut.count(s->second) || HoldsCut(s->second))) {
                Emit(s->second, guard, out);
                i = Nodes[s->second].End + 1;
                continue;
            }
            out.push_back(T[i++]);
        }
    }

    // The parts of an IIf or a CASE in the order they are read: each condition and its value, then
    // the value otherwise (where there is one).
    struct TChoiceParts {
        std::vector<std::pair<size_t, size_t>> Conditions, Values;
        std::pair<size_t, size_t> Otherwise{0, 0};
        bool HasOtherwise = false;
    };

    TChoiceParts Parts(int n) const {
        const TStepNode& node = Nodes[n];
        TChoiceParts p;
        if (node.Iif) {
            const auto args = ItemRanges(T, node.Begin + 2, node.End);
            p.Conditions.push_back(args[0]);
            p.Values.push_back(args[1]);
            p.Otherwise = args[2];
            p.HasOtherwise = true;
            return p;
        }
        // CASE WHEN c THEN v ... [ELSE e] END: the words at the CASE's own level.
        size_t from = 0;
        char part = 0;
        auto close = [&](size_t at) {
            if (part == 'W') p.Conditions.push_back({from, at});
            if (part == 'T') p.Values.push_back({from, at});
            if (part == 'E') {
                p.Otherwise = {from, at};
                p.HasOtherwise = true;
            }
        };
        for (size_t i = node.Begin + 1; i < node.End; ++i) {
            const auto s = Starts.find(i);
            if (s != Starts.end()) {
                i = Nodes[s->second].End;
                continue;
            }
            if (IsMark(T[i], '(') && Match[i] < node.End) {
                i = Match[i];
                continue;
            }
            const char word = StepsWord(T[i], "WHEN")   ? 'W'
                              : StepsWord(T[i], "THEN") ? 'T'
                              : StepsWord(T[i], "ELSE") ? 'E'
                                                        : 0;
            if (!word) continue;
            close(i);
            part = word;
            from = i + 1;
        }
        close(node.End);
        return p;
    }

    // Whether n is an IIf or a CASE of which a part read only where it is taken (a value, a
    // condition after the first) is kept by a step or holds one.
    bool ChoiceHoldsCut(int n) const {
        if (!Nodes[n].Iif && Nodes[n].Kind != TNodeKind::Case) return false;
        const TChoiceParts p = Parts(n);
        for (size_t k = 1; k < p.Conditions.size(); ++k)
            if (HoldsCut(n, p.Conditions[k].first, p.Conditions[k].second)) return true;
        for (const auto& v : p.Values)
            if (HoldsCut(n, v.first, v.second)) return true;
        return p.HasOtherwise && HoldsCut(n, p.Otherwise.first, p.Otherwise.second);
    }

    // The IIf or CASE n whose parts hold steps: a step keeps the part taken (1 for the first value,
    // 0 otherwise), each part's steps are worked out where it is taken, and the construct takes the
    // part kept.
    void Choice(int n, TGuard guard, TTokens& out) {
        const TChoiceParts p = Parts(n);
        TTokens choosing{Make(TTok::Ident, "CASE", "")};
        if (guard.Place) {
            // Not worked out at all: no part.
            choosing.push_back(Make(TTok::Ident, "WHEN"));
            KeptValue(choosing, guard.Place, " ");
            choosing.push_back(Make(TTok::Op, "="));
            choosing.push_back(Make(TTok::Num, std::to_string(guard.Value)));
            for (const char* w : {"IS", "NOT", "TRUE", "THEN", "NULL"})
                choosing.push_back(Make(TTok::Ident, w));
        }
        // Ends the choosing with its value where no condition held, and keeps it.
        auto keep = [&](int otherwise) {
            choosing.push_back(Make(TTok::Ident, "ELSE"));
            if (otherwise < 0) choosing.push_back(Make(TTok::Op, "-"));
            choosing.push_back(Make(TTok::Num, std::to_string(otherwise < 0 ? -otherwise : otherwise),
                                    otherwise < 0 ? "" : " "));
            choosing.push_back(Make(TTok::Ident, "END"));
            const int place = ++Places;
            TTokens step;
            CallOf(step, "orv_keep", {Number(place), choosing}, "");
            Steps.push_back(std::move(step));
            return place;
        };
        for (size_t k = 0; k < p.Conditions.size(); ++k) {
            const auto [b, e] = p.Conditions[k];
            TGuard at = guard;
            if (k > 0 && HoldsCut(n, b, e)) {
                // This condition's steps wait for those before it to fail (-1), or hand on the part
                // one of them chose.
                const int before = keep(-1);
                at = TGuard{before, -1};
                choosing = {Make(TTok::Ident, "CASE", ""), Make(TTok::Ident, "WHEN")};
                KeptValue(choosing, before, " ");
                for (const char* w : {"IS", "NOT"})
                    choosing.push_back(Make(TTok::Ident, w));
                choosing.push_back(Make(TTok::Op, "-"));
                choosing.push_back(Make(TTok::Num, "1", ""));
                choosing.push_back(Make(TTok::Ident, "THEN"));
                KeptValue(choosing, before, " ");
            }
            TTokens condition;
            Range(b, e, n, at, condition);
            choosing.push_back(Make(TTok::Ident, "WHEN"));
            AppendSpaced(choosing, condition);
            choosing.push_back(Make(TTok::Ident, "THEN"));
            choosing.push_back(Make(TTok::Num, std::to_string(k + 1)));
        }
        const int chosen = keep(0);
        out.push_back(Make(TTok::Ident, "CASE", T[Nodes[n].Begin].Lead));
        KeptValue(out, chosen, " ");
        for (size_t k = 0; k < p.Values.size(); ++k) {
            out.push_back(Make(TTok::Ident, "WHEN"));
            out.push_back(Make(TTok::Num, std::to_string(k + 1)));
            out.push_back(Make(TTok::Ident, "THEN"));
            TTokens value;
            Range(p.Values[k].first, p.Values[k].second, n, TGuard{chosen, static_cast<int>(k + 1)}, value);
            AppendSpaced(out, value);
        }
        if (p.HasOtherwise) {
            out.push_back(Make(TTok::Ident, "ELSE"));
            TTokens value;
            Range(p.Otherwise.first, p.Otherwise.second, n, TGuard{chosen, 0}, value);
            AppendSpaced(out, value);
        }
        out.push_back(Make(TTok::Ident, "END"));
    }

    // The collation a COLLATE inside node n gives its value, after the value read in its place.
    void Collation(int n, TTokens& out) const {
        for (size_t i = Nodes[n].Begin; i + 1 < Nodes[n].End; ++i) {
            const auto s = Starts.find(i);
            if (s != Starts.end() && s->second != n && Nodes[s->second].Kind == TNodeKind::OwnPlace) {
                i = Nodes[s->second].End;
                continue;
            }
            if (StepsWord(T[i], "COLLATE")) {
                out.push_back(Make(TTok::Ident, "COLLATE"));
                out.push_back(T[i + 1]);
                out.back().Lead = " ";
                return;
            }
        }
    }

    // ---- the result columns' names ----------------------------------------------------------------

    void Names() {
        for (size_t s = 0; s < T.size(); ++s) {
            if (!Is(T[s], "SELECT")) continue;
            for (const auto& [b, e] : SelectItems(T, s)) {
                if (e <= b || ItemHasAlias(T, b, e)) continue;
                const auto r = Replaced.lower_bound(b);
                if (r != Replaced.end() && r->first < e) Aliases.push_back({e, Join(T, b, e)});
            }
        }
        std::sort(Aliases.begin(), Aliases.end());
    }

    void AliasesUpTo(size_t i, TTokens& out) {
        for (; NextAlias < Aliases.size() && Aliases[NextAlias].first <= i; ++NextAlias) {
            out.push_back(Make(TTok::Ident, "AS"));
            out.push_back(Make(TTok::QIdent, DoubleQuoted(Aliases[NextAlias].second)));
        }
    }

    const TTokens& T;
    const std::vector<int> Depths;
    const std::vector<size_t> Match;
    int& Places; // the last place taken in the statement
    std::vector<TStepNode> Nodes;
    std::map<size_t, int> Starts; // a node by its first token
    std::map<int, bool> Cut;      // the nodes of the expression at hand that steps keep
    std::vector<TTokens> Steps;   // of the expression at hand
    std::map<size_t, std::pair<size_t, TTokens>> Replaced; // first token -> (last token, the tokens instead)
    std::vector<std::pair<size_t, String>> Aliases;        // the name a result column keeps, at its end
    size_t NextAlias = 0;
};

bool ReadsOrWrites(const TTokens& t) {
    return !t.empty() && (StepsWord(t[0], "SELECT") || StepsWord(t[0], "INSERT") || StepsWord(t[0], "UPDATE") ||
                          StepsWord(t[0], "DELETE"));
}

} // namespace

bool KeepWithinFileParser(TTokens& t) {
    if (!ReadsOrWrites(t)) return FileParserTakes(t);
    if (FileParserTakes(t)) return true;
    int places = 0;
    // A place of its own inside an expression that took steps is looked at again where it then
    // stands; a few rounds settle the deepest statements.
    for (int round = 0; round < 8; ++round) {
        TTokens out;
        if (!TStepsPass(t, places).Run(out)) break;
        t = std::move(out);
        if (FileParserTakes(t)) return true;
    }
    return FileParserTakes(t);
}

} // namespace jetsql
