// The designer window's settings and layout: the first start's arrangement, every key through an
// ini file and through the registry, what makes it fall back to the built-in layout, what it never
// writes, the View menu's tool bar and tool window commands, docking rules and the language items.
#include "../../TempDir.h"

#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditCommon.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrSynMemo.h"
#include "report/designer/vrWatch.h"
#include "report/designer/vrrcDesign.h"

#include "gui/DeferredCall.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"
#include "report/vrClassBase.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/Registry.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

namespace {

// Used as a report's IniFile, this key path stands where a file name would and sends the settings
// to the registry.
const char* const RegistryStore = "\\Software\\Vure Vuviror";

class DesignerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vrDesignerStartUp();
        // Set before any window opens, so that registry access in these tests goes to a file in
        // the temporary folder.
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        Report = std::make_unique<TvrReport>(nullptr);
        // These settings are shared by the whole process, so they are put back to their defaults
        // both before and after each test.
        vrMemoEditorSettings() = TvrMemoEditorSettings();
    }
    void TearDown() override {
        // The window was given a raw pointer to the report, so it has to go before the report
        // does.
        delete Form;
        Form = nullptr;
        Report.reset();
        TRegistry::SetStorageFile("");
        vrMemoEditorSettings() = TvrMemoEditorSettings();
    }
    // Replaces any window still open. Settings put into the store or into Report->IniFile must be
    // there before this call, since the new window takes them up as it opens.
    void Open(bool previewDesigner = false) {
        delete Form;
        Form = new TvrDesignerForm(nullptr, Report.get(), previewDesigner);
        Form->Show();
    }
    // Closes the window as the user does (which saves the settings) and frees it.
    void CloseAndFree() {
        Form->Close();
        delete Form;
        Form = nullptr;
    }
    // The settings folder does not exist at first. Tests that store a file beforehand create it
    // themselves; the others leave that to the designer when it saves.
    String IniPath() const { return Dir.File("settings/designer.ini"); }
    std::vector<TControl*> Docked(TvrDockSite* site) const {
        std::vector<TControl*> controls;
        for (TControl* c : site->DockManager()->Controls())
            controls.push_back(c);
        return controls;
    }

    TempDir Dir;
    std::unique_ptr<TvrReport> Report;
    TvrDesignerForm* Form = nullptr;
};

TEST_F(DesignerSettingsTest, FirstStartUsesTheBuiltInArrangement) {
    // Nothing has been stored yet in the fresh temporary folder, which is what makes this a first
    // start.
    Open();
    using V = std::vector<TControl*>;
    EXPECT_EQ(Docked(Form->LeftDockSite2), (V{Form->ReportTreeForm, Form->ObjectInspector}));
    EXPECT_EQ(Docked(Form->RightDockSite), (V{Form->DataTreeForm}));
    EXPECT_EQ(Form->WatchForm->HostDockSite(), Form->CodeDockSite);
    EXPECT_TRUE(Docked(Form->LeftDockSite1).empty());
    EXPECT_EQ(Form->LeftDockSite2->Width(), 160);
    for (TToolBar* bar : Form->LayoutToolBars()) {
        SCOPED_TRACE(bar->Name());
        EXPECT_EQ(bar->HostDockSite(), Form->DockTop);
        // Compares visibility with membership in the set of three, so a missing bar and an extra
        // visible one both fail.
        EXPECT_EQ(bar->Visible(), bar == Form->StandardTB || bar == Form->TextTB || bar == Form->FrameTB);
    }
    // The formatting bars share the second row.
    EXPECT_EQ(Form->TextTB->Top(), Form->FrameTB->Top());
    EXPECT_GT(Form->TextTB->Top(), Form->StandardTB->Top());
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_TRUE(Form->EditAfterInsert);
    EXPECT_EQ(Form->Scale(), 1);
    EXPECT_EQ(Form->ObjectInspector->NameColumnWidth(), 75);
    EXPECT_EQ(Form->CodeMemo->Font()->Name(), "Courier New");
}

// Every key written and read back, through an ini file and through the registry.
class DesignerSettingsStore : public DesignerSettingsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DesignerSettingsTest::SetUp();
        // Runs after the base SetUp because the report is created there. The parameter true
        // selects the registry, false the ini file.
        Report->IniFile = GetParam() ? String(RegistryStore) : IniPath();
    }
};

TEST_P(DesignerSettingsStore, EveryKeyComesBack) {
    Open();
    // The values differ from the built-in ones, for example scale 1.5 against 1 and name column 60
    // against 75, so a key that was not stored or not read shows up as its default.
    Form->SetScale(1.5);
    Form->SetShowGrid(false);
    Form->SetGridAlign(false);
    Form->SetShowRulers(false);
    Form->SetShowGuides(false);
    Form->GridSize1 = 0.25;
    Form->GridSize2 = 0.125;
    Form->GridSize3 = 8;
    Form->GridSize4 = 6;
    Form->PageUnits = ruInches;
    Form->CodeMemo->Font()->SetName("DejaVu Sans Mono");
    Form->CodeMemo->Font()->SetSize(13);
    vrMemoEditorSettings() = {false, "DejaVu Serif", 14};
    Form->SetWorkspaceColor(0x00C0FFEE);
    Form->SetToolsColor(0x00EEDDCC);
    Form->Workspace->GridLCD = true;
    Form->EditAfterInsert = false;
    Form->RecentFiles()->Clear();
    // A plain name, one with a space and a comma, and one outside ASCII: the list is stored as a
    // single value, so separators inside a name must survive.
    for (const char* file : {"/tmp/a.di3", "/tmp/my reports/b,c.di3", "/tmp/报表.di3"})
        Form->RecentFiles()->Add(file);
    Form->Workspace->FreeBands = true;
    Form->Workspace->BandsGap = 9;
    Form->Workspace->SetShowBandCaptions(false);
    Form->DropFields = false;
    Form->ShowStartup = false;
    // Three lines, the last with quotes and a comma of its own, to show that each watch comes back
    // as one entry with its characters intact.
    Form->WatchForm->SetWatchText("Report.Name\n<Page#> + 1\n\"a, b\"\n");
    Form->ObjectInspector->SetHintPanelHeight(80);
    Form->ObjectInspector->SetNameColumnWidth(60);
    CloseAndFree();
    // Without this reset the values set above would still be in memory, and the checks would pass
    // even if nothing had been stored.
    vrMemoEditorSettings() = TvrMemoEditorSettings();

    Open();
    EXPECT_DOUBLE_EQ(Form->Scale(), 1.5);
    EXPECT_FALSE(Form->ShowGrid());
    EXPECT_FALSE(Form->ShowGridB->Down());
    EXPECT_FALSE(Form->GridAlign());
    // Several settings are checked twice, on the window and on the control they drive: here the
    // workspace, elsewhere the grid button, the top ruler and the report tree.
    EXPECT_FALSE(Form->Workspace->GridAlign);
    EXPECT_FALSE(Form->ShowRulers());
    EXPECT_FALSE(Form->TopRuler->Visible());
    EXPECT_FALSE(Form->ShowGuides());
    EXPECT_DOUBLE_EQ(Form->GridSize1, 0.25);
    EXPECT_DOUBLE_EQ(Form->GridSize2, 0.125);
    EXPECT_DOUBLE_EQ(Form->GridSize3, 8);
    EXPECT_DOUBLE_EQ(Form->GridSize4, 6);
    EXPECT_EQ(Form->PageUnits, ruInches);
    EXPECT_EQ(Form->Units(), ruInches);
    // With inches as the page units the step comes from GridSize2: 0.125 inch at 96 pixels per
    // inch is 12 pixels.
    EXPECT_DOUBLE_EQ(Form->Workspace->GridX, 0.125 * 96);
    EXPECT_EQ(Form->CodeMemo->Font()->Name(), "DejaVu Sans Mono");
    EXPECT_EQ(Form->CodeMemo->Font()->Size(), 13);
    EXPECT_FALSE(vrMemoEditorSettings().UseObjectFont);
    EXPECT_EQ(vrMemoEditorSettings().MemoFontName, "DejaVu Serif");
    EXPECT_EQ(vrMemoEditorSettings().MemoFontSize, 14);
    EXPECT_EQ(Form->WorkspaceColor(), static_cast<TColor>(0x00C0FFEE));
    EXPECT_EQ(Form->ToolsColor(), static_cast<TColor>(0x00EEDDCC));
    EXPECT_EQ(Form->Workspace->Color(), static_cast<TColor>(0x00C0FFEE));
    EXPECT_EQ(Form->ReportTreeForm->Tree->Color(), static_cast<TColor>(0x00EEDDCC));
    EXPECT_TRUE(Form->Workspace->GridLCD);
    EXPECT_FALSE(Form->EditAfterInsert);
    // CommaText quotes just the name that holds a space and a comma; the other two stand bare.
    EXPECT_EQ(Form->RecentFiles()->CommaText(), "/tmp/a.di3,\"/tmp/my reports/b,c.di3\",/tmp/报表.di3");
    EXPECT_TRUE(Form->Workspace->FreeBands);
    EXPECT_EQ(Form->Workspace->BandsGap, 9);
    EXPECT_FALSE(Form->Workspace->ShowBandCaptions);
    EXPECT_FALSE(Form->DropFields);
    EXPECT_FALSE(Form->ShowStartup);
    ASSERT_EQ(Form->WatchForm->Watches().Count(), 3);
    EXPECT_EQ(Form->WatchForm->Watches()[1], "<Page#> + 1");
    EXPECT_EQ(Form->WatchForm->Watches()[2], "\"a, b\"");
    EXPECT_EQ(Form->ObjectInspector->HintPanelHeight(), 80);
    EXPECT_EQ(Form->ObjectInspector->NameColumnWidth(), 60);
}

// Saved, restored and saved again: the same settings, byte for byte.
TEST_P(DesignerSettingsStore, SaveRestoreSaveGivesTheSameSettings) {
    // For the registry the whole backing file is compared, so a change to any value kept there
    // would be noticed, not only to the designer's own keys.
    const String store = GetParam() ? TRegistry::StorageFile() : IniPath();
    Open();
    Form->SetScale(0.75);
    Form->RecentFiles()->Add("/tmp/one two.di3");
    Form->WatchForm->SetWatchText("Report.Name\n");
    // The alignment bar is hidden by default, so the tool bar layout being saved also differs from
    // the built-in one.
    Form->AlignTB->SetVisible(true);
    CloseAndFree();
    const std::string first = TempDir::ReadAll(store);
    ASSERT_FALSE(first.empty());
    // The second session changes nothing itself. A difference afterwards would mean that a value
    // was lost, rounded or rearranged while being restored or rewritten.
    Open();
    CloseAndFree();
    EXPECT_EQ(TempDir::ReadAll(store), first);
}

// Bool supplies false and true, and the function below turns them into the readable test suffixes
// IniFile and Registry.
INSTANTIATE_TEST_SUITE_P(IniFileAndRegistry, DesignerSettingsStore, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Registry") : std::string("IniFile");
                         });

TEST_F(DesignerSettingsTest, RecentFilesAreQuotedInAnIniFile) {
    Report->IniFile = IniPath();
    Open();
    Form->RecentFiles()->Clear();
    Form->RecentFiles()->Add("/tmp/a.di3");
    Form->RecentFiles()->Add("/tmp/b c.di3");
    CloseAndFree();
    // The list is first written as comma text, which quotes the name with the space, and then the
    // whole value is put in quotes again. That is why the line ends with two quotes.
    EXPECT_NE(TempDir::ReadAll(IniPath()).find("RecentFiles=\"/tmp/a.di3,\"/tmp/b c.di3\"\"\r\n"), std::string::npos);
}

// A stored workspace colour 0 means the built-in layout, and nothing is written while it stays 0.
TEST_F(DesignerSettingsTest, WorkspaceColorZeroTakesTheBuiltInLayoutAndWritesNothing) {
    Report->IniFile = IniPath();
    ForceDirectories(ExtractFilePath(IniPath()));
    // Scale and EditAfterInsert are valid here and differ from the defaults. Reading them in spite
    // of the zero colour would give 1.5 and false below.
    const std::string stored = "[Form4.TvrDesignerForm]\nScale=1.5\nWorkspaceColor=0\nEditAfterInsert=0\n";
    TempDir::WriteAll(IniPath(), stored);
    Open();
    EXPECT_EQ(Form->Scale(), 1);
    EXPECT_TRUE(Form->EditAfterInsert);
    EXPECT_EQ(Form->ObjectInspector->HostDockSite(), Form->LeftDockSite2);
    // Saving is skipped while the current colour is 0, so the colour is set to 0 before closing,
    // whatever the built-in layout made it.
    Form->SetWorkspaceColor(0);
    CloseAndFree();
    EXPECT_EQ(TempDir::ReadAll(IniPath()), stored);
}

// The extra tools' bar stays hidden while it has no buttons, whatever was stored.
TEST_F(DesignerSettingsTest, AnEmptyExtraToolsBarStaysHidden) {
    Report->IniFile = IniPath();
    ForceDirectories(ExtractFilePath(IniPath()));
    // The Scale entry gives the designer a usable section, so that the bars' own sections are
    // read. AlignTB is the counterexample: its stored visibility is honoured while that of the
    // empty bar is not.
    TempDir::WriteAll(IniPath(), "[Form4.TvrDesignerForm]\nScale=1\n[ToolBar4.ExtraToolsTB]\nVisible=1\n"
                                 "[ToolBar4.AlignTB]\nVisible=1\n");
    Open();
    EXPECT_FALSE(Form->ExtraToolsTB->Visible());
    EXPECT_FALSE(Form->ToolsMI->Visible());
    EXPECT_TRUE(Form->AlignTB->Visible());
}

TEST_F(DesignerSettingsTest, AStoredGridStepOfZeroGivesTheDefault) {
    Report->IniFile = IniPath();
    ForceDirectories(ExtractFilePath(IniPath()));
    // A step of 0 would leave no grid, so each of the four is replaced by its own default: 0.1 for
    // the first two, 4 for the others. The file is otherwise accepted.
    TempDir::WriteAll(IniPath(), "[Form4.TvrDesignerForm]\nScale=1\nGrid1=0\nGrid2=0\nGrid3=0\nGrid4=0\n");
    Open();
    EXPECT_DOUBLE_EQ(Form->GridSize1, 0.1);
    EXPECT_DOUBLE_EQ(Form->GridSize2, 0.1);
    EXPECT_DOUBLE_EQ(Form->GridSize3, 4);
    EXPECT_DOUBLE_EQ(Form->GridSize4, 4);
    // In centimetres the step is GridSize1: 0.1 cm at 37.7953 pixels per cm is about 3.78 pixels.
    EXPECT_DOUBLE_EQ(Form->Workspace->GridX, 0.1 * 37.7953);
}

// Closed on the data page (measured in pixels), the designer writes and goes back to the units of
// report pages.
TEST_F(DesignerSettingsTest, ClosingMakesThePageUnitsCurrent) {
    Report->IniFile = IniPath();
    Open();
    // A double click on the units panel moves on from centimetres, the initial units, to inches.
    Form->UnitsPanelDoubleClick();
    ASSERT_EQ(Form->PageUnits, ruInches);
    // Page 0 is the data page. It is shown in pixels while PageUnits keeps the inches, so Units
    // and PageUnits now differ.
    Form->ReloadPages(0);
    ASSERT_TRUE(dynamic_cast<TvrDataPage*>(Form->Page()));
    ASSERT_EQ(Form->Units(), ruPixels);
    // Closed but not yet freed, because the next line still has to ask the window for its units.
    Form->Close();
    EXPECT_EQ(Form->Units(), ruInches);
    delete Form;
    Form = nullptr;
    TIniFile ini(IniPath());
    // The fallback of -1 is no valid unit, so a missing key cannot pass for the expected value.
    EXPECT_EQ(ini.ReadInteger("Form4.TvrDesignerForm", "Units", -1), static_cast<Integer>(ruInches));
}

// Stored settings that cannot be used: the designer comes up in the built-in layout.
struct DamagedCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* Name;
    // The complete ini file as text, written to disk unchanged before the window opens.
    const char* Stored;
};

class DesignerDamagedSettings : public DesignerSettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DesignerDamagedSettings, FallBackToTheBuiltInLayout) {
    Report->IniFile = IniPath();
    ForceDirectories(ExtractFilePath(IniPath()));
    TempDir::WriteAll(IniPath(), GetParam().Stored);
    Open();
    // One bad value discards the rest as well: in the units cases the file has a valid Scale of 2,
    // yet the window must come up at 1.
    EXPECT_EQ(Form->Scale(), 1);
    EXPECT_TRUE(Form->EditAfterInsert);
    EXPECT_EQ(Form->Units(), ruCM);
    EXPECT_EQ(Form->ReportTreeForm->HostDockSite(), Form->LeftDockSite2);
    EXPECT_EQ(Form->DataTreeForm->HostDockSite(), Form->RightDockSite);
    EXPECT_TRUE(Form->StandardTB->Visible());
}

// The cases are a scale that is not a number, a units value beyond the range, the units value for
// characters, which is refused here too, and a file without the designer's section. The first
// three also store EditAfterInsert=0, so a partly applied file is caught by the check on that
// flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignerDamagedSettings,
    ::testing::Values(
        DamagedCase{"ScaleNoNumber", "[Form4.TvrDesignerForm]\nScale=abc\nEditAfterInsert=0\n"},
        DamagedCase{"UnitsOutOfRange", "[Form4.TvrDesignerForm]\nScale=2\nUnits=7\nEditAfterInsert=0\n"},
        DamagedCase{"UnitsCharacters", "[Form4.TvrDesignerForm]\nScale=2\nUnits=3\nEditAfterInsert=0\n"},
        DamagedCase{"NoDesignerSection", "[Form4.TvrObjectInspector]\nWidth=10\n"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.Name); });

// A damaged dock layout leaves the windows where they are instead of losing them.
TEST_F(DesignerSettingsTest, ADamagedDockLayoutKeepsTheWindowsDocked) {
    Report->IniFile = IniPath();
    ForceDirectories(ExtractFilePath(IniPath()));
    // Two kinds of damage: valid hex digits that make no usable layout, and text that is not hex
    // at all. The designer's own section is fine, so this does not go through the general
    // fallback.
    TempDir::WriteAll(IniPath(), "[Form4.TvrDesignerForm]\nScale=1\n[Dock4.LeftDockSite2]\nData=4F444B31FFFF\n"
                                 "[Dock4.RightDockSite]\nData=not hex\n");
    Open();
    EXPECT_EQ(Form->ObjectInspector->HostDockSite(), Form->LeftDockSite2);
    EXPECT_EQ(Form->ReportTreeForm->HostDockSite(), Form->LeftDockSite2);
    EXPECT_EQ(Form->DataTreeForm->HostDockSite(), Form->RightDockSite);
}

TEST_F(DesignerSettingsTest, APreviewDesignerWritesNothing) {
    Report->IniFile = IniPath();
    // The argument opens the window as a preview designer. Closing it would otherwise save the
    // settings and create the file.
    Open(true);
    CloseAndFree();
    EXPECT_FALSE(FileExists(IniPath()));
    Report->IniFile = RegistryStore;
    Open(true);
    CloseAndFree();
    // Other parts of the designer may keep their own values there (recent fonts), not these.
    const std::string registry = TempDir::ReadAll(TRegistry::StorageFile());
    // These are the prefixes of the sections for windows, tool bars and dock sites. None may turn
    // up in the registry file.
    for (const char* section : {"Form4.", "ToolBar4.", "Dock4."})
        EXPECT_EQ(registry.find(section), std::string::npos) << section;
}

TEST_F(DesignerSettingsTest, AnIniFileInAFolderThatCannotBeMadeIsNotWritten) {
    // A plain file takes the place of the folder's parent, so creating the folder below it must
    // fail. The test then also shows that closing survives this failure.
    TempDir::WriteAll(Dir.File("plain"), "x");
    Report->IniFile = Dir.File("plain/sub/designer.ini");
    Open();
    CloseAndFree();
    EXPECT_FALSE(FileExists(Report->IniFile));
}

// Tool bars and tool windows moved by the user come back where they were left.
TEST_F(DesignerSettingsTest, MovedAndFloatingWindowsAndAFloatingBarComeBack) {
    // No ini file is set in this test, so both windows use the report's default store, and what
    // the first one saves is what the second one reads.
    Open();
    ASSERT_TRUE(Form->DataTreeForm->ManualDock(Form->LeftDockSite1));
    ASSERT_TRUE(Form->ObjectInspector->ManualDock(Form->RightDockSite));
    // Bounds takes left, top, width and height: this bar floats from 300, 200 to 605, 227.
    ASSERT_TRUE(Form->FrameTB->ManualFloat(Bounds(300, 200, 305, 27)));
    ASSERT_TRUE(Form->TextTB->ManualDock(Form->DockBottom));
    ASSERT_TRUE(Form->ReportTreeForm->ManualFloat(Bounds(400, 300, 180, 250)));
    CloseAndFree();
    Open();
    using V = std::vector<TControl*>;
    EXPECT_EQ(Docked(Form->LeftDockSite1), (V{Form->DataTreeForm}));
    EXPECT_EQ(Docked(Form->RightDockSite), (V{Form->ObjectInspector}));
    EXPECT_TRUE(Form->ReportTreeForm->Floating());
    // The inspector and the report tree both started out in this site. One was docked elsewhere
    // and the other floated, so it must come back empty rather than refilled by the built-in
    // layout.
    EXPECT_TRUE(Docked(Form->LeftDockSite2).empty());
    EXPECT_EQ(Form->ReportTreeForm->BoundsRect(), Bounds(400, 300, 180, 250));
    EXPECT_TRUE(Form->ReportTreeForm->Visible());
    EXPECT_TRUE(Form->FrameTB->Floating());
    EXPECT_TRUE(Form->FrameTB->Visible());
    EXPECT_EQ(Form->TextTB->HostDockSite(), Form->DockBottom);
    // The watch window was not moved, and it must stay in its place while the others are restored
    // around it.
    EXPECT_EQ(Form->WatchForm->HostDockSite(), Form->CodeDockSite);
}

// --- the View menu -------------------------------------------------------------------------------

TEST_F(DesignerSettingsTest, ViewMenuTogglesBarsAndWindows) {
    Open();
    EXPECT_EQ(Form->ViewMenu->Caption(), "视图(&V)");
    EXPECT_EQ(Form->ToolbarsMI->Caption(), "工具栏");
    ASSERT_EQ(Form->ViewMenu->Items(0), Form->ToolbarsMI);
    // Opening the submenu is simulated by its command, which brings the check marks up to date
    // before the first one is read.
    Form->ToolbarsCmd->Execute();
    struct Row {
        TAction* Command;
        TControl* Controlled;
        bool Shown;
    };
    // Shown is each control's state at first start. Every row is toggled twice, so each one leaves
    // the window as it found it and the order of the rows does not matter.
    const Row rows[] = {{Form->StandardTBCmd, Form->StandardTB, true},  {Form->TextTBCmd, Form->TextTB, true},
                        {Form->FrameTBCmd, Form->FrameTB, true},        {Form->AlignTBCmd, Form->AlignTB, false},
                        {Form->ExtraTBCmd, Form->ExtraToolsTB, false},  {Form->InspectorTBCmd, Form->ObjectInspector, true},
                        {Form->DataTreeTBCmd, Form->DataTreeForm, true}, {Form->ReportTreeTBCmd, Form->ReportTreeForm, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Command->Name());
        EXPECT_EQ(row.Command->Checked(), row.Shown);
        row.Command->Execute();
        // This holds for the empty extra tools' bar too: its command can show it, even though the
        // bar starts hidden and its menu item is not offered.
        EXPECT_EQ(row.Controlled->Visible(), !row.Shown);
        EXPECT_EQ(row.Command->Checked(), !row.Shown);
        row.Command->Execute();
        EXPECT_EQ(row.Controlled->Visible(), row.Shown);
    }
    // The extra tools' item shows only when that bar has buttons.
    Form->ToolbarsCmd->Execute();
    EXPECT_FALSE(Form->ToolsMI->Visible());
}

TEST_F(DesignerSettingsTest, F11TogglesTheInspector) {
    Open();
    ASSERT_TRUE(Form->ObjectInspector->Visible());
    const TShortCut f11 = ShortCut(VK_F11, TShiftState());
    // IsShortCut both looks for the command and runs it, so the true result and the change of
    // visibility come from the same call.
    EXPECT_TRUE(Form->IsShortCut(f11));
    EXPECT_FALSE(Form->ObjectInspector->Visible());
    EXPECT_TRUE(Form->IsShortCut(f11));
    EXPECT_TRUE(Form->ObjectInspector->Visible());
}

// A hidden docked window leaves its width with its dock site and takes it back when shown.
TEST_F(DesignerSettingsTest, AHiddenDockedWindowGetsItsWidthBack) {
    Open();
    Form->DataTreeForm->SetWidth(210);
    Form->DataTreeTBCmd->Execute();
    // Hiding hands the width of 210 over to the dock site.
    EXPECT_EQ(Form->RightDockSite->Size(), 210);
    // Changing the width while the window is hidden must have no lasting effect: showing it takes
    // 210 from the site, not this 50.
    Form->DataTreeForm->SetWidth(50);
    Form->DataTreeTBCmd->Execute();
    EXPECT_TRUE(Form->DataTreeForm->Visible());
    EXPECT_EQ(Form->DataTreeForm->Width(), 210);
}

// Tool windows dock only into the dock sites and tool bars only into the control bars; a tool
// window being dragged finds the control bars closed.
TEST_F(DesignerSettingsTest, DockSitesTakeWindowsAndControlBarsTakeBars) {
    Open();
    // Asks a site whether it would take a control, without any mouse movement. The flag starts out
    // true, so a site refuses only by clearing it itself.
    auto accepts = [](TWinControl* site, TControl* control) {
        TDragDockObject source(control);
        bool accept = true;
        site->DockOver(source, 1, 1, accept);
        return accept;
    };
    for (TvrDockSite* site : Form->DockSites()) {
        SCOPED_TRACE(site->Name());
        EXPECT_TRUE(accepts(site, Form->DataTreeForm));
        EXPECT_FALSE(accepts(site, Form->StandardTB));
    }
    for (TControlBar* bar : {Form->DockTop, Form->DockBottom}) {
        SCOPED_TRACE(bar->Name());
        EXPECT_TRUE(accepts(bar, Form->TextTB));
        EXPECT_FALSE(accepts(bar, Form->ObjectInspector));
    }
    // Calls the drag handlers directly. From the start of the drag until its end the control bars
    // are no dock sites at all, so they cannot attract the window.
    Form->ObjectInspector->OnStartDock(Form->ObjectInspector);
    EXPECT_FALSE(Form->DockTop->DockSite());
    EXPECT_FALSE(Form->DockBottom->DockSite());
    // The null target stands for a drop outside every site. The control bars must be opened again
    // in that case too, or tool bars could no longer be docked.
    Form->ObjectInspector->OnEndDock(Form->ObjectInspector, nullptr, 0, 0);
    EXPECT_TRUE(Form->DockTop->DockSite());
    EXPECT_TRUE(Form->DockBottom->DockSite());
    EXPECT_EQ(Form->CodeDockSite->Constraints()->MaxHeight(), 350);
}

// --- languages -----------------------------------------------------------------------------------

class DesignerLanguageTest : public DesignerSettingsTest {
protected:
    // The language files have to be written before ListLanguages, which looks for them in the
    // program folder, and the windows opened later build their language menu from that list.
    void SetUp() override {
        DesignerSettingsTest::SetUp();
        SetProgramFolder(Dir.Path());
        // The file names' case differs from the menu's names.
        TempDir::WriteAll(Dir.File("ENGLISH.DRC"),
                          "<?xml version=\"1.1\" encoding=\"utf-8\"?><Resources CodePage=\"936\">"
                          "<StrRes Name=\"2387\" Text=\"&#38;View\"/><StrRes Name=\"2388\" Text=\"Toolbars\"/>"
                          "<StrRes Name=\"2394\" Text=\"Object Inspector\"/><StrRes Name=\"2475\" Text=\"Language\"/>"
                          "<StrRes Name=\"2352\" Text=\"Save report\"/><StrRes Name=\"2000\" Text=\"Inspector\"/>"
                          "</Resources>");
        // Holds no strings at all; being there is enough for the language to be listed.
        TempDir::WriteAll(Dir.File("german.drc"), "<?xml version=\"1.1\"?><Resources CodePage=\"936\"/>");
        GetResources().ListLanguages();
        TRegistry registry;
        registry.OpenKey("\\Software\\Vure Vuviror\\Resources", true);
        // Spelled in capitals while the file name is in small letters: the stored choice must be
        // matched without regard to case, as the check mark on the German item shows later.
        registry.WriteString("Language", "GERMAN");
    }
    // The window goes first. After that the program folder is reset, the list is rebuilt without
    // the temporary files, and the built-in strings are loaded again, since the resources are
    // shared and later tests expect the Chinese captions.
    void TearDown() override {
        DesignerSettingsTest::TearDown();
        SetProgramFolder("");
        GetResources().ListLanguages();
        GetResources().LoadFromXMLString(vrrcDesign);
    }
};

TEST_F(DesignerLanguageTest, AChosenLanguageRewritesEveryCaptionAndIsRemembered) {
    Open();
    ASSERT_NE(Form->LanguageMI, nullptr);
    EXPECT_EQ(Form->LanguageMI->Caption(), "语言");
    // The language item is added at the end of the View menu.
    EXPECT_EQ(Form->ViewMenu->Items(Form->ViewMenu->Count() - 1), Form->LanguageMI);
    ASSERT_EQ(Form->LanguageMI->Count(), 2);
    TMenuItem* english = Form->LanguageMI->Items(0);
    TMenuItem* german = Form->LanguageMI->Items(1);
    EXPECT_EQ(StripHotkey(english->Caption()), "English");
    EXPECT_FALSE(english->Checked());
    EXPECT_TRUE(german->Checked());

    // The captions are checked on the window that is already open, so the choice must reach its
    // menus, commands, hints and tool windows without a restart.
    english->Click();
    EXPECT_TRUE(english->Checked());
    EXPECT_FALSE(german->Checked());
    EXPECT_EQ(Form->ViewMenu->Caption(), "&View");
    EXPECT_EQ(Form->ToolbarsMI->Caption(), "Toolbars");
    EXPECT_EQ(Form->InspectorTBCmd->Caption(), "Object Inspector");
    EXPECT_EQ(Form->LanguageMI->Caption(), "Language");
    EXPECT_EQ(Form->ObjectInspector->Caption(), "Inspector");
    // If there is no component of that name, the comparison gets an empty string and fails instead
    // of going through a null pointer.
    EXPECT_EQ(Form->FindComponent("SaveB") ? dynamic_cast<TControl*>(Form->FindComponent("SaveB"))->Hint() : String(),
              "Save report");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Vure Vuviror\\Resources"));
    EXPECT_EQ(registry.ReadString("Language"), "English");
    registry.CloseKey();

    // The next window comes up with English checked.
    CloseAndFree();
    // Shows that the stored name is read back: English is checked although SetUp had stored
    // German.
    Open();
    EXPECT_TRUE(Form->LanguageMI->Items(0)->Checked());
}

TEST_F(DesignerLanguageTest, WithoutTheResourcesKeyNothingIsRemembered) {
    {
        // The inner scope ends the registry object's life before the window opens, so the window
        // finds the key already gone.
        TRegistry registry;
        registry.DeleteKey("\\Software\\Vure Vuviror\\Resources");
    }
    Open();
    for (int i = 0; i < Form->LanguageMI->Count(); ++i)
        EXPECT_FALSE(Form->LanguageMI->Items(i)->Checked());
    // The choice itself is still allowed. The point is that remembering it must not create the
    // missing key.
    Form->LanguageMI->Items(0)->Click();
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists("\\Software\\Vure Vuviror\\Resources"));
}

} // namespace

namespace {

// A window freed before the event loop turned leaves no call behind that would run on it.
TEST_F(DesignerSettingsTest, AWindowFreedAtOnceLeavesNoWaitingCall) {
    Open();
    // After this message both the window and its upper control bar have a call waiting for the
    // event loop, which the two assertions confirm; without that the test would prove nothing.
    Form->Perform(vrDesignerStartUpMessage, 0, 0);
    // The addresses are copied because Form is cleared below and they are still needed to ask
    // about waiting calls.
    const TControl* window = Form;
    const TControl* bar = Form->DockTop;
    ASSERT_TRUE(DeferredCallPending(window));
    ASSERT_TRUE(DeferredCallPending(bar));
    delete Form;
    Form = nullptr;
    EXPECT_FALSE(DeferredCallPending(window));
    EXPECT_FALSE(DeferredCallPending(bar));
    // Turns the event loop once more: a call left behind would now run on the freed window.
    Application()->ProcessMessages();
}

} // namespace
