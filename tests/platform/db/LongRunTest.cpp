// Long runs of + and - on both engines: every length from a step or two to 4,000 terms gives the
// same answer on the file and on the server, the answer of the run's steps taken from the left one
// by one (an amount beyond what a money column holds on the way is the overflow, a Null makes the
// rest Null). On the server a run of amounts is added with the server's own arithmetic where the
// row's amounts cannot reach the money bound: the rows here hold small amounts, a Null, and amounts
// near the bound, so both roads are taken; a run of whole numbers alone always so (in bigint), the
// smallest and largest LONG among its terms. Also a double negation (--x), which both engines would
// read as a comment, and parentheses nested deeper than the file's parser takes calls.
#include "EngineFixture.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <optional>
#include <vector>

namespace {

class LongRunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("create table T_run (F_ID counter, F_m1 currency, F_m2 currency, F_m3 currency, F_m4 currency, "
            "F_n1 long, F_n2 long, F_y yesno, F_d double, F_t text(20))");
        Run("insert into T_run (F_m1, F_m2, F_m3, F_m4, F_n1, F_n2, F_y, F_d, F_t) values "
            "(0.0001, 12.3456, -7.0005, 2.5, 3, -7, True, 0.25, 'Water')");
        Run("insert into T_run (F_m1, F_m2, F_m3, F_m4, F_n1, F_n2, F_y, F_d, F_t) values "
            "(1.5, Null, 3, 4, 5, 6, False, 1, 'x')");
        Run("insert into T_run (F_m1, F_m2, F_m3, F_m4, F_n1, F_n2, F_y, F_d, F_t) values "
            "(60000000000, -60000000000, 0.5, 1, 2147483647, -2147483648, True, 2, 'y')");
    }

    // The values of the query's rows from id `from` to `to` (parameters), "a;b": each an amount or
    // "null"; or "error: " and the message.
    static String Answers(TADOQuery& q, int from, int to) {
        q.Parameters()->ParamByName("from")->SetValue(from);
        q.Parameters()->ParamByName("to")->SetValue(to);
        String answers;
        try {
            for (q.Open(); !q.Eof(); q.Next()) {
                TField* f = q.Fields()[0];
                answers += (answers.empty() ? "" : ";") +
                           (f->IsNull() ? String("null") : CurrToStr(f->AsCurrency()));
            }
        } catch (const Exception& e) {
            answers = "error: " + e.Message();
        }
        q.Close();
        return answers;
    }
};

// The rows' values, in ten-thousandths (Null none), by column: F_m1 .. F_m4, F_n1, F_n2, F_y.
struct TRow {
    std::optional<Int64> M[4];
    Int64 N[2];
    Int64 Yes;
};
const TRow kRows[] = {
    {{1, 123456, -70005, 25000}, {30000, -70000}, -10000},
    {{15000, std::nullopt, 30000, 40000}, {50000, 60000}, 0},
    {{600000000000000, -600000000000000, 5000, 10000}, {21474836470000, -21474836480000}, -10000},
};

enum TShape { kMoney, kAlternating, kNegated, kChoice, kMixed, kWhole };
const char* const kShapeNames[] = {"money", "alternating", "negated", "choice", "mixed", "whole"};

// Term i of a run of the shape, and what it is in a row (nullopt for Null; an error's amount in
// `failed`). "-" stands before every fifth term.
String Term(TShape shape, int i) {
    const String m = "F_m" + IntToStr(i % 4 + 1);
    switch (shape) {
    case kMoney:
        return m;
    case kAlternating:
        return i % 2 ? "F_n" + IntToStr(i / 2 % 2 + 1) : "F_m" + IntToStr(i / 2 % 4 + 1);
    case kNegated:
        return "-" + m;
    case kChoice:
        return "IIf(F_n1 > 4, " + m + ", 0)";
    case kMixed:
        return i % 3 == 0 ? m + " * 3" : i % 3 == 1 ? "(" + m + " - 1)" : String("F_y");
    case kWhole: {
        const char* const terms[] = {"F_n1", "F_y", "-F_n1", "(F_n2 - 1)", "IIf(F_n1 > 4, F_n2, 1)"};
        return i % 10 == 9 ? IntToStr(i % 7) : String(terms[i % 5]);
    }
    }
    return String();
}

constexpr Int64 kBound = 1000000000000000; // what a money column holds, in ten-thousandths (less than)

// The amount as the overflow's message writes it.
String AmountText(Int64 raw) {
    return CurrToStr(Currency::FromRaw(raw));
}
String Overflow(Int64 raw) {
    return "error: Overflow: the amount " + AmountText(raw) +
           " is beyond what a money column holds (99999999999.9999 at most, either way).";
}

std::optional<Int64> TermValue(TShape shape, int i, const TRow& row, String& failed) {
    const std::optional<Int64> m = row.M[i % 4];
    switch (shape) {
    case kMoney:
        return m;
    case kAlternating:
        return i % 2 ? std::optional<Int64>(row.N[i / 2 % 2]) : row.M[i / 2 % 4];
    case kNegated:
        return m ? std::optional<Int64>(-*m) : std::nullopt;
    case kChoice:
        return row.N[0] > 40000 ? m : std::optional<Int64>(0);
    case kMixed:
        if (i % 3 == 2) return row.Yes;
        if (!m) return std::nullopt;
        if (i % 3 == 1) return *m - 10000;
        if (*m * 3 >= kBound || *m * 3 <= -kBound) failed = Overflow(*m * 3);
        return *m * 3;
    case kWhole: {
        if (i % 10 == 9) return i % 7 * 10000;
        const Int64 terms[] = {row.N[0], row.Yes, -row.N[0], row.N[1] - 10000, row.N[0] > 40000 ? row.N[1] : 10000};
        return terms[i % 5];
    }
    }
    return std::nullopt;
}

// The run's answer in the row: its steps from the left, as the nested calls of two take them.
String Expected(TShape shape, int terms, const TRow& row) {
    String failed;
    std::optional<Int64> sum = TermValue(shape, 0, row, failed);
    for (int i = 1; i < terms && failed.empty(); ++i) {
        const std::optional<Int64> term = TermValue(shape, i, row, failed);
        if (!failed.empty()) break;
        if (!sum || !term) {
            sum.reset();
            continue;
        }
        sum = i % 5 == 4 ? *sum - *term : *sum + *term;
        // (Whole numbers add to 64 bits, which these never reach.)
        if (shape != kWhole && (*sum >= kBound || *sum <= -kBound)) return Overflow(*sum);
    }
    if (!failed.empty()) return failed;
    return sum ? AmountText(*sum) : String("null");
}

String RunOf(TShape shape, int terms) {
    String run;
    for (int i = 0; i < terms; ++i)
        run += (i == 0 ? "" : i % 5 == 4 ? " - " : " + ") + Term(shape, i);
    return run;
}

// Each shape at each length, in each row: around the runs the file takes in one call (126 terms),
// the server as its calls (41), a month's day columns, and the longest (the file refused 2,300, the
// server 3,000).
TEST_P(LongRunTest, EveryLengthGivesTheAnswerOfTheStepsFromTheLeft) {
    for (int terms : {2, 3, 31, 41, 42, 126, 127, 650, 4000}) {
        for (TShape shape : {kMoney, kAlternating, kNegated, kChoice, kMixed, kWhole}) {
            // (The server plans a call of a function of its own in SQL anew at each place: the
            // IIf and products of 4,000 terms would take many seconds, 650 show the same.)
            if (terms > 650 && (shape == kChoice || shape == kMixed)) continue;
            // Translated once, opened for the first two rows (none fails), then for the third.
            auto q = Query("select " + RunOf(shape, terms) +
                           " as F_total from T_run where F_ID between :from and :to order by F_ID");
            EXPECT_EQ(Answers(*q, 1, 2),
                      Expected(shape, terms, kRows[0]) + ";" + Expected(shape, terms, kRows[1]))
                << kShapeNames[shape] << " of " << terms << " terms";
            EXPECT_EQ(Answers(*q, 3, 3), Expected(shape, terms, kRows[2]))
                << kShapeNames[shape] << " of " << terms << " terms, the third row";
        }
    }
}

// A run of more than 4,000 terms is refused on both engines with Jet's word for it (the server
// reads a chain of 5,000 steps no more).
TEST_P(LongRunTest, ARunOfMoreThan4000TermsIsTooComplex) {
    for (TShape shape : {kMoney, kChoice}) {
        try {
            Rows("select " + RunOf(shape, 4001) + " from T_run");
            ADD_FAILURE() << kShapeNames[shape] << " of 4,001 terms was taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Query is too complex.");
        }
    }
}

// Runs wherever an expression stands, and runs the server cannot add at once (a parameter, a
// double, a text): the rows "a;b".
TEST_P(LongRunTest, RunsGiveTheirAnswersWhereverTheyStand) {
    const struct {
        const char* Jet;
        const char* Rows;
    } cases[] = {
        {"select F_ID from T_run where F_m1 + F_m3 + F_m4 > 0 order by F_ID", "2;3"},
        {"select Sum(IIf(F_n1 > 4, F_m3, 0) + IIf(F_n1 > 4, F_m4, 0) + F_n2) from T_run", "-2147483640.5"},
        {"select IIf(F_m3 + F_m4 + F_n1 > 10, F_m4 + F_m3 + 1, F_n1 + F_n2 + 1) from T_run order by F_ID",
         "-3;8;2.5"},
        {"select F_m3 + F_m4 + F_y + F_n1 from T_run order by F_ID", "-2.5005;12;2147483647.5"},
        {"select F_m3 + 0.25 + F_m4 from T_run where F_ID = 2", "7.25"},
        {"select F_t + F_t + F_t from T_run where F_ID = 1", "WaterWaterWater"},
        {"select F_t + F_n1 + F_n1 from T_run where F_ID = 1",
         "error: Data type mismatch in criteria expression."},
        {"select ((F_m3 + 1) + 2) - (3 + F_m4) from T_run where F_ID = 2", "-1"},
        // An amount beyond the bound on the way, and one only the terms' sizes add up to.
        {"select F_m1 + F_m1 - F_m1 from T_run where F_ID = 3",
         "error: Overflow: the amount 120000000000 is beyond what a money column holds (99999999999.9999 at "
         "most, either way)."},
        {"select F_m1 - F_m1 + F_m1 + F_m2 - F_m2 from T_run where F_ID = 3", "60000000000"},
        {"select F_n1 + F_n1 + F_n1 + F_m3 from T_run where F_ID = 3", "6442450941.5"},
        // Whole numbers beyond 32 bits on the way, and the largest LONG negated.
        {"select F_n1 + F_n1 - F_n2 - 1 + 2147483647, -F_n1 + F_n2 - 1, F_n2 + -(F_n1) - 3 from T_run where F_ID = 3",
         "8589934588,-4294967296,-4294967298"},
        // x negated twice is x, not the start of a comment.
        {"select --F_n1, F_n1--1, -True, 2 * --F_n1, ---F_m3 from T_run where F_ID = 1", "3,4,1,6,7.0005"},
        {"select F_ID from T_run where F_n1 = --5 or F_n2 = - -6", "2"},
    };
    for (const auto& c : cases) {
        String rows;
        try {
            rows = Rows(c.Jet);
        } catch (const Exception& e) {
            rows = "error: " + e.Message();
        }
        EXPECT_EQ(rows, c.Rows) << c.Jet;
    }
    // A long run whose parts (of 126 on the file) hold constants only past their 32nd operand,
    // which SQLite works out once, and a column in their place in another part: in each row 298
    // times F_m3 and twice 1000.
    String run = "F_m3";
    for (int i = 1; i < 300; ++i)
        run += i == 40 || i == 200 ? " + 1000" : " + F_m3";
    EXPECT_EQ(Rows("select " + run + " from T_run order by F_ID"), "-86.149;2894;2149");
    // A parameter: an amount, a whole number, a text that reads as a number.
    const struct {
        Variant Value;
        const char* Sum;
    } parameters[] = {
        {Variant(2), "9"}, {Variant(Currency::FromRaw(25)), "7.0025"}, {Variant(String("1.5")), "8.5"}};
    auto q = Query("select F_m3 + :p + F_m4 from T_run where F_ID = 2");
    for (const auto& p : parameters) {
        q->Parameters()->ParamByName("p")->SetValue(p.Value);
        q->Open();
        EXPECT_EQ(q->Fields()[0]->AsString(), p.Sum);
        q->Close();
    }
}

// Parentheses nested 60 deep round sums (((x + 1) + 1) ...): one run, as the engines read it.
TEST_P(LongRunTest, NestedParenthesesAroundSumsAreOneRun) {
    String whole = "F_n1", money = "F_m3";
    for (int depth = 0; depth < 60; ++depth) {
        whole = "(" + whole + (depth % 3 == 2 ? " - 1)" : " + 1)");
        money = "(" + money + " + F_m4)";
    }
    EXPECT_EQ(Rows("select " + whole + ", " + money + " from T_run where F_ID = 2"), "25,243");
}

// Nesting as deep as SQLite alone takes with room to spare: the translation adds little of its
// own to each level (a call in place of an operator, a CASE in place of IIf), so 30 levels of
// parentheses round products and sums, of IIf in IIf and of IIf round money all parse (the file
// refused 20 to 25 levels with "parser stack overflow" where SQLite alone takes 40).
TEST_P(LongRunTest, ThirtyLevelsOfParenthesesAndIifsAreTaken) {
    String products = "F_n1", amounts = "F_m3", choices = "F_m4", conditions = "F_n1", signs = "F_m4";
    for (int depth = 0; depth < 30; ++depth) {
        products = "(" + products + (depth % 2 ? " * 1)" : " + 1)");
        amounts = "(" + amounts + (depth % 3 == 0 ? " * 2)" : depth % 3 == 1 ? " - F_m4)" : " + 2)");
        choices = "IIf(F_n" + IntToStr(depth % 2 + 1) + " > " + IntToStr(100 + depth) + ", 0, " + choices + ")";
        conditions = "IIf(" + conditions + " > 0, F_n1, 0)";
        signs = "-(" + signs + ")";
    }
    // Row 2: F_n1 5, F_m3 3, F_m4 4; x * 2 - 4 + 2 ten times over from 3 is 2^10 + 2.
    EXPECT_EQ(Rows("select " + products + ", " + amounts + ", " + choices + ", " + conditions + ", " + signs +
                   " from T_run where F_ID = 2"),
              "20,1026,4,5,4");
    // And in a condition (IIf nested in IIf's condition first: SQLite keeps an operand of AND on its
    // stack while it reads the next).
    EXPECT_EQ(Rows("select F_ID from T_run where " + conditions + " = 5 and " + choices + " = 4 and " + amounts +
                   " > 0 and " + signs + " = 4"),
              "2");
    // IIf in either branch of IIf, a Null condition taking the branch that is not true.
    EXPECT_EQ(Rows("select IIf(F_m2 > 0, IIf(F_n1 > 4, 1, 2), IIf(F_m2 Is Null, 3, 4)) from T_run order by F_ID"),
              "2;3;4");
}

ORV_ON_BOTH_ENGINES(LongRunTest);

} // namespace
