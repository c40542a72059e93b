// TvrDesignerForm: the code page. The code tool bar (language box, script files, the debugger's
// buttons), the debugger itself (breakpoints, stepping, run to cursor, stop, evaluate, watches),
// completion lists for the code editor and names dropped from the data tree.
//
// A run under the debugger waits inside the script's line hook: ScriptRunLine turns the message
// loop until a command clears ScriptPaused, so the designer keeps taking input while the report
// run is suspended below it on the stack.
#include "report/designer/vrDesgnForm.h"

#include "gui/Forms.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrEvaluate.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrSynMemo.h"
#include "report/designer/vrWatch.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"
#include "script/vs_iinterpreter.h"
#include "script/vs_itools.h"
#include "script/vs_itools_script.h"
#include "script/vs_xml.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace {

// The script dialogs' filter index and default extension by language (compared without regard to
// case); any other language: index 5, no extension.
struct TScriptFileKind {
    const char* Language;
    const char* Extension;
};
constexpr TScriptFileKind ScriptFileKinds[] = {
    {"PascalScript", "pas"}, {"D++Idezer", "cpp"}, {"JScript", "js"}, {"VuzirUzezid", "vb"}};

TObject* KindObject(int kind) {
    return reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(kind));
}

// The registered class of that name in the script or its parents.
TvsClassVariable* FindScriptClass(const TvsScript* script, const String& name) {
    for (const TvsScript* s = script; s; s = s->ParentScript)
        if (TvsClassVariable* c = s->LookupClass(name)) return c;
    return nullptr;
}

// A member text without its leading word, and the kind that word gives.
String StripMemberKind(const String& text, int& kind) {
    static const struct {
        const char* Word;
        int Kind;
    } words[] = {{"index property ", ckProperty},
                 {"property ", ckProperty},
                 {"procedure ", ckProcedure},
                 {"function ", ckFunction}};
    for (const auto& w : words) {
        const String word = w.Word;
        if (text.size() >= word.size() && SameText(text.substr(0, word.size()), word)) {
            kind = w.Kind;
            return text.substr(word.size());
        }
    }
    kind = ckVariable;
    return text;
}

// The breakpoints and the debug line belong to the report's own text: a statement of it runs in
// the report's script or in the local program of one of its procedures (a script without text
// of its own). The expressions the report computes are scripts with texts of their own below
// it; their lines are no lines of the code page.
bool RunsReportText(TvsScript* sender, const TvsScript* report) {
    for (TvsScript* s = sender; s; s = s->ParentScript) {
        if (s == report) return true;
        if (s->Lines().Count() > 0) return false;
    }
    return false;
}

} // namespace

// --- the code tool bar ----------------------------------------------------------------------------

void TvrDesignerForm::CreateCodeBar() {
    LangPanel = new TPanel(this);
    LangPanel->SetName("LangPanel");
    LangPanel->SetParent(CodeTB);
    LangPanel->SetCaption(String());
    LangPanel->SetBevelOuter(bvNone);
    LangPanel->SetWidth(150);
    LangPanel->SetHeight(22);
    LangL = new TLabel(this);
    LangL->SetName("LangL");
    LangL->SetParent(LangPanel);
    LangL->SetBounds(4, 4, 40, 13);
    FLocalTexts.push_back({LangL, 2306, 0});
    LangCB = new TComboBox(this);
    LangCB->SetName("LangCB");
    LangCB->SetParent(LangPanel);
    LangCB->SetStyle(csDropDownList);
    LangCB->SetBounds(46, 0, 100, 21);
    GetLanguageList(*LangCB->Items());
    LangCB->OnClick = [this](TObject*) { LangCBClick(); };

    auto button = [this](const char* name, int hintId, int image, std::function<void()> click) {
        auto* b = new TToolButton(this);
        b->SetName(name);
        b->SetImageIndex(image);
        b->SetShowHint(true);
        b->SetParent(CodeTB);
        FLocalTexts.push_back({b, 0, hintId});
        b->OnClick = [click](TObject*) { click(); };
        return b;
    };
    auto separator = [this](const char* name) {
        auto* b = new TToolButton(this);
        b->SetName(name);
        b->SetStyle(tbsSeparator);
        b->SetParent(CodeTB);
    };
    separator("CodeSep1");
    OpenScriptB = button("OpenScriptB", 2300, 1, [this] { OpenScriptBClick(); });
    SaveScriptB = button("SaveScriptB", 2301, 2, [this] { SaveScriptBClick(); });
    separator("CodeSep2");
    RunScriptB = button("RunScriptB", 2302, 90, [this] { RunScriptBClick(RunScriptB); });
    RunToCursorB = button("RunToCursorB", 2477, 95, [this] { RunToCursorBClick(); });
    StepScriptB = button("StepScriptB", 2303, 91, [this] { RunScriptBClick(StepScriptB); });
    StopScriptB = button("StopScriptB", 2304, 93, [this] { StopScriptBClick(); });
    EvaluateB = button("EvaluateB", 2305, 92, [this] { EvaluateBClick(); });
    separator("CodeSep3");
    BreakPointB = button("BreakPointB", 2476, 94, [this] { BreakPointBClick(); });
    // The language panel stands left of the buttons.
    CodeTB->SetArrangeControls(true);
    CodeTB->ArrangeButtons();

    OpenScriptDialog = new TOpenDialog(this);
    OpenScriptDialog->SetName("OpenScriptDialog");
    FLocalTexts.push_back({OpenScriptDialog, 2472, 0});
    SaveScriptDialog = new TSaveDialog(this);
    SaveScriptDialog->SetName("SaveScriptDialog");
    SaveScriptDialog->SetOptions(TOpenOptions(SaveScriptDialog->Options()).Include(ofOverwritePrompt));
    FLocalTexts.push_back({SaveScriptDialog, 2473, 0});

    CodeMemo->OnTextChanged = [this](TObject*) {
        if (Page()) return;
        // Modified without the rest of SetModified: the next tab change records the text.
        TvrDesignerHost::SetModified(true);
        SaveCmd->SetEnabled(IsAllowed(drDontSaveReport));
        UndoCmd->SetEnabled(true);
    };
    CodeMemo->OnCompletion = [this](TObject*, const String& prefix, TStrings* list) {
        GetCompletionList(prefix, list);
    };
}

void TvrDesignerForm::SyncScriptSyntax() {
    TvrReport* r = Report();
    if (!r) return;
    const String language = r->ScriptLanguage;
    CodeMemo->SetSyntaxName(language);
    int index = 5;
    String ext;
    for (size_t i = 0; i < std::size(ScriptFileKinds); ++i)
        if (SameText(language, ScriptFileKinds[i].Language)) {
            index = static_cast<int>(i) + 1;
            ext = ScriptFileKinds[i].Extension;
            break;
        }
    for (TOpenDialog* d : {OpenScriptDialog, static_cast<TOpenDialog*>(SaveScriptDialog)}) {
        d->SetFilterIndex(index);
        d->SetDefaultExt(ext);
    }
    int item = -1;
    for (int i = 0; i < LangCB->Items()->Count(); ++i)
        if (SameText(LangCB->Items()->Strings(i), language)) item = i;
    LangCB->SetItemIndex(item);
}

void TvrDesignerForm::LangCBClick() {
    TvrReport* r = Report();
    const int index = LangCB->ItemIndex();
    if (!r || index < 0) return;
    const String chosen = LangCB->Items()->Strings(index);
    if (ScriptRunning || ShowConfirmMessage(GetResources().GetString("dsClearScript"), MB_YESNO) != IDYES) {
        // The script keeps its language (and a running script its text).
        SyncScriptSyntax();
        return;
    }
    r->ScriptLanguage = chosen;
    TStringList empty;
    EmptyScript(empty, chosen);
    CodeMemo->SetLines(empty);
    SyncScriptSyntax();
    SetModified(true);
    if (CodeMemo->CanFocus() && Visible()) CodeMemo->SetFocus();
}

void TvrDesignerForm::OpenScriptBClick() {
    if (!OpenScriptDialog->Execute()) return;
    TStringList lines;
    try {
        lines.LoadFromFile(OpenScriptDialog->FileName());
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
        return;
    }
    CodeMemo->SetLines(lines);
    SetModified(true);
}

void TvrDesignerForm::SaveScriptBClick() {
    if (!SaveScriptDialog->Execute()) return;
    const String name = SaveScriptDialog->FileName();
    // Written whole or not at all: a failed write leaves the old file as it was.
    if (!SaveFileAtomic(name, CodeMemo->Lines().Text()))
        ShowErrorMessage("Cannot create file \"" + name + "\"");
}

// --- the debugger -----------------------------------------------------------------------------------

void TvrDesignerForm::RunScriptBClick(TObject* Sender) {
    TvrReport* r = Report();
    TvsScript* script = r ? r->ReportScript() : nullptr;
    if (!script) return;
    if (ScriptRunning) {
        // Only a paused run takes commands; it goes on from its stop.
        if (!ScriptPaused) return;
        StepMode = Sender == StepScriptB;
        if (Sender == RunScriptB && CodeMemo->BreakpointCount() == 0) script->OnRunLine = nullptr;
        ScriptPaused = false;
        return;
    }
    if (Sender == RunScriptB && CodeMemo->BreakpointCount() == 0) {
        script->OnRunLine = nullptr;
    } else {
        script->OnRunLine = [this, script](TvsScript* sender, const String& unitName, const String& position) {
            if (unitName.empty() && RunsReportText(sender, script)) ScriptRunLine(position);
        };
    }
    // Preview marks the run as running once the script has compiled.
    FFirstStop = true;
    const TScopeExit reset([this, script] {
        ScriptRunning = false;
        ScriptPaused = false;
        script->OnRunLine = nullptr;
        CodeMemo->DeleteRunToCursorBreakpoints();
        CodeMemo->SetDebugLine(-1);
    });
    Preview();
}

void TvrDesignerForm::ScriptRunLine(const String& Position) {
    // A statement reached while the run already waits (a script called from the waiting loop)
    // goes on: there is one stop at a time.
    if (ScriptPaused) return;
    TvsPoint at;
    try {
        at = ScriptPosToPoint(Position);
    } catch (const Exception&) {
        return;
    }
    const int line = at.Y;
    if (!StepMode && CodeMemo->BreakpointCount() > 0 && !CodeMemo->IsBreakpoint(line)) return;
    // A stop under a modal window (the preview's click events) could not be continued: the
    // designer takes no input there.
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* f = Screen()->Forms(i);
        if (f != this && f->Modal() && f->Visible()) return;
    }
    if (Page()) SelectPage(nullptr);
    if (CodeMemo->BreakpointCondition(line) == "F4") CodeMemo->DeleteBreakpoint(line);
    TvsScript* script = Report()->ReportScript();
    if (FFirstStop) {
        for (int i = 1; i <= CodeMemo->Lines().Count(); ++i)
            CodeMemo->SetExecutableLine(i, script && script->IsExecutableLine(i, String()));
        FFirstStop = false;
    }
    TCustomForm* before = Screen()->ActiveForm();
    const bool wasEnabled = Enabled();
    SetEnabled(true);
    if (Visible() && CanFocus()) SetFocus();
    CodeMemo->SetDebugLine(line);
    CodeMemo->MoveCaret(at.X, line);
    RefreshWatches();
    ScriptPaused = true;
    while (ScriptPaused) {
        Application()->HandleMessage();
        if (Application()->Terminated()) {
            // The program ends: the run ends with it.
            StopScriptBClick();
            break;
        }
    }
    ScriptPaused = false;
    SetEnabled(wasEnabled);
    if (before && before != this && before->Visible() && before->CanFocus()) before->SetFocus();
}

void TvrDesignerForm::RunToCursorBClick() {
    if (ScriptRunning && !ScriptPaused) return;
    CodeMemo->AddBreakpoint(CodeMemo->CaretPos().Y, "F4");
    RunScriptBClick(RunToCursorB);
}

void TvrDesignerForm::StopScriptBClick() {
    if (!ScriptRunning) return;
    TvrReport* r = Report();
    if (TvsScript* script = r->ReportScript()) {
        script->OnRunLine = nullptr;
        script->Terminate();
    }
    r->Terminated = true;
    ScriptPaused = false;
}

void TvrDesignerForm::EvaluateBClick() {
    TvrReport* r = Report();
    if (!r) return;
    auto form = std::make_unique<TvrEvaluateForm>(this);
    form->Script = r->ReportScript();
    if (CodeMemo->HasSelection()) form->ExpressionE->SetText(CodeMemo->SelectedText());
    // What the evaluations report as errors is no error of the run.
    TStringList errors;
    errors.Assign(*r->ErrorList());
    form->ShowModal();
    if (r->ErrorList()->Text() != errors.Text()) r->ErrorList()->Assign(errors);
}

void TvrDesignerForm::BreakPointBClick() {
    CodeMemo->ToggleBreakpoint(CodeMemo->CaretPos().Y, String());
}

void TvrDesignerForm::RefreshWatches() {
    if (!WatchForm) return;
    TvrReport* r = Report();
    if (!r) {
        WatchForm->UpdateWatches();
        return;
    }
    // The error list is sorted: the lines the watches add may stand anywhere in it, so the list
    // is put back as it was rather than cut at its end.
    TStringList errors;
    errors.Assign(*r->ErrorList());
    WatchForm->UpdateWatches();
    if (r->ErrorList()->Text() != errors.Text()) r->ErrorList()->Assign(errors);
}

void TvrDesignerForm::ScriptKeyDown(Word& Key, TShiftState Shift) {
    const bool codePage = !Page();
    const TShiftState none;
    const TShiftState ctrl{ssCtrl};
    if (codePage && Shift == none && Key == VK_F4) {
        RunToCursorBClick();
    } else if (codePage && Shift == none && Key == VK_F5) {
        BreakPointBClick();
    } else if (Key == VK_F2 && Shift == ctrl) {
        StopScriptBClick();
    } else if (codePage && Key == VK_F7 && Shift == ctrl) {
        EvaluateBClick();
    } else if (Key == VK_F9) {
        RunScriptBClick(RunScriptB);
    } else if (codePage && (Key == VK_F7 || Key == VK_F8) && Shift == none) {
        RunScriptBClick(StepScriptB);
    } else {
        return;
    }
    Key = 0;
}

// --- completion and the data tree -----------------------------------------------------------------

void TvrDesignerForm::GetCompletionList(const String& Text, TStrings* List) {
    List->Clear();
    TvrReport* r = Report();
    if (!r) return;
    std::vector<String> parts;
    if (!Trim(Text).empty()) {
        size_t start = 0;
        for (;;) {
            const size_t dot = Text.find('.', start);
            parts.push_back(Trim(Text.substr(start, dot == String::npos ? String::npos : dot - start)));
            if (dot == String::npos) break;
            start = dot + 1;
        }
    }
    if (parts.empty()) {
        for (TvrComponent* o : r->AllObjects())
            List->AddObject(o->Name() + " : " + o->ClassName(), KindObject(ckVariable));
        return;
    }
    TObject* first = nullptr;
    if (SameText(parts[0], "Report")) first = r;
    else if (SameText(parts[0], "Engine")) first = r->Engine();
    else if (SameText(parts[0], "Outline")) first = r->PreparedPages() ? r->PreparedPages()->Outline() : nullptr;
    else first = r->FindObject(parts[0]);
    if (!first) return;
    TvsScript* script = r->ReportScript();
    String type = first->ClassName();
    for (size_t i = 1; i < parts.size(); ++i) {
        TvsClassVariable* cls = FindScriptClass(script, type);
        TvsCustomVariable* member = cls ? cls->Find(parts[i]) : nullptr;
        if (!member) return;
        type = member->TypeName();
    }
    TvsClassVariable* cls = FindScriptClass(script, type);
    if (!cls) return;
    TvsXMLDocument members;
    BuildClassMembersXML(cls->Script(), cls->ClassRef(), members.Root());
    TStringList entries;
    entries.SetSorted(true);
    entries.SetDuplicates(TDuplicates::dupIgnore);
    for (Integer i = 0; i < members.Root()->Count(); ++i) {
        int kind = ckVariable;
        const String text = StripMemberKind(members.Root()->Items(i)->Prop("text"), kind);
        entries.AddObject(text, KindObject(kind));
    }
    for (int i = 0; i < entries.Count(); ++i)
        List->AddObject(entries[i], entries.Objects(i));
}
