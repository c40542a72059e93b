// The field classes: conversions into each class's value type and their texts.
#include "db/DataSet.h"
#include "db/DateStorage.h"
#include "db/Field.h"
#include "rtl/Format.h"
#include "rtl/ShortestDecimal.h"
#include "rtl/StrUtils.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

// Looks at text only, so a number is never blank, not even 0. The number and date conversions
// below use it to turn "" or "   " into Null before they try to parse it.
bool IsBlankText(const Variant& v) {
    return VarIsStr(v) && Trim(VarToStr(v)).empty();
}
} // namespace

// ---- text ----------------------------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
    FDataType = ftString;
    // DefaultWidth returns FSize, so a new field is also 20 wide until its size or display width
    // is set.
    FSize = 20;
}

// Picks the text by the kind of value. The special cases come before VarToStr: dates follow the
// date settings, booleans become one letter, and numbers that are not ordinal go through
// FloatToStr.
Variant TStringField::ConvertValue(const Variant& Value) const {
    // A text is kept as it is (what VarToStr would give back), without a second copy.
    if (VarType(Value) == varString) return Value;
    if (VarType(Value) == varDate) return DateTimeToStr(Value.AsDateTime());
    if (VarType(Value) == varBoolean) return String(Value.AsBoolean() ? "T" : "F");
    if (VarIsNumeric(Value) && !VarIsOrdinal(Value)) return FloatToStr(Value.AsDouble());
    return VarToStr(Value);
}

TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner) {
    FDataType = ftWideString;
}

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner) {
    FDataType = ftBlob;
}

// A Null value and an empty one both give 0.
int TBlobField::BlobSize() const {
    return IsNull() ? 0 : static_cast<int>(RawValue().AsString().size());
}

void TBlobField::SaveToStream(TStream& Stream) const {
    const String data = IsNull() ? String() : RawValue().AsString();
    if (!data.empty()) Stream.Write(data.data(), static_cast<Int64>(data.size()));
}

// Gathers the stream in pieces of up to 4096 bytes until Read returns 0 or less: 10000 bytes
// arrive as 4096, 4096 and 1808. The value is set once, after the loop, so the field never holds
// part of the data.
void TBlobField::LoadFromStream(TStream& Stream) {
    String data;
    char buf[4096];
    for (Int64 n; (n = Stream.Read(buf, sizeof buf)) > 0;)
        data.append(buf, static_cast<size_t>(n));
    SetAsString(data);
}

// Nothing is trimmed, since leading and trailing blanks are part of the data.
Variant TBlobField::ConvertValue(const Variant& Value) const {
    return VarToStr(Value);
}

String TBlobField::GetText(bool DisplayText) const {
    if (!DisplayText) return AsString();
    const String name = BlobTypeName();
    // Only the case of the name tells data from no data. The name comes from the virtual
    // BlobTypeName, so a memo field needs no GetText of its own.
    return IsNull() || RawValue().AsString().empty() ? "(" + name + ")" : "(" + UpperCase(name) + ")";
}

TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner) {
    FDataType = ftMemo;
}

// ---- numbers -------------------------------------------------------------------------------------

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) {
    FAlignment = taRightJustify;
}

void TNumericField::SetDisplayFormat(const String& Value) {
    FDisplayFormat = Value;
    Changed();
}

void TNumericField::SetEditFormat(const String& Value) {
    FEditFormat = Value;
    Changed();
}

// Filters single characters, not whole texts: "1-2" passes here and is refused only when
// ConvertValue parses it. Thousand separators do not pass.
bool TNumericField::IsValidChar(char Ch) const {
    return (Ch >= '0' && Ch <= '9') || Ch == '+' || Ch == '-' || Ch == 'e' || Ch == 'E' ||
           Ch == FormatSettings().DecimalSeparator;
}

// The value's plain text (IntToStr, FloatToStr, CurrToStr): formats are for Text and DisplayText.
String TNumericField::AsString() const {
    if (IsNull()) return String();
    const Variant& v = RawValue();
    // Currency is tested before the general numeric case, so that its decimals do not take the way
    // through a double.
    if (VarType(v) == varCurrency) return CurrToStr(v.AsCurrency());
    if (VarIsOrdinal(v)) return IntToStr(v.AsInt64());
    if (VarIsNumeric(v)) return FloatToStr(v.AsDouble());
    return VarToStr(v);
}

// Blank text clears the field. Other text is passed on unparsed, and the ConvertValue of the
// concrete class reads it, so the subclasses need no SetAsString.
void TNumericField::SetAsString(const String& Value) {
    if (Trim(Value).empty()) {
        Clear();
        return;
    }
    SetAsVariant(Value);
}

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner) {
    FDataType = ftInteger;
}

bool TIntegerField::IsValidChar(char Ch) const {
    return (Ch >= '0' && Ch <= '9') || Ch == '+' || Ch == '-';
}

// Text must be a whole number, so "2.5" is refused, while the number 2.5 is rounded, halves away
// from zero: 2.5 gives 3 and -2.5 gives -3. The work is done in Int64 so that a value such as
// 3000000000 reaches the range check intact instead of wrapping.
Variant TIntegerField::ConvertValue(const Variant& Value) const {
    if (IsBlankText(Value)) return Null();
    Int64 i = 0;
    if (VarIsStr(Value)) {
        const String s = Trim(VarToStr(Value));
        if (!TryStrToInt64(s, i)) NotValidConvertError(s, "integer value");
    } else if (VarIsOrdinal(Value))
        i = Value.AsInt64();
    else
        i = std::llround(Value.AsDouble());
    // The range follows FDataType, which is why TSmallintField only sets its type and does not
    // override the conversion.
    const Int64 lo = FDataType == ftSmallint ? -32768 : std::numeric_limits<Integer>::min();
    const Int64 hi = FDataType == ftSmallint ? 32767 : std::numeric_limits<Integer>::max();
    Int64 minV = lo, maxV = hi;
    // Setting one limit brings in both: with MaxValue 100 and MinValue left at 0 the range is 0 to
    // 100, and -1 is refused.
    if (FMinValue != 0 || FMaxValue != 0) {
        minV = FMinValue;
        maxV = FMaxValue;
    }
    if (i < minV || i > maxV)
        throw ERangeError(IntToStr(i) + " is not a valid value for field '" + DisplayName() +
                          "'. The allowed range is " + IntToStr(minV) + " to " + IntToStr(maxV));
    // The cast loses nothing, because both the type's range and the limits lie within Integer.
    return Variant(static_cast<Integer>(i));
}

// DisplayFormat is kept out of the editing text: a format with thousand separators would give
// "1,234", which ConvertValue could not read back. The same holds for TLargeintField.
String TIntegerField::GetText(bool DisplayText) const {
    const Int64 v = RawValue().AsInt64();
    const String& fmt = DisplayText ? FDisplayFormat : FEditFormat;
    if (!fmt.empty()) return FormatFloat(fmt, static_cast<Extended>(v));
    return IntToStr(v);
}

TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner) {
    FDataType = ftSmallint;
}

TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner) {
    // Only ftSmallint narrows the range in ConvertValue, so this type keeps the full Integer
    // range.
    FDataType = ftAutoInc;
    SetReadOnly(true);
}

TLargeintField::TLargeintField(TComponent* AOwner) : TNumericField(AOwner) {
    FDataType = ftLargeint;
}

bool TLargeintField::IsValidChar(char Ch) const {
    return (Ch >= '0' && Ch <= '9') || Ch == '+' || Ch == '-';
}

Variant TLargeintField::ConvertValue(const Variant& Value) const {
    if (IsBlankText(Value)) return Null();
    if (VarIsStr(Value)) {
        Int64 i = 0;
        const String s = Trim(VarToStr(Value));
        if (!TryStrToInt64(s, i)) NotValidConvertError(s, "integer value");
        return Variant(i);
    }
    // Ordinals skip the double used below, which holds whole numbers exactly only up to 2^53.
    if (VarIsOrdinal(Value)) return Variant(Value.AsInt64());
    return Variant(static_cast<Int64>(std::llround(Value.AsDouble())));
}

String TLargeintField::GetText(bool DisplayText) const {
    const Int64 v = RawValue().AsInt64();
    const String& fmt = DisplayText ? FDisplayFormat : FEditFormat;
    if (!fmt.empty()) return FormatFloat(fmt, static_cast<Extended>(v));
    return IntToStr(v);
}

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) {
    FDataType = ftFloat;
}

void TFloatField::SetCurrency(bool Value) {
    FCurrency = Value;
    Changed();
}

void TFloatField::SetPrecision(int Value) {
    // Kept within 2 to 15, so 0 becomes 2 and 20 becomes 15; a double is sure to carry 15
    // significant decimal digits. DefaultWidth follows: precision 15 gives a width of 17.
    FPrecision = Value < 2 ? 2 : (Value > 15 ? 15 : Value);
    Changed();
}

bool TFloatField::IsValidChar(char Ch) const {
    return TNumericField::IsValidChar(Ch);
}

Variant TFloatField::ConvertValue(const Variant& Value) const {
    if (IsBlankText(Value)) return Null();
    if (VarIsStr(Value)) {
        Extended e = 0;
        const String s = Trim(VarToStr(Value));
        if (!TryStrToFloat(s, e)) NotValidConvertError(s, "floating point value");
        return Variant(static_cast<double>(e));
    }
    return Variant(Value.AsDouble());
}

String TFloatField::GetText(bool DisplayText) const {
    // Formatted as the number reads, so a displayed half stays a half: 1.005 shows as 1.01 with
    // two decimals, as the same amount in a currency field or a footer does.
    const Extended v = ShortestDecimalValue(RawValue().AsDouble());
    String fmt;
    if (DisplayText && !FDisplayFormat.empty())
        fmt = FDisplayFormat;
    else if (!DisplayText && !FEditFormat.empty())
        fmt = FEditFormat;
    // A format for the wanted kind of text wins over the Currency setting and Precision, which
    // count only without one.
    if (!fmt.empty()) return FormatFloat(fmt, v);
    // The editing text uses ffFixed, without currency symbol or thousand separators, so that
    // ConvertValue can parse it again. With two currency decimals, 1234.5 is edited as 1234.50.
    if (FCurrency)
        return FloatToStrF(v, DisplayText ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed, FPrecision,
                           FormatSettings().CurrencyDecimals);
    return FloatToStrF(v, TFloatFormat::ffGeneral, FPrecision, 0);
}

// Only the texts differ from TFloatField: the inherited ConvertValue still stores a double, not a
// Currency.
TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
    FDataType = ftCurrency;
    FCurrency = true;
}

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner) {
    FDataType = ftBCD;
    FSize = 4;
}

void TBCDField::SetCurrency(bool Value) {
    FCurrency = Value;
    Changed();
}

bool TBCDField::IsValidChar(char Ch) const {
    return TNumericField::IsValidChar(Ch) && Ch != 'e' && Ch != 'E';
}

// Text is parsed straight into a Currency and a Currency is kept as it is. Any other value,
// integers included, passes through a double.
Variant TBCDField::ConvertValue(const Variant& Value) const {
    if (IsBlankText(Value)) return Null();
    if (VarIsStr(Value)) {
        ::Currency c;
        const String s = Trim(VarToStr(Value));
        if (!TryStrToCurr(s, c)) NotValidConvertError(s, "floating point value");
        return Variant(c);
    }
    if (VarType(Value) == varCurrency) return Value;
    return Variant(::Currency::FromDouble(Value.AsDouble()));
}

// Precision plays no part in the text here, unlike in TFloatField; it only sets the default width.
String TBCDField::GetText(bool DisplayText) const {
    const ::Currency v = RawValue().AsCurrency();
    String fmt;
    if (DisplayText && !FDisplayFormat.empty())
        fmt = FDisplayFormat;
    else if (!DisplayText && !FEditFormat.empty())
        fmt = FEditFormat;
    if (!fmt.empty()) return FormatCurr(fmt, v);
    if (FCurrency)
        return CurrToStrF(v, DisplayText ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed,
                          FormatSettings().CurrencyDecimals);
    return CurrToStr(v);
}

// ---- boolean -------------------------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) {
    FDataType = ftBoolean;
}

void TBooleanField::SetDisplayValues(const String& Value) {
    FDisplayValues = Value;
    if (Value.empty()) {
        FTrueText = "True";
        FFalseText = "False";
    } else {
        // Splits at the first semicolon: "Yes;No" gives "Yes" and "No", and "Yes;No;x" gives
        // "No;x" for false. Without a semicolon the whole text stands for true and the text for
        // false is empty.
        const size_t p = Value.find(';');
        FTrueText = Value.substr(0, p);
        FFalseText = p == String::npos ? String() : Value.substr(p + 1);
    }
    Changed();
}

String TBooleanField::AsString() const {
    if (IsNull()) return String();
    return RawValue().AsBoolean() ? FTrueText : FFalseText;
}

void TBooleanField::SetAsString(const String& Value) {
    if (Value.empty()) {
        // Empty input means the side whose text is empty, false before true. Only when both sides
        // have a text does it clear the field.
        if (FFalseText.empty())
            SetAsBoolean(false);
        else if (FTrueText.empty())
            SetAsBoolean(true);
        else
            Clear();
        return;
    }
    // False is tried first, so with "On;Off" the shared prefix "O" gives false and "On" gives
    // true. The length test stops input longer than the text from matching.
    for (bool b : {false, true}) {
        const String& t = b ? FTrueText : FFalseText;
        if (Value.size() <= t.size() && SameText(Value, t.substr(0, Value.size()))) {
            SetAsBoolean(b);
            return;
        }
    }
    throw EDatabaseError("'" + Value + "' is not a valid boolean value for field '" + DisplayName() + "'");
}

Variant TBooleanField::ConvertValue(const Variant& Value) const {
    if (VarIsStr(Value)) {
        const String s = Trim(VarToStr(Value));
        if (s.empty()) return Null();
        // Whole texts only, without prefixes. The field's own texts come before the fixed words
        // below and so win over them: with DisplayValues "No;Yes" the text "yes" gives false.
        for (bool b : {false, true}) {
            const String& t = b ? FTrueText : FFalseText;
            if (!t.empty() && SameText(s, t)) return Variant(b);
        }
        if (SameText(s, "true") || SameText(s, "yes") || s == "-1" || s == "1") return Variant(true);
        if (SameText(s, "false") || SameText(s, "no") || s == "0") return Variant(false);
        throw EDatabaseError("'" + s + "' is not a valid boolean value for field '" + DisplayName() + "'");
    }
    return Variant(Value.AsBoolean());
}

String TBooleanField::GetText(bool DisplayText) const {
    (void)DisplayText;
    // Display and editing share one text, so what is shown can be typed back through SetAsString.
    return AsString();
}

int TBooleanField::DefaultWidth() const {
    return static_cast<int>(std::max(FTrueText.size(), FFalseText.size()));
}

// ---- dates ---------------------------------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner) {
    FDataType = ftDateTime;
}

void TDateTimeField::SetDisplayFormat(const String& Value) {
    FDisplayFormat = Value;
    Changed();
}

String TDateTimeField::AsString() const {
    if (IsNull()) return String();
    // GetText reads the value without a test for Null, hence the check above. Passing false keeps
    // DisplayFormat out of AsString.
    return GetText(false);
}

void TDateTimeField::SetAsString(const String& Value) {
    if (Trim(Value).empty()) {
        Clear();
        return;
    }
    SetAsVariant(Value);
}

Variant TDateTimeField::ConvertValue(const Variant& Value) const {
    if (IsBlankText(Value)) return Null();
    if (VarIsStr(Value)) {
        const String s = Trim(VarToStr(Value));
        TDateTime d = 0;
        // The storage form is tried first, so a text that matches it is never read by the date
        // settings. Only when both attempts fail is the text refused.
        if (!StorageToDateTime(s, d) && !TryStrToDateTime(s, d)) NotValidConvertError(s, "date and time");
        return VarFromDateTime(d);
    }
    return VarFromDateTime(Value.AsDateTime());
}

String TDateTimeField::GetText(bool DisplayText) const {
    const TDateTime v = RawValue().AsDateTime();
    if (DisplayText && !FDisplayFormat.empty()) return FormatDateTime(FDisplayFormat, v);
    // The date and time classes only set FDataType, and this switch then picks their text.
    switch (FDataType) {
    case ftDate:
        return DateToStr(v);
    case ftTime:
        return TimeToStr(v);
    default:
        return DateTimeToStr(v);
    }
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner) {
    // The inherited ConvertValue does not cut off a time of day; the value keeps it and only the
    // text leaves it out.
    FDataType = ftDate;
}

TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner) {
    FDataType = ftTime;
}
