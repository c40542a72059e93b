// The GIF picture's reading and writing rules, on small files built byte by byte.
#include "controls/KxGIF.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Builds a GIF file block by block.
class GifBuilder {
public:
    // Index i of the global table has the colour (10i, 20i, 30i), cut to a byte, so tests can tell
    // from a colour which index was used: index 1 is (10, 20, 30). With zero global bits no table
    // is written.
    explicit GifBuilder(const char* head = "GIF89a", Integer width = 2, Integer height = 2,
                        Integer globalBits = 1, Byte background = 0) {
        // Exactly six characters are copied, without the closing zero, so the text must have at
        // least six.
        Bytes.assign(head, head + 6);
        Word(width);
        Word(height);
        if (globalBits > 0) {
            // The top bit announces the table and the low three bits hold its size less one: 2
            // bits give 0x81 and 1 << 2 = 4 entries.
            Bytes.push_back(static_cast<Byte>(0x80 | (globalBits - 1)));
            Bytes.push_back(background);
            Bytes.push_back(0);
            for (Integer i = 0; i < (1 << globalBits); ++i)
                Bytes.insert(Bytes.end(), {Byte(i * 10), Byte(i * 20), Byte(i * 30)});
        } else {
            // The three bytes after the screen size are there even without a table. Leaving them
            // out would shift all blocks that follow.
            Bytes.insert(Bytes.end(), {0, background, 0});
        }
    }
    // Low byte first, as GIF stores its numbers: 300 becomes 0x2C, 0x01. Values must lie in 0 to
    // 65535, as higher bits are dropped.
    GifBuilder& Word(Integer v) {
        Bytes.push_back(static_cast<Byte>(v & 0xFF));
        Bytes.push_back(static_cast<Byte>(v >> 8));
        return *this;
    }
    GifBuilder& Raw(std::initializer_list<Byte> b) {
        Bytes.insert(Bytes.end(), b);
        return *this;
    }
    // The text goes into a single sub-block whose length is one byte, so it may have at most 255
    // characters.
    GifBuilder& Comment(const std::string& text) {
        Raw({'!', 0xFE, static_cast<Byte>(text.size())});
        Bytes.insert(Bytes.end(), text.begin(), text.end());
        return Raw({0});
    }
    // The delay is in hundredths of a second. Bit 0 of the flags says that the index names a
    // transparent colour, and bits 2 to 4 hold the disposal code.
    GifBuilder& Control(Byte flags, Integer delay, Byte index) {
        Raw({'!', 0xF9, 4, flags});
        Word(delay);
        return Raw({index, 0});
    }
    // The identifier's length byte follows the text given instead of the usual 11, which lets
    // tests write identifiers that are too short or too long.
    GifBuilder& Application(const std::string& id, std::initializer_list<Byte> block) {
        Raw({'!', 0xFF, static_cast<Byte>(id.size())});
        Bytes.insert(Bytes.end(), id.begin(), id.end());
        Bytes.push_back(static_cast<Byte>(block.size()));
        Bytes.insert(Bytes.end(), block);
        return Raw({0});
    }
    // An image of width × height pixels all of value `pixel` (code size 2 for 0 and 1, else 4).
    GifBuilder& Image(Integer width, Integer height, Byte flags = 0, Byte pixel = 1) {
        Raw({','});
        Word(0).Word(0).Word(width).Word(height);
        Bytes.push_back(flags);
        // With the top flag bit set, a local table of 2 << (flags & 7) entries follows, so 0x81
        // means 4. Its colours begin with 200 and so differ from the global table's first entries.
        if (flags & 0x80)
            for (Integer i = 0; i < (2 << (flags & 7)); ++i)
                Bytes.insert(Bytes.end(), {Byte(200), Byte(i), Byte(0)});
        std::vector<Byte> data;
        // A zero size goes into the descriptor as it is, but the pixels are encoded as if it were
        // 2, so that there is image data to read. Pixel values must fit in 4 bits.
        const Integer w = width > 0 ? width : 2, h = height > 0 ? height : 2, bits = pixel > 1 ? 4 : 1;
        TLzwImageHeader header{w, h, bits};
        TDibBitmap one(w, h, bits);
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x)
                one.SetPixelIndex(x, y, pixel);
        // The rows are encoded in plain order whatever the flags say, so setting the interlace
        // flag here would make the reader place them differently.
        EncodeLzwImage(data, header, false, nullptr, one.Bits().data());
        Bytes.insert(Bytes.end(), data.begin(), data.end());
        return *this;
    }
    // A frame at (left, top) whose encoded data is given (code size byte, sub-blocks, terminator).
    GifBuilder& Frame(Integer left, Integer top, Integer width, Integer height, Byte flags,
                      const std::vector<Byte>& encoded) {
        Raw({','});
        Word(left).Word(top).Word(width).Word(height);
        // No colour table is written after the flags. If the flags announce one, the encoded bytes
        // must begin with it. An interlace flag must likewise match the row order of the data.
        Bytes.push_back(flags);
        Bytes.insert(Bytes.end(), encoded.begin(), encoded.end());
        return *this;
    }
    GifBuilder& Trailer() { return Raw({';'}); }
    // Open to the tests, which read it off a temporary builder inside one expression or append
    // bytes of their own. A file without a trailer is made by not calling for one.
    std::vector<Byte> Bytes;
};

// A load that fails raises out of here. The picture must be kept in a variable while its frames or
// bitmaps are used by reference.
std::unique_ptr<TGIFImage> Load(const std::vector<Byte>& bytes) {
    auto gif = std::make_unique<TGIFImage>();
    gif->LoadFromBytes(bytes);
    return gif;
}

// Only exceptions of the library's base class become text. Any other kind passes through and fails
// the calling test.
std::string ErrorOf(const std::vector<Byte>& bytes) {
    try {
        TGIFImage gif;
        gif.LoadFromBytes(bytes);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

// Sub-block sizes of the comment extensions of a file.
std::vector<Integer> FindBlockAfter(const std::vector<Byte>& file, std::initializer_list<Byte> marker) {
    std::vector<Byte> m(marker);
    // Only the first match is followed, and at least one byte must come after the marker. No match
    // gives an empty list, the same as a block without data.
    for (std::size_t i = 0; i + m.size() < file.size(); ++i) {
        if (!std::equal(m.begin(), m.end(), file.begin() + i)) continue;
        std::vector<Integer> sizes;
        // Each step jumps over a size byte and the bytes it counts, ending at the zero terminator
        // or at the end of the file. A comment of 300 characters therefore yields 255 and 45.
        for (std::size_t p = i + m.size(); p < file.size() && file[p] != 0; p += file[p] + 1)
            sizes.push_back(file[p]);
        return sizes;
    }
    return {};
}

// Searches the whole file, image data included, so the text should be long enough not to turn up
// there by chance.
bool Contains(const std::vector<Byte>& file, const std::string& text) {
    return std::search(file.begin(), file.end(), text.begin(), text.end()) != file.end();
}

} // namespace

TEST(GifRead, SignatureAndVersionIgnoreCaseAndOthersAreRefused) {
    EXPECT_EQ(Load(GifBuilder("gif89A").Image(2, 2).Trailer().Bytes)->GifVersion, ver89a);
    EXPECT_EQ(Load(GifBuilder("GIF87a").Image(2, 2).Trailer().Bytes)->GifVersion, ver87a);
    EXPECT_EQ(ErrorOf(GifBuilder("GIF90a").Image(2, 2).Trailer().Bytes), "Unknown GIF version");
    EXPECT_EQ(ErrorOf(GifBuilder("PNG89a").Trailer().Bytes), "Unknown GIF version");
    // Two bytes are fewer than a signature needs. They must give the same error, not a read past
    // the end.
    EXPECT_EQ(ErrorOf({'G', 'I'}), "Unknown GIF version");
}

TEST(GifRead, BackgroundIndexOutsideTheTableLeavesNoBackdrop) {
    // Two global bits make 4 entries, so background index 7 has no colour to name. The file still
    // loads.
    EXPECT_EQ(Load(GifBuilder("GIF89a", 2, 2, 2, 7).Image(2, 2).Trailer().Bytes)->BackdropColor, kxColorNone);
    EXPECT_EQ(Load(GifBuilder("GIF89a", 2, 2, 2, 1).Image(2, 2).Trailer().Bytes)->BackdropColor,
              KxRGB(10, 20, 30));
}

TEST(GifRead, ZeroBytesAreSkippedAndAMissingTrailerKeepsCompleteFrames) {
    GifBuilder b;
    // The zeros stand before and between blocks, and the data ends right after the second frame's
    // terminator. That frame is complete, so a missing trailer must not mark it as damaged.
    b.Raw({0, 0}).Image(2, 2).Raw({0, 0, 0}).Image(2, 2);
    auto gif = Load(b.Bytes);
    EXPECT_EQ(gif->FrameCount(), 2);
    EXPECT_FALSE(gif->FrameAt(1)->DamagedData);
}

TEST(GifRead, LoopCountIsCappedAndNeedsTheExactIdentifier) {
    // The count is stored low byte first: 0x50, 0xC3 is 50000, which is cut to 30000. The 1 before
    // it marks the sub-block that carries the loop count.
    auto gif = Load(GifBuilder().Application("NETSCAPE2.0", {1, 0x50, 0xC3}).Image(2, 2).Trailer().Bytes);
    EXPECT_TRUE(gif->LoopAnimation);
    EXPECT_EQ(gif->LoopCount, 30000);
    EXPECT_TRUE(Load(GifBuilder().Application("ANIMEXTS1.0", {1, 4, 0}).Image(2, 2).Bytes)->LoopAnimation);
    // A shorter or longer identifier is another application block, skipped by its sizes.
    for (const char* id : {"NETSCAPE2.", "NETSCAPE2.0X", "XMP DataXMP"}) {
        auto other = Load(GifBuilder().Application(id, {1, 4, 0}).Image(2, 2).Trailer().Bytes);
        EXPECT_FALSE(other->LoopAnimation) << id;
        EXPECT_EQ(other->FrameCount(), 1) << id;
    }
    // An application block whose data holds introducer bytes is skipped by its sizes too.
    auto xmp =
        Load(GifBuilder().Application("XMP DataXMP", {',', '!', ';', 0xFF, 1}).Image(2, 2).Trailer().Bytes);
    // A reader that searched for the next introducer would take the comma inside the data for a
    // frame, or the semicolon for the end of the file.
    EXPECT_EQ(xmp->FrameCount(), 1);
}

TEST(GifRead, CommentsBeforeTheTrailerBecomeRemarksAndFrameCommentsStay) {
    auto gif =
        Load(GifBuilder().Comment("on frame").Image(2, 2).Comment("one").Comment("two").Trailer().Bytes);
    ASSERT_NE(gif->FrameAt(0)->CommentList(false), nullptr);
    EXPECT_EQ(gif->FrameAt(0)->CommentList(false)->at(0), "on frame");
    // The comment ahead of the frame stays with the frame. Those with no frame after them go to
    // the picture, and two separate blocks are kept apart by an entry of their own holding blank
    // lines.
    EXPECT_EQ(gif->GifData->Remarks, (std::vector<String>{"one", "\r\n\r\n", "two"}));
}

TEST(GifRead, UnknownExtensionLabelIsReportedInHex) {
    // 0x2C is also the byte that introduces a frame. After an exclamation mark it must be read as
    // a label, not as the start of an image.
    EXPECT_EQ(ErrorOf(GifBuilder().Raw({'!', 0x2C, 0}).Image(2, 2).Bytes),
              "Unrecognized extension block: 2C");
    EXPECT_EQ(ErrorOf(GifBuilder().Raw({'!', 0x0a, 0}).Bytes), "Unrecognized extension block: 0A");
}

TEST(GifRead, StrayBytesAfterARemarkAreAStreamReadError) {
    // The same stray byte has two outcomes, decided by the block read before it: an error after a
    // remark, a quiet end of file after a frame, even with a frame introducer behind it.
    EXPECT_EQ(ErrorOf(GifBuilder().Image(2, 2).Comment("x").Raw({'#', 1}).Bytes), "Stream read error");
    // After a frame a stray byte simply ends the file.
    EXPECT_EQ(Load(GifBuilder().Image(2, 2).Raw({'#', ','}).Bytes)->FrameCount(), 1);
}

TEST(GifRead, ControlExtensionGivesDelayTransparencyAndDisposal) {
    // Flags 0x09 have bit 0 set for transparency, and (0x09 >> 2) & 7 = 2 is the disposal code.
    // The key colour is entry 1 of the global table, as the frame has none of its own.
    auto gif = Load(GifBuilder().Control(0x09, 7, 1).Image(2, 2).Trailer().Bytes);
    TGIFFrame& frame = *gif->FrameAt(0);
    EXPECT_EQ(frame.DelayMs, 70);
    EXPECT_EQ(frame.KeyColor, KxRGB(10, 20, 30));
    EXPECT_EQ(frame.DisposalCode, 2);
    // Delays keep their full range: 65535 hundredths are 655350 ms.
    EXPECT_EQ(Load(GifBuilder().Control(0, 65535, 0).Image(2, 2).Bytes)->FrameAt(0)->DelayMs, 655350);
}

TEST(GifRead, ZeroSizedDescriptorTakesTheLogicalScreen) {
    // The data holds only the builder's 2 by 2 pixels for a screen of 3 by 2, so the test looks at
    // sizes and not at pixels.
    auto gif = Load(GifBuilder("GIF89a", 3, 2).Image(0, 0).Trailer().Bytes);
    EXPECT_EQ(gif->FrameAt(0)->Item().Width, 3);
    EXPECT_EQ(gif->FrameAt(0)->Item().Height, 2);
    EXPECT_EQ(gif->GetWidth(), 3);
}

TEST(GifRead, FrameWithoutAnyColourTableUsesADefaultPaletteOfTheCodeSize) {
    auto gif = Load(GifBuilder("GIF89a", 2, 2, 0).Image(2, 2, 0, 3).Trailer().Bytes);
    TGIFFrame& frame = *gif->FrameAt(0);
    EXPECT_EQ(frame.Item().FramePalette.Count, 16); // code size 4
    const TDibBitmap& bmp = frame.FrameBitmap();
    EXPECT_EQ(bmp.PixelIndex(1, 1), 3);
    // Sixteen greys from 0 to 255 lie 17 apart, so index 3 is 3 * 17 = 51.
    EXPECT_EQ(bmp.Pixel(1, 1), KxRGB(51, 51, 51));
    EXPECT_FALSE(frame.DamagedData);
}

TEST(GifRead, TruncatedFrameKeepsItsDecodedRowsAndIsMarkedDamaged) {
    TDibBitmap source(64, 64, 8);
    for (Integer y = 0; y < 64; ++y)
        for (Integer x = 0; x < 64; ++x)
            source.SetPixelIndex(x, y, (x * 7 + y * 13) & 0xFF);
    TGIFImage gif;
    gif.Assign(source);
    std::vector<Byte> file = gif.SaveToBytes();
    // The cut is taken from the whole file, header and palette included. Only the first 16 of 64
    // rows are compared below, since the row where the data breaks off depends on how well the
    // pattern packs.
    file.resize(file.size() * 3 / 4);
    auto back = Load(file);
    ASSERT_EQ(back->FrameCount(), 1);
    TGIFFrame& frame = *back->FrameAt(0);
    EXPECT_TRUE(frame.DamagedData);
    const TDibBitmap& bmp = frame.FrameBitmap();
    for (Integer y = 0; y < 16; ++y)
        for (Integer x = 0; x < 64; ++x)
            ASSERT_EQ(bmp.PixelIndex(x, y), source.PixelIndex(x, y));
}

TEST(GifRead, ImagesBeyondTheSizeCapRaiseAClearError) {
    GifBuilder b("GIF89a", 0xFFFF, 0xFFFF);
    // The data is a valid tiny stream: 0x4C, 0x01 holds the 3-bit codes 4, 1 and 5, that is clear,
    // one pixel and end. The stated size of over four thousand million pixels is thus what must be
    // refused. The screen is as large as the frame, so limiting the frame to the screen does not
    // shrink it.
    b.Raw({','}).Word(0).Word(0).Word(0xFFFF).Word(0xFFFF).Raw({0, 2, 2, 0x4C, 0x01, 0, ';'});
    try {
        // The frame's bitmap is not asked for, so the error has to come from the load itself.
        Load(b.Bytes);
        FAIL() << "no error";
    } catch (const EKxInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Image too large to hold in memory");
    }
}

TEST(GifDecode, BitCountsAndPaletteOfTheDecodedBitmap) {
    auto two = Load(GifBuilder("GIF89a", 2, 2, 1).Image(2, 2).Trailer().Bytes);
    const TDibBitmap& one = two->FrameAt(0)->FrameBitmap();
    EXPECT_EQ(one.BitCount(), 1);
    // Two colours need one bit per pixel. Eight colours need three, which bitmaps do not offer, so
    // the frame below is raised to 4 bits.
    EXPECT_EQ(one.Colors.size(), 2u);
    auto eight = Load(GifBuilder("GIF89a", 2, 2, 3).Image(2, 2).Trailer().Bytes);
    const TDibBitmap& four = eight->FrameAt(0)->FrameBitmap();
    EXPECT_EQ(four.BitCount(), 4);
    ASSERT_EQ(four.Colors.size(), 16u);
    EXPECT_EQ(four.Colors[7], TDibColor::FromRGB(70, 140, 210));
    // The file names colours for indexes 0 to 7 only. The other eight entries of the 4-bit palette
    // are filled with one fixed value.
    EXPECT_EQ(four.Colors[8], (TDibColor{128, 128, 128, 128}));
    EXPECT_EQ(four.Colors[15], (TDibColor{128, 128, 128, 128}));
}

TEST(GifWrite, DelaysAreWrittenInHundredthsAndKeepTheirRange) {
    auto gif = Load(GifBuilder().Control(0, 7, 0).Image(2, 2).Trailer().Bytes);
    std::vector<Byte> file = gif->SaveToBytes();
    EXPECT_EQ(Load(file)->FrameAt(0)->DelayMs, 70);
    gif->FrameAt(0)->DelayMs = 75;
    // 75 ms is 7.5 hundredths. The fraction is dropped, not rounded up, so 7 is written and 70
    // comes back.
    EXPECT_EQ(Load(gif->SaveToBytes())->FrameAt(0)->DelayMs, 70);
    gif->FrameAt(0)->DelayMs = 300000;
    // 300000 ms is 30000 hundredths, which still fits the 16-bit field.
    EXPECT_EQ(Load(gif->SaveToBytes())->FrameAt(0)->DelayMs, 300000);
}

TEST(GifWrite, SingleFrameWritesNoLoopExtension) {
    auto gif = Load(GifBuilder().Image(2, 2).Trailer().Bytes);
    // Asking for a loop is not enough: the extension is left out while there is one frame and
    // appears once a second is added below.
    gif->LoopAnimation = true;
    EXPECT_FALSE(Contains(gif->SaveToBytes(), "NETSCAPE2.0"));
    gif->AddFrame(gif->FrameAt(0)->FrameBitmap());
    const std::vector<Byte> file = gif->SaveToBytes();
    EXPECT_TRUE(Contains(file, "NETSCAPE2.0"));
    EXPECT_TRUE(Contains(file, "GIF89a"));
}

TEST(GifWrite, LongCommentsAreWrittenAsSeveralSubBlocks) {
    auto gif = Load(GifBuilder().Image(2, 2).Trailer().Bytes);
    // The three remarks come out as sub-blocks of one comment extension, so the list below runs
    // from the first remark into the last. The empty one must write nothing, because a sub-block
    // of size zero would end the extension there and lose what follows.
    gif->GifData->Remarks = {String(300, 'c'), "", "end"};
    const std::vector<Byte> file = gif->SaveToBytes();
    EXPECT_EQ(FindBlockAfter(file, {'!', 0xFE}), (std::vector<Integer>{255, 45, 3}));
}

TEST(GifWrite, TransparentIndexStaysWhereTheFileHadIt) {
    // Entries 0 and 1 of a 4-entry local table have the same colour; index 1 is transparent.
    GifBuilder b("GIF89a", 2, 2, 0);
    // Control flag 1 with index 1 marks the second entry as transparent, and 0x81 announces 4
    // local entries. As entries 0 and 1 are both (5, 5, 5), a writer that looked the index up by
    // colour would find 0 first and turn the wrong pixels transparent.
    b.Control(1, 0, 1).Raw({','}).Word(0).Word(0).Word(2).Word(2).Raw(
        {0x81, 5, 5, 5, 5, 5, 5, 9, 9, 9, 8, 8, 8});
    std::vector<Byte> data;
    TDibBitmap px(2, 2, 1);
    px.SetPixelIndex(0, 0, 1);
    EncodeLzwImage(data, TLzwImageHeader{2, 2, 1}, false, nullptr, px.Bits().data());
    b.Bytes.insert(b.Bytes.end(), data.begin(), data.end());
    b.Trailer();
    auto gif = Load(b.Bytes);
    auto back = Load(gif->SaveToBytes());
    EXPECT_EQ(back->FrameAt(0)->TransparentIndex, 1);
}

TEST(GifWrite, WritingAnEmptyImageRaises) {
    TGIFImage gif;
    try {
        gif.SaveToBytes();
        FAIL();
    } catch (const EGIFImageError& e) {
        EXPECT_EQ(e.Message(), "No GIF Data to write");
    }
    // With no frame to size, setting a width is refused too.
    EXPECT_THROW(gif.SetWidth(3), EGIFImageError);
}

TEST(GifBitmaps, TrueColourBitmapsAreReducedAndShareOrOwnPalettes) {
    TDibBitmap rgb(10, 6, 24);
    // The 60 pixels have 60 different colours with no channel above 200, so they fit a palette of
    // 256. Reducing them loses nothing, which is why the pixels can be compared exactly below.
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 10; ++x)
            rgb.SetPixel(x, y, KxRGB(Byte(x * 20), Byte(y * 40), 7));
    TGIFImage gif;
    gif.Assign(rgb);
    const std::vector<Byte> file = gif.SaveToBytes();
    // The first frame's palette serves as the global one. The second frame, added later, is
    // expected to carry its own, even though it shows the same bitmap.
    EXPECT_FALSE(gif.FrameAt(0)->OwnPalette);
    EXPECT_EQ(gif.GifData->GlobalPalette.Count, 256);
    auto back = Load(file);
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 10; ++x)
            ASSERT_EQ(back->FrameAt(0)->FrameBitmap().Pixel(x, y), rgb.Pixel(x, y));
    gif.AddFrame(rgb);
    // The returned bytes are not needed: the check that follows looks at the frame as it stands
    // after a save.
    gif.SaveToBytes();
    EXPECT_TRUE(gif.FrameAt(1)->OwnPalette);
}

TEST(GifBitmaps, EmptyImageSizesAndCurrentBitmap) {
    TGIFImage gif;
    EXPECT_EQ(gif.GetWidth(), 0);
    EXPECT_TRUE(gif.GetEmpty());
    EXPECT_TRUE(gif.CurrentBitmap().Empty());
    // Asking an empty picture for its size and bitmap is not without effect: it holds one frame
    // afterwards. The count must therefore be checked last.
    EXPECT_EQ(gif.FrameCount(), 1);
}

TEST(GifBitmaps, AssignmentSharesDataAndCopiesFrames) {
    auto gif = Load(GifBuilder().Control(0x01, 3, 1).Image(2, 2).Trailer().Bytes);
    gif->LoopCount = 9;
    TGIFImage copy;
    copy.Assign(*gif);
    EXPECT_TRUE(copy.Equals(*gif));
    EXPECT_EQ(copy.LoopCount, 9);
    ASSERT_EQ(copy.FrameCount(), 1);
    // The two frames are separate objects but point to the same item, so the encoded data is not
    // duplicated.
    EXPECT_EQ(copy.FrameAt(0)->SharedItem(), gif->FrameAt(0)->SharedItem());
    EXPECT_EQ(copy.FrameAt(0)->KeyColor, gif->FrameAt(0)->KeyColor);
    EXPECT_EQ(copy.SaveToBytes(), gif->SaveToBytes());
    TGIFImage single;
    single.Assign(*gif->FrameAt(0));
    EXPECT_EQ(single.FrameCount(), 1);
    // Assigning a lone frame builds a new picture around it. The two colours the frame used from
    // its old picture's global table become the global table of the new one.
    EXPECT_EQ(single.GifData->GlobalPalette.Count, 2);
    EXPECT_TRUE(gif->GetTransparent());
}

TEST(GifStreams, StreamFormsAndTheSizePrefix) {
    TGIFImage gif;
    gif.LoadFromBytes(GifBuilder().Comment("c").Image(2, 2).Trailer().Bytes);
    TMemoryStream stream;
    gif.WriteData(stream);
    const std::vector<Byte> plain = gif.SaveToBytes();
    // This form puts a 4-byte length, low byte first, before the same bytes that a plain save
    // gives.
    ASSERT_EQ(stream.Size(), static_cast<Int64>(plain.size()) + 4);
    EXPECT_EQ(stream.Bytes()[0], plain.size() & 0xFF);
    // Writing leaves the position at the end, so without this the read would find nothing.
    stream.SetPosition(0);
    TGIFImage back;
    back.ReadData(stream);
    EXPECT_EQ(back.FrameCount(), 1);
    TMemoryStream file;
    // The plain stream form has no length in front, and reading it back must lead to the same
    // bytes again.
    gif.SaveToStream(file);
    file.SetPosition(0);
    TGIFImage again;
    again.LoadFromStream(file);
    EXPECT_EQ(again.SaveToBytes(), plain);
    // A byte count beyond the stream is the stream read error.
    TMemoryStream shortStream;
    const Byte prefix[4] = {100, 0, 0, 0};
    shortStream.WriteBuffer(prefix, 4);
    // The prefix promises 100 bytes but only 10 follow.
    shortStream.WriteBuffer(plain.data(), 10);
    shortStream.SetPosition(0);
    EXPECT_THROW(back.ReadData(shortStream), EReadError);
}

namespace {
// A memory stream that remembers the largest read asked of it.
class TReadWatchStream : public TMemoryStream {
public:
    Int64 Read(void* buffer, Int64 count) override {
        // Notes the count asked for, not the count delivered. A short stream would deliver little
        // even to a huge request, and the request is what matters here.
        Largest = std::max(Largest, count);
        return TMemoryStream::Read(buffer, count);
    }
    Int64 Largest = 0;
};
} // namespace

TEST(GifStreams, ADamagedSizePrefixIsRefusedBeforeAnythingOfItsSizeIsRead) {
    TReadWatchStream stream;
    const Byte prefix[4] = {0xF0, 0xFF, 0xFF, 0xFF}; // claims almost 4 GB
    stream.WriteBuffer(prefix, 4);
    stream.WriteBuffer("GIF89a", 6);
    stream.SetPosition(0);
    TGIFImage gif;
    try {
        gif.ReadData(stream);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    // Only the prefix itself may be requested. The claimed size has to be compared with the 6
    // bytes left before a buffer is made or filled for it.
    EXPECT_LE(stream.Largest, 4);
    EXPECT_EQ(gif.FrameCount(), 0);
}

TEST(GifDraw, ActiveFrameStretchesAndLeavesTheKeyColourOut) {
    TDibBitmap bmp(2, 1, 8);
    bmp.Colors[0] = TDibColor::FromRGB(255, 255, 255);
    bmp.Colors[1] = TDibColor::FromRGB(10, 20, 30);
    bmp.SetPixelIndex(1, 0, 1);
    TGIFImage gif;
    gif.Assign(bmp);
    TDibBitmap surface(4, 2, 24);
    // Two pixels stretched over 4 by 2 cover two columns each, so (1, 1) shows the left pixel and
    // (3, 1) the right one.
    gif.DrawOnto(surface, 0, 0, 4, 2);
    EXPECT_EQ(surface.Pixel(1, 1), KxRGB(255, 255, 255));
    EXPECT_EQ(surface.Pixel(3, 1), KxRGB(10, 20, 30));
    // White is now the key colour, so the left half must keep what lay on the surface, here (1, 2,
    // 3), while the right half is still drawn.
    gif.FrameAt(0)->KeyColor = KxRGB(255, 255, 255);
    TDibBitmap under(4, 2, 24);
    under.SetPixel(0, 0, KxRGB(1, 2, 3));
    gif.DrawOnto(under, 0, 0, 4, 2);
    EXPECT_EQ(under.Pixel(0, 0), KxRGB(1, 2, 3));
    EXPECT_EQ(under.Pixel(2, 0), KxRGB(10, 20, 30));
}

namespace {

// A frame of width × height pixels, pixel (x, y) = (x * 7 + y * 13) & 0xFF, LZW-encoded.
Byte Pattern(Integer x, Integer y) {
    return static_cast<Byte>((x * 7 + y * 13) & 0xFF);
}

// Returns what the builder's frame call expects: code size byte, sub-blocks and terminator.
// Interlacing changes only the order of the rows, so the caller must set flag 0x40 in the
// descriptor to match.
std::vector<Byte> EncodedPattern(Integer width, Integer height, bool interlaced) {
    TDibBitmap bmp(width, height, 8);
    for (Integer y = 0; y < height; ++y)
        for (Integer x = 0; x < width; ++x)
            bmp.SetPixelIndex(x, y, Pattern(x, y));
    std::vector<Byte> data;
    EncodeLzwImage(data, TLzwImageHeader{width, height, 8}, interlaced, nullptr, bmp.Bits().data());
    return data;
}

} // namespace

// Pixels beyond the logical screen are never shown, so they are never decoded: a frame larger than
// the screen decodes into a bitmap of the part the screen shows (its top-left part, from its offset
// to the screen's edge), the same pixels as the whole frame holds there, interlaced or not; a frame
// that lies wholly beyond the screen decodes into nothing. The frames after them read as usual.
TEST(GifRead, AFrameIsDecodedOnlyWhereTheLogicalScreenShowsIt) {
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "rows in order");
        const std::vector<Byte> large = EncodedPattern(600, 400, interlaced);
        const Byte flags = interlaced ? 0x40 : 0;
        // On the 13 by 7 screen the first frame, at (5, 3), has 13 - 5 = 8 columns and 7 - 3 = 4
        // rows in view. The second starts beyond both edges. The third ends exactly at them, 1 +
        // 12 = 13 and 2 + 5 = 7, which would expose a limit that is off by one.
        auto gif = Load(GifBuilder("GIF89a", 13, 7, 8)
                            .Frame(5, 3, 600, 400, flags, large)
                            .Frame(9508, 9509, 10280, 11304, flags, large)
                            .Frame(1, 2, 12, 5, flags, EncodedPattern(12, 5, interlaced))
                            .Trailer()
                            .Bytes);
        ASSERT_EQ(gif->FrameCount(), 3);
        // The frame's own size stays as the file states it, and is written back so.
        EXPECT_EQ(gif->FrameAt(0)->Item().Width, 600);
        EXPECT_EQ(gif->FrameAt(0)->Item().Height, 400);

        const TDibBitmap& shown = gif->FrameAt(0)->FrameBitmap();
        ASSERT_EQ(shown.Width(), 8);
        ASSERT_EQ(shown.Height(), 4);
        // The pixel store must hold four rows only. A buffer for the whole frame behind a smaller
        // stated size would fail here.
        EXPECT_EQ(shown.Bits().size(), static_cast<size_t>(4 * shown.Stride()));
        for (Integer y = 0; y < 4; ++y)
            for (Integer x = 0; x < 8; ++x)
                ASSERT_EQ(shown.PixelIndex(x, y), Pattern(x, y)) << x << "," << y;
        EXPECT_FALSE(gif->FrameAt(0)->DamagedData);
        // The picture's width follows the visible part of the first frame, neither the 600 it
        // states nor the 13 of the screen.
        EXPECT_EQ(gif->GetWidth(), 8);

        const TDibBitmap& beyond = gif->FrameAt(1)->FrameBitmap();
        EXPECT_EQ(beyond.Width(), 0);
        EXPECT_EQ(beyond.Height(), 0);
        EXPECT_TRUE(beyond.Bits().empty());

        // A frame that fits decodes whole.
        const TDibBitmap& inside = gif->FrameAt(2)->FrameBitmap();
        ASSERT_EQ(inside.Width(), 12);
        ASSERT_EQ(inside.Height(), 5);
        for (Integer y = 0; y < 5; ++y)
            for (Integer x = 0; x < 12; ++x)
                ASSERT_EQ(inside.PixelIndex(x, y), Pattern(x, y)) << x << "," << y;

        // Written back and read again: the same frames, still shown only within their screen.
        auto again = Load(gif->SaveToBytes());
        ASSERT_EQ(again->FrameCount(), 3);
        EXPECT_EQ(again->FrameAt(0)->Item().Width, 600);
        EXPECT_EQ(again->FrameAt(0)->FrameBitmap().Width(), 8);
        EXPECT_EQ(again->FrameAt(0)->FrameBitmap().Height(), 4);
        EXPECT_EQ(again->FrameAt(1)->FrameBitmap().Width(), 0);
        EXPECT_EQ(again->FrameAt(2)->FrameBitmap().Width(), 12);
        // A frame handed to another picture before it was decoded keeps to the screen it was read
        // with.
        const std::vector<Byte> file = gif->SaveToBytes();
        TGIFImage undecoded;
        // The last argument leaves the frames undecoded, so the bitmap is first made in the copy
        // further down.
        undecoded.LoadGif(file.data(), static_cast<Int64>(file.size()), false);
        TGIFImage copy;
        // The new picture was not read from a file and has no 13 by 7 screen to go by, so the
        // limit has to travel with the frame.
        copy.Assign(*undecoded.FrameAt(0));
        EXPECT_EQ(copy.CurrentBitmap().Width(), 8);
        EXPECT_EQ(copy.CurrentBitmap().Height(), 4);

        // A picture of which nothing shows stays so when written back.
        auto nothing = Load(GifBuilder("GIF89a", 13, 7, 8).Frame(9508, 9509, 10280, 11304, flags, large).Trailer().Bytes);
        // After a save the frame must still lie outside the screen. If the writer took the frame's
        // own size for the screen, it would come into view on the second load.
        auto nothingAgain = Load(nothing->SaveToBytes());
        ASSERT_EQ(nothingAgain->FrameCount(), 1);
        EXPECT_EQ(nothingAgain->FrameAt(0)->FrameBitmap().Width(), 0);
        EXPECT_EQ(nothingAgain->GetWidth(), 0);
    }
}

// A screen of no width or height states none: the whole frame shows.
TEST(GifRead, AScreenOfNoSizeShowsTheWholeFrame) {
    auto gif = Load(GifBuilder("GIF89a", 0, 0, 8).Frame(2, 1, 30, 20, 0, EncodedPattern(30, 20, false)).Trailer().Bytes);
    const TDibBitmap& bmp = gif->FrameAt(0)->FrameBitmap();
    // Neither the empty screen nor the offset of (2, 1) may cut the frame: all 30 columns and 20
    // rows remain, and the last pixel is (29 * 7 + 19 * 13) & 0xFF = 194.
    ASSERT_EQ(bmp.Width(), 30);
    ASSERT_EQ(bmp.Height(), 20);
    EXPECT_EQ(bmp.PixelIndex(29, 19), Pattern(29, 19));
}
