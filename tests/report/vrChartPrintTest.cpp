// The chart object as the preview shows it and as it prints: a chart 17 cm wide printed to the PDF
// printer and read back with pdftoppm at 96 dots per inch writes its axis labels and legend as
// tall as the preview draws them at 100 %, and a narrow chart writes its labels whole, never cut
// to dots.
#include "GreyPicture.h"
#include "ReviewPicture.h"
#include "TempDir.h"
#include "WhiteBitmap.h"

#include "chart/Chart.h"
#include "gui/Printers.h"
#include "report/vrClass.h"
#include "report/vrClassObjects.h"
#include "report/vrPreviewPages.h"
#include "report/vrPreviewPagesPrint.h"
#include "report/vrPrinter.h"
#include "rtl/SysUtils.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

namespace {

constexpr Extended UnitsPerCm = 37.7953;

// The texts of a band of rows: the height of the first run of rows, from the top of the area, in
// which some pixel is dark (the glyphs of one line of labels); 0 when the area holds no ink.
int FirstInkRunHeight(const TGrey& grey, int left, int top, int right, int bottom) {
    int start = -1;
    for (int y = top; y < bottom && y < static_cast<int>(grey.size()); ++y) {
        bool ink = false;
        for (int x = left; x < right && x < static_cast<int>(grey[static_cast<size_t>(y)].size()); ++x)
            ink = ink || grey[static_cast<size_t>(y)][static_cast<size_t>(x)] < 110;
        if (ink && start < 0) start = y;
        if (!ink && start >= 0) return y - start;
    }
    return start < 0 ? 0 : bottom - start;
}

// Where the chart's bars are: the box of its pure red pixels.
struct TBox {
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
};

TBox RedBox(TBitmap& bitmap) {
    TBox b;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Byte* line = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const int blue = line[x * 3], green = line[x * 3 + 1], red = line[x * 3 + 2];
            if (red < 200 || green > 60 || blue > 60) continue;
            if (b.Left < 0 || x < b.Left) b.Left = x;
            if (b.Top < 0) b.Top = y;
            b.Right = std::max(b.Right, x);
            b.Bottom = y;
        }
    }
    return b;
}

TBox RedBox(const String& ppmFile) {
    std::ifstream in(ppmFile, std::ios::binary);
    String magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    TBitmap b(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        Byte* line = b.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int red = in.get(), green = in.get(), blue = in.get();
            line[x * 3] = static_cast<Byte>(blue);
            line[x * 3 + 1] = static_cast<Byte>(green);
            line[x * 3 + 2] = static_cast<Byte>(red);
        }
    }
    return RedBox(b);
}

class ChartPrint : public ::testing::Test {
protected:
    void SetUp() override {
        vrStartUp();
        Page = new TvrReportPage(&Report);
        Page->SetName("Page1");
        Title = new TvrReportTitle(Page);
        Title->SetName("ReportTitle1");
        Title->SetBounds(0, 0, 700, 300);
        View = new TvrChartView(Title);
        View->SetName("Chart1");
        Report.PrintOptions()->ShowDialog = false;
    }
    // A bar chart of red bars with the labels and values, widthCm wide and 7 cm high.
    void MakeChart(Extended widthCm, const String& labels, const String& values) {
        View->SetBounds(0, 0, widthCm * UnitsPerCm, 7 * UnitsPerCm);
        View->Chart()->FrameVisible = false;
        View->AddSeries(csBar);
        TvrSeriesItem* item = View->SeriesData()->Items(0);
        item->DataType = dtFixedData;
        item->Source[0] = labels;
        item->Source[1] = values;
        View->Chart()->Series(0)->SeriesColor = clRed;
        View->Chart()->Series(0)->Title = "面积";
    }
    TvrPreviewPages* Pages() { return static_cast<TvrPreviewPages*>(Report.PreparedPages()); }
    // The first page as the preview draws it at 100 %.
    void PaintFirstPage(TWhiteBitmap& page) { Pages()->PaintPage(0, page.Canvas(), 1, 1, 0, 0); }

    TvrReport Report{nullptr};
    TvrReportPage* Page = nullptr;
    TvrReportTitle* Title = nullptr;
    TvrChartView* View = nullptr;
    TempDir Dir;
};

} // namespace

TEST_F(ChartPrint, APrintedChartWritesItsLabelsAsTallAsThePreview) {
    if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_FAIL() << "poppler-utils are not installed";
    MakeChart(17, "一月;二月;三月;四月;五月;六月;七月;八月", "120;80;150;60;110;90;130;70");
    ASSERT_TRUE(Report.PrepareReport(true)) << Report.ErrorList()->Text();

    const String file = Dir.File("chart.pdf");
    Report.PrintOptions()->Printer = TPrinter::PdfPrinterName;
    Report.PrintOptions()->OutputFileName = file;
    ASSERT_TRUE(Pages()->SendToPrinter());
    ASSERT_TRUE(FileExists(file));
    const String base = Dir.File("printed");
    ASSERT_EQ(std::system(("pdftoppm -r 96 -f 1 -l 1 -singlefile '" + file + "' '" + base + "'").c_str()), 0);
    ASSERT_EQ(std::system(("pdftoppm -r 96 -f 1 -l 1 -gray -singlefile '" + file + "' '" + base + "'").c_str()), 0);
    std::system(("pdftoppm -r 96 -f 1 -l 1 -png -singlefile '" + file + "' '" +
                 ReviewPicturePath("report-chart-printed") + "'")
                    .c_str());
    const TGrey printed = ReadPgm(base + ".pgm");
    const TBox printedBars = RedBox(base + ".ppm");

    TWhiteBitmap page(794, 1123);
    PaintFirstPage(page);
    page.Bitmap.SaveToFile(ReviewPicturePath("report-chart-preview.bmp"));
    const TGrey shown = GreyOf(page.Bitmap);
    const TBox shownBars = RedBox(page.Bitmap);
    ASSERT_GE(shownBars.Left, 0) << "the preview shows no bars";
    ASSERT_GE(printedBars.Left, 0) << "the printed page shows no bars";

    // The labels under the bars, the legend right of them: a line of glyphs each, as tall on
    // paper as in the preview (hinting may take a pixel or two).
    const int chartRight = static_cast<int>(17 * UnitsPerCm) + 40;
    const int shownLabels =
        FirstInkRunHeight(shown, shownBars.Left, shownBars.Bottom + 8, shownBars.Right, shownBars.Bottom + 60);
    const int printedLabels = FirstInkRunHeight(printed, printedBars.Left, printedBars.Bottom + 8,
                                                printedBars.Right, printedBars.Bottom + 60);
    EXPECT_GE(shownLabels, 8) << "the preview's labels are glyphs";
    EXPECT_NEAR(printedLabels, shownLabels, 2);
    const int shownLegend =
        FirstInkRunHeight(shown, shownBars.Right + 10, shownBars.Top, chartRight, shownBars.Bottom);
    const int printedLegend =
        FirstInkRunHeight(printed, printedBars.Right + 10, printedBars.Top, chartRight, printedBars.Bottom);
    EXPECT_GE(shownLegend, 8) << "the preview's legend";
    EXPECT_NEAR(printedLegend, shownLegend, 2);
    // The bars stand where the preview has them.
    EXPECT_NEAR(printedBars.Left, shownBars.Left, 3);
    EXPECT_NEAR(printedBars.Right, shownBars.Right, 3);
    EXPECT_NEAR(printedBars.Bottom, shownBars.Bottom, 3);
}

// A chart 7.9 cm wide over a dozen house codes: at 100 % the codes written under the bars are
// whole, a full line of glyphs, not three dots each (a code that would run into the one before is
// left out); the preview at a third of the size draws the same chart, smaller.
TEST_F(ChartPrint, ANarrowChartWritesItsLabelsWhole) {
    MakeChart(7.9, "A-01-0101;A-01-0102;A-01-0201;A-01-0202;A-02-0101;A-02-0102;A-02-0201;A-02-0202;"
                   "B-01-0101;B-01-0102;B-01-0201;B-01-0202",
              "88.5;92;120.4;75;66;98;101;87;93;110;79;84");
    ASSERT_TRUE(Report.PrepareReport(true)) << Report.ErrorList()->Text();
    TWhiteBitmap page(794, 1123);
    PaintFirstPage(page);
    page.Bitmap.SaveToFile(ReviewPicturePath("report-chart-narrow.bmp"));
    const TGrey shown = GreyOf(page.Bitmap);
    const TBox bars = RedBox(page.Bitmap);
    ASSERT_GE(bars.Left, 0);
    // Below the bars (past the axis's tick marks): glyphs, not a line of dots.
    const int labels = FirstInkRunHeight(shown, bars.Left, bars.Bottom + 8, bars.Right, bars.Bottom + 40);
    EXPECT_GE(labels, 8) << "the codes are cut";

    // At a third of the size (the whole page at a small window) the chart is the same, smaller.
    TWhiteBitmap small(265, 375);
    Pages()->PaintPage(0, small.Canvas(), 1.0 / 3, 1.0 / 3, 0, 0);
    small.Bitmap.SaveToFile(ReviewPicturePath("report-chart-narrow-third.bmp"));
    const TBox smallBars = RedBox(small.Bitmap);
    ASSERT_GE(smallBars.Left, 0);
    EXPECT_NEAR(smallBars.Right - smallBars.Left, (bars.Right - bars.Left) / 3, 3);
    EXPECT_NEAR(smallBars.Bottom - smallBars.Top, (bars.Bottom - bars.Top) / 3, 3);
}
