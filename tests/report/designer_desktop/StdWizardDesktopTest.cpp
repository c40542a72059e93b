// The standard report wizard on a real display, walked as a new user would in the designer window
// over the houses (vrDM): five fields, a group by estate, landscape, tabular and fitted, the style
// "Corporate", Finish; the designer then shows the generated bands. The pictures of the five
// pages and of the designer are kept in ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"

#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrStdWizard.h"
#include "report/vrClassBand.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"

#include <gtest/gtest.h>

namespace {

class StdWizardOnScreen : public DesignerTest {};

void WizardShot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
}

void PickWizardItem(TListBox* list, const String& item) {
    const int i = list->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    list->ClearSelection();
    list->SetSelected(i, true);
    list->SetItemIndex(i);
}

} // namespace

TEST_F(StdWizardOnScreen, ANewUserBuildsTheHousesListWithPictures) {
    vrDesignerStartUp();
    Report->IniFile = Dir.File("designer.ini");
    Houses->Open();
    auto* designer = new TvrDesignerForm(nullptr, Report.get(), false);
    designer->Show();
    designer->NewReport();
    ASSERT_TRUE(WaitFor([&] { return designer->Visible(); }));

    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* form) {
        auto* w = static_cast<TvrStdWizardForm*>(form);
        WizardShot("wizard_1_data");
        w->NextB->Click();
        for (const char* field : {"F_XQname", "F_LDcode", "F_code", "F_FXtype", "F_buildArea"}) {
            PickWizardItem(w->FieldsLB, field);
            w->AddFieldB->Click();
        }
        WizardShot("wizard_2_fields");
        w->NextB->Click();
        PickWizardItem(w->AvailableFieldsLB, "F_XQname");
        w->AddGroupB->Click();
        WizardShot("wizard_3_groups");
        w->NextB->Click();
        w->LandscapeRB->SetChecked(true);
        WizardShot("wizard_4_layout");
        w->NextB->Click();
        PickWizardItem(w->StyleLB, "Corporate");
        w->StyleLB->Click();
        WizardShot("wizard_5_style");
        EXPECT_FALSE(w->NextB->Enabled());
        w->FinishB->Click();
        return mrNone;
    });
    {
        TvrStdWizard wizard(designer);
        EXPECT_TRUE(wizard.Execute());
    }
    EXPECT_NE(Report->FindObject("GroupHeader1"), nullptr);
    EXPECT_EQ(static_cast<TvrReportPage*>(Report->GetPage(1))->Orientation(), poLandscape);
    WizardShot("wizard_6_designer");
    delete designer;
}
