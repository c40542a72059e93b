// The object inspector: InspectList and the first paint for one text object with every sub-list
// expanded (about 300 rows) and for 200 selected texts; against a QTableWidget filled with the
// same name and value texts and grabbed, in the same run. Goal: at most twice the table.
// Run with QT_QPA_PLATFORM=offscreen.
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrPropEditors.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClass.h"

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class TBenchDesigner : public TvrDesignerHost {
public:
    explicit TBenchDesigner(TvrReport* report) : TvrDesignerHost(nullptr, report, false) {}
    Extended Scale() const override { return 1; }
    void SetScale(Extended) override {}
    std::unique_ptr<TStringList> GetCode() override { return std::make_unique<TStringList>(); }
    String InsertExpression(const String& e) override { return e; }
    void LockDesigner() override {}
    void ReloadPages(Integer) override {}
    void ReloadReport() override {}
    void UpdateDataTree() override {}
    void UpdatePage() override {}
};

struct TBenchInspector {
    TBenchInspector() {
        vrStartUp();
        vrrcDesignStartUp();
        vrRegisterCustomEditors();
        report = std::make_unique<TvrReport>(nullptr);
        auto* page = new TvrReportPage(report.get());
        auto* band = new TvrMasterData(page);
        band->SetBounds(0, 20, 718, 400);
        for (int i = 0; i < 200; ++i) {
            auto* memo = new TvrMemoView(band);
            memo->SetBounds((i % 10) * 70.0, (i / 10) * 18.0, 66, 18);
            memo->CreateUniqueName();
            memos.push_back(memo);
        }
        designer = std::make_unique<TBenchDesigner>(report.get());
        insp = new TvrObjectInspector(designer.get());
        insp->SetBounds(0, 0, 260, 700);
        insp->Show();
    }
    // Every row with a sub-list expanded, depth first (the rows are painted once afterwards).
    void ExpandAll() {
        for (Integer row = 0; row < insp->RowCount(); ++row) {
            TvrPropertyItem* item = insp->RowItem(row);
            if (item->SubProperties && !item->Expanded) insp->ToggleExpanded(row);
        }
    }
    std::unique_ptr<TvrReport> report;
    std::unique_ptr<TBenchDesigner> designer;
    TvrObjectInspector* insp = nullptr;
    TvrObjectList memos;
    TvrObjectList selection;
};

TBenchInspector& Bench() {
    static TBenchInspector b;
    return b;
}

void BM_InspectExpandedObject(benchmark::State& state) {
    TBenchInspector& b = Bench();
    for (auto _ : state) {
        b.selection = {b.memos[0]};
        b.insp->InspectList(&b.selection);
        b.ExpandAll();
        b.insp->PaintRows();
    }
    state.counters["rows"] = b.insp->RowCount();
}
BENCHMARK(BM_InspectExpandedObject)->Unit(benchmark::kMillisecond);

void BM_Inspect200Memos(benchmark::State& state) {
    TBenchInspector& b = Bench();
    for (auto _ : state) {
        b.selection = b.memos;
        b.insp->InspectList(&b.selection);
        b.insp->PaintRows();
    }
    state.counters["rows"] = b.insp->RowCount();
}
BENCHMARK(BM_Inspect200Memos)->Unit(benchmark::kMillisecond);

// The anchor: the expanded object's names and values in a table widget, filled and grabbed.
void BM_QTableWidgetAnchor(benchmark::State& state) {
    TBenchInspector& b = Bench();
    b.selection = {b.memos[0]};
    b.insp->InspectList(&b.selection);
    b.ExpandAll();
    std::vector<std::pair<QString, QString>> rows;
    for (Integer i = 0; i < b.insp->RowCount(); ++i)
        rows.emplace_back(QString::fromStdString(b.insp->RowName(i)), QString::fromStdString(b.insp->RowValue(i)));
    for (auto _ : state) {
        QTableWidget table(static_cast<int>(rows.size()), 2);
        table.resize(260, 700);
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            table.setItem(i, 0, new QTableWidgetItem(rows[static_cast<size_t>(i)].first));
            table.setItem(i, 1, new QTableWidgetItem(rows[static_cast<size_t>(i)].second));
        }
        QPixmap shot = table.grab();
        benchmark::DoNotOptimize(shot);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_QTableWidgetAnchor)->Unit(benchmark::kMillisecond);

} // namespace
