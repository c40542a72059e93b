// Connecting to the server. libpq's blocking connect (PQconnectdbParams) leaves a refused
// connection only its message, in the words of the server and of libpq, both of which translate
// them; the SQLSTATE that says why is written into that message only with verbose errors, which
// can be asked for only on a connection begun without blocking. So the connection is begun so
// and completed here as the blocking connect completes it: each address tried in turn, waiting for
// the server as long as connect_timeout allows (0: as long as the network does). Where libpq's
// blocking connect would go on to the next address of the server once connect_timeout is up, the
// connection gives up with that address: a station names one server.
// Each wait on the socket is the program's to see (db/DbWait.h), which may cut it
// (EDatabaseCancelled).
//
// A network that goes dead without a word (a cable pulled, a wireless link dropped: the server's
// end neither answers nor closes) is told within about half a minute, unless the connection
// string says otherwise. A statement sent into it is given up once 15 seconds pass without an
// answer from the server's machine (tcp_user_timeout), to the data sent or to the TCP keepalives
// that probe a connection waiting for the server after 5 seconds of silence, every 2 seconds; the
// statement then tries a new connection once, which waits at most 10 seconds (connect_timeout), so
// the user is told after 25 seconds, the probes' steps and the system's retransmissions adding a
// second or two. A connection idle when the network died is found dead by its probes after 15
// seconds as well, and the next statement waits for the new connection alone. A server working on
// a long statement is not taken for lost: its machine answers the probes while it works.
#include "db/PgInternal.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What the connection string does not set: how a dead network is found (see above).
struct TConnDefault {
    const char* Key;
    const char* Value;
    const char* Environment; // the variable of libpq's environment that sets it instead, or nullptr
};
// keepalives_count gives up after 5 + 5 x 2 = 15 seconds too, where tcp_user_timeout is not
// known (a system other than Linux).
constexpr TConnDefault kConnDefaults[] = {{"connect_timeout", "10", "PGCONNECT_TIMEOUT"},
                                          {"keepalives", "1", nullptr},
                                          {"keepalives_idle", "5", nullptr},
                                          {"keepalives_interval", "2", nullptr},
                                          {"keepalives_count", "5", nullptr},
                                          {"tcp_user_timeout", "15000", nullptr}};

// The server and address being tried: the time limit starts again for each.
String AddressTried(PGconn* conn) {
    const char* host = ORV_PQ(PQhost)(conn);
    const char* port = ORV_PQ(PQport)(conn);
    const char* address = ORV_PQ(PQhostaddr)(conn);
    return String(host ? host : "") + "\n" + (port ? port : "") + "\n" + (address ? address : "");
}

// The program's user and machine, as the other stations see this connection (application_name).
String StationName() {
    String user;
    if (const passwd* pw = ::getpwuid(::getuid())) user = pw->pw_name;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return (user.empty() ? String("?") : user) + "@" + host;
}

struct TConnFinish {
    void operator()(PGconn* conn) const { ORV_PQ(PQfinish)(conn); }
};

} // namespace

String PgConnOption(pg_conn* conn, const char* key) {
    String value;
    PQconninfoOption* options = conn ? ORV_PQ(PQconninfo)(conn) : nullptr;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (o->val && std::strcmp(o->keyword, key) == 0) value = o->val;
    if (options) ORV_PQ(PQconninfoFree)(options);
    return value;
}

int PgConnectTimeoutSeconds(pg_conn* conn) {
    const int seconds = std::atoi(PgConnOption(conn, "connect_timeout").c_str());
    return seconds <= 0 ? 0 : std::max(seconds, 2);
}

pg_conn* PgConnect(const String& connInfo) {
    const String station = StationName();
    // The defaults come before the connection string, which overrides them; the station's name
    // and the encoding after it.
    std::vector<const char*> keys, values;
    for (const TConnDefault& setting : kConnDefaults)
        if (!setting.Environment || !std::getenv(setting.Environment)) {
            keys.push_back(setting.Key);
            values.push_back(setting.Value);
        }
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"dbname", connInfo.c_str()},
                                     {"application_name", station.c_str()},
                                     {"client_encoding", "UTF8"}}) {
        keys.push_back(key);
        values.push_back(value);
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    std::unique_ptr<PGconn, TConnFinish> conn(ORV_PQ(PQconnectStartParams)(keys.data(), values.data(), 1));
    if (!conn) RaisePgConnectFailure(nullptr, connInfo);
    ORV_PQ(PQsetErrorVerbosity)(conn.get(), PQERRORS_VERBOSE);
    const int timeout = PgConnectTimeoutSeconds(conn.get());
    String tried;
    auto deadline = std::chrono::steady_clock::now();
    // Begun, the connection waits to write first.
    PostgresPollingStatusType step = PGRES_POLLING_WRITING;
    while (ORV_PQ(PQstatus)(conn.get()) != CONNECTION_BAD && step != PGRES_POLLING_OK &&
           step != PGRES_POLLING_FAILED) {
        if (step != PGRES_POLLING_READING && step != PGRES_POLLING_WRITING) break;
        if (timeout > 0 && AddressTried(conn.get()) != tried) {
            tried = AddressTried(conn.get());
            deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
        }
        const int socket = ORV_PQ(PQsocket)(conn.get());
        if (socket < 0) break;
        // No answer at all from the server's machine (the network's fault), or none from the
        // server once its machine took the connection. The wait is the program's to see (a user
        // may stop it: EDatabaseCancelled).
        if (!PgAwaitSocket(socket, step == PGRES_POLLING_READING, deadline, timeout > 0))
            RaisePgNotReached(
                connInfo,
                "The server gave no answer within " + std::to_string(timeout) + " seconds (connect_timeout).",
                ORV_PQ(PQstatus)(conn.get()) == CONNECTION_STARTED ? TConnectionCause::NetworkLost
                                                                   : TConnectionCause::Unknown);
        step = ORV_PQ(PQconnectPoll)(conn.get());
    }
    if (ORV_PQ(PQstatus)(conn.get()) != CONNECTION_OK) RaisePgConnectFailure(conn.get(), connInfo);
    // The statements' failures are read from their results' fields: their messages as usual.
    ORV_PQ(PQsetErrorVerbosity)(conn.get(), PQERRORS_DEFAULT);
    return conn.release();
}
