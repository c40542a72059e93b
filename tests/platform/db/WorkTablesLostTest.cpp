// Work tables (a connection's temporary tables) whose session the server ended in the middle of
// an action: the connection is opened again and they are made again, empty, so what the action
// had put there is gone. A statement that reads or adds to one that held rows is refused
// (EDatabaseWorkTablesLost, told as a transaction the server lost) until the action empties it
// whole and starts again; a table that held nothing since it was emptied is not lost, and no other
// statement is touched.
#include "EngineFixture.h"
#include "PgRelay.h"

#include "db/DbEngine.h"
#include "db/WorkTableMarks.h"
#include "rtl/Format.h"

#include <functional>

namespace {

// Which work tables a statement names, and the one it empties whole.
TEST(WorkTableMarks, AStatementNamesAWorkTableAsAWordAndEmptiesItOnlyWhole) {
    const struct {
        const char* Sql;
        bool Named;
        bool Emptied;
    } cases[] = {
        {"SELECT count(*) FROM tempcode", true, false},
        {"select F_code from TEMPCODE where F_code = $1", true, false},
        {"INSERT INTO \"tempcode\" (f_code) SELECT f_code FROM t_fcinfo", true, false},
        {"DELETE FROM tempCode", true, true},
        {"delete from \"tempcode\";", true, true},
        {"DELETE FROM pg_temp.tempcode", true, true},
        {"TRUNCATE TABLE tempcode", true, true},
        {"DELETE FROM tempcode WHERE f_code = $1", true, false},
        {"SELECT * FROM t_fcinfo WHERE f_code NOT IN (SELECT f_code FROM tempcode)", true, false},
        {"SELECT 'tempcode' FROM t_fcinfo", false, false},
        {"SELECT 1 -- tempcode\n", false, false},
        {"SELECT f_tempcode, tempcodes FROM t /* tempcode */", false, false},
        {"SELECT 1 /* a /* nested */ tempcode */", false, false},
        {"SELECT E'it\\'s tempcode' FROM t_fcinfo", false, false},
        {"SELECT $q$ tempcode $q$ FROM t_fcinfo", false, false},
        {"DELETE FROM t_fcinfo", false, false},
        {"SELECT f_code FROM \"public\".\"tempcode\"", false, false}, // the database's own table
        {"DELETE FROM public.tempcode", false, false},
    };
    TWorkTableMarks marks;
    marks.Made("tempCode");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        const TWorkTableMarks::TUse use = marks.UseOf(c.Sql);
        EXPECT_EQ(!use.Empty(), c.Named);
        EXPECT_EQ(!use.EmptiedWhole.empty(), c.Emptied);
    }
}

class WorkTablesLost : public ::testing::Test {
protected:
    void SetUp() override {
        Database = std::make_unique<TPgTestDatabase>(EngineTestServer().NewDatabase());
        auto cnn = OpenedOnServer(Database->ConnInfo());
        cnn->Execute("create table T_rec (F_ID counter, F_code text(10))");
        cnn->Execute("create table T_pick (F_code text(10))");
        cnn->Execute("insert into T_rec (F_code) values ('a')");
        cnn->Execute("insert into T_rec (F_code) values ('b')");
    }
    std::unique_ptr<TADOConnection> Station(const String& connInfo) {
        auto station = OpenedOnServer(connInfo);
        station->AddTemporaryTable("T_pick");
        return station;
    }
    static String Value(TADOConnection& cnn, const String& sql) {
        String value;
        cnn.ForEachRow(sql, {}, [&value](const TDbStatement& row) { value = VarToStr(row.ColumnValue(0)); });
        return value;
    }
    // The server ends every session of the database but the caller's, and they are gone.
    void EndSessions() {
        TPgTestServer::Psql(Database->ConnInfo(), "select pg_terminate_backend(pid, 10000) from pg_stat_activity "
                                                  "where datname = current_database() and pid <> pg_backend_pid();");
    }
    std::unique_ptr<TPgTestDatabase> Database;
};

// Whatever the first statement that names the lost table (a read, a write, a data set opened
// before and opened again, a text run on the engine), it is refused, naming the table, until the
// action empties it; then the table is the action's again.
TEST_F(WorkTablesLost, ATableThatHeldRowsIsRefusedUntilTheActionEmptiesItWhole) {
    const struct {
        const char* Name;
        std::function<void(TADOConnection&)> Use;
    } uses[] = {
        {"a read", [](TADOConnection& cnn) { Value(cnn, "select count(*) from T_pick"); }},
        {"a write", [](TADOConnection& cnn) { cnn.Execute("insert into T_pick (F_code) values ('c')"); }},
        {"a removal of one row", [](TADOConnection& cnn) { cnn.Execute("delete from T_pick where F_code = 'a'"); }},
        {"a list against it",
         [](TADOConnection& cnn) {
             Value(cnn, "select count(*) from T_rec where not (F_code in (select F_code from T_pick))");
         }},
        {"a data set opened again",
         [](TADOConnection& cnn) {
             TADOQuery q;
             q.SetConnection(&cnn);
             q.SQL()->SetText("select F_code from T_pick");
             q.Open();
         }},
        {"a text on the engine", [](TADOConnection& cnn) { cnn.Database().ExecuteSql("SELECT count(*) FROM t_pick"); }},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.Name);
        auto station = Station(Database->ConnInfo());
        station->Execute("insert into T_pick (F_code) values ('a')");
        EndSessions();
        try {
            use.Use(*station);
            ADD_FAILURE() << "answered from the table made again empty";
        } catch (const EDatabaseWorkTablesLost& e) {
            EXPECT_EQ(e.Tables(), std::vector<String>{"T_pick"});
            EXPECT_EQ(DatabaseFailureOf(e), TDatabaseFailure::TransactionLost) << e.Message();
        }
        // Still refused: nothing but emptying it whole makes it the action's again.
        EXPECT_THROW(Value(*station, "select count(*) from T_pick"), EDatabaseWorkTablesLost);
        EXPECT_EQ(Value(*station, "select count(*) from T_rec"), "2") << "other statements go on";
        station->Execute("delete from T_pick");
        station->Execute("insert into T_pick (F_code) values ('a')");
        EXPECT_EQ(Value(*station, "select count(*) from T_rec where not (F_code in (select F_code from T_pick))"),
                  "1");
    }
}

// A table the action emptied and has not used since loses nothing: it is read as it is.
TEST_F(WorkTablesLost, ATableThatHeldNothingIsNotLost) {
    auto station = Station(Database->ConnInfo());
    station->Execute("insert into T_pick (F_code) values ('a')");
    station->Execute("delete from T_pick");
    EndSessions();
    EXPECT_EQ(Value(*station, "select count(*) from T_pick"), "0");
    station->Execute("insert into T_pick (F_code) values ('b')");
    EXPECT_EQ(Value(*station, "select count(*) from T_pick"), "1");
}

// The read that meets the loss on its way is sent again on the new session: what it reads there
// is never handed on, nor does a data set open on it.
TEST_F(WorkTablesLost, AReadLostOnItsWayIsRefusedNotAnsweredFromTheNewTable) {
    TPgRelay relay(Database->ConnInfo());
    auto station = Station(relay.ConnInfo());
    station->Execute("insert into T_pick (F_code) values ('a')");
    relay.DropNextMessageWith("'lost on its way'");
    TADOQuery q;
    q.SetConnection(station.get());
    q.SQL()->SetText("select F_code, 'lost on its way' as F_note from T_pick");
    EXPECT_THROW(q.Open(), EDatabaseWorkTablesLost);
    EXPECT_EQ(relay.MessagesDropped(), 1);
    EXPECT_FALSE(q.Active());
}

} // namespace
