// The five plug-in registries.
#include "report/vrDsgnIntf.h"

#include "classes/ClassRegistry.h"
#include "classes/MetaBuilder.h"
#include "report/vrClass.h"
#include "rtl/StrUtils.h"

#include <memory>

// Keeps five process-wide lists in which report classes, component editors, property editors,
// export filters and wizards are entered and later looked up. Callers reach a list through its
// accessor, which builds it on first use, then add entries to it. Component and property editors
// are chosen by searching their lists by class, type or name, so the order of registration can
// decide which entry wins. Entries hold plain pointers to class records, editor classes, bitmaps
// and filters, and these must outlive the entries. FreeRegistries drops the lists, and a later
// accessor call starts with an empty one.
ORV_META_IMPL(TvrObjectItem)
void TvrObjectItem::DeclareMeta(meta::Class<TvrObjectItem>&) {}
ORV_META_IMPL(TvrObjectCollection)
void TvrObjectCollection::DeclareMeta(meta::Class<TvrObjectCollection>&) {}

// The item class given here is what lets RegisterObject cast the result of Add to TvrObjectItem;
// the other collections rely on the same pairing.
TvrObjectCollection::TvrObjectCollection() : TCollection(TvrObjectItem::StaticClassInfo()) {}

void TvrObjectCollection::RegisterObject(const meta::TClassInfo* ClassRef, TBitmap* ButtonBitmap,
                                         const String& ButtonHint, const String& CategoryName, Word GroupIndex,
                                         Integer ButtonImageIndex, Byte CategoryFlags) {
    // The same class may appear under several group indexes, but only once in each. A null class
    // skips the loop, so categories are not checked for duplicates.
    for (int i = 0; ClassRef && i < Count(); ++i)
        if (Items(i)->ClassRef == ClassRef && Items(i)->GroupIndex == GroupIndex) return;
    if (ClassRef) RegisterClass(*ClassRef);
    auto* item = static_cast<TvrObjectItem*>(Add());
    item->ClassRef = ClassRef;
    item->ButtonBitmap = ButtonBitmap;
    item->ButtonImageIndex = ButtonImageIndex;
    item->ButtonHint = ButtonHint;
    item->CategoryName = CategoryName;
    item->GroupIndex = GroupIndex;
    item->CategoryFlags = CategoryFlags;
    // Zero flags ask for a category derived from the class; a nonzero value such as vrcfDotMatrix
    // stays as passed. The data set test comes first, so a class that also matches a dialog test
    // still gets vrcfDataSets. TvrDialogControl is matched by its name, so renaming that class
    // means changing the string too.
    if (ClassRef && CategoryFlags == 0) {
        if (ClassRef->InheritsFrom(TvrDataSet::StaticClassInfo()) ||
            ClassRef->InheritsFrom(TvrCustomDatabase::StaticClassInfo()))
            item->CategoryFlags = vrcfDataSets;
        else if (ClassRef->InheritsFrom("TvrDialogControl") ||
                 ClassRef->InheritsFrom(TvrDialogComponent::StaticClassInfo()))
            item->CategoryFlags = vrcfDialogControls;
        else
            item->CategoryFlags = vrcfReportObjects;
    }
}

void TvrObjectCollection::RegisterCategory(const String& CategoryName, TBitmap* ButtonBitmap,
                                           const String& ButtonHint, Integer ButtonImageIndex) {
    // A category is an entry with no class. Its flags stay 0, because they are derived only when a
    // class is given.
    RegisterObject(nullptr, ButtonBitmap, ButtonHint, CategoryName, 0, ButtonImageIndex, 0);
}

void TvrObjectCollection::Unregister(const meta::TClassInfo* ClassRef) {
    // Runs backwards because a deletion shifts the entries after it. It removes the class from
    // every group; nullptr matches the category entries.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->ClassRef == ClassRef) Delete(i);
}

// --- component editors ----------------------------------------------------------------------------

ORV_META_IMPL(TvrComponentEditorItem)
void TvrComponentEditorItem::DeclareMeta(meta::Class<TvrComponentEditorItem>&) {}
ORV_META_IMPL(TvrComponentEditorCollection)
void TvrComponentEditorCollection::DeclareMeta(meta::Class<TvrComponentEditorCollection>&) {}

TvrComponentEditorCollection::TvrComponentEditorCollection()
    : TCollection(TvrComponentEditorItem::StaticClassInfo()) {}

// Adds without a duplicate check. For two entries of the same exact class, FindEditorClass returns
// the earlier one.
void TvrComponentEditorCollection::Register(const meta::TClassInfo* ComponentClass,
                                            const TvrComponentEditorClass* EditorClass) {
    auto* item = static_cast<TvrComponentEditorItem*>(Add());
    item->ComponentClass = ComponentClass;
    item->EditorClass = EditorClass;
}

const TvrComponentEditorClass* TvrComponentEditorCollection::FindEditorClass(const TvrComponent* Component) const {
    if (!Component) return nullptr;
    const meta::TClassInfo& cls = meta::ClassInfoOf(*Component);
    const TvrComponentEditorClass* found = nullptr;
    for (int i = 0; i < Count(); ++i) {
        const TvrComponentEditorItem* item = Items(i);
        if (!item->ComponentClass) continue;
        if (item->ComponentClass == &cls) return item->EditorClass;
        // No return here, since an exact entry may still follow. Among ancestor entries the last
        // registered wins, not the nearest: with a parent's entry at 0 and a grandparent's at 1,
        // the result is entry 1.
        if (cls.InheritsFrom(*item->ComponentClass)) found = item->EditorClass;
    }
    return found;
}

std::unique_ptr<TObject> TvrComponentEditorCollection::MakeComponentEditor(TvrComponent* Component,
                                                                           TObject* Designer, TObject* Menu) const {
    // A null component also ends up here as a null editor class. The caller owns the editor that
    // is made.
    const TvrComponentEditorClass* editor = FindEditorClass(Component);
    if (!editor || !editor->Create) return nullptr;
    return editor->Create(Component, Designer, Menu);
}

// --- property editors -----------------------------------------------------------------------------

ORV_META_IMPL(TvrPropertyEditorItem)
void TvrPropertyEditorItem::DeclareMeta(meta::Class<TvrPropertyEditorItem>&) {}
ORV_META_IMPL(TvrPropertyEditorCollection)
void TvrPropertyEditorCollection::DeclareMeta(meta::Class<TvrPropertyEditorCollection>&) {}

TvrPropertyEditorCollection::TvrPropertyEditorCollection()
    : TCollection(TvrPropertyEditorItem::StaticClassInfo()) {}

// Any mix of criteria is stored as given; GetEditorIndex gives them their meaning. A null
// EditorClass marks the property as hidden.
void TvrPropertyEditorCollection::Register(const String& PropertyType, const meta::TClassInfo* ComponentClass,
                                           const String& PropertyName, const TvrPropertyEditorClass* EditorClass) {
    auto* item = static_cast<TvrPropertyEditorItem*>(Add());
    item->PropertyType = PropertyType;
    item->ComponentClass = ComponentClass;
    item->PropertyName = PropertyName;
    item->EditorClass = EditorClass;
}

void TvrPropertyEditorCollection::RegisterEventEditor(const TvrPropertyEditorClass* EditorClass) {
    Register(String(), nullptr, String(), EditorClass);
    // The position is remembered, not the entry, so deleting an earlier entry would make it point
    // at the wrong one. A second call moves the index to the newer entry.
    EventEditorIndex = Count() - 1;
}

Integer TvrPropertyEditorCollection::GetEditorIndex(const String& PropertyType, const TObject* Instance,
                                                    const String& PropertyName) const {
    const String lower = LowerCase(PropertyType);
    const size_t ev = lower.find("event");
    // Event types are recognised by name alone, before any entry is read. "TvrPrintEvent" has 13
    // characters with "event" at 8, and 8 + 5 = 13, so it matches. The result is -1 while no event
    // editor is registered.
    if (StartsStr("tvr", lower) && ev != String::npos && ev + 5 == lower.size()) return EventEditorIndex;
    Integer typeOnly = -1;
    // Scanning from the end lets a later registration override an earlier one when the property
    // name matches. An entry for the type alone is only a fallback, so the scan goes on; with such
    // entries at 2 and 7 the result is 2.
    for (int i = Count() - 1; i >= 0; --i) {
        const TvrPropertyEditorItem* item = Items(i);
        if (static_cast<Integer>(i) == EventEditorIndex) continue;
        // Entries without a class need an exact, case-sensitive type match, while property names
        // ignore case. Entries with a class do not look at the type at all.
        if (!item->ComponentClass) {
            if (item->PropertyType.empty() || item->PropertyType != PropertyType) continue;
            if (item->PropertyName.empty())
                typeOnly = i;
            else if (SameText(item->PropertyName, PropertyName))
                return i;
        } else if (Instance && SameText(item->PropertyName, PropertyName) &&
                   meta::ClassInfoOf(*Instance).InheritsFrom(*item->ComponentClass)) {
            // The name first: it rules out most entries without walking the class chain.
            return i;
        }
    }
    return typeOnly;
}

void TvrPropertyEditorCollection::HideProperties(const meta::TClassInfo* ClassRef, const String& Names) {
    size_t start = 0;
    // The comparison includes the end of the string, where substr still gives an empty piece.
    // "A;B" yields pieces at 0 and 2, then start becomes 4 and the loop ends; empty pieces, as
    // after a trailing ";", are dropped below.
    while (start <= Names.size()) {
        size_t end = Names.find(';', start);
        if (end == String::npos) end = Names.size();
        const String name = Trim(Names.substr(start, end - start));
        // GetEditorIndex finds this entry by class and name and returns its index, not -1; the
        // null editor class there is what tells a caller the property is hidden.
        if (!name.empty()) Register(String(), ClassRef, name, nullptr);
        start = end + 1;
    }
}

// --- export filters and wizards ---------------------------------------------------------------------

ORV_META_IMPL(TvrExportFilterItem)
void TvrExportFilterItem::DeclareMeta(meta::Class<TvrExportFilterItem>&) {}
ORV_META_IMPL(TvrExportFilterCollection)
void TvrExportFilterCollection::DeclareMeta(meta::Class<TvrExportFilterCollection>&) {}

TvrExportFilterCollection::TvrExportFilterCollection() : TCollection(TvrExportFilterItem::StaticClassInfo()) {}

// Null and already listed filters are ignored. The list does not own the filter, so it must be
// unregistered before it is destroyed.
void TvrExportFilterCollection::Register(TvrCustomExportFilter* Filter) {
    if (!Filter) return;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Filter == Filter) return;
    static_cast<TvrExportFilterItem*>(Add())->Filter = Filter;
}

void TvrExportFilterCollection::Unregister(TvrCustomExportFilter* Filter) {
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->Filter == Filter) Delete(i);
}

ORV_META_IMPL(TvrWizardItem)
void TvrWizardItem::DeclareMeta(meta::Class<TvrWizardItem>&) {}
ORV_META_IMPL(TvrWizardCollection)
void TvrWizardCollection::DeclareMeta(meta::Class<TvrWizardCollection>&) {}

TvrWizardCollection::TvrWizardCollection() : TCollection(TvrWizardItem::StaticClassInfo()) {}

// One entry per class: a repeated call leaves the first entry and its image index unchanged.
void TvrWizardCollection::Register(const meta::TClassInfo* ClassRef, Integer ButtonImageIndex) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ClassRef == ClassRef) return;
    auto* item = static_cast<TvrWizardItem*>(Add());
    item->ClassRef = ClassRef;
    item->ButtonImageIndex = ButtonImageIndex;
}

void TvrWizardCollection::Unregister(const meta::TClassInfo* ClassRef) {
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->ClassRef == ClassRef) Delete(i);
}

// --- accessors ------------------------------------------------------------------------------------

namespace {
struct TRegistries {
    std::unique_ptr<TvrObjectCollection> Objects;
    std::unique_ptr<TvrComponentEditorCollection> ComponentEditors;
    std::unique_ptr<TvrPropertyEditorCollection> PropertyEditors;
    std::unique_ptr<TvrExportFilterCollection> ExportFilters;
    std::unique_ptr<TvrWizardCollection> Wizards;
};
// The static local is built on the first call, so registration also works from the static
// initialisers of other source files, whatever their order.
TRegistries& Registries() {
    static TRegistries r;
    return r;
}
// Tests the pointer on each call, which is why a registry comes back, empty, after FreeRegistries
// has reset it.
template <class T> T* Lazy(std::unique_ptr<T>& p) {
    if (!p) p = std::make_unique<T>();
    return p.get();
}
} // namespace

// The returned pointer remains owned by the registry holder: callers must not delete it or keep it
// past FreeRegistries.
TvrObjectCollection* ReportObjectRegistry() {
    return Lazy(Registries().Objects);
}
TvrComponentEditorCollection* ComponentEditorRegistry() {
    return Lazy(Registries().ComponentEditors);
}
TvrPropertyEditorCollection* PropertyEditorRegistry() {
    return Lazy(Registries().PropertyEditors);
}
TvrExportFilterCollection* ExportFilterRegistry() {
    return Lazy(Registries().ExportFilters);
}
TvrWizardCollection* WizardRegistry() {
    return Lazy(Registries().Wizards);
}

// The holder itself stays and only its pointers become null, so calling this twice does no harm.
// Registrations are lost, including EventEditorIndex, which is -1 again in the next property
// editor list.
void FreeRegistries() {
    TRegistries& r = Registries();
    r.Objects.reset();
    r.ComponentEditors.reset();
    r.PropertyEditors.reset();
    r.ExportFilters.reset();
    r.Wizards.reset();
}
