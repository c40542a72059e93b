// TvrDesignerForm: new, open, save, recent files, preview, page commands, templates.
#include "report/designer/vrDesgnForm.h"

#include "gui/Forms.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrNewItem.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrSynMemo.h"
#include "report/designer/vrWatch.h"
#include "report/vrClassBand.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrClassSubreport.h"
#include "report/vrDMPClass.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/ErrorWording.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"
#include "script/vs_iinterpreter.h"

#include <cmath>

// Returns the pressed button's code unchanged. ConfirmDropChanges stops on IDCANCEL, saves on
// IDYES and takes the remaining answer, No, as leave to drop the changes.
Word TvrDesignerForm::AskSaveChanges() {
    const String text = PreviewDesigner() ? GetResources().GetString("dsSavePreviewChanges")
                                          : GetResources().GetString("dsSaveChangesTo") + " " + ReportDisplayName() + "?";
    return static_cast<Word>(ShowConfirmMessage(text, MB_YESNOCANCEL));
}

// FDefaultExt holds the extension without its dot, which is added here. A saved report shows its
// file name without the folder.
String TvrDesignerForm::ReportDisplayName() const {
    const String& file = Report()->LayoutFileName;
    return file.empty() ? "Untitled." + FDefaultExt : ExtractFileName(file);
}

void TvrDesignerForm::UpdateCaption() {
    SetCaption("ZezuDerevu - " + ReportDisplayName());
}

// The list runs from oldest to newest: a name already in it is taken out and added again at the
// end, and entries beyond eight go from the front. An empty FileName leaves the list alone and
// only rebuilds the menu items.
void TvrDesignerForm::UpdateRecentFiles(const String& FileName) {
    if (!FileName.empty()) {
        const int i = FRecentFiles->IndexOf(FileName);
        if (i >= 0) FRecentFiles->Delete(i);
        FRecentFiles->Add(FileName);
        while (FRecentFiles->Count() > 8)
            FRecentFiles->Delete(0);
    }
    SepMI11->SetVisible(FRecentFiles->Count() > 0);
    // Tag 100 marks the items made below, so only those are replaced. The loop runs backwards
    // because Delete shifts the later items down.
    for (int i = FileMenu->Count() - 1; i >= 0; --i)
        if (FileMenu->Items(i)->Tag() == 100) FileMenu->Delete(i);
    if (!IsAllowed(drDontShowRecentFiles)) return;
    // Each item goes in directly before SepMI4, so walking from the end puts the newest file on
    // top: a list of A, B, C gives the menu C, B, A.
    for (int i = FRecentFiles->Count() - 1; i >= 0; --i) {
        auto* mi = new TMenuItem(this);
        const String name = FRecentFiles->Strings(i);
        mi->SetCaption(name);
        mi->SetTag(100);
        // The name is captured by value because the click comes long after the loop, when the list
        // may have changed.
        mi->OnClick = [this, name](TObject*) {
            if (IsAllowed(drDontLoadReport)) OpenReportFile(name, true);
        };
        FileMenu->Insert(FileMenu->IndexOf(SepMI4), mi);
    }
}

// Needs the new report's pages to exist already, since the page defaults go to the first report
// page found. The empty script is put in the editor first, and CodeToReport at the end hands the
// editor's state to the report.
void TvrDesignerForm::ApplyNewReportDefaults() {
    TvrReport* r = Report();
    r->ScriptLanguage = DesignerComponent ? DesignerComponent->DefaultScriptLanguage : String("PascalScript");
    TStringList empty;
    EmptyScript(empty, r->ScriptLanguage);
    CodeMemo->SetLines(empty);
    SyncScriptSyntax();
    if (TvrReportPage* page = FirstReportPage()) {
        if (DesignerComponent) {
            page->LeftMargin = DesignerComponent->DefaultLeftMargin;
            page->RightMargin = DesignerComponent->DefaultRightMargin;
            page->TopMargin = DesignerComponent->DefaultTopMargin;
            page->BottomMargin = DesignerComponent->DefaultBottomMargin;
            page->SetPaperSize(DesignerComponent->DefaultPaperSize);
            page->SetOrientation(DesignerComponent->DefaultOrientation);
        } else {
            page->SetDefaults();
        }
    }
    CodeToReport();
}

// The cast skips data and dialog pages, so after NewReport, where the data page is at index 0,
// this gives Page1 at index 1. The result is null when the report has no report page.
TvrReportPage* TvrDesignerForm::FirstReportPage() const {
    for (int i = 0; i < Report()->GetPagesCount(); ++i)
        if (auto* p = dynamic_cast<TvrReportPage*>(Report()->GetPage(i))) return p;
    return nullptr;
}

void TvrDesignerForm::GetTemplateList(TStrings* List) {
    List->Clear();
    // A handler replaces the folder search altogether; it gets the list already emptied.
    if (DesignerComponent && DesignerComponent->OnGetTemplateList) {
        DesignerComponent->OnGetTemplateList(List);
        return;
    }
    // A blank folder or "." means the application's folder. The trailing delimiter must be there
    // because the folder and file names are simply joined into full paths below.
    String folder = Trim(TemplateFolder);
    if (folder.empty() || folder == ".") folder = Report()->GetApplicationFolder();
    folder = IncludeTrailingPathDelimiter(folder);
    for (const String& name : FindFiles(folder, "*." + FDefaultExt))
        List->Add(folder + name);
}

// A modified report asks first. Yes saves: a failed or cancelled save stops what was asked for,
// so that the changes are not dropped unsaved; Cancel stops it too.
static bool ConfirmDropChanges(TvrDesignerForm* form, bool useEvents) {
    if (!form->Modified()) return true;
    const Word answer = form->AskSaveChanges();
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) return form->SaveReportFile(false, useEvents);
    return true;
}

// Builds the starting layout in place: the report object stays and its contents are replaced. The
// data page is created before Page1, so it comes first among the pages.
void TvrDesignerForm::NewReport() {
    if (!IsAllowed(drDontCreateReport)) return;
    if (!ConfirmDropChanges(this, true)) return;
    const Extended c = Workspace->BandHeader, h = DefaultBandHeight();
    SelectToolB->SetDown(true);
    SelectToolClick();
    // The lock must come before Clear, which removes objects the designer and its tool windows may
    // still refer to.
    LockDesigner();
    TvrReport* r = Report();
    r->Clear();
    r->LayoutFileName.clear();
    auto* data = new TvrDataPage(r);
    data->SetName("Data");
    auto* page = new TvrReportPage(r);
    page->SetName("Page1");
    ApplyNewReportDefaults();
    auto band = [&](TvrBand* b, const char* name, Extended top) {
        b->SetName(name);
        b->SetTop(top);
        b->SetHeight(h);
        return b;
    };
    // The tops leave c + h free between one band's bottom and the next band's top. With c = 20 and
    // h = 40 the tops are 20, 120 and 220, and the first two bands end at 60 and 160.
    band(new TvrReportTitle(page), "ReportTitle1", c);
    band(new TvrMasterData(page), "MasterData1", 2 * c + 2 * h);
    TvrBand* footer = band(new TvrPageFooter(page), "PageFooter1", 3 * c + 4 * h);
    auto* memo = new TvrMemoView(footer);
    memo->SetName("Memo1");
    // The 20 taken off the width equals the memo's own width in the same unit (20 * 3.77953 = 2 *
    // 37.7953), so the memo ends at the right margin. For a paper width of 210 and side margins of
    // 10, it starts at 170 * 3.77953 = 642.5 and ends at 718.1.
    memo->SetBounds((page->PaperWidth() - page->LeftMargin - page->RightMargin - 20) * 3.77953, 0, 2 * 37.7953,
                    0.5 * 37.7953);
    memo->SetHAlign(TvrHAlign::haRight);
    memo->Memo()->SetText(u"[Page#]");
    ReloadPages(-2);
    UpdateCaption();
    // Cleared last, so that building the default layout does not count as a change to be saved.
    SetModified(false);
}

void TvrDesignerForm::NewItem() {
    if (!IsAllowed(drDontCreateReport)) return;
    // Asked before the dialog opens, because the chosen item may replace the report.
    if (!ConfirmDropChanges(this, true)) return;
    TvrNewItemForm dialog(this);
    if (dialog.ShowModal() != mrOk) return;
    try {
        dialog.CarryOut();
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
    }
}

// An empty FileName means the user is to choose, through the OnLoadReport handler or the open
// dialog; a given name is opened directly. The result is false when opening is refused, cancelled
// or fails.
bool TvrDesignerForm::OpenReportFile(const String& FileName, bool UseEvents) {
    if (!IsAllowed(drDontLoadReport)) return false;
    TvrReport* r = Report();
    const bool silent = r->EngineOptions()->SilentMode();
    r->EngineOptions()->SetSilentMode(false);
    // Puts the silent mode back on each way out of the method, early returns and exceptions
    // included.
    struct TRestore {
        TvrReport* R;
        bool Silent;
        ~TRestore() { R->EngineOptions()->SetSilentMode(Silent); }
    } restore{r, silent};
    String name = FileName;
    if (name.empty()) {
        if (UseEvents && DesignerComponent && DesignerComponent->OnLoadReport) {
            if (!ConfirmDropChanges(this, UseEvents)) return false;
            LockDesigner();
            if (DesignerComponent->OnLoadReport(r)) ReloadReport();
            else ReloadPages(-2);
            return true;
        }
        if (DesignerComponent) OpenDialog->SetInitialDir(DesignerComponent->OpenDir);
        // The file is chosen before the question about unsaved changes, so cancelling this dialog
        // asks nothing.
        if (!OpenDialog->Execute()) return false;
        name = OpenDialog->FileName();
    }
    // Cancel, or a save that failed or was cancelled, keeps the report, its modified flag and
    // its undo history as they are.
    if (!ConfirmDropChanges(this, UseEvents)) return false;
    LockDesigner();
    // This tests FileName, not name: a file picked in the dialog is loaded below and does not go
    // to OnLoadRecentReport.
    if (!FileName.empty() && UseEvents && DesignerComponent && DesignerComponent->OnLoadRecentReport) {
        if (DesignerComponent->OnLoadRecentReport(r, name)) ReloadReport();
        else ReloadPages(-2);
        return true;
    }
    bool loaded = false;
    try {
        loaded = r->LoadFromFile(name);
        // A damaged file leaves its load error in the list: it counts as not loaded.
        if (loaded && r->ErrorList()->Count() > 0) loaded = false;
    } catch (const Exception&) {
        loaded = false;
    }
    if (!loaded) {
        ShowErrorMessage(GetResources().GetString("dsCantLoad"));
        // A failed load may leave the report partly filled, so it is replaced by an empty one with
        // a data page and a default page. With the file name cleared, the next save asks for a
        // name instead of writing over the file that could not be read.
        r->Clear();
        r->LayoutFileName.clear();
        (new TvrDataPage(r))->SetName("Data");
        auto* page = new TvrReportPage(r);
        page->SetName("Page1");
        page->SetDefaults();
    }
    ReloadReport();
    return loaded;
}

// The pending inspector value and the code editor's text are brought into the report before
// anything is written. False means the save was refused or its dialog cancelled; an exception from
// writing goes on to the caller.
bool TvrDesignerForm::SaveReportFile(bool SaveAs, bool UseEvents) {
    CommitInspectorEdit();
    if (!IsAllowed(drDontSaveReport)) return false;
    TvrReport* r = Report();
    CodeToReport();
    // Set before the save, so that the written report carries the new time.
    r->ReportOptions()->LastChange = Now();
    if (UseEvents && DesignerComponent && DesignerComponent->OnSaveReport) {
        if (DesignerComponent->OnSaveReport(r, SaveAs)) {
            UpdateRecentFiles(r->LayoutFileName);
            UpdateCaption();
            SetModified(false);
        }
        return true;
    }
    // A report without a file name gets the dialog even on a plain save.
    if (SaveAs || r->LayoutFileName.empty()) {
        SaveDialog->SetDefaultExt(FDefaultExt);
        SaveDialog->SetFilter(GetResources().GetString("dsRepFilter"));
        SaveDialog->SetFilterIndex(1);
        SaveDialog->SetFileName(ExtractFileName(r->LayoutFileName));
        if (DesignerComponent) SaveDialog->SetInitialDir(DesignerComponent->SaveDir);
        if (!SaveDialog->Execute()) return false;
        r->ReportOptions()->Compressed = false;
        r->LayoutFileName = SaveDialog->FileName();
    }
    // If this throws, the lines after it are not reached and the report stays marked as modified.
    r->SaveToFile(r->LayoutFileName);
    UpdateRecentFiles(r->LayoutFileName);
    UpdateCaption();
    SetModified(false);
    return true;
}

// Runs the designer's own report, not a copy. The layout, variables and options are put aside
// first, the report is shown modally, and afterwards everything is put back and the pages are
// reloaded. A setting changed for the run needs its counterpart after it.
void TvrDesignerForm::Preview() {
    CommitInspectorEdit();
    if (!IsAllowed(drDontPreviewReport)) return;
    // A script paused in the debugger goes on instead.
    if (ScriptPaused) {
        RunScriptBClick(RunScriptB);
        return;
    }
    // The modal preview keeps handling input, so this command can arrive again during a run; it is
    // then ignored.
    if (ScriptRunning) return;
    TvrReport* r = Report();
    SaveTabScroll();
    CodeToReport();
    if (!r->PrepareScript()) {
        TvsScript* s = r->ReportScript();
        SelectPage(nullptr);
        const String pos = s ? s->ErrorPosition : String();
        const size_t colon = pos.find(':');
        if (colon != String::npos) {
            const int line = StrToIntDef(pos.substr(0, colon), 1), col = StrToIntDef(pos.substr(colon + 1), 1);
            // The editor's caret positions count from 1, as the script's positions do.
            CodeMemo->MoveCaret(col, line);
        }
        CodeMemo->SetMessageText(s ? s->ErrorText : String());
        return;
    }
    // The page is remembered by index, not by pointer, because the report is read back after the
    // run and its page objects may be new ones. -1 stands for the code page.
    const int pageIndex = Page() ? static_cast<int>(std::find(r->Children().begin(), r->Children().end(), Page()) -
                                                    r->Children().begin())
                                 : -1;
    // A dialog page's form runs as the window of its own the report shows.
    AttachDialogForm(false);
    TvrPreviewOptions* po = r->PreviewOptions();
    const bool modal = po->Modal, mdi = po->MDIChild, destroyForms = r->EngineOptions()->DestroyForms;
    TvrCustomPreview* previewControl = r->Preview();
    TvrVariables variables;
    variables.Assign(r->Variables());
    // Pairs with Undo(r) after the run, which reads this state back into the report.
    FUndoBuffer->AddUndo(r);
    r->SetPreview(nullptr);
    // ShowReport must not return before the preview is closed, as the restoring below changes the
    // report the preview is showing.
    po->Modal = true;
    po->MDIChild = false;
    r->EngineOptions()->DestroyForms = false;
    // Under the debugger the report is built before its preview opens: a script stopped in the
    // modal preview's loop would leave the designer without input.
    const bool oldStyleProgress = r->OldStyleProgress;
    if (r->ReportScript() && r->ReportScript()->OnRunLine) r->OldStyleProgress = true;
    if (WatchForm) WatchForm->SetEvaluationAllowed(true);
    ScriptRunning = true;
    String failure;
    try {
        r->ShowReport();
    } catch (const EAbort&) {
        // The user stopped the script.
    } catch (const Exception& e) {
        // The text is kept and shown only at the end, so that the restoring below runs after a
        // failure too.
        failure = ErrorWording(e);
    }
    ScriptRunning = false;
    r->OldStyleProgress = oldStyleProgress;
    if (WatchForm) WatchForm->SetEvaluationAllowed(false);
    LockDesigner();
    // The script and the engine changed the objects past their setters: the report is read whole.
    FUndoBuffer->Changed({}, true);
    FUndoBuffer->Undo(r);
    if (r->ReportScript()) r->ReportScript()->ClearItems(r);
    r->SetPreview(previewControl);
    po->Modal = modal;
    po->MDIChild = mdi;
    r->EngineOptions()->DestroyForms = destroyForms;
    r->Variables()->Assign(&variables);
    if (pageIndex < 0) {
        ReloadPages(-2);
        SelectPage(nullptr);
    } else {
        ReloadPages(pageIndex);
    }
    RefreshWatches();
    // A run that failed says why (it used to be swallowed); the layout is back either way.
    if (!failure.empty()) ShowErrorMessage(failure);
}

// The constructor adds the page as the report's last, so count - 1 is the index of the new page to
// show. The page's kind follows the report's DotMatrixReport setting.
void TvrDesignerForm::NewPage() {
    if (!IsAllowed(drDontCreatePage)) return;
    LockDesigner();
    TvrReportPage* page = Report()->DotMatrixReport ? new TvrDMPPage(Report()) : new TvrReportPage(Report());
    page->CreateUniqueName();
    page->SetDefaults();
    ReloadPages(Report()->GetPagesCount() - 1);
    SetModified(true);
}

void TvrDesignerForm::NewDialog() {
    if (!IsAllowed(drDontCreatePage)) return;
    LockDesigner();
    auto* page = new TvrDialogPage(Report());
    page->CreateUniqueName();
    page->SetBounds(265, 150, 300, 200);
    if (DesignerComponent) page->SetFont(DesignerComponent->DefaultFont());
    ReloadPages(Report()->GetPagesCount() - 1);
    SetModified(true);
}

// A page that belongs to a subreport takes the subreport object with it, so no object is left
// referring to a deleted page. The owner is looked up while the page still exists.
void TvrDesignerForm::DeletePage() {
    TvrPage* p = Page();
    if (!p || !DeletePageCmd->Enabled()) return;
    LockDesigner();
    TvrComponent* sub = nullptr;
    if (PageOfSubreport(p, &sub)) delete sub;
    delete p;
    ReloadPages(-2);
    SetModified(true);
}
