// Opening a layout of 2,000 objects (20 bands of 95 texts and 5 lines or shapes on an A3 page) in
// the designer window until its page is painted, against the same file's LoadFromFile plus one
// repaint of a page workspace of the same size, in the same run. Goal: at most 1.5 times the
// anchor. Run with QT_QPA_PLATFORM=offscreen.
#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "gui/Forms.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrDesgnUndo.h"
#include "report/designer/vrDesgnWorkspace.h"
#include "report/vrClassBand.h"
#include "report/vrClassLine.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrPictureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int BandCount = 20, TextsPerBand = 95, OthersPerBand = 5;

WideString Utf16Number(int n) {
    const std::string s = std::to_string(n);
    return WideString(s.begin(), s.end());
}

// The layout file, written once for the run.
const String& LayoutFile() {
    static const String file = [] {
        vrDesignerStartUp();
        const String name = (std::filesystem::temp_directory_path() /
                             ("orv_designer_open_bench_" + std::to_string(::getpid()) + ".di3"))
                                .string();
        TvrReport report(nullptr);
        auto* page = new TvrReportPage(&report);
        page->SetName("Page1");
        page->SetDefaults();
        page->SetPaperSize(8);
        for (int b = 0; b < BandCount; ++b) {
            auto* band = new TvrMasterData(page);
            band->SetName("MasterData" + std::to_string(b + 1));
            band->SetBounds(0, 20 + b * 66.0, 1047, 46);
            for (int i = 0; i < TextsPerBand; ++i) {
                auto* memo = new TvrMemoView(band);
                memo->SetName("Memo" + std::to_string(b * TextsPerBand + i + 1));
                memo->SetBounds((i % 19) * 55.0, (i / 19) * 9.0, 52, 8);
                memo->SetText(u"合计 A" + Utf16Number(b * 100 + i));
                if (i % 3 == 0) memo->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
            }
            for (int i = 0; i < OthersPerBand; ++i) {
                TvrView* v = i % 2 == 0 ? static_cast<TvrView*>(new TvrLineView(band))
                                        : static_cast<TvrView*>(new TvrShapeView(band));
                v->SetName((i % 2 == 0 ? "Line" : "Shape") + std::to_string(b * OthersPerBand + i + 1));
                v->SetBounds(i * 200.0, 44, 150, i % 2 == 0 ? 0 : 2);
            }
        }
        report.SaveToFile(name);
        std::atexit([] { std::filesystem::remove(LayoutFile()); });
        return name;
    }();
    return file;
}

// The designer window opens the file and shows it; the page is painted into a bitmap.
void BM_DesignerOpenUntilPainted(benchmark::State& state) {
    const String& file = LayoutFile();
    TBitmap shot;
    for (auto _ : state) {
        TvrReport report(nullptr);
        report.LoadFromFile(file);
        auto* form = new TvrDesignerForm(nullptr, &report, false);
        form->Show();
        GrabControl(form->Workspace, shot);
        state.PauseTiming();
        if (report.GetPagesCount() < 2 || form->DesignerObjects.size() < 2000)
            state.SkipWithError("the layout did not open");
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DesignerOpenUntilPainted)->Unit(benchmark::kMillisecond);

// The window's own part: an empty report opened until painted.
void BM_DesignerOpenEmpty(benchmark::State& state) {
    LayoutFile();
    TBitmap shot;
    for (auto _ : state) {
        TvrReport report(nullptr);
        auto* form = new TvrDesignerForm(nullptr, &report, false);
        form->Show();
        GrabControl(form->Workspace, shot);
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DesignerOpenEmpty)->Unit(benchmark::kMillisecond);

// The anchor: LoadFromFile and one repaint of a standing workspace of the page's size.
void BM_LoadFromFilePlusOneRepaint(benchmark::State& state) {
    const String& file = LayoutFile();
    TForm form(nullptr);
    form.SetBounds(0, 0, 1200, 1700);
    auto* ws = new TvrDesignerWorkspace(&form);
    ws->SetParent(&form);
    ws->GridAlign = false;
    ws->SetPageDimensions(1123, 1587, Rect(38, 38, 38, 38));
    ws->SetBounds(0, 0, 1123, 1587);
    form.Show();
    TvrObjectList objects, selected;
    ws->Objects = &objects;
    ws->SelectedObjects = &selected;
    TBitmap shot;
    for (auto _ : state) {
        TvrReport report(nullptr);
        report.LoadFromFile(file);
        auto* page = static_cast<TvrPage*>(report.FindObject("Page1"));
        objects = page->AllObjects();
        objects.push_back(&report);
        objects.push_back(page);
        selected = {page};
        ws->Page = page;
        GrabControl(ws, shot);
        state.PauseTiming();
        if (objects.size() < 2000) state.SkipWithError("the layout did not load");
        ws->Page = nullptr;
        objects.clear();
        selected.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFromFilePlusOneRepaint)->Unit(benchmark::kMillisecond);

// The designer's part of the open that writes the layout: the first undo snapshot of the loaded
// report, which writes every object's element.
void BM_FirstSnapshotAfterOpen(benchmark::State& state) {
    const String& file = LayoutFile();
    TvrReport report(nullptr);
    report.LoadFromFile(file);
    TvrPictureCache cache;
    for (auto _ : state) {
        TvrUndoBuffer undo(&cache);
        undo.AddUndo(&report);
        benchmark::DoNotOptimize(undo.UndoCount());
    }
}
BENCHMARK(BM_FirstSnapshotAfterOpen)->Unit(benchmark::kMillisecond);

} // namespace
