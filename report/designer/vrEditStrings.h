// The lines editor: a list of text lines in a memo. The caller copies the lines into Memo and
// reads them back after OK.
#pragma once

#include "gui/Forms.h"

class TMemo;
class TToolBar;
class TToolButton;

class TvrStringsEditorForm : public TForm {
    ORV_META(TvrStringsEditorForm, TForm)
    explicit TvrStringsEditorForm(TComponent* AOwner);

    TToolBar* ToolBar;
    TToolButton *CancelB, *OkB;
    TMemo* Memo;

protected:
    // Ctrl+Enter closes with OK, Esc with Cancel, F1 shows the help.
    void KeyDown(Word& Key, TShiftState Shift) override;
};
