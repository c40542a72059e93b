// Grid layouts kept in cfg_Grid: one row per window key and field, shipped with the database and
// only updated. Keys, field names and captions travel as statement parameters, so a quote in a
// caption ("O'Neil") is stored as typed.
#include "app/core/DataDm.h"

#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

namespace {

// F_FooterType: 0 no footer value, 1 static text, 2 sum.
TFooterValueType FooterTypeOf(int stored) {
    // A number other than 1 or 2 reads as no footer value, so a stored 3 gives fvtNon.
    return stored == 1 ? fvtStaticText : stored == 2 ? fvtSum : fvtNon;
}

// The reverse of FooterTypeOf. A footer type without a number of its own is stored as 0 and comes
// back as fvtNon.
int StoredFooterType(TFooterValueType type) {
    return type == fvtStaticText ? 1 : type == fvtSum ? 2 : 0;
}

// F_Alignment: 0 left, 1 centre, 2 right; other values keep the grid's default.
bool AlignmentOf(int stored, TAlignment& alignment) {
    // The stored number is the index into this table, so its order must stay in step with
    // StoredAlignment.
    static const TAlignment alignments[] = {taLeftJustify, taCenter, taRightJustify};
    // The range is tested before the table is indexed; on false the caller's alignment is left
    // untouched.
    if (stored < 0 || stored > 2) return false;
    alignment = alignments[stored];
    return true;
}

int StoredAlignment(TAlignment alignment) {
    return alignment == taCenter ? 1 : alignment == taRightJustify ? 2 : 0;
}

// Fills one column from the query's current row; the caller moves the query on.
void ReadColumn(TColumnGx& column, TADOQuery& row) {
    const String format = row.FieldByName("F_DisplayFormat")->AsString();
    column.SetFieldName(row.FieldByName("F_FieldName")->AsString());
    column.Title()->SetCaption(row.FieldByName("F_Caption")->AsString());
    // Titles are centred whatever the row says; F_Alignment governs only the cells and the footer.
    column.Title()->SetAlignment(taCenter);
    column.SetWidth(row.FieldByName("F_Width")->AsInteger());
    column.SetVisible(row.FieldByName("F_Visible")->AsBoolean());
    column.SetReadOnly(row.FieldByName("F_ReadOnly")->AsBoolean());
    column.SetDisplayFormat(format);
    // The footer shares the column's format, and its alignment below, so SaveGridLayout stores
    // neither separately.
    column.Footer()->SetDisplayFormat(format);
    column.Footer()->SetValue(row.FieldByName("F_FooterValue")->AsString());
    column.Footer()->SetValueType(FooterTypeOf(row.FieldByName("F_FooterType")->AsInteger()));
    TAlignment alignment = taLeftJustify;
    if (AlignmentOf(row.FieldByName("F_Alignment")->AsInteger(), alignment)) {
        column.SetAlignment(alignment);
        column.Footer()->SetAlignment(alignment);
    }
}

} // namespace

void TdmData::LoadGridLayout(TDBGridGx* grid, const String& key) {
    try {
        EnsureConnected();
        // FQryTemp is a member reused between calls, so the previous result is closed before the
        // statement changes.
        FQryTemp->Close();
        FQryTemp->SQL()->SetText(
            "Select * from cfg_Grid Where (F_name = :name and F_fieldname <> '') order by F_Order");
        FQryTemp->Parameters()->ParamByName("name")->SetValue(key);
        FQryTemp->Open();
        // A key without rows returns before the columns are cleared, so the grid keeps those it
        // has.
        if (FQryTemp->IsEmpty()) return;
        grid->BeginLayout();
        // Declared inside the try block, the guard ends the layout before the handler below
        // reports a failure.
        const TScopeExit endLayout([grid] { grid->EndLayout(); });
        grid->Columns()->Clear();
        for (FQryTemp->First(); !FQryTemp->Eof(); FQryTemp->Next())
            ReadColumn(*grid->Columns()->AddColumn(), *FQryTemp);
    } catch (const Exception& error) {
        TellFailure(OperationFailure, error);
    }
}

// Writes each column back with its own update, matched by key and field name. An update that
// matches no row raises no error, so a column without a stored row is passed over silently.
void TdmData::SaveGridLayout(TDBGridGx* grid, const String& key) {
    const String lowerKey = LowerCase(key);
    for (int i = 0; i < grid->Columns()->Count(); ++i) {
        TColumnGx* column = grid->Columns()->ColumnAt(i);
        try {
            EnsureConnected();
            FQryPub->Close();
            FQryPub->SQL()->SetText(
                "update cfg_grid set F_caption = :caption,F_width = :width,F_readonly = :readonly,"
                "F_visible = :visible,F_order = :order,F_alignMent = :alignment,F_displayFormat = "
                ":displayFormat,"
                "F_footerValue = :footerValue,F_footerType = :footerType "
                "where (F_name = :name and F_fieldname = :fieldname) ");
            TParameters* p = FQryPub->Parameters();
            p->ParamByName("caption")->SetValue(column->Title()->Caption());
            p->ParamByName("width")->SetValue(column->Width());
            p->ParamByName("readonly")->SetValue(column->ReadOnly());
            p->ParamByName("visible")->SetValue(column->Visible());
            // The column's current position becomes its order: the third column stores 2, and
            // LoadGridLayout sorts by this number.
            p->ParamByName("order")->SetValue(i);
            p->ParamByName("alignment")->SetValue(StoredAlignment(column->Alignment()));
            p->ParamByName("displayFormat")->SetValue(column->DisplayFormat());
            p->ParamByName("footerValue")->SetValue(column->Footer()->Value());
            p->ParamByName("footerType")->SetValue(StoredFooterType(column->Footer()->ValueType()));
            p->ParamByName("name")->SetValue(lowerKey);
            p->ParamByName("fieldname")->SetValue(column->FieldName());
            FQryPub->ExecSQL();
        } catch (const Exception& error) {
            TellFailure(OperationFailure, error); // this row only; the others are still written
        }
    }
}
