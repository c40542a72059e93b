#include "Await.h"

#include "gui/Forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

bool WaitFor(const std::function<bool()>& condition, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Application()->ProcessMessages();
        if (condition()) return true;
        // A short nap: a walk waits thousands of times, mostly for what comes within a
        // millisecond or two (the program's answer to a key), so a longer one adds up to minutes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

bool Await(const String& what, const std::function<bool()>& condition, int ms, TStepPlace where) {
    if (WaitFor(condition, ms)) return true;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "waited " << ms / 1000.0 << " s for " << what;
    return false;
}

void Settle(int ms) {
    WaitFor([] { return false; }, ms);
}
