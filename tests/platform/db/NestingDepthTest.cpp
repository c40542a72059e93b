// Expressions nested deep, on both engines: every construct takes 100 levels and as many more as
// its parentheses allow up to the common limit (200 deep), with the same answer on the file and on
// the server; one level more is refused on both with Jet's "Query is too complex.", never in
// SQLite's or the server's own words. SQLite's parser alone would have refused each of them
// between 11 and 31 levels deep ("parser stack overflow").
#include "EngineFixture.h"
#include "db/JetSql.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <cmath>
#include <functional>

namespace {

class NestingDepthTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("create table T_deep (F_ID counter, F_b yesno, F_n long, F_m currency, F_t text(10), F_d double, "
            "F_z long)");
        // F_d is 2^-100, which doubling 100 times makes 1.
        Run("insert into T_deep (F_b, F_n, F_m, F_t, F_d, F_z) values (True, 3, 2.5, 'x', 7.888609052210118E-31, 0)");
        Run("insert into T_deep (F_b, F_n, F_m, F_t, F_d, F_z) values (False, 4, 1, 'y', 1, 0)");
    }

    // The first row's value of the expression (AnswerOf).
    String Answer(const String& expression) { return AnswerOf("select " + expression + " from T_deep where F_ID = 1"); }

    // The statement's rows, or "refused: " and the message where it is too complex, or "error: ".
    String AnswerOf(const String& sql) {
        try {
            return Rows(sql);
        } catch (const Exception& e) {
            return (DatabaseFailureOf(e) == TDatabaseFailure::TooComplex ? "refused: " : "error: ") + e.Message();
        }
    }
};

// X stands for the level below; the innermost is Base.
String Nested(const String& level, const String& base, int depth) {
    String e = base;
    for (int d = 0; d < depth; ++d)
        e = StringReplace(level, "X", e, {});
    return e;
}

struct TConstruct {
    const char* Level;
    const char* Base;
    int Parentheses; // a level's own
    std::function<String(int)> Value; // in the first row, at a depth
};

const TConstruct kConstructs[] = {
    {"IIf(F_b, Nz(X, 0), 0)", "F_n", 2, [](int) { return String("3"); }},
    {"Sgn(X) * F_m", "F_n", 1, [](int) { return String("2.5"); }},
    {"Val(Format(X))", "F_n", 2, [](int) { return String("3"); }},
    {"(F_m + X)", "F_n", 1, [](int d) { return CurrToStr(Currency::FromRaw(30000 + 25000LL * d)); }},
    {"Nz(X, 0)", "F_n", 1, [](int) { return String("3"); }},
    {"Round(X)", "F_n", 1, [](int) { return String("3"); }},
    {"(X * 2)", "F_d", 1, [](int d) { return FloatToStr(std::ldexp(1.0, d - 100)); }},
    {"(X & 'a')", "F_t", 1, [](int d) { return "x" + StringOfChar('a', d); }},
    {"Abs(X)", "-F_n", 1, [](int) { return String("3"); }},
    {"CCur(X)", "F_n", 1, [](int) { return String("3"); }},
    {"CCur(Val(CStr(X)))", "F_n", 3, [](int) { return String("3"); }},
    // Nested through a condition, and IIf in IIf's branches with calls between: a branch or a
    // condition not taken is not worked out (1 / 0 would fail).
    {"IIf(X > 0, F_n, 0)", "F_n", 1, [](int) { return String("3"); }},
    {"IIf(F_b, Abs(IIf(F_z = 0, X, 1 / F_z)), 1 / F_z)", "F_n", 3, [](int) { return String("3"); }},
    {"IIf(F_z = 0, F_n, Abs(X))", "1 / F_z", 2, [](int) { return String("3"); }},
    {"IIf(F_z = 1, 1 / F_z, IIf(X > 0, F_n, 1 / F_z))", "F_n", 2, [](int) { return String("3"); }},
};

constexpr int kDeepest = 200;

// Each construct 100 levels deep, as deep as the limit allows, and one level beyond.
TEST_P(NestingDepthTest, EveryConstructTakesAHundredLevelsAndIsRefusedBeyondTheLimit) {
    for (const TConstruct& c : kConstructs) {
        const int deepest = kDeepest / c.Parentheses;
        for (int depth : {100, deepest}) {
            if (depth > deepest) continue;
            EXPECT_EQ(Answer(Nested(c.Level, c.Base, depth)), c.Value(depth)) << c.Level << " " << depth << " deep";
        }
        EXPECT_EQ(Answer(Nested(c.Level, c.Base, deepest + 1)), "refused: Query is too complex.")
            << c.Level << " " << deepest + 1 << " deep";
    }
}

// A deep expression wherever one stands: a condition, an aggregate's argument and around one,
// the order, the groups, a subquery, a written value.
TEST_P(NestingDepthTest, DeepExpressionsAreTakenWhereverTheyStand) {
    // 3 in the first row, 0 in the second; 190 deep, so that it stands in a few parentheses more.
    const String deep = Nested("IIf(F_b, Nz(X, 0), 0)", "F_n", 95);
    const String abs = Nested("Abs(X)", "-7", 150);
    const struct {
        String Sql;
        const char* Rows;
    } cases[] = {
        {"select F_ID from T_deep where " + deep + " = 3", "1"},
        {"select Sum(" + deep + "), " + Nested("Round(X)", "Max(" + Nested("Abs(X)", "-F_n", 90) + ")", 100) +
             " from T_deep",
         "3,4"},
        {"select F_ID from T_deep order by " + deep + ", F_ID", "2;1"},
        {"select " + deep + ", Count(*) from T_deep group by " + deep + " having " + deep + " > 0", "3,1"},
        {"select F_ID, (select Max(" + deep + ") from T_deep) from T_deep where F_ID = 2", "2,3"},
        {"select F_ID from T_deep where F_n in (select " + deep + " from T_deep)", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnswerOf(c.Sql), c.Rows) << c.Sql.substr(0, 60);
    Run("update T_deep set F_z = " + deep + " + 1 where F_ID = 1");
    Run("insert into T_deep (F_n) values (" + abs + ")");
    EXPECT_EQ(Rows("select F_z, F_n from T_deep where F_ID <> 2 order by F_ID"), "4,3;null,7");
}

// Nesting that the file's parser cannot take in steps (a subquery in a subquery, a run of NOT, a
// group round a group, Coalesce, which works out its values only up to the first that is not Null)
// is refused on both engines one level beyond the deepest the file takes.
TEST_P(NestingDepthTest, WhatTheFileCannotTakeIsRefusedOnBoth) {
    const struct {
        const char* Statement; // E the expression
        const char* Level;
        const char* Base;
        std::function<String(int)> Rows; // at a depth
    } cases[] = {
        {"select E from T_deep where F_ID = 1", "(select Max(X) from T_deep)", "F_n", [](int) { return String("4"); }},
        {"select F_ID from T_deep where E order by F_ID", "NOT X", "F_b = 0",
         [](int d) { return String(d % 2 ? "1" : "2"); }},
        {"select E from T_deep where F_ID = 1", "(X)", "F_n", [](int) { return String("3"); }},
        {"select E from T_deep where F_ID = 1", "Coalesce(X, 0)", "F_n", [](int) { return String("3"); }},
    };
    for (const auto& c : cases) {
        auto sql = [&](int depth) { return StringReplace(c.Statement, "E", Nested(c.Level, c.Base, depth), {}); };
        // The deepest the file's translation takes.
        int deepest = 1;
        for (;; ++deepest) {
            try {
                JetToSqlite(sql(deepest + 1));
            } catch (const EJetSqlTooComplex&) {
                break;
            }
        }
        EXPECT_EQ(AnswerOf(sql(deepest)), c.Rows(deepest)) << c.Level << " " << deepest << " deep";
        EXPECT_EQ(AnswerOf(sql(deepest + 1)), "refused: Query is too complex.") << c.Level;
    }
}

ORV_ON_BOTH_ENGINES(NestingDepthTest);

} // namespace
