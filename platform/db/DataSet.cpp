// TDataSet: opening and closing, fields, states, navigation and editing of the client cursor.
#include "db/DataSet.h"

#include "db/DataSource.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <algorithm>
#include <unordered_set>

// Implements a client-side data set cursor. Rows live in FRecords, FView lists the visible ones in
// order, and FCursor is the index of the current row in FView. Opening loads definitions and rows,
// creates or binds fields, builds the view and only then changes FState. Navigation first settles
// a pending edit through CheckBrowseMode; Edit and DoInsert start a change that Post keeps and
// Cancel undoes. Fields read and write through FieldValue and SetFieldValue, which find their row
// with ActiveRecordData. Changes reach the data sources through DataEvent, which also advances the
// generation counter that makes calculated values stale.
void DatabaseError(const String& message) {
    throw EDatabaseError(message);
}

// ---- TFields / TFieldDefs ------------------------------------------------------------------------

TField* TFields::Fields(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    return FList[static_cast<size_t>(Index)];
}

// Searches linearly and without regard to case, so the first of two names differing only in case
// wins. A miss gives nullptr; FieldByName is the variant that raises instead.
TField* TFields::FindField(const String& FieldName) const {
    for (TField* f : FList)
        if (SameText(f->FieldName(), FieldName)) return f;
    return nullptr;
}

TField* TFields::FieldByName(const String& FieldName) const {
    TField* f = FindField(FieldName);
    if (!f) DatabaseError("Field '" + FieldName + "' not found");
    return f;
}

TField* TFields::FieldByNumber(int FieldNo) const {
    for (TField* f : FList)
        if (f->FieldNo() == FieldNo) return f;
    return nullptr;
}

int TFields::IndexOf(const TField* Field) const {
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i] == Field) return static_cast<int>(i);
    return -1;
}

int TFieldDefs::IndexOf(const String& Name) const {
    for (size_t i = 0; i < FList.size(); ++i)
        if (SameText(FList[i].Name, Name)) return static_cast<int>(i);
    return -1;
}

const TFieldDef* TFieldDefs::Find(const String& Name) const {
    const int i = IndexOf(Name);
    return i < 0 ? nullptr : &FList[static_cast<size_t>(i)];
}

// ---- construction --------------------------------------------------------------------------------

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

// The inherited call comes first because SetActive merely stores its value while csLoading is set.
// The stored flag is cleared before Open, so a failing open is not tried again by a second call.
void TDataSet::Loaded() {
    TComponent::Loaded();
    if (FStreamedActive) {
        FStreamedActive = false;
        Open();
    }
}

TDataSet::~TDataSet() {
    // The data set goes: its sources see it no more, its persistent fields are let go.
    FState = dsInactive;
    // Walks a copy of the list, because a source being detached may take itself out of
    // FDataSources through RemoveDataSource, which would invalidate iterators of the original.
    for (TDataSource* s : std::vector<TDataSource*>(FDataSources))
        s->SetDataSet(nullptr);
    FOwnedFields.clear();
    for (TField* f : FFields.FList)
        f->FDataSet = nullptr;
    FFields.FList.clear();
}

void TDataSet::Error(const String& Message) const {
    DatabaseError(Message);
}

void TDataSet::CheckActive() const {
    if (FState == dsInactive) Error("Cannot perform this operation on a closed dataset");
}

// The field list may change only while closed: BindFields gives fields their numbers during
// opening, and a field added later would have none.
void TDataSet::AddField(TField* Field) {
    if (Active()) Error("Cannot perform this operation on an open dataset");
    FFields.FList.push_back(Field);
}

void TDataSet::RemoveField(TField* Field) {
    auto& l = FFields.FList;
    l.erase(std::remove(l.begin(), l.end(), Field), l.end());
}

void TDataSet::AddDataSource(TDataSource* Source) {
    FDataSources.push_back(Source);
}

void TDataSet::RemoveDataSource(TDataSource* Source) {
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), Source), FDataSources.end());
}

// ---- opening and closing -------------------------------------------------------------------------

void TDataSet::SetActive(bool Value) {
    // While the component is being streamed in, its fields and sources may not be in place yet, so
    // the request is kept for Loaded.
    if (ComponentState().Contains(csLoading)) {
        FStreamedActive = Value;
        return;
    }
    if (Value == Active()) return;
    if (Value) {
        DoEvent(BeforeOpen);
        try {
            // The cursor is built completely before SetState announces dsBrowse, so sources told
            // of the new state find rows and fields ready.
            OpenCursor();
        } catch (...) {
            // A failed open leaves FState at dsInactive, but rows, view and default fields may be
            // half built; CloseCursor removes them before the exception goes on.
            CloseCursor();
            SetReadFailed(true);
            throw;
        }
        // Set directly rather than through SetReadFailed, because the deUpdateState event sent by
        // SetState just below already makes the sources look again.
        FReadFailed = false; // told with the opening
        SetState(dsBrowse);
        DoEvent(AfterOpen);
        if (!IsEmpty()) DoEvent(AfterScroll);
    } else {
        DoEvent(BeforeClose);
        FReadFailed = false; // told with the closing
        // On closing the order is reversed: sources hear of the inactive state while the rows
        // still exist, and only afterwards does CloseCursor free them.
        SetState(dsInactive);
        CloseCursor();
        DoEvent(AfterClose);
    }
}

// Sends the event only on a real change, so repeated failures to open do not notify the sources
// again.
void TDataSet::SetReadFailed(bool Value) {
    if (Value == FReadFailed) return;
    FReadFailed = Value;
    DataEvent(deReadFailedChange, 0);
}

// The steps depend on each other: InternalOpen supplies the field definitions, CreateFields needs
// them to make default fields, BindFields matches fields to them by name, and RebuildView comes
// last. The cursor starts on row 0, or at -1 with FEof set when there are no rows. FBof is true in
// both cases.
void TDataSet::OpenCursor() {
    FFieldDefs.Clear();
    FRecords.clear();
    FView.clear();
    FInsertRecord.reset();
    FById.clear();
    FByIdValid = false;
    InternalOpen();
    CreateFields();
    BindFields();
    RebuildView(nullptr);
    FCursor = FView.empty() ? -1 : 0;
    FBof = true;
    FEof = FView.empty();
    FActiveOverride = -1;
    ++FCalcGeneration;
}

// Reads the definitions without opening the cursor. On an open data set it does nothing, since the
// bound field numbers are positions in the present list.
void TDataSet::UpdateFieldDefs() {
    if (Active()) return;
    FFieldDefs.Clear();
    InternalInitFieldDefs();
}

// Also serves as the cleanup after a failed OpenCursor or Refresh, so it has to cope with a partly
// built state. It sends no events; callers do that.
void TDataSet::CloseCursor() {
    InternalClose();
    FRecords.clear();
    FView.clear();
    FInsertRecord.reset();
    FById.clear();
    FByIdValid = false;
    FCursor = -1;
    FActiveOverride = -1;
    FBof = FEof = true;
    DestroyDefaultFields();
}

// Reads the rows again without the open and close events. The position is kept by row index, not
// by record: from index 7, a result of 5 rows puts the cursor on index 4. Default fields are
// rebuilt only when the number, names or types of the columns changed; otherwise the same TField
// objects stay in use.
void TDataSet::Refresh() {
    CheckBrowseMode();
    const int recNo = FCursor;
    // The old definitions must be copied, because the list is cleared and filled again by
    // InternalOpen before the comparison.
    std::vector<TFieldDef> oldDefs;
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        oldDefs.push_back(FFieldDefs[i]);
    FRecords.clear();
    FView.clear();
    FInsertRecord.reset();
    FById.clear();
    FByIdValid = false;
    FFieldDefs.Clear();
    bool layout = false;
    try {
        InternalClose();
        InternalOpen();
        bool same = static_cast<int>(oldDefs.size()) == FFieldDefs.Count();
        for (size_t i = 0; same && i < oldDefs.size(); ++i)
            same = SameText(oldDefs[i].Name, FFieldDefs[static_cast<int>(i)].Name) &&
                   oldDefs[i].DataType == FFieldDefs[static_cast<int>(i)].DataType;
        // Persistent fields are not replaced. BindFields looks them up by name again and raises if
        // a column has gone.
        if (!same && FDefaultFields) {
            DestroyDefaultFields();
            CreateFields();
            layout = true;
        }
        BindFields();
        RebuildView(nullptr);
    } catch (...) {
        // A failed refresh ends with a closed data set. FState is assigned directly so that the
        // sources are told once, after CloseCursor has finished, instead of in the middle of the
        // cleanup.
        FState = dsInactive;
        CloseCursor();
        DataEvent(deUpdateState, 0);
        throw;
    }
    FCursor = FView.empty() ? -1 : std::clamp(recNo, 0, static_cast<int>(FView.size()) - 1);
    FActiveOverride = -1;
    FBof = FCursor <= 0;
    FEof = FView.empty();
    ++FCalcGeneration;
    // deLayoutChange tells the sources that the field objects themselves were replaced, not just
    // the values.
    DataEvent(layout ? deLayoutChange : deDataSetChange, 0);
}

std::unique_ptr<TField> TDataSet::CreateDefaultField(const TFieldDef& Def) {
    std::unique_ptr<TField> f;
    switch (Def.DataType) {
    case ftString:
        f = std::make_unique<TStringField>();
        break;
    case ftWideString:
        f = std::make_unique<TWideStringField>();
        break;
    case ftMemo:
    case ftFmtMemo:
        f = std::make_unique<TMemoField>();
        break;
    case ftSmallint:
    case ftWord:
        f = std::make_unique<TSmallintField>();
        break;
    case ftInteger:
        f = std::make_unique<TIntegerField>();
        break;
    case ftAutoInc:
        f = std::make_unique<TAutoIncField>();
        break;
    case ftLargeint:
        f = std::make_unique<TLargeintField>();
        break;
    case ftFloat:
        f = std::make_unique<TFloatField>();
        break;
    case ftCurrency:
        f = std::make_unique<TCurrencyField>();
        break;
    case ftBCD:
    case ftFMTBcd: {
        auto b = std::make_unique<TBCDField>();
        b->SetCurrency(Def.Currency);
        // A precision of 0 in the definition leaves the field's own default in place.
        if (Def.Precision > 0) b->SetPrecision(Def.Precision);
        f = std::move(b);
        break;
    }
    case ftBoolean:
        f = std::make_unique<TBooleanField>();
        break;
    case ftDate:
        f = std::make_unique<TDateField>();
        break;
    case ftTime:
        f = std::make_unique<TTimeField>();
        break;
    case ftDateTime:
    case ftTimeStamp:
        f = std::make_unique<TDateTimeField>();
        break;
    // Types without a case of their own become blob fields, so a column still gets a field instead
    // of making the open fail.
    default:
        f = std::make_unique<TBlobField>();
        break;
    }
    if (Def.DataType == ftString || Def.DataType == ftWideString) f->SetSize(Def.Size);
    return f;
}

// Creates a field per definition only when the list is empty. If persistent fields exist they
// decide alone what is shown, and columns without a field get none. FOwnedFields owns the created
// objects while FFields holds plain pointers to them.
void TDataSet::CreateFields() {
    FDefaultFields = FFields.Count() == 0;
    if (!FDefaultFields) return;
    for (int i = 0; i < FFieldDefs.Count(); ++i) {
        const TFieldDef& def = FFieldDefs[i];
        std::unique_ptr<TField> f = CreateDefaultField(def);
        f->FFieldName = def.Name;
        f->FDefault = true;
        f->FRequired = def.Required;
        if (def.ReadOnly) f->FReadOnly = true;
        f->FDataSet = this;
        FFields.FList.push_back(f.get());
        FOwnedFields.push_back(std::move(f));
    }
}

// Gives fields their place in the record. A data field gets a 1-based FFieldNo, so the definition
// at index 0 becomes number 1 and FieldValue reads Values[0]. Other kinds keep FFieldNo 0 and get
// a 0-based FCalcIndex into the Calc values. Both numbers are reset first, since the definitions
// may have changed order since the last open.
void TDataSet::BindFields() {
    FCalcFieldCount = 0;
    for (TField* f : FFields.FList) {
        f->FFieldNo = 0;
        f->FCalcIndex = -1;
        if (f->FFieldKind == fkData) {
            const int def = FFieldDefs.IndexOf(f->FieldName());
            if (def < 0) Error("Field '" + f->FieldName() + "' not found");
            f->FFieldNo = def + 1;
        } else
            f->FCalcIndex = FCalcFieldCount++;
    }
}

void TDataSet::DestroyDefaultFields() {
    if (!FDefaultFields) return;
    auto& l = FFields.FList;
    // The pointers leave the list before FOwnedFields is cleared, because the predicate reads
    // FDefault from the objects that are then freed.
    l.erase(std::remove_if(l.begin(), l.end(), [](TField* f) { return f->FDefault; }), l.end());
    FOwnedFields.clear();
    FDefaultFields = false;
}

// Takes over the values and stores the row in FRecords only; it becomes visible when RebuildView
// puts it in FView. Ids come from a counter that opening and refreshing do not reset, so a
// reloaded row gets a new Id. The returned reference stays good while FRecords grows, because the
// vector holds pointers.
TRecordData& TDataSet::AddLoadedRecord(std::vector<Variant>&& Values, Int64 RowId) {
    auto rec = std::make_unique<TRecordData>();
    rec->Values = std::move(Values);
    rec->RowId = RowId;
    rec->Id = FNextId++;
    FRecords.push_back(std::move(rec));
    return *FRecords.back();
}

// Frees the given records for good. The Ids and the view entries are removed first, since both
// steps need records that are still alive; erasing from FRecords destroys them. FCursor is not
// adjusted, so the caller must call Resync or ResyncView afterwards.
void TDataSet::PurgeRecords(const std::vector<TRecordData*>& Records) {
    if (Records.empty()) return;
    // A set, not a search through the list for every record: cancelling ten thousand generated
    // rows stays linear.
    const std::unordered_set<const TRecordData*> gone(Records.begin(), Records.end());
    for (TRecordData* r : Records)
        FById.erase(r->Id);
    FView.erase(std::remove_if(FView.begin(), FView.end(), [&](TRecordData* v) { return gone.count(v) > 0; }),
                FView.end());
    FViewIndexValid = false;
    FRecords.erase(
        std::remove_if(FRecords.begin(), FRecords.end(),
                       [&](const std::unique_ptr<TRecordData>& r) { return gone.count(r.get()) > 0; }),
        FRecords.end());
}

// ---- state and events ----------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState Value) {
    // Entering the same state again neither sends an event nor clears FModified, which a real
    // change does.
    if (FState == Value) return;
    FState = Value;
    FModified = false;
    DataEvent(deUpdateState, 0);
}

void TDataSet::DataEvent(TDataEvent Event, intptr_t Info) {
    switch (Event) {
    case deFieldChange: {
        const TField* f = reinterpret_cast<const TField*>(Info);
        // Writing a purely calculated or lookup field does not count as an edit, so
        // CheckBrowseMode would still cancel rather than post.
        if (f && (f->FieldKind() == fkData || f->FieldKind() == fkInternalCalc)) FModified = true;
        // Advancing the generation makes calculated values stale. This happens even while controls
        // are disabled, because code reading fields still needs current results.
        ++FCalcGeneration;
        break;
    }
    case deDataSetChange:
    case deDataSetScroll:
    case deRecordChange:
    case deLayoutChange:
        ++FCalcGeneration;
        break;
    default:
        break;
    }
    const bool notify = !ControlsDisabled() || Event == deDisabledStateChange;
    if (notify) {
        // The copy keeps the loop valid when a source is added or removed while the event is
        // handled.
        for (TDataSource* s : std::vector<TDataSource*>(FDataSources))
            s->DataEvent(Event, Info);
    } else if ((Event == deUpdateState && FState == dsInactive) || Event == deLayoutChange)
        FEnableEvent = deLayoutChange;
}

// Calls nest; only the outermost one records the state and sends the event. For two
// DisableControls calls the first EnableControls lowers the count to 1 and stays silent, and the
// second reaches 0 and notifies.
void TDataSet::DisableControls() {
    if (FDisableCount == 0) {
        FDisableState = FState;
        FEnableEvent = deDataSetChange;
        DataEvent(deDisabledStateChange, 0);
    }
    ++FDisableCount;
}

void TDataSet::EnableControls() {
    if (FDisableCount == 0) return;
    if (--FDisableCount == 0) {
        DataEvent(deDisabledStateChange, 1);
        // Sources missed the events in between, so the state is told only if it differs from the
        // one at the outermost DisableControls. The data event follows only if the data set was
        // open then and is open now.
        if (FDisableState != FState) DataEvent(deUpdateState, 0);
        if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FEnableEvent, 0);
    }
}

// ---- the cursor ----------------------------------------------------------------------------------

int TDataSet::ActiveIndex() const {
    if (FActiveOverride >= 0 && FActiveOverride < static_cast<int>(FView.size())) return FActiveOverride;
    return FCursor;
}

void TDataSet::SetActiveIndex(int Index) {
    FActiveOverride = Index == FCursor ? -1 : Index;
}

// Decides which row field access works on: a forced record first, as during calculation, then the
// override, then the cursor row. Gives nullptr on an empty view, which FieldValue turns into Null.
TRecordData* TDataSet::ActiveRecordData() const {
    if (FForcedRecord) return FForcedRecord;
    const int i = ActiveIndex();
    if (i < 0 || i >= static_cast<int>(FView.size())) return nullptr;
    return FView[static_cast<size_t>(i)];
}

// Numbers the rows of the view only when asked, so many inserts or deletes in a row cost one pass.
// Code that shifts entries of FView has to clear FViewIndexValid, or IndexOfRecord misses rows.
void TDataSet::EnsureViewIndex() const {
    if (FViewIndexValid) return;
    for (size_t i = 0; i < FView.size(); ++i)
        FView[i]->ViewIndex = static_cast<uint32_t>(i);
    FViewIndexValid = true;
}

int TDataSet::IndexOfRecord(const TRecordData* record) const {
    if (!record || record->Hidden) return -1;
    EnsureViewIndex();
    const size_t i = record->ViewIndex;
    // ViewIndex can be left over from an earlier view if the record is no longer listed, so the
    // entry is compared with the record before the index is believed.
    if (i < FView.size() && FView[i] == record) return static_cast<int>(i);
    return -1;
}

// Gives 0 when closed or empty, -1 while a new row is being inserted, and otherwise the 1-based
// position, so FCursor 0 is record 1.
int TDataSet::RecNo() const {
    if (FState == dsInactive || FView.empty()) return 0;
    if (FState == dsInsert) return -1;
    return FCursor + 1;
}

void TDataSet::SetRecNo(int Value) {
    CheckBrowseMode();
    if (FView.empty()) return;
    // Values outside the range go to the nearest end: with 10 rows, 0 leads to index 0 and 99 to
    // index 9.
    const int index = std::clamp(Value, 1, static_cast<int>(FView.size())) - 1;
    if (index == FCursor) return;
    ScrollTo(index);
}

void TDataSet::ScrollTo(int index) {
    DoEvent(BeforeScroll);
    MoveTo(index, false);
    DoEvent(AfterScroll);
}

// Makes index current: as a scroll (the links move their windows) or as a data change.
void TDataSet::MoveTo(int index, bool asScroll) {
    const int old = FCursor;
    FCursor = FView.empty() ? -1 : std::clamp(index, 0, static_cast<int>(FView.size()) - 1);
    FActiveOverride = -1;
    FBof = FCursor <= 0 && FView.empty();
    FEof = FView.empty();
    if (asScroll)
        DataEvent(deDataSetScroll, FCursor - old);
    else
        DataEvent(deDataSetChange, 0);
}

// Sets FBof even if the cursor already stood on row 0, so a backward loop ends at once. On an
// empty view both flags are set and the cursor is -1.
void TDataSet::First() {
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    FCursor = FView.empty() ? -1 : 0;
    FActiveOverride = -1;
    FBof = true;
    FEof = FView.empty();
    DataEvent(deDataSetChange, 0);
    DoEvent(AfterScroll);
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    FCursor = static_cast<int>(FView.size()) - 1;
    FActiveOverride = -1;
    FEof = true;
    FBof = FView.empty();
    DataEvent(deDataSetChange, 0);
    DoEvent(AfterScroll);
}

// Returns the rows really moved, which may be fewer than asked. With 5 rows and the cursor at
// index 3, MoveBy(4) aims at 7, stops at 4, sets FEof and returns 1. Landing exactly on the last
// row leaves FEof false; the next step forward moves 0 rows and sets it, which is what lets a loop
// until Eof visit the last row.
int TDataSet::MoveBy(int Distance) {
    CheckBrowseMode();
    int moved = 0;
    DoEvent(BeforeScroll);
    if ((Distance > 0 && !FEof) || (Distance < 0 && !FBof)) {
        FBof = false;
        FEof = false;
        const int n = static_cast<int>(FView.size());
        const int old = FCursor;
        int target = FCursor + Distance;
        if (target >= n) {
            target = n - 1;
            FEof = true;
        }
        if (target < 0) {
            target = 0;
            FBof = true;
        }
        if (n == 0) {
            FBof = FEof = true;
            target = -1;
        }
        FCursor = target;
        FActiveOverride = -1;
        moved = target - old;
        DataEvent(deDataSetScroll, moved);
        DoEvent(AfterScroll);
    }
    return moved;
}

// The links look at their windows again (after a post, a cancel or a delete).
void TDataSet::Resync() {
    FActiveOverride = -1;
    if (FView.empty()) {
        FCursor = -1;
        FBof = FEof = true;
    } else
        FCursor = std::clamp(FCursor, 0, static_cast<int>(FView.size()) - 1);
    DataEvent(deDataSetChange, 0);
}

void TDataSet::ResyncView(TRecordData* Keep) {
    RebuildView(Keep);
    Resync();
}

// ---- editing -------------------------------------------------------------------------------------

bool TDataSet::CanModify() const {
    return Active() && GetCanModify();
}

void TDataSet::CheckCanModify() const {
    if (!CanModify()) Error("Cannot modify a read-only dataset");
}

// Settles a pending edit before navigation or another operation. UpdateRecord first lets the
// controls write their text into the fields, which may set FModified; only then is it decided
// whether to post or cancel. An inserted row nobody changed therefore disappears when the user
// moves away. An exception from Post stops the caller's operation.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    if (FState == dsEdit || FState == dsInsert) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord() {
    if (FState != dsEdit && FState != dsInsert && FState != dsSetKey)
        Error("Dataset not in edit or insert mode");
    DataEvent(deUpdateRecord, 0);
}

void TDataSet::Edit() {
    if (FState == dsEdit || FState == dsInsert) return;
    // There is no row to edit in an empty data set, so a new one is begun instead.
    if (FView.empty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoEvent(BeforeEdit);
    TRecordData* rec = FView[static_cast<size_t>(FCursor)];
    // Keeps a full copy of the values for Cancel, Delete and OldFieldValue, and for Post, which
    // makes it the record's Original on a first change.
    FEditSaved = rec->Values;
    // Remembers whether Original was there before this edit, so that undoing the edit does not
    // throw away database values kept from an earlier one.
    FEditHadOriginal = rec->Original != nullptr;
    ++FCalcGeneration;
    SetState(dsEdit);
    DataEvent(deRecordChange, 0);
    DoEvent(AfterEdit);
}

void TDataSet::BeginInsertAppend() {
    CheckBrowseMode();
    CheckCanModify();
    DoEvent(BeforeInsert);
    DoEvent(BeforeScroll);
}

void TDataSet::DoInsert(bool AppendAtEnd) {
    BeginInsertAppend();
    auto rec = std::make_unique<TRecordData>();
    rec->Values.assign(static_cast<size_t>(FFieldDefs.Count()), Null());
    rec->Id = FNextId++;
    rec->Status = usInserted;
    // Insert puts the new row in front of the current one, Append behind the last. With 5 rows and
    // the cursor at 2, Insert uses position 2 and Append position 5. In an empty view, where
    // FCursor is -1, both use 0.
    int pos = AppendAtEnd || FCursor < 0 ? static_cast<int>(FView.size()) : FCursor;
    FView.insert(FView.begin() + pos, rec.get());
    FViewIndexValid = false;
    // Until it is posted the row belongs to FInsertRecord and not to FRecords; FView only points
    // to it. Cancelling thus only has to drop it from these two places.
    FInsertRecord = std::move(rec);
    FCursor = pos;
    FActiveOverride = -1;
    FBof = FEof = false;
    if (AppendAtEnd) FEof = true;
    SetState(dsInsert);
    try {
        // Runs after the row is current and the state is dsInsert, because the handler sets
        // default values through the fields. If it raises, the row is taken out again and the data
        // set returns to browsing.
        DoEvent(OnNewRecord);
    } catch (...) {
        FView.erase(FView.begin() + pos);
        FViewIndexValid = false;
        FInsertRecord.reset();
        SetState(dsBrowse);
        Resync();
        throw;
    }
    // Defaults set by OnNewRecord do not count as changes by the user, so leaving the untouched
    // row cancels it.
    FModified = false;
    DataEvent(deDataSetChange, 0);
    DoEvent(AfterInsert);
    DoEvent(AfterScroll);
}

void TDataSet::Insert() {
    DoInsert(false);
}
void TDataSet::Append() {
    DoInsert(true);
}

// Values are matched to fields by position. An Empty variant skips its field and keeps the
// default, while Null is stored. Surplus values are ignored.
void TDataSet::AppendRecord(const std::vector<Variant>& Values) {
    Append();
    try {
        for (size_t i = 0; i < Values.size() && i < FFields.FList.size(); ++i)
            if (!VarIsEmpty(Values[i])) FFields.FList[i]->SetAsVariant(Values[i]);
        Post();
    } catch (...) {
        // A failure must not leave a half-filled row behind. The state is tested because the
        // exception may come from AfterPost, when the row is already stored and nothing is left to
        // cancel.
        if (FState == dsInsert) Cancel();
        throw;
    }
}

void TDataSet::InsertRecord(const std::vector<Variant>& Values) {
    Insert();
    try {
        for (size_t i = 0; i < Values.size() && i < FFields.FList.size(); ++i)
            if (!VarIsEmpty(Values[i])) FFields.FList[i]->SetAsVariant(Values[i]);
        Post();
    } catch (...) {
        if (FState == dsInsert) Cancel();
        throw;
    }
}

// Calculated and read-only fields are exempt, as the user could not fill them in. The focus moves
// to the first offending field before the exception stops the post.
void TDataSet::CheckRequiredFields() {
    for (TField* f : FFields.FList)
        if (f->Required() && !f->ReadOnly() && f->FieldKind() == fkData && f->IsNull()) {
            f->FocusControl();
            Error("Field '" + f->DisplayName() + "' must have a value");
        }
}

void TDataSet::Post() {
    UpdateRecord();
    // UpdateRecord also accepts dsSetKey, which has no record to post.
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode, 0);
    DoEvent(BeforePost);
    // Checked after BeforePost, so that a handler can still fill in required fields.
    CheckRequiredFields();
    TRecordData* rec = FView[static_cast<size_t>(FCursor)];
    const bool inserting = FState == dsInsert;
    // Original is taken only from a record that is still unmodified. When a changed record is
    // edited again, FEditSaved holds the values of the earlier edit, and copying them would lose
    // the ones read from the database.
    if (!inserting && rec->Status == usUnmodified) {
        // The values before this edit are the ones read from the database.
        rec->Original = std::make_unique<std::vector<Variant>>(FEditSaved);
    }
    try {
        InternalPost(*rec, inserting);
    } catch (...) {
        // The data set stays in its edit state after a failed InternalPost. Original is dropped if
        // this attempt created it and the record still counts as unmodified, so the user can
        // correct the row and post again.
        if (!inserting && !FEditHadOriginal && rec->Status == usUnmodified) rec->Original.reset();
        throw;
    }
    if (inserting) {
        // Ownership passes from FInsertRecord to FRecords. The object itself does not move, so rec
        // and the pointer in FView stay valid.
        FRecords.push_back(std::move(FInsertRecord));
        if (FByIdValid) FById[rec->Id] = rec;
    }
    FEditSaved.clear();
    ++FCalcGeneration;
    SetState(dsBrowse);
    Resync();
    DoEvent(AfterPost);
}

void TDataSet::Cancel() {
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode, 0);
    DoEvent(BeforeCancel);
    if (FState == dsInsert) {
        TRecordData* rec = FInsertRecord.get();
        const int pos = IndexOfRecord(rec);
        if (pos >= 0) FView.erase(FView.begin() + pos);
        FViewIndexValid = false;
        FInsertRecord.reset();
        // A cancelled row at the end leaves the cursor past the view: with 5 rows, Append used
        // position 5, so the cursor goes back to 4. Elsewhere it keeps its index, which is again
        // the row that had been pushed down.
        if (pos >= 0 && pos >= static_cast<int>(FView.size())) FCursor = static_cast<int>(FView.size()) - 1;
        if (FView.empty()) FCursor = -1;
        FEof = FCursor < 0;
    } else {
        TRecordData* rec = FView[static_cast<size_t>(FCursor)];
        rec->Values = std::move(FEditSaved);
        if (!FEditHadOriginal && rec->Status == usUnmodified) rec->Original.reset();
    }
    FEditSaved.clear();
    ++FCalcGeneration;
    SetState(dsBrowse);
    Resync();
    DoEvent(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    // A row not yet posted has nothing to delete, so it is cancelled and the delete events do not
    // run.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FView.empty()) Error("Cannot perform this operation on an empty dataset");
    DataEvent(deCheckBrowseMode, 0);
    DoEvent(BeforeDelete);
    DoEvent(BeforeScroll);
    TRecordData* rec = FView[static_cast<size_t>(FCursor)];
    if (FState == dsEdit) {
        // InternalDelete must see the values from before the edit, not unposted changes.
        rec->Values = FEditSaved;
        if (!FEditHadOriginal && rec->Status == usUnmodified) rec->Original.reset();
    }
    // The result decides whether the record is kept. A kept one stays in FRecords marked Hidden,
    // and IndexOfRecord then reports -1 for it; otherwise PurgeRecords frees it.
    const bool keep = InternalDelete(*rec);
    FView.erase(FView.begin() + FCursor);
    FViewIndexValid = false;
    if (keep) {
        rec->Hidden = true;
    } else {
        std::vector<TRecordData*> gone{rec};
        PurgeRecords(gone);
    }
    FEditSaved.clear();
    SetState(dsBrowse);
    // FCursor was not changed, so the row after the deleted one becomes current; Resync moves back
    // by one if the last row was deleted.
    Resync();
    DoEvent(AfterDelete);
    DoEvent(AfterScroll);
}

void TDataSet::ClearFields() {
    if (FState != dsEdit && FState != dsInsert) Error("Dataset not in edit or insert mode");
    TRecordData* rec = ActiveRecordData();
    if (!rec) return;
    for (Variant& v : rec->Values)
        v = Null();
    ++FCalcGeneration;
    DataEvent(deDataSetChange, 0);
}

// ---- field values --------------------------------------------------------------------------------

const Variant& TDataSet::FieldValue(const TField* Field) const {
    static const Variant null = Null();
    TRecordData* rec = ActiveRecordData();
    if (!rec) return null;
    if (Field->FFieldNo > 0) {
        const size_t i = static_cast<size_t>(Field->FFieldNo - 1);
        return i < rec->Values.size() ? rec->Values[i] : null;
    }
    if (Field->FCalcIndex < 0) return null;
    // The test of FForcedState stops recursion: a calculated field read by OnCalcFields gives what
    // has been computed so far instead of starting again.
    if (rec->CalcGeneration != FCalcGeneration && FForcedState != dsCalcFields) ComputeCalcFields(*rec);
    const size_t i = static_cast<size_t>(Field->FCalcIndex);
    return rec->Calc && i < rec->Calc->size() ? (*rec->Calc)[i] : null;
}

void TDataSet::ComputeCalcFields(TRecordData& record) const {
    record.CalcValues(0).assign(static_cast<size_t>(FCalcFieldCount), Null());
    // Marked as current before the work begins, so if a handler raises, the values stay as far as
    // they got until the generation next advances.
    record.CalcGeneration = FCalcGeneration;
    TRecordData* savedForced = FForcedRecord;
    const TDataSetState savedForcedState = FForcedState;
    const TDataSetState savedState = FState;
    // Forcing the record makes field reads and writes work on the row being calculated, which need
    // not be the cursor row.
    FForcedRecord = &record;
    FForcedState = dsCalcFields;
    auto* self = const_cast<TDataSet*>(this);
    // FState is set directly because SetState would clear FModified and notify the sources,
    // although this is only a read. Hence it must be restored on both ways out.
    self->FState = dsCalcFields;
    try {
        // Lookups are filled in list order and before OnCalcFields, so the handler can use their
        // results. A lookup whose key field is itself a lookup further down the list still reads
        // Null for it.
        for (TField* f : FFields.FList) {
            if (f->FFieldKind != fkLookup || !f->FLookupDataSet || f->FKeyFields.empty()) continue;
            if (!f->FLookupDataSet->Active()) continue;
            const Variant keys = FieldValues(f->FKeyFields);
            Variant v = Null();
            // With a single key field a Null key skips the search and the result stays Null.
            // Several keys come as an array, which is looked up even if elements in it are Null.
            if (!VarIsNull(keys))
                v = f->FLookupDataSet->Lookup(f->FLookupKeyFields, keys, f->FLookupResultField);
            (*record.Calc)[static_cast<size_t>(f->FCalcIndex)] = v;
        }
        if (OnCalcFields) OnCalcFields(self);
    } catch (...) {
        self->FState = savedState;
        FForcedRecord = savedForced;
        FForcedState = savedForcedState;
        throw;
    }
    self->FState = savedState;
    FForcedRecord = savedForced;
    FForcedState = savedForcedState;
}

void TDataSet::SetFieldValue(TField* Field, const Variant& Value) {
    // During calculation the non-data fields may be written without an edit, even read-only ones,
    // while data fields are refused because FState is then dsCalcFields.
    const bool calcState = FState == dsCalcFields || FForcedState == dsCalcFields;
    if (Field->FFieldKind == fkData) {
        if (FState != dsEdit && FState != dsInsert) Error("Dataset not in edit or insert mode");
    } else if (!calcState && FState != dsEdit && FState != dsInsert)
        Error("Dataset not in edit or insert mode");
    if (Field->ReadOnly() && !calcState) Error("Field '" + Field->DisplayName() + "' cannot be modified");
    TRecordData* rec = ActiveRecordData();
    if (!rec) Error("Dataset not in edit or insert mode");
    if (Field->OnValidate && !calcState) {
        // The field shows the new value while it is validated, and the old one when refused.
        Variant* slot =
            Field->FFieldNo > 0 ? &rec->Values[static_cast<size_t>(Field->FFieldNo - 1)] : nullptr;
        if (slot) {
            Variant old = *slot;
            *slot = Value;
            try {
                Field->OnValidate(Field);
            } catch (...) {
                *slot = old;
                throw;
            }
        } else
            Field->OnValidate(Field);
    }
    if (Field->FFieldNo > 0)
        rec->Values[static_cast<size_t>(Field->FFieldNo - 1)] = Value;
    else if (Field->FCalcIndex >= 0) {
        rec->CalcValues(static_cast<size_t>(FCalcFieldCount))[static_cast<size_t>(Field->FCalcIndex)] = Value;
        // Values stored by OnCalcFields raise no change event. It would advance the generation and
        // make the values stale while they are being computed.
        if (calcState) return;
    }
    if (Field->OnChange) Field->OnChange(Field);
    DataEvent(deFieldChange, reinterpret_cast<intptr_t>(Field));
}

// Stores several fields faster than a call of SetAsVariant for each. The short way is taken only
// for writable data fields of this data set without handlers, so no handler or check is bypassed;
// others go through their own setter, which also raises the error if the data set is not being
// edited.
void TDataSet::StoreFieldValues(TField* const* Fields, const Variant* Values, size_t Count) {
    // The record written to is found once while nothing but this loop can move the data set: it is
    // found again after a field stored through its own setter (its handlers) and after a change
    // told to enabled controls.
    const auto editedRecord = [this] {
        return FState == dsEdit || FState == dsInsert ? ActiveRecordData() : nullptr;
    };
    TRecordData* rec = editedRecord();
    for (size_t i = 0; i < Count; ++i) {
        TField* field = Fields[i];
        const Variant& value = Values[i];
        const bool plain = rec && field->FDataSet == this && field->FFieldKind == fkData &&
                           field->FFieldNo > 0 && !field->OnValidate && !field->OnChange &&
                           !field->ReadOnly();
        if (!plain) {
            field->SetAsVariant(value);
            rec = editedRecord();
            continue;
        }
        // Empty and Null both become Null; other values are converted to the field's type first,
        // as the record is written directly here.
        rec->Values[static_cast<size_t>(field->FFieldNo - 1)] =
            VarIsNull(value) || VarIsEmpty(value) ? Null() : field->ConvertValue(value);
        DataEvent(deFieldChange, reinterpret_cast<intptr_t>(field));
        // The data sources told of the change may act on the data set as well.
        if (!ControlsDisabled()) rec = editedRecord();
    }
}

// Names are separated by semicolons, and blank parts are dropped. One name gives the plain value,
// so "A;" acts like "A"; "A;B" gives an array of two. An unknown name raises through FieldByName.
Variant TDataSet::FieldValues(const String& FieldNames) const {
    std::vector<String> names = SplitString(FieldNames, ";");
    names.erase(std::remove_if(names.begin(), names.end(), [](const String& s) { return Trim(s).empty(); }),
                names.end());
    if (names.size() == 1) return FieldByName(Trim(names[0]))->AsVariant();
    std::vector<Variant> values;
    for (const String& n : names)
        values.push_back(FieldByName(Trim(n))->AsVariant());
    return VarArrayOf(values);
}

void TDataSet::SetFieldValues(const String& FieldNames, const Variant& Value) {
    std::vector<String> names = SplitString(FieldNames, ";");
    names.erase(std::remove_if(names.begin(), names.end(), [](const String& s) { return Trim(s).empty(); }),
                names.end());
    if (names.size() == 1) {
        FieldByName(Trim(names[0]))->SetAsVariant(Value);
        return;
    }
    // The counterpart of FieldValues: an array is spread over the names by index from 0, while a
    // single value is stored in all the named fields.
    for (size_t i = 0; i < names.size(); ++i)
        FieldByName(Trim(names[i]))
            ->SetAsVariant(VarIsArray(Value) ? VarArrayGet(Value, {static_cast<int>(i)}) : Value);
}

void TDataSet::GetFieldNames(TStrings* List) const {
    List->BeginUpdate();
    List->Clear();
    // Falls back to the definitions when there are no fields, so names are available on a closed
    // data set after UpdateFieldDefs.
    if (FFields.Count() > 0)
        for (TField* f : FFields.FList)
            List->Add(f->FieldName());
    else
        for (int i = 0; i < FFieldDefs.Count(); ++i)
            List->Add(FFieldDefs[i].Name);
    List->EndUpdate();
}

// Looks for the oldest known value: Original if the record has one, then the copy made by Edit for
// the row being edited. A newly inserted row has no old value and gives Null, and an untouched row
// gives its present one. Calculated fields have no history and return their current value.
Variant TDataSet::OldFieldValue(const TField* Field) const {
    TRecordData* rec = ActiveRecordData();
    if (!rec || Field->FFieldNo <= 0) return FieldValue(Field);
    const size_t i = static_cast<size_t>(Field->FFieldNo - 1);
    if (rec->Original) return (*rec->Original)[i];
    if (FState == dsEdit && rec == FView[static_cast<size_t>(FCursor)] && i < FEditSaved.size())
        return FEditSaved[i];
    if (rec->Status == usInserted) return Null();
    return rec->Values[i];
}
