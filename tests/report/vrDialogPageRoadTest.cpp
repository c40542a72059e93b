// The dialog page road without a display: the engine shows the dialog page (answered through the
// responder, which closes it as the user's OK would), its events set the variables the page
// prints, the printed chart holds the rows the script added, and the preview comes through the
// responder.
#include "vrDialogPageRoad.h"
#include "vrEngineFixture.h"

#include "chart/Chart.h"
#include "gui/Interaction.h"
#include "report/vrPreview.h"

#include <gtest/gtest.h>

namespace {

class DialogPageRoad : public EngineTest {};

} // namespace

TEST_F(DialogPageRoad, TheDialogsEventsReachThePageAndTheScriptFillsTheChart) {
    MakeTable({{"A001", "G1", 100}, {"A002", "G1", 200.5}, {"A003", "G2", 50}});
    LoadLayout(LayoutText(BandXml("TvrReportTitle", "ReportTitle1", 0, 300, "[Shown] [Answer]")));
    AddDialogPageAndChart(*Report);

    TScriptedResponder user;
    TInteractionScope scope(user);
    String caption;
    bool clicked = false;
    user.Form([&](TCustomForm* f) {
        caption = f->Caption();
        auto* ok = OkButtonOf(f);
        if (ok) ok->Click();
        clicked = ok != nullptr;
        return f->ModalResult();
    });
    const bool prepared = Prepare();
    EXPECT_TRUE(clicked);
    ASSERT_TRUE(prepared) << Report->ErrorList()->Text();
    EXPECT_EQ(caption, "选择收费月份");
    EXPECT_EQ(Texts(0, "ReportTitle"), (std::vector<String>{"已显示 已确认"}));
    TvrChartView* chart = nullptr;
    for (TvrComponent* band : Pages()->GetPreparedPage(0)->Children())
        for (TvrComponent* o : band->Children())
            if (auto* c = dynamic_cast<TvrChartView*>(o)) chart = c;
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Chart()->SeriesCount(), 1);
    // The printed chart draws its series from the bindings the script filled.
    chart->FillSeries();
    TChartSeries* series = chart->Chart()->Series(0);
    ASSERT_EQ(series->Count(), 3);
    EXPECT_EQ(series->Title, "金额");

    int previews = 0;
    user.Form([&](TCustomForm* f) {
        previews += dynamic_cast<TvrPreviewForm*>(f) != nullptr;
        return mrCancel;
    });
    Report->ShowPreparedReport();
    EXPECT_EQ(previews, 1);
}

// Cancelling the dialog page ends the run: nothing is built.
TEST_F(DialogPageRoad, CancellingTheDialogEndsTheRun) {
    MakeTable({{"A001", "G1", 100}});
    LoadLayout(LayoutText(BandXml("TvrReportTitle", "ReportTitle1", 0, 300, "[Shown] [Answer]")));
    AddDialogPageAndChart(*Report);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([](TCustomForm*) { return mrCancel; });
    EXPECT_FALSE(Prepare());
    EXPECT_EQ(Pages()->GetPageCount(), 0);
}
