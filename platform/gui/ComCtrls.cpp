// Status bar, page control and progress bar.
#include "gui/ComCtrls.h"

#include "gui/Forms.h"
#include "gui/ImgList.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/ImageListIcons.h"
#include "gui/qt/QtSupport.h"

#include <QPainter>
#include <QProgressBar>
#include <QCursor>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>

// ---------------------------------------------------------------------------------------------
// Status bar

void TStatusPanel::SetText(const String& v) {
    FText = v;
    FOwner->Invalidate();
}
void TStatusPanel::SetWidth(int v) {
    FWidth = v;
    FOwner->Invalidate();
}
void TStatusPanel::SetAlignment(TAlignment v) {
    FAlignment = v;
    FOwner->Invalidate();
}
// Searched anew on each call because a panel stores no index of its own; -1 means the bar does not
// hold this panel.
int TStatusPanel::Index() const {
    for (int i = 0; i < FOwner->PanelCount(); ++i)
        if (FOwner->Panels(i) == this) return i;
    return -1;
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
    TControlAccess::Widget(this)->setFocusPolicy(Qt::NoFocus);
}

TStatusBar::~TStatusBar() = default;

// Rejects an index outside 0 to PanelCount() - 1 through ListIndexError before touching the
// vector. The bar keeps ownership of the panel returned.
TStatusPanel* TStatusBar::Panels(int Index) const {
    if (Index < 0 || Index >= PanelCount()) ListIndexError(Index);
    return FPanels[static_cast<size_t>(Index)].get();
}

// Panels are held by unique_ptr, so a pointer returned here stays valid while the vector grows. It
// dangles once ClearPanels runs or the bar is destroyed.
TStatusPanel* TStatusBar::AddPanel() {
    FPanels.push_back(std::make_unique<TStatusPanel>(this));
    Invalidate();
    return FPanels.back().get();
}

void TStatusBar::ClearPanels() {
    FPanels.clear();
    Invalidate();
}

void TStatusBar::SetSimplePanel(bool v) {
    FSimplePanel = v;
    Invalidate();
}

void TStatusBar::SetSimpleText(const String& v) {
    FSimpleText = v;
    Invalidate();
}

// The left edge is the sum of the widths before the panel. The last panel ignores its own width
// and takes what is left: with widths 50, 80, 50 in a bar 200 wide, the third starts at 130 and is
// 70 wide. When the earlier panels already overrun the bar, max keeps that width at 0 instead of
// negative.
TRect TStatusBar::PanelRect(int Index) const {
    int x = 0;
    for (int i = 0; i < Index; ++i)
        x += Panels(i)->Width();
    int w = Index == PanelCount() - 1 ? std::max(0, Width() - x) : Panels(Index)->Width();
    return Bounds(x, 0, w, Height());
}

void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    // Draws one sunken cell: shadow up the left side and along the top, highlight down the right.
    // The right line sits 2 pixels in, which leaves a gap before the next cell. The rectangle is
    // taken by value, so the shrinking below does not reach the caller.
    auto cell = [&](TRect r, const String& text, TAlignment a) {
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(r.Left, r.Bottom - 1);
        c->LineTo(r.Left, r.Top + 2);
        c->LineTo(r.Right - 2, r.Top + 2);
        c->Pen()->SetColor(clBtnHighlight);
        c->LineTo(r.Right - 2, r.Bottom - 1);
        InflateRect(r, -3, -1);
        r.Top += 2;
        // A clear brush lets the text be drawn over the bar's fill without a background box; the
        // solid style is put back afterwards for whatever paints next.
        c->Brush()->SetStyle(bsClear);
        // DT_NOPREFIX shows an ampersand in the text as it is instead of underlining the next
        // character.
        Cardinal flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (a == taCenter) flags |= DT_CENTER;
        if (a == taRightJustify) flags |= DT_RIGHT;
        c->DrawText(text, r, flags);
        c->Brush()->SetStyle(bsSolid);
    };
    if (FSimplePanel) {
        cell(ClientRect(), FSimpleText, taLeftJustify);
        return;
    }
    for (int i = 0; i < PanelCount(); ++i) {
        // An owner-drawn panel without a handler falls through to the plain branch and shows its
        // text.
        if (Panels(i)->OwnerDraw && OnDrawPanel) {
            TRect r = PanelRect(i);
            // Empty text gives just the bevel. The same inset that cell applies is then repeated
            // for the handler: a cell of (0, 0, 50, 19) becomes (3, 3, 47, 18).
            cell(r, String(), taLeftJustify);
            InflateRect(r, -3, -1);
            r.Top += 2;
            OnDrawPanel(this, Panels(i), r);
        } else {
            cell(PanelRect(i), Panels(i)->Text(), Panels(i)->Alignment());
        }
    }
}

// Tests X against the rectangles that Paint uses, so the stretched last panel counts up to the
// bar's edge. The right edge is exclusive, so a position on the border of two panels belongs to
// the later one.
int TStatusBar::PanelAt(int X) const {
    if (FSimplePanel) return -1;
    for (int i = 0; i < PanelCount(); ++i) {
        const TRect r = PanelRect(i);
        if (X >= r.Left && X < r.Right) return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Page control: a row of tabs on one edge; the active page fills the rest.

namespace {

// The tab row: tabs fitted to their captions unless the page control gives them a size.
class TPageTabBar : public QTabBar {
public:
    explicit TPageTabBar(QWidget* parent) : QTabBar(parent) {}
    int TabHeight = 0; // across the row
    int TabWidth = 0;  // along the row
    TTabStyle Style = tsTabs;

protected:
    // Buttons: each tab a push button, the current one pressed; flat buttons show only the
    // current one's panel and the one under the mouse.
    void paintEvent(QPaintEvent* event) override {
        if (Style == tsTabs) {
            QTabBar::paintEvent(event);
            return;
        }
        QPainter p(this);
        const QPoint mouse = mapFromGlobal(QCursor::pos());
        for (int i = 0; i < count(); ++i) {
            QStyleOptionButton option;
            option.initFrom(this);
            option.rect = tabRect(i).adjusted(1, 1, -1, -1);
            option.text = tabText(i);
            option.icon = tabIcon(i);
            option.iconSize = iconSize();
            const bool current = i == currentIndex();
            // underMouse is asked as well because the cursor can lie within the tab's rectangle
            // while another window covers the bar.
            const bool hot = option.rect.contains(mouse) && underMouse();
            if (current) option.state |= QStyle::State_Sunken | QStyle::State_On;
            else option.state |= QStyle::State_Raised;
            if (Style == tsFlatButtons) {
                option.features |= QStyleOptionButton::Flat;
                // With neither Raised nor Sunken set, the style draws a flat button without its
                // panel.
                if (!current && !hot) option.state &= ~QStyle::State_Raised;
            }
            style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        }
    }
    // Starts from the fitted size and overrides either side that has a fixed value. The two
    // references swap width and height for tabs on the left or right, so a TabHeight of 30 makes
    // top tabs 30 high but left tabs 30 wide.
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        const bool vertical = shape() == QTabBar::RoundedWest || shape() == QTabBar::RoundedEast;
        int& across = vertical ? size.rwidth() : size.rheight();
        int& along = vertical ? size.rheight() : size.rwidth();
        if (TabHeight > 0) across = TabHeight;
        if (TabWidth > 0) along = TabWidth;
        return size;
    }
    // Giving the full size as the minimum keeps the bar from squeezing tabs when the row is too
    // long; it scrolls instead.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

// The line around the pages that the tabs stand on, in the colour of the tabs' outline; the
// selected tab covers it where it joins the pages.
class TPageFrame : public QWidget {
public:
    explicit TPageFrame(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().window().color().darker(140));
        // drawRect with a one-pixel pen paints one pixel beyond the rectangle's width and height,
        // so without the adjustment the right and bottom lines would be clipped.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

struct TPageAccess {
    // Handles a tab change made on the bar itself. The tab number counts visible tabs, so it is
    // matched against TabIndex and not used as an index into FPages. OnChanging runs while
    // ActivePage is still the old page, OnChange after the new one is shown.
    static void UserSelected(TPageControl* pc, int tab) {
        // Removing and adding tabs in UpdateTabs makes the bar report changes of its current tab;
        // these are not choices of the user and must not switch pages or run events.
        if (pc->FUpdatingTabs) return;
        TTabSheet* target = nullptr;
        for (TTabSheet* p : pc->FPages)
            if (p->TabIndex() == tab) target = p;
        if (!target || target == pc->FActivePage) return;
        bool allow = true;
        if (pc->OnChanging) pc->OnChanging(pc, allow);
        if (!allow) {
            // By now the bar has already moved to the clicked tab; the rebuild selects the tab of
            // the page that stays active.
            pc->UpdateTabs();
            return;
        }
        pc->ShowPage(target);
        if (pc->OnChange) pc->OnChange(pc);
    }
};

// A sheet starts hidden, both in its field and in its widget, and becomes visible when ShowPage
// picks it.
TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    SetColor(clBtnFace);
    SetAlign(alNone);
    TControlAccess::SetVisibleField(this, false);
    TControlAccess::Widget(this)->hide();
}

TTabSheet::~TTabSheet() {
    Destroying();
    if (FPageControl) FPageControl->RemovePage(this);
}

// Leaves the old control first, since RemovePage clears FPageControl. The parent is set before
// InsertPage because that may show the page at once, with bounds in the new parent's coordinates.
// A null v just detaches the sheet.
void TTabSheet::SetPageControl(TPageControl* v) {
    if (v == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    SetParent(v);
    if (v) v->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    for (int i = 0; i < FPageControl->PageCount(); ++i)
        if (FPageControl->Pages(i) == this) return i;
    return -1;
}

// The index is the final position, clamped after the sheet has been taken out. With pages A, B, C,
// moving A to 2 leaves B, C and inserts at 2, giving B, C, A. The active page does not change, as
// it is kept by pointer.
void TTabSheet::SetPageIndex(int v) {
    if (!FPageControl) return;
    auto& pages = FPageControl->FPages;
    pages.erase(std::find(pages.begin(), pages.end(), this));
    v = std::clamp(v, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + v, this);
    FPageControl->UpdateTabs();
}

// Counts the visible tabs before this one. With A, B, C and B's tab hidden, C has TabIndex 1 but
// PageIndex 2.
int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    int n = 0;
    for (TTabSheet* p : FPageControl->FPages) {
        if (p == this) return n;
        if (p->FTabVisible) ++n;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool v) {
    FTabVisible = v;
    if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(int v) {
    FImageIndex = v;
    if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetTextValue(const String& v) {
    // The base class stores the text first, because UpdateTabs reads it back through Caption().
    TWinControl::SetTextValue(v);
    if (FPageControl) FPageControl->UpdateTabs();
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    auto* bar = new TPageTabBar(TControlAccess::Widget(this));
    // TabsOf and PageFrameOf find the two children by these object names and their callers use the
    // result unchecked, so the names must match there and both children must exist before any
    // layout.
    bar->setObjectName("orvTabs");
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    bar->setDrawBase(false);
    auto* frame = new TPageFrame(TControlAccess::Widget(this));
    frame->setObjectName("orvPageFrame");
    frame->lower();
    // The focus the page control takes is its row of tabs': a screen reader hears the page shown,
    // and the arrow keys turn the pages; the keys reach the control's handlers as its own.
    TControlAccess::Widget(this)->setFocusProxy(bar);
    TControlAccess::Watch(this, bar);
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int i) {
        // The slot is called from inside Qt, which does not support exceptions passing through its
        // signal delivery, so those from the event handlers are handed to the application here.
        try {
            TPageAccess::UserSelected(this, i);
        } catch (...) {
            Application()->HandleException(this);
        }
    });
    SetColor(clBtnFace);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

// Drops the image link first so that image changes no longer call in, then clears the sheets' back
// pointers so that a sheet destroyed later does not call RemovePage on a control that is gone.
TPageControl::~TPageControl() {
    Destroying();
    FImageLink.reset();
    for (TTabSheet* p : FPages)
        p->FPageControl = nullptr;
    FPages.clear();
}

TTabSheet* TPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount()) ListIndexError(Index);
    return FPages[static_cast<size_t>(Index)];
}

namespace {
// The search stops at direct children because a page control nested in one of the pages has
// children with the same names.
QTabBar* TabsOf(const TPageControl* pc) {
    return TControlAccess::Widget(pc)->findChild<QTabBar*>("orvTabs", Qt::FindDirectChildrenOnly);
}
QWidget* PageFrameOf(const TPageControl* pc) {
    return TControlAccess::Widget(pc)->findChild<QWidget*>("orvPageFrame", Qt::FindDirectChildrenOnly);
}
} // namespace

// The first page added becomes the active one. UpdateTabs comes before ShowPage because placing
// the page measures the tab row, which must already contain the new tab.
void TPageControl::InsertPage(TTabSheet* Page) {
    Page->FPageControl = this;
    FPages.push_back(Page);
    UpdateTabs();
    if (!FActivePage) ShowPage(Page);
    Realign();
}

void TPageControl::RemovePage(TTabSheet* Page) {
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    Page->FPageControl = nullptr;
    if (FActivePage == Page) {
        // Cleared before ShowPage, so the departing page, which may be in its destructor, is
        // neither hidden nor sent OnHide. With nullptr as the start, the search gives the first
        // page whose tab is visible, or nothing.
        FActivePage = nullptr;
        if (!ComponentState().Contains(csDestroying)) ShowPage(FindNextPage(nullptr, true, true));
    }
    if (!ComponentState().Contains(csDestroying)) UpdateTabs();
}

// Rebuilds the whole row from FPages, reselects the active page's tab, then lays out the bar and
// the frame. FUpdatingTabs is set throughout so that UserSelected ignores the bar's signals. It
// does not move the active page; callers that change the row's size follow with PlaceActivePage.
void TPageControl::UpdateTabs() {
    QTabBar* bar = TabsOf(this);
    FUpdatingTabs = true;
    while (bar->count() > 0)
        bar->removeTab(0);
    for (TTabSheet* p : FPages)
        if (p->FTabVisible) {
            if (FImages && p->FImageIndex >= 0)
                bar->addTab(ImageListIcon(FImages, p->FImageIndex), ToQString(p->Caption()));
            else
                bar->addTab(ToQString(p->Caption()));
        }
    // Set before the size hint is read, since the icon size can change the height of the row.
    if (FImages) bar->setIconSize(QSize(FImages->Width(), FImages->Height()));
    if (FActivePage && FActivePage->TabIndex() >= 0) bar->setCurrentIndex(FActivePage->TabIndex());
    const QSize hint = bar->sizeHint();
    switch (FTabPosition) {
    case tpBottom:
        bar->setGeometry(0, Height() - hint.height(), Width(), hint.height());
        break;
    case tpLeft:
        bar->setGeometry(0, 0, hint.width(), Height());
        break;
    case tpRight:
        bar->setGeometry(Width() - hint.width(), 0, hint.width(), Height());
        break;
    default:
        bar->setGeometry(0, 0, Width(), hint.height());
        break;
    }
    // The frame around the pages; the tabs overlap its edge so the selected one joins it.
    TRect pane = ClientRect();
    AdjustClientRect(pane);
    // Undoes the 2-pixel inset of AdjustClientRect, so the frame runs around the page with that
    // margin. For a client area of 289 by 193 and top tabs 24 high, the page gets (2, 26, 287,
    // 191) and the frame (0, 24, 289, 193) before the overlap.
    InflateRect(pane, 2, 2);
    const int overlap = bar->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, bar);
    switch (FTabPosition) {
    case tpBottom:
        pane.Bottom += overlap;
        break;
    case tpLeft:
        pane.Left -= overlap;
        break;
    case tpRight:
        pane.Right += overlap;
        break;
    default:
        pane.Top -= overlap;
        break;
    }
    QWidget* frame = PageFrameOf(this);
    frame->setGeometry(pane.Left, pane.Top, pane.Width(), pane.Height());
    frame->setVisible(FStyle == tsTabs);
    frame->update();
    // The bar must lie above the frame for the selected tab to cover the line where they overlap.
    bar->raise();
    FUpdatingTabs = false;
}

void TPageControl::SetTabPosition(TTabPosition v) {
    if (v == FTabPosition) return;
    FTabPosition = v;
    // Indexed by TTabPosition, so the order must follow that enum: top, bottom, left, right.
    static const QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth,
                                            QTabBar::RoundedWest, QTabBar::RoundedEast};
    TabsOf(this)->setShape(shapes[v]);
    UpdateTabs();
    PlaceActivePage();
    Realign();
}

void TPageControl::SetStyle(TTabStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    QTabBar* bar = TabsOf(this);
    // The cast holds because the constructor creates the bar as a TPageTabBar.
    static_cast<TPageTabBar*>(bar)->Style = v;
    // Hover makes Qt repaint the bar as the mouse enters and leaves, which flat buttons need to
    // show and drop the panel under the mouse.
    bar->setAttribute(Qt::WA_Hover, v == tsFlatButtons);
    UpdateTabs();
    bar->update();
}

// A negative height throws before anything changes. The bar's copy is set before UpdateTabs, whose
// re-added tabs are measured with it; the page is then fitted to the new row.
void TPageControl::SetTabHeight(SmallInt v) {
    if (v < 0) throw EInvalidOperation("Tab height must not be negative");
    FTabHeight = v;
    static_cast<TPageTabBar*>(TabsOf(this))->TabHeight = v;
    UpdateTabs();
    PlaceActivePage();
    Realign();
}

void TPageControl::SetTabWidth(SmallInt v) {
    if (v < 0) throw EInvalidOperation("Tab width must not be negative");
    FTabWidth = v;
    static_cast<TPageTabBar*>(TabsOf(this))->TabWidth = v;
    UpdateTabs();
    PlaceActivePage();
    Realign();
}

TRect TPageControl::TabRect(int Index) const {
    QTabBar* bar = TabsOf(this);
    if (Index < 0 || Index >= bar->count()) return TRect();
    // The bar reports tabs in its own coordinates, so its position is added. QRect::right() is the
    // last pixel inside, while TRect's edge is exclusive: a tab 60 wide at 0 has right() 59 and
    // Right 60.
    const QRect r = bar->tabRect(Index).translated(bar->pos());
    return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

// Sizes just the active page; the others keep old bounds until ShowPage places them.
void TPageControl::PlaceActivePage() {
    if (!FActivePage) return;
    TRect r = ClientRect();
    AdjustClientRect(r);
    FActivePage->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPageControl::SetImages(TCustomImageList* v) {
    // The callback rebuilds the tabs with the current icons, except once destruction has begun.
    FollowImageList(FImages, v, FImageLink, [this] {
        if (!ComponentState().Contains(csDestroying)) UpdateTabs();
    });
}

// The one place that switches pages, shared by user and code changes; it runs OnHide and OnShow
// but not OnChanging or OnChange. FActivePage is set first, so an OnHide handler already sees the
// new page as active. The new page is placed before it becomes visible, so it does not appear at
// its old size. Null leaves no page shown.
void TPageControl::ShowPage(TTabSheet* Page) {
    if (Page == FActivePage) return;
    TTabSheet* old = FActivePage;
    FActivePage = Page;
    if (old) {
        old->SetVisible(false);
        if (old->OnHide) old->OnHide(old);
    }
    if (Page) {
        PlaceActivePage();
        Page->SetVisible(true);
        if (Page->OnShow) Page->OnShow(Page);
    }
    UpdateTabs();
}

void TPageControl::SetActivePage(TTabSheet* v) {
    // A page belonging to another control is ignored; null passes and hides the current page.
    if (v && v->FPageControl != this) return;
    ShowPage(v);
}

int TPageControl::ActivePageIndex() const {
    return FActivePage ? FActivePage->PageIndex() : -1;
}

// An index out of range selects no page instead of raising an error as Pages does.
void TPageControl::SetActivePageIndex(int v) {
    SetActivePage(v >= 0 && v < PageCount() ? FPages[static_cast<size_t>(v)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurrentPage, bool GoForward, bool CheckTabVisible) const {
    const int n = PageCount();
    if (n == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), CurrentPage);
    // An unknown or null start is set so that the first step lands on an end: with 3 pages,
    // forward starts at 2 and tries 0, 1, 2; backward starts at 0 and tries 2, 1, 0.
    int start = it == FPages.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - FPages.begin());
    int i = start;
    // The n steps end on the starting page itself, so CurrentPage is returned when no other page
    // qualifies.
    for (int k = 0; k < n; ++k) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TTabSheet* p = FPages[static_cast<size_t>(i)];
        if (!CheckTabVisible || p->TabVisible()) return p;
    }
    return nullptr;
}

// Runs the same events as a click on a tab. A refusal needs no rebuild here because the bar has
// not moved yet.
void TPageControl::SelectNextPage(bool GoForward) {
    TTabSheet* p = FindNextPage(FActivePage, GoForward, true);
    if (!p || p == FActivePage) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    ShowPage(p);
    if (OnChange) OnChange(this);
}

// Takes the tab row off its edge, then a 2-pixel margin all round. It uses the bar's size hint,
// not its current geometry, so it also works while UpdateTabs is still laying things out.
void TPageControl::AdjustClientRect(TRect& Rect) const {
    const QSize tabs = TabsOf(this)->sizeHint();
    switch (FTabPosition) {
    case tpBottom:
        Rect.Bottom -= tabs.height();
        break;
    case tpLeft:
        Rect.Left += tabs.width();
        break;
    case tpRight:
        Rect.Right -= tabs.width();
        break;
    default:
        Rect.Top += tabs.height();
        break;
    }
    InflateRect(Rect, -2, -2);
}

void TPageControl::Resize() {
    TWinControl::Resize();
    UpdateTabs();
    PlaceActivePage();
}

// ---------------------------------------------------------------------------------------------
// Progress bar

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    // Apply casts the widget to QProgressBar, so it must be in place first.
    TControlAccess::SetWidget(this, new QProgressBar());
    SetBounds(0, 0, 150, 16);
    Apply();
}

void TProgressBar::Apply() {
    auto* p = TControlAccess::As<QProgressBar>(this);
    p->setTextVisible(false);
    // The range goes first because QProgressBar ignores a value outside its current range.
    p->setRange(FMin, FMax);
    p->setValue(FPosition);
}

void TProgressBar::SetMin(int v) {
    FMin = v;
    // Raising the minimum pulls the position up with it; lowering it leaves the position alone.
    FPosition = std::max(FPosition, FMin);
    Apply();
}
void TProgressBar::SetMax(int v) {
    FMax = v;
    FPosition = std::min(FPosition, FMax);
    Apply();
}
void TProgressBar::SetPosition(int v) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, while Min is set above Max.
    FPosition = std::clamp(v, FMin, std::max(FMin, FMax));
    Apply();
}
// Stops at the ends instead of wrapping: from 95 with a maximum of 100, a step of 10 gives 100.
void TProgressBar::StepBy(int Delta) {
    SetPosition(FPosition + Delta);
}
void TProgressBar::StepIt() {
    int p = FPosition + FStep;
    // Landing exactly on Max does not wrap. With 0 to 100 and a step of 10, 90 goes to 100 and the
    // next step to 0; 95 goes straight to 0, dropping the excess.
    if (p > FMax) p = FMin; // wraps as the platform's progress bar does
    SetPosition(p);
}
