// The tests' own PostgreSQL server: a cluster in a temporary folder on a free port of 127.0.0.1
// that only the user running the tests logs in to (scripts/pg-test-server.sh makes, starts and
// stops it; as root it runs as an unprivileged user). Every login takes a password, the same for
// every role of the server, which libpq reads from a password file only that user may read (named
// by passfile= in the connection string); its superuser is the tests' own role, and the roles the
// tests make are no superusers. ./test.sh starts one for the whole run and names it in
// ORV_TEST_PG; a test program run by hand without it starts its own, stopped when it ends.
//
// Each test takes a database of its own, a copy of the template the program set (a database
// prepared once per server, e.g. with the program's extensions, functions and schema), or an
// empty one; it is dropped when the test lets go of it. The server is driven with its own client
// program (psql), so test code needs no client library of its own: the databases and roles are
// made and dropped by one psql the object keeps (tests/PsqlSession.h), a Psql call starts its own.
//
//   TPgTestServer& server = TPgTestServer::Shared();
//   TPgTestDatabase db = server.NewDatabase();
//   TPgTestServer::Psql(db.ConnInfo(), "create table t (a int); insert into t values (1);");
//   String reader = server.MakeRole("reader", true);
//   TPgTestServer::Psql(db.ConnInfoAs(reader), "select count(*) from t");   // "1\n"
#pragma once

#include "rtl/Types.h"

#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>

class TPgTestDatabase;
class TPsqlSession;

class TPgTestServer {
public:
    // The server of this process: the one ORV_TEST_PG names ("host=127.0.0.1 port=N user=U
    // passfile=F"),
    // or one of its own, started at the first call, named in ORV_TEST_PG from then on (so the
    // programs this one starts, a second station, use it too) and stopped when the program ends.
    // Throws, saying why, when its own server does not start (and at every later call).
    static TPgTestServer& Shared();

    // Starts a server of its own, stopped and removed with this object.
    TPgTestServer();
    // The server the libpq connection string names (host, port, a superuser and its password
    // file; no database).
    explicit TPgTestServer(const String& connInfo);
    ~TPgTestServer();
    TPgTestServer(const TPgTestServer&) = delete;
    TPgTestServer& operator=(const TPgTestServer&) = delete;

    // The server's connection string, without a database.
    const String& ConnInfo() const { return FConnInfo; }
    // The connection string of a database on it, as the given role (the superuser when empty).
    String ConnInfoOf(const String& database, const String& role = {}) const;
    // The folder of a server of its own (removed when it stops); empty for a server it was given.
    const String& Folder() const { return FFolder; }

    // Prepares a database: given its connection string as the superuser, it puts what the tests'
    // databases start with into it and closes its connections before it returns.
    using TPrepare = std::function<void(const String& connInfo)>;
    // From now on NewDatabase copies the template of this name (lower-case letters, digits and
    // '_', up to 40 characters), made and prepared at the first NewDatabase unless the server
    // holds it already: a server shared by several programs prepares it once. The name stands
    // for what the step puts in: change it when that changes.
    void SetTemplate(const String& name, TPrepare prepare);
    // The same with SQL text run into the template (psql, stopping at the first error); the
    // template's name carries a digest of the text, so a changed text makes a new template.
    void SetTemplateSql(const String& name, const String& sql);
    // 48 bits of a digest of a text in hexadecimal (12 characters), the same in every program: for a
    // template's name that stands for what its step puts in.
    static String Digest(const String& text);

    // A new database of a name no other has, a copy of the template set (empty without one).
    TPgTestDatabase NewDatabase();
    // A new database of a name no other has, a copy of the database of this server named (no
    // session may be on that one while it is copied).
    TPgTestDatabase CopyOfDatabase(const String& source);
    // A new empty database made from template0 with the options of CREATE DATABASE given (its
    // locale: "LOCALE_PROVIDER icu ICU_LOCALE 'zh-CN' LOCALE 'C'"), in UTF-8. Throws with psql's
    // message when the server cannot make it.
    TPgTestDatabase NewDatabaseWith(const String& options);
    // Drops the database, ending the sessions still on it; nothing when there is none.
    void DropDatabase(const String& name);

    // A new login role named "<name>_<suffix>" (name as for a template; the suffix keeps the
    // programs sharing the server apart), which may read every table of every database and,
    // unless readOnly, insert, update and delete their rows; it may not change their schema.
    // Returns the role's name.
    String MakeRole(const String& name, bool readOnly);
    // The same with the rights to the rows of every table: none (it may connect, and read no
    // table), to read them, to read and write them. Given a password, the role logs in with that
    // one alone instead of the server's.
    enum class TRoleRights { None, Read, ReadWrite };
    String MakeRole(const String& name, TRoleRights rights, const String& password = {});
    // A new login role of that name with no rights but what is granted to it later, which logs in
    // as the superuser does (the server's password, from the same password file).
    void CreateLoginRole(const String& role);

    // A server of its own stopped at once, as a crash or a power cut stops it (every session
    // ends, nothing is written first; pg_ctl stop -m immediate), and started again on the same
    // port, its databases as they were committed. Throws, saying why, for a server it was given.
    void Halt();
    void Resume();

    // Runs SQL text (statements ending in ';' and psql's commands) through psql on the database
    // the connection string names, stopping at the first error. Returns what the statements
    // printed, one row a line, the columns separated by '|'. Throws, with psql's message,
    // when a statement fails or psql cannot connect.
    static String Psql(const String& connInfo, const String& sql);

private:
    // Stops a server of its own, in the program that started it.
    void Stop() noexcept;
    // The database NewDatabase copies: the template set, made and prepared when missing.
    String PreparedTemplate();
    bool DatabaseExists(const String& name) const;
    // A name nothing else on the server takes: the prefix, the process and a count.
    static String UniqueName(const String& prefix);

    String FConnInfo;
    String FFolder;
    pid_t FOwner = 0;
    std::mutex FLock;
    String FTemplate;
    TPrepare FPrepare;
    bool FTemplateReady = false;
    // psql on the server's maintenance database, kept for the databases and roles this object
    // makes and drops.
    std::unique_ptr<TPsqlSession> FAdmin;
};

// A database of a test's own on the tests' server, dropped when the object goes. The server
// must outlive it.
class TPgTestDatabase {
public:
    TPgTestDatabase(TPgTestServer& server, const String& name);
    ~TPgTestDatabase();
    TPgTestDatabase(TPgTestDatabase&& other) noexcept;
    TPgTestDatabase& operator=(TPgTestDatabase&& other) noexcept;
    TPgTestDatabase(const TPgTestDatabase&) = delete;
    TPgTestDatabase& operator=(const TPgTestDatabase&) = delete;

    const String& Name() const { return FName; }
    // Its libpq connection string, as the superuser or as the given role.
    String ConnInfo() const;
    String ConnInfoAs(const String& role) const;

private:
    void Drop() noexcept;
    TPgTestServer* FServer = nullptr;
    String FName;
};
