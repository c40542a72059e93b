// TDataSource and TDataLink: the path of a data set's events to the controls that show it.
#include "db/DataSource.h"

#include <algorithm>

// ---- TDataSource ---------------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
    // Runs over a copy because SetDataSource(nullptr) calls RemoveLink, which erases from FLinks
    // during the loop.
    for (TDataLink* l : std::vector<TDataLink*>(FLinks))
        l->SetDataSource(nullptr);
    if (FDataSet) FDataSet->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* ADataSet) {
    if (ADataSet == FDataSet) return;
    // Tested before anything changes, so a refused data set leaves the old connection in place.
    if (ADataSet && IsLinkedTo(ADataSet)) DatabaseError("Circular datalinks are not allowed");
    if (FDataSet) FDataSet->RemoveDataSource(this);
    FDataSet = ADataSet;
    if (FDataSet) FDataSet->AddDataSource(this);
    // Comes last, when FDataSet is already the new one, because links that hear of the change read
    // the data set through this source.
    UpdateState();
}

void TDataSource::SetEnabled(bool Value) {
    FEnabled = Value;
    UpdateState();
}

bool TDataSource::IsLinkedTo(TDataSet* ADataSet) const {
    // Walks ADataSet's chain of masters: meeting this source again would make a loop.
    for (TDataSet* ds = ADataSet; ds;) {
        TDataSource* master = ds->MasterSource();
        if (!master) return false;
        if (master == this) return true;
        ds = master->DataSet();
    }
    return false;
}

// Tests FState and not the data set's own state, so a disabled source, whose state is dsInactive,
// does not start an edit.
void TDataSource::Edit() {
    if (FAutoEdit && FDataSet && FState == dsBrowse) FDataSet->Edit();
}

void TDataSource::UpdateState() {
    const TDataSetState state = FEnabled && FDataSet ? FDataSet->State() : dsInactive;
    // Links and OnStateChange hear only of a real change, so repeated calls are harmless.
    if (state == FState) return;
    const bool wasActive = FState != dsInactive;
    // Stored before the links are told, since each link's UpdateState reads it back through
    // State().
    FState = state;
    for (TDataLink* l : std::vector<TDataLink*>(FLinks))
        l->UpdateState();
    (void)wasActive;
    if (OnStateChange) OnStateChange(this);
}

void TDataSource::NotifyLinks(TDataEvent Event, intptr_t Info) {
    // Links of other data sets (a detail query) first, then the controls.
    const std::vector<TDataLink*> links(FLinks);
    for (TDataLink* l : links)
        if (!l->VisualControl() && std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end())
            l->DataEvent(Event, Info);
    for (TDataLink* l : links)
        if (l->VisualControl() && std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end())
            l->DataEvent(Event, Info);
}

void TDataSource::DataEvent(TDataEvent Event, intptr_t Info) {
    // Handled ahead of the inactive test below: a source that is still inactive learns through
    // this event that its data set has opened.
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    // A reading that failed leaves the data set closed: its links hear of it all the same.
    if (Event == deReadFailedChange) {
        NotifyLinks(Event, Info);
        return;
    }
    if (FState == dsInactive) return;
    // The links go first, so OnDataChange and OnUpdateData run when the controls have already
    // heard of the event.
    NotifyLinks(Event, Info);
    switch (Event) {
    case deFieldChange:
    case deRecordChange:
        // For these two events Info carries the field's address, or 0 when the whole record
        // changed.
        if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(Info));
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange) OnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData) OnUpdateData(this);
        break;
    default:
        break;
    }
}

// Does not look for duplicates. TDataLink::SetDataSource keeps a link listed once by leaving the
// old source before it joins a new one.
void TDataSource::AddLink(TDataLink* Link) {
    FLinks.push_back(Link);
}

void TDataSource::RemoveLink(TDataLink* Link) {
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Link), FLinks.end());
}

// ---- TDataLink -----------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
    // Only unregisters. The derived part is already destroyed here, so a notification could reach
    // no override of it.
    if (FDataSource) FDataSource->RemoveLink(this);
}

TDataSet* TDataLink::DataSet() const {
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TDataLink::SetDataSource(TDataSource* ADataSource) {
    if (ADataSource == FDataSource) return;
    if (FDataSource) FDataSource->RemoveLink(this);
    FDataSource = ADataSource;
    if (FDataSource) FDataSource->AddLink(this);
    UpdateState();
}

void TDataLink::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    UpdateState();
}

// Activity is settled before editing, so a link that opens straight into an edit gets
// ActiveChanged first and EditingChanged second. A read-only link does not count as editing,
// whatever the data set's state.
void TDataLink::UpdateState() {
    SetActive(FDataSource && FDataSource->State() != dsInactive);
    const TDataSetState s = FDataSource ? FDataSource->State() : dsInactive;
    SetEditing((s == dsEdit || s == dsInsert || s == dsSetKey) && !FReadOnly);
}

void TDataLink::SetActive(bool Value) {
    if (FActive == Value) return;
    // Must be set before UpdateRange, which does nothing for an inactive link. ActiveChanged comes
    // last and finds the window in place.
    FActive = Value;
    if (Value) {
        FFirstRecord = 0;
        UpdateRange();
    } else
        FFirstRecord = 0;
    ActiveChanged();
}

void TDataLink::SetEditing(bool Value) {
    if (FEditing == Value) return;
    FEditing = Value;
    EditingChanged();
}

void TDataLink::SetBufferCount(int Value) {
    // UpdateRange needs at least one row: with a count of 0 the current record would fall outside
    // its own window.
    if (Value < 1) Value = 1;
    if (FBufferCount == Value) return;
    FBufferCount = Value;
    if (FActive) {
        UpdateRange();
        DataSetChanged();
    }
}

// Moves the window only as far as needed. With 5 rows from record 0, current record 7 gives 7 - 5
// + 1 = 3, so it shows 3 to 7 and the result is 3. If 6 records then remain and 5 is current, the
// start drops to 6 - 5 = 1 and the result is -2.
int TDataLink::UpdateRange() {
    TDataSet* ds = DataSet();
    if (!ds || !FActive) return 0;
    const int old = FFirstRecord;
    const int n = ds->RecordCount();
    const int cur = ds->CurrentIndex();
    if (cur < 0) {
        FFirstRecord = 0;
        return -old;
    }
    if (cur < FFirstRecord) FFirstRecord = cur;
    if (cur >= FFirstRecord + FBufferCount) FFirstRecord = cur - FBufferCount + 1;
    // Keep the window full when the records allow.
    if (FFirstRecord + FBufferCount > n) FFirstRecord = std::max(0, n - FBufferCount);
    if (FFirstRecord > cur) FFirstRecord = cur;
    return FFirstRecord - old;
}

// Uses ActiveIndex, which SetActiveRecord moves while painting; UpdateRange follows CurrentIndex
// instead. With the window at 3 and active index 5 the answer is 2.
int TDataLink::ActiveRecord() const {
    TDataSet* ds = DataSet();
    if (!ds || !FActive) return 0;
    const int i = ds->ActiveIndex();
    return i < 0 ? 0 : i - FFirstRecord;
}

void TDataLink::SetActiveRecord(int Value) {
    TDataSet* ds = DataSet();
    if (!ds || !FActive) return;
    // Value is not checked against the window here; the caller keeps it from 0 to RecordCount() -
    // 1.
    ds->SetActiveIndex(FFirstRecord + Value);
}

int TDataLink::RecordCount() const {
    TDataSet* ds = DataSet();
    if (!ds || !FActive) return 0;
    // A window of 10 rows over 4 records counts 4.
    return std::clamp(ds->RecordCount() - FFirstRecord, 0, FBufferCount);
}

bool TDataLink::Bof() const {
    TDataSet* ds = DataSet();
    // Without a data set both Bof and Eof are true, as for an empty one.
    return !ds || ds->Bof();
}

bool TDataLink::Eof() const {
    TDataSet* ds = DataSet();
    return !ds || ds->Eof();
}

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource) FDataSource->Edit();
    // Read after the call, because a successful edit comes back through UpdateState and
    // SetEditing. False means the control must not change the value.
    return FEditing;
}

void TDataLink::UpdateRecord() {
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        // Cleared on a throw too; left set, it would make the link ignore later field and record
        // changes.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

int TDataLink::MoveBy(int Distance) {
    TDataSet* ds = DataSet();
    return ds ? ds->MoveBy(Distance) : 0;
}

void TDataLink::DataEvent(TDataEvent Event, intptr_t Info) {
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    // Passed on before the FActive test, as a failed reading leaves the link inactive.
    if (Event == deReadFailedChange) {
        ReadFailedChanged();
        return;
    }
    if (!FActive) return;
    switch (Event) {
    case deFieldChange:
    case deRecordChange:
        // Changes made by the link's own UpdateData are not sent back to it, so the control is not
        // reloaded while it is storing its value.
        if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(Info));
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
        // The window moves before the notification, so an override that asks for ActiveRecord or
        // FirstRecord gets the new position.
        const int moved = UpdateRange();
        if (Event == deDataSetChange)
            DataSetChanged();
        else if (Event == deDataSetScroll)
            DataSetScrolled(moved);
        else
            LayoutChanged();
        break;
    }
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        FocusControl(reinterpret_cast<TField**>(Info));
        break;
    default:
        break;
    }
}
