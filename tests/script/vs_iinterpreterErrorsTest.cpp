// Compile errors come back as message, "line:col" and unit and never raise; run-time errors raise
// with the statement's position in RunErrorPosition.
#include "ScriptTestSupport.h"
#include "script/vs_iinterpreter_prog.h"
#include "script/vs_itools.h"

#include <cstdio>
#include <cstdlib>

namespace {

// One row of either table below. Result is the whole text of a run: what the script printed, then
// "compile: " or "run: " with the message and " at line:col". The row expecting "1\nrun: deep at
// 3:3" shows that output printed before a run-time error is kept in front of it.
struct TErrorCase {
    const char* Language;
    String Text;
    String Result; // what TScriptRunner::Run gives
};

// Carries no state of its own. It is kept apart from ScriptFaults so that these rows run inside
// the test process, while the rows that might crash run in a child.
class ScriptErrors : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(ScriptErrors, MessageAndPosition) {
    const TErrorCase& c = GetParam();
    // Each row gets its own runner, because declarations outlive a compile: a shared one would
    // report the variable i of the second row as redeclared.
    TScriptRunner r(c.Language);
    EXPECT_EQ(r.Run(c.Text), c.Result);
}

const TErrorCase ErrorCases[] = {
    {"PascalScript", Lines({"var i: Integer;", "begin", "  i := Foo;", "end."}),
     "compile: Undeclared identifier: 'Foo' at 3:11"},
    {"PascalScript", Lines({"var i: Integer;", "var i: String;", "begin end."}),
     "compile: Identifier redeclared: 'i' at 2:6"},
    {"PascalScript", Lines({"var i: Integer;", "begin", "  i := 'abc';", "end."}),
     "compile: Incompatible types: 'Integer', 'String' at 3:8"},
    {"PascalScript", Lines({"var b: Boolean;", "begin", "  b := True < False;", "end."}),
     "compile: Incompatible types at 3:14"},
    {"PascalScript", Lines({"begin", "  Copy('abc', 1);", "end."}),
     "compile: Not enough actual parameters at 2:7"},
    {"PascalScript", Lines({"var s: String;", "begin", "  for s := 1 to 3 do ;", "end."}),
     "compile: For loop variable must be numeric variable at 3:8"},
    {"PascalScript", Lines({"var x: TNoSuchType;", "begin end."}),
     "compile: Unknown type: 'TNoSuchType' at 1:19"},
    {"PascalScript", Lines({"begin", "  x := ;", "end."}), "compile: Expression expected at 2:8"},
    {"PascalScript", Lines({"begin", "  True := False;", "end."}),
     "compile: Left side cannot be assigned to at 2:3"},
    {"PascalScript", Lines({"var i: Integer;", "begin", "  i := 1;", "  i := i div 0;", "end."}),
     "run: Division by zero at 4:3"},
    {"PascalScript", Lines({"var s: String;", "begin", "  s := 'abc';", "  s[4] := 'x';", "end."}),
     "run: String index out of bounds (4) at 4:3"},
    {"PascalScript", Lines({"var a: array[0..2] of Integer;", "begin", "  a[3] := 1;", "end."}),
     "run: Variant or safe array index out of bounds at 3:3"},
    {"PascalScript",
     Lines({"procedure P;", "begin", "  RaiseException('deep');", "end;", "begin", "  Print(1);", "  P;",
            "end."}),
     "1\nrun: deep at 3:3"},
    {"JScript", Lines({"var a = 1;", "if a a = 2;"}), "compile: '(' expected at 2:4"},
    {"JScript", Lines({"var s = \"ab\";", "s.Foo();"}),
     "run: Strings doesn't have properties or methods at 2:1"},
    {"VuzirUzezid", Lines({"Dim i", "For i = 1 To 3 Step 0", "Next"}),
     "run: For loop step must not be zero at 2:1"},
    {"D++Idezer", Lines({"{", "  int i;", "  i = \"x\";", "}"}),
     "compile: Incompatible types: 'Integer', 'String' at 3:7"},
};

// Tests are named by the row's index, as in Script/ScriptErrors.MessageAndPosition/0, so a row
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Script, ScriptErrors, ::testing::ValuesIn(ErrorCases));

// An operator without its operand once compiled: the missing operand was passed over («x=1+-» ran
// as x=1) or reached at run time (a comparison with a dangling unary minus crashed the process).
// Arrays the process cannot hold took gigabytes and tens of seconds while compiling. Each case runs
// in a child process, so that a crash fails only its own case.
class ScriptFaults : public ::testing::TestWithParam<TErrorCase> {};

// The runner has to be built inside the EXPECT_EXIT block, since only that block runs in the
// child. The verdict travels back as the exit code, 0 for a match. The actual result goes to
// stderr, because googletest shows the child's stderr when the check fails.
TEST_P(ScriptFaults, AreCompileErrorsWithTheirPosition) {
    const TErrorCase& c = GetParam();
    EXPECT_EXIT(
        {
            TScriptRunner r(c.Language);
            const String result = r.Run(c.Text);
            std::fprintf(stderr, "%s\n", result.c_str());
            std::exit(result == c.Result ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.Language << ": " << c.Text << " should give " << c.Result;
}

// For a dangling unary minus the position is that of the minus itself: in "x=2<-" it is the fifth
// character, hence 1:5. Without a minus it is the token found in place of the operand, the
// semicolon at 2:9 in "x = y * ;". The four-dimensional array has 65536^4 = 2^64 elements, which
// wraps to 0 in 64 bits, so a check on the final product alone would let it pass.
const TErrorCase FaultCases[] = {
    {"JScript", "x=2<-", "compile: Expression expected at 1:5"},
    {"JScript", "x=2>-", "compile: Expression expected at 1:5"},
    {"JScript", "x=2==-", "compile: Expression expected at 1:6"},
    {"JScript", "x=2<=-", "compile: Expression expected at 1:6"},
    {"JScript", "x=2!=-", "compile: Expression expected at 1:6"},
    {"JScript", "x=1+-", "compile: Expression expected at 1:5"},
    {"JScript", Lines({"var y = 3;", "x = y * ;"}), "compile: Expression expected at 2:9"},
    {"PascalScript", Lines({"var b: Boolean;", "begin", "  b := 2 < -;", "end."}),
     "compile: Expression expected at 3:12"},
    {"PascalScript", Lines({"var i: Integer;", "begin", "  i := 1 + -;", "end."}),
     "compile: Expression expected at 3:12"},
    {"VuzirUzezid", Lines({"Dim b", "b = 2 < -"}), "compile: Expression expected at 2:9"},
    {"D++Idezer", Lines({"{", "  int i;", "  i = 1 + -;", "}"}), "compile: Expression expected at 3:11"},
    {"D++Idezer", Lines({"{", "  bool b;", "  b = 2 >= -;", "}"}), "compile: Expression expected at 3:12"},
    // 100 million elements, and four dimensions whose product wraps a 64-bit size.
    {"PascalScript", Lines({"var a: array[0..99999999] of Integer;", "begin end."}),
     "compile: Array too large at 1:8"},
    {"PascalScript", Lines({"var a: array[0..65535, 0..65535, 0..65535, 0..65535] of Integer;", "begin end."}),
     "compile: Array too large at 1:8"},
    {"JScript", "var a[100000000];", "compile: Array too large at 1:6"},
    {"VuzirUzezid", "Dim a[99999999]", "compile: Array too large at 1:6"},
    {"D++Idezer", Lines({"{", "  int a[100000000];", "}"}), "compile: Array too large at 2:8"},
    // Arrays of a size the process holds still compile and run.
    {"PascalScript", Lines({"var a: array[0..99999] of Integer;", "begin", "  a[99999] := 7;", "  Print(a[99999]);", "end."}),
     "7\n"},
};

// The prefix makes these Script/ScriptFaults, so a filter on ScriptFaults.* selects the plain
// tests of that name elsewhere but not these rows.
INSTANTIATE_TEST_SUITE_P(Script, ScriptFaults, ::testing::ValuesIn(FaultCases));

// Feeds the expression directly, without the parser, so that CompleteTree alone has to notice the
// gap.
TEST(ScriptCompile, AnOperatorTreeMissingAnOperandIsRefused) {
    // What a grammar let through, or an error a loop forgave, still never reaches evaluation: the
    // tree names the first operator without its operand.
    TvsScript script(nullptr);
    // Items are appended in reading order: "2" is a constant and everything else an operator. The
    // last case is 2 < - with nothing after the minus, so two operators are left incomplete.
    const std::vector<std::vector<const char*>> cases{{"2", "<"}, {"2", "+"}, {"unminus"}, {"not"},
                                                      {"("},      {"2", "<", "unminus"}};
    for (const auto& items : cases) {
        TvsExpression x(&script);
        // Set before anything is appended, so every item of the case falls under this position.
        // The check below thus shows that a position is carried through to the error, not which
        // operator was picked.
        x.CurrentPos = "3:7";
        for (const char* item : items) {
            // The String is needed for a comparison of text; two const char pointers would compare
            // addresses.
            if (String(item) == "2")
                x.AppendConstant(2);
            else
                x.AppendOperator(item);
        }
        // Declared inside the loop, so an error from one case cannot satisfy the next.
        String position, text;
        x.CompleteTree(position, text);
        EXPECT_EQ(text, "Expression expected") << items.back();
        EXPECT_EQ(position, "3:7") << items.back();
    }
    // The counterpart: 2 < 3 is complete, so CompleteTree leaves the error text empty and the
    // value can then be fetched as True.
    TvsExpression whole(&script);
    whole.AppendConstant(2);
    whole.AppendOperator("<");
    whole.AppendConstant(3);
    String position, text;
    whole.CompleteTree(position, text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(whole.FetchValue().AsBoolean());
}

TEST(ScriptCompile, UnknownLanguageUnreadableUnitAndBadGrammarFailWithoutRaising) {
    TScriptRunner r;
    // Replaces the language the runner was built with. The unknown name is reported by Compile,
    // not by this assignment.
    r.Script.SyntaxType = "Klingon";
    EXPECT_FALSE(r.Compile("begin end."));
    EXPECT_EQ(r.Script.ErrorText, "Language 'Klingon' not found");

    TScriptRunner u;
    // With the default folders removed, no file that happens to be called missing.pas can be found
    // through them.
    u.Script.IncludeFolders().Clear();
    u.Script.IncludeFolders().Add("/nonexistent/folder");
    EXPECT_FALSE(u.Compile(Lines({"uses 'missing.pas';", "begin end."})));
    EXPECT_FALSE(u.Script.ErrorText.empty());

    TScriptRunner l;
    EXPECT_FALSE(l.Compile(Lines({"#language NoSuchLanguage", "begin end."})));
    EXPECT_FALSE(l.Script.ErrorText.empty());

    // The XML is well formed, but its program rule refers to a rule that it does not define.
    // Registering it raises nothing; the fault surfaces when a script is first compiled with it.
    // The entry is not removed here, so the name stays taken for later tests in the process.
    RegisterLanguage("@Broken",
                     "<?xml version=\"1.0\"?><language><program><nosuchrule/></program></language>");
    TScriptRunner b("@Broken");
    EXPECT_FALSE(b.Compile("x"));
    EXPECT_EQ(b.Script.ErrorText, "Invalid language definition");
}

TEST(ScriptCompile, SecondCompileKeepsFirstDeclarations) {
    TScriptRunner r;
    // ASSERT rather than EXPECT: unless the first compile declares x, the failure of the second
    // proves nothing.
    ASSERT_TRUE(r.Compile(Lines({"var x: Integer;", "begin end."})));
    EXPECT_FALSE(r.Compile(Lines({"var x: Integer;", "begin end."})));
    // ErrorText holds the bare message, without the prefix and position that Run adds.
    EXPECT_EQ(r.Script.ErrorText, "Identifier redeclared: 'x'");
}

} // namespace
