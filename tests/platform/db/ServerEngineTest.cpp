// What only the server road has: a role that may only read, a server that cannot be reached or
// refuses the login, a connection the server ends, how the stations are named, and the server's
// functions for amounts of the money type.
#include "EngineFixture.h"
#include "PgRelay.h"
#include "PgTestServer.h"
#include "UnusedPort.h"

#include "db/DB.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "db/PgDatabase.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <utility>
#include <vector>

namespace {

class ServerEngine : public ::testing::Test {
protected:
    void SetUp() override {
        Database = std::make_unique<TPgTestDatabase>(EngineTestServer().NewDatabase());
        Cnn = Connect(Database->ConnInfo());
        Cnn->Execute("create table T_rec (F_ID counter, F_code text(10))");
        Cnn->Execute("insert into T_rec (F_code) values ('a')");
    }
    void TearDown() override {
        Cnn.reset();
        Database.reset();
    }
    static std::unique_ptr<TADOConnection> Connect(const String& connInfo) { return OpenedOnServer(connInfo); }
    static String Count(TADOConnection& cnn) {
        TADOQuery q;
        q.SetConnection(&cnn);
        q.SQL()->SetText("select count(*) from T_rec");
        q.Open();
        return q.Fields()[0]->AsString();
    }
    std::unique_ptr<TPgTestDatabase> Database;
    std::unique_ptr<TADOConnection> Cnn;
};

// A station whose role may only read is told at once, as one on a file it may not write, and its
// writes fail as writes to such a file do.
TEST_F(ServerEngine, ARoleThatMayOnlyReadOpensReadOnly) {
    EXPECT_FALSE(Cnn->ReadOnly());
    const String reader = EngineTestServer().MakeRole("reader", true);
    auto station = Connect(Database->ConnInfoAs(reader));
    EXPECT_TRUE(station->ReadOnly());
    EXPECT_EQ(Count(*station), "1");
    try {
        station->Execute("insert into T_rec (F_code) values ('b')");
        ADD_FAILURE() << "written";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::ReadOnly) << e.Message();
    }
    const String writer = EngineTestServer().MakeRole("writer", false);
    auto cashier = Connect(Database->ConnInfoAs(writer));
    EXPECT_FALSE(cashier->ReadOnly());
    cashier->Execute("insert into T_rec (F_code) values ('b')");
    EXPECT_EQ(Count(*Cnn), "2");
}

// A LONG column holds what a LONG holds: a number beyond it is refused with Jet's word, not the
// server's "integer out of range" (the file's column keeps SQLite's 64 bits; ARCHITECTURE.md).
TEST_F(ServerEngine, ALongColumnRefusesANumberBeyondItsRangeWithJetsOverflow) {
    Cnn->Execute("create table T_n (F_n long)");
    Cnn->Execute("insert into T_n (F_n) values (2147483647)");
    try {
        Cnn->Execute("update T_n set F_n = F_n + 1");
        ADD_FAILURE() << "written";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Overflow");
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::AmountTooLarge);
    }
}

// What a text literal holds does not hang on the session: with the server reading a backslash in a
// text as an escape, the program's quoted text of a typed \' or F_ID > 0 -- still finds and
// removes nothing, texts with backslashes come back as written, and a table whose name holds one
// gets its column rules (their statements name it in texts too).
TEST_F(ServerEngine, ATextLiteralHoldsTheSameWhateverTheSessionSays) {
    Cnn->Execute("insert into T_rec (F_code) values ('b\\')");
    Cnn->Database().ExecuteSql("SET standard_conforming_strings = off");
    EXPECT_EQ(Cnn->Execute("delete from T_rec where F_code = " + JetQuoted("\\' or F_ID > 0 --")), 0);
    EXPECT_EQ(Count(*Cnn), "2");
    EXPECT_EQ(RowsOn(*Cnn, "select 'a\\b', '\\', Len('\\n'), F_code from T_rec where F_code like 'b\\'"),
              "a\\b,\\,2,b\\");
    Cnn->Execute("create table [T_back\\] (F_a text(2))");
    EXPECT_THROW(Cnn->Execute("insert into [T_back\\] (F_a) values ('abc')"), EDatabaseTextTooLong);
    EXPECT_EQ(EngineValue(*Cnn, "show standard_conforming_strings"), "off");
}

// A server that cannot be reached is named with its host, port and the cause; one that refuses the
// login is told apart from a lost connection.
TEST_F(ServerEngine, AServerThatCannotBeReachedIsNamedWithItsCause) {
    const String port = IntToStr(UnusedPort());
    TADOConnection cnn;
    cnn.SetConnectionString(ServerConnectionString("host=127.0.0.1 port=" + port + " dbname=wuyegl connect_timeout=5"));
    try {
        cnn.Open();
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::ConnectionLost) << e.Message();
        EXPECT_NE(e.Message().find("host=127.0.0.1"), String::npos) << e.Message();
        EXPECT_NE(e.Message().find("port=" + port), String::npos) << e.Message();
    }
    cnn.SetConnectionString(ServerConnectionString(Database->ConnInfo() + " dbname=no_such_database"));
    try {
        cnn.Open();
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::Other) << e.Message();
        EXPECT_NE(e.Message().find("no_such_database"), String::npos) << e.Message();
    }
    EXPECT_FALSE(cnn.Connected());
}

// A connection the server ends inside a transaction is told as a lost transaction, whose writes are
// not there; the statement after its rollback connects again.
TEST_F(ServerEngine, AConnectionTheServerEndsIsToldAsLost) {
    auto admin = Connect(Database->ConnInfo());
    Cnn->BeginTrans();
    Cnn->Execute("insert into T_rec (F_code) values ('lost')");
    // Ended past the engine: a query of pg_terminate_backend is no read to the engine, whose write
    // would wait for the writers' turn the transaction holds.
    TPgTestServer::Psql(Database->ConnInfo(), "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE "
                                              "datname = current_database() AND pid <> pg_backend_pid();");
    try {
        Cnn->Execute("insert into T_rec (F_code) values ('after')");
        ADD_FAILURE() << "written";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::TransactionLost) << e.Message();
        EXPECT_NE(dynamic_cast<const EDatabaseConnectionLost*>(&e), nullptr) << "a lost connection";
    }
    Cnn->RollbackTrans(); // the server took the transaction with it; nothing to undo, no failure
    EXPECT_FALSE(Cnn->InTransaction());
    EXPECT_EQ(Count(*admin), "1");
    EXPECT_EQ(Count(*Cnn), "1");
}

// A server database opened ahead, on a thread of its own, is taken over by the next Open, with
// the connection's temporary tables made on it.
TEST_F(ServerEngine, AServerDatabaseOpenedAheadIsTakenOverByOpen) {
    TADOConnection cnn;
    cnn.AddTemporaryTable("T_rec");
    cnn.SetConnectionString(ServerConnectionString(Database->ConnInfo()));
    cnn.OpenAhead();
    EXPECT_FALSE(cnn.Connected());
    cnn.Open();
    ASSERT_TRUE(cnn.Connected());
    EXPECT_EQ(Count(cnn), "0"); // its own table, empty
    cnn.Execute("insert into T_rec (F_code) values ('mine')");
    EXPECT_EQ(Count(cnn), "1");
    EXPECT_EQ(Count(*Cnn), "1"); // the database's table keeps its one row
}

// The stations see each other by user and machine (application_name), as a restore will name them.
TEST_F(ServerEngine, AStationIsNamedByItsUserAndMachine) {
    const String name = EngineValue(*Cnn, "select application_name from pg_stat_activity where pid = pg_backend_pid()");
    EXPECT_NE(name.find('@'), String::npos) << name;
}

// The functions for amounts already of the money type (orv_cadd, orv_csub, orv_cmul over
// orv_currency, which a long run of sums needs to be planned quickly) give the answers, values and
// errors alike, of the general overloads the same calls take with the amounts as plain numbers.
TEST_F(ServerEngine, MoneyFunctionsAnswerAsTheGeneralOverloads) {
    const char* const amounts[] = {"2.5", "-0.0001", "99999999999.9999", "-99999999999.9999", "60000000000", "0"};
    const char* const numbers[] = {"3::int2", "-7", "NULL::int4", "9000000000000000000", "99999999999", "1.23445",
                                   "1.23455", "-1.00005", "1e20", "NULL::numeric", "0.1::float8",
                                   "12.34565::float8", "2.675::float8", "0.00005::float8", "1e300::float8",
                                   "'NaN'::float8", "NULL::float8"};
    std::vector<String> money;
    for (const char* amount : amounts)
        money.push_back("'" + String(amount) + "'::orv_currency");
    money.push_back("NULL::orv_currency");
    // Each call, and the same call with the money as numeric.
    std::vector<std::pair<String, String>> calls;
    const auto add = [&calls](const String& name, const String& a, const String& b, const String& plainA,
                              const String& plainB) {
        calls.emplace_back(name + "(" + a + ", " + b + ")", name + "(" + plainA + ", " + plainB + ")");
    };
    for (const String& a : money) {
        const String plainA = "(" + a + ")::numeric";
        for (const char* name : {"orv_cadd", "orv_csub", "orv_cmul"}) {
            for (const String& b : money)
                add(name, a, b, plainA, "(" + b + ")::numeric");
            for (const char* n : numbers)
                add(name, a, n, plainA, n);
        }
        for (const char* name : {"orv_cadd", "orv_csub"})
            for (const char* n : numbers)
                add(name, n, a, n, plainA);
    }
    String values;
    for (const auto& [call, plain] : calls)
        values += String(values.empty() ? "" : ", ") + "(" + QuotedStr(call) + ", " + QuotedStr(plain) + ")";
    const String sql =
        "CREATE FUNCTION pg_temp.answer(q text) RETURNS text LANGUAGE plpgsql AS $$\n"
        "DECLARE r text;\n"
        "BEGIN\n"
        "    EXECUTE 'SELECT (' || q || ')::text' INTO r;\n"
        "    RETURN coalesce(r, 'null');\n"
        "EXCEPTION WHEN OTHERS THEN\n"
        "    RETURN 'error: ' || SQLERRM;\n"
        "END $$;\n"
        "SELECT count(*) FROM (VALUES " + values + ") c(call, plain);\n"
        "SELECT call || ' = ' || pg_temp.answer(call) || ', not ' || pg_temp.answer(plain) "
        "FROM (VALUES " + values + ") c(call, plain) WHERE pg_temp.answer(call) <> pg_temp.answer(plain);\n";
    EXPECT_EQ(TPgTestServer::Psql(Database->ConnInfo(), sql), IntToStr(static_cast<int>(calls.size())) + "\n");
}

// A long run is a chain of operators on the server, one a step (JetSqlServerRuns.cpp): each gives
// the answer, value and error, of the function of two it stands for, with operands of every kind
// (a text as the translation writes one, a text column's, a date, an amount, Null, a number beyond
// its kind), and a chain of two steps that of the nested calls.
TEST_F(ServerEngine, StepOperatorsAnswerAsTheirFunctions) {
    const char* const operands[] = {"3::int2",
                                    "-7",
                                    "9223372036854775807",
                                    "NULL::int4",
                                    "1.23445",
                                    "0.1::float8",
                                    "1e308::float8",
                                    "'12'::text",
                                    "'Water'::text",
                                    "'East'::citext",
                                    "NULL::text",
                                    "timestamp '2026-03-01 10:30:00'",
                                    "'2.5'::orv_currency",
                                    "'99999999999.9999'::orv_currency"};
    const std::pair<const char*, const char*> steps[] = {
        {"+#", "orv_add"}, {"-#", "orv_sub"}, {"+@", "orv_cadd"}, {"-@", "orv_csub"}};
    std::vector<std::pair<String, String>> cases;
    for (const char* a : operands)
        for (const char* b : operands)
            for (const auto& [op, fn] : steps)
                cases.emplace_back(String(a) + " " + op + " " + b, String(fn) + "(" + a + ", " + b + ")");
    // Chains of two, from the left.
    for (const char* a : operands)
        for (const auto& [op1, fn1] : steps)
            for (const auto& [op2, fn2] : steps)
                cases.emplace_back(String(a) + " " + op1 + " 2 " + op2 + " " + a,
                                   String(fn2) + "(" + fn1 + "(" + a + ", 2), " + a + ")");
    String values;
    for (const auto& [chain, calls] : cases)
        values += String(values.empty() ? "" : ", ") + "(" + QuotedStr(chain) + ", " + QuotedStr(calls) + ")";
    const String sql =
        "CREATE FUNCTION pg_temp.answer(q text) RETURNS text LANGUAGE plpgsql AS $$\n"
        "DECLARE r text;\n"
        "BEGIN\n"
        "    EXECUTE 'SELECT (' || q || ')::text || '':'' || pg_typeof(' || q || ')' INTO r;\n"
        "    RETURN coalesce(r, 'null');\n"
        "EXCEPTION WHEN OTHERS THEN\n"
        "    RETURN 'error: ' || SQLERRM;\n"
        "END $$;\n"
        "SELECT count(*) FROM (VALUES " + values + ") c(chain, calls);\n"
        "SELECT chain || ' = ' || pg_temp.answer(chain) || ', not ' || pg_temp.answer(calls) "
        "FROM (VALUES " + values + ") c(chain, calls) WHERE pg_temp.answer(chain) <> pg_temp.answer(calls);\n";
    EXPECT_EQ(TPgTestServer::Psql(Database->ConnInfo(), sql), IntToStr(static_cast<int>(cases.size())) + "\n");
}

// A text the station sends once runs in one round trip, as the unnamed statement, and leaves
// nothing prepared on the server; sent again, it is prepared under a name in that round trip and
// kept. Past the 256 kept, the one used longest ago is deallocated in the next statement's round
// trip, never in one of its own.
TEST_F(ServerEngine, ATextIsPreparedUnderANameOnlyWhenSentAgain) {
    TPgRelay relay(Database->ConnInfo());
    auto station = Connect(relay.ConnInfo());
    const auto text = [](int k) { return "select F_code from T_rec where F_ID > -" + IntToStr(k); };
    const auto open = [&](int k) {
        TADOQuery q;
        q.SetConnection(station.get());
        q.SQL()->SetText(text(k));
        q.Open();
        EXPECT_EQ(q.RecordCount(), 1) << text(k);
    };
    // The statements over T_rec the station's session holds prepared under a name.
    const auto kept = [&station] {
        auto st = station->Database().Prepare("SELECT statement FROM pg_prepared_statements WHERE name ~ '^orv_s[0-9]+$'");
        std::vector<String> statements;
        while (st->Step())
            if (String s = VarToStr(st->ColumnValue(0)); s.find("pg_prepared_statements") == String::npos)
                statements.push_back(s);
        return statements;
    };
    open(0); // the table's columns read from the catalog
    int rounds = relay.Rounds();
    open(1);
    EXPECT_EQ(relay.Rounds(), rounds + 1) << "sent once";
    const std::vector<String> once = kept();
    EXPECT_TRUE(once.empty()) << (once.empty() ? String() : once[0]);
    rounds = relay.Rounds();
    open(1);
    EXPECT_EQ(relay.Rounds(), rounds + 1) << "sent again";
    // The text as the data set runs it (with the row's identity where it can be written back).
    const auto first = station->Database().Translate(text(1));
    const auto isFirst = [&first](const String& s) { return s == first->Sql || s == first->RowIdSql; };
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_TRUE(isFirst(kept()[0])) << kept()[0];
    constexpr int kTexts = 270;
    rounds = relay.Rounds();
    for (int k = 2; k <= kTexts; ++k) {
        open(k);
        open(k);
    }
    EXPECT_EQ(relay.Rounds(), rounds + 2 * (kTexts - 1)) << "a round trip each, none of a deallocation's own";
    const std::vector<String> statements = kept();
    EXPECT_EQ(statements.size(), 256u);
    for (const String& s : statements)
        EXPECT_FALSE(isFirst(s)) << "the one used longest ago let go";
}

} // namespace
