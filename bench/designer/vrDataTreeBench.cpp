// The data tree's UpdateItems for a report of 40 data sets of 60 fields each (2,441 nodes with the
// root), against a QTreeWidget filled with the same nodes, texts and icons and expanded in the
// same run. Run with QT_QPA_PLATFORM=offscreen.
#include "gui/ImgList.h"
#include "report/designer/vrDataTree.h"
#include "report/vrClass.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "rtl/StringList.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int DataSets = 40;
constexpr int Fields = 60;

class TBenchDataSet : public TvrDataSet {
public:
    explicit TBenchDataSet(TComponent* owner) : TvrDataSet(owner) {}
    void GetFieldList(TStrings& list) override {
        list.Clear();
        for (int f = 0; f < Fields; ++f)
            list.Add("F_field" + std::to_string(f));
    }
};

struct TTreeReport {
    TTreeReport() {
        vrStartUp();
        report = std::make_unique<TvrReport>(nullptr);
        for (int d = 0; d < DataSets; ++d) {
            auto* set = new TBenchDataSet(&module);
            set->SetName("Set" + std::to_string(d));
            report->Datasets()->Add(set);
        }
    }
    TComponent module{nullptr};
    std::unique_ptr<TvrReport> report;
};

TTreeReport& Shared() {
    static TTreeReport r;
    return r;
}

void BM_DataTreeUpdateItems(benchmark::State& state) {
    TTreeReport& r = Shared();
    TvrDataTreeForm tree(nullptr);
    tree.SetReport(r.report.get());
    for (auto _ : state) {
        tree.UpdateItems();
        benchmark::DoNotOptimize(tree.DataTree);
    }
    state.counters["nodes"] = 1 + DataSets * (1 + Fields);
}
BENCHMARK(BM_DataTreeUpdateItems)->Unit(benchmark::kMillisecond);

// The anchor: the same nodes straight into a QTreeWidget, rebuilt each round.
void BM_QTreeWidgetFill(benchmark::State& state) {
    Shared();
    const TvrDataTreeForm warm(nullptr); // the toolkit's application is made with the first control
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    const QIcon icon(pixmap);
    QTreeWidget widget;
    widget.setHeaderHidden(true);
    widget.setIndentation(19);
    TStringList fields;
    TBenchDataSet probe(nullptr);
    for (auto _ : state) {
        widget.setUpdatesEnabled(false);
        widget.clear();
        auto* root = new QTreeWidgetItem(&widget, QStringList(QStringLiteral("Data")));
        root->setIcon(0, icon);
        QFont bold = root->font(0);
        bold.setBold(true);
        root->setFont(0, bold);
        for (int d = 0; d < DataSets; ++d) {
            auto* set = new QTreeWidgetItem(root, QStringList(QString::fromStdString("Set" + std::to_string(d))));
            set->setIcon(0, icon);
            set->setFont(0, bold);
            probe.GetFieldList(fields);
            for (int f = 0; f < fields.Count(); ++f) {
                auto* field = new QTreeWidgetItem(set, QStringList(QString::fromStdString(fields[f])));
                field->setIcon(0, icon);
            }
            set->setExpanded(true);
        }
        root->setExpanded(true);
        widget.setUpdatesEnabled(true);
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_QTreeWidgetFill)->Unit(benchmark::kMillisecond);

} // namespace
