// The designer window worked by hand on a new report: the object palette shows every button in
// its column with the hints of the string tables, the band menu and the object buttons insert,
// the arrow keys move and size what was clicked, the inspector's rows scroll, its events are
// described and a value typed into it is kept by save and close, the page settings, help and
// Ctrl+E commands, and the wizards' buttons on the extra tools' bar.
#include "../../TempDir.h"
#include "DesignerFormFixture.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrInsp.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassPage.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "report/vrXMLSerializer.h"
#include "rtl/ScopeGuards.h"

#include <cmath>

namespace {

// A wizard that asks for a button on the extra tools' bar; it counts its runs.
int ToolsWizardRuns = 0;
class TToolsBarWizard : public TvrCustomWizard {
    ORV_META(TToolsBarWizard, TvrCustomWizard)
    using TvrCustomWizard::TvrCustomWizard;
    String GetDescription() const override { return "列表向导"; }
    bool Execute() override {
        ++ToolsWizardRuns;
        return true;
    }
};

} // namespace

ORV_META_IMPL(TToolsBarWizard)
void TToolsBarWizard::DeclareMeta(meta::Class<TToolsBarWizard>&) {}

namespace {

class DesignerByHand : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        Form->SetBounds(0, 0, 1057, 610);
        Form->EditAfterInsert = false;
    }
    // A press and release of the left button on the page at a point of the object.
    void ClickOn(TvrComponent* o) {
        TvrDesignerWorkspace* ws = Form->Workspace;
        const int x = static_cast<int>(std::nearbyint((o->AbsLeft() + 5) * ws->Scale));
        const int y = static_cast<int>(std::nearbyint((o->AbsTop() + 5) * ws->Scale));
        SimulateMouseMove(ws, x, y);
        SimulateMouseDown(ws, mbLeft, x, y);
        SimulateMouseUp(ws, mbLeft, x, y);
    }
    TToolButton* PaletteButtonOf(const meta::TClassInfo& cls) const {
        for (TToolButton* b : Form->PaletteButtons) {
            TvrObjectItem* row = ReportObjectRegistry()->Items(b->Tag());
            if (row->ClassRef == &cls && row->CategoryName.empty()) return b;
        }
        return nullptr;
    }
    TvrObjectInspector* Inspector() const { return Form->ObjectInspector; }
    TempDir Dir;
};

} // namespace

// Before, the sixteen buttons lay in a row in the 27-pixel column: only the select tool showed.
TEST_F(DesignerByHand, EveryPaletteButtonShowsInItsColumnOnePerRow) {
    TToolBar* bar = Form->ObjectsTB1;
    int bottom = 0, shown = 0;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        TToolButton* b = bar->Buttons(i);
        if (!b->Visible()) continue;
        SCOPED_TRACE(b->Hint());
        ++shown;
        EXPECT_GE(b->Left(), 0);
        EXPECT_LE(b->Left() + b->Width(), bar->ClientWidth());
        EXPECT_GE(b->Top(), bottom);
        bottom = b->Top() + b->Height();
    }
    EXPECT_LE(bottom, bar->ClientHeight());
    // The six tools and band menu, the text, picture, subreport and system text, the categories.
    EXPECT_GE(shown, 12);
    EXPECT_EQ(Form->SelectToolB->Hint(), "选取工具");
    EXPECT_EQ(Form->ObjectBandB->Hint(), "插入Band");
}

// The hints of the object buttons are the display names of the string tables, not "TvrMemoView: ".
TEST_F(DesignerByHand, ObjectButtonsAndCategoryItemsCarryTheirDisplayNames) {
    ASSERT_NE(PaletteButtonOf(TvrMemoView::StaticClassInfo()), nullptr);
    EXPECT_EQ(PaletteButtonOf(TvrMemoView::StaticClassInfo())->Hint(), "文本对象");
    EXPECT_EQ(PaletteButtonOf(TvrSysMemoView::StaticClassInfo())->Hint(), "系统文本");
    for (TToolButton* b : Form->PaletteButtons) {
        EXPECT_FALSE(b->Hint().empty()) << b->Tag();
        EXPECT_EQ(b->Hint().find(": "), String::npos) << b->Hint();
    }
    // The drawing category's menu: the line without a hint of its own shows its class's display
    // name, not the class name.
    TToolButton* draw = nullptr;
    for (TToolButton* b : Form->PaletteButtons)
        if (ReportObjectRegistry()->Items(b->Tag())->CategoryName == "Draw" &&
            !ReportObjectRegistry()->Items(b->Tag())->ClassRef)
            draw = b;
    ASSERT_NE(draw, nullptr);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.MenuItem("");
    SimulateClick(draw, 5, 5);
    ASSERT_EQ(user.Requests().size(), 1u);
    const std::vector<String>& items = user.Requests()[0].Items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], GetResources().GetString("obLine"));
    EXPECT_NE(items[0], "obLine");
    for (const String& item : items)
        EXPECT_NE(item.rfind("Tvr", 0), 0u) << item;
}

// A click on the text button arms it in place of the select tool; the band button's menu inserts
// the band chosen, and a dismissed menu leaves the select tool down.
TEST_F(DesignerByHand, TheTextButtonArmsAndTheBandMenuInserts) {
    TToolButton* text = PaletteButtonOf(TvrMemoView::StaticClassInfo());
    ASSERT_NE(text, nullptr);
    SimulateClick(text, 5, 5);
    EXPECT_TRUE(text->Down());
    EXPECT_FALSE(Form->SelectToolB->Down());
    EXPECT_EQ(Form->Workspace->Insertion.ObjectClass, &TvrMemoView::StaticClassInfo());

    TScriptedResponder user;
    TInteractionScope scope(user);
    user.MenuItem("页首");
    SimulateClick(Form->ObjectBandB, 5, 5);
    TvrComponent* header = nullptr;
    for (TvrComponent* c : Report->GetPage(1)->Children())
        if (dynamic_cast<TvrPageHeader*>(c)) header = c;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(Form->DesignerSelection, TvrObjectList{header});
    EXPECT_TRUE(Form->SelectToolB->Down());
    EXPECT_FALSE(text->Down());
    EXPECT_EQ(Form->Workspace->Insertion.ObjectClass, nullptr);
    user.MenuItem("");
    SimulateClick(Form->ObjectBandB, 5, 5);
    EXPECT_TRUE(Form->SelectToolB->Down());
    EXPECT_FALSE(Form->ObjectBandB->Down());
}

// After a click on an object the keys reach the workspace: Ctrl moves by one unit, Ctrl+Shift by
// a grid step, Shift widens by a grid step; the page does not scroll.
TEST_F(DesignerByHand, ArrowKeysMoveAndSizeTheClickedObject) {
    TvrMemoView* memo = Add(Band("MasterData1"), 40, 2, 80, 18);
    Form->RebuildObjectLists();
    ClickOn(memo);
    ASSERT_EQ(Form->DesignerSelection, TvrObjectList{memo});
    TWinControl* keys = Form->ScrollBox;
    const Extended left = memo->Left(), width = memo->Width(), grid = Form->Workspace->GridX;
    Form->SetModified(false);
    SimulateKey(keys, VK_RIGHT, TShiftState{ssCtrl});
    EXPECT_NEAR(memo->Left(), left + 1, 1e-9);
    SimulateKey(keys, VK_RIGHT, TShiftState{ssCtrl, ssShift});
    EXPECT_NEAR(memo->Left(), left + 1 + grid, 1e-9);
    SimulateKey(keys, VK_RIGHT, TShiftState{ssShift});
    EXPECT_NEAR(memo->Width(), width + grid, 1e-9);
    SimulateKey(keys, VK_LEFT, TShiftState{ssCtrl});
    EXPECT_NEAR(memo->Left(), left + grid, 1e-9);
    EXPECT_EQ(Form->ScrollBox->HorzScrollBar()->Position(), 0);
    EXPECT_TRUE(Form->Modified());
}

// Before, the rows lay in a box without a scroll bar: the last ones could not be reached.
TEST_F(DesignerByHand, InspectorRowsBelowItsFirstScreenScrollIntoView) {
    TvrMemoView* memo = Add(Band("MasterData1"), 40, 2, 80, 18);
    Select({memo});
    TvrObjectInspector* insp = Inspector();
    const int visible = insp->Box->ClientRect().Height();
    ASSERT_GT(insp->RowCount() * insp->RowHeight(), visible);
    insp->SelectRow(0);
    for (int i = 1; i < insp->RowCount(); ++i)
        SimulateKey(insp->Edit1, VK_DOWN);
    ASSERT_EQ(insp->SelectedRow(), insp->RowCount() - 1);
    const int position = insp->Box->VertScrollBar()->Position();
    EXPECT_GT(position, 0);
    EXPECT_GE(insp->Edit1->Top() - position, 0);
    EXPECT_LE(insp->Edit1->Top() + insp->Edit1->Height() - position, visible);
    // The rows leave the scroll bar its room: the value buttons stay visible.
    EXPECT_LT(insp->PB->Width(), insp->Box->ClientRect().Width());
}

// A value typed into the inspector and not confirmed goes into the file saved by Ctrl+S.
TEST_F(DesignerByHand, CtrlSWritesTheValueStillBeingTyped) {
    TvrMemoView* memo = Add(Band("MasterData1"), 40, 2, 80, 18);
    Select({memo});
    Report->LayoutFileName = Dir.File("typed.di3");
    Form->SetModified(true);
    TvrObjectInspector* insp = Inspector();
    insp->SelectRow(insp->RowOf("Left"));
    insp->Edit1->SelectAll();
    SimulateTyping(insp->Edit1, "3");
    SimulateKey(insp->Edit1, 'S', TShiftState{ssCtrl});
    EXPECT_FALSE(Form->Modified());
    EXPECT_NEAR(memo->Left(), 3 * 37.7953, 1e-3);
    TvrReport saved(nullptr);
    ASSERT_TRUE(saved.LoadFromFile(Report->LayoutFileName));
    auto* read = dynamic_cast<TvrMemoView*>(saved.FindObject(memo->Name()));
    ASSERT_NE(read, nullptr);
    EXPECT_NEAR(read->Left(), 3 * 37.7953, 1e-3);
}

// Closing with a typed value asks to save the change, as any other change.
TEST_F(DesignerByHand, ClosingWritesTheValueStillBeingTyped) {
    TvrMemoView* memo = Add(Band("MasterData1"), 40, 2, 80, 18);
    Select({memo});
    Form->SetModified(false);
    TvrObjectInspector* insp = Inspector();
    insp->SelectRow(insp->RowOf("Width"));
    insp->Edit1->SelectAll();
    SimulateTyping(insp->Edit1, "4");
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Answer(mrNo);
    SimulateKey(insp->Edit1, 'X', TShiftState{ssAlt});
    EXPECT_FALSE(Form->Visible());
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_EQ(user.Requests()[0].Kind, TInteractionKind::MessageBox);
    EXPECT_NEAR(memo->Width(), 4 * 37.7953, 1e-3);
}

// The page settings command opens the page options dialog on a report page; OK marks the change.
TEST_F(DesignerByHand, PageSettingsOpenTheDialogOnAReportPage) {
    Form->UpdatePalette();
    Form->RefreshControlStates();
    ASSERT_TRUE(Form->PageSettingsCmd->Enabled());
    Form->SetModified(false);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([](TCustomForm* f) { return dynamic_cast<TvrPageEditorForm*>(f) ? int(mrOk) : int(mrCancel); });
    Form->PageSettingsCmd->Execute();
    EXPECT_EQ(user.Pending(), 0);
    EXPECT_TRUE(Form->Modified());
    // Not on the code page, nor with the restriction.
    Form->ReloadPages(-1);
    EXPECT_FALSE(Form->PageSettingsCmd->Enabled());
    Form->ReloadPages(1);
    EXPECT_TRUE(Form->PageSettingsCmd->Enabled());
    TvrDesigner component(nullptr);
    component.Restrictions.Include(drDontChangePageOptions);
    Form->RefreshControlStates();
    EXPECT_FALSE(Form->PageSettingsCmd->Enabled());
}

// F1 opens the help on the designer; on the code page on the code editor.
TEST_F(DesignerByHand, F1OpensTheHelp) {
    std::vector<String> topics;
    const TvrHelpViewer before =
        SetHelpViewer([&topics](const String&, const String& topic) { topics.push_back(topic); });
    ASSERT_TRUE(Form->HelpContentsCmd->Enabled());
    SimulateKey(Form->ScrollBox, VK_F1);
    SetHelpViewer(before);
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0], TvrResources::HelpTopic("TvrDesignerForm"));
}

// Ctrl+E shows the code page, unless the code page is refused: then the page stays.
TEST_F(DesignerByHand, CtrlEFollowsTheCodePageRestriction) {
    TvrPage* page = Form->Page();
    ASSERT_NE(page, nullptr);
    {
        TvrDesigner component(nullptr);
        component.Restrictions.Include(drDontEditReportScript);
        SimulateKey(Form->ScrollBox, 'E', TShiftState{ssCtrl});
        EXPECT_EQ(Form->Page(), page);
        EXPECT_EQ(Form->PageTabs->TabIndex(), 2);
    }
    SimulateKey(Form->ScrollBox, 'E', TShiftState{ssCtrl});
    EXPECT_EQ(Form->Page(), nullptr);
    EXPECT_EQ(Form->PageTabs->TabIndex(), 0);
}

// Ctrl+F opens the find dialog once.
TEST_F(DesignerByHand, CtrlFOpensTheFindDialogOnce) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    int opened = 0;
    for (int i = 0; i < 2; ++i)
        user.Form([&opened](TCustomForm*) {
            ++opened;
            return int(mrCancel);
        });
    SimulateKey(Form->ScrollBox, 'F', TShiftState{ssCtrl});
    EXPECT_EQ(opened, 1);
}

// A wizard that asks for a tool bar button gets one on the extra tools' bar; a click runs it and
// marks the report changed.
TEST_F(DesignerByHand, AToolsWizardGetsItsButtonOnTheExtraToolsBar) {
    delete Form;
    Form = nullptr;
    WizardRegistry()->Register(&TToolsBarWizard::StaticClassInfo(), -1);
    WizardRegistry()->Items(WizardRegistry()->Count() - 1)->IsToolsWizard = true;
    const TScopeExit unregister([] { WizardRegistry()->Unregister(&TToolsBarWizard::StaticClassInfo()); });
    ToolsWizardRuns = 0;
    Open();
    ASSERT_EQ(Form->ExtraToolsTB->ButtonCount(), 1);
    TToolButton* button = Form->ExtraToolsTB->Buttons(0);
    EXPECT_EQ(button->Hint(), "列表向导");
    Form->SetModified(false);
    SimulateClick(button, 5, 5);
    EXPECT_EQ(ToolsWizardRuns, 1);
    EXPECT_TRUE(Form->Modified());
}

// The events tab describes each event below the rows, not with its bare key.
TEST_F(DesignerByHand, EventRowsShowTheirHintsNotTheirKeys) {
    TvrMemoView* memo = Add(Band("MasterData1"), 40, 2, 80, 18);
    Select({memo});
    TvrObjectInspector* insp = Inspector();
    insp->SetTabIndex(1);
    for (const char* event : {"OnBeforePrint", "OnAfterPrint", "OnAfterData", "OnPreviewClick"}) {
        SCOPED_TRACE(event);
        insp->SelectRow(insp->RowOf(event));
        ASSERT_EQ(insp->PropL->Caption(), event);
        EXPECT_FALSE(insp->DescrL->Caption().empty());
        EXPECT_EQ(insp->DescrL->Caption().find("prop"), String::npos) << insp->DescrL->Caption();
    }
    insp->SelectRow(insp->RowOf("OnBeforePrint"));
    EXPECT_EQ(insp->DescrL->Caption(), "Before an object or band is printed.");
}
