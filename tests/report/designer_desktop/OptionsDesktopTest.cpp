// The designer options and report options on a real display, in the designer window over the
// houses report: the user switches to inches and a 12-point code font, names the report and makes
// it inherit from a template of the template folder. The pictures are kept in ScreenshotFolder().
#include "../../TempDir.h"
#include "../../app/desktop/MenuEntry.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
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

// Changes settings through two option dialogs and checks that the designer and its report took
// them over. The fixture points the registry storage and the report's ini file into its own
// directory, so what the dialogs store stays with the test. The first dialog acts on the designer
// window, its units and code font, the second on the report, its name, author and parent. Each
// handler is queued before the menu pick that opens its dialog, and the effects are checked once
// the pick has returned.
class OptionsOnScreen : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // Comes after the base SetUp, which has to have run before Report is used on the next
        // line.
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        Report->IniFile = Dir.File("designer.ini");
    }
    void TearDown() override {
        // The window holds a pointer to Report, so it is deleted before the base TearDown runs.
        delete Form;
        Form = nullptr;
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    static void Shot(const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "options_" + name + ".png")) << name;
    }
    // Kept in the fixture and not in the test body, so that TearDown also deletes it when an
    // ASSERT leaves the test early; while it is still null the delete does nothing.
    TvrDesignerForm* Form = nullptr;
};

} // namespace

TEST_F(OptionsOnScreen, InchesACodeFontANameAndABaseReport) {
    // The template folder holds one base report: a heading on its page.
    const String templates = Dir.File("templates");
    ForceDirectories(templates);
    {
        // The base report lives only in this block; what the designer later inherits from is the
        // saved file alone.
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
        EXPECT_TRUE(AwaitWindow(f));
        RealClick(f->InchesRB, 6, f->InchesRB->Height() / 2);
        EXPECT_TRUE(f->InchesRB->Checked());
        Shot("designer_options_grid");
        ShowPageOf(f->CodeSizeCB);
        TypeOverAndLeave(f->CodeSizeCB, "12");
        Shot("designer_options_other");
        RealClick(f->OkB);
        // A click on OK that worked has already set ModalResult, and mrNone adds no other answer
        // to it. If the click did not take, mrCancel ends the dialog and the checks after the menu
        // pick fail instead of the test hanging.
        return f->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    ChooseActionEntry(Form, Form->OptionsCmd);
    EXPECT_EQ(Form->Units(), ruInches);
    EXPECT_EQ(Form->CodeMemo->Font()->Size(), 12);
    Shot("designer_inches");

    user.Form([&](TCustomForm* form) {
        auto* f = static_cast<TvrReportEditorForm*>(form);
        EXPECT_TRUE(AwaitWindow(f));
        Shot("report_general");
        ShowPageOf(f->NameE);
        TypeOver(f->NameE, "房屋清单");
        TypeOver(f->AuthorE, "物业管理处");
        Shot("report_description");
        ShowPageOf(f->TemplatesLV);
        // Entry 0 is base.di3, the one file in the template folder; it is selected before the
        // inherit choice is made.
        ClickListViewItem(f->TemplatesLV, 0);
        RealClick(f->InheritRB, 6, f->InheritRB->Height() / 2);
        EXPECT_TRUE(f->InheritRB->Checked());
        Shot("report_inheritance");
        RealClick(f->OkB);
        return f->ModalResult() != mrNone ? mrNone : mrCancel;
    });
    ChooseActionEntry(Form, Form->ReportOptionsCmd);
    EXPECT_EQ(Report->ReportOptions()->Name, "房屋清单");
    // The parent is compared as text, folder, slash and file name, so a differently written path
    // to the same file would fail.
    EXPECT_EQ(Report->ParentReport(), templates + "/base.di3");
    // BaseHeading was only ever created in the base report, so finding it here shows that the
    // base's objects came in.
    ASSERT_NE(Report->FindObject("BaseHeading"), nullptr);
    EXPECT_TRUE(Form->Modified());
    Shot("designer_inherited");
}
