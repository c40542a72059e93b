/*
 * Builds the print setup dialog in code and carries settings between its controls and a
 * TPrintDBGridGx. ShowSetupDialog runs the cycle: Fill copies the component's settings into the
 * controls, the user edits them modally, and WriteBack stores them only after OK. Both the OK
 * button and WriteBack read the margins through ReadMargins. One dialog object serves all calls of
 * ShowSetupDialog, so its controls hold the previous values until Fill replaces them.
 */
#include "gridprint/PrnDgDlg.h"

#include "classes/MetaBuilder.h"
#include "gridprint/PrnDbggx.h"
#include "gui/AccessibleName.h"
#include "gui/Printers.h"
#include "rtl/Format.h"

ORV_META_IMPL(TfPrnDBGridGxSetupDialog)
void TfPrnDBGridGxSetupDialog::DeclareMeta(meta::Class<TfPrnDBGridGxSetupDialog>&) {}

// Makes one label and edit pair inside gbPrintFields, which must therefore exist already; x and y
// are relative to that box. The edit is returned and the label is handed back through the
// reference, so the caller can store both in fields.
TEdit* TfPrnDBGridGxSetupDialog::AddMarginEdit(const String& name, const String& caption, TLabel*& label,
                                               int x, int y) {
    label = new TLabel(this);
    label->SetParent(gbPrintFields);
    label->SetBounds(x, y + 3, 20, 16);
    label->SetCaption(caption);
    auto* edit = new TEdit(this);
    edit->SetName(name);
    edit->SetParent(gbPrintFields);
    edit->SetBounds(x + 22, y, 50, 21);
    edit->SetText("0");
    // The group box's caption "边" stands nearer some boxes than their own labels: tie each box to
    // its label, so that a screen reader names it "顶", "底", "左" or "右".
    label->SetFocusControl(edit);
    // Leaving a margin edit checks its number, while the dialog is up (not when the focus leaves
    // the closed dialog's edit later).
    edit->OnExit = [this, edit](TObject*) {
        // The number itself is dropped; the call is made for the EConvertError that StrToFloat
        // raises on text that is not a number.
        if (Modal()) StrToFloat(edit->Text());
    };
    return edit;
}

TfPrnDBGridGxSetupDialog::TfPrnDBGridGxSetupDialog(TComponent* AOwner) : TForm(AOwner) {
    SetName("fPrnDBGridGXSetupDialog");
    SetCaption("打印机设置");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetClientWidth(368);
    SetClientHeight(185);
    Font()->SetName("宋体");
    Font()->SetHeight(-12);

    gbPrintFields = new TGroupBox(this);
    gbPrintFields->SetName("gbPrintFields");
    gbPrintFields->SetParent(this);
    gbPrintFields->SetBounds(8, 4, 170, 80);
    gbPrintFields->SetCaption("边");
    seUpMargin = AddMarginEdit("seUpMargin", "顶", Label5, 8, 20);
    seLowMargin = AddMarginEdit("seLowMargin", "底", Label6, 8, 48);
    seLeftMargin = AddMarginEdit("seLeftMargin", "左", Label7, 88, 20);
    seRightMargin = AddMarginEdit("seRightMargin", "右", Label8, 88, 48);

    auto check = [this](const String& name, const String& caption, int y) {
        auto* c = new TCheckBox(this);
        c->SetName(name);
        c->SetParent(this);
        c->SetBounds(190, y, 170, 18);
        c->SetCaption(caption);
        c->SetAlignment(taLeftJustify);
        return c;
    };
    cbFitWidthToPage = check("cbFitWidthToPage", "适合一页的宽度", 8);
    cbFitWidthToPage->OnClick = [this](TObject*) { cbFitWidthToPageClick(); };
    rgFitingType = new TRadioGroup(this);
    rgFitingType->SetName("rgFitingType");
    rgFitingType->SetParent(this);
    rgFitingType->SetBounds(190, 28, 170, 56);
    // The order of the two items matters: Fill and WriteBack take index 1 as pghFitingByColWidths
    // and index 0 as that option being off.
    rgFitingType->Items()->Add("整个表格比例");
    rgFitingType->Items()->Add("改变列宽度");
    rgFitingType->SetItemIndex(0);
    // Matches the still unchecked cbFitWidthToPage; from here on cbFitWidthToPageClick keeps the
    // two in step.
    rgFitingType->SetEnabled(false);
    cbOptimalColWidths = check("cbOptimalColWidths", "适合的列宽度", 88);
    cbAutoStretch = check("cbAutoStretch", "延长线", 108);
    cbColored = check("cbColored", "颜色", 128);

    ePrintFont = new TEdit(this);
    ePrintFont->SetName("ePrintFont");
    ePrintFont->SetParent(this);
    ePrintFont->SetBounds(8, 92, 140, 21);
    ePrintFont->SetText("打印字体");
    // The box shows the font's name only and stands under no label: say what it holds.
    SetAccessibleName(ePrintFont, "打印字体");
    bPrintFont = new TButton(this);
    bPrintFont->SetName("bPrintFont");
    bPrintFont->SetParent(this);
    bPrintFont->SetBounds(152, 92, 24, 21);
    bPrintFont->SetCaption("...");
    bPrintFont->SetHint("选择打印字体"); // what a screen reader calls it
    bPrintFont->Font()->SetStyle(TFontStyles{fsBold});
    bPrintFont->OnClick = [this](TObject*) { bPrintFontClick(); };
    bPrinterSetupDialog = new TButton(this);
    bPrinterSetupDialog->SetName("bPrinterSetupDialog");
    bPrinterSetupDialog->SetParent(this);
    bPrinterSetupDialog->SetBounds(8, 122, 168, 25);
    bPrinterSetupDialog->SetCaption("打印机设置");
    bPrinterSetupDialog->OnClick = [this](TObject*) { bPrinterSetupDialogClick(); };

    bOk = new TButton(this);
    bOk->SetName("bOk");
    bOk->SetParent(this);
    bOk->SetBounds(200, 152, 75, 25);
    bOk->SetCaption("确定");
    bOk->SetDefault(true);
    // The button gets no modal result of its own, because bOkClick must first decide whether the
    // dialog may close.
    bOk->OnClick = [this](TObject*) { bOkClick(); };
    bCancel = new TButton(this);
    bCancel->SetName("bCancel");
    bCancel->SetParent(this);
    bCancel->SetBounds(284, 152, 75, 25);
    bCancel->SetCaption("取消");
    bCancel->SetCancel(true);
    // Closes without a click handler; ShowSetupDialog sees a result other than mrOk and skips
    // WriteBack.
    bCancel->SetModalResult(mrCancel);

    FontDialog1 = new TFontDialog(this);
    FontDialog1->SetName("FontDialog1");
    PrinterSetupDialog1 = new TPrinterSetupDialog(this);
    PrinterSetupDialog1->SetName("PrinterSetupDialog1");

    // Tested at each showing rather than once here, since the dialog object lives on and the list
    // of printers can change in between.
    OnShow = [this](TObject*) { bPrinterSetupDialog->SetEnabled(!Printer()->Printers().empty()); };
    DoCreate();
}

void TfPrnDBGridGxSetupDialog::cbFitWidthToPageClick() {
    // The group is only disabled, and its choice stays: WriteBack stores the fitting type even
    // while fitting to the page width is off.
    rgFitingType->SetEnabled(cbFitWidthToPage->Checked());
}

void TfPrnDBGridGxSetupDialog::bPrintFontClick() {
    // Only the font's name goes in and comes out; a size or style picked in the font dialog is not
    // taken over. Cancelling leaves the box as it was.
    FontDialog1->Font()->SetName(ePrintFont->Text());
    if (FontDialog1->Execute()) ePrintFont->SetText(FontDialog1->Font()->Name());
}

void TfPrnDBGridGxSetupDialog::bPrinterSetupDialogClick() {
    PrinterSetupDialog1->Execute();
}

void TfPrnDBGridGxSetupDialog::Fill(const TPrintDBGridGx& c) {
    const TPageParams* p = c.Page();
    // Margins go out through FloatToStr and come back through StrToFloat in ReadMargins, so both
    // must agree on the decimal separator.
    seUpMargin->SetText(FloatToStr(p->TopMargin().ToDouble()));
    seLowMargin->SetText(FloatToStr(p->BottomMargin().ToDouble()));
    seLeftMargin->SetText(FloatToStr(p->LeftMargin().ToDouble()));
    seRightMargin->SetText(FloatToStr(p->RightMargin().ToDouble()));
    cbFitWidthToPage->SetChecked(c.HasOption(pghFitGridToPageWidth));
    // Called directly so that the radio group is right even when SetChecked changes nothing and so
    // brings no click.
    cbFitWidthToPageClick();
    cbAutoStretch->SetChecked(c.HasOption(pghRowAutoStretch));
    cbColored->SetChecked(c.HasOption(pghColored));
    cbOptimalColWidths->SetChecked(c.HasOption(pghOptimalColWidths));
    rgFitingType->SetItemIndex(c.HasOption(pghFitingByColWidths) ? 1 : 0);
    ePrintFont->SetText(c.PrintFontName());
}

// Fills margins in the order top, bottom, left, right, which WriteBack relies on for m[0] to m[3].
// It stops at the first text that is not a number, leaving the later entries unset, so the array
// is usable only when no exception comes out.
void TfPrnDBGridGxSetupDialog::ReadMargins(Currency (&margins)[4]) const {
    TEdit* edits[4] = {seUpMargin, seLowMargin, seLeftMargin, seRightMargin};
    for (int i = 0; i < 4; ++i) {
        try {
            margins[i] = Currency::FromDouble(StrToFloat(edits[i]->Text()));
        } catch (const EConvertError&) {
            // Puts the user into the box with the wrong number; outside a modal showing there is
            // no focus to move.
            if (Modal() && edits[i]->CanFocus()) edits[i]->SetFocus();
            throw;
        }
    }
}

void TfPrnDBGridGxSetupDialog::WriteBack(TPrintDBGridGx& c) const {
    Currency m[4];
    // All four margins are read before the first setter runs, so a wrong number leaves the
    // component unchanged.
    ReadMargins(m);
    TPageParams* p = c.Page();
    p->SetTopMargin(m[0]);
    p->SetBottomMargin(m[1]);
    p->SetLeftMargin(m[2]);
    p->SetRightMargin(m[3]);
    // Starts from the present options, so those without a control in this dialog keep their state.
    TPrintDBGridGxOptions o = c.Options();
    // Changes one option and leaves the rest: with o at 5 and bit 4, off gives 1 and on gives 5.
    auto set = [&o](TPrintDBGridGxOption bit, bool on) { o = on ? (o | bit) : (o & ~bit); };
    set(pghFitGridToPageWidth, cbFitWidthToPage->Checked());
    set(pghRowAutoStretch, cbAutoStretch->Checked());
    set(pghColored, cbColored->Checked());
    set(pghFitingByColWidths, rgFitingType->ItemIndex() == 1);
    set(pghOptimalColWidths, cbOptimalColWidths->Checked());
    c.SetPrintFontName(ePrintFont->Text());
    c.SetOptions(o);
}

// OK closes only when all four margins are numbers; otherwise the user is told and stays.
void TfPrnDBGridGxSetupDialog::bOkClick() {
    // These values are thrown away; the reading only proves that WriteBack will be able to convert
    // the same texts.
    Currency m[4];
    try {
        ReadMargins(m);
    } catch (const EConvertError& e) {
        ShowMessage(e.Message());
        return;
    }
    SetModalResult(mrOk);
}

// Creates the dialog at the first call and returns the same one afterwards. Application() owns it,
// so callers must not delete it.
TfPrnDBGridGxSetupDialog* PrnDBGridGxSetupDialog() {
    static TfPrnDBGridGxSetupDialog* dialog = nullptr;
    if (!dialog) dialog = new TfPrnDBGridGxSetupDialog(Application());
    return dialog;
}

// Returns true only when the settings were written back, so a caller can tell whether to go on
// with them.
bool TPrintDBGridGx::ShowSetupDialog() {
    TfPrnDBGridGxSetupDialog* dialog = PrnDBGridGxSetupDialog();
    dialog->Fill(*this);
    if (dialog->ShowModal() != mrOk) return false;
    dialog->WriteBack(*this);
    return true;
}
