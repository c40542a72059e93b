// The data band editor: the data set a data band runs over, or its record count.
#pragma once

#include "gui/Forms.h"

class TButton;
class TEdit;
class TLabel;
class TListBox;
class TUpDown;
class TvrDataBand;

class TvrDataBandEditorForm : public TForm {
    ORV_META(TvrDataBandEditorForm, TForm)
    explicit TvrDataBandEditorForm(TComponent* AOwner);

    // Set by the caller; written on OK.
    TvrDataBand* Band = nullptr;

    // "[未指定]" first, then the report's data sets sorted by name.
    TListBox* DataSetsLB;
    TLabel* CountL;
    TEdit* CountE;
    TUpDown* CountUD;
    TButton* OkB;
    TButton* CancelB;

    // One entry of the list: filled, a data set with the data set image, then its name.
    void DrawEntry(TCanvas* canvas, int index, const TRect& rect);

protected:
    void DoShow() override;
    void DoHide() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
};
