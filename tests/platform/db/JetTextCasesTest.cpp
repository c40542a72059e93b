// Text compared, grouped and sorted without regard to case (JetTextCases.h) on the file and on the
// tests' server, whose databases are made with the C locale; ServerLocaleTest runs the same cases
// over server databases made with other locales.
#include "JetTextCases.h"
#include "CaseAnswers.h"
#include "EngineFixture.h"

#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "db/SqlDialect.h"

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

// A text typed or pasted with the character 0 in it is refused on either engine, naming its field,
// and stays in the editor to be put right; neither engine keeps a part of it.
TEST_P(JetTextCasesTest, ATextHoldingTheCharacterZeroIsRefusedNamingItsField) {
    auto q = Query("select F_ID, F_t, F_memo from T_text where F_ID = 1");
    q->Open();
    q->Edit();
    q->FieldByName("F_memo")->SetAsString(String("收费\0方式", 10));
    try {
        q->Post();
        ADD_FAILURE() << "posted";
    } catch (const EDatabaseTextHasNul& e) {
        EXPECT_NE(e.Message().find("the field 'F_memo' holds the character 0 (at character 3)"), String::npos)
            << e.Message();
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::Constraint);
    }
    EXPECT_EQ(q->State(), dsEdit);
    q->FieldByName("F_memo")->SetAsString("收费方式");
    q->Post();
    q->Append();
    q->FieldByName("F_t")->SetAsString(String("a\0", 2));
    EXPECT_THROW(q->Post(), EDatabaseTextHasNul);
    EXPECT_EQ(q->State(), dsInsert);
    q->Cancel();
    EXPECT_EQ(Rows("select F_memo from T_text where F_memo is not null"), "收费方式");
    EXPECT_EQ(Rows("select count(*) from T_text"), "15");
}

// Bytes go to a blob column whole, zeros too, through the statement and through a data set.
TEST_P(JetTextCasesTest, BytesAreBoundWhole) {
    const String bytes("a\0b\0\xff\x00\\x'z", 9);
    Run("create table T_bin (F_ID counter, F_b longbinary)");
    TDbEngine& db = Cnn->Database();
    {
        auto insert = db.Prepare("INSERT INTO " + db.Dialect().Name("T_bin") + " (" + db.Dialect().Name("F_b") +
                                 ") VALUES " + db.Dialect().RowOfParams(1, 1));
        insert->BindBytes(1, bytes);
        insert->Step();
    }
    auto q = Query("select F_ID, F_b from T_bin order by F_ID");
    q->Open();
    EXPECT_EQ(q->FieldByName("F_b")->AsString(), bytes);
    q->Append();
    q->FieldByName("F_b")->SetValue(Variant(bytes + bytes));
    q->Post();
    q->First();
    q->Edit();
    q->FieldByName("F_b")->SetValue(Variant(String(3, '\0')));
    q->Post();
    q->Close();
    q->Open();
    EXPECT_EQ(q->FieldByName("F_b")->AsString(), String(3, '\0'));
    q->Next();
    EXPECT_EQ(q->FieldByName("F_b")->AsString(), bytes + bytes);
}

ORV_ON_BOTH_ENGINES(JetTextCasesTest);

} // namespace
