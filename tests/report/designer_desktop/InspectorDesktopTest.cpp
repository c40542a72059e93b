// The object inspector on a real display beside a designer window stand-in over the workspace
// fixture's grouped layout: a new user selects a text, sets the units to centimetres, types 2,5
// for Left and sees the text move, picks vrDM and F_code, toggles WordWrap, opens the font's
// sub-rows and double-clicks OnBeforePrint. Pictures are kept in ScreenshotFolder().
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerRoad.h"
#include "InspectorClicks.h"

#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrPropEditors.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrrcDesign.h"
#include "rtl/Format.h"
#include "script/vs_iinterpreter.h"

namespace {

class TScreenDesigner : public TvrDesignerHost {
public:
    explicit TScreenDesigner(TvrReport* report) : TvrDesignerHost(nullptr, report, false) {}
    Extended Scale() const override { return 1; }
    void SetScale(Extended) override {}
    std::unique_ptr<TStringList> GetCode() override {
        auto lines = std::make_unique<TStringList>();
        lines->Assign(Report()->ReportScript()->Lines());
        return lines;
    }
    String InsertExpression(const String& e) override { return e; }
    void LockDesigner() override {}
    void ReloadPages(Integer) override {}
    void ReloadReport() override {}
    void UpdateDataTree() override {}
    void UpdatePage() override {}
    void ShowCode(const TStrings* lines, Integer line, Integer column, bool focus) override {
        TvrDesignerHost::ShowCode(lines, line, column, focus);
        CodeLine = line;
    }
    Integer CodeLine = 0;
};

} // namespace

TEST(InspectorOnScreen, ANewUserEditsATextThroughTheInspector) {
    TDesignerRoadForm road;
    vrrcDesignStartUp();
    RegisterScriptTemplates();
    vrRegisterCustomEditors();
    TComponent module(nullptr);
    auto* ds = new TvrUserDataSet(&module);
    ds->SetName("vrDM");
    road.Report->Datasets()->Add(ds);
    road.Report->ReportScript()->Lines().SetText("begin\r\n\r\nend.");

    TScreenDesigner designer(road.Report.get());
    auto* insp = new TvrObjectInspector(&designer);
    insp->SetBounds(1060, 30, 280, 640);
    insp->Show();
    ASSERT_TRUE(WaitFor([&] { return insp->Visible(); }));
    ASSERT_TRUE(AwaitWindow(insp, false)); // a tool window beside the page: it takes no activation
    TvrMemoView* memo = nullptr;
    for (TvrComponent* c : road.Page->AllObjects())
        if (!memo) memo = dynamic_cast<TvrMemoView*>(c);
    ASSERT_NE(memo, nullptr);
    insp->FillObjectList(road.Objects);
    road.Selected = {memo};
    insp->InspectList(&road.Selected);
    road.Ws->Repaint();
    insp->OnValueChanged = [&](TObject*) { road.Ws->Repaint(); };
    int shot = 0;
    auto picture = [&](const char* name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(
            SaveScreenAsPng(ScreenshotFolder() + "inspector-" + IntToStr(++shot) + "-" + name + ".png"));
    };
    picture("selected");

    designer.SetUnits(ruCM);
    insp->RefreshProperties();
    // The value of Left clicked: the inspector's window takes the keyboard, its box the focus.
    const TPoint left = InspectorRowPoint(insp, insp->RowOf("Left"), insp->NameColumnWidth() + 20, 5);
    RealClick(insp->PB, left.X, left.Y);
    ASSERT_EQ(insp->SelectedRow(), insp->RowOf("Left"));
    SelectWithKeys(insp->Edit1);
    RealType(insp->Edit1, "2,5");
    RealKey(insp->Edit1, VK_RETURN);
    EXPECT_NEAR(static_cast<double>(memo->Left()), 2.5 * 96 / 2.54, 1e-6);
    EXPECT_EQ(insp->RowValue(insp->RowOf("Left")), "2.50");
    picture("left-2.5cm");

    insp->SelectRow(insp->RowOf("DataSet"));
    RealClick(insp->ComboBtn, 5, 5);
    ASSERT_NE(insp->ListBox(), nullptr);
    picture("dataset-list");
    ClickListEntry(insp->ListBox(), "vrDM");
    EXPECT_EQ(memo->DataSet(), ds);
    const TPoint field = InspectorRowPoint(insp, insp->RowOf("DataField"), insp->NameColumnWidth() + 20, 5);
    RealClick(insp->PB, field.X, field.Y);
    ASSERT_EQ(insp->SelectedRow(), insp->RowOf("DataField"));
    SelectWithKeys(insp->Edit1);
    RealType(insp->Edit1, "F_code");
    RealKey(insp->Edit1, VK_RETURN);
    EXPECT_EQ(memo->Memo()->Text(), Utf8ToWide("[vrDM.\"F_code\"]\r\n"));
    picture("bound-field");

    const bool wrap = memo->WordWrap();
    const TPoint box = InspectorRowPoint(insp, insp->RowOf("WordWrap"), insp->NameColumnWidth() + 5, 3);
    RealClick(insp->PB, box.X, box.Y);
    EXPECT_NE(memo->WordWrap(), wrap);
    const Integer font = insp->RowOf("Font");
    const TPoint expand = InspectorRowPoint(insp, font, 5, 5);
    RealClick(insp->PB, expand.X, expand.Y);
    EXPECT_TRUE(insp->RowItem(font)->Expanded);
    picture("font-open");

    // The events tab, then a double click on OnBeforePrint's value: the first press selects the
    // row and puts the value box under the pointer, the second lands on the box.
    ClickInspectorTab(insp, 1);
    ASSERT_EQ(insp->TabIndex(), 1);
    const Integer event = insp->RowOf("OnBeforePrint");
    ASSERT_GE(event, 0);
    ASSERT_NE(insp->SelectedRow(), event);
    const TPoint value = InspectorRowPoint(insp, event, insp->NameColumnWidth() + 20, 5);
    RealDblClick(insp->PB, value.X, value.Y);
    EXPECT_EQ(memo->OnBeforePrint, memo->Name() + "OnBeforePrint");
    EXPECT_GT(designer.CodeLine, 0);
    picture("event-written");
}
