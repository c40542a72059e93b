// The shared part of the export dialogs.
#include "report/export/vrExportDialog.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/FileUtils.h"

// Builds the controls the export dialogs share and moves settings between them and a filter. The
// constructor creates everything, but the two buttons get their places only in FinishCreate, once
// the descendant knows its size. FillPageRange runs before the dialog shows and also prepares
// SaveDialog1, which ChooseFile opens after OK; ReadPageRange runs between the two.
ORV_META_IMPL(TvrExportDialog)
void TvrExportDialog::DeclareMeta(meta::Class<TvrExportDialog>&) {}

void vrSetUpExportForm(TForm& form) {
    vrLoadExportStrings();
    form.SetBorderStyle(bsDialog);
    form.SetKeyPreview(true);
    form.SetPosition(poScreenCenter);
    form.OnKeyDown = [&form](TObject*, Word& key, TShiftState) {
        if (key == VK_F1) GetResources().ShowHelp(&form);
    };
}

void vrSetCaptions(std::initializer_list<std::pair<TControl*, const char*>> captions) {
    const TvrResources& res = GetResources();
    for (const auto& [control, key] : captions) control->SetCaption(res.GetString(key));
}

TvrExportDialog::TvrExportDialog(TComponent* AOwner) : TForm(AOwner) {
    vrSetUpExportForm(*this);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    GroupPageRange = Place<TGroupBox>(nullptr, "GroupPageRange", 8, 4, 260, 136);
    AllRB = Place<TRadioButton>(GroupPageRange, "AllRB", 12, 20, 236, 17);
    AllRB->SetChecked(true);
    CurPageRB = Place<TRadioButton>(GroupPageRange, "CurPageRB", 12, 42, 236, 17);
    PageNumbersRB = Place<TRadioButton>(GroupPageRange, "PageNumbersRB", 12, 66, 60, 17);
    PageNumbersE = Place<TEdit>(GroupPageRange, "PageNumbersE", 76, 64, 172, 21);
    FilterKeys(PageNumbersE, PageNumbersRB, "0123456789,-");
    DescrL = Place<TLabel>(GroupPageRange, "DescrL", 12, 92, 236, 40);
    DescrL->SetWordWrap(true);
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    OkB = Place<TButton>(nullptr, "OkB", 0, 0, 75, 25);
    OkB->SetDefault(true);
    // OK has no modal result of its own, unlike Cancel, so CanClose can keep the dialog open.
    OkB->OnClick = [this](TObject*) {
        if (CanClose()) SetModalResult(mrOk);
    };
    CancelB = Place<TButton>(nullptr, "CancelB", 0, 0, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
}

void TvrExportDialog::FinishCreate(int clientWidth, int clientHeight) {
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);
    // With a client area of 484 by 276, OK starts at 320 and Cancel at 401, both at top 243,
    // leaving 8 pixels to the right and below.
    OkB->SetBounds(clientWidth - 164, clientHeight - 33, 75, 25);
    CancelB->SetBounds(clientWidth - 83, clientHeight - 33, 75, 25);
    vrSetCaptions({{OkB, "1"}, {CancelB, "2"}, {AllRB, "3"}, {CurPageRB, "4"}, {PageNumbersRB, "5"},
                   {GroupPageRange, "7"}, {DescrL, "9"}});
    vrMirrorForReadingOrder(this);
    DoCreate();
}

void TvrExportDialog::FilterKeys(TEdit* edit, TRadioButton* radio, const String& allowed) {
    // The handler outlives this call, so it holds its own copy of the allowed characters.
    edit->OnKeyPress = [radio, allowed](TObject*, char16_t& key) {
        // Comes before the filter, so even a rejected key selects the radio button.
        if (radio) radio->SetChecked(true);
        if (key == 8) return;
        // The range test must come first: the cast would cut U+0131 to 0x31 and let it pass as
        // "1". Setting key to 0 swallows the keystroke.
        if (key > 0x7F || allowed.find(static_cast<char>(key)) == String::npos) key = 0;
    };
}

void TvrExportDialog::FillPageRange(TvrCustomExportFilter& filter) {
    SaveDialog1->SetFilter(filter.FilterDescription);
    SaveDialog1->SetDefaultExt(filter.DefaultExtension);
    TOpenOptions options = SaveDialog1->Options();
    SaveDialog1->SetOptions(filter.OverwritePrompt ? options.Include(ofOverwritePrompt)
                                                   : options.Exclude(ofOverwritePrompt));
    String name = filter.FileName;
    // Reads the default extension back from SaveDialog1, so that must be set beforehand.
    if (name.empty() && filter.Report && !filter.Report->LayoutFileName.empty())
        name = ChangeFileExt(ExtractFileName(NormalizePath(filter.Report->LayoutFileName)), SaveDialog1->DefaultExt());
    SaveDialog1->SetFileName(name);
    // An empty list leaves the radio buttons as they are, with all pages checked by the
    // constructor.
    if (!filter.PageRange.empty()) {
        PageNumbersE->SetText(filter.PageRange);
        PageNumbersRB->SetChecked(true);
    }
}

void TvrExportDialog::ReadPageRange(TvrCustomExportFilter& filter) {
    filter.CurrentPageOnly = CurPageRB->Checked();
    // A list such as "2-4" left in the edit is dropped unless its own button is checked.
    filter.PageRange = !filter.CurrentPageOnly && PageNumbersRB->Checked() ? PageNumbersE->Text() : String();
}

bool TvrExportDialog::ChooseFile(TvrCustomExportFilter& filter) {
    if (!filter.DefaultPath.empty()) SaveDialog1->SetInitialDir(filter.DefaultPath);
    // Cancelling here leaves the filter's FileName as it was, though Run has already applied the
    // other settings.
    if (!SaveDialog1->Execute()) return false;
    filter.FileName = SaveDialog1->FileName();
    return true;
}
