// Runs of + and - as one call each, for an engine whose parser takes calls nested only so deep
// (SQLite's: about 30, so a run of 31 terms, a month's day columns, would not parse). The arithmetic
// and money passes make a run its nested calls of two, one a step:
//   a + b + c - d (money from c on)  ->  orv_csub(orv_cadd(orv_add(a, b), c), d)
// and this pass, the last, folds them into one call that keeps each step as a code (the function
// in JetFunctionsArithmetic.cpp takes the steps from the left as the nested calls do):
//                                    ->  orv_addrun('+PM', a, b, c, d)
// "+" orv_add, "-" orv_sub, "P" orv_cadd, "M" orv_csub. A call takes so many steps at most
// (TSqlDialect::SumRunSteps, as SQLite's calls take 127 arguments). A longer run hands its operands
// over in parts, each a call of orv_runpart of their count and up to 126 of them, which orv_addrun
// takes in order:
//   orv_addrun('+PM...', orv_runpart(126, a, b, ...), orv_runpart(...), ...)
// so a run of 4,000 terms (the longest either engine takes) is two calls deep, as one of 3 is one.
// A single step stays its call of two. A result column named by its expression keeps the name the
// nested calls gave it.
//
// The reading of runs and the going through a statement serve the server's form too
// (JetSqlServerRuns.cpp).
#include "db/JetSqlRuns.h"

#include "db/JetMessages.h"
#include "rtl/StrUtils.h"

#include <algorithm>

namespace jetsql {
namespace {

struct TStepName {
    String Name;
    char Code;
};
const TStepName kStepNames[] = {{"orv_add", '+'}, {"orv_sub", '-'}, {"orv_cadd", 'P'}, {"orv_csub", 'M'}};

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

// Whether [b, e) holds a run of more than one step.
bool HoldsRun(const TTokens& t, const std::vector<size_t>& match, size_t b, size_t e) {
    TSumRun run;
    for (size_t i = b; i < e; ++i)
        if (ReadSumRun(t, match, i, run) && run.Steps.size() > 1) return true;
    return false;
}

// The file's form: calls of orv_addrun, each of up to so many steps given as operands of its own, or
// of parts of up to kPartOperands operands.
class TFileRunFolder : public TRunFolder {
public:
    TFileRunFolder(const TTokens& t, size_t stepsPerCall) : TRunFolder(t), StepsPerCall(std::max<size_t>(stepsPerCall, 1)) {}

private:
    // SQLite's calls take 127 arguments: a call its codes and 126 parts, enough for the longest run
    // (kRunTermsAtMost); a part its count and 126 operands. The count, a constant, comes first:
    // SQLite keeps a call's constant arguments (a number, a text, a parameter) in registers of the
    // call's own only where one of its first 32 arguments is constant; else they lie in the
    // registers the call lends to the call beside it, whose arguments overwrite them row by row.
    // (Parts of 126 instead of 32 made a run of whole numbers of 650 to 4,000 terms 11 to 15%
    // cheaper: SQLite's call of a part costs as much as a few operands.)
    static constexpr size_t kPartOperands = 126, kCallParts = 126;
    static_assert(kRunTermsAtMost <= kCallParts * kPartOperands);

    void FoldRun(const TSumRun& run) override {
        String codes;
        for (const TSumRun::TStep& step : run.Steps)
            codes += step.Code;
        Out.push_back(Make(TTok::Ident, "orv_addrun", T[run.Begin].Lead));
        Out.push_back(Make(TTok::Op, "(", ""));
        Out.push_back(Make(TTok::Str, "'" + codes + "'", ""));
        // The operands one by one, or in parts (each its count first).
        const bool inParts = run.Steps.size() > StepsPerCall;
        for (size_t o = 0; o <= run.Steps.size(); ++o) {
            const bool opens = inParts && o % kPartOperands == 0;
            if (opens && o > 0) Out.push_back(Make(TTok::Op, ")", ""));
            Out.push_back(Make(TTok::Op, ",", ""));
            if (opens) {
                const size_t count = std::min(kPartOperands, run.Steps.size() + 1 - o);
                Out.push_back(Make(TTok::Ident, "orv_runpart"));
                Out.push_back(Make(TTok::Op, "(", ""));
                Out.push_back(Make(TTok::Num, std::to_string(count), ""));
                Out.push_back(Make(TTok::Op, ",", ""));
            }
            if (o == 0)
                Operand(run.BaseBegin, run.BaseEnd);
            else
                Operand(run.Steps[o - 1].Begin, run.Steps[o - 1].End);
        }
        if (inParts) Out.push_back(Make(TTok::Op, ")", ""));
        Out.push_back(Make(TTok::Op, ")", ""));
    }

    const size_t StepsPerCall;
};

} // namespace

char StepCode(const TToken& t) {
    if (t.Kind != TTok::Ident) return 0;
    for (const TStepName& step : kStepNames)
        if (t.Text.size() == step.Name.size() && SameText(t.Text, step.Name)) return step.Code;
    return 0;
}

bool IsMark(const TToken& t, char c) {
    return t.Kind == TTok::Op && t.Text.size() == 1 && t.Text[0] == c;
}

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

bool ReadSumRun(const TTokens& t, const std::vector<size_t>& match, size_t name, TSumRun& run) {
    auto isCall = [&](size_t k) {
        return k + 1 < t.size() && StepCode(t[k]) && IsMark(t[k + 1], '(') && match[k + 1] < t.size() &&
               !(k > 0 && IsMark(t[k - 1], '.'));
    };
    if (!isCall(name)) return false;
    run = TSumRun();
    run.Begin = name;
    run.End = match[name + 1] + 1;
    // The calls from the outermost in, each with the "," after its first argument. A first argument
    // that is the call of a step, in parentheses or not ((a + b) + c), is the step before.
    std::vector<std::pair<size_t, size_t>> calls;
    for (size_t k = name;;) {
        const size_t close = match[k + 1];
        const size_t comma = FirstComma(t, match, k + 2, close);
        if (comma >= close) return false;
        calls.push_back({k, comma});
        size_t b = k + 2, e = comma;
        while (e > b + 1 && IsMark(t[b], '(') && match[b] == e - 1) {
            ++b;
            --e;
        }
        if (isCall(b) && match[b + 1] == e - 1) {
            k = b;
            continue;
        }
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

TRunFolder::TRunFolder(const TTokens& t) : T(t), Match(MatchingParens(t)) {}

void TRunFolder::KeepResultNames() {
    for (size_t s = 0; s < T.size(); ++s) {
        if (!Is(T[s], "SELECT")) continue;
        for (const auto& [b, e] : SelectItems(T, s))
            if (e > b && !ItemHasAlias(T, b, e) && HoldsRun(T, Match, b, e)) Names.push_back({e, Join(T, b, e)});
    }
    std::sort(Names.begin(), Names.end());
}

TTokens TRunFolder::Folded() {
    Out.reserve(T.size() + 2 * Names.size() + 16);
    Fold(0, T.size());
    AliasesUpTo(T.size());
    return std::move(Out);
}

void TRunFolder::Fold(size_t b, size_t e) {
    TSumRun run;
    for (size_t i = b; i < e;) {
        AliasesUpTo(i);
        if (StepCode(T[i]) && ReadSumRun(T, Match, i, run) && run.Steps.size() > 1) {
            // The server takes a chain of steps only so deep (a few thousand): a longer run is
            // refused on both engines, with Jet's word for a statement beyond what it takes.
            if (run.Steps.size() >= kRunTermsAtMost) throw EJetSqlTooComplex(kJetQueryTooComplex);
            FoldRun(run);
            i = run.End;
        } else
            Out.push_back(T[i++]);
    }
}

void TRunFolder::AliasesUpTo(size_t i) {
    for (; NextName < Names.size() && Names[NextName].first <= i; ++NextName) {
        Out.push_back(Make(TTok::Ident, "AS"));
        Out.push_back(Make(TTok::QIdent, DoubleQuoted(Names[NextName].second)));
    }
}

void TRunFolder::Operand(size_t b, size_t e) {
    const size_t first = Out.size();
    Fold(b, e);
    if (first < Out.size()) Out[first].Lead = " ";
}

bool HoldsSumRuns(const TTokens& t) {
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (!StepCode(t[i]) || !IsMark(t[i + 1], '(')) continue;
        size_t first = i + 2;
        while (first + 1 < t.size() && IsMark(t[first], '('))
            ++first;
        if (StepCode(t[first])) return true;
    }
    return false;
}

void FoldSumRuns(TTokens& t, int stepsPerCall) {
    if (!HoldsSumRuns(t)) return;
    TFileRunFolder folder(t, static_cast<size_t>(stepsPerCall));
    folder.KeepResultNames();
    t = folder.Folded();
}

} // namespace jetsql
