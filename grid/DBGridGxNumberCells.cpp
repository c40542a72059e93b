/*
 * Tells from a field's class and a footer's value type whether a cell holds a figure.
 */
#include "grid/DBGridGxNumberCells.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "grid/DBGridGxColumns.h"
#include "grid/DBGridGxFooters.h"

bool ColumnShowsNumbers(TColumnGx* column) {
    return dynamic_cast<TNumericField*>(column->Field()) && column->GetCellKind() == 0;
}

bool FooterShowsNumber(TColumnFooterGx* footer, TColumnGx* column) {
    switch (footer->ValueType()) {
    case fvtSum:
    case fvtAvg:
    case fvtCount:
        return true;
    case fvtFieldValue: {
        TDataSet* ds = column->Field() ? column->Field()->DataSet() : nullptr;
        // A column without a field has no data set to search, so its footer does not count as a
        // number here.
        return ds && dynamic_cast<TNumericField*>(ds->FindField(footer->FieldName()));
    }
    default:
        return false;
    }
}
