/*
 * Turns a filter text into a tree of conditions once, then tests that tree against the active
 * record of a data set. The parser reads one token at a time and goes down through OR, AND, NOT
 * and single comparisons, so AND binds tighter than OR, and NOT tighter than AND. Malformed text
 * raises while the tree is built. Field names are not looked up until evaluation, because the
 * parser knows no data set. Evaluation leaves the tree unchanged, so one expression serves any
 * number of records.
 */
#include "db/DataSetFilter.h"

#include "db/DataSet.h"
#include "db/DateStorage.h"
#include "db/ValueCompare.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <cctype>

// Kind decides which members carry meaning: And and Or use Items, Not uses Left, and the other
// kinds use Field with Op, Literal or List as needed. Field stays empty in And, Or and Not nodes.
struct TFilterExpression::TNode {
    enum TKind { And, Or, Not, Compare, IsNull, IsNotNull, Like, In } Kind = Compare;
    String Op;                 // for Compare
    String Field;              // the field of a comparison
    Variant Literal;           // the value compared with
    std::vector<Variant> List; // for In
    std::unique_ptr<TNode> Left; // for Not
    // For And and Or: the operands of one chain, so that a long chain of conditions makes a wide
    // node instead of a deep tree.
    std::vector<std::unique_ptr<TNode>> Items;
};

namespace {

using TNode = TFilterExpression::TNode;

// Text holds the content without its delimiters, so #2026-03-01# and [Field name] arrive without
// the signs or brackets. Kind alone then tells a quoted 'NULL', which is text, from the bare word
// NULL.
struct TFilterTok {
    enum TKind { Name, Str, Num, Date, Op, End } Kind = End;
    String Text;
};

[[noreturn]] void FailFilter(const String& text) {
    throw EDatabaseError("Invalid filter: " + text);
}

// Brackets and NOTs nested deeper than this are refused: parsing, evaluating and freeing the
// tree recurse once per level, and the stack must hold any filter text.
constexpr int MaxFilterNesting = 200;

// Recursive descent with one token of lookahead. Each Parse method expects FTok to be the first
// token of its construct and leaves FTok on the token just after it; a new rule must keep to this
// or the callers misread what follows.
class TParser {
public:
    explicit TParser(const String& text) : FText(text) { Advance(); }

    std::unique_ptr<TNode> ParseAll() {
        auto n = ParseOr();
        // Anything left after a complete expression is refused, so "F_a = 1 F_b = 2" raises
        // instead of silently dropping the second condition.
        if (FTok.Kind != TFilterTok::End) FailFilter(FText);
        return n;
    }

private:
    bool IsWord(const char* w) const { return FTok.Kind == TFilterTok::Name && SameText(FTok.Text, w); }
    bool IsOp(const char* o) const { return FTok.Kind == TFilterTok::Op && FTok.Text == o; }

    void Advance() {
        const String& s = FText;
        while (FPos < s.size() && std::isspace(static_cast<unsigned char>(s[FPos])))
            ++FPos;
        // Resetting first makes the end of the text an End token, and further calls there keep
        // giving End.
        FTok = TFilterTok();
        if (FPos >= s.size()) return;
        const unsigned char c = static_cast<unsigned char>(s[FPos]);
        if (c == '\'' || c == '"') {
            String v;
            size_t i = FPos + 1;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == static_cast<char>(c)) {
                    // A doubled quote stands for one quote character: 'it''s' gives it's. The
                    // other kind of quote needs no doubling.
                    if (i + 1 < s.size() && s[i + 1] == static_cast<char>(c)) {
                        v += s[i];
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed) FailFilter(FText);
            FTok = {TFilterTok::Str, v};
            FPos = i + 1;
        } else if (c == '#') {
            const size_t j = s.find('#', FPos + 1);
            if (j == String::npos) FailFilter(FText);
            FTok = {TFilterTok::Date, s.substr(FPos + 1, j - FPos - 1)};
            FPos = j + 1;
        } else if (c == '[') {
            const size_t j = s.find(']', FPos + 1);
            if (j == String::npos) FailFilter(FText);
            FTok = {TFilterTok::Name, s.substr(FPos + 1, j - FPos - 1)};
            FPos = j + 1;
        } else if (std::isdigit(c) || ((c == '-' || c == '.') && FPos + 1 < s.size() &&
                                       std::isdigit(static_cast<unsigned char>(s[FPos + 1])))) {
            size_t j = FPos + 1;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' ||
                                    s[j] == 'e' || s[j] == 'E'))
                ++j;
            FTok = {TFilterTok::Num, s.substr(FPos, j - FPos)};
            FPos = j;
        } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
            size_t j = FPos + 1;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' ||
                                    static_cast<unsigned char>(s[j]) >= 0x80))
                ++j;
            FTok = {TFilterTok::Name, s.substr(FPos, j - FPos)};
            FPos = j;
        } else {
            static const char* two[] = {"<>", "<=", ">=", "!="};
            // Any other character becomes a one-character operator unless it starts one of the
            // pairs, so "<=" is taken whole and not as "<" and "=". Unknown signs pass here and
            // are refused by the parse methods.
            String op(1, static_cast<char>(c));
            if (FPos + 1 < s.size())
                for (const char* t : two)
                    if (s[FPos] == t[0] && s[FPos + 1] == t[1]) op = t;
            FTok = {TFilterTok::Op, op};
            FPos += op.size();
        }
    }

    // A chain of operands joined by the word: one operand alone, or one node holding them all.
    template <class F> std::unique_ptr<TNode> ParseChain(const char* Word, TNode::TKind Kind, F ParseOperand) {
        auto first = ParseOperand();
        // A single operand is returned without a wrapper. "a=1 OR b=2 AND c=3" gives an Or node
        // with two items, the second an And node with two.
        if (!IsWord(Word)) return first;
        auto n = std::make_unique<TNode>();
        n->Kind = Kind;
        n->Items.push_back(std::move(first));
        while (IsWord(Word)) {
            Advance();
            n->Items.push_back(ParseOperand());
        }
        return n;
    }

    std::unique_ptr<TNode> ParseOr() {
        return ParseChain("OR", TNode::Or, [this] { return ParseAnd(); });
    }

    std::unique_ptr<TNode> ParseAnd() {
        return ParseChain("AND", TNode::And, [this] { return ParseNot(); });
    }

    std::unique_ptr<TNode> ParseNot() {
        if (IsWord("NOT") || IsOp("(")) {
            // Brackets and NOTs share the count, so "not (" uses two levels; level 200 is accepted
            // and 201 raises.
            if (++FNesting > MaxFilterNesting) throw EDatabaseError(Format("Invalid filter: nested more than %d levels deep", {MaxFilterNesting}));
            std::unique_ptr<TNode> n;
            if (IsWord("NOT")) {
                Advance();
                n = std::make_unique<TNode>();
                n->Kind = TNode::Not;
                // NOT takes the next NOT, bracket or comparison only: "not a=1 and b=2" negates
                // just a=1. Repeated NOTs are allowed.
                n->Left = ParseNot();
            } else {
                Advance();
                n = ParseOr();
                if (!IsOp(")")) FailFilter(FText);
                Advance();
            }
            // Leaving a level gives it back, so "(a=1) and (b=2)" never goes deeper than one,
            // however many such groups follow.
            --FNesting;
            return n;
        }
        return ParseComparison();
    }

    // The right side of a condition is always a constant. A bare word other than NULL, TRUE or
    // FALSE raises, so two fields cannot be compared with each other.
    Variant ParseLiteral() {
        Variant v;
        switch (FTok.Kind) {
        case TFilterTok::Str:
            v = FTok.Text;
            break;
        case TFilterTok::Num: {
            Extended e = 0;
            if (!TryStrToFloat(FTok.Text, e)) FailFilter(FText);
            v = static_cast<double>(e);
            break;
        }
        case TFilterTok::Date: {
            TDateTime d = 0;
            if (!StorageToDateTime(Trim(FTok.Text), d)) FailFilter(FText);
            v = VarFromDateTime(d);
            break;
        }
        case TFilterTok::Name:
            if (SameText(FTok.Text, "NULL"))
                v = Null();
            else if (SameText(FTok.Text, "TRUE"))
                v = true;
            else if (SameText(FTok.Text, "FALSE"))
                v = false;
            else
                FailFilter(FText);
            break;
        default:
            FailFilter(FText);
        }
        // The value is taken before this call because Advance overwrites FTok.
        Advance();
        return v;
    }

    std::unique_ptr<TNode> ParseComparison() {
        if (FTok.Kind != TFilterTok::Name) FailFilter(FText);
        auto n = std::make_unique<TNode>();
        n->Field = FTok.Text;
        Advance();
        if (IsWord("IS")) {
            Advance();
            n->Kind = TNode::IsNull;
            if (IsWord("NOT")) {
                Advance();
                n->Kind = TNode::IsNotNull;
            }
            if (!IsWord("NULL")) FailFilter(FText);
            Advance();
            return n;
        }
        if (IsWord("LIKE")) {
            Advance();
            n->Kind = TNode::Like;
            n->Literal = ParseLiteral();
            return n;
        }
        if (IsWord("IN")) {
            Advance();
            n->Kind = TNode::In;
            if (!IsOp("(")) FailFilter(FText);
            Advance();
            // An empty list is accepted and matches no record.
            while (!IsOp(")")) {
                n->List.push_back(ParseLiteral());
                if (IsOp(","))
                    Advance();
                else if (!IsOp(")"))
                    FailFilter(FText);
            }
            Advance();
            return n;
        }
        // NOT after the field name ends up here and is refused: "F_code not in ('A')" raises,
        // while "not F_code in ('A')" is accepted.
        if (FTok.Kind != TFilterTok::Op) FailFilter(FText);
        // Both spellings of "not equal" are stored as "<>", so Eval has one form to test.
        n->Op = FTok.Text == "!=" ? "<>" : FTok.Text;
        if (n->Op != "=" && n->Op != "<>" && n->Op != "<" && n->Op != ">" && n->Op != "<=" && n->Op != ">=")
            FailFilter(FText);
        Advance();
        n->Kind = TNode::Compare;
        n->Literal = ParseLiteral();
        return n;
    }

    String FText;
    size_t FPos = 0;
    TFilterTok FTok;
    int FNesting = 0; // brackets and NOTs open at the current token
};

// Logic is two-valued: a condition on a Null field is simply false, so NOT around it is true. With
// F_a Null, "F_a = 1" rejects the record and "not F_a = 1" accepts it. And and Or stop at the
// first item that settles the result.
bool Eval(const TNode& n, const TDataSet& ds) {
    switch (n.Kind) {
    case TNode::And:
        for (const auto& item : n.Items)
            if (!Eval(*item, ds)) return false;
        return true;
    case TNode::Or:
        for (const auto& item : n.Items)
            if (Eval(*item, ds)) return true;
        return false;
    case TNode::Not:
        return !Eval(*n.Left, ds);
    default:
        break;
    }
    // Only single conditions get this far. An unknown field name raises here, and only when its
    // condition is actually reached.
    const Variant v = ds.FieldByName(n.Field)->AsVariant();
    const bool isNull = VarIsNull(v) || VarIsEmpty(v);
    switch (n.Kind) {
    case TNode::IsNull:
        return isNull;
    case TNode::IsNotNull:
        return !isNull;
    case TNode::Like:
        return !isNull && !VarIsNull(n.Literal) && LikeMatch(VarToStr(v), VarToStr(n.Literal), true);
    case TNode::In:
        if (isNull) return false;
        for (const Variant& item : n.List)
            if (!VarIsNull(item) && LocateMatch(v, item, true, false)) return true;
        return false;
    default:
        break;
    }
    // Applies to every operator, so "F_a <> 'A'" leaves out records where F_a is Null, and "F_a =
    // null" matches none; IS NULL is the way to find them.
    if (isNull || VarIsNull(n.Literal)) return false;
    // Works on a copy because the node is shared by all records. Quoted text compared with a date
    // field is read as a date when it can be, and otherwise stays text.
    Variant lit = n.Literal;
    if (VarType(v) == varDate && VarIsStr(lit)) {
        TDateTime d = 0;
        if (StorageToDateTime(VarToStr(lit), d)) lit = VarFromDateTime(d);
    }
    const int c = CompareFieldValues(v, lit, true);
    if (n.Op == "=") return c == 0;
    if (n.Op == "<>") return c != 0;
    if (n.Op == "<") return c < 0;
    if (n.Op == ">") return c > 0;
    if (n.Op == "<=") return c <= 0;
    // Only ">=" remains, since the parser admits no operator beyond the six.
    return c >= 0;
}

} // namespace

TFilterExpression::TFilterExpression(const String& Text) {
    FRoot = TParser(Text).ParseAll();
}

// Defined here, where TNode is complete; the header only declares it, and unique_ptr needs the
// full type to delete the tree.
TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Evaluate(const TDataSet& DataSet) const {
    return FRoot ? Eval(*FRoot, DataSet) : true;
}
