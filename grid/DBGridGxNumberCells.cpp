#include "grid/DBGridGxNumberCells.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "grid/DBGridGxColumns.h"
#include "grid/DBGridGxFooters.h"

bool ColumnShowsNumbers(TColumnGx* Column) {
    return dynamic_cast<TNumericField*>(Column->Field()) && Column->GetCellKind() == 0;
}

bool FooterShowsNumber(TColumnFooterGx* Footer, TColumnGx* Column) {
    switch (Footer->ValueType()) {
    case fvtSum:
    case fvtAvg:
    case fvtCount:
        return true;
    case fvtFieldValue: {
        TDataSet* ds = Column->Field() ? Column->Field()->DataSet() : nullptr;
        return ds && dynamic_cast<TNumericField*>(ds->FindField(Footer->FieldName()));
    }
    default:
        return false;
    }
}
