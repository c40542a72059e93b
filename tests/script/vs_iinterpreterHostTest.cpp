// The host's side: registering functions, variables and classes, evaluating expressions, calling
// script functions, the line hook and stopping, events, late-bound automation objects, and the
// safety rules (object handles, flow flags, recursion depth).
#include "ScriptTestSupport.h"

#include "classes/MetaBuilder.h"
#include "classes/ObjectHandles.h"
#include "rtl/ErrorWording.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "script/vs_idisp.h"
#include "script/vs_ievents.h"

namespace {

// A component with published properties and an event, for the class bindings.
class TTestWidget : public TComponent {
    ORV_META(TTestWidget, TComponent)
    explicit TTestWidget(TComponent* AOwner) : TComponent(AOwner) {}
    String Caption;
    // Tests rely on this starting value: 10 is printed by the late-bound path test, and tripled it
    // gives the 30 checked in the published properties test.
    Integer Width = 10;
    bool Checked = false;
    TNotifyEvent OnClick;
    // Key is passed by reference so that a handler can replace the character.
    std::function<void(TObject* Sender, char16_t& Key)> OnKeyPress;
    void Click() {
        if (OnClick) OnClick(this);
    }
    // Returns the character as the handler left it, or the one passed in when no handler is set.
    char16_t KeyPress(char16_t Key) {
        if (OnKeyPress) OnKeyPress(this, Key);
        return Key;
    }
};

} // namespace

ORV_META_IMPL(TTestWidget)
void TTestWidget::DeclareMeta(meta::Class<TTestWidget>& c) {
    // The names given here are the ones scripts use, so renaming one breaks the script texts
    // below. The same field pointer serves for reading and for writing.
    c.Property("Caption", &TTestWidget::Caption, &TTestWidget::Caption);
    c.Property("Width", &TTestWidget::Width, &TTestWidget::Width);
    c.Property("Checked", &TTestWidget::Checked, &TTestWidget::Checked);
    c.Event("OnClick", &TTestWidget::OnClick);
    // Declaring the event is only half of the binding: the tests that assign a handler from a
    // script also call AddEvent with an adapter for the event's type.
    c.Event("OnKeyPress", &TTestWidget::OnKeyPress, "TKeyPressEvent");
}

namespace {

TEST(ScriptHost, FunctionsVariablesAndHooks) {
    TScriptRunner r;
    // Writing the product back to index 0 of Params is how the var parameter X returns its new
    // value. Times falls back to 2 when omitted, so Twice(x) turns 5 into 10 and Twice(x, 3) turns
    // 10 into 30.
    r.Script.AddMethodParamArray(
        "procedure Twice(var X: Integer; Times: Integer = 2)",
        [](TObject*, const TvsClassRef*, const String& Name, Variant& Params) {
            // The callback receives the name in upper case, however the declaration and the script
            // spell it.
            EXPECT_EQ(Name, "TWICE");
            VarArrayPut(Params, VarArrayGet(Params, {0}).AsInteger() * VarArrayGet(Params, {1}).AsInteger(),
                        {0});
            return Variant();
        });
    Integer reads = 0;
    // Whatever this hook returns becomes the value read, so it has to hand back Old for every
    // other variable. Hooked is stored as 0 but reads as 41, which makes Total 42. Unlike the
    // method name above, the name arrives as it was declared.
    r.Script.OnGetVarValue = [&](const String& Name, TvsVarType, const Variant& Old) {
        ++reads;
        return Name == "Hooked" ? Variant(41) : Old;
    };
    r.Script.AddVariable("Hooked", "Integer", 0);
    r.Script.AddVariable("Total", "Integer", 0);
    // Inc(Limit) raises no error and leaves the constant alone: the script still prints 3.
    r.Script.AddConst("Limit", "Integer", 3);
    // Enum members count from 0, so ckBlue prints 2. Members of an enum set are single bits, 1, 2
    // and 4, so fC prints 4.
    r.Script.AddEnum("TColorKind", "ckRed, ckGreen, ckBlue");
    r.Script.AddEnumSet("TFlags", "fA, fB, fC");
    EXPECT_EQ(r.Run(Lines({"var x: Integer;", "begin", "  x := 5; Twice(x); Print(x); Twice(x, 3); Print(x);",
                           "  Total := Hooked + 1; Print(Total);", "  Inc(Limit); Print(Limit);",
                           "  Print(ckBlue); Print(fC);", "end."})),
              "10\n30\n42\n3\n2\n4\n");
    EXPECT_GT(reads, 0);
}

TEST(ScriptHost, EvaluateAndCallFunction) {
    TScriptRunner r;
    Variant v;
    // Evaluating needs no compiled program beforehand.
    r.Script.Evaluate("2 * 3", v);
    EXPECT_EQ(VarToStr(v), "6");
    EXPECT_FALSE(r.Script.EvaluateFailed);
    // A broken expression does not raise. The host has to look at EvaluateFailed, since v is
    // filled in this case too and could be taken for a result.
    r.Script.Evaluate("1 +", v);
    EXPECT_TRUE(r.Script.EvaluateFailed);
    EXPECT_FALSE(VarToStr(v).empty());

    ASSERT_TRUE(r.Compile(Lines({"function Add(a, b: Integer): Integer;", "begin Result := a + b end;",
                                 "procedure Swap(var a, b: Variant);", "var t: Variant;",
                                 "begin t := a; a := b; b := t end;", "begin end."})));
    r.Script.CallFunction("Add", VarArrayOf({Variant(2), Variant(40)}), v);
    EXPECT_EQ(VarToStr(v), "42");
    Variant params = VarArrayOf({Variant("x"), Variant("y")});
    // CallFunctionVar writes var parameters back into the array it was given, so params must be a
    // variable the host can read afterwards. Swap leaves "y" at index 0.
    r.Script.CallFunctionVar("Swap", params, v);
    EXPECT_EQ(VarToStr(VarArrayGet(params, {0})), "y");
    // An unknown function yields Null without raising, while too many arguments for a known one
    // raise EListError in the host, as the next check shows.
    r.Script.CallFunction("NoSuch", Null(), v);
    EXPECT_TRUE(VarIsNull(v));
    EXPECT_THROW(r.Script.CallFunction("Add", VarArrayOf({Variant(1), Variant(2), Variant(3)}), v),
                 EListError);
}

TEST(ScriptHost, EvaluateInsideARunningProcedureSeesItsLocals) {
    TScriptRunner r;
    std::vector<String> seen;
    r.Script.OnRunLine = [&](TvsScript*, const String&, const String& Pos) {
        if (Pos == "4:3") {
            Variant v;
            r.Script.Evaluate("n * 10 + Local", v);
            seen.push_back(VarToStr(v));
        }
    };
    EXPECT_EQ(r.Run(Lines({"procedure P(n: Integer);", "var Local: Integer;", "begin Local := 1;",
                           "  Print(n) end;", "begin P(4) end."})),
              "4\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "41");
    EXPECT_TRUE(r.Script.IsExecutableLine(3, ""));
    EXPECT_FALSE(r.Script.IsExecutableLine(2, ""));
}

// A line hook that evaluates (which puts the hook aside meanwhile) or clears the hook keeps
// running on its own closure: the closure is not freed while it runs. The token records its own
// end, so a closure destroyed under the running hook shows as a dead token.
TEST(ScriptHost, ALineHookSurvivesEvaluatingOrClearingTheHook) {
    // Capturing the token by value gives the closure a copy with its own flag. The hook checks
    // that copy; the outer token lives to the end of the loop body and would tell nothing.
    struct TToken {
        bool Alive = true;
        TToken() = default;
        TToken(const TToken&) = default;
        ~TToken() { Alive = false; }
    };
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "evaluated");
        TScriptRunner r;
        std::vector<String> seen;
        int calls = 0;
        TToken token;
        // Enough captures to keep the closure off the function object's inline buffer.
        r.Script.OnRunLine = [&r, &seen, &calls, token, clear, pad = String(64, 'x')](
                                 TvsScript*, const String&, const String&) {
            ++calls;
            Variant v;
            // The expression is evaluated in both passes, so the second pass covers evaluating and
            // clearing together.
            r.Script.Evaluate("2 + 3", v);
            // This empties the function object whose closure is running at this moment. The next
            // line still uses the captures seen, token and pad, which works only if the script
            // keeps the closure alive until the call returns.
            if (clear) r.Script.OnRunLine = nullptr;
            seen.push_back(VarToStr(v) + (token.Alive ? "" : " dead") + (pad.size() == 64 ? "" : " bad"));
        };
        EXPECT_EQ(r.Run(Lines({"begin Print(1);", "Print(2) end."})), "1\n2\n");
        // The program has two statements. A hook that only evaluates is called for both; one that
        // clears itself is called for the first alone.
        ASSERT_EQ(seen.size(), clear ? 1u : 2u);
        for (const String& s : seen) EXPECT_EQ(s, "5");
        // Evaluate has to put the hook back afterwards, but must not bring back one that was
        // cleared.
        EXPECT_EQ(static_cast<bool>(r.Script.OnRunLine), !clear);
        // The closure refers to seen and calls, which are declared after r and so destroyed before
        // it. Dropping it here keeps the script from holding references to variables that are
        // gone.
        r.Script.OnRunLine = nullptr;
    }
}

TEST(ScriptHost, RequestStopFromTheLineHookEndsTheProgram) {
    TScriptRunner r;
    r.Script.OnRunLine = [&](TvsScript*, const String&, const String& Pos) {
        if (Pos.rfind("4:", 0) == 0) r.Script.RequestStop();
    };
    EXPECT_EQ(r.Run(Lines({"procedure P;", "begin", "  Print('in P');", "  Print('stop here');",
                           "  Print('never') end;", "begin P; Print('never either') end."})),
              "in P\n");
    // The request is cleared once the run has ended; otherwise the Execute below would stop at
    // once.
    EXPECT_FALSE(r.Script.TerminateRequested);
    r.Script.OnRunLine = nullptr;
    r.Out.clear();
    // Execute runs the program compiled by Run once more, without compiling it again. Out is
    // emptied first because output accumulates.
    r.Script.Execute();
    EXPECT_EQ(r.Out, "in P\nstop here\nnever\nnever either\n");
}

// The line hook sees every statement a loop runs, its step (I++) included; without the hook the
// same loops give the same results.
TEST(ScriptHost, TheLineHookSeesEveryTurnOfALoop) {
    const String text = Lines({"var i, n = 0;", "for (i = 0; i < 3; i++)", "  n = n + i;", "print(n);"});
    TScriptRunner traced("JScript");
    std::vector<String> lines;
    traced.Script.OnRunLine = [&](TvsScript*, const String&, const String& Pos) { lines.push_back(Pos); };
    EXPECT_EQ(traced.Run(text), "3\n");
    // The declaration's assignment, the loop and its first part, then body and step each turn.
    const std::vector<String> expected{"1:8", "2:1",  "2:6", "3:3",  "2:20",
                                       "3:3", "2:20", "3:3", "2:20", "4:1"};
    EXPECT_EQ(lines, expected);
    TScriptRunner plain("JScript");
    EXPECT_EQ(plain.Run(text), "3\n");
}

TEST(ScriptFaults, FlowFlagsAreClearedWhenARunOrCallStarts) {
    TScriptRunner r;
    // Both bodies have two statements, so a flag that cuts a run short shows up as missing output.
    ASSERT_TRUE(r.Compile(
        Lines({"procedure P;", "begin Print('p1'); Print('p2') end;", "begin Print('a'); Print('b') end."})));
    // A stray flag left by a host or an earlier run must not cut the next run short.
    r.Script.BreakRequested = true;
    r.Script.ExitRequested = true;
    r.Script.Execute();
    EXPECT_EQ(r.Out, "a\nb\n");
    // A procedure's body runs in a local script with flags of its own, so clearing those of the
    // main script is not enough. The cast is unchecked and relies on P being a procedure.
    auto* p = static_cast<TvsProcVariable*>(r.Script.FindLocal("P"));
    p->LocalScript()->BreakRequested = true;
    p->LocalScript()->ContinueRequested = true;
    Variant v;
    r.Out.clear();
    r.Script.CallFunction("P", Null(), v);
    EXPECT_EQ(r.Out, "p1\np2\n");
}

TEST(ScriptFaults, DeepRecursionIsAScriptError) {
    // F has no end condition, so only the interpreter's depth limit stops it, and that must be
    // reached before the process runs out of its own stack. The position 2:7 is the assignment to
    // Result inside F.
    TScriptRunner r;
    EXPECT_EQ(r.Run(Lines(
                  {"function F(n: Integer): Integer;", "begin Result := F(n + 1) end;", "begin F(0) end."})),
              "run: Stack overflow at 2:7");
    // The interpreter is usable afterwards, and a script can catch the error.
    TScriptRunner c;
    EXPECT_EQ(c.Run(Lines({"procedure F(n: Integer);", "begin F(n + 1) end;",
                           "begin try F(0) except Print(ExceptionMessage) end; Print('ok') end."})),
              "Stack overflow\nok\n");
}

// A script that catches an error a call of the host raised (a statement the database refused)
// reads it as the program words it; the class name stays the error's. Without a wording it is the
// error's own text.
TEST(ScriptFaults, ACaughtErrorReadsAsTheProgramWordsIt) {
    const String program = Lines({"begin", "  try RunSql('select Str(1)') except",
                                  "    Print(ExceptionClassName); Print(ExceptionMessage) end", "end."});
    // Builds a new runner each time, so the two calls run the same program and differ only in the
    // wording that is set.
    const auto run = [&program] {
        TScriptRunner r;
        // The lambda states its return type because its body only throws; the deduced type would
        // be void and would not fit a method that returns a Variant.
        r.Script.AddMethod("procedure RunSql(S: String)",
                           [](TObject*, const TvsClassRef*, const String&, TvsMethodHelper*) -> Variant {
                               throw Exception("Undefined function 'Str' in expression.");
                           });
        return r.Run(program);
    };
    EXPECT_EQ(run(), "Exception\nUndefined function 'Str' in expression.\n");
    // The setter returns the wording it replaces, which is kept for restoring. Errors the function
    // does not recognise must come back with their own text, or every other message would be lost.
    const TErrorWording previous = SetErrorWording([](const std::exception& e) {
        return StartsStr("Undefined function 'Str'", e.what()) ? String("函数“Str”未定义") : String(e.what());
    });
    // The wording is not tied to one runner, so it has to be put back however this test ends;
    // otherwise it would reach the tests that follow.
    const TScopeExit restore([&] { SetErrorWording(previous); });
    EXPECT_EQ(run(), "Exception\n函数“Str”未定义\n");
}

// Every " + 1" adds an operator to one expression, 5000 in all. The expression is refused while
// compiling, before anything has to walk a tree of that depth.
TEST(ScriptFaults, DeepExpressionsFailToCompile) {
    TScriptRunner r;
    String text = "var x: Integer; begin x := 1";
    for (int i = 0; i < 5000; ++i)
        text += " + 1";
    EXPECT_FALSE(r.Compile(text + " end."));
    EXPECT_EQ(r.Script.ErrorText, STooDeep);
}

TEST(ScriptFaults, ForgedAndFreedObjectsRaiseInsteadOfCrashing) {
    TScriptRunner r;
    EXPECT_EQ(r.Run(Lines({"var L: TStringList;", "begin", "  L := TStringList.Create;", "  L.Free;",
                           "  L.Add('x');", "end."})),
              "run: Invalid object handle at 5:3");
    TScriptRunner f;
    EXPECT_EQ(f.Run(Lines({"var L: Variant;", "begin", "  L := 123456;", "  Print(L.Count);", "end."})),
              "run: Invalid object handle at 4:3");
    // An object of another class behind a path resolved for a string list.
    TScriptRunner w;
    EXPECT_EQ(w.Run(Lines({"var L: TStringList; M: Variant;", "begin", "  M := TMemoryStream.Create;",
                           "  L := M;", "  Print(L.Count);", "end."})),
              "run: Object of class TMemoryStream does not have the member Count at 5:3");
}

TEST(ScriptFaults, LateBoundPathsAreCheckedOnEveryUse) {
    TScriptRunner r("JScript");
    r.Script.AddClass(vsClassOf<TTestWidget>(), "TComponent");
    // The script owns the widget as its component, so the test does not delete it.
    r.Script.AddObject("W", new TTestWidget(&r.Script));
    // One statement, print(o.Width), meets a widget on the first turn and a string list on the
    // second. A path kept from the first turn without checking the object's class would read a
    // field that the list does not have.
    EXPECT_EQ(r.Run(Lines({"var o, i;", "for (i = 0; i < 2; i++) {",
                           "  if (i == 0) o = W; else o = new TStringList();", "  print(o.Width);", "}"})),
              "10\nrun: Object of class TStringList does not have the member Width at 4:3");
}

// A path resolved while a procedure runs recursively may give the procedure's local script a new
// item (here a variable for the component Inner); the callers' saved locals still come back to
// the variables they were saved from.
TEST(ScriptFaults, LocalsGainedDuringRecursionKeepTheCallersValues) {
    TScriptRunner r;
    r.Script.AddClass(vsClassOf<TTestWidget>(), "TComponent");
    auto* outer = new TTestWidget(&r.Script);
    outer->SetName("Outer");
    // Inner has to be owned by Outer and carry this name, because the script reaches it as
    // v.Inner.
    auto* inner = new TTestWidget(outer);
    inner->SetName("Inner");
    inner->Width = 7;
    r.Script.AddObject("W", outer);
    // F(2) sets a = 2 and b = 20, then makes the calls F(1) and F(0), which overwrite the same
    // variables and resolve v.Inner first. Back in the outer call the result is 200 + 20 + 7 =
    // 227, and any other number means that a or b was not restored.
    EXPECT_EQ(r.Run(Lines({"function F(n: Integer): Integer;", "var v: Variant; a, b: Integer;", "begin",
                           "  a := n; b := n * 10;", "  if n > 0 then begin F(n - 1); F(0) end;", "  v := W;",
                           "  Result := a * 100 + b + v.Inner.Width;", "end;", "begin Print(F(2)) end."})),
              "227\n");
}

// A path through a variable that holds nothing usable fails at its first use; it is resolved
// again at the next one instead of reading as the bare variable from then on.
TEST(ScriptFaults, ALateBoundPathThatFailedResolvesAtItsNextUse) {
    TScriptRunner r("JScript");
    // On the first turn o is unassigned, so reading Count fails and "none" is printed. Every turn
    // then stores a new list with one item, which is why the count stays at 1 and does not grow to
    // 2.
    EXPECT_EQ(r.Run(Lines({"var o, i;", "for (i = 0; i < 3; i++) {",
                           "  try { print(o.Count); } except { print(\"none\"); }",
                           "  o = new TStringList(); o.Add(\"x\");", "}"})),
              "none\n1\n1\n");
}

// Stream bytes are those of the texts' 8-bit form, the unit Length counts in.
TEST(ScriptClasses, StreamsReadAndWriteTheBytesOfThe8BitText) {
    TScriptRunner r;
    // Each of the two Chinese characters takes 2 bytes in the 8-bit form, so with 'ab' the text
    // has 6 bytes, not the 8 of its UTF-8 form. Read(s, 2) therefore returns the first character
    // whole, and asking for 100 returns the 4 bytes left. In the expected text the literal is
    // split before "ab" because a and b are hex digits and would be taken into the escape.
    EXPECT_EQ(r.Run(Lines({"var M: TMemoryStream; s: String;", "begin", "  M := TMemoryStream.Create;",
                           "  s := '\xE4\xB8\xAD\xE6\x96\x87' + 'ab';",
                           "  Print(M.Write(s, Length(s))); Print(M.Size);",
                           "  M.Position := 0; Print(M.Read(s, 2)); Print(s);",
                           "  Print(M.Read(s, 100)); Print(s); Print(Length(s));", "  M.Free;", "end."})),
              "6\n6\n2\n\xE4\xB8\xAD\n4\n\xE6\x96\x87"
              "ab\n4\n");
}

TEST(ScriptFaults, IndexAndCountArgumentsAreRangeChecked) {
    TScriptRunner r;
    // Reading 10 bytes from a stream of 4 returns 4 and leaves the position at the end. The
    // following write of 'ab' with a count of 5 appends only 2 bytes, so the size becomes 6.
    EXPECT_EQ(r.Run(Lines({"var M: TMemoryStream; s: String; n: Integer;", "begin",
                           "  M := TMemoryStream.Create;", "  M.Write('abcd', 4); M.Position := 0;",
                           "  n := M.Read(s, 10); Print(n); Print(s);", "  Print(M.Write('ab', 5)); Print(M.Size);",
                           "end."})),
              "4\nabcd\n2\n6\n"); // a count beyond the text is clipped to it
    TScriptRunner s;
    // A negative count is an error and is not clipped, unlike one that is too large.
    EXPECT_EQ(s.Run(Lines({"var M: TMemoryStream; s: String;", "begin", "  M := TMemoryStream.Create;",
                           "  M.Read(s, -1);", "end."})),
              "run: Invalid count (-1) at 4:3");
}

TEST(ScriptClasses, PublishedPropertiesMethodsAndEvents) {
    TScriptRunner r;
    // AddClass returns the class entry, so the event can be added to it directly. The adapter is
    // what later turns a procedure name assigned by a script into a handler the widget can call.
    r.Script.AddClass(vsClassOf<TTestWidget>(), "TComponent")
        ->AddEvent("OnClick", vsEventAdapter<TNotifyEvent>());
    auto* widget = new TTestWidget(&r.Script);
    widget->SetName("Widget1");
    r.Script.AddObject("Widget1", widget);
    // The handler is assigned as text, the name of a script procedure. Sender arrives as a TObject
    // and has to be cast before Caption can be read.
    ASSERT_EQ(r.Run(Lines(
                  {"var n: Integer;", "procedure Clicked(Sender: TObject);",
                   "begin n := n + 1; Print('click ' + TTestWidget(Sender).Caption + ' ' + IntToStr(n)) end;",
                   "begin", "  Widget1.Caption := 'Go'; Widget1.Width := Widget1.Width * 3;",
                   "  Widget1.Checked := True; Print(Widget1.Checked); Print(Widget1.ClassName);",
                   "  Print(Widget1 is TComponent); Print(Widget1 is TStringList);",
                   "  Widget1.OnClick := 'Clicked';", "end."})),
              "True\nTTestWidget\nTrue\nFalse\n");
    EXPECT_EQ(widget->Caption, "Go");
    EXPECT_EQ(widget->Width, 30);
    r.Out.clear();
    // The clicks come after the program has ended. Its procedures and variables remain usable, so
    // n goes on counting from 1 to 2 between the events.
    widget->Click();
    widget->Click();
    EXPECT_EQ(r.Out, "click Go 1\nclick Go 2\n");

    TScriptRunner bad;
    bad.Script.AddClass(vsClassOf<TTestWidget>(), "TComponent")
        ->AddEvent("OnClick", vsEventAdapter<TNotifyEvent>());
    bad.Script.AddObject("W", new TTestWidget(&bad.Script));
    // A name that matches no procedure is reported at the assignment, not at the first click.
    EXPECT_EQ(bad.Run(Lines({"begin W.OnClick := 'NoSuchProc' end."})),
              "run: Event handler must be a procedure at 1:7");
}

// A key-press handler sees Key as a one-character text, and the character it assigns is the
// one the control receives.
TEST(ScriptClasses, KeyPressHandlersTakeAndGiveCharacters) {
    TScriptRunner r;
    // Taking the type from the field itself keeps the adapter's signature in step with OnKeyPress.
    r.Script.AddClass(vsClassOf<TTestWidget>(), "TComponent")
        ->AddEvent("OnKeyPress", vsEventAdapter<decltype(TTestWidget::OnKeyPress)>());
    auto* widget = new TTestWidget(&r.Script);
    r.Script.AddObject("W", widget);
    ASSERT_EQ(r.Run(Lines({"procedure KeyPressed(Sender: TObject; var Key: Char);",
                           "begin Print(Key); if Key = 'a' then Key := 'B' else Key := '\xE4\xB8\xAD' end;",
                           "begin W.OnKeyPress := 'KeyPressed' end."})),
              "");
    // Both directions are converted. The script sees U+6587 as the UTF-8 text \xE6\x96\x87, and
    // the text \xE4\xB8\xAD it assigns comes back as the single char16_t U+4E2D.
    EXPECT_EQ(widget->KeyPress(u'a'), u'B');
    EXPECT_EQ(widget->KeyPress(u'\u6587'), u'\u4E2D');
    EXPECT_EQ(r.Out, "a\n\xE6\x96\x87\n");
}

TEST(ScriptClasses, EventsOfAFreedScriptDoNothing) {
    // Declared outside the inner block and without an owner, so it outlives the script. The script
    // is only given its address and must not delete it.
    TTestWidget widget(nullptr);
    {
        TScriptRunner r;
        r.Script.AddClass(vsClassOf<TTestWidget>(), "TComponent")
            ->AddEvent("OnClick", vsEventAdapter<TNotifyEvent>());
        r.Script.AddObject("W", &widget);
        ASSERT_EQ(r.Run(Lines({"procedure C(Sender: TObject); begin Print('c') end;",
                               "begin W.OnClick := 'C' end."})),
                  "");
        widget.Click();
        EXPECT_EQ(r.Out, "c\n");
    }
    widget.Click(); // the adapter is gone with its script
}

TEST(ScriptClasses, ListsAndTheObjectsTheyHold) {
    TScriptRunner r;
    EXPECT_EQ(r.Run(Lines({"var T: TList; A, B: TStringList;", "begin",
                           "  T := TList.Create; A := TStringList.Create; B := TStringList.Create;",
                           "  Print(T.Add(A)); Print(T.Add(B)); Print(T.Remove(T)); Print(T.IndexOf(B));",
                           "  TStringList(T[1]).Add('via list'); Print(B.Text);", "  B.Free;",
                           "  Print(T.Count);", "  Print(TStringList(T[1]).Count);", "end."})),
              "0\n1\n-1\n1\nvia list\r\n\n2\nrun: Invalid object handle at 8:3");
}

// An automation object that records the late-bound calls it receives.
class TRecordingDispatch : public IvsDispatch {
public:
    std::vector<String> Calls;
    // The call is recorded before either exception is thrown, so failing calls appear in Calls as
    // well. Any other name succeeds and returns itself with "!" added, which is where the printed
    // "Name!" comes from.
    Variant Invoke(const String& Name, Word Flags, const TvsDispParams& Params, bool WantResult) override {
        String call = Name + " flags=" + IntToStr(Flags) + " result=" + (WantResult ? "1" : "0") + " args=";
        for (const Variant& a : Params.Args)
            call += VarToStr(a) + ";";
        if (!Params.NamedArgs.empty()) call += " named=" + IntToStr(Params.NamedArgs[0]);
        Calls.push_back(call);
        // This error carries a source and a help file, which the script's message lists on lines
        // of their own; the one for Nope has neither and gives the short form.
        if (Name == "Boom") throw EOleException("It broke", DISP_E_EXCEPTION, "Recorder", "help.chm");
        if (Name == "Nope") throw EOleException("Unknown name", DISP_E_UNKNOWNNAME);
        return Variant(Name + "!");
    }
};

TEST(ScriptAutomation, LateBoundCallsPassFlagsArgumentsAndErrors) {
    auto recorder = std::make_shared<TRecordingDispatch>();
    // The factory hands out the same shared object each time, so the test can read Calls after the
    // script has run.
    RegisterAutomationObject("Test.Recorder", [recorder] { return IDispatchPtr(recorder); });
    TScriptRunner r;
    // The interpreter puts the error code and the member's name in front of the text. A caught
    // error reads without a position; the uncaught one from X.Nope ends with 8:3.
    EXPECT_EQ(r.Run(Lines({"var X: Variant;", "begin", "  X := CreateOleObject('Test.Recorder');",
                           "  X.Open('a', 2);", "  Print(X.Name);", "  X.Visible := True;",
                           "  try X.Boom except Print(ExceptionMessage) end;", "  X.Nope;", "end."})),
              "Name!\nOLE error 80020009: Boom: Exception occurred\r\nSource        ::  "
              "Recorder\r\nDescription ::  "
              "It broke\r\nHelp File     ::  help.chm\nrun: OLE error 80020006: Nope: Unknown name at 8:3");
    // Guards the three index accesses that follow.
    ASSERT_GE(recorder->Calls.size(), 3u);
    // Arguments arrive last first, as in COM, so Open('a', 2) is recorded as "2;a;". The flags are
    // COM's too: 1 is a method call, 3 a method call or property read, 4 a property write, whose
    // value carries the named argument -3. Only X.Name, whose value is used, asks for a result.
    EXPECT_EQ(recorder->Calls[0], "Open flags=1 result=0 args=2;a;");
    EXPECT_EQ(recorder->Calls[1], "Name flags=3 result=1 args=");
    EXPECT_EQ(recorder->Calls[2], "Visible flags=4 result=0 args=True; named=-3");
    // The registration is not tied to the runner; without this call it would outlast the test and
    // keep the recorder alive.
    UnregisterAutomationObject("Test.Recorder");

    TScriptRunner none;
    EXPECT_EQ(none.Run(Lines({"var X: Variant;", "begin X := CreateOleObject('Word.Application') end."})),
              "run: Invalid class string at 2:7");
}

} // namespace
