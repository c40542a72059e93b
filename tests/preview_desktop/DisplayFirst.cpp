// The display comes up before any test of this program, so that no fixture starts the toolkit
// without it (the first window-system object decides where the toolkit draws).
#include "../app/desktop/XServer.h"

#include <gtest/gtest.h>

namespace {

class TDisplayFirst : public ::testing::Environment {
public:
    void SetUp() override { XServerRunning(); }
};

[[maybe_unused]] ::testing::Environment* const DisplayFirst =
    ::testing::AddGlobalTestEnvironment(new TDisplayFirst);

} // namespace
