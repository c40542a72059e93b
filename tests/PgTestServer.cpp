#include "PgTestServer.h"
#include "PsqlSession.h"

#include "db/ServerConnInfo.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TProgramRun {
    int Status = -1; // the exit status; -1 when it did not end normally
    String Output;
    String Errors;
};

// A file in memory, closed in the programs this process starts unless made their standard one.
int MemoryFile(const char* name) {
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error(String("memfd_create failed for ") + name);
    return fd;
}

String ReadFromStart(int fd) {
    String text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return text;
}

void WriteAll(int fd, const String& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("cannot write a program's input");
        done += static_cast<size_t>(n);
    }
}

// Runs a program with the given input and waits for it. Its input, output and errors are files in
// memory, so nothing waits on a pipe: neither a long script nor a server it leaves running. Started
// with posix_spawn, which does not copy the test program's memory map as fork does (a sanitized
// program's is large: forking it cost a tenth of a second of system time).
TProgramRun RunProgram(const std::vector<String>& args, const String& input = {}) {
    struct TFiles {
        int In = MemoryFile("input"), Out = MemoryFile("output"), Err = MemoryFile("errors");
        ~TFiles() {
            ::close(In);
            ::close(Out);
            ::close(Err);
        }
    } files;
    WriteAll(files.In, input);
    ::lseek(files.In, 0, SEEK_SET);
    std::vector<char*> argv;
    for (const String& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, files.In, 0);
    posix_spawn_file_actions_adddup2(&actions, files.Out, 1);
    posix_spawn_file_actions_adddup2(&actions, files.Err, 2);
    std::fflush(nullptr);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    TProgramRun run;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Output = ReadFromStart(files.Out);
    run.Errors = ReadFromStart(files.Err);
    return run;
}

const String ServerScript = ORV_SOURCE_DIR "/scripts/pg-test-server.sh";

// A name quoted as an SQL identifier, a text as an SQL literal.
String Identifier(const String& name) {
    String quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? String("\"\"") : String(1, c);
    return quoted + "\"";
}

String Literal(const String& text) {
    String quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? String("''") : String(1, c);
    return quoted + "'";
}

// Template and role names: lower-case letters, digits and '_', a letter first, up to 40.
void CheckName(const String& name) {
    bool good = !name.empty() && name.size() <= 40 && name[0] >= 'a' && name[0] <= 'z';
    for (char c : name)
        good = good && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!good) throw std::invalid_argument("not a name for the tests' server: \"" + name + "\"");
}

} // namespace

// 48 bits of the FNV-1a digest of a text, in hexadecimal: the same in every program.
String TPgTestServer::Digest(const String& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[13];
    std::snprintf(hex, sizeof hex, "%012llx", static_cast<unsigned long long>(hash & 0xffffffffffffull));
    return hex;
}

namespace {

String TrimEnd(String text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The maintenance database every server has, where databases and roles are made.
constexpr const char* AdminDatabase = "postgres";

} // namespace

TPgTestServer& TPgTestServer::Shared() {
    static String problem;
    static TPgTestServer* const server = []() -> TPgTestServer* {
        try {
            const char* given = std::getenv("ORV_TEST_PG");
            if (given && *given) return new TPgTestServer(String(given));
            auto* own = new TPgTestServer();
            ::setenv("ORV_TEST_PG", own->ConnInfo().c_str(), 1);
            return own;
        } catch (const std::exception& e) {
            problem = e.what();
            return nullptr;
        }
    }();
    static const struct TStopAtExit {
        ~TStopAtExit() {
            if (server) server->Stop();
        }
    } stopAtExit;
    if (!server) throw std::runtime_error("the tests' PostgreSQL server did not start: " + problem);
    return *server;
}

TPgTestServer::TPgTestServer() {
    // Watched by the script too: when this program ends without stopping it (killed, crashed),
    // the server stops and its folder goes all the same.
    const TProgramRun run = RunProgram({ServerScript, "start", "--watch", std::to_string(::getpid())});
    const String folder = TrimEnd(run.Output);
    if (run.Status != 0 || folder.empty())
        throw std::runtime_error(ServerScript + " start failed: " + run.Errors);
    FFolder = folder;
    FOwner = ::getpid();
    std::ifstream conninfo(FFolder + "/conninfo");
    std::getline(conninfo, FConnInfo);
    FAdmin = std::make_unique<TPsqlSession>(ConnInfoOf(AdminDatabase));
    if (FConnInfo.empty()) {
        Stop();
        throw std::runtime_error("the tests' PostgreSQL server left no connection string in " + FFolder);
    }
}

TPgTestServer::TPgTestServer(const String& connInfo)
    : FConnInfo(connInfo), FAdmin(std::make_unique<TPsqlSession>(ConnInfoOf(AdminDatabase))) {}

TPgTestServer::~TPgTestServer() {
    Stop();
}

void TPgTestServer::Stop() noexcept {
    if (FAdmin) FAdmin->Close();
    // Only the program that started it: a process forked from it ends without stopping it.
    if (FFolder.empty() || FOwner != ::getpid()) return;
    try {
        const TProgramRun run = RunProgram({ServerScript, "stop", FFolder});
        if (run.Status != 0)
            std::fprintf(stderr, "%s stop failed: %s\n", ServerScript.c_str(), run.Errors.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stopping the tests' PostgreSQL server: %s\n", e.what());
    }
    FOwner = 0;
}

void TPgTestServer::Halt() {
    if (FFolder.empty()) throw std::logic_error("only a server of the test's own is stopped");
    const TProgramRun run = RunProgram({ServerScript, "halt", FFolder});
    if (run.Status != 0) throw std::runtime_error(ServerScript + " halt failed: " + run.Errors);
}

void TPgTestServer::Resume() {
    if (FFolder.empty()) throw std::logic_error("only a server of the test's own is started again");
    const TProgramRun run = RunProgram({ServerScript, "resume", FFolder});
    if (run.Status != 0) throw std::runtime_error(ServerScript + " resume failed: " + run.Errors);
}

String TPgTestServer::ConnInfoOf(const String& database, const String& role) const {
    // In a libpq connection string a later keyword overrides an earlier one.
    String conninfo = FConnInfo + " dbname=" + ConnInfoValue(database);
    if (!role.empty()) conninfo += " user=" + ConnInfoValue(role);
    return conninfo;
}

void TPgTestServer::SetTemplate(const String& name, TPrepare prepare) {
    CheckName(name);
    std::lock_guard<std::mutex> hold(FLock);
    FTemplate = "orv_tpl_" + name;
    FPrepare = std::move(prepare);
    FTemplateReady = false;
}

void TPgTestServer::SetTemplateSql(const String& name, const String& sql) {
    CheckName(name);
    std::lock_guard<std::mutex> hold(FLock);
    FTemplate = "orv_tpl_" + name + "_" + Digest(sql);
    FPrepare = [sql](const String& connInfo) { Psql(connInfo, sql); };
    FTemplateReady = false;
}

String TPgTestServer::UniqueName(const String& prefix) {
    // The process and a random mark tell apart the programs sharing the server (and a program of
    // an earlier run whose process number comes again, should it have left a database behind).
    static const String mark = [] {
        std::random_device random;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(random()));
        return String(hex);
    }();
    static std::atomic<unsigned> count{0};
    return prefix + "_" + std::to_string(::getpid()) + mark + "_" + std::to_string(++count);
}

bool TPgTestServer::DatabaseExists(const String& name) const {
    return FAdmin->Value("select count(*) from pg_database where datname = " + Literal(name)) == "1";
}

String TPgTestServer::PreparedTemplate() {
    if (FTemplate.empty()) return "template0";
    if (FTemplateReady) return FTemplate;
    if (!DatabaseExists(FTemplate)) {
        // Prepared under a name of its own and renamed once whole, so that no program copies a
        // template half made. Programs sharing the server may prepare it at the same time: the
        // first rename wins, and the others use its template and drop their own.
        const String made = UniqueName("orv_tpl_new");
        FAdmin->Run("create database " + Identifier(made) + " template template0 strategy file_copy;");
        try {
            FPrepare(ConnInfoOf(made));
            FAdmin->Run("alter database " + Identifier(made) + " rename to " + Identifier(FTemplate) + ";");
        } catch (...) {
            DropDatabase(made);
            if (!DatabaseExists(FTemplate)) throw;
        }
        // No session on it may keep CREATE DATABASE from copying it.
        FAdmin->Run("alter database " + Identifier(FTemplate) + " with is_template true allow_connections false;");
    }
    FTemplateReady = true;
    return FTemplate;
}

TPgTestDatabase TPgTestServer::NewDatabase() {
    String source;
    {
        std::lock_guard<std::mutex> hold(FLock);
        source = PreparedTemplate();
    }
    const String name = UniqueName("orv_test");
    // The template's files copied as they are: faster for small databases than writing them
    // through the log, and it keeps the log small.
    FAdmin->Run("create database " + Identifier(name) + " template " + Identifier(source) + " strategy file_copy;");
    return TPgTestDatabase(*this, name);
}

TPgTestDatabase TPgTestServer::CopyOfDatabase(const String& source) {
    const String name = UniqueName("orv_test");
    FAdmin->Run("create database " + Identifier(name) + " template " + Identifier(source) + " strategy file_copy;");
    return TPgTestDatabase(*this, name);
}

TPgTestDatabase TPgTestServer::NewDatabaseWith(const String& options) {
    const String name = UniqueName("orv_test");
    FAdmin->Run("create database " + Identifier(name) + " template template0 encoding 'UTF8' " + options + ";");
    return TPgTestDatabase(*this, name);
}

void TPgTestServer::DropDatabase(const String& name) {
    FAdmin->Run("drop database if exists " + Identifier(name) + " with (force);");
}

void TPgTestServer::CreateLoginRole(const String& role) {
    // The superuser's password as the server keeps it (its SCRAM verifier), which the server takes
    // for the new role as it stands: the password file's one line then serves every role.
    FAdmin->Run("select format('create role %I login password %L', " + Literal(role) +
                ", rolpassword) from pg_authid where rolname = current_user\n\\gexec\n");
}

String TPgTestServer::MakeRole(const String& name, bool readOnly) {
    return MakeRole(name, readOnly ? TRoleRights::Read : TRoleRights::ReadWrite);
}

String TPgTestServer::MakeRole(const String& name, TRoleRights rights, const String& password) {
    CheckName(name);
    const String role = UniqueName(name);
    CreateLoginRole(role);
    const String quoted = Identifier(role);
    // Given a password of its own, the role logs in with it alone, not with the server's.
    String sql = password.empty() ? String() : "alter role " + quoted + " password " + Literal(password) + ";";
    // The server's own roles that read and write the rows of every table, so the role needs no
    // grants per table, also on tables made after it.
    if (rights != TRoleRights::None) sql += " grant pg_read_all_data to " + quoted + ";";
    if (rights == TRoleRights::ReadWrite) sql += " grant pg_write_all_data to " + quoted + ";";
    if (sql.empty()) return role;
    FAdmin->Run(sql);
    return role;
}

String TPgTestServer::Psql(const String& connInfo, const String& sql) {
    // Never a password asked for: the connection string's password file has it, or the login fails.
    const TProgramRun run =
        RunProgram({PsqlProgram(), "--no-psqlrc", "--no-password", "--quiet", "--no-align", "--tuples-only",
                    "--set=ON_ERROR_STOP=1", "--dbname=" + connInfo, "--file=-"},
                   sql);
    if (run.Status != 0)
        throw std::runtime_error("psql failed (" + std::to_string(run.Status) + "): " + TrimEnd(run.Errors));
    return run.Output;
}

TPgTestDatabase::TPgTestDatabase(TPgTestServer& server, const String& name) : FServer(&server), FName(name) {}

TPgTestDatabase::~TPgTestDatabase() {
    Drop();
}

TPgTestDatabase::TPgTestDatabase(TPgTestDatabase&& other) noexcept
    : FServer(std::exchange(other.FServer, nullptr)), FName(std::move(other.FName)) {}

TPgTestDatabase& TPgTestDatabase::operator=(TPgTestDatabase&& other) noexcept {
    if (this != &other) {
        Drop();
        FServer = std::exchange(other.FServer, nullptr);
        FName = std::move(other.FName);
    }
    return *this;
}

String TPgTestDatabase::ConnInfo() const {
    return FServer->ConnInfoOf(FName);
}

String TPgTestDatabase::ConnInfoAs(const String& role) const {
    return FServer->ConnInfoOf(FName, role);
}

void TPgTestDatabase::Drop() noexcept {
    if (!FServer) return;
    try {
        FServer->DropDatabase(FName);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dropping the test database %s: %s\n", FName.c_str(), e.what());
    }
    FServer = nullptr;
}
