// Connecting to the server. libpq's blocking connect (PQconnectdbParams) leaves a refused
// connection only its message, in the words of the server and of libpq, both of which translate
// them; the SQLSTATE that says why is written into that message only with verbose errors, which
// can be asked for only on a connection begun without blocking. So the connection is begun so
// and completed here as the blocking connect completes it: each address tried in turn, waiting for
// the server as long as connect_timeout allows (none: as long as the network does). Where libpq's
// blocking connect would go on to the next address of the server once connect_timeout is up, the
// connection gives up with that address: a station names one server.
#include "db/PgInternal.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The connection's connect_timeout (from its string, or PGCONNECT_TIMEOUT) in seconds, 0 for none;
// at least 2 seconds, as libpq takes it.
int ConnectTimeoutSeconds(PGconn* conn) {
    int seconds = 0;
    PQconninfoOption* options = ORV_PQ(PQconninfo)(conn);
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (o->val && std::strcmp(o->keyword, "connect_timeout") == 0) seconds = std::atoi(o->val);
    if (options) ORV_PQ(PQconninfoFree)(options);
    return seconds <= 0 ? 0 : std::max(seconds, 2);
}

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

pg_conn* PgConnect(const String& connInfo) {
    const String station = StationName();
    const char* keys[] = {"dbname", "application_name", "client_encoding", nullptr};
    const char* values[] = {connInfo.c_str(), station.c_str(), "UTF8", nullptr};
    std::unique_ptr<PGconn, TConnFinish> conn(ORV_PQ(PQconnectStartParams)(keys, values, 1));
    if (!conn) RaisePgConnectFailure(nullptr, connInfo);
    ORV_PQ(PQsetErrorVerbosity)(conn.get(), PQERRORS_VERBOSE);
    const int timeout = ConnectTimeoutSeconds(conn.get());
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
        pollfd ready{ORV_PQ(PQsocket)(conn.get()),
                     static_cast<short>(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (ready.fd < 0) break;
        int wait = -1;
        if (timeout > 0)
            wait =
                static_cast<int>(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            deadline - std::chrono::steady_clock::now())
                                                            .count()));
        const int polled = ::poll(&ready, 1, wait);
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) RaisePgNotReached(connInfo, std::strerror(errno));
        if (polled == 0)
            RaisePgNotReached(connInfo, "The server gave no answer within " + std::to_string(timeout) +
                                            " seconds (connect_timeout).");
        step = ORV_PQ(PQconnectPoll)(conn.get());
    }
    if (ORV_PQ(PQstatus)(conn.get()) != CONNECTION_OK) RaisePgConnectFailure(conn.get(), connInfo);
    // The statements' failures are read from their results' fields: their messages as usual.
    ORV_PQ(PQsetErrorVerbosity)(conn.get(), PQERRORS_DEFAULT);
    return conn.release();
}
