// TWinControl: the controls it holds, their alignment and anchors, tab order and focus, keys, and
// the window's own scroll bars; TCustomControl and TGraphicControl, which paint themselves.
#include "gui/Controls.h"

#include "gui/Docking.h"
#include "gui/Forms.h"
#include "gui/qt/ControlImpl.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {
// Set for the base initialiser of a control that sets a widget of its own at once.
thread_local bool OwnWidgetFollows = false;
} // namespace

// Hands the owner straight back so that the call can stand inside a base initialiser. The flag it
// raises is taken down by the next TWinControl or TGraphicControl constructor on this thread.
TComponent* TControlAccess::OwnWidgetFollows(TComponent* owner) {
    ::OwnWidgetFollows = true;
    return owner;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    TControlAccess::I(this).ClickEvents = false;
    // Reading the flag also clears it, so the next control built on this thread gets its default
    // widget again. After this early return the control has no widget from here, and the derived
    // class has to set one.
    if (std::exchange(::OwnWidgetFollows, false)) return;
    auto* w = new TOrvWidget(this);
    TControlAccess::SetWidget(this, w);
}

TWinControl::~TWinControl() {
    Destroying();
    // The platform frees the controls a window holds with it.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        // The child is unlinked before it is deleted. RemoveControl shortens FControls, which is
        // what ends the loop, and clearing FParent leaves the child no pointer to a window that is
        // already being destroyed.
        RemoveControl(c);
        c->FParent = nullptr;
        delete c;
    }
}

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount()) ListIndexError(Index);
    return FControls[static_cast<size_t>(Index)];
}

// New controls go to the end of the list, which makes them the topmost ones for ControlAtPos. Only
// TWinControl children enter FTabList, so FTabList is a subset of FControls. The child's FParent
// is not set here.
void TWinControl::InsertControl(TControl* Control) {
    FControls.push_back(Control);
    if (auto* wc = dynamic_cast<TWinControl*>(Control)) FTabList.push_back(wc);
}

void TWinControl::RemoveControl(TControl* Control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Control), FTabList.end());
    // The form is told last, when neither list holds the control any more.
    if (TCustomForm* f = GetParentForm()) f->ControlRemoved(Control);
}

std::vector<TWinControl*> TWinControl::TabList() const {
    return FTabList;
}

// Climbs the parent chain from Control, so a window contains itself, and null gives false.
bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* c = Control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

// Searches from the back, so where controls overlap the one inserted last wins. Pos is compared
// with the bounds of the direct children only; their own children are not searched.
TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (AllowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), Pos)) return c;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Focus and tab order

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm();
    if (!form) return false;
    // The walk stops below the form: every window on the way must be visible and enabled, but of
    // the form itself only Enabled is asked. A control can therefore be focusable while its form
    // is hidden.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return form->Enabled();
}

bool TWinControl::Focused() const {
    QWidget* w = TControlAccess::Widget(this);
    if (w && w->hasFocus()) return true;
    TCustomForm* f = GetParentForm();
    // The form's active control counts as focused while that form is the active one, even if Qt's
    // focus is on some other widget.
    return f && f != this && f->ActiveControl() == this && Screen()->ActiveForm() == f;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm();
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // Controls on a form go through the form, which keeps track of its ActiveControl; only the
    // form itself takes Qt's focus directly. Having no form never gets this far, since CanFocus
    // has already failed.
    if (form && form != this)
        form->FocusControl(this);
    else if (QWidget* w = TControlAccess::Widget(this))
        w->setFocus(Qt::OtherFocusReason);
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& l = Parent()->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

void TWinControl::SetTabOrder(int v) {
    if (!Parent()) return;
    auto& l = Parent()->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    if (it == l.end()) return;
    l.erase(it);
    // The limit is checked against the list without this control. In A, B, C, moving A to 2 leaves
    // B, C and inserts at the end, giving B, C, A. A negative or too large order also means last.
    if (v < 0 || v > static_cast<int>(l.size())) v = static_cast<int>(l.size());
    l.insert(l.begin() + v, this);
}

void TWinControl::SetTabStop(bool v) {
    FTabStop = v;
    // ClickFocus takes a native widget out of Qt's own Tab chain while a mouse click can still
    // focus it.
    if (QWidget* w = TControlAccess::Widget(this))
        if (!dynamic_cast<TOrvWidget*>(w) && !v) w->setFocusPolicy(Qt::ClickFocus);
}

namespace {
// Lists the tree depth first: each window is followed by all windows inside it before its next
// sibling comes.
void AddTabOrder(const TWinControl* c, std::vector<TWinControl*>& out) {
    for (TWinControl* w : c->TabList()) {
        out.push_back(w);
        AddTabOrder(w, out);
    }
}
} // namespace

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> list;
    AddTabOrder(this, list);
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // An unlisted CurControl starts one step outside the list: forward from n - 1 the first
    // candidate is 0, backward from 0 it is n - 1. The n steps wrap round and visit each entry
    // once, so the search ends with null if nothing qualifies.
    int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c == CurControl) continue;
        if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // When tab stops are ignored, the search is limited to direct children of this window; when
    // they count, it covers all levels. With no candidate the focus stays where it is.
    if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char16_t& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}
bool TWinControl::WantsKey(Word, TShiftState) const {
    return false;
}

// Offers the key to the visible child windows in list order, each passing it on to its own
// children, until one returns true. Disabled children are asked as well.
bool TWinControl::DialogKey(Word Key, TShiftState Shift) {
    for (TControl* c : FControls)
        if (auto* wc = dynamic_cast<TWinControl*>(c))
            if (wc->Visible() && wc->DialogKey(Key, Shift)) return true;
    return false;
}
void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// ---------------------------------------------------------------------------------------------
// Alignment and anchors

void TWinControl::DisableAlign() {
    ++FAlignLevel;
}

void TWinControl::EnableAlign() {
    // Calls nest, and a surplus EnableAlign is ignored at zero. However many requests came in
    // meanwhile, the outermost call runs a single Realign.
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
    if (FAlignLevel > 0) {
        FAlignPending = true;
        return;
    }
    FAlignPending = false;
    // One rectangle passes through all the steps: AdjustClientRect may trim it, AlignControls cuts
    // off what the aligned controls take, and AlignmentDone gets the remainder.
    TRect r = ClientRect();
    AdjustClientRect(r);
    AlignControls(nullptr, r);
    AlignmentDone(r);
    if (FUseDockManager && FDockManager) FDockManager->ResetBounds();
}

void TWinControl::AdjustClientRect(TRect&) const {}

TRect TWinControl::ClientRect() const {
    TRect r = TControl::ClientRect();
    const TControl::Impl& impl = TControlAccess::I(this);
    // BarShown decides here, not the bar widget, so the space is already right while SetScrollInfo
    // is still switching a bar. Without a widget to ask for its style, 16 pixels are assumed.
    if (impl.BarShown[SB_VERT] || impl.BarShown[SB_HORZ]) {
        QWidget* w = TControlAccess::Widget(this);
        const int ext = w ? w->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
        if (impl.BarShown[SB_VERT]) r.Right = std::max(0, r.Right - ext);
        if (impl.BarShown[SB_HORZ]) r.Bottom = std::max(0, r.Bottom - ext);
    }
    return r;
}

namespace {

// The platform's order of the controls of one alignment: the one being aligned first, then by
// position, ties keeping the order of the list (bottom and right ones reversed).
bool InsertBefore(TControl* c1, TControl* c2, TAlign a) {
    switch (a) {
    case alTop:
        return c1->Top() < c2->Top();
    case alBottom:
        // Bottom and right controls are compared by their far edge. With >=, of two bottom
        // controls both ending at 100 the later in the list is placed first, nearest the window's
        // edge.
        return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
    case alLeft:
        return c1->Left() < c2->Left();
    case alRight:
        return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
    default:
        return false;
    }
}

} // namespace

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    // Keeps a Realign requested during the SetBounds calls below from starting a second pass
    // inside this one.
    ++FAlignLevel;
    // This order gives top and bottom controls the full width. In a 200 x 100 client area, a top
    // control 20 high takes the first strip, a left one 50 wide gets height 80, and a client
    // control is left with 150 x 80 at (50, 20).
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        if (AControl && AControl->Align() == a && AControl->Visible()) list.push_back(AControl);
        for (TControl* c : FControls) {
            if (c == AControl || c->Align() != a || !c->Visible()) continue;
            // AControl, if it heads the list, keeps slot 0 whatever its position; the others are
            // insertion-sorted behind it.
            size_t j = AControl && !list.empty() && list[0] == AControl ? 1 : 0;
            while (j < list.size() && !InsertBefore(c, list[j], a))
                ++j;
            list.insert(list.begin() + static_cast<long>(j), c);
        }
        for (TControl* c : list) {
            const int w = std::max(0, Rect.Width());
            const int h = std::max(0, Rect.Height());
            switch (a) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, w, c->Height());
                // The height is read again after SetBounds, so the next control starts where this
                // one really ends, even if it settled on another height.
                Rect.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - c->Height(), w, c->Height());
                Rect.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, c->Width(), h);
                Rect.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(Rect.Right - c->Width(), Rect.Top, c->Width(), h);
                Rect.Right -= c->Width();
                break;
            case alClient:
                // The rectangle is not reduced, so several client controls all get the same area
                // and lie on top of each other.
                c->SetBounds(Rect.Left, Rect.Top, w, h);
                break;
            default:
                break;
            }
        }
    }
    --FAlignLevel;
    // Requests noted during this pass are dropped, because the controls have just been placed.
    FAlignPending = false;
}

// Right and bottom distances are measured from the client area's edges. Suppose its width grows
// from 200 to 300 and a control has left 10, width 80 and right distance 110. Anchored on both
// sides it becomes 300 - 10 - 110 = 180 wide; anchored right only, it moves to left 300 - 80 - 110
// = 110.
void TWinControl::AnchorChildren() {
    TRect r = ClientRect();
    ++FAlignLevel; // bounds set here keep the anchor distances
    for (TControl* c : FControls) {
        if (c->Align() != alNone || !c->FAnchorValid) continue;
        TAnchors a = c->Anchors();
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        if (a.Contains(akRight)) {
            if (a.Contains(akLeft))
                w = r.Width() - l - c->FAnchorRight;
            else
                l = r.Width() - w - c->FAnchorRight;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop))
                h = r.Height() - t - c->FAnchorBottom;
            else
                t = r.Height() - h - c->FAnchorBottom;
        }
        // In a window smaller than the distances the size stops at zero. The distances themselves
        // are kept, so the control regains its size when the window grows again.
        c->SetBounds(l, t, std::max(0, w), std::max(0, h));
    }
    --FAlignLevel;
}

void TWinControl::Resize() {
    TRect r = ClientRect();
    // Anchors are applied only if the previous client area was not empty; otherwise there was no
    // earlier size to move from. Anchored controls are placed before Realign handles the aligned
    // ones.
    if (FLastClientWidth > 0 && FLastClientHeight > 0) {
        AnchorChildren();
    } else {
        for (TControl* c : FControls)
            c->UpdateAnchorRules();
    }
    FLastClientWidth = r.Width();
    FLastClientHeight = r.Height();
    Realign();
    TControl::Resize();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // Controls with a font of their own are skipped, so the change does not reach them through
    // this window.
    for (TControl* c : FControls)
        if (c->ParentFont()) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : FControls)
        if (c->ParentColor()) c->ParentColorChanged();
}

// ---------------------------------------------------------------------------------------------
// The window's own scroll bars

namespace {

// The last position at which a full page still fits: range 0 to 99 with page 10 gives 90. Page 0
// counts like page 1 and gives 99. The result is never below nMin, which the clamp in
// SetScrollInfo relies on.
int MaxPos(const TScrollInfo& si) {
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}


} // namespace

// Merges the fields chosen by fMask into the stored state, brings page and position into range,
// then makes the Qt bar follow. Returns the position actually stored, which may differ from the
// one asked for.
int TWinControl::SetScrollInfo(int BarFlag, const TScrollInfo& Info, bool Redraw) {
    (void)Redraw;
    if (BarFlag != SB_HORZ && BarFlag != SB_VERT) return 0;
    TControl::Impl& impl = TControlAccess::I(this);
    TScrollInfo& si = impl.Scroll[BarFlag];
    if (Info.fMask & SIF_RANGE) {
        si.nMin = Info.nMin;
        si.nMax = Info.nMax;
    }
    if (Info.fMask & SIF_PAGE) si.nPage = Info.nPage;
    if (Info.fMask & SIF_POS) si.nPos = Info.nPos;
    // The page is cut before the position is clamped, because MaxPos depends on it. Range 0 to 9
    // with page 50 becomes page 10, and since 10 <= 9 is false, no bar is needed.
    if (si.nPage > static_cast<Cardinal>(si.nMax - si.nMin + 1))
        si.nPage = static_cast<Cardinal>(std::max(0, si.nMax - si.nMin + 1));
    si.nPos = std::clamp(si.nPos, si.nMin, MaxPos(si));
    si.nTrackPos = si.nPos;
    // The bar shows while the range exceeds the page (or always with SIF_DISABLENOSCROLL).
    const bool needed =
        si.nMax > si.nMin && (si.nPage == 0 || static_cast<int>(si.nPage) <= si.nMax - si.nMin);
    // The flag is read from this call alone and not stored. A bar shown only because of it is
    // visible but disabled.
    const bool show = needed || (Info.fMask & SIF_DISABLENOSCROLL);
    QWidget* w = TControlAccess::Widget(this);
    if (!impl.Bars[BarFlag] && show && w) {
        // Made on first need and owned by the widget. Both connections use the bar as their
        // context, so they end with it.
        auto* bar = new QScrollBar(BarFlag == SB_HORZ ? Qt::Horizontal : Qt::Vertical, w);
        impl.Bars[BarFlag] = bar;
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, BarFlag, bar](int action) {
            if (IsApplying(this)) return;
            // Qt emits actionTriggered after moving sliderPosition but before updating value(), so
            // this is the position the user is heading for.
            int pos = bar->sliderPosition();
            TScrollCode code = ScrollCodeOfSliderAction(action);
            TScrollInfo& s = TControlAccess::I(this).Scroll[BarFlag];
            if (code == scTrack) s.nTrackPos = pos;
            Scroll(BarFlag == SB_HORZ ? sbHorizontal : sbVertical, code, pos);
        });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, BarFlag, bar] {
            int pos = bar->sliderPosition();
            Scroll(BarFlag == SB_HORZ ? sbHorizontal : sbVertical, scPosition, pos);
            // Scroll takes the position by reference, so the closing scEndScroll starts from
            // whatever the scPosition handler left in pos.
            int end = pos;
            Scroll(BarFlag == SB_HORZ ? sbHorizontal : sbVertical, scEndScroll, end);
        });
    }
    if (QScrollBar* bar = impl.Bars[BarFlag]) {
        // While the guard stands, the action handler above ignores what this update sets off. The
        // range is set before the value because Qt clamps a value to the current range.
        TApplyGuard guard(this);
        bar->setRange(si.nMin, MaxPos(si));
        bar->setPageStep(std::max(1, static_cast<int>(si.nPage)));
        bar->setValue(si.nPos);
        bar->setEnabled(needed);
        bar->setVisible(show);
    }
    if (impl.BarShown[BarFlag] != show) {
        // Stored before any event goes out, so handlers calling ClientRect see the new area, and a
        // nested call with the same outcome finds nothing to change.
        impl.BarShown[BarFlag] = show;
        // The widget keeps its size although its client area changed, so Qt would send no resize
        // event by itself. A TOrvWidget also gets one at once, before Realign runs.
        if (w) QCoreApplication::postEvent(w, new QResizeEvent(w->size(), w->size()));
        if (auto* ow = dynamic_cast<TOrvWidget*>(w)) {
            QResizeEvent re(ow->size(), ow->size());
            QCoreApplication::sendEvent(ow, &re);
        }
        Realign();
    }
    return si.nPos;
}

bool TWinControl::GetScrollInfo(int BarFlag, TScrollInfo& Info) const {
    if (BarFlag != SB_HORZ && BarFlag != SB_VERT) return false;
    const TScrollInfo& si = TControlAccess::I(this).Scroll[BarFlag];
    // The caller's fMask chooses the fields to fill in; the others keep what the caller had in
    // them.
    const Cardinal mask = Info.fMask;
    if (mask & SIF_RANGE) {
        Info.nMin = si.nMin;
        Info.nMax = si.nMax;
    }
    if (mask & SIF_PAGE) Info.nPage = si.nPage;
    if (mask & SIF_POS) Info.nPos = si.nPos;
    if (mask & SIF_TRACKPOS) Info.nTrackPos = si.nTrackPos;
    return true;
}

void TWinControl::ShowScrollBar(int BarFlag, bool Show) {
    for (int b : {SB_HORZ, SB_VERT}) {
        if (BarFlag != b && BarFlag != SB_BOTH) continue;
        TControl::Impl& impl = TControlAccess::I(this);
        if (!Show) {
            // Hiding leaves range, page and position stored, so showing the bar later brings them
            // back.
            if (impl.Bars[b]) impl.Bars[b]->hide();
            if (impl.BarShown[b]) {
                impl.BarShown[b] = false;
                Realign();
            }
        } else {
            TScrollInfo si = impl.Scroll[b];
            // Sends the stored state through SetScrollInfo again, with the flag that shows the bar
            // even if everything fits on one page.
            si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
            SetScrollInfo(b, si);
        }
    }
}

// Lasts only until the next SetScrollInfo, which enables or disables the bar according to its
// range. A bar not created yet is passed over.
void TWinControl::EnableScrollBar(int BarFlag, bool Enable) {
    TControl::Impl& impl = TControlAccess::I(this);
    for (int b : {SB_HORZ, SB_VERT})
        if ((BarFlag == b || BarFlag == SB_BOTH) && impl.Bars[b]) impl.Bars[b]->setEnabled(Enable);
}

int TWinControl::GetScrollPos(int BarFlag) const {
    if (BarFlag != SB_HORZ && BarFlag != SB_VERT) return 0;
    return TControlAccess::I(this).Scroll[BarFlag].nPos;
}

// Range and page stay as stored, and the position is clamped to them: with 0 to 99 and page 10,
// asking for 95 stores and returns 90.
int TWinControl::SetScrollPos(int BarFlag, int Pos, bool Redraw) {
    TScrollInfo si;
    si.fMask = SIF_POS;
    si.nPos = Pos;
    return SetScrollInfo(BarFlag, si, Redraw);
}

void TWinControl::Scroll(TScrollBarKind Kind, TScrollCode Code, int& Pos) {
    if (OnScroll) OnScroll(this, Kind, Code, Pos);
}

// ---------------------------------------------------------------------------------------------
// Self-painting controls

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = std::make_unique<TControlCanvas>(this);
    // The TWinControl constructor has just switched this off, so it must be set after the base is
    // built.
    TControlAccess::I(this).ClickEvents = true;
    TControlAccess::Widget(this)->setFocusPolicy(Qt::StrongFocus);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWithBackground(bool v) {
    // Passing false obliges the control to paint every pixel, since neither the widget nor Qt then
    // clears the area first. A widget of another type is left alone.
    if (auto* w = dynamic_cast<TOrvWidget*>(TControlAccess::Widget(this))) {
        w->FillBackground = v;
        // A control that covers every pixel itself is opaque: its pixels can be moved by scrolling.
        w->setAttribute(Qt::WA_OpaquePaintEvent, !v);
    }
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    // Taken down first, but acted on only after the canvas is made, because a control with its own
    // widget needs the canvas too.
    const bool ownWidget = std::exchange(::OwnWidgetFollows, false);
    FCanvas = std::make_unique<TControlCanvas>(this);
    if (ownWidget) return;
    auto* w = new TOrvWidget(this);
    // Without a fill, whatever lies behind shows through where the control paints nothing.
    w->FillBackground = false;
    TControlAccess::SetWidget(this, w);
}

TGraphicControl::~TGraphicControl() = default;

// Down stands for the larger values on both bars, so on a horizontal one scLineDown means a step
// right. Actions without a case of their own count as scEndScroll.
TScrollCode ScrollCodeOfSliderAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return scLineDown;
    case QAbstractSlider::SliderSingleStepSub:
        return scLineUp;
    case QAbstractSlider::SliderPageStepAdd:
        return scPageDown;
    case QAbstractSlider::SliderPageStepSub:
        return scPageUp;
    case QAbstractSlider::SliderToMinimum:
        return scTop;
    case QAbstractSlider::SliderToMaximum:
        return scBottom;
    case QAbstractSlider::SliderMove:
        return scTrack;
    default:
        return scEndScroll;
    }
}
