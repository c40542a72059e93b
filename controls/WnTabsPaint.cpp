// Painting of the tab control: the off-screen picture, background, the order of tabs and cards,
// tab shapes and regions, fills, content (image, caption with accelerator, rotated text), bars,
// focus rectangle, outlines and card frames with the soft shadow, and the drop marker. Every
// temporary change of the picture's canvas (clip, font, pen, brush) is undone on every path.
#include "controls/WnTabs.h"

#include "controls/WnCommon.h"
#include "controls/WnGrafx.h"
#include "controls/WnTabsText.h"

#include <algorithm>

namespace {

// Draws the whole control into a bitmap and copies it to the screen in one step. PaintOffscreen
// brings the layout up to date, paints the background and hands over to a TWnTabPainter that lives
// for that one paint. The painter works from back to front: rear tabs, their cards, the current
// tab, then the front card. Fills and captions go straight to the canvas, while outlines are first
// queued as integers in Commands and then replayed by Execute. TabShape supplies both the clip
// region and the outline of a tab, so the two agree.
enum : int { opPenColor = 0, opSetColor = 2, opMoveTo = 3, opLineTo = 4, opShadow30 = 5, opShadow15 = 6 };

// The picture canvas's pen, brush, font and clip as they were, put back when the scope ends.
class TCanvasKeeper {
public:
    // SaveDC covers the device context with its clip region; pen, brush and font are canvas
    // objects, so their values are copied separately.
    explicit TCanvasKeeper(TCanvas* c) : C(c), Saved(c->SaveDC()) {
        Pen.Assign(*c->Pen());
        Brush.Assign(*c->Brush());
        Font.Assign(*c->Font());
    }
    ~TCanvasKeeper() {
        // RestoreDC reinstates the whole saved context, so it runs before the setters; after them
        // it would replace any selection they had made.
        C->RestoreDC(Saved);
        C->SetPen(Pen);
        C->SetBrush(Brush);
        C->SetFont(Font);
    }
    // A copy would restore the same saved state twice. Nested keepers must also end in reverse
    // order, since RestoreDC drops the states saved after its own; scopes take care of that.
    TCanvasKeeper(const TCanvasKeeper&) = delete;
    TCanvasKeeper& operator=(const TCanvasKeeper&) = delete;

private:
    TCanvas* C;
    int Saved;
    TPen Pen;
    TBrush Brush;
    TFont Font;
};

// A run of caption text with one underline state; the marker itself is already removed from Text.
struct TPiece {
    String Text;
    bool Underline;
};

// A line split at its accelerator: "&&" draws one "&"; "&x" underlines x; a final "&" is dropped.
std::vector<TPiece> AcceleratorPieces(const String& line) {
    // Only the first ampersand is interpreted; whatever follows its marker is copied unchanged.
    const size_t amp = line.find('&');
    if (amp == String::npos) return {{line, false}};
    if (amp + 1 < line.size() && line[amp + 1] == '&')
        return {{line.substr(0, amp + 1) + line.substr(amp + 2), false}};
    // "E&xit" becomes "E", an underlined "x" and "it"; "Save&" becomes just "Save". With "&File"
    // this first piece is empty, which DrawLine skips.
    std::vector<TPiece> pieces{{line.substr(0, amp), false}};
    if (amp + 1 < line.size()) {
        // One character, which may take several bytes in UTF-8.
        size_t len = 1;
        // The cast matters where char is signed: a lead byte such as 0xC3 would otherwise be
        // negative, fail each comparison and split a two-byte character.
        const unsigned char lead = static_cast<unsigned char>(line[amp + 1]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        pieces.push_back({line.substr(amp + 1, len), true});
        pieces.push_back({line.substr(amp + 1 + len), false});
    }
    return pieces;
}

// Used for measuring, so that a marker takes no room: "E&xit" is measured as "Exit".
String WithoutAccelerator(const String& line) {
    String s;
    for (const TPiece& p : AcceleratorPieces(line))
        s += p.Text;
    return s;
}

// Both sides move, so the width changes by twice dx and the height by twice dy; negative values
// enlarge the rectangle.
void Shrink(TRect& r, int dx, int dy) {
    r.Left += dx, r.Right -= dx, r.Top += dy, r.Bottom -= dy;
}
void Move(TRect& r, int dx, int dy) {
    r.Left += dx, r.Right += dx, r.Top += dy, r.Bottom += dy;
}

} // namespace

// Painting steps that need the control's state, gathered for one paint.
struct TWnTabPainter {
    TWnCustomTabControl& T;
    TCanvas* C;
    // A flat stream: opPenColor stands alone and every other operation is followed by exactly two
    // integers. Execute depends on this to find the next operation.
    std::vector<int> Commands;
    // Made at the first shadow pixel and kept for the rest of the paint, so a paint without a
    // shadow never renders the parent background a second time.
    std::unique_ptr<TBitmap> ParentBack;

    TColor OutlineColor() const { return ShiftLuminance(T.FFlatColor, T.FFlatColorAdjustment); }

    // For opPenColor only; with another operation Execute would take the next command's integers
    // as its operands.
    void Cmd(int op) { Commands.push_back(op); }
    void Cmd(int op, int a, int b) {
        Commands.push_back(op);
        Commands.push_back(a);
        Commands.push_back(b);
    }
    void Cmd(int op, TPoint p) { Cmd(op, p.X, p.Y); }

    // Blends black with the parent's background, not with what the canvas already holds. A pixel
    // visited twice, such as the corner shared by two shadow lines, therefore gets the colour of
    // its last visit and does not darken further. The weight must fit in a byte.
    void ShadowPixel(int x, int y, int weight) {
        if (!ParentBack) {
            // The size is held at one pixel or more, so a control of zero width or height still
            // gets a valid bitmap.
            ParentBack = std::make_unique<TBitmap>(std::max(T.Width(), 1), std::max(T.Height(), 1), pf32bit);
            PaintParentBackground(&T, ParentBack->Canvas());
        }
        const TColor back = ParentBack->Canvas()->Pixels(x, y);
        // A point outside the bitmap has no colour to blend, so it is left out.
        if (back == CLR_INVALID) return;
        C->SetPixels(x, y, MixColors(clBlack, back, static_cast<Byte>(weight)));
    }

    // Moves one pixel at a time by the sign of each difference, so the ends must lie on a
    // horizontal, a vertical or an exact diagonal; otherwise the walk would miss the end point and
    // not stop. Shadow queues only horizontal and vertical lines.
    void ShadowLine(TPoint from, TPoint to, int weight) {
        const int dx = to.X > from.X ? 1 : to.X < from.X ? -1 : 0;
        const int dy = to.Y > from.Y ? 1 : to.Y < from.Y ? -1 : 0;
        TPoint p = from;
        while (true) {
            ShadowPixel(p.X, p.Y, weight);
            // Tested after painting: both ends are drawn, unlike LineTo, which leaves out its end
            // pixel, and a line of zero length still paints one pixel.
            if (p == to) break;
            p.X += dx, p.Y += dy;
        }
        // ShadowPixel does not move the pen, so this sets the position from which the next shadow
        // command starts.
        C->MoveTo(to.X, to.Y);
    }

    // Replays the queue. opSetColor only remembers the colour and opPenColor applies it to the
    // pen, so they must be queued in that order, or the pen turns black.
    void Execute() {
        TColor outline = clBlack;
        C->Pen()->SetStyle(psSolid);
        C->Pen()->SetWidth(1);
        for (size_t i = 0; i < Commands.size();) {
            const int op = Commands[i++];
            if (op == opPenColor) {
                C->Pen()->SetColor(outline);
                continue;
            }
            const int a = Commands[i], b = Commands[i + 1];
            // Steps over both operands before the switch, so operations that ignore them,
            // opSetColor among them, keep the stream aligned.
            i += 2;
            switch (op) {
            case opSetColor:
                outline = OutlineColor();
                break;
            case opMoveTo:
                C->MoveTo(a, b);
                break;
            case opLineTo:
                C->LineTo(a, b);
                break;
            case opShadow30:
                ShadowLine(C->PenPos(), TPoint(a, b), 30);
                break;
            case opShadow15:
                ShadowLine(C->PenPos(), TPoint(a, b), 15);
                break;
            default:
                break;
            }
        }
        // Without this the next tab or card would draw the earlier outlines again.
        Commands.clear();
    }

    // ---- tabs

    void DrawTab(int index) {
        const TRect r = T.GetTabRect(index);
        // Right and Bottom of a tab rectangle are pixels that belong to the tab, while the test
        // takes an exclusive rectangle, hence the added 1.
        if (!C->RectVisible(TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1))) return;
        if (const TRegion* rgn = T.GetTabRegion(index, r)) {
            // The inner scope ends before the outline is drawn. A polygon region leaves out its
            // right and bottom edge pixels, so an outline drawn under this clip could lose them.
            TCanvasKeeper keep(C);
            C->SelectClipRgn(rgn);
            FillTab(index, r);
            DrawContent(index, r);
        }
        Cmd(opSetColor, 0, index);
        const std::vector<TPoint> p = T.TabShape(index, T.StripRectOf(index));
        Cmd(opPenColor);
        // LineTo omits its end pixel. Both runs start at an upper corner and end at a base point,
        // so p[0] and p[5], where the tab meets the card, stay unpainted. The other shapes run
        // from p[0] in one go and do paint it.
        if (T.FTabStyle == tsRoundCorners && p.size() == 6) {
            if (T.FTabOrientation == toLeft) {
                Cmd(opMoveTo, p[1]), Cmd(opLineTo, p[0]);
                Cmd(opMoveTo, p[1]);
                for (int k = 2; k <= 5; ++k)
                    Cmd(opLineTo, p[k]);
            } else {
                Cmd(opMoveTo, p[4]), Cmd(opLineTo, p[5]);
                Cmd(opMoveTo, p[4]);
                for (int k = 3; k >= 0; --k)
                    Cmd(opLineTo, p[k]);
            }
        } else if (!p.empty()) {
            // An open line: the base from the last point back to the first is not drawn, so the
            // tab stays joined to its card.
            Cmd(opMoveTo, p[0]);
            for (size_t k = 1; k < p.size(); ++k)
                Cmd(opLineTo, p[k]);
        }
        Execute();
    }

    void FillTab(int index, const TRect& r) {
        bool handled = false;
        // A handler that sets Handled replaces the whole fill; content and outline still follow.
        T.DoPaintTabBackground(C, index, r, handled);
        if (handled) return;
        const TWnTabData* tab = T.FTabs.Items(index);
        TColor selected, base, shade;
        if (T.FUseColoredTabs) {
            selected = base = tab->Color;
            // A white tab takes clBtnFace as its shade; other colours are shaded by 30.
            shade = ColorToPixelRGB(tab->Color) == 0xFFFFFF ? clBtnFace : ShadeColor(tab->Color, 30);
        } else {
            // DrawCard fills with this same colour, or with the tab's own colour in coloured mode,
            // so the selected tab and its card look like one surface.
            selected = T.Color();
            base = T.FTabColors.Unselected();
            shade = T.FTabColors.Shadow();
        }
        // FillRect excludes the right and bottom edges: a tab with Left 10 and Right 50 needs 51
        // to cover column 50.
        const TRect fill(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
        C->Brush()->SetStyle(bsSolid);
        if (index == T.FTabIndex) {
            C->Brush()->SetColor(selected);
            C->FillRect(fill);
        } else if (T.FUseGradients && FullColorScreen) {
            // For bottom and right tabs the two colours are swapped while the direction stays, so
            // the base colour lies at the outer edge and the shade beside the card in each
            // orientation.
            switch (T.FTabOrientation) {
            case toTop:
                DrawGradient(C, fill, grdTopToBottom, base, shade, 1);
                break;
            case toLeft:
                DrawGradient(C, fill, grdLeftToRight, base, shade, 1);
                break;
            case toBottom:
                DrawGradient(C, fill, grdTopToBottom, shade, base, 1);
                break;
            case toRight:
                DrawGradient(C, fill, grdLeftToRight, shade, base, 1);
                break;
            }
        } else {
            C->Brush()->SetColor(base);
            C->FillRect(fill);
        }
    }

    // Finds the room for image and caption by taking the slants, cut corners and outer edge off
    // the tab rectangle. Example: a top tab of 60 by 20 at (0, 0), single slant, SlantWidth giving
    // 8. The inset leaves 1 to 59, the slant takes 18 off the right, and the shifts by 2 and 1
    // give 4 to 44. After the last inset the content spans 5 to 43 across and 4 to 18 down.
    TRect ContentRect(const TRect& tabRect) const {
        TRect r = tabRect;
        const bool horz = T.Horz();
        const TWnTabOrientation o = T.FTabOrientation;
        const int s = T.SlantWidth(horz ? r.Height() : r.Width());
        const int c = T.FCutCornerSize;
        // The last step of the slanted styles: shifts the rectangle d along the strip and takes
        // two pixels off the edge away from the card. Bottom and right tabs get a further small
        // shift across the strip.
        auto common = [&](int d) {
            if (horz) {
                Move(r, d, 0);
                if (o == toTop)
                    r.Top += 2;
                else
                    r.Bottom -= 2;
                if (o == toBottom) Move(r, 0, d);
            } else {
                Move(r, 0, d);
                if (o == toLeft) {
                    r.Left += 2;
                } else {
                    r.Right -= 2;
                    Move(r, 1, 0);
                }
            }
        };
        switch (T.FTabStyle) {
        case tsSingleSlant:
            Shrink(r, 1, 1);
            if (horz) {
                r.Right -= 2 * s + 2;
                Move(r, 2, 0);
            } else if (o == toLeft) {
                // On left tabs the strip runs upwards, so its slanted right end is at the top; on
                // right tabs it runs downwards and the slant is at the bottom.
                r.Top += 2 * s + 2;
                Move(r, 0, -2);
            } else {
                r.Bottom -= 2 * s + 2;
                Move(r, 0, 2);
            }
            common(1);
            break;
        case tsDoubleSlant:
            if (horz) {
                // Each end loses the slant width less one pixel, as the rectangle is first widened
                // by one.
                Shrink(r, -1, 1);
                Shrink(r, s, 0);
            } else {
                Shrink(r, 1, -1);
                Shrink(r, 0, s);
                r.Bottom += 2;
            }
            common(1);
            break;
        case tsBackSlant:
            Shrink(r, 1, 1);
            if (horz) {
                // The mirror of the single slant: the room is taken from the other end of the
                // strip, and the shifts change sign.
                r.Left += 2 * s + 2;
                Move(r, -2, 0);
            } else if (o == toLeft) {
                r.Bottom -= 2 * s + 2;
                Move(r, 0, 2);
            } else {
                r.Top += 2 * s + 2;
                Move(r, 0, -2);
            }
            common(-1);
            break;
        case tsCutCorner:
            // Here the insets depend on the direction of the text as well as on the side of the
            // tabs, which gives four cases. With a cut of 6 and level text on top tabs, nine
            // pixels go from each end before the last inset.
            if (!T.Vertical()) {
                if (horz) {
                    Shrink(r, c + 3, 1);
                    if (o == toTop) {
                        r.Top += 3;
                    } else {
                        r.Bottom -= 3;
                        Move(r, 0, 1);
                    }
                } else {
                    Shrink(r, 1, 4);
                    if (o == toLeft) {
                        r.Left += c + 5;
                    } else {
                        r.Right -= c + 5;
                        Move(r, 1, 0);
                    }
                }
            } else if (horz) {
                Shrink(r, 4, 1);
                if (o == toTop) {
                    r.Top += c + 3;
                } else {
                    r.Bottom -= c + 3;
                    Move(r, 0, 1);
                }
            } else {
                Shrink(r, 1, c + 3);
                if (o == toLeft) {
                    r.Left += 5;
                } else {
                    r.Right -= 5;
                    Move(r, 1, 0);
                }
            }
            break;
        case tsRoundCorners:
            if (T.Vertical())
                Shrink(r, 2, 4);
            else
                Shrink(r, 4, 2);
            break;
        }
        Shrink(r, 1, 1);
        return r;
    }

    // The handler's colour counts only if it also sets Handled; a change to c without it is
    // dropped.
    TColor TextColor(int index, TWnTextStyle style, TColor fallback) {
        bool handled = false;
        TColor c = fallback;
        T.DoGetTextColor(index, style, handled, c);
        return handled ? c : fallback;
    }

    void DrawContent(int index, const TRect& tabRect) {
        const TWnTabData* tab = T.FTabs.Items(index);
        const TRect content = ContentRect(tabRect);
        const TSize image = T.ImageSize(tab);
        // A tab without an image keeps no gap for one.
        const int margin = tab->ImageIndex != -1 ? T.FImageMargin : 0;
        TRect textRect = content, imageRect = content;
        switch (T.FImagePosition) {
        case ipLeft:
            // With a 16 pixel image and a margin of 2, the text starts 18 pixels further right and
            // the image keeps a column of 16.
            textRect.Left += image.cx + margin;
            imageRect.Right = imageRect.Left + image.cx;
            break;
        case ipTop:
            textRect.Top += image.cy + margin;
            imageRect.Bottom = imageRect.Top + image.cy;
            break;
        case ipRight:
            textRect.Right -= image.cx + margin;
            imageRect.Left = imageRect.Right - image.cx;
            break;
        case ipBottom:
            textRect.Bottom -= image.cy + margin;
            imageRect.Top = imageRect.Bottom - image.cy;
            break;
        // Image and text share the full rectangle; the image is drawn first, so the caption lies
        // over it.
        case ipBack:
        case ipStretch:
            break;
        }
        if (T.FImages && tab->ImageIndex != -1) DrawImage(tab, imageRect, image);

        // Text colour and the bar along the outer edge.
        TColor textColor;
        // clNone marks that there is no bar, which is also how a disabled tab stays.
        TColor bar = clNone;
        if (tab->Enabled) {
            // Tested before the selected case, so the current tab under the mouse takes the hot
            // colours.
            if (T.FHotTrack && index == T.FHotTab) {
                textColor =
                    TextColor(index, tsHotTrack,
                              T.FHotTrackStyle == htsText ? T.FHotTrackColor : T.FTextColors.Selected());
                if (T.FHotTrackStyle == htsTab)
                    bar = T.FHotTrackColorType == htctActual ? T.FHotTrackColor
                                                             : OppositeHueColor(T.FHotTrackColor, 140);
            } else if (index == T.FTabIndex) {
                textColor = TextColor(index, tsSelected, T.FTextColors.Selected());
                if (T.FHotTrack && T.FHotTrackStyle == htsTab) bar = T.FTabColors.HighlightBar();
            } else {
                textColor = TextColor(index, tsUnselected, T.FTextColors.Unselected());
            }
        } else {
            textColor = TextColor(index, tsDisabled, T.FTextColors.Disabled());
        }
        // The bar must come before the caption and the focus rectangle, or it could cover them.
        if (bar != clNone) DrawBar(tabRect, bar);
        if (!tab->Caption.empty()) DrawCaption(index, tab, textRect, textColor);
        if (T.FShowFocusRect && index == T.FTabIndex && T.Focused()) DrawFocus(textRect);
    }

    void DrawImage(const TWnTabData* tab, const TRect& r, TSize image) {
        int x = r.Left, y = r.Top;
        if (T.FImagePosition != ipStretch) {
            // Along the side on which the image has its own strip, the strip is as wide as the
            // image and this adds nothing. Across it the alignment works: a 16 pixel image in a
            // height of 20 moves down by 2.
            if (T.FImageAlignment == TWnHorizontalAlignment::haCenter) x += (r.Width() - image.cx) / 2;
            if (T.FImageAlignment == TWnHorizontalAlignment::haRight) x = r.Right - image.cx;
            if (T.FImageAlignmentVertical == TWnVerticalAlignment::vaCenter) y += (r.Height() - image.cy) / 2;
            if (T.FImageAlignmentVertical == TWnVerticalAlignment::vaBottom) y = r.Bottom - image.cy;
        }
        // A separate disabled picture is drawn with the flag on, since it needs no further change
        // to look disabled.
        if (tab->DisabledIndex == -1)
            T.FImages->Draw(C, x, y, tab->ImageIndex, tab->Enabled);
        else
            T.FImages->Draw(C, x, y, tab->Enabled ? tab->ImageIndex : tab->DisabledIndex, true);
    }

    // Starts one pixel outside the tab and relies on DrawTab's clip to trim it to the shape. For a
    // top tab at Top 10 it fills rows 9 to 14; a bottom tab gets its last four rows, up to and
    // including Bottom.
    void DrawBar(const TRect& tabRect, TColor colour) {
        TRect r(tabRect.Left - 1, tabRect.Top - 1, tabRect.Right + 1, tabRect.Bottom + 1);
        switch (T.FTabOrientation) {
        case toTop:
            r.Bottom = r.Top + 6;
            break;
        case toLeft:
            r.Right = r.Left + 6;
            break;
        case toBottom:
            r.Top = r.Bottom - 4;
            break;
        case toRight:
            r.Left = r.Right - 4;
            break;
        }
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(colour);
        C->FillRect(r);
    }

    void DrawCaption(int index, const TWnTabData* tab, TRect r, TColor colour) {
        const bool vertical = T.Vertical();
        // Tenths of a degree, counter-clockwise: 900 reads upwards on left tabs, 2700 downwards on
        // right tabs.
        const int escapement = vertical ? (T.FTabOrientation == toRight ? 2700 : 900) : 0;
        // Must exist before any extent is taken, because the bold face of the current tab changes
        // the measurements.
        TWnTabTextFont font(C, T.FWorkFont, T.FBoldCurrentTab && index == T.FTabIndex, escapement);
        C->Font()->SetColor(colour);
        // Lets the fill and a background image show between the letters.
        C->SetBkMode(TRANSPARENT);
        const std::vector<String> lines = CaptionLines(tab->Caption);
        std::vector<TSize> extents;
        // Two lines of 40 by 13 and 30 by 13 give a block of 40 by 26 when level. Rotated lines
        // stack sideways, which gives 26 by 40; the extents themselves stay those of unrotated
        // text.
        TSize block(0, 0);
        for (const String& line : lines) {
            TSize e = C->TextExtent(WithoutAccelerator(line));
            extents.push_back(e);
            if (vertical) {
                block.cx += e.cy;
                block.cy = std::max(block.cy, e.cx);
            } else {
                block.cx = std::max(block.cx, e.cx);
                block.cy += e.cy;
            }
        }
        const bool rightTabs = T.FTabOrientation == toRight;
        if (!vertical) {
            if (T.FTextAlignmentVertical == TWnVerticalAlignment::vaCenter) {
                // If the block is taller than the room, d is negative and the surplus spreads over
                // both sides: 26 in a height of 20 gives -3. The tab's clip trims the rest.
                const int d = (r.Height() - block.cy) / 2;
                r.Top += d, r.Bottom -= d;
            } else if (T.FTextAlignmentVertical == TWnVerticalAlignment::vaBottom) {
                r.Top = r.Bottom - block.cy;
            }
        } else if (T.FTextAlignment == TWnHorizontalAlignment::haCenter) {
            const int d = (r.Width() - block.cx) / 2;
            r.Left += d, r.Right -= d;
        } else if (rightTabs && T.FTextAlignment == TWnHorizontalAlignment::haLeft) {
            r.Right = r.Left + block.cx;
        } else if (!rightTabs && T.FTextAlignment == TWnHorizontalAlignment::haRight) {
            r.Left = r.Right - block.cx;
        }
        // Total thickness of the lines already placed, which sets how far the next one moves
        // across the block.
        int before = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            const TSize e = extents[k];
            int x, y;
            if (!vertical) {
                int off = 0;
                if (T.FTextAlignment == TWnHorizontalAlignment::haCenter) off = (r.Width() - e.cx) / 2;
                if (T.FTextAlignment == TWnHorizontalAlignment::haRight) off = r.Width() - e.cx;
                x = r.Left + off;
                y = r.Top + before;
                before += e.cy;
            } else if (rightTabs) {
                int off = 0;
                if (T.FTextAlignmentVertical == TWnVerticalAlignment::vaCenter) off = (r.Height() - e.cx) / 2;
                if (T.FTextAlignmentVertical == TWnVerticalAlignment::vaBottom) off = r.Height() - e.cx;
                x = r.Right - before;
                y = r.Top + off;
                before += e.cy;
            } else {
                int off = 0;
                // This text runs upwards from r.Bottom, so top alignment needs the full offset and
                // bottom alignment none. A text of length 40 in a height of 60 starts 20 above the
                // bottom and ends at the top.
                if (T.FTextAlignmentVertical == TWnVerticalAlignment::vaTop) off = r.Height() - e.cx;
                if (T.FTextAlignmentVertical == TWnVerticalAlignment::vaCenter) off = (r.Height() - e.cx) / 2;
                x = r.Left + before;
                y = r.Bottom - off;
                before += e.cy;
            }
            DrawLine(lines[k], x, y, vertical, rightTabs);
        }
    }

    void DrawLine(const String& line, int x, int y, bool vertical, bool downwards) {
        // A font that is underlined anyway is left alone; removing the style after the accelerator
        // would take the underline from the rest of the line.
        const bool underlined = C->Font()->Style().Contains(fsUnderline);
        for (const TPiece& piece : AcceleratorPieces(line)) {
            if (piece.Text.empty()) continue;
            if (piece.Underline && !underlined) C->Font()->SetStyle(C->Font()->Style().Include(fsUnderline));
            C->TextOut(x, y, piece.Text);
            const TSize e = C->TextExtent(piece.Text);
            if (piece.Underline && !underlined) C->Font()->SetStyle(C->Font()->Style().Exclude(fsUnderline));
            // The next piece starts where this one ended, along the direction of the text: right,
            // down or up.
            if (!vertical)
                x += e.cx;
            else if (downwards)
                y += e.cx;
            else
                y -= e.cx;
        }
    }

    void DrawFocus(TRect r) {
        if (T.Horz()) {
            r.Left -= 1, r.Right += 1, r.Bottom += 1;
        } else {
            r.Top -= 1, r.Bottom += 1;
        }
        if (T.FTabStyle == tsRoundCorners) {
            switch (T.FTabOrientation) {
            case toTop:
                r.Top += 1;
                break;
            case toLeft:
                r.Left += 2;
                break;
            case toBottom:
                r.Bottom -= 1;
                break;
            case toRight:
                r.Right -= 2;
                break;
            }
        }
        // The dotted pattern can depend on the current colours of the context, which the caption
        // has changed, so fixed ones are set first.
        C->Brush()->SetColor(clWhite);
        C->Font()->SetColor(clBlack);
        C->DrawFocusRect(r);
    }

    // ---- cards

    void DrawCard(int row) {
        TRect r = T.GetCardRect(row);
        // An all-zero rectangle means that this row has no card.
        if (r == TRect(0, 0, 0, 0)) return;
        // The frame needs the corner pixels themselves, so it is kept from before the enlargement
        // that serves the exclusive fill.
        const TRect frame = r;
        if (T.FShowCard) ++r.Right, ++r.Bottom;
        bool handled = false;
        T.DoPaintCardBackground(C, row, r, handled);
        if (!handled) {
            const bool current = T.FTabIndex >= 0 && T.FTabIndex < T.FTabs.Count();
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(T.FUseColoredTabs && current ? T.FTabs.Items(T.FTabIndex)->Color
                                                              : T.Color());
            C->FillRect(r);
        }
        // Reached even if a handler painted the background: Handled replaces only the fill.
        if (!T.FShowCardFrame) return;
        Cmd(opSetColor, 1, row);
        CardFrame(row, frame);
        Execute();
    }

    // Queues the border of one card. The corners c0 to c3 run clockwise from the top left. In row
    // 0 the edge beside the tabs is left open between g0 and g1 if the current tab is in view, so
    // that tab and card join.
    void CardFrame(int row, const TRect& r) {
        const TPoint c0(r.Left, r.Top), c1(r.Right, r.Top), c2(r.Right, r.Bottom), c3(r.Left, r.Bottom);
        const TWnTabOrientation o = T.FTabOrientation;
        const bool topStdShadow = o == toTop && T.FTabSequence == tsStandard && T.FShowShadow;
        const int cur = T.FTabIndex;
        const bool gap =
            row == 0 && cur >= 0 && cur < T.FTabs.Count() && cur >= T.FFirstShownTab && T.TabInView(cur);
        auto M = [&](TPoint p) { Cmd(opMoveTo, p); };
        auto L = [&](TPoint p) { Cmd(opLineTo, p); };
        auto P = [](int x, int y) { return TPoint(x, y); };
        Cmd(opPenColor);
        if (!gap) {
            if (topStdShadow) {
                // The frame stays two pixels inside the right and bottom edges to leave room for
                // the shadow: with the right edge at 100, the frame is at 98 and the shadow lines
                // at 99 and 100.
                M(c0), L(P(c1.X - 2, c1.Y)), L(P(c2.X - 2, c2.Y - 2)), L(P(c3.X, c3.Y - 2)), L(c0);
                Shadow(c1, c2, c3);
            } else {
                M(c0), L(c1);
                if (T.FShowFullFrame) L(c2), L(c3), L(c0);
            }
            return;
        }
        const TRect s = T.StripRectOf(cur);
        // The gap is computed on the base line of the strip and then mapped to the real side. On
        // left tabs g0 is therefore below g1.
        const TPoint g0 = T.MapPoint(s.Left + 1, s.Bottom), g1 = T.MapPoint(s.Right, s.Bottom);
        if (T.FTabStyle != tsRoundCorners) {
            if (topStdShadow) {
                M(c0), L(g0), M(g1), L(P(c1.X - 2, c1.Y));
                // The last line aims one pixel past c0, because LineTo would otherwise leave out
                // the corner.
                if (T.FShowFullFrame) L(P(c2.X - 2, c2.Y - 2)), L(P(c3.X, c3.Y - 2)), L(P(c0.X, c0.Y - 1));
                Shadow(c1, c2, c3);
            } else if (T.FShowFullFrame) {
                switch (o) {
                case toTop:
                    M(c0), L(g0), M(g1), L(c1), L(c2), L(c3), L(c0);
                    break;
                case toLeft:
                    M(c0), L(c1), L(c2), L(c3), L(g0), M(g1), L(c0);
                    break;
                case toBottom:
                    // This edge is walked from right to left, so the omitted end pixel falls on
                    // the other side. The shift by one keeps the same columns open as on top: with
                    // g0 at 11 and g1 at 50, columns 11 to 49 in both cases.
                    M(c0), L(c1), L(c2), L(P(g1.X - 1, g1.Y)), M(P(g0.X - 1, g0.Y)), L(c3), L(c0);
                    break;
                case toRight:
                    M(c0), L(c1), L(g0), M(g1), L(c2), L(c3), L(c0);
                    break;
                }
            } else {
                PartialFrame(c0, c1, c2, c3, g0, g1, false);
            }
            return;
        }
        if (o == toTop && topStdShadow) {
            M(P(c3.X, c3.Y - 2)), L(c0), L(g0), M(g1), L(P(c1.X - 2, c1.Y)), L(P(c2.X - 2, c2.Y - 2)),
                L(P(c3.X - 1, c3.Y - 2));
            Shadow(c1, c2, c3);
        } else if (T.FShowFullFrame) {
            switch (o) {
            case toTop:
                M(c3), L(c0), L(g0), M(g1), L(c1), L(c2), L(P(c3.X - 1, c3.Y));
                break;
            case toLeft:
                M(c3), L(g0), M(g1), L(c0), L(c1), L(c2), L(P(c3.X - 1, c3.Y));
                break;
            case toBottom:
                M(c3), L(c0), L(c1), L(c2), L(P(g1.X - 1, g1.Y)), M(P(g0.X - 1, g0.Y)), L(c3);
                break;
            case toRight:
                M(c3), L(c0), L(P(c1.X + 1, c1.Y)), M(c1), L(g0), M(g1), L(c2), L(P(c3.X - 1, c3.Y));
                break;
            }
        } else {
            PartialFrame(c0, c1, c2, c3, g0, g1, true);
        }
        // LineTo stops short of its end, so this paints exactly the pixel at g1.
        if (o == toTop) M(g1), L(P(g1.X + 1, g1.Y));
    }

    // Draws only the edge beside the tabs. For left, bottom and right tabs the line lies one pixel
    // outside the card rectangle, for top tabs on its edge. The round flag changes just the end on
    // left tabs, which then stops before the row of c0.
    void PartialFrame(TPoint c0, TPoint c1, TPoint c2, TPoint c3, TPoint g0, TPoint g1, bool round) {
        auto M = [&](TPoint p) { Cmd(opMoveTo, p); };
        auto L = [&](TPoint p) { Cmd(opLineTo, p); };
        auto P = [](int x, int y) { return TPoint(x, y); };
        switch (T.FTabOrientation) {
        case toTop:
            M(c0), L(g0), M(g1), L(P(c1.X + 1, c1.Y));
            break;
        case toLeft:
            M(P(c3.X - 1, c3.Y)), L(P(g0.X - 1, g0.Y)), M(P(g1.X - 1, g1.Y));
            L(round ? P(c0.X - 1, c0.Y) : P(c0.X - 1, c0.Y - 1));
            break;
        case toBottom:
            M(P(c2.X, c2.Y + 1)), L(P(g1.X - 1, g1.Y + 1)), M(P(g0.X - 1, g0.Y + 1)),
                L(P(c3.X - 1, c3.Y + 1));
            break;
        case toRight:
            M(P(c1.X + 1, c1.Y)), L(P(g0.X + 1, g0.Y)), M(P(g1.X + 1, g1.Y)), L(P(c2.X + 1, c2.Y + 1));
            break;
        }
    }

    // Two lines along the right and bottom edges, the inner with weight 30 and the outer with 15.
    // With corners (100, 20), (100, 80) and (10, 80) the inner line runs from (99, 21) over (99,
    // 79) to (10, 79). The outer one starts at (99, 20) and ends by going over (10, 79) again, so
    // that pixel takes the lighter weight.
    void Shadow(TPoint c1, TPoint c2, TPoint c3) {
        Cmd(opMoveTo, c1.X - 1, c1.Y + 1);
        Cmd(opShadow30, c2.X - 1, c2.Y - 1);
        Cmd(opShadow30, c3.X, c3.Y - 1);
        Cmd(opMoveTo, c1.X - 1, c1.Y);
        Cmd(opShadow15, c1.X, c1.Y);
        Cmd(opShadow15, c2.X, c2.Y);
        Cmd(opShadow15, c3.X, c3.Y);
        Cmd(opShadow15, c3.X, c3.Y - 1);
    }

    // ---- order

    void DrawAll() {
        const int count = T.FTabs.Count();
        if (count > 0) {
            int c = T.FRowCount - 1;
            int firstRow0 = -1;
            for (int i = 0; i < count && firstRow0 < 0; ++i)
                if (T.FTabs.Items(i)->Visible && T.FTabs.Items(i)->Row == 0) firstRow0 = i;
            // With no visible tab in row 0 the walk still needs a valid starting index.
            if (firstRow0 < 0) firstRow0 = std::max(T.FirstVisibleTab(), 0);
            int i = firstRow0 - 1;
            for (int n = 0; n < count; ++n, --i) {
                if (i < 0) i = count - 1;
                const TWnTabData* tab = T.FTabs.Items(i);
                if (!tab->Visible || !T.TabInView(i) || i < T.FFirstShownTab || i == T.FTabIndex) continue;
                // A card belongs in front of its own row's tabs and behind those of the next row,
                // so it is drawn when the walk leaves the row.
                if (tab->Row < c && c > 0) {
                    DrawCard(c);
                    c = tab->Row;
                }
                DrawTab(i);
            }
            // Still 1 if the walk drew no tab of row 0, for instance because the current tab is
            // the only one there; card 1 must then come before that tab.
            if (c == 1) DrawCard(1);
            const int cur = T.FTabIndex;
            if (cur >= 0 && cur < count && cur >= T.FFirstShownTab && T.TabInView(cur)) DrawTab(cur);
        }
        // Outside the test for tabs, so an empty control still shows its card.
        DrawCard(0);
    }
};

// Describes the tab as if it stood on top of the card and lets MapPoint turn the points to the
// real side. The points run from the left base point over the top to the right one; DrawTab relies
// on this order to leave the base open.
std::vector<TPoint> TWnCustomTabControl::TabShape(int Index, const TRect& S) const {
    (void)Index;
    const int L = S.Left, T = S.Top, R = S.Right, B = S.Bottom, H = B - T, C = FCutCornerSize;
    std::vector<TPoint> p;
    switch (FTabStyle) {
    case tsSingleSlant:
        // The slant is as wide as the tab is high. For a strip rectangle from (0, 0) to (80, 20)
        // the sharp form bends at (60, 0), and the soft one replaces this bend by (56, 0) and (62,
        // 2).
        p = FSoftCorners ? std::vector<TPoint>{{L, B},         {L, T + 2},         {L + 2, T},
                                               {R - H - 4, T}, {R - H + 2, T + 2}, {R, B}}
                         : std::vector<TPoint>{{L, B}, {L, T + 2}, {L + 2, T}, {R - H, T}, {R, B}};
        break;
    case tsDoubleSlant:
        p = FSoftCorners ? std::vector<TPoint>{{L, B},         {L + H - 2, T + 2}, {L + H + 4, T},
                                               {R - H - 4, T}, {R - H + 2, T + 2}, {R, B}}
                         : std::vector<TPoint>{{L, B}, {L + H, T}, {R - H, T}, {R, B}};
        break;
    case tsCutCorner:
        p = {{L, B}, {L, T}, {R - C, T}, {R, T + C}, {R, B}};
        break;
    case tsRoundCorners:
        p = {{L, B}, {L, T + 2}, {L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B}};
        break;
    case tsBackSlant:
        p = FSoftCorners ? std::vector<TPoint>{{L, B},     {L + H - 2, T + 2}, {L + H + 4, T},
                                               {R - 2, T}, {R, T + 2},         {R, B}}
                         : std::vector<TPoint>{{L, B}, {L + H, T}, {R - 2, T}, {R, T + 2}, {R, B}};
        break;
    }
    CheckTabShape(FTabStyle, FSoftCorners, static_cast<int>(p.size()));
    for (TPoint& pt : p)
        pt = MapPoint(pt.X, pt.Y);
    return p;
}

void TWnCustomTabControl::CheckTabShape(TWnTabStyle Style, bool Soft, int Count) {
    int expected = 5;
    if (Style == tsDoubleSlant) expected = 4;
    // Comes after the double slant test on purpose: a soft double slant has six points, not four.
    if (Style == tsRoundCorners || (Soft && Style != tsCutCorner)) expected = 6;
    if (Count != expected) throw EWnTabControlError("Incorrect number of points in tab shape");
}

const TRegion* TWnCustomTabControl::GetTabRegion(int Index, const TRect& Rect) {
    // The rectangle alone is the key, so an entry holds only while style, soft corners, cut size
    // and orientation stay the same. The index plays no part in the shape.
    if (const TRegion* r = FRegionCache.Lookup(Rect)) return r;
    const std::vector<TPoint> p = TabShape(Index, StripRectOf(Index));
    if (p.size() < 3) return nullptr;
    TRegion region(p.data(), static_cast<int>(p.size()), ALTERNATE);
    // The region moves into the cache, which owns it from then on; callers must not free the
    // pointer.
    return FRegionCache.Insert(Rect, std::move(region));
}

void TWnCustomTabControl::DoPaintBackground(TCanvas* ACanvas, const TRect& ARect, bool& Handled) {
    // Without a handler Handled keeps the caller's false, and the default painting follows.
    if (OnPaintBackground) OnPaintBackground(this, ACanvas, ARect, Handled);
}

void TWnCustomTabControl::DoPaintCardBackground(TCanvas* ACanvas, int ARow, const TRect& ARect,
                                                bool& Handled) {
    if (OnPaintCardBackground) OnPaintCardBackground(this, ACanvas, ARow, ARect, Handled);
}

void TWnCustomTabControl::DoPaintTabBackground(TCanvas* ACanvas, int ATabIndex, const TRect& ARect,
                                               bool& Handled) {
    if (OnPaintTabBackground) OnPaintTabBackground(this, ACanvas, ATabIndex, ARect, Handled);
}

void TWnCustomTabControl::PaintOffscreen() {
    FPaintedOnce = true;
    // Must come first, as the tab and card rectangles used below depend on the layout.
    UpdateLayout();
    const int w = std::max(ClientWidth(), 1), h = std::max(ClientHeight(), 1);
    if (FBitmap.Width() != w || FBitmap.Height() != h) FBitmap.SetSize(w, h);
    TCanvas* canvas = FBitmap.Canvas();
    TCanvasKeeper keep(canvas);
    // Removes any clip left on the canvas; the keeper above has already saved it.
    canvas->SelectClipRect(nullptr);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlack);
    const TRect rect = ClientRect();
    bool handled = false;
    DoPaintBackground(canvas, rect, handled);
    if (!handled) {
        if (FTransparent) {
            PaintParentBackground(this, canvas);
        } else {
            canvas->Brush()->SetColor(FBackgroundColor);
            canvas->FillRect(rect);
        }
    }
    PlaceStripButtons();
    TWnTabPainter painter{*this, canvas, {}, nullptr};
    painter.DrawAll();
}

void TWnCustomTabControl::Paint() {
    PaintOffscreen();
    Canvas()->Draw(0, 0, &FBitmap);
    // The picture is drawn anew at every paint: between paints the control keeps no pixels of its
    // own (a page control filling a window would hold megabytes).
    FBitmap.SetSize(0, 0);
    // Drawn straight on the control after the copy, so it lies above the picture and is not part
    // of it.
    if (FMarkerShown) DrawDropMarker(FMarkerRect);
}

void TWnCustomTabControl::DrawDropMarker(const TRect& Rect) {
    TCanvas* c = Canvas();
    TCanvasKeeper keep(c);
    // No pen, so the triangles are pure fills without a border.
    c->Pen()->SetStyle(psClear);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnShadow);
    c->FillRect(Rect);
    // Two black triangles, given relative to the corner of Rect. They cover the corners beside the
    // card, and the area left between them in clBtnShadow forms an arrow that points towards the
    // card.
    std::vector<TPoint> a, b;
    switch (FTabOrientation) {
    case toTop:
        a = {{0, 0}, {8, 8}, {0, 8}}, b = {{7, 8}, {15, 0}, {15, 8}};
        break;
    case toLeft:
        a = {{1, 0}, {8, 0}, {8, 8}}, b = {{-1, 15}, {8, 7}, {8, 15}};
        break;
    case toBottom:
        a = {{-1, 8}, {-1, -1}, {8, -1}}, b = {{7, -1}, {15, 0}, {15, 8}};
        break;
    case toRight:
        a = {{0, 0}, {7, 0}, {0, 7}}, b = {{0, 7}, {8, 15}, {0, 15}};
        break;
    }
    for (auto* tri : {&a, &b})
        for (TPoint& p : *tri)
            p = TPoint(Rect.Left + p.X, Rect.Top + p.Y);
    c->Brush()->SetColor(clBlack);
    c->Polygon(a);
    c->Polygon(b);
}
