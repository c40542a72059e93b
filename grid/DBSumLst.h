// Footer aggregates: running sums, averages and counts over all records of a data set. The
// producer takes over the data set's event handlers (keeping the ones it replaces, calling them and
// putting them back when it lets go), recalculates by a scan when the data set opens, its filter
// changes or the master record moves, and between scans adjusts each aggregate by what one edited,
// inserted or deleted record changes, so a footer follows data entry without a rescan. While a
// record is being edited or inserted the values shown (ShownAmount) already count what its fields
// hold, so a footer follows every value written into the record, not only its post.
//
// A handler the program assigns to one of those events after the producer hooked them cuts the
// producer off, and the footers would stop following the data set (0 after a reopen).
// TakeBackDataSetEvents hooks again on top of whatever is there when an event no longer reaches
// the producer (the data grid calls it whenever its data set opens), keeping the displacing
// handler as the one it calls. Each hook carries the handler it displaced, and a producer letting
// go restores only the events whose hook is on top: a hook left inside another's chain (a second
// producer on the same data set hooked on top of it) only passes the call on from then, also
// after its producer was freed.
//
// Amounts are the runtime's Currency (ten-thousandths): a value v enters as v x 10000 rounded to
// the nearest integer. A sum or average keeps the exact total of its records' figures
// (TFooterTotal), to which each adjustment adds and from which it takes away whole figures; its
// result is that total (or the total over the records counted, rounded once) while it lies within
// Currency's range, and none beyond it (a figure of 8.4E24, four rows of 838,860,700,000,000): a
// footer shows the sum or nothing, never another number. A count is an amount too: n records count
// as n.
//
// An aggregate with a unit field also knows, through the same scan and adjustments, whether the
// records are of one unit (TDBSum::OneUnit), so that a footer shows no sum of figures of several.
// An amount of money counts as its column shows it (TDBSum::ShownFormat, grid/FooterFigures.h).
#pragma once

#include "classes/Collection.h"
#include "db/DataSet.h"
#include "grid/FooterFigures.h"
#include "rtl/Currency.h"
#include "rtl/StringList.h"
#include "rtl/Variant.h"

#include <optional>

namespace meta {
struct TPropInfo;
}

enum TGroupOperation { goSum, goAvg, goCount };
ORV_ENUM(TGroupOperation, goSum, goAvg, goCount)

class TDBSumListProducer;

// One aggregate.
class TDBSum : public TCollectionItem {
    ORV_META(TDBSum, TCollectionItem)
    explicit TDBSum(TCollection* Collection);
    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    TGroupOperation GroupOperation() const { return FGroupOperation; }
    void SetGroupOperation(TGroupOperation Value);
    void Assign(const TPersistent* Source) override;
    // Takes part in the aggregation: a count, or a sum or average of a named field.
    bool TakesPart() const { return FGroupOperation == goCount || !FFieldName.empty(); }
    // The field whose value names the unit of the figures summed (a fee row's item: its quantity
    // is square metres, cubic metres or households by the item); empty when they have none. The
    // producer counts the records of each unit value (Null is a value of its own).
    const String& UnitFieldName() const { return FUnitFieldName; }
    void SetUnitFieldName(const String& Value);
    // Whether the records are of one unit: no unit field (or none in the data set), no record, or
    // one value in every record. A sum over several units is no figure of anything.
    bool OneUnit() const { return Units.OneUnit(); }
    // The display format of the column whose figures the item sums: a money amount counts as the
    // column shows it (ShownMoney). Empty: as the field shows it.
    const String& ShownFormat() const { return FShownFormat; }
    void SetShownFormat(const String& Value);
    // The data set's field of that name (EDatabaseError when it has none). The one found last
    // is kept while it is still a field of the data set under that name, so that a row posted
    // does not look every summed field up by name again.
    TField* FieldIn(const TDataSet* DataSet) const;

    // The record's figure before the edit under way (0 for a new record; none when it was beyond
    // Currency's range); for a count 1 or 0.
    std::optional<Currency> OldValue;
    int NotNullCount = 0;
    // Sums and averages: the records' figures.
    TFooterTotal Total;
    Variant OldVariant;
    // The result a footer shows; 0 while it is beyond Currency's range (SumBeyond).
    Currency SumAmount;
    bool SumBeyond = false;
    // SumAmount, or none while it is beyond Currency's range.
    std::optional<Currency> Result() const {
        return SumBeyond ? std::nullopt : std::optional<Currency>(SumAmount);
    }
    // Records per value of the unit field, and the value of the record being edited as it was
    // (OldUnitCounted false for a new record).
    TFooterUnits Units;
    String OldUnit;
    bool OldUnitCounted = false;

private:
    String FFieldName;
    String FUnitFieldName;
    String FShownFormat;
    TGroupOperation FGroupOperation = goSum;
    mutable TField* FField = nullptr; // compared by address only until found among the fields
    mutable int FFieldIndex = -1;     // its place among the data set's fields when found
};

class TDBSumCollection : public TCollection {
    ORV_META(TDBSumCollection, TCollection)
    explicit TDBSumCollection(TDBSumListProducer* Producer = nullptr);
    TDBSum* Items(int Index) const { return static_cast<TDBSum*>(TCollection::Items(Index)); }
    TDBSum* Add() { return static_cast<TDBSum*>(TCollection::Add()); }
    // The first item with the operation whose field name equals the name without regard to case.
    TDBSum* FindSum(TGroupOperation Operation, const String& FieldName) const;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TDBSumListProducer* FProducer;
};

class TDBSumListProducer : public TPersistent {
    ORV_META(TDBSumListProducer, TPersistent)
    explicit TDBSumListProducer(TComponent* Owner = nullptr);
    ~TDBSumListProducer() override;

    TComponent* Owner() const { return FOwner; }
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    bool ExternalRecalc() const { return FExternalRecalc; }
    void SetExternalRecalc(bool Value);
    bool VirtualRecords() const { return FVirtualRecords; }
    void SetVirtualRecords(bool Value);
    bool EventsHooked() const { return FEventsHooked; }
    bool RecalcInProgress() const { return FRecalcInProgress; }
    TDataSet* MasterDataSet() const { return FMasterDataSet; }
    TDBSumCollection* SumCollection() const { return FSumCollection.get(); }
    void Assign(const TPersistent* Source) override;

    void StartProducing(bool Recalc);
    void StopProducing(bool Clear);
    // While producing: when a handler assigned since displaced one of the producer's hooks (the
    // event no longer reaches it), hooks every event again on top (the displacing handlers run
    // after the producer's work, as the ones it replaced first do) and answers true; false when
    // every event still reaches the producer's hook, directly or through other producers' hooks.
    bool TakeBackDataSetEvents();
    // After the owner was read from its form.
    void LoadedFromForm();
    void RecalcIfReady();
    TDBSum* FindSum(TGroupOperation Operation, const String& FieldName) const {
        return FSumCollection->FindSum(Operation, FieldName);
    }
    // The item's value as if the record being edited or inserted were posted now; the item's
    // Result when no record is being changed. None beyond Currency's range.
    std::optional<Currency> ShownAmount(const TDBSum* Sum) const;

    // Record-position service: the data set's own numbering (the platform's data sets number
    // their records, so no bookmark list is needed).
    virtual int SumListRecNo() const;
    virtual void SetSumListRecNo(int Value);
    virtual bool SumListIsSequenced() const;
    virtual int SumListRecordCount() const;

    virtual void ZeroSumValues();
    virtual void RecalcAll();
    virtual void HookDataSetEvents();
    virtual void UnhookDataSetEvents();

    TNotifyEvent OnAfterRecalcAll;
    TNotifyEvent OnRecalcAll;
    TNotifyEvent SumListChanged;

protected:
    virtual void HandleAfterCancel(TDataSet* DataSet);
    virtual void HandleAfterClose(TDataSet* DataSet);
    virtual void HandleAfterEdit(TDataSet* DataSet);
    virtual void HandleAfterInsert(TDataSet* DataSet);
    virtual void HandleAfterOpen(TDataSet* DataSet);
    virtual void HandleAfterPost(TDataSet* DataSet);
    virtual void HandleAfterScroll(TDataSet* DataSet);
    virtual void HandleBeforeDelete(TDataSet* DataSet);
    virtual void HandleMasterAfterScroll(TDataSet* DataSet);
    bool OwnerLoading() const;
    void DoSumListChanged();

private:
    class TDataSetWatch;
    struct THook;
    void DataSetFreed(const TComponent* DataSet);
    // Puts a hook of the current hooking into the event, keeping what it held as the handler the
    // hook passes the call to (before the producer's work when DisplacedFirst).
    void Install(TDataSetNotifyEvent& Event, void (TDBSumListProducer::*Handle)(TDataSet*), bool DisplacedFirst);
    // Whether the event calls this producer's hook of the current hooking: it holds it, or hooks of
    // other producers that pass the call on to it.
    bool Holds(const TDataSetNotifyEvent& Event) const;
    // Whether the event holds the hook itself.
    bool OnTop(const TDataSetNotifyEvent& Event) const;
    // The event back to the handler its hook displaced, when it holds the hook itself.
    void Restore(TDataSetNotifyEvent& Event) const;
    // Ends the current hooking: its hooks, wherever they are left, only pass calls on.
    void EndHooking();

    TComponent* FOwner;
    bool FVirtualRecords = false;
    bool FRecalcInProgress = false;
    bool FActive = true;
    TDataSet* FDataSet = nullptr;
    bool FEventsHooked = false;
    bool FExternalRecalc = false;
    String FLastFilter;
    bool FLastFiltered = false;
    TDataSet* FMasterDataSet = nullptr;
    const meta::TPropInfo* FMasterPropInfo = nullptr;
    std::unique_ptr<TDBSumCollection> FSumCollection;
    // Tells the producer when its data set or the master goes, so it never reaches a freed one.
    std::unique_ptr<TDataSetWatch> FWatch;
    bool FPendingInsert = false;
    // True while the hooks of the current hooking work; a new one is made at every hooking and
    // set false when it ends, so hooks of an earlier one left in a chain only pass calls on.
    std::shared_ptr<bool> FHooking;
};
