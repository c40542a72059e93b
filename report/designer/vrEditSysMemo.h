// TvrSysMemoEditorForm: builds the text of a system text object from a system variable, an
// aggregate function over a data band, or plain text; in aggregate-only mode it builds the
// bracketed aggregate the text editor inserts.
#pragma once

#include "gui/Buttons.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

class TvrReport;

class TvrSysMemoEditorForm : public TForm {
    ORV_META(TvrSysMemoEditorForm, TForm)
    explicit TvrSysMemoEditorForm(TComponent* AOwner);

    // The text the dialog starts from and, after OK, the text it gives (UTF-16, as the object's).
    WideString ResultText;
    // Set before showing: only the aggregate box is offered.
    bool AggregateOnly = false;

    TRadioButton *SysRB = nullptr, *AggrRB = nullptr, *TextRB = nullptr;
    TGroupBox *SysGB = nullptr, *AggrGB = nullptr, *TextGB = nullptr;
    TComboBox* SysCB = nullptr;
    TLabel *FuncL = nullptr, *BandL = nullptr, *DataSetL = nullptr, *FieldL = nullptr, *ExprL = nullptr;
    TComboBox *FuncCB = nullptr, *BandCB = nullptr, *DataSetCB = nullptr, *FieldCB = nullptr;
    TEdit* ExprE = nullptr;
    TSpeedButton* ExprB = nullptr;
    TCheckBox *InvisibleCB = nullptr, *RunningCB = nullptr;
    TLabel* SampleL = nullptr;
    TEdit* TextE = nullptr;
    TButton *OkB = nullptr, *CancelB = nullptr;

    // The aggregate as the boxes give it, without brackets ("SUM(<vrDM.\"F_area\">,MasterData1)").
    String AggregateText() const;

    // What the user does in the aggregate box: choose a band, a data set or a field (each also
    // typed into the box's text), or edit the expression.
    void BandChosen();
    void DataSetChosen();
    void FieldChosen();
    void RefreshSample();

protected:
    void DoShow() override;
    void DoHide() override;

private:
    void CheckMode(TRadioButton* chosen);
    void FillFields();
    TvrReport* FReport = nullptr;
};
