// A new user runs a report with a dialog page on a real display (Xvfb with a window manager): the
// dialog page comes up before the pages are built, the user presses its OK button, and the
// preview shows the title printed from the page's events and the chart the script filled from
// the rows. Screenshots of both windows are kept in ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../report/vrDialogPageRoad.h"
#include "../report/vrEngineFixture.h"

#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "report/vrPreview.h"

#include <gtest/gtest.h>

namespace {

class DialogPageWindow : public EngineTest {};

} // namespace

TEST_F(DialogPageWindow, ANewUserConfirmsTheDialogAndSeesTheChartInThePreview) {
    MakeTable({{"A001", "G1", 100}, {"A002", "G1", 200.5}, {"A003", "G2", 50}});
    LoadLayout(LayoutText(BandXml("TvrReportTitle", "ReportTitle1", 0, 300, "[Shown] [Answer]")));
    AddDialogPageAndChart(*Report);
    Report->PreviewOptions()->Maximized = false;

    TScriptedResponder user;
    TInteractionScope scope(user);
    bool shown = false;
    user.Form([&](TCustomForm* f) {
        shown = AwaitWindow(f);
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_dialog_page.png"));
        if (TButton* ok = OkButtonOf(f)) SimulateClick(ok, 10, 10);
        Await("the dialog to be confirmed", [f] { return f->ModalResult() != mrNone; });
        return mrNone;
    });
    ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Texts(0, "ReportTitle"), (std::vector<String>{"已显示 已确认"}));

    bool previewed = false;
    user.Form([&](TCustomForm* f) {
        previewed = AwaitWindow(f) && dynamic_cast<TvrPreviewForm*>(f);
        // The preview builds the report a moment after it opens.
        if (auto* preview = dynamic_cast<TvrPreviewForm*>(f))
            Await("the preview to build the report", [preview] {
                return !preview->Preview()->Running() && preview->Preview()->PageCount() > 0;
            });
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_dialog_page_preview.png"));
        return mrCancel;
    });
    Report->ShowPreparedReport();
    EXPECT_TRUE(previewed);
    // The windows are gone before the next test's window asks for the focus.
    Report.reset();
    Application()->ProcessMessages();
}
