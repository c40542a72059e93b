// Every comparison given one meaning on both engines, whatever its operands are (=, <>, <, >, <=,
// >=, BETWEEN, IN with a list or a subquery): what each operand yields is worked out from what it
// is (a column of a known kind, a literal, a parameter, a function's value, a subquery of one
// value), and
//   texts compared        compare without regard to case: on the file the left operand gets
//                         COLLATE NOCASE where no column gives the comparison its own (a
//                         concatenation in parentheses, a literal against a literal, a parameter
//                         against a literal: SQLite would compare their bytes); on the server each
//                         operand that is no citext is cast to it (a literal against a literal or a
//                         parameter would be text, Replace() gives text, and citext beside text
//                         compares as text)
//   a parameter compared  stays text: on the server it is cast to citext, which also reads a number
//   with a text           bound there as its text, as the file's text column reads it
//   a parameter compared  orv_num(parameter): a text that reads as a number is that number, Null is
//   with a number         Null, any other text Jet's type mismatch, on both engines alike (SQLite
//                         would find a text greater than every number, the server read '2.5' as
//                         the whole number 0 needs, and refuse it)
//   -:p, Sum(:p), Avg(:p) orv_num(parameter) likewise: a number; the server could not tell the
//   IIf(c, :p, number)    operator, the aggregate or the CASE's type of a text or Null parameter,
//   Nz(number, :p)        and Nz's would be a text
// A parameter bound as money is a number already; a date beside a date column is the business of
// RewriteTypedComparisons (JetSqlCompare.cpp), which runs after this pass.
//
//   (F_t & '') IN ('abc', 'x')      -> (orv_concat(F_t, '')) COLLATE NOCASE IN ('abc', 'x')
//                                      (server: orv_concat's value is citext already)
//   'Green Park' = 'green park'     -> 'Green Park' COLLATE NOCASE = 'green park'
//                                      (server: 'Green Park'::citext = 'green park'::citext)
//   Replace(F_t, 'x', 'y') IN (...) -> replace(F_t, 'x', 'y') COLLATE NOCASE IN (...)
//                                      (server: replace(F_t, 'x', 'y')::citext IN (...))
//   F_m * 2 > :p                    -> orv_mul(F_m, 2) > orv_num(:p)
//
// A result column without an alias whose expression changed keeps the name it had, as an alias.
#include "db/JetColumnKind.h"
#include "db/JetSqlRuns.h"
#include "db/JetSqlTokens.h"

#include "db/SqlDialect.h"
#include "rtl/StrUtils.h"

#include <map>
#include <set>
#include <string>

namespace jetsql {
namespace {

// What an operand yields, as far as the translation can tell.
enum class TYield { Unknown, Text, Number, Date, Param, Null };

// How the server types a text operand: citext (compares without regard to case), text (compares
// by its characters, and so makes a citext beside it compare), or not yet (a literal, a parameter,
// Null: typed by what stands beside it).
enum class TServerText { None, CiText, Text, Untyped };

struct TComparedOperand {
    size_t Begin = 0, End = 0; // the tokens, a sign before them included
    TYield Yield = TYield::Unknown;
    TServerText Server = TServerText::None;
    bool Column = false; // a plain column, which carries its own collation on the file
    bool Param = false;  // a parameter (one bound as money too)
};

bool IsComparedName(const TToken& t) {
    return t.Kind == TTok::QIdent || (t.Kind == TTok::Ident && !IsKeyword(t));
}

bool IsComparingOp(const TToken& t) {
    if (t.Kind != TTok::Op) return false;
    for (const char* o : {"=", "<>", "<", ">", "<=", ">=", "!=", "=="})
        if (IsOp(t, o)) return true;
    return false;
}

bool FunctionIn(const String& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (SameText(name, n)) return true;
    return false;
}

class TComparedValues {
public:
    TComparedValues(TTokens& t, const TJetColumnKindOf& columnKind, const TSqlDialect& dialect)
        : T(t), Columns(t, columnKind), Dialect(dialect), Match(MatchingParens(t)) {}

    void Rewrite() {
        const std::vector<String> namesBefore = OuterItemTexts();
        const std::vector<bool> assigning = Assignments();
        for (size_t i = 0; i < T.size(); ++i) {
            if (T[i].Kind == TTok::Param) ParamAsNumberAlone(i);
            if (IsComparingOp(T[i]) && !assigning[i]) {
                Binary(i);
            } else if (Is(T[i], "BETWEEN")) {
                Between(i);
            } else if (Is(T[i], "IN") && i + 1 < T.size() && IsOp(T[i + 1], "(")) {
                In(i);
            } else if (Is(T[i], "iif") || Is(T[i], "orv_nz") || Is(T[i], "coalesce")) {
                Alternatives(i);
            }
        }
        if (Inserts.empty() && Closers.empty()) return;
        KeepNames(namesBefore);
        // At each place the parentheses that close a call first, then what follows the operand.
        for (auto& [at, tokens] : Inserts)
            Closers[at].insert(Closers[at].end(), tokens.begin(), tokens.end());
        for (auto it = Closers.rbegin(); it != Closers.rend(); ++it)
            T.insert(T.begin() + static_cast<std::ptrdiff_t>(it->first), it->second.begin(), it->second.end());
    }

private:
    size_t Close(size_t open) const { return open < Match.size() ? Match[open] : T.size(); }

    // The "=" that assign in the SET list of an UPDATE (those of its own level): what goes into a
    // column is the business of the column's rules.
    std::vector<bool> Assignments() const {
        std::vector<bool> assigning(T.size(), false);
        if (T.empty() || !Is(T[0], "UPDATE")) return assigning;
        bool set = false;
        for (size_t i = 1; i < T.size(); ++i) {
            if (IsOp(T[i], "(") && Close(i) < T.size()) {
                i = Close(i);
                continue;
            }
            if (Is(T[i], "WHERE")) break;
            if (Is(T[i], "SET")) set = true;
            if (set && IsOp(T[i], "=")) assigning[i] = true;
        }
        return assigning;
    }

    // ---- what an operand yields ------------------------------------------------------------

    // (Each range once: a call's yield reads its arguments' yields, nested as deep as calls nest.)
    TComparedOperand Operand(size_t b, size_t e) const {
        const auto known = Operands.find({b, e});
        if (known != Operands.end()) return known->second;
        TComparedOperand op;
        op.Begin = b;
        op.End = e;
        Classify(b, e, op);
        Operands.emplace(std::pair{b, e}, op);
        return op;
    }

    void Classify(size_t b, size_t e, TComparedOperand& op) const {
        while (e - b >= 2 && IsOp(T[b], "(") && Close(b) == e - 1 && !Is(T[b + 1], "SELECT")) {
            ++b;
            --e;
        }
        if (b >= e) return;
        if ((IsOp(T[b], "-") || IsOp(T[b], "+")) && e - b >= 2) {
            Classify(b + 1, e, op);
            // A sign makes a number of a parameter (ParamAsNumberAlone) and of a number.
            op.Yield = op.Yield == TYield::Number || op.Yield == TYield::Param ? TYield::Number : TYield::Unknown;
            op.Server = TServerText::None;
            op.Column = op.Param = false;
            return;
        }
        if (e - b >= 3 && IsOp(T[b], "(") && Is(T[b + 1], "SELECT") && Close(b) == e - 1) {
            const auto items = SelectItems(T, b + 1);
            if (items.size() != 1) return;
            const auto [ib, ie] = ExpressionOf(items[0].first, items[0].second);
            Classify(ib, ie, op);
            op.Column = false;
            return;
        }
        const TToken& first = T[b];
        if (e - b == 1) {
            switch (first.Kind) {
            case TTok::Str:
                op.Yield = TYield::Text;
                op.Server = TServerText::Untyped;
                return;
            case TTok::Num:
                op.Yield = TYield::Number;
                return;
            case TTok::Date:
                op.Yield = TYield::Date;
                return;
            case TTok::Param:
                op.Param = true;
                op.Yield = first.Money ? TYield::Number : TYield::Param;
                op.Server = first.Money ? TServerText::None : TServerText::Untyped;
                return;
            default:
                break;
            }
            if (Is(first, "NULL")) {
                op.Yield = TYield::Null;
                op.Server = TServerText::Untyped;
                return;
            }
        }
        if (IsComparedName(first) && (e - b == 1 || (e - b == 3 && IsOp(T[b + 1], ".") && IsComparedName(T[b + 2])))) {
            op.Column = true;
            ColumnYield(Columns.KindOfName(T, b, e), op);
            return;
        }
        if (first.Kind == TTok::Ident && b + 1 < e && IsOp(T[b + 1], "(") && Close(b + 1) == e - 1)
            CallYield(b, op);
    }

    static void ColumnYield(TJetColumnKind kind, TComparedOperand& op) {
        if (IsTextKind(kind)) {
            op.Yield = TYield::Text;
            op.Server = TServerText::CiText;
        } else if (IsNumberKind(kind))
            op.Yield = TYield::Number;
        else if (IsDateKind(kind))
            op.Yield = TYield::Date;
    }

    void CallYield(size_t name, TComparedOperand& op) const {
        const String& f = T[name].Text;
        // The server's functions give citext; its own text functions are cast to it where they
        // are spelt (SpellTokens); replace is the server's own and gives text.
        if (FunctionIn(f, {"orv_concat", "orv_left", "orv_right", "orv_mid", "orv_format", "orv_cformat", "orv_cstr",
                       "orv_space", "orv_string", "orv_chr", "orv_hex", "trim", "ltrim", "rtrim", "upper", "lower"})) {
            op.Yield = TYield::Text;
            op.Server = TServerText::CiText;
            return;
        }
        if (FunctionIn(f, {"replace"})) {
            op.Yield = TYield::Text;
            op.Server = TServerText::Text;
            return;
        }
        if (FunctionIn(f, {"orv_mul", "orv_div", "orv_idiv", "orv_mod", "orv_pow", "orv_cmul", "orv_cadd", "orv_csub",
                       "orv_csum", "orv_cavg", "orv_money", "orv_num", "orv_len", "orv_instr", "orv_val", "orv_cdbl",
                       "orv_clng", "orv_cint", "orv_ccur", "orv_int", "orv_fix", "orv_sgn", "orv_sqr", "orv_log", "orv_exp", "orv_sin", "orv_cos", "orv_tan", "orv_round",
                       "orv_asc", "orv_year", "orv_month", "orv_day", "orv_hour", "orv_minute", "orv_second",
                       "orv_weekday", "orv_datediff", "orv_datepart", "orv_strcomp", "orv_isnull", "orv_yesno",
                       "count", "sum", "avg", "abs", "orv_abs", "orv_neg", "orv_not", "orv_and", "orv_or"})) {
            op.Yield = TYield::Number;
            return;
        }
        const auto args = ItemRanges(T, name + 2, Close(name + 1));
        // a + b, a - b: a number where either is one (two texts join).
        if (FunctionIn(f, {"orv_add", "orv_sub"}) && args.size() == 2) {
            if (Operand(args[0].first, args[0].second).Yield == TYield::Number ||
                Operand(args[1].first, args[1].second).Yield == TYield::Number)
                op.Yield = TYield::Number;
            return;
        }
        // Nz, Coalesce and IIf's branches: a number where one is a number and the others numbers,
        // Null or parameters (which are then taken as numbers: Alternatives).
        if (FunctionIn(f, {"orv_nz", "coalesce", "iif"})) {
            const size_t first = SameText(f, "iif") ? 1 : 0;
            bool number = false, fits = true;
            for (size_t k = first; k < args.size(); ++k) {
                const TYield y = Operand(args[k].first, args[k].second).Yield;
                fits = fits && (y == TYield::Number || y == TYield::Null || y == TYield::Param);
                number = number || y == TYield::Number;
            }
            if (fits && number) {
                op.Yield = TYield::Number;
                return;
            }
        }
        if (FunctionIn(f, {"orv_dateadd", "orv_dateserial", "orv_cdate", "orv_date", "orv_now", "orv_time",
                       "orv_datenorm"})) {
            op.Yield = TYield::Date;
            return;
        }
        if (FunctionIn(f, {"min", "max"}) && args.size() == 1) {
            Classify(args[0].first, args[0].second, op);
            if (op.Yield == TYield::Param) op = TComparedOperand{op.Begin, op.End};
            op.Column = op.Param = false;
            return;
        }
        if (SameText(f, "iif") && args.size() == 3) {
            // The branches' common yield: a text where each is a text or Null.
            const TComparedOperand a = Operand(args[1].first, args[1].second), c = Operand(args[2].first, args[2].second);
            auto text = [](const TComparedOperand& x) { return x.Yield == TYield::Text || x.Yield == TYield::Null; };
            if (!text(a) || !text(c) || (a.Yield == TYield::Null && c.Yield == TYield::Null)) return;
            op.Yield = TYield::Text;
            auto server = [&](TServerText s) { return a.Server == s || c.Server == s; };
            op.Server = server(TServerText::Text)     ? TServerText::Text
                        : server(TServerText::CiText) ? TServerText::CiText
                                                      : TServerText::Text; // a CASE of literals is text
        }
    }

    // The expression of a select item without its alias.
    std::pair<size_t, size_t> ExpressionOf(size_t b, size_t e) const {
        if (e - b >= 3 && Is(T[e - 2], "AS")) return {b, e - 2};
        if (ItemHasAlias(T, b, e)) return {b, e - 1};
        return {b, e};
    }

    // ---- what a comparison does --------------------------------------------------------------

    void Binary(size_t op) {
        size_t lb = 0, re = 0;
        try {
            lb = LeftOperand(T, op, 1);
            re = RightOperand(T, op, 1);
        } catch (const EJetSqlError&) {
            return;
        }
        if (Is(T[op + 1], "ANY") || Is(T[op + 1], "SOME") || Is(T[op + 1], "ALL")) return;
        Compare({Operand(lb, op), Operand(op + 1, re)}, true);
    }

    void Between(size_t i) {
        const size_t at = i > 0 && Is(T[i - 1], "NOT") ? i - 1 : i;
        size_t lb = 0, e1 = 0, e2 = 0;
        try {
            lb = LeftOperand(T, at, 1);
            e1 = RightOperand(T, i, 1);
            if (e1 >= T.size() || !Is(T[e1], "AND")) return;
            e2 = RightOperand(T, e1, 1);
        } catch (const EJetSqlError&) {
            return;
        }
        Compare({Operand(lb, at), Operand(i + 1, e1), Operand(e1 + 1, e2)}, false);
    }

    void In(size_t i) {
        const size_t at = i > 0 && Is(T[i - 1], "NOT") ? i - 1 : i;
        size_t lb = 0;
        try {
            lb = LeftOperand(T, at, 1);
        } catch (const EJetSqlError&) {
            return;
        }
        const size_t close = Close(i + 1);
        if (close >= T.size()) return;
        std::vector<TComparedOperand> ops{Operand(lb, at)};
        if (i + 2 < T.size() && Is(T[i + 2], "SELECT")) {
            const auto items = SelectItems(T, i + 2);
            if (items.size() != 1) return;
            const auto [ib, ie] = ExpressionOf(items[0].first, items[0].second);
            ops.push_back(Operand(ib, ie));
            ops.back().Column = false; // the subquery's rows are compared with the left's collation
        } else {
            for (const auto& [b, e] : ItemRanges(T, i + 2, close))
                if (b < e) ops.push_back(Operand(b, e));
        }
        Compare(ops, false);
    }

    // ops[0] is the left operand; binary: one operand on the right, which then also lends its
    // column's collation on the file.
    void Compare(const std::vector<TComparedOperand>& ops, bool binary) {
        bool text = false, number = false, date = false, numberValue = false;
        for (const TComparedOperand& o : ops) {
            text = text || o.Yield == TYield::Text;
            number = number || o.Yield == TYield::Number;
            numberValue = numberValue || (o.Yield == TYield::Number && !o.Param);
            date = date || o.Yield == TYield::Date;
        }
        // A date, or a text beside a number, is RewriteTypedComparisons' and the engine's: a text
        // column beside a number is Jet's type mismatch, a text literal reads as the number.
        if (date || (text && numberValue)) return;
        if (!text && number) {
            for (const TComparedOperand& o : ops) {
                if (o.Yield == TYield::Param) AsNumber(o.Begin);
                NumbersInside(o);
            }
            return;
        }
        if (*Dialect.NoCaseCollation) {
            const TComparedOperand& left = ops[0];
            const bool collated = left.End < T.size() && T[left.End].Kind == TTok::Ident &&
                                  StartsText("COLLATE", T[left.End].Text);
            if (left.Column || collated || (binary && ops[1].Column)) return;
            Insert(left.End, Make(TTok::Ident, Dialect.NoCaseCollation));
            return;
        }
        if (!*Dialect.NoCaseTextCast || !text) return;
        bool typed = false;
        for (const TComparedOperand& o : ops)
            typed = typed || o.Server == TServerText::CiText || o.Server == TServerText::Text;
        for (const TComparedOperand& o : ops) {
            const bool cast = o.Server == TServerText::Text || o.Param ||
                              (!typed && o.Server == TServerText::Untyped && o.Yield != TYield::Null);
            if (cast) Insert(o.End, Make(TTok::Op, Dialect.NoCaseTextCast, ""));
        }
    }

    // ---- a parameter taken as a number -------------------------------------------------------

    // -:p, Sum(:p), Avg(:p): a number whatever else the statement does with the parameter.
    void ParamAsNumberAlone(size_t i) {
        if (T[i].Money) return;
        if (i > 0 && (IsOp(T[i - 1], "-") || IsOp(T[i - 1], "+")) && Precedence(T, i - 1) == 0) return AsNumber(i);
        if (i >= 2 && IsOp(T[i - 1], "(") && i + 1 < T.size() && IsOp(T[i + 1], ")") &&
            (Is(T[i - 2], "SUM") || Is(T[i - 2], "AVG")))
            AsNumber(i);
    }

    // IIf(c, :p, number), IIf(c, number, :p), Nz(number, :p), Coalesce(:p, number): where a value
    // beside the parameter is a number, the parameter is one too (the server's CASE and Coalesce take
    // one type, Nz's overload a number), and an amount keeps exact beside it. Nz(:p, number) gives
    // the parameter's text where it holds one, but where it is compared with a number (NumbersInside).
    void Alternatives(size_t name) {
        if (name + 1 >= T.size() || !IsOp(T[name + 1], "(") || (name > 0 && IsOp(T[name - 1], "."))) return;
        const auto args = ItemRanges(T, name + 2, Close(name + 1));
        const bool nz = Is(T[name], "orv_nz");
        const size_t first = Is(T[name], "iif") ? 1 : 0;
        if (args.size() < first + 2 || (!Is(T[name], "coalesce") && args.size() != first + 2)) return;
        bool number = false;
        for (size_t k = first; k < args.size(); ++k)
            number = number || Operand(args[k].first, args[k].second).Yield == TYield::Number;
        if (!number) return;
        for (size_t k = nz ? 1 : first; k < args.size(); ++k) {
            const TComparedOperand o = Operand(args[k].first, args[k].second);
            if (o.Yield == TYield::Param) AsNumber(o.Begin);
        }
    }

    // An operand compared with a number that is Nz, Coalesce or IIf of parameters: each parameter
    // among its values a number (the server would compare its text with the number).
    void NumbersInside(const TComparedOperand& o) {
        size_t b = o.Begin, e = o.End;
        while (e - b >= 2 && IsOp(T[b], "(") && Close(b) == e - 1) {
            ++b;
            --e;
        }
        if (e - b < 3 || !(Is(T[b], "orv_nz") || Is(T[b], "coalesce") || Is(T[b], "iif")) || !IsOp(T[b + 1], "(") ||
            Close(b + 1) != e - 1)
            return;
        const auto args = ItemRanges(T, b + 2, e - 1);
        for (size_t k = Is(T[b], "iif") ? 1 : 0; k < args.size(); ++k) {
            const TComparedOperand inner = Operand(args[k].first, args[k].second);
            if (inner.Yield == TYield::Param) AsNumber(inner.Begin);
            else NumbersInside(inner);
        }
    }

    // The parameter at i becomes orv_num(parameter) (once, however many places ask for it).
    void AsNumber(size_t i) {
        if (T[i].Kind != TTok::Param || T[i].Money) return;
        if (!Wrapped.insert(i).second) return;
        Insert(i, Make(TTok::Ident, "orv_num", T[i].Lead));
        Insert(i, Make(TTok::Op, "(", ""));
        Closers[i + 1].push_back(Make(TTok::Op, ")", ""));
        T[i].Lead.clear();
    }

    void Insert(size_t at, TToken token) { Inserts[at].push_back(std::move(token)); }

    // ---- the names of the result columns -----------------------------------------------------

    std::vector<std::pair<size_t, size_t>> OuterItems() const {
        if (T.empty() || !Is(T[0], "SELECT")) return {};
        return SelectItems(T, 0);
    }

    // The items' texts as the engine would name them: the parameters numbered as NumberParams
    // numbers them.
    std::vector<String> OuterItemTexts() const {
        TTokens numbered = T;
        std::vector<String> names;
        for (TToken& tok : numbered)
            if (tok.Kind == TTok::Param) tok.Text = "?" + std::to_string(ParamPlace(names, tok.Text) + 1);
        std::vector<String> texts;
        for (const auto& [b, e] : OuterItems())
            texts.push_back(Join(numbered, b, e));
        return texts;
    }

    // An unaliased result item that something goes into is named by the text it had.
    void KeepNames(const std::vector<String>& before) {
        const auto items = OuterItems();
        if (items.size() != before.size()) return;
        for (size_t k = 0; k < items.size(); ++k) {
            const auto [b, e] = items[k];
            if (b == e || ItemHasAlias(T, b, e)) continue;
            // Tokens put before its first or after its last belong to it too.
            const auto in = Inserts.lower_bound(b), closing = Closers.lower_bound(b);
            if ((in == Inserts.end() || in->first > e) && (closing == Closers.end() || closing->first > e)) continue;
            TTokens& at = Inserts[e];
            at.push_back(Make(TTok::Ident, "AS"));
            at.push_back(Make(TTok::QIdent, DoubleQuoted(before[k])));
        }
    }

    TTokens& T;
    TStatementColumns Columns;
    const TSqlDialect& Dialect;
    std::vector<size_t> Match;
    std::map<size_t, TTokens> Inserts; // the tokens that go before each place, in order
    std::map<size_t, TTokens> Closers; // the ")" of orv_num that go before each place, first
    std::set<size_t> Wrapped;
    // What each operand yields, by its range (the tokens do not change before Rewrite's end).
    mutable std::map<std::pair<size_t, size_t>, TComparedOperand> Operands;
};

} // namespace

void CompareValuesAlike(TTokens& t, const TJetColumnKindOf& columnKind, const TSqlDialect& dialect) {
    if (t.empty() || Is(t[0], "CREATE") || Is(t[0], "ALTER") || Is(t[0], "DROP")) return;
    static const TJetColumnKindOf unknown = [](const String&, const String&) { return TJetColumnKind::Unknown; };
    TComparedValues(t, columnKind ? columnKind : unknown, dialect).Rewrite();
}

} // namespace jetsql
