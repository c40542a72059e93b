// Button, check box, radio button, group box and scroll bar.
#include "gui/StdCtrls.h"

#include "gui/Forms.h"
#include "gui/qt/AccessibleCells.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/GroupFrame.h"
#include "gui/qt/QtSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

// ---------------------------------------------------------------------------------------------
// Button

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    auto* b = new QPushButton();
    // Qt would otherwise let a button in a dialog become the default by having the focus. Which
    // button takes Enter is decided in DialogKey.
    b->setAutoDefault(false);
    TControlAccess::SetWidget(this, b);
    SetTabStop(true);
    SetColor(clBtnFace);
    SetBounds(0, 0, 75, 25);
    QObject::connect(b, &QPushButton::clicked, b, [this] {
        if (IsApplying(this)) return;
        try {
            Click();
        } catch (...) {
            // An exception must not travel out through Qt's signal code, so it ends here and goes
            // to the application's handler.
            Application()->HandleException(this);
        }
    });
}

void TButton::SetTextValue(const String& v) {
    TControlAccess::SetTextField(this, v);
    TControlAccess::As<QPushButton>(this)->setText(ToQString(v));
    // A caption of signs alone gives the name to the hint, a caption of words takes it back.
    RefreshAccessibleName(this);
}

// Reads back the field SetTextValue filled, so the caption needs no conversion from the widget's
// own string.
String TButton::GetText() const {
    return TControlAccess::TextField(this);
}

void TButton::SetDefault(bool v) {
    FDefault = v;
    TControlAccess::As<QPushButton>(this)->setDefault(v);
}

void TButton::Click() {
    // The result is set before the inherited click runs, so whatever runs there already finds it
    // on the form.
    if (TCustomForm* f = GetParentForm()) f->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// Returns true when the key was used up by a click. Any shift key held turns it down. With the
// focus in an edit, Enter clicks the default button; with the focus on another TButton, the
// default one stands back and the focused one answers. Without a form nothing counts as focused,
// so the default button answers.
bool TButton::DialogKey(Word Key, TShiftState Shift) {
    if (!Shift.Empty() || !Visible() || !Enabled()) return false;
    bool active = false;
    if (Key == VK_RETURN) {
        // The focused button takes Enter; otherwise the default one, unless another button has the focus.
        TCustomForm* f = GetParentForm();
        TWinControl* focused = f ? f->ActiveControl() : nullptr;
        active = focused == this || (FDefault && !dynamic_cast<TButton*>(focused));
    } else if (Key == VK_ESCAPE) {
        active = FCancel;
    }
    if (!active || !CanFocus()) return false;
    Click();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Check box

struct TCheckBoxAccess {
    static void FromWidget(TCustomCheckBox* c, Qt::CheckState s) {
        TCheckBoxState st = s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
        // Nothing to report when the field already has the state. Otherwise the field is written
        // directly, since the widget has changed already, and the click follows.
        if (st == c->FState) return;
        c->FState = st;
        c->Click();
    }
};

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    auto* b = new QCheckBox();
    TControlAccess::SetWidget(this, b);
    SetTabStop(true);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetBounds(0, 0, 97, 17);
    QObject::connect(b, &QCheckBox::stateChanged, b, [this](int s) {
        if (IsApplying(this)) return;
        try {
            TCheckBoxAccess::FromWidget(this, static_cast<Qt::CheckState>(s));
        } catch (...) {
            Application()->HandleException(this);
        }
    });
}

// A change by the program clicks as one by the user does: going from cbUnchecked to cbChecked
// calls Click once, and setting cbChecked again does nothing.
void TCustomCheckBox::SetState(TCheckBoxState v) {
    if (v == FState) return;
    FState = v;
    {
        // Under the guard the widget's stateChanged is ignored, which would otherwise be handled
        // as a user's change. The block ends the guard before Click, so what the click sets off
        // does not run as applying.
        TApplyGuard guard(this);
        TControlAccess::As<QCheckBox>(this)->setCheckState(v == cbChecked  ? Qt::Checked
                                                           : v == cbGrayed ? Qt::PartiallyChecked
                                                                           : Qt::Unchecked);
    }
    Click();
}

void TCustomCheckBox::SetAllowGrayed(bool v) {
    FAllowGrayed = v;
    // This governs the user's clicks: with three states allowed they step through the grayed one
    // too.
    TControlAccess::As<QCheckBox>(this)->setTristate(v);
}

void TCustomCheckBox::SetAlignment(TAlignment v) {
    FAlignment = v;
    // The alignment tells on which side the caption stands. Mirroring the widget puts the caption
    // left of the box for taLeftJustify.
    TControlAccess::Widget(this)->setLayoutDirection(v == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCustomCheckBox::SetTextValue(const String& v) {
    TControlAccess::SetTextField(this, v);
    TControlAccess::As<QCheckBox>(this)->setText(ToQString(v));
}

String TCustomCheckBox::GetText() const {
    return TControlAccess::TextField(this);
}

// ---------------------------------------------------------------------------------------------
// Radio button

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    auto* b = new QRadioButton();
    // Qt would group the buttons by their parent widget. SetChecked does it over the parent's
    // controls instead, so that the fields and tab stops follow.
    b->setAutoExclusive(false);
    TControlAccess::SetWidget(this, b);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetBounds(0, 0, 113, 17);
    QObject::connect(b, &QRadioButton::toggled, b, [this, b](bool on) {
        if (IsApplying(this)) return;
        try {
            if (on) {
                // The widget is on already but FChecked is still false, so SetChecked does not
                // return early and does the rest: the tab stop, the other buttons and the click.
                SetChecked(true);
            } else if (FChecked) {
                // The widget is not exclusive by itself (the parent's buttons are made so here), so a
                // click on the checked button would uncheck it: a radio button stays checked, and
                // nothing happens, as a click on a checked radio button does.
                TApplyGuard guard(this);
                b->setChecked(true);
            }
        } catch (...) {
            Application()->HandleException(this);
        }
    });
}

// With A checked, checking B stores B's state, switches A off and then clicks B once. A's own call
// ends at the test for false, so it neither clicks nor goes round the buttons again.
void TRadioButton::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    {
        TApplyGuard guard(this);
        TControlAccess::As<QRadioButton>(this)->setChecked(v);
    }
    // The tab stop goes with the check mark, so Tab comes to the checked button of a group and
    // passes the others.
    SetTabStop(v);
    if (!v) return;
    // The other radio buttons of the parent go off.
    if (TWinControl* p = Parent())
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)); r && r != this) r->SetChecked(false);
    Click();
}

void TRadioButton::SetTextValue(const String& v) {
    TControlAccess::SetTextField(this, v);
    TControlAccess::As<QRadioButton>(this)->setText(ToQString(v));
}

String TRadioButton::GetText() const {
    return TControlAccess::TextField(this);
}

// ---------------------------------------------------------------------------------------------
// Group box

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    TControlAccess::SetWidget(this, new TGroupFrame());
    SetColor(clBtnFace);
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
}

// Leaves room for the title's line and a margin of 2 on each side. With a font 15 high, a box of
// 185 by 105 gives a rectangle from (2, 17) to (183, 103).
void TCustomGroupBox::AdjustClientRect(TRect& Rect) const {
    QFontMetrics fm(TControlAccess::Widget(this)->font());
    Rect.Top += fm.height();
    InflateRect(Rect, -2, -2);
}

void TCustomGroupBox::SetTextValue(const String& v) {
    TControlAccess::SetTextField(this, v);
    TControlAccess::As<QGroupBox>(this)->setTitle(ToQString(v));
}

String TCustomGroupBox::GetText() const {
    return TControlAccess::TextField(this);
}

// ---------------------------------------------------------------------------------------------
// Scroll bar

struct TScrollBarAccess {
    static void Moved(TScrollBar* s, TScrollCode code, int pos) {
        // The handler runs before the position is stored, so during it FPosition still has the old
        // value.
        if (s->OnScroll) s->OnScroll(s, code, pos);
        s->SetPosition(pos);
    }
};

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    TControlAccess::SetWidget(this, bar);
    SetTabStop(true);
    SetBounds(0, 0, 121, 17);
    Apply();
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int action) {
        if (IsApplying(this)) return;
        // Qt emits actionTriggered when the slider position is new but the value is not yet, so
        // the new place is read from sliderPosition.
        TScrollBarAccess::Moved(this, ScrollCodeOfSliderAction(action), bar->sliderPosition());
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar] {
        TScrollBarAccess::Moved(this, scPosition, bar->sliderPosition());
        // The end of the scroll reports FPosition, the position as it was stored by the call
        // before.
        TScrollBarAccess::Moved(this, scEndScroll, FPosition);
    });
}

// Hands all the fields to the widget at once, under the guard so that the changes are not taken
// for scrolling. The range goes before the value, because Qt holds the value to the range in
// force.
void TScrollBar::Apply() {
    auto* bar = TControlAccess::As<QScrollBar>(this);
    TApplyGuard guard(this);
    bar->setOrientation(FKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    // The last position leaves a full page in view: 0 to 100 with a page of 10 ends at 91, and
    // without a page at 100.
    bar->setRange(FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
    bar->setPageStep(std::max(1, FPageSize > 0 ? FPageSize : FLargeChange));
    bar->setSingleStep(FSmallChange);
    bar->setValue(FPosition);
}

void TScrollBar::SetKind(TScrollBarKind v) {
    if (v == FKind) return;
    FKind = v;
    // Width and height change places, so a bar of 121 by 17 becomes one of 17 by 121.
    SetBounds(Left(), Top(), Height(), Width());
    Apply();
}

// A reversed range throws before anything is changed. The position is held to what Apply allows:
// 95 in 0 to 100 with a page of 10 becomes 91. OnChange comes last, when fields and widget agree,
// and only if the position differs from the one before.
void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
    const int maxPos = std::max(AMin, AMax - std::max(FPageSize - 1, 0));
    APosition = std::clamp(APosition, AMin, maxPos);
    const bool changed = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    Apply();
    if (changed && OnChange) OnChange(this);
}

void TScrollBar::SetPageSize(int v) {
    // A page may cover the whole range, both ends counted: for 0 to 100 up to 101.
    if (v < 0 || v > FMax - FMin + 1) throw EInvalidOperation("Scroll bar property out of range");
    FPageSize = v;
    // A larger page lowers the last position, so the present one is fitted again, which may call
    // OnChange.
    SetParams(FPosition, FMin, FMax);
}

void TScrollBar::SetSmallChange(int v) {
    FSmallChange = v;
    Apply();
}

void TScrollBar::SetLargeChange(int v) {
    FLargeChange = v;
    Apply();
}

bool TScrollBar::WantsKey(Word Key, TShiftState) const {
    // All four arrows are claimed, whichever way the bar lies.
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}
