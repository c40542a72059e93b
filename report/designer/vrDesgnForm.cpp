// TvrDesignerForm: the window's controls, its lifecycle, the designer interface the report and the
// views call, the page tabs, the object lists and the enabled state of the commands.
#include "report/designer/vrDesgnForm.h"

#include "classes/MetaBuilder.h"
#include "gui/DeferredCall.h"
#include "gui/FormWindowing.h"
#include "gui/ImgList.h"
#include "rtl/CodePage.h"
#include "gui/Input.h"
#include "report/designer/vrChartEditor.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrEditStyles.h"
#include "report/designer/vrEditVariables.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrPropEditors.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrStdWizard.h"
#include "report/designer/vrSynMemo.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClassBand.h"
#include "report/vrClassCast.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassMemo.h"
#include "report/vrClassOptions.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrClassSubreport.h"
#include "report/vrDMPClass.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <cmath>
#include <unordered_map>

// Builds the report designer's window and keeps its parts in step with the report being edited.
// The constructor creates commands, menus, bars and workspace; the first DoShow loads the report
// through ReloadReport, ReloadPages and SelectPage. Edits arrive through ObjectModified or
// SetModified, which copies the script, records an undo snapshot and refreshes the other views.
// DesignerObjects and DesignerSelection are shared with the workspace by pointer and rebuilt
// whenever a page is selected. Code that replaces or moves pages calls LockDesigner first, and
// selecting a page afterwards unlocks the workspace.
ORV_META_IMPL(TvrDesignerForm)
namespace {
// Gives the page's position among its parent's children, or -1 without a parent. SelectPage adds 1
// to it because tab 0 is the code page.
int IndexOfPage(const TvrPage* page) {
    const auto& pages = page->Parent() ? page->Parent()->Children() : std::vector<TvrComponent*>();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == page) return static_cast<int>(i);
    return -1;
}
} // namespace

void TvrDesignerForm::DeclareMeta(meta::Class<TvrDesignerForm>&) {}


// The order of these steps matters. Menus and tool buttons take the actions made by CreateActions,
// CreateControls uses the popup menu made by CreateMenus, CreateStatusBar fills a bar made by
// CreateControls, and InitDesigner needs the scale box and the commands. Localize comes after them
// because it walks the texts they registered.
TvrDesignerForm::TvrDesignerForm(TComponent* AOwner, TvrReport* Report, bool PreviewDesigner)
    : TvrDesignerHost(AOwner, Report, PreviewDesigner) {
    SetName("vrDesignerForm");
    SetCaption("Designer");
    SetBounds(200, 166, 1057, 610);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);
    SetKeyPreview(true);
    OnKeyDown = [this](TObject* sender, Word& key, TShiftState shift) { ToolWindowKeyDown(sender, key, shift); };
    SetShowHint(true);
    // Minimised while shown modally, the designer takes the whole application down with it.
    SetMinimizesApplication(this, true);
    // The template extension without its dot.
    if (DesignerComponent) {
        String ext = DesignerComponent->TemplatesExt;
        // ".abc" becomes "abc", while a lone "." is left as it is. The trimmed value is also
        // written back to the component, so other readers of TemplatesExt see it without the dot.
        if (ext.size() > 1 && ext[0] == '.') ext.erase(0, 1);
        DesignerComponent->TemplatesExt = ext;
        FDefaultExt = ext;
    }
    CreateActions();
    CreateMenus();
    CreateControls();
    CreatePalette();
    CreateFormatBars();
    CreateAlignBar();
    CreatePagePopup();
    CreateStatusBar();
    CreateViewCommands();
    CreateToolWindows();
    // The callback captures this window, so the returned handle is kept and the destructor uses it
    // to unregister.
    FActivationListener = AddApplicationActivationListener([this](bool active) { ApplicationActiveChanged(active); });
    // A dialog or the preview opened over the window: the floating tool windows go under it.
    FBlockedListener =
        AddFormBlockedListener(this, [this](bool blocked) { ApplicationActiveChanged(!blocked); });
    CreateCodeBar();
    BuildWizardButtons();
    InitDesigner();
    CreateOptionsCommands();
    Localize();
    DoCreate();
}

// Listeners and deferred calls hold pointers to this window or its top dock bar, so they are
// cancelled before anything is torn down. DoneDesigner comes last and gives DesignerComponent its
// earlier value back after a preview designer.
TvrDesignerForm::~TvrDesignerForm() {
    RemoveApplicationActivationListener(FActivationListener);
    RemoveFormBlockedListener(FBlockedListener);
    // Calls still waiting for the event loop would find the window gone.
    DiscardDeferredCall(this);
    DiscardDeferredCall(DockTop);
    DoneDesigner();
}

// --- controls ----------------------------------------------------------------------------------------

TAction* TvrDesignerForm::NewAction(const char* Name, int CaptionId, int Image, std::function<void()> Run,
                                    TShortCut Short) {
    auto* a = new TAction(this);
    a->SetName(Name);
    a->SetActionList(ActionList);
    if (Image >= 0) a->SetImageIndex(Image);
    if (Short) a->SetShortCut(Short);
    // Without a Run function the action has no handler yet; the step that sets up the command
    // later supplies it.
    if (Run) a->OnExecute = [Run](TObject*) { Run(); };
    // The caption is not set here. The action is queued with its string number, and Localize fills
    // in the text; the 0 means that there is no hint.
    FLocalTexts.push_back({a, CaptionId, 0});
    return a;
}

void TvrDesignerForm::CreateActions() {
    ActionList = new TActionList(this);
    ActionList->SetName("ActionList");
    const TShiftState ctrl = TShiftState{ssCtrl};
    NewItemCmd = NewAction("NewItemCmd", 2418, -1, nullptr);
    NewReportCmd = NewAction("NewReportCmd", 2419, 0, [this] { NewReport(); });
    NewPageCmd = NewAction("NewPageCmd", 2420, 10, [this] { NewPage(); });
    NewDialogCmd = NewAction("NewDialogCmd", 2421, 11, [this] { NewDialog(); });
    OpenCmd = NewAction("OpenCmd", 2422, 1, [this] { OpenReportFile(String(), true); }, ShortCut('O', ctrl));
    SaveCmd = NewAction("SaveCmd", 2423, 2, [this] { SaveReportFile(false, true); }, ShortCut('S', ctrl));
    SaveAsCmd = NewAction("SaveAsCmd", 2424, -1, [this] { SaveReportFile(true, true); });
    PreviewCmd = NewAction("PreviewCmd", 2427, 3, [this] { Preview(); }, ShortCut('P', ctrl));
    PageSettingsCmd = NewAction("PageSettingsCmd", 2426, 13, nullptr);
    ExitCmd = NewAction("ExitCmd", 2428, -1, [this] { Close(); }, ShortCut('X', TShiftState{ssAlt}));
    DeletePageCmd = NewAction("DeletePageCmd", 2413, 12, [this] { DeletePage(); });
    ReportDataCmd = NewAction("ReportDataCmd", 2384, 53, [this] { EditReportData(); });
    VariablesCmd = NewAction("VariablesCmd", 2425, 52, [this] {
        // A false result from the editor leaves the report untouched: no modified flag, no undo
        // snapshot and no rebuilt data tree.
        if (!vrEditVariables(this)) return;
        SetModified(true);
        UpdateDataTree();
    });
    // The text objects take the edited styles before the report's snapshot is taken.
    ReportStylesCmd = NewAction("ReportStylesCmd", 2386, 87, [this] {
        if (!vrEditStyles(this)) return;
        Report()->Styles()->Apply();
        SetModified(true);
        FillStyleList();
    });
    ReportOptionsCmd = NewAction("ReportOptionsCmd", 2385, -1, nullptr);
    OptionsCmd = NewAction("OptionsCmd", 2400, -1, nullptr);
    HelpContentsCmd = NewAction("HelpContentsCmd", 2402, -1, nullptr, ShortCut(VK_F1, TShiftState()));
    AboutCmd = NewAction("AboutCmd", 2403, -1, nullptr);
    UndoCmd = NewAction("UndoCmd", 2405, 8, [this] { Undo(); }, ShortCut('Z', ctrl));
    RedoCmd = NewAction("RedoCmd", 2406, 9, [this] { Redo(); });
    CutCmd = NewAction("CutCmd", 2407, 5, [this] { Cut(); }, ShortCut('X', ctrl));
    CopyCmd = NewAction("CopyCmd", 2408, 6, [this] { Copy(); }, ShortCut('C', ctrl));
    PasteCmd = NewAction("PasteCmd", 2409, 7, [this] { Paste(); }, ShortCut('V', ctrl));
    DeleteCmd = NewAction("DeleteCmd", 2412, 51, [this] { DeleteSelection(); });
    SelectAllCmd = NewAction("SelectAllCmd", 2414, -1, [this] { SelectAll(); }, ShortCut('A', ctrl));
    EditCmd = NewAction("EditCmd", 2415, -1, nullptr);
    BringToFrontCmd = NewAction("BringToFrontCmd", 2416, 14, nullptr);
    SendToBackCmd = NewAction("SendToBackCmd", 2417, 15, nullptr);
    GroupCmd = NewAction("GroupCmd", 2410, 94, [this] { Workspace->GroupSelection(); });
    UngroupCmd = NewAction("UngroupCmd", 2411, 16, [this] { Workspace->UngroupSelection(); });
    FindCmd = NewAction("FindCmd", 2380, -1, nullptr, ShortCut('F', ctrl));
    ReplaceCmd = NewAction("ReplaceCmd", 2382, -1, nullptr, ShortCut('R', ctrl));
    FindNextCmd = NewAction("FindNextCmd", 2381, -1, nullptr, ShortCut(VK_F3, TShiftState()));
    // Passes the opposite of the current check mark, so the same command switches the rulers on
    // and off.
    ShowRulersCmd = NewAction("ShowRulersCmd", 2397, -1, [this] { SetShowRulers(!ShowRulersCmd->Checked()); });
    ShowRulersCmd->SetChecked(true);
    ShowGuidesCmd = NewAction("ShowGuidesCmd", 2398, -1, [this] { SetShowGuides(!ShowGuidesCmd->Checked()); });
    DeleteGuidesCmd = NewAction("DeleteGuidesCmd", 2399, -1, [this] {
        // Guides are cleared on report pages alone; on the code, data or a dialog page the cast
        // gives nullptr and the command does nothing.
        auto* page = dynamic_cast<TvrReportPage*>(this->Page());
        if (!page) return;
        page->ClearGuides();
        Workspace->Invalidate();
        SetModified(true);
    });
    InspectorTBCmd = NewAction("InspectorTBCmd", 2394, -1, nullptr, ShortCut(VK_F11, TShiftState()));
    // Disabled until the commands that run them are set up (CreatePagePopup, CreateAlignBar,
    // CreateViewCommands, CreateOptionsCommands) or the selection allows them.
    for (TAction* a : {NewItemCmd, PageSettingsCmd, ReportOptionsCmd,
                       OptionsCmd, HelpContentsCmd, AboutCmd, EditCmd, BringToFrontCmd, SendToBackCmd, FindCmd,
                       ReplaceCmd, FindNextCmd, InspectorTBCmd})
        a->SetEnabled(false);
}

void TvrDesignerForm::CreateMenus() {
    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    // Makes one menu item in one of three forms: with an action it takes the action's properties,
    // with a caption number it is queued for Localize, and with neither it becomes a separator.
    auto item = [this](TMenuItem* parent, const char* name, TAction* action, int captionId = 0) {
        auto* mi = new TMenuItem(this);
        mi->SetName(name);
        if (action) mi->SetAction(action);
        if (captionId) FLocalTexts.push_back({mi, captionId, 0});
        if (!action && !captionId) mi->SetCaption("-");
        parent->Add(mi);
        return mi;
    };
    TMenuItem* root = MainMenu->Items();
    FileMenu = item(root, "FileMenu", nullptr, 2378);
    item(FileMenu, "NewMI", NewItemCmd);
    item(FileMenu, "NewReportMI", NewReportCmd);
    item(FileMenu, "NewPageMI", NewPageCmd);
    item(FileMenu, "NewDialogMI", NewDialogCmd);
    item(FileMenu, "N1", nullptr);
    item(FileMenu, "OpenMI", OpenCmd);
    item(FileMenu, "SaveMI", SaveCmd);
    item(FileMenu, "SaveAsMI", SaveAsCmd);
    item(FileMenu, "N2", nullptr);
    item(FileMenu, "PreviewMI", PreviewCmd);
    item(FileMenu, "PageSettingsMI", PageSettingsCmd);
    SepMI11 = item(FileMenu, "SepMI11", nullptr);
    SepMI11->SetVisible(false);
    SepMI4 = item(FileMenu, "SepMI4", nullptr);
    item(FileMenu, "ExitMI", ExitCmd);
    EditMenu = item(root, "EditMenu", nullptr, 2379);
    item(EditMenu, "UndoMI", UndoCmd);
    item(EditMenu, "RedoMI", RedoCmd);
    item(EditMenu, "N3", nullptr);
    item(EditMenu, "CutMI", CutCmd);
    item(EditMenu, "CopyMI", CopyCmd);
    item(EditMenu, "PasteMI", PasteCmd);
    item(EditMenu, "DeleteMI", DeleteCmd);
    item(EditMenu, "DeletePageMI", DeletePageCmd);
    item(EditMenu, "SelectAllMI", SelectAllCmd);
    item(EditMenu, "GroupMI", GroupCmd)->SetImageIndex(17); // the action's own picture is 94
    item(EditMenu, "UngroupMI", UngroupCmd);
    item(EditMenu, "EditMI", EditCmd);
    item(EditMenu, "N4", nullptr);
    item(EditMenu, "FindMI", FindCmd);
    item(EditMenu, "ReplaceMI", ReplaceCmd);
    item(EditMenu, "FindNextMI", FindNextCmd);
    item(EditMenu, "N5", nullptr);
    item(EditMenu, "BringtoFrontMI", BringToFrontCmd);
    item(EditMenu, "SendtoBackMI", SendToBackCmd);
    ReportMenu = item(root, "ReportMenu", nullptr, 2383);
    item(ReportMenu, "ReportDataMI", ReportDataCmd);
    item(ReportMenu, "VariablesMI", VariablesCmd);
    item(ReportMenu, "ReportStylesMI", ReportStylesCmd);
    item(ReportMenu, "ReportSettingsMI", ReportOptionsCmd);
    ViewMenu = item(root, "ViewMenu", nullptr, 2387);
    item(ViewMenu, "ShowRulersMI", ShowRulersCmd);
    item(ViewMenu, "ShowGuidesMI", ShowGuidesCmd);
    item(ViewMenu, "DeleteGuidesMI", DeleteGuidesCmd);
    item(ViewMenu, "N6", nullptr);
    item(ViewMenu, "OptionsMI", OptionsCmd);
    ConnectionsMI = item(ViewMenu, "ConnectionsMI", nullptr, 2474);
    ConnectionsMI->OnClick = [this](TObject*) { EditConnections(); };
    // Hidden by default; InitDesigner shows it when the designer component is marked Standalone.
    ConnectionsMI->SetVisible(false);
    HelpMenu = item(root, "HelpMenu", nullptr, 2401);
    item(HelpMenu, "HelpContentsMI", HelpContentsCmd);
    item(HelpMenu, "N7", nullptr);
    item(HelpMenu, "AboutMI", AboutCmd);
    SetMenu(MainMenu);

    TabPopup = new TPopupMenu(this);
    TabPopup->SetName("TabPopup");
    item(TabPopup->Items(), "NewPageMI1", NewPageCmd);
    item(TabPopup->Items(), "NewDialogMI1", NewDialogCmd);
    item(TabPopup->Items(), "DeletePageMI1", DeletePageCmd);
    item(TabPopup->Items(), "PageSettingsMI1", PageSettingsCmd);
    PagePopup = new TPopupMenu(this);
    PagePopup->SetName("PagePopup");
    // This menu is attached to the workspace in CreateControls, so it has to exist before that
    // step runs. It reuses the actions of the Edit menu, and so shares their enabled state.
    for (auto [name, action] : {std::pair{"CutMI1", CutCmd}, std::pair{"CopyMI1", CopyCmd},
                                std::pair{"PasteMI1", PasteCmd}, std::pair{"DeleteMI1", DeleteCmd},
                                std::pair{"SelectAllMI1", SelectAllCmd}})
        item(PagePopup->Items(), name, action);
    // The items show the pictures of their commands, as the tool bars do.
    for (TMenu* menu : std::initializer_list<TMenu*>{MainMenu, TabPopup, PagePopup})
        menu->SetImages(GetResources().GetDesignerImages());
}

void TvrDesignerForm::CreateControls() {
    auto panel = [this](TWinControl* parent, const char* name, TAlign align, int size) {
        auto* p = new TPanel(this);
        p->SetName(name);
        p->SetCaption(String());
        p->SetBevelOuter(bvNone);
        p->SetParent(parent);
        p->SetAlign(align);
        // The size means height for a top or bottom panel and width for a left or right one. A
        // client-aligned panel ignores it and fills the rest.
        if (align == alTop || align == alBottom) p->SetHeight(size);
        else if (align != alClient) p->SetWidth(size);
        return p;
    };
    auto toolBar = [this](TWinControl* parent, const char* name, int captionId) {
        auto* tb = new TToolBar(this);
        tb->SetName(name);
        tb->SetParent(parent);
        tb->SetAlign(alTop);
        tb->SetHeight(26);
        // DockTop must already be assigned when the first bar is made, because this comparison
        // decides which bars can be dragged and docked. CodeTB has CodePanel as its parent and
        // stays fixed.
        if (parent == DockTop) {
            // A band of the control bar: it floats and docks again.
            tb->SetDragKind(dkDock);
            tb->SetDragMode(dmAutomatic);
        }
        tb->SetFlat(true);
        tb->SetImages(GetResources().GetDesignerImages());
        tb->SetDisabledImages(GetResources().GetDisabledDesignerImages());
        FLocalTexts.push_back({tb, captionId, 0});
        return tb;
    };
    auto controlBar = [this](const char* name, TAlign align) {
        auto* bar = new TControlBar(this);
        bar->SetName(name);
        bar->SetParent(this);
        bar->SetAlign(align);
        return bar;
    };
    DockTop = controlBar("DockTop", alTop);
    StandardTB = toolBar(DockTop, "StandardTB", 2349);
    auto button = [this](TToolBar* tb, const char* name, TAction* action, int hintId, TToolButtonStyle style) {
        auto* b = new TToolButton(this);
        b->SetName(name);
        b->SetStyle(style);
        if (action) b->SetAction(action);
        b->SetShowHint(true);
        b->SetParent(tb);
        if (hintId) FLocalTexts.push_back({b, 0, hintId});
        return b;
    };
    button(StandardTB, "NewB", NewReportCmd, 2350, tbsButton);
    button(StandardTB, "OpenB", OpenCmd, 2351, tbsButton);
    button(StandardTB, "SaveB", SaveCmd, 2352, tbsButton);
    button(StandardTB, "PreviewB", PreviewCmd, 2353, tbsButton);
    button(StandardTB, "Sep1", nullptr, 0, tbsSeparator);
    button(StandardTB, "NewPageB", NewPageCmd, 2354, tbsButton);
    button(StandardTB, "NewDialogB", NewDialogCmd, 2355, tbsButton);
    button(StandardTB, "DeletePageB", DeletePageCmd, 2356, tbsButton);
    button(StandardTB, "PageSettingsB", PageSettingsCmd, 2357, tbsButton);
    button(StandardTB, "Sep2", nullptr, 0, tbsSeparator);
    button(StandardTB, "VariablesB", VariablesCmd, 2358, tbsButton);
    button(StandardTB, "Sep3", nullptr, 0, tbsSeparator);
    button(StandardTB, "CutB", CutCmd, 2359, tbsButton);
    button(StandardTB, "CopyB", CopyCmd, 2360, tbsButton);
    button(StandardTB, "PasteB", PasteCmd, 2361, tbsButton);
    button(StandardTB, "UndoB", UndoCmd, 2363, tbsButton);
    button(StandardTB, "RedoB", RedoCmd, 2364, tbsButton);
    // The picture is set after the button has taken its action, so that 17 replaces the action's
    // own 94.
    button(StandardTB, "GroupB", GroupCmd, 2365, tbsButton)->SetImageIndex(17);
    button(StandardTB, "UngroupB", UngroupCmd, 2366, tbsButton);
    ShowGridB = button(StandardTB, "ShowGridB", nullptr, 2367, tbsCheck);
    ShowGridB->SetImageIndex(18);
    ShowGridB->SetDown(true);
    // A check button has already changed its Down state when the click arrives, so the new state
    // is passed on as it is.
    ShowGridB->OnClick = [this](TObject*) { SetShowGrid(ShowGridB->Down()); };
    AlignToGridB = button(StandardTB, "AlignToGridB", nullptr, 2368, tbsCheck);
    AlignToGridB->SetImageIndex(19);
    AlignToGridB->SetDown(true);
    AlignToGridB->OnClick = [this](TObject*) { SetGridAlign(AlignToGridB->Down()); };
    ScaleCB = new TComboBox(this);
    ScaleCB->SetName("ScaleCB");
    ScaleCB->SetParent(StandardTB);
    ScaleCB->SetWidth(70);
    FLocalTexts.push_back({ScaleCB, 0, 2370});
    ScaleCB->OnClick = [this](TObject*) { ApplyScaleBox(); };
    StandardTB->ArrangeButtons();
    // The formatting and alignment tool bars come with their own commands.
    TextTB = toolBar(DockTop, "TextTB", 2320);
    FrameTB = toolBar(DockTop, "FrameTB", 2337);
    AlignTB = toolBar(DockTop, "AlignTB", 2307);
    ExtraToolsTB = toolBar(DockTop, "ExtraToolsTB", 2371);
    for (TToolBar* tb : {TextTB, FrameTB, AlignTB, ExtraToolsTB})
        tb->SetVisible(false);
    // Each is a band of the control bar, as wide as its buttons (those made later too).
    for (TToolBar* tb : {StandardTB, TextTB, FrameTB, AlignTB, ExtraToolsTB}) {
        // The helper aligned the bars to the top. That alignment is removed before docking so that
        // the control bar can place them as bands.
        tb->SetAlign(alNone);
        tb->ManualDock(DockTop);
    }

    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    DockBottom = controlBar("DockBottom", alBottom);
    auto dockSite = [this](TWinControl* parent, const char* name, TAlign align) {
        auto* site = new TvrDockSite(this);
        site->SetName(name);
        site->SetParent(parent);
        site->SetAlign(align);
        site->SetDockSite(true);
        site->SetDesignerForm(this);
        // The site starts with no width, or no height at the bottom, and grows when a window is
        // docked in it.
        site->SetAutoSize(true);
        if (align == alBottom) site->SetHeight(0);
        else site->SetWidth(0);
        return site;
    };
    LeftDockSite1 = dockSite(this, "LeftDockSite1", alLeft);
    ObjectsTB1 = new TToolBar(this);
    ObjectsTB1->SetName("ObjectsTB1");
    ObjectsTB1->SetParent(this);
    ObjectsTB1->SetAlign(alLeft);
    ObjectsTB1->SetWidth(27);
    ObjectsTB1->SetFlat(true);
    ObjectsTB1->SetImages(GetResources().GetObjectImages());
    // Named for screen readers as the other bars are by their captions (it never floats, so the
    // caption shows nowhere).
    ObjectsTB1->SetCaption("对象");
    BackPanel = panel(this, "BackPanel", alClient, 0);
    TabPanel = panel(BackPanel, "TabPanel", alTop, 23);
    LeftDockSite2 = dockSite(BackPanel, "LeftDockSite2", alLeft);
    RightDockSite = dockSite(BackPanel, "RightDockSite", alRight);
    // This panel and CodePanel both fill the same area of BackPanel. SelectPage shows one and
    // hides the other, depending on whether a page or the script is selected.
    ScrollBoxPanel = panel(BackPanel, "ScrollBoxPanel", alClient, 0);
    CodePanel = panel(BackPanel, "CodePanel", alClient, 0);
    CodePanel->SetVisible(false);

    PageTabs = new TTabControl(this);
    PageTabs->SetName("PageTabs");
    PageTabs->SetParent(TabPanel);
    PageTabs->SetAlign(alClient);
    PageTabs->OnChanging = [this](TObject*, bool& allow) { PageTabsChanging(allow); };
    PageTabs->OnChange = [this](TObject*) { PageTabsChange(); };
    PageTabs->OnTabDragDrop = [this](TObject*, int from, int to) { PageTabDragDrop(from, to); };
    PageTabs->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        if (b != mbRight) return;
        const TPoint p = PageTabs->ClientToScreen(TPoint(x, y));
        TabPopup->Popup(p.X, p.Y);
    };

    TopRuler = new TvrRuler(this);
    TopRuler->SetName("TopRuler");
    TopRuler->SetParent(ScrollBoxPanel);
    TopRuler->SetAlign(alTop);
    TopRuler->SetHeight(20);
    LeftRuler = new TvrRuler(this);
    LeftRuler->SetName("LeftRuler");
    LeftRuler->SetParent(ScrollBoxPanel);
    LeftRuler->SetAlign(alLeft);
    LeftRuler->SetWidth(20);
    // It passes the keys on to the workspace, so the arrow keys move and size the selection.
    ScrollBox = new TvrScrollBox(this);
    ScrollBox->SetName("ScrollBox");
    ScrollBox->SetParent(ScrollBoxPanel);
    ScrollBox->SetAlign(alClient);
    ScrollBox->SetColor(clBtnShadow);
    // Lines the rulers up with the page. When the workspace is scrolled to Left = -30, the top
    // ruler begins at the box's edge and starts counting at 30; at Left = 10 it is shifted by 10
    // and starts at 0. The top ruler also spans the left ruler, so it adds ScrollBox->Left(),
    // while the left one needs no such term.
    ScrollBox->OnResize = [this](TObject*) {
        const int l = Workspace->Left(), t = Workspace->Top();
        TopRuler->SetOffset(l < 0 ? ScrollBox->Left() + 2 : ScrollBox->Left() + l + 2);
        TopRuler->SetStart(l < 0 ? -l : 0);
        LeftRuler->SetOffset(t < 0 ? 2 : t + 2);
        LeftRuler->SetStart(t < 0 ? -t : 0);
    };

    Workspace = new TDesignerWorkspace(this);
    Workspace->SetName("Workspace");
    Workspace->SetParent(ScrollBox);
    // The workspace works on these two lists through pointers. Clearing or assigning them is seen
    // there at once, but the lists themselves must stay members that live as long as the workspace
    // uses them.
    Workspace->Objects = &DesignerObjects;
    Workspace->SelectedObjects = &DesignerSelection;
    Workspace->SetPopupMenu(PagePopup);
    Workspace->OnModified = [this](TObject* s) { ObjectModified(s); };
    Workspace->OnSelectionChange = [this](TObject* s) { SelectionChanged(s); };
    Workspace->OnInsertRequest = [this](TObject*) { ObjectInserted(); };
    Workspace->OnPositionInfo = [this](const TvrFloatRect& r) { PositionChanged(r); };
    // Moving the origin needs the same ruler update as a resize, so the scroll box's handler is
    // called directly.
    Workspace->OnOriginMoved = [this](TObject*) {
        if (ScrollBox->OnResize) ScrollBox->OnResize(ScrollBox);
    };
    // Ctrl+wheel over the page zooms, before the scroll box would scroll.
    const auto zoomWheel = [this](TObject*, TShiftState shift, int delta, TPoint at, bool& handled) {
        if (shift.Contains(ssCtrl)) handled = DoMouseWheel(shift, delta, at);
    };
    Workspace->OnMouseWheel = zoomWheel;
    ScrollBox->OnMouseWheel = zoomWheel;

    CodeTB = toolBar(CodePanel, "CodeTB", 0);
    CodeDockSite = dockSite(CodePanel, "CodeDockSite", alBottom);
    CodeMemo = new TvrSyntaxMemo(this);
    CodeMemo->SetName("CodeMemo");
    CodeMemo->SetParent(CodePanel);
    CodeMemo->SetAlign(alClient);
    CodeMemo->SetColor(clWindow);

    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    // For a dialog the number in the caption field names its file filter; Localize passes that
    // text to SetFilter.
    FLocalTexts.push_back({OpenDialog, 2471, 0});
    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetName("SaveDialog");
}

void TvrDesignerForm::CreateStatusBar() {
    const bool large = Screen()->PixelsPerInch() > 96;
    // Panel widths are 75, 230 and 50 pixels at 96 dots per inch, and 100, 280 and 50 above that.
    // The panels hold the units, the position and the selected object, in this order.
    for (int w : {large ? 100 : 75, large ? 280 : 230, 50})
        StatusBar->AddPanel()->SetWidth(w);
    StatusBar->Panels(1)->OwnerDraw = true;
    if (large) StatusBar->SetHeight(24);
    StatusBar->OnDrawPanel = [this](TStatusBar*, TStatusPanel*, const TRect& r) { DrawPositionPanel(r); };
    // A double click arrives without coordinates, so the panel under the preceding mouse press is
    // remembered. The double-click handler then reacts for panel 0 alone.
    StatusBar->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int) {
        FStatusPanelDown = StatusBar->PanelAt(x);
    };
    StatusBar->OnDblClick = [this](TObject*) {
        if (FStatusPanelDown == 0) UnitsPanelDoubleClick();
    };
}

// Sets up the state behind the controls: undo buffer, clipboard, paste timer, restrictions and
// zoom list. It runs before the window is shown, and DoShow relies on the undo buffer made here
// when it loads the report.
void TvrDesignerForm::InitDesigner() {
    FScale = 1;
    // The empty script of a new report and the event handlers come from these.
    RegisterScriptTemplates();
    FUndoBuffer = std::make_unique<TvrUndoBuffer>(PictureCache());
    FClipboard = std::make_unique<TvrClipboard>(this);
    // Objects copied in another window (or another designer) can be pasted here: the paste
    // command follows the system clipboard every second.
    Timer = new TTimer(this);
    Timer->SetName("Timer");
    Timer->SetInterval(1000);
    // On the code page, where Page() is null, paste stays enabled whatever the object clipboard
    // holds.
    Timer->OnTimer = [this](TObject*) { PasteCmd->SetEnabled(!Page() || FClipboard->PasteAvailable()); };
    FRecentFiles = std::make_unique<TStringList>();
    for (String& s : FTabScroll)
        s.clear();
    // A preview designer works with a temporary component: it copies the close question, template
    // extension and restrictions of the current one, then adds seven restrictions of its own.
    // Saving is not among the seven. DoneDesigner drops the temporary component and restores the
    // saved pointer.
    if (PreviewDesigner()) {
        FSavedComponent = DesignerComponent;
        TvrDesignerRestrictions saved = FSavedComponent ? FSavedComponent->Restrictions : TvrDesignerRestrictions();
        FTempComponent = std::make_unique<TvrDesigner>(nullptr);
        if (FSavedComponent) {
            FTempComponent->CloseQuery = FSavedComponent->CloseQuery;
            FTempComponent->TemplatesExt = FSavedComponent->TemplatesExt;
        }
        FTempComponent->Restrictions = saved;
        for (TvrDesignerRestriction r : {drDontDeletePage, drDontCreatePage, drDontCreateReport, drDontLoadReport,
                                         drDontPreviewReport, drDontEditVariables, drDontChangeReportOptions})
            FTempComponent->Restrictions.Include(r);
        ObjectBandB->SetEnabled(false);
    }
    NewReportCmd->SetEnabled(IsAllowed(drDontCreateReport));
    NewItemCmd->SetEnabled(IsAllowed(drDontCreateReport));
    NewPageCmd->SetEnabled(IsAllowed(drDontCreatePage));
    // Combined with the present state, so a dialog command that was switched off earlier is not
    // switched on again here.
    NewDialogCmd->SetEnabled(NewDialogCmd->Enabled() && IsAllowed(drDontCreatePage));
    SaveAsCmd->SetEnabled(IsAllowed(drDontSaveReport));
    OpenCmd->SetEnabled(IsAllowed(drDontLoadReport));
    PreviewCmd->SetEnabled(IsAllowed(drDontPreviewReport));
    ReportDataCmd->SetEnabled(IsAllowed(drDontEditReportData));
    VariablesCmd->SetEnabled(IsAllowed(drDontEditVariables));
    ReportStylesCmd->SetEnabled(IsAllowed(drDontChangeReportOptions));
    for (const char* s : {"25%", "50%", "75%", "100%", "150%", "200%"})
        ScaleCB->Items()->Add(s);
    // The two fitting modes follow the six percentages, at positions 6 and 7 of the list.
    ScaleCB->Items()->Add(GetResources().GetString("zmPageWidth"));
    ScaleCB->Items()->Add(GetResources().GetString("zmWholePage"));
    ScaleCB->SetText("100%");
    if (DesignerComponent) TemplateFolder = DesignerComponent->TemplateDir;
    ConnectionsMI->SetVisible(DesignerComponent && DesignerComponent->Standalone);
}

// The dialog form is detached while the designer is still complete. The temporary component is
// destroyed before the pointer is restored, so the saved value is the one that remains.
void TvrDesignerForm::DoneDesigner() {
    AttachDialogForm(false);
    if (FTempComponent) {
        FTempComponent.reset();
        DesignerComponent = FSavedComponent;
    }
}

void TvrDesignerForm::DoShow() {
    // The flag is set before the work starts, so showing the window again, even during loading,
    // does not load the report a second time.
    if (!FShown) {
        FShown = true;
        BuildLanguageMenu();
        RestoreSettings(false, false);
        ReloadReport();
        // Settings are restored in two calls, one on each side of loading, and the second can
        // count on the pages and the tool windows' contents being there. The component's OnShow
        // handler runs after both.
        RestoreSettings(false, true);
        if (DesignerComponent && DesignerComponent->OnShow) DesignerComponent->OnShow(this);
        if (TemplateFolder.empty() && Report()) TemplateFolder = Report()->GetApplicationFolder();
    }
    TvrDesignerHost::DoShow();
}

Integer TvrDesignerForm::Perform(Cardinal Msg, std::uintptr_t WParam, std::intptr_t LParam) {
    // The call is queued, and the conditions are tested when it runs rather than now. If the
    // window is destroyed first, the destructor discards it.
    if (Msg == vrDesignerStartUpMessage) {
        // The start message arrives once the window is on screen.
        PostDeferredCall(this, [this] {
            if (DesignerComponent && DesignerComponent->OnShowStartupScreen && ShowStartup)
                DesignerComponent->OnShowStartupScreen(this);
        });
        return 0;
    }
    return TvrDesignerHost::Perform(Msg, WParam, LParam);
}

// --- the designer interface -------------------------------------------------------------------------

void TvrDesignerForm::CodeToReport() {
    // While the designer is open the code editor holds the current script, and this overwrites the
    // report's copy. Whoever changes the report's script must therefore load it into CodeMemo
    // before SetModified runs.
    if (Report()) Report()->ScriptText()->Assign(CodeMemo->Lines());
}

// The central step after a change: store the flag, copy the script, record a snapshot, then
// refresh the parts of the window that did not make the change. ReloadReport also calls it with
// false, which records the loaded state as the first snapshot; undo needs that one as its base.
void TvrDesignerForm::SetModified(bool Value) {
    TvrDesignerHost::SetModified(Value);
    CodeToReport();
    if (FUndoBuffer) {
        // The workspace and the inspector change the selected objects (and the page's guides);
        // what else announces a change may have changed any object.
        const bool selectionOnly = ModifyOriginator && (ModifyOriginator == Workspace ||
                                                        ModifyOriginator == ObjectInspector);
        TvrObjectList changed = DesignerSelection;
        if (Page()) changed.push_back(Page());
        FUndoBuffer->Changed(changed, !selectionOnly);
        // In a preview designer a snapshot covers the current page, otherwise the whole report.
        if (PreviewDesigner()) {
            if (Page()) FUndoBuffer->AddUndo(Page());
        } else if (Report()) {
            FUndoBuffer->AddUndo(Report());
        }
        // A new change makes the undone states unreachable, so the redo list is emptied with each
        // snapshot.
        FUndoBuffer->ClearRedo();
    }
    SaveCmd->SetEnabled(Modified() && IsAllowed(drDontSaveReport));
    // A local copy keeps the source fixed for the rest of the method, even if one of the refreshes
    // below sets the member again.
    TComponent* originator = ModifyOriginator;
    if (originator != this) RefreshControlStates();
    RefreshDialogForm();
    // A change made by the workspace itself skips this step; changes from elsewhere need the view
    // updated and the bands arranged again.
    if (originator != Workspace && Page()) {
        Workspace->UpdateView();
        // A reload arranged the bands when it selected the page, just before.
        if (!FReportReloading) Workspace->AdjustBands(true);
    }
    // The inspector shows the values the change gave (unless it made the change itself), and the
    // report tree the names. A reload showed the page's values when it selected the page, just
    // before.
    if (ObjectInspector && originator != ObjectInspector && !ObjectInspector->Locked() &&
        !(FReportReloading && Page()))
        ObjectInspector->RefreshProperties();
    // A page renamed in the inspector: its tab takes the new name (the page stays shown and the
    // inspector keeps the focus).
    if (originator && originator == ObjectInspector && Page() && !DesignerSelection.empty() &&
        DesignerSelection.front() == Page()) {
        PageTabs->SetTabs(PageTabTexts());
    }
    // After a reload the tree was rebuilt with the pages just before.
    if (ReportTreeForm && !FReportReloading) ReportTreeForm->RebuildTree();
    // The source applies to one change. Left set, it would make the next caller look like the
    // workspace or inspector and narrow what the undo buffer treats as changed.
    ModifyOriginator = nullptr;
}

// Switches the window to a page, or to the script when APage is null. The dialog form of the page
// being left is detached first. The workspace is then moved into the scroll box or the dialog's
// form, given the units, grid and scale for that kind of page, and finally the object lists are
// rebuilt.
void TvrDesignerForm::SelectPage(TvrPage* APage) {
    AttachDialogForm(false);
    TvrDesignerHost::SelectPage(APage);
    Workspace->Page = APage;
    // Tab 0 is the code page, so the page at index 0 sits on tab 1. The number is also kept in
    // FCurrentTab.
    const int index = APage ? IndexOfPage(APage) + 1 : 0;
    PageTabs->SetTabIndex(index);
    FCurrentTab = index;
    ScrollBoxPanel->SetVisible(APage != nullptr);
    CodePanel->SetVisible(APage == nullptr);
    UpdatePalette();
    // The code page has no objects, so both lists are emptied and the method returns before the
    // workspace is set up or unlocked.
    if (!APage) {
        DesignerObjects.clear();
        DesignerSelection.clear();
        RefreshControlStates();
        if (CodeMemo->CanFocus() && Visible()) CodeMemo->SetFocus();
        return;
    }
    if (auto* rp = dynamic_cast<TvrReportPage*>(APage)) {
        Workspace->SetParent(ScrollBox);
        Workspace->SetAlign(alNone);
        Workspace->SetScale(FScale);
        // A dot-matrix page is measured in characters. Other report pages return to PageUnits,
        // which undoes the pixels set for a dialog or data page.
        SetUnits(dynamic_cast<TvrDMPPage*>(rp) ? ruChars : PageUnits);
        UpdateWorkspaceBounds();
    } else if (auto* dp = dynamic_cast<TvrDialogPage*>(APage)) {
        // Edited as its form: the workspace fills the form, which shows framed in the scroll box
        // and measured in pixels on the rulers and in the status bar.
        SetUnits(ruPixels);
        TvrDialogForm* form = dp->Form();
        Workspace->SetParent(form);
        Workspace->SetAlign(alClient);
        Workspace->SetGridType(3);
        Workspace->GridX = Workspace->GridY = GridSize4;
        Workspace->SetWorkspaceColor(dp->Color());
        // Dialog and data pages are shown at scale 1. FScale is not changed, so a report page
        // selected later gets its zoom back.
        Workspace->SetScale(1);
        Workspace->SetPageDimensions(0, 0, TRect());
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsSizeable);
        AttachDialogForm(true);
        form->Show();
        RefreshDialogForm();
    } else if (dynamic_cast<TvrDataPage*>(APage)) {
        TvrDesignerHost::SetUnits(ruPixels);
        StatusBar->Panels(0)->SetText(GetResources().GetString("dsPix"));
        Workspace->SetParent(ScrollBox);
        Workspace->SetAlign(alNone);
        Workspace->SetScale(1);
        Workspace->SetGridType(5);
        Workspace->GridX = Workspace->GridY = GridSize4;
        UpdateWorkspaceBounds();
    }
    // The check on Visible() matters during the first DoShow, which selects a page before the
    // window is on screen.
    if (ScrollBox->CanFocus() && Visible()) ScrollBox->SetFocus();
    RebuildObjectLists();
    // Comes last because the scroll position depends on the workspace's bounds, which were set
    // above.
    RestoreTabScroll();
}

// The caller receives its own copy; changing it does not affect the editor. ShowCode is the way to
// put new lines back.
std::unique_ptr<TStringList> TvrDesignerForm::GetCode() {
    auto list = std::make_unique<TStringList>();
    list->Assign(CodeMemo->Lines());
    return list;
}

void TvrDesignerForm::ShowCode(const TStrings* Lines, Integer Line, Integer Column, bool Focus) {
    // The code page's editor holds the script while the designer is open: the new lines go there,
    // not only into the report's script, which the editor's text replaces on save and preview.
    if (Lines) {
        CodeMemo->SetLines(*Lines);
        // Marks the text as edited, so that leaving the code page turns it into a modification of
        // the report, as PageTabsChanging does for typed text.
        CodeMemo->SetModified(true);
    }
    TvrDesignerHost::ShowCode(Lines, Line, Column, Focus);
    CodeMemo->MoveCaret(Column, Line);
    if (Focus && CodeMemo->CanFocus() && Visible()) CodeMemo->SetFocus();
}

// Drops the pointers to pages and objects held in the lists, the tool windows and the workspace,
// so that the report may delete or reorder them. The workspace stays locked until a page is
// selected and RebuildObjectLists unlocks it.
void TvrDesignerForm::LockDesigner() {
    DesignerObjects.clear();
    DesignerSelection.clear();
    AttachDialogForm(false);
    LockToolWindows();
    Workspace->Lock();
    // The page may go away now (a new, loaded or undone report).
    Workspace->Page = nullptr;
}

// Searches the report's objects for the first subreport that shows this page. Subreport may be
// null when the caller wants only the answer, and it is not written when the result is false.
bool TvrDesignerForm::PageOfSubreport(TvrPage* APage, TvrComponent** Subreport) const {
    if (!APage || !Report()) return false;
    for (TvrComponent* o : Report()->AllObjects())
        if (auto* s = dynamic_cast<TvrSubreport*>(o); s && s->Page() == APage) {
            if (Subreport) *Subreport = s;
            return true;
        }
    return false;
}

std::vector<String> TvrDesignerForm::PageTabTexts() const {
    std::vector<String> tabs{GetResources().GetString("dsCode")};
    TvrReport* r = Report();
    // A subreport's page is named after the first subreport showing it: one pass over the
    // objects finds them for every page.
    std::unordered_map<const TvrPage*, TvrComponent*> subreportOf;
    // try_emplace keeps an existing entry, so when two subreports show the same page the first one
    // gives the tab its name.
    for (TvrComponent* o : r->AllObjects())
        if (auto* s = vrClassCast<TvrSubreport>(o)) subreportOf.try_emplace(s->Page(), s);
    const int count = r->GetPagesCount();
    for (int i = 0; i < count; ++i) {
        TvrPage* p = r->GetPage(i);
        // The name is chosen in this order: subreport, data page, the page's own name, then a
        // numbered caption. An unnamed page at index 2 gets the number 3.
        if (const auto sub = subreportOf.find(p); sub != subreportOf.end()) tabs.push_back(sub->second->Name());
        else if (dynamic_cast<TvrDataPage*>(p)) tabs.push_back(GetResources().GetString("dsData"));
        else if (!p->Name().empty()) tabs.push_back(p->Name());
        else tabs.push_back(GetResources().GetString("dsPage") + IntToStr(i + 1));
    }
    return tabs;
}

// Rebuilds the tabs and shows one page. Index -1 selects the code page, -2 the first page that is
// not a data page, and a valid index that page; anything else falls back to page 0. If -2 finds
// nothing, the code page is shown.
void TvrDesignerForm::ReloadPages(Integer Index) {
    AttachDialogForm(false);
    TvrReport* r = Report();
    const int count = r->GetPagesCount();
    for (int i = 0; i < count; ++i)
        r->GetPage(i)->InDesigner = true;
    // The tabs are replaced before SelectPage, which sets the tab index and needs the new tab to
    // exist.
    PageTabs->SetTabs(PageTabTexts());
    TvrPage* show = nullptr;
    if (Index == -1) {
        show = nullptr;
    } else if (Index == -2) {
        for (int i = 0; i < count && !show; ++i)
            if (!dynamic_cast<TvrDataPage*>(r->GetPage(i))) show = r->GetPage(i);
    } else if (Index >= 0 && Index < count) {
        show = r->GetPage(Index);
    } else if (count > 0) {
        show = r->GetPage(0);
    }
    SelectPage(show);
}

// Brings the window into line with a new or loaded report: adds starting pages if there are none,
// fills the editor, rebuilds the tabs and starts a fresh undo history.
void TvrDesignerForm::ReloadReport() {
    TvrReport* r = Report();
    // An empty report receives a data page first and a drawing page second, so the drawing page
    // lands on tab 2. Both are created with the report as their parent.
    if (r->GetPagesCount() == 0) {
        auto* data = new TvrDataPage(r);
        data->SetName("Data");
        TvrReportPage* page = r->DotMatrixReport ? new TvrDMPPage(r) : new TvrReportPage(r);
        page->SetName("Page1");
        page->SetDefaults();
    }
    if (!PreviewDesigner()) r->CheckDataPage();
    // Must come before SetModified below, which copies the editor's lines into the report. In the
    // other order the previous script would replace the new one.
    CodeMemo->SetLines(*r->ScriptText());
    SyncScriptSyntax();
    ReloadPages(-2);
    UpdateRecentFiles(r->LayoutFileName);
    UpdateCaption();
    FillStyleList();
    // The undo buffer was created with this picture cache, so cache and history are emptied
    // together.
    PictureCache()->Clear();
    FUndoBuffer->ClearUndo();
    FUndoBuffer->ClearRedo();
    // Tells SetModified that the page, the inspector and the tree were brought up to date a moment
    // ago, so it skips those refreshes. The call itself is still needed for the first undo
    // snapshot.
    FReportReloading = true;
    SetModified(false);
    FReportReloading = false;
}

void TvrDesignerForm::UpdatePage() {
    Workspace->Invalidate();
}

// Collects the objects of the current page, adds the report and the page themselves, and makes the
// page the selection. It also finishes what LockDesigner began by setting the workspace's page
// again and unlocking it.
void TvrDesignerForm::RebuildObjectLists() {
    TvrPage* p = Page();
    DesignerObjects.clear();
    DesignerSelection.clear();
    if (!p) return;
    DesignerObjects = p->AllObjects();
    DesignerObjects.push_back(Report());
    DesignerObjects.push_back(p);
    DesignerSelection = {p};
    Workspace->Page = p;
    Workspace->Unlock();
    Workspace->AdjustBands(true);
    // Data sets may have come or gone with the page's objects.
    UpdateDataTree();
    // Passing this window as the sender, not the workspace, makes SelectionChanged update the
    // workspace view too.
    SelectionChanged(this);
}

void TvrDesignerForm::ObjectModified(TObject* Sender) {
    // A sender that is not a component gives nullptr, and SetModified then assumes that any object
    // may have changed.
    ModifyOriginator = dynamic_cast<TComponent*>(Sender);
    SetModified(true);
}

void TvrDesignerForm::SelectionChanged(TObject* Sender) {
    // When the workspace changed the selection itself, this update is skipped.
    if (Sender != Workspace && Page()) Workspace->UpdateView();
    RefreshControlStates();
    ShowSelectionInToolWindows(Sender);
}

// --- page tabs --------------------------------------------------------------------------------------

void TvrDesignerForm::PageTabsChanging(bool& Allow) {
    // The tab stays where it is in a preview designer, which edits one page, and while a script is
    // running.
    if (PreviewDesigner() || ScriptRunning) {
        Allow = false;
        return;
    }
    // Typing in the script sets the editor's own flag. On leaving the code page that flag becomes
    // one modification of the report, so the edits made since then form a single undo step.
    if (!Page() && CodeMemo->Modified()) {
        CodeMemo->SetModified(false);
        SetModified(true);
    }
    // Stores the scroll position of the tab being left; SelectPage restores that of the new tab
    // through RestoreTabScroll.
    SaveTabScroll();
}

void TvrDesignerForm::PageTabsChange() {
    int index = PageTabs->TabIndex();
    // Forbidden tabs are skipped to the right. With script and data sets both restricted, a click
    // on tab 0 moves to 1 and then to 2, provided there are more than two tabs. SelectPage then
    // corrects the visible tab.
    if (index == 0 && !IsAllowed(drDontEditReportScript)) index = 1;
    if (index == 1 && !IsAllowed(drDontEditInternalDatasets) && PageTabs->TabCount() > 2) index = 2;
    if (index == 0) SelectPage(nullptr);
    else SelectPage(Report()->GetPage(index - 1));
}

void TvrDesignerForm::PageTabDragDrop(int From, int To) {
    // Tabs 0 and 1, the code and data pages, keep their places: they can neither be dragged nor be
    // dropped on.
    if (From < 2 || To < 2 || PreviewDesigner()) return;
    TvrPage* moved = Report()->GetPage(From - 1);
    LockDesigner();
    PageTabs->MoveTab(From, To);
    // Page indexes are one less than tab indexes. Dragging tab 4 to tab 2 moves page 3 to index 1,
    // and ReloadPages then shows it there.
    Report()->MoveChild(moved, To - 1);
    ReloadPages(To - 1);
    SetModified(true);
}

// --- enabled state ----------------------------------------------------------------------------------

void TvrDesignerForm::RefreshControlStates() {
    // Set while the controls are filled from the selection, so that handlers which test it can
    // tell this from a user's input.
    FUpdating = true;
    RefreshFormatControls();
    TvrPage* p = Page();
    TvrComponent* first = DesignerSelection.empty() ? nullptr : DesignerSelection.front();
    // True when the first selected object is something other than the page itself. Delete, group
    // and, on a page, cut and copy depend on it.
    const bool S = first && first != p;
    // The first snapshot is the state at loading, so undo needs a second one to have something to
    // go back to.
    UndoCmd->SetEnabled(FUndoBuffer && FUndoBuffer->UndoCount() > 1);
    RedoCmd->SetEnabled(FUndoBuffer && FUndoBuffer->RedoCount() > 0 && p);
    // On the code page p is null, and the command stays enabled for the text.
    CutCmd->SetEnabled(!p || S);
    CopyCmd->SetEnabled(!p || S);
    PasteCmd->SetEnabled(!p || (FClipboard && FClipboard->PasteAvailable()));
    int pages = Report() ? Report()->GetPagesCount() : 0;
    // With at least three pages required, a report with a data page and one other page keeps both.
    // Data pages and inherited pages cannot be deleted here at all.
    DeletePageCmd->SetEnabled(pages >= 3 && p && !dynamic_cast<TvrDataPage*>(p) && IsAllowed(drDontDeletePage) &&
                              !p->IsInherited());
    SaveCmd->SetEnabled(Modified() && IsAllowed(drDontSaveReport));
    PageSettingsCmd->SetEnabled(PageSettingsAllowed());
    DeleteCmd->SetEnabled(S);
    SelectAllCmd->SetEnabled(!p || !p->Children().empty());
    // The report is in the object list and can be selected, but it cannot be part of a group.
    GroupCmd->SetEnabled(S && first != Report());
    UngroupCmd->SetEnabled(S && first != Report());
    const bool reportPage = dynamic_cast<TvrReportPage*>(p) != nullptr;
    ScaleCB->SetEnabled(reportPage);
    // These tools work on report pages; elsewhere they are disabled and released, so that none
    // stays pressed.
    for (TToolButton* b : {HandToolB, ZoomToolB, TextToolB}) {
        b->SetEnabled(reportPage);
        if (!reportPage) b->SetDown(false);
    }
    // Panel 2: the one selected object.
    String text;
    if (DesignerSelection.size() == 1 && first) {
        text = first->Name();
        // The data field comes first: a text object bound to a field shows its data set and field,
        // and its text is shown when there is no field.
        if (auto* v = dynamic_cast<TvrView*>(first); v && !v->DataField.empty()) {
            text += ": " + Report()->GetAlias(v->DataSet()) + "." + "\"" + v->DataField + "\"";
        } else if (auto* m = dynamic_cast<TvrCustomMemoView*>(first)) {
            WideString memo = m->Memo()->Text();
            // The line break after the last line is not shown.
            while (!memo.empty() && (memo.back() == u'\n' || memo.back() == u'\r'))
                memo.pop_back();
            // The text is cut to 128 wide characters before conversion, so the limit counts
            // characters of the wide string and not UTF-8 bytes.
            text += ": " + WideToUtf8(memo.substr(0, 128));
        } else if (auto* d = dynamic_cast<TvrDataBand*>(first); d && d->DataSet()) {
            text += ": " + Report()->GetAlias(d->DataSet());
        } else if (auto* g = dynamic_cast<TvrGroupHeader*>(first)) {
            text += ": " + String(g->Condition);
        }
    }
    StatusBar->Panels(2)->SetText(text);
    FUpdating = false;
}

// --- closing ----------------------------------------------------------------------------------------

// A value typed into the inspector but not confirmed yet is written, so that saving, previewing
// and closing see it.
void TvrDesignerForm::CommitInspectorEdit() {
    // Selecting the current row again makes the inspector write its pending text. A negative row
    // means that nothing is selected and there is nothing to write.
    if (ObjectInspector && !ObjectInspector->Locked() && ObjectInspector->SelectedRow() >= 0)
        ObjectInspector->SelectRow(ObjectInspector->SelectedRow());
}

// Pending input is written first, so that the modified flag and the script are current when they
// are tested. The question is asked when the report is modified, saving is allowed and the
// component's CloseQuery setting is on. A running script prevents closing.
bool TvrDesignerForm::CloseQuery() {
    CommitInspectorEdit();
    if (ScriptRunning) return false;
    CodeToReport();
    if ((DesignerComponent && !DesignerComponent->CloseQuery) || !Modified() || !IsAllowed(drDontSaveReport))
        return TvrDesignerHost::CloseQuery();
    const Word answer = AskSaveChanges();
    if (answer == mrCancel || answer == IDCANCEL) {
        // The inherited method stores the flag alone. The override would also record an undo
        // snapshot and refresh the window.
        TvrDesignerHost::SetModified(true);
        return false;
    }
    if (PreviewDesigner()) {
        // A preview designer writes no file here. The answer is kept as the modified flag, which
        // DoClose passes on to the report.
        TvrDesignerHost::SetModified(answer == IDYES);
        return TvrDesignerHost::CloseQuery();
    }
    if (answer == IDYES) {
        // If saving fails or is cancelled, the window stays open and the report still counts as
        // modified.
        if (!SaveReportFile(false, true)) {
            TvrDesignerHost::SetModified(true);
            return false;
        }
        // Set again after a successful save, so that DoClose reports to the opener that the report
        // was changed. Answering no clears it instead.
        TvrDesignerHost::SetModified(true);
    } else {
        TvrDesignerHost::SetModified(false);
    }
    return TvrDesignerHost::CloseQuery();
}

void TvrDesignerForm::DoClose(TCloseAction& Action) {
    TvrDesignerHost::DoClose(Action);
    SaveSettings();
    // The flag as CloseQuery left it decides this, and DesignerModified is set but not cleared
    // here.
    if (Report() && Modified()) Report()->DesignerModified = true;
    // A window its report opened without waiting for it (also as an MDI child) goes when closed:
    // the report forgets it and opens a new one when asked again (hidden or minimised, it would
    // refuse every later opening).
    if (Report() && Report()->DesignerWindow() == this && !Modal() && Action != caNone) Action = caFree;
}

// --- texts ------------------------------------------------------------------------------------------

void TvrDesignerForm::Localize() {
    // Applies the queued texts according to the kind of target. A number of 0 means no text of
    // that kind, so the existing caption or hint is kept.
    for (const TLocalText& t : FLocalTexts) {
        const String caption = t.CaptionId ? GetResourceStringById(t.CaptionId) : String();
        const String hint = t.HintId ? GetResourceStringById(t.HintId) : String();
        if (auto* a = dynamic_cast<TCustomAction*>(t.Target)) {
            if (t.CaptionId) a->SetCaption(caption);
            if (t.HintId) a->SetHint(hint);
        } else if (auto* mi = dynamic_cast<TMenuItem*>(t.Target)) {
            if (t.CaptionId) mi->SetCaption(caption);
        } else if (auto* d = dynamic_cast<TOpenDialog*>(t.Target)) {
            d->SetFilter(caption);
        } else if (auto* c = dynamic_cast<TControl*>(t.Target)) {
            if (t.CaptionId) c->SetCaption(caption);
            if (t.HintId) c->SetHint(hint);
        }
    }
}

// --- start-up ---------------------------------------------------------------------------------------

void vrDesignerStartUp() {
    // A second call returns at once, so classes, categories and editors are registered a single
    // time.
    static bool done = false;
    if (done) return;
    done = true;
    vrStartUp();
    vrrcDesignStartUp();
    // Installs the function that creates the designer window, so code that asks for a designer
    // through vrDesignerClass() does not need to know this form class.
    vrDesignerClass() = [](TComponent* owner, TvrReport* report, bool previewDesigner) -> TvrCustomDesigner* {
        return new TvrDesignerForm(owner, report, previewDesigner);
    };
    TvrObjectCollection* r = ReportObjectRegistry();
    // The line and shape classes are registered several times each, with a different number in the
    // fifth argument: 0 to 4 gives five line entries and five shape entries from two classes.
    const auto& line = TvrLineView::StaticClassInfo();
    const auto& shape = TvrShapeView::StaticClassInfo();
    r->RegisterObject(&TvrMemoView::StaticClassInfo(), nullptr, String(), String(), 0, 2, 3);
    r->RegisterObject(&TvrPictureView::StaticClassInfo(), nullptr, String(), String(), 0, 3, 0);
    r->RegisterObject(&TvrSubreport::StaticClassInfo(), nullptr, String(), String(), 0, 4, 10);
    r->RegisterObject(&TvrSysMemoView::StaticClassInfo(), nullptr, String(), String(), 0, 32, 0);
    // The categories are registered before the objects that refer to them by name, such as "Draw"
    // below.
    r->RegisterCategory("Draw", nullptr, "obCatDraw", 6);
    r->RegisterCategory("Other", nullptr, "obCatOther", 66);
    r->RegisterObject(&line, nullptr, String(), "Draw", 0, 5, 3);
    r->RegisterObject(&line, nullptr, "obDiagLine", "Draw", 1, 7, 0);
    r->RegisterObject(&line, nullptr, "obDiagLine", "Draw", 2, 63, 0);
    r->RegisterObject(&line, nullptr, "obDiagLine", "Draw", 3, 64, 0);
    r->RegisterObject(&line, nullptr, "obDiagLine", "Draw", 4, 65, 0);
    r->RegisterObject(&shape, nullptr, "obRect", "Draw", 0, 8, 0);
    r->RegisterObject(&shape, nullptr, "obRoundRect", "Draw", 1, 9, 0);
    r->RegisterObject(&shape, nullptr, "obEllipse", "Draw", 2, 10, 0);
    r->RegisterObject(&shape, nullptr, "obTrian", "Draw", 3, 11, 0);
    r->RegisterObject(&shape, nullptr, "obDiamond", "Draw", 4, 31, 0);
    vrRegisterCustomEditors();
    vrRegisterChartEditor();
    vrRegisterStdWizards();
}
