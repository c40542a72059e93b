// The chart editor on a real display (Xvfb with a window manager, started by the test), walked as a
// new user would in the designer window over the houses data set vrDM: a chart object inserted
// from the palette and double-clicked, a bar series with the house codes as labels and the building
// areas as values, the top 10 with the rest as "Other", a pie series of fixed values, the 3D view
// turned off from the object's context menu; the preview shows both series. The pictures are kept
// in ScreenshotFolder() to be looked at.
#include "../../app/desktop/MenuEntry.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"
#include "ChartGalleryStep.h"

#include "chart/Chart.h"
#include "chart/ChartGallery.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrChartEditor.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/vrChart.h"
#include "report/vrClassBand.h"
#include "report/vrDsgnIntf.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class ChartEditorOnScreen : public DesignerTest {};

void ChartShot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
}

} // namespace

TEST_F(ChartEditorOnScreen, ANewUserBindsABarAddsAPieAndTurnsThe3DViewOff) {
    vrDesignerStartUp();
    vrRegisterChartClasses();
    // A new report's script is the language's empty program.
    RegisterScriptTemplates();
    Houses->Open();
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->SetBounds(20, 20, 1200, 760);
    form->Show();
    ASSERT_TRUE(AwaitWindow(form.get()));
    form->NewReport();
    if (!Report->Datasets()->FindByDataSet(vrDM)) Report->Datasets()->Add(vrDM);
    auto* title = dynamic_cast<TvrBand*>(Report->FindObject("ReportTitle1"));
    ASSERT_TRUE(title);
    TvrDesignerWorkspace* ws = form->Workspace;
    const auto px = [ws](Extended units) { return static_cast<int>(std::nearbyint(units * ws->Scale)); };
    const auto clickAt = [ws](int x, int y) { RealClick(ws, x, y); };

    // The chart object from the palette, into the report title, then made large.
    int chartRow = -1;
    for (int i = 0; i < ReportObjectRegistry()->Count() && chartRow < 0; ++i)
        if (ReportObjectRegistry()->Items(i)->ClassRef == &TvrChartView::StaticClassInfo()) chartRow = i;
    ASSERT_GE(chartRow, 0);
    // A new user's designer opens the editor of an inserted object at once ("EditAfterInsert"):
    // the user closes it to size the chart first.
    bool openedOnInsert = false;
    if (form->EditAfterInsert)
        user.Form([&](TCustomForm* f) {
            openedOnInsert = dynamic_cast<TvrChartEditorForm*>(f) != nullptr;
            EXPECT_TRUE(WaitFor([&] { return f->Visible(); }));
            ChartShot("chart_road_opened_on_insert");
            return mrCancel;
        });
    TToolButton* chartButton = nullptr;
    for (TToolButton* b : form->PaletteButtons)
        if (b->Tag() == chartRow) chartButton = b;
    ASSERT_NE(chartButton, nullptr);
    RealClick(chartButton);
    clickAt(px(40), px(title->Top() + 4));
    EXPECT_EQ(openedOnInsert, form->EditAfterInsert);
    ASSERT_EQ(form->DesignerSelection.size(), 1u);
    auto* chart = dynamic_cast<TvrChartView*>(form->DesignerSelection.front());
    ASSERT_TRUE(chart);
    title->SetHeight(330);
    chart->SetBounds(10, 10, 680, 300);
    form->Page()->AlignChildren();
    form->SetModified(true);
    ws->Invalidate();
    ChartShot("chart_road_inserted");

    // The double-click opens the chart editor.
    user.Form([&](TCustomForm* f) {
        auto& e = *static_cast<TvrChartEditorForm*>(f);
        EXPECT_TRUE(WaitFor([&] { return e.Visible(); }));
        ChartShot("chart_road_editor");
        user.Form(ChooseFromGallery(ckBar, "chart_road_gallery"));
        RealClick(e.AddB);
        ChooseEntry(e.DatasetsCB, String("vrDM"));
        TypeOver(e.Values1CB, "vrDM.\"F_code\"");
        TypeOver(e.Values2CB, "vrDM.\"F_buildArea\"");
        TypeOver(e.TopNE, "10");
        TypeOver(e.TopNCaptionE, "Other");
        ChartShot("chart_road_bar");
        user.Form(ChooseFromGallery(ckPie));
        RealClick(e.AddB);
        RealClick(e.FixedDataRB, 6, e.FixedDataRB->Height() / 2);
        EXPECT_TRUE(e.FixedDataRB->Checked());
        TypeOver(e.Values1CB, "已入住;未销售");
        TypeOver(e.Values2CB, "24;12");
        ChartShot("chart_road_pie");
        RealClick(e.OkB);
        return mrNone;
    });
    const int cx = px(chart->AbsLeft() + 100), cy = px(chart->AbsTop() + 100);
    clickAt(cx, cy);
    ASSERT_EQ(form->DesignerSelection, TvrObjectList{chart});
    RealDblClick(ws, cx, cy);
    ASSERT_EQ(chart->Chart()->SeriesCount(), 2);
    EXPECT_TRUE(chart->Chart()->View3D);
    EXPECT_TRUE(form->Modified());

    // The context menu's "3D 查看", checked, is unchecked.
    user.MenuItem("3D 查看");
    RealClick(ws, cx, cy, mbRight);
    EXPECT_FALSE(chart->Chart()->View3D);
    bool checked3D = false;
    int menus = 0;
    for (const TInteractionRequest& r : user.Requests())
        if (r.Kind == TInteractionKind::PopupMenu) {
            ++menus;
            for (const String& item : r.Items)
                checked3D = checked3D || item == "3D 查看";
        }
    EXPECT_TRUE(checked3D);
    // One right click, one menu.
    EXPECT_EQ(menus, 1);
    ChartShot("chart_road_designer");

    // The preview from the designer window.
    TvrChartView* printed = nullptr;
    user.Form([&](TCustomForm* f) {
        auto* w = static_cast<TvrPreviewForm*>(f);
        Await("the preview's first page",
              [&] { return w->Visible() && !w->Preview()->Running() && w->Preview()->PageCount() >= 1; });
        ChartShot("chart_road_preview");
        auto* pages = static_cast<TvrPreviewPages*>(Report->PreparedPages());
        if (pages && pages->GetPageCount() >= 1)
            for (TvrComponent* band : pages->GetPreparedPage(0)->Children())
                for (TvrComponent* o : band->Children())
                    if (auto* c = dynamic_cast<TvrChartView*>(o)) printed = c;
        if (printed) {
            printed->FillSeries();
            const TChartSeries* bars = printed->Chart()->Series(0);
            const TChartSeries* pie = printed->Chart()->Series(1);
            EXPECT_TRUE(bars && pie);
            EXPECT_FALSE(printed->Chart()->View3D);
            // The nine largest areas and the rest as "Other"; the pie's two fixed values.
            if (bars && pie && bars->Count() == 10 && pie->Count() == 2) {
                EXPECT_EQ(bars->Points().back().Label, "Other");
                EXPECT_DOUBLE_EQ(bars->Points().front().Y, 126.0);
                EXPECT_EQ(pie->Points()[0].Label, "已入住");
                EXPECT_EQ(pie->Points()[1].Y, 12);
            } else {
                ADD_FAILURE() << "bars " << (bars ? bars->Count() : -1) << ", pie " << (pie ? pie->Count() : -1);
            }
        }
        return mrCancel;
    });
    ChooseActionEntry(form.get(), form->PreviewCmd);
    EXPECT_NE(printed, nullptr);
    EXPECT_EQ(user.Pending(), 0);
    form->SetModified(false);
}
