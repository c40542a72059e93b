// Every fuzz target runs its seed corpus: valid files and the damaged files that once crashed,
// hung or exhausted memory in a reader. The test executable is built with the sanitizers, so a read
// past a buffer fails here as it would under the fuzzer.
#include "FuzzTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The report targets draw text, and the system's font configuration keeps its caches to the end
// of the process on purpose: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

TEST(FuzzCorpus, EveryReaderTakesItsSeedsWithoutFault) {
    const std::vector<std::string> readers{"bandlayout", "bmp",      "codepage",   "datasetfilter", "filter",
                                           "gif",        "gridcolumns", "ini",      "jpeg",          "layout",
                                           "markup",     "png",      "prepared",   "stylesheet",    "variables",
                                           "workbook",   "xml"};
    std::vector<std::string> registered;
    for (const auto& [name, body] : FuzzTargets())
        registered.push_back(name);
    EXPECT_EQ(registered, readers);
    for (const auto& [name, body] : FuzzTargets()) {
        const std::filesystem::path folder = std::filesystem::path(ORV_SOURCE_DIR) / "tests/fuzz/corpus" / name;
        // In the order of their names, the same every time: a seed found only after another one
        // (a target that keeps state between runs) replays after it.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<Byte> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(file.string());
            RunFuzzBody(body, data.data(), data.size());
        }
        EXPECT_FALSE(files.empty()) << name;
    }
}
