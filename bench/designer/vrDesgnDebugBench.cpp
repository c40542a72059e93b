// A report run from the designer's code page under the debugger: a fee list of 120 framed rows
// whose data band runs a ten-statement handler per row. With the line hook on (a breakpoint on a
// line the run never reaches, so every statement reports its line and none stops) against the
// same run with no hook; the goal is at most 1.3 times the time without the hook.
// Run with QT_QPA_PLATFORM=offscreen.
#include "gui/Forms.h"
#include "gui/Interaction.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrClass.h"
#include "report/vrClassObjects.h"
#include "report/vrUtils.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Rows = 120;

struct TFeeColumn {
    const char16_t* Caption;
    const char16_t* Text;
    Extended Left, Width;
};
const TFeeColumn Columns[] = {
    {u"序号", u"[Line#]", 0, 60},
    {u"房号", u"A-[Line#]", 60, 120},
    {u"收费项目", u"物业管理费", 180, 240},
    {u"金额", u"[Line# #n%2.2f]", 420, 140},
    {u"备注", u"按月收取", 560, 158},
};

// Line 20, the last "end;" of the never-called procedure, is never reached.
const char* const Script[] = {
    "var Amount, Rows, LastRow, OddRows, EvenRows, BigRows: Integer;", // 1
    "procedure MasterData1OnBeforePrint(Sender: TvrComponent);",
    "begin",
    "  Rows := Rows + 1;", // 4: ten statements
    "  LastRow := Rows * 2;",
    "  Amount := Amount + LastRow;",
    "  if Rows mod 2 = 0 then EvenRows := EvenRows + 1;",
    "  if Rows mod 2 = 1 then OddRows := OddRows + 1;",
    "  if LastRow > 100 then BigRows := BigRows + 1;",
    "  Amount := Amount - Rows;",
    "  LastRow := Amount mod 1000;",
    "  Rows := Rows + 0;",
    "  Set('Amount', Amount);",
    "end;",
    "",
    "procedure Never;",
    "begin",
    "  Amount := 0;",
    "  Rows := 0;",
    "end;", // 20
    "",
    "begin",
    "end.",
};
constexpr int UnreachedLine = 19;

struct TDebugFixture {
    TDebugFixture() {
        vrDesignerStartUp();
        report = std::make_unique<TvrReport>(nullptr);
        auto* page = new TvrReportPage(report.get());
        page->SetName("Page1");
        page->SetDefaults();
        auto* data = new TvrMasterData(page);
        data->SetName("MasterData1");
        data->SetBounds(0, 40, 718, 18.5);
        data->SetRowCount(Rows);
        data->OnBeforePrint = "MasterData1OnBeforePrint";
        int i = 0;
        for (const TFeeColumn& column : Columns) {
            auto* memo = new TvrMemoView(data);
            memo->SetName("Cell" + IntToStr(++i));
            memo->SetBounds(column.Left, 0, column.Width, 18.5);
            memo->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
            memo->SetText(column.Text);
        }
        report->EngineOptions()->HeadlessMode = true;
        report->EngineOptions()->NewSilentMode = simReThrow;
        // Both runs build the report before its preview opens (the debugger's runs always do).
        report->OldStyleProgress = true;
        form = new TvrDesignerForm(nullptr, report.get(), false);
        form->Show();
        form->ReloadReport();
        TStringList lines;
        for (const char* l : Script)
            lines.Add(l);
        form->CodeMemo->SetLines(lines);
        form->SelectPage(nullptr);
    }
    ~TDebugFixture() {
        delete form;
        report.reset();
    }
    // One run from the code page; the preview it opens is closed at once.
    void Run() {
        user.Form([](TCustomForm*) { return static_cast<int>(mrOk); });
        form->RunScriptBClick(form->RunScriptB);
    }
    std::unique_ptr<TvrReport> report;
    TvrDesignerForm* form = nullptr;
    TScriptedResponder user;
};

void Measure(benchmark::State& state, bool hook) {
    TDebugFixture f;
    TInteractionScope scope(f.user);
    if (hook) f.form->CodeMemo->ToggleBreakpoint(UnreachedLine, String());
    for (auto _ : state) {
        f.Run();
        if (!f.report->ErrorList()->Text().empty() || !f.form->CodeMemo->MessageText().empty()) {
            state.SkipWithError((f.report->ErrorList()->Text() + f.form->CodeMemo->MessageText()).c_str());
            break;
        }
        if (f.user.Pending() != 0) {
            const auto& asked = f.user.Requests();
            state.SkipWithError(asked.empty() ? "the run showed no preview" : asked.back().Text.c_str());
            break;
        }
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(Rows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_DesignerRunWithLineHook(benchmark::State& state) {
    Measure(state, true);
}
BENCHMARK(BM_DesignerRunWithLineHook)->Unit(benchmark::kMillisecond);

void BM_DesignerRunWithoutHook(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_DesignerRunWithoutHook)->Unit(benchmark::kMillisecond);

} // namespace
