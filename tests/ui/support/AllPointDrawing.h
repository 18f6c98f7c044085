#pragma once
// The drawing of every point beside the thinned one: a view's curves painted
// by plain graphs and curves of all their points, to compare pictures pixel
// for pixel.
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <qcustomplot.h>

#include "core/chart/PixelColumnReduction.h"
#include "ui/chart/CurveGraph.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/PlottedPoints.h"
#include "ui/chart/RowOrderCurve.h"

namespace veltaro::test {

// The points a row-order curve hands the plot at its key axis's layout now,
// in the columns of `device`.
inline QSharedPointer<QCPCurveDataContainer> kept_points(const veltaro::ui::RowOrderCurve& curve,
                                                          veltaro::DevicePixels device) {
    const QCPAxis* axis = curve.keyAxis();
    const QRect area = axis->axisRect()->rect();
    const veltaro::ui::CurveData& data = curve.curve_data();
    const std::vector<std::size_t> kept = veltaro::reduce_to_pixel_columns(
        *data.keys, data.values,
        veltaro::KeyPixels{axis->range().lower, axis->range().upper, double(area.left()), double(area.width()),
                           axis->rangeReversed()},
        device);
    QVector<QCPCurveData> points;
    for (std::size_t i : kept) points.append(QCPCurveData(double(i), (*data.keys)[i], data.values[i]));
    auto out = QSharedPointer<QCPCurveDataContainer>::create();
    out->set(points, true);
    return out;
}

// The points a graph draws, as a plain graph's own.
inline QSharedPointer<QCPGraphDataContainer> plotted_graph_points(const QCPGraph& graph) {
    const veltaro::ui::PlottedPoints plotted(graph);
    QVector<QCPGraphData> points(qsizetype(plotted.size()));
    for (std::size_t i = 0; i < plotted.size(); ++i) points[qsizetype(i)] = QCPGraphData(plotted.key(i), plotted.value(i));
    auto out = QSharedPointer<QCPGraphDataContainer>::create();
    out->set(points, true);
    return out;
}

// Paints what `paint` returns with every curve drawn by a plain graph or
// curve of all its points in its stead (same pen, axes, visibility and
// drawing order); with `kept_only`, a row-order curve's stand-in draws the
// points it keeps at the layout now in the columns of `device`, as the plot
// strokes them.
template <typename Paint>
QImage with_plain_curves(QCustomPlot* plot, Paint paint, bool kept_only = false, veltaro::DevicePixels device = {}) {
    std::vector<QCPAbstractPlottable*> ours, plain;
    for (int i = 0; i < plot->plottableCount(); ++i) {
        QCPAbstractPlottable* p = plot->plottable(i);
        if (dynamic_cast<veltaro::ui::CurveGraph*>(p) || dynamic_cast<veltaro::ui::RowOrderCurve*>(p)) ours.push_back(p);
    }
    for (QCPAbstractPlottable* p : ours) {
        QCPAbstractPlottable* all = nullptr;
        if (auto* g = dynamic_cast<QCPGraph*>(p)) {
            auto* graph = new veltaro::ui::DeviceScaled<QCPGraph>(g->keyAxis(), g->valueAxis());
            graph->setData(plotted_graph_points(*g));
            graph->setLineStyle(g->lineStyle());
            graph->setScatterStyle(g->scatterStyle());
            all = graph;
        } else {
            auto* c = dynamic_cast<QCPCurve*>(p);
            auto* curve = new veltaro::ui::DeviceScaled<QCPCurve>(c->keyAxis(), c->valueAxis());
            auto* row_order = dynamic_cast<veltaro::ui::RowOrderCurve*>(c);
            curve->setData(kept_only && row_order ? kept_points(*row_order, device)
                                                  : QSharedPointer<QCPCurveDataContainer>::create(*c->data()));
            curve->setScatterStyle(c->scatterStyle());
            all = curve;
        }
        all->setPen(p->pen());
        all->setVisible(p->visible());
        p->setVisible(false);
        plain.push_back(all);
    }
    QImage image = paint();
    for (std::size_t k = 0; k < ours.size(); ++k) {
        ours[k]->setVisible(plain[k]->visible());
        plot->removePlottable(plain[k]);
    }
    plot->replot(QCustomPlot::rpImmediateRefresh);
    return image;
}

// Runs `paint` with the curves drawn without antialiasing.
template <typename Paint>
QImage without_antialiasing(QCustomPlot* plot, Paint paint) {
    plot->setNotAntialiasedElements(QCP::aePlottables);
    QImage image = paint();
    plot->setNotAntialiasedElements(QCP::aeNone);
    return image;
}

// The largest difference of one channel between two pictures of one size; -1 for sizes that differ.
inline int largest_channel_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

inline int differing_pixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) n += x.pixel(col, row) != y.pixel(col, row);
    return n;
}

} // namespace veltaro::test
