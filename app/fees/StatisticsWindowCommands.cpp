// Navigation, title sorting, keys, printing, design, export and the report's variables of a
// statistics window.
#include "app/fees/StatisticsWindow.h"

#include "app/core/DataDm.h"
#include "app/core/ListNotRead.h"
#include "app/core/ReportFieldFormats.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrDBSet.h"
#include "rtl/StrUtils.h"

// ---- navigation ----------------------------------------------------------------------------------

void TStatisticsWindow::SetNavState(bool firstAndPrior, bool nextAndLast) {
    tbFirst->SetEnabled(firstAndPrior);
    tbPrior->SetEnabled(firstAndPrior);
    tbNext->SetEnabled(nextAndLast);
    tbLast->SetEnabled(nextAndLast);
}

// The buttons are set even when the query is closed, because SetNavState runs outside the Active
// test.
void TStatisticsWindow::FirstClick() {
    if (TADOQuery* query = ActiveQuery(); query->Active()) query->First();
    SetNavState(false, true);
}

// Bof is tested before the move, so a press that moves leaves both backward buttons enabled; only
// a press that finds Bof already true disables them.
void TStatisticsWindow::PriorClick() {
    if (TADOQuery* query = ActiveQuery(); query->Active()) {
        if (query->Bof()) {
            tbFirst->SetEnabled(false);
            tbPrior->SetEnabled(false);
        } else {
            query->Prior();
        }
    }
    // The forward buttons come back on every press, whether or not the cursor moved.
    tbNext->SetEnabled(true);
    tbLast->SetEnabled(true);
}

// Mirror of PriorClick: Eof is tested before moving, and the backward buttons are enabled in
// either case.
void TStatisticsWindow::NextClick() {
    if (TADOQuery* query = ActiveQuery(); query->Active()) {
        if (query->Eof()) {
            tbNext->SetEnabled(false);
            tbLast->SetEnabled(false);
        } else {
            query->Next();
        }
    }
    tbFirst->SetEnabled(true);
    tbPrior->SetEnabled(true);
}

void TStatisticsWindow::LastClick() {
    if (TADOQuery* query = ActiveQuery(); query->Active()) query->Last();
    SetNavState(true, false);
}

// ---- title sorting -------------------------------------------------------------------------------

void TStatisticsWindow::TitleClick(TColumnGx* column) {
    SortByTitle(DBGridGx1, QryTable, column);
}

// The leading :: is needed: without it the name would resolve to this member, which takes three
// arguments. SortsMemo is passed on inverted.
void TStatisticsWindow::SortByTitle(TDBGridGx* grid, TADOQuery* query, TColumnGx* column) {
    // The first click sets smUpGx: " DESC" for the members that sort descending first.
    ::SortByTitle(grid, query, column, !FMember.SortsMemo, FMember.FirstClickDescending);
}

// ---- keys ----------------------------------------------------------------------------------------

bool TStatisticsWindow::ClickIfEnabled(TToolButton* button) {
    // A shortcut key can do no more than the mouse could: a missing, hidden or disabled button is
    // left alone and false is returned.
    if (!button || !button->Visible() || !button->Enabled()) return false;
    button->Click();
    return true;
}

// Enter outside a memo is consumed here. The other handled keys act first and then still reach
// TForm::KeyDown with Key unchanged.
void TStatisticsWindow::KeyDown(Word& Key, TShiftState Shift) {
    const bool ctrl = Shift.Contains(ssCtrl);
    // The tool bar with the keyboard takes Enter, Home and End itself (it presses and moves among
    // its buttons).
    const bool toolBarKey = ActiveControl() == ToolBar1 && (Key == VK_RETURN || Key == VK_HOME || Key == VK_END);
    // 0 matches no case, so a key meant for the tool bar drops to the default and goes on to the
    // base handler with Key itself intact.
    switch (toolBarKey ? 0 : Key) {
    case VK_RETURN: {
        TWinControl* focused = ActiveControl();
        // A memo needs Enter for its own line breaks, so the key is left to it.
        if (dynamic_cast<TCustomMemo*>(focused)) break;
        // Key is a reference, so zeroing it tells the caller that the key is used up; the return
        // below also skips the base handler.
        Key = 0;
        SelectNext(focused, true, true);
        return;
    }
    case VK_ESCAPE:
        ExitClick();
        break;
    case 'Q':
        // Q counts only with Ctrl; alone it is a letter being typed into a filter.
        if (ctrl && tbQuery->Enabled()) {
            tbQuery->SetDown(true);
            tbQuery->Click();
        }
        break;
    // VK_PRIOR and VK_NEXT are Page Up and Page Down; they step one row here, not one page.
    case VK_PRIOR:
        ClickIfEnabled(tbPrior);
        break;
    case VK_NEXT:
        ClickIfEnabled(tbNext);
        break;
    case VK_END:
        ClickIfEnabled(tbLast);
        break;
    case VK_HOME:
        ClickIfEnabled(tbFirst);
        break;
    default:
        break;
    }
    TForm::KeyDown(Key, Shift);
}

void TStatisticsWindow::KeyPress(char16_t& Key) {
    // KeyDown handles Enter as a key; this drops the character belonging to the same press, except
    // in a memo, where it starts a new line.
    if (Key == u'\r' && !dynamic_cast<TCustomMemo*>(ActiveControl())) Key = 0;
    TForm::KeyPress(Key);
}

// ---- print, design, export -----------------------------------------------------------------------

void TStatisticsWindow::ShowLayout(const String& layout, TDataSet* detail,
                                   const std::function<void(TvrReport*)>& before) {
    // The tests run left to right, so a member without a layout returns before the list is
    // checked.
    if (layout.empty() || TellListNotRead(ActiveQuery()) || ResultEmpty()) return;
    // A total the list leaves empty, its rows being of several units, the print leaves empty too.
    std::vector<String> noTotal;
    TDBGridGx* grid = ActiveGrid();
    for (int i = 0; i < grid->Columns()->Count(); ++i) {
        TColumnGx* column = grid->Columns()->ColumnAt(i);
        // A column is collected only if its footer is a sum, names a unit field and currently
        // shows nothing. A footer showing "12.5" keeps its printed total.
        if (column->Footer()->ValueType() == fvtSum && !column->Footer()->UnitFieldName().empty() &&
            grid->FooterValueText(0, column).empty())
            noTotal.push_back(column->FieldName());
    }
    try {
        // The lambda holds noTotal and before by reference, so it must not be kept beyond this
        // call.
        dmData->ShowLayoutReport(vrReport1, layout, ActiveQuery(), detail, [&](TvrReport* report) {
            for (const String& field : noTotal)
                ClearReportFieldTotals(report, dmData->vrDBDataSet1->UserName(), field);
            // Runs after the totals are cleared, so the caller's own changes to the report come
            // last.
            if (before) before(report);
        });
    } catch (const std::exception&) {
        // A layout that does not load prints nothing.
    }
}

// Unlike ShowLayout, this does not ask for a list that has been read or has rows, so a layout can
// be designed on an empty result.
void TStatisticsWindow::DesignLayout(const String& layout, TDataSet* detail) {
    if (layout.empty()) return;
    try {
        dmData->DesignLayoutReport(vrReport1, layout, ActiveQuery(), detail);
    } catch (const std::exception&) {
    }
}

void TStatisticsWindow::PrintClick() {
    ShowLayout(ActivePrintLayout());
}

// A member with GridPrint prints the grid as it stands and never reaches SecondLayout. For the
// rest, an empty SecondLayout makes ShowLayout return without printing.
void TStatisticsWindow::PrintSecondClick() {
    if (FMember.GridPrint) {
        dmData->PrintGrid(ActiveGrid(), Caption(), MemDate(), "date", 0);
        return;
    }
    ShowLayout(FMember.SecondLayout);
}

void TStatisticsWindow::SetClick() {
    DesignLayout(ActivePrintLayout());
}

// An empty title means that nothing is exported for the active grid.
void TStatisticsWindow::ExportClick() {
    const String title = ActiveExcelTitle();
    if (title.empty()) return;
    dmData->ExportGridToExcel(ActiveGrid(), title, true, ExportsShownColumnsOnly());
}

void TStatisticsWindow::ExitClick() {
    Close();
}

void TStatisticsWindow::ShowFieldList() {
    dmData->ChooseGridColumns(ActiveGrid());
}

void TStatisticsWindow::SaveGridSettings() {
    if (ShowMess(MsgSaveStatisticsGrid, 1) == 1) dmData->SaveGridLayout(ActiveGrid(), ActiveSaveKey());
}

// ---- report variables ----------------------------------------------------------------------------

String TStatisticsWindow::MemDate() const {
    // One missing bound is enough for the fixed caption; PeriodCaption is called only when both
    // are set.
    if (!PeriodFrom || !PeriodTo) return "统计日期：自 启用系统 至 记帐最后一天";
    return dmData->PeriodCaption(PeriodFrom, PeriodTo);
}

// Returns true once value is filled; on false, value is untouched.
bool TStatisticsWindow::vrReport1GetValue(const String& name, Variant& value) {
    if (name == "memDate") {
        value = MemDate();
        return true;
    }
    if (StartsStr("Csz", name)) {
        // The three letters of the prefix are cut off and the rest is appended: "Csz3" looks for
        // the column of field "F_SZ3".
        const String field = "F_SZ" + name.substr(3);
        for (int i = 0; i < DBGridGx1->Columns()->Count(); ++i)
            if (SameText(DBGridGx1->Columns()->ColumnAt(i)->FieldName(), field)) {
                // The printed heading is taken from the grid's current title, so the two agree. A
                // name with no matching column ends in false below.
                value = DBGridGx1->Columns()->ColumnAt(i)->Title()->Caption();
                return true;
            }
    }
    return false;
}
