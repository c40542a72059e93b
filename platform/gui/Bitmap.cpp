/*
 * Keeps a bitmap's pixels in two forms: Surface, the 32-bit image that is painted on and read by
 * colour, and Raw, the rows in the pixel format's own layout. SurfaceValid and RawValid say which
 * form is current, and SyncSurface and SyncRaw rebuild one from the other on demand. Formats for
 * which UsesRaw is false live in Surface alone and may sit in Room, a larger block they can grow
 * into without copying. Painted marks a surface whose colours have not yet been rounded to the
 * format; Quantize does that before the next read. Code that replaces or shares pixels first calls
 * Release, which ends painting through the canvas.
 */
#include "gui/Bitmap.h"
#include "gui/CursorTable.h"

#include "gui/qt/BitmapImpl.h"
#include "gui/qt/QtSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

const char* const BitmapTooLargeText = "Not enough storage is available to process this command";

// Bits a pixel takes up in a row, not its colour depth: pf15bit gives 16 because its pixels are
// stored in 16-bit words. pfDevice, pf32bit and pfCustom fall to the default.
int BitsOf(TPixelFormat f) {
    switch (f) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
    case pf16bit:
        return 16;
    case pf24bit:
        return 24;
    default:
        return 32;
    }
}

QImage::Format RawFormat(TPixelFormat f) {
    switch (f) {
    case pf1bit:
        return QImage::Format_Mono;
    case pf4bit:
        return QImage::Format_Grayscale8; // packed nibbles, half the width in bytes
    case pf8bit:
        return QImage::Format_Indexed8;
    case pf15bit:
        return QImage::Format_RGB555;
    case pf16bit:
        return QImage::Format_RGB16;
    case pf24bit:
        return QImage::Format_BGR888;
    default:
        return QImage::Format_RGB32;
    }
}

QList<QRgb> Table(const std::vector<QRgb>& palette) {
    return QList<QRgb>(palette.begin(), palette.end());
}

} // namespace

// Gives 2, 16 or 256 entries; any bits value other than 1 and 4 gives the full 256. For 8 bits the
// order is 16 standard colours, 216 cube colours (16 + 216 = 232), then 24 greys. The cube repeats
// some standard colours, such as black at index 16, and ToIndexed settles on the earlier entry.
std::vector<QRgb> DefaultPalette(int bits) {
    std::vector<QRgb> p;
    if (bits == 1) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // The sixteen standard colours first.
    const QRgb vga[16] = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    p.assign(vga, vga + 16);
    if (bits == 4) return p;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back(qRgb(r * 51, g * 51, b * 51));
    // Runs for i = 0 to 23, giving greys from 8 to 238, so v stays within a byte.
    for (int i = 0; p.size() < 256; ++i) {
        int v = 8 + i * 10;
        p.push_back(qRgb(v, v, v));
    }
    return p;
}

// The raw image is as wide as its bytes, half the pixels rounded up, so the true width has to be
// passed in. The left pixel of a pair is the high nibble: byte 0x5A gives index 5, then 10.
QImage Unpack4(const QImage& raw, int width, const std::vector<QRgb>& palette) {
    QImage idx(width, raw.height(), QImage::Format_Indexed8);
    std::vector<QRgb> pal = palette;
    // A nibble can name any of 16 entries, so a shorter palette is padded with black.
    pal.resize(16, qRgb(0, 0, 0));
    idx.setColorTable(Table(pal));
    for (int y = 0; y < raw.height(); ++y) {
        const uchar* src = raw.constScanLine(y);
        uchar* dst = idx.scanLine(y);
        for (int x = 0; x < width; ++x)
            dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
    }
    return idx;
}

// Expects 32-bit pixels, since it reads each row as QRgb, and at most 256 palette entries, since
// an index is one byte. The palette is searched once for each distinct colour and the answer
// cached, which keeps large pictures with few colours cheap. With an empty palette the indexes are
// all 0.
QImage ToIndexed(const QImage& surface, const std::vector<QRgb>& palette) {
    QImage idx(surface.width(), surface.height(), QImage::Format_Indexed8);
    idx.setColorTable(Table(palette));
    std::unordered_map<QRgb, uchar> cache;
    for (int y = 0; y < surface.height(); ++y) {
        auto* src = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
        uchar* dst = idx.scanLine(y);
        for (int x = 0; x < surface.width(); ++x) {
            // Alpha is dropped so that pixels differing only there share one cache entry; the
            // distance ignores it anyway.
            QRgb c = src[x] & 0xFFFFFF;
            auto it = cache.find(c);
            if (it == cache.end()) {
                // The nearest entry by squared distance; the first of equals wins.
                int best = 0;
                long bestD = -1;
                for (size_t i = 0; i < palette.size(); ++i) {
                    long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                         db = qBlue(c) - qBlue(palette[i]);
                    long d = dr * dr + dg * dg + db * db;
                    // The strict comparison keeps the earlier of two equally near entries. A
                    // negative bestD means nothing has been compared yet.
                    if (bestD < 0 || d < bestD) {
                        bestD = d;
                        best = static_cast<int>(i);
                        if (d == 0) break;
                    }
                }
                it = cache.emplace(c, static_cast<uchar>(best)).first;
            }
            dst[x] = it->second;
        }
    }
    return idx;
}

// Takes the low bit of each index, leftmost pixel in the top bit: x = 10 lands in byte 1 under
// mask 0x80 >> 2 = 0x20. Bits are only ORed in, so the rows must start zeroed. The result carries
// no colour table of the bitmap's; SyncRaw sets it.
QImage PackMono(const QImage& indexed8) {
    int w = indexed8.width();
    QImage raw(w, indexed8.height(), QImage::Format_Mono);
    raw.fill(0);
    for (int y = 0; y < indexed8.height(); ++y) {
        const uchar* src = indexed8.constScanLine(y);
        uchar* dst = raw.scanLine(y);
        for (int x = 0; x < w; ++x)
            if (src[x] & 1) dst[x / 8] |= static_cast<uchar>(0x80 >> (x % 8));
    }
    return raw;
}

// The reverse of Unpack4. An odd width leaves the last low nibble 0: 5 pixels take 3 bytes.
// Nibbles are ORed in, hence the cleared rows.
QImage Pack4(const QImage& indexed8) {
    int w = indexed8.width();
    QImage raw((w + 1) / 2, indexed8.height(), QImage::Format_Grayscale8);
    raw.fill(0);
    for (int y = 0; y < indexed8.height(); ++y) {
        const uchar* src = indexed8.constScanLine(y);
        uchar* dst = raw.scanLine(y);
        for (int x = 0; x < w; ++x) {
            uchar v = src[x] & 0x0F;
            dst[x / 2] |= (x & 1) ? v : static_cast<uchar>(v << 4);
        }
    }
    return raw;
}

// SetSurface would convert an alpha image to RGB32, so it is called first for the size and flags,
// and the ARGB32 pixels are put in its place afterwards. Reserve and Crop recognise such a surface
// by its format and decline it.
std::unique_ptr<TBitmap> BitmapWithAlpha(const QImage& image) {
    auto b = std::make_unique<TBitmap>();
    b->impl().SetSurface(image.convertToFormat(QImage::Format_RGB32));
    b->impl().Surface = image.convertToFormat(QImage::Format_ARGB32);
    return b;
}

// ---- TBitmap::Impl

void TBitmap::Impl::Release() const {
    // The cast holds because TBitmap::Canvas creates nothing but a TBitmapCanvas.
    if (Owner && Owner->FCanvas) static_cast<TBitmapCanvas*>(Owner->FCanvas.get())->ReleasePainter();
}

// Rebuilds Surface from Raw. The palette is applied here, to a local copy of the image, so a
// palette change needs no change to the rows: marking Surface stale is enough.
void TBitmap::Impl::SyncSurface() const {
    if (SurfaceValid) return;
    if (Raw.isNull()) {
        Surface = QImage();
    } else if (Format == pf4bit) {
        Surface = Unpack4(Raw, W, Palette).convertToFormat(QImage::Format_RGB32);
    } else {
        QImage r = Raw;
        if (Format == pf8bit || Format == pf1bit) r.setColorTable(Table(Palette));
        Surface = r.convertToFormat(QImage::Format_RGB32);
    }
    SurfaceValid = true;
}

// Rebuilds Raw from Surface and does nothing for formats without raw rows. Surface must be current
// when RawValid is false, as this is then the one source of the pixels.
void TBitmap::Impl::SyncRaw() const {
    if (RawValid || !UsesRaw()) return;
    if (Surface.isNull()) {
        Raw = QImage();
    } else if (Format == pf4bit) {
        Raw = Pack4(ToIndexed(Surface, Palette));
    } else if (Format == pf8bit) {
        Raw = ToIndexed(Surface, Palette);
    } else if (Format == pf1bit) {
        Raw = PackMono(ToIndexed(Surface, Palette));
        Raw.setColorTable(Table(Palette));
    } else {
        Raw = Surface.convertToFormat(RawFormat(Format));
    }
    RawValid = true;
}

// The caller draws after this returns, so Raw is marked stale beforehand. No rounding happens
// here: successive drawings build on the 32-bit colours until something reads the bitmap.
QImage& TBitmap::Impl::SurfaceForPaint() {
    SyncSurface();
    if (UsesRaw()) {
        RawValid = false;
        Painted = true;
    }
    return Surface;
}

// Sends the drawn pixels through Raw and back. With the default pf1bit palette, a drawn grey of
// 200 is 3 × 55² = 9075 from white and 3 × 200² = 120000 from black, so it reads back as white.
void TBitmap::Impl::Quantize() const {
    if (!Painted || !UsesRaw()) return;
    // What was drawn takes the colours the format can hold, as it would on the device.
    Release();
    // Raw has to be made before Surface is marked stale; the other way round the drawing would be
    // lost.
    SyncRaw();
    SurfaceValid = false;
    Painted = false;
}

const QImage& TBitmap::Impl::SurfaceForRead() const {
    Quantize();
    SyncSurface();
    return Surface;
}

// The caller writes through the returned image, so with raw rows Raw becomes the current form and
// Surface is marked stale in advance.
QImage& TBitmap::Impl::RowsForWrite() {
    Release();
    Quantize();
    if (!UsesRaw()) {
        SyncSurface();
        // Other images may share these pixels, and writing must not change them. A detach that
        // copies also moves the pixels out of the room, which RoomFree notices by the address.
        Surface.detach();
        return Surface;
    }
    SyncRaw();
    SurfaceValid = false;
    Painted = false;
    return Raw;
}

// Unlike RowsForWrite, it neither detaches the surface nor marks it stale on its own account, as
// the caller does not write.
const QImage& TBitmap::Impl::RowsForRead() const {
    Release();
    Quantize();
    if (!UsesRaw()) {
        SyncSurface();
        return Surface;
    }
    SyncRaw();
    Painted = false;
    return Raw;
}

// Tells whether w × h can be had by changing the view alone. With a surface the count must be
// exactly 2, Room itself and the share held by Surface's view; a third holder means another image
// still looks at these rows, and growing in place would write under it.
bool TBitmap::Impl::RoomFree(int w, int h) const {
    if (!Room || UsesRaw() || w > RoomW || h > RoomH || !SurfaceValid) return false;
    // Every view of the room holds a share of it besides the bitmap's own.
    if (Surface.isNull()) return Room.use_count() == 1;
    return Surface.constBits() == Room.get() && Surface.bytesPerLine() == qsizetype(RoomW) * 4 &&
           Surface.format() == QImage::Format_RGB32 && Surface.isDetached() && Room.use_count() == 2;
}

// The stride is the room's whatever the view's width, so a row keeps its address as the view
// grows: in a room 100 wide, row 3 starts at byte 1200 for any w. The heap-allocated share is
// deleted by QImage's cleanup call, so the memory outlasts Room for as long as a view exists.
QImage TBitmap::Impl::RoomView(int w, int h) const {
    auto* share = new std::shared_ptr<uchar>(Room);
    return QImage(
        Room.get(), w, h, qsizetype(RoomW) * 4, QImage::Format_RGB32,
        [](void* info) { delete static_cast<std::shared_ptr<uchar>*>(info); }, share);
}

void TBitmap::Impl::SetSurface(QImage image) {
    Release();
    // Other pixels than the room's give the room up (its rows live on in the views still held).
    if (Room && (image.isNull() || image.constBits() != Room.get())) Room.reset();
    Surface = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    SurfaceValid = true;
    RawValid = false;
    // New pixels count as painted for formats with raw rows, so their colours are rounded before
    // they are first read.
    Painted = UsesRaw();
    W = Surface.width();
    H = Surface.height();
    if (!UsesRaw()) Raw = QImage();
}

// The width comes separately because packed 4-bit rows are half as wide as the picture. A format
// without raw rows goes through SetSurface, which takes the size from the image instead.
void TBitmap::Impl::SetRaw(QImage raw, TPixelFormat format, std::vector<QRgb> palette, int width) {
    Release();
    Room.reset();
    Format = format;
    Palette = std::move(palette);
    if (!UsesRaw()) {
        SetSurface(raw);
        return;
    }
    Raw = raw;
    W = raw.isNull() ? 0 : width;
    H = raw.height();
    RawValid = true;
    SurfaceValid = false;
    Painted = false;
    Surface = QImage();
}

// ---- the bitmap's canvas

std::unique_ptr<QPainter> TBitmapCanvas::BeginPaint() {
    // The painter points at the Surface member itself, which is why Release comes before that
    // member is replaced. An empty bitmap has nothing to paint on and gives null.
    QImage& img = FBitmap->impl().SurfaceForPaint();
    if (img.isNull()) return nullptr;
    return std::make_unique<QPainter>(&img);
}

QImage* TBitmapCanvas::RasterImage() {
    QImage& img = FBitmap->impl().SurfaceForPaint();
    return img.isNull() ? nullptr : &img;
}

int TBitmapCanvas::DevCaps(int index) {
    if (index == BITSPIXEL) return FBitmap->BitsPerPixel();
    // 8 bits give 256 colours; above 8 bits the answer is -1.
    if (index == NUMCOLORS) return FBitmap->BitsPerPixel() <= 8 ? 1 << FBitmap->BitsPerPixel() : -1;
    return TPainterCanvas::DevCaps(index);
}

// ---- TBitmap

TBitmap::TBitmap() : FImpl(std::make_unique<Impl>()) {
    // The link back lets Impl::Release reach the canvas.
    FImpl->Owner = this;
    FHandleType = bmDDB;
}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : TBitmap() {
    // The format goes first, while there are no pixels to convert; SetSize then makes the surface
    // for it.
    SetPixelFormat(format);
    SetSize(width, height);
}

TBitmap::~TBitmap() {
    // The canvas may still have a painter open on Surface, so it goes while Impl exists.
    FCanvas.reset();
}

int TBitmap::Width() const {
    return FImpl->W;
}

int TBitmap::Height() const {
    return FImpl->H;
}

// A bitmap with one side 0 has no pixels and reports 0 × 0, so the side already given is
// remembered. On a new bitmap SetWidth(20) stores PendingW = 20, and SetHeight(10) then makes it
// 20 × 10. The pending values are stored after SetSize because SetSize clears them.
void TBitmap::SetWidth(int width) {
    const int height = Height() > 0 ? Height() : FImpl->PendingH;
    SetSize(width, height);
    if (Empty()) {
        FImpl->PendingW = std::max(0, width);
        FImpl->PendingH = height;
    }
}
void TBitmap::SetHeight(int height) {
    const int width = Width() > 0 ? Width() : FImpl->PendingW;
    SetSize(width, height);
    if (Empty()) {
        FImpl->PendingW = width;
        FImpl->PendingH = std::max(0, height);
    }
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) return;
    EnsureQtApp();
    // A reference to Surface, not a copy: it stands for the old pixels until SetSurface below
    // replaces them.
    const QImage& old = FImpl->SurfaceForRead();
    QImage img;
    // New pixels take the canvas's brush colour (white unless the canvas says otherwise).
    const TColor fill = FCanvas ? FCanvas->Brush()->Color() : clWhite;
    if (width > 0 && height > 0 && FImpl->RoomFree(width, height)) {
        // Within the room the rows stay where they are: only the pixels outside the old size are
        // filled in, with the word a filled image holds.
        FImpl->Release();
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(ToQColor(fill));
        const QRgb word = reinterpret_cast<const QRgb*>(one.constScanLine(0))[0];
        const int oldW = old.isNull() ? 0 : old.width(), oldH = old.isNull() ? 0 : old.height();
        img = FImpl->RoomView(width, height);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            // Growing 3 × 2 to 5 × 3 fills columns 3 and 4 of rows 0 and 1, and the whole of row
            // 2.
            std::fill(row + (y < oldH ? std::min(oldW, width) : 0), row + width, word);
        }
    } else if (width > 0 && height > 0) {
        // A size beyond the pictures' cap (a damaged picture's header) or one the memory cannot
        // hold is an error, not a bitmap without pixels that its scan lines would run into.
        if (Int64(width) * height > MaxPicturePixels) throw EOutOfResources(BitmapTooLargeText);
        img = QImage(width, height, QImage::Format_RGB32);
        if (img.isNull()) throw EOutOfResources(BitmapTooLargeText);
        img.fill(ToQColor(fill));
        if (!old.isNull()) {
            QPainter p(&img);
            // Source mode copies the old pixels rather than blending them over the fill, which
            // matters for a surface with alpha.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, old, 0, 0, std::min(width, old.width()), std::min(height, old.height()));
        }
    }
    // ToIndexed needs entries to match against, so an indexed bitmap must have a palette before
    // its rows are made.
    if (FImpl->UsesRaw() && FImpl->Palette.empty()) FImpl->Palette = DefaultPalette(BitsPerPixel());
    FImpl->SetSurface(img);
    FImpl->PendingW = FImpl->PendingH = 0;
    Changed();
}

// Sizes below the current one are raised to it, so the existing pixels fit. The refusals all come
// before the first change, the allocation included, so a false result leaves the bitmap as it was.
bool TBitmap::Reserve(int width, int height) {
    if (FImpl->UsesRaw()) return false;
    width = std::max(width, Width());
    height = std::max(height, Height());
    if (width <= 0 || height <= 0 || Int64(width) * height > MaxPicturePixels) return false;
    if (FImpl->RoomFree(width, height)) return true;
    EnsureQtApp();
    const QImage& old = FImpl->SurfaceForRead();
    // Only the plain 32-bit surface is copied row by row (a surface with alpha keeps its own rows).
    if (!old.isNull() && old.format() != QImage::Format_RGB32) return false;
    // Zeroed pages from the system, not touched until grown into.
    std::shared_ptr<uchar> room(static_cast<uchar*>(std::calloc(size_t(width) * size_t(height), 4)),
                                std::free);
    if (!room) return false;
    FImpl->Release();
    for (int y = 0; y < (old.isNull() ? 0 : old.height()); ++y)
        std::memcpy(room.get() + size_t(y) * size_t(width) * 4, old.constScanLine(y),
                    size_t(old.width()) * 4);
    // The old room's rows stay alive through Surface's own share until SetSurface replaces it.
    // Room must be set before RoomView is called, and SetSurface then keeps it because the view
    // starts at its address.
    FImpl->Room = std::move(room);
    FImpl->RoomW = width;
    FImpl->RoomH = height;
    if (!old.isNull()) FImpl->SetSurface(FImpl->RoomView(old.width(), old.height()));
    return true;
}

bool TBitmap::Crop(const TRect& r) {
    if (FImpl->UsesRaw()) return false;
    if (r.Left < 0 || r.Top < 0 || r.Right > Width() || r.Bottom > Height() || r.Right <= r.Left ||
        r.Bottom <= r.Top)
        return false;
    EnsureQtApp();
    FImpl->Release();
    const QImage& surface = FImpl->SurfaceForRead();
    // Only the plain 32-bit surface (a surface with alpha keeps its own rows).
    if (surface.format() != QImage::Format_RGB32) return false;
    // The copy has rows of its own, so SetSurface gives up any room.
    QImage kept = surface.copy(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    if (kept.isNull()) throw EOutOfResources(BitmapTooLargeText);
    FImpl->SetSurface(std::move(kept));
    FImpl->PendingW = FImpl->PendingH = 0;
    Changed();
    return true;
}

// Asks for the full room, as RoomHeight does, so both fall back to the bitmap's own size together.
int TBitmap::RoomWidth() const {
    return FImpl->RoomFree(FImpl->RoomW, FImpl->RoomH) ? FImpl->RoomW : Width();
}

int TBitmap::RoomHeight() const {
    return FImpl->RoomFree(FImpl->RoomW, FImpl->RoomH) ? FImpl->RoomH : Height();
}

bool TBitmap::Empty() const {
    return Width() == 0 || Height() == 0;
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) {
        EnsureQtApp();
        FCanvas = std::make_unique<TBitmapCanvas>(this);
    }
    return FCanvas.get();
}

TPixelFormat TBitmap::PixelFormat() const {
    return FImpl->Format;
}

int TBitmap::BitsPerPixel() const {
    return BitsOf(FImpl->Format);
}

// The old pixels are read while Format still names the old format, so pending drawing is rounded
// to that one first. Format and palette then change, and SetSurface hands the pixels over for
// conversion.
void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == pfCustom) format = pf32bit;
    if (format == FImpl->Format) return;
    EnsureQtApp();
    // The canvas's painting ends first: a copy of an image being painted on copies its pixels.
    FImpl->Release();
    QImage surface = FImpl->SurfaceForRead();
    FImpl->Format = format;
    FImpl->Palette = (format == pf1bit || format == pf4bit || format == pf8bit)
                         ? DefaultPalette(BitsOf(format))
                         : std::vector<QRgb>();
    FImpl->Raw = QImage();
    FImpl->SetSurface(surface);
    // The other formats keep their own rows.
    if (FImpl->UsesRaw()) FImpl->Room.reset();
    if (format != pfDevice) FHandleType = bmDIB;
    // The surface keeps only colours the new format can hold: it is made again from the rows when
    // next asked for (a picture reformatted to be written out reads only its rows).
    if (FImpl->UsesRaw() && !surface.isNull()) {
        FImpl->SyncRaw();
        FImpl->SurfaceValid = false;
        FImpl->Surface = QImage();
    }
    Changed();
}

// Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
// 16 bytes.
int TBitmap::RowBytes() const {
    return ((Width() * BitsPerPixel() + 31) / 32) * 4;
}

Byte* TBitmap::ScanLine(int row) {
    if (row < 0 || row >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    // Surface is marked stale here, not when the caller writes. After a call that rebuilds it,
    // such as Pixel, fetch the row again before writing more.
    QImage& rows = FImpl->RowsForWrite();
    Changed();
    return rows.scanLine(row);
}

const Byte* TBitmap::ScanLine(int row) const {
    if (row < 0 || row >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return FImpl->RowsForRead().constScanLine(row);
}

std::vector<TColor> TBitmap::Palette() const {
    std::vector<TColor> out;
    for (QRgb c : FImpl->Palette)
        out.push_back(FromQRgb(c));
    return out;
}

void TBitmap::SetPalette(const std::vector<TColor>& colours) {
    int bits = BitsPerPixel();
    if (bits > 8) return;
    // The rows keep their indexes; they now stand for the new colours.
    FImpl->RowsForWrite();
    FImpl->Palette.clear();
    for (TColor c : colours)
        FImpl->Palette.push_back(ToQRgb(c));
    // Extra colours are cut off and absent ones become black, so a 4-bit palette has exactly 16
    // entries.
    FImpl->Palette.resize(static_cast<size_t>(1) << bits, qRgb(0, 0, 0));
    Changed();
}

void TBitmap::SetMonochrome(bool value) {
    if (value == Monochrome()) return;
    SetPixelFormat(value ? pf1bit : pfDevice);
}

TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
    if (Empty()) return clDefault;
    return Pixel(0, Height() - 1) | 0x02000000;
}

// Passing clDefault returns to the automatic choice, the bottom-left pixel.
void TBitmap::SetTransparentColor(TColor color) {
    FTransparentColor = color;
    FTransparentMode = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

TColor TBitmap::Pixel(int x, int y) const {
    const QImage& img = FImpl->SurfaceForRead();
    if (!img.valid(x, y)) return CLR_INVALID;
    return FromQRgb(img.pixel(x, y));
}

void TBitmap::Draw(TCanvas& canvas, const TRect& r) {
    if (Empty()) return;
    TColor key = clNone;
    if (Transparent()) key = static_cast<TColor>(ColorToPixelRGB(TransparentColor()));
    canvas.StretchBlt(r, *this, TRect(0, 0, Width(), Height()), canvas.CopyMode(), key);
}

void TBitmap::Assign(const TGraphic& source) {
    if (&source == this) return;
    if (auto* bmp = dynamic_cast<const TBitmap*>(&source)) {
        bmp->FImpl->Release();
        FImpl->Release();
        FImpl->Format = bmp->FImpl->Format;
        FImpl->Palette = bmp->FImpl->Palette;
        // The pixels are about to be shared with the source, and a room serves one bitmap's rows.
        // If they lie in the source's room, their view keeps that memory alive.
        FImpl->Room.reset();
        FImpl->Surface = bmp->FImpl->Surface;
        FImpl->Raw = bmp->FImpl->Raw;
        FImpl->SurfaceValid = bmp->FImpl->SurfaceValid;
        FImpl->RawValid = bmp->FImpl->RawValid;
        FImpl->W = bmp->FImpl->W;
        FImpl->H = bmp->FImpl->H;
        FHandleType = bmp->FHandleType;
        FTransparentMode = bmp->FTransparentMode;
        FTransparentColor = bmp->FTransparentColor;
        FTransparent = bmp->FTransparent;
        Changed();
        return;
    }
    // Any other picture: drawn onto a bitmap of its size over white.
    TGraphic& src = const_cast<TGraphic&>(source);
    // Emptying first means no old pixels are carried into the new size, and SetSize does not
    // return early when the sizes match.
    SetSize(0, 0);
    SetSize(src.Width(), src.Height());
    if (!Empty()) {
        TCanvas* c = Canvas();
        // SetSize fills with the canvas's current brush, which need not be white, so the
        // background is painted explicitly.
        c->Brush()->SetColor(clWhite);
        c->FillRect(TRect(0, 0, Width(), Height()));
        src.Draw(*c, TRect(0, 0, Width(), Height()));
    }
    FTransparent = source.Transparent();
    Changed();
}

// The result refers to one of the two arguments, so `copy` must live as long as the result is
// used. Assign followed by SetPixelFormat converts the copy and leaves the source's format alone.
const TBitmap& WithCodecPixelFormat(const TBitmap& source, TBitmap& copy) {
    const TPixelFormat format = source.PixelFormat();
    if (format != pf15bit && format != pf16bit) return source;
    copy.Assign(source);
    copy.SetPixelFormat(pf24bit);
    return copy;
}
