// The server's form of a run of + and - (JetSqlRuns.h), the last of the common passes for the
// PostgreSQL dialect. The arithmetic and money passes leave a run as nested calls of two,
//   orv_csub(orv_cadd(orv_add(a, b), c), d)
// a call a step, which the server's parser takes only a few thousand deep, and whose SQL functions
// its planner inlines each into the next, simplifying the whole run below it again at every step
// (650 steps took seconds to plan, 3,000 were refused). A run of more steps than the dialect's
// ChainRunSteps (a month's day columns stay calls, which run a little faster) becomes
//   1. a chain of operators, one a step, which the server reads from the left without nesting:
//        (a +# b +@ c -@ d)
//      "+#" orv_add, "-#" orv_sub, "+@" orv_cadd, "-@" orv_csub (PgServerObjects.sql: for each
//      pair of kinds the function of two, through a PL/pgSQL function the planner does not inline,
//      so the chain gives the calls' answers). A text or Null written as it is goes in as text, as
//      the function of two takes it.
// And a run of amounts and whole numbers of any length is added with the server's own + and -,
// exact in numeric, where the sizes of its terms in the row show that no step can reach what a
// money column holds (where the functions would raise the overflow), else it takes the calls or the
// chain (the exact road):
//   2.   CASE WHEN <bound> < 100000000000
//        THEN CAST(CAST(a AS numeric) + b + c - d AS orv_currency) ELSE (a +# b +@ c -@ d) END
//      The run's last step is money, and each term is a money or whole-number column, a whole
//      number, signed or in parentheses, IIf between such terms (its condition as it is), an amount
//      times a whole number, or a run of such terms. The bound adds up what the terms can be at
//      most: the number of the money columns' places in the run (an amount times 3 counts 3) times
//      the largest of those columns in the row, the same of the whole-number columns, and the whole
//      numbers' own sizes:
//        coalesce(greatest(greatest(a, c), -least(a, c)), 0) * 2
//        + coalesce(greatest(greatest(b), -least(b)::numeric), 0) * 1 < 100000000000
//      No partial sum is larger than that, and without an overflow each step of the functions is
//      the exact sum or difference of the numbers, as the server's own is. The row's columns are
//      compared once each however often the run names them, so the bound costs a fraction of the
//      run. In the checking build the exact road runs beside every sum taken so (orv__same_run),
//      which stops the statement where the two differ.
//   3.   (CAST(a AS int8) + b + 1 - c)
//      A run of whole numbers alone (its steps orv_add and orv_sub): each term a whole-number column
//      of at most 32 bits (a LONG, SHORT or yes/no column), a whole number, signed or in
//      parentheses, IIf between such terms, or a run of such terms. Its columns' types alone show
//      that no sum reaches 64 bits (4,000 places of 2^31 and the whole numbers' sizes stay far
//      below), where the functions would raise the overflow, so the server's own + and - in bigint
//      give each step's exact sum, a bigint as the functions' is, a Null the rest's Null. A run
//      with a column of 64 bits takes the calls or the chain.
// A run inside another run's operand is read once for each of the two roads: the exact road takes
// the runs of its operands by the exact road too, so the pass stays in proportion to the
// statement's length.
#include "db/JetSqlRuns.h"

#include "rtl/StrUtils.h"

#include <algorithm>

namespace jetsql {
namespace {

// What a money column holds: less than this either way.
constexpr unsigned long long kMoneyBound = 100000000000ULL;
// What a whole-number sum holds (bigint): less than this either way.
constexpr unsigned long long kWholeBound = 9223372036854775808ULL;

const char* FunctionOf(char code) {
    switch (code) {
    case '+':
        return "orv_add";
    case '-':
        return "orv_sub";
    case 'P':
        return "orv_cadd";
    default:
        return "orv_csub";
    }
}

const char* OperatorOf(char code) {
    switch (code) {
    case '+':
        return "+#";
    case '-':
        return "-#";
    case 'P':
        return "+@";
    default:
        return "-@";
    }
}

bool SignAt(const TTokens& t, size_t i) {
    return IsMark(t[i], '-') || IsMark(t[i], '+');
}

bool NameAt(const TToken& t) {
    return t.Kind == TTok::QIdent || (t.Kind == TTok::Ident && !IsKeyword(t));
}

// The size of a whole number written as it is; false for any other token or one beyond 64 bits.
bool WholeNumber(const TToken& t, unsigned long long& size) {
    if (t.Kind != TTok::Num || t.Text.empty() || t.Text.find_first_not_of("0123456789") != String::npos ||
        t.Text.size() > 19)
        return false;
    size = std::stoull(t.Text);
    return true;
}

// The columns and whole numbers a run of amounts adds up, as far as their sizes go.
struct TRunTerms {
    std::vector<std::pair<size_t, size_t>> Money, Whole; // the columns, each named once
    std::vector<String> MoneyNames, WholeNames;
    unsigned long long MoneyPlaces = 0, WholePlaces = 0, Fixed = 0;
    unsigned long long WholeMost = 0; // the most the whole-number columns' places can add up to
};

class TServerRunFolder : public TRunFolder {
public:
    TServerRunFolder(const TTokens& t, const TJetColumnKindOf& columnKind, size_t chainSteps)
        : TRunFolder(t), Columns(t, columnKind), KnowsColumns(static_cast<bool>(columnKind)),
          ChainSteps(chainSteps) {}

private:
    void FoldRun(const TSumRun& run) override {
        if (Exact == 0 && KnowsColumns && (AmountsAdded(run) || WholesAdded(run))) return;
        ExactRoad(run, T[run.Begin].Lead);
    }

    // The bound of the sums of the road at hand.
    unsigned long long Limit() const { return Whole ? kWholeBound : kMoneyBound; }

    // The run as its calls or as a chain, by its length.
    void ExactRoad(const TSumRun& run, const String& lead) {
        if (run.Steps.size() > ChainSteps) return Chain(run, lead);
        for (size_t k = run.Steps.size(); k-- > 0;) {
            Out.push_back(Make(TTok::Ident, FunctionOf(run.Steps[k].Code),
                               k + 1 == run.Steps.size() ? lead : String()));
            Out.push_back(Make(TTok::Op, "(", ""));
        }
        const size_t first = Out.size();
        Fold(run.BaseBegin, run.BaseEnd);
        if (first < Out.size()) Out[first].Lead.clear();
        for (size_t k = 0; k < run.Steps.size(); ++k) {
            if (k > 0) Out.push_back(Make(TTok::Op, ")", ""));
            Out.push_back(Make(TTok::Op, ",", ""));
            Operand(run.Steps[k].Begin, run.Steps[k].End);
        }
        Out.push_back(Make(TTok::Op, ")", ""));
    }

    // (a +# b +@ c ...)
    void Chain(const TSumRun& run, const String& lead) {
        Out.push_back(Make(TTok::Op, "(", lead));
        ChainOperand(run.BaseBegin, run.BaseEnd, "");
        for (const TSumRun::TStep& step : run.Steps) {
            Out.push_back(Make(TTok::Op, OperatorOf(step.Code)));
            ChainOperand(step.Begin, step.End, " ");
        }
        Out.push_back(Make(TTok::Op, ")", ""));
    }

    // Whether [b, e) stands as one operand beside an operator: a token, a name, a call, a group, a
    // sign before one of them.
    bool Atom(size_t b, size_t e) const {
        if (b >= e) return false;
        if (e == b + 1) return true;
        if (SignAt(T, b)) return Atom(b + 1, e);
        if (IsMark(T[b], '(')) return Match[b] == e - 1;
        if (T[b].Kind == TTok::Ident && IsMark(T[b + 1], '(')) return Match[b + 1] == e - 1;
        return e == b + 3 && NameAt(T[b]) && IsMark(T[b + 1], '.') && NameAt(T[b + 2]);
    }

    void ChainOperand(size_t b, size_t e, const char* lead) {
        const bool atom = Atom(b, e);
        if (!atom) Out.push_back(Make(TTok::Op, "(", lead));
        const size_t first = Out.size();
        Fold(b, e);
        if (first < Out.size()) Out[first].Lead = atom ? lead : "";
        if (!atom) Out.push_back(Make(TTok::Op, ")", ""));
        // A text or Null written as it is: of no type yet, which the functions of two take as text.
        if (e == b + 1 && (T[b].Kind == TTok::Str || Is(T[b], "NULL")))
            Out.push_back(Make(TTok::Op, "::text", ""));
    }

    // The run of amounts added at once where it can (above): false, and nothing out, where it
    // cannot.
    bool AmountsAdded(const TSumRun& run) {
        if (run.Steps.back().Code != 'P' && run.Steps.back().Code != 'M') return false;
        TTokens before;
        before.swap(Out);
        TRunTerms terms;
        const bool added = Added(run, 1, terms) && (terms.MoneyPlaces > 0 || terms.WholePlaces > 0) &&
                           terms.Fixed < kMoneyBound;
        TTokens sum;
        sum.swap(Out);
        Out.swap(before);
        if (!added) return false;
        Out.push_back(Make(TTok::Ident, "CASE", T[run.Begin].Lead));
        Out.push_back(Make(TTok::Ident, "WHEN"));
        Bound(terms.Money, terms.MoneyPlaces, "", true);
        Bound(terms.Whole, terms.WholePlaces, terms.MoneyPlaces > 0 ? "+" : "", false);
        Out.push_back(Make(TTok::Op, "<"));
        Out.push_back(Make(TTok::Num, std::to_string(kMoneyBound - terms.Fixed)));
        Out.push_back(Make(TTok::Ident, "THEN"));
#if defined(ORV_CHECKING)
        Out.push_back(Make(TTok::Ident, "orv__same_run"));
        Out.push_back(Make(TTok::Op, "(", ""));
#endif
        Cast(true);
        Out.insert(Out.end(), sum.begin(), sum.end());
        Cast(false, "orv_currency");
#if defined(ORV_CHECKING)
        Out.push_back(Make(TTok::Op, ",", ""));
        ++Exact;
        ExactRoad(run, " ");
        --Exact;
        Out.push_back(Make(TTok::Op, ")", ""));
#endif
        Out.push_back(Make(TTok::Ident, "ELSE"));
        ++Exact;
        ExactRoad(run, " ");
        --Exact;
        Out.push_back(Make(TTok::Ident, "END"));
        return true;
    }

    // The run of whole numbers added at once where the types of its columns show it can (above):
    // false, and nothing out, where they do not.
    bool WholesAdded(const TSumRun& run) {
        for (const TSumRun::TStep& step : run.Steps)
            if (step.Code != '+' && step.Code != '-') return false;
        TTokens before;
        before.swap(Out);
        TRunTerms terms;
        Whole = true;
        const bool added = Added(run, 1, terms) && terms.MoneyPlaces == 0 && terms.WholeMost < kWholeBound &&
                           terms.Fixed < kWholeBound - terms.WholeMost;
        Whole = false;
        TTokens sum;
        sum.swap(Out);
        Out.swap(before);
        if (!added) return false;
        Out.push_back(Make(TTok::Op, "(", T[run.Begin].Lead));
#if defined(ORV_CHECKING)
        Out.push_back(Make(TTok::Ident, "orv__same_run", ""));
        Out.push_back(Make(TTok::Op, "(", ""));
#endif
        const size_t first = Out.size();
        Out.insert(Out.end(), sum.begin(), sum.end());
        if (first < Out.size()) Out[first].Lead.clear();
#if defined(ORV_CHECKING)
        Out.push_back(Make(TTok::Op, ",", ""));
        ++Exact;
        ExactRoad(run, " ");
        --Exact;
        Out.push_back(Make(TTok::Op, ")", ""));
#endif
        Out.push_back(Make(TTok::Op, ")", ""));
        return true;
    }

    // The run with the server's + and -, its first operand numeric (whole numbers add beyond
    // 32 bits; bigint for a run of whole numbers): CAST(a AS numeric) + b - c.
    bool Added(const TSumRun& run, unsigned long long times, TRunTerms& terms) {
        Cast(true);
        if (!Term(run.BaseBegin, run.BaseEnd, times, terms)) return false;
        Cast(false, Whole ? "int8" : "numeric");
        for (const TSumRun::TStep& step : run.Steps) {
            Out.push_back(Make(TTok::Op, step.Code == '+' || step.Code == 'P' ? "+" : "-"));
            if (!Term(step.Begin, step.End, times, terms)) return false;
        }
        return true;
    }

    // One term [b, e) of a run of amounts, its value as the server's own arithmetic gives it, each
    // column and whole number counted `times` over into the terms. False for a term of another form.
    bool Term(size_t b, size_t e, unsigned long long times, TRunTerms& terms) {
        if (b >= e || times >= Limit()) return false;
        const String lead = Out.empty() || IsMark(Out.back(), '(') ? String() : String(" ");
        if (IsMark(T[b], '(') && Match[b] == e - 1) {
            Out.push_back(Make(TTok::Op, "(", lead));
            if (!Term(b + 1, e - 1, times, terms)) return false;
            Out.push_back(Make(TTok::Op, ")", ""));
            return true;
        }
        if (SignAt(T, b)) {
            Out.push_back(Make(TTok::Op, T[b].Text, lead));
            return Term(b + 1, e, times, terms);
        }
        unsigned long long size = 0;
        if (e == b + 1 && WholeNumber(T[b], size)) {
            if (size >= Limit() || (size > 0 && times >= Limit() / size)) return false;
            terms.Fixed += size * times;
            if (terms.Fixed >= Limit()) return false;
            Out.push_back(Make(TTok::Num, T[b].Text, lead));
            return true;
        }
        const TJetColumnKind kind = Columns.KindOfName(T, b, e);
        if (kind != TJetColumnKind::Unknown) return Column(b, e, kind, times, terms, lead);
        const bool call = e > b + 2 && T[b].Kind == TTok::Ident && IsMark(T[b + 1], '(') &&
                          Match[b + 1] == e - 1 && !(b > 0 && IsMark(T[b - 1], '.'));
        if (!call) return false;
        const std::vector<std::pair<size_t, size_t>> args = ItemRanges(T, b + 2, e - 1);
        if (Is(T[b], "iif") && args.size() == 3) {
            // Either branch: both count. The condition as it is; IifAsCase writes the call as a
            // CASE later, as it writes every IIf (in parentheses: a "+" after END would be taken
            // for a sign).
            Out.push_back(Make(TTok::Ident, "iif", lead));
            Out.push_back(Make(TTok::Op, "(", ""));
            const size_t condition = Out.size();
            ++Exact;
            Fold(args[0].first, args[0].second);
            --Exact;
            if (condition < Out.size()) Out[condition].Lead.clear();
            for (size_t k = 1; k < 3; ++k) {
                Out.push_back(Make(TTok::Op, ",", ""));
                if (!Term(args[k].first, args[k].second, times, terms)) return false;
            }
            Out.push_back(Make(TTok::Op, ")", ""));
            return true;
        }
        if (Is(T[b], "orv_cmul") && args.size() == 2 && !Whole) {
            // An amount times a whole number: exact, no rounding.
            size_t q = args[1].first;
            const bool negative = q + 1 < args[1].second && IsMark(T[q], '-');
            if (negative) ++q;
            if (q + 1 != args[1].second || !WholeNumber(T[q], size) || size == 0 || size >= kMoneyBound ||
                times >= kMoneyBound / size)
                return false;
            Out.push_back(Make(TTok::Op, "(", lead));
            if (!Term(args[0].first, args[0].second, times * size, terms)) return false;
            Out.push_back(Make(TTok::Op, "*"));
            Out.push_back(Make(TTok::Num, (negative ? "-" : "") + T[q].Text));
            Out.push_back(Make(TTok::Op, ")", ""));
            return true;
        }
        TSumRun run;
        if (!StepCode(T[b]) || !ReadSumRun(T, Match, b, run) || run.End != e) return false;
        if (Whole)
            for (const TSumRun::TStep& step : run.Steps)
                if (step.Code != '+' && step.Code != '-') return false;
        Out.push_back(Make(TTok::Op, "(", lead));
        if (!Added(run, times, terms)) return false;
        Out.push_back(Make(TTok::Op, ")", ""));
        return true;
    }

    // "CAST(" (open), or " AS type)". (A cast written "::type" would leave a "+" after it a sign.)
    void Cast(bool open, const char* type = "") {
        if (open) {
            const bool first = Out.empty() || IsMark(Out.back(), '(');
            Out.push_back(Make(TTok::Ident, "CAST", first ? "" : " "));
            Out.push_back(Make(TTok::Op, "(", ""));
            return;
        }
        Out.push_back(Make(TTok::Ident, "AS"));
        Out.push_back(Make(TTok::Ident, type));
        Out.push_back(Make(TTok::Op, ")", ""));
    }

    bool Column(size_t b, size_t e, TJetColumnKind kind, unsigned long long times, TRunTerms& terms,
                const String& lead) {
        const bool money = kind == TJetColumnKind::Currency;
        // The most a whole-number column of the kind holds either way (a yes/no column -1 or 0);
        // a column of 64 bits none that bounds a sum of whole numbers.
        const unsigned long long most = kind == TJetColumnKind::Integer    ? 2147483648ULL
                                        : kind == TJetColumnKind::SmallInt ? 32768ULL
                                        : kind == TJetColumnKind::Boolean  ? 1ULL
                                                                           : 0ULL;
        if (!money && most == 0 && kind != TJetColumnKind::LargeInt) return false;
        if (Whole && (money || most == 0)) return false;
        unsigned long long& places = money ? terms.MoneyPlaces : terms.WholePlaces;
        places += times;
        if (places >= kMoneyBound) return false;
        if (!money) {
            if (most > 0 && times >= (kWholeBound - terms.WholeMost) / most) return false;
            terms.WholeMost += most * times;
        }
        const String name = LowerCase(Join(T, b, e));
        std::vector<String>& names = money ? terms.MoneyNames : terms.WholeNames;
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
            (money ? terms.Money : terms.Whole).push_back({b, e});
        }
        for (size_t i = b; i < e; ++i) {
            Out.push_back(T[i]);
            if (i == b) Out.back().Lead = lead;
        }
        return true;
    }

    // [join] coalesce(greatest(greatest(c1, c2 ...), -least(c1, c2 ...)), 0) * places: the largest
    // size of the columns in the row, times their places in the run (Null counts 0); a whole
    // number's negation as numeric, where the smallest would overflow its type.
    void Bound(const std::vector<std::pair<size_t, size_t>>& columns, unsigned long long places,
               const char* join, bool money) {
        if (columns.empty()) return;
        if (*join) Out.push_back(Make(TTok::Op, join));
        Out.push_back(Make(TTok::Ident, "coalesce"));
        Out.push_back(Make(TTok::Op, "(", ""));
        Out.push_back(Make(TTok::Ident, "greatest", ""));
        Out.push_back(Make(TTok::Op, "(", ""));
        Extreme(columns, "greatest", false);
        Out.push_back(Make(TTok::Op, ",", ""));
        Extreme(columns, "least", true);
        if (!money) Out.push_back(Make(TTok::Op, "::numeric", ""));
        Out.push_back(Make(TTok::Op, ")", ""));
        Out.push_back(Make(TTok::Op, ",", ""));
        Out.push_back(Make(TTok::Num, "0"));
        Out.push_back(Make(TTok::Op, ")", ""));
        Out.push_back(Make(TTok::Op, "*"));
        Out.push_back(Make(TTok::Num, std::to_string(places)));
    }

    // fn(c1, c2 ...), negated or not.
    void Extreme(const std::vector<std::pair<size_t, size_t>>& columns, const char* fn, bool negated) {
        if (negated) Out.push_back(Make(TTok::Op, "-"));
        Out.push_back(Make(TTok::Ident, fn, ""));
        Out.push_back(Make(TTok::Op, "(", ""));
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) Out.push_back(Make(TTok::Op, ",", ""));
            for (size_t i = columns[c].first; i < columns[c].second; ++i) {
                Out.push_back(T[i]);
                if (i == columns[c].first) Out.back().Lead = c > 0 ? " " : "";
            }
        }
        Out.push_back(Make(TTok::Op, ")", ""));
    }

    const TStatementColumns Columns;
    const bool KnowsColumns;
    const size_t ChainSteps;
    int Exact = 0;      // within the exact road: runs go as chains
    bool Whole = false; // reading a run of whole numbers (WholesAdded)
};

} // namespace

void SpellRunsForServer(TTokens& t, const TJetColumnKindOf& columnKind, int chainSteps) {
    if (!HoldsSumRuns(t)) return;
    TServerRunFolder folder(t, columnKind, static_cast<size_t>(std::max(chainSteps, 1)));
    folder.KeepResultNames();
    t = folder.Folded();
}

} // namespace jetsql
