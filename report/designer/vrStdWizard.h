// The standard report wizards: the list-report wizard (standard and dot-matrix), which leads the
// user through data set, fields, groups, layout and style and then builds a banded list report,
// and the two wizards of an empty report. They register in the wizard registry when the designer
// starts.
#pragma once

#include "gui/Forms.h"
#include "report/vrClassDesigner.h"
#include "rtl/Streams.h"

#include <memory>
#include <vector>

class TBitBtn;
class TButton;
class TCanvas;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TPageControl;
class TPaintBox;
class TRadioButton;
class TTabSheet;
class TvrReport;
class TvrStyleSheet;
class TvrStyles;
class TvrDataSet;

// The list-report wizard: the wizard window in standard mode.
class TvrStdWizard : public TvrCustomWizard {
    ORV_META(TvrStdWizard, TvrCustomWizard)
    explicit TvrStdWizard(TComponent* AOwner) : TvrCustomWizard(AOwner) {}
    String GetDescription() const override;
    bool Execute() override;
};

// An empty report: the page "Data" and a blank report page "Page1".
class TvrStdEmptyWizard : public TvrCustomWizard {
    ORV_META(TvrStdEmptyWizard, TvrCustomWizard)
    explicit TvrStdEmptyWizard(TComponent* AOwner) : TvrCustomWizard(AOwner) {}
    String GetDescription() const override;
    bool Execute() override;
};

// The list-report wizard for character printers: the wizard window in dot-matrix mode.
class TvrDotMatrixWizard : public TvrCustomWizard {
    ORV_META(TvrDotMatrixWizard, TvrCustomWizard)
    explicit TvrDotMatrixWizard(TComponent* AOwner) : TvrCustomWizard(AOwner) {}
    String GetDescription() const override;
    bool Execute() override;
};

// An empty dot-matrix report: the page "Data" and a blank dot-matrix page "Page1".
class TvrDMPEmptyWizard : public TvrCustomWizard {
    ORV_META(TvrDMPEmptyWizard, TvrCustomWizard)
    explicit TvrDMPEmptyWizard(TComponent* AOwner) : TvrCustomWizard(AOwner) {}
    String GetDescription() const override;
    bool Execute() override;
};

// Enters the four wizards in the wizard registry (again only when missing; they leave it when the
// program ends), and takes them out.
void vrRegisterStdWizards();
void vrUnregisterStdWizards();

// The style sheet the wizard window uses when no "wizstyle.xml" lies in the program's folder, and
// its three sample layouts (the style preview, the tabular and the columnar layout preview).
const char* vrWizardBuiltInStyleSheet();
const char* vrWizardStyleSample();
const char* vrWizardTabularSample();
const char* vrWizardColumnarSample();

class TvrStdWizardForm : public TForm {
    ORV_META(TvrStdWizardForm, TForm)
    // Reads the style sheet: "wizstyle.xml" beside the program when it exists (a file that cannot
    // be read raises), otherwise the built-in one.
    explicit TvrStdWizardForm(TComponent* AOwner);
    ~TvrStdWizardForm() override;

    // Set by the wizard before the window shows.
    TvrCustomDesigner* Designer = nullptr;
    TvrReport* Report = nullptr;
    bool DotMatrix = false;

    TvrReport* StyleSample() const { return FStyleSample.get(); }
    TvrReport* LayoutSample() const { return FLayoutSample.get(); }
    TvrStyleSheet* StyleSheet() const { return FStyleSheet.get(); }

    // --- showing: the report reset to "Data" and "Page1", the lists filled ---
    // Done once, when the window first shows.
    void Reset();
    // Closing without Finish: the report as it was before Reset, loaded again.
    void RestoreReport();

    // --- data set step ---
    void FillDataSets();
    // The data set chosen in DatasetsCB (nullptr when none).
    TvrDataSet* ChosenDataSet() const;
    // NewTableB and NewQueryB: the registered wizard of that class name, when there is one.
    void RunDataWizard(const String& WizardClassName);

    // --- fields step ---
    void RefillFields();
    void AddFields();
    void RemoveFields();
    void AddAllFields();
    void RemoveAllFields();
    void FieldUp();
    void FieldDown();
    // The groups start again from the chosen fields.
    void SyncGroups();

    // --- groups step ---
    void AddGroup();
    void RemoveGroup();
    void GroupUp();
    void GroupDown();

    // --- layout and style ---
    void StyleChosen();
    void LayoutChosen();
    void OrientationChosen();
    // The sample report's text objects on the box, at scale 1 and 10 pixels in.
    void PaintPreview(TPaintBox* Box, TvrReport* Sample);
    static void PaintSample(TCanvas* Canvas, int Width, int Height, TvrReport* Sample);

    // --- navigation ---
    void NextPage();
    void PreviousPage();
    void UpdateNavigation();

    // Finish: the report built from the choices of the steps.
    void BuildReport();

    TPageControl* Pages;
    TTabSheet *DataTab, *FieldsTab, *GroupsTab, *LayoutTab, *StyleTab;
    TLabel *Step1L, *Step2L, *Step3L, *Step4L, *Step5L;
    TComboBox* DatasetsCB;
    TButton *NewTableB, *NewQueryB;
    TLabel *AvailableFieldsL, *SelectedFieldsL;
    TListBox *FieldsLB, *SelectedFieldsLB;
    TButton *AddFieldB, *AddAllFieldsB, *RemoveFieldB, *RemoveAllFieldsB;
    TBitBtn *FieldUpB, *FieldDownB;
    TLabel *AvailableFieldsL1, *GroupsL;
    TListBox *AvailableFieldsLB, *GroupsLB;
    TButton *AddGroupB, *RemoveGroupB;
    TBitBtn *GroupUpB, *GroupDownB;
    TGroupBox *OrientationL, *LayoutL;
    TRadioButton *PortraitRB, *LandscapeRB, *TabularRB, *ColumnarRB;
    TImage *PortraitImg, *LandscapeImg;
    TCheckBox* FitWidthCB;
    TPaintBox* LayoutPB;
    TListBox* StyleLB;
    TPaintBox* StylePB;
    TButton *BackB, *NextB, *FinishB;

protected:
    void DoShow() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void CreateControls();
    void Localize();
    // Moves the selected items of From to the end of To (the add and remove buttons).
    void MoveSelected(TListBox* From, TListBox* To);
    std::unique_ptr<TvrReport> FStyleSample, FLayoutSample;
    std::unique_ptr<TvrStyleSheet> FStyleSheet;
    bool FReset = false;
    // The report before Reset, and whether the designer held unsaved changes then.
    std::unique_ptr<TMemoryStream> FSnapshot;
    String FSnapshotFileName;
    bool FSnapshotModified = false;
};
