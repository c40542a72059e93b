// The export of what a grid shows into a workbook that the desktop's spreadsheet program opens.
#include "app/core/DataDm.h"

#include "app/core/ListNotRead.h"
#include "app/core/NotSetDate.h"
#include "app/core/ShellRunMime.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "grid/DBGridGx.h"
#include "gui/Desktop.h"
#include "gui/Forms.h"
#include "office/ExcelNumberFormat.h"
#include "office/WorkbookWriter.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <cmath>
#include <vector>

namespace {

const String XlsxMimeType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// How a grid column's cells go into the workbook.
enum class TCellKind {
    Text,   // the text the grid shows
    Number, // a number cell in the column's number format
    Money,  // the same, read as money
    Date,   // a date cell
};

// What one grid column writes: its field (none when the data set lacks it), the kind of its cells
// and their number or date format.
struct TExportColumn {
    TField* Field = nullptr;
    TCellKind Kind = TCellKind::Text;
    String NumberFormat;
};

bool IsMoneyField(const TField* field) {
    return field->DataType() == ftCurrency || field->DataType() == ftBCD;
}

// A number goes in as a number and a date as a date, so the spreadsheet sums and sorts them (a
// date that is not set is left out, whatever its field shows); a number the grid shows as a text
// of its own (OnGetText) goes in as that text.
TExportColumn ExportColumn(TColumnGx* column, TDataSet* data) {
    TExportColumn c;
    c.Field = data ? data->FindField(column->FieldName()) : nullptr;
    if (!c.Field) return c;
    if (dynamic_cast<const TTimeField*>(c.Field)) {
        c.Kind = TCellKind::Date;
        c.NumberFormat = "hh:mm:ss";
    } else if (dynamic_cast<const TDateTimeField*>(c.Field)) {
        c.Kind = TCellKind::Date;
        c.NumberFormat = "yyyy-mm-dd";
    } else if (dynamic_cast<const TNumericField*>(c.Field) && !c.Field->OnGetText) {
        c.Kind = IsMoneyField(c.Field) ? TCellKind::Money : TCellKind::Number;
        if (!Trim(column->DisplayFormat()).empty()) c.NumberFormat = ExcelNumberFormat(column->DisplayFormat());
    }
    return c;
}

void WriteRecord(TWorkbookWriter& book, int row, const std::vector<TExportColumn>& columns) {
    for (size_t j = 0; j < columns.size(); ++j) {
        const TExportColumn& c = columns[j];
        const int col = static_cast<int>(j);
        if (!c.Field || c.Field->IsNull() || IsDateNotSet(*c.Field)) continue;
        switch (c.Kind) {
        case TCellKind::Money:
            book.WriteNumber(row, col, c.Field->AsCurrency(), c.NumberFormat);
            break;
        case TCellKind::Number:
            book.WriteNumber(row, col, c.Field->AsFloat(), c.NumberFormat);
            break;
        case TCellKind::Date: {
            // A date with a time of day shows both.
            const TDateTime value = c.Field->AsDateTime();
            const bool timeOfDay = c.NumberFormat == "yyyy-mm-dd" && value != std::floor(value);
            book.WriteDate(row, col, value, timeOfDay ? "yyyy-mm-dd hh:mm:ss" : c.NumberFormat);
            break;
        }
        case TCellKind::Text:
            book.WriteText(row, col, c.Field->IsBlob() ? c.Field->AsString() : c.Field->Text());
            break;
        }
    }
}

// The title row, then a row per record from the first on, read with the controls disabled; the
// data set is left on its first record.
void WriteGridWorkbook(TDBGridGx* grid, const String& title, const String& fileName, bool shownOnly) {
    std::vector<TColumnGx*> exported;
    for (int j = 0; j < grid->Columns()->Count(); ++j)
        if (!shownOnly || grid->Columns()->ColumnAt(j)->Visible()) exported.push_back(grid->Columns()->ColumnAt(j));
    TWorkbookWriter book(fileName);
    book.AddSheet(TWorkbookWriter::SheetNameFor(title));
    for (size_t j = 0; j < exported.size(); ++j) {
        book.WriteText(0, static_cast<int>(j), exported[j]->Title()->Caption());
        book.SetColumnWidthPixels(static_cast<int>(j), exported[j]->Width());
    }
    TDataSet* data = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    if (data && data->Active()) {
        std::vector<TExportColumn> columns;
        for (TColumnGx* column : exported) columns.push_back(ExportColumn(column, data));
        data->DisableControls();
        const TScopeExit enableControls([data] { data->EnableControls(); });
        int row = 1;
        for (data->First(); !data->Eof(); data->Next())
            WriteRecord(book, row++, columns);
        data->First();
    }
    book.Close();
}

// The title as a file name: no folder separators and no control characters.
String ExportFileName(const String& title) {
    String name = title;
    for (char& c : name)
        if (c == '/' || (static_cast<unsigned char>(c) < 0x20)) c = '_';
    // Two exports of one title in the same second (two windows, two copies of the program) each
    // get a file of their own: the name is taken by creating the file, "-2", "-3", ... after it.
    const String base = GetTempDir() + name + FormatDateTime("-yyyymmdd-hhnnss", Now());
    for (int n = 1; n < 1000; ++n) {
        const String candidate = base + (n > 1 ? "-" + IntToStr(n) : String()) + ".xlsx";
        if (CreateNewFile(candidate)) return candidate;
    }
    return base + ".xlsx";
}

// No spreadsheet program took the workbook: the user learns where it is.
void ShowExcelMissing(const String& fileName) {
    Application()->MessageBox(MsgExcelMissing + "\n" + MsgWorkbookSavedAs + fileName, "错误",
                              MB_OK | MB_ICONERROR);
}

} // namespace

String TdmData::ExportGridToExcel(TDBGridGx* grid, const String& title, bool visible, bool shownOnly) {
    // A list that could not be read would give a workbook of its titles alone, as if it had no rows.
    if (TellListNotRead(grid->DataSource() ? grid->DataSource()->DataSet() : nullptr)) return String();
    const String fileName = ExportFileName(title);
    // The name was taken by an empty file: a failed write leaves nothing behind.
    bool written = false;
    const TScopeExit dropEmpty([&] {
        if (!written) DeleteFile(fileName);
    });
    WriteGridWorkbook(grid, title, fileName, shownOnly);
    written = true;
    // The desktop's program for workbooks stands in for the automation object. Without one the
    // opener would try whatever else it knows (a web browser), which is no spreadsheet program.
    if (visible && (DefaultDesktopProgram(XlsxMimeType).empty() || !ShellOpen(fileName)))
        ShowExcelMissing(fileName);
    return fileName;
}
