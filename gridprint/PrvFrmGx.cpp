/*
 * Builds the preview window and keeps its controls in step with the preview box and its recorder.
 * Buttons and zoom items act on the box or the recorder; the box's change event comes back to
 * PreviewChanged, which recomputes the button states, page text and checked zoom from scratch.
 * Closing during composition becomes an abort plus a pending flag, which PreviewChanged turns into
 * the real close. The previous and next buttons share one timer, whose interval also tells a held
 * button from a single click.
 */
#include "gridprint/PrvFrmGx.h"

#include "classes/MetaBuilder.h"
#include "grid/GxLibConsts.h"
#include "gridprint/PrnDbggx.h"
#include "gridprint/PrvFrmGxPictures.h"
#include "gui/Bitmap.h"
#include "gui/ImgList.h"
#include "gui/Input.h"
#include "rtl/Format.h"

namespace {
TPreviewFormGx* SharedForm = nullptr;
// Position is meaning: the index of a caption is stored as the item's tag and passed to
// SetZoomIndex, so both arrays must keep the order of the preview box's zoom indexes. Picking
// "100%", for instance, sends 3.
const char* const ZoomCaptions[10] = {"500%", "200%", "150%", "100%",     "75%",
                                      "50%",  "25%",  "10%",  "页面宽度", "整页"};
const char* const ZoomNames[10] = {"mni500", "mni200", "mni150", "mni100",   "mni75",
                                   "mni50",  "mni25",  "mni10",  "mniWidth", "mniFull"};
} // namespace

ORV_META_IMPL(TPreviewFormGx)
void TPreviewFormGx::DeclareMeta(meta::Class<TPreviewFormGx>&) {}

TToolButton* TPreviewFormGx::AddButton(const String& name, const String& caption, int picture) {
    auto* b = new TToolButton(this);
    b->SetName(name);
    b->SetParent(tbrMain);
    b->SetCaption(caption);
    b->SetHint(StripHotkey(caption));
    b->SetImageIndex(picture);
    return b;
}

void TPreviewFormGx::MakeImages() {
    ImageList1 = new TImageList(GridPreviewPictureSize, GridPreviewPictureSize, this);
    ImageList1->SetName("ImageList1");
    TBitmap strip;
    strip.LoadFromBytes(
        std::vector<Byte>(GridPreviewPicturesBmp, GridPreviewPicturesBmp + GridPreviewPicturesBmpSize));
    ImageList1->AddMasked(&strip, clDefault);
    NamePictures(*ImageList1, 0, GridPreviewPictures, GridPreviewPictureCount);
}

TPreviewFormGx::TPreviewFormGx(TComponent* AOwner) : TForm(AOwner) {
    SetName("PreviewFormGx");
    SetCaption(GxLibText(SPreviewGx));
    // Lets the form's OnKeyDown see Escape before the focused control does.
    SetKeyPreview(true);
    SetBounds(0, 0, 800, 600);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);

    tbrMain = new TToolBar(this);
    tbrMain->SetName("tbrMain");
    tbrMain->SetParent(this);
    tbrMain->SetAlign(alTop);
    tbrMain->SetFlat(true);
    tbrMain->SetShowCaptions(true);
    tbrMain->SetButtonWidth(55);
    tbrMain->SetButtonHeight(36);
    tbrMain->SetHeight(38);
    MakeImages();
    tbrMain->SetImages(ImageList1);
    tbtPrint = AddButton("tbtPrint", "打印(&P)", gpPrint);
    tbtPrinterSetupDialog = AddButton("tbtPrinterSetupDialog", "打印设置", gpPrinterSetup);
    tbtScale = AddButton("tbtScale", "缩放(&S)", gpZoom);
    tbtPrevPage = AddButton("tbtPrevPage", "上一页", gpPreviousPage);
    tbtNextPage = AddButton("tbtNextPage", "下一页", gpNextPage);
    tbStop = AddButton("tbStop", "停止(&T)", gpStop);
    tbClose = AddButton("tbClose", "关闭(&C)", gpClose);

    pmnScale = new TPopupMenu(this);
    pmnScale->SetName("pmnScale");
    for (int i = 0; i < 10; ++i) {
        // Only the whole-page item starts checked; PreviewChanged later checks the item of the
        // box's actual zoom.
        TMenuItem* item = NewItem(this, ZoomCaptions[i], 0, i == zoomWholePage, true, nullptr, ZoomNames[i]);
        item->SetRadioItem(true);
        item->SetTag(i);
        item->OnClick = [this, item](TObject*) {
            item->SetChecked(true);
            PreviewGx1->SetZoomIndex(static_cast<int>(item->Tag()));
        };
        pmnScale->Items()->Add(item);
        ZoomItems[i] = item;
    }

    stbMain = new TStatusBar(this);
    stbMain->SetName("stbMain");
    stbMain->SetParent(this);
    stbMain->SetSimplePanel(true);

    PreviewGx1 = new TPreviewBox(this);
    PreviewGx1->SetName("PreviewGx1");
    PreviewGx1->SetParent(this);
    PreviewGx1->SetAlign(alClient);
    PreviewGx1->OnPrinterPreviewChanged = [this](TObject*) { PreviewChanged(); };
    PreviewGx1->OnOpenPreviewer = [this](TObject*) { OpenPreviewer(); };

    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject*) { TimerTick(); };

    tbtPrint->OnClick = [this](TObject*) { PreviewGx1->PrintPages(); };
    tbtPrinterSetupDialog->OnClick = [this](TObject*) { PreviewGx1->PrinterSetup(); };
    tbtScale->OnClick = [this](TObject*) {
        TPoint p = tbtScale->ClientToScreen(TPoint{0, tbtScale->Height()});
        pmnScale->Popup(p.X, p.Y);
    };
    tbtPrevPage->OnClick = [this](TObject* s) { PageButtonClick(s, -1); };
    tbtNextPage->OnClick = [this](TObject* s) { PageButtonClick(s, 1); };
    for (TToolButton* b : {tbtPrevPage, tbtNextPage}) {
        b->OnMouseDown = [this, b](TObject*, TMouseButton, TShiftState, int, int) { StartAutoRepeat(b); };
        b->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { StopAutoRepeat(); };
    }
    tbStop->OnClick = [this](TObject*) { PreviewGx1->Recorder()->Abort(); };
    tbClose->OnClick = [this](TObject*) { Close(); };

    OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key != VK_ESCAPE) return;
        key = 0;
        // Escape aborts a running composition but leaves the window open; a second press, once the
        // recorder is idle, closes it.
        if (PreviewGx1->Recorder()->Printing())
            PreviewGx1->Recorder()->Abort();
        else
            Close();
    };
    // Closing while pages are being composed stops the composition; the window closes when the
    // recorder reports the end of the document.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (!PreviewGx1->Recorder()->Printing()) return;
        PreviewGx1->Recorder()->Abort();
        FClosePending = true;
        canClose = false;
    };
    // Must come after the controls are created, because it touches the buttons, status bar and
    // zoom items.
    PreviewChanged();
    DoCreate();
}

// A null Sender marks a step from the timer, which is never swallowed. An interval of 100 means
// TimerTick has already stepped at least once during the press, so the button's own click is
// dropped and the interval put back to 400; after a short press it is still 400 and the click
// steps one page.
void TPreviewFormGx::PageButtonClick(TObject* Sender, int step) {
    // The click that follows an auto-repeat is not another step.
    if (Sender && Timer1->Interval() == 100) {
        Timer1->SetInterval(400);
        return;
    }
    PreviewGx1->GoToPage(PreviewGx1->CurrentPage() + step);
}

void TPreviewFormGx::StartAutoRepeat(TToolButton* button) {
    FRepeatButton = button;
    Timer1->SetInterval(400);
    Timer1->SetEnabled(true);
}

// Leaves the interval alone, since PageButtonClick reads it when the click arrives after the
// release.
void TPreviewFormGx::StopAutoRepeat() {
    Timer1->SetEnabled(false);
    FRepeatButton = nullptr;
}

void TPreviewFormGx::TimerTick() {
    Timer1->SetInterval(100);
    if (!FRepeatButton) return;
    // A failing step ends the repeat; otherwise the timer could raise the same error again every
    // 100 ms.
    try {
        PageButtonClick(nullptr, FRepeatButton == tbtPrevPage ? -1 : 1);
    } catch (...) {
        StopAutoRepeat();
        throw;
    }
}

void TPreviewFormGx::OpenPreviewer() {
    if (WindowState() == wsMinimized) SetWindowState(wsNormal);
    // Shown again even when open: opened from a modal window it then belongs to that window.
    Show();
    BringToFront();
}

void TPreviewFormGx::PreviewChanged() {
    TPrinterPreview* rec = PreviewGx1->Recorder();
    bool printing = rec->Printing();
    // The flag is cleared before Close so that a change event raised during closing cannot start a
    // second close. The recorder has stopped by now, so OnCloseQuery lets this one through.
    if (!printing && FClosePending) {
        FClosePending = false;
        Close();
    }
    tbStop->SetEnabled(printing);
    tbClose->SetEnabled(!printing);
    tbtPrint->SetEnabled(!printing && rec->HasPrinter());
    tbtPrinterSetupDialog->SetEnabled(!printing && PreviewGx1->SetupHook() && PreviewGx1->GridPrinter());
    // On page 1 of 3 only the next button is enabled, on page 3 only the previous one.
    tbtPrevPage->SetEnabled(PreviewGx1->CurrentPage() > 1);
    tbtNextPage->SetEnabled(PreviewGx1->CurrentPage() < PreviewGx1->PageCount());
    stbMain->SetSimpleText(
        Format(GxLibText(SPageOfPagesGx), {PreviewGx1->CurrentPage(), PreviewGx1->PageCount()}));
    ZoomItems[PreviewGx1->ZoomIndex()]->SetChecked(true);
    SetCaption(GxLibText(SPreviewGx));
}

TPrinterPreview* SharedPrinterPreview() {
    if (!SharedForm) {
        SharedForm = new TPreviewFormGx(Application());
        // Applied at creation only, so a window state the user chooses later survives further
        // previews, except that OpenPreviewer restores a minimized window.
        SharedForm->SetWindowState(wsMaximized);
    }
    return SharedForm->PreviewGx1->Recorder();
}

TPreviewFormGx* SharedPreviewForm() {
    return SharedForm;
}
