// The chart editor on a real display, walked as a new user would on a chart object of the houses
// report: a bar series over vrDM with the house codes as labels and the building areas as values,
// the top 10 with the rest as "Other", then a pie series of fixed values; the object's menu turns
// the 3D view off and the preview shows both series. The pictures are kept in ScreenshotFolder().
#include "../../app/desktop/XServer.h"
#include "../designer/EditDialogsFixture.h"

#include "chart/Chart.h"
#include "chart/ChartGallery.h"
#include "gui/Buttons.h"
#include "gui/InputSimulation.h"
#include "gui/Menus.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrChartEditor.h"
#include "report/vrChart.h"
#include "report/vrClassBand.h"
#include "report/vrPreviewPages.h"

#include <gtest/gtest.h>

namespace {

class ChartEditorOnScreen : public EditDialogsTest {};

void ChartShot(const String& name) {
    Settle(300);
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
}

void TypeInto(TComboBox* box, const String& text) {
    box->SetText(String());
    SimulateTyping(box, text);
}

} // namespace

TEST_F(ChartEditorOnScreen, ANewUserBindsABarAddsAPieAndTurnsThe3DViewOff) {
    if (!XServerRunning()) GTEST_SKIP() << XServerProblem();
    vrRegisterChartEditor();
    auto* title = new TvrReportTitle(Page);
    title->SetName("ReportTitle1");
    title->SetBounds(0, 20, 718, 320);
    Band->SetBounds(0, 360, 718, 20);
    auto* chart = new TvrChartView(title);
    chart->SetName("Chart1");
    chart->SetBounds(10, 10, 680, 300);
    Designer->DesignerObjects = Page->AllObjects();
    Designer->DesignerSelection = {chart};

    // The double-click: the registered editor of the chart object.
    std::unique_ptr<TObject> made = ComponentEditorRegistry()->MakeComponentEditor(chart, Designer.get(), nullptr);
    auto* editor = dynamic_cast<TvrChartEditor*>(made.get());
    ASSERT_NE(editor, nullptr);
    User.Form([&](TCustomForm* form) {
        auto& f = *static_cast<TvrChartEditorForm*>(form);
        EXPECT_TRUE(WaitFor([&] { return f.Visible(); }));
        ChartShot("chart_editor_opened");
        User.Form([](TCustomForm* g) {
            auto* gallery = static_cast<TChartGalleryForm*>(g);
            EXPECT_TRUE(WaitFor([&] { return gallery->Visible(); }));
            gallery->KindsLB->SetItemIndex(ckBar);
            ChartShot("chart_editor_gallery");
            return mrOk;
        });
        f.AddB->Click();
        f.DatasetsCB->ChooseListEntry(f.DatasetsCB->Items()->IndexOf("vrDM"));
        TypeInto(f.Values1CB, "vrDM.\"F_code\"");
        TypeInto(f.Values2CB, "vrDM.\"F_buildArea\"");
        f.TopNE->SetText("10");
        f.TopNCaptionE->SetText("Other");
        ChartShot("chart_editor_bar");
        User.Form([](TCustomForm* g) {
            static_cast<TChartGalleryForm*>(g)->KindsLB->SetItemIndex(ckPie);
            return mrOk;
        });
        f.AddB->Click();
        f.FixedDataRB->SetChecked(true);
        TypeInto(f.Values1CB, "已入住;未销售");
        TypeInto(f.Values2CB, "24;12");
        ChartShot("chart_editor_pie");
        f.OkB->Click();
        return mrNone;
    });
    ASSERT_TRUE(editor->Edit());
    ASSERT_EQ(chart->Chart()->SeriesCount(), 2);
    EXPECT_TRUE(chart->Chart()->View3D);

    // The context menu's "3D 查看", unchecked.
    TPopupMenu menu(nullptr);
    TvrChartEditor menuEditor(chart, Designer.get(), &menu);
    menuEditor.GetMenuItems();
    ASSERT_GE(menu.Items()->Count(), 2);
    EXPECT_TRUE(menu.Items()->Items(0)->Checked());
    EXPECT_TRUE(menuEditor.Execute(menu.Items()->Items(0)->Tag(), false));
    EXPECT_FALSE(chart->Chart()->View3D);

    ASSERT_TRUE(Report->PrepareReport()) << Report->ErrorList()->Text();
    auto* pages = static_cast<TvrPreviewPages*>(Report->PreparedPages());
    ASSERT_GE(pages->GetPageCount(), 1);
    TvrChartView* printed = nullptr;
    for (TvrComponent* band : pages->GetPreparedPage(0)->Children())
        for (TvrComponent* o : band->Children())
            if (auto* c = dynamic_cast<TvrChartView*>(o)) printed = c;
    ASSERT_NE(printed, nullptr);
    printed->FillSeries();
    const TChartSeries* bars = printed->Chart()->Series(0);
    const TChartSeries* pie = printed->Chart()->Series(1);
    ASSERT_TRUE(bars && pie);
    // The nine largest areas and the rest as "Other"; the pie's two fixed values.
    ASSERT_EQ(bars->Count(), 10);
    EXPECT_EQ(bars->Points().back().Label, "Other");
    EXPECT_DOUBLE_EQ(bars->Points().front().Y, 126.0);
    ASSERT_EQ(pie->Count(), 2);
    EXPECT_EQ(pie->Points()[0].Label, "已入住");
    EXPECT_EQ(pie->Points()[1].Y, 12);

    Report->PreviewOptions()->Modal = true;
    User.Form([&](TCustomForm* f) {
        EXPECT_TRUE(WaitFor([f] { return f->Visible(); }));
        Settle(1000);
        ChartShot("chart_editor_preview");
        return mrCancel;
    });
    Report->ShowPreparedReport();
    EXPECT_EQ(User.Pending(), 0);
}
