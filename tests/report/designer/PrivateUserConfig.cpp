// The designer keeps its settings in the user's registry: every test of this executable works on
// a configuration folder of its own, so that no test reads what the user or an earlier run left
// and none writes into the user's own settings.
#include "../../TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class TPrivateUserConfig : public ::testing::Environment {
public:
    void SetUp() override {
        FDir = std::make_unique<TempDir>();
        ::setenv("ORVANTA_CONFIG_HOME", FDir->Path().c_str(), 1);
    }
    void TearDown() override { FDir.reset(); }

private:
    std::unique_ptr<TempDir> FDir;
};

[[maybe_unused]] ::testing::Environment* const PrivateUserConfig =
    ::testing::AddGlobalTestEnvironment(new TPrivateUserConfig);

} // namespace
