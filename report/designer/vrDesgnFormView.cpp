// TvrDesignerForm: the View menu's tool bar and tool window commands and its language items.
#include "report/designer/vrDesgnForm.h"

#include "report/designer/vrDataTree.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "report/vrRes.h"
#include "rtl/FileUtils.h"
#include "rtl/Registry.h"
#include "rtl/StrUtils.h"

namespace {
// Where the chosen language is remembered.
const char* const ResourcesKey = "\\Software\\Vure Vuviror\\Resources";
} // namespace

void TvrDesignerForm::CreateViewCommands() {
    // Makes an action and lists its caption id in FLocalTexts; no caption is set here. The handler
    // keeps its own copy of run, since the parameter is gone by the time the command is used.
    auto command = [this](const char* name, int captionId, std::function<void()> run) {
        auto* a = new TAction(this);
        a->SetName(name);
        a->SetActionList(ActionList);
        a->OnExecute = [run](TObject*) { run(); };
        FLocalTexts.push_back({a, captionId, 0});
        return a;
    };
    ToolbarsCmd = command("ToolbarsCmd", 2388, [this] { UpdateToolbarsChecks(); });
    // The lambdas read the members through this when they run, so the command's own pointer,
    // assigned after the call returns, is there by then.
    StandardTBCmd = command("StandardTBCmd", 2389, [this] { ToggleToolBar(StandardTB, StandardTBCmd); });
    TextTBCmd = command("TextTBCmd", 2390, [this] { ToggleToolBar(TextTB, TextTBCmd); });
    FrameTBCmd = command("FrameTBCmd", 2391, [this] { ToggleToolBar(FrameTB, FrameTBCmd); });
    AlignTBCmd = command("AlignTBCmd", 2392, [this] { ToggleToolBar(AlignTB, AlignTBCmd); });
    ExtraTBCmd = command("ExtraTBCmd", 2393, [this] { ToggleToolBar(ExtraToolsTB, ExtraTBCmd); });
    // This command is not made here, so it has to exist before CreateViewCommands is called.
    InspectorTBCmd->SetEnabled(true);
    InspectorTBCmd->OnExecute = [this](TObject*) {
        ToggleToolWindow(ObjectInspector, InspectorTBCmd);
    };
    DataTreeTBCmd = command("DataTreeTBCmd", 2395,
                            [this] { ToggleToolWindow(DataTreeForm, DataTreeTBCmd); });
    ReportTreeTBCmd = command("ReportTreeTBCmd", 2396, [this] {
        ToggleToolWindow(ReportTreeForm, ReportTreeTBCmd);
    });

    // A negative index appends, and an item without an action starts as a separator with the
    // caption "-". ToolbarsMI passes through that too and relies on its FLocalTexts entry for a
    // real caption.
    auto item = [this](TMenuItem* parent, int index, const char* name, TAction* action) {
        auto* mi = new TMenuItem(this);
        mi->SetName(name);
        if (action) mi->SetAction(action);
        else mi->SetCaption("-");
        parent->Insert(index < 0 ? parent->Count() : index, mi);
        return mi;
    };
    ToolbarsMI = item(ViewMenu, 0, "ToolbarsMI", nullptr);
    FLocalTexts.push_back({ToolbarsMI, 2388, 0});
    ToolbarsMI->OnClick = [this](TObject*) { UpdateToolbarsChecks(); };
    item(ViewMenu, 1, "ViewSepMI1", nullptr);
    item(ToolbarsMI, -1, "StandardMI", StandardTBCmd);
    item(ToolbarsMI, -1, "TextMI", TextTBCmd);
    item(ToolbarsMI, -1, "FrameMI", FrameTBCmd);
    item(ToolbarsMI, -1, "AlignMI", AlignTBCmd);
    ToolsMI = item(ToolbarsMI, -1, "ToolsMI", ExtraTBCmd);
    item(ToolbarsMI, -1, "InspectorMI", InspectorTBCmd);
    item(ToolbarsMI, -1, "DataTreeMI", DataTreeTBCmd);
    item(ToolbarsMI, -1, "ReportTreeMI", ReportTreeTBCmd);
    ViewMenu->OnClick = [this](TObject*) { UpdateToolbarsChecks(); };
}

void TvrDesignerForm::UpdateToolbarsChecks() {
    // Reads what shows now, since bars and windows can be hidden by other means than these
    // commands. Commands and windows are used without a null test, so they must exist before a
    // menu opens.
    StandardTBCmd->SetChecked(StandardTB->Visible());
    TextTBCmd->SetChecked(TextTB->Visible());
    FrameTBCmd->SetChecked(FrameTB->Visible());
    AlignTBCmd->SetChecked(AlignTB->Visible());
    ExtraTBCmd->SetChecked(ExtraToolsTB->Visible());
    ToolsMI->SetVisible(ExtraToolsTB->ButtonCount() > 0);
    InspectorTBCmd->SetChecked(ObjectInspector->Visible());
    DataTreeTBCmd->SetChecked(DataTreeForm->Visible());
    ReportTreeTBCmd->SetChecked(ReportTreeForm->Visible());
}

// The commands toggle what shows now (their check marks may be stale when a shortcut runs them
// without the menu having opened).
void TvrDesignerForm::ToggleToolBar(TToolBar* ToolBar, TAction* Command) {
    Command->SetChecked(!ToolBar->Visible());
    ToolBar->SetVisible(Command->Checked());
    // The bar's neighbours move only when it sits in a control bar; with another parent the cast
    // gives null and nothing is rearranged.
    if (auto* bar = dynamic_cast<TControlBar*>(ToolBar->Parent())) bar->ArrangeBands();
}

// A window docked in a dock site gives its width to the site when hidden and takes the site's
// remembered width back when shown.
void TvrDesignerForm::ToggleToolWindow(TForm* Window, TAction* Command) {
    Command->SetChecked(!Window->Visible());
    // Taken before the window is shown or hidden, so the sizing and the final ResetBounds work on
    // the same site; an undocked window has none and is merely shown or hidden.
    auto* site = dynamic_cast<TvrDockSite*>(Window->HostDockSite());
    if (Command->Checked()) {
        // An emptied site grows back to the width the window leaves docking with.
        if (site && site->Size() > 0) {
            Window->SetUndockWidth(site->Size());
            Window->SetWidth(site->Size());
        }
        Window->Show();
    } else {
        // A window 220 wide leaves 220 in the site, and the next showing gives it back from there.
        // A width of 0 is not stored, so it cannot wipe out the remembered one.
        if (site && Window->Width() > 0) site->SetSize(Window->Width());
        Window->Hide();
    }
    if (site && site->DockManager()) site->DockManager()->ResetBounds();
}

// --- languages --------------------------------------------------------------------------------------

void TvrDesignerForm::BuildLanguageMenu() {
    const TStringList& languages = GetResources().Languages();
    // LanguageMI doubles as the mark that the menu is built, so a second call adds nothing.
    if (LanguageMI || languages.Count() == 0) return;
    String stored;
    {
        TRegistry registry;
        if (registry.OpenKeyReadOnly(ResourcesKey)) stored = registry.ReadString("Language");
    }
    auto* separator = new TMenuItem(this);
    separator->SetName("ViewSepMI2");
    separator->SetCaption("-");
    ViewMenu->Add(separator);
    LanguageMI = new TMenuItem(this);
    LanguageMI->SetName("LanguageMI");
    FLocalTexts.push_back({LanguageMI, 2475, 0});
    LanguageMI->SetCaption(GetResourceStringById(2475));
    ViewMenu->Add(LanguageMI);
    for (int i = 0; i < languages.Count(); ++i) {
        auto* mi = new TMenuItem(this);
        mi->SetCaption(languages[i]);
        mi->SetRadioItem(true);
        mi->SetGroupIndex(1);
        mi->SetChecked(AnsiUpperCase(languages[i]) == AnsiUpperCase(stored));
        mi->OnClick = [this, mi](TObject*) { LanguageItemClick(mi); };
        LanguageMI->Add(mi);
    }
}

void TvrDesignerForm::LanguageItemClick(TMenuItem* Item) {
    Item->SetChecked(true);
    // A caption can hold a hotkey mark, which must not get into the file name: "&German" looks for
    // "German.drc".
    const String name = StripHotkey(Item->Caption());
    // The language's file in the program folder, whatever the case of its name there.
    const String wanted = name + ".drc";
    for (const String& file : FindFiles(ProgramFolder(), "*.drc"))
        if (AnsiUpperCase(file) == AnsiUpperCase(wanted)) {
            GetResources().LoadFromFile(ProgramFolder() + file);
            break;
        }
    // Comes after the load so that it takes the new texts. When no file matches, it runs with the
    // resources as they were.
    Localize();
    TRegistry registry;
    // The second argument keeps the key from being created, so where it is missing the choice
    // lasts for this session alone.
    if (registry.OpenKey(ResourcesKey, false)) registry.WriteString("Language", name);
}
