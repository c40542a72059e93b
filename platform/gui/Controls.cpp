// TControl: bounds, parent, alignment requests, visibility, text, font, colour, hints, cursor,
// actions and the input hooks every control shares.
#include "gui/Controls.h"

#include "gui/ActnList.h"
#include "gui/Forms.h"
#include "gui/Menus.h"
#include "gui/qt/AccessibleCells.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/DockAccess.h"
#include "gui/qt/DragState.h"
#include "gui/qt/QtSupport.h"

#include "classes/MetaBuilder.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Size constraints

void TSizeConstraints::SetMinWidth(int v) {
    // Negative limits become 0. For the maxima, SetBounds reads 0 as no limit.
    FMinWidth = std::max(0, v);
    Changed();
}
void TSizeConstraints::SetMinHeight(int v) {
    FMinHeight = std::max(0, v);
    Changed();
}
void TSizeConstraints::SetMaxWidth(int v) {
    FMaxWidth = std::max(0, v);
    Changed();
}
void TSizeConstraints::SetMaxHeight(int v) {
    FMaxHeight = std::max(0, v);
    Changed();
}
void TSizeConstraints::Assign(const TPersistent* Source) {
    // The fields are copied directly and Changed runs once at the end, so the control is not
    // resized four times under half-copied limits.
    if (auto* s = dynamic_cast<const TSizeConstraints*>(Source)) {
        FMinWidth = s->FMinWidth;
        FMinHeight = s->FMinHeight;
        FMaxWidth = s->FMaxWidth;
        FMaxHeight = s->FMaxHeight;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}
// Sends the control's present bounds through SetBounds again, which applies the new limits: a
// control 200 wide with a new MaxWidth of 150 shrinks to 150. Constraints without a control only
// store their values.
void TSizeConstraints::Changed() {
    if (FControl)
        FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

// ---------------------------------------------------------------------------------------------
// TControl

namespace {
// The control that holds the mouse capture, one for the whole program. It is not owned; the
// destructor clears it when its holder goes away.
TControl* GCapture = nullptr;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {
    EnsureQtApp();
    // Every change of the font object, also one made through Font(), arrives in DoFontChange. The
    // font is a member, so the captured pointer does not outlive the control.
    FFont.OnChange = [this](TObject* s) { DoFontChange(s); };
}

TControl::~TControl() {
    // The links to the control are cut while the object is still whole: capture, drag, docking,
    // action and parent first, then the bridge, and the widget last.
    Destroying();
    if (GCapture == this) GCapture = nullptr;
    ForgetDrag(this);
    TDockAccess::ControlDestroyed(this);
    LinkActionClient(this, FAction, nullptr);
    if (FParent) FParent->RemoveControl(this);
    FParent = nullptr;
    FImpl->Bridge.reset();
    // Forms still owned by the application when the process ends go with its static objects,
    // after the toolkit's own per-thread storage: their windows are left to the system then.
    if (ApplicationClosingDown()) return;
    if (QWidget* w = FImpl->Widget.data()) TControlAccess::DeleteWidget(w);
}

void TControl::SetParent(TWinControl* NewParent) {
    if (NewParent == FParent) return;
    if (NewParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // Nor one of its own controls: the chain of parents would run in a circle.
    for (TWinControl* p = NewParent ? NewParent->Parent() : nullptr; p; p = p->Parent())
        if (p == this) throw EInvalidOperation("A control cannot have one of its own controls as its parent");
    TWinControl* old = FParent;
    // The old parent lets go of the control before FParent changes, so that it is not listed by
    // two parents at once.
    if (old) old->RemoveControl(this);
    FParent = NewParent;
    if (QWidget* w = FImpl->Widget.data()) {
        TApplyGuard guard(this);
        // Qt hides a widget when its parent changes and does not keep its place, which is why the
        // bounds and the visibility are applied again below. Without a parent the widget becomes a
        // window of its own but stays hidden.
        w->setParent(NewParent ? TControlAccess::Client(NewParent) : nullptr, w->windowFlags() & ~Qt::Window);
        if (!NewParent) w->setWindowFlags(w->windowFlags() | Qt::Window);
        ApplyBounds();
        w->setVisible(FVisible && NewParent);
    }
    if (NewParent) {
        // The control joins the new parent's list first, then takes over font, colour and hint
        // setting where it follows its parent, and last measures its anchor distances against the
        // new client area.
        NewParent->InsertControl(this);
        if (FParentFont) ParentFontChanged();
        if (FParentColor) ParentColorChanged();
        if (FParentShowHint) ParentShowHintChanged();
        UpdateAnchorRules();
    }
    // Only an aligned control took space from its former siblings, so the old parent lays them out
    // again only then.
    if (old && FAlign != alNone) old->Realign();
    if (NewParent) NewParent->Realign();
}

// Limits the requested size, asks CanResize, stores the result and then tells the widget, the
// anchors and the handlers, in that order.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const TSizeConstraints& c = FConstraints;
    if (c.MaxWidth() > 0 && AWidth > c.MaxWidth()) AWidth = c.MaxWidth();
    // The minimum is applied after the maximum and wins when the two conflict: with a maximum of
    // 100 and a minimum of 150, a request for 120 becomes 100 and then 150.
    if (AWidth < c.MinWidth()) AWidth = c.MinWidth();
    if (c.MaxHeight() > 0 && AHeight > c.MaxHeight()) AHeight = c.MaxHeight();
    if (AHeight < c.MinHeight()) AHeight = c.MinHeight();
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    // CanResize takes the size by reference and may adjust it. A refusal keeps the old size, but
    // the new position still applies.
    if ((AWidth != FWidth || AHeight != FHeight) && !CanResize(AWidth, AHeight)) {
        AWidth = FWidth;
        AHeight = FHeight;
    }
    // Bounds that change nothing end here, without touching the widget, realigning the parent or
    // calling any handler.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // The fields above must be set first, since ApplyBounds and UpdateAnchorRules read them.
    ApplyBounds();
    UpdateAnchorRules();
    BoundsChanged();
    if (FParent && (FAlign != alNone || !FParent->FControls.empty())) {
        if (FAlign != alNone) FParent->Realign();
    }
    // Comes last, so that an OnResize handler sees the finished bounds; a mere move does not call
    // it.
    if (resized) Resize();
}

void TControl::ApplyBounds() {
    QWidget* w = FImpl->Widget.data();
    if (!w) return;
    TApplyGuard guard(this);
    if (w->isWindow()) {
        // For a window Qt's move places the outer frame, while setGeometry would place the area
        // inside it. FLeft and FTop of a top-level window thus mean the corner of its frame.
        w->move(FLeft, FTop);
        w->resize(FWidth, FHeight);
    } else {
        w->setGeometry(FLeft, FTop, FWidth, FHeight);
    }
}

// Records how far the right and bottom edges lie from those of the parent's client area: left 300
// and width 80 in a client width of 400 give 20.
void TControl::UpdateAnchorRules() {
    // While the parent's FAlignLevel is above zero the recorded distances stay, so that moves made
    // during that time do not redefine them.
    if (!FParent || FParent->FAlignLevel > 0) return;
    TRect r = FParent->ClientRect();
    // A parent without a client area gives no usable distances; they are marked invalid until the
    // next measurement.
    if (r.Width() <= 0 || r.Height() <= 0) {
        FAnchorValid = false;
        return;
    }
    FAnchorRight = r.Width() - (FLeft + FWidth);
    FAnchorBottom = r.Height() - (FTop + FHeight);
    FAnchorValid = true;
}

TRect TControl::ClientRect() const {
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(int v) {
    // Adds the part of the width outside the client area: with width 200 and client width 190,
    // asking for 300 sets the width to 310.
    SetWidth(v + (FWidth - ClientWidth()));
}
void TControl::SetClientHeight(int v) {
    SetHeight(v + (FHeight - ClientHeight()));
}

// Uses the client widget's place on the screen. A control without one adds its Left and Top to the
// origin of its parent, which answers the same way up the chain.
TPoint TControl::ClientOrigin() const {
    if (QWidget* c = TControlAccess::Client(this)) {
        QPoint p = c->mapToGlobal(QPoint(0, 0));
        return {p.x(), p.y()};
    }
    TPoint p{FLeft, FTop};
    if (FParent) {
        TPoint o = FParent->ClientOrigin();
        p.X += o.X;
        p.Y += o.Y;
    }
    return p;
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
    TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
    TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

// Adds up the positions from this control up to AParent; nullptr means the direct parent. The
// point (1, 1) of a button at (10, 5) in a panel at (100, 50) becomes (111, 56) in the panel's
// parent.
TPoint TControl::ClientToParent(const TPoint& p, TWinControl* AParent) const {
    if (!AParent) AParent = FParent;
    if (!AParent) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    TPoint r = p;
    const TControl* c = this;
    while (c && c != AParent) {
        r.X += c->FLeft;
        r.Y += c->FTop;
        c = c->FParent;
    }
    // The climb ended at the top without meeting AParent, so it is no ancestor and the sum would
    // mean nothing.
    if (c != AParent) throw EInvalidOperation("Control '" + Name() + "' is not a child of the given window");
    return r;
}

void TControl::SetAlign(TAlign v) {
    if (v == FAlign) return;
    TAlign old = FAlign;
    FAlign = v;
    // An aligned control stretches along its edge: anchors follow, as on the platform.
    switch (v) {
    case alTop:
        FAnchors = TAnchors{akLeft, akTop, akRight};
        break;
    case alBottom:
        FAnchors = TAnchors{akLeft, akRight, akBottom};
        break;
    case alLeft:
        FAnchors = TAnchors{akLeft, akTop, akBottom};
        break;
    case alRight:
        FAnchors = TAnchors{akRight, akTop, akBottom};
        break;
    case alClient:
        FAnchors = TAnchors{akLeft, akTop, akRight, akBottom};
        break;
    default:
        // The anchors return to left and top only when an alignment is given up; from alNone the
        // caller's own anchors stay.
        if (old != alNone) FAnchors = TAnchors{akLeft, akTop};
        break;
    }
    if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors v) {
    FAnchors = v;
    // The distances are measured afresh, so the new anchors hold the control from where it stands
    // now.
    UpdateAnchorRules();
}

void TControl::SetVisible(bool v) {
    if (v == FVisible) return;
    FVisible = v;
    if (QWidget* w = FImpl->Widget.data()) {
        TApplyGuard guard(this);
        // A top-level window is not shown or hidden here; only the flag changes for it.
        if (!w->isWindow()) w->setVisible(v);
    }
    if (FParent) FParent->Realign();
    // A floating control shows and hides with its floating window.
    if (FFloatHost) FFloatHost->SetVisible(v);
}

void TControl::Show() {
    SetVisible(true);
    // Raises the widget only. The order in the parent's FControls stays, unlike in BringToFront.
    if (QWidget* w = FImpl->Widget.data()) w->raise();
}
void TControl::Hide() {
    SetVisible(false);
}

// True when this control and all its parents have the visible flag and the topmost one's widget is
// really visible. It does not say whether something else covers the control.
bool TControl::Showing() const {
    if (!FVisible) return false;
    if (FParent) return FParent->Showing();
    QWidget* w = FImpl->Widget.data();
    return w && w->isVisible();
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    if (QWidget* w = FImpl->Widget.data()) {
        TApplyGuard guard(this);
        w->setEnabled(v);
    }
    EnabledChanged();
}

void TControl::EnabledChanged() {
    Invalidate();
}

void TControl::SetText(const String& v) {
    // Compares with GetText, so setting the same text again neither stores nor repaints.
    if (v == GetText()) return;
    SetTextValue(v);
}

void TControl::SetTextValue(const String& v) {
    FText = v;
    Invalidate();
}

void TControl::DoFontChange(TObject*) {
    // A change that does not come from ParentFontChanged is the control's own, and from then on it
    // no longer follows its parent's font.
    if (!FFontFromParent) FParentFont = false;
    ApplyFont();
    FontChanged();
}

void TControl::FontChanged() {
    Invalidate();
}

namespace {

// The font colour is the text colour of an enabled control (active or inactive window); a
// disabled control shows its text in the system's grey whatever its font colour, as the
// platform draws it. Each colour is one brush that its roles share (a colour set is a brush of
// that colour set), so that a new widget does not make nine.
void SetTextRoles(QPalette& pal, const TFont& font) {
    const QBrush c(ToQColor(font.Color()));
    const QBrush grey(ToQColor(clGrayText));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        pal.setBrush(QPalette::Active, role, c);
        pal.setBrush(QPalette::Inactive, role, c);
        pal.setBrush(QPalette::Disabled, role, grey);
    }
}

// Sets both background roles for all colour groups, since some widgets fill themselves with Base
// and others with Window.
void SetBackgroundRoles(QPalette& pal, TColor color) {
    const QBrush c(ToQColor(color));
    pal.setBrush(QPalette::Base, c);
    pal.setBrush(QPalette::Window, c);
}

} // namespace

void TControl::ApplyFont() {
    QWidget* w = FImpl->Widget.data();
    if (!w) return;
    TApplyGuard guard(this);
    w->setFont(QFontOf(FFont));
    // This copy shares its data with the widget's palette until a brush really changes, which is
    // what isCopyOf tests below.
    QPalette pal = w->palette();
    SetTextRoles(pal, FFont);
    // Text colours the widget already holds as its own (a new font of the same colour, as a
    // parent's font taken over) leave the palette as it is: setting it again would resolve the
    // whole palette to the same result.
    if (pal.isCopyOf(w->palette()) && w->testAttribute(Qt::WA_SetPalette)) return;
    w->setPalette(pal);
}

// Gives a new widget its font and all colours with a single setPalette, where ApplyFont followed
// by ApplyColor could set the palette twice.
void ApplyFontAndColorToNewWidget(TControl* c, QWidget* w) {
    TApplyGuard guard(c);
    w->setFont(QFontOf(*c->Font()));
    QPalette pal = w->palette();
    SetTextRoles(pal, *c->Font());
    // A widget the control paints itself takes its colour when painted.
    const bool painted = dynamic_cast<TOrvWidget*>(w) != nullptr;
    if (!painted) SetBackgroundRoles(pal, c->Color());
    w->setPalette(pal);
    if (painted) c->Invalidate();
}

void TControl::SetColor(TColor v) {
    // Cleared before the comparison: choosing the colour the control already has still detaches it
    // from its parent's colour.
    FParentColor = false;
    if (v == FColor) return;
    FColor = v;
    ApplyColor();
    ColorChanged();
}

void TControl::ColorChanged() {
    Invalidate();
}

void TControl::ApplyColor() {
    QWidget* w = FImpl->Widget.data();
    // A control that paints itself, or has no widget, needs no palette; a repaint picks up the new
    // colour.
    if (!w || dynamic_cast<TOrvWidget*>(w)) {
        Invalidate();
        return;
    }
    TApplyGuard guard(this);
    QPalette pal = w->palette();
    SetBackgroundRoles(pal, FColor);
    w->setPalette(pal);
}

void TControl::SetParentFont(bool v) {
    FParentFont = v;
    if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // Assign reports back through OnChange to DoFontChange, which would clear FParentFont; the
    // flag marks this change as taken from the parent.
    FFontFromParent = true;
    FFont.Assign(*FParent->Font());
    FFontFromParent = false;
    FParentFont = true;
}

void TControl::SetParentColor(bool v) {
    FParentColor = v;
    if (v) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent) return;
    if (FColor != FParent->Color()) {
        // Written directly, because SetColor would clear FParentColor and end the link to the
        // parent.
        FColor = FParent->Color();
        ApplyColor();
        ColorChanged();
    }
}

void TControl::SetHint(const String& v) {
    FHint = v;
    ApplyHint();
}

void TControl::SetShowHint(bool v) {
    FShowHint = v;
    // A value set by hand detaches the control from its parent's setting; its own children are
    // then asked to take the value over.
    FParentShowHint = false;
    ApplyHint();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < wc->ControlCount(); ++i)
            wc->Controls(i)->ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool v) {
    FParentShowHint = v;
    if (v) ParentShowHintChanged();
}

// Runs down the whole tree below the control. A child with its own setting keeps it, yet still
// passes the call on to its children.
void TControl::ParentShowHintChanged() {
    if (FParentShowHint && FParent) FShowHint = FParent->ShowHint();
    ApplyHint();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < wc->ControlCount(); ++i)
            wc->Controls(i)->ParentShowHintChanged();
}

bool TControl::EffectiveShowHint() const {
    // The application's switch overrides the control: either one being off leaves the widget with
    // an empty tooltip, which shows nothing.
    return FShowHint && Application()->ShowHint();
}

void TControl::ApplyHint() {
    QWidget* w = FImpl->Widget.data();
    if (!w) return;
    w->setToolTip(EffectiveShowHint() ? ToQString(GetShortHint(FHint)) : QString());
    // A control that no caption or label names is named by its hint for screen readers.
    RefreshAccessibleName(this);
}

void TControl::SetCursor(TCursor v) {
    FCursor = v;
    if (QWidget* w = FImpl->Widget.data()) {
        // Unsetting lets the widget show its parent's cursor, where setting an arrow would
        // override the parent's.
        if (v == crDefault)
            w->unsetCursor();
        else
            w->setCursor(QtCursorOf(v));
    }
}

void TControl::SetPopupMenu(TPopupMenu* v) {
    FPopupMenu = v;
    // The menu is not owned. This asks for word of its destruction, on which Notification clears
    // FPopupMenu.
    if (v) v->FreeNotification(this);
}

void TControl::SetAction(TBasicAction* v) {
    // A newly linked action overwrites caption, enabled state, hint and visibility, as
    // CheckDefaults is false.
    if (LinkActionClient(this, FAction, v)) ActionChange(v, false);
}

// With CheckDefaults the action fills in only what still has its default: a caption "Save" stays,
// an empty one is replaced, and a control already disabled or hidden is left so. An action that is
// not a TCustomAction has nothing to copy.
void TControl::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || Caption().empty()) SetCaption(a->Caption());
    if (!CheckDefaults || FEnabled) SetEnabled(a->Enabled());
    if (!CheckDefaults || FHint.empty()) SetHint(a->Hint());
    if (!CheckDefaults || FVisible) SetVisible(a->Visible());
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        if (AComponent == FPopupMenu) FPopupMenu = nullptr;
        if (AComponent == FAction) FAction = nullptr;
    }
}

void TControl::Loaded() {
    TComponent::Loaded();
    // With loading finished, the parent lays out its controls again from their final properties.
    if (FParent) FParent->Realign();
}

// Only queues a paint; Qt joins several such requests into one. Update and Repaint paint at once
// when the widget is visible.
void TControl::Invalidate() {
    if (QWidget* w = FImpl->Widget.data()) w->update();
}

void TControl::Update() {
    if (QWidget* w = FImpl->Widget.data())
        if (w->isVisible()) w->repaint();
}

void TControl::Repaint() {
    if (QWidget* w = FImpl->Widget.data()) {
        if (w->isVisible())
            w->repaint();
        else
            w->update();
    }
}

void TControl::BringToFront() {
    if (QWidget* w = FImpl->Widget.data()) w->raise();
    if (FParent) {
        // FControls runs from back to front, so the last entry is the topmost. The list is changed
        // along with the widget, and a control without a widget moves in the list alone.
        auto& v = FParent->FControls;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.push_back(this);
        // The list order changed, so aligned controls are laid out again; for an unaligned one the
        // layout stays.
        if (FAlign != alNone) FParent->Realign();
    }
}

void TControl::SendToBack() {
    if (QWidget* w = FImpl->Widget.data()) w->lower();
    if (FParent) {
        auto& v = FParent->FControls;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.insert(v.begin(), this);
        if (FAlign != alNone) FParent->Realign();
    }
}

void TControl::SetMouseCapture(bool v) {
    if (v) {
        TControl* previous = GCapture;
        // The new holder is recorded before the previous one hears of its loss, so its handler
        // already sees who holds the capture.
        GCapture = this;
        if (QWidget* w = FImpl->Widget.data())
            if (w->isVisible()) w->grabMouse();
        if (previous && previous != this) previous->MouseCaptureLost();
    } else if (GCapture == this) {
        // The grab may have gone to another widget meanwhile, so it is released only if this one
        // still has it.
        if (QWidget* w = FImpl->Widget.data())
            if (QWidget::mouseGrabber() == w) w->releaseMouse();
        GCapture = nullptr;
    }
}

bool TControl::MouseCapture() const {
    return GCapture == this;
}

// SetMouseCapture(false) does not report the loss itself, so the holder is told here. It is kept
// in a local because GCapture is null by then.
void ReleaseCapture() {
    if (TControl* holder = GCapture) {
        holder->SetMouseCapture(false);
        TControlAccess::MouseCaptureLost(holder);
    }
}
TControl* GetCaptureControl() {
    return GCapture;
}

void TControl::Click() {
    // A handler takes the place of the action, which runs only when OnClick is unset and the
    // control is not being designed.
    if (OnClick)
        OnClick(this);
    else if (FAction && !ComponentState().Contains(csDesigning))
        FAction->Execute();
}

// Climbs to the topmost parent, so a form placed inside another gives the outer one. The result is
// null when the top of the chain is not a form.
TCustomForm* TControl::GetParentForm() const {
    const TControl* c = this;
    while (c->FParent)
        c = c->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// Carries out the few messages listed and ignores the others; the result is 0 in each case.
Integer TControl::Perform(Cardinal Msg, std::uintptr_t WParam, std::intptr_t LParam) {
    (void)LParam;
    switch (Msg) {
    case WM_SETREDRAW:
        if (QWidget* w = FImpl->Widget.data()) {
            w->setUpdatesEnabled(WParam != 0);
            // Whatever changed while painting was off has not been drawn, so the whole widget is
            // marked for repainting.
            if (WParam) w->update();
        }
        return 0;
    case WM_CLOSE:
        if (auto* f = dynamic_cast<TCustomForm*>(this)) f->Close();
        return 0;
    case CM_ENABLEDCHANGED:
        EnabledChanged();
        return 0;
    case CM_FONTCHANGED:
        FontChanged();
        return 0;
    case CM_COLORCHANGED:
        ColorChanged();
        return 0;
    default:
        return 0;
    }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
    // The handler goes first and can set Handled to keep the menu from opening.
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
    if (Handled || !FPopupMenu || !FPopupMenu->AutoPopup()) return;
    // A negative X stands for no pointer position; the menu then opens at the middle, which is
    // (100, 40) for a control of 200 by 80.
    TPoint p = MousePos.X < 0 ? Point(FWidth / 2, FHeight / 2) : MousePos;
    p = ClientToScreen(p);
    // Set before Popup, so that code run by the opening menu can ask which control it belongs to.
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(p.X, p.Y);
    Handled = true;
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool ok = true;
    // Without a handler the size is accepted. A handler can change the numbers, which SetBounds
    // then uses, or refuse through ok.
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, ok);
    return ok;
}

void TControl::BoundsChanged() {}

// ---------------------------------------------------------------------------------------------
// Helpers of the Qt side

QFont QFontOf(const TFont& font) {
    int h = font.Height();
    // A height of 0 names no size, so -11 takes its place and ToolkitFont gets a nonzero height.
    if (h == 0) h = -11;
    return ToolkitFont(font, h);
}

Qt::CursorShape QtCursorShape(TCursor cursor) {
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        // Qt names the diagonals by their slope: BDiag rises to the right (NESW) and FDiag falls
        // to the right (NWSE).
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        // Cursors without a case of their own, crDefault among them, show as the arrow.
        return Qt::ArrowCursor;
    }
}

TSize TControlCanvas::DevSize() {
    // The size is that of the client area, which can be smaller than the control where a class
    // overrides the plain full-size rectangle.
    TRect r = FControl->ClientRect();
    return {r.Width(), r.Height()};
}

// The sound type is ignored; each call gives the same beep.
void MessageBeep(Cardinal) {
    QApplication::beep();
}
