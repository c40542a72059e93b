// TCustomADODataSet: reads a statement's rows into the client cursor, its fields typed by the
// statement's columns; ADODataSetWrite.cpp writes posted, deleted and batched records back.
#include "db/ADODB.h"
#include "db/ADODataSetValues.h"

#include "db/DatabaseFailure.h"
#include "db/DateStorage.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "db/SqlDialect.h"
#include "db/TextStorage.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace adodataset {

// The declared kind picks the branch, but the storage the row really holds decides the conversion,
// since one column can hold different storage from row to row. A pair no branch converts falls
// through to the engine's own value at the end, so text in an Integer column comes back
// unconverted rather than as 0 or Null.
Variant ReadValue(const TDbStatement& st, int col, TJetColumnKind kind) {
    using enum TDbStatement::TStorage;
    const int type = st.ColumnType(col);
    // Null is answered before the kind is looked at, so the branches below deal only with real
    // values.
    if (type == stNull) return Null();
    switch (kind) {
    case TJetColumnKind::String:
    case TJetColumnKind::WideString:
    case TJetColumnKind::Memo:
        // A number kept in a text column is handed on as its text, so the field's values are
        // strings throughout.
        if (type == stInteger) return Variant(IntToStr(st.ColumnInt64(col)));
        if (type == stFloat) return Variant(FloatToStr(st.ColumnDouble(col)));
        {
            size_t n = 0;
            const char* t = st.ColumnText(col, n);
            return Variant(String(t, n));
        }
    case TJetColumnKind::Integer:
    case TJetColumnKind::SmallInt:
        if (type == stInteger || type == stFloat) {
            // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
            const Int64 v = type == stInteger ? st.ColumnInt64(col) : std::llround(st.ColumnDouble(col));
            // A value beyond 32 bits is returned as Int64 instead of being cut: 3000000000 stays
            // 3000000000 although the column is declared Integer.
            if (v >= std::numeric_limits<Integer>::min() && v <= std::numeric_limits<Integer>::max())
                return Variant(static_cast<Integer>(v));
            return Variant(v);
        }
        break;
    case TJetColumnKind::LargeInt:
        if (type == stInteger) return Variant(st.ColumnInt64(col));
        if (type == stFloat) return Variant(static_cast<Int64>(std::llround(st.ColumnDouble(col))));
        break;
    case TJetColumnKind::Float:
        if (type == stInteger || type == stFloat) return Variant(st.ColumnDouble(col));
        break;
    case TJetColumnKind::Currency:
    case TJetColumnKind::Bcd: {
        Currency amount;
        // When the engine cannot read the value as money, it goes on to the unconverted value
        // below.
        if (st.ColumnMoney(col, amount)) return Variant(amount);
        break;
    }
    case TJetColumnKind::Boolean:
        // Anything but zero is True, so both -1 and 1 count as True.
        if (type == stInteger || type == stFloat) return Variant(st.ColumnDouble(col) != 0);
        if (type == stText) {
            size_t n = 0;
            const String s(st.ColumnText(col, n), n);
            // The words compare without regard to case; any other text, the empty one included,
            // reads as False.
            return Variant(SameText(s, "true") || SameText(s, "yes") || s == "-1" || s == "1");
        }
        break;
    case TJetColumnKind::DateTime:
    case TJetColumnKind::Date:
    case TJetColumnKind::Time:
        if (type == stText) {
            size_t n = 0;
            const char* t = st.ColumnText(col, n);
            TDateTime d = 0;
            // Text that does not parse as a stored date is kept as text, so the caller still sees
            // what the row holds.
            if (StorageToDateTime(t, n, d)) return VarFromDateTime(d);
            return Variant(String(t, n));
        }
        // A number there is a statement's day number.
        if (type == stInteger || type == stFloat) return VarFromDateTime(DateTimeOfDayNumber(st.ColumnDouble(col)));
        break;
    case TJetColumnKind::Blob:
        return Variant(st.ColumnBlob(col));
    default:
        break;
    }
    return st.ColumnValue(col);
}

} // namespace adodataset

namespace {

// Currency and Bcd share ftBCD; ColumnFieldDef sets the definition's Currency flag to keep them
// apart. The ftUnknown of an expression column is a placeholder that SettleExpressionColumn
// replaces.
TFieldType FieldTypeOf(TJetColumnKind kind) {
    switch (kind) {
    case TJetColumnKind::String:
        return ftString;
    case TJetColumnKind::WideString:
        return ftWideString;
    case TJetColumnKind::Memo:
        return ftMemo;
    case TJetColumnKind::Integer:
        return ftInteger;
    case TJetColumnKind::SmallInt:
        return ftSmallint;
    case TJetColumnKind::LargeInt:
        return ftLargeint;
    case TJetColumnKind::Float:
        return ftFloat;
    case TJetColumnKind::Currency:
    case TJetColumnKind::Bcd:
        return ftBCD;
    case TJetColumnKind::Boolean:
        return ftBoolean;
    case TJetColumnKind::DateTime:
        return ftDateTime;
    case TJetColumnKind::Date:
        return ftDate;
    case TJetColumnKind::Time:
        return ftTime;
    case TJetColumnKind::Blob:
        return ftBlob;
    default:
        return ftUnknown;
    }
}

// The field type of an expression column from the values it produced; converts them to it.
TFieldType SettleExpressionColumn(std::vector<TRecordData*>& records, size_t col, int& size) {
    // The first pass only gathers what kinds of value occur. allDates starts true and is cleared
    // by the first text that is no date, so it means something only together with anyText.
    bool anyInt = false, anyReal = false, anyText = false, anyBlob = false, allDates = true, bigInt = false;
    size_t maxChars = 0;
    for (TRecordData* r : records) {
        const Variant& v = r->Values[col];
        switch (VarType(v)) {
        case varNull:
        case varEmpty:
            break;
        case varInt64:
            anyInt = true;
            // One integer outside the 32-bit range is enough to make a column of integers
            // ftLargeint for all its rows.
            if (v.AsInt64() < std::numeric_limits<Integer>::min() ||
                v.AsInt64() > std::numeric_limits<Integer>::max())
                bigInt = true;
            break;
        case varDouble:
            anyReal = true;
            break;
        default: {
            anyText = true;
            const String s = VarToStr(v);
            TDateTime d = 0;
            if (allDates && !StorageToDateTime(s, d)) allDates = false;
            size_t chars = 0;
            // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and
            // are skipped, so a character of three bytes adds 1.
            for (unsigned char c : s)
                if ((c & 0xC0) != 0x80) ++chars;
            maxChars = std::max(maxChars, chars);
            if (s.find('\0') != String::npos) anyBlob = true;
        }
        }
    }
    TFieldType type;
    // The order of the tests matters. A column is a date only if each value that is not Null is
    // text that parses as one; a single number beside them makes it text. Text wins over numbers,
    // and a real wins over integers.
    if (anyText && !anyInt && !anyReal && allDates)
        type = ftDateTime;
    else if (anyText || anyBlob)
        type = maxChars > 255 ? ftMemo : ftString;
    else if (anyReal)
        type = ftFloat;
    else if (anyInt)
        type = bigInt ? ftLargeint : ftInteger;
    else
        type = ftString;
    // Only ftString carries a size: a longest text of 12 characters gives ftString of 12, one of
    // 300 gives ftMemo with 0. The minimum of 1 covers a column of empty texts.
    size = type == ftString ? static_cast<int>(std::max<size_t>(maxChars, 1)) : 0;
    // With no rows, or nothing but Nulls, there is nothing to measure, so a fixed width is used.
    if (type == ftString && !anyText) size = 50;
    // The second pass changes the records in place, so that each value agrees with the type chosen
    // for the whole column.
    for (TRecordData* r : records) {
        Variant& v = r->Values[col];
        if (VarIsNull(v)) continue;
        switch (type) {
        case ftDateTime: {
            TDateTime d = 0;
            // The result needs no check: ftDateTime is chosen only after the first pass parsed
            // each of these texts.
            StorageToDateTime(VarToStr(v), d);
            v = VarFromDateTime(d);
            break;
        }
        case ftString:
        case ftMemo:
            if (!VarIsStr(v))
                v = VarType(v) == varDouble ? Variant(FloatToStr(v.AsDouble())) : Variant(VarToStr(v));
            break;
        case ftFloat:
            // Integers in a column that also holds reals become doubles: 1 and 2.5 are stored as
            // 1.0 and 2.5.
            v = Variant(v.AsDouble());
            break;
        case ftInteger:
            // Narrowing loses nothing here, because a value outside the Integer range would have
            // made the type ftLargeint.
            v = Variant(v.AsInteger());
            break;
        default:
            break;
        }
    }
    return type;
}

} // namespace

// ---- the master link -----------------------------------------------------------------------------

class TCustomADODataSet::TMasterLink : public TDataLink {
public:
    // The link belongs to the detail data set, which destroys it in its own destructor, so the
    // plain pointer does not outlive its target.
    explicit TMasterLink(TCustomADODataSet* Detail) : FDetail(Detail) {}

protected:
    void ActiveChanged() override { Follow(); }
    void DataSetChanged() override { Follow(); }
    void DataSetScrolled(int) override { Follow(); }
    // A null Field stands for a change not tied to one field. Otherwise only a field whose name
    // matches a parameter can alter the detail's rows, so edits to other fields cost nothing.
    void RecordChanged(TField* Field) override {
        if (!Field || FDetail->Parameters()->FindParam(Field->FieldName())) Follow();
    }

private:
    void Follow() {
        // A closed detail needs no action, since InternalOpen fetches the master's values itself.
        // In dsSetKey the master's fields hold search values being entered, not a record to
        // follow.
        if (FDetail->Active() && DataSource() && DataSource()->State() != dsSetKey)
            FDetail->SetParamsFromMaster(true);
    }
    TCustomADODataSet* FDetail;
};

// ---- TCustomADODataSet ---------------------------------------------------------------------------

TCustomADODataSet::TCustomADODataSet(TComponent* AOwner) : TDataSet(AOwner) {}

// Clears the pointers to a component that is being destroyed. Going through SetConnection also
// closes this data set first.
void TCustomADODataSet::Notification(TComponent* AComponent, TOperation Operation) {
    TDataSet::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FConnection) SetConnection(nullptr);
    if (FMasterLink && AComponent == FMasterLink->DataSource()) FMasterLink->SetDataSource(nullptr);
}

// Close runs while the link and the connection are still there. The connection lists its data sets
// by plain pointer, so it has to be told before this one is gone.
TCustomADODataSet::~TCustomADODataSet() {
    Close();
    FMasterLink.reset();
    if (FConnection) FConnection->Detach(this);
}

// Setting the same connection again leaves the data set open. Otherwise it closes while
// FConnection is still the old one, because its records and row keys came from that database.
void TCustomADODataSet::SetConnection(TADOConnection* Value) {
    if (FConnection == Value) return;
    Close();
    if (FConnection) FConnection->Detach(this);
    FConnection = Value;
    if (FConnection) FConnection->Attach(this);
}

// The lock type decides whether records can be changed and whether changes are held back, so it
// must not switch under an open cursor.
void TCustomADODataSet::SetLockType(TADOLockType Value) {
    if (Active()) Error("Operation cannot be performed while the dataset is open");
    FLockType = Value;
}

TDataSource* TCustomADODataSet::DataSource() const {
    return FMasterLink ? FMasterLink->DataSource() : nullptr;
}

void TCustomADODataSet::SetDataSource(TDataSource* Value) {
    // A master that is, or follows, this data set would make a loop.
    for (TDataSet* ds = Value ? Value->DataSet() : nullptr; ds;) {
        // Walks up the chain of masters. If A already follows B, giving B a source on A goes from
        // A to B, meets this data set and raises before anything is changed.
        if (ds == this) Error("Circular datalinks are not allowed");
        TDataSource* up = ds->MasterSource();
        ds = up ? up->DataSet() : nullptr;
    }
    if (!FMasterLink) FMasterLink = std::make_unique<TMasterLink>(this);
    // The free notification moves with the source: the old one stops reporting to this data set,
    // and the new one will reach Notification when it is destroyed.
    if (TDataSource* old = FMasterLink->DataSource()) old->RemoveFreeNotification(this);
    FMasterLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

TDbEngine& TCustomADODataSet::Db() {
    if (!FConnection) Error("Missing Connection or ConnectionString");
    return FConnection->Database();
}

void TCustomADODataSet::SetParamsFromMaster(bool Requery) {
    if (!FMasterLink || !FMasterLink->DataSource()) return;
    TDataSet* master = FMasterLink->DataSet();
    if (!master || !master->Active()) return;
    bool changed = false;
    for (int i = 0; i < FParameters.Count(); ++i) {
        TParameter* p = FParameters[i];
        // A parameter with no field of its name in the master keeps the value the program gave it.
        TField* f = master->FindField(p->Name());
        if (!f) continue;
        const Variant v = f->AsVariant();
        // The type counts as well as the value, because translation treats a Currency parameter as
        // money: the same amount as a Double can yield a different statement.
        if (!adodataset::SameStored(v, p->Value()) || VarType(v) != VarType(p->Value())) {
            p->SetValue(v);
            changed = true;
        }
    }
    // Moving to a master record with equal values reads nothing again. InternalOpen passes false,
    // as it is about to read the rows anyway; the argument hides the method's name, hence this->.
    if (Requery && changed && Active()) this->Requery();
}

void TCustomADODataSet::Requery() {
    CheckBrowseMode();
    DisableControls();
    // Controls are enabled again even when Open raises; the data set is then left closed.
    const TScopeExit enableControls([this] { EnableControls(); });
    Close();
    Open();
}

// A named marker takes the parameter of that name, an unnamed one the parameter at the same
// position. Markers count from 1, parameters from 0. InPlace is false, so the statement does not
// depend on the parameter's value staying unchanged.
void TCustomADODataSet::BindParameters(TDbStatement& Statement, const TJetStatement& Jet) {
    for (size_t i = 0; i < Jet.ParamNames.size(); ++i) {
        const TParameter* p = nullptr;
        if (!Jet.ParamNames[i].empty())
            p = FParameters.FindParam(Jet.ParamNames[i]);
        else if (static_cast<int>(i) < FParameters.Count())
            p = FParameters[static_cast<int>(i)];
        if (!p) Error("Parameter '" + Jet.ParamNames[i] + "' not found");
        p->BindTo(Statement, static_cast<int>(i) + 1, false);
    }
}

std::unique_ptr<TField> TCustomADODataSet::CreateDefaultField(const TFieldDef& Def) {
    return TDataSet::CreateDefaultField(Def);
}

namespace {
// The definition of result column col as its declared type tells it (an expression column's type
// is settled by its values); kind receives the column's kind.
TFieldDef ColumnFieldDef(TDbStatement& st, int col, const TJetStatement& jet, TJetColumnKind& kind) {
    TFieldDef def;
    def.Name = st.ColumnName(col);
    int size = 0;
    // The declared type also yields the size; a column without a known declared type stays Unknown
    // unless the statement lists it as money.
    kind = JetColumnKindOf(st.ColumnDeclType(col), size);
    // An expression over money is money (db/JetSql.h).
    if (kind == TJetColumnKind::Unknown)
        for (const String& money : jet.MoneyColumns)
            if (SameText(money, def.Name)) kind = TJetColumnKind::Currency;
    def.DataType = FieldTypeOf(kind);
    def.Size = size;
    def.Currency = kind == TJetColumnKind::Currency;
    if (def.DataType == ftBCD) def.Precision = 19;
    return def;
}

// A repeated name (two tables' columns) is told apart by its table.
void MakeNameUnique(TFieldDef& def, const std::vector<TFieldDef>& defs, const String& table) {
    // With F_ID already defined, a second F_ID from table T_b becomes "T_b.F_ID", and one from an
    // expression becomes "Expr.F_ID".
    for (const TFieldDef& d : defs)
        if (SameText(d.Name, def.Name)) def.Name = (table.empty() ? String("Expr") : table) + "." + def.Name;
}
} // namespace

// Describes the columns without running the statement: no parameter is bound and no row is read.
void TCustomADODataSet::InternalInitFieldDefs() {
    TDbEngine& db = Db();
    const auto translated = FParameters.Translated(db, CommandText());
    const TJetStatement& jet = *translated;
    if (!jet.IsSelect) Error("CommandText does not return a result set");
    const std::unique_ptr<TDbStatement> st = db.Prepare(jet.Sql);
    // The hidden columns come last in the result, so a smaller count is enough to leave them out.
    const int columns = st->ColumnCount() - jet.HiddenColumns;
    std::vector<TFieldDef> defs;
    std::vector<TRecordData*> noRecords;
    for (int c = 0; c < columns; ++c) {
        TJetColumnKind kind;
        TFieldDef def = ColumnFieldDef(*st, c, jet, kind);
        // Without rows an expression column is described as ftString of the default width; opening
        // the data set may settle on another type from the values.
        if (kind == TJetColumnKind::Unknown) def.DataType = SettleExpressionColumn(noRecords, 0, def.Size);
        MakeNameUnique(def, defs, st->ColumnTable(c));
        defs.push_back(def);
    }
    for (const TFieldDef& d : defs)
        FieldDefs().Add(d);
}

void TCustomADODataSet::InternalOpen() {
    // Must come before the translation, which looks at the parameters' values as well as the text.
    SetParamsFromMaster(false);
    TDbEngine& db = Db();
    const auto translated = FParameters.Translated(db, CommandText());
    const TJetStatement& jet = *translated;
    if (!jet.IsSelect) Error("CommandText does not return a result set");
    std::unique_ptr<TDbStatement> st;
    // RowIdSql is the same query with the row's key as an extra first column, which is what lets a
    // record be written back to its row.
    bool withRowId = !jet.UpdateTable.empty();
    if (withRowId) {
        try {
            st = db.Prepare(jet.RowIdSql);
            BindParameters(*st, jet);
            st->ColumnCount(); // an engine may compile the statement only now
        } catch (const EDatabaseError& e) {
            // A view, or a name that hides the rowid: the rows stay read-only. Any other failure
            // (the connection lost, the wait cut, the table locked) is the list's own and is told:
            // a second try could find the server back and open the list without its rows' keys.
            if (DatabaseFailureOf(e) != TDatabaseFailure::Other) throw;
            withRowId = false;
            st.reset();
        }
    }
    if (!st) {
        st = db.Prepare(jet.Sql);
        BindParameters(*st, jet);
    }

    // With the key in column 0, field c is read from statement column c + 1; every index into the
    // statement below has to add this shift.
    const int first = withRowId ? 1 : 0;
    const int columns = st->ColumnCount() - first - jet.HiddenColumns;
    std::vector<TJetColumnKind> kinds(static_cast<size_t>(columns));
    // These lists run parallel to the field definitions and are rebuilt at each opening. The
    // remembered INSERT and UPDATE texts are dropped with them, as they were made for the previous
    // columns.
    FColumns.assign(static_cast<size_t>(columns), String());
    FDateColumns.assign(static_cast<size_t>(columns), false);
    FCurrencyColumns.assign(static_cast<size_t>(columns), false);
    FAutoIncColumns.assign(static_cast<size_t>(columns), false);
    FUpdateTable.clear();
    FRowIdKey.clear();
    FInsertSql.clear();
    FUpdateSql.clear();
    bool writable = false;
    std::vector<TFieldDef> defs;
    for (int c = 0; c < columns; ++c) {
        const int col = c + first;
        TJetColumnKind kind;
        TFieldDef def = ColumnFieldDef(*st, col, jet, kind);
        const String table = st->ColumnTable(col), origin = st->ColumnOrigin(col);
        bool autoInc = false;
        if (!table.empty() && !origin.empty()) {
            TDbStatement::TColumnInfo info;
            if (st->TableColumnInfo(table, origin, info)) autoInc = info.AutoIncrement;
            // Only columns that come straight from the update table get a name to write to. In a
            // join, the other table's columns and the expressions keep an empty name.
            if (withRowId && SameText(table, jet.UpdateTable)) {
                FColumns[static_cast<size_t>(c)] = origin;
                writable = true;
            }
        }
        kinds[static_cast<size_t>(c)] = kind;
        if (autoInc) def.DataType = ftAutoInc;
        def.ReadOnly = autoInc;
        FDateColumns[static_cast<size_t>(c)] =
            kind == TJetColumnKind::DateTime || kind == TJetColumnKind::Date || kind == TJetColumnKind::Time;
        FCurrencyColumns[static_cast<size_t>(c)] =
            kind == TJetColumnKind::Currency || kind == TJetColumnKind::Bcd;
        FAutoIncColumns[static_cast<size_t>(c)] = autoInc;
        MakeNameUnique(def, defs, table);
        defs.push_back(def);
    }
    // One column of the update table is enough to make the data set writable; the fields without a
    // column to write to become read-only instead of failing at Post.
    if (writable) {
        FUpdateTable = jet.UpdateTable;
        FRowIdKey = db.IdentityKey(FUpdateTable);
        for (int c = 0; c < columns; ++c)
            if (FColumns[static_cast<size_t>(c)].empty()) defs[static_cast<size_t>(c)].ReadOnly = true;
    }

    // The rows.
    std::vector<TRecordData*> loaded;
    // Records are remembered only if some column's type still depends on its values.
    const bool anyUnknown = std::find(kinds.begin(), kinds.end(), TJetColumnKind::Unknown) != kinds.end();
    while (st->Step()) {
        std::vector<Variant> values;
        values.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            values.push_back(adodataset::ReadValue(*st, c + first, kinds[static_cast<size_t>(c)]));
        // The key travels with the record; 0 is stored when the statement was run without one.
        TRecordData& rec = AddLoadedRecord(std::move(values), withRowId ? st->ColumnInt64(0) : 0);
        if (anyUnknown) loaded.push_back(&rec);
    }
    for (int c = 0; c < columns; ++c)
        if (kinds[static_cast<size_t>(c)] == TJetColumnKind::Unknown) {
            int size = 0;
            defs[static_cast<size_t>(c)].DataType =
                SettleExpressionColumn(loaded, static_cast<size_t>(c), size);
            defs[static_cast<size_t>(c)].Size = size;
        }
    // The definitions are added last, because expression columns get their type and size only
    // after all rows are read.
    for (const TFieldDef& d : defs)
        FieldDefs().Add(d);
}

// Nothing to release: the statement ended with InternalOpen, which also resets the column lists
// and the update table at the next opening.
void TCustomADODataSet::InternalClose() {}

// In batch mode records can be edited even without a table to write to, since the changes stay in
// the cursor; otherwise an update table is required.
bool TCustomADODataSet::GetCanModify() const {
    if (FLockType == ltReadOnly) return false;
    return !FUpdateTable.empty() || FLockType == ltBatchOptimistic;
}

bool TCustomADODataSet::HasPendingChanges() const {
    if (!Active()) return false;
    for (const auto& r : AllRecords())
        if (r->Status != usUnmodified) return true;
    return false;
}

// With no current record, as in an empty data set, the answer is usUnmodified rather than an
// error.
TUpdateStatus TCustomADODataSet::UpdateStatus() const {
    const TRecordData* rec = ActiveRecordData();
    return rec ? rec->Status : usUnmodified;
}
