// The start of every test program: GoogleTest's own, with what a shard needs. ctest runs a long
// suite as several shards of one program (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), side by side:
// - A shard writes its test report (GTEST_OUTPUT naming a folder) into a file of its own,
//   <program>.<k>of<n>.xml: GoogleTest names it after the program alone, and shards started
//   together would write over each other's.
// - Once GoogleTest has chosen the shard's tests, the two variables leave the program's
//   environment, so a worker the program starts as a process of its own (a second station, a
//   program to be killed) runs the test it is asked to run, not a shard of it; so does
//   GTEST_OUTPUT, so that a worker writes no test report beside the program's.
// - As the program does at its start, a caller's locale whose character set is not UTF-8 has its
//   LC_CTYPE made UTF-8 (rtl/Utf8Locale.h), so that the tests run as the program does whatever
//   the caller's locale, and the tools they start (a word processor, PDF and picture readers)
//   read and print Chinese.
#include "rtl/Utf8Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class TShardStaysHere : public ::testing::EmptyTestEventListener {
public:
    // Called once the tests to run are chosen and the report's file named, before the first test.
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        ::unsetenv("GTEST_OUTPUT");
    }
};

// The report flag of a shard whose reports go into a folder ("xml:<folder>/"), naming a file of its
// own there; empty otherwise.
std::string ShardReportFlag(const char* program) {
    const char* output = std::getenv("GTEST_OUTPUT");
    const char* total = std::getenv("GTEST_TOTAL_SHARDS");
    const char* index = std::getenv("GTEST_SHARD_INDEX");
    if (!output || !total || !index) return {};
    const std::string folder = output;
    if (folder.rfind("xml:", 0) != 0 || folder.back() != '/') return {};
    std::string name = program;
    name = name.substr(name.find_last_of('/') + 1);
    return "--gtest_output=" + folder + name + "." + std::to_string(std::atoi(index) + 1) + "of" + total + ".xml";
}

} // namespace

int main(int argc, char** argv) {
    UseUtf8CharacterSet();
    std::vector<char*> arguments(argv, argv + argc);
    std::string report = ShardReportFlag(argv[0]);
    if (!report.empty()) arguments.insert(arguments.begin() + 1, report.data());
    arguments.push_back(nullptr);
    int count = argc + (report.empty() ? 0 : 1);
    ::testing::InitGoogleTest(&count, arguments.data());
    ::testing::UnitTest::GetInstance()->listeners().Append(new TShardStaysHere);
    return RUN_ALL_TESTS();
}
