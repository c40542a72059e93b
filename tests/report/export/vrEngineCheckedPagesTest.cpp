// The checking build's hold on every page the engine finishes (TvrEngine::CheckPageRoom): a text
// placed off its page, past the right edge or below the room down the page, stops the program,
// naming the text, its band and where each lies. The normal build prints the page as placed. (Its
// place here: the files of this folder are compiled in the checking build too.)
#include "ExportFixture.h"

#include "report/vrClassBand.h"

#include <gtest/gtest.h>

TEST(EngineCheckedPages, ATextOffItsPageStopsTheCheckingBuild) {
    // The death tests start the program anew rather than fork it: it runs threads by now.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* Name;
        Extended Left, Top, Width, Height;
        const char* Told;
    } cases[] = {
        {"past the right edge", 650, 0, 100, 20,
         "page 1: the object RowsText of the band Rows lies off its page's room: 650.00..750.00 across, "
         "0.00..20.00 down; the room is 0..718.11 across, 0..1046.93 down"},
        {"below the page", 0, 10, 100, 1100,
         "page 1: the object RowsText of the band Rows lies off its page's room: 0.00..100.00 across, "
         "10.00..1110.00 down; the room is 0..718.11 across, 0..1046.93 down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TExportReport made;
        made.Report.EngineOptions()->NewSilentMode = simSilent;
        auto* page = new TvrReportPage(&made.Report);
        page->SetName("Page1");
        page->SetDefaults();
        page->SetPaperSize(9); // A4, 10 mm margins
        auto* rows = new TvrMasterData(page);
        rows->SetName("Rows");
        rows->SetBounds(0, 0, 718, 20);
        rows->SetRowCount(1);
        auto* text = new TvrMemoView(rows);
        text->SetName("RowsText");
        text->SetBounds(c.Left, c.Top, c.Width, c.Height);
        text->SetText(u"第[Line#]行");
#if defined(ORV_CHECKING)
        EXPECT_DEATH(made.Report.PrepareReport(true), c.Told);
#else
        EXPECT_TRUE(made.Report.PrepareReport(true)) << made.Report.ErrorList()->Text();
        EXPECT_EQ(made.Pages()->GetPageCount(), 1);
#endif
    }
}
