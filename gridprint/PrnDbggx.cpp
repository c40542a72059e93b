/*
 * Holds the settings of a grid print, streams them as published properties and starts the preview.
 * Owned parts such as margins, texts and fonts are copied by content, while the grid is only
 * referenced and is dropped when it announces its removal. A preview first hands the shared
 * recorder a setup hook and this component, then composes into it; both are withdrawn if still
 * pending afterwards. The default hook leads back to a new preview once its dialog is confirmed,
 * so settings changed there take effect by composing again.
 */
#include "gridprint/PrnDbggx.h"

#include "classes/Filer.h"
#include "classes/MetaBuilder.h"
#include "grid/DBGridGx.h"
#include "gridprint/PrvFrmGx.h"
#include "rtl/Streams.h"

// ---- TPageParams --------------------------------------------------------------------------------

ORV_META_IMPL(TPageParams)
void TPageParams::DeclareMeta(meta::Class<TPageParams>& c) {
    // The number given to IsMarginStored must match the slot the getter reads: 0 bottom, 1 right,
    // 2 left, 3 top. With a wrong number, one margin's value would decide whether another is
    // saved.
    c.Property("BottomMargin", &TPageParams::BottomMargin, &TPageParams::SetBottomMargin)
        .Stored([](TPageParams& p) { return p.IsMarginStored(0); });
    c.Property("RightMargin", &TPageParams::RightMargin, &TPageParams::SetRightMargin)
        .Stored([](TPageParams& p) { return p.IsMarginStored(1); });
    c.Property("LeftMargin", &TPageParams::LeftMargin, &TPageParams::SetLeftMargin)
        .Stored([](TPageParams& p) { return p.IsMarginStored(2); });
    c.Property("TopMargin", &TPageParams::TopMargin, &TPageParams::SetTopMargin).Stored([](TPageParams& p) {
        return p.IsMarginStored(3);
    });
}

// Starts each margin at the value IsMarginStored leaves out of the stream, so a margin missing
// there loads as 2. The two places must change together.
TPageParams::TPageParams() {
    for (Currency& m : FMargins)
        m = Currency::FromInt(2);
}

void TPageParams::Assign(const TPersistent* Source) {
    if (auto* p = dynamic_cast<const TPageParams*>(Source)) {
        for (int i = 0; i < 4; ++i)
            FMargins[i] = p->FMargins[i];
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TPageColontitle ----------------------------------------------------------------------------

ORV_META_IMPL(TPageColontitle)
void TPageColontitle::DeclareMeta(meta::Class<TPageColontitle>& c) {
    c.Property("CenterText", &TPageColontitle::CenterText, &TPageColontitle::SetCenterText);
    c.Property("Font", &TPageColontitle::Font, &TPageColontitle::SetFont);
    c.Property("LeftText", &TPageColontitle::LeftText, &TPageColontitle::SetLeftText);
    c.Property("LineType", &TPageColontitle::LineType, &TPageColontitle::SetLineType).Default(pcltNon);
    c.Property("RightText", &TPageColontitle::RightText, &TPageColontitle::SetRightText);
}

TPageColontitle::TPageColontitle()
    : FCenterText(std::make_unique<TStringList>()), FFont(std::make_unique<TFont>()),
      FLeftText(std::make_unique<TStringList>()), FRightText(std::make_unique<TStringList>()) {}

// Copies into the existing lists and font, so pointers handed out by the getters stay valid. Any
// other source type, or null, goes to the base class.
void TPageColontitle::Assign(const TPersistent* Source) {
    if (auto* p = dynamic_cast<const TPageColontitle*>(Source)) {
        FLeftText->Assign(*p->FLeftText);
        FCenterText->Assign(*p->FCenterText);
        FRightText->Assign(*p->FRightText);
        FFont->Assign(*p->FFont);
        FLineType = p->FLineType;
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TPrintDBGridGx -----------------------------------------------------------------------------

ORV_META_IMPL(TPrintDBGridGx)
void TPrintDBGridGx::DeclareMeta(meta::Class<TPrintDBGridGx>& c) {
    c.Property("DBGridGx", &TPrintDBGridGx::DBGridGx, &TPrintDBGridGx::SetDBGridGx);
    c.Property("Options", &TPrintDBGridGx::Options, &TPrintDBGridGx::SetOptions).NoDefault();
    c.Property("Page", &TPrintDBGridGx::Page, &TPrintDBGridGx::SetPage);
    c.Property("PageFooter", &TPrintDBGridGx::PageFooter, &TPrintDBGridGx::SetPageFooter);
    c.Property("PageHeader", &TPrintDBGridGx::PageHeader, &TPrintDBGridGx::SetPageHeader);
    c.Property("PrintFontName", &TPrintDBGridGx::PrintFontName, &TPrintDBGridGx::SetPrintFontName)
        .NoDefault();
    c.Property("Title", &TPrintDBGridGx::Title, &TPrintDBGridGx::SetTitle);
    c.Property("Units", &TPrintDBGridGx::Units, &TPrintDBGridGx::SetUnits).NoDefault();
    c.Event("OnAfterPrint", &TPrintDBGridGx::OnAfterPrint);
    c.Event("OnBeforePrint", &TPrintDBGridGx::OnBeforePrint);
    c.Event("OnPrinterSetupDialog", &TPrintDBGridGx::OnPrinterSetupDialog);
}

TPrintDBGridGx::TPrintDBGridGx(TComponent* AOwner)
    : TComponent(AOwner), FPage(std::make_unique<TPageParams>()),
      FPageFooter(std::make_unique<TPageColontitle>()), FPageHeader(std::make_unique<TPageColontitle>()),
      FTitle(std::make_unique<TStringList>()) {}

TPrintDBGridGx::~TPrintDBGridGx() {
    // The grid may outlive this component and would otherwise keep it on its notification list.
    if (FDBGridGx) FDBGridGx->RemoveFreeNotification(this);
}

TRichEditStrings* TPrintDBGridGx::AfterGridText() {
    if (!FAfterGridText) FAfterGridText = std::make_unique<TRichEditStrings>();
    return FAfterGridText.get();
}

TRichEditStrings* TPrintDBGridGx::BeforeGridText() {
    if (!FBeforeGridText) FBeforeGridText = std::make_unique<TRichEditStrings>();
    return FBeforeGridText.get();
}

namespace {

// A rich text source keeps its formatting: it saves itself and the target loads the stream.
void CopyRichText(TStrings* source, TRichEditStrings* target) {
    TMemoryStream stream;
    if (auto* rich = dynamic_cast<TRichEditStrings*>(source))
        rich->SaveToStream(stream);
    else if (source)
        source->SaveToStream(stream);
    // Saving leaves the position at the end; without the rewind nothing would be read.
    stream.SetPosition(0);
    target->LoadFromStream(stream);
}

} // namespace

void TPrintDBGridGx::SetAfterGridText(TStrings* source) {
    CopyRichText(source, AfterGridText());
}

void TPrintDBGridGx::SetBeforeGridText(TStrings* source) {
    CopyRichText(source, BeforeGridText());
}

void TPrintDBGridGx::SetDBGridGx(TDBGridGx* grid) {
    if (grid == FDBGridGx) return;
    if (FDBGridGx) FDBGridGx->RemoveFreeNotification(this);
    FDBGridGx = grid;
    if (FDBGridGx) FDBGridGx->FreeNotification(this);
}

void TPrintDBGridGx::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDBGridGx) FDBGridGx = nullptr;
}

void TPrintDBGridGx::SetUnits(TMeasureUnits v) {
    if (v == FUnits) return;
    FUnits = v;
    // Loaded margins are already in the streamed unit, so converting them here would scale them
    // wrongly.
    if (ComponentState().Contains(csLoading)) return;
    // To inches: x 0.3937; to centimetres: x 2.54; each rounded to the nearest 0.0001.
    Currency factor = v == Inches ? Currency::FromRaw(3937) : Currency::FromRaw(25400);
    // A margin of 2 cm becomes 2 x 0.3937 = 0.7874 inches, and back 0.7874 x 2.54 = 1.999996,
    // rounded to 2. Small values can drift: 0.01 cm becomes 0.0039 inches and returns as 0.0099.
    FPage->SetTopMargin(FPage->TopMargin() * factor);
    FPage->SetBottomMargin(FPage->BottomMargin() * factor);
    FPage->SetLeftMargin(FPage->LeftMargin() * factor);
    FPage->SetRightMargin(FPage->RightMargin() * factor);
}

void TPrintDBGridGx::DefineProperties(TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    auto reader = [](TRichEditStrings* list) { return [list](TStream& s) { list->LoadFromStream(s); }; };
    auto writer = [](TRichEditStrings* list) { return [list](TStream& s) { list->SaveToStream(s); }; };
    // Asking for the lists creates them even when there is no text, so the last argument tests
    // their line count rather than their existence. The lambdas keep plain pointers to lists this
    // component owns.
    Filer.DefineBinaryProperty("BeforeGridText_Data", reader(BeforeGridText()), writer(BeforeGridText()),
                               HasBeforeGridText());
    Filer.DefineBinaryProperty("AfterGridText_Data", reader(AfterGridText()), writer(AfterGridText()),
                               HasAfterGridText());
}

void TPrintDBGridGx::ApplyPrintFont(TFont& font) const {
    if (!FPrintFontName.empty()) font.SetName(FPrintFontName);
}

// Fills the cell in layers: defaults without a grid, the grid's footer colour and font without a
// column footer, then the column's own values. For sums and counts the composer prints its own
// totals of the printed records in place of ShownText.
TPrintFooterCell TPrintDBGridGx::FooterCell(TColumnGx* Column, int Row) {
    TPrintFooterCell cell;
    if (!FDBGridGx) return cell;
    cell.Color = FDBGridGx->FooterColor();
    cell.Font = FDBGridGx->FooterFont();
    TColumnFooterGx* footer = Column ? Column->FooterForRow(Row) : nullptr;
    if (!footer) return cell;
    cell.ValueType = footer->ValueType();
    cell.FieldName = footer->FieldName();
    cell.UnitFieldName = footer->UnitFieldName();
    cell.DisplayFormat = footer->DisplayFormat();
    cell.Alignment = footer->Alignment();
    cell.Color = footer->Color();
    cell.Font = footer->Font();
    cell.EndEllipsis = footer->EndEllipsis();
    // What the grid shows in the cell: static text, field value, or its own aggregate formatted
    // (averages print it; the optimal widths measure every kind by it).
    if (cell.ValueType != fvtNon) cell.ShownText = FDBGridGx->FooterValueText(Row, Column);
    return cell;
}

void TPrintDBGridGx::ShowPreview() {
    TPrinterPreview* recorder = SharedPrinterPreview();
    if (OnPrinterSetupDialog)
        recorder->SetSetupHook(OnPrinterSetupDialog);
    else
        recorder->SetSetupHook([this](TObject*) { SetupAndPreview(); });
    recorder->SetPendingGridPrinter(this);
    try {
        PrintToPrinter(recorder);
    } catch (...) {
        // Cleanup must also run when composing fails, or the recorder could keep a hook that
        // points to this component.
        ForgetPendingPrint(recorder);
        throw;
    }
    ForgetPendingPrint(recorder);
}

// When nothing was composed the recorder still holds this component and its hook: drop them.
void TPrintDBGridGx::ForgetPendingPrint(TPrinterPreview* recorder) {
    // A different pending component, or none, means this request was already taken or replaced, so
    // the hook now in the recorder is left alone.
    if (recorder->PendingGridPrinter() != this) return;
    recorder->SetPendingGridPrinter(nullptr);
    recorder->SetSetupHook(nullptr);
}

// Serves as the default setup hook; cancelling the dialog composes nothing new.
void TPrintDBGridGx::SetupAndPreview() {
    if (ShowSetupDialog()) ShowPreview();
}
