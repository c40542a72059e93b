#include "Strips.h"

#include "gui/Bitmap.h"
#include "gui/IconTheme.h"
#include "gui/ImgList.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

const TRgb Key{255, 0, 255};

TRgb FromColor(TColor c) {
    const auto v = static_cast<uint32_t>(c);
    return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
            static_cast<uint8_t>((v >> 16) & 0xFF)};
}

void Fill(TBitmap& b, TColor c) {
    b.Canvas()->Brush()->SetColor(c);
    b.Canvas()->FillRect(TRect(0, 0, b.Width(), b.Height()));
}

} // namespace

bool ThemePicture(const std::string& name, TPictureCell& cell) {
    if (name.empty() || !HasThemeIcon(name)) return false;
    const int size = cell.Size();
    TImageList list(size, size);
    const int index = list.AddIconName(name);
    if (!list.FromIconTheme(index)) return false;
    // Drawn on white and on black: where the two differ the picture lets the ground through,
    // and the difference is how much.
    TBitmap onWhite(size, size), onBlack(size, size);
    Fill(onWhite, clWhite);
    Fill(onBlack, clBlack);
    list.Draw(onWhite.Canvas(), 0, 0, index, true);
    list.Draw(onBlack.Canvas(), 0, 0, index, true);
    std::vector<int> alphas(static_cast<size_t>(size * size));
    int most = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const TRgb w = FromColor(onWhite.Pixel(x, y)), b = FromColor(onBlack.Pixel(x, y));
            const int through = ((w.R - b.R) + (w.G - b.G) + (w.B - b.B)) / 3;
            alphas[static_cast<size_t>(y * size + x)] = 255 - through;
            most = std::max(most, 255 - through);
        }
    // A pixel is the picture's when it covers at least a quarter as much as the picture's most
    // opaque one: the faint parts of a picture (the sides of a frame that has only its top line)
    // stay, light; the faint edge of a line does not widen it much.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const TRgb b = FromColor(onBlack.Pixel(x, y));
            const int alpha = alphas[static_cast<size_t>(y * size + x)];
            if (alpha == 0 || alpha * 4 < most) continue;
            // What the picture puts on a light button face: a faint part stays light.
            auto onFace = [alpha](uint8_t v) { return static_cast<uint8_t>(v + (255 - alpha) * 240 / 255); };
            cell.Set(x, y, {onFace(b.R), onFace(b.G), onFace(b.B)});
        }
    return !cell.Empty();
}

TPictureCell DisabledForm(const TPictureCell& cell) {
    TPictureCell out(cell.Size());
    for (int y = 0; y < cell.Size(); ++y)
        for (int x = 0; x < cell.Size(); ++x) {
            if (!cell.Opaque(x, y)) continue;
            const TRgb c = cell.Colour(x, y);
            const int lum = (c.R * 30 + c.G * 59 + c.B * 11) / 100;
            const auto grey = static_cast<uint8_t>(130 + lum * 110 / 255);
            out.Set(x, y, {grey, grey, grey});
        }
    return out;
}

std::vector<uint8_t> StripBmp(const std::vector<TPictureCell>& cells) {
    const int size = cells.empty() ? 1 : cells.front().Size();
    TBitmap strip(std::max<int>(1, static_cast<int>(cells.size()) * size), size, pf24bit);
    for (int y = 0; y < size; ++y) {
        Byte* row = strip.ScanLine(y);
        for (size_t i = 0; i < cells.size(); ++i)
            for (int x = 0; x < size; ++x) {
                TRgb c = Key;
                // The bottom-left pixel of every cell stays see-through: the lists take its
                // colour as the mask; no picture pixel may be that colour.
                if (cells[i].Opaque(x, y) && !(x == 0 && y == size - 1)) {
                    c = cells[i].Colour(x, y);
                    if (c == Key) c.R = 254;
                }
                Byte* p = row + (i * static_cast<size_t>(size) + static_cast<size_t>(x)) * 3;
                p[0] = c.B;
                p[1] = c.G;
                p[2] = c.R;
            }
    }
    return strip.SaveToBytes();
}

std::vector<uint8_t> GzipMember(const std::vector<uint8_t>& data, const std::string& name) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> deflated(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = deflated.data();
    z.avail_out = static_cast<uInt>(deflated.size());
    deflate(&z, Z_FINISH);
    deflated.resize(z.total_out);
    deflateEnd(&z);

    const uLong adler = adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size()));
    const uLong crc = crc32(crc32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size()));
    std::vector<uint8_t> out = {0x1F, 0x8B, 0x08, 0x08};
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>((adler >> shift) & 0xFF));
    out.push_back(0x02); // extra flags: best compression
    out.push_back(0x03); // made on a Unix system
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    out.insert(out.end(), deflated.begin(), deflated.end());
    for (uLong v : {crc, static_cast<uLong>(data.size())})
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
    return out;
}

std::string ByteArray(const std::string& name, const std::vector<uint8_t>& data) {
    std::string text = "const Byte " + name + "[] = {\n";
    char hex[8];
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 16 == 0) text += "    ";
        std::snprintf(hex, sizeof hex, "0x%02X,", data[i]);
        text += hex;
        text += (i % 16 == 15 || i + 1 == data.size()) ? "\n" : " ";
    }
    return text + "};\n";
}
