// How a report resolves names and evaluates expressions, prepares its script, and dispatches its
// events and progress.
#include "report/vrAggregate.h"
#include "report/vrClass.h"
#include "report/vrProgress.h"
#include "report/vrRes.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "script/vs_iinterpreter.h"
#include "script/vs_iinterpreter_items.h"

// Answers names and expressions for a report, loads its script with the objects and functions that
// expressions may use, and passes events and progress on to handlers, script and preview. Calc
// tries its text as a plain name through GetValueByName, then as a whole aggregate call, and then
// hands it to the expression cache; variables that hold text lead back into Calc. PrepareScript
// must run before the script does, since it registers the items and finds the Value and Self
// variables that the setters fill. The mark returned here is only compared: Calc swaps it for the
// report's own script before use.
TvsScript* vrScriptCallMark() {
    static TvsScript* const mark = reinterpret_cast<TvsScript*>(static_cast<std::uintptr_t>(1));
    return mark;
}

namespace {

// Null, empty and values that fail to convert all count as false, so IIF takes its third argument
// for them instead of failing.
bool IsTrue(const Variant& v) {
    try {
        return !VarIsNull(v) && !VarIsEmpty(v) && v.AsBoolean();
    } catch (const Exception&) {
        return false;
    }
}

// Counts the nesting of report variables being evaluated.
struct TDepthGuard {
    int& Depth;
    explicit TDepthGuard(int& d) : Depth(d) { ++Depth; }
    ~TDepthGuard() { --Depth; }
};

} // namespace

// The sources are tried in a fixed order and the first match wins: data-set field, system
// variable, event handlers, report variable, global variable, script item. True means the name is
// known, even if its value is Null; false comes with Null.
bool TvrReport::GetValueByName(const String& Name, Variant& Value) {
    Value = Null();
    TvrDataSet* ds = nullptr;
    String field;
    GetDatasetAndField(Name, ds, field);
    if (ds && !field.empty()) {
        Value = ds->Value(field);
        // The field type picks the replacement: 0, an empty string or false. A field of another
        // type stays Null.
        if (VarIsNull(Value) && FEngineOptions->ConvertNulls) {
            switch (ds->GetFieldType(field)) {
            case fftNumeric:
                Value = 0;
                break;
            case fftString:
                Value = String();
                break;
            case fftBoolean:
                Value = false;
                break;
            }
        }
        return true;
    }
    // The position in the list selects the case below, so the order of the list and the case
    // numbers must change together. Without an engine or prepared pages the value stays Null, but
    // the name still counts as found.
    const int sys = FSystemVariables->IndexOf(Name);
    if (sys >= 0) {
        TvrCustomEngine* engine = FEngine.get();
        TvrCustomPreviewPages* pages = FPreparedPages.get();
        switch (sys) {
        case 0:
            if (engine) Value = VarFromDateTime(engine->StartDate);
            break;
        case 1:
            if (engine) Value = VarFromDateTime(engine->StartTime);
            break;
        case 2:
            if (pages) Value = pages->LogicalPageNumber();
            break;
        case 3:
            // CurPage 0 is reported as page 1.
            if (pages) Value = pages->CurPage + 1;
            break;
        case 4:
            if (pages) Value = pages->LogicalPageTotal();
            break;
        case 5:
            if (engine) Value = engine->TotalPages;
            break;
        case 6:
            if (engine) Value = engine->CurLine;
            break;
        case 7:
            if (engine) Value = engine->CurLineThrough;
            break;
        default:
            Value = vrGlobalVariables()->Variables("CopyName0");
            break;
        }
        return true;
    }
    // Starting from Unassigned tells "no answer" apart from Null, so a handler may answer Null and
    // end the search. Both handlers run, and the second can replace what the first one set.
    Value = Unassigned();
    if (OnGetValue) OnGetValue(Name, Value);
    if (OnNewGetValue) OnNewGetValue(this, Name, Value);
    if (!VarIsEmpty(Value)) return true;
    const int var = FVariables->IndexOf(Name);
    if (var >= 0) {
        const Variant v = FVariables->GetItem(var)->Value;
        const TVarType t = VarType(v);
        // Text without a line break is taken as an expression, so a variable holding 1+2 gives 3.
        // Text with a line break is returned as it stands.
        if ((t == varString || t == varOleStr) && !ContainsStr(v.AsString(), "\r\n")) {
            // A variable whose text names itself, directly or through others, would recurse
            // without end.
            if (FVariableDepth >= vrMaxVariableDepth)
                throw Exception("The report variable \"" + Name + "\" refers to itself");
            // The destructor lowers the depth on an exception too, so a failed evaluation does not
            // use up the limit for later ones.
            TDepthGuard guard(FVariableDepth);
            Value = Calc(v.AsString(), FScript.get());
        } else {
            Value = v;
        }
        return true;
    }
    const int global = vrGlobalVariables()->IndexOf(Name);
    if (global >= 0) {
        Value = vrGlobalVariables()->GetItem(global)->Value;
        return true;
    }
    if (TvsCustomVariable* item = FScript->Find(Name)) {
        const TvsItemKind kind = item->Kind();
        // The bare name of a procedure or method has no value to fetch, so it is left as not found
        // and Calc can still treat it as an expression.
        if (kind != TvsItemKind::ikProc && kind != TvsItemKind::ikMethod) {
            Value = item->FetchValue();
            return true;
        }
    }
    // Value is still Unassigned from the handler step and has to go back to Null for the caller.
    Value = Null();
    return false;
}

// Errors leave as exceptions. A null script and the script-call mark both mean the report's own
// script.
Variant TvrReport::Calc(const String& Expression, TvsScript* AScript) {
    const bool scriptCall = AScript == vrScriptCallMark();
    if (!AScript || scriptCall) AScript = FScript.get();
    Variant value;
    if (GetValueByName(Expression, value)) return value;
    // An aggregate call as a whole is answered by the engine; its first argument is kept as text,
    // so data-set fields need no brackets there.
    String function;
    std::vector<String> args;
    if (FEngine && FEngine->Running && vrSplitAggregateCall(Expression, function, args)) {
        // Arguments left out are read as empty text. COUNT has no expression, so its arguments
        // move up by one: COUNT(Band1, 1) passes Band1 as band and 1 as flags, while SUM(Amount,
        // Band1) passes Amount as expression and Band1 as band.
        auto arg = [&](size_t k) { return k < args.size() ? args[k] : String(); };
        if (function == "COUNT") return CalcAggregateCall(function, String(), arg(0), arg(1));
        return CalcAggregateCall(function, arg(0), arg(1), arg(2));
    }
    String error;
    FCache->Calc(Expression, error, value, AScript);
    if (error.empty()) return value;
    // The error is recognised by its exact text, so this string must stay equal to the wording the
    // evaluation gives.
    if (FEngineOptions->IgnoreDevByZero && error == "Floating point division by zero") return Null();
    String message;
    // An error in a call from the script is only thrown. Any other is also put in the error list,
    // with the current object's name in front if there is one.
    if (scriptCall) {
        message = "Error in Calc expression: " + error;
    } else {
        message = CurrentObjectName.empty() ? error : CurrentObjectName + ": " + error;
        FErrorList->Add(message);
    }
    throw Exception(message);
}

// Both trailing arguments are text: no band text means a null band, and no flags text means 0.
// Without an engine the result is Null.
Variant TvrReport::CalcAggregateCall(const String& Function, const String& Expression, const String& BandText,
                                     const String& FlagsText) {
    if (!FEngine) return Null();
    TvrComponent* bandObj = nullptr;
    if (!BandText.empty()) {
        // A band is named by its name; anything else is evaluated to an object reference.
        bandObj = FindObject(BandText);
        if (!bandObj) bandObj = dynamic_cast<TvrComponent*>(vsVariantToObject(Calc(BandText, FScript.get())));
    }
    const Variant flags = FlagsText.empty() ? Variant(0) : Calc(FlagsText, FScript.get());
    return FEngine->CalcAggregate(Function, Expression, bandObj, flags.AsInteger());
}

// A compile error is not thrown: it goes into the error list and the result is false, so the
// caller must check the result before executing the script.
bool TvrReport::PrepareScript() {
    FCache->Clear();
    FCache->ScriptLanguage = ScriptLanguage;
    if (FEngine) FEngine->NotifyList()->Clear();
    // The program of an earlier compile goes with the items it used: compiling again would
    // otherwise run both programs, the old one on freed variables.
    FScript->ClearItems(this);
    // This is the same marker that ClearItems was given above. It stays set over all the
    // registrations below and is taken off after compiling.
    FScript->OwnerMarker = this;
    FScript->IsMainProgram = true;
    for (TvrComponent* obj : AllObjects()) {
        obj->InDesigner = false;
        obj->BeforeStartReport();
        if (!obj->Name().empty()) FScript->AddObject(obj->Name(), obj);
    }
    FScript->AddObject("Report", this);
    if (FEngine) FScript->AddObject("Engine", FEngine.get());
    if (FPreparedPages) FScript->AddObject("Outline", FPreparedPages->Outline());
    FScript->AddVariable("Value", "Variant", Null());
    FScript->AddVariable("Self", "Variant", Null());
    FScript->AddMethod("function Get(Name: String): Variant", [this](TObject*, const TvsClassRef*, const String&,
                                                                       TvsMethodHelper* caller) -> Variant {
        const String name = caller->GetParamValue(0).AsString();
        Variant v;
        if (GetValueByName(name, v)) return v;
        // An unknown name may still be an aggregate call. For "sum (x)" the part before the
        // parenthesis is trimmed and raised to SUM, which matches, so the whole text goes to Calc.
        // Any other unknown name is recorded as an error and gives Null.
        const size_t paren = name.find('(');
        if (paren != String::npos &&
            MatchText(UpperCase(Trim(name.substr(0, paren))), {"SUM", "MIN", "MAX", "AVG", "COUNT"}))
            return Calc(name, FScript.get());
        FErrorList->Add(GetResources().GetString("clUnknownVar") + " " + name);
        return Null();
    });
    FScript->AddMethod("procedure Set(Name: String; Value: Variant)",
                       [this](TObject*, const TvsClassRef*, const String&, TvsMethodHelper* caller) -> Variant {
                           // The value becomes a report variable, so one-line text stored here is
                           // evaluated as an expression when it is read back by name.
                           FVariables->SetVariable(caller->GetParamValue(0).AsString(), caller->GetParamValue(1));
                           return Variant();
                       });
    // The arguments arrive as text and only the chosen branch is evaluated, so IIF(x = 0, 0, 1 /
    // x) does not divide when x is 0.
    FScript->AddMethod("macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
                       [this](TObject*, const TvsClassRef*, const String&, TvsMethodHelper* caller) -> Variant {
                           Variant result = Null();
                           // A failing condition or branch gives Null, but what Calc added to the
                           // error list stays there.
                           try {
                               const Variant cond = Calc(caller->GetParamValue(0).AsString(), FScript.get());
                               result = Calc(caller->GetParamValue(IsTrue(cond) ? 1 : 2).AsString(), FScript.get());
                           } catch (const Exception&) {
                           }
                           return result;
                       });
    auto aggregate = [this](const String& function, const String& expression, const Variant& bandText,
                            const Variant& flagsText) -> Variant {
        const String b = VarIsNull(bandText) ? String() : Trim(bandText.AsString());
        const String f = VarIsNull(flagsText) ? String() : Trim(flagsText.AsString());
        return CalcAggregateCall(function, expression, b, f);
    };
    for (const char* fn : {"SUM", "AVG", "MIN", "MAX"}) {
        const String name = fn;
        // The lambda holds copies of the helper and the name, because it is called after this loop
        // and method have ended.
        FScript->AddMethod("macrofunction " + name + "(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                           [aggregate, name](TObject*, const TvsClassRef*, const String&,
                                             TvsMethodHelper* caller) -> Variant {
                               return aggregate(name, caller->GetParamValue(0).AsString(), caller->GetParamValue(1),
                                                caller->GetParamValue(2));
                           });
    }
    FScript->AddMethod("macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant",
                       [aggregate](TObject*, const TvsClassRef*, const String&, TvsMethodHelper* caller) -> Variant {
                           return aggregate("COUNT", String(), caller->GetParamValue(0), caller->GetParamValue(1));
                       });
    // These have to be looked up again on each preparation, since ClearItems removed the variables
    // of the previous one.
    FValueVariable = FScript->Find("Value");
    FSelfVariable = FScript->Find("Self");
    FScript->SetLines(*FScriptText);
    FScript->SyntaxType = ScriptLanguage;
    const bool ok = FScript->Compile();
    if (!ok)
        FErrorList->Add(Format(GetResources().GetString("clScrError"), {FScript->ErrorPosition, FScript->ErrorText}));
    FScript->OwnerMarker = nullptr;
    return ok;
}

// Does nothing until PrepareScript has found the variable.
void TvrReport::SetValueVariable(const Variant& Value) {
    if (FValueVariable) FValueVariable->StoreValue(Value);
}

void TvrReport::SetSelfVariable(TvrComponent* View) {
    if (FSelfVariable) FSelfVariable->StoreValue(vsObjectToVariant(View));
}

// The script procedure runs only while the engine is running, unless Force is set.
void TvrReport::DoNotifyEvent(TObject* Obj, const String& ProcName, bool Force) {
    if (ProcName.empty() || !(Force || (FEngine && FEngine->Running))) return;
    Variant result;
    FScript->CallFunction(ProcName, VarArrayOf({vsObjectToVariant(Obj)}), result);
}

// Params is handed over itself, not as a copy, so that changes the call makes to it reach the
// caller.
void TvrReport::DoParamEvent(const String& ProcName, Variant& Params, bool Force) {
    if (ProcName.empty() || !(Force || (FEngine && FEngine->Running))) return;
    Variant result;
    FScript->CallFunctionVar(ProcName, Params, result);
}

void TvrReport::DoBeforePrint(TvrReportComponent* Obj) {
    // The handler in the program runs before the script's procedure, so the script sees what the
    // handler changed.
    if (OnBeforePrint) OnBeforePrint(Obj);
    DoNotifyEvent(Obj, Obj->OnBeforePrint);
}

void TvrReport::DoAfterPrint(TvrReportComponent* Obj) {
    if (OnAfterPrint) OnAfterPrint(Obj);
    DoNotifyEvent(Obj, Obj->OnAfterPrint);
}

// The progress window shows for printing and exporting, and for preparing only with the old-style
// progress (otherwise the preview shows the build).
bool TvrReport::UsesProgressWindow(TvrProgressType Kind) const {
    return ShowProgress && (OldStyleProgress || Kind != ptRunning);
}

void TvrReport::ProgressStart(TvrProgressType Kind) {
    // Headless mode also skips the handlers, the preview and message processing, not just the
    // window.
    if (FEngineOptions->HeadlessMode) return;
    if (OnProgressStart) OnProgressStart(this, Kind, 0);
    if (UsesProgressWindow(Kind)) {
        // The old window is destroyed first; assigning alone would build the new one while the old
        // still exists.
        FProgressWindow.reset();
        FProgressWindow = std::make_unique<TvrProgress>(nullptr);
        FProgressWindow->StartProgress(0, String(), false, true);
    }
    if (Kind == ptRunning && FPreview) FPreview->BuildStarted();
    Application()->ProcessMessages();
}

void TvrReport::ProgressStep(TvrProgressType Kind, Integer Progress) {
    if (FEngineOptions->HeadlessMode) return;
    if (OnProgress) OnProgress(this, Kind, Progress);
    if (FProgressWindow && UsesProgressWindow(Kind)) {
        // Exporting and printing have their own texts. Preparing shows the first-pass text only in
        // a two-pass report before its final pass.
        const char* key = Kind == ptExporting                                       ? "prExporting"
                          : Kind == ptPrinting                                      ? "prPrinting"
                          : FEngine && FEngine->DoublePass() && !FEngine->FinalPass ? "prRunningFirst"
                                                                                    : "prRunning";
        FProgressWindow->SetMessageText(Format(GetResources().GetString(key), {Progress}));
        // Cancelling only raises a flag; the work ends where that flag is tested.
        if (FProgressWindow->CancelRequested()) Terminated = true;
    }
    // The preview counts steps from zero: progress 5 is step 4.
    if (Kind == ptRunning && FPreview) FPreview->BuildStep(Progress - 1);
    Application()->ProcessMessages();
}

void TvrReport::ProgressStop(TvrProgressType Kind) {
    if (FEngineOptions->HeadlessMode) return;
    // The handler runs while the progress window still exists.
    if (OnProgressStop) OnProgressStop(this, Kind, 0);
    if (UsesProgressWindow(Kind)) FProgressWindow.reset();
    if (Kind == ptRunning && FPreview) FPreview->BuildFinished();
    Application()->ProcessMessages();
}
