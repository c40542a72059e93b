// TCustomADODataSet writing: posted, deleted and batched records written back to the one table
// the statement reads, each row located by its rowid (or the values it was read with) and checked
// that nobody changed what this cursor is about to change; a run of new rows many rows a statement.
#include "db/ADODB.h"
#include "db/ADODataSetValues.h"
#include "db/DataSet.h"
#include "db/DateStorage.h"
#include "db/DbEngine.h"
#include "db/Field.h"
#include "db/JetSql.h"
#include "db/SqlDialect.h"
#include "db/TextStorage.h"
#include "db/ValueCompare.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

const char* const kConflict =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";

// The kind a field's value is read back as after it was written.
TJetColumnKind StoredKindOf(const TFieldDef& def) {
    switch (def.DataType) {
    case ftString:
        return TJetColumnKind::String;
    case ftWideString:
        return TJetColumnKind::WideString;
    case ftMemo:
        return TJetColumnKind::Memo;
    case ftInteger:
    case ftAutoInc:
        return TJetColumnKind::Integer;
    case ftSmallint:
        return TJetColumnKind::SmallInt;
    case ftLargeint:
        return TJetColumnKind::LargeInt;
    case ftFloat:
        return TJetColumnKind::Float;
    case ftBCD:
        return TJetColumnKind::Bcd;
    case ftBoolean:
        return TJetColumnKind::Boolean;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return TJetColumnKind::DateTime;
    case ftBlob:
        return TJetColumnKind::Blob;
    default:
        return TJetColumnKind::Unknown;
    }
}

// Binds a value a field writes: a blob's bytes whole, anything else as Bind binds it (in place:
// the value stays as it is until the statement is done with it).
void BindWritten(TDbStatement& st, int p, const Variant& value, bool blob, bool inPlace = false) {
    if (blob)
        if (const String* bytes = value.StringPayload()) return st.BindBytes(p, *bytes);
    if (inPlace)
        st.BindInPlace(p, value);
    else
        st.Bind(p, value);
}

// The texts a record writes into the columns (a new record's given values, a changed record's
// changed ones): none may hold the character 0, which neither engine keeps in a text
// (db/TextStorage.h), named by its field and the label the field is shown with. A blob's bytes may.
void CheckWrittenTexts(const TDataSet& set, const TFieldDefs& defs, const std::vector<size_t>& columns,
                       const TRecordData& record) {
    for (size_t i : columns) {
        const TFieldDef& def = defs[static_cast<int>(i)];
        if (def.DataType == ftBlob || TextNulPlace(record.Values[i]) == String::npos) continue;
        const TField* field = set.FindField(def.Name);
        const String label = field ? field->DisplayLabel() : String();
        CheckTextStorable(record.Values[i],
                          TTextPlace{TTextHolder::Field, def.Name, label == def.Name ? String() : label, 0, {}, {}});
    }
}

// Whether a new record gives a value to column i (the others take their defaults).
bool GivesColumn(const std::vector<String>& columns, const TRecordData& record, size_t i) {
    return !columns[i].empty() && !VarIsNull(record.Values[i]) && !VarIsEmpty(record.Values[i]);
}

// The columns a new record gives a value to.
std::vector<bool> GivenColumns(const std::vector<String>& columns, const TRecordData& record) {
    std::vector<bool> given(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        given[i] = GivesColumn(columns, record, i);
    return given;
}

// Whether a new record gives values to exactly the columns `given` names.
bool GivesSameColumns(const std::vector<String>& columns, const TRecordData& record, const std::vector<bool>& given) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (GivesColumn(columns, record, i) != given[i]) return false;
    return true;
}

// Whether a column's default (as the table's schema records it) is a literal: a number, a quoted
// text, NULL, TRUE or FALSE. Every row given no value in the column then holds the same value.
bool LiteralDefault(const String& text) {
    const String upper = UpperCase(Trim(text));
    if (upper.empty()) return false;
    if (upper == "NULL" || upper == "TRUE" || upper == "FALSE") return true;
    if (upper.size() >= 2 && upper.front() == '\'' && upper.back() == '\'') {
        for (size_t i = 1; i + 1 < upper.size(); ++i)
            if (upper[i] == '\'' && (i + 2 >= upper.size() || upper[++i] != '\'')) return false;
        return true;
    }
    size_t i = upper[0] == '-' || upper[0] == '+' ? 1 : 0;
    size_t digits = 0;
    for (; i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i])); ++i)
        ++digits;
    if (i < upper.size() && upper[i] == '.')
        for (++i; i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i])); ++i)
            ++digits;
    if (digits == 0) return false;
    if (i < upper.size() && upper[i] == 'E') {
        ++i;
        if (i < upper.size() && (upper[i] == '-' || upper[i] == '+')) ++i;
        const size_t start = i;
        for (; i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i])); ++i) {
        }
        if (i == start) return false;
    }
    return i == upper.size();
}

// The columns of a table whose default is a literal, or which have none (lower case).
std::set<String> ColumnsOfLiteralDefault(TDbEngine& db, const String& table) {
    std::set<String> columns;
    for (const TDbColumnDefault& column : db.ColumnDefaults(table))
        if (!column.HasDefault || LiteralDefault(column.Default)) columns.insert(LowerCase(column.Column));
    return columns;
}

// Whether an auto-number is read back as a whole number (ReadValue's integer kinds).
bool WholeNumberKind(TJetColumnKind kind) {
    return kind == TJetColumnKind::Integer || kind == TJetColumnKind::SmallInt || kind == TJetColumnKind::LargeInt;
}

// A rowid as ReadValue reads a whole number of the kind.
Variant RowIdValue(Int64 rowId, TJetColumnKind kind) {
    if (kind != TJetColumnKind::LargeInt && rowId >= std::numeric_limits<Integer>::min() &&
        rowId <= std::numeric_limits<Integer>::max())
        return Variant(static_cast<Integer>(rowId));
    return Variant(rowId);
}

// New records that give values to the same columns, written in order, many rows a statement: a
// statement inside a transaction keeps a journal of the pages it changes, and one for many rows
// costs little more than one for a single row. Each row hands back its rowid and, as a single
// row's insert does, the columns given no value. Of those, the first statement hands back all;
// later ones only what differs from row to row: the auto-number is the rowid itself, and a column
// whose default is a literal (or which has none) holds the value the first row read back.
class TRowsInsert {
public:
    static constexpr size_t kMaxRows = 64;
    static constexpr size_t kMaxParameters = 999; // what every SQLite build allows

    // columns: the table column of each field ("" for none); kinds: how each is read back;
    // autoInc: the table's auto-number; rowIdKey: the table's identity key (TDbEngine::IdentityKey).
    TRowsInsert(TDbEngine& db, const String& table, const std::vector<String>& columns,
                const std::vector<bool>& given, const std::vector<TJetColumnKind>& kinds,
                const std::vector<bool>& autoInc, const String& rowIdKey)
        : FDb(db), FDialect(db.Dialect()), FColumns(columns) {
        for (TJetColumnKind kind : kinds)
            FBlobs.push_back(kind == TJetColumnKind::Blob);
        FHead = "INSERT INTO " + FDialect.Name(table) + " (";
        FReturning = " RETURNING " + RowIdOf(FDialect, rowIdKey);
        FChanging = FReturning;
        std::set<String> literal;
        bool literalRead = false;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].empty()) continue;
            if (given[i]) {
                FHead += (FGiven.empty() ? "" : ", ") + FDialect.Name(columns[i]);
                FGiven.push_back(i);
                continue;
            }
            FReturning += ", " + FDialect.Name(columns[i]);
            const size_t k = FReadBack.size();
            FReadBack.push_back(i);
            FKinds.push_back(kinds[i]);
            if (autoInc[i] && WholeNumberKind(kinds[i])) {
                FFromRowId.push_back(k);
                continue;
            }
            if (!literalRead) {
                literal = ColumnsOfLiteralDefault(db, table);
                literalRead = true;
            }
            if (literal.count(LowerCase(columns[i]))) {
                FSame.push_back(k);
                continue;
            }
            FChanging += ", " + FDialect.Name(columns[i]);
            FEach.push_back(k);
        }
        FHead += ") VALUES ";
        FLimit = FGiven.empty() ? 1 : std::min(kMaxRows, kMaxParameters / FGiven.size());
    }

    // Writes the records but (at most) the last, which is left to a single row's insert; returns
    // how many were written. Statements of a few sizes only, each prepared once.
    size_t Write(TRecordData* const* records, size_t count) {
        size_t done = 0;
        while (count - done >= 2 && FLimit >= 2) {
            size_t rows = 2;
            while (rows * 2 <= std::min(FLimit, count - done))
                rows *= 2;
            const bool all = !FFirstRead;
            auto st = FDb.Prepare(StatementFor(rows, all));
            // The texts are read where the records hold them: those values stay unchanged until
            // the statement goes back to the cache (only the columns given no value are written).
            // A date's stored text is made once for the rows that share it (mostly all do).
            FDateTexts.clear();
            int p = 1;
            for (size_t r = 0; r < rows; ++r)
                for (size_t i : FGiven) {
                    const Variant& value = records[done + r]->Values[i];
                    if (VarType(value) == varDate && !std::isnan(value.AsDateTime())) {
                        const TDateTime date = value.AsDateTime();
                        auto text = FDateTexts.find(date);
                        if (text == FDateTexts.end()) text = FDateTexts.emplace(date, DateTimeToStorage(date)).first;
                        st->BindTextInPlace(p++, text->second);
                        continue;
                    }
                    if (!FBlobs[i]) CheckTextStorable(value, TTextPlace{TTextHolder::Field, FColumns[i], {}, 0, {}, {}});
                    BindWritten(*st, p++, value, FBlobs[i], true);
                }
            // SQLite hands the rows back in the order the statement wrote them, which is the order
            // they were given (it keeps them so, though it does not promise to: the batch tests
            // compare every row's id and read-back columns with single-row inserts).
            for (size_t r = 0; r < rows; ++r) {
                if (!st->Step()) throw EDatabaseError("A new row was not written to the table.");
                TRecordData& rec = *records[done + r];
                rec.RowId = st->ColumnInt64(0);
                if (all) {
                    for (size_t k = 0; k < FReadBack.size(); ++k)
                        rec.Values[FReadBack[k]] = adodataset::ReadValue(*st, static_cast<int>(k) + 1, FKinds[k]);
                    if (!FFirstRead)
                        for (size_t k : FSame)
                            FSameValues.push_back(rec.Values[FReadBack[k]]);
                    FFirstRead = true;
                    continue;
                }
                for (size_t k : FFromRowId)
                    rec.Values[FReadBack[k]] = RowIdValue(rec.RowId, FKinds[k]);
                for (size_t s = 0; s < FSame.size(); ++s)
                    rec.Values[FReadBack[FSame[s]]] = FSameValues[s];
                for (size_t e = 0; e < FEach.size(); ++e)
                    rec.Values[FReadBack[FEach[e]]] = adodataset::ReadValue(*st, static_cast<int>(e) + 1, FKinds[FEach[e]]);
            }
            while (st->Step()) {
            }
            done += rows;
        }
        return done;
    }

private:
    TDbEngine& FDb;
    const TSqlDialect& FDialect;
    // The statement for a number of rows, handing back all the columns or those that change; made
    // once for each (a batch of 32 rows of 17 columns is some 5,000 characters).
    const String& StatementFor(size_t rows, bool all) {
        String& sql = FStatements[{rows, all}];
        if (sql.empty()) {
            sql = FHead;
            const int columnCount = static_cast<int>(FGiven.size());
            for (size_t r = 0; r < rows; ++r)
                sql += (r ? ", " : "") + FDialect.RowOfParams(static_cast<int>(r) * columnCount + 1, columnCount);
            sql += all ? FReturning : FChanging;
        }
        return sql;
    }

    String FHead, FReturning, FChanging;
    std::map<std::pair<size_t, bool>, String> FStatements;
    std::vector<String> FColumns;
    std::vector<bool> FBlobs; // by column: its values are bytes
    std::vector<size_t> FGiven, FReadBack;
    std::vector<TJetColumnKind> FKinds;
    // Places in FReadBack: the auto-number, the columns of the same value in every row (their
    // values in FSameValues once the first row read them back) and the others.
    std::vector<size_t> FFromRowId, FSame, FEach;
    std::vector<Variant> FSameValues;
    bool FFirstRead = false;
    size_t FLimit = 1;
    std::map<TDateTime, String> FDateTexts; // the texts bound for the statement's dates, in place
};

} // namespace

// ---- writing -------------------------------------------------------------------------------------

void TCustomADODataSet::InternalPost(TRecordData& Record, bool Inserting) {
    if (FLockType == ltBatchOptimistic) {
        if (!Inserting && Record.Status == usUnmodified) Record.Status = usModified;
        return;
    }
    if (FUpdateTable.empty()) Error("Cannot modify a read-only dataset");
    if (Inserting)
        WriteInsert(Record);
    else
        WriteUpdate(Record);
    Record.Original.reset();
    Record.Status = usUnmodified;
}

bool TCustomADODataSet::InternalDelete(TRecordData& Record) {
    if (FLockType == ltBatchOptimistic) {
        if (Record.Status == usInserted) return false;
        Record.Status = usDeleted;
        return true;
    }
    if (FUpdateTable.empty()) Error("Cannot modify a read-only dataset");
    WriteDelete(Record);
    return false;
}

void TCustomADODataSet::WriteInsert(TRecordData& Record) {
    TDbEngine& db = Db();
    std::vector<bool> given(FColumns.size());
    std::vector<const Variant*> values;
    std::vector<size_t> mapped;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        if (FColumns[i].empty()) continue;
        mapped.push_back(i);
        if (VarIsNull(Record.Values[i]) || VarIsEmpty(Record.Values[i])) continue;
        given[i] = true;
        values.push_back(&Record.Values[i]);
    }
    const TSqlDialect& dialect = db.Dialect();
    if (FInsertSql.empty() || given != FInsertColumns) {
        // The columns given no value are read back as written: the auto-number and the defaults.
        // Those given keep their values (a column rule changes how a value is stored, not what
        // it means).
        String names, cols;
        for (size_t i : mapped) {
            if (!given[i]) {
                cols += (cols.empty() ? "" : ", ") + dialect.Name(FColumns[i]);
                continue;
            }
            names += (names.empty() ? "" : ", ") + dialect.Name(FColumns[i]);
        }
        FInsertSql = names.empty() ? "INSERT INTO " + dialect.Name(FUpdateTable) + " DEFAULT VALUES"
                                   : "INSERT INTO " + dialect.Name(FUpdateTable) + " (" + names + ") VALUES " +
                                         dialect.RowOfParams(1, static_cast<int>(values.size()));
        // The same statement hands them back (one statement per row instead of an insert and a
        // select), after the row's identity where the engine tells it so.
        if (dialect.ReturnsRowIds) cols = RowIdOf(dialect, FRowIdKey) + (cols.empty() ? "" : ", ") + cols;
        FReadBack = !cols.empty();
        if (FReadBack) FInsertSql += " RETURNING " + cols;
        FInsertColumns = given;
    }
    std::vector<size_t> written;
    for (size_t i : mapped)
        if (given[i]) written.push_back(i);
    CheckWrittenTexts(*this, FieldDefs(), written, Record);
    auto st = db.Prepare(FInsertSql);
    for (size_t k = 0; k < written.size(); ++k)
        BindWritten(*st, static_cast<int>(k) + 1, *values[k], FieldDefs()[static_cast<int>(written[k])].DataType == ftBlob);
    const bool returned = st->Step();
    const int first = dialect.ReturnsRowIds ? 1 : 0;
    Record.RowId = !dialect.ReturnsRowIds ? db.LastInsertRowId() : returned ? st->ColumnInt64(0) : 0;
    if (!FReadBack || !returned) return;
    TDbStatement* rd = st.get();
    std::vector<size_t> readBack;
    for (size_t i : mapped)
        if (!given[i]) readBack.push_back(i);
    for (size_t k = 0; k < readBack.size(); ++k) {
        const size_t i = readBack[k];
        Record.Values[i] =
            adodataset::ReadValue(*rd, static_cast<int>(k) + first, StoredKindOf(FieldDefs()[static_cast<int>(i)]));
    }
}

std::vector<size_t> TCustomADODataSet::ComparedColumns(const std::vector<size_t>& changed) const {
    // A table without a key has no row identity that outlives another station's update on the
    // server (its ctid moves), so there a row is found again by the values it was read with. The
    // file finds it by its rowid, but compares the same values, so that both engines tell alike
    // when another station changed the row: a change to any column read is a conflict.
    if (!FRowIdKey.empty()) return changed;
    std::vector<size_t> read;
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (!FColumns[i].empty()) read.push_back(i);
    return read;
}

String TCustomADODataSet::StillHolds(const TSqlDialect& dialect, const std::vector<size_t>& columns,
                                     const std::vector<Variant>& original, int& marker,
                                     std::vector<size_t>& bound) const {
    String where;
    for (size_t i : columns) {
        const String col = dialect.Name(FColumns[i]);
        where += where.empty() ? "" : " AND ";
        if (VarIsNull(original[i]) || VarIsEmpty(original[i])) {
            where += col + " IS NULL";
            continue;
        }
        bound.push_back(i);
        if (FDateColumns[i])
            where += "orv_datekey(" + col + ") = orv_datekey(" + dialect.Param(++marker) + ")";
        else if (FCurrencyColumns[i])
            where += "round(" + col + ", 4) = round(" + dialect.Param(++marker) + ", 4)";
        else if (IsBlobColumn(i) && dialect.BytesMayBeText)
            // Bytes the file kept as text (bound so before) are the same bytes.
            where += "CAST(" + col + " AS BLOB) = " + dialect.Param(++marker);
        else
            where += col + " = " + dialect.Param(++marker);
    }
    return where;
}

bool TCustomADODataSet::IsBlobColumn(size_t i) const {
    return FieldDefs()[static_cast<int>(i)].DataType == ftBlob;
}

void TCustomADODataSet::BindHeld(TDbStatement& st, int& p, const std::vector<size_t>& bound,
                                 const std::vector<Variant>& original) const {
    for (size_t i : bound)
        BindWritten(st, p++, original[i], IsBlobColumn(i));
}

void TCustomADODataSet::WriteUpdate(TRecordData& Record) {
    const std::vector<Variant>& orig = Record.OriginalValues();
    std::vector<size_t> changed;
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (!FColumns[i].empty() && !adodataset::SameStored(Record.Values[i], orig[i])) changed.push_back(i);
    if (changed.empty()) return;
    CheckWrittenTexts(*this, FieldDefs(), changed, Record);
    TDbEngine& db = Db();
    const TSqlDialect& dialect = db.Dialect();
    const std::vector<size_t> compared = ComparedColumns(changed);
    std::vector<bool> nulls(compared.size());
    for (size_t k = 0; k < compared.size(); ++k)
        nulls[k] = VarIsNull(orig[compared[k]]) || VarIsEmpty(orig[compared[k]]);
    // A row found otherwise than by an identity key may move when it is written: it tells where to.
    const bool moves = dialect.ReturnsRowIds && FRowIdKey.empty();
    const String returning = moves ? " RETURNING " + RowIdOf(dialect, FRowIdKey) : String();
    const auto updateOf = [&] {
        String set;
        int marker = 0;
        for (size_t i : changed)
            set += (set.empty() ? "" : ", ") + dialect.Name(FColumns[i]) + " = " + dialect.Param(++marker);
        return "UPDATE " + dialect.Name(FUpdateTable) + " SET " + set + " WHERE ";
    };
    // The markers in the order of the statement's text: the new values, the row, the old values.
    const int setMarkers = static_cast<int>(changed.size());
    if (FUpdateSql.empty() || changed != FUpdateChanged || nulls != FUpdateNulls) {
        int marker = setMarkers;
        String where = RowIdMatch(dialect, FRowIdKey, dialect.Param(++marker));
        std::vector<size_t> old;
        const String holds = StillHolds(dialect, compared, orig, marker, old);
        if (!holds.empty()) where += " AND " + holds;
        FUpdateSql = updateOf() + where + returning;
        FUpdateChanged = changed;
        FUpdateNulls = nulls;
        FUpdateHeld = std::move(old);
    }
    auto st = db.Prepare(FUpdateSql);
    int p = 1;
    for (size_t i : changed)
        BindWritten(*st, p++, Record.Values[i], IsBlobColumn(i));
    st->Bind(p++, Variant(Record.RowId));
    BindHeld(*st, p, FUpdateHeld, orig);
    bool returned = st->Step();
    if (db.Changes() == 0 && moves && !compared.empty()) {
        // Another station's update moved the row: a row that still holds every value read is it.
        int marker = setMarkers;
        std::vector<size_t> again;
        const String same = StillHolds(dialect, compared, orig, marker, again);
        const String found = "(SELECT " + RowIdOf(dialect, FRowIdKey) + " FROM " + dialect.Name(FUpdateTable) +
                             " WHERE " + same + " LIMIT 1)";
        st = db.Prepare(updateOf() + RowIdMatch(dialect, FRowIdKey, found) + returning);
        p = 1;
        for (size_t i : changed)
            BindWritten(*st, p++, Record.Values[i], IsBlobColumn(i));
        BindHeld(*st, p, again, orig);
        returned = st->Step();
    }
    if (db.Changes() == 0) throw EDatabaseRowChanged(kConflict);
    if (moves && returned) Record.RowId = st->ColumnInt64(0);
}

void TCustomADODataSet::WriteDelete(TRecordData& Record) {
    if (Record.RowId == 0) return;
    TDbEngine& db = Db();
    const TSqlDialect& dialect = db.Dialect();
    const std::vector<Variant>& orig = Record.OriginalValues();
    const std::vector<size_t> compared = ComparedColumns({});
    int marker = 1;
    std::vector<size_t> old;
    const String holds = StillHolds(dialect, compared, orig, marker, old);
    const String del = "DELETE FROM " + dialect.Name(FUpdateTable) + " WHERE ";
    auto st = db.Prepare(del + RowIdMatch(dialect, FRowIdKey, dialect.Param(1)) +
                         (holds.empty() ? String() : " AND " + holds));
    st->Bind(1, Variant(Record.RowId));
    int p = 2;
    BindHeld(*st, p, old, orig);
    st->Step();
    if (db.Changes() == 0 && dialect.ReturnsRowIds && FRowIdKey.empty() && !holds.empty()) {
        // Moved by another station's update: the row that still holds every value read.
        marker = 0;
        old.clear();
        const String same = StillHolds(dialect, compared, orig, marker, old);
        st = db.Prepare(del + RowIdMatch(dialect, FRowIdKey,
                                         "(SELECT " + RowIdOf(dialect, FRowIdKey) + " FROM " +
                                             dialect.Name(FUpdateTable) + " WHERE " + same + " LIMIT 1)"));
        p = 1;
        BindHeld(*st, p, old, orig);
        st->Step();
    }
    if (db.Changes() == 0) throw EDatabaseRowChanged(kConflict);
}

void TCustomADODataSet::WriteRecord(TRecordData& Record) {
    switch (Record.Status) {
    case usInserted:
        WriteInsert(Record);
        break;
    case usModified:
        WriteUpdate(Record);
        break;
    case usDeleted:
        WriteDelete(Record);
        break;
    default:
        break;
    }
}

void TCustomADODataSet::UpdateBatch(TAffectRecords AffectRecords) {
    WriteBatch(AffectRecords, {}, true);
}

void TCustomADODataSet::UpdateBatch(TAffectRecords AffectRecords, const std::function<void()>& check) {
    WriteBatch(AffectRecords, check, true);
}

void TCustomADODataSet::UpdateBatchWithin(TAffectRecords AffectRecords) {
    CheckActive();
    WriteBatch(AffectRecords, {}, Db().TransactionLevel() == 0);
}

void TCustomADODataSet::WriteBatch(TAffectRecords AffectRecords, const std::function<void()>& check, bool ownLevel) {
    CheckActive();
    if (State() == dsEdit || State() == dsInsert) Post();
    std::vector<TRecordData*> pending;
    if (AffectRecords == arCurrent) {
        TRecordData* rec = ActiveRecordData();
        if (rec && rec->Status != usUnmodified) pending.push_back(rec);
    } else
        for (const auto& r : AllRecords())
            if (r->Status != usUnmodified) pending.push_back(r.get());
    if (pending.empty()) return;
    if (FUpdateTable.empty()) Error("Cannot update: the data does not come from one table");
    // Written all or nothing (by its own level, or within the caller's by the caller's rollback): a
    // conflict leaves the database and the batch as they were. Writing
    // changes a record only where an insert reads back the columns it gave no value (then Null
    // or Unassigned) and its row id, so only those are kept, not a copy of every value.
    struct TSaved {
        Int64 RowId;
        size_t FirstCleared, EndCleared; // its range in `cleared`
    };
    std::vector<TSaved> saved;
    std::vector<std::pair<size_t, bool>> cleared; // column, Unassigned (else Null)
    saved.reserve(pending.size());
    for (TRecordData* r : pending) {
        const size_t first = cleared.size();
        if (r->Status == usInserted)
            for (size_t c = 0; c < r->Values.size(); ++c)
                if (VarIsEmpty(r->Values[c]) || VarIsNull(r->Values[c])) cleared.emplace_back(c, VarIsEmpty(r->Values[c]));
        saved.push_back({r->RowId, first, cleared.size()});
    }
    TDbEngine& db = Db();
    std::vector<TJetColumnKind> kinds; // how each column is read back after an insert
    if (ownLevel) db.BeginTransaction();
    try {
        if (check) check();
        for (size_t i = 0; i < pending.size();) {
            if (pending[i]->Status != usInserted) {
                WriteRecord(*pending[i++]);
                continue;
            }
            // A run of new records with values in the same columns goes in together.
            const std::vector<bool> given = GivenColumns(FColumns, *pending[i]);
            size_t end = i + 1;
            while (end < pending.size() && pending[end]->Status == usInserted &&
                   GivesSameColumns(FColumns, *pending[end], given))
                ++end;
            if (end - i > 1) {
                if (kinds.empty())
                    for (int f = 0; f < static_cast<int>(FColumns.size()); ++f)
                        kinds.push_back(StoredKindOf(FieldDefs()[f]));
                i += TRowsInsert(db, FUpdateTable, FColumns, given, kinds, FAutoIncColumns, FRowIdKey)
                         .Write(&pending[i], end - i);
            }
            for (; i < end; ++i)
                WriteInsert(*pending[i]);
        }
        if (ownLevel) db.CommitTransaction();
    } catch (...) {
        if (ownLevel) db.RollbackTransaction();
        for (size_t i = 0; i < pending.size(); ++i) {
            for (size_t k = saved[i].FirstCleared; k < saved[i].EndCleared; ++k)
                pending[i]->Values[cleared[k].first] = cleared[k].second ? Variant() : Null();
            pending[i]->RowId = saved[i].RowId;
        }
        throw;
    }
    std::vector<TRecordData*> gone;
    for (TRecordData* r : pending) {
        if (r->Status == usDeleted) gone.push_back(r);
        r->Original.reset();
        r->Status = usUnmodified;
    }
    PurgeRecords(gone);
    InvalidateCalcFields();
    DataEvent(deDataSetChange, 0);
}

void TCustomADODataSet::CancelBatch(TAffectRecords AffectRecords) {
    CheckActive();
    if (State() == dsEdit || State() == dsInsert) Cancel();
    std::vector<TRecordData*> affected;
    if (AffectRecords == arCurrent) {
        TRecordData* rec = ActiveRecordData();
        if (rec) affected.push_back(rec);
    } else
        for (const auto& r : AllRecords())
            affected.push_back(r.get());
    std::vector<TRecordData*> gone;
    for (TRecordData* r : affected) {
        switch (r->Status) {
        case usInserted:
            gone.push_back(r);
            break;
        case usModified:
        case usDeleted:
            if (r->Original) r->Values = *r->Original;
            r->Original.reset();
            r->Hidden = false;
            r->Status = usUnmodified;
            break;
        default:
            break;
        }
    }
    TRecordData* keep = ActiveRecordData();
    if (std::find(gone.begin(), gone.end(), keep) != gone.end()) keep = nullptr;
    PurgeRecords(gone);
    InvalidateCalcFields();
    ResyncView(keep);
}
