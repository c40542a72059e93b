// The base of report wizards.
#include "report/vrClassWizard.h"

#include "classes/MetaBuilder.h"
#include "report/vrClassDesigner.h"
#include "rtl/SysUtils.h"

// Ties a wizard to its designer at construction and takes the report pointer once, from that
// designer.
ORV_META_IMPL(TvrCustomWizard)
void TvrCustomWizard::DeclareMeta(meta::Class<TvrCustomWizard>&) {}

TvrCustomWizard::TvrCustomWizard(TComponent* AOwner) : TComponent(AOwner) {
    // A null owner also gives null here and raises.
    FDesigner = dynamic_cast<TvrCustomDesigner*>(AOwner);
    if (!FDesigner) throw EInvalidOperation("A report wizard needs the designer window as its owner");
    FReport = FDesigner->Report();
}
