// The sanitized test programs run with allocator settings that touch fewer fresh pages than
// AddressSanitizer's defaults (ORV_SANITIZER_ENVIRONMENT in cmake/Sanitizers.cmake: a smaller
// quarantine of freed blocks among them). Under those settings the library code of which such a
// program holds an instrumented copy (here the code page conversion, platform/rtl/CodePage.cpp,
// called from this uninstrumented test) must still stop the program at a write into a block it
// has just freed, and at a write one byte past a block's end, in a small block and in one large
// enough to lie partly in huge pages (tests/SanitizedHeap.cpp).
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

TEST(SanitizedLibraryCode, AWriteIntoAFreedBlockOrPastABlockStopsTheProgram) {
    // The program runs threads of its own by now: each faulty write runs in the program started
    // anew rather than in a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* fault;
        size_t room; // bytes of the block written into
        size_t at;   // where in it the write starts
        bool freed;  // freed before the write
        const char* report;
    } cases[] = {
        {"into a block just freed", 64, 0, true, "heap-use-after-free.*WRITE of size 1"},
        {"one byte past the end", 2, 0, false, "heap-buffer-overflow.*WRITE of size 1"},
        {"into a large block just freed", size_t{4} << 20, 0, true, "heap-use-after-free.*WRITE of size 1"},
        {"one byte past the end of a large block", size_t{4} << 20, (size_t{4} << 20) - 2, false,
         "heap-buffer-overflow.*WRITE of size 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const auto write = [&c] {
            std::unique_ptr<char[]> owner(new char[c.room]);
            char* block = owner.get();
            if (c.freed) owner.reset();
            // Three ASCII characters: a byte each.
            WideToUtf8Into(block + c.at, u"abc");
        };
        EXPECT_DEATH(write(), c.report);
    }
}
