// The page options dialog: paper, orientation, margins, trays, columns, duplex and the page's
// switches of the designer's current page, every length shown in the designer's units.
#pragma once

#include "gui/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TMemo;
class TPageControl;
class TRadioButton;
class TTabSheet;
class TUpDown;
class TvrCustomPrinter;
class TvrDesignerHost;
class TvrReportPage;

class TvrPageEditorForm : public TForm {
    ORV_META(TvrPageEditorForm, TForm)
    // The owner is the designer window; the page edited is its current page.
    explicit TvrPageEditorForm(TComponent* AOwner);

    TPageControl* PageControl;
    TTabSheet* PaperSheet;
    TTabSheet* OtherSheet;
    TGroupBox* SizeGB;
    TComboBox* ComB1; // paper size
    TLabel* WidthL;
    TEdit* E1; // width
    TLabel* HeightL;
    TEdit* E2; // height
    TGroupBox* OrientationGB;
    TRadioButton* RB1; // portrait
    TRadioButton* RB2; // landscape
    TImage* PortraitImg;
    TImage* LandscapeImg;
    TGroupBox* MarginsGB;
    TLabel *LeftL, *TopL, *RightL, *BottomL;
    TEdit* E3; // left
    TEdit* E4; // top
    TEdit* E5; // right
    TEdit* E6; // bottom
    TGroupBox* SourceGB;
    TLabel *FirstPageL, *OtherPagesL;
    TComboBox* ComB2; // tray of the first page
    TComboBox* ComB3; // tray of the other pages
    TGroupBox* ColumnsGB;
    TLabel *ColumnCountL, *ColumnWidthL, *ColumnPosL;
    TEdit* ColCountE;
    TUpDown* UpDown1;
    TEdit* ColWidthE;
    TMemo* ColPosM;
    TGroupBox* OptionsGB;
    TLabel* DuplexL;
    TComboBox* DuplexCB;
    TCheckBox* PrintToPrevCB;
    TCheckBox* MirrorMarginsCB;
    TCheckBox* LargeHeightCB;
    TCheckBox* EndlessWidthCB;
    TCheckBox* EndlessHeightCB;
    // The seven unit labels beside the length edits.
    TLabel* UnitL[7];
    TButton* OkB;
    TButton* CancelB;

    // The page edited and the printer whose papers and trays are offered.
    TvrReportPage* Page() const;
    TvrCustomPrinter* Printer() const;

    // A paper chosen from the list, or the orientation changed: the printer's paper for viewing
    // and its size in the width and height edits.
    void PaperChanged();
    // The column count stepped: equal columns over the printable width.
    void ColumnCountClicked();
    // Every length edit holds a number; otherwise a message names the first that does not and
    // that edit takes the focus.
    bool CheckLengths();
    // Writes the dialog's settings into a page.
    void WriteTo(TvrReportPage* page);

protected:
    void DoShow() override;
    void DoHide() override;
    bool CloseQuery() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    TvrDesignerHost* FDesigner = nullptr;
    bool FLoading = false;
    // Lengths between an edit's text and millimetres.
    String ToUnits(bool horizontal, Extended mm) const;
    Extended ToMm(bool horizontal, const String& text) const;
    // Checks the edits given; false (after the message) at the first that is no number.
    bool CheckEdits(std::initializer_list<TEdit*> edits);
    void UpdateOrientationImages();
    void SizeEdited();
};
