// Objects placed on a report page itself, outside its bands (the gap under a page header): a
// picture, a text of several rows and a line print on the prepared page as the design view shows
// them, in the session where they were placed and after the layout was saved and loaded again,
// and preparing leaves the page's objects where and in the order they stood.
#include "ReportTextTools.h"
#include "WhiteBitmap.h"

#include "gui/Picture.h"
#include "report/vrClass.h"
#include "report/vrClassLine.h"
#include "report/vrClassObjects.h"
#include "report/vrPreviewPages.h"

#include <gtest/gtest.h>

namespace {

// A4 with 10 mm margins: the printable area starts this many units from the paper's corner.
constexpr int PageObjectsMargin = 38;

// A page header and, under it on the page itself, a green picture, a text of four rows and a line;
// a summary band after them.
void MakePageObjectsLayout(TvrReport& report) {
    auto* page = new TvrReportPage(&report);
    page->SetName("Page1");
    page->SetDefaults();
    auto* header = new TvrPageHeader(page);
    header->SetName("PageHeader1");
    header->SetBounds(0, 20, 700, 40);
    auto* headerText = new TvrMemoView(header);
    headerText->SetName("Memo1");
    headerText->SetBounds(10, 5, 200, 20);
    headerText->SetText(u"费用项目设置");
    auto* picture = new TvrPictureView(page);
    picture->SetName("Picture1");
    picture->SetBounds(100, 80, 40, 40);
    TBitmap green(20, 20);
    green.Canvas()->Brush()->SetColor(clLime);
    green.Canvas()->FillRect(TRect{0, 0, 20, 20});
    picture->Picture()->SetGraphic(&green);
    auto* text = new TvrMemoView(page);
    text->SetName("Memo2");
    text->SetBounds(200, 80, 120, 64);
    text->SetText(u"第一行\r\n第二行\r\n第三行\r\n第四行");
    auto* line = new TvrLineView(page);
    line->SetName("Line1");
    line->SetBounds(400, 100, 150, 0);
    auto* summary = new TvrReportSummary(page);
    summary->SetName("ReportSummary1");
    summary->SetBounds(0, 200, 700, 20);
}

// The rows of the box in which some pixel of the first page is not white, run by run: the number
// of separate runs of inked rows (a text's rows of glyphs).
int InkedRowRuns(TWhiteBitmap& b, int left, int top, int right, int bottom) {
    int runs = 0;
    bool inRun = false;
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = left; x < right && !ink; ++x)
            ink = b.At(x, y) != clWhite;
        if (ink && !inRun) ++runs;
        inRun = ink;
    }
    return runs;
}

// The page objects as the first prepared page shows them.
struct TPageObjectsSeen {
    bool Picture = false; // the picture's green in its middle
    int TextRows = 0;     // runs of inked rows in the text's box
    bool Line = false;    // the line's black in its middle
};

TPageObjectsSeen PrintPageObjects(TvrReport& report) {
    report.PrintOptions()->ShowDialog = false;
    TPageObjectsSeen seen;
    if (!report.PrepareReport(true)) return seen;
    TWhiteBitmap b(800, 400);
    static_cast<TvrPreviewPages*>(report.PreparedPages())->PaintPage(0, b.Canvas(), 1, 1, 0, 0);
    const int m = PageObjectsMargin;
    seen.Picture = b.At(m + 120, m + 100) == clLime;
    seen.TextRows = InkedRowRuns(b, m + 200, m + 80, m + 320, m + 160);
    seen.Line = b.At(m + 475, m + 100) == clBlack;
    return seen;
}

// The page's objects by name with their parents, in order.
String PageObjectsTree(TvrReport& report) {
    String tree;
    for (TvrComponent* o : report.FindObject("Page1")->AllObjects())
        tree += o->Name() + "<" + (o->Parent() ? o->Parent()->Name() : String()) + " ";
    return tree;
}

} // namespace

TEST(PageObjects, PrintAsPlacedAndAfterTheLayoutIsSavedAndLoaded) {
    vrStartUp();
    TvrReport placed(nullptr);
    MakePageObjectsLayout(placed);
    const String layout = SaveReportText(placed);
    TvrReport reopened(nullptr);
    LoadReportText(reopened, layout);
    ASSERT_EQ(reopened.ErrorList()->Count(), 0) << reopened.ErrorList()->Text();
    struct {
        const char* Name;
        TvrReport& Report;
    } cases[] = {{"as placed", placed}, {"saved and reopened", reopened}};
    for (const auto& c : cases) {
        const String tree = PageObjectsTree(c.Report);
        EXPECT_EQ(tree, "PageHeader1<Page1 Memo1<PageHeader1 Picture1<Page1 Memo2<Page1 Line1<Page1 ReportSummary1<Page1 ") << c.Name;
        const TPageObjectsSeen seen = PrintPageObjects(c.Report);
        EXPECT_TRUE(seen.Picture) << c.Name;
        EXPECT_EQ(seen.TextRows, 4) << c.Name;
        EXPECT_TRUE(seen.Line) << c.Name;
        // Preparing put every object back where it stood, and the layout saves as it did.
        EXPECT_EQ(PageObjectsTree(c.Report), tree) << c.Name;
        const String again = SaveReportText(c.Report);
        EXPECT_EQ(again.substr(again.find("<TvrReportPage")), layout.substr(layout.find("<TvrReportPage"))) << c.Name;
    }
}
