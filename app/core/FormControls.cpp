/*
 * Builds the dialogs' boxes and ties each to its label, its filling and its messages. The builders
 * with a separate label make it first, hand the new box to Place for name, parent and position,
 * and then set limits and handlers. Those handlers run long after the builder has returned, so
 * they hold captions and statements by value. Number boxes share one route: LimitNumberEdit sets
 * the limit and TellNumberRefusals the answer to a refusal, worded by BoxName and
 * NumberRefusedMessage.
 */
#include "app/core/FormControls.h"

#include "app/core/DataDm.h"
#include "app/core/NotSetDate.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/Field.h"
#include "db/MoneyStorage.h"
#include "grid/DBGridGx.h"
#include "gui/AccessibleName.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

// The box behind its label, tied to it: a screen reader names the box by the label's caption
// wherever the label stands beside the boxes before it.
template <class T>
T* Place(T* control, TLabel* label, TWinControl* parent, const String& name, int left, int top, int width,
         int height) {
    control->SetName(name);
    control->SetParent(parent);
    // left is where the label starts, so the box begins DialogLabelWidth further right: left 10
    // and width 100 put it from 80 to 180.
    control->SetBounds(left + DialogLabelWidth, top, width, height);
    label->SetFocusControl(control);
    return control;
}

} // namespace

TLabel* AddLabel(TComponent* owner, TWinControl* parent, const String& caption, int left, int top, int width) {
    auto* label = new TLabel(owner);
    label->SetParent(parent);
    // Four pixels down, the 16-pixel label lies within the height of a 22-pixel box placed at the
    // same top.
    label->SetBounds(left, top + 4, width, 16);
    label->SetCaption(caption);
    return label;
}

String PeriodEndName(const String& periodStartLabel) {
    String name = Trim(periodStartLabel);
    // The ending is cut by its size in bytes, since it takes more than one. A label without it is
    // kept whole, so "日期" gives "日期至".
    if (EndsStr("自", name)) name = TrimRight(name.substr(0, name.size() - String("自").size()));
    return name + "至";
}

void NamePeriodEnd(TDateTimePicker* picker, const String& periodStartLabel) {
    SetAccessibleName(picker, PeriodEndName(periodStartLabel));
}

TBitBtn* AddPanelButton(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
                        int top, int width) {
    auto* button = new TBitBtn(owner);
    button->SetName(name);
    button->SetParent(parent);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, 28);
    return button;
}

namespace {

// Runs then the control's own key handler, then the one added.
void AddKeyDown(TWinControl* control, std::function<void(Word& key, TShiftState shift)> added) {
    // The handler is copied as it stands now, so a control's own handler must be set before this
    // call; one assigned to OnKeyDown afterwards replaces both. A handler that sets key to 0 has
    // dealt with the key, and the added one is then not run.
    TKeyEvent own = control->OnKeyDown;
    control->OnKeyDown = [own, added](TObject* sender, Word& key, TShiftState shift) {
        if (own) own(sender, key, shift);
        if (key != 0) added(key, shift);
    };
}

} // namespace

void PickerKeys(TWinControl* list, TButton* ok, const std::vector<TWinControl*>& filters,
                const std::function<void()>& query) {
    AddKeyDown(list, [ok](Word& key, TShiftState shift) {
        // With ok disabled or a shift key held, the key is left as it is and not consumed. ok is
        // held by pointer, so it must live as long as the list can receive keys.
        if (key != VK_RETURN || !shift.Empty() || !ok->Enabled()) return;
        key = 0;
        ok->Click();
    });
    for (TWinControl* box : filters)
        AddKeyDown(box, [query](Word& key, TShiftState shift) {
            if (key != VK_RETURN || !shift.Empty()) return;
            key = 0;
            query();
        });
}

TEdit* AddEdit(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
               int top, int width) {
    TLabel* label = AddLabel(owner, parent, caption, left, top);
    TEdit* edit = Place(new TEdit(owner), label, parent, name, left, top, width, 22);
    edit->SetText("");
    return edit;
}

TComboBox* AddCombo(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                    int left, int top, int width, const String& fillSql) {
    TLabel* label = AddLabel(owner, parent, caption, left, top);
    TComboBox* combo = Place(new TComboBox(owner), label, parent, name, left, top, width, 22);
    if (!fillSql.empty())
        combo->OnEnter = [combo, fillSql](TObject*) {
            // Filling keeps what the box shows.
            const String text = combo->Text();
            dmData->FillCombo(fillSql, *combo->Items());
            combo->SetText(text);
        };
    return combo;
}

TComboBox* AddEstateCombo(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                          int left, int top, int width) {
    TComboBox* combo = AddCombo(owner, parent, name, caption, left, top, width);
    // AddCombo was called without fillSql, so this is the box's one filler. The statement is put
    // together at each entry and so takes XQNameScopeSQL as it is then, not as it was when the
    // dialog was built.
    combo->OnEnter = [combo](TObject*) {
        const String text = combo->Text();
        dmData->FillCombo("select f_name from T_XQinfo where f_name <> '' " + XQNameScopeSQL, *combo->Items());
        combo->SetText(text);
    };
    return combo;
}

TMemo* AddMemo(TComponent* owner, TWinControl* parent, const String& name, const String& caption, int left,
               int top, int width, int height) {
    TLabel* label = AddLabel(owner, parent, caption, left, top);
    TMemo* memo = Place(new TMemo(owner), label, parent, name, left, top, width, height);
    memo->SetScrollBars(ssVertical);
    memo->SetText("");
    memo->SetMaxLength(MemoFieldChars);
    memo->OnTextLimited = [](TObject*) { ShowMess(MsgMemoTooLong, 2); };
    memo->OnTextCut = [caption](TObject*) { ShowMess(MemoCutMessage(caption), 2); };
    return memo;
}

String MemoCutMessage(const String& caption) {
    String name = Trim(caption);
    // Each colon is tried on what the one before left. The length to cut comes from the colon
    // itself because the full-width one is several bytes long.
    for (const String& colon : {String("："), String(":")})
        if (EndsStr(colon, name)) name.resize(name.size() - colon.size());
    return name + "的内容超过65535个字符，只显示了前65535个字符，保存时超出的部分将被舍去！";
}

TCheckBox* AddCheck(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                    int left, int top) {
    auto* check = new TCheckBox(owner);
    check->SetName(name);
    check->SetParent(parent);
    check->SetBounds(left, top + 2, 90, 20);
    check->SetCaption(caption);
    return check;
}

TKxCalcEdit* AddCalcEdit(TComponent* owner, TWinControl* parent, const String& name, const String& caption,
                         int left, int top, int width) {
    TLabel* label = AddLabel(owner, parent, caption, left, top);
    TKxCalcEdit* edit = Place(new TKxCalcEdit(owner), label, parent, name, left, top, width, 22);
    LimitNumberEdit(edit, caption);
    return edit;
}

TCurrencyEdit* AddCurrencyEdit(TComponent* owner, TWinControl* parent, const String& name,
                               const String& caption, int left, int top, int width) {
    TLabel* label = AddLabel(owner, parent, caption, left, top);
    TCurrencyEdit* edit = Place(new TCurrencyEdit(owner), label, parent, name, left, top, width, 22);
    LimitNumberEdit(edit, caption);
    return edit;
}

String BoxName(const String& caption) {
    String name = ReplaceStr(ReplaceStr(caption, " ", ""), "　", "");
    for (const String colon : {"：", ":"})
        if (name.size() >= colon.size() && name.compare(name.size() - colon.size(), colon.size(), colon) == 0)
            name.erase(name.size() - colon.size());
    return name;
}

String NumberRefusedMessage(const String& name, int reason, const String& text, int decimalPlaces) {
    switch (reason) {
    case nrTooManyDecimals:
        // Zero places have a wording of their own: 2 gives "最多只能输入2位小数", 0 gives "只能输入整数".
        return name + (decimalPlaces > 0 ? "：最多只能输入" + IntToStr(decimalPlaces) + "位小数！" : "：只能输入整数！");
    case nrNegative:
        return name + "：不能输入负数！";
    case nrTooLarge:
        return name + "：" + MsgNumberTooLarge;
    default:
        return name + "：\"" + text + "\" 不是有效的数字，请检查输入！";
    }
}

void TellNumberRefusals(TCustomNumEdit* edit, const String& caption) {
    // The name is worked out once, but the decimal places are asked of the box at each refusal, so
    // they may be changed after this call. The cast is unchecked: sender must be a TCustomNumEdit.
    edit->OnInputRefused = [name = BoxName(caption)](TObject* sender, TNumberRefusal reason, const String& text) {
        auto* box = static_cast<TCustomNumEdit*>(sender);
        ShowMess(NumberRefusedMessage(name, reason, text, box->DecimalPlaces()), 2);
    };
}

void LimitNumberEdit(TCustomNumEdit* edit, const String& caption) {
    edit->SetValueLimit(NumberEditLimit);
    TellNumberRefusals(edit, caption);
}

void LimitGridCells(TCustomDBGridGx* grid) {
    grid->SetEditNumberLimit(NumberEditLimit);
    grid->SetEditMemoLimit(MemoFieldChars);
    grid->OnEditTextLimited = [](TCustomDBGridGx*, int limit) { ShowMess(TextTooLongMessage(limit), 2); };
}

void ShowWorkedOutMoney(TCustomNumEdit* edit, const std::function<Currency()>& figure) {
    Currency value;
    try {
        // The arithmetic inside figure may overflow. That error alone is answered here; others go
        // on to the caller.
        value = figure();
    } catch (const EOverflow&) {
        ShowMess(MsgNumberTooLarge, 2);
        return;
    }
    // A figure can fit in Currency and still be too large for a money column: 1,000,000 at a price
    // of 1,000,000 gives 1,000,000,000,000, above the 99,999,999,999.9999 a column holds.
    if (!MoneyStorable(value)) {
        ShowMess(MsgNumberTooLarge, 2);
        return;
    }
    edit->SetValue(value.ToDouble());
}

TDateTimePicker* AddDatePicker(TComponent* owner, TWinControl* parent, const String& name,
                               const String& caption, int left, int top, int width) {
    TLabel* label = AddLabel(owner, parent, caption, left, top);
    TDateTimePicker* picker = Place(new TDateTimePicker(owner), label, parent, name, left, top, width, 22);
    picker->SetFormat("yyyy-MM-dd");
    return picker;
}

Currency MoneyOf(TCustomNumEdit* edit) {
    return Currency::FromDouble(edit->Value());
}

void DateFieldToPicker(TDateTimePicker& picker, const TField& field) {
    // The cast to int drops the time of day, which is the fraction of a TDateTime: 45000.75, 18:00
    // on day 45000, becomes 45000.
    picker.SetDate(IsDateNotSet(field) ? Date() : static_cast<TDateTime>(static_cast<int>(field.AsDateTime())));
}

String PickerDateText(const TDateTimePicker& picker) {
    return FormatDateTime("yyyy-mm-dd", picker.Date());
}
