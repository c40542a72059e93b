// The report component: loading and saving files, host options, name resolution and evaluation,
// the script functions and the self-naming variable.
#include "TempDir.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPassw.h"
#include "report/vrRes.h"
#include "script/vs_iinterpreter.h"
#include "vrClassTestObjects.h"

#include <gtest/gtest.h>

namespace {

// A new report is built for each test, so pages, variables and options left on it do not carry
// over. Variables set through vrGlobalVariables lie outside the fixture and have to be cleared by
// the test that sets them.
struct Report : ::testing::Test {
    void SetUp() override {
        RegisterTestObjects();
        // Errors have to reach the tests as exceptions, since several of them catch an Exception
        // and compare its message. The missing-file and password tests choose another mode for
        // themselves.
        report.EngineOptions()->NewSilentMode = simReThrow;
    }
    TvrReport report{nullptr};
};

TEST_F(Report, MissingFileGivesFalseAnEmptyReportAndNoMessage) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    // With a page in place beforehand, a count of 0 after the failed load shows that the load
    // emptied the report.
    new TTestReportPage(&report);
    // The empty request list below only means something in the mode that may show a message, so
    // the fixture's re-throw mode is replaced here.
    report.EngineOptions()->NewSilentMode = simMessageBoxes;
    EXPECT_FALSE(report.LoadFromFile("/nonexistent/Qr/none.di3"));
    EXPECT_EQ(report.GetPagesCount(), 0);
    EXPECT_TRUE(user.Requests().empty());
}

TEST_F(Report, HostOptionsSurviveALoadExceptTheLayoutsOwn) {
    TempDir dir;
    {
        TvrReport layout(nullptr);
        // The saved layout disagrees with the loading report on purpose. Where a value is later
        // found to be 99, 2 or "layout.ini", the file has overwritten a setting that belongs to
        // the host.
        layout.EngineOptions()->ConvertNulls = false;
        layout.EngineOptions()->DoublePass = true;
        layout.EngineOptions()->IgnoreDevByZero = true;
        layout.EngineOptions()->MaxMemSize = 99;
        layout.PreviewOptions()->OutlineVisible = true;
        layout.PreviewOptions()->OutlineWidth = 200;
        layout.PreviewOptions()->OutlineExpand = false;
        layout.PreviewOptions()->PagesInCache = 7;
        layout.PreviewOptions()->ThumbnailVisible = true;
        layout.PreviewOptions()->Zoom = 2;
        layout.PreviewOptions()->Modal = false;
        layout.ShowProgress = false;
        layout.IniFile = "layout.ini";
        layout.SaveToFile(dir.File("a.di3"));
    }
    // Set before the load, because the point is that LoadFromFile leaves them alone: 10 stays
    // against the file's 99, and 1.25 against its 2.
    report.EngineOptions()->MaxMemSize = 10;
    report.PreviewOptions()->Zoom = 1.25;
    report.IniFile = "host.ini";
    ASSERT_TRUE(report.LoadFromFile(dir.File("a.di3")));
    // Null conversion, the double pass, division by zero, the outline, the page cache and the
    // thumbnails come from the file; memory size, zoom, modality, progress and the ini file stay
    // with the host.
    EXPECT_FALSE(report.EngineOptions()->ConvertNulls);
    EXPECT_TRUE(report.EngineOptions()->DoublePass);
    EXPECT_TRUE(report.EngineOptions()->IgnoreDevByZero);
    EXPECT_EQ(report.EngineOptions()->MaxMemSize, 10);
    EXPECT_TRUE(report.PreviewOptions()->OutlineVisible);
    EXPECT_EQ(report.PreviewOptions()->OutlineWidth, 200);
    EXPECT_FALSE(report.PreviewOptions()->OutlineExpand);
    EXPECT_EQ(report.PreviewOptions()->PagesInCache, 7);
    EXPECT_TRUE(report.PreviewOptions()->ThumbnailVisible);
    EXPECT_DOUBLE_EQ(static_cast<double>(report.PreviewOptions()->Zoom), 1.25);
    // Neither Modal nor ShowProgress was set on this report. The file holds false for both, so
    // true is the value from before the load.
    EXPECT_TRUE(report.PreviewOptions()->Modal);
    EXPECT_TRUE(report.ShowProgress);
    EXPECT_EQ(report.IniFile, "host.ini");
    EXPECT_EQ(report.LayoutFileName, dir.File("a.di3"));
}

TEST_F(Report, AFailedSaveKeepsTheOldFile) {
    TempDir dir;
    const String file = dir.File("keep.di3");
    auto* page = new TTestReportPage(&report);
    auto* v = new TTestView(page);
    v->SetName("Memo1");
    report.SaveToFile(file);
    const String before = TempDir::ReadAll(file);
    // This text makes the Blob writer of TTestView throw while the page is being written. A save
    // that wrote straight into the target would have damaged it by then.
    v->Blob = "fail";
    EXPECT_THROW(report.SaveToFile(file), Exception);
    EXPECT_EQ(TempDir::ReadAll(file), before);
}

TEST_F(Report, ValuesByNameInTheirOrder) {
    TvrUserDataSet ds(nullptr);
    ds.SetName("UserDS");
    // The lookups below use this user name, not the component name "UserDS".
    ds.SetUserName("vrDM");
    ds.Fields()->Add("Amount");
    ds.OnGetValue = [](const String&, Variant& v) { v = Null(); };
    report.Datasets()->Add(&ds);
    // A string variable is evaluated as an expression, so this one yields 3. The same text ending
    // in a line break, as in the next variable, comes back unchanged.
    report.Variables()->SetVariable("Sum", "1 + 2");
    report.Variables()->SetVariable("Plain", "1 + 2\r\n");
    report.Variables()->SetVariable("Number", 7);
    report.Variables()->SetVariable("Hooked", "100");
    vrGlobalVariables()->SetVariable("GlobalOne", "3 + 3");
    vrGlobalVariables()->SetVariable("CopyName0", "副本");
    // For other names the handler leaves v untouched, and the lookup then goes on to the
    // variables.
    report.OnGetValue = [](const String& name, Variant& v) {
        if (name == "Hooked") v = "from the event";
    };
    Variant v;
    ASSERT_TRUE(report.GetValueByName("vrDM.\"Amount\"", v)); // a Null numeric field with ConvertNulls
    EXPECT_EQ(VarType(v), varInteger);
    EXPECT_EQ(v.AsInteger(), 0);
    report.EngineOptions()->ConvertNulls = false;
    ASSERT_TRUE(report.GetValueByName("vrDM.\"Amount\"", v));
    EXPECT_TRUE(VarIsNull(v));
    // The name is matched without regard to case and is answered here with the global variable
    // CopyName0.
    ASSERT_TRUE(report.GetValueByName("copyname#", v));
    EXPECT_EQ(v.AsString(), "副本");
    ASSERT_TRUE(report.GetValueByName("Hooked", v));
    EXPECT_EQ(v.AsString(), "from the event"); // events before variables
    ASSERT_TRUE(report.GetValueByName("SUM", v));
    EXPECT_EQ(v.AsInteger(), 3);
    ASSERT_TRUE(report.GetValueByName("Plain", v));
    EXPECT_EQ(v.AsString(), "1 + 2\r\n");
    ASSERT_TRUE(report.GetValueByName("Number", v));
    EXPECT_EQ(v.AsInteger(), 7);
    ASSERT_TRUE(report.GetValueByName("GlobalOne", v));
    EXPECT_EQ(v.AsString(), "3 + 3"); // not evaluated
    ASSERT_TRUE(report.PrepareScript());
    ASSERT_TRUE(report.GetValueByName("Report", v)); // a script item
    // An unknown name is reported by the result alone, with no exception even in re-throw mode.
    EXPECT_FALSE(report.GetValueByName("NoSuchName", v));
    // The global variables outlive the fixture, so without this the two names would still resolve
    // in tests that run later.
    vrGlobalVariables()->Clear();
}

TEST_F(Report, PageNumberNamesCompileNothing) {
    ASSERT_TRUE(report.PrepareScript());
    Variant v;
    for (const char* name : {"Page#", "PAGE#", "Date", "Line#"}) {
        // An expression that had been compiled would leave an entry in the cache. Counting inside
        // the loop tells which name caused it.
        v = report.Calc(name);
        EXPECT_EQ(report.ExpressionCache()->Count(), 0) << name;
    }
}

// The designer compiles to check the script before it runs the report, which compiles again: the
// main program runs once, on the variables of the last compile.
TEST_F(Report, ScriptCompiledTwiceRunsItsMainProgramOnce) {
    report.EngineOptions()->HeadlessMode = true;
    report.ScriptText()->SetText("var n: Integer;\nbegin\n  n := n + 1;\n  n := n * 10;\nend.");
    int statements = 0;
    Variant last;
    report.ReportScript()->OnRunLine = [&](TvsScript* script, const String&, const String& pos) {
        if (pos.rfind("3:", 0) == 0) ++statements;
        if (pos.rfind("4:", 0) == 0) script->Evaluate("n", last);
    };
    ASSERT_TRUE(report.PrepareScript());
    ASSERT_TRUE(report.PrepareScript());
    report.PrepareReport(true);
    // The handler captures locals by reference while the report belongs to the fixture and
    // outlives them, so it is detached first.
    report.ReportScript()->OnRunLine = nullptr;
    EXPECT_EQ(statements, 1);
    EXPECT_EQ(last.AsInteger(), 1);
}

TEST_F(Report, ScriptFunctionsGetSetAndIIF) {
    report.Variables()->SetVariable("Rate", 4);
    ASSERT_TRUE(report.PrepareScript()) << report.ErrorList()->Text();
    EXPECT_EQ(report.Calc("Get('Rate') * 2").AsInteger(), 8);
    // If both branches ran in order, Mark would end up as 2.
    report.Calc("IIF(1 = 1, Set('Mark', 1), Set('Mark', 2))");
    EXPECT_EQ(report.Variables()->Variables("Mark").AsInteger(), 1);
    // Only the chosen branch runs: the other would fail.
    EXPECT_EQ(report.Calc("IIF(2 > 1, 5, 1 / 0)").AsInteger(), 5);
    EXPECT_EQ(report.Calc("IIF(2 < 1, 1 / 0, 'no')").AsString(), "no");
    // An unknown variable gives Null and a line in the error list instead of an exception.
    EXPECT_TRUE(VarIsNull(report.Calc("Get('Unknown')")));
    EXPECT_GE(report.ErrorList()->IndexOf(GetResources().GetString("clUnknownVar") + " Unknown"), 0);
}

TEST_F(Report, DivisionByZeroGivesNullWhenIgnored) {
    ASSERT_TRUE(report.PrepareScript());
    // This name becomes the prefix of the error message, which is both thrown and added to
    // ErrorList.
    report.CurrentObjectName = "Memo1";
    try {
        report.Calc("1 / 0");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().rfind("Memo1: ", 0), 0u) << e.Message();
        EXPECT_GE(report.ErrorList()->IndexOf(e.Message()), 0);
    }
    report.EngineOptions()->IgnoreDevByZero = true;
    EXPECT_TRUE(VarIsNull(report.Calc("1 / 0")));
    try {
        // With the script call mark the message starts with the Calc prefix, although
        // CurrentObjectName is still set. Ignoring division by zero is still on too, and it does
        // not hide a syntax error.
        report.Calc("1 +", vrScriptCallMark());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().rfind("Error in Calc expression: ", 0), 0u) << e.Message();
    }
}

TEST_F(Report, AVariableNamingItselfRaisesAnErrorNamingIt) {
    // Variable text is evaluated as an expression, so a cycle would recurse without end. Loop
    // closes in one step, while A needs two: A to B and back to A.
    report.Variables()->SetVariable("Loop", "Loop");
    report.Variables()->SetVariable("A", "B");
    report.Variables()->SetVariable("B", "A");
    for (const char* name : {"Loop", "A"}) {
        try {
            report.Calc(name);
            FAIL() << "no error for " << name;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("refers to itself"), String::npos) << e.Message();
        }
    }
}

TEST_F(Report, CheckDataPageGathersTheDataComponents) {
    auto* page = new TTestReportPage(&report);
    // The name Data is taken here so that the new data page has to find another.
    page->SetName("Data");
    auto* a = new TvrUserDataSet(page);
    auto* b = new TvrUserDataSet(page);
    report.CheckDataPage();
    // The data page is put in front of the existing page, at index 0.
    auto* dataPage = dynamic_cast<TvrDataPage*>(report.GetPage(0));
    ASSERT_NE(dataPage, nullptr);
    EXPECT_NE(dataPage->Name(), "Data");
    EXPECT_DOUBLE_EQ(static_cast<double>(dataPage->Width()), 1000);
    EXPECT_EQ(a->Parent(), dataPage);
    // The components are laid out in a row from 60 in steps of 64, so the second one lies at 124.
    EXPECT_DOUBLE_EQ(static_cast<double>(a->Left()), 60);
    EXPECT_DOUBLE_EQ(static_cast<double>(b->Left()), 124);
    EXPECT_DOUBLE_EQ(static_cast<double>(b->Top()), 20);
}

TEST_F(Report, ClearResetsTheLayoutAndLoadAsksForThePassword) {
    TempDir dir;
    report.ReportOptions()->Password = "密码";
    new TTestReportPage(&report);
    report.SaveToFile(dir.File("p.di3"));
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto typePassword = [](const String& text) {
        // The text is captured by value because the form opens after typePassword has returned,
        // when the temporary string behind the reference is gone.
        return [text](TCustomForm* f) {
            // The cast is unchecked, so the next form to open must be the password form.
            static_cast<TvrPasswordForm*>(f)->PasswordE->SetText(text);
            return mrOk;
        };
    };
    user.Form(typePassword("wrong"));
    report.EngineOptions()->NewSilentMode = simSilent;
    // The load returns true even when the password is refused, so only the page count tells the
    // two outcomes apart.
    ASSERT_TRUE(report.LoadFromFile(dir.File("p.di3")));
    EXPECT_EQ(report.GetPagesCount(), 0); // refused: cleared
    user.Form(typePassword("密码"));
    ASSERT_TRUE(report.LoadFromFile(dir.File("p.di3")));
    EXPECT_EQ(report.GetPagesCount(), 2); // its page and the data page
    EXPECT_EQ(report.ReportOptions()->AcceptedPassword, "密码");
    report.Clear();
    EXPECT_EQ(report.ScriptText()->Text(), "begin\r\n\r\nend.\r\n");
    EXPECT_EQ(report.SystemVariables()->Count(), 9);
}

} // namespace
