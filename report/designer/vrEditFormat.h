// TvrFormatEditorForm: edits a display format (kind, format string, decimal separator), as a
// dialog of its own or embedded as the "Format" tab of the text editor.
#pragma once

#include "gui/Forms.h"
#include "gui/StdCtrls.h"
#include "report/vrClassMemo.h"

#include <memory>

class TvrFormatEditorForm : public TForm {
    ORV_META(TvrFormatEditorForm, TForm)
    explicit TvrFormatEditorForm(TComponent* AOwner);
    ~TvrFormatEditorForm() override;

    // The format edited; callers copy a format in before showing and read it after OK.
    TvrFormat* Format() const { return FFormat.get(); }

    TGroupBox *CategoryGB = nullptr, *FormatGB = nullptr, *FormatStrGB = nullptr;
    TListBox *CategoryLB = nullptr, *FormatLB = nullptr;
    TLabel *FormatL = nullptr, *SplL = nullptr;
    TEdit *FormatE = nullptr, *SplE = nullptr;
    TButton *OkB = nullptr, *CancelB = nullptr;

    // Moves the three boxes onto the sheet and fills them from Format.
    void EmbedInto(TWinControl* sheet);
    // Writes the boxes into Format.
    void TakeResult();
    // Lists the formats of category k (0 text, 1 numbers, 2 dates and times, 3 Booleans) and
    // enables the separator for numbers only.
    void ShowCategory(int k);
    // The format string of the format list's entry (the text after its first ";").
    String EntryFormat(int index) const;

protected:
    void DoShow() override;
    void DoHide() override;

private:
    void ShowStep();
    std::unique_ptr<TvrFormat> FFormat;
};
