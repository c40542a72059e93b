// The designer's base as the report sees it, and the process-wide designer class reference.
#include "report/vrClassDesigner.h"

#include "classes/MetaBuilder.h"
#include "report/vrClassReport.h"

// Ties designer windows and wizards to the report they work on. The designer registers its window
// class through vrDesignerClass, and a wizard takes its report from the designer that owns it.
ORV_META_IMPL(TvrCustomDesigner)
void TvrCustomDesigner::DeclareMeta(meta::Class<TvrCustomDesigner>&) {}

TvrCustomDesigner::TvrCustomDesigner(TComponent* AOwner, TvrReport* Report, bool PreviewDesigner)
    : TForm(AOwner), FReport(Report), FPreviewDesigner(PreviewDesigner), FObjects(std::make_unique<TList>()),
      FSelectedObjects(std::make_unique<TList>()) {}

TvrCustomDesigner::~TvrCustomDesigner() = default;

void TvrCustomDesigner::SetModified(bool Value) {
    // Clearing the flag leaves the report's DesignerModified as it is, so an earlier mark there
    // stays.
    FModified = Value;
    if (Value && FReport) FReport->DesignerModified = true;
}

TvrDesignerClass& vrDesignerClass() {
    static TvrDesignerClass designerClass;
    return designerClass;
}

ORV_META_IMPL(TvrCustomWizard)
void TvrCustomWizard::DeclareMeta(meta::Class<TvrCustomWizard>&) {}

TvrCustomWizard::TvrCustomWizard(TComponent* AOwner)
    : TComponent(AOwner), FDesigner(dynamic_cast<TvrCustomDesigner*>(AOwner)),
      FReport(FDesigner ? FDesigner->Report() : nullptr) {}

String TvrCustomWizard::ClassDescription(const meta::TClassInfo& WizardClass) {
    // Checked before anything is made: a class that is no wizard, or is not a component class,
    // gives an empty text.
    if (!WizardClass.InheritsFrom(StaticClassInfo()) || !WizardClass.IsComponentClass()) return String();
    std::unique_ptr<TComponent> wizard(WizardClass.CreateComponent(nullptr));
    auto* w = dynamic_cast<TvrCustomWizard*>(wizard.get());
    return w ? w->GetDescription() : String();
}
