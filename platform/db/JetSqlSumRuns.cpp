// Runs of + and - as one call each, for an engine whose parser takes calls nested only so deep
// (SQLite's: about 30, so a run of 31 terms, a month's day columns, would not parse). The arithmetic
// and money passes make a run its nested calls of two, one a step:
//   a + b + c - d (money from c on)  ->  orv_csub(orv_cadd(orv_add(a, b), c), d)
// and this pass, the last, folds them into one call that keeps each step as a code (the function
// in JetFunctions.cpp takes the steps from the left as the nested calls do):
//                                    ->  orv_addrun('+PM', a, b, c, d)
// "+" orv_add, "-" orv_sub, "P" orv_cadd, "M" orv_csub. A call takes so many steps at most
// (TSqlDialect::SumRunSteps, as SQLite's calls take 127 arguments); a longer run is a call whose
// first operand is the call of the steps before: 650 terms are 6 calls deep. A single step stays
// its call of two. A result column named by its expression keeps the name the nested calls gave it.
#include "db/JetSqlTokens.h"

#include "rtl/StrUtils.h"

#include <algorithm>

namespace jetsql {
namespace {

struct TStepName {
    String Name;
    char Code;
};
const TStepName kStepNames[] = {{"orv_add", '+'}, {"orv_sub", '-'}, {"orv_cadd", 'P'}, {"orv_csub", 'M'}};

// The code of a step's function at t, 0 when it is none.
char StepCode(const TToken& t) {
    if (t.Kind != TTok::Ident) return 0;
    for (const TStepName& step : kStepNames)
        if (t.Text.size() == step.Name.size() && SameText(t.Text, step.Name)) return step.Code;
    return 0;
}

// Whether t is the punctuation c.
bool IsMark(const TToken& t, char c) {
    return t.Kind == TTok::Op && t.Text.size() == 1 && t.Text[0] == c;
}

// For each parenthesis the index of the one that matches it (t.size() when none).
std::vector<size_t> MatchingParens(const TTokens& t) {
    std::vector<size_t> match(t.size(), t.size()), open;
    for (size_t i = 0; i < t.size(); ++i) {
        if (IsMark(t[i], '('))
            open.push_back(i);
        else if (IsMark(t[i], ')') && !open.empty()) {
            match[i] = open.back();
            match[open.back()] = i;
            open.pop_back();
        }
    }
    return match;
}

// The first "," at the level of [b, e), e when there is none.
size_t FirstComma(const TTokens& t, const std::vector<size_t>& match, size_t b, size_t e) {
    for (size_t i = b; i < e; ++i) {
        if (IsMark(t[i], '(') && match[i] < e)
            i = match[i];
        else if (IsMark(t[i], ','))
            return i;
    }
    return e;
}

// A run as the nested calls hold it: the first operand, then each step with its right operand, from
// the innermost call out; [Begin, End) the outermost call.
struct TSumRun {
    size_t Begin = 0, End = 0;
    size_t BaseBegin = 0, BaseEnd = 0;
    struct TStep {
        char Code;
        size_t Begin, End;
    };
    std::vector<TStep> Steps;
};

// The run whose outermost call is the one at name: each call's first argument is the call of the
// step before, down to one whose first argument is not. False when name is no call of two of a step.
bool ReadSumRun(const TTokens& t, const std::vector<size_t>& match, size_t name, TSumRun& run) {
    auto isCall = [&](size_t k) {
        return k + 1 < t.size() && StepCode(t[k]) && IsMark(t[k + 1], '(') && match[k + 1] < t.size() &&
               !(k > 0 && IsMark(t[k - 1], '.'));
    };
    if (!isCall(name)) return false;
    run = TSumRun();
    run.Begin = name;
    run.End = match[name + 1] + 1;
    // The calls from the outermost in, each with the "," after its first argument.
    std::vector<std::pair<size_t, size_t>> calls;
    for (size_t k = name;;) {
        const size_t close = match[k + 1];
        const size_t inner = k + 2;
        if (isCall(inner) && match[inner + 1] + 1 < close && IsMark(t[match[inner + 1] + 1], ',')) {
            calls.push_back({k, match[inner + 1] + 1});
            k = inner;
            continue;
        }
        const size_t comma = FirstComma(t, match, k + 2, close);
        if (comma >= close) return false;
        calls.push_back({k, comma});
        run.BaseBegin = k + 2;
        run.BaseEnd = comma;
        break;
    }
    for (size_t n = calls.size(); n-- > 0;) {
        const auto [k, comma] = calls[n];
        const size_t close = match[k + 1];
        // A call of two: nothing more after its second argument.
        if (comma + 1 >= close || FirstComma(t, match, comma + 1, close) < close) return false;
        run.Steps.push_back({StepCode(t[k]), comma + 1, close});
    }
    return true;
}

// Whether [b, e) holds a run of more than one step.
bool HoldsRun(const TTokens& t, const std::vector<size_t>& match, size_t b, size_t e) {
    TSumRun run;
    for (size_t i = b; i < e; ++i)
        if (ReadSumRun(t, match, i, run) && run.Steps.size() > 1) return true;
    return false;
}

// The statement with its runs folded, and the aliases that keep the names of result columns.
class TRunFolder {
public:
    TRunFolder(const TTokens& t, size_t stepsPerCall)
        : T(t), Match(MatchingParens(t)), StepsPerCall(std::max<size_t>(stepsPerCall, 1)) {}

    // The result columns named by an expression that holds a run keep the name, its text as it is:
    // each such item of a select list gets that alias.
    void KeepResultNames() {
        for (size_t s = 0; s < T.size(); ++s) {
            if (!Is(T[s], "SELECT")) continue;
            for (const auto& [b, e] : SelectItems(T, s))
                if (e > b && !ItemHasAlias(T, b, e) && HoldsRun(T, Match, b, e))
                    Names.push_back({e, Join(T, b, e)});
        }
        std::sort(Names.begin(), Names.end());
    }

    TTokens Folded() {
        Out.reserve(T.size() + 2 * Names.size() + 16);
        Fold(0, T.size());
        AliasesUpTo(T.size());
        return std::move(Out);
    }

private:
    // The tokens [b, e) with their runs folded, onto Out.
    void Fold(size_t b, size_t e) {
        TSumRun run;
        for (size_t i = b; i < e;) {
            AliasesUpTo(i);
            if (StepCode(T[i]) && ReadSumRun(T, Match, i, run) && run.Steps.size() > 1) {
                FoldRun(run);
                i = run.End;
            } else
                Out.push_back(T[i++]);
        }
    }

    // The aliases of the items that end at or before the token at i (the tokens go out in order).
    void AliasesUpTo(size_t i) {
        for (; NextName < Names.size() && Names[NextName].first <= i; ++NextName) {
            Out.push_back(Make(TTok::Ident, "AS"));
            Out.push_back(Make(TTok::QIdent, DoubleQuoted(Names[NextName].second)));
        }
    }

    // The operand [b, e) folded, its first token after one blank.
    void Operand(size_t b, size_t e) {
        const size_t first = Out.size();
        Fold(b, e);
        if (first < Out.size()) Out[first].Lead = " ";
    }

    void FoldRun(const TSumRun& run) {
        const size_t steps = run.Steps.size();
        const size_t calls = (steps + StepsPerCall - 1) / StepsPerCall;
        // The calls from the outermost in: each holds its steps' codes.
        for (size_t c = calls; c-- > 0;) {
            String codes;
            for (size_t s = c * StepsPerCall; s < std::min(steps, (c + 1) * StepsPerCall); ++s)
                codes += run.Steps[s].Code;
            Out.push_back(Make(TTok::Ident, "orv_addrun", c + 1 == calls ? T[run.Begin].Lead : String(" ")));
            Out.push_back(Make(TTok::Op, "(", ""));
            Out.push_back(Make(TTok::Str, "'" + codes + "'", ""));
            Out.push_back(Make(TTok::Op, ",", ""));
        }
        Operand(run.BaseBegin, run.BaseEnd);
        for (size_t s = 0; s < steps; ++s) {
            if (s > 0 && s % StepsPerCall == 0) Out.push_back(Make(TTok::Op, ")", ""));
            Out.push_back(Make(TTok::Op, ",", ""));
            Operand(run.Steps[s].Begin, run.Steps[s].End);
        }
        Out.push_back(Make(TTok::Op, ")", ""));
    }

    const TTokens& T;
    const std::vector<size_t> Match;
    const size_t StepsPerCall;
    std::vector<std::pair<size_t, String>> Names; // an alias, at the end of its item
    size_t NextName = 0;
    TTokens Out;
};

} // namespace

void FoldSumRuns(TTokens& t, int stepsPerCall) {
    bool any = false;
    for (size_t i = 0; i + 2 < t.size() && !any; ++i)
        any = StepCode(t[i]) && IsMark(t[i + 1], '(') && StepCode(t[i + 2]);
    if (!any) return;
    TRunFolder folder(t, static_cast<size_t>(stepsPerCall));
    folder.KeepResultNames();
    t = folder.Folded();
}

} // namespace jetsql
