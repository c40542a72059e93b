// TvrHighlightEditorForm: edits the conditional highlight of a text object (condition, font
// style and colour, background), as a dialog of its own or embedded as the "Highlight" tab of the
// text editor.
#pragma once

#include "gui/Buttons.h"
#include "gui/Dialogs.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

class TvrCustomMemoView;
class TvrHighlight;

class TvrHighlightEditorForm : public TForm {
    ORV_META(TvrHighlightEditorForm, TForm)
    explicit TvrHighlightEditorForm(TComponent* AOwner);

    // The text object whose Highlight is edited (set by the caller).
    TvrCustomMemoView* MemoView = nullptr;

    TGroupBox *ConditionGB = nullptr, *FontGB = nullptr, *BackGB = nullptr;
    TEdit* ConditionE = nullptr;
    TSpeedButton* ConditionB = nullptr;
    TCheckBox *BoldCB = nullptr, *ItalicCB = nullptr, *UnderlineCB = nullptr;
    TSpeedButton *FontColorB = nullptr, *BackColorB = nullptr;
    TRadioButton *TransparentRB = nullptr, *OtherRB = nullptr;
    TColorDialog* ColorDlg = nullptr;
    TButton *OkB = nullptr, *CancelB = nullptr;

    // The colours kept while the dialog is open.
    TColor FontColor() const { return FFontColor; }
    TColor BackColor() const { return FBackColor; }

    // Moves the three boxes onto the sheet and fills them from the object's highlight.
    void EmbedInto(TWinControl* sheet);
    // Stores the result as the dialog's and, on OK, writes the highlight into the object.
    void Finish(int modalResult);

protected:
    void DoShow() override;
    void DoHide() override;

private:
    void ShowStep();
    void HideStep();
    void ApplyBackChoice();
    void DrawColorGlyph(TSpeedButton* button, TColor color);
    void ChooseColor(TColor& color, TSpeedButton* button);
    TvrHighlight* FHighlight = nullptr;
    TColor FFontColor = clBlack;
    TColor FBackColor = 0;
};
