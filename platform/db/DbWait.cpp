// The waits for the database and the program's watcher of them (db/DbWait.h).
#include "db/DbWait.h"

#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Read by every thread that waits (the start opens the database on a thread of its own while the
// program installs its watcher).
struct TWatching {
    std::atomic<TDbWaitWatcher*> Watcher{nullptr};
    std::atomic<std::thread::id> Thread;
};

TWatching& Watching() {
    static TWatching watching;
    return watching;
}

// The outermost wait of this thread, nullptr outside any.
thread_local TDbWait* OuterWait = nullptr;
// The watcher is running on this thread.
thread_local bool InWatcher = false;

// Gives the watcher only to the thread that installed it: a wait on another thread gets nullptr
// here and runs on without being shown.
TDbWaitWatcher* ThreadsWatcher() {
    const TWatching& watching = Watching();
    TDbWaitWatcher* watcher = watching.Watcher.load();
    return watcher && watching.Thread.load() == std::this_thread::get_id() ? watcher : nullptr;
}

} // namespace

TDbWaitWatcher* SetDbWaitWatcher(TDbWaitWatcher* watcher) {
    TWatching& watching = Watching();
    // Stored before the watcher, so a thread that already sees the new watcher compares itself
    // with the new owner, not the former one.
    watching.Thread = std::this_thread::get_id();
    return watching.Watcher.exchange(watcher);
}

TDbWait::TDbWait(bool server) : FOuter(OuterWait), FServer(server) {
    // Thrown before OuterWait is set: the destructor does not run for an object whose constructor
    // throws, so nothing would set it back.
    if (InWatcher)
        throw EDatabaseError("A statement cannot run while the program waits for another one's answer.");
    FStart = FWaitOn = FLastSeen = std::chrono::steady_clock::now();
    if (!FOuter) OuterWait = this;
}

TDbWait::~TDbWait() {
    if (FOuter) return;
    OuterWait = nullptr;
    // A wait the watcher was never shown ends silently: Ended follows at least one call of
    // Waiting.
    if (!FSeen) return;
    if (TDbWaitWatcher* watcher = ThreadsWatcher()) {
        InWatcher = true;
        const TScopeExit out([] { InWatcher = false; });
        watcher->Ended();
    }
}

bool TDbWait::Go() {
    if (FOuter) return FOuter->Go();
    TDbWaitWatcher* watcher = ThreadsWatcher();
    const auto now = std::chrono::steady_clock::now();
    // FLastSeen starts at construction, so a wait shorter than kStep never reaches the watcher.
    // Between its calls an earlier cut is still reported.
    if (!watcher || now - FLastSeen < kStep) return !FCut;
    FLastSeen = now;
    FSeen = true;
    TDbWaitState state;
    state.Waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - FStart);
    state.SinceWaitOn = std::chrono::duration_cast<std::chrono::milliseconds>(now - FWaitOn);
    state.Server = FServer;
    state.Cut = FCut;
    TDbWaitAnswer answer;
    {
        InWatcher = true;
        // The guard clears the flag even when the watcher throws; left set, it would make every
        // later wait on this thread be refused.
        const TScopeExit out([] { InWatcher = false; });
        answer = watcher->Waiting(state);
    }
    // The clock is read again because the watcher may have held this thread while the user
    // decided, and that time must not count.
    if (answer == TDbWaitAnswer::WaitOn) FWaitOn = std::chrono::steady_clock::now();
    // The first cut fixes FCutAt; a later answer does not undo it.
    if (answer == TDbWaitAnswer::Cut && !FCut) {
        FCut = true;
        FCutAt = std::chrono::steady_clock::now();
    }
    return !FCut;
}

bool TDbWait::Pause(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    for (;;) {
        if (!Go()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return true;
        // A pause of 100 ms sleeps about 40, 40 and 20 ms with Go before each; a pause of zero
        // still calls Go once.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, kStep));
    }
}

bool TDbWait::Cut() const {
    return FOuter ? FOuter->Cut() : FCut;
}

std::chrono::milliseconds TDbWait::SinceWaitOn() const {
    if (FOuter) return FOuter->SinceWaitOn();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FWaitOn);
}

std::chrono::milliseconds TDbWait::SinceCut() const {
    if (FOuter) return FOuter->SinceCut();
    if (!FCut) return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FCutAt);
}

bool TDbWait::TakeCut() {
    if (FOuter) return FOuter->TakeCut();
    // The flag is the outermost wait's, so nested waits share the single true answer.
    if (!FCut || FCutTaken) return false;
    FCutTaken = true;
    return true;
}

bool TDbWait::CurrentCut() {
    return OuterWait && OuterWait->FCut;
}

void TDbWait::RefuseAfterCut() {
    if (CurrentCut()) throw EDatabaseCancelled("The user stopped waiting for the database server.");
    TDbWaitWatcher* watcher = ThreadsWatcher();
    if (watcher && !InWatcher && watcher->CutInAction())
        throw EDatabaseCancelled("The user stopped waiting for the database server in this action: nothing "
                                 "more is sent to it before his next one.");
}
