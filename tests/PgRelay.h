// A relay between stations and a PostgreSQL server, on a port of 127.0.0.1 of its own, that
// passes what each side sends to the other and, when told, loses the server's answer to a commit:
// the COMMIT a station sends as text reaches the server, which commits, and the relay closes both
// ends of that connection once the answer came, before it reaches the station, as a network that
// fails at that moment does. It may also refuse new connections for a while (the server cannot be
// reached), or lose a statement on its way: the connection is closed at both ends instead of
// passing it on. It may hold a station's message up: the station's end of the connection is
// closed at once, and the message reaches the server seconds later, as one still on its way when
// the station gave up (a late COMMIT). And it may go dead as a network does when a cable is
// pulled: from then on it passes nothing, closes nothing and answers nothing, not even at the
// level of TCP (its sockets drop every packet that reaches them), so neither machine hears from
// the other any more. It may tell the stations other numbers for their server processes than the
// server's, as a connection pooler does. Stations connect to it with ConnInfo instead of the
// server's connection string.
//
//   TPgRelay relay(database.ConnInfo());
//   cnn.SetConnectionString(ServerConnectionStringFor(relay.ConnInfo()));
//   relay.LoseNextCommitAnswer();
//   cnn.CommitTrans();          // EDatabaseCommitUnknown; the rows are on the server
#pragma once

#include "rtl/Types.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TPgRelay {
public:
    // Relays to the server the libpq connection string names (its host and port).
    explicit TPgRelay(const String& connInfo);
    ~TPgRelay();
    TPgRelay(const TPgRelay&) = delete;
    TPgRelay& operator=(const TPgRelay&) = delete;

    // The connection string given, to the relay instead of the server (with a password file of
    // the relay's own that gives the server's passwords for the relay's port).
    const String& ConnInfo() const { return FConnInfo; }
    // The next COMMIT sent as text (by any connection) reaches the server and its answer is lost;
    // with thenRefuse, new connections are refused from then on (SetRefusing).
    void LoseNextCommitAnswer(bool thenRefuse = false) {
        FRefuseAfterLoss = thenRefuse;
        FLoseCommit = true;
    }
    // The next message a station sends that holds the text, and the rest of its round (up to
    // the sync that ends it, or the query sent as text), reach the server, which answers; the
    // answer is lost: both ends of the connection are closed once the server is ready again.
    void LoseAnswerToNextMessageWith(const String& text);
    // The answers lost so far.
    int AnswersLost() const { return FLost; }
    // The next message a station sends that holds the text is not passed on: both ends of its
    // connection are closed instead.
    void DropNextMessageWith(const String& text);
    // The messages dropped so far.
    int MessagesDropped() const { return FDropped; }
    // While set, a new connection is closed at once.
    void SetRefusing(bool refusing) { FRefusing = refusing; }
    // The next new connections, as many as given, are closed at once (a server not reached for a
    // moment); those after them are taken.
    void RefuseNextConnections(int count) { FRefuseNext = count; }
    // The next COMMIT sent as text (by any connection), or the next message that holds the text,
    // is held up: the station's end of its connection is closed at once, and the message, with
    // what the station sent after it, reaches the server delayMs later; the server's answer is
    // waited for and lost with the connection.
    void DelayNextCommit(int delayMs) { DelayNextMessageWith(String(), delayMs); }
    void DelayNextMessageWith(const String& text, int delayMs, bool pastSessionEnd = false);
    // As DelayNextCommit, and held further until the server has ended the session (the station
    // told it to end before looking up what became of the commit), at most kPastEndMs more: the
    // COMMIT then finds no session, however slowly a busy machine runs the station's look-up.
    void HoldNextCommitPastItsSession(int delayMs) { DelayNextMessageWith(String(), delayMs, true); }
    void HoldNextMessagePastItsSession(const String& text, int delayMs) { DelayNextMessageWith(text, delayMs, true); }
    static constexpr int kPastEndMs = 60000;
    // The messages held up whose time came: passed on to the server (or found their connection
    // ended by the server meanwhile).
    int DelayedPassed() const { return FDelayedPassed; }
    // The network goes dead: every connection open now stops passing anything and its ends, the
    // station's and the server's, drop every packet from then on, unanswered, without closing;
    // new connections are not answered either (their first packet dropped) until NetworkBack.
    // The sockets' filter takes CAP_NET_ADMIN (tests/OwnNetwork.cpp gives a process without it a
    // network of its own to hold it in); without it this throws.
    void Blackhole();
    // New connections are answered again; those that went dead stay so.
    void NetworkBack();
    // From now on a new connection's station is told another number for its server process than
    // the server's (the server's BackendKeyData message rewritten to a number no process has), as
    // a program between stations and the server (a connection pooler) tells its own.
    void DisguiseProcesses() { FDisguise = true; }
    // The numbers told otherwise so far.
    int ProcessesDisguised() const { return FDisguised; }
    // The round trips of every station so far: what a station sent and then waited for the server
    // to answer (a query sent as text, or the sync that ends a batch of the protocol's messages).
    int Rounds() const { return FRounds; }

private:
    // A connection through the relay: its two ends, and whether it went dead.
    struct TEnds {
        int Station = -1;
        int Server = -1;
        std::atomic<bool> Dead{false};
    };
    void Accept();
    void Relay(const std::shared_ptr<TEnds>& ends);
    // Whether a station's message is the one to drop (then no more is).
    bool Dropping(const String& message);
    // Whether a station's message is the one whose answer to lose (then no more is).
    bool LosingAnswerTo(const String& message);
    // The delay in milliseconds when a station's message is the one to hold up (then no more is),
    // -1 when it is not.
    int Delaying(const String& message, bool& pastSessionEnd);
    // Holds the messages up for the delay on a connection whose station end was closed (and,
    // pastSessionEnd, until the server ends that session), then passes them on and waits for the
    // server's answer.
    void PassLate(int server, const String& messages, int delayMs, bool pastSessionEnd);

    String FConnInfo;
    String FPasswordFile; // the server's password lines for the relay's port, "" when none
    String FServerHost;
    int FServerPort = 0;
    int FListener = -1;
    std::atomic<bool> FStopping{false};
    std::atomic<bool> FLoseCommit{false};
    std::atomic<bool> FRefusing{false};
    std::atomic<bool> FRefuseAfterLoss{false};
    std::atomic<int> FRefuseNext{0}; // below 1: none
    std::atomic<int> FLost{0};
    std::atomic<int> FDropped{0};
    std::atomic<int> FRounds{0};
    std::atomic<int> FDelayedPassed{0};
    std::atomic<bool> FDead{false};
    std::atomic<bool> FDisguise{false};
    std::atomic<int> FDisguised{0};
    String FDropText; // guarded by FLock
    String FLoseText; // guarded by FLock
    // The message to hold up (FDelayText, "" for a COMMIT sent as text) while FDelayMs >= 0;
    // guarded by FLock.
    String FDelayText;
    int FDelayMs = -1;
    bool FDelayPastEnd = false;
    std::thread FAcceptor;
    std::mutex FLock;
    std::vector<std::thread> FRelays;
    std::vector<std::shared_ptr<TEnds>> FConnections; // guarded by FLock
};
