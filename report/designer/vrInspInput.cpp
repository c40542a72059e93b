// The object inspector's drawing of the rows, its mouse and keys, and the value drop-down.
#include "report/designer/vrInsp.h"
#include "report/designer/vrPropEditors.h"

#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/HintWindow.h"
#include "gui/StdCtrls.h"
#include "gui/SystemMetrics.h"
#include "report/designer/vrDesgnCtrls.h"
#include "report/vrClassDesigner.h"
#include "rtl/ScopeGuards.h"
#include "rtl/TickCount.h"

#include <algorithm>

namespace vrinspinput {

// A TColor holds blue in its high byte and red in its low one, so 0x800000 is dark blue, not dark
// red.
constexpr TColor NavyText = 0x800000;
constexpr TColor GreyPen = 0x808080;

// A single step, not a scale: 120 and 192 pixels per inch both give 2, and 96 gives 0. The drawing
// in DrawRow and the hint origin in ShowHintFor both add it, so the two have to use the same value
// for a hint to cover its name.
int IndentUnit() {
    return Screen()->PixelsPerInch() > 96 ? 2 : 0;
}

bool IsBoldName(const String& name) {
    return name == "Name" || name == "Width" || name == "Height" || name == "Left" || name == "Top";
}

} // namespace vrinspinput

// --- drawing ---------------------------------------------------------------------------------------

void TvrObjectInspector::PaintRows() {
    if (FPlacing) return;
    // A collapsed paint box still gets a bitmap of one pixel each way. The bitmap is resized only
    // when the size differs, so an ordinary repaint reuses it.
    const int w = std::max(1, PB->Width());
    const int h = std::max(1, PB->Height());
    if (FBackBitmap->Width() != w || FBackBitmap->Height() != h) FBackBitmap->SetSize(w, h);
    TCanvas* c = FBackBitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Box->Color());
    c->FillRect(Rect(0, 0, w, h));
    // Under FLocked no row is drawn and no editor is asked for its name or value; just the empty
    // background is copied to the screen. ComboBtnClick sets the flag while it shows the list.
    if (!FLocked) {
        // The selected row is drawn after the others, so its filled name cell lies on top of
        // whatever a neighbour has drawn there.
        for (Integer row = 0; row < RowCount(); ++row)
            if (row != FSelectedRow) DrawRow(c, row, false);
        if (FSelectedRow >= 0 && FSelectedRow < RowCount()) DrawRow(c, FSelectedRow, true);
    }
    if (PB->Canvas()) PB->Canvas()->Draw(0, 0, FBackBitmap.get());
}

// Draws one row into the back bitmap. The selected row gets a filled name cell and no value, since
// the edit box stands in its value column; another row gets a divider and its value as text or as
// the editor's own picture.
void TvrObjectInspector::DrawRow(TCanvas* c, Integer Row, bool Selected) {
    TvrPropertyItem* item = RowItem(Row);
    if (!item) return;
    TvrPropertyEditor* editor = item->Editor.get();
    c->Font()->Assign(*Font());
    const int top = Row * FRowHeight;
    // With an FRowHeight of 16, row 2 has top 32 and bottom 47, and the grey separator runs along
    // y 47, the last pixel line of the row.
    const int bottom = (Row + 1) * FRowHeight - 1;
    const TRect nameCell(0, top, FNameColumnWidth, bottom);
    const int d = vrinspinput::IndentUnit();
    editor->RowHeight = FRowHeight;
    const bool hasSub = item->SubProperties != nullptr;
    // At 96 pixels per inch a row with sub-properties starts at 1 and moves on by 12 past its box,
    // while a plain row starts at 13, so both names begin at x 13 on the same level.
    const int start = hasSub ? d + 1 : d + 13;
    const int level = RowLevel(Row);

    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clBtnFace);
    c->MoveTo(0, bottom);
    c->LineTo(PB->Width(), bottom);
    if (Selected) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(nameCell);
    } else {
        c->MoveTo(FNameColumnWidth - 1, top);
        c->LineTo(FNameColumnWidth - 1, top + FRowHeight);
    }

    // The name: the expand box, then the text, bold for the five placing properties at level 0.
    int x = start + level * (d + 12);
    // The box covers x + 1 to x + 9, as Rectangle and LineTo leave out their end pixel. The dash
    // runs from x + 3 to x + 7 and so sits in its middle.
    if (hasSub) {
        c->Pen()->SetColor(vrinspinput::GreyPen);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWhite);
        c->Rectangle(x + 1, top + d + 3, x + 10, top + d + 12);
        c->Pen()->SetColor(clBlack);
        c->MoveTo(x + 3, top + d + 7);
        c->LineTo(x + 8, top + d + 7);
        // The upright stroke turns the minus into a plus while the sub-properties are folded away.
        if (!item->Expanded) {
            c->MoveTo(x + 5, top + d + 5);
            c->LineTo(x + 5, top + d + 10);
        }
        x += d + 12;
    }
    const String name = editor->GetName();
    TFontStyles style;
    // The level test matters: a sub-property that happens to be called Width keeps the plain
    // style.
    if (level == 0 && vrinspinput::IsBoldName(name)) style = TFontStyles{fsBold};
    c->Font()->SetStyle(style);
    c->Font()->SetColor(clWindowText);
    c->Brush()->SetStyle(bsClear);
    c->TextRect(nameCell, x, top + 1, name);
    // The canvas font is shared with the value drawn below, which would otherwise come out bold
    // after a bold name.
    c->Font()->SetStyle(TFontStyles());

    if (Selected) return;
    c->Font()->SetColor(vrinspinput::NavyText);
    if (editor->GetAttributes() & TvrPropertyEditor::OwnerDrawn) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Box->Color());
        editor->PaintValue(c, TRect(FNameColumnWidth + 2, top + 1, Width(), bottom + 1));
    } else {
        c->Brush()->SetStyle(bsClear);
        c->TextOut(FNameColumnWidth + 2, top + 1, editor->ValueText());
    }
    c->Brush()->SetStyle(bsSolid);
}

// --- mouse on the rows ----------------------------------------------------------------------------

void TvrObjectInspector::PBMouseDown(TMouseButton, TShiftState, int X, int Y) {
    // PBDblClick reads this flag, so a press clears it first and sets it again only when it has
    // hit an expand box.
    FExpandClicked = false;
    if (RowCount() == 0) return;
    // With a name column of 100 the splitter is caught from x 97 to 101. The test comes before the
    // row lookup, so it also works below the last row. PBMouseMove uses the same range for its
    // cursor.
    if (X > FNameColumnWidth - 4 && X < FNameColumnWidth + 2) {
        FSplitterDragging = true;
        return;
    }
    const Integer row = Y / FRowHeight;
    TvrPropertyItem* item = RowItem(row);
    if (!item) return;
    // A press on the check box of a boolean row flips the value at once, without selecting the
    // row. With a name column of 100 this is x 102 to 114, because the splitter test has already
    // taken 101.
    if (X > FNameColumnWidth && X < FNameColumnWidth + 15 && dynamic_cast<TvrBooleanProperty*>(item->Editor.get())) {
        if (item->Editor->Edit()) ValueChanged();
        PB->Invalidate();
        return;
    }
    SelectRow(row);
    if (Edit1->Visible() && Edit1->CanFocus()) Edit1->SetFocus();
    // When the edit box takes the second press of a double click on a row, EditMouseDown measures
    // the time from this tick.
    FLastPressTick = GetTickCount();
    const int level = RowLevel(row);
    // On level 1 the expand box answers from x 13 to 24. Expanded is flipped before UpdateRows, so
    // the rows are worked out from the new state.
    if (X > level * 12 && X < level * 12 + 13 && item->SubProperties) {
        item->Expanded = !item->Expanded;
        UpdateRows();
        FormResize();
        // Keeps PBDblClick from toggling the same row a second time.
        FExpandClicked = true;
    }
}

void TvrObjectInspector::PBMouseMove(TShiftState, int X, int Y) {
    if (FSplitterDragging) {
        // Both columns keep some room: in a box 200 wide the splitter follows from x 31 to 169.
        // Outside that range the last accepted width stays and the drag goes on.
        if (X > 30 && X < PB->Width() - 30) {
            FNameColumnWidth = X;
            PlaceEditors();
        }
        return;
    }
    PB->SetCursor(X > FNameColumnWidth - 4 && X < FNameColumnWidth + 2 ? crHSplit : crDefault);
    ShowHintFor(X, Y);
}

void TvrObjectInspector::PBMouseUp() {
    FSplitterDragging = false;
}

void TvrObjectInspector::PBDblClick() {
    if (FExpandClicked) return;
    ToggleExpanded(FSelectedRow);
}

void TvrObjectInspector::PBWheel(int Delta) {
    TControlScrollBar* bar = Box->VertScrollBar();
    // The wheel moves one row per call whatever the size of Delta; a negative Delta scrolls down.
    bar->SetPosition(std::max(0, bar->Position() + (Delta < 0 ? FRowHeight : -FRowHeight)));
}

// Shows the whole name or value over its cell when the cell is too narrow for it. The width is
// measured on the back bitmap's canvas, which first gets the form's font because DrawRow may have
// left another style on it.
void TvrObjectInspector::ShowHintFor(int X, int Y) {
    const Integer row = Y / FRowHeight;
    TvrPropertyItem* item = RowItem(row);
    if (X <= 12 || !item) return HideHint();
    TCanvas* c = FBackBitmap->Canvas();
    c->Font()->Assign(*Font());
    String text;
    int room = 0;
    TPoint origin;
    const int top = row * FRowHeight;
    if (X > FNameColumnWidth - 4) {
        text = item->Editor->ValueText();
        // The selected row's value is in the edit box, so its hint is held back unless the text is
        // wider than 1000 pixels.
        room = row == FSelectedRow ? 1000 : PB->Width() - FNameColumnWidth;
        origin = Point(FNameColumnWidth + 2, top + 1);
    } else {
        text = item->Editor->GetName();
        const int level = RowLevel(row);
        room = FNameColumnWidth - (level * 12 + 12);
        origin = Point(vrinspinput::IndentUnit() + 13 + level * (vrinspinput::IndentUnit() + 12), top + 1);
    }
    if (text.empty() || c->TextWidth(text) <= room) return HideHint();
    TRect r = FHintWindow->CalcHintRect(1000, text, nullptr);
    const TPoint p = PB->ClientToScreen(Point(origin.X - 2, origin.Y - 2));
    // CalcHintRect measures from its own origin, so the result is moved to the cell's place on the
    // screen before the hint is activated.
    r = TRect(r.Left + p.X, r.Top + p.Y, r.Right + p.X, r.Bottom + p.Y);
    FHintWindow->ActivateHint(r, text);
    FHintShowing = true;
}

void TvrObjectInspector::HideHint() {
    // PBMouseMove comes through here on nearly every move, so nothing is released unless a hint is
    // up.
    if (!FHintShowing) return;
    FHintWindow->ReleaseHandle();
    FHintShowing = false;
}

// --- the edit box and the keys ---------------------------------------------------------------------

void TvrObjectInspector::EditMouseDown() {
    // A press on the edit box soon after a press on a row counts as the second half of a double
    // click and opens the property's editor.
    if (GetTickCount() - FLastPressTick < GetDoubleClickTime()) EditDialog();
}

void TvrObjectInspector::EditDialog() {
    TvrPropertyItem* item = RowItem(FSelectedRow);
    if (!item) return;
    // An Edit that returns false leaves the row alone. After true the row is selected again before
    // ValueChanged is called.
    if (item->Editor->Edit()) {
        SelectRow(FSelectedRow);
        ValueChanged();
    }
}

void TvrObjectInspector::EditKeyDown(Word& Key, TShiftState) {
    if (RowCount() == 0) return;
    // At least one row, so the paging keys still move when the box is lower than a row. A client
    // height of 160 with rows of 16 gives a page of 10.
    const int page = std::max(1, Box->ClientRect().Height() / FRowHeight);
    switch (Key) {
    case VK_ESCAPE:
        Edit1->Undo();
        // Undo brings the old text back, and clearing the flag keeps a following Return from
        // storing it. Key is left as it is here, while the other handled keys set it to 0, which
        // FormKeyDown takes as already used.
        Edit1->SetModified(false);
        return;
    case VK_UP:
        if (FSelectedRow > 0) SelectRow(FSelectedRow - 1);
        Key = 0;
        return;
    case VK_DOWN:
        if (FSelectedRow < RowCount() - 1) SelectRow(FSelectedRow + 1);
        Key = 0;
        return;
    case VK_PRIOR:
        SelectRow(std::max(0, FSelectedRow - page));
        Key = 0;
        return;
    case VK_NEXT:
        SelectRow(FSelectedRow + page);
        Key = 0;
        return;
    case VK_RETURN:
        // A property with a dialog opens it on Return, and typed text is not stored. For the
        // others the flag is cleared before SetRowValue, so the text no longer counts as pending
        // even if that call raises.
        if (RowAttributes(FSelectedRow) & TvrPropertyEditor::HasDialog) {
            EditDialog();
        } else if (Edit1->Modified()) {
            Edit1->SetModified(false);
            SetRowValue(FSelectedRow, Edit1->Text());
        }
        Edit1->SelectAll();
        Key = 0;
        return;
    default:
        return;
    }
}

void TvrObjectInspector::FormKeyDown(Word& Key, TShiftState Shift) {
    if (Key == 0) return;
    if (FDesigner->OnKeyDown) FDesigner->OnKeyDown(this, Key, Shift);
}

// --- the value drop-down ---------------------------------------------------------------------------

void TvrObjectInspector::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    // The list box belongs to the popup form and goes with it, so both pointers are dropped
    // together.
    if (Operation == opRemove && AComponent == FListForm) {
        FListForm = nullptr;
        FListBox = nullptr;
    }
}

// Fills a popup list with the editor's values and shows it under the edit box. The method returns
// while the list is open; a click in it comes back through AcceptListValue.
void TvrObjectInspector::ComboBtnClick() {
    // The press that closed the list a moment ago (it took the focus from it) only focuses the edit.
    if (GetTickCount() - PopupCloseTime < 100) {
        if (Edit1->CanFocus()) Edit1->SetFocus();
        return;
    }
    TvrPropertyItem* item = RowItem(FSelectedRow);
    if (!item) return;
    TvrPropertyEditor* editor = item->Editor.get();
    editor->GetValues();
    if (editor->Values().Count() == 0) return;

    auto* form = new TvrPopupForm(nullptr);
    // The form has no owner to free it: AcceptListValue releases it. This call makes Notification
    // hear of its end whichever way it comes.
    form->FreeNotification(this);
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetAlign(alClient);
    const bool ownerDrawn = (editor->GetAttributes() & TvrPropertyEditor::OwnerDrawn) != 0;
    if (ownerDrawn) {
        list->SetStyle(lbOwnerDrawFixed);
        // The handler keeps the plain editor pointer, so the row's item must live as long as the
        // list can be drawn.
        list->OnDrawItem = [editor](TWinControl* control, int index, TRect r, TOwnerDrawState state) {
            editor->DrawListItem(control, index, r, state.Contains(odSelected) ? 1 : 0);
        };
    }
    list->SetItemHeight(FRowHeight);
    list->Font()->Assign(*Font());
    list->Items()->Assign(editor->Values());
    // Set before OnClick is assigned, so marking the current value cannot be taken for a choice. A
    // value that is not in the list gives -1 and marks nothing.
    list->SetItemIndex(list->Items()->IndexOf(editor->ValueText()));
    list->OnClick = [this](TObject*) {
        if (FListBox) AcceptListValue(FListBox->ItemIndex());
    };
    FListForm = form;
    FListBox = list;

    TCanvas* c = FBackBitmap->Canvas();
    c->Font()->Assign(*Font());
    int width = 0;
    for (Integer i = 0; i < list->Items()->Count(); ++i)
        width = std::max(width, c->TextWidth(list->Items()->Strings(i)));
    width += 8;
    if (ownerDrawn) width += editor->GetExtraListWidth();
    const Integer count = list->Items()->Count();
    int rows = count;
    // Eight entries are shown in full; from nine on the list keeps eight rows and widens by a
    // scroll bar. With rows of 16 its height is then 130.
    if (count >= 9) {
        width += GetSystemMetrics(SM_CXVSCROLL);
        rows = 8;
    }
    const int column = PB->Width() - FNameColumnWidth;
    const TPoint editAt = Edit1->ClientToScreen(Point(0, 0));
    int left;
    // Both branches put the right edge at editAt.X + column - 2. With a column of 120, a narrow
    // list starts at -3 and is 121 wide, while one of 200 starts at -82 and grows to the left.
    if (width < column) {
        left = editAt.X - 3;
        width = column + 1;
    } else {
        left = editAt.X + column - width - 2;
    }
    int top = editAt.Y + Edit1->Height();
    const int height = rows * FRowHeight + 2;
    if (left < 0) left = 0;
    // A list that would run off the bottom is moved up until it ends at the screen edge.
    if (top + height > Screen()->Height()) top = Screen()->Height() - height;
    form->SetBounds(left, top, width, height);
    // The guard is made before the flag is set and holds the earlier value, so FLocked comes back
    // to it even if Show raises.
    const TScopeExit unlock([this, was = FLocked] { FLocked = was; });
    FLocked = true;
    form->Show();
}

void TvrObjectInspector::AcceptListValue(Integer Index) {
    if (!FListBox || Index < 0 || Index >= FListBox->Items()->Count()) return;
    // The text is copied first, because the list that holds it is given up below.
    const String text = FListBox->Items()->Strings(Index);
    Edit1->SetText(text);
    TvrPopupForm* form = FListForm;
    // Both members are cleared before Hide, so a click or notification that arrives meanwhile
    // finds no list to act on.
    FListForm = nullptr;
    FListBox = nullptr;
    form->Hide();
    // This runs inside the list's own click handler, so the form is released for later freeing
    // instead of being deleted under it.
    form->Release();
    if (Edit1->CanFocus()) Edit1->SetFocus();
    Edit1->SelectAll();
    // The text is stored by the next line, so a following Return must not store it again.
    Edit1->SetModified(false);
    SetRowValue(FSelectedRow, text);
}

// --- the object combo ------------------------------------------------------------------------------

void TvrObjectInspector::ObjectChosen() {
    // FUpdating keeps a change made to the combo by code from being taken as the user's choice.
    if (FUpdating) return;
    const int index = ObjectsCB->ItemIndex();
    if (index < 0) return;
    auto* obj = dynamic_cast<TPersistent*>(ObjectsCB->Items()->Objects(index));
    if (!obj) return;
    ReplaceInspected(obj);
    ShowInspected();
    if (Edit1->Visible() && Edit1->CanFocus()) Edit1->SetFocus();
    if (OnObjectChosen) OnObjectChosen(this);
}
