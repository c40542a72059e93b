// The wizard window's buttons of the data wizards, which this system does not ship: they show only
// while a wizard of that class name is registered.
#include "classes/MetaBuilder.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrStdWizard.h"
#include "report/vrClassDesigner.h"
#include "report/vrDsgnIntf.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TvrDBTableWizard : public TvrCustomWizard {
    ORV_META(TvrDBTableWizard, TvrCustomWizard)
    using TvrCustomWizard::TvrCustomWizard;
    bool Execute() override { return false; }
};

} // namespace

ORV_META_IMPL(TvrDBTableWizard)
void TvrDBTableWizard::DeclareMeta(meta::Class<TvrDBTableWizard>&) {}

namespace {

TEST(StdWizardDataButtons, ShowOnlyWhileTheirWizardIsRegistered) {
    vrDesignerStartUp();
    for (bool registered : {false, true}) {
        if (registered) WizardRegistry()->Register(&TvrDBTableWizard::StaticClassInfo(), 0);
        TvrStdWizardForm wizard(nullptr);
        wizard.Reset();
        EXPECT_EQ(wizard.NewTableB->Visible(), registered);
        EXPECT_FALSE(wizard.NewQueryB->Visible());
    }
    WizardRegistry()->Unregister(&TvrDBTableWizard::StaticClassInfo());
}

} // namespace
