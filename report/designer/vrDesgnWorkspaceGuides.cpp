// The designer window's workspace: page guides, alignment lines and guide snapping, drops from
// the rulers and the data tree, and the field drop-down of bound text objects.
#include "report/designer/vrDesgnWorkspaceTools.h"

#include "gui/ImgList.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrDMPClass.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/Format.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest whole pixel; under the default rounding mode a tie goes to the even
// number, so 2.5 becomes 2 and 3.5 becomes 4.
int GuidePx(Extended v) { return static_cast<int>(std::nearbyint(v)); }

// Guides are kept as text in the page's string lists, in unscaled page units. Each use parses the
// entry again, and GuideMove and DragDrop write it with FloatToStr. Multiply by Scale before
// drawing.
Extended GuideValue(TStringList* list, int index) { return StrToFloatLoose((*list)[index]); }

// The data set of a text object's data band that has fields, nullptr otherwise.
TvrDataSet* BandDataSetWithFields(TvrComponent* memo) {
    // Each call builds the field list afresh, so callers should do cheaper tests first, as
    // FieldButtonHover does with the mouse position.
    auto* band = dynamic_cast<TvrDataBand*>(memo->Parent());
    if (!band || !band->DataSet()) return nullptr;
    TStringList fields;
    band->DataSet()->GetFieldList(fields);
    return fields.Count() > 0 ? band->DataSet() : nullptr;
}

// The width of a text dropped at (left, top) of the page: the width asked for, but not past the
// right edge of the horizontal band the drop lands in (nor of the page's area without one).
Extended WidthWithinBand(TvrComponent* page, Extended left, Extended top, Extended width) {
    // The value -1 marks that no band was hit. The band test includes the top edge and excludes
    // the bottom one: a band at 100 with height 50 takes a drop at 100 but leaves one at 150 to
    // the band that starts there.
    Extended right = -1;
    for (TvrComponent* c : page->Children())
        if (auto* band = dynamic_cast<TvrBand*>(c);
            band && !band->Vertical && top >= band->Top() && top < band->Top() + band->Height())
            right = band->Left() + band->Width();
    if (right < 0)
        if (auto* reportPage = dynamic_cast<TvrReportPage*>(page)) right = reportPage->Width();
    // A drop at or beyond the right edge leaves no room to fit into, so the width stays as asked
    // rather than turning zero or negative. With the edge at 700, a width of 100 dropped at 650
    // becomes 50, while one dropped at 720 stays 100.
    if (right <= left) return width;
    return std::min(width, right - left);
}

} // namespace

// --- painting ------------------------------------------------------------------------------------------

void TDesignerWorkspace::DrawObjects() {
    // The painting order decides what covers what: column lines and page guides go down before the
    // inherited objects and lie beneath them, while the field button, alignment lines and ruler
    // line come afterwards and stay on top.
    TCanvas* c = DrawCanvas;
    auto* page = dynamic_cast<TvrReportPage*>(Page);
    if (c && page) {
        c->Pen()->SetMode(pmCopy);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetWidth(1);
        if (page->Columns() > 1) {
            c->Pen()->SetColor(clSilver);
            TStringList* positions = page->ColumnPositions();
            for (int i = 0; i < positions->Count(); ++i) {
                // Column positions need the fr01cm factor to become page units, unlike the guides
                // below, which are multiplied by Scale alone. A column at 0 gets no line.
                const int x = GuidePx(StrToFloatLoose((*positions)[i]) * fr01cm * Scale);
                if (x == 0) continue;
                c->MoveTo(x, 0);
                c->LineTo(x, Height());
            }
        }
        if (ShowGuides) {
            c->Pen()->SetColor(vrGuideColor);
            for (int i = 0; i < page->HGuides()->Count(); ++i) {
                const int y = GuidePx(GuideValue(page->HGuides(), i) * Scale);
                c->MoveTo(0, y);
                c->LineTo(Width(), y);
            }
            for (int i = 0; i < page->VGuides()->Count(); ++i) {
                const int x = GuidePx(GuideValue(page->VGuides(), i) * Scale);
                c->MoveTo(x, 0);
                c->LineTo(x, Height());
            }
        }
    }
    TvrDesignerWorkspace::DrawObjects();
    // Without a canvas the collected alignment lines are still dropped, so that they don't pile up
    // until a later paint.
    if (!c) {
        VirtualGuides->Clear();
        return;
    }
    if (FieldListMemo && DesignerForm && DesignerForm->DropFields) {
        // The button is a 16 pixel square whose right edge meets the object's right edge, 2 pixels
        // below its top. At scale 1 an object at 100 with width 80 gets a button from 164 to 180.
        // The size stays the same at any zoom.
        const int x = GuidePx((FieldListMemo->AbsLeft() + FieldListMemo->Width()) * Scale) - 16;
        const int y = GuidePx(FieldListMemo->AbsTop() * Scale) + 2;
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(Rect(x, y, x + 16, y + 16));
        c->Pen()->SetColor(clBtnHighlight);
        // Light left and top edges with dark right and bottom ones make the button look raised.
        c->MoveTo(x, y + 15);
        c->LineTo(x, y);
        c->LineTo(x + 15, y);
        c->Pen()->SetColor(clBtnShadow);
        c->LineTo(x + 15, y + 15);
        c->LineTo(x, y + 15);
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetColor(clBlack);
        const TPoint triangle[] = {{x + 4, y + 6}, {x + 7, y + 9}, {x + 10, y + 6}};
        c->Polygon(triangle, 3);
    }
    // Alignment lines make sense only during a drag or an insertion; in other states the list is
    // emptied below without being drawn.
    if (VirtualGuides->Count() > 0 && (MouseIsDown || Mode == wmInsert || Mode == wmInsertLine)) {
        c->Pen()->SetMode(pmCopy);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetColor(vrGuideColor);
        for (int i = 0; i < VirtualGuides->Count(); ++i) {
            const TvrFloatRect& r = VirtualGuides->Items(i)->Rect;
            c->MoveTo(GuidePx(r.Left * Scale), GuidePx(r.Top * Scale));
            c->LineTo(GuidePx(r.Right * Scale), GuidePx(r.Bottom * Scale));
        }
    }
    // The lines live for one paint. AdjustDelta fills the list again on its next call.
    VirtualGuides->Clear();
    // FRulerLine is already in client pixels, so Scale isn't applied here. DragOver sets it, and
    // -1 means that no ruler is being dragged.
    if (FRulerLine >= 0) {
        c->Pen()->SetColor(clBlack);
        if (FRulerLineVertical) {
            c->MoveTo(FRulerLine, 0);
            c->LineTo(FRulerLine, Height());
        } else {
            c->MoveTo(0, FRulerLine);
            c->LineTo(Width(), FRulerLine);
        }
    }
}

// --- snapping and alignment lines ----------------------------------------------------------------------

void TDesignerWorkspace::SnapEdge(Extended p, Extended& d, bool vertical) const {
    // Here p is where an edge stands and d the movement planned for it. If p + d comes closer than
    // 6 page units to a guide, d is replaced so that the edge lands exactly on it: with p 100, d
    // 17 and a guide at 120, d becomes 20. The first match in list order wins, even if a later
    // guide is closer. At a distance of exactly 6 nothing snaps.
    TStringList* list = vertical ? VGuides() : HGuides();
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        const Extended g = GuideValue(list, i);
        if (std::fabs(p + d - g) < 6) {
            d = g - p;
            return;
        }
    }
}

// Adds a line for each object with a side at the given edge, drawn from that object to the moving
// one, whose position is ox and oy. The tolerance of 0.001 only absorbs rounding, so objects have
// to line up exactly. Pass nullptr as the moving object during an insertion, when there is none to
// leave out. ObjectsSnapshot must be set before the call.
void TDesignerWorkspace::AddLines(TvrComponent* moving, Extended edge, bool vertical, Extended ox, Extended oy) {
    for (TvrComponent* o : *ObjectsSnapshot) {
        if (o == moving || !dynamic_cast<TvrReportComponent*>(o)) continue;
        if (vertical) {
            const Extended l = o->AbsLeft(), r = l + o->Width();
            if (std::fabs(edge - l) < 0.001 || std::fabs(edge - r) < 0.001)
                VirtualGuides->Add({edge, o->AbsTop(), edge, oy});
        } else {
            const Extended t = o->AbsTop(), b = t + o->Height();
            if (std::fabs(edge - t) < 0.001 || std::fabs(edge - b) < 0.001)
                VirtualGuides->Add({o->AbsLeft(), edge, ox, edge});
        }
    }
}

void TDesignerWorkspace::AdjustDelta(Extended& dx, Extended& dy, bool& skip) {
    // The inherited adjustment runs first, so a guide that is close enough has the last word on
    // the deltas.
    TvrDesignerWorkspace::AdjustDelta(dx, dy, skip);
    if (!ShowGuides) return;
    // The list is rebuilt for the current mouse position; without this, lines of earlier positions
    // would remain if several moves came between two paints.
    VirtualGuides->Clear();
    const bool insertion = Mode == wmInsert || Mode == wmInsertLine;
    // Only the bottom edge of the band moves in this mode, so only dy can snap.
    if (MouseIsDown && Mode == wmBandEdge && SizedBand) {
        SnapEdge(SizedBand->Top() + SizedBand->Height(), dy, false);
    } else if (insertion) {
        TvrInsertion& ins = Insertion;
        SnapEdge(ins.Left, dx, true);
        SnapEdge(ins.Top, dy, false);
        AddLines(nullptr, ins.Left + dx, true, ins.Left + dx, ins.Top + dy);
        AddLines(nullptr, ins.Top + dy, false, ins.Left + dx, ins.Top + dy);
        // Until the button goes down the whole rectangle floats, so its right and bottom edges may
        // snap too. They come later and override the first snap: with Left 100, Width 50 and dx 0,
        // a guide at 102 gives dx 2, then one at 155 changes it to 5.
        if (!MouseIsDown) {
            SnapEdge(ins.Left + ins.Width, dx, true);
            SnapEdge(ins.Top + ins.Height, dy, false);
            AddLines(nullptr, ins.Left + ins.Width + dx, true, ins.Left + dx, ins.Top + dy);
            AddLines(nullptr, ins.Top + ins.Height + dy, false, ins.Left + dx, ins.Top + dy);
        }
    } else if (MouseIsDown && Mode == wmMove && SelectedObjects) {
        // All selected objects share one dx and dy, which keeps their spacing: a snap found for
        // one object moves the whole selection, and each later object starts from the deltas left
        // by the earlier ones.
        for (TvrComponent* o : *SelectedObjects) {
            if (o == Page || !dynamic_cast<TvrReportComponent*>(o)) continue;
            SnapEdge(o->Left(), dx, true);
            AddLines(o, o->AbsLeft() + dx, true, o->AbsLeft() + dx, o->AbsTop() + dy);
            AddLines(o, o->AbsTop() + dy, false, o->AbsLeft() + dx, o->AbsTop() + dy);
            SnapEdge(o->AbsTop(), dy, false);
            SnapEdge(o->Top(), dy, false);
            SnapEdge(o->Left() + o->Width(), dx, true);
            AddLines(o, o->AbsLeft() + o->Width() + dx, true, o->AbsLeft() + dx, o->AbsTop() + dy);
            AddLines(o, o->AbsTop() + o->Height() + dy, false, o->AbsLeft() + dx, o->AbsTop() + dy);
            SnapEdge(o->AbsTop() + o->Height(), dy, false);
        }
    } else if (MouseIsDown && Mode == wmResize && SelectedCount() == 1) {
        // The tests below define the handle numbers: 1 is top left, 2 bottom right, 3 top right, 4
        // bottom left, 5 right, 6 left, 7 top and 8 bottom. A corner passes two of the tests, a
        // side only one, so an edge that isn't being dragged neither snaps nor gets a line.
        TvrComponent* o = SelectedObjects->front();
        const Byte h = ResizeHandle;
        const Extended l = o->AbsLeft(), t = o->AbsTop(), r = l + o->Width(), b = t + o->Height();
        if (h == 1 || h == 4 || h == 6) {
            SnapEdge(l, dx, true);
            AddLines(o, l + dx, true, l + dx, t);
        }
        if (h == 1 || h == 3 || h == 7) {
            SnapEdge(t, dy, false);
            AddLines(o, t + dy, false, l, t + dy);
        }
        if (h == 2 || h == 3 || h == 5) {
            SnapEdge(r, dx, true);
            AddLines(o, r + dx, true, r + dx, t);
        }
        if (h == 2 || h == 4 || h == 8) {
            SnapEdge(b, dy, false);
            AddLines(o, b + dy, false, l, b + dy);
        }
    }
}

// --- page guides ----------------------------------------------------------------------------------------

void TDesignerWorkspace::GuideHover(Extended x, Extended y) {
    // With guides hidden or on another kind of page, a guide mode left from an earlier hover has
    // to end, or a click would still grab the guide.
    if (!IsReportPage() || !ShowGuides) {
        if (Mode == wmGuide) Mode = wmNone;
        return;
    }
    // The state is worked out anew on each hover, so moving off a guide ends the mode. Other modes
    // are kept unless a guide is hit below.
    if (Mode == wmGuide) Mode = wmNone;
    TStringList* h = HGuides();
    // A guide is hit within 5 page units, inclusive. The loops don't stop at a hit, so the last
    // matching guide wins, and where two guides cross the vertical one is taken because its list
    // is searched second. GuideIndex and FGuideVertical then tell GuideMove and GuideRelease which
    // entry to work on.
    for (int i = 0; i < h->Count(); ++i)
        if (std::fabs(GuideValue(h, i) - y) <= 5) {
            Mode = wmGuide;
            SetCursor(crVSplit);
            GuideIndex = i;
            FGuideVertical = false;
        }
    TStringList* v = VGuides();
    for (int i = 0; i < v->Count(); ++i)
        if (std::fabs(GuideValue(v, i) - x) <= 5) {
            Mode = wmGuide;
            SetCursor(crHSplit);
            GuideIndex = i;
            FGuideVertical = true;
        }
}

void TDesignerWorkspace::GuideMove(TShiftState shift, Extended x, Extended y) {
    TStringList* list = FGuideVertical ? VGuides() : HGuides();
    // The index is checked again because it comes from an earlier hover and the list may be
    // shorter by now.
    if (!list || GuideIndex < 0 || GuideIndex >= list->Count()) return;
    Extended step = FGuideVertical ? x - LastX : y - LastY;
    const Extended grid = FGuideVertical ? GridX : GridY;
    bool skip = false;
    // Alt reverses the grid setting for the moment: it frees the guide when alignment is on and
    // aligns it when alignment is off.
    if (GridAlign != shift.Contains(ssAlt)) {
        if (std::fabs(step) < grid)
            skip = true;
        else
            step = std::trunc(step / grid) * grid;
    }
    if (step == 0) skip = true;
    Extended value = GuideValue(list, GuideIndex);
    if (!skip) {
        ModifyPending = true;
        // The last position advances only by the step really applied, so small mouse moves add up
        // instead of getting lost. With a grid of 4 and LastX at 100, a move to 103 does nothing;
        // a move to 106 shifts the guide by 4 and sets LastX to 104, keeping 2 for the next move.
        value = vrRound8(value + step);
        if (FGuideVertical)
            LastX += step;
        else
            LastY += step;
    }
    list->SetStrings(GuideIndex, FloatToStr(value));
    Invalidate();
}

void TDesignerWorkspace::GuideRelease() {
    TStringList* list = FGuideVertical ? VGuides() : HGuides();
    if (list && GuideIndex >= 0 && GuideIndex < list->Count()) {
        const Extended value = GuideValue(list, GuideIndex);
        // Dragging a guide to the edge of the workspace removes it. The size is in pixels and is
        // divided by Scale to match the guide: a width of 1000 at scale 2 gives a limit of 497, so
        // a guide at 498 is deleted and one at 497 stays.
        const Extended limit = (FGuideVertical ? Width() : Height()) / Scale - 3;
        if (value < 3 || value > limit) {
            list->Delete(GuideIndex);
            ModifyPending = true;
        }
    }
    // With no index, further calls of GuideMove do nothing until GuideHover finds a guide again.
    GuideIndex = -1;
    Invalidate();
}

// --- field drop-down -------------------------------------------------------------------------------------

void TDesignerWorkspace::FieldButtonHover(Extended x, Extended y) {
    // Searches from the end of Objects, so where text objects overlap the later one gets the
    // button. A strip of 4 units at the right of each object doesn't count. The workspace is
    // repainted only when the object changes, not on each mouse move.
    TvrMemoView* found = nullptr;
    if (Objects)
        for (auto it = Objects->rbegin(); it != Objects->rend() && !found; ++it) {
            auto* memo = dynamic_cast<TvrMemoView*>(*it);
            if (!memo) continue;
            const Extended l = memo->AbsLeft(), t = memo->AbsTop();
            if (x >= l && x <= l + memo->Width() - 4 && y >= t && y <= t + memo->Height() &&
                BandDataSetWithFields(memo))
                found = memo;
        }
    if (found != FieldListMemo) {
        FieldListMemo = found;
        Invalidate();
    }
}

void TDesignerWorkspace::ShowFieldList() {
    if (!FieldListMemo) return;
    TvrDataSet* dataSet = BandDataSetWithFields(FieldListMemo);
    if (!dataSet) return;
    // An earlier drop-down is destroyed before a new one is made. The list box is owned by the
    // window and goes with it, and FreeNotification makes the window report its destruction to the
    // workspace, which holds a pointer to it.
    if (FieldListForm) delete FieldListForm;
    FieldListForm = new TvrPopupForm(this);
    FieldListForm->FreeNotification(this);
    FieldList = new TListBox(FieldListForm);
    FieldList->SetParent(FieldListForm);
    FieldList->SetAlign(alClient);
    FieldList->SetStyle(lbOwnerDrawFixed);
    FieldList->SetItemHeight(16);
    dataSet->GetFieldList(*FieldList->Items());
    // If the object's current field isn't in the list, IndexOf gives -1 and no row is selected.
    FieldList->SetItemIndex(FieldList->Items()->IndexOf(FieldListMemo->DataField));
    TListBox* list = FieldList;
    FieldList->OnDrawItem = [list](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        TCanvas* c = list->Canvas();
        c->FillRect(rect);
        GetResources().GetDesignerImages()->Draw(c, rect.Left, rect.Top, 54);
        c->TextOut(rect.Left + 20, rect.Top + 1, (*list->Items())[index]);
    };
    FieldList->OnClick = [this](TObject*) {
        if (FieldList) FieldChosen(FieldList->ItemIndex());
    };
    // The window is 140 pixels wide and ends at the object's right edge, but doesn't start left of
    // the workspace: a right edge at 100 would give -40 and becomes 0. The 18 pixels below the
    // object's top are the button's offset of 2 plus its height of 16.
    int left = GuidePx((FieldListMemo->AbsLeft() + FieldListMemo->Width()) * Scale) - 140;
    if (left < 0) left = 0;
    const TPoint p = ClientToScreen(Point(left, GuidePx(FieldListMemo->AbsTop() * Scale) + 18));
    FieldListForm->SetBounds(p.X, p.Y, 140, 162);
    FieldListOpen = true;
    FieldListForm->Show();
}

void TDesignerWorkspace::FieldChosen(int index) {
    // The index is -1 when the list has no selected row. The data set is looked up again below
    // rather than remembered from the time the list was opened.
    if (!FieldListMemo || !FieldList || index < 0 || index >= FieldList->Items()->Count()) return;
    TvrDataSet* dataSet = BandDataSetWithFields(FieldListMemo);
    if (!dataSet) return;
    FieldListMemo->SetDataSet(dataSet);
    // The field name is read before the window closes, because the list box that holds it belongs
    // to that window.
    FieldListMemo->DataField = (*FieldList->Items())[index];
    FieldListMemo->Touch();
    // Closing frees the window a moment later, which clears FieldListOpen.
    if (FieldListForm) FieldListForm->Close();
    ModifyPending = true;
    NotifyModified();
    Invalidate();
}

// --- drag and drop -----------------------------------------------------------------------------------------

String TDesignerWorkspace::DropName(const String& insertionText) {
    // Keeps only ASCII letters, digits and underscores, so the quotes, dots and brackets of a data
    // field text drop out.
    String name;
    for (size_t i = 0; i < insertionText.size(); ++i) {
        const char ch = insertionText[i];
        const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
        const bool digit = ch >= '0' && ch <= '9';
        if (letter || (digit && i > 0)) name += ch;
    }
    // If less than two thirds of the text survives, the rest would be a poor name and Memo is
    // used. The text <Orders."Id"> has 13 characters and needs 8; OrdersId has exactly 8 and is
    // kept. Division is whole, so 26 / 3 counts as 8. A digit can still come first when the
    // character before it was dropped, hence the last test.
    const size_t length = insertionText.size();
    // A name must not begin with a digit either.
    if (name.size() < length * 2 / 3 || name.empty() || (name[0] >= '0' && name[0] <= '9')) return "Memo";
    return name;
}

bool TDesignerWorkspace::IsRuler(TObject* source) const {
    // Rulers of another designer window are refused; only those owned by or placed on this one
    // count.
    auto* ruler = dynamic_cast<TvrRuler*>(source);
    return ruler && DesignerForm && (ruler->Owner() == DesignerForm || ruler->GetParentForm() == DesignerForm);
}

bool TDesignerWorkspace::IsDataTree(TObject* source) const {
    // A true result implies that DataTree is not null, which DragOver and DragDrop rely on when
    // they use the tree after this test.
    TvrDataTreeSource* tree = DesignerForm ? DesignerForm->DataTree() : nullptr;
    return tree && source && source == tree->TreeView();
}

void TDesignerWorkspace::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (State == dsDragLeave) {
        FRulerLine = -1;
        // State 2 marks an insertion that a drag began, so leaving the workspace cancels only that
        // kind.
        if (InsertionState == 2) SetInsertion(nullptr, 0, 0, 0);
        Invalidate();
        return;
    }
    TvrDataTreeSource* tree = DesignerForm ? DesignerForm->DataTree() : nullptr;
    const bool ruler = IsRuler(Source) && ShowGuides;
    const bool fromTree =
        IsDataTree(Source) && !tree->InsertionText().empty() && IsAllowed(drDontInsertObject);
    if (!(ruler || fromTree) || !IsReportPage()) return;
    Accept = true;
    InsertionState = 2;
    if (ruler) {
        auto* r = static_cast<TvrRuler*>(Source);
        FRulerLineVertical = r->IsVertical();
        int p = FRulerLineVertical ? X : Y;
        // Here the grid is applied in pixels, since the line is drawn unscaled. With a grid of 4
        // at scale 1.5 the step is 6 pixels, and a mouse at 20 puts the line at 18.
        if (GridAlign) {
            const Extended step = (FRulerLineVertical ? GridX : GridY) * Scale;
            p = GuidePx(std::trunc(p / step) * step);
        }
        FRulerLine = p;
        Invalidate();
        MouseMove(TShiftState(), X, Y);
        return;
    }
    // The insertion is set up once and kept for the following drag events; these only move it.
    if (!Insertion.ObjectClass || Mode != wmInsert) {
        if (tree->InsFieldCB() || tree->InsCaptionCB() || !tree->DataTabActive()) {
            const String text = tree->InsertionText();
            Integer chars = 10;
            if (TvrReport* report = Page ? Page->GetReport() : nullptr; report && text.size() >= 2) {
                TvrDataSet* dataSet = nullptr;
                String field;
                try {
                    // The first and last characters are the enclosing brackets and are cut off
                    // before the lookup. If the lookup raises an exception, the width falls back
                    // to 10 characters.
                    report->GetDatasetAndField(text.substr(1, text.size() - 2), dataSet, field);
                    if (dataSet && !field.empty()) chars = dataSet->DisplayWidth(field);
                } catch (const Exception&) {
                    chars = 10;
                }
            }
            chars = std::min<Integer>(chars, 50);
            // Takes 8 units for a character, at most 50 characters, rounded to whole grid steps:
            // 13 characters are 104 units, which on a grid of 10 becomes 100.
            const Extended width = std::nearbyint(chars * 8 / GridX) * GridX;
            SetInsertion(&TvrMemoView::StaticClassInfo(), width, DesignerForm->DefaultObjectHeight(), 0);
            InsertionState = 2;
        }
    }
    if (Insertion.ObjectClass) MouseMove(TShiftState(), X - 8, Y - 8);
}

TvrCustomMemoView* TDesignerWorkspace::NewDropMemo(const String& insertionText) {
    // The new object belongs to the page at once, but isn't in Objects until DragDrop places it. A
    // caller that doesn't want it has to delete it.
    TvrCustomMemoView* memo = IsDotMatrixPage() ? static_cast<TvrCustomMemoView*>(new TvrDMPMemoView(Page))
                                                : static_cast<TvrCustomMemoView*>(new TvrMemoView(Page));
    const String name = DropName(insertionText);
    TvrReport* report = Page->GetReport();
    // A name already in the report serves as a prefix for a unique one, so dropping the same field
    // twice works: the first object gets the plain name and the second a name derived from it.
    if (name == "Memo" || (report && report->FindObject(name))) {
        memo->NamePrefix = name;
        memo->CreateUniqueName();
    } else
        memo->SetName(name);
    memo->InDesigner = true;
    return memo;
}

void TDesignerWorkspace::DragDrop(TObject* Source, int X, int Y) {
    FRulerLine = -1;
    TvrDataTreeSource* tree = DesignerForm ? DesignerForm->DataTree() : nullptr;
    if (IsRuler(Source) && IsReportPage()) {
        auto* r = static_cast<TvrRuler*>(Source);
        const bool vertical = r->IsVertical();
        // The mouse position is turned into page units first and then cut down to the grid, as
        // guides are stored unscaled. With a grid of 4 at scale 1.5, a drop at 20 gives 13.33 and
        // a guide at 12.
        Extended p = (vertical ? X : Y) / Scale;
        if (GridAlign) {
            const Extended grid = vertical ? GridX : GridY;
            p = std::trunc(p / grid) * grid;
        }
        (vertical ? VGuides() : HGuides())->Add(FloatToStr(vrRound8(p)));
        InsertionState = 0;
    } else if (IsDataTree(Source) && (tree->InsFieldCB() || tree->InsCaptionCB() || !tree->DataTabActive())) {
        const String text = tree->InsertionText();
        TvrReport* report = Page->GetReport();
        if (SelectedObjects) SelectedObjects->clear();
        TvrComponent* last = nullptr;
        // Worked out once, before Insertion.Top changes, so that a field and its caption get the
        // same width.
        const Extended width = WidthWithinBand(Page, Insertion.Left, Insertion.Top, Insertion.Width);
        auto place = [&](TvrCustomMemoView* memo) {
            memo->SetBounds(vrRound8(Insertion.Left), vrRound8(Insertion.Top), vrRound8(width),
                            vrRound8(Insertion.Height));
            DesignerForm->SampleFormat()->ApplyTo(memo);
            if (Objects) Objects->push_back(memo);
            if (SelectedObjects) SelectedObjects->push_back(memo);
            last = memo;
        };
        TvrCustomMemoView* memo = NewDropMemo(text);
        // When only the caption is wanted, the field object is discarded before it is placed, so
        // it enters neither Objects nor the selection.
        if (tree->DataTabActive() && !tree->InsFieldCB()) {
            delete memo;
        } else {
            TvrDataSet* dataSet = nullptr;
            String field;
            if (report && text.size() >= 2) report->GetDatasetAndField(text.substr(1, text.size() - 2), dataSet, field);
            if (dataSet && !field.empty()) {
                memo->SetDataSet(dataSet);
                memo->DataField = field;
            } else {
                // A text that doesn't resolve to a field is shown as an expression in square
                // brackets, replacing angle brackets if it has them: both <Date> and Date become
                // [Date].
                const String inner = !text.empty() && text[0] == '<' ? text.substr(1, text.size() - 2) : text;
                memo->SetLayoutText("[" + inner + "]");
            }
            place(memo);
            // Moves the position up by one height, so a caption that follows stands directly above
            // its field: with Top 100 and Height 20 it goes to 80.
            Insertion.Top -= Insertion.Height;
        }
        if (tree->DataTabActive() && tree->InsCaptionCB()) {
            TvrCustomMemoView* caption = NewDropMemo(text);
            TvrDataSet* dataSet = nullptr;
            String field;
            if (report && text.size() >= 2) report->GetDatasetAndField(text.substr(1, text.size() - 2), dataSet, field);
            caption->SetLayoutText(field);
            place(caption);
        }
        // When a field and a caption are dropped together, the event is raised once, for the
        // caption, as it was placed last.
        if (last && DesignerComponent && DesignerComponent->OnInsertObject) DesignerComponent->OnInsertObject(last);
        // The insertion is cleared before MouseUp runs, since the objects have already been placed
        // here.
        SetInsertion(nullptr, 0, 0, 0);
    }
    ModifyPending = true;
    MouseUp(mbLeft, TShiftState(), X, Y);
    SelectionChanged();
}
