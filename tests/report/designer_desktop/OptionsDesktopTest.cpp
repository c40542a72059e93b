// The designer options and report options on a real display, in the designer window over the
// houses report: the user switches to inches and a 12-point code font, names the report and makes
// it inherit from a template of the template folder. The pictures are kept in ScreenshotFolder().
#include "../../TempDir.h"
#include "../../app/desktop/MenuEntry.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"

#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditOptions.h"
#include "report/designer/vrEditReport.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/Registry.h"

#include <gtest/gtest.h>

namespace {

class OptionsOnScreen : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        Report->IniFile = Dir.File("designer.ini");
    }
    void TearDown() override {
        delete Form;
        Form = nullptr;
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    static void Shot(const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "options_" + name + ".png")) << name;
    }
    TvrDesignerForm* Form = nullptr;
};

} // namespace

TEST_F(OptionsOnScreen, InchesACodeFontANameAndABaseReport) {
    // The template folder holds one base report: a heading on its page.
    const String templates = Dir.File("templates");
    ForceDirectories(templates);
    {
        TvrReport base(nullptr);
        auto* page = new TvrReportPage(&base);
        page->SetName("Page1");
        auto* heading = new TvrMemoView(page);
        heading->SetName("BaseHeading");
        heading->SetBounds(40, 40, 300, 30);
        heading->Memo()->Add(Utf8ToWide("物业管理处 房屋清单"));
        base.SaveToFile(templates + "/base.di3");
    }
    Form = new TvrDesignerForm(nullptr, Report.get(), false);
    Form->Show();
    ASSERT_TRUE(WaitFor([&] { return Form->Visible(); }));
    Form->NewReport();
    Form->TemplateFolder = templates;
    Shot("designer_cm");

    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* form) {
        auto* f = static_cast<TvrOptionsEditor*>(form);
        EXPECT_TRUE(WaitFor([f] { return f->Visible(); }));
        f->InchesRB->SetChecked(true);
        Shot("designer_options_grid");
        f->PageControl->SetActivePage(f->OtherSheet);
        f->CodeSizeCB->SetText("12");
        Shot("designer_options_other");
        return mrOk;
    });
    ChooseActionEntry(Form, Form->OptionsCmd);
    EXPECT_EQ(Form->Units(), ruInches);
    EXPECT_EQ(Form->CodeMemo->Font()->Size(), 12);
    Shot("designer_inches");

    user.Form([&](TCustomForm* form) {
        auto* f = static_cast<TvrReportEditorForm*>(form);
        EXPECT_TRUE(WaitFor([f] { return f->Visible(); }));
        Shot("report_general");
        f->PageControl->SetActivePage(f->DescriptionSheet);
        f->NameE->SetText("房屋清单");
        f->AuthorE->SetText("物业管理处");
        Shot("report_description");
        f->PageControl->SetActivePage(f->InheritSheet);
        f->TemplatesLV->SetItemIndex(0);
        f->InheritRB->SetChecked(true);
        Shot("report_inheritance");
        return mrOk;
    });
    ChooseActionEntry(Form, Form->ReportOptionsCmd);
    EXPECT_EQ(Report->ReportOptions()->Name, "房屋清单");
    EXPECT_EQ(Report->ParentReport(), templates + "/base.di3");
    ASSERT_NE(Report->FindObject("BaseHeading"), nullptr);
    EXPECT_TRUE(Form->Modified());
    Shot("designer_inherited");
}
