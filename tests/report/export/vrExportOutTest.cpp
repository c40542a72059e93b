// The documents' byte buffer: lines narrowed eight units at a time and pieces copied whole.
#include "report/export/vrExportOut.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The markup writers' two sets: the web page's (nothing below) and the spreadsheet's (controls
// and DEL refused too).
TvrNarrowed NarrowedAsPage(char* out, const WideString& line) {
    return vrNarrowLine<0, u'&', u'"', u'\r', u'\n', u'<', u'>'>(out, line);
}
TvrNarrowed NarrowedAsSheet(char* out, const WideString& line) {
    return vrNarrowLine<0x20, u'&', u'<', u'>', u'"', 0x7F>(out, line);
}

struct TNarrowCase {
    WideString Line;
    TvrNarrowed Page, Sheet;
};

// The kinds of the line and, unless Wide, its bytes written whole.
void ExpectNarrowed(const WideString& line, TvrNarrowed page, TvrNarrowed sheet, const std::string& trace) {
    for (const bool asPage : {true, false}) {
        std::vector<char> out(line.size() + 8, '\x7F');
        const TvrNarrowed kind = asPage ? NarrowedAsPage(out.data(), line) : NarrowedAsSheet(out.data(), line);
        EXPECT_EQ(kind, asPage ? page : sheet) << trace << (asPage ? " page" : " sheet");
        if (kind == TvrNarrowed::Wide) continue;
        for (size_t k = 0; k < line.size(); ++k)
            EXPECT_EQ(out[k], static_cast<char>(line[k])) << trace << " at " << k;
    }
}

} // namespace

TEST(vrExportOut, LinesNarrowedAndToldApartAtEveryLengthAndPlace) {
    using enum TvrNarrowed;
    // Every length to three pieces of eight, with the odd unit first, in the middle and last (the
    // last piece of a long line overlaps the one before it).
    for (size_t n = 0; n <= 24; ++n) {
        const WideString plain(n, u'7');
        ExpectNarrowed(plain, Plain, Plain, "plain " + std::to_string(n));
        for (const size_t at : {size_t{0}, n / 2, n - 1}) {
            if (n == 0) break;
            const std::string where = std::to_string(n) + " at " + std::to_string(at);
            const auto with = [&](char16_t u) {
                WideString line = plain;
                line[at] = u;
                return line;
            };
            ExpectNarrowed(with(u'&'), Refused, Refused, "ampersand " + where);
            ExpectNarrowed(with(u'\n'), Refused, Refused, "line feed " + where);
            ExpectNarrowed(with(u'\t'), Plain, Refused, "tab " + where);
            ExpectNarrowed(with(0x7F), Plain, Refused, "delete " + where);
            ExpectNarrowed(with(u'房'), Wide, Wide, "wide " + where);
            ExpectNarrowed(with(0x80), Wide, Wide, "U+0080 " + where);
            ExpectNarrowed(with(0xFF41), Wide, Wide, "U+FF41 " + where);
        }
    }
    const TNarrowCase cases[] = {
        {u"", Plain, Plain},
        {u" 1,234.50 ", Plain, Plain},
        {u"a<b", Refused, Refused},
        {u"\"q\"", Refused, Refused},
        {u"x\r", Refused, Refused},
        {u"A", Plain, Plain},
        {u"AAAAAAAA", Plain, Plain},
        {u"a&房", Wide, Wide},
    };
    for (const auto& c : cases) ExpectNarrowed(c.Line, c.Page, c.Sheet, std::string(c.Line.begin(), c.Line.end()));
}

// A line shortened in place keeps its old units past its end: they count for nothing.
TEST(vrExportOut, UnitsPastAShortenedLineCountForNothing) {
    for (const WideString& old : {WideString(u"12&<\r房\"\x7F"), WideString(u"1234567&<\r房\"\x7F\x01")}) {
        for (size_t n = 0; n < 8; ++n) {
            WideString line = old;
            for (size_t k = 0; k < n; ++k) line[k] = u'5';
            line.resize(n);
            ExpectNarrowed(line, TvrNarrowed::Plain, TvrNarrowed::Plain, "shortened to " + std::to_string(n));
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
