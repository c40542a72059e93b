// Scrolling windows: TControlScrollBar, TScrollingWinControl and TScrollBox over a Qt scroll area
// whose scrolled widget holds the controls.
#include "gui/Forms.h"

#include "gui/qt/ControlImpl.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

// A negative range counts as 0. UpdateScrollBars takes the larger of range and view, so 0 leaves
// the content's size to the view and the controls in it.
void TControlScrollBar::SetRange(int v) {
    FRange = std::max(0, v);
    if (FControl) FControl->UpdateScrollBars();
}

// The position is kept by Qt's bar and not in a field here, so it reads 0 while there is no
// control or no scroll area.
int TControlScrollBar::Position() const {
    if (!FControl) return 0;
    if (auto* sa = qobject_cast<QScrollArea*>(TControlAccess::Widget(FControl)))
        return (FKind == sbHorizontal ? sa->horizontalScrollBar() : sa->verticalScrollBar())->value();
    return 0;
}

// Qt holds the value to the bar's current range, so a position past the end of the content stops
// at the end.
void TControlScrollBar::SetPosition(int v) {
    if (!FControl) return;
    if (auto* sa = qobject_cast<QScrollArea*>(TControlAccess::Widget(FControl)))
        (FKind == sbHorizontal ? sa->horizontalScrollBar() : sa->verticalScrollBar())->setValue(v);
}

void TControlScrollBar::SetVisible(bool v) {
    FVisible = v;
    if (FControl) FControl->UpdateScrollBars();
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}
TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool v) {
    FAutoScroll = v;
    UpdateScrollBars();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
    if (!AControl || !ContainsControl(AControl)) return;
    // With margins of 0 the area scrolls just far enough to show the control.
    if (auto* sa = qobject_cast<QScrollArea*>(TControlAccess::Widget(this)))
        if (QWidget* w = TControlAccess::Widget(AControl)) sa->ensureWidgetVisible(w, 0, 0);
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    auto* area = new QScrollArea();
    auto* content = new TOrvWidget(this);
    area->setWidget(content);
    // The content keeps the size UpdateScrollBars gives it. A resizable one would be sized by the
    // scroll area itself.
    area->setWidgetResizable(false);
    TControlAccess::SetWidget(this, area, content);
    FAutoScroll = true;
    SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
    FBorderStyle = v;
    if (auto* sa = qobject_cast<QScrollArea*>(TControlAccess::Widget(this)))
        sa->setFrameShape(v == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

TRect TScrollBox::ClientRect() const {
    if (auto* sa = qobject_cast<QScrollArea*>(TControlAccess::Widget(this))) {
        // The viewport's size as if no scroll bar were shown, so the result does not change when a
        // bar comes or goes.
        QSize vs = sa->maximumViewportSize();
        return Rect(0, 0, vs.width(), vs.height());
    }
    return TScrollingWinControl::ClientRect();
}

// Sizes the content to the largest of the view, the set ranges and the far edges of the visible
// unaligned controls. In a view 185 wide, a control at 150 with a width of 100 makes the content
// 250 wide, and the horizontal bar appears if it is allowed to.
void TScrollBox::UpdateScrollBars() {
    auto* sa = qobject_cast<QScrollArea*>(TControlAccess::Widget(this));
    QWidget* content = TControlAccess::Client(this);
    if (!sa || !content) return;
    TRect view = ClientRect();
    int w = std::max(view.Width(), FHorz.Range());
    int h = std::max(view.Height(), FVert.Range());
    if (FAutoScroll)
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!c->Visible() || c->Align() != alNone) continue;
            // A framed child shows its frame beyond its bounds.
            TRect frame(0, 0, 0, 0);
            if (auto* form = dynamic_cast<TCustomForm*>(c)) frame = form->ChildFrameWidths();
            w = std::max(w, c->Left() + c->Width() + frame.Left + frame.Right);
            h = std::max(h, c->Top() + c->Height() + frame.Top + frame.Bottom);
        }
    content->resize(w, h);
    sa->setHorizontalScrollBarPolicy(FHorz.Visible() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    sa->setVerticalScrollBarPolicy(FVert.Visible() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TScrollBox::Resize() {
    // The content's least size is the view's, so it is fitted again before the inherited handling
    // runs.
    UpdateScrollBars();
    TScrollingWinControl::Resize();
}
