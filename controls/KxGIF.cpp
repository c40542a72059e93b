// The GIF picture's model: palettes, extensions, frames as bitmaps and assignment.
#include "controls/KxGIF.h"

#include <algorithm>

namespace {
// Keeps a GIF as a list of frames, where each frame can hold its pixels twice: as LZW data in a
// shared item and as a bitmap of its own. FrameBitmap turns the first into the second when it is
// asked for and caches the result, and EncodeBitmap goes the other way. Assigning frames or images
// passes on the encoded items and image data by shared pointer, so code here that starts afresh
// swaps in a new object instead of clearing the old one. Frames reach back through their owner for
// the global palette, the progress callback and the logical screen size.
const char* const WrongColorCount = "Wrong number of colors; must be a power of 2";
}

// A linear search, so of duplicate entries the lowest index wins. The sentinel is tested before
// the mask because only the low 24 bits take part in the comparison.
Integer TGifPalette::IndexOf(TKxColor color) const {
    if (color == kxColorNone) return -1;
    for (Integer i = 0; i < Count && i < 256; ++i)
        if (Color(i) == (color & 0xFFFFFF)) return i;
    return -1;
}

// Accepts exact powers only: 16 gives 4, while 0, 1, 3 and 512 all raise.
Integer BitsForColorCount(Integer count) {
    for (Integer bits = 1; bits <= 8; ++bits)
        if (count == (1 << bits)) return bits;
    throw EGIFImageError(WrongColorCount);
}

// Rounds up and never raises: 5 colours give 3 bits, 0 or 1 gives 1, and anything above 256 stays
// at 8.
Integer BitsToHoldColors(Integer count) {
    Integer bits = 1;
    while (bits < 8 && (1 << bits) < count)
        ++bits;
    return bits;
}

void TExtension::Assign(const TExtension& source) {
    ExtKind = source.ExtKind;
    ExtHeader = source.ExtHeader;
    ExtLines = source.ExtLines;
}

// ---- Frames ----

TGIFFrame::TGIFFrame(TGIFImage* owner) : FOwner(owner), FItem(std::make_shared<TGIFItem>()) {}

TGIFFrame::~TGIFFrame() = default;

// Other frames may hold the same item after an assignment; replacing the pointer leaves their data
// untouched.
void TGIFFrame::NewItem() {
    FItem = std::make_shared<TGIFItem>();
}

// Picks the next bitmap depth that holds the item's bits, so 3 bits per pixel decode into a 4-bit
// bitmap. The result is returned without being cached; FrameBitmap does that.
TDibBitmap TGIFFrame::DecodeFrameBitmap() {
    const TGIFItem& item = *FItem;
    Integer bitCount;
    if (item.BitsPerPixel == 1)
        bitCount = 1;
    else if (item.BitsPerPixel >= 2 && item.BitsPerPixel <= 4)
        bitCount = 4;
    else if (item.BitsPerPixel >= 5 && item.BitsPerPixel <= 8)
        bitCount = 8;
    else
        throw EGIFImageError(WrongColorCount);
    // Only what the logical screen shows is decoded.
    const Integer width = ShownWidth(), height = ShownHeight();
    TDibBitmap bmp(width, height, bitCount);
    const Integer colors = 1 << bitCount;
    // Every slot starts as mid grey, so a pixel index past the frame's palette still has a defined
    // colour. With 8 palette entries in a 4-bit bitmap, slots 8 to 15 stay grey.
    bmp.Colors.assign(colors, TDibColor{128, 128, 128, 128});
    for (Integer i = 0; i < item.FramePalette.Count && i < colors; ++i)
        bmp.Colors[i] = TDibColor::FromRGB(item.FramePalette.Entries[i][0], item.FramePalette.Entries[i][1],
                                           item.FramePalette.Entries[i][2]);
    if (!item.EncodedData.empty() && !bmp.Empty()) {
        bool damaged = false;
        TLzwImageHeader header{width, height, bitCount};
        // The header carries the shown size, which is the size of the target bitmap, while the
        // last two arguments give the full frame that the encoded data covers.
        DecodeLzwImage(item.EncodedData.data(), item.EncodedData.size(), header, InterlacedRows,
                       FOwner ? FOwner->OnProgress : TLzwProgress(), damaged, bmp.Bits().data(),
                       item.BitsPerPixel, item.Width, item.Height);
        DamagedData = DamagedData || damaged;
    }
    bmp.Monochrome = false;
    return bmp;
}

// A non-empty cached bitmap wins over the encoded data. Without either, an empty bitmap is stored,
// so HasBitmap is true after any call that returns. The reference lasts only until the frame's
// bitmap is replaced or released.
TDibBitmap& TGIFFrame::FrameBitmap() {
    if (FBitmap && !FBitmap->Empty()) return *FBitmap;
    if (!FItem->EncodedData.empty())
        FBitmap = std::make_unique<TDibBitmap>(DecodeFrameBitmap());
    else
        FBitmap = std::make_unique<TDibBitmap>();
    return *FBitmap;
}

void TGIFFrame::EncodeBitmap() {
    if (!FBitmap || FBitmap->Empty()) throw EGIFImageError("No GIF Data to write");
    const TDibBitmap* source = FBitmap.get();
    // Declared outside the branch because source may point to it until the end of the method.
    TDibBitmap reduced;
    const Integer depth = source->BitCount();
    if (depth != 1 && depth != 4 && depth != 8) {
        const ReductionMethod method = GrayOnly ? rdGrayLevels : DefaultReduction();
        reduced = ConvertToIndexed(*source, kxpf8bit, method);
        // The reduction chosen by default is remembered, so a later encoding of this frame uses
        // grey levels again even if the default changes.
        if (method == rdGrayLevels) GrayOnly = true;
        source = &reduced;
    }
    const Integer bitCount = source->BitCount();
    Integer colors;
    switch (bitCount) {
    case 1:
        colors = 2;
        break;
    case 4:
        colors = 16;
        break;
    case 8:
        colors = 256;
        break;
    default:
        throw EGIFImageError("GIF image encoding error");
    }
    // GIF stores frame dimensions in 16 bits.
    if (source->Width() > 0xFFFF || source->Height() > 0xFFFF)
        throw EGIFImageError("GIF image encoding error");
    // Must agree with the false passed to the encoder below: DecodeFrameBitmap reads this flag to
    // place the rows.
    InterlacedRows = false;
    // The new item is filled aside and becomes the frame's only once complete; frames sharing the
    // old item keep it.
    auto item = std::make_shared<TGIFItem>();
    item->FramePalette.Count = std::min<Integer>(colors, 256);
    for (Integer i = 0; i < item->FramePalette.Count; ++i) {
        const TDibColor c = i < static_cast<Integer>(source->Colors.size()) ? source->Colors[i] : TDibColor{};
        item->FramePalette.Entries[i][0] = c.Red;
        item->FramePalette.Entries[i][1] = c.Green;
        item->FramePalette.Entries[i][2] = c.Blue;
    }
    TLzwImageHeader header{source->Width(), source->Height(), bitCount};
    try {
        EncodeLzwImage(item->EncodedData, header, false, FOwner ? FOwner->OnProgress : TLzwProgress(),
                       source->Bits().data());
    } catch (const EAbort&) {
        // A cancelled encoding leaves the frame with an empty item but with its bitmap intact, so
        // encoding can be tried again.
        NewItem();
        throw;
    }
    item->BitsPerPixel = BitsToHoldColors(item->FramePalette.Count);
    item->Width = source->Width();
    item->Height = source->Height();
    FItem = item;
    if (FOwner) {
        TGIFData& data = *FOwner->GifData;
        // The first frame encoded into an image without a global palette donates its own and then
        // relies on it. Later frames keep their own palette, even an identical one.
        if (data.GlobalPalette.Count == 0) {
            data.GlobalPalette = item->FramePalette;
            data.BitsPerPixel = item->BitsPerPixel;
            OwnPalette = false;
        } else {
            OwnPalette = true;
        }
        // Only grows the screen: with a width of 40, a frame 50 wide at left 10 makes it 60.
        // UpdateLogicalSize, by contrast, recalculates it and may shrink it.
        FOwner->LogicalWidth = std::max(FOwner->LogicalWidth, FrameLeft + item->Width);
        FOwner->LogicalHeight = std::max(FOwner->LogicalHeight, FrameTop + item->Height);
    } else {
        OwnPalette = true;
    }
}

// A negative shown width means the whole frame, and 0 means that none of it shows. Otherwise the
// frame's width is the cap: 30 shown of 50 gives 30, 80 gives 50.
Integer TGIFFrame::ShownWidth() const {
    return FItem->ShownWidth < 0 ? FItem->Width : std::min(FItem->ShownWidth, FItem->Width);
}

Integer TGIFFrame::ShownHeight() const {
    return FItem->ShownHeight < 0 ? FItem->Height : std::min(FItem->ShownHeight, FItem->Height);
}

// Returns early for a frame without pixels so that no empty bitmap gets cached; otherwise asking
// for the size may decode the frame.
Integer TGIFFrame::FrameWidth() {
    if (!FBitmap && FItem->EncodedData.empty()) return 0;
    return FrameBitmap().Width();
}

Integer TGIFFrame::FrameHeight() {
    if (!FBitmap && FItem->EncodedData.empty()) return 0;
    return FrameBitmap().Height();
}

// Finds the first comment extension. The pointer survives later additions to the list, since the
// list holds pointers to the extensions, but not the removal of that extension.
std::vector<String>* TGIFFrame::CommentList(bool create) {
    for (auto& ext : FrameExtensions)
        if (ext->ExtKind == ekComment) return &ext->ExtLines;
    if (!create) return nullptr;
    auto ext = std::make_unique<TExtension>();
    ext->ExtKind = ekComment;
    FrameExtensions.push_back(std::move(ext));
    return &FrameExtensions.back()->ExtLines;
}

TExtension* TGIFFrame::GraphicControl() {
    for (auto it = FrameExtensions.rbegin(); it != FrameExtensions.rend(); ++it)
        if ((*it)->ExtKind == ekGraphicControl) return it->get();
    return nullptr;
}

// Drops only the pixels, encoded and decoded; offsets, key colour, timing and extensions stay.
void TGIFFrame::AssignNothing() {
    NewItem();
    FBitmap.reset();
}

void TGIFFrame::Assign(const TGIFFrame& source) {
    if (&source != this) {
        FItem = source.FItem;
        // A frame of another owner may have relied on that owner's global palette, so here it must
        // carry its own.
        OwnPalette = source.FOwner == FOwner ? source.OwnPalette : true;
        FrameLeft = source.FrameLeft;
        FrameTop = source.FrameTop;
        InterlacedRows = source.InterlacedRows;
        if (source.FBitmap) FBitmap = std::make_unique<TDibBitmap>(*source.FBitmap);
        KeyColor = source.KeyColor;
        TransparentIndex = source.TransparentIndex;
        DelayMs = source.DelayMs;
        DisposalCode = source.DisposalCode;
        GrayOnly = source.GrayOnly;
        DamagedData = source.DamagedData;
        // Of the extensions, only the first comment that has lines is carried over.
        for (auto& ext : source.FrameExtensions)
            if (ext->ExtKind == ekComment && !ext->ExtLines.empty()) {
                *CommentList(true) = ext->ExtLines;
                break;
            }
    }
    if (FOwner) FOwner->UpdateLogicalSize();
}

void TGIFFrame::Assign(TGIFImage& source) {
    if (source.FrameCount() == 0) return;
    // An index out of range is clamped: with 3 frames, -1 gives frame 0 and 7 gives frame 2.
    const Integer index = source.ActiveFrame < 0 ? 0 : std::min(source.ActiveFrame, source.FrameCount() - 1);
    Assign(*source.FrameAt(index));
}

void TGIFFrame::Assign(const TDibBitmap& source) {
    if (source.Empty()) {
        AssignNothing();
    } else {
        NewItem();
        FBitmap = std::make_unique<TDibBitmap>(source);
        if (source.Transparent) {
            // A transparent bitmap that names no colour uses its pixel at column 0 of the last row
            // as the key.
            KeyColor = source.TransparentColor != kxColorNone ? source.TransparentColor
                                                              : source.Pixel(0, source.Height() - 1);
            // The index belonged to the palette of the replaced data, so from here the key colour
            // alone decides.
            TransparentIndex = -1;
        }
    }
    if (FOwner) FOwner->UpdateLogicalSize();
}

// Works on a copy, so the transparency settings don't reach the cached bitmap.
TDibBitmap TGIFFrame::AssignTo() {
    TDibBitmap result = FrameBitmap();
    if (KeyColor != kxColorNone) {
        result.TransparentColor = KeyColor & 0xFFFFFF;
        result.Transparent = true;
    }
    return result;
}

// ---- Image ----

TGIFImage::TGIFImage() {
    Reset();
    FTransparent = true; // the picture's transparency switch is on from the start
}

TGIFImage::~TGIFImage() {
    OnChange = nullptr;
    FrameList.clear();
}

// Gives the image fresh data, as other images may share the old. It doesn't call Changed; callers
// do so once their new content is in place.
void TGIFImage::Reset() {
    GifData = std::make_shared<TGIFData>();
    FrameList.clear();
    Damaged = false;
    ActiveFrame = -1;
    BackdropColor = kxColorNone;
    LoopCount = 1;
    LoopAnimation = false;
    GifVersion = verNone;
    LogicalWidth = 0;
    LogicalHeight = 0;
}

void TGIFImage::UpdateLogicalSize() {
    Integer w = 0, h = 0;
    bool unshown = false;
    for (auto& frame : FrameList) {
        Integer fw = 0, fh = 0;
        // HasBitmap comes first so that measuring doesn't decode frames that have no bitmap yet.
        if (frame->HasBitmap() && !frame->FrameBitmap().Empty()) {
            fw = frame->FrameBitmap().Width();
            fh = frame->FrameBitmap().Height();
        } else if (!frame->Item().EncodedData.empty()) {
            // The size its bitmap will have. A frame that lay wholly beyond the screen it was read
            // with widens no screen: written back, it stays beyond.
            fw = frame->ShownWidth();
            fh = frame->ShownHeight();
            if (fw == 0 || fh == 0) {
                unshown = true;
                continue;
            }
        }
        // Offsets count: a frame 20 wide at left 10 and one 25 wide at left 0 give a width of 30.
        w = std::max(w, frame->FrameLeft + fw);
        h = std::max(h, frame->FrameTop + fh);
    }
    // Frames of which nothing shows keep a screen that shows nothing of them either (one of no size
    // would show them whole).
    if (unshown && (w == 0 || h == 0)) {
        w = std::max(w, 1);
        h = std::max(h, 1);
    }
    LogicalWidth = w;
    LogicalHeight = h;
}

Integer TGIFImage::AddFrame(const TDibBitmap& bitmap) {
    // The frame joins the list before the bitmap is assigned, because that assignment recalculates
    // the logical size from the list.
    FrameList.push_back(std::make_unique<TGIFFrame>(this));
    ActiveFrame = FrameCount() - 1;
    FrameList.back()->Assign(bitmap);
    // A first frame makes the version 87a, and a second raises it to 89a.
    if (GifVersion == verNone) GifVersion = ver87a;
    if (FrameCount() > 1) GifVersion = ver89a;
    return ActiveFrame;
}

TDibBitmap& TGIFImage::CurrentBitmap() {
    if (FrameCount() > 0) {
        // An active index out of range falls back to frame 0 without being corrected.
        const Integer index = (ActiveFrame >= 0 && ActiveFrame < FrameCount()) ? ActiveFrame : 0;
        return FrameList[index]->FrameBitmap();
    }
    ActiveFrame = 0;
    // With no frames, a frame with an empty bitmap is created so that there is something to return
    // a reference to; this also reports a change.
    Assign(TDibBitmap());
    return FrameList[0]->FrameBitmap();
}

void TGIFImage::AssignNothing() {
    Reset();
    Changed();
}

void TGIFImage::Assign(const TGIFImage& source) {
    if (&source == this) return;
    // Sharing this pointer is what makes Equals true for the two images.
    GifData = source.GifData;
    GifVersion = source.GifVersion;
    BackdropColor = source.BackdropColor;
    LoopCount = source.LoopCount;
    LoopAnimation = source.LoopAnimation;
    Damaged = source.Damaged;
    FrameList.clear();
    for (auto& frame : source.FrameList) {
        auto copy = std::make_unique<TGIFFrame>(this);
        copy->Assign(*frame);
        // The frame assignment has just forced this to true because the owners differ. The global
        // palette is shared here, so the source's setting holds again.
        copy->OwnPalette = frame->OwnPalette;
        FrameList.push_back(std::move(copy));
    }
    // Copied after the loop, since each frame's assignment recalculated the size from the frames
    // added so far.
    LogicalWidth = source.LogicalWidth;
    LogicalHeight = source.LogicalHeight;
    ActiveFrame = source.ActiveFrame;
    Changed();
}

void TGIFImage::Assign(const TGIFFrame& source) {
    // Keep the source's owner data before the reset drops ours (the source may be our own frame).
    std::shared_ptr<TGIFData> ownerData = source.Owner() ? source.Owner()->GifData : nullptr;
    // The temporary frame has no owner, so it outlives the reset and touches no image's logical
    // size.
    auto keep = std::make_unique<TGIFFrame>(nullptr);
    keep->Assign(source);
    Reset();
    if (ownerData) {
        // Copied by value into the new data, so the two images don't count as equal.
        GifData->AspectRatio = ownerData->AspectRatio;
        GifData->BitsPerPixel = ownerData->BitsPerPixel;
        GifData->ColorResolution = ownerData->ColorResolution;
        GifData->GlobalPalette = ownerData->GlobalPalette;
    }
    FrameList.push_back(std::make_unique<TGIFFrame>(this));
    ActiveFrame = 0;
    FrameList[0]->Assign(*keep);
    if (GifVersion == verNone) GifVersion = ver87a;
    Changed();
}

void TGIFImage::Assign(const TDibBitmap& source) {
    Reset();
    AddFrame(source);
    Changed();
}

// Judges the active frame, or frame 0 when none is active, without decoding anything.
bool TGIFImage::GetEmpty() const {
    if (FrameList.empty()) return true;
    const Integer index = std::max(ActiveFrame, 0);
    if (index >= FrameCount()) return true;
    const TGIFFrame& frame = *FrameList[index];
    if (frame.HasBitmap()) return false;
    return frame.Item().EncodedData.empty();
}

// The active frame's own width, not the logical screen's; unlike GetEmpty, it doesn't fall back to
// frame 0 when none is active. May decode the frame.
Integer TGIFImage::GetWidth() {
    if (GetEmpty() || ActiveFrame < 0 || ActiveFrame >= FrameCount()) return 0;
    return FrameList[ActiveFrame]->FrameBitmap().Width();
}

Integer TGIFImage::GetHeight() {
    if (GetEmpty() || ActiveFrame < 0 || ActiveFrame >= FrameCount()) return 0;
    return FrameList[ActiveFrame]->FrameBitmap().Height();
}

// Needs both the picture's switch and a key colour in at least one frame, not necessarily the
// active one.
bool TGIFImage::GetTransparent() const {
    if (!Transparent()) return false;
    for (auto& frame : FrameList)
        if (frame->KeyColor != kxColorNone) return true;
    return false;
}

void TGIFImage::SetWidth(Integer) {
    throw EGIFImageError("Cannot change the Size of a GIF image");
}

void TGIFImage::SetHeight(Integer) {
    throw EGIFImageError("Cannot change the Size of a GIF image");
}
