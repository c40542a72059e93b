// The importers' walk over the selection, the error trap, and the text and grid-data stream
// readers.
#include "grid/DBGridGxImpExp.h"

#include "grid/GxLibConsts.h"
#include "gui/Controls.h"
#include "gui/Dialogs.h"
#include "rtl/CodePage.h"
#include "rtl/ErrorWording.h"
#include "rtl/ScopeGuards.h"

#include <cstdint>
#include <cstring>

namespace {

bool Editing(TDataSet* ds) {
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

} // namespace

void TDBGridGxImport::ReadRow(const std::vector<int>& Columns) {
    for (int col : Columns)
        ReadCell(col);
}

// Turns what is left of the stream into new records, one per row, until a reader sets AtEnd. The
// reader must already stand on the first value of a row, as ReadPrefix and ReadRow leave it.
void TDBGridGxImport::InsertRemainingRows(bool Append) {
    TDataSet* ds = Grid->DataSet();
    while (!AtEnd) {
        if (Append)
            ds->Append();
        else
            ds->Insert();
        ReadRow(ImportColumns);
        ds->Post();
        // Insert places a record before the current one. Stepping past the record just posted
        // returns to the old current record, so the next row lands after this one and the stream's
        // order is kept.
        if (!Append) ds->Next();
    }
}

// Sets up the stream, picks target columns and rows from the selection, and lets the overridden
// ReadPrefix, ReadRow and ReadCell do the parsing. An insert already under way when the import
// starts makes all branches add records instead of overwriting existing ones.
void TDBGridGxImport::ReadFromStream(TStream& AStream, bool ImportAll) {
    Stream = &AStream;
    AtEnd = false;
    TDataSet* ds = Grid->DataSet();
    if (ImportAll) {
        // This has to happen before the row is saved and the selection kind is read: the saved row
        // is then the first record, and the focused column the first visible one.
        Grid->ClearSelection();
        ds->First();
        std::vector<int> visible = VisibleColumnsBetween(Grid, 0, Grid->ColumnCount() - 1);
        if (!visible.empty()) Grid->FocusColumnAt(visible.front());
    }
    bool append = ds->Eof();
    bool inserting = ds->State() == dsInsert;
    {
        ds->DisableControls();
        TScopeExit enableControls([ds] { ds->EnableControls(); });
        if (!inserting) Grid->SaveRowPosition();
        // Guards run in reverse order, so the cursor is back on its row before the controls are
        // enabled again. The flag is captured by reference because the default branch below
        // changes it.
        TScopeExit restoreRow([&] {
            if (!inserting) Grid->RestoreRowPosition();
        });
        try {
            switch (Grid->SelectionKind()) {
            case gstRecordBookmarks: {
                ImportColumns = VisibleColumnsBetween(Grid, 0, Grid->ColumnCount() - 1);
                ReadPrefix();
                if (inserting) {
                    InsertRemainingRows(append);
                } else {
                    TBMListGx* marks = Grid->MarkedRows();
                    // The marked rows set the number of records visited. If the stream ends
                    // sooner, the remaining ReadRow calls store nothing; if it is longer, the
                    // surplus is not read.
                    for (int i = 0; i < marks->BookmarkCount(); ++i) {
                        ds->GotoBookmark(marks->BookmarkAt(i));
                        ReadRow(ImportColumns);
                    }
                }
                break;
            }
            case gstRectangle: {
                ImportColumns = VisibleColumnsBetween(Grid, Grid->RectLeftCol(), Grid->RectRightCol());
                ReadPrefix();
                if (inserting) {
                    InsertRemainingRows(append);
                } else {
                    ForEachRectangleRow(Grid, [this] { ReadRow(ImportColumns); });
                }
                break;
            }
            case gstColumns:
            case gstAll:
                ImportColumns = Grid->SelectionKind() == gstColumns
                                    ? Grid->SelectedColumns()
                                    : VisibleColumnsBetween(Grid, 0, Grid->ColumnCount() - 1);
                ReadPrefix();
                if (inserting) {
                    InsertRemainingRows(append);
                } else {
                    for (ds->First(); !ds->Eof(); ds->Next())
                        ReadRow(ImportColumns);
                }
                break;
            default: {
                ImportColumns =
                    VisibleColumnsBetween(Grid, Grid->FocusedColumnIndex(), Grid->ColumnCount() - 1);
                ReadPrefix();
                if (inserting) {
                    InsertRemainingRows(append);
                } else {
                    // Without a block selection the data flows down from the starting row and
                    // right from the focused column, until either the records or the values run
                    // out.
                    Grid->RestoreRowPosition();
                    do {
                        ReadRow(ImportColumns);
                        ds->Next();
                    } while (!ds->Eof() && !AtEnd);
                    if (Grid->AllowAppend()) {
                        append = true;
                        // Values beyond the last record become appended records. Setting the flag
                        // also keeps restoreRow from moving back, so the cursor stays where the
                        // import ended.
                        inserting = true;
                        InsertRemainingRows(append);
                    }
                }
                break;
            }
            }
        } catch (...) {
            // The record being filled is dropped rather than left half-filled for the next move to
            // post; what was stored in records before stays.
            if (Editing(ds)) ds->Cancel();
            throw;
        }
    }
    ReadTrailer();
}

void TDBGridGxImport::ReadFromFile(const String& FileName, bool ImportAll) {
    TFileStream file(FileName, fmOpenRead);
    ReadFromStream(file, ImportAll);
}

// Wraps each field assignment with the checks and the error question. Col is -1 for a value that
// has no grid column. Target is the field that receives the value, while Field is the column's own
// field, which the callback may need for its lookup settings.
void TDBGridGxImport::StoreCell(int Col, const std::function<void(TField* Target, TField* Field)>& Store) {
    if (Col < 0 || !Grid->CanModifyCell(Col)) return;
    TField* target = CellTargetField(Grid, Col);
    if (!target) return;
    TField* field = Grid->ColumnField(Col);
    TDataSet* ds = target->DataSet();
    if (!ds->CanModify()) return;
    if (!Editing(ds)) ds->Edit();
    // Edit may return without the data set having entered an edit state; the value is then
    // skipped.
    if (!Editing(ds)) return;
    try {
        // EAbort passes through unasked, since it already means that the import is to stop. Other
        // exceptions lead to the question unless IgnoreAllErrors is set.
        Store(target, field);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        if (IgnoreAllErrors) return;
        const String text = GxLibText(SErrorDuringInsertValueGx) + "\n" + ErrorWording(e) + "\n\n" +
                            GxLibText(SIgnoreErrorGx);
        switch (MessageDlg(text, mtError, TMsgDlgButtons{mbYes, mbNo, mbAll}, 0)) {
        case mrYes:
            return;
        case mrAll:
            // Holds for the rest of this import; both readers clear the flag when they start.
            IgnoreAllErrors = true;
            return;
        default:
            // Raises EAbort, which leaves through the handler in ReadFromStream, where the
            // unfinished record is cancelled.
            Abort();
        }
    }
}

// ---- text ----------------------------------------------------------------------------------------

void TDBGridGxImportAsText::ReadFromStream(TStream& AStream, bool ImportAll) {
    IgnoreAllErrors = false;
    // The base method calls ReadPrefix, which already reads a character, so the bounds must be
    // known before it runs.
    FPosition = AStream.Position();
    FSize = AStream.Size();
    TDBGridGxImport::ReadFromStream(AStream, ImportAll);
}

bool TDBGridGxImportAsText::NextChar() {
    // The last byte (the terminating zero of clipboard text) is never read.
    if (FPosition >= FSize - 1 || Stream->Read(&LastChar, 1) != 1) return false;
    ++FPosition;
    return true;
}

// Reads one step ahead and classifies it: 0 is a cell byte held in LastChar, 1 a TAB, 2 a CR LF
// pair, 3 the end. A CR without LF is an error, whereas a lone LF counts as cell text.
int TDBGridGxImportAsText::CheckState() {
    if (!NextChar()) {
        AtEnd = true;
        LastState = 3;
    } else if (LastChar == '\t') {
        LastState = 1;
    } else if (LastChar == '\r') {
        if (!NextChar() || LastChar != '\n')
            throw Exception("TDBGridGxImportAsText.CheckState: " + GxLibText(SInvalidTextFormatGx));
        LastState = 2;
    } else {
        LastState = 0;
    }
    return LastState;
}

// Expects the cell's first byte in LastChar. It collects bytes up to the next separator and, after
// a TAB, also reads the first step of the next cell, so LastState then describes that cell.
int TDBGridGxImportAsText::ReadCellText() {
    AnsiString text(1, LastChar);
    while (CheckState() == 0)
        text += LastChar;
    if (LastState == 1) CheckState();
    LastString = text;
    return LastState == 1 ? 1 : LastState;
}

void TDBGridGxImportAsText::ReadPrefix() {
    CheckState();
}

// Starts with LastState describing the row's first step and ends with that of the next row. For
// "a", TAB, TAB, "b" the second TAB is met as state 1, so Columns[1] gets an empty text and "b"
// goes to Columns[2]. Cells beyond the given columns are read but not stored.
void TDBGridGxImportAsText::ReadRow(const std::vector<int>& Columns) {
    if (LastState == 3) return;
    const size_t count = Columns.size();
    size_t p = 0;
    if (LastState == 0) {
        ReadCellText();
        if (count > 0) ReadCell(Columns[0]);
        p = 1;
        // ReadCellText already read past a TAB: the state is that of the next cell's first byte.
    }
    while (LastState == 0 || LastState == 1) {
        if (LastState == 1) {
            LastString.clear();
            CheckState();
        } else {
            ReadCellText();
        }
        if (p < count) ReadCell(Columns[p]);
        ++p;
    }
    CheckState();
}

void TDBGridGxImportAsText::ReadCell(int Col) {
    // Converted as a whole cell, because a multi-byte character arrives one byte at a time.
    const String text = Utf8FromAnsi(LastString);
    StoreCell(Col, [&](TField* target, TField* field) {
        if (field->Lookup()) {
            TDataSet* lookup = field->LookupDataSet();
            // The text is the displayed value, so it is looked up and the key stored instead.
            // Without a match the target keeps its value.
            if (lookup &&
                lookup->Locate(field->LookupResultField(), Variant(text), loCaseInsensitive | loPartialKey))
                target->SetAsVariant(lookup->FieldValues(field->LookupKeyFields()));
        } else if (Grid->CellKind(Col) == 3) {
            const TStrings* pick = Grid->PickList(Col);
            const TStrings* keys = Grid->KeyList(Col);
            const int index = pick ? pick->IndexOf(text) : -1;
            if (index < 0)
                target->Clear();
            else
                target->SetText(keys && index < keys->Count() ? keys->Strings(index) : String());
        } else {
            target->SetText(text);
        }
    });
}

// ---- grid-data stream ----------------------------------------------------------------------------

void TDBGridGxImportAsVCLDBIF::ReadFromStream(TStream& AStream, bool ImportAll) {
    IgnoreAllErrors = false;
    TDBGridGxImport::ReadFromStream(AStream, ImportAll);
}

void TDBGridGxImportAsVCLDBIF::FormatError() const {
    throw Exception("TDBGridGxImportAsVCLDBIF.ReadPrefix: " + GxLibText(SInvalidVCLDBIFFormatGx));
}

void TDBGridGxImportAsVCLDBIF::ReadExact(void* Buffer, Int64 Count) {
    // The size is compared first, so a truncated stream ends in the format error, not in a partly
    // filled buffer.
    if (Count > Stream->Size() - Stream->Position() || Stream->Read(Buffer, Count) != Count) FormatError();
}

// The header is a 7-byte signature, one byte that is not checked, and a 4-byte column count. For
// each column a flag byte and a zero-terminated name follow; both are skipped because values are
// matched to columns by position.
void TDBGridGxImportAsVCLDBIF::ReadPrefix() {
    char header[12];
    ReadExact(header, 12);
    if (std::memcmp(header, "VCLDBIF", 7) != 0) FormatError();
    std::int32_t count = 0;
    std::memcpy(&count, header + 8, 4);
    if (count < 0) FormatError();
    for (std::int32_t i = 0; i < count; ++i) {
        char b = 0;
        ReadExact(&b, 1); // visible flag
        do
            ReadExact(&b, 1);
        while (b != 0); // field name
    }
    FColumnCount = count;
    // Loads the first value ahead, so that AtEnd is already right when the row loops test it.
    ReadNextValue();
    // Without columns no row would ever take a value: values after such a header are malformed.
    if (FColumnCount == 0 && !AtEnd) FormatError();
}

void TDBGridGxImportAsVCLDBIF::ReadNextValue() {
    if (AtEnd) return;
    char tag = 0;
    ReadExact(&tag, 1);
    LastValue = Unassigned();
    LastIsBinary = false;
    switch (tag) {
    case 0:
        AtEnd = true;
        break;
    case 2:
        LastValue = Null();
        break;
    case 3: {
        std::int32_t v = 0;
        ReadExact(&v, 4);
        LastValue = Variant(static_cast<int>(v));
        break;
    }
    case 4: {
        double v = 0;
        ReadExact(&v, 8);
        LastValue = Variant(v);
        break;
    }
    case 5:
    case 6: {
        std::int32_t length = 0;
        ReadExact(&length, 4);
        // Checked before the buffer is allocated, so a damaged length cannot ask for more memory
        // than the stream has bytes left.
        if (length < 0 || length > Stream->Size() - Stream->Position()) FormatError();
        AnsiString bytes(static_cast<size_t>(length), '\0');
        ReadExact(bytes.data(), length);
        LastIsBinary = tag == 6;
        LastValue = Variant(bytes);
        break;
    }
    default:
        break; // unassigned, no payload
    }
}

// Takes as many values as the stream has columns, whatever the grid offers. With three stream
// columns and two targets the third value goes to -1: it is consumed, and the next row still
// starts at its own first value.
void TDBGridGxImportAsVCLDBIF::ReadRow(const std::vector<int>& Columns) {
    for (int k = 0; k < FColumnCount; ++k)
        ReadCell(static_cast<size_t>(k) < Columns.size() ? Columns[static_cast<size_t>(k)] : -1);
}

namespace {

bool IsTextField(TFieldType type) {
    return type == ftString || type == ftWideString || type == ftMemo || type == ftFmtMemo ||
           type == ftFixedChar || type == ftBoolean || type == ftLargeint || type == ftGuid ||
           type == ftOraClob;
}

} // namespace

void TDBGridGxImportAsVCLDBIF::ReadCell(int Col) {
    // An unassigned value leaves the field as it is, while a null clears it. After the end tag
    // LastValue stays unassigned, so further calls change nothing.
    if (!VarIsEmpty(LastValue) && Col >= 0) {
        StoreCell(Col, [&](TField* target, TField*) {
            if (VarIsNull(LastValue)) {
                target->Clear();
            } else if (VarIsStr(LastValue)) {
                // Strings travel as GBK; binary values of text fields as well, other binary
                // values byte for byte.
                const AnsiString bytes = LastValue.AsString();
                const bool text = !LastIsBinary || IsTextField(target->DataType());
                target->SetAsVariant(Variant(text ? Utf8FromAnsi(bytes) : bytes));
            } else {
                target->SetAsVariant(LastValue);
            }
        });
    }
    ReadNextValue();
}
