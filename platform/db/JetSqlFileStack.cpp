// How many places of SQLite's parser stack a statement takes. SQLite's parser (an LALR parser, its
// stack fixed at a hundred places) keeps on its stack, for every construct it has begun and not yet
// finished, the words and parts it has read of it: a call's name, its "(" and (read at once) the
// absence of DISTINCT, so three places while its first argument is read and two more after a ","
// (the arguments so far, the ","); a group one, its "("; an operator whose right operand is being
// read two (the left operand, the operator), and one that binds harder after it two more; a sign
// or NOT one; a CASE three to six by its part; a SELECT some by its clause. This counts the same,
// conservatively where the count cannot tell a form apart:
//   orv_nz(orv_nz(x, 0), 0)        x at 3 + 3 above the select list's
//   orv_cmul(F_m, orv_sgn(x))      x at 5 + 3
//   (a + (b * (c)))                c at 1 + 2 + 1 + 2 + 1
// The counts of a clause's place (SELECT's list, WHERE, ON, ORDER BY, an UPDATE's SET ...) were
// measured against the library, as were the places the last token takes: a statement the count
// finds within kFileStackPlaces parses.
#include "db/JetSqlFileStack.h"

#include "db/JetMessages.h"
#include "db/JetSqlRuns.h"
#include "rtl/StrUtils.h"

#include <algorithm>

namespace jetsql {
namespace {

// The places the words before an expression take, by the clause it stands in.
struct TClausePlaces {
    const char* Word;
    int First, Later; // for its first expression and after a ","
};
const TClausePlaces kClauses[] = {
    {"SELECT", 4, 6}, {"WHERE", 6, 6},  {"ON", 9, 9},      {"HAVING", 8, 8}, {"GROUP", 8, 10}, {"ORDER", 10, 12},
    {"LIMIT", 11, 11}, {"OFFSET", 12, 12}, {"SET", 7, 9}, {"VALUES", 7, 9}, {"FROM", 5, 7},  {"USING", 9, 11},
};

// What kind of construct a frame stands for.
enum class TFrame { Statement, Call, Group, Case, Select };

struct TOpenOp {
    int Binding; // SQLite's: OR 1 ... a sign 12
    int Places;
    bool Between; // BETWEEN before its AND
};

struct TOpen {
    TFrame Kind;
    int Base;  // places in use where it opened
    int Part;  // its own before the expression being read
    int Later; // a later argument's, item's or clause item's
    std::vector<TOpenOp> Ops;
    bool Operand = true; // an operand comes next
    bool SeenWhen = false, SeenThen = false;
};

bool StackWord(const TToken& t, const char* w) {
    return t.Kind == TTok::Ident && SameWord(t.Text, w);
}

// SQLite's binding of a binary operator, 0 for none.
int Binding(const TTokens& t, size_t i) {
    const TToken& k = t[i];
    if (k.Kind == TTok::Op) {
        const String& o = k.Text;
        if (o == "=" || o == "==" || o == "<>" || o == "!=") return 4;
        if (o == "<" || o == ">" || o == "<=" || o == ">=") return 5;
        if (o == "&" || o == "|" || o == "<<" || o == ">>") return 7;
        if (o == "+" || o == "-") return 8;
        if (o == "*" || o == "/" || o == "%") return 9;
        if (o == "||" || o == "->" || o == "->>") return 10;
        return 0;
    }
    if (k.Kind != TTok::Ident) return 0;
    if (StackWord(k, "OR")) return 1;
    if (StackWord(k, "AND")) return 2;
    static const char* fourth[] = {"IS", "LIKE", "GLOB", "MATCH", "REGEXP", "BETWEEN", "IN", "ISNULL", "NOTNULL"};
    for (const char* w : fourth)
        if (StackWord(k, w)) return 4;
    if (StackWord(k, "ESCAPE")) return 6;
    return 0;
}

class TStackCount {
public:
    explicit TStackCount(const TTokens& t) : T(t) {}

    std::vector<int> Run() {
        std::vector<int> depths(T.size() + 1, 0);
        // An INSERT's and an UPDATE's words before their clauses take two places more.
        const bool writes = !T.empty() && (StackWord(T[0], "INSERT") || StackWord(T[0], "UPDATE"));
        Frames.push_back({TFrame::Statement, writes ? 3 : 1, 0, 0, {}});
        int most = 0;
        for (size_t i = 0; i < T.size(); ++i) {
            depths[i] = Now();
            Read(i, most);
            most = std::max(most, Peak);
        }
        depths[T.size()] = most;
        return depths;
    }

private:
    TOpen& Top() { return Frames.back(); }

    int Now() const {
        const TOpen& f = Frames.back();
        int n = f.Base + f.Part;
        for (const TOpenOp& op : f.Ops)
            n += op.Places;
        return n;
    }

    // An operand read at the current place: it takes one place of its own.
    void Operand(int& most) {
        most = std::max(most, Now() + 1);
        Top().Operand = false;
    }

    void Open(TFrame kind, int places, int later) {
        const int base = Now() + places;
        Frames.push_back({kind, base, 0, later, {}});
        Peak = std::max(Peak, base);
    }

    void Clause(const TClausePlaces& c) {
        TOpen& f = Top();
        f.Part = c.First;
        f.Later = c.Later;
        f.Ops.clear();
        f.Operand = true;
        Peak = std::max(Peak, Now());
    }

    void Read(size_t i, int& most) {
        const TToken& k = T[i];
        TOpen& f = Top();
        if (IsMark(k, '(')) {
            const bool select = i + 1 < T.size() && StackWord(T[i + 1], "SELECT");
            const bool call = i > 0 && (T[i - 1].Kind == TTok::Ident || T[i - 1].Kind == TTok::QIdent) &&
                              !IsKeyword(T[i - 1]) && !StackWord(T[i - 1], "CAST");
            if (select)
                Open(TFrame::Select, i > 0 && (StackWord(T[i - 1], "EXISTS") || StackWord(T[i - 1], "IN")) ? 2 : 1, 0);
            else if (call) {
                // The name is already read as an operand: its place, "(" and DISTINCT's absence.
                Open(TFrame::Call, 3, 2);
            } else if (i > 0 && (StackWord(T[i - 1], "OVER") || StackWord(T[i - 1], "FILTER")))
                Open(TFrame::Group, 4, 2);
            else
                Open(TFrame::Group, i > 0 && StackWord(T[i - 1], "CAST") ? 2 : 1, 2);
            return;
        }
        if (IsMark(k, ')')) {
            if (Frames.size() > 1) Frames.pop_back();
            Operand(most);
            return;
        }
        if (IsMark(k, ',')) {
            f.Part = f.Later;
            f.Ops.clear();
            f.Operand = true;
            Peak = std::max(Peak, Now());
            return;
        }
        if (k.Kind == TTok::Ident) {
            if (StackWord(k, "CASE")) {
                Open(TFrame::Case, 0, 0);
                Top().Part = 1;
                Peak = std::max(Peak, Now());
                return;
            }
            if (f.Kind == TFrame::Case && (StackWord(k, "WHEN") || StackWord(k, "THEN") || StackWord(k, "ELSE"))) {
                if (StackWord(k, "WHEN")) {
                    f.Part = f.SeenWhen ? 4 : 3;
                    f.SeenWhen = true;
                } else if (StackWord(k, "THEN")) {
                    f.Part = f.SeenThen ? 6 : 5;
                    f.SeenThen = true;
                } else
                    f.Part = 4;
                f.Ops.clear();
                f.Operand = true;
                Peak = std::max(Peak, Now());
                return;
            }
            if (f.Kind == TFrame::Case && StackWord(k, "END")) {
                Frames.pop_back();
                Operand(most);
                return;
            }
            for (const TClausePlaces& c : kClauses)
                if (StackWord(k, c.Word)) return Clause(c);
            if (StackWord(k, "JOIN") || StackWord(k, "UNION") || StackWord(k, "EXCEPT") || StackWord(k, "INTERSECT")) {
                f.Ops.clear();
                f.Operand = true;
                return;
            }
            if (StackWord(k, "COLLATE")) {
                Skip = true;
                return;
            }
            if (StackWord(k, "AS")) {
                Skip = true;
                return;
            }
        }
        if (Skip) {
            // The collation's or the alias's name.
            Skip = false;
            return;
        }
        if (IsMark(k, '.')) {
            f.Operand = true;
            return;
        }
        if (f.Operand) {
            // A sign or NOT before an operand, or a word of a clause (the table's name, DISTINCT).
            if (IsMark(k, '-') || IsMark(k, '+') || IsMark(k, '~') || StackWord(k, "NOT")) {
                f.Ops.push_back({StackWord(k, "NOT") ? 3 : 12, 1, false});
                Peak = std::max(Peak, Now());
                return;
            }
            if (k.Kind == TTok::Ident && IsKeyword(k) && !StackWord(k, "NULL") && !StackWord(k, "EXISTS")) return;
            if (StackWord(k, "EXISTS")) return; // its "(" counts its place
            return Operand(most);
        }
        // After an operand: a binary operator, NOT of NOT IN, or a clause's word.
        if (StackWord(k, "NOT")) return;
        const int p = Binding(T, i);
        if (p == 0) {
            // A word after an operand (ASC, DESC, NULLS, an alias without AS ...).
            if (k.Kind == TTok::Ident && IsKeyword(k)) f.Operand = true;
            return;
        }
        if (p == 2 && !f.Ops.empty()) {
            // BETWEEN's AND: the operators of its middle operand are done.
            size_t b = f.Ops.size();
            while (b > 0 && !f.Ops[b - 1].Between && f.Ops[b - 1].Binding > 4)
                --b;
            if (b > 0 && f.Ops[b - 1].Between) {
                f.Ops.resize(b);
                f.Ops.back().Between = false;
                f.Ops.back().Places += 2;
                f.Operand = true;
                Peak = std::max(Peak, Now());
                return;
            }
        }
        while (!f.Ops.empty() && f.Ops.back().Binding >= p && !f.Ops.back().Between)
            f.Ops.pop_back();
        f.Ops.push_back({p, 2, StackWord(k, "BETWEEN")});
        f.Operand = true;
        Peak = std::max(Peak, Now());
    }

    const TTokens& T;
    std::vector<TOpen> Frames;
    int Peak = 0;
    bool Skip = false;
};

} // namespace

std::vector<int> FileStackDepths(const TTokens& t) {
    return TStackCount(t).Run();
}

bool FileParserTakes(const TTokens& t) {
    return FileStackDepths(t).back() <= kFileStackPlaces;
}

int ParenthesesDepth(const TTokens& t) {
    int depth = 0, most = 0;
    for (const TToken& k : t) {
        if (IsMark(k, '('))
            most = std::max(most, ++depth);
        else if (IsMark(k, ')'))
            --depth;
    }
    return most;
}

void RefuseDeepNesting(const TTokens& t) {
    if (ParenthesesDepth(t) > kNestingAtMost) throw EJetSqlTooComplex(kJetQueryTooComplex);
}

} // namespace jetsql
