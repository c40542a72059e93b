// The settings dialog of the spreadsheet XML export.
#include "classes/MetaBuilder.h"
#include "report/export/vrExportXML.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/Format.h"

// Builds the settings dialog of the spreadsheet XML export and carries the settings between its
// controls and a TvrXMLExport. The constructor places and captions the controls, Fill copies the
// filter's settings into them, and Apply copies them back once the dialog was accepted. CanClose
// stands between the two and refuses a row count that does not parse, so Apply can convert that
// text without a message of its own. One check box, ContinuousCB, stands for two filter settings,
// and both Fill and Apply let it override the page breaks.
ORV_META_IMPL(TvrXMLExportDialog)
void TvrXMLExportDialog::DeclareMeta(meta::Class<TvrXMLExportDialog>&) {}

TvrXMLExportDialog::TvrXMLExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrXMLExportDialog");
    GroupQuality = Place<TGroupBox>(nullptr, "GroupQuality", 276, 4, 236, 136);
    ContinuousCB = Place<TCheckBox>(GroupQuality, "ContinuousCB", 12, 20, 212, 17);
    PageBreaksCB = Place<TCheckBox>(GroupQuality, "PageBreaksCB", 12, 46, 212, 17);
    WCB = Place<TCheckBox>(GroupQuality, "WCB", 12, 72, 212, 17);
    BackgrCB = Place<TCheckBox>(GroupQuality, "BackgrCB", 12, 98, 212, 17);
    SplitToSheetGB = Place<TGroupBox>(nullptr, "SplitToSheetGB", 8, 146, 504, 76);
    NotSplitRB = Place<TRadioButton>(SplitToSheetGB, "NotSplitRB", 12, 20, 160, 17);
    NotSplitRB->SetChecked(true);
    RPagesRB = Place<TRadioButton>(SplitToSheetGB, "RPagesRB", 12, 46, 160, 17);
    PrintOnPrevRB = Place<TRadioButton>(SplitToSheetGB, "PrintOnPrevRB", 180, 20, 200, 17);
    RowsCountRB = Place<TRadioButton>(SplitToSheetGB, "RowsCountRB", 180, 46, 110, 17);
    ERows = Place<TEdit>(SplitToSheetGB, "ERows", 296, 44, 80, 21);
    FilterKeys(ERows, RowsCountRB, "0123456789");
    OpenExcelCB = Place<TCheckBox>(nullptr, "OpenExcelCB", 8, 232, 300, 17);
    const TvrResources& res = GetResources();
    vrSetCaptions({{this, "8100"}, {GroupQuality, "8"}, {ContinuousCB, "8950"}, {PageBreaksCB, "6"},
                   {WCB, "8102"}, {BackgrCB, "8103"}, {OpenExcelCB, "8104"}});
    SplitToSheetGB->SetCaption("Split pages to sheets");
    NotSplitRB->SetCaption("Don't split");
    RPagesRB->SetCaption("Use report pages");
    PrintOnPrevRB->SetCaption("Use print on previous page");
    RowsCountRB->SetCaption("Rows count:");
    SaveDialog1->SetFilter(res.GetString("8105"));
    SaveDialog1->SetDefaultExt(res.GetString("8106"));
    FinishCreate(520, 292);
}

void TvrXMLExportDialog::Fill(TvrXMLExport& filter) {
    FillPageRange(filter);
    // Either setting alone ticks the box, while Apply writes both from it: a filter that only had
    // EmptyLines off comes back with the page headers and footers suppressed too.
    const bool continuous = !filter.EmptyLines || filter.SuppressPageHeadersFooters;
    ContinuousCB->SetChecked(continuous);
    PageBreaksCB->SetChecked(filter.ExportPageBreaks && !continuous);
    NotSplitRB->SetChecked(filter.Split == ssNotSplit);
    RPagesRB->SetChecked(filter.Split == ssRPages);
    PrintOnPrevRB->SetChecked(filter.Split == ssPrintOnPrev);
    RowsCountRB->SetChecked(filter.Split == ssRowsCount);
    // Runs after the choice by Split, so a stored count other than 0 selects the rows choice
    // whatever Split says.
    if (filter.RowsCount() != 0) {
        ERows->SetText(IntToStr(filter.RowsCount()));
        RowsCountRB->SetChecked(true);
    }
    WCB->SetChecked(filter.Wysiwyg);
    OpenExcelCB->SetChecked(filter.OpenExcelAfterExport);
    BackgrCB->SetChecked(filter.Background);
}

bool TvrXMLExportDialog::CanClose() {
    Integer rows = 0;
    // The text is checked only while the rows choice is selected; whatever stands in ERows under
    // another choice does not hold the dialog open.
    if (RowsCountRB->Checked() && !TryStrToInt(ERows->Text(), rows)) {
        ShowErrorMessage("'" + ERows->Text() + "' is not a valid integer value");
        return false;
    }
    return true;
}

void TvrXMLExportDialog::Apply(TvrXMLExport& filter) {
    ReadPageRange(filter);
    if (RowsCountRB->Checked()) {
        // SetRowsCount writes Split as well, so Split has to be assigned after it. The fallback 0
        // is for a text that is no number, which CanClose does not let through.
        filter.SetRowsCount(StrToIntDef(ERows->Text(), 0));
        filter.Split = ssRowsCount;
    } else if (RPagesRB->Checked())
        filter.Split = ssRPages;
    else if (PrintOnPrevRB->Checked())
        filter.Split = ssPrintOnPrev;
    else
        filter.Split = ssNotSplit;
    // Page breaks have no effect in a continuous export, so they are stored as off even if their
    // box is still ticked; Fill shows them by the same rule.
    filter.ExportPageBreaks = PageBreaksCB->Checked() && !ContinuousCB->Checked();
    filter.EmptyLines = !ContinuousCB->Checked();
    filter.SuppressPageHeadersFooters = ContinuousCB->Checked();
    filter.Wysiwyg = WCB->Checked();
    filter.OpenExcelAfterExport = OpenExcelCB->Checked();
    filter.Background = BackgrCB->Checked();
}
