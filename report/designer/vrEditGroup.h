// The group editor: a group header's condition, as a data field or an expression, and its
// options.
#pragma once

#include "gui/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
class TvrGroupHeader;
class TvrReport;

class TvrGroupEditorForm : public TForm {
    ORV_META(TvrGroupEditorForm, TForm)
    explicit TvrGroupEditorForm(TComponent* AOwner);

    // Set by the caller; written on OK.
    TvrGroupHeader* Band = nullptr;

    TGroupBox* ConditionGB;
    TRadioButton* DataFieldRB;
    TRadioButton* ExpressionRB;
    TLabel* DataSetL;
    TComboBox* DataSetCB;
    TComboBox* FieldCB;
    TEdit* ExpressionE;
    TButton* ExpressionB;
    TGroupBox* OptionsGB;
    TCheckBox* KeepTogetherCB;
    TCheckBox* StartNewPageCB;
    TCheckBox* OutlineCB;
    TCheckBox* DrillDownCB;
    TCheckBox* ResetPageNoCB;
    TButton* OkB;
    TButton* CancelB;

    // The lists take input only with "Data field", the box only with "Expression".
    void UpdateControls();
    // The fields of the data set named in the data set list (none when no data set has it).
    void FillFields();
    // The expression editor on the box's text; a non-empty result replaces it.
    void EditExpression();
    // The condition the dialog would write.
    String Condition() const;

protected:
    void DoShow() override;
    void DoHide() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    TvrReport* FReport = nullptr;
};
