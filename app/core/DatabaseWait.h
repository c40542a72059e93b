// The program's watcher of its waits for the database (db/DbWait.h), installed at the start on the
// program's thread: while a statement waits, the windows stay painted and the clock runs, and the
// user's presses wait for its end; once the database has not answered for a few seconds, one box
// says so, counting the seconds, with 继续等待 and 取消 (Interaction::ShowWaiting, so a test answers
// it as any box). It closes by itself when the answer comes; 继续等待 closes it until the wait has
// lasted as long again; 取消 cuts the wait, and the engine tells what became of the operation, and
// sends the server nothing more in the same action of the user (gui/UserActions.h).
#pragma once

#include <chrono>

// How long a wait lasts before the windows are kept painted during it, and before the box asks.
inline constexpr std::chrono::milliseconds kWaitPaintAfter{100};
inline constexpr std::chrono::seconds kWaitAskAfter{3};

// Installs the watcher for the calling thread (the program's); uninstalls it (nullptr) when
// watching is false.
void WatchDatabaseWaits(bool watching = true);
