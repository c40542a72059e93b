// Waiting for the database: a statement's round trip to the server, a connection to it being
// made, a statement on the file that runs long or waits for another program's lock. The program
// must not freeze meanwhile, and its user must be able to stop a wait that does not end (a server
// that neither answers nor goes away). So every such wait is a TDbWait, and the engine lets the
// program's watcher (SetDbWaitWatcher) see it every few tens of milliseconds: the watcher keeps
// the windows painted and, after a few seconds, asks the user whether to wait on; its answer may
// cut the wait. What a cut wait leaves is then the engine's to tell truly: the statement cancelled
// and nothing of it done (EDatabaseCancelled), or, where a commit may have reached the server, the
// commit looked up as one whose answer was lost (EDatabaseCommitUnknown).
//
// A wait begun inside another (the connection opened anew inside a statement's round trip, a
// statement of the engine's own inside that) is part of it: one wait, counted from the outer
// one's start, cut as a whole. A cut stands for the rest of the user's action it was made in (the
// watcher tells): the server is sent no new statement and its connection is not opened anew in
// it (RefuseAfterCut), so that the user is not asked again, nor the station kept waiting for a
// session it gave up; what undoes the cut work (a rollback) still goes, and the user's next
// action starts anew (a lost session ended, a lost commit looked up then). The watcher is called only on the thread that installed it, and
// never from inside itself: a statement begun while the watcher runs (a timer of a window
// reading the database) is refused, since the connection is in the middle of another.
#pragma once

#include "db/DB.h"

#include <chrono>

// What the watcher answers.
enum class TDbWaitAnswer {
    Wait,   // go on waiting
    WaitOn, // the user chose to wait on: a wait with a limit of its own starts it again
    Cut,    // the user chose to stop waiting
};

// What the watcher is told of a wait.
struct TDbWaitState {
    // Since the wait began.
    std::chrono::milliseconds Waited{0};
    // Since it began or the user last chose to wait on.
    std::chrono::milliseconds SinceWaitOn{0};
    // The wait is the database server's (not the file's).
    bool Server = false;
    // The user cut it: the engine is undoing what it waited for (the server asked to cancel the
    // statement); the watcher asks nothing more.
    bool Cut = false;
};

class TDbWaitWatcher {
public:
    virtual ~TDbWaitWatcher() = default;
    // Called every few tens of milliseconds while a wait lasts.
    virtual TDbWaitAnswer Waiting(const TDbWaitState& state) = 0;
    // The wait is over: answered, failed or cut.
    virtual void Ended() = 0;
    // Whether the user cut a wait in his action under way: nothing new is sent for the rest of it.
    virtual bool CutInAction() { return false; }
};

// Installs the watcher of the calling thread's waits (nullptr: none); returns the one before.
TDbWaitWatcher* SetDbWaitWatcher(TDbWaitWatcher* watcher);

// One wait, for the scope's lifetime.
class TDbWait {
public:
    explicit TDbWait(bool server);
    ~TDbWait();
    TDbWait(const TDbWait&) = delete;
    TDbWait& operator=(const TDbWait&) = delete;

    // Lets the watcher see the wait (no more often than every few tens of milliseconds); false
    // once the user cut it.
    bool Go();
    // Waits up to the time given, letting the watcher see the wait; false once cut.
    bool Pause(std::chrono::milliseconds time);
    bool Cut() const;
    // Whether the calling thread's wait under way (if any) was cut.
    static bool CurrentCut();
    // Before a new round trip to the server: raises EDatabaseCancelled where the user cut a wait
    // in his action under way (TDbWaitWatcher::CutInAction), without waiting.
    static void RefuseAfterCut();
    // Since it began, or the user last chose to wait on.
    std::chrono::milliseconds SinceWaitOn() const;
    // Since the user cut it (zero before).
    std::chrono::milliseconds SinceCut() const;
    // True the first time it is asked after the cut: the one call that undoes what was waited for
    // (asks the server to cancel) is made once.
    bool TakeCut();
    // How often a wait looks at what it waits for between the watcher's calls.
    static constexpr std::chrono::milliseconds kStep{40};

private:
    TDbWait* FOuter;
    std::chrono::steady_clock::time_point FStart, FWaitOn, FLastSeen, FCutAt;
    bool FServer;
    bool FCut = false;
    bool FCutTaken = false;
    bool FSeen = false;
};
