// The designer window's workspace: the hand, zoom, edit-text and copy-format tools, the paste
// drag and the key handling around it.
#include "report/designer/vrDesgnWorkspaceTools.h"

#include "classes/MetaBuilder.h"
#include "gui/Forms.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrClassSubreport.h"
#include "report/vrDMPClass.h"

#include <algorithm>
#include <cmath>

// Adds the palette tools to the mouse handling of the base workspace. MouseDown starts a hand
// drag, opens the field list or passes the press to the base class; MouseMove scrolls or drags a
// guide; MouseUp runs the release routine of the current tool. Tool picks the branch, while Mode,
// MouseIsDown and RubberBand carry the gesture from press to release. Mouse positions and
// RubberBand are in pixels and objects are in units, so pixels are divided by Scale before the two
// meet.
ORV_META_IMPL(TvrGuideItem)
void TvrGuideItem::DeclareMeta(meta::Class<TvrGuideItem>&) {}

TvrGuideItem::TvrGuideItem(TCollection* Collection) : TCollectionItem(Collection) {}

ORV_META_IMPL(TvrVirtualGuides)
void TvrVirtualGuides::DeclareMeta(meta::Class<TvrVirtualGuides>&) {}

TvrVirtualGuides::TvrVirtualGuides() : TCollection(TvrGuideItem::StaticClassInfo()) {}

void TvrVirtualGuides::Add(const TvrFloatRect& rect) { static_cast<TvrGuideItem*>(TCollection::Add())->Rect = rect; }

ORV_META_IMPL(TDesignerWorkspace)
void TDesignerWorkspace::DeclareMeta(meta::Class<TDesignerWorkspace>&) {}

TDesignerWorkspace::TDesignerWorkspace(TvrDesignerHost* AOwner)
    : TvrDesignerWorkspace(AOwner), DesignerForm(AOwner), VirtualGuides(std::make_unique<TvrVirtualGuides>()),
      ObjectsSnapshot(std::make_unique<TvrObjectList>()) {}

TDesignerWorkspace::~TDesignerWorkspace() {
    // The notification is withdrawn before the delete, so the dying form does not call back into a
    // workspace that is itself being destroyed.
    if (FieldListForm) {
        FieldListForm->RemoveFreeNotification(this);
        delete FieldListForm;
    }
}

void TDesignerWorkspace::Notification(TComponent* AComponent, TOperation Operation) {
    TvrDesignerWorkspace::Notification(AComponent, Operation);
    // The form can be freed elsewhere. FieldListOpen must drop with it, or MouseMove would keep
    // skipping its hover checks.
    if (Operation == opRemove && AComponent == FieldListForm) {
        FieldListForm = nullptr;
        FieldList = nullptr;
        FieldListOpen = false;
    }
}

void TDesignerWorkspace::SetTool(Byte tool) { Tool = tool; }

void TDesignerWorkspace::SetShowGuides(bool flag) {
    ShowGuides = flag;
    Invalidate();
}

TStringList* TDesignerWorkspace::HGuides() const {
    auto* page = dynamic_cast<TvrReportPage*>(Page);
    return page ? page->HGuides() : nullptr;
}

TStringList* TDesignerWorkspace::VGuides() const {
    auto* page = dynamic_cast<TvrReportPage*>(Page);
    return page ? page->VGuides() : nullptr;
}

void TDesignerWorkspace::RefillSnapshot() { *ObjectsSnapshot = Objects ? *Objects : TvrObjectList(); }

TScrollingWinControl* TDesignerWorkspace::ScrollParent() const { return dynamic_cast<TScrollingWinControl*>(Parent()); }

void TDesignerWorkspace::SetInsertion(const meta::TClassInfo* objectClass, Extended width, Extended height,
                                      Word flags) {
    TvrDesignerWorkspace::SetInsertion(objectClass, width, height, flags);
    RefillSnapshot();
}

void TDesignerWorkspace::DeleteSelected() {
    // Dropped before the deletion because the memo may be among the selected objects, and
    // MouseDown reads its bounds.
    FieldListMemo = nullptr;
    // Noted before the base call, while the selected objects still exist.
    bool subreport = false;
    if (SelectedObjects)
        for (TvrComponent* o : *SelectedObjects)
            if (dynamic_cast<TvrSubreport*>(o)) subreport = true;
    TvrComponent* page = Page;
    TvrDesignerWorkspace::DeleteSelected();
    if (subreport && DesignerForm && page) {
        int index = 0;
        if (TvrReport* report = page->GetReport()) {
            const auto& pages = report->Children();
            // Taken after the deletion, so the index matches the page list as it now stands.
            index = static_cast<int>(std::find(pages.begin(), pages.end(), page) - pages.begin());
        }
        DesignerForm->ReloadPages(index);
    }
}

// --- press, move, release ------------------------------------------------------------------------------

void TDesignerWorkspace::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Locked) return;
    // The base class never sees this press, so nothing is selected or moved. LastX and LastY are
    // the anchor HandMove measures from.
    if (Tool == vtHand) {
        Mode = wmNone;
        MouseIsDown = true;
        LastX = X;
        LastY = Y;
        return;
    }
    if (Tool == vtZoom || Tool == vtEditText) {
        Mode = wmRubberBand;
        RubberBand = {Extended(X), Extended(Y), Extended(X), Extended(Y)};
    } else if (Tool == vtCopyFormat) {
        Mode = wmNone;
        return;
    }
    // The button is a 16-unit square in the memo's top right corner. With left 100, width 80 and
    // top 40 it covers x 164 to 180 and y 40 to 56; at Scale 2 a press at pixel (350, 90) is (175,
    // 45) and hits.
    if (InsertionState == 0 && FieldListMemo && DesignerForm && DesignerForm->DropFields) {
        const Extended x = X / Scale, y = Y / Scale;
        const Extended right = FieldListMemo->AbsLeft() + FieldListMemo->Width(), top = FieldListMemo->AbsTop();
        if (x >= right - 16 && x <= right && y >= top && y <= top + 16) {
            ShowFieldList();
            Mode = wmNone;
            MouseIsDown = false;
            return;
        }
    }
    // With the zoom tool other buttons stop here, but RubberBand already holds the pressed point,
    // which ZoomRelease needs to zoom out around it.
    if (!(Tool == vtZoom && Button != mbLeft)) TvrDesignerWorkspace::MouseDown(Button, Shift, X, Y);
    RefillSnapshot();
}

void TDesignerWorkspace::HandMove(int X, int Y) {
    TScrollingWinControl* box = ScrollParent();
    if (!box) return;
    TControlScrollBar* h = box->HorzScrollBar();
    TControlScrollBar* v = box->VertScrollBar();
    const int oldH = h->Position(), oldV = v->Position();
    h->SetPosition(oldH - (X - static_cast<int>(LastX)));
    v->SetPosition(oldV - (Y - static_cast<int>(LastY)));
    // Scrolling shifts the workspace under the mouse, so the anchor stays valid: with LastX 200, X
    // 190 and position 50 the bar goes to 60, and the same screen point reads 200 again. Only a
    // bar that did not move, as at its end, needs the anchor to follow the mouse.
    if (h->Position() == oldH) LastX = X;
    if (v->Position() == oldV) LastY = Y;
}

void TDesignerWorkspace::MouseMove(TShiftState Shift, int X, int Y) {
    if (Locked) {
        TvrDesignerWorkspace::MouseMove(Shift, X, Y);
        return;
    }
    const Extended x = X / Scale, y = Y / Scale;
    if (MouseIsDown && (Tool == vtHand || Mode == wmGuide)) {
        // The page follows the hand, or a guide the mouse: no object moves.
        TPanel::MouseMove(Shift, X, Y);
        if (Tool == vtHand) {
            SetCursor(crHand);
            HandMove(X, Y);
        } else
            GuideMove(Shift, x, y);
        return;
    }
    TvrDesignerWorkspace::MouseMove(Shift, X, Y);
    // Set after the base call, so the tool's cursor wins over one chosen there. The selection tool
    // keeps the base cursor.
    switch (Tool) {
    case vtHand:
        SetCursor(crHand);
        break;
    case vtZoom:
        SetCursor(crZoom);
        break;
    case vtEditText:
        SetCursor(crIBeam);
        break;
    case vtCopyFormat:
        SetCursor(crFormat);
        break;
    default:
        break;
    }
    if (!MouseIsDown && InsertionState == 0 && (Mode == wmNone || Mode == wmGuide) && !FieldListOpen) {
        GuideHover(x, y);
        // Mode is read again after GuideHover: in wmGuide the field button is not looked for.
        if (Mode == wmNone) FieldButtonHover(x, y);
    }
}

void TDesignerWorkspace::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Locked) {
        TvrDesignerWorkspace::MouseUp(Button, Shift, X, Y);
        return;
    }
    PasteDragging = false;
    ObjectsSnapshot->clear();
    if (Tool == vtZoom) {
        ZoomRelease(Button, X, Y);
    } else if (Tool == vtEditText && MouseIsDown) {
        // EditTextRelease ends the gesture itself, so the base class does not get this release.
        if (EditTextRelease()) return;
    } else if (Tool == vtCopyFormat) {
        CopyFormatRelease(X, Y);
    }
    if (Mode == wmGuide) GuideRelease();
    TvrDesignerWorkspace::MouseUp(Button, Shift, X, Y);
}

void TDesignerWorkspace::DoContextPopup(TPoint MousePos, bool& Handled) {
    if (Tool == vtZoom) {
        Handled = true;
        return;
    }
    TvrDesignerWorkspace::DoContextPopup(MousePos, Handled);
}

void TDesignerWorkspace::DblClick() {
    if (Tool == vtSelect) TvrDesignerWorkspace::DblClick();
}

void TDesignerWorkspace::KeyDown(Word& Key, TShiftState Shift) {
    // Escape cancels a paste: MouseUp ends the drag and clears PasteDragging, then the base class
    // receives Delete instead of Escape.
    if (Key == VK_ESCAPE && PasteDragging) {
        Key = VK_DELETE;
        MouseUp(mbLeft, TShiftState(), 0, 0);
    }
    TvrDesignerWorkspace::KeyDown(Key, Shift);
}

void TDesignerWorkspace::StartPasteDrag() {
    // Imitates a press 20 pixels inside the selection's top left corner: with Left 50 and Scale
    // 1.5, x is 75 + 20 = 95. The base MouseDown is called directly, so the current tool has no
    // say, and the snapshot must be refilled here.
    Mode = wmMove;
    TvrFloatRect r;
    GetSelectionBounds(r);
    const int x = static_cast<int>(std::nearbyint(r.Left * Scale)) + 20;
    const int y = static_cast<int>(std::nearbyint(r.Top * Scale)) + 20;
    TvrDesignerWorkspace::MouseDown(mbLeft, TShiftState(), x, y);
    RefillSnapshot();
    PasteDragging = true;
}

// --- tools ------------------------------------------------------------------------------------------------

namespace {

TvrFloatRect Normalized(TvrFloatRect r) {
    // A drag to the left or upwards leaves the edges reversed; sizes taken from them would be
    // negative.
    if (r.Right < r.Left) std::swap(r.Left, r.Right);
    if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
    return r;
}

// Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int RoundPx(Extended v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

void TDesignerWorkspace::ZoomRelease(TMouseButton button, int X, int Y) {
    (void)X, (void)Y;
    Mode = wmNone;
    if (FRubberShown) DrawRubberBand();
    RubberBand = Normalized(RubberBand);
    TScrollingWinControl* box = ScrollParent();
    if (!DesignerForm) return;
    const Extended old = Scale;
    const TRect client = box ? box->ClientRect() : ClientRect();
    const Extended w = client.Width(), h = client.Height();
    auto* page = dynamic_cast<TvrReportPage*>(Page);
    // Margins in units, added to band positions when scrolling because those positions do not
    // include them.
    const Extended marginX = page ? page->LeftMargin * fr01cm : 0, marginY = page ? page->TopMargin * fr01cm : 0;
    const Extended bw = RubberBand.Right - RubberBand.Left, bh = RubberBand.Bottom - RubberBand.Top;
    if (bw > 5 && bh > 5) {
        const Extended cw = w - 16, ch = h - 16;
        // The tighter side decides, so the whole band fits. For an 816 by 616 client area and a
        // 200 by 100 band at scale 1, 200/800 exceeds 100/600, giving 800/200 = 4; the height
        // becomes 400 of 600.
        const Extended scale = bw / cw >= bh / ch ? cw / bw * old : ch / bh * old;
        DesignerForm->SetScale(scale);
        // Read back rather than assumed, so the scroll positions fit the scale actually in force.
        const Extended now = DesignerForm->Scale();
        if (box) {
            box->HorzScrollBar()->SetPosition(RoundPx((RubberBand.Left / old + marginX) * now));
            box->VertScrollBar()->SetPosition(RoundPx((RubberBand.Top / old + marginY) * now));
        }
        return;
    }
    // A small band counts as a click. The left button steps 0.5, 0.75, 1, 2, 3; other buttons step
    // 3, 2, 1, 0.75, 0.5, 0.25. At 0.4 or below zooming out changes nothing and the view stays
    // put.
    Extended scale = old;
    if (button == mbLeft)
        scale = old >= 1 ? old + 1 : old + 0.25;
    else if (old >= 2)
        scale = old - 1;
    else if (old > 0.4)
        scale = old - 0.25;
    if (scale == old) return;
    DesignerForm->SetScale(scale);
    const Extended now = DesignerForm->Scale();
    if (box) {
        // Half the visible size is subtracted to centre the clicked point: Left 300 at scale 1
        // with margin 40 becomes 680 at scale 2, and a width of 800 gives position 280.
        box->HorzScrollBar()->SetPosition(RoundPx((RubberBand.Left / old + marginX) * now - w * 0.5));
        box->VertScrollBar()->SetPosition(RoundPx((RubberBand.Top / old + marginY) * now - h * 0.5));
    }
}

bool TDesignerWorkspace::EditTextRelease() {
    Mode = wmNone;
    MouseIsDown = false;
    if (FRubberShown) DrawRubberBand();
    RubberBand = Normalized(RubberBand);
    if (InplaceMemo->IsOpen()) InplaceMemo->Close();
    MemoUnderMouse = nullptr;
    Extended l = RubberBand.Left, t = RubberBand.Top, r = RubberBand.Right, b = RubberBand.Bottom;
    // At least 5 pixels each way draws a new text object; anything smaller is a click on an
    // existing one.
    if (r - l >= 5 && b - t >= 5) {
        // Edges snap in pixels, before the division by Scale. With GridX 8, 21 and 50 become 16
        // and 48, a width of 32.
        if (GridAlign) {
            l = std::trunc(l / GridX) * GridX;
            r = std::trunc(r / GridX) * GridX;
            t = std::trunc(t / GridY) * GridY;
            b = std::trunc(b / GridY) * GridY;
        }
        Insertion.ObjectClass =
            IsDotMatrixPage() ? &TvrDMPMemoView::StaticClassInfo() : &TvrMemoView::StaticClassInfo();
        Insertion.Left = l / Scale;
        Insertion.Top = t / Scale;
        Insertion.Width = (r - l) / Scale;
        Insertion.Height = (b - t) / Scale;
        Insertion.Flags = 0;
        if (OnInsertRequest) OnInsertRequest(this);
        AdjustBands(true);
        // The insert request returns nothing, so the new object is found as the first selected
        // one. If that is not a text object, no editor opens.
        if (SelectedObjects && !SelectedObjects->empty())
            MemoUnderMouse = dynamic_cast<TvrCustomMemoView*>(SelectedObjects->front());
    } else if (Objects) {
        const TvrFloatRect u{l / Scale, t / Scale, r / Scale, b / Scale};
        // There is no break, so of several touching objects the last in the list wins, as in
        // CopyFormatRelease.
        for (TvrComponent* o : *Objects)
            if (auto* memo = dynamic_cast<TvrCustomMemoView*>(o); memo && Touches(memo, u)) MemoUnderMouse = memo;
    }
    if (MemoUnderMouse) {
        TvrCustomMemoView* memo = MemoUnderMouse;
        SelectOnly(memo);
        SelectionChanged();
        OpenInplaceEditor(memo);
    }
    return true;
}

void TDesignerWorkspace::CopyFormatRelease(int X, int Y) {
    RubberBand = {Extended(X), Extended(Y), Extended(X + 1), Extended(Y + 1)};
    if (!Objects || !SelectedObjects || SelectedObjects->empty()) return;
    // Only a text object has a format to hand on.
    auto* from = dynamic_cast<TvrCustomMemoView*>(SelectedObjects->front());
    if (!from) return;
    const TvrFloatRect u{X / Scale, Y / Scale, (X + 1) / Scale, (Y + 1) / Scale};
    // Searched from the end of the list, and only the first match is changed. The source and
    // objects that forbid modification are passed over, so one earlier in the list can still
    // match.
    for (auto it = Objects->rbegin(); it != Objects->rend(); ++it) {
        auto* to = dynamic_cast<TvrMemoView*>(*it);
        if (!to || to == from || to->Restrictions.Contains(rfDontModify) || !Touches(to, u)) continue;
        to->SetColor(from->Color());
        to->SetFont(from->Font());
        to->SetFrame(from->Frame());
        to->SetBrushStyle(from->BrushStyle());
        to->SetHAlign(from->HAlign());
        to->SetVAlign(from->VAlign());
        // Not a selected object: the undo snapshot learns of it here.
        to->Touch();
        ModifyPending = true;
        break;
    }
}
