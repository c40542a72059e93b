// The designer window's Variables and Styles commands: OK marks the report modified and brings
// the data tree, the style list and the text objects up to date; Cancel changes nothing.
#include "../../TempDir.h"
#include "DesignerFormFixture.h"

#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrEditStyles.h"
#include "report/designer/vrEditVariables.h"
#include "report/vrClassOptions.h"
#include "report/vrVariables.h"
#include "rtl/Registry.h"

namespace {
// GetNext walks through nested nodes as well as top-level ones, so a category and a variable below
// it are both found. The text must match exactly.
bool DataTreeHolds(TTreeView* tree, const String& text) {
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (n->Text() == text) return true;
    return false;
}
} // namespace

class ReportEditorsCommandsTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        // Redirected before the base SetUp so that registry access during it already goes to the
        // temporary file. The ini file name has to wait until afterwards, because the report is
        // made there.
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        DesignerFormFixture::SetUp();
        Report->IniFile = Dir.File("designer.ini");
    }
    void TearDown() override {
        // The fixture is torn down while the registry is still redirected, so nothing it stores on
        // the way out reaches the real one.
        DesignerFormFixture::TearDown();
        TRegistry::SetStorageFile("");
    }
    TempDir Dir;
    TScriptedResponder User;
    // Holds a reference to User and so must be declared after it; members are destroyed in reverse
    // order.
    TInteractionScope Scope{User};
};

TEST_F(ReportEditorsCommandsTest, VariablesOkMarksTheReportModifiedAndRefreshesTheDataTree) {
    ASSERT_TRUE(Form->VariablesCmd->Enabled());
    User.Form([](TCustomForm*) { return int(mrCancel); });
    Form->VariablesCmd->Execute();
    EXPECT_FALSE(Form->Modified());
    User.Form([](TCustomForm* f) {
        auto& form = *static_cast<TvrVarEditorForm*>(f);
        form.NewCategoryB->Click();
        form.NewVarB->Click();
        form.OkB->Click();
        // The OK click has already decided the dialog's result, so the script returns mrNone and
        // adds none of its own.
        return int(mrNone);
    });
    Form->VariablesCmd->Execute();
    EXPECT_TRUE(Form->Modified());
    // The new category stands at index 0 of the same list, which puts its variable at 1.
    EXPECT_EQ(1, Report->Variables()->IndexOf("New Variable1"));
    EXPECT_TRUE(DataTreeHolds(Form->DataTreeForm->VariablesTree, "New Category1"));
    EXPECT_TRUE(DataTreeHolds(Form->DataTreeForm->VariablesTree, "New Variable1"));
}

TEST_F(ReportEditorsCommandsTest, StylesOkRestylesTheTextObjectsAndRefillsTheStyleList) {
    ASSERT_TRUE(Form->ReportStylesCmd->Enabled());
    auto* memo = Add(Band("ReportTitle1"), 0, 0, 100, 20, u"Title");
    // The memo names a style that does not exist yet. The later OK can restyle it because the link
    // is by name.
    memo->SetStyle("Head");
    User.Form([](TCustomForm* f) {
        auto& form = *static_cast<TvrStyleEditorForm*>(f);
        form.AddB->Click();
        form.StylesTV->SetEditorText("Head");
        // The argument false means the edit is not cancelled, so the typed name is kept.
        form.StylesTV->EditingNode()->EndEdit(false);
        form.Styles()->Items(0)->Color = clAqua;
        form.Styles()->Items(0)->Font()->SetColor(clBlue);
        // The same edits as in the second run, but cancelled: the report's style count must still
        // be 0, so the dialog may not write to the report before OK.
        return int(mrCancel);
    });
    Form->ReportStylesCmd->Execute();
    EXPECT_FALSE(Form->Modified());
    EXPECT_EQ(0, Report->Styles()->Count());
    User.Form([](TCustomForm* f) {
        auto& form = *static_cast<TvrStyleEditorForm*>(f);
        form.AddB->Click();
        form.StylesTV->SetEditorText("Head");
        form.StylesTV->EditingNode()->EndEdit(false);
        form.Styles()->Items(0)->Color = clAqua;
        form.Styles()->Items(0)->Font()->SetColor(clBlue);
        form.OkB->Click();
        return int(mrNone);
    });
    Form->ReportStylesCmd->Execute();
    EXPECT_TRUE(Form->Modified());
    EXPECT_EQ(clAqua, memo->Color());
    EXPECT_EQ(clBlue, memo->Font()->Color());
    EXPECT_EQ("Head", memo->Style());
    // One entry stands ahead of the styles, so a single style makes two items and Head is at index
    // 1.
    EXPECT_EQ(2, Form->StyleCB->Items()->Count());
    EXPECT_EQ("Head", Form->StyleCB->Items()->Strings(1));
}

TEST_F(ReportEditorsCommandsTest, RestrictionsDisableTheCommands) {
    // The fixture's window was opened without restrictions. It is replaced by one opened while the
    // component below, which carries them, exists.
    delete Form;
    Form = nullptr;
    TvrDesigner component(nullptr);
    component.Restrictions = TvrDesignerRestrictions{drDontEditVariables, drDontChangeReportOptions};
    Open();
    EXPECT_FALSE(Form->VariablesCmd->Enabled());
    EXPECT_FALSE(Form->ReportStylesCmd->Enabled());
    // Freed here so that the window does not outlive the local component, and cleared so that no
    // dangling pointer is left for TearDown.
    delete Form;
    Form = nullptr;
}
