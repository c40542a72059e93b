// A dot-matrix report printed from its preview window, headless: the dot-matrix dialog answered by
// the responder, the first print into a file, the second to the tests' raw CUPS queue.
#include "DotMatrixPreviewRoad.h"
#include "ExportFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(DotMatrixPreviewRoad, PrintedFromThePreviewIntoAFileAndToTheQueue) {
    TDotMatrixPreviewRoad::Play(nullptr);
}

} // namespace
