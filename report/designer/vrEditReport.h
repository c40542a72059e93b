// The report options dialog: printer and copies, the engine's double pass and print-if-empty
// switches, the report password, inheritance from a base report of the template folder, and the
// report's description, picture, version and dates. It works on the designer window's report and
// writes back only when closed with OK.
#pragma once

#include "gui/Forms.h"

#include <memory>

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TListView;
class TMemo;
class TPageControl;
class TPicture;
class TRadioButton;
class TStringList;
class TTabSheet;
class TvrDesignerForm;

class TvrReportEditorForm : public TForm {
    ORV_META(TvrReportEditorForm, TForm)
    // The owner is the designer window whose report is edited.
    explicit TvrReportEditorForm(TComponent* AOwner);
    ~TvrReportEditorForm() override;

    TPageControl* PageControl;
    TTabSheet *GeneralSheet, *InheritSheet, *DescriptionSheet;
    // General.
    TGroupBox* PrinterGB;
    TListBox* PrinterLB;
    TLabel* CopiesL;
    TEdit* CopiesE;
    TCheckBox *CollateCB, *DoublePassCB, *PrintIfEmptyCB;
    TGroupBox* OtherGB;
    TLabel* PasswordL;
    TEdit* PasswordE;
    // Inheritance.
    TLabel* StateL;
    TRadioButton *KeepRB, *DetachRB, *InheritRB;
    TListView* TemplatesLV;
    TLabel* FolderL;
    TEdit* FolderE;
    TButton* FolderB;
    // Description.
    TGroupBox* ReportGB;
    TLabel *NameL, *AuthorL, *DescriptionL;
    TEdit *NameE, *AuthorE;
    TMemo* DescriptionM;
    TGroupBox* PictureGB;
    TImage* PictureImg;
    TButton* BrowseB;
    TGroupBox* VersionGB;
    TLabel *MajorL, *MinorL, *ReleaseL, *BuildL;
    TEdit *MajorE, *MinorE, *ReleaseE, *BuildE;
    TLabel *CreatedL, *CreatedValueL, *ChangedL, *ChangedValueL;
    TButton *OkB, *CancelB;

    // The template files of the designer's template folder, sorted; the list view's items carry
    // their index in it.
    TStringList* Templates() const { return FTemplates.get(); }
    // The text of a printer list entry: the first is the default printer's; a printer with a port
    // shows its name, " ", the "rePrnOnPort" text, " " and the port.
    String PrinterEntryText(int Index) const;
    // Refills the template list from the designer's template folder.
    void FillTemplates();
    // Makes the folder the designer's template folder and lists its templates.
    void ChangeFolder(const String& Folder);
    // The "..." button: the folder browser on the folder edit's text.
    void BrowseFolder();
    // Enter in the folder edit: a folder that exists becomes the template folder; another leaves
    // the list as it is.
    void FolderEntered();
    // The picture editor on a copy of the shown picture.
    void BrowsePicture();
    // The copies text is a whole number; otherwise a message and the edit takes the focus.
    bool CheckValues();

protected:
    void DoShow() override;
    void DoHide() override;
    bool CloseQuery() override;

private:
    TvrDesignerForm* FDesigner = nullptr;
    std::unique_ptr<TStringList> FTemplates;
    void ShowPicture(const TPicture* Picture);
    void ApplyToReport();
    void ApplyInheritance();
};
