// The documents' byte buffer: lines narrowed eight units at a time and pieces copied whole.
#include "report/export/vrExportOut.h"

#include "report/export/vrExportFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The kind of the line and, unless Wide, its bytes written whole.
void ExpectNarrowed(const WideString& line, TvrNarrowed expected, const std::string& trace) {
    std::vector<char> out(line.size() + 8, '\x01');
    const TvrNarrowed kind = vrNarrowLine(out.data(), line);
    EXPECT_EQ(kind, expected) << trace;
    if (kind == TvrNarrowed::Wide) return;
    for (size_t k = 0; k < line.size(); ++k) EXPECT_EQ(out[k], static_cast<char>(line[k])) << trace << " at " << k;
}

} // namespace

TEST(vrExportOut, LinesNarrowedAndToldApartAtEveryLengthAndPlace) {
    using enum TvrNarrowed;
    // Every length to three pieces of eight, with the odd unit first, in the middle and last (the
    // last piece of a long line overlaps the one before it).
    const struct {
        char16_t Unit;
        TvrNarrowed Kind;
    } odd[] = {
        {u'&', Marked}, {u'"', Marked}, {u'<', Marked}, {u'>', Marked}, {u'\r', Marked}, {u'\n', Marked},
        {u'\t', Marked}, {0x01, Marked}, {0x1F, Marked}, {0x7F, Marked},
        // Next to the marked ones, and one bit off them.
        {u' ', Plain}, {u'!', Plain}, {u'$', Plain}, {u'\'', Plain}, {u'=', Plain}, {u'?', Plain}, {u'~', Plain},
        {0x80, Wide}, {0xA0, Wide}, {0x0126, Wide}, {0x013E, Wide}, {u'房', Wide}, {0xFF41, Wide}, {0xD83D, Wide},
    };
    for (size_t n = 0; n <= 24; ++n) {
        const WideString plain(n, u'7');
        ExpectNarrowed(plain, Plain, "plain " + std::to_string(n));
        if (n == 0) continue;
        for (const size_t at : {size_t{0}, n / 2, n - 1})
            for (const auto& o : odd) {
                WideString line = plain;
                line[at] = o.Unit;
                ExpectNarrowed(line, o.Kind,
                               "unit " + std::to_string(o.Unit) + ", " + std::to_string(n) + " at " + std::to_string(at));
            }
    }
    // A marked unit and a wide one: wide.
    ExpectNarrowed(u"a&房", Wide, "a&房");
    ExpectNarrowed(u"房房房房房房房房<", Wide, "nine");
}

// A line shortened in place keeps its old units past its end: they count for nothing.
TEST(vrExportOut, UnitsPastAShortenedLineCountForNothing) {
    for (const WideString& old : {WideString(u"12&<\r房\"\x7F"), WideString(u"1234567&<\r房\"\x7F\x01")}) {
        for (size_t n = 0; n < 8; ++n) {
            WideString line = old;
            for (size_t k = 0; k < n; ++k) line[k] = u'5';
            line.resize(n);
            ExpectNarrowed(line, TvrNarrowed::Plain, "shortened to " + std::to_string(n));
        }
    }
}

// A run of bytes between bytes above 0x7F is told ASCII and copied by its own bytes alone, at every
// length to three runs of sixteen, with a byte above 0x7F first, in the middle or last; the copy
// leaves the bytes around it as they were.
TEST(vrExportOut, ARunOfBytesIsToldAsciiAndCopiedByItsOwnBytesAlone) {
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
            std::string to(n + 4, '#');
            vrCopyBytes(to.data() + 2, kept.data() + 2, n);
            EXPECT_EQ(to, "##" + run + "##");
        }
    }
}

TEST(vrExportOut, PiecesAreWrittenWithTheirOwnBytesOnly) {
    TvrExportPiece<16> piece;
    EXPECT_TRUE(piece.Assign("<td>"));
    TvrExportBytes bytes;
    bytes.Put("a");
    bytes.Put(piece);
    bytes.Put(piece);
    bytes.Put("b");
    EXPECT_EQ(std::string_view(bytes.Data(), bytes.Size()), "a<td><td>b");
    // Exactly the room fits; more is refused and leaves the piece empty.
    EXPECT_TRUE(piece.Assign("0123456789abcdef"));
    EXPECT_EQ(piece.View(), "0123456789abcdef");
    EXPECT_FALSE(piece.Assign("0123456789abcdefg"));
    EXPECT_EQ(piece.Size(), 0u);
}

TEST(vrExportOut, ReplacedBytesMoveWhatFollows) {
    // A longer, a shorter and an equally long piece in place of the middle, and one at the end.
    const struct {
        size_t At, Count;
        const char* With;
        const char* Expected;
    } cases[] = {
        {1, 2, "wxyz", "awxyzd"},
        {1, 2, "w", "awd"},
        {1, 2, "wx", "awxd"},
        {4, 0, "e", "abcde"},
        {0, 4, "", ""},
    };
    for (const auto& c : cases) {
        TvrExportBytes bytes;
        bytes.Put("abcd");
        bytes.Replace(c.At, c.Count, c.With);
        EXPECT_EQ(std::string_view(bytes.Data(), bytes.Size()), c.Expected) << c.With;
    }
    // Room grown while replacing keeps the bytes.
    TvrExportBytes bytes;
    bytes.Put("ab");
    const std::string longer(1000, 'x');
    bytes.Replace(1, 0, longer);
    EXPECT_EQ(std::string_view(bytes.Data(), bytes.Size()), "a" + longer + "b");
}

