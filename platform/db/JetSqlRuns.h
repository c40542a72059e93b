// Runs of + and - as the arithmetic and money passes leave them, nested calls of two, one a step:
//   a + b + c - d (money from c on)  ->  orv_csub(orv_cadd(orv_add(a, b), c), d)
// and the last pass that gives each run of more than one step the form its engine takes without
// nesting a call a step: the file's (JetSqlSumRuns.cpp) and the server's (JetSqlServerRuns.cpp).
// Internal to the translation.
#pragma once

#include "db/JetSqlTokens.h"

#include <utility>
#include <vector>

namespace jetsql {

// The code of a step's function at t: "+" orv_add, "-" orv_sub, "P" orv_cadd, "M" orv_csub; 0 when
// it is none.
char StepCode(const TToken& t);
// Whether t is the punctuation c.
bool IsMark(const TToken& t, char c);
// For each parenthesis the index of the one that matches it (t.size() when none).
std::vector<size_t> MatchingParens(const TTokens& t);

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
bool ReadSumRun(const TTokens& t, const std::vector<size_t>& match, size_t name, TSumRun& run);

// The most terms a run may have, on either engine (the server reads 5,000 steps of a chain no more).
inline constexpr size_t kRunTermsAtMost = 4000;

// Goes through a statement once, copying its tokens with each run of more than one step in the form
// FoldRun gives it, and names the result columns whose expression holds a run after the nested
// calls' text (the name the engine gave them before).
class TRunFolder {
public:
    explicit TRunFolder(const TTokens& t);
    virtual ~TRunFolder() = default;
    TRunFolder(const TRunFolder&) = delete;
    TRunFolder& operator=(const TRunFolder&) = delete;

    // The result columns named by an expression that holds a run keep the name, its text as it is:
    // each such item of a select list gets that alias.
    void KeepResultNames();
    // The statement with its runs folded, and the aliases.
    TTokens Folded();

protected:
    // Puts the run, read at run.Begin, onto Out in its folded form.
    virtual void FoldRun(const TSumRun& run) = 0;
    // The tokens [b, e) with their runs folded, onto Out.
    void Fold(size_t b, size_t e);
    // The operand [b, e) folded, its first token after one blank.
    void Operand(size_t b, size_t e);

    const TTokens& T;
    const std::vector<size_t> Match;
    TTokens Out;

private:
    // The aliases of the items that end at or before the token at i (the tokens go out in order).
    void AliasesUpTo(size_t i);

    std::vector<std::pair<size_t, String>> Names; // an alias, at the end of its item
    size_t NextName = 0;
};

// Whether the statement holds a run of more than one step (a call of a step whose first argument is
// the call of another).
bool HoldsSumRuns(const TTokens& t);

// The server's form of the runs (JetSqlServerRuns.cpp): a run of more steps than chainSteps a
// chain of the step operators, and a run of amounts and whole numbers added at once with the
// engine's own + and - where its terms cannot reach a money column's bound.
void SpellRunsForServer(TTokens& t, const TJetColumnKindOf& columnKind, int chainSteps);

} // namespace jetsql
