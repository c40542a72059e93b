// The view base: geometry of drawing, fill, frame sides and shadow, data binding, tag and URL
// expressions, and its text diff; frames, frame lines and the highlight record.
#include "report/vrClassView.h"

#include "classes/MetaBuilder.h"
#include "gui/Graphics.h"
#include "report/vrClassDiffText.h"
#include "report/vrClassReport.h"
#include "report/vrRounding.h"
#include "report/vrXML.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

#include <cmath>
#include <cstdlib>

// Holds what report objects share for their look and their data. Draw runs in a fixed order:
// BeginDraw stores the canvas, scales and pixel rectangle in the view, then DrawBackground and
// DrawFrame work from those fields. Around printing, BeforePrint saves the tag and URL, GetData
// replaces their bracketed expressions by values, and AfterPrint puts the saved texts back. Diff
// writes only what differs from a template object. A frame carries common values plus four lines
// of its own, and setting a common value overwrites it in all four.
Integer vrFrameTypBits(const TvrFrameTypes& Typ) {
    Integer bits = 0;
    if (Typ.Contains(ftLeft)) bits |= 1;
    if (Typ.Contains(ftRight)) bits |= 2;
    if (Typ.Contains(ftTop)) bits |= 4;
    if (Typ.Contains(ftBottom)) bits |= 8;
    return bits;
}

// The inverse of vrFrameTypBits: 5 gives left and top, 15 all four sides. Higher bits are ignored.
TvrFrameTypes vrFrameTypFromBits(Integer Bits) {
    TvrFrameTypes t;
    if (Bits & 1) t.Include(ftLeft);
    if (Bits & 2) t.Include(ftRight);
    if (Bits & 4) t.Include(ftTop);
    if (Bits & 8) t.Include(ftBottom);
    return t;
}

// --- frame line ---------------------------------------------------------------------------------

ORV_META_IMPL(TvrFrameLine)
void TvrFrameLine::DeclareMeta(meta::Class<TvrFrameLine>& c) {
    using T = TvrFrameLine;
    c.Property("Color", &T::Color, &T::Color).TypeName("TColor").Stored(&T::IsColorStored);
    c.Property("Style", &T::Style, &T::Style).Stored(&T::IsStyleStored);
    c.Property("Width", &T::Width, &T::Width).Stored(&T::IsWidthStored);
}

// Copies the look only; the line keeps its link to its own frame, which the stored checks compare
// against.
void TvrFrameLine::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TvrFrameLine*>(Source);
    if (!s) return;
    Color = s->Color;
    Style = s->Style;
    Width = s->Width;
}

// A line's colour is worth writing only when it departs from the frame's, since setting the
// frame's colour gives it to every line. A line without a frame has nothing to inherit from and is
// always written. Style and width follow the same rule.
bool TvrFrameLine::IsColorStored() const {
    return !FFrame || Color != FFrame->Color();
}
bool TvrFrameLine::IsStyleStored() const {
    return !FFrame || Style != FFrame->Style();
}
bool TvrFrameLine::IsWidthStored() const {
    return !FFrame || vrDiffers(Width, FFrame->Width());
}

// --- frame --------------------------------------------------------------------------------------

ORV_META_IMPL(TvrFrame)
void TvrFrame::DeclareMeta(meta::Class<TvrFrame>& c) {
    using T = TvrFrame;
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Default(clBlack);
    c.Property("DropShadow", &T::DropShadow, &T::SetDropShadow).Default(false);
    c.Property("ShadowColor", &T::ShadowColor, &T::SetShadowColor).TypeName("TColor").Default(clBlack);
    c.Property("ShadowWidth", &T::ShadowWidth, &T::SetShadowWidth).Stored(+[](const T& f) {
        return vrDiffers(f.ShadowWidth(), 4);
    });
    c.Property("Style", &T::Style, &T::SetStyle).Default(fsSolid);
    // The set of sides travels as the number made by vrFrameTypBits, so a full frame is 15 and no
    // frame is 0, the default.
    c.Property("Typ", &T::TypBits, &T::SetTypBits).Default(0);
    c.Property("Width", &T::Width, &T::SetWidth).Stored(+[](const T& f) { return vrDiffers(f.Width(), 1); });
    // The lines have to be applied after Color, Style and Width: those setters write into all four
    // lines and would wipe out a line's own value set before them.
    c.Property("LeftLine", &T::LeftLine, &T::SetLeftLine);
    c.Property("TopLine", &T::TopLine, &T::SetTopLine);
    c.Property("RightLine", &T::RightLine, &T::SetRightLine);
    c.Property("BottomLine", &T::BottomLine, &T::SetBottomLine);
}

TvrFrame::TvrFrame() = default;

void TvrFrame::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TvrFrame*>(Source);
    if (!s) return;
    // The fields are written directly, because the setters would spread the common values over the
    // lines and report a change each time. The lines are copied one by one, and one PartChanged
    // covers the whole copy.
    FColor = s->FColor;
    FStyle = s->FStyle;
    FWidth = s->FWidth;
    FDropShadow = s->FDropShadow;
    FShadowWidth = s->FShadowWidth;
    FShadowColor = s->FShadowColor;
    FTyp = s->FTyp;
    for (int i = 0; i < 4; ++i)
        FLines[i].Assign(&s->FLines[i]);
    PartChanged();
}

// Any colour a single line had of its own is lost here; to keep one, set the line after the frame.
// SetStyle and SetWidth behave alike.
void TvrFrame::SetColor(TColor Value) {
    FColor = Value;
    for (auto& l : FLines)
        l.Color = Value;
    PartChanged();
}
void TvrFrame::SetStyle(TvrFrameStyle Value) {
    FStyle = Value;
    for (auto& l : FLines)
        l.Style = Value;
    PartChanged();
}
void TvrFrame::SetWidth(Extended Value) {
    FWidth = Value;
    for (auto& l : FLines)
        l.Width = Value;
    PartChanged();
}

// --- highlight ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrHighlight)
void TvrHighlight::DeclareMeta(meta::Class<TvrHighlight>& c) {
    using T = TvrHighlight;
    c.Property("Active", &T::Active, &T::SetActive).Stored(false);
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Default(clTransparent);
    c.Property("Condition", &T::Condition, &T::SetCondition);
    c.Property("Font", &T::Font, &T::SetFont);
}

TvrHighlight::TvrHighlight() {
    // The name is made once rather than at every text object.
    static const String arial("Arial");
    FFont.SetName(arial);
    FFont.SetSize(10);
    FFont.SetColor(clRed);
    FFont.SetCharset(DEFAULT_CHARSET);
    // Code that changes the font directly passes no setter of this class, so the font itself has
    // to report. Hooked up after the defaults are set, so that these do not count as changes.
    FFont.OnChange = [this](TObject*) { PartChanged(); };
}

// Takes over font, colour and condition; Active keeps the value it has in this object.
void TvrHighlight::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TvrHighlight*>(Source);
    if (!s) return;
    FFont.Assign(s->FFont);
    FColor = s->FColor;
    FCondition = s->FCondition;
    PartChanged();
}

// --- view ---------------------------------------------------------------------------------------

ORV_META_IMPL(TvrView)
void TvrView::DeclareMeta(meta::Class<TvrView>& c) {
    using T = TvrView;
    c.Property("Align", &T::Align, &T::Align).Default(baNone);
    c.Property("Printable", &T::Printable, &T::Printable).Default(true);
    c.Property("ShiftMode", &T::ShiftMode, &T::ShiftMode).Default(smAlways);
    c.Property("Left", &T::Left, &T::SetLeft);
    c.Property("Top", &T::Top, &T::SetTop);
    c.Property("Width", &T::Width, &T::SetWidth);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("GroupIndex", &T::GroupIndex, &T::GroupIndex).Default(0);
    c.Property("Restrictions", &T::Restrictions, &T::Restrictions).Default(TvrRestrictions());
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    // The event properties hold the name of a script procedure as text, not a code pointer; an
    // empty name means no handler.
    c.Property("OnAfterData", &T::OnAfterData, &T::OnAfterData).TypeName("TvrNotifyEvent");
    c.Property("OnAfterPrint", &T::OnAfterPrint, &T::OnAfterPrint).TypeName("TvrNotifyEvent");
    c.Property("OnBeforePrint", &T::OnBeforePrint, &T::OnBeforePrint).TypeName("TvrNotifyEvent");
    c.Property("OnPreviewClick", &T::OnPreviewClick, &T::OnPreviewClick).TypeName("TvrPreviewClickEvent");
    c.Property("OnPreviewDblClick", &T::OnPreviewDblClick, &T::OnPreviewDblClick).TypeName("TvrPreviewClickEvent");
    c.Property("Hint", &T::Hint, &T::Hint);
    c.Property("ShowHint", &T::ShowHint, &T::ShowHint).Default(false);
}

TvrView::TvrView(TComponent* AOwner) : TvrReportComponent(AOwner) {
    Flags.Include(ofAttributeDiff);
    FFrame.SetPartOwner(this);
}

TvrView::~TvrView() = default;

// Keeps pointer and name in step and asks the data set to announce its end, so that the object's
// Notification can drop the pointer. Null clears both.
void vrBindDataSet(TvrComponent* Obj, TvrDataSet*& DataSet, String& Name, TvrDataSet* Value) {
    DataSet = Value;
    Name = Value ? Value->UserName() : String();
    if (Value) Value->FreeNotification(Obj);
}

// The name is kept even when no data set is found for it, so the reference is not lost while its
// data set is absent. The present pointer is handed to the search as well.
void vrBindDataSetName(TvrComponent* Obj, TvrDataSet*& DataSet, String& Name, const String& Value) {
    Name = Value;
    DataSet = Obj->FindDataSet(DataSet, Value);
    if (DataSet) DataSet->FreeNotification(Obj);
}

void TvrView::SetDataSet(TvrDataSet* Value) {
    vrBindDataSet(this, FDataSet, FDataSetName, Value);
}

// A bound data set answers with its current name, so a later rename shows; the stored name serves
// only while nothing is bound.
String TvrView::DataSetName() const {
    return FDataSet ? FDataSet->UserName() : FDataSetName;
}

void TvrView::SetDataSetName(const String& Value) {
    vrBindDataSetName(this, FDataSet, FDataSetName, Value);
}

void TvrView::Notification(TComponent* AComponent, TOperation Operation) {
    TvrReportComponent::Notification(AComponent, Operation);
    // Only the pointer is cleared. The stored name stays, and DataSetName falls back to it.
    if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

void TvrView::BeginDraw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
                        Extended AOffsetY) {
    Extended l, t;
    AbsPosition(l, t);
    BeginDrawAt(ACanvas, AScaleX, AScaleY, AOffsetX, AOffsetY, l, t);
}

// Takes the absolute position from the caller, which spares a caller that already knows it the
// call to AbsPosition. The fields set here are what DrawBackground and DrawFrame read, so this
// must run before them for each drawing, with a canvas that outlives both.
void TvrView::BeginDrawAt(TCanvas* ACanvas, const Extended& AScaleX, const Extended& AScaleY,
                          const Extended& AOffsetX, const Extended& AOffsetY, const Extended& l, const Extended& t) {
    Canvas = ACanvas;
    ScaleX = AScaleX;
    ScaleY = AScaleY;
    OffsetX = AOffsetX;
    OffsetY = AOffsetY;
    const TRect r = PixelRectAt(AScaleX, AScaleY, AOffsetX, AOffsetY, l, t);
    X = r.Left;
    Y = r.Top;
    X1 = r.Right;
    Y1 = r.Bottom;
    DX = X1 - X;
    DY = Y1 - Y;
    // The horizontal scale alone decides the frame's thickness, as it does for all four sides in
    // DrawFrame.
    FramePixels = vrRoundHalfAway(AScaleX * FFrame.Width());
}

// Rounds the edges, not the size, so that touching objects share a pixel edge. At scale 1 an
// object at 10.4 with width 10.4 spans 10 to 21, and its neighbour at 20.8 also starts at 21; a
// rounded width of 10 would end at 20 and leave a gap.
TRect TvrView::PixelRectAt(const Extended& AScaleX, const Extended& AScaleY, const Extended& AOffsetX,
                           const Extended& AOffsetY, const Extended& l, const Extended& t) const {
    TRect r{vrRoundHalfAway(AOffsetX + AScaleX * l), vrRoundHalfAway(AOffsetY + AScaleY * t),
            vrRoundHalfAway(AOffsetX + AScaleX * (l + Width())),
            vrRoundHalfAway(AOffsetY + AScaleY * (t + Height()))};
    // The shadow lies within the object's own bounds, so the body shrinks to make room for it;
    // DrawFrame later paints the freed strip.
    if (FFrame.DropShadow()) {
        r.Right -= vrRoundHalfAway(AScaleX * FFrame.ShadowWidth());
        r.Bottom -= vrRoundHalfAway(AScaleY * FFrame.ShadowWidth());
    }
    return r;
}

void TvrView::DrawBackground() {
    if (Color() != clTransparent) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(Color());
        Canvas->FillRect(TRect{X, Y, X1, Y1});
    }
    Canvas->Brush()->SetStyle(BrushStyle());
    // A pattern is laid over the fill in the frame's colour; the transparent mode keeps the fill
    // visible between its strokes. The extra pixel takes in the right and bottom edges, which
    // FillRect leaves out.
    if (BrushStyle() != bsSolid && BrushStyle() != bsClear) {
        Canvas->Brush()->SetColor(FFrame.Color());
        Canvas->SetBkMode(TRANSPARENT);
        Canvas->FillRect(TRect{X, Y, X1 + 1, Y1 + 1});
    }
}

// Builds thickness from parallel lines drawn with the current pen, shifted across the direction of
// the line. Width 3 uses offsets -1 to 1, width 4 uses -2 to 1, so an even width puts its extra
// line on the side of the smaller coordinate. Zero or less still draws one line.
void DrawThickLine(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, int Width) {
    if (Width <= 0) Width = 1;
    const bool horizontal = std::abs(X2 - X1) >= std::abs(Y2 - Y1);
    const int from = -(Width / 2), to = (Width - 1) - Width / 2;
    for (int d = from; d <= to; ++d) {
        if (horizontal) {
            Canvas->MoveTo(X1, Y1 + d);
            Canvas->LineTo(X2, Y2 + d);
        } else {
            Canvas->MoveTo(X1 + d, Y1);
            Canvas->LineTo(X2 + d, Y2);
        }
    }
}

// Styles without a pen style of their own come out solid; DrawSide handles those in its own
// branches and calls this only for the dashed and dotted ones.
TPenStyle vrFramePenStyle(TvrFrameStyle s) {
    switch (s) {
    case fsDash:
        return psDash;
    case fsDot:
        return psDot;
    case fsDashDot:
        return psDashDot;
    case fsDashDotDot:
        return psDashDotDot;
    default:
        return psSolid;
    }
}

namespace {

// One side of the frame from (x1, y1) to (x2, y2); startFree / endFree: no neighbouring side is
// drawn at that end; outer: the direction (+1 / -1) that points away from the object.
void DrawSide(TCanvas* c, const TvrFrameLine& line, TvrFrameStyle frameStyle, Extended scale, TColor fill,
              int x1, int y1, int x2, int y2, bool startNeighbour, bool endNeighbour, int outer) {
    const int w = vrRoundHalfAway(line.Width * scale);
    const bool horizontal = y1 == y2;
    TPen* pen = c->Pen();
    pen->SetColor(line.Color);
    const TvrFrameStyle style = line.Style;
    (void)frameStyle;
    if (style == fsSolid || style == fsDouble) {
        // Pull free ends in so that the pen's caps stay inside the rectangle.
        const int pull = w / 2;
        // With w = 5 a side from 10 to 100 that is free at both ends is drawn from 12 to 98, and
        // the square caps add the half width back. An end with a neighbour is not pulled in, so
        // its cap fills the corner. The sign allows for sides drawn in either direction.
        if (horizontal) {
            if (!startNeighbour) x1 += x1 <= x2 ? pull : -pull;
            if (!endNeighbour) x2 -= x1 <= x2 ? pull : -pull;
        } else {
            if (!startNeighbour) y1 += y1 <= y2 ? pull : -pull;
            if (!endNeighbour) y2 -= y1 <= y2 ? pull : -pull;
        }
    }
    switch (style) {
    case fsSolid:
        // A geometric pen with square caps, so the corners of neighbouring sides are filled.
        pen->SetStyle(psSolid);
        pen->SetWidth(w);
        pen->SetEndCap(pecSquare);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
        // The pen belongs to the canvas and is shared by later drawing, so the cap goes back to
        // round.
        pen->SetEndCap(pecRound);
        break;
    case fsDouble: {
        pen->SetStyle(psSolid);
        pen->SetWidth(1);
        // Draws one of the two parallel lines. For a top side at y = 50 from 10 to 100 with w = 2
        // and both neighbours, the outer line runs at y = 48 from 8 to 102 and the inner one at y
        // = 52 from 12 to 98, so they meet those of the neighbouring sides at the corners.
        auto lineAt = [&](int offset, int lengthen) {
            // lengthen applies at ends with a neighbour only
            int a1 = x1, b1 = y1, a2 = x2, b2 = y2;
            if (horizontal) {
                b1 += offset;
                b2 += offset;
                if (startNeighbour) a1 -= lengthen;
                if (endNeighbour) a2 += lengthen;
            } else {
                a1 += offset;
                a2 += offset;
                if (startNeighbour) b1 -= lengthen;
                if (endNeighbour) b2 += lengthen;
            }
            c->MoveTo(a1, b1);
            c->LineTo(a2, b2);
        };
        lineAt(outer * w, w);
        lineAt(-outer * w, -w);
        // The middle is painted in the object's colour; with a transparent object, whatever lies
        // below shows between the two lines.
        if (fill != clTransparent) {
            pen->SetColor(fill);
            lineAt(0, 0);
        }
        break;
    }
    case fsAltDot:
    case fsSquare: {
        // A solid line in the object's colour goes underneath first, so the gaps of the pattern
        // show that colour. The line's own colour has to be restored before the pattern is drawn.
        if (fill != clTransparent) {
            pen->SetStyle(psSolid);
            pen->SetWidth(1);
            pen->SetColor(fill);
            DrawThickLine(c, x1, y1, x2, y2, w);
            pen->SetColor(line.Color);
        }
        // A geometric pen with a user pattern: one on, one off for thin sides, squares of w
        // every 2w, or round dots 2w apart.
        pen->SetStyle(psSolid);
        pen->SetWidth(std::max(1, w));
        if (w <= 1) {
            pen->SetUserDash({1, 1});
            pen->SetEndCap(pecFlat);
        } else if (style == fsSquare) {
            pen->SetUserDash({w, w});
            pen->SetEndCap(pecFlat);
        } else {
            // A dash of length zero is visible only through its round caps, which make it a dot as
            // wide as the pen: with w = 3, dots of 3 pixels every 6.
            pen->SetUserDash({0, 2 * w});
            pen->SetEndCap(pecRound);
        }
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
        // Without this reset, later lines drawn with the same pen would keep the pattern.
        pen->SetUserDash({});
        pen->SetEndCap(pecRound);
        break;
    }
    default:
        pen->SetStyle(vrFramePenStyle(style));
        // The pen stays one pixel wide and DrawThickLine supplies the thickness with w parallel
        // copies, each starting its pattern at the same end.
        pen->SetWidth(1);
        DrawThickLine(c, x1, y1, x2, y2, w);
        break;
    }
}
} // namespace

void TvrView::DrawFrame() {
    TvrFrame& f = FFrame;
    // Painted even when the frame has no sides. With X1 = 100, Y = 10, Y1 = 50 and a shadow of 4
    // pixels, the right strip covers columns 100 to 103 from y = 14 down, and the bottom strip
    // rows 50 to 53 from X + 4 on. The offset at the start makes the shadow look shifted from the
    // body.
    if (f.DropShadow()) {
        TPen* pen = Canvas->Pen();
        pen->SetStyle(psSolid);
        pen->SetWidth(1);
        pen->SetColor(f.ShadowColor());
        const int s = vrRoundHalfAway(f.ShadowWidth() * ScaleX);
        DrawThickLine(Canvas, X1 + s / 2, Y + s, X1 + s / 2, Y1, s);
        const int t = vrRoundHalfAway(f.ShadowWidth() * ScaleY);
        DrawThickLine(Canvas, X + t, Y1 + t / 2, X1 + t, Y1 + t / 2, t);
    }
    // The frame's common colour and width decide here, not those of the lines: a transparent frame
    // colour or zero width suppresses all sides, even one whose line has its own colour.
    if (f.Typ().Empty() || f.Color() == clTransparent || !vrDiffers(f.Width(), 0)) return;
    Canvas->Brush()->SetStyle(bsSolid);
    // Sets what the gaps of broken lines show: the object's colour, or the surface below when the
    // object is transparent.
    if (f.Style() != fsSolid) {
        if (Color() != clTransparent) {
            Canvas->Brush()->SetColor(Color());
            Canvas->SetBkMode(OPAQUE);
            Canvas->SetBkColor(Color());
        } else {
            Canvas->SetBkMode(TRANSPARENT);
        }
    }
    const bool l = f.Typ().Contains(ftLeft), r = f.Typ().Contains(ftRight), t = f.Typ().Contains(ftTop),
               b = f.Typ().Contains(ftBottom);
    const bool dashed = f.Style() != fsSolid;
    if (l) {
        // In a frame that is not solid, a left line of exactly 2 pixels starts one pixel higher.
        // The frame's style decides this, not the line's; the bottom side has a similar extension
        // for 1 pixel.
        const int e = vrRoundHalfAway(f.LeftLine()->Width * ScaleX) == 2 && dashed ? 1 : 0;
        DrawSide(Canvas, *f.LeftLine(), f.Style(), ScaleX, Color(), X, Y - e, X, Y1, t, b, -1);
    }
    if (r) DrawSide(Canvas, *f.RightLine(), f.Style(), ScaleX, Color(), X1, Y, X1, Y1, t, b, 1);
    if (t) DrawSide(Canvas, *f.TopLine(), f.Style(), ScaleX, Color(), X, Y, X1, Y, l, r, -1);
    if (b) {
        const int e = vrRoundHalfAway(f.BottomLine()->Width * ScaleX) == 1 && dashed ? 1 : 0;
        DrawSide(Canvas, *f.BottomLine(), f.Style(), ScaleX, Color(), X, Y1, X1 + e, Y1, l, r, 1);
    }
    // Later drawing on this canvas finds a plain one-pixel pen again, whatever the last side used.
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
}

void TvrView::Draw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
                   Extended AOffsetY) {
    BeginDraw(ACanvas, AScaleX, AScaleY, AOffsetX, AOffsetY);
    DrawBackground();
    DrawFrame();
}

void TvrView::BeforePrint() {
    TvrReportComponent::BeforePrint();
    // There is one saved copy, so each BeforePrint needs its AfterPrint before the next one; a
    // second call after GetData would save the expanded texts as if they were the originals.
    FSavedTagStr = TagStr;
    FSavedURL = URL();
    if (TvrReport* report = GetReport()) report->SetSelfVariable(this);
}

// Replaces each bracketed expression by its calculated value: "Sum [1+2]!" becomes "Sum 3!".
// Positions count from 1, hence the shifts when indexing. The scan stops at a bracket that is
// never closed and leaves the rest as it is.
String TvrView::ExpandBrackets(const String& Text) {
    String s = Text;
    Integer pos = 1;
    while (pos <= static_cast<Integer>(s.size())) {
        const unsigned char ch = static_cast<unsigned char>(s[static_cast<size_t>(pos - 1)]);
        if (ch != '[') {
            // Multi-byte characters are stepped over as a whole.
            pos += ch < 0x80 ? 1 : ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : 2;
            continue;
        }
        String inner;
        Integer endPos = pos, start = pos;
        ExtractBracketedText(s, "[", "]", inner, endPos, start);
        // An open bracket without its close bracket stays literal text.
        if (endPos == start || s[static_cast<size_t>(endPos - 1)] != ']') break;
        String value;
        // Without a report nothing can be calculated, and the expression is replaced by empty
        // text.
        if (TvrReport* report = GetReport()) value = VarToStr(report->Calc(inner));
        s = s.substr(0, static_cast<size_t>(pos - 1)) + value + s.substr(static_cast<size_t>(endPos));
        // Continues behind the inserted value, so brackets that come from the data are not
        // evaluated in their turn.
        pos += static_cast<Integer>(value.size());
    }
    return s;
}

void TvrView::GetData() {
    // The search for a bracket spares plain texts the scan and the assignment.
    if (TagStr.find('[') != String::npos) TagStr = ExpandBrackets(TagStr);
    if (URL().find('[') != String::npos) SetURL(ExpandBrackets(URL()));
}

void TvrView::AfterPrint() {
    TvrReportComponent::AfterPrint();
    // Brings back the expressions GetData replaced, so that the next print evaluates them anew.
    // Relies on BeforePrint having run for this print.
    TagStr = FSavedTagStr;
    SetURL(FSavedURL);
}

// Appends an attribute for each compared property that differs from the template. A null template,
// or one that is not a view, yields just the base class's part.
String TvrView::Diff(TvrComponent* Template) {
    String s = TvrReportComponent::Diff(Template);
    auto* t = dynamic_cast<TvrView*>(Template);
    if (!t) return s;
    if (BrushStyle() != t->BrushStyle()) s += vrDiffAttr("BrushStyle", vrDiffEnum<TBrushStyle>(BrushStyle()));
    if (Align != t->Align) s += vrDiffAttr("Align", vrDiffEnum<TvrBandAlign>(Align));
    if (Color() != t->Color()) s += vrDiffAttr("Color", IntToStr(Color()));
    const TvrFrame& f = FFrame;
    const TvrFrame& g = t->FFrame;
    if (f.Color() != g.Color()) s += vrDiffAttr("Frame.Color", IntToStr(f.Color()));
    if (f.DropShadow() != g.DropShadow()) s += vrDiffAttr("Frame.DropShadow", vrDiffBool(f.DropShadow()));
    if (f.ShadowColor() != g.ShadowColor()) s += vrDiffAttr("Frame.ShadowColor", IntToStr(f.ShadowColor()));
    if (vrDiffers(f.ShadowWidth(), g.ShadowWidth()))
        s += vrDiffAttr("Frame.ShadowWidth", FloatToStr(f.ShadowWidth()));
    if (f.Style() != g.Style()) s += vrDiffAttr("Frame.Style", vrDiffEnum<TvrFrameStyle>(f.Style()));
    if (f.Typ() != g.Typ()) s += vrDiffAttr("Frame.Typ", IntToStr(f.TypBits()));
    if (vrDiffers(f.Width(), g.Width())) s += vrDiffAttr("Frame.Width", FloatToStr(f.Width()));
    const char* names[4] = {"Frame.LeftLine", "Frame.TopLine", "Frame.RightLine", "Frame.BottomLine"};
    const TvrFrameLine* mine[4] = {f.LeftLine(), f.TopLine(), f.RightLine(), f.BottomLine()};
    const TvrFrameLine* theirs[4] = {g.LeftLine(), g.TopLine(), g.RightLine(), g.BottomLine()};
    const bool colorChanged = f.Color() != g.Color(), styleChanged = f.Style() != g.Style(),
               widthChanged = vrDiffers(f.Width(), g.Width());
    for (int i = 0; i < 4; ++i) {
        const TvrFrameLine& m = *mine[i];
        const TvrFrameLine& o = *theirs[i];
        const String n = names[i];
        // When the frame's colour is written, applying it recolours all lines, so a line is then
        // compared with the new frame colour and no longer with the template's line. If the frame
        // turns from black to blue while its left line stays red as in the template, the red must
        // still be written. Style and width work the same way.
        if (colorChanged ? m.Color != f.Color() : m.Color != o.Color)
            s += vrDiffAttr(n + ".Color", IntToStr(m.Color));
        if (styleChanged ? m.Style != f.Style() : m.Style != o.Style)
            s += vrDiffAttr(n + ".Style", vrDiffEnum<TvrFrameStyle>(m.Style));
        if (widthChanged ? vrDiffers(m.Width, f.Width()) : vrDiffers(m.Width, o.Width))
            s += vrDiffAttr(n + ".Width", FloatToStr(m.Width));
    }
    if (Cursor != t->Cursor) s += vrDiffAttr("Cursor", IntToStr(Cursor));
    if (Printable != t->Printable) s += vrDiffAttr("Printable", vrDiffBool(Printable));
    // The tag and the URL are free text, so characters with a meaning in XML have to be escaped
    // before they go into an attribute.
    if (TagStr != t->TagStr) s += vrDiffAttr("TagStr", EscapeXMLText(TagStr));
    if (URL() != t->URL()) s += vrDiffAttr("URL", EscapeXMLText(URL()));
    return s;
}
