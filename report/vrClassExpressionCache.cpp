// The expression cache: every expression text becomes a function of the cache's own script once.
#include "report/vrClass.h"
#include "report/vrRes.h"
#include "rtl/ErrorWording.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "script/vs_iinterpreter.h"
#include "script/vs_iinterpreter_items.h"

// Evaluates expression texts by compiling each new one into a function of a private script and
// keeping that function in a sorted list under its text, so a repeated expression is only called.
// Calc does the lookup, the compile on a miss and the call. List entries point at functions of the
// script, so Clear empties both together. Failures come back as ErrorText with a Null value.
TvrExpressionCache::TvrExpressionCache(TvsScript* MainScript)
    : FScript(std::make_unique<TvsScript>(nullptr)), FMainScript(MainScript) {
    FScript->ExtendedIdentifiers = true;
    // Case matters: 'Yes' and 'YES' are different expressions with different values.
    FExpressions.SetCaseSensitive(true);
    FExpressions.SetSorted(true);
    FExpressions.SetDuplicates(TDuplicates::dupIgnore);
}

TvrExpressionCache::~TvrExpressionCache() = default;

void TvrExpressionCache::Clear() {
    FExpressions.Clear();
    FScript->Clear();
}

void TvrExpressionCache::Calc(const String& Expression, String& ErrorText, Variant& Value, TvsScript* AScript) {
    ErrorText.clear();
    FScript->ParentScript = AScript;
    String functionName;
    Integer index = 0;
    if (FExpressions.Find(Expression, index)) {
        functionName = static_cast<TvsCustomVariable*>(FExpressions.Objects(index))->Name();
    } else {
        const String n = IntToStr(FExpressions.Count());
        // The list's size makes the name: with three expressions kept, the next function is di3f3.
        // Entries are only added between two Clears, so a kept name is not given out again.
        functionName = "di3f" + n;
        FScript->SyntaxType = ScriptLanguage;
        String text;
        if (SameText(ScriptLanguage, "PascalScript"))
            text = "function " + functionName + ": Variant; begin Result := " + Expression + " end; begin end.";
        else if (SameText(ScriptLanguage, "D++Idezer"))
            text = "Variant " + functionName + "() { return " + Expression + "; } {}";
        else if (SameText(ScriptLanguage, "VuzirUzezid"))
            text = "function " + functionName + "\r\nreturn " + Expression + "\r\nend function";
        else if (SameText(ScriptLanguage, "JScript"))
            text = "function " + functionName + "() { return " + Expression + "; }";
        if (!text.empty()) FScript->Lines().SetText(text);
        const bool ok = FScript->Compile();
        TvsCustomVariable* fn = FScript->FindLocal(functionName);
        if (!ok) {
            // A failed text is not added to the list, so the next new expression gets this same
            // name; a half-made function must not stay behind under it.
            if (fn) {
                FScript->Remove(fn);
                delete fn;
            }
            ErrorText = GetResources().GetString("clExprError") + " '" + Expression + "': " + FScript->ErrorText;
            Value = Null();
            return;
        }
        FExpressions.AddObject(Expression, fn);
    }
    // Lowered only while the function runs. A handled Exception falls through to the last line,
    // which sets it back; any other exception does so before it is rethrown.
    if (FMainScript) FMainScript->IsMainProgram = false;
    try {
        FScript->CallFunction(functionName, Variant(), Value);
    } catch (const Exception& e) {
        ErrorText = ErrorWording(e);
        Value = Null();
    } catch (...) {
        if (FMainScript) FMainScript->IsMainProgram = true;
        throw;
    }
    if (FMainScript) FMainScript->IsMainProgram = true;
}
