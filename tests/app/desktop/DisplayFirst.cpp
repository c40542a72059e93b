// The display comes up before any test of a desktop test program, so that no fixture starts the
// toolkit without it: the first window-system object decides where the toolkit draws, and a
// fixture that makes one (a report, a data module) before its test asks for the display would
// start the toolkit off screen, for itself and for every test after it in the same process.
// Every desktop test program links this file (orv_test_display).
#include "XServer.h"

#include <gtest/gtest.h>

namespace {

class TDisplayFirst : public ::testing::Environment {
public:
    void SetUp() override { XServerRunning(); }
};

[[maybe_unused]] ::testing::Environment* const DisplayFirst =
    ::testing::AddGlobalTestEnvironment(new TDisplayFirst);

} // namespace
