// The tab order editor: orders the windowed controls of a dialog page (or of the selected
// container), moving them in the container's child list and renumbering their tab order. Cancel
// puts the child list back as it was.
#pragma once

#include "gui/Forms.h"

#include <vector>

class TButton;
class TLabel;
class TListBox;
class TvrComponent;
class TvrDesignerForm;

class TvrTabOrderEditorForm : public TForm {
    ORV_META(TvrTabOrderEditorForm, TForm)
    explicit TvrTabOrderEditorForm(TvrDesignerForm* Designer);

    TLabel* Label1;
    TListBox* ControlsLB;
    TButton* UpB;
    TButton* DownB;
    TButton* OkB;
    TButton* CancelB;

    // The container being ordered (chosen when the window shows).
    TvrComponent* Container() const { return FContainer; }
    // Moves the current entry one place up or down.
    void MoveUp();
    void MoveDown();

protected:
    void DoShow() override;
    void DoHide() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void Exchange(int Index, int Other);
    TvrDesignerForm* FDesigner;
    TvrComponent* FContainer = nullptr;
    std::vector<TvrComponent*> FBackup;
};
