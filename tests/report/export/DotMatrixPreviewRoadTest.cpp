// A dot-matrix report printed from its preview window, headless: the dot-matrix dialog answered by
// the responder, the first print into a file, the second to the tests' raw CUPS queue.
#include "DotMatrixPreviewRoad.h"
#include "ExportFixture.h"

#include "gui/Forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(DotMatrixPreviewRoad, PrintedFromThePreviewIntoAFileAndToTheQueue) {
    TDotMatrixPreviewRoad::Play(nullptr, [](const std::function<bool()>& condition, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Application()->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    });
}

} // namespace
