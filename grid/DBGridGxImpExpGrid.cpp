/*
 * Answers the questions of the exporters and importers about columns, footers, selection and rows
 * by asking one grid, without copying its data. Columns are addressed by their index in the full
 * column list, hidden ones included, and the methods that take a column reach it through ColumnAt.
 * Only the two focus methods convert between that index and a position among the visible columns.
 * The parameter methods fill a structure the caller owns. The state kept besides the grid pointer
 * is one bookmark, which SaveRowPosition must set before RestoreRowPosition has a row to return
 * to.
 */
#include "grid/DBGridGxImpExpGrid.h"

#include "grid/DBGridGx.h"

// The grid is borrowed: nothing here frees it, so it has to outlive this object.
TDBGridGxImpExpGrid::TDBGridGxImpExpGrid(TCustomDBGridGx* Grid) : FGrid(Grid) {}

TDBGridGxImpExpGrid::~TDBGridGxImpExpGrid() = default;

TColumnGx* TDBGridGxImpExpGrid::ColumnAt(int Col) const {
    return FGrid->Columns()->ColumnAt(Col);
}

TDataSet* TDBGridGxImpExpGrid::DataSet() const {
    TDataSource* source = FGrid->DataSource();
    return source ? source->DataSet() : nullptr;
}

TDBGridGxSelectionType TDBGridGxImpExpGrid::SelectionKind() const {
    return FGrid->Selection()->SelectionType();
}

TBMListGx* TDBGridGxImpExpGrid::MarkedRows() const {
    return FGrid->Selection()->Rows();
}

int TDBGridGxImpExpGrid::RectLeftCol() const {
    return FGrid->Selection()->Rect()->GetLeftmostCol();
}

int TDBGridGxImpExpGrid::RectRightCol() const {
    return FGrid->Selection()->Rect()->GetRightmostCol();
}

TBookmark TDBGridGxImpExpGrid::RectTopRow() const {
    return FGrid->Selection()->Rect()->GetTopmostRow();
}

TBookmark TDBGridGxImpExpGrid::RectBottomRow() const {
    return FGrid->Selection()->Rect()->GetBottomRow();
}

// Gives column indexes in the order of the grid's selection list, neither sorted nor filtered by
// visibility. The importer fills fields in this order.
std::vector<int> TDBGridGxImpExpGrid::SelectedColumns() const {
    std::vector<int> columns;
    TDBGridGxSelectionCols* selected = FGrid->Selection()->Columns();
    for (int i = 0; i < selected->Count(); ++i)
        columns.push_back(selected->Items(i)->Index());
    return columns;
}

void TDBGridGxImpExpGrid::ClearSelection() {
    FGrid->Selection()->ClearSelection();
}

int TDBGridGxImpExpGrid::ColumnCount() const {
    return FGrid->Columns()->Count();
}

bool TDBGridGxImpExpGrid::ColumnVisible(int Col) const {
    return ColumnAt(Col)->Visible();
}

TField* TDBGridGxImpExpGrid::ColumnField(int Col) const {
    return ColumnAt(Col)->Field();
}

int TDBGridGxImpExpGrid::ColumnWidth(int Col) const {
    return ColumnAt(Col)->Width();
}

void TDBGridGxImpExpGrid::TitleParams(int Col, TCellParamsGx& Params) const {
    TColumnTitleGx* title = ColumnAt(Col)->Title();
    Params.Text = title->Caption();
    Params.Font.Assign(*FGrid->TitleFont());
    Params.Background = title->Color();
    Params.Alignment = title->Alignment();
}

void TDBGridGxImpExpGrid::DataCellParams(int Col, TCellParamsGx& Params) {
    TColumnGx* column = ColumnAt(Col);
    TColCellParamsGx cell;
    column->InitCellParams(&cell);
    // The column's event works on a copy of the font, so what it changes stays with this cell.
    Params.Font.Assign(*column->Font());
    // Set before GetColCellParams so that the event writes straight into the caller's font. That
    // is why the text and colours are copied back below but the font is not.
    cell.Font = &Params.Font;
    column->GetColCellParams(false, &cell);
    Params.Text = cell.Text;
    Params.Background = cell.Background;
    Params.Alignment = cell.Alignment;
}

bool TDBGridGxImpExpGrid::CanModifyCell(int Col) const {
    return ColumnAt(Col)->CanModify(false);
}

int TDBGridGxImpExpGrid::CellKind(int Col) const {
    return ColumnAt(Col)->GetCellKind();
}

const TStrings* TDBGridGxImpExpGrid::PickList(int Col) const {
    return ColumnAt(Col)->PickList();
}

const TStrings* TDBGridGxImpExpGrid::KeyList(int Col) const {
    return ColumnAt(Col)->KeyList();
}

int TDBGridGxImpExpGrid::FocusedColumnIndex() const {
    TColumnsGxList& shown = FGrid->VisibleColumns();
    const int i = FGrid->FocusedColumnIndex();
    // The grid reports a position among the visible columns, while callers need the full index.
    // With columns 0 to 3 and column 1 hidden, position 1 becomes index 2.
    if (i >= 0 && i < shown.Count() && shown.ColumnAt(i)) return shown.ColumnAt(i)->Index();
    // No focused data column: the first visible column.
    for (int c = 0; c < ColumnCount(); ++c)
        if (ColumnVisible(c)) return c;
    return 0;
}

void TDBGridGxImpExpGrid::FocusColumnAt(int Col) {
    // The reverse conversion: a hidden column is not found and leaves the focus alone. Visible
    // position 1 with an indicator offset of 1 focuses grid column 2.
    const int i = FGrid->VisibleColumns().IndexOf(ColumnAt(Col));
    if (i >= 0) FGrid->SetFocusCol(i + FGrid->IndicatorOffset());
}

int TDBGridGxImpExpGrid::FooterRowCount() const {
    return FGrid->FooterRowCount();
}

TFooterValueTypeGx TDBGridGxImpExpGrid::FooterValueType(int Col, int Row) const {
    const TColumnFooterGx* footer = ColumnAt(Col)->FooterForRow(Row);
    // A column without a footer in this row reports fvtNon, which the RTF export turns into an
    // empty text.
    return footer ? footer->ValueType() : fvtNon;
}

String TDBGridGxImpExpGrid::FooterFieldName(int Col, int Row) const {
    const TColumnFooterGx* footer = ColumnAt(Col)->FooterForRow(Row);
    return footer ? footer->FieldName() : String();
}

String TDBGridGxImpExpGrid::FooterDisplayFormat(int Col, int Row) const {
    const TColumnFooterGx* footer = ColumnAt(Col)->FooterForRow(Row);
    return footer ? footer->DisplayFormat() : String();
}

String TDBGridGxImpExpGrid::FooterUnitFieldName(int Col, int Row) const {
    const TColumnFooterGx* footer = ColumnAt(Col)->FooterForRow(Row);
    return footer ? footer->UnitFieldName() : String();
}

String TDBGridGxImpExpGrid::ColumnDisplayFormat(int Col) const {
    return ColumnAt(Col)->DisplayFormat();
}

void TDBGridGxImpExpGrid::FooterCellParams(int Col, int Row, TCellParamsGx& Params) {
    TColumnGx* column = ColumnAt(Col);
    TColumnFooterGx* footer = column->FooterForRow(Row);
    Params.Font.Assign(*footer->Font());
    Params.Background = footer->Color();
    Params.Alignment = footer->Alignment();
    // Sums and counts come preset with the exporter's totals; the other kinds show the grid's text.
    if (footer->ValueType() == fvtStaticText || footer->ValueType() == fvtFieldValue)
        Params.Text = FGrid->FooterValueText(Row, column);
}

bool TDBGridGxImpExpGrid::ShowTitles() const {
    return FGrid->Options() & dgTitles;
}

bool TDBGridGxImpExpGrid::ConfirmDelete() const {
    return FGrid->Options() & dgConfirmDelete;
}

bool TDBGridGxImpExpGrid::AllowAppend() const {
    return FGrid->AllowedOperations & alopAppendGx;
}

bool TDBGridGxImpExpGrid::Flat() const {
    return FGrid->Flat();
}

int TDBGridGxImpExpGrid::PixelsPerInch() const {
    return FGrid->Font()->PixelsPerInch();
}

void TDBGridGxImpExpGrid::SaveRowPosition() {
    TDataSet* ds = DataSet();
    // An empty bookmark stands for "no row to return to" and replaces any older one, so a closed
    // or empty data set never leaves a stale position behind.
    FSavedRow = ds && ds->Active() && !ds->IsEmpty() ? ds->GetBookmark() : TBookmark();
}

void TDBGridGxImpExpGrid::RestoreRowPosition() {
    TDataSet* ds = DataSet();
    // During an insert the cursor must stay on the new record, so nothing moves. FSavedRow is kept
    // afterwards, which lets the importer return to the same row twice.
    if (!ds || !ds->Active() || FSavedRow.empty() || ds->State() == dsInsert) return;
    // The saved record may have gone since it was marked, so the bookmark is tested before the
    // jump.
    if (ds->BookmarkValid(FSavedRow)) ds->GotoBookmark(FSavedRow);
}
