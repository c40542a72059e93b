// A psql of a program's own on one database, kept running and fed one piece of SQL text after
// another: the tests' server makes and drops a database for nearly every test, and a psql started
// for each of those statements cost more than the statement (loading the client library and its
// security libraries, a new session with its password exchange: about a tenth of a processor
// second each, beside the server's). Each piece runs as a psql run of its own would run it,
// stopping at the first failing statement with psql's message. psql ends at such a failure, and
// the next piece starts another; so does a piece after the server ended the session (a server
// stopped and started again), run once more on the new session.
//
//   TPsqlSession admin(server.ConnInfoOf("postgres"));
//   admin.Run("create database d template t strategy file_copy;");
//   admin.Value("select count(*) from pg_database") // "5"
#pragma once

#include "rtl/Types.h"

#include <mutex>
#include <sys/types.h>

// The client program of the newest server version installed; throws when there is none.
const String& PsqlProgram();

class TPsqlSession {
public:
    explicit TPsqlSession(const String& connInfo);
    // Ends the psql of this process (a process forked from it leaves its parent's alone).
    ~TPsqlSession();
    TPsqlSession(const TPsqlSession&) = delete;
    TPsqlSession& operator=(const TPsqlSession&) = delete;

    // Runs SQL text (statements ending in ';' and psql's commands), stopping at the first failing
    // statement: throws then, with psql's message, as a psql run of its own does.
    void Run(const String& sql);
    // The text of the one column of a query's one row (given without a closing ';'), as psql
    // prints it; empty for Null.
    String Value(const String& query);
    // Runs SQL text as Run does (a last statement may lack its ';') and returns what its
    // statements printed, as a psql run of its own prints them: one row a line, the columns
    // separated by '|'.
    String Output(const String& sql);
    // Ends the psql of this process now; the next piece starts another.
    void Close() noexcept;

private:
    // The psql running, started when none is; in a process forked from the one that started it,
    // that one's is left alone and another started.
    void Ensure();
    // Sends the text and a marker after it, and reads what psql says on its error output up to
    // the marker: the marker's line (without the marker), or throws with what psql said before it
    // ended.
    String Round(const String& text);
    // Round under the lock, once more on a new session when the server had ended the one that
    // ran; throws with psql's status and message.
    String Exchange(const String& text);

    String FConnInfo;
    std::mutex FLock;
    pid_t FOwner = 0;   // the process that started the psql
    pid_t FPsql = 0;    // the psql process
    int FInput = -1;    // its input, a socket (a write to a psql that ended fails, signals nothing)
    int FErrors = -1;   // its error output, where the markers come too
    unsigned FMarks = 0;
};
