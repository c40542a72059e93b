// Expressions: operator trees built by priority as the builder feeds operands and operators,
// type-checked when completed, evaluated on variants.
#include "rtl/StrUtils.h"
#include "script/vs_iinterpreter_prog.h"
#include "script/vs_istack.h"
#include "script/vs_itools_script.h"
#include "script/vs_ivalue.h"

#include <climits>
#include <type_traits>

namespace {

// One row of the operator table: the upper-case spelling, the operator it stands for, and whether
// a plus joins texts rather than adds.
struct TOperatorText {
    const char* Text;
    TvsOperator Op;
    bool StrCat;
};

// AppendOperator upper-cases its text before searching here, so an entry in lower case would never
// match. "+" and "STRCAT" share opPlus and differ only in the StrCat flag, which Apply and
// FoldAssignment look at.
const TOperatorText kOperators[] = {
    {" ", opNone, false},    {">", opGreat, false},         {"<", opLess, false},
    {"<=", opLessEq, false}, {">=", opGreatEq, false},      {"<>", opNonEq, false},
    {"=", opEq, false},      {"+", opPlus, false},          {"STRCAT", opPlus, true},
    {"-", opMinus, false},   {"OR", opOr, false},           {"XOR", opXor, false},
    {"*", opMul, false},     {"/", opDivFloat, false},      {"DIV", opDivInt, false},
    {"MOD", opMod, false},   {"AND", opAnd, false},         {"SHL", opShl, false},
    {"SHR", opShr, false},   {"(", opLeftBracket, false},   {")", opRightBracket, false},
    {"NOT", opNot, false},   {"UNMINUS", opUnMinus, false}, {"IN", opIn, false},
    {"IS", opIs, false},
};

// Indexed by TvsOperator, in the same order as kNodeNames; a new operator needs an entry at the
// same place in both. A smaller number binds tighter: "*" has 2 and "+" has 3. The root's opNone
// has 7 and "(" has 6, above the infix operators, so climbing the tree stops at either.
constexpr Integer kPriority[] = {7, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 6, 5, 1, 1, 4, 4};

const char* const kNodeNames[] = {
    "TNoneNode",        "TGreatNode",        "TLessNode",  "TLessEqNode",  "TGreatEqNode", "TNonEqNode",
    "TEqNode",          "TPlusNode",         "TMinusNode", "TOrNode",      "TXorNode",     "TMulNode",
    "TDivFloatNode",    "TDivIntNode",       "TModNode",   "TAndNode",     "TShlNode",     "TShrNode",
    "TLeftBracketNode", "TRightBracketNode", "TNotNode",   "TUnMinusNode", "TInNode",      "TIsNode"};

bool IsComparison(TvsOperator Op) {
    return Op >= opGreat && Op <= opEq;
}

// Integer arithmetic and comparison of two varInteger values with the results of the variant
// operations: an integer (Out) or a boolean (Out 0 or 1); none where those give something else
// (an overflow becomes a 64-bit integer, a division by zero an error), which the general path
// then produces.
enum class TIntResult { None, Integer, Boolean };

// The operands are 32-bit values widened to 64 bits, so the arithmetic here cannot overflow
// itself. Out may be written even when None is returned, so callers must test the kind before
// using it.
inline TIntResult IntegerOp(TvsOperator Op, Int64 A, Int64 B, Int64& Out) {
    switch (Op) {
    case opPlus:
    case opMinus:
    case opMul:
        Out = Op == opPlus ? A + B : Op == opMinus ? A - B : A * B;
        // 2147483647 + 1 gives 2147483648 here, which is above INT_MAX, so None sends the operands
        // to the variant operation.
        return Out < INT_MIN || Out > INT_MAX ? TIntResult::None : TIntResult::Integer;
    case opGreat:
        Out = A > B;
        return TIntResult::Boolean;
    case opLess:
        Out = A < B;
        return TIntResult::Boolean;
    case opLessEq:
        Out = A <= B;
        return TIntResult::Boolean;
    case opGreatEq:
        Out = A >= B;
        return TIntResult::Boolean;
    case opNonEq:
        Out = A != B;
        return TIntResult::Boolean;
    case opEq:
        Out = A == B;
        return TIntResult::Boolean;
    case opDivInt:
    case opMod:
        // INT_MIN div -1 would be 2147483648, which no 32-bit integer holds; it leaves by the
        // general path, as does a zero divisor.
        if (B == 0 || (A == INT_MIN && B == -1)) return TIntResult::None;
        Out = Op == opDivInt ? A / B : A % B;
        return TIntResult::Integer;
    default:
        return TIntResult::None;
    }
}

// Expects a comparison operator; everything not listed, opEq included, becomes CmpEQ.
TVarOp CompareOp(TvsOperator Op) {
    switch (Op) {
    case opGreat:
        return TVarOp::CmpGT;
    case opLess:
        return TVarOp::CmpLT;
    case opLessEq:
        return TVarOp::CmpLE;
    case opGreatEq:
        return TVarOp::CmpGE;
    case opNonEq:
        return TVarOp::CmpNE;
    default:
        return TVarOp::CmpEQ;
    }
}

} // namespace

// --- nodes ---------------------------------------------------------------------------------------

TvsOperandNode::TvsOperandNode(const Variant& V) {
    FValue = TvsValue(V);
    // Points into this very object, so a copied node would still refer to the value of the
    // original.
    FDirect = &FValue;
    switch (V.VType()) {
    case varBoolean:
        FTyp = fvtBool;
        break;
    case varSingle:
    case varDouble:
    case varCurrency:
        FTyp = fvtFloat;
        break;
    case varString:
    case varOleStr:
        FTyp = fvtString;
        break;
    // Null and other unlisted variant kinds also land here as fvtInt, which is why CompleteTree
    // sets the type of its Null node afterwards.
    default:
        FTyp = fvtInt;
        break;
    }
}

// Takes ownership of D, which the destructor deletes. For a plain variable the source is the
// variable itself, so reading it skips the designator.
TvsDesignatorNode::TvsDesignatorNode(TvsDesignator* D) : FDesignator(D) {
    FSource = D->DesignatorKind() == dkVariable ? D->RefItem() : D;
    // A plain variable is read where it is stored.
    const TvsItemKind kind = FSource->Kind();
    // Only these three kinds give the address of their stored value; for other sources FDirect
    // stays null and each read goes through FetchValue.
    FDirect = kind == TvsItemKind::ikVariable || kind == TvsItemKind::ikParam ||
                      kind == TvsItemKind::ikStringVariable
                  ? &FSource->Stored()
                  : nullptr;
    if (FDirect) FHookFlag = FSource->HookFlag();
    FTyp = D->Typ();
    FTypeName = D->TypeName();
    FReadOnly = D->ReadOnly();
}

TvsDesignatorNode::~TvsDesignatorNode() {
    delete FDesignator;
}

Variant TvsDesignatorNode::FetchValue() {
    return FSource->FetchValue();
}

// Owns S. With no direct value, a set is never read in place by the operator nodes.
TvsSetNode::TvsSetNode(TvsSetExpression* S) : FSet(S) {
    FTyp = fvtVariant;
    FDirect = nullptr;
}

TvsSetNode::~TvsSetNode() {
    delete FSet;
}

Variant TvsSetNode::FetchValue() {
    return FSet->FetchValue();
}

TvsOperatorNode::TvsOperatorNode(TvsOperator Op, bool StrCat) : FOp(Op), FStrCat(StrCat) {}

// Both kinds of plus have the same FOp, so the joining one must be told apart by its flag before
// the name table is used.
String TvsOperatorNode::ClassName() const {
    return FStrCat ? "TStrCatNode" : kNodeNames[FOp];
}

Integer TvsOperatorNode::Precedence() const {
    return FOp <= opIs ? kPriority[FOp] : 0;
}

// Membership test with two forms of right side: a set written in the expression is asked directly,
// anything else is fetched as an array and searched. In the array form the right side is evaluated
// before the left.
Variant TvsOperatorNode::InValue() {
    if (Right && !Right->IsOperator()) {
        if (auto* set = dynamic_cast<TvsSetNode*>(Right))
            return Variant(set->Set()->Contains(Left->FetchValue()));
    }
    const Variant r = Right->FetchValue();
    const Variant x = Left->FetchValue();
    // An empty array has a high bound below 0, so the loop does not run and the result is False.
    const int high = VarArrayHighBound(r, 1);
    bool result = false;
    for (int i = 0; i <= high && !result; ++i) {
        const Variant ri = VarArrayGet(r, {i});
        result = VarCompare(TVarOp::CmpEQ, x, ri);
        // A Null after an element marks a range: low, Null, high. With x = 5 and the array 1, 3,
        // Null, 8, the element 1 fails, then 3 is followed by Null and 5 is tested against 3 and
        // 8, giving True. The bound i < high - 1 guarantees that element i + 2 exists.
        if (!result && i < high - 1 && VarIsNull(VarArrayGet(r, {i + 1}))) {
            result =
                VarCompare(TVarOp::CmpGE, x, ri) && VarCompare(TVarOp::CmpLE, x, VarArrayGet(r, {i + 2}));
            // Skips the Null and the upper bound, so that neither is compared as an element of its
            // own.
            i += 2;
        }
    }
    return Variant(result);
}

namespace {

// The results of the operators as compact values or as variants.
template <class TResult> TResult ResultOf(TvsValue&& value) {
    if constexpr (std::is_same_v<TResult, TvsValue>)
        return std::move(value);
    else
        return std::move(value).ToVariant();
}
template <class TResult> TResult ResultOf(Variant&& value) {
    if constexpr (std::is_same_v<TResult, TvsValue>)
        return TvsValue(std::move(value));
    else
        return std::move(value);
}
// Must not be called with None: any kind other than Integer is turned into a boolean.
template <class TResult> TResult IntegerResult(TIntResult kind, Int64 out) {
    if constexpr (std::is_same_v<TResult, TvsValue>)
        return kind == TIntResult::Integer ? TvsValue::OfInteger(static_cast<Integer>(out))
                                           : TvsValue::OfBoolean(out != 0);
    else
        return kind == TIntResult::Integer ? Variant(static_cast<Integer>(out)) : Variant(out != 0);
}
template <class TResult> TResult Fetch(TvsExpressionNode* node) {
    if constexpr (std::is_same_v<TResult, TvsValue>)
        return node->FetchCompact();
    else
        return node->FetchValue();
}

// A compact boolean is read from its payload; other values are converted by the variant rules,
// with temp as the working variant for the conversion.
bool AsBoolean(const TvsValue& value) {
    if (value.IsBoolean()) return value.IntPayload() != 0;
    Variant temp;
    return vsVariantOf(value, temp).AsBoolean();
}

} // namespace

template <class TResult>
[[gnu::always_inline]] inline TResult TvsOperatorNode::Binary(const TvsValue& l, const TvsValue& r) const {
    // Two integers are computed without building variants; when IntegerOp declines, as for "/" or
    // an overflow, the same operands go on to BinarySlow.
    if (l.IsInteger() && r.IsInteger()) {
        Int64 out = 0;
        const TIntResult kind = IntegerOp(FOp, l.IntPayload(), r.IntPayload(), out);
        if (kind != TIntResult::None) return IntegerResult<TResult>(kind, out);
    }
    return BinarySlow<TResult>(l, r);
}

template <class TResult> TResult TvsOperatorNode::BinarySlow(const TvsValue& l, const TvsValue& r) const {
    // These must live until Apply returns, since the references passed to it may refer to them.
    Variant lt, rt;
    return ResultOf<TResult>(Apply(vsVariantOf(l, lt), vsVariantOf(r, rt)));
}

// Handles the operators that are not plain binary ones: unary operators, "in", "is", and "or" and
// "and" on booleans. A missing Left is not tested for, so a tree that CompleteTree rejected for a
// missing operand must not be evaluated.
template <class TResult> TResult TvsOperatorNode::EvaluateOther() {
    switch (FOp) {
    case opNone:
        return Fetch<TResult>(Left);
    case opNot:
        return ResultOf<TResult>(VarUnaryOp(TVarOp::Not, Left->FetchValue()));
    case opUnMinus:
        return ResultOf<TResult>(VarUnaryOp(TVarOp::Negate, Left->FetchValue()));
    case opIn:
        return ResultOf<TResult>(InValue());
    case opIs: {
        TObject* obj = vsVariantToObject(Left->FetchValue());
        // A nil object gives False, and so does a right side for which CheckNode found no class
        // variable.
        return ResultOf<TResult>(Variant(obj != nullptr && IsClass && IsClass->ClassRef()->IsInstance(obj)));
    }
    case opOr:
    case opAnd:
        if (BoolShortcut) {
            TvsValue l = Left->FetchCompact();
            const bool b = AsBoolean(l);
            // The right side runs only when the left has not decided the result: for "or" when the
            // left is False, for "and" when it is True. The result is then the value of the right
            // side alone; otherwise the left value is returned and the right side is never
            // evaluated.
            if (FOp == opOr ? !b : b) return Fetch<TResult>(Right);
            return ResultOf<TResult>(std::move(l));
        }
        break;
    default:
        break;
    }
    vsCheckStack();
    const TvsValue l = Left->FetchCompact();
    return Binary<TResult>(l, Right->FetchCompact());
}

template <class TResult> [[gnu::always_inline]] inline TResult TvsOperatorNode::Evaluate() {
    // A stored integer and an integer constant (a counter against a limit, N - 1) are computed
    // without further tests.
    if (RightIntConst) {
        const TvsValue* ld = Left->Direct();
        if (ld && ld->IsInteger()) {
            Int64 out = 0;
            const TIntResult kind = IntegerOp(FOp, ld->IntPayload(), RightInt, out);
            // With N = 10, "N - 1" is finished here as 9. On None, for example for "N / 2", the
            // general path evaluates the node again from the start, which is harmless because
            // nothing has been changed yet.
            if (kind != TIntResult::None) return IntegerResult<TResult>(kind, out);
        }
    }
    return EvaluateGeneral<TResult>();
}

template <class TResult> TResult TvsOperatorNode::EvaluateGeneral() {
    // PlainBinary is set by MarkPlain when the tree is completed; it guarantees that both children
    // exist, so the code below uses them without tests.
    if (!PlainBinary) [[unlikely]]
        return EvaluateOther<TResult>();
    const TvsValue* ld = Left->Direct();
    // Stored operands (a counter against a limit, a variable and a constant) are read in place;
    // the left one only when evaluating the right one cannot change it.
    if (const TvsValue* rd = Right->Direct()) {
        if (ld) return Binary<TResult>(*ld, *rd);
        vsCheckStack();
        // The right side is read through its address only after the left has been evaluated, so a
        // change the left side makes to that variable is seen, as left-to-right order demands.
        return Binary<TResult>(Left->FetchCompact(), *rd);
    }
    vsCheckStack();
    // Evaluating the right side first is allowed only because it is pure and cannot change the
    // variable that ld points to.
    if (ld && RightPure) {
        const TvsValue r = Right->FetchCompact();
        return Binary<TResult>(*ld, r);
    }
    // The left value is taken before the right side runs. If X is 1 and the call in "X + F" sets X
    // to 5 and returns 10, the result is 11 and not 15.
    const TvsValue l = Left->FetchCompact();
    return Binary<TResult>(l, Right->FetchCompact());
}

Variant TvsOperatorNode::FetchValue() {
    return Evaluate<Variant>();
}

TvsValue TvsOperatorNode::FetchCompact() {
    return Evaluate<TvsValue>();
}

// The general form of the binary operators, on variants. Operators without a binary meaning here,
// such as opNone or the brackets, give Null.
Variant TvsOperatorNode::Apply(const Variant& l, const Variant& r) const {
    switch (FOp) {
    case opGreat:
    case opLess:
    case opLessEq:
    case opGreatEq:
    case opNonEq:
    case opEq:
        return Variant(VarCompare(CompareOp(FOp), l, r));
    case opPlus:
        // Joining depends on the left value at run time: only a varString on the left makes the
        // right side text. With any other left kind the operator is an ordinary Add.
        if (FStrCat && l.VType() == varString) return Variant(l.AsString() + VarToStr(r));
        return VarBinaryOp(TVarOp::Add, l, r);
    case opMinus:
        return VarBinaryOp(TVarOp::Subtract, l, r);
    case opMul:
        return VarBinaryOp(TVarOp::Multiply, l, r);
    case opDivFloat:
        return VarBinaryOp(TVarOp::Divide, l, r);
    case opDivInt:
        return VarBinaryOp(TVarOp::IntDivide, l, r);
    case opMod:
        return VarBinaryOp(TVarOp::Modulus, l, r);
    case opShl:
        return VarBinaryOp(TVarOp::ShiftLeft, l, r);
    case opShr:
        return VarBinaryOp(TVarOp::ShiftRight, l, r);
    case opXor:
        return VarBinaryOp(TVarOp::Xor, l, r);
    case opOr:
        return VarBinaryOp(TVarOp::Or, l, r);
    case opAnd:
        return VarBinaryOp(TVarOp::And, l, r);
    default:
        return Null();
    }
}

// --- TvsExpression ---------------------------------------------------------------------------------

TvsExpression::TvsExpression(TvsScript* Script) : FScript(Script) {
    // A sentinel above the real tree: its priority 7 stops the climb in AppendOperator, and its
    // Left holds the tree until CompleteTree detaches it.
    FRoot = NewNode(new TvsOperatorNode(opNone, false));
    FCurrent = FRoot;
}

TvsExpression::~TvsExpression() = default;

// Every node is recorded in FNodes, so brackets taken out of the tree and ")" nodes that never
// enter it are still kept track of. Pos takes the current source position for error messages.
TvsExpressionNode* TvsExpression::NewNode(TvsExpressionNode* Node) {
    FNodes.emplace_back(Node);
    Node->Pos = CurrentPos;
    return Node;
}

// Fills the first free child of the current node and makes the new node current, so the next
// operator starts its climb from this operand.
void TvsExpression::AttachOperand(TvsExpressionNode* N) {
    if (!FCurrent->Left)
        FCurrent->Left = N;
    else if (!FCurrent->Right)
        FCurrent->Right = N;
    N->Parent = FCurrent;
    FCurrent = N;
}

void TvsExpression::AppendConstant(const Variant& V) {
    AttachOperand(NewNode(new TvsOperandNode(V)));
}

void TvsExpression::AppendDesignator(TvsDesignator* D) {
    AttachOperand(NewNode(D->DesignatorKind() == dkCall ? new TvsCallNode(D) : new TvsDesignatorNode(D)));
}

void TvsExpression::AppendSet(TvsSetExpression* S) {
    AttachOperand(NewNode(new TvsSetNode(S)));
}

// Places an operator by priority. In "1 + 2 * 3" the "*" takes the 2 away from "+" and becomes its
// right child; a following "- 4" climbs past "*" and "+" and takes the whole sum as its left
// child.
void TvsExpression::AppendOperator(const String& Text) {
    const String upper = UpperCase(Text);
    const TOperatorText* found = nullptr;
    for (const TOperatorText& o : kOperators)
        if (upper == o.Text) {
            found = &o;
            break;
        }
    // An unknown text is dropped silently and leaves the tree as it was.
    if (!found) return;
    auto* n = static_cast<TvsOperatorNode*>(NewNode(new TvsOperatorNode(found->Op, found->StrCat)));

    // These have no left operand, so they are attached like an operand and the next operand
    // becomes their Left.
    if (Text == "(" || Text == "unminus" || Text == "not") {
        AttachOperand(n);
        return;
    }
    if (found->Op == opRightBracket) {
        TvsExpressionNode* b = FCurrent;
        // Climbs to the nearest open "(": its 6 is above the 5 of ")", while the operators inside
        // have lower numbers. Without an open bracket the climb ends at the root.
        while (b && b->Precedence() <= n->Precedence())
            b = b->Parent;
        if (!b || b == FRoot) return; // an unbalanced ")": nothing to close
        TvsExpressionNode* parent = b->Parent;
        TvsExpressionNode* inner = b->Left;
        if (parent->Left == b)
            parent->Left = inner;
        else
            parent->Right = inner;
        if (inner) inner->Parent = parent;
        // The bracket node is replaced by its content, which becomes current as one unit: in "(1 +
        // 2) * 3" the "*" starts above the "+" and takes all of it as its left operand, not just
        // the 2.
        FCurrent = inner ? inner : parent;
        return;
    }
    // An infix operator with nothing before it still enters the tree, so that LacksOperand can
    // report it later.
    if (FCurrent == FRoot) {
        AttachOperand(n);
        return;
    }
    TvsExpressionNode* a = nullptr;
    TvsExpressionNode* c = FCurrent;
    // An open bracket that is current has no content yet, so the operator goes inside it.
    // Otherwise the climb starts at the parent, with the current node as the candidate for the
    // left operand.
    if (!(c->IsOperator() && static_cast<TvsOperatorNode*>(c)->Op() == opLeftBracket)) {
        a = c;
        c = c->Parent;
    }
    // Equal priorities also climb, which makes operators group to the left: "8 - 3 - 2" is (8 - 3)
    // - 2 = 3.
    while (c->Precedence() <= n->Precedence() && c->Parent) {
        a = c;
        c = c->Parent;
    }
    // Detach A from C and put N in its place, A becoming N's left child.
    if (a) {
        if (c->Left == a)
            c->Left = n;
        else if (c->Right == a)
            c->Right = n;
        a->Parent = n;
        n->Left = a;
    } else if (!c->Left) {
        c->Left = n;
    } else {
        c->Right = n;
    }
    n->Parent = c;
    FCurrent = n;
}

namespace {

// Evaluating the node changes nothing and calls nothing: a constant, a plain variable without a
// host hook, or a plain operator on such operands.
bool IsPure(const TvsExpressionNode* node) {
    if (!node) return true;
    if (node->IsDirect()) return node->Direct() != nullptr;
    if (!node->IsOperator()) return false;
    auto* op = static_cast<const TvsOperatorNode*>(node);
    return (op->PlainBinary && op->RightPure && IsPure(op->Left)) ||
           ((op->Op() == opNot || op->Op() == opUnMinus) && IsPure(op->Left));
}

} // namespace

// Caches what Evaluate needs to choose its path. Must follow CheckNode for the same node, because
// BoolShortcut decides whether "or" and "and" count as plain.
void TvsExpression::MarkPlain(TvsOperatorNode& node) {
    const TvsOperator op = node.Op();
    const bool shortcut = (op == opOr || op == opAnd) && node.BoolShortcut;
    node.PlainBinary = node.Left && node.Right && !shortcut && op != opNone && op != opNot &&
                       op != opUnMinus && op != opIn && op != opIs && op != opLeftBracket &&
                       op != opRightBracket;
    node.RightPure = node.PlainBinary && IsPure(node.Right);
    // Designator and set nodes also pass the cast to TvsOperandNode; they are excluded because
    // their value may change between evaluations, while RightInt is copied once.
    const TvsValue* constant = node.PlainBinary && dynamic_cast<const TvsOperandNode*>(node.Right) &&
                                       !dynamic_cast<const TvsDesignatorNode*>(node.Right) &&
                                       !dynamic_cast<const TvsSetNode*>(node.Right)
                                   ? node.Right->Direct()
                                   : nullptr;
    node.RightIntConst = constant && constant->IsInteger();
    node.RightInt = node.RightIntConst ? constant->IntPayload() : 0;
}

// A missing child, such as the right side of a unary operator, counts as an untyped variant.
TvsVarType TvsExpression::NodeType(TvsExpressionNode* Node, String& TypeName) const {
    if (!Node) {
        TypeName.clear();
        return fvtVariant;
    }
    TypeName = Node->TypeName();
    return Node->Typ();
}

// Checks the operand types of one operator and derives its result type from the types of its
// children, so the children must be checked first.
bool TvsExpression::CheckNode(TvsExpressionNode* Node) {
    if (!Node->IsOperator()) return true;
    auto* op = static_cast<TvsOperatorNode*>(Node);
    String ln, rn;
    const TvsVarType l = NodeType(Node->Left, ln);
    const TvsVarType r = NodeType(Node->Right, rn);
    // Only two boolean operands allow the shortcut; "or" and "and" on integers need both sides for
    // the bitwise result.
    if (l == fvtBool && r == fvtBool) op->BoolShortcut = true;
    const TvsOperator code = op->Op();
    if (code == opIs && Node->Right && Node->Right->Typ() == fvtClass) {
        if (auto* dn = dynamic_cast<TvsDesignatorNode*>(Node->Right))
            if (dn->Designator()->Count() > 0)
                op->IsClass = dynamic_cast<TvsClassVariable*>(dn->Designator()->Step(0)->Ref);
    }
    bool ok;
    // "is" accepts any two classes here, bypassing TypesCompatible, since it is the test itself
    // that tells how they relate.
    if (code == opIs && l == fvtClass && r == fvtClass) {
        ok = true;
    } else {
        ok = TypesCompatible(l, ln, r, rn, FScript);
        // Compatible types are not enough: the left type must also support the operator. Two
        // strings may be compared or added, but "*" on them is refused.
        if (ok) switch (l) {
            case fvtBool:
                ok = code == opNonEq || code == opEq || code == opOr || code == opXor || code == opAnd ||
                     code == opNot;
                break;
            case fvtChar:
            case fvtString:
                ok = IsComparison(code) || code == opPlus || code == opIn;
                break;
            case fvtClass:
            case fvtArray:
                ok = code == opNonEq || code == opEq;
                break;
            default:
                break;
            }
    }
    TvsVarType t = l;
    String tn = ln;
    // Mixed numbers give a float, as in 1 + 2.5, and "/" gives one even for two integers, as in 7
    // / 2.
    if ((l == fvtInt && r == fvtFloat) || (l == fvtFloat && r == fvtInt)) {
        t = fvtFloat;
        tn.clear();
    } else if (l == fvtInt && r == fvtInt && code == opDivFloat) {
        t = fvtFloat;
    }
    if (IsComparison(code) || code == opIn || code == opIs) {
        t = fvtBool;
        tn.clear();
    }
    // The type is set even when the check failed, so the parents can still be checked.
    Node->SetTyp(t);
    Node->SetTypeName(tn);
    return ok;
}

namespace {

// An operator node that lacks an operand it needs (its operator came without one), or a bracket
// that was never closed: evaluating it would reach a missing node.
bool LacksOperand(const TvsExpressionNode& Node) {
    if (!Node.IsOperator()) return false;
    switch (static_cast<const TvsOperatorNode&>(Node).Op()) {
    case opNone:
    case opNot:
    case opUnMinus:
        return !Node.Left;
    case opLeftBracket:
    case opRightBracket:
        return true;
    default:
        return !Node.Left || !Node.Right;
    }
}

} // namespace

// Call once, after the last operand or operator: it replaces the sentinel by its Left, so a second
// call would cut off the real root. It then checks and marks the nodes from the leaves upwards.
void TvsExpression::CompleteTree(String& ErrorPos, String& ErrorText) {
    ErrorPos.clear();
    ErrorText.clear();
    TvsExpressionNode* sentinel = FRoot;
    FRoot = sentinel->Left;
    if (!FRoot) {
        // No operand at all: an empty expression is Null.
        FRoot = NewNode(new TvsOperandNode(Null()));
        FRoot->SetTyp(fvtVariant);
    }
    FRoot->Parent = nullptr;
    sentinel->Left = nullptr;

    // Post-order walk without recursion: the tree may be deep (a long chain of operators).
    struct TFrame {
        TvsExpressionNode* Node;
        int Depth;
        bool Visited;
    };
    std::vector<TFrame> stack{{FRoot, 1, false}};
    while (!stack.empty()) {
        TFrame& f = stack.back();
        if (f.Depth > vsMaxExpressionDepth) throw EvsScriptError(STooDeep);
        if (!f.Visited) {
            f.Visited = true;
            TvsExpressionNode* node = f.Node;
            // Node and depth are copied first because push_back may reallocate the vector and
            // leave f dangling.
            const int depth = f.Depth;
            // The right child is pushed before the left, so the left one is popped and completed
            // first and errors are found from left to right.
            if (node->Right) stack.push_back({node->Right, depth + 1, false});
            if (node->Left) stack.push_back({node->Left, depth + 1, false});
            continue;
        }
        TvsExpressionNode* node = f.Node;
        stack.pop_back();
        if (LacksOperand(*node)) {
            // Nothing of such a tree may run: the first missing operand is the error.
            ErrorPos = node->Pos.empty() ? String("0:0") : node->Pos;
            ErrorText = SExpressionExpected;
            return;
        }
        // Only the first type error is kept; the walk goes on, so that a later missing operand is
        // still found.
        if (!CheckNode(node) && ErrorPos.empty()) {
            ErrorPos = node->Pos.empty() ? String("0:0") : node->Pos;
            ErrorText = SIncompatibleTypes;
        }
        if (node->IsOperator()) MarkPlain(*static_cast<TvsOperatorNode*>(node));
    }
    SetRoot(FRoot);
    auto* dn = dynamic_cast<TvsDesignatorNode*>(FRoot);
    // Only a writable designator standing alone can be assigned to; a constant or an operator
    // makes the expression read-only.
    FReadOnly = !(dn && !dn->Designator()->ReadOnly());
}

// Evaluates the expression as a condition. The kind returned by IntegerOp can be ignored here,
// because FCompare is always a comparison and comparisons of integers never give None.
bool TvsExpression::Test() {
    // A comparison of two stored integers is decided in place.
    if (FCompare) {
        const TvsValue* l = FCompare->Left->Direct();
        if (FCompare->RightIntConst && l && l->IsInteger()) {
            Int64 out = 0;
            IntegerOp(FCompare->Op(), l->IntPayload(), FCompare->RightInt, out);
            return out != 0;
        }
        const TvsValue* r = FCompare->Right->Direct();
        if (l && r && l->IsInteger() && r->IsInteger()) {
            Int64 out = 0;
            IntegerOp(FCompare->Op(), l->IntPayload(), r->IntPayload(), out);
            return out != 0;
        }
    }
    return AsBoolean(FRoot->FetchCompact());
}

// Everything derived from the root is renewed here. FoldAssignment also changes the root, and an
// FCompare left from the old one would make Test decide the wrong expression.
void TvsExpression::SetRoot(TvsExpressionNode* node) {
    FRoot = node;
    FRoot->Parent = nullptr;
    FTyp = FRoot->Typ();
    FTypeName = FRoot->TypeName();
    FCompare = nullptr;
    if (FRoot->IsOperator()) {
        auto* op = static_cast<TvsOperatorNode*>(FRoot);
        if (op->PlainBinary && IsComparison(op->Op())) FCompare = op;
    }
}

// Does nothing when the expression is read-only; no error is raised.
void TvsExpression::StoreValue(const Variant& V) {
    if (FReadOnly) return;
    if (auto* dn = dynamic_cast<TvsDesignatorNode*>(FRoot)) dn->Designator()->StoreValue(V);
}

// Gives the variable behind a lone designator or, for a lone constant, the node itself. Operators
// and sets give null.
TvsCustomVariable* TvsExpression::SoleOperand() const {
    if (auto* dn = dynamic_cast<TvsDesignatorNode*>(FRoot)) return dn->Source();
    if (FRoot && !FRoot->IsOperator() && !dynamic_cast<TvsSetNode*>(FRoot)) return FRoot;
    return nullptr;
}

// Turns X := X op E into a compound assignment: the tree shrinks to E and Modifier names the
// operation, with " " meaning a plain assignment. X := X + 2 * Y leaves 2 * Y and "+". Only the
// top operator is examined, so X := X + 1 + 2 is not folded: its left side is X + 1, not X.
void TvsExpression::FoldAssignment(TvsDesignator* Target, String& Modifier) {
    Modifier = " ";
    if (!Target || Target->DesignatorKind() != dkVariable || !FRoot->IsOperator()) return;
    auto* op = static_cast<TvsOperatorNode*>(FRoot);
    const TvsOperator code = op->Op();
    if (code != opPlus && code != opMinus && code != opMul && code != opDivFloat) return;
    TvsCustomVariable* var = Target->RefItem();
    auto sameVariable = [var](TvsExpressionNode* n) {
        auto* dn = dynamic_cast<TvsDesignatorNode*>(n);
        return dn && dn->Designator()->DesignatorKind() == dkVariable && dn->Designator()->RefItem() == var;
    };
    auto makeRoot = [this](TvsExpressionNode* n) { SetRoot(n); };
    // X := X & E joins texts (the compound add would add numbers): it folds into the joining kind.
    if (op->IsStrCat()) {
        if (sameVariable(op->Left) && op->Right) {
            makeRoot(op->Right);
            Modifier = "&";
        }
        return;
    }
    if (sameVariable(op->Left) && op->Right) {
        makeRoot(op->Right);
        Modifier = code == opPlus ? "+" : code == opMinus ? "-" : code == opMul ? "*" : "/";
    } else if ((code == opPlus || code == opMul) && sameVariable(op->Right) && op->Left &&
               var->Typ() != fvtString && var->Typ() != fvtVariant) {
        makeRoot(op->Left);
        Modifier = code == opPlus ? "+" : "*";
    }
}
