// The object inspector docked in the designer window on a real display (Xvfb with a window
// manager), over the houses data set vrDM: a new user clicks a text object on the page, sets the
// units to centimetres, types 2,5 for Left and sees the text move, picks vrDM and F_code, toggles
// WordWrap, opens the font's sub-rows and double-clicks OnBeforePrint, which writes the handler
// into the code page. The pictures are kept in ScreenshotFolder() to be looked at.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"
#include "InspectorClicks.h"

#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrPropEditors.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrUnicodeUtils.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class InspectorInTheDesigner : public DesignerTest {};

void InspectorShot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "inspector-designer-" + name + ".png")) << name;
}

} // namespace

TEST_F(InspectorInTheDesigner, ANewUserEditsATextThroughTheDockedInspector) {
    vrDesignerStartUp();
    RegisterScriptTemplates();
    Houses->Open();
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->SetBounds(20, 20, 1240, 780);
    form->Show();
    ASSERT_TRUE(WaitFor([&] { return form->Visible(); }));
    ASSERT_TRUE(AwaitWindow(form.get()));
    AwaitWindowsPlaced();
    form->NewReport();
    if (!Report->Datasets()->FindByDataSet(vrDM)) Report->Datasets()->Add(vrDM);
    form->UpdateDataTree();
    auto* master = dynamic_cast<TvrBand*>(Report->FindObject("MasterData1"));
    ASSERT_TRUE(master);
    auto* memo = new TvrMemoView(master);
    memo->CreateUniqueName();
    memo->SetBounds(20, master->Top() + 2, 120, 18.89765);
    form->RebuildObjectLists();

    // A click on the text selects it; the inspector shows it.
    TvrDesignerWorkspace* ws = form->Workspace;
    const auto px = [ws](Extended units) { return static_cast<int>(std::nearbyint(units * ws->Scale)); };
    const int x = px(memo->AbsLeft() + 6), y = px(memo->AbsTop() + 6);
    RealClick(ws, x, y);
    ASSERT_EQ(form->DesignerSelection.size(), 1u);
    ASSERT_EQ(form->DesignerSelection.front(), memo);
    TvrObjectInspector* insp = form->ObjectInspector;
    ASSERT_GE(insp->RowOf("Left"), 0);
    InspectorShot("1-selected");

    // Centimetres, then 2,5 typed for Left: the text moves to 25 mm.
    form->SetUnits(ruCM);
    insp->RefreshProperties();
    // Left's value clicked, what it holds selected with the keys.
    const TPoint left = InspectorRowPoint(insp, insp->RowOf("Left"), insp->NameColumnWidth() + 20, 5);
    RealClick(insp->PB, left.X, left.Y);
    ASSERT_EQ(insp->SelectedRow(), insp->RowOf("Left"));
    SelectWithKeys(insp->Edit1);
    RealType(insp->Edit1, "2,5");
    RealKey(insp->Edit1, VK_RETURN);
    EXPECT_NEAR(static_cast<double>(memo->Left()), 2.5 * 96 / 2.54, 1e-3);
    EXPECT_TRUE(form->Modified());
    InspectorShot("2-left-2.5cm");

    // vrDM from the drop-down, then F_code typed: the text reads the field.
    const TPoint dataSet = InspectorRowPoint(insp, insp->RowOf("DataSet"), insp->NameColumnWidth() + 20, 5);
    RealClick(insp->PB, dataSet.X, dataSet.Y);
    ASSERT_EQ(insp->SelectedRow(), insp->RowOf("DataSet"));
    RealClick(insp->ComboBtn, 5, 5);
    ASSERT_NE(insp->ListBox(), nullptr);
    InspectorShot("3-data-set-list");
    ClickListEntry(insp->ListBox(), "vrDM");
    EXPECT_EQ(memo->DataSet(), vrDM);
    const TPoint field = InspectorRowPoint(insp, insp->RowOf("DataField"), insp->NameColumnWidth() + 20, 5);
    RealClick(insp->PB, field.X, field.Y);
    ASSERT_EQ(insp->SelectedRow(), insp->RowOf("DataField"));
    SelectWithKeys(insp->Edit1);
    RealType(insp->Edit1, "F_code");
    RealKey(insp->Edit1, VK_RETURN);
    EXPECT_EQ(memo->Memo()->Text(), Utf8ToWide("[vrDM.\"F_code\"]\r\n"));
    InspectorShot("4-bound-to-F_code");

    // One click right of the splitter toggles WordWrap; a press on its box opens Font.
    const bool wrap = memo->WordWrap();
    const TPoint box = InspectorRowPoint(insp, insp->RowOf("WordWrap"), insp->NameColumnWidth() + 5, 3);
    RealClick(insp->PB, box.X, box.Y);
    EXPECT_NE(memo->WordWrap(), wrap);
    const Integer font = insp->RowOf("Font");
    const TPoint expand = InspectorRowPoint(insp, font, 5, 5);
    RealClick(insp->PB, expand.X, expand.Y);
    EXPECT_TRUE(insp->RowItem(font)->Expanded);
    InspectorShot("5-font-open");

    // A double click on the empty OnBeforePrint writes its handler into the code page: the first
    // press selects the row and puts the value box under the pointer, the second lands on the box.
    ClickInspectorTab(insp, 1);
    ASSERT_EQ(insp->TabIndex(), 1);
    const Integer event = insp->RowOf("OnBeforePrint");
    ASSERT_GE(event, 0);
    ASSERT_NE(insp->SelectedRow(), event);
    const TPoint value = InspectorRowPoint(insp, event, insp->NameColumnWidth() + 20, 5);
    RealDblClick(insp->PB, value.X, value.Y);
    const String handler = memo->Name() + "OnBeforePrint";
    EXPECT_EQ(memo->OnBeforePrint, handler);
    EXPECT_EQ(form->Page(), nullptr);
    EXPECT_NE(form->CodeMemo->Text().find("procedure " + handler), String::npos) << form->CodeMemo->Text();
    InspectorShot("6-handler-written");
    form->SetModified(false);
    form.reset();
}
