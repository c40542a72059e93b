/*
 * Builds and queries the runtime descriptions of classes, their published properties and their
 * enumerations. A class description starts with a copy of its parent's property list, then runs
 * its declare function, which adds or replaces entries through AddProperty; the parent therefore
 * has to be complete first. Lookups go through that flattened list, while each description owns
 * just the properties it declared itself. Enumeration descriptions translate between names and
 * numbers, for single values and for sets held as 64 bits. Factories stored with a class create
 * its instances, and TObject::InheritsFrom answers from the same parent chain.
 */
#include "classes/Meta.h"

#include "classes/Collection.h"
#include "classes/Component.h"
#include "classes/MetaBuilder.h"
#include "rtl/StrUtils.h"

namespace meta {

String KindName(TPropKind kind) {
    switch (kind) {
    case TPropKind::Integer:
        return "Integer";
    case TPropKind::Char:
        return "Char";
    case TPropKind::Enumeration:
        return "Enumeration";
    case TPropKind::Set:
        return "Set";
    case TPropKind::Float:
        return "Float";
    case TPropKind::String:
        return "String";
    case TPropKind::WideString:
        return "WideString";
    case TPropKind::Boolean:
        return "Boolean";
    case TPropKind::Object:
        return "Object";
    case TPropKind::Component:
        return "Component";
    case TPropKind::Strings:
        return "Strings";
    case TPropKind::Method:
        return "Method";
    case TPropKind::Variant:
        return "Variant";
    case TPropKind::Int64:
        return "Int64";
    }
    // Reached when kind holds a number outside the enumerators above.
    return "Unknown";
}

// ---- Enumerations and sets ---------------------------------------------------------------------

TEnumInfo::TEnumInfo(String typeName, std::vector<TValue> values)
    : FTypeName(std::move(typeName)), FValues(std::move(values)) {}

// Takes the names as one piece of text and the numbers separately, matching them by position:
// "E::A, E::B" with {1, 4} gives A = 1 and B = 4.
TEnumInfo::TEnumInfo(String typeName, const char* spelledNames, std::vector<Int64> values)
    : FTypeName(std::move(typeName)) {
    // "A, B, C" or "E::A, E::B": split at commas, trim, drop qualifications.
    std::vector<String> names;
    String current;
    for (const char* p = spelledNames;; ++p) {
        // The terminating zero is handled like a comma so that the last name is stored too; the
        // loop ends only after that.
        if (*p == ',' || *p == '\0') {
            String name = Trim(current);
            auto colon = name.rfind("::");
            // The last "::" counts, so "N::E::A" is also reduced to "A".
            if (colon != String::npos) name = name.substr(colon + 2);
            names.push_back(name);
            current.clear();
            if (*p == '\0') break;
        } else {
            current += *p;
        }
    }
    // Stops at the shorter of the two lists; a name or number without a partner is dropped.
    for (size_t i = 0; i < values.size() && i < names.size(); ++i)
        FValues.push_back({names[i], values[i]});
}

// When several names share a number, the one declared first is returned. An unknown number gives
// an empty string, not an error.
String TEnumInfo::NameOf(Int64 value) const {
    for (const auto& v : FValues)
        if (v.Value == value) return v.Name;
    return String();
}

// No value is reported as nullopt, because 0 and negative numbers are valid results.
std::optional<Int64> TEnumInfo::ValueOf(const String& name) const {
    for (const auto& v : FValues)
        if (SameText(v.Name, name)) return v.Value;
    return std::nullopt;
}

bool TEnumInfo::Contains(Int64 value) const {
    for (const auto& v : FValues)
        if (v.Value == value) return true;
    return false;
}

// Built on the first call and shared afterwards, so its address can be kept.
const TEnumInfo& BooleanEnumInfo() {
    static const TEnumInfo info("Boolean", {{"False", 0}, {"True", 1}});
    return info;
}

// Names come out in declaration order: with A = 0, B = 1 and C = 2, bits 5 give "[A,C]". Bits
// without a name are left out silently.
String SetToString(const TEnumInfo& info, UInt64 bits, bool brackets) {
    String result;
    for (const auto& v : info.Values()) {
        // The range test has to come before the shift, since shifting a 64-bit number by a
        // negative count or by more than 63 is undefined.
        if (v.Value < 0 || v.Value > 63 || (bits & (UInt64(1) << v.Value)) == 0) continue;
        if (!result.empty()) result += ',';
        result += v.Name;
    }
    return brackets ? "[" + result + "]" : result;
}

// The reverse of SetToString, with brackets and spaces optional: "[A, C]" with A = 0 and C = 2
// gives 1 + 4 = 5. Empty elements are ignored, so "" and "[]" both give 0, while an unknown name
// raises EPropertyConvertError.
UInt64 StringToSet(const TEnumInfo& info, const String& text) {
    String s = Trim(text);
    if (!s.empty() && s.front() == '[') s.erase(0, 1);
    if (!s.empty() && s.back() == ']') s.pop_back();
    UInt64 bits = 0;
    size_t start = 0;
    // With <= an empty text or a trailing comma runs one more round on an empty name, which does
    // nothing. The loop still ends, because the last round sets start to size + 1.
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == String::npos) comma = s.size();
        String name = Trim(s.substr(start, comma - start));
        if (!name.empty()) {
            auto value = info.ValueOf(name);
            if (!value || *value < 0 || *value > 63)
                throw EPropertyConvertError("Invalid property element: " + name);
            bits |= UInt64(1) << *value;
        }
        start = comma + 1;
    }
    return bits;
}

// ---- Properties --------------------------------------------------------------------------------

bool TPropInfo::IsWritable() const {
    // Each kind keeps its setter in its own field, so the one to test depends on Kind. The default
    // covers the kinds set as numbers, Int64 among them; a new kind with another setter needs its
    // own case.
    switch (Kind) {
    case TPropKind::Float:
        return static_cast<bool>(SetFloat);
    case TPropKind::String:
        return static_cast<bool>(SetStr);
    case TPropKind::WideString:
        return static_cast<bool>(SetWideStr);
    case TPropKind::Object:
    case TPropKind::Component:
    case TPropKind::Strings:
        return static_cast<bool>(SetObject);
    case TPropKind::Variant:
        return static_cast<bool>(SetVariant);
    case TPropKind::Method:
        return static_cast<bool>(SetMethod);
    default:
        return static_cast<bool>(SetOrd);
    }
}

namespace detail {
void InvalidPropertyValue() {
    throw EPropertyConvertError("Invalid property value");
}

// Ordinal kinds and Int64 can have a default; for others this raises before the property is
// changed.
void SetDefault(TPropInfo& p, Int64 value) {
    if (!IsOrdinalKind(p.Kind) && p.Kind != TPropKind::Int64)
        throw EPropertyError("Property " + p.Name + " cannot have a default value");
    p.HasDefault = true;
    p.Default = value;
}

TPropInfo& AddProperty(TClassInfo& info, const String& name, TPropKind kind, const String& typeName,
                       const TEnumInfo* enumInfo, bool (*accepts)(const TObject&)) {
    auto p = std::make_unique<TPropInfo>();
    p->Name = name;
    p->Kind = kind;
    p->TypeName = typeName;
    p->EnumInfo = enumInfo;
    p->Accepts = accepts;
    // Ownership moves into info here, so the property is used through the returned reference from
    // now on.
    TPropInfo& added = info.AddProperty(std::move(p));
    // For a property published again this names the republishing class; the base class keeps its
    // own entry with its own declarer.
    added.Declarer = &info;
    return added;
}

template <class Sig> std::function<Sig> WrapAccessor(const TAccessorCall<Sig>& call) {
    return call;
}
// The template body is defined in this source file, so other files can link only against the
// signatures instantiated here. An accessor with a new signature needs a line of its own.
template std::function<Int64(TObject&)> WrapAccessor(const TAccessorCall<Int64(TObject&)>&);
template std::function<void(TObject&, Int64)> WrapAccessor(const TAccessorCall<void(TObject&, Int64)>&);
template std::function<Extended(TObject&)> WrapAccessor(const TAccessorCall<Extended(TObject&)>&);
template std::function<void(TObject&, Extended)> WrapAccessor(const TAccessorCall<void(TObject&, Extended)>&);
template std::function<String(TObject&)> WrapAccessor(const TAccessorCall<String(TObject&)>&);
template std::function<void(TObject&, const String&)> WrapAccessor(const TAccessorCall<void(TObject&, const String&)>&);
template std::function<WideString(TObject&)> WrapAccessor(const TAccessorCall<WideString(TObject&)>&);
template std::function<void(TObject&, const WideString&)>
WrapAccessor(const TAccessorCall<void(TObject&, const WideString&)>&);
template std::function<Variant(TObject&)> WrapAccessor(const TAccessorCall<Variant(TObject&)>&);
template std::function<void(TObject&, const Variant&)> WrapAccessor(const TAccessorCall<void(TObject&, const Variant&)>&);
template std::function<TMethodValue(TObject&)> WrapAccessor(const TAccessorCall<TMethodValue(TObject&)>&);
template std::function<bool(TObject&)> WrapAccessor(const TAccessorCall<bool(TObject&)>&);
template std::function<void(TObject&, const TMethodValue&)>
WrapAccessor(const TAccessorCall<void(TObject&, const TMethodValue&)>&);
template std::function<TObject*(TObject&)> WrapAccessor(const TAccessorCall<TObject*(TObject&)>&);
template std::function<void(TObject&, TObject*)> WrapAccessor(const TAccessorCall<void(TObject&, TObject*)>&);

void RemoveDefault(TPropInfo& p) {
    p.HasDefault = false;
    p.Default = 0;
}

// Clears a function set earlier, so that the constant is the only answer left.
void SetStored(TPropInfo& p, bool stored) {
    p.StoredConst = stored;
    p.StoredFunc = nullptr;
}
} // namespace detail

// ---- Classes -----------------------------------------------------------------------------------

TClassInfo::TClassInfo(const char* name, const TClassInfo* parent, TFactory factory, TDeclare declare)
    : FName(name), FParent(parent), FFactory(factory) {
    // The copy must come before declare, so that a redeclared property finds the inherited entry
    // and takes its place. The pointers lead into properties the ancestors own, so the parent must
    // outlive this object; properties added to it later do not show up here.
    if (FParent) FAll = FParent->FAll;
    if (declare) declare(*this);
}

// Compares addresses, so each class needs exactly one description. A class counts as inheriting
// from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &other) return true;
    return false;
}

bool TClassInfo::InheritsFrom(const String& className) const {
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (SameText(c->FName, className)) return true;
    return false;
}

const TPropInfo* TClassInfo::FindProperty(const String& name) const {
    // Handled apart because the search below looks at the first letter, which an empty name does
    // not have.
    if (name.empty()) {
        for (const TPropInfo* p : FAll)
            if (p->Name.empty()) return p;
        return nullptr;
    }
    // Length and first letter first: most names of a class differ there already.
    const char first = UpCase(name[0]);
    // The equal length also ensures that p->Name has a first letter to compare.
    for (const TPropInfo* p : FAll)
        if (p->Name.size() == name.size() && UpCase(p->Name[0]) == first && SameText(p->Name, name)) return p;
    return nullptr;
}

// Inherited events come first, since the list begins with the parent's entries.
std::vector<String> TClassInfo::EventNames() const {
    std::vector<String> names;
    for (const TPropInfo* p : FAll)
        if (p->Kind == TPropKind::Method) names.push_back(p->Name);
    return names;
}

// Keeps each name once in FAll. If the parent lists A, B, C and this class publishes B again, its
// list becomes A, its own B, C, while the parent's list stays as it was.
TPropInfo& TClassInfo::AddProperty(std::unique_ptr<TPropInfo> prop) {
    // Taken before prop is moved from; the property itself stays at the same address, so the
    // reference remains valid.
    TPropInfo& added = *prop;
    for (auto& own : FOwn)
        if (SameText(own->Name, prop->Name)) {
            // Declared twice by this class: the later declaration wins, in the same place.
            for (auto& entry : FAll)
                if (entry == own.get()) entry = &added;
            // Destroys the earlier declaration, so FAll has to be redirected first or it would
            // keep a dangling pointer.
            own = std::move(prop);
            return added;
        }
    FOwn.push_back(std::move(prop));
    for (auto& entry : FAll)
        if (SameText(entry->Name, added.Name)) {
            entry = &added; // a base class's property published again keeps its place
            return added;
        }
    FAll.push_back(&added);
    return added;
}

// The instance belongs to the caller, so components are created without an owner and items without
// a collection. A class without a factory raises EPropertyError.
std::unique_ptr<TObject> TClassInfo::CreateInstance() const {
    switch (FFactory.Kind) {
    case TCreateKind::Plain:
        return std::unique_ptr<TObject>(FFactory.CreatePlain());
    case TCreateKind::Component:
        return std::unique_ptr<TObject>(FFactory.CreateComponent(nullptr));
    case TCreateKind::CollectionItem:
        return std::unique_ptr<TObject>(FFactory.CreateItem(nullptr));
    case TCreateKind::None:
        break;
    }
    throw EPropertyError("Cannot create an instance of " + FName);
}

// Returns a raw pointer, unlike CreateInstance, and refuses classes whose factory makes something
// else.
TComponent* TClassInfo::CreateComponent(TComponent* owner) const {
    if (FFactory.Kind != TCreateKind::Component) throw EPropertyError(FName + " is not a component class");
    return FFactory.CreateComponent(owner);
}

TCollectionItem* TClassInfo::CreateItem(TCollection* collection) const {
    if (FFactory.Kind != TCreateKind::CollectionItem)
        throw EPropertyError(FName + " is not a collection item class");
    return FFactory.CreateItem(collection);
}

// Has neither parent nor declare function, so its property list is empty.
const TClassInfo& TObjectClassInfo() {
    static const TClassInfo info("TObject", nullptr, TFactory{}, nullptr);
    return info;
}

// Objects without a description of their own are treated as plain TObject, so callers need no null
// check.
const TClassInfo& ClassInfoOf(const TObject& obj) {
    const TClassInfo* info = obj.ClassInfo();
    return info ? *info : TObjectClassInfo();
}

} // namespace meta

bool TObject::InheritsFrom(const String& className) const {
    if (const meta::TClassInfo* info = ClassInfo()) return info->InheritsFrom(className);
    // Without a description there is no parent chain to follow, so just the object's own class
    // name and the root name match; classes in between are not recognized.
    return SameText(ClassName(), className) || SameText(className, "TObject");
}
