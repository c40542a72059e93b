// The data grid's state, options, data link, layout lock and cell classification.
#include "grid/DBGridGx.h"

#include "classes/MetaBuilder.h"
#include "grid/DBGridGxFilter.h"
#include "grid/DBGridGxFilterEdit.h"
#include "grid/DBGridGxImpExp.h"
#include "grid/DBGridGxStyle.h"
#include "grid/DBGridGxText.h"
#include "gui/DeferredCall.h"
#include "gui/HintWindow.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

// ---- data link ----------------------------------------------------------------------------------

TGridDataLinkGx::TGridDataLinkGx(TCustomDBGridGx* Grid) : FGrid(Grid) { SetVisualControl(true); }

// Adds the next slot of the map from grid positions to indexes in the data set's field list. With
// SparseMap an unknown name is stored as -1 and keeps its position; without it FieldByName raises
// before anything is added. DataSet must not be null here.
bool TGridDataLinkGx::AppendFieldIndex(const String& FieldName) {
    TDataSet* ds = DataSet();
    TField* f = SparseMap ? ds->FindField(FieldName) : ds->FieldByName(FieldName);
    if (FFieldCount >= static_cast<int>(FFieldMap.size())) {
        // Capacity starts at 8 and doubles (16, 32), with spare slots set to -1. FFieldCount, not
        // the vector's size, tells how many slots are in use.
        int cap = FFieldMap.empty() ? 8 : static_cast<int>(FFieldMap.size()) * 2;
        if (cap < FFieldCount) cap = FFieldCount + 1;
        FFieldMap.resize(static_cast<size_t>(cap), -1);
    }
    FFieldMap[static_cast<size_t>(FFieldCount++)] = f ? ds->Fields().IndexOf(f) : -1;
    return true;
}

void TGridDataLinkGx::EmptyFieldMap() {
    FFieldMap.clear();
    FFieldCount = 0;
}

// Returns null for a position outside the used slots, for a slot with no matching field and for a
// link without a data set, so callers must test the result.
TField* TGridDataLinkGx::Fields(int I) const {
    if (I < 0 || I >= FFieldCount || FFieldMap[static_cast<size_t>(I)] < 0 || !DataSet()) return nullptr;
    return DataSet()->Fields()[FFieldMap[static_cast<size_t>(I)]];
}

bool TGridDataLinkGx::DefaultFields() const {
    if (!DataSet()) return true;
    // One unmatched slot in a sparse map is enough to say that the fields are not the default
    // ones, whatever the data set answers.
    if (SparseMap)
        for (int i = 0; i < FFieldCount; ++i)
            if (FFieldMap[static_cast<size_t>(i)] < 0) return false;
    return DataSet()->DefaultFields();
}

void TGridDataLinkGx::ActiveChanged() {
    FGrid->ApplyLinkActive(Active());
    // The pending mark is dropped only after the grid has taken over the new state, so marks set
    // during that work go too.
    Modified = false;
}
void TGridDataLinkGx::DataSetChanged() {
    FGrid->ApplyDataSetChange();
    Modified = false;
}
void TGridDataLinkGx::DataSetScrolled(int Distance) { FGrid->ApplyDataSetScroll(Distance); }
void TGridDataLinkGx::ReadFailedChanged() {
    // The closed grid shows its note, or no longer shows it.
    FGrid->InvalidateWholeGrid();
}
void TGridDataLinkGx::LayoutChanged() {
    // The previous value is saved instead of assuming false, so a nested call does not end the
    // outer call's layout phase. It is put back on an exception as well, or the grid would go on
    // believing that the link is laying it out.
    bool saved = FGrid->FInLinkLayout;
    FGrid->FInLinkLayout = true;
    try {
        FGrid->RequestLayout();
    } catch (...) {
        FGrid->FInLinkLayout = saved;
        throw;
    }
    FGrid->FInLinkLayout = saved;
    TDataLink::LayoutChanged();
}
void TGridDataLinkGx::RecordChanged(TField* Field) {
    FGrid->ApplyRecordChange(Field);
    Modified = false;
}
void TGridDataLinkGx::EditingChanged() {
    // A record no longer edited (cancelled or posted elsewhere) has no pending cell text to write.
    if (!Editing()) Modified = false;
    // The indicator cell shows the edit state, so just that cell is repainted. ActiveRecord counts
    // from the first data row: record 2 under one title row is grid row 3.
    if ((FGrid->Options() & dgIndicator) && Active())
        FGrid->InvalidateOneCell(0, ActiveRecord() + FGrid->TitleOffset());
}
void TGridDataLinkGx::UpdateData() {
    // Writing the value can raise data events that lead back here; the guard makes such a nested
    // call return at once instead of writing twice.
    if (FInUpdateData) return;
    FInUpdateData = true;
    try {
        if (Modified) {
            // The editor's text has to reach the grid first, since WriteEditedValue then writes
            // what the grid holds.
            FGrid->PostEditorText();
            FGrid->WriteEditedValue();
        }
    } catch (...) {
        // Modified stays true when writing fails, so the input is still pending and the next
        // UpdateData tries again.
        FInUpdateData = false;
        throw;
    }
    Modified = false;
    FInUpdateData = false;
}

// ---- construction -------------------------------------------------------------------------------

ORV_META_IMPL(TDBGridGxScrollBar)
void TDBGridGxScrollBar::DeclareMeta(meta::Class<TDBGridGxScrollBar>& c) {
    c.Property("Visible", &TDBGridGxScrollBar::Visible, &TDBGridGxScrollBar::Visible).Default(true);
    c.Property("Tracking", &TDBGridGxScrollBar::Tracking, &TDBGridGxScrollBar::Tracking).Default(false);
}

ORV_META_IMPL(TVertDBGridGxScrollBar)
void TVertDBGridGxScrollBar::DeclareMeta(meta::Class<TVertDBGridGxScrollBar>& c) {
    c.Property("VisibleMode", &TVertDBGridGxScrollBar::VisibleMode, &TVertDBGridGxScrollBar::VisibleMode)
        .Default(sbAutoShowGx);
}

ORV_META_IMPL(TCustomDBGridGx)
void TCustomDBGridGx::DeclareMeta(meta::Class<TCustomDBGridGx>&) {}

ORV_META_IMPL(TDBGridGx)
void TDBGridGx::DeclareMeta(meta::Class<TDBGridGx>& c) {
    using T = TDBGridGx;
    c.Property("AllowedOperations", &T::AllowedOperations, &T::AllowedOperations).Default(uint8_t(0x0F));
    c.Property("AllowedSelections", &T::AllowedSelections, &T::SetAllowedSelections).Default(uint8_t(0x1E));
    c.Property("AutoFitColWidths", &T::AutoFitColWidths, &T::SetAutoFitColWidths).Default(false);
    c.Property("ContraColCount", &T::ContraColCountGx, &T::SetContraColCountGx).Default(0);
    c.Property("DefaultDrawing", &T::DefaultDrawing, &T::DefaultDrawing).Default(true);
    c.Property("DrawMemoText", &T::DrawMemoText, &T::DrawMemoText).Default(false);
    // Whether a row colour is stored depends on its having been assigned, not on a comparison with
    // a fixed default; SetEvenRowColor and SetOddRowColor set that mark.
    c.Property("EvenRowColor", &T::EvenRowColor, &T::SetEvenRowColor).TypeName("TColor").Stored(&T::EvenRowColorAssigned);
    c.Property("FooterColor", &T::FooterColor, &T::SetFooterColor).TypeName("TColor").Default(clWindow);
    c.Property("FooterRowCount", &T::FooterRowCount, &T::SetFooterRowCount).Default(0);
    c.Property("FrozenCols", &T::FrozenCols, &T::SetFrozenCols).Default(0);
    c.Property("MinAutoFitWidth", &T::MinAutoFitWidth, &T::SetMinAutoFitWidth).Default(0);
    c.Property("OddRowColor", &T::OddRowColor, &T::SetOddRowColor).TypeName("TColor").Stored(&T::OddRowColorAssigned);
    c.Property("Options", &T::Options, &T::SetOptions).Default(TDBGridOptions(0x0CFD));
    c.Property("OptionsGx", &T::OptionsGx, &T::SetOptionsGx).Default(TDBGridGxOptions(0x10061));
    c.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
    c.Property("RowHeight", &T::RowHeight, &T::SetRowHeight).Default(0);
    c.Property("RowLines", &T::RowLines, &T::SetRowLines).Default(0);
    c.Property("RowSizingAllowed", &T::RowSizingAllowed, &T::SetRowSizingAllowed).Default(false);
    c.Property("ShowSerialNo", &T::ShowSerialNo, &T::ShowSerialNo).Default(false);
    c.Property("SortLocal", &T::SortLocal, &T::SortLocal).Default(false);
    c.Property("STFilter", &T::STFilter, &T::SetSTFilter);
    c.Property("TitleHeight", &T::TitleHeight, &T::SetTitleHeight).Default(0);
    c.Property("TitleImages", &T::TitleImages, &T::SetTitleImages);
    c.Property("TitleLines", &T::TitleLines, &T::SetTitleLines).Default(0);
    c.Property("UseMultiTitle", &T::UseMultiTitle, &T::SetUseMultiTitle).Default(false);
    c.Property("VTitleMargin", &T::VTitleMargin, &T::SetVTitleMargin).Default(10);
}

TCustomDBGridGx::TCustomDBGridGx(TComponent* AOwner) : TCustomGridGx(AOwner) {
    AcquireTextBitmap();
    FTitleRoot = std::make_unique<THeadTreeNode>("Root", 0, 0);
    SetStyle(nullptr);
    SetCenter(DefaultGridCenter());
    SetCellBackgroundFill(false);
    FTitleOffset = 0;
    FIndicatorOffset = 1;
    // The columns do not exist yet. A layout asked for here ends in RequestLayout, which does
    // nothing while FColumns is null.
    SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
               dgConfirmDelete | dgCancelOnExit);
    SetScrollBarsShown(ssHorizontal);
    SetGridOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing,
                                goColMoving, goEditing, goTabs});
    FColumnDefValues = std::make_unique<TDBGridGxColumnDefValuesGx>(this);
    FColumns = std::make_unique<TDBGridColumnsGx>(this);
    FIncSearchTimer = std::make_unique<TTimer>(nullptr);
    FIncSearchTimer->SetEnabled(false);
    // The search ends by itself when the timer fires; StopIncrementalSearch is the same way out
    // that other callers use.
    FIncSearchTimer->OnTimer = [this](TObject*) { StopIncrementalSearch(); };
    FAutoScrollTimer = std::make_unique<TTimer>(nullptr);
    FAutoScrollTimer->SetEnabled(false);
    FToolTipFont = std::make_unique<TFont>();
    InitInput();
    SetControlHintQuery(this, [this](TControl*, THintInfo& Info) { CellHint(Info); });
    FBookmarks = std::make_unique<TBookmarkListGx>(this);
    FSelection = std::make_unique<TDBGridGxSelection>(this);
    SetRowsCount(2);
    SetColsCount(2);
    FDataLink = std::make_unique<TGridDataLinkGx>(this);
    SetColor(clWindow);
    SetParentColor(false);
    FTitleFont = std::make_unique<TFont>();
    // While the form is loading, font changes ask for no layout, and later they do so only if
    // titles are shown. The footer font below follows the same rule with the footer rows.
    FTitleFont->OnChange = [this](TObject*) {
        if (ComponentState().Contains(csLoading)) return;
        if (FOptions & dgTitles) RequestLayout();
    };
    SetSaveExtents(false);
    FSumList = std::make_unique<TDBGridGxSumList>(this);
    InstallSumListEvents();
    FHorzScrollBar = std::make_unique<TDBGridGxScrollBar>(this, sbHorizontal);
    FVertScrollBar = std::make_unique<TVertDBGridGxScrollBar>(this);
    // Assigned directly, not through SetOptionsGx, so no layout is requested while parts such as
    // the filter are still to be created.
    FOptionsGx = dghFixed3D | dghHighlightFocus | dghClearSelection | dghDialogFind;
    FFooterFont = std::make_unique<TFont>();
    FFooterFont->OnChange = [this](TObject*) {
        if (ComponentState().Contains(csLoading)) return;
        if (FFooterRowCount > 0) RequestLayout();
    };
    // filter row, record moving
    FSTFilter = std::make_unique<TSTDBGridGxFilter>(this);
    FRecordMoveTimer = std::make_unique<TTimer>(nullptr);
    FRecordMoveTimer->SetEnabled(false);
    FRecordMoveTimer->OnTimer = [this](TObject*) { RecordMoveTimerTick(); };
}

TCustomDBGridGx::~TCustomDBGridGx() {
    Destroying(); // the selection and the editor stay quiet while the parts go
    // A posted layout call captures this grid, so it must be dropped before the object goes away.
    DiscardDeferredCall(this);
    if (FStyle) FStyle->RemoveGrid(this);
    if (FCenter) FCenter->RemoveGrid(this);
    // A lock that is not zero makes AcquireLayoutLock fail, so every RequestLayout from the steps
    // below is ignored.
    FLayoutLock = 1; // no layout while the parts go
    delete FFilterEditor; // it calls back into the grid as its holder
    FFilterEditor = nullptr;
    FMemTable = nullptr;
    // The link is detached while the columns and the other parts are still there, because its
    // events call straight into the grid.
    FDataLink->SetDataSource(nullptr);
    FHorzScrollBar->SetExtScrollBar(nullptr);
    FVertScrollBar->SetExtScrollBar(nullptr);
    // Both lists refer to columns owned by FColumns, so they are emptied before the columns are
    // destroyed.
    FSortMarkedColumns.Clear();
    FVisibleColumns.Clear();
    FColumns.reset();
    FDataLink.reset();
    ReleaseTextBitmap();
}

// The grid takes ownership of both objects, and the assignments destroy the ones it held. It
// neither locks nor lays out, so it suits a class that swaps in its own kinds before the grid is
// in use.
void TCustomDBGridGx::ReplaceColumns(std::unique_ptr<TDBGridColumnsGx> Columns,
                                     std::unique_ptr<TColumnDefValuesGx> DefValues) {
    FColumns = std::move(Columns);
    FColumnDefValues = std::move(DefValues);
}

// ---- properties ---------------------------------------------------------------------------------

void TCustomDBGridGx::SetDataSource(TDataSource* Value) {
    if (Value == DataSource()) return;
    FDataLink->SetDataSource(Value);
    // Called directly so that the grid takes on the new source's state even when the link saw no
    // change of activity, as between two closed data sets.
    ApplyLinkActive(FDataLink->Active());
    FSumList->SetDataSet(Value ? Value->DataSet() : nullptr);
}

void TCustomDBGridGx::ApplyGridOptions() {
    // Starts from the current options and switches only those that mirror a grid setting; the rest
    // stay as they were. One option can drive several: dgColumnResize allows both sizing and
    // moving columns.
    TGridOptions o = GridOptions();
    auto put = [&](TGridOption g, bool on) {
        if (on)
            o.Include(g);
        else
            o.Exclude(g);
    };
    put(goFixedVertLine, FOptions & dgColLines);
    put(goVertLine, FOptions & dgColLines);
    put(goFixedHorzLine, FOptions & dgRowLines);
    put(goHorzLine, FOptions & dgRowLines);
    put(goRowSizing, FRowSizingAllowed);
    put(goColSizing, FOptions & dgColumnResize);
    put(goColMoving, FOptions & dgColumnResize);
    put(goTabs, FOptions & dgTabs);
    put(goRowSelect, FOptions & dgRowSelect);
    put(goEditing, FOptions & dgEditing);
    put(goAlwaysShowEditor, FOptions & dgAlwaysShowEditor);
    SetGridOptions(o);
}

void TCustomDBGridGx::SetOptions(TDBGridOptions Value) {
    // Row selection excludes cell editing. The editing bits go before the comparison, so asking
    // for both when row selection alone is already set counts as no change.
    if (Value & dgRowSelect) Value &= static_cast<TDBGridOptions>(~(dgEditing | dgAlwaysShowEditor));
    if (Value == FOptions) return;
    // The exclusive or leaves just the bits that differ. Only those in LayoutOptionsMask cost a
    // new layout; the others need no more than ApplyGridOptions.
    TDBGridOptions changed = Value ^ FOptions;
    FOptions = Value;
    ApplyGridOptions();
    if ((changed & dgMultiSelect) && !(Value & dgMultiSelect)) ClearSelectionIfAllowed();
    if (changed & LayoutOptionsMask) RequestLayout();
}

void TCustomDBGridGx::SetOptionsGx(TDBGridGxOptions Value) {
    if (Value == FOptionsGx) return;
    if ((FOptionsGx & dghMultiSortMarking) && !(Value & dghMultiSortMarking)) {
        // Only the first column in sort order keeps its marker.
        std::vector<TColumnGx*> marked = FSortMarkedColumns.Items();
        // The new options are in force before the markers are cleared, so code run by
        // SetSortMarker already sees single marking. The loop walks a copy because those calls may
        // alter FSortMarkedColumns. With three marked columns the loop clears the second and
        // third.
        FOptionsGx = Value;
        for (size_t i = 1; i < marked.size(); ++i)
            if (marked[i]) marked[i]->Title()->SetSortMarker(smNoneGx);
    }
    FOptionsGx = Value;
    RequestLayout();
}

void TCustomDBGridGx::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    RequestLayout();
}

void TCustomDBGridGx::SetRowSizingAllowed(bool Value) {
    if (FRowSizingAllowed == Value) return;
    FRowSizingAllowed = Value;
    ApplyGridOptions();
}

void TCustomDBGridGx::SetFooterColor(TColor Value) {
    // A colour set by hand ends the following of the parent's colour; one read while loading must
    // not, since ParentColor is loaded as a property in its own right.
    if (!ComponentState().Contains(csLoading)) SetParentColor(false);
    FFooterColor = Value;
    if (FFooterRowCount > 0) Invalidate();
}
void TCustomDBGridGx::SetEvenRowColor(TColor Value) {
    // Compared through the getter, which gives the colour in effect. Assigning that same colour
    // repaints nothing but still marks it as assigned, so it will be stored.
    bool changed = EvenRowColor() != Value;
    FEvenRowColor = Value;
    FEvenRowColorAssigned = true;
    if (changed) Invalidate();
}
void TCustomDBGridGx::SetOddRowColor(TColor Value) {
    bool changed = OddRowColor() != Value;
    FOddRowColor = Value;
    FOddRowColorAssigned = true;
    if (changed) Invalidate();
}

void TCustomDBGridGx::SetRowHeight(int Value) {
    // A negative height becomes 0, the default, whereas SetFrozenCols and SetFooterRowCount ignore
    // a negative value and keep the old one.
    if (Value < 0) Value = 0;
    if (Value == FRowHeight) return;
    FRowHeight = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetRowLines(int Value) {
    if (Value < 0) Value = 0;
    if (Value == FRowLines) return;
    FRowLines = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetTitleHeight(int Value) {
    FTitleHeight = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetTitleLines(int Value) {
    FTitleLines = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetVTitleMargin(int Value) {
    FVTitleMargin = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetMinAutoFitWidth(int Value) {
    FMinAutoFitWidth = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetUseMultiTitle(bool Value) {
    FUseMultiTitle = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetFrozenCols(int Value) {
    if (Value == FFrozenCols || Value < 0) return;
    FFrozenCols = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetContraColCountGx(int Value) {
    if (Value == FContraColCountGx) return;
    FContraColCountGx = Value;
    RequestLayout();
}
void TCustomDBGridGx::SetFooterRowCount(int Value) {
    if (Value == FFooterRowCount || Value < 0) return;
    FFooterRowCount = Value;
    RequestLayout();
}

void TCustomDBGridGx::SetAutoFitColWidths(bool Value) {
    if (Value == FAutoFitColWidths) return;
    FAutoFitColWidths = Value;
    if (Value) {
        // The current widths become the base widths that fitting scales from and that are restored
        // when fitting is switched off. While loading, the base widths are left as they are.
        if (!ComponentState().Contains(csLoading))
            for (int i = 0; i < FColumns->Count(); ++i)
                FColumns->ColumnAt(i)->AutoFitBaseWidth = FColumns->ColumnAt(i)->Width();
        SetScrollBarsShown(ssNone);
    } else {
        // The widths are restored inside one update of the collection, so the columns report once
        // and not one by one.
        FColumns->BeginUpdate();
        for (int i = 0; i < FColumns->Count(); ++i)
            FColumns->ColumnAt(i)->SetWidth(FColumns->ColumnAt(i)->AutoFitBaseWidth);
        FColumns->EndUpdate();
        SetScrollBarsShown(ssHorizontal);
    }
    RequestLayout();
}

// ---- columns ------------------------------------------------------------------------------------

TColumnGx* TCustomDBGridGx::ColumnByFieldName(const String& Name) const {
    // Letter case is ignored and the first match wins. A missing name raises, so callers never
    // have to test for null.
    for (int i = 0; i < FColumns->Count(); ++i)
        if (SameText(FColumns->ColumnAt(i)->FieldName(), Name)) return FColumns->ColumnAt(i);
    throw EInvalidGridOperationGx(Format("Field name '%s' not found", {Name}));
}

TField* TCustomDBGridGx::SelectedField() const {
    int i = FocusedColumnIndex();
    if (i < 0 || i >= FColumns->Count()) return nullptr;
    return FColumns->ColumnAt(i)->Field();
}

// Classifies a cell by adding a row kind to a column bit: 1 for a data column, 0 for the
// indicator, whose DataCol is negative. A title row adds nothing. DataRow counts within its own
// band. With 1 title row, FTitleOffset 2, RowsCount 10 and 1 footer row, row 0 is title, row 1
// filter, rows 2 to 9 are data rows 0 to 7, and row 10 is footer row 0.
int TCustomDBGridGx::GetCellType(int ACol, int ARow, int& DataCol, int& DataRow) const {
    int type = 0;
    DataCol = ACol - FIndicatorOffset;
    if (ACol >= FIndicatorOffset) type = 1;
    int titleRows = TitleRowCount();
    int lastData = RowsCount() - 1;
    if (ARow < titleRows) {
        DataRow = ARow;
    } else if (ARow < FTitleOffset) {
        type |= ctFilterRowGx;
        DataRow = ARow - titleRows;
    } else if (ARow <= lastData) {
        type |= ctDataRowGx;
        DataRow = ARow - FTitleOffset;
    } else if (ARow < TotalRowsCount()) {
        type |= ctFooterRowGx;
        DataRow = ARow - lastData - 1;
    } else {
        throw Exception("Algorithm error in TCustomDBGridGx.GetCellType");
    }
    return type;
}

void TCustomDBGridGx::RebuildSortMarkedList() {
    FSortMarkedColumns.Clear();
    for (int i = 0; i < FColumns->Count(); ++i) {
        TColumnGx* c = FColumns->ColumnAt(i);
        // Sort indexes count from 1, and 0 or less means unmarked. Columns may come in any sort
        // order: if the first has index 2 the list grows to two slots and it takes slot 1, leaving
        // slot 0 for the column with index 1.
        int k = c->Title()->SortIndex();
        if (k <= 0) continue;
        if (FSortMarkedColumns.Count() < k) FSortMarkedColumns.Resize(k);
        FSortMarkedColumns.SetColumnAt(k - 1, c);
    }
}

// Reacts to a change in one column, or in the whole collection when Column is null. A single
// column is handled as cheaply as its change allows; a null one rebuilds the sort list, rechecks
// the selected columns and lays out again.
void TCustomDBGridGx::ColumnsUpdated(TColumnGx* Column) {
    if (Column) {
        int c = Column->Index() + FIndicatorOffset;
        if (c < ColsCount()) {
            InvalidateOneColumn(c);
            if (!FAutoFitColWidths) {
                // With equal widths something other than the width changed, and repainting the
                // column is enough unless multi-line titles are used, whose shared heads need a
                // new layout.
                if (ColWidthAt(c) == Column->Width()) {
                    if (FUseMultiTitle) RequestLayout();
                } else {
                    // A hidden column gets width -1 when column lines are shown and 0 otherwise.
                    // The -1 is also what the auto-fit branch below tests for to leave hidden
                    // columns alone.
                    SetColWidthAt(c, Column->Visible() ? Column->Width() : (FOptions & dgColLines) ? -1 : 0);
                }
            } else if (ColWidthAt(c) != -1) {
                // Turns a new on-screen width back into a base width by the same scale, and the
                // next column pays for the difference. With base 100, grid width 120 and new width
                // 150 the base becomes 125, and a neighbour of 80 drops to 55. The sum stays the
                // same unless the neighbour is stopped at 0.
                int s = Column->AutoFitBaseWidth;
                int gw = ColWidthAt(c);
                // A grid width of 0 gives no scale: the base width stays.
                int nw = gw != 0 ? MulDiv(s, Column->Width(), gw) : s;
                Column->AutoFitBaseWidth = nw;
                // The last column has no neighbour to give or take width, so only its own base
                // changes.
                if (c != ColsCount() - 1 && Column->Index() + 1 < FColumns->Count()) {
                    TColumnGx* next = FColumns->ColumnAt(Column->Index() + 1);
                    next->AutoFitBaseWidth = std::max(0, next->AutoFitBaseWidth + s - nw);
                }
                RequestLayout();
            }
        }
    } else {
        RebuildSortMarkedList();
        if (FSelection) FSelection->Columns()->Revalidate();
        RequestLayout();
    }
}

// ---- layout lock --------------------------------------------------------------------------------

void TCustomDBGridGx::BeginLayout() {
    // Each BeginLayout needs one EndLayout or CancelLayout. The collection's own update is opened
    // by the outermost call only, and closed when the lock goes back from 1.
    BeginUpdate();
    if (FLayoutLock == 0) FColumns->BeginUpdate();
    ++FLayoutLock;
}

void TCustomDBGridGx::EndLayout() {
    if (FLayoutLock <= 0) return;
    try {
        // Only the outermost call lays out. The lock is still 1 during PerformLayout, so a
        // RequestLayout made from inside it is dropped instead of recursing.
        if (FLayoutLock == 1) {
            try {
                PerformLayout();
            } catch (...) {
                FColumns->EndUpdate();
                throw;
            }
            FColumns->EndUpdate();
        }
    } catch (...) {
        // A failed layout still gives back the lock and the update before the exception goes on;
        // otherwise the grid would refuse every later layout.
        --FLayoutLock;
        EndUpdate();
        throw;
    }
    --FLayoutLock;
    EndUpdate();
}

// Unwinds one BeginLayout as EndLayout does but lays nothing out, even at the outermost level.
void TCustomDBGridGx::CancelLayout() {
    if (FLayoutLock <= 0) return;
    if (FLayoutLock == 1) FColumns->EndUpdate();
    --FLayoutLock;
    EndUpdate();
}

bool TCustomDBGridGx::AcquireLayoutLock() {
    // Any update or layout in progress refuses the lock. On true the caller holds one BeginLayout
    // and must end it.
    if (FUpdateLock != 0 || FLayoutLock != 0) return false;
    BeginLayout();
    return true;
}

void TCustomDBGridGx::RequestLayout() {
    // A request inside a BeginLayout bracket can be dropped, because the outermost EndLayout lays
    // out anyway. The test of FColumns covers setters called early in construction.
    if (FColumns && AcquireLayoutLock()) EndLayout();
}

void TCustomDBGridGx::DeferLayout() {
    PostDeferredCall(this, [this] { DeferredLayoutDue(); });
    CancelLayout();
    EndUpdate();
}

void TCustomDBGridGx::DeferredLayoutDue() {
    // The grid may be locked again by the time the posted call arrives; the layout is then posted
    // once more instead of being lost.
    if (AcquireLayoutLock())
        EndLayout();
    else {
        BeginLayout();
        DeferLayout();
    }
}

// ---- style and centre ---------------------------------------------------------------------------

void TCustomDBGridGx::SetStyle(TDBGridGxStyle* Value) {
    // Null stands for the shared default style. SetCenter, by contrast, accepts null and then
    // leaves the grid without a centre.
    if (!Value) Value = DefaultGridStyle();
    if (Value == FStyle) return;
    if (FStyle) FStyle->RemoveGrid(this);
    FStyle = Value;
    if (FStyle)
        FStyle->AddGrid(this);
    else
        RequestLayout();
}
void TCustomDBGridGx::SetCenter(TDBGridGxCenter* Value) {
    if (Value == FCenter) return;
    if (FCenter) FCenter->RemoveGrid(this);
    FCenter = Value;
    if (FCenter) FCenter->AddGrid(this);
}

// ---- measuring ----------------------------------------------------------------------------------

int TCustomDBGridGx::MeasureTextWidth(TFont* Font, const String& Text) {
    // The canvas is shared with painting, so its font is copied, replaced for the measurement and
    // put back.
    TFont saved;
    saved.Assign(*Canvas()->Font());
    Canvas()->Font()->Assign(*Font);
    int w = Canvas()->TextWidth(Text);
    Canvas()->Font()->Assign(saved);
    return w;
}
int TCustomDBGridGx::MeasureTextHeight(TFont* Font, const String& Text) {
    TFont saved;
    saved.Assign(*Canvas()->Font());
    Canvas()->Font()->Assign(*Font);
    int h = Canvas()->TextHeight(Text);
    Canvas()->Font()->Assign(saved);
    return h;
}
TSize TCustomDBGridGx::MeasureTextBlock(TFont* Font, const String& Text, bool Wrap, int MaxWidth) {
    TFont saved;
    saved.Assign(*Canvas()->Font());
    // The guard restores the font on both ways out: the early return for unwrapped text and the
    // end of the function.
    const TScopeExit restore([&] { Canvas()->Font()->Assign(saved); });
    Canvas()->Font()->Assign(*Font);
    if (!Wrap) return Canvas()->TextExtent(Text);
    // The width is kept at 1 or more, so a narrow or negative room still gives a valid rectangle
    // to wrap in. DT_CALCRECT only measures, and DT_NOPREFIX counts an ampersand as an ordinary
    // character.
    TRect r(0, 0, std::max(1, MaxWidth), 0);
    Canvas()->DrawText(Text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return TSize(r.Width(), r.Height());
}
TTextMetric TCustomDBGridGx::MeasureMetrics(TFont* Font) {
    TFont saved;
    saved.Assign(*Canvas()->Font());
    Canvas()->Font()->Assign(*Font);
    TTextMetric tm = Canvas()->TextMetrics();
    Canvas()->Font()->Assign(saved);
    return tm;
}

// Centres the number in what is left after 11 pixels are set aside: width 40 and text 15 give (40
// - 15 - 11) / 2 = 7, while text 35 would give -3 and is held at 0.
int TCustomDBGridGx::SerialNoX(int IndicatorWidth, int TextWidth) {
    // A number wider than the room left of the image starts at the cell's left edge instead of
    // being pushed out of sight.
    return std::max(0, (IndicatorWidth - TextWidth - 11) / 2);
}


// ---- selection ----------------------------------------------------------------------------------

void TCustomDBGridGx::SetAllowedSelections(TDBGridGxAllowedSelections Value) {
    if (Value == AllowedSelections) return;
    AllowedSelections = Value;
    TDBGridGxSelectionType kind = FSelection->SelectionType();
    // The mask has one bit per selection kind, at the position of its enum value. A current
    // selection whose kind has just been forbidden is cleared; one still allowed stays.
    if (kind != gstNon && !(Value & (1 << kind))) FSelection->ClearSelection();
}

bool TCustomDBGridGx::SelectionAllowedNow(TDBGridGxSelectionType Kind) const {
    if (Kind == gstNon) return true;
    if (!(FOptions & dgMultiSelect) || !(AllowedSelections & (1 << Kind))) return false;
    // Blocks of cells and whole columns make no sense while entire rows are selected, so row
    // selection rules them out even if the mask allows them.
    return !((Kind == gstRectangle || Kind == gstColumns) && (FOptions & dgRowSelect));
}

void TCustomDBGridGx::InvalidateSelectionAndRow() {
    // Selecting everything is repainted as a whole; other kinds give a rectangle, and a negative
    // Left means there is none to repaint.
    if (FSelection->SelectionType() == gstAll) {
        InvalidateWholeGrid();
    } else {
        TGridRect r = FSelection->ToGridRect();
        if (r.Left >= 0) InvalidateCellRange(r);
    }
    InvalidateOneRow(CurrentCell().Y);
    // Focus in the cell editor counts as focus of the grid, so moving between the two does not
    // change how the selection is painted.
    FFocusPainted = Focused() || (CellEditor() && CellEditor()->Focused());
}

void TCustomDBGridGx::ClearSelectionIfAllowed() {
    if ((FOptions & dgMultiSelect) && (FOptionsGx & dghClearSelection)) FBookmarks->Clear();
    // The anchor is forgotten in every case, so the next extending move starts afresh, while the
    // selection itself goes only if dghClearSelection is set.
    SelectionAnchorSet = false;
    SelectionAnchor.clear();
    if (FSelection->SelectionType() != gstNon && (FOptionsGx & dghClearSelection)) {
        FSelection->ClearSelection();
        InvalidateWholeGrid();
        InvalidateEditor();
    }
}
