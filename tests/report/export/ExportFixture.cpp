/*
 * Builds the inputs for the export tests and runs filters and outside programs over them. There
 * are two ways to get pages: one fixture lays out a report that the engine prepares before a
 * filter exports it, the other keeps hand-made pages and calls the filter's steps itself, with no
 * preparation. On the prepared road the layout must be complete before Prepare, and only then can
 * the export helper run. The remaining helpers run a command and capture its output, which the
 * code page decoding builds on.
 */
#include "ExportFixture.h"

#include <fstream>

#include "gui/Bitmap.h"
#include "gui/Picture.h"
#include "report/vrEngine.h"
#include "rtl/CodePage.h"

#include <cstdio>

// Goes through Add, so the object has no parent and stays owned by this collection; callers must
// not delete it. The text is taken as UTF-8.
TvrMemoView* TLooseObjects::Memo(Extended left, Extended top, Extended width, Extended height, const String& text) {
    auto* memo = Add<TvrMemoView>(left, top, width, height);
    memo->SetText(Utf8ToWide(text));
    return memo;
}

// With errors re-thrown and the print dialog off, a failing report ends the test with an exception
// instead of waiting for a user.
TExportReport::TExportReport() {
    vrStartUp();
    vrInstallEngine(&Report);
    Report.EngineOptions()->NewSilentMode = simReThrow;
    Report.PrintOptions()->ShowDialog = false;
}

TExportReport::~TExportReport() = default;

namespace {

// A4 is set after the defaults, so it holds whatever paper size they choose.
TvrReportPage* NewPage(TvrReport& report, const String& name) {
    auto* page = new TvrReportPage(&report);
    page->SetName(name);
    page->SetDefaults();
    page->SetPaperSize(DMPAPER_A4);
    return page;
}

TvrBand* Title(TvrReportPage* page, const String& name, Extended height) {
    auto* band = new TvrReportTitle(page);
    band->SetName(name);
    band->SetBounds(0, 0, 718, height);
    return band;
}

// The font is fixed here, so the texts do not depend on a default font; callers may still change
// it afterwards, as the sample's title does.
TvrMemoView* Text(TvrBand* band, const String& name, Extended l, Extended t, Extended w, Extended h,
                  const String& text) {
    auto* memo = new TvrMemoView(band);
    memo->SetName(name);
    memo->SetBounds(l, t, w, h);
    memo->SetText(Utf8ToWide(text));
    memo->Font()->SetName("宋体");
    memo->Font()->SetSize(10);
    return memo;
}

} // namespace

void TExportReport::BuildSample() {
    TvrReportPage* houses = NewPage(Report, "Houses");
    TvrBand* band = Title(houses, "HouseTitle", 200);
    TvrMemoView* title = Text(band, "TitleMemo", 0, 0, 600, 30, "房屋收费清单");
    title->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    title->SetHAlign(TvrHAlign::haCenter);
    title->Font()->SetSize(14);
    title->Font()->SetStyle(TFontStyles{fsBold});
    const char* const heads[] = {"房屋", "业主", "金额"};
    for (int c = 0; c < 3; ++c)
        Text(band, "Head" + IntToStr(c), 200 * c, 30, 200, 20, heads[c]);
    const char* const rows[][3] = {{"A-101", "张三", "12,345.60"}, {"B-202", "李四", "-7.05"}, {"C-303", "王五", "0.00"}};
    // Rows start at 50, just below the heads (top 30, height 20). Cell21 is row 2, column 1: left
    // 200, top 90, text "王五".
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            TvrMemoView* m = Text(band, "Cell" + IntToStr(r) + IntToStr(c), 200 * c, 50 + 20 * r, 200, 20, rows[r][c]);
            // Only the amounts get a number format and right alignment; the values include a
            // thousands separator, a negative and a zero.
            if (c == 2) {
                m->DisplayFormat()->SetKind(fkNumeric);
                m->DisplayFormat()->SetFormatStr("%2.2n");
                m->SetHAlign(TvrHAlign::haRight);
            }
        }

    TvrReportPage* notes = NewPage(Report, "Notes");
    band = Title(notes, "NoteTitle", 300);
    Text(band, "NoteMemo", 0, 0, 300, 40, "第一行\r\n第二行");
    auto* picture = new TvrPictureView(band);
    picture->SetName("Picture1");
    picture->SetBounds(320, 0, 64, 48);
    TBitmap bitmap(64, 48);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(TRect(0, 0, 64, 48));
    TPicture pic;
    pic.Assign(&bitmap);
    picture->SetPicture(&pic);
    TvrMemoView* rotated = Text(band, "Rotated", 0, 60, 40, 100, "竖排");
    rotated->SetRotation(90);
    // These characters have a meaning in markup or separated values, so an export has to escape or
    // quote them.
    Text(band, "Special", 0, 170, 400, 20, "A & B < C; \"D\"");
    Prepare();
}

// Only lays the page out; the caller runs Prepare once all pages are added. Object names begin
// with the page's name, which keeps them distinct between pages. With 3 rows the band is 60 high,
// and r2c1 sits at left 100, top 40.
TvrReportPage* TExportReport::AddGridPage(const String& name, Integer rows, Integer cols) {
    TvrReportPage* page = NewPage(Report, name);
    TvrBand* band = Title(page, name + "Title", 20 * rows);
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c)
            Text(band, name + "r" + IntToStr(r) + "c" + IntToStr(c), 100 * c, 20 * r, 100, 20,
                 "r" + IntToStr(r) + "c" + IntToStr(c));
    return page;
}

// The band gets a row count and no data set here, so the list needs no database. As with the grid
// page, Prepare is left to the caller.
TvrReportPage* TExportReport::AddListPage(const String& name, Integer rows) {
    TvrReportPage* page = NewPage(Report, name);
    auto* data = new TvrMasterData(page);
    data->SetName(name + "Data");
    data->SetBounds(0, 0, 718, 20);
    data->SetRowCount(rows);
    const char* const texts[] = {"[Line#]", "收费项目 物业管理费", "[Line# #n%2.2f]"};
    for (int c = 0; c < 3; ++c) Text(data, name + "Text" + IntToStr(c), 200 * c, 0, 190, 20, texts[c]);
    return page;
}

void TExportReport::Prepare() {
    if (!Report.PrepareReport(true)) throw Exception("the report failed: " + Report.ErrorList()->Text());
}

// The command goes through the shell with its error output merged into the same text. The result
// is -1 when the pipe cannot be opened or the program did not exit normally, for instance when a
// signal ended it.
int RunProgram(const String& commandLine, String* output) {
    FILE* p = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return -1;
    String text;
    char buf[4096];
    size_t n;
    // Reads to the end before closing, since a program with much output would otherwise block on a
    // full pipe or be cut off. Appending by length keeps zero bytes.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
    const int status = ::pclose(p);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

String IconvToUtf8(const String& bytes, const String& codePage) {
    TempDir dir;
    const String file = dir.File("in.txt");
    {
        // The inner block closes the stream, so all bytes are on disk before iconv opens the file.
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    String text;
    if (RunProgram("iconv -f " + codePage + " -t UTF-8 '" + file + "'", &text) != 0)
        return "(iconv failed: " + text + ")";
    return text;
}

// The three settings stay on the filter after the call.
bool ExportWithoutDialog(TvrReport& report, TvrCustomExportFilter& filter, const String& file) {
    filter.ShowDialog = false;
    filter.ShowProgress = false;
    filter.FileName = file;
    return report.Export(&filter);
}

THandPages::THandPages() {
    vrStartUp();
    Report.EngineOptions()->NewSilentMode = simReThrow;
}

THandPages::~THandPages() = default;

TvrReportPage* THandPages::AddPage(const String& name, const std::vector<TTextSpec>& texts) {
    auto* page = new TvrReportPage(nullptr);
    // The page has no parent, so the list takes ownership at once, before any later step can
    // throw.
    FPages.emplace_back(page);
    page->SetName(name);
    page->SetDefaults();
    page->SetPaperSize(DMPAPER_A4);
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    auto* band = new TvrReportTitle(page);
    band->SetName("Band");
    band->SetBounds(0, 0, 718, 1000);
    // Drops only the pointers; the earlier page's texts live on with their page.
    Texts.clear();
    for (const TTextSpec& t : texts) {
        auto* memo = new TvrMemoView(band);
        memo->SetBounds(t.Left, t.Top, t.Width, t.Height);
        memo->SetText(Utf8ToWide(t.Text));
        Texts.push_back(memo);
    }
    return page;
}

TvrReportPage* THandPages::AddTwoColumnPage(const String& name,
                                            const std::vector<std::pair<String, String>>& rows) {
    std::vector<TTextSpec> texts;
    for (size_t r = 0; r < rows.size(); ++r) {
        // The product is floating point because the braces refuse a narrowing conversion from
        // size_t. The second pair (r = 1) lands at top 20.
        texts.push_back({0, 20.0L * static_cast<Extended>(r), 100, 20, rows[r].first});
        texts.push_back({100, 20.0L * static_cast<Extended>(r), 100, 20, rows[r].second});
    }
    return AddPage(name, texts);
}

TvrReportPage* THandPages::AddGridPage(const String& name, Integer rows, Integer cols) {
    std::vector<TTextSpec> texts;
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c)
            texts.push_back({100.0L * c, 20.0L * r, 100, 20, "r" + IntToStr(r) + "c" + IntToStr(c)});
    return AddPage(name, texts);
}

// When Start refuses, no page call and no Finish follows. With no pages added, Finish still comes
// right after Start.
bool THandPages::Drive(TvrCustomExportFilter& filter, const String& file) {
    filter.Report = &Report;
    filter.ShowProgress = false;
    filter.FileName = file;
    if (!filter.Start()) return false;
    for (size_t i = 0; i < FPages.size(); ++i) {
        TvrReportPage* page = FPages[i].get();
        const auto index = static_cast<Integer>(i);
        filter.StartPage(page, index);
        // The band goes to the filter before the objects it holds.
        for (TvrComponent* band : page->Children()) {
            filter.ExportObject(band);
            for (TvrComponent* obj : band->AllObjects())
                filter.ExportObject(obj);
        }
        filter.FinishPage(page, index);
    }
    filter.Finish();
    return true;
}
