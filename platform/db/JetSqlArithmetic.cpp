// The arithmetic pass of the Jet translation: "+", "-", "/", "\", Mod and "^" become calls of the
// functions the connection registers (orv_add, orv_sub, orv_div, orv_idiv, orv_mod, orv_pow), the
// strongest binding first, left to right; "*" stays the engine's own operator.
//
// A run of operators of one strength at one level (a + b - c + ... , a report's total of many
// columns) is rewritten at once into its nested calls, orv_sub(orv_add(a, b), c) ..., and the
// search for the next operator goes on after the run's first operand instead of from the start of
// the statement: the pass takes time in proportion to the statement's length. The plain pass (one
// operator a step, each step searching from the start) gives the same tokens; the checking build
// runs both and stops where they differ. (On the file the nested calls of a run become one call
// again in the last pass, JetSqlSumRuns.cpp, once the money pass has chosen each step's function.)
#include "db/JetSqlTokens.h"

#include "rtl/StrUtils.h"

#include <utility>

#if defined(ORV_CHECKING)
#include <cstdio>
#include <cstdlib>
#endif

namespace jetsql {

// Replaces the tokens [begin, end) by name(left, right), left = [begin, op), right = (op, end).
// The operands stay where they are: the operator becomes the comma, and the name with its
// parenthesis and the closing one go in around them (a copy of the operands, put back in their
// place, took most of a long run's translation in the checking build).
void MakeCall(TTokens& t, size_t begin, size_t op, size_t end, const char* name) {
    TToken head = Make(TTok::Ident, name, t[begin].Lead);
    if (begin < op) t[begin].Lead.clear();
    t[op] = Make(TTok::Op, ",", "");
    if (op + 1 < end) t[op + 1].Lead = " ";
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(end), Make(TTok::Op, ")", ""));
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(begin), 2, TToken{});
    t[begin] = std::move(head);
    t[begin + 1] = Make(TTok::Op, "(", "");
}

namespace {

struct TArithmeticLevel {
    int P;
    const char* Op;
    const char* Fn;
};
constexpr TArithmeticLevel kArithmeticLevels[] = {{6, "^", "orv_pow"},   {5, "/", "orv_div"},
                                                  {4, "\\", "orv_idiv"}, {3, "MOD", "orv_mod"},
                                                  {2, "+", "orv_add"},   {2, "-", "orv_sub"}};

bool SkipsArithmetic(const TTokens& t) {
    return !t.empty() && (Is(t[0], "CREATE") || Is(t[0], "ALTER") || Is(t[0], "DROP"));
}

// The function of the operator at i when it binds with strength p (nullptr when it is none: "*"
// stays the engine's own).
const char* ArithmeticFunction(const TTokens& t, size_t i, int p) {
    if (Precedence(t, i) != p || IsOp(t[i], "*")) return nullptr;
    for (const TArithmeticLevel& l : kArithmeticLevels)
        if (l.P == p && (t[i].Kind == TTok::Ident ? SameWord(t[i].Text, l.Op) : t[i].Text == l.Op)) return l.Fn;
    return nullptr;
}


// The run of operators of strength p that starts with the one at op (the first of its strength
// in the statement): its first operand [begin, op), then each operator with its function and the
// end of its right operand. The run goes on while the right operand of one operator is followed
// by another operator of the strength that becomes a call.
struct TOperatorRun {
    size_t Begin = 0;
    struct TStep {
        size_t Op;
        size_t End;
        const char* Fn;
    };
    std::vector<TStep> Steps;
};

TOperatorRun ReadRun(const TTokens& t, size_t op, int p, const char* fn) {
    TOperatorRun run;
    run.Begin = LeftOperand(t, op, p);
    for (;;) {
        const size_t end = RightOperand(t, op, p);
        run.Steps.push_back({op, end, fn});
        if (end >= t.size()) break;
        fn = ArithmeticFunction(t, end, p);
        if (!fn) break;
        op = end;
    }
    return run;
}

// The run as its nested calls, spelled as the plain pass spells them one call at a time: the
// outermost call takes the blanks before the first operand, every inner call and the first
// operand none, each right operand one blank.
TTokens RunAsCalls(const TTokens& t, const TOperatorRun& run) {
    TTokens out;
    const size_t n = run.Steps.size();
    // The run's tokens less its operators, and per step a name, two parentheses and a comma.
    out.reserve(run.Steps.back().End - run.Begin + 3 * n);
    for (size_t k = n; k-- > 0;) {
        out.push_back(Make(TTok::Ident, run.Steps[k].Fn, k + 1 == n ? t[run.Begin].Lead : String()));
        out.push_back(Make(TTok::Op, "(", ""));
    }
    // The operand [from, to), its first token with the blanks given.
    auto operand = [&](size_t from, size_t to, const char* lead) {
        for (size_t m = from; m < to; ++m) {
            out.push_back(t[m]);
            if (m == from) out.back().Lead.assign(lead);
        }
    };
    operand(run.Begin, run.Steps.front().Op, "");
    for (size_t k = 0; k < n; ++k) {
        if (k > 0) out.push_back(Make(TTok::Op, ")", ""));
        out.push_back(Make(TTok::Op, ",", ""));
        operand(run.Steps[k].Op + 1, run.Steps[k].End, " ");
    }
    out.push_back(Make(TTok::Op, ")", ""));
    return out;
}

// The pass by runs of operators (above).
void RewriteArithmeticRuns(TTokens& t) {
    if (SkipsArithmetic(t)) return;
    for (int p = 6; p >= 2; --p) {
        // Every operator of strength p before `from` has become a call.
        size_t from = 0;
        while (from < t.size()) {
            const char* fn = ArithmeticFunction(t, from, p);
            if (!fn) {
                ++from;
                continue;
            }
            const TOperatorRun run = ReadRun(t, from, p, fn);
            const TTokens calls = RunAsCalls(t, run);
            const size_t end = run.Steps.back().End;
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(run.Begin), t.begin() + static_cast<std::ptrdiff_t>(end));
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(run.Begin), calls.begin(), calls.end());
            // The first operand holds no operator of strength p (it stood before the first one); the
            // right operands may, within parentheses: the search goes on after the first operand.
            from = run.Begin + 2 * run.Steps.size() + (run.Steps.front().Op - run.Begin);
        }
    }
}

#if defined(ORV_CHECKING)
// The plain pass: one operator a step, each step searching from the start of the statement.
void RewriteArithmeticPlain(TTokens& t) {
    if (SkipsArithmetic(t)) return;
    for (int p = 6; p >= 2; --p) {
        for (;;) {
            size_t op = t.size();
            const char* fn = nullptr;
            for (size_t i = 0; i < t.size() && !fn; ++i)
                if ((fn = ArithmeticFunction(t, i, p))) op = i;
            if (!fn) break;
            const size_t begin = LeftOperand(t, op, p), end = RightOperand(t, op, p);
            MakeCall(t, begin, op, end, fn);
        }
    }
}
#endif

} // namespace

#if defined(ORV_CHECKING)
bool SameTokens(const TTokens& a, const TTokens& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Kind != b[i].Kind || a[i].Text != b[i].Text || a[i].Lead != b[i].Lead ||
            a[i].KeepCase != b[i].KeepCase || a[i].Money != b[i].Money)
            return false;
    return true;
}

void PlainRoadDiffers(const char* pass, const String& plain, const String& fast) {
    std::fprintf(stderr, "The %s pass gives other tokens than its plain road:\n  plain: %s\n  fast:  %s\n", pass,
                 plain.c_str(), fast.c_str());
    std::abort();
}
#endif

void RewriteArithmetic(TTokens& t) {
#if defined(ORV_CHECKING)
    if (t.size() > kPlainRoadTokens) return RewriteArithmeticRuns(t);
    TTokens plain = t;
    String plainError = "(none)";
    try {
        RewriteArithmeticPlain(plain);
    } catch (const EJetSqlError& e) {
        plainError = e.Message();
    }
    try {
        RewriteArithmeticRuns(t);
    } catch (const EJetSqlError& e) {
        if (e.Message() != plainError) PlainRoadDiffers("arithmetic", "error " + plainError, "error " + e.Message());
        throw;
    }
    if (plainError != "(none)" || !SameTokens(plain, t)) PlainRoadDiffers("arithmetic", Join(plain), Join(t));
#else
    RewriteArithmeticRuns(t);
#endif
}

} // namespace jetsql
