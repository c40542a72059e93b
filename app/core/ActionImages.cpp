#include "app/core/ActionImages.h"

#include "app/core/IconNames.h"
#include "app/core/Rights.h"

#include "gui/Bitmap.h"
#include "gui/ImgList.h"
#include "report/vrGZip.h"
#include "rtl/Streams.h"

#include <memory>

namespace {

// The strip's square cells made width x height: each new pixel stands for a block of the old
// ones and takes the darkest of them that is not the background (the mask colour of the strip's
// bottom-left pixel), so thin lines are kept rather than dropped.
std::unique_ptr<TBitmap> ShrunkStrip(TBitmap& strip, int cell, int width, int height) {
    const int cells = strip.Width() / cell;
    const TColor key = strip.Pixel(0, strip.Height() - 1);
    auto shrunk = std::make_unique<TBitmap>(cells * width, height);
    for (int c = 0; c < cells; ++c)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                TColor best = key;
                int darkest = 256 * 3;
                for (int sy = y * cell / height; sy < (y + 1) * cell / height; ++sy)
                    for (int sx = x * cell / width; sx < (x + 1) * cell / width; ++sx) {
                        const TColor p = strip.Pixel(c * cell + sx, sy);
                        const int sum = GetRValue(p) + GetGValue(p) + GetBValue(p);
                        if (p != key && sum < darkest) {
                            best = p;
                            darkest = sum;
                        }
                    }
                shrunk->Canvas()->SetPixels(c * width + x, y, best);
            }
    // The bottom-left pixel stays the mask colour.
    shrunk->Canvas()->SetPixels(0, height - 1, key);
    return shrunk;
}

} // namespace

void LoadActionImages(TCustomImageList& list) {
    const int first = list.Count();
    LoadPackedImages(list, ActionImagesPacked, ActionImagesPackedSize);
    const std::vector<TActionInfo>& actions = AppActions();
    for (size_t i = 0; i < actions.size() && first + static_cast<int>(i) < list.Count(); ++i)
        list.SetIconName(first + static_cast<int>(i), ActionIconName(actions[i].Code));
}

void LoadPackedImages(TCustomImageList& list, const Byte* packed, size_t size) {
    TMemoryStream gzip;
    gzip.WriteBuffer(packed, static_cast<Int64>(size));
    gzip.SetPosition(0);
    TMemoryStream bmp;
    ReadGZipStream(gzip, bmp);
    bmp.SetPosition(0);
    TBitmap strip;
    strip.LoadFromStream(bmp);
    const int cell = strip.Height();
    if (cell > 0 && (cell > list.Width() || cell > list.Height())) {
        list.AddMasked(ShrunkStrip(strip, cell, list.Width(), list.Height()).get(), clDefault);
        return;
    }
    if (cell > 0 && (cell != list.Width() || cell != list.Height())) {
        // Pixel for pixel (no blending), so the background colour stays the mask.
        const int cells = strip.Width() / cell;
        TBitmap scaled(cells * list.Width(), list.Height());
        scaled.Canvas()->StretchBlt(TRect(0, 0, scaled.Width(), scaled.Height()), strip,
                                    TRect(0, 0, cells * cell, cell), cmSrcCopy);
        list.AddMasked(&scaled, clDefault);
        return;
    }
    list.AddMasked(&strip, clDefault);
}

int ActionImageIndex(int code) {
    const std::vector<TActionInfo>& actions = AppActions();
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i].Code == code) return static_cast<int>(i);
    return -1;
}
