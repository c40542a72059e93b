// Layouts whose bands stretch, split over pages and nest, prepared by the engine from their layout
// text and exported through every filter: a list whose rows stretch, one to more than a page,
// each with a stretched child band holding a narrow text; rows in two columns; master, detail and
// sub-detail rows with their headers and footers under groups; a subreport whose rows stretch;
// and a dot-matrix list whose rows stretch and split.
// Each filter writes its files, and those that write text hold the end of every layout. The
// checking build runs it under the sanitizers, where a read or write past a buffer of the engine,
// the pages or the exports fails it.
#include "ExportEveryFilter.h"
#include "TempDir.h"

#include "report/vrClassObjects.h"
#include "report/vrEngine.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>

namespace {

// A band element with its attributes, holding the given objects.
String BandElement(const String& cls, const String& name, Extended top, Extended height,
                   const String& attributes, const String& objects) {
    return "    <" + cls + " Name=\"" + name + "\" Left=\"0\" Top=\"" + FloatToStr(top) +
           "\" Width=\"718\" Height=\"" + FloatToStr(height) + "\" " + attributes + ">\n" + objects +
           "    </" + cls + ">\n";
}

// A text object within its band.
String TextElement(const String& name, Extended left, Extended width, Extended height, const String& text,
                   const String& attributes = String()) {
    return "      <TvrMemoView Name=\"" + name + "\" Left=\"" + FloatToStr(left) + "\" Top=\"0\" Width=\"" +
           FloatToStr(width) + "\" Height=\"" + FloatToStr(height) + "\" Text=\"" + text + "\" " +
           attributes + "/>\n";
}

String PageElement(const String& name, const String& bands) {
    return "  <TvrReportPage Name=\"" + name +
           "\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" LeftMargin=\"10\" RightMargin=\"10\" "
           "TopMargin=\"10\" BottomMargin=\"10\">\n" +
           bands + "  </TvrReportPage>\n";
}

const String Stretch = "StretchMode=\"smActualHeight\"";
const String StretchedBand = "Stretched=\"True\"";

// The list: a page header and footer, a title, twelve rows whose remark stretches the row (row 7
// to more than a page, split over pages) followed by a stretched child band whose narrow text
// wraps into many lines, then rows in two columns, and a summary.
String ListPage() {
    return PageElement(
        "List",
        BandElement("TvrPageHeader", "ListHead", 0, 24, "",
                    TextElement("ListHeadText", 0, 500, 20, "清单 List [Page#]")) +
            BandElement("TvrReportTitle", "ListTitle", 40, 30, "",
                        TextElement("ListTitleText", 0, 600, 26, "房屋备注清单")) +
            BandElement("TvrMasterData", "ListRows", 90, 20,
                        "RowCount=\"12\" AllowSplit=\"True\" Child=\"ListChild\" " + StretchedBand,
                        TextElement("ListNo", 0, 60, 20, "[Line#]") +
                            TextElement("ListRemark", 70, 400, 20, "remark", Stretch)) +
            BandElement(
                "TvrChild", "ListChild", 130, 16, StretchedBand,
                TextElement("ListNarrow", 0, 40, 16, "第[Line#]行住户备注说明文字 note [Line#]", Stretch)) +
            BandElement("TvrMasterData", "ListColumns", 170, 20,
                        "RowCount=\"9\" Columns=\"2\" ColumnWidth=\"340\" ColumnGap=\"20\" " + StretchedBand,
                        TextElement("ListCell", 0, 330, 20,
                                    "列 [Line#] column text that wraps in its cell [Line#]", Stretch)) +
            BandElement("TvrReportSummary", "ListSummary", 220, 20, "",
                        TextElement("ListEnd", 0, 300, 20, "END-LIST")) +
            BandElement("TvrPageFooter", "ListFoot", 1000, 20, "",
                        TextElement("ListFootText", 0, 300, 20, "第 [Page#] 页")));
}

// Nested rows: groups of two master rows under a header, each master with three detail rows
// that stretch and split, each detail with two sub-detail rows; the details and sub-details with
// their footers. (A header or footer belongs to the data band right before or after it.)
String NestedPage() {
    return PageElement(
        "Nested",
        BandElement("TvrGroupHeader", "NestedGroup", 0, 20, "Condition=\"Get('Line#') div 2\"",
                    TextElement("NestedGroupText", 0, 300, 20, "组 Group [Line#]")) +
            BandElement("TvrHeader", "NestedMasterHead", 30, 20, "",
                        TextElement("NestedMasterHeadText", 0, 300, 20, "Masters")) +
            BandElement("TvrMasterData", "NestedMaster", 60, 20, "RowCount=\"5\" " + StretchedBand,
                        TextElement("NestedMasterText", 0, 300, 20, "Master [Line#] 主记录", Stretch)) +
            BandElement("TvrDetailData", "NestedDetail", 90, 18,
                        "RowCount=\"3\" AllowSplit=\"True\" " + StretchedBand,
                        TextElement("NestedDetailText", 20, 120, 18,
                                    "Detail [Line#] 明细记录的较长说明文字 with words to wrap", Stretch)) +
            BandElement("TvrFooter", "NestedDetailFoot", 120, 16, "",
                        TextElement("NestedDetailFootText", 20, 300, 16, "details end")) +
            BandElement("TvrSubdetailData", "NestedSub", 150, 16, "RowCount=\"2\"",
                        TextElement("NestedSubText", 40, 300, 16, "Sub [Line#] 子明细")) +
            BandElement("TvrFooter", "NestedSubFoot", 180, 16, "",
                        TextElement("NestedSubFootText", 40, 300, 16, "subs end")) +
            BandElement("TvrGroupFooter", "NestedGroupFoot", 210, 20, "",
                        TextElement("NestedGroupFootText", 0, 300, 20, "group end")) +
            BandElement("TvrReportSummary", "NestedSummary", 240, 20, "",
                        TextElement("NestedEnd", 0, 300, 20, "END-NESTED")));
}

// A subreport in each of three rows, running the rows of the page "Inner", whose texts stretch.
String SubreportPages() {
    return PageElement(
               "Outer",
               BandElement("TvrMasterData", "OuterRows", 0, 40, "RowCount=\"3\" " + StretchedBand,
                           TextElement("OuterText", 0, 200, 20, "Outer [Line#] 外层") +
                               "      <TvrSubreport Name=\"OuterSub\" Left=\"300\" Top=\"10\" Width=\"300\" "
                               "Height=\"20\" Page=\"Inner\"/>\n") +
                   BandElement("TvrReportSummary", "OuterSummary", 60, 20, "",
                               TextElement("OuterEnd", 0, 300, 20, "END-SUBREPORT"))) +
           PageElement("Inner",
                       BandElement("TvrMasterData", "InnerRows", 0, 15, "RowCount=\"4\" " + StretchedBand,
                                   TextElement("InnerText", 0, 150, 15,
                                               "Inner [Line#] 内层记录说明 stretched words", Stretch)));
}

// A dot-matrix list: rows of character cells whose wrapped text stretches the row, and a summary.
String DotMatrixPage() {
    const auto cell = [](const String& name, int column, int columns, const String& text,
                         const String& attributes) {
        return "      <TvrDMPMemoView Name=\"" + name + "\" Left=\"" + FloatToStr(column * fr1CharX) +
               "\" Top=\"0\" Width=\"" + FloatToStr(columns * fr1CharX) + "\" Height=\"" +
               FloatToStr(fr1CharY) + "\" Text=\"" + text + "\" " + attributes + "/>\n";
    };
    return "  <TvrDMPPage Name=\"Matrix\" PaperSize=\"9\">\n" +
           BandElement(
               "TvrMasterData", "MatrixRows", 0, fr1CharY,
               "RowCount=\"30\" AllowSplit=\"True\" " + StretchedBand,
               cell("MatrixNo", 0, 6, "[Line#]", String()) +
                   cell("MatrixText", 7, 16, "第[Line#]行 dot matrix words wrapping [Line#]", Stretch)) +
           BandElement("TvrReportSummary", "MatrixSummary", 3 * fr1CharY, fr1CharY, "",
                       cell("MatrixEnd", 0, 20, "END-DOTMATRIX", String())) +
           "  </TvrDMPPage>\n";
}

String Layout() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"
           "<TvrReport Version=\"4.9.32\" DotMatrixReport=\"False\" ScriptLanguage=\"PascalScript\">\n" +
           ListPage() + NestedPage() + SubreportPages() + DotMatrixPage() + "</TvrReport>\n";
}

// The remark of list row r: r × 4 lines, and row 7 a hundred, more than a page holds.
void LongRemarks(TvrReportComponent* obj) {
    if (obj->Name() != "ListRemark") return;
    const Integer row = static_cast<TvrBand*>(obj->Parent())->RowNumber;
    const Integer lines = row == 7 ? 100 : row * 4;
    String text;
    for (Integer i = 1; i <= lines; ++i)
        text += Format("第%d行第%.2d句 remark line\r\n", {row, i});
    static_cast<TvrMemoView*>(obj)->SetText(Utf8ToWide(text));
}

// The report, prepared once for all the filters' tests of a program, with the clock fixed while
// it is prepared and exported.
class ExportBandLayouts : public ::testing::TestWithParam<size_t> {
protected:
    static TDateTime Now() { return EncodeDate(2026, 12, 1) + EncodeTime(12, 0, 0, 0); }
    static void SetUpTestSuite() {
        TClockOverride clock(Now());
        vrStartUp();
        FReport = std::make_unique<TvrReport>(nullptr);
        TvrReport& report = *FReport;
        vrInstallEngine(&report);
        TMemoryStream layout;
        const String text = Layout();
        layout.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
        layout.SetPosition(0);
        report.LoadFromStream(layout);
        report.EngineOptions()->NewSilentMode = simReThrow;
        report.EngineOptions()->HeadlessMode = true;
        report.PrintOptions()->ShowDialog = false;
        report.OnBeforePrint = LongRemarks;
        FPrepared = report.PrepareReport(true);
        FErrors = report.ErrorList()->Text();
    }
    static void TearDownTestSuite() { FReport.reset(); }

    static std::unique_ptr<TvrReport> FReport;
    static bool FPrepared;
    static String FErrors;
};

std::unique_ptr<TvrReport> ExportBandLayouts::FReport;
bool ExportBandLayouts::FPrepared = false;
String ExportBandLayouts::FErrors;

TEST_P(ExportBandLayouts, EveryFilterWritesTheWholeReport) {
    ASSERT_TRUE(FPrepared) << FErrors;
    EXPECT_EQ(FErrors, "");
    const Integer pages = static_cast<TvrPreviewPages*>(FReport->PreparedPages())->GetPageCount();
    EXPECT_GE(pages, 8);
    const TExportRun& run = EveryExport()[GetParam()];
    TClockOverride clock(Now());
    TempDir dir;
    ASSERT_TRUE(ExportOne(*FReport, run, dir.Path())) << run.File;
    const std::filesystem::path folder =
        std::filesystem::path(dir.Path()) / std::filesystem::path(run.File).parent_path();
    String written;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.file_size() == 0) continue;
        ++files;
        written += TempDir::ReadAll(entry.path().string());
    }
    EXPECT_GT(files, 0) << run.File;
    // The pictures hold no text to look for; the dot-matrix printer prints the dot-matrix page.
    const std::filesystem::path file(run.File);
    if (file.parent_path() == "pictures") return;
    const bool dotMatrix = file.stem().string().rfind("dot-matrix", 0) == 0;
    for (const char* end : {"END-LIST", "END-NESTED", "END-SUBREPORT", "END-DOTMATRIX"}) {
        if (dotMatrix && String(end) != "END-DOTMATRIX") continue;
        EXPECT_NE(written.find(end), String::npos) << run.File << " lacks " << end;
    }
}

// The test's name after the run's file ("html-pages/page.html": html_pages_page_html).
String BandLayoutsRunName(const ::testing::TestParamInfo<size_t>& info) {
    String name = EveryExport()[info.param].File;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFilter, ExportBandLayouts, ::testing::Range<size_t>(0, EveryExport().size()),
                         BandLayoutsRunName);

} // namespace
