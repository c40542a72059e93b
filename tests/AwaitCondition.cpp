/*
 * Alternates between handling the program's events and testing the condition; a timeout records a
 * non-fatal failure, so the caller must stop on false itself.
 */
#include "AwaitCondition.h"

#include "app/desktop/XServer.h"

#include "gui/Forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

bool AwaitCondition(const String& what, const std::function<bool()>& condition, TStepPlace where) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WalkDeadlineMs);
    for (;;) {
        Application()->ProcessMessages();
        if (condition()) return true;
        // Checked after the condition, so what arrives during the last nap still counts.
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "waited " << WalkDeadlineMs / 1000 << " s for " << what;
    return false;
}
