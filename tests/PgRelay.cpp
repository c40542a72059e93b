#include "PgRelay.h"

#include "db/ServerConnInfo.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <linux/filter.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// How long a relay waits in poll before it looks whether it is to stop.
constexpr int kRelayPollMs = 100;
// How long the server's answer to a commit whose answer is lost is waited for.
constexpr int kRelayAnswerMs = 10000;

// The value of a keyword of a libpq connection string of key=value words ("" when missing).
String RelayKeyword(const String& connInfo, const String& key) {
    size_t at = 0;
    while ((at = connInfo.find(key + "=", at)) != String::npos) {
        if (at == 0 || connInfo[at - 1] == ' ') {
            const size_t from = at + key.size() + 1;
            return connInfo.substr(from, connInfo.find(' ', from) - from);
        }
        at += key.size();
    }
    return String();
}

// A keyword's value without the quotes libpq reads it in ('a b\'c' is a b'c).
String RelayUnquoted(const String& value) {
    if (value.size() < 2 || value.front() != '\'' || value.back() != '\'') return value;
    String out;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

Int64 BigEndian32(const String& bytes, size_t at) {
    return (static_cast<Int64>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<Int64>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<Int64>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<Int64>(static_cast<unsigned char>(bytes[at + 3]));
}

// A station's messages as they come, whole: the untyped ones of the start (an encryption request,
// the startup message), then typed ones.
class TStationStream {
public:
    std::vector<String> Add(const char* data, size_t size) {
        FBuffer.append(data, size);
        std::vector<String> messages;
        for (;;) {
            const size_t head = FStarted ? 5 : 4;
            if (FBuffer.size() < head) break;
            const Int64 length = BigEndian32(FBuffer, FStarted ? 1 : 0);
            const size_t whole = static_cast<size_t>(length) + (FStarted ? 1 : 0);
            if (length < 4 || FBuffer.size() < whole) break;
            // A request for encryption (SSL, GSS) comes before the startup message.
            if (!FStarted)
                FStarted = BigEndian32(FBuffer, 4) != 80877103 && BigEndian32(FBuffer, 4) != 80877104;
            messages.push_back(FBuffer.substr(0, whole));
            FBuffer.erase(0, whole);
        }
        return messages;
    }

private:
    String FBuffer;
    bool FStarted = false;
};

// What the server sends a station, passed on as it comes; with a disguise, the number of the
// station's server process in the start's BackendKeyData message rewritten to one no process has
// (above the largest number Linux gives one), the rest of the start and all after it as it came.
class TServerStream {
public:
    TServerStream(bool disguise, std::atomic<int>& disguised)
        : FDisguising(disguise), FDisguised(disguised) {}
    // The station asked for encryption: the server answers that with one untyped byte.
    void EncryptionAsked() { ++FByteAnswers; }
    String Add(const char* data, size_t size) {
        if (!FDisguising) return String(data, size);
        FBuffer.append(data, size);
        String out;
        while (FDisguising && !FBuffer.empty()) {
            if (FByteAnswers > 0) {
                --FByteAnswers;
                out += FBuffer[0];
                FBuffer.erase(0, 1);
                continue;
            }
            if (FBuffer.size() < 5) break;
            const size_t whole = static_cast<size_t>(BigEndian32(FBuffer, 1)) + 1;
            if (FBuffer.size() < whole) break;
            if (FBuffer[0] == 'K' && whole >= 9) {
                const uint32_t pid = static_cast<uint32_t>(BigEndian32(FBuffer, 5));
                const uint32_t disguised = htonl(0x7F000000u | (pid & 0xFFFFu));
                std::memcpy(&FBuffer[5], &disguised, sizeof disguised);
                ++FDisguised;
            }
            // The start ends with the first ReadyForQuery: nothing after it is looked at.
            if (FBuffer[0] == 'Z') FDisguising = false;
            out += FBuffer.substr(0, whole);
            FBuffer.erase(0, whole);
        }
        if (!FDisguising) {
            out += FBuffer;
            FBuffer.clear();
        }
        return out;
    }

private:
    bool FDisguising;
    std::atomic<int>& FDisguised;
    int FByteAnswers = 0;
    String FBuffer;
};

// An encryption request (SSL, GSS), which a station sends before its startup message.
bool IsEncryptionRequest(const String& message) {
    return message.size() == 8 && BigEndian32(message, 0) == 8 &&
           (BigEndian32(message, 4) == 80877103 || BigEndian32(message, 4) == 80877104);
}

// Makes a socket drop every packet that reaches it before TCP sees it (a socket filter that keeps
// nothing): what reaches it is neither acknowledged nor answered, as when the machine behind it is
// gone. Attaching the filter takes CAP_NET_ADMIN in the user namespace that owns the socket's
// network namespace: root has it; ctest runs the tests of a dead network through orv_own_network
// (tests/OwnNetwork.cpp), which gives any other user a network namespace of its own to hold it in.
void DropEverything(int socket) {
    static sock_filter keepNothing[] = {{BPF_RET | BPF_K, 0, 0, 0}};
    const sock_fprog program{1, keepNothing};
    if (::setsockopt(socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) != 0)
        throw std::runtime_error(String("the relay cannot go dead: ") + std::strerror(errno) +
                                 " (a socket filter takes CAP_NET_ADMIN: run the test through the build's "
                                 "tests/orv_own_network, as ctest does)");
}

// Reads what the server sends until it is ready for the next round (its ReadyForQuery message),
// for as long as the server's answer to a commit is waited for.
void AwaitReady(int server) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRelayAnswerMs);
    String answer;
    char buffer[8192];
    for (;;) {
        while (answer.size() >= 5) {
            const size_t whole = static_cast<size_t>(BigEndian32(answer, 1)) + 1;
            if (answer.size() < whole) break;
            if (answer[0] == 'Z') return;
            answer.erase(0, whole);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{server, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return;
        const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        answer.append(buffer, static_cast<size_t>(n));
    }
}

// A COMMIT sent as text.
bool IsCommitText(const String& message) {
    return message.size() > 5 && message[0] == 'Q' &&
           message.compare(5, String::npos, String("COMMIT", 7)) == 0;
}

} // namespace

TPgRelay::TPgRelay(const String& connInfo) {
    FServerHost = RelayKeyword(connInfo, "host");
    FServerPort = std::atoi(RelayKeyword(connInfo, "port").c_str());
    if (FServerHost.empty() || FServerPort <= 0)
        throw std::invalid_argument("no host and port in " + connInfo);
    FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListener, 64) != 0 ||
        ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error(String("the relay cannot listen: ") + std::strerror(errno));
    // A later keyword of a libpq connection string overrides an earlier one.
    const String port = std::to_string(ntohs(address.sin_port));
    FConnInfo = connInfo + " host=127.0.0.1 port=" + port;
    // The server's password file names its port: the relay's holds its lines for the relay's.
    const String serverPasswords = RelayUnquoted(RelayKeyword(connInfo, "passfile"));
    if (!serverPasswords.empty()) {
        FPasswordFile = serverPasswords + "-relay-" + port;
        std::ifstream in(serverPasswords);
        const mode_t previous = ::umask(077);
        std::ofstream out(FPasswordFile);
        ::umask(previous);
        for (String line; std::getline(in, line);) {
            const size_t host = line.find(':'), portEnd = host == String::npos ? host : line.find(':', host + 1);
            if (portEnd != String::npos) line = line.substr(0, host + 1) + port + line.substr(portEnd);
            out << line << "\n";
        }
        if (!out) throw std::runtime_error("the relay cannot write its password file " + FPasswordFile);
        FConnInfo += " passfile=" + ConnInfoValue(FPasswordFile);
    }
    FAcceptor = std::thread([this] { Accept(); });
}

TPgRelay::~TPgRelay() {
    if (!FPasswordFile.empty()) ::unlink(FPasswordFile.c_str());
    FStopping = true;
    FAcceptor.join();
    std::vector<std::thread> relays;
    std::vector<std::shared_ptr<TEnds>> connections;
    {
        std::lock_guard<std::mutex> hold(FLock);
        relays.swap(FRelays);
        connections.swap(FConnections);
    }
    for (std::thread& relay : relays)
        relay.join();
    // Each relay closed its ends but those of a dead connection, kept open until now.
    for (const auto& ends : connections)
        if (ends->Dead) {
            ::close(ends->Station);
            if (ends->Server >= 0) ::close(ends->Server);
        }
    ::close(FListener);
}

void TPgRelay::Blackhole() {
    std::lock_guard<std::mutex> hold(FLock);
    FDead = true;
    DropEverything(FListener);
    for (const auto& ends : FConnections) {
        if (ends->Dead.exchange(true)) continue;
        DropEverything(ends->Station);
        if (ends->Server >= 0) DropEverything(ends->Server);
    }
}

void TPgRelay::NetworkBack() {
    std::lock_guard<std::mutex> hold(FLock);
    FDead = false;
    int none = 0;
    ::setsockopt(FListener, SOL_SOCKET, SO_DETACH_FILTER, &none, sizeof none);
}

void TPgRelay::Accept() {
    while (!FStopping) {
        pollfd waiting{FListener, POLLIN, 0};
        if (::poll(&waiting, 1, kRelayPollMs) <= 0) continue;
        const int station = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (station < 0) continue;
        if (FRefusing || FRefuseNext.fetch_sub(1) > 0) {
            ::close(station);
            continue;
        }
        std::lock_guard<std::mutex> hold(FLock);
        auto ends = std::make_shared<TEnds>();
        ends->Station = station;
        FConnections.push_back(ends);
        // Taken just before the network went dead: dead as well.
        if (FDead) {
            ends->Dead = true;
            DropEverything(station);
            continue;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(FServerPort));
        ::inet_pton(AF_INET, FServerHost == "localhost" ? "127.0.0.1" : FServerHost.c_str(),
                    &address.sin_addr);
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // As the server would: nothing answers.
            if (server >= 0) ::close(server);
            ::close(station);
            FConnections.pop_back();
            continue;
        }
        // Each message goes on as it comes, as the server and libpq send theirs: held back until
        // the last one is acknowledged (Nagle's rule), each of a round's messages after the first
        // waited for the peer's delayed acknowledgement, some 40 ms a statement.
        const int noDelay = 1;
        ::setsockopt(station, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        ends->Server = server;
        FRelays.emplace_back([this, ends] { Relay(ends); });
    }
}

void TPgRelay::DropNextMessageWith(const String& text) {
    std::lock_guard<std::mutex> hold(FLock);
    FDropText = text;
}

bool TPgRelay::Dropping(const String& message) {
    std::lock_guard<std::mutex> hold(FLock);
    if (FDropText.empty() || message.find(FDropText) == String::npos) return false;
    FDropText.clear();
    ++FDropped;
    return true;
}

void TPgRelay::DelayNextMessageWith(const String& text, int delayMs, bool pastSessionEnd) {
    std::lock_guard<std::mutex> hold(FLock);
    FDelayText = text;
    FDelayMs = delayMs;
    FDelayPastEnd = pastSessionEnd;
}

void TPgRelay::LoseAnswerToNextMessageWith(const String& text) {
    std::lock_guard<std::mutex> hold(FLock);
    FLoseText = text;
}

bool TPgRelay::LosingAnswerTo(const String& message) {
    std::lock_guard<std::mutex> hold(FLock);
    if (FLoseText.empty() || message.find(FLoseText) == String::npos) return false;
    FLoseText.clear();
    return true;
}

int TPgRelay::Delaying(const String& message, bool& pastSessionEnd) {
    std::lock_guard<std::mutex> hold(FLock);
    if (FDelayMs < 0) return -1;
    if (FDelayText.empty() ? !IsCommitText(message) : message.find(FDelayText) == String::npos) return -1;
    pastSessionEnd = FDelayPastEnd;
    return std::exchange(FDelayMs, -1);
}

void TPgRelay::PassLate(int server, const String& messages, int delayMs, bool pastSessionEnd) {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    while (!FStopping && std::chrono::steady_clock::now() < due)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Every answer before the held message was passed on: what the server sends now is the
    // message that it ends the session (or its end closing).
    if (pastSessionEnd) {
        const auto last = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPastEndMs);
        for (pollfd ended{server, POLLIN, 0}; !FStopping && std::chrono::steady_clock::now() < last;) {
            if (::poll(&ended, 1, kRelayPollMs) != 0) break;
        }
    }
    // The server may have ended the session meanwhile: then nothing takes the messages.
    if (SendAll(server, messages.data(), messages.size())) {
        pollfd answer{server, POLLIN, 0};
        ::poll(&answer, 1, kRelayAnswerMs);
    }
    ++FDelayedPassed;
}

void TPgRelay::Relay(const std::shared_ptr<TEnds>& connection) {
    const int station = connection->Station, server = connection->Server;
    TStationStream stream;
    TServerStream answers(FDisguise, FDisguised);
    char buffer[65536];
    bool open = true, losing = false;
    while (open && !FStopping) {
        // A dead connection passes nothing more; its ends stay open until the relay goes.
        if (connection->Dead) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kRelayPollMs));
            continue;
        }
        pollfd ends[2] = {{station, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(ends, 2, kRelayPollMs) < 0 && errno != EINTR) break;
        if (connection->Dead) continue;
        if (ends[0].revents) {
            const ssize_t n = ::recv(station, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            const std::vector<String> messages = stream.Add(buffer, static_cast<size_t>(n));
            for (size_t i = 0; i < messages.size(); ++i) {
                const String& message = messages[i];
                if (IsEncryptionRequest(message)) answers.EncryptionAsked();
                bool pastSessionEnd = false;
                const int delay = Delaying(message, pastSessionEnd);
                if (delay >= 0) {
                    // The station's end breaks now; this message and those after it come late.
                    String late;
                    for (size_t j = i; j < messages.size(); ++j)
                        late += messages[j];
                    ::shutdown(station, SHUT_RDWR);
                    PassLate(server, late, delay, pastSessionEnd);
                    open = false;
                    break;
                }
                if (Dropping(message) || !SendAll(server, message.data(), message.size())) {
                    open = false;
                    break;
                }
                losing = losing || LosingAnswerTo(message);
                // The messages of the start have no type: their first byte is their length's.
                if (message[0] == 'Q' || message[0] == 'S') ++FRounds;
                if (losing && (message[0] == 'Q' || message[0] == 'S')) {
                    // The round that holds the message is done on the server, and its answer lost.
                    AwaitReady(server);
                    ++FLost;
                    open = false;
                    break;
                }
                if (IsCommitText(message) && FLoseCommit.exchange(false)) {
                    // The server's answer is waited for, the commit done, and lost with the connection.
                    pollfd answer{server, POLLIN, 0};
                    ::poll(&answer, 1, kRelayAnswerMs);
                    if (FRefuseAfterLoss) FRefusing = true;
                    ++FLost;
                    open = false;
                    break;
                }
            }
        }
        if (open && ends[1].revents) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            const String passed = answers.Add(buffer, static_cast<size_t>(n));
            if (!SendAll(station, passed.data(), passed.size())) break;
        }
    }
    // Closed here unless the network went dead meanwhile (then the relay closes them as it goes).
    // A relay going away takes the list of connections first: this one may be in it no more.
    std::lock_guard<std::mutex> hold(FLock);
    if (connection->Dead) return;
    const auto listed = std::find(FConnections.begin(), FConnections.end(), connection);
    if (listed != FConnections.end()) FConnections.erase(listed);
    ::close(server);
    ::close(station);
}
