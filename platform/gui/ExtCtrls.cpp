// Panels, bevels, splitters, shapes, paint boxes, radio groups and timers.
#include "gui/ExtCtrls.h"

#include "gui/Forms.h"
#include "gui/StdCtrls.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/GroupFrame.h"
#include "gui/qt/QtSupport.h"

#include "rtl/StringList.h"

#include <QGroupBox>
#include <QTimer>

// Draws simple controls by hand on their own canvas and wraps Qt objects where Qt does the work,
// as in the radio group's frame and the timer. Setters store a value and then repaint, realign or
// rearrange whatever depends on it. Panel and bevel share one edge painter, which shrinks the
// rectangle it is given, so consecutive calls nest from the outside in. The splitter keeps the
// state of a drag between mouse events and resizes its neighbour. The radio group follows its item
// list: a change there rebuilds the buttons, restores the checked one and lays them out again.
void Frame3D(TCanvas* c, TRect& r, TColor topColor, TColor bottomColor, int width) {
    for (int i = 0; i < width; ++i) {
        c->Pen()->SetColor(topColor);
        c->MoveTo(r.Left, r.Bottom - 1);
        c->LineTo(r.Left, r.Top);
        c->LineTo(r.Right - 1, r.Top);
        c->Pen()->SetColor(bottomColor);
        c->MoveTo(r.Right - 1, r.Top);
        c->LineTo(r.Right - 1, r.Bottom - 1);
        // Running on to Left - 1 makes the bottom-left corner pixel take bottomColor over the
        // topColor drawn before it.
        c->LineTo(r.Left - 1, r.Bottom - 1);
        InflateRect(r, -1, -1);
    }
}

// ---------------------------------------------------------------------------------------------
// Panel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
    // Neither Tab nor a click gives the panel itself the keyboard focus.
    TControlAccess::Widget(this)->setFocusPolicy(Qt::NoFocus);
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
    FBevelInner = v;
    // The bevel counts in AdjustClientRect, so the children need aligning again, not just the
    // panel repainting.
    Realign();
    Invalidate();
}
void TCustomPanel::SetBevelOuter(TBevelCut v) {
    FBevelOuter = v;
    Realign();
    Invalidate();
}
void TCustomPanel::SetBevelWidth(int v) {
    // At least 1, because a bevel is switched off with bvNone and not with a zero width.
    FBevelWidth = std::max(1, v);
    Realign();
    Invalidate();
}
void TCustomPanel::SetBorderWidth(int v) {
    // A negative width would make AdjustClientRect and Paint grow the rectangle instead of
    // shrinking it.
    FBorderWidth = std::max(0, v);
    Realign();
    Invalidate();
}
void TCustomPanel::SetBorderStyle(TBorderStyle v) {
    FBorderStyle = v;
    Realign();
    Invalidate();
}
// Moves the caption alone; the room for children stays the same, so no realign is needed.
void TCustomPanel::SetAlignment(TAlignment v) {
    FAlignment = v;
    Invalidate();
}

// Sums the same widths that Paint uses up, and the two must stay in step or children would cover
// the bevels. With a border width of 2, an outer bevel of width 1 and no inner bevel, each side
// loses 3 pixels.
void TCustomPanel::AdjustClientRect(TRect& Rect) const {
    int w = FBorderWidth;
    if (FBevelOuter != bvNone) w += FBevelWidth;
    if (FBevelInner != bvNone) w += FBevelWidth;
    if (FBorderStyle == bsSingle) w += 1;
    InflateRect(Rect, -w, -w);
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // The same colour on all four sides gives a flat outline instead of a 3D edge.
    if (FBorderStyle == bsSingle) Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
    if (FBevelOuter != bvNone)
        Frame3D(c, r, FBevelOuter == bvLowered ? clBtnShadow : clBtnHighlight,
                FBevelOuter == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    InflateRect(r, -FBorderWidth, -FBorderWidth);
    if (FBevelInner != bvNone)
        Frame3D(c, r, FBevelInner == bvLowered ? clBtnShadow : clBtnHighlight,
                FBevelInner == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    // The fill has to come first: it needs the panel's colour in the brush, while the caption is
    // drawn over it with a clear one.
    c->Brush()->SetStyle(bsClear);
    // Left alignment adds no flag, since DT_LEFT is zero.
    Cardinal flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    if (FAlignment == taCenter) flags |= DT_CENTER;
    if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    c->DrawText(Caption(), r, flags);
}

// ---------------------------------------------------------------------------------------------
// Bevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape v) {
    FShape = v;
    Invalidate();
}
void TBevel::SetStyle(TBevelStyle v) {
    FStyle = v;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = Canvas();
    // A lowered bevel has its dark colour at the top and left as if lit from there; a raised one
    // swaps the two.
    TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    TRect r = ClientRect();
    auto line = [&](int x1, int y1, int x2, int y2, TColor col) {
        c->Pen()->SetColor(col);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    switch (FShape) {
    case bsBox:
        Frame3D(c, r, c1, c2, 1);
        break;
    case bsFrame: {
        // Two one-colour outlines, shifted by one pixel, look like a groove or a ridge. For a 50
        // by 50 control the first covers 0 to 49 and the second 1 to 50, both ends exclusive.
        TRect o = r;
        o.Right--;
        o.Bottom--;
        Frame3D(c, o, c1, c1, 1);
        TRect i = r;
        OffsetRect(i, 1, 1);
        i.Right--;
        i.Bottom--;
        Frame3D(c, i, c2, c2, 1);
        break;
    }
    case bsTopLine:
        line(0, 0, Width(), 0, c1);
        line(0, 1, Width(), 1, c2);
        break;
    case bsBottomLine:
        // The pair takes the last two rows, 48 and 49 for a height of 50.
        line(0, Height() - 2, Width(), Height() - 2, c1);
        line(0, Height() - 1, Width(), Height() - 1, c2);
        break;
    case bsLeftLine:
        line(0, 0, 0, Height(), c1);
        line(1, 0, 1, Height(), c2);
        break;
    case bsRightLine:
        line(Width() - 2, 0, Width() - 2, Height(), c1);
        line(Width() - 1, 0, Width() - 1, Height(), c2);
        break;
    // A spacer takes up room but paints nothing.
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Splitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetAlign(alLeft);
    SetBounds(0, 0, 3, 100);
    SetCursor(crHSplit);
}

void TSplitter::Paint() {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

TControl* TSplitter::FindControl() const {
    // The visible control of the same alignment that touches the splitter's leading edge.
    if (!Parent()) return nullptr;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        // Hidden siblings and those aligned to another side are passed over; if several touch the
        // edge, the first in the parent's order is taken.
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        switch (Align()) {
        case alLeft:
            // A sibling at 0 with width 100 matches a splitter whose Left is exactly 100; a gap of
            // one pixel is no match.
            if (c->Left() + c->Width() == Left()) return c;
            break;
        case alRight:
            if (c->Left() == Left() + Width()) return c;
            break;
        case alTop:
            if (c->Top() + c->Height() == Top()) return c;
            break;
        case alBottom:
            if (c->Top() == Top() + Height()) return c;
            break;
        default:
            break;
        }
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) {
        FDragging = true;
        // Kept in the splitter's own coordinates, as MouseMove gets them.
        FDownPos = Point(X, Y);
    }
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    TControl* c = FindControl();
    if (!c) return;
    // The press position is not updated during the drag, because the splitter moves along when its
    // neighbour is resized. Pressed at X = 1 and moved to X = 6, a left-aligned neighbour of width
    // 100 becomes 105, and the pointer is then over 1 again.
    const int dx = X - FDownPos.X, dy = Y - FDownPos.Y;
    switch (Align()) {
    case alLeft:
        c->SetWidth(std::max(FMinSize, c->Width() + dx));
        break;
    case alRight:
        // A neighbour on the right shrinks as the pointer moves right, hence the opposite sign;
        // the same holds for the bottom.
        c->SetWidth(std::max(FMinSize, c->Width() - dx));
        break;
    case alTop:
        c->SetHeight(std::max(FMinSize, c->Height() + dy));
        break;
    case alBottom:
        c->SetHeight(std::max(FMinSize, c->Height() - dy));
        break;
    default:
        break;
    }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (FDragging && Button == mbLeft) {
        // Cleared before the handler runs, so the drag is over even if OnMoved throws. A click
        // without movement also ends here and calls it.
        FDragging = false;
        if (OnMoved) OnMoved(this);
    }
}

// ---------------------------------------------------------------------------------------------
// Shape and paint box

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 65);
    // The shape owns its pen and brush, so changing a property through Pen() or Brush() repaints
    // it without a setter here.
    FPen.OnChange = [this](TObject*) { Invalidate(); };
    FBrush.OnChange = [this](TObject*) { Invalidate(); };
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType v) {
    FShape = v;
    Invalidate();
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(FPen);
    c->SetBrush(FBrush);
    const int pw = FPen.Width();
    // Insets the outline by half the pen so that thick lines stay inside the control. A width of
    // 65 with a pen of 3 gives x = 1 and w = 63; with a pen of 1 it gives 0 and 65.
    int x = pw / 2, y = pw / 2, w = Width() - pw + 1, h = Height() - pw + 1;
    // A zero-width pen is treated like one of width 1: without this step, w and h would come out
    // one too large.
    if (pw == 0) {
        --w;
        --h;
    }
    // The equal-sided shapes use the shorter side and are centred along the longer one: w = 65 and
    // h = 41 become 41 by 41, with x moved by 12.
    if (w < h && (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)) {
        y += (h - w) / 2;
        h = w;
    } else if (h < w && (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)) {
        x += (w - h) / 2;
        w = h;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare:
        c->Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare:
        c->RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4);
        break;
    // Ellipse and circle both end here; the circle's sides were made equal above.
    default:
        c->Ellipse(x, y, x + w, y + h);
        break;
    }
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    // Font and brush colour are set anew at each paint, so what a handler left in them last time
    // does not carry over.
    Canvas()->Font()->Assign(*Font());
    Canvas()->Brush()->SetColor(Color());
    if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------------------------
// Radio group

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TWinControl(AOwner) {
    TControlAccess::SetWidget(this, new TGroupFrame());
    auto items = std::make_unique<TStringList>();
    // Connected while the list is still held as a TStringList; FItems keeps it as a plain
    // TStrings.
    items->OnChange = [this](TObject*) { UpdateButtons(); };
    FItems = std::move(items);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
    SetTabStop(true);
}

TCustomRadioGroup::~TCustomRadioGroup() {
    Destroying();
    // The buttons are held (and freed) by the group as its controls.
    FButtons.clear();
}

void TCustomRadioGroup::SetItems(TStrings* v) {
    // Copies the entries into the group's own list; null leaves that list as it is.
    if (v) FItems->Assign(*v);
}

void TCustomRadioGroup::SetTextValue(const String& v) {
    TControlAccess::SetTextField(this, v);
    TControlAccess::As<QGroupBox>(this)->setTitle(ToQString(v));
    // A title takes room above the buttons (or gives it back).
    ArrangeButtons();
}

String TCustomRadioGroup::GetText() const {
    return TControlAccess::TextField(this);
}

// The button still belongs to the group and is deleted when the items shrink below its index, so
// callers should not keep the pointer.
TRadioButton* TCustomRadioGroup::Buttons(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FButtons.size())) ListIndexError(Index);
    return FButtons[static_cast<size_t>(Index)];
}

// Adds or removes buttons at the end and then rewrites all captions, so a button stands for a
// position and not for a text. After an insertion at the front, an ItemIndex of 1 refers to the
// entry that used to be 0.
void TCustomRadioGroup::UpdateButtons() {
    const int n = FItems->Count();
    while (static_cast<int>(FButtons.size()) > n) {
        TRadioButton* b = FButtons.back();
        // Taken out of the list first, so that FButtons holds no dangling pointer while the button
        // is destroyed.
        FButtons.pop_back();
        delete b; // leaves this group's controls
    }
    while (static_cast<int>(FButtons.size()) < n) {
        auto* b = new TRadioButton(nullptr); // held and freed by the group as its control
        b->SetParent(this);
        TRadioButton* self = b;
        // Finds the index by looking the button up at click time. FItemIndex is stored before
        // Click(), so handlers read the new choice.
        b->OnClick = [this, self](TObject*) {
            if (FUpdating) return;
            for (size_t i = 0; i < FButtons.size(); ++i)
                if (FButtons[i] == self && self->Checked()) {
                    FItemIndex = static_cast<int>(i);
                    Click();
                }
        };
        FButtons.push_back(b);
    }
    for (int i = 0; i < n; ++i)
        FButtons[static_cast<size_t>(i)]->SetCaption(FItems->Strings(i));
    // The checked position may be gone: index 4 with three entries left becomes -1, no choice.
    if (FItemIndex >= n) FItemIndex = -1;
    SetItemIndex(FItemIndex);
    ArrangeButtons();
}

// The buttons share the inside of the frame (below the title when there is one) in equal rows and
// columns, each as high as the style draws a radio button and centred in its row.
void TCustomRadioGroup::ArrangeButtons() {
    const int n = static_cast<int>(FButtons.size());
    // Without buttons rows would be 0, and the division and front() below would fail.
    if (n == 0) return;
    auto* box = TControlAccess::As<QGroupBox>(this);
    // The frame as the style draws it for the group's size; the inside is what the style keeps for
    // the contents, which the group box keeps as its contents margins.
    const QMargins margins = box->contentsMargins();
    const int left = std::max(margins.left(), 4), right = std::max(margins.right(), 4);
    const int top = margins.top(), bottom = std::max(margins.bottom(), 2);
    const int cols = std::max(1, FColumns);
    // Rounds up: 7 buttons in 3 columns need 3 rows.
    const int rows = (n + cols - 1) / cols;
    const int insideWidth = std::max(0, Width() - left - right);
    const int insideHeight = std::max(0, Height() - top - bottom);
    const int colWidth = insideWidth / cols;
    const int rowHeight = std::max(1, insideHeight / rows);
    const QWidget* first = TControlAccess::Widget(FButtons.front());
    // The first button's preferred height serves for all of them, cut to the row when the group is
    // too low.
    const int buttonHeight = std::min(rowHeight, first ? first->sizeHint().height() : rowHeight);
    for (int i = 0; i < n; ++i) {
        // Fills column by column: with 3 rows, button 4 goes to column 1, row 1.
        const int col = i / rows, row = i % rows;
        FButtons[static_cast<size_t>(i)]->SetBounds(left + col * colWidth,
                                                    top + row * rowHeight + (rowHeight - buttonHeight) / 2,
                                                    std::max(0, colWidth - 4), buttonHeight);
    }
}

void TCustomRadioGroup::SetItemIndex(int v) {
    // Checked against the existing buttons, so the items must be filled in before the index is
    // set; otherwise it becomes -1.
    if (v < -1 || v >= static_cast<int>(FButtons.size())) v = -1;
    FItemIndex = v;
    // Keeps the buttons' OnClick from reporting these changes as user clicks, so setting the index
    // in code does not run Click().
    FUpdating = true;
    for (size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->SetChecked(static_cast<int>(i) == v);
    FUpdating = false;
}

void TCustomRadioGroup::SetColumns(int v) {
    FColumns = std::clamp(v, 1, 16);
    ArrangeButtons();
}

void TCustomRadioGroup::Resize() {
    ArrangeButtons();
    TWinControl::Resize();
}

void TCustomRadioGroup::FontChanged() {
    // The base class goes first, so that the buttons are measured after it has dealt with the new
    // font.
    TWinControl::FontChanged();
    ArrangeButtons();
}

// ---------------------------------------------------------------------------------------------
// Timer

struct TTimer::Impl {
    QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {
    // Qt timers need the application's event dispatcher, so it has to exist before UpdateTimer
    // starts one.
    EnsureQtApp();
    QObject::connect(&FImpl->Timer, &QTimer::timeout, &FImpl->Timer, [this] {
        // Exceptions must not travel through Qt's event loop, so a failing handler is reported to
        // the application here.
        try {
            Timer();
        } catch (...) {
            Application()->HandleException(this);
        }
    });
    UpdateTimer();
}

TTimer::~TTimer() {
    // Stopped and disconnected first, so that no tick reaches an object being destroyed.
    FImpl->Timer.stop();
    FImpl->Timer.disconnect();
}

void TTimer::SetEnabled(bool v) {
    FEnabled = v;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal v) {
    FInterval = v;
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // Each change starts a full new interval, even when the value stays the same. An interval of 0
    // leaves the timer stopped.
    FImpl->Timer.stop();
    if (FEnabled && FInterval > 0 && !ComponentState().Contains(csDesigning))
        FImpl->Timer.start(static_cast<int>(FInterval));
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}
