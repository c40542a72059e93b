// The data grid's keyboard: the key map (records, columns, selection, editing and deleting keys),
// typed characters that feed the incremental search or open the editor, and the Ctrl release
// that reports a changed sort marking.
#include "grid/DBGridGx.h"

#include "grid/ToolCtrlsGxMemTable.h"
#include "gui/Dialogs.h"
#include "gui/Input.h"
#include "rtl/CodePage.h"
#include "rtl/ScopeGuards.h"

namespace {

// Turns keys into moves, selections and edits. KeyDown offers a key in turn to the handlers, the
// filter row, a running search, the tree, find and clipboard keys, and last to its own switch;
// what the switch leaves goes to the base class. Row moves that may extend a selection share
// MoveRowsExtending, which reads the SelectToggleMode set by KeyDown, and column moves go through
// MoveToColumn, which writes pending text and raises the column events. KeyPress then handles the
// typed characters, joining surrogate halves before a search sees them.
bool IsCtrlOnly(TShiftState Shift) {
    return Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
}
bool NoModifier(TShiftState Shift) {
    return !Shift.Contains(ssCtrl) && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt);
}

} // namespace

bool TCustomDBGridGx::WantsKey(Word Key, TShiftState Shift) const {
    switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        return true;
    case VK_TAB:
        // A grid of whole rows has no cells to step through: Tab moves the focus on; so does
        // Ctrl+Tab from any grid, the way out of one that takes Tab for its cells.
        return (FOptions & dgTabs) && !(FOptions & dgRowSelect) && !Shift.Contains(ssAlt) &&
               !Shift.Contains(ssCtrl);
    case VK_RETURN:
        return (FOptions & dgEditing) || (FOptionsGx & dghEnterAsTab) || FIncSearchActive;
    case VK_ESCAPE:
        // Escape is wanted only when there is something to leave: a search, or a data set in an
        // editing state.
        return FIncSearchActive || (FDataLink->Active() && FDataLink->DataSet()->State() >= dsEdit);
    default:
        return TCustomGridGx::WantsKey(Key, Shift);
    }
}

// ---- moving -------------------------------------------------------------------------------------

void TCustomDBGridGx::MoveRowsExtending(int Distance, bool Extend) {
    TDataSet* ds = FDataLink->DataSet();
    // Without extending, the whole distance is one jump and the old selection goes first, where
    // the options allow that.
    if (!Extend || !SelectionAllowedNow(gstRecordBookmarks)) {
        ClearSelectionIfAllowed();
        FDataLink->MoveBy(Distance);
        return;
    }
    // Each record passed is marked (toggled in toggle mode), the starting one included.
    int step = Distance < 0 ? -1 : 1;
    if (!FBookmarks->CurrentRowSelected()) FBookmarks->SetCurrentRowSelected(true);
    // The counter runs with the sign of Distance, so -3 makes three steps back, and 0 only marks
    // the current row.
    for (int i = 0; i != Distance; i += step) {
        // A move of 0 means the first or last record is reached.
        if (FDataLink->MoveBy(step) == 0) break;
        bool marked = FBookmarks->CurrentRowSelected();
        FBookmarks->SetCurrentRowSelected(SelectToggleMode ? !marked : true);
    }
    (void)ds;
}

void TCustomDBGridGx::NextRow(bool Extend) {
    TDataSet* ds = FDataLink->DataSet();
    // A new record with nothing typed is dropped instead of being posted. At the end of the data
    // the method returns at once, so pressing Down again does not add one empty record after
    // another.
    if (ds->State() == dsInsert && !ds->Modified() && !FDataLink->Modified) {
        if (ds->Eof()) return;
        ds->Cancel();
    } else {
        MoveRowsExtending(1, Extend);
    }
    // Eof is set once a move has tried to pass the last record; that attempt is what opens a new
    // record here.
    if (ds->Eof() && ds->CanModify() && !FReadOnly && (FOptions & dgEditing) &&
        (AllowedOperations & alopAppendGx))
        ds->Append();
}

void TCustomDBGridGx::PriorRow(bool Extend) {
    TDataSet* ds = FDataLink->DataSet();
    // Cancelling the untouched record at the end takes the place of the move; moving as well would
    // go one record too far.
    if (ds->State() == dsInsert && !ds->Modified() && !FDataLink->Modified && ds->Eof())
        ds->Cancel();
    else
        MoveRowsExtending(-1, Extend);
}

void TCustomDBGridGx::SetCurrentColumn(int RawCol) {
    // Fixed data columns lie between the indicator and the scrolled columns and take the focus
    // through MoveFocus.
    if (RawCol < FixedColsCount() && RawCol >= FIndicatorOffset)
        MoveFocus(RawCol, CurrentCell().Y, false, true);
    else
        SetFocusCol(RawCol);
}

void TCustomDBGridGx::MoveToColumn(int RawCol, int Direction, bool ExtendRect) {
    bool rect = ExtendRect && !(FOptions & dgRowSelect) && SelectionAllowedNow(gstRectangle);
    TDataSet* ds = FDataLink->DataSet();
    // A new rectangle is anchored at the old cell before anything moves; the call near the end
    // then stretches it to the new one.
    if (rect && FSelection->SelectionType() != gstRectangle && ds && !ds->IsEmpty())
        FSelection->Rect()->SelectCell(FocusedColumnIndex(), ds->GetBookmark(), false);
    // Writes the editor's pending text to its field while the old column is still current.
    if (FDataLink->Active()) FDataLink->UpdateRecord();
    int last = ColsCount() - 1;
    // The inner maximum keeps the bounds in order when the grid has no data column.
    RawCol = std::clamp(RawCol, FIndicatorOffset, std::max(FIndicatorOffset, last));
    // Steps over hidden columns in the given direction and gives up at the edge, leaving the focus
    // where it is. A direction of 0 takes the column as it is.
    if (Direction != 0)
        while (ColWidthAt(RawCol) <= 0) {
            RawCol += Direction;
            if (RawCol < FIndicatorOffset || RawCol > last) return;
        }
    if (RawCol != CurrentCell().X) {
        // The flag keeps a column move made inside the handler from raising OnColExit again.
        if (OnColExit && !FInColExit) {
            int before = CurrentCell().X;
            {
                FInColExit = true;
                const TScopeExit leave([this] { FInColExit = false; });
                OnColExit(this);
            }
            // The handler has moved the focus itself, and its choice stands.
            if (CurrentCell().X != before) return;
        }
        if (!(FOptions & dgAlwaysShowEditor)) HideEditorWindow();
        if (!(FOptions & dgRowSelect)) SetCurrentColumn(RawCol);
        if (EditorAlwaysShown()) ShowCellEditor();
        if (OnColEnter) OnColEnter(this);
    }
    if (rect && ds && !ds->IsEmpty())
        FSelection->Rect()->SelectCell(FocusedColumnIndex(), ds->GetBookmark(), true);
    if (FIncSearchActive) StopIncrementalSearch();
}

void TCustomDBGridGx::TabStep(bool Backward) {
    ClearSelectionIfAllowed();
    // Holds back updates, since one Tab can change both the row and the column.
    const TUpdateGuard<TCustomDBGridGx> update(*this);
    int start = CurrentCell().X;
    int col = start;
    int last = ColsCount() - 1;
    for (;;) {
        col += Backward ? -1 : 1;
        // Past the last column the step goes on in the next row: with one indicator column and
        // four raw columns, Tab from 3 reaches 4, moves down a row and tries 1.
        if (col > last) {
            NextRow(false);
            col = FIndicatorOffset;
        } else if (col < FIndicatorOffset) {
            PriorRow(false);
            col = last;
        }
        // A full circle has found no other tab stop, so the column stays, though the row may have
        // changed on the way.
        if (col == start) break;
        if (ColTabStopAt(col) && ColWidthAt(col) > 0) {
            MoveToColumn(col, 0, false);
            break;
        }
    }
}

// ---- editing keys -------------------------------------------------------------------------------

void TCustomDBGridGx::CancelPendingEdit() {
    // Escape works in two stages: the first press drops the text not yet written to the field, the
    // next one cancels the record's edit.
    if (FDataLink->Modified) {
        FDataLink->Modified = false;
        InvalidateEditor();
    } else {
        FDataLink->DataSet()->Cancel();
    }
}

void TCustomDBGridGx::DeleteRecordsConfirmed() {
    TDataSet* ds = FDataLink->DataSet();
    bool several = FBookmarks->BookmarkCount() > 1;
    if (FOptions & dgConfirmDelete) {
        String question = several ? "Delete all selected records?" : "Delete record?";
        if (MessageDlg(question, mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}, 0) == mrCancel) return;
    }
    // Marked records go before the current one, so a single marked record is deleted even when the
    // current record is another.
    if (FBookmarks->BookmarkCount() > 0) {
        FBookmarks->DeleteMarkedRecords();
        FSelection->ClearSelection();
    } else {
        ds->Delete();
    }
}

void TCustomDBGridGx::CopyFromPriorRecord() {
    int active = FDataLink->ActiveRecord();
    int dataCol = FocusedColumnIndex();
    // Row 0 of the buffer has no row above it to copy from.
    if (active <= 0 || !ColumnEditable(dataCol)) return;
    TField* f = FColumns->ColumnAt(dataCol)->Field();
    if (!f) return;
    // A lookup field's value follows from its key fields, so the keys are copied instead of the
    // value shown.
    bool lookup = f->Lookup() && !f->KeyFields().empty();
    Variant value;
    {
        // Makes the row above the active one just long enough to read it. The guard puts the
        // active record back even if reading throws, and this must happen before Edit below, which
        // works on the current record.
        ActivateRow(active - 1);
        const TScopeExit restore([this] { RestoreActiveRecord(); });
        value = lookup ? f->DataSet()->FieldValues(f->KeyFields()) : f->AsVariant();
    }
    FSelection->ClearSelection();
    TDataSet* ds = f->DataSet();
    ds->Edit();
    if (lookup)
        ds->SetFieldValues(f->KeyFields(), value);
    else
        f->SetAsVariant(value);
    ShowCellEditor();
    if (CellEditor()) CellEditor()->SelectAll();
}

// ---- key down -----------------------------------------------------------------------------------

void TCustomDBGridGx::KeyDown(Word& Key, TShiftState Shift) {
    // Set before anything else, because the row moves and the presses that mark rows depend on it.
    // Ctrl toggles, and so does a grid whose selection is not cleared by moving.
    SelectToggleMode = Shift.Contains(ssCtrl) || !(FOptionsGx & dghClearSelection);
    TWinControl::KeyDown(Key, Shift);
    // A handler that sets the key to 0 has taken it.
    if (Key == 0) return;
    if (FilterRowKeyDown(Key, Shift)) return;
    // In a right-to-left grid the arrows are swapped once here, so the code below can treat Left
    // as towards the first column.
    if (UseRightToLeftAlignment()) {
        if (Key == VK_LEFT)
            Key = VK_RIGHT;
        else if (Key == VK_RIGHT)
            Key = VK_LEFT;
    }
    if (!FDataLink->Active() || !GridAcceptsKey(Key, Shift)) return;
    TDataSet* ds = FDataLink->DataSet();
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool shift = Shift.Contains(ssShift);
    const bool multi = (FOptions & dgMultiSelect) != 0;
    const Word key = Key;
    // Cleared at the start, so that each return below reports the key as used. The cases that end
    // in break get it back after the switch.
    Key = 0;
    // Keys of the incremental search first.
    if (FIncSearchActive) {
        // Plain Return only ends the search; with Ctrl it goes on searching, further down.
        if ((key == VK_RETURN || key == VK_ESCAPE || key == VK_F2) && NoModifier(Shift)) {
            StopIncrementalSearch();
            return;
        }
        if (key == VK_BACK && NoModifier(Shift)) {
            // Drops the last character, a whole code point.
            int n = Utf8Length(FIncSearchText);
            FIncSearchText = Utf8Copy(FIncSearchText, 1, n - 1);
            InvalidateOneRow(CurrentCell().Y);
            StartIncSearchTimer();
            return;
        }
        if (key == VK_RETURN && IsCtrlOnly(Shift)) {
            IncrementalSearch(String(), FIncPause, shift ? 0 : 1);
            return;
        }
    }
    // KeyPress holds back the characters of these same keys, so that they don't open the editor
    // after the node has changed.
    if ((key == VK_MULTIPLY || key == VK_ADD || key == VK_SUBTRACT) && MemTable() &&
        MemTable()->TreeViewMode()) {
        StepCurrentNode(key == VK_MULTIPLY ? 0 : key == VK_ADD ? 1 : -1);
        return;
    }
    // Fetches before the move and then goes on to it. With 11 rows, the top at 5 and 10 visible,
    // 11 - 1 - 5 = 5 is less than 10, so ten more records are asked for.
    if (key == VK_NEXT && !ctrl && MemTable() && RowsCount() - 1 - TopLeftCell().Y < VisibleRowsCount())
        MemTable()->FetchRecords(std::max(1, VisibleRowsCount())); // a page more to move into
    if (ctrl && key == VK_OEM_7) {
        CopyFromPriorRecord();
        return;
    }
    if (ctrl && key == 'F' && (FOptionsGx & (dghIncSearch | dghDialogFind))) {
        const bool dialog = (FOptionsGx & dghDialogFind) != 0;
        // With both options set, the first Ctrl+F starts the incremental search, and a second one
        // during that search opens the dialog.
        if ((FOptionsGx & dghIncSearch) && !(dialog && FIncSearchActive)) {
            IncrementalSearch(String(), -1, 2);
            return;
        }
        if (FIncSearchActive) StopIncrementalSearch();
        OpenFindDialog(String(), String(), true);
        return;
    }
    // Comes before the switch because Insert and Delete with Shift or Ctrl may be clipboard keys;
    // those it refuses are handled below.
    if (ClipboardKey(key, Shift)) return;
    switch (key) {
    case VK_PRIOR:
    case VK_UP:
        // Ctrl goes to the first row in the buffer, not the first record: with active row 4 the
        // move is -4.
        if (ctrl) {
            if (shift && multi)
                MoveRowsExtending(-FDataLink->ActiveRecord(), true);
            else {
                ClearSelectionIfAllowed();
                FDataLink->MoveBy(-FDataLink->ActiveRecord());
            }
        } else if (key == VK_UP) {
            PriorRow(shift && multi);
        } else {
            MoveRowsExtending(-std::max(1, VisibleRowsCount()), shift && multi);
        }
        return;
    case VK_NEXT:
    case VK_DOWN:
        if (ctrl) {
            // The distance to the last buffered row: 10 rows with row 3 active give 6.
            int distance = FDataLink->BufferCount() - FDataLink->ActiveRecord() - 1;
            if (shift && multi)
                MoveRowsExtending(FDataLink->RecordCount() - FDataLink->ActiveRecord() - 1, true);
            else {
                ClearSelectionIfAllowed();
                FDataLink->MoveBy(distance);
            }
        } else if (key == VK_DOWN) {
            NextRow(shift && multi);
        } else {
            MoveRowsExtending(std::max(1, VisibleRowsCount()), shift && multi);
        }
        return;
    case VK_HOME:
    case VK_END: {
        bool toEnd = key == VK_END;
        // Home and End walk the records with Ctrl, when there is at most one data column, or when
        // whole rows are selected.
        bool records = ctrl || ColsCount() - FIndicatorOffset <= 1 || (FOptions & dgRowSelect);
        if (!records) {
            // The direction points inwards, so a hidden column at the edge is passed towards the
            // middle.
            MoveToColumn(toEnd ? ColsCount() - 1 : FIndicatorOffset, toEnd ? -1 : 1, shift && multi);
        } else if (shift && multi) {
            MoveRowsExtending(toEnd ? ds->RecordCount() : -ds->RecordCount(), true);
        } else {
            ClearSelectionIfAllowed();
            if (toEnd)
                ds->Last();
            else
                ds->First();
        }
        return;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        int dir = key == VK_LEFT ? -1 : 1;
        if (ctrl) {
            // The reversed direction again leads inwards from a hidden edge column.
            MoveToColumn(dir < 0 ? FIndicatorOffset : ColsCount() - 1, -dir, false);
        } else if (FOptions & dgRowSelect) {
            // With whole rows selected there is no cell to move to, so the arrows scroll sideways,
            // from the first scrolled column to the last one.
            int left = std::clamp(TopLeftCell().X + dir, FixedColsCount(), ColsCount() - 1);
            SetFirstVisibleCol(left);
        } else {
            if (!(shift && multi)) ClearSelectionIfAllowed();
            MoveToColumn(CurrentCell().X + dir, dir, shift && multi);
        }
        return;
    }
    case VK_TAB:
        if (!Shift.Contains(ssAlt)) TabStep(shift);
        return;
    case VK_RETURN:
        if (FOptionsGx & dghEnterAsTab) {
            TabStep(shift);
            return;
        }
        break;
    case VK_ESCAPE:
        // Escape reaches this point only when no search is running. It undoes the edit before
        // hiding the editor, then ends a mouse action still under way.
        CancelPendingEdit();
        ClearSelectionIfAllowed();
        if (!(FOptions & dgAlwaysShowEditor)) HideEditorWindow();
        if (GridActivity() != gaNormal || FTrackingState != 0) CancelMode();
        return;
    case VK_DELETE:
        // Reached when the clipboard keys have not claimed Ctrl+Delete, for example when nothing
        // is selected.
        if (ctrl) {
            if (!FReadOnly && !ds->IsEmpty() && ds->CanModify() && (AllowedOperations & alopDeleteGx))
                DeleteRecordsConfirmed();
            return;
        }
        if (!(FOptions & dgRowSelect)) {
            int dc = FocusedColumnIndex();
            if (dc >= 0 && dc < FColumns->Count()) {
                TColumnGx* c = FColumns->ColumnAt(dc);
                int kind = c->GetCellKind();
                TField* f = c->Field();
                // Kinds 4 and 5 are the check-box and image cells; Delete sets them to null
                // directly, without opening an editor.
                if ((kind == 4 || kind == 5) && f && !f->ReadOnly() && c->CanModify(true)) {
                    c->UpdateData(String(), Null(), false);
                    return;
                }
            }
        }
        break;
    case VK_INSERT:
        if (!shift && ds->CanModify() && !FReadOnly && (FOptions & dgEditing)) {
            ClearSelectionIfAllowed();
            // Appending stands in where inserting is not allowed. With neither allowed the key is
            // still used up.
            if (AllowedOperations & alopInsertGx)
                ds->Insert();
            else if (AllowedOperations & alopAppendGx)
                ds->Append();
            return;
        }
        break;
    case VK_F2:
        if (NoModifier(Shift)) {
            SetEditingActive(true);
            return;
        }
        break;
    default:
        break;
    }
    // Keys that left the switch by break are still unused and go on to the base class.
    Key = key;
    TCustomGridGx::KeyDown(Key, Shift);
}

// ---- characters ---------------------------------------------------------------------------------

void TCustomDBGridGx::KeyPress(char16_t& Key) {
    // A character beyond the basic plane arrives in two halves: the first waits for the second.
    if (Key >= 0xD800 && Key <= 0xDBFF) {
        // Stored until the next call; for U+1F600 the halves are D83D and DE00.
        FPendingSurrogate = Key;
        Key = 0;
        return;
    }
    WideString wide;
    if (FPendingSurrogate && Key >= 0xDC00 && Key <= 0xDFFF) wide.push_back(FPendingSurrogate);
    // Cleared whatever comes next, so a half left alone can't join a later character.
    FPendingSurrogate = 0;
    wide.push_back(Key);
    // Key holds only the last UTF-16 unit, so the search below takes the whole character from this
    // text.
    FKeyPressText = WideToUtf8(wide);
    if (FilterRowKeyPress(Key)) return;
    // Space steps a check-box or image cell, unless an OnKeyPress handler takes it.
    if (Key == u' ' && !(FOptions & dgRowSelect)) {
        const int dc = FocusedColumnIndex();
        TColumnGx* column = dc >= 0 && dc < FColumns->Count() ? FColumns->ColumnAt(dc) : nullptr;
        const int kind = column ? column->GetCellKind() : 0;
        if (kind == 4 || kind == 5) {
            TWinControl::KeyPress(Key);
            // GetKeyState is negative while the key is down, so Shift+Space steps backwards.
            if (Key == u' ') column->StepValue(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
            return;
        }
    }
    if ((Key == u'*' || Key == u'+' || Key == u'-') && MemTable() && MemTable()->TreeViewMode()) {
        TWinControl::KeyPress(Key); // the tree keys open no editor
        return;
    }
    // KeyDown has already made the step to the next cell; the character that follows is passed on
    // as a Tab.
    if ((FOptionsGx & dghEnterAsTab) && Key == VK_RETURN) Key = VK_TAB;
    if (Key == VK_RETURN && !(FOptions & dgAlwaysShowEditor) && FDataLink->Active())
        FDataLink->UpdateRecord();
    TDataSet* ds = FDataLink->DataSet();
    // States below dsEdit mean that no record is being changed, so typing may search.
    bool browsing = FDataLink->Active() && ds->State() < dsEdit;
    bool columnEditable = ColumnEditable(FocusedColumnIndex()) && (FOptions & dgEditing);
    bool editorHidden = !CellEditor() || !CellEditor()->Visible();
    // With this option typing starts a search even in an editable column, as long as no editor is
    // showing.
    bool prefer = (FOptionsGx & dghPreferIncSearch) && !(FOptions & dgAlwaysShowEditor) && editorHidden;
    bool searching = FIncSearchActive || prefer || ((FOptionsGx & dghIncSearch) && !columnEditable);
    if (searching && browsing && (Key >= 32 || Key == VK_BACK)) {
        TWinControl::KeyPress(Key);
        // The handlers have run by now, and one that cleared Key prevents the search. With only
        // dghIncSearch set and no search running, the character ends here without starting one.
        if (Key >= 32 && (FIncSearchActive || prefer)) {
            // The character that opens the search uses a pause of 1500; later ones keep the pause
            // the search already has.
            IncrementalSearch(FKeyPressText, FIncSearchActive ? FIncPause : 1500, 2);
            Key = 0;
        }
        return;
    }
    TCustomGridGx::KeyPress(Key);
}

void TCustomDBGridGx::GridKeyPress(char16_t& Key) {
    // Return writes the edited text to the record before the base class handles the key.
    if (Key == VK_RETURN && !(FOptions & dgAlwaysShowEditor) && FDataLink->Active() && EditingActive())
        FDataLink->UpdateRecord();
    TCustomGridGx::GridKeyPress(Key);
}

void TCustomDBGridGx::KeyUp(Word& Key, TShiftState Shift) {
    // Ctrl-clicks on titles only note that the sort marking has changed. Reporting it on release
    // lets several columns be marked with a single report.
    if (FCtrlSortPending && Key == VK_CONTROL) {
        FCtrlSortPending = false;
        SortMarkingChanged();
    }
    TCustomGridGx::KeyUp(Key, Shift);
}
