// The nesting the file's parser takes (JetSqlFileStack.cpp) and the pass that keeps a statement
// within it (JetSqlFileSteps.cpp). Internal to the translation.
#pragma once

#include "db/JetSqlTokens.h"

#include <vector>

namespace jetsql {

// The places of SQLite's parser stack a statement may take as FileStackDepths counts them: SQLite
// keeps a hundred (its YYSTACKDEPTH, fixed when the library is built) and refuses a statement that
// needs more with "parser stack overflow"; what a statement needs before its first expression and
// what the count cannot tell apart are counted among these.
inline constexpr int kFileStackPlaces = 96;

// For each token of a statement as the file takes it, the places of the parser's stack in use right
// before it is read, and (the last element) the most any token needs: a count that is never less
// than what SQLite takes for the statement, and close to it for the expressions, clauses and
// statements the translation writes.
std::vector<int> FileStackDepths(const TTokens& t);

// Whether the statement, in the file's words, is within what the file's parser takes.
bool FileParserTakes(const TTokens& t);

// The most parentheses a statement may nest on either engine: 100 levels of a call of calls
// (IIf(c, Nz(x, 0), 0)) and 200 of a call or of a group round an operator. Deeper, it is refused
// with Jet's word (EJetSqlTooComplex).
inline constexpr int kNestingAtMost = 200;
// Refuses the statement where it nests its parentheses deeper than kNestingAtMost.
void RefuseDeepNesting(const TTokens& t);
// The deepest nesting of the statement's parentheses.
int ParenthesesDepth(const TTokens& t);
// A statement whose own words take this many places of the file's parser (as FileStackDepths
// counts them) may need more than it has in the file's words even where its expressions take
// steps (a subquery in a subquery ..., a run of NOT): the translation for another engine tries it in
// the file's words too. Less deep, the file takes it: where the file's words cannot take steps they
// take at most about twice the places of Jet's (a comparison with ANY, written over EXISTS, the
// most).
inline constexpr int kNestingTriedOnFile = 20;

// Keeps each expression of a statement in the file's words within the file's parser: a call or
// group nested beyond what it takes is worked out first, in order, by a step of one call that holds
// all of them (orv_steps), and stands as the value that step kept (orv_kept); the last pass for the
// file (JetSqlFileSteps.cpp). Tells whether the file's parser takes the statement then
// (FileParserTakes, counted once).
bool KeepWithinFileParser(TTokens& t);

} // namespace jetsql
