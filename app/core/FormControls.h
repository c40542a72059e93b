// The boxes of the dialogs, each with its label to the left: text boxes, combo boxes
// filled from the option codes when they are entered, memos, number edits and date pickers; and
// money read from a number edit as Currency.
#pragma once

#include "rtl/Currency.h"
#include "rtl/Types.h"

#include <functional>
#include <string>
#include <vector>

class TComponent;
class TWinControl;
class TLabel;
class TBitBtn;
class TButton;
class TEdit;
class TComboBox;
class TMemo;
class TCheckBox;
class TKxCalcEdit;
class TCurrencyEdit;
class TCustomNumEdit;
class TDateTimePicker;

// The display format of the money edits with four decimal places (prices of spaces and parts).
inline const String PriceEditFormat = "￥,0.00##;-￥,0.00##";

// The width of the labels the boxes stand behind.
inline constexpr int DialogLabelWidth = 70;

TLabel* AddLabel(TComponent* owner, TWinControl* parent, const String& caption, int left, int top,
                 int width = DialogLabelWidth);
// The second date of a period stands behind a label "至" alone; a screen reader names it after the
// period, from the first date's label: "交款日期：自" gives "交款日期：至".
String PeriodEndName(const String& periodStartLabel);
// Names the picker so (SetAccessibleName).
void NamePeriodEnd(TDateTimePicker* picker, const String& periodStartLabel);
// A button of a picker's filter or button panel: 28 pixels high, a tab stop.
TBitBtn* AddPanelButton(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
                        int top, int width = 80);
// A picker's keys: Return on a row of its list presses ok (确定) as a click on it does, and Return
// in a box of its filter runs query. Handlers the controls have keep running first.
void PickerKeys(TWinControl* list, TButton* ok, const std::vector<TWinControl*>& filters,
                const std::function<void()>& query);
TEdit* AddEdit(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
               int top, int width);
// fillSql: filled through FillCombo each time the box is entered ("" keeps its items).
TComboBox* AddCombo(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                    int left, int top, int width, const String& fillSql = String());
// The estate box of the dialogs: filled each time it is entered with the estates of the operator's
// scope ("select f_name from T_XQinfo where f_name <> '' " + XQNameScopeSQL), keeping its text.
TComboBox* AddEstateCombo(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                          int left, int top, int width);
// What the user is told when typed or pasted text was cut at a box's limit of so many characters.
inline String TextTooLongMessage(int chars) {
    return "输入的内容太长，最多只能输入" + std::to_string(chars) + "个字符，超出的部分未被接受！";
}
// A memo takes what a memo column holds when typed or pasted: MemoFieldChars characters. A paste
// that does not fit is cut to the room left, a character typed beyond it refused, and either way
// the user is told (MsgMemoTooLong). A stored text longer than that is loaded only as far as it
// fits, and the user is told so (MemoCutMessage of the memo's caption).
inline constexpr int MemoFieldChars = 65535;
inline const String MsgMemoTooLong = TextTooLongMessage(MemoFieldChars);
// "故障现象的内容超过65535个字符，只显示了前65535个字符，保存时超出的部分将被舍去！" for the
// caption "故障现象：".
String MemoCutMessage(const String& caption);
TMemo* AddMemo(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
               int top, int width, int height);
TCheckBox* AddCheck(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                    int left, int top);
TKxCalcEdit* AddCalcEdit(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                         int left, int top, int width);
TCurrencyEdit* AddCurrencyEdit(TComponent* owner, TWinControl* parent, const String& name,
                               const String& caption, int left, int top, int width);
TDateTimePicker* AddDatePicker(TComponent* owner, TWinControl* parent, const String& name,
                               const String& caption, int left, int top, int width);

// A picker showing a date field of the list's row (today when the field is Null or not set), and
// the picker's date as the text the dialogs store ("yyyy-mm-dd").
void DateFieldToPicker(TDateTimePicker& picker, const class TField& field);
String PickerDateText(const TDateTimePicker& picker);

// The edit's value as money (rounded to the ten-thousandth).
Currency MoneyOf(TCustomNumEdit* edit);

// What a number box takes from the keyboard or a paste: at most what a money column holds
// (99,999,999,999.9999 either way), which the number columns, fifteen significant digits, also
// keep exactly. Beyond it the key is refused and the user reads MsgNumberTooLarge after the name
// of the box.
inline constexpr long double NumberEditLimit = 99999999999.9999L;
inline const String MsgNumberTooLarge = "输入的数值超出范围，最大为 99,999,999,999.9999！";
// The name of a box as its messages say it: its label without the padding spaces and the colon.
String BoxName(const String& caption);
// What a number box says when it refuses a key or a paste ("收款金额：..."): the text is no
// number, has more decimals than the box holds, is negative where the box takes none, or is
// beyond NumberEditLimit.
String NumberRefusedMessage(const String& name, int reason, const String& text, int decimalPlaces);
// A number box says in those words, naming itself, why it refuses a key or a paste, once for each
// attempt (TellNumberRefusals); LimitNumberEdit also limits it to NumberEditLimit (AddCalcEdit and
// AddCurrencyEdit do both for theirs).
void TellNumberRefusals(TCustomNumEdit* edit, const String& caption);
void LimitNumberEdit(TCustomNumEdit* edit, const String& caption);
// A grid whose cells are typed into holds what the columns hold: a number cell at most
// NumberEditLimit (saying so naming the column), a memo cell MemoFieldChars characters (telling
// the user when typed or pasted text was cut).
void LimitGridCells(class TCustomDBGridGx* grid);
// Shows a figure worked out from other boxes (a total of a price and a quantity) in a money box;
// one beyond what money holds leaves the box as it was and tells the user (MsgNumberTooLarge).
void ShowWorkedOutMoney(TCustomNumEdit* edit, const std::function<Currency()>& figure);
