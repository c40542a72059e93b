// Tests that exist only in a process started with an environment variable set: the workers that
// a test starts as processes of their own (a second program on the same database, a program to
// be killed), and the tools a developer runs by hand. In any other run they are not registered at
// all, so they are neither listed, run nor reported as skipped: a skip in a test run is a failure
// (ctest fails a run whose output reports one).
//
//   TEST_WHEN_SET("ORV_WORKER_FOLDER", NumberingWorker, NumbersRows) { ... }
//   TEST_F_WHEN_SET("ORV_EXPORT_REFERENCE", ExportReference, EveryLayout) { ... }
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Registers the test whose class is TBody (derived from TFixture) when the variable is set.
template <typename TFixture, typename TBody>
bool RegisterTestWhenSet(const char* variable, const char* suite, const char* name, const char* file,
                         int line) {
    if (!std::getenv(variable)) return false;
    ::testing::RegisterTest(suite, name, nullptr, nullptr, file, line,
                            []() -> TFixture* { return new TBody; });
    return true;
}

#define TEST_F_WHEN_SET(variable, fixture, name)                                                             \
    class fixture##_##name##_WhenSet : public fixture {                                                      \
    public:                                                                                                  \
        void TestBody() override;                                                                            \
    };                                                                                                       \
    [[maybe_unused]] static const bool fixture##_##name##_Registered =                                       \
        RegisterTestWhenSet<fixture, fixture##_##name##_WhenSet>(variable, #fixture, #name, __FILE__,        \
                                                                 __LINE__);                                  \
    void fixture##_##name##_WhenSet::TestBody()

#define TEST_WHEN_SET(variable, suite, name)                                                                 \
    class suite##_##name##_WhenSet : public ::testing::Test {                                                \
    public:                                                                                                  \
        void TestBody() override;                                                                            \
    };                                                                                                       \
    [[maybe_unused]] static const bool suite##_##name##_Registered =                                         \
        RegisterTestWhenSet<::testing::Test, suite##_##name##_WhenSet>(variable, #suite, #name, __FILE__,    \
                                                                       __LINE__);                            \
    void suite##_##name##_WhenSet::TestBody()
