// The page options dialog.
#include "report/designer/vrEditPage.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnHost.h"
#include "report/vrClassPage.h"
#include "report/vrClassSubreport.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>

namespace {

// Builds the page dialog in code, fills it from the designer's current page when shown and writes
// it back when closed with OK. DoShow turns the page's millimetres into the designer's units
// through ToUnits, and WriteTo reads them back through ToMm. On OK, CloseQuery checks the numbers
// and runs WriteTo on a throwaway page; DoHide then runs the same WriteTo on the real page and on
// the pages of its subreports. FLoading marks values being set by code, and SizeEdited,
// PaperChanged and ColumnCountClicked do nothing while it is set. Papers and trays come from the
// current printer.
template <class T> T* Make(TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new T(parent->Owner() ? parent->Owner() : parent);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

TLabel* MakeLabel(TWinControl* parent, int l, int t, int w, const String& caption) {
    auto* label = Make<TLabel>(parent, l, t, w, 13);
    label->SetCaption(caption);
    return label;
}

// A sheet of paper, upright or turned, with a few lines of text on it.
void DrawSheet(TImage* image, bool landscape) {
    TCanvas* c = image->Canvas();
    const int w = image->Width(), h = image->Height();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, w, h));
    // The sheet is centred in the image: in one of 44 by 44, the upright sheet of 28 by 40 starts
    // at (8, 2) and the turned one of 40 by 28 at (2, 8).
    const int pw = landscape ? 40 : 28, ph = landscape ? 28 : 40;
    const int x = (w - pw) / 2, y = (h - ph) / 2;
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(x, y, x + pw, y + ph);
    c->Pen()->SetColor(clGray);
    // A line every 4 pixels, clear of the border: the upright sheet at y = 2 gets eight lines,
    // from 7 to 35, and the turned one at y = 8 gets five, from 13 to 29.
    for (int line = y + 5; line < y + ph - 4; line += 4) {
        c->MoveTo(x + 4, line);
        c->LineTo(x + pw - 4, line);
    }
}

} // namespace

ORV_META_IMPL(TvrPageEditorForm)
void TvrPageEditorForm::DeclareMeta(meta::Class<TvrPageEditorForm>&) {}

// An owner that is no designer host leaves FDesigner null; the dialog can still be built, with
// centimetres as its unit, but Page() is then null and nothing is read or written.
TvrPageEditorForm::TvrPageEditorForm(TComponent* AOwner)
    : TForm(AOwner), FDesigner(dynamic_cast<TvrDesignerHost*>(AOwner)) {
    SetName("vrPageEditorForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(372);
    SetClientHeight(343);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    // The form sees keys before the focused control does, which KeyDown needs to catch F1 from
    // inside an edit.
    SetKeyPreview(true);
    auto res = [](int id) { return GetResourceStringById(id); };

    PageControl = Make<TPageControl>(this, 8, 8, 356, 296);
    PaperSheet = new TTabSheet(this);
    PaperSheet->SetPageControl(PageControl);
    OtherSheet = new TTabSheet(this);
    OtherSheet->SetPageControl(PageControl);
    PageControl->SetActivePage(PaperSheet);

    SizeGB = Make<TGroupBox>(PaperSheet, 6, 4, 200, 112);
    ComB1 = Make<TComboBox>(SizeGB, 10, 18, 180, 21);
    ComB1->SetStyle(csDropDownList);
    ComB1->SetDropDownCount(16);
    ComB1->OnSelect = [this](TObject*) { PaperChanged(); };
    WidthL = MakeLabel(SizeGB, 10, 52, 70, String());
    E1 = Make<TEdit>(SizeGB, 84, 48, 70, 21);
    HeightL = MakeLabel(SizeGB, 10, 80, 70, String());
    E2 = Make<TEdit>(SizeGB, 84, 76, 70, 21);
    // These handlers also run when code sets the text, so code that fills E1 or E2 must hold
    // FLoading or the paper choice is lost.
    E1->OnChange = [this](TObject*) { SizeEdited(); };
    E2->OnChange = [this](TObject*) { SizeEdited(); };
    UnitL[0] = MakeLabel(SizeGB, 160, 52, 30, String());
    UnitL[1] = MakeLabel(SizeGB, 160, 80, 30, String());

    OrientationGB = Make<TGroupBox>(PaperSheet, 212, 4, 130, 112);
    RB1 = Make<TRadioButton>(OrientationGB, 10, 20, 70, 17);
    RB2 = Make<TRadioButton>(OrientationGB, 10, 44, 70, 17);
    // Both drawings share one place; UpdateOrientationImages shows the one that matches the
    // checked button.
    PortraitImg = Make<TImage>(OrientationGB, 80, 62, 44, 44);
    LandscapeImg = Make<TImage>(OrientationGB, 80, 62, 44, 44);
    DrawSheet(PortraitImg, false);
    DrawSheet(LandscapeImg, true);
    // One handler serves both buttons. The drawing is switched first, so it follows the button
    // even when PaperChanged gives up on a bad number.
    auto orientationClicked = [this](TObject*) {
        UpdateOrientationImages();
        PaperChanged();
    };
    RB1->OnClick = orientationClicked;
    RB2->OnClick = orientationClicked;

    MarginsGB = Make<TGroupBox>(PaperSheet, 6, 120, 336, 76);
    LeftL = MakeLabel(MarginsGB, 10, 22, 40, String());
    E3 = Make<TEdit>(MarginsGB, 54, 18, 70, 21);
    UnitL[2] = MakeLabel(MarginsGB, 128, 22, 30, String());
    TopL = MakeLabel(MarginsGB, 170, 22, 40, String());
    E4 = Make<TEdit>(MarginsGB, 214, 18, 70, 21);
    UnitL[3] = MakeLabel(MarginsGB, 288, 22, 30, String());
    RightL = MakeLabel(MarginsGB, 10, 50, 40, String());
    E5 = Make<TEdit>(MarginsGB, 54, 46, 70, 21);
    UnitL[4] = MakeLabel(MarginsGB, 128, 50, 30, String());
    BottomL = MakeLabel(MarginsGB, 170, 50, 40, String());
    E6 = Make<TEdit>(MarginsGB, 214, 46, 70, 21);
    UnitL[5] = MakeLabel(MarginsGB, 288, 50, 30, String());

    SourceGB = Make<TGroupBox>(PaperSheet, 6, 200, 336, 66);
    FirstPageL = MakeLabel(SourceGB, 10, 20, 60, String());
    ComB2 = Make<TComboBox>(SourceGB, 10, 36, 150, 21);
    ComB2->SetStyle(csDropDownList);
    OtherPagesL = MakeLabel(SourceGB, 174, 20, 60, String());
    ComB3 = Make<TComboBox>(SourceGB, 174, 36, 150, 21);
    ComB3->SetStyle(csDropDownList);

    ColumnsGB = Make<TGroupBox>(OtherSheet, 6, 4, 336, 118);
    ColumnCountL = MakeLabel(ColumnsGB, 10, 22, 70, String());
    ColCountE = Make<TEdit>(ColumnsGB, 84, 18, 60, 21);
    UpDown1 = Make<TUpDown>(ColumnsGB, 144, 18, 16, 21);
    // The same range, 0 to 100, to which WriteTo clamps a count typed into the edit.
    UpDown1->SetMin(0);
    UpDown1->SetMax(100);
    UpDown1->SetAssociate(ColCountE);
    UpDown1->OnClick = [this](TObject*, TUDBtnType) { ColumnCountClicked(); };
    ColumnWidthL = MakeLabel(ColumnsGB, 10, 50, 70, String());
    ColWidthE = Make<TEdit>(ColumnsGB, 84, 46, 60, 21);
    UnitL[6] = MakeLabel(ColumnsGB, 150, 50, 30, String());
    ColumnPosL = MakeLabel(ColumnsGB, 190, 22, 130, String());
    ColPosM = Make<TMemo>(ColumnsGB, 190, 38, 136, 70);
    ColPosM->SetScrollBars(ssVertical);
    ColPosM->SetWordWrap(false);

    OptionsGB = Make<TGroupBox>(OtherSheet, 6, 126, 336, 140);
    DuplexL = MakeLabel(OptionsGB, 10, 22, 90, String());
    DuplexCB = Make<TComboBox>(OptionsGB, 104, 18, 120, 21);
    DuplexCB->SetStyle(csDropDownList);
    PrintToPrevCB = Make<TCheckBox>(OptionsGB, 10, 46, 316, 17);
    MirrorMarginsCB = Make<TCheckBox>(OptionsGB, 10, 64, 316, 17);
    LargeHeightCB = Make<TCheckBox>(OptionsGB, 10, 82, 316, 17);
    EndlessWidthCB = Make<TCheckBox>(OptionsGB, 10, 100, 316, 17);
    EndlessHeightCB = Make<TCheckBox>(OptionsGB, 10, 118, 316, 17);

    OkB = Make<TButton>(this, 208, 312, 75, 25);
    OkB->SetDefault(true);
    // The modal result is what CloseQuery and DoHide test: mrOk checks and writes, anything else
    // closes without touching the page.
    OkB->SetModalResult(mrOk);
    CancelB = Make<TButton>(this, 289, 312, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    SetCaption(res(2700));
    PaperSheet->SetCaption(res(2701));
    SizeGB->SetCaption(res(2702));
    WidthL->SetCaption(res(2703));
    HeightL->SetCaption(res(2704));
    OrientationGB->SetCaption(res(2705));
    RB1->SetCaption(res(2706));
    RB2->SetCaption(res(2707));
    MarginsGB->SetCaption(res(2708));
    LeftL->SetCaption(res(2709));
    TopL->SetCaption(res(2710));
    RightL->SetCaption(res(2711));
    BottomL->SetCaption(res(2712));
    SourceGB->SetCaption(res(2713));
    FirstPageL->SetCaption(res(2714));
    OtherPagesL->SetCaption(res(2715));
    OtherSheet->SetCaption(res(2716));
    ColumnsGB->SetCaption(res(2717));
    ColumnCountL->SetCaption(res(2718));
    ColumnWidthL->SetCaption(res(2719));
    ColumnPosL->SetCaption(res(2720));
    DuplexL->SetCaption(res(2721));
    PrintToPrevCB->SetCaption(res(2722));
    MirrorMarginsCB->SetCaption(res(2723));
    LargeHeightCB->SetCaption(res(2724));
    EndlessWidthCB->SetCaption(res(2725));
    EndlessHeightCB->SetCaption(res(2726));
    OptionsGB->SetCaption(res(2727));
    OkB->SetCaption(res(1));
    CancelB->SetCaption(res(2));
    // The order is that of TvrDuplexMode's values, because DoShow uses the page's Duplex as an
    // item index and WriteTo casts the index back. An entry inserted here without its enumerator
    // would shift the modes after it.
    for (const char* key : {"dupDefault", "dupVert", "dupHorz", "dupSimpl"})
        DuplexCB->Items()->Add(GetResources().GetString(key));
    // Indexed by the designer's unit value, so the keys must keep the order of that enumeration.
    // The fallback, ruCM, agrees with the centimetres that ToUnits and ToMm use without a
    // designer.
    static const char* const unitKeys[] = {"uCm", "uInch", "uPix", "uChar"};
    const String unit = GetResources().GetString(unitKeys[FDesigner ? FDesigner->Units() : ruCM]);
    for (TLabel* label : UnitL) label->SetCaption(unit);
    // Mirroring comes after all controls have been created and placed.
    vrMirrorForReadingOrder(this);
}

// Asked anew at each use instead of being stored. Null without a designer, and also when the
// current page is of another class than TvrReportPage.
TvrReportPage* TvrPageEditorForm::Page() const {
    return FDesigner ? dynamic_cast<TvrReportPage*>(FDesigner->Page()) : nullptr;
}

TvrCustomPrinter* TvrPageEditorForm::Printer() const {
    return GetPrinters().CurrentPrinter();
}

// The axis is passed on because the designer may convert widths and heights differently; a caller
// must name the right one. Without a designer the result is centimetres: 210 mm gives 21.
String TvrPageEditorForm::ToUnits(bool horizontal, Extended mm) const {
    return FloatToDisplayStr(FDesigner ? FDesigner->MmToUnits(horizontal, mm) : mm / 10);
}

// The inverse of ToUnits: without a designer, 21 gives 210 mm. Text that is no number throws, so
// the handlers run CheckEdits before they call this.
Extended TvrPageEditorForm::ToMm(bool horizontal, const String& text) const {
    const Extended value = StrToFloatLoose(text);
    return FDesigner ? FDesigner->UnitsToMm(horizontal, value) : value * 10;
}

void TvrPageEditorForm::DoShow() {
    TForm::DoShow();
    TvrReportPage* page = Page();
    TvrCustomPrinter* printer = Printer();
    // Without a page or a printer the controls keep the state the constructor gave them.
    if (!page || !printer) return;
    // Held until the method returns, by whatever way: setting E1 and E2 would otherwise make
    // SizeEdited drop the paper just selected, and checking a radio button could start
    // PaperChanged.
    FLoading = true;
    TScopeExit loaded([this] { FLoading = false; });

    ComB1->Items()->Assign(*printer->PaperList());
    const Integer paper = printer->IndexOfPaper(page->PaperSize());
    // A paper the printer does not list falls back to entry 0, the same entry SizeEdited selects
    // for a size typed by hand.
    ComB1->SetItemIndex(paper >= 0 ? paper : 0);
    E1->SetText(ToUnits(true, page->PaperWidth()));
    E2->SetText(ToUnits(false, page->PaperHeight()));
    RB1->SetChecked(page->Orientation() == poPortrait);
    RB2->SetChecked(page->Orientation() == poLandscape);
    E3->SetText(ToUnits(true, page->LeftMargin));
    E5->SetText(ToUnits(true, page->RightMargin));
    E4->SetText(ToUnits(false, page->TopMargin));
    E6->SetText(ToUnits(false, page->BottomMargin));

    ComB2->Items()->Assign(*printer->BinList());
    ComB3->Items()->Assign(*printer->BinList());
    const Integer first = printer->IndexOfBin(page->Bin), other = printer->IndexOfBin(page->BinOtherPages);
    // The automatic tray if the printer has one, otherwise the first entry: a missing tray gives a
    // negative index, which max raises to 0. It stands in for a page tray the printer does not
    // list.
    const Integer defaultBin = std::max<Integer>(printer->IndexOfBin(DMBIN_AUTO), 0);
    ComB2->SetItemIndex(first >= 0 ? first : defaultBin);
    ComB3->SetItemIndex(other >= 0 ? other : defaultBin);

    // Only the up-down is set; ColCountE shows the count because it is the associated edit.
    UpDown1->SetPosition(page->Columns());
    ColWidthE->SetText(ToUnits(true, page->ColumnWidth));
    ColPosM->Lines()->Clear();
    TStringList* positions = page->ColumnPositions();
    for (int i = 0; i < positions->Count(); ++i) {
        Extended mm = 0;
        try {
            // The page keeps each position as text in millimetres, so it is parsed before it can
            // be converted to the designer's units. One bad line becomes 0 and the rest are still
            // shown.
            mm = StrToFloatLoose(positions->Strings(i));
        } catch (const EConvertError&) {
            // A layout holds only checked positions; an odd line shows as the page's left edge.
        }
        ColPosM->Lines()->Add(ToUnits(true, mm));
    }

    PrintToPrevCB->SetChecked(page->PrintOnPreviousPage);
    MirrorMarginsCB->SetChecked(page->MirrorMargins);
    EndlessHeightCB->SetChecked(page->EndlessHeight);
    EndlessWidthCB->SetChecked(page->EndlessWidth);
    LargeHeightCB->SetChecked(page->LargeDesignHeight);
    DuplexCB->SetItemIndex(page->Duplex);
    UpdateOrientationImages();
}

void TvrPageEditorForm::UpdateOrientationImages() {
    PortraitImg->SetVisible(RB1->Checked());
    LandscapeImg->SetVisible(RB2->Checked());
}

// A size typed by hand no longer belongs to the named paper, so the list goes back to entry 0.
void TvrPageEditorForm::SizeEdited() {
    if (!FLoading) ComB1->SetItemIndex(0);
}

// Stops at the first bad edit, so the order of the list decides which one is reported.
bool TvrPageEditorForm::CheckEdits(std::initializer_list<TEdit*> edits) {
    for (TEdit* edit : edits) {
        String error;
        try {
            StrToFloatLoose(edit->Text());
            // A good number goes on to the next edit; everything below the catch runs only for a
            // bad one.
            continue;
        } catch (const Exception& e) {
            error = e.Message();
        }
        String field;
        if (edit == E1 || edit == E2)
            field = SizeGB->Caption() + " - " + (edit == E1 ? WidthL : HeightL)->Caption();
        else if (edit == ColWidthE)
            field = ColumnWidthL->Caption();
        else {
            // The last case takes whatever is left, so a further edit passed to CheckEdits needs
            // its own branch or it is reported as the bottom margin.
            TLabel* label = edit == E3 ? LeftL : edit == E4 ? TopL : edit == E5 ? RightL : BottomL;
            field = MarginsGB->Caption() + " - " + label->Caption();
        }
        // The sheet is brought forward before the focus is set, since an edit on a hidden sheet
        // cannot take it.
        PageControl->SetActivePage(edit == ColWidthE ? OtherSheet : PaperSheet);
        ShowErrorMessage(field + ": " + error);
        if (edit->CanFocus()) edit->SetFocus();
        return false;
    }
    return true;
}

bool TvrPageEditorForm::CheckLengths() {
    if (!CheckEdits({E1, E2, E3, E4, E5, E6, ColWidthE})) return false;
    for (int i = 0; i < ColPosM->Lines()->Count(); ++i) {
        const String line = ColPosM->Lines()->Strings(i);
        // Blank lines are allowed; WriteTo skips them in the same way.
        if (Trim(line).empty()) continue;
        try {
            StrToFloatLoose(line);
            continue;
        } catch (const Exception& e) {
            PageControl->SetActivePage(OtherSheet);
            ShowErrorMessage(ColumnPosL->Caption() + ": " + e.Message());
        }
        if (ColPosM->CanFocus()) ColPosM->SetFocus();
        return false;
    }
    return true;
}

// The printer does the size arithmetic: it is given the paper, the orientation and the edited
// size, and its resulting width and height go back into the edits. The page itself is not touched
// until OK.
void TvrPageEditorForm::PaperChanged() {
    if (FLoading) return;
    TvrCustomPrinter* printer = Printer();
    // A bad width or height is reported and ends the change here, before ToMm could throw on it.
    if (!printer || !CheckEdits({E1, E2})) return;
    FLoading = true;
    TScopeExit loaded([this] { FLoading = false; });
    const Integer paper = printer->PaperNameToNumber(ComB1->Text());
    const Extended width = ToMm(true, E1->Text()), height = ToMm(false, E2->Text());
    const TPrinterOrientation orientation = RB2->Checked() ? poLandscape : poPortrait;
    // The custom paper is given turned, so that a change of orientation exchanges its sides;
    // another paper takes its own size in the orientation chosen.
    if (paper == DMPAPER_USER)
        printer->SetPaperForView(paper, orientation, height, width);
    else
        printer->SetPaperForView(paper, orientation, width, height);
    // FLoading is still set, so rewriting the edits does not send the paper list back to entry 0.
    E1->SetText(ToUnits(true, printer->PaperWidth()));
    E2->SetText(ToUnits(false, printer->PaperHeight()));
}

// Works from the text of the edits, not from the page, so a width or margin typed a moment ago
// already counts. Positions entered by hand are replaced.
void TvrPageEditorForm::ColumnCountClicked() {
    if (FLoading) return;
    if (!CheckEdits({E1, E3, E5})) return;
    Integer n = UpDown1->Position();
    // A count of 0 is laid out as a single column, which also keeps the division below from
    // dividing by zero.
    if (n == 0) n = 1;
    // Columns adjoin without a gap: a width of 210 mm with side margins of 10 mm and two columns
    // gives 95 mm each, at positions 0 and 95.
    const Extended width =
        (ToMm(true, E1->Text()) - ToMm(true, E3->Text()) - ToMm(true, E5->Text())) / n;
    ColWidthE->SetText(ToUnits(true, width));
    ColPosM->Lines()->Clear();
    for (Integer i = 0; i < n; ++i) ColPosM->Lines()->Add(ToUnits(true, i * width));
}

// Throws on text that is no number or on a value the page refuses, possibly after some settings
// are already written. CloseQuery therefore runs it on a trial page first.
void TvrPageEditorForm::WriteTo(TvrReportPage* page) {
    page->SetOrientation(RB2->Checked() ? poLandscape : poPortrait);
    TvrCustomPrinter* printer = Printer();
    // Without a printer no name can be looked up, so the paper is the custom one with the size in
    // the edits.
    const Integer paper = printer ? printer->PaperNameToNumber(ComB1->Text()) : DMPAPER_USER;
    page->SetSizeAndDimensions(paper, ToMm(true, E1->Text()), ToMm(false, E2->Text()));
    page->LeftMargin = ToMm(true, E3->Text());
    page->RightMargin = ToMm(true, E5->Text());
    page->TopMargin = ToMm(false, E4->Text());
    page->BottomMargin = ToMm(false, E6->Text());
    // Tray names mean something only to a printer; without one the page keeps its trays.
    if (printer) {
        page->Bin = printer->BinNameToNumber(ComB2->Text());
        page->BinOtherPages = printer->BinNameToNumber(ComB3->Text());
    }
    // The up-down's position is the count its edit shows, typed or stepped.
    page->SetColumns(std::clamp(StrToIntDef(ColCountE->Text(), UpDown1->Position()), 0, 100));
    page->SetColumnWidth(ToMm(true, ColWidthE->Text()));
    // Positions go back as text in millimetres, the form DoShow parses: with centimetres shown, a
    // line of 5 is stored as 50.
    TStringList positions;
    for (int i = 0; i < ColPosM->Lines()->Count(); ++i)
        if (const String line = ColPosM->Lines()->Strings(i); !Trim(line).empty())
            positions.Add(FloatToDisplayStr(ToMm(true, line)));
    page->SetColumnPositions(&positions);
    page->PrintOnPreviousPage = PrintToPrevCB->Checked();
    page->MirrorMargins = MirrorMarginsCB->Checked();
    page->EndlessWidth = EndlessWidthCB->Checked();
    page->EndlessHeight = EndlessHeightCB->Checked();
    page->LargeDesignHeight = LargeHeightCB->Checked();
    // With nothing selected the index is -1, which max turns into 0, the first mode.
    page->Duplex = static_cast<TvrDuplexMode>(std::max(DuplexCB->ItemIndex(), 0));
}

bool TvrPageEditorForm::CloseQuery() {
    if (!TForm::CloseQuery()) return false;
    // Cancel closes without any check, so a half-typed number cannot hold the dialog open.
    if (ModalResult() != mrOk) return true;
    // Every length is read, and the settings tried on a page of their own, before anything is
    // written: a bad one keeps the dialog open and leaves the page as it was.
    if (!CheckLengths()) return false;
    try {
        // The trial page has no owner and goes away at the end of the block; only the exceptions
        // it raises matter.
        TvrReportPage trial(nullptr);
        WriteTo(&trial);
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
        return false;
    }
    return true;
}

// The write happens here, after CloseQuery has let the dialog close. The page is looked up again,
// and without one nothing is written.
void TvrPageEditorForm::DoHide() {
    TForm::DoHide();
    TvrReportPage* page = Page();
    if (ModalResult() != mrOk || !page) return;
    try {
        // The page comes before its subreports, and each subreport page receives the full set of
        // settings, margins and columns included.
        WriteTo(page);
        // Pages printed inside this one follow its paper.
        for (TvrComponent* object : page->AllObjects())
            if (auto* sub = dynamic_cast<TvrSubreport*>(object); sub && sub->Page()) WriteTo(sub->Page());
    } catch (const Exception& e) {
        // CloseQuery tried the settings already; the window is closing and must not throw.
        ShowErrorMessage(e.Message());
    }
}

// The inherited handling runs first, so a key it sets to 0 no longer counts as F1. Clearing the
// key afterwards keeps F1 from being handled a second time.
void TvrPageEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}
