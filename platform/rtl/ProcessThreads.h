// Work started once on a thread of its own that runs beside the rest of the process (reading
// ahead what a later step needs) and is waited for when the process ends, so no such thread is
// still running while the process's statics go.
#pragma once

#include <functional>

// Starts the work on a new thread; false when no thread could be started (the work is then left
// to whoever needs its result).
bool StartProcessThread(std::function<void()> work);
