// Internal to platform/chart: charts are drawn through Qt Charts by a module of their own
// (render/ChartRender.cpp), loaded the first time a chart is painted. Linked into the program,
// Qt Charts with the OpenGL libraries it needs would be loaded and relocated at every start,
// before any chart is shown.
#pragma once

#include "chart/Chart.h"

#include <cstdint>
#include <vector>

class QImage;

// One painting: the chart's look, its series in order, the size the chart is laid out at and the
// picture of the rectangle to draw into (filled with the chart's colour), onto which that layout
// is stretched. The module reads only fields and inline members of the chart and its series, and
// colours through ToRgb (0xAARRGGBB), so it needs nothing of the program.
struct TChartRenderJob {
    const TChart* Chart = nullptr;
    std::vector<const TChartSeries*> Series;
    int DesignWidth = 0, DesignHeight = 0;
    QImage* Image = nullptr;
    uint32_t (*ToRgb)(TColor Color) = nullptr;
};

using TChartRenderFunction = void (*)(const TChartRenderJob& Job);

// The module's one entry.
inline constexpr const char* ChartRenderEntry = "OrvRenderChart";
