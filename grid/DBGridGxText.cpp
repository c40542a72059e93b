/*
 * Draws text, rotated text and images into grid cells, and measures them. DrawCellText takes one
 * of three ways: a background colour the screen can't show exactly is composed on a shared bitmap
 * and copied over, wrapped text goes through DrawTextEx, and a single line is placed by its
 * measured size and written with TextRect. The shared bitmap is reference counted and locked while
 * in use. The text functions put the canvas's brush, and the font if they replaced it, back before
 * they return.
 */
#include "grid/DBGridGxText.h"

#include "gui/Colors.h"
#include "gui/DrawTextEx.h"
#include "gui/ScreenColors.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <algorithm>

namespace {

// The bitmap exists exactly while the count is above zero.
TBitmap* TextBitmap = nullptr;
int TextBitmapRefs = 0;

// Keeps a canvas's brush style (and with it the background mode) across a drawing step.
class BrushStyleKeeper {
public:
    explicit BrushStyleKeeper(TCanvas* C) : FCanvas(C), FStyle(C->Brush()->Style()), FColor(C->Brush()->Color()) {}
    ~BrushStyleKeeper() {
        FCanvas->Brush()->SetColor(FColor);
        // The style goes back last, so that setting the colour cannot disturb it.
        FCanvas->Brush()->SetStyle(FStyle);
    }

private:
    TCanvas* FCanvas;
    TBrushStyle FStyle;
    TColor FColor;
};

// Locks the shared bitmap's canvas and makes it at least W x H.
class TextBitmapLock {
public:
    TextBitmapLock(int W, int H) {
        // When nobody holds the bitmap, the lock takes a reference of its own and the bitmap lives
        // for this one drawing only.
        if (!TextBitmap) AcquireTextBitmap(), FOwnRef = true;
        FBitmap = TextBitmap;
        FBitmap->Canvas()->Lock();
        // The bitmap only grows here, so it may be larger than the cell and still show an earlier
        // one; PrepareBitmapCanvas therefore fills the area before use.
        if (FBitmap->Width() < W || FBitmap->Height() < H)
            FBitmap->SetSize(std::max(W, FBitmap->Width()), std::max(H, FBitmap->Height()));
    }
    ~TextBitmapLock() {
        // Unlocking comes first because the release may delete the bitmap.
        FBitmap->Canvas()->Unlock();
        if (FOwnRef) ReleaseTextBitmap();
    }
    TCanvas* Canvas() { return FBitmap->Canvas(); }

private:
    TBitmap* FBitmap;
    bool FOwnRef = false;
};

// Prepares the shared bitmap's canvas as a copy of the target's font and brush.
void PrepareBitmapCanvas(TCanvas* Target, TCanvas* B, int W, int H) {
    B->SetFont(*Target->Font());
    B->Brush()->SetColor(Target->Brush()->Color());
    B->Brush()->SetStyle(bsSolid);
    B->FillRect(TRect(0, 0, W, H));
    // The text is then written over the filled brush colour, not on a background of its own.
    B->SetBkMode(TRANSPARENT);
}

// Opaque text is filled with the background colour, which a restored device state may have set
// apart from the brush: text written with fill takes the brush's colour behind it.
void FillTextInBrushColor(TCanvas* Canvas) {
    Canvas->SetBkColor(Canvas->Brush()->Color());
}

// True when the nearest colour the screen has differs from the one asked for.
bool DitheredColor(TColor C) {
    TColor rgb = static_cast<TColor>(ColorToRGB(C));
    return ScreenNearestColor(rgb) != rgb;
}

// The formatted-text path: word wrap, end ellipsis, margins and right-to-left reading.
void DrawFormattedText(TCanvas* Canvas, const TRect& Rect, int DX, int DY, const String& Text,
                       TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool EndEllipsis, int LeftMargin,
                       int RightMargin, bool RightToLeftReading) {
    Cardinal flags = CellTextAlignFlags[Alignment];
    if (WordWrap) flags |= DT_WORDBREAK;
    if (EndEllipsis) flags |= DT_END_ELLIPSIS;
    if (RightToLeftReading) flags |= DT_RTLREADING;
    TDrawTextParams params;
    params.iLeftMargin = LeftMargin;
    params.iRightMargin = RightMargin;
    TRect r(Rect.Left + DX, Rect.Top + DY, Rect.Right - DX, Rect.Bottom - DY);
    // Vertical placement is done by hand from the measured height, on a copy because DT_CALCRECT
    // changes the rectangle. With r from 0 to 40 and a text height of 26, centred text starts at 7
    // and bottom text at 14.
    if (Layout != tlTop) {
        TRect m = r;
        int h = DrawTextEx(Canvas, Text, m, flags | DT_CALCRECT, &params);
        if (Layout == tlCenter)
            r.Top = r.Top + (r.Bottom - r.Top) / 2 - h / 2;
        else
            r.Top = r.Bottom - h;
    }
    if (DX > 0) r.Bottom += 1;
    DrawTextEx(Canvas, Text, r, flags, &params);
}

// The head of a text that a line of the width (in pixels) can show: every character that moves
// the pen takes a pixel at least, so no more characters than twice the width (and some for
// marks that take none) are measured and drawn of a long text, such as a memo of megabytes.
String LineHead(const String& text, int width) {
    // A width of 100 gives 264 characters. The size counts bytes, never fewer than the characters,
    // so a text within the limit is returned without counting them; the cut is made between whole
    // UTF-8 characters.
    const Integer limit = 2 * std::max(width, 0) + 64;
    return text.size() <= static_cast<size_t>(limit) ? text : Utf8Copy(text, 1, limit);
}

} // namespace

void AcquireTextBitmap() {
    // The count is raised only after the bitmap exists, so a failed creation leaves it at zero.
    if (TextBitmapRefs == 0) TextBitmap = new TBitmap();
    ++TextBitmapRefs;
}

void ReleaseTextBitmap() {
    // A release without a matching acquire does nothing.
    if (TextBitmapRefs <= 0) return;
    if (TextBitmapRefs == 1) {
        delete TextBitmap;
        TextBitmap = nullptr;
    }
    --TextBitmapRefs;
}

int TextBitmapRefCount() { return TextBitmapRefs; }
TBitmap* SharedTextBitmap() { return TextBitmap; }

void DrawCellText(TCanvas* Canvas, const TRect& Rect, bool Fill, int DX, int DY, const String& Text,
                  TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool EndEllipsis, int LeftMargin,
                  int RightMargin, bool RightToLeftReading) {
    // This way ignores Fill, since the copy covers the whole cell, and uses the formatted path for
    // single lines too. The target's brush is not changed, so it needs no keeper.
    if (DitheredColor(Canvas->Brush()->Color())) {
        const int w = Rect.Width(), h = Rect.Height();
        TextBitmapLock lock(w, h);
        TCanvas* b = lock.Canvas();
        PrepareBitmapCanvas(Canvas, b, w, h);
        DrawFormattedText(b, TRect(0, 0, w, h), DX, DY, Text, Alignment, Layout, WordWrap, EndEllipsis,
                          LeftMargin, RightMargin, RightToLeftReading);
        Canvas->CopyRect(Rect, b, TRect(0, 0, w, h));
        return;
    }
    BrushStyleKeeper keep(Canvas);
    if (WordWrap) {
        if (Fill) {
            // DrawTextEx paints a background only behind the characters, so the rest of the cell
            // has to be filled first.
            Canvas->FillRect(Rect);
            FillTextInBrushColor(Canvas);
        } else {
            Canvas->Brush()->SetStyle(bsClear);
        }
        DrawFormattedText(Canvas, Rect, DX, DY, Text, Alignment, Layout, WordWrap, EndEllipsis, LeftMargin,
                          RightMargin, RightToLeftReading);
        return;
    }
    // A left-aligned line shows its head; the others are placed by their whole width.
    const String head = Alignment == taLeftJustify ? LineHead(Text, Rect.Width()) : Text;
    // Shortening works on the head already cut, which bounds how often a long left-aligned text is
    // measured.
    String text = EndEllipsis ? ShortenWithEllipsis(head, Canvas, Rect.Width() - DX) : head;
    int w = Canvas->TextWidth(text);
    const TFontStyles style = Canvas->Font()->Style();
    // Bold and italic text is measured again through DrawText, because right-aligned and centred
    // positions depend on w; a left-aligned line does not use it.
    if (Alignment != taLeftJustify && (style.Contains(fsBold) || style.Contains(fsItalic))) {
        TRect m(0, 0, 0, 0);
        Canvas->DrawText(text, m, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        w = m.Width();
    }
    int x;
    // In a cell from 0 to 100, a text 30 wide starts at 67 when right-aligned and at 35 when
    // centred.
    switch (Alignment) {
    case taLeftJustify: x = Rect.Left + DX; break;
    case taRightJustify: x = Rect.Right - w - 3; break;
    default: x = Rect.Right > Rect.Left ? Rect.Left + (Rect.Right - Rect.Left) / 2 - w / 2 : 0; break;
    }
    int y = Rect.Top + DY;
    const int th = Canvas->TextHeight(text);
    // Layout counts only when the text is lower than the room below DY; taller text stays at the
    // top offset, so its upper part remains visible. In a cell 20 high with DY 2, a text 13 high
    // starts at 3 when centred and at 7 at the bottom.
    if (th < Rect.Height() - DY) {
        if (Layout == tlCenter)
            y = (Rect.Top + Rect.Bottom - th) / 2;
        else if (Layout == tlBottom)
            y = Rect.Bottom - th;
    }
    if (Fill)
        FillTextInBrushColor(Canvas);
    else
        Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextRect(Rect, x, y, text);
}

// The width left for one line under the placement in DrawCellText; the offsets here must change
// together with those there.
int CellTextRoom(const TRect& Rect, int DX, TAlignment Alignment) {
    switch (Alignment) {
    case taLeftJustify:
        return Rect.Width() - DX;
    case taRightJustify:
        return Rect.Width() - 3; // right-aligned text keeps 3 pixels from the right edge
    default:
        return Rect.Width();
    }
}

std::unique_ptr<TFont> CreateRotatedFont(const TFont* Font) {
    auto f = std::make_unique<TFont>();
    f->Assign(*Font);
    if (SameText(Font->Name(), "Default")) f->SetName("MS Sans Serif");
    // Orientation is in tenths of a degree, so 900 makes the text run upwards.
    f->SetOrientation(900);
    return f;
}

// Answers the text's length along its direction, whether it is drawn or only measured. Measuring
// returns before the font or brush is touched.
int DrawRotatedCellText(TCanvas* Canvas, const TRect& Rect, bool Fill, int DX, int DY, const String& Text,
                        TAlignment Alignment, TTextLayout Layout, bool EndEllipsis, bool MeasureOnly) {
    (void)EndEllipsis;
    const TColor color = static_cast<TColor>(ColorToRGB(Canvas->Brush()->Color()));
    // Measured upright: the extent along the text's direction and its height across it.
    TTextMetric tm = Canvas->TextMetrics();
    int o = tm.tmOverhang;
    if (Canvas->Font()->Style().Contains(fsItalic)) {
        TCharSlope s = FontCharSlope(Canvas);
        // The slant adds to the length: a height of 16 with internal leading 3 and a slope of 1 in
        // 4 adds 3 pixels. The lower bound of 1 avoids dividing by zero.
        o = (tm.tmHeight - tm.tmInternalLeading) * s.Run / std::max(1, s.Rise);
    }
    const int extent = o + Canvas->TextWidth(Text);
    if (MeasureOnly) return extent;
    const int th = Canvas->TextHeight(Text);
    // Because the text runs upwards, y is where it begins, at its lower end. In a cell 100 high,
    // an extent of 60 gives y 60 for the top layout and 80 for the centre, where the text spans 80
    // up to 20.
    auto place = [&](const TRect& r, int& x, int& y) {
        switch (Alignment) {
        case taLeftJustify: x = r.Left + DX; break;
        case taRightJustify: x = r.Right - th; break;
        default: x = r.Left + ((r.Right - r.Left) >> 1) - ((th + o) >> 1); break;
        }
        switch (Layout) {
        case tlTop: y = r.Top + extent; break;
        case tlBottom: y = r.Bottom - DY; break;
        default: y = r.Top + ((r.Bottom - r.Top) >> 1) + (extent >> 1); break;
        }
    };
    TFont saved;
    // A copy is needed because SetFont below replaces the canvas's own font settings.
    saved.Assign(*Canvas->Font());
    std::unique_ptr<TFont> rotated = CreateRotatedFont(Canvas->Font());
    BrushStyleKeeper keep(Canvas);
    try {
        // Drawing goes straight to the canvas unless a fill is wanted in a colour the screen can't
        // show exactly.
        if (!Fill || ScreenNearestColor(color) == color) {
            Canvas->SetFont(*rotated);
            int x, y;
            place(Rect, x, y);
            if (Fill)
                FillTextInBrushColor(Canvas);
            else
                Canvas->Brush()->SetStyle(bsClear);
            Canvas->TextRect(Rect, x, y, Text);
        } else {
            const int w = Rect.Width(), h = Rect.Height();
            TextBitmapLock lock(w, h);
            TCanvas* b = lock.Canvas();
            PrepareBitmapCanvas(Canvas, b, w, h);
            // This must follow PrepareBitmapCanvas, which sets the upright font.
            b->SetFont(*rotated);
            int x, y;
            place(TRect(0, 0, w, h), x, y);
            b->Brush()->SetStyle(bsClear);
            b->TextRect(TRect(0, 0, w, h), x, y, Text);
            Canvas->CopyRect(Rect, b, TRect(0, 0, w, h));
        }
    } catch (...) {
        Canvas->SetFont(saved);
        throw;
    }
    Canvas->SetFont(saved);
    return extent;
}

String ShortenWithEllipsis(const String& Text, TCanvas* Canvas, int MaxWidth) {
    String result = Text;
    const int len = Utf8Length(Text);
    // Each round drops one more character: for 8 characters the first try keeps 6 and the dots,
    // the next 5. The loop ends with the bare dots even if those are too wide; text that fits, or
    // is empty, comes back unchanged.
    for (int i = 1; i <= len && Canvas->TextWidth(result) > MaxWidth; ++i)
        result = Utf8Copy(Text, 1, std::max(0, len - i - 1)) + "...";
    return result;
}

void DrawImageClipped(TCustomImageList* Images, TBitmap* Bitmap, TCanvas* Canvas, TAlignment Alignment,
                      int XOffset, int ImageIndex, const TRect& Rect) {
    if (!Images && !Bitmap) return;
    // The image list wins when both are given; ImageIndex has no effect on a bitmap.
    const int iw = Images ? Images->Width() : Bitmap->Width();
    const int ih = Images ? Images->Height() : Bitmap->Height();
    int x = XOffset;
    switch (Alignment) {
    case taLeftJustify: x += Rect.Left; break;
    case taRightJustify: x += Rect.Right - iw; break;
    default: x += (Rect.Left + Rect.Right - iw) / 2; break;
    }
    const int y = (Rect.Top + Rect.Bottom - ih) / 2;
    auto draw = [&] {
        if (Images)
            Images->Draw(Canvas, x, y, ImageIndex, true);
        else
            Canvas->Draw(x, y, Bitmap);
    };
    const TRect image(x, y, x + iw, y + ih);
    // An image wholly inside the cell needs no clipping, so the canvas's clip region is left
    // alone.
    if (image.Left >= Rect.Left && image.Top >= Rect.Top && image.Right <= Rect.Right &&
        image.Bottom <= Rect.Bottom) {
        draw();
        return;
    }
    TRegion saved;
    const bool hadClip = Canvas->GetClipRgn(saved);
    // If there was no clip region before, passing null removes the one set here.
    auto restore = [&] { Canvas->SelectClipRgn(hadClip ? &saved : nullptr); };
    try {
        // Intersecting keeps a clip the caller already set in force.
        Canvas->IntersectClipRect(Rect);
        draw();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

TColor BrightenColor(TColor Color, double Divisor) {
    TColorRef c = ColorToRGB(Color);
    // With Divisor 4, 200 becomes 250 and 240 is capped at 255; a channel of 0 stays 0, so black
    // is not brightened.
    auto up = [&](int v) { return std::min(255, v + static_cast<int>(v / Divisor)); };
    return static_cast<TColor>(RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c))));
}

// The right and bottom edges count as inside, so (10, 10) lies within a rectangle from 0 to 10.
bool PointWithin(const TPoint& P, const TRect& R) {
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}

// For right-to-left drawing: centred text keeps its alignment, but the margins are swapped in
// every case. Applying it twice restores the values.
void MirrorCellTextPlacement(TAlignment& Alignment, int& LeftMargin, int& RightMargin) {
    if (Alignment == taLeftJustify)
        Alignment = taRightJustify;
    else if (Alignment == taRightJustify)
        Alignment = taLeftJustify;
    std::swap(LeftMargin, RightMargin);
}
