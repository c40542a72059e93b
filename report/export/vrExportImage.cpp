// The GIF writer of the picture exports.
#include "report/export/vrExportImage.h"

#include "gui/Bitmap.h"
#include "gui/Graphic.h"
#include "gui/Graphics.h"
#include "classes/MetaBuilder.h"
#include "gui/Jpeg.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassView.h"
#include "report/vrRes.h"
#include "report/vrShortcuts.h"
#include "report/vrUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

// LZW codes packed least-significant bit first into sub-blocks of at most 254 bytes.
class TGifCodeWriter {
public:
    // Holds a reference to the caller's vector, so that vector must outlive the writer. Bits wait
    // in FAcc, whole bytes in FBlock, and nothing of a block reaches the vector until the block is
    // full or Finish is called.
    explicit TGifCodeWriter(std::vector<Byte>& out) : FOut(out) {}
    // The new code goes above the FBits bits still waiting, then whole bytes leave from the
    // bottom. Fewer than 8 bits remain after each call, so a 12-bit code needs at most 19 bits of
    // FAcc. Example: code 256 in 9 bits puts out byte 0 and leaves a single 1 bit; code 5 in 9
    // bits then makes 1 + (5 << 1) = 11, which puts out 0x0B and leaves two zero bits.
    void Code(int code, int bits) {
        FAcc |= static_cast<unsigned long>(code) << FBits;
        FBits += bits;
        while (FBits >= 8) {
            Put(static_cast<Byte>(FAcc & 0xFF));
            FAcc >>= 8;
            FBits -= 8;
        }
    }
    // Must be called once after the last code: it pads the last bits with zeros to a byte and
    // writes the short last block. The empty block that ends the image data is not written here;
    // WriteGif adds it.
    void Finish() {
        if (FBits > 0) Put(static_cast<Byte>(FAcc & 0xFF));
        FAcc = 0;
        FBits = 0;
        FlushBlock();
    }

private:
    // A full block is flushed at once, so FCount is below 254 on entry and the index stays inside
    // FBlock.
    void Put(Byte b) {
        FBlock[FCount++] = b;
        if (FCount == 254) FlushBlock();
    }
    void FlushBlock() {
        // An empty block must not be written: a length byte of 0 ends the image data in a GIF.
        if (FCount == 0) return;
        FOut.push_back(static_cast<Byte>(FCount));
        FOut.insert(FOut.end(), FBlock.begin(), FBlock.begin() + FCount);
        FCount = 0;
    }
    std::vector<Byte>& FOut;
    std::array<Byte, 254> FBlock{};
    int FCount = 0;
    unsigned long FAcc = 0;
    int FBits = 0;
};

// A prime size, so that stepping by any amount from 1 to 5002 visits every slot. At most 3838
// strings (codes 258 to 4095) are stored, so a search always meets an empty slot and ends.
constexpr int HashSize = 5003;
constexpr int ClearCode = 256, EndCode = 257, FirstFree = 258, MaxCodes = 4096;

// LZW over palette indexes: prefix is the code of the longest string matched so far. When prefix
// plus the next pixel is unknown, prefix is written, the longer string gets the next free code,
// and matching starts again from that pixel. Strings are found in an open-addressing hash table,
// keys and codes, rather than a tree.
void EncodeLzw(const std::vector<Byte>& pixels, std::vector<Byte>& out) {
    TGifCodeWriter writer(out);
    std::vector<long> keys(HashSize, -1);
    std::vector<int> codes(HashSize, 0);
    int bits = 9, maxCode = (1 << bits) - 1, freeCode = FirstFree;
    bool clearRequested = false;
    // Writes a code in the current width and only then changes the width for the next one. The
    // check runs before the caller adds its new string, because a decoder knows each string one
    // code later. Once code 511 is given out, freeCode is 512: the next code still takes 9 bits,
    // and the one after it 10.
    const auto output = [&](int code) {
        writer.Code(code, bits);
        if (clearRequested) {
            bits = 9;
            maxCode = (1 << bits) - 1;
            clearRequested = false;
        } else if (freeCode > maxCode) {
            ++bits;
            // At 12 bits the limit is 4096, a value freeCode reaches but does not exceed, so the
            // width never grows to 13.
            maxCode = bits == 12 ? MaxCodes : (1 << bits) - 1;
        }
    };
    output(ClearCode);
    if (pixels.empty()) {
        output(EndCode);
        writer.Finish();
        return;
    }
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const int pixel = pixels[i];
        // Codes are below 4096, so pixel and prefix keep separate bits and each pair has its own
        // key. Keys are never negative, which leaves -1 free to mark an empty slot.
        const long key = (static_cast<long>(pixel) << 12) + prefix;
        // With pixel at most 255 and prefix at most 4095 the result is at most 4095, inside the
        // table. Pixel 2 after prefix 5 gives 32 ^ 5 = 37, and a collision there steps back by
        // 5003 - 37 = 4966 each time, wrapping round at 0. Slot 0 takes step 1, since a step of
        // 5003 would come back to the same slot.
        int slot = (pixel << 4) ^ prefix;
        const int step = slot == 0 ? 1 : HashSize - slot;
        bool found = false;
        while (keys[static_cast<size_t>(slot)] >= 0) {
            if (keys[static_cast<size_t>(slot)] == key) {
                prefix = codes[static_cast<size_t>(slot)];
                found = true;
                break;
            }
            slot -= step;
            if (slot < 0) slot += HashSize;
        }
        if (found) continue;
        // The search ended on an empty slot, and the new string is stored in that same slot below.
        output(prefix);
        if (freeCode < MaxCodes) {
            keys[static_cast<size_t>(slot)] = key;
            codes[static_cast<size_t>(slot)] = freeCode++;
        } else {
            // All codes are used, so the table starts afresh. Only keys need wiping, as codes is
            // read only where a key matches. The clear code itself still goes out in the old width
            // of 12 bits; clearRequested then makes output return to 9 bits for the code after it.
            std::fill(keys.begin(), keys.end(), -1);
            freeCode = FirstFree;
            clearRequested = true;
            output(ClearCode);
        }
        prefix = pixel;
    }
    // The string matched last has not been written yet; a one-pixel picture gets its only pixel
    // code here.
    output(prefix);
    output(EndCode);
    writer.Finish();
}

// GIF stores its 16-bit numbers low byte first: 300 becomes 0x2C, 0x01.
void Word16(std::vector<Byte>& out, int v) {
    out.push_back(static_cast<Byte>(v & 0xFF));
    out.push_back(static_cast<Byte>((v >> 8) & 0xFF));
}

} // namespace

// Builds the whole GIF in memory and writes it with one call. The caller's bitmap is itself turned
// into an 8-bit one, so its former colours are gone afterwards.
void WriteGif(TStream& stream, TBitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    // The sizes are stored in 16 bits. The test comes before the conversion, so a refused bitmap
    // is left as it was.
    if (w > 65535 || h > 65535)
        throw EInvalidGraphicOperation("A GIF picture holds at most 65535 pixels a side (" + IntToStr(w) + " x " +
                                       IntToStr(h) + ")");
    bitmap.SetPixelFormat(pf8bit);
    std::vector<Byte> out{'G', 'I', 'F', '8', '9', 'a'};
    out.reserve(1024);
    Word16(out, w);
    Word16(out, h);
    // The top bit says that a global colour table follows, and the low three bits, 7, give its
    // size as 2 to the power 7 + 1 = 256 entries. The loop below must therefore write exactly 256
    // colours.
    out.push_back(0xE7);
    out.push_back(0);
    out.push_back(0);
    const std::vector<TColor> palette = bitmap.Palette();
    for (size_t i = 0; i < 256; ++i) {
        // A shorter palette is filled up with black. TColor keeps red in its low byte, so the
        // three pushes give the red, green, blue order of the file.
        const TColor c = i < palette.size() ? palette[i] : 0;
        out.push_back(static_cast<Byte>(c & 0xFF));
        out.push_back(static_cast<Byte>((c >> 8) & 0xFF));
        out.push_back(static_cast<Byte>((c >> 16) & 0xFF));
    }
    // The graphic control extension, with all its fields zero: no transparent colour and no delay.
    for (const Byte b : {0x21, 0xF9, 4, 0, 0, 0, 0, 0}) out.push_back(b);
    for (const Byte b : {0x21, 0xFE, 10}) out.push_back(b);
    const char* comment = "ZezuDerevu";
    // The length is written twice, as the 10 in the block header above and as the 10 here; both
    // must equal the text's length or the blocks after it are misread.
    out.insert(out.end(), comment, comment + 10);
    out.push_back(0);
    // The image descriptor: one image at 0, 0 over the whole screen area, then a zero for no
    // colour table of its own and no interlacing.
    out.push_back(0x2C);
    Word16(out, 0);
    Word16(out, 0);
    Word16(out, w);
    Word16(out, h);
    out.push_back(0);
    // The LZW minimum code size. EncodeLzw's constants depend on it: 8 bits make the clear code
    // 256, the end code 257 and the first width 9.
    out.push_back(8);
    std::vector<Byte> pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const Byte* row = bitmap.ScanLine(y);
        // Only the first w bytes of a row are pixels; a bitmap row may be padded beyond them.
        pixels.insert(pixels.end(), row, row + w);
    }
    EncodeLzw(pixels, out);
    // The empty block that ends the image data, followed by the file's trailer byte.
    out.push_back(0);
    out.push_back(0x3B);
    stream.WriteBuffer(out.data(), static_cast<Int64>(out.size()));
}

// --- the picture exports -------------------------------------------------------------------------

namespace {

// A picture size or position in whole pixels, halves away from zero.
int RoundImagePx(Extended v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

ORV_META_IMPL(TvrCustomImageExport)
void TvrCustomImageExport::DeclareMeta(meta::Class<TvrCustomImageExport>& c) {
    using T = TvrCustomImageExport;
    c.Property("CropImages", &T::CropImages, &T::CropImages).Default(false);
    c.Property("Monochrome", &T::Monochrome, &T::Monochrome).Default(false);
}

TvrCustomImageExport::~TvrCustomImageExport() = default;

// Run by both constructors of each format. The extension keeps its leading dot, which FinishBitmap
// relies on when it joins it to the page suffix.
void TvrCustomImageExport::NameFormat(const char* filterKey, const char* extension, const char* menuKey) {
    vrLoadExportStrings();
    FilterDescription = GetResources().GetString(filterKey);
    DefaultExtension = FExtension = extension;
    MenuKey = menuKey;
}

// Starts a white picture and sets what belongs to it: the scale from report units to pixels (192
// dpi on a 96 dpi screen gives 2) and the bounds of what is drawn. The brush is left white, so
// rows added by a later resize are white too.
void TvrCustomImageExport::NewBitmap(int width, int height) {
    FBitmap = std::make_unique<TBitmap>();
    FScreenDpi = FBitmap->Canvas()->Font()->PixelsPerInch();
    FScale = static_cast<Extended>(ImageDpi) / FScreenDpi;
    if (Monochrome) FBitmap->SetMonochrome(true);
    FBitmap->SetSize(width, height);
    FBitmap->Canvas()->Brush()->SetColor(clWhite);
    FBitmap->Canvas()->FillRect(TRect(0, 0, width, height));
    // Nothing drawn yet.
    FMaxX = FMaxY = 0;
    // The bounds start inside out, so the first object sets all four, and a picture without
    // objects fails the right > left test in FinishBitmap.
    FMinX = FMinY = MaxSide;
}

// Expects the size before it is capped, and FPageCount already counting the page concerned. The
// numbers collect as "2, 5" for the one message that Finish gives.
void TvrCustomImageExport::NoteCut(int width, int height) {
    if (width <= MaxSide && height <= MaxSide) return;
    if (!FCutPages.empty()) FCutPages += ", ";
    FCutPages += IntToStr(FPageCount);
}

// Clears what an earlier run left, since the same filter can be started again. The bitmap must be
// gone because StartPage takes a null FBitmap as the sign that the tall picture has not begun.
bool TvrCustomImageExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    if (ImageDpi <= 0) throw EConvertError("The resolution must be a positive number of dots per inch");
    CurrentPageOnly = false;
    FPageCount = 0;
    FPageOffset = 0;
    FCutPages.clear();
    FFailed = false;
    FBitmap.reset();
    return true;
}

void TvrCustomImageExport::StartPage(TvrComponent* Page, Integer) {
    // Counted first: NoteCut and the file name in FinishBitmap both use this number. It counts the
    // pages exported in this run, from 1.
    ++FPageCount;
    // FScreenDpi is set by NewBitmap, so without a bitmap the size is worked out with 96.
    const Extended scale = static_cast<Extended>(ImageDpi) / (FBitmap ? FScreenDpi : 96);
    const int w = Page ? RoundImagePx(Page->Width() * scale) : 0;
    const int h = Page ? RoundImagePx(Page->Height() * scale) : 0;
    if (SeparateFiles) {
        NoteCut(w, h);
        NewBitmap(std::min(w, MaxSide), std::min(h, MaxSide));
        return;
    }
    // The tall picture grows by each chosen page, up to the cap.
    if (!FBitmap) NewBitmap(0, 0);
    // FPageOffset keeps growing beyond the cap, so every page that starts below the cut is listed
    // as well. The bitmap's own width is already capped, so one page that is too wide does not get
    // the later ones listed.
    NoteCut(std::max(w, FBitmap->Width()), FPageOffset + h);
    const int width = std::min(std::max(w, FBitmap->Width()), MaxSide);
    const int height = std::min(FPageOffset + h, MaxSide);
    // Nothing to add, as for a page that lies wholly below the cap and is no wider.
    if (width == FBitmap->Width() && height == FBitmap->Height()) return;
    // (A monochrome picture keeps its rows at a bit a pixel, made again at every resize: it takes
    // the plain road.)
    if (vrShortcutsOn() && FBitmap->BitsPerPixel() == 32)
        GrowInRoom(width, height);
    else
        FBitmap->SetSize(width, height);
}

// The plain road resizes the picture at every page, which copies every page before it (the
// export's time grows with the square of the pages). The shortcut keeps room below the picture
// for as tall a picture as the cap allows (its rows are taken from the system only as pages are
// drawn on them), so that a page only fills in its own rows; the earlier pages are copied only
// when a wider page comes. The picture is the same: the bitmap's size is the pages' so far (what
// is drawn below it is cut off as before) and the new pixels take the brush colour, as SetSize
// gives them. Without the room (memory that cannot be had) the picture grows as on the plain road.
// The checking build compares both with the plain road: the rows moved into new room with those
// before, and the new pixels with those a plain resize fills in.
void TvrCustomImageExport::GrowInRoom(int width, int height) {
    TBitmap& bitmap = *FBitmap;
    const int oldWidth = bitmap.Width(), oldHeight = bitmap.Height();
    // Room is sought only when the new size does not fit, which is the one case where the earlier
    // rows are moved.
    if (width > bitmap.RoomWidth() || height > bitmap.RoomHeight()) {
        std::unique_ptr<TBitmap> before;
        if constexpr (vrChecking) {
            before = std::make_unique<TBitmap>();
            before->Assign(bitmap);
        }
        // The room is limited by the total of pixels as well as by the side, so a wider picture
        // gets a lower one. The divisor is at least 1 because pages may have no width, and Reserve
        // is still asked for no less than the height needed now.
        const Int64 tallest = std::min<Int64>(MaxSide, MaxPicturePixels / std::max(width, 1));
        bitmap.Reserve(width, std::max<int>(height, static_cast<int>(tallest)));
        if constexpr (vrChecking) {
            const TBitmap &moved = bitmap, &kept = *before;
            const size_t rowBytes = static_cast<size_t>(oldWidth) * 4;
            for (int y = 0; y < oldHeight; ++y)
                vrCheck(std::memcmp(moved.ScanLine(y), kept.ScanLine(y), rowBytes) == 0,
                        "the picture's rows moved into new room");
        }
    }
    bitmap.SetSize(width, height);
    if constexpr (vrChecking) {
        // A plain resize of a bitmap whose brush has the colour gives the new pixels' bytes.
        TBitmap plain;
        plain.Canvas()->Brush()->SetColor(bitmap.Canvas()->Brush()->Color());
        plain.SetSize(1, 1);
        std::array<Byte, 4> word{};
        std::memcpy(word.data(), std::as_const(plain).ScanLine(0), word.size());
        std::vector<Byte> fill(static_cast<size_t>(width) * 4);
        for (size_t i = 0; i < fill.size(); i += 4) std::memcpy(fill.data() + i, word.data(), word.size());
        const TBitmap& grown = bitmap;
        // When the picture got wider, the old rows have new pixels at their right end too. Growing
        // from 100 x 50 to 120 x 80 checks rows 0 to 49 from pixel 100 and rows 50 to 79 from
        // pixel 0; with the width unchanged the check starts at row 50.
        for (int y = width > oldWidth ? 0 : oldHeight; y < height; ++y) {
            const int from = y < oldHeight ? std::min(oldWidth, width) : 0;
            vrCheck(std::memcmp(grown.ScanLine(y) + static_cast<size_t>(from) * 4, fill.data(),
                                static_cast<size_t>(width - from) * 4) == 0,
                    "the pixels a grown picture fills in");
        }
    }
}

void TvrCustomImageExport::ExportObject(TvrComponent* Obj) {
    if (!FBitmap) return;
    auto* view = dynamic_cast<TvrView*>(Obj);
    if (!view || !view->Printable) return;
    // The page background is drawn but kept out of the bounds; otherwise it would take part in the
    // area that CropImages cuts down to.
    if (view->Name() != "_pagebackground") {
        FMinX = std::min(FMinX, RoundImagePx(view->AbsLeft() * FScale));
        FMinY = std::min(FMinY, RoundImagePx(view->AbsTop() * FScale) + FPageOffset);
        // The right and bottom bounds are exclusive and take one pixel more than the rounded edge.
        // An object at 10 with width 20 and scale 2 gives 20 to 61.
        FMaxX = std::max(FMaxX, RoundImagePx((view->AbsLeft() + view->Width()) * FScale) + 1);
        FMaxY = std::max(FMaxY, RoundImagePx((view->AbsTop() + view->Height()) * FScale) + FPageOffset + 1);
    }
    // The offset is in picture pixels, not report units, so it is not scaled.
    view->Draw(FBitmap->Canvas(), FScale, FScale, 0, FPageOffset);
}

// A separate picture is saved as soon as its page ends. For the tall one only the offset moves, by
// a rounded height per page: three pages of 100.4 pixels take 300 rows, not 301.
void TvrCustomImageExport::FinishPage(TvrComponent* Page, Integer) {
    if (SeparateFiles)
        FinishBitmap();
    else if (Page)
        FPageOffset += RoundImagePx(Page->Height() * FScale);
}

void TvrCustomImageExport::Finish() {
    if (!SeparateFiles) FinishBitmap();
    // The message about cut pages comes after the picture is saved, and is left out while an
    // exception is passing, so that it does not cover the real error.
    if (!FCutPages.empty() && std::uncaught_exceptions() == 0)
        vrExportError(Report, "A picture side is limited to " + IntToStr(MaxSide) + " pixels; pages cut: " + FCutPages);
}

void TvrCustomImageExport::FinishBitmap() {
    // Taking the bitmap out of FBitmap first leaves the member null on every way out, so the next
    // page starts a new picture and stray objects are ignored by ExportObject.
    std::unique_ptr<TBitmap> bitmap = std::move(FBitmap);
    // While an error passes, or after a picture failed, nothing more is written.
    if (!bitmap || FFailed || std::uncaught_exceptions() > 0) return;
    // A page with nothing drawn keeps its whole area.
    const int right = std::min(FMaxX, bitmap->Width()), bottom = std::min(FMaxY, bitmap->Height());
    // Objects may begin left of or above the picture; the crop area is held inside it.
    const int left = std::max(FMinX, 0), top = std::max(FMinY, 0);
    if (CropImages && right > left && bottom > top) {
        // The shortcut keeps the drawn part's pixels in one copy; the plain road copies them onto a
        // new picture of the part's size (which fills it first and grabs the part to draw it: three
        // pictures' worth of fresh memory for a tall picture). The checking build compares the
        // kept rows with the picture's part.
        std::unique_ptr<TBitmap> whole;
        // Crop works on the bitmap itself, so the copy to compare with has to be taken before it.
        if constexpr (vrChecking) {
            whole = std::make_unique<TBitmap>();
            whole->Assign(*bitmap);
        }
        if (vrShortcutsOn() && bitmap->Crop(TRect(left, top, right, bottom))) {
            if constexpr (vrChecking) {
                const TBitmap &kept = *bitmap, &from = *whole;
                const size_t rowBytes = static_cast<size_t>(right - left) * 4;
                vrCheck(kept.Width() == right - left && kept.Height() == bottom - top, "the cropped picture's size");
                for (int y = top; y < bottom; ++y)
                    vrCheck(std::memcmp(kept.ScanLine(y - top), from.ScanLine(y) + static_cast<size_t>(left) * 4,
                                        rowBytes) == 0,
                            "the cropped picture's rows");
            }
        } else {
            auto cropped = std::make_unique<TBitmap>(right - left, bottom - top, bitmap->PixelFormat());
            cropped->Canvas()->CopyRect(TRect(0, 0, right - left, bottom - top), bitmap->Canvas(),
                                        TRect(left, top, right, bottom));
            bitmap = std::move(cropped);
        }
    }
    // With separate files the page number goes before the extension: page 3 of "report.jpg"
    // becomes "report.3.jpg".
    const String suffix = SeparateFiles ? "." + IntToStr(FPageCount) : String();
    const String name = ChangeFileExt(FTarget, suffix + FExtension);
    // A failed save is reported here and not passed on. FFailed then keeps later pages from being
    // written, so the same error is not shown for each of them; Start clears it.
    try {
        SaveBitmap(*bitmap, name);
    } catch (const Exception& e) {
        FFailed = true;
        vrExportError(Report, e.Message());
    }
}

// A format's two constructors name it.
#define ORV_IMAGE_EXPORT(T, filterKey, extension, menuKey)                                                     \
    ORV_META_IMPL(T)                                                                                           \
    T::T(TComponent* AOwner) : TvrCustomImageExport(AOwner) { NameFormat(filterKey, extension, menuKey); }    \
    T::T(TUnlisted tag) : TvrCustomImageExport(tag) { NameFormat(filterKey, extension, menuKey); }

// The macro gives each class its constructors and meta registration, but not DeclareMeta, which
// has to be written by hand for every format, even when empty.
ORV_IMAGE_EXPORT(TvrBMPExport, "BMPexportFilter", ".bmp", "BMPexport")
ORV_IMAGE_EXPORT(TvrJPEGExport, "JPEGexportFilter", ".jpg", "JPEGexport")
ORV_IMAGE_EXPORT(TvrGIFExport, "GifexportFilter", ".gif", "GIFexport")

void TvrBMPExport::DeclareMeta(meta::Class<TvrBMPExport>&) {}
void TvrGIFExport::DeclareMeta(meta::Class<TvrGIFExport>&) {}

// JPEGQuality is a field of every image export, as the dialog's use of it shows, but only this
// format declares it as a property.
void TvrJPEGExport::DeclareMeta(meta::Class<TvrJPEGExport>& c) {
    c.Property("JPEGQuality", &TvrJPEGExport::JPEGQuality, &TvrJPEGExport::JPEGQuality).Default(90);
}

void TvrBMPExport::SaveBitmap(TBitmap& bitmap, const String& fileName) {
    WriteFileReplacing(fileName, [&](TStream& s) { bitmap.SaveToStream(s); });
}

void TvrJPEGExport::SaveBitmap(TBitmap& bitmap, const String& fileName) {
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    jpeg.SetCompressionQuality(JPEGQuality);
    WriteFileReplacing(fileName, [&](TStream& s) { jpeg.SaveToStream(s); });
}

void TvrGIFExport::SaveBitmap(TBitmap& bitmap, const String& fileName) {
    // Commit comes last, so an exception from WriteGif, such as for a picture that is too large,
    // leaves without it. WriteGif's change to 8 bits does no harm here, as FinishBitmap drops the
    // picture after saving.
    TvrExportFile file(fileName);
    WriteGif(file.Stream(), bitmap);
    file.Commit();
}

int TvrCustomImageExport::ShowModal() {
    return TvrExportDialog::Run<TvrIMGExportDialog>(*this);
}

// --- the dialog ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrIMGExportDialog)
void TvrIMGExportDialog::DeclareMeta(meta::Class<TvrIMGExportDialog>&) {}

TvrIMGExportDialog::TvrIMGExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrIMGExportDialog");
    SeparateCB = Place<TCheckBox>(GroupPageRange, "SeparateCB", 12, 116, 240, 17);
    GroupBox1 = Place<TGroupBox>(nullptr, "GroupBox1", 276, 4, 200, 136);
    Label2 = Place<TLabel>(GroupBox1, "Label2", 12, 24, 100, 13);
    Quality = Place<TEdit>(GroupBox1, "Quality", 124, 20, 60, 21);
    Label1 = Place<TLabel>(GroupBox1, "Label1", 12, 52, 100, 13);
    Resolution = Place<TEdit>(GroupBox1, "Resolution", 124, 48, 60, 21);
    CropPage = Place<TCheckBox>(GroupBox1, "CropPage", 12, 80, 176, 17);
    Mono = Place<TCheckBox>(GroupBox1, "Mono", 12, 104, 176, 17);
    // The list holds the control pointers themselves, so it must come after all the Place calls
    // that set them.
    vrSetCaptions({{this, "8600"}, {GroupBox1, "8601"}, {Label2, "8602"}, {Label1, "8603"},
                   {SeparateCB, "8604"}, {CropPage, "8605"}, {Mono, "8606"}});
    FinishCreate(484, 214);
}

// Fields that do not suit the format are greyed, not hidden: quality works for JPEG only, and
// monochrome for all but GIF. The quality is filled in even when greyed, because CanClose checks
// it for every format.
void TvrIMGExportDialog::Fill(TvrCustomImageExport& filter) {
    FillPageRange(filter);
    Quality->SetText(IntToStr(filter.JPEGQuality));
    Quality->SetEnabled(dynamic_cast<TvrJPEGExport*>(&filter) != nullptr);
    CropPage->SetChecked(filter.CropImages);
    Mono->SetChecked(filter.Monochrome);
    Mono->SetEnabled(dynamic_cast<TvrGIFExport*>(&filter) == nullptr);
    Resolution->SetText(IntToStr(filter.ImageDpi));
    SeparateCB->SetChecked(filter.SeparateFiles);
}

// Only tests that both texts are whole numbers; value is thrown away and no range is checked. A
// resolution of 0 passes here and is refused later by Start.
bool TvrIMGExportDialog::CanClose() {
    int value = 0;
    if (TryStrToInt(Trim(Quality->Text()), value) && TryStrToInt(Trim(Resolution->Text()), value)) return true;
    ShowErrorMessage("The quality and the resolution must be whole numbers");
    return false;
}

// A text that is not a number leaves the filter's former value in place.
void TvrIMGExportDialog::Apply(TvrCustomImageExport& filter) {
    int value = 0;
    if (TryStrToInt(Trim(Quality->Text()), value)) filter.JPEGQuality = value;
    filter.CropImages = CropPage->Checked();
    filter.Monochrome = Mono->Checked();
    if (TryStrToInt(Trim(Resolution->Text()), value)) filter.ImageDpi = value;
    filter.SeparateFiles = SeparateCB->Checked();
    ReadPageRange(filter);
}
