// The module that draws charts through Qt Charts (chart/ChartRender.h): the chart is built as a
// Qt chart of its design size and that layout is rendered stretched into the picture, so texts
// keep their size against the chart however large the picture is. Kinds Qt Charts lacks (Gantt bars,
// arrows, bubbles, shapes) are drawn from its line and scatter series. It uses nothing of the
// program but the fields and inline members of the chart and its series.
#include "chart/ChartRender.h"

#include <QGraphicsLayout>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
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
#include <cmath>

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

// Qt Charts cuts an axis label that is wider than its share of the axis down to "...": at the
// size a report gives a chart, every label of a dozen bars was cut. The bars' labels are written
// by the module instead (the axis shows none of its own): each stands under (beside) its bar
// unless it would run into the label written before it, which leaves it out. Room for them is
// kept at the chart's edge.
constexpr qreal LabelGap = 4;    // between two labels written side by side
constexpr qreal LabelOffset = 6; // from the plot area, past the axis's tick marks

QRectF LabelBox(const QFontMetricsF& metrics, const QString& label) {
    return QRectF(0, 0, metrics.horizontalAdvance(label), metrics.height());
}

void KeepRoomForCategoryLabels(QChart& chart, const TBarAxes& axes) {
    if (!axes.Categories || !axes.Categories->isVisible() || axes.Labels.isEmpty()) return;
    axes.Categories->setLabelsVisible(false);
    const QFontMetricsF metrics(axes.Categories->labelsFont());
    QMargins margins = chart.margins();
    if (axes.Horizontal) {
        qreal widest = 0;
        for (const QString& label : axes.Labels)
            widest = std::max(widest, LabelBox(metrics, label).width());
        // A side column of labels takes at most a third of the chart.
        widest = std::min(widest, chart.geometry().width() / 3);
        margins.setLeft(margins.left() + static_cast<int>(std::ceil(widest + LabelOffset)));
    } else {
        margins.setBottom(margins.bottom() + static_cast<int>(std::ceil(metrics.height() + LabelOffset)));
    }
    chart.setMargins(margins);
}

void WriteCategoryLabels(QGraphicsScene& scene, QChart& chart, const TBarAxes& axes) {
    if (!axes.Categories || !axes.Categories->isVisible() || axes.Labels.isEmpty()) return;
    const QRectF plot = chart.plotArea();
    const QFont font = axes.Categories->labelsFont();
    const QFontMetricsF metrics(font);
    const qsizetype count = axes.Labels.size();
    const qreal step = (axes.Horizontal ? plot.height() : plot.width()) / static_cast<qreal>(count);
    const qreal widest = chart.margins().left() - LabelOffset;
    // Where the last label written ends (along the axis).
    qreal reached = -1e9;
    for (qsizetype i = 0; i < count; ++i) {
        QString text = axes.Labels[i];
        if (axes.Horizontal) text = metrics.elidedText(text, Qt::ElideRight, std::max<qreal>(widest, 0));
        const QRectF box = LabelBox(metrics, text);
        // Categories run from the left, or from the bottom along a side.
        QPointF at;
        qreal from, to;
        if (axes.Horizontal) {
            const qreal centre = plot.bottom() - (static_cast<qreal>(i) + 0.5) * step;
            at = QPointF(plot.left() - LabelOffset - box.width(), centre - box.height() / 2);
            from = -(at.y() + box.height());
            to = -at.y();
        } else {
            const qreal centre = plot.left() + (static_cast<qreal>(i) + 0.5) * step;
            at = QPointF(centre - box.width() / 2, plot.bottom() + LabelOffset);
            from = at.x();
            to = at.x() + box.width();
        }
        if (text.isEmpty() || from < reached + LabelGap) continue;
        reached = to;
        auto* item = new QGraphicsSimpleTextItem(text);
        item->setFont(font);
        item->setBrush(axes.Categories->labelsBrush());
        item->setPos(at);
        item->setZValue(chart.zValue() + 1);
        scene.addItem(item);
    }
}

// Value labels along an axis are cut to "..." as well when more are asked for than fit: the axis
// shows as many ticks as its widest label allows (two at least). True when it changed.
bool FitValueTicks(QChart& chart) {
    const QRectF plot = chart.plotArea();
    bool changed = false;
    for (QAbstractAxis* a : chart.axes()) {
        auto* axis = qobject_cast<QValueAxis*>(a);
        if (!axis || !axis->isVisible() || !axis->labelsVisible()) continue;
        const bool across = axis->orientation() == Qt::Horizontal;
        const QFontMetricsF metrics(axis->labelsFont());
        const QByteArray format = axis->labelFormat().isEmpty() ? QByteArray("%.1f") : axis->labelFormat().toLatin1();
        int ticks = axis->tickCount();
        auto fits = [&](int n) {
            qreal needed = 0;
            for (int k = 0; k < n; ++k) {
                const double v = axis->min() + (axis->max() - axis->min()) * k / std::max(1, n - 1);
                const QString label = QString::asprintf(format.constData(), v);
                needed = std::max(needed, across ? metrics.horizontalAdvance(label) : metrics.height());
            }
            return needed + LabelGap <= (across ? plot.width() : plot.height()) / n;
        };
        while (ticks > 2 && !fits(ticks))
            --ticks;
        if (ticks != axis->tickCount()) {
            axis->setTickCount(ticks);
            changed = true;
        }
    }
    return changed;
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
    const int w = Job.DesignWidth, h = Job.DesignHeight;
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
            // One category per point (a label that repeats, the same house number in two
            // estates, keeps its bar); the labels are written apart.
            QStringList categories;
            for (qsizetype i = 0; i < barAxes.Labels.size(); ++i)
                categories.append(QString::number(i));
            barAxes.Categories->append(categories);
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
    KeepRoomForCategoryLabels(*chart, barAxes);
    // The chart places its axes, labels and legend when its layout runs, which the event loop
    // would do later: it runs now, before the picture is taken.
    QGraphicsLayout* layout = chart->layout();
    if (layout) layout->activate();
    if (FitValueTicks(*chart) && layout) {
        layout->invalidate();
        layout->activate();
    }
    WriteCategoryLabels(scene, *chart, barAxes);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), QRectF(0, 0, w, h), Qt::IgnoreAspectRatio);
}
