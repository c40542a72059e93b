/*
 * Checks bitmaps, pictures, image lists and icons by writing through one route and reading through
 * another: canvas against scan lines, memory against files, and Pillow as an outside reader and
 * writer. TPicture finds the class for its data in a registry, by file extension or by the first
 * bytes. That registry is shared, so a test that registers a format takes it out again.
 */
#include "FourBlocks.h"
#include "GuiTestSupport.h"

#include "gui/Bitmap.h"
#include "gui/ImgList.h"
#include "gui/Jpeg.h"
#include "gui/Picture.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Bitmap, ScanLinesUseThePlatformRowLayout) {
    TBitmap b(3, 2, pf24bit);
    // Rows are padded to a multiple of four bytes: 3 pixels of 3 bytes make 9, rounded up to 12.
    EXPECT_EQ(b.RowBytes(), 12);
    b.Canvas()->SetPixels(0, 0, clRed);
    b.Canvas()->SetPixels(2, 1, RGB(1, 2, 3));
    const Byte* row0 = static_cast<const TBitmap&>(b).ScanLine(0);
    // Bytes are stored blue, green, red, so a red pixel ends in 255.
    EXPECT_EQ(row0[0], 0);
    EXPECT_EQ(row0[1], 0);
    EXPECT_EQ(row0[2], 255);
    const Byte* row1 = static_cast<const TBitmap&>(b).ScanLine(1);
    // Pixel 2 starts at byte 2 * 3 = 6, and RGB(1, 2, 3) is stored as 3, 2, 1. Row 1 is the second
    // from the top.
    EXPECT_EQ(row1[6], 3);
    EXPECT_EQ(row1[7], 2);
    EXPECT_EQ(row1[8], 1);
    // Writing the rows changes what the canvas sees.
    Byte* w = b.ScanLine(1);
    w[0] = 0xFF; // blue
    w[1] = 0;
    w[2] = 0;
    EXPECT_EQ(b.Canvas()->Pixels(0, 1), clBlue);
    // The bitmap has rows 0 and 1 only; a row outside them raises instead of giving a pointer past
    // the pixels.
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphicOperation);

    TBitmap b32(2, 1, pf32bit);
    b32.Canvas()->SetPixels(1, 0, RGB(10, 20, 30));
    const Byte* p = static_cast<const TBitmap&>(b32).ScanLine(0);
    // Four bytes a pixel put pixel 1 at byte 4, and a row of two needs no padding.
    EXPECT_EQ(p[4], 30);
    EXPECT_EQ(p[5], 20);
    EXPECT_EQ(p[6], 10);
    EXPECT_EQ(b32.RowBytes(), 8);
}

TEST(Bitmap, IndexedFormatsKeepIndexesAndPalette) {
    TBitmap b(5, 2, pf8bit);
    EXPECT_EQ(b.RowBytes(), 8);
    std::vector<TColor> pal(256, clBlack);
    pal[1] = clRed;
    pal[2] = clYellow;
    b.SetPalette(pal);
    Byte* r = b.ScanLine(0);
    r[0] = 1;
    r[4] = 2;
    EXPECT_EQ(b.Pixel(0, 0), clRed);
    EXPECT_EQ(b.Pixel(4, 0), clYellow);
    // Drawing maps back to the palette's indexes.
    b.Canvas()->SetPixels(1, 1, clYellow);
    // The canvas was given a colour, but the row must hold that colour's place in the palette,
    // which is 2 for yellow.
    EXPECT_EQ(static_cast<const TBitmap&>(b).ScanLine(1)[1], 2);

    TBitmap m(10, 1, pf1bit);
    EXPECT_TRUE(m.Monochrome());
    // Ten pixels need two bytes, padded to four.
    EXPECT_EQ(m.RowBytes(), 4);
    m.Canvas()->Brush()->SetColor(clBlack);
    m.Canvas()->FillRect(Rect(0, 0, 10, 1));
    m.Canvas()->SetPixels(0, 0, clWhite);
    m.Canvas()->SetPixels(9, 0, clWhite);
    const Byte* bits = static_cast<const TBitmap&>(m).ScanLine(0);
    EXPECT_EQ(bits[0], 0x80); // the first pixel is the high bit
    // Pixel 9 is the second pixel of the second byte: 0x80 shifted right by one is 0x40.
    EXPECT_EQ(bits[1], 0x40);

    TBitmap four(3, 1, pf4bit);
    Byte* n = four.ScanLine(0);
    // Two pixels share a byte, the left one in the high half. No palette is set, so the colours
    // come from the format's default one.
    n[0] = 0x9C; // indexes 9 (red) and 12 (blue)
    n[1] = 0xA0; // index 10 (lime)
    EXPECT_EQ(four.Pixel(0, 0), clRed);
    EXPECT_EQ(four.Pixel(1, 0), clBlue);
    EXPECT_EQ(four.Pixel(2, 0), clLime);
}

TEST(Bitmap, BmpFilesRoundTripInEveryFormat) {
    TTempDir dir;
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(static_cast<int>(f));
        // The 13 pixel width makes rows need padding: at 24 bits, 39 bytes become 40.
        TBitmap b(13, 7, f);
        PaintFourBlocks(b);
        String file = dir.File("b" + std::to_string(static_cast<int>(f)) + ".bmp");
        b.SaveToFile(file);
        TBitmap loaded;
        loaded.LoadFromFile(file);
        EXPECT_EQ(loaded.PixelFormat(), f);
        EXPECT_EQ(loaded.Width(), 13);
        EXPECT_EQ(loaded.Height(), 7);
        // Compares with the bitmap that was saved, not with the colours painted, since the low
        // formats may already have changed those.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                EXPECT_EQ(loaded.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
    }
    // Starting with the letters BM is not enough to be accepted as a bitmap.
    TStringStream junk("BM\x20\0\0\0 not a bitmap at all......");
    TBitmap bad;
    EXPECT_THROW(bad.LoadFromStream(junk), EInvalidGraphic);
}

TEST(Bitmap, BmpFilesReadByAnIndependentReader) {
    ASSERT_TRUE(HasPillow()) << "python3 with Pillow is required (scripts/packages.txt installs it)";
    TTempDir dir;
    struct {
        TPixelFormat Format;
        const char* Mode;
    } cases[] = {{pf24bit, "RGB"}, {pf8bit, "P"}, {pf1bit, "1"}};
    for (const auto& c : cases) {
        TBitmap b(20, 10, c.Format);
        PaintFourBlocks(b);
        // One bit a pixel cannot hold the red expected at (2, 2), so the left half is painted
        // black to give that point a definite value.
        if (c.Format == pf1bit) {
            b.Canvas()->Brush()->SetColor(clBlack);
            b.Canvas()->FillRect(Rect(0, 0, 10, 10));
        }
        String file = dir.File("p.bmp");
        b.SaveToFile(file);
        bool ok;
        String out = RunPython("from PIL import Image\nim = Image.open('" + file +
                                   "')\nprint(im.size, im.mode, im.convert('RGB').getpixel((15, 7)), "
                                   "im.convert('RGB').getpixel((2, 2)))\n",
                               ok);
        ASSERT_TRUE(ok) << out;
        String expected = String("(20, 10) ") + c.Mode + " (255, 255, 255) " +
                          (c.Format == pf1bit ? "(0, 0, 0)" : "(255, 0, 0)");
        EXPECT_EQ(out, expected);
    }
}

TEST(Bitmap, TransparentDrawingLeavesTheKeyColourOut) {
    TBitmap sprite(4, 4, pf24bit);
    sprite.Canvas()->Brush()->SetColor(clFuchsia);
    sprite.Canvas()->FillRect(Rect(0, 0, 4, 4));
    sprite.Canvas()->Brush()->SetColor(clNavy);
    sprite.Canvas()->FillRect(Rect(1, 1, 3, 3));
    sprite.SetTransparent(true);
    // No key colour is set here; it is taken from the bitmap, whose border is all fuchsia. Only
    // the low 24 bits are compared.
    EXPECT_EQ(sprite.TransparentColor() & 0xFFFFFF, clFuchsia);
    TBitmap back(4, 4, pf24bit);
    back.Canvas()->Brush()->SetColor(clWhite);
    back.Canvas()->FillRect(Rect(0, 0, 4, 4));
    back.Canvas()->Draw(0, 0, &sprite);
    EXPECT_EQ(back.Pixel(0, 0), clWhite);
    EXPECT_EQ(back.Pixel(1, 1), clNavy);
}

namespace {

// A picture kind of the test's own, registered like the GIF and PNG units register theirs.
class TTestGraphic : public TBitmap {
public:
    String ClassName() const override { return "TTestGraphic"; }
    void LoadFromStream(TStream& stream) override {
        char head[4];
        // Reads exactly four bytes, so the stream's position afterwards shows where reading began.
        stream.ReadBuffer(head, 4);
        SetSize(3, 3);
    }
    std::unique_ptr<TGraphic> NewOfSameClass() const override { return std::make_unique<TTestGraphic>(); }
};

} // namespace

TEST(Picture, ReadsByExtensionAndBySignatureThroughTheRegistry) {
    TTempDir dir;
    TBitmap b(5, 4, pf24bit);
    PaintFourBlocks(b);
    TMemoryStream bmp;
    b.SaveToStream(bmp);
    bmp.SetPosition(0);
    TPicture pic;
    pic.LoadFromStream(bmp);
    EXPECT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
    EXPECT_EQ(pic.Width(), 5);

    TJPEGImage j;
    j.Assign(b);
    TMemoryStream jpg;
    j.SaveToStream(jpg);
    jpg.SetPosition(0);
    pic.LoadFromStream(jpg);
    EXPECT_NE(dynamic_cast<TJPEGImage*>(pic.Graphic()), nullptr);

    try {
        // No such file is created; the message shows that the extension is what gets refused.
        pic.LoadFromFile(dir.File("x.xyz"));
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
    }
    TStringStream tst("TST!rest");
    // The same bytes are refused before the format is registered, accepted after, and refused
    // again once it is removed. The stream is rewound before each new try.
    EXPECT_THROW(pic.LoadFromStream(tst), EInvalidGraphic);

    TPicture::RegisterFileFormat(
        "tst", "Test pictures", "TTestGraphic", [] { return std::make_unique<TTestGraphic>(); },
        [](const Byte* d, size_t n) { return n >= 4 && std::memcmp(d, "TST!", 4) == 0; });
    tst.SetPosition(0);
    pic.LoadFromStream(tst);
    EXPECT_EQ(pic.Graphic()->ClassName(), "TTestGraphic");
    // Position 4 means the signature check gave back the bytes it looked at, and the graphic read
    // its header from the start.
    EXPECT_EQ(tst.Position(), 4);
    EXPECT_NE(TPicture::GraphicFilter().find("Test pictures (*.tst)|*.tst"), String::npos);
    EXPECT_EQ(TPicture::GraphicFilter("TBitmap"), "All (*.bmp)|*.bmp|Bitmaps (*.bmp)|*.bmp");
    // Removes the format by class name, so later tests do not find it in the shared registry.
    TPicture::UnregisterGraphicClass("TTestGraphic");
    tst.SetPosition(0);
    EXPECT_THROW(pic.LoadFromStream(tst), EInvalidGraphic);

    // Asking for the bitmap of a JPEG picture gives a new, empty bitmap.
    pic.LoadFromStream((jpg.SetPosition(0), jpg));
    EXPECT_TRUE(pic.Bitmap()->Empty());
}

TEST(ImageList, MaskedAndGreyedDrawing) {
    TImageList list(4, 4);
    TBitmap strip(8, 4, pf24bit);
    strip.Canvas()->Brush()->SetColor(clFuchsia);
    strip.Canvas()->FillRect(Rect(0, 0, 8, 4));
    strip.Canvas()->Brush()->SetColor(clBlack);
    strip.Canvas()->FillRect(Rect(1, 1, 3, 3));
    strip.Canvas()->Brush()->SetColor(clYellow);
    strip.Canvas()->FillRect(Rect(4, 0, 8, 2));
    // The strip is 8 wide and the images 4, so one call adds two images and returns the index of
    // the first.
    EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(list.Count(), 2);

    TBitmap target(12, 6, pf24bit);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 12, 6));
    list.Draw(target.Canvas(), 0, 0, 0);
    EXPECT_EQ(target.Pixel(0, 0), clWhite);
    EXPECT_EQ(target.Pixel(1, 1), clBlack);
    list.Draw(target.Canvas(), 4, 0, 1);
    EXPECT_EQ(target.Pixel(5, 1), clYellow);
    // The lower half of the second image is fuchsia, the mask colour, so the white target shows
    // through.
    EXPECT_EQ(target.Pixel(5, 3), clWhite);
    // Greyed: the shape in the shadow colour, its highlight one pixel down and right.
    list.Draw(target.Canvas(), 8, 0, 0, false);
    // At x = 8 the black square covers 9..10 by 1..2 and its highlight 10..11 by 2..3, so (9, 1)
    // is shadow only and (11, 3) highlight only.
    EXPECT_EQ(static_cast<TColorRef>(target.Pixel(9, 1)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(static_cast<TColorRef>(target.Pixel(11, 3)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(target.Pixel(8, 0), clWhite);

    TBitmap copy;
    EXPECT_TRUE(list.GetBitmap(1, &copy));
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.Pixel(0, 0), clYellow);
    // A copied image has no mask, so its transparent pixels come out in the button face colour.
    EXPECT_EQ(static_cast<TColorRef>(copy.Pixel(0, 3)), ColorToRGB(clBtnFace));
    EXPECT_FALSE(list.GetBitmap(2, &copy));
    // Changing the image size empties the list.
    list.SetSize(8, 8);
    EXPECT_EQ(list.Count(), 0);
}

TEST(Icon, LoadsAndDrawsWithItsTransparency) {
    ASSERT_TRUE(HasPillow()) << "python3 with Pillow is required (scripts/packages.txt installs it)";
    TTempDir dir;
    String file = dir.File("app.ico");
    bool ok;
    // Pillow writes an icon that is transparent except for an opaque red square over 8..23, so (2,
    // 2) must keep the background and (16, 16) must be red.
    String out = RunPython(
        "from PIL import Image\nim = Image.new('RGBA', (32, 32), (0, 0, 0, 0))\n"
        "for x in range(8, 24):\n    for y in range(8, 24):\n        im.putpixel((x, y), (255, 0, 0, 255))\n"
        "im.save('" +
            file + "', sizes=[(32, 32)])\n",
        ok);
    ASSERT_TRUE(ok) << out;
    TPicture pic;
    pic.LoadFromFile(file);
    ASSERT_EQ(pic.Graphic()->ClassName(), "TIcon");
    EXPECT_EQ(pic.Width(), 32);
    TBitmap back(32, 32, pf24bit);
    back.Canvas()->Brush()->SetColor(clWhite);
    back.Canvas()->FillRect(Rect(0, 0, 32, 32));
    back.Canvas()->Draw(0, 0, pic.Graphic());
    EXPECT_EQ(back.Pixel(2, 2), clWhite);
    EXPECT_EQ(back.Pixel(16, 16), clRed);
    // Loads straight into the icon object, past the registry, so the icon's own check has to
    // refuse the data.
    TStringStream notIcon("BM......");
    EXPECT_THROW(pic.Graphic()->LoadFromStream(notIcon), EInvalidGraphic);
}
