// Every test works on a user configuration folder of its own ($ORVANTA_CONFIG_HOME, where the
// settings store and the registry file live), made fresh before the test and removed after it:
// no test reads what the user, an earlier run or an earlier test left, and none writes into the
// user's own settings. Linked into every test program.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class TPrivateUserConfig : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        FDir = std::make_unique<TempDir>();
        ::setenv("ORVANTA_CONFIG_HOME", FDir->Path().c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        ::unsetenv("ORVANTA_CONFIG_HOME");
        FDir.reset();
    }

private:
    std::unique_ptr<TempDir> FDir;
};

// Registered before main runs the tests (listeners added later, the default printer, stay first).
[[maybe_unused]] const bool PrivateUserConfigRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TPrivateUserConfig);
    return true;
}();

} // namespace
