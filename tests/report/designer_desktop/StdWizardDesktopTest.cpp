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

class StdWizardOnScreen : public DesignerTest {
protected:
    // The designer over the houses (vrDM), shown with a new report; the test deletes it.
    TvrDesignerForm* ShowDesignerOnANewReport() {
        vrDesignerStartUp();
        Report->IniFile = Dir.File("designer.ini");
        Houses->Open();
        auto* designer = new TvrDesignerForm(nullptr, Report.get(), false);
        designer->Show();
        designer->NewReport();
        return designer;
    }
};

void WizardShot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
}

// A click on the list's entry, as a user picks it: the entry alone is selected.
void PickWizardItem(TListBox* list, const String& item) {
    const int i = list->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    const TRect r = list->ItemRect(i);
    ASSERT_LE(r.Bottom, list->ClientHeight()) << item << " lies below what the list shows";
    RealClick(list, r.Left + 10, (r.Top + r.Bottom) / 2);
}

} // namespace

TEST_F(StdWizardOnScreen, ANewUserBuildsTheHousesListWithPictures) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TvrDesignerForm* designer = ShowDesignerOnANewReport();
    ASSERT_TRUE(WaitFor([&] { return designer->Visible(); }));

    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* form) {
        auto* w = static_cast<TvrStdWizardForm*>(form);
        if (!AwaitWindow(w)) return mrCancel;
        WizardShot("wizard_1_data");
        RealClick(w->NextB);
        for (const char* field : {"F_XQname", "F_LDcode", "F_code", "F_FXtype", "F_buildArea"}) {
            PickWizardItem(w->FieldsLB, field);
            RealClick(w->AddFieldB);
        }
        WizardShot("wizard_2_fields");
        RealClick(w->NextB);
        PickWizardItem(w->AvailableFieldsLB, "F_XQname");
        RealClick(w->AddGroupB);
        WizardShot("wizard_3_groups");
        RealClick(w->NextB);
        RealClick(w->LandscapeRB, 6, w->LandscapeRB->Height() / 2);
        EXPECT_TRUE(w->LandscapeRB->Checked());
        WizardShot("wizard_4_layout");
        RealClick(w->NextB);
        PickWizardItem(w->StyleLB, "Corporate");
        WizardShot("wizard_5_style");
        EXPECT_FALSE(w->NextB->Enabled());
        RealClick(w->FinishB);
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

// Esc in the wizard, pressed as a user does on its first page and on a later one, closes it as
// Cancel: the designer shows the report it showed before, nothing generated.
TEST_F(StdWizardOnScreen, EscClosesTheWizardAndTheReportStaysAsItWas) {
    if (!RealInputAvailable()) GTEST_FAIL() << RealInputProblem();
    TvrDesignerForm* designer = ShowDesignerOnANewReport();
    ASSERT_TRUE(WaitFor([&] { return designer->Visible(); }));
    auto* page = dynamic_cast<TvrReportPage*>(Report->GetPage(Report->GetPagesCount() - 1));
    ASSERT_NE(page, nullptr);
    auto* title = new TvrReportTitle(page);
    title->SetName("TitleBeforeTheWizard");
    title->SetBounds(0, 20, 700, 40);
    designer->ReloadReport();

    const int nextPresses[] = {0, 2};
    for (const int nextPress : nextPresses) {
        const String name = "Esc after " + std::to_string(nextPress) + " steps";
        TScriptedResponder user;
        TInteractionScope scope(user);
        bool closed = false;
        user.Form([&](TCustomForm* form) {
            auto* w = static_cast<TvrStdWizardForm*>(form);
            for (int i = 0; i < nextPress; ++i)
                RealClick(w->NextB);
            RealKey(VK_ESCAPE);
            closed = WaitFor([&] { return w->ModalResult() != mrNone; });
            EXPECT_EQ(w->ModalResult(), mrCancel) << name;
            WizardShot("wizard_esc_" + std::to_string(nextPress));
            return mrNone;
        });
        bool changed = true;
        {
            TvrStdWizard wizard(designer);
            changed = wizard.Execute();
        }
        EXPECT_TRUE(closed) << name << ": the wizard is still open after Esc";
        EXPECT_FALSE(changed) << name;
        EXPECT_NE(Report->FindObject("TitleBeforeTheWizard"), nullptr) << name;
        EXPECT_EQ(Report->FindObject("GroupHeader1"), nullptr) << name;
    }
    delete designer;
}
