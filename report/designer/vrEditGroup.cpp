// The group editor.
#include "report/designer/vrEditGroup.h"

#include "classes/MetaBuilder.h"
#include "gui/StdCtrls.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

namespace {

// Edits a group header's condition, given either as a data set field or as a free expression,
// together with its page, outline and drill-down options. The caller sets Band; DoShow then works
// out which kind of condition the band has, fills the controls and selects the matching radio
// button, and DoHide writes everything back only after mrOk. The radio button decides both which
// controls are enabled and which of them Condition reads. FReport is taken from the band on
// showing and serves the field list and the expression editor.
template <class T> T* GroupControl(TWinControl* parent, TComponent* owner, int l, int t, int w, int h) {
    auto* c = new T(owner);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

} // namespace

ORV_META_IMPL(TvrGroupEditorForm)
void TvrGroupEditorForm::DeclareMeta(meta::Class<TvrGroupEditorForm>&) {}

TvrGroupEditorForm::TvrGroupEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrGroupEditorForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(290);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    SetKeyPreview(true);
    TvrResources& r = GetResources();

    ConditionGB = GroupControl<TGroupBox>(this, this, 8, 8, 284, 142);
    DataFieldRB = GroupControl<TRadioButton>(ConditionGB, this, 10, 18, 260, 17);
    DataSetL = GroupControl<TLabel>(ConditionGB, this, 26, 40, 60, 13);
    DataSetCB = GroupControl<TComboBox>(ConditionGB, this, 26, 56, 120, 21);
    DataSetCB->SetStyle(csDropDownList);
    FieldCB = GroupControl<TComboBox>(ConditionGB, this, 152, 56, 122, 21);
    FieldCB->SetDropDownCount(16);
    ExpressionRB = GroupControl<TRadioButton>(ConditionGB, this, 10, 86, 260, 17);
    ExpressionE = GroupControl<TEdit>(ConditionGB, this, 26, 108, 222, 21);
    ExpressionB = GroupControl<TButton>(ConditionGB, this, 250, 108, 24, 21);
    ExpressionB->SetCaption("...");
    ExpressionB->SetHint(r.GetString("dsEditExpression")); // what a screen reader calls it
    // Done before the click handlers are attached; the UpdateControls call at the end of the
    // constructor sets the matching enabled states.
    DataFieldRB->SetChecked(true);
    DataFieldRB->OnClick = [this](TObject*) { UpdateControls(); };
    ExpressionRB->OnClick = [this](TObject*) { UpdateControls(); };
    // DoShow selects the data set in code and therefore calls FillFields itself.
    DataSetCB->OnSelect = [this](TObject*) { FillFields(); };
    ExpressionB->OnClick = [this](TObject*) { EditExpression(); };

    OptionsGB = GroupControl<TGroupBox>(this, this, 8, 156, 284, 96);
    KeepTogetherCB = GroupControl<TCheckBox>(OptionsGB, this, 10, 16, 264, 15);
    StartNewPageCB = GroupControl<TCheckBox>(OptionsGB, this, 10, 32, 264, 15);
    OutlineCB = GroupControl<TCheckBox>(OptionsGB, this, 10, 48, 264, 15);
    DrillDownCB = GroupControl<TCheckBox>(OptionsGB, this, 10, 64, 264, 15);
    ResetPageNoCB = GroupControl<TCheckBox>(OptionsGB, this, 10, 80, 264, 15);

    OkB = GroupControl<TButton>(this, this, 136, 258, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = GroupControl<TButton>(this, this, 217, 258, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    SetCaption(GetResourceStringById(3200));
    ConditionGB->SetCaption(GetResourceStringById(3207));
    DataFieldRB->SetCaption(GetResourceStringById(3201));
    ExpressionRB->SetCaption(GetResourceStringById(3202));
    DataSetL->SetCaption(GetResourceStringById(3206));
    KeepTogetherCB->SetCaption(GetResourceStringById(3203));
    StartNewPageCB->SetCaption(GetResourceStringById(3204));
    OutlineCB->SetCaption(GetResourceStringById(3205));
    DrillDownCB->SetCaption(r.GetString("bvDrillDown"));
    ResetPageNoCB->SetCaption(r.GetString("bvResetPageNo"));
    OkB->SetCaption(GetResourceStringById(1));
    CancelB->SetCaption(GetResourceStringById(2));
    UpdateControls();
    vrMirrorForReadingOrder(this);
}

void TvrGroupEditorForm::UpdateControls() {
    const bool field = DataFieldRB->Checked();
    DataSetCB->SetEnabled(field);
    FieldCB->SetEnabled(field);
    DataSetL->SetEnabled(field);
    ExpressionE->SetEnabled(!field);
    ExpressionB->SetEnabled(!field);
}

void TvrGroupEditorForm::FillFields() {
    // Cleared before the lookup, so that a data set that is not found, or a missing report, does
    // not leave the fields of the previous one on offer.
    FieldCB->Items()->Clear();
    TvrDataSet* dataSet = FReport ? FReport->GetDataset(DataSetCB->Text()) : nullptr;
    if (!dataSet) return;
    TStringList fields;
    dataSet->GetFieldList(fields);
    FieldCB->Items()->Assign(fields);
}

void TvrGroupEditorForm::EditExpression() {
    // The form's owner is tried first, then the designer window of the report. With neither there
    // is no expression editor to open and the button does nothing.
    auto* designer = dynamic_cast<TvrCustomDesigner*>(Owner());
    if (!designer && FReport) designer = FReport->DesignerWindow();
    if (!designer) return;
    const String result = designer->InsertExpression(ExpressionE->Text());
    if (!result.empty()) ExpressionE->SetText(result);
}

String TvrGroupEditorForm::Condition() const {
    // Data set Orders and field City give Orders."City", the form that DoShow has the report split
    // into data set and field again.
    if (DataFieldRB->Checked()) return DataSetCB->Text() + ".\"" + FieldCB->Text() + "\"";
    return ExpressionE->Text();
}

void TvrGroupEditorForm::DoShow() {
    TForm::DoShow();
    if (!Band) return;
    FReport = Band->GetReport();
    TStringList names;
    if (FReport) FReport->GetDataSetList(names, false);
    DataSetCB->Items()->Assign(names);
    TvrDataSet* dataSet = nullptr;
    String field;
    // Tries to read the condition as a field of a data set. If dataSet is still null afterwards, a
    // non-empty condition is shown as an expression.
    if (FReport) FReport->GetDatasetAndField(Band->Condition, dataSet, field);
    // Puts the condition controls back to a neutral state, so that a form shown again for another
    // band does not keep the previous band's texts.
    DataFieldRB->SetChecked(true);
    ExpressionE->SetText(String());
    FieldCB->SetText(String());
    if (Band->Condition.empty()) {
        // A group without a condition starts on the first data set, or on no selection if the
        // report has none.
        DataSetCB->SetItemIndex(DataSetCB->Items()->Count() > 0 ? 0 : -1);
        FillFields();
        // Focus goes to the control the user is most likely to fill in next; the test is needed
        // because a hidden or disabled control cannot take the focus.
        if (FieldCB->CanFocus()) FieldCB->SetFocus();
    } else if (dataSet) {
        // The condition may name the data set in its own way, so the entry is looked up by the
        // alias the report gives for it.
        DataSetCB->SetItemIndex(DataSetCB->Items()->IndexOf(FReport->GetAlias(dataSet)));
        FillFields();
        // Must follow FillFields, which rebuilds the items of this same box.
        FieldCB->SetText(field);
        if (FieldCB->CanFocus()) FieldCB->SetFocus();
    } else {
        ExpressionE->SetText(Band->Condition);
        ExpressionRB->SetChecked(true);
        if (ExpressionE->CanFocus()) ExpressionE->SetFocus();
    }
    KeepTogetherCB->SetChecked(Band->KeepTogether);
    StartNewPageCB->SetChecked(Band->StartNewPage);
    // The box shows only whether there is an outline text; one made up of blanks counts as none.
    OutlineCB->SetChecked(!Trim(Band->OutlineText).empty());
    DrillDownCB->SetChecked(Band->DrillDown);
    ResetPageNoCB->SetChecked(Band->ResetPageNumbers);
    UpdateControls();
}

void TvrGroupEditorForm::DoHide() {
    TForm::DoHide();
    // Any other way of closing leaves the band as it was, since nothing is written to it while the
    // form is open.
    if (ModalResult() != mrOk || !Band) return;
    // Has to be stored before the outline text below, which is taken from the band's new
    // condition.
    Band->Condition = Condition();
    Band->KeepTogether = KeepTogetherCB->Checked();
    Band->StartNewPage = StartNewPageCB->Checked();
    Band->DrillDown = DrillDownCB->Checked();
    Band->ResetPageNumbers = ResetPageNoCB->Checked();
    // The outline text is not edited here, only switched: checked, it becomes the condition, for
    // example Orders."City", in place of whatever text was there; unchecked, it is emptied.
    Band->OutlineText = OutlineCB->Checked() ? Band->Condition : String();
}

void TvrGroupEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        // Zeroing the key marks it as handled, so F1 is not processed further.
        GetResources().ShowHelp(this);
        Key = 0;
    }
}
