// The report options dialog.
#include "report/designer/vrEditReport.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/Picture.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditCommon.h"
#include "report/designer/vrEditPicture.h"
#include "report/vrClassOptions.h"
#include "report/vrClassReport.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

// Edits a report's printing, engine, inheritance and description settings on three sheets. DoShow
// copies them from the designer's report into the controls, CloseQuery checks the copies, and
// DoHide passes an accepted dialog to ApplyToReport. The report is written only there, while a
// change of template folder goes to the designer at once. FTemplates and the template list view
// are filled together, each item carrying the index of its file name; ApplyInheritance uses that
// index to find the file to inherit from.
ORV_META_IMPL(TvrReportEditorForm)
void TvrReportEditorForm::DeclareMeta(meta::Class<TvrReportEditorForm>&) {}

// An owner that is no designer form leaves FDesigner null; the dialog can then be built, but
// DoShow fills in nothing from a report and DoHide writes nothing.
TvrReportEditorForm::TvrReportEditorForm(TComponent* AOwner)
    : TForm(AOwner), FDesigner(dynamic_cast<TvrDesignerForm*>(AOwner)),
      FTemplates(std::make_unique<TStringList>()) {
    FTemplates->SetSorted(true);
    SetName("vrReportEditorForm");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetClientWidth(400);
    SetClientHeight(360);

    PageControl = vrPlaceEditControl<TPageControl>(this, this, "PageControl", 6, 6, 388, 314);
    auto sheet = [this](const char* name) {
        auto* s = new TTabSheet(this);
        s->SetName(name);
        s->SetPageControl(PageControl);
        return s;
    };
    GeneralSheet = sheet("GeneralSheet");
    InheritSheet = sheet("InheritSheet");
    DescriptionSheet = sheet("DescriptionSheet");
    PageControl->SetActivePage(GeneralSheet);
    // Enter in the folder edit of the inheritance sheet must not close the dialog.
    PageControl->OnChange = [this](TObject*) { OkB->SetDefault(PageControl->ActivePage() != InheritSheet); };

    PrinterGB = vrPlaceEditControl<TGroupBox>(this, GeneralSheet, "PrinterGB", 6, 4, 366, 166);
    PrinterLB = vrPlaceEditControl<TListBox>(this, PrinterGB, "PrinterLB", 10, 18, 346, 112);
    // Owner drawing lets an entry show an icon and its port while the stored string stays the bare
    // printer name.
    PrinterLB->SetStyle(lbOwnerDrawFixed);
    // Above 96 pixels per inch the rows are made 19 high to hold the larger text.
    if (Screen()->PixelsPerInch() > 96) PrinterLB->SetItemHeight(19);
    PrinterLB->OnDrawItem = [this](TWinControl*, int index, TRect r, TOwnerDrawState) {
        TCanvas* c = PrinterLB->Canvas();
        // The background is cleared first, since the icon and the text do not cover the whole row.
        c->FillRect(r);
        GetResources().GetPreviewImages()->Draw(c, r.Left + 2, r.Top, 2);
        c->TextOut(r.Left + 24, r.Top + 1, PrinterEntryText(index));
    };
    CopiesL = vrPlaceEditControl<TLabel>(this, PrinterGB, "CopiesL", 10, 140, 80, 13);
    CopiesE = vrPlaceEditControl<TEdit>(this, PrinterGB, "CopiesE", 96, 136, 50, 21);
    CopiesE->SetText("1");
    CollateCB = vrPlaceEditControl<TCheckBox>(this, PrinterGB, "CollateCB", 170, 138, 186, 17);
    OtherGB = vrPlaceEditControl<TGroupBox>(this, GeneralSheet, "OtherGB", 6, 174, 366, 104);
    DoublePassCB = vrPlaceEditControl<TCheckBox>(this, OtherGB, "DoublePassCB", 10, 18, 346, 17);
    PrintIfEmptyCB = vrPlaceEditControl<TCheckBox>(this, OtherGB, "PrintIfEmptyCB", 10, 40, 346, 17);
    PasswordL = vrPlaceEditControl<TLabel>(this, OtherGB, "PasswordL", 10, 72, 80, 13);
    PasswordE = vrPlaceEditControl<TEdit>(this, OtherGB, "PasswordE", 96, 68, 160, 21);
    PasswordE->SetPasswordChar('*');

    StateL = vrPlaceEditControl<TLabel>(this, InheritSheet, "StateL", 8, 8, 364, 13);
    KeepRB = vrPlaceEditControl<TRadioButton>(this, InheritSheet, "KeepRB", 8, 28, 364, 17);
    // The starting choice changes nothing: with it checked, ApplyInheritance returns at once and
    // the report is not reloaded.
    KeepRB->SetChecked(true);
    DetachRB = vrPlaceEditControl<TRadioButton>(this, InheritSheet, "DetachRB", 8, 48, 364, 17);
    InheritRB = vrPlaceEditControl<TRadioButton>(this, InheritSheet, "InheritRB", 8, 68, 364, 17);
    TemplatesLV = vrPlaceEditControl<TListView>(this, InheritSheet, "TemplatesLV", 8, 88, 364, 158);
    TemplatesLV->SetViewStyle(vsIcon);
    TemplatesLV->SetReadOnly(true);
    TemplatesLV->SetLargeImages(GetResources().GetWizardImages());
    // Picking a template implies inheriting from it. Losing the selection is ignored, so clearing
    // the list does not alter the choice.
    TemplatesLV->OnSelectItem = [this](TObject*, TListItem*, bool selected) {
        if (selected) InheritRB->SetChecked(true);
    };
    FolderL = vrPlaceEditControl<TLabel>(this, InheritSheet, "FolderL", 8, 256, 100, 13);
    FolderE = vrPlaceEditControl<TEdit>(this, InheritSheet, "FolderE", 110, 252, 234, 21);
    FolderE->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key != VK_RETURN) return;
        // The key is used up here, so Enter only applies the folder.
        key = 0;
        FolderEntered();
    };
    FolderB = vrPlaceEditControl<TButton>(this, InheritSheet, "FolderB", 348, 252, 24, 21);
    FolderB->SetCaption("...");
    FolderB->SetHint(GetResources().GetString("dsTemplateFolder")); // what a screen reader calls it
    FolderB->OnClick = [this](TObject*) { BrowseFolder(); };

    ReportGB = vrPlaceEditControl<TGroupBox>(this, DescriptionSheet, "ReportGB", 6, 4, 366, 134);
    NameL = vrPlaceEditControl<TLabel>(this, ReportGB, "NameL", 10, 22, 70, 13);
    NameE = vrPlaceEditControl<TEdit>(this, ReportGB, "NameE", 86, 18, 270, 21);
    AuthorL = vrPlaceEditControl<TLabel>(this, ReportGB, "AuthorL", 10, 48, 70, 13);
    AuthorE = vrPlaceEditControl<TEdit>(this, ReportGB, "AuthorE", 86, 44, 270, 21);
    DescriptionL = vrPlaceEditControl<TLabel>(this, ReportGB, "DescriptionL", 10, 74, 70, 13);
    DescriptionM = vrPlaceEditControl<TMemo>(this, ReportGB, "DescriptionM", 86, 70, 270, 56);
    DescriptionM->SetScrollBars(ssVertical);
    PictureGB = vrPlaceEditControl<TGroupBox>(this, DescriptionSheet, "PictureGB", 6, 142, 120, 136);
    PictureImg = vrPlaceEditControl<TImage>(this, PictureGB, "PictureImg", 10, 18, 100, 80);
    PictureImg->SetCenter(true);
    BrowseB = vrPlaceEditControl<TButton>(this, PictureGB, "BrowseB", 10, 104, 100, 23);
    BrowseB->OnClick = [this](TObject*) { BrowsePicture(); };
    VersionGB = vrPlaceEditControl<TGroupBox>(this, DescriptionSheet, "VersionGB", 132, 142, 240, 136);
    MajorL = vrPlaceEditControl<TLabel>(this, VersionGB, "MajorL", 10, 20, 60, 13);
    MajorE = vrPlaceEditControl<TEdit>(this, VersionGB, "MajorE", 10, 34, 50, 21);
    MinorL = vrPlaceEditControl<TLabel>(this, VersionGB, "MinorL", 66, 20, 60, 13);
    MinorE = vrPlaceEditControl<TEdit>(this, VersionGB, "MinorE", 66, 34, 50, 21);
    ReleaseL = vrPlaceEditControl<TLabel>(this, VersionGB, "ReleaseL", 122, 20, 60, 13);
    ReleaseE = vrPlaceEditControl<TEdit>(this, VersionGB, "ReleaseE", 122, 34, 50, 21);
    BuildL = vrPlaceEditControl<TLabel>(this, VersionGB, "BuildL", 178, 20, 56, 13);
    BuildE = vrPlaceEditControl<TEdit>(this, VersionGB, "BuildE", 178, 34, 50, 21);
    CreatedL = vrPlaceEditControl<TLabel>(this, VersionGB, "CreatedL", 10, 70, 80, 13);
    CreatedValueL = vrPlaceEditControl<TLabel>(this, VersionGB, "CreatedValueL", 96, 70, 140, 13);
    ChangedL = vrPlaceEditControl<TLabel>(this, VersionGB, "ChangedL", 10, 92, 80, 13);
    ChangedValueL = vrPlaceEditControl<TLabel>(this, VersionGB, "ChangedValueL", 96, 92, 140, 13);

    OkB = vrPlaceEditControl<TButton>(this, this, "OkB", 238, 328, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = vrPlaceEditControl<TButton>(this, this, "CancelB", 319, 328, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    const TvrResources& res = GetResources();
    // The numeric texts are stored under their number written as a string, so 4700 is looked up as
    // "4700".
    auto text = [&res](int id) { return res.GetString(IntToStr(id)); };
    SetCaption(text(4700));
    GeneralSheet->SetCaption(text(4701));
    PrinterGB->SetCaption(text(4702));
    CopiesL->SetCaption(text(4703));
    CollateCB->SetCaption(text(4704));
    DoublePassCB->SetCaption(text(4705));
    PrintIfEmptyCB->SetCaption(text(4706));
    DescriptionSheet->SetCaption(text(4707));
    ReportGB->SetCaption(text(4707));
    NameL->SetCaption(text(4708));
    AuthorL->SetCaption(text(4709));
    DescriptionL->SetCaption(text(4710));
    PictureGB->SetCaption(text(4711));
    VersionGB->SetCaption(text(4712));
    MajorL->SetCaption(text(4713));
    MinorL->SetCaption(text(4714));
    ReleaseL->SetCaption(text(4715));
    BuildL->SetCaption(text(4716));
    CreatedL->SetCaption(text(4717));
    ChangedL->SetCaption(text(4718));
    PasswordL->SetCaption(text(4719));
    InheritSheet->SetCaption(text(4720));
    KeepRB->SetCaption("Don't change");
    DetachRB->SetCaption(text(4721));
    InheritRB->SetCaption(text(4722));
    OtherGB->SetCaption(text(4725));
    BrowseB->SetCaption(text(4728));
    FolderL->SetCaption(text(4729));
    OkB->SetCaption(text(1));
    CancelB->SetCaption(text(2));
    vrHelpOnF1(this);
    vrMirrorForReadingOrder(this);
    DoCreate();
}

// Defined here, where rtl/StringList.h is included, because destroying FTemplates needs the
// complete type.
TvrReportEditorForm::~TvrReportEditorForm() = default;

// The list has the default printer in front, so entry 3 is printer 2 of GetPrinters(). The port is
// added for display only: ApplyToReport stores the item's own string as the printer name.
String TvrReportEditorForm::PrinterEntryText(int Index) const {
    if (Index < 0 || Index >= PrinterLB->Items()->Count()) return String();
    const String name = PrinterLB->Items()->Strings(Index);
    if (Index == 0) return name;
    const TvrCustomPrinter* printer = GetPrinters().Items(Index - 1);
    // A printer without a port, or one that cannot be found, is shown by its name alone.
    if (!printer || printer->PortName().empty()) return name;
    return name + " " + GetResources().GetString("rePrnOnPort") + " " + printer->PortName();
}

void TvrReportEditorForm::DoShow() {
    TForm::DoShow();
    TvrReport* report = FDesigner ? FDesigner->Report() : nullptr;
    if (!report) return;

    PrinterLB->Items()->Clear();
    // The default entry must stay first and the printers must follow in their own order, since
    // PrinterEntryText subtracts 1 from the row to find the printer.
    PrinterLB->Items()->Add(GetResources().GetString("prDefault"));
    PrinterLB->Items()->AddStrings(GetPrinters().PrinterNames());
    // A printer that is not in the list gives -1 and so no selection, which ApplyToReport takes as
    // leaving the report's printer alone.
    PrinterLB->SetItemIndex(PrinterLB->Items()->IndexOf(report->PrintOptions()->Printer));
    CollateCB->SetChecked(report->PrintOptions()->Collate);
    CopiesE->SetText(IntToStr(report->PrintOptions()->Copies));
    DoublePassCB->SetChecked(report->EngineOptions()->DoublePass);
    PrintIfEmptyCB->SetChecked(report->EngineOptions()->PrintIfEmpty);

    TvrReportOptions* options = report->ReportOptions();
    // A host password takes precedence: the edit is disabled and emptied, and ApplyToReport makes
    // the same test so that the empty text is not written over Password.
    if (!options->HostPassword.empty()) {
        // The host program's password can be neither seen nor changed here.
        PasswordE->SetEnabled(false);
        PasswordE->SetColor(static_cast<TColor>(RGB(128, 128, 128)));
        PasswordE->SetText(String());
    } else {
        PasswordE->SetText(options->Password);
    }

    // Trimmed only for the test, so a name made of blanks counts as no parent.
    const String parent = Trim(report->ParentReport());
    if (!parent.empty()) {
        StateL->SetCaption(Format(GetResources().GetString("riInherited"), {report->ParentReport()}));
    } else {
        StateL->SetCaption(GetResources().GetString("riNotInherited"));
        // With no parent there is nothing to detach from.
        DetachRB->SetEnabled(false);
    }
    // The edit shows the designer's folder, and FillTemplates lists what the designer finds for
    // it, so the two agree on opening.
    FolderE->SetText(FDesigner->TemplateFolder);
    FillTemplates();

    NameE->SetText(options->Name);
    AuthorE->SetText(options->Author);
    DescriptionM->Lines()->Assign(*options->Description());
    ShowPicture(options->Picture());
    MajorE->SetText(options->VersionMajor);
    MinorE->SetText(options->VersionMinor);
    ReleaseE->SetText(options->VersionRelease);
    BuildE->SetText(options->VersionBuild);
    // Follows the user's regional settings: the short date, then the long time.
    const String format = FormatSettings().ShortDateFormat + " " + FormatSettings().LongTimeFormat;
    CreatedValueL->SetCaption(FormatDateTime(format, options->CreateDate));
    ChangedValueL->SetCaption(FormatDateTime(format, options->LastChange));
}

// Serves both the report's picture and one chosen in the picture editor. It assigns first and then
// measures the picture now held: in the image of 100 by 80, one of 120 by 60 is stretched and one
// of 60 by 60 is not.
void TvrReportEditorForm::ShowPicture(const TPicture* Picture) {
    PictureImg->Picture()->Assign(Picture);
    const TPicture* shown = PictureImg->Picture();
    PictureImg->SetStretch(shown->Width() > PictureImg->Width() || shown->Height() > PictureImg->Height());
}

// Rebuilds the list view and FTemplates together. Refilling one without the other would make the
// stored indexes point to the wrong files.
void TvrReportEditorForm::FillTemplates() {
    TemplatesLV->ClearItems();
    if (!FDesigner) return;
    FDesigner->GetTemplateList(FTemplates.get());
    for (int i = 0; i < FTemplates->Count(); ++i) {
        TListItem* item = TemplatesLV->AddItem();
        item->SetCaption(ExtractFileName(FTemplates->Strings(i)));
        // The index itself is kept in the pointer-sized data field, so nothing has to be freed.
        // The caption holds only the file name, and the full entry is found through this index.
        item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
        item->SetImageIndex(5);
    }
}

// The designer's folder is set before FillTemplates, which asks the designer for the list. The new
// folder stays in force even if the dialog is cancelled.
void TvrReportEditorForm::ChangeFolder(const String& Folder) {
    if (!FDesigner) return;
    FDesigner->TemplateFolder = Folder;
    FolderE->SetText(Folder);
    FillTemplates();
}

void TvrReportEditorForm::BrowseFolder() {
    // The current text is where the selection starts, and it receives the result; cancelling
    // leaves both the edit and the designer as they were.
    String folder = FolderE->Text();
    if (SelectDirectory("Select folder", String(), folder)) ChangeFolder(folder);
}

void TvrReportEditorForm::FolderEntered() {
    const String folder = FolderE->Text();
    // A folder that does not exist is passed over without a message: the text stays in the edit,
    // and the list keeps the templates of the last folder accepted.
    if (DirectoryExists(folder)) ChangeFolder(folder);
}

// The editor works on its own picture, so Cancel leaves PictureImg unchanged. After OK the choice
// is still only in this dialog, and the report gets it in ApplyToReport.
void TvrReportEditorForm::BrowsePicture() {
    TvrPictureEditorForm dialog(this);
    dialog.Image1->Picture()->Assign(PictureImg->Picture());
    if (dialog.ShowModal() == mrOk) ShowPicture(dialog.Image1->Picture());
}

// Trims as ApplyToReport does, so " 2 " passes here and converts there without an exception. Empty
// text is no integer and is refused.
bool TvrReportEditorForm::CheckValues() {
    Integer copies = 0;
    if (TryStrToInt(Trim(CopiesE->Text()), copies)) return true;
    // The edit can take the focus only when its sheet is in front, and OK may have been pressed on
    // another one.
    PageControl->SetActivePage(GeneralSheet);
    ShowErrorMessage(CopiesL->Caption() + ": " +
                     Format("'%s' is not a valid integer value", {CopiesE->Text()}));
    if (CopiesE->CanFocus()) CopiesE->SetFocus();
    return false;
}

bool TvrReportEditorForm::CloseQuery() {
    // A refusal from the base class stands, and then no message about the copies appears.
    if (!TForm::CloseQuery()) return false;
    // The copies are read before anything is written: a bad number keeps the dialog open and the
    // report as it was.
    return ModalResult() != mrOk || CheckValues();
}

// Runs once the dialog is closing, when CloseQuery has already passed the copies. Any result but
// mrOk leaves the report as it was.
void TvrReportEditorForm::DoHide() {
    TForm::DoHide();
    if (ModalResult() == mrOk && FDesigner && FDesigner->Report()) ApplyToReport();
}

// The order matters: the inheritance changes in the middle, and the description, picture and
// version are written after it, so that a template that has just been loaded cannot replace what
// the dialog shows.
void TvrReportEditorForm::ApplyToReport() {
    TvrReport* report = FDesigner->Report();
    // Nothing is selected when the report's printer was not in the list; its name is then kept.
    // Otherwise SelectPrinter follows the assignment, as it has to see the new name.
    if (PrinterLB->ItemIndex() >= 0) {
        report->PrintOptions()->Printer = PrinterLB->Items()->Strings(PrinterLB->ItemIndex());
        report->SelectPrinter();
    }
    report->PrintOptions()->Collate = CollateCB->Checked();
    report->PrintOptions()->Copies = StrToInt(Trim(CopiesE->Text()));
    report->EngineOptions()->DoublePass = DoublePassCB->Checked();
    report->EngineOptions()->PrintIfEmpty = PrintIfEmptyCB->Checked();
    TvrReportOptions* options = report->ReportOptions();
    // With a host password the edit was blanked in DoShow, and writing it would wipe the report's
    // own password.
    if (options->HostPassword.empty()) options->Password = PasswordE->Text();
    ApplyInheritance();

    // Fetched again because ApplyInheritance may have changed and reloaded the report since the
    // pointer was taken.
    options = report->ReportOptions();
    options->Name = NameE->Text();
    options->Author = AuthorE->Text();
    options->Description()->Assign(*DescriptionM->Lines());
    options->Picture()->Assign(PictureImg->Picture());
    options->VersionMajor = MajorE->Text();
    options->VersionMinor = MinorE->Text();
    options->VersionRelease = ReleaseE->Text();
    options->VersionBuild = BuildE->Text();
}

// Three outcomes: keep does nothing, detach clears the parent, and inherit clears it and then
// loads the chosen template.
void TvrReportEditorForm::ApplyInheritance() {
    if (KeepRB->Checked()) return;
    TvrReport* report = FDesigner->Report();
    const int chosen = TemplatesLV->ItemIndex();
    // Inherit without a selected template counts as no change. The test comes before the lock, so
    // the designer is not reloaded for nothing.
    if (!DetachRB->Checked() && chosen < 0) return;
    // The designer is locked before the report changes under it. The reload set up next runs on
    // every way out from there, the early return for detaching and an exception included.
    FDesigner->LockDesigner();
    // The designer shows the report again whatever happens to it.
    const TScopeExit reload([this] { FDesigner->ReloadReport(); });
    if (DetachRB->Checked()) {
        report->SetParentReport(String());
        return;
    }
    // The item's stored index, not its place in the view, leads to the file name in FTemplates.
    const auto index = reinterpret_cast<std::intptr_t>(TemplatesLV->Items(chosen)->Data());
    // The old parent is dropped before the new file is read, so the template is not applied on top
    // of the former inheritance.
    report->SetParentReport(String());
    report->InheritFromFile(FTemplates->Strings(static_cast<int>(index)), 0);
}
