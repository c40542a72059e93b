// The tokens of a text sent to the server, read as the server reads it: comments (-- to the end
// of the line, /* */ nested) dropped; strings ('', E'' with its backslash escapes, the prefixed
// X'' B'' N'' U&'', $tag$ quotes) and numbers each one literal; a name in double quotes (U&"" too)
// one name, as it stands within its quotes; a word outside quotes folded to lower case, as the
// server folds it; $n a parameter; every other character one mark of its own (an operator of two
// characters is two marks). The one reading of the statements' texts that the engine's own
// decisions share: what a statement does (PgStatementKindOf), how many parameters it takes
// (PgParamCount) and which work tables it names (db/WorkTableMarks.h). Internal to platform/db.
#pragma once

#include "rtl/Types.h"

#include <vector>

struct TPgToken {
    enum TKind { Word, Name, Literal, Param, Mark };
    TKind Kind;
    // A word in lower case, a name within its quotes, a parameter's number, a mark's character; a
    // literal's text as it stands.
    String Text;
    bool IsWord(const char* lowerCase) const { return Kind == Word && Text == lowerCase; }
    bool IsMark(char c) const { return Kind == Mark && Text.size() == 1 && Text[0] == c; }
};

std::vector<TPgToken> PgTokens(const String& sql);
