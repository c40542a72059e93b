// What a footer total counts of a record, shared by the grid's own footers (its sum list), the
// grid's export and the printed grid, so that all three show the same total:
// - an amount of money counts as its column shows it: an older database's row of 12.3456 shown
//   as "￥12.35" adds 12.35, so the total is the sum of the amounts on the rows;
// - figures of several units (89.5 m² and 12.5 m³) add up to no figure: a total keeps the units
//   of its records and shows only while there is at most one;
// - a total is the sum of its records or nothing, never another number: one beyond Currency's
//   range (about 922 trillion), or with a record's figure beyond it, shows nothing.
#pragma once

#include "db/Field.h"
#include "rtl/Currency.h"

#include <map>
#include <optional>

// A money field: a fixed-point (BCD) or currency field.
bool IsMoneyAmountField(const TField* Field);
// The decimal places a column with the display format shows the money field's amount of that sign
// at: the column's format, else the field's own, else a currency field's CurrencyDecimals; -1 when
// they are not fixed (the whole amount is shown).
int ShownMoneyPlaces(const TField* Field, const String& ColumnFormat, bool Negative);
// The amount as the column shows it (rounded to ShownMoneyPlaces, a half away from zero).
Currency ShownMoney(const TField* Field, Currency Amount, const String& ColumnFormat);
// The money field's current amount as the column shows it (0 for null).
Currency ShownMoney(const TField* Field, const String& ColumnFormat);

// The units of a total's records, counted as records are added, changed and removed.
class TFooterUnits {
public:
    // The unit of the data set's current record: the unit field's text; Null a unit of its own.
    static String UnitOf(const TField* UnitField);
    void Count(const String& Unit, int By);
    void Clear() { FCounts.clear(); }
    // At most one unit among the records counted.
    bool OneUnit() const { return FCounts.size() <= 1; }

private:
    std::map<String, int> FCounts;
};

// A record's figure for a total: its value in ten-thousandths, already rounded to a whole number of
// them; none beyond Currency's range or for what is no number (a float's 8.4E24), which no total
// can hold.
std::optional<Currency> FooterFigure(long double units);

// A total kept exactly whatever its size: the sum of its records' figures, and how many of them
// were beyond Currency's range. Records are added and taken away again (an edited or deleted row),
// so a total that left the range comes back when the records that took it there go.
class TFooterTotal {
public:
    // Adds the record's figure (By 1) or takes it away (By -1).
    void Count(std::optional<Currency> figure, int by);
    void Clear() { *this = TFooterTotal(); }
    // The sum; none when it or a figure counted is beyond Currency's range.
    std::optional<Currency> Sum() const;
    // The sum over that many records, rounded to the nearest ten-thousandth, a half away from zero
    // (0 over none); none when a figure counted is beyond Currency's range.
    std::optional<Currency> Average(int records) const;

private:
    __int128 FUnits = 0; // ten-thousandths, of the figures within the range
    int FBeyond = 0;     // records counted whose figure is beyond it
};
