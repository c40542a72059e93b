#include "app/core/NotSetDate.h"

#include "db/Field.h"
#include "gui/ComCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

namespace {

const String FirstSetDate = "1901-08-14";

bool IsDateField(const TField& field) {
    return field.DataType() == ftDate || field.DataType() == ftDateTime;
}

} // namespace

bool IsDateNotSet(const String& dateText) {
    return Trim(dateText) < FirstSetDate;
}

bool IsDateNotSet(const TField& field) {
    if (IsDateField(field)) {
        if (field.IsNull()) return true;
        // A time of day (a patrol's 时间) is held on the first day, 1899-12-30, with its time.
        const TDateTime value = field.AsDateTime();
        if (value > 0 && value < 1) return false;
        return IsDateNotSet(FormatDateTime("yyyy-MM-dd", value));
    }
    return Trim(field.AsString()) == NotSetDateText;
}

void ShowNotSetDateEmpty(TField& field) {
    field.OnGetText = [](TField* sender, String& text, bool displayText) {
        if (IsDateNotSet(*sender)) {
            text.clear();
            return;
        }
        // A date that is set shows in the field's format; a time of day without one as its time.
        const auto* date = dynamic_cast<const TDateTimeField*>(sender);
        const TDateTime value = date ? sender->AsDateTime() : 0;
        if (displayText && date && !date->DisplayFormat().empty())
            text = FormatDateTime(date->DisplayFormat(), value);
        else if (date && value > 0 && value < 1)
            text = FormatDateTime("hh:nn:ss", value);
        else
            text = sender->AsString();
    };
}

void DateToPicker(TDateTimePicker& picker, const String& dateText) {
    if (IsDateNotSet(dateText)) {
        picker.SetDateTime(Now());
        picker.SetChecked(false);
    } else {
        picker.SetDateTime(StrToDateTime(Trim(dateText)));
        picker.SetChecked(true);
    }
}

String DateFromPicker(const TDateTimePicker& picker) {
    return picker.Checked() ? FormatDateTime("yyyy-MM-dd", picker.Date()) : NotSetDateText;
}
