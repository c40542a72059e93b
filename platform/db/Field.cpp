// TField: identity, presentation, value access and text.
#include "db/Field.h"

#include "db/DataSet.h"
#include "db/DateStorage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::~TField() {
    if (FDataSet) FDataSet->RemoveField(this);
}

// Moves the field from one dataset to another, or detaches it when given nullptr. The dataset it
// leaves must be closed.
void TField::SetDataSet(TDataSet* ADataSet) {
    if (ADataSet == FDataSet) return;
    if (FDataSet) {
        if (FDataSet->Active()) DatabaseError("Cannot perform this operation on an open dataset");
        FDataSet->RemoveField(this);
    }
    if (ADataSet) {
        // A field without a name yet is added unchecked, as there is nothing to compare.
        if (!FFieldName.empty() && ADataSet->FindField(FFieldName))
            DatabaseError("Duplicate field name '" + FFieldName + "'");
        ADataSet->AddField(this);
    }
    FDataSet = ADataSet;
}

void TField::SetFieldName(const String& Value) {
    // Name, kind and size are fixed while the dataset is open; the presentation properties may
    // change then and are announced through Changed.
    if (FDataSet && FDataSet->Active()) DatabaseError("Cannot perform this operation on an open dataset");
    FFieldName = Value;
}

void TField::SetDisplayLabel(const String& Value) {
    // A label equal to the field name is kept as empty, so an empty label stands for "same as the
    // name". The comparison is with the name at the time of this call.
    FDisplayLabel = Value == FFieldName ? String() : Value;
    Changed();
}

int TField::Index() const {
    return FDataSet ? FDataSet->Fields().IndexOf(this) : -1;
}

// Value is the final position, whichever way the field moves, and is clamped to the list. In A B C
// D, moving A to 2 leaves B C D after the erase, and inserting at 2 gives B C A D.
void TField::SetIndex(int Value) {
    if (!FDataSet) return;
    auto& list = FDataSet->Fields().FList;
    const int current = Index();
    if (current < 0) return;
    Value = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
    if (Value == current) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + Value, this);
    Changed();
}

void TField::SetFieldKind(TFieldKind Value) {
    if (FDataSet && FDataSet->Active()) DatabaseError("Cannot perform this operation on an open dataset");
    FFieldKind = Value;
}

void TField::SetSize(int Value) {
    if (FDataSet && FDataSet->Active()) DatabaseError("Cannot perform this operation on an open dataset");
    FSize = Value;
}

void TField::SetDisplayWidth(int Value) {
    FDisplayWidth = Value;
    Changed();
}

void TField::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Changed();
}

void TField::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

void TField::SetReadOnly(bool Value) {
    FReadOnly = Value;
    Changed();
}

// A closed dataset is told nothing, so properties can be set up before opening without layout
// events.
void TField::Changed() {
    if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deLayoutChange, 0);
}

bool TField::CanModify() const {
    if (FReadOnly || !FDataSet) return false;
    // A calculated field can be written only while the dataset computes its calculated fields. A
    // lookup field can be written at other times too, because StoreValue turns that into a write
    // of the key fields.
    if (FFieldKind != fkData) return FDataSet->State() == dsCalcFields || FFieldKind == fkLookup;
    return FDataSet->CanModify();
}

bool TField::IsValidChar(char Ch) const {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 and be refused
    // as a control character, instead of 195.
    return static_cast<unsigned char>(Ch) >= 0x20 || Ch == '\t';
}

void TField::SetKeyFields(const String& Value) {
    FKeyFields = Value;
}
void TField::SetLookupDataSet(TDataSet* Value) {
    if (FLookupDataSet == Value) return;
    // The notification is moved along with the pointer, so that Notification can clear
    // FLookupDataSet when that dataset is destroyed before this field.
    if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
    FLookupDataSet = Value;
    if (Value) Value->FreeNotification(this);
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLookupDataSet) FLookupDataSet = nullptr;
}
void TField::SetLookupKeyFields(const String& Value) {
    FLookupKeyFields = Value;
}
void TField::SetLookupResultField(const String& Value) {
    FLookupResultField = Value;
}

void TField::FocusControl() {
    if (!FDataSet || !FDataSet->Active()) return;
    TField* self = this;
    // The event carries the address of a local pointer, valid only during this call; a handler
    // must not keep it.
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&self));
}

void TField::AccessError(const char* typeName) const {
    throw EDatabaseError("Cannot access field '" + DisplayName() + "' as type " + typeName);
}

// ---- value ---------------------------------------------------------------------------------------

const Variant& TField::RawValue() const {
    // Static because the method returns a reference: a closed dataset yields this shared Null,
    // which outlives the call.
    static const Variant null = Null();
    if (!FDataSet) DatabaseError("Field '" + DisplayName() + "' has no dataset");
    if (!FDataSet->Active()) return null;
    return FDataSet->FieldValue(this);
}

void TField::StoreValue(const Variant& Value) {
    if (!FDataSet) DatabaseError("Field '" + DisplayName() + "' has no dataset");
    // In dsCalcFields a lookup field's value is stored directly, like that of other fields.
    // Otherwise the value itself is not stored: the key fields are written instead.
    if (FFieldKind == fkLookup && FDataSet->State() != dsCalcFields) {
        // Choosing a lookup value sets the key fields to the matching record's keys.
        if (!FLookupDataSet) DatabaseError("Field '" + DisplayName() + "' cannot be modified");
        // Setting the lookup to Null sets the key fields to Null without a search.
        Variant keys = Null();
        if (!VarIsNull(Value)) {
            keys = FLookupDataSet->Lookup(FLookupResultField, Value, FLookupKeyFields);
            // A Null result counts as no match, so the present keys stay as they are when the
            // error is raised.
            if (VarIsNull(keys))
                DatabaseError("Field '" + DisplayName() + "': value not found in lookup data");
        }
        FDataSet->SetFieldValues(FKeyFields, keys);
        return;
    }
    FDataSet->SetFieldValue(this, Value);
}

bool TField::IsNull() const {
    const Variant& v = RawValue();
    return VarIsNull(v) || VarIsEmpty(v);
}

Variant TField::OldValue() const {
    // Without an open dataset the old value is Null, whereas RawValue raises an error when there
    // is no dataset.
    if (!FDataSet || !FDataSet->Active()) return Null();
    return FDataSet->OldFieldValue(this);
}

Variant TField::AsVariant() const {
    const Variant& v = RawValue();
    // Callers see one kind of missing value: Empty is given out as Null.
    return VarIsEmpty(v) ? Null() : v;
}

void TField::SetAsVariant(const Variant& Value) {
    if (VarIsNull(Value) || VarIsEmpty(Value)) {
        StoreValue(Null());
        return;
    }
    // A lookup value goes on unconverted, since it is matched against the result field of the
    // lookup dataset rather than stored as this field's own type.
    StoreValue(FFieldKind == fkLookup ? Value : ConvertValue(Value));
}

String TField::AsString() const {
    const Variant& v = RawValue();
    if (VarIsNull(v) || VarIsEmpty(v)) return String();
    // Dates and booleans get their text here, before the general conversion. "True" and "False"
    // are forms AsBoolean reads back.
    if (VarType(v) == varDate) return DateTimeToStr(v.AsDateTime());
    if (VarType(v) == varBoolean) return v.AsBoolean() ? "True" : "False";
    return VarToStr(v);
}

void TField::SetAsString(const String& Value) {
    SetAsVariant(Value);
}

Integer TField::AsInteger() const {
    if (IsNull()) return 0;
    const Variant& v = RawValue();
    if (VarIsStr(v)) {
        Int64 i = 0;
        // Parsed in 64 bits so that the range can be checked before narrowing: "3000000000" parses
        // but exceeds 2147483647, and raises the conversion error instead of wrapping.
        if (!TryStrToInt64(Trim(VarToStr(v)), i) || i < INT32_MIN || i > INT32_MAX)
            NotValidConvertError(VarToStr(v), "integer value");
        return static_cast<Integer>(i);
    }
    if (VarType(v) == varBoolean || VarType(v) == varDate) AccessError("Integer");
    return v.AsInteger();
}

void TField::SetAsInteger(Integer Value) {
    SetAsVariant(Value);
}

Int64 TField::AsLargeInt() const {
    if (IsNull()) return 0;
    const Variant& v = RawValue();
    if (VarIsStr(v)) {
        Int64 i = 0;
        if (!TryStrToInt64(Trim(VarToStr(v)), i)) NotValidConvertError(VarToStr(v), "integer value");
        return i;
    }
    if (VarType(v) == varBoolean || VarType(v) == varDate) AccessError("Largeint");
    return v.AsInt64();
}

void TField::SetAsLargeInt(Int64 Value) {
    SetAsVariant(Value);
}

double TField::AsFloat() const {
    if (IsNull()) return 0;
    const Variant& v = RawValue();
    if (VarIsStr(v)) {
        Extended e = 0;
        if (!TryStrToFloat(Trim(VarToStr(v)), e)) NotValidConvertError(VarToStr(v), "floating point value");
        return static_cast<double>(e);
    }
    // Only booleans are refused here; unlike in AsInteger, a date goes on to AsDouble.
    if (VarType(v) == varBoolean) AccessError("Float");
    return v.AsDouble();
}

void TField::SetAsFloat(double Value) {
    SetAsVariant(Value);
}

Currency TField::AsCurrency() const {
    if (IsNull()) return Currency();
    const Variant& v = RawValue();
    // A currency value is returned as it is, so it stays exact. Other values go through AsFloat,
    // with its text parsing and its refusal of booleans, and are then converted from a double.
    if (VarType(v) == varCurrency) return v.AsCurrency();
    return Currency::FromDouble(AsFloat());
}

void TField::SetAsCurrency(Currency Value) {
    SetAsVariant(Value);
}

bool TField::AsBoolean() const {
    if (IsNull()) return false;
    const Variant& v = RawValue();
    if (VarIsStr(v)) {
        const String s = Trim(VarToStr(v));
        // Text is judged by its first letter after trimming, in either case: "Yes" and "true" are
        // true, "no" is false. Blank text and digits such as "1" raise the error below.
        if (!s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y')) return true;
        if (!s.empty() && (s[0] == 'F' || s[0] == 'f' || s[0] == 'N' || s[0] == 'n')) return false;
        throw EDatabaseError("'" + s + "' is not a valid boolean value for field '" + DisplayName() + "'");
    }
    if (VarType(v) == varBoolean) return v.AsBoolean();
    AccessError("Boolean");
}

void TField::SetAsBoolean(bool Value) {
    SetAsVariant(Value);
}

TDateTime TField::AsDateTime() const {
    // Null reads as 0, which is also the day number of 1899-12-30; callers that must tell them
    // apart ask IsNull first.
    if (IsNull()) return 0;
    const Variant& v = RawValue();
    if (VarIsStr(v)) {
        const String s = Trim(VarToStr(v));
        TDateTime d = 0;
        // The storage form is tried first, so "2026-03-01" is read as year, month, day before the
        // runtime's own date parsing gets a chance at it.
        if (StorageToDateTime(s, d) || TryStrToDateTime(s, d)) return d;
        NotValidConvertError(s, "date and time");
    }
    if (VarType(v) == varDate) return v.AsDateTime();
    AccessError("DateTime");
}

void TField::SetAsDateTime(TDateTime Value) {
    // VarFromDateTime makes the value a date variant, the kind AsDateTime accepts, before
    // SetAsVariant converts it.
    SetAsVariant(VarFromDateTime(Value));
}

WideString TField::AsWideString() const {
    return VarToWideStr(Variant(AsString()));
}

void TField::SetAsWideString(const WideString& Value) {
    SetAsString(VarToStr(Variant(Value)));
}

// ---- text ----------------------------------------------------------------------------------------

String TField::GetText(bool DisplayText) const {
    (void)DisplayText;
    // The flag makes no difference here: both uses get the plain value text.
    return AsString();
}

String TField::DisplayText() const {
    String s;
    // The handler replaces the whole text and is called for Null too. It starts from an empty
    // string, so one that sets nothing displays nothing.
    if (OnGetText) {
        OnGetText(const_cast<TField*>(this), s, true);
        return s;
    }
    // A blob shows its kind even when empty.
    return IsNull() && !IsBlob() ? String() : GetText(true);
}

String TField::Text() const {
    String s;
    if (OnGetText) {
        OnGetText(const_cast<TField*>(this), s, false);
        return s;
    }
    // Unlike DisplayText, a Null blob gives empty text here, not the name of its kind.
    return IsNull() ? String() : GetText(false);
}

void TField::SetText(const String& Value) {
    // With a handler set, the text is not stored here: the handler has to assign the field's value
    // itself.
    if (OnSetText)
        OnSetText(this, Value);
    else
        SetAsString(Value);
}
