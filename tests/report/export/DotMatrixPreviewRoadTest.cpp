// A dot-matrix report printed from its preview window, headless: the dot-matrix dialog answered by
// the responder, the first print into a file, the second to the tests' raw CUPS queue.
#include "DotMatrixPreviewRoad.h"
#include "ExportFixture.h"

#include "gui/Forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// How long the road waits for the preview: as long as a walk waits, for a machine busy with other
// work.
constexpr int kDeadlineMs = 30000;

TEST(DotMatrixPreviewRoad, PrintedFromThePreviewIntoAFileAndToTheQueue) {
    TDotMatrixPreviewRoad::Play(nullptr, [](const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Application()->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    });
}

} // namespace
