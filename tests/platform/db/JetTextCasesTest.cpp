// Text compared, grouped and sorted without regard to case (JetTextCases.h) on the file and on the
// tests' server, whose databases are made with the C locale; ServerLocaleTest runs the same cases
// over server databases made with other locales.
#include "JetTextCases.h"
#include "CaseAnswers.h"
#include "EngineFixture.h"

#include <utility>

namespace {

class JetTextCasesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* statement : kJetTextCaseTable)
            Run(statement);
    }
};

TEST_P(JetTextCasesTest, EachCaseGivesTheFilesAnswer) {
    for (const TJetTextCase& c : kJetTextCases) {
        SCOPED_TRACE(c.Jet);
        // Each case on the rows as they were made.
        Cnn->BeginTrans();
        ExpectCaseAnswer(CaseAnswer(*Cnn, CaseText(c.Jet), c.Param), c.Expected);
        Cnn->RollbackTrans();
    }
}

// A result column whose expression is made to compare without regard to case keeps the name it
// had, on either engine.
TEST_P(JetTextCasesTest, AnExpressionsColumnKeepsItsName) {
    for (const auto& [jet, name] : {std::pair{"select distinct Trim(F_t) from T_text", "trim(F_t)"},
                                    std::pair{"select Max(Trim(F_t)), Min(F_t) from T_text", "Max(trim(F_t))"}}) {
        SCOPED_TRACE(jet);
        auto q = Query(jet);
        q->Open();
        EXPECT_EQ(q->Fields()[0]->FieldName(), name);
    }
    EXPECT_EQ(Cnn->Database().Translate("select distinct Trim(F_t) from T_text order by 1")->Sql,
              Server() ? "select distinct trim(F_t)::citext AS \"trim(F_t)\" from T_text order by 1 NULLS FIRST"
                       : "select distinct trim(F_t) COLLATE NOCASE AS \"trim(F_t)\" from T_text order by 1 COLLATE NOCASE");
}

ORV_ON_BOTH_ENGINES(JetTextCasesTest);

} // namespace
