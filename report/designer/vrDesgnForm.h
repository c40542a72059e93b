// The designer window: one report's page tabs (code, data page, pages), the page workspace in its
// scroll box between rulers, the code page, the object palette, the menus and the standard tool
// bar, and the status bar with units, position and the selected object. It owns the undo buffer,
// the designer clipboard and the recent-file list. The tool windows (inspector, data and report
// trees, watches) dock into its dock sites and the tool bars into its control bars, and both come
// back where the user left them; commands whose dialogs are not built yet are disabled.
#pragma once

#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "gui/TabControl.h"
#include "report/designer/vrDesgnCtrls.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrDesgnUndo.h"
#include "report/designer/vrDesgnWorkspaceTools.h"
#include "report/vrDock.h"
#include "rtl/StringList.h"

#include <array>
#include <memory>
#include <vector>

class TvrSyntaxMemo;
class TvrReportPage;
class TvrObjectInspector;
class TvrDataTreeForm;
class TvrReportTreeForm;
class TvrWatchForm;
class TCustomIniFile;

class TvrDesignerForm : public TvrDesignerHost {
    ORV_META(TvrDesignerForm, TvrDesignerHost)
    TvrDesignerForm(TComponent* AOwner, TvrReport* Report, bool PreviewDesigner);
    ~TvrDesignerForm() override;

    // --- the designer interface ---
    void SetModified(bool Value) override;
    void SelectPage(TvrPage* Page) override;
    std::unique_ptr<TStringList> GetCode() override;
    String InsertExpression(const String& Expression) override;
    // The code page with its lines replaced (when given) and the caret at the 1-based line and
    // column; an event handler written by the inspector or a component editor lands here.
    void ShowCode(const TStrings* Lines, Integer Line, Integer Column, bool Focus) override;
    void LockDesigner() override;
    void ReloadPages(Integer Index) override;
    void ReloadReport() override;
    void UpdateDataTree() override;
    void UpdatePage() override;
    Integer Perform(Cardinal Msg, std::uintptr_t WParam, std::intptr_t LParam) override;

    Extended Scale() const override { return FScale; }
    TvrDesignerWorkspace* PageWorkspace() override { return Workspace; }
    void SetScale(Extended Value) override;
    void SetUnits(TvrRulerUnits Value) override;

    // --- views' call-backs ---
    void ObjectModified(TObject* Sender);
    void SelectionChanged(TObject* Sender);
    void RebuildObjectLists();
    void RefreshControlStates();

    // --- the report's data (vrDesgnFormData.cpp) ---
    // The report data dialog; OK marks the report modified and refills the data tree.
    void EditReportData();
    // The named connections editor on the report.
    void EditConnections();
    // The data tree as the workspace sees it while a field is dragged from it.
    TvrDataTreeSource* DataTree() override;
    // The data tree's double click and its drops into the code editor.
    void BindDataTree();
    void DataTreeDblClick();
    void InsertDataTreeTextInCode();

    // --- file, report and page commands ---
    bool OpenReportFile(const String& FileName, bool UseEvents);
    bool SaveReportFile(bool SaveAs, bool UseEvents);
    Word AskSaveChanges();
    String ReportDisplayName() const;
    void UpdateCaption();
    void UpdateRecentFiles(const String& FileName);
    void ApplyNewReportDefaults();
    void GetTemplateList(TStrings* List);
    void Localize();
    void NewReport();
    // File, New...: the New Items dialog, after the save question of a modified report.
    void NewItem();
    void NewPage();
    void NewDialog();
    // The designer options dialog; afterwards changed units become the units of report pages.
    void EditDesignerOptions();
    // The report options dialog (unless the restrictions forbid it); OK marks the report modified.
    void EditReportOptions();
    // The page options dialog on the report page shown (not a subreport's); OK marks the report
    // modified and lays the page out again. Allowed while such a page shows and the restrictions
    // let the page options change.
    void EditPageSettings();
    bool PageSettingsAllowed() const;
    // Help on what the user works on.
    void ShowHelpContents();
    void DeletePage();
    void Preview();

    // --- edit commands ---
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void DeleteSelection();
    void SelectAll();

    // --- palette and insertion ---
    void BuildObjectPalette();
    void UpdatePalette();
    void SelectToolClick();
    // A palette button's click (the registry row of its Tag).
    void ObjectsButtonClick(int RowIndex);
    // A button on the extra tools' bar for each wizard that asks for one; it runs the wizard.
    void BuildWizardButtons();
    void ObjectInserted();
    // A band menu item's click (Tag = band kind, +100 for a vertical band).
    void InsertBand(int Tag);
    // The band menu's items of single bands the page already has are disabled.
    void BandsPopupPopup();
    // Default size of a clicked object and default band height in pixels, for the current units.
    void DefaultObjectSize(Extended& Width, Extended& Height) const;
    Extended DefaultBandHeight() const;

    // --- units, scale and status bar ---
    // What the scale box does on a click or Enter: a typed value, or the page width or whole page
    // items. A value that is no number raises EConvertError; a negative one is refused.
    void ApplyScaleBox();
    // Ctrl+wheel: notches (positive up).
    void WheelZoom(int Notches);
    void PositionChanged(const TvrFloatRect& Rect);
    void UnitsPanelDoubleClick();
    void UpdateWorkspaceBounds();
    void SaveTabScroll();
    void RestoreTabScroll();
    // The window's key handling (Shift+Ins, Ctrl+Ins, Shift+Del, Ctrl+E).
    void KeyDown(Word& Key, TShiftState Shift) override;
    // Keys the inspector and the report tree pass on (the window's OnKeyDown): F11 from the
    // inspector toggles it; the others are handled as the window's own.
    void ToolWindowKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

    // --- formatting tool bars and sample format ---
    // The handler of the formatting controls; it dispatches on the sender's Tag. The colour and
    // line-style drop-downs, the rotation menu and the highlight button call it with a selector
    // carrying their Tag.
    void ToolButtonClick(TObject* Sender);
    void FillStyleList();
    // Opens the colour drop-down below a colour button; a picked colour runs ToolButtonClick.
    void ShowColorSelector(TToolButton* Button);
    void ShowLineSelector();
    // The highlight editor on the first selected text object; OK copies the highlight to the
    // other selected text objects.
    void EditHighlight();
    // The colour and frame style last picked in the drop-downs.
    TColor PickedColor = clNone;
    Integer PickedFrameStyle = 0;

    // --- arranging ---
    void BringToFront();
    void SendToBack();
    // One alignment palette command (the Tag of its button, 1 to 12 in palette order).
    void AlignCommand(int Command);
    void EditSelectedObject();

    // --- find and replace ---
    void Find(bool ReplaceMode);
    void FindNext();
    String SearchText, SearchReplaceWith;
    bool SearchCase = false, SearchReplace = false;
    int SearchPosition = 0;

    // --- dialog pages (vrDesgnFormDialog.cpp) ---
    // The dialog page shown is edited as its form: the form, framed with its caption, inside the
    // scroll box at the page's place, with the workspace filling it; the user's moves and sizes of
    // it go into the page. False: the workspace leaves the form and the form is let go (hidden, a
    // window of its own again, as the report runs it). Every change of page or report lets it go
    // first.
    void AttachDialogForm(bool Attach);
    // The form of the dialog page being edited; nullptr when none is.
    class TvrDialogForm* DialogForm() const { return FDialogForm; }
    // After a change on the dialog page edited as its form: the workspace takes the page's colour
    // and stays in front of the controls on the form (it draws them itself).
    void RefreshDialogForm();

    // --- page popup ---
    void PagePopupPopup();
    void AddChildBand();
    // The tab order editor on a dialog page; the about box.
    void EditTabOrder();
    void ShowAbout();

    // --- state ---
    TvrUndoBuffer* UndoBuffer() const { return FUndoBuffer.get(); }
    TvrClipboard* DesignerClipboard() const { return FClipboard.get(); }
    TStringList* RecentFiles() const { return FRecentFiles.get(); }
    const String& DefaultExt() const { return FDefaultExt; }
    String TemplateFolder;
    TComponent* ModifyOriginator = nullptr;
    // The remembered units of report pages.
    TvrRulerUnits PageUnits = ruCM;
    bool EditAfterInsert = false;
    // The three texts of status panel 1.
    String PositionText, SizeText, ScaleText;
    bool ScriptRunning = false;
    // The start message runs the component's start-up event when this setting is on.
    bool ShowStartup = true;

    // --- controls ---
    TMainMenu* MainMenu = nullptr;
    TMenuItem *FileMenu = nullptr, *EditMenu = nullptr, *ReportMenu = nullptr, *ViewMenu = nullptr,
              *HelpMenu = nullptr, *SepMI11 = nullptr, *SepMI4 = nullptr, *ConnectionsMI = nullptr;
    TActionList* ActionList = nullptr;
    TAction *NewItemCmd = nullptr, *NewReportCmd = nullptr, *NewPageCmd = nullptr, *NewDialogCmd = nullptr,
            *OpenCmd = nullptr, *SaveCmd = nullptr, *SaveAsCmd = nullptr, *PreviewCmd = nullptr,
            *PageSettingsCmd = nullptr, *ExitCmd = nullptr, *DeletePageCmd = nullptr, *ReportDataCmd = nullptr,
            *VariablesCmd = nullptr, *ReportStylesCmd = nullptr, *ReportOptionsCmd = nullptr,
            *OptionsCmd = nullptr, *HelpContentsCmd = nullptr, *AboutCmd = nullptr, *UndoCmd = nullptr,
            *RedoCmd = nullptr, *CutCmd = nullptr, *CopyCmd = nullptr, *PasteCmd = nullptr,
            *DeleteCmd = nullptr, *SelectAllCmd = nullptr, *EditCmd = nullptr, *BringToFrontCmd = nullptr,
            *SendToBackCmd = nullptr, *GroupCmd = nullptr, *UngroupCmd = nullptr, *FindCmd = nullptr,
            *ReplaceCmd = nullptr, *FindNextCmd = nullptr, *ShowRulersCmd = nullptr, *ShowGuidesCmd = nullptr,
            *DeleteGuidesCmd = nullptr, *InspectorTBCmd = nullptr;
    TControlBar* DockTop = nullptr;
    TToolBar *StandardTB = nullptr, *TextTB = nullptr, *FrameTB = nullptr, *AlignTB = nullptr,
             *ExtraToolsTB = nullptr, *ObjectsTB1 = nullptr, *CodeTB = nullptr;
    TComboBox* ScaleCB = nullptr;
    TToolButton *ShowGridB = nullptr, *AlignToGridB = nullptr;
    // The palette: the six fixed buttons, then one per registry row (Tag = row index; 1000 for the
    // fixed ones).
    TToolButton *SelectToolB = nullptr, *HandToolB = nullptr, *ZoomToolB = nullptr, *TextToolB = nullptr,
                *FormatToolB = nullptr, *ObjectBandB = nullptr;
    std::vector<TToolButton*> PaletteButtons;
    TPopupMenu *BandsPopup = nullptr, *ObjectsPopup = nullptr, *TabPopup = nullptr, *PagePopup = nullptr;
    // The formatting controls.
    TComboBox *StyleCB = nullptr, *FontSizeCB = nullptr, *FrameWidthCB = nullptr;
    class TvrFontComboBox* FontNameCB = nullptr;
    TToolButton *BoldB = nullptr, *ItalicB = nullptr, *UnderlineB = nullptr, *FontB = nullptr, *FontColorB = nullptr,
                *HighlightB = nullptr, *RotateB = nullptr, *TextAlignLeftB = nullptr, *TextAlignCenterB = nullptr,
                *TextAlignRightB = nullptr, *TextAlignBlockB = nullptr, *TextAlignTopB = nullptr,
                *TextAlignMiddleB = nullptr, *TextAlignBottomB = nullptr, *FrameTopB = nullptr,
                *FrameBottomB = nullptr, *FrameLeftB = nullptr, *FrameRightB = nullptr, *FrameAllB = nullptr,
                *FrameNoB = nullptr, *ShadowB = nullptr, *FillColorB = nullptr, *FrameColorB = nullptr,
                *FrameStyleB = nullptr, *SetToGridB = nullptr;
    TPopupMenu *RotationPopup = nullptr, *DMPPopup = nullptr;
    // The alignment palette, in its order.
    TToolButton *AlignLeftsB = nullptr, *AlignHorzCentersB = nullptr, *AlignRightsB = nullptr, *AlignTopsB = nullptr,
                *AlignVertCentersB = nullptr, *AlignBottomsB = nullptr, *SpaceHorzB = nullptr, *SpaceVertB = nullptr,
                *CenterHorzB = nullptr, *CenterVertB = nullptr, *SameWidthB = nullptr, *SameHeightB = nullptr;
    TMenuItem *EditMI1 = nullptr, *AddChildMI = nullptr, *SepMI12 = nullptr, *SepMI8 = nullptr, *TabOrderMI = nullptr;
    TPanel *BackPanel = nullptr, *TabPanel = nullptr, *ScrollBoxPanel = nullptr, *CodePanel = nullptr;
    // The dock sites of the tool windows and the lower control bar of the tool bars.
    TvrDockSite *LeftDockSite1 = nullptr, *LeftDockSite2 = nullptr, *RightDockSite = nullptr,
                *CodeDockSite = nullptr;
    TControlBar* DockBottom = nullptr;
    TTabControl* PageTabs = nullptr;
    TvrRuler *TopRuler = nullptr, *LeftRuler = nullptr;
    TScrollBox* ScrollBox = nullptr;
    TDesignerWorkspace* Workspace = nullptr;
    TvrSyntaxMemo* CodeMemo = nullptr;
    TStatusBar* StatusBar = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    // Keeps the paste command's state with the system clipboard.
    TTimer* Timer = nullptr;

    // --- tool windows, settings and window layout (vrDesgnFormDock.cpp, vrDesgnFormSettings.cpp,
    // vrDesgnFormView.cpp) ---
    TvrObjectInspector* ObjectInspector = nullptr;
    TvrDataTreeForm* DataTreeForm = nullptr;
    TvrReportTreeForm* ReportTreeForm = nullptr;
    TvrWatchForm* WatchForm = nullptr;
    // Creates the tool windows (named as the stored dock layouts name them) and docks them in the
    // built-in arrangement.
    void CreateToolWindows();
    // The inspector and the report tree follow the selection and the page's objects; before the
    // objects may go away they let go of them.
    void ShowSelectionInToolWindows(TObject* Sender);
    void LockToolWindows();
    // Keeps the report tree, the data tree, the inspector, the watch list and the floating tool
    // bars above the other windows, or lets them down, without activating, moving or resizing
    // them; docked ones are left alone.
    void SetToolWindowsTopmost(bool Value);
    // The application came into use or went out of it, or a modal window came over the designer
    // or went: the tool windows stay above only while it is in use, nothing modal is over it and
    // the report shows no preview window.
    void ApplicationActiveChanged(bool Active);
    // The tool bars the settings keep and the View menu toggles, in the order they are saved.
    std::vector<TToolBar*> LayoutToolBars() const;
    std::vector<TvrDockSite*> DockSites() const;
    // Writes the settings and the layout into the report's settings location; nothing in the
    // preview designer or while the workspace colour is 0.
    void SaveSettings();
    // Reads them back (the built-in layout when asked or when nothing usable is stored); with
    // WindowOnly only the window's own place and size.
    void RestoreSettings(bool UseBuiltInLayout, bool WindowOnly);
    // The built-in layout as ini text, lines separated by ";".
    static String BuiltInLayout();
    // Grid steps: centimetres, inches, pixels, and of dialog and data pages in pixels.
    Extended GridSize1 = 0.1, GridSize2 = 0.1, GridSize3 = 4, GridSize4 = 4;
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    bool GridAlign() const { return FGridAlign; }
    void SetGridAlign(bool Value);
    bool ShowRulers() const { return FShowRulers; }
    void SetShowRulers(bool Value);
    bool ShowGuides() const { return FShowGuides; }
    void SetShowGuides(bool Value);
    TColor WorkspaceColor() const { return FWorkspaceColor; }
    void SetWorkspaceColor(TColor Value);
    TColor ToolsColor() const { return FToolsColor; }
    void SetToolsColor(TColor Value);
    // The View menu's tool bar and tool window commands.
    TMenuItem *ToolbarsMI = nullptr, *ToolsMI = nullptr, *LanguageMI = nullptr;
    TAction *ToolbarsCmd = nullptr, *StandardTBCmd = nullptr, *TextTBCmd = nullptr, *FrameTBCmd = nullptr,
            *AlignTBCmd = nullptr, *ExtraTBCmd = nullptr, *DataTreeTBCmd = nullptr, *ReportTreeTBCmd = nullptr;
    // Sets the check marks of the tool bar and tool window commands from what shows.
    void UpdateToolbarsChecks();
    void ToggleToolBar(TToolBar* ToolBar, TAction* Command);
    void ToggleToolWindow(TForm* Window, TAction* Command);
    // The language items: one per language of the resource manager, the stored one checked.
    void BuildLanguageMenu();
    void LanguageItemClick(TMenuItem* Item);

    // --- script page and debugger (vrDesgnFormCode.cpp) ---
    TPanel* LangPanel = nullptr;
    TLabel* LangL = nullptr;
    TComboBox* LangCB = nullptr;
    TToolButton *OpenScriptB = nullptr, *SaveScriptB = nullptr, *RunScriptB = nullptr, *RunToCursorB = nullptr,
                *StepScriptB = nullptr, *StopScriptB = nullptr, *EvaluateB = nullptr, *BreakPointB = nullptr;
    TOpenDialog* OpenScriptDialog = nullptr;
    TSaveDialog* SaveScriptDialog = nullptr;
    // The script waits at a stop; every line stops.
    bool ScriptPaused = false;
    bool StepMode = false;
    // The code editor's colouring and the script dialogs' filter and extension follow the
    // report's script language.
    void SyncScriptSyntax();
    void LangCBClick();
    void OpenScriptBClick();
    void SaveScriptBClick();
    // Run (RunScriptB), step (StepScriptB) or run to cursor (any other sender); while paused it
    // continues.
    void RunScriptBClick(TObject* Sender);
    void RunToCursorBClick();
    void StopScriptBClick();
    void EvaluateBClick();
    void BreakPointBClick();
    // The report script's line hook while debugging: stops at breakpoints and steps, and waits
    // in the message loop until a command continues.
    void ScriptRunLine(const String& Position);
    void RefreshWatches();
    // Completion entries (object value = TvrCompletionKind) for the text before the caret.
    void GetCompletionList(const String& Text, TStrings* List);
    // The debugger keys of the code page; Key becomes 0 when one was handled.
    void ScriptKeyDown(Word& Key, TShiftState Shift);

protected:
    bool CloseQuery() override;
    void DoClose(TCloseAction& Action) override;
    void DoShow() override;

private:
    // The window's key handling before the focused control's: the workspace's keys on a dialog
    // or the data page, the clipboard keys outside the inspector's edit, Ctrl+E, Enter in the
    // font size and scale boxes.
    void DesignerKeys(Word& Key, TShiftState Shift);
    // Writes a value typed into the inspector and not yet confirmed (before save, preview, close).
    void CommitInspectorEdit();
    void CreateControls();
    void CreateActions();
    void CreateMenus();
    void CreatePalette();
    void CreateStatusBar();
    void CreateFormatBars();
    void CreateAlignBar();
    void CreatePagePopup();
    void CreateCodeBar();
    void RefreshFormatControls();
    TToolButton* AddToolButton(TToolBar* Bar, const char* Name, int Tag, int HintId, int Image,
                               TToolButtonStyle Style);
    TAction* NewAction(const char* Name, int CaptionId, int Image, std::function<void()> Run,
                       TShortCut ShortCut = 0);
    void InitDesigner();
    void DoneDesigner();
    void PageTabsChanging(bool& Allow);
    void PageTabsChange();
    void PageTabDragDrop(int From, int To);
    void CodeToReport();
    void RememberScroll(int& X, int& Y) const;
    void PutScroll(int X, int Y);
    void DrawPositionPanel(const TRect& Rect);
    bool PageOfSubreport(TvrPage* Page, TvrComponent** Subreport = nullptr) const;
    // The page tabs' captions: the code page, then one per page of the report.
    std::vector<String> PageTabTexts() const;
    TvrReportPage* FirstReportPage() const;
    Extended BottomOfLowestBand() const;

    // Captions and hints by string-table id, assigned by Localize.
    struct TLocalText {
        TComponent* Target;
        int CaptionId;
        int HintId;
    };
    std::vector<TLocalText> FLocalTexts;
    int FStatusPanelDown = -1;
    std::unique_ptr<TvrUndoBuffer> FUndoBuffer;
    std::unique_ptr<TvrClipboard> FClipboard;
    std::unique_ptr<TStringList> FRecentFiles;
    std::array<String, 256> FTabScroll;
    String FDefaultExt = "di3";
    Extended FScale = 1;
    bool FUpdating = false;
    bool FReportReloading = false; // ReloadReport is setting the report unmodified
    bool FShown = false;
    bool FCodeEdited = false;
    // The executable lines are marked at the first stop of a run.
    bool FFirstStop = false;
    int FCurrentTab = -1;
    class TvrDesigner* FSavedComponent = nullptr;
    std::unique_ptr<class TvrDesigner> FTempComponent;
    // The component editor items copied into the page popup.
    std::vector<TMenuItem*> FEditorItems;
    // Settings (vrDesgnFormSettings.cpp).
    void CreateViewCommands();
    // The options commands (vrDesgnFormOptions.cpp).
    void CreateOptionsCommands();
    void ApplySettings(TCustomIniFile* Settings);
    bool FShowGrid = true, FGridAlign = true, FShowRulers = true, FShowGuides = true;
    TColor FWorkspaceColor = clWindow, FToolsColor = clWindow;
    TvrObjectList FToolWindowObjects;
    int FActivationListener = 0;
    int FBlockedListener = 0;
    // The dialog page's form while it is edited, and the border icons it had before.
    class TvrDialogForm* FDialogForm = nullptr;
    TBorderIcons FDialogFormIcons;
};

// Registers the designer window as the report's designer class, the designer's string tables and
// the palette's rows of report objects; only the first call of the run does it.
void vrDesignerStartUp();
