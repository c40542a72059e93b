// Commands sent to the server together and read back in order, in one round trip (libpq's
// pipeline mode). A command that fails stops those after it; Run tells which one failed. Each
// command's place among the results is the number its sending returns. When the connection is
// lost on the way, the places tell what became of each command: handed to the connection or not,
// answered or not, refused by the server (and so those after it not run).
#pragma once

#include "rtl/Types.h"

#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

class TPgRound {
public:
    explicit TPgRound(pg_conn* conn);
    ~TPgRound();
    TPgRound(const TPgRound&) = delete;
    TPgRound& operator=(const TPgRound&) = delete;

    // Text through the simple protocol's rules (one statement, no parameters).
    size_t Simple(const char* sql);
    // A statement prepared under a name, without parameters.
    size_t Named(const char* name);
    size_t Prepare(const String& name, const String& sql, const std::vector<unsigned>& types);
    // The round's main command: its result is the one TakeMain gives.
    size_t Execute(const String& name, const std::vector<const char*>& values,
                   const std::vector<int>& lengths, const std::vector<int>& formats);
    size_t Describe(const String& name);

    // Sends the commands and reads their results; false when one failed (or none could be sent).
    // A connection lost after the last command's answer still succeeds: what was sent was done.
    bool Run();
    // The first command that failed (nullptr when the connection gave none).
    const pg_result* Failure() const;
    // The same, taken out of the round: the caller's to clear.
    pg_result* TakeFailure();
    bool Succeeded(size_t place) const;
    // The command at place was handed to the connection (it may have reached the server).
    bool Handed(size_t place) const { return place < FHanded; }
    // The server refused a command before place (an error it sent, with its state): it ran none
    // from there on.
    bool RefusedBefore(size_t place) const;
    // The first value of a command's first row, nullopt for Null or no row.
    std::optional<String> Value(size_t place) const;
    // The main command's result, the caller's to clear.
    pg_result* TakeMain();

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t Placed(bool sent);
    pg_conn* FConn;
    bool FOk = false;
    size_t FHanded = 0;
    std::vector<pg_result*> FResults;
    size_t FMain = kNone;
};
