// BMP files of TBitmap: reading the core and info headers (1, 4, 8, 16, 24, 32 bits, bit fields,
// RLE4 and RLE8) and writing BITMAPINFOHEADER files in the bitmap's own pixel format.
#include "gui/Bitmap.h"

#include "gui/qt/BitmapImpl.h"
#include "gui/qt/QtSupport.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <cstring>

namespace {

// The one exit for malformed input. It does not return, so code after a failed check may rely on
// the condition it tested.
[[noreturn]] void Invalid() {
    throw EInvalidGraphic("Bitmap image is not valid");
}

// Builds the value from single bytes, so neither the alignment of p nor the byte order of the
// machine matters. The top byte is widened first, because shifting it as an int could run into the
// sign bit. The caller must have made sure that four bytes are there.
Cardinal BmpU32(const Byte* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<Cardinal>(p[3]) << 24);
}
Word BmpU16(const Byte* p) {
    return static_cast<Word>(p[0] | (p[1] << 8));
}
// Appends the low byte first, the mirror of BmpU32: 0x0436 goes out as 36 04 00 00.
void BmpPut32(std::vector<Byte>& b, Cardinal v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<Byte>(v >> (8 * i)));
}
void BmpPut16(std::vector<Byte>& b, Word v) {
    b.push_back(static_cast<Byte>(v));
    b.push_back(static_cast<Byte>(v >> 8));
}

// Rounds the bits of a row up to whole 32-bit words. Five pixels of 24 bits are 120 bits, (120 +
// 31) / 32 gives 4 words, so 16 bytes. The loader limits the width to 65535 before it calls this,
// which keeps the product within an int.
int RowBytesOf(int width, int bits) {
    return ((width * bits + 31) / 32) * 4;
}

// Expands RLE8/RLE4 data into bottom-up rows of indexes (one byte per pixel).
std::vector<Byte> DecodeRle(const Byte* p, size_t n, int width, int height, int bits) {
    // Index 0 is the starting value, so pixels jumped over by a move, or missing because the data
    // ends early, keep it.
    std::vector<Byte> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    int x = 0, y = 0;
    size_t i = 0;
    // x goes on counting beyond the right edge while nothing is stored there, so a run that is too
    // long is cut off and does not spill into the next row.
    auto put = [&](Byte v) {
        if (x < width && y < height)
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = v;
        ++x;
    };
    while (i + 1 < n && y < height) {
        Byte count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {
            // A run of one repeated byte. In RLE4 that byte holds two indexes used in turn, high
            // half first: count 5 with value 0x1A gives 1, 10, 1, 10, 1.
            for (int k = 0; k < count; ++k)
                put(bits == 8 ? value : static_cast<Byte>((k & 1) ? (value & 0x0F) : (value >> 4)));
            continue;
        }
        // A zero count is an escape: 0 ends the row, 1 ends the picture, 2 moves the position, and
        // from 3 up the value is the number of literal pixels that follow.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // Both distances are unsigned bytes, so the position moves right and towards later
            // rows, never back. A move cut off by the end of the data ends the picture without an
            // error.
            if (i + 1 >= n) break;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {
            // The value counts pixels, not bytes: 5 literal pixels take 5 bytes in RLE8 but 3 in
            // RLE4. Unlike a cut-off move, literal data that is cut off is an error.
            int bytes = bits == 8 ? value : (value + 1) / 2;
            if (i + static_cast<size_t>(bytes) > n) Invalid();
            for (int k = 0; k < value; ++k) {
                Byte b = bits == 8 ? p[i + static_cast<size_t>(k)] : p[i + static_cast<size_t>(k / 2)];
                put(bits == 8 ? b : static_cast<Byte>((k & 1) ? (b & 0x0F) : (b >> 4)));
            }
            // Literal data is padded to an even length, so 3 bytes advance the position by 4. This
            // may step past n, which the loop condition then catches.
            i += static_cast<size_t>((bytes + 1) & ~1);
        }
    }
    return out;
}

// Position of the lowest set bit: 0x07E0 gives 5. A zero mask has to return early, since the loop
// would never find a bit to stop at.
int Shift(Cardinal mask) {
    int s = 0;
    if (!mask) return 0;
    while (!(mask & 1))
        mask >>= 1, ++s;
    return s;
}

// Stretches a channel value, already shifted down, to 0..255 with rounding. For a 5-bit mask m is
// 31, so 16 becomes (4080 + 15) / 31 = 132 and 31 becomes 255. An absent channel gives 0 instead
// of a division by zero.
int Scale(Cardinal v, Cardinal mask) {
    if (!mask) return 0;
    Cardinal m = mask >> Shift(mask);
    return static_cast<int>((v * 255 + m / 2) / m);
}

} // namespace

// Every offset, size and count of the file is checked in 64 bits against the bytes present before
// it is used; a file that fails a check raises "Bitmap image is not valid" and leaves the bitmap as
// it was.
void TBitmap::LoadFromBytes(const std::vector<Byte>& bytes) {
    EnsureQtApp();
    const Byte* d = bytes.data();
    const UInt64 n = bytes.size();
    // 14 bytes of file header plus the 12 of the smallest info header; this covers the size field
    // and the fields the core branch reads.
    if (n < 14 + 12 || d[0] != 'B' || d[1] != 'M') Invalid();
    UInt64 offBits = BmpU32(d + 10);
    const Byte* h = d + 14;
    const UInt64 hsize = BmpU32(h);
    int width, height, bits;
    Cardinal compression = 0, clrUsed = 0;
    // The core header has 16-bit dimensions, no compression field and palette entries of three
    // bytes instead of four.
    bool core = hsize == 12;
    if (core) {
        width = BmpU16(h + 4);
        height = static_cast<SmallInt>(BmpU16(h + 6));
        bits = BmpU16(h + 10);
    } else {
        // Forty bytes cover the fields read below, the last of which ends at offset 36. hsize is
        // held in 64 bits, so a huge value cannot wrap around in the sum.
        if (hsize < 40 || 14 + hsize > n) Invalid();
        width = static_cast<Integer>(BmpU32(h + 4));
        height = static_cast<Integer>(BmpU32(h + 8));
        bits = BmpU16(h + 14);
        compression = BmpU32(h + 16);
        clrUsed = BmpU32(h + 32);
    }
    // Remembered here because height is made positive below, while the row copying still needs to
    // know the order of the rows.
    bool topDown = height < 0;
    // Negated in 64 bits: the smallest int has no positive counterpart.
    const Int64 rows = topDown ? -Int64(height) : Int64(height);
    if (width <= 0 || rows <= 0 || width > 65535 || rows > 65535) Invalid();
    height = static_cast<int>(rows);
    // Besides refusing odd depths, this bounds the shifts by bits and leaves 32 as the one depth
    // for the default case of the format switch.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) Invalid();
    // The same pixel and memory cap as the other picture readers, before anything is allocated.
    if (Int64(width) * height > MaxPicturePixels || Int64(RowBytesOf(width, bits)) * height > MaxPictureBytes)
        Invalid();
    Cardinal masks[3] = {0, 0, 0};
    UInt64 palettePos = 14 + hsize;
    if (compression == 3) { // bit fields: only 16- and 32-bit pixels hold masked words
        if (bits != 16 && bits != 32) Invalid();
        // Headers of 52 bytes or more contain the masks. After a shorter one they stand between
        // header and palette, so the palette starts 12 bytes later.
        if (hsize >= 52) {
            masks[0] = BmpU32(h + 40);
            masks[1] = BmpU32(h + 44);
            masks[2] = BmpU32(h + 48);
        } else {
            if (palettePos + 12 > n) Invalid();
            masks[0] = BmpU32(d + palettePos);
            masks[1] = BmpU32(d + palettePos + 4);
            masks[2] = BmpU32(d + palettePos + 8);
            palettePos += 12;
        }
    } else if (compression != 0 && !(compression == 1 && bits == 8) && !(compression == 2 && bits == 4)) {
        // Run-length data is taken only at its own depth, compression 1 with 8 bits and 2 with 4
        // bits; other combinations end here.
        Invalid();
    }
    std::vector<QRgb> palette;
    UInt64 paletteEnd = palettePos;
    if (bits <= 8) {
        // A zero count means the full palette, 16 entries for 4 bits. A count above the full
        // palette but within 256 is accepted too, and its surplus is dropped by the resize below.
        const UInt64 count = clrUsed ? clrUsed : (1u << bits);
        if (count > 256) Invalid();
        const UInt64 entry = core ? 3 : 4;
        if (palettePos + count * entry > n) Invalid();
        for (UInt64 i = 0; i < count; ++i) {
            const Byte* e = d + palettePos + i * entry;
            // The entries are stored blue, green, red; the fourth byte, where there is one, is
            // ignored.
            palette.push_back(qRgb(e[2], e[1], e[0]));
        }
        paletteEnd = palettePos + count * entry;
        // Exactly one colour for each possible index: entries the file lacks become black, so no
        // pixel value can point past the palette.
        palette.resize(static_cast<size_t>(1) << bits, qRgb(0, 0, 0));
    }
    // A missing or impossible pixel offset means the pixels follow the colour entries the file has.
    if (offBits == 0 || offBits > n) offBits = paletteEnd;
    if (offBits > n) Invalid();
    const Byte* pixels = d + offBits;
    const size_t avail = static_cast<size_t>(n - offBits);
    int srcRow = RowBytesOf(width, bits);

    TPixelFormat format;
    switch (bits) {
    case 1:
        format = pf1bit;
        break;
    case 4:
        format = pf4bit;
        break;
    case 8:
        format = pf8bit;
        break;
    case 16:
        // Without masks a 16-bit pixel has five bits for each colour; a green mask of 0x07E0, six
        // bits wide, marks the other common layout.
        format = (compression == 3 && masks[1] == 0x07E0) ? pf16bit : pf15bit;
        break;
    case 24:
        format = pf24bit;
        break;
    default:
        format = pf32bit;
        break;
    }

    if (compression == 1 || compression == 2) {
        std::vector<Byte> idx = DecodeRle(pixels, avail, width, height, bits);
        QImage raw(width, height, QImage::Format_Indexed8);
        // The decoder's first row is the first one in the file. For a bottom-up picture of 10
        // rows, image row 0 therefore takes decoded row 9.
        for (int y = 0; y < height; ++y)
            std::memcpy(raw.scanLine(y),
                        idx.data() +
                            static_cast<size_t>(topDown ? y : height - 1 - y) * static_cast<size_t>(width),
                        static_cast<size_t>(width));
        if (bits == 4) {
            // DecodeRle gives one index per byte, while 4-bit rows are kept packed, so the true
            // width is passed along separately.
            FImpl->SetRaw(Pack4(raw), pf4bit, palette, width);
        } else {
            FImpl->SetRaw(raw, pf8bit, palette, width);
        }
    } else {
        // Plain rows must be there in full, whereas run-length data may end early. A 24-bit
        // picture of 5 by 2 needs 32 bytes.
        if (avail < static_cast<size_t>(srcRow) * static_cast<size_t>(height)) Invalid();
        auto srcLine = [&](int y) {
            return pixels + static_cast<size_t>(topDown ? y : height - 1 - y) * static_cast<size_t>(srcRow);
        };
        // True when the masks match none of the layouts a QImage format can hold directly. Those
        // pixels are converted one by one; the rest can be copied row by row.
        bool customMasks =
            compression == 3 &&
            !(bits == 16 && (masks[1] == 0x07E0 || masks[1] == 0x03E0) && (masks[2] == 0x001F)) &&
            !(bits == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF);
        if (customMasks) {
            QImage img(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y) {
                const Byte* s = srcLine(y);
                auto* o = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    // Each channel is cut out, shifted down and stretched. With mask 0x0F00 the
                    // pixel 0x0A00 gives 10 out of 15, which becomes 170.
                    Cardinal v = bits == 16 ? BmpU16(s + 2 * x) : BmpU32(s + 4 * x);
                    o[x] = qRgb(Scale((v & masks[0]) >> Shift(masks[0]), masks[0]),
                                Scale((v & masks[1]) >> Shift(masks[1]), masks[1]),
                                Scale((v & masks[2]) >> Shift(masks[2]), masks[2]));
                }
            }
            FImpl->SetRaw(img, pf32bit, {}, width);
            // The pixels were expanded to 32 bits for the conversion; this takes the bitmap back
            // to the depth of its file.
            if (bits == 16) SetPixelFormat(pf16bit);
        } else {
            QImage raw;
            switch (format) {
            case pf1bit:
                raw = QImage(width, height, QImage::Format_Mono);
                break;
            case pf4bit:
                // The grey image merely serves as a container of bytes, two pixels in each: a row
                // of 5 pixels needs 3.
                raw = QImage((width + 1) / 2, height, QImage::Format_Grayscale8);
                break;
            case pf8bit:
                raw = QImage(width, height, QImage::Format_Indexed8);
                break;
            case pf15bit:
                raw = QImage(width, height, QImage::Format_RGB555);
                break;
            case pf16bit:
                raw = QImage(width, height, QImage::Format_RGB16);
                break;
            case pf24bit:
                // This format keeps blue first in memory, as the file does, so rows can be copied
                // unchanged.
                raw = QImage(width, height, QImage::Format_BGR888);
                break;
            default:
                raw = QImage(width, height, QImage::Format_RGB32);
                break;
            }
            // QImage is null when its memory cannot be had. Raising here, before SetRaw, leaves
            // the old picture in place.
            if (raw.isNull()) Invalid();
            // The two rows may differ in length; the smaller one keeps the copy inside both.
            size_t copy =
                std::min<size_t>(static_cast<size_t>(srcRow), static_cast<size_t>(raw.bytesPerLine()));
            for (int y = 0; y < height; ++y)
                std::memcpy(raw.scanLine(y), srcLine(y), copy);
            // Files often leave the fourth byte of a pixel zero, while Format_RGB32 expects it to
            // be 0xFF.
            if (format == pf32bit)
                for (int y = 0; y < height; ++y) {
                    auto* o = reinterpret_cast<QRgb*>(raw.scanLine(y));
                    for (int x = 0; x < width; ++x)
                        o[x] |= 0xFF000000u;
                }
            // Only the indexed image types take a colour table. The 4-bit image is a grey
            // container, so its palette travels through SetRaw alone.
            if (format == pf8bit || format == pf1bit)
                raw.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
            FImpl->SetRaw(raw, format, palette, width);
        }
    }
    // Reached only once the new pixels are set, so a failed load neither changes the handle type
    // nor notifies anyone.
    FHandleType = bmDIB;
    Changed();
}

namespace {

// The file and information headers, the 16-bit masks and the palette of a bitmap file whose rows
// follow them.
void PutBmpHeader(std::vector<Byte>& out, int w, int h, int bits, TPixelFormat format, int rowBytes,
                  const std::vector<QRgb>& palette) {
    Cardinal headerSize = 40;
    // The masks are needed for the 5-6-5 layout alone; pf15bit is what a reader assumes for 16
    // bits without compression.
    Cardinal masksSize = format == pf16bit ? 12 : 0;
    // For a 4-bit picture with 16 colours this is 14 + 40 + 0 + 64 = 118. It must equal the bytes
    // written below, since the rows are appended straight after them.
    Cardinal offBits = 14 + headerSize + masksSize + static_cast<Cardinal>(palette.size() * 4);
    Cardinal imageSize = static_cast<Cardinal>(rowBytes) * static_cast<Cardinal>(h);
    out.push_back('B');
    out.push_back('M');
    BmpPut32(out, offBits + imageSize);
    BmpPut32(out, 0);
    BmpPut32(out, offBits);
    BmpPut32(out, headerSize);
    BmpPut32(out, static_cast<Cardinal>(w));
    // A positive height declares bottom-up rows, so both writers below have to send the last row
    // first.
    BmpPut32(out, static_cast<Cardinal>(h));
    BmpPut16(out, 1);
    BmpPut16(out, static_cast<Word>(bits));
    BmpPut32(out, format == pf16bit ? 3 : 0);
    BmpPut32(out, imageSize);
    BmpPut32(out, 3780); // 96 dots per inch
    BmpPut32(out, 3780);
    BmpPut32(out, bits <= 8 ? static_cast<Cardinal>(palette.size()) : 0);
    BmpPut32(out, 0);
    if (format == pf16bit) {
        BmpPut32(out, 0xF800);
        BmpPut32(out, 0x07E0);
        BmpPut32(out, 0x001F);
    }
    for (QRgb c : palette) {
        out.push_back(static_cast<Byte>(qBlue(c)));
        out.push_back(static_cast<Byte>(qGreen(c)));
        out.push_back(static_cast<Byte>(qRed(c)));
        out.push_back(0);
    }
}

} // namespace

std::vector<Byte> TBitmap::SaveToBytes() {
    std::vector<Byte> out;
    if (Empty()) return out;
    TPixelFormat format = FImpl->Format;
    // These two formats name no depth a file could state, so they are saved as 24 bits.
    if (format == pfDevice || format == pfCustom) format = pf24bit;
    int bits = format == pf1bit                           ? 1
               : format == pf4bit                         ? 4
               : format == pf8bit                         ? 8
               : (format == pf15bit || format == pf16bit) ? 16
               : format == pf24bit                        ? 24
                                                          : 32;
    int w = Width(), h = Height();
    int rowBytes = RowBytesOf(w, bits);
    QImage rows;
    if (FImpl->Format == format) {
        rows = FImpl->RowsForRead();
    } else {
        // A device bitmap is written as 24 bits.
        rows = FImpl->SurfaceForRead().convertToFormat(QImage::Format_BGR888);
    }
    std::vector<QRgb> palette = bits <= 8 ? FImpl->Palette : std::vector<QRgb>();
    // The palette is filled up to its full size with black, so that the count in the header and
    // the offset of the pixels agree with what is written.
    if (bits <= 8) palette.resize(static_cast<size_t>(1) << bits, qRgb(0, 0, 0));
    out.reserve(14 + 40 + 12 + palette.size() * 4 + static_cast<size_t>(rowBytes) * static_cast<size_t>(h));
    PutBmpHeader(out, w, h, bits, format, rowBytes, palette);
    // The pixels' bytes of each row; the padding to four bytes is zeros (the converted picture's
    // rows end in bytes nothing wrote).
    const size_t pixelBytes = (static_cast<size_t>(w) * static_cast<size_t>(bits) + 7) / 8;
    size_t copy = std::min<size_t>(pixelBytes, static_cast<size_t>(rows.bytesPerLine()));
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = rows.constScanLine(y);
        size_t at = out.size();
        out.insert(out.end(), line, line + copy);
        // Growing to the full row length adds the zero padding: 5 pixels of 24 bits copy 15 bytes
        // and gain one.
        out.resize(at + static_cast<size_t>(rowBytes), 0);
    }
    return out;
}

void TBitmap::LoadFromStream(TStream& stream) {
    // The file header tells the size, so a bitmap inside a larger stream reads only its own bytes.
    // Some writers put a wrong size in the header: only the bytes the stream has are read, so a
    // size field promising gigabytes costs nothing.
    std::vector<Byte> bytes(14);
    if (stream.Read(bytes.data(), 14) != 14 || bytes[0] != 'B' || bytes[1] != 'M') Invalid();
    const Int64 size = BmpU32(bytes.data() + 2);
    if (size < 14 + 12) Invalid();
    const Int64 left = std::max<Int64>(stream.Size() - stream.Position(), 0);
    // The smaller of what the header promises and what the stream still holds: a stated size of
    // 1000 with 500 bytes left gives a buffer of 514.
    bytes.resize(static_cast<size_t>(14 + std::min(size - 14, left)));
    const Int64 got = stream.Read(bytes.data() + 14, static_cast<Int64>(bytes.size()) - 14);
    // A short read shrinks the buffer, so LoadFromBytes checks against bytes that really arrived.
    bytes.resize(static_cast<size_t>(14 + std::max<Int64>(got, 0)));
    LoadFromBytes(bytes);
}

void TBitmap::SaveToStream(TStream& stream) {
    if (Empty()) return;
    // A 24-bit file of the 32-bit surface (a device bitmap, or 24-bit rows drawn on, which hold
    // every colour of the surface): the rows go out a band at a time, blue, green and red of each
    // pixel, instead of through a 24-bit copy of the picture and a copy of the whole file.
    Impl& im = *FImpl;
    im.Release();
    const bool wholeColour = im.Format == pfDevice || im.Format == pfCustom || im.Format == pf24bit;
    // On a little-endian machine an RGB32 pixel lies in memory as blue, green, red, 0xFF, so its
    // first three bytes are already in file order. Other cases take the way through SaveToBytes.
    if (wholeColour && im.SurfaceValid && im.Surface.format() == QImage::Format_RGB32 &&
        QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        const int w = Width(), h = Height(), rowBytes = RowBytesOf(w, 24);
        std::vector<Byte> out;
        PutBmpHeader(out, w, h, 24, pf24bit, rowBytes, {});
        // As many rows as fit in 256 KiB, but at least one: rows of 3000 bytes give bands of 87.
        const size_t band = std::max<size_t>(1, (size_t{256} << 10) / static_cast<size_t>(rowBytes));
        for (int y = h - 1; y >= 0;) {
            // The first band goes out together with the header, so it starts behind those 54
            // bytes; later bands start at 0 because the buffer was cleared.
            const size_t at = out.size();
            const size_t rows = std::min(band, static_cast<size_t>(y) + 1);
            out.resize(at + rows * static_cast<size_t>(rowBytes), 0);
            Byte* row = out.data() + at;
            // y counts down in here, which is why the outer loop has no step of its own.
            for (size_t r = 0; r < rows; ++r, --y, row += rowBytes) {
                const uchar* pixel = im.Surface.constScanLine(y);
                Byte* put = row;
                for (int x = 0; x < w; ++x, pixel += 4, put += 3) {
                    put[0] = pixel[0];
                    put[1] = pixel[1];
                    put[2] = pixel[2];
                }
            }
            stream.WriteBuffer(out.data(), static_cast<Int64>(out.size()));
            out.clear();
        }
        return;
    }
    std::vector<Byte> bytes = SaveToBytes();
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
}

void TBitmap::SaveToClipboardFormat(Word& format, std::vector<Byte>& data) {
    std::vector<Byte> file = SaveToBytes();
    format = 8; // CF_DIB
    // The clipboard form is the file without its 14-byte file header. An empty bitmap has no
    // header to skip and gives empty data.
    data.assign(file.begin() + (file.empty() ? 0 : 14), file.end());
}

void TBitmap::LoadFromClipboardFormat(Word format, const std::vector<Byte>& data) {
    if (format != 8 && format != 2) throw EInvalidGraphic("Unsupported clipboard format");
    if (data.size() < 12) Invalid();
    // Rebuild the file header in front of the packed bitmap.
    Cardinal hsize = BmpU32(data.data());
    Cardinal bits = hsize == 12 ? BmpU16(data.data() + 10) : BmpU16(data.data() + 14);
    Cardinal compression = hsize == 12 ? 0 : BmpU32(data.data() + 16);
    Cardinal clrUsed = hsize >= 40 ? BmpU32(data.data() + 32) : 0;
    Cardinal colours = bits <= 8 ? (clrUsed ? clrUsed : (1u << bits)) : 0;
    Cardinal extra = (compression == 3 && hsize == 40) ? 12 : 0;
    // Where the pixels start once the file header is back in front: with a 40-byte header and 8
    // bits, 14 + 40 + 0 + 256 * 4 = 1078.
    Cardinal off = 14 + hsize + extra + colours * (hsize == 12 ? 3 : 4);
    std::vector<Byte> file;
    file.push_back('B');
    file.push_back('M');
    BmpPut32(file, static_cast<Cardinal>(14 + data.size()));
    BmpPut32(file, 0);
    BmpPut32(file, off);
    file.insert(file.end(), data.begin(), data.end());
    // The loader checks the rebuilt file like one from disk, and replaces an offset beyond its end
    // by the end of the palette.
    LoadFromBytes(file);
}
