// The module that draws charts through Qt Charts (chart/ChartRender.h): the chart is built as a
// Qt chart for the picture's rectangle and rendered into it. Kinds Qt Charts lacks (Gantt bars,
// arrows, bubbles, shapes) are drawn from its line and scatter series. It uses nothing of the
// program but the fields and inline members of the chart and its series.
#include "chart/ChartRender.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace {

// The job's colour conversion, for the one painting running (the module runs on the GUI thread).
uint32_t (*RgbOf)(TColor) = nullptr;

QColor ToQColor(TColor color) {
    return QColor::fromRgba(RgbOf(color));
}

// Colours of series whose points use the automatic colour, in the order series are added.
const TColor Palette[] = {0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0xFF00FF, 0x808000, 0x800080, 0x808080};

TColor PointColor(const TChartSeries& s, const TChartPoint& p, int index) {
    if (p.Color != clChartAutomatic) return p.Color;
    if (s.SeriesColor != clChartAutomatic) return s.SeriesColor;
    return Palette[index % 8];
}

double XOf(const TChartPoint& p, int i) {
    return p.HasX ? p.X : i;
}

QString Q(const String& s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// What the legend calls a series: its title, else its name.
QString LegendName(const TChartSeries& s) {
    return Q(s.Title.empty() ? s.Name() : s.Title);
}

// The axes of a chart with bars: the bars' labels along one side, the values along the other; the
// other series of the chart share them.
struct TBarAxes {
    QBarCategoryAxis* Categories = nullptr;
    QValueAxis* Values = nullptr;
    QStringList Labels;
    bool Horizontal = false;
};

// The axis takes each category once: a label that repeats (the same house number in two
// estates) is told apart by invisible zero-width spaces, so every point keeps its bar.
QStringList DistinctCategories(const QStringList& labels) {
    QStringList out;
    for (QString label : labels) {
        while (out.contains(label))
            label += QChar(0x200B);
        out.append(label);
    }
    return out;
}

void AddQtSeries(QChart& chart, const TChartSeries& s, int seriesIndex, TBarAxes& barAxes) {
    const QColor color =
        ToQColor(s.SeriesColor != clChartAutomatic ? s.SeriesColor : Palette[seriesIndex % 8]);
    const auto& pts = s.Points();
    switch (s.Kind()) {
    case ckLine:
    case ckFastLine:
    case ckArea: {
        auto* line = new QLineSeries();
        for (int i = 0; i < static_cast<int>(pts.size()); ++i)
            if (!pts[i].Null) line->append(XOf(pts[i], i), pts[i].Y);
        line->setColor(color);
        if (s.Kind() == ckArea) {
            auto* area = new QAreaSeries(line);
            area->setColor(color);
            area->setName(LegendName(s));
            chart.addSeries(area);
        } else {
            line->setName(LegendName(s));
            chart.addSeries(line);
        }
        break;
    }
    case ckPoint: {
        auto* points = new QScatterSeries();
        for (int i = 0; i < static_cast<int>(pts.size()); ++i)
            if (!pts[i].Null) points->append(XOf(pts[i], i), pts[i].Y);
        points->setColor(color);
        points->setName(LegendName(s));
        chart.addSeries(points);
        break;
    }
    case ckBar:
    case ckHorizBar: {
        auto* set = new QBarSet(LegendName(s));
        set->setColor(color);
        QStringList labels;
        for (const TChartPoint& p : pts) {
            *set << (p.Null ? 0.0 : p.Y);
            labels << Q(p.Label);
        }
        QAbstractBarSeries* bars = s.Kind() == ckBar ? static_cast<QAbstractBarSeries*>(new QBarSeries())
                                                     : new QHorizontalBarSeries();
        bars->append(set);
        chart.addSeries(bars);
        // The bar series give the chart its category axis: one category per point, named by the
        // first series that has the point.
        if (!barAxes.Categories) {
            barAxes.Categories = new QBarCategoryAxis();
            barAxes.Horizontal = s.Kind() == ckHorizBar;
        }
        for (qsizetype i = barAxes.Labels.size(); i < labels.size(); ++i)
            barAxes.Labels.append(labels[i]);
        break;
    }
    case ckPie: {
        auto* pie = new QPieSeries();
        for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
            if (pts[i].Null) continue;
            QPieSlice* slice = pie->append(Q(pts[i].Label), pts[i].Y);
            slice->setColor(ToQColor(PointColor(s, pts[i], i)));
        }
        chart.addSeries(pie);
        break;
    }
    case ckGantt:
    case ckArrow:
    case ckShape:
        // Each bar or arrow is a line of its own.
        for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
            if (pts[i].Null) continue;
            auto* line = new QLineSeries();
            const double y1 = s.Kind() == ckGantt ? pts[i].Y : pts[i].Y1;
            line->append(pts[i].X, pts[i].Y);
            line->append(pts[i].X1, y1);
            QPen pen(ToQColor(PointColor(s, pts[i], seriesIndex)));
            pen.setWidth(s.Kind() == ckGantt ? 8 : 2);
            line->setPen(pen);
            chart.addSeries(line);
        }
        break;
    case ckBubble:
        for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
            if (pts[i].Null) continue;
            auto* bubble = new QScatterSeries();
            bubble->append(pts[i].X, pts[i].Y);
            bubble->setMarkerSize(std::max(4.0, 2 * pts[i].Radius));
            bubble->setColor(ToQColor(PointColor(s, pts[i], i)));
            chart.addSeries(bubble);
        }
        break;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) void OrvRenderChart(const TChartRenderJob& Job) {
    const TChart& c = *Job.Chart;
    QImage& image = *Job.Image;
    const int w = image.width(), h = image.height();
    RgbOf = Job.ToRgb;
    QGraphicsScene scene;
    auto* chart = new QChart();
    scene.addItem(chart);
    chart->setGeometry(0, 0, w, h);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(QBrush(ToQColor(c.Color)));
    chart->setBackgroundPen(c.FrameVisible ? QPen(Qt::black) : QPen(Qt::NoPen));
    chart->setTitle(Q(c.Title));
    chart->legend()->setVisible(c.LegendVisible);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setAnimationOptions(QChart::NoAnimation);
    const int count = static_cast<int>(Job.Series.size());
    TBarAxes barAxes;
    for (int i = 0; i < count; ++i)
        if (Job.Series[i]->Active) AddQtSeries(*chart, *Job.Series[i], i, barAxes);
    bool pieOnly = count > 0;
    for (int i = 0; i < count; ++i)
        pieOnly = pieOnly && Job.Series[i]->Kind() == ckPie;
    if (!pieOnly) {
        if (barAxes.Categories) {
            // Bars stand on their labels; the values, from 0, run along the other side.
            barAxes.Values = new QValueAxis();
            double top = 0;
            for (const TChartSeries* s : Job.Series)
                for (const TChartPoint& p : s->Points())
                    if (!p.Null) top = std::max(top, std::max(p.Y, p.Y1));
            barAxes.Values->setRange(0, top > 0 ? top : 1);
            barAxes.Values->applyNiceNumbers();
            barAxes.Categories->append(DistinctCategories(barAxes.Labels));
            chart->addAxis(barAxes.Categories, barAxes.Horizontal ? Qt::AlignLeft : Qt::AlignBottom);
            chart->addAxis(barAxes.Values, barAxes.Horizontal ? Qt::AlignBottom : Qt::AlignLeft);
            for (QAbstractSeries* series : chart->series())
                if (series->type() != QAbstractSeries::SeriesTypePie) {
                    series->attachAxis(barAxes.Categories);
                    series->attachAxis(barAxes.Values);
                }
        } else if (chart->series().isEmpty()) {
            // A chart without series yet shows its empty axes.
            chart->addAxis(new QValueAxis(), Qt::AlignBottom);
            chart->addAxis(new QValueAxis(), Qt::AlignLeft);
        } else {
            chart->createDefaultAxes();
        }
        for (QAbstractAxis* axis : chart->axes())
            axis->setVisible(c.AxesVisible);
    }
    // The chart places its axes, labels and legend when its layout runs, which the event loop
    // would do later: it runs now, before the picture is taken.
    if (QGraphicsLayout* layout = chart->layout()) layout->activate();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, w, h), QRectF(0, 0, w, h));
}
