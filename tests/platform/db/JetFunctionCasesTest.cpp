// Jet's functions and operators (JetFunctionCases.h) answered by the SQLite road: the functions
// each connection registers, reached through the translation as the program's statements reach
// them.
#include "CaseAnswers.h"
#include "EngineFixture.h"
#include "JetFunctionCases.h"
#include "JetGateCases.h"
#include "JetStatementCases.h"
#include "db/JetSql.h"
#include "rtl/StrUtils.h"

#include <cstdlib>
#include <fstream>

namespace {

String CaseStatement(const TJetFunctionCase& c) {
    return String("select ") + c.Jet + " from T_case";
}

class JetFunctionCasesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* statement : kJetFunctionCaseTable)
            Run(statement);
    }

    // The rows, or "error: " and the message.
    String Answer(const TJetFunctionCase& c) {
        try {
            return Rows(CaseStatement(c));
        } catch (const Exception& e) {
            return "error: " + e.Message();
        }
    }
};

TEST_P(JetFunctionCasesTest, EachFunctionGivesJetsAnswer) {
    for (const TJetFunctionCase& c : kJetFunctionCases) {
        SCOPED_TRACE(c.Jet);
        const String got = Answer(c), expected = c.Expected;
        if (StartsStr("error: ", expected)) {
            EXPECT_TRUE(StartsStr("error: ", got)) << got;
            EXPECT_NE(got.find(expected.substr(7)), String::npos) << got;
        } else {
            EXPECT_EQ(got, expected);
        }
    }
}

// The statement cases, each in a transaction rolled back afterwards.
TEST_P(JetFunctionCasesTest, EachStatementGivesJetsAnswer) {
    for (const TJetStatementCase& c : kJetStatementCases) {
        SCOPED_TRACE(c.Query);
        ExpectCaseAnswer(StatementCaseAnswer(*Cnn, c), c.Expected);
    }
}

// What the gate refuses, refused alike in Jet's words before anything runs: the row stays as it was.
TEST_P(JetFunctionCasesTest, WhatJetsGrammarLacksIsRefusedInJetsWords) {
    const String before = Rows("select * from T_case");
    for (const TJetGateCase& c : kJetGateCases) {
        SCOPED_TRACE(c.Statement);
        String got;
        try {
            Run(c.Statement);
            got = "ran";
        } catch (const Exception& e) {
            got = "error: " + e.Message();
        }
        EXPECT_TRUE(StartsStr(c.Expected, got)) << got;
    }
    EXPECT_EQ(Rows("select * from T_case"), before);
}

// Money and parameters through every operator and function, each case in a transaction rolled back.
TEST_P(JetFunctionCasesTest, MoneyAndParametersGiveJetsAnswer) {
    for (const TJetStatementCase& c : kJetMoneyParamCases) {
        SCOPED_TRACE(c.Query);
        ExpectCaseAnswer(StatementCaseAnswer(*Cnn, c), c.Expected);
    }
}

ORV_ON_BOTH_ENGINES(JetFunctionCasesTest);

class JetFunctionTranslations : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (const char* statement : kJetFunctionCaseTable)
            Run(statement);
    }
};

// With ORV_JET_CASES_SQL naming a file, the cases' statements as the file's road translates them
// go there too, one "expected<TAB>Jet<TAB>statement" a line, for checks by hand on a server
// (scripts/pg-function-cases.py).
TEST_F(JetFunctionTranslations, TranslationsCanBeWrittenForTheServer) {
    const char* path = std::getenv("ORV_JET_CASES_SQL");
    std::ofstream out;
    if (path && *path) out.open(path);
    for (const TJetFunctionCase& c : kJetFunctionCases) {
        SCOPED_TRACE(c.Jet);
        String sql;
        try {
            sql = Cnn->Database().Translate(CaseStatement(c))->Sql;
        } catch (const EJetSqlError& e) {
            // Refused by the translation itself, on either engine: an error is the answer.
            EXPECT_TRUE(StartsStr("error: ", String(c.Expected))) << e.Message();
            continue;
        }
        EXPECT_EQ(sql.find_first_of("\t\n"), String::npos);
        if (out.is_open()) out << c.Expected << '\t' << c.Jet << '\t' << sql << '\n';
    }
    if (out.is_open()) {
        EXPECT_TRUE(out.good()) << path;
    }
}

} // namespace
