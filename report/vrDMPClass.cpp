// Objects of reports for character printers: grid snapping, the fixed printer font, truncated
// text, printer commands and their registration.
#include "report/vrDMPClass.h"

#include "classes/ClassRegistry.h"
#include "classes/MetaBuilder.h"
#include "report/vrClassDiffText.h"
#include "report/vrClassLineMeta.h"
#include "report/vrDsgnIntf.h"
#include "report/vrXML.h"
#include "rtl/Format.h"

#include <cmath>

namespace {
// Keeps report objects on a grid of character cells, C wide and R high, by snapping positions and
// sizes in the overridden setters before the base class stores them. The page holds the printer
// style: its SetFontStyle calls SetParentFont(true) on the objects that follow it, and the text
// object and line then read the style back through DMPPageOf. The text object turns the style into
// a real font, while the line just keeps it. The Diff methods add style or command differences to
// the base class's text.
constexpr Extended C = fr1CharX, R = fr1CharY;

Extended SnapRound(Extended x, Extended cell) {
    return std::nearbyint(x / cell) * cell;
}
// Cuts toward zero, so 2.9 cells become 2 and -2.9 become -2.
Extended SnapTrunc(Extended x, Extended cell) {
    return std::trunc(x / cell) * cell;
}
String StyleBits(const TvrDMPFontStyles& s) {
    return IntToStr(static_cast<Int64>(s.Bits()));
}
// Gives null when the object is on no page or on a page of another kind, so callers must test the
// result.
TvrDMPPage* DMPPageOf(TvrComponent* Obj) {
    return dynamic_cast<TvrDMPPage*>(Obj->Page());
}
} // namespace

// Only bold, italic and underline reach the font. The other attributes, such as condensed or wide,
// leave it unchanged, and SetStyle replaces whatever style the font had.
void vrApplyDMPFontStyle(TFont* Font, const TvrDMPFontStyles& Style) {
    Font->SetName("Courier New");
    Font->SetSize(12);
    TFontStyles fs;
    if (Style.Contains(fsxBold)) fs.Include(fsBold);
    if (Style.Contains(fsxItalic)) fs.Include(fsItalic);
    if (Style.Contains(fsxUnderline)) fs.Include(fsUnderline);
    Font->SetStyle(fs);
}

// --- page -----------------------------------------------------------------------------------------

ORV_META_IMPL(TvrDMPPage)
void TvrDMPPage::DeclareMeta(meta::Class<TvrDMPPage>& c) {
    c.Property("FontStyle", &TvrDMPPage::FontStyle, &TvrDMPPage::SetFontStyle).Default(TvrDMPFontStyles());
}

TvrDMPPage::TvrDMPPage(TComponent* AOwner) : TvrReportPage(AOwner) {
    ApplyPageFont();
}

void TvrDMPPage::ApplyPageFont() {
    // The handler is taken off first, so the font changes below do not call it, and it stays off
    // afterwards.
    Font()->OnChange = nullptr;
    vrApplyDMPFontStyle(Font(), FFontStyle);
}

void TvrDMPPage::SetFontStyle(const TvrDMPFontStyles& Value) {
    FFontStyle = Value;
    ApplyPageFont();
    // The new style must already be stored here, because the objects read it from the page.
    // Setting a flag that is already true is deliberate: the call itself makes them copy the
    // style.
    for (TvrComponent* c : AllObjects())
        if (c->ParentFont()) c->SetParentFont(true);
}

// Paper sizes are kept in another unit than the cells, so they are multiplied by fr01cm, snapped
// and divided back. If a cell were 10 wide and fr01cm were 4, a width of 81 would be 324, snap to
// 320 and be stored as 80.
void TvrDMPPage::RoundPaperToCells() {
    SetSizeAndDimensions(PaperSize(), SnapRound(PaperWidth() * fr01cm, C) / fr01cm,
                         SnapRound(PaperHeight() * fr01cm, R) / fr01cm);
}

void TvrDMPPage::SetDefaults() {
    TvrReportPage::SetDefaults();
    // The paper of the table, not the one the setter already rounded, is cut to whole cells.
    TvrReportPage::SetPaperSize(PaperSize());
    LeftMargin = RightMargin = C / fr01cm;
    TopMargin = BottomMargin = R / fr01cm;
    // Cutting instead of rounding keeps the grid inside the sheet: 82.9 cells become 82, where
    // rounding would give 83 and pass the paper's edge.
    SetSizeAndDimensions(PaperSize(), SnapTrunc(PaperWidth() * fr01cm, C) / fr01cm,
                         SnapTrunc(PaperHeight() * fr01cm, R) / fr01cm);
}

// The base setter comes first because the rounding reads the stored width back.
void TvrDMPPage::SetPaperWidth(Extended Value) {
    TvrReportPage::SetPaperWidth(Value);
    RoundPaperToCells();
}

void TvrDMPPage::SetPaperHeight(Extended Value) {
    TvrReportPage::SetPaperHeight(Value);
    RoundPaperToCells();
}

void TvrDMPPage::SetPaperSize(Integer Value) {
    TvrReportPage::SetPaperSize(Value);
    RoundPaperToCells();
}

// --- text object ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrDMPMemoView)
void TvrDMPMemoView::DeclareMeta(meta::Class<TvrDMPMemoView>& c) {
    using T = TvrDMPMemoView;
    c.Property("AutoWidth", &T::AutoWidth, &T::AutoWidth).Default(false);
    c.Property("AllowExpressions", &T::AllowExpressions, &T::AllowExpressions).Default(true);
    c.Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle).Default(bsSolid);
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Default(clTransparent);
    c.Property("DataField", &T::DataField, &T::DataField);
    c.Property("DataSetName", &T::DataSetName, &T::SetDataSetName);
    c.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    c.Property("ExpressionDelimiters", &T::ExpressionDelimiters, &T::ExpressionDelimiters)
        .Stored(+[](const T& o) { return o.ExpressionDelimiters != "[,]"; });
    // A style taken from the page is not stored. Reading a stored one calls SetFontStyle, which
    // also turns ParentFont off.
    c.Property("FontStyle", &T::FontStyle, &T::SetFontStyle).Stored(+[](const T& o) {
        return !o.ParentFont();
    });
    c.Property("Frame", &T::Frame, &T::SetFrame);
    c.Property("HAlign", &T::HAlign, &T::SetHAlign).Default(TvrHAlign::haLeft);
    c.Property("HideZeros", &T::HideZeros, &T::HideZeros).Default(false);
    // The text, for the inspector; layouts keep it as the object's text.
    c.Property("Memo", &T::Memo, &T::SetMemo).Stored(false);
    c.Property("ParentFont", &T::ParentFont, &T::SetParentFont).Default(true);
    c.Property("RTLReading", &T::RTLReading, &T::RTLReading).Default(false);
    c.Property("SuppressRepeated", &T::SuppressRepeated, &T::SuppressRepeated).Default(false);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
    c.Property("TruncOutboundText", &T::TruncOutboundText, &T::TruncOutboundText).Default(false);
    c.Property("VAlign", &T::VAlign, &T::SetVAlign).Default(TvrVAlign::vaTop);
}

TvrDMPMemoView::TvrDMPMemoView(TComponent* AOwner) : TvrCustomMemoView(AOwner) {
    ApplyDMPFont();
    // The flag is already true, but only this call copies the page's style. Without such a page
    // the font applied above stays.
    if (ParentFont()) SetParentFont(true);
}

// Besides the font this resets the spacings and gaps, so values set earlier are lost whenever the
// style is applied again.
void TvrDMPMemoView::ApplyDMPFont() {
    Font()->OnChange = nullptr;
    vrApplyDMPFontStyle(Font(), FFontStyle);
    SetCharSpacing(0);
    SetLineSpacing(1);
    SetGapX(0);
    SetGapY(0);
}

// An object given its own style stops following its page, so later style changes of the page pass
// it by.
void TvrDMPMemoView::SetFontStyle(const TvrDMPFontStyles& Value) {
    FFontStyle = Value;
    TvrCustomMemoView::SetParentFont(false);
    ApplyDMPFont();
}

// Turning the flag off keeps the style and font last in use; turning it on replaces them only if
// the object is on a character page.
void TvrDMPMemoView::SetParentFont(bool Value) {
    TvrCustomMemoView::SetParentFont(Value);
    if (!Value) return;
    if (TvrDMPPage* page = DMPPageOf(this)) {
        FFontStyle = page->FontStyle();
        ApplyDMPFont();
    }
}

void TvrDMPMemoView::SetLeft(Extended Value) {
    // A right-aligned object at 10.6 cells goes to 10. Rounding would give 11 and carry its right
    // edge a cell further.
    TvrCustomMemoView::SetLeft(Align == baRight ? SnapTrunc(Value, C) : SnapRound(Value, C));
}
void TvrDMPMemoView::SetTop(Extended Value) {
    TvrCustomMemoView::SetTop(SnapRound(Value, R));
}
void TvrDMPMemoView::SetWidth(Extended Value) {
    TvrCustomMemoView::SetWidth(SnapRound(Value, C));
}
void TvrDMPMemoView::SetHeight(Extended Value) {
    TvrCustomMemoView::SetHeight(SnapRound(Value, R));
}

Extended TvrDMPMemoView::CalcHeight() {
    return SnapRound(TvrCustomMemoView::CalcHeight(), R);
}

Extended TvrDMPMemoView::CalcWidth() {
    return SnapRound(TvrCustomMemoView::CalcWidth(), C);
}

void TvrDMPMemoView::DrawFrame() {
    // The frame goes through the cells around the text.
    auto px = [](Extended v) { return static_cast<int>(std::lround(v)); };
    // Half a cell is added on each side before scaling, so an object spanning cells 3 to 8 gets
    // edges at 2.5 and 8.5. Rounding to whole pixels comes last.
    X = px((AbsLeft() - C / 2) * ScaleX + OffsetX);
    Y = px((AbsTop() - R / 2) * ScaleY + OffsetY);
    X1 = px((AbsLeft() + Width() + C / 2) * ScaleX + OffsetX);
    Y1 = px((AbsTop() + Height() + R / 2) * ScaleY + OffsetY);
    TvrCustomMemoView::DrawFrame();
}

// Works on the memo's lines as they stand, without wrapping them. A box of 3 rows by 10 columns
// takes the first 3 of 5 lines, at most 10 characters of each; a box with no rows gives an empty
// text.
AnsiString TvrDMPMemoView::GetTruncatedText() {
    const Integer rows = static_cast<Integer>(std::nearbyint(Height() / R));
    // A negative width is raised to 0 before the cast, since as an unsigned number it would be
    // huge and cut nothing.
    const auto cols = static_cast<size_t>(std::max<Extended>(0, std::nearbyint(Width() / C)));
    WideString text;
    for (Integer i = 0; i < std::min(rows, Memo()->Count()); ++i)
        text += Memo()->Strings(i).substr(0, cols) + u"\r\n";
    return WideToAnsiByCharset(text, DEFAULT_CHARSET, 0);
}

String TvrDMPMemoView::Diff(TvrComponent* Template) {
    String s = TvrCustomMemoView::Diff(Template);
    // The cast gives null for a template of another class, and then only the base differences are
    // returned.
    if (auto* t = dynamic_cast<TvrDMPMemoView*>(Template); t && t->FFontStyle != FFontStyle)
        s += vrDiffAttr("FontStyle", StyleBits(FFontStyle));
    return s;
}

// --- line -----------------------------------------------------------------------------------------

ORV_META_IMPL(TvrDMPLineView)
void TvrDMPLineView::DeclareMeta(meta::Class<TvrDMPLineView>& c) {
    using T = TvrDMPLineView;
    vrDeclareLineArrowProperties(c);
    c.Property("FontStyle", &T::FontStyle, &T::SetFontStyle).Stored(&T::IsFontStored);
    c.Property("Frame", &T::Frame, &T::SetFrame);
    c.Property("ParentFont", &T::ParentFont, &T::SetParentFont).Default(true);
}

TvrDMPLineView::TvrDMPLineView(TComponent* AOwner) : TvrCustomLineView(AOwner) {
    if (ParentFont()) SetParentFont(true);
}

// Unlike in the text object, no font is rebuilt here.
void TvrDMPLineView::SetFontStyle(const TvrDMPFontStyles& Value) {
    FFontStyle = Value;
    TvrCustomLineView::SetParentFont(false);
}

void TvrDMPLineView::SetParentFont(bool Value) {
    TvrCustomLineView::SetParentFont(Value);
    if (!Value) return;
    if (TvrDMPPage* page = DMPPageOf(this)) FFontStyle = page->FontStyle();
}

// With cells 10 wide, 34 becomes 30 + 5 = 35, a right-aligned 36 becomes 40 - 5 = 35, and -14
// becomes -10 - 5 = -15. Negative values need their own case because cutting goes toward zero.
void TvrDMPLineView::SetLeft(Extended Value) {
    // Lines run through the middle of character cells.
    if (Value < 0)
        Value = SnapTrunc(Value, C) - C / 2;
    else if (Align == baRight)
        Value = SnapRound(Value, C) - C / 2;
    else
        Value = SnapTrunc(Value, C) + C / 2;
    TvrCustomLineView::SetLeft(Value);
}
void TvrDMPLineView::SetTop(Extended Value) {
    TvrCustomLineView::SetTop(SnapTrunc(Value, R) + R / 2);
}
void TvrDMPLineView::SetWidth(Extended Value) {
    // A line stretched to the full width is cut, so 20.7 cells become 20 and it does not run a
    // cell too far.
    TvrCustomLineView::SetWidth(Align == baWidth ? SnapTrunc(Value, C) : SnapRound(Value, C));
}

String TvrDMPLineView::Diff(TvrComponent* Template) {
    String s = TvrCustomLineView::Diff(Template);
    if (auto* t = dynamic_cast<TvrDMPLineView*>(Template); t && t->FFontStyle != FFontStyle)
        s += vrDiffAttr("FontStyle", StyleBits(FFontStyle));
    return s;
}

// --- command --------------------------------------------------------------------------------------

ORV_META_IMPL(TvrDMPCommand)
void TvrDMPCommand::DeclareMeta(meta::Class<TvrDMPCommand>& c) {
    c.Property("Command", &TvrDMPCommand::Command, &TvrDMPCommand::Command);
}

std::vector<Byte> vrDecodeDMPCommand(const String& text) {
    std::vector<Byte> out;
    if (!text.empty() && text[0] == '#') {
        size_t pos = 1;
        // For "#27#64" the first pass reads "27" and moves to 4, the second reads "64" and moves
        // to 7, past the size of 6. The test is <= so that a "#" at the end gets one more pass,
        // whose empty number raises the error.
        while (pos <= text.size()) {
            const size_t next = std::min(text.find('#', pos), text.size());
            out.push_back(static_cast<Byte>(StrToInt(text.substr(pos, next - pos))));
            pos = next + 1;
        }
    } else {
        // The "$" makes StrToInt read hexadecimal: "1B40" gives 27 and 64, the same bytes as
        // "#27#64".
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            out.push_back(static_cast<Byte>(StrToInt("$" + text.substr(i, 2))));
    }
    return out;
}

std::vector<Byte> TvrDMPCommand::DecodeCommand() const {
    return vrDecodeDMPCommand(Command);
}

void TvrDMPCommand::SetLeft(Extended Value) {
    TvrView::SetLeft(SnapRound(Value, C));
}
void TvrDMPCommand::SetTop(Extended Value) {
    TvrView::SetTop(SnapRound(Value, R));
}

String TvrDMPCommand::Diff(TvrComponent* Template) {
    String s = TvrView::Diff(Template);
    // The command is free text, so it is escaped before it goes into an attribute.
    if (auto* t = dynamic_cast<TvrDMPCommand*>(Template); t && t->Command != Command)
        s += vrDiffAttr("Command", EscapeXMLText(Command));
    return s;
}

// --- registration ---------------------------------------------------------------------------------

void vrRegisterDMPClasses() {
    RegisterClass(TvrDMPPage::StaticClassInfo());
    TvrObjectCollection* r = ReportObjectRegistry();
    r->RegisterObject(&TvrDMPMemoView::StaticClassInfo(), nullptr, String(), String(), 0, 2, vrcfDotMatrix);
    r->RegisterObject(&TvrDMPLineView::StaticClassInfo(), nullptr, String(), String(), 0, 5, vrcfDotMatrix);
    r->RegisterObject(&TvrDMPCommand::StaticClassInfo(), nullptr, String(), String(), 0, 21, vrcfDotMatrix);
}

void vrUnregisterDMPClasses() {
    TvrObjectCollection* r = ReportObjectRegistry();
    // Entries are found by the same class info that registered them, so an object added to the
    // registration needs its line here too.
    r->Unregister(&TvrDMPMemoView::StaticClassInfo());
    r->Unregister(&TvrDMPLineView::StaticClassInfo());
    r->Unregister(&TvrDMPCommand::StaticClassInfo());
}
