// Comparisons as Jet makes them (JetCompareCases.h) on the file and on the tests' server: texts
// without regard to case whatever yields them, and parameters bound as texts, Null, money and
// doubles taking part as Jet takes them. ServerLocaleTest runs the same cases over server
// databases made with other locales.
#include "CaseAnswers.h"
#include "EngineFixture.h"
#include "JetCompareCases.h"

namespace {

class JetCompareCasesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* statement : kJetCompareCaseTable)
            Run(statement);
    }
};

TEST_P(JetCompareCasesTest, EachComparisonGivesJetsAnswer) {
    for (const TJetCompareCase& c : kJetCompareCases) {
        SCOPED_TRACE(String(c.Jet) + " with " + (c.Param ? c.Param : "Null"));
        ExpectCaseAnswer(CompareCaseAnswer(*Cnn, c), c.Expected);
    }
}

// A result column whose comparison is made to compare without regard to case, or whose parameter
// is taken as a number, keeps the name it had, the same on either engine.
TEST_P(JetCompareCasesTest, AnExpressionsColumnKeepsItsName) {
    auto q = Query("select IIf('a' = 'A', 1, 0), -:p, F_ID from T_cmp where F_ID = 1");
    q->Parameters()->ParamByName("p")->SetValue(Variant(String("2")));
    q->Open();
    EXPECT_EQ(q->Fields()[0]->FieldName(), "iif('a' = 'A', 1, 0)");
    EXPECT_EQ(q->Fields()[1]->FieldName(), "-?1");
    EXPECT_EQ(RowsOf(*q), "1,-2,1");
}

ORV_ON_BOTH_ENGINES(JetCompareCasesTest);

} // namespace
