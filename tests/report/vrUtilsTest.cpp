/*
 * Compares the report helpers for page lists, field splitting, number and colour texts, hex and
 * checksums, bracketed text, rectangles, file replacement and rounding with known answers, many of
 * them held in tables. ListLines and Range turn list contents and number runs into vectors, so
 * that a table row is checked with one comparison. Text positions passed in and out are one-based.
 * The decimal separator is shared state, which its test changes and puts back.
 */
#include "report/vrUtils.h"

#include "TempDir.h"
#include "report/vrRounding.h"
#include "rtl/Format.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::vector<String> ListLines(const TStrings& list) {
    std::vector<String> r;
    for (Integer i = 0; i < list.Count(); ++i)
        r.push_back(list.Strings(i));
    return r;
}

// Both ends are included, and a from above to gives an empty vector.
std::vector<String> Range(int from, int to) {
    std::vector<String> r;
    for (int i = from; i <= to; ++i)
        r.push_back(std::to_string(i));
    return r;
}

} // namespace

TEST(vrUtils, ParsePageListExpandsRangesUpToThePageCount) {
    struct TCase {
        const char* text;
        Integer pages;
        std::vector<String> list;
    };
    // An open range runs to the page count, so "5-" with 8 pages gives 5 to 8. Ranges are cut at
    // that count but single numbers are not: with 10 pages "8-12" stops at 10, while "15" stays.
    // Order and duplicates are kept, as "1-2147483647,3" with 4 pages shows by ending in a second
    // 3. A reversed range gives nothing.
    const TCase cases[] = {
        {"1,3,5-7", 10, {"1", "3", "5", "6", "7"}},
        {"5-", 8, Range(5, 8)},
        {"1-", 3, {"1", "2", "3"}},
        {"3-1", 10, {}},
        {"2, 4 - 5", 10, {"2", "4", "5"}},
        {"", 10, {}},
        {"   ", 10, {}},
        {"2,2", 10, {"2", "2"}},
        {"15", 10, {"15"}},
        {"8-12", 10, {"8", "9", "10"}},
        {"1-2000000000", 10, Range(1, 10)}, // clamped, not expanded
        {"1-2147483647,3", 4, {"1", "2", "3", "4", "3"}},
    };
    TStringList list;
    for (const TCase& c : cases) {
        // The leftover line is in no expected list, so the call has to clear the list before
        // filling it, also when the text is empty.
        list.Add("old");
        ParsePageList(c.text, list, c.pages);
        EXPECT_EQ(ListLines(list), c.list) << c.text;
    }
    // An empty field between commas, a range without a start and a number too large for a 32-bit
    // integer are errors, although a blank text as a whole is not.
    for (const char* bad : {"a", "1,,2", "1-x", "-5", "1,99999999999"})
        EXPECT_THROW(ParsePageList(bad, list, 10), EConvertError) << bad;
}

TEST(vrUtils, SplitTextToListKeepsInnerEmptyFieldsOnly) {
    // A separator at the end closes the last field without opening another, so "a," gives one
    // field, while ",a" gives an empty field first.
    const std::pair<const char*, std::vector<String>> cases[] = {
        {"a,,b", {"a", "", "b"}}, {"a,", {"a"}}, {",a", {"", "a"}}, {"", {}}, {"abc", {"abc"}},
    };
    TStringList list;
    for (const auto& [text, fields] : cases) {
        SplitTextToList(text, list, ',');
        EXPECT_EQ(ListLines(list), fields) << text;
    }
    // Position 3 is the first separator, so the field is empty and the position moves just past
    // it, to 4. The last field has no separator after it and leaves the position at length plus
    // one, here 8, which tells a caller's loop to stop.
    Integer pos = 3;
    String field;
    TakeNextField("ab;cd;e", pos, field, ';');
    EXPECT_EQ(field, "");
    EXPECT_EQ(pos, 4);
    TakeNextField("ab;cd;e", pos, field, ';');
    EXPECT_EQ(field, "cd");
    EXPECT_EQ(pos, 7);
    TakeNextField("ab;cd;e", pos, field, ';');
    EXPECT_EQ(field, "e");
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(SlashesToBackslashes("a/b/c"), "a\\b\\c");
    EXPECT_EQ(ReplaceCharacter("a-b-c", '-', '+'), "a+b+c");
}

TEST(vrUtils, StrToFloatLooseTakesCommaOrPointWithAnySeparator) {
    for (char sep : {'.', ','}) {
        TFormatSettings& fs = FormatSettings();
        const char saved = fs.DecimalSeparator;
        fs.DecimalSeparator = sep;
        EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatLoose("1,5")), 1.5);
        EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatLoose("1.5")), 1.5);
        EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatLoose("1 000,5")), 1000.5); // blanks removed
        EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatLoose(" -2 ")), -2.0);
        // A text with both marks is refused under either setting: no thousands grouping is
        // recognised, and IsFloatText has to agree with the conversion.
        EXPECT_THROW(StrToFloatLoose("1,000.5"), EConvertError);
        EXPECT_THROW(StrToFloatLoose("abc"), EConvertError);
        EXPECT_TRUE(IsFloatText("0,25"));
        EXPECT_FALSE(IsFloatText("1,000.5"));
        EXPECT_FALSE(IsFloatText(""));
        // The settings object outlives this test, so a separator left changed would alter number
        // texts made later in the same process.
        fs.DecimalSeparator = saved;
    }
}

TEST(vrUtils, NumberDisplayForms) {
    EXPECT_EQ(FloatToDisplayStr(2), "2");
    EXPECT_EQ(FloatToDisplayStr(2.5), "2.50");
    // The value -0.125 is exact in binary, a true tie at two decimals, and goes away from zero to
    // -0.13. In the same way 2.5 without decimals gives 3 below, where rounding to even would give
    // 2.
    EXPECT_EQ(FloatToDisplayStr(-0.125), "-0.13");
    EXPECT_EQ(FloatToDisplayStr(21), "21");
    EXPECT_EQ(FormatFloatFixed(2, ',', 1234.5), "1234,50");
    EXPECT_EQ(FormatFloatFixed(0, '.', 2.5), "3");
    EXPECT_EQ(FormatFloatFixed(3, '.', -1), "-1.000");
    EXPECT_EQ(ColorToHTMLColor(0x0000FF), "#FF0000");
    // TColor keeps red in its lowest byte, while the HTML form puts red first, so 0x123456 comes
    // out as 56, 34, 12.
    EXPECT_EQ(ColorToHTMLColor(0x123456), "#563412");
    // System colours are resolved first: the window colour is white, the button face its grey.
    EXPECT_EQ(ColorToHTMLColor(clWindow), "#FFFFFF");
    const unsigned face = static_cast<unsigned>(ColorToRGB(clBtnFace));
    EXPECT_EQ(ColorToHTMLColor(clBtnFace),
              Format("#%.2X%.2X%.2X", {face & 0xFF, (face >> 8) & 0xFF, face >> 16}));
    EXPECT_NE(ColorToHTMLColor(clBtnFace), "#0F0000");
}

TEST(vrUtils, StreamsAsHexAndChecksum) {
    TMemoryStream m;
    const Byte bytes[] = {0x00, 0x0A, 0xFF, 0x7F};
    m.WriteBuffer(bytes, 4);
    EXPECT_EQ(StreamToHex(m), "000AFF7F");

    TMemoryStream back;
    HexToStream("000aFF7F", back);
    EXPECT_EQ(back.Bytes(), std::vector<Byte>(bytes, bytes + 4));
    // A damaged digit is an error, not a silent end that loses the tail.
    for (const char* damaged : {"0AFFzz12", "0AFF1z", "g0", "0A FF"}) {
        // The good pairs before the damaged digit must not reach the target either: "0AFFzz12"
        // starts with two valid bytes, yet the size stays 0.
        TMemoryStream partial;
        EXPECT_THROW(HexToStream(damaged, partial), EConvertError) << damaged;
        EXPECT_EQ(partial.Size(), 0) << damaged;
    }
    TMemoryStream odd;
    // A single digit left at the end is dropped without an error, so three digits yield one byte.
    HexToStream("ABC", odd);
    EXPECT_EQ(odd.Bytes(), std::vector<Byte>{0xAB});

    TStringStream s("123456789");
    // The position is moved to the middle first, to show that the checksum covers the whole stream
    // from its start and then puts the caller's position back. The expected value is the
    // well-known CRC-32 check value for the digits 1 to 9.
    s.SetPosition(4);
    EXPECT_EQ(StreamChecksum(s), 0xCBF43926u);
    EXPECT_EQ(s.Position(), 4);
    TStringStream empty;
    EXPECT_EQ(StreamChecksum(empty), 0u);
}

TEST(vrUtils, ExtractBracketedTextBalancesPairsAndSkipsQuotes) {
    struct TCase {
        const char* text;
        const char* open;
        const char* close;
        Integer start;
        const char* inner;
        Integer startAfter, endPos;
    };
    // The end position is the last character of the closing bracket: 5 in "<%a%>", where that
    // bracket takes two characters. Brackets inside single or double quotes do not count towards
    // the nesting. Positions count bytes, so the three-byte character puts the closing bracket at
    // 6. Without an opening bracket at the start position the inner text is empty and the end
    // equals the start.
    const TCase cases[] = {
        {"[a[b]c]", "[", "]", 1, "a[b]c", 1, 7},
        {"['x]']", "[", "]", 1, "'x]'", 1, 6},
        {"x[\"a]\" + 'b']y", "[", "]", 2, "\"a]\" + 'b'", 2, 13},
        {"x[\xE4\xB8\xAD]y", "[", "]", 2, "\xE4\xB8\xAD", 2, 6}, // 中 between the brackets
        {"<%a%>", "<%", "%>", 1, "a", 1, 5},
        {"[open", "[", "]", 1, "open", 1, 5}, // no closing bracket: to the end, endPos stays inside
        {"a[b]", "[", "]", 1, "", 1, 1},      // not at an opening bracket
        {"]x[y]", "[", "]", 1, "", 1, 1},     // a closing bracket there starts nothing either
        {"", "[", "]", 1, "", 1, 1},
    };
    for (const TCase& c : cases) {
        // The outputs start with wrong values, so a path that forgets to set one of them fails the
        // comparison.
        String inner = "junk";
        Integer start = c.start, end = -1;
        ExtractBracketedText(c.text, c.open, c.close, inner, end, start);
        EXPECT_EQ(inner, c.inner) << c.text;
        EXPECT_EQ(start, c.startAfter) << c.text;
        EXPECT_EQ(end, c.endPos) << c.text;
    }
    WideString inner;
    Integer start = 2, end = 0;
    // The wide form counts UTF-16 units, so the Chinese character takes one position and the outer
    // closing bracket is at 7.
    ExtractBracketedTextW(u"x[\u4E2D[y]]z", u"[", u"]", inner, end, start);
    EXPECT_EQ(inner, u"\u4E2D[y]");
    EXPECT_EQ(end, 7);
}

TEST(vrUtils, RectAreasOverlapBeyondTheTolerance) {
    // The second area starts 0.00005 before the first one ends. So small an overlap counts as
    // touching, which keeps rounding noise in coordinates from joining neighbours.
    TvrRectArea a(0, 0, 10, 10), b(9.99995L, 0, 20, 10), c(5, 8, 15, 20);
    EXPECT_FALSE(a.OverlapsHorizontally(b));
    EXPECT_TRUE(a.OverlapsHorizontally(c));
    EXPECT_TRUE(a.OverlapsVertically(c));
    EXPECT_FALSE(a.OverlapsVertically(TvrRectArea(0, 10, 5, 12)));
    EXPECT_EQ(a.HorizontalIntersection(b), nullptr);
    // The result runs from the larger left edge, 5, to the smaller right edge, 10. It describes a
    // horizontal span alone, so its vertical edges stay 0.
    auto i = a.HorizontalIntersection(c);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->X, 5);
    EXPECT_EQ(i->X1, 10);
    EXPECT_EQ(i->Y, 0);
    EXPECT_EQ(i->Y1, 0);
    const TvrFloatRect r = MakeFloatRect(1, 2, 3, 4);
    EXPECT_EQ(r.Bottom, 4);
    EXPECT_EQ(MakeFloatPoint(5, 6).Y, 6);
}

TEST(vrUtils, TemporaryFilesAndSafeReplacement) {
    TempDir dir;
    const String temp = GetTempFileInFolder(dir.Path());
    EXPECT_EQ(ExtractFileName(temp).substr(0, 2), "fr");
    EXPECT_EQ(ExtractFileExt(temp), ".tmp");
    // A size of 0 shows that the file has been created and not merely named, so the name is
    // already taken in the folder.
    EXPECT_EQ(FileSize(temp), 0);
    EXPECT_EQ(GetModulePath(), ProgramFolder());
    EXPECT_FALSE(GetProgramFileName().empty());

    const String file = dir.File("out.txt");
    TempDir::WriteAll(file, "old");
    ::chmod(file.c_str(), 0640);
    WriteFileReplacing(file, [](TStream& s) { s.WriteBuffer("new", 3); });
    EXPECT_EQ(TempDir::ReadAll(file), "new");
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the old file's permissions are kept

    // The writer fails after seven bytes have been written. Its own exception must reach the
    // caller, and the target must still hold the earlier contents, so new data may not go into the
    // target before the writer has finished.
    EXPECT_THROW(WriteFileReplacing(file,
                                    [](TStream& s) {
                                        s.WriteBuffer("partial", 7);
                                        throw EWriteError("disk full");
                                    }),
                 EWriteError);
    EXPECT_EQ(TempDir::ReadAll(file), "new");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 2u); // out.txt and the fr*.tmp made above, no leftover
}

// Positions round as std::lround does, halves away from zero, around every kind of value.
TEST(vrUtils, RoundHalfAwayAsTheLibraryRounds) {
    const Extended tiny = std::numeric_limits<Extended>::epsilon();
    // The values beside 0.5 are its direct neighbours: Extended numbers lie epsilon / 4 apart just
    // below 0.5 and epsilon / 2 apart above it. They catch rounding done by adding 0.5 and cutting
    // off, because 0.5 - epsilon / 4 plus 0.5 is itself rounded up to 1, where the right answer is
    // 0.
    const Extended values[] = {0.0L, -0.0L, 0.5L, -0.5L, 1.5L, -1.5L, 2.5L, -2.5L, 0.49999999999999999L,
                               0.5L - tiny / 4, 0.5L + tiny / 2, -0.5L - tiny / 2, 2.5L - tiny, 2.5L + tiny * 2,
                               123.4L, -123.6L, 1e9L + 0.5L, -1e9L - 0.5L, 4503599627370496.5L, 9.3e18L,
                               -9.3e18L, 1e30L, -1e30L, std::numeric_limits<Extended>::infinity(),
                               std::numeric_limits<Extended>::quiet_NaN(), 1.0L / 3, -2.0L / 3, 0.1L * 5};
    for (const Extended v : values) {
        SCOPED_TRACE(static_cast<double>(v));
        EXPECT_EQ(vrRoundHalfAway(v), static_cast<int>(std::lround(v)));
        // The result of llrint is unspecified once the value does not fit 64 bits, so the
        // half-even function is compared below 9e18 only. The comparison is false for NaN, which
        // is thereby left out too.
        if (std::fabs(v) < 9e18L) {
            EXPECT_EQ(vrRoundHalfEven(v), std::llrint(v));
        }
    }
}
