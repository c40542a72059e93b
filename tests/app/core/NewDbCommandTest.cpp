// The command that creates the default database: "--help" prints how to call it and creates
// nothing, an unknown option or a second folder is refused with that text, and a folder given
// gets its database; with --server it makes the database on a server or, with --from, moves a
// file there, refusing a server database that holds tables and a password in the command.
#include "AppFixture.h"
#include "TempDir.h"
#include "app/RegisterSeed.h"
#include "app/core/AppConfig.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/IssuedReceipts.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#ifdef ORV_NEWDB

namespace {

struct TRun {
    std::string Output; // standard output and error together
    int Status = -1;    // the exit code
};

// Runs the command with the arguments in the folder.
TRun RunNewDb(const std::string& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder + "' && '" + std::string(ORV_NEWDB) + "' " + arguments + " 2>&1";
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.Output += buffer;
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Empty(const std::string& folder) {
    return std::filesystem::is_empty(folder);
}

} // namespace

TEST(NewDbCommand, HelpAndUnknownOptionsCreateNothing) {
    struct Case {
        const char* Arguments;
        int Status;
        const char* Says; // a part of what it prints
    };
    const Case cases[] = {
        {"--help", 0, "Usage: "},
        {"-h", 0, "Usage: "},
        {"--force", 2, "unknown option --force"},
        {"-x", 2, "unknown option -x"},
        {"one two", 2, "one program folder at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        TempDir dir;
        const TRun run = RunNewDb(dir.Path(), c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << run.Output;
        EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find("[PROGRAM-FOLDER]"), std::string::npos) << run.Output;
        EXPECT_TRUE(Empty(dir.Path())) << "something was created for " << c.Arguments;
    }
}

TEST(NewDbCommand, AFolderGivenGetsTheDatabase) {
    TempDir dir;
    for (const char* arguments : {"place", "-- -dash"}) {
        SCOPED_TRACE(arguments);
        const TRun run = RunNewDb(dir.Path(), arguments);
        EXPECT_EQ(run.Status, 0) << run.Output;
        const std::string folder = std::string(arguments).substr(std::string(arguments).rfind(' ') + 1);
        EXPECT_TRUE(std::filesystem::exists(dir.File(folder + "/data/wuyegl.mdb"))) << run.Output;
    }
}

// The count a statement gives on a server database, through its client program.
std::string ServerCount(const String& connInfo, const String& sql) {
    std::string out = TPgTestServer::Psql(connInfo, sql + ";");
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(NewDbCommand, OnAServerItMakesTheDatabaseOrMovesAFileAndTouchesNoneThatHoldsTables) {
    TPgTestServer plain(TPgTestServer::Shared().ConnInfo());
    const TPgTestDatabase made = plain.NewDatabase();
    const TPgTestDatabase moved = plain.NewDatabase();
    TempDir dir;
    const std::string tables =
        "select count(*) from pg_tables where schemaname = 'public' and tablename not like 'orv\\_%'";

    TRun run = RunNewDb(dir.Path(), "--server \"" + made.ConnInfo() + "\"");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("Created the program's database on the server (host="), std::string::npos) << run.Output;
    EXPECT_EQ(ServerCount(made.ConnInfo(), "select count(*) from operlist"), "1");
    const std::string madeTables = ServerCount(made.ConnInfo(), tables);
    // The schema's tables and the issued receipt numbers'.
    EXPECT_EQ(madeTables, std::to_string(DefaultDatabaseTables().size() + 1));
    EXPECT_EQ(ServerCount(made.ConnInfo(), "select count(*) from t_wyfkcode"), "0");

    // An office's file of an earlier program: the default database with the registers' seed, without
    // the table of issued receipt numbers, which the server's database gets, empty.
    ASSERT_TRUE(CreateDefaultDatabase(dir.Path() + "/office/"));
    {
        TADOConnection office;
        office.SetConnectionString(ConnectionStringFor(dir.Path() + "/office/"));
        seed::SeedRegisters(&office, 40);
        office.Database().ExecuteSql("DROP TABLE " + IssuedReceiptsTable);
    }
    const std::string file = dir.Path() + "/office/wuyegl.mdb";
    run = RunNewDb(dir.Path(), "--server \"" + moved.ConnInfo() + "\" --from '" + file + "'");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("Moved " + file + " onto the server (host="), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find(std::to_string(DefaultDatabaseTables().size() + 1) + " tables, "), std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("  T_FCinfo         40\n"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("  T_wyFKcode       0\n"), std::string::npos) << run.Output;
    EXPECT_EQ(ServerCount(moved.ConnInfo(), "select count(*) from t_fcinfo"), "40");
    EXPECT_EQ(std::filesystem::directory_iterator(dir.Path() + "/office")->path().filename(), "wuyegl.mdb")
        << "nothing made beside the file";

    // Refused, nothing changed: a database that holds tables, and the command's mistakes.
    const struct {
        std::string Arguments;
        int Status;
        const char* Says;
    } refused[] = {
        {"--server \"" + made.ConnInfo() + "\"", 1, "is not empty"},
        {"--server \"" + moved.ConnInfo() + "\" --from '" + file + "'", 1, "is not empty"},
        {"--server \"" + made.ConnInfo() + " password=secret\"", 2, "put it into ~/.pgpass"},
        {"--from '" + file + "'", 2, "give --server too"},
        {"--server", 2, "--server needs a value"},
        {"--server \"host=127.0.0.1 port\"", 2, "Not a connection string"},
        {"--server \"" + made.ConnInfo() + "\" place", 2, "takes no program folder"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Arguments);
        run = RunNewDb(dir.Path(), c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << run.Output;
        EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
    }
    EXPECT_EQ(ServerCount(made.ConnInfo(), "select count(*) from operlist"), "1");
    EXPECT_EQ(ServerCount(made.ConnInfo(), tables), madeTables);
    EXPECT_EQ(ServerCount(moved.ConnInfo(), "select count(*) from t_fcinfo"), "40");

    // A server that refuses says why, naming the server once.
    run = RunNewDb(dir.Path(), "--server \"" + plain.ConnInfoOf("no_such_database") + "\"");
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("dbname=no_such_database"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("): the server has no such database: "), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("host="), run.Output.rfind("host=")) << run.Output;
}

// A file holding a text longer than its column holds (written before the column's rule) is
// refused, naming the table, the column and the row, with nothing moved; a column the program does
// not know is moved with its table, and told.
TEST(NewDbCommand, AMovedFileNamesATextTooLongAndTellsTheColumnsTheProgramDoesNotKnow) {
    TPgTestServer plain(TPgTestServer::Shared().ConnInfo());
    const TPgTestDatabase moved = plain.NewDatabase();
    TempDir dir;
    ASSERT_TRUE(CreateDefaultDatabase(dir.Path() + "/office/"));
    const std::string file = dir.Path() + "/office/wuyegl.mdb";
    const String longCode(60, 'x');
    {
        TADOConnection office;
        office.SetConnectionString(ConnectionStringFor(dir.Path() + "/office/"));
        office.Execute("alter table T_XQinfo add column F_note text(20)");
        office.Execute("insert into T_XQinfo (F_code, F_name, F_note) values ('001', '阳光小区', 'kept')");
        office.Database().RemoveColumnRules("T_XQinfo");
        office.Execute("insert into T_XQinfo (F_code, F_name) values ('" + longCode + "', '长名小区')");
    }
    const std::string arguments = "--server \"" + moved.ConnInfo() + "\" --from '" + file + "'";
    TRun run = RunNewDb(dir.Path(), arguments);
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(
        run.Output.find("Table T_XQinfo, column F_code: the text of the row F_ID = 2 has 60 characters; the "
                        "column holds 50."),
        std::string::npos)
        << run.Output;
    EXPECT_EQ(ServerCount(moved.ConnInfo(), "select count(*) from pg_tables where schemaname = 'public'"),
              "0");

    {
        TADOConnection office;
        office.SetConnectionString(ConnectionStringFor(dir.Path() + "/office/"));
        office.Execute("update T_XQinfo set F_code = '002' where F_ID = 2");
    }
    run = RunNewDb(dir.Path(), arguments);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find(
                  "  T_XQinfo         2  (columns the program does not use, moved as they are: F_note)\n"),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("  T_FCinfo         0\n"), std::string::npos)
        << "the program's own, as they are: " << run.Output;
    EXPECT_EQ(ServerCount(moved.ConnInfo(), "select f_note from t_xqinfo where f_id = 1"), "kept");
}

// A table whose columns the file declares without a type (SQLite keeps each value as it came) moves
// with every value: each column takes the type that keeps what it holds.
TEST(NewDbCommand, AColumnWithoutATypeMovesWithItsValues) {
    TPgTestServer plain(TPgTestServer::Shared().ConnInfo());
    const TPgTestDatabase moved = plain.NewDatabase();
    TempDir dir;
    ASSERT_TRUE(CreateDefaultDatabase(dir.Path() + "/office/"));
    {
        TADOConnection office;
        office.SetConnectionString(ConnectionStringFor(dir.Path() + "/office/"));
        office.Database().ExecuteSql("CREATE TABLE T_loose (n INTEGER, whole, large, mixed, fraction, bytes, "
                                     "never, named TEXT)");
        office.Database().ExecuteSql("INSERT INTO T_loose VALUES (1, 7, 5000000000, 'x', 2.5, x'00ff', NULL, 'a'),"
                                     "(2, -3, 1, 12, 1, 'text', NULL, 'b'), (3, NULL, NULL, 0.25, NULL, 4, NULL, 'c')");
    }
    const TRun run =
        RunNewDb(dir.Path(), "--server \"" + moved.ConnInfo() + "\" --from '" + dir.Path() + "/office/wuyegl.mdb'");
    ASSERT_EQ(run.Status, 0) << run.Output;
    const struct {
        const char* Column;
        const char* Type;   // on the server
        const char* Values; // by n, Null as "-"
    } columns[] = {
        {"whole", "integer", "7,-3,-"},
        {"large", "bigint", "5000000000,1,-"},
        {"mixed", "citext", "x,12,0.25"},
        {"fraction", "double precision", "2.5,1,-"},
        {"bytes", "bytea", "\\x00ff,\\x74657874,\\x34"},
        {"never", "citext", "-,-,-"},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.Column);
        EXPECT_EQ(ServerCount(moved.ConnInfo(), String("select format_type(atttypid, atttypmod) from pg_attribute "
                                                       "where attrelid = 't_loose'::regclass and attname = '") +
                                                    c.Column + "'"),
                  c.Type);
        EXPECT_EQ(ServerCount(moved.ConnInfo(), String("select string_agg(coalesce(") + c.Column +
                                                    "::text, '-'), ',' order by n) from t_loose"),
                  c.Values);
    }
}

#endif
