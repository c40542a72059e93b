// TvrPreview: the control around the two workspaces: page number, zoom, keys, outline, the build
// protocol, and the commands on the prepared pages.
#include "report/vrPreview.h"

#include "classes/MetaBuilder.h"
#include "gui/Buttons.h"
#include "gui/Dialogs.h"
#include "gui/ImgList.h"
#include "gui/ExtCtrls.h"
#include "gui/SystemMetrics.h"
#include "report/vrClassBand.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrClassView.h"
#include "report/vrDMPClass.h"
#include "report/vrPreviewPageSettings.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "report/vrSearchDialog.h"
#include "rtl/FileUtils.h"
#include "rtl/ScopeGuards.h"
#include "rtl/TickCount.h"

#include <algorithm>
#include <cmath>

// Drives a report preview from one control: a main workspace shows the prepared pages, and an
// outline tree or a thumbnail strip can stand beside it. Changes to zoom, splitter or pages go
// through RelayoutPages, which recomputes the zoom and refills the workspaces from the page store.
// A build reports through BuildStarted, BuildStep and BuildFinished, with FRunning holding off the
// file, print and page editing commands meanwhile. FLocked stops relayouts while the store is
// being changed, and FRefreshing marks a rebuild that keeps the reader's place. Page numbers are
// 1-based here and 0-based in the store, so calls into the store pass FPageNo - 1.
ORV_META_IMPL(TvrPreview)
void TvrPreview::DeclareMeta(meta::Class<TvrPreview>& c) {
    using T = TvrPreview;
    c.Property("ActiveFrameColor", &T::ActiveFrameColor, &T::SetActiveFrameColor).Default(8405024);
    c.Property("BackColor", &T::BackColor, &T::SetBackColor).Default(8421504);
    c.Property("FrameColor", &T::FrameColor, &T::SetFrameColor).Default(0);
    c.Property("OutlineColor", &T::OutlineColor, &T::SetOutlineColor).Default(clWindow);
    c.Property("OutlineVisible", &T::OutlineVisible, &T::SetOutlineVisible);
    c.Property("OutlineWidth", &T::OutlineWidth, &T::SetOutlineWidth);
    c.Property("ThumbnailVisible", &T::ThumbnailVisible, &T::SetThumbnailVisible);
    // A plain member, so reading and writing it run no setter; ApplyHitTest looks at it on each
    // hit.
    c.Property("UseReportHints", &T::UseReportHints, &T::UseReportHints);
}

namespace {

} // namespace

// Builds the child controls in code. Each one is owned by this control, which is why the
// destructor frees none of them. The Preview pointer is set on both workspaces so that they can
// reach back here.
TvrPreview::TvrPreview(TComponent* AOwner) : TvrCustomPreview(AOwner) {
    TvrResources& res = GetResources();
    FOutlinePopup = new TPopupMenu(this);
    FOutlinePopup->SetImages(res.GetPreviewImages());
    auto* collapse = new TMenuItem(FOutlinePopup);
    collapse->SetCaption(res.GetString("601"));
    collapse->SetImageIndex(13);
    collapse->OnClick = [this](TObject*) {
        FOutline->FullCollapse();
        if (FWorkspace->CanFocus()) FWorkspace->SetFocus();
    };
    FOutlinePopup->Items()->Add(collapse);
    auto* expand = new TMenuItem(FOutlinePopup);
    expand->SetCaption(res.GetString("600"));
    expand->SetImageIndex(14);
    expand->OnClick = [this](TObject*) {
        FOutline->FullExpand();
        // Expanding every node can leave the tree scrolled away from its start, so the first node
        // is brought back into view.
        if (TTreeNode* first = FOutline->Items()->GetFirstNode()) first->MakeVisible();
        if (FWorkspace->CanFocus()) FWorkspace->SetFocus();
    };
    FOutlinePopup->Items()->Add(expand);

    FOutline = new TTreeView(this);
    FOutline->SetParent(this);
    FOutline->SetAlign(alLeft);
    FOutline->SetHideSelection(false);
    FOutline->SetPopupMenu(FOutlinePopup);
    FOutline->SetReadOnly(true);
    // Outline, thumbnails and splitter start hidden; InitPreview shows what the report's preview
    // options ask for.
    FOutline->SetVisible(false);
    FOutline->OnChange = [this](TObject*, TTreeNode* node) { OutlineClick(node); };

    FThumbnails = new TvrPreviewWorkspace(this);
    FThumbnails->SetParent(this);
    FThumbnails->SetAlign(alLeft);
    FThumbnails->SetVisible(false);
    FThumbnails->ThumbnailMode = true;
    // The thumbnail zoom is fixed: RelayoutPages writes the same 0.1 again and never applies the
    // user's zoom here.
    FThumbnails->Zoom = 0.1;
    FThumbnails->Preview = this;

    FSplitter = new TSplitter(this);
    FSplitter->SetParent(this);
    FSplitter->SetAlign(alLeft);
    FSplitter->SetWidth(4);
    // Controls aligned to the left are ordered by their Left value, so one pixel past the
    // outline's width puts the splitter on the outline's right side.
    FSplitter->SetLeft(FOutline->Width() + 1);
    FSplitter->SetVisible(false);
    // Moving the splitter changes the width left to the workspace, so a fitted zoom has to be
    // worked out again.
    FSplitter->OnMoved = [this](TObject*) { RelayoutPages(); };

    FWorkspace = new TvrPreviewWorkspace(this);
    FWorkspace->SetParent(this);
    FWorkspace->SetAlign(alClient);
    FWorkspace->Preview = this;

    FMessagePanel = new TPanel(this);
    FMessagePanel->SetParent(this);
    FMessagePanel->SetVisible(false);
    FMessagePanel->SetBounds(0, 0, 260, 75);
    FMessageLabel = new TLabel(this);
    FMessageLabel->SetParent(FMessagePanel);
    FMessageLabel->SetAutoSize(false);
    FMessageLabel->SetAlignment(taCenter);
    FMessageLabel->SetBounds(4, 20, 255, 20);
    FCancelButton = new TButton(this);
    FCancelButton->SetParent(FMessagePanel);
    FCancelButton->SetBounds(92, 44, 75, 25);
    FCancelButton->SetCaption(res.GetString("clCancel"));
    FCancelButton->SetVisible(false);
    FCancelButton->OnClick = [this](TObject*) { CancelBuild(); };

    SetBounds(0, 0, 100, 100);
    SetTabStop(true);
}

// The report's back pointer is cleared only if it still names this control; a report that has
// since been given another preview keeps that one.
TvrPreview::~TvrPreview() {
    if (Report && Report->Preview() == this) Report->SetPreview(nullptr);
}

void TvrPreview::Notification(TComponent* AComponent, TOperation Operation) {
    TvrCustomPreview::Notification(AComponent, Operation);
    // When the report is being destroyed, both workspaces drop their pages before the pointers go.
    // With PreviewPages null, PageCount gives 0 and Pages gives null, which is what the commands
    // test before they act.
    if (Operation == opRemove && Report && AComponent == Report) {
        FWorkspace->ClearPages();
        FThumbnails->ClearPages();
        Report = nullptr;
        PreviewPages = nullptr;
    }
}

// Null both when no store is attached and when the attached one is of another class, so callers
// need this one test for both cases.
TvrPreviewPages* TvrPreview::Pages() const {
    return dynamic_cast<TvrPreviewPages*>(PreviewPages);
}

// The control may be owned by something other than the preview window. The result is then null,
// and each use of the window's buttons and status bar is skipped.
TvrPreviewForm* TvrPreview::PreviewForm() const {
    return dynamic_cast<TvrPreviewForm*>(Owner());
}

Integer TvrPreview::PageCount() const {
    return PreviewPages ? PreviewPages->GetPageCount() : 0;
}

// --- published ------------------------------------------------------------------------------------

TColor TvrPreview::ActiveFrameColor() const {
    return FWorkspace->ActiveFrameColor;
}
void TvrPreview::SetActiveFrameColor(TColor Value) {
    FWorkspace->ActiveFrameColor = Value;
}
TColor TvrPreview::BackColor() const {
    return FWorkspace->BackColor;
}
void TvrPreview::SetBackColor(TColor Value) {
    FWorkspace->BackColor = Value;
}
TColor TvrPreview::FrameColor() const {
    return FWorkspace->FrameColor;
}
void TvrPreview::SetFrameColor(TColor Value) {
    FWorkspace->FrameColor = Value;
}
void TvrPreview::SetOutlineColor(TColor Value) {
    FOutlineColor = Value;
    FOutline->SetColor(Value);
}
bool TvrPreview::OutlineVisible() const {
    return FOutline->Visible();
}
Integer TvrPreview::OutlineWidth() const {
    return FOutline->Width();
}
void TvrPreview::SetOutlineWidth(Integer Value) {
    // Both side panes get the same width, so switching between them does not change the space left
    // to the pages.
    FOutline->SetWidth(Value);
    FThumbnails->SetWidth(Value);
}
bool TvrPreview::ThumbnailVisible() const {
    return FThumbnails->Visible();
}
TMouseEvent& TvrPreview::WorkspaceMouseDown() {
    return FWorkspace->OnWorkspaceMouseDown;
}

// Outline and thumbnails exclude each other: showing one hides the other, while hiding one leaves
// the other alone. The splitter stays as long as either is visible. The old state is read first,
// because the comparison would be useless after SetVisible, and the costly relayout runs only on a
// real change.
void TvrPreview::SetOutlineVisible(bool Value) {
    const bool changed = Value != FOutline->Visible();
    FSplitter->SetVisible(Value || FThumbnails->Visible());
    FOutline->SetVisible(Value);
    if (Value) FThumbnails->SetVisible(false);
    FSplitter->SetLeft(FOutline->Left() + FOutline->Width() + 1);
    if (TvrPreviewForm* form = PreviewForm(); form && form->OutlineB) form->OutlineB->SetDown(Value);
    if (changed) RelayoutPages();
}

void TvrPreview::SetThumbnailVisible(bool Value) {
    const bool changed = Value != FThumbnails->Visible();
    FSplitter->SetVisible(Value || FOutline->Visible());
    FThumbnails->SetVisible(Value);
    if (Value) FOutline->SetVisible(false);
    FSplitter->SetLeft(FThumbnails->Left() + FThumbnails->Width() + 1);
    if (TvrPreviewForm* form = PreviewForm(); form && form->ThumbB) form->ThumbB->SetDown(Value);
    if (changed) RelayoutPages();
    // Writing the offset back to itself runs the setter again now that the strip has its new
    // visibility and layout.
    FThumbnails->SetVertScrollOffset(FThumbnails->VertScrollOffset());
}

// --- page and zoom -------------------------------------------------------------------------------

void TvrPreview::SetPageNo(Integer Value) {
    // Clamps to the pages present: with 5 pages, 9 becomes 5 and 0 becomes 1; with no pages the
    // result is 0, whatever was asked.
    const Integer count = PageCount();
    if (Value > count) Value = count;
    if (Value < 1 && count > 0) Value = 1;
    if (count == 0) Value = 0;
    const Integer old = FPageNo;
    FPageNo = Value;
    FWorkspace->PageNo = Value;
    FThumbnails->PageNo = Value;
    // Frames are repainted only when the number changes, but the scrolling and OnPageChanged below
    // run even for the same number. InsertEmptyPage relies on that to refresh the position and the
    // listeners.
    if (Value != old) {
        FWorkspace->RepaintFrames();
        FThumbnails->RepaintFrames();
    }
    FWorkspace->ScrollToPage(Value);
    FThumbnails->ScrollToPage(Value);
    if (OnPageChanged) OnPageChanged(this, Value);
}

void TvrPreview::ShowPosition(Integer PageNumber, Integer Y) {
    // Scrolls without assigning FPageNo itself. The outer max wins when there are no pages, so the
    // workspace is then asked for page 1, not 0.
    PageNumber = std::max<Integer>(1, std::min(PageNumber, PageCount()));
    FWorkspace->ScrollToPageOffset(PageNumber, Y);
}

void TvrPreview::SetZoom(Extended Value) {
    // The mode is set to zmDefault before the relayout; otherwise a fitted mode would overwrite
    // the zoom just given. If the view is locked the value is kept and takes effect when
    // UnlockView lays out the pages.
    FZoom = Value < 0.25 ? 0.25 : Value;
    FZoomMode = zmDefault;
    RelayoutPages();
}

void TvrPreview::SetZoomMode(TvrZoomMode Value) {
    FZoomMode = Value;
    RelayoutPages();
}

void TvrPreview::RelayoutPages() {
    // While locked, or without pages, nothing below runs, so a caller that wants a relayout must
    // clear FLocked first, as UnlockView does.
    if (FLocked || !PreviewPages || !Pages() || PageCount() == 0) return;
    // A new layout makes earlier search positions stale, so F3 does nothing until the find dialog
    // has been opened again.
    FAllowFindNext = false;
    FWorkspace->InvalidateSearchCache();
    const TPoint size = Pages()->GetPreparedPageSize(FPageNo - 1);
    // The height is a divisor in the whole-page fit below.
    if (size.Y == 0) return;
    // Leaves room for the vertical scroll bar and a 26 pixel allowance around the page.
    const Integer fitWidth = FWorkspace->Width() - GetSystemMetrics(SM_CXVSCROLL) - 26;
    if (FZoomMode == zmWholePage) {
        // The dimension with the larger page-to-window ratio is the tighter one and decides the
        // zoom. A page of 800 by 1100 in a client area of 1000 by 700 gives 1.57 against 0.8, so
        // height decides: a workspace 700 high yields 674 / 1100, about 0.61. The max calls keep a
        // window of zero size from dividing by zero.
        if (static_cast<Extended>(size.Y) / std::max(1, ClientHeight()) >=
            static_cast<Extended>(size.X) / std::max(1, ClientWidth()))
            FZoom = static_cast<Extended>(FWorkspace->Height() - 26) / size.Y;
        else
            FZoom = static_cast<Extended>(fitWidth) / size.X;
    } else if (FZoomMode == zmPageWidth) {
        FZoom = static_cast<Extended>(fitWidth) / size.X;
    }
    // A fitted zoom in a small window stays readable, as a typed one does.
    if (FZoom < 0.25) FZoom = 0.25;

    FWorkspace->Zoom = FZoom;
    FThumbnails->Zoom = 0.1;
    // The page lists are emptied and refilled in store order, then laid out, then the scroll
    // ranges follow. Each step uses the result of the one before.
    FWorkspace->ClearPages();
    FThumbnails->ClearPages();
    for (Integer i = 0; i < PageCount(); ++i) {
        const TPoint s = Pages()->GetPreparedPageSize(i);
        FWorkspace->AppendPage(s.X, s.Y);
        // Thumbnails stay empty during a build, which saves work on every periodic relayout.
        // BuildFinished clears FRunning before its own relayout, and that one fills them.
        if (!FRunning) FThumbnails->AppendPage(s.X, s.Y);
    }
    FWorkspace->LayoutPages();
    if (!FRunning) FThumbnails->LayoutPages();
    FWorkspace->UpdateScrollRanges();
    FThumbnails->UpdateScrollRanges();
    // Assigning each offset to itself passes the old position through the setters again, now
    // against the new ranges.
    FWorkspace->SetHorzScrollOffset(FWorkspace->HorzScrollOffset());
    FWorkspace->SetVertScrollOffset(FWorkspace->VertScrollOffset());
    if (FZoomMode == zmWholePage) ShowPosition(FPageNo, 0);
    // RebuildReport repaints both workspaces itself once it has restored the scroll position, so
    // painting here would show an intermediate state.
    if (!FRefreshing) {
        FWorkspace->RepaintAll();
        FThumbnails->RepaintAll();
    }
    if (TvrPreviewForm* form = PreviewForm()) form->ShowZoom();
}

void TvrPreview::WheelScroll(int Delta, bool Horizontal, bool Zoom) {
    if (Delta == 0) return;
    // Only the direction of the wheel counts, not its size: each call moves one step of 0.1 zoom
    // or 20 units of scroll.
    const int sign = Delta > 0 ? 1 : -1;
    if (Zoom) {
        // From 1.0 a step up gives 1.1; from 0.35 a step down would give 0.25 and is raised to
        // 0.3. Going through SetZoom also ends any fitted mode.
        Extended z = FZoom + sign / 10.0L;
        if (z < 0.3) z = 0.3;
        SetZoom(z);
    } else if (Horizontal) {
        FWorkspace->SetHorzScrollOffset(FWorkspace->HorzScrollOffset() - sign * 20);
    } else {
        FWorkspace->SetVertScrollOffset(FWorkspace->VertScrollOffset() - sign * 20);
    }
}

bool TvrPreview::WantsKey(Word Key, TShiftState Shift) const {
    // Claims the arrow keys because KeyDown uses them to scroll; the base class decides about the
    // others.
    if (Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT) return true;
    return TvrCustomPreview::WantsKey(Key, Shift);
}

void TvrPreview::KeyDown(Word& Key, TShiftState Shift) {
    // The base handler comes first and gets Key by reference, so the switch below acts on whatever
    // value it leaves there.
    TvrCustomPreview::KeyDown(Key, Shift);
    // Shortcuts follow the buttons the report allows. Without a report the set is empty, so find,
    // print, save and load keys do nothing, while scrolling and page keys still work.
    const TvrPreviewButtons buttons = Report ? Report->PreviewOptions()->Buttons : TvrPreviewButtons{};
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_UP: FWorkspace->SetVertScrollOffset(FWorkspace->VertScrollOffset() - 8); break;
    case VK_DOWN: FWorkspace->SetVertScrollOffset(FWorkspace->VertScrollOffset() + 8); break;
    case VK_LEFT: FWorkspace->SetHorzScrollOffset(FWorkspace->HorzScrollOffset() - 8); break;
    case VK_RIGHT: FWorkspace->SetHorzScrollOffset(FWorkspace->HorzScrollOffset() + 8); break;
    // Ctrl turns the page keys into whole page moves; without it they scroll by 300.
    case VK_PRIOR:
        if (ctrl) GoToPriorPage();
        else FWorkspace->SetVertScrollOffset(FWorkspace->VertScrollOffset() - 300);
        break;
    case VK_NEXT:
        if (ctrl) GoToNextPage();
        else FWorkspace->SetVertScrollOffset(FWorkspace->VertScrollOffset() + 300);
        break;
    case VK_HOME: GoToFirstPage(); break;
    case VK_END: GoToLastPage(); break;
    case VK_F3:
        if (buttons.Contains(pbFind)) FindAgain();
        break;
    case 'P':
        if (ctrl && buttons.Contains(pbPrint)) PrintPages();
        break;
    case 'S':
        if (ctrl && buttons.Contains(pbSave)) SaveToFileDialog();
        break;
    case 'F':
        if (ctrl && buttons.Contains(pbFind)) FindTextDialog();
        break;
    case 'O':
        if (ctrl && buttons.Contains(pbLoad)) LoadFromFileDialog();
        break;
    default: break;
    }
}

// --- outline -------------------------------------------------------------------------------------

void TvrPreview::RebuildOutline() {
    TTreeNodes* nodes = FOutline->Items();
    nodes->BeginUpdate();
    // Ends the update on every way out, including the early returns, which leave the tree empty.
    TScopeExit end([nodes] { nodes->EndUpdate(); });
    nodes->Clear();
    TvrPreviewPages* pages = Pages();
    if (!pages) return;
    TvrOutline* outline = pages->PagesOutline();
    if (!outline) return;
    // The outline is read through a cursor that has one current level, so the walk must begin at
    // the root.
    outline->LevelRoot();
    // Recursion needs a named callable, hence std::function. EnterChild and LevelUp must stay
    // paired around the inner call: if the cursor did not come back up, the next ReadChild(i)
    // would read from the wrong level.
    std::function<void(TTreeNode*)> add = [&](TTreeNode* parent) {
        const Integer n = outline->ChildCount();
        for (Integer i = 0; i < n; ++i) {
            String text;
            Integer page = 0, top = 0;
            outline->ReadChild(i, text, page, top);
            TTreeNode* node = nodes->AddChild(parent, text);
            // The node carries its target in two spare slots: ImageIndex holds the 1-based page
            // and Data holds the top offset itself, not an address, so there is nothing to free.
            // An entry on store page 2 with top 340 is kept as 3 and 340, and OutlineClick reads
            // them back that way.
            node->SetImageIndex(page + 1);
            node->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(top)));
            outline->EnterChild(i);
            add(node);
            outline->LevelUp();
        }
    };
    add(nullptr);
    if (Report && Report->PreviewOptions()->OutlineExpand) FOutline->FullExpand();
    if (TTreeNode* first = nodes->GetFirstNode()) first->MakeVisible();
}

void TvrPreview::OutlineClick(TTreeNode* Node) {
    if (!Node) return;
    ShowPosition(Node->ImageIndex(), static_cast<Integer>(reinterpret_cast<std::intptr_t>(Node->Data())));
    // Focus goes back to the preview so that its keys work straight after a choice in the tree.
    if (CanFocus()) SetFocus();
}

// --- the build -----------------------------------------------------------------------------------

void TvrPreview::InitPreview() {
    // Forgets the previous search so that a new report does not continue from an old hit.
    TvrSearchState& search = vrPreviewSearch();
    search.Found = false;
    search.LastFoundRecord = -1;
    FWorkspace->SearchPage = 0;
    FAllowFindNext = false;
    if (Report) {
        TvrPreviewOptions* o = Report->PreviewOptions();
        // The order matters if the options ask for both panes: the thumbnails are set last and
        // hide the outline.
        SetOutlineWidth(o->OutlineWidth);
        SetOutlineVisible(o->OutlineVisible);
        SetThumbnailVisible(o->ThumbnailVisible);
        // The fields are written directly because SetZoom would reset the mode to zmDefault and
        // each setter would start a relayout; the single one below covers it all.
        FZoomMode = o->ZoomMode;
        FZoom = o->Zoom < 0.25 ? 0.25 : o->Zoom;
    }
    RelayoutPages();
    RebuildOutline();
    GoToFirstPage();
}

// Must be followed by UnlockView, best through a scope guard, since RelayoutPages does nothing
// while FLocked is set.
void TvrPreview::LockView() {
    FLocked = true;
    FWorkspace->Locked = true;
    FThumbnails->Locked = true;
}

// The flags are cleared before the relayout, which would otherwise return at once. It is fine to
// call without a preceding LockView, as PrintPages and ExportPages do to restore the view after
// their work.
void TvrPreview::UnlockView() {
    HideMessagePanel();
    FLocked = false;
    FWorkspace->Locked = false;
    FThumbnails->Locked = false;
    RelayoutPages();
    FWorkspace->RepaintAll();
    FThumbnails->RepaintAll();
}

void TvrPreview::BuildStarted() {
    // During RebuildReport the old view stays up until the new pages are ready, so nothing is
    // cleared.
    if (FRefreshing) return;
    // Has to come before FRunning is set, because ClearPreview returns without doing anything
    // while a build runs.
    ClearPreview();
    if (Report) Report->DrillDownNames()->Clear();
    FRunning = true;
    if (TvrPreviewForm* form = PreviewForm()) form->UpdateControls();
}

void TvrPreview::BuildStep(Integer PageIndex) {
    // A rebuild only passes on the notification; RebuildReport does the layout when the report is
    // complete.
    if (FRefreshing) {
        if (OnPageChanged) OnPageChanged(this, FPageNo);
        return;
    }
    TvrPreviewPages* pages = Pages();
    const bool finalPass = pages && pages->FinalPass();
    // The first 50 pages of the final pass are added one at a time so they show up quickly. Later
    // ones appear with the periodic relayouts below.
    if (finalPass && PageIndex < 50) {
        const TPoint s = pages->GetPreparedPageSize(PageIndex);
        FWorkspace->AppendPage(s.X, s.Y);
        FWorkspace->LayoutPages();
    }
    if (PageIndex == 0) {
        SetPageNo(1);
        if (finalPass) RelayoutPages();
        if (TvrPreviewForm* form = PreviewForm(); form && form->CancelB)
            form->CancelB->SetCaption(GetResources().GetString("clCancel"));
        FFirstPageTick = GetTickCount();
    } else if (PageIndex == 1) {
        const Cardinal elapsed = GetTickCount() - FFirstPageTick;
        // The time between the first two pages sets how often the view is refreshed: 3 ms gives
        // every 50th page, 7 ms every 20th, 30 ms every 5th. Each relayout walks all pages so far,
        // so a fast build is interrupted less often.
        FInterval = elapsed < 5 ? 50 : elapsed < 10 ? 20 : 5;
        SetPageNo(1);
        if (finalPass) RelayoutPages();
    } else if (FInterval > 0 && PageIndex % FInterval == 0) {
        if (OnPageChanged) OnPageChanged(this, FPageNo);
        if (finalPass) {
            RelayoutPages();
            FWorkspace->UpdateScrollRanges();
        }
    }
    // Lets the window paint and react during the build, which is how a cancel request gets
    // through. Other handlers can run here too, so commands that change the pages must keep
    // testing FRunning.
    Application()->ProcessMessages();
}

void TvrPreview::BuildFinished() {
    if (FRefreshing) return;
    // Cleared before RelayoutPages so that the thumbnails, left out during the build, are filled
    // now.
    FRunning = false;
    if (OnPageChanged) OnPageChanged(this, FPageNo);
    FWorkspace->UpdateScrollRanges();
    FThumbnails->UpdateScrollRanges();
    RelayoutPages();
    RebuildOutline();
    if (TvrPreviewForm* form = PreviewForm()) {
        if (form->CancelB) form->CancelB->SetCaption(GetResources().GetString("clClose"));
        // Pages of a run an error ended are not offered as the whole report.
        const bool incomplete = Pages() && Pages()->Incomplete;
        if (form->StatusBar && form->StatusBar->PanelCount() > 1)
            form->StatusBar->Panels(1)->SetText(incomplete ? GetResources().GetString("clIncomplete") : String());
        form->UpdateControls();
    }
}

void TvrPreview::RebuildReport() {
    if (!Report) return;
    // Taken before anything changes, so the reader can be put back at the same spot after the
    // rebuild.
    const TPoint offset = FWorkspace->ScrollOffset();
    const Integer savedPage = FPageNo;
    LockView();
    // Makes BuildStarted and BuildFinished return at once and BuildStep merely notify while
    // PrepareReport runs.
    FRefreshing = true;
    {
        TScopeExit done([this] { FRefreshing = false; });
        Report->PrepareReport(true);
        // The relayout needs FLocked off, but the workspace's own lock stays on until the old
        // offsets are back.
        FLocked = false;
        FThumbnails->Locked = false;
        // Page 7 stays 7 if the new report has 9 pages and becomes 1 if it has 5. The field is set
        // directly because SetPageNo would scroll and notify before the pages are laid out.
        FPageNo = PageCount() < savedPage ? 1 : savedPage;
        FWorkspace->PageNo = FThumbnails->PageNo = FPageNo;
        RelayoutPages();
        RebuildOutline();
    }
    FWorkspace->SetHorzScrollOffset(offset.X);
    FWorkspace->SetVertScrollOffset(offset.Y);
    FWorkspace->Locked = false;
    FWorkspace->RepaintAll();
    FThumbnails->RepaintAll();
    // With fewer pages the old offset no longer fits the page, so the view goes to the start and
    // listeners are told.
    if (PageCount() < savedPage) SetPageNo(1);
}

void TvrPreview::CancelBuild() {
    // Only raises a flag on the report; FRunning stays set until BuildFinished arrives.
    if (Report) Report->Terminated = true;
}

// --- hit tests -----------------------------------------------------------------------------------

void TvrPreview::ApplyHitTest(TvrPreviewWorkspace* Sender) {
    TvrPreviewPages* pages = Pages();
    if (!pages) return;
    // Taken as a copy, since the jump or rebuild below may change the store's last result while it
    // is still being read here.
    const TvrHitTestResult hit = pages->LastHitTest();
    if (UseReportHints) {
        Sender->SetHint(hit.ShortHint);
        Sender->SetShowHint(hit.ShowHint);
    }
    if (TvrPreviewForm* form = PreviewForm()) {
        form->SetStatusText(hit.LinkText, false);
        form->SetStatusText(hit.HintText, true);
    }
    // JumpPage is 0-based and negative when there is no jump. A link starting with '#' goes to a
    // position within the page, others to the page as a whole: JumpPage 4 means page 5.
    if (hit.JumpPage >= 0) {
        if (!hit.LinkText.empty() && hit.LinkText[0] == '#')
            ShowPosition(hit.JumpPage + 1, hit.JumpTop);
        else
            SetPageNo(hit.JumpPage + 1);
    }
    if (hit.Repaint) FWorkspace->RepaintAll();
    // Comes last because it replaces the pages the other steps work on.
    if (hit.Rebuild) RebuildReport();
}

// --- files, print, export ------------------------------------------------------------------------

namespace {

String PreparedReportFilter() {
    return GetResources().GetString("clDP3files") + " (*.dp3)|*.dp3";
}

} // namespace

void TvrPreview::SaveToFileDialog() {
    if (FRunning || !Pages()) return;
    TSaveDialog dialog(nullptr);
    TOpenOptions options = dialog.Options();
    // Keeps the dialog from changing the process's current directory, which would shift relative
    // paths elsewhere.
    options.Include(ofNoChangeDir);
    dialog.SetOptions(options);
    dialog.SetFilter(PreparedReportFilter());
    if (!dialog.Execute()) return;
    FWorkspace->RepaintAll();
    // The extension is replaced, not appended: "sales.txt" is saved as "sales.dp3".
    SaveToFile(ChangeFileExt(dialog.FileName(), ".dp3"));
}

void TvrPreview::SaveToFile(const String& FileName) {
    if (FRunning || !Pages()) return;
    LockView();
    // Unlocks even when writing throws, and UnlockView also takes the message panel away.
    TScopeExit unlock([this] { UnlockView(); });
    ShowMessagePanel(GetResources().GetString("clSaving"));
    Pages()->WriteToFile(FileName);
}

void TvrPreview::LoadFromFileDialog() {
    if (FRunning || !Pages()) return;
    TOpenDialog dialog(nullptr);
    dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofNoChangeDir});
    dialog.SetFilter(PreparedReportFilter());
    if (!dialog.Execute()) return;
    FWorkspace->RepaintAll();
    LoadFromFile(dialog.FileName());
}

void TvrPreview::LoadFromFile(const String& FileName) {
    if (FRunning || !Pages()) return;
    LockView();
    // The view, the thumbnails and the window's page displays all go to the first page, once the
    // pages are laid out again.
    TScopeExit finish([this] {
        RebuildOutline();
        UnlockView();
        SetPageNo(1);
    });
    ShowMessagePanel(GetResources().GetString("clLoading"));
    // The store empties itself before it reads; a file that is no prepared report must not take
    // the pages shown with it, so it is read into a store of its own first.
    if (!FileExists(FileName)) {
        Pages()->ReadFromFile(FileName, false);
        return;
    }
    TvrPreviewPages probe(Report);
    // If this read throws, the line below is never reached, and the guard lays out the pages that
    // were there before. The price is that a good file is read twice.
    probe.ReadFromFile(FileName, true);
    Pages()->ReadFromFile(FileName, false);
}

void TvrPreview::PrintPages() {
    if (FRunning || !Pages()) return;
    // The store is told the current page, still 1-based, before the job starts.
    Pages()->CurPreviewPage = FPageNo;
    TScopeExit unlock([this] { UnlockView(); });
    Pages()->SendToPrinter();
}

void TvrPreview::ExportPages(TvrCustomExportFilter* Filter) {
    if (FRunning || !Pages() || !Filter) return;
    Pages()->CurPreviewPage = FPageNo;
    TScopeExit unlock([this] { UnlockView(); });
    // For a dot-matrix report the plain text filter is swapped for the registered dot-matrix one,
    // if there is one. The match is on the exact class name, so derived filters are left as
    // chosen.
    if (Report && Report->DotMatrixReport && vrDotMatrixExportFilter() && Filter->ClassName() == "TvrTextExport")
        Filter = vrDotMatrixExportFilter();
    Pages()->SendToExportFilter(Filter);
}

// --- search --------------------------------------------------------------------------------------

void TvrPreview::FindTextDialog() {
    if (!Pages()) return;
    TvrSearchDialog dialog(nullptr);
    const int result = dialog.ShowModal();
    if (result == mrOk) {
        TvrSearchState& search = vrPreviewSearch();
        search.Text = dialog.TextE->Text();
        search.CaseSensitive = dialog.CaseCB->Checked();
        // SearchPage is 0-based: starting at the current page 4 gives 3. The max covers an empty
        // preview, where FPageNo is 0.
        FWorkspace->SearchPage = dialog.TopCB->Checked() ? 0 : std::max<Integer>(0, FPageNo - 1);
        search.LastFoundRecord = -1;
        FWorkspace->FindNextText();
    }
    FAllowFindNext = true;
}

void TvrPreview::FindAgain() {
    if (FAllowFindNext) FWorkspace->FindNextText();
}

// --- page editing --------------------------------------------------------------------------------

void TvrPreview::PageSettingsDialog() {
    if (FRunning || !Pages()) return;
    auto* page = dynamic_cast<TvrReportPage*>(Pages()->GetPreparedPage(FPageNo - 1));
    if (!page) return;
    TvrPageSettingsForm dialog(nullptr);
    dialog.Page = page;
    dialog.Report = Report;
    if (dialog.ShowModal() != mrOk) return;
    // Applying to all changes the report's own pages and builds again; otherwise only the prepared
    // page is replaced and the report is left as it is.
    if (dialog.ApplyToAllRB->Checked()) {
        if (!Report) return;
        for (int i = 0; i < Report->GetPagesCount(); ++i) {
            auto* p = dynamic_cast<TvrReportPage*>(Report->GetPage(i));
            if (!p) continue;
            p->SetOrientation(page->Orientation());
            p->SetSizeAndDimensions(page->PaperSize(), page->PaperWidth(), page->PaperHeight());
            p->LeftMargin = page->LeftMargin;
            p->RightMargin = page->RightMargin;
            p->TopMargin = page->TopMargin;
            p->BottomMargin = page->BottomMargin;
        }
        Report->PrepareReport(true);
        RelayoutPages();
    } else {
        LockView();
        TScopeExit unlock([this] { UnlockView(); });
        Pages()->ReplacePage(FPageNo - 1, page);
    }
}

void TvrPreview::EditCurrentPage() {
    if (FRunning || !Pages() || !Report) return;
    TvrComponent* page = Pages()->GetPreparedPage(FPageNo - 1);
    if (!page) return;
    try {
        // The page is edited as a copy inside a throwaway report, so leaving the designer without
        // accepting discards everything with it.
        auto temp = std::make_unique<TvrReport>(nullptr);
        TvrReportPage* copy = dynamic_cast<TvrDMPPage*>(page) ? new TvrDMPPage(temp.get())
                                                               : new TvrReportPage(temp.get());
        copy->CopyFrom(page);
        // Bands are collected and deleted later, because their contents must first move to the
        // page and the object list should not shrink during the loop.
        std::vector<TvrComponent*> bands;
        for (TvrComponent* obj : copy->AllObjects()) {
            if (dynamic_cast<TvrBand*>(obj)) {
                bands.push_back(obj);
                continue;
            }
            if (obj->Parent() != copy) {
                // Absolute positions are read before the parent changes, since Left and Top are
                // relative to it. An object at Top 12 in a band at Top 100 ends up at 112 on the
                // page, so it does not move visibly.
                const Extended left = obj->AbsLeft(), top = obj->AbsTop();
                obj->SetParentFont(false);
                obj->SetParent(copy);
                obj->SetLeft(left);
                obj->SetTop(top);
            }
        }
        for (TvrComponent* obj : copy->AllObjects()) {
            if (auto* view = dynamic_cast<TvrView*>(obj)) {
                // The page holds finished output, so links to data are cut and editing limits
                // lifted. Bottom and client alignment are dropped because they would now apply to
                // the whole page instead of the former band.
                view->DataField.clear();
                view->SetDataSet(nullptr);
                view->Restrictions = TvrRestrictions{};
                if (view->Align == baBottom || view->Align == baClient) view->Align = baNone;
            }
        }
        for (TvrComponent* band : bands)
            delete band;
        if (temp->DesignPreviewPage()) {
            LockView();
            TScopeExit unlock([this] { UnlockView(); });
            Pages()->ReplacePage(FPageNo - 1, temp->GetPage(0));
        }
    } catch (...) {
        // The designer and the temporary report may fail in any way; the preview stays as it was.
    }
}

void TvrPreview::DesignTemplate() {
    if (!Pages()) return;
    auto temp = std::make_unique<TvrReport>(nullptr);
    // The source pages join the temporary report's tree only while the designer shows them.
    const std::vector<TvrComponent*> sources = Pages()->SourcePages();
    for (TvrComponent* p : sources)
        p->SetParent(temp.get());
    // Declared after temp and therefore run before it is destroyed, so the source pages are
    // detached and do not go down with the temporary report, even if the designer throws.
    TScopeExit give([&sources] {
        for (TvrComponent* p : sources)
            p->SetParent(nullptr);
    });
    temp->DesignReport(true, false);
}

void TvrPreview::ClearPreview() {
    if (FRunning || !Pages()) return;
    {
        // The inner block makes the unlock happen before the steps below. Its relayout returns
        // early on the emptied store, which is why the workspaces, page number and extents are
        // reset by hand.
        LockView();
        TScopeExit unlock([this] { UnlockView(); });
        Pages()->ClearAll();
    }
    FWorkspace->ClearPages();
    FThumbnails->ClearPages();
    RebuildOutline();
    SetPageNo(1);
    FWorkspace->SetHorzExtent(0);
    FWorkspace->SetVertExtent(0);
    if (FThumbnails->Visible()) {
        FThumbnails->SetHorzExtent(0);
        FThumbnails->SetVertExtent(0);
    }
}

void TvrPreview::InsertEmptyPage() {
    if (FRunning || !Pages()) return;
    Pages()->InsertBlankPage(FPageNo - 1);
    RelayoutPages();
    SetPageNo(FPageNo);
}

void TvrPreview::DeleteCurrentPage() {
    if (FRunning || !Pages()) return;
    Pages()->RemovePage(FPageNo - 1);
    // Only when the last page went does the one before it become current; a middle page's place
    // is taken by the page after it.
    if (FPageNo > PageCount()) FPageNo = PageCount();
    FWorkspace->PageNo = FThumbnails->PageNo = FPageNo;
    RelayoutPages();
    if (OnPageChanged) OnPageChanged(this, FPageNo);
}

// --- message panel -------------------------------------------------------------------------------

void TvrPreview::ShowMessagePanel(const String& Text) {
    // Centred across and a third of the way down: in a control of 860 by 675 the panel sits at
    // 300, 200.
    FMessagePanel->SetBounds((Width() - 260) / 2, (Height() - 75) / 3, 260, 75);
    FMessageLabel->SetCaption(Text);
    FMessagePanel->BringToFront();
    FMessagePanel->Show();
    // Painted at once, because the caller goes straight into long work that may not handle
    // messages.
    FMessagePanel->Repaint();
}

void TvrPreview::HideMessagePanel() {
    FMessagePanel->Hide();
    FCancelButton->Hide();
}
