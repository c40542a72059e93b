// The export cell matrix: placing objects, building styles, and preparing edges, spans, cells
// and fragments.
#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportMatrixStore.h"

#include "gui/Bitmap.h"
#include "gui/FontFamilies.h"
#include "gui/Geometry.h"
#include "gui/Metafile.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassLine.h"
#include "report/vrClassPage.h"
#include "report/vrClassPicture.h"
#include "report/vrClassReport.h"
#include "report/vrShortcuts.h"
#include "report/vrPreviewPages.h"
#include "report/vrProgress.h"
#include "report/vrRes.h"
#include "report/vrRounding.h"
#include "rtl/CodePage.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

// --- TvrIEMObject --------------------------------------------------------------------------------

// The coordinates are cleared as bytes (all-zero bits are +0): storing zeros through the x87 unit
// reloads each stored value, which waits for the store to reach memory, and a matrix makes its
// objects in fresh memory that is not yet in the cache.
TvrIEMObject::TvrIEMObject() {
    for (Extended* c : {&Left, &Top, &Width, &Height}) std::memset(static_cast<void*>(c), 0, sizeof(Extended));
}

TvrIEMObject::~TvrIEMObject() = default;

String TvrIEMObject::Text() const {
    String text;
    AppendText(text);
    return text;
}

void TvrIEMObject::AppendText(String& out) const {
    for (Integer i = 0; i < Lines.Count(); ++i) {
        if (i > 0) out += "\r\n";
        const WideString& line = Lines.StringRef(i);
        // A line of ASCII characters is its own UTF-8 (most are).
        char16_t high = 0;
        for (const char16_t c : line) high |= c;
        if (high < 0x80) {
            const size_t at = out.size();
            out.resize(at + line.size());
            for (size_t k = 0; k < line.size(); ++k) out[at + k] = static_cast<char>(line[k]);
        } else {
            AppendWideToUtf8(out, line);
        }
    }
}

// --- TvrIEMatrix ---------------------------------------------------------------------------------

namespace {

// A record made again is set to the values of a new one, keeping the room of its lists and strings,
// except for its style and place (RenewRecord sets those too).
[[gnu::always_inline]] inline void RenewRecordButPlace(TvrIEMObject& o) {
    if (o.Lines.Count() > 0) o.Lines.Clear();
    o.Hyperlink.clear();
    o.Bitmap = nullptr;
    o.MetaPicture = nullptr;
    o.Written = 0;
    o.HoldsText = true;
    o.InFooter = o.InHeader = o.HtmlMarkup = false;
}

// A record made again is set to the values of a new one, keeping the room of its lists and strings.
void RenewRecord(TvrIEMObject& o) {
    RenewRecordButPlace(o);
    o.StyleNo = -1;
    o.CellStyle = nullptr;
    std::memset(static_cast<void*>(&o.Left), 0, sizeof(Extended));
    std::memset(static_cast<void*>(&o.Top), 0, sizeof(Extended));
    std::memset(static_cast<void*>(&o.Width), 0, sizeof(Extended));
    std::memset(static_cast<void*>(&o.Height), 0, sizeof(Extended));
}

} // namespace

// --- the compact store (vrExportMatrixStore.h) -------------------------------------------------

const vrIEMStore::TTenBytes& vrIEMStore::TPlaces::AsideSize(size_t i) const {
    return FAsideSizes.at(static_cast<std::uint32_t>(i));
}

void TvrIEMatrix::TStore::Clear() {
    Recs.Clear();
    Xs.Clear();
    Ys.Clear();
    Texts.Clear();
    Aside.clear();
}

void TvrIEMatrix::TStore::ReadLines(const TRec& r, size_t k, TvrIEMLines& lines) const {
    if (r.Text == 0 && (r.Flags & fAside)) {
        const TAside& a = Aside.at(static_cast<std::uint32_t>(k));
        if (a.Lines) {
            lines.Assign(*a.Lines);
            return;
        }
    }
    Texts.Read(r.Text, lines);
}

void TvrIEMatrix::TStore::Fill(TvrIEMObject& o, const TRec& r, size_t k,
                               const std::vector<std::unique_ptr<TvrIEMStyle>>& styles) const {
    o.StyleNo = r.StyleNo;
    o.CellStyle = r.StyleNo >= 0 ? styles[static_cast<size_t>(r.StyleNo)].get() : nullptr;
    o.Written = r.Written;
    o.HoldsText = r.Flags & fHoldsText;
    o.InHeader = r.Flags & fInHeader;
    o.InFooter = r.Flags & fInFooter;
    o.HtmlMarkup = r.Flags & fHtml;
    if (!o.Hyperlink.empty()) o.Hyperlink.clear();
    o.Bitmap = nullptr;
    o.MetaPicture = nullptr;
    if (r.Flags & fAside) {
        const TAside& a = Aside.at(static_cast<std::uint32_t>(k));
        o.Hyperlink = a.Hyperlink;
        o.Bitmap = a.Bitmap.get();
        o.MetaPicture = a.MetaPicture.get();
    }
    ReadPlace(r, o.Left, o.Top, o.Width, o.Height);
}

Integer TvrIEMatrix::RealCharset(const String& fontName, Integer charset) {
    if (charset != DEFAULT_CHARSET) return charset;
    for (const auto& [name, known] : FFontCharsets)
        if (name == fontName) return known;
    const Integer real = FontRealCharset(fontName);
    FFontCharsets.emplace_back(fontName, real);
    return real;
}

Integer TvrIEMatrix::AddStyle(std::unique_ptr<TvrIEMStyle> style) {
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (FStyles[i]->SameAs(*style)) return static_cast<Integer>(i);
    FStyles.push_back(std::move(style));
    return static_cast<Integer>(FStyles.size()) - 1;
}

Integer TvrIEMatrix::StyleWithFill(Integer styleNo, TColor fill) {
    const auto [known, fresh] = FFillStyles.try_emplace({styleNo, fill}, -1);
    if (!fresh && vrShortcutsOn()) return known->second;
    auto copy = std::make_unique<TvrIEMStyle>(*FStyles[static_cast<size_t>(styleNo)]);
    copy->Look.Fill = fill;
    known->second = AddStyle(std::move(copy));
    return known->second;
}

Integer TvrIEMatrix::StyleWithSides(Integer styleNo, TvrFrameTypes sides) {
    const int mask = (sides.Contains(ftLeft) ? 1 : 0) | (sides.Contains(ftRight) ? 2 : 0) |
                     (sides.Contains(ftTop) ? 4 : 0) | (sides.Contains(ftBottom) ? 8 : 0);
    const auto [known, fresh] = FSideStyles.try_emplace({styleNo, mask}, -1);
    if (!fresh && vrShortcutsOn()) return known->second;
    auto copy = std::make_unique<TvrIEMStyle>(*FStyles[static_cast<size_t>(styleNo)]);
    copy->Look.FrameSides = sides;
    known->second = AddStyle(std::move(copy));
    return known->second;
}

const TvrIEMatrix::TKind& TvrIEMatrix::KindOf(TvrReportComponent* view) {
    const std::type_info* type = &typeid(*view);
    const bool shortcuts = vrShortcutsOn();
    // Mostly the class of the object placed before.
    if (type == FLastKindType && shortcuts) return FLastKind;
    for (const auto& [known, kind] : FKinds)
        if (known == type && shortcuts) {
            FLastKindType = type;
            FLastKind = kind;
            return kind;
        }
    TKind kind;
    kind.View = dynamic_cast<TvrView*>(view) != nullptr;
    kind.Memo = dynamic_cast<TvrCustomMemoView*>(view) != nullptr;
    kind.Line = dynamic_cast<TvrCustomLineView*>(view) != nullptr;
    kind.Shape = dynamic_cast<TvrShapeView*>(view) != nullptr;
    if (!shortcuts) {
        FLastKindType = nullptr;
        FLastKind = kind;
        return FLastKind;
    }
    FKinds.emplace_back(type, kind);
    FLastKindType = type;
    FLastKind = kind;
    return FKinds.back().second;
}

TvrIEMatrix::TvrIEMatrix() : FStore(std::make_unique<TStore>()), FBuiltObject(std::make_unique<TvrIEMObject>()) {
    vrLoadExportStrings();
}

[[gnu::always_inline]] inline TvrIEMObject& TvrIEMatrix::NewBuilt() {
    RenewRecord(*FBuiltObject);
    FBuiltBitmap.reset();
    FBuiltMeta.reset();
    return *FBuiltObject;
}

[[gnu::always_inline]] inline TvrIEMObject& TvrIEMatrix::NewBuiltToPlace() {
    RenewRecordButPlace(*FBuiltObject);
    FBuiltBitmap.reset();
    FBuiltMeta.reset();
    return *FBuiltObject;
}

[[gnu::always_inline]] inline size_t TvrIEMatrix::StoreBuiltInline(const Integer* placement,
                                                                    const TWideStrings* lines, bool ofPage) {
    const TvrIEMObject& o = *FBuiltObject;
    TStore& st = *FStore;
    const size_t k = st.Recs.Size();
    TStore::TRec& r = st.Recs.Add();
    if (!lines) r.Text = st.Texts.Keep(o.Lines);
    else r.Text = ofPage ? st.Texts.KeepAt(k - FPageFirst, *lines) : st.Texts.Keep(*lines);
    if (placement) {
        r.X = st.Xs.Own(o.Left, o.Width, placement[0], placement[2]);
        r.Y = st.Ys.Own(o.Top, o.Height, placement[1], placement[3]);
    } else {
        // Mostly the column of the object at the same position on the page before; objects of a
        // row share their top and height instead.
        r.X = ofPage ? st.Xs.SharedAt(k - FPageFirst, o.Left, o.Width) : st.Xs.Shared(o.Left, o.Width);
        r.Y = st.Ys.Shared(o.Top, o.Height);
    }
    r.Written = 0;
    r.StyleNo = o.StyleNo;
    std::uint32_t flags = (o.HoldsText ? TStore::fHoldsText : 0) | (o.InHeader ? TStore::fInHeader : 0) |
                          (o.InFooter ? TStore::fInFooter : 0) | (o.HtmlMarkup ? TStore::fHtml : 0);
    const bool longText = r.Text == 0 && (lines ? lines->Count() : o.Lines.Count()) > 0;
    if (longText || !o.Hyperlink.empty() || FBuiltBitmap || FBuiltMeta) {
        flags |= TStore::fAside;
        TStore::TAside& a = st.Aside[static_cast<std::uint32_t>(k)];
        a.Hyperlink = o.Hyperlink;
        a.Bitmap = std::move(FBuiltBitmap);
        a.MetaPicture = std::move(FBuiltMeta);
        if (longText) {
            a.Lines = std::make_unique<TvrIEMLines>();
            if (lines) a.Lines->Assign(*lines);
            else a.Lines->Assign(o.Lines);
        }
    }
    r.Flags = flags;
    ++FObjectCount;
    return k;
}

size_t TvrIEMatrix::StoreBuilt(const Integer* placement, const TWideStrings* lines, bool ofPage) {
    return StoreBuiltInline(placement, lines, ofPage);
}

TvrIEMObject* TvrIEMatrix::Made(Integer index) const {
    if (FCache.empty()) FCache.resize(CacheSize);
    TCacheSlot& slot = FCache[static_cast<size_t>(index) % CacheSize];
    TStore& st = *FStore;
    if (slot.Index >= 0) {
        st.Recs[Stored(slot.Index)].Written = slot.Object->Written;
    } else {
        FCacheTaken.push_back(static_cast<std::uint16_t>(&slot - FCache.data()));
        if (!slot.Object) slot.Object = std::make_unique<TvrIEMObject>();
    }
    slot.Index = index;
    const size_t k = Stored(index);
    const TStore::TRec& r = st.Recs[k];
    TvrIEMObject& o = *slot.Object;
    st.ReadLines(r, k, o.Lines);
    st.Fill(o, r, k, FStyles);
    return &o;
}

void TvrIEMatrix::ForgetRecords() {
    for (const std::uint16_t k : FCacheTaken) {
        TCacheSlot& slot = FCache[k];
        FStore->Recs[Stored(slot.Index)].Written = slot.Object->Written;
        slot.Index = -1;
    }
    FCacheTaken.clear();
}

TvrIEMStyle* TvrIEMatrix::ObjectStyle(Integer index, bool& holdsText, bool& htmlMarkup) const {
    if (index < 0 || index >= ObjectCount()) {
        holdsText = htmlMarkup = false;
        return nullptr;
    }
    const TStore::TRec& r = FStore->Recs[Stored(index)];
    holdsText = r.Flags & TStore::fHoldsText;
    htmlMarkup = r.Flags & TStore::fHtml;
    return r.StyleNo >= 0 ? FStyles[static_cast<size_t>(r.StyleNo)].get() : nullptr;
}

// The record handed out for an object holds its Written until the record is made again for
// another index (Made and ForgetRecords write it back): while it is out, it is the one to read
// and set.
Integer TvrIEMatrix::ObjectWritten(Integer index) const {
    if (index < 0 || index >= FObjectCount) return 0;
    if (!FCache.empty()) {
        const TCacheSlot& slot = FCache[static_cast<size_t>(index) % CacheSize];
        if (slot.Index == index) return slot.Object->Written;
    }
    return FStore->Recs[Stored(index)].Written;
}

void TvrIEMatrix::SetObjectWritten(Integer index, Integer value) {
    if (index < 0 || index >= FObjectCount) return;
    if (!FCache.empty()) {
        TCacheSlot& slot = FCache[static_cast<size_t>(index) % CacheSize];
        if (slot.Index == index) {
            slot.Object->Written = value;
            return;
        }
    }
    FStore->Recs[Stored(index)].Written = value;
}

// (Flattened: the look-up of ObjectLineChars is inlined, the decoding of a line is not.)
[[gnu::flatten]] const WideString* TvrIEMatrix::ObjectLine(Integer index, Integer& styleNo) const {
    const unsigned char* chars = nullptr;
    size_t length = 0;
    bool narrow = false;
    if (!ObjectLineChars(index, chars, length, narrow, styleNo)) return nullptr;
    return &DecodedLine(chars, length, narrow);
}

[[gnu::noinline]] const WideString& TvrIEMatrix::DecodedLine(const unsigned char* chars, size_t length,
                                                            bool narrow) const {
    if (chars != FReadFrom) {
        vrIEMStore::TTexts::Widen(chars, length, narrow, FReadLine);
        FReadFrom = chars;
    }
    return FReadLine;
}

void TvrIEMatrix::ObjectBand(Integer index, bool& inHeader, bool& inFooter) const {
    if (index < 0 || index >= FObjectCount) {
        inHeader = inFooter = false;
        return;
    }
    const std::uint32_t flags = FStore->Recs[Stored(index)].Flags;
    inHeader = flags & TStore::fInHeader;
    inFooter = flags & TStore::fInFooter;
}

TvrIEMatrix::~TvrIEMatrix() {
    Clear();
}

void TvrIEMatrix::Clear() {
    ForgetRecords();
    FStore->Clear();
    FReadFrom = nullptr; // the texts' bytes may be written over from now on
    FObjectCount = 0;
    FBackdropAt = -1;
    FPageFirst = 0;
    // The looks kept by place stay: the styles they name are of the round before now.
    FRoundBefore.assign(FStyles.size(), -1);
    if (++FStyleRound == 0) {
        std::fill(FPlacedLooks.begin(), FPlacedLooks.end(), TPlacedLook{});
        FStyleRound = 1;
    }
    FStyles.clear();
    FLastLookStyle = -1;
    FColumnEdges.clear();
    FRowEdges.clear();
    FColumnAdder.Assign(FColumnEdges);
    FRowAdder.Assign(FRowEdges);
    FPages.clear();
    FFillStyles.clear();
    FSideStyles.clear();
    FCells.clear();
    PageOffsetY = 0;
}

// The resolution a style's font is made with.
static int StyleFontPpi() {
    static const TFont fresh;
    return fresh.PixelsPerInch();
}

std::unique_ptr<TvrIEMStyle> TvrIEMatrix::StyleOf(const TvrTextLook& look, bool text, bool dotMatrixSize) {
    auto style = std::make_unique<TvrIEMStyle>();
    TvrTextLook& s = style->Look;
    s = look;
    // The style's font takes the height at its own resolution, and goes through the point size at
    // another (as a font is assigned); DotMatrixFonts then sets 9 points.
    const int ppi = StyleFontPpi();
    if (DotMatrixFonts && dotMatrixSize)
        style->FontHeight = -MulDiv(9, ppi, 72);
    else
        style->FontHeight = look.FontPpi == ppi ? look.FontHeight : -MulDiv(-MulDiv(look.FontHeight, 72, look.FontPpi), ppi, 72);
    s.FontHeight = MulDiv(style->FontHeight, 72, ppi);
    s.FontPpi = 72;
    s.FontCharset = text ? static_cast<TFontCharset>(RealCharset(look.FontName, look.FontCharset)) : 0;
    s.FontPitch = fpDefault;
    s.FontOrientation = 0;
    s.FrameWidth = static_cast<float>(look.FrameWidth);
    s.DropShadow = false;
    s.ShadowWidth = 0;
    s.AllowHTMLTags = s.UseDefaultCharset = false;
    return style;
}

Integer TvrIEMatrix::BuildStyle(TvrReportComponent* view, TvrView* v, TvrCustomMemoView* memo,
                                TvrCustomLineView* line) {
    if (memo) {
        const TvrTextLook look = memo->Look();
        // Mostly the look of the text object before.
        if (FLastLookStyle >= 0 && look == FLastLook && FLastLookDotMatrix == DotMatrixFonts && vrShortcutsOn()) {
            if constexpr (vrChecking) vrCheck(StyleOf(look, true)->SameAs(*FStyles[static_cast<size_t>(FLastLookStyle)]), "the look of the text object before");
            return FLastLookStyle;
        }
        FLastLookStyle = AddStyle(StyleOf(look, true));
        FLastLook = look;
        FLastLookDotMatrix = DotMatrixFonts;
        return FLastLookStyle;
    }
    TvrTextLook look;
    const TvrFrame* frame = v ? v->Frame() : nullptr;
    if (frame) {
        look.FrameWidth = frame->Width();
        look.FrameColor = frame->Color();
        look.FrameStyle = frame->Style();
    }
    if (line && !line->Diagonal && (line->Width() == 0 || line->Height() == 0)) {
        TFont font;
        font.SetName("Arial");
        font.SetSize(1);
        vrSetLookFont(look, font);
        look.Fill = line->Color();
        look.FrameSides = line->Width() == 0 ? TvrFrameTypes{ftLeft} : TvrFrameTypes{ftTop};
    } else {
        vrSetLookFont(look, *view->Font());
        if (v) look.Fill = v->Color();
        if (frame && !line) look.FrameSides = frame->Typ();
    }
    return AddStyle(StyleOf(look, false));
}

void TvrIEMatrix::TEdgeAdder::Assign(const std::vector<Extended>& edges) {
    for (TPair& pair : Pairs) pair.FirstAt = pair.SecondAt = 0;
    Highest = -std::numeric_limits<Extended>::infinity();
    for (const Extended& e : edges)
        if (e > Highest) Highest = e;
}

size_t TvrIEMatrix::AddPlainEdge(std::vector<Extended>& edges, const Extended& value) {
    const size_t n = edges.size();
    for (size_t i = n; i > SearchedFrom(n); --i)
        if (edges[i - 1] == value) return i - 1;
    edges.push_back(value);
    return n;
}

size_t TvrIEMatrix::AddEdge(std::vector<Extended>& edges, const Extended& value) {
    if (!vrShortcutsOn()) return AddPlainEdge(edges, value);
    // Above every edge (a new row of a page below the others): none can be equal, so none is
    // looked at.
    TEdgeAdder& adder = &edges == &FColumnEdges ? FColumnAdder : FRowAdder;
    if (!(value > adder.Highest)) return AddPlainEdge(edges, value);
    adder.Highest = value;
    edges.push_back(value);
    return edges.size() - 1;
}

[[gnu::always_inline]] inline void TvrIEMatrix::AddEdges(std::vector<Extended>& edges, const Extended& first,
                                                          const Extended& second) {
    // The two values of an object met lately (the objects of a row share their top and bottom,
    // the columns of a page repeat their left and right) are equal to the edges found for them
    // then while those are still among the last 100. Only values that equal themselves are kept
    // (normal numbers and zeros): equal bytes then tell an equal value.
    TEdgeAdder& adder = &edges == &FColumnEdges ? FColumnAdder : FRowAdder;
    const TvrExtendedBits firstBits(first), secondBits(second);
    TEdgeAdder::TPair& pair = adder.Pairs[TEdgeAdder::PairSlot(firstBits, secondBits)];
    const size_t from = SearchedFrom(edges.size());
    if (pair.FirstAt > from && pair.SecondAt > from && pair.First == firstBits && pair.Second == secondBits &&
        vrShortcutsOn()) {
        if constexpr (vrChecking)
            vrCheck(edges[pair.FirstAt - 1] == first && edges[pair.SecondAt - 1] == second, "the edges of an object met lately");
        return;
    }
    size_t firstAt, secondAt;
    // The first object of a row below the others: its top the edge added last (the bottom of the
    // row before), its bottom above every edge.
    if (const size_t n = edges.size(); n > 0 && firstBits.Normal() && firstBits == TvrExtendedBits(edges[n - 1]) &&
                                       second > adder.Highest && vrShortcutsOn()) {
        firstAt = n - 1;
        adder.Highest = second;
        edges.push_back(second);
        secondAt = n;
    } else {
        firstAt = AddEdge(edges, first);
        secondAt = AddEdge(edges, second);
    }
    if (TEdgeAdder::EqualsItself(firstBits) && TEdgeAdder::EqualsItself(secondBits))
        pair = {firstBits, secondBits, firstAt + 1, secondAt + 1};
}

void TvrIEMatrix::AddShadow(TvrCustomMemoView* memo) {
    TvrFrame* frame = memo->Frame();
    const Extended sw = frame->ShadowWidth(), w = memo->Width(), h = memo->Height();
    {
        memo->SetWidth(w - sw);
        memo->SetHeight(h - sw);
        frame->SetDropShadow(false);
        const TScopeExit restore([&] {
            memo->SetWidth(w);
            memo->SetHeight(h);
            frame->SetDropShadow(true);
        });
        AddObject(memo);
    }
    TvrMemoView shadow(nullptr);
    shadow.SetName("Shadow");
    shadow.Font()->SetSize(1);
    shadow.SetColor(frame->ShadowColor());
    const Extended l = memo->AbsLeft(), t = memo->AbsTop();
    shadow.SetBounds(l + w - sw, t + sw, sw, h - sw);
    AddObject(&shadow);
    shadow.SetBounds(l + sw, t + h - sw, w - sw, sw);
    AddObject(&shadow);
}

void TvrIEMatrix::AddRectangle(TvrShapeView* shape) {
    const Extended l = shape->AbsLeft(), t = shape->AbsTop(), w = shape->Width(), h = shape->Height();
    if (shape->Color() == clTransparent) {
        TvrLineView line(nullptr);
        line.SetName("Line");
        line.SetFrame(shape->Frame());
        const Extended edges[4][4] = {{l, t, w, 0}, {l, t, 0, h}, {l, t + h, w, 0}, {l + w, t, 0, h}};
        for (const auto& e : edges) {
            line.SetBounds(e[0], e[1], e[2], e[3]);
            AddObject(&line);
        }
        return;
    }
    TvrMemoView rect(nullptr);
    rect.SetName("Rect");
    rect.SetFrame(shape->Frame());
    rect.Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    rect.SetColor(shape->Color());
    rect.Font()->SetSize(1);
    rect.SetBounds(l, t, w, h);
    AddObject(&rect);
}

void TvrIEMatrix::DrawPicture(TvrReportComponent* view, TvrIEMObject& obj) {
    obj.HoldsText = false;
    auto* v = dynamic_cast<TvrView*>(view);
    TvrFrame* frame = v ? v->Frame() : nullptr;
    const auto* line = dynamic_cast<TvrCustomLineView*>(view);
    const bool diagonal = line && line->Diagonal;
    const Extended savedWidth = frame ? frame->Width() : 0;
    const bool thin = frame && !frame->Typ().Empty() && savedWidth > 0 && !diagonal;
    if (thin) frame->SetWidth(0);
    const TScopeExit restore([&] {
        if (thin) frame->SetWidth(savedWidth);
    });
    const TvrFloatRect r = view->GetRealBounds();
    Extended dx = r.Right - r.Left, dy = r.Bottom - r.Top;
    const Extended absLeft = view->AbsLeft(), absTop = view->AbsTop();
    if (dx != view->Width() && r.Left != absLeft)
        obj.Left -= r.Right != absLeft + view->Width() ? (dx - view->Width()) / 2 : dx - view->Width();
    if (dy != view->Height() && r.Top != absTop)
        obj.Top -= r.Bottom != absTop + view->Height() ? (dy - view->Height()) / 2 : dy - view->Height();
    if (std::lround(static_cast<double>(dx)) == 0) dx = 1;
    if (std::lround(static_cast<double>(dy)) == 0) dy = 1;
    if (dx < 0) {
        dx = -dx;
        obj.Left -= dx;
    }
    if (dy < 0) {
        dy = -dy;
        obj.Top -= dy;
    }
    obj.Width = dx;
    obj.Height = dy;
    const int w = static_cast<int>(std::lround(static_cast<double>(dx)));
    const int h = static_cast<int>(std::lround(static_cast<double>(dy)));
    if (MetafilePictures) {
        FBuiltMeta = std::make_unique<TMetafile>();
        obj.MetaPicture = FBuiltMeta.get();
        obj.MetaPicture->SetWidth(w);
        obj.MetaPicture->SetHeight(h);
        TMetafileCanvas canvas(obj.MetaPicture);
        view->Draw(&canvas, 1, 1, -r.Left, -r.Top);
        return;
    }
    FBuiltBitmap = std::make_unique<TBitmap>(w + 1, h + 1, pf24bit);
    obj.Bitmap = FBuiltBitmap.get();
    TCanvas* canvas = obj.Bitmap->Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, w + 1, h + 1));
    view->Draw(canvas, 1, 1, -r.Left, -r.Top);
}

TvrIEMatrix::TLookDecides TvrIEMatrix::LookDecides(const TvrView* v, const TvrCustomMemoView* memo) {
    TLookDecides d;
    d.Link = v && !v->URL().empty();
    if (memo) {
        d.Pattern = memo->BrushStyle() > bsClear;
        d.Rotated = memo->Rotation() != 0;
        d.HtmlTags = memo->AllowHTMLTags();
        d.Oem = memo->Font()->Charset() == OEM_CHARSET;
    }
    return d;
}

Integer TvrIEMatrix::PlacedStyle(TPlacedLook& placed, TvrCustomMemoView* memo) {
    // An object that took style s of the round before takes what the first such object took in
    // this round: the objects of a style all build styles equal to it (each value equal, as the
    // style's own values are: a style kept for a look equals itself), and so build styles equal to
    // each other, and no two styles of a round are equal.
    const bool before =
        placed.StyleRound + 1 == FStyleRound && static_cast<size_t>(placed.StyleNo) < FRoundBefore.size();
    Integer styleNo = before ? FRoundBefore[static_cast<size_t>(placed.StyleNo)] : -1;
    if (styleNo < 0) {
        styleNo = BuildStyle(memo, memo, memo, nullptr);
        if (before) FRoundBefore[static_cast<size_t>(placed.StyleNo)] = styleNo;
    }
    placed.StyleRound = FStyleRound;
    placed.StyleNo = styleNo;
    return styleNo;
}

void TvrIEMatrix::AddObject(TvrReportComponent* view) {
    if (!view) return;
    // The text object placed here on the page before, its look unchanged since (its text may
    // differ): its look is not read again.
    const size_t position = FStore->Recs.Size() - FPageFirst;
    TPlacedLook* placed = position < FPlacedLooks.size() ? &FPlacedLooks[position] : nullptr;
    const UInt64 lookStamp = view->LookStamp();
    const bool shortcuts = vrShortcutsOn();
    const bool knownLook = shortcuts && placed && placed->View == view && placed->Stamp == lookStamp &&
                           placed->DotMatrixFonts == DotMatrixFonts;
    bool background = false;
    TvrCustomMemoView* memo;
    TvrView* v;
    TvrCustomLineView* line;
    if (knownLook) {
        // Only a text object (not the page's background, without a drop shadow) keeps its look.
        memo = static_cast<TvrCustomMemoView*>(view);
        v = memo;
        line = nullptr;
    } else {
        background = vrPageBackgroundName(view->Name());
        if (background && !PageBackground) return;
        // Mostly the class of the object placed before, told here without the call.
        const TKind kind = shortcuts && &typeid(*view) == FLastKindType ? FLastKind : KindOf(view);
        memo = kind.Memo ? static_cast<TvrCustomMemoView*>(view) : nullptr;
        if (memo && memo->Frame()->DropShadow()) {
            AddShadow(memo);
            return;
        }
        if (auto* shape = kind.Shape ? static_cast<TvrShapeView*>(view) : nullptr;
            shape && shape->Shape == skRectangle) {
            AddRectangle(shape);
            return;
        }
        v = kind.View ? static_cast<TvrView*>(view) : nullptr;
        line = kind.Line ? static_cast<TvrCustomLineView*>(view) : nullptr;
    }
    TvrIEMObject* obj = &NewBuiltToPlace();
    // The place comes first and goes into the record (the far edges into `ends`) at once, to be
    // read back only after the style and the text: an x87 value read right after it was stored
    // waits for the store to reach memory, and calls in between keep no x87 value in a register.
    const bool straightLine = line && !line->Diagonal && (line->Width() == 0 || line->Height() == 0);
    Extended ends[2]; // right, bottom
    Extended absLeft, absTop; // kept for the text's wrapping
    view->AbsPosition(absLeft, absTop);
    {
        Extended l = absLeft < 0 ? 0 : absLeft;
        Extended t = absTop < 0 ? PageOffsetY : absTop + PageOffsetY;
        Extended w = view->Width();
        Extended h = view->Height();
        if (straightLine) {
            if (w < 0) {
                l += w;
                w = -w;
            }
            if (h < 0) {
                t += h;
                h = -h;
            }
            if (w == 0) w = 1;
            if (h == 0) h = 1;
        }
        obj->Left = l;
        obj->Top = t;
        obj->Width = w;
        obj->Height = h;
        ends[0] = l + w;
        ends[1] = t + h;
    }
    TLookDecides decides;
    if (knownLook) {
        obj->StyleNo = placed->StyleRound == FStyleRound ? placed->StyleNo : PlacedStyle(*placed, memo);
        decides = placed->Decides;
        if constexpr (vrChecking) {
            vrCheck(StyleOf(memo->Look(), true)->SameAs(*FStyles[static_cast<size_t>(obj->StyleNo)]),
                    "the style of a text object placed at the same place of the page before");
            vrCheck(decides == LookDecides(v, memo), "what the look of a text object placed before decides");
        }
    } else {
        obj->StyleNo = BuildStyle(view, v, memo, line);
        decides = LookDecides(v, memo);
        // Kept for the same object at this place of the next page; a style that does not equal
        // itself (a value that is not a number) is built anew for every object, and is not kept.
        const TvrIEMStyle& style = *FStyles[static_cast<size_t>(obj->StyleNo)];
        if (memo && shortcuts && !background && position < MostPlacedLooks && style.SameAs(style)) {
            if (position >= FPlacedLooks.size())
                FPlacedLooks.resize(std::min(MostPlacedLooks, std::max(position + 1, 2 * FPlacedLooks.size())));
            FPlacedLooks[position] = {view, lookStamp, FStyleRound, obj->StyleNo, DotMatrixFonts, decides};
        }
    }
    obj->CellStyle = FStyles[static_cast<size_t>(obj->StyleNo)].get();
    // (The record's link is empty when made: an object without one leaves it.)
    if (decides.Link) obj->Hyperlink = v->URL();
    if (OwnerReport && !obj->Hyperlink.empty() && obj->Hyperlink[0] == '#') {
        auto* pages = dynamic_cast<TvrPreviewPages*>(OwnerReport->PreparedPages());
        const Integer page = pages ? pages->GetAnchorPage(obj->Hyperlink.substr(1)) : 1;
        obj->Hyperlink = "@" + IntToStr(page);
    }

    const bool textObject = memo && !(PatternAsPicture && decides.Pattern) && !(RotatedAsPicture && decides.Rotated);
    // The text's lines, stored straight from where they are (obj->Lines only when changed here).
    const TWideStrings* text = nullptr;
    if (textObject) {
        const bool htmlTags = decides.HtmlTags;
        if (WrapLines || (StripHtmlTags && htmlTags)) {
            text = &memo->WrappedTextAt(FWrappedLines, absLeft, absTop);
        } else {
            text = memo->Memo(); // the text as it is (GetWrappedText unwrapped)
        }
        if (!StripHtmlTags) obj->HtmlMarkup = htmlTags;
        if (decides.Oem) {
            obj->Lines.Assign(*text);
            text = nullptr;
            for (Integer i = 0; i < obj->Lines.Count(); ++i) {
                const AnsiString oem = WideToAnsiByCharset(obj->Lines.StringRef(i), OEM_CHARSET, 0);
                obj->Lines.SetStrings(i, AnsiToWideByCharset(OemToAnsiText(oem), DEFAULT_CHARSET, 0));
            }
        }
        obj->HoldsText = true;
    } else if (!straightLine && TakePictures && (!background || PageBackgroundPicture)) {
        DrawPicture(view, *obj);
        ends[0] = obj->Left + obj->Width;
        ends[1] = obj->Top + obj->Height;
    }

    if ((FHeaderBand || FFooterBand) && view->Parent()) {
        obj->InHeader = view->Parent() == reinterpret_cast<TvrComponent*>(FHeaderBand);
        obj->InFooter = view->Parent() == reinterpret_cast<TvrComponent*>(FFooterBand);
    }
    const Extended &l = obj->Left, &t = obj->Top;
    AddEdges(FRowEdges, t, ends[1]);
    AddEdges(FColumnEdges, l, ends[0]);
    // (As std::max: a NaN keeps the value before.)
    if (MaxBottom < ends[1]) MaxBottom = ends[1];
    if (t < LeastTop) LeastTop = t;
    if (MaxRight < ends[0]) MaxRight = ends[0];
    if (l < LeastLeft) LeastLeft = l;
    if (l < ContentLeft || ContentLeft == 0) ContentLeft = l;
    StoreBuiltInline(nullptr, text, shortcuts);
}

Integer TvrIEMatrix::AddPage(TPrinterOrientation orientation, bool mirrorMargins, Integer pageIndex,
                             Extended bottom, Extended right, Extended top, Extended left, Extended height,
                             Extended width) {
    PageOffsetY = MaxBottom;
    FPageFirst = FStore->Recs.Size();
    auto page = std::make_unique<TvrIEMPage>();
    page->BottomY = MaxBottom;
    page->Orientation = orientation;
    page->Width = width;
    page->Height = height;
    page->TopMargin = top;
    page->BottomMargin = bottom;
    page->Mirrored = mirrorMargins && (pageIndex + 1) % 2 == 0;
    page->LeftMargin = page->Mirrored ? right : left;
    page->RightMargin = page->Mirrored ? left : right;
    FPages.push_back(std::move(page));
    return static_cast<Integer>(FPages.size()) - 1;
}

// --- Prepare -------------------------------------------------------------------------------------

void TvrIEMatrix::Step() {
    if (FProgress) FProgress->StepProgress();
}

namespace {

// The edges in ascending order, as std::sort gives them; edges each below the next (pages placed
// from the top down add their rows' edges so) are left as they are.
void SortEdges(std::vector<Extended>& edges) {
    if (std::adjacent_find(edges.begin(), edges.end(), [](const Extended& a, const Extended& b) { return !(a < b); }) !=
        edges.end())
        std::sort(edges.begin(), edges.end());
}

} // namespace

void TvrIEMatrix::MergeEdges(std::vector<Extended>& edges, Extended limit) {
    SortEdges(edges);
    // Of two edges closer than the tolerance the later one survives. (In place: an edge is moved
    // down only after its comparison with the next one.)
    size_t kept = 0;
    for (size_t i = 0; i < edges.size(); ++i)
        if (i + 1 >= edges.size() || edges[i + 1] - edges[i] >= MergeTolerance) edges[kept++] = edges[i];
    edges.resize(kept);
    TEdgeAdder& adder = &edges == &FColumnEdges ? FColumnAdder : FRowAdder;
    adder.Assign(edges);
    if (limit <= 0) return;
    bool added = false;
    const size_t n = edges.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Extended a = edges[i], b = edges[i + 1];
        if (b - a <= limit) continue;
        const auto parts = static_cast<long long>(std::trunc((b - a) / limit));
        for (long long k = 1; k <= parts; ++k) {
            AddEdge(edges, a + static_cast<Extended>(k) * limit);
            added = true;
        }
    }
    if (added) {
        SortEdges(edges);
        adder.Assign(edges);
    }
}

namespace {

// Where the last search began and ended: objects come row by row, so the next object usually
// begins at the same edge as the last or at the edge where the last one ended.
struct TSpanHint {
    size_t Start = 0, End = 0;
};

// Index of the first edge not below value and the number of edges after it up to and including
// the first edge at or beyond value + size; false when no edge lies at or beyond value. The edges
// the hint names are tried first, the one where the last search ended before the one where it
// began (places come mostly row after row): each is taken only when it is the first not below
// value.
// (Inline: it is called once a place.)
[[gnu::always_inline]] inline bool FindSpan(const std::vector<Extended>& edges, const Extended& value,
                                            const Extended& size, Integer& index, Integer& span, TSpanHint& hint) {
    const size_t n = edges.size();
    const auto first = [&](size_t h) { return h < n && edges[h] >= value && (h == 0 || edges[h - 1] < value); };
    size_t at;
    if (first(hint.End))
        at = hint.End;
    else if (first(hint.Start))
        at = hint.Start;
    else
        at = static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), value) - edges.begin());
    if (at == n) return false;
    index = static_cast<Integer>(at);
    span = 0;
    if (size > 0) {
        const Extended end = value + size;
        for (size_t k = at + 1; k < n; ++k) {
            ++span;
            if (edges[k] >= end) break;
        }
    }
    hint.Start = at;
    hint.End = at + static_cast<size_t>(span);
    return true;
}

} // namespace

bool TvrIEMatrix::SpansAndCells() {
    // Each place's cells first (an object's cells depend on its places alone), then the objects
    // paint their cells in turn (painting reads only the objects before).
    const Integer columnCount = ColumnCount, rowCount = RowCount;
    bool overlaps = false;
    const bool shortcuts = vrShortcutsOn();
    // The cells of each place go to the list by place index beside the places (the objects of a
    // report share a few thousand places).
    using TCovered = vrIEMStore::TCovered;
    // Each place's cells in turn to `put`.
    const auto settle = [&](const TStore::TPlaces& places, const std::vector<Extended>& edges, auto&& put) {
        TSpanHint hint;
        // A size shared with the place before is there already (places of a page share a few).
        Extended size = 0;
        std::uint16_t sizeNo = TStore::TPlaces::SizesKept;
        for (size_t k = 0; k < places.Size(); ++k) {
            const TStore::TPlace& p = places[k];
            const Extended value = p.Value.Get();
            if (p.SizeNo != sizeNo || sizeNo == TStore::TPlaces::SizesKept) {
                size = places.SizeBytes(p, k).Get();
                sizeNo = p.SizeNo;
            }
            Integer index = 0, span = 1;
            if (!shortcuts) hint = TSpanHint{SIZE_MAX, SIZE_MAX};
            FindSpan(edges, value, size, index, span, hint);
            put(k, TCovered{index, span});
        }
    };
    // The list of the places' cells, one for each place (none given any longer), and a `put`
    // writing into it.
    const auto listOf = [](TStore::TPlaces& places) {
        places.Found.resize(places.Size());
        places.Given.Clear();
        return places.Found.data();
    };
    const auto into = [](TCovered* list) { return [list](size_t k, const TCovered& c) { list[k] = c; }; };
    TStore& st = *FStore;
    const size_t cellCount = static_cast<size_t>(columnCount) * static_cast<size_t>(rowCount);
    settle(st.Xs, FColumnEdges, into(listOf(st.Xs)));
    settle(st.Ys, FRowEdges, into(listOf(st.Ys)));
    // The objects a later one was painted over (by index, a bit each).
    std::vector<unsigned char>& cutList = FUnsettled;
    cutList.assign((static_cast<size_t>(FObjectCount) + 7) / 8, 0);
    // On the plain road Fragments looks at every object (and at none of the pieces it adds).
    if (!shortcuts)
        for (Integer i = 0; i < FObjectCount; ++i) cutList[static_cast<size_t>(i) / 8] |= static_cast<unsigned char>(1u << (i % 8));
    FCells.assign(cellCount, -1);
    // Everything the painting reads and writes, as local values: the stores into the cells and
    // the cut marks would otherwise make the compiler load the lists' places again each object.
    Integer* const cells = FCells.data();
    const auto stride = static_cast<size_t>(columnCount);
    unsigned char* const cut = cutList.data();
    const TCovered* const xs = st.Xs.Found.data();
    const TCovered* const ys = st.Ys.Found.data();
    // Which styles have no fill (the styles the objects hold; StyleWithFill adds only styles
    // that the objects painted already take).
    std::vector<unsigned char> unfilled(FStyles.size());
    for (size_t k = 0; k < FStyles.size(); ++k) unfilled[k] = FStyles[k]->Look.Fill == clTransparent;
    const unsigned char* const clear = unfilled.data();
    const auto styleCount = static_cast<Integer>(unfilled.size());
    // An object without fill over another takes the other's fill, which depends on the two styles
    // alone: the answer for the pair met last is kept (neighbours over one fill share their
    // style), as is the style of the object met last under another (mostly the same one, the
    // backdrop or a band's fill; an object's style is settled once it was painted).
    Integer pairOwn = -1, pairUnder = -2, pairAnswer = -1;
    Integer lastUnder = -1, lastUnderStyle = -1;
    // (Apart from the painting, which it would crowd: most objects meet the pair met last.)
    const auto fillOver = [&](Integer no, Integer under) __attribute__((noinline)) {
        if (under != lastUnder || !shortcuts) {
            lastUnder = under;
            lastUnderStyle = st.Recs[Stored(under)].StyleNo;
        }
        if (no != pairOwn || lastUnderStyle != pairUnder || !shortcuts) {
            pairOwn = no;
            pairUnder = lastUnderStyle;
            pairAnswer = no;
            const TvrIEMStyle& own = *FStyles[static_cast<size_t>(no)];
            const TvrIEMStyle* s = lastUnderStyle >= 0 ? FStyles[static_cast<size_t>(lastUnderStyle)].get() : nullptr;
            if (s && s->Look.Fill != own.Look.Fill && s->Look.Fill != own.Look.FontColor) pairAnswer = StyleWithFill(no, s->Look.Fill);
        }
        return pairAnswer;
    };
    const auto paint = [&](TStore::TRec& rec, Integer i) __attribute__((always_inline)) {
        const TCovered x = xs[rec.X], y = ys[rec.Y];
        // The object's first cell, when it lies in the grid.
        Integer* const first =
            static_cast<std::uint32_t>(x.Index) < static_cast<std::uint32_t>(columnCount) &&
                    static_cast<std::uint32_t>(y.Index) < static_cast<std::uint32_t>(rowCount)
                ? cells + static_cast<size_t>(x.Index) + static_cast<size_t>(y.Index) * stride
                : nullptr;
        const Integer no = rec.StyleNo;
        if (first && no >= 0 && *first >= 0 &&
            (no < styleCount ? clear[no] != 0 : FStyles[static_cast<size_t>(no)]->Look.Fill == clTransparent)) {
            // The pair met last is the pair when the object under is the one met last (its
            // style is settled) and the object's style is the same.
            rec.StyleNo = shortcuts && *first == lastUnder && no == pairOwn ? pairAnswer : fillOver(no, *first);
        }
        // The cells of the grid the object covers: mostly one.
        if (first && x.Span == 1 && y.Span == 1) {
            const Integer under = *first;
            if (under >= 0) {
                overlaps = true;
                cut[static_cast<size_t>(under) / 8] |= static_cast<unsigned char>(1u << (under % 8));
            }
            *first = i;
            return;
        }
        const Integer r0 = std::max<Integer>(y.Index, 0), r1 = std::min<Integer>(y.Index + y.Span, rowCount);
        const Integer c0 = std::max<Integer>(x.Index, 0), c1 = std::min<Integer>(x.Index + x.Span, columnCount);
        // The first object (mostly the backdrop over everything) finds every cell empty.
        if (i == 0) {
            for (Integer r = r0; r < r1; ++r)
                std::fill(cells + static_cast<size_t>(r) * stride + c0, cells + static_cast<size_t>(r) * stride + c1, 0);
            return;
        }
        for (Integer r = r0; r < r1; ++r) {
            Integer* const line = cells + static_cast<size_t>(r) * stride;
            for (Integer c = c0; c < c1; ++c) {
                const Integer under = line[c];
                if (under >= 0) {
                    overlaps = true;
                    cut[static_cast<size_t>(under) / 8] |= static_cast<unsigned char>(1u << (under % 8));
                }
                line[c] = i;
            }
        }
    };
    // The objects in turn, their records read from the store a block at a time: the backdrop,
    // stored last, is the first object, and the records before it are each one index later.
    using TRecs = TStore::TChunks<TStore::TRec>;
    const size_t count = st.Recs.Size();
    const size_t backdropAt = FBackdropAt >= 0 ? static_cast<size_t>(FBackdropAt) : count;
    const size_t later = FBackdropAt >= 0 ? 1 : 0;
    if (backdropAt < count) paint(st.Recs[backdropAt], 0);
    for (size_t from = 0; from < count; from += TRecs::Block) {
        TStore::TRec* const block = &st.Recs[from];
        const size_t to = std::min(count, from + TRecs::Block);
        for (size_t k = from; k < to; ++k) {
            if (k == backdropAt) continue;
            paint(block[k - from], static_cast<Integer>(k < backdropAt ? k + later : k));
        }
    }
    // Fragments looks only at the objects painted over: one nothing was painted over holds
    // either its whole rectangle of cells or, with a place beyond the grid's last edge, none.
    if (!overlaps && shortcuts) FUnsettled.clear();
    return overlaps;
}

void TvrIEMatrix::Fragments() {
    TStore& st = *FStore;
    const Integer columnCount = ColumnCount, rowCount = RowCount;
    Integer* const cells = FCells.data();
    const size_t stride = static_cast<size_t>(columnCount);
    // An object painted over whose cells turn out to be its whole rectangle is marked settled
    // here too; the pieces added lie past the list's end.
    unsigned char* const unsettled = FUnsettled.data();
    const size_t unsettledCount = FUnsettled.size() * 8;
    const auto isUnsettled = [unsettled, unsettledCount](Integer index) {
        const auto i = static_cast<std::uint32_t>(index);
        return i < unsettledCount && ((unsettled[i / 8] >> (i % 8)) & 1) != 0;
    };
    for (Integer row = 0; row < rowCount; ++row) {
        Integer* const line = cells + static_cast<size_t>(row) * stride;
        for (Integer col = 0; col < columnCount; ++col) {
            // The next cell of an object painted over (an empty cell's -1 lies past the list too).
            while (col < columnCount && !isUnsettled(line[col]))
                ++col;
            if (col == columnCount) break;
            const Integer index = line[col];
            const size_t k = Stored(index);
            Integer w = 0;
            while (col + w < columnCount && line[col + w] == index)
                ++w;
            // Down while the row below holds the object in the same w cells (past them it may too):
            // mostly one cell (a strip of the backdrop between columns of objects).
            Integer h = 1;
            if (w == 1) {
                for (const Integer* below = line + stride + col; row + h < rowCount && *below == index;
                     ++h, below += stride) {
                }
            } else {
                for (const Integer* below = line + stride; row + h < rowCount; ++h, below += stride) {
                    Integer run = 0;
                    while (run < w && below[col + run] == index)
                        ++run;
                    if (run < w) break;
                }
            }
            {
                const TStore::TRec& e = st.Recs[k];
                const vrIEMStore::TCovered x = st.Xs.CoveredOf(e.X), y = st.Ys.CoveredOf(e.Y);
                if (col == x.Index && row == y.Index && w == x.Span && h == y.Span) {
                    unsettled[static_cast<size_t>(index) / 8] &= static_cast<unsigned char>(~(1u << (index % 8)));
                    continue;
                }
            }
            // Partly covered: a fragment takes this rectangle.
            TStore::TRec& origin = st.Recs[k];
            const TStore::TPlace &ox = st.Xs[origin.X], &oy = st.Ys[origin.Y];
            const Extended oLeft = ox.Value.Get(), oWidth = st.Xs.SizeOf(origin.X), oTop = oy.Value.Get(),
                           oHeight = st.Ys.SizeOf(origin.Y);
            const TvrIEMStyle* originStyle =
                origin.StyleNo >= 0 ? FStyles[static_cast<size_t>(origin.StyleNo)].get() : nullptr;
            const bool originText = origin.Flags & TStore::fHoldsText;
            TvrIEMObject& frag = NewBuilt();
            frag.StyleNo = origin.StyleNo;
            frag.HoldsText = originText;
            frag.HtmlMarkup = origin.Flags & TStore::fHtml;
            frag.Left = FColumnEdges[static_cast<size_t>(col)];
            frag.Width = FColumnEdges[static_cast<size_t>(std::min(col + w, ColumnCount - 1))] - frag.Left;
            frag.Top = FRowEdges[static_cast<size_t>(row)];
            frag.Height = FRowEdges[static_cast<size_t>(std::min(row + h, RowCount - 1))] - frag.Top;
            if (oTop + oHeight - frag.Top > oHeight / 3 && oLeft + oWidth - frag.Left > oWidth / 3) {
                // The text and the picture go to the fragment.
                st.ReadLines(origin, k, frag.Lines);
                origin.Text = 0;
                origin.Flags = origin.Flags | TStore::fHoldsText;
                if (origin.Flags & TStore::fAside) {
                    TStore::TAside& a = st.Aside.at(static_cast<std::uint32_t>(k));
                    a.Lines.reset();
                    FBuiltBitmap = std::move(a.Bitmap);
                    frag.Bitmap = FBuiltBitmap.get();
                }
            }
            if (originStyle) {
                TvrFrameTypes sides;
                const TvrFrameTypes& typ = originStyle->Look.FrameSides;
                if (typ.Contains(ftLeft) && frag.Left == oLeft) sides.Include(ftLeft);
                if (typ.Contains(ftTop) && frag.Top == oTop) sides.Include(ftTop);
                if (typ.Contains(ftRight) && frag.Left + frag.Width == oLeft + oWidth) sides.Include(ftRight);
                if (typ.Contains(ftBottom) && frag.Top + frag.Height == oTop + oHeight) sides.Include(ftBottom);
                if (sides != typ) frag.StyleNo = StyleWithSides(origin.StyleNo, sides);
            }
            const Integer placement[4] = {col, row, w, h};
            StoreBuilt(placement);
            const Integer fragIndex = FObjectCount - 1;
            for (Integer r = 0; r < h; ++r)
                std::fill_n(line + static_cast<size_t>(r) * stride + col, w, fragIndex);
        }
    }
}

void TvrIEMatrix::MergeFrameLines() {
    // Without a framed style no cell has a side to drop.
    if (std::none_of(FStyles.begin(), FStyles.end(), [](const auto& s) { return !s->Look.FrameSides.Empty(); })) return;
    TStore& st = *FStore;
    const auto styleOf = [&](Integer index) -> const TvrIEMStyle* {
        const Integer no = st.Recs[Stored(index)].StyleNo;
        return no >= 0 ? FStyles[static_cast<size_t>(no)].get() : nullptr;
    };
    for (Integer row = 0; row < RowCount; ++row)
        for (Integer col = 0; col < ColumnCount; ++col) {
            const Integer index = Cell(col, row);
            if (index < 0) continue;
            const TvrIEMStyle* own = styleOf(index);
            if (!own) continue;
            TvrFrameTypes sides = own->Look.FrameSides;
            const auto sameLine = [&](Integer other, TvrFrameType side) {
                if (other < 0 || other == index) return false;
                const TvrIEMStyle* s = styleOf(other);
                return s && s->Look.FrameSides.Contains(side) && s->Look.FrameWidth == own->Look.FrameWidth &&
                       s->Look.FrameColor == own->Look.FrameColor;
            };
            if (sides.Contains(ftTop) && row > 0 && sameLine(Cell(col, row - 1), ftBottom)) sides.Exclude(ftTop);
            if (sides.Contains(ftLeft) && col > 0 && sameLine(Cell(col - 1, row), ftRight)) sides.Exclude(ftLeft);
            if (sides != own->Look.FrameSides) {
                TStore::TRec& rec = st.Recs[Stored(index)];
                rec.StyleNo = StyleWithSides(rec.StyleNo, sides);
            }
        }
}

void TvrIEMatrix::RemoveEmptyRows() {
    Integer i = 0;
    while (i < RowCount - 1) {
        bool covered = false;
        for (Integer c = 0; c < ColumnCount && !covered; ++c)
            covered = Cell(c, i) >= 0;
        if (covered) {
            ++i;
            continue;
        }
        const Extended height = FRowEdges[static_cast<size_t>(i) + 1] - FRowEdges[static_cast<size_t>(i)];
        for (size_t k = static_cast<size_t>(i) + 1; k < FRowEdges.size(); ++k)
            FRowEdges[k] -= height;
        // A page ends where its last row ends: the pages below move up with their rows.
        const Extended removedAt = FRowEdges[static_cast<size_t>(i)];
        for (auto& page : FPages)
            if (page->BottomY > removedAt) page->BottomY = std::max(removedAt, page->BottomY - height);
        FRowEdges.erase(FRowEdges.begin() + i);
        FCells.erase(FCells.begin() + static_cast<std::ptrdiff_t>(i) * ColumnCount,
                     FCells.begin() + static_cast<std::ptrdiff_t>(i + 1) * ColumnCount);
        --RowCount;
    }
}

void TvrIEMatrix::Prepare() {
    std::unique_ptr<TvrProgress> progress;
    if (ProgressWindow) {
        progress = std::make_unique<TvrProgress>(nullptr);
        progress->StartProgress(11, GetResources().GetString("ProgressWait"), true, false);
        FProgress = progress.get();
    }
    const TScopeExit forget([&] { FProgress = nullptr; });
    // Records handed out before are made again from the store (Prepare changes styles and texts).
    ForgetRecords();
    if (Backdrop) {
        // A new style's look (a fresh font, zeros elsewhere), white.
        TvrTextLook look;
        vrSetLookFont(look, TFont());
        look.Fill = clWhite;
        TvrIEMObject& obj = NewBuilt();
        obj.StyleNo = AddStyle(StyleOf(look, false, false));
        obj.Left = BackdropCropped ? LeastLeft : 0;
        obj.Top = BackdropCropped ? LeastTop : 0;
        obj.Width = MaxRight;
        obj.Height = MaxBottom;
        AddEdge(FColumnEdges, 0);
        AddEdge(FRowEdges, 0);
        AddEdge(FColumnEdges, obj.Left + obj.Width);
        AddEdge(FRowEdges, obj.Top + obj.Height);
        // The backdrop is the first object: the store keeps it last and maps the indexes.
        FBackdropAt = static_cast<Integer>(StoreBuilt());
    }
    Step();
    MergeEdges(FColumnEdges, MaxColumnWidth);
    Step();
    MergeEdges(FRowEdges, MaxRowHeight);
    Step();
    ColumnCount = static_cast<Integer>(FColumnEdges.size());
    RowCount = static_cast<Integer>(FRowEdges.size());
    const bool overlaps = SpansAndCells();
    Step();
    Step();
    // Where no entry was painted over another, each entry's cells are its rectangle whole (its
    // span ends before the last edge): no entry is cut into fragments.
    if (overlaps || !vrShortcutsOn()) Fragments();
    FUnsettled.clear();
    Step();
    if (MergeFrames) MergeFrameLines();
    Step();
    progress.reset();
    if (!KeepEmptyRows) RemoveEmptyRows();
}

// --- reading -------------------------------------------------------------------------------------

TvrIEMStyle* TvrIEMatrix::StyleByIndex(Integer index) const {
    if (index < 0 || index >= StyleCount()) return nullptr;
    return FStyles[static_cast<size_t>(index)].get();
}

Extended TvrIEMatrix::ColumnPos(Integer index) const {
    if (index < 0 || static_cast<size_t>(index) >= FColumnEdges.size()) return 0;
    return FColumnEdges[static_cast<size_t>(index)];
}

Extended TvrIEMatrix::RowPos(Integer index) const {
    if (index < 0 || static_cast<size_t>(index) >= FRowEdges.size()) return 0;
    return FRowEdges[static_cast<size_t>(index)];
}

TvrIEMPage* TvrIEMatrix::PageByIndex(Integer index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return FPages[static_cast<size_t>(index)].get();
}

Extended TvrIEMatrix::PageBottom(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->BottomY : 0;
}
Extended TvrIEMatrix::PageWidth(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->Width : 0;
}
Extended TvrIEMatrix::PageHeight(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->Height : 0;
}
Extended TvrIEMatrix::PageLeftMargin(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->LeftMargin : 0;
}
Extended TvrIEMatrix::PageTopMargin(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->TopMargin : 0;
}
Extended TvrIEMatrix::PageRightMargin(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->RightMargin : 0;
}
Extended TvrIEMatrix::PageBottomMargin(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->BottomMargin : 0;
}
TPrinterOrientation TvrIEMatrix::PageOrientation(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->Orientation : poPortrait;
}

std::unique_ptr<TvrIEMatrix> vrNewTextMatrix(Extended mergeTolerance, bool plainText) {
    auto m = std::make_unique<TvrIEMatrix>();
    m->PageBackground = false;
    m->PageBackgroundPicture = false;
    m->Backdrop = false;
    m->BackdropCropped = true;
    m->MergeTolerance = mergeTolerance;
    m->StripHtmlTags = plainText;
    m->TakePictures = false;
    m->WrapLines = plainText;
    m->ProgressWindow = false;
    m->MergeFrames = true;
    return m;
}
