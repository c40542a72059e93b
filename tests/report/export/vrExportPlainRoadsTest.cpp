// The shortcuts of the page rebuild, the text layout and the exports against their plain roads: a
// long report whose looks change from row to row and from page to page, with objects on some
// pages only, pages of two sizes and Chinese texts, then a list whose pages differ in their texts
// alone (each taken over in place from the page before) and a dot-matrix list, exported through
// every filter with the shortcuts taken and with every job on its plain road (vrShortcuts.h); the
// files must be the same.
#include "ExportEveryFilter.h"
#include "TempDir.h"

#include "gui/Bitmap.h"
#include "gui/Picture.h"
#include "report/vrClassLine.h"
#include "report/vrClassObjects.h"
#include "report/vrClassPicture.h"
#include "report/vrDMPClass.h"
#include "report/vrEngine.h"
#include "report/vrPreviewPages.h"
#include "report/vrShortcuts.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

TvrMemoView* Text(TvrComponent* band, const String& name, Extended l, Extended t, Extended w, Extended h,
                  const char16_t* text) {
    auto* memo = new TvrMemoView(band);
    memo->SetName(name);
    memo->SetBounds(l, t, w, h);
    memo->SetText(text);
    memo->Font()->SetName("宋体");
    return memo;
}

template <class TBand> TvrBand* Band(TvrReportPage* page, const String& name, Extended top, Extended height) {
    auto* band = new TBand(page);
    band->SetName(name);
    band->SetBounds(0, top, 718, height);
    return band;
}

// A list page: a title, column heads, rows with a number, a name, an amount, a note on some rows
// and a picture on others, and a footer with the page number and count. With textsOnly, its pages
// differ in their texts alone: no picture (a picture view is read anew on every page) and no page
// count (filled in on each page as it is exported, which changes its object).
void AddListPage(TvrReport& report, const String& name, Integer paper, TPrinterOrientation orientation,
                 Integer rows, bool textsOnly = false) {
    auto* page = new TvrReportPage(&report);
    page->SetName(name);
    page->SetDefaults();
    page->SetPaperSize(paper);
    page->SetOrientation(orientation);
    TvrBand* title = Band<TvrReportTitle>(page, name + "Title", 0, 40);
    TvrMemoView* heading = Text(title, name + "Heading", 0, 0, 600, 36, u"物业收费明细表 ☆ Fee list");
    heading->Font()->SetSize(16);
    heading->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    heading->Touch();
    TvrBand* head = Band<TvrPageHeader>(page, name + "Head", 50, 22);
    const char16_t* heads[] = {u"序号", u"房屋与业主", u"金额（元）", u"备注"};
    for (int c = 0; c < 4; ++c) {
        TvrMemoView* m = Text(head, name + "H" + IntToStr(c), 150 * c, 0, 150, 22, heads[c]);
        m->Frame()->SetTyp(TvrFrameTypes{ftTop, ftBottom});
        m->SetColor(0xE0E0E0);
        m->Touch();
    }
    TvrBand* data = Band<TvrMasterData>(page, name + "Data", 80, 24);
    static_cast<TvrDataBand*>(data)->SetRowCount(rows);
    Text(data, name + "No", 0, 0, 150, 24, u"[Line#]");
    Text(data, name + "Who", 150, 0, 150, 24, u"[Line#]号 张三丰");
    TvrMemoView* amount = Text(data, name + "Amount", 300, 0, 150, 24, u"[Line# #n%2.2f]");
    amount->DisplayFormat()->SetKind(fkNumeric);
    amount->Touch();
    Text(data, name + "Note", 450, 0, 150, 24, u"备注 [Line#]");
    if (!textsOnly) {
        auto* view = new TvrPictureView(data);
        view->SetName(name + "Pic");
        view->SetBounds(610, 2, 20, 20);
        TBitmap bitmap(20, 20);
        bitmap.Canvas()->Brush()->SetColor(clBlue);
        bitmap.Canvas()->FillRect(TRect(0, 0, 20, 20));
        TPicture pic;
        pic.Assign(&bitmap);
        view->SetPicture(&pic);
    }
    auto* line = new TvrLineView(data);
    line->SetName(name + "Rule");
    line->SetBounds(0, 23, 600, 0);
    auto* box = new TvrShapeView(data);
    box->SetName(name + "Box");
    box->SetBounds(640, 4, 30, 16);
    box->SetColor(clYellow);
    TvrBand* foot = Band<TvrPageFooter>(page, name + "Foot", 1000, 20);
    Text(foot, name + "PageNo", 0, 0, 300, 20,
         textsOnly ? u"第 [Page#] 页" : u"第 [Page#] 页，共 [TotalPages#] 页");
}

// A dot-matrix list page: rows of character objects (a number, a name, an amount) under a rule,
// and a footer with the page number.
void AddDotMatrixPage(TvrReport& report, const String& name, Integer rows) {
    auto* page = new TvrDMPPage(&report);
    page->SetName(name);
    page->SetDefaults();
    page->SetPaperSize(DMPAPER_A4);
    const auto add = [](TvrComponent* band, const String& memoName, int col, int cols, const char16_t* text) {
        auto* memo = new TvrDMPMemoView(band);
        memo->SetName(memoName);
        memo->SetBounds(col * fr1CharX, 0, cols * fr1CharX, fr1CharY);
        memo->SetText(text);
        return memo;
    };
    TvrBand* head = Band<TvrPageHeader>(page, name + "Head", 0, 2 * fr1CharY);
    TvrDMPMemoView* heading = add(head, name + "Heading", 0, 40, u"物业收费明细 Fee list");
    heading->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    auto* rule = new TvrDMPLineView(head);
    rule->SetName(name + "Rule");
    rule->SetBounds(0, fr1CharY, 60 * fr1CharX, 0);
    TvrBand* data = Band<TvrMasterData>(page, name + "Data", 3 * fr1CharY, fr1CharY);
    static_cast<TvrDataBand*>(data)->SetRowCount(rows);
    add(data, name + "No", 0, 6, u"[Line#]");
    add(data, name + "Who", 7, 24, u"[Line#]号 张三丰");
    add(data, name + "Amount", 32, 12, u"[Line# #n%2.2f]")->SetHAlign(TvrHAlign::haRight);
    TvrBand* foot = Band<TvrPageFooter>(page, name + "Foot", 60 * fr1CharY, fr1CharY);
    add(foot, name + "PageNo", 0, 30, u"第 [Page#] 页");
}

// Changes the look of the row's objects of pages A and B from row to row (and, through the row
// number, from page to page), shows the note and the picture on some rows only, and lays some
// texts out over several lines. The objects of the other pages keep their looks.
void VaryLooks(TvrReportComponent* obj) {
    static int row = 0;
    const String name = obj->Name();
    if (name.empty() || (name[0] != 'A' && name[0] != 'B')) return;
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "No") == 0) ++row;
    auto* memo = dynamic_cast<TvrCustomMemoView*>(obj);
    const auto ends = [&](const char* s) {
        const String tail(s);
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends("Pic") || ends("Box")) {
        obj->SetVisible(row % 9 == 0 || (ends("Box") && row % 4 == 1));
        return;
    }
    if (!memo || ends("PageNo") || ends("Heading") || (name.size() > 1 && name[name.size() - 2] == 'H')) return;
    if (ends("Note")) {
        memo->SetVisible(row % 7 < 2 || row / 40 % 2 == 1);
        if (row % 5 == 0) memo->SetText(u"多行备注：第一行\r\n第二行 <b>粗体</b> & 其他");
        memo->SetAllowHTMLTags(row % 10 == 0);
        memo->SetURL(row % 11 == 0 ? String("#anchor") : row % 13 == 0 ? String("http://example.com/?a=1&b=2") : String());
    }
    if (ends("Who") && row % 6 == 3) memo->SetText(u"很长的业主姓名与房屋地址说明，会在导出时折行显示为多行文字 [Line#]");
    memo->Font()->SetSize(row % 3 == 0 ? 9 : row / 30 % 2 == 0 ? 10 : 12);
    memo->Font()->SetColor(row % 4 == 2 ? clRed : clBlack);
    memo->Font()->SetStyle(row % 5 == 1 ? TFontStyles{fsBold} : TFontStyles{});
    memo->SetHAlign(static_cast<TvrHAlign>(row % 3));
    memo->SetVAlign(static_cast<TvrVAlign>(row / 2 % 3));
    memo->SetColor(row % 8 == 0 ? static_cast<TColor>(0xCCFFCC) : clTransparent);
    memo->Frame()->SetTyp(row % 4 == 0 ? TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom} : TvrFrameTypes{});
    memo->Frame()->SetWidth(row % 12 == 0 ? 2 : 1);
    memo->SetWordWrap(row % 17 != 5);
    memo->SetRotation(ends("Amount") && row % 19 == 7 ? 90 : 0);
    memo->SetBrushStyle(row % 23 == 11 ? bsCross : bsSolid);
    memo->SetGapX(row % 14 == 0 ? 4 : 2);
    memo->Touch();
}

// The long varied report, prepared once for all the filters' tests of a program (preparing it
// takes about as long as two of them), with the clock fixed while it is prepared and exported.
class ExportPlainRoads : public ::testing::TestWithParam<size_t> {
protected:
    static TDateTime Now() { return EncodeDate(2026, 12, 1) + EncodeTime(12, 0, 0, 0); }
    static void SetUpTestSuite() {
        TClockOverride clock(Now());
        vrStartUp();
        FReport = std::make_unique<TvrReport>(nullptr);
        TvrReport& report = *FReport;
        vrInstallEngine(&report);
        report.EngineOptions()->NewSilentMode = simReThrow;
        report.EngineOptions()->HeadlessMode = true;
        report.PrintOptions()->ShowDialog = false;
        AddListPage(report, "A", DMPAPER_A4, poPortrait, 260);
        AddListPage(report, "B", DMPAPER_A5, poLandscape, 90);
        AddListPage(report, "C", DMPAPER_A4, poPortrait, 300, true);
        AddDotMatrixPage(report, "D", 320);
        report.OnBeforePrint = VaryLooks;
        FPrepared = report.PrepareReport(true);
        FErrors = report.ErrorList()->Text();
    }
    static void TearDownTestSuite() { FReport.reset(); }

    static std::unique_ptr<TvrReport> FReport;
    static bool FPrepared;
    static String FErrors;
};

std::unique_ptr<TvrReport> ExportPlainRoads::FReport;
bool ExportPlainRoads::FPrepared = false;
String ExportPlainRoads::FErrors;

// Each filter (with each of its settings) is a test of its own, so that a long run of them can be
// shared out among processes.
TEST_P(ExportPlainRoads, ALongVariedReportGivesTheSameFilesThroughTheFilter) {
    ASSERT_TRUE(FPrepared) << FErrors;
    TvrReport& report = *FReport;
    ASSERT_GT(static_cast<TvrPreviewPages*>(report.PreparedPages())->GetPageCount(), 16);
    const TExportRun& run = EveryExport()[GetParam()];
    TClockOverride clock(Now());
    TempDir dir;
    const char* keep = std::getenv("ORV_KEEP_PLAIN_ROADS");
    const auto Here = [&](const char* road) { return keep ? String(keep) + "/" + road : dir.File(road); };
#if defined(ORV_CHECKING)
    const long long takenBefore = vrPagesTakenOverInPlace.load(), againBefore = vrMatricesTakenAgain.load();
#endif
    EXPECT_TRUE(ExportOne(report, run, Here("shortcuts")));
#if defined(ORV_CHECKING)
    // The pages of C and D from the third to the one before the last are taken over in place (7),
    // except by the pictures' exports, which draw their pages as the preview does.
    const long long taken = vrPagesTakenOverInPlace.load() - takenBefore;
    const long long againTaken = vrMatricesTakenAgain.load() - againBefore;
    const std::filesystem::path written(run.File);
    if (written.parent_path() != "pictures") {
        EXPECT_GE(taken, 4);
    }
    // The plain text export lays the pages of C taken over out in the matrix of the page before,
    // its texts taken again (the checking build compares each with the matrix laid out anew).
    if (written.extension() == ".txt") {
        EXPECT_GE(vrMatricesTakenAgain.load() - againBefore, 4);
    }
#endif
    {
        TvrPlainRoads plain;
        EXPECT_TRUE(ExportOne(report, run, Here("plain")));
    }
#if defined(ORV_CHECKING)
    EXPECT_EQ(vrPagesTakenOverInPlace.load() - takenBefore, taken) << "a page taken over on the plain road";
    EXPECT_EQ(vrMatricesTakenAgain.load() - againBefore, againTaken) << "a matrix taken again on the plain road";
#endif
    EXPECT_EQ(DifferingFiles(Here("shortcuts"), Here("plain")), std::vector<String>{});
    // The export wrote its file (the picture exports one a page, named after it) on both roads.
    const std::filesystem::path file(run.File);
    for (const char* road : {"shortcuts", "plain"}) {
        const std::filesystem::path folder = std::filesystem::path(Here(road)) / file.parent_path();
        int written = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::filesystem::path& p = entry.path();
            if (p.extension() == file.extension() && p.stem().string().rfind(file.stem().string(), 0) == 0 &&
                std::filesystem::file_size(p) > 0)
                ++written;
        }
        EXPECT_GT(written, 0) << run.File << " on the road of the " << road;
    }
}

// The test's name after the run's file ("html-pages/page.html": html_pages_page_html).
String RunName(const ::testing::TestParamInfo<size_t>& info) {
    String name = EveryExport()[info.param].File;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFilter, ExportPlainRoads, ::testing::Range<size_t>(0, EveryExport().size()), RunName);

} // namespace
