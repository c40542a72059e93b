// The grid text search, and the grid's locate operation that reaches it.
#include "grid/DBGridGxFindDlgs.h"

#include "grid/DBGridGx.h"
#include "grid/DBGridGxFilter.h"
#include "grid/DBGridGxStyle.h"
#include "gui/InputQueue.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <vector>

namespace {

// Compares exactly as given, so the caller must upper-case both sides when case is to be ignored.
// An empty Text equals only empty cells as a whole field, matches every cell as a beginning, and
// matches none in the default substring search.
bool TextMatches(const String& Cell, const String& Text, int MatchType) {
    switch (MatchType) {
    case gsmWholeFieldGx:
        return Cell == Text;
    case gsmBeginningGx:
        return Cell.compare(0, Text.size(), Text) == 0 && Cell.size() >= Text.size();
    default:
        return !Text.empty() && Cell.find(Text) != String::npos;
    }
}

String CellText(TColumnGx* Column, bool UseFormat) {
    if (UseFormat) return Column->CurrentCellText();
    TField* f = Column->Field();
    return f ? f->AsString() : String();
}

} // namespace

bool SearchGridText(TCustomDBGridGx* Grid, const String& FieldName, const String& Text, int Options,
                    int Direction, int MatchType, int) {
    TDataSet* ds = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    // Bof and Eof both true means the data set has no records, so there is nothing to walk.
    if (!ds || !ds->Active() || (ds->Bof() && ds->Eof())) return false;

    // The columns walked: every visible one for all columns, else the one column. A named column
    // that is hidden is searched on its own.
    TColumnsGxList& visible = Grid->VisibleColumns();
    TColumnGx* start = nullptr;
    if (!FieldName.empty()) {
        start = Grid->ColumnByFieldName(FieldName);
    } else {
        int i = Grid->FocusedColumnIndex();
        if (i >= 0 && i < Grid->Columns()->Count()) start = Grid->Columns()->ColumnAt(i);
    }
    std::vector<TColumnGx*> cols;
    int index = 0;
    // IndexOf gives -1 for a hidden column, which sends a start column to the one-column walk even
    // when all columns were asked for.
    int at = start ? visible.IndexOf(start) : -1;
    if (start && at < 0) {
        cols.push_back(start);
    } else if (Options & gsoAllColumnsGx) {
        cols = visible.Items();
        // The walk starts at the start column's place: with three visible columns and the third
        // focused, index is 2 and the first step down goes to column 0 of the next record.
        index = std::max(at, 0);
    } else if (start) {
        cols.push_back(start);
    } else if (visible.Count() > 0) {
        cols.push_back(visible.ColumnAt(0));
    }
    if (cols.empty()) return false;
    const int n = static_cast<int>(cols.size());
    const bool ignoreCase = Options & gsoIgnoreCaseGx;
    const String text = ignoreCase ? AnsiUpperCase(Text) : Text;

    // One step to the next cell in the direction; false at the end of the records.
    auto step = [&]() {
        // Columns run out before the record changes, and going up enters the previous record at
        // its last column. When MoveBy moves nothing, index stays as it was.
        if (Direction == gsdUpGx) {
            if (index > 0) {
                --index;
                return true;
            }
            if (ds->MoveBy(-1) == 0) return false;
            index = n - 1;
            return true;
        }
        if (index < n - 1) {
            ++index;
            return true;
        }
        if (ds->MoveBy(1) == 0) return false;
        index = 0;
        return true;
    };

    TColumnGx* found = nullptr;
    TBookmark saved = ds->GetBookmark();
    {
        ds->DisableControls();
        const TScopeExit enable([ds] { ds->EnableControls(); });
        bool more;
        // Searching everything tests the very first cell too and then goes downwards. The other
        // directions step first, so the cell the search starts from is not found again.
        if (Direction == gsdAllGx) {
            ds->First();
            index = 0;
            more = true;
        } else {
            more = step();
        }
        while (more) {
            String cell = CellText(cols[static_cast<size_t>(index)], Options & gsoUseFormatGx);
            if (TextMatches(ignoreCase ? AnsiUpperCase(cell) : cell, text, MatchType)) {
                found = cols[static_cast<size_t>(index)];
                break;
            }
            // The key is checked after the cell's test, so a match in the current cell still wins.
            // Stopping here counts as not found.
            if ((Options & gsoStopOnKeyGx) && KeyDownWaiting()) break;
            more = step();
        }
        // Going back happens while the controls are still disabled, so they are enabled again on
        // the final record, be it the match or the starting one.
        if (!found) ds->GotoBookmark(saved);
    }
    // The focus follows every match, so the next "Find next" starts after it.
    if (found) Grid->SetFocusCol(found->Index() + Grid->IndicatorOffset());
    return found != nullptr;
}

bool TCustomDBGridGx::CenterLocateText(const String& FieldName, const String& Text, int Options,
                                       int Direction, int MatchType, int TreeRange) {
    BeginBusyCursor();
    const TScopeExit endBusy([] { EndBusyCursor(); });
    TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // A registered entry takes over the whole search and its result is final: SearchGridText is
    // not tried after it fails.
    if (TDataSetCapabilitiesGx* entry = FindDatasetFeatures(ds))
        return entry->LocateText(this, FieldName, Text, Options, Direction, MatchType, TreeRange);
    return SearchGridText(this, FieldName, Text, Options, Direction, MatchType, TreeRange);
}
