// TTabControl: tabs drawn in a row from the left, each as wide as its text plus a margin.
#include "gui/TabControl.h"

#include "classes/MetaBuilder.h"
#include "gui/Graphics.h"

#include <cstdlib>

ORV_META_IMPL(TTabControl)
void TTabControl::DeclareMeta(meta::Class<TTabControl>&) {}

TTabControl::TTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
    SetHeight(21);
}

TTabControl::~TTabControl() = default;

const String& TTabControl::Tab(int Index) const {
    // The result is a reference, so the empty text for an index out of range has to outlive the
    // call.
    static const String none;
    return Index >= 0 && Index < TabCount() ? FTabs[Index] : none;
}

void TTabControl::SetTabs(const std::vector<String>& Tabs) {
    FTabs = Tabs;
    // Keeps the chosen index within the new row. With tab 4 chosen and three new texts it becomes
    // 2; with no texts it becomes -1, and the next non-empty row starts at 0 through the line
    // below.
    if (FTabIndex >= TabCount()) FTabIndex = TabCount() - 1;
    if (FTabIndex < 0 && !FTabs.empty()) FTabIndex = 0;
    Invalidate();
}

void TTabControl::SetTab(int Index, const String& Text) {
    if (Index < 0 || Index >= TabCount()) return;
    FTabs[Index] = Text;
    Invalidate();
}

void TTabControl::MoveTab(int FromIndex, int ToIndex) {
    if (FromIndex < 0 || FromIndex >= TabCount() || ToIndex < 0 || ToIndex >= TabCount() || FromIndex == ToIndex)
        return;
    String t = FTabs[FromIndex];
    FTabs.erase(FTabs.begin() + FromIndex);
    // ToIndex is the place in the finished row: moving 0 to 2 in A, B, C, D leaves B, C, D after
    // the erase and gives B, C, A, D.
    FTabs.insert(FTabs.begin() + ToIndex, t);
    if (FTabIndex == FromIndex) FTabIndex = ToIndex;
    Invalidate();
}

void TTabControl::SetTabIndex(int Index) {
    if (Index < -1 || Index >= TabCount()) return;
    FTabIndex = Index;
    Invalidate();
}

// Adds up the widths of the tabs before this one, starting at 2. Texts 24 and 40 wide give tabs
// from 2 to 42 and from 42 to 98. Paint and IndexOfTabAt both use it, so a click hits what is
// drawn.
TRect TTabControl::TabRect(int Index) const {
    if (Index < 0 || Index >= TabCount()) return TRect();
    int x = 2;
    for (int i = 0; i < TabCount(); ++i) {
        const int w = Canvas()->TextWidth(FTabs[i]) + 16;
        if (i == Index) return TRect(x, 2, x + w, Height());
        x += w;
    }
    return TRect();
}

int TTabControl::IndexOfTabAt(int X, int Y) const {
    for (int i = 0; i < TabCount(); ++i)
        if (PtInRect(TabRect(i), TPoint(X, Y))) return i;
    return -1;
}

bool TTabControl::SelectTabByUser(int Index) {
    if (Index < 0 || Index >= TabCount()) return false;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return false;
    // Set before OnChange runs, so the handler already reads the new TabIndex. After a veto
    // neither the index nor the picture has changed.
    FTabIndex = Index;
    Invalidate();
    if (OnChange) OnChange(this);
    return true;
}

void TTabControl::Paint() {
    TCanvas* c = Canvas();
    // Comes before the tabs are measured, since TabRect takes text widths from this same canvas.
    c->Font()->Assign(Font());
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(ClientRect());
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(0, Height() - 1);
    c->LineTo(Width(), Height() - 1);
    for (int i = 0; i < TabCount(); ++i) {
        TRect r = TabRect(i);
        // The other tabs start 2 lower than the chosen one, which also reaches one pixel further
        // down, over the line drawn along the bottom.
        if (i != FTabIndex) r.Top += 2;
        c->Brush()->SetColor(i == FTabIndex ? clWindow : clBtnFace);
        c->Pen()->SetColor(clBtnShadow);
        c->Rectangle(r.Left, r.Top, r.Right, r.Bottom + (i == FTabIndex ? 1 : 0));
        // With a clear brush the text leaves the tab's fill as it is; solid is restored for the
        // next tab's rectangle.
        c->Brush()->SetStyle(bsClear);
        c->DrawText(FTabs[i], r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        c->Brush()->SetStyle(bsSolid);
    }
}

void TTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int i = IndexOfTabAt(X, Y);
    // A press beside the tabs stores -1, which keeps MouseMove from starting a drag. The drag
    // state is complete before SelectTabByUser, because that runs the owner's handlers.
    FDragFrom = i;
    FDragStart = TPoint(X, Y);
    FDragging = false;
    if (i >= 0 && i != FTabIndex) SelectTabByUser(i);
}

void TTabControl::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // A shake of up to 4 pixels in either direction is still a click; the fifth makes it a drag,
    // and it stays one even if the mouse returns.
    if (FDragFrom >= 0 && !FDragging && (std::abs(X - FDragStart.X) > 4 || std::abs(Y - FDragStart.Y) > 4))
        FDragging = true;
}

void TTabControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int from = FDragFrom;
    const bool dragged = FDragging;
    // Cleared before OnTabDragDrop runs, so a handler that moves tabs or handles further mouse
    // input finds no drag under way.
    FDragFrom = -1;
    FDragging = false;
    if (!dragged || from < 0) return;
    const int to = IndexOfTabAt(X, Y);
    if (to >= 0 && to != from && OnTabDragDrop) OnTabDragDrop(this, from, to);
}
