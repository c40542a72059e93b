/*
 * Reads, writes and tests an object's published properties through the accessor functions kept in
 * their property records. A call by name first goes through Resolve, which follows the dotted path
 * to a record and the object holding it; the kind in that record then decides which accessor runs.
 * Outside the path walk, Target checks that the object fits the record before an accessor is
 * called on it. Wrong kinds and missing setters are reported by exceptions. The default test
 * recurses into sub-objects, with a depth limit in place of any memory of the objects already
 * visited.
 */
#include "classes/MetaProps.h"

#include "classes/ObjectHandles.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <limits>

using meta::TPropInfo;
using meta::TPropKind;

namespace {

// Also raised for a nil object and for one of a class the record does not belong to, so the
// message does not only mean a misspelt name.
[[noreturn]] void UnknownProperty(const String& name) {
    throw EPropertyError("Property " + name + " does not exist");
}

// Being noreturn lets value-returning functions such as GetPropValue and GetStrProp end on this
// call without a return statement after it.
[[noreturn]] void InvalidType(const TPropInfo& prop) {
    throw EPropertyError("Invalid property type: " + prop.TypeName);
}

[[noreturn]] void ReadOnly(const TPropInfo& prop) {
    throw EPropertyError("Property " + prop.Name + " is read-only");
}

// The object the accessors of prop may be called on.
TObject& Target(const TObject* obj, const TPropInfo& prop) {
    // Nil is turned away here, before the object is dereferenced. Further down, a record without
    // an Accepts test takes any object, and one with the test calls it only when there is no
    // Declarer or the object's class record does not descend from it.
    if (!obj) UnknownProperty(prop.Name);
    // The class records follow the classes' inheritance: an object whose record descends from the
    // declaring class's is of that class, known without asking the type system (which costs far
    // more, and properties are read by the thousand when a layout is saved).
    if (prop.Accepts && !(prop.Declarer && meta::ClassInfoOf(*obj).InheritsFrom(*prop.Declarer)) && !prop.Accepts(*obj))
        UnknownProperty(prop.Name);
    // One non-const reference serves getters and setters alike, so the constness of the reading
    // functions' argument is dropped here.
    return const_cast<TObject&>(*obj);
}

// A property named by a dotted path, with the object that holds it.
struct TResolvedProp {
    // For a plain name this is the object the caller passed; for a path it is the last sub-object
    // reached, the font in "Font.Style".
    TObject* Holder;
    // A reference to the class's own record, not a copy, so it stays valid only as long as that
    // record does.
    const TPropInfo& Prop;
};

// Resolves a name or a dotted path to the property and the object holding it. Both come back
// together, so that no caller hands on a holder that an argument of the same call fills in: the
// order in which a call's arguments are evaluated is the compiler's (GCC's from the right, clang's
// from the left), and read first the holder would still be nil.
TResolvedProp Resolve(const TObject* obj, const String& name) {
    TObject* holder = nullptr;
    const TPropInfo* prop = FindPropPath(obj, name, holder);
    // The message carries the whole path, not the part that failed. A nil sub-object on the way
    // ends here too, since FindPropPath gives nullptr for both.
    if (!prop) UnknownProperty(name);
    return {holder, *prop};
}

// Dates share the Float kind with ordinary numbers, so the declared type name is all that tells
// them apart. A date type declared under a fourth name would be handled as a plain number.
bool IsDateType(const TPropInfo& prop) {
    return SameText(prop.TypeName, "TDateTime") || SameText(prop.TypeName, "TDate") ||
           SameText(prop.TypeName, "TTime");
}

Int64 OrdOf(const TObject* obj, const TPropInfo& prop) {
    // Int64 is tested separately because it shares the GetOrd and SetOrd accessors with the
    // ordinal kinds. The kind is checked before Target, so a wrong kind is reported even when the
    // object is nil.
    if (!IsOrdinalKind(prop.Kind) && prop.Kind != TPropKind::Int64) InvalidType(prop);
    return prop.GetOrd(Target(obj, prop));
}

void SetOrd(TObject* obj, const TPropInfo& prop, Int64 value) {
    if (!IsOrdinalKind(prop.Kind) && prop.Kind != TPropKind::Int64) InvalidType(prop);
    if (!prop.SetOrd) ReadOnly(prop);
    prop.SetOrd(Target(obj, prop), value);
}

// Declared ahead because AllDefault and IsDefault call each other.
bool IsDefault(const TObject* obj, const TPropInfo& prop, int depth);

bool AllDefault(const TObject* obj, int depth) {
    // Sub-objects that refer back up the tree end the walk.
    if (depth > 16) return false;
    // Properties that are not stored are skipped without looking at their value, and the first
    // stored one away from its default ends the walk. Depth grows only here: the first sub-object
    // is walked at 0, one inside it at 1, and so on to 16. At 17 the answer is false, which passes
    // up through every level, so a cycle counts as not default.
    for (const TPropInfo* p : GetPropList(obj))
        if (IsStoredProp(obj, *p) && !IsDefault(obj, *p, depth + 1)) return false;
    // A sub-object with no stored properties also gets here and counts as default.
    return true;
}

bool IsDefault(const TObject* obj, const TPropInfo& prop, int depth) {
    TObject& o = Target(obj, prop);
    switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Char:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
        return prop.HasDefault && prop.GetOrd(o) == prop.Default;
    case TPropKind::Int64:
        // Differs from the ordinal kinds above when no default is declared: an Int64 holding 0 is
        // then at its default, an Integer holding 0 is not.
        return prop.GetOrd(o) == (prop.HasDefault ? prop.Default : 0);
    case TPropKind::Float:
        // HasDefault and Default are not consulted for floats.
        return prop.GetFloat(o) == 0;
    case TPropKind::String:
        return prop.GetStr(o).empty();
    case TPropKind::WideString:
        return prop.GetWideStr(o).empty();
    case TPropKind::Variant:
        return VarIsClear(prop.GetVariant(o));
    case TPropKind::Method:
        return !prop.MethodAssigned(o);
    // A component is only referred to, so its own properties are not examined, unlike those of an
    // Object kind below.
    case TPropKind::Component:
        return prop.GetObject(o) == nullptr;
    case TPropKind::Strings: {
        // The cast makes no check at run time; it relies on the Strings kind being given only to
        // properties that hold a TStrings.
        auto* list = static_cast<TStrings*>(prop.GetObject(o));
        return list == nullptr || list->Count() == 0;
    }
    case TPropKind::Object: {
        TObject* sub = prop.GetObject(o);
        // Depth is passed on unchanged because AllDefault adds the one for its properties.
        return sub == nullptr || AllDefault(sub, depth);
    }
    }
    return false;
}

} // namespace

// ---- Lists and lookup --------------------------------------------------------------------------

const TPropList& GetPropList(const TObject* obj) {
    // A reference must be returned even for nil, so the list of TObject's own class record stands
    // in.
    return obj ? meta::ClassInfoOf(*obj).Properties() : meta::TObjectClassInfo().Properties();
}

const TPropList& GetPropList(const meta::TClassInfo& cls) {
    return cls.Properties();
}

// Nil gives nullptr here, whereas GetPropList falls back to TObject's record. The name is looked
// up whole; dotted paths are split only by FindPropPath.
const TPropInfo* GetPropInfo(const TObject* obj, const String& name) {
    return obj ? meta::ClassInfoOf(*obj).FindProperty(name) : nullptr;
}

const TPropInfo* GetPropInfo(const meta::TClassInfo& cls, const String& name) {
    return cls.FindProperty(name);
}

bool IsPublishedProp(const TObject* obj, const String& name) {
    return GetPropInfo(obj, name) != nullptr;
}

const TPropInfo* FindPropPath(const TObject* obj, const String& path, TObject*& holder) {
    // Cleared first, so that holder is nil after every failed lookup and set only together with a
    // found property.
    holder = nullptr;
    TObject* current = const_cast<TObject*>(obj);
    size_t start = 0;
    // For "Font.Style" the first pass finds the dot at 4, looks up "Font", moves current to the
    // font and sets start to 5. The second pass finds no dot, so the rest, "Style", is looked up
    // on the font. A nil starting object or sub-object ends the loop.
    while (current) {
        size_t dot = path.find('.', start);
        const TPropInfo* prop =
            GetPropInfo(current, path.substr(start, dot == String::npos ? String::npos : dot - start));
        if (!prop) return nullptr;
        if (dot == String::npos) {
            holder = current;
            return prop;
        }
        // Only object kinds can be stepped into, and GetObject may be called only on those. A path
        // through, say, a string property therefore counts as not found rather than as a wrong
        // type.
        if (!IsObjectKind(prop->Kind)) return nullptr;
        // The next part is looked up in the class record of the object actually held, so it may
        // name a property that the declared type of this one lacks.
        current = prop->GetObject(*current);
        start = dot + 1;
    }
    return nullptr;
}

// ---- Variant access ----------------------------------------------------------------------------

Variant GetPropValue(const TObject* obj, const String& name, bool preferStrings) {
    // From here on holder must be used in place of obj: in "Font.Style" the record belongs to the
    // font's class, not to that of the object passed in.
    const auto [holder, prop] = Resolve(obj, name);
    return GetPropValue(holder, prop, preferStrings);
}

Variant GetPropValue(const TObject* obj, const TPropInfo& prop, bool preferStrings) {
    TObject& o = Target(obj, prop);
    switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Char: {
        Int64 v = prop.GetOrd(o);
        // Values that fit are given as Integer and the rest keep all 64 bits. With a 32-bit
        // Integer, 2147483647 becomes an Integer and 2147483648 stays an Int64; a plain cast would
        // change the latter.
        if (v >= std::numeric_limits<Integer>::min() && v <= std::numeric_limits<Integer>::max())
            return Variant(static_cast<Integer>(v));
        return Variant(v);
    }
    case TPropKind::Enumeration: {
        Int64 v = prop.GetOrd(o);
        if (preferStrings) return Variant(prop.EnumInfo->NameOf(v));
        return Variant(static_cast<Integer>(v));
    }
    case TPropKind::Set: {
        Int64 v = prop.GetOrd(o);
        if (preferStrings) return Variant(meta::SetToString(*prop.EnumInfo, static_cast<UInt64>(v)));
        return Variant(static_cast<Integer>(v));
    }
    case TPropKind::Boolean:
        return Variant(prop.GetOrd(o) != 0);
    case TPropKind::Int64:
        return Variant(prop.GetOrd(o));
    case TPropKind::Float: {
        Extended v = prop.GetFloat(o);
        // Dates, Currency and plain numbers all arrive as Float, so the two named cases must be
        // tested before the general conversion to double.
        if (IsDateType(prop)) return VarFromDateTime(static_cast<TDateTime>(v));
        if (SameText(prop.TypeName, "Currency"))
            return VarAsType(Variant(static_cast<double>(v)), varCurrency);
        return Variant(static_cast<double>(v));
    }
    case TPropKind::String:
        return Variant(prop.GetStr(o));
    case TPropKind::WideString:
        return Variant(prop.GetWideStr(o));
    case TPropKind::Variant:
        return prop.GetVariant(o);
    case TPropKind::Object:
    case TPropKind::Component:
    case TPropKind::Strings:
        return Variant(ObjectToHandle(prop.GetObject(o)));
    // An event has no Variant form, so it leaves the switch for InvalidType.
    case TPropKind::Method:
        break;
    }
    InvalidType(prop);
}

void SetPropValue(TObject* obj, const String& name, const Variant& value) {
    const auto [holder, prop] = Resolve(obj, name);
    SetPropValue(holder, prop, value);
}

void SetPropValue(TObject* obj, const TPropInfo& prop, const Variant& value) {
    TObject& o = Target(obj, prop);
    // Writability is settled once for all kinds before the value is converted, so a read-only
    // property is reported even if the value would not fit either.
    if (!prop.IsWritable()) {
        // An event without a setter gets the same error as a writable one, which raises
        // InvalidType at the end of the switch.
        if (prop.Kind == TPropKind::Method) InvalidType(prop);
        ReadOnly(prop);
    }
    switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
        prop.SetOrd(o, value.AsInt64());
        return;
    case TPropKind::Char:
        // Text and numbers mean different things here: the string "65" stores 54, the code of its
        // first character "6", while the number 65 stores the code of "A".
        if (VarIsStr(value)) {
            String s = value.AsString();
            // Going through unsigned char keeps codes above 127 positive: byte 233 would become
            // -23 where char is signed. Empty text stores 0.
            prop.SetOrd(o, s.empty() ? 0 : static_cast<unsigned char>(s[0]));
        } else {
            prop.SetOrd(o, value.AsInt64());
        }
        return;
    case TPropKind::Enumeration:
        if (VarIsStr(value)) {
            auto v = prop.EnumInfo->ValueOf(Trim(value.AsString()));
            // This tests whether a value was found, not the value itself, so an element with
            // ordinal 0 is accepted.
            if (!v) throw EPropertyConvertError("Invalid property element: " + value.AsString());
            prop.SetOrd(o, *v);
        } else {
            prop.SetOrd(o, value.AsInt64());
        }
        return;
    case TPropKind::Set:
        if (VarIsStr(value))
            prop.SetOrd(o, static_cast<Int64>(meta::StringToSet(*prop.EnumInfo, value.AsString())));
        else
            prop.SetOrd(o, value.AsInt64());
        return;
    case TPropKind::Boolean:
        prop.SetOrd(o, value.AsBoolean() ? 1 : 0);
        return;
    case TPropKind::Float:
        // Date properties ask the Variant for a date, so that its content is converted by the date
        // rules and not as a plain number.
        prop.SetFloat(o, IsDateType(prop) ? value.AsDateTime() : value.AsDouble());
        return;
    case TPropKind::String:
        prop.SetStr(o, value.AsString());
        return;
    case TPropKind::WideString:
        prop.SetWideStr(o, value.AsWideString());
        return;
    case TPropKind::Variant:
        prop.SetVariant(o, value);
        return;
    case TPropKind::Object:
    case TPropKind::Component:
    case TPropKind::Strings:
        // Empty and Null are caught before AsInteger is called on them; other values are taken as
        // handles and looked up.
        prop.SetObject(o,
                       VarIsEmpty(value) || VarIsNull(value) ? nullptr : HandleToObject(value.AsInteger()));
        return;
    case TPropKind::Method:
        break;
    }
    InvalidType(prop);
}

// ---- Typed access ------------------------------------------------------------------------------

String GetStrProp(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    return GetStrProp(holder, prop);
}

// Either string kind can be read: wide text comes back as UTF-8. GetWideStrProp converts the other
// way.
String GetStrProp(const TObject* obj, const TPropInfo& prop) {
    TObject& o = Target(obj, prop);
    if (prop.Kind == TPropKind::String) return prop.GetStr(o);
    if (prop.Kind == TPropKind::WideString) return WideToUtf8(prop.GetWideStr(o));
    InvalidType(prop);
}

void SetStrProp(TObject* obj, const String& name, const String& value) {
    const auto [holder, prop] = Resolve(obj, name);
    SetStrProp(holder, prop, value);
}

// The setter is tested inside each branch because the two string kinds use different ones. Text
// for a wide property is taken to be UTF-8.
void SetStrProp(TObject* obj, const TPropInfo& prop, const String& value) {
    TObject& o = Target(obj, prop);
    if (prop.Kind == TPropKind::String) {
        if (!prop.SetStr) ReadOnly(prop);
        prop.SetStr(o, value);
    } else if (prop.Kind == TPropKind::WideString) {
        if (!prop.SetWideStr) ReadOnly(prop);
        prop.SetWideStr(o, Utf8ToWide(value));
    } else {
        InvalidType(prop);
    }
}

WideString GetWideStrProp(const TObject* obj, const TPropInfo& prop) {
    TObject& o = Target(obj, prop);
    if (prop.Kind == TPropKind::WideString) return prop.GetWideStr(o);
    if (prop.Kind == TPropKind::String) return Utf8ToWide(prop.GetStr(o));
    InvalidType(prop);
}

// Mirror of SetStrProp: a WideString property takes the value as it is, a String property its
// UTF-8 form.
void SetWideStrProp(TObject* obj, const TPropInfo& prop, const WideString& value) {
    TObject& o = Target(obj, prop);
    if (prop.Kind == TPropKind::WideString) {
        if (!prop.SetWideStr) ReadOnly(prop);
        prop.SetWideStr(o, value);
    } else if (prop.Kind == TPropKind::String) {
        if (!prop.SetStr) ReadOnly(prop);
        prop.SetStr(o, WideToUtf8(value));
    } else {
        InvalidType(prop);
    }
}

Int64 GetOrdProp(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    return OrdOf(holder, prop);
}

Int64 GetOrdProp(const TObject* obj, const TPropInfo& prop) {
    return OrdOf(obj, prop);
}

void SetOrdProp(TObject* obj, const String& name, Int64 value) {
    const auto [holder, prop] = Resolve(obj, name);
    SetOrd(holder, prop, value);
}

void SetOrdProp(TObject* obj, const TPropInfo& prop, Int64 value) {
    SetOrd(obj, prop, value);
}

String GetEnumProp(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    // Narrower than the check in OrdOf, which would let an Integer through, because EnumInfo is
    // needed to turn the number into a name.
    if (prop.Kind != TPropKind::Enumeration && prop.Kind != TPropKind::Boolean) InvalidType(prop);
    return prop.EnumInfo->NameOf(OrdOf(holder, prop));
}

void SetEnumProp(TObject* obj, const String& name, const String& value) {
    const auto [holder, prop] = Resolve(obj, name);
    if (prop.Kind != TPropKind::Enumeration && prop.Kind != TPropKind::Boolean) InvalidType(prop);
    // The identifier is looked up before SetOrd tests for a setter, so an unknown one is reported
    // first even on a read-only property. SetPropValue reports the two in the opposite order.
    auto v = prop.EnumInfo->ValueOf(Trim(value));
    if (!v) throw EPropertyConvertError("Invalid property element: " + value);
    SetOrd(holder, prop, *v);
}

String GetSetProp(const TObject* obj, const String& name, bool brackets) {
    const auto [holder, prop] = Resolve(obj, name);
    if (prop.Kind != TPropKind::Set) InvalidType(prop);
    return meta::SetToString(*prop.EnumInfo, static_cast<UInt64>(OrdOf(holder, prop)), brackets);
}

void SetSetProp(TObject* obj, const String& name, const String& value) {
    const auto [holder, prop] = Resolve(obj, name);
    if (prop.Kind != TPropKind::Set) InvalidType(prop);
    // StringToSet runs before SetOrd is entered, so errors in the text come ahead of the read-only
    // error.
    SetOrd(holder, prop, static_cast<Int64>(meta::StringToSet(*prop.EnumInfo, value)));
}

Extended GetFloatProp(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    return GetFloatProp(holder, prop);
}

// Dates and Currency get no special treatment in the typed float functions: they are read and
// written as the bare number.
Extended GetFloatProp(const TObject* obj, const TPropInfo& prop) {
    if (prop.Kind != TPropKind::Float) InvalidType(prop);
    return prop.GetFloat(Target(obj, prop));
}

void SetFloatProp(TObject* obj, const String& name, Extended value) {
    const auto [holder, prop] = Resolve(obj, name);
    SetFloatProp(holder, prop, value);
}

void SetFloatProp(TObject* obj, const TPropInfo& prop, Extended value) {
    if (prop.Kind != TPropKind::Float) InvalidType(prop);
    if (!prop.SetFloat) ReadOnly(prop);
    prop.SetFloat(Target(obj, prop), value);
}

// Identical to GetOrdProp, so the ordinal kinds are accepted as well as Int64.
Int64 GetInt64Prop(const TObject* obj, const String& name) {
    return GetOrdProp(obj, name);
}

void SetInt64Prop(TObject* obj, const String& name, Int64 value) {
    SetOrdProp(obj, name, value);
}

Variant GetVariantProp(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    return GetVariantProp(holder, prop);
}

// Accepts the Variant kind alone; GetPropValue is the function that converts other kinds to a
// Variant.
Variant GetVariantProp(const TObject* obj, const TPropInfo& prop) {
    if (prop.Kind != TPropKind::Variant) InvalidType(prop);
    return prop.GetVariant(Target(obj, prop));
}

void SetVariantProp(TObject* obj, const String& name, const Variant& value) {
    const auto [holder, prop] = Resolve(obj, name);
    SetVariantProp(holder, prop, value);
}

void SetVariantProp(TObject* obj, const TPropInfo& prop, const Variant& value) {
    if (prop.Kind != TPropKind::Variant) InvalidType(prop);
    if (!prop.SetVariant) ReadOnly(prop);
    prop.SetVariant(Target(obj, prop), value);
}

TObject* GetObjectProp(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    return GetObjectProp(holder, prop);
}

// Gives the pointer itself, where GetPropValue gives a handle for the same property.
TObject* GetObjectProp(const TObject* obj, const TPropInfo& prop) {
    if (!IsObjectKind(prop.Kind)) InvalidType(prop);
    return prop.GetObject(Target(obj, prop));
}

void SetObjectProp(TObject* obj, const String& name, TObject* value) {
    const auto [holder, prop] = Resolve(obj, name);
    SetObjectProp(holder, prop, value);
}

void SetObjectProp(TObject* obj, const TPropInfo& prop, TObject* value) {
    if (!IsObjectKind(prop.Kind)) InvalidType(prop);
    if (!prop.SetObject) ReadOnly(prop);
    // Target checks the object being written to, not value, which goes to the accessor as given.
    prop.SetObject(Target(obj, prop), value);
}

// ---- Events ------------------------------------------------------------------------------------

meta::TMethodValue GetMethodProp(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    if (prop.Kind != TPropKind::Method) InvalidType(prop);
    // Events have no record overload to pass the check on to, so the functions taking an event
    // name call Target themselves.
    return prop.GetMethod(Target(holder, prop));
}

void SetMethodProp(TObject* obj, const String& name, const meta::TMethodValue& handler) {
    const auto [holder, prop] = Resolve(obj, name);
    if (prop.Kind != TPropKind::Method) InvalidType(prop);
    if (!prop.SetMethod) ReadOnly(prop);
    prop.SetMethod(Target(holder, prop), handler);
}

std::vector<String> GetEventNames(const meta::TClassInfo& cls) {
    return cls.EventNames();
}

void ClearEvent(TObject* obj, const String& name) {
    // Clearing is an ordinary write of an empty handler, so it raises the same errors as
    // SetMethodProp for an unknown name, another kind or a missing setter.
    SetMethodProp(obj, name, meta::TMethodValue());
}

bool IsEventAssigned(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    if (prop.Kind != TPropKind::Method) InvalidType(prop);
    return prop.MethodAssigned(Target(holder, prop));
}

// ---- Stored and default ------------------------------------------------------------------------

bool IsStoredProp(const TObject* obj, const String& name) {
    const auto [holder, prop] = Resolve(obj, name);
    return IsStoredProp(holder, prop);
}

bool IsStoredProp(const TObject* obj, const TPropInfo& prop) {
    TObject& o = Target(obj, prop);
    // A stored function takes precedence over the constant and is given the object, so its answer
    // can differ between objects of one class.
    return prop.StoredFunc ? prop.StoredFunc(o) : prop.StoredConst;
}

bool IsDefaultPropValue(const TObject* obj, const TPropInfo& prop) {
    // The walk starts at depth 0. Whether prop itself is stored is not asked here; that test
    // applies only to the properties of sub-objects, in AllDefault.
    return IsDefault(obj, prop, 0);
}
