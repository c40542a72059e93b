/*
 * Paints bevelled edges, push buttons, scroll arrows and check boxes out of one-pixel lines and
 * plain fills, all in system colours. DrawFrameControl picks the control from kind and state and
 * builds on DrawEdge, which nests up to two rings and hands back the rectangle left inside them.
 * The other half is process-wide state: the themed flag and the colour-change listeners, tied
 * together because switching the flag notifies the listeners.
 */
#include "gui/ClassicEdges.h"

#include "gui/Colors.h"

#include <map>

namespace {

// Callers give an end point one pixel past the last one wanted, since LineTo leaves its end point
// unpainted. The canvas keeps this pen afterwards.
void EdgeLine(TCanvas* c, TColor color, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(color);
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

// One ring of an edge: top-left colour on the left and top, bottom-right colour on the right
// and bottom.
void Ring(TCanvas* c, const TRect& r, TColor topLeft, TColor bottomRight, unsigned flags) {
    // Nothing is drawn once an outer ring has used up the whole rectangle.
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    // For 0,0,10,10 this runs from y 9 up to -1, so it covers rows 9 to 0. The right and bottom
    // lines come later and so own the top-right and bottom-left corner pixels.
    if (flags & BF_LEFT) EdgeLine(c, topLeft, r.Left, r.Bottom - 1, r.Left, r.Top - 1);
    if (flags & BF_TOP) EdgeLine(c, topLeft, r.Left, r.Top, r.Right, r.Top);
    if (flags & BF_RIGHT) EdgeLine(c, bottomRight, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    if (flags & BF_BOTTOM) EdgeLine(c, bottomRight, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
}

// Moves in only the sides that were drawn, so the next ring or the fill reaches right up to a side
// without an edge.
void Shrink(TRect& r, unsigned flags) {
    if (flags & BF_LEFT) ++r.Left;
    if (flags & BF_TOP) ++r.Top;
    if (flags & BF_RIGHT) --r.Right;
    if (flags & BF_BOTTOM) --r.Bottom;
}

bool Themed = true;
std::map<int, std::function<void()>>& Listeners() {
    static std::map<int, std::function<void()>> listeners;
    return listeners;
}

} // namespace

// The raised bit wins if both it and the sunken bit of a ring are set. Drawing works on a copy, so
// Rect changes only with BF_ADJUST: 0,0,20,20 with EDGE_RAISED and BF_RECT comes back as
// 2,2,18,18.
void DrawEdge(TCanvas* Canvas, TRect& Rect, unsigned Edge, unsigned Flags) {
    TRect r = Rect;
    if (Edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (Edge & BDR_RAISEDOUTER)
            Ring(Canvas, r, cl3DLight, cl3DDkShadow, Flags);
        else
            Ring(Canvas, r, clBtnShadow, clBtnHighlight, Flags);
        Shrink(r, Flags);
    }
    if (Edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (Edge & BDR_RAISEDINNER)
            Ring(Canvas, r, clBtnHighlight, clBtnShadow, Flags);
        else
            Ring(Canvas, r, cl3DDkShadow, cl3DLight, Flags);
        Shrink(r, Flags);
    }
    if ((Flags & BF_MIDDLE) && r.Right > r.Left && r.Bottom > r.Top) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(clBtnFace);
        Canvas->FillRect(r);
    }
    if (Flags & BF_ADJUST) Rect = r;
}

namespace {

// Row i is 2i + 1 pixels wide, counted from the tip. In a raised 16 x 16 button the inside is 12 x
// 12, so size is 4 and the rows are 1, 3, 5 and 7 pixels wide.
void Arrow(TCanvas* c, const TRect& r, bool up, bool inactive, int shift) {
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    const int size = std::max(1, std::min(w, h) / 3);
    const int cx = r.Left + w / 2 + shift, cy = r.Top + h / 2 + shift;
    auto draw = [&](TColor color, int dx) {
        for (int i = 0; i < size; ++i) {
            const int y = up ? cy - size / 2 + i : cy + size / 2 - i;
            EdgeLine(c, color, cx - i + dx, y + dx, cx + i + 1 + dx, y + dx);
        }
    };
    if (inactive) {
        // The highlight copy, one pixel down and right, must come first so that the shadow copy
        // covers it and the arrow looks engraved.
        draw(clBtnHighlight, 1);
        draw(clBtnShadow, 0);
    } else {
        draw(clBtnText, 0);
    }
}

} // namespace

void DrawFrameControl(TCanvas* Canvas, const TRect& Rect, unsigned Kind, unsigned State) {
    TRect r = Rect;
    const bool pushed = State & DFCS_PUSHED, flat = State & DFCS_FLAT, inactive = State & DFCS_INACTIVE;
    if (Kind == DFC_SCROLL || (Kind == DFC_BUTTON && (State & DFCS_BUTTONPUSH))) {
        if (flat) {
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(clBtnShadow);
            Canvas->FrameRect(r);
            InflateRect(r, -1, -1);
            Canvas->Brush()->SetColor(clBtnFace);
            Canvas->FillRect(r);
        } else {
            DrawEdge(Canvas, r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        }
        // DFCS_SCROLLUP is zero, so the direction is found by comparing the low four bits, not by
        // testing a flag. Every other value, the combo box's included, points down.
        if (Kind == DFC_SCROLL) Arrow(Canvas, r, (State & 0xF) == DFCS_SCROLLUP, inactive, pushed ? 1 : 0);
        return;
    }
    // A check box: a sunken well, white (grey for three-state or inactive), and the mark.
    if (flat) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(clBtnShadow);
        Canvas->FrameRect(r);
        InflateRect(r, -1, -1);
    } else {
        DrawEdge(Canvas, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    const bool grey = inactive || pushed || (State & DFCS_BUTTON3STATE);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(grey ? clBtnFace : clWindow);
    Canvas->FillRect(r);
    if (!(State & DFCS_CHECKED)) return;
    // A pushed box gets a grey well but keeps its mark in the text colour.
    const TColor mark = inactive || (State & DFCS_BUTTON3STATE) ? clBtnShadow : clWindowText;
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    // In a 13 x 13 sunken box the inside is 2,2,11,11, so the mark starts at 4,5, goes down to 6,7
    // and up towards 9,3. Three passes, each a row lower, make it thick.
    const int x0 = r.Left + w / 4, y0 = r.Top + h / 2 - 1;
    for (int t = 0; t < 3; ++t) {
        EdgeLine(Canvas, mark, x0, y0 + t, x0 + 2, y0 + 2 + t);
        EdgeLine(Canvas, mark, x0 + 2, y0 + 2 + t, x0 + w / 2 + 1, y0 - w / 4 + t);
    }
}

bool ThemedElementsEnabled() {
    return Themed;
}

void SetThemedElementsEnabled(bool Value) {
    if (Value == Themed) return;
    // Set before the notification, so a listener that asks ThemedElementsEnabled gets the new
    // value.
    Themed = Value;
    NotifySysColorChange();
}

TSize StandardCheckBoxSize() {
    return TSize(13, 13);
}

// Ids count up from 1 and are not reused after a removal, so a caller can keep 0 for "not
// registered".
int AddSysColorChangeListener(std::function<void()> Listener) {
    static int next = 0;
    Listeners()[++next] = std::move(Listener);
    return next;
}

void RemoveSysColorChangeListener(int Id) {
    Listeners().erase(Id);
}

void NotifySysColorChange() {
    // Listeners may add or remove listeners while they run, which would upset a loop over the live
    // map. One removed meanwhile is still called in this round; one added waits for the next.
    auto copy = Listeners();
    for (auto& [id, listener] : copy)
        if (listener) listener();
}
