// A bitmap grown within room kept for it (TBitmap::Reserve) against the same steps without room:
// the same pixels after every step, whether the room is outgrown, the bitmap shrinks and grows
// again, the brush changes between steps or the pixels are shared with another bitmap.
#include "gui/Bitmap.h"
#include "gui/Graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One step done to both bitmaps; reserve only to the one with room.
struct TStep {
    std::string What;
    std::function<void(TBitmap&)> Both;
    std::function<void(TBitmap&)> RoomOnly;
};

TStep Resize(int w, int h) {
    return {
        "size " + std::to_string(w) + "x" + std::to_string(h), [w, h](TBitmap& b) { b.SetSize(w, h); }, {}};
}
TStep Room(int w, int h) {
    return {
        "room " + std::to_string(w) + "x" + std::to_string(h), {}, [w, h](TBitmap& b) { b.Reserve(w, h); }};
}
TStep Brush(TColor colour) {
    return {"brush " + std::to_string(colour),
            [colour](TBitmap& b) { b.Canvas()->Brush()->SetColor(colour); },
            {}};
}
// A filled rectangle and a diagonal line in the pen's default colour, reaching past the bitmap.
TStep Draw(int x, int y, TColor colour) {
    return {"draw at " + std::to_string(x) + "," + std::to_string(y),
            [x, y, colour](TBitmap& b) {
                TCanvas* c = b.Canvas();
                const TColor brush = c->Brush()->Color();
                c->Brush()->SetColor(colour);
                c->FillRect(TRect(x, y, x + 30, y + 500));
                c->MoveTo(0, y);
                c->LineTo(x + 400, y + 400);
                c->Brush()->SetColor(brush);
            },
            {}};
}

// The bitmaps' rows as the platform lays them out, byte for byte up to the last pixel (the bytes
// that pad a row to four are not the pixels'): empty when the same, else the sizes or the first
// row that differs.
std::string RowDifferences(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.RowBytes() != b.RowBytes())
        return std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " against " +
               std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    for (int y = 0; y < a.Height(); ++y) {
        const Byte *ra = a.ScanLine(y), *rb = b.ScanLine(y);
        for (int i = 0; i < (a.Width() * a.BitsPerPixel() + 7) / 8; ++i)
            if (ra[i] != rb[i])
                return "row " + std::to_string(y) + " byte " + std::to_string(i) + ": " +
                       std::to_string(ra[i]) + " against " + std::to_string(rb[i]);
    }
    return {};
}

void RunSteps(TPixelFormat format, const std::vector<TStep>& steps) {
    TBitmap room, plain;
    room.SetPixelFormat(format);
    plain.SetPixelFormat(format);
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        if (step.Both) {
            step.Both(room);
            step.Both(plain);
        }
        if (step.RoomOnly) step.RoomOnly(room);
        ASSERT_EQ(RowDifferences(room, plain), "");
    }
}

} // namespace

TEST(BitmapRoom, GrowingInRoomGivesThePixelsOfPlainResizes) {
    const struct {
        const char* Name;
        TPixelFormat Format;
        std::vector<TStep> Steps;
    } cases[] = {
        {"a page at a time, the room outgrown and made larger",
         pfDevice,
         {Room(120, 100), Resize(120, 100), Draw(10, 20, clRed), Resize(120, 200), Brush(clYellow),
          Draw(40, 150, clBlue), Room(120, 400), Resize(120, 300), Draw(70, 260, clLime), Resize(120, 400),
          Resize(120, 550), Draw(5, 520, clRed), Room(120, 1100), Resize(120, 700)}},
        {"wider pages, within the room and past it",
         pf32bit,
         {Room(100, 600), Resize(80, 100), Draw(10, 10, clRed), Brush(clAqua), Resize(100, 200),
          Draw(60, 120, clBlue), Resize(150, 300), Brush(clFuchsia), Room(200, 900), Resize(200, 400),
          Draw(150, 350, clMaroon)}},
        {"narrower and shorter, then grown again in the room",
         pfDevice,
         {Room(200, 400), Resize(200, 300), Draw(100, 100, clRed), Resize(120, 150), Brush(clGreen),
          Resize(200, 400), Draw(20, 300, clNavy), Resize(0, 0), Resize(150, 150)}},
        {"room asked for before the first pixels",
         pfDevice,
         {Brush(clSilver), Room(64, 512), Resize(64, 100), Draw(0, 0, clBlack), Resize(64, 512)}},
        {"formats that keep their own rows take no room",
         pf24bit,
         {Room(100, 500), Resize(100, 100), Draw(10, 10, clRed), Resize(100, 250), Brush(clBlue),
          Resize(120, 300)}},
        {"monochrome",
         pf1bit,
         {Room(100, 500), Resize(100, 100), Draw(10, 10, clBlack), Resize(100, 250), Resize(100, 300)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RunSteps(c.Format, c.Steps);
    }
}

TEST(BitmapRoom, RoomIsKeptOnlyWhileThePixelsAreTheBitmapsAlone) {
    TBitmap b;
    EXPECT_EQ(b.RoomHeight(), 0);
    b.SetSize(50, 40);
    EXPECT_TRUE(b.Reserve(60, 400));
    EXPECT_EQ(b.RoomWidth(), 60);
    EXPECT_EQ(b.RoomHeight(), 400);
    b.SetSize(60, 300);
    EXPECT_EQ(b.RoomHeight(), 400);
    {
        // Shared with a copy: growing would change the copy's pixels, so the room is not free.
        TBitmap copy;
        copy.Assign(b);
        EXPECT_EQ(b.RoomHeight(), 300);
        EXPECT_EQ(copy.RoomHeight(), 300);
    }
    EXPECT_EQ(b.RoomHeight(), 400);
    // Beyond the pictures' cap no room is kept.
    EXPECT_FALSE(b.Reserve(60, 1 << 26));
    EXPECT_EQ(b.RoomHeight(), 400);
    // Reformatting to rows of their own gives the room up, and such rows take none.
    b.SetPixelFormat(pf8bit);
    EXPECT_EQ(b.RoomHeight(), 300);
    EXPECT_FALSE(b.Reserve(60, 400));
    b.SetPixelFormat(pfDevice);
    EXPECT_TRUE(b.Reserve(60, 400));
    EXPECT_EQ(b.RoomHeight(), 400);
    // So do pixels read from elsewhere.
    TBitmap other(10, 10);
    b.Assign(other);
    EXPECT_EQ(b.RoomHeight(), 10);
}

TEST(BitmapRoom, ACopyKeepsItsPixelsWhileTheBitmapGrowsAndAfterItIsGone) {
    auto b = std::make_unique<TBitmap>();
    b->Canvas()->Brush()->SetColor(clRed);
    b->Reserve(400, 1200);
    b->SetSize(400, 300);
    TBitmap copy;
    copy.Assign(*b);
    // Grown (the brush now blue) while the copy shares its rows: the copy stays red and as large.
    b->Canvas()->Brush()->SetColor(clBlue);
    b->SetSize(400, 900);
    EXPECT_EQ(b->Pixel(0, 299), clRed);
    EXPECT_EQ(b->Pixel(399, 899), clBlue);
    ASSERT_EQ(copy.Height(), 300);
    EXPECT_EQ(copy.Pixel(399, 299), clRed);
    // A copy of a bitmap that grew in its room, outliving it (rows large enough to be given back
    // to the system when freed).
    TBitmap last;
    last.Assign(*b);
    b.reset();
    ASSERT_EQ(last.Height(), 900);
    EXPECT_EQ(last.Pixel(0, 0), clRed);
    EXPECT_EQ(last.Pixel(399, 899), clBlue);
    last.Canvas()->Brush()->SetColor(clLime);
    last.Canvas()->FillRect(TRect(0, 0, 10, 10));
    EXPECT_EQ(last.Pixel(5, 5), clLime);
}
