/*
 * Shows recorded pages on a scrollable, zoomable panel and sends them to the printer. The box owns
 * the recorder, which calls back with page counts and change reports while a document is composed.
 * RecomputeLayout turns the zoom index into the bounds of the page and shadow panels and the
 * scroll ranges, and the page panel scales the current metafile to whatever size it was given.
 * Mouse actions on the panel either drag the scroll bars or go to PageClicked, which switches the
 * zoom. Printing and setup temporarily make the recorder's printer the current one.
 */
#include "gridprint/PrViewGxBox.h"

#include "classes/MetaBuilder.h"
#include "grid/DBGridGx.h"
#include "gridprint/PrViewGxCursors.h"
#include "gridprint/PrnDbggx.h"
#include "gui/Dialogs.h"
#include "gui/Forms.h"
#include "gui/Input.h"
#include "gui/SystemMetrics.h"
#include "rtl/StrUtils.h"

namespace {

// Indexed by the zoom index while it is below zoomPageWidth; index 2, the 150 percent entry, is
// the one PageClicked switches to.
constexpr int ZoomPercents[8] = {500, 200, 150, 100, 75, 50, 25, 10};

// Lends the recorder's own printer to the print dialogs and puts the previous one back.
class TLentPrinter {
public:
    // SetPrinter returns the printer it replaces. The destructor puts that one back on every way
    // out of the scope, early returns and exceptions included; copying is ruled out because a copy
    // would put it back a second time.
    explicit TLentPrinter(TPrinter* printer) : FPrevious(SetPrinter(printer)) {}
    ~TLentPrinter() { SetPrinter(FPrevious); }
    TLentPrinter(const TLentPrinter&) = delete;
    TLentPrinter& operator=(const TLentPrinter&) = delete;

private:
    TPrinter* FPrevious;
};

} // namespace

// ---- TDrawPanel ---------------------------------------------------------------------------------

ORV_META_IMPL(TDrawPanel)
void TDrawPanel::DeclareMeta(meta::Class<TDrawPanel>&) {}

TDrawPanel::TDrawPanel(TComponent* AOwner) : TPanel(AOwner) {
    SetColor(clWhite);
    SetCursor(crMagnifierGx());
    SetBevelOuter(bvNone);
    SetBorderStyle(bsSingle);
}

TPreviewBox* TDrawPanel::Box() const {
    return dynamic_cast<TPreviewBox*>(Parent());
}

void TDrawPanel::Paint() {
    TCanvas* c = Canvas();
    TRect client = ClientRect();
    c->Brush()->SetColor(clWhite);
    c->FillRect(client);
    TPreviewBox* box = Box();
    if (!box) return;
    TPrinterPreview* rec = box->Recorder();
    int paperW = rec->PaperWidth(), paperH = rec->PaperHeight();
    if (paperW <= 0 || paperH <= 0 || client.Width() <= 0 || client.Height() <= 0) return;
    int saved = c->SaveDC();
    c->SetMapMode(MM_ANISOTROPIC);
    c->SetWindowExtEx(paperW, paperH);
    c->SetViewportExtEx(client.Width(), client.Height());
    // One logical unit is one printer pixel, and the origin moves in by the unprintable border,
    // since the recorded page starts at the printable corner. On a panel 494 wide, paper of 4936
    // with a border of 130 starts at 130 * 494 / 4936 = 13. The product is formed in 64 bits so
    // that it cannot overflow.
    c->SetViewportOrgEx(static_cast<int>(static_cast<long long>(rec->OffsetX()) * client.Width() / paperW),
                        static_cast<int>(static_cast<long long>(rec->OffsetY()) * client.Height() / paperH));
    c->Font()->SetPixelsPerInch(std::min(rec->DpiX(), rec->DpiY()));
    if (box->PageCount() > 0) rec->DrawPage(c, box->CurrentPage());
    c->RestoreDC(saved);
}

void TDrawPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPanel::MouseDown(Button, Shift, X, Y);
    FLastX = X;
    FLastY = Y;
    FDragging = false;
    SetMouseCapture(true);
}

void TDrawPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TPanel::MouseMove(Shift, X, Y);
    TPreviewBox* box = Box();
    // Only the press that took the capture drags the page.
    if (!box || !Shift.Contains(ssLeft) || !MouseCapture()) return;
    // A move message without a change of place must not turn a click into a drag.
    if (X == FLastX && Y == FLastY && !FDragging) return;
    FDragging = true;
    SetCursor(crHandGx());
    TControlScrollBar* v = box->VertScrollBar();
    TControlScrollBar* h = box->HorzScrollBar();
    int oldV = v->Position(), oldH = h->Position();
    // Scrolling carries the panel along, so the pointer returns to the same panel coordinate and
    // the anchor stays as it is. Pressed at 100 and moved to 90, the position grows by 10, the
    // panel rises by 10 and the pointer is over 100 again.
    v->SetPosition(oldV + FLastY - Y);
    h->SetPosition(oldH + FLastX - X);
    // The bar did not move, for instance at its end, so the anchor follows the pointer and a move
    // back takes effect at once.
    if (v->Position() == oldV) FLastY = Y;
    if (h->Position() == oldH) FLastX = X;
}

void TDrawPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPanel::MouseUp(Button, Shift, X, Y);
    SetMouseCapture(false);
    bool wasDrag = FDragging;
    FDragging = false;
    SetCursor(crMagnifierGx());
    if (Button == mbLeft && !wasDrag && Box()) Box()->PageClicked(X, Y);
}

void TDrawPanel::MouseCaptureLost() {
    // The capture can be taken away without a button release, so the drag is ended here too.
    FDragging = false;
    SetCursor(crMagnifierGx());
}

// ---- TPreviewBox --------------------------------------------------------------------------------

ORV_META_IMPL(TPreviewBox)
void TPreviewBox::DeclareMeta(meta::Class<TPreviewBox>& c) {
    c.Event("OnOpenPreviewer", &TPreviewBox::OnOpenPreviewer);
    c.Event("OnPrinterPreviewChanged", &TPreviewBox::OnPrinterPreviewChanged);
}

TPreviewBox::TPreviewBox(TComponent* AOwner)
    : TScrollBox(AOwner), FRecorder(std::make_unique<TPrinterPreview>()) {
    SetColor(clBtnFace);
    // Created before the page panel so that it lies beneath it, and disabled so that it takes no
    // mouse input.
    FShadowPanel = new TPanel(this);
    FShadowPanel->SetParent(this);
    FShadowPanel->SetBevelOuter(bvNone);
    FShadowPanel->SetColor(static_cast<TColor>(4210752));
    FShadowPanel->SetEnabled(false);
    FPagePanel = new TDrawPanel(this);
    FPagePanel->SetParent(this);
    FPagePanel->SetBounds(8, 8, FPagePanel->Width(), FPagePanel->Height());
    FRecorder->SetPreviewBox(this);
}

TPreviewBox::~TPreviewBox() {
    // Without this the component would later notify a box that no longer exists.
    if (FGridPrinter) FGridPrinter->RemoveFreeNotification(this);
    FRecorder->SetPreviewBox(nullptr);
}

void TPreviewBox::DoOpenPreviewer() {
    if (OnOpenPreviewer) OnOpenPreviewer(this);
}

void TPreviewBox::DoPrinterPreviewChanged() {
    if (OnPrinterPreviewChanged) OnPrinterPreviewChanged(this);
}

void TPreviewBox::GoToPage(int n) {
    // The upper limit is applied first, so an empty document, with a count of 0, still ends at
    // page 1. Asking for the page already shown raises no event.
    if (n > FPageCount) n = FPageCount;
    if (n < 1) n = 1;
    if (n == FCurrentPage) return;
    FCurrentPage = n;
    Invalidate();
    FPagePanel->Invalidate();
    DoPrinterPreviewChanged();
}

void TPreviewBox::SetZoomIndex(int index) {
    if (index < 0 || index > zoomWholePage) return;
    if (index != FZoomIndex) {
        FZoomIndex = index;
        RecomputeLayout();
    }
    // Choosing the current zoom again reports a change but leaves the layout and scroll position
    // alone.
    DoPrinterPreviewChanged();
}

void TPreviewBox::SetGridPrinter(TPrintDBGridGx* component) {
    if (component == FGridPrinter) return;
    if (FGridPrinter) FGridPrinter->RemoveFreeNotification(this);
    FGridPrinter = component;
    if (FGridPrinter) FGridPrinter->FreeNotification(this);
    DoPrinterPreviewChanged();
}

void TPreviewBox::Notification(TComponent* AComponent, TOperation Operation) {
    TScrollBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FGridPrinter) {
        FGridPrinter = nullptr;
        FSetupHook = nullptr; // the hook belonged to the component that is gone
        DoPrinterPreviewChanged();
    }
}

int TPreviewBox::PageSizeMMX() {
    // Matches the recorder's page without a printer: 4676 pixels at 600 per inch are about 198 mm.
    if (!FRecorder->HasPrinter()) return 198;
    return FRecorder->OwnPrinter()->Canvas()->GetDeviceCaps(HORZSIZE);
}

int TPreviewBox::PageSizeMMY() {
    if (!FRecorder->HasPrinter()) return 285;
    return FRecorder->OwnPrinter()->Canvas()->GetDeviceCaps(VERTSIZE);
}

void TPreviewBox::RecomputeLayout() {
    int W = ClientWidth(), H = ClientHeight();
    int sizeX = std::max(1, PageSizeMMX()), sizeY = std::max(1, PageSizeMMY());
    int dpiX = std::max(1, FRecorder->DpiX());
    int x = 8, y = 8, w = 0, h = 0;
    TControlScrollBar* v = VertScrollBar();
    TControlScrollBar* hz = HorzScrollBar();
    if (FZoomIndex < zoomPageWidth) {
        int p = ZoomPercents[FZoomIndex];
        // Child bounds count from the scrolled origin, so the bars go back to 0 before the panels
        // are placed.
        v->SetPosition(0);
        hz->SetPosition(0);
        // Printer pixels become screen pixels at 96 per inch. A page of 4676 at 600 per inch and
        // 100 percent gives w = 748, and 198 by 285 mm gives h = 1076. The ranges add a margin of
        // 8 on each side; a client area wider than that centres the page instead.
        w = FRecorder->PageWidth() * p * 96 / dpiX / 100;
        h = w * sizeY / sizeX;
        v->SetRange(h + 16);
        hz->SetRange(w + 16);
        x = W > w + 16 ? (W - w) / 2 : 8;
        y = H > h + 16 ? (H - h) / 2 : 8;
        FZoomPercent = p;
    } else if (FZoomIndex == zoomPageWidth) {
        v->SetPosition(0);
        hz->SetPosition(0);
        // Room for the vertical bar is set aside in advance. With a width of 800 and a bar of 17,
        // w is 763, which against a full width of 748 gives 102 percent.
        w = Width() - 20 - GetSystemMetrics(SM_CXVSCROLL);
        h = w * sizeY / sizeX;
        int full = FRecorder->PageWidth() * 96 / dpiX;
        FZoomPercent = full > 0 ? w * 100 / full : 100;
        v->SetRange(h + 16);
        hz->SetRange(0);
    } else {
        v->SetRange(0);
        hz->SetRange(0);
        v->SetPosition(0);
        hz->SetPosition(0);
        // Fits the height first and falls back to the width. A client height of 600 gives h = 584
        // and w = 405; if the client is only 300 wide, w becomes 284 and h 408.
        h = H - 16;
        w = h * sizeX / sizeY;
        if (w > W - 16) {
            w = W - 16;
            h = w * sizeY / sizeX;
        }
        x = (W - w) / 2;
        y = (H - h) / 2;
        FZoomPercent = 100;
    }
    FPagePanel->Invalidate();
    // In a very small window the sizes computed above can be negative, hence the lower limit of 0.
    FPagePanel->SetBounds(x, y, std::max(w, 0), std::max(h, 0));
    FShadowPanel->SetBounds(x + 4, y + 4, std::max(w, 0), std::max(h, 0));
}

void TPreviewBox::Resize() {
    TScrollBox::Resize();
    // A fixed zoom whose page fills the client area both ways is left alone, because a new layout
    // would scroll back to the top left.
    if (FZoomIndex >= zoomPageWidth || FPagePanel->Width() + 16 < ClientWidth() ||
        FPagePanel->Height() + 16 < ClientHeight())
        RecomputeLayout();
}

void TPreviewBox::PageClicked(int X, int Y) {
    if (FZoomIndex == zoomWholePage) {
        // The old size and place are read first, since SetZoomIndex resizes the panel. The click
        // is then scaled to the new size and scrolled to lie near the pointer: a click at 292 on a
        // page 584 high with top 8, enlarged to 1615, gives 807 + 16 - 8 - 292 = 523.
        int oldW = std::max(1, FPagePanel->Width()), oldH = std::max(1, FPagePanel->Height());
        int oldLeft = FPagePanel->Left(), oldTop = FPagePanel->Top();
        SetZoomIndex(2);
        VertScrollBar()->SetPosition(FPagePanel->Height() * Y / oldH + 16 - oldTop - Y);
        HorzScrollBar()->SetPosition(FPagePanel->Width() * X / oldW + 16 - oldLeft - X);
    } else {
        SetZoomIndex(zoomWholePage);
    }
}

void TPreviewBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TScrollBox::MouseDown(Button, Shift, X, Y);
    if (CanFocus()) SetFocus();
}

bool TPreviewBox::WantsKey(Word Key, TShiftState Shift) const {
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        return true;
    default:
        return TScrollBox::WantsKey(Key, Shift);
    }
}

void TPreviewBox::KeyDown(Word& Key, TShiftState Shift) {
    TScrollBox::KeyDown(Key, Shift);
    TControlScrollBar* v = VertScrollBar();
    TControlScrollBar* h = HorzScrollBar();
    bool ctrl = Shift.Contains(ssCtrl);
    int vStep = v->Increment(), hStep = h->Increment();
    // A page step is one line short of the client area, so a line of the old view stays visible.
    int vPage = ClientHeight() - vStep, hPage = ClientWidth() - hStep;
    switch (Key) {
    case VK_PRIOR:
        v->SetPosition(ctrl ? 0 : v->Position() - vPage);
        break;
    case VK_NEXT:
        // The range lies beyond the last reachable position; the bar limits it to the end.
        v->SetPosition(ctrl ? v->Range() : v->Position() + vPage);
        break;
    case VK_UP:
        v->SetPosition(v->Position() - (ctrl ? vPage : vStep));
        break;
    case VK_DOWN:
        v->SetPosition(v->Position() + (ctrl ? vPage : vStep));
        break;
    case VK_HOME:
        h->SetPosition(0);
        if (ctrl) v->SetPosition(0);
        break;
    case VK_END:
        h->SetPosition(h->Range());
        if (ctrl) v->SetPosition(v->Range());
        break;
    case VK_LEFT:
        h->SetPosition(h->Position() - (ctrl ? hPage : hStep));
        break;
    case VK_RIGHT:
        h->SetPosition(h->Position() + (ctrl ? hPage : hStep));
        break;
    default:
        break;
    }
}

bool TPreviewBox::DoMouseWheel(TShiftState, int WheelDelta, TPoint) {
    TControlScrollBar* v = VertScrollBar();
    // When there is nothing to scroll vertically, as in the whole page view with its range of 0,
    // the wheel turns pages.
    if (v->Range() < ClientHeight()) {
        GoToPage(WheelDelta < 0 ? FCurrentPage + 1 : FCurrentPage - 1);
    } else {
        int lines = 3;
        // The step follows the zoom: an increment of 8 moves 36 pixels at 150 percent and 6 at 25.
        // Only the sign of WheelDelta counts.
        int step = v->Increment() * lines * FZoomPercent / 100;
        v->SetPosition(v->Position() + (WheelDelta < 0 ? step : -step));
    }
    return true;
}

namespace {

// What the printed grid is called, for the PDF file offered to save it in: the grid printer's
// first title line, else the caption of the grid's window.
String GridDocumentName(TPrintDBGridGx* gridPrinter) {
    if (!gridPrinter) return String();
    for (int i = 0; i < gridPrinter->Title()->Count(); ++i)
        if (!Trim(gridPrinter->Title()->Strings(i)).empty()) return Trim(gridPrinter->Title()->Strings(i));
    if (TDBGridGx* grid = gridPrinter->DBGridGx())
        if (TCustomForm* form = grid->GetParentForm()) return Trim(form->Caption());
    return String();
}

} // namespace

void TPreviewBox::PrintPages() {
    TLentPrinter lent(FRecorder->OwnPrinter());
    TPrintDialog dialog(nullptr);
    dialog.SetDocumentName(GridDocumentName(FGridPrinter));
    dialog.SetOptions(TPrintDialogOptions{poPageNums});
    dialog.SetMinPage(1);
    dialog.SetMaxPage(std::max(1, FPageCount));
    dialog.SetFromPage(1);
    dialog.SetToPage(std::max(1, FPageCount));
    if (!dialog.Execute() || FPageCount < 1) return;
    int from = dialog.PrintRange() == prPageNums ? dialog.FromPage() : 1;
    int to = dialog.PrintRange() == prPageNums ? dialog.ToPage() : FPageCount;
    // The chosen range is cut to the existing pages: 2 to 9 of 5 prints 2 to 5, while 7 to 9
    // leaves nothing and no print job is started.
    from = std::max(1, from);
    to = std::min(FPageCount, to);
    if (from > to) return;
    TPrinter* printer = Printer();
    printer->BeginDoc();
    try {
        for (int n = from; n <= to; ++n) {
            // BeginDoc has already opened the first sheet, so a new one is needed only from the
            // second page on.
            if (n > from) printer->NewPage();
            FRecorder->DrawPage(printer->Canvas(), n);
        }
    } catch (...) {
        printer->Abort();
        throw;
    }
    printer->EndDoc();
}

void TPreviewBox::PrinterSetup() {
    TLentPrinter lent(FRecorder->OwnPrinter());
    if (FSetupHook) {
        // Called through a copy, because the hook may lead to FSetupHook being replaced or cleared
        // while it still runs.
        TNotifyEvent hook = FSetupHook;
        hook(this);
        return;
    }
    TPrinterSetupDialog dialog(nullptr);
    // Another printer or paper can change the page size and resolution that the layout is built
    // on.
    if (dialog.Execute()) RecomputeLayout();
}
