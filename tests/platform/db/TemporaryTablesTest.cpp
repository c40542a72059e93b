// Temporary tables: a work table of the database made again per connection, shadowing the
// database's table, so two connections on one database keep their own rows and its table stays
// empty; on each engine.
#include "EngineFixture.h"

#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

class TemporaryTables : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("CREATE TABLE tempCode (F_code TEXT(5))");
        Run("CREATE TABLE T_part (F_ID COUNTER PRIMARY KEY, F_code TEXT(50))");
        Run("INSERT INTO T_part (F_code) VALUES ('P01')");
        Run("INSERT INTO T_part (F_code) VALUES ('P02')");
        Run("INSERT INTO T_part (F_code) VALUES ('P03')");
        Cnn->AddTemporaryTable("tempCode");
    }

    std::unique_ptr<TADOConnection> Second() {
        auto cnn = std::make_unique<TADOConnection>();
        cnn->SetConnectionString(ConnectionString);
        cnn->AddTemporaryTable("tempCode");
        cnn->Open();
        return cnn;
    }

    // The rows of the database's own table of the name, past the connection's temporary one (read in
    // the engine's own dialect: a table of a schema named is no table of the Jet dialect).
    String DatabaseTableCount(const String& name) const {
        return EngineValue(*Cnn, "select count(*) from " + String(Server() ? "public." : "main.") + name);
    }

    // How many column rules the database's schema holds for the table (read in the engine's own
    // dialect: the translation reaches no catalog).
    String RulesOf(const String& table) const {
        return EngineValue(*Cnn, Server() ? "select count(*) from pg_trigger where tgrelid = to_regclass('public." +
                                                LowerCase(table) + "') and tgname like 'orv%'"
                                          : "select count(*) from main.sqlite_master where type = 'trigger' and "
                                            "name like 'orv_rules_" + table + "%'");
    }

    static String Read(TADOConnection& cnn, const String& sql) {
        TADOQuery q;
        q.SetConnection(&cnn);
        q.SQL()->SetText(sql);
        q.Open();
        String out;
        for (q.First(); !q.Eof(); q.Next())
            out += (out.empty() ? "" : ",") + q.Fields()[0]->AsString();
        return out;
    }

    // A pick as the part picker remembers it: a row appended through a query on the table.
    static void Remember(TADOConnection& cnn, const String& code) {
        TADOQuery q;
        q.SetConnection(&cnn);
        q.SQL()->SetText("select F_code from tempCode ");
        q.Open();
        q.Append();
        q.FieldByName("F_code")->SetAsString(code);
        q.Post();
    }
};

TEST_P(TemporaryTables, TwoConnectionsKeepTheirOwnRowsAndTheFileTableStaysEmpty) {
    auto other = Second();
    Remember(*Cnn, "P01");
    Remember(*other, "P02");
    Remember(*other, "P03");
    const String list = "select F_code from T_part where not(F_code in (select F_code from tempCode)) order by F_code";
    EXPECT_EQ(Read(*Cnn, list), "P02,P03");
    EXPECT_EQ(Read(*other, list), "P01");
    // One station emptying its pool leaves the other's.
    Cnn->Execute("delete from tempCode");
    EXPECT_EQ(Read(*Cnn, list), "P01,P02,P03");
    EXPECT_EQ(Read(*other, list), "P01");
    // A connection that has no temporary table of the name reads the file's table: empty.
    TADOConnection plain;
    plain.SetConnectionString(ConnectionString);
    EXPECT_EQ(Read(plain, "select count(*) from tempCode"), "0");
    EXPECT_EQ(DatabaseTableCount("tempCode"), "0");
}

TEST_P(TemporaryTables, AreMadeAgainEmptyAfterTheConnectionReopens) {
    Remember(*Cnn, "P01");
    Cnn->Close();
    Cnn->Open();
    EXPECT_EQ(Read(*Cnn, "select count(*) from tempCode"), "0");
    Remember(*Cnn, "P02");
    EXPECT_EQ(Read(*Cnn, "select F_code from tempCode"), "P02");
    EXPECT_EQ(DatabaseTableCount("tempCode"), "0");
}

TEST_P(TemporaryTables, KeepTheDeclaredColumnRulesWithoutTouchingTheFileSchema) {
    const String before = RulesOf("tempCode");
    try {
        Cnn->Execute("insert into tempCode (F_code) values ('TOOLONG')");
        ADD_FAILURE() << "a text beyond the declared size was written";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.what()).find("too small"), String::npos) << e.what();
    }
    // Text compares without regard to case, as in the file's table.
    Cnn->Execute("insert into tempCode (F_code) values ('p01')");
    EXPECT_EQ(Read(*Cnn, "select F_code from T_part where F_code in (select F_code from tempCode)"), "P01");
    EXPECT_EQ(RulesOf("tempCode"), before);
}

TEST_P(TemporaryTables, ATableTheFileLacksIsRefusedAndTheConnectionStaysUsable) {
    EXPECT_THROW(Cnn->AddTemporaryTable("tempNowhere"), EDatabaseError);
    EXPECT_EQ(Read(*Cnn, "select count(*) from T_part"), "3");
}

ORV_ON_BOTH_ENGINES(TemporaryTables);

} // namespace
