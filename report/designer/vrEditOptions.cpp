// The designer options dialog.
#include "report/designer/vrEditOptions.h"

#include "classes/MetaBuilder.h"
#include "gui/Colors.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrDesgnWorkspaceTools.h"
#include "report/designer/vrEditCommon.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

// Shows the designer's settings on two tabs and writes them back when the dialog closes with OK.
// DoShow copies the current values into the controls, and the two colours into fields of the form,
// so nothing in the designer changes while the user edits or picks colours. On OK, CloseQuery has
// CheckValues try each number first, then DoHide calls ApplyToDesigner, which converts the same
// texts again without catching errors. UnitsEnabled decides in all three stages whether the unit
// fields take part. Some settings live in the designer form, others in its workspace, its code
// editor or the shared text editor settings.
ORV_META_IMPL(TvrOptionsEditor)
void TvrOptionsEditor::DeclareMeta(meta::Class<TvrOptionsEditor>&) {}

// An owner that is not a designer form leaves FDesigner null; the dialog can still be built, and
// the methods that read or write settings test for it.
TvrOptionsEditor::TvrOptionsEditor(TComponent* AOwner)
    : TForm(AOwner), FDesigner(dynamic_cast<TvrDesignerForm*>(AOwner)) {
    SetName("vrOptionsEditor");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetClientWidth(440);
    SetClientHeight(330);
    PageControl = vrPlaceEditControl<TPageControl>(this, this, "PageControl", 6, 6, 428, 282);
    GridSheet = new TTabSheet(this);
    GridSheet->SetName("GridSheet");
    GridSheet->SetPageControl(PageControl);
    OtherSheet = new TTabSheet(this);
    OtherSheet->SetName("OtherSheet");
    OtherSheet->SetPageControl(PageControl);
    PageControl->SetActivePage(GridSheet);

    // The grid sheet: grid, units, grid steps and colours.
    GridGB = vrPlaceEditControl<TGroupBox>(this, GridSheet, "GridGB", 6, 4, 200, 64);
    ShowGridCB = vrPlaceEditControl<TCheckBox>(this, GridGB, "ShowGridCB", 10, 18, 180, 17);
    GridAlignCB = vrPlaceEditControl<TCheckBox>(this, GridGB, "GridAlignCB", 10, 38, 180, 17);
    UnitsGB = vrPlaceEditControl<TGroupBox>(this, GridSheet, "UnitsGB", 6, 72, 200, 84);
    CmRB = vrPlaceEditControl<TRadioButton>(this, UnitsGB, "CmRB", 10, 18, 180, 17);
    InchesRB = vrPlaceEditControl<TRadioButton>(this, UnitsGB, "InchesRB", 10, 38, 180, 17);
    PixelsRB = vrPlaceEditControl<TRadioButton>(this, UnitsGB, "PixelsRB", 10, 58, 180, 17);
    GridSizeGB = vrPlaceEditControl<TGroupBox>(this, GridSheet, "GridSizeGB", 212, 4, 204, 152);
    CmL = vrPlaceEditControl<TLabel>(this, GridSizeGB, "CmL", 10, 22, 100, 13);
    CmE = vrPlaceEditControl<TEdit>(this, GridSizeGB, "CmE", 120, 18, 74, 21);
    InchesL = vrPlaceEditControl<TLabel>(this, GridSizeGB, "InchesL", 10, 50, 100, 13);
    InchesE = vrPlaceEditControl<TEdit>(this, GridSizeGB, "InchesE", 120, 46, 74, 21);
    PixelsL = vrPlaceEditControl<TLabel>(this, GridSizeGB, "PixelsL", 10, 78, 100, 13);
    PixelsE = vrPlaceEditControl<TEdit>(this, GridSizeGB, "PixelsE", 120, 74, 74, 21);
    DialogGridL = vrPlaceEditControl<TLabel>(this, GridSizeGB, "DialogGridL", 10, 118, 100, 13);
    DialogGridE = vrPlaceEditControl<TEdit>(this, GridSizeGB, "DialogGridE", 120, 114, 74, 21);
    ColorsGB = vrPlaceEditControl<TGroupBox>(this, GridSheet, "ColorsGB", 6, 160, 410, 90);
    WorkspaceColorB = vrPlaceEditControl<TButton>(this, ColorsGB, "WorkspaceColorB", 10, 16, 110, 23);
    WorkspaceColorPB = vrPlaceEditControl<TPaintBox>(this, ColorsGB, "WorkspaceColorPB", 128, 17, 161, 21);
    ToolsColorB = vrPlaceEditControl<TButton>(this, ColorsGB, "ToolsColorB", 10, 42, 110, 23);
    ToolsColorPB = vrPlaceEditControl<TPaintBox>(this, ColorsGB, "ToolsColorPB", 128, 43, 161, 21);
    GridLCDCB = vrPlaceEditControl<TCheckBox>(this, ColorsGB, "GridLCDCB", 10, 68, 300, 17);
    WorkspaceColorB->OnClick = [this](TObject*) { PickColor(true); };
    ToolsColorB->OnClick = [this](TObject*) { PickColor(false); };
    // The handlers read the colour field at each paint, so a new colour needs only an Invalidate
    // to show.
    WorkspaceColorPB->OnPaint = [this](TObject*) { PaintSwatch(WorkspaceColorPB, WorkspaceColor); };
    ToolsColorPB->OnPaint = [this](TObject*) { PaintSwatch(ToolsColorPB, ToolsColor); };

    // The other sheet: fonts and the workspace's behaviours.
    FontsGB = vrPlaceEditControl<TGroupBox>(this, OtherSheet, "FontsGB", 6, 4, 410, 112);
    FontSizeL = vrPlaceEditControl<TLabel>(this, FontsGB, "FontSizeL", 320, 14, 80, 13);
    CodeFontL = vrPlaceEditControl<TLabel>(this, FontsGB, "CodeFontL", 10, 34, 110, 13);
    CodeFontCB = vrPlaceEditControl<TComboBox>(this, FontsGB, "CodeFontCB", 124, 30, 190, 21);
    CodeSizeCB = vrPlaceEditControl<TComboBox>(this, FontsGB, "CodeSizeCB", 320, 30, 60, 21);
    MemoFontL = vrPlaceEditControl<TLabel>(this, FontsGB, "MemoFontL", 10, 62, 110, 13);
    MemoFontCB = vrPlaceEditControl<TComboBox>(this, FontsGB, "MemoFontCB", 124, 58, 190, 21);
    MemoSizeCB = vrPlaceEditControl<TComboBox>(this, FontsGB, "MemoSizeCB", 320, 58, 60, 21);
    UseObjectFontCB = vrPlaceEditControl<TCheckBox>(this, FontsGB, "UseObjectFontCB", 10, 88, 300, 17);
    // Fonts can only be picked from the list, not typed, which is why ShowFont has to add a name
    // that the list lacks.
    for (TComboBox* fonts : {CodeFontCB, MemoFontCB}) {
        fonts->SetStyle(csDropDownList);
        fonts->SetDropDownCount(16);
    }
    // Unlike the font lists, these keep the default style, so a size outside the list can be
    // typed, such as 13. That is also why CheckValues tests them as numbers.
    for (TComboBox* sizes : {CodeSizeCB, MemoSizeCB})
        for (const char* size : {"8", "9", "10", "11", "12", "14"})
            sizes->Items()->Add(size);
    WorkspaceGB = vrPlaceEditControl<TGroupBox>(this, OtherSheet, "WorkspaceGB", 6, 120, 410, 130);
    EditAfterInsertCB =
        vrPlaceEditControl<TCheckBox>(this, WorkspaceGB, "EditAfterInsertCB", 10, 18, 390, 17);
    BandCaptionsCB = vrPlaceEditControl<TCheckBox>(this, WorkspaceGB, "BandCaptionsCB", 10, 36, 390, 17);
    DropFieldsCB = vrPlaceEditControl<TCheckBox>(this, WorkspaceGB, "DropFieldsCB", 10, 54, 390, 17);
    StartupCB = vrPlaceEditControl<TCheckBox>(this, WorkspaceGB, "StartupCB", 10, 72, 390, 17);
    FreeBandsCB = vrPlaceEditControl<TCheckBox>(this, WorkspaceGB, "FreeBandsCB", 10, 90, 390, 17);
    GapL = vrPlaceEditControl<TLabel>(this, WorkspaceGB, "GapL", 10, 110, 120, 13);
    GapE = vrPlaceEditControl<TEdit>(this, WorkspaceGB, "GapE", 136, 106, 60, 21);

    RestoreB = vrPlaceEditControl<TButton>(this, this, "RestoreB", 6, 298, 120, 25);
    RestoreB->OnClick = [this](TObject*) { RestoreDefaults(); };
    OkB = vrPlaceEditControl<TButton>(this, this, "OkB", 278, 298, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = vrPlaceEditControl<TButton>(this, this, "CancelB", 359, 298, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    ColorDialog = new TColorDialog(this);
    ColorDialog->SetName("ColorDialog");

    const TvrResources& res = GetResources();
    // Turns the numeric id into the string key that the resources expect.
    auto text = [&res](int id) { return res.GetString(IntToStr(id)); };
    SetCaption(text(3000));
    GridGB->SetCaption(text(3001));
    UnitsGB->SetCaption(text(3002));
    CmRB->SetCaption(text(3003));
    InchesRB->SetCaption(text(3004));
    PixelsRB->SetCaption(text(3005));
    GridSizeGB->SetCaption(text(3006));
    // The three step labels use the same strings as the unit radio buttons, so a unit has one name
    // in both groups.
    CmL->SetCaption(text(3003));
    InchesL->SetCaption(text(3004));
    PixelsL->SetCaption(text(3005));
    DialogGridL->SetCaption(text(3007));
    ShowGridCB->SetCaption(text(3008));
    GridAlignCB->SetCaption(text(3009));
    ColorsGB->SetCaption(text(3010));
    WorkspaceColorB->SetCaption(text(3011));
    ToolsColorB->SetCaption(text(3012));
    GridLCDCB->SetCaption(text(3013));
    FontsGB->SetCaption(text(3014));
    CodeFontL->SetCaption(text(3015));
    MemoFontL->SetCaption(text(3016));
    FontSizeL->SetCaption(text(3017));
    UseObjectFontCB->SetCaption(text(3018));
    WorkspaceGB->SetCaption(text(3019));
    EditAfterInsertCB->SetCaption(text(3020));
    BandCaptionsCB->SetCaption(text(3021));
    DropFieldsCB->SetCaption(text(3022));
    StartupCB->SetCaption(text(3023));
    FreeBandsCB->SetCaption(text(3024));
    GapL->SetCaption(text(3025));
    OtherSheet->SetCaption(text(3026));
    GridSheet->SetCaption(text(3028));
    RestoreB->SetCaption("Restore defaults");
    OkB->SetCaption(text(1));
    CancelB->SetCaption(text(2));
    vrHelpOnF1(this);
    vrMirrorForReadingOrder(this);
    // Stays at the end, when all controls exist and have their captions.
    DoCreate();
}

// DoShow, CheckValues and ApplyToDesigner all ask this, so unit fields that are greyed out are
// neither checked nor written. Without a designer or a workspace the answer is false.
bool TvrOptionsEditor::UnitsEnabled() const {
    // Dialog forms and dot-matrix pages have grids of their own.
    const TDesignerWorkspace* workspace = FDesigner ? FDesigner->Workspace : nullptr;
    return workspace && workspace->GridType != 3 && workspace->GridType != 4;
}

void TvrOptionsEditor::DoShow() {
    TForm::DoShow();
    // The form can be shown more than once, so the list is emptied before the entry is added
    // again.
    ColorDialog->CustomColors()->Clear();
    // The dialog reads custom colours as "ColorA=" and six hex digits. ColorToRGB first turns the
    // system colour into a real one, and the mask keeps its 24 colour bits: a face colour of 240,
    // 240, 240 gives "ColorA=F0F0F0".
    ColorDialog->CustomColors()->Add("ColorA=" +
                                     IntToHex(static_cast<Integer>(ColorToRGB(clBtnFace) & 0xFFFFFF), 6));
    // Refilled at each showing, before ShowFont looks names up; this also drops a name that
    // ShowFont added the time before.
    CodeFontCB->Items()->Assign(*Screen()->Fonts());
    MemoFontCB->Items()->Assign(*Screen()->Fonts());
    // Without a designer there are no settings to show, so only the colour dialog and the font
    // lists have been prepared.
    if (!FDesigner) return;
    TvrDesignerForm* d = FDesigner;

    const bool units = UnitsEnabled();
    // The labels, edits and radio buttons are disabled along with the box, so each one is also
    // drawn as unavailable. The dialog form step is not in the list and stays editable.
    for (TControl* c : std::initializer_list<TControl*>{UnitsGB, CmRB, InchesRB, PixelsRB, CmL, InchesL,
                                                        PixelsL, CmE, InchesE, PixelsE})
        c->SetEnabled(units);
    CmRB->SetChecked(d->Units() == ruCM);
    InchesRB->SetChecked(d->Units() == ruInches);
    PixelsRB->SetChecked(d->Units() == ruPixels);
    CmE->SetText(FloatToStr(d->GridSize1));
    InchesE->SetText(FloatToStr(d->GridSize2));
    PixelsE->SetText(FloatToStr(d->GridSize3));
    DialogGridE->SetText(FloatToStr(d->GridSize4));

    ShowGridCB->SetChecked(d->ShowGrid());
    GridAlignCB->SetChecked(d->GridAlign());
    EditAfterInsertCB->SetChecked(d->EditAfterInsert);
    BandCaptionsCB->SetChecked(d->Workspace->ShowBandCaptions);
    DropFieldsCB->SetChecked(d->DropFields);
    StartupCB->SetChecked(d->ShowStartup);
    // The box follows the visibility of the ConnectionsMI menu item. Even when hidden it holds the
    // current value, so OK writes the same value back.
    StartupCB->SetVisible(d->ConnectionsMI->Visible());
    FreeBandsCB->SetChecked(d->Workspace->FreeBands);
    GapE->SetText(IntToStr(d->Workspace->BandsGap));

    // The text editor's font comes from settings shared with that editor, while the code font is
    // read straight from the designer's code control.
    const TvrMemoEditorSettings& memo = vrMemoEditorSettings();
    ShowFont(CodeFontCB, d->CodeMemo->Font()->Name());
    CodeSizeCB->SetText(IntToStr(d->CodeMemo->Font()->Size()));
    ShowFont(MemoFontCB, memo.MemoFontName);
    MemoSizeCB->SetText(IntToStr(memo.MemoFontSize));
    UseObjectFontCB->SetChecked(memo.UseObjectFont);

    // PickColor changes these copies only, so Cancel leaves the designer's colours as they were.
    WorkspaceColor = d->WorkspaceColor();
    ToolsColor = d->ToolsColor();
    GridLCDCB->SetChecked(d->Workspace->GridLCD);
    WorkspaceColorPB->Invalidate();
    ToolsColorPB->Invalidate();
}

// An empty name that is not in the list leaves nothing selected (index -1), and ApplyToDesigner
// then keeps the font name it finds.
void TvrOptionsEditor::ShowFont(TComboBox* List, const String& Name) {
    // A font drawn by a substitute (a name of the programs' fonts) is not among the system's
    // fonts: it is offered first, so that it shows and stays unless another is chosen.
    int index = List->Items()->IndexOf(Name);
    if (index < 0 && !Name.empty()) {
        List->Items()->Insert(0, Name);
        index = 0;
    }
    List->SetItemIndex(index);
}

void TvrOptionsEditor::PaintSwatch(TPaintBox* Box, TColor Color) {
    TCanvas* c = Box->Canvas();
    c->Pen()->SetColor(clGray);
    c->Brush()->SetColor(Color);
    // Rectangle fills with the brush and outlines with the pen in one call; the grey outline keeps
    // the swatch visible when its colour matches the sheet.
    c->Rectangle(0, 0, Box->Width(), Box->Height());
}

void TvrOptionsEditor::PickColor(bool Workspace) {
    // A reference to the chosen field, so the assignment after the dialog changes the form's own
    // copy. A cancelled dialog returns before that and the old colour stays.
    TColor& color = Workspace ? WorkspaceColor : ToolsColor;
    ColorDialog->SetColor(color);
    if (!ColorDialog->Execute()) return;
    color = ColorDialog->Color();
    (Workspace ? WorkspaceColorPB : ToolsColorPB)->Invalidate();
}

// Tries each number that ApplyToDesigner will convert and stops at the first one that fails, after
// naming it and moving to it. It checks only that the text can be read as a number, not its range;
// a step of 0 passes here and is ignored later.
bool TvrOptionsEditor::CheckValues() {
    // Ties an input to the texts used in its error message and to the box that tells which tab it
    // is on. Whole selects an integer conversion instead of a fractional one. Edit is a plain
    // TControl pointer because both edits and combo boxes are listed.
    struct TCheck {
        TControl* Edit;
        TLabel* Label;
        TGroupBox* Group;
        bool Whole;
    };
    std::vector<TCheck> checks{{DialogGridE, DialogGridL, GridSizeGB, false}};
    // Disabled unit fields are left out, since the user could not correct them and they will not
    // be written.
    if (UnitsEnabled())
        for (auto [edit, label] :
             {std::pair{CmE, CmL}, std::pair{InchesE, InchesL}, std::pair{PixelsE, PixelsL}})
            checks.push_back({edit, label, GridSizeGB, false});
    checks.push_back({GapE, GapL, WorkspaceGB, true});
    // The size boxes have no row label of their own, so an error names the font label of the same
    // row.
    checks.push_back({CodeSizeCB, CodeFontL, FontsGB, true});
    checks.push_back({MemoSizeCB, MemoFontL, FontsGB, true});
    for (const TCheck& check : checks) {
        const String value = check.Edit->Text();
        String error;
        // The conversions are made only for their exceptions and the values are dropped. A good
        // value goes on to the next check; only a failed one reaches the code below the try.
        try {
            if (check.Whole)
                StrToInt(value);
            else
                StrToFloatLoose(value);
            continue;
        } catch (const Exception& e) {
            error = e.Message();
        }
        // The tab comes to the front before the message and the focus change, because a control on
        // a hidden tab cannot take the focus. The box's parent tells which of the two sheets it
        // is.
        PageControl->SetActivePage(check.Group->Parent() == OtherSheet ? OtherSheet : GridSheet);
        ShowErrorMessage(check.Group->Caption() + " - " + check.Label->Caption() + ": " + error);
        if (auto* w = dynamic_cast<TWinControl*>(check.Edit); w && w->CanFocus()) w->SetFocus();
        return false;
    }
    return true;
}

void TvrOptionsEditor::RestoreDefaults() {
    if (!CheckValues() || !FDesigner) return;
    FDesigner->RestoreSettings(true, false);
    FDesigner->SaveSettings();
    SetModalResult(mrOk);
}

// Only an OK close is checked, so Cancel works even with unreadable numbers in the fields. The
// base class is asked first and can refuse the close by itself.
bool TvrOptionsEditor::CloseQuery() {
    if (!TForm::CloseQuery()) return false;
    // Every number is read before anything is written: a bad one keeps the dialog open and
    // leaves the designer as it was.
    return ModalResult() != mrOk || CheckValues();
}

// By now CloseQuery has accepted the values, so they can be applied without further checks. Any
// result other than mrOk drops them.
void TvrOptionsEditor::DoHide() {
    TForm::DoHide();
    if (ModalResult() == mrOk && FDesigner) ApplyToDesigner();
}

// Expects texts that CheckValues has passed: a conversion that threw halfway would leave some
// settings changed and others not.
void TvrOptionsEditor::ApplyToDesigner() {
    TvrDesignerForm* d = FDesigner;
    // A step that is not greater than 0 keeps the previous one.
    auto step = [](TEdit* edit, Extended& value) {
        // Typing 0 or -1 leaves the old step in place without a message, while 5 replaces it.
        const Extended typed = StrToFloatLoose(edit->Text());
        if (typed > 0) value = typed;
    };
    // The dialog form step does not depend on the page units, so it is written even when the unit
    // fields are disabled.
    step(DialogGridE, d->GridSize4);
    if (UnitsEnabled()) {
        step(CmE, d->GridSize1);
        step(InchesE, d->GridSize2);
        step(PixelsE, d->GridSize3);
        // The steps are stored before the units change, so the new unit finds its step already in
        // place. With no button checked the units stay as they are.
        if (CmRB->Checked())
            d->SetUnits(ruCM);
        else if (InchesRB->Checked())
            d->SetUnits(ruInches);
        else if (PixelsRB->Checked())
            d->SetUnits(ruPixels);
    }
    d->SetShowGrid(ShowGridCB->Checked());
    d->SetGridAlign(GridAlignCB->Checked());
    d->EditAfterInsert = EditAfterInsertCB->Checked();
    d->Workspace->SetShowBandCaptions(BandCaptionsCB->Checked());
    d->DropFields = DropFieldsCB->Checked();
    d->ShowStartup = StartupCB->Checked();
    d->Workspace->FreeBands = FreeBandsCB->Checked();
    d->Workspace->BandsGap = StrToInt(GapE->Text());

    // An index of -1 means that no font was selected, and the current name is kept rather than
    // replaced by an empty one. The same rule holds for the text editor's font below.
    if (CodeFontCB->ItemIndex() >= 0) d->CodeMemo->Font()->SetName(CodeFontCB->Text());
    d->CodeMemo->Font()->SetSize(StrToInt(CodeSizeCB->Text()));
    // A reference to the shared settings, not a copy. TvrMemoEditorForm reads them each time it is
    // shown, so the new font appears when the text editor is next opened.
    TvrMemoEditorSettings& memo = vrMemoEditorSettings();
    if (MemoFontCB->ItemIndex() >= 0) memo.MemoFontName = MemoFontCB->Text();
    memo.MemoFontSize = StrToInt(MemoSizeCB->Text());
    memo.UseObjectFont = UseObjectFontCB->Checked();

    // Writes the form's colour copies, whether or not PickColor changed them.
    d->SetWorkspaceColor(WorkspaceColor);
    d->SetToolsColor(ToolsColor);
    d->Workspace->GridLCD = GridLCDCB->Checked();
}
