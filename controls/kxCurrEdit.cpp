// The numeric edit engine: value, range and rounding, edit and display texts, key filtering,
// paste, entering and leaving, painting; the currency edit and the calculator edit.
#include "controls/kxCurrEdit.h"

#include "classes/MetaBuilder.h"
#include "controls/KxCalc.h"
#include "controls/kxStrUtils.h"
#include "controls/kxVclutils.h"
#include "gui/Colors.h"
#include "gui/Forms.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/NumberText.h"
#include "rtl/ScopeGuards.h"
#include "rtl/SysUtils.h"

#include <cmath>

namespace {

// The calculator glyph of the numeric edits' button, loaded once and shared.
TBitmap* CalcGlyph() {
    // The static is filled on the first call and owns the bitmap for the rest of the program, so a
    // caller must not delete the pointer it gets. DefaultGlyphBitmap says so by clearing
    // DestroyAfterUse.
    static std::unique_ptr<TBitmap> glyph = [] {
        auto b = std::make_unique<TBitmap>();
        LoadKxBitmap(*b, "CEDITBMP");
        return b;
    }();
    return glyph.get();
}

// Rewrites of the edit text by the control itself: no change handling meanwhile.
class TFormattingMark {
public:
    // The earlier flag value is kept and put back, instead of plain false, so a mark opened inside
    // another one does not end the outer one early.
    explicit TFormattingMark(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    ~TFormattingMark() { FFlag = FOld; }

private:
    // A reference, so the flag must outlive the mark.
    bool& FFlag;
    bool FOld;
};

char Sep() {
    return FormatSettings().DecimalSeparator;
}

} // namespace

TCustomNumEdit::TCustomNumEdit(TComponent* AOwner) : TCustomComboEdit(AOwner) {
    SetMaxLength(0);
    // While this constructor runs, the call reaches this class's own version, ",0.##". A
    // descendant with another default has to set it again in its own constructor, as TCurrencyEdit
    // does.
    FDisplayFormat = DefaultDisplayFormat();
    SetEditAlignment(taLeftJustify);
    FDefNumGlyphs = 2;
    UpdateEditText();
    // FCreating is up only while the glyph kind and the button width are set; the button is then
    // laid out once, with both in place.
    FCreating = true;
    SetGlyphKind(gkDefault);
    SetButtonWidth(21);
    FCreating = false;
    LayoutButton();
}

TCustomNumEdit::~TCustomNumEdit() {
    // The callback is cut before the popup is deleted, so a close during the deletion cannot call
    // into an edit that is already partly destroyed. The pointer is cleared so that nothing later
    // in the destruction finds a dangling popup.
    if (FPopup) {
        FPopup->OnPopupClosed = nullptr;
        delete FPopup;
        FPopup = nullptr;
    }
}

TBitmap* TCustomNumEdit::DefaultGlyphBitmap(bool& DestroyAfterUse) {
    DestroyAfterUse = false;
    return CalcGlyph();
}

String TCustomNumEdit::DefaultDisplayFormat() const {
    return ",0.##";
}

// ---------------------------------------------------------------------------------------------
// Value, range, rounding

Extended TCustomNumEdit::ConstrainValue(Extended X, bool RaiseOnError) {
    // Rounds first, if asked, then applies the range, and returns the result without touching
    // FValue.
    Extended result = X;
    if (FRoundToPlaces) {
        // Rounding half away from zero with a bias of 0.00000001 units of the last place, all in
        // floating point: values beyond the range of a 64-bit integer stay as large as they are.
        const Extended n = static_cast<Extended>(FDecimalPlaces);
        const Extended up = std::exp(n * std::log(10.0L));
        const Extended down = std::exp(-n * std::log(10.0L));
        const Extended s = X > 0 ? 1 : X < 0 ? -1 : 0;
        // With 2 places, 1.005 scales to 100.5, the bias makes it 101.00000001, and truncation
        // gives 101, so 1.01. 1.004 ends at 100.90000001 and gives 1.00. The sign factor mirrors
        // this for negative values.
        const Extended scaled = X * up + s * 0.50000001L;
        // When the scaling overflows to infinity, the value is kept unrounded.
        if (std::isfinite(scaled)) result = std::trunc(scaled) * down;
        // X takes the rounded value, so that the comparison before the raise sees only a change
        // made by the range; rounding alone is no range error.
        X = result;
    }
    // Equal limits, such as 0 and 0, mean no range at all.
    if (FMinValue < FMaxValue) {
        if (result < FMinValue)
            result = FMinValue;
        else if (result > FMaxValue)
            result = FMaxValue;
    } else if (FMinValue > FMaxValue) {
        // Limits in reverse order leave one side open when one of them is 0. Minimum 5 with
        // maximum 0 is a lower bound only: 3 becomes 5 and 900 stays. Minimum 0 with maximum -5 is
        // an upper bound only: 3 becomes -5. Other reversed pairs limit nothing.
        if (FMaxValue == 0) {
            if (result < FMinValue) result = FMinValue;
        } else if (FMinValue == 0) {
            if (result > FMaxValue) result = FMaxValue;
        }
    }
    if (RaiseOnError && result != X) {
        const int places = static_cast<int>(FDecimalPlaces);
        throw ERangeError(
            Format("Value must be between %.*f and %.*f", {places, FMinValue, places, FMaxValue}));
    }
    return result;
}

// Reading the value has a side effect: outside design mode the current text is parsed into FValue
// first. A text that does not parse gives FMinValue instead of an exception, and FValue keeps
// that.
Extended TCustomNumEdit::Value() {
    if (ComponentState().Contains(csDesigning)) return FValue;
    try {
        ParseEditText();
    } catch (const Exception&) {
        FValue = FMinValue;
    }
    return FValue;
}

void TCustomNumEdit::ParseEditText() {
    // If the conversion raises, the assignment is never reached and FValue keeps its old value. A
    // number out of range is clamped silently, and the text is not rewritten here.
    FValue = ConstrainValue(StrToFloat(StripFormatting(TCustomEdit::GetText())), false);
}

void TCustomNumEdit::SetValue(Extended v) {
    FValue = ConstrainValue(v, false);
    KeepOrUpdateEditText();
    Invalidate();
}

// The change handlers that run while the user types often write the edit's own value back (a
// total worked out from it, shown again): rebuilding the text then would take away what is being
// typed ("150." becomes "150", and the next "5" makes 1505). So while this edit's change event
// runs, a value the text already reads as, to the edit's decimal places, leaves the text as typed.
void TCustomNumEdit::KeepOrUpdateEditText() {
    if (FChangeDepth > 0 && EditTextReads(FValue)) return;
    UpdateEditText();
}

bool TCustomNumEdit::EditTextReads(Extended v) {
    Extended typed = 0;
    if (!TryStrToFloat(StripFormatting(TCustomEdit::GetText()), typed)) return false;
    // The typed number goes through the same range and rounding as the stored one. With a range of
    // 0 to 100, "500" reads as 100, so a handler writing 100 back leaves the "500" standing while
    // the user types.
    typed = ConstrainValue(typed, false);
    const Extended scale = std::pow(10.0L, static_cast<Extended>(FDecimalPlaces));
    // Both sides are compared as whole units of the last place: with 2 places, 1.004 and 1 both
    // give 100 and count as equal.
    return std::round(typed * scale) == std::round(v * scale);
}

void TCustomNumEdit::SetMinValue(Extended v) {
    if (v == FMinValue) return;
    FMinValue = v;
    // Sends the stored value through the new range at once: with no maximum set, a new minimum of
    // 10 lifts a 3 to 10.
    SetValue(FValue);
}

void TCustomNumEdit::SetMaxValue(Extended v) {
    if (v == FMaxValue) return;
    FMaxValue = v;
    SetValue(FValue);
}

void TCustomNumEdit::SetDecimalPlaces(int v) {
    // A negative count is taken as 0; the cast to unsigned would otherwise turn it into a huge
    // one.
    const Cardinal places = static_cast<Cardinal>(std::max(0, v));
    if (places == FDecimalPlaces) return;
    FDecimalPlaces = places;
    FValue = ConstrainValue(FValue, false);
    UpdateEditText();
    Invalidate();
}

void TCustomNumEdit::SetDecimalPlaceRound(bool v) {
    if (v == FRoundToPlaces) return;
    FRoundToPlaces = v;
    // Turning rounding on rounds the stored value immediately, not only at the next assignment.
    FValue = ConstrainValue(FValue, false);
    Invalidate();
}

void TCustomNumEdit::SetDisplayFormat(const String& v) {
    if (v == FDisplayFormat) return;
    FDisplayFormat = v;
    Invalidate();
    UpdateEditText();
}

void TCustomNumEdit::SetZeroEmpty(bool v) {
    if (v == FZeroEmpty) return;
    FZeroEmpty = v;
    UpdateEditText();
}

void TCustomNumEdit::SetBeepOnError(bool v) {
    if (v == FBeepOnError) return;
    FBeepOnError = v;
    SyncPopupSettings();
}

void TCustomNumEdit::SetAlignment(TAlignment v) {
    if (v == FAlignment) return;
    FAlignment = v;
    Invalidate();
}

void TCustomNumEdit::SetFormatOnEditing(bool v) {
    FFormatOnEditing = v;
    // The edit's own text follows the chosen alignment only while it is formatted during typing;
    // otherwise it is typed left-aligned. The painted text uses FAlignment in either case.
    SetEditAlignment(v ? FAlignment : taLeftJustify);
    // Without the focus there is nothing to reformat: DoEnter builds the text and applies the
    // formatting on entry.
    if (!FFocused) return;
    if (v) {
        FormatWhileEditing();
    } else {
        TFormattingMark mark(FFormatting);
        // Called for its side effect: the typed text is read into FValue before the text is
        // rebuilt from it. "1,234.5" becomes 1234.5 and then "1234.5", and nothing typed is lost.
        Value();
        UpdateEditText();
    }
}

void TCustomNumEdit::SyncPopupSettings() {
    // The cast gives null for no popup as well as for a popup of another kind, so this can be
    // called at any time, also before a popup exists.
    if (auto* calc = dynamic_cast<TPopupCalculator*>(FPopup))
        if (calc->Calculator()) {
            calc->Calculator()->SetPrecision(15);
            calc->Calculator()->SetBeepOnError(FBeepOnError);
        }
}

// ---------------------------------------------------------------------------------------------
// Texts

String TCustomNumEdit::StripFormatting(const String& S) {
    const TFormatSettings& fs = FormatSettings();
    String r = TrimSpaces(S);
    // Must come before the replacements below. If both separators are the same character it is
    // kept, since removing it would take the decimal separator too.
    if (fs.DecimalSeparator != fs.ThousandSeparator) r = RemoveChar(r, fs.ThousandSeparator);
    // A point or comma that is not the thousand separator is read as the decimal one. With a
    // decimal comma and a space for thousands, "1 234.5" becomes "1234,5"; with a point for
    // thousands, "1.234,5" becomes "1234,5".
    if (fs.DecimalSeparator != '.' && fs.ThousandSeparator != '.')
        r = ReplaceAll(r, ".", String(1, fs.DecimalSeparator));
    if (fs.DecimalSeparator != ',' && fs.ThousandSeparator != ',')
        r = ReplaceAll(r, ",", String(1, fs.DecimalSeparator));
    // What is left of a number being typed (a sign, a decimal separator) reads as zero.
    const String sep(1, fs.DecimalSeparator);
    if (r.empty() || r == "+" || r == sep || r == "+" + sep) r = "0";
    // The sign is kept, but -0 is not below zero, so RefusalOf lets a lone minus pass even where
    // negative numbers are refused; "-5" is then refused.
    if (r == "-" || r == "-" + sep) r = "-0";
    return r;
}

// Groups only the integer digits: the sign is taken off first and the decimals or exponent are cut
// off, then put back unchanged. "-1234567.5" becomes "-1,234,567.5" with comma and point as
// separators.
String TCustomNumEdit::InsertThousandSeparators(const String& S, bool Group) {
    String sign, body = S;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        sign = body.substr(0, 1);
        body.erase(0, 1);
    }
    const size_t end = body.find_first_of(String(1, Sep()) + "Ee");
    String integer = body.substr(0, end), rest = end == String::npos ? String() : body.substr(end);
    String grouped;
    int digits = 0;
    for (size_t i = integer.size(); i > 0; --i) {
        grouped.insert(grouped.begin(), integer[i - 1]);
        // Digits are counted from the right. The test on i keeps a separator from landing in front
        // of the first digit: "123456" gives "123,456", not ",123,456".
        if (++digits % 3 == 0 && i > 1 && Group)
            grouped.insert(grouped.begin(), FormatSettings().ThousandSeparator);
    }
    return sign + grouped + rest;
}

void TCustomNumEdit::SetEditText(const String& v) {
    // Goes straight to the base class, past this class's SetTextValue, which would parse the text
    // and build it again.
    TCustomEdit::SetTextValue(v);
}

// Builds the plain text for editing from FValue, without thousand separators: 2 places give the
// pattern "0.##", so 1234.5 becomes "1234.5". Value() later parses this text, so decimals cut here
// do not come back from it.
void TCustomNumEdit::UpdateEditText() {
    String pattern = "0";
    if (FDecimalPlaces > 0) pattern += "." + RepeatChar('#', static_cast<int>(FDecimalPlaces));
    if (FValue != 0 || !FZeroEmpty)
        SetEditText(FormatFloat(pattern, ConstrainValue(FValue, false)));
    else
        SetEditText(String());
}

String TCustomNumEdit::DisplayValueText() {
    // Uses the stored value and does not parse the text, so painting changes nothing.
    if (!FDisplayFormat.empty()) return FormatFloat(FDisplayFormat, FValue);
    return FloatToStr(FValue);
}

String TCustomNumEdit::PaintedText() {
    if (FPopupVisible && FPopup) return FPopup->GetPopupText();
    return DisplayValueText();
}

void TCustomNumEdit::SetTextValue(const String& v) {
    // While a form loads, the text is ignored; the number is streamed as the Value property, and
    // Text is declared as not stored.
    if (ComponentState().Contains(csLoading)) return;
    // An unparsable text raises here, before anything changes.
    const Extended parsed = StrToFloat(StripFormatting(v));
    FValue = ConstrainValue(parsed, false);
    KeepOrUpdateEditText();
    Invalidate();
}

void TCustomNumEdit::Clear() {
    SetText(String());
    // An empty text reads as 0, which then goes through the range: with limits 5 and 10, clearing
    // gives 5. Without FZeroEmpty, a 0 is shown as "0".
    if (TCustomEdit::GetText().empty()) SetTextValue(String());
}

// Goes back to FValue, the number last set or parsed. That need not be the one on entry, because a
// call to Value() during typing has already taken in the text.
void TCustomNumEdit::Reset() {
    UpdateEditText();
    if (DirectInput()) SelectAll();
}

void TCustomNumEdit::FormatWhileEditing() {
    TFormattingMark mark(FFormatting);
    String text = TCustomEdit::GetText();
    const int length = static_cast<int>(text.size());
    const int start = SelStart();
    // An empty text and a lone minus are left alone, since StripFormatting would turn them into
    // "0" and "-0" under the user's hands.
    if (!text.empty() && text != "-") text = StripFormatting(text);
    text = InsertThousandSeparators(text, FDisplayFormat.find(',') != String::npos);
    SetEditText(text);
    // Keeps the caret at the same distance from the end of the text. "1234" with the caret at 4
    // becomes "1,234", and 5 - 4 + 4 puts it at 5, still behind the last digit.
    if (FFocused) SetCaretPosition(static_cast<int>(text.size()) - length + start);
}

void TCustomNumEdit::Change() {
    if (FFormatting) return;
    if (FFormatOnEditing && FFocused) FormatWhileEditing();
    // A counter and not a flag, because a handler that changes the text can bring control back
    // here before the outer call is done. The scope guard lowers it also when a handler raises.
    ++FChangeDepth;
    const TScopeExit done([this] { --FChangeDepth; });
    TCustomComboEdit::Change();
}

// ---------------------------------------------------------------------------------------------
// Keys and paste

String TCustomNumEdit::TypedText(char16_t Key) {
    const String text = TCustomEdit::GetText();
    // Position and length are held within the text, as substr raises for a start beyond the end.
    // In "1234" with "23" selected, the key 5 gives "154".
    const size_t start = std::min(text.size(), static_cast<size_t>(std::max(0, SelStart())));
    const size_t length = std::min(text.size() - start, static_cast<size_t>(std::max(0, SelLength())));
    String key;
    Utf8Append(key, Key);
    return text.substr(0, start) + key + text.substr(start + length);
}

String TCustomNumEdit::TextWithKey(char16_t Key) {
    return StripFormatting(TypedText(Key));
}

bool TCustomNumEdit::BeyondLimit(const String& Text) const {
    // A limit of 0 or less means none. The limit applies to the magnitude, so 1000 refuses 1001
    // and -1001 alike; a text that does not parse is not beyond it.
    if (FValueLimit <= 0) return false;
    Extended v = 0;
    return TryStrToFloat(Text.substr(0, 63), v) && std::fabs(v) > FValueLimit;
}

// Expects a text already through StripFormatting and returns the first reason that applies, or
// nothing. FMaxValue and a positive FMinValue are not tested against the number here;
// ConstrainValue applies them when the text is parsed.
std::optional<TNumberRefusal> TCustomNumEdit::RefusalOf(const String& t) const {
    const char sep = Sep();
    // TextIsValidNumber: digits, signs, exponent marks and the decimal separator, parsable (what
    // is left of a number being typed reads as zero, see StripFormatting).
    for (char c : t)
        if (!(c == '+' || c == '-' || (c >= '0' && c <= '9') || c == 'E' || c == 'e' || c == sep))
            return nrNotANumber;
    Extended v = 0;
    if (!TryStrToFloat(t.substr(0, 63), v)) return nrNotANumber;
    const size_t p = t.find(sep);
    if (p != String::npos) {
        const size_t e = t.find_first_of("Ee", p + 1);
        // Counts from behind the separator to the exponent or the end: "1.234" has 3 decimals,
        // "1.5E3" has 1.
        const size_t decimals = (e == String::npos ? t.size() : e) - p - 1;
        if (decimals > FDecimalPlaces) return nrTooManyDecimals;
    }
    // Negative numbers are refused only if the range excludes them; with both limits 0 there is no
    // range and they pass.
    if (FMinValue >= 0 && FMaxValue > 0 && v < 0) return nrNegative;
    if (BeyondLimit(t)) return nrTooLarge;
    return std::nullopt;
}

bool TCustomNumEdit::CharIsAcceptable(char16_t Key) {
    if (Key > 0x7F) return false;
    const std::optional<TNumberRefusal> refusal = RefusalOf(TextWithKey(Key));
    // Too large still counts as acceptable here; KeyPress tests the limit separately and refuses
    // the key for that reason.
    return !refusal || *refusal == nrTooLarge;
}

void TCustomNumEdit::Refuse(TNumberRefusal Reason, const String& Text) {
    if (FBeepOnError) KxBeep();
    // The beep comes with each refused key, the event only when the reason changes. Three letters
    // in a row beep three times and raise it once, until an accepted key, a backspace, a paste or
    // a new entry resets the memory.
    if (FToldRefusal == Reason) return;
    FToldRefusal = Reason;
    if (OnInputRefused) OnInputRefused(this, Reason, Text);
}

void TCustomNumEdit::KeyPress(char16_t& Key) {
    const TFormatSettings& fs = FormatSettings();
    // A full-width digit, point or sign (an input method's full-width mode) is the one it stands for.
    Key = PlainNumberChar(Key);
    if (FPopupVisible) {
        // Letters are raised to upper case, the form in which the accepted set lists them.
        const char16_t k = Key >= u'a' && Key <= u'z' ? static_cast<char16_t>(Key - 32) : Key;
        static const std::u16string accepted = u"\b\r%*+,-./0123456789=CQR_";
        // The thousand separator is not forwarded even when it is in the set; it falls through to
        // the edit's own handling below.
        if ((accepted.find(k) != std::u16string::npos || k == static_cast<char16_t>(fs.DecimalSeparator)) &&
            k != static_cast<char16_t>(fs.ThousandSeparator)) {
            if (auto* calc = dynamic_cast<TPopupCalculator*>(FPopup)) {
                char16_t forwarded = k;
                calc->KeyPress(forwarded);
            }
            // Cleared even when the popup is no calculator, so that the key does not also land in
            // the edit's text.
            Key = 0;
            return;
        }
    }
    // Either mark types the decimal separator unless it is the thousand separator. The step
    // through unsigned char keeps a separator above 127 from being sign-extended.
    if ((Key == u',' || Key == u'.') && Key != static_cast<char16_t>(fs.ThousandSeparator))
        Key = static_cast<char16_t>(static_cast<unsigned char>(fs.DecimalSeparator));
    // The base class goes first and may set Key to 0; none of the branches below then applies.
    TCustomComboEdit::KeyPress(Key);
    if (Key >= 32) {
        std::optional<TNumberRefusal> refusal;
        if (Key > 0x7F)
            refusal = nrNotANumber;
        else if (!CharIsAcceptable(Key))
            refusal = RefusalOf(TextWithKey(Key)).value_or(nrNotANumber);
        else if (BeyondLimit(TextWithKey(Key)))
            refusal = nrTooLarge;
        if (refusal) {
            // The reported text is the one the key would have produced, so it must be built before
            // Key is cleared.
            Refuse(*refusal, TypedText(Key));
            Key = 0;
            return;
        }
        FToldRefusal.reset();
    } else if (Key == 8) {
        FToldRefusal.reset();
    } else if (Key == 27) {
        Reset();
        Key = 0;
    }
}

void TCustomNumEdit::DoPaste() {
    const String old = TCustomEdit::GetText();
    // The base class pastes first and the result is judged afterwards; the old text is kept so
    // that a refused paste can be undone as a whole.
    TCustomComboEdit::DoPaste();
    const String pasted = TCustomEdit::GetText();
    if (pasted == old) return;
    // Full-width digits pasted read as the digits they are.
    const String plain = PlainNumberText(pasted);
    if (plain != pasted) {
        SetEditText(plain);
        // The caret is counted in wide characters, while the string's own size counts UTF-8 bytes.
        SetCaretPosition(static_cast<int>(Utf8ToWide(plain).size()));
    }
    std::optional<TNumberRefusal> refusal = RefusalOf(StripFormatting(plain));
    if (!refusal) {
        try {
            ParseEditText();
        } catch (const Exception&) {
            refusal = nrNotANumber;
        }
    }
    if (refusal) {
        SetEditText(old);
        if (DirectInput()) SelectAll();
        if (CanFocus()) SetFocus();
        // Forgets the last reason, so a refused paste is reported even if the same reason was told
        // just before.
        FToldRefusal.reset();
        Refuse(*refusal, plain);
        return;
    }
    FToldRefusal.reset();
}

void TCustomNumEdit::TakePopupValue(const Variant& Value) {
    TCustomComboEdit::TakePopupValue(Value);
    double v = 0;
    try {
        v = Value.AsDouble();
    } catch (const Exception&) {
        // A popup result that is not a number is taken as 0, which the range may still move.
        v = 0;
    }
    SetValue(ConstrainValue(v, false));
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

void TCustomNumEdit::DoEnter() {
    FToldRefusal.reset();
    {
        // The mark ends with this block, before any formatting: entering rebuilds the text without
        // counting as a change by the user.
        TFormattingMark mark(FFormatting);
        FFocused = true;
        UpdateEditText();
    }
    Invalidate();
    if (FFormatOnEditing) FormatWhileEditing();
    TCustomComboEdit::DoEnter();
}

void TCustomNumEdit::DoExit() {
    try {
        // Called only for its exception; the result is dropped. With limits 1 and 10, a typed 50
        // raises here if FCheckOnExit is set, and otherwise becomes 10 in ParseEditText.
        if (FCheckOnExit && !ComponentState().Contains(csDesigning))
            ConstrainValue(StrToFloat(StripFormatting(TCustomEdit::GetText())), true);
        ParseEditText();
    } catch (...) {
        // The exit does not complete: the text is selected and the focus stays here.
        if (DirectInput()) SelectAll();
        throw;
    }
    {
        TFormattingMark mark(FFormatting);
        FFocused = false;
        UpdateEditText();
    }
    Invalidate();
    SetCaretPosition(0);
    TCustomComboEdit::DoExit();
}

// ---------------------------------------------------------------------------------------------
// Painting

bool TCustomNumEdit::PaintsItself() const {
    // The formatted text is painted when the edit lacks the focus or its popup is open; during
    // typing the platform edit shows its own text.
    return !FFocused || FPopupVisible;
}

void TCustomNumEdit::PaintEdit(TCanvas* Canvas) {
    Canvas->Font()->Assign(*Font());
    // Grey text on a background of the same grey would vanish, so the font colour is then left as
    // it is.
    if (!Enabled() && !ComponentState().Contains(csDesigning) && Color() != clGrayText)
        Canvas->Font()->SetColor(clGrayText);
    const int f = FrameWidth();
    TRect r(f, f, Width() - f, Height() - f);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(r);
    const String text = PaintedText();
    int w = Canvas->TextWidth(text);
    const int button = ButtonWidth();
    if (button > 0) ++w;
    const int left = EditLeftMargin();
    const int clientWidth = r.Width();
    // An offset from the inner rectangle's left edge. With a client width of 100, a button of 21,
    // a text of 30 and a margin of 2, right alignment gives 100 - 21 - 30 - 2 - 2 = 45 and
    // centring gives 24. An open popup forces the left position.
    int x;
    if (FPopupVisible)
        x = left;
    else if (FAlignment == taRightJustify)
        x = clientWidth - button - w - left - 2;
    else if (FAlignment == taCenter)
        x = (clientWidth - button - w) / 2;
    else
        x = left;
    // Centred as the platform edit centres its own text.
    const int y = (r.Height() - Canvas->TextHeight(text.empty() ? String("0") : text) + 1) / 2;
    // The background is already filled, so the text is drawn without a brush of its own.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextRect(r, r.Left + x, r.Top + y, text);
}

void TCustomNumEdit::EnabledChanged() {
    TCustomComboEdit::EnabledChanged();
    if (!FFocused) Invalidate();
}

void TCustomNumEdit::FontChanged() {
    TCustomComboEdit::FontChanged();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// The currency edit and the calculator edit

TCurrencyEdit::TCurrencyEdit(TComponent* AOwner) : TCustomNumEdit(AOwner) {
    // Needed although the base constructor has set a format: that one was the base class's
    // default, not the currency pattern.
    SetDisplayFormat(DefaultDisplayFormat());
    SetButtonWidth(0);
}

String TCurrencyEdit::DefaultDisplayFormat() const {
    const TFormatSettings& fs = FormatSettings();
    String s = ",0." + RepeatChar('0', fs.CurrencyDecimals);
    String c;
    // Points and commas within the currency string are quoted, or the format would read them as
    // number marks: "kr." becomes "kr'.'".
    for (char ch : fs.CurrencyString)
        c += ch == ',' || ch == '.' ? String("'") + ch + "'" : String(1, ch);
    if (!c.empty()) {
        // For "$" and 2 decimals the four cases give "$,0.00", ",0.00$", "$ ,0.00" and ",0.00 $";
        // another value leaves the currency string out.
        switch (fs.CurrencyFormat) {
        case 0:
            s = c + s;
            break;
        case 1:
            s = s + c;
            break;
        case 2:
            s = c + " " + s;
            break;
        case 3:
            s = s + " " + c;
            break;
        default:
            break;
        }
    }
    // The second section is for negative numbers and puts the minus in front of everything: with
    // "$" first, -5 shows as "-$5.00".
    return s + ";-" + s;
}

TKxCustomCalcEdit::TKxCustomCalcEdit(TComponent* AOwner) : TCustomNumEdit(AOwner) {
    auto* popup = new TPopupCalculator(this);
    FPopup = popup;
    // The callback holds this edit's address; the base destructor clears it before it deletes the
    // popup.
    popup->OnPopupClosed = [this](TObject* s, bool accept) { ClosePopup(s, accept); };
    // Has to follow the assignment of FPopup, through which it finds the calculator.
    SyncPopupSettings();
}

TKxCustomCalcEdit::~TKxCustomCalcEdit() = default;

// ---------------------------------------------------------------------------------------------
// Published properties

namespace {
bool DisplayFormatStored(TCustomNumEdit& e) {
    // The default is computed and can depend on the format settings, so it is compared at run time
    // instead of being declared as a constant.
    return e.DisplayFormat() != e.DefaultDisplayFormat();
}
bool MinValueStored(TCustomNumEdit& e) {
    return e.MinValue() != 0;
}
bool MaxValueStored(TCustomNumEdit& e) {
    return e.MaxValue() != 0;
}
bool ValueStored(TCustomNumEdit& e) {
    return e.Value() != 0;
}
} // namespace

ORV_META_IMPL(TCustomNumEdit)
void TCustomNumEdit::DeclareMeta(meta::Class<TCustomNumEdit>& c) {
    c.Property("Alignment", &TCustomNumEdit::Alignment, &TCustomNumEdit::SetAlignment)
        .Default(taRightJustify);
    c.Property("BeepOnError", &TCustomNumEdit::BeepOnError, &TCustomNumEdit::SetBeepOnError).Default(true);
    c.Property("CheckOnExit", &TCustomNumEdit::CheckOnExit, &TCustomNumEdit::SetCheckOnExit).Default(false);
    c.Property("DecimalPlaceRound", &TCustomNumEdit::DecimalPlaceRound, &TCustomNumEdit::SetDecimalPlaceRound)
        .Default(false);
    c.Property("DecimalPlaces", &TCustomNumEdit::DecimalPlaces, &TCustomNumEdit::SetDecimalPlaces).Default(2);
    c.Property("DisplayFormat", &TCustomNumEdit::DisplayFormat, &TCustomNumEdit::SetDisplayFormat)
        .Stored(&DisplayFormatStored);
    c.Property("FormatOnEditing", &TCustomNumEdit::FormatOnEditing, &TCustomNumEdit::SetFormatOnEditing)
        .Default(false);
    c.Property("MaxValue", &TCustomNumEdit::MaxValue, &TCustomNumEdit::SetMaxValue).Stored(&MaxValueStored);
    c.Property("MinValue", &TCustomNumEdit::MinValue, &TCustomNumEdit::SetMinValue).Stored(&MinValueStored);
    c.Property("ReadOnly", &TCustomNumEdit::ReadOnly, &TCustomNumEdit::SetReadOnly).Default(false);
    c.Property("Value", &TCustomNumEdit::Value, &TCustomNumEdit::SetValue).Stored(&ValueStored);
    c.Property("ZeroEmpty", &TCustomNumEdit::ZeroEmpty, &TCustomNumEdit::SetZeroEmpty).Default(true);
    c.Redeclare("Text").Stored(false);
}

ORV_META_IMPL(TCurrencyEdit)
void TCurrencyEdit::DeclareMeta(meta::Class<TCurrencyEdit>&) {}
ORV_META_IMPL(TKxCustomCalcEdit)
void TKxCustomCalcEdit::DeclareMeta(meta::Class<TKxCustomCalcEdit>&) {}
ORV_META_IMPL(TKxCalcEdit)
void TKxCalcEdit::DeclareMeta(meta::Class<TKxCalcEdit>& c) {
    c.Property("ButtonHint", &TKxCalcEdit::ButtonHint, &TKxCalcEdit::SetButtonHint);
    // The defaults of 21 here and 2 for NumGlyphs match what the TCustomNumEdit constructor sets;
    // change them together.
    c.Property("ButtonWidth", &TKxCalcEdit::ButtonWidth, &TKxCalcEdit::SetButtonWidth).Default(21);
    c.Property("ClickKey", &TKxCalcEdit::ClickKey, &TKxCalcEdit::SetClickKey)
        .TypeName("TShortCut")
        .Default(scAltDown);
    c.Property("DirectInput", &TKxCalcEdit::DirectInput, &TKxCalcEdit::SetDirectInput).Default(true);
    c.Property("GlyphKind", &TKxCalcEdit::GlyphKind, &TKxCalcEdit::SetGlyphKind).Default(gkDefault);
    c.Property("NumGlyphs", &TKxCalcEdit::NumGlyphs, &TKxCalcEdit::SetNumGlyphs).Default(2);
    c.Property("PopupAlign", &TKxCalcEdit::PopupAlign, &TKxCalcEdit::SetPopupAlign).Default(epaRight);
    c.Event("OnButtonClick", &TKxCalcEdit::OnButtonClick);
}
