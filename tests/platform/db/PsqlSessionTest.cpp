// The psql the tests' server keeps for making and dropping databases: each piece of text runs as a
// psql run of its own would run it, also after a failure, after the server ended the session (as a
// restart does), and in a process forked from the one that started it.
#include "PgTestServer.h"
#include "PsqlSession.h"
#include "UnusedPort.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool DatabaseExists(TPsqlSession& session, const String& name) {
    return session.Value("select count(*) from pg_database where datname = '" + name + "'") == "1";
}

// What Run threw, or "" when it ran.
String Refusal(TPsqlSession& session, const String& sql) {
    try {
        session.Run(sql);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace

TEST(PsqlSession, RunsEachTextAsAPsqlRunOfItsOwn) {
    TPgTestServer& server = TPgTestServer::Shared();
    TPsqlSession session(server.ConnInfoOf("postgres"));
    EXPECT_EQ(session.Value("select 6 * 7"), "42");
    EXPECT_EQ(session.Value("select null::int"), "");
    EXPECT_EQ(session.Value("select '一号楼 A-01'"), "一号楼 A-01");

    // It stops at the first failing statement and says what psql said; the next text runs.
    const String first = "orv_psql_first_" + std::to_string(::getpid());
    const String second = "orv_psql_second_" + std::to_string(::getpid());
    const String said = Refusal(session, "create database " + first + "; select no_such_function(); create database " +
                                             second + ";");
    EXPECT_NE(said.find("psql failed (3)"), String::npos) << said;
    EXPECT_NE(said.find("no_such_function"), String::npos) << said;
    EXPECT_TRUE(DatabaseExists(session, first));
    EXPECT_FALSE(DatabaseExists(session, second));
    session.Run("drop database " + first + ";");
    EXPECT_FALSE(DatabaseExists(session, first));

    // A text whose last statement is left open would take the next text in.
    EXPECT_THROW(session.Run("select 1"), std::logic_error);
    EXPECT_EQ(session.Value("select 1"), "1");
}

// Output gives what a psql run of its own prints: every statement's rows, a line each, the columns
// separated by '|'; a last statement without its ';' runs; a failure throws with psql's words and
// nothing of what came before it is left for the next text.
TEST(PsqlSession, OutputIsWhatAPsqlRunOfItsOwnPrints) {
    TPgTestServer& server = TPgTestServer::Shared();
    TPgTestDatabase db = server.NewDatabase();
    TPsqlSession session(db.ConnInfo());
    session.Run("create table t (a int); insert into t values (1), (2);");
    const struct {
        const char* Sql;
        const char* Printed;
    } cases[] = {
        {"select 6 * 7, '一号楼', null::int;", "42|一号楼|\n"},
        {"select x from generate_series(1, 3) x order by x", "1\n2\n3\n"},
        {"update t set a = a where a = 1; select count(*) from t;", "2\n"},
        {"update t set a = a;", ""},
        {"select a from t where a = 2;\nselect 'two statements';\n", "2\ntwo statements\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(session.Output(c.Sql), c.Printed) << c.Sql;
        EXPECT_EQ(session.Output(c.Sql), TPgTestServer::Psql(db.ConnInfo(), c.Sql)) << c.Sql;
    }
    try {
        session.Output("select 1; select no_such_function();");
        ADD_FAILURE() << "a failing statement was not told";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(String(e.what()).find("psql failed (3)"), String::npos) << e.what();
        EXPECT_NE(String(e.what()).find("no_such_function"), String::npos) << e.what();
    }
    EXPECT_EQ(session.Output("select 'next'"), "next\n");
}

TEST(PsqlSession, GoesOnAfterTheServerEndedItsSession) {
    TPgTestServer& server = TPgTestServer::Shared();
    TPsqlSession session(server.ConnInfoOf("postgres"));
    const String before = session.Value("select pg_backend_pid()");
    // As a server stopped and started again ends it: psql finds it only at the next statement.
    TPgTestServer::Psql(server.ConnInfoOf("postgres"), "select pg_terminate_backend(" + before + ", 10000);");
    EXPECT_EQ(session.Value("select 2"), "2");
    EXPECT_NE(session.Value("select pg_backend_pid()"), before);

    // A server that cannot be reached is said so.
    TPsqlSession unreachable("host=127.0.0.1 port=" + std::to_string(UnusedPort()) + " user=orv_tests dbname=postgres");
    EXPECT_NE(Refusal(unreachable, "select 1;").find("psql failed (2)"), String::npos);
}

TEST(PsqlSession, AForkedProcessLeavesItsParentsPsqlAlone) {
    TPsqlSession session(TPgTestServer::Shared().ConnInfoOf("postgres"));
    const String before = session.Value("select pg_backend_pid()");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Its own psql, on a session of its own; at its end it quits that one alone.
        bool apart = false;
        try {
            apart = session.Value("select pg_backend_pid()") != before;
        } catch (...) {
        }
        session.Close();
        ::_exit(apart ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(session.Value("select pg_backend_pid()"), before);
}
