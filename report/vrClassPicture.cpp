// The picture object: format recognition, data from files and BLOB fields, drawing and the
// prepared-page record that keeps only the picture's number in the picture cache.
#include "report/vrClassPicture.h"

#include "classes/MetaBuilder.h"
#include "controls/KxGIF.h"
#include "gui/Bitmap.h"
#include "gui/Icon.h"
#include "gui/ImgList.h"
#include "gui/Jpeg.h"
#include "gui/Metafile.h"
#include "gui/Picture.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassDiffText.h"
#include "report/vrClassReport.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrpngimage.h"
#include "rtl/FileUtils.h"
#include "rtl/MathUtils.h"
#include "rtl/ScopeGuards.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// Wherever the report library reads a picture (a file link, a layout's or a prepared report's
// picture data, through the platform's picture class), a GIF picture loads like a BMP, JPEG or PNG
// one: the GIF picture class enters the platform's picture registry with this unit, which comes
// with every program that prepares a report.
const bool GifPicturesRegistered = (RegisterGIFImage(), true);
} // namespace

ORV_META_IMPL(TvrPictureView)
void TvrPictureView::DeclareMeta(meta::Class<TvrPictureView>& c) {
    using T = TvrPictureView;
    c.Property("Cursor", &T::Cursor, &T::Cursor).TypeName("TCursor").Default(0);
    // Written through the setter, so that turning it on also resizes the object. Properties that
    // name the same field twice are read and written directly, with no side effect.
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
    c.Property("Center", &T::Center, &T::Center).Default(false);
    c.Property("DataField", &T::DataField, &T::DataField);
    // The data set itself, for the inspector; layouts keep its name.
    c.Property("DataSet", &T::DataSet, &T::SetDataSet).Stored(false);
    c.Property("DataSetName", &T::DataSetName, &T::SetDataSetName);
    c.Property("Frame", &T::Frame, &T::SetFrame);
    c.Property("FileLink", &T::FileLink, &T::FileLink);
    // Whether the number or the picture itself is written is decided per object by the two
    // IsStored flags, so the same class serves layouts and prepared pages.
    c.Property("ImageIndex", &T::ImageIndex, &T::ImageIndex).Stored(+[](const T& o) {
        return o.IsImageIndexStored;
    });
    c.Property("KeepAspectRatio", &T::KeepAspectRatio, &T::KeepAspectRatio).Default(true);
    c.Property("Picture", &T::Picture, &T::SetPicture).Stored(+[](const T& o) { return o.IsPictureStored; });
    c.Property("Stretched", &T::Stretched, &T::Stretched).Default(true);
    c.Property("TagStr", &T::TagStr, &T::TagStr);
    c.Property("URL", &T::URL, &T::SetURL);
    c.Property("HightQuality", &T::HightQuality, &T::HightQuality).Default(false);
    c.Property("Transparent", &T::Transparent, &T::Transparent).Default(false);
    c.Property("TransparentColor", &T::TransparentColor, &T::TransparentColor)
        .TypeName("TColor")
        .Default(clWhite);
}

TvrPictureView::TvrPictureView(TComponent* AOwner) : TvrView(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetColor(clTransparent);
    Flags.Exclude(ofAttributeDiff);
    // Assign, LoadFromFile and SetGraphic on the picture report their change here, which is why
    // the loading methods below set no flag and drop no scaled copy themselves.
    FPicture->OnChange = [this](TObject*) { PictureChangedEvent(); };
}

TvrPictureView::~TvrPictureView() {
    // The handler holds a bare pointer to this object, and FScaled, declared after FPicture, is
    // destroyed before it. A change reported during destruction would touch a dead member.
    FPicture->OnChange = nullptr;
}

void TvrPictureView::SetAutoSize(bool Value) {
    FAutoSize = Value;
    // The flag is kept even when there is no picture to measure; the next picture change calls
    // this method again and applies the size then.
    if (FAutoSize && FPicture->Graphic() && !FPicture->Graphic()->Empty()) {
        SetWidth(FPicture->Width());
        SetHeight(FPicture->Height());
    }
}

void TvrPictureView::PictureChangedEvent() {
    SetAutoSize(FAutoSize);
    FPictureChanged = true;
    // The scaled copy is recognised by the address of its source. A new graphic could be given the
    // address of the old one, so the copy has to go at each change.
    FScaled.reset();
    FScaledSource = nullptr;
}

void TvrPictureView::SetPicture(TPicture* Value) {
    FPicture->Assign(Value);
}

void TvrPictureView::LoadFromFile(const String& FileName) {
    FPicture->LoadFromFile(FileName);
}

namespace {
// Puts the bytes together lowest first, whatever the byte order or alignment of the machine: 01 02
// 00 00 gives 513.
uint32_t ReadLE32(const Byte* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
Word ReadLE16(const Byte* p) {
    return static_cast<Word>(p[0] | p[1] << 8);
}
} // namespace

Integer TvrPictureView::LoadPictureFromStream(TStream& Stream, bool FromStart) {
    if (FromStart) Stream.SetPosition(0);
    const Int64 size = Stream.Size();
    Int64 pos = Stream.Position();
    // Nothing left to read counts as an empty picture, not as an error: the picture is cleared and
    // the result is 0.
    if (size - pos <= 0) {
        FPicture->SetGraphic(static_cast<const TGraphic*>(nullptr));
        return 0;
    }
    Byte head[100] = {};
    // Reads up to 100 bytes and puts the stream back, so the loader below starts at the picture's
    // first byte. The buffer is zeroed first, so that a short second read leaves no bytes of the
    // first one to be mistaken for a signature.
    auto peek = [&](Int64 at) {
        Stream.SetPosition(at);
        const Int64 n = std::min<Int64>(size - at, sizeof head);
        std::memset(head, 0, sizeof head);
        Stream.ReadBuffer(head, n);
        Stream.SetPosition(at);
        return n;
    };
    Int64 avail = peek(pos);
    // The header a database puts before a stored picture: the words 1 and 256 and the length of
    // what follows.
    if (avail >= 8 && ReadLE16(head) == 1 && ReadLE16(head + 2) == 256 &&
        static_cast<Int64>(ReadLE32(head + 4)) == size - 8) {
        // In a stream of 1008 bytes the length field must be 1000 for the header to be accepted.
        // The format is then judged again from the bytes behind it.
        pos += 8;
        avail = peek(pos);
    }
    static const Byte png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::unique_ptr<TGraphic> graphic;
    bool metafile = false;
    // The tests run from strict to loose. The icon test only asks that the second word be 0 or 1,
    // which a BMP of 65536 bytes also meets, as the low word of its size is 0; it must therefore
    // stay last.
    if (avail >= 14 && head[0] == 'B' && head[1] == 'M')
        graphic = std::make_unique<TBitmap>();
    else if (avail >= 2 && head[0] == 0xFF && head[1] == 0xD8)
        graphic = std::make_unique<TJPEGImage>();
    else if (avail >= 8 && std::memcmp(head, png, 8) == 0)
        graphic = std::make_unique<TPNGObject>();
    else if (avail >= 22 && ReadLE32(head) == 0x9AC6CDD7u)
        metafile = true;
    else if (avail >= 100 && std::memcmp(head + 40, " EMF", 4) == 0)
        metafile = true;
    else if (avail >= 6 && ReadLE16(head + 2) < 2)
        graphic = std::make_unique<TIcon>();
    // Windows metafiles are known but there is no player for them here: they clear the picture
    // as data of no known kind does.
    if (!graphic || metafile) {
        FPicture->SetGraphic(static_cast<const TGraphic*>(nullptr));
        return vrPictureInvalidArg;
    }
    // Loads into a graphic of its own first: if the data is damaged and the loader throws, the
    // picture still holds what it had.
    graphic->LoadFromStream(Stream);
    FPicture->SetGraphic(std::move(graphic));
    return 0;
}

void TvrPictureView::GetData() {
    TvrView::GetData();
    // A file link wins over a data field; the field is looked at only when the link is empty.
    if (!FileLink.empty()) {
        String name = FileLink;
        if (name.find('[') != String::npos) name = ExpandBrackets(name);
        // A missing file clears the picture, so that the one from the record before is not printed
        // again.
        if (FileExists(name))
            FPicture->LoadFromFile(name);
        else
            FPicture->SetGraphic(static_cast<const TGraphic*>(nullptr));
    } else if (IsDataField() && DataSet()->IsBlobField(DataField)) {
        // The BLOB is copied to memory and read from position 0, since filling the stream may
        // leave its position at the end. An empty or unrecognised BLOB clears the picture.
        TMemoryStream stream;
        DataSet()->AssignBlobTo(DataField, &stream);
        LoadPictureFromStream(stream, true);
    }
}

String TvrPictureView::Diff(TvrComponent* Template) {
    // The picture has to be stored before the record is built, because the record carries
    // ImageIndex and not the picture. An unchanged picture is not stored again. The flag is
    // cleared even when there are no prepared pages to store into.
    if (FPictureChanged) {
        if (TvrReport* report = GetReport())
            if (auto* pages = dynamic_cast<TvrPreviewPages*>(report->PreparedPages()))
                pages->StorePicture(this);
        FPictureChanged = false;
    }
    String s = TvrView::Diff(Template);
    s += vrDiffAttr("ImageIndex", IntToStr(ImageIndex));
    if (Transparent) s += vrDiffAttr("Transparent", vrDiffBool(true));
    if (TransparentColor != clWhite) s += vrDiffAttr("TransparentColor", IntToStr(TransparentColor));
    return s;
}

TRect TvrPictureView::PictureRect() const {
    TRect r{X, Y, X1, Y1};
    const TGraphic* g = FPicture->Graphic();
    // Without a measurable graphic the whole object is the answer; this also keeps the divisions
    // below from dividing by zero.
    if (!g || g->Empty() || g->Width() <= 0 || g->Height() <= 0) return r;
    const Extended pw = g->Width(), ph = g->Height();
    if (Stretched) {
        if (KeepAspectRatio) {
            // The smaller factor decides, so the picture fits both ways. A 100 by 100 picture in
            // an object of 200 by 100 has kx 2 and ky 1: the height is kept and the width becomes
            // 100.
            const Extended kx = DX / pw, ky = DY / ph;
            if (ky > kx)
                r.Bottom = r.Top + static_cast<int>(Round(ph * kx));
            else
                r.Right = r.Left + static_cast<int>(Round(pw * ky));
        }
    } else {
        r.Right = r.Left + static_cast<int>(Round(ScaleX * pw));
        r.Bottom = r.Top + static_cast<int>(Round(ScaleY * ph));
    }
    if (Center) {
        // A picture larger than the object gives a negative shift: 300 in 200 moves it 50 to the
        // left, so both sides are cut alike.
        const int dx = (DX - (r.Right - r.Left)) / 2, dy = (DY - (r.Bottom - r.Top)) / 2;
        r.Left += dx;
        r.Right += dx;
        r.Top += dy;
        r.Bottom += dy;
    }
    return r;
}

TGraphic* TvrPictureView::GraphicFor(TGraphic* Graphic, const TRect& Rect) {
    // A metafile keeps what it records at any zoom; vector graphics draw at any size anyway.
    if (dynamic_cast<TMetafile*>(Graphic) || dynamic_cast<TMetafileCanvas*>(Canvas)) return Graphic;
    // The size is compared in device pixels, so a canvas that maps its units to a finer device
    // still gets the detail it can show.
    const TRect dev = Canvas->LPtoDP(Rect);
    const int w = std::abs(dev.Right - dev.Left), h = std::abs(dev.Bottom - dev.Top);
    // The original is used when it needs no shrinking in either direction; being larger in one
    // direction is enough for a shrunk copy.
    if (w <= 0 || h <= 0 || (w >= Graphic->Width() && h >= Graphic->Height())) return Graphic;
    // The transparent colour is part of what the copy is made for, and -1 stands for none.
    // Changing it forces a new copy even at the same size.
    const TColor key =
        Transparent && TransparentColor != clNone ? static_cast<TColor>(ColorToPixelRGB(TransparentColor)) : -1;
    if (!FScaled || FScaledSource != Graphic || FScaledWidth != w || FScaledHeight != h || FScaledKey != key) {
        FScaled = ShrinkGraphic(Graphic, w, h, key);
        FScaledSource = Graphic;
        FScaledWidth = w;
        FScaledHeight = h;
        FScaledKey = key;
    }
    // When no shrunk copy could be made, the original is drawn instead.
    return FScaled ? FScaled.get() : Graphic;
}

void TvrPictureView::DrawPicture() {
    const TRect r = PictureRect();
    TGraphic* g = GraphicFor(FPicture->Graphic(), r);
    if (Stretched) {
        DrawPictureGraphic(Canvas, r, g, InPrinting, HightQuality, Transparent, TransparentColor);
        return;
    }
    // At natural size the picture is cut at the object's edges.
    TRegion saved;
    // The clipping found on the canvas is put back by the guard on leaving, also when drawing
    // throws; if there was none, clipping is switched off again.
    const bool hadClip = Canvas->GetClipRgn(saved);
    const TScopeExit restoreClip([&] { Canvas->SelectClipRgn(hadClip ? &saved : nullptr); });
    // Intersecting keeps a clipping already set by the caller in force; setting a new region would
    // let the picture draw outside it.
    Canvas->IntersectClipRect(TRect{X, Y, X1, Y1});
    DrawPictureGraphic(Canvas, r, g, InPrinting, HightQuality, Transparent, TransparentColor);
}

void TvrPictureView::Draw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
                          Extended AOffsetY) {
    // BeginDraw has to come first: it supplies the canvas and the pixel rectangle the other steps
    // use. The frame comes last, so the picture cannot cover it.
    BeginDraw(ACanvas, AScaleX, AScaleY, AOffsetX, AOffsetY);
    DrawBackground();
    const TGraphic* g = FPicture->Graphic();
    if (g && !g->Empty())
        DrawPicture();
    else if (InDesigner)
        GetResources().GetObjectImages()->Draw(Canvas, X + 1, Y + 2, 3);
    DrawFrame();
}
