// The PNG picture among the windowing layer's pictures: loading through TPicture, drawing on a
// canvas, bitmaps in and out, the clipboard.
#include "CodecTestTools.h"
#include "PeakMemory.h"
#include "gui/Picture.h"
#include "report/vrpngimage.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Builds one PNG chunk: a four-byte length, the type, the data and a four-byte CRC, the numbers
// with their most significant byte first. The length counts the data alone while the CRC covers
// type and data, so an empty IEND takes 12 bytes with a length of 0. The type must have four
// characters, since the CRC reads exactly that many.
std::vector<Byte> Chunk(const std::string& type, const std::vector<Byte>& data) {
    std::vector<Byte> out;
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<Byte>((data.size() >> (8 * i)) & 0xFF));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(type.data()), 4);
    // An empty vector may hand out a null pointer, and crc32 answers null with its start value,
    // which would throw away the CRC of the type just computed.
    if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<Byte>((crc >> (8 * i)) & 0xFF));
    return out;
}

// A 2 × 1 picture of colour type `type` (8 bits) with the given row and extra chunks.
std::vector<Byte> Png(Byte type, const std::vector<Byte>& row, const std::vector<Byte>& extra = {}) {
    std::vector<Byte> out{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    auto add = [&](const std::vector<Byte>& c) { out.insert(out.end(), c.begin(), c.end()); };
    // Width 2, height 1 and depth 8 are fixed, so the row must bring 2 bytes for grey or palette
    // indices, 6 for RGB and 8 for RGBA.
    add(Chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, type, 0, 0, 0}));
    // PLTE and tRNS have to stand before the first IDAT, which is why the extra chunks go in here.
    out.insert(out.end(), extra.begin(), extra.end());
    // The leading 0 is the row's filter byte: the samples that follow are stored as they are.
    std::vector<Byte> raw{0};
    raw.insert(raw.end(), row.begin(), row.end());
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Byte> z(size);
    compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    z.resize(size);
    add(Chunk("IDAT", z));
    add(Chunk("IEND", {}));
    return out;
}

// A square grey picture whose rows run from black to white, deflated; with an alpha of 1..255 every
// pixel also carries that alpha (grey and alpha), with 0 none (grey only).
std::vector<Byte> LargeGreyPng(int side, Byte alpha) {
    const std::size_t pixelBytes = alpha ? 2 : 1, rowBytes = pixelBytes * side + 1;
    std::vector<Byte> raw(rowBytes * side);
    for (int y = 0; y < side; ++y) {
        Byte* row = &raw[rowBytes * y];
        row[0] = 0; // no filter
        // The first row gets 0 and the last 255; with side 8192 a level lasts about 32 rows. The
        // side must be at least 2, or this divides by zero.
        const Byte grey = static_cast<Byte>(y * 255 / (side - 1));
        for (int x = 0; x < side; ++x) {
            row[1 + pixelBytes * x] = grey;
            if (alpha) row[2 + pixelBytes * x] = alpha;
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Byte> z(size);
    compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    z.resize(size);
    // IHDR wants four bytes each for width and height, most significant first: 8192 becomes 0, 0,
    // 32, 0.
    const Byte s3 = side >> 24, s2 = (side >> 16) & 0xFF, s1 = (side >> 8) & 0xFF, s0 = side & 0xFF;
    std::vector<Byte> file{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    const Byte colourType = alpha ? 4 : 0;
    for (const auto& c : {Chunk("IHDR", {s3, s2, s1, s0, s3, s2, s1, s0, 8, colourType, 0, 0, 0}), Chunk("IDAT", z),
                          Chunk("IEND", {})})
        file.insert(file.end(), c.begin(), c.end());
    return file;
}

std::unique_ptr<TBitmap> Filled(int w, int h, TColor color) {
    auto bmp = std::make_unique<TBitmap>(w, h, pf24bit);
    bmp->Canvas()->Brush()->SetColor(color);
    bmp->Canvas()->FillRect(TRect(0, 0, w, h));
    return bmp;
}

} // namespace

TEST(PngPicture, PicturesLoadPngByExtensionAndBySignature) {
    RegisterPNGObject();
    codectest::TempFolder dir;
    const std::vector<Byte> file = Png(2, {10, 20, 30, 40, 50, 60});
    codectest::WriteFile(dir / "pic.png", file);
    TPicture picture;
    picture.LoadFromFile(dir / "pic.png");
    ASSERT_NE(dynamic_cast<TPNGObject*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 2);
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), static_cast<Int64>(file.size()));
    // Writing leaves the position at the end, and loading has to start at the signature.
    stream.SetPosition(0);
    TPicture byContent;
    byContent.LoadFromStream(stream);
    ASSERT_NE(dynamic_cast<TPNGObject*>(byContent.Graphic()), nullptr);
}

TEST(PngPicture, DrawsWithNoOneColourOrAlphaTransparency) {
    TPNGObject plain;
    plain.LoadFromBytes(Png(2, {10, 20, 30, 40, 50, 60}));
    auto target = Filled(4, 2, PngRGB(255, 255, 255));
    // Each source pixel fills a 2 × 2 block: target (1, 1) comes from the left pixel and (2, 0)
    // from the right one.
    target->Canvas()->StretchDraw(TRect(0, 0, 4, 2), &plain);
    EXPECT_EQ(target->Pixel(1, 1), PngRGB(10, 20, 30));
    EXPECT_EQ(target->Pixel(2, 0), PngRGB(40, 50, 60));

    TPNGObject keyed;
    // For true colour, tRNS holds one 16-bit sample per channel, so 0, 10, 0, 20, 0, 30 names the
    // colour (10, 20, 30), which is the left pixel.
    keyed.LoadFromBytes(Png(2, {10, 20, 30, 40, 50, 60}, Chunk("tRNS", {0, 10, 0, 20, 0, 30})));
    EXPECT_TRUE(keyed.Transparent());
    auto under = Filled(2, 1, PngRGB(0, 0, 255));
    under->Canvas()->Draw(0, 0, &keyed);
    EXPECT_EQ(under->Pixel(0, 0), PngRGB(0, 0, 255));
    EXPECT_EQ(under->Pixel(1, 0), PngRGB(40, 50, 60));

    TPNGObject alpha;
    alpha.LoadFromBytes(Png(6, {0, 0, 0, 128, 9, 9, 9, 255}));
    auto white = Filled(2, 1, PngRGB(255, 255, 255));
    white->Canvas()->Draw(0, 0, &alpha);
    // Black at alpha 128 over white: (0 × 128 + 127 × 255 + 255) >> 8 = 32640 >> 8 = 127.
    EXPECT_EQ(white->Pixel(0, 0), PngRGB(127, 127, 127));
    EXPECT_EQ(white->Pixel(1, 0), PngRGB(9, 9, 9));
}

TEST(PngPicture, ALargePictureIsDrawnWithoutAWholeCopy) {
    // A grey 8192 × 8192 picture: 65 KB of file, 64 MB decoded. One draw at its size once made a
    // 32-bit copy of the whole picture beside it (256 MB more); it now goes out in bands of rows.
    const int side = 8192;
    TPNGObject png;
    png.LoadFromBytes(LargeGreyPng(side, 0));
    auto target = Filled(64, 64, PngRGB(1, 2, 3));
    // The peak is reset after loading, so the decoded picture itself does not count against the
    // limit, only what the draw adds.
    ResetPeakMemory();
    const long before = PeakMemoryKb();
    target->Canvas()->StretchDraw(TRect(-10, -4000, side - 10, side - 4000), &png); // rows 4000 on show
    if (!kFreedMemoryStaysResident) {
        // 40 MB lies well below even one 8-bit copy of the picture (64 MB), so a whole copy made
        // by the draw breaks the limit.
        EXPECT_LT(PeakMemoryKb() - before, 40 * 1024);
    }
    // The rectangle starts at (-10, -4000), so target (5, 10) shows column 15 of row 4010: 4010 ×
    // 255 / 8191 = 124.
    const Byte grey = static_cast<Byte>(4010 * 255 / (side - 1));
    EXPECT_EQ(target->Pixel(5, 10), PngRGB(grey, grey, grey));
    // Drawn smaller than its size, it is sampled at the size drawn, in bands too.
    auto small = Filled(100, 100, PngRGB(1, 2, 3));
    small->Canvas()->StretchDraw(TRect(0, 0, 50, 9000), &png);
    EXPECT_EQ(small->Pixel(0, 0), PngRGB(0, 0, 0));
    EXPECT_EQ(small->Pixel(60, 0), PngRGB(1, 2, 3));
}

TEST(PngPicture, ALargePictureWithAlphaIsBlendedInBands) {
    // Grey and alpha, 4096 × 4096 at half opacity: the blend once copied the canvas under the
    // whole rectangle twice (as a bitmap and as pixels), 128 MB for this one.
    const int side = 4096;
    TPNGObject png;
    png.LoadFromBytes(LargeGreyPng(side, 128));
    auto target = Filled(64, 64, PngRGB(255, 255, 255));
    ResetPeakMemory();
    const long before = PeakMemoryKb();
    target->Canvas()->StretchDraw(TRect(0, -2000, side, side - 2000), &png);
    if (!kFreedMemoryStaysResident) {
        EXPECT_LT(PeakMemoryKb() - before, 40 * 1024);
    }
    // Black-to-white rows over white at alpha 128: (g × 128 + 127 × 255 + 255) >> 8.
    const int g = 2010 * 255 / (side - 1);
    // Target row 10 shows picture row 2010, so g = 2010 × 255 / 4095 = 125 and the result is
    // (16000 + 32385 + 255) >> 8 = 48640 >> 8 = 190.
    const Byte blended = static_cast<Byte>((g * 128 + 127 * 255 + 255) >> 8);
    EXPECT_EQ(target->Pixel(5, 10), PngRGB(blended, blended, blended));
}

TEST(PngPicture, BitmapsInAndOutAndTheClipboard) {
    auto source = Filled(3, 2, PngRGB(1, 2, 3));
    TPNGObject png;
    png.Assign(*source);
    EXPECT_EQ(png.Header().ColorType, 2);
    EXPECT_EQ(png.GetPixel(2, 1), PngRGB(1, 2, 3));
    TBitmap out;
    png.AssignTo(out);
    EXPECT_EQ(out.PixelFormat(), pf24bit);
    EXPECT_EQ(out.Pixel(0, 0), PngRGB(1, 2, 3));
    Word format = 0;
    std::vector<Byte> data;
    png.SaveToClipboardFormat(format, data);
    TPNGObject back;
    back.LoadFromClipboardFormat(format, data);
    EXPECT_EQ(back.GetPixel(1, 1), PngRGB(1, 2, 3));
}

TEST(PngPicture, PalettesOfPaletteImagesCanBeReadAndReplaced) {
    TPNGObject png;
    // The row holds palette indices, not colours: pixel 0 uses entry 0 and pixel 1 entry 1.
    png.LoadFromBytes(Png(3, {0, 1}, Chunk("PLTE", {10, 20, 30, 40, 50, 60})));
    std::vector<TPngRGB> palette = png.GetPalette();
    // The file brings two colours, yet the list has 256 entries; the assertion must hold before
    // entry 1 is read.
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[1], (TPngRGB{40, 50, 60}));
    png.SetPalette({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(png.GetPixel(0, 0), PngRGB(1, 2, 3));
    EXPECT_EQ(png.GetPixel(1, 0), PngRGB(4, 5, 6));
    TPNGObject back;
    back.LoadFromBytes(png.SaveToBytes()); // the replaced colours are the palette written
    EXPECT_EQ(back.GetPixel(1, 0), PngRGB(4, 5, 6));

    TPNGObject grey;
    grey.LoadFromBytes(Png(0, {0, 255}));
    ASSERT_EQ(grey.GetPalette().size(), 256u);
    EXPECT_EQ(grey.GetPalette()[255], (TPngRGB{255, 255, 255}));

    TPNGObject rgb;
    rgb.LoadFromBytes(Png(2, {10, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(rgb.GetPalette().empty());
    rgb.SetPalette({{1, 2, 3}}); // a true-colour image has no palette to replace
    EXPECT_EQ(rgb.GetPixel(0, 0), PngRGB(10, 20, 30));

    TPNGObject empty;
    EXPECT_TRUE(empty.GetPalette().empty());
    // Without an image, reading gives an empty list but replacing throws, whereas the true-colour
    // image above ignores the call.
    EXPECT_THROW(empty.SetPalette({{1, 2, 3}}), EPNGHeaderNotPresent);
}

TEST(PngPicture, AssigningNothingEmptiesTheImage) {
    TPNGObject png;
    png.LoadFromBytes(Png(2, {10, 20, 30, 40, 50, 60}, Chunk("tRNS", {0, 10, 0, 20, 0, 30})));
    int changes = 0;
    // The handler is set after loading, so the counter sees only the notification of the
    // assignment, and just one is expected.
    png.OnChange = [&](TObject*) { ++changes; };
    png.Assign(static_cast<const TPersistent*>(nullptr));
    EXPECT_TRUE(png.Empty());
    EXPECT_EQ(png.Width(), 0);
    EXPECT_FALSE(png.Transparent());
    EXPECT_EQ(changes, 1);
}

TEST(PngPicture, SettingATransparentColourMakesThePictureTransparent) {
    TPNGObject png;
    png.LoadFromBytes(Png(2, {10, 20, 30, 40, 50, 60}));
    EXPECT_FALSE(png.Transparent());
    png.SetTransparentColor(PngRGB(10, 20, 30));
    EXPECT_TRUE(png.Transparent());
    // A single transparent colour makes a pixel either fully shown or fully left out: the left
    // pixel matches and lets the blue through, the right one does not.
    EXPECT_EQ(png.TransparencyMode(), ptmBit);
    auto under = Filled(2, 1, PngRGB(0, 0, 255));
    under->Canvas()->Draw(0, 0, &png);
    EXPECT_EQ(under->Pixel(0, 0), PngRGB(0, 0, 255));
    EXPECT_EQ(under->Pixel(1, 0), PngRGB(40, 50, 60));
}
