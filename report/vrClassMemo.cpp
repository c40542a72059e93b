// Text objects: published properties, the text rectangle, measuring, drawing, splitting and the
// text diff of prepared pages.
#include "report/vrClassMemo.h"

#include "classes/MetaBuilder.h"
#include "gui/Bitmap.h"
#include "report/vrClassDiffText.h"
#include "report/vrClassOptions.h"
#include "report/vrClassReport.h"
#include "report/vrRounding.h"
#include "report/vrShortcuts.h"
#include "report/vrXML.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {
int Rnd(Extended v) {
    return vrRoundHalfAway(v);
}
// The scale of placing and laying out at the report's own size, given by reference.
constexpr Extended UnitScale = 1;
// Holds the layout lock for a scope.
struct TLayoutUse {
    TvrDrawText& Layout;
    explicit TLayoutUse(TvrDrawText& l) : Layout(l) { Layout.LockLayout(); }
    ~TLayoutUse() { Layout.UnlockLayout(); }
};
} // namespace

ORV_META_IMPL(TvrFormat)
void TvrFormat::DeclareMeta(meta::Class<TvrFormat>& c) {
    using T = TvrFormat;
    c.Property("DecimalSeparator", &T::DecimalSeparator, &T::SetDecimalSeparator);
    c.Property("FormatStr", &T::FormatStr, &T::SetFormatStr);
    c.Property("Kind", &T::Kind, &T::SetKind).Default(fkText);
    c.Property("ThousandSeparator", &T::ThousandSeparator, &T::SetThousandSeparator);
}

ORV_META_IMPL(TvrStretcheable)
void TvrStretcheable::DeclareMeta(meta::Class<TvrStretcheable>& c) {
    c.Property("StretchMode", &TvrStretcheable::StretchMode, &TvrStretcheable::StretchMode)
        .Default(smDontStretch);
}

ORV_META_IMPL(TvrCustomMemoView)
void TvrCustomMemoView::DeclareMeta(meta::Class<TvrCustomMemoView>& c) {
    using T = TvrCustomMemoView;
    c.Property("FirstParaBreak", &T::FirstParaBreak, &T::FirstParaBreak).Default(false);
    c.Property("LastParaBreak", &T::LastParaBreak, &T::LastParaBreak).Default(false);
    c.Property("Cursor", &T::Cursor, &T::Cursor).TypeName("TCursor").Default(0);
    c.Property("TagStr", &T::TagStr, &T::TagStr);
    c.Property("URL", &T::URL, &T::SetURL);
}

namespace {
// The properties both published text objects have.
template <class T> void DeclareCommonMemo(meta::Class<T>& c) {
    c.Property("AutoWidth", &T::AutoWidth, &T::AutoWidth).Default(false);
    c.Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle).Default(bsSolid);
    c.Property("CharSpacing", &T::CharSpacing, &T::SetCharSpacing).Stored(+[](const T& o) {
        return vrDiffers(o.CharSpacing(), 0);
    });
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Default(clTransparent);
    c.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    c.Property("Font", &T::Font, &T::SetFont).Stored(&T::IsFontStored);
    c.Property("Frame", &T::Frame, &T::SetFrame);
    c.Property("GapX", &T::GapX, &T::SetGapX).Stored(+[](const T& o) { return vrDiffers(o.GapX(), 2); });
    c.Property("GapY", &T::GapY, &T::SetGapY).Stored(+[](const T& o) { return vrDiffers(o.GapY(), 1); });
    c.Property("HAlign", &T::HAlign, &T::SetHAlign).Default(TvrHAlign::haLeft);
    c.Property("HideZeros", &T::HideZeros, &T::HideZeros).Default(false);
    c.Property("Highlight", &T::Highlight, &T::SetHighlight).Stored(+[](const T& o) {
        return !Trim(o.Highlight()->Condition()).empty();
    });
    // The text, for the inspector; layouts keep it as the object's text.
    c.Property("Memo", &T::Memo, &T::SetMemo).Stored(false);
    c.Property("ParentFont", &T::ParentFont, &T::SetParentFont).Default(true);
    c.Property("Rotation", &T::Rotation, &T::SetRotation).Default(0);
    c.Property("RTLReading", &T::RTLReading, &T::RTLReading).Default(false);
    c.Property("Style", &T::Style, &T::SetStyle);
    c.Property("SuppressRepeated", &T::SuppressRepeated, &T::SuppressRepeated).Default(false);
    c.Property("VAlign", &T::VAlign, &T::SetVAlign).Default(TvrVAlign::vaTop);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
}
} // namespace

ORV_META_IMPL(TvrMemoView)
void TvrMemoView::DeclareMeta(meta::Class<TvrMemoView>& c) {
    using T = TvrMemoView;
    DeclareCommonMemo(c);
    c.Property("AllowExpressions", &T::AllowExpressions, &T::AllowExpressions).Default(true);
    c.Property("AllowHTMLTags", &T::AllowHTMLTags, &T::SetAllowHTMLTags).Default(false);
    c.Property("Clipped", &T::Clipped, &T::Clipped).Default(true);
    c.Property("DataField", &T::DataField, &T::DataField);
    // The data set itself, for the inspector; layouts keep its name.
    c.Property("DataSet", &T::DataSet, &T::SetDataSet).Stored(false);
    c.Property("DataSetName", &T::DataSetName, &T::SetDataSetName);
    c.Property("ExpressionDelimiters", &T::ExpressionDelimiters, &T::ExpressionDelimiters)
        .Stored(+[](const T& o) { return o.ExpressionDelimiters != "[,]"; });
    c.Property("FlowTo", &T::FlowTo, &T::SetFlowTo);
    c.Property("LineSpacing", &T::LineSpacing, &T::SetLineSpacing).Stored(+[](const T& o) {
        return vrDiffers(o.LineSpacing(), 2);
    });
    c.Property("ParagraphGap", &T::ParagraphGap, &T::SetParagraphGap).Stored(+[](const T& o) {
        return vrDiffers(o.ParagraphGap(), 0);
    });
    c.Property("Underlines", &T::Underlines, &T::Underlines).Default(false);
    c.Property("UseDefaultCharset", &T::UseDefaultCharset, &T::SetUseDefaultCharset).Default(false);
    c.Property("WordBreak", &T::WordBreak, &T::SetWordBreak).Default(false);
    c.Property("Wysiwyg", &T::Wysiwyg, &T::Wysiwyg).Default(true);
}

ORV_META_IMPL(TvrSysMemoView)
void TvrSysMemoView::DeclareMeta(meta::Class<TvrSysMemoView>& c) {
    DeclareCommonMemo(c);
}

TvrCustomMemoView::TvrCustomMemoView(TComponent* AOwner)
    : TvrStretcheable(AOwner) {
    Flags.Exclude(ofAttributeDiff);
    FDisplayFormat.SetPartOwner(this);
    FHighlight.SetPartOwner(this);
    PreviousValue = Null();
    SetParentFont(true);
}

TvrCustomMemoView::~TvrCustomMemoView() = default;

void TvrCustomMemoView::SetFlowTo(TvrCustomMemoView* Value) {
    FFlowTo = Value == this ? nullptr : Value;
    if (FFlowTo) FFlowTo->FreeNotification(this);
}

void TvrCustomMemoView::Notification(TComponent* AComponent, TOperation Operation) {
    TvrStretcheable::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFlowTo) FFlowTo = nullptr;
}

void TvrCustomMemoView::SetStyle(const String& Value) {
    FStyle = Value;
    if (TvrReport* report = GetReport())
        if (TvrStyleItem* item = report->Styles()->Find(Value)) ApplyStyle(item);
}

void TvrCustomMemoView::ApplyStyle(TvrStyleItem* Item) {
    if (!Item) return;
    SetColor(Item->Color);
    SetFont(Item->Font());
    SetFrame(Item->Frame());
}

AnsiString TvrCustomMemoView::AnsiText() const {
    return WideToAnsiByCharset(Text(), Font()->Charset(), 0);
}

void TvrCustomMemoView::SetAnsiText(const AnsiString& Value) {
    SetText(AnsiToWideByCharset(Value, Font()->Charset(), 0));
}

bool TvrCustomMemoView::GetLayoutText(String& Utf8) const {
    Utf8 = WideToUtf8(FMemo.Text());
    return true;
}

bool TvrCustomMemoView::SetLayoutText(const String& Utf8) {
    SetLayoutTextFrom(Utf8);
    return true;
}

namespace {
// What a byte of a layout text asks of SetLayoutTextFrom: 1, a byte of a character beyond ASCII;
// 2, a unit SetText cuts the text at (NUL, CR, LF).
constexpr std::array<unsigned char, 256> LayoutByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (size_t c = 0x80; c < kinds.size(); ++c)
        kinds[c] = 1;
    kinds[0] = kinds['\r'] = kinds['\n'] = 2;
    return kinds;
}();
} // namespace

void TvrCustomMemoView::SetLayoutTextFrom(std::string_view Utf8) {
    // Nearly every text is one line of ASCII. Each byte is widened straight into the memo's one
    // line (over the line already there, keeping its room) while its kind is gathered, with no
    // branch a byte; a text beyond ASCII is converted again as a whole. A text without a unit
    // SetText cuts at (NUL, CR, LF, U+2028) is the memo's only line as it stands. Only the text
    // changes: TouchText, which keeps the look stamp.
    const size_t n = Utf8.size();
    if (n == 0) {
        FMemo.Clear();
        TouchText();
        return;
    }
    WideString& line = FMemo.OneLine(0);
    line.resize(n);
    const auto* bytes = reinterpret_cast<const unsigned char*>(Utf8.data());
    char16_t* units = line.data();
    unsigned kinds = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        kinds |= LayoutByteKinds[c];
        units[i] = c;
    }
    if (kinds != 0) {
        // The line holds the bytes widened one by one: right for ASCII only.
        WideString wide = (kinds & 1) ? Utf8ToWide(String(Utf8)) : line;
        bool cut = (kinds & 2) != 0;
        if (kinds & 1) {
            cut = false;
            for (const char16_t c : wide)
                cut = cut || c == 0 || c == u'\r' || c == u'\n' || c == u'\u2028';
        }
        if (cut)
            FMemo.SetText(wide);
        else if (wide.empty())
            FMemo.Clear();
        else
            FMemo.SetOneLine(wide, 0);
    }
    TouchText();
}

String TvrCustomMemoView::GetDescription() const {
    return "obText";
}

// --- geometry -----------------------------------------------------------------------------------

void TvrCustomMemoView::BeginDrawAt(TCanvas* ACanvas, const Extended& AScaleX, const Extended& AScaleY,
                                    const Extended& AOffsetX, const Extended& AOffsetY, const Extended& absLeft,
                                    const Extended& absTop) {
    TvrStretcheable::BeginDrawAt(ACanvas, AScaleX, AScaleY, AOffsetX, AOffsetY, absLeft, absTop);
    TextArea = TextAreaOf(TRect{X, Y, X1, Y1}, AScaleX, AScaleY);
}

TRect TvrCustomMemoView::TextMarginsAt(const Extended& AScaleX, const Extended& AScaleY) const {
    const TvrFrame& f = *Frame();
    const Extended w = f.Width();
    int l = 0, t = 0, rt = 0, b = 0;
    if (f.Typ().Contains(ftLeft)) l += Rnd((AScaleX * w - 1) / 2);
    l += Rnd(AScaleX * FGapX);
    if (f.Typ().Contains(ftTop)) t += Rnd((AScaleY * w - 1) / 2);
    t += Rnd(AScaleY * FGapY);
    if (f.Typ().Contains(ftRight)) rt += Rnd(AScaleX * w / 2);
    rt += Rnd(AScaleX * FGapX);
    if (f.Typ().Contains(ftBottom)) b += Rnd(AScaleY * w / 2);
    b += Rnd(AScaleY * FGapY);
    return TRect{l, t, rt, b};
}

TRect TvrCustomMemoView::WithinMargins(const TRect& r, const TRect& margins) {
    return TRect{r.Left + margins.Left, r.Top + margins.Top, r.Right - margins.Right + 1,
                 r.Bottom - margins.Bottom + 1};
}

TRect TvrCustomMemoView::TextAreaOf(const TRect& r, const Extended& AScaleX, const Extended& AScaleY) const {
    return WithinMargins(r, TextMarginsAt(AScaleX, AScaleY));
}

Extended TvrCustomMemoView::ExtraWidth() const {
    const TvrFrame& f = *Frame();
    Extended e = 2 * FGapX;
    if (f.Typ().Contains(ftLeft)) e += (f.Width() - 1) / 2;
    if (f.Typ().Contains(ftRight)) e += f.Width() / 2;
    if (f.DropShadow()) e += f.ShadowWidth();
    return e;
}

Extended TvrCustomMemoView::ExtraHeight() const {
    const TvrFrame& f = *Frame();
    Extended e = 2 * FGapY;
    if (f.Typ().Contains(ftTop)) e += (f.Width() - 1) / 2;
    if (f.Typ().Contains(ftBottom)) e += f.Width() / 2;
    if (f.DropShadow()) e += f.ShadowWidth();
    return e;
}

void TvrCustomMemoView::ApplyLayoutSettings(TvrDrawText& L) {
    L.UseDefaultCharset = FUseDefaultCharset;
    L.ApplyFont(LayoutFont());
    L.ApplyOptions(FWordWrap, FAllowHTMLTags, RTLReading, FWordBreak, Clipped, Wysiwyg, FRotation);
    L.ApplySpacing(FParagraphGap, FCharSpacing, FLineSpacing);
}

Extended TvrCustomMemoView::CalcHeight() {
    TvrDrawText& L = SharedLayout();
    TLayoutUse use(L);
    ApplyLayoutSettings(L);
    TRect box{0, 0, 10000, 10000};
    if (!AutoWidth) {
        TCanvas* saved = Canvas;
        BeginDraw(saved, 1, 1, 0, 0);
        box = TextArea;
    }
    L.ApplyRects(box, box, 1, 1, 1);
    L.LayoutText(FMemo);
    return Rnd(L.LayoutHeight() + ExtraHeight());
}

Extended TvrCustomMemoView::CalcWidth() {
    TvrDrawText& L = SharedLayout();
    TLayoutUse use(L);
    ApplyLayoutSettings(L);
    const TRect box{0, 0, 10000, 10000};
    L.ApplyRects(box, box, 1, 1, 1);
    L.LayoutText(FMemo);
    return Rnd(L.LayoutWidth() + ExtraWidth());
}

void TvrCustomMemoView::GetWrappedText(TWideStrings& lines, bool wrapped) {
    if (!wrapped) {
        lines.Assign(FMemo);
        return;
    }
    Extended l, t;
    AbsPosition(l, t);
    GetWrappedText(lines, true, l, t);
}

void TvrCustomMemoView::GetWrappedText(TWideStrings& lines, bool wrapped, const Extended& absLeft,
                                       const Extended& absTop) {
    if (!wrapped) {
        lines.Assign(FMemo);
        return;
    }
    const TWideStrings& wrappedLines = WrappedTextAt(lines, absLeft, absTop);
    if (&wrappedLines != &lines) lines.SetOneLine(wrappedLines.StringRef(0), 3);
}

TvrTextLook TvrCustomMemoView::Look() const {
    const TFont& font = LayoutFont();
    const TvrFrame& f = *Frame();
    TvrTextLook look;
    vrSetLookFont(look, font);
    look.Fill = FHighlight.Active() ? FHighlight.Color() : Color();
    look.Brush = BrushStyle();
    look.HAlign = FHAlign;
    look.VAlign = FVAlign;
    look.FrameSides = f.Typ();
    look.FrameWidth = f.Width();
    look.FrameColor = f.Color();
    look.FrameStyle = f.Style();
    look.DropShadow = f.DropShadow();
    look.ShadowWidth = f.DropShadow() ? f.ShadowWidth() : 0;
    look.Rotation = FRotation;
    look.LineSpacing = FLineSpacing;
    look.GapX = FGapX;
    look.GapY = FGapY;
    look.ParagraphGap = FParagraphGap;
    look.CharSpacing = FCharSpacing;
    look.WordBreak = FWordBreak;
    look.WordWrap = FWordWrap;
    look.AllowHTMLTags = FAllowHTMLTags;
    look.UseDefaultCharset = FUseDefaultCharset;
    look.FormatKind = FDisplayFormat.Kind();
    look.DecimalSeparator = FDisplayFormat.DecimalSeparator();
    look.FormatStr = FDisplayFormat.FormatStr();
    return look;
}

bool TvrCustomMemoView::OneLineFitHolds(const Extended& absLeft, const Extended& absTop) const {
    const TOneLineFit& fit = FOneLineFit;
    if (!fit.Known || !SharedLayout().MeasuresOneLines()) return false;
    const bool turned = TvrDrawText::TurnedRotation(FRotation);
    if (!(fit.From == (turned ? absTop : absLeft))) return false;
    // The object unchanged but for its text since the look was kept, and no highlight's font in
    // play (a highlight's font is a part of it of its own): the look is the one kept.
    if (fit.LookStamp == LookStamp() && !FHighlight.Active()) return true;
    return fit.Extent == (turned ? Height() : Width()) && fit.Look == Look();
}

UInt64 TvrCustomMemoView::KeptLookStamp() const {
    // (0, a stamp no object has, while the highlight is on.)
    return FHighlight.Active() ? 0 : LookStamp();
}

bool TvrCustomMemoView::LookKept() const {
    const UInt64 stamp = KeptLookStamp();
    return stamp != 0 && FOneLineFit.LookStamp == stamp;
}

void TvrCustomMemoView::KeepOneLineFit(TvrDrawText& L, const Extended& absLeft, const Extended& absTop,
                                       bool whole, const TRect& margins, bool lookKept) {
    TOneLineFit& fit = FOneLineFit;
    fit.Known = false;
    // The look and the margins kept under the same look stamp are the object's still (every
    // change of the look renews the stamp): read again only when it moved.
    if (lookKept) {
        vrCheck(fit.Look == Look(), "a text object's kept look");
    } else {
        fit.Look = Look();
        fit.Margins = margins;
        fit.LookStamp = KeptLookStamp();
    }
    if (FMemo.Count() != 1 || !L.MeasuresOneLines()) return;
    const bool turned = TvrDrawText::TurnedRotation(FRotation);
    fit.From = turned ? absTop : absLeft;
    fit.Extent = turned ? Height() : Width();
    fit.AsciiRoom = L.OneLineAsciiRoom();
    if (whole)
        fit.WholeLine = FMemo.StringRef(0);
    else
        fit.WholeLine.clear();
    fit.Known = true;
}

const TWideStrings& TvrCustomMemoView::WrappedTextAt(TWideStrings& room, const Extended& absLeft,
                                                     const Extended& absTop) {
    // A line the settings at hand are known to keep whole is the text itself, with no layout (on
    // the plain road, vrShortcutsOn, every text is laid out). The whole line is compared as a view:
    // a line of another length differs without a look at its units.
    const bool shortcuts = vrShortcutsOn();
    if (FMemo.Count() == 1 && shortcuts) {
        const WideString& line = FMemo.StringRef(0);
        if (!line.empty() && OneLineFitHolds(absLeft, absTop) &&
            (TvrDrawText::WithinAsciiRoom(line, FOneLineFit.AsciiRoom) ||
             std::u16string_view(line) == FOneLineFit.WholeLine)) {
            if constexpr (vrChecking) {
                const TWideStrings& laidOut = LaidOutLines(room, absLeft, absTop, false);
                vrCheck(laidOut.Count() == 1 && laidOut.StringRef(0) == line, "a text object's one-line memory");
            }
            return FMemo;
        }
    }
    return LaidOutLines(room, absLeft, absTop, shortcuts);
}

const TWideStrings& TvrCustomMemoView::LaidOutLines(TWideStrings& room, const Extended& absLeft,
                                                    const Extended& absTop, bool shortcuts) {
    TvrDrawText& L = SharedLayout();
    TLayoutUse use(L);
    ApplyLayoutSettings(L);
    // The text area drawing at the report's own size would give (the object's own drawing
    // rectangle stays as its last drawing left it). Its margins are made of the frame and the
    // gaps: those kept with the look while its stamp stays.
    const bool lookKept = shortcuts && LookKept();
    const TRect margins = lookKept ? FOneLineFit.Margins : TextMarginsAt(UnitScale, UnitScale);
    if (lookKept) vrCheck(margins == TextMarginsAt(UnitScale, UnitScale), "a text object's kept margins");
    const TvrFrame& f = *Frame();
    // The object's pixel rectangle at the report's own size, as PixelRectAt gives it with a scale
    // of 1 and no offset (multiplying by 1 and adding 0 change no value it rounds), without the
    // products and the call.
    TRect own{Rnd(absLeft), Rnd(absTop), Rnd(absLeft + Width()), Rnd(absTop + Height())};
    if (f.DropShadow()) {
        const int shadow = Rnd(f.ShadowWidth());
        own.Right -= shadow;
        own.Bottom -= shadow;
    }
    const TRect area = WithinMargins(own, margins);
    L.ApplyRects(area, area, UnitScale, UnitScale, UnitScale);
    const TWideStrings& lines = L.LinesOf(FMemo, room);
    if (shortcuts) KeepOneLineFit(L, absLeft, absTop, &lines == &FMemo, margins, lookKept);
    return lines;
}

void TvrCustomMemoView::InitPart() {
    PartText = FMemo.Text();
    FirstParaBreak = false;
    LastParaBreak = false;
}

Extended TvrCustomMemoView::DrawPart() {
    TvrDrawText& L = SharedLayout();
    TLayoutUse use(L);
    const TColor savedColor = Color();
    FMemo.SetText(PartText);
    ApplyLayoutSettings(L);
    BeginDraw(Canvas, 1, 1, 0, 0);
    L.ApplyRects(TextArea, TextArea, 1, 1, 1);
    L.LayoutText(FMemo);
    L.ApplyPartBreaks(FirstParaBreak, LastParaBreak);
    bool inside = false;
    PartText = L.SplitLayout(inside);
    FMemo.SetText(L.FittedText());
    LastParaBreak = inside;
    const Extended space = L.RemainingSpace();
    SetColor(savedColor);
    return FMemo.Count() == 0 || space == 0 ? Height() : space;
}

// --- drawing ------------------------------------------------------------------------------------

void TvrCustomMemoView::FitWidthToText(TvrDrawText& L) {
    const TRect box{0, 0, 10000, 10000};
    L.ApplyRects(box, box, 1, 1, 1);
    L.LayoutText(FMemo);
    const Extended oldWidth = Width(), oldLeft = Left();
    const Extended newWidth = L.LayoutWidth() + ExtraWidth();
    SetWidth(newWidth);
    if (FHAlign == TvrHAlign::haRight)
        SetLeft(oldLeft + oldWidth - newWidth);
    else if (FHAlign == TvrHAlign::haCenter)
        SetLeft(oldLeft + (oldWidth - newWidth) / 2);
    if (Parent()) Parent()->AlignChildren();
}

void TvrCustomMemoView::PrepareForExportFully(Integer pageCount) {
    if (FHighlight.Active()) SetFont(FHighlight.Font());
    TotalPages = pageCount;
    CopyNo = 1;
    // Nearly every text is too short for a page macro or holds no bracket: told before the macros
    // are looked for.
    if (AllowExpressions && !OneLineTooShortForMacro() && MemoMayHoldPageMacro()) ApplyPrintMacros();
    if (AutoWidth) FitWidthForExport();
}

void TvrCustomMemoView::FitWidthForExport() {
    if (InDesigner) {
        // Drawing in the designer keeps the width and may show the data field instead.
        TBitmap scratch(1, 1);
        Draw(scratch.Canvas(), 1, 1, 0, 0);
        return;
    }
    // What drawing leaves of the object, without drawing: the width of the text with the page
    // macros filled in once more (a text may hold one more of each), and no print zoom.
    WideString prepared, filled;
    const bool macros = PrintMacroText(filled);
    if (macros) {
        prepared = Text();
        SetText(filled);
    }
    const TScopeExit restoreText([&] {
        if (macros) SetText(prepared);
    });
    TvrDrawText& L = SharedLayout();
    TLayoutUse use(L);
    ApplyLayoutSettings(L);
    FitWidthToText(L);
    if (!InPrinting) PrintScale = 0;
}

void TvrCustomMemoView::Draw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
                             Extended AOffsetY) {
    TvrDrawText& L = SharedLayout();
    // The page macros are filled in for this drawing only: the next copy, or the next drawing
    // of a cached page, starts again from the text as prepared.
    WideString prepared, filled;
    const bool macros = !InDesigner && PrintMacroText(filled);
    if (macros) {
        prepared = Text();
        SetText(filled);
    } else if (InDesigner && DataSet() && !DataField.empty())
        SetText(Utf8ToWide("[" + DataSetName() + ".\"" + DataField + "\"]"));
    const TScopeExit restoreText([&] {
        if (macros) SetText(prepared);
    });
    const TColor savedColor = Color();
    TLayoutUse use(L);
    ApplyLayoutSettings(L);
    if (FHighlight.Active()) SetColor(FHighlight.Color());
    if (!InDesigner && AutoWidth) FitWidthToText(L);
    BeginDraw(ACanvas, 1, 1, 0, 0);
    const TRect layoutBox = TextArea;
    BeginDraw(ACanvas, AScaleX, AScaleY, AOffsetX, AOffsetY);
    if (!InPrinting) PrintScale = 0;
    L.ApplyRects(layoutBox, TextArea, AScaleX, AScaleY, PrintScale == 0 ? 1 : PrintScale);
    L.LayoutText(FMemo);
    L.ApplyPartBreaks(FirstParaBreak, LastParaBreak);
    DrawBackground();
    DrawFrame();
    if (Underlines && FRotation == 0) {
        TPen* pen = ACanvas->Pen();
        pen->SetColor(Frame()->Color());
        pen->SetWidth(std::max(1, FramePixels));
        pen->SetStyle(psSolid);
        const Extended step = L.LineHeight() * AScaleY;
        if (step > 0)
            for (int k = 1;; ++k) {
                const int y = Rnd(Y + (FGapY - FLineSpacing + 1) * AScaleY + k * step);
                if (y >= Y1) break;
                ACanvas->MoveTo(X, y);
                ACanvas->LineTo(X1, y);
            }
    }
    L.DrawLayout(*ACanvas, FHAlign, FVAlign);
    SetColor(savedColor);
}

// --- printing -----------------------------------------------------------------------------------

void TvrCustomMemoView::BeforePrint() {
    TvrStretcheable::BeforePrint();
    if (!IsDataField()) SavedText = FMemo.Text();
}

void TvrCustomMemoView::AfterPrint() {
    TvrStretcheable::AfterPrint();
    if (!IsDataField()) FMemo.SetText(SavedText);
    RestoreFigureFont();
}

String TvrCustomMemoView::Diff(TvrComponent* Template) {
    String s = TvrStretcheable::Diff(Template);
    auto* t = dynamic_cast<TvrCustomMemoView*>(Template);
    if (t) {
        if (AutoWidth != t->AutoWidth) s += vrDiffAttr("AutoWidth", vrDiffBool(AutoWidth));
        if (vrDiffers(FCharSpacing, t->CharSpacing())) s += vrDiffAttr("CharSpacing", FloatToStr(FCharSpacing));
        if (vrDiffers(FGapX, t->GapX())) s += vrDiffAttr("GapX", FloatToStr(FGapX));
        if (vrDiffers(FGapY, t->GapY())) s += vrDiffAttr("GapY", FloatToStr(FGapY));
        if (FHAlign != t->HAlign()) s += vrDiffAttr("HAlign", vrDiffEnum(FHAlign));
        if (FHighlight.Active() != t->FHighlight.Active())
            s += vrDiffAttr("Highlight.Active", vrDiffBool(FHighlight.Active()));
        // The highlight's font made smaller for a figure (FitFigureToWidth) prints so on the page.
        if (FHighlight.Active() && FHighlight.Font()->Size() != t->FHighlight.Font()->Size())
            s += vrDiffAttr("Highlight.Font.Size", IntToStr(FHighlight.Font()->Size()));
        if (vrDiffers(FLineSpacing, t->LineSpacing())) s += vrDiffAttr("LineSpacing", FloatToStr(FLineSpacing));
        if (FUseDefaultCharset != t->UseDefaultCharset())
            s += vrDiffAttr("UseDefaultCharset", vrDiffBool(FUseDefaultCharset));
    }
    WideString text;
    for (Integer i = 0; i < FMemo.Count(); ++i) {
        if (i) text += u"\r\n";
        text += FMemo.Strings(i);
    }
    s += vrDiffAttr("u", EscapeXMLText(WideToUtf8(text)));
    if (t) {
        if (vrDiffers(FParagraphGap, t->ParagraphGap()))
            s += vrDiffAttr("ParagraphGap", FloatToStr(FParagraphGap));
        if (FRotation != t->FRotation) s += vrDiffAttr("Rotation", IntToStr(FRotation));
        if (RTLReading != t->RTLReading) s += vrDiffAttr("RTLReading", vrDiffBool(RTLReading));
        if (Underlines != t->Underlines) s += vrDiffAttr("Underlines", vrDiffBool(Underlines));
        if (FVAlign != t->VAlign()) s += vrDiffAttr("VAlign", vrDiffEnum(FVAlign));
        if (FWordWrap != t->WordWrap()) s += vrDiffAttr("WordWrap", vrDiffBool(FWordWrap));
        const TvrFormat& f = FDisplayFormat;
        const TvrFormat& g = t->FDisplayFormat;
        if (f.Kind() != g.Kind()) s += vrDiffAttr("DisplayFormat.Kind", vrDiffEnum(f.Kind()));
        if (f.DecimalSeparator() != g.DecimalSeparator())
            s += vrDiffAttr("DisplayFormat.DecimalSeparator", EscapeXMLText(f.DecimalSeparator()));
        if (f.ThousandSeparator() != g.ThousandSeparator())
            s += vrDiffAttr("DisplayFormat.ThousandSeparator", EscapeXMLText(f.ThousandSeparator()));
        if (f.FormatStr() != g.FormatStr())
            s += vrDiffAttr("DisplayFormat.FormatStr", EscapeXMLText(f.FormatStr()));
    }
    if (FirstParaBreak) s += vrDiffAttr("FirstParaBreak", "1");
    if (LastParaBreak) s += vrDiffAttr("LastParaBreak", "1");
    FirstParaBreak = LastParaBreak;
    LastParaBreak = false;
    return s;
}
