// The numeric edits: single-line edits that hold one floating-point value. The user types the
// number in plain form while the control has the focus; when it loses the focus the control
// paints the value through its display format (thousands separators, currency sign, fixed
// decimals). Numbers are parsed and formatted only through the runtime's formatting module with
// the program's format settings.
//
//   TCustomNumEdit      value, range, rounding, key filtering, edit and display text, painting
//   TCurrencyEdit       no button; the default display format comes from the currency settings
//   TKxCustomCalcEdit   the button drops down the calculator
//   TKxCalcEdit         TKxCustomCalcEdit with the button properties published
#pragma once

#include "controls/kxToolEdit.h"

#include <functional>
#include <optional>

// Why a typed key or a paste was refused: the text it would make is no number (nor the start of
// one), has more decimals than the edit holds, is negative where the range is not, or is beyond
// the value limit.
enum TNumberRefusal { nrNotANumber, nrTooManyDecimals, nrNegative, nrTooLarge };
using TNumberRefusedEvent = std::function<void(TObject* Sender, TNumberRefusal Reason, const String& Text)>;

class TCustomNumEdit : public TCustomComboEdit {
    ORV_META(TCustomNumEdit, TCustomComboEdit)
    explicit TCustomNumEdit(TComponent* AOwner);
    ~TCustomNumEdit() override;

    // The value, re-read from the edit text unless designing; never raises (an unparsable text
    // reads as MinValue).
    Extended Value();
    void SetValue(Extended v);
    Extended MinValue() const { return FMinValue; }
    void SetMinValue(Extended v);
    Extended MaxValue() const { return FMaxValue; }
    void SetMaxValue(Extended v);
    int DecimalPlaces() const { return static_cast<int>(FDecimalPlaces); }
    void SetDecimalPlaces(int v);
    bool DecimalPlaceRound() const { return FRoundToPlaces; }
    void SetDecimalPlaceRound(bool v);
    String DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const String& v);
    bool ZeroEmpty() const { return FZeroEmpty; }
    void SetZeroEmpty(bool v);
    bool BeepOnError() const { return FBeepOnError; }
    void SetBeepOnError(bool v);
    bool CheckOnExit() const { return FCheckOnExit; }
    void SetCheckOnExit(bool v) { FCheckOnExit = v; }
    bool FormatOnEditing() const { return FFormatOnEditing; }
    void SetFormatOnEditing(bool v);
    // The largest magnitude the user may type or paste (0, the default: any number): a key or a
    // paste that would go beyond it is refused (nrTooLarge). Values written by code are not
    // limited.
    Extended ValueLimit() const { return FValueLimit; }
    void SetValueLimit(Extended v) { FValueLimit = v; }
    // A refused key or paste beeps (BeepOnError) and raises OnInputRefused with the reason and the
    // text it would have made, so the window can say in its own words what the field takes. Keys
    // refused one after another for the same reason (digits typed on beyond the limit) raise it
    // once: the user is told once for each attempt.
    TNumberRefusedEvent OnInputRefused;
    // Where the display text is painted (default right).
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);

    // The value to store for X: rounded to DecimalPlaces when DecimalPlaceRound, then kept in the
    // range. With RaiseOnError a changed value raises ERangeError "Value must be between ...".
    Extended ConstrainValue(Extended X, bool RaiseOnError);
    // Any text into one StrToFloat accepts when it is a plain number.
    static String StripFormatting(const String& S);
    // Thousands separators put into the integer part (Group) or not.
    static String InsertThousandSeparators(const String& S, bool Group);
    virtual void UpdateEditText();
    virtual String DefaultDisplayFormat() const;
    virtual bool CharIsAcceptable(char16_t Key);
    virtual String DisplayValueText();
    virtual void SyncPopupSettings();
    // The text painted now (the drop-down's while it is open, else the display text).
    String PaintedText();

    // Text := "" (value 0).
    void Clear();
    // The edit text rebuilt from the value and selected.
    void Reset();

    void KeyPress(char16_t& Key) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    void SetTextValue(const String& v) override;
    void Change() override;
    void DoPaste() override;
    bool PaintsItself() const override;
    void PaintEdit(TCanvas* Canvas) override;
    void EnabledChanged() override;
    void FontChanged() override;
    TBitmap* DefaultGlyphBitmap(bool& DestroyAfterUse) override;
    void TakePopupValue(const Variant& Value) override;
    // Reads the value from the edit text (raises on an unparsable text).
    void ParseEditText();
    void FormatWhileEditing();
    void SetEditText(const String& v);
    // The edit text rebuilt from the value, unless this edit's change event is running and the
    // text already reads as the value (see SetValue).
    void KeepOrUpdateEditText();
    bool EditTextReads(Extended v);
    // The edit text with the selection replaced by Key, as typed and stripped of formatting.
    String TypedText(char16_t Key);
    String TextWithKey(char16_t Key);
    bool BeyondLimit(const String& Text) const;
    // Why a stripped text may not stand in the edit while it is typed, nothing when it may
    // (a number, or the start of one: a sign, a decimal separator).
    std::optional<TNumberRefusal> RefusalOf(const String& Text) const;
    void Refuse(TNumberRefusal Reason, const String& Text);

private:
    TAlignment FAlignment = taRightJustify;
    Extended FValue = 0;
    Extended FMinValue = 0;
    Extended FMaxValue = 0;
    Cardinal FDecimalPlaces = 2;
    bool FBeepOnError = true;
    bool FCheckOnExit = false;
    bool FZeroEmpty = true;
    bool FFormatOnEditing = false;
    bool FFormatting = false;
    Extended FValueLimit = 0;
    int FChangeDepth = 0; // this edit's change event is running (nested writes count)
    std::optional<TNumberRefusal> FToldRefusal; // the reason the last key was refused for, told
    String FDisplayFormat;
    bool FRoundToPlaces = false;
};

class TCurrencyEdit : public TCustomNumEdit {
    ORV_META(TCurrencyEdit, TCustomNumEdit)
    explicit TCurrencyEdit(TComponent* AOwner);
    String DefaultDisplayFormat() const override;
};

class TKxCustomCalcEdit : public TCustomNumEdit {
    ORV_META(TKxCustomCalcEdit, TCustomNumEdit)
    explicit TKxCustomCalcEdit(TComponent* AOwner);
    ~TKxCustomCalcEdit() override;
};

class TKxCalcEdit : public TKxCustomCalcEdit {
    ORV_META(TKxCalcEdit, TKxCustomCalcEdit)
    explicit TKxCalcEdit(TComponent* AOwner) : TKxCustomCalcEdit(AOwner) {}
};
