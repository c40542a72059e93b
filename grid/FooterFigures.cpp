/*
 * Turns the money amounts of records into what a footer adds up, and keeps running totals that
 * records can join and leave. An amount is first rounded to the decimal places its column shows,
 * then counted as whole ten-thousandths in a 128-bit sum. Units are tallied separately, by text.
 * Range is checked only when a result is read, so a passing excess does no harm.
 */
#include "grid/FooterFigures.h"

#include "rtl/Format.h"

#include <cstdint>

bool IsMoneyAmountField(const TField* Field) {
    if (!Field) return false;
    if (Field->DataType() == ftBCD || Field->DataType() == ftFMTBcd || Field->DataType() == ftCurrency) return true;
    // A float field counts as money only with its currency flag set, while the types above count
    // by data type alone.
    const auto* f = dynamic_cast<const TFloatField*>(Field);
    return f && f->Currency();
}

int ShownMoneyPlaces(const TField* Field, const String& ColumnFormat, bool Negative) {
    if (!IsMoneyAmountField(Field)) return -1;
    if (!ColumnFormat.empty()) return FormatDecimalPlaces(ColumnFormat, Negative);
    const auto* n = dynamic_cast<const TNumericField*>(Field);
    if (n && !n->DisplayFormat().empty()) return FormatDecimalPlaces(n->DisplayFormat(), Negative);
    const auto* b = dynamic_cast<const TBCDField*>(Field);
    const auto* f = dynamic_cast<const TFloatField*>(Field);
    if ((b && b->Currency()) || (f && f->Currency())) return FormatSettings().CurrencyDecimals;
    return -1;
}

Currency ShownMoney(const TField* Field, Currency Amount, const String& ColumnFormat) {
    const int places = ShownMoneyPlaces(Field, ColumnFormat, Amount.Value < 0);
    // Currency holds four decimals, so four or more places leave nothing to round.
    return places < 0 || places >= 4 ? Amount : RoundCurrency(Amount, places);
}

Currency ShownMoney(const TField* Field, const String& ColumnFormat) {
    if (Field->IsNull()) return Currency();
    return ShownMoney(Field, Field->AsCurrency(), ColumnFormat);
}

String TFooterUnits::UnitOf(const TField* UnitField) {
    // "=" before a text keeps every text apart from the Null mark.
    return UnitField->IsNull() ? String("\x01") : "=" + UnitField->AsString();
}

void TFooterUnits::Count(const String& Unit, int By) {
    auto it = FCounts.find(Unit);
    if (By > 0) {
        if (it == FCounts.end()) it = FCounts.emplace(Unit, 0).first;
        it->second += By;
        return;
    }
    // A unit whose count reaches zero must leave the map, since OneUnit goes by the map's size.
    // Taking away a unit that was never counted does nothing.
    if (it != FCounts.end() && (it->second += By) <= 0) FCounts.erase(it);
}

std::optional<Currency> FooterFigure(long double units) {
    // (NaN fails both comparisons.)
    if (!(units >= -9223372036854775808.0L && units < 9223372036854775808.0L)) return std::nullopt;
    // The upper bound above is strict because 2^63 itself does not fit Int64.
    return Currency::FromRaw(static_cast<Int64>(units));
}

void TFooterTotal::Count(std::optional<Currency> figure, int by) {
    if (figure)
        FUnits += static_cast<__int128>(figure->Value) * by;
    else
        FBeyond += by;
}

namespace {
std::optional<Currency> WithinRange(__int128 units) {
    if (units < INT64_MIN || units > INT64_MAX) return std::nullopt;
    return Currency::FromRaw(static_cast<Int64>(units));
}
} // namespace

std::optional<Currency> TFooterTotal::Sum() const {
    if (FBeyond != 0) return std::nullopt;
    return WithinRange(FUnits);
}

std::optional<Currency> TFooterTotal::Average(int records) const {
    if (FBeyond != 0) return std::nullopt;
    if (records == 0) return Currency();
    __int128 quotient = FUnits / records;
    const __int128 rest = FUnits % records; // of the sum's sign
    // Division truncates toward zero, so a remainder of at least half the divisor moves the
    // quotient one further out: 5 over 2 gives 2 rest 1, hence 3, and -5 gives -3.
    if (2 * (rest < 0 ? -rest : rest) >= (records < 0 ? -static_cast<__int128>(records) : records))
        quotient += (FUnits < 0) == (records < 0) ? 1 : -1;
    return WithinRange(quotient);
}
