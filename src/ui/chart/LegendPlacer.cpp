#include "ui/chart/LegendPlacer.h"

#include <cmath>

#include "core/chart/LegendPlacement.h"
#include "ui/chart/CurveGraph.h"

namespace veltaro::ui {

namespace {

// A few thousand points per curve tell the crowded spots apart.
constexpr int SAMPLES_PER_CURVE = 4000;

Qt::Alignment alignment_of(LegendSpot spot) {
    switch (spot) {
    case LegendSpot::UpperRight: return Qt::AlignTop | Qt::AlignRight;
    case LegendSpot::UpperLeft: return Qt::AlignTop | Qt::AlignLeft;
    case LegendSpot::LowerLeft: return Qt::AlignBottom | Qt::AlignLeft;
    case LegendSpot::LowerRight: return Qt::AlignBottom | Qt::AlignRight;
    case LegendSpot::CenterRight: return Qt::AlignVCenter | Qt::AlignRight;
    case LegendSpot::CenterLeft: return Qt::AlignVCenter | Qt::AlignLeft;
    case LegendSpot::LowerCenter: return Qt::AlignBottom | Qt::AlignHCenter;
    case LegendSpot::UpperCenter: return Qt::AlignTop | Qt::AlignHCenter;
    }
    return Qt::AlignTop | Qt::AlignRight;
}

// The values over their keys of a graph drawn without points of the plot's own, read as its points.
struct SharedPoints {
    const CurveData& data;
    struct At {
        QCPGraphData point;
        const QCPGraphData* operator->() const { return &point; }
    };
    int size() const { return int(data.keys->size()); }
    At at(int i) const { return {QCPGraphData((*data.keys)[std::size_t(i)], data.values[std::size_t(i)])}; }
};

int point_count(const QCPAbstractPlottable* p) {
    if (const CurveData* shared = shared_points_of(p)) return SharedPoints{*shared}.size();
    if (auto* graph = qobject_cast<const QCPGraph*>(p)) return graph->data()->size();
    if (auto* curve = qobject_cast<const QCPCurve*>(p)) return curve->data()->size();
    return 0;
}

// The drawn points of a graph or a curve in pixels on its own axes, every
// stride-th one; a missing X or value breaks the line as it does on the chart.
template <typename Data>
std::vector<PixelPoint> sampled_pixels(const QCPAbstractPlottable* curve, const Data& data) {
    const QCPAxis* x_axis = curve->keyAxis();
    const QCPAxis* y_axis = curve->valueAxis();
    std::vector<PixelPoint> pixels;
    const int n = data.size();
    const int stride = std::max(1, n / SAMPLES_PER_CURVE);
    pixels.reserve(std::size_t(n / stride + 1));
    for (int i = 0; i < n; i += stride) {
        const auto point = data.at(i);
        const double key = point->key, value = point->value;
        const bool missing = std::isnan(key) || std::isnan(value);
        pixels.push_back(missing ? PixelPoint{NAN, NAN}
                                 : PixelPoint{x_axis->coordToPixel(key), y_axis->coordToPixel(value)});
    }
    return pixels;
}

} // namespace

LegendPlacer::LegendPlacer(QCustomPlot* plot) : QObject(plot), plot_(plot) {
    connect(plot, &QCustomPlot::afterLayout, this, &LegendPlacer::place);
}

LegendPlacer::Basis LegendPlacer::basis() const {
    Basis b{plot_->axisRect()->rect(), plot_->legend->outerRect().size(), plot_->xAxis->range(),
            plot_->yAxis->range(), plot_->yAxis2->range(), {}};
    for (int i = 0; i < plot_->plottableCount(); ++i) {
        const QCPAbstractPlottable* p = plot_->plottable(i);
        if (p->visible()) b.curves.emplace_back(p, point_count(p));
    }
    return b;
}

void LegendPlacer::place() {
    QCPLegend* legend = plot_->legend;
    if (!legend || !legend->visible() || legend->itemCount() == 0) return;
    Basis now = basis();
    const bool kept = keep_;
    keep_ = false;
    if (now == last_) return;
    last_ = now;
    if (kept) return;

    std::vector<std::vector<PixelPoint>> curves;
    for (int i = 0; i < plot_->plottableCount(); ++i) {
        const QCPAbstractPlottable* p = plot_->plottable(i);
        if (!p->visible()) continue;
        if (const CurveData* shared = shared_points_of(p)) curves.push_back(sampled_pixels(p, SharedPoints{*shared}));
        else if (auto* graph = qobject_cast<const QCPGraph*>(p)) curves.push_back(sampled_pixels(p, *graph->data()));
        else if (auto* curve = qobject_cast<const QCPCurve*>(p)) curves.push_back(sampled_pixels(p, *curve->data()));
    }
    const QRect area = now.area;
    const LegendSpot spot = best_legend_spot({double(area.left()), double(area.top()), double(area.width()), double(area.height())},
                                             now.legend.width(), now.legend.height(), curves);
    QCPLayoutInset* insets = plot_->axisRect()->insetLayout();
    if (insets->insetAlignment(0) == alignment_of(spot)) return;
    insets->setInsetAlignment(0, alignment_of(spot));
    // The layout is done already: put the legend, and its entries with it, at
    // its new spot before it is drawn.
    insets->update(QCPLayoutElement::upLayout);
}

} // namespace veltaro::ui
