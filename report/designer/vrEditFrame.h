// The frame editor: the four lines of an object's frame with their colour, style and width, and
// its drop shadow. The caller copies a frame into Frame and reads it back after OK.
#pragma once

#include "gui/Forms.h"

#include <memory>

class TButton;
class TComboBox;
class TToolBar;
class TToolButton;
class TvrCustomSelector;
class TvrFrame;
class TvrFrameLine;

class TvrFrameEditorForm : public TForm {
    ORV_META(TvrFrameEditorForm, TForm)
    explicit TvrFrameEditorForm(TComponent* AOwner);
    ~TvrFrameEditorForm() override;

    TvrFrame* Frame() const { return FFrame.get(); }

    TToolBar* ToolBar1;
    TToolButton *TopB, *BottomB, *LeftB, *RightB, *AllB, *NoneB;
    TToolBar* ToolBar2;
    TToolButton *ColorB, *StyleB;
    TComboBox* WidthCB;
    TToolBar* ToolBar3;
    TToolButton *ShadowB, *ShadowColorB;
    TComboBox* ShadowWidthCB;
    // "外框线" (all lines), left, right, top, bottom.
    TComboBox* LineCB;
    TButton* OkB;
    TButton* CancelB;
    // The colour or line-style drop-down last opened (commands 7, 8 and 11); its choice comes
    // back as command 70, 80 or 110.
    TvrCustomSelector* Selector = nullptr;

    // The line the line box names: all lines and the left line both mean the left one.
    TvrFrameLine* SelectedLine() const;
    // The command of a control's tag; every command ends with a refresh. A width box text that
    // is no number raises the conversion error and keeps the width.
    void Command(int tag);
    // The buttons and boxes from the frame; with all lines chosen, the frame takes the left
    // line's style, colour and width on all four.
    void RefreshControls();

protected:
    void DoShow() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void OpenSelector(TToolButton* button, bool colors);
    std::unique_ptr<TvrFrame> FFrame;
    bool FRefreshing = false;
};
