// The work tables as tables of each connection: two stations on one database keep their own rows,
// the database's tables stay untouched, the columns are the schema's, a run after a compaction
// (which closed the connection) makes them again, and a run whose tables the server emptied
// under it runs again.
#include "StatisticsFixture.h"

#include "app/core/WorkTableRuns.h"
#include "app/fees/StatisticsWorkTables.h"
#include "app/fees/uFrmKCPJdetailTJ.h"
#include "app/registers/RegisterStatement.h"

#include "db/DbEngine.h"
#include "rtl/StrUtils.h"

namespace {

class WorkTables : public Statistics {
protected:
    void SetUp() override {
        Statistics::SetUp();
        Exec("insert into T_pjJHrec (F_PJcode, F_amount, F_OperFlag, F_XQname) select F_code, 3, 1, F_XQname "
             "from T_PJinfo");
    }
    std::vector<String> Intakes(TStatisticsWindow& window) { return Column(window, "F_enter"); }
};

// The first value of a statement in the engine's own dialect: the file's schema, which the Jet
// translation does not reach.
String EngineScalar(TADOConnection& connection, const String& sql) {
    auto st = connection.Database().Prepare(sql);
    if (!st->Step()) return String();
    size_t length = 0;
    const char* text = st->ColumnText(0, length);
    return text ? String(text, length) : String();
}

String Scalar(TADOConnection& connection, const String& sql) {
    TADOQuery query;
    query.SetConnection(&connection);
    query.SQL()->SetText(sql);
    query.Open();
    return query.Fields()[0]->AsString();
}

} // namespace

// The stations' own rows, on both engines; the columns (read from the file's schema) and a run after
// the file's compaction, on the file.
class WorkTablesOnEngines : public OnEngines<WorkTables> {};

TEST_P(WorkTablesOnEngines, TwoStationsKeepTheirOwnRowsAndTheDatabasesTablesStayEmpty) {
    auto first = Open<TfrmKCPJdetailTJ>();
    first->QueryClick();
    const std::vector<String> intakes = Intakes(*first);
    ASSERT_FALSE(intakes.empty());
    EXPECT_EQ(intakes.front(), "3");

    // A second station on the same file, in the middle of its own run.
    TdmData second(nullptr);
    ASSERT_TRUE(second.DataModuleCreate());
    PrepareWorkTables(second.ADOcnn(), {"tempDepot"});
    second.ADOcnn()->Execute("delete from tempDepot");
    second.ADOcnn()->Execute("insert into tempDepot (F_PJid, F_enter, F_flag) values (1, 999, 1)");
    EXPECT_EQ(Scalar(*second.ADOcnn(), "select count(*) from tempDepot"), "1");
    // The first station's rows are its own; a run of it now lists the same figures.
    EXPECT_EQ(One("select count(*) from tempDepot where F_enter = 999"), "0");
    first->QueryClick();
    EXPECT_EQ(Intakes(*first), intakes);
    EXPECT_EQ(Scalar(*second.ADOcnn(), "select F_enter from tempDepot"), "999");
    // Nothing reached the database's own table, which a station without work tables reads.
    TADOConnection plain;
    plain.SetConnectionString(Dm->ADOcnn()->ConnectionString());
    EXPECT_EQ(Scalar(plain, "select count(*) from tempDepot"), "0");
}

TEST_F(WorkTables, TheColumnsAreTheSchemasWithTheirDefaults) {
    PrepareWorkTables(Dm->ADOcnn(), {"tempFYrec", "tempJYrec", "tempDepot"});
    for (const char* table : {"tempFYrec", "tempJYrec"}) {
        EXPECT_EQ(EngineScalar(*Dm->ADOcnn(), String("select group_concat(name || ' ' || type || ' ' || "
                                                     "ifnull(dflt_value, ''), ',') from pragma_table_info('") +
                                                  table + "', 'temp')"),
                  EngineScalar(*Dm->ADOcnn(), String("select group_concat(name || ' ' || type || ' ' || "
                                                     "ifnull(dflt_value, ''), ',') from pragma_table_info('") +
                                                  table + "', 'main')"))
            << table;
    }
    // The part row column the stock summary keys by.
    EXPECT_EQ(EngineScalar(*Dm->ADOcnn(), "select type || ' ' || dflt_value from pragma_table_info('tempDepot', "
                                          "'temp') where name = 'F_PJid'"),
              "INTEGER 0");
    Exec("insert into tempFYrec (F_MainID) values (1)");
    EXPECT_EQ(One("select F_SZ1 + F_SZ15 from tempFYrec"), "0") << "the pivots rely on zeros";
    EXPECT_THROW(WorkTableDeclaration("tempNone"), Exception);
}

TEST_F(WorkTables, ARunAfterACompactionMakesThemAgain) {
    auto window = Open<TfrmKCPJdetailTJ>();
    window->QueryClick();
    const std::vector<String> intakes = Intakes(*window);
    window->QryTable->Close();
    const String file = Dm->ADOcnn()->DataSourceFile();
    Dm->ADOcnn()->Close();
    TADOConnection::CompactDatabase(file, "tomervalix");
    window->QueryClick();
    EXPECT_EQ(Intakes(*window), intakes);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(EngineScalar(*Dm->ADOcnn(), "select count(*) from main.tempDepot"), "0");
}

ORV_APP_ON_BOTH_ENGINES(WorkTablesOnEngines);

// On a database server that ends the station's session in the middle of a run (its work
// statements, or the read of the result): the work tables come back empty with the connection.
// The run starts again and lists what an unbroken run lists, without a word; a run that loses
// them again shows no rows and says to query again, never 0 rows as its answer.
class WorkTablesOnServer : public WorkTables {
protected:
    TSqlEngine Engine() const override { return TSqlEngine::PostgreSql; }
    void TearDown() override {
        TDbEngine::SetStatementObserver(nullptr);
        WorkTables::TearDown();
    }
    // Ends the station's session before each of the first `times` statements that hold all the
    // words (in lower case) is run.
    void EndSessionBefore(std::vector<String> words, int times) {
        const String connInfo = ServerDatabase->ConnInfo();
        TDbEngine::SetStatementObserver([connInfo, words, times, ended = 0](const String& sql) mutable {
            const String lower = LowerCase(sql);
            for (const String& word : words)
                if (lower.find(word) == String::npos) return;
            if (ended++ >= times) return;
            TPgTestServer::Psql(connInfo, "select pg_terminate_backend(pid, 10000) from pg_stat_activity where "
                                          "datname = current_database() and pid <> pg_backend_pid();");
        });
    }
};

TEST_F(WorkTablesOnServer, ARunWhoseTablesTheServerEmptiedRunsAgainOrSaysToQueryAgain) {
    auto window = Open<TfrmKCPJdetailTJ>();
    window->QueryClick();
    const std::vector<String> intakes = Intakes(*window);
    ASSERT_FALSE(intakes.empty());
    const String count = CountPanel(*window);
    const struct {
        const char* Name;
        std::vector<String> Words;
    } moments[] = {
        {"between the work statements", {"delete from tempdepot where"}},
        {"at the read of the result", {"select", "left join tempdepot"}},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.Name);
        Messages.clear();
        EndSessionBefore(moment.Words, 1);
        window->QueryClick();
        EXPECT_EQ(Intakes(*window), intakes);
        EXPECT_EQ(CountPanel(*window), count);
        EXPECT_TRUE(Messages.empty()) << Messages[0].first;

        Messages.clear();
        EndSessionBefore(moment.Words, 2);
        window->QueryClick();
        EXPECT_FALSE(window->QryTable->Active()) << "no rows read as the answer";
        EXPECT_TRUE(EndsStr(MsgListUnread, CountPanel(*window))) << CountPanel(*window);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].first, MsgStatisticsLost);
        TDbEngine::SetStatementObserver(nullptr);
        window->QueryClick();
        EXPECT_EQ(Intakes(*window), intakes);
    }
}
