// The server's failures as the EDatabaseError kinds that say why (db/DB.h), by SQLSTATE, with the
// messages the SQLite file gives where the program shows them: Jet's for a key violation, a text
// too long for its column and a value of the wrong type.
#include "db/PgInternal.h"

#include "db/JetMessages.h"
#include "db/MoneyStorage.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool StartsWithState(const String& state, const char* prefix) {
    return state.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsOneOf(const String& state, std::initializer_list<const char*> states) {
    for (const char* s : states)
        if (state == s) return true;
    return false;
}

// The server names tables and columns folded to lower case ("relation "t_missing" does not
// exist"): each is named as the statement writes it.
String NamedAsWritten(const String& message, const String& sql) {
    const String lowerSql = LowerCase(sql);
    String out;
    size_t from = 0;
    for (;;) {
        const size_t open = message.find('"', from);
        const size_t close = open == String::npos ? open : message.find('"', open + 1);
        if (close == String::npos) break;
        const String name = message.substr(open + 1, close - open - 1);
        const size_t at = name.empty() ? String::npos : lowerSql.find(LowerCase(name));
        out += message.substr(from, open + 1 - from) + (at == String::npos ? name : sql.substr(at, name.size())) + "\"";
        from = close + 1;
    }
    return out + message.substr(from);
}

// Whether libpq's message quotes the system's words for one of the errors (in the locale's
// language, as libpq quotes them).
bool QuotesSystemError(const String& message, std::initializer_list<int> errors) {
    for (const int error : errors)
        if (message.find(std::strerror(error)) != String::npos) return true;
    return false;
}

} // namespace

TConnectionCause PgConnectionCause(const String& state, const String& message, bool wasOpen) {
    if (IsOneOf(state, {"57P01", "57P02"})) return TConnectionCause::ServerClosed;
    if (state == "57P03") return TConnectionCause::ServerStarting;
    if (state == "53300") return TConnectionCause::ServerFull;
    if (QuotesSystemError(message, {ETIMEDOUT, EHOSTUNREACH, ENETUNREACH, ENETDOWN}))
        return TConnectionCause::NetworkLost;
    // Nothing listens at the server's port, or at its socket's path on this machine.
    if (!wasOpen && QuotesSystemError(message, {ECONNREFUSED, ENOENT}))
        return TConnectionCause::ServerNotRunning;
    // An open connection whose server's end closed it (or reset it) without a word.
    return wasOpen ? TConnectionCause::ServerClosed : TConnectionCause::Unknown;
}

[[noreturn]] void RaisePgFailure(pg_conn* conn, const pg_result* result, const String& sql) {
    const char* stateField = result ? ORV_PQ(PQresultErrorField)(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? ORV_PQ(PQresultErrorField)(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const String state = stateField ? stateField : "";
    String message = primary ? String(primary) : String(conn ? ORV_PQ(PQerrorMessage)(conn) : "");
    message = NamedAsWritten(Trim(message), sql);
    if (message.empty()) message = "The database server gave no answer.";
    // The connection itself is gone (no answer from the server, or it was stopped).
    if ((conn && ORV_PQ(PQstatus)(conn) == CONNECTION_BAD) || StartsWithState(state, "08") ||
        IsOneOf(state, {"57P01", "57P02", "57P03"}))
        throw EDatabaseConnectionLost("The connection to the database server was lost: " + message,
                                      PgConnectionCause(state, message, true));
    // A parameter whose type the statement does not tell, or tells only at a later place than one
    // that took it untyped ($1 IS NULL before orv_div(100, $1)): sent again as a text.
    if (IsOneOf(state, {"42P18", "42P08"})) throw EPgUndeterminedType(message);
    if (IsMoneyOverflowMessage(message)) throw EDatabaseAmountTooLarge(message);
    if (state == "23505") throw EDatabaseKeyViolation(kJetKeyViolation);
    if (state == "23514") {
        const char* constraint = result ? ORV_PQ(PQresultErrorField)(result, PG_DIAG_CONSTRAINT_NAME) : nullptr;
        // The length rules of TEXT(n) columns (PgColumnRules.cpp).
        if (constraint && StartsStr("orv_len_", constraint)) throw EDatabaseTextTooLong(kJetFieldTooSmall);
    }
    if (state == "22001") throw EDatabaseTextTooLong(message);
    // A number beyond what its type holds ("integer out of range" of a LONG column, a double's
    // overflow): Jet's word for it, as the file's functions say it.
    if (state == "22003") throw EDatabaseAmountTooLarge("Overflow");
    if (StartsWithState(state, "23")) throw EDatabaseConstraint(message);
    // A statement cancelled: the user stopped waiting for it (db/DbWait.h).
    if (state == "57014") throw EDatabaseCancelled(message);
    if (IsOneOf(state, {"55P03", "40001", "40P01"})) throw EDatabaseServerLocked(message);
    // A role that may not write the rows a statement writes lets the station only read them; one
    // that may not do anything else a statement does (read a table, also for a table made like it,
    // make or change a table) lacks the rights to it, which no read-only file tells.
    if (state == "42501" && PgStatementKindOf(sql) != TPgStatementKind::WritesRows)
        throw EDatabaseServerRefused(message, TServerRefusal::NoRights, message);
    if (IsOneOf(state, {"25006", "42501"})) throw EDatabaseServerReadOnly(message);
    if (state == "53100") throw EDatabaseDiskFull(message);
    if (IsOneOf(state, {"XX001", "XX002"})) throw EDatabaseDamaged(message);
    // A text that does not read as the date or number its place needs, or values of kinds that do
    // not go together (a CASE of a text and a number).
    if (IsOneOf(state, {"22007", "22008", "22P02", "42804"})) throw EDatabaseError(kJetTypeMismatch);
    // A table or column the statement names that the database does not have: the name the
    // message quotes (in any language of the server's).
    if (IsOneOf(state, {"42P01", "42703"})) {
        const size_t open = message.find('"');
        const size_t close = open == String::npos ? open : message.find('"', open + 1);
        const String name = close == String::npos ? String() : message.substr(open + 1, close - open - 1);
        throw EDatabaseUnknownName(
            message, state == "42P01" ? TUnknownNameKind::Table : TUnknownNameKind::Column, name);
    }
    throw EDatabaseError(message);
}

// ---- a connection that was not made ---------------------------------------------------------------

namespace {

// Whether a text is an SQLSTATE: five digits or capital letters.
bool IsSqlState(const String& text, size_t at) {
    if (at + 5 > text.size()) return false;
    for (size_t i = at; i < at + 5; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])) &&
            !std::isupper(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The place of the last "SEVERITY:  SQLSTATE: " of a message made with verbose errors (libpq
// writes both separators as they stand, whatever the language of its words and the server's):
// where the SQLSTATE begins, npos when the message has none.
size_t LastSqlState(const String& message) {
    size_t found = String::npos;
    for (size_t at = message.find(":  "); at != String::npos; at = message.find(":  ", at + 1))
        if (IsSqlState(message, at + 3) && message.compare(at + 8, 2, ": ") == 0) found = at + 3;
    return found;
}

// libpq's line of a verbose error that tells where in the server's code it arose ("LOCATION:
// function, file.c:line", its label translated).
bool IsLocationLine(const String& line) {
    const size_t label = line.find(":  ");
    if (label == String::npos) return false;
    const String where = line.substr(label + 3);
    const size_t comma = where.find(", "), colon = where.rfind(':');
    if (comma == String::npos || colon == String::npos || colon < comma || colon + 1 == where.size())
        return false;
    for (size_t i = colon + 1; i < where.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(where[i]))) return false;
    for (size_t i = 0; i < comma; ++i)
        if (!std::isalnum(static_cast<unsigned char>(where[i])) && where[i] != '_') return false;
    return true;
}

// The line of libpq's message without its opening words naming the server it tried
// ("connection to server at "host", port 5432 failed: ", in libpq's language): the text after the
// first colon that follows the host and then the port, which every language writes. The line as
// it stands when it does not name them so.
String WithoutServerNamed(const String& line, const String& host, const String& port) {
    if (host.empty() || port.empty()) return line;
    const size_t named = line.find(host);
    const size_t portAt = named == String::npos ? named : line.find(port, named + host.size());
    if (portAt == String::npos) return line;
    size_t after = String::npos;
    const size_t colon = line.find(':', portAt + port.size());
    const size_t wideColon = line.find("\xEF\xBC\x9A", portAt + port.size()); // "："
    if (colon != String::npos && (wideColon == String::npos || colon < wideColon))
        after = colon + 1;
    else if (wideColon != String::npos)
        after = wideColon + 3;
    if (after == String::npos) return line;
    while (after < line.size() && line[after] == ' ')
        ++after;
    return after < line.size() ? line.substr(after) : line;
}

struct TConnectAnswer {
    String State; // the server's SQLSTATE, "" when the server refused nothing (or was not reached)
    String Words; // what the server said (or libpq, for a failure of its own)
};

// What the message of a failed connection made with verbose errors says (see PgConnect.cpp).
// A refusal of the server reads
//     <libpq's words naming the server>SEVERITY:  SQLSTATE: primary
//     DETAIL:  detail
//     LOCATION:  function, file.c:line
// and a failure of libpq's own
//     <libpq's words naming the server>why
//     <tab>hint
// each server libpq tried adding its part (and a line naming the password file when its password
// was refused). The words are the server's from its primary message on, without the location;
// libpq's without the opening that names the server, where it tried one server once. Lines start
// at the margin: libpq indents a hint with a tab, which a message box shows as a wide gap.
TConnectAnswer ReadConnectAnswer(pg_conn* conn) {
    TConnectAnswer answer;
    const String message = Trim(String(conn ? ORV_PQ(PQerrorMessage)(conn) : "out of memory"));
    const size_t state = LastSqlState(message);
    std::vector<String> lines;
    if (state != String::npos) {
        answer.State = message.substr(state, 5);
        for (const String& line : SplitString(message.substr(state + 7), "\n"))
            if (lines.empty() || !IsLocationLine(line)) lines.push_back(line);
    } else {
        lines = SplitString(message, "\n");
        const String host = conn ? ORV_PQ(PQhost)(conn) : "", port = conn ? ORV_PQ(PQport)(conn) : "";
        // One server once: a line names it (not one for each of several addresses or servers).
        const bool oneServer = conn && PgConnOption(conn, "host").find(',') == String::npos &&
                               PgConnOption(conn, "hostaddr").find(',') == String::npos &&
                               PgConnOption(conn, "port").find(',') == String::npos;
        int naming = 0;
        for (const String& line : lines)
            if (WithoutServerNamed(line, host, port) != line) ++naming;
        if (oneServer && naming == 1)
            for (String& line : lines)
                line = WithoutServerNamed(line, host, port);
    }
    for (const String& line : lines)
        answer.Words += (answer.Words.empty() ? "" : "\n") + Trim(line);
    return answer;
}

// The server a connection string names, as the messages name it ("host=192.168.1.10 port=5432
// dbname=wuyegl user=cashier1": those it gives).
String NamedServer(const String& connInfo) {
    String where;
    PQconninfoOption* options = ORV_PQ(PQconninfoParse)(connInfo.c_str(), nullptr);
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        const String key = o->keyword;
        if (key == "host" || key == "hostaddr" || key == "port" || key == "dbname" || key == "user")
            where += (where.empty() ? "" : " ") + key + "=" + o->val;
    }
    if (options) ORV_PQ(PQconninfoFree)(options);
    return where;
}

String ConnectFailureText(const String& connInfo, const String& words) {
    const String where = NamedServer(connInfo);
    return "Cannot connect to the database server" + (where.empty() ? String() : " (" + where + ")") + ": " +
           words;
}

} // namespace

[[noreturn]] void RaisePgNotReached(const String& connInfo, const String& words, TConnectionCause cause) {
    throw EDatabaseServerNoAnswer(ConnectFailureText(connInfo, words), words, cause);
}

[[noreturn]] void RaisePgConnectFailure(pg_conn* conn, const String& connInfo) {
    const TConnectAnswer answer = ReadConnectAnswer(conn);
    const String message = ConnectFailureText(connInfo, answer.Words);
    // By the server's SQLSTATE: the role or its password (28xxx), the database (3D000), the
    // role's rights to it (42501). A server asking for a password that .pgpass does not give
    // refuses the login too. Anything else (too many connections, starting up, shutting down, no
    // answer) is a server not reached.
    if (StartsWithState(answer.State, "28") ||
        (answer.State.empty() && conn && ORV_PQ(PQconnectionNeedsPassword)(conn)))
        throw EDatabaseServerRefused(message, TServerRefusal::Login, answer.Words);
    if (answer.State == "3D000")
        throw EDatabaseServerRefused(message, TServerRefusal::NoDatabase, answer.Words);
    if (answer.State == "42501")
        throw EDatabaseServerRefused(message, TServerRefusal::NoRights, answer.Words);
    throw EDatabaseServerNotReached(message, answer.Words,
                                    PgConnectionCause(answer.State, answer.Words, false));
}
