// The text-grid export's dialog: the options, and a preview panel that exports one page with them
// into a temporary file and shows it.
#include "report/export/vrExportTXT.h"

#include "classes/MetaBuilder.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/SysUtils.h"

#include <cmath>

// Lets the user choose the options of a text-grid export and try them on one page before the real
// export runs. ShowModal fills the dialog from the filter, shows it, and writes the choices back
// only after OK, then asks for the file name. While the preview is open, most changes to the
// options lead to RefreshClick, which copies the controls into a second filter, exports the chosen
// page to a temporary file and loads that into the memo. FPreviewShown and FBusy decide whether a
// refresh may run. Switches ties each check box to its filter field for both directions.
int TvrTXTExport::ShowModal() {
    if (!ShowDialog) return mrOk;
    TvrTXTExportDialog dialog(nullptr, this);
    String name = FileName;
    if (name.empty()) {
        const String layout = Report ? Report->LayoutFileName : String();
        // Only the layout's file name is kept and its extension replaced, so a layout called
        // invoice.abc proposes invoice.prn.
        name = ChangeFileExt(ExtractFileName(NormalizePath(layout)), ".prn");
    }
    dialog.SaveDialog1->SetFileName(name);
    (Pseudogrpahic ? dialog.RB_Graph : Borders ? dialog.RB_Simple : dialog.RB_NoneFrames)->SetChecked(true);
    // The box pointers come from the dialog and the value pointers from this filter, so the loop
    // copies filter to dialog; ReadOptions runs the same pairs the other way.
    for (auto [box, value] : dialog.Switches(*this)) box->SetChecked(*value);
    dialog.RB_Graph->SetEnabled(OEMCodepage);
    // The filter holds factors and the spins hold percentages: 1.25 shows as 125. Rounding matters
    // because a factor such as 1.15 has no exact binary form, and cutting the product could show
    // 114.
    dialog.UpDown1->SetPosition(static_cast<int>(std::rint(ScaleWidth * 100)));
    dialog.UpDown2->SetPosition(static_cast<int>(std::rint(ScaleHeight * 100)));
    dialog.E_Range->SetText(PageRange);
    // The preview's page spin goes as far as the prepared pages.
    dialog.PageUpDown->SetMax(std::max<Integer>(
        1, Report && Report->PreparedPages() ? Report->PreparedPages()->GetPageCount() : 1));
    int result = dialog.ShowModal();
    // Up to here the filter's options have only been read, so leaving the dialog without OK
    // changes none of them.
    if (result != mrOk) return result;
    PageRange = dialog.E_Range->Text();
    // The dialog offers no choice of the current page alone, so the flag is cleared and the typed
    // range stands.
    CurrentPageOnly = false;
    dialog.ReadOptions(*this);
    if (!DefaultPath.empty()) dialog.SaveDialog1->SetInitialDir(DefaultPath);
    // Cancelling the file dialog also returns mrCancel and leaves FileName as it was, but the page
    // range and options above are already stored in the filter.
    if (!dialog.SaveDialog1->Execute()) return mrCancel;
    FileName = dialog.SaveDialog1->FileName();
    return mrOk;
}

ORV_META_IMPL(TvrTXTExportDialog)
void TvrTXTExportDialog::DeclareMeta(meta::Class<TvrTXTExportDialog>&) {}

namespace {
// Shift is half the difference of the two widths, (631 - 277) / 2 = 177, so the dialog grows by
// the same amount on both sides and its centre stays put.
constexpr int NarrowWidth = 277, WideWidth = 631, Shift = 177;
} // namespace

TvrTXTExportDialog::TvrTXTExportDialog(TComponent* AOwner, TvrTXTExport* exportFilter)
    : TForm(AOwner), FExport(exportFilter) {
    vrSetUpExportForm(*this);
    SetName("vrTXTExportDialog");
    // The preview has a filter of its own, so options being tried out never reach FExport before
    // OK.
    FPreviewExport = TvrCustomExportFilter::CreateNoRegister<TvrTXTExport>();
    GroupCellProp = vrPlace<TGroupBox>(this, nullptr, "GroupCellProp", 4, 4, 265, 100);
    CB_PageBreaks = vrPlace<TCheckBox>(this, GroupCellProp, "CB_PageBreaks", 8, 18, 120, 17);
    CB_OEM = vrPlace<TCheckBox>(this, GroupCellProp, "CB_OEM", 8, 40, 120, 17);
    CB_EmptyLines = vrPlace<TCheckBox>(this, GroupCellProp, "CB_EmptyLines", 136, 18, 120, 17);
    CB_LeadSpaces = vrPlace<TCheckBox>(this, GroupCellProp, "CB_LeadSpaces", 136, 40, 120, 17);
    CB_PrintAfter = vrPlace<TCheckBox>(this, GroupCellProp, "CB_PrintAfter", 8, 70, 240, 17);
    GroupPageRange = vrPlace<TGroupBox>(this, nullptr, "GroupPageRange", 4, 108, 265, 76);
    Pages = vrPlace<TLabel>(this, GroupPageRange, "Pages", 8, 22, 40, 13);
    E_Range = vrPlace<TEdit>(this, GroupPageRange, "E_Range", 56, 18, 200, 21);
    Descr = vrPlace<TLabel>(this, GroupPageRange, "Descr", 8, 44, 248, 28);
    Descr->SetWordWrap(true);
    GroupScaleSettings = vrPlace<TGroupBox>(this, nullptr, "GroupScaleSettings", 4, 188, 130, 76);
    ScX = vrPlace<TLabel>(this, GroupScaleSettings, "ScX", 8, 22, 44, 13);
    E_ScaleX = vrPlace<TEdit>(this, GroupScaleSettings, "E_ScaleX", 56, 18, 44, 21);
    UpDown1 = vrPlace<TUpDown>(this, GroupScaleSettings, "UpDown1", 100, 18, 16, 21);
    ScY = vrPlace<TLabel>(this, GroupScaleSettings, "ScY", 8, 48, 44, 13);
    E_ScaleY = vrPlace<TEdit>(this, GroupScaleSettings, "E_ScaleY", 56, 44, 44, 21);
    UpDown2 = vrPlace<TUpDown>(this, GroupScaleSettings, "UpDown2", 100, 44, 16, 21);
    // Both scales are percentages from 10 to 500 in steps of 10, and each spin writes its position
    // into the edit beside it.
    for (auto [edit, spin] : {std::pair{E_ScaleX, UpDown1}, std::pair{E_ScaleY, UpDown2}}) {
        spin->SetMin(10);
        spin->SetMax(500);
        spin->SetIncrement(10);
        spin->SetAssociate(edit);
        spin->SetPosition(100);
        // A step is refused while a preview export runs: RefreshClick would return at once then,
        // and the percentage shown would no longer match the preview.
        spin->OnChanging = [this](TObject*, bool& allow) {
            if (FBusy) allow = false;
        };
        spin->OnClick = [this](TObject*, TUDBtnType) { RefreshClick(); };
    }
    GroupFramesSettings = vrPlace<TGroupBox>(this, nullptr, "GroupFramesSettings", 139, 188, 130, 76);
    RB_NoneFrames = vrPlace<TRadioButton>(this, GroupFramesSettings, "RB_NoneFrames", 8, 16, 110, 17);
    RB_Simple = vrPlace<TRadioButton>(this, GroupFramesSettings, "RB_Simple", 8, 34, 110, 17);
    RB_Graph = vrPlace<TRadioButton>(this, GroupFramesSettings, "RB_Graph", 8, 52, 110, 17);
    RB_NoneFrames->SetChecked(true);
    BtnPreview = vrPlace<TSpeedButton>(this, nullptr, "BtnPreview", 4, 272, 25, 25);
    // A group of one button that may also be up makes BtnPreview a toggle, whose Down state tells
    // whether the preview is wanted.
    BtnPreview->SetGroupIndex(1);
    BtnPreview->SetAllowAllUp(true);
    BtnPreview->SetCaption(">>");
    BtnPreview->OnClick = [this](TObject*) { SetPreviewShown(BtnPreview->Down()); };
    OK = vrPlace<TButton>(this, nullptr, "OK", 114, 272, 75, 25);
    OK->SetDefault(true);
    OK->SetModalResult(mrOk);
    Cancel = vrPlace<TButton>(this, nullptr, "Cancel", 194, 272, 75, 25);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    GroupBox1 = vrPlace<TGroupBox>(this, nullptr, "GroupBox1", 274, 4, 350, 293);
    // The box begins at 274, just inside the narrow client width of 277, so its edge would show if
    // it were merely cut off by the window.
    GroupBox1->SetVisible(false);
    Label1 = vrPlace<TLabel>(this, GroupBox1, "Label1", 8, 18, 40, 13);
    PgWidth = vrPlace<TLabel>(this, GroupBox1, "PgWidth", 50, 18, 40, 13);
    Label3 = vrPlace<TLabel>(this, GroupBox1, "Label3", 96, 18, 40, 13);
    PgHeight = vrPlace<TLabel>(this, GroupBox1, "PgHeight", 138, 18, 40, 13);
    LBPage = vrPlace<TLabel>(this, GroupBox1, "LBPage", 184, 18, 20, 13);
    EPage = vrPlace<TEdit>(this, GroupBox1, "EPage", 206, 14, 40, 21);
    PageUpDown = vrPlace<TUpDown>(this, GroupBox1, "PageUpDown", 246, 14, 16, 21);
    PageUpDown->SetMin(1);
    PageUpDown->SetAssociate(EPage);
    PageUpDown->SetPosition(1);
    // The preview's font larger and smaller: the preview's zoom pictures.
    ToolButton1 = vrPlace<TSpeedButton>(this, GroupBox1, "ToolButton1", 290, 12, 24, 24);
    vrSetButtonPicture(ToolButton1, GetResources().GetPreviewImages(), 15);
    ToolButton2 = vrPlace<TSpeedButton>(this, GroupBox1, "ToolButton2", 318, 12, 24, 24);
    vrSetButtonPicture(ToolButton2, GetResources().GetPreviewImages(), 16);
    Preview = vrPlace<TMemo>(this, GroupBox1, "Preview", 8, 40, 334, 245);
    Preview->SetReadOnly(true);
    Preview->SetScrollBars(ssBoth);
    // Without wrapping, each row of the exported text stays one row in the memo and its columns
    // line up.
    Preview->SetWordWrap(false);
    // Only the memo's font changes, within 2 to 30, with no new export. RefreshClick sets just the
    // font's name, so the chosen size outlasts a refresh.
    ToolButton1->OnClick = [this](TObject*) {
        Preview->Font()->SetSize(std::min(30, Preview->Font()->Size() + 1));
    };
    ToolButton2->OnClick = [this](TObject*) {
        Preview->Font()->SetSize(std::max(2, Preview->Font()->Size() - 1));
    };
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    // CB_OEM gets its own handler below because it also governs RB_Graph, and CB_PrintAfter gets
    // none, so ticking it does not rebuild the preview.
    for (TCheckBox* box : {CB_PageBreaks, CB_EmptyLines, CB_LeadSpaces})
        box->OnClick = [this](TObject*) { RefreshClick(); };
    for (TRadioButton* radio : {RB_NoneFrames, RB_Simple, RB_Graph})
        radio->OnClick = [this](TObject*) { RefreshClick(); };
    CB_OEM->OnClick = [this](TObject*) { OemClick(); };
    // The spin writes into EPage, so this one handler serves both the spin and typing.
    EPage->OnChange = [this](TObject*) { RefreshClick(); };

    // PgWidth and PgHeight are left out because RefreshClick fills them with the measured size.
    vrSetCaptions({{this, "8300"}, {GroupCellProp, "8302"}, {CB_PageBreaks, "8303"}, {CB_OEM, "8304"},
                   {CB_EmptyLines, "8305"}, {CB_LeadSpaces, "8306"}, {GroupPageRange, "7"}, {Pages, "8307"},
                   {Descr, "8308"}, {GroupScaleSettings, "8309"}, {ScX, "8310"}, {ScY, "8311"},
                   {GroupFramesSettings, "8312"}, {RB_NoneFrames, "8313"}, {RB_Simple, "8314"},
                   {RB_Graph, "8315"}, {CB_PrintAfter, "8317"}, {GroupBox1, "8319"}, {Label1, "8320"},
                   {Label3, "8321"}, {LBPage, "8322"}, {OK, "1"}, {Cancel, "2"}});
    BtnPreview->SetHint(GetResourceStringById(8301));
    BtnPreview->SetShowHint(true);
    RB_Graph->SetHint(GetResourceStringById(8316));
    RB_Graph->SetShowHint(true);
    ToolButton1->SetHint(GetResourceStringById(8323));
    ToolButton2->SetHint(GetResourceStringById(8324));
    SaveDialog1->SetFilter(GetResourceStringById(8325));
    SaveDialog1->SetDefaultExt(GetResourceStringById(8326));
    SetClientWidth(NarrowWidth);
    SetClientHeight(303);
    // Comes last, when every control is placed and the client size is set.
    vrMirrorForReadingOrder(this);
}

TvrTXTExportDialog::~TvrTXTExportDialog() = default;

// Safe to call with the state already in force, which does nothing; otherwise the window would
// shift again without changing width. FPreviewShown must be set before RefreshClick, which returns
// at once while it is false.
void TvrTXTExportDialog::SetPreviewShown(bool shown) {
    if (shown == FPreviewShown) return;
    // The dialog widens to the left, and narrows back.
    FPreviewShown = shown;
    SetClientWidth(shown ? WideWidth : NarrowWidth);
    // Opening at a left edge of 300 moves the window to 123, and closing adds the same 177 back.
    SetLeft(shown ? Left() - Shift : Left() + Shift);
    GroupBox1->SetVisible(shown);
    if (shown) RefreshClick();
    // After a click the button already agrees; this brings it into step when the method is called
    // from elsewhere.
    if (BtnPreview->Down() != shown) BtnPreview->SetDown(shown);
}

// Pseudographic frames can be chosen only with the OEM code page. Unticking it while RB_Graph is
// chosen falls back to RB_Simple, so the export keeps frames, and this happens before the refresh
// so that the preview shows the new choice.
void TvrTXTExportDialog::OemClick() {
    RB_Graph->SetEnabled(CB_OEM->Checked());
    if (!CB_OEM->Checked() && RB_Graph->Checked()) RB_Simple->SetChecked(true);
    RefreshClick();
}

// The pointers lead into the filter passed in, so the result must not outlive it. A new check box
// added here, with the array's size raised, is both shown and read back without further code.
std::array<std::pair<TCheckBox*, bool*>, 5> TvrTXTExportDialog::Switches(TvrTXTExport& filter) const {
    return {{{CB_PageBreaks, &filter.PageBreaks},
             {CB_OEM, &filter.OEMCodepage},
             {CB_EmptyLines, &filter.EmptyLines},
             {CB_LeadSpaces, &filter.LeadSpaces},
             {CB_PrintAfter, &filter.PrintAfter}}};
}

// Serves the real filter after OK and the preview's filter on each refresh. The three radio
// buttons become two flags: none gives false and false, simple gives Borders alone, and graph
// gives both, which is why ShowModal tests Pseudogrpahic first.
void TvrTXTExportDialog::ReadOptions(TvrTXTExport& to) const {
    to.Borders = !RB_NoneFrames->Checked();
    to.Pseudogrpahic = RB_Graph->Checked();
    for (auto [box, value] : Switches(to)) *value = box->Checked();
    // The edit's text is read rather than the spin's position, so a typed value counts too; it
    // must be a whole number, and 125 becomes 1.25.
    to.ScaleWidth = StrToInt(Trim(E_ScaleX->Text())) / 100.0L;
    to.ScaleHeight = StrToInt(Trim(E_ScaleY->Text())) / 100.0L;
}

// Does nothing while the preview is hidden, while another refresh runs, or without a report. FBusy
// is set before the export so that a handler firing meanwhile cannot start a second one on the
// same preview filter.
void TvrTXTExportDialog::RefreshClick() {
    if (!FPreviewShown || FBusy || !FExport || !FExport->Report) return;
    FBusy = true;
    const String temp = GetTempFile();
    // A failing export still frees the spins and leaves no temporary file.
    const TScopeExit done([this, &temp] {
        // Runs on every way out of the method, so the file is gone only after the memo has loaded
        // it.
        DeleteFile(temp);
        FBusy = false;
    });
    TvrTXTExport& p = *FPreviewExport;
    p.IsPreview = true;
    // With this off, ShowModal returns mrOk at once, so exporting the preview cannot open a second
    // dialog.
    p.ShowDialog = false;
    p.ShowProgress = false;
    ReadOptions(p);
    p.FileName = temp;
    // The page comes from the preview's own box, not from E_Range, whose range is meant for the
    // real export.
    p.PageRange = EPage->Text();
    p.CurrentPageOnly = false;
    // Must finish before the lines below: it writes the file the memo loads and leaves the page's
    // size in MaxWidth and LinesCount.
    FExport->Report->Export(&p);
    Preview->Font()->SetName(CB_OEM->Checked() ? "Terminal" : "Courier New");
    // The file is read as code page 936 (GBK) whether or not CB_OEM is ticked; only the font
    // follows that box.
    Preview->Lines()->LoadFromFile(temp, 936);
    PgWidth->SetCaption(IntToStr(p.MaxWidth));
    PgHeight->SetCaption(IntToStr(p.LinesCount));
}
