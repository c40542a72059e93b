// Painting the chart: the module that draws it through Qt Charts (ChartRender.h) lays it out at its
// design size and renders that layout into a picture of the rectangle at the canvas's resolution,
// which is drawn onto the canvas.
#include "chart/Chart.h"
#include "chart/ChartRender.h"

#include "gui/Bitmap.h"
#include "gui/qt/QtSupport.h"
#include "rtl/FileUtils.h"

#include <QImage>

#include <cstring>
#include <dlfcn.h>

namespace {

uint32_t ChartRgb(TColor color) {
    return ToQColor(color).rgba();
}

// The module beside the program, else the one the build made; loaded once and kept. nullptr when
// neither loads.
TChartRenderFunction RenderFunction() {
    static const TChartRenderFunction function = []() -> TChartRenderFunction {
        for (const String& path : {ProgramFolder() + ORV_CHART_RENDER_FILE, String(ORV_CHART_RENDER_PATH)})
            if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
                if (void* entry = dlsym(module, ChartRenderEntry))
                    return reinterpret_cast<TChartRenderFunction>(entry);
        return nullptr;
    }();
    return function;
}

} // namespace

void TChart::Paint(TCanvas& Canvas, const TRect& Rect, const TSize& DesignSize) const {
    const int w = Rect.Width(), h = Rect.Height();
    if (w <= 0 || h <= 0) return;
    // A chart too small to lay out is laid out at the rectangle's size.
    const bool designed = DesignSize.cx > 0 && DesignSize.cy > 0;
    EnsureQtApp();
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(ToQColor(Color));
    // Without the module the chart shows its colour alone.
    if (const TChartRenderFunction render = RenderFunction()) {
        TChartRenderJob job;
        job.Chart = this;
        for (int i = 0; i < SeriesCount(); ++i)
            job.Series.push_back(Series(i));
        job.DesignWidth = designed ? DesignSize.cx : w;
        job.DesignHeight = designed ? DesignSize.cy : h;
        job.Image = &image;
        job.ToRgb = ChartRgb;
        render(job);
    }
    TBitmap bitmap(w, h, pf32bit);
    for (int y = 0; y < h; ++y)
        std::memcpy(bitmap.ScanLine(y), image.constScanLine(y), static_cast<size_t>(w) * 4);
    Canvas.StretchDraw(Rect, &bitmap);
}
