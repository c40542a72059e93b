// The designer options dialog: grid units and steps, grid display and snapping, the fonts of the
// code window and of the text editor, the colours of the workspace and of the tool windows, and
// the page workspace's behaviours. It reads the designer window's values when shown and writes
// them back when closed with OK.
#pragma once

#include "gui/Forms.h"

class TButton;
class TCheckBox;
class TColorDialog;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TPaintBox;
class TRadioButton;
class TTabSheet;
class TvrDesignerForm;

class TvrOptionsEditor : public TForm {
    ORV_META(TvrOptionsEditor, TForm)
    // The owner is the designer window whose settings are edited.
    explicit TvrOptionsEditor(TComponent* AOwner);

    TPageControl* PageControl;
    TTabSheet *GridSheet, *OtherSheet;
    TGroupBox *GridGB, *UnitsGB, *GridSizeGB, *ColorsGB, *FontsGB, *WorkspaceGB;
    TCheckBox *ShowGridCB, *GridAlignCB;
    TRadioButton *CmRB, *InchesRB, *PixelsRB;
    // Grid steps in centimetres, inches and pixels, and of dialog forms in pixels.
    TLabel *CmL, *InchesL, *PixelsL, *DialogGridL;
    TEdit *CmE, *InchesE, *PixelsE, *DialogGridE;
    TButton *WorkspaceColorB, *ToolsColorB;
    TPaintBox *WorkspaceColorPB, *ToolsColorPB;
    TCheckBox* GridLCDCB;
    TLabel *CodeFontL, *MemoFontL, *FontSizeL;
    TComboBox *CodeFontCB, *CodeSizeCB, *MemoFontCB, *MemoSizeCB;
    TCheckBox* UseObjectFontCB;
    TCheckBox *EditAfterInsertCB, *BandCaptionsCB, *DropFieldsCB, *StartupCB, *FreeBandsCB;
    TLabel* GapL;
    TEdit* GapE;
    TButton *RestoreB, *OkB, *CancelB;
    TColorDialog* ColorDialog;

    // The colours the swatches show; written to the designer on OK.
    TColor WorkspaceColor = clWindow, ToolsColor = clWindow;

    // A colour button: the colour dialog on the stored colour; OK stores the colour chosen.
    void PickColor(bool Workspace);
    // The designer's built-in settings are written and read back; then the dialog closes as with
    // OK, so that the options it shows are applied over them.
    void RestoreDefaults();
    // Every number the dialog would write is one; otherwise a message names the first that is not
    // and its edit takes the focus.
    bool CheckValues();

protected:
    void DoShow() override;
    void DoHide() override;
    bool CloseQuery() override;

private:
    TvrDesignerForm* FDesigner = nullptr;
    bool UnitsEnabled() const;
    void ApplyToDesigner();
    void PaintSwatch(TPaintBox* Box, TColor Color);
    void ShowFont(TComboBox* List, const String& Name);
};
