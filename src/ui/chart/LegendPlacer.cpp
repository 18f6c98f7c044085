/*
 * Every finished layout of the plot runs place(), which takes a cheap snapshot of what a choice
 * depends on and compares it with the last one. Only a changed snapshot leads on to the costly
 * part: the visible graphs and curves are sampled into pixels and best_legend_spot names a spot.
 * alignment_of turns that spot into the alignment of the legend's inset. keep_spot() and
 * invalidate() move nothing themselves; they set state that the next place() reads.
 */
#include "ui/chart/LegendPlacer.h"

#include <cmath>

#include "core/chart/LegendPlacement.h"
#include "ui/chart/PlottedPoints.h"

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

int point_count(const QCPAbstractPlottable* p) { return int(PlottedPoints(*p).size()); }

// The drawn points of a graph or a curve in pixels on its own axes, every
// stride-th one; a missing X or value breaks the line as it does on the chart.
std::vector<PixelPoint> sampled_pixels(const QCPAbstractPlottable* curve) {
    const QCPAxis* x_axis = curve->keyAxis();
    const QCPAxis* y_axis = curve->valueAxis();
    const PlottedPoints data(*curve);
    std::vector<PixelPoint> pixels;
    const int n = int(data.size());
    // Integer division: 7,999 points give a stride of 1 and are all taken, 10,000 give 2 and so
    // 5,000 samples. Below 4,000 points the quotient is 0, which would never advance the loop,
    // hence the floor of 1.
    const int stride = std::max(1, n / SAMPLES_PER_CURVE);
    pixels.reserve(std::size_t(n / stride + 1));
    for (int i = 0; i < n; i += stride) {
        const double key = data.key(std::size_t(i)), value = data.value(std::size_t(i));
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
        // The point count makes appended data change the basis even when no axis range moves.
        if (p->visible()) b.curves.emplace_back(p, point_count(p));
    }
    return b;
}

void LegendPlacer::place() {
    QCPLegend* legend = plot_->legend;
    // This comes before basis(), which reads the legend's size. Leaving here also keeps a pending
    // keep_spot() for the first layout that shows a legend.
    if (!legend || !legend->visible() || legend->itemCount() == 0) return;
    Basis now = basis();
    const bool kept = keep_;
    // The flag is spent even when the basis is equal, so it cannot hold back a later choice. last_
    // is stored before the return for a kept spot; otherwise the next layout would still see the
    // changed visibility and move the legend.
    keep_ = false;
    if (now == last_) return;
    last_ = now;
    if (kept) return;

    std::vector<std::vector<PixelPoint>> curves;
    for (int i = 0; i < plot_->plottableCount(); ++i) {
        const QCPAbstractPlottable* p = plot_->plottable(i);
        if (!p->visible()) continue;
        if (qobject_cast<const QCPGraph*>(p) || qobject_cast<const QCPCurve*>(p)) curves.push_back(sampled_pixels(p));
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
