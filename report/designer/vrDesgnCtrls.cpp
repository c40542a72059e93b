// The rulers, the popup window, the scroll box around the workspace.
#include "report/designer/vrDesgnCtrls.h"

#include "classes/MetaBuilder.h"
#include "rtl/Format.h"

#include "gui/Colors.h"
#include "rtl/TickCount.h"

#include <algorithm>
#include <cmath>

namespace {
// Draws the rulers, runs the borderless popup window and forwards keys from the scroll box to its
// children. A ruler keeps no computed layout: its setters store a value and invalidate, and Paint
// asks Marks for positions, which build on Step. Paint and Marks derive the same origin from
// Offset, Start and Units, so a change to that formula belongs in both. The popup closes itself on
// losing the focus and leaves the time in PopupCloseTime.
int RulerRound(Extended v) { return static_cast<int>(std::nearbyint(v)); }
} // namespace

// --- the ruler ------------------------------------------------------------------------------------

ORV_META_IMPL(TvrRuler)
void TvrRuler::DeclareMeta(meta::Class<TvrRuler>& c) {
    using T = TvrRuler;
    c.Property("Offset", &T::Offset, &T::SetOffset);
    c.Property("Scale", &T::Scale, &T::SetScale);
    c.Property("Start", &T::Start, &T::SetStart);
    c.Property("Units", &T::Units, &T::SetUnits);
    c.Property("Position", &T::Position, &T::SetPosition);
    c.Property("Size", &T::Size, &T::SetSize);
}

TvrRuler::TvrRuler(TComponent* AOwner) : TPanel(AOwner) {
    SetBevelOuter(bvNone);
    // Paint fills the whole client rectangle itself.
    PaintWithBackground(false);
}

void TvrRuler::SetOffset(Integer Value) {
    FOffset = Value;
    Invalidate();
}
void TvrRuler::SetScale(Extended Value) {
    FScale = Value;
    Invalidate();
}
void TvrRuler::SetStart(Integer Value) {
    FStart = Value;
    Invalidate();
}
void TvrRuler::SetUnits(TvrRulerUnits Value) {
    FUnits = Value;
    Invalidate();
}
void TvrRuler::SetPosition(Extended Value) {
    FPosition = Value;
    Invalidate();
}
void TvrRuler::SetSize(Integer Value) {
    FSize = Value;
    Invalidate();
}

// Gives a tenth of a centimetre, inch or character, but one whole pixel for ruPixels; Marks and
// the position marker in Paint make up for that difference with their factors of 10.
Extended TvrRuler::Step() const {
    switch (FUnits) {
    case ruCM:
        return fr01cm * FScale;
    case ruInches:
        return fr01in * FScale;
    case ruChars:
        return (IsVertical() ? fr1CharY : fr1CharX) * FScale / 10;
    case ruPixels:
        return FScale;
    }
    return FScale;
}

std::vector<TvrRulerMark> TvrRuler::Marks() {
    std::vector<TvrRulerMark> marks;
    const Extended step = Step();
    // A zero or negative step would never bring the loop below to its end, and length is divided
    // by it.
    if (step <= 0) return marks;
    const bool pixels = FUnits == ruPixels;
    const int major = pixels ? 100 : 10, middle = pixels ? 50 : 5;
    const Extended majorLength = major * step;
    // Without a Size the scale runs to the end of the control, and Start is added because that
    // much of it is scrolled out of view.
    const Extended length = FSize != 0 ? FSize : (IsVertical() ? Height() : Width()) + FStart;
    TCanvas* c = Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetSize(7);
    const int last = RulerRound(length / step) + FStart;
    // The label of the far end stands for the widest one, measured in the font that Paint also
    // uses.
    const int widest = c->TextWidth(IntToStr(pixels ? last : last / 10));
    int labelEvery = 4;
    // Labels are thinned out as they get crowded. With a major distance of 25 pixels, a 20-pixel
    // label is over 17.5 but within 37.5, so every second major mark is labelled.
    if (widest <= 0.7 * majorLength)
        labelEvery = 1;
    else if (widest <= 1.5 * majorLength)
        labelEvery = 2;
    int origin = FOffset - FStart;
    // Shifts the character scale by half a character cell.
    if (FUnits == ruChars) origin += RulerRound((IsVertical() ? fr1CharY : fr1CharX) * FScale * 0.5);
    // Each position is computed from k instead of being summed up, so rounding errors do not
    // accumulate.
    for (int k = 0; k * step < length; ++k) {
        const int p = RulerRound(k * step) + origin;
        // Drops marks scrolled off the start: with Offset 20 and Start 50 the origin is -30, so a
        // mark 40 pixels along the scale lands at 10 and is skipped, while one at 100 shows at 70.
        if (p < FOffset) continue;
        int tick = 0;
        if (k == 0)
            tick = 0;
        else if (k % major == 0)
            tick = 6;
        else if (k % middle == 0)
            tick = majorLength >= 21 ? 4 : 0;
        else
            tick = !pixels && majorLength >= 41 ? 2 : 0;
        // Major marks without a label keep their 6-pixel tick. The zero mark has tick 0, so it
        // gets neither tick nor label.
        if (tick == 6 && (k / major) % labelEvery == 0) {
            marks.push_back({p, 0, IntToStr(pixels ? k : k / 10)});
            continue;
        }
        if (tick) marks.push_back({p, tick, String()});
    }
    return marks;
}

void TvrRuler::Paint() {
    TCanvas* c = Canvas();
    const int w = Width(), h = Height();
    const bool vertical = IsVertical();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, w, h));
    c->Brush()->SetColor(clWindow);
    if (vertical)
        c->FillRect(Rect(3, FOffset, w - 5, FSize != 0 ? FOffset + FSize : h));
    else
        c->FillRect(Rect(FOffset, 3, FSize != 0 ? FOffset + FSize : w, h - 5));
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetStyle(bsClear);
    const std::vector<TvrRulerMark> marks = Marks();
    c->Font()->SetName("Arial");
    c->Font()->SetSize(7);
    c->Font()->SetColor(clBlack);
    if (vertical) c->Font()->SetOrientation(900);
    c->SetBkMode(TRANSPARENT);
    for (const TvrRulerMark& m : marks) {
        if (!m.Label.empty()) {
            const int lw = c->TextWidth(m.Label);
            // Text turned by 90 degrees runs upwards from its starting point, so it starts half
            // its width below the mark: a 20-pixel label for position 100 starts at 111.
            if (vertical)
                c->TextOut(w - c->TextHeight(m.Label) - 6, m.Pos + lw / 2 + 1, m.Label);
            else
                c->TextOut(m.Pos - lw / 2 + 1, 4, m.Label);
            continue;
        }
        // Centres the tick across the 13-pixel band that starts at 3: a tick of 6 starts at 6, one
        // of 4 at 7, one of 2 at 8.
        const int from = (13 - m.Tick) / 2 + 3;
        if (vertical) {
            c->MoveTo(from, m.Pos);
            c->LineTo(from + m.Tick, m.Pos);
        } else {
            c->MoveTo(m.Pos, from);
            c->LineTo(m.Pos, from + m.Tick);
        }
    }
    // Marks measures its labels on this same canvas, so the rotation must not outlast the
    // painting.
    c->Font()->SetOrientation(0);
    int origin = FOffset - FStart;
    if (FUnits == ruChars) origin += RulerRound((vertical ? fr1CharY : fr1CharX) * FScale * 0.5);
    // Position counts whole units while Step is a tenth of one, hence the 10: 2.5 centimetres lie
    // 25 steps from the origin. A marker before Offset is not drawn.
    const int marker = RulerRound(FPosition * Step() * (FUnits == ruPixels ? 1 : 10)) + origin;
    if (marker >= FOffset) {
        if (vertical) {
            c->MoveTo(3, marker);
            c->LineTo(16, marker);
        } else {
            c->MoveTo(marker, 3);
            c->LineTo(marker, 16);
        }
    }
}

// --- the popup window -----------------------------------------------------------------------------

Cardinal PopupCloseTime = 0;

ORV_META_IMPL(TvrPopupForm)
void TvrPopupForm::DeclareMeta(meta::Class<TvrPopupForm>& c) { (void)c; }

TvrPopupForm::TvrPopupForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("frPopupForm");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clBtnFace);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
}

void TvrPopupForm::Deactivate() {
    TForm::Deactivate();
    // The time is stored before Close, so code that runs during closing already sees it. The tick
    // count wraps around after about 49.7 days, so compare times by unsigned subtraction.
    PopupCloseTime = GetTickCount();
    Close();
}

void TvrPopupForm::DoClose(TCloseAction& Action) {
    TForm::DoClose(Action);
    // Set after the inherited call, so it overrides an action chosen there. The window is freed
    // after closing, and pointers to it must not be used afterwards.
    Action = caFree;
}

// --- the scroll box ---------------------------------------------------------------------------------

ORV_META_IMPL(TvrScrollBox)
void TvrScrollBox::DeclareMeta(meta::Class<TvrScrollBox>& c) { (void)c; }

TvrScrollBox::TvrScrollBox(TComponent* AOwner) : TScrollBox(AOwner) {}

bool TvrScrollBox::WantsKey(Word Key, TShiftState Shift) const {
    // Arrow keys and Tab reach the workspace.
    if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN || Key == VK_TAB) return true;
    return TScrollBox::WantsKey(Key, Shift);
}

// A key a child takes is taken: the box does not scroll by an arrow key that moved an object.
void TvrScrollBox::KeyDown(Word& Key, TShiftState Shift) {
    // The box handles the key first; if that sets Key to 0, no child sees it.
    TScrollBox::KeyDown(Key, Shift);
    bool taken = false;
    for (int i = 0; i < ControlCount() && Key != 0; ++i)
        if (auto* child = dynamic_cast<TWinControl*>(Controls(i))) {
            // Each child gets its own copy, so a child that takes the key does not hide it from
            // its siblings. Key is cleared only after all have been asked.
            Word k = Key;
            child->KeyDown(k, Shift);
            taken = taken || k == 0;
        }
    if (taken) Key = 0;
}

void TvrScrollBox::KeyUp(Word& Key, TShiftState Shift) {
    TScrollBox::KeyUp(Key, Shift);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(Controls(i))) {
            // The copy keeps a child's change from reaching the caller or the next child; unlike
            // in KeyDown, nothing is reported back.
            Word k = Key;
            child->KeyUp(k, Shift);
        }
}

void TvrScrollBox::KeyPress(char16_t& Key) {
    TScrollBox::KeyPress(Key);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(Controls(i))) {
            char16_t k = Key;
            child->KeyPress(k);
        }
}
