// The office's display formats on the figures a report prints, as the grids show them: a text
// object that shows one numeric field of the report's data sets (its value, or a sum or other
// aggregate of it) prints it in FmtAmount, FmtPrice or FmtTotal, whatever number format its layout
// file was saved with, so printed quantities and amounts follow the decimal places of the
// office's settings; and a date that is not set (IsDateNotSet) prints empty, as the lists show it.
#pragma once

#include "rtl/Types.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

class TDataSet;
class TField;
class TvrReport;

// The display format of a numeric field by its name (lower-cased) and kind: a unit price
// ("_price", such as F_price, F_price1) FmtPrice; any other money ("price", the fee pivots'
// "f_sz" columns, a currency field) FmtTotal; a quantity ("amount", "area", any other field of
// fractions) FmtAmount; a whole-number field without such a name none ("").
String FieldDisplayFormat(const TField& field);

// Gives every text object of the report whose text is one bracketed expression of a field of
// these data sets (by their names in the layouts, such as "vrDM"; case ignored), or of an
// aggregate of one (SUM, AVG, MIN, MAX), the format of FieldDisplayFormat when the field is
// numeric; and makes the date fields of the data sets show a date that is not set empty
// (ShowNotSetDateEmpty, where the field has no text of its own). Fields of closed data sets are
// not seen and their objects keep their formats.
void ApplyReportFieldFormats(TvrReport* report, const std::map<String, TDataSet*>& dataSets);

// Gives the text objects of the report that show the field of the data set (by its name in the
// layouts, such as "vrDM"; case ignored), or an aggregate of it, the display format: a window
// whose column shows the field in another format than FieldDisplayFormat prints it as it shows it.
void SetReportFieldFormat(TvrReport* report, const String& dataSet, const String& field, const String& format);

// Empties the text objects of the report that show an aggregate (SUM, AVG, MIN, MAX) of the field
// of the data set: a total its list leaves out (figures of several units add up to none) prints
// none either, never a sum of metres and cubic metres.
void ClearReportFieldTotals(TvrReport* report, const String& dataSet, const String& field);

// While it lives, the date fields of the data sets show a date that is not set empty also after a
// data set opens again (a detail data set opens again for each master row the report prints): the
// data sets' AfterOpen does so after their own handler, which it gets back at the end.
class TNotSetDatesEmptyWhilePrinting {
public:
    explicit TNotSetDatesEmptyWhilePrinting(const std::map<String, TDataSet*>& dataSets);
    ~TNotSetDatesEmptyWhilePrinting();
    TNotSetDatesEmptyWhilePrinting(const TNotSetDatesEmptyWhilePrinting&) = delete;
    TNotSetDatesEmptyWhilePrinting& operator=(const TNotSetDatesEmptyWhilePrinting&) = delete;

private:
    std::vector<std::pair<TDataSet*, std::function<void(TDataSet*)>>> FOwnHandlers;
};
