// The token list the Jet translation rewrites, and the helpers its passes share. Internal to the
// translation (JetSql*.cpp); nothing outside platform/db includes it.
#pragma once

#include "db/JetSql.h"
#include "rtl/StrUtils.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jetsql {

enum class TTok { Ident, QIdent, Str, Num, Date, Param, Op };

struct TToken {
    TTok Kind;
    String Text; // as it goes out (identifiers keep their spelling, strings their quotes)
    String Lead; // blanks before the token
    // A quoted name that keeps its case where the engine folds names (a result column's alias).
    bool KeepCase = false;
    // A parameter whose value is bound as money (MarkMoneyParams).
    bool Money = false;
};

using TTokens = std::vector<TToken>;

// Whether text is word without regard to the case of ASCII letters, as SameText compares, without
// making a String of the word: the passes ask it for nearly every token and word.
inline bool SameWord(const String& text, const char* word) {
    size_t i = 0;
    for (; word[i] != '\0'; ++i)
        if (i == text.size() || UpCase(text[i]) != UpCase(word[i])) return false;
    return i == text.size();
}
// A list of words looked up without regard to case in one step, for the lists the passes and the
// gate ask about nearly every token (JetSqlWords.cpp). The checking build looks through the list
// word by word beside it, and stops where the two differ.
class TWordSet {
public:
    TWordSet(std::initializer_list<const char*> words) : TWordSet(std::vector<const char*>(words)) {}
    explicit TWordSet(std::vector<const char*> words);
    // The place in the list of the word text is, -1 when it is none of them.
    int Find(const String& text) const;
    // A name or word token that is one of the words.
    bool Has(const struct TToken& t) const;

private:
    int FindListed(const String& text) const;
    std::vector<const char*> FWords;
    std::vector<std::string> FUpper;
    std::unordered_map<std::string_view, int> FPlaces;
    size_t FLongest = 0;
    // By a word's length, a bit for each letter a word of that length begins with: most names are
    // told apart from every word by these alone.
    std::vector<unsigned> FStarts;
};

// A name or word token that is word (in any case).
inline bool Is(const TToken& t, const char* word) {
    return t.Kind == TTok::Ident && SameWord(t.Text, word);
}
// An operator token that is op.
inline bool IsOp(const TToken& t, const char* op) {
    if (t.Kind != TTok::Op) return false;
    size_t i = 0;
    for (; op[i] != '\0'; ++i)
        if (i == t.Text.size() || t.Text[i] != op[i]) return false;
    return i == t.Text.size();
}
String DoubleQuoted(const String& name);
String Unquoted(const TToken& t);
// The tokens [from, to) as text, without the blanks before the first.
String Join(const TTokens& tokens, size_t from = 0, size_t to = String::npos);
TToken Make(TTok kind, const String& text, const String& lead = " ");
// Index of the token that closes the parenthesis opened at open, or tokens.size().
size_t MatchParen(const TTokens& t, size_t open);
// Words that are never an operand; a token an operand can end with.
bool IsKeyword(const TToken& t);
bool EndsOperand(const TToken& t);
// The operands of the operator at op that binds with strength p: the first index of the left
// one, one past the last index of the right one. EJetSqlError when one is missing.
size_t LeftOperand(const TTokens& t, size_t op, int p);
size_t RightOperand(const TTokens& t, size_t op, int p);
// The binding strength of the arithmetic operator at i (0 when it is none): ^ 6, * / 5, \ 4,
// Mod 3, binary + - 2.
int Precedence(const TTokens& t, size_t i);

// Every comparison's operands given one meaning on both engines: texts compared without regard
// to case whatever yields them, a parameter beside a number taken as a number (orv_num), also
// signed or summed (JetSqlComparedValues.cpp). columnKind may be empty.
void CompareValuesAlike(TTokens& t, const TJetColumnKindOf& columnKind, const struct TSqlDialect& dialect);

// Text grouped, made distinct and sorted without regard to case where it is an expression's value
// (JetSqlNoCase.cpp), for an engine whose functions' texts compare by their bytes.
void CollateGroupedTexts(TTokens& t, const struct TSqlDialect& dialect);

// Jet's Not, And, Or and sign on values, and truths taken as values as Jet's Yes and No
// (JetSqlValueOperators.cpp), once the arithmetic and money passes made their calls.
void RewriteValueOperators(TTokens& t, const TJetColumnKindOf& columnKind);

// The gate (JetSqlGate.cpp): raises for a statement that says anything Jet's grammar does not have
// (a kind of statement, a word, an operator, a name of the engines' own), before any pass runs.
void CheckJetGrammar(const TTokens& t, const TJetSchema& schema);
// Whether the word is one of Jet's own (a clause's, an operator's, a definition's or a type's).
bool IsJetWord(const TToken& t);
// Whether the word is one of Jet's that may stand before a parenthesis without calling a
// function (IN (...), EXISTS (...), VALUES (...), KEY (...)).
bool IsJetWordBeforeParenthesis(const TToken& t);

// The dialect's functions under the engines' names (JetSqlFunctions.cpp); EJetUndefinedFunction for
// a call of any other.
void SpellDialectFunctions(TTokens& t);

// The arithmetic pass (JetSqlArithmetic.cpp): +, -, /, \, Mod and ^ as calls of orv_add ... .
void RewriteArithmetic(TTokens& t);
// Each run of + and - that the arithmetic and money passes made nested calls of two becomes one
// call of orv_addrun, of so many steps a call at most (JetSqlSumRuns.cpp): the last pass.
void FoldSumRuns(TTokens& t, int stepsPerCall);
// The nesting the file's parser takes kept for what the statement nests itself: no group round a
// call that is a call's argument, IIf in a branch of IIf one CASE (JetSqlFileNesting.cpp).
void KeepNestingShallow(TTokens& t);
// Replaces the tokens [begin, end) by name(left, right), left = [begin, op), right = (op, end).
void MakeCall(TTokens& t, size_t begin, size_t op, size_t end, const char* name);

#if defined(ORV_CHECKING)
// The checking build runs a pass's plain road beside it: token lists equal in every part, and the
// stop where they are not.
bool SameTokens(const TTokens& a, const TTokens& b);
[[noreturn]] void PlainRoadDiffers(const char* pass, const String& plain, const String& fast);
// A plain road searches the statement from the start again after every step, reading each place's
// call anew: its time grows with the cube of a run's length (a run of 650 terms took seconds, one of
// 4,000 would take hours). A statement of more tokens than this goes its fast road alone.
inline constexpr size_t kPlainRoadTokens = 1000;
#endif

// Whether [b, e) yields a truth at its own level: a comparison, IS, LIKE, IN, BETWEEN, EXISTS, or a
// truth combined by NOT, AND and OR (JetSqlDialect.cpp).
bool YieldsTruth(const TTokens& t, size_t b, size_t e);

// The items of [b, e) separated by "," at its own level, as ranges (an empty one too).
std::vector<std::pair<size_t, size_t>> ItemRanges(const TTokens& t, size_t b, size_t e);
// The items of the SELECT at index `select`, up to its FROM (or the end of its parentheses): the
// ranges [first, last) between the commas of its level.
std::vector<std::pair<size_t, size_t>> SelectItems(const TTokens& t, size_t select);
// Whether the item [b, e) of a select list ends in its alias ("x AS name", "x name").
bool ItemHasAlias(const TTokens& t, size_t b, size_t e);

// The kinds of the columns a statement names: it reads the tables the statement reads or writes,
// each also under its alias (JetSqlColumns.cpp).
class TStatementColumns {
public:
    TStatementColumns(const TTokens& t, const TJetColumnKindOf& columnKind);
    // The kind of a column, qualified by a table or alias or not; Unknown when there is no such
    // column, or the tables that have a column of that name disagree.
    TJetColumnKind KindOf(const String& qualifier, const String& column) const;
    // The kind of the column t[b, e) names ("x" or "q.x"); Unknown for anything else.
    TJetColumnKind KindOfName(const TTokens& t, size_t b, size_t e) const;

private:
    const TJetColumnKindOf& FColumnKind;
    std::vector<String> FTables;
    std::vector<std::pair<String, String>> FAliases; // lower-case alias or table name, table
};

// x op ANY/SOME/ALL (SELECT ...) as a CASE over EXISTS of the subquery's rows, for an engine
// without them (JetSqlQuantified.cpp), once the parameters are numbered.
void RewriteQuantifiedComparisons(TTokens& t);
// a * b as orv_mul(a, b) (JetSql.cpp), after the money pass made products of money exact.
void RewriteProducts(TTokens& t);
// Comparisons with a column of a known kind given Jet's meaning (JetSqlCompare.cpp).
void RewriteTypedComparisons(TTokens& t, const TJetColumnKindOf& columnKind);

// The passes that give a statement an engine's spelling (JetSqlDialect.cpp), in this order: the
// values written into date and money columns brought into the columns' form, the result columns
// named as SQLite names them, the conditions and written truths made explicit, empty IN lists,
// where Null sorts, then each token.
void NormalizeWrittenValues(TTokens& t, const TJetColumnKindOf& columnKind);
void NameResultColumns(TTokens& t);
void RewriteTruth(TTokens& t);
void IifAsCase(TTokens& t);
void RewriteEmptyIn(TTokens& t);
void RewriteNullOrder(TTokens& t);
void NestConcat(TTokens& t);
void NameDerivedTables(TTokens& t);
void SpellTokens(TTokens& t, const struct TSqlDialect& dialect);

// The money pass (JetSqlMoney.cpp): arithmetic over CURRENCY columns made exact, and the names
// of the result columns that hold money.
void RewriteMoney(TTokens& t, const TJetColumnKindOf& columnKind, std::vector<String>& moneyColumns);
// The place of a parameter in the statement's list of parameters, names adding it when new: one
// place per name (matched without regard to case), one for each "?" (an empty name).
size_t ParamPlace(std::vector<String>& names, const String& name);
// Marks the parameters that moneyParams (by their place in the statement's list of parameters, as
// NumberParams numbers them) says are bound as money.
void MarkMoneyParams(TTokens& t, const std::vector<bool>& moneyParams);

} // namespace jetsql
