// The PNG picture as a picture of the windowing layer: drawing on canvases, bitmaps in and out, the
// clipboard and the registration with the picture class.
#include "classes/ClassRegistry.h"
#include "classes/MetaBuilder.h"
#include "gui/Picture.h"
#include "report/vrpngimage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

ORV_META_IMPL(TPNGObject)
void TPNGObject::DeclareMeta(meta::Class<TPNGObject>&) {}

namespace {

// A bitmap of the windowing layer as the codec's bitmap (15- and 16-bit ones as 24 bits).
TPngBitmap PngFromBitmap(const TBitmap& source) {
    TBitmap converted;
    const TBitmap* src = &WithCodecPixelFormat(source, converted);
    const Integer bits = src->BitsPerPixel();
    TPngBitmap bmp;
    bmp.Allocate(src->Width(), src->Height(), bits);
    if (bits <= 8)
        for (TColor c : src->Palette())
            bmp.Palette.push_back(TPngRGB{Byte(c & 0xFF), Byte((c >> 8) & 0xFF), Byte((c >> 16) & 0xFF)});
    const std::size_t rowBytes = static_cast<std::size_t>(std::min<Int64>(bmp.BytesPerRow, src->RowBytes()));
    for (Integer y = 0; y < bmp.Height; ++y)
        std::memcpy(bmp.Row(y), src->ScanLine(y), rowBytes);
    return bmp;
}

// A 32-bit bitmap holding the surface's pixels, and back.
void SurfaceToBitmap(const TPngSurface& surface, TBitmap& bmp) {
    bmp.SetPixelFormat(pf32bit);
    bmp.SetSize(surface.Width, surface.Height);
    for (Integer y = 0; y < surface.Height; ++y) {
        Byte* row = bmp.ScanLine(y);
        std::memcpy(row, &surface.Pixels[static_cast<std::size_t>(y) * surface.Width * 4],
                    static_cast<std::size_t>(surface.Width) * 4);
        for (Integer x = 0; x < surface.Width; ++x)
            row[4 * x + 3] = 255;
    }
}

TPngSurface BitmapToSurface(TBitmap& bmp) {
    TPngSurface surface(bmp.Width(), bmp.Height());
    for (Integer y = 0; y < surface.Height; ++y)
        for (Integer x = 0; x < surface.Width; ++x)
            surface.SetPixel(x, y, bmp.Pixel(x, y));
    return surface;
}

// The colour shown for one pixel: its palette entry (black past the palette's end) or, for 24-bit
// pictures, the blue, green and red bytes the row holds.
TPngRGB DisplayColor(const TPngBitmap& image, Integer x, Integer y) {
    if (image.BitsPerPixel <= 8) {
        const Integer v = image.PixelIndex(x, y);
        return v < static_cast<Integer>(image.Palette.size()) ? image.Palette[v] : TPngRGB{};
    }
    const Byte* p = image.Row(y) + 3 * Int64(x);
    return TPngRGB{p[2], p[1], p[0]};
}

// The rows of a band of 32-bit pixels of that width: a draw goes to the canvas a band of 8 MB at a
// time, since a whole copy of a large picture would cost four bytes a pixel beside the picture
// itself (an 8192 x 8192 picture: 256 MB).
Integer BandRows(Integer width) {
    constexpr Int64 bandBytes = 8 << 20;
    return static_cast<Integer>(std::max<Int64>(1, bandBytes / (Int64(width) * 4 + 1)));
}

} // namespace

TPngSurface TPNGObject::DisplayPixels() const {
    const TChunkIHDR& header = Header();
    const TPngBitmap& image = header.Image;
    TPngSurface surface(image.Width, image.Height);
    for (Integer y = 0; y < image.Height; ++y)
        for (Integer x = 0; x < image.Width; ++x) {
            const TPngRGB p = DisplayColor(image, x, y);
            surface.SetPixel(x, y, PngRGB(p.Red, p.Green, p.Blue));
        }
    return surface;
}

void TPNGObject::Draw(TCanvas& canvas, const TRect& r) {
    if (GetEmpty()) return;
    const TPNGTransparencyMode mode = TransparencyMode();
    // A colour key cannot tell 16-bit samples apart: such images take the per-pixel path.
    if (mode == ptmNone || (mode == ptmBit && Header().BitDepth != 16)) {
        const TRect dev = canvas.LPtoDP(r);
        const Integer w = std::abs(dev.Right - dev.Left), h = std::abs(dev.Bottom - dev.Top);
        const TPngBitmap& image = Header().Image;
        // Sampled at the size drawn when that is smaller: a large picture in a small box costs no
        // full-size copy.
        const bool sampled = w > 0 && h > 0 && (w < image.Width || h < image.Height);
        const Integer width = sampled ? std::min(w, image.Width) : image.Width;
        const Integer height = sampled ? std::min(h, image.Height) : image.Height;
        const TColor key = mode == ptmBit ? TransparentColor() : clNone;
        const Integer bandRows = BandRows(width);
        TBitmap bmp;
        for (Integer y0 = 0; y0 < height; y0 += bandRows) {
            const Integer rows = std::min(bandRows, height - y0);
            if (sampled) {
                TPngSurface surface(width, rows, mode == ptmBit ? TransparentColor() : 0);
                DrawOnto(surface, 0, -y0, width, height - y0);
                SurfaceToBitmap(surface, bmp);
            } else {
                // The displayed colours go straight into the bitmap.
                bmp.SetPixelFormat(pf32bit);
                bmp.SetSize(width, rows);
                for (Integer y = 0; y < rows; ++y) {
                    Byte* out = bmp.ScanLine(y);
                    for (Integer x = 0; x < width; ++x, out += 4) {
                        const TPngRGB p = DisplayColor(image, x, y0 + y);
                        out[0] = p.Blue;
                        out[1] = p.Green;
                        out[2] = p.Red;
                        out[3] = 255;
                    }
                }
            }
            // The band's share of the rectangle, its edges where the whole picture's rows fall.
            const auto edge = [&](Integer y) { return r.Top + static_cast<Integer>(Int64(r.Bottom - r.Top) * y / height); };
            canvas.StretchBlt(TRect(r.Left, edge(y0), r.Right, edge(y0 + rows)), bmp, TRect(0, 0, width, rows),
                              cmSrcCopy, key);
        }
        return;
    }
    TRect area(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
               std::max(r.Top, r.Bottom));
    const Integer w = area.Right - area.Left, h = area.Bottom - area.Top;
    if (w == 0 || h == 0) return;
    // What the canvas holds under the rectangle, blended with the image and put back, a band of
    // rows at a time.
    const Integer bandRows = BandRows(w);
    for (Integer y0 = 0; y0 < h; y0 += bandRows) {
        const Integer rows = std::min(bandRows, h - y0);
        const TRect part(area.Left, area.Top + y0, area.Right, area.Top + y0 + rows);
        TBitmap back(w, rows, pf32bit);
        back.Canvas()->CopyRect(TRect(0, 0, w, rows), &canvas, part);
        TPngSurface surface = BitmapToSurface(back);
        DrawOnto(surface, 0, -y0, w, h - y0);
        SurfaceToBitmap(surface, back);
        canvas.StretchBlt(part, back, TRect(0, 0, w, rows), cmSrcCopy);
    }
}

void TPNGObject::Assign(const TGraphic& source) {
    if (auto* png = dynamic_cast<const TPNGObject*>(&source)) {
        Assign(*png);
    } else if (auto* bmp = dynamic_cast<const TBitmap*>(&source)) {
        if (bmp->Empty()) {
            Chunks.Clear();
            Changed();
            return;
        }
        AssignBitmap(PngFromBitmap(*bmp), bmp->Transparent(), bmp->TransparentColor());
    } else {
        TGraphic::Assign(source);
    }
}

void TPNGObject::Assign(const TPersistent* source) {
    if (!source) {
        Chunks.Clear();
        FTransparent = false;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

std::vector<TPngRGB> TPNGObject::GetPalette() const {
    auto* header = Chunks.Count() > 0 ? dynamic_cast<TChunkIHDR*>(Chunks.Item(0)) : nullptr;
    if (!header || header->Image.BitsPerPixel > 8) return {};
    return header->Image.Palette;
}

void TPNGObject::SetPalette(const std::vector<TPngRGB>& colors) {
    TChunkIHDR& header = Header();
    TPngBitmap& image = header.Image;
    if (image.BitsPerPixel > 8) return;
    const std::size_t count = std::min(colors.size(), image.Palette.size());
    std::copy(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(count), image.Palette.begin());
    Changed();
}

void TPNGObject::AssignTo(TGraphic& dest) {
    if (auto* png = dynamic_cast<TPNGObject*>(&dest)) {
        png->Assign(*this);
        return;
    }
    auto* bmp = dynamic_cast<TBitmap*>(&dest);
    if (!bmp) throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
    if (GetEmpty()) return;
    const TChunkIHDR& header = Header();
    const TPNGTransparencyMode mode = TransparencyMode();
    TPixelFormat format;
    if (mode == ptmPartial)
        format = pf24bit;
    else if (header.BitDepth == 1)
        format = pf1bit;
    else if (header.BitDepth == 2 || header.BitDepth == 4)
        format = pf4bit;
    else if (header.BitDepth == 8 || header.BitDepth == 16)
        format = header.ColorType == 3 ? pf8bit : pf24bit;
    else
        throw Exception("");
    bmp->SetPixelFormat(format);
    if (format != pf24bit) {
        std::vector<TColor> palette;
        for (const TPngRGB& c : header.Image.Palette)
            palette.push_back(PngRGB(c.Red, c.Green, c.Blue));
        bmp->SetPalette(palette);
    }
    bmp->SetSize(GetWidth(), GetHeight());
    Draw(*bmp->Canvas(), TRect(0, 0, GetWidth(), GetHeight()));
    if (mode == ptmBit) {
        bmp->SetTransparentColor(TransparentColor());
        bmp->SetTransparent(true);
    }
}

void TPNGObject::SaveToClipboardFormat(Word& format, std::vector<Byte>& data) {
    TBitmap bmp(std::max(GetWidth(), 0), std::max(GetHeight(), 0), pf24bit);
    if (!GetEmpty()) Draw(*bmp.Canvas(), TRect(0, 0, GetWidth(), GetHeight()));
    bmp.SaveToClipboardFormat(format, data);
}

void TPNGObject::LoadFromClipboardFormat(Word format, const std::vector<Byte>& data) {
    TBitmap bmp;
    bmp.LoadFromClipboardFormat(format, data);
    AssignBitmap(PngFromBitmap(bmp), false, 0);
}

void RegisterPNGObject() {
    static const bool registered = [] {
        RegisterClassOnFirstUse(&TPNGObject::StaticClassInfo);
        for (const auto& f : TPicture::FileFormats())
            if (f.Extension == "png") return true;
        TPicture::RegisterFileFormat(
            "png", "Portable Network Graphics", "TPNGObject",
            [] { return std::unique_ptr<TGraphic>(std::make_unique<TPNGObject>()); },
            [](const Byte* data, size_t size) {
                static const Byte signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
                return size >= 8 && std::memcmp(data, signature, 8) == 0;
            });
        return true;
    }();
    (void)registered;
}

namespace {
// At start-up (this file comes with every program that uses the PNG picture).
const bool PngRegisteredAtStart = (RegisterPNGObject(), true);
} // namespace
