// Rebuilding the engine benchmark's 1,000-page list report from the prepared-pages store, page by
// page, as an export without a preview and printing take the pages: each page rebuilt into its
// objects, then dropped from the page cache (or handed back) before the next one.
#include "ListReport.h"

#include "report/vrPreviewPages.h"

#include <benchmark/benchmark.h>

namespace {

TvrPreviewPages& RebuildBenchPages() {
    static TvrReport* report = [] {
        auto* r = new TvrReport(nullptr);
        BuildListReport(*r);
        r->PrepareReport(true);
        return r;
    }();
    return *static_cast<TvrPreviewPages*>(report->PreparedPages());
}

// Recycle: each page handed back with RecyclePage (as an export without a preview does) instead of
// dropped, so that the next page takes over what it can of its objects.
void RebuildPages(benchmark::State& state, bool recycle) {
    TvrPreviewPages& pages = RebuildBenchPages();
    pages.RecyclingPages = recycle;
    Integer objects = 0;
    for (auto _ : state) {
        objects = 0;
        for (Integer i = 0; i < pages.GetPageCount(); ++i) {
            TvrComponent* page = pages.GetPreparedPage(i);
            if (!page) {
                state.SkipWithError("a page was not rebuilt");
                break;
            }
            for (TvrComponent* band : page->Children()) objects += 1 + static_cast<Integer>(band->Children().size());
            if (recycle)
                pages.RecyclePage(page);
            else
                pages.ClearPageCache();
        }
    }
    pages.RecyclingPages = false;
    pages.ClearPageCache();
    state.counters["objects/page"] = static_cast<double>(objects) / PageCount;
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(PageCount) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_RebuildListReportPages(benchmark::State& state) {
    RebuildPages(state, false);
}
BENCHMARK(BM_RebuildListReportPages)->Unit(benchmark::kMillisecond);

void BM_RebuildListReportPagesRecycled(benchmark::State& state) {
    RebuildPages(state, true);
}
BENCHMARK(BM_RebuildListReportPagesRecycled)->Unit(benchmark::kMillisecond);

} // namespace
