/*
 * Runs a save's writes in one transaction and turns the way it ends into true, or into false with
 * a message. Rows are handled as maps from field name to text. A map taken when the row was loaded
 * is compared with the stored row inside the transaction, so that the caller can stop before
 * overwriting it; maps taken before and after the write let a lost commit be settled later by
 * reading the row again. For that, Before has to run ahead of the write and After behind it, both
 * inside work, and Saved once the connection is open again.
 */
#include "app/registers/SaveTransaction.h"

#include "app/core/DataDm.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "gui/Controls.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>

namespace {

// Null gets a marker of its own, so a field that went from Null to an empty string counts as
// changed.
String ValueText(const TField& field) {
    return field.IsNull() ? String("\x01") : field.AsString();
}

// A rollback that fails (the connection is gone) leaves nothing to undo.
void RollBack(TADOConnection* connection) {
    try {
        if (connection->InTransaction()) connection->RollbackTrans();
    } catch (const std::exception&) {
    }
}

void FocusIfPossible(TWinControl* control) {
    if (control && control->CanFocus()) control->SetFocus();
}

// The save whose commit the server did not confirm: true when what it wrote is there after all.
// What the server said of the commit decides it; only where it could not say is the save looked
// up by what it wrote.
bool CommitFoundSaved(const EDatabaseCommitUnknown& lost, const TFailedOperation& failure, const TSavedCheck& saved) {
    if (lost.Verdict() == TCommitVerdict::Committed) return true;
    if (lost.Verdict() == TCommitVerdict::NotCommitted) {
        TellFailure(failure, lost); // nothing of it was saved
        return false;
    }
    if (saved) {
        bool there = false;
        try {
            dmData->EnsureConnected();
            there = saved();
        } catch (const std::exception&) {
            TellFailure(failure, lost); // it may have been saved: the user looks
            return false;
        }
        if (there) return true;
        // The server went away before it committed: nothing of the save is there.
        TellFailure(failure,
                    ECommitNotFound(lost.Message() + "\nWhat the save wrote is not in the database, looked "
                                                     "up once the server could be reached again: it was not "
                                                     "committed.",
                                    lost.Cause()));
        return false;
    }
    TellFailure(failure, lost);
    return false;
}

} // namespace

TRowSnapshot TRowSnapshot::Take(const TDataSet& dataSet) {
    TRowSnapshot snapshot;
    if (!dataSet.Active() || dataSet.IsEmpty()) return snapshot;
    // Calculated and lookup fields are left out, as they are no columns of the stored row.
    // Upper-casing lets a list that selects F_louCeng match a table that spells it F_LouCeng.
    for (TField* field : dataSet.Fields())
        if (field->FieldKind() == fkData) snapshot.FValues[UpperCase(field->FieldName())] = ValueText(*field);
    return snapshot;
}

TRowSnapshot TRowSnapshot::Read(TADOConnection* connection, const String& table, int id) {
    TADOQuery row;
    row.SetConnection(connection);
    row.SQL()->SetText("select * from " + table + " where F_ID = :ID");
    row.Parameters()->ParamByName("ID")->SetValue(id);
    row.Open();
    return Take(row);
}

void TWrittenRow::Before(TADOConnection* connection, const String& table, int id) {
    FTable = table;
    FBeforeId = id;
    FBefore = id > 0 ? TRowSnapshot::Read(connection, table, id) : TRowSnapshot();
}

void TWrittenRow::After(TADOConnection* connection, const String& table, int id) {
    FTable = table;
    FId = id;
    FWritten = TRowSnapshot::Read(connection, table, id);
}

bool TWrittenRow::Saved(TADOConnection* connection) const {
    if (FId <= 0 || FWritten.Empty()) throw Exception("The save wrote no row to look up.");
    const TRowSnapshot stored = TRowSnapshot::Read(connection, FTable, FId);
    // A row that was not there before is proved by its mere presence: with FBeforeId 0 and FId 57,
    // finding row 57 is enough. With the same id on both sides presence proves nothing, and the
    // values decide.
    if (FId != FBeforeId || FBefore.Empty()) return !stored.Empty();
    if (stored.Empty())
        throw Exception("The row the save changed is gone: whether it was saved cannot be told.");
    bool changed = false;
    for (const auto& [name, value] : FWritten.Values()) {
        const auto before = FBefore.Values().find(name);
        // Values the save left alone would match whether or not it was committed, so they are
        // skipped. If it turned "5" into "8", a stored "8" counts for the save and a stored "5"
        // returns false.
        if (before != FBefore.Values().end() && before->second == value) continue;
        changed = true;
        const auto now = stored.Values().find(name);
        if (now == stored.Values().end() || now->second != value) return false;
    }
    if (!changed)
        throw Exception("The save changed no value of its row: whether it was saved cannot be told from it.");
    return true;
}

void TRowSnapshot::Verify(TADOConnection* connection, const String& table, int id,
                          const std::vector<String>& ignored) const {
    TADOQuery row;
    row.SetConnection(connection);
    row.SQL()->SetText("select * from " + table + " where F_ID = :ID");
    row.Parameters()->ParamByName("ID")->SetValue(id);
    row.Open();
    if (row.IsEmpty()) throw EStaleRecord(MsgRecordChanged);
    for (TField* field : row.Fields()) {
        const String name = UpperCase(field->FieldName());
        if (std::find(ignored.begin(), ignored.end(), name) != ignored.end()) continue;
        auto it = FValues.find(name);
        // Fields missing from the snapshot pass, since a list may have loaded fewer columns than
        // select * returns. An empty snapshot thus checks only that the row exists.
        if (it != FValues.end() && it->second != ValueText(*field)) throw EStaleRecord(MsgRecordChanged);
    }
}

bool RunSaveTransaction(const std::function<void()>& work, const TFailedOperation& failure, const TSavedCheck& saved) {
    TADOConnection* connection = dmData->ADOcnn();
    try {
        // Begun outside the main try: a failure here leaves no transaction to roll back, and work
        // has not run.
        dmData->EnsureConnected();
        connection->BeginTrans();
    } catch (const Exception& error) {
        TellFailure(failure, error);
        return false;
    }
    try {
        work();
        connection->CommitTrans();
        return true;
    } catch (const ESaveRefused& refused) {
        // Rolled back before the message, so no locks are held while the box waits for the user.
        RollBack(connection);
        ShowMess(refused.Message(), refused.Kind);
        FocusIfPossible(refused.Focus);
    } catch (const EStaleRecord&) {
        RollBack(connection);
        ShowMess(MsgRecordChanged, 3);
    } catch (const EDatabaseCommitUnknown& lost) {
        // The transaction ended with the commit, confirmed or not.
        return CommitFoundSaved(lost, failure, saved);
    } catch (const std::exception& error) {
        RollBack(connection);
        TellFailure(failure, error);
    }
    return false;
}
