// Comparisons with a column of a known kind, given Jet's meaning on either engine (the file would
// compare the stored texts, the server refuse or read the value its own way):
//   date column  = 'text' / number / parameter   -> the value as the column holds it
//                  (also BETWEEN and IN)             (orv_datenorm): Jet reads '2024-1-31' as a
//                                                    date, a number as a day; other text is a
//                                                    type mismatch
//   text column  = number, or a column of numbers -> refused: Jet's type mismatch
// It runs once the operators are calls, so an operand that is a single column or literal is one.
#include "db/JetSqlTokens.h"

#include "db/JetColumnKind.h"
#include "db/JetMessages.h"

namespace jetsql {
namespace {

bool IsComparisonOp(const TToken& t) {
    if (t.Kind != TTok::Op) return false;
    for (const char* o : {"=", "<>", "<", ">", "<=", ">=", "!=", "=="})
        if (IsOp(t, o)) return true;
    return false;
}

bool IsNameOf(const TToken& t) {
    return t.Kind == TTok::QIdent || (t.Kind == TTok::Ident && !IsKeyword(t));
}

bool IsLiteral(const TToken& t) {
    return t.Kind == TTok::Str || t.Kind == TTok::Num || t.Kind == TTok::Param || t.Kind == TTok::Date;
}

bool IsSignAt(const TTokens& t, size_t i) {
    return (IsOp(t[i], "-") || IsOp(t[i], "+")) && (i == 0 || !EndsOperand(t[i - 1]));
}

// The operand that ends at `end` (exclusive) when it is a column's name ("x", "q.x") or a literal
// (a sign before a number with it): its first index, or end when it is anything else.
size_t SimpleOperandBefore(const TTokens& t, size_t end) {
    if (end == 0) return end;
    size_t b = end - 1;
    if (IsLiteral(t[b])) {
        if (t[b].Kind == TTok::Num && b > 0 && IsSignAt(t, b - 1)) --b;
    } else if (IsNameOf(t[b])) {
        if (b >= 2 && IsOp(t[b - 1], ".") && IsNameOf(t[b - 2])) b -= 2;
    } else
        return end;
    if (b > 0 && (IsOp(t[b - 1], ".") || IsSignAt(t, b - 1))) return end;
    return b;
}

// The same for the operand that starts at `begin`: one past its last index, or begin.
size_t SimpleOperandAfter(const TTokens& t, size_t begin) {
    size_t e = begin;
    if (e < t.size() && IsSignAt(t, e) && e + 1 < t.size() && t[e + 1].Kind == TTok::Num)
        e += 2;
    else if (e < t.size() && IsLiteral(t[e]))
        ++e;
    else if (e < t.size() && IsNameOf(t[e])) {
        ++e;
        if (e + 1 < t.size() && IsOp(t[e], ".") && IsNameOf(t[e + 1])) e += 2;
    } else
        return begin;
    if (e < t.size() && (IsOp(t[e], ".") || IsOp(t[e], "("))) return begin;
    return e;
}

class TComparisons {
public:
    TComparisons(TTokens& t, const TJetColumnKindOf& columnKind) : T(t), Columns(t, columnKind) {
        FindAssignments();
    }

    void Rewrite() {
        for (size_t i = 0; i < T.size(); ++i) {
            if (IsComparisonOp(T[i]) && !(i >= FSetBegin && i < FSetEnd && FSetDepth[i - FSetBegin] == 0)) {
                const size_t lb = SimpleOperandBefore(T, i), re = SimpleOperandAfter(T, i + 1);
                if (lb == i || re == i + 1) continue;
                const TJetColumnKind left = Columns.KindOfName(T, lb, i), right = Columns.KindOfName(T, i + 1, re);
                // The value beside a date column first: wrapping it moves what follows.
                if (IsDateKind(left) && right == TJetColumnKind::Unknown)
                    HoldAsDate(i + 1, re);
                else if (IsDateKind(right) && left == TJetColumnKind::Unknown)
                    i += HoldAsDate(lb, i);
                else
                    CheckTextBeside(left, lb, i, right, i + 1, re);
                continue;
            }
            const bool between = Is(T[i], "BETWEEN");
            const bool in = Is(T[i], "IN") && i + 1 < T.size() && IsOp(T[i + 1], "(") &&
                            !(i + 2 < T.size() && Is(T[i + 2], "SELECT"));
            if (!between && !in) continue;
            const size_t at = i > 0 && Is(T[i - 1], "NOT") ? i - 1 : i;
            const size_t lb = SimpleOperandBefore(T, at);
            if (lb == at) continue;
            const TJetColumnKind kind = Columns.KindOfName(T, lb, at);
            if (!IsDateKind(kind) && !IsTextKind(kind)) continue;
            std::vector<std::pair<size_t, size_t>> values;
            if (between) {
                const size_t e1 = SimpleOperandAfter(T, i + 1);
                if (e1 > i + 1 && e1 < T.size() && Is(T[e1], "AND")) {
                    values.push_back({i + 1, e1});
                    const size_t e2 = SimpleOperandAfter(T, e1 + 1);
                    if (e2 > e1 + 1) values.push_back({e1 + 1, e2});
                }
            } else {
                const size_t close = MatchParen(T, i + 1);
                for (size_t b = i + 2; b < close;) {
                    const size_t e = SimpleOperandAfter(T, b);
                    if (e > b && (e == close || IsOp(T[e], ","))) values.push_back({b, e});
                    size_t next = b;
                    for (int depth = 0; next < close && !(depth == 0 && IsOp(T[next], ",")); ++next) {
                        if (IsOp(T[next], "(")) ++depth;
                        if (IsOp(T[next], ")")) --depth;
                    }
                    b = next + 1;
                }
            }
            // From the last, so that the places before stay.
            for (size_t k = values.size(); k-- > 0;) {
                const auto [b, e] = values[k];
                if (Columns.KindOfName(T, b, e) != TJetColumnKind::Unknown) {
                    CheckTextBeside(kind, lb, at, Columns.KindOfName(T, b, e), b, e);
                    continue;
                }
                if (IsDateKind(kind))
                    HoldAsDate(b, e);
                else
                    CheckTextBeside(kind, lb, at, TJetColumnKind::Unknown, b, e);
            }
        }
    }

private:
    // The SET list of an UPDATE, whose "=" of its own level assign (a number may go into a text
    // column); the depth of each of its tokens.
    void FindAssignments() {
        if (T.empty() || !Is(T[0], "UPDATE")) return;
        int depth = 0;
        for (size_t i = 1; i < T.size(); ++i) {
            if (IsOp(T[i], "(")) ++depth;
            if (IsOp(T[i], ")")) --depth;
            if (depth != 0) continue;
            if (Is(T[i], "SET") && FSetBegin == 0) FSetBegin = i + 1;
            if (Is(T[i], "WHERE") && FSetBegin != 0) {
                FSetEnd = i;
                break;
            }
        }
        if (FSetBegin == 0) return;
        if (FSetEnd == 0) FSetEnd = T.size();
        depth = 0;
        for (size_t i = FSetBegin; i < FSetEnd; ++i) {
            if (IsOp(T[i], "(")) ++depth;
            FSetDepth.push_back(depth);
            if (IsOp(T[i], ")")) --depth;
        }
    }

    // A text column compared with a number (a literal or a column of numbers) is Jet's type
    // mismatch, whichever side each stands.
    void CheckTextBeside(TJetColumnKind left, size_t lb, size_t le, TJetColumnKind right, size_t rb, size_t re) const {
        auto number = [&](TJetColumnKind kind, size_t b, size_t e) {
            return IsNumberKind(kind) || (kind == TJetColumnKind::Unknown && T[e - 1].Kind == TTok::Num && e - b <= 2);
        };
        if ((IsTextKind(left) && number(right, rb, re)) || (IsTextKind(right) && number(left, lb, le)))
            throw EJetSqlError(kJetTypeMismatch);
    }

    // The literal T[b, e) as orv_datenorm(literal), unless it is a date or Null already; returns
    // how many tokens were added.
    size_t HoldAsDate(size_t b, size_t e) {
        if (e - b == 1 && (T[b].Kind == TTok::Date || Is(T[b], "NULL"))) return 0;
        if (!IsLiteral(T[e - 1])) return 0;
        T.insert(T.begin() + static_cast<std::ptrdiff_t>(e), Make(TTok::Op, ")", ""));
        const String lead = T[b].Lead;
        T[b].Lead.clear();
        T.insert(T.begin() + static_cast<std::ptrdiff_t>(b),
                 {Make(TTok::Ident, "orv_datenorm", lead), Make(TTok::Op, "(", "")});
        FSetBegin = FSetEnd = 0;
        FSetDepth.clear();
        FindAssignments();
        return 3;
    }

    TTokens& T;
    TStatementColumns Columns;
    size_t FSetBegin = 0, FSetEnd = 0;
    std::vector<int> FSetDepth;
};

} // namespace

void RewriteTypedComparisons(TTokens& t, const TJetColumnKindOf& columnKind) {
    if (t.empty() || Is(t[0], "CREATE") || Is(t[0], "ALTER") || Is(t[0], "DROP")) return;
    TComparisons(t, columnKind).Rewrite();
}

} // namespace jetsql
