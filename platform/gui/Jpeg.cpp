/*
 * Keeps a picture in up to two forms, the compressed bytes in FData and the decoded bitmap in
 * FBitmap, and makes one from the other on demand. Loading reads only the header; drawing or
 * asking for the bitmap decodes through DIBNeeded, and saving compresses through JPEGNeeded if
 * there are no bytes yet. Changing a decoding option drops the bitmap only when there are bytes to
 * decode it from again. A libjpeg error jumps back to a point set in the calling function, which
 * releases the decoder or encoder and reports the message.
 */
#include "gui/Jpeg.h"

#include "gui/qt/BitmapImpl.h"
#include "rtl/Streams.h"

#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    // Must stay the first member: libjpeg keeps a pointer to it, and OnError casts that pointer
    // back to the whole struct.
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// libjpeg expects this handler never to return, and its default one ends the process. The message
// is formatted before the jump, while the codec object still holds the error's details.
void OnError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->Message);
    std::longjmp(err->Jump, 1);
}

// Receives warnings and trace messages. Ignoring them lets slightly damaged data decode as far as
// libjpeg can manage, without output to stderr.
void OnMessage(j_common_ptr, int) {}

// Header fields read without decoding the pixels.
bool ReadSize(const std::vector<Byte>& data, int& width, int& height, String& error) {
    jpeg_decompress_struct info;
    ErrorManager err;
    // Fills in the default handlers, so the two replacements have to follow it. All of this
    // precedes jpeg_create_decompress, which can already report an error.
    info.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = OnError;
    err.Pub.emit_message = OnMessage;
    // Gives 0 when first passed and 1 when OnError jumps back here.
    if (setjmp(err.Jump)) {
        error = err.Message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The bytes are not copied, so data must outlive the decoder. An empty buffer is an error to
    // libjpeg, so empty input is refused here.
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    // With TRUE, a stream that holds only tables and no image counts as an error, so the result
    // needs no test.
    jpeg_read_header(&info, TRUE);
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

// A bitmap answers as soon as there is one; until then the header's size serves, so asking does
// not force a decode.
int TJPEGImage::Width() const {
    return FBitmap ? FBitmap->Width() : FWidth;
}
int TJPEGImage::Height() const {
    return FBitmap ? FBitmap->Height() : FHeight;
}

void TJPEGImage::SetWidth(int) {
    throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}
void TJPEGImage::SetHeight(int) {
    throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

// Bytes not yet decoded already count as a picture.
bool TJPEGImage::Empty() const {
    return FData.empty() && (!FBitmap || FBitmap->Empty());
}

void TJPEGImage::SetCompressionQuality(int quality) {
    // 0 becomes 1 and 150 becomes 100. Bytes already held stay as they are until Compress runs.
    FQuality = std::clamp(quality, 1, 100);
}

void TJPEGImage::SetGrayscale(bool value) {
    if (value == FGrayscale) return;
    FGrayscale = value;
    // Without bytes the bitmap is the only copy of the picture and must stay.
    if (!FData.empty()) FBitmap.reset();
    Changed();
}

void TJPEGImage::SetPerformance(TJPEGPerformance value) {
    if (value == FPerformance) return;
    FPerformance = value;
    if (!FData.empty()) FBitmap.reset();
}

void TJPEGImage::SetScale(TJPEGScale value) {
    if (value == FScale) return;
    FScale = value;
    if (!FData.empty()) FBitmap.reset();
    Changed();
}

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat value) {
    if (value == FPixelFormat) return;
    FPixelFormat = value;
    if (!FData.empty()) FBitmap.reset();
}

void TJPEGImage::LoadFromBytes(const std::vector<Byte>& bytes) {
    int w = 0, h = 0;
    String error;
    // The header is read before any field changes, so refused data leaves the present picture
    // whole.
    if (!ReadSize(bytes, w, h, error)) throw EJPEG("JPEG error: " + error);
    FData = bytes;
    FWidth = w;
    FHeight = h;
    // DIBNeeded decodes only when there is no bitmap, so one left over from the earlier bytes
    // would go on being shown.
    FBitmap.reset();
    Changed();
}

void TJPEGImage::LoadFromStream(TStream& stream) {
    std::vector<Byte> bytes;
    Byte buf[65536];
    Int64 n;
    // Reads from the current position in pieces of up to 64 KB until nothing more comes.
    while ((n = stream.Read(buf, sizeof buf)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    LoadFromBytes(bytes);
}

void TJPEGImage::SaveToStream(TStream& stream) {
    // A picture with neither bytes nor pixels writes nothing.
    JPEGNeeded();
    if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<Int64>(FData.size()));
}

std::vector<Byte> TJPEGImage::SaveToBytes() {
    JPEGNeeded();
    return FData;
}

// Builds the bitmap aside and moves it into FBitmap as the last step, so a failure leaves FBitmap
// as it was.
void TJPEGImage::Decode() {
    jpeg_decompress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = OnError;
    err.Pub.emit_message = OnMessage;
    // Made before the jump point so a failure unwinds nothing the jump would skip.
    auto bmp = std::make_unique<TBitmap>();
    std::vector<JSAMPLE> row;
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&info);
        throw EJPEG(String("JPEG error: ") + err.Message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, FData.data(), static_cast<unsigned long>(FData.size()));
    jpeg_read_header(&info, TRUE);
    // The colour space and the Adobe marker are known only after the header is read. The output
    // settings below must come after it too, because reading the header sets their defaults, and
    // before jpeg_start_decompress, which fixes them.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    bool adobe = info.saw_Adobe_marker;
    if (FGrayscale)
        info.out_color_space = JCS_GRAYSCALE;
    else if (cmyk)
        info.out_color_space = JCS_CMYK;
    else
        info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    // Relies on the order of TJPEGScale: jsFullSize is 0 and gives 1/1, jsEighth is 3 and gives
    // 1/8, so a picture 1000 pixels wide comes out 125 wide.
    info.scale_denom = 1u << static_cast<int>(FScale);
    // Trades accuracy for speed: a coarser inverse transform and plain repetition of the colour
    // samples.
    if (FPerformance == jpBestSpeed) {
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
    }
    jpeg_start_decompress(&info);
    // The output size takes the scale into account and is settled by jpeg_start_decompress.
    int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    int comps = info.output_components;
    // A header may promise more than any picture holds; the decoder is given back first.
    if (Int64(w) * h > MaxPicturePixels) {
        jpeg_destroy_decompress(&info);
        throw EJPEG("JPEG error: the image is too large to be held in memory");
    }
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(w, h);
    row.resize(static_cast<size_t>(w) * static_cast<size_t>(comps));
    for (int y = 0; y < h; ++y) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        Byte* out = bmp->ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const JSAMPLE* p = row.data() + static_cast<size_t>(x) * static_cast<size_t>(comps);
            Byte r, g, b;
            if (comps == 1) {
                r = g = b = p[0];
            } else if (comps == 4) {
                int c = p[0], m = p[1], yy = p[2], k = p[3];
                // Adobe files store CMYK inverted, 255 meaning no ink; others are turned round to
                // match. Plain 0, 255, 255, 0 becomes 255, 0, 0, 255, which the products below
                // make into pure red.
                if (!adobe) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
                r = static_cast<Byte>(c * k / 255);
                g = static_cast<Byte>(m * k / 255);
                b = static_cast<Byte>(yy * k / 255);
            } else {
                r = p[0];
                g = p[1];
                b = p[2];
            }
            // Rows of a pf24bit bitmap hold blue, green, red.
            out[3 * x] = b;
            out[3 * x + 1] = g;
            out[3 * x + 2] = r;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    FBitmap = std::move(bmp);
}

// An existing bitmap is kept, and a picture without bytes stays without one, so callers still have
// to test FBitmap.
void TJPEGImage::DIBNeeded() {
    if (!FBitmap && !FData.empty()) Decode();
}

// Bytes that exist are never replaced here, which is what writes a loaded file back unchanged.
void TJPEGImage::JPEGNeeded() {
    if (FData.empty() && FBitmap && !FBitmap->Empty()) Compress();
}

namespace {

// The rows libjpeg can read as the bitmap holds them: the 32-bit surface (blue, green, red and a
// spare byte) or the 24-bit rows (blue, green, red), with their colour order; nullptr otherwise.
const QImage* RowsAsTheyAre(const TBitmap& bitmap, J_COLOR_SPACE& order) {
    // A 32-bit QImage pixel is one machine word, and its bytes lie as blue, green, red, spare only
    // on a little-endian machine.
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) return nullptr;
    const QImage* rows = nullptr;
    if (bitmap.PixelFormat() == pf24bit) {
        rows = &bitmap.impl().RowsForRead();
        order = JCS_EXT_BGR;
    } else if (!bitmap.impl().UsesRaw()) {
        rows = &bitmap.impl().SurfaceForRead();
        order = JCS_EXT_BGRX;
    }
    // The actual format of the rows is checked as well, since libjpeg would read another layout as
    // wrong colours.
    const bool readable = rows && (order == JCS_EXT_BGR ? rows->format() == QImage::Format_BGR888
                                                        : rows->format() == QImage::Format_RGB32);
    // The copying path in Compress hands over red, green, blue rows and counts on this order after
    // a nullptr.
    if (!readable) order = JCS_RGB;
    return readable ? rows : nullptr;
}

} // namespace

void TJPEGImage::Compress() {
    if (!FBitmap || FBitmap->Empty()) {
        // Covers a picture that has only bytes: it is decoded first and then compressed anew. With
        // no pixels after that, FData is left alone.
        DIBNeeded();
        if (!FBitmap || FBitmap->Empty()) return;
    }
    // A colour picture in 24 or 32 bits is read where it lies; the others through a 24-bit copy,
    // whose rows are turned into red, green, blue (or grey) one by one.
    J_COLOR_SPACE order = JCS_RGB;
    const QImage* inPlace = FGrayscale ? nullptr : RowsAsTheyAre(*FBitmap, order);
    TBitmap src;
    if (!inPlace) {
        src.Assign(*FBitmap);
        src.SetPixelFormat(pf24bit);
    }
    const TBitmap& pixels = inPlace ? *FBitmap : src;
    int w = pixels.Width(), h = pixels.Height();
    jpeg_compress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = OnError;
    err.Pub.emit_message = OnMessage;
    // Null and zero make libjpeg allocate the buffer itself and enlarge it as needed.
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    std::vector<JSAMPLE> row(inPlace ? 0 : static_cast<size_t>(w) * 3);
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&info);
        std::free(mem);
        throw EJPEG(String("JPEG error: ") + err.Message);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &mem, &memSize);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    // Rows read in place give libjpeg the same colours in another order: it turns them into the
    // same YCbCr samples as red, green, blue rows.
    info.input_components = FGrayscale ? 1 : inPlace && order == JCS_EXT_BGRX ? 4 : 3;
    info.in_color_space = FGrayscale ? JCS_GRAYSCALE : order;
    // Chooses its defaults from in_color_space, so it comes after that is set. Quality and
    // progression alter those defaults and so come later still.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, FQuality, TRUE);
    if (FProgressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (inPlace) {
        constexpr int Batch = 16;
        JSAMPROW rows[Batch];
        for (int y = 0; y < h;) {
            // A picture 40 rows high goes in batches of 16, 16 and 8.
            const int n = std::min(Batch, h - y);
            // libjpeg's row type is not const, but compressing only reads the rows, so the cast
            // does not expose the bitmap to change.
            for (int k = 0; k < n; ++k)
                rows[k] = const_cast<JSAMPROW>(inPlace->constScanLine(y + k));
            const auto written = jpeg_write_scanlines(&info, rows, static_cast<JDIMENSION>(n));
            if (written == 0) break; // the memory destination never suspends
            y += static_cast<int>(written);
        }
    }
    for (int y = 0; y < h && !inPlace; ++y) {
        const Byte* in = src.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            Byte b = in[3 * x], g = in[3 * x + 1], r = in[3 * x + 2];
            if (FGrayscale) {
                // The weights add up to 1000 and the 500 rounds to nearest: white stays 255, and
                // pure red gives (76245 + 500) / 1000 = 76.
                row[static_cast<size_t>(x)] =
                    static_cast<JSAMPLE>((r * 299 + g * 587 + b * 114 + 500) / 1000);
            } else {
                row[static_cast<size_t>(3 * x)] = r;
                row[static_cast<size_t>(3 * x + 1)] = g;
                row[static_cast<size_t>(3 * x + 2)] = b;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress. The buffer comes from malloc and
    // is the caller's to free, so it is copied and then released.
    FData.assign(mem, mem + memSize);
    std::free(mem);
    FWidth = w;
    FHeight = h;
}

// Always has a bitmap to refer to: an empty picture gets an empty one, which Empty() still reports
// as empty. The reference lasts only until the picture drops or replaces its bitmap.
const TBitmap& TJPEGImage::Bitmap() {
    DIBNeeded();
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    return *FBitmap;
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& r) {
    DIBNeeded();
    if (FBitmap && !FBitmap->Empty())
        canvas.StretchBlt(r, *FBitmap, TRect(0, 0, FBitmap->Width(), FBitmap->Height()), canvas.CopyMode());
}

void TJPEGImage::Assign(const TGraphic& source) {
    if (&source == this) return;
    if (auto* j = dynamic_cast<const TJPEGImage*>(&source)) {
        FData = j->FData;
        FWidth = j->FWidth;
        FHeight = j->FHeight;
        FQuality = j->FQuality;
        FGrayscale = j->FGrayscale;
        FProgressive = j->FProgressive;
        FScale = j->FScale;
        FPerformance = j->FPerformance;
        FPixelFormat = j->FPixelFormat;
        FBitmap.reset();
        // Copied into a bitmap of its own, so this picture does not have to decode again.
        if (j->FBitmap) {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(*j->FBitmap);
        }
        Changed();
        return;
    }
    // Converted aside first, so a failure here leaves the old picture in place.
    auto bmp = std::make_unique<TBitmap>();
    bmp->Assign(source);
    FBitmap = std::move(bmp);
    // The old bytes show another picture; with them gone, the next save compresses the new bitmap.
    FData.clear();
    FWidth = FBitmap->Width();
    FHeight = FBitmap->Height();
    Changed();
}
