// Showing a report: the window before the first page, the build told to the preview, the
// refresh interval, cancelling and closing, modal and modeless ends, the old-style progress, the
// drill-down commands, the designer's stand-in, and a window that goes while its report builds.
#include "vrPreviewFixture.h"

#include "../script/ScriptTestSupport.h"

#include "gui/Buttons.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassRTTI.h"
#include "report/vrPreviewPages.h"
#include "rtl/TickCount.h"

#include <gtest/gtest.h>

namespace {

// Shows reports in a window that is not maximised, logs their progress and clears away a window a
// test leaves open.
class ShowReport : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        Report->PreviewOptions()->Maximized = false;
    }
    // Report is null after a test that released it, hence the first check. A window still open is
    // detached from the report before it is deleted, and both happen before the base class tears
    // down.
    void TearDown() override {
        if (auto* w = Report ? Report->PreviewWindow() : nullptr) {
            Report->SetPreview(nullptr);
            delete w;
        }
        PreviewTest::TearDown();
    }
    // Null when no window is open. The cast is unchecked, so it relies on the report's window
    // being a TvrPreviewForm.
    TvrPreviewForm* Shown() const { return static_cast<TvrPreviewForm*>(Report->PreviewWindow()); }
    // Records the build's events in the order they come: a report of three pages gives start, step
    // 1, step 2, step 3, stop. A test that sets OnProgress afterwards replaces the step entries.
    void LogProgress() {
        Report->OnProgressStart = [this](TvrReport*, TvrProgressType, Integer) { Log.push_back("start"); };
        Report->OnProgress = [this](TvrReport*, TvrProgressType, Integer n) { Log.push_back("step " + IntToStr(n)); };
        Report->OnProgressStop = [this](TvrReport*, TvrProgressType, Integer) { Log.push_back("stop"); };
    }
    std::vector<String> Log;
};

// The modeless ShowReport returns with an empty window and an armed timer; the build belongs to
// the timer's tick. The empty Log before the tick proves that nothing was built early.
TEST_F(ShowReport, TheWindowShowsBeforeTheFirstPageThenTheBuildFillsIt) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    Report->PreviewOptions()->Modal = false;
    LogProgress();
    Report->ShowReport();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_TRUE(Shown()->Visible());
    EXPECT_EQ(Shown()->Preview()->PageCount(), 0);
    EXPECT_TRUE(Log.empty());
    ASSERT_NE(Report->PrepareTimer(), nullptr);
    EXPECT_TRUE(Report->PrepareTimer()->Enabled());
    EXPECT_EQ(Report->PrepareTimer()->Interval(), 50u);
    // Fires the tick by hand instead of waiting for the interval of 50. The whole build runs
    // inside this call, so its results can be checked on the next lines.
    Report->PrepareTimer()->Timer();
    EXPECT_FALSE(Report->PrepareTimer()->Enabled());
    EXPECT_EQ(Log, (std::vector<String>{"start", "step 1", "step 2", "step 3", "stop"}));
    TvrPreviewForm* w = Shown();
    EXPECT_EQ(w->Preview()->PageCount(), 3);
    EXPECT_EQ(w->StatusBar->Panels(0)->Text(), "页 1 / 3");
    EXPECT_EQ(w->CancelB->Caption(), "关闭(&X)");
    EXPECT_TRUE(w->PrintB->Enabled());
    EXPECT_EQ(w->Preview()->Workspace()->PageList()->Count(), 3);
    EXPECT_EQ(w->Preview()->Thumbnails()->PageList()->Count(), 3);
    // Closing a modeless window frees it.
    bool closed = false;
    // The handler only compares addresses, so it needs nothing from the window while that is
    // closing.
    Report->OnClosePreview = [&](TObject* sender) { closed = sender == w; };
    w->Close();
    // The window is released through the message queue, so the report's pointers are checked only
    // after the queue has run. From here on w must not be used.
    Application()->ProcessMessages();
    EXPECT_TRUE(closed);
    EXPECT_EQ(Report->PreviewWindow(), nullptr);
    EXPECT_EQ(Report->Preview(), nullptr);
}

// The responder's callback stands in for the modal loop: ShowReport does not return before it
// does, so the tick has to be fired inside it. The log then shows the order, from an empty window
// ("shown 0") through the build to "pages 3".
TEST_F(ShowReport, AModalWindowBuildsInItsLoopAndIsFreedWhenItCloses) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    LogProgress();
    User.Form([&](TCustomForm* f) {
        auto* w = static_cast<TvrPreviewForm*>(f);
        Log.push_back("shown " + IntToStr(w->Preview()->PageCount()));
        Report->PrepareTimer()->Timer();
        Log.push_back("pages " + IntToStr(w->Preview()->PageCount()));
        return mrCancel;
    });
    Report->ShowReport();
    EXPECT_EQ(Log, (std::vector<String>{"shown 0", "start", "step 1", "step 2", "step 3", "stop", "pages 3"}));
    // No messages need processing here: the modal window is gone by the time ShowReport returns.
    EXPECT_EQ(Report->PreviewWindow(), nullptr);
    EXPECT_EQ(Report->Preview(), nullptr);
    ASSERT_EQ(User.Requests().size(), 1u);
    EXPECT_EQ(User.Requests()[0].FormClass, "TvrPreviewForm");
}

// A modal window closed before its build began builds nothing afterwards: a late build would run
// over what the caller did with the report meanwhile (the designer reads its objects anew after its
// preview; a build that destroys forms reads the whole layout again under it).
TEST_F(ShowReport, AModalWindowClosedBeforeItsBuildLeavesNothingToBuildLater) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    LogProgress();
    // Closes the window without firing the timer, so the build is still waiting at that moment.
    User.Form([&](TCustomForm*) { return mrCancel; });
    Report->ShowReport();
    EXPECT_EQ(Report->PreviewWindow(), nullptr);
    // The timer outlasts the window, so it has to be disabled; a later tick would otherwise start
    // the build.
    ASSERT_NE(Report->PrepareTimer(), nullptr);
    EXPECT_FALSE(Report->PrepareTimer()->Enabled());
    EXPECT_TRUE(Log.empty());
}

// With OldStyleProgress the order turns round: the build runs to its end first and the window
// opens on finished pages, so "shown 3" comes last in the log.
TEST_F(ShowReport, OldStyleProgressPreparesFirstAndShowsNothingOnFailure) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    Report->OldStyleProgress = true;
    Report->ShowProgress = false;
    LogProgress();
    User.Form([&](TCustomForm* f) {
        Log.push_back("shown " + IntToStr(static_cast<TvrPreviewForm*>(f)->Preview()->PageCount()));
        return mrCancel;
    });
    Report->ShowReport();
    EXPECT_EQ(Log, (std::vector<String>{"start", "step 1", "step 2", "step 3", "stop", "shown 3"}));
    Log.clear();
    // Forgets the first run's request, so that the empty list below speaks for the second run
    // alone.
    User.Clear();
    // The assignment lacks its right side, so the script cannot compile and preparing fails before
    // a window would be asked for.
    Report->ScriptText()->SetText("begin x := ; end.");
    Report->ShowReport();
    EXPECT_TRUE(User.Requests().empty());
    EXPECT_EQ(Report->PreviewWindow(), nullptr);
}

// Once a preview control is attached, the pages go to it: no window is made and the responder is
// asked for nothing.
TEST_F(ShowReport, AnAttachedControlShowsThePagesInstead) {
    Build();
    Attach();
    Report->ShowPreparedReport();
    EXPECT_EQ(Report->PreviewWindow(), nullptr);
    EXPECT_EQ(Control->PageCount(), 3);
    EXPECT_TRUE(User.Requests().empty());
}

// The interval depends on the ticks that pass before progress reports page 2. Fewer than 5 give
// 50, from 5 to 9 give 20, and 10 or more give 5; the cases sit on both sides of each limit. With
// 9, for example, the clock goes from 5000 to 5009 and the interval becomes 20.
TEST_F(ShowReport, TheRefreshIntervalFollowsHowFastTheFirstPageCame) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    Cardinal now = 5000;
    // The clock reads now by reference and stands still unless the progress handler moves it, so
    // the measured time is exact on a machine of any speed.
    TTickOverride ticks([&] { return now; });
    struct {
        Cardinal Elapsed;
        Integer Interval;
    } cases[] = {{0, 50}, {4, 50}, {5, 20}, {9, 20}, {10, 5}, {300, 5}};
    Report->PreviewOptions()->Modal = false;
    Report->ShowReport();
    for (const auto& c : cases) {
        Report->OnProgress = [&](TvrReport*, TvrProgressType, Integer n) {
            if (n == 2) now += c.Elapsed;
        };
        // Each tick runs a fresh build in the same window. The clock is never set back between
        // cases, since only the difference within one build counts.
        Report->PrepareTimer()->Timer();
        EXPECT_EQ(Shown()->Preview()->UpdateInterval(), c.Interval) << c.Elapsed;
    }
}

TEST_F(ShowReport, TheFirstPassOfATwoPassReportShowsItsCount) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    Report->EngineOptions()->DoublePass = true;
    Report->PreviewOptions()->Modal = false;
    Report->ShowReport();
    TvrPreviewForm* w = Shown();
    std::vector<String> texts;
    // The form's own handler is kept and called first, because it writes the status bar; the text
    // read after it is the one for this page change.
    auto show = w->Preview()->OnPageChanged;
    w->Preview()->OnPageChanged = [&](TvrPreview* p, Integer n) {
        show(p, n);
        texts.push_back(w->StatusBar->Panels(0)->Text());
    };
    Report->PrepareTimer()->Timer();
    // The text must match to the letter, with its two spaces before the number. It may turn up
    // anywhere in the list, while the normal page text must come last.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "第一次处理过程: 页  2"), texts.end());
    EXPECT_EQ(texts.back(), "页 1 / 3");
}

// Esc has two meanings: during a build it cancels, afterwards it closes the window. The build runs
// inside Timer(), so the state during it can only be seen from OnProgress; the flags carry it out
// to the checks below.
TEST_F(ShowReport, EscCancelsABuildAndThenClosesTheWindow) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    Report->PreviewOptions()->Modal = false;
    Report->ShowReport();
    TvrPreviewForm* w = Shown();
    bool refused = false, cancelCaption = false, disabled = false;
    Report->OnProgress = [&](TvrReport*, TvrProgressType, Integer n) {
        // Acts at the second page only, when the build has begun but the third page is still to
        // come.
        if (n != 2) return;
        cancelCaption = w->CancelB->Caption() == "取消";
        disabled = !w->PrintB->Enabled();
        // Close has to leave the window standing while the engine runs, since the window is still
        // used on the next lines and after the build.
        w->Close();
        refused = w->Visible();
        Word key = VK_ESCAPE;
        w->KeyDown(key, {});
    };
    Report->PrepareTimer()->Timer();
    EXPECT_TRUE(cancelCaption);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(refused);
    // Cancelled at step 2, the build stops short of the full three pages.
    EXPECT_LT(w->Preview()->PageCount(), 3);
    EXPECT_FALSE(w->Preview()->Running());
    Word key = VK_ESCAPE;
    w->KeyDown(key, {});
    Application()->ProcessMessages();
    EXPECT_EQ(Report->PreviewWindow(), nullptr);
}

TEST_F(ShowReport, CollapseAndExpandAllComeAfterTheBuild) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedOutlineLayout());
    Report->PreviewOptions()->Modal = false;
    Report->ShowReport();
    TvrPreviewForm* w = Shown();
    bool shownDuring = true;
    Report->OnProgress = [&](TvrReport*, TvrProgressType, Integer) {
        // Turns false at the first step that finds ExpandMI hidden and stays false from then on.
        shownDuring = shownDuring && w->ExpandMI->Visible();
    };
    Report->PrepareTimer()->Timer();
    // Taken away so that a build started by the clicks below does not change what was recorded.
    Report->OnProgress = nullptr;
    EXPECT_FALSE(shownDuring);
    EXPECT_TRUE(w->ExpandMI->Visible());
    EXPECT_TRUE(w->CollapseMI->Visible());
    EXPECT_TRUE(w->N1->Visible());
    const Integer expanded = w->Preview()->PageCount();
    w->CollapseMI->Click();
    EXPECT_LT(w->Preview()->PageCount(), expanded);
    // Collapsing also goes back to the first page and the top of the view, as the old position may
    // no longer exist among fewer pages.
    EXPECT_EQ(w->Preview()->PageNo(), 1);
    EXPECT_EQ(w->Preview()->Workspace()->VertScrollOffset(), 0);
    w->ExpandMI->Click();
    EXPECT_EQ(w->Preview()->PageCount(), expanded);
}

// The report is deleted from inside its own progress event, through its owner. The build has to
// stop early and the report may go only once the engine has left it; the preview window survives
// with nothing to show.
TEST_F(ShowReport, ClosingTheReportsWindowDuringAModelessBuildCancelsItAndFreesTheReportAfterwards) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    auto* owner = new TForm(nullptr);
    // Ownership moves from the fixture to the form: release() leaves Report null, so the fixture
    // does not free it a second time, and deleting owner frees the report.
    TvrReport* report = Report.release();
    owner->InsertComponent(report);
    report->PreviewOptions()->Modal = false;
    report->PreviewOptions()->Maximized = false;
    report->ShowReport();
    auto* window = static_cast<TvrPreviewForm*>(report->PreviewWindow());
    ASSERT_NE(window, nullptr);
    int steps = 0;
    report->OnProgress = [&](TvrReport*, TvrProgressType, Integer n) {
        ++steps;
        if (n == 1) delete owner; // the application's window goes while the engine runs
    };
    report->PrepareTimer()->Timer();
    // After the tick the report is gone. Only the window and the local counter may be touched from
    // here on.
    EXPECT_LT(steps, 3);
    // The preview window stays, without its report.
    EXPECT_EQ(window->Preview()->Report, nullptr);
    EXPECT_EQ(window->Preview()->PageCount(), 0);
    // Painting has to cope with a preview that has neither report nor pages.
    window->Preview()->Workspace()->Repaint();
    // With the report gone and the fixture's pointer null, TearDown cannot reach this window, so
    // the test deletes it.
    delete window;
}

// --- the designer ---------------------------------------------------------------------------------

class TStandInDesigner : public TvrCustomDesigner {
public:
    using TvrCustomDesigner::TvrCustomDesigner;
    // Static, because the report creates the designers and a modal one is gone before the test can
    // ask it. SetUp clears the list, so a test sees only its own entries.
    static inline std::vector<String> Calls;
    std::unique_ptr<TStringList> GetCode() override { return nullptr; }
    String InsertExpression(const String&) override { return String(); }
    void LockDesigner() override {}
    void ReloadPages(Integer) override {}
    void ReloadReport() override {}
    void UpdateDataTree() override {}
    void UpdatePage() override {}
    // Notes the start message, told apart by whether a prepared page or the report is being
    // edited, and then hands every message on to the base class, the start included.
    Integer Perform(Cardinal msg, std::uintptr_t w, std::intptr_t l) override {
        if (msg == vrDesignerStartUpMessage) Calls.push_back(PreviewDesigner() ? "start preview" : "start");
        return TvrCustomDesigner::Perform(msg, w, l);
    }
};

// The designer class is one setting for the whole program, so TearDown resets it; otherwise a
// later test would find a designer it never registered.
class Designer : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        TStandInDesigner::Calls.clear();
    }
    void TearDown() override {
        vrDesignerClass() = nullptr;
        PreviewTest::TearDown();
    }
    // Called by the tests that want a designer; the one that checks its absence leaves it out.
    void Register() {
        vrDesignerClass() = [](TComponent* owner, TvrReport* report, bool preview) {
            return new TStandInDesigner(owner, report, preview);
        };
    }
};

// With no designer class set, each way into the designer has to return quietly: no form is
// requested and the pages stay as they were.
TEST_F(Designer, WithoutARegisteredDesignerNothingHappens) {
    Build();
    Report->DesignReport();
    EXPECT_FALSE(Report->DesignPreviewPage());
    Attach();
    Control->EditCurrentPage();
    Control->DesignTemplate();
    EXPECT_TRUE(User.Requests().empty());
    EXPECT_EQ(Control->PageCount(), 3);
}

// The designer works on a flat copy of the prepared page. The first run changes the copy, marks it
// modified and returns mrOk, so it replaces page 2; the second run changes nothing and page 1
// stays.
TEST_F(Designer, EditingAPageReplacesItWhenTheDesignerChangedIt) {
    Build();
    Attach();
    Register();
    Control->SetPageNo(2);
    User.Form([&](TCustomForm* f) {
        auto* d = static_cast<TStandInDesigner*>(f);
        EXPECT_TRUE(d->PreviewDesigner());
        TvrComponent* page = d->Report()->GetPage(0);
        // The copy is flat: no bands, objects on the page at their places.
        for (TvrComponent* obj : page->AllObjects())
            EXPECT_FALSE(obj->IsBand()) << obj->Name();
        TvrComponent* code = page->FindObject("CodeMemo");
        EXPECT_NE(code, nullptr);
        // An ASSERT cannot be used in a callback that returns a value, so the pointer is checked
        // by hand before use.
        if (code) {
            EXPECT_EQ(code->Parent(), page);
            code->SetLeft(400);
        }
        d->SetModified(true);
        return mrOk;
    });
    Control->EditCurrentPage();
    EXPECT_EQ(TStandInDesigner::Calls, (std::vector<String>{"start preview"}));
    // Fetched after the edit, because the page may be a new object. Index 1 is the page that
    // SetPageNo(2) chose.
    TvrComponent* page = Pages()->GetPreparedPage(1);
    TvrComponent* moved = page->FindObject("CodeMemo");
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<double>(moved->Left()), 400);
    // Unchanged: the page stays as it was.
    User.Form([](TCustomForm*) { return mrCancel; });
    Control->SetPageNo(1);
    Control->EditCurrentPage();
    // The flat copy has no bands, so finding this band shows that the page was not replaced by its
    // copy.
    EXPECT_NE(Pages()->GetPreparedPage(0)->FindObject("MasterData1"), nullptr);
}

// While one designer is open, further calls to design the report or a page do nothing, which the
// single "start" in Calls proves. Deleting the designer clears the report's pointer to it, and the
// template can then be designed.
TEST_F(Designer, DesignReportRunsOneDesignerAtATime) {
    Build();
    Register();
    Report->DesignReport(false, false);
    ASSERT_NE(Report->DesignerWindow(), nullptr);
    Report->DesignReport(false, false);
    EXPECT_FALSE(Report->DesignPreviewPage());
    EXPECT_EQ(TStandInDesigner::Calls, (std::vector<String>{"start"}));
    delete Report->DesignerWindow();
    EXPECT_EQ(Report->DesignerWindow(), nullptr);
    // The template: the source pages are the designer's report while it shows.
    Attach();
    User.Form([&](TCustomForm* f) {
        auto* d = static_cast<TStandInDesigner*>(f);
        // The designer sees the one source page, not the three prepared ones.
        EXPECT_EQ(d->Report()->GetPagesCount(), 1);
        return mrCancel;
    });
    Control->DesignTemplate();
    // The source page is only lent to the designer's report: afterwards it has no parent again,
    // and the prepared pages are still there.
    EXPECT_EQ(Pages()->SourcePages().front()->Parent(), nullptr);
    EXPECT_EQ(Control->PageCount(), 3);
}

} // namespace


// A script shows a report: the preview window comes modally through the responder, builds its
// pages in its loop and is freed when it closes; the script goes on after it.
TEST_F(ShowReport, AScriptShowsAReportThroughTheResponder) {
    vrStartUp();
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    // Starts at -1, so a callback that never ran cannot be mistaken for a window without pages.
    int pages = -1;
    User.Form([&](TCustomForm* f) {
        // Runs while the script is still inside its ShowReport call, so the build takes place in
        // the middle of the script.
        Report->PrepareTimer()->Timer();
        pages = static_cast<TvrPreviewForm*>(f)->Preview()->PageCount();
        return mrCancel;
    });
    TScriptRunner r;
    r.Script.AddObject("Report", Report.get());
    // Print comes after ShowReport in the script, so this output shows that the script went on
    // once the window had closed.
    EXPECT_EQ(r.Run(::Lines({"begin", "  Report.ShowReport; Print('after');", "end."})), "after\n");
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(User.Requests().size(), 1u);
    EXPECT_EQ(User.Requests()[0].FormClass, "TvrPreviewForm");
    EXPECT_EQ(Report->PreviewWindow(), nullptr);
}
