// The designer window: opening, page tabs, closing, new report, open and save with the recent
// list, pages, the palette, units and scale, and the edit commands.
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrSynMemo.h"

#include "gui/ComCtrls.h"
#include "gui/FormWindowing.h"
#include "gui/Forms.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "report/vrClassBand.h"
#include "report/vrClassBase.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassPicture.h"
#include "report/vrClassReport.h"
#include "report/vrClassSubreport.h"
#include "report/vrDsgnIntf.h"
#include "report/vrVariables.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Each test gets its own empty report, a shown designer window on it and a scratch directory, and
// drives the window through the same handlers, commands and key events a user would reach. Dialogs
// are answered by a scripted responder: a test queues the answers in the order the dialogs will
// come, and the recorded requests and the count still pending tell whether they came. Results are
// then read from the report, the window's state and the status texts. The window works on the
// report it is given, so it has to be freed first. Page indexes run one behind tab indexes,
// because the code tab has no page.
class DesignerFormTest : public ::testing::Test {
protected:
    // The start-up call comes before the first window is made. The directory carries the test's
    // name, so two tests do not share files, and remove_all drops what an aborted run left. Names
    // of parameterised tests contain a slash, so the path can be two levels deep and needs
    // create_directories.
    void SetUp() override {
        vrDesignerStartUp();
        Dir = std::filesystem::temp_directory_path() /
              ("vrdesgnform-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        Report = std::make_unique<TvrReport>(nullptr);
        Open();
    }
    // The window holds a plain pointer to the report, so it goes first. Deleting a null Form is
    // harmless, which is why a test that frees the window itself has to set Form to nullptr.
    void TearDown() override {
        delete Form;
        Form = nullptr;
        Report.reset();
        std::filesystem::remove_all(Dir);
    }
    // Overwrites Form without freeing it: a caller that already has a window deletes it first. The
    // last constructor argument is false for the ordinary designer; the test of the preview
    // designer passes true.
    void Open() {
        Form = new TvrDesignerForm(nullptr, Report.get(), false);
        Form->Show();
        // Inserted objects do not open their editors unless a test asks for it.
        Form->EditAfterInsert = false;
    }
    String Path(const String& name) const { return (Dir / name).string(); }
    // The tab captions from left to right. Index 0 is the code tab, 1 the data page and 2 the
    // first report page, so tab i shows Report->GetPage(i - 1).
    std::vector<String> Tabs() const {
        std::vector<String> t;
        for (int i = 0; i < Form->PageTabs->TabCount(); ++i)
            t.push_back(Form->PageTabs->Tab(i));
        return t;
    }
    // A text object on the page, inserted as a click with the text button does.
    TvrMemoView* InsertMemo(Extended left, Extended top) {
        // The click chooses the class to insert, then the position is filled in, and
        // ObjectInserted uses both. The new object is left as the selection, which is how the
        // result is found; with EditAfterInsert on, its editor also opens here and needs a queued
        // answer.
        Form->ObjectsButtonClick(MemoRow());
        Form->Workspace->Insertion.Left = left;
        Form->Workspace->Insertion.Top = top;
        Form->ObjectInserted();
        return dynamic_cast<TvrMemoView*>(Form->DesignerSelection.front());
    }
    // Finds the registry row that the palette buttons and ObjectsButtonClick work with. A class
    // can be registered more than once with different groups, such as the line in group 2, so both
    // have to match. Gives -1 when there is no such row.
    static int RowOf(const meta::TClassInfo& cls, Word group = 0) {
        TvrObjectCollection* reg = ReportObjectRegistry();
        for (int i = 0; i < reg->Count(); ++i)
            if (reg->Items(i)->ClassRef == &cls && reg->Items(i)->GroupIndex == group) return i;
        return -1;
    }
    static int MemoRow() { return RowOf(TvrMemoView::StaticClassInfo()); }
    // Recent files sit among the other items of the File menu and are told apart by their Tag of
    // 100. The menu's order is kept, so the newest file comes first.
    std::vector<String> RecentItems() const {
        std::vector<String> items;
        for (int i = 0; i < Form->FileMenu->Count(); ++i)
            if (Form->FileMenu->Items(i)->Tag() == 100) items.push_back(Form->FileMenu->Items(i)->Caption());
        return items;
    }
    // Saves under a new name by answering the file dialog. The responder is in force only inside
    // this call, so a test may set up its own afterwards. A failed ASSERT here ends the helper,
    // not the test that called it.
    void SaveAs(const String& file) {
        TScriptedResponder user;
        TInteractionScope scope(user);
        user.File(file);
        ASSERT_TRUE(Form->SaveReportFile(true, true));
    }

    std::filesystem::path Dir;
    std::unique_ptr<TvrReport> Report;
    // A plain pointer because several tests free and remake the window halfway. TearDown deletes
    // whatever it holds, so it must be either a live window or nullptr when a test ends.
    TvrDesignerForm* Form = nullptr;
};

// The report starts with no pages at all. Opening it supplies the data page, GetPage(0), and
// Page1, GetPage(1), and shows the latter on tab 2 without counting this as a change.
TEST_F(DesignerFormTest, OpensAReportWithoutPagesOnPage1) {
    EXPECT_EQ(Tabs(), (std::vector<String>{"代码", "数据", "Page1"}));
    EXPECT_EQ(Form->PageTabs->TabIndex(), 2);
    EXPECT_EQ(Form->Page(), Report->GetPage(1));
    EXPECT_FALSE(Form->Modified());
    EXPECT_EQ(Form->Caption(), "ZezuDerevu - Untitled.di3");
    // Without a component everything is allowed and there is no connections item.
    for (TAction* a : {Form->NewReportCmd, Form->NewPageCmd, Form->NewDialogCmd, Form->OpenCmd, Form->SaveAsCmd,
                       Form->PreviewCmd})
        EXPECT_TRUE(a->Enabled()) << a->Name();
    EXPECT_FALSE(Form->ConnectionsMI->Visible());
    EXPECT_FALSE(Form->UndoCmd->Enabled());
}

TEST_F(DesignerFormTest, LocalizeSetsCaptionsAndHintsById) {
    EXPECT_EQ(Form->NewReportCmd->Caption(), "新报表");
    EXPECT_EQ(Form->SelectToolB->Hint(), "选取工具");
    EXPECT_EQ(Form->UndoCmd->Caption(), "撤消");
    // Compares only the first six bytes, which are two Chinese characters of three bytes each in
    // UTF-8, so anything that follows the word in the caption does not matter.
    EXPECT_EQ(Form->FileMenu->Caption().substr(0, 6), "文件");
    EXPECT_EQ(Form->ScaleCB->Hint(), "显示比率");
}

TEST_F(DesignerFormTest, TemplatesExtLosesItsDot) {
    // The extension is taken up when the window is made, so the one from SetUp goes and a new one
    // is opened once the component has its value.
    delete Form;
    TvrDesigner component(nullptr);
    component.TemplatesExt = ".di3";
    Open();
    EXPECT_EQ(Form->DefaultExt(), "di3");
    // The dot is removed in the component as well, not just in the window's own copy.
    EXPECT_EQ(component.TemplatesExt, "di3");
    // The stream is a temporary: it is closed at the end of the statement, so the file is complete
    // before the folder is listed.
    std::ofstream(Path("a.di3")) << "x";
    std::ofstream(Path("b.txt")) << "x";
    Form->TemplateFolder = Dir.string();
    TStringList list;
    Form->GetTemplateList(&list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(ExtractFileName(list.Strings(0)), "a.di3");
    // The component is a local and ends before TearDown runs, so the window opened under it is
    // freed here.
    delete Form;
    Form = nullptr;
}

TEST_F(DesignerFormTest, DraggingPageTabsMovesOnlyPages) {
    Form->NewPage();
    Form->NewPage();
    // The variables are numbered by tab: p2 is on tab 2 and p3 on tab 3, one more than their page
    // indexes.
    TvrPage* p2 = Report->GetPage(1);
    TvrPage* p3 = Report->GetPage(2);
    // Clears the flag after the pages were added, so that from here on it tells only what the
    // drags do.
    Form->SetModified(false);
    // On the code or data tab nothing moves.
    for (auto [from, to] : {std::pair{3, 0}, std::pair{3, 1}, std::pair{0, 2}}) {
        Form->PageTabs->OnTabDragDrop(Form->PageTabs, from, to);
        EXPECT_EQ(Report->GetPage(1), p2);
        EXPECT_FALSE(Form->Modified());
    }
    // Tab 3 dropped on tab 2 moves page 2 to index 1, and the page that was there goes up to 2.
    // Both the report's order and the tab captions have to follow.
    Form->PageTabs->OnTabDragDrop(Form->PageTabs, 3, 2);
    EXPECT_EQ(Report->GetPage(1), p3);
    EXPECT_EQ(Report->GetPage(2), p2);
    EXPECT_EQ(Form->PageTabs->Tab(2), p3->Name());
    EXPECT_TRUE(Form->Modified());
}

TEST_F(DesignerFormTest, RestrictedTabsMoveOn) {
    TvrDesigner component(nullptr);
    // The restriction is set after the window was opened and still counts, because it is looked up
    // when a tab is chosen.
    component.Restrictions.Include(drDontEditReportScript);
    Form->PageTabs->SelectTabByUser(0);
    EXPECT_EQ(Form->PageTabs->TabIndex(), 1);
    EXPECT_EQ(Form->Page(), Report->GetPage(0));
    // Now both the code and the data tab are barred. A click on tab 1 therefore goes on to tab 2,
    // the first report page, where before a click on tab 0 stopped at tab 1.
    component.Restrictions.Include(drDontEditInternalDatasets);
    Form->PageTabs->SelectTabByUser(1);
    EXPECT_EQ(Form->PageTabs->TabIndex(), 2);
    EXPECT_EQ(Form->Page(), Report->GetPage(1));
}

TEST_F(DesignerFormTest, ClosingAsksOnlyWhenModified) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    // Nothing has changed yet, so no question comes. Closing only hides the window, and the same
    // object is shown again below.
    Form->Close();
    EXPECT_TRUE(user.Requests().empty());
    EXPECT_FALSE(Form->Visible());
    Form->Show();
    // With a file name set, the question names the file without its folder. The inserted object is
    // what makes the window ask at all.
    Report->LayoutFileName = Path("frA.di3");
    InsertMemo(10, 10);
    // Cancel keeps the window; so does Yes whose save dialog is cancelled... here the file has a
    // name, so a failing save is a cancelled save-as.
    user.Answer(IDCANCEL);
    Form->Close();
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_EQ(user.Requests()[0].Text, "保存修改到 frA.di3?");
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(Form->Modified());
    Report->LayoutFileName.clear();
    // Two dialogs follow each other: Yes to the question, then Cancel in the file dialog, which
    // comes up because the report no longer has a name. The cancelled save must count as a
    // cancelled close.
    user.Answer(IDYES).Cancel();
    Form->Close();
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(Form->Modified());
    user.Answer(IDNO);
    Form->Close();
    EXPECT_FALSE(Form->Visible());
}

// One unit and the band height a new report gets in it, in pixels at 96 to the inch: 22.67718 is
// 0.6 cm (0.6 x 37.7953), 28.8 is 0.3 inch, and 20 is given in pixels directly.
struct FormNewReportCase {
    TvrRulerUnits Units;
    Extended BandHeight;
};

// Joins the fixture with the parameter, so each unit starts from a fresh window and report.
class DesignerNewReport : public DesignerFormTest, public ::testing::WithParamInterface<FormNewReportCase> {};

TEST_P(DesignerNewReport, MakesTitleDataAndFooterWithPageNumber) {
    Form->PageUnits = GetParam().Units;
    Form->SetUnits(GetParam().Units);
    // Makes the report modified, so that NewReport has to ask before discarding it. The same
    // object is what Undo must bring back at the end.
    InsertMemo(10, 10);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Answer(IDNO);
    Form->NewReport();
    // No answer left over means that the question about the changes was really asked.
    EXPECT_EQ(user.Pending(), 0);
    TvrPage* page = Report->GetPage(1);
    EXPECT_EQ(Tabs(), (std::vector<String>{"代码", "数据", "Page1"}));
    auto* title = dynamic_cast<TvrReportTitle*>(page->FindObject("ReportTitle1"));
    auto* data = dynamic_cast<TvrMasterData*>(page->FindObject("MasterData1"));
    auto* footer = dynamic_cast<TvrPageFooter*>(page->FindObject("PageFooter1"));
    ASSERT_TRUE(title && data && footer);
    const Extended h = GetParam().BandHeight;
    for (TvrBand* b : {static_cast<TvrBand*>(title), static_cast<TvrBand*>(data), static_cast<TvrBand*>(footer)})
        EXPECT_NEAR(b->Height(), h, 1e-4) << b->Name();
    auto* memo = dynamic_cast<TvrMemoView*>(footer->FindObject("Memo1"));
    ASSERT_TRUE(memo);
    // The text object's place does not depend on the units. Its right edge is 642.5201 + 75.5906 =
    // 718.1107, which is 19 cm at 37.7953 pixels per centimetre; it is 2 cm wide and half a
    // centimetre high.
    EXPECT_NEAR(memo->Left(), 642.5201, 1e-4);
    EXPECT_NEAR(memo->Width(), 75.5906, 1e-4);
    EXPECT_NEAR(memo->Height(), 18.89765, 1e-4);
    EXPECT_EQ(memo->HAlign(), TvrHAlign::haRight);
    // The text is UTF-16 and each line keeps its line break, so even a single line ends in CR and
    // LF.
    EXPECT_EQ(memo->Memo()->Text(), u"[Page#]\r\n");
    EXPECT_FALSE(Form->Modified());
    EXPECT_EQ(Form->Caption(), "ZezuDerevu - Untitled.di3");
    // Undo returns to the report before.
    ASSERT_TRUE(Form->UndoCmd->Enabled());
    Form->Undo();
    // The new report has a Memo1 of its own in the footer, so the missing title is what proves
    // that the old report is back.
    EXPECT_EQ(Report->GetPage(1)->FindObject("ReportTitle1"), nullptr);
    EXPECT_NE(Report->GetPage(1)->FindObject("Memo1"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Units, DesignerNewReport,
                         ::testing::Values(FormNewReportCase{ruCM, 22.67718}, FormNewReportCase{ruInches, 28.8},
                                           FormNewReportCase{ruPixels, 20}));

TEST_F(DesignerFormTest, NewReportInCentimetresStacksTheBands) {
    // The report is unchanged, so no question comes and no responder is needed. No units are set
    // either: the positions rest on a new window starting in centimetres.
    Form->NewReport();
    TvrPage* page = Report->GetPage(1);
    EXPECT_NEAR(page->FindObject("ReportTitle1")->Top(), 18.89765, 1e-4);
    // The bands are evenly spaced: from 18.89765 to 102.04731 and on to 185.19697 is 83.14966 each
    // time, that is the band height of 22.67718 and a gap of 60.47248.
    EXPECT_NEAR(page->FindObject("MasterData1")->Top(), 102.04731, 1e-4);
    EXPECT_NEAR(page->FindObject("PageFooter1")->Top(), 185.19697, 1e-4);
}

TEST_F(DesignerFormTest, DamagedFileGivesAnEmptyReport) {
    // The XML breaks off inside a tag, so the parser fails after the file has been found and
    // opened.
    std::ofstream(Path("bad.di3")) << "<?xml version=\"1.0\"?><TvrReport><broken";
    TScriptedResponder user;
    TInteractionScope scope(user);
    // The load's own error comes first, then the designer's.
    user.Answer(IDOK).Answer(IDOK);
    EXPECT_FALSE(Form->OpenReportFile(Path("bad.di3"), true));
    // Guards the call of back() below, which needs at least one recorded request.
    ASSERT_FALSE(user.Requests().empty());
    EXPECT_EQ(user.Requests().back().Text, "无法载入文件");
    // After the failure the designer stands on a usable report with one empty page, unmodified,
    // and the bad file has not entered the recent list.
    EXPECT_EQ(Tabs(), (std::vector<String>{"代码", "数据", "Page1"}));
    EXPECT_TRUE(Report->GetPage(1)->Children().empty());
    EXPECT_FALSE(Form->Modified());
    EXPECT_TRUE(RecentItems().empty());
}

TEST_F(DesignerFormTest, RecentFilesKeepEightNewestFirst) {
    std::vector<String> files;
    // Saving r0 to r8 makes nine names for eight places. The oldest, r0, drops out, which leaves
    // r8 in front and r1 at the end.
    for (int i = 0; i < 9; ++i) {
        files.push_back(Path("r" + std::to_string(i) + ".di3"));
        SaveAs(files.back());
    }
    const std::vector<String> items = RecentItems();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items.front(), files[8]);
    EXPECT_EQ(items.back(), files[1]);
    // Opening a file that is already listed moves it to the front and does not add it, so the
    // length stays at eight.
    ASSERT_TRUE(Form->OpenReportFile(files[3], true));
    EXPECT_EQ(RecentItems().front(), files[3]);
    EXPECT_EQ(RecentItems().size(), 8u);
    // Opening it once more, when it is already in front, must not list it twice.
    Form->OpenReportFile(files[3], true);
    const std::vector<String> again = RecentItems();
    EXPECT_EQ(std::count(again.begin(), again.end(), files[3]), 1);
    TvrDesigner component(nullptr);
    component.Restrictions.Include(drDontShowRecentFiles);
    // With the restriction set, the update clears the items already in the menu, and the name
    // passed in is not shown either.
    Form->UpdateRecentFiles(files[0]);
    EXPECT_TRUE(RecentItems().empty());
}

TEST_F(DesignerFormTest, UntitledSaveOffersTheExtensionThenShowsTheName) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    // The answer can be queued this early because inserting the object opens no dialog while
    // EditAfterInsert is off; the file dialog of the save is the first to ask.
    user.File(Path("first.di3"));
    InsertMemo(10, 10);
    // A report without a name turns Save into Save As, which is why a file dialog comes up and is
    // offered the extension without a dot.
    Form->SaveCmd->Execute();
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_EQ(user.Requests()[0].DefaultExt, "di3");
    EXPECT_EQ(Form->Caption(), "ZezuDerevu - first.di3");
    EXPECT_FALSE(Form->Modified());
    EXPECT_TRUE(FileExists(Path("first.di3")));
    // After a save Undo is enabled; it enables Save while Modified stays False.
    ASSERT_TRUE(Form->UndoCmd->Enabled());
    EXPECT_FALSE(Form->SaveCmd->Enabled());
    Form->Undo();
    EXPECT_TRUE(Form->SaveCmd->Enabled());
    EXPECT_FALSE(Form->Modified());
}

// The three mends.
TEST_F(DesignerFormTest, CancelOnOpenKeepsTheChangesAndTheirHistory) {
    // Provides a file that can be opened. It has to come before the insertion, since saving clears
    // the modified state the test depends on.
    SaveAs(Path("other.di3"));
    TvrMemoView* memo = InsertMemo(10, 10);
    // The count is taken after the insertion. A cancelled open must neither clear the undo history
    // nor add to it.
    const int undo = Form->UndoBuffer()->UndoCount();
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Answer(IDCANCEL);
    EXPECT_FALSE(Form->OpenReportFile(Path("other.di3"), true));
    EXPECT_TRUE(Form->Modified());
    EXPECT_EQ(Form->UndoBuffer()->UndoCount(), undo);
    // Compares pointers, not just names: the object has to be the very same one, not a copy
    // rebuilt from a stored state.
    EXPECT_EQ(Report->GetPage(1)->FindObject(memo->Name()), memo);
}

TEST_F(DesignerFormTest, YesWithACancelledSaveStopsNewAndOpen) {
    SaveAs(Path("other.di3"));
    // The save gave the report a name. Without clearing it, Yes would write to that file at once
    // and there would be no dialog to cancel.
    Report->LayoutFileName.clear();
    TvrMemoView* memo = InsertMemo(10, 10);
    TScriptedResponder user;
    TInteractionScope scope(user);
    // Yes goes to the question and Cancel to the file dialog after it. NewReport uses up both, so
    // the same pair is queued again for OpenReportFile.
    user.Answer(IDYES).Cancel();
    Form->NewReport();
    EXPECT_EQ(Report->GetPage(1)->FindObject(memo->Name()), memo);
    EXPECT_TRUE(Form->Modified());
    user.Answer(IDYES).Cancel();
    Form->OpenReportFile(Path("other.di3"), true);
    EXPECT_EQ(Report->GetPage(1)->FindObject(memo->Name()), memo);
    EXPECT_TRUE(Form->Modified());
}

// A run that fails shows why; whatever the run did to the layout is undone either way.
TEST_F(DesignerFormTest, PreviewRestoresTheLayoutAndShowsAFailure) {
    TvrMemoView* memo = InsertMemo(10, 10);
    // The object is looked up by name after each run, because the test does not rely on the
    // pointer outliving the restored layout.
    const String name = memo->Name();
    Report->OldStyleProgress = true;
    TScriptedResponder user;
    TInteractionScope scope(user);
    // Builds what happens while the preview form is up: the report's own object is moved from 10
    // to 300, as a script might do, and the run then ends normally or with an exception.
    auto run = [this, name](bool fail) {
        return [this, name, fail](TCustomForm*) -> int {
            Report->GetPage(1)->FindObject(name)->SetLeft(300);
            if (fail) throw Exception("the run failed");
            return mrOk;
        };
    };
    user.Form(run(false));
    Form->Preview();
    ASSERT_EQ(user.Pending(), 0);
    EXPECT_NEAR(Report->GetPage(1)->FindObject(name)->Left(), 10, 1e-6);
    // Drops the requests recorded in the first run, so the count of two below covers the second
    // run alone.
    user.Clear();
    // The form throws, and the answer after it is for the message box that shows the exception's
    // text. The object must be back at 10 here too.
    user.Form(run(true)).Answer(IDOK);
    Form->Preview();
    ASSERT_EQ(user.Requests().size(), 2u);
    EXPECT_EQ(user.Requests()[1].Text, "the run failed");
    EXPECT_NEAR(Report->GetPage(1)->FindObject(name)->Left(), 10, 1e-6);
    EXPECT_EQ(Form->Page(), Report->GetPage(1));
}

// A stretched title whose narrow text needs more than a page previews on two pages; preparing it
// used to recurse through the page breaks until the program ended.
TEST_F(DesignerFormTest, ATitleGoingOnOverTwoPagesPreviews) {
    // Eighty letters without a space in a text object only 8 pixels wide: the text has to be
    // broken into a great many short lines, and the title grows with it.
    String letters;
    while (letters.size() < 80)
        letters += "abcdefghij";
    {
        // The inner block closes the stream before the file is opened for reading. Binary mode
        // keeps the line ends as written.
        std::ofstream out(Path("title.di3"), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"
               "<TvrReport Version=\"4.9.32\" DotMatrixReport=\"False\" ScriptLanguage=\"PascalScript\">\n"
               "  <TvrReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
               "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n"
               "    <TvrReportTitle Name=\"ReportTitle1\" Left=\"0\" Top=\"0\" Width=\"718\" Height=\"20\" "
               "Stretched=\"True\">\n"
               "      <TvrMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"8\" Height=\"20\" "
               "StretchMode=\"smActualHeight\" Text=\""
            << letters << "\"/>\n    </TvrReportTitle>\n  </TvrReportPage>\n</TvrReport>\n";
    }
    ASSERT_TRUE(Form->OpenReportFile(Path("title.di3"), true));
    Report->OldStyleProgress = true;
    TScriptedResponder user;
    TInteractionScope scope(user);
    int pages = 0;
    user.Form([&](TCustomForm*) {
        // The pages are counted while the preview form is up, when the run has just prepared them.
        // The count starts at 0, so a form that never opened would fail the test.
        pages = Report->PreparedPages()->GetPageCount();
        return mrOk;
    });
    Form->Preview();
    // One request means that only the preview form came up and no error box.
    EXPECT_EQ(user.Requests().size(), 1u);
    EXPECT_EQ(pages, 2);
}

TEST_F(DesignerFormTest, CompileErrorShowsTheCodePageAtTheError) {
    // The second line lacks an expression, so the script does not compile. No responder is set up,
    // as the error is shown as a message at the code and not in a box.
    Form->CodeMemo->Lines().SetText("begin\n  x := ;\nend.");
    Form->Preview();
    // The code tab has no page, so a null Page() means that the window has changed over to it.
    EXPECT_EQ(Form->Page(), nullptr);
    EXPECT_TRUE(Form->CodePanel->Visible());
    EXPECT_EQ(Form->PageTabs->TabIndex(), 0);
    // The error is on line 2, where the caret stands.
    EXPECT_EQ(Form->CodeMemo->CaretPos().Y, 2);
    EXPECT_FALSE(Form->CodeMemo->MessageText().empty());
}

TEST_F(DesignerFormTest, DeletingAPageNeedsThreeAndTakesItsSubreport) {
    // The data page and one report page make two, and the last report page cannot be deleted.
    EXPECT_FALSE(Form->DeletePageCmd->Enabled());
    Form->ReloadPages(1);
    Form->ObjectsButtonClick(RowOf(TvrSubreport::StaticClassInfo()));
    Form->Workspace->Insertion.Left = 10;
    Form->Workspace->Insertion.Top = 10;
    // Inserting a subreport also creates the page it prints and changes to it. The report then has
    // three pages and the current one is GetPage(2), so the subreport itself has to be looked for
    // on GetPage(1).
    Form->ObjectInserted();
    ASSERT_EQ(Report->GetPagesCount(), 3);
    TvrSubreport* sub = nullptr;
    for (TvrComponent* o : Report->GetPage(1)->AllObjects())
        if (auto* s = dynamic_cast<TvrSubreport*>(o)) sub = s;
    ASSERT_TRUE(sub);
    EXPECT_EQ(Form->Page(), Report->GetPage(2));
    EXPECT_EQ(sub->Page(), Report->GetPage(2));
    EXPECT_EQ(Form->PageTabs->Tab(3), sub->Name());
    ASSERT_TRUE(Form->DeletePageCmd->Enabled());
    // Deletes the current page, the one the subreport prints, and the subreport along with it; sub
    // is therefore not used again, and page 1 is searched instead.
    Form->DeletePage();
    EXPECT_EQ(Report->GetPagesCount(), 2);
    for (TvrComponent* o : Report->GetPage(1)->AllObjects())
        EXPECT_EQ(dynamic_cast<TvrSubreport*>(o), nullptr);
}

TEST_F(DesignerFormTest, PaletteOffersWhatThePageTakes) {
    // Collects the registry rows of the visible buttons. Each palette button keeps its row in Tag,
    // which makes the list comparable with what RowOf gives.
    auto visibleRows = [this] {
        std::vector<int> rows;
        for (TToolButton* b : Form->PaletteButtons)
            if (b->Visible()) rows.push_back(b->Tag());
        return rows;
    };
    const std::vector<int> onReportPage = visibleRows();
    EXPECT_NE(std::find(onReportPage.begin(), onReportPage.end(), MemoRow()), onReportPage.end());
    EXPECT_TRUE(Form->ObjectBandB->Visible());
    const int picture = RowOf(TvrPictureView::StaticClassInfo());
    EXPECT_NE(std::find(onReportPage.begin(), onReportPage.end(), picture), onReportPage.end());
    // The data page offers what is flagged for it (the text object), not the picture.
    Form->ReloadPages(0);
    const std::vector<int> onDataPage = visibleRows();
    EXPECT_NE(std::find(onDataPage.begin(), onDataPage.end(), MemoRow()), onDataPage.end());
    EXPECT_EQ(std::find(onDataPage.begin(), onDataPage.end(), picture), onDataPage.end());
    EXPECT_FALSE(Form->ObjectBandB->Visible());
    // An index of -1 stands for the code page, where no object can be placed.
    Form->ReloadPages(-1);
    EXPECT_TRUE(visibleRows().empty());
}

TEST_F(DesignerFormTest, TextClickTakesTheSampleFormat) {
    // New text objects take their look from this sample, so the alignment set here must turn up in
    // the inserted object.
    Form->SampleFormat()->Sample()->SetHAlign(TvrHAlign::haCenter);
    TvrMemoView* memo = InsertMemo(20, 30);
    ASSERT_TRUE(memo);
    // The size after a plain click is 2.5 cm by 0.5 cm: 2.5 x 37.7953 = 94.48825 and 0.5 x 37.7953
    // = 18.89765.
    EXPECT_NEAR(memo->Width(), 94.48825, 1e-4);
    EXPECT_NEAR(memo->Height(), 18.89765, 1e-4);
    EXPECT_EQ(memo->HAlign(), TvrHAlign::haCenter);
    EXPECT_TRUE(Form->Modified());
    // One click inserts one object: the select tool is down again and the class to insert is
    // cleared. The line button behaves differently.
    EXPECT_TRUE(Form->SelectToolB->Down());
    EXPECT_EQ(Form->Workspace->Insertion.ObjectClass, nullptr);
}

// With the setting on, an inserted object or band opens in its editor at once; OK marks the change.
TEST_F(DesignerFormTest, EditAfterInsertOpensTheNewObjectsEditor) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    Form->EditAfterInsert = false;
    ASSERT_TRUE(InsertMemo(10, 10));
    // Row 6 of the band menu is the master data band.
    Form->InsertBand(6);
    EXPECT_TRUE(user.Requests().empty());

    Form->EditAfterInsert = true;
    std::vector<String> opened;
    // Queues one editor reply and notes the class of the form that opened, so the list gives both
    // the kind of editor and the order.
    const auto answer = [&](int result) {
        user.Form([&opened, result](TCustomForm* f) {
            opened.push_back(f->ClassName());
            return result;
        });
    };
    answer(mrCancel);
    TvrMemoView* memo = InsertMemo(10, 60);
    ASSERT_TRUE(memo);
    // Cancelling the editor does not take the insertion back: the object stays and is selected.
    EXPECT_EQ(Form->DesignerSelection, TvrObjectList{memo});
    answer(mrCancel);
    Form->InsertBand(6);
    EXPECT_EQ(opened, (std::vector<String>{"TvrMemoEditorForm", "TvrDataBandEditorForm"}));
    EXPECT_EQ(user.Pending(), 0);
}

// The docked data tree is what the page takes drags from: a variable dropped on it becomes a text
// object showing the variable.
TEST_F(DesignerFormTest, AVariableDraggedFromTheDataTreeLandsOnThePage) {
    Report->Variables()->Add()->Name = " Sums";
    Report->Variables()->AddVariable("Sums", "Total", 1);
    TvrDataTreeForm* tree = Form->DataTreeForm;
    // The tree was filled when the window opened, before the variable existed, so it has to be
    // refreshed.
    tree->UpdateItems();
    // The shown tab decides which tree the drag source stands for; tab 1 is the variables.
    tree->ShowTab(1);
    TvrDataTreeSource* source = Form->DataTree();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->TreeView(), tree->VariablesTree);
    TTreeNode* total = nullptr;
    for (int i = 0; i < tree->VariablesTree->Items()->Count(); ++i)
        if (tree->VariablesTree->Items()->Item(i)->Text() == "Total") total = tree->VariablesTree->Items()->Item(i);
    ASSERT_NE(total, nullptr);
    tree->VariablesTree->SetSelected(total);
    // The source offers the variable in angle brackets, while the text object created by the drop
    // holds it in square ones.
    ASSERT_EQ(source->InsertionText(), "<Total>");
    ASSERT_TRUE(dynamic_cast<TvrReportPage*>(Form->Page()));
    bool accept = false;
    // Accept starts as false, so a true can only come from the workspace. The drop follows once
    // the drag has been accepted.
    Form->Workspace->DragOver(tree->VariablesTree, 200, 200, dsDragEnter, accept);
    ASSERT_TRUE(accept);
    Form->Workspace->DragDrop(tree->VariablesTree, 200, 200);
    ASSERT_EQ(Form->DesignerSelection.size(), 1u);
    auto* memo = dynamic_cast<TvrMemoView*>(Form->DesignerSelection.front());
    ASSERT_NE(memo, nullptr);
    String text;
    // The layout text may end in a line break, which is why it is trimmed before the comparison.
    memo->GetLayoutText(text);
    EXPECT_EQ(Trim(text), "[Total]");
    EXPECT_TRUE(Form->Modified());
}

// Keys the inspector passes on: F11 hides and shows it; any other goes through the window's own
// keys (Ctrl+E shows the code page).
TEST_F(DesignerFormTest, KeysPassedOnByTheInspector) {
    TvrObjectInspector* insp = Form->ObjectInspector;
    ASSERT_TRUE(insp->Visible());
    ASSERT_TRUE(insp->OnKeyDown);
    for (bool shown : {false, true}) {
        // Set anew in each round, because the handler puts a used key to 0. The first F11 hides
        // the inspector, the second shows it again, and the command's check mark goes along.
        Word key = VK_F11;
        insp->OnKeyDown(insp, key, TShiftState());
        EXPECT_EQ(key, 0);
        EXPECT_EQ(insp->Visible(), shown);
        EXPECT_EQ(Form->InspectorTBCmd->Checked(), shown);
    }
    ASSERT_NE(Form->Page(), nullptr);
    Word key = 'E';
    insp->OnKeyDown(insp, key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Form->Page(), nullptr);
}

// Shift+Del cuts the selected objects, but not while the user types in the inspector's edit.
TEST_F(DesignerFormTest, ClipboardKeysLeaveTheInspectorsEditAlone) {
    TvrMemoView* memo = InsertMemo(40, 40);
    ASSERT_NE(memo, nullptr);
    TvrObjectInspector* insp = Form->ObjectInspector;
    insp->SelectRow(insp->RowOf("Name"));
    // The focus is the whole point here, so the test checks that the edit really has it before
    // sending the key.
    insp->Edit1->SetFocus();
    ASSERT_TRUE(Screen()->ActiveControl() == insp->Edit1) << "the inspector's edit took no focus";
    Word key = VK_DELETE;
    Form->KeyDown(key, TShiftState{ssShift});
    // The key comes back unchanged, which leaves it to the edit, and the object is still in the
    // report.
    EXPECT_EQ(key, VK_DELETE);
    EXPECT_EQ(Report->FindObject(memo->Name()), memo);
    Form->Workspace->SetFocus();
    // With the focus on the workspace the same key is used up and the object is cut from the page.
    key = VK_DELETE;
    Form->KeyDown(key, TShiftState{ssShift});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Report->GetPage(1)->Children().size(), 0u);
}

// On the data page the window hands the keys to the workspace wherever the focus is; on a report
// page the workspace takes only the keys it gets itself.
TEST_F(DesignerFormTest, OnTheDataPageTheWorkspaceTakesTheWindowsKeys) {
    auto* data = dynamic_cast<TvrDataPage*>(Report->GetPage(0));
    ASSERT_NE(data, nullptr);
    // Belongs to the data page it is created on. The Delete below removes it, so the pointer must
    // not be used after that.
    auto* set = new TvrUserDataSet(data);
    set->CreateUniqueName();
    set->SetBounds(100, 100, 28, 28);
    Form->ReloadPages(0);
    ASSERT_EQ(Form->Page(), data);
    Form->DesignerSelection = {set};
    // Assigning the selection tells nobody. This call makes the window take notice of it.
    Form->SelectionChanged(Form);
    // Ctrl with an arrow moves the object by one unit, here from 100 to 101, and leaves the other
    // coordinate alone.
    Word key = VK_RIGHT;
    Form->KeyDown(key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0);
    EXPECT_DOUBLE_EQ(set->Left(), 101);
    EXPECT_DOUBLE_EQ(set->Top(), 100);
    key = VK_DELETE;
    Form->KeyDown(key, TShiftState());
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(data->Children().empty());

    Form->ReloadPages(1);
    TvrMemoView* memo = InsertMemo(40, 40);
    ASSERT_NE(memo, nullptr);
    const Extended left = memo->Left();
    // The key goes to the window and not to the workspace, so on a report page it comes back
    // unused and the object stays where it was.
    key = VK_RIGHT;
    Form->KeyDown(key, TShiftState{ssCtrl});
    EXPECT_EQ(key, VK_RIGHT);
    EXPECT_DOUBLE_EQ(memo->Left(), left);
}

TEST_F(DesignerFormTest, OneClickOnTheLineButtonDrawsSeveralLines) {
    // Group 2 is the line's registration as a diagonal with an arrow at its end; the plain row of
    // the same class would not give these properties.
    Form->ObjectsButtonClick(RowOf(TvrLineView::StaticClassInfo(), 2));
    for (int i = 0; i < 3; ++i) {
        Form->Workspace->Insertion.Left = 10;
        Form->Workspace->Insertion.Top = 10 + 20 * i;
        Form->Workspace->Insertion.Width = 50;
        Form->Workspace->Insertion.Height = 10;
        Form->ObjectInserted();
        auto* line = dynamic_cast<TvrLineView*>(Form->DesignerSelection.front());
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->Diagonal && line->ArrowEnd && !line->ArrowStart);
        // The class to insert stays set after each line, so three insertions follow from a single
        // button click. A text object clears it after one.
        EXPECT_EQ(Form->Workspace->Insertion.ObjectClass, &TvrLineView::StaticClassInfo());
    }
}

TEST_F(DesignerFormTest, BandMenu) {
    Form->InsertBand(0);
    // The items' states are worked out when the menu pops up, so the handler is called before they
    // are read. Row 0, the report title, is already on the page and cannot be added twice; row 6
    // can.
    Form->BandsPopupPopup();
    EXPECT_FALSE(Form->BandsPopup->Items()->Items(0)->Enabled());
    EXPECT_TRUE(Form->BandsPopup->Items()->Items(6)->Enabled());
    Form->Workspace->FreeBands = true;
    Form->InsertBand(6);
    auto* data = dynamic_cast<TvrMasterData*>(Form->DesignerSelection.front());
    ASSERT_TRUE(data);
    const Extended y = Form->Workspace->GridY;
    TvrComponent* title = Report->GetPage(1)->Children().front();
    // With free bands the new one goes under the last: its bottom edge plus the band header and 4
    // pixels, rounded to the nearest grid line. With a grid of 4, a sum of 45 would give 11.25
    // grid steps, so 11, and a top of 44.
    const Extended expected =
        std::nearbyint((title->Top() + title->Height() + Form->Workspace->BandHeader + 4) / y) * y;
    EXPECT_NEAR(data->Top(), expected, 1e-6);
}

// A unit and the word the first status panel shows for it.
struct FormUnitsCase {
    TvrRulerUnits Units;
    const char* Panel;
};

// Runs the unit cases on a fresh window each.
class DesignerFormUnits : public DesignerFormTest, public ::testing::WithParamInterface<FormUnitsCase> {};

TEST_P(DesignerFormUnits, StatusPanelNamesTheUnits) {
    Form->SetUnits(GetParam().Units);
    EXPECT_EQ(Form->StatusBar->Panels(0)->Text(), GetParam().Panel);
    EXPECT_EQ(Form->TopRuler->Units(), GetParam().Units);
}

INSTANTIATE_TEST_SUITE_P(All, DesignerFormUnits,
                         ::testing::Values(FormUnitsCase{ruCM, "厘米"}, FormUnitsCase{ruInches, "英寸"},
                                           FormUnitsCase{ruPixels, "像素"}, FormUnitsCase{ruChars, "字符"}));

// The text typed into the scale box, the scale that comes of it (1 is 100%), and the text the box
// shows afterwards. Scale and text can differ.
struct FormScaleCase {
    const char* Typed;
    Extended Scale;
    const char* Shown;
};

class DesignerFormScale : public DesignerFormTest, public ::testing::WithParamInterface<FormScaleCase> {};

TEST_P(DesignerFormScale, TypedScale) {
    // Starts at neither 1 nor a limit, so a rejected entry that keeps the old scale can be told
    // from one that falls back to 100%.
    Form->SetScale(1.5);
    // Clears the list choice, so that the box is read as typed text.
    Form->ScaleCB->SetItemIndex(-1);
    Form->ScaleCB->SetText(GetParam().Typed);
    Form->ApplyScaleBox();
    EXPECT_NEAR(Form->Scale(), GetParam().Scale, 1e-9);
    EXPECT_NEAR(Form->Workspace->Scale, GetParam().Scale, 1e-9);
    EXPECT_EQ(Form->ScaleCB->Text(), GetParam().Shown);
}

// 2500 is held at the upper limit of 20 although the box keeps 2500%, and 0 gives a scale of 1 but
// shows 0%. A negative number is refused, so the scale stays at 1.5 and the box returns to 150%. A
// decimal comma is accepted and shown as a point.
INSTANTIATE_TEST_SUITE_P(Typed, DesignerFormScale,
                         ::testing::Values(FormScaleCase{"300", 3, "300%"}, FormScaleCase{"2500", 20, "2500%"},
                                           FormScaleCase{"0", 1, "0%"}, FormScaleCase{"-50", 1.5, "150%"},
                                           FormScaleCase{"75,5%", 0.755, "75.5%"}));

TEST_F(DesignerFormTest, ScaleTextThatIsNoNumberRaises) {
    Form->SetScale(1.5);
    Form->ScaleCB->SetText("abc");
    // The exception leaves ApplyScaleBox before a new scale is set, so the old one still holds.
    EXPECT_THROW(Form->ApplyScaleBox(), EConvertError);
    EXPECT_NEAR(Form->Scale(), 1.5, 1e-9);
}

TEST_F(DesignerFormTest, WholePageInAWideWindowFollowsTheHeight) {
    Form->SetBounds(0, 0, 1600, 700);
    // Item 7 is the whole-page entry. In a window this wide and low the height is the tighter
    // limit.
    Form->ScaleCB->SetItemIndex(7);
    Form->ApplyScaleBox();
    const Extended h = Form->ScrollBox->Height() - 20;
    // The A4 height is 297 x 96 / 25.4 = 1122.52, rounded to 1123 pixels, and the scale is rounded
    // to whole percents. A usable height of 600 would give 0.534, so 0.53.
    EXPECT_NEAR(Form->Scale(), std::nearbyint(h / std::nearbyint(297 * 96 / 25.4) * 100) / 100, 1e-9);
}

TEST_F(DesignerFormTest, CtrlWheelStopsAtItsLimits) {
    // Two wheel turns are sent towards each limit: the scale has to reach it and then stay there,
    // and the box has to show the limit itself.
    Form->SetScale(0.35);
    Form->WheelZoom(-1);
    Form->WheelZoom(-1);
    EXPECT_NEAR(Form->Scale(), 0.3, 1e-9);
    EXPECT_EQ(Form->ScaleCB->Text(), "30%");
    Form->SetScale(19.95);
    Form->WheelZoom(1);
    Form->WheelZoom(1);
    EXPECT_NEAR(Form->Scale(), 20, 1e-9);
    EXPECT_EQ(Form->ScaleCB->Text(), "2000%");
}

TEST_F(DesignerFormTest, UnitsPanelCyclesThreeUnits) {
    // A new window is in centimetres, so the third double-click closes the circle. Characters are
    // not part of it, though SetUnits accepts them.
    const TvrRulerUnits expected[] = {ruInches, ruPixels, ruCM};
    for (TvrRulerUnits u : expected) {
        Form->UnitsPanelDoubleClick();
        EXPECT_EQ(Form->Units(), u);
        EXPECT_EQ(Form->PageUnits, u);
    }
    // On the data page the double-click changes nothing.
    Form->ReloadPages(0);
    const TvrRulerUnits before = Form->Units();
    Form->UnitsPanelDoubleClick();
    EXPECT_EQ(Form->Units(), before);
}

TEST_F(DesignerFormTest, UndoAfterOneChangeRestoresTheOpenedState) {
    EXPECT_FALSE(Form->UndoCmd->Enabled());
    InsertMemo(10, 10);
    ASSERT_TRUE(Form->UndoCmd->Enabled());
    // The first undo needs the state from before the first change, so that state is kept from the
    // opening on even though the command is still disabled then.
    Form->Undo();
    EXPECT_TRUE(Report->GetPage(1)->Children().empty());
    // Undo does not clear the flag, even though the page is again as it was opened.
    EXPECT_TRUE(Form->Modified());
    EXPECT_TRUE(Form->RedoCmd->Enabled());
    Form->Redo();
    EXPECT_EQ(Report->GetPage(1)->Children().size(), 1u);
}

TEST_F(DesignerFormTest, SelectAllInABandTakesItsObjects) {
    Form->NewReport();
    TvrPage* page = Report->GetPage(1);
    auto* band = dynamic_cast<TvrBand*>(page->FindObject("PageFooter1"));
    // The footer already holds the page number text, so this is its second object. It is created
    // past the window's own insertion, hence the unique name and the rebuilt object lists.
    auto* other = new TvrMemoView(band);
    other->SetBounds(0, 0, 20, 10);
    other->CreateUniqueName();
    Form->RebuildObjectLists();
    // With an object inside a band selected, Select All takes the objects of that band. With the
    // page selected it takes the page's direct children, which are the bands.
    Form->DesignerSelection = {band->Children().front()};
    Form->SelectAll();
    EXPECT_EQ(Form->DesignerSelection.size(), 2u);
    Form->DesignerSelection = {Form->Page()};
    Form->SelectAll();
    EXPECT_EQ(Form->DesignerSelection.size(), page->Children().size());
}

TEST_F(DesignerFormTest, CopyAndPasteThroughTheKeys) {
    TvrMemoView* memo = InsertMemo(10, 10);
    // Ctrl+Ins copies, Shift+Del cuts and Shift+Ins pastes. The copy alone must already enable the
    // paste command.
    Word key = VK_INSERT;
    Form->KeyDown(key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(Form->PasteCmd->Enabled());
    key = VK_DELETE;
    Form->KeyDown(key, TShiftState{ssShift});
    EXPECT_EQ(Report->GetPage(1)->FindObject(memo->Name()), nullptr);
    key = VK_INSERT;
    Form->KeyDown(key, TShiftState{ssShift});
    EXPECT_EQ(Report->GetPage(1)->Children().size(), 1u);
}

TEST_F(DesignerFormTest, StatusPanelNamesTheSelectedObject) {
    TvrMemoView* memo = InsertMemo(10, 10);
    memo->Memo()->SetText(u"Hello");
    // The text was set directly on the object, so the panel is refreshed by hand.
    Form->SelectionChanged(Form);
    EXPECT_EQ(Form->StatusBar->Panels(2)->Text(), memo->Name() + ": Hello");
}

} // namespace

// The window hands its page workspace to the tool windows, and the designer's start-up has made
// the property editors' registrations (the event editor among them).
TEST_F(DesignerFormTest, ToolWindowsReachTheWorkspaceAndTheEditorsAreRegistered) {
    EXPECT_NE(Form->PageWorkspace(), nullptr);
    // A valid index, 0 or more, shows that the event editor has been registered.
    EXPECT_GE(PropertyEditorRegistry()->EventEditorIndex, 0);
}

namespace {
// The user types a value into an inspector row and presses Enter.
void TypeIntoRow(TvrObjectInspector* insp, int row, const String& text) {
    insp->SelectRow(row);
    insp->Edit1->SelectAll();
    SimulateTyping(insp->Edit1, text);
    SimulateKey(insp->Edit1, VK_RETURN);
}
} // namespace

// A page renamed in the inspector shows its new name on its tab at once.
TEST_F(DesignerFormTest, APageRenamedInTheInspectorRenamesItsTab) {
    // Brings the current selection, here the page itself, into the inspector, so that its Name row
    // can be found.
    Form->ShowSelectionInToolWindows(Form);
    ASSERT_EQ(Form->DesignerSelection.front(), Form->Page());
    TvrObjectInspector* insp = Form->ObjectInspector;
    const int row = insp->RowOf("Name");
    ASSERT_GE(row, 0);
    TypeIntoRow(insp, row, "Summary");
    EXPECT_EQ(Report->GetPage(1)->Name(), "Summary");
    EXPECT_EQ(Tabs(), (std::vector<String>{"代码", "数据", "Summary"}));
    EXPECT_EQ(Form->PageTabs->TabIndex(), 2);
    EXPECT_EQ(Form->Page(), Report->GetPage(1));
    EXPECT_TRUE(Form->Modified());
    // An object's rename leaves the tabs alone.
    TvrMemoView* memo = InsertMemo(10, 10);
    Form->DesignerSelection = {memo};
    Form->ShowSelectionInToolWindows(Form);
    // The row is looked up again because the inspector now lists the properties of a text object
    // and not of a page.
    TypeIntoRow(insp, insp->RowOf("Name"), "Total");
    EXPECT_EQ(memo->Name(), "Total");
    EXPECT_EQ(Tabs(), (std::vector<String>{"代码", "数据", "Summary"}));
    EXPECT_EQ(Form->DesignerSelection.front(), memo);
}

// The designer of a prepared page: its tab stays, the commands that would add, delete, preview or
// replace pages are off, and undo and redo work on the page; closing it brings back the
// designer component that was there.
TEST_F(DesignerFormTest, ThePreviewDesignerKeepsItsTabAndUndoesThePage) {
    delete Form;
    TvrDesigner component(nullptr);
    // Set on the component that is in force beforehand, to be told apart from the one the preview
    // designer puts in its place.
    component.Restrictions.Include(drDontEditReportData);
    Form = new TvrDesignerForm(nullptr, Report.get(), true);
    Form->Show();
    Form->EditAfterInsert = false;
    // While it is open, the preview designer works under a component of its own with its own
    // restrictions; saving is among the things it still allows.
    ASSERT_NE(DesignerComponent, &component);
    for (TvrDesignerRestriction r : {drDontDeletePage, drDontCreatePage, drDontCreateReport, drDontLoadReport,
                                     drDontPreviewReport, drDontEditVariables, drDontChangeReportOptions,
                                     drDontEditReportData})
        EXPECT_FALSE(IsAllowed(r)) << static_cast<int>(r);
    EXPECT_TRUE(IsAllowed(drDontSaveReport));
    for (TAction* a : {Form->NewReportCmd, Form->NewPageCmd, Form->NewDialogCmd, Form->OpenCmd, Form->PreviewCmd,
                       Form->DeletePageCmd})
        EXPECT_FALSE(a->Enabled()) << a->Name();
    EXPECT_FALSE(Form->ObjectBandB->Enabled());
    EXPECT_EQ(Form->PageTabs->TabIndex(), 2);
    // A false result means that the change of tab was refused. Unlike with a restricted tab in the
    // ordinary designer, the choice does not move on.
    EXPECT_FALSE(Form->PageTabs->SelectTabByUser(0));
    EXPECT_FALSE(Form->PageTabs->SelectTabByUser(1));
    EXPECT_EQ(Form->PageTabs->TabIndex(), 2);
    EXPECT_EQ(Form->Page(), Report->GetPage(1));

    InsertMemo(10, 10);
    TvrMemoView* second = InsertMemo(10, 40);
    // Copied before Undo removes the object, since the pointer cannot be relied on afterwards.
    const String secondName = second->Name();
    ASSERT_EQ(Report->GetPage(1)->Children().size(), 2u);
    ASSERT_TRUE(Form->UndoCmd->Enabled());
    Form->Undo();
    // Undo brings back the state with one object and must neither lose the page nor leave its tab.
    ASSERT_EQ(Report->GetPagesCount(), 2);
    EXPECT_EQ(Report->GetPage(1)->Children().size(), 1u);
    EXPECT_EQ(Report->GetPage(1)->FindObject(secondName), nullptr);
    EXPECT_EQ(Form->Page(), Report->GetPage(1));
    EXPECT_EQ(Form->PageTabs->TabIndex(), 2);
    Form->Redo();
    EXPECT_EQ(Report->GetPage(1)->Children().size(), 2u);
    EXPECT_NE(Report->GetPage(1)->FindObject(secondName), nullptr);
    // Closing hands the place back to the earlier component, which must still exist at this point.
    // Form is cleared because TearDown would otherwise delete it again.
    delete Form;
    Form = nullptr;
    EXPECT_EQ(DesignerComponent, &component);
}

// The edit commands' shortcuts reach the commands through the window.
TEST_F(DesignerFormTest, CtrlXCAndVCutCopyAndPaste) {
    TvrMemoView* memo = InsertMemo(10, 10);
    const String name = memo->Name();
    const TShiftState ctrl{ssCtrl};
    // IsShortCut gives true when a command has taken the key. Copying leaves the object in place;
    // after the cut, two pastes bring the page to one object and then to two.
    EXPECT_TRUE(Form->IsShortCut(ShortCut('C', ctrl)));
    EXPECT_NE(Report->GetPage(1)->FindObject(name), nullptr);
    EXPECT_TRUE(Form->PasteCmd->Enabled());
    EXPECT_TRUE(Form->IsShortCut(ShortCut('X', ctrl)));
    EXPECT_EQ(Report->GetPage(1)->FindObject(name), nullptr);
    EXPECT_TRUE(Form->IsShortCut(ShortCut('V', ctrl)));
    EXPECT_EQ(Report->GetPage(1)->Children().size(), 1u);
    EXPECT_TRUE(Form->IsShortCut(ShortCut('V', ctrl)));
    EXPECT_EQ(Report->GetPage(1)->Children().size(), 2u);
}

// Panel 2 names a bound view's data set and field.
TEST_F(DesignerFormTest, StatusPanelShowsTheFieldOfABoundView) {
    TComponent module(nullptr);
    // Owned by module and only listed in the report, so it ends with the test and not with the
    // report.
    auto* ds = new TvrUserDataSet(&module);
    ds->SetName("vrDM");
    Report->Datasets()->Add(ds);
    TvrMemoView* memo = InsertMemo(10, 10);
    memo->SetName("Memo1");
    memo->SetDataSet(ds);
    memo->DataField = "F_name";
    Form->DesignerSelection = {memo};
    Form->SelectionChanged(Form);
    EXPECT_EQ(Form->StatusBar->Panels(2)->Text(), "Memo1: vrDM.\"F_name\"");
    // With more than one object selected the panel is empty, even if one of them is bound.
    Form->DesignerSelection = {memo, Form->Page()};
    Form->SelectionChanged(Form);
    EXPECT_EQ(Form->StatusBar->Panels(2)->Text(), "");
    Form->DesignerSelection = {Form->Page()};
    Form->SelectionChanged(Form);
    // Module and its data set are destroyed at the end of the test, before TearDown frees the
    // window and the report. The links to the data set are therefore cut first.
    memo->SetDataSet(nullptr);
    Report->Datasets()->Clear();
}

// A run the user stopped says nothing; the layout is back all the same.
TEST_F(DesignerFormTest, APreviewTheUserStoppedShowsNoBox) {
    TvrMemoView* memo = InsertMemo(10, 10);
    const String name = memo->Name();
    Report->OldStyleProgress = true;
    TScriptedResponder user;
    TInteractionScope scope(user);
    // The return type is written out because the body ends in a throw and has no return to deduce
    // it from.
    user.Form([this, name](TCustomForm*) -> int {
        Report->GetPage(1)->FindObject(name)->SetLeft(300);
        throw EAbort("stopped");
    });
    Form->Preview();
    // The single request is the preview form itself: EAbort brings up no message box, unlike the
    // ordinary exception in the failure test.
    EXPECT_EQ(user.Requests().size(), 1u);
    EXPECT_NEAR(Report->GetPage(1)->FindObject(name)->Left(), 10, 1e-6);
}

// The floating tool windows go above the other windows and down again without being activated;
// the docked ones are no windows of their own. Minimised while modal, the designer takes the
// application with it.
TEST_F(DesignerFormTest, FloatingToolWindowsGoAboveAndDown) {
    EXPECT_TRUE(MinimizesApplication(Form));
    // Undocks the inspector into a window of its own. The data tree stays docked and serves as the
    // counterexample in the checks below.
    ASSERT_TRUE(Form->ObjectInspector->ManualFloat(Rect(700, 100, 900, 500)));
    ASSERT_EQ(Form->ObjectInspector->HostDockSite(), nullptr);
    ASSERT_NE(Form->DataTreeForm->HostDockSite(), nullptr);
    const TRect bounds = Form->ObjectInspector->BoundsRect();
    for (bool above : {false, true}) {
        Form->SetToolWindowsTopmost(above);
        EXPECT_EQ(KeptAbove(Form->ObjectInspector), above);
        EXPECT_FALSE(KeptAbove(Form->DataTreeForm));
        EXPECT_TRUE(Form->ObjectInspector->Visible());
        // Going above and down again must neither move nor resize the window.
        EXPECT_EQ(Form->ObjectInspector->BoundsRect(), bounds);
    }
    // They follow the application in and out of use.
    for (bool active : {false, true}) {
        Form->ApplicationActiveChanged(active);
        EXPECT_EQ(KeptAbove(Form->ObjectInspector), active);
    }
}

// A window the report opened without waiting goes when closed, so that the report opens one
// again (it used to stay hidden and refuse every later opening).
TEST_F(DesignerFormTest, AWindowTheReportOpenedGoesWhenClosed) {
    delete Form;
    Form = nullptr;
    // The second round is the one that matters: it can only open a window if the first has really
    // let go of the report.
    for (int round = 0; round < 2; ++round) {
        Report->DesignReport(false, false);
        TvrCustomDesigner* window = Report->DesignerWindow();
        ASSERT_NE(window, nullptr) << round;
        EXPECT_TRUE(window->Visible());
        window->Close();
        // The closed window is freed through a posted message, so the report forgets it only after
        // the queue has been worked off.
        Application()->ProcessMessages();
        EXPECT_EQ(Report->DesignerWindow(), nullptr) << round;
    }
    // A window made by its owner stays the owner's: closing hides it.
    Open();
    // This window was made with the fixture's Open, so it is hidden but still exists after the
    // messages, and TearDown can delete it.
    Form->Close();
    Application()->ProcessMessages();
    EXPECT_FALSE(Form->Visible());
}

// While the report shows its preview window the tool windows do not stay above it.
TEST_F(DesignerFormTest, ToolWindowsStayBelowAShownPreview) {
    ASSERT_TRUE(Form->ObjectInspector->ManualFloat(Rect(700, 100, 900, 500)));
    Report->OldStyleProgress = true;
    // Starts as true, so the check below also fails if the preview form never opens and the value
    // is never set.
    bool aboveDuringPreview = true;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm*) {
        // Being activated normally raises the floating windows. The call is made while the preview
        // is up, when it must not do so.
        Form->ApplicationActiveChanged(true);
        aboveDuringPreview = KeptAbove(Form->ObjectInspector);
        return mrCancel;
    });
    Form->Preview();
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_FALSE(aboveDuringPreview);
    // Once the preview is gone, the same call raises the inspector again.
    Form->ApplicationActiveChanged(true);
    EXPECT_TRUE(KeptAbove(Form->ObjectInspector));
}
