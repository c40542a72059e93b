// The style editor: the report's named styles (colour, font, frame) in a list with a preview,
// added, deleted, renamed and edited on a copy that reaches the report only on OK; style files
// (".ds3").
#pragma once

#include "gui/Forms.h"

#include <memory>

class TButton;
class TOpenDialog;
class TPaintBox;
class TSaveDialog;
class TToolBar;
class TToolButton;
class TTreeNode;
class TTreeView;
class TvrColorSelector;
class TvrReport;
class TvrStyleItem;
class TvrStyles;

class TvrStyleEditorForm : public TForm {
    ORV_META(TvrStyleEditorForm, TForm)
    // The owner is the designer window, whose report's styles are edited.
    explicit TvrStyleEditorForm(TComponent* AOwner);
    ~TvrStyleEditorForm() override;

    TToolBar* ToolBar = nullptr;
    TToolButton *AddB = nullptr, *DeleteB = nullptr, *EditB = nullptr, *LoadB = nullptr, *SaveB = nullptr,
                *CancelB = nullptr, *OkB = nullptr;
    TTreeView* StylesTV = nullptr;
    // Tags 2, 3 and 4: one handler tells them apart.
    TButton *ColorB = nullptr, *FontB = nullptr, *FrameB = nullptr;
    TPaintBox* PaintBox = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    // The colour drop-down last opened by ColorB (its tag then 20).
    TvrColorSelector* Selector = nullptr;

    // The working copy.
    TvrStyles* Styles() const { return FStyles.get(); }
    // The style of the selected node; nullptr when none.
    TvrStyleItem* SelectedStyle() const;
    // Rebuilds the list and selects the node at the index (the last one when beyond; none for -1).
    void FillList(int index);
    void AddStyle();
    void DeleteStyle();
    void EditStyle();
    // The handler of ColorB, FontB and FrameB (by tag) and of the colour drop-down (tag 20).
    void PropertyClick(TObject* sender);
    void LoadStyles();
    void SaveStyles();
    // Reads the file into the working copy; a file that cannot be read or is no style file leaves
    // the copy as it was and shows the error.
    void LoadFromFile(const String& fileName);
    // Draws the preview frame and the selected style's sample on the canvas of the box's size.
    void PaintPreview(TCanvas* canvas, int width, int height);

protected:
    void DoShow() override;
    void DoHide() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void SelectionChanged();
    void NodeEdited(TTreeNode* node, String& text);

    TvrReport* FReport = nullptr;
    std::unique_ptr<TvrStyles> FStyles;
    bool FFilling = false;
};

// The style editor on the designer's report, shown modally; true when closed with OK (the report's
// styles then hold the edited ones).
bool vrEditStyles(TComponent* designer);
