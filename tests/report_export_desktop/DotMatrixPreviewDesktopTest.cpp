// A new user prints a dot-matrix report from its preview window on a real display (Xvfb with a
// window manager): through the dot-matrix dialog into a file, then to the tests' raw CUPS queue.
// Screenshots are kept in ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../report/export/DotMatrixPreviewRoad.h"
#include "../report/export/ExportFixture.h"

#include "gui/Screenshot.h"

#include <gtest/gtest.h>

namespace {

TEST(DotMatrixPreviewDesktop, PrintedFromThePreviewIntoAFileAndToTheQueue) {
    TDotMatrixPreviewRoad::Play([](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_export_" + name + ".png")) << name;
    });
}

} // namespace
