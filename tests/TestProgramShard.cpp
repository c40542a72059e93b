// A test program run as one shard of its suite (ctest runs a long suite as several shards, each
// with GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX set) keeps the shard to itself: once GoogleTest
// has chosen the shard's tests, the two variables leave the program's environment, so a worker the
// program starts as a process of its own (a second station, a program to be killed) runs the test
// it is asked to run, not a shard of it. Linked into every test program.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TShardStaysHere : public ::testing::EmptyTestEventListener {
public:
    // Called once the tests to run are chosen, before the first of them.
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
    }
};

[[maybe_unused]] const bool ShardStaysHereRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TShardStaysHere);
    return true;
}();

} // namespace
