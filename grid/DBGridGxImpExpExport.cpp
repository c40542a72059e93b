// The exporters' walk over the selection, the footer totals, and the text, CSV and grid-data
// stream formats.
#include "grid/DBGridGxImpExp.h"

#include "grid/DBGridGxFooters.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

// Walks the selected rows of the grid and writes them as text, CSV or the grid-data stream. The
// base exporter moves the data set's cursor, calls the virtual Put methods for prefix, titles,
// records, footers and suffix in that order, and adds each record to the footer totals right after
// writing it. The derived exporters override only the steps their format needs. ExportColumns,
// fixed at the start of the walk, gives both the order of the cells and the index into the totals.
void StreamWriteText(TStream& Stream, const AnsiString& Text) {
    if (!Text.empty()) Stream.WriteBuffer(Text.data(), static_cast<Int64>(Text.size()));
}

// Takes UTF-8 and converts it. Bytes that are already in their final form, such as separators and
// binary records, go through WriteBytes instead, since a conversion would alter them.
void TDBGridGxExport::Write(const String& Utf8Text) {
    StreamWriteText(*Stream, AnsiFromUtf8(Utf8Text));
}

void TDBGridGxExport::WriteBytes(const AnsiString& Bytes) {
    StreamWriteText(*Stream, Bytes);
}

std::vector<int> VisibleColumnsBetween(TDBGridGxImpExpSource* Grid, int From, int To) {
    std::vector<int> cols;
    // With five columns of which column 1 is hidden, From -1 and To 2 give {0, 2}. A From beyond
    // To gives an empty list.
    for (int c = std::max(From, 0); c <= To && c < Grid->ColumnCount(); ++c)
        if (Grid->ColumnVisible(c)) cols.push_back(c);
    return cols;
}

TField* CellTargetField(TDBGridGxImpExpSource* Grid, int Col) {
    TField* field = Grid->ColumnField(Col);
    if (!field || !field->Lookup()) return field;
    return field->KeyFields().empty() ? nullptr : field->DataSet()->FindField(field->KeyFields());
}

void ForEachRectangleRow(TDBGridGxImpExpSource* Grid, const std::function<void()>& Visit) {
    TDataSet* ds = Grid->DataSet();
    const TBookmark bottom = Grid->RectBottomRow();
    ds->GotoBookmark(Grid->RectTopRow());
    while (!ds->Eof()) {
        Visit();
        // The comparison follows the visit, so the bottom row is included and a rectangle of one
        // row is visited once. Visit must leave the cursor on its row, or the comparison and the
        // Next start from the wrong record.
        if (CompareBookmarkStrings(ds, ds->GetBookmark(), bottom) == 0) break;
        ds->Next();
    }
}

void TDBGridGxExport::WriteToStream(TStream& AStream, bool ExportAll) {
    Stream = &AStream;
    const TDBGridGxSelectionType kind = ExportAll ? gstAll : Grid->SelectionKind();
    // Leaves before PutPrefix, so not even a header is written.
    if (kind == gstNon) return;
    TDataSet* ds = Grid->DataSet();
    auto begin = [&](std::vector<int> columns) {
        ExportColumns = std::move(columns);
        // One slot per exported column and footer row: three columns and two footer rows make six.
        // Assigning fresh values also drops the totals of an earlier run.
        const size_t totals = ExportColumns.size() * static_cast<size_t>(std::max(Grid->FooterRowCount(), 0));
        FooterTotals.assign(totals, TFooterTotal());
        FooterUnits.assign(totals, TFooterUnits());
        // Comes after ExportColumns is set, because the grid-data header writes the number of
        // columns.
        PutPrefix();
        if (Grid->ShowTitles()) PutTitles(ExportColumns);
    };
    auto record = [&] {
        // Both steps read the current record, so neither may move the cursor.
        PutRecord(ExportColumns);
        AddToTotals();
    };
    {
        ds->DisableControls();
        TScopeExit enableControls([ds] { ds->EnableControls(); });
        Grid->SaveRowPosition();
        // Runs before the controls are enabled again, so the grid does not show the rows passed
        // during the walk.
        TScopeExit restoreRow([this] { Grid->RestoreRowPosition(); });
        switch (kind) {
        case gstRecordBookmarks: {
            begin(VisibleColumnsBetween(Grid, 0, Grid->ColumnCount() - 1));
            TBMListGx* marks = Grid->MarkedRows();
            for (int i = 0; i < marks->BookmarkCount(); ++i) {
                ds->GotoBookmark(marks->BookmarkAt(i));
                record();
            }
            break;
        }
        case gstRectangle: {
            begin(VisibleColumnsBetween(Grid, Grid->RectLeftCol(), Grid->RectRightCol()));
            ForEachRectangleRow(Grid, record);
            break;
        }
        case gstColumns:
            // Takes the selected columns as the grid gives them, without the visibility filter
            // used for the other kinds.
            begin(Grid->SelectedColumns());
            for (ds->First(); !ds->Eof(); ds->Next())
                record();
            break;
        default:
            begin(VisibleColumnsBetween(Grid, 0, Grid->ColumnCount() - 1));
            for (ds->First(); !ds->Eof(); ds->Next())
                record();
            break;
        }
        // The footers come after the last record, when the totals are complete.
        for (int r = 0; r < Grid->FooterRowCount(); ++r)
            PutFooter(ExportColumns, r);
    }
    PutSuffix(); // only after a walk that no exception ended
}

void TDBGridGxExport::WriteToFile(const String& FileName, bool ExportAll) {
    // The file is created before the selection is looked at, so a grid without a selection leaves
    // an empty file.
    TFileStream file(FileName, fmCreate);
    WriteToStream(file, ExportAll);
}

void TDBGridGxExport::PutRecord(const std::vector<int>& Columns) {
    TCellParamsGx params;
    for (int col : Columns) {
        Grid->DataCellParams(col, params);
        PutDataCell(col, params);
    }
}

void TDBGridGxExport::PutFooter(const std::vector<int>& Columns, int FooterRow) {
    TCellParamsGx params;
    for (size_t i = 0; i < Columns.size(); ++i) {
        const TFooterValueTypeGx type = Grid->FooterValueType(Columns[i], FooterRow);
        // The total is offered as a preset, and FooterCellParams has the last word on the text.
        // Other footer kinds start empty, which also clears the text left by the previous cell.
        params.Text =
            type == fvtSum || type == fvtCount ? TotalText(static_cast<int>(i), FooterRow) : String();
        Grid->FooterCellParams(Columns[i], FooterRow, params);
        PutFooterCell(static_cast<int>(i), FooterRow, Columns[i], params);
    }
}

// Finds the field a footer sums or counts: the one the footer names, else the one the column
// shows. The result is nullptr when the data set has no such field, and callers must check for it.
TField* TDBGridGxExport::FooterField(int Col, int FooterRow) const {
    const String name = Grid->FooterFieldName(Col, FooterRow);
    if (!name.empty()) return Grid->DataSet()->FindField(name);
    TField* field = Grid->ColumnField(Col);
    return field ? Grid->DataSet()->FindField(field->FieldName()) : nullptr;
}

void TDBGridGxExport::AddToTotals() {
    const size_t n = ExportColumns.size();
    for (int r = 0; r < Grid->FooterRowCount(); ++r) {
        for (size_t i = 0; i < n; ++i) {
            const TFooterValueTypeGx type = Grid->FooterValueType(ExportColumns[i], r);
            if (type != fvtSum && type != fvtCount) continue;
            TField* field = FooterField(ExportColumns[i], r);
            if (!field) continue;
            // Slots run row by row: with three columns, position 1 in footer row 1 is slot 1 + 1 *
            // 3 = 4. TotalText uses the same formula, and the two must stay alike.
            const size_t at = i + static_cast<size_t>(r) * n;
            TFooterTotal& total = FooterTotals[at];
            if (type == fvtSum) NoteUnit(at, Grid->FooterUnitFieldName(ExportColumns[i], r));
            // Currency holds four decimals as a scaled integer, so raw 10000 is 1. A count thus
            // grows by one per record, also when the field is null, whereas sums pass over nulls.
            if (type == fvtCount)
                total.Count(Currency::FromRaw(10000), 1);
            else if (IsMoneyAmountField(field) && !field->IsNull())
                total.Count(ShownMoney(field, ShownFormat(ExportColumns[i], r)), 1);
            else if (!field->IsNull())
                total.Count(FooterFigure(std::nearbyint(static_cast<long double>(field->AsFloat()) * 10000)),
                            1);
        }
    }
}

void TDBGridGxExport::NoteUnit(size_t At, const String& UnitField) {
    const TField* field = UnitField.empty() ? nullptr : Grid->DataSet()->FindField(UnitField);
    // With no unit field named, or none found in the data set, nothing is noted for the slot.
    if (field) FooterUnits[At].Count(TFooterUnits::UnitOf(field), 1);
}

String TDBGridGxExport::ShownFormat(int Col, int FooterRow) const {
    // The column shows the field summed unless the footer names another.
    const String name = Grid->FooterFieldName(Col, FooterRow);
    const TField* field = Grid->ColumnField(Col);
    // The names are compared without regard to case, so a footer naming "amount" on a column
    // showing "AMOUNT" still gets the column's format.
    if (!name.empty() && !(field && SameText(name, field->FieldName()))) return String();
    return Grid->ColumnDisplayFormat(Col);
}

String TDBGridGxExport::TotalText(int Position, int FooterRow) {
    const size_t n = ExportColumns.size();
    // Position counts within the exported columns, while the grid's methods want its own column
    // number.
    const int col = ExportColumns[static_cast<size_t>(Position)];
    const size_t at = static_cast<size_t>(Position) + static_cast<size_t>(FooterRow) * n;
    // Figures of several units add up to no total.
    if (!FooterUnits[at].OneUnit()) return String();
    // A total beyond what a footer holds is written as nothing, never as another number.
    const std::optional<Currency> total = FooterTotals[at].Sum();
    if (!total) return String();
    // As the grid's footer shows it: "￥62,706.83", not "62706.83".
    const String format = Grid->FooterDisplayFormat(col, FooterRow);
    // A count is formatted without a field; a sum needs its field to choose how the figure is
    // written.
    if (Grid->FooterValueType(col, FooterRow) == fvtCount) return FooterCountText(format, *total);
    TField* field = FooterField(col, FooterRow);
    if (!field) return String();
    return FooterAggregateText(field, format, *total);
}

// ---- text ----------------------------------------------------------------------------------------

void TDBGridGxExportAsText::WriteToStream(TStream& AStream, bool ExportAll) {
    // Reset on each run, so an exporter used twice does not begin its second output with a line
    // break.
    FirstRecord = true;
    TDBGridGxExport::WriteToStream(AStream, ExportAll);
}

// The break is written before each line except the first, so the output does not end in one.
void TDBGridGxExportAsText::StartRecordLine() {
    if (FirstRecord)
        FirstRecord = false;
    else
        WriteBytes("\r\n");
}

// Relies on FirstCell being set at the start of each line; PutRecord and PutFooter do that before
// the base class loops over the cells.
void TDBGridGxExportAsText::StartCell() {
    if (FirstCell)
        FirstCell = false;
    else
        WriteBytes("\t");
}

void TDBGridGxExportAsText::PutTitles(const std::vector<int>& Columns) {
    StartRecordLine();
    TCellParamsGx title;
    for (size_t i = 0; i < Columns.size(); ++i) {
        Grid->TitleParams(Columns[i], title);
        Write(title.Text);
        // Titles do not go through StartCell, so the separator is placed here, after each title
        // but the last. The CSV exporter therefore has to override this method as well as
        // StartCell.
        if (i + 1 < Columns.size()) WriteBytes("\t");
    }
}

void TDBGridGxExportAsText::PutRecord(const std::vector<int>& Columns) {
    StartRecordLine();
    FirstCell = true;
    TDBGridGxExport::PutRecord(Columns);
}

void TDBGridGxExportAsText::PutDataCell(int, const TCellParamsGx& Params) {
    StartCell();
    Write(Params.Text);
}

void TDBGridGxExportAsText::PutFooter(const std::vector<int>& Columns, int FooterRow) {
    StartRecordLine();
    FirstCell = true;
    TDBGridGxExport::PutFooter(Columns, FooterRow);
}

void TDBGridGxExportAsText::PutFooterCell(int, int, int, const TCellParamsGx& Params) {
    // Called for empty footer cells too, which keeps the totals under their columns.
    StartCell();
    Write(Params.Text);
}

// ---- CSV -----------------------------------------------------------------------------------------

void TDBGridGxExportAsCSV::StartCell() {
    if (FirstCell)
        FirstCell = false;
    else
        WriteBytes(String(1, Separator));
}

void TDBGridGxExportAsCSV::PutTitles(const std::vector<int>& Columns) {
    StartRecordLine();
    TCellParamsGx title;
    for (size_t i = 0; i < Columns.size(); ++i) {
        Grid->TitleParams(Columns[i], title);
        // Quoting doubles the quotes inside the text: a"b becomes "a""b". A separator or line
        // break in a title then stays part of its cell.
        Write(AnsiQuotedStr(title.Text, '"'));
        if (i + 1 < Columns.size()) WriteBytes(String(1, Separator));
    }
}

void TDBGridGxExportAsCSV::PutDataCell(int, const TCellParamsGx& Params) {
    StartCell();
    Write(AnsiQuotedStr(Params.Text, '"'));
}

void TDBGridGxExportAsCSV::PutFooterCell(int, int, int, const TCellParamsGx& Params) {
    StartCell();
    Write(AnsiQuotedStr(Params.Text, '"'));
}

// ---- grid-data stream ----------------------------------------------------------------------------

namespace {

// Appends the four bytes of the value, lowest first: 258 becomes 02 01 00 00.
void AppendInt32(AnsiString& out, std::int32_t value) {
    char b[4];
    std::memcpy(b, &value, 4); // the stream is little-endian, as the machine is
    out.append(b, 4);
}

// One tag byte stands before each value and tells how many bytes follow. The numbers are part of
// the stored format, so changing one makes existing streams unreadable.
enum : char {
    TagEnd = 0,
    TagUnassigned = 1,
    TagNull = 2,
    TagInteger = 3,
    TagFloat = 4,
    TagString = 5,
    TagBinary = 6
};

int TagOf(TFieldType type) {
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return TagInteger;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    // Dates and times travel as the field's floating-point value, not as formatted text.
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftFMTBcd:
        return TagFloat;
    case ftString:
    case ftBoolean:
    case ftMemo:
    case ftFixedChar:
    // A 64-bit integer does not fit the four bytes of TagInteger, so it is sent as text.
    case ftLargeint:
    case ftOraClob:
    case ftGuid:
        return TagString;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftWideString:
    case ftOraBlob:
        return TagBinary;
    // A field of another type is written as a bare tag, so its value is not carried but its place
    // in the row is kept.
    default:
        return TagUnassigned;
    }
}

// Text fields travel as GBK; the binary kinds that hold text as well.
bool HoldsText(TFieldType type) {
    return type == ftWideString || type == ftFmtMemo;
}

} // namespace

void TDBGridGxExportAsVCLDBIF::PutPrefix() {
    // The length is given explicitly: seven letters and the byte 1. Then come the column count in
    // four bytes and two bytes per column, so three columns make a header of 8 + 4 + 6 = 18 bytes.
    AnsiString header("VCLDBIF\x01", 8);
    AppendInt32(header, static_cast<std::int32_t>(ExportColumns.size()));
    for (int col : ExportColumns) {
        header += Grid->ColumnVisible(col) ? '\x01' : '\x00';
        header += '\x00';
    }
    WriteBytes(header);
}

void TDBGridGxExportAsVCLDBIF::PutSuffix() {
    // Stands where the first tag of another record would be, which is how the end of the rows
    // shows.
    WriteBytes(AnsiString(1, TagEnd));
}

// Writes one tagged value per column and no row length, so rows are told apart only by the column
// count in the header. Each column must therefore add exactly one value, even when it has no
// field.
void TDBGridGxExportAsVCLDBIF::PutRecord(const std::vector<int>& Columns) {
    AnsiString out;
    for (int col : Columns) {
        // A lookup column contributes its key value, the one that can be stored again on pasting.
        TField* field = CellTargetField(Grid, col);
        if (!field) {
            out += TagUnassigned;
            continue;
        }
        // Null has a tag of its own and so stays distinct from an empty string, which is TagString
        // with length 0.
        if (field->IsNull()) {
            out += TagNull;
            continue;
        }
        const int tag = TagOf(field->DataType());
        out += static_cast<char>(tag);
        if (tag == TagInteger) {
            AppendInt32(out, field->AsInteger());
        } else if (tag == TagFloat) {
            double v = field->AsFloat();
            char b[8];
            std::memcpy(b, &v, 8);
            out.append(b, 8);
        } else if (tag == TagString || tag == TagBinary) {
            // Text is converted before its length is taken, since the length counts the bytes
            // written: "中" has three bytes in UTF-8 but two in GBK, so 2 is stored. Pictures and
            // other binary data are passed on unconverted.
            const AnsiString bytes = tag == TagString || HoldsText(field->DataType())
                                         ? AnsiFromUtf8(field->AsString())
                                         : field->AsString();
            AppendInt32(out, static_cast<std::int32_t>(bytes.size()));
            out += bytes;
        }
    }
    WriteBytes(out);
}
