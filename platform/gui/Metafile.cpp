/*
 * Records drawing calls as a list of records and replays them, scaled, on another canvas. The
 * canvas's Dev methods go through Recorder::Add, which files a record with the index of the pen,
 * brush, font and background state in force and widens the drawn bounds. Draw walks the records in
 * order, sets a state when its index changes and maps coordinates from the metafile's size to the
 * target rectangle. Both classes work on the same Data through the metafile, so records can be
 * read while the canvas is still open. Destroying the canvas sizes a metafile that has no size
 * yet, so it should happen before the size is relied on.
 */
#include "gui/Metafile.h"

#include "gui/qt/MetafileData.h"
#include "gui/qt/QtSupport.h"

#include <algorithm>

// ---- TMetafile

TMetafile::TMetafile() : FData(std::make_shared<Data>()) {}
TMetafile::~TMetafile() = default;

// Negative widths become 0, which counts as unsized. The records are not touched, but Draw scales
// from this size: doubling the width halves how wide the records come out in the same target
// rectangle.
void TMetafile::SetWidth(int width) {
    FWidth = std::max(0, width);
    Changed();
}

void TMetafile::SetHeight(int height) {
    FHeight = std::max(0, height);
    Changed();
}

int TMetafile::MMWidth() const {
    // An inch is 2540 hundredths of a millimetre and is taken as 96 units, so a width of 192 gives
    // 5080, that is 50.80 mm.
    return MulDiv(FWidth, 2540, 96);
}
int TMetafile::MMHeight() const {
    return MulDiv(FHeight, 2540, 96);
}
void TMetafile::SetMMWidth(int value) {
    // Rounds to whole units, so a value may not read back exactly: 100 becomes 4 units, which
    // MMWidth reports as 106.
    SetWidth(MulDiv(value, 96, 2540));
}
void TMetafile::SetMMHeight(int value) {
    SetHeight(MulDiv(value, 96, 2540));
}

bool TMetafile::Empty() const {
    // Only records count: a metafile with a size but no records is empty, while one holding just a
    // clip record is not.
    return FData->Records.empty();
}

void TMetafile::Clear() {
    // An open TMetafileCanvas reaches the data through the metafile at each record, so it goes on
    // recording into this fresh Data.
    FData = std::make_shared<Data>();
    FWidth = FHeight = 0;
    Changed();
}

int TMetafile::RecordCount() const {
    return static_cast<int>(FData->Records.size());
}

TRect TMetafile::DrawnBounds() const {
    return FData->Bounds;
}

std::vector<TMetaTextRecord> TMetafile::TextRecords() const {
    std::vector<TMetaTextRecord> out;
    for (const auto& rec : FData->Records) {
        if (rec.Op != TMetaOp::Text) continue;
        // The index is valid here because only clip records carry the state -1, and those were
        // skipped above.
        const TMetaState& st = FData->States[static_cast<size_t>(rec.State)];
        TMetaTextRecord t;
        t.X = rec.P1.X;
        t.Y = rec.P1.Y;
        t.WideText = rec.Text;
        t.Text = FromQString(ToQString(rec.Text));
        t.Bounds = Bounds(rec.P1.X, rec.P1.Y, rec.TextW, rec.TextH);
        t.ClipRect = rec.HasRect ? rec.TextRect : TRect();
        t.Options = rec.Options;
        t.FontName = st.FontName;
        t.FontHeight = st.FontHeight;
        t.FontStyle = TFontStyles::FromBits(st.FontStyle);
        t.FontColor = st.FontColor;
        t.Orientation = st.Orientation;
        out.push_back(std::move(t));
    }
    return out;
}

void TMetafile::Assign(const TGraphic& source) {
    if (&source == this) return;
    if (auto* mf = dynamic_cast<const TMetafile*>(&source)) {
        // Copies the record and state lists, so later recording into one metafile does not show in
        // the other. The bitmaps and clip regions behind shared pointers stay common to both.
        FData = std::make_shared<Data>(*mf->FData);
        FWidth = mf->FWidth;
        FHeight = mf->FHeight;
        FEnhanced = mf->FEnhanced;
        FTransparent = mf->FTransparent;
        Changed();
        return;
    }
    if (source.Empty()) {
        Clear();
        return;
    }
    // Any other picture becomes a metafile that draws it.
    Clear();
    // Must follow Clear, which zeroes the size. With the size set beforehand, the canvas's
    // destructor keeps it instead of deriving one from the drawn bounds.
    SetWidth(source.Width());
    SetHeight(source.Height());
    TMetafileCanvas canvas(this);
    canvas.StretchDraw(TRect(0, 0, source.Width(), source.Height()), const_cast<TGraphic*>(&source));
}

void TMetafile::Draw(TCanvas& t, const TRect& r) {
    const Data& d = *FData;
    if (d.Records.empty() || IsRectEmpty(r)) return;
    // An unsized metafile is scaled by the right and bottom of its bounds, not by their width and
    // height, since coordinates count from 0. This matches the size the recording canvas sets when
    // it closes.
    int W = FWidth > 0 ? FWidth : d.Bounds.Right;
    int H = FHeight > 0 ? FHeight : d.Bounds.Bottom;
    if (W <= 0 || H <= 0) return;
    // X and Y map positions, SX and SY map lengths without the target's offset. With W = 200 and r
    // running from 10 to 110, x = 50 lands at 10 + 25 = 35, while a length of 50 becomes 25.
    auto X = [&](int x) { return r.Left + MulDiv(x, r.Width(), W); };
    auto Y = [&](int y) { return r.Top + MulDiv(y, r.Height(), H); };
    // Maps the edges rather than a corner and a size, so two rectangles that share an edge still
    // share it after rounding.
    auto R = [&](const TRect& q) { return TRect(X(q.Left), Y(q.Top), X(q.Right), Y(q.Bottom)); };
    auto SX = [&](int cx) { return MulDiv(cx, r.Width(), W); };
    auto SY = [&](int cy) { return MulDiv(cy, r.Height(), H); };

    TPen savedPen;
    TBrush savedBrush;
    TFont savedFont;
    savedPen.Assign(*t.Pen());
    savedBrush.Assign(*t.Brush());
    savedFont.SetPixelsPerInch(t.Font()->PixelsPerInch());
    savedFont.Assign(*t.Font());
    int saved = t.SaveDC();
    // The clip in force before the replay. Recorded clips are cut down to it, so the picture
    // cannot draw outside what the caller allowed.
    TRegion base;
    bool hasBase = t.GetClipRgn(base);
    t.SetTextAlign(TA_LEFT | TA_TOP);
    // Drawn smaller than recorded (a smaller rectangle, or a canvas whose mapping shrinks, as a print
    // preview's): texts recorded without advances are then fitted to their recorded width below.
    const bool shrinking = t.LPtoDP(r).Width() < W;
    // State indexes start at 0, so the first drawing record sets up the whole state whatever the
    // canvas had before.
    int current = -1;

    for (const TMetaRec& rec : d.Records) {
        // Clip records hold no state; letting their -1 through would index outside States.
        if (rec.State != current && rec.Op != TMetaOp::Clip) {
            current = rec.State;
            const TMetaState& st = d.States[static_cast<size_t>(current)];
            TPen* pen = t.Pen();
            pen->SetColor(st.PenColor);
            // Width 0 is a value of its own and is kept. Other widths stay at least 1: a width of
            // 1 drawn at a quarter of the size would round to 0 and turn into that other kind of
            // pen.
            pen->SetWidth(st.PenWidth == 0 ? 0 : std::max(1, SX(st.PenWidth)));
            pen->SetStyle(st.PenStyle);
            pen->SetMode(st.PenMode);
            pen->SetEndCap(st.PenCap);
            std::vector<int> dash;
            // Inside this loop d is a dash length and hides the Data reference of the same name.
            for (int d : st.PenDash)
                dash.push_back(d == 0 ? 0 : std::max(1, SX(d)));
            pen->SetUserDash(dash);
            TBrush* brush = t.Brush();
            brush->SetBitmap(st.BrushBitmap.get());
            brush->SetColor(st.BrushColor);
            brush->SetStyle(st.BrushStyle);
            TFont* font = t.Font();
            font->SetName(st.FontName);
            // The magnitude is scaled and the sign put back, because a negative height means the
            // em height and a positive one the cell height. At half size -12 becomes -6. The
            // minimum of 1 keeps a tiny font from reaching 0, which asks for a default height.
            int fh = SY(std::abs(st.FontHeight));
            if (fh == 0) fh = 1;
            font->SetHeight(st.FontHeight < 0 ? -fh : fh);
            font->SetStyle(TFontStyles::FromBits(st.FontStyle));
            font->SetColor(st.FontColor);
            font->SetCharset(st.Charset);
            font->SetPitch(st.Pitch);
            font->SetOrientation(st.Orientation);
            t.SetBkMode(st.BkMode);
            t.SetBkColor(st.BkColor);
        }
        switch (rec.Op) {
        case TMetaOp::Polyline:
        case TMetaOp::Polygon: {
            std::vector<TPoint> pts;
            pts.reserve(rec.Points.size());
            for (const TPoint& p : rec.Points)
                pts.push_back({X(p.X), Y(p.Y)});
            if (rec.Op == TMetaOp::Polyline) {
                t.Polyline(pts);
            } else {
                // The fill mode is kept with each polygon in A, not in the shared state, so it is
                // set before each one.
                t.PolyFillMode(rec.A);
                t.Polygon(pts);
            }
            break;
        }
        case TMetaOp::Rectangle:
            t.Rectangle(R(rec.R));
            break;
        case TMetaOp::RoundRect: {
            TRect q = R(rec.R);
            t.RoundRect(q.Left, q.Top, q.Right, q.Bottom, SX(rec.A), SY(rec.B));
            break;
        }
        case TMetaOp::Ellipse:
            t.Ellipse(R(rec.R));
            break;
        case TMetaOp::Arc: {
            TRect q = R(rec.R);
            int x3 = X(rec.P1.X), y3 = Y(rec.P1.Y), x4 = X(rec.P2.X), y4 = Y(rec.P2.Y);
            // A holds the kind that DevArc was given: 0 is an open arc, 1 a pie, anything else a
            // chord.
            if (rec.A == 0)
                t.Arc(q.Left, q.Top, q.Right, q.Bottom, x3, y3, x4, y4);
            else if (rec.A == 1)
                t.Pie(q.Left, q.Top, q.Right, q.Bottom, x3, y3, x4, y4);
            else
                t.Chord(q.Left, q.Top, q.Right, q.Bottom, x3, y3, x4, y4);
            break;
        }
        case TMetaOp::FillRect:
            t.FillRect(R(rec.R));
            break;
        case TMetaOp::FocusRect:
            t.DrawFocusRect(R(rec.R));
            break;
        case TMetaOp::PatBlt:
            t.PatBlt(R(rec.R), rec.A);
            break;
        case TMetaOp::Text: {
            TRect q = R(rec.TextRect);
            // A text that ended at its clip's right edge (right-aligned in its cell) is placed from
            // that edge, whose mapping rounds the same way as the clip's: placed from its start,
            // the rounding of its start and width took its last pixels over the edge, where the
            // clip cut them beside the cell's line.
            const bool endsAtClip = rec.HasRect && (rec.Options & ETO_CLIPPED) && rec.TextW > 0 &&
                                    std::abs(rec.P1.X + rec.TextW - rec.TextRect.Right) <= 1 &&
                                    rec.P1.X >= rec.TextRect.Left;
            std::vector<int> dx;
            if (!rec.Dx.empty()) {
                // Scale the running positions, so rounding does not add up along the text.
                int pos = 0, prev = 0;
                // Halving the advances 5, 5, 5 gives the positions 3, 5, 8 and so the advances 3,
                // 2, 3, which add up to 8. Rounding each advance by itself would give 3, 3, 3, a
                // total of 9.
                for (int a : rec.Dx) {
                    pos += a;
                    int scaled = SX(pos);
                    dx.push_back(scaled - prev);
                    prev = scaled;
                }
            } else if (rec.TextW > 0 && shrinking) {
                // A text recorded without its advances, drawn smaller: the smaller font's text may
                // run wider than the recorded text scaled down (its glyphs are hinted to whole
                // pixels), and a right-aligned text then lost its last characters at its clip. Its
                // characters are then placed on the recorded width; a right-aligned one may take
                // its cell's room left of its start first.
                std::vector<int> extents;
                const int natural = t.TextExtentEx(rec.Text, extents).cx;
                const int target = endsAtClip ? q.Width() : SX(rec.TextW);
                // Text that already fits keeps its natural spacing, and so does text whose extents
                // do not match its characters one to one. Otherwise, with a natural width of 60, a
                // target of 50 and extents 20, 40, 60, the positions become 17, 33, 50 and the
                // advances 17, 16, 17.
                if (natural > target && extents.size() == rec.Text.size()) {
                    int prev = 0;
                    for (int e : extents) {
                        int scaled = MulDiv(e, target, natural);
                        dx.push_back(scaled - prev);
                        prev = scaled;
                    }
                }
            }
            if (endsAtClip) t.SetTextAlign(TA_RIGHT | TA_TOP);
            t.ExtTextOut(endsAtClip ? q.Right : X(rec.P1.X), Y(rec.P1.Y), rec.Options, rec.HasRect ? &q : nullptr,
                         rec.Text, dx.empty() ? nullptr : dx.data());
            // Back to the alignment set before the loop, which the following text records count on
            // for their left-based X.
            if (endsAtClip) t.SetTextAlign(TA_LEFT | TA_TOP);
            break;
        }
        case TMetaOp::Blt:
            // Src stays unscaled, because it is measured in the bitmap's own pixels and not in the
            // metafile's units.
            if (rec.Bitmap) t.StretchBlt(R(rec.R), *rec.Bitmap, rec.Src, rec.A, rec.Transparent);
            break;
        case TMetaOp::SetPixel:
            t.SetPixels(X(rec.P1.X), Y(rec.P1.Y), rec.A);
            break;
        case TMetaOp::Clip: {
            // A clip record without a region means the clipping was lifted, so the caller's own
            // clip returns, or none if there was none.
            if (!rec.Clip) {
                t.SelectClipRgn(hasBase ? &base : nullptr);
                break;
            }
            // Clip regions are in device coordinates, so each rectangle is scaled to the target
            // and then taken through the canvas's mapping. The pieces are joined first and cut to
            // the caller's clip once at the end.
            TRegion region;
            for (const TRect& q : rec.Clip->Rects())
                region.Combine(TRegion(t.LPtoDP(R(q))), RGN_OR);
            if (hasBase) region.Combine(base, RGN_AND);
            t.SelectClipRgn(&region);
            break;
        }
        }
    }
    // The replay changes the caller's own pen, brush and font objects, so their contents are
    // copied back here. RestoreDC then undoes the clip and the text alignment.
    t.Pen()->Assign(savedPen);
    t.Brush()->Assign(savedBrush);
    t.Font()->Assign(savedFont);
    t.RestoreDC(saved);
}

// ---- TMetafileCanvas

struct TMetafileCanvas::Recorder {
    // Gives the index of a state that matches the canvas now, adding one when it differs from the
    // last. Only the last is compared, so a run of like records shares one entry, while switching
    // from A to B and back to A stores three.
    static int State(TMetafileCanvas& c) {
        TMetafile::Data& d = *c.FMetafile->FData;
        TMetaState st;
        TPen* pen = c.Pen();
        st.PenColor = pen->Color();
        // Pen width, dashes and font height are taken in device units, the same units as the
        // recorded coordinates, so Draw can scale them all by the same factors.
        st.PenWidth = pen->Width() == 0 ? 0 : c.DevicePenWidth();
        st.PenStyle = pen->Style();
        st.PenMode = pen->Mode();
        st.PenCap = pen->EndCap();
        st.PenDash = c.DeviceUserDash();
        TBrush* brush = c.Brush();
        st.BrushColor = brush->Color();
        st.BrushStyle = brush->Style();
        st.BrushSource = brush->Bitmap();
        TFont* font = c.Font();
        st.FontName = font->Name();
        st.FontHeight = c.DeviceFontHeight();
        st.FontStyle = static_cast<Byte>(font->Style().Bits());
        st.FontColor = font->Color();
        st.Charset = font->Charset();
        st.Pitch = font->Pitch();
        st.Orientation = font->Orientation();
        st.BkMode = c.GetBkMode();
        st.BkColor = c.GetBkColor();
        if (!d.States.empty() && d.States.back().SameAs(st)) return static_cast<int>(d.States.size()) - 1;
        if (st.BrushSource) {
            // Copied only once the state is known to be new, so repeated records cost no copy. The
            // metafile then no longer depends on the caller's bitmap for replaying.
            st.BrushBitmap = std::make_shared<TBitmap>();
            st.BrushBitmap->Assign(*st.BrushSource);
        }
        d.States.push_back(std::move(st));
        return static_cast<int>(d.States.size()) - 1;
    }

    // Appends a record and returns it for the caller to fill in. The reference points into the
    // Records vector, so it is good only until the next Add, which may move the elements.
    static TMetaRec& Add(TMetafileCanvas& c, TMetaOp op, const TRect& extent) {
        TMetafile::Data& d = *c.FMetafile->FData;
        TMetaRec rec;
        rec.Op = op;
        rec.State = op == TMetaOp::Clip ? -1 : State(c);
        TRect e = extent;
        // Rectangles may come with swapped corners. Only the extent is put in order; the record
        // keeps the coordinates as the caller stores them.
        if (e.Right < e.Left) std::swap(e.Left, e.Right);
        if (e.Bottom < e.Top) std::swap(e.Top, e.Bottom);
        if (op != TMetaOp::Clip) {
            // Empty bounds are replaced and not merged, so the first extent is taken as it is.
            // Clip records draw nothing and leave the bounds alone.
            if (IsRectEmpty(d.Bounds))
                d.Bounds = e;
            else
                UnionRect(d.Bounds, d.Bounds, e);
        }
        d.Records.push_back(std::move(rec));
        c.FMetafile->SetModified(true);
        return d.Records.back();
    }

    // Needs at least one point, since p[0] is read unconditionally. The pad makes room for half
    // the pen's width on each side.
    static TRect PointsExtent(const TPoint* p, int n, int pad) {
        TRect e(p[0].X, p[0].Y, p[0].X, p[0].Y);
        for (int i = 1; i < n; ++i) {
            e.Left = std::min(e.Left, p[i].X);
            e.Top = std::min(e.Top, p[i].Y);
            e.Right = std::max(e.Right, p[i].X);
            e.Bottom = std::max(e.Bottom, p[i].Y);
        }
        InflateRect(e, pad, pad);
        // Right and bottom are exclusive, so the last point's pixel needs one more. Points from 0
        // to 10 with a pad of 1 give an extent from -1 to 12.
        e.Right += 1;
        e.Bottom += 1;
        return e;
    }
};

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, TCanvas* reference) : FMetafile(metafile) {
    // The reference is only asked for its measures here and is not kept, so it need not outlive
    // this canvas.
    if (reference) {
        FResolution = reference->GetDeviceCaps(LOGPIXELSY);
        if (FResolution <= 0) FResolution = 96;
        FReferenceSize = {reference->GetDeviceCaps(HORZRES), reference->GetDeviceCaps(VERTRES)};
    }
    Font()->SetPixelsPerInch(FResolution);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, int resolution, TSize deviceSize)
    : FMetafile(metafile), FResolution(resolution > 0 ? resolution : 96), FReferenceSize(deviceSize) {
    Font()->SetPixelsPerInch(FResolution);
}

// The metafile must still exist at this point, as it is held by a plain pointer.
TMetafileCanvas::~TMetafileCanvas() {
    if (!FMetafile) return;
    const TRect& b = FMetafile->FData->Bounds;
    // Applies only when both sizes are 0; a size set by the caller stays. Drawing from (20, 10) to
    // (120, 60) gives 120 by 60, so the blank margin at the left and top remains part of the
    // picture.
    if (FMetafile->FWidth == 0 && FMetafile->FHeight == 0 && !IsRectEmpty(b)) {
        FMetafile->FWidth = b.Right;
        FMetafile->FHeight = b.Bottom;
    }
    FMetafile->Changed();
}

void TMetafileCanvas::DevPolyline(const TPoint* p, int n) {
    TMetaRec& rec =
        Recorder::Add(*this, TMetaOp::Polyline, Recorder::PointsExtent(p, n, DevicePenWidth() / 2));
    rec.Points.assign(p, p + n);
}

void TMetafileCanvas::DevPolygon(const TPoint* p, int n, int fillMode) {
    TMetaRec& rec =
        Recorder::Add(*this, TMetaOp::Polygon, Recorder::PointsExtent(p, n, DevicePenWidth() / 2));
    rec.Points.assign(p, p + n);
    rec.A = fillMode;
}

void TMetafileCanvas::DevRectangle(const TRect& r) {
    Recorder::Add(*this, TMetaOp::Rectangle, r).R = r;
}

void TMetafileCanvas::DevRoundRect(const TRect& r, int ew, int eh) {
    TMetaRec& rec = Recorder::Add(*this, TMetaOp::RoundRect, r);
    rec.R = r;
    rec.A = ew;
    rec.B = eh;
}

void TMetafileCanvas::DevEllipse(const TRect& r) {
    Recorder::Add(*this, TMetaOp::Ellipse, r).R = r;
}

void TMetafileCanvas::DevArc(int kind, const TRect& r, const TPoint& start, const TPoint& end) {
    // The bounds grow by the whole ellipse's rectangle, even when the arc covers just a small part
    // of it.
    TMetaRec& rec = Recorder::Add(*this, TMetaOp::Arc, r);
    rec.R = r;
    rec.A = kind;
    rec.P1 = start;
    rec.P2 = end;
}

void TMetafileCanvas::DevFillRect(const TRect& r) {
    Recorder::Add(*this, TMetaOp::FillRect, r).R = r;
}

void TMetafileCanvas::DevFocusRect(const TRect& r) {
    Recorder::Add(*this, TMetaOp::FocusRect, r).R = r;
}

void TMetafileCanvas::DevPatBlt(const TRect& r, TCopyMode rop) {
    TMetaRec& rec = Recorder::Add(*this, TMetaOp::PatBlt, r);
    rec.R = r;
    rec.A = rop;
}

void TMetafileCanvas::DevTextOut(int x, int y, Cardinal options, const TRect* rect, const WideString& text,
                                 const int* dx, bool bkOpaque, TColor bkColor) {
    auto rf = RealizeFont(*Font(), DeviceFontHeight());
    int width = 0;
    std::vector<int> adv;
    if (dx) {
        // With dx given, it must hold one advance for each element of text. Without it Dx stays
        // empty, which tells Draw to use natural spacing or to fit the text to TextW when
        // shrinking.
        adv.assign(dx, dx + text.size());
        for (int a : adv)
            width += a;
    } else {
        width = TextAdvances(*rf, DrawnText(*rf, ToQString(text)), nullptr);
    }
    int height = rf->TM.tmHeight;
    TRect cell = Bounds(x, y, width, height);
    TRect extent = cell;
    // What counts as drawn is the part of the cell inside the clip, plus the whole rectangle when
    // it is filled. A cell from 0 to 50 clipped to 10 to 40 adds only 10 to 40.
    if (rect && (options & ETO_CLIPPED)) IntersectRect(extent, cell, *rect);
    if (rect && (options & ETO_OPAQUE)) UnionRect(extent, extent, *rect);
    // The background the text is drawn with is part of the record's state.
    int mode = GetBkMode();
    TColor colour = GetBkColor();
    // Recorder::State reads the background from the canvas, so it is switched for the length of
    // Add and put back straight after; otherwise later records would inherit this text's
    // background.
    SetBkMode(bkOpaque ? OPAQUE : TRANSPARENT);
    SetBkColor(bkColor);
    TMetaRec& rec = Recorder::Add(*this, TMetaOp::Text, IsRectEmpty(extent) ? cell : extent);
    SetBkMode(mode);
    SetBkColor(colour);
    rec.P1 = {x, y};
    rec.Text = text;
    rec.Dx = std::move(adv);
    rec.Options = options;
    rec.HasRect = rect != nullptr;
    if (rect) rec.TextRect = *rect;
    rec.TextW = width;
    rec.TextH = height;
}

void TMetafileCanvas::DevStretchBlt(const TRect& dest, const TBitmap& bitmap, const TRect& src, TCopyMode rop,
                                    TColor transparentColor) {
    TMetaRec& rec = Recorder::Add(*this, TMetaOp::Blt, dest);
    rec.R = dest;
    rec.Bitmap = std::make_shared<TBitmap>();
    // A copy of its own, so the caller may change or free the bitmap before the metafile is drawn.
    rec.Bitmap->Assign(bitmap);
    rec.Src = src;
    rec.A = rop;
    rec.Transparent = transparentColor;
}

TColor TMetafileCanvas::DevGetPixel(int, int) {
    // A recording holds operations and no pixels, so there is no colour to read back.
    return CLR_INVALID;
}

void TMetafileCanvas::DevSetPixel(int x, int y, TColor color) {
    TMetaRec& rec = Recorder::Add(*this, TMetaOp::SetPixel, TRect(x, y, x + 1, y + 1));
    rec.P1 = {x, y};
    rec.A = color;
}

void TMetafileCanvas::DevSetClip(const TRegion* rgn) {
    TMetaRec& rec = Recorder::Add(*this, TMetaOp::Clip, TRect());
    // A null region leaves rec.Clip null, which Draw takes as the end of clipping.
    if (rgn) rec.Clip = std::make_shared<TRegion>(*rgn);
}

bool TMetafileCanvas::DevGrab(const TRect&, TBitmap&) {
    return false;
}

int TMetafileCanvas::DevCaps(int index) {
    TSize size = DevSize();
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZRES:
        // The reference device's size comes first, so code that lays out by these values sees that
        // device and not the metafile's own size.
        return FReferenceSize.cx > 0 ? FReferenceSize.cx : size.cx;
    case VERTRES:
        return FReferenceSize.cy > 0 ? FReferenceSize.cy : size.cy;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return FResolution;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case HORZSIZE:
        // Millimetres, with 25.4 written as 254 over 10 to stay in whole numbers: 960 pixels at 96
        // per inch give 960 * 254 / 960 = 254 mm.
        return MulDiv(DevCaps(HORZRES), 254, FResolution * 10);
    case VERTSIZE:
        return MulDiv(DevCaps(VERTRES), 254, FResolution * 10);
    default:
        return 0;
    }
}

TSize TMetafileCanvas::DevSize() {
    if (FMetafile && FMetafile->FWidth > 0 && FMetafile->FHeight > 0)
        return {FMetafile->FWidth, FMetafile->FHeight};
    // Reported until both sizes are positive, so a metafile that will be sized from its drawing
    // offers a large surface rather than an empty one.
    return {32767, 32767};
}
