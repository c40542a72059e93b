// The money pass of the Jet translation. With the column kinds of the database it finds where a
// CURRENCY column takes part in arithmetic and makes that arithmetic exact (the table in
// JetSql.h): products become orv_cmul, sums and differences orv_cadd and orv_csub, SUM orv_csum.
// It runs after "+" and "-" became orv_add and orv_sub calls; "*" is still SQLite's own operator.
// It also names the result columns whose values are money, which a data set reads as Currency.
//
// Money stays money through what gives back its argument's value: a sign, parentheses, a subquery
// of one value, Sum, Min, Max, Abs, Round, Int and Fix of an amount, Nz of an amount with an amount,
// a whole number or Null for Null, IIf whose branches are such, and a parameter bound as money.
// Each of these gives a number (numeric) on the server whatever its arguments, exact there; on the
// file an amount is the double nearest it, which only the money functions read back as the amount.
#include "db/JetSqlRuns.h"
#include "db/JetSqlTokens.h"

#include "rtl/StrUtils.h"

#include <algorithm>
#include <set>

namespace jetsql {
namespace {

// What an operand is, as far as money goes.
enum class TValueKind { Unknown, Money, Whole, Number, Parameter, Null };

bool IsNameToken(const TToken& t) {
    return t.Kind == TTok::QIdent || (t.Kind == TTok::Ident && !IsKeyword(t));
}

bool IsWholeLiteral(const TToken& t) {
    return t.Kind == TTok::Num && t.Text.find_first_of(".eE") == String::npos;
}

TValueKind ValueKindOf(TJetColumnKind kind) {
    switch (kind) {
    case TJetColumnKind::Currency:
        return TValueKind::Money;
    case TJetColumnKind::Integer:
    case TJetColumnKind::SmallInt:
    case TJetColumnKind::LargeInt:
    case TJetColumnKind::Boolean:
        return TValueKind::Whole;
    case TJetColumnKind::Float:
    case TJetColumnKind::Bcd:
        return TValueKind::Number;
    default:
        return TValueKind::Unknown;
    }
}

// A token range [Begin, End).
struct TRange {
    size_t Begin, End;
};

class TMoneyPass {
public:
    TMoneyPass(TTokens& t, const TJetColumnKindOf& columnKind) : T(t), Columns(t, columnKind) { IndexParens(); }

    // Rewrites until nothing more changes: an inner rewrite can make its caller's operand money.
    // Each step rewrites the first place (in the order of the tokens) that can be rewritten, as the
    // plain road below does by searching from the start again after every step; here the places
    // before a scan frontier are known not to be rewritable, except those a step may have changed
    // (the calls and products around what it rewrote), which are looked at again. A run of many
    // sums (orv_add(orv_add(...), x)) so takes time in proportion to its length.
    void Rewrite() {
        IndexParens();
        std::set<size_t> again; // places before the frontier to look at again
        size_t frontier = 0;
        for (;;) {
            size_t at = 0;
            if (!again.empty()) {
                at = *again.begin();
                again.erase(again.begin());
            } else if (frontier < T.size()) {
                at = frontier++;
            } else
                break;
            if (RewriteSumOrDifference(at) || RewriteAggregate(at)) {
                // A call renamed: its place and the others keep their indexes.
                MarkAround(at, std::min(Close(at + 1), T.size() - 1) + 1, again, frontier);
                continue;
            }
            TRange made{0, 0};
            size_t replacedEnd = 0;
            if (!RewriteProduct(at, &made, &replacedEnd)) continue;
            // A product made a call of [made.Begin, replacedEnd): the places after it moved.
            const std::ptrdiff_t moved = static_cast<std::ptrdiff_t>(made.End) - static_cast<std::ptrdiff_t>(replacedEnd);
            std::set<size_t> shifted;
            for (size_t place : again) {
                if (place < made.Begin) shifted.insert(place);
                else if (place >= replacedEnd) shifted.insert(static_cast<size_t>(static_cast<std::ptrdiff_t>(place) + moved));
            }
            again.swap(shifted);
            IndexParens();
            // The call's own places are looked at again: from its start on when the frontier was
            // within what it replaced, else (a product looked at again) each of them.
            if (frontier < replacedEnd)
                frontier = made.Begin;
            else {
                frontier = static_cast<size_t>(static_cast<std::ptrdiff_t>(frontier) + moved);
                for (size_t place = made.Begin; place < made.End; ++place)
                    again.insert(place);
            }
            MarkAround(made.Begin, made.End, again, frontier);
        }
    }

    // The parentheses indexed again after the tokens changed places.
    void Reindex() { IndexParens(); }

    // The plain road: searches for the first rewritable place from the start after every step.
    void RewritePlain() {
        IndexParens();
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < T.size() && !changed; ++i) {
                changed = RewriteProduct(i) || RewriteSumOrDifference(i) || RewriteAggregate(i);
                if (changed) IndexParens();
            }
        }
    }

    // The items of the statement's result list (the inner SELECT's of a ranked TOP); empty for a
    // statement without one.
    std::vector<TRange> ResultItems() const {
        if (T.empty() || !Is(T[0], "SELECT")) return {};
        if (T.size() > 4 && IsOp(T[1], "*") && Is(T[2], "FROM") && IsOp(T[3], "(") && Is(T[4], "SELECT"))
            return SelectList(4);
        return SelectList(0);
    }

    // The items of the SELECT at index select, up to its FROM (or the end of its parentheses).
    std::vector<TRange> SelectList(size_t select) const {
        size_t start = select + 1;
        while (start < T.size() && (Is(T[start], "DISTINCT") || Is(T[start], "ALL")))
            ++start;
        size_t end = start;
        for (int depth = 0; end < T.size(); ++end) {
            if (IsOp(T[end], "(")) {
                // A whole group holds no end of the list.
                if (depth == 0 && Close(end) < T.size()) {
                    end = Close(end);
                    continue;
                }
                ++depth;
            }
            if (IsOp(T[end], ")") && --depth < 0) break;
            if (depth == 0 && (Is(T[end], "FROM") || Is(T[end], "UNION") || Is(T[end], "WHERE") ||
                               Is(T[end], "ORDER") || Is(T[end], "GROUP")))
                break;
        }
        return Items(start, end);
    }

    // The expression of a result item without its alias, and the alias ("" when none).
    TRange ItemExpression(const TRange& item, String& alias) const {
        alias.clear();
        const size_t n = item.End - item.Begin;
        if (n >= 3 && Is(T[item.End - 2], "AS")) {
            alias = Unquoted(T[item.End - 1]);
            return {item.Begin, item.End - 2};
        }
        if (n >= 2 && IsNameToken(T[item.End - 1]) && EndsOperand(T[item.End - 2])) {
            alias = Unquoted(T[item.End - 1]);
            return {item.Begin, item.End - 1};
        }
        return item;
    }

    // The name SQLite gives a result item that is a plain column ("" for any other expression).
    String ColumnNameOf(const TRange& r) const {
        if (r.End - r.Begin == 1 && IsNameToken(T[r.Begin])) return Unquoted(T[r.Begin]);
        if (r.End - r.Begin == 3 && IsNameToken(T[r.Begin]) && IsOp(T[r.Begin + 1], ".") &&
            IsNameToken(T[r.Begin + 2]))
            return Unquoted(T[r.Begin + 2]);
        return String();
    }

    TValueKind KindOf(size_t b, size_t e) const {
        while (e - b >= 2 && IsOp(T[b], "(") && Close(b) == e - 1) {
            ++b;
            --e;
        }
        if (b >= e) return TValueKind::Unknown;
        if (IsOp(T[b], "-") || IsOp(T[b], "+")) return KindOf(b + 1, e);
        if (Is(T[b], "SELECT")) { // a subquery of one value
            const std::vector<TRange> items = SelectList(b);
            if (items.size() != 1) return TValueKind::Unknown;
            String alias;
            const TRange expr = ItemExpression(items[0], alias);
            return KindOf(expr.Begin, expr.End);
        }
        const TToken& first = T[b];
        if (e - b == 1 && first.Kind == TTok::Num)
            return IsWholeLiteral(first) ? TValueKind::Whole : TValueKind::Number;
        if (e - b == 1 && first.Kind == TTok::Param) return first.Money ? TValueKind::Money : TValueKind::Parameter;
        if (e - b == 1 && Is(first, "NULL")) return TValueKind::Null;
        if (!IsNameToken(first) && first.Kind != TTok::Ident) return TValueKind::Unknown;
        if (b + 1 < e && IsOp(T[b + 1], "(") && Close(b + 1) == e - 1) return CallKind(b, e);
        if (e - b == 1 && IsNameToken(first)) return ValueKindOf(ColumnKindOf(String(), Unquoted(first)));
        if (e - b == 3 && IsNameToken(first) && IsOp(T[b + 1], ".") && IsNameToken(T[b + 2]))
            return ValueKindOf(ColumnKindOf(Unquoted(first), Unquoted(T[b + 2])));
        return TValueKind::Unknown;
    }

    // Format(money, ...) -> orv_cformat(money, ...): the exact amount is formatted, not the number
    // the file stores for it (0.015 is shown at two places as 0.02).
    void FormatAmountsExactly() {
        for (size_t i = 0; i + 1 < T.size(); ++i) {
            if (!Is(T[i], "orv_format") || !IsOp(T[i + 1], "(") || (i > 0 && IsOp(T[i - 1], "."))) continue;
            const std::vector<TRange> args = Arguments(i);
            if (!args.empty() && KindOf(args[0].Begin, args[0].End) == TValueKind::Money) T[i].Text = "orv_cformat";
        }
    }

private:
    TJetColumnKind ColumnKindOf(const String& qualifier, const String& column) const {
        return Columns.KindOf(qualifier, column);
    }

    std::vector<TRange> Arguments(size_t name) const {
        return Items(name + 2, std::min(Close(name + 1), T.size()));
    }

    // The index of the parenthesis that matches the one at i (T.size() when none), as MatchParen
    // finds it; kept by IndexParens after every change of the tokens' places.
    size_t Close(size_t i) const { return i < Match.size() ? Match[i] : T.size(); }

    void IndexParens() {
        Match = MatchingParens(T);
    }

    // The ranges of the comma-separated items in [begin, end) at the depth of begin, stepping over
    // whole groups.
    std::vector<TRange> Items(size_t begin, size_t end) const {
        std::vector<TRange> items;
        int depth = 0;
        size_t start = begin;
        for (size_t i = begin; i < end; ++i) {
            if (IsOp(T[i], "(")) {
                if (depth == 0 && Close(i) < end) {
                    i = Close(i);
                    continue;
                }
                ++depth;
            }
            if (IsOp(T[i], ")")) --depth;
            if (depth == 0 && IsOp(T[i], ",")) {
                items.push_back({start, i});
                start = i + 1;
            }
        }
        if (start < end) items.push_back({start, end});
        return items;
    }

    // The "(" of the group around place i, T.size() when i is at the statement's own level.
    size_t EnclosingOpen(size_t i) const {
        for (size_t j = i; j-- > 0;) {
            if (IsOp(T[j], ")") && Close(j) < j)
                j = Close(j);
            else if (IsOp(T[j], "("))
                return j;
        }
        return T.size();
    }

    static bool IsSignToken(const TTokens& t, size_t i) {
        return (IsOp(t[i], "-") || IsOp(t[i], "+")) && (i == 0 || !EndsOperand(t[i - 1]));
    }

    // After [b, e) changed its kind (a call renamed, a product made a call): the places whose
    // rewrite reads the kind of a range that holds it, before the frontier, are looked at again.
    // Going out from it: the products it is an operand of, then the group around it while the
    // kind of that group is its kind (parentheses, signs, a subquery of that one value, an
    // argument of Sum, Min, Max, Abs, Nz or IIf), the call it is an argument of (Sum, orv_add
    // and orv_sub read their arguments' kinds).
    void MarkAround(size_t b, size_t e, std::set<size_t>& again, size_t frontier) const {
        auto mark = [&](size_t place) {
            if (place < frontier) again.insert(place);
        };
        for (;;) {
            while (b > 0 && IsSignToken(T, b - 1))
                --b;
            if (b > 0 && IsOp(T[b - 1], "*")) mark(b - 1);
            // The products whose left operand reaches back over it.
            for (size_t k = e; k < T.size() && IsOp(T[k], "*");) {
                mark(k);
                try {
                    k = RightOperand(T, k, 5);
                } catch (const EJetSqlError&) {
                    break;
                }
            }
            const size_t open = EnclosingOpen(b);
            if (open >= T.size() || Close(open) >= T.size()) return;
            const size_t close = Close(open);
            if (open > 0 && T[open - 1].Kind == TTok::Ident && !IsKeyword(T[open - 1])) {
                // An argument of a call.
                bool whole = false;
                for (const TRange& arg : Arguments(open - 1))
                    whole = whole || (arg.Begin == b && arg.End == e);
                if (!whole) return;
                mark(open - 1);
                if (!KeepsArgumentKind(T[open - 1].Text)) return;
                b = open - 1;
            } else if (open + 1 < close && Is(T[open + 1], "SELECT")) {
                // A subquery of one value.
                const std::vector<TRange> items = SelectList(open + 1);
                String alias;
                const TRange expr = items.size() == 1 ? ItemExpression(items[0], alias) : TRange{0, 0};
                if (expr.Begin != b || expr.End != e) return;
                b = open;
            } else {
                if (open + 1 != b || close != e) return;
                b = open;
            }
            e = close + 1;
        }
    }

    // Whether a call of the function is money when its arguments are (CallKind).
    static bool KeepsArgumentKind(const String& function) {
        const String name = LowerCase(function);
        for (const char* f :
             {"sum", "min", "max", "orv_abs", "orv_nz", "coalesce", "iif", "orv_round", "orv_int", "orv_fix"})
            if (name == f) return true;
        return false;
    }

    TValueKind CallKind(size_t b, size_t) const {
        const String name = LowerCase(T[b].Text);
        if (name == "orv_csum" || name == "orv_cavg" || name == "orv_cadd" || name == "orv_csub" ||
            name == "orv_cmul" || name == "orv_ccur")
            return TValueKind::Money;
        // Jet's whole numbers whatever their arguments: \ and Mod round their operands first.
        for (const char* f : {"orv_idiv", "orv_mod", "orv_len", "orv_instr", "orv_asc", "orv_strcomp", "orv_sgn",
                              "orv_clng", "orv_cint", "orv_year", "orv_month", "orv_day", "orv_hour", "orv_minute",
                              "orv_second", "orv_weekday", "orv_datepart", "orv_datediff", "count"})
            if (name == f) return TValueKind::Whole;
        if (!KeepsArgumentKind(name)) return TValueKind::Unknown;
        const std::vector<TRange> args = Arguments(b);
        auto kind = [&](size_t k) {
            return k < args.size() ? KindOf(args[k].Begin, args[k].End) : TValueKind::Unknown;
        };
        // Money beside money, a whole number, Null or a parameter (taken as a number beside it:
        // JetSqlComparedValues.cpp), of which the server makes a numeric too.
        auto either = [](TValueKind a, TValueKind c) {
            auto fits = [](TValueKind k) {
                return k == TValueKind::Money || k == TValueKind::Whole || k == TValueKind::Null ||
                       k == TValueKind::Parameter;
            };
            return (a == TValueKind::Money || c == TValueKind::Money) && fits(a) && fits(c) ? TValueKind::Money
                                                                                          : TValueKind::Unknown;
        };
        if (name == "iif") return args.size() == 3 ? either(kind(1), kind(2)) : TValueKind::Unknown;
        // Nz(x) gives "" for Null: a text on the server.
        if (name == "orv_nz") return args.size() == 2 ? either(kind(0), kind(1)) : TValueKind::Unknown;
        // Coalesce: the first value that is not Null, money where each is money or one of those
        // beside it and one is money.
        if (name == "coalesce") {
            TValueKind all = args.empty() ? TValueKind::Unknown : kind(0);
            for (size_t k = 1; k < args.size(); ++k) {
                const TValueKind next = either(all, kind(k)) == TValueKind::Money ? TValueKind::Money
                                        : either(TValueKind::Money, all) == TValueKind::Money &&
                                                  either(TValueKind::Money, kind(k)) == TValueKind::Money
                                            ? TValueKind::Whole // fits beside money, none is yet
                                            : TValueKind::Unknown;
                if (next == TValueKind::Unknown) return TValueKind::Unknown;
                all = next;
            }
            return all == TValueKind::Money ? all : TValueKind::Unknown;
        }
        // Round's places, Int and Fix of an amount: the amount's kind.
        if (name == "orv_round" || name == "orv_int" || name == "orv_fix")
            return !args.empty() && kind(0) == TValueKind::Money ? TValueKind::Money : TValueKind::Unknown;
        for (size_t k = 0; k < args.size(); ++k)
            if (kind(k) != TValueKind::Money) return TValueKind::Unknown;
        return args.empty() ? TValueKind::Unknown : TValueKind::Money;
    }

    // Money when one side is money and the other money or a whole number (or a parameter, when
    // it may be one): the kinds whose sum stays money.
    static TValueKind Combined(TValueKind a, TValueKind b, bool parameters) {
        auto fits = [&](TValueKind k) {
            return k == TValueKind::Money || k == TValueKind::Whole ||
                   (parameters && k == TValueKind::Parameter);
        };
        return (a == TValueKind::Money && fits(b)) || (b == TValueKind::Money && fits(a))
                   ? TValueKind::Money
                   : TValueKind::Unknown;
    }

    // T[b, e) becomes name(T[first), T[second)).
    void ReplaceByCall(size_t b, size_t e, const char* name, TRange first, TRange second) {
        TTokens call{Make(TTok::Ident, name, T[b].Lead), Make(TTok::Op, "(", "")};
        for (size_t m = first.Begin; m < first.End; ++m) {
            call.push_back(T[m]);
            if (m == first.Begin) call.back().Lead.clear();
        }
        call.push_back(Make(TTok::Op, ",", ""));
        for (size_t m = second.Begin; m < second.End; ++m) {
            call.push_back(T[m]);
            if (m == second.Begin) call.back().Lead = " ";
        }
        call.push_back(Make(TTok::Op, ")", ""));
        T.erase(T.begin() + static_cast<std::ptrdiff_t>(b), T.begin() + static_cast<std::ptrdiff_t>(e));
        T.insert(T.begin() + static_cast<std::ptrdiff_t>(b), call.begin(), call.end());
    }

    // a * b with money on one side -> orv_cmul(money, other); made tells the call's tokens and
    // replacedEnd where the product ended before.
    bool RewriteProduct(size_t op, TRange* made = nullptr, size_t* replacedEnd = nullptr) {
        if (!IsOp(T[op], "*") || op == 0 || op + 1 >= T.size() || !EndsOperand(T[op - 1])) return false;
        size_t b = 0, e = 0;
        try {
            b = LeftOperand(T, op, 5);
            e = RightOperand(T, op, 5);
        } catch (const EJetSqlError&) {
            return false;
        }
        const TRange left{b, op}, right{op + 1, e};
        if (KindOf(left.Begin, left.End) == TValueKind::Money)
            ReplaceByCall(b, e, "orv_cmul", left, right);
        else if (KindOf(right.Begin, right.End) == TValueKind::Money)
            ReplaceByCall(b, e, "orv_cmul", right, left);
        else
            return false;
        // The call: its name, "(", the operands, "," and ")".
        if (made) *made = {b, b + (e - b) + 3};
        if (replacedEnd) *replacedEnd = e;
        return true;
    }

    // orv_add / orv_sub of money and money or a whole number -> orv_cadd / orv_csub.
    bool RewriteSumOrDifference(size_t name) {
        const bool add = Is(T[name], "orv_add");
        if ((!add && !Is(T[name], "orv_sub")) || name + 1 >= T.size() || !IsOp(T[name + 1], "("))
            return false;
        const std::vector<TRange> args = Arguments(name);
        if (args.size() != 2) return false;
        if (Combined(KindOf(args[0].Begin, args[0].End), KindOf(args[1].Begin, args[1].End), true) !=
            TValueKind::Money)
            return false;
        T[name].Text = add ? "orv_cadd" : "orv_csub";
        return true;
    }

    // SUM(money) -> orv_csum(money); AVG(money) -> orv_cavg(money), the exact mean rounded to the
    // ten-thousandth, a half away from zero.
    bool RewriteAggregate(size_t name) {
        const bool sum = Is(T[name], "SUM");
        if ((!sum && !Is(T[name], "AVG")) || name + 1 >= T.size() || !IsOp(T[name + 1], "(")) return false;
        const std::vector<TRange> args = Arguments(name);
        if (args.size() != 1 || Is(T[args[0].Begin], "DISTINCT") || Is(T[args[0].Begin], "ALL")) return false;
        if (KindOf(args[0].Begin, args[0].End) != TValueKind::Money) return false;
        T[name].Text = sum ? "orv_csum" : "orv_cavg";
        return true;
    }

    TTokens& T;
    TStatementColumns Columns;
    std::vector<size_t> Match; // IndexParens
};

// A parameter (not bound as money) added to or taken from money is the amount it holds:
// orv_cadd(F_m, :p) -> orv_cadd(F_m, orv_money(:p)), so that a text holding a number adds that
// number exactly on both engines (as an amount is written into a money column: CCur's rounding),
// where Jet's + of a text would go through a double.
void AmountsOfParameters(TTokens& t) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!(Is(t[i], "orv_cadd") || Is(t[i], "orv_csub")) || !IsOp(t[i + 1], "(")) continue;
        const auto args = ItemRanges(t, i + 2, MatchParen(t, i + 1));
        for (size_t k = args.size(); k-- > 0;) {
            const auto [b, e] = args[k];
            if (e != b + 1 || t[b].Kind != TTok::Param || t[b].Money) continue;
            const String lead = t[b].Lead;
            t[b].Lead.clear();
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(e), Make(TTok::Op, ")", ""));
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(b),
                     {Make(TTok::Ident, "orv_money", lead), Make(TTok::Op, "(", "")});
        }
    }
}

} // namespace

void MarkMoneyParams(TTokens& t, const std::vector<bool>& moneyParams) {
    // The places NumberParams gives.
    std::vector<String> names;
    for (TToken& tok : t) {
        if (tok.Kind != TTok::Param) continue;
        const size_t index = ParamPlace(names, tok.Text);
        tok.Money = index < moneyParams.size() && moneyParams[index];
    }
}

void RewriteMoney(TTokens& t, const TJetColumnKindOf& columnKind, std::vector<String>& moneyColumns) {
    if (t.empty() || Is(t[0], "CREATE") || Is(t[0], "ALTER") || Is(t[0], "DROP")) return;
    TMoneyPass pass(t, columnKind);
    // The result columns keep the names they had: an expression without an alias is named after
    // its text, so the text before the rewrite becomes its alias.
    std::vector<String> namesBefore;
    for (const TRange& item : pass.ResultItems()) {
        String alias;
        const TRange expr = pass.ItemExpression(item, alias);
        namesBefore.push_back(alias.empty() ? Join(t, expr.Begin, expr.End) : String());
    }
#if defined(ORV_CHECKING)
    const bool checked = t.size() <= kPlainRoadTokens;
    TTokens plain = checked ? t : TTokens();
    if (checked) TMoneyPass(plain, columnKind).RewritePlain();
#endif
    pass.Rewrite();
#if defined(ORV_CHECKING)
    if (checked && !SameTokens(plain, t)) PlainRoadDiffers("money", Join(plain), Join(t));
#endif
    pass.FormatAmountsExactly();
    AmountsOfParameters(t);
    pass.Reindex();
    const std::vector<TRange> items = pass.ResultItems();
    if (items.size() != namesBefore.size()) return;
    for (size_t k = items.size(); k-- > 0;) {
        String alias;
        const TRange expr = pass.ItemExpression(items[k], alias);
        if (pass.KindOf(expr.Begin, expr.End) != TValueKind::Money) continue;
        String name = alias.empty() ? pass.ColumnNameOf(expr) : alias;
        if (name.empty()) {
            name = namesBefore[k];
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(expr.End),
                     {Make(TTok::Ident, "AS"), Make(TTok::QIdent, DoubleQuoted(name))});
            pass.Reindex();
        }
        moneyColumns.insert(moneyColumns.begin(), name);
    }
}

} // namespace jetsql
