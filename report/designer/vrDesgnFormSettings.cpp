// TvrDesignerForm: the designer's settings and the layout of its tool bars and tool windows, kept
// in the report's settings location (the registry or an ini file), with a built-in layout for a
// first start and for whatever stored settings cannot be read.
#include "report/designer/vrDesgnForm.h"

#include "gui/DeferredCall.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrEditCommon.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrSynMemo.h"
#include "report/designer/vrWatch.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassReport.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

const char* const FormSection = "Form4.TvrDesignerForm";
const char* const InspectorSection = "Form4.TvrObjectInspector";

// The dock layouts of the built-in arrangement in the dock manager's stream, as hexadecimal text:
// the report tree (180) above the inspector (320) on the left, the data tree alone on the right.
const char* const LeftSiteData = "4F444B31020000001000000076725265706F727454726565466F726DB4000000010000001100000076724F"
                                 "626A656374496E73706563746F724001000001000000";
const char* const RightSiteData = "4F444B31010000000E00000076724461746154726565466F726DF401000001000000";

// A grid step read back: 0 (or less) gives the default step.
Extended GridStep(TCustomIniFile* settings, const char* key, Extended defaultStep) {
    const Extended step = settings->ReadFloat(FormSection, key, defaultStep);
    return step > 0 ? step : defaultStep;
}

bool IsIniFile(const TCustomIniFile* settings) {
    return dynamic_cast<const TIniFile*>(settings) != nullptr;
}

// An ini file keeps one line per value: the text is wrapped in double quotation marks, which
// reading takes off again.
String Unquoted(const String& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

String TvrDesignerForm::BuiltInLayout() {
    return String("[Form4.TvrObjectInspector];Width=159;SplitPos=75;Split1Pos=65;Dock4=LeftDockSite2;"
                  "[Form4.TvrDesignerForm];EditAfterInsert=1;Maximized=1;"
                  "[Form4.TvrDataTreeForm];Width=143;Dock4=RightDockSite;"
                  "[Form4.TvrReportTreeForm];Width=159;Dock4=LeftDockSite2;"
                  "[Form4.TvrWatchForm];Height=100;Dock4=CodeDockSite;"
                  "[ToolBar4.StandardTB];Float=0;Visible=1;Left=0;Top=0;Width=576;Height=27;Dock4=DockTop;"
                  "[ToolBar4.TextTB];Float=0;Visible=1;Left=0;Top=27;Width=651;Height=27;Dock4=DockTop;"
                  "[ToolBar4.FrameTB];Float=0;Visible=1;Left=651;Top=27;Width=305;Height=27;Dock4=DockTop;"
                  "[ToolBar4.AlignTB];Visible=0;"
                  "[ToolBar4.ExtraToolsTB];Visible=0;"
                  "[Dock4.LeftDockSite2];Data=") +
           LeftSiteData + ";Width=160;[Dock4.RightDockSite];Data=" + RightSiteData + ";Width=160";
}

// --- setters ----------------------------------------------------------------------------------------

void TvrDesignerForm::SetShowGrid(bool Value) {
    FShowGrid = Value;
    ShowGridB->SetDown(Value);
    Workspace->SetShowGrid(Value);
}

void TvrDesignerForm::SetGridAlign(bool Value) {
    FGridAlign = Value;
    AlignToGridB->SetDown(Value);
    Workspace->GridAlign = Value;
}

void TvrDesignerForm::SetShowRulers(bool Value) {
    FShowRulers = Value;
    ShowRulersCmd->SetChecked(Value);
    TopRuler->SetVisible(Value);
    LeftRuler->SetVisible(Value);
}

void TvrDesignerForm::SetShowGuides(bool Value) {
    FShowGuides = Value;
    ShowGuidesCmd->SetChecked(Value);
    Workspace->SetShowGuides(Value);
}

void TvrDesignerForm::SetWorkspaceColor(TColor Value) {
    FWorkspaceColor = Value;
    // A dialog page shows in its own colour.
    if (!dynamic_cast<TvrDialogPage*>(Page())) Workspace->SetWorkspaceColor(Value);
}

void TvrDesignerForm::SetToolsColor(TColor Value) {
    FToolsColor = Value;
    if (ObjectInspector) ObjectInspector->SetPanelColor(Value);
    if (DataTreeForm) DataTreeForm->SetTreeColor(Value);
    if (ReportTreeForm) ReportTreeForm->SetTreeColor(Value);
}

// --- saving -----------------------------------------------------------------------------------------

void TvrDesignerForm::SaveSettings() {
    if (PreviewDesigner() || FWorkspaceColor == 0 || !Report()) return;
    std::unique_ptr<TCustomIniFile> settings = Report()->GetIniFile();
    if (IsIniFile(settings.get())) {
        const String folder = ExtractFilePath(settings->FileName());
        if (!folder.empty() && !DirectoryExists(folder) && !ForceDirectories(folder)) return;
    }
    TCustomIniFile* s = settings.get();
    const bool ini = IsIniFile(s);
    s->WriteInteger(InspectorSection, "SplitPos", ObjectInspector->NameColumnWidth());
    s->WriteInteger(InspectorSection, "Split1Pos", ObjectInspector->HintPanelHeight());
    s->WriteFloat(FormSection, "Scale", FScale);
    s->WriteBool(FormSection, "ShowGrid", FShowGrid);
    s->WriteBool(FormSection, "GridAlign", FGridAlign);
    s->WriteBool(FormSection, "ShowRulers", FShowRulers);
    s->WriteBool(FormSection, "ShowGuides", FShowGuides);
    s->WriteFloat(FormSection, "Grid1", GridSize1);
    s->WriteFloat(FormSection, "Grid2", GridSize2);
    s->WriteFloat(FormSection, "Grid3", GridSize3);
    s->WriteFloat(FormSection, "Grid4", GridSize4);
    s->WriteInteger(FormSection, "Units", static_cast<Integer>(PageUnits));
    // The designer leaves measuring in the units of report pages (not those of a dialog, data or
    // dot-matrix page it was on).
    TvrDesignerHost::SetUnits(PageUnits);
    s->WriteString(FormSection, "ScriptFontName", CodeMemo->Font()->Name());
    s->WriteInteger(FormSection, "ScriptFontSize", CodeMemo->Font()->Size());
    const TvrMemoEditorSettings& memo = vrMemoEditorSettings();
    s->WriteString(FormSection, "MemoFontName", memo.MemoFontName);
    s->WriteInteger(FormSection, "MemoFontSize", memo.MemoFontSize);
    s->WriteBool(FormSection, "UseObjectFont", memo.UseObjectFont);
    s->WriteInteger(FormSection, "WorkspaceColor", static_cast<Integer>(FWorkspaceColor));
    s->WriteInteger(FormSection, "ToolsColor", static_cast<Integer>(FToolsColor));
    s->WriteBool(FormSection, "GridLCD", Workspace->GridLCD);
    s->WriteBool(FormSection, "EditAfterInsert", EditAfterInsert);
    s->WriteBool(FormSection, "LocalizedOI", false);
    const String recent = FRecentFiles->CommaText();
    s->WriteString(FormSection, "RecentFiles", ini ? "\"" + recent + "\"" : recent);
    s->WriteBool(FormSection, "FreeBands", Workspace->FreeBands);
    s->WriteInteger(FormSection, "BandsGap", Workspace->BandsGap);
    s->WriteBool(FormSection, "ShowBandCaptions", Workspace->ShowBandCaptions);
    s->WriteBool(FormSection, "DropFields", DropFields);
    s->WriteBool(FormSection, "ShowStartup", ShowStartup);
    // An ini file keeps one line per value: there the expressions go as comma text.
    TStringList watches;
    watches.SetText(WatchForm->WatchText());
    s->WriteString(FormSection, "WatchList", ini ? watches.CommaText() : WatchForm->WatchText());

    SaveFormState(s, this);
    for (TForm* window : std::initializer_list<TForm*>{ObjectInspector, DataTreeForm, ReportTreeForm, WatchForm})
        SaveFormState(s, window);
    for (TToolBar* bar : LayoutToolBars())
        SaveToolBarState(s, bar);
    // The dock layouts name the windows: only while they carry their standard names.
    if (ObjectInspector->Name() == "vrObjectInspector" && DataTreeForm->Name() == "vrDataTreeForm" &&
        ReportTreeForm->Name() == "vrReportTreeForm" && WatchForm->Name() == "vrWatchForm")
        for (TvrDockSite* site : DockSites())
            SaveDockSiteLayout(s, site);
    s->UpdateFile();
}

// --- restoring --------------------------------------------------------------------------------------

void TvrDesignerForm::ApplySettings(TCustomIniFile* s) {
    const int inspectorWidth = ObjectInspector->Width();
    int split = s->ReadInteger(InspectorSection, "SplitPos", inspectorWidth / 2);
    if (split > inspectorWidth - 10) split = inspectorWidth / 2;
    ObjectInspector->SetNameColumnWidth(split);
    int split1 = s->ReadInteger(InspectorSection, "Split1Pos", 65);
    if (split1 < 10) split1 = 65;
    ObjectInspector->SetHintPanelHeight(split1);
    SetScale(s->ReadFloat(FormSection, "Scale", 1));
    SetShowGrid(s->ReadBool(FormSection, "ShowGrid", true));
    SetGridAlign(s->ReadBool(FormSection, "GridAlign", true));
    SetShowRulers(s->ReadBool(FormSection, "ShowRulers", true));
    SetShowGuides(s->ReadBool(FormSection, "ShowGuides", true));
    GridSize1 = GridStep(s, "Grid1", 0.1);
    GridSize2 = GridStep(s, "Grid2", 0.1);
    GridSize3 = GridStep(s, "Grid3", 4);
    GridSize4 = GridStep(s, "Grid4", 4);
    const Integer units = s->ReadInteger(FormSection, "Units", ruCM);
    // Characters are the units of dot-matrix pages only.
    if (units < ruCM || units > ruPixels) throw Exception("Invalid units " + IntToStr(units));
    PageUnits = static_cast<TvrRulerUnits>(units);
    SetUnits(PageUnits);
    CodeMemo->Font()->SetName(s->ReadString(FormSection, "ScriptFontName", "Courier New"));
    CodeMemo->Font()->SetSize(s->ReadInteger(FormSection, "ScriptFontSize", 10));
    TvrMemoEditorSettings& memo = vrMemoEditorSettings();
    memo.MemoFontName = s->ReadString(FormSection, "MemoFontName", "Arial");
    memo.MemoFontSize = s->ReadInteger(FormSection, "MemoFontSize", 10);
    memo.UseObjectFont = s->ReadBool(FormSection, "UseObjectFont", true);
    SetWorkspaceColor(static_cast<TColor>(s->ReadInteger(FormSection, "WorkspaceColor", clWindow)));
    SetToolsColor(static_cast<TColor>(s->ReadInteger(FormSection, "ToolsColor", clWindow)));
    Workspace->GridLCD = s->ReadBool(FormSection, "GridLCD", false);
    EditAfterInsert = s->ReadBool(FormSection, "EditAfterInsert", false);
    const bool ini = IsIniFile(s);
    const String recent = s->ReadString(FormSection, "RecentFiles", String());
    FRecentFiles->SetCommaText(ini ? Unquoted(recent) : recent);
    UpdateRecentFiles(String());
    Workspace->FreeBands = s->ReadBool(FormSection, "FreeBands", false);
    Workspace->BandsGap = s->ReadInteger(FormSection, "BandsGap", 4);
    Workspace->SetShowBandCaptions(s->ReadBool(FormSection, "ShowBandCaptions", true));
    DropFields = s->ReadBool(FormSection, "DropFields", true);
    ShowStartup = s->ReadBool(FormSection, "ShowStartup", true);
    const String watches = s->ReadString(FormSection, "WatchList", String());
    if (ini) {
        TStringList list;
        list.SetCommaText(watches);
        WatchForm->SetWatchText(list.Text());
    } else {
        WatchForm->SetWatchText(watches);
    }

    // A window left floating floats again: the window starts docked, and a place without a dock
    // site would leave it there.
    for (TForm* window : std::initializer_list<TForm*>{ObjectInspector, DataTreeForm, ReportTreeForm}) {
        const String section = "Form4." + window->ClassName();
        if (window->HostDockSite() && s->ValueExists(section, "Dock4") && s->ReadString(section, "Dock4", "").empty())
            window->ManualFloat(Bounds(s->ReadInteger(section, "Left", window->Left()),
                                       s->ReadInteger(section, "Top", window->Top()),
                                       s->ReadInteger(section, "Width", window->Width()),
                                       s->ReadInteger(section, "Height", window->Height())));
    }
    RestoreFormState(s, ObjectInspector);
    if (!PreviewDesigner())
        for (TForm* window : std::initializer_list<TForm*>{DataTreeForm, ReportTreeForm, WatchForm})
            RestoreFormState(s, window);
    {
        // The control bars arrange their bands once all of them are back at their places (one at a
        // time they would push the others out of their rows).
        DockTop->DisableAlign();
        DockBottom->DisableAlign();
        const TScopeExit arrange([this] {
            for (TControlBar* bar : {DockTop, DockBottom}) {
                bar->EnableAlign();
                bar->ArrangeBands();
            }
        });
        for (TToolBar* bar : LayoutToolBars()) {
            RestoreToolBarState(s, bar);
            // Dragged off its control bar, a bar floats as large as it is.
            if (!bar->Floating()) {
                bar->SetUndockWidth(bar->Width());
                bar->SetUndockHeight(bar->Height());
            }
        }
    }
    // The extra tools' bar and its menu item show only when wizards gave it buttons.
    if (ExtraToolsTB->ButtonCount() == 0) ExtraToolsTB->Hide();
    ToolsMI->SetVisible(ExtraToolsTB->ButtonCount() > 0);
    if (!PreviewDesigner())
        for (TvrDockSite* site : DockSites())
            RestoreDockSiteLayout(s, site);
    // The watch list is always there, below the code when it floated off.
    WatchForm->SetVisible(true);
    WatchForm->SetDragMode(dmManual);
    if (WatchForm->Floating()) WatchForm->ManualDock(CodeDockSite);
}

void TvrDesignerForm::RestoreSettings(bool UseBuiltInLayout, bool WindowOnly) {
    if (!Report()) return;
    std::unique_ptr<TCustomIniFile> stored = Report()->GetIniFile();
    auto builtIn = [] {
        auto layout = std::make_unique<TMemIniFile>(String());
        TStringList lines;
        for (const String& line : SplitString(BuiltInLayout(), ";"))
            lines.Add(line);
        layout->SetStrings(lines);
        return layout;
    };
    std::unique_ptr<TCustomIniFile> settings;
    if (UseBuiltInLayout || stored->ReadFloat(FormSection, "Scale", 0) == 0 ||
        stored->ReadInteger(FormSection, "WorkspaceColor", clWindow) == 0)
        settings = builtIn();
    else
        settings = std::move(stored);
    auto apply = [this, WindowOnly](TCustomIniFile* s) {
        if (!WindowOnly) {
            ApplySettings(s);
            return;
        }
        RestoreFormState(s, this);
        // The windows of floating tool bars were made before this one came on screen: once it is
        // there they come up above it again.
        PostDeferredCall(DockTop, [this] {
            for (TToolBar* bar : LayoutToolBars())
                if (TCustomForm* window = bar->FloatHost(); window && bar->Visible()) window->Show();
        });
    };
    try {
        apply(settings.get());
    } catch (const std::exception&) {
        // Whatever cannot be read gives way to the built-in layout.
        settings = builtIn();
        apply(settings.get());
    }
}
