#include "grid/DBSumLst.h"

#include "classes/MetaBuilder.h"
#include "classes/MetaProps.h"
#include "grid/GxLibVCL.h"
#include "rtl/StrUtils.h"

#include <cmath>

namespace {

// One record of a count: counts are amounts like sums, so a count of n records is n.0000.
constexpr Currency OneRecord = Currency::FromRaw(10000);

// A field's value in ten-thousandths, rounded to the nearest integer, a half away from zero (0 for
// null; none beyond Currency's range); a money field's is its exact amount as the item's column
// shows it. V is the field's value as read (AsVariant); plain amounts are taken from it, other
// kinds go through the field's own conversions (texts, and their errors).
std::optional<Currency> AmountOf(const TDBSum* s, const TField* f, const Variant& v) {
    if (VarIsNull(v)) return Currency();
    if (IsMoneyAmountField(f))
        return ShownMoney(f, VarType(v) == varCurrency ? v.AsCurrency() : f->AsCurrency(), s->ShownFormat());
    const long double value = VarType(v) == varDouble ? static_cast<long double>(v.AsDouble())
                                                      : static_cast<long double>(f->AsFloat());
    return FooterFigure(std::round(value * 10000.0L));
}

std::optional<Currency> AmountOf(const TDBSum* s, const TField* f) {
    return AmountOf(s, f, f->AsVariant());
}

// Runs F(item, value is null, value, amount) for each item taking part, with the value of its
// field (Null for a plain record count) read once; the amount (AmountOf, 0 for a count) is worked
// out only for an item that asks for it.
template <class F> void ForEachTakingPart(const TDBSumCollection& Sums, TDataSet* DataSet, F&& Fn) {
    for (int i = 0; i < Sums.Count(); ++i) {
        TDBSum* s = Sums.Items(i);
        if (!s->TakesPart()) continue;
        const TField* f = s->FieldName().empty() ? nullptr : s->FieldIn(DataSet);
        const Variant v = f ? f->AsVariant() : Null();
        Fn(s, f && VarIsNull(v), v,
           [s, f, &v] { return f ? AmountOf(s, f, v) : std::optional<Currency>(Currency()); });
    }
}

// The unit value of the data set's current record for an item with a unit field; false when the
// item has none or the data set lacks the field.
bool UnitOf(const TDBSum* s, TDataSet* DataSet, String& unit) {
    if (s->UnitFieldName().empty()) return false;
    const TField* f = DataSet->FindField(s->UnitFieldName());
    if (!f) return false;
    unit = TFooterUnits::UnitOf(f);
    return true;
}

// Runs F(item, unit of the current record) for each item taking part that has a unit field.
template <class F> void ForEachUnit(const TDBSumCollection& Sums, TDataSet* DataSet, F&& Fn) {
    for (int i = 0; i < Sums.Count(); ++i) {
        TDBSum* s = Sums.Items(i);
        String unit;
        if (s->TakesPart() && UnitOf(s, DataSet, unit)) Fn(s, unit);
    }
}

// A sum's or an average's result from the records' figures: the total, or the total over the
// records that are not null.
std::optional<Currency> ResultOf(const TDBSum* s, const TFooterTotal& total, int notNullCount) {
    return s->GroupOperation() == goAvg ? total.Average(notNullCount) : total.Sum();
}

// Sets a sum's or an average's SumAmount from its records' figures.
void Settle(TDBSum* s) {
    const std::optional<Currency> result = ResultOf(s, s->Total, s->NotNullCount);
    s->SumAmount = result.value_or(Currency());
    s->SumBeyond = !result;
}

} // namespace

// ---- TDBSum -------------------------------------------------------------------------------------

ORV_META_IMPL(TDBSum)
void TDBSum::DeclareMeta(meta::Class<TDBSum>& c) {
    c.Property("FieldName", &TDBSum::FieldName, &TDBSum::SetFieldName);
    c.Property("GroupOperation", &TDBSum::GroupOperation, &TDBSum::SetGroupOperation).Default(goSum);
}

TDBSum::TDBSum(TCollection* Collection) : TCollectionItem(Collection) {}

TField* TDBSum::FieldIn(const TDataSet* DataSet) const {
    // The field kept is looked for at the place where it was found: one comparison per row posted
    // instead of a search of the fields.
    const TFields& fields = DataSet->Fields();
    if (FField && FFieldIndex >= 0 && FFieldIndex < fields.Count() && fields[FFieldIndex] == FField &&
        (FField->FieldName() == FFieldName || SameText(FField->FieldName(), FFieldName)))
        return FField;
    FField = DataSet->FieldByName(FFieldName);
    FFieldIndex = fields.IndexOf(FField);
    return FField;
}

void TDBSum::SetFieldName(const String& Value) {
    if (Value == FFieldName) return;
    FFieldName = Value;
    Changed(false);
}

void TDBSum::SetUnitFieldName(const String& Value) {
    if (Value == FUnitFieldName) return;
    FUnitFieldName = Value;
    Units.Clear();
    Changed(false);
}

void TDBSum::SetShownFormat(const String& Value) {
    if (Value == FShownFormat) return;
    FShownFormat = Value;
    Changed(false);
}

void TDBSum::SetGroupOperation(TGroupOperation Value) {
    if (Value == FGroupOperation) return;
    FGroupOperation = Value;
    Changed(false);
}

void TDBSum::Assign(const TPersistent* Source) {
    if (auto* s = dynamic_cast<const TDBSum*>(Source)) {
        FGroupOperation = s->FGroupOperation;
        FFieldName = s->FFieldName;
        FUnitFieldName = s->FUnitFieldName;
        FShownFormat = s->FShownFormat;
        Units = s->Units;
        OldValue = s->OldValue;
        Total = s->Total;
        SumAmount = s->SumAmount;
        SumBeyond = s->SumBeyond;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

// ---- TDBSumCollection ---------------------------------------------------------------------------

ORV_META_IMPL(TDBSumCollection)
void TDBSumCollection::DeclareMeta(meta::Class<TDBSumCollection>&) {}

TDBSumCollection::TDBSumCollection(TDBSumListProducer* Producer)
    : TCollection(TDBSum::StaticClassInfo(), Producer), FProducer(Producer) {}

TDBSum* TDBSumCollection::FindSum(TGroupOperation Operation, const String& FieldName) const {
    for (int i = 0; i < Count(); ++i) {
        TDBSum* s = Items(i);
        if (s->GroupOperation() == Operation && AnsiCompareText(s->FieldName(), FieldName) == 0) return s;
    }
    return nullptr;
}

void TDBSumCollection::Update(TCollectionItem*) {
    if (FProducer) FProducer->RecalcIfReady();
}

// ---- TDBSumListProducer -------------------------------------------------------------------------

class TDBSumListProducer::TDataSetWatch : public TComponent {
public:
    explicit TDataSetWatch(TDBSumListProducer* Producer) : TComponent(nullptr), FProducer(Producer) {}
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // The component is past its own destructor: it is known only by its address.
        if (Operation == opRemove) FProducer->DataSetFreed(AComponent);
    }

private:
    TDBSumListProducer* FProducer;
};

// One hook in an event of the data set (or the master): the producer's work while its hooking
// lasts, and the handler the hook displaced, which it calls in any case.
struct TDBSumListProducer::THook {
    struct TState {
        TDBSumListProducer* Producer;
        std::shared_ptr<bool> Hooking;
        void (TDBSumListProducer::*Handle)(TDataSet*);
        TDataSetNotifyEvent Displaced;
        bool DisplacedFirst;
    };
    std::shared_ptr<const TState> State;

    void operator()(TDataSet* DataSet) const {
        // Held here: a handler may assign the event this hook lives in.
        const std::shared_ptr<const TState> s = State;
        if (s->DisplacedFirst && s->Displaced) s->Displaced(DataSet);
        if (*s->Hooking) (s->Producer->*s->Handle)(DataSet);
        if (!s->DisplacedFirst && s->Displaced) s->Displaced(DataSet);
    }
};

void TDBSumListProducer::Install(TDataSetNotifyEvent& Event, void (TDBSumListProducer::*Handle)(TDataSet*),
                                 bool DisplacedFirst) {
    Event = THook{std::make_shared<const THook::TState>(
        THook::TState{this, FHooking, Handle, std::move(Event), DisplacedFirst})};
}

bool TDBSumListProducer::OnTop(const TDataSetNotifyEvent& Event) const {
    const THook* hook = Event.target<THook>();
    return hook && FHooking && hook->State->Hooking == FHooking;
}

bool TDBSumListProducer::Holds(const TDataSetNotifyEvent& Event) const {
    // Down the chain of hooks (another producer's on top of this one's); a handler of another kind
    // ends it: what it calls is not known.
    for (const THook* hook = Event.target<THook>(); hook; hook = hook->State->Displaced.target<THook>())
        if (FHooking && hook->State->Hooking == FHooking) return true;
    return false;
}

void TDBSumListProducer::Restore(TDataSetNotifyEvent& Event) const {
    if (!OnTop(Event)) return;
    TDataSetNotifyEvent displaced = Event.target<THook>()->State->Displaced;
    Event = std::move(displaced);
}

void TDBSumListProducer::EndHooking() {
    if (FHooking) *FHooking = false;
    FHooking.reset();
}

// Told from the freed component's last steps: its members are gone, so its handlers are not
// touched; a master that stays gets its own handler back.
void TDBSumListProducer::DataSetFreed(const TComponent* DataSet) {
    if (FMasterDataSet && DataSet == static_cast<const TComponent*>(FMasterDataSet)) FMasterDataSet = nullptr;
    if (!FDataSet || DataSet != static_cast<const TComponent*>(FDataSet)) return;
    if (FMasterDataSet) {
        Restore(FMasterDataSet->AfterScroll);
        FMasterDataSet->RemoveFreeNotification(FWatch.get());
        FMasterDataSet = nullptr;
    }
    EndHooking();
    FEventsHooked = false;
    FDataSet = nullptr;
}

ORV_META_IMPL(TDBSumListProducer)
void TDBSumListProducer::DeclareMeta(meta::Class<TDBSumListProducer>& c) {
    c.Property("Active", &TDBSumListProducer::Active, &TDBSumListProducer::SetActive).Default(true);
    c.Property("ExternalRecalc", &TDBSumListProducer::ExternalRecalc, &TDBSumListProducer::SetExternalRecalc)
        .Default(false);
    c.Property("VirtualRecords", &TDBSumListProducer::VirtualRecords, &TDBSumListProducer::SetVirtualRecords)
        .Default(false);
    c.Event("OnAfterRecalcAll", &TDBSumListProducer::OnAfterRecalcAll);
    c.Event("OnRecalcAll", &TDBSumListProducer::OnRecalcAll);
}

TDBSumListProducer::TDBSumListProducer(TComponent* Owner)
    : FOwner(Owner), FSumCollection(std::make_unique<TDBSumCollection>(this)),
      FWatch(std::make_unique<TDataSetWatch>(this)) {}

TDBSumListProducer::~TDBSumListProducer() {
    StopProducing(false);
    EndHooking();
    if (FDataSet) FDataSet->RemoveFreeNotification(FWatch.get());
    // The collection goes quietly: its items' removal must not start a recalculation.
    FActive = false;
    FDataSet = nullptr;
}

bool TDBSumListProducer::OwnerLoading() const {
    return FOwner && FOwner->ComponentState().Contains(csLoading);
}

void TDBSumListProducer::DoSumListChanged() {
    if (SumListChanged) SumListChanged(this);
}

void TDBSumListProducer::SetActive(bool Value) {
    if (Value == FActive) return;
    if (Value)
        StartProducing(true);
    else
        StopProducing(true);
}

void TDBSumListProducer::StartProducing(bool Recalc) {
    FActive = true;
    if (OwnerLoading()) return;
    HookDataSetEvents();
    if (Recalc) RecalcAll();
}

void TDBSumListProducer::StopProducing(bool Clear) {
    FActive = false;
    if (OwnerLoading()) return;
    UnhookDataSetEvents();
    if (Clear) ZeroSumValues();
}

void TDBSumListProducer::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) {
        if (FDataSet && FDataSet->ComponentState().Contains(csDestroying)) {
            UnhookDataSetEvents();
            FDataSet = nullptr;
        }
        return;
    }
    if (FDataSet) FDataSet->RemoveFreeNotification(FWatch.get());
    if (Value) Value->FreeNotification(FWatch.get());
    if (OwnerLoading()) {
        FDataSet = Value;
        return;
    }
    const bool wasActive = FActive;
    StopProducing(true);
    FDataSet = Value;
    if (wasActive) StartProducing(true);
}

void TDBSumListProducer::SetExternalRecalc(bool Value) {
    if (Value == FExternalRecalc) return;
    FExternalRecalc = Value;
    RecalcAll();
}

void TDBSumListProducer::SetVirtualRecords(bool Value) {
    if (Value == FVirtualRecords) return;
    FVirtualRecords = Value;
    if (Value) RecalcAll();
}

void TDBSumListProducer::Assign(const TPersistent* Source) {
    if (auto* s = dynamic_cast<const TDBSumListProducer*>(Source)) {
        SetActive(s->FActive);
        SetDataSet(s->FDataSet);
        SetExternalRecalc(s->FExternalRecalc);
        FSumCollection->Assign(s->FSumCollection.get());
        SumListChanged = s->SumListChanged;
        SetVirtualRecords(s->FVirtualRecords);
        OnAfterRecalcAll = s->OnAfterRecalcAll;
        OnRecalcAll = s->OnRecalcAll;
        return;
    }
    TPersistent::Assign(Source);
}

void TDBSumListProducer::LoadedFromForm() {
    if (FDataSet && FActive) StartProducing(true);
}

void TDBSumListProducer::RecalcIfReady() {
    if (FOwner && FOwner->ComponentState().Contains(csDestroying)) return;
    if (OwnerLoading()) return;
    RecalcAll();
}

void TDBSumListProducer::ZeroSumValues() {
    for (int i = 0; i < FSumCollection->Count(); ++i) {
        TDBSum* s = FSumCollection->Items(i);
        s->SumAmount = Currency();
        s->SumBeyond = false;
        s->OldValue = Currency();
        s->Total.Clear();
        s->NotNullCount = 0;
        s->Units.Clear();
        s->OldUnitCounted = false;
    }
    DoSumListChanged();
}

// ---- hooking ------------------------------------------------------------------------------------

void TDBSumListProducer::HookDataSetEvents() {
    if (!FDataSet || FEventsHooked) return;
    FMasterPropInfo = GetPropInfo(FDataSet, "MasterSource");
    FMasterDataSet = GetMasterDataSet(FDataSet, FMasterPropInfo);
    TDataSet* d = FDataSet;
    FHooking = std::make_shared<bool>(true);
    // The handlers the producer displaces run after its work, except where the data set's own
    // reaction comes first (a cancel, a scroll, a deletion about to happen).
    Install(d->AfterCancel, &TDBSumListProducer::HandleAfterCancel, true);
    Install(d->AfterClose, &TDBSumListProducer::HandleAfterClose, false);
    Install(d->AfterEdit, &TDBSumListProducer::HandleAfterEdit, false);
    Install(d->AfterInsert, &TDBSumListProducer::HandleAfterInsert, false);
    Install(d->AfterOpen, &TDBSumListProducer::HandleAfterOpen, false);
    Install(d->AfterPost, &TDBSumListProducer::HandleAfterPost, false);
    Install(d->AfterScroll, &TDBSumListProducer::HandleAfterScroll, true);
    Install(d->BeforeDelete, &TDBSumListProducer::HandleBeforeDelete, true);
    if (FMasterDataSet) {
        FMasterDataSet->FreeNotification(FWatch.get());
        Install(FMasterDataSet->AfterScroll, &TDBSumListProducer::HandleMasterAfterScroll, true);
    }
    FEventsHooked = true;
}

void TDBSumListProducer::UnhookDataSetEvents() {
    if (!FEventsHooked || !FDataSet) return;
    TDataSet* d = FDataSet;
    // An event that holds the hook gets back what it displaced; a hook displaced since stays in
    // the chain of whatever displaced it and only passes the calls on from now.
    for (TDataSetNotifyEvent* event : {&d->AfterCancel, &d->AfterClose, &d->AfterEdit, &d->AfterInsert,
                                       &d->AfterOpen, &d->AfterPost, &d->AfterScroll, &d->BeforeDelete})
        Restore(*event);
    if (FMasterDataSet) {
        Restore(FMasterDataSet->AfterScroll);
        if (FMasterDataSet != FDataSet) FMasterDataSet->RemoveFreeNotification(FWatch.get());
    }
    EndHooking();
    FMasterDataSet = nullptr;
    FMasterPropInfo = nullptr;
    FEventsHooked = false;
}

bool TDBSumListProducer::TakeBackDataSetEvents() {
    if (!FActive || !FEventsHooked || !FDataSet || OwnerLoading()) return false;
    TDataSet* d = FDataSet;
    bool inPlace = true;
    for (const TDataSetNotifyEvent* event : {&d->AfterCancel, &d->AfterClose, &d->AfterEdit, &d->AfterInsert,
                                             &d->AfterOpen, &d->AfterPost, &d->AfterScroll, &d->BeforeDelete})
        inPlace = inPlace && Holds(*event);
    if (FMasterDataSet) inPlace = inPlace && Holds(FMasterDataSet->AfterScroll);
    if (inPlace) return false;
    UnhookDataSetEvents();
    HookDataSetEvents();
    return true;
}

// ---- full recalculation -------------------------------------------------------------------------

void TDBSumListProducer::RecalcAll() {
    if (OwnerLoading() || !FActive || !FDataSet || !FDataSet->Active() || !FEventsHooked) return;
    TDataSet* d = FDataSet;
    try {
        ZeroSumValues();
        if (OnRecalcAll) OnRecalcAll(this);
        // An external recalculation's handler sets the sums' SumAmount (an average's Total and
        // NotNullCount too); a sum's later adjustments start from it.
        if (FExternalRecalc)
            for (int i = 0; i < FSumCollection->Count(); ++i) {
                TDBSum* s = FSumCollection->Items(i);
                if (s->GroupOperation() != goSum) continue;
                s->Total.Clear();
                s->Total.Count(s->SumAmount, 1);
            }
        if (!FExternalRecalc) {
            bool scan = false;
            for (int i = 0; i < FSumCollection->Count(); ++i)
                scan = scan || FSumCollection->Items(i)->TakesPart();
            if (scan) {
                d->DisableControls();
                // The controls come back also when the scan fails part-way.
                try {
                    FRecalcInProgress = true;
                    d->First();
                    while (!d->Eof()) {
                        ForEachTakingPart(
                            *FSumCollection, d, [](TDBSum* s, bool null, const Variant&, const auto& amount) {
                                switch (s->GroupOperation()) {
                                case goSum:
                                    if (!null) s->Total.Count(amount(), 1);
                                    break;
                                case goAvg:
                                    if (!null) ++s->NotNullCount;
                                    s->Total.Count(amount(), 1);
                                    break;
                                case goCount:
                                    if (!null) s->SumAmount += OneRecord;
                                    break;
                                }
                            });
                        ForEachUnit(*FSumCollection, d,
                                    [](TDBSum* s, const String& unit) { s->Units.Count(unit, 1); });
                        d->Next();
                    }
                    d->First();
                    for (int i = 0; i < FSumCollection->Count(); ++i) {
                        TDBSum* s = FSumCollection->Items(i);
                        if (s->TakesPart() && s->GroupOperation() != goCount) Settle(s);
                    }
                } catch (...) {
                    d->EnableControls();
                    throw;
                }
                d->EnableControls();
            }
        }
        // An external recalculation is the handler's alone.
        if (!FExternalRecalc && OnAfterRecalcAll) OnAfterRecalcAll(this);
    } catch (...) {
        FLastFiltered = d->Filtered();
        FLastFilter = d->Filter();
        FRecalcInProgress = false;
        DoSumListChanged();
        throw;
    }
    FLastFiltered = d->Filtered();
    FLastFilter = d->Filter();
    FRecalcInProgress = false;
    DoSumListChanged();
}

// ---- adjusting for one record -------------------------------------------------------------------

void TDBSumListProducer::HandleAfterEdit(TDataSet* DataSet) {
    if (!FActive) return;
    ForEachTakingPart(*FSumCollection, DataSet,
                      [](TDBSum* s, bool null, const Variant& value, const auto& amount) {
                          if (s->GroupOperation() == goCount) {
                              s->OldValue = null ? Currency() : OneRecord;
                              return;
                          }
                          s->OldValue = amount();
                          s->OldVariant = value;
                      });
    ForEachUnit(*FSumCollection, DataSet, [](TDBSum* s, const String& unit) {
        s->OldUnit = unit;
        s->OldUnitCounted = true;
    });
}

void TDBSumListProducer::HandleAfterInsert(TDataSet*) {
    if (!FActive) return;
    for (int i = 0; i < FSumCollection->Count(); ++i) {
        TDBSum* s = FSumCollection->Items(i);
        s->OldValue = Currency();
        s->OldVariant = Null();
        s->OldUnitCounted = false;
    }
}

void TDBSumListProducer::HandleAfterPost(TDataSet* DataSet) {
    if (!FActive) return;
    ForEachTakingPart(*FSumCollection, DataSet, [](TDBSum* s, bool null, const Variant&, const auto& amount) {
        if (s->GroupOperation() == goCount) {
            s->SumAmount += (null ? Currency() : OneRecord) - s->OldValue.value_or(Currency());
            return;
        }
        if (s->GroupOperation() == goAvg) {
            if (null && !VarIsNull(s->OldVariant)) --s->NotNullCount;
            if (!null && VarIsNull(s->OldVariant)) ++s->NotNullCount;
        }
        s->Total.Count(s->OldValue, -1);
        s->Total.Count(amount(), 1);
        Settle(s);
    });
    ForEachUnit(*FSumCollection, DataSet, [](TDBSum* s, const String& unit) {
        if (s->OldUnitCounted) s->Units.Count(s->OldUnit, -1);
        s->Units.Count(unit, 1);
        s->OldUnitCounted = false;
    });
    FPendingInsert = false;
    DoSumListChanged();
}

void TDBSumListProducer::HandleBeforeDelete(TDataSet* DataSet) {
    if (!FActive) return;
    ForEachTakingPart(*FSumCollection, DataSet, [](TDBSum* s, bool null, const Variant&, const auto& amount) {
        if (s->GroupOperation() == goCount) {
            if (!null) s->SumAmount -= OneRecord;
            return;
        }
        if (s->GroupOperation() == goAvg && !null) --s->NotNullCount;
        s->Total.Count(amount(), -1);
        Settle(s);
    });
    ForEachUnit(*FSumCollection, DataSet, [](TDBSum* s, const String& unit) { s->Units.Count(unit, -1); });
    DoSumListChanged();
}

void TDBSumListProducer::HandleAfterCancel(TDataSet*) {
    FPendingInsert = false;
    for (int i = 0; i < FSumCollection->Count(); ++i)
        FSumCollection->Items(i)->OldUnitCounted = false;
    // The values shown counted the cancelled record's fields.
    if (FActive) DoSumListChanged();
}

std::optional<Currency> TDBSumListProducer::ShownAmount(const TDBSum* Sum) const {
    TDataSet* d = FDataSet;
    if (!FActive || !FEventsHooked || FRecalcInProgress || !d || !d->Active() || !Sum->TakesPart() ||
        (d->State() != dsEdit && d->State() != dsInsert))
        return Sum->Result();
    const TField* f = Sum->FieldName().empty() ? nullptr : d->FindField(Sum->FieldName());
    if (!Sum->FieldName().empty() && !f) return Sum->Result();
    const bool null = f && f->IsNull();
    if (Sum->GroupOperation() == goCount)
        return Sum->SumAmount + (null ? Currency() : OneRecord) - Sum->OldValue.value_or(Currency());
    int count = Sum->NotNullCount;
    if (null && !VarIsNull(Sum->OldVariant)) --count;
    if (!null && VarIsNull(Sum->OldVariant)) ++count;
    TFooterTotal shown = Sum->Total;
    shown.Count(Sum->OldValue, -1);
    shown.Count(f ? AmountOf(Sum, f) : std::optional<Currency>(Currency()), 1);
    return ResultOf(Sum, shown, count);
}

void TDBSumListProducer::HandleAfterClose(TDataSet*) {
    if (FActive) {
        ZeroSumValues();
        DoSumListChanged();
        FRecalcInProgress = false;
    }
}

void TDBSumListProducer::HandleAfterOpen(TDataSet*) {
    if (FActive) RecalcAll();
}

void TDBSumListProducer::HandleAfterScroll(TDataSet* DataSet) {
    if (!FActive || FRecalcInProgress) return;
    if ((DataSet->Filtered() && DataSet->Filter() != FLastFilter) || DataSet->Filtered() != FLastFiltered)
        RecalcAll();
}

void TDBSumListProducer::HandleMasterAfterScroll(TDataSet*) {
    if (FActive && !FRecalcInProgress) RecalcAll();
}

// ---- record positions ---------------------------------------------------------------------------

int TDBSumListProducer::SumListRecNo() const {
    return FDataSet ? FDataSet->RecNo() : 0;
}

void TDBSumListProducer::SetSumListRecNo(int Value) {
    if (FDataSet) FDataSet->SetRecNo(Value);
}

bool TDBSumListProducer::SumListIsSequenced() const {
    return FDataSet && FDataSet->IsSequenced();
}

int TDBSumListProducer::SumListRecordCount() const {
    return FDataSet ? FDataSet->RecordCount() : 0;
}
