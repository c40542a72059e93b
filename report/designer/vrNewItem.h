// The New Items dialog: a new report from one of the registered report wizards or from a template
// file, which the new report may inherit from instead of copying it.
#pragma once

#include "gui/Forms.h"
#include "rtl/StringList.h"

#include <memory>

class TButton;
class TCheckBox;
class TListView;
class TPageControl;
class TTabSheet;
class TvrDesignerForm;

class TvrNewItemForm : public TForm {
    ORV_META(TvrNewItemForm, TForm)
    explicit TvrNewItemForm(TvrDesignerForm* Designer);
    ~TvrNewItemForm() override;

    TPageControl* Pages;
    TTabSheet* ItemsTab;
    TListView* ItemsLV;
    TTabSheet* TemplateTab;
    TListView* TemplateLV;
    TCheckBox* InheritCB;
    TButton* OkB;
    TButton* CancelB;

    // The template files, sorted without regard to case; a TemplateLV item's Data is its index.
    const TStringList* Templates() const { return FTemplates.get(); }

    // Carries out the choice of a dialog that closed with OK: runs the chosen wizard, or starts the
    // report afresh from (or inheriting from) the chosen template. Nothing is chosen: nothing
    // happens. A failure of the wizard or of the template's load is raised again, after the
    // designer has been reloaded on what the load left.
    void CarryOut();

    // How an inherited template is named: relative to Folder when it lies inside it, else by its
    // absolute path.
    static String ParentReportName(const String& Path, const String& Folder);

protected:
    void DoShow() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void FillItems();
    void FillTemplates();
    void RunWizard(int Index);
    void LoadTemplate(const String& Path);
    TvrDesignerForm* FDesigner;
    std::unique_ptr<TStringList> FTemplates;
};
