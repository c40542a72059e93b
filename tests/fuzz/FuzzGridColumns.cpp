// The grid's column layouts as the program stores them (one row per column: field name, caption,
// width, visible, read-only, alignment, display format, footer value, footer type): the bytes are
// lines of those nine values separated by "|"; the columns are made from them as a stored layout
// is loaded, and the grid, over a data set with a field of each kind, is laid out and painted with
// its themed titles and a footer row.
#include "FuzzTarget.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "gui/Forms.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TFuzzGrid {
    TForm Form{nullptr};
    TDBGridGx* Grid = nullptr;
    TDataSource Source{nullptr};
    TADOConnection Connection;
    TADOQuery Query;
};

TFuzzGrid& FuzzGrid() {
    static TFuzzGrid* fuzz = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* f = new TFuzzGrid;
        const String file = "/tmp/orv-fuzz-grid-" + std::to_string(getpid()) + ".mdb";
        DeleteFile(file);
        TADOConnection::CreateDatabase(file, "fuzz");
        f->Connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file +
                                          ";Jet OLEDB:Database Password=fuzz");
        f->Connection.Open();
        f->Connection.Execute("create table T (F_code text(10), F_name text(50), F_price currency, "
                              "F_area double, F_date datetime, F_flag yesno, F_count long)");
        f->Connection.Execute("insert into T values ('0101', '阳光小区 1 幢', 12.5, 85.25, #2026-03-01#, True, 3)");
        f->Connection.Execute("insert into T values ('0102', Null, Null, Null, Null, False, Null)");
        f->Query.SetConnection(&f->Connection);
        f->Query.SQL()->SetText("select * from T");
        f->Query.Open();
        f->Source.SetDataSet(&f->Query);
        f->Form.SetBounds(0, 0, 640, 400);
        f->Grid = new TDBGridGx(&f->Form);
        f->Grid->SetParent(&f->Form);
        f->Grid->SetBounds(0, 0, 600, 300);
        f->Grid->SetFlat(false);
        f->Grid->SetOptionsGx(f->Grid->OptionsGx() | dghFixed3D | dghFooter3D);
        f->Grid->SetFooterRowCount(1);
        f->Grid->SetDataSource(&f->Source);
        f->Form.Show();
        std::atexit([] { DeleteFile("/tmp/orv-fuzz-grid-" + std::to_string(getpid()) + ".mdb"); });
        return f;
    }();
    return *fuzz;
}

std::vector<String> SplitStoredRow(const String& Line, char Separator) {
    std::vector<String> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = Line.find(Separator, start);
        parts.push_back(Line.substr(start, at == String::npos ? String::npos : at - start));
        if (at == String::npos) return parts;
        start = at + 1;
    }
}

// A stored integer: any 32-bit value, as the database column gives it.
int StoredRowInteger(const String& Text) {
    return static_cast<int>(StrToInt64Def(Trim(Text), 0));
}

} // namespace

ORV_FUZZ_TARGET(gridcolumns) {
    TFuzzGrid& f = FuzzGrid();
    TDBGridGx& grid = *f.Grid;
    const std::vector<String> lines = SplitStoredRow(String(reinterpret_cast<const char*>(data), size), '\n');
    grid.BeginLayout();
    grid.Columns()->Clear();
    for (size_t i = 0; i < lines.size() && i < 32; ++i) {
        std::vector<String> v = SplitStoredRow(lines[i], '|');
        if (v.empty() || v[0].empty()) continue; // rows without a field name are skipped
        v.resize(9);
        TColumnGx& column = *grid.Columns()->AddColumn();
        column.SetFieldName(v[0]);
        column.Title()->SetCaption(v[1]);
        column.Title()->SetAlignment(taCenter);
        column.SetWidth(StoredRowInteger(v[2]));
        column.SetVisible(StoredRowInteger(v[3]) != 0);
        column.SetReadOnly(StoredRowInteger(v[4]) != 0);
        column.SetDisplayFormat(v[6]);
        column.Footer()->SetDisplayFormat(v[6]);
        column.Footer()->SetValue(v[7]);
        const int footer = StoredRowInteger(v[8]);
        column.Footer()->SetValueType(footer == 1 ? fvtStaticText : footer == 2 ? fvtSum : fvtNon);
        const int alignment = StoredRowInteger(v[5]);
        if (alignment >= 0 && alignment <= 2) {
            const TAlignment a = alignment == 0 ? taLeftJustify : alignment == 1 ? taCenter : taRightJustify;
            column.SetAlignment(a);
            column.Footer()->SetAlignment(a);
        }
    }
    grid.EndLayout();
    TBitmap shot;
    GrabControl(&grid, shot);
}
