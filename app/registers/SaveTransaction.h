// The save path of the register windows: every save runs in one transaction on the connection,
// compares the row it overwrites with the row as it was loaded, and ends with a message the user
// can act on:
//   - a validation that needs the database as it is inside the transaction (a taken code or
//     name, an estate outside the operator's scope) raises ESaveRefused: rolled back, its message
//     shown with its kind, the focus on its control;
//   - a row another station changed or deleted since it was loaded raises EStaleRecord: rolled
//     back, MsgRecordChanged;
//   - any other failure: rolled back, its message naming the cause first (AppErrors.h:
//     FailureText of SaveFailure); "保存失败，请检测数据库连接！" only when the connection failed;
//   - the database server went away after the commit was sent and before it confirmed it
//     (EDatabaseCommitUnknown): what the server said of the commit when asked again (its
//     Verdict) tells the save as done, or as failed (nothing saved); where it could not say, the
//     save asks, on the connection opened again, whether what it wrote is there, and is told as
//     done when it is, as failed when it is not; when it cannot ask (the server not back yet, or
//     no question given), the user is told that it may have been saved
//     (TFailedOperation::CommitUnknown).
// The dialog that saves stays open with what was typed in every one of these cases.
#pragma once

#include "app/core/AppErrors.h"

#include "rtl/SysUtils.h"
#include "rtl/Types.h"

#include <functional>
#include <map>
#include <vector>

class TADOConnection;
class TDataSet;
class TWinControl;

class ESaveRefused : public Exception {
public:
    ESaveRefused(const String& message, int kind, TWinControl* focus)
        : Exception(message), Kind(kind), Focus(focus) {}
    int Kind;
    TWinControl* Focus;
};

ORV_DECLARE_EXCEPTION(EStaleRecord, Exception)

// The values of a row as a list or dialog loaded it, by field name, to tell later whether the
// stored row is still the same.
class TRowSnapshot {
public:
    TRowSnapshot() = default;
    // The current record of the data set (empty when it has none).
    static TRowSnapshot Take(const TDataSet& dataSet);
    bool Empty() const { return FValues.empty(); }
    // Raises EStaleRecord when the table's row with the id is gone or any of its fields differs
    // from the snapshot, leaving out the fields named in ignored (upper-cased names; a figure the
    // save does not write, such as a part's stock). Runs on the connection, inside the caller's
    // transaction.
    void Verify(TADOConnection* connection, const String& table, int id,
                const std::vector<String>& ignored = {}) const;

    // The table's row with the id as the connection reads it now (empty when there is none).
    static TRowSnapshot Read(TADOConnection* connection, const String& table, int id);
    // Upper-cased field name -> value as text ("\x01" for Null).
    const std::map<String, String>& Values() const { return FValues; }

private:
    std::map<String, String> FValues;
};

// The row a save wrote, to look up whether the save is in the database when the server did not
// confirm its commit (RunSaveTransaction's saved):
//   a row the save added      saved when the row of its id is there (a server never gives an id
//                             again, also one of a transaction rolled back)
//   a row the save changed    saved when the row holds every value the save changed
// A save that changed no value of the row (only rows of other tables), or whose row is gone
// since, cannot be told from it: Saved raises, and the user is told that it may have been saved.
class TWrittenRow {
public:
    // Inside the save's transaction before it writes: the row it may overwrite (id <= 0: none).
    void Before(TADOConnection* connection, const String& table, int id);
    // Inside the transaction once the row is written: the row of that id as written.
    void After(TADOConnection* connection, const String& table, int id);
    // On the connection opened again.
    bool Saved(TADOConnection* connection) const;

private:
    String FTable;
    int FBeforeId = 0;
    int FId = 0;
    TRowSnapshot FBefore;
    TRowSnapshot FWritten;
};

// Runs work in one transaction on dmData's connection as described above. True when it was
// committed; false when it was rolled back (its message shown).
// failure replaces SaveFailure (a deletion tells its own failure); saved, when given, tells
// whether what work wrote is in the database, asked when the commit's answer was lost and the
// server could not say what became of it; a saved that cannot tell raises, and the user is told
// that it may have been saved.
using TSavedCheck = std::function<bool()>;
bool RunSaveTransaction(const std::function<void()>& work, const TFailedOperation& failure = SaveFailure,
                        const TSavedCheck& saved = {});
