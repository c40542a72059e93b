// The highlight editor.
#include "report/designer/vrEditHighlight.h"

#include "classes/MetaBuilder.h"
#include "gui/Bitmap.h"
#include "gui/Colors.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrEditCommon.h"
#include "report/vrClassMemo.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"

// Edits the highlight of a memo: its condition, font style, font colour and background. ShowStep
// copies the memo's highlight into the controls and two colour fields, and HideStep writes them
// back, but only when the modal result is mrOk. The colours live in FFontColor and FBackColor,
// with clTransparent standing for no background, and the squares on the two buttons merely display
// them. The form works as a dialog, where DoShow and DoHide make these calls, or with its boxes on
// another form's sheet, where EmbedInto and Finish do.
ORV_META_IMPL(TvrHighlightEditorForm)
void TvrHighlightEditorForm::DeclareMeta(meta::Class<TvrHighlightEditorForm>&) {}

TvrHighlightEditorForm::TvrHighlightEditorForm(TComponent* AOwner) : TForm(AOwner), FBackColor(clTransparent) {
    SetName("vrHighlightEditorForm");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetClientWidth(320);
    SetClientHeight(220);
    ConditionGB = vrPlaceEditControl<TGroupBox>(this, this, "ConditionGB", 4, 4, 312, 48);
    ConditionE = vrPlaceEditControl<TEdit>(this, ConditionGB, "ConditionE", 8, 18, 270, 21);
    ConditionB = vrPlaceEditControl<TSpeedButton>(this, ConditionGB, "ConditionB", 282, 18, 22, 21);
    ConditionB->SetCaption("...");
    ConditionB->SetHint(GetResources().GetString("dsEditCondition")); // what a screen reader calls it
    FontGB = vrPlaceEditControl<TGroupBox>(this, this, "FontGB", 4, 56, 154, 128);
    BoldCB = vrPlaceEditControl<TCheckBox>(this, FontGB, "BoldCB", 8, 18, 138, 17);
    ItalicCB = vrPlaceEditControl<TCheckBox>(this, FontGB, "ItalicCB", 8, 38, 138, 17);
    UnderlineCB = vrPlaceEditControl<TCheckBox>(this, FontGB, "UnderlineCB", 8, 58, 138, 17);
    FontColorB = vrPlaceEditControl<TSpeedButton>(this, FontGB, "FontColorB", 8, 90, 138, 25);
    BackGB = vrPlaceEditControl<TGroupBox>(this, this, "BackGB", 162, 56, 154, 128);
    TransparentRB = vrPlaceEditControl<TRadioButton>(this, BackGB, "TransparentRB", 8, 18, 138, 17);
    TransparentRB->SetChecked(true);
    OtherRB = vrPlaceEditControl<TRadioButton>(this, BackGB, "OtherRB", 8, 38, 138, 17);
    BackColorB = vrPlaceEditControl<TSpeedButton>(this, BackGB, "BackColorB", 8, 90, 138, 25);
    // One dialog serves both colour buttons; ChooseColor presets it each time.
    ColorDlg = new TColorDialog(this);
    OkB = vrPlaceEditControl<TButton>(this, this, "OkB", 160, 190, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = vrPlaceEditControl<TButton>(this, this, "CancelB", 241, 190, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    // Both radio buttons are set explicitly before the call, because ApplyBackChoice reads the two
    // of them to decide what to enable and which colour to keep.
    TransparentRB->OnClick = [this](TObject*) {
        TransparentRB->SetChecked(true);
        OtherRB->SetChecked(false);
        ApplyBackChoice();
    };
    OtherRB->OnClick = [this](TObject*) {
        OtherRB->SetChecked(true);
        TransparentRB->SetChecked(false);
        ApplyBackChoice();
    };
    // ChooseColor receives the field by reference, so the chosen colour lands directly in
    // FFontColor or FBackColor.
    FontColorB->OnClick = [this](TObject*) { ChooseColor(FFontColor, FontColorB); };
    BackColorB->OnClick = [this](TObject*) { ChooseColor(FBackColor, BackColorB); };
    ConditionB->OnClick = [this](TObject*) {
        TvrDesignerHost* designer = vrOwnerDesigner(this);
        // The expression editor belongs to the designer that owns this form; without one the
        // button does nothing.
        if (!designer) return;
        const String expression = designer->InsertExpression(ConditionE->Text());
        // An empty result leaves the condition as it was.
        if (!expression.empty()) ConditionE->SetText(expression);
    };

    const TvrResources& res = GetResources();
    SetCaption(res.GetString("4600"));
    ConditionGB->SetCaption(res.GetString("4601"));
    FontGB->SetCaption(res.GetString("4602"));
    BackGB->SetCaption(res.GetString("4603"));
    BoldCB->SetCaption(res.GetString("4604"));
    ItalicCB->SetCaption(res.GetString("4605"));
    UnderlineCB->SetCaption(res.GetString("4606"));
    FontColorB->SetCaption(res.GetString("4607"));
    TransparentRB->SetCaption(res.GetString("4608"));
    OtherRB->SetCaption(res.GetString("4609"));
    BackColorB->SetCaption(res.GetString("4610"));
    OkB->SetCaption(res.GetString("1"));
    CancelB->SetCaption(res.GetString("2"));
    vrHelpOnF1(this);
    vrMirrorForReadingOrder(this);
    DoCreate();
}

// A 14 x 15 glyph in the button face colour with a grey-outlined 14 x 14 square in the colour.
void TvrHighlightEditorForm::DrawColorGlyph(TSpeedButton* button, TColor color) {
    TBitmap glyph;
    glyph.SetSize(14, 15);
    TCanvas* c = glyph.Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, 14, 15));
    c->Pen()->SetColor(clGray);
    // Transparent is a marker, not a colour to paint with, so the square is filled like the button
    // face and only its outline shows.
    c->Brush()->SetColor(color == clTransparent ? clBtnFace : color);
    c->Rectangle(0, 0, 14, 14);
    button->SetGlyph(&glyph);
}

void TvrHighlightEditorForm::ApplyBackChoice() {
    BackColorB->SetEnabled(OtherRB->Checked());
    // Going transparent drops the former colour. After red, Transparent and then Other, the field
    // still holds clTransparent, and the background stays transparent until a colour is picked.
    if (TransparentRB->Checked()) FBackColor = clTransparent;
    DrawColorGlyph(BackColorB, FBackColor);
}

void TvrHighlightEditorForm::ChooseColor(TColor& color, TSpeedButton* button) {
    // The colour dialog cannot show "transparent", so it opens on white in that case. Cancelling
    // it leaves both the field and the square unchanged.
    ColorDlg->SetColor(color == clTransparent ? clWhite : color);
    if (!ColorDlg->Execute()) return;
    color = ColorDlg->Color();
    DrawColorGlyph(button, color);
}

void TvrHighlightEditorForm::ShowStep() {
    if (!MemoView) return;
    // Kept for HideStep, which writes to this same object. It belongs to the memo, so the memo has
    // to outlive the editing.
    FHighlight = MemoView->Highlight();
    FBackColor = FHighlight->Color();
    FFontColor = FHighlight->Font()->Color();
    ConditionE->SetText(FHighlight->Condition());
    const TFontStyles style = FHighlight->Font()->Style();
    BoldCB->SetChecked(style.Contains(fsBold));
    ItalicCB->SetChecked(style.Contains(fsItalic));
    UnderlineCB->SetChecked(style.Contains(fsUnderline));
    DrawColorGlyph(FontColorB, FFontColor);
    const bool transparent = FBackColor == clTransparent;
    TransparentRB->SetChecked(transparent);
    OtherRB->SetChecked(!transparent);
    // Comes last because it relies on the radio buttons and FBackColor set above; it also paints
    // the background square.
    ApplyBackChoice();
}

void TvrHighlightEditorForm::HideStep() {
    // The modal result must be set before this runs. The other two tests cover a form that was
    // shown without a memo.
    if (ModalResult() != mrOk || !FHighlight || !MemoView) return;
    FHighlight->SetCondition(ConditionE->Text());
    TFont font;
    // Starts from the memo's font, so the highlight takes over its typeface and size; only style
    // and colour come from this form.
    font.Assign(*MemoView->Font());
    // Begins empty instead of with the memo's style: for a bold memo with just Italic checked, the
    // highlight becomes italic and not bold.
    TFontStyles style;
    if (BoldCB->Checked()) style << fsBold;
    if (ItalicCB->Checked()) style << fsItalic;
    if (UnderlineCB->Checked()) style << fsUnderline;
    font.SetStyle(style);
    font.SetColor(FFontColor);
    FHighlight->SetFont(&font);
    // No separate test for the Transparent button is needed, as ApplyBackChoice has already put
    // clTransparent into the field.
    FHighlight->SetColor(FBackColor);
}

void TvrHighlightEditorForm::EmbedInto(TWinControl* sheet) {
    vrMoveOntoSheet(sheet, {ConditionGB, FontGB, BackGB});
    // MemoView has to be set before this call, or the controls keep their initial state.
    ShowStep();
}

void TvrHighlightEditorForm::Finish(int modalResult) {
    // The order matters: HideStep looks at the modal result and writes nothing unless it is mrOk.
    // This lets the host of the embedded boxes pass on how its own form was closed.
    SetModalResult(modalResult);
    HideStep();
}

void TvrHighlightEditorForm::DoShow() {
    ShowStep();
    TForm::DoShow();
}

void TvrHighlightEditorForm::DoHide() {
    HideStep();
    TForm::DoHide();
}
