// Waiting for the server's answers with the program's windows alive (db/DbWait.h): every answer
// the engine reads is waited for on the connection's socket, a few tens of milliseconds at a time,
// instead of in libpq's blocking calls, so the program's watcher sees a server that stops
// answering and the user may stop waiting for it.
//
// A wait the user cut asks the server to cancel the statement (PQcancel, which waits for the
// server to close the request's connection: on a thread of its own, left to end whenever it does)
// and waits a few seconds more for the answer, which then tells what became of the statement (the
// server's cancelling of it, or its result where it finished first). A server that does not
// answer that either has its connection given up: shut down, so that the client library finds it
// lost and the engine tells what became of the work as it does for any connection lost (a commit
// that may have reached the server looked up once it can be).
#include "db/DbWait.h"
#include "db/PgInternal.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace {

// How long the answer to a cut statement is waited for once the server was asked to cancel it.
constexpr std::chrono::seconds kCancelAnswer{5};

// Whether the next result is whole in the client library (or the connection broke, which the
// result then tells), after reading what came.
bool ResultReady(PGconn* conn) {
    if (ORV_PQ(PQconsumeInput)(conn) == 0) return true;
    return ORV_PQ(PQisBusy)(conn) == 0;
}

void AwaitInput(PGconn* conn, std::chrono::milliseconds time) {
    pollfd ready{ORV_PQ(PQsocket)(conn), POLLIN, 0};
    if (ready.fd < 0) return;
    ::poll(&ready, 1, static_cast<int>(time.count()));
}

void AskToCancel(PGconn* conn) {
    PGcancel* cancel = ORV_PQ(PQgetCancel)(conn);
    if (!cancel) return;
    const auto send = ORV_PQ(PQcancel);
    const auto release = ORV_PQ(PQfreeCancel);
    std::thread([cancel, send, release] {
        char error[256];
        send(cancel, error, sizeof error);
        release(cancel);
    }).detach();
}

} // namespace

pg_result* PgNextResult(pg_conn* conn) {
    TDbWait wait(true);
    while (!ResultReady(conn)) {
        if (!wait.Go()) {
            if (wait.TakeCut()) AskToCancel(conn);
            if (wait.SinceCut() >= kCancelAnswer) {
                // Given up: the client library reads the end of the stream and finds it lost.
                ::shutdown(ORV_PQ(PQsocket)(conn), SHUT_RDWR);
                ResultReady(conn);
                break;
            }
        }
        AwaitInput(conn, TDbWait::kStep);
    }
    return ORV_PQ(PQgetResult)(conn);
}

pg_result* PgExec(pg_conn* conn, const String& sql) {
    if (ORV_PQ(PQsendQuery)(conn, sql.c_str()) != 1) return nullptr;
    return PgLastResult(conn);
}

pg_result* PgLastResult(pg_conn* conn) {
    PGresult* last = nullptr;
    for (PGresult* r = PgNextResult(conn); r; r = PgNextResult(conn)) {
        // As PQexec: an error stays the answer, whatever follows it.
        if (last && ORV_PQ(PQresultStatus)(last) == PGRES_FATAL_ERROR) {
            ORV_PQ(PQclear)(r);
            continue;
        }
        ORV_PQ(PQclear)(last);
        last = r;
    }
    return last;
}

bool PgAwaitSocket(int socket, bool reading, std::chrono::steady_clock::time_point deadline, bool limited) {
    TDbWait wait(true);
    for (;;) {
        auto step = TDbWait::kStep;
        if (limited) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            step = std::min(step, left);
        }
        pollfd ready{socket, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(step.count()));
        if (polled > 0 || (polled < 0 && errno != EINTR)) return true;
        if (!wait.Go())
            throw EDatabaseCancelled("The user stopped waiting for the database server to answer the connection.");
    }
}

bool PgPause(std::chrono::milliseconds time) {
    TDbWait wait(true);
    return wait.Pause(time);
}
