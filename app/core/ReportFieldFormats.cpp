/*
 * Finds which data set field a report's text object shows by parsing the object's text, then
 * overwrites its number format or empties it. ShownField does that parsing for each function here
 * that visits the objects. ApplyReportFieldFormats also needs the live field, to choose a format
 * from its name and class, whereas SetReportFieldFormat and ClearReportFieldTotals compare names
 * only and so need no open data set. A format given by SetReportFieldFormat lasts only if
 * ApplyReportFieldFormats does not run after it. Unset dates are handled on the fields instead,
 * once for open data sets and again through a wrapped AfterOpen.
 */
#include "app/core/ReportFieldFormats.h"

#include "app/core/NotSetDate.h"
#include "app/core/PubUnit.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <regex>

namespace {

// The data set name and field of a text that is one expression of a field: [vrDM."F_amount"],
// [<vrDM."F_amount">], [SUM(vrDM."F_amount")], [SUM(<vrDM."F_amount">, MasterData1)].
bool ShownField(const String& text, String& dataSet, String& field) {
    // Static, so the pattern is compiled once. Group 1 is the data set, group 2 the field:
    // [SUM(<vrDM."F_amount">, MasterData1)] gives vrDM and F_amount. The whole text has to match,
    // so words before or after the brackets make it fail, and the outputs then stay untouched.
    static const std::regex pattern(
        R"re(^\s*\[\s*(?:(?:SUM|AVG|MIN|MAX)\s*\(\s*)?<?\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*"([^"]+)"\s*>?\s*(?:,[^\])]*)?\)?\s*\]\s*$)re",
        std::regex::icase);
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return false;
    // "[vrDM."F"])" or "[SUM(vrDM."F"]": brackets of an aggregate come in pairs.
    const bool opened = text.find('(') != String::npos;
    const bool closed = text.find(')') != String::npos;
    if (opened != closed) return false;
    dataSet = match[1];
    field = match[2];
    return true;
}

bool IsWholeNumberField(const TField& field) {
    return dynamic_cast<const TIntegerField*>(&field) || dynamic_cast<const TLargeintField*>(&field);
}

bool IsMoneyTypedField(const TField& field) {
    return field.DataType() == ftCurrency || field.DataType() == ftBCD;
}

// Expects a lower-cased name. At least one digit must follow the prefix and nothing else may:
// f_sz12 passes, f_sz and f_szname do not.
bool IsPivotAmount(const String& name) {
    return name.size() > 4 && name.compare(0, 4, "f_sz") == 0 &&
           name.find_first_not_of("0123456789", 4) == String::npos;
}

// The first name that matches ends the search, even if its data set is closed; the result is then
// nullptr, as for an unknown field.
TField* FindShownField(const std::map<String, TDataSet*>& dataSets, const String& dataSet, const String& name) {
    for (const auto& [userName, data] : dataSets)
        if (data && SameText(userName, dataSet)) return data->Active() ? data->FindField(name) : nullptr;
    return nullptr;
}

} // namespace

// The order of the tests decides. "_price" comes before "price", so F_price gets FmtPrice but
// F_totalprice FmtTotal. The name is tested before the class, so an integer F_amount still gets
// FmtAmount, while an integer F_count gets none.
String FieldDisplayFormat(const TField& field) {
    if (!dynamic_cast<const TNumericField*>(&field)) return String();
    const String name = LowerCase(field.FieldName());
    if (name.find("_price") != String::npos) return FmtPrice;
    if (name.find("price") != String::npos || IsPivotAmount(name) || IsMoneyTypedField(field))
        return FmtTotal;
    if (name.find("amount") != String::npos || name.find("area") != String::npos || !IsWholeNumberField(field))
        return FmtAmount;
    return String();
}

namespace {
void ShowNotSetDatesEmpty(TDataSet& data) {
    for (int i = 0; i < data.FieldCount(); ++i) {
        TField* field = data.Fields()[i];
        if (dynamic_cast<TDateTimeField*>(field) && !field->OnGetText) ShowNotSetDateEmpty(*field);
    }
}
} // namespace

TNotSetDatesEmptyWhilePrinting::TNotSetDatesEmptyWhilePrinting(const std::map<String, TDataSet*>& dataSets) {
    for (const auto& [userName, data] : dataSets) {
        if (!data) continue;
        // Two copies of the old handler are needed: the lambda keeps one to call first, and the
        // other moves into FOwnHandlers for the destructor. The data sets are held by plain
        // pointer, so they must outlive this object.
        std::function<void(TDataSet*)> own = data->AfterOpen;
        data->AfterOpen = [own](TDataSet* opened) {
            if (own) own(opened);
            ShowNotSetDatesEmpty(*opened);
        };
        FOwnHandlers.emplace_back(data, std::move(own));
    }
}

TNotSetDatesEmptyWhilePrinting::~TNotSetDatesEmptyWhilePrinting() {
    // Backwards, so that a data set given twice gets its own handler back last.
    for (auto it = FOwnHandlers.rbegin(); it != FOwnHandlers.rend(); ++it)
        it->first->AfterOpen = std::move(it->second);
}

namespace {
// Sets the kind along with the format string, so an object whose layout had another kind becomes
// numeric too.
void SetNumberFormat(TvrCustomMemoView& memo, const String& format) {
    TvrFormat shown;
    shown.SetKind(fkNumeric);
    shown.SetFormatStr(format);
    memo.SetDisplayFormat(&shown);
}
} // namespace

void ApplyReportFieldFormats(TvrReport* report, const std::map<String, TDataSet*>& dataSets) {
    for (const auto& [userName, data] : dataSets)
        if (data && data->Active()) ShowNotSetDatesEmpty(*data);
    for (TvrComponent* object : report->AllObjects()) {
        auto* memo = dynamic_cast<TvrCustomMemoView*>(object);
        if (!memo) continue;
        String dataSet, name;
        if (!ShownField(WideToUtf8(memo->Text()), dataSet, name)) continue;
        const TField* field = FindShownField(dataSets, dataSet, name);
        if (!field) continue;
        // An empty result means that no office format applies, and the object keeps the one from
        // its layout.
        const String format = FieldDisplayFormat(*field);
        if (!format.empty()) SetNumberFormat(*memo, format);
    }
}

namespace {
// The report's text objects that show the field of the data set, or an aggregate of it.
std::vector<TvrCustomMemoView*> MemosShowing(TvrReport* report, const String& dataSet, const String& field) {
    // The pointers belong to the report; they are collected before the callers change any object.
    std::vector<TvrCustomMemoView*> memos;
    for (TvrComponent* object : report->AllObjects()) {
        auto* memo = dynamic_cast<TvrCustomMemoView*>(object);
        String shownSet, shownField;
        if (memo && ShownField(WideToUtf8(memo->Text()), shownSet, shownField) && SameText(shownSet, dataSet) &&
            SameText(shownField, field))
            memos.push_back(memo);
    }
    return memos;
}
} // namespace

void SetReportFieldFormat(TvrReport* report, const String& dataSet, const String& field, const String& format) {
    for (TvrCustomMemoView* memo : MemosShowing(report, dataSet, field))
        SetNumberFormat(*memo, format);
}

// The parenthesis tells an aggregate from the plain field: [SUM(vrDM."F_amount")] is emptied,
// [vrDM."F_amount"] stays. An emptied object no longer matches ShownField, so later calls pass it
// by.
void ClearReportFieldTotals(TvrReport* report, const String& dataSet, const String& field) {
    for (TvrCustomMemoView* memo : MemosShowing(report, dataSet, field))
        if (WideToUtf8(memo->Text()).find('(') != String::npos) memo->SetText(WideString());
}
