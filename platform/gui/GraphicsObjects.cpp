// Fonts, pens and brushes: attribute storage with change notification.
#include "gui/Graphics.h"

#include <algorithm>

// Stores the attributes of fonts, pens and brushes and reports changes through OnChange, with the
// changed object as sender. Setters return early when the value is already held, so handlers run
// only on a real change, and they run after the new value is in place. Assign copies the fields
// directly and notifies once at the end, even if nothing differed; it leaves the target's own
// OnChange alone.
void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TFont

TFont::TFont()
    : FName("MS Sans Serif"), FHeight(-11), FColor(clWindowText), FCharset(DEFAULT_CHARSET),
      FPitch(fpDefault), FOrientation(0), FPixelsPerInch(96) {}

// A null Source or one of another class fails the cast and is left to the base class.
void TFont::Assign(const TPersistent* Source) {
    if (auto* f = dynamic_cast<const TFont*>(Source))
        Assign(*f);
    else
        TGraphicsObject::Assign(Source);
}

// The target keeps its own resolution. When the two differ, the height is rebuilt from whole
// points: -11 at 96 is 8 points, which becomes -33 on a 300 ppi font.
void TFont::Assign(const TFont& source) {
    if (&source == this) return;
    FName = source.FName;
    FStyle = source.FStyle;
    FColor = source.FColor;
    FCharset = source.FCharset;
    FPitch = source.FPitch;
    FOrientation = source.FOrientation;
    // The size in points carries over between resolutions, as the platform assigns fonts.
    if (source.FPixelsPerInch != FPixelsPerInch)
        FHeight = -MulDiv(source.Size(), FPixelsPerInch, 72);
    else
        FHeight = source.FHeight;
    Changed();
}

// Resolution counts too, so a font assigned across resolutions does not compare equal to its
// source.
bool TFont::SameAs(const TFont& o) const {
    return FName == o.FName && FHeight == o.FHeight && FStyle == o.FStyle && FColor == o.FColor &&
           FCharset == o.FCharset && FPitch == o.FPitch && FOrientation == o.FOrientation &&
           FPixelsPerInch == o.FPixelsPerInch;
}

void TFont::SetName(const TFontName& name) {
    // An empty name is ignored, so the font keeps the one it had.
    if (name.empty() || name == FName) return;
    FName = name;
    Changed();
}

// MulDiv rounds to the nearest integer: a height of -11 at 96 ppi is 8.25 points and reads as 8.
int TFont::Size() const {
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

// Stores a negative height, meaning em size: 10 points at 96 ppi gives -13, which reads back as
// 10.
void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, FPixelsPerInch, 72));
}

void TFont::SetHeight(int height) {
    if (height == FHeight) return;
    FHeight = height;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == FCharset) return;
    FCharset = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch) return;
    FPitch = pitch;
    Changed();
}

void TFont::SetOrientation(int tenths) {
    if (tenths == FOrientation) return;
    FOrientation = tenths;
    Changed();
}

// Height stays as it is, so Size shifts: -11 reads as 8 points at 96 ppi but as 4 at 192.
void TFont::SetPixelsPerInch(int ppi) {
    if (ppi <= 0) ppi = 96;
    if (ppi == FPixelsPerInch) return;
    FPixelsPerInch = ppi;
    Changed();
}

// ---- TPen

void TPen::Assign(const TPersistent* Source) {
    if (auto* p = dynamic_cast<const TPen*>(Source))
        Assign(*p);
    else
        TGraphicsObject::Assign(Source);
}

void TPen::Assign(const TPen& source) {
    if (&source == this) return;
    FColor = source.FColor;
    FWidth = source.FWidth;
    FStyle = source.FStyle;
    FMode = source.FMode;
    FEndCap = source.FEndCap;
    FJoinStyle = source.FJoinStyle;
    FUserDash = source.FUserDash;
    Changed();
}

bool TPen::SameAs(const TPen& o) const {
    return FColor == o.FColor && FWidth == o.FWidth && FStyle == o.FStyle && FMode == o.FMode &&
           FEndCap == o.FEndCap && FJoinStyle == o.FJoinStyle && FUserDash == o.FUserDash;
}

void TPen::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TPen::SetWidth(int width) {
    // Clamped before the comparison, so a negative width on a pen already at 0 does not notify.
    if (width < 0) width = 0;
    if (width == FWidth) return;
    FWidth = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TPen::SetMode(TPenMode mode) {
    if (mode == FMode) return;
    FMode = mode;
    Changed();
}

void TPen::SetEndCap(TPenEndCap cap) {
    if (cap == FEndCap) return;
    FEndCap = cap;
    Changed();
}

void TPen::SetJoinStyle(TPenJoinStyle join) {
    if (join == FJoinStyle) return;
    FJoinStyle = join;
    Changed();
}

// Negative lengths become 0 instead of being dropped, because removing an entry would swap the
// dashes and gaps after it: {3, -2, 4} is kept as {3, 0, 4}. The cleaned list is what gets
// compared and stored.
void TPen::SetUserDash(const std::vector<int>& dash) {
    std::vector<int> clean;
    clean.reserve(dash.size());
    for (int d : dash)
        clean.push_back(std::max(0, d));
    if (clean == FUserDash) return;
    FUserDash = std::move(clean);
    Changed();
}

// ---- TBrush

void TBrush::Assign(const TPersistent* Source) {
    if (auto* b = dynamic_cast<const TBrush*>(Source))
        Assign(*b);
    else
        TGraphicsObject::Assign(Source);
}

void TBrush::Assign(const TBrush& source) {
    if (&source == this) return;
    FColor = source.FColor;
    FStyle = source.FStyle;
    // Only the pointer is copied, so both brushes now depend on the same bitmap staying alive.
    FBitmap = source.FBitmap;
    Changed();
}

bool TBrush::SameAs(const TBrush& o) const {
    return FColor == o.FColor && FStyle == o.FStyle && FBitmap == o.FBitmap;
}

void TBrush::SetColor(TColor color) {
    // A clear brush goes on even when the colour is unchanged, since it still has to turn solid.
    // Colour and style are both set before the single notification.
    if (color == FColor && FStyle != bsClear) return;
    FColor = color;
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TBrush::SetBitmap(TBitmap* bitmap) {
    // Compares addresses only: repainting the same bitmap and setting it again does not fire
    // OnChange.
    if (bitmap == FBitmap) return;
    FBitmap = bitmap;
    Changed();
}
