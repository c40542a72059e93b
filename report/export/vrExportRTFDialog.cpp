// The RTF export's dialog: the header and footer mode, the page breaks, pictures and the other
// choices, and the note on what the print mode cannot do without page breaks.
#include "report/export/vrExportRTF.h"

#include "classes/MetaBuilder.h"
#include "report/vrRes.h"

ORV_META_IMPL(TvrRTFExportDialog)
void TvrRTFExportDialog::DeclareMeta(meta::Class<TvrRTFExportDialog>&) {}

TvrRTFExportDialog::TvrRTFExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrRTFExportDialog");
    GroupQuality = Place<TGroupBox>(nullptr, "GroupQuality", 276, 4, 200, 160);
    HeadFootL = Place<TLabel>(GroupQuality, "HeadFootL", 12, 22, 70, 13);
    PColontitulCB = Place<TComboBox>(GroupQuality, "PColontitulCB", 88, 18, 100, 21);
    PColontitulCB->SetStyle(csDropDownList);
    WCB = Place<TCheckBox>(GroupQuality, "WCB", 12, 46, 176, 17);
    PageBreaksCB = Place<TCheckBox>(GroupQuality, "PageBreaksCB", 12, 68, 176, 17);
    PicturesCB = Place<TCheckBox>(GroupQuality, "PicturesCB", 12, 90, 176, 17);
    ContinuousCB = Place<TCheckBox>(GroupQuality, "ContinuousCB", 12, 112, 176, 17);
    OpenCB = Place<TCheckBox>(nullptr, "OpenCB", 8, 150, 260, 17);
    // What the header and footer mode cannot do without page breaks, said while both are chosen.
    PrintNoteL = Place<TLabel>(nullptr, "PrintNoteL", 8, 170, 300, 40);
    PrintNoteL->SetWordWrap(true);
    PrintNoteL->SetVisible(false);
    PColontitulCB->OnSelect = [this](TObject*) { ShowPrintNote(); };
    PageBreaksCB->OnClick = [this](TObject*) { ShowPrintNote(); };
    const TvrResources& res = GetResources();
    vrSetCaptions({{this, "8500"}, {GroupQuality, "8"}, {HeadFootL, "8951"}, {WCB, "8502"},
                   {PageBreaksCB, "6"}, {PicturesCB, "8501"}, {ContinuousCB, "8950"}, {OpenCB, "8503"},
                   {PrintNoteL, "8955"}});
    for (const char* key : {"8952", "8953", "8954"}) PColontitulCB->Items()->Add(res.GetString(key));
    FinishCreate(484, 214);
}

void TvrRTFExportDialog::Fill(TvrRTFExport& filter) {
    FillPageRange(filter);
    PColontitulCB->SetItemIndex(static_cast<int>(filter.HeaderFooterMode));
    WCB->SetChecked(filter.Wysiwyg);
    PageBreaksCB->SetChecked(filter.ExportPageBreaks);
    PicturesCB->SetChecked(filter.ExportPictures);
    ContinuousCB->SetChecked(filter.SuppressPageHeadersFooters);
    OpenCB->SetChecked(filter.OpenAfterExport);
    ShowPrintNote();
}

void TvrRTFExportDialog::ShowPrintNote() {
    PrintNoteL->SetVisible(PColontitulCB->ItemIndex() == static_cast<int>(hfPrint) && !PageBreaksCB->Checked());
}

void TvrRTFExportDialog::Apply(TvrRTFExport& filter) {
    if (PColontitulCB->ItemIndex() >= 0) filter.HeaderFooterMode = static_cast<TvrHeaderFooterMode>(PColontitulCB->ItemIndex());
    ReadPageRange(filter);
    // (With the page header and footer as the document's, each page's section has its page's own:
    // the others' are not left out unless asked.)
    filter.SuppressPageHeadersFooters = ContinuousCB->Checked();
    filter.ExportPictures = PicturesCB->Checked();
    filter.ExportPageBreaks = PageBreaksCB->Checked();
    filter.Wysiwyg = WCB->Checked();
    filter.OpenAfterExport = OpenCB->Checked();
}
