// The tests' own PostgreSQL server: databases of their own, copies of a template prepared once,
// roles that read or also write, and a server of a program's own that goes when the program goes,
// however it ends.
#include "PgTestServer.h"
#include "OwnServer.h"
#include "TempDir.h"
#include "WithoutPrivileges.h"

#include "db/ServerConnInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

String PgRows(const String& connInfo, const String& sql) {
    return TPgTestServer::Psql(connInfo, sql);
}

// A template name no earlier run on a long-lived server took.
String FreshTemplateName(const String& prefix) {
    std::random_device random;
    return prefix + "_" + std::to_string(random() % 1000000000u);
}

// Waits up to two minutes for the condition (a server's watch looks once a second); true when it came.
bool PgEventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool Answers(const String& connInfo) {
    try {
        return PgRows(connInfo + " dbname=postgres connect_timeout=10", "select 1;") == "1\n";
    } catch (const std::runtime_error&) {
        return false;
    }
}

// The user the server of a cluster folder runs as, from its postmaster's process.
uid_t ServerUser(const String& folder) {
    std::ifstream pidFile(folder + "/data/postmaster.pid");
    int pid = 0;
    pidFile >> pid;
    struct stat info {};
    if (pid <= 0 || ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) != 0)
        return static_cast<uid_t>(-1);
    return info.st_uid;
}

// A server of its own runs as whoever runs the tests, or as root as a user who is not root; only
// 127.0.0.1 reaches it, and every login there takes a password.
void ExpectPrivateServer(const String& folder, const String& admin) {
    const uid_t user = ServerUser(folder);
    if (::geteuid() == 0) {
        EXPECT_NE(user, 0u);
        EXPECT_NE(user, static_cast<uid_t>(-1));
    } else {
        EXPECT_EQ(user, ::geteuid());
    }
    EXPECT_EQ(PgRows(admin, "show listen_addresses; show unix_socket_directories;"), "127.0.0.1\n\n");
    EXPECT_EQ(PgRows(admin, "select type, address, auth_method from pg_hba_file_rules;"),
              "host|127.0.0.1|scram-sha-256\n");
}

// What a pipe brings until its other end is closed; the pipe's end is closed then.
String ReadToEnd(int fd) {
    String text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

// Runs the SQL through psql in a process of this user that holds no privileges past the files'
// modes (WithoutPrivileges.h), as a station's process that gave them up does: what psql printed,
// or its failure's message.
String PgRowsWithoutPrivileges(const String& connInfo, const String& sql) {
    int report[2];
    if (::pipe(report) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        String said;
        try {
            const std::string kept = GiveUpPrivileges();
            said = kept.empty() ? PgRows(connInfo, sql) : "the process keeps its privileges: " + kept;
        } catch (const std::exception& e) {
            said = e.what();
        }
        (void)::write(report[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(report[1]);
    const String said = ReadToEnd(report[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}

} // namespace

TEST(PgTestServer, DatabasesAreApart) {
    TPgTestServer& server = TPgTestServer::Shared();
    TPgTestDatabase first = server.NewDatabase();
    TPgTestDatabase second = server.NewDatabase();
    EXPECT_NE(first.Name(), second.Name());
    EXPECT_EQ(PgRows(first.ConnInfo(), "select current_database();"), first.Name() + "\n");
    EXPECT_EQ(PgRows(second.ConnInfo(), "select current_database();"), second.Name() + "\n");

    PgRows(first.ConnInfo(), "create table house (code text); insert into house values ('一号楼 A-01');");
    EXPECT_EQ(PgRows(first.ConnInfo(), "select code from house;"), "一号楼 A-01\n");
    EXPECT_EQ(PgRows(second.ConnInfo(), "select to_regclass('house') is null;"), "t\n");
}

TEST(PgTestServer, DatabaseGoesWithItsObject) {
    TPgTestServer& server = TPgTestServer::Shared();
    const String admin = server.ConnInfoOf("postgres");
    String name;
    {
        TPgTestDatabase made = server.NewDatabase();
        TPgTestDatabase kept = std::move(made);
        name = kept.Name();
        PgRows(kept.ConnInfo(), "create table t (a int);");
        EXPECT_EQ(PgRows(admin, "select count(*) from pg_database where datname = '" + name + "';"), "1\n");
    }
    EXPECT_EQ(PgRows(admin, "select count(*) from pg_database where datname = '" + name + "';"), "0\n");
    // Dropping it again, or one never made, is nothing.
    server.DropDatabase(name);
}

TEST(PgTestServer, RolesWriteOnlyWhenAllowed) {
    TPgTestServer& server = TPgTestServer::Shared();
    TPgTestDatabase db = server.NewDatabase();
    PgRows(db.ConnInfo(), "create table fee (amount numeric(19,4)); insert into fee values (12.5);");
    struct TCase {
        const char* Name;
        bool ReadOnly;
    };
    for (const TCase& c : {TCase{"reader", true}, TCase{"cashier", false}}) {
        SCOPED_TRACE(c.Name);
        const String role = server.MakeRole(c.Name, c.ReadOnly);
        const String as = db.ConnInfoAs(role);
        EXPECT_EQ(PgRows(as, "select current_user, sum(amount) from fee;"), role + "|12.5000\n");
        if (c.ReadOnly) {
            try {
                PgRows(as, "insert into fee values (1);");
                ADD_FAILURE() << "a role that may only read inserted a row";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(String(e.what()).find("permission denied"), String::npos) << e.what();
            }
        } else {
            PgRows(as, "insert into fee values (1); update fee set amount = amount * 2; delete from fee "
                       "where amount = 2;");
        }
        // Neither changes the schema.
        EXPECT_THROW(PgRows(as, "create table other (a int);"), std::runtime_error);
    }
    EXPECT_EQ(PgRows(db.ConnInfo(), "select amount from fee;"), "25.0000\n");
}

TEST(PgTestServer, NewDatabasesCopyTheTemplate) {
    // A server object of its own on the shared server, so that the other tests keep empty databases.
    TPgTestServer server(TPgTestServer::Shared().ConnInfo());
    server.SetTemplateSql("probe", "create extension citext;"
                                   "create table house (code citext primary key, owner text);"
                                   "insert into house values ('A01', '张三');");
    TPgTestDatabase first = server.NewDatabase();
    TPgTestDatabase second = server.NewDatabase();
    // Texts compared without regard to case through the server's contrib extension.
    EXPECT_EQ(PgRows(first.ConnInfo(), "select owner from house where code = 'a01';"), "张三\n");
    PgRows(first.ConnInfo(), "insert into house values ('A02', '李四');");
    EXPECT_EQ(PgRows(second.ConnInfo(), "select string_agg(code::text, ',') from house;"), "A01\n");
}

TEST(PgTestServer, ProgramsSharingTheServerPrepareTheTemplateOnce) {
    const String shared = TPgTestServer::Shared().ConnInfo();
    const String name = FreshTemplateName("once");
    std::atomic<int> prepared{0};
    auto prepare = [&prepared](const String& connInfo) {
        ++prepared;
        TPgTestServer::Psql(connInfo, "create table marker (a int); insert into marker values (7);");
    };
    // Two programs at once: both prepare, each sure the other has begun before it publishes; one
    // template comes of it, and both copy it.
    std::atomic<int> arrived{0};
    std::atomic<bool> together{true};
    auto meetThenPrepare = [&](const String& connInfo) {
        prepare(connInfo);
        ++arrived;
        if (!PgEventually([&] { return arrived.load() == 2; })) together = false;
    };
    String answers[2];
    std::thread programs[2];
    for (int i = 0; i < 2; ++i)
        programs[i] = std::thread([&, i] {
            try {
                TPgTestServer server(shared);
                server.SetTemplate(name, meetThenPrepare);
                answers[i] = PgRows(server.NewDatabase().ConnInfo(), "select a from marker;");
            } catch (const std::exception& e) {
                answers[i] = e.what();
                ++arrived;
            }
        });
    for (std::thread& program : programs)
        program.join();
    EXPECT_TRUE(together);
    EXPECT_EQ(prepared, 2);
    EXPECT_EQ(answers[0], "7\n");
    EXPECT_EQ(answers[1], "7\n");

    // A program that comes later finds it made.
    TPgTestServer later(shared);
    later.SetTemplate(name, prepare);
    EXPECT_EQ(PgRows(later.NewDatabase().ConnInfo(), "select a from marker;"), "7\n");
    EXPECT_EQ(prepared, 2);
    EXPECT_EQ(
        PgRows(later.ConnInfoOf("postgres"),
               "select datname, datistemplate, datallowconn from pg_database where datname like 'orv_tpl_" +
                   name + "%' or datname like 'orv_tpl_new_" + std::to_string(::getpid()) + "%';"),
        "orv_tpl_" + name + "|t|f\n");
}

TEST(PgTestServer, FailedPreparationLeavesNoTemplate) {
    TPgTestServer server(TPgTestServer::Shared().ConnInfo());
    const String name = FreshTemplateName("failing");
    server.SetTemplateSql(name, "create table t (a int); select no_such_function();");
    try {
        server.NewDatabase();
        ADD_FAILURE() << "a template whose preparation failed was copied";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(String(e.what()).find("no_such_function"), String::npos) << e.what();
    }
    EXPECT_EQ(PgRows(server.ConnInfoOf("postgres"),
                     "select count(*) from pg_database where datname like 'orv_tpl_" + name +
                         "%' or datname like 'orv_tpl_new_" + std::to_string(::getpid()) + "%';"),
              "0\n");
}

TEST(PgTestServer, ServerOfItsOwnGoesWithItsObject) {
    String folder, connInfo;
    {
        TPgTestServer own;
        folder = own.Folder();
        connInfo = own.ConnInfo();
        EXPECT_NE(connInfo, TPgTestServer::Shared().ConnInfo());
        ExpectPrivateServer(folder, own.ConnInfoOf("postgres"));
        TPgTestDatabase db = own.NewDatabase();
        EXPECT_EQ(PgRows(db.ConnInfo(), "select current_user;"), "orv_tests\n");
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(Answers(connInfo));
}

TEST(PgTestServer, ServerOfAKilledProgramGoesToo) {
    // A program that starts its own server and is killed before it can stop it.
    // Closed in the programs the server's start runs, so that the report ends with the child.
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::close(report[0]);
        String line;
        try {
            auto* own = new TPgTestServer();
            line = own->Folder() + "\n" + own->ConnInfo() + "\n";
        } catch (const std::exception& e) {
            line = String("\n") + e.what() + "\n";
        }
        (void)::write(report[1], line.data(), line.size());
        ::close(report[1]);
        ::pause();
        ::_exit(0);
    }
    ::close(report[1]);
    const String text = ReadToEnd(report[0]);
    const String folder = text.substr(0, text.find('\n'));
    const String connInfo =
        text.substr(folder.size() + 1, text.find('\n', folder.size() + 1) - folder.size() - 1);
    const bool answered = Answers(connInfo);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    ASSERT_FALSE(folder.empty()) << text;
    EXPECT_TRUE(answered);
    EXPECT_TRUE(PgEventually([&] { return !fs::exists(folder); })) << folder;
    EXPECT_FALSE(Answers(connInfo));
}

// A server's cluster is a copy of the one initdb made for an earlier start, kept beside the
// clusters (initdb costs seconds, the copy hundredths), but only when that one is the user's
// alone: one that others may change is not copied. Each copy has a password of its own.
TEST(PgTestServer, ServersCopyTheKeptClusterOnlyWhenItIsTheUsersAlone) {
    // The servers' own base folder, which the server's user may pass through as root: the kept
    // cluster is made there, apart from the one the other programs copy.
    const TempDir base;
    ASSERT_EQ(::chmod(base.Path().c_str(), 0711), 0);
    const String script = ORV_SOURCE_DIR "/scripts/pg-test-server.sh";
    std::vector<String> folders;
    const struct TStopAll {
        const String& Script;
        std::vector<String>& Folders;
        ~TStopAll() {
            for (const String& folder : Folders)
                (void)std::system(("'" + Script + "' stop '" + folder + "'").c_str());
        }
    } stopAll{script, folders};
    auto start = [&]() -> String {
        String folder;
        if (FILE* out = ::popen(
                ("TMPDIR='" + base.Path() + "' '" + script + "' start --watch " + std::to_string(::getpid()))
                    .c_str(),
                "r")) {
            char line[4096];
            while (std::fgets(line, sizeof line, out))
                folder += line;
            ::pclose(out);
        }
        while (!folder.empty() && folder.back() == '\n')
            folder.pop_back();
        if (!folder.empty()) folders.push_back(folder);
        return folder;
    };
    auto admin = [](const String& folder) {
        std::ifstream conninfo(folder + "/conninfo");
        String line;
        std::getline(conninfo, line);
        return line + " dbname=postgres";
    };
    auto kept = [&] {
        std::vector<String> found;
        for (const auto& entry : fs::directory_iterator(base.Path()))
            if (entry.path().filename().string().rfind("orv-pg-initdb-", 0) == 0)
                found.push_back(entry.path().string());
        return found;
    };

    const String first = start();
    ASSERT_FALSE(first.empty());
    const std::vector<String> made = kept();
    ASSERT_EQ(made.size(), 1u);
    // A mark in the kept cluster's settings, which a copy of it has too.
    {
        std::ofstream settings(made[0] + "/data/postgresql.conf", std::ios::app);
        settings << "\norv_tests.kept = 'yes'\n";
    }

    ASSERT_EQ(::chmod(made[0].c_str(), 0777), 0);
    const String unsafe = start();
    ASSERT_FALSE(unsafe.empty());
    try {
        PgRows(admin(unsafe), "show orv_tests.kept;");
        ADD_FAILURE() << "a kept cluster that others may change was copied";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(String(e.what()).find("unrecognized configuration parameter"), String::npos) << e.what();
    }

    ASSERT_EQ(::chmod(made[0].c_str(), 0711), 0);
    const String copied = start();
    ASSERT_FALSE(copied.empty());
    EXPECT_EQ(PgRows(admin(copied), "show orv_tests.kept;"), "yes\n");
    ExpectPrivateServer(copied, admin(copied));
    EXPECT_EQ(kept(), made);

    // The first server's password, offered for the copy's port, does not log the copy in.
    const String passfile = TempDir::ReadAll(first + "/passfile");
    const String copiedConnInfo = admin(copied);
    const size_t at = copiedConnInfo.find("port=") + 5;
    const String port = copiedConnInfo.substr(at, copiedConnInfo.find(' ', at) - at);
    const TempDir other;
    TempDir::WriteAll(other.File("passfile"), "127.0.0.1:" + port + passfile.substr(passfile.find(":*:*:")));
    ASSERT_EQ(::chmod(other.File("passfile").c_str(), 0600), 0);
    try {
        PgRows(copiedConnInfo + " passfile=" + ConnInfoValue(other.File("passfile")), "select 1;");
        ADD_FAILURE() << "the first server's password logged in to the copy";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(String(e.what()).find("password authentication failed"), String::npos) << e.what();
    }
}

// What another user of the machine meets: the server's port, but no password to log in with. The
// password is in the server's password file alone, which only the tests' user may read; a process
// of no privileges past the files' modes that has the file only as the mode lets others have it
// (so, none of it) logs in as no role, as a process without the file at all. With the file itself
// such a process logs in: the tests' stations that gave up their privileges reach the server.
TEST(PgTestServer, OnlyTheTestsUserLogsIn) {
    // A server the program started, whose folder it knows (the shared one may have been given).
    TPgTestServer& own = OwnServer();
    const String passfile = own.Folder() + "/passfile";
    struct stat file {};
    ASSERT_EQ(::stat(passfile.c_str(), &file), 0) << passfile;
    EXPECT_EQ(file.st_uid, ::geteuid());
    EXPECT_EQ(file.st_mode & 07777, 0600u);
    EXPECT_NE(own.ConnInfo().find("passfile="), String::npos) << own.ConnInfo();
    EXPECT_EQ(own.ConnInfo().find("password"), String::npos) << own.ConnInfo();

    // The file as the others have it: what its mode grants them is what this copy grants its owner.
    const TempDir dir;
    const String asOthers = dir.File("passfile");
    TempDir::WriteAll(asOthers, TempDir::ReadAll(passfile));
    ASSERT_EQ(::chmod(asOthers.c_str(), (file.st_mode & 07) << 6), 0);
    const struct {
        const char* Name;
        String PasswordFile;
        bool LogsIn;
    } cases[] = {
        {"no password file", dir.File("none"), false},
        {"the file as others may read it", asOthers, false},
        {"the file itself", passfile, true},
    };
    const String station = own.MakeRole("station", false);
    for (const auto& c : cases)
        for (const String& role : {String(), station}) {
            SCOPED_TRACE(String(c.Name) + " as " + (role.empty() ? String("the superuser") : role));
            const String said = PgRowsWithoutPrivileges(
                own.ConnInfoOf("postgres", role) + " passfile=" + ConnInfoValue(c.PasswordFile), "select 1;");
            if (c.LogsIn)
                EXPECT_EQ(said, "1\n");
            else
                EXPECT_NE(said.find("no password supplied"), String::npos) << said;
        }
}

// COPY ... TO PROGRAM runs a command as the server's account: only a superuser, or a member of
// pg_execute_server_program, may run it, and the tests' superuser is the only such role. The
// roles the tests make for stations may neither run it nor make themselves such a role.
TEST(PgTestServer, OnlyTheTestsSuperuserRunsProgramsOnTheServer) {
    TPgTestServer& server = TPgTestServer::Shared();
    TPgTestDatabase db = server.NewDatabase();
    const String roles[] = {server.MakeRole("reader", true), server.MakeRole("cashier", false)};
    const String admin = server.ConnInfoOf("postgres");
    EXPECT_EQ(PgRows(admin, "select string_agg(rolname, ',') from pg_roles where rolcanlogin and (rolsuper or "
                            "pg_has_role(oid, 'pg_execute_server_program', 'member'));"),
              PgRows(admin, "select current_user;"));
    // The superuser may: what the roles meet below is their refusal, not the server's.
    EXPECT_EQ(PgRows(db.ConnInfo(), "copy (select 1) to program 'cat >/dev/null';"), "");
    const char* const attempts[] = {
        "copy (select 1) to program 'cat >/dev/null';",
        "grant pg_execute_server_program to current_user;",
        "alter role current_user superuser;",
    };
    for (const String& role : roles)
        for (const char* attempt : attempts) {
            SCOPED_TRACE(role + ": " + attempt);
            try {
                PgRows(db.ConnInfoAs(role), String("\\set VERBOSITY verbose\n") + attempt);
                ADD_FAILURE() << "allowed";
            } catch (const std::runtime_error& e) {
                // insufficient_privilege
                EXPECT_NE(String(e.what()).find("42501"), String::npos) << e.what();
            }
        }
}
