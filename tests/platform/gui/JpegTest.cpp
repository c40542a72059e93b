// JPEG pictures through libjpeg: written and read back (by Pillow too), the same file whatever
// way the picture holds its pixels, and the files of the JPEG fuzz target's seed corpus (colour,
// grey, four-channel with and without the Adobe segment, progressive of an odd size) decoded at
// every scale and speed. These tests run under the sanitizers too (tests/CodecSanitizers.cmake).
#include "FourBlocks.h"
#include "GuiTestSupport.h"

#include "gui/Bitmap.h"
#include "gui/Jpeg.h"
#include "gui/Picture.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool ColourNear(TColor a, TColor b, int tolerance) {
    TColorRef x = ColorToRGB(a), y = ColorToRGB(b);
    return std::abs(GetRValue(x) - GetRValue(y)) <= tolerance &&
           std::abs(GetGValue(x) - GetGValue(y)) <= tolerance &&
           std::abs(GetBValue(x) - GetBValue(y)) <= tolerance;
}

// A file of the JPEG seed corpus.
std::vector<Byte> JpegSeed(const char* name) {
    std::ifstream in(std::filesystem::path(ORV_SOURCE_DIR) / "tests/fuzz/corpus/jpeg" / name, std::ios::binary);
    return std::vector<Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(Jpeg, RoundTripThroughFilesAndPictures) {
    TTempDir dir;
    TBitmap b(64, 48, pf24bit);
    PaintFourBlocks(b);
    TJPEGImage jpeg;
    jpeg.Assign(b);
    jpeg.SetCompressionQuality(95);
    String file = dir.File("blocks.jpg");
    jpeg.SaveToFile(file);

    TPicture pic;
    pic.LoadFromFile(file);
    auto* loaded = dynamic_cast<TJPEGImage*>(pic.Graphic());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(pic.Width(), 64);
    EXPECT_EQ(pic.Height(), 48);
    const TBitmap& px = loaded->Bitmap();
    EXPECT_TRUE(ColourNear(px.Pixel(8, 8), clRed, 12));
    EXPECT_TRUE(ColourNear(px.Pixel(56, 8), clLime, 12));
    EXPECT_TRUE(ColourNear(px.Pixel(8, 40), clBlue, 12));
    EXPECT_TRUE(ColourNear(px.Pixel(56, 40), clWhite, 12));

    // Unchanged data is written back as it was loaded.
    TMemoryStream again;
    loaded->SaveToStream(again);
    TMemoryStream original;
    original.LoadFromFile(file);
    EXPECT_EQ(again.Bytes(), original.Bytes());

    // A lower quality gives a smaller file; grey scale gives one channel.
    TJPEGImage low;
    low.Assign(b);
    low.SetCompressionQuality(10);
    EXPECT_LT(low.SaveToBytes().size(), jpeg.SaveToBytes().size());
    TJPEGImage grey;
    grey.SetGrayscale(true);
    grey.Assign(b);
    String greyFile = dir.File("grey.jpg");
    grey.SaveToFile(greyFile);

    ASSERT_TRUE(HasPillow()) << "python3 with Pillow is required (scripts/packages.txt installs it)";
    bool ok;
    String out = RunPython("from PIL import Image\na = Image.open('" + file + "')\nb = Image.open('" + greyFile +
                               "')\nprint(a.format, a.size, a.mode, b.mode)\n",
                           ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(out, "JPEG (64, 48) RGB L");

    TStringStream broken(String("\xFF\xD8\xFF\xE0 broken", 11));
    TJPEGImage bad;
    EXPECT_THROW(bad.LoadFromStream(broken), EJPEG);
}

TEST(Jpeg, TheFileDoesNotDependOnHowThePictureHoldsItsPixels) {
    // Colours that 15 bits hold exactly (0, 132 and 255 a channel), so the picture is the same in
    // every format: 32 and 24 bits are read where they lie, 15 bits through a 24-bit copy.
    const TColor colours[] = {clBlack, clWhite, static_cast<TColor>(0x0084FF), static_cast<TColor>(0xFF8400),
                              static_cast<TColor>(0x84FF00), static_cast<TColor>(0x848484)};
    TBitmap device(37, 21); // an odd width: the 24-bit rows are padded
    TCanvas* c = device.Canvas();
    for (int i = 0; i < 6; ++i) {
        c->Brush()->SetColor(colours[i]);
        c->FillRect(Rect(i * 6, (i % 3) * 7, i * 6 + 9, (i % 3) * 7 + 9));
    }
    const auto jpegOf = [&](TPixelFormat format) {
        TBitmap b;
        b.Assign(device);
        if (format != pfDevice) b.SetPixelFormat(format);
        TJPEGImage jpeg;
        jpeg.Assign(b);
        jpeg.SetCompressionQuality(90);
        return jpeg.SaveToBytes();
    };
    const std::vector<Byte> copied = jpegOf(pf15bit);
    ASSERT_FALSE(copied.empty());
    for (TPixelFormat format : {pfDevice, pf32bit, pf24bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        EXPECT_EQ(jpegOf(format), copied);
    }
}

// Every whole seed decodes at each scale and speed to the size libjpeg gives
// (rounded up), and the colours of the four-channel picture with the Adobe segment (its samples
// inverted) and of the progressive one are the colours they were made of.
TEST(Jpeg, TheSeedPicturesDecodeAtEveryScaleAndSpeed) {
    const struct {
        const char* File;
        int Width, Height;
    } seeds[] = {
        {"rgb.jpg", 16, 16},
        {"grey.jpg", 16, 16},
        {"cmyk-adobe.jpg", 13, 7},
        {"cmyk-without-adobe.jpg", 13, 7},
        {"progressive-odd-size.jpg", 17, 9},
    };
    for (const auto& seed : seeds)
        for (TJPEGScale scale : {jsFullSize, jsHalf, jsQuarter, jsEighth})
            for (TJPEGPerformance speed : {jpBestQuality, jpBestSpeed}) {
                SCOPED_TRACE(String(seed.File) + ", scale " + std::to_string(static_cast<int>(scale)) + ", speed " +
                             std::to_string(static_cast<int>(speed)));
                TJPEGImage jpeg;
                jpeg.SetScale(scale);
                jpeg.SetPerformance(speed);
                jpeg.LoadFromBytes(JpegSeed(seed.File));
                const int divisor = 1 << static_cast<int>(scale);
                const TBitmap& bitmap = jpeg.Bitmap();
                EXPECT_EQ(bitmap.Width(), (seed.Width + divisor - 1) / divisor);
                EXPECT_EQ(bitmap.Height(), (seed.Height + divisor - 1) / divisor);
            }
    TJPEGImage cmyk;
    cmyk.LoadFromBytes(JpegSeed("cmyk-adobe.jpg"));
    const TBitmap& four = cmyk.Bitmap();
    EXPECT_TRUE(ColourNear(four.Pixel(1, 1), clAqua, 40));
    EXPECT_TRUE(ColourNear(four.Pixel(11, 1), clFuchsia, 40));
    EXPECT_TRUE(ColourNear(four.Pixel(1, 5), clYellow, 40));
    EXPECT_TRUE(ColourNear(four.Pixel(11, 5), clBlack, 40));
    TJPEGImage progressive;
    progressive.LoadFromBytes(JpegSeed("progressive-odd-size.jpg"));
    const TBitmap& halves = progressive.Bitmap();
    EXPECT_TRUE(ColourNear(halves.Pixel(2, 4), static_cast<TColor>(RGB(200, 30, 40)), 30));
    EXPECT_TRUE(ColourNear(halves.Pixel(14, 4), static_cast<TColor>(RGB(10, 220, 30)), 30));
}
