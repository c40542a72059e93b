// The base of report wizards: made with the designer window as owner, it works on that window's
// report. The wizard registry lists the wizard classes; the designer's New Items dialog makes one,
// runs it and frees it.
#pragma once

#include "classes/Component.h"

class TvrCustomDesigner;
class TvrReport;

class TvrCustomWizard : public TComponent {
    ORV_META(TvrCustomWizard, TComponent)
    // Raises EInvalidOperation when the owner is not a designer window.
    explicit TvrCustomWizard(TComponent* AOwner);

    TvrCustomDesigner* Designer() const { return FDesigner; }
    TvrReport* Report() const { return FReport; }

    // The text shown for the wizard (empty in the base).
    virtual String GetDescription() const { return String(); }
    // Runs the wizard; true when the report changed.
    virtual bool Execute() = 0;

private:
    TvrCustomDesigner* FDesigner = nullptr;
    TvrReport* FReport = nullptr;
};
