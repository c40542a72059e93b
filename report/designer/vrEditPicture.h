// The picture editor: loads, copies, pastes or clears a picture. The caller copies a picture into
// Image1 and reads Image1's picture back after OK.
#pragma once

#include "gui/Forms.h"

class TImage;
class TScrollBox;
class TStatusBar;
class TToolBar;
class TToolButton;

class TvrPictureEditorForm : public TForm {
    ORV_META(TvrPictureEditorForm, TForm)
    explicit TvrPictureEditorForm(TComponent* AOwner);

    TScrollBox* Box;
    TImage* Image1;
    TToolBar* ToolBar;
    TToolButton *LoadB, *CopyB, *PasteB, *ClearB, *CancelB, *OkB;
    TStatusBar* StatusBar;

    // The file-open dialog's filter.
    static String LoadFilter();
    // Asks for a file and loads it; a file the platform cannot read (metafiles among them) gives
    // a message and keeps the picture.
    void LoadImage();
    void CopyImage();
    // Takes the clipboard's picture; anything else gives "Invalid image format".
    void PasteImage();
    void ClearImage();
    // The size (or "清空") in the status bar; a picture larger than the image is stretched.
    void UpdateStatus();

protected:
    void DoShow() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
};
