// How a text object gets its text for one printing: data fields, delimited expressions with
// inline formats, value formatting, page macros, zero and repeat suppression, highlight, flow.
#include "report/vrClassDataSets.h"
#include "report/vrClassMemo.h"
#include "report/vrClassReport.h"
#include "report/vrVariables.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cstdint>

// --- formats ------------------------------------------------------------------------------------

void TvrFormat::Assign(const TPersistent* Source) {
    // A source of another class is ignored and leaves this format as it was. PartChanged() comes
    // last, when all four parts are already in place.
    auto* s = dynamic_cast<const TvrFormat*>(Source);
    if (!s) return;
    FDecimalSeparator = s->FDecimalSeparator;
    FThousandSeparator = s->FThousandSeparator;
    FFormatStr = s->FFormatStr;
    FKind = s->FKind;
    PartChanged();
}

// The first letter, in either case, picks the kind, and the rest becomes the format string.
// "n0,00" gives fkNumeric, decimal separator "," and the string "0.00"; "dd.mm" gives fkDateTime
// with "d.mm", as the first d is used up as the kind letter. Without a separator in a numeric
// format, FDecimalSeparator keeps the value it had.
void TvrFormat::ParseInline(const String& Text) {
    String f = Text;
    const char k = f.empty() ? '\0' : f[0];
    switch (k) {
    case 'B':
    case 'b':
        FKind = fkBoolean;
        break;
    case 'D':
    case 'd':
    case 'T':
    case 't':
        FKind = fkDateTime;
        break;
    case 'N':
    case 'n': {
        FKind = fkNumeric;
        // Only the last separator is the decimal one: "#,##0.00" keeps its grouping comma.
        const size_t at = f.find_last_of(",-.");
        if (at != String::npos && at > 0) {
            FDecimalSeparator = String(1, f[at]);
            // The format string has to carry a point whatever separator was written; vrFormatValue
            // puts FDecimalSeparator back into the finished text.
            f[at] = '.';
        }
        break;
    }
    default:
        FKind = fkText;
        break;
    }
    // The empty case is tested first because substr(1) on an empty string throws.
    FFormatStr = f.empty() ? String() : f.substr(1, 255);
    PartChanged();
}
// Null gives an empty text. A value that cannot be converted to the format's kind raises inside
// the first try block and falls through to the plain VarToStr text below; if that fails too, the
// result is empty. So a bad value does not stop the printing here.
String vrFormatValue(const Variant& Value, const TvrFormat& F) {
    if (VarIsNull(Value)) return String();
    try {
        switch (F.Kind()) {
        case fkNumeric: {
            // An amount is formatted as the amount it is, not as its nearest double.
            const bool money = VarType(Value) == varCurrency;
            String s;
            // A picture of digits ("#,##0.00", "￥,0.00", "0.##") or a Format pattern ("%2.2f"):
            // a format without "%" is a picture, "#" or not.
            const bool picture = F.FormatStr().find('#') != String::npos ||
                                 (!F.FormatStr().empty() && F.FormatStr().find('%') == String::npos);
            if (picture)
                s = money ? FormatCurr(F.FormatStr(), Value.AsCurrency())
                          : FormatFloat(F.FormatStr(), Value.AsDouble());
            else if (F.FormatStr().find_first_of("du") != String::npos)
                s = Format(F.FormatStr(), {static_cast<long long>(Value.AsInt64())});
            else if (money)
                s = Format(F.FormatStr(), {Value.AsCurrency()});
            else
                s = Format(F.FormatStr(), {Value.AsDouble()});
            const TFormatSettings& fs = FormatSettings();
            // The place of the decimal separator is noted before the thousand separators are
            // replaced, because the two may trade places. With "." and "," in the settings and the
            // reverse in the format, "1,234.50" has its point at 5, becomes "1.234.50", and then
            // position 5 is set: "1.234,50". One character replaces one, so the position stays
            // valid.
            size_t decimalAt = String::npos;
            if (F.DecimalSeparator().size() == 1 && F.DecimalSeparator()[0] != fs.DecimalSeparator)
                decimalAt = s.rfind(fs.DecimalSeparator);
            if (F.ThousandSeparator().size() == 1 && F.ThousandSeparator()[0] != fs.ThousandSeparator)
                std::replace(s.begin(), s.end(), fs.ThousandSeparator, F.ThousandSeparator()[0]);
            if (decimalAt != String::npos) s[decimalAt] = F.DecimalSeparator()[0];
            return s;
        }
        case fkDateTime:
            return FormatDateTime(F.FormatStr(), Value.AsDateTime());
        case fkBoolean: {
            // The text for false stands first: "No,Yes" prints "Yes" for true and "No" for false.
            // Without a comma the whole string is the text for true, and false prints nothing.
            const size_t comma = F.FormatStr().find(',');
            const bool isTrue = Value == Variant(true);
            if (comma == String::npos) return isTrue ? F.FormatStr() : String();
            return isTrue ? F.FormatStr().substr(comma + 1, 255) : F.FormatStr().substr(0, comma);
        }
        case fkText:
            break;
        }
    } catch (const Exception&) {
    }
    try {
        return VarToStr(Value);
    } catch (const Exception&) {
        return String();
    }
}

// --- the text object's data ---------------------------------------------------------------------

WideString TvrCustomMemoView::FormatValue(const Variant& AValue, const TvrFormat* F) {
    // Without a format of its own the value gets the object's FDisplayFormat.
    return Utf8ToWide(vrFormatValue(AValue, F ? *F : FDisplayFormat));
}

// Calculates one expression and returns its text. The result also stays in Value, so after a text
// with several expressions GetData hands the last one's value to the report.
WideString TvrCustomMemoView::EvaluateExpression(const WideString& Expression) {
    String expr = WideToUtf8(Expression);
    std::unique_ptr<TvrFormat> inlineFormat;
    // An inline format follows a blank and "#": "<Amount> #n0.00" is split into "<Amount>" and
    // "n0.00". A ")" after the mark means that the "#" stands inside a call or brackets, so the
    // expression is left whole.
    const size_t mark = expr.find(" #");
    if (mark != String::npos) {
        const String formatText = expr.substr(mark + 2);
        if (formatText.find(')') == String::npos) {
            inlineFormat = std::make_unique<TvrFormat>();
            inlineFormat->ParseInline(formatText);
            expr = expr.substr(0, mark);
        }
    }
    // These two names are not calculated here: they go back into the text in brackets, and
    // PrintMacroText fills them in later.
    if (SameText(expr, "TOTALPAGES#"))
        Value = Variant(String("[TotalPages#]"));
    else if (SameText(expr, "COPYNAME#"))
        Value = Variant(String("[CopyName#]"));
    else if (TvrReport* report = GetReport())
        Value = report->Calc(expr);
    else
        Value = Null();
    // A hidden zero returns before formatting, or it would come out as "0.00" and the like.
    // Strings are left alone, even "0", and a value that cannot become a number counts as not
    // zero.
    if (HideZeros && !VarIsStr(Value) && !VarIsNull(Value) && !VarIsEmpty(Value)) {
        try {
            if (Value.AsDouble() == 0) return WideString();
        } catch (const Exception&) {
        }
    }
    return FormatValue(Value, inlineFormat.get());
}

// ExpressionDelimiters holds the open and close delimiter with a comma between them, such as
// "[,]". Without a comma, or with an empty open delimiter, the text comes back unchanged.
WideString TvrCustomMemoView::ExpandExpressions(const WideString& Text) {
    const size_t comma = ExpressionDelimiters.find(',');
    if (comma == String::npos) return Text;
    const WideString open = Utf8ToWide(ExpressionDelimiters.substr(0, comma));
    const WideString close = Utf8ToWide(ExpressionDelimiters.substr(comma + 1, 255));
    if (open.empty() || Text.find(open) == WideString::npos) return Text;
    WideString s = Text;
    size_t pos = 0;
    while (true) {
        pos = s.find(open, pos);
        if (pos == WideString::npos) break;
        WideString inner;
        Integer start = static_cast<Integer>(pos) + 1, endPos = start;
        ExtractBracketedTextW(s, open, close, inner, endPos, start);
        if (endPos == start) break;
        // An open delimiter without its close delimiter stays literal text, with all after it.
        const size_t endIndex = static_cast<size_t>(endPos); // one past the last character taken
        if (endIndex < close.size() || s.compare(endIndex - close.size(), close.size(), close) != 0) break;
        const WideString value = EvaluateExpression(inner);
        s = s.substr(0, pos) + value + s.substr(endIndex);
        // The scan goes on behind the inserted value, so brackets in a result are not evaluated.
        // Without this the "[TotalPages#]" that EvaluateExpression returns would be found again
        // without end.
        pos += value.size();
    }
    return s;
}

// The steps build on each other: value and text, then highlight, repeat suppression, flow, and
// last the fitting of the font, which needs the final text and the highlight's state.
void TvrCustomMemoView::GetData() {
    TvrView::GetData();
    TvrReport* report = GetReport();
    if (IsDataField()) {
        TvrDataSet* ds = DataSet();
        Value = ds->Value(DataField);
        WideString text;
        if (FDisplayFormat.Kind() != fkText)
            text = FormatValue(Value);
        else
            text = ds->DisplayText(DataField);
        if (HideZeros && !VarIsStr(Value) && !VarIsNull(Value)) {
            try {
                if (Value.AsDouble() == 0) text.clear();
            } catch (const Exception&) {
            }
        }
        SetText(text);
    } else if (AllowExpressions) {
        SetText(ExpandExpressions(Text()));
    }
    // Handed over before the highlight condition is calculated, so that the condition can refer to
    // this object's value.
    if (report) report->SetValueVariable(Value);
    // Switched off first, so that an empty condition, or a result that is no boolean, leaves no
    // highlight from the previous printing.
    FHighlight.SetActive(false);
    if (!Trim(FHighlight.Condition()).empty() && report) {
        const Variant v = report->Calc(FHighlight.Condition());
        try {
            FHighlight.SetActive(v.AsBoolean());
        } catch (const Exception&) {
        }
    }
    if (SuppressRepeated) {
        const Variant current(WideToUtf8(Text()));
        // PreviousValue is left alone when the text is blanked, so a third equal text in a row is
        // still compared with the first one and blanked as well.
        if (!VarIsNull(PreviousValue) && VarToStr(PreviousValue) == WideToUtf8(Text()))
            SetText(WideString());
        else
            PreviousValue = current;
    }
    if (FFlowTo) {
        InitPart();
        DrawPart();
        FFlowTo->SetText(PartText);
        // The text handed on is already expanded; brackets left in it must not be evaluated a
        // second time.
        FFlowTo->AllowExpressions = false;
    }
    FitFigureToWidth();
}

namespace {
// Replaces the first occurrence of Macro (case ignored) by Value; false when there is none.
bool ReplaceFirstNoCase(WideString& Text, const WideString& Macro, const WideString& Value) {
    // The position is found in the upper-cased UTF-8 text but used on the original, so UpperCase
    // must keep the byte length. For "é [COPYNAME#]" the byte position is 3, and the two
    // characters before it give position 2 in UTF-16 units.
    const String upperText = UpperCase(WideToUtf8(Text));
    const String upperMacro = UpperCase(WideToUtf8(Macro));
    const size_t at8 = upperText.find(upperMacro);
    if (at8 == String::npos) return false;
    // Macros are ASCII: find the same place in UTF-16 units.
    const size_t at = Utf8ToWide(WideToUtf8(Text).substr(0, at8)).size();
    Text = Text.substr(0, at) + Value + Text.substr(at + Macro.size());
    return true;
}

// The shorter page macro, "[COPYNAME#]": a line shorter than it holds neither macro.
constexpr size_t ShortestPageMacro = 11;
} // namespace

// A quick test before the costly search: false rules both macros out, while true says only that a
// line is long enough and has a "[".
bool TvrCustomMemoView::MemoMayHoldPageMacro() const {
    for (Integer i = 0, n = FMemo.Count(); i < n; ++i) {
        const WideString& line = FMemo.StringRef(i);
        if (line.size() >= ShortestPageMacro && line.find(u'[') != WideString::npos) return true;
    }
    return false;
}

// Fills the first occurrence of each macro in a copy of the text. The object itself does not
// change, and filled is written only when the result is true.
bool TvrCustomMemoView::PrintMacroText(WideString& filled) const {
    // Both macros are bracketed and neither crosses a line: a text without a line long enough
    // holding a bracket has neither (looked for line by line, without joining the lines).
    if (!AllowExpressions || !MemoMayHoldPageMacro()) return false;
    WideString s = Text();
    bool changed = ReplaceFirstNoCase(s, u"[TOTALPAGES#]", Utf8ToWide(IntToStr(TotalPages)));
    // The name is looked up by copy number: for copy 2 the variable is "CopyName2".
    const Variant copyName = vrGlobalVariables()->Variables("CopyName" + IntToStr(CopyNo));
    // The |= still runs this replacement when the first one succeeded; a || would skip it.
    changed |= ReplaceFirstNoCase(s, u"[COPYNAME#]", Utf8ToWide(VarToStr(copyName)));
    if (changed) filled = std::move(s);
    return changed;
}

void TvrCustomMemoView::ApplyPrintMacros() {
    WideString s;
    if (PrintMacroText(s)) SetText(s);
}

// The page total is put into a copy, so the object's own text keeps its macro.
String TvrCustomMemoView::GetComponentText() {
    WideString s = Text();
    if (AllowExpressions) ReplaceFirstNoCase(s, u"[TOTALPAGES]", Utf8ToWide(IntToStr(TotalPages)));
    return AnsiFromUtf8(WideToUtf8(s));
}
