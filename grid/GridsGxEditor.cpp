// The in-place editor of the base grid and its management: when it shows, what it holds, where it
// sits, how its keys reach the grid and when its text goes back to the cell.
#include "grid/GridsGx.h"

#include "classes/MetaBuilder.h"
#include "gui/ControlInput.h"
#include "gui/Forms.h"
#include "gui/SystemMetrics.h"
#include "rtl/CodePage.h"

// ---- TInplaceEdit -------------------------------------------------------------------------------

ORV_META_IMPL(TInplaceEdit)
void TInplaceEdit::DeclareMeta(meta::Class<TInplaceEdit>&) {}

// Starts hidden and without a tab stop: MoveEditor shows it once a cell has a place on the screen.
// Selection is left to the code that opens it, which picks between the whole text (SyncEditorNow)
// and the caret at the end (SetEditingActive).
TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    SetTabStop(false);
    SetBorderStyle(bsNone);
    SetAutoSelect(false);
    SetVisible(false);
}

void TInplaceEdit::ApplyTextRect() {
    SetTextRect(Rect(2, 2, Width() - 2, Height()));
}

// Runs with FLoading raised, so the Change calls caused by setting text and mask do not write
// half-loaded content back to the cell. The count is lowered on the exception path too; otherwise
// later typing would no longer reach the cell.
void TInplaceEdit::LoadCellContents() {
    if (!FGrid) return;
    const TGridCoord c = FGrid->CurrentCell();
    ++FLoading;
    try {
        // Emptied first so that the previous cell's text does not meet the new cell's mask.
        SetText(String());
        SetEditMask(FGrid->GetCellEditMask(c.X, c.Y));
        SetText(FGrid->GetCellEditText(c.X, c.Y));
        // A length of -1 marks a read-only cell: the limit becomes 0 and the text is locked. A
        // length of 20 gives a limit of 20 and leaves the text writable.
        const int max = FGrid->GetEditorMaxLength();
        SetMaxLength(max > 0 ? max : 0);
        SetReadOnly(max == -1);
    } catch (...) {
        --FLoading;
        throw;
    }
    --FLoading;
}

void TInplaceEdit::InvalidateEditorArea() {
    Invalidate();
    if (FGrid && Visible()) FGrid->InvalidateGridRect(BoundsRect());
}

// Places the editor over R, in the grid's client coordinates. An empty R, as given for a cell
// scrolled out of view, hides it instead. The area is invalidated before SetBounds for the old
// place and, when Redraw is set, after it for the new one.
void TInplaceEdit::MoveEditor(const TRect& R, bool Redraw) {
    if (IsRectEmpty(R)) {
        HideEditor();
        return;
    }
    if (!Visible()) Redraw = true;
    InvalidateEditorArea();
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
    if (!Visible()) Show();
    BringToFront();
    ApplyTextRect();
    if (Redraw) InvalidateEditorArea();
    // Focus is taken only from the grid itself, so an editor that is shown permanently does not
    // pull the focus out of another control.
    if (FGrid && FGrid->Focused() && CanFocus()) SetFocus();
}

void TInplaceEdit::HideEditor() {
    if (!Visible()) return;
    // Read before Hide, because a hidden window no longer holds the focus. The area is invalidated
    // before it as well, since InvalidateEditorArea reaches the grid only while the editor is
    // visible.
    const bool hadFocus = Focused();
    InvalidateEditorArea();
    // Hiding a focused window hands its focus on (to the grid): that focus comes from the editor.
    const bool wasFromEditor = FGrid && FGrid->FFocusFromEditor;
    // While this is set, DoEnter of the grid returns early; without it the returning focus would
    // call SyncEditor and show the editor again. The earlier value is put back afterwards, so
    // nested calls keep the outer state.
    if (FGrid) FGrid->FFocusFromEditor = true;
    try {
        Hide();
        if (hadFocus && FGrid && FGrid->CanFocus()) FGrid->SetFocus();
    } catch (...) {
        if (FGrid) FGrid->FFocusFromEditor = wasFromEditor;
        throw;
    }
    if (FGrid) FGrid->FFocusFromEditor = wasFromEditor;
}

bool TInplaceEdit::IsShowing() const {
    return Visible() && Showing();
}

void TInplaceEdit::FocusIfVisible() {
    if (IsShowing() && CanFocus()) SetFocus();
}

void TInplaceEdit::CaretToEnd() {
    SetCaretPosition(static_cast<int>(WideLength()));
}

// Caret and selection count wide characters while Text is UTF-8, so the byte length would be too
// large: "é" is two bytes but one caret step.
int TInplaceEdit::WideLength() const {
    return static_cast<int>(Utf8ToWide(Text()).size());
}

// True at position 0 with nothing or the whole text selected. For "abc", a selection of 0..3 with
// the caret at 0 counts, one of 0..2 does not, as the key should first collapse it.
bool TInplaceEdit::CaretAtLeftSide() const {
    const int len = WideLength();
    return CaretPosition() == 0 && SelStart() == 0 && (SelEnd() == 0 || SelEnd() == len);
}

bool TInplaceEdit::CaretAtRightSide() const {
    const int len = WideLength();
    return CaretPosition() == len && (SelStart() == 0 || SelStart() == SelEnd()) && SelEnd() == len;
}

// The grid handles the key first and it is then zeroed, so the edit does not act on it a second
// time.
void TInplaceEdit::SendToGrid(Word& Key, TShiftState Shift) {
    if (FGrid) FGrid->KeyDown(Key, Shift);
    Key = 0;
}

// Sorts keys between grid and text. Row movement, Escape and Tab go to the grid; the rest goes
// through the grid's OnKeyDown, which may zero the key, and then to the edit.
void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (!FGrid) {
        TCustomMaskEdit::KeyDown(Key, Shift);
        return;
    }
    const bool forward = FGrid->GridOptions().Contains(goAlwaysShowEditor);
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
        SendToGrid(Key, Shift);
        return;
    case VK_TAB:
        if (!Shift.Contains(ssAlt)) {
            SendToGrid(Key, Shift);
            return;
        }
        break;
    case VK_INSERT:
        if (Shift.Empty()) {
            SendToGrid(Key, Shift);
            return;
        }
        // Shift+Insert pastes, so it is swallowed when the cell may not be changed.
        if (Shift == TShiftState{ssShift} && !FGrid->EditorCanModify()) {
            Key = 0;
            return;
        }
        break;
    case VK_LEFT:
    case VK_HOME:
        // With a permanently shown editor, Left and Home leave the cell once the caret has nowhere
        // further to go, or at once with Ctrl. Otherwise they stay in the text.
        if (forward && (Shift.Contains(ssCtrl) || CaretAtLeftSide())) {
            SendToGrid(Key, Shift);
            return;
        }
        break;
    case VK_RIGHT:
    case VK_END:
        if (forward && (Shift.Contains(ssCtrl) || CaretAtRightSide())) {
            SendToGrid(Key, Shift);
            return;
        }
        break;
    case VK_DELETE:
        if (Shift.Contains(ssCtrl)) {
            SendToGrid(Key, Shift);
            return;
        }
        if (!FGrid->EditorCanModify()) {
            Key = 0;
            return;
        }
        break;
    case VK_F2:
        if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
        // The caret moves only if the handler left the key as F2.
        if (Key == VK_F2) {
            CaretToEnd();
            Key = 0;
        }
        return;
    default:
        break;
    }
    if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
    if (Key != 0) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(char16_t& Key) {
    if (!FGrid) {
        TCustomMaskEdit::KeyPress(Key);
        return;
    }
    // The grid sees the character first and may change or zero it, which is why each later test
    // reads Key again. A refused character beeps and goes no further.
    FGrid->GridKeyPress(Key);
    if (Key >= 32) FGrid->EditorTypedKey(Key);
    if (Key >= 32 && !FGrid->EditorAcceptsKey(Key)) {
        Key = 0;
        MessageBeep(0);
        return;
    }
    switch (Key) {
    case 0:
        return;
    // Tab and Escape act in KeyDown; their characters are dropped here so they do not reach the
    // text.
    case 9:
    case 27:
        Key = 0;
        return;
    case 13: {
        // Enter switches between the whole text selected and the caret at its end.
        if (SelStart() == 0 && SelEnd() == WideLength())
            CaretToEnd();
        else
            SelectAll();
        Key = 0;
        return;
    }
    default:
        break;
    }
    // Backspace, Ctrl+V, Ctrl+X and printable characters would change the text. Ctrl+C (3) is not
    // in the list, so copying works in a cell that cannot be modified.
    if ((Key == 8 || Key == 0x16 || Key == 0x18 || Key >= 32) && !FGrid->EditorCanModify()) {
        Key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
    if (FGrid) FGrid->KeyUp(Key, Shift);
}

bool TInplaceEdit::WantsKey(Word Key, TShiftState Shift) const {
    if (Key == VK_RETURN || Key == VK_ESCAPE) return true;
    if (Key == VK_TAB) return FGrid && FGrid->GridOptions().Contains(goTabs);
    return TCustomMaskEdit::WantsKey(Key, Shift);
}

// Checked here too, so that a paste started by something other than a key press obeys the grid.
void TInplaceEdit::PasteFromClipboard() {
    if (FGrid && FGrid->EditorCanModify()) TCustomMaskEdit::PasteFromClipboard();
}

void TInplaceEdit::CutToClipboard() {
    if (FGrid && FGrid->EditorCanModify()) TCustomMaskEdit::CutToClipboard();
}

void TInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A press soon after the grid's own press (which showed the editor) is the double click's
    // second half.
    if (Button == mbLeft && ClickTime != 0 && GetMessageTime() - ClickTime < GetDoubleClickTime()) {
        ClickTime = 0;
        DblClick();
        return;
    }
    ClickTime = 0;
    TCustomMaskEdit::MouseDown(Button, Shift, X, Y);
}

void TInplaceEdit::DblClick() {
    if (FGrid) FGrid->DblClick();
}

bool TInplaceEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    return FGrid ? FGrid->DoMouseWheel(Shift, WheelDelta, MousePos) : false;
}

// Each change is written to the cell at once, except while LoadCellContents is filling the text.
void TInplaceEdit::Change() {
    TCustomMaskEdit::Change();
    if (FGrid && FLoading == 0) FGrid->PostEditorText();
}

// ---- editor management of the grid --------------------------------------------------------------

TInplaceEdit* TCustomGridGx::CreateCellEditor() {
    return new TInplaceEdit(this);
}

bool TCustomGridGx::CanShowEditor() const {
    return FGridOptions.Contains(goEditing) && !FGridOptions.Contains(goRowSelect) && FEditingActive &&
           (FGridOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

void TCustomGridGx::SyncEditor() {
    // Focus changes while the editor is placed come back here; the first call finishes the work.
    if (FSyncingEditor || !CanShowEditor()) return;
    FSyncingEditor = true;
    try {
        SyncEditorNow();
    } catch (...) {
        FSyncingEditor = false;
        throw;
    }
    FSyncingEditor = false;
}

// Three cases: no editor yet, so one is made and loaded; another cell is current, so the old text
// is posted and the new loaded; or the same cell, where the editor is just placed again and text
// being typed is kept.
void TCustomGridGx::SyncEditorNow() {
    auto load = [this] {
        FEditorCell = FCurrentCell;
        FCellEditor->LoadCellContents();
        FEditorWritable = GetEditorMaxLength() != -1;
        FCellEditor->SelectAll();
    };
    if (!FCellEditor) {
        FCellEditor = CreateCellEditor();
        // Must come before load(), since LoadCellContents returns at once without a grid.
        FCellEditor->SetGrid(this);
        FCellEditor->SetFont(Font());
        FCellEditor->SetParent(this);
        load();
    } else if (!(FEditorCell == FCurrentCell)) {
        // Posts the text to the old FEditorCell, so it has to run before load() overwrites that.
        HideEditorWindow();
        load();
    }
    // Asked again, because posting and loading have run cell code since the check in SyncEditor.
    if (CanShowEditor()) FCellEditor->MoveEditor(CellScreenRect(FCurrentCell.X, FCurrentCell.Y), true);
}

void TCustomGridGx::HideEditorWindow() {
    if (!FCellEditor) return;
    try {
        PostEditorText();
    } catch (...) {
        FEditorCell = TGridCoord{-1, -1};
        FCellEditor->HideEditor();
        throw;
    }
    // Cleared before the editor is hidden, so focus changes during hiding cannot post the text a
    // second time. The exception path does the same: a refused text still closes the editor.
    FEditorCell = TGridCoord{-1, -1};
    FCellEditor->HideEditor();
}

void TCustomGridGx::PostEditorText() {
    if (FCellEditor && FEditorCell.X >= 0 && FEditorCell.Y >= 0)
        SetCellEditText(FEditorCell.X, FEditorCell.Y, FCellEditor->Text());
}

void TCustomGridGx::OpenEditor() {
    FEditingActive = true;
    SyncEditor();
}

void TCustomGridGx::CloseEditor() {
    FEditingActive = false;
    HideEditorWindow();
}

// The character is posted rather than inserted, so it arrives through the editor's KeyPress and
// its checks. After a fresh load the whole text is selected, and the character replaces it.
void TCustomGridGx::OpenEditorWithChar(char16_t Ch) {
    OpenEditor();
    if (FCellEditor && FCellEditor->Visible()) PostCharMessage(FCellEditor, Ch);
}

void TCustomGridGx::SetEditingActive(bool Value) {
    if (Value) {
        OpenEditor();
        // Undoes the selection made on loading, so typing appends instead of replacing.
        if (FCellEditor) FCellEditor->CaretToEnd();
    } else {
        CloseEditor();
    }
}

void TCustomGridGx::RefreshEditor() {
    // With no cell set, SyncEditor sees a different cell and reloads, and PostEditorText on the
    // way does nothing: the cell's value wins over the text in the editor.
    FEditorCell = TGridCoord{-1, -1};
    SyncEditor();
}

void TCustomGridGx::SetGridOptions(TGridOptions Value) {
    if (Value == FGridOptions) return;
    // Row selection and a permanent editor exclude each other; row selection wins.
    if (Value.Contains(goRowSelect)) Value >> goAlwaysShowEditor;
    // Stored before OpenEditor, because CanShowEditor reads the new options.
    FGridOptions = Value;
    if (!FEditingActive) {
        if (Value.Contains(goAlwaysShowEditor))
            OpenEditor();
        else
            CloseEditor();
    }
    if (Value.Contains(goRowSelect)) MoveFocus(FCurrentCell.X, FCurrentCell.Y, true, false);
    InvalidateWholeGrid();
}

void TCustomGridGx::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    UpdateFlatStyle();
    FlatChanged();
    InvalidateWholeGrid();
}

void TCustomGridGx::SetFixedColor(TColor Value) {
    if (Value == FFixedColor) return;
    FFixedColor = Value;
    InvalidateWholeGrid();
}

void TCustomGridGx::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    BorderStyleChanged();
    InvalidateWholeGrid();
}

void TCustomGridGx::SetScrollBarsShown(TScrollStyle Value) {
    if (Value == FScrollBarsShown) return;
    FScrollBarsShown = Value;
    // ssVertical keeps just the vertical bar, so the horizontal one goes; ssNone hides both. Bars
    // still wanted are left to UpdateScrollBarsRange.
    if (Value == ssNone || Value == ssVertical) ShowScrollBar(SB_HORZ, false);
    if (Value == ssNone || Value == ssHorizontal) ShowScrollBar(SB_VERT, false);
    UpdateScrollBarsRange();
}

void TCustomGridGx::DoEnter() {
    TCustomControl::DoEnter();
    if (FFocusFromEditor) return;
    InvalidateCellRange(SelectedRange());
    SyncEditor();
}

void TCustomGridGx::DoExit() {
    TCustomControl::DoExit();
    InvalidateCellRange(SelectedRange());
    // The focus going into the editor leaves the editor be.
    TCustomForm* form = GetParentForm();
    TWinControl* next = form ? form->ActiveControl() : FindFocusedControl();
    if (FCellEditor && next == FCellEditor) return;
    // Leaving the grid posts the text and hides the editor, unless the options keep it shown.
    if (!FGridOptions.Contains(goAlwaysShowEditor)) HideEditorWindow();
}

void TCustomGridGx::FontChanged() {
    TCustomControl::FontChanged();
    if (FCellEditor) FCellEditor->SetFont(Font());
}
