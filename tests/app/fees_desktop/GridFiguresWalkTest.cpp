// Every list and statistics window opened from the main window over rows with fractions (a shared
// fee's share of 3.3366..., amounts of four places): each grid column that shows a quantity, a
// price or an amount shows it in a display format, so no cell shows 3.33666666666667.
#include "FeesWalkFixture.h"

#include "app/core/uFrmMain.h"
#include "app/fees/StatisticsWindow.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Forms.h"
#include "rtl/StrUtils.h"

#include <regex>

namespace {

// A field of fractions: a float, money or BCD field. Counts the database keeps in number columns
// (交款笔数, 楼幢数) and the stock's discount rates are no quantities, prices or amounts.
bool ShowsFractions(const TField* field) {
    if (!field) return false;
    for (const char* notFigure : {"F_XDnum", "F_LDamount", "F_rate"})
        if (SameText(field->FieldName(), notFigure)) return false;
    return field->DataType() == ftFloat || field->DataType() == ftCurrency || field->DataType() == ftBCD;
}

using GridFiguresWalk = FeesWalk;

TEST_F(GridFiguresWalk, EveryGridShowsItsFiguresInADisplayFormat) {
    StartSeeded();
    if (HasFatalFailure()) return;
    // A shared fee's share and a house's total with four places.
    dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, F_SFname, "
                   "F_Bamount, F_Eamount, F_amount, F_price, F_totalPrice, F_editDate, F_fromDate, F_toDate, "
                   "F_SFdate, F_JFflag, F_JFcode) values (1, '阳光小区', '1号楼', 'A101', '业主1', '按公摊', "
                   "'公摊电费', 10.01 / 3, 20.02 / 3, 10.01 / 3, 1.5525, 5.1777, '2026-03-05', '2026-02-01', "
                   "'2026-02-28', '2026-03-10', False, '')");
    const int actions[] = {201, 203, 204, 205, 206, 207, 208, 301, 303, 304, 305, 306, 307, 308,
                           401, 402, 403, 404, 501, 502, 503, 504, 505, 506};
    const std::regex raw(R"(\d\.\d{5,})");
    int columns = 0;
    for (int code : actions) {
        SCOPED_TRACE(code);
        User.Form([&](TCustomForm* form) {
            EXPECT_TRUE(AwaitWindow(form));
            if (auto* statistics = dynamic_cast<TStatisticsWindow*>(form)) RealClick(statistics->tbQuery);
            for (int i = 0; i < form->ComponentCount(); ++i) {
                auto* grid = dynamic_cast<TDBGridGx*>(form->Components(i));
                TDataSet* data = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
                if (!data || !data->Active()) continue;
                for (int c = 0; c < grid->Columns()->Count(); ++c) {
                    TColumnGx* column = grid->Columns()->ColumnAt(c);
                    TField* field = data->FindField(column->FieldName());
                    if (!column->Visible() || !ShowsFractions(field)) continue;
                    ++columns;
                    EXPECT_FALSE(Trim(column->DisplayFormat()).empty())
                        << form->Caption() << " " << grid->Name() << "." << column->FieldName() << " ("
                        << column->Title()->Caption() << ") has no display format";
                    for (data->First(); !data->Eof(); data->Next()) {
                        const String shown = column->CurrentCellText();
                        EXPECT_FALSE(std::regex_search(shown, raw))
                            << form->Caption() << " " << column->FieldName() << " shows " << shown;
                    }
                }
            }
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(code);
        EXPECT_EQ(User.Pending(), 0);
    }
    EXPECT_GT(columns, 50);
}

} // namespace
