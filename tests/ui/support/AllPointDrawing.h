#pragma once
// The drawing of every point beside the thinned one: a view's curves painted
// by plain graphs and curves of all their points, to compare pictures pixel
// for pixel.
#include <QImage>
#include <vector>

#include <qcustomplot.h>

#include "ui/chart/CurveGraph.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/RowOrderCurve.h"

namespace veltaro::test {

// Paints what `paint` returns with every curve drawn by a plain graph or
// curve of all its points in its stead (same pen, axes, visibility and
// drawing order).
template <typename Paint>
QImage with_plain_curves(QCustomPlot* plot, Paint paint) {
    std::vector<QCPAbstractPlottable*> ours, plain;
    for (int i = 0; i < plot->plottableCount(); ++i) {
        QCPAbstractPlottable* p = plot->plottable(i);
        if (dynamic_cast<veltaro::ui::CurveGraph*>(p) || dynamic_cast<veltaro::ui::RowOrderCurve*>(p)) ours.push_back(p);
    }
    for (QCPAbstractPlottable* p : ours) {
        QCPAbstractPlottable* all = nullptr;
        if (auto* g = dynamic_cast<QCPGraph*>(p)) {
            auto* graph = new veltaro::ui::DeviceScaled<QCPGraph>(g->keyAxis(), g->valueAxis());
            auto points = QSharedPointer<QCPGraphDataContainer>::create(*g->data());
            // A graph without points of the plot's own draws its keys and values.
            if (const veltaro::ui::CurveData* shared = veltaro::ui::shared_points_of(g))
                for (std::size_t i = 0; i < shared->keys->size(); ++i)
                    points->add(QCPGraphData((*shared->keys)[i], (*shared->values)[i]));
            graph->setData(points);
            graph->setLineStyle(g->lineStyle());
            graph->setScatterStyle(g->scatterStyle());
            all = graph;
        } else {
            auto* c = dynamic_cast<QCPCurve*>(p);
            auto* curve = new veltaro::ui::DeviceScaled<QCPCurve>(c->keyAxis(), c->valueAxis());
            curve->setData(QSharedPointer<QCPCurveDataContainer>::create(*c->data()));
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

inline int differing_pixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) n += x.pixel(col, row) != y.pixel(col, row);
    return n;
}

} // namespace veltaro::test
