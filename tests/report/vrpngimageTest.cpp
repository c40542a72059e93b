// The PNG picture's reading, writing, pixel and drawing rules on small files built byte by byte.
#include "report/vrpngimage.h"
#include "rtl/Streams.h"

#include "PeakMemory.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>

namespace {

// Appends the low 32 bits of v, highest byte first, as PNG stores its numbers: 0xB18F goes out as
// 00 00 B1 8F.
void PngPut32(std::vector<Byte>& out, UInt64 v) {
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<Byte>((v >> (8 * i)) & 0xFF));
}

// Builds a whole chunk: data length, type, data, CRC. The length counts the data alone, while the
// CRC covers type and data but not the length. The type must have four characters, since the CRC
// call below reads exactly 4 bytes of it.
std::vector<Byte> PngChunk(const std::string& type, const std::vector<Byte>& data) {
    std::vector<Byte> out;
    PngPut32(out, data.size());
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(type.data()), 4);
    // An empty vector may hand out a null pointer, and crc32 given null returns its start value,
    // which would throw away the CRC of the type. IEND, which has no data, depends on this test.
    if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    PngPut32(out, crc);
    return out;
}

// Makes the 13 data bytes: width, height, depth, colour type, compression, filter method 0,
// interlace. The interlace parameter comes before compression, the reverse of their order in the
// file, because more of the tests vary it.
std::vector<Byte> Ihdr(UInt64 w, UInt64 h, Byte depth, Byte type, Byte interlace = 0, Byte compression = 0) {
    std::vector<Byte> d;
    PngPut32(d, w);
    PngPut32(d, h);
    d.insert(d.end(), {depth, type, compression, 0, interlace});
    return PngChunk("IHDR", d);
}

// Packs rows into one zlib stream. The caller puts the filter byte in front of each row.
// compressBound gives the worst-case size, and compress2 then replaces size with the length really
// used, so the buffer is cut to it.
std::vector<Byte> Deflate(const std::vector<Byte>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Byte> out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// A PNG of the given chunks after the signature.
std::vector<Byte> PngFileOf(std::initializer_list<std::vector<Byte>> chunks) {
    std::vector<Byte> out{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    for (auto& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A 2 × 2 RGB image (filter 0 rows).
std::vector<Byte> RgbIdat() {
    // Each row is a filter byte and two RGB triples, so the pixels are (10, 20, 30) and (1, 2, 3)
    // above (4, 5, 6) and (7, 8, 9). Many tests below check these values.
    return PngChunk("IDAT", Deflate({0, 10, 20, 30, 1, 2, 3, 0, 4, 5, 6, 7, 8, 9}));
}
std::vector<Byte> Iend() {
    return PngChunk("IEND", {});
}

// Gives the message of the error that loading raises, or an empty string when the file loads.
std::string PngErrorOf(const std::vector<Byte>& file) {
    try {
        TPNGObject png;
        png.LoadFromBytes(file);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

// True when loading throws E or a class derived from it. A clean load and an exception of another
// kind both give false, so a failed expectation does not tell the two apart.
template <class E> bool Raises(const std::vector<Byte>& file) {
    try {
        TPNGObject png;
        png.LoadFromBytes(file);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

// Chunk types and data sizes of a file.
std::vector<std::pair<std::string, UInt64>> ChunksOf(const std::vector<Byte>& file) {
    std::vector<std::pair<std::string, UInt64>> out;
    // Starts behind the 8 signature bytes and steps over length, type and CRC (12 bytes) plus the
    // data: an IHDR of 13 bytes at 8 puts the next chunk at 33. The lengths are taken as they
    // stand and the CRCs are not checked.
    for (std::size_t p = 8; p + 8 <= file.size();) {
        const UInt64 n = (UInt64(file[p]) << 24) | (file[p + 1] << 16) | (file[p + 2] << 8) | file[p + 3];
        out.emplace_back(std::string(file.begin() + p + 4, file.begin() + p + 8), n);
        p += 12 + n;
    }
    return out;
}

// Joins the data of all IDAT chunks before unpacking, because one zlib stream runs through them
// and a single chunk need not be complete. The result still has the filter byte in front of each
// row. The unpacked rows must fit the buffer of 4 MB (1 << 22 bytes).
std::vector<Byte> Inflate(const std::vector<Byte>& file) {
    std::vector<Byte> idat;
    for (std::size_t p = 8; p + 8 <= file.size();) {
        const UInt64 n = (UInt64(file[p]) << 24) | (file[p + 1] << 16) | (file[p + 2] << 8) | file[p + 3];
        if (std::string(file.begin() + p + 4, file.begin() + p + 8) == "IDAT")
            idat.insert(idat.end(), file.begin() + p + 8, file.begin() + p + 8 + n);
        p += 12 + n;
    }
    std::vector<Byte> raw(1 << 22);
    uLongf size = raw.size();
    uncompress(raw.data(), &size, idat.data(), static_cast<uLong>(idat.size()));
    raw.resize(size);
    return raw;
}

// Makes a 24-bit bitmap by asking the callback for the colour of each pixel. TPngColor holds red
// in its lowest byte and blue in bits 16 to 23, while the buffer wants blue first, hence the
// shifts in falling order.
TPngBitmap Bitmap24(Integer w, Integer h, const std::function<TPngColor(Integer, Integer)>& color) {
    TPngBitmap bmp;
    bmp.Allocate(w, h, 24);
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) {
            Byte* p = bmp.Row(y) + 3 * x;
            const TPngColor c = color(x, y);
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
        }
    return bmp;
}

} // namespace

TEST(PngRead, SignatureEndAndChunkOrder) {
    EXPECT_TRUE(Raises<EPNGInvalidFileHeader>({'G', 'I', 'F', '8', '9', 'a', 0, 0}));
    // The signature is right as far as it goes but ends after two bytes, which counts as a wrong
    // header and not as an unexpected end.
    EXPECT_TRUE(Raises<EPNGInvalidFileHeader>({0x89, 'P'}));
    // All the pixels are there and just IEND is lacking; that alone makes the file incomplete.
    std::vector<Byte> cut = PngFileOf({Ihdr(2, 2, 8, 2), RgbIdat()});
    EXPECT_TRUE(Raises<EPngUnexpectedEnd>(cut));
    EXPECT_TRUE(Raises<EPNGIHDRNotFirst>(
        PngFileOf({PngChunk("tEXt", {'a', 0, 'b'}), Ihdr(2, 2, 8, 2), RgbIdat(), Iend()})));
    EXPECT_TRUE(Raises<EPNGNoImageData>(PngFileOf({Ihdr(2, 2, 8, 2), Iend()})));
    // The capital first letter of ABCD marks the chunk as critical in PNG, so a reader that does
    // not know it must give up. Compare teSt further down, which is kept.
    EXPECT_TRUE(Raises<EPNGUnknownCriticalChunk>(
        PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("ABCD", {1}), RgbIdat(), Iend()})));
    // This file also lacks IDAT and IEND, yet the unknown critical chunk is what gets reported.
    EXPECT_EQ(PngErrorOf(PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("ABCD", {1})})),
              "This \"Portable Network Graphics\" image contains an unknown critical part which could not be "
              "decoded.");
}

TEST(PngRead, CrcErrorsAreReported) {
    std::vector<Byte> file = PngFileOf({Ihdr(2, 2, 8, 2), RgbIdat(), Iend()});
    // The CRC fills bytes 29 to 32: 8 of signature, 4 of length, 4 of type and 13 of data come
    // before it. One flipped bit leaves the header values themselves valid.
    file[30] ^= 1; // inside IHDR's CRC
    EXPECT_TRUE(Raises<EPngInvalidCRC>(file));
}

TEST(PngRead, HeaderChecks) {
    EXPECT_TRUE(Raises<EPNGSizeExceeds>(PngFileOf({Ihdr(65536, 2, 8, 2), RgbIdat(), Iend()})));
    // PNG defines interlace 0 and 1, so 2 is the first unknown value. The next line does the same
    // for compression, where 0 is the one defined method.
    EXPECT_TRUE(Raises<EPNGUnknownInterlace>(PngFileOf({Ihdr(2, 2, 8, 2, 2), RgbIdat(), Iend()})));
    EXPECT_TRUE(Raises<EPNGUnknownCompression>(PngFileOf({Ihdr(2, 2, 8, 2, 0, 1), RgbIdat(), Iend()})));
    EXPECT_TRUE(Raises<EPngInvalidIHDR>(PngFileOf({PngChunk("IHDR", {0, 0, 0, 2}), RgbIdat(), Iend()})));
    // Zero sizes and colour type / depth pairs outside the PNG table are refused.
    EXPECT_TRUE(Raises<EPngInvalidIHDR>(PngFileOf({Ihdr(0, 2, 8, 2), RgbIdat(), Iend()})));
    EXPECT_TRUE(Raises<EPngInvalidIHDR>(PngFileOf({Ihdr(2, 0, 8, 2), RgbIdat(), Iend()})));
    // The pairs are depth first, then colour type. RGB and the alpha types take 8 or 16 bits, a
    // palette at most 8, grey no depth of 3, and there is no colour type 5.
    for (auto [depth, type] : {std::pair<Byte, Byte>{4, 2}, {16, 3}, {3, 0}, {8, 5}, {1, 6}, {2, 4}})
        EXPECT_TRUE(Raises<EPngInvalidIHDR>(PngFileOf({Ihdr(2, 2, depth, type), RgbIdat(), Iend()})))
            << int(depth) << "/" << int(type);
}

TEST(PngRead, LargeImagesRaiseAClearErrorInsteadOfOverflowing) {
    try {
        TPNGObject png;
        // Eight bytes a pixel make 65535 × 65535 × 8 = 34,358,689,800 bytes, far beyond 32-bit
        // arithmetic. A product that wrapped round could look small and pass.
        png.LoadFromBytes(PngFileOf({Ihdr(65535, 65535, 16, 6), RgbIdat(), Iend()}));
        FAIL();
    } catch (const EPNGSizeExceeds& e) {
        EXPECT_EQ(e.Message(), PngTooLargeText);
    }
}

TEST(PngRead, RgbPixelsAreStoredBlueFirstAndRowsBottomUp) {
    TPNGObject png;
    png.LoadFromBytes(PngFileOf({Ihdr(2, 2, 8, 2), RgbIdat(), Iend()}));
    const TPngBitmap& img = png.Header().Image;
    const Byte* top = img.Bits.data() + img.BytesPerRow; // the last buffer row is image row 0
    EXPECT_EQ(std::vector<Byte>(top, top + 3), (std::vector<Byte>{30, 20, 10}));
    EXPECT_EQ(png.GetPixel(0, 0), PngRGB(10, 20, 30));
    EXPECT_EQ(png.GetPixel(1, 1), PngRGB(7, 8, 9));
    // A position outside the picture reads as 0 and does not raise.
    EXPECT_EQ(png.GetPixel(5, 5), 0);
}

TEST(PngRead, SplitImageDataAndWhatMayStandBetween) {
    const std::vector<Byte> z = Deflate({0, 10, 20, 30, 1, 2, 3, 0, 4, 5, 6, 7, 8, 9});
    // The cut falls inside the compressed stream, just past its 2-byte zlib header, so neither
    // part can be unpacked alone and the reader has to carry its state from one IDAT to the next.
    const std::vector<Byte> a(z.begin(), z.begin() + 5), b(z.begin() + 5, z.end());
    TPNGObject png;
    png.LoadFromBytes(PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("IDAT", a), PngChunk("IDAT", b), Iend()}));
    EXPECT_EQ(png.GetPixel(1, 1), PngRGB(7, 8, 9));
    // The same two halves that loaded above are refused once another chunk stands between them.
    EXPECT_TRUE(Raises<EPNGMissingMultipleIDAT>(PngFileOf(
        {Ihdr(2, 2, 8, 2), PngChunk("IDAT", a), PngChunk("tEXt", {'k', 0}), PngChunk("IDAT", b), Iend()})));
    EXPECT_TRUE(
        Raises<EPNGZLIBError>(PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("IDAT", {1, 2, 3, 4, 5}), Iend()})));
    // A zlib header asking for a preset dictionary (78 BB) is an error, never an endless loop.
    try {
        TPNGObject dict;
        // 0x78BB is divisible by 31, so the zlib header check passes, and bit 0x20 of BB asks for
        // the dictionary. inflate answers with Z_NEED_DICT, which is 2 and not negative, so a test
        // for negative codes alone would miss it.
        dict.LoadFromBytes(
            PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("IDAT", {0x78, 0xBB, 0, 0, 0, 1, 3, 0}), Iend()}));
        FAIL();
    } catch (const EPNGZLIBError& e) {
        EXPECT_NE(e.Message().find("Description: need dictionary (2)"), String::npos);
    }
}

TEST(PngRead, AncillaryChunksAreKeptAndCHRMIsDropped) {
    TPNGObject png;
    png.LoadFromBytes(
        PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("cHRM", std::vector<Byte>(32, 1)), PngChunk("teSt", {7, 7}),
                   PngChunk("tIME", {0x07, 0xE8, 5, 6, 7, 8, 9}), RgbIdat(), Iend()}));
    const auto chunks = ChunksOf(png.SaveToBytes());
    std::vector<std::string> names;
    for (auto& c : chunks)
        names.push_back(c.first);
    // teSt is unknown but ancillary by its small first letter, so it is written back, and the kept
    // chunks hold their order from the file.
    EXPECT_EQ(names, (std::vector<std::string>{"IHDR", "teSt", "tIME", "IDAT", "IEND"}));
    // The year is two bytes, highest first: 0x07E8 = 2024.
    EXPECT_EQ(png.Chunks.FindChunk<TChunktIME>()->Year, 2024);
}

TEST(PngRead, TransparencyChunkLengthsAndModes) {
    const std::vector<Byte> plte = PngChunk("PLTE", {1, 1, 1, 2, 2, 2, 3, 3, 3});
    // Three pixels of 2 bits fit in one byte: 0x12 is 00 01 00 10, so the palette indices are 0,
    // 1, 0 and the last two bits are padding.
    const std::vector<Byte> idat = PngChunk("IDAT", Deflate({0, 0x12, 0}));
    TPNGObject bit;
    bit.LoadFromBytes(
        PngFileOf({Ihdr(3, 1, 2, 3), plte, PngChunk("tRNS", {0xFF, 0x00, 0xFF}), idat, Iend()}));
    // Entry 1 is fully transparent and the others fully opaque, so one colour, the entry's (2, 2,
    // 2), describes it all. The alpha of 0x80 in the next picture rules that out and makes the
    // mode partial.
    EXPECT_EQ(bit.TransparencyMode(), ptmBit);
    EXPECT_EQ(bit.TransparentColor(), PngRGB(2, 2, 2));
    TPNGObject partial;
    partial.LoadFromBytes(
        PngFileOf({Ihdr(3, 1, 2, 3), plte, PngChunk("tRNS", {0xFF, 0x80, 0x00}), idat, Iend()}));
    EXPECT_EQ(partial.TransparencyMode(), ptmPartial);
    // A palette has at most 256 entries, so 257 alpha values cannot belong to one.
    EXPECT_TRUE(Raises<EPNGInvalidPalette>(
        PngFileOf({Ihdr(3, 1, 2, 3), plte, PngChunk("tRNS", std::vector<Byte>(257, 1)), idat, Iend()})));
    // Grey needs exactly 2 bytes, RGB exactly 6.
    EXPECT_TRUE(Raises<EPNGInvalidPalette>(
        PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("tRNS", {0, 1}), RgbIdat(), Iend()})));
    EXPECT_TRUE(Raises<EPNGInvalidPalette>(
        PngFileOf({Ihdr(1, 1, 8, 0), PngChunk("tRNS", {0}), PngChunk("IDAT", Deflate({0, 5})), Iend()})));
    // Palette entries are three bytes each, and two bytes do not make one.
    EXPECT_TRUE(
        Raises<EPNGInvalidPalette>(PngFileOf({Ihdr(3, 1, 2, 3), PngChunk("PLTE", {1, 2}), idat, Iend()})));
}

TEST(PngRead, GammaTables) {
    TPNGObject png;
    // gAMA holds the gamma times 100,000: 0xB18F is 45455, about 1 / 2.2, the value that needs no
    // correction, so the table maps each sample to itself.
    png.LoadFromBytes(PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("gAMA", {0, 0, 0xB1, 0x8F}), RgbIdat(), Iend()}));
    for (Integer i = 0; i < 256; ++i)
        EXPECT_EQ(png.GammaTable[i], i);
    // A gamma of zero gives no usable exponent, and the table falls back to the identity.
    png.LoadFromBytes(PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("gAMA", {0, 0, 0, 0}), RgbIdat(), Iend()}));
    for (Integer i = 0; i < 256; ++i)
        EXPECT_EQ(png.GammaTable[i], i);
    // Gamma 1.0: the samples are brightened as 255 × (i / 255)^(1 / 2.2).
    png.LoadFromBytes(PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("gAMA", {0, 1, 0x86, 0xA0}), RgbIdat(), Iend()}));
    // 255 × (64 / 255)^(1 / 2.2) is 136.03. The same object was loaded twice before, so this also
    // shows that a load rebuilds the table.
    EXPECT_EQ(png.GammaTable[64], 136);
    // Byte 2 of a pixel is its red, here the sample 10 from the file: the correction is applied to
    // the stored pixels, not just when drawing.
    EXPECT_EQ(png.Header().Image.Row(0)[2], png.GammaTable[10]);
}

TEST(PngRead, CompressedTextIsInflatedOnlyUpToTheBound) {
    std::vector<Byte> text(PngMaxTextBytes + 100, 'a');
    // The keyword, its closing zero and the compression method 0 come before the zlib stream.
    std::vector<Byte> data{'k', 0, 0};
    const std::vector<Byte> z = Deflate(text);
    data.insert(data.end(), z.begin(), z.end());
    TPNGObject png;
    png.LoadFromBytes(PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("zTXt", data), RgbIdat(), Iend()}));
    EXPECT_EQ(png.Chunks.FindChunk<TChunkzTXt>()->Keyword, "k");
    // Text beyond the bound is dropped whole and not cut short; the picture still loads and the
    // chunk keeps its keyword.
    EXPECT_TRUE(png.Chunks.FindChunk<TChunkzTXt>()->Text.empty());
}

TEST(PngWrite, SignatureFiltersAndIdatSize) {
    TPNGObject png;
    png.AssignBitmap(Bitmap24(64, 8, [](Integer x, Integer y) { return PngRGB(Byte(x), Byte(y), 0); }), false,
                     0);
    const std::vector<Byte> file = png.SaveToBytes();
    EXPECT_EQ(std::vector<Byte>(file.begin(), file.begin() + 8),
              (std::vector<Byte>{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
    // Collects the filter byte of each row from the unpacked data. Rows lie rowBytes + 1 apart,
    // and rowBytes is 192 here for 64 pixels of three bytes. The types are 0 None, 1 Sub, 2 Up, 3
    // Average and 4 Paeth.
    auto filtersOf = [](const std::vector<Byte>& f, Int64 rowBytes) {
        const std::vector<Byte> raw = Inflate(f);
        std::vector<Byte> types;
        for (std::size_t p = 0; p < raw.size(); p += rowBytes + 1)
            types.push_back(raw[p]);
        return types;
    };
    // Left unset, each row takes the filter whose output has the smallest absolute sum: on this
    // gradient the first row is predicted from the left (Sub wins its tie with Paeth), every later
    // row exactly by Paeth.
    EXPECT_EQ(filtersOf(file, 192), (std::vector<Byte>{1, 4, 4, 4, 4, 4, 4, 4}));
    png.FilterSet = FilterBit(pfSub);
    EXPECT_EQ(filtersOf(png.SaveToBytes(), 192), std::vector<Byte>(8, 1)); // {Sub} when asked for
    png.FilterSet = FilterBit(pfNone);
    EXPECT_EQ(filtersOf(png.SaveToBytes(), 192), std::vector<Byte>(8, 0));
    // An empty set writes None, as each row must carry some filter type. It differs from a set
    // left alone, which gave 1 and 4 above.
    png.FilterSet = 0;
    EXPECT_EQ(filtersOf(png.SaveToBytes(), 192), std::vector<Byte>(8, 0));
    png.FilterSet = FilterBit(pfSub) | FilterBit(pfUp);
    const auto chosen = filtersOf(png.SaveToBytes(), 192);
    // The row above the first counts as zeros, so Up leaves the reds 0 to 63 as they are, a sum of
    // 2016, while Sub turns them into 63 steps of 1.
    EXPECT_EQ(chosen[0], 1); // Sub scores on the first row, Up repeats nothing
    // Every chosen row reads back.
    TPNGObject back;
    back.LoadFromBytes(png.SaveToBytes());
    EXPECT_EQ(back.GetPixel(63, 7), PngRGB(63, 7, 0));

    // Data that deflates to about 100,000 bytes goes out as IDATs of 65,535 bytes and the rest.
    TPngBitmap noise;
    noise.Allocate(200, 170, 24);
    // A fixed seed gives the same noise on each run, and unsigned overflow is well defined. The
    // bytes come from bits 16 to 23 because the low bits of such a generator repeat after short
    // periods.
    unsigned s = 1;
    for (Byte& b : noise.Bits)
        b = static_cast<Byte>((s = s * 1103515245u + 12345u) >> 16);
    TPNGObject big;
    big.AssignBitmap(noise, false, 0);
    big.FilterSet = FilterBit(pfNone);
    // Level 0 stores without packing, which makes the size predictable: 170 rows of 600 bytes and
    // a filter byte are 102,170 bytes plus a little framing, enough for two IDATs and too little
    // for three.
    big.DeflateLevel = 0;
    std::vector<UInt64> idats;
    for (auto& c : ChunksOf(big.SaveToBytes()))
        if (c.first == "IDAT") idats.push_back(c.second);
    // Must stop the test on failure, since both elements are read next.
    ASSERT_EQ(idats.size(), 2u);
    EXPECT_EQ(idats[0], 65535u);
    EXPECT_LT(idats[1], 65535u);
}

TEST(PngWrite, TwoBitImagesComeBackAsFourBit) {
    TPNGObject png;
    // The byte holds the greys 0, 1, 2, 3 and the width uses the first three. Grey 1 of 3 shows as
    // 85; in 4 bits it becomes 5 of 15, which is 85 again, so widening loses nothing.
    png.LoadFromBytes(PngFileOf({Ihdr(3, 1, 2, 0), PngChunk("IDAT", Deflate({0, 0b00011011})), Iend()}));
    EXPECT_EQ(png.GetPixel(1, 0), PngRGB(85, 85, 85));
    TPNGObject back;
    back.LoadFromBytes(png.SaveToBytes());
    EXPECT_EQ(back.Header().BitDepth, 4);
    EXPECT_EQ(back.GetPixel(0, 0), 0);
    EXPECT_EQ(back.GetPixel(1, 0), PngRGB(85, 85, 85));
    EXPECT_EQ(back.GetPixel(2, 0), PngRGB(170, 170, 170));
}

TEST(PngWrite, SixteenBitSamplesKeepTheirLowBytes) {
    // One RGBA pixel of 16-bit samples and one grey + alpha pixel.
    const std::vector<Byte> rgba{0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    TPNGObject png;
    png.LoadFromBytes(PngFileOf({Ihdr(1, 1, 16, 6), PngChunk("IDAT", Deflate(rgba)), Iend()}));
    // Without filtering, the unpacked output can be compared with the input byte for byte, filter
    // byte included.
    png.FilterSet = FilterBit(pfNone);
    EXPECT_EQ(Inflate(png.SaveToBytes()), rgba);
    const std::vector<Byte> la{0, 0xAB, 0xCD, 0x01, 0x02};
    png.LoadFromBytes(PngFileOf({Ihdr(1, 1, 16, 4), PngChunk("IDAT", Deflate(la)), Iend()}));
    EXPECT_EQ(Inflate(png.SaveToBytes()), la);
}

TEST(PngBuild, BitmapsBecomeRgbOrPaletteImages) {
    TPNGObject rgb;
    rgb.AssignBitmap(Bitmap24(3, 2, [](Integer x, Integer) { return PngRGB(Byte(x), 1, 2); }), false, 0);
    EXPECT_EQ(rgb.Header().ColorType, 2);
    EXPECT_EQ(rgb.Header().BitDepth, 8);

    TPngBitmap eight;
    eight.Allocate(4, 4, 8);
    eight.Palette.resize(256);
    for (Integer i = 0; i < 256; ++i)
        eight.Palette[i] = TPngRGB{Byte(i), Byte(255 - i), 9};
    // Entry 200 is (200, 55, 9), the colour read back at the end of the test.
    eight.SetPixelIndex(1, 1, 200);
    TPNGObject pal;
    // The colour (3, 252, 9) is entry 3. tRNS therefore needs 4 bytes, for entries 0 to 3, as
    // entries past its end count as opaque. PLTE has 256 × 3 = 768 bytes.
    pal.AssignBitmap(eight, true, PngRGB(3, 252, 9));
    const auto chunks = ChunksOf(pal.SaveToBytes());
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(chunks[1], (std::pair<std::string, UInt64>{"PLTE", 768}));
    EXPECT_EQ(chunks[2], (std::pair<std::string, UInt64>{"tRNS", 4}));
    EXPECT_EQ(pal.TransparencyMode(), ptmBit);
    EXPECT_EQ(pal.TransparentColor(), PngRGB(3, 252, 9));
    // A colour no entry has makes nothing transparent, and the file stays readable.
    TPNGObject none;
    none.AssignBitmap(eight, true, PngRGB(1, 1, 1));
    EXPECT_EQ(none.Chunks.FindChunk<TChunktRNS>(), nullptr);
    TPNGObject back;
    back.LoadFromBytes(none.SaveToBytes());
    EXPECT_EQ(back.GetPixel(1, 1), PngRGB(200, 55, 9));
}

TEST(PngPixels, ResizeKeepsSharedRowsAndMakesNewPixelsOpaque) {
    TPNGObject png;
    std::vector<Byte> raw;
    // Red holds the column and green the row, so a pixel that moved during the resize would show
    // it; alpha 100 tells old pixels from new ones.
    for (Integer y = 0; y < 10; ++y) {
        raw.push_back(0);
        for (Integer x = 0; x < 10; ++x)
            raw.insert(raw.end(), {Byte(x), Byte(y), 0, 100});
    }
    png.LoadFromBytes(PngFileOf({Ihdr(10, 10, 8, 6), PngChunk("IDAT", Deflate(raw)), Iend()}));
    png.Resize(20, 5);
    const TPngBitmap& img = png.Header().Image;
    EXPECT_EQ(png.GetWidth(), 20);
    EXPECT_EQ(png.GetPixel(9, 4), PngRGB(9, 4, 0));
    EXPECT_EQ(png.GetPixel(15, 4), 0);
    // Alpha has one byte a pixel, and its row step is the new width of 20: column 9 existed
    // before, column 15 is new.
    EXPECT_EQ(img.Alpha[4 * 20 + 9], 100);
    EXPECT_EQ(img.Alpha[4 * 20 + 15], 255);
    EXPECT_THROW(png.Resize(0, 3), EPNGInvalidNewSize);
    // The refused resize must leave the picture as it was.
    EXPECT_EQ(png.GetWidth(), 20);
    TPNGObject empty;
    EXPECT_THROW(empty.SetWidth(3), EPNGHeaderNotPresent);
}

TEST(PngPixels, SetPixelAndGreyScales) {
    TPNGObject png;
    // 0x3F holds two 4-bit greys, 3 and 15, the left pixel in the high half. Each level is worth
    // 17, giving 51 and 255.
    png.LoadFromBytes(PngFileOf({Ihdr(2, 1, 4, 0), PngChunk("IDAT", Deflate({0, 0x3F})), Iend()}));
    EXPECT_EQ(png.GetPixel(0, 0), PngRGB(51, 51, 51));
    EXPECT_EQ(png.GetPixel(1, 0), PngRGB(255, 255, 255));
    // 170 is exactly level 10 of 15, so it comes back unchanged.
    png.SetPixel(0, 0, PngRGB(170, 170, 170));
    EXPECT_EQ(png.GetPixel(0, 0), PngRGB(170, 170, 170));
}

TEST(PngDraw, AlphaBlendingAndStretching) {
    // 1 × 1 black pixel of alpha 128 over white.
    TPNGObject png;
    png.LoadFromBytes(PngFileOf({Ihdr(1, 1, 8, 6), PngChunk("IDAT", Deflate({0, 0, 0, 0, 128})), Iend()}));
    TPngSurface surface(1, 1, PngRGB(255, 255, 255));
    png.DrawOnto(surface, 0, 0, 1, 1);
    // 255 × (255 − 128) / 255 = 127: the black pixel adds nothing and the white keeps the rest.
    EXPECT_EQ(surface.Pixel(0, 0), PngRGB(127, 127, 127));

    // A 2 × 2 picture drawn twice its size repeats every pixel in a 2 × 2 block.
    std::vector<Byte> raw{0, 10, 0, 0, 255, 20, 0, 0, 255, 0, 30, 0, 0, 255, 40, 0, 0, 255};
    png.LoadFromBytes(PngFileOf({Ihdr(2, 2, 8, 6), PngChunk("IDAT", Deflate(raw)), Iend()}));
    TPngSurface big(4, 4);
    png.DrawOnto(big, 0, 0, 4, 4);
    for (Integer y = 0; y < 4; ++y)
        for (Integer x = 0; x < 4; ++x)
            EXPECT_EQ(big.Pixel(x, y), png.GetPixel(x / 2, y / 2));

    // One transparent colour leaves the surface where the image has it.
    TPNGObject bit;
    // tRNS stores each sample in two bytes even for 8-bit pictures, so this names (10, 20, 30),
    // the colour of the pixel at (0, 0).
    bit.LoadFromBytes(
        PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("tRNS", {0, 10, 0, 20, 0, 30}), RgbIdat(), Iend()}));
    TPngSurface under(2, 2, PngRGB(1, 1, 1));
    bit.DrawOnto(under, 0, 0, 2, 2);
    EXPECT_EQ(under.Pixel(0, 0), PngRGB(1, 1, 1));
    EXPECT_EQ(under.Pixel(1, 0), PngRGB(1, 2, 3));
}

TEST(PngObject, AssignCopiesChunksAndStreamsWork) {
    TPNGObject png;
    png.LoadFromBytes(PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("tEXt", {'k', 0, 'v'}), RgbIdat(), Iend()}));
    TPNGObject copy;
    copy.Assign(png);
    // Comparing the saved files covers pixels, header and chunk order together.
    EXPECT_EQ(copy.SaveToBytes(), png.SaveToBytes());
    EXPECT_EQ(copy.Chunks.FindChunk<TChunktEXt>()->Text, "v");
    TMemoryStream stream;
    png.SaveToStream(stream);
    // Saving leaves the position behind the last byte, so loading needs the stream set back to its
    // start.
    stream.SetPosition(0);
    TPNGObject back;
    back.LoadFromStream(stream);
    EXPECT_EQ(back.GetPixel(1, 1), PngRGB(7, 8, 9));
}

TEST(PngRead, EveryPlaneCountsAgainstTheMemoryCap) {
    // 11585 × 11585 is under the pixel cap, but 16-bit RGBA needs colour, alpha and both low-byte
    // planes: over a gigabyte from a 68-byte file. It is refused before anything is allocated.
    const std::vector<Byte> file = PngFileOf({Ihdr(11585, 11585, 16, 6), RgbIdat(), Iend()});
    // The peak covers the whole process, so one left by an earlier test would hide what this load
    // uses. The file is built beforehand to keep it out of the measurement.
    ResetPeakMemory();
    const long before = PeakMemoryKb();
    EXPECT_TRUE(Raises<EPNGOutMemory>(file));
    EXPECT_LT(PeakMemoryKb() - before, 16 * 1024);
}

TEST(PngRead, MemoryFollowsTheRowsThatArrive) {
    // A header promising 300 MB of rows with only two rows of data behind it costs little.
    const std::vector<Byte> file = PngFileOf({Ihdr(10000, 10000, 8, 2), RgbIdat(), Iend()});
    ResetPeakMemory();
    const long before = PeakMemoryKb();
    try {
        TPNGObject png;
        png.LoadFromBytes(file);
    } catch (const Exception&) {
        // Missing rows may be reported; what matters is the memory spent on the way.
    }
    // 300 MB if the planes were written when allocated; sanitizer bookkeeping adds a few MB.
    EXPECT_LT(PeakMemoryKb() - before, 64 * 1024);
}

namespace {

// Draws the picture 1:1 onto a surface filled with a marker colour, so transparent pixels keep it.
std::vector<TPngColor> DrawnRow(TPNGObject& png, Integer width) {
    // No opaque pixel of a tested picture may have this colour, or it could not be told from a
    // transparent one.
    const TPngColor marker = PngRGB(9, 9, 9);
    TPngSurface surface(width, 1, marker);
    png.DrawOnto(surface, 0, 0, width, 1);
    std::vector<TPngColor> row;
    for (Integer x = 0; x < width; ++x)
        row.push_back(surface.Pixel(x, 0));
    return row;
}

// The data of the first chunk of a type in a PNG file.
std::vector<Byte> ChunkData(const std::vector<Byte>& file, const std::string& type) {
    // Walks the chunks as ChunksOf does, but needs room for a full 12-byte frame. A missing chunk
    // and one without data both give an empty result.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length =
            (std::size_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        if (std::string(file.begin() + at + 4, file.begin() + at + 8) == type)
            return std::vector<Byte>(file.begin() + at + 8, file.begin() + at + 8 + length);
        at += 12 + length;
    }
    return {};
}

} // namespace

TEST(PngTransparency, TwoBitGreyKeepsItsTransparentGreyWhenSavedWider) {
    // Greys 0, 1, 2, 3 with 3 (white) transparent.
    const std::vector<Byte> file =
        PngFileOf({Ihdr(4, 1, 2, 0), PngChunk("tRNS", {0, 3}), PngChunk("IDAT", Deflate({0, 0x1B})), Iend()});
    const TPngColor marker = PngRGB(9, 9, 9);
    const std::vector<TPngColor> expected{PngRGB(0, 0, 0), PngRGB(85, 85, 85), PngRGB(170, 170, 170), marker};
    TPNGObject png;
    png.LoadFromBytes(file);
    EXPECT_EQ(DrawnRow(png, 4), expected);
    const std::vector<Byte> saved = png.SaveToBytes();
    // Byte 8 of the IHDR data is the depth, behind the two 4-byte sizes.
    EXPECT_EQ(ChunkData(saved, "IHDR")[8], 4);                       // written as 4-bit samples
    // The transparent grey has to be scaled with the samples: 3 of 3 becomes 15 of 15. Left at 3,
    // it would match none of the saved greys 0, 5, 10 and 15.
    EXPECT_EQ(ChunkData(saved, "tRNS"), (std::vector<Byte>{0, 15})); // the white of 4 bits
    // Widening happens in the saved copy; the loaded picture must still draw the same.
    EXPECT_EQ(DrawnRow(png, 4), expected);
    TPNGObject reread;
    reread.LoadFromBytes(saved);
    EXPECT_EQ(DrawnRow(reread, 4), expected);
    // A picture already at 4 bits is not scaled again, so a second save gives the same bytes.
    EXPECT_EQ(reread.SaveToBytes(), saved);
}

TEST(PngTransparency, GreyBeyondTheBitDepthLeavesThePictureOpaque) {
    const std::vector<Byte> file = PngFileOf(
        {Ihdr(4, 1, 2, 0), PngChunk("tRNS", {0x74, 0x45}), PngChunk("IDAT", Deflate({0, 0x1B})), Iend()});
    TPNGObject png;
    png.LoadFromBytes(file);
    // 2-bit greys end at 3, so 0x7445 matches no pixel. Masked to its low two bits it would be 1
    // and would wrongly hide the grey 85.
    EXPECT_EQ(png.TransparencyMode(), ptmNone);
    EXPECT_FALSE(png.GetTransparent());
    EXPECT_EQ(DrawnRow(png, 4), (std::vector<TPngColor>{PngRGB(0, 0, 0), PngRGB(85, 85, 85),
                                                        PngRGB(170, 170, 170), PngRGB(255, 255, 255)}));
    // The same holds for an RGB sample beyond 8 bits.
    TPNGObject rgb;
    // The green sample is 0x0114 = 276. Its low byte is 20, so a comparison of low bytes alone
    // would make the pixel (10, 20, 30) transparent.
    rgb.LoadFromBytes(
        PngFileOf({Ihdr(2, 2, 8, 2), PngChunk("tRNS", {0, 10, 1, 20, 0, 30}), RgbIdat(), Iend()}));
    EXPECT_EQ(rgb.TransparencyMode(), ptmNone);
}

TEST(PngTransparency, SixteenBitSamplesAreComparedOnAllBits) {
    // Greys 0x1200 and 0x12FF share their high byte; only the second is transparent.
    const std::vector<Byte> grey =
        PngFileOf({Ihdr(2, 1, 16, 0), PngChunk("tRNS", {0x12, 0xFF}),
                   PngChunk("IDAT", Deflate({0, 0x12, 0x00, 0x12, 0xFF})), Iend()});
    TPNGObject png;
    png.LoadFromBytes(grey);
    // The opaque grey 0x1200 is drawn with its high byte, 0x12.
    EXPECT_EQ(DrawnRow(png, 2), (std::vector<TPngColor>{PngRGB(0x12, 0x12, 0x12), PngRGB(9, 9, 9)}));
    // The two pixels differ just in the low byte of red, 0x1234 against 0x1235, and the first is
    // the transparent one.
    const std::vector<Byte> rgb = PngFileOf(
        {Ihdr(2, 1, 16, 2), PngChunk("tRNS", {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
         PngChunk("IDAT",
                  Deflate({0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x35, 0x56, 0x78, 0x9A, 0xBC})),
         Iend()});
    TPNGObject png2;
    png2.LoadFromBytes(rgb);
    EXPECT_EQ(DrawnRow(png2, 2), (std::vector<TPngColor>{PngRGB(9, 9, 9), PngRGB(0x12, 0x56, 0x9A)}));
}
