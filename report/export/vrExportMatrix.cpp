// The export cell matrix: the matrix itself, and building it (placing objects, building their
// styles, adding their edges and keeping them in the store). Prepare is in
// vrExportMatrixPrepare.cpp, the store's reading and the readers in vrExportMatrixRead.cpp.
#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportMatrixWork.h"

#include "gui/Bitmap.h"
#include "gui/FontFamilies.h"
#include "gui/Geometry.h"
#include "gui/Metafile.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassLine.h"
#include "report/vrClassReport.h"
#include "report/vrShortcuts.h"
#include "report/vrPreviewPages.h"
#include "report/vrRounding.h"
#include "rtl/CodePage.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// --- TvrIEMatrix ---------------------------------------------------------------------------------

TvrIEMatrix::TvrIEMatrix() : FWork(std::make_unique<TvrIEMWork>(*this)) {
    vrLoadExportStrings();
}

TvrIEMatrix::~TvrIEMatrix() {
    Clear();
}

void TvrIEMatrix::AddObject(TvrReportComponent* view) {
    FWork->AddObject(view);
}

Integer TvrIEMatrix::AddPage(TPrinterOrientation orientation, bool mirrorMargins, Integer pageIndex,
                             Extended bottom, Extended right, Extended top, Extended left, Extended height,
                             Extended width) {
    return FWork->AddPage(orientation, mirrorMargins, pageIndex, bottom, right, top, left, height, width);
}

void TvrIEMatrix::Prepare() {
    FWork->Prepare();
}

bool TvrIEMatrix::TextsAgain(const std::vector<TvrReportComponent*>& views) {
    return FWork->TextsAgain(views);
}

void TvrIEMatrix::Clear() {
    FWork->Clear();
}

void TvrIEMatrix::SetHeaderBand(TvrBand* band) {
    FWork->FHeaderBand = band;
}

void TvrIEMatrix::SetFooterBand(TvrBand* band) {
    FWork->FFooterBand = band;
}

// --- building ---------------------------------------------------------------------------------

Integer TvrIEMWork::RealCharset(const String& fontName, Integer charset) {
    if (charset != DEFAULT_CHARSET) return charset;
    // (The plain road asks the font list every time, and keeps nothing.)
    if (!vrShortcutsOn()) return FontRealCharset(fontName);
    for (TKnownCharset& known : FFontCharsets)
        if (known.Name == fontName) {
            // (Asked for every text object placed: the checking build asks the font list once per
            // name, see TKnownCharset.)
            if (vrChecking && !known.Checked) {
                vrCheck(known.Real == FontRealCharset(fontName), "a font's real character set");
                known.Checked = true;
            }
            return known.Real;
        }
    const Integer real = FontRealCharset(fontName);
    FFontCharsets.push_back({fontName, real, false});
    return real;
}

Integer TvrIEMWork::FindStyle(const TvrIEMStyle& style) const {
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (FStyles[i]->SameAs(style)) return static_cast<Integer>(i);
    return -1;
}

Integer TvrIEMWork::AddStyle(std::unique_ptr<TvrIEMStyle> style) {
    if (const Integer known = FindStyle(*style); known >= 0) return known;
    FStyles.push_back(std::move(style));
    return static_cast<Integer>(FStyles.size()) - 1;
}

namespace {

// The style like style styleNo with one field changed by `change`, made once per key and kept in
// `kept`; on the plain road (and, checked, in the checking build) it is made and looked up anew.
template <class TKey, class TChange>
Integer KeptVariant(TvrIEMWork& w, std::map<TKey, Integer>& kept, const TKey& key, TChange change,
                    [[maybe_unused]] const char* what) {
    const auto [known, fresh] = kept.try_emplace(key, -1);
    const auto copy = [&] {
        auto style = std::make_unique<TvrIEMStyle>(*w.FStyles[static_cast<size_t>(key.first)]);
        change(style->Look);
        return style;
    };
    if (!fresh && vrShortcutsOn()) {
        if constexpr (vrChecking) {
            // (A copy of its own: asked for most objects of a page over a backdrop.)
            TvrIEMStyle plain = *w.FStyles[static_cast<size_t>(key.first)];
            change(plain.Look);
            vrCheck(w.AddStyleGives(plain, known->second), what);
        }
        return known->second;
    }
    known->second = w.AddStyle(copy());
    return known->second;
}

} // namespace

Integer TvrIEMWork::StyleWithFill(Integer styleNo, TColor fill) {
    return KeptVariant(
        *this, FFillStyles, std::pair{styleNo, fill}, [&](TvrTextLook& look) { look.Fill = fill; },
        "a style with another fill");
}

Integer TvrIEMWork::StyleWithSides(Integer styleNo, TvrFrameTypes sides) {
    const int mask = static_cast<int>(sides.Bits());
    return KeptVariant(
        *this, FSideStyles, std::pair{styleNo, mask}, [&](TvrTextLook& look) { look.FrameSides = sides; },
        "a style with other frame sides");
}

TvrIEMWork::TKind TvrIEMWork::KindByCasts(TvrReportComponent* view) {
    TKind kind;
    kind.View = dynamic_cast<TvrView*>(view) != nullptr;
    kind.Memo = dynamic_cast<TvrCustomMemoView*>(view) != nullptr;
    kind.Line = dynamic_cast<TvrCustomLineView*>(view) != nullptr;
    kind.Shape = dynamic_cast<TvrShapeView*>(view) != nullptr;
    return kind;
}

TvrIEMWork::TKind TvrIEMWork::KindOf(TvrReportComponent* view) {
    return vrClassAnswer(*view, [view] { return KindByCasts(view); });
}

TvrIEMWork::TvrIEMWork(TvrIEMatrix& matrix) : M(matrix), FBuiltObject(std::make_unique<TvrIEMObject>()) {}

TvrIEMWork::~TvrIEMWork() = default;

// A record made again takes the values of a new one, keeping the room of its lists and strings;
// for AddObject all but its style and place, which it sets itself (the store keeps the style's
// number alone, so the record's cell style is left as it was).
[[gnu::always_inline]] inline TvrIEMObject& TvrIEMWork::NewBuiltToPlace() {
    TvrIEMObject& o = *FBuiltObject;
    if (o.Lines.Count() > 0) o.Lines.Clear();
    o.Hyperlink.clear();
    o.Bitmap = nullptr;
    o.MetaPicture = nullptr;
    o.Written = 0;
    o.HoldsText = true;
    o.InFooter = o.InHeader = o.HtmlMarkup = false;
    FBuiltBitmap.reset();
    FBuiltMeta.reset();
    return o;
}

TvrIEMObject& TvrIEMWork::NewBuilt() {
    TvrIEMObject& o = NewBuiltToPlace();
    o.StyleNo = -1;
    o.CellStyle = nullptr;
    o.Left = o.Top = o.Width = o.Height = 0;
    return o;
}

[[gnu::always_inline]] inline size_t TvrIEMWork::StoreBuiltInline(const Integer* placement,
                                                                    const TWideStrings* lines, bool ofPage) {
    const TvrIEMObject& o = *FBuiltObject;
    TStore& st = FStore;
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
    ++M.FObjectCount;
    return k;
}

size_t TvrIEMWork::StoreBuilt(const Integer* placement, const TWideStrings* lines, bool ofPage) {
    return StoreBuiltInline(placement, lines, ofPage);
}

void TvrIEMWork::Clear() {
    FAgain.clear();
    FAgainOk = true;
    FAgainPrepared = false;
    ForgetRecords();
    FStore.Clear();
    M.FObjectCount = 0;
    FBackdropAt = -1;
    FPageFirst = 0;
    FPageTop = std::numeric_limits<Extended>::infinity();
    // The looks kept by place stay: the styles they name are of the round before now.
    FRoundBefore.assign(FStyles.size(), -1);
    if (++FStyleRound == 0) {
        std::fill(FPlacedLooks.begin(), FPlacedLooks.end(), TPlacedLook{});
        FStyleRound = 1;
    }
    FStyles.clear();
    FColumnEdges.clear();
    FRowEdges.clear();
    FColumnAdder.Assign(FColumnEdges);
    FRowAdder.Assign(FRowEdges);
    FPages.clear();
    FFillStyles.clear();
    FSideStyles.clear();
    FCells.clear();
    M.PageOffsetY = 0;
}

static int StyleFontPpi() {
    static const TFont fresh;
    return fresh.PixelsPerInch();
}

std::unique_ptr<TvrIEMStyle> TvrIEMWork::StyleOf(const TvrTextLook& look, bool text, bool dotMatrixSize) {
    auto style = std::make_unique<TvrIEMStyle>();
    SetStyle(*style, look, text, dotMatrixSize);
    return style;
}

void TvrIEMWork::SetStyle(TvrIEMStyle& style, const TvrTextLook& look, bool text, bool dotMatrixSize) {
    TvrTextLook& s = style.Look;
    s = look;
    // The style's font takes the height at its own resolution, and goes through the point size at
    // another (as a font is assigned); DotMatrixFonts then sets 9 points.
    const int ppi = StyleFontPpi();
    if (M.DotMatrixFonts && dotMatrixSize)
        style.FontHeight = -MulDiv(9, ppi, 72);
    else
        style.FontHeight = look.FontPpi == ppi ? look.FontHeight : -MulDiv(-MulDiv(look.FontHeight, 72, look.FontPpi), ppi, 72);
    s.FontHeight = MulDiv(style.FontHeight, 72, ppi);
    s.FontPpi = 72;
    s.FontCharset = text ? static_cast<TFontCharset>(RealCharset(look.FontName, look.FontCharset)) : 0;
    s.FontPitch = fpDefault;
    s.FontOrientation = 0;
    s.FrameWidth = static_cast<float>(look.FrameWidth);
    s.DropShadow = false;
    s.ShadowWidth = 0;
    s.AllowHTMLTags = s.UseDefaultCharset = false;
}

Integer TvrIEMWork::BuildStyle(TvrReportComponent* view, TvrView* v, TvrCustomMemoView* memo,
                                TvrCustomLineView* line) {
    if (memo) {
        return AddStyle(StyleOf(memo->Look(), true));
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

void TvrIEMWork::TEdgeAdder::Assign(const std::vector<Extended>& edges) {
    for (TPair& pair : Pairs) pair.FirstAt = pair.SecondAt = 0;
    Highest = -std::numeric_limits<Extended>::infinity();
    for (const Extended& e : edges)
        if (e > Highest) Highest = e;
}

size_t TvrIEMWork::FindEdge(const std::vector<Extended>& edges, const Extended& value) {
    const size_t n = edges.size();
    for (size_t i = n; i > SearchedFrom(n); --i)
        if (edges[i - 1] == value) return i - 1;
    return NoEdge;
}

size_t TvrIEMWork::AddPlainEdge(std::vector<Extended>& edges, const Extended& value) {
    if (const size_t at = FindEdge(edges, value); at != NoEdge) return at;
    edges.push_back(value);
    return edges.size() - 1;
}

size_t TvrIEMWork::AddEdge(std::vector<Extended>& edges, const Extended& value) {
    if (!vrShortcutsOn()) return AddPlainEdge(edges, value);
    // Above every edge (a new row of a page below the others): none can be equal, so none is
    // looked at.
    TEdgeAdder& adder = &edges == &FColumnEdges ? FColumnAdder : FRowAdder;
    if (!(value > adder.Highest)) return AddPlainEdge(edges, value);
    if constexpr (vrChecking) vrCheck(FindEdge(edges, value) == NoEdge, "a value above every edge");
    adder.Highest = value;
    edges.push_back(value);
    return edges.size() - 1;
}

[[gnu::always_inline]] inline void TvrIEMWork::AddEdges(std::vector<Extended>& edges, const Extended& first,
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
        if constexpr (vrChecking)
            vrCheck(FindEdge(edges, first) == n - 1 && FindEdge(edges, second) == NoEdge,
                    "the first object of a row below the others");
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

void TvrIEMWork::AddShadow(TvrCustomMemoView* memo) {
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

void TvrIEMWork::AddRectangle(TvrShapeView* shape) {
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

void TvrIEMWork::DrawPicture(TvrReportComponent* view, TvrIEMObject& obj) {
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
    // Along each axis the picture covers what the object draws (`from` .. `to`): a drawing that
    // passes the object's extent before it alone starts earlier by the difference, one that passes
    // it otherwise by half of it; the picture is at least 1 across, a backward drawing turned.
    const auto span = [](Extended& start, Extended& extent, Extended from, Extended to, Extended abs, Extended own) {
        Extended d = to - from;
        if (d != own && from != abs) start -= to != abs + own ? (d - own) / 2 : d - own;
        if (std::lround(static_cast<double>(d)) == 0) d = 1;
        if (d < 0) {
            d = -d;
            start -= d;
        }
        extent = d;
    };
    span(obj.Left, obj.Width, r.Left, r.Right, view->AbsLeft(), view->Width());
    span(obj.Top, obj.Height, r.Top, r.Bottom, view->AbsTop(), view->Height());
    const int w = static_cast<int>(std::lround(static_cast<double>(obj.Width)));
    const int h = static_cast<int>(std::lround(static_cast<double>(obj.Height)));
    if (M.MetafilePictures) {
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

TvrIEMWork::TLookDecides TvrIEMWork::LookDecides(const TvrView* v, const TvrCustomMemoView* memo) {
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

// (Inline: every object of a page cleared since comes through it.)
[[gnu::always_inline]] inline Integer TvrIEMWork::PlacedStyle(TPlacedLook& placed, TvrCustomMemoView* memo) {
    // An object that took style s of the round before takes what the first such object took in
    // this round: the objects of a style all build styles equal to it (each value equal, as the
    // style's own values are: a style kept for a look equals itself), and so build styles equal to
    // each other, and no two styles of a round are equal.
    const bool before =
        placed.StyleRound + 1 == FStyleRound && static_cast<size_t>(placed.StyleNo) < FRoundBefore.size();
    Integer styleNo = before ? FRoundBefore[static_cast<size_t>(placed.StyleNo)] : -1;
    if (styleNo < 0) [[unlikely]] {
        styleNo = BuildStyle(memo, memo, memo, nullptr);
        if (before) FRoundBefore[static_cast<size_t>(placed.StyleNo)] = styleNo;
    }
    placed.StyleRound = FStyleRound;
    placed.StyleNo = styleNo;
    return styleNo;
}

void TvrIEMWork::AddObject(TvrReportComponent* view) {
    if (!view) return;
    // The text object placed here on the page before, its look unchanged since (its text may
    // differ): its look is not read again.
    const size_t position = FStore.Recs.Size() - FPageFirst;
    TPlacedLook* placed = position < FPlacedLooks.size() ? &FPlacedLooks[position] : nullptr;
    const UInt64 lookStamp = view->LookStamp();
    const bool shortcuts = vrShortcutsOn();
    FAgainPrepared = false;
    const bool knownLook = shortcuts && placed && placed->View == view && placed->Stamp == lookStamp &&
                           placed->DotMatrixFonts == M.DotMatrixFonts;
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
        if (background && !M.PageBackground) {
            if (FAgain.size() >= MostAgain) FAgainOk = false;
            if (FAgainOk) {
                TPlacedAgain left;
                left.View = view;
                left.Stamp = lookStamp;
                FAgain.push_back(left);
            }
            return;
        }
        const TKind kind = KindOf(view);
        memo = kind.Memo ? static_cast<TvrCustomMemoView*>(view) : nullptr;
        if (memo && memo->Frame()->DropShadow()) {
            FAgainOk = false;
            AddShadow(memo);
            return;
        }
        if (auto* shape = kind.Shape ? static_cast<TvrShapeView*>(view) : nullptr;
            shape && shape->Shape == skRectangle) {
            FAgainOk = false;
            AddRectangle(shape);
            return;
        }
        v = kind.View ? static_cast<TvrView*>(view) : nullptr;
        line = kind.Line ? static_cast<TvrCustomLineView*>(view) : nullptr;
    }
    TvrIEMObject* obj = &NewBuiltToPlace();
    // The place in matrix coordinates (a straight line at least one unit across), its far edges in
    // `ends`.
    const bool straightLine = line && !line->Diagonal && (line->Width() == 0 || line->Height() == 0);
    Extended ends[2]; // right, bottom
    Extended absLeft, absTop; // kept for the text's wrapping
    TPlacedAgain again;
    again.View = view;
    again.Stamp = lookStamp;
    again.Parent = view->Parent();
    Extended parentLeft = 0, parentTop = 0;
    again.ParentAdds = again.Parent && again.Parent->ChildOrigin(parentLeft, parentTop);
    // (As AbsPosition adds them.)
    absLeft = again.ParentAdds ? view->Left() + parentLeft : view->Left();
    absTop = again.ParentAdds ? view->Top() + parentTop : view->Top();
    vrCopyExtended(again.Left, absLeft);
    vrCopyExtended(again.Top, absTop);
    again.OwnLeft = TvrExtendedBits(view->LeftRef());
    again.OwnTop = TvrExtendedBits(view->TopRef());
    if (again.ParentAdds) {
        again.ParentLeft = TvrExtendedBits(parentLeft);
        again.ParentTop = TvrExtendedBits(parentTop);
    }
    {
        Extended l = absLeft < 0 ? 0 : absLeft;
        Extended t = absTop < 0 ? M.PageOffsetY : absTop + M.PageOffsetY;
        Extended w = view->Width();
        Extended h = view->Height();
        again.Width = TvrExtendedBits(w);
        again.Height = TvrExtendedBits(h);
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
            SetStyle(FPlainStyle, memo->Look(), true);
            vrCheck(FPlainStyle.SameAs(*FStyles[static_cast<size_t>(obj->StyleNo)]),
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
            FPlacedLooks[position] = {view, lookStamp, FStyleRound, obj->StyleNo, M.DotMatrixFonts, decides};
        }
    }
    if (decides.Link) { // (else the record's link stays empty, as made)
        FAgainOk = false;
        obj->Hyperlink = v->URL();
        if (M.OwnerReport && obj->Hyperlink[0] == '#') {
            auto* pages = dynamic_cast<TvrPreviewPages*>(M.OwnerReport->PreparedPages());
            obj->Hyperlink = "@" + IntToStr(pages ? pages->GetAnchorPage(obj->Hyperlink.substr(1)) : 1);
        }
    }

    const bool textObject = memo && !(M.PatternAsPicture && decides.Pattern) && !(M.RotatedAsPicture && decides.Rotated);
    // The text's lines, stored straight from where they are (obj->Lines only when changed here).
    const TWideStrings* text = nullptr;
    if (textObject) {
        const bool htmlTags = decides.HtmlTags;
        again.Text = true;
        again.Wrapped = M.WrapLines || (M.StripHtmlTags && htmlTags);
        if (again.Wrapped) {
            text = &memo->WrappedTextAt(FWrappedLines, absLeft, absTop);
        } else {
            text = memo->Memo(); // the text as it is (GetWrappedText unwrapped)
        }
        if (!M.StripHtmlTags) obj->HtmlMarkup = htmlTags;
        if (decides.Oem) {
            FAgainOk = false;
            obj->Lines.Assign(*text);
            text = nullptr;
            for (Integer i = 0; i < obj->Lines.Count(); ++i) {
                const AnsiString oem = WideToAnsiByCharset(obj->Lines.StringRef(i), OEM_CHARSET, 0);
                obj->Lines.SetStrings(i, AnsiToWideByCharset(OemToAnsiText(oem), DEFAULT_CHARSET, 0));
            }
        }
    } else if (!straightLine && M.TakePictures && (!background || M.PageBackgroundPicture)) {
        FAgainOk = false;
        DrawPicture(view, *obj);
        ends[0] = obj->Left + obj->Width;
        ends[1] = obj->Top + obj->Height;
    }

    if ((FHeaderBand || FFooterBand) && view->Parent()) {
        FAgainOk = false;
        obj->InHeader = view->Parent() == reinterpret_cast<TvrComponent*>(FHeaderBand);
        obj->InFooter = view->Parent() == reinterpret_cast<TvrComponent*>(FFooterBand);
    }
    const Extended &l = obj->Left, &t = obj->Top;
    AddEdges(FRowEdges, t, ends[1]);
    AddEdges(FColumnEdges, l, ends[0]);
    // (As std::max: a NaN keeps the value before.)
    if (M.MaxBottom < ends[1]) M.MaxBottom = ends[1];
    if (t < M.LeastTop) M.LeastTop = t;
    if (t < FPageTop) FPageTop = t;
    if (M.MaxRight < ends[0]) M.MaxRight = ends[0];
    if (l < M.LeastLeft) M.LeastLeft = l;
    if (l < M.ContentLeft || M.ContentLeft == 0) M.ContentLeft = l;
    again.Record = static_cast<std::int64_t>(StoreBuiltInline(nullptr, text, shortcuts));
    if (FStore.Recs[static_cast<size_t>(again.Record)].Flags & TStore::fAside) FAgainOk = false;
    if (FAgain.size() >= MostAgain) FAgainOk = false;
    if (FAgainOk) FAgain.push_back(again);
}

bool TvrIEMWork::TextsAgain(const std::vector<TvrReportComponent*>& views) {
    if (!FAgainOk || !FAgainPrepared || views.size() != FAgain.size() || !vrShortcutsOn()) return false;
    // The texts before are given up as Clear gives them up (every record takes its text anew).
    ForgetRecords();
    FStore.Texts.Clear();
    // The objects of a band come one after another: their parent's part is read and compared once
    // for them (the parts of the page before were read in one pass, the same for one parent).
    const TvrComponent* lastParent = nullptr;
    bool parentAdds = false;
    Extended parentLeft = 0, parentTop = 0;
    for (size_t i = 0; i < views.size(); ++i) {
        const TPlacedAgain& again = FAgain[i];
        TvrReportComponent* const view = views[i];
        if (view != again.View) return false;
        if (again.Record < 0) {
            // (Left out by its name, which the look stamp does not follow.)
            if (!vrPageBackgroundName(view->Name())) return false;
            continue;
        }
        const TvrComponent* const parent = view->Parent();
        if (parent != again.Parent) return false;
        if (parent != lastParent || !parent) {
            lastParent = parent;
            parentAdds = parent && parent->ChildOrigin(parentLeft, parentTop);
            if (parentAdds != again.ParentAdds ||
                (parentAdds && (vrBytesDiffer(parentLeft, again.ParentLeft) | vrBytesDiffer(parentTop, again.ParentTop)) != 0))
                return false;
        }
        if (view->LookStamp() != again.Stamp ||
            (vrBytesDiffer(view->LeftRef(), again.OwnLeft) | vrBytesDiffer(view->TopRef(), again.OwnTop) |
             vrBytesDiffer(view->WidthRef(), again.Width) | vrBytesDiffer(view->HeightRef(), again.Height)) != 0)
            return false;
        if constexpr (vrChecking) {
            // The plain comparison: the same parts made the same absolute place.
            Extended plainLeft, plainTop;
            view->AbsPosition(plainLeft, plainTop);
            vrCheck((vrBytesDiffer(plainLeft, again.Left) | vrBytesDiffer(plainTop, again.Top)) == 0,
                    "an object whose own place and band's place are those of the page before");
        }
        if (!again.Text) continue;
        auto* const memo = static_cast<TvrCustomMemoView*>(view);
        const TWideStrings* lines = memo->Memo();
        if (again.Wrapped) {
            // The place AbsPosition gives: the one of the page before, made of the same parts
            // (compared above; the checking build adds them again), as it was kept.
            lines = &memo->WrappedTextAt(FWrappedLines, again.Left, again.Top);
        }
        TStore::TRec& r = FStore.Recs[static_cast<size_t>(again.Record)];
        // (Its place on the page is its store index: no page was ended.) A line new at its place
        // is kept anew: the texts met lately hold few of them (a list's pages give each position
        // new texts), and looking for it there cost more than it saved.
        r.Text = FStore.Texts.KeepAt<false>(static_cast<size_t>(again.Record), *lines);
        r.Written = 0;
        if (r.Text == 0 && lines->Count() > 0) return false; // kept aside on the plain road
    }
    FAgainPrepared = true;
#if defined(ORV_CHECKING)
    vrMatricesTakenAgain.fetch_add(1, std::memory_order_relaxed);
#endif
    return true;
}

Integer TvrIEMWork::AddPage(TPrinterOrientation orientation, bool mirrorMargins, Integer pageIndex,
                             Extended bottom, Extended right, Extended top, Extended left, Extended height,
                             Extended width) {
    FAgainOk = false;
    M.PageOffsetY = M.MaxBottom;
    FPageFirst = FStore.Recs.Size();
    auto page = std::make_unique<TvrIEMPage>();
    page->BottomY = M.MaxBottom;
    page->TopY = FPageTop <= M.MaxBottom ? FPageTop : M.MaxBottom;
    FPageTop = std::numeric_limits<Extended>::infinity();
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

std::unique_ptr<TvrIEMatrix> vrNewTextMatrix(Extended mergeTolerance, bool plainText) {
    auto m = std::make_unique<TvrIEMatrix>();
    m->BackdropCropped = true;
    m->MergeTolerance = mergeTolerance;
    m->StripHtmlTags = plainText;
    m->TakePictures = false;
    m->WrapLines = plainText;
    m->ProgressWindow = false;
    m->MergeFrames = true;
    return m;
}
