// The designer's code page: the language box, script files, completion, drops from the data tree
// and the debugger, whose stops are played by a timer that acts while the script waits.
#include "../../TempDir.h"
#include "DesignerFixture.h"
#include "gui/CheckLst.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEvaluate.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrSynMemo.h"
#include "report/designer/vrWatch.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "rtl/FileUtils.h"
#include "script/vs_iinterpreter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace {

// Plays the user at the debugger's stops: at each stop it notes the debug line and runs the next
// action (an action ends with a command that continues or stops); with none left it stops the
// run, so a test never hangs.
class StopPlayer {
public:
    // The timer starts at once and fires whenever messages are processed, which is how it gets its
    // turn while a run command is still waiting at a stop. The form is borrowed, not owned. A
    // player is a local of the test body, so it is gone before TearDown deletes the form.
    explicit StopPlayer(TvrDesignerForm* form) : FForm(form), FTimer(nullptr) {
        FTimer.SetInterval(1);
        FTimer.OnTimer = [this](TObject*) { Tick(); };
        FTimer.SetEnabled(true);
    }
    // Taken from the front, one for each tick that finds the script paused. An action that leaves
    // the script paused is followed by the next one at a later tick, and the same line is then
    // noted again.
    std::deque<std::function<void()>> Actions;
    std::vector<int> Lines;

private:
    void Tick() {
        // An action may open a dialog or process messages itself, so the timer can fire again
        // before the action returns. FBusy makes such a nested tick do nothing, or it would note
        // the same stop twice and use up the next action too early.
        if (!FForm->ScriptPaused || FBusy) return;
        FBusy = true;
        // Noted before the action runs, because the action may continue the script and move or
        // clear the debug line.
        Lines.push_back(FForm->CodeMemo->DebugLine());
        // The line has just been added, so the 51st stop ends the run even if actions are left.
        // This bounds a script that keeps stopping.
        if (Actions.empty() || Lines.size() > 50) {
            FForm->StopScriptBClick();
        } else {
            // The action is moved out and its slot removed before the call, so the queue already
            // stands at the next action while this one runs, and an action may change the queue
            // without destroying itself.
            auto action = std::move(Actions.front());
            Actions.pop_front();
            action();
        }
        FBusy = false;
    }
    TvrDesignerForm* FForm;
    TTimer FTimer;
    bool FBusy = false;
};

// The lines of the debugged script.
const char* const Program[] = {
    "var",                    // 1
    "  i, s: Integer;",       // 2
    "begin",                  // 3
    "  s := 0;",              // 4
    "  for i := 1 to 3 do",   // 5
    "    s := s + i;",        // 6
    "  i := s * 2;",          // 7
    "end.",                   // 8
};

// Each test starts on the code page of a new report that holds the eight lines of Program, so the
// line numbers in the tests are those noted beside that array. Dialogs are answered from the queue
// in User, and Built counts the report builds that reached their end.
class DesignerCodeTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        vrDesignerStartUp();
        // The form is given the report made by the base set-up, so the base must run first. The
        // program goes in last, after the new report is made and the code page chosen.
        Form = new TvrDesignerForm(nullptr, Report.get(), false);
        Form->Show();
        Form->NewReport();
        Form->SelectPage(nullptr);
        TStringList lines;
        for (const char* l : Program)
            lines.Add(l);
        Form->CodeMemo->SetLines(lines);
        // A run that is stopped must leave this count at 0, and one that goes through must raise
        // it to 1. A paused run that was wrongly started afresh instead of continued could show up
        // here as 2.
        Report->OnEndDoc = [this](TObject*) { ++Built; };
        // The report is built before its preview opens (the responder closes the preview at once).
        Report->OldStyleProgress = true;
    }
    void TearDown() override {
        // The form works on the fixture's report, so it goes before the base class tears down.
        delete Form;
        Form = nullptr;
        DesignerTest::TearDown();
    }
    // The preview a finished run shows is closed at once.
    void ClosePreview() {
        // Queues one answer for one form. A test that later finds nothing pending has thereby
        // shown that the preview did open.
        User.Form([](TCustomForm*) { return static_cast<int>(mrOk); });
    }
    // Counts over the whole test, not since the last call, so a test with several steps compares
    // running totals.
    int MessageBoxes() const {
        int n = 0;
        for (const auto& r : User.Requests())
            if (r.Kind == TInteractionKind::MessageBox) ++n;
        return n;
    }
    // What each way of ending a run must leave behind: both flags down, no debug line (-1), and
    // the line hook taken off the script so that later runs outside the debugger do not call into
    // the designer.
    void ExpectIdle() const {
        EXPECT_FALSE(Form->ScriptRunning);
        EXPECT_FALSE(Form->ScriptPaused);
        EXPECT_EQ(Form->CodeMemo->DebugLine(), -1);
        EXPECT_FALSE(Report->ReportScript()->OnRunLine);
    }
    TvrDesignerForm* Form = nullptr;
    TScriptedResponder User;
    // Declared after User, so it is built after the responder it refers to and destroyed before
    // it.
    TInteractionScope Scope{User};
    int Built = 0;
};

// The player has no actions, so an unexpected stop would be noted in Lines and end the run with
// Built at 0 instead of hanging.
TEST_F(DesignerCodeTest, RunWithoutBreakpointsRunsThrough) {
    StopPlayer player(Form);
    ClosePreview();
    Form->RunScriptBClick(Form->RunScriptB);
    EXPECT_TRUE(player.Lines.empty());
    EXPECT_EQ(Built, 1);
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(MessageBoxes(), 0);
    ExpectIdle();
}

TEST_F(DesignerCodeTest, BreakpointStopsThereWithDebugLineAndExecutableMarks) {
    Form->CodeMemo->ToggleBreakpoint(6, String());
    StopPlayer player(Form);
    std::vector<bool> marks;
    int caretLine = 0;
    bool closeRefused = false, tabRefused = false;
    // Runs at the first stop, inside the run command below. Results go into locals and are checked
    // after the run is over.
    player.Actions.push_back([&] {
        for (int line = 1; line <= 8; ++line)
            marks.push_back(Form->CodeMemo->LineMarkedExecutable(line));
        caretLine = Form->CodeMemo->CaretPos().Y;
        // A refused close raises nothing; it shows only in the window still being visible
        // afterwards.
        Form->Close();
        closeRefused = Form->Visible();
        // The handler refuses a page change by clearing this flag, so it has to start as true.
        bool allow = true;
        Form->PageTabs->OnChanging(Form->PageTabs, allow);
        tabRefused = !allow;
        // While the script is paused the run command continues the waiting run rather than
        // starting a second one.
        Form->RunScriptBClick(Form->RunScriptB);
    });
    ClosePreview();
    Form->RunScriptBClick(Form->RunScriptB);
    // The breakpoint stops each pass of the loop; the last stop was stopped by the player.
    EXPECT_EQ(player.Lines, (std::vector<int>{6, 6}));
    EXPECT_EQ(caretLine, 6);
    EXPECT_EQ(marks, (std::vector<bool>{false, false, false, true, true, true, true, false}));
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(tabRefused);
    // The player had one action, so the second stop ended the run before the report was built, and
    // the answer queued for the preview stays unused.
    EXPECT_EQ(Built, 0);
    EXPECT_EQ(MessageBoxes(), 0);
    EXPECT_EQ(Form->CodeMemo->BreakpointCount(), 1);
    ExpectIdle();
}

TEST_F(DesignerCodeTest, StepStopsAtEveryLineAndRunGoesOnToTheEnd) {
    StopPlayer player(Form);
    for (int i = 0; i < 5; ++i)
        player.Actions.push_back([this] { Form->RunScriptBClick(Form->StepScriptB); });
    player.Actions.push_back([this] { Form->RunScriptBClick(Form->RunScriptB); });
    ClosePreview();
    Form->RunScriptBClick(Form->StepScriptB);
    EXPECT_EQ(player.Lines, (std::vector<int>{4, 5, 6, 6, 6, 7}));
    EXPECT_EQ(Built, 1);
    EXPECT_EQ(User.Pending(), 0);
    // Step mode stays for the next run until a run command clears it.
    EXPECT_FALSE(Form->StepMode);
    ExpectIdle();
}

TEST_F(DesignerCodeTest, RunToCursorTwiceLeavesNoRunToCursorBreakpoint) {
    StopPlayer player(Form);
    int breakpointsAtFirstStop = -1;
    // Run to cursor stops by way of a breakpoint of its own. Reading the count at the first stop
    // shows that it is already gone there, not merely cleaned up at the end of the run.
    player.Actions.push_back([&] {
        breakpointsAtFirstStop = Form->CodeMemo->BreakpointCount();
        Form->CodeMemo->MoveCaret(1, 7);
        Form->RunToCursorBClick();
    });
    player.Actions.push_back([this] { Form->RunScriptBClick(Form->RunScriptB); });
    ClosePreview();
    Form->CodeMemo->MoveCaret(1, 5);
    Form->RunToCursorBClick();
    EXPECT_EQ(player.Lines, (std::vector<int>{5, 7}));
    EXPECT_EQ(breakpointsAtFirstStop, 0);
    EXPECT_EQ(Form->CodeMemo->BreakpointCount(), 0);
    EXPECT_EQ(Built, 1);
    ExpectIdle();
}

TEST_F(DesignerCodeTest, StopEndsTheRunQuietlyAndTheNextRunWorks) {
    Form->CodeMemo->ToggleBreakpoint(4, String());
    StopPlayer player(Form);
    player.Actions.push_back([this] { Form->StopScriptBClick(); });
    Form->RunScriptBClick(Form->RunScriptB);
    EXPECT_EQ(player.Lines, (std::vector<int>{4}));
    EXPECT_EQ(Built, 0);
    // No answer was queued, and none was asked for: a stopped run shows neither a preview nor a
    // message.
    EXPECT_TRUE(User.Requests().empty());
    ExpectIdle();
    // Stop with no run does nothing; a run after a stop runs.
    Form->StopScriptBClick();
    // Toggling a second time removes the breakpoint. Were it still there, the player, now out of
    // actions, would stop this run as well and Built would stay 0.
    Form->CodeMemo->ToggleBreakpoint(4, String());
    ClosePreview();
    Form->RunScriptBClick(Form->RunScriptB);
    EXPECT_EQ(Built, 1);
    ExpectIdle();
}

// Preview is a second way to continue. Built at 1 and no pending answer show that the paused run
// itself went on to its single preview.
TEST_F(DesignerCodeTest, PreviewCommandWhilePausedContinues) {
    Form->CodeMemo->ToggleBreakpoint(7, String());
    StopPlayer player(Form);
    player.Actions.push_back([this] { Form->PreviewCmd->Execute(); });
    ClosePreview();
    Form->RunScriptBClick(Form->RunScriptB);
    EXPECT_EQ(player.Lines, (std::vector<int>{7}));
    EXPECT_EQ(Built, 1);
    EXPECT_EQ(User.Pending(), 0);
    ExpectIdle();
}

TEST_F(DesignerCodeTest, WatchesShowValuesAtEachStopAndLeaveNoErrors) {
    // One watch per line: the first names a script variable, the second asks for a variable that
    // does not exist.
    Form->WatchForm->SetWatchText("s\nGet('NoSuchVariable')");
    // The object slot of each watch holds the number 1 cast to a pointer, not a real object, so it
    // must not be dereferenced.
    for (int i = 0; i < 2; ++i)
        Form->WatchForm->Watches().SetObjects(i, reinterpret_cast<TObject*>(std::uintptr_t(1)));
    Form->CodeMemo->ToggleBreakpoint(7, String());
    StopPlayer player(Form);
    String shown;
    int errorLines = -1;
    player.Actions.push_back([&] {
        shown = Form->WatchForm->WatchLB->Items()->Text();
        errorLines = Report->ErrorList()->Count();
        Form->RunScriptBClick(Form->RunScriptB);
    });
    ClosePreview();
    Form->RunScriptBClick(Form->RunScriptB);
    EXPECT_NE(shown.find("s: 6"), String::npos) << shown;
    EXPECT_EQ(errorLines, 0);
    // The watch that named no variable put no error into the run: no error box at its end.
    EXPECT_EQ(MessageBoxes(), 0);
    EXPECT_EQ(Built, 1);
    EXPECT_NE(Form->WatchForm->WatchLB->Items()->Text().find("not accessible"), String::npos);
}

TEST_F(DesignerCodeTest, EvaluateAtAStopUsesTheSelectionAndLeavesNoErrors) {
    Form->CodeMemo->ToggleBreakpoint(7, String());
    StopPlayer player(Form);
    String preset, result;
    player.Actions.push_back([&] {
        Form->CodeMemo->SetSelection(TPoint(5, 6), TPoint(6, 6));
        // Queued before the dialog is opened, since the responder is asked while EvaluateBClick
        // runs. The answer for the preview is queued only afterwards, because answers are used in
        // order.
        User.Form([&](TCustomForm* f) {
            auto* form = dynamic_cast<TvrEvaluateForm*>(f);
            preset = form->ExpressionE->Text();
            form->ExpressionE->SetText("s * 10");
            form->EvaluateExpression();
            result = form->ResultM->Text();
            // The failing expression is evaluated last; an error it left in the report would bring
            // up a message box at the end of the run.
            form->ExpressionE->SetText("Get('Missing')");
            form->EvaluateExpression();
            return static_cast<int>(mrCancel);
        });
        Form->EvaluateBClick();
        ClosePreview();
        Form->RunScriptBClick(Form->RunScriptB);
    });
    Form->RunScriptBClick(Form->RunScriptB);
    EXPECT_EQ(preset, "s");
    EXPECT_EQ(Trim(result), "60");
    EXPECT_EQ(MessageBoxes(), 0);
    EXPECT_EQ(Built, 1);
}

// Under another modal window (a preview's click events run script lines there) the designer takes
// no input, so a stop could never be continued: the line runs on.
TEST_F(DesignerCodeTest, NoStopUnderAModalWindow) {
    // Were it to wait, the player lets it go on (the test fails rather than hangs).
    StopPlayer player(Form);
    player.Actions.push_back([this] { Form->ScriptPaused = false; });
    // Starts as true, so the test also fails if the callback below never runs.
    bool waited = true;
    User.Form([&](TCustomForm*) {
        // In step mode every script line is a place to stop, so if the modal window did not
        // prevent it, the call below would wait. The flag is cleared again to leave no step mode
        // behind.
        Form->StepMode = true;
        Form->ScriptRunLine("4:3");
        waited = Form->ScriptPaused || Form->CodeMemo->DebugLine() != -1;
        Form->StepMode = false;
        return static_cast<int>(mrCancel);
    });
    // Used only to get a modal form; the callback above runs while that form is up.
    Form->EvaluateBClick();
    EXPECT_FALSE(waited);
    EXPECT_TRUE(player.Lines.empty());
    EXPECT_EQ(User.Pending(), 0);
}

TEST_F(DesignerCodeTest, DebuggerKeysOnTheCodePage) {
    StopPlayer player(Form);
    std::vector<int> breakpoints;
    player.Actions.push_back([&] {
        Word key = VK_F8;
        Form->ScriptKeyDown(key, TShiftState());
        // A key the handler has used comes back as 0. That is why the test fills the variable
        // again before each call.
        EXPECT_EQ(key, 0);
    });
    player.Actions.push_back([&] {
        Word key = VK_F2;
        Form->ScriptKeyDown(key, TShiftState{ssCtrl});
    });
    Form->CodeMemo->MoveCaret(1, 6);
    Word key = VK_F5;
    Form->ScriptKeyDown(key, TShiftState());
    EXPECT_TRUE(Form->CodeMemo->IsBreakpoint(6));
    key = VK_F5;
    Form->ScriptKeyDown(key, TShiftState());
    EXPECT_EQ(Form->CodeMemo->BreakpointCount(), 0);
    key = VK_F7;
    Form->ScriptKeyDown(key, TShiftState());
    EXPECT_EQ(player.Lines, (std::vector<int>{4, 5}));
    EXPECT_EQ(Built, 0);
    ExpectIdle();
    // On a design page F5 is no breakpoint key.
    Form->ReloadPages(1);
    key = VK_F5;
    Form->ScriptKeyDown(key, TShiftState());
    // Left unchanged, so the key is still available to others.
    EXPECT_EQ(key, VK_F5);
}

// The change is tried twice. With No, the language, the box's choice, the script text and the file
// filter must all be as before; with Yes, the text is replaced by the template of the new
// language.
TEST_F(DesignerCodeTest, LanguageChangeAsksAndBasicDefaultsToVbFiles) {
    const String before = Form->CodeMemo->Text();
    const int basic = Form->LangCB->Items()->IndexOf("VuzirUzezid");
    ASSERT_GE(basic, 0);
    User.Answer(IDNO);
    Form->LangCB->SetItemIndex(basic);
    Form->LangCBClick();
    ASSERT_EQ(User.Requests().size(), 1u);
    EXPECT_EQ(User.Requests()[0].Text, GetResources().GetString("dsClearScript"));
    EXPECT_EQ(Report->ScriptLanguage, "PascalScript");
    EXPECT_EQ(Form->LangCB->Text(), "PascalScript");
    EXPECT_EQ(Form->CodeMemo->Text(), before);
    EXPECT_EQ(Form->OpenScriptDialog->FilterIndex(), 1);

    User.Answer(IDYES);
    Form->LangCB->SetItemIndex(basic);
    Form->LangCBClick();
    EXPECT_EQ(Report->ScriptLanguage, "VuzirUzezid");
    TStringList basicTemplate;
    EmptyScript(basicTemplate, "VuzirUzezid");
    EXPECT_EQ(Trim(Form->CodeMemo->Text()), Trim(basicTemplate.Text()));
    EXPECT_EQ(Form->CodeMemo->Text().find("begin"), String::npos);
    EXPECT_EQ(Form->CodeMemo->SyntaxName(), "VuzirUzezid");
    EXPECT_TRUE(Form->Modified());
    // The cast gives both entries the same pointer type, which the braced list needs for its type
    // to be deduced.
    for (TOpenDialog* d : {Form->OpenScriptDialog, static_cast<TOpenDialog*>(Form->SaveScriptDialog)}) {
        EXPECT_EQ(d->FilterIndex(), 4);
        EXPECT_EQ(d->DefaultExt(), "vb");
    }
}

// An edit marks the report modified at once; the script text goes into the report when the page
// changes.
TEST_F(DesignerCodeTest, EditingTheCodeMarksModifiedAndTheTabChangeTakesTheText) {
    // Clearing the flag first gives a known start, with Save disabled, so that the edit alone
    // accounts for what follows.
    Form->SetModified(false);
    ASSERT_FALSE(Form->SaveCmd->Enabled());
    Form->CodeMemo->MoveCaret(1, 8);
    // Nothing is selected, so the text is inserted at the caret, in front of "end.".
    Form->CodeMemo->ReplaceSelection("// 合计 ");
    EXPECT_TRUE(Form->Modified());
    EXPECT_TRUE(Form->SaveCmd->Enabled());
    EXPECT_TRUE(Form->UndoCmd->Enabled());
    bool allow = true;
    Form->PageTabs->OnChanging(Form->PageTabs, allow);
    ASSERT_TRUE(allow);
    EXPECT_EQ(Report->ScriptText()->Strings(7), "// 合计 end.");
}

// A language without an entry of its own falls to the last filter, with no default extension.
TEST_F(DesignerCodeTest, FileKindFollowsTheLanguage) {
    const struct {
        const char* Language;
        int Index;
        const char* Ext;
    } cases[] = {{"PascalScript", 1, "pas"}, {"d++idezer", 2, "cpp"}, {"JScript", 3, "js"},
                 {"VuzirUzezid", 4, "vb"}, {"Other", 5, ""}};
    for (const auto& c : cases) {
        Report->ScriptLanguage = c.Language;
        // Brings the dialogs into line with the language just assigned directly to the report.
        Form->SyncScriptSyntax();
        EXPECT_EQ(Form->SaveScriptDialog->FilterIndex(), c.Index) << c.Language;
        EXPECT_EQ(Form->SaveScriptDialog->DefaultExt(), c.Ext) << c.Language;
    }
}

TEST_F(DesignerCodeTest, SavedScriptOpensAsTheSameTextChineseIncluded) {
    TempDir dir;
    const String file = dir.File("script.pas");
    TStringList text;
    for (const char* l : {"// 收费明细 每户合计", "begin", "  ShowMessage('金额：' + '合计');", "end."})
        text.Add(l);
    Form->CodeMemo->SetLines(text);
    User.File(file);
    Form->SaveScriptBClick();
    // Saving over the file replaces it whole.
    User.File(file);
    Form->SaveScriptBClick();
    // The editor is emptied and the flag cleared, so the text and the modified state checked below
    // can only come from opening the file.
    Form->CodeMemo->SetLines(TStringList());
    Form->SetModified(false);
    User.File(file);
    Form->OpenScriptBClick();
    EXPECT_EQ(Form->CodeMemo->Text(), text.Text());
    EXPECT_TRUE(Form->Modified());
    EXPECT_EQ(MessageBoxes(), 0);
    // A folder that does not exist: said, not pretended.
    User.File(dir.File("no/such/folder/script.pas")).Answer(IDOK);
    Form->SaveScriptBClick();
    EXPECT_EQ(MessageBoxes(), 1);
}

// Completion keeps the kind of an entry as a number in its object slot. The index is tested first,
// since IndexOf gives -1 for a text that is not listed.
bool HasEntry(const TStringList& list, const String& text, int kind) {
    const int i = list.IndexOf(text);
    return i >= 0 && reinterpret_cast<std::uintptr_t>(list.Objects(i)) == static_cast<std::uintptr_t>(kind);
}

TEST_F(DesignerCodeTest, CompletionListsMembersWithTheirKinds) {
    // Completion finds objects by name, so the band and the memo each get one before the first
    // query.
    auto* band = new TvrBand(Report->GetPage(1));
    band->CreateUniqueName();
    auto* memo = new TvrMemoView(band);
    memo->CreateUniqueName();
    TStringList list;
    // The same list serves all the queries here; each call replaces what the one before it left.
    Form->GetCompletionList("Report", &list);
    const struct {
        const char* Text;
        int Kind;
    } reportMembers[] = {{"Terminated: Boolean", ckProperty},
                         {"ScriptText: TStrings", ckProperty},
                         {"ShowReport", ckProcedure},
                         {"SaveToFile(const FileName: String)", ckProcedure},
                         {"Calc(const Expr: String): Variant", ckFunction},
                         {"FindObject(s: String): TvrComponent", ckFunction}};
    for (const auto& m : reportMembers)
        EXPECT_TRUE(HasEntry(list, m.Text, m.Kind)) << m.Text << "\n" << list.Text();
    // Sorted, each once.
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(CompareText(list[i - 1], list[i]), 0) << list[i];

    // Blanks around the names and the dot must not matter. The result lists the members of the
    // font, so AbsLeft, which a font does not have, must be missing.
    Form->GetCompletionList(" " + memo->Name() + " . Font ", &list);
    EXPECT_TRUE(HasEntry(list, "Name: String", ckProperty)) << list.Text();
    EXPECT_TRUE(HasEntry(list, "Size: Integer", ckProperty)) << list.Text();
    EXPECT_EQ(list.IndexOf("AbsLeft: Extended"), -1) << list.Text();

    // An unknown member or object gives an empty list, not the entries of the query before.
    Form->GetCompletionList(memo->Name() + ".NoSuchMember", &list);
    EXPECT_EQ(list.Count(), 0);
    Form->GetCompletionList("NoSuchObject", &list);
    EXPECT_EQ(list.Count(), 0);
    // With nothing typed, the objects of the report are offered, each with its class.
    Form->GetCompletionList("", &list);
    EXPECT_NE(list.IndexOf(memo->Name() + " : TvrMemoView"), -1) << list.Text();
}

TEST_F(DesignerCodeTest, FieldFromTheDataTreeLandsAtTheCaret) {
    Houses->Open();
    // The new report of the fixture lists no data sets yet.
    if (Report->Datasets()->Count() == 0) Report->Datasets()->Add(vrDM);
    TvrDataTreeForm* tree = Form->DataTreeForm;
    tree->UpdateItems();
    // Drops are taken only from the tree on the tab that is showing.
    tree->ShowTab(0);
    TTreeNode* field = nullptr;
    // GetNext walks the whole tree, children included, so the field is found at whatever depth it
    // stands.
    for (TTreeNode* n = tree->DataTree->Items()->GetFirstNode(); n && !field; n = n->GetNext())
        if (n->Text() == "F_code") field = n;
    ASSERT_TRUE(field);
    tree->DataTree->SetSelected(field);
    // Column 5 of "  s := 0;" is the colon, so the field lands between the blank and ":=". The
    // drop position of 0, 0 plays no part.
    Form->CodeMemo->MoveCaret(5, 4);
    bool accept = false;
    Form->CodeMemo->OnDragOver(Form->CodeMemo, tree->DataTree, 0, 0, dsDragMove, accept);
    EXPECT_TRUE(accept);
    // The flag is still true from the call before, so the handler must clear it for a source that
    // is not the data tree.
    Form->CodeMemo->OnDragOver(Form->CodeMemo, Form->ScrollBox, 0, 0, dsDragMove, accept);
    EXPECT_FALSE(accept);
    Form->CodeMemo->OnDragDrop(Form->CodeMemo, tree->DataTree, 0, 0);
    EXPECT_EQ(Form->CodeMemo->Lines()[3], "  s <vrDM.\"F_code\">:= 0;");
    // A double click on the code page does the same.
    Form->CodeMemo->MoveCaret(1, 8);
    tree->OnDblClick(tree->DataTree);
    EXPECT_EQ(Form->CodeMemo->Lines()[7], "<vrDM.\"F_code\">end.");
}

} // namespace
