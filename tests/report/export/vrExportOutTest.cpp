// The documents' byte buffer: ASCII runs told apart and bytes taken out.
#include "report/export/vrExportOut.h"

#include "report/export/vrExportFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A run of bytes between bytes above 0x7F is told ASCII by its own bytes alone, at every length to
// three runs of sixteen, with a byte above 0x7F first, in the middle or last.
TEST(vrExportOut, ARunOfBytesIsToldAsciiByItsOwnBytesAlone) {
    for (size_t n = 0; n <= 48; ++n) {
        std::string plain;
        for (size_t k = 0; k < n; ++k) plain += static_cast<char>('a' + (k * 7) % 26);
        std::vector<std::pair<std::string, bool>> runs = {{plain, true}};
        if (n > 0)
            for (const size_t at : {size_t{0}, n / 2, n - 1})
                for (const char high : {'\x80', '\xFF'}) {
                    std::string run = plain;
                    run[at] = high;
                    runs.emplace_back(run, false);
                }
        for (const auto& [run, ascii] : runs) {
            SCOPED_TRACE("length " + std::to_string(n) + ": " + run);
            const std::string kept = "\xFF\x80" + run + "\x80\xFF";
            EXPECT_EQ(vrAsciiBytes(kept.data() + 2, n), ascii);
        }
    }
}

TEST(vrExportOut, ErasedBytesMoveWhatFollows) {
    // Bytes taken out of the middle, at the start, at the end, and none.
    const struct {
        size_t At, Count;
        const char* Expected;
    } cases[] = {{1, 2, "ad"}, {0, 1, "bcd"}, {3, 1, "abc"}, {2, 0, "abcd"}, {0, 4, ""}};
    for (const auto& c : cases) {
        TvrExportBytes bytes;
        bytes.Put("abcd");
        bytes.Erase(c.At, c.Count);
        EXPECT_EQ(bytes.View(), c.Expected) << c.At << "," << c.Count;
    }
    // Find looks from the place given; what it finds can be taken out in turn.
    TvrExportBytes bytes;
    bytes.Put("x\\par\r\n\\cell y \\par\r\n\\cell");
    for (size_t p; (p = bytes.Find("\\par\r\n\\cell", 0)) != std::string_view::npos;) bytes.Erase(p, 6);
    EXPECT_EQ(bytes.View(), "x\\cell y \\cell");
    EXPECT_EQ(bytes.Find("y", 3), 7u);
    EXPECT_EQ(bytes.Find("x", 1), std::string_view::npos);
}
