// The layout serializer: published properties as attributes, object trees as elements.
#include "report/vrXMLSerializer.h"

#include "classes/ClassRegistry.h"
#include "classes/Collection.h"
#include "classes/Filer.h"
#include "classes/MetaProps.h"
#include "gui/Graphic.h"
#include "gui/Picture.h"
#include "report/vrClass.h"
#include "report/vrClassCast.h"
#include "report/vrClassMemo.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

using meta::TPropKind;

namespace {

// A property whose stored value is a byte string that no code-page conversion may touch.
bool IsRawBytes(const meta::TPropInfo& prop) {
    return prop.TypeName == "TvrPasswordText";
}

// A list's text ends with a line break after its last line; the file keeps the lines only, so
// that what is read back is the same list.
String WithoutFinalBreak(String s) {
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0)
        s.erase(s.size() - 2);
    else if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

String ListText(TStrings* list) {
    return WithoutFinalBreak(list ? list->Text() : String());
}

// Appends ` <prefix><name>="`; the value and the closing quote follow.
void OpenAttribute(String& out, const String& prefix, std::string_view name) {
    out += ' ';
    out += prefix;
    out += name;
    out += "=\"";
}

// Appends ` <prefix><name>="<value>"`.
void PutAttribute(String& out, const String& prefix, std::string_view name, std::string_view value) {
    OpenAttribute(out, prefix, name);
    out += value;
    out += '"';
}

// Appends ` <prefix><name>="<value escaped>"`.
void PutEscapedAttribute(String& out, const String& prefix, std::string_view name, std::string_view value) {
    OpenAttribute(out, prefix, name);
    AppendEscapedXMLText(out, value);
    out += '"';
}

// dynamic_cast answered from the object's type: writing a layout asks the same few questions of
// thousands of objects of a handful of types, and the type system answers each by walking the
// class's bases and comparing type names. The answer (the base's place in the whole object, or
// none) is kept per type, for objects whose TObject part begins the whole object; any other object
// is asked the type system. Types stay for the program's life (no module is ever unloaded), so a
// type's record never stands for another.
enum TCastTarget { ctComponent, ctVrComponent, ctPersistent, ctPicture, ctStrings, ctTargets };

template <class T> constexpr TCastTarget CastTargetOf() {
    if constexpr (std::is_same_v<T, TComponent>) return ctComponent;
    else if constexpr (std::is_same_v<T, TvrComponent>) return ctVrComponent;
    else if constexpr (std::is_same_v<T, TPersistent>) return ctPersistent;
    else if constexpr (std::is_same_v<T, TPicture>) return ctPicture;
    else {
        static_assert(std::is_same_v<T, TStrings>);
        return ctStrings;
    }
}

constexpr std::ptrdiff_t NoBase = std::numeric_limits<std::ptrdiff_t>::min();

struct TTypeCasts {
    const std::type_info* Type;
    std::array<std::ptrdiff_t, ctTargets> Offset;
};

// The answers for o's type; nullptr when o is to be asked the type system (its TObject part is
// not where the whole object begins, or the table is full).
const TTypeCasts* CastsOf(const TObject* o) {
    constexpr size_t Slots = 256, MostTypes = Slots * 3 / 4;
    thread_local std::array<TTypeCasts, Slots> known{};
    thread_local size_t count = 0;
    if (dynamic_cast<const void*>(o) != static_cast<const void*>(o)) return nullptr;
    const std::type_info* type = &typeid(*o);
    size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % Slots;
    for (; known[slot].Type; slot = (slot + 1) % Slots)
        if (known[slot].Type == type) return &known[slot];
    if (count >= MostTypes) return nullptr;
    const char* start = reinterpret_cast<const char*>(o);
    auto offset = [start](const void* base) {
        return base ? static_cast<const char*>(base) - start : NoBase;
    };
    TTypeCasts& casts = known[slot];
    casts.Offset[ctComponent] = offset(dynamic_cast<const TComponent*>(o));
    casts.Offset[ctVrComponent] = offset(dynamic_cast<const TvrComponent*>(o));
    casts.Offset[ctPersistent] = offset(dynamic_cast<const TPersistent*>(o));
    casts.Offset[ctPicture] = offset(dynamic_cast<const TPicture*>(o));
    casts.Offset[ctStrings] = offset(dynamic_cast<const TStrings*>(o));
    casts.Type = type;
    ++count;
    return &casts;
}

template <class T> T* Cast(const TTypeCasts* casts, TObject* o) {
    if (!o) return nullptr;
    if (!casts) return dynamic_cast<T*>(o);
    const std::ptrdiff_t offset = casts->Offset[CastTargetOf<T>()];
    return offset == NoBase ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(o) + offset);
}

template <class T> T* Cast(TObject* o) {
    return o ? Cast<T>(CastsOf(o), o) : nullptr;
}

// The accessors of a property from the object's own property list, called without asking again
// whether the object has it (the checked accessors ask the class records each time). A property
// without a declaring class record goes through the checked accessors.
bool Listed(const meta::TPropInfo& prop) {
    return prop.Declarer != nullptr;
}

bool StoredOf(TObject* obj, const meta::TPropInfo& prop) {
    if (!Listed(prop)) return IsStoredProp(obj, prop);
    return prop.StoredFunc ? prop.StoredFunc(*obj) : prop.StoredConst;
}

Int64 OrdOf(TObject* obj, const meta::TPropInfo& prop) {
    return Listed(prop) ? prop.GetOrd(*obj) : GetOrdProp(obj, prop);
}

Extended FloatOf(TObject* obj, const meta::TPropInfo& prop) {
    return Listed(prop) ? prop.GetFloat(*obj) : GetFloatProp(obj, prop);
}

String StrOf(TObject* obj, const meta::TPropInfo& prop) {
    if (!Listed(prop)) return GetStrProp(obj, prop);
    return prop.Kind == TPropKind::String ? prop.GetStr(*obj) : WideToUtf8(prop.GetWideStr(*obj));
}

TObject* ObjectOf(TObject* obj, const meta::TPropInfo& prop) {
    return Listed(prop) ? prop.GetObject(*obj) : GetObjectProp(obj, prop);
}

// A picture's data in our own form: the extra property "Data", a block holding the graphic's
// class name (one length byte, then the characters) and then the graphic as it saves itself.
void WritePictureData(TPicture& picture, TWriter& w) {
    TGraphic* graphic = picture.Graphic();
    if (!graphic || graphic->Empty()) return;
    TMemoryStream data;
    picture.SaveToStream(data);
    const String className = graphic->ClassName().substr(0, 255);
    String block(1, static_cast<char>(className.size()));
    block += className;
    block.append(reinterpret_cast<const char*>(data.Memory()), static_cast<size_t>(data.Size()));
    w.WriteStr("Data");
    w.WriteBinary(block);
}

void ReadPictureData(TPicture& picture, TReader& r) {
    if (!SameText(r.ReadStr(), "Data")) throw EReadError("Invalid picture data");
    const String block = r.ReadBinary();
    const size_t nameLength = block.empty() ? 0 : static_cast<Byte>(block[0]);
    if (block.size() < 1 + nameLength) throw EReadError("Invalid picture data");
    TMemoryStream data;
    data.WriteBuffer(block.data() + 1 + nameLength, static_cast<Int64>(block.size() - 1 - nameLength));
    data.SetPosition(0);
    picture.LoadFromStream(data);
}

// picture: obj when it is a picture.
String PropDataBytes(TPersistent* obj, TPicture* picture, TComponent* root) {
    TMemoryStream m;
    TWriter w(m);
    w.Root = root;
    if (picture)
        WritePictureData(*picture, w);
    else
        w.WriteProperties(*obj);
    return m.Size() > 0 ? StreamToHex(m) : String();
}

struct TWritingFlag {
    TvrComponent* Obj;
    bool Old;
    explicit TWritingFlag(TPersistent* o) : TWritingFlag(Cast<TvrComponent>(o)) {}
    explicit TWritingFlag(TvrComponent* o) : Obj(o), Old(Obj && Obj->InWriting) {
        if (Obj) Obj->InWriting = true;
    }
    ~TWritingFlag() {
        if (Obj) Obj->InWriting = Old;
    }
};

} // namespace

TvrXMLSerializer::TvrXMLSerializer(TStream* Stream) : FStream(Stream) {
    FErrorList.SetSorted(true);
    FErrorList.SetDuplicates(TDuplicates::dupIgnore);
}

TvrXMLSerializer::~TvrXMLSerializer() = default;

String TvrXMLSerializer::DecodeText(const String& Unescaped) const {
    return LegacyFormat ? Utf8FromAnsi(Unescaped) : Unescaped;
}

// --- writing --------------------------------------------------------------------------------------

namespace {

// Writes the attributes of an object and of the objects it holds into one text. The name prefix
// of a held object ("Frame.", "Frame.Left.") is kept in one buffer that grows on the way down and
// shrinks on the way back, and every value goes straight into the text.
class TAttributeWriter {
public:
    TAttributeWriter(const TvrXMLSerializer& Serializer, String& Out, const String& Prefix)
        : FSerializer(Serializer), FOut(Out), FPrefix(Prefix) {}

    // Casts: CastsOf(Obj).
    void Props(TPersistent* Obj, const TTypeCasts* Casts, TPersistent* Ancestor);

private:
    // Ordinal kinds are asked in the loop over the properties, where most end as defaults; the
    // attributes that are written, and all other kinds, are written out of it.
    void PutOrdinal(const meta::TPropInfo& Prop, Int64 Value);
    void PutOther(TPersistent* Obj, const meta::TPropInfo& Prop, TPersistent* Ancestor);

    const TvrXMLSerializer& FSerializer;
    String& FOut;
    String FPrefix;
};

bool IsOrdinal(TPropKind kind) {
    return kind == TPropKind::Integer || kind == TPropKind::Char || kind == TPropKind::Set ||
           kind == TPropKind::Enumeration || kind == TPropKind::Boolean;
}

void TAttributeWriter::Props(TPersistent* Obj, const TTypeCasts* Casts, TPersistent* Ancestor) {
    auto* comp = Cast<TvrComponent>(Casts, Obj);
    TWritingFlag writing(comp);
    TWritingFlag ancestorWriting(Ancestor);
    if (!Ancestor && FSerializer.AncestorLookup && comp && FPrefix.empty())
        Ancestor = FSerializer.AncestorLookup(comp->Name());
    if (Ancestor && &meta::ClassInfoOf(*Ancestor) != &meta::ClassInfoOf(*Obj)) Ancestor = nullptr;
    // Obj and Ancestor (when given) have the class record whose property list this is.
    const bool writeDefaults = FSerializer.WriteDefaults;
    for (const meta::TPropInfo* prop : GetPropList(Obj)) {
        if (!StoredOf(Obj, *prop)) continue;
        if (IsOrdinal(prop->Kind)) {
            // Most properties hold their defaults and write nothing.
            const Int64 v = OrdOf(Obj, *prop);
            if (writeDefaults || (Ancestor ? v != OrdOf(Ancestor, *prop) : (!prop->HasDefault || v != prop->Default)))
                PutOrdinal(*prop, v);
        } else {
            PutOther(Obj, *prop, Ancestor);
        }
    }
    String text;
    if (comp && comp->GetLayoutText(text)) {
        text = WithoutFinalBreak(std::move(text));
        String ancestorText;
        auto* ancComp = Cast<TvrComponent>(Ancestor);
        if (!(ancComp && ancComp->GetLayoutText(ancestorText) && WithoutFinalBreak(ancestorText) == text))
            PutEscapedAttribute(FOut, FPrefix, "Text", text);
    }
    TComponent* owner = FSerializer.OwnerReport;
    const String data = PropDataBytes(Obj, Cast<TPicture>(Casts, Obj), owner);
    if (!data.empty() && !(Ancestor && PropDataBytes(Ancestor, Cast<TPicture>(Ancestor), owner) == data))
        PutAttribute(FOut, FPrefix, "PropData", data);
}

void TAttributeWriter::PutOrdinal(const meta::TPropInfo& Prop, Int64 Value) {
    OpenAttribute(FOut, FPrefix, Prop.Name);
    if (Prop.Kind == TPropKind::Enumeration || Prop.Kind == TPropKind::Boolean) {
        FOut += Prop.EnumInfo->NameOf(Value);
    } else {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
        FOut.append(digits, static_cast<size_t>(end - digits));
    }
    FOut += '"';
}

void TAttributeWriter::PutOther(TPersistent* Obj, const meta::TPropInfo& Prop, TPersistent* Ancestor) {
    const bool writeDefaults = FSerializer.WriteDefaults;
    switch (Prop.Kind) {
    case TPropKind::Float: {
        const Extended v = FloatOf(Obj, Prop);
        const bool write = writeDefaults || !Ancestor ||
                           std::fabs(static_cast<double>(v - FloatOf(Ancestor, Prop))) >= 0.000001;
        if (!write) return;
        OpenAttribute(FOut, FPrefix, Prop.Name);
        AppendFloatToStr(FOut, v);
        FOut += '"';
        return;
    }
    case TPropKind::String:
    case TPropKind::WideString: {
        const String v = StrOf(Obj, Prop);
        const bool write = writeDefaults || (Ancestor ? v != StrOf(Ancestor, Prop) : !v.empty());
        if (write && !v.empty()) PutEscapedAttribute(FOut, FPrefix, Prop.Name, v);
        return;
    }
    case TPropKind::Variant: {
        // An empty text is written as an empty attribute, which reads back as an empty text; Null
        // (and Unassigned) is not written and reads back as Null, as in files of older versions.
        const auto isEmptyText = [](const Variant& v, const String& text) { return text.empty() && VarIsStr(v); };
        const Variant v = GetVariantProp(Obj, Prop);
        const String text = VariantToXMLText(v);
        bool write = writeDefaults || !Ancestor;
        if (!write) {
            const Variant a = GetVariantProp(Ancestor, Prop);
            const String ancestorText = VariantToXMLText(a);
            write = text != ancestorText || isEmptyText(v, text) != isEmptyText(a, ancestorText);
        }
        if (write && (!text.empty() || isEmptyText(v, text))) PutAttribute(FOut, FPrefix, Prop.Name, text);
        return;
    }
    case TPropKind::Component: {
        auto* ref = Cast<TComponent>(ObjectOf(Obj, Prop));
        String text;
        TComponent* owner = FSerializer.OwnerReport;
        if (!Ancestor) {
            if (ref) text = ComponentPathName(owner, ref);
        } else {
            auto* anc = Cast<TComponent>(ObjectOf(Ancestor, Prop));
            if ((ref && anc && SameText(ref->Name(), anc->Name())) || (!ref && !anc))
                text.clear();
            else if (!ref)
                text = "nil";
            else
                text = ComponentPathName(owner, ref);
        }
        if (!text.empty()) PutAttribute(FOut, FPrefix, Prop.Name, text);
        return;
    }
    case TPropKind::Strings: {
        auto* list = Cast<TStrings>(ObjectOf(Obj, Prop));
        const String text = ListText(list);
        if (Ancestor && !writeDefaults && text == ListText(Cast<TStrings>(ObjectOf(Ancestor, Prop)))) return;
        FOut += ' ';
        FOut += FPrefix;
        FOut += Prop.Name;
        FOut += ".Text=\"";
        AppendEscapedXMLText(FOut, text);
        FOut += '"';
        return;
    }
    case TPropKind::Object: {
        TObject* held = ObjectOf(Obj, Prop);
        const TTypeCasts* heldCasts = held ? CastsOf(held) : nullptr;
        auto* sub = Cast<TPersistent>(heldCasts, held);
        auto* subAncestor = Ancestor ? Cast<TPersistent>(ObjectOf(Ancestor, Prop)) : nullptr;
        if (!sub) return;
        const size_t prefixLength = FPrefix.size();
        FPrefix += Prop.Name;
        FPrefix += '.';
        Props(sub, heldCasts, subAncestor);
        FPrefix.resize(prefixLength);
        return;
    }
    default:
        return;
    }
}

} // namespace

String TvrXMLSerializer::WritePropsText(TPersistent* Obj, const String& Prefix, TPersistent* Ancestor) {
    String s;
    if (Obj) TAttributeWriter(*this, s, Prefix).Props(Obj, CastsOf(Obj), Ancestor);
    return s;
}

void TvrXMLSerializer::WriteElement(TvrComponent* Obj, bool KeepClassNames, bool IsRoot, String& Name,
                                    String& AttrText) {
    Name = Obj->IsInherited() && !KeepClassNames ? String("inherited") : Obj->ClassName();
    // Written into AttrText as it stands, so that a caller writing many elements reuses its room.
    AttrText.clear();
    if (!IsRoot) PutAttribute(AttrText, String(), "Name", Obj->Name());
    TAttributeWriter(*this, AttrText, String()).Props(Obj, CastsOf(Obj), nullptr);
}

void TvrXMLSerializer::WriteItem(TvrComponent* Obj, bool SaveChildren, bool KeepClassNames, TvrXMLItem& Item,
                                 bool IsRoot) {
    WriteElement(Obj, KeepClassNames, IsRoot, Item.Name, Item.AttrText);
    if (!SaveChildren) return;
    for (TvrComponent* child : Obj->Children())
        WriteItem(child, true, KeepClassNames, *Item.Add(), false);
}

void TvrXMLSerializer::WriteComponentTree(TvrComponent* Obj, bool SaveChildren, bool KeepClassNames,
                                          TvrXMLItem* Item) {
    if (!OwnerReport) OwnerReport = Obj;
    if (Item) {
        WriteItem(Obj, SaveChildren, KeepClassNames, *Item, true);
        return;
    }
    TvrXMLDocument doc;
    doc.IndentOutput = true;
    doc.DeclareUtf8Texts = true;
    WriteItem(Obj, SaveChildren, KeepClassNames, *doc.Root(), true);
    if (FStream) doc.SaveToStream(*FStream);
}

String TvrXMLSerializer::WriteObjectText(TvrComponent* Obj) {
    return Obj->ClassName() + WritePropsText(Obj, String(), nullptr);
}

// --- reading --------------------------------------------------------------------------------------

void TvrXMLSerializer::ReadPropData(TPersistent* Obj, const String& Hex) {
    TMemoryStream m;
    HexToStream(Hex, m);
    m.SetPosition(0);
    TReader reader(m);
    reader.Root = OwnerReport;
    try {
        if (auto* picture = dynamic_cast<TPicture*>(Obj))
            ReadPictureData(*picture, reader);
        else
            reader.ReadProperties(*Obj);
    } catch (const Exception& e) {
        // A damaged value ends this attribute, and the loss is reported.
        FErrorList.Add(e.Message());
    }
}

TvrAttributeTarget TvrXMLSerializer::ResolveAttribute(TObject* Obj, const String& Name, TObject*& Holder) {
    using T = TvrAttributeTarget;
    T target;
    target.Class = Obj ? &meta::ClassInfoOf(*Obj) : nullptr;
    Holder = nullptr;
    TObject* cur = Obj;
    String name = Name;
    for (size_t dot = name.find('.'); dot != String::npos; dot = name.find('.')) {
        const meta::TPropInfo* p = GetPropInfo(cur, name.substr(0, dot));
        if (!p || !(p->Kind == TPropKind::Object || p->Kind == TPropKind::Strings)) break;
        TObject* sub = GetObjectProp(cur, *p);
        if (!sub) {
            target.Complete = false;
            return target;
        }
        if (target.Steps < T::MostSteps)
            target.Path[target.Steps++] = T::TStep{p, &meta::ClassInfoOf(*sub)};
        else
            target.Complete = false;
        cur = sub;
        name.erase(0, dot + 1);
    }
    Holder = cur;
    auto* comp = vrClassCast<TvrComponent>(cur);
    if (name.size() == 1 && comp) {
        switch (name[0]) {
        case 'h': target.Action = T::aHeight; return target;
        case 'l': target.Action = T::aLeft; return target;
        case 't': target.Action = T::aTop; return target;
        case 'w': target.Action = T::aWidth; return target;
        case 'u': target.Action = T::aLayoutText; return target;
        case 'x': target.Action = T::aAnsiLayoutText; return target;
        default: break;
        }
    }
    if (name == "Text") {
        if (vrClassCast<TStrings>(cur)) {
            target.Action = T::aListText;
            return target;
        }
        if (comp) {
            target.Action = T::aText;
            return target;
        }
    }
    if (name == "PropData") {
        if (vrClassCast<TPersistent>(cur)) target.Action = T::aPropData;
        return target;
    }
    if (name == "Name" && vrClassCast<TvrReport>(cur)) return target;
    ResolveProperty(cur, name, target);
    return target;
}

void TvrXMLSerializer::ResolveProperty(TObject* Cur, const String& Name, TvrAttributeTarget& Target) {
    using T = TvrAttributeTarget;
    const meta::TPropInfo* prop = GetPropInfo(Cur, Name);
    if (!prop || !prop->IsWritable()) return;
    Target.Prop = prop;
    switch (prop->Kind) {
    case TPropKind::Integer:
    case TPropKind::Char:
    case TPropKind::Set: Target.Action = T::aOrd; return;
    case TPropKind::Enumeration:
    case TPropKind::Boolean: Target.Action = T::aEnum; return;
    case TPropKind::Float: Target.Action = T::aFloat; return;
    case TPropKind::String: Target.Action = IsRawBytes(*prop) ? T::aRawStr : T::aStr; return;
    case TPropKind::WideString: Target.Action = T::aWideStr; return;
    case TPropKind::Component: Target.Action = T::aComponent; return;
    case TPropKind::Variant: Target.Action = T::aVariant; return;
    default: Target.Prop = nullptr; return;
    }
}

void TvrXMLSerializer::ConvertAttribute(const TvrAttributeTarget& Target, const String& RawValue,
                                        TvrAttributeValue& Value) const {
    using T = TvrAttributeTarget;
    switch (Target.Action) {
    case T::aHeight:
    case T::aLeft:
    case T::aTop:
    case T::aWidth:
    case T::aFloat:
        Value.Lasting = TryStrToFloatPlain(RawValue, Value.Float);
        if (!Value.Lasting) Value.Float = StrToFloatLoose(RawValue);
        return;
    case T::aLayoutText:
    case T::aText:
    case T::aRawStr: Value.Str = UnescapeXMLText(RawValue); return;
    case T::aAnsiLayoutText: Value.Str = Utf8FromAnsi(UnescapeXMLText(RawValue)); return;
    case T::aListText:
    case T::aStr:
    case T::aVariant: Value.Str = DecodeText(UnescapeXMLText(RawValue)); return;
    case T::aWideStr: Value.Wide = Utf8ToWide(DecodeText(UnescapeXMLText(RawValue))); return;
    case T::aOrd: Value.Ord = StrToInt64(Trim(RawValue)); return;
    case T::aEnum:
        if (!TryStrToInt64(RawValue, Value.Ord)) {
            const auto named = Target.Prop->EnumInfo->ValueOf(RawValue);
            if (!named) throw EPropertyConvertError("Invalid property value");
            Value.Ord = *named;
        }
        return;
    default: return;
    }
}

void TvrXMLSerializer::ApplyAttribute(TObject* Holder, const TvrAttributeTarget& Target,
                                      const TvrAttributeValue& Value, const String& RawValue) {
    using T = TvrAttributeTarget;
    switch (Target.Action) {
    case T::aHeight: vrClassCast<TvrComponent>(Holder)->SetHeight(Value.Float); return;
    case T::aLeft: vrClassCast<TvrComponent>(Holder)->SetLeft(Value.Float); return;
    case T::aTop: vrClassCast<TvrComponent>(Holder)->SetTop(Value.Float); return;
    case T::aWidth: vrClassCast<TvrComponent>(Holder)->SetWidth(Value.Float); return;
    case T::aLayoutText:
    case T::aAnsiLayoutText: vrClassCast<TvrComponent>(Holder)->SetLayoutText(Value.Str); return;
    case T::aListText: vrClassCast<TStrings>(Holder)->SetText(Value.Str); return;
    case T::aText: {
        if (vrClassCast<TvrComponent>(Holder)->SetLayoutText(Value.Str)) return;
        // The object takes no layout text: its own property of that name, if any.
        TvrAttributeTarget property;
        ResolveProperty(Holder, "Text", property);
        if (property.Action == T::aNothing) return;
        TvrAttributeValue value;
        ConvertAttribute(property, RawValue, value);
        ApplyAttribute(Holder, property, value, RawValue);
        return;
    }
    case T::aPropData:
        ++FLinkingReads;
        ReadPropData(vrClassCast<TPersistent>(Holder), RawValue);
        return;
    // The property was found on the holder's class and is writable and of this kind, which is
    // all the checked setters (SetOrdProp ...) ask before calling its setter.
    case T::aOrd:
    case T::aEnum: Target.Prop->SetOrd(*Holder, Value.Ord); return;
    case T::aFloat: Target.Prop->SetFloat(*Holder, Value.Float); return;
    case T::aStr:
    case T::aRawStr: Target.Prop->SetStr(*Holder, Value.Str); return;
    case T::aWideStr: Target.Prop->SetWideStr(*Holder, Value.Wide); return;
    case T::aComponent:
        ++FLinkingReads;
        FFixups.push_back(TvrFixupItem{Holder, Target.Prop, RawValue});
        return;
    case T::aVariant: Target.Prop->SetVariant(*Holder, Variant(Value.Str)); return;
    default: return;
    }
}

void TvrXMLSerializer::SetProp(TPersistent* Obj, const String& Name, const String& RawValue) {
    TObject* holder = nullptr;
    const TvrAttributeTarget target = ResolveAttribute(Obj, Name, holder);
    if (!holder || target.Action == TvrAttributeTarget::aNothing) return;
    TvrAttributeValue value;
    ConvertAttribute(target, RawValue, value);
    ApplyAttribute(holder, target, value, RawValue);
}

namespace {

// Obj's held objects along the target's way are of the classes the target was worked out with:
// Holder is the object at its end (nullptr when one on the way is missing).
bool SameWay(const TvrAttributeTarget& t, TObject* Obj, TObject*& Holder) {
    TObject* cur = Obj;
    for (int i = 0; i < t.Steps; ++i) {
        TObject* sub = GetObjectProp(cur, *t.Path[i].Prop);
        if (!sub) {
            Holder = nullptr;
            return true;
        }
        if (&meta::ClassInfoOf(*sub) != t.Path[i].Held) return false;
        cur = sub;
    }
    Holder = cur;
    return true;
}

} // namespace

const TvrAttributeTargets::TKept* TvrAttributeTargets::Kept(const meta::TClassInfo& Cls, std::string_view Name) {
    // The few names of a few classes set on every object: the place of each is remembered by a
    // hash of the class and the name, checked against the entry, and the list is searched only
    // when it is not there.
    std::size_t hash = reinterpret_cast<std::uintptr_t>(&Cls) >> 4;
    for (const char c : Name)
        hash = hash * 31 + static_cast<unsigned char>(c);
    std::size_t& recent = FRecent[hash % RecentSlots];
    if (recent > 0 && recent <= FKept.size()) {
        const TKept& k = FKept[recent - 1];
        if (k.Class == &Cls && std::string_view(k.Name) == Name) return &k;
    }
    for (std::size_t i = 0; i < FKept.size(); ++i) {
        const TKept& k = FKept[i];
        if (k.Class == &Cls && std::string_view(k.Name) == Name) {
            recent = i + 1;
            return &k;
        }
    }
    return nullptr;
}

const TvrAttributeTarget* TvrAttributeTargets::Find(const meta::TClassInfo& Cls, TObject* Obj, std::string_view Name,
                                                    TObject*& Holder, const TvrAttributeTarget* Hint) {
    if (Hint && Hint->Class == &Cls) return SameWay(*Hint, Obj, Holder) ? Hint : nullptr;
    if (const TKept* k = Kept(Cls, Name)) return SameWay(*k->Target, Obj, Holder) ? k->Target.get() : nullptr;
    TvrAttributeTarget t = TvrXMLSerializer::ResolveAttribute(Obj, String(Name), Holder);
    if (!t.Complete) return nullptr;
    FKept.push_back(TKept{&Cls, String(Name), std::make_unique<TvrAttributeTarget>(t)});
    return FKept.back().Target.get();
}

namespace {

// Hands each name="value" of an attribute text to Attribute in order (the name with its blanks
// and control characters trimmed, the value as it stands); true when the text was read to its end.
template <class F> bool ForEachAttribute(std::string_view Text, F&& Attribute) {
    size_t i = 0;
    const size_t n = Text.size();
    while (true) {
        while (i < n && Text[i] == ' ')
            ++i;
        const size_t eq = Text.find('=', i);
        // Only blanks after the last attribute: the text was read to its end.
        if (eq == std::string_view::npos) return Text.find_first_not_of(' ', i) == std::string_view::npos;
        size_t b = i, e = eq;
        while (b < e && static_cast<unsigned char>(Text[b]) <= ' ')
            ++b;
        while (e > b && static_cast<unsigned char>(Text[e - 1]) <= ' ')
            --e;
        if (b == e) return false;
        const size_t q1 = Text.find('"', eq + 1);
        if (q1 == std::string_view::npos) return false;
        size_t q2 = Text.find('"', q1 + 1);
        const bool closed = q2 != std::string_view::npos;
        if (!closed) q2 = n;
        Attribute(Text.substr(b, e - b), Text.substr(q1 + 1, q2 - q1 - 1));
        i = q2 + 1;
        if (i >= n) return closed;
    }
}

} // namespace

bool vrParseAttributes(std::string_view Text, const std::function<void(String&& Name, String&& Value)>& Attribute) {
    return ForEachAttribute(Text, [&](std::string_view name, std::string_view value) {
        Attribute(String(name), String(value));
    });
}

bool vrOnlyAttribute(std::string_view Text, std::string_view& Name, std::string_view& Value) {
    int count = 0;
    const bool whole = ForEachAttribute(Text, [&](std::string_view name, std::string_view value) {
        if (++count > 1) return;
        Name = name;
        Value = value;
    });
    return whole && count == 1;
}

void TvrXMLSerializer::ReadProps(const String& Text, TPersistent* Obj) {
    String name, value;
    ForEachAttribute(Text, [&](std::string_view n, std::string_view v) {
        name.assign(n);
        value.assign(v);
        SetAttribute(Obj, name, value);
    });
}

void TvrXMLSerializer::SetAttribute(TPersistent* Obj, const String& Name, const String& Value) {
    try {
        SetProp(Obj, Name, Value);
    } catch (const Exception& e) {
        FErrorList.Add(e.Message());
    }
}

void TvrXMLSerializer::IndexOwnedComponents() {
    FOwnedByName.clear();
    if (!OwnerReport) return;
    for (int i = 0; i < OwnerReport->ComponentCount(); ++i) {
        TComponent* c = OwnerReport->Components(i);
        if (!c->Name().empty()) FOwnedByName[UpperCase(c->Name())] = c;
    }
}

void TvrXMLSerializer::ReadItem(TvrComponent* Obj, TvrXMLItem& Item) {
    // An object read over (an inherited one kept by name) is another object now.
    Obj->Touch();
    Obj->InLoading = true;
    FReadObjects.push_back(Obj);
    ReadProps(Item.AttrText, Obj);
    // Reading the report's attributes may have loaded its parent layout (ParentReport).
    if (Obj == OwnerReport) IndexOwnedComponents();
    for (int i = 0; i < Item.ItemCount(); ++i) {
        TvrXMLItem& element = *Item.GetItem(i);
        const bool inherited = SameText(element.Name, "inherited");
        const meta::TClassInfo* cls = nullptr;
        if (!inherited) {
            cls = GetClass(element.Name);
            if (!cls) {
                FErrorList.Add(GetResources().GetString("xrCantFindClass") + " " + element.Name);
                continue;
            }
        }
        const String name = element.GetProp("Name");
        TvrComponent* child = nullptr;
        if (!name.empty()) {
            if (auto* report = dynamic_cast<TvrReport*>(OwnerReport)) {
                child = dynamic_cast<TvrComponent*>(report->FindOwnedComponent(name));
            } else {
                auto it = FOwnedByName.find(UpperCase(name));
                if (it != FOwnedByName.end() && it->second->Owner() == OwnerReport &&
                    SameText(it->second->Name(), name))
                    child = dynamic_cast<TvrComponent*>(it->second);
            }
        }
        if (!child) {
            if (inherited) continue;
            if (!cls->IsComponentClass() || !cls->InheritsFrom(TvrComponent::StaticClassInfo())) {
                FErrorList.Add(GetResources().GetString("xrCantFindClass") + " " + element.Name);
                continue;
            }
            child = static_cast<TvrComponent*>(cls->CreateComponent(Obj));
        }
        ReadItem(child, element);
        if (!child->Name().empty() && child->Owner() == OwnerReport) FOwnedByName[UpperCase(child->Name())] = child;
    }
}

void TvrXMLSerializer::ReadComponentTree(TvrComponent* Root, TvrXMLItem* Item) {
    if (!OwnerReport) OwnerReport = Root;
    std::unique_ptr<TvrXMLDocument> doc;
    if (!Item) {
        doc = std::make_unique<TvrXMLDocument>();
        doc->LoadFromStream(*FStream);
        LegacyFormat = doc->LegacyFormat;
        Item = doc->Root();
    }
    IndexOwnedComponents();
    if (!SameText(Item->Name, "inherited") && !GetClass(Item->Name))
        FErrorList.Add(GetResources().GetString("xrCantFindClass") + " " + Item->Name);
    else
        ReadItem(Root, *Item);
    ResolveReferences();
    for (TvrComponent* o : FReadObjects) {
        o->InLoading = false;
        if (!dynamic_cast<TvrReport*>(o)) o->Loaded();
        o->Touch();
    }
    FReadObjects.clear();
    FOwnedByName.clear();
}

void TvrXMLSerializer::ResolveReferences() {
    std::vector<TvrFixupItem> fixups;
    fixups.swap(FFixups);
    for (const TvrFixupItem& f : fixups) {
        TComponent* found = nullptr;
        if (!SameText(f.Reference, "nil")) {
            if (auto* root = dynamic_cast<TvrComponent*>(OwnerReport)) found = root->FindObject(f.Reference);
            if (!found) found = FindComponentByPath(OwnerReport, f.Reference);
        }
        // A reference that names nothing leaves the property as it is.
        if (!found && !SameText(f.Reference, "nil")) continue;
        try {
            SetObjectProp(f.Instance, *f.Prop, found);
        } catch (const Exception& e) {
            FErrorList.Add(e.Message());
        }
    }
}

void TvrXMLSerializer::CopyPendingReferences(std::vector<TvrFixupItem>& List) const {
    List.insert(List.end(), FFixups.begin(), FFixups.end());
}

template <class TReadAttributes>
TvrComponent* TvrXMLSerializer::ReadObject(TComponent* Owner, const meta::TClassInfo& Cls, const String& ClassName,
                                           const TReadAttributes& ReadAttributes) {
    auto* obj = vrClassCast<TvrComponent>(Cls.CreateComponent(Owner));
    if (!obj) throw EClassNotFound("Class " + ClassName + " not found");
    obj->InLoading = true;
    obj->Touch();
    ReadAttributes(obj);
    TComponent* oldOwner = OwnerReport;
    if (!OwnerReport) OwnerReport = Owner;
    ResolveReferences();
    OwnerReport = oldOwner;
    obj->InLoading = false;
    if (!vrClassCast<TvrReport>(obj)) obj->Loaded();
    obj->Touch();
    return obj;
}

TvrComponent* TvrXMLSerializer::ReadObjectText(TComponent* Owner, const String& Text) {
    const String text = Trim(Text);
    if (text.empty()) return nullptr;
    const size_t blank = text.find(' ');
    const String className = text.substr(0, blank);
    const meta::TClassInfo& cls = FindClass(className);
    return ReadObject(Owner, cls, className, [&](TvrComponent* obj) {
        ReadProps(blank == String::npos ? String() : text.substr(blank + 1), obj);
    });
}

TvrComponent* TvrXMLSerializer::ReadObject(TComponent* Owner, const meta::TClassInfo& Cls,
                                           const std::vector<TvrAttribute>& Base, const String& AttrText) {
    return ReadObject(Owner, Cls, Cls.Name(), [&](TvrComponent* obj) {
        for (const TvrAttribute& a : Base) SetAttribute(obj, a.Name, a.Value);
        ReadProps(AttrText, obj);
    });
}

void TvrXMLSerializer::SetKeptAttribute(const meta::TClassInfo& Cls, TvrComponent* Obj, TvrKeptAttribute& Attribute,
                                        TvrAttributeTargets& Targets) {
    TObject* holder = nullptr;
    const TvrAttributeTarget* target = Targets.Find(Cls, Obj, Attribute.Name, holder, Attribute.Target);
    if (!target) {
        SetAttribute(Obj, Attribute.Name, Attribute.Value);
        return;
    }
    if (!holder || target->Action == TvrAttributeTarget::aNothing) return;
    // The value converted for this target before is the value converted now (a conversion that
    // depends on the locale is made again).
    if (!(Attribute.HasConverted && Attribute.Target == target && Attribute.ConvertedLegacy == LegacyFormat)) {
        Attribute.Converted = TvrAttributeValue();
        try {
            ConvertAttribute(*target, Attribute.Value, Attribute.Converted);
        } catch (const Exception& e) {
            Attribute.Converted.Failed = true;
            Attribute.Converted.Error = e.Message();
        }
        Attribute.Target = target;
        Attribute.HasConverted = Attribute.Converted.Lasting;
        Attribute.ConvertedLegacy = LegacyFormat;
    }
    if (Attribute.Converted.Failed) {
        FErrorList.Add(Attribute.Converted.Error);
        return;
    }
    try {
        ApplyAttribute(holder, *target, Attribute.Converted, Attribute.Value);
    } catch (const Exception& e) {
        FErrorList.Add(e.Message());
    }
}

void TvrXMLSerializer::ConvertAndApply(TObject* Holder, const TvrAttributeTarget& Target, const String& RawValue) {
    try {
        TvrAttributeValue value;
        ConvertAttribute(Target, RawValue, value);
        ApplyAttribute(Holder, Target, value, RawValue);
    } catch (const Exception& e) {
        FErrorList.Add(e.Message());
    }
}

void TvrXMLSerializer::SetAttributeThrough(const meta::TClassInfo& Cls, TvrComponent* Obj, std::string_view Name,
                                           const String& Value, TvrAttributeTargets& Targets) {
    TObject* holder = nullptr;
    const TvrAttributeTarget* target = Targets.Find(Cls, Obj, Name, holder);
    if (!target) {
        SetAttribute(Obj, String(Name), Value);
        return;
    }
    if (!holder || target->Action == TvrAttributeTarget::aNothing) return;
    ConvertAndApply(holder, *target, Value);
}

bool TvrXMLSerializer::SetWholeText(TvrComponent* Obj, std::string_view Name, std::string_view Value,
                                    TvrAttributeTargets& Targets, const TvrAttributeTarget*& Target, bool Plain) {
    TObject* holder = Obj;
    // A target found for Name on this object before holds for it still (the object's class does
    // not change, and a target kept here has no step and was found on an object whose
    // SetLayoutText takes the whole text).
    const TvrAttributeTarget* target = Target;
    if (!target) {
        if (!Obj->LayoutTextIsWhole()) return false;
        const meta::TClassInfo& cls = meta::ClassInfoOf(*Obj);
        target = Targets.Find(cls, Obj, Name, holder);
        if (!target || target->Steps != 0 || holder != Obj ||
            !(target->Action == TvrAttributeTarget::aLayoutText ||
              target->Action == TvrAttributeTarget::aAnsiLayoutText || target->Action == TvrAttributeTarget::aText))
            return false;
        Target = target;
    }
    // Set as SetAttributeThrough sets it, with the target found.
    Obj->InLoading = true;
    // A text without a reference unescapes to itself: set as it stands, without converting it (a
    // text object takes it where it lies).
    bool set = false;
    if (target->Action != TvrAttributeTarget::aAnsiLayoutText && (Plain || Value.find('&') == std::string_view::npos)) {
        try {
            if (target->Class != FMemoClass) {
                FMemoClass = target->Class;
                FMemoClassIsMemo = dynamic_cast<TvrCustomMemoView*>(Obj) != nullptr;
            }
            if (FMemoClassIsMemo) {
                // Which changes the object's stamp too.
                static_cast<TvrCustomMemoView*>(Obj)->SetLayoutTextFrom(Value);
                Obj->InLoading = false;
                return true;
            } else {
                FWholeText.assign(Value.data(), Value.size());
                set = Obj->SetLayoutText(FWholeText);
            }
        } catch (const Exception& e) {
            FErrorList.Add(e.Message());
            set = true;
        }
    }
    if (!set) {
        FWholeText.assign(Value.data(), Value.size());
        ConvertAndApply(holder, *target, FWholeText);
    }
    Obj->InLoading = false;
    Obj->Touch();
    return true;
}

TvrComponent* TvrXMLSerializer::ReadObject(TComponent* Owner, const meta::TClassInfo& Cls,
                                           std::vector<TvrKeptAttribute>& Base, const String& AttrText,
                                           TvrAttributeTargets& Targets) {
    return ReadObject(Owner, Cls, Cls.Name(), [&](TvrComponent* obj) {
        const meta::TClassInfo& cls = meta::ClassInfoOf(*obj);
        // A base text that the element's first attribute sets again at once (a text object's text,
        // which the element carries as it was printed) is not set first.
        size_t baseCount = Base.size();
        if (baseCount > 0 && obj->LayoutTextIsWhole()) {
            const TvrKeptAttribute& last = Base.back();
            const auto setsText = [&](const TvrAttributeTarget* t) {
                return t && t->Class == &cls && t->Steps == 0 &&
                       (t->Action == TvrAttributeTarget::aLayoutText || t->Action == TvrAttributeTarget::aAnsiLayoutText ||
                        t->Action == TvrAttributeTarget::aText);
            };
            if (setsText(last.Target) && last.HasConverted && !last.Converted.Failed &&
                last.ConvertedLegacy == LegacyFormat) {
                std::string_view first;
                ForEachAttribute(AttrText, [&](std::string_view name, std::string_view) {
                    if (first.empty()) first = name;
                });
                TObject* holder = nullptr;
                if (!first.empty() && setsText(Targets.Find(cls, obj, first, holder))) --baseCount;
            }
        }
        for (size_t i = 0; i < baseCount; ++i) SetKeptAttribute(cls, obj, Base[i], Targets);
        String value;
        ForEachAttribute(AttrText, [&](std::string_view name, std::string_view raw) {
            value.assign(raw);
            SetAttributeThrough(cls, obj, name, value, Targets);
        });
    });
}

void TvrXMLSerializer::ReadItemText(TComponent* Owner, TCollectionItem* Item, const String& Text) {
    TComponent* oldOwner = OwnerReport;
    if (!OwnerReport) OwnerReport = Owner;
    ReadProps(Text, Item);
    ResolveReferences();
    OwnerReport = oldOwner;
}

String vrItemText(TCollectionItem& Item, TComponent* OwnerReport) {
    TvrXMLSerializer serializer;
    serializer.OwnerReport = OwnerReport;
    return serializer.WritePropsText(&Item, String(), nullptr);
}

void vrReadXMLRoot(TStream& Stream, const String& RootName,
                   const std::function<void(TvrXMLItem& Root, bool LegacyFormat)>& Read) {
    TvrXMLDocument doc;
    doc.LoadFromStream(Stream);
    if (SameText(doc.Root()->Name, RootName)) Read(*doc.Root(), doc.LegacyFormat);
}

void vrWriteXMLRoot(TStream& Stream, const String& RootName, const std::function<void(TvrXMLItem& Root)>& Write) {
    TvrXMLDocument doc;
    doc.IndentOutput = true;
    doc.DeclareUtf8Texts = true;
    doc.Root()->Name = RootName;
    Write(*doc.Root());
    doc.SaveToStream(Stream);
}
